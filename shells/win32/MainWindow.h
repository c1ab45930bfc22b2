#pragma once
// The game's one window on Windows: the staff, the keyboard, the counters,
// the two picture buttons, the labels and the menu, built from the window's
// tables (window/). It shows, delivers its events and keys to the Controller
// and carries what the Controller tells a screen reader; it decides nothing.
//
// The buttons are owner-drawn buttons and the picture boxes windows of
// their own, stacked as the layout stacks them, each named for a screen
// reader by its window text. The window paints its tiled surface, its lines
// and the labels that only show; a label a screen reader reads is a child
// window whose text is its accessible name, drawn over the same surface.
// MainWindow.cpp opens with a map of the window's parts.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/Platform.h"
#include "shells/win32/ElementWindows.h"
#include "shells/win32/Elements.h"
#include "shells/win32/MenuAccessibility.h"
#include "shells/win32/Notices.h"
#include "shells/win32/Painter.h"
#include "shells/win32/Tooltips.h"
#include "window/Controller.h"
#include "window/Layout.h"
#include "window/Shell.h"

class MainWindow : public window::Shell {
public:
    // Made hidden; showWindow() puts it on the screen.
    explicit MainWindow(window::Controller& controller);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // An element's own window; none for what the window draws itself.
    HWND element(std::string_view name, int index = layout::NoIndex) const;
    // Where an element stands in device pixels: in the client area, or for
    // the staff's elements inside Picture2.
    RECT place(std::string_view name, int index = layout::NoIndex) const;

    // What a screen reader reads of an element: its window's text.
    std::string accessibleName(std::string_view name, int index = layout::NoIndex) const;
    // What the window last told of an element's description.
    std::string accessibleDescription(std::string_view name, int index = layout::NoIndex) const;
    // The object that carries the notices, named by the last one.
    HWND noticeCarrier() const { return notices_->carrier(); }
    bool timerEnabled() const { return timerOn_; }
    layout::Rgb face(std::string_view name) const;
    int dpi() const { return density_.dpi; }

    // The window's own keys, before the element with the focus gets them:
    // Tab, Left, Right and Enter go to the Controller with the modifiers
    // held, which decides. True when the key was the window's.
    bool handleKey(const MSG& message);

    // window::Shell
    void setEnabled(const layout::Element& element, bool on) override;
    bool enabled(const layout::Element& element) const override;
    void setVisible(const layout::Element& element, bool on) override;
    bool visible(const layout::Element& element) const override;
    void setFace(const layout::Element& button, layout::Rgb colour) override;
    void setCaption(const layout::Element& label, const std::string& text) override;
    std::string caption(const layout::Element& element) const override;
    void setTimer1Enabled(bool on) override;
    void setLevel(const layout::Element& meter, double level) override;
    void showPressed(const layout::Element& button) override;
    void setChecked(std::string_view entry, bool on) override;
    void tileBackground() override;
    // Centred on the screen.
    void showWindow() override;
    void setFocus(const focus::Control& control, bool byKeyboard) override;
    void setAccessibleText(const layout::Element& element, const window::AccessibleText& text) override;
    void say(const std::string& notice) override;

    // The close box, the system menu or Alt+F4.
    std::function<void()> onClose;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void placeAll();  // at the window's density
    void redrawCaption(const ShownElement& shown, const RECT& before);
    std::optional<focus::Control> controlOf(HWND hwnd) const;

    window::Controller& controller_;
    HWND hwnd_ = nullptr;
    Elements elements_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<ElementWindows> elementWindows_;
    std::unique_ptr<Tooltips> tooltips_;
    std::unique_ptr<Notices> notices_;
    std::unique_ptr<MenuAccessibility> menus_;
    HCURSOR arrowPointer_ = nullptr;
    Density density_;
    SIZE outerSize_{};  // frame, title and menu bar included
    bool timerOn_ = false;
};
