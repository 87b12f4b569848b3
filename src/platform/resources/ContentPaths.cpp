/*
 * Maps content names to files below the engine's content folder, and files back to short names for
 * messages. Names are checked as text before a path is built from them, while LiesInside follows
 * links on disk, which a check of the text cannot see. Label and LiesInside also work without an
 * engine; Root and Resolve ask for the current one.
 */
#include "platform/resources/ContentPaths.h"

#include "platform/engine/Engine.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Platform::ContentPaths {

std::filesystem::path Root() {
    return Engine::Current().Options().contentDir;
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') {
        return false;
    }
    // The cast keeps bytes above 0x7F, as in UTF-8 names, from turning negative and being taken
    // for control characters.
    for (const char c : name) {
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == ':') {
            return false;
        }
    }
    std::size_t start = 0;
    // Checks each part between slashes: "rooms/../x" gives "rooms", then "..", and is refused. An
    // empty part, as in "a//b", is refused too, but "a..b" passes because only whole parts count.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? name.size() : slash;
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

std::filesystem::path Resolve(std::string_view folder, std::string_view name) {
    if (!IsSafeName(name)) {
        throw std::invalid_argument("'" + std::string(name) + "' is not a valid content name");
    }
    // The ending is appended, not replaced, so "a.b" becomes "a.b.json".
    return Root() / folder / (std::string(name) + ".json");
}

std::string Label(const std::filesystem::path& file) {
    const Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) {
        return file.generic_string();
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(engine->Options().contentDir, error);
    const std::filesystem::path full = std::filesystem::weakly_canonical(file, error);
    if (!error && !root.empty()) {
        const std::filesystem::path relative = full.lexically_relative(root);
        // A relative path that starts with ".." lies outside the content folder, so the file keeps
        // the name it was given.
        if (!relative.empty() && *relative.begin() != "..") {
            return relative.generic_string();
        }
    }
    return file.generic_string();
}

bool LiesInside(const std::filesystem::path& file, std::string& target) {
    const Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) {
        return true;
    }
    const auto inside = [](const std::filesystem::path& path, std::filesystem::path root) {
        if (!root.has_filename()) {
            root = root.parent_path(); // "content/" is the folder "content"
        }
        const std::filesystem::path relative = path.lexically_relative(root);
        // Compares whole path parts, so "content2/a" does not count as inside "content".
        return !relative.empty() && *relative.begin() != "..";
    };
    std::error_code error;
    const std::filesystem::path& contentDir = engine->Options().contentDir;
    // Only a file named inside the folder can lead out of it: a file given by its own path
    // elsewhere (a test's scene, say) is read where it is.
    const std::filesystem::path named = std::filesystem::absolute(file, error).lexically_normal();
    const std::filesystem::path namedRoot = std::filesystem::absolute(contentDir, error).lexically_normal();
    if (error || !inside(named, namedRoot)) {
        return true;
    }
    const std::filesystem::path full = std::filesystem::weakly_canonical(file, error);
    const std::filesystem::path root = std::filesystem::weakly_canonical(contentDir, error);
    if (error || inside(full, root)) {
        return true;
    }
    target = full.generic_string();
    return false;
}

// Read in binary, so line ends stay as they are in the file. An empty file gives empty text and
// true; text is untouched on false.
bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

} // namespace Platform::ContentPaths
