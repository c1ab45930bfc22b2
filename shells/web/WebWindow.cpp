#include "shells/web/WebWindow.h"

#include <cstdlib>

#include "shells/web/Imports.h"
#include "shells/web/Json.h"
#include "window/AccessibleNames.h"
#include "window/Menu.h"
#include "window/Pictures.h"
#include "window/TileBackground.h"

namespace web {
namespace {

using layout::Element;

std::string keyOf(const Element& e) { return layout::keyOf(e.name, e.index); }

std::string pictureJson(std::optional<pictures::Picture> picture) {
    return picture ? json(pictures::info(*picture).name) : "null";
}

std::string colourJson(std::optional<layout::Rgb> c) {
    if (!c) return "null";
    return "[" + std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b) + "]";
}

const char* kindName(layout::Kind kind) {
    switch (kind) {
        case layout::Kind::Label: return "label";
        case layout::Kind::Line: return "line";
        case layout::Kind::Button: return "button";
        case layout::Kind::PictureBox: return "picture";
        case layout::Kind::Oval: return "oval";
    }
    return "";
}

const char* roleName(accessible::Role role) {
    switch (role) {
        case accessible::Role::Button: return "button";
        case accessible::Role::Text: return "text";
        case accessible::Role::Timer: return "timer";
        case accessible::Role::Graphic: return "graphic";
        case accessible::Role::Pane: return "pane";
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

std::string elementJson(const Element& e, std::string_view container) {
    const layout::Rect r = layout::pixelRect(e);
    return "{\"key\":" + json(keyOf(e)) + ",\"name\":" + json(e.name) + ",\"index\":" + std::to_string(e.index) +
           ",\"kind\":\"" + kindName(e.kind) + "\",\"container\":" + json(container) +
           ",\"rect\":[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height) + "],\"colour\":" + colourJson(e.colour) + ",\"font\":{\"face\":\"" +
           faceName(e.font.face) + "\",\"points\":" + std::to_string(e.font.points) +
           ",\"bold\":" + (e.font.bold ? "true" : "false") + "},\"caption\":" + json(e.caption) +
           ",\"border\":" + (e.flags & layout::Border ? "true" : "false") +
           ",\"centred\":" + (e.flags & layout::Centred ? "true" : "false") +
           ",\"hidden\":" + (e.flags & layout::Hidden ? "true" : "false") +
           ",\"tab\":" + (focus::takesFocus(e) ? "true" : "false") +
           ",\"picture\":" + pictureJson(e.picture) + ",\"disabledPicture\":" + pictureJson(e.disabledPicture) +
           ",\"pointer\":" + pictureJson(e.pointer) + ",\"tooltip\":" + json(e.tooltip) +
           ",\"inTree\":" + (accessible::inTree(e) ? "true" : "false") + ",\"role\":\"" +
           roleName(accessible::roleOf(e)) + "\"}";
}

std::string layoutJson() {
    std::string elements;
    const auto add = [&](std::span<const Element> table, std::string_view container) {
        for (const Element& e : table) elements += (elements.empty() ? "" : ",") + elementJson(e, container);
    };
    add(layout::windowElements(), "window");
    add(layout::staffElements(), "Picture2");

    std::string menu;
    for (const layout::MenuEntry& m : layout::Menu)
        menu += (menu.empty() ? "" : ",") + std::string("{\"name\":") + json(m.name) + ",\"caption\":" +
                json(m.caption) + ",\"parent\":" + json(m.parent) +
                ",\"opensList\":" + (layout::opensList(m) ? "true" : "false") + "}";

    std::string pictures;
    for (pictures::Picture p : pictures::AllPictures) {
        const pictures::PictureInfo info = pictures::info(p);
        pictures += (pictures.empty() ? "" : ",") + json(info.name) + ":{\"width\":" + std::to_string(info.width) +
                    ",\"height\":" + std::to_string(info.height) + ",\"hot\":[" + std::to_string(info.hotX) + "," +
                    std::to_string(info.hotY) + "]}";
    }

    std::string tabOrder;
    for (const focus::Control& c : focus::tabStops())
        tabOrder += (tabOrder.empty() ? "" : ",") + json(layout::keyOf(c.element, c.index));

    return "{\"caption\":" + json(layout::WindowCaption) + ",\"width\":" +
           std::to_string(layout::px(layout::ClientWidth)) + ",\"height\":" +
           std::to_string(layout::px(layout::ClientHeight)) + ",\"pictureBoxBorder\":" +
           std::to_string(layout::PictureBoxBorder) + ",\"icon\":" + pictureJson(layout::WindowIcon) +
           ",\"pointer\":" + pictureJson(layout::WindowPointer) + ",\"elements\":[" + elements + "],\"menu\":[" +
           menu + "],\"pictures\":{" + pictures + "},\"tabOrder\":[" + tabOrder + "]}";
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

void WebWindow::tileBackground() {
    // The page's window has no frame: its outer size is its client area.
    const layout::Element& picture1 = layout::find("Picture1");
    std::string corners;
    for (const layout::Twips& t : layout::tilePositions({layout::ClientWidth, layout::ClientHeight},
                                                        {picture1.width, picture1.height}))
        corners += (corners.empty() ? "" : ",") + std::string("[") + std::to_string(layout::px(t.x)) + "," +
                   std::to_string(layout::px(t.y)) + "]";
    web_tile(("{\"picture\":" + pictureJson(picture1.picture) + ",\"corners\":[" + corners + "]}").c_str());
}

void WebWindow::setTimer1Enabled(bool on) { web_set_timer(on); }
void WebWindow::showWindow() { web_show_window(); }

// The browser shows the focus by its own rule, which knows a keyboard user.
void WebWindow::setFocus(const focus::Control& c, bool) { web_set_focus(layout::keyOf(c.element, c.index).c_str()); }

void WebWindow::setAccessibleText(const Element& e, const window::AccessibleText& told) {
    web_tell(keyOf(e).c_str(), told.name ? told.name->c_str() : nullptr,
             told.description ? told.description->c_str() : nullptr);
}

void WebWindow::say(const std::string& notice) { web_say(notice.c_str()); }

}  // namespace web
