#include "shells/win32/PictureFiles.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <cmath>
#include <string>

namespace pictures {
namespace {

using Microsoft::WRL::ComPtr;

IWICImagingFactory* factory() {
    static IWICImagingFactory* made = [] {
        IWICImagingFactory* f = nullptr;
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&f));
        return f;
    }();
    return made;
}

int scaled(int pixels, double scale) { return std::max(1, static_cast<int>(std::lround(pixels * scale))); }

}  // namespace

Bitmap decode(Picture picture, double scale) {
    const PictureInfo info = pictures::info(picture);
    const std::wstring name =
        L"PNG_" + std::wstring(info.name.begin(), info.name.end()) + L"_" + std::to_wstring(renderingFor(scale));
    HRSRC resource = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    IWICImagingFactory* wic = factory();
    if (!bytes || !wic) return {};

    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(wic->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), SizeofResource(nullptr, resource))) ||
        FAILED(wic->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(wic->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)))
        return {};
    const int width = scaled(info.width, scale), height = scaled(info.height, scale);
    IWICBitmapSource* source = converter.Get();
    UINT shownWidth = 0, shownHeight = 0;
    converter->GetSize(&shownWidth, &shownHeight);
    if (static_cast<int>(shownWidth) != width || static_cast<int>(shownHeight) != height) {
        // A finer rendering brought down smoothly keeps the edges as sharp as one at that very size.
        if (FAILED(wic->CreateBitmapScaler(&scaler)) ||
            FAILED(scaler->Initialize(converter.Get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                      WICBitmapInterpolationModeFant)))
            return {};
        source = scaler.Get();
    }
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = width;
    header.bmiHeader.biHeight = -height;  // top-down
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP handle = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!handle) return {};
    const UINT stride = static_cast<UINT>(width) * 4;
    if (FAILED(source->CopyPixels(nullptr, stride, stride * static_cast<UINT>(height), static_cast<BYTE*>(pixels)))) {
        DeleteObject(handle);
        return {};
    }
    return {handle, width, height};
}

PictureSet::~PictureSet() {
    for (auto& [picture, bitmap] : bitmaps_) DeleteObject(bitmap.handle);
    for (auto& [picture, cursor] : cursors_) DestroyCursor(cursor);
}

const Bitmap& PictureSet::bitmap(Picture picture) {
    auto found = bitmaps_.find(picture);
    if (found == bitmaps_.end()) found = bitmaps_.emplace(picture, decode(picture, scale_)).first;
    return found->second;
}

HCURSOR PictureSet::cursor(Picture picture) {
    if (const auto found = cursors_.find(picture); found != cursors_.end()) return found->second;
    const Bitmap& colour = bitmap(picture);
    HCURSOR made = nullptr;
    if (colour) {
        // The colour bitmap's alpha gives the shape; the mask is all ones.
        HBITMAP mask = CreateBitmap(colour.width, colour.height, 1, 1, nullptr);
        const PictureInfo info = pictures::info(picture);
        ICONINFO icon{};
        icon.fIcon = FALSE;
        icon.xHotspot = static_cast<DWORD>(std::lround(info.hotX * scale_));
        icon.yHotspot = static_cast<DWORD>(std::lround(info.hotY * scale_));
        icon.hbmMask = mask;
        icon.hbmColor = colour.handle;
        made = CreateIconIndirect(&icon);
        DeleteObject(mask);
    }
    if (!made) made = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    cursors_[picture] = made;
    return made;
}

}  // namespace pictures
