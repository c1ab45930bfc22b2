#pragma once
// The file calls of a save as a list: a wrapper round any file calls that
// keeps every call that changed the records folder, and a records folder in
// memory that the record files can run on instead of a disk. Only the C++
// library: the same code is built for every desktop.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/FileCalls.h"

namespace powercut {

// The regular files of a folder, by name.
using Image = std::map<std::string, std::string>;

// A call on a file or a name in the records folder, or on a folder made on
// the way to it.
struct Op {
    enum Kind { Create, Write, Sync, Rename, Remove, SyncFolder, MakeFolder };
    Kind kind = Create;
    std::string name;        // Create, Remove; Rename: the old name; Write, Sync: the name the file was made with;
                             // MakeFolder: the folder's path; SyncFolder: the path, empty for the records folder
    std::string to;          // Rename: the new name; MakeFolder: the folder it was made in
    int file = -1;           // Create, Write, Sync: the trace's own number of the file made (0, 1, ...)
    std::size_t offset = 0;  // Write
    std::string bytes;       // Write
};

// "rename note.txt.new to note.txt", for the reports of the tests.
std::string describe(const Op& op);

struct Trace {
    Image before;         // the folder when the recording began, all of it on the disk
    std::vector<Op> ops;  // every call that changed something, in order; a call that failed changed nothing
    std::string folder;   // the records folder's path; the folders the trace makes lead to it
};

// The place of the `nth` call of `kind` on `name` (on any name when empty);
// ops.size() when there is none.
std::size_t findOp(const Trace& trace, Op::Kind kind, std::string_view name = {}, int nth = 0);
// The call at `from` taken out and put back right after the one at `after`.
void moveAfter(Trace& trace, std::size_t from, std::size_t after);
void dropOp(Trace& trace, std::size_t at);

// Forwards every call and keeps those that change the folder or make the
// folders on the way to it. Recording begins at the first openFolder after
// record(), with the folder as it is and the folders that call made.
class RecordingFileCalls : public records::FileCalls {
public:
    explicit RecordingFileCalls(std::unique_ptr<records::FileCalls> inner) : inner_(std::move(inner)) {}
    void record(Trace& trace);

    records::Error openFolder(const std::string& dir, std::vector<records::MadeFolder>& made) override;
    void closeFolder() override { inner_->closeFolder(); }
    records::Error openLock(const std::string& name) override;
    records::Error tryLock() override { return inner_->tryLock(); }
    records::Error kindOf(const std::string& name) override { return inner_->kindOf(name); }
    records::Error protection(const std::string& name) override { return inner_->protection(name); }
    records::Error read(const std::string& name, std::int64_t limit, std::string& bytes) override {
        return inner_->read(name, limit, bytes);
    }
    records::Error create(const std::string& name, File& file) override;
    records::Error write(File file, std::string_view bytes) override;
    records::Error sync(File file) override;
    records::Error close(File file) override;
    records::Error rename(const std::string& from, const std::string& to) override;
    records::Error remove(const std::string& name) override;
    records::Error syncFolder() override;
    records::Error syncFolderAt(const std::string& path) override;
    std::vector<std::string> names() override { return inner_->names(); }

private:
    struct Open {
        int file;
        std::string name;
        std::size_t at;  // where the next write goes
    };
    void add(Op op);

    std::unique_ptr<records::FileCalls> inner_;
    Trace* trace_ = nullptr;
    bool armed_ = false, recording_ = false;
    int made_ = 0;
    std::map<File, Open> open_;
};

// A records folder in memory. Names stand for files, so that a file keeps
// its bytes through a rename, as on a disk.
struct ModelDisk {
    std::map<std::string, std::shared_ptr<std::string>> entries;
    explicit ModelDisk(const Image& files = {});
    Image image() const;
};

// The file calls on a ModelDisk: each takes effect at once, nothing is lost,
// no other copy of the game ever holds the lock, and the folder stands.
class ModelFileCalls : public records::FileCalls {
public:
    explicit ModelFileCalls(ModelDisk& disk) : disk_(disk) {}

    records::Error openFolder(const std::string&, std::vector<records::MadeFolder>& made) override {
        made.clear();
        return 0;
    }
    void closeFolder() override {}
    records::Error openLock(const std::string& name) override;
    records::Error tryLock() override { return 0; }
    records::Error kindOf(const std::string& name) override;
    records::Error protection(const std::string&) override { return 0; }
    records::Error read(const std::string& name, std::int64_t limit, std::string& bytes) override;
    records::Error create(const std::string& name, File& file) override;
    records::Error write(File file, std::string_view bytes) override;
    records::Error sync(File file) override;
    records::Error close(File file) override;
    records::Error rename(const std::string& from, const std::string& to) override;
    records::Error remove(const std::string& name) override;
    records::Error syncFolder() override { return 0; }
    records::Error syncFolderAt(const std::string&) override { return 0; }
    std::vector<std::string> names() override;

private:
    struct Open {
        std::shared_ptr<std::string> bytes;
        std::size_t at;
    };
    ModelDisk& disk_;
    File next_ = 3;
    std::map<File, Open> open_;
};

}  // namespace powercut
