// Cost of saving one changed key: the settings store's Flush() against rewriting a whole settings
// text file of the same 200 keys and renaming it over the old one, in the same run.
//
// Durability is matched pair by pair:
//   StoreFlush/Normal  WAL, synchronous=NORMAL: the commit is written to the -wal file without
//                      fsync (SQLite fsyncs only at checkpoints, which are included in the time).
//                      Survives the process being killed; a power cut may lose the last flushes.
//   FileRewrite/NoSync write file.tmp, rename over file, no fsync. Survives the process being
//                      killed; a power cut may lose the last saves (or, on some file systems, leave
//                      an empty file).
//   StoreFlush/Full    WAL, synchronous=FULL: one fsync of the -wal per flush. Survives power loss.
//   FileRewrite/Sync   write file.tmp, fsync it, rename over file, fsync the folder. Survives
//                      power loss.
// The folder is $HOTEL_BENCH_DIR when set, else a fresh folder under the system temp folder.
// With --benchmark_repetitions the ratios are taken from the medians.

#include "platform/storage/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int KeyCount = 200;

std::filesystem::path& BenchFolder() {
    static std::filesystem::path folder;
    return folder;
}

// About what the game keeps: the model text and per-place keys of one hotel.
std::vector<std::pair<std::string, Platform::KeyValueStore::Value>> SettingsContent() {
    std::vector<std::pair<std::string, Platform::KeyValueStore::Value>> keys;
    keys.emplace_back("model", std::string(R"({"Cash":250,"Hotel":1,"InventoryTypes":[1,1]})"));
    keys.emplace_back("HotelLvl1", 2);
    keys.emplace_back("HotelProgress1", 7);
    const char* const kinds[] = {"IsPurchased", "Lvl", "IsUsed", "VisualIndex", "Cash"};
    for (int place = 0; static_cast<int>(keys.size()) < KeyCount; ++place) {
        for (const char* kind : kinds) {
            if (static_cast<int>(keys.size()) < KeyCount) {
                keys.emplace_back(std::string(kind) + "Hotel1Room" + std::to_string(place), place % 4);
            }
        }
    }
    return keys;
}

std::string ModelText(int cash) {
    char text[96];
    std::snprintf(text, sizeof text, R"({"Cash":%d,"Hotel":1,"InventoryTypes":[1,1]})", cash);
    return text;
}

void StoreFlush(benchmark::State& state, Platform::KeyValueStore::Sync sync) {
    const std::filesystem::path file = BenchFolder() / "store.db";
    std::filesystem::remove(file);
    Platform::KeyValueStore store(file, {.sync = sync});
    for (const auto& [key, value] : SettingsContent()) {
        if (const int* number = std::get_if<int>(&value)) {
            store.SetInt(key, *number);
        } else {
            store.SetString(key, std::get<std::string>(value));
        }
    }
    store.Flush();
    int cash = 0;
    for (auto _ : state) {
        store.SetString("model", ModelText(++cash));
        store.Flush();
    }
}

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed");
    }
}

void FileRewrite(benchmark::State& state, bool sync) {
    const std::filesystem::path file = BenchFolder() / "settings.txt";
    const std::filesystem::path temp = BenchFolder() / "settings.txt.tmp";
    std::map<std::string, Platform::KeyValueStore::Value> settings;
    for (auto& [key, value] : SettingsContent()) {
        settings.emplace(key, value);
    }
    const int folder = open(BenchFolder().c_str(), O_RDONLY | O_DIRECTORY);
    Check(folder >= 0, "open folder");
    std::string text;
    int cash = 0;
    for (auto _ : state) {
        settings["model"] = ModelText(++cash);
        text.clear();
        for (const auto& [key, value] : settings) {
            text += key;
            if (const int* number = std::get_if<int>(&value)) {
                text += "\ti\t" + std::to_string(*number);
            } else {
                text += "\ts\t" + std::get<std::string>(value);
            }
            text += '\n';
        }
        const int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        Check(out >= 0, "open");
        Check(write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size()), "write");
        if (sync) {
            Check(fsync(out) == 0, "fsync file");
        }
        Check(close(out) == 0, "close");
        Check(std::rename(temp.c_str(), file.c_str()) == 0, "rename");
        if (sync) {
            Check(fsync(folder) == 0, "fsync folder");
        }
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    close(folder);
}

BENCHMARK_CAPTURE(StoreFlush, Normal, Platform::KeyValueStore::Sync::Normal)->UseRealTime();
BENCHMARK_CAPTURE(FileRewrite, NoSync, false)->UseRealTime();
BENCHMARK_CAPTURE(StoreFlush, Full, Platform::KeyValueStore::Sync::Full)->UseRealTime();
BENCHMARK_CAPTURE(FileRewrite, Sync, true)->UseRealTime();

// Prints as usual and remembers each benchmark's time per iteration for the ratios: the median of
// its repetitions (Google Benchmark's median aggregate when it reports one, else the median of the
// runs it saw), so one slow repetition does not decide the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const double ns = run.GetAdjustedRealTime() *
                              benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                _runs[run.run_name.function_name].push_back(ns);
            } else if (run.aggregate_name == "median") {
                _medians[run.run_name.function_name] = ns;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per iteration of the benchmark, or a negative value when it did not run.
    double Median(const std::string& name) const {
        if (const auto m = _medians.find(name); m != _medians.end()) {
            return m->second;
        }
        const auto r = _runs.find(name);
        if (r == _runs.end() || r->second.empty()) {
            return -1.0;
        }
        std::vector<double> sorted = r->second;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    }

private:
    std::map<std::string, std::vector<double>> _runs;
    std::map<std::string, double> _medians;
};

void PrintRatio(const RatioReporter& reporter, const std::string& file, const std::string& store,
                const char* durability) {
    const double f = reporter.Median(file);
    const double s = reporter.Median(store);
    if (f < 0 || s <= 0) {
        return;
    }
    std::printf("%-30s file rewrite %10.1f us  store flush %10.1f us  file/store = %.2fx\n", durability,
                f / 1000, s / 1000, f / s);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "hotel-bench-store-XXXXXX").string();
    if (const char* chosen = std::getenv("HOTEL_BENCH_DIR")) {
        pattern = (std::filesystem::path(chosen) / "hotel-bench-store-XXXXXX").string();
    }
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    BenchFolder() = pattern;
    struct statfs info {};
    const bool memoryOnly = statfs(pattern.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
    std::printf("bench folder %s%s\n", pattern.c_str(),
                memoryOnly ? " (tmpfs: fsync costs nothing here; set HOTEL_BENCH_DIR to a disk)" : "");

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%d keys; one changed key per save\n", KeyCount);
    PrintRatio(reporter, "FileRewrite/NoSync", "StoreFlush/Normal", "survives a killed process:");
    PrintRatio(reporter, "FileRewrite/Sync", "StoreFlush/Full", "survives a power cut:");
    std::error_code ignored;
    std::filesystem::remove_all(BenchFolder(), ignored);
    return 0;
}
