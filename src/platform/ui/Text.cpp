/*
 * Splits a text into runs of plain characters and inline sprite tags, and presents a label's
 * fields to a visitor. ParseRichText looks for the start of a sprite tag and hands the body to
 * ParseSpriteTag; if that accepts it, the characters before the tag are emitted, then the sprite.
 * The runs are views, so the parsed text must outlive them unchanged.
 */
#include "platform/ui/Text.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace Platform {

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Reads a value after '=': "quoted" or up to a space or the end of the tag.
std::string_view ReadValue(std::string_view& rest) {
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
        const char quote = rest.front();
        const std::size_t end = rest.find(quote, 1);
        // Without a closing quote the value takes everything left in the tag, and nothing remains
        // to be parsed.
        const std::string_view value = rest.substr(1, end == std::string_view::npos ? end : end - 1);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return value;
    }
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ' ') {
        ++end;
    }
    const std::string_view value = rest.substr(0, end);
    rest = rest.substr(end);
    return value;
}

std::optional<int> ParseIndex(std::string_view value) {
    int index = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
    // The whole value must be a number: "2x" stops before the end and a number too large for int
    // sets the error. Negative numbers are refused, which keeps -1 free to mean no index.
    if (error != std::errc() || end != value.data() + value.size() || index < 0) {
        return std::nullopt;
    }
    return index;
}

// `body` is what lies between "<sprite" and ">".
bool ParseSpriteTag(std::string_view body, TextRun& run) {
    std::string_view rest = body;
    if (!rest.empty() && rest.front() == '=') {
        rest.remove_prefix(1);
        const std::string_view value = ReadValue(rest);
        // The quotes are already stripped, so both =2 and ="2" set the index, while any other
        // value names the sheet.
        if (auto index = ParseIndex(value)) {
            run.spriteIndex = *index;
        } else {
            run.spriteAsset = value;
        }
    } else if (!rest.empty() && rest.front() != ' ') {
        return false; // "<spritesheet>" is not a sprite tag
    }
    while (!rest.empty()) {
        if (rest.front() == ' ') {
            rest.remove_prefix(1);
            continue;
        }
        const std::size_t eq = rest.find('=');
        const std::size_t space = rest.find(' ');
        // In "foo index=0" the space at 3 comes before the '=' at 9, so foo has no value and
        // parsing resumes at the space.
        if (eq == std::string_view::npos || (space != std::string_view::npos && space < eq)) {
            // An attribute without a value: skip it.
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space);
            continue;
        }
        const std::string_view key = rest.substr(0, eq);
        rest = rest.substr(eq + 1);
        const std::string_view value = ReadValue(rest);
        // The value of an unknown key has been consumed by now and is simply dropped.
        if (key == "name") {
            run.spriteName = value;
        } else if (key == "index") {
            if (auto index = ParseIndex(value)) {
                run.spriteIndex = *index;
            }
        }
    }
    return true;
}

} // namespace

void ParseRichText(std::string_view text, std::vector<TextRun>& out) {
    out.clear();
    std::size_t plainStart = 0;
    std::size_t i = 0;
    auto flushPlain = [&](std::size_t end) {
        // An empty stretch gives no run, as when two tags touch or the text begins with one.
        if (end > plainStart) {
            out.push_back(TextRun{TextRun::Kind::Characters, text.substr(plainStart, end - plainStart)});
        }
    };
    while (i < text.size()) {
        if (text[i] == '<' && StartsWithNoCase(text.substr(i + 1), "sprite")) {
            const std::size_t close = text.find('>', i);
            TextRun run{TextRun::Kind::Sprite};
            // Skips the 7 characters of "<sprite". For "<sprite=2>" at 0 the close is at 9,
            // leaving the 2 characters "=2". If the tag is refused, plainStart stays put and the
            // '<' remains part of the plain characters.
            if (close != std::string_view::npos && ParseSpriteTag(text.substr(i + 7, close - i - 7), run)) {
                flushPlain(i);
                run.text = text.substr(i, close - i + 1);
                out.push_back(run);
                i = close + 1;
                plainStart = i;
                continue;
            }
        }
        ++i;
    }
    flushPlain(text.size());
}

void Text::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("Text", _text);
    f("FontSize", _fontSize);
    f("Alignment", _alignment);
    f("RichText", _richText);
}

} // namespace Platform
