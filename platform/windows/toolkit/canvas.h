#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/windows/handles.h"
#include "platform/windows/toolkit/model/colors.h"
#include "platform/windows/toolkit/model/geometry.h"

namespace kestrova::windows {

inline COLORREF to_native(Rgb color) {
    return RGB(color.red, color.green, color.blue);
}

/// For text that is measured and drawn on as many lines as it needs.
constexpr UINT wrapped_text = DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS;
constexpr UINT one_line = DT_SINGLELINE | DT_VCENTER;

struct Point {
    double x = 0;
    double y = 0;
};

/// Draws off screen, so that nothing flickers, and with the smooth edges that GDI lacks.
class Canvas {
public:
    using Painter = std::function<void(Canvas&)>;

    /// Fills `area` of the target with the background and what the painter draws, in the target's coordinates.
    static void paint(HDC target, Rect area, Rgb background, const Painter& painter);
    /// Answers WM_PAINT.
    static void paint(HWND window, Rgb background, const Painter& painter);

    void fill(Rect rect, Rgb color, int corner_radius = 0);
    /// A filled shape with a border inside its edge.
    void framed(Rect rect, Rgb inside, Rgb border, int border_width, int corner_radius);
    /// With round ends.
    void line(Point from, Point to, double width, Rgb color);
    void text(const std::wstring& text, Rect rect, HFONT font, Rgb color, UINT format);

private:
    explicit Canvas(Rect area);

    /// Colours each pixel of `rect` by how far its centre lies inside a shape: negative distances are inside.
    template <class Distance>
    void cover(Rect rect, Rgb color, Distance distance);

    const Rect area_;
    RGBQUAD* pixels_ = nullptr;
    // The context goes first, which frees the bitmap that is selected into it.
    Owner<HBITMAP, DeleteObject> bitmap_;
    Owner<HDC, DeleteDC> context_;
};

}  // namespace kestrova::windows
