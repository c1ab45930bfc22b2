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
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Platform.h"
#include "shells/win32/Notices.h"
#include "shells/win32/PictureFiles.h"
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
    int dpi() const { return dpi_; }

    // The window's own keys, before the element with the focus gets them:
    // Tab, Shift+Tab, Left, Right and Enter go to the Controller. True when
    // the key was the window's.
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
    void tileBackground() override;
    // Centred on the screen.
    void showWindow() override;
    void setFocus(const focus::Control& control, bool byKeyboard) override;
    void setAccessibleText(const layout::Element& element, const window::AccessibleText& text) override;
    void say(const std::string& notice) override;

    // The close box, the system menu or Alt+F4.
    std::function<void()> onClose;

private:
    struct Item {
        const layout::Element* element = nullptr;
        bool staff = false;  // inside Picture2
        HWND hwnd = nullptr;
        std::string caption;
        // What a screen reader's client reads as its description, at each query.
        std::shared_ptr<std::wstring> description = std::make_shared<std::wstring>();
        bool enabled = true, visible = true;
        std::optional<layout::Rgb> face;
        layout::Rect rect;  // logical pixels, in its container
        int designedWidth = 0;  // of the designed caption, logical pixels
    };
    struct Painted {
        pictures::Picture picture;
        int x, y;  // logical pixels
    };

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK boxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK accessibleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR item);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void build();
    void placeAll();  // at the window's density
    Item& item(std::string_view name, int index);
    const Item& item(std::string_view name, int index) const;
    Item& item(const layout::Element& e) { return item(e.name, e.index); }
    const Item& item(const layout::Element& e) const { return item(e.name, e.index); }
    Item* itemOf(HWND hwnd);
    const Item* itemOf(HWND hwnd) const;
    HFONT font(const layout::Font& font);
    int dev(int logical) const { return MulDiv(logical, dpi_, 96); }
    RECT devRect(const layout::Rect& r) const;
    int captionWidth(const Item& label, const std::string& text);

    void paintGround();
    void drawFirstSight();
    bool eraseToFirstSight(HWND hwnd, HDC dc) const;
    void drawLabel(HDC dc, const Item& label, int dx, int dy);
    void drawButton(const DRAWITEMSTRUCT& draw);
    void drawChildLabel(const DRAWITEMSTRUCT& draw);
    void paintBox(HWND box, HDC dc);
    void click(const Item& button);
    std::optional<focus::Control> controlOf(HWND hwnd) const;

    window::Controller& controller_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<Notices> notices_;
    HWND tooltip_ = nullptr;
    HCURSOR arrow_ = nullptr;
    int dpi_ = 96;
    SIZE outerSize_{};  // frame, title and menu bar included
    bool timerOn_ = false;
    std::vector<Item> items_;
    std::map<std::string, std::size_t> byKey_;
    std::vector<Painted> painted_;
    std::unique_ptr<pictures::PictureSet> pictures_;
    std::map<std::tuple<int, double, bool, int>, HFONT> fonts_;
    HBITMAP ground_ = nullptr;  // the surface as the window paints it, for the labels over it
    bool groundStale_ = true;
    HBITMAP firstSight_ = nullptr;  // the whole window, drawn before it shows, while it shows
};
