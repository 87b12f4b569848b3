#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

namespace SimTest {

inline std::filesystem::path FixtureContent() {
    return std::filesystem::path(HOTEL_SOURCE_DIR) / "tests/fixtures/sim/content";
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hotel-sim-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the fixture content in `dir`/content, for tests that break one file of it.
inline std::filesystem::path CopyFixture(const TempDir& dir) {
    const std::filesystem::path content = dir / "content";
    std::filesystem::copy(FixtureContent(), content, std::filesystem::copy_options::recursive);
    return content;
}

// A copy of the checker's fixture content whose hotel scene lacks its music source: the start
// scene runs, and the content fails once the hotel scene loads after it.
inline std::filesystem::path CopyContentFailingAtTheHotel(const TempDir& dir) {
    const std::filesystem::path content = dir / "content";
    std::filesystem::copy(std::filesystem::path(HOTEL_SOURCE_DIR) / "tests/fixtures/check/content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path scene = content / "scenes/Hotel1.json";
    std::string text = ReadText(scene);
    const std::string music = R"("_musicSource": "music",)";
    const std::size_t at = text.find(music);
    if (at == std::string::npos) {
        throw std::runtime_error(scene.string() + ": no music source to take away");
    }
    text.replace(at, music.size(), "");
    WriteText(scene, text);
    return content;
}

// The text quoted for the shell: the whole in single quotes, each single quote in it closed, escaped
// and opened again.
// Scene text of `depth` objects, each the only child of the one before, named L0, L1, ...
inline std::string NestedObjects(int depth) {
    std::string text = R"({ "objects": [ )";
    for (int i = 0; i < depth; ++i) {
        text += R"({ "name": "L)" + std::to_string(i) + R"(", "children": [ )";
    }
    for (int i = 0; i < depth; ++i) {
        text += "] }";
    }
    return text + " ] }";
}

inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The lines of a text, each without its newline; an unfinished last line is left out.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// How a run of a program ended: its exit status (-1 when it did not exit by itself) and what it
// wrote on stdout and stderr.
struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;

    std::vector<std::string> ErrLines() const { return Lines(err); }
};

// Runs `program` with the arguments through the shell, each quoted, in `workingDir` (the test's
// own folder when none is given); its stdout and stderr go to stdout.txt and stderr.txt in
// `scratch`.
inline ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                                const std::filesystem::path& scratch,
                                const std::filesystem::path& workingDir = {}) {
    std::string command;
    if (!workingDir.empty()) {
        command = "cd " + ShellQuote(workingDir.string()) + " && ";
    }
    command += ShellQuote(program.string());
    for (const std::string& arg : args) {
        command += " " + ShellQuote(arg);
    }
    const std::filesystem::path out = scratch / "stdout.txt";
    const std::filesystem::path err = scratch / "stderr.txt";
    command += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
    const int raw = std::system(command.c_str());
    ProgramResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    return result;
}

// The entry of `list` (a dump section of objects with an "id") with this id; throws when there is none.
inline const nlohmann::json& WithId(const nlohmann::json& list, const std::string& id) {
    for (const nlohmann::json& entry : list) {
        if (entry.contains("id") && entry["id"] == id) {
            return entry;
        }
    }
    throw std::runtime_error("no " + id + " in the dump");
}

// The place of the dump's entities with this id.
inline const nlohmann::json& Entity(const nlohmann::json& dump, const std::string& id) {
    return WithId(dump["entities"], id);
}

} // namespace SimTest
