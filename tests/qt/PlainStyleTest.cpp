// The style the game draws in: the buttons of its boxes bare, as the boxes it
// was designed with, whatever the desktop says; the menu bar's overflow arrow
// still there, from the style's own drawing.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>

#include "shells/qt/PlainStyle.h"

namespace {

// A desktop whose boxes put icons on their buttons, as Qt's own default does.
class IconsOnButtons : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1 : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

TEST(PlainStyle, TheButtonsOfBoxesCarryNoIconEvenWhereTheDesktopsDo) {
    auto* desktop = new IconsOnButtons;
    PlainStyle style;
    style.setBaseStyle(desktop);  // the style owns it
    for (QStyle* s : {static_cast<QStyle*>(desktop), static_cast<QStyle*>(&style)}) {
        QDialogButtonBox box;
        box.setStyle(s);
        box.setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        const bool bare = box.button(QDialogButtonBox::Ok)->icon().isNull() &&
                          box.button(QDialogButtonBox::Cancel)->icon().isNull();
        EXPECT_EQ(bare, s == &style);
    }
}

TEST(PlainStyle, TheMenuBarsOverflowArrowIsStillDrawn) {
    PlainStyle style;
    const QIcon arrow = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr);
    EXPECT_FALSE(arrow.pixmap(16).isNull());
}

}  // namespace
