#include "shells/qt/Fonts.h"

// Nothing is shipped: the Liberation faces (Debian's fonts-liberation2) have
// the metrics of the faces the window was designed with. fontconfig maps
// "Times New Roman" to Liberation Serif; the sans-serif faces are named
// here, and Arial Black, a heavy face, becomes the boldest Liberation Sans.
QFont fontFor(const layout::Font& font) {
    QFont result;
    switch (font.face) {
        case layout::Face::SansSerif: result = QFont(QStringLiteral("Liberation Sans")); break;
        case layout::Face::ArialBlack: result = QFont(QStringLiteral("Liberation Sans")); break;
        case layout::Face::TimesNewRoman: result = QFont(QStringLiteral("Times New Roman")); break;
    }
    result.setStyleHint(font.face == layout::Face::TimesNewRoman ? QFont::Serif : QFont::SansSerif);
    result.setPointSizeF(font.points);
    result.setWeight(font.face == layout::Face::ArialBlack ? QFont::Black : font.bold ? QFont::Bold : QFont::Normal);
    // The captions are Latin, which needs no shaping: laid out from the face's
    // own advances and kerning pairs, as the window was designed, and without
    // a copy of each face's layout tables in memory. A name in a script that
    // needs shaping is still shaped.
    result.setStyleStrategy(QFont::PreferNoShaping);
    return result;
}
