#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/elements.h"
#include "platform/windows/handles.h"
#include "platform/windows/toolkit/model/geometry.h"

namespace kestrova::windows {

/// The sizes and fonts of one window at one DPI.
class Metrics {
public:
    explicit Metrics(UINT dpi);

    UINT dpi() const { return dpi_; }

    /// From pixels at 96 dots per inch.
    int scale(int length) const;
    Insets scale(Insets insets) const;

    /// The font asked for, or the Chinese interface font at that size where it lacks a character of the text: what
    /// Windows would fall back to has other line heights and, for some families, serifs.
    HFONT font(const ui::Font& wanted, const std::wstring& text);

    /// Long lines wrap, so that no text makes a window wider than a small screen.
    Extent text_extent(HFONT font, const std::wstring& text) const;
    /// Of that many digits and lines.
    Extent extent(HFONT font, ui::Size size) const;

private:
    HFONT cached_font(const std::string& family, int points);

    UINT dpi_;
    std::map<std::pair<std::string, int>, Owner<HFONT, DeleteObject>> fonts_;
    Owner<HDC, DeleteDC> context_;
};

}  // namespace kestrova::windows
