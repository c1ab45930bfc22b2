#include "shells/web/WebPlatform.h"

#include "shells/web/Imports.h"
#include "shells/web/Json.h"
#include "shells/web/PageText.h"
#include "window/Layout.h"

namespace web {
namespace {

// The page's names for the kinds of box (boxes.js).
const char* kindName(window::Box::Kind kind) {
    switch (kind) {
        case window::Box::Message: return "message";
        case window::Box::Warning: return "warning";
        case window::Box::NamePrompt: return "prompt";
    }
    return "message";
}

quintavo::FileStatus status(char* reason) {
    const std::string why = textFromPage(reason);
    return why.empty() ? quintavo::FileStatus{} : quintavo::FileStatus::failure(why);
}

}  // namespace

WebPlatform::WebPlatform() : WindowPlatform([this](window::Controller&) -> window::Shell& { return window_.emplace(); }) {}

int WebPlatform::showBox(const window::Box& shown) {
    const int box = web_open_box(kindName(shown.kind), shown.text.c_str(), shown.spoken.c_str(),
                                 shown.title ? shown.title->c_str() : nullptr);
    while (web_wait_box(box)) controller().handle(events::Source::Tick, events::Timer1);
    return box;
}

void WebPlatform::showMessage(const window::Box& box) { showBox(box); }

std::string WebPlatform::askText(const window::Box& box) { return textFromPage(web_box_text(showBox(box))); }

void WebPlatform::playSound(const std::string& path) {
    // The page holds the sounds by their file names, decoded once at load.
    const std::size_t slash = path.find_last_of('/');
    web_play(path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
}

std::string WebPlatform::programFolder() { return "."; }
// Where the record is, as the player is told when it cannot be kept.
std::string WebPlatform::recordsDirectory() { return "la memoria del browser per questa pagina"; }
float WebPlatform::timeOfDay() { return static_cast<float>(web_time_of_day()); }
quintavo::CalendarDate WebPlatform::today() {
    quintavo::CalendarDate date;
    web_today(&date.year, &date.month, &date.day);
    return date;
}

// The record is one entry of the browser's storage that holds both files,
// read and written in one read-write transaction, which the browser keeps
// from every other tab's until it is done: taking the lock begins it.
quintavo::FileStatus WebPlatform::lockRecords(const std::string&) { return status(web_record_begin()); }
void WebPlatform::unlockRecords() { web_record_end(); }
quintavo::FileStatus WebPlatform::createRecordFile(std::string_view) { return {}; }  // a missing file reads as empty

quintavo::FileStatus WebPlatform::readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) {
    char* text = nullptr;
    const quintavo::FileStatus read = status(web_record_read(std::string(name).c_str(), &text));
    std::string kept = textFromPage(text);
    if (!read.ok) return read;
    if (static_cast<std::int64_t>(kept.size()) > limit) kept.resize(static_cast<std::size_t>(limit));
    bytes = kept;
    return {};
}

quintavo::FileStatus WebPlatform::replaceRecordFiles(const std::vector<quintavo::RecordFileBytes>& files) {
    JsonWriter w;
    w.beginObject();
    for (const quintavo::RecordFileBytes& f : files) w.field(f.name, f.bytes);
    return status(web_record_write(w.endObject().text().c_str()));
}

void WebPlatform::openMicrophone() { web_microphone_open(); }
void WebPlatform::closeMicrophone() { web_microphone_close(); }
bool WebPlatform::listeningWasOn() { return web_listening_was_on(); }
void WebPlatform::rememberListening(bool on) { web_remember_listening(on); }

void WebPlatform::endProgram() { web_end(); }

}  // namespace web
