/*
 * Acts out the file calls on a map from full path to contents and reports trouble as error
 * numbers, with no real file touched. openFolder comes first: it sets the prefix that the later
 * calls put before each bare name. create hands out a number that write, sync and close then look
 * up among the open files. The faults a test sets on the disk are checked inside the calls, so
 * they can change between two of them.
 */
#include "FakeDisk.h"

namespace quintavo::test {
namespace {

// Why what stands at a path is no regular file, as the POSIX calls say it.
records::Error kindOfFile(const FakeFile& file) {
    if (file.directory) return EISDIR;
    if (file.link) return records::IsLink;
    if (file.special) return records::NotARegularFile;
    return 0;
}

}  // namespace

records::Error FakeFileCalls::openFolder(const std::string& dir, std::vector<records::MadeFolder>& made) {
    made.clear();
    // The map's keys have no trailing slash: "/a/b//" is looked up as "/a/b" and kept as the
    // prefix "/a/b/", while "/" stays as it is.
    std::string folder = dir;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const auto blocker = disk_.files.find(folder);
    if (blocker != disk_.files.end() && !blocker->second.directory) return ENOTDIR;
    folder_ = folder.back() == '/' ? folder : folder + "/";
    return 0;
}

bool FakeFileCalls::writable() const {
    // Cuts the prefix's slash to match how unwritableDirs names a folder, except for the root,
    // which is nothing but its slash.
    return !disk_.unwritableDirs.count(folder_.size() > 1 ? folder_.substr(0, folder_.size() - 1) : folder_);
}

records::Error FakeFileCalls::openLock(const std::string& name) {
    const auto found = disk_.files.find(path(name));
    // A regular file already there gives 0, so an existing lock opens even in an unwritable
    // folder.
    if (found != disk_.files.end()) return kindOfFile(found->second);
    if (!writable()) return EACCES;
    disk_.files[path(name)] = {};
    return 0;
}

records::Error FakeFileCalls::kindOf(const std::string& name) {
    const auto found = disk_.files.find(path(name));
    return found == disk_.files.end() ? ENOENT : kindOfFile(found->second);
}

records::Error FakeFileCalls::read(const std::string& name, std::int64_t limit, std::string& bytes) {
    if (const records::Error why = kindOf(name); why != 0) return why;
    // kindOf has found the entry, so at() can't throw. A longer file is cut at the limit and still
    // reads as a success.
    bytes = disk_.files.at(path(name)).bytes.substr(0, static_cast<std::size_t>(limit));
    return 0;
}

records::Error FakeFileCalls::create(const std::string& name, File& file) {
    if (disk_.files.count(path(name))) return EEXIST;
    if (!writable()) return EACCES;
    disk_.files[path(name)] = {};
    // Numbers only go up and aren't reused, so a closed one gets EBADF instead of reaching a newer
    // file.
    file = next_++;
    open_[file] = path(name);
    return 0;
}

records::Error FakeFileCalls::write(File file, std::string_view bytes) {
    const auto found = open_.find(file);
    if (found == open_.end()) return EBADF;
    if (disk_.full) return ENOSPC;
    // A file removed while open takes the bytes with it.
    if (const auto made = disk_.files.find(found->second); made != disk_.files.end()) made->second.bytes += bytes;
    return 0;
}

records::Error FakeFileCalls::rename(const std::string& from, const std::string& to) {
    const auto moved = disk_.files.find(path(from));
    if (moved == disk_.files.end()) return ENOENT;
    if (!writable()) return EACCES;
    // Whatever stands at the new name, a link or a pipe, is replaced, never
    // written through; a folder is not.
    const auto replaced = disk_.files.find(path(to));
    if (replaced != disk_.files.end() && replaced->second.directory) return EISDIR;
    // Copied out first because erase ends the iterator's life. Erasing before storing also lets a
    // file renamed to its own name survive.
    const FakeFile file = moved->second;
    disk_.files.erase(moved);
    disk_.files[path(to)] = file;
    return 0;
}

records::Error FakeFileCalls::remove(const std::string& name) {
    const auto found = disk_.files.find(path(name));
    if (found == disk_.files.end()) return ENOENT;
    if (!writable()) return EACCES;
    if (found->second.directory) return EISDIR;
    disk_.files.erase(found);
    return 0;
}

std::vector<std::string> FakeFileCalls::names() {
    std::vector<std::string> found;
    // Takes direct children only: under "/r/", "/r/a" gives "a" and "/r/s/b" is passed over. The
    // map's order makes the names come out sorted.
    for (const auto& [at, file] : disk_.files)
        if (at.size() > folder_.size() && at.starts_with(folder_) && at.find('/', folder_.size()) == std::string::npos)
            found.push_back(at.substr(folder_.size()));
    return found;
}

}  // namespace quintavo::test
