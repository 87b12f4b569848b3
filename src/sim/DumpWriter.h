#pragma once

// The state dump: one JSON object whose keys come in this order, each left out while it cannot
// be given:
//   frame, time, seed, gameState, model, hotel, player, camera, entities, items, customers,
//   staff, screens, store, analytics
// Every float is rounded to 4 decimals, and nothing in it depends on addresses, the wall clock or
// the order of an unordered container, so two runs with the same seed and input give the same
// bytes.

#include "sim/GameProbe.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Platform {
class Analytics;
class KeyValueStore;
namespace Ads {
class AdService;
}
} // namespace Platform

namespace Sim {

struct DumpHeader {
    int frame = 0;
    double time = 0.0; // seconds
    std::uint32_t seed = 0;
};

class DumpWriter {
public:
    static constexpr int Decimals = 4;

    // The dump of the running game: the header, the probe's sections (none without a probe),
    // the installed key-value store and the installed analytics service.
    static Json Build(const DumpHeader& header, const GameProbe* probe);

    // Every key of the store in key order: integers as numbers, strings as strings.
    static Json StoreSection(const Platform::KeyValueStore& store);
    // Every event sent, in order.
    static Json AnalyticsSection(const Platform::Analytics& analytics);
    static Json AdsSection(const Platform::Ads::AdService& ads);

    // Rounds every floating-point number in the document to `Decimals` places (no -0).
    static void RoundFloats(Json& document);
    static double Round(double value);

    // Indented text, one key a line, arrays of plain values on one line, with a final newline.
    static std::string Text(const Json& document);
    // Writes the text; throws std::runtime_error naming the file when it cannot be written.
    static void Write(const Json& document, const std::filesystem::path& file);
};

} // namespace Sim
