#include "shells/web/WebPlatform.h"

#include <cstdlib>

#include "shells/web/Imports.h"
#include "window/AccessibleNames.h"
#include "window/Layout.h"

namespace web {
namespace {

enum BoxKind { Message = 0, Warning = 1, NamePrompt = 2 };
enum Waited { Closed = 0, TickDue = 1 };

std::string taken(char* text) {
    std::string kept = text ? text : "";
    std::free(text);
    return kept;
}

quintavo::FileStatus status(char* reason) {
    const std::string why = taken(reason);
    return why.empty() ? quintavo::FileStatus{} : quintavo::FileStatus::failure(why);
}

const layout::Element& whiteKey(std::int16_t key) { return layout::find("Command2", key); }
const layout::Element& noteHead(std::int16_t note) { return layout::find("Shape1", note); }

}  // namespace

WebWindow& WebPlatform::window() {
    if (!window_) {
        window_.emplace();
        web_set_timer(timer1Enabled_);
    }
    return *window_;
}

int WebPlatform::showBox(int kind, const std::string& prompt, const std::optional<std::string>& title) {
    ++boxes_;
    const int box = web_open_box(kind, prompt.c_str(), accessible::spokenText(prompt).c_str(),
                                 title ? title->c_str() : nullptr);
    while (web_wait_box(box) == TickDue) tick_();
    return box;
}

void WebPlatform::messageBox(const std::string& prompt) { showBox(Message, prompt, std::nullopt); }
void WebPlatform::messageBox(const std::string& prompt, const std::string& title) { showBox(Message, prompt, title); }
void WebPlatform::warningBox(const std::string& prompt) { showBox(Warning, prompt, std::nullopt); }
std::string WebPlatform::inputBox(const std::string& prompt) {
    return taken(web_box_text(showBox(NamePrompt, prompt, std::nullopt)));
}

void WebPlatform::playSound(const std::string& path) {
    // The page holds the sounds by their file names, decoded once at load.
    const std::size_t slash = path.find_last_of('/');
    web_play(path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
}

std::string WebPlatform::programFolder() { return "."; }
std::string WebPlatform::recordsDirectory() { return taken(web_store_name()); }
float WebPlatform::timeOfDay() { return static_cast<float>(web_time_of_day()); }
std::string WebPlatform::dateText() { return taken(web_date_text()); }

// The record is one entry of the browser's storage that holds both files,
// read and written in one read-write transaction, which the browser keeps
// from every other tab's until it is done: taking the lock begins it.
quintavo::FileStatus WebPlatform::lockRecords(const std::string&) { return status(web_record_begin()); }
void WebPlatform::unlockRecords() { web_record_end(); }
quintavo::FileStatus WebPlatform::createRecordFile(std::string_view) { return {}; }  // a missing file reads as empty

quintavo::FileStatus WebPlatform::readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) {
    char* text = web_record_read(std::string(name).c_str());
    // Either the file's text or, after a mark, why it could not be read.
    std::string read = taken(text);
    if (!read.empty() && read.front() == '\x01') return quintavo::FileStatus::failure(read.substr(1));
    if (static_cast<std::int64_t>(read.size()) > limit) read.resize(static_cast<std::size_t>(limit));
    bytes = read;
    return {};
}

quintavo::FileStatus WebPlatform::replaceRecordFiles(const std::vector<quintavo::RecordFileBytes>& files) {
    std::string score, name;
    for (const quintavo::RecordFileBytes& f : files) (f.name == "note.txt" ? score : name) = f.bytes;
    return status(web_record_write(score.c_str(), name.c_str()));
}

void WebPlatform::setTimer1Enabled(bool on) {
    timer1Enabled_ = on;
    if (window_) web_set_timer(on);
}

void WebPlatform::setCommand1Enabled(bool on) { window().setEnabled(layout::find("Command1"), on); }
bool WebPlatform::command1Enabled() { return window().enabled(layout::find("Command1")); }
void WebPlatform::setCommand1BackColor(quintavo::Rgb c) { window().setFace(layout::find("Command1"), c); }
void WebPlatform::setKeyEnabled(std::int16_t key, bool on) { window().setEnabled(whiteKey(key), on); }
bool WebPlatform::keyEnabled(std::int16_t key) { return window().enabled(whiteKey(key)); }

void WebPlatform::setNoteHeadVisible(std::int16_t note, bool on) {
    window().setVisible(noteHead(note), on);
    if (changed) changed(noteHead(note));
}

bool WebPlatform::noteHeadVisible(std::int16_t note) { return window().visible(noteHead(note)); }
void WebPlatform::setLine6Visible(bool on) { window().setVisible(layout::find("Line6"), on); }
bool WebPlatform::line6Visible() { return window().visible(layout::find("Line6")); }

void WebPlatform::setCaption(quintavo::Label label, const std::string& text) {
    const layout::Element& element = layout::find(layout::labelElement(label));
    window().setCaption(element, text);
    if (changed) changed(element);
}

std::string WebPlatform::caption(quintavo::Label label) {
    return window().caption(layout::find(layout::labelElement(label)));
}

void WebPlatform::tileBackground() { window().tileBackground(); }

void WebPlatform::endProgram() { web_end(); }

}  // namespace web
