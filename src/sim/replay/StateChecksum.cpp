/*
 * Turns the state of the game into hashes that can be compared between two runs. Take has State
 * build the dump, with the random generator's words and the clock added, and hands it to OfDump,
 * which gives each section its own hash and folds names and hashes into a total. All of it rests
 * on Feed, which walks a JSON value and puts it into an FNV-1a hash. The last four functions turn
 * hashes into fixed-width hex text and back.
 */
#include "sim/replay/StateChecksum.h"

#include "sim/LoadedScenes.h"

#include "core/injection/Context.h"
#include "core/timer/Timer.h"
#include "game/GameStartBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "sim/DumpWriter.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <exception>
#include <utility>

namespace Sim::Replay {

namespace {

// These numbers go into the hash themselves, so reordering them or putting one in the middle
// changes checksums, and ones recorded earlier no longer match. True and False are tags of their
// own, which is why a boolean feeds nothing after its tag.
enum Tag : unsigned char { Null = 0, False, True, Integer, Float, String, Array, Object, Other };

// The game's tick source, whose clock every timer of the game reads; null before start-up
// published it.
const Core::Timer* GameTimer() {
    return FirstInLoadedScenes([](Platform::GameObject* root) -> const Core::Timer* {
        const auto* start = root->GetComponentInChildren<Game::GameStartBehaviour>();
        if (start == nullptr || start->Context() == nullptr) {
            return nullptr;
        }
        // A context that cannot give a timer counts as having none, so State leaves out the
        // clock's timer entry instead of failing.
        try {
            return &start->Context()->Get<Core::Timer>();
        } catch (const std::exception&) {
            return nullptr;
        }
    });
}

} // namespace

const SectionHash* Checksum::Find(std::string_view name) const {
    for (const SectionHash& section : sections) {
        if (section.name == name) {
            return &section;
        }
    }
    return nullptr;
}

// OfDump asks this for top-level keys only: the "time" inside the clock's timer is still hashed.
bool StateChecksum::IsHeaderKey(std::string_view key) {
    return key == "frame" || key == "time" || key == "seed";
}

// The tag and the length go in before the contents, so values that would run together stay apart:
// ["ab","c"] and ["a","bc"] hold the same letters but feed different lengths.
void StateChecksum::Feed(Fnv1a& hash, const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        hash.Byte(Null);
        return;
    case Json::value_t::boolean:
        hash.Byte(value.get<bool>() ? True : False);
        return;
    case Json::value_t::number_integer:
        hash.Byte(Integer);
        hash.Word(static_cast<std::uint64_t>(value.get<std::int64_t>()));
        return;
    case Json::value_t::number_unsigned:
        // A number read from text is unsigned, the same number built in code signed: one state.
        hash.Byte(Integer);
        hash.Word(value.get<std::uint64_t>());
        return;
    case Json::value_t::number_float: {
        // Rounded as the dump rounds, and -0 is 0.
        hash.Byte(Float);
        hash.Word(std::bit_cast<std::uint64_t>(DumpWriter::Round(value.get<double>())));
        return;
    }
    case Json::value_t::string:
        hash.Byte(String);
        hash.Text(value.get_ref<const std::string&>());
        return;
    case Json::value_t::array:
        hash.Byte(Array);
        hash.Word(value.size());
        for (const Json& element : value) {
            Feed(hash, element);
        }
        return;
    case Json::value_t::object:
        hash.Byte(Object);
        hash.Word(value.size());
        for (const auto& [key, element] : value.items()) {
            hash.Text(key);
            Feed(hash, element);
        }
        return;
    default:
        hash.Byte(Other);
        return;
    }
}

std::uint64_t StateChecksum::Hash(const Json& value) {
    Fnv1a hash;
    Feed(hash, value);
    return hash.Value();
}

// Each entry gets a hash that starts afresh, so it does not depend on the entries before it. The
// section takes in all 64 bits of it, `entries` only the low 32. For a plain value `entries` is
// left untouched.
std::uint64_t StateChecksum::SectionHashOf(const Json& value, std::vector<std::uint32_t>* entries) {
    if (!value.is_object() && !value.is_array()) {
        return Hash(value);
    }
    Fnv1a hash;
    hash.Byte(value.is_object() ? Object : Array);
    hash.Word(value.size());
    if (entries != nullptr) {
        entries->reserve(value.size());
    }
    for (const auto& [key, element] : value.items()) {
        Fnv1a entry;
        // For a list, items() gives the index as the key. It is left out, so an element hashes the
        // same wherever it stands; its position still counts through the order of the Word calls.
        if (value.is_object()) {
            entry.Text(key);
        }
        Feed(entry, element);
        hash.Word(entry.Value());
        if (entries != nullptr) {
            entries->push_back(static_cast<std::uint32_t>(entry.Value()));
        }
    }
    return hash.Value();
}

// A dump that is not an object gives no sections and a total of 0. The total depends on the order
// of the sections as well as on their names and hashes.
Checksum StateChecksum::OfDump(const Json& dump) {
    Checksum sum;
    Fnv1a total;
    if (!dump.is_object()) {
        return sum;
    }
    sum.sections.reserve(dump.size());
    for (const auto& [key, value] : dump.items()) {
        if (IsHeaderKey(key)) {
            continue;
        }
        SectionHash section{key, 0, {}};
        section.hash = SectionHashOf(value, &section.entries);
        const std::uint64_t hash = section.hash;
        sum.sections.push_back(std::move(section));
        total.Text(key);
        total.Word(hash);
    }
    sum.total = total.Value();
    return sum;
}

Json StateChecksum::State(const GameProbe* probe) {
    // An empty header will do, since OfDump skips the header keys.
    Json state = DumpWriter::Build(DumpHeader{}, probe);
    const std::array<std::uint32_t, 4> words = Platform::Random::Words();
    state["random"] = Json::array({words[0], words[1], words[2], words[3]});
    state["clock"] = Json{{"frames", Platform::Time::FrameCount()},
                          {"ticks", Platform::Time::SystemTickCount()},
                          {"sinceStart", DumpWriter::Round(Platform::Time::SinceStart())},
                          {"timeScale", DumpWriter::Round(Platform::Time::TimeScale())}};
    // Before the timer can be found the clock has no "timer" entry, which alone makes its hash
    // differ from a later one.
    if (const Core::Timer* timer = GameTimer()) {
        state["clock"]["timer"] = Json{{"time", DumpWriter::Round(timer->Time())},
                                       {"unscaledTime", DumpWriter::Round(timer->UnscaladeTime())},
                                       {"deltaTime", DumpWriter::Round(timer->DeltaTime())},
                                       {"timeScale", DumpWriter::Round(timer->TimeScale())}};
    }
    return state;
}

Checksum StateChecksum::Take(const GameProbe* probe) {
    return OfDump(State(probe));
}

std::string StateChecksum::Hex(std::uint64_t value) {
    // 16 digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The length is checked first because from_chars would also take a shorter number; the check of
// `last` refuses a text such as "12g4..." that is a number only at its start. `value` may have
// been written even when the result is false.
bool StateChecksum::ReadHex(std::string_view text, std::uint64_t& value) {
    if (text.size() != 16) {
        return false;
    }
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && last == text.data() + text.size();
}

std::string StateChecksum::EntriesText(const std::vector<std::uint32_t>& entries) {
    std::string text(entries.size() * 8, '0');
    static constexpr char Digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (int d = 0; d < 8; ++d) {
            // The highest four bits come first: for d = 0 the shift is 28, for d = 7 it is 0, so
            // 0x2a is written as "0000002a".
            text[i * 8 + static_cast<std::size_t>(d)] = Digits[(entries[i] >> (28 - 4 * d)) & 0xfu];
        }
    }
    return text;
}

// An empty text is valid and gives no entries. A bad length leaves `entries` as it was, while a
// bad digit leaves the ones read before it.
bool StateChecksum::ReadEntries(std::string_view text, std::vector<std::uint32_t>& entries) {
    if (text.size() % 8 != 0) {
        return false;
    }
    entries.clear();
    entries.reserve(text.size() / 8);
    for (std::size_t i = 0; i < text.size(); i += 8) {
        std::uint32_t value = 0;
        const char* first = text.data() + i;
        const auto [last, error] = std::from_chars(first, first + 8, value, 16);
        if (error != std::errc() || last != first + 8) {
            return false;
        }
        entries.push_back(value);
    }
    return true;
}

} // namespace Sim::Replay
