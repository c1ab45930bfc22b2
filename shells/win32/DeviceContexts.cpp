#include "shells/win32/DeviceContexts.h"

MemoryDC::MemoryDC(HDC like, HGDIOBJ selected) : dc_(CreateCompatibleDC(like)), old_(SelectObject(dc_, selected)) {}

MemoryDC::~MemoryDC() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
}

void copyBitmap(HDC dc, const RECT& to, HBITMAP bitmap, POINT from) {
    const MemoryDC source(dc, bitmap);
    BitBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, source, from.x, from.y, SRCCOPY);
}

OwnedBitmap drawnBitmap(HWND window, SIZE size, const std::function<void(HDC)>& draw) {
    const WindowDC screen(window);
    OwnedBitmap bitmap(CreateCompatibleBitmap(screen, size.cx, size.cy));
    const MemoryDC dc(screen, bitmap.get());
    draw(dc);
    return bitmap;
}
