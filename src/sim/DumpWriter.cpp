/*
 * Builds a JSON snapshot of the game's state and writes it as indented text. Build gathers the
 * header, the sections the probe can give and those of the installed services, and rounds the
 * numbers in one pass at the end. A source that is absent leaves its key out of the dump. Text
 * lays the document out through the recursive Print, and Write puts that text into a file.
 */
#include "sim/DumpWriter.h"

#include "platform/ads/AdService.h"
#include "platform/analytics/Analytics.h"
#include "platform/consent/ConsentService.h"
#include "platform/engine/Engine.h"
#include "platform/storage/KeyValueStore.h"
#include "services/AdsController.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <variant>

namespace Sim {

namespace {

// An empty optional adds no key at all, so a section that does not apply is missing from the dump
// and does not appear as null.
void Put(Json& dump, const char* key, std::optional<Json> section) {
    if (section) {
        dump[key] = std::move(*section);
    }
}

} // namespace

Json DumpWriter::Build(const DumpHeader& header, const GameProbe* probe) {
    Json dump = Json::object();
    dump["frame"] = header.frame;
    dump["time"] = header.time;
    dump["seed"] = header.seed;
    if (probe != nullptr) {
        Put(dump, "gameState", probe->GameState());
        Put(dump, "model", probe->Model());
        Put(dump, "hotel", probe->Hotel());
        Put(dump, "player", probe->Player());
        Put(dump, "camera", probe->Camera());
        Put(dump, "entities", probe->Entities());
        Put(dump, "items", probe->Items());
        Put(dump, "customers", probe->Customers());
        Put(dump, "staff", probe->Staff());
        Put(dump, "cash", probe->Cash());
        Put(dump, "screens", probe->Screens());
        Put(dump, "overlay", probe->Overlay());
        Put(dump, "gameplayHud", probe->GameplayHud());
    }
    if (Platform::KeyValueStore::IsInstalled()) {
        dump["store"] = StoreSection(Platform::KeyValueStore::Current());
    }
    if (Platform::Analytics::IsInstalled()) {
        dump["analytics"] = AnalyticsSection(Platform::Analytics::Current());
    }
    // Ads and consent are systems of the engine, so without a current engine both sections are
    // left out.
    if (Platform::Engine* engine = Platform::Engine::TryCurrent()) {
        dump["ads"] = AdsSection(engine->System<Platform::Ads::AdService>());
        const auto& consent = engine->System<Platform::Consent::ConsentService>();
        dump["consent"] = Json{{"status", Platform::Consent::StatusName(consent.Status())},
                               {"formShown", consent.FormShownCount()}};
    }
    // Done last, over the whole tree, so the sections above can store raw values. A 0.1f widened
    // to double, for example, would otherwise print as 0.10000000149011612.
    RoundFloats(dump);
    return dump;
}

Json DumpWriter::StoreSection(const Platform::KeyValueStore& store) {
    Json section = Json::object();
    for (const auto& entry : store.Entries()) {
        // The lambda is generic, so each entry goes in under its key with the type the variant
        // holds, and no switch over types is needed.
        std::visit([&](const auto& value) { section[entry.key] = value; }, entry.value);
    }
    return section;
}

Json DumpWriter::AdsSection(const Platform::Ads::AdService& ads) {
    const Game::Services::AdsController* controller = Game::Services::AdsController::Instance();
    Json banners = Json::array();
    for (const auto& banner : ads.Banners()) {
        banners.push_back({{"unit", banner->Unit()},
                           {"size", Platform::Ads::BannerSizeName(banner->Size())},
                           {"loaded", banner->IsLoaded()},
                           {"visible", banner->IsVisible()}});
    }
    Json requests = Json::array();
    for (const auto& request : ads.Requests()) {
        requests.push_back({{"format", Platform::Ads::FormatName(request.format)}, {"unit", request.unit}});
    }
    Json section = Json::object();
    section["initialized"] = ads.IsInitialized();
    // Without a living controller this flag and "interstitial" are written as false, so the
    // section has the same keys either way.
    section["test"] = controller != nullptr && controller->Test();
    section["banners"] = std::move(banners);
    section["interstitial"] = controller != nullptr && controller->HasInterstitial();
    section["shown"] = ads.ShownCount();
    section["requests"] = std::move(requests);
    return section;
}

Json DumpWriter::AnalyticsSection(const Platform::Analytics& analytics) {
    Json section = Json::array();
    for (const std::string& name : analytics.Events()) {
        section.push_back(name);
    }
    return section;
}

// Rounds to four decimals: 1.23456 is scaled to 12345.6, rounded to 12346 and divided back to
// 1.2346. NaN, infinities and very large values come back unchanged.
double DumpWriter::Round(double value) {
    constexpr double scale = 1e4;
    // Beyond this every double is a whole number already, and scaling could overflow.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) {
        return value;
    }
    const double rounded = std::round(value * scale) / scale;
    // Turns negative zero into plain zero. -0.00001 scales to -0.1 and rounds to -0.0, which would
    // print with a minus sign; it compares equal to 0.0, so the literal is returned.
    return rounded == 0.0 ? 0.0 : rounded;
}

// Walks the tree and changes it in place. Integers do not count as floats here, so they keep their
// type and exact value; strings, booleans and nulls are passed over too.
void DumpWriter::RoundFloats(Json& document) {
    if (document.is_number_float()) {
        document = Round(document.get<double>());
    } else if (document.is_structured()) {
        for (Json& element : document) {
            RoundFloats(element);
        }
    }
}

namespace {

// Even an empty object or array among the elements counts as structured, so [1, {}] is spread over
// several lines.
bool IsFlat(const Json& array) {
    for (const Json& element : array) {
        if (element.is_structured()) {
            return false;
        }
    }
    return true;
}

// Objects one key a line, indented by two; arrays of plain values on one line ([0.0, 0.0, 1.5]).
// Invalid UTF-8 in a store string is replaced rather than failing the whole dump.
void Print(const Json& value, int depth, std::string& out) {
    // The caller has already written the key or the indent in front of this value, so Print starts
    // right at the bracket. At depth 1 the members are indented by four spaces and the closing
    // bracket by two.
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            // The comma goes in front of every member but the first, which leaves none after the
            // last.
            if (!first) {
                out += ",\n";
            }
            first = false;
            out += indent;
            out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ": ";
            Print(member, depth + 1, out);
        }
        out += "\n" + closing + "}";
    } else if (value.is_array()) {
        if (value.empty()) {
            out += "[]";
            return;
        }
        const bool flat = IsFlat(value);
        out += flat ? "[" : "[\n";
        bool first = true;
        for (const Json& element : value) {
            if (!first) {
                out += flat ? ", " : ",\n";
            }
            first = false;
            if (!flat) {
                out += indent;
            }
            Print(element, depth + 1, out);
        }
        out += flat ? "]" : "\n" + closing + "]";
    } else {
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

} // namespace

std::string DumpWriter::Text(const Json& document) {
    std::string out;
    Print(document, 0, out);
    out += '\n';
    return out;
}

void DumpWriter::Write(const Json& document, const std::filesystem::path& file) {
    // The text is composed before the file is opened, because opening truncates it: an exception
    // while composing leaves the earlier dump in place.
    const std::string text = Text(document);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write the dump to " + file.string());
    }
    out << text;
    // Closing flushes what the stream still buffers, so an error such as a full disk may show only
    // now. That is why the stream is tested again afterwards.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write the dump to " + file.string());
    }
}

} // namespace Sim
