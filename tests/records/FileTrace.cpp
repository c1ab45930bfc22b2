#include "FileTrace.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace powercut {

std::string describe(const Op& op) {
    switch (op.kind) {
        case Op::Create: return "create " + op.name;
        case Op::Write:
            return "write " + std::to_string(op.bytes.size()) + " bytes to " + op.name + " at " + std::to_string(op.offset);
        case Op::Sync: return "flush " + op.name;
        case Op::Rename: return "rename " + op.name + " to " + op.to;
        case Op::Remove: return "remove " + op.name;
        case Op::SyncFolder: return op.name.empty() ? "flush the folder" : "flush the folder " + op.name;
        case Op::MakeFolder: return "make the folder " + op.name + " in " + op.to;
    }
    return "?";
}

std::size_t findOp(const Trace& trace, Op::Kind kind, std::string_view name, int nth) {
    for (std::size_t i = 0; i < trace.ops.size(); ++i)
        if (trace.ops[i].kind == kind && (name.empty() || trace.ops[i].name == name) && nth-- == 0) return i;
    return trace.ops.size();
}

void moveAfter(Trace& trace, std::size_t from, std::size_t after) {
    if (after >= trace.ops.size()) throw std::out_of_range("no call to move after");
    const Op op = trace.ops.at(from);
    trace.ops.erase(trace.ops.begin() + static_cast<std::ptrdiff_t>(from));
    const std::size_t at = from < after ? after : after + 1;
    trace.ops.insert(trace.ops.begin() + static_cast<std::ptrdiff_t>(at), op);
}

void dropOp(Trace& trace, std::size_t at) {
    if (at >= trace.ops.size()) throw std::out_of_range("no call to drop");
    trace.ops.erase(trace.ops.begin() + static_cast<std::ptrdiff_t>(at));
}

void RecordingFileCalls::record(Trace& trace) {
    trace_ = &trace;
    armed_ = true;
    recording_ = false;
}

void RecordingFileCalls::add(Op op) {
    if (recording_) trace_->ops.push_back(std::move(op));
}

records::Error RecordingFileCalls::openFolder(const std::string& dir, std::vector<records::MadeFolder>& made) {
    const records::Error why = inner_->openFolder(dir, made);
    if (why != 0 || !armed_) return why;
    // What stands in the folder now, beside the folders just made, is taken
    // to be on the disk: the power cut that counts is one during the recording.
    armed_ = false;
    recording_ = true;
    trace_->before.clear();
    trace_->ops.clear();
    // As the folders made are named: the game names it with a separator at the end.
    trace_->folder = dir.substr(0, dir.find_last_not_of("/\\") + 1);
    for (const records::MadeFolder& folder : made) add({Op::MakeFolder, folder.path, folder.parent, -1, 0, {}});
    for (const std::string& name : inner_->names()) {
        std::string bytes;
        if (name != "." && name != ".." && inner_->kindOf(name) == 0 &&
            inner_->read(name, std::numeric_limits<std::int64_t>::max(), bytes) == 0)
            trace_->before[name] = bytes;
    }
    return 0;
}

records::Error RecordingFileCalls::openLock(const std::string& name) {
    // The lock file is made when missing: a change to the folder like any other.
    const bool missing = recording_ && inner_->kindOf(name) == ENOENT;
    const records::Error why = inner_->openLock(name);
    if (why == 0 && missing) add({Op::Create, name, {}, made_++, 0, {}});
    return why;
}

records::Error RecordingFileCalls::create(const std::string& name, File& file) {
    const records::Error why = inner_->create(name, file);
    if (why == 0 && recording_) {
        open_[file] = {made_, name, 0};
        add({Op::Create, name, {}, made_++, 0, {}});
    }
    return why;
}

records::Error RecordingFileCalls::write(File file, std::string_view bytes) {
    const records::Error why = inner_->write(file, bytes);
    const auto found = open_.find(file);
    if (why == 0 && found != open_.end() && !bytes.empty()) {
        add({Op::Write, found->second.name, {}, found->second.file, found->second.at, std::string(bytes)});
        found->second.at += bytes.size();
    }
    return why;
}

records::Error RecordingFileCalls::sync(File file) {
    const records::Error why = inner_->sync(file);
    const auto found = open_.find(file);
    if (why == 0 && found != open_.end()) add({Op::Sync, found->second.name, {}, found->second.file, 0, {}});
    return why;
}

records::Error RecordingFileCalls::close(File file) {
    open_.erase(file);
    return inner_->close(file);
}

records::Error RecordingFileCalls::rename(const std::string& from, const std::string& to) {
    const records::Error why = inner_->rename(from, to);
    if (why == 0) add({Op::Rename, from, to, -1, 0, {}});
    return why;
}

records::Error RecordingFileCalls::remove(const std::string& name) {
    const records::Error why = inner_->remove(name);
    if (why == 0) add({Op::Remove, name, {}, -1, 0, {}});
    return why;
}

records::Error RecordingFileCalls::syncFolder() {
    const records::Error why = inner_->syncFolder();
    if (why == 0) add({Op::SyncFolder, {}, {}, -1, 0, {}});
    return why;
}

records::Error RecordingFileCalls::syncFolderAt(const std::string& path) {
    const records::Error why = inner_->syncFolderAt(path);
    if (why == 0) add({Op::SyncFolder, path, {}, -1, 0, {}});
    return why;
}

ModelDisk::ModelDisk(const Image& files) {
    for (const auto& [name, bytes] : files) entries[name] = std::make_shared<std::string>(bytes);
}

Image ModelDisk::image() const {
    Image files;
    for (const auto& [name, bytes] : entries) files[name] = *bytes;
    return files;
}

records::Error ModelFileCalls::openLock(const std::string& name) {
    if (!disk_.entries.count(name)) disk_.entries[name] = std::make_shared<std::string>();
    return 0;
}

records::Error ModelFileCalls::kindOf(const std::string& name) { return disk_.entries.count(name) ? 0 : ENOENT; }

records::Error ModelFileCalls::read(const std::string& name, std::int64_t limit, std::string& bytes) {
    const auto found = disk_.entries.find(name);
    if (found == disk_.entries.end()) return ENOENT;
    bytes = found->second->substr(0, static_cast<std::size_t>(limit));
    return 0;
}

records::Error ModelFileCalls::create(const std::string& name, File& file) {
    if (disk_.entries.count(name)) return EEXIST;
    auto bytes = std::make_shared<std::string>();
    disk_.entries[name] = bytes;
    file = next_++;
    open_[file] = {bytes, 0};
    return 0;
}

records::Error ModelFileCalls::write(File file, std::string_view bytes) {
    const auto found = open_.find(file);
    if (found == open_.end()) return EBADF;
    std::string& content = *found->second.bytes;
    const std::size_t at = found->second.at;
    if (content.size() < at + bytes.size()) content.resize(at + bytes.size(), '\0');
    content.replace(at, bytes.size(), bytes);
    found->second.at += bytes.size();
    return 0;
}

records::Error ModelFileCalls::sync(File file) { return open_.count(file) ? 0 : EBADF; }

records::Error ModelFileCalls::close(File file) { return open_.erase(file) ? 0 : EBADF; }

records::Error ModelFileCalls::rename(const std::string& from, const std::string& to) {
    const auto found = disk_.entries.find(from);
    if (found == disk_.entries.end()) return ENOENT;
    if (from == to) return 0;
    auto bytes = found->second;
    disk_.entries.erase(found);
    disk_.entries[to] = bytes;
    return 0;
}

records::Error ModelFileCalls::remove(const std::string& name) { return disk_.entries.erase(name) ? 0 : ENOENT; }

std::vector<std::string> ModelFileCalls::names() {
    std::vector<std::string> found{".", ".."};
    for (const auto& entry : disk_.entries) found.push_back(entry.first);
    return found;
}

}  // namespace powercut
