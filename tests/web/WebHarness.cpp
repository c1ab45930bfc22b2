// The web shell's window in a page of headless Chromium, for the window's
// conformance tests: clicks, keys and ticks go in as the page's own events
// (a DOM click, a keydown on the focused element), and names, descriptions
// and notices are read off the page's elements as a screen reader reads
// them. Its record files are the desktop's, on Emscripten's memory file
// system, where the page keeps the record in IndexedDB.
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "records/WithRecordFiles.h"
#include "shells/web/PageEvents.h"
#include "shells/web/WebPlatform.h"
#include "tests/shells/ShellHarness.h"

// clang-format off
EM_JS(void, harness_begin, (), {
  if (!globalThis.heardNotices) {
    Bridge.listen();
    const say = GameWindow.say;
    GameWindow.say = (text) => { heardNotices.push(text); say(text); };
  }
  globalThis.heardNotices = [];
});
EM_JS(void, harness_click, (const char* key), { GameWindow.el(UTF8ToString(key)).click(); });
EM_JS(void, harness_menu, (const char* entry), {
  document.querySelector("[data-entry=" + JSON.stringify(UTF8ToString(entry)) + "]").click();
});
// As a browser delivers a key: to the focused element, its repeats while
// held flagged as such, then its release. Space"s click on release is the
// browser"s own, which a key made by a script does not get: made here.
EM_JS(void, harness_key, (const char* name, bool shift, bool control, bool alt, bool logo, int held), {
  const key = UTF8ToString(name);
  const target = () => document.activeElement || document.body;
  const send = (type, repeat) => target().dispatchEvent(new KeyboardEvent(type, {
    key, code: key === " " ? "Space" : key, shiftKey: shift, ctrlKey: control, altKey: alt, metaKey: logo, repeat,
    bubbles: true, cancelable: true }));
  send("keydown", false);
  for (let i = 0; i < held; ++i) send("keydown", true);
  const up = send("keyup", false);
  if (key === " " && up && target().matches("button:not(:disabled)")) target().click();
});
EM_JS(void, harness_tick, (), { Bridge.tick(); });
// What the microphone hears, handed on as microphone.js hands on what its
// listener decides and what it hears of the device.
EM_JS(void, harness_hear, (int pitch_class), { Bridge.heard(pitch_class); });
EM_JS(void, harness_hear_level, (double level), { Bridge.level(level); });
EM_JS(void, harness_microphone_fails, (const char* reason), { Bridge.microphoneFailed(UTF8ToString(reason)); });
// An element's place in the window's client area, in its own pixels, as
// the page lays it out before scaling the whole.
EM_JS(void, harness_place, (const char* key, int* rect), {
  const client = document.getElementById("client");
  const el = GameWindow.el(UTF8ToString(key));
  const hidden = el.hidden;
  el.hidden = false;  // laid out only while shown
  let x = 0, y = 0;
  for (let at = el; at && at !== client; at = at.offsetParent) {
    x += at.offsetLeft + (at === el ? 0 : at.clientLeft);
    y += at.offsetTop + (at === el ? 0 : at.clientTop);
  }
  HEAP32.set([x, y, el.offsetWidth, el.offsetHeight], rect >> 2);
  el.hidden = hidden;
});
// The element of the window that a click at a point of its client area reaches.
EM_JS(char*, harness_element_at, (int x, int y), {
  const client = document.getElementById("client");
  const box = client.getBoundingClientRect(), scale = box.width / client.offsetWidth;
  let at = document.elementFromPoint(box.left + (x + 0.5) * scale, box.top + (y + 0.5) * scale);
  while (at && at.parentElement !== client) at = at.parentElement;
  const key = at && at.dataset.key || "";
  const size = lengthBytesUTF8(key) + 1;
  const pointer = _malloc(size);
  stringToUTF8(key, pointer, size);
  return pointer;
});
EM_JS(char*, harness_read, (const char* key, int what), {
  const el = key && what !== 5 ? GameWindow.el(UTF8ToString(key)) : null;
  let text = "";
  if (what === 0) text = document.activeElement && document.activeElement.dataset.key || "";
  if (what === 1) text = el.disabled ? "" : "enabled";
  if (what === 2) text = el.getAttribute("aria-label") ?? el.textContent.trim();
  if (what === 3) text = el.getAttribute("aria-description") ?? el.title ?? "";
  if (what === 4) text = heardNotices.join("\n");
  if (what === 5) {
    const entry = document.querySelector("[data-entry=" + JSON.stringify(UTF8ToString(key)) + "]");
    text = entry.getAttribute("role") === "menuitemcheckbox" && entry.getAttribute("aria-checked") === "true" ? "on" : "";
  }
  if (what === 6) text = el.hidden || el.getAttribute("role") !== "meter" ? "" : el.getAttribute("aria-valuenow");
  if (what === 7) text = el.matches(".pressed:not(:disabled)") ? "pressed" : "";
  const size = lengthBytesUTF8(text) + 1;
  const pointer = _malloc(size);
  stringToUTF8(text, pointer, size);
  return pointer;
});
// clang-format on

namespace shells::test {
namespace {

using Platform = RecordingPlatform<records::WithRecordFiles<web::WebPlatform>>;
Platform* current = nullptr;  // the harness's platform, which the page's events reach

enum What { Focus, Enabled, Name, Description, Notices, Checked, MeterValue, Pressed };

std::string read(What what, const std::string& key = {}) {
    char* text = harness_read(key.empty() ? nullptr : key.c_str(), what);
    std::string kept = text;
    std::free(text);
    return kept;
}

std::string keyOf(const focus::Control& c) { return layout::keyOf(c.element, c.index); }
std::string keyOf(const layout::Element& e) { return layout::keyOf(e.name, e.index); }

class WebHarness : public ShellHarness {
public:
    WebHarness() {
        harness_begin();
        current = &platform_;
    }
    ~WebHarness() override { current = nullptr; }

    window::WindowPlatform& platform() override { return platform_; }
    Recorded& recorded() override { return platform_; }

    void click(const focus::Control& button) override { harness_click(keyOf(button).c_str()); }
    void clickMenu(std::string_view entry) override { harness_menu(std::string(entry).c_str()); }
    void press(window::Key key, window::Modifiers m, int held) override {
        const char* name = key == window::Key::Tab     ? "Tab"
                           : key == window::Key::Left  ? "ArrowLeft"
                           : key == window::Key::Right ? "ArrowRight"
                                                       : "Enter";
        harness_key(name, m.shift, m.control, m.alt, m.logo, held);
    }
    void pressSpace(int held) override { harness_key(" ", false, false, false, false, held); }
    void tick() override { harness_tick(); }
    void hear(int pitchClass) override { harness_hear(pitchClass); }
    void hearLevel(double level) override { harness_hear_level(level); }
    void microphoneFails(const std::string& reason) override { harness_microphone_fails(reason.c_str()); }

    std::optional<focus::Control> focus() override {
        const std::string key = read(Focus);
        for (const auto table : {layout::windowElements(), layout::staffElements()})
            for (const layout::Element& e : table)
                if (keyOf(e) == key) return focus::Control{e.name, e.index};
        return std::nullopt;
    }
    bool enabled(const focus::Control& control) override { return !read(Enabled, keyOf(control)).empty(); }
    std::string name(const layout::Element& e) override { return read(Name, keyOf(e)); }
    std::string description(const layout::Element& e) override { return read(Description, keyOf(e)); }
    std::vector<std::string> notices() override {
        std::vector<std::string> heard;
        const std::string all = read(Notices);
        for (std::size_t at = 0; !all.empty() && at <= all.size();) {
            const std::size_t end = std::min(all.find('\n', at), all.size());
            heard.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        return heard;
    }
    bool checked(std::string_view entry) override { return !read(Checked, std::string(entry)).empty(); }
    std::optional<int> meterValue() override {
        const std::string value = read(MeterValue, std::string(layout::MicrophoneMeter));
        if (value.empty()) return std::nullopt;
        return std::atoi(value.c_str());
    }
    bool shownPressed(const focus::Control& button) override { return !read(Pressed, keyOf(button)).empty(); }

    layout::Rect place(const layout::Element& e) override {
        int rect[4]{};
        harness_place(keyOf(e).c_str(), rect);
        return {rect[0], rect[1], rect[2], rect[3]};
    }
    std::optional<focus::Control> elementAt(int x, int y) override {
        char* found = harness_element_at(x, y);
        const std::string key = found;
        std::free(found);
        for (const layout::Element& e : layout::windowElements())
            if (keyOf(e) == key) return focus::Control{e.name, e.index};
        return std::nullopt;
    }

private:
    Platform platform_;
};

}  // namespace

std::unique_ptr<ShellHarness> makeHarness() { return std::make_unique<WebHarness>(); }

}  // namespace shells::test

window::Controller& web::pageController() { return shells::test::current->controller(); }
