#pragma once
// The game's one window: the staff, the keyboard, the counters, the two
// picture buttons, the labels and the menu, built from the layout tables.
// It shows, delivers its events to the Controller and carries what the
// Controller tells a screen reader; it decides nothing.
#include <QMainWindow>
#include <QTimer>
#include <map>
#include <optional>

#include "game/Platform.h"
#include "shells/qt/Elements.h"
#include "shells/qt/GraphicalButton.h"
#include "shells/qt/Surface.h"
#include "window/Controller.h"
#include "window/Shell.h"

class QAction;

class Form1 : public QMainWindow, public window::Shell {
    Q_OBJECT
public:
    explicit Form1(window::Controller& controller);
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

    // The control of an element's widget, or none for any other widget.
    std::optional<focus::Control> controlOf(const QWidget* widget) const;

    // Closing the window ends the program at once, through this.
    std::function<void()> onClose;

    // window::Shell
    void setEnabled(const layout::Element& element, bool on) override;
    bool enabled(const layout::Element& element) const override;
    void setVisible(const layout::Element& element, bool on) override;
    bool visible(const layout::Element& element) const override;
    void setFace(const layout::Element& button, layout::Rgb colour) override;
    void setCaption(const layout::Element& label, const std::string& text) override;
    std::string caption(const layout::Element& element) const override;
    void setLevel(const layout::Element& meter, double level) override;
    void showPressed(const layout::Element& button) override;
    void setChecked(std::string_view entry, bool on) override;
    void setTimer1Enabled(bool on) override;
    void tileBackground() override;
    void showWindow() override;
    void setFocus(const focus::Control& control, bool byKeyboard) override;
    void setAccessibleText(const layout::Element& element, const window::AccessibleText& text) override;
    void say(const std::string& notice) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window's keys, on its elements and on itself, before Qt's own
    // handling of them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Qt's own walks of the focus (Tab, a button's arrows, off a control
    // disabled) move nothing: the Controller moves the focus.
    bool focusNextPrevChild(bool) override { return true; }

private:
    GraphicalButton* button(std::string_view name, int index = layout::NoIndex) const;
    QWidget* element(const layout::Element& e) const { return element(e.name, e.index); }
    void buildElements();
    void buildMenu();
    QSize outerSizeTwips() const;
    bool forwardKey(const QKeyEvent& key);

    window::Controller& controller_;
    Surface* surface_ = nullptr;
    QTimer timer1_;
    QObject* noticeCarrier_ = nullptr;

    std::map<std::string, QWidget*> elements_;
    std::map<const QWidget*, focus::Control> controls_;
    QMetaObject::Connection focusWatch_;
    std::map<std::string, QAction*> menu_;
};
