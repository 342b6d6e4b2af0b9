#include "platform/windows/toolkit/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/windows/toolkit/native_window.h"

namespace kestrova::windows {
namespace {

class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { BeginPaint(window_, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC context() const { return paint_.hdc; }
    Rect area() const { return to_rect(paint_.rcPaint); }

private:
    const HWND window_;
    PAINTSTRUCT paint_{};
};

}  // namespace

Canvas::Canvas(Rect area) : area_(area), context_(check(CreateCompatibleDC(nullptr))) {
    const BITMAPINFO top_down{.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                                            .biWidth = area.width,
                                            .biHeight = -area.height,
                                            .biPlanes = 1,
                                            .biBitCount = 32}};
    void* pixels = nullptr;
    bitmap_.reset(check(CreateDIBSection(nullptr, &top_down, DIB_RGB_COLORS, &pixels, nullptr, 0)));
    pixels_ = static_cast<RGBQUAD*>(pixels);
    SelectObject(context_.get(), bitmap_.get());
    SetWindowOrgEx(context_.get(), area.x, area.y, nullptr);
    SetBkMode(context_.get(), TRANSPARENT);
}

void Canvas::paint(HDC target, Rect area, Rgb background, const Painter& painter) {
    if (area.width <= 0 || area.height <= 0) return;
    Canvas canvas(area);
    canvas.fill(area, background);
    painter(canvas);
    BitBlt(target, area.x, area.y, area.width, area.height, canvas.context_.get(), area.x, area.y, SRCCOPY);
}

void Canvas::paint(HWND window, Rgb background, const Painter& painter) {
    const PaintScope scope(window);
    paint(scope.context(), scope.area(), background, painter);
}

template <class Distance>
void Canvas::cover(Rect rect, Rgb color, Distance distance) {
    GdiFlush();
    for (int y = std::max(rect.y, area_.y); y < std::min(rect.bottom(), area_.bottom()); ++y) {
        for (int x = std::max(rect.x, area_.x); x < std::min(rect.right(), area_.right()); ++x) {
            RGBQUAD& pixel = pixels_[(y - area_.y) * area_.width + (x - area_.x)];
            const double share = std::clamp(0.5 - distance(Point{x + 0.5, y + 0.5}), 0.0, 1.0);
            const Rgb mixed = blend({pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue}, color, share);
            pixel = {mixed.blue, mixed.green, mixed.red, 0};
        }
    }
}

void Canvas::fill(Rect rect, Rgb color, int corner_radius) {
    const int radius = std::clamp(std::min(rect.width, rect.height) / 2, 0, std::max(corner_radius, 0));
    SetDCBrushColor(context_.get(), to_native(color));
    for (const Insets bar : {all_round(radius, 0), all_round(0, radius)}) {
        const RECT native = to_native(rect.inset(bar));
        FillRect(context_.get(), &native, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }

    const Rect centres = rect.inset(radius);
    for (const auto& [left, centre_x] : {std::pair{rect.x, centres.x}, {centres.right(), centres.right()}}) {
        for (const auto& [top, centre_y] : {std::pair{rect.y, centres.y}, {centres.bottom(), centres.bottom()}}) {
            const Point centre{static_cast<double>(centre_x), static_cast<double>(centre_y)};
            cover({left, top, radius, radius}, color,
                  [&](Point point) { return std::hypot(point.x - centre.x, point.y - centre.y) - radius; });
        }
    }
}

void Canvas::framed(Rect rect, Rgb inside, Rgb border, int border_width, int corner_radius) {
    fill(rect, border, corner_radius);
    fill(rect.inset(border_width), inside, corner_radius - border_width);
}

void Canvas::line(Point from, Point to, double width, Rgb color) {
    const Point along{to.x - from.x, to.y - from.y};
    const auto whole = [](double length) { return static_cast<int>(std::ceil(length)); };
    const Rect hull{whole(std::min(from.x, to.x)), whole(std::min(from.y, to.y)), whole(std::abs(along.x)),
                    whole(std::abs(along.y))};
    cover(hull.inset(-whole(width + 1)), color, [&](Point point) {
        const Point offset{point.x - from.x, point.y - from.y};
        const double share =
            std::clamp((offset.x * along.x + offset.y * along.y) / (along.x * along.x + along.y * along.y), 0.0, 1.0);
        return std::hypot(offset.x - share * along.x, offset.y - share * along.y) - width / 2;
    });
}

void Canvas::text(const std::wstring& text, Rect rect, HFONT font, Rgb color, UINT format) {
    SelectObject(context_.get(), font);
    SetTextColor(context_.get(), to_native(color));
    RECT native = to_native(rect);
    DrawTextW(context_.get(), text.c_str(), -1, &native, format | DT_NOPREFIX);
}

}  // namespace kestrova::windows
