#include "shells/web/WebPlatform.h"

#include <cstdlib>

#include "shells/web/Imports.h"
#include "window/Layout.h"

namespace web {
namespace {

// As the page numbers them.
int boxKind(window::Box::Kind kind) {
    switch (kind) {
        case window::Box::Message: return 0;
        case window::Box::Warning: return 1;
        case window::Box::NamePrompt: return 2;
    }
    return 0;
}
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

}  // namespace

WebPlatform::WebPlatform() : WindowPlatform([this](window::Controller&) -> window::Shell& { return window_.emplace(); }) {}

int WebPlatform::showBox(const window::Box& shown) {
    const int box = web_open_box(boxKind(shown.kind), shown.text.c_str(), shown.spoken.c_str(),
                                 shown.title ? shown.title->c_str() : nullptr);
    while (web_wait_box(box) == TickDue) controller().handle(events::Source::Tick, events::Timer1);
    return box;
}

void WebPlatform::showMessage(const window::Box& box) { showBox(box); }

std::string WebPlatform::askText(const window::Box& box) { return taken(web_box_text(showBox(box))); }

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

void WebPlatform::endProgram() { web_end(); }

}  // namespace web
