#include "shells/web/WebWindow.h"

#include <algorithm>
#include <cmath>

#include "shells/web/Imports.h"
#include "shells/web/Json.h"
#include "window/AccessibleNames.h"
#include "window/Events.h"
#include "window/Menu.h"
#include "window/Pictures.h"
#include "window/TileBackground.h"

namespace web {
namespace {

using layout::Element;

std::string keyOf(const Element& e) { return layout::keyOf(e.name, e.index); }

std::optional<std::string_view> pictureName(std::optional<pictures::Picture> picture) {
    if (!picture) return std::nullopt;
    return pictures::info(*picture).name;
}

// The page's names for the kinds of element (window.js makes each), and for the faces.
const char* kindName(layout::Kind kind) {
    switch (kind) {
        case layout::Kind::Label: return "label";
        case layout::Kind::Line: return "line";
        case layout::Kind::Button: return "button";
        case layout::Kind::PictureBox: return "picture";
        case layout::Kind::Oval: return "oval";
        case layout::Kind::Meter: return "meter";
    }
    return "";
}

const char* faceName(layout::Face face) {
    switch (face) {
        case layout::Face::SansSerif: return "sans";
        case layout::Face::ArialBlack: return "black";
        case layout::Face::TimesNewRoman: return "serif";
    }
    return "";
}

// The element's role in ARIA's words; none where the page's own element
// says it already: a <button> is a button, a plain <div> an area.
std::optional<std::string_view> ariaRole(const Element& e) {
    if (e.kind == layout::Kind::Button) return std::nullopt;
    switch (accessible::roleOf(e)) {
        case accessible::Role::Text: return "note";
        case accessible::Role::Timer: return "timer";
        case accessible::Role::Graphic: return "img";
        case accessible::Role::Meter: return "meter";
        case accessible::Role::Button:
        case accessible::Role::Pane: break;
    }
    return std::nullopt;
}

void writeElement(JsonWriter& w, const Element& e, std::string_view container) {
    const layout::Rect r = layout::pixelRect(e);
    w.beginObject().field("key", keyOf(e)).field("kind", kindName(e.kind)).field("container", container);
    w.key("rect").ints({r.x, r.y, r.width, r.height});
    w.key("colour");
    if (e.colour) w.ints({e.colour->r, e.colour->g, e.colour->b});
    else w.value(nullptr);
    w.key("font").beginObject().field("face", faceName(e.font.face)).field("points", e.font.points);
    w.field("bold", e.font.bold).endObject();
    w.field("caption", e.caption)
        .field("border", (e.flags & layout::Border) != 0)
        .field("centred", (e.flags & layout::Centred) != 0)
        .field("hidden", (e.flags & layout::Hidden) != 0)
        .field("tab", focus::takesFocus(e))
        .field("picture", pictureName(e.picture))
        .field("disabledPicture", pictureName(e.disabledPicture))
        .field("pointer", pictureName(e.pointer))
        .field("tooltip", e.tooltip)
        .field("inTree", accessible::inTree(e))
        .field("role", ariaRole(e))
        .endObject();
}

// The layout tables as the page builds the window from them (window.js).
std::string layoutJson() {
    JsonWriter w;
    w.beginObject()
        .field("caption", layout::WindowCaption)
        .field("width", layout::px(layout::ClientWidth))
        .field("height", layout::px(layout::ClientHeight))
        .field("pictureBoxBorder", layout::PictureBoxBorder)
        .field("pointer", pictureName(layout::WindowPointer))
        .field("smallestTouchScale", layout::smallestTouchScale())
        .field("turnTheScreen", layout::TurnTheScreen);

    w.key("elements").beginArray();
    for (const Element& e : layout::windowElements()) writeElement(w, e, "window");
    for (const Element& e : layout::staffElements()) writeElement(w, e, "Picture2");
    w.endArray();

    w.key("menu").beginArray();
    for (const layout::MenuEntry& m : layout::Menu)
        w.beginObject()
            .field("name", m.name)
            .field("caption", m.caption)
            .field("parent", m.parent)
            .field("opensList", layout::opensList(m))
            .field("checkable", m.checkable)
            .endObject();
    w.endArray();

    w.key("pictures").beginObject();
    for (pictures::Picture p : pictures::AllPictures) {
        const pictures::PictureInfo info = pictures::info(p);
        w.key(info.name).beginObject().field("width", info.width).field("height", info.height);
        w.key("hot").ints({info.hotX, info.hotY}).endObject();
    }
    w.endObject();
    return w.endObject().text();
}

}  // namespace

WebWindow::WebWindow() {
    web_build(layoutJson().c_str());
    for (auto table : {layout::windowElements(), layout::staffElements()})
        for (const Element& e : table) states_[keyOf(e)] = {true, !(e.flags & layout::Hidden), std::string(e.caption)};
}

WebWindow::State& WebWindow::state(const Element& e) { return states_.at(keyOf(e)); }
const WebWindow::State& WebWindow::state(const Element& e) const { return states_.at(keyOf(e)); }

void WebWindow::setEnabled(const Element& e, bool on) {
    if (state(e).enabled == on) return;
    state(e).enabled = on;
    web_set_enabled(keyOf(e).c_str(), on);
}

bool WebWindow::enabled(const Element& e) const { return state(e).enabled; }

void WebWindow::setVisible(const Element& e, bool on) {
    if (state(e).visible == on) return;
    state(e).visible = on;
    web_set_visible(keyOf(e).c_str(), on);
}

bool WebWindow::visible(const Element& e) const { return state(e).visible; }

void WebWindow::setFace(const Element& button, layout::Rgb c) { web_set_face(keyOf(button).c_str(), c.r, c.g, c.b); }

void WebWindow::setCaption(const Element& label, const std::string& text) {
    if (state(label).caption == text) return;
    state(label).caption = text;
    const std::string key = keyOf(label);
    web_set_caption(key.c_str(), text.c_str());
    if (label.flags & layout::AutoSize) {
        // Grown to the right as the caption widens past the designed one.
        const int designed = web_text_width(key.c_str(), std::string(label.caption).c_str());
        const layout::Rect r = layout::grownRect(label, web_text_width(key.c_str(), text.c_str()), designed);
        web_place(key.c_str(), r.x, r.y, r.width, r.height);
    }
}

std::string WebWindow::caption(const Element& e) const { return state(e).caption; }

// The page is changed only when the level shown moves by a percent: a
// reader is told of each change of a meter's value.
void WebWindow::setLevel(const Element& meter, double level) {
    const int percent = static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * 100));
    if (state(meter).percent == percent) return;
    state(meter).percent = percent;
    web_set_level(keyOf(meter).c_str(), static_cast<double>(percent) / 100);
}

void WebWindow::showPressed(const Element& button) { web_show_pressed(keyOf(button).c_str(), layout::HeardKeyPressedMs); }

void WebWindow::setChecked(std::string_view entry, bool on) { web_set_checked(std::string(entry).c_str(), on); }

void WebWindow::tileBackground() {
    // The page's window has no frame: its outer size is its client area.
    const layout::Element& picture1 = layout::find("Picture1");
    JsonWriter w;
    w.beginObject().field("picture", pictureName(picture1.picture)).key("corners").beginArray();
    for (const layout::Twips& t : layout::tilePositions({layout::ClientWidth, layout::ClientHeight},
                                                        {picture1.width, picture1.height}))
        w.ints({layout::px(t.x), layout::px(t.y)});
    web_tile(w.endArray().endObject().text().c_str());
}

void WebWindow::setTimer1Enabled(bool on) {
    if (on) web_start_timer(events::Timer1Interval);
    else web_stop_timer();
}

void WebWindow::showWindow() { web_show_window(); }

// The browser shows the focus by its own rule, which knows a keyboard user.
void WebWindow::setFocus(const focus::Control& c, bool) { web_set_focus(layout::keyOf(c.element, c.index).c_str()); }

void WebWindow::setAccessibleText(const Element& e, const window::AccessibleText& text) {
    web_tell(keyOf(e).c_str(), text.name ? text.name->c_str() : nullptr,
             text.description ? text.description->c_str() : nullptr);
}

void WebWindow::say(const std::string& notice) { web_say(notice.c_str()); }

}  // namespace web
