#pragma once
#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "host/desktop/UiFonts.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/Text.h"

// How a Text label breaks into lines inside its rectangle, in the font and at the size the
// widget renderer draws it: words wrap at the rectangle's width (unless it is narrower
// than one line's height), "\n" starts a paragraph. The renderer draws by it, and the
// layout check measures every shipped label by it.
class TextLayout {
public:
    // `pixels` is the font size on screen (the label's fontSize times the canvas scale).
    TextLayout(const UiFonts& fonts, const Text& text, float pixels, float boxWidth)
        : font_(fonts.For(pixels)),
          pixels_(pixels),
          fontScale_(pixels / font_->FontSize),
          wrap_(boxWidth > pixels ? boxWidth : 0),
          begin_(text.text.data()),
          end_(text.text.data() + text.text.size()) {}

    ImFont* font() const { return font_; }
    float pixels() const { return pixels_; }

    // Calls fn(begin, end) for each line, in order.
    template <class Fn>
    void ForEachLine(Fn&& fn) const {
        for (const char* s = begin_; s <= end_;) {
            const char* paragraphEnd = std::find(s, end_, '\n');
            do {
                const char* lineEnd = wrap_ > 0
                                          ? font_->CalcWordWrapPositionA(fontScale_, s, paragraphEnd, wrap_)
                                          : paragraphEnd;
                if (lineEnd == s && s < paragraphEnd) ++lineEnd;
                fn(s, lineEnd);
                s = lineEnd;
                while (s < paragraphEnd && (*s == ' ' || *s == '\t')) ++s;
            } while (s < paragraphEnd);
            s = paragraphEnd + 1;
        }
    }
    float LineWidth(const char* begin, const char* end) const {
        return font_->CalcTextSizeA(pixels_, FLT_MAX, 0, begin, end).x;
    }
    int LineCount() const {
        int lines = 0;
        ForEachLine([&](const char*, const char*) { ++lines; });
        return lines;
    }
    // The block's size on screen: its widest line, and its line count times the line height.
    Vec2 Size() const {
        Vec2 size(0, 0);
        ForEachLine([&](const char* s, const char* e) {
            size.x = std::max(size.x, LineWidth(s, e));
            size.y += pixels_;
        });
        return size;
    }

private:
    ImFont* font_;
    float pixels_;
    float fontScale_;
    float wrap_;
    const char* begin_;
    const char* end_;
};
