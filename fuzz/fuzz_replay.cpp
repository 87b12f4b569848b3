// The replay reader (Sim::Replay::ReadReplay): a file is read or refused with a ReplayError
// naming the file and the line; nothing else may escape.

#include "FuzzSupport.h"

#include "sim/replay/ReplayFile.h"

#include <exception>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::InitializeOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Fuzz::ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / "fuzz.jsonl";
    Fuzz::WriteBytes(file, Fuzz::Text(data, size));
    try {
        const Sim::Replay::ReplayFileData replay = Sim::Replay::ReadReplay(file);
        (void)replay;
    } catch (const Sim::Replay::ReplayError& error) {
        if (std::string(error.what()).find(file.string()) != 0) {
            Fuzz::Fail(std::string("a refusal that does not name the file: ") + error.what());
        }
    } catch (const std::exception& error) {
        Fuzz::Fail(std::string("the replay reader let through: ") + error.what());
    }
    return 0;
}
