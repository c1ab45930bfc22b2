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
