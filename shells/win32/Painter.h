#pragma once
// Everything the window draws, and the only part of it that draws: the
// ground (the window's surface: the pictures painted on it, and the labels
// and lines that have no window of their own), the labels that have one,
// drawn over the same ground, the owner-drawn buttons, the picture boxes
// with the staff, the microphone's meter, and the first frame: the whole window drawn before it
// shows, which each erase puts back while it shows. With the pictures and
// fonts at the window's density.
#include <windows.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "shells/win32/DeviceContexts.h"
#include "shells/win32/Elements.h"
#include "shells/win32/PictureFiles.h"

class Painter {
public:
    Painter(HWND window, const Elements& elements);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The pictures and fonts at this density from now on.
    void setDensity(const Density& density);
    HFONT font(const layout::Font& font);
    HCURSOR cursor(pictures::Picture picture) { return pictures_->cursor(picture); }
    // In logical pixels, as the layout's rule for labels sized to their text reckons.
    int captionWidth(const ShownElement& label, const std::string& text);

    // A picture on the ground from now on, its top-left corner at (x, y) in logical pixels.
    void paintPicture(pictures::Picture picture, int x, int y);
    // What the ground shows has changed: it is painted again at its next use.
    void groundChanged() { groundStale_ = true; }

    // The window's WM_PAINT: its ground.
    void paintWindow();
    // A picture box's or the meter's WM_PAINT.
    void paintOwnWindow(HWND hwnd);
    // How many device pixels of the meter a level fills, from its bottom.
    int meterFill(const ShownElement& meter, double level) const;
    // The window's WM_DRAWITEM: an owner-drawn button or label.
    void drawControl(const DRAWITEMSTRUCT& draw);

    // Draws the whole window as it is about to show, every picture it
    // needs decoded: its first frame.
    void drawFirstFrame();
    // What the window or one of its controls shows in the first frame,
    // put where the desktop erases it; false when there is none.
    bool eraseToFirstFrame(HWND hwnd, HDC dc) const;
    // Once the window has shown.
    void dropFirstFrame() { firstFrame_.reset(); }

private:
    struct PaintedPicture {
        pictures::Picture picture;
        int x, y;  // logical pixels
    };

    int device(int logical) const { return density_.device(logical); }
    void drawPicture(HDC dc, pictures::Picture picture, int x, int y);
    void paintGround();
    HBITMAP ground();
    void drawLabel(HDC dc, const ShownElement& label, int dx, int dy);
    void drawChildLabel(const DRAWITEMSTRUCT& draw);
    void drawButton(const DRAWITEMSTRUCT& draw);
    void drawOwnWindow(HWND hwnd, HDC dc);
    void drawPictureBox(const ShownElement& box, HWND hwnd, HDC dc);
    void drawMeter(const ShownElement& meter, HWND hwnd, HDC dc);

    HWND window_;
    const Elements& elements_;
    Density density_;
    std::unique_ptr<pictures::PictureSet> pictures_;
    std::map<std::tuple<int, double, bool, int>, HFONT> fonts_;
    std::vector<PaintedPicture> painted_;  // in the order painted: later ones lie over earlier ones
    OwnedBitmap ground_;  // the surface as the window paints it, for the labels over it
    bool groundStale_ = true;
    OwnedBitmap firstFrame_;  // the whole window, drawn before it shows, while it shows
};
