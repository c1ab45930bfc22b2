#pragma once
// The device contexts the window is painted on and its texts are measured
// on, each given back by its owner as it goes: the one place where the
// program makes a DC, for the painter (Painter) and the boxes' measuring.
#include <windows.h>

#include <memory>
#include <type_traits>

// A GDI bitmap, deleted with its owner.
struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// A memory DC like `like` (the screen, when none), with `selected` (a
// bitmap, a font) selected into it while it lives.
class MemoryDC {
public:
    MemoryDC(HDC like, HGDIOBJ selected);
    ~MemoryDC();
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    operator HDC() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A window's DC, for a bitmap like its screen or a text measured on it.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() { ReleaseDC(window_, dc_); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    operator HDC() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A WM_PAINT's DC, clipped to what is to be painted, which is valid again
// once it goes.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintDC() { EndPaint(window_, &paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    operator HDC() const { return dc_; }
    const RECT& region() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Copies `bitmap` from its point `from` onto `dc` over `to`.
void copyBitmap(HDC dc, const RECT& to, HBITMAP bitmap, POINT from);

// A bitmap of `size` like the window's screen, drawn by `draw(HDC)`.
template <typename Draw>
OwnedBitmap drawnBitmap(HWND window, SIZE size, Draw draw) {
    const WindowDC screen(window);
    OwnedBitmap bitmap(CreateCompatibleBitmap(screen, size.cx, size.cy));
    const MemoryDC dc(screen, bitmap.get());
    draw(static_cast<HDC>(dc));
    return bitmap;
}
