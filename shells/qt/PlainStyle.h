#pragma once
// The desktop's own style, less two pictures that Qt reads from image files:
// the icons on the buttons of boxes, which the boxes the game was designed
// with never had, and the menu bar's arrow for entries that do not fit, which
// is taken from the style's built-in drawing instead. Reading either would load
// every image format plugin Qt has, and the SVG renderer with them, before the
// name prompt opens.
#include <QProxyStyle>

class PlainStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};
