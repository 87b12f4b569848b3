#pragma once

// The state checksum: one 64-bit hash of everything that decides what the game does next, taken
// from the sections of the state dump (floats already rounded to 4 decimals, so float noise in
// the last bits cannot flip it) plus the random generator's words and the clock. Each section
// has its own hash, named as the dump names it, so a difference can be traced to a section.

#include "sim/GameProbe.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Sim::Replay {

// FNV-1a, 64 bits.
class Fnv1a {
public:
    static constexpr std::uint64_t Basis = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t Prime = 0x100000001b3ull;

    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _hash = (_hash ^ bytes[i]) * Prime;
        }
    }
    void Byte(unsigned char value) { _hash = (_hash ^ value) * Prime; }
    // Little-endian, so the hash is the same on every machine.
    void Word(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            Byte(static_cast<unsigned char>(value >> (8 * i)));
        }
    }
    void Text(std::string_view text) {
        Word(text.size());
        Bytes(text.data(), text.size());
    }
    std::uint64_t Value() const { return _hash; }

private:
    std::uint64_t _hash = Basis;
};

struct SectionHash {
    std::string name;
    std::uint64_t hash = 0;
    // For a section that is an object or a list: each entry's hash (of its key and value), cut to
    // 32 bits, so a difference can be traced to the first entry that differs.
    std::vector<std::uint32_t> entries;
    bool operator==(const SectionHash&) const = default;
};

struct Checksum {
    std::uint64_t total = 0;
    // In the dump's order, then "random" and "clock".
    std::vector<SectionHash> sections;

    const SectionHash* Find(std::string_view name) const;
    bool operator==(const Checksum&) const = default;
};

class StateChecksum {
public:
    // The dump's header fields (frame, time, seed) are not state: a replay on recorded frame
    // times counts its time the same way but writes it differently.
    static bool IsHeaderKey(std::string_view key);

    // A hash of a JSON value: its type, then its contents in document order (object keys in the
    // order they stand).
    static std::uint64_t Hash(const Json& value);
    static void Feed(Fnv1a& hash, const Json& value);

    // A section's hash: a plain value's Hash; an object's or a list's the hash of its type, size
    // and its entries' hashes (an object's entry hashes its key too), which go to `entries`.
    static std::uint64_t SectionHashOf(const Json& value, std::vector<std::uint32_t>* entries);

    // The sections of a dump, hashed one by one, and the total over their names and hashes.
    static Checksum OfDump(const Json& dump);
    // The dump of this moment with the "random" and "clock" sections added.
    static Json State(const GameProbe* probe);
    static Checksum Take(const GameProbe* probe);

    // 16 lower-case hex digits.
    static std::string Hex(std::uint64_t value);
    // Reads 16 hex digits; false when the text is not that.
    static bool ReadHex(std::string_view text, std::uint64_t& value);
    // Entry hashes as 8 hex digits each, one after the other, and back (false for a bad text).
    static std::string EntriesText(const std::vector<std::uint32_t>& entries);
    static bool ReadEntries(std::string_view text, std::vector<std::uint32_t>& entries);
};

} // namespace Sim::Replay
