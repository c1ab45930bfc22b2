#include "shells/win32/Painter.h"

#include <algorithm>

#include "shells/win32/Fonts.h"
#include "shells/win32/Text.h"

using layout::Element;
using layout::Kind;

namespace {

COLORREF colour(const layout::Rgb& c) { return RGB(c.r, c.g, c.b); }

void fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

SIZE clientSize(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return {client.right, client.bottom};
}

}  // namespace

Painter::Painter(HWND window, const Elements& elements)
    : window_(window), elements_(elements), pictures_(std::make_unique<pictures::PictureSet>()) {}

Painter::~Painter() {
    for (auto& [key, handle] : fonts_) DeleteObject(handle);
}

void Painter::setDensity(const Density& density) {
    density_ = density;
    pictures_ = std::make_unique<pictures::PictureSet>(density.dpi / 96.0);
    groundStale_ = true;
}

HFONT Painter::font(const layout::Font& f) {
    const auto key = std::make_tuple(static_cast<int>(f.face), f.points, f.bold, density_.dpi);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) found = fonts_.emplace(key, fontFor(f, density_.dpi)).first;
    return found->second;
}

int Painter::captionWidth(const ShownElement& label, const std::string& text) {
    const WindowDC dc(window_);
    HFONT measuring = fontFor(label.element->font, 96);
    HGDIOBJ old = SelectObject(dc, measuring);
    const std::wstring w = wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size);
    SelectObject(dc, old);
    DeleteObject(measuring);
    return size.cx;
}

void Painter::paintPicture(pictures::Picture picture, int x, int y) {
    painted_.push_back({picture, x, y});
    groundStale_ = true;
}

// With its transparent pixels blended.
void Painter::drawPicture(HDC dc, pictures::Picture picture, int x, int y) {
    const pictures::Bitmap& b = pictures_->bitmap(picture);
    if (!b) return;
    const MemoryDC source(dc, b.handle);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, b.width, b.height, source, 0, 0, b.width, b.height, blend);
}

// --- the ground ---

void Painter::paintGround() {
    const SIZE size = clientSize(window_);
    ground_ = drawnBitmap(window_, size, [&](HDC dc) {
        const RECT all{0, 0, size.cx, size.cy};
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        for (const PaintedPicture& p : painted_) drawPicture(dc, p.picture, device(p.x), device(p.y));
        // The labels and lines of the surface, from the bottom of the stack up.
        for (const ShownElement& shown : elements_.all()) {
            if (shown.staff || shown.hwnd || !shown.visible) continue;
            if (shown.element->kind == Kind::Label) drawLabel(dc, shown, 0, 0);
            if (shown.element->kind == Kind::Line) {
                const RECT r = density_.device(shown.rect);
                FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWTEXT));
            }
        }
    });
    groundStale_ = false;
}

HBITMAP Painter::ground() {
    if (groundStale_ || !ground_) paintGround();
    return ground_.get();
}

void Painter::paintWindow() {
    const PaintDC dc(window_);
    copyBitmap(dc, dc.region(), ground(), {dc.region().left, dc.region().top});
}

// --- the labels ---

void Painter::drawLabel(HDC dc, const ShownElement& label, int dx, int dy) {
    const Element& e = *label.element;
    RECT r = density_.device(label.rect);
    OffsetRect(&r, dx, dy);
    if (e.flags & layout::Border) {
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&r, -1, -1);
    }
    const bool system = (e.flags & layout::SystemText) || !e.colour;
    SetTextColor(dc, system ? GetSysColor(COLOR_BTNTEXT) : colour(*e.colour));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, font(e.font));
    std::wstring text = wide(label.caption);
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_NOPREFIX | DT_TOP | ((e.flags & layout::Centred) ? DT_CENTER : DT_LEFT));
    SelectObject(dc, old);
}

// A label with a window of its own: the ground where it stands, its caption over it.
void Painter::drawChildLabel(const DRAWITEMSTRUCT& draw) {
    const ShownElement* label = elements_.of(draw.hwndItem);
    if (!label) return;
    const RECT r = density_.device(label->rect);
    copyBitmap(draw.hDC, {0, 0, r.right - r.left, r.bottom - r.top}, ground(), {r.left, r.top});
    drawLabel(draw.hDC, *label, -r.left, -r.top);
}

void Painter::drawControl(const DRAWITEMSTRUCT& draw) {
    if (draw.CtlType == ODT_BUTTON) drawButton(draw);
    if (draw.CtlType == ODT_STATIC) drawChildLabel(draw);
}

// --- the buttons ---

// A command button in graphical style: a raised face in its own colour, an
// optional picture centred above the caption, another one while disabled.
void Painter::drawButton(const DRAWITEMSTRUCT& draw) {
    const ShownElement* button = elements_.of(draw.hwndItem);
    if (!button) return;
    const Element& e = *button->element;
    HDC dc = draw.hDC;
    RECT frame = draw.rcItem;
    const bool sunken = draw.itemState & ODS_SELECTED;
    const bool disabled = draw.itemState & ODS_DISABLED;
    fill(dc, frame, button->face ? colour(*button->face) : GetSysColor(COLOR_BTNFACE));
    DrawEdge(dc, &frame, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const std::optional<pictures::Picture> shown = disabled && e.disabledPicture ? e.disabledPicture : e.picture;
    const pictures::Bitmap* picture = shown ? &pictures_->bitmap(*shown) : nullptr;
    HGDIOBJ oldFont = SelectObject(dc, font(e.font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::wstring caption = wide(e.caption);
    const bool hasCaption = !caption.empty();
    const int captionHeight = hasCaption ? metrics.tmHeight : 0;
    const int gap = hasCaption && picture ? device(2) : 0;
    const int shift = sunken ? device(1) : 0;
    // The caption sits at the bottom; the picture is centred in the space above it.
    const int captionTop = height - captionHeight - device(4) + shift;
    const int room = (hasCaption ? captionTop - gap : height) - shift;
    if (picture && *picture)
        drawPicture(dc, *shown, (width - picture->width) / 2 + shift,
                    std::max(device(2), (room - picture->height) / 2) + shift);
    if (hasCaption) {
        SetBkMode(dc, TRANSPARENT);
        RECT r{shift, captionTop, width + shift, captionTop + captionHeight};
        const UINT format = DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
        if (disabled) {
            // Engraved, as a disabled caption looks on a raised face.
            RECT light = r;
            OffsetRect(&light, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
            DrawTextW(dc, caption.c_str(), -1, &light, format);
            SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        }
        DrawTextW(dc, caption.c_str(), -1, &r, format);
    }
    SelectObject(dc, oldFont);
    if (draw.itemState & ODS_FOCUS) {
        RECT focus = draw.rcItem;
        InflateRect(&focus, -device(4), -device(4));
        DrawFocusRect(dc, &focus);
    }
}

// --- the picture boxes, the staff and the meter ---

void Painter::paintOwnWindow(HWND hwnd) {
    const PaintDC dc(hwnd);
    drawOwnWindow(hwnd, dc);
}

void Painter::drawOwnWindow(HWND hwnd, HDC dc) {
    const ShownElement* shown = elements_.of(hwnd);
    if (!shown) return;
    if (shown->element->kind == Kind::Meter)
        drawMeter(*shown, hwnd, dc);
    else
        drawPictureBox(*shown, hwnd, dc);
}

void Painter::drawPictureBox(const ShownElement& shown, HWND box, HDC dc) {
    const Element& e = *shown.element;
    RECT r{};
    GetClientRect(box, &r);
    if (e.colour)
        fill(dc, r, colour(*e.colour));
    else
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (e.picture) drawPicture(dc, *e.picture, device(layout::PictureBoxBorder), device(layout::PictureBoxBorder));
    // The staff, from the bottom of the stack up.
    if (e.name == "Picture2")
        for (const ShownElement& s : elements_.all()) {
            if (!s.staff || !s.visible) continue;
            const RECT at = deviceRect(s, density_);
            if (s.element->kind == Kind::Line) {
                FillRect(dc, &at, GetSysColorBrush(COLOR_WINDOWTEXT));
            } else {
                HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
                HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
                HGDIOBJ oldPen = SelectObject(dc, pen);
                Ellipse(dc, at.left, at.top, at.right, at.bottom);
                SelectObject(dc, oldPen);
                SelectObject(dc, oldBrush);
                DeleteObject(pen);
            }
        }
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    // A Tab stop shows that it has the focus, as the keys do.
    if (GetFocus() == box) {
        RECT focus = r;
        InflateRect(&focus, -device(layout::PictureBoxBorder + 2), -device(layout::PictureBoxBorder + 2));
        DrawFocusRect(dc, &focus);
    }
}

// A sunken white box that fills from the bottom in the meter's colour.
void Painter::drawMeter(const ShownElement& meter, HWND hwnd, HDC dc) {
    RECT r{};
    GetClientRect(hwnd, &r);
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&r, -1, -1);
    RECT filled = r;
    filled.top = r.bottom - meterFill(meter, meter.level);
    RECT empty = r;
    empty.bottom = filled.top;
    fill(dc, empty, RGB(255, 255, 255));
    fill(dc, filled, meter.face ? colour(*meter.face) : GetSysColor(COLOR_HIGHLIGHT));
}

int Painter::meterFill(const ShownElement& meter, double level) const {
    const int inside = density_.device(meter.rect.height) - 2;
    return std::clamp(static_cast<int>(inside * level + 0.5), 0, std::max(inside, 0));
}

// --- the first frame ---

void Painter::drawFirstFrame() {
    for (pictures::Picture picture : pictures::AllPictures) pictures_->bitmap(picture);
    HBITMAP surface = ground();
    const SIZE size = clientSize(window_);
    firstFrame_ = drawnBitmap(window_, size, [&](HDC dc) {
        copyBitmap(dc, {0, 0, size.cx, size.cy}, surface, {0, 0});
        // The controls from the bottom of the stack up, each as it paints itself.
        for (HWND child = GetWindow(GetWindow(window_, GW_CHILD), GW_HWNDLAST); child;
             child = GetWindow(child, GW_HWNDPREV)) {
            if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
            const ShownElement* shown = elements_.of(child);
            if (!shown) continue;
            POINT at{0, 0};
            MapWindowPoints(child, window_, &at, 1);
            SetViewportOrgEx(dc, at.x, at.y, nullptr);
            if (shown->element->kind == Kind::PictureBox || shown->element->kind == Kind::Meter) {
                drawOwnWindow(child, dc);
                continue;
            }
            // As the desktop asks an owner-drawn control to draw itself; no
            // control has the focus yet, none is pressed.
            DRAWITEMSTRUCT draw{};
            draw.CtlType = shown->element->kind == Kind::Button ? ODT_BUTTON : ODT_STATIC;
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = IsWindowEnabled(child) ? 0 : ODS_DISABLED;
            draw.hwndItem = child;
            draw.hDC = dc;
            GetClientRect(child, &draw.rcItem);
            drawControl(draw);
        }
    });
}

bool Painter::eraseToFirstFrame(HWND hwnd, HDC dc) const {
    if (!firstFrame_) return false;
    POINT origin{0, 0};
    MapWindowPoints(hwnd, window_, &origin, 1);
    const SIZE size = clientSize(hwnd);
    copyBitmap(dc, {0, 0, size.cx, size.cy}, firstFrame_.get(), origin);
    return true;
}
