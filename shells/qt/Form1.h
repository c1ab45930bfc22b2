#pragma once
// The game's one window: the staff, the keyboard, the counters, the two
// picture buttons, the labels and the menu, built from the layout tables.
// It shows and changes; it decides nothing about the game.
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>

#include "shells/qt/Elements.h"
#include "shells/qt/GraphicalButton.h"
#include "shells/qt/Surface.h"
#include "game/Platform.h"
#include "window/Events.h"
#include "window/Focus.h"

class QAction;
class QFrame;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    GraphicalButton* command1() const { return button("Command1"); }
    GraphicalButton* command4() const { return button("Command4"); }
    GraphicalButton* whiteKey(int i) const { return button("Command2", i); }
    GraphicalButton* blackKey(int i) const { return button("Command3", i); }
    CaptionLabel* label(quintavo::Label label) const;
    QWidget* noteHead(int n) const { return element("Shape1", n); }
    QWidget* line6() const { return element("Line6"); }
    QTimer* timer1() { return &timer1_; }
    Surface* surface() const { return surface_; }
    QAction* menuEntry(std::string_view name) const { return menu_.at(std::string(name)); }

    // Any element by its name and index in the control array.
    QWidget* element(std::string_view name, int index = layout::NoIndex) const;

    // Papers the surface with the clef tile held by Picture1.
    void tileBackground();

    // The control of an element's widget, or none for any other widget.
    std::optional<focus::Control> controlOf(const QWidget* widget) const;
    // The control that had the keyboard's focus last; a box or the menu bar
    // taking it meanwhile leaves it as it was.
    std::optional<focus::Control> lastFocused() const { return lastFocused_; }
    // Gives the focus to the control the child wants once a box that the
    // operation opened has closed.
    void focusAfterBox(events::Operation operation, std::optional<focus::Control> had);

    // Closing the window ends the program at once, through this.
    std::function<void()> onClose;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GraphicalButton* button(std::string_view name, int index = layout::NoIndex) const;
    void buildElements();
    void buildMenu();
    QSize outerSizeTwips() const;

    Surface* surface_ = nullptr;
    QTimer timer1_;
    bool usable(const focus::Control& control) const;

    std::map<std::string, QWidget*> elements_;
    std::map<const QWidget*, focus::Control> controls_;
    std::optional<focus::Control> lastFocused_;
    QMetaObject::Connection focusWatch_;
    std::map<std::string, QAction*> menu_;
};
