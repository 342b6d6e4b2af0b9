/*
 * Measures lengths, fonts and text for one window at a fixed DPI, using a memory device context.
 * `font` picks a font for a text, and its handle then goes to `text_extent` or `extent` to be
 * measured. Fonts are made on first use and kept in a cache that owns them, so a handle is good
 * only while its `Metrics` lives.
 */
#include "platform/windows/toolkit/metrics.h"

#include <algorithm>
#include <vector>

#include "platform/windows/text.h"
#include "platform/windows/toolkit/canvas.h"
#include "platform/windows/toolkit/model/lengths.h"

namespace kestrova::windows {
namespace {

bool lacks_glyphs(HDC context, HFONT font, std::wstring text) {
    // ASCII is not looked up, so text made of nothing else returns early without a query.
    std::erase_if(text, [](wchar_t character) { return character < 0x80; });
    if (text.empty()) return false;
    std::vector<WORD> glyphs(text.size());
    SelectObject(context, font);
    GetGlyphIndicesW(context, text.c_str(), checked_size<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    return std::ranges::count(glyphs, 0xFFFF) > 0;
}

}  // namespace

// `context_` is declared after `fonts_` and so is destroyed first: no font is deleted while the
// context still has it selected.
Metrics::Metrics(UINT dpi) : dpi_(dpi), context_(check(CreateCompatibleDC(nullptr))) {}

int Metrics::scale(int length) const {
    // `MulDiv` rounds to the nearest pixel: 5 at 120 DPI is 6.25 and gives 6.
    return MulDiv(length, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
}

Insets Metrics::scale(Insets insets) const {
    return {scale(insets.left), scale(insets.top), scale(insets.right), scale(insets.bottom)};
}

HFONT Metrics::font(const ui::Font& wanted, const std::wstring& text) {
    const HFONT font = cached_font(wanted.family, wanted.points);
    return lacks_glyphs(context_.get(), font, text) ? cached_font("Microsoft JhengHei", wanted.points) : font;
}

Extent Metrics::text_extent(HFONT font, const std::wstring& text) const {
    SelectObject(context_.get(), font);
    RECT rect{0, 0, scale(lengths::widest_text), 0};
    // An empty text is measured as a space so that it still has the height of a line.
    // `DT_CALCRECT` draws nothing and only updates `rect`.
    DrawTextW(context_.get(), text.empty() ? L" " : text.c_str(), -1, &rect, DT_CALCRECT | DT_NOPREFIX | wrapped_text);
    return {rect.right, rect.bottom};
}

Extent Metrics::extent(HFONT font, ui::Size size) const {
    const Extent digit = text_extent(font, L"0");
    return {digit.width * size.columns, digit.height * size.rows};
}

HFONT Metrics::cached_font(const std::string& family, int points) {
    auto& font = fonts_[{family, points}];
    if (!font) {
        // Windows has no Helvetica; Arial is what it puts in its place.
        const std::wstring face = widen(family == "Helvetica" ? "Arial" : family);
        // A negative height asks for the size of the characters without internal leading. 10
        // points at 96 DPI are 13.3 pixels, passed as -13.
        font.reset(check(CreateFontW(-MulDiv(points, static_cast<int>(dpi_), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                     FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     DEFAULT_PITCH, face.c_str())));
    }
    return font.get();
}

}  // namespace kestrova::windows
