// The store file itself: the input is settings.db in a fresh data folder, and the game boots on
// it on the default content and plays a few frames. A damaged store is moved aside and
// replaced; whatever happened, the store the game leaves behind opens cleanly.

#include "FuzzSupport.h"

#include "platform/resources/ContentError.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "sim/Simulation.h"

#include <exception>
#include <iterator>
#include <string>

namespace {

constexpr int Frames = 20;

std::size_t CountFiles(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::InitializeOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::ScratchFolder folder;
    Fuzz::WriteBytes(folder.Path() / Platform::KeyValueStore::FileName, Fuzz::Text(data, size));
    {
        Sim::SimOptions options;
        options.contentDir = Fuzz::ContentDir();
        options.dataDir = folder.Path();
        options.frames = Frames;
        Sim::Simulation sim(std::move(options));
        try {
            sim.Start();
            for (int frame = 0; frame < Frames && sim.Step(); ++frame) {
            }
            if (sim.Failed() && sim.Problems().empty()) {
                Fuzz::Fail("a run that failed without a problem");
            }
        } catch (const Platform::ContentError&) {
            // A saved level beyond the content's tables is a content problem with its message.
        } catch (const std::exception& error) {
            Fuzz::Fail(std::string("the game on a damaged store let through: ") + error.what());
        }
    }
    // The store the run left must open as it is: nothing more moved aside.
    const std::size_t before = CountFiles(folder.Path());
    {
        const auto store = Platform::KeyValueStore::Open(Platform::DataFolder(folder.Path()));
        (void)store;
    }
    if (CountFiles(folder.Path()) > before) {
        Fuzz::Fail("the store the game left behind was moved aside when opened again");
    }
    return 0;
}
