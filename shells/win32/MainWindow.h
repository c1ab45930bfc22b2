#pragma once
// The game's one window on Windows: the staff, the keyboard, the counters,
// the two picture buttons, the labels and the menu, built from the window's
// tables (window/). It shows and changes; it decides nothing about the game.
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
#include "shells/win32/PictureFiles.h"
#include "window/Events.h"
#include "window/Focus.h"
#include "window/Layout.h"

class MainWindow {
public:
    MainWindow();  // made hidden; show() puts it on the screen
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // An element's own window; none for what the window draws itself.
    HWND element(std::string_view name, int index = layout::NoIndex) const;
    // Where an element stands in device pixels: in the client area, or for
    // the staff's elements inside Picture2.
    RECT place(std::string_view name, int index = layout::NoIndex) const;

    void setEnabled(std::string_view name, int index, bool on);
    bool enabled(std::string_view name, int index) const;
    void setVisible(std::string_view name, int index, bool on);
    bool visible(std::string_view name, int index) const;
    void setFace(std::string_view name, layout::Rgb colour);
    layout::Rgb face(std::string_view name) const;
    void setCaption(quintavo::Label label, const std::string& text);
    std::string caption(quintavo::Label label) const;
    // What a screen reader reads of an element: its window's text.
    std::string accessibleName(std::string_view name, int index = layout::NoIndex) const;

    // Papers the surface with the clef tile that Picture1 holds.
    void tileBackground();
    void setTimerEnabled(bool on);
    bool timerEnabled() const { return timerOn_; }
    // Centred on the screen, with the focus on New sound.
    void show();
    int dpi() const { return dpi_; }

    // The window's own keys, before the element with the focus gets them:
    // Tab and Shift+Tab walk the designed tab order; Left and Right walk the
    // keys in pitch order; Enter clicks the button with the focus, or New
    // sound. True when the key was the window's.
    bool handleKey(const MSG& message);

    // Runs each event's operation (window/Events.h). Once an operation that
    // opened a box is done, the focus goes where window/Focus.h says.
    std::function<void(events::Operation operation, std::int16_t index)> onEvent;
    // The close box, the system menu or Alt+F4.
    std::function<void()> onClose;

private:
    struct Item {
        const layout::Element* element = nullptr;
        bool staff = false;  // inside Picture2
        HWND hwnd = nullptr;
        std::string caption;
        std::string accessibleName;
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
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void build();
    void placeAll();  // at the window's density
    Item& item(std::string_view name, int index);
    const Item& item(std::string_view name, int index) const;
    Item* itemOf(HWND hwnd);
    HFONT font(const layout::Font& font);
    int dev(int logical) const { return MulDiv(logical, dpi_, 96); }
    RECT devRect(const layout::Rect& r) const;
    int captionWidth(const Item& label, const std::string& text);

    void paintGround();
    void drawLabel(HDC dc, const Item& label, int dx, int dy);
    void drawButton(const DRAWITEMSTRUCT& draw);
    void drawChildLabel(const DRAWITEMSTRUCT& draw);
    void paintBox(HWND box);
    void refreshNames(std::string_view changed);
    void click(const Item& button);
    void run(events::Operation operation, std::int16_t index);
    std::optional<focus::Control> controlOf(HWND hwnd);
    bool usable(const focus::Control& control) const;
    std::vector<const Item*> tabOrder() const;
    void focusNext(HWND from, bool backwards);

    HWND hwnd_ = nullptr;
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
};
