#pragma once

#include "platform/ui/Graphic.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumTraits<TextAlignment> {
    static constexpr std::array<EnumEntry, 9> Entries{{{0, "TopLeft"},
                                                       {1, "Top"},
                                                       {2, "TopRight"},
                                                       {3, "Left"},
                                                       {4, "Center"},
                                                       {5, "Right"},
                                                       {6, "BottomLeft"},
                                                       {7, "Bottom"},
                                                       {8, "BottomRight"}}};
};

// A piece of a rich text: plain characters, or an inline sprite from a tag such as
// <sprite="CashIcon" index=0>, <sprite name="cash"> or <sprite=2>. Views point into the text.
struct TextRun {
    enum class Kind { Characters, Sprite };
    Kind kind = Kind::Characters;
    std::string_view text;        // the characters, or the whole tag for a sprite
    std::string_view spriteAsset; // the sheet named by <sprite="...">, or empty
    std::string_view spriteName;  // name="...", or empty
    int spriteIndex = -1;         // index=N or <sprite=N>, or -1
};

// Splits a text into runs. Only sprite tags are interpreted; anything else, including a tag
// that is not closed, stays as characters. `out` is cleared first.
void ParseRichText(std::string_view text, std::vector<TextRun>& out);

// A text label. The string is kept exactly as written, sprite tags included; drawing splits it
// with ParseRichText when RichText is on.
class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    // A copied text goes into the label's own buffer, which keeps its capacity: a label that
    // shows one of a few lines again and again (a speech bubble) stops allocating.
    void SetText(const std::string& text) { _text = text; }
    void SetText(std::string&& text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    bool RichText() const { return _richText; }
    void SetRichText(bool value) { _richText = value; }

    void Fields(FieldVisitor& f) override;

private:
    std::string _text;
    float _fontSize = 36.0f;
    TextAlignment _alignment = TextAlignment::TopLeft;
    bool _richText = true;
};

} // namespace Platform
