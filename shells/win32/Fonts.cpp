#include "shells/win32/Fonts.h"

#include <cmath>

// MS Sans Serif is a bitmap face of a few sizes; Windows' TrueType
// successor of it scales to every size and density.
HFONT fontFor(const layout::Font& font, int dpi) {
    const wchar_t* face = L"Microsoft Sans Serif";
    int weight = font.bold ? FW_BOLD : FW_NORMAL;
    switch (font.face) {
        case layout::Face::SansSerif: break;
        case layout::Face::ArialBlack:
            face = L"Arial Black";
            weight = FW_BLACK;
            break;
        case layout::Face::TimesNewRoman: face = L"Times New Roman"; break;
    }
    const int height = -static_cast<int>(std::lround(font.points * dpi / 72.0));
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       (font.face == layout::Face::TimesNewRoman ? FF_ROMAN : FF_SWISS) | VARIABLE_PITCH, face);
}
