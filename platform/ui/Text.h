#pragma once
// A text label: font, size, colour, alignment, wrapping and rich-text markup (see RichText).
// It draws one command per style run of each laid-out line (one more with an outline); the
// renderer draws the glyphs.
// `maxVisibleCharacters` reveals only the first characters a reader sees (markup never counts),
// which is how the typewriter writes text out without ever showing half a tag.
#include <string>
#include <vector>

#include "platform/render/Fonts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace gd {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One laid-out piece of text: a run of one style on one line, its box in local space.
struct TextPiece {
    std::string text;
    TextStyle style;
    Color color;
    Rect box;
    int line = 0;
};

class Text : public Graphic {
  public:
    const std::string& text() const { return text_; }
    // Setting the text shows all of it (maxVisibleCharacters back to -1).
    void text(std::string value);

    std::string font = "default";
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool supportRichText = true;
    float lineSpacing = 1;
    // -1 shows everything.
    int maxVisibleCharacters = -1;
    // Thick labels over busy art read through an outline: the glyphs grown by this much (in
    // the text's own units), in outlineColor, under the text. 0 draws none.
    float outlineWidth = 0;
    Color outlineColor = Color::black();

    // Characters a reader would see with everything shown.
    int visibleLength() const;
    // The text without markup.
    std::string plainText() const;

    // The layout within the current rectangle; valid until the text or its rectangle changes.
    const std::vector<TextPiece>& Layout() const;
    float preferredWidth() const;
    float preferredHeight() const;

    void Populate(const UIDrawContext& ctx) const override;

  private:
    std::vector<TextPiece> ComputeLayout() const;
    std::string text_;
    // The last layout and what it was made from: measuring glyphs every frame is the costly part.
    // The strings are compared in place (text_, font against cachedText_, cachedFont_), so that
    // checking the key each frame copies nothing.
    struct LayoutKey {
        int fontSize = 0, maxVisible = 0;
        TextAnchor alignment{};
        HorizontalWrapMode wrap{};
        VerticalWrapMode vwrap{};
        bool rich = false;
        float lineSpacing = 0;
        Color color;
        Rect area;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable LayoutKey cachedKey_;
    mutable std::string cachedText_, cachedFont_;
    mutable std::vector<TextPiece> cached_;
    mutable bool hasCache_ = false;
};

}  // namespace gd
