// A whole hotel boot from a mutated scene: a copy of the default content whose first hotel's
// scene is the input, booted headless on a fresh save for a few frames. Bad content must end
// the run with its problems named; nothing may crash.

#include "FuzzSupport.h"

#include "platform/resources/ContentError.h"
#include "sim/Simulation.h"

#include <exception>
#include <string>

namespace {

constexpr int Frames = 20;

const std::filesystem::path& ContentCopy() {
    static const Fuzz::ScratchFolder folder;
    static const std::filesystem::path content = [] {
        const std::filesystem::path copy = folder.Path() / "content";
        std::filesystem::copy(Fuzz::ContentDir(), copy, std::filesystem::copy_options::recursive);
        return copy;
    }();
    return content;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::InitializeOnce();
    ContentCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::WriteBytes(ContentCopy() / "scenes" / "Hotel1.json", Fuzz::Text(data, size));
    Sim::SimOptions options;
    options.contentDir = ContentCopy();
    options.frames = Frames;
    Sim::Simulation sim(std::move(options));
    try {
        sim.Start();
        for (int frame = 0; frame < Frames && sim.Step(); ++frame) {
        }
        if (sim.Failed()) {
            if (sim.Problems().empty()) {
                Fuzz::Fail("a boot that failed without a problem");
            }
            for (const std::string& problem : sim.Problems()) {
                if (problem.empty()) {
                    Fuzz::Fail("an empty problem line");
                }
            }
        }
    } catch (const Platform::ContentError&) {
    } catch (const std::exception& error) {
        Fuzz::Fail(std::string("the boot let through: ") + error.what());
    }
    return 0;
}
