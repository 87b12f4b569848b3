/*
 * Turns failed reads and writes of JSON values into thrown Errors, and holds the two helpers that
 * need no template. The Fail functions name the offending value by walking its Path chain up to
 * the root. The depth scan works on raw text, ahead of the parser.
 */
#include "platform/storage/Json.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace Platform::Json::Detail {

std::string Path::ToString() const {
    // Recursion puts the outermost name first: Rooms, then index 2, then Lvl gives Rooms,
    // Rooms[2], Rooms[2].Lvl.
    std::string prefix = parent != nullptr ? parent->ToString() : std::string();
    if (isIndex) {
        return prefix + "[" + std::to_string(index) + "]";
    }
    return prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
}

namespace {

std::string Where(const Path* path) {
    return path == nullptr ? std::string("the document") : "\"" + path->ToString() + "\"";
}

} // namespace

void FailType(const Path* path, std::string_view expected, std::string_view found) {
    throw Error(Where(path) + ": expected " + std::string(expected) + ", found " + std::string(found));
}

void FailRange(const Path* path, std::string_view value, std::string_view kind) {
    throw Error(Where(path) + ": " + std::string(value) + " is out of range for " + std::string(kind));
}

void FailWrite(const Path* path, std::string_view reason) {
    throw Error("cannot write " + Where(path) + ": " + std::string(reason));
}

double WidenFloat(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // A plain cast turns 0.1f into 0.10000000149..., so it stays only as the fallback; parsing the
    // shortest text "0.1" replaces it.
    double widened = static_cast<double>(value);
    if (written.ec == std::errc()) {
        std::from_chars(text, written.ptr, widened);
    }
    return widened;
}

} // namespace Platform::Json::Detail

namespace Platform::Json {

std::size_t NestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                // Whatever follows a backslash is skipped, so an escaped quote does not end the
                // string.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth check keeps the unsigned count from wrapping on stray closers: "]][" gives
            // 1.
            --depth;
        }
    }
    return deepest;
}

} // namespace Platform::Json
