// The record files on a real disk: exact bytes; a save that fails at any
// step leaves the old record whole and says so; nothing but a regular file
// in the records folder is ever opened, waited on or written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "DiskFiles.h"
#include "FakePlatform.h"
#include "RecordRun.h"
#include "game/Game.h"
#include "shells/qt/QtPlatform.h"
#include "records/WithRecordFiles.h"

namespace {

using recordrun::RealFiles;
using recordrun::RealRun;
using quintavo::Label;
using quintavo::test::Box;
using quintavo::test::EndOfProgram;

using diskfiles::put;
using diskfiles::read;

QStringList entries(const QString& dir) { return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System); }

TEST(RecordFilesTest, ASaveWritesExactBytesAndLeavesNothingBehind) {
    QTemporaryDir dir;
    put(dir.filePath("note.txt"), "5\r\nold line\r\n");
    put(dir.filePath("nnote.txt"), "Luca\r\n");
    RealRun run(dir.path().toStdString(), "Zoë 小明");
    EXPECT_EQ(run.platform.caption(Label::lblpunti), "5");
    run.scoreAndExit(12);
    EXPECT_EQ(run.platform.boxes.back().text, "Ok ho registrato il tuo record, C A M P I O N E");
    EXPECT_EQ(read(dir.filePath("note.txt")), QByteArray("\x31\x32\x0d\x0a"));
    EXPECT_EQ(read(dir.filePath("nnote.txt")), QByteArray("Zo\xc3\xab \xe5\xb0\x8f\xe6\x98\x8e\r\n"));
    EXPECT_EQ(entries(dir.path()), (QStringList{"nnote.txt", "note.txt", "record.lock"}));
}

TEST(RecordFilesTest, TheFirstStartMakesTheFolderAndEmptyFiles) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("data/quintavo");
    RealRun run(folder.toStdString());
    EXPECT_EQ(run.platform.boxes.size(), 2u);
    EXPECT_EQ(read(folder + "/note.txt"), "");
    EXPECT_EQ(read(folder + "/nnote.txt"), "");
}

// The folders made are flushed before anything is saved in them; when a
// flush fails, the record cannot be kept this time, and the player is told.
TEST(RecordFilesTest, AFolderMadeThatCannotBeFlushedIsTold) {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("data/quintavo").toStdString();
    RealFiles platform;
    std::vector<std::string> flushed;
    platform.files.faultPoint = [&](std::string_view at) {
        if (at.starts_with("fsync folder ")) flushed.emplace_back(at.substr(13));
        return at == "fsync folder " + dir.path().toStdString() ? EIO : 0;
    };
    platform.recordsDir = folder;
    platform.names.push_back("Anna");
    quintavo::Game game{platform};
    game.run.StartRun();
    EXPECT_EQ(flushed, (std::vector<std::string>{folder, dir.filePath("data").toStdString(), dir.path().toStdString()}))
        << "each folder made, then the one it was made in";
    ASSERT_EQ(platform.boxes.size(), 3u);
    EXPECT_EQ(platform.boxes[2].text, "Si può giocare lo stesso, ma questa volta il record non verrà salvato.\n\nCartella "
                                      "del record: " + folder + "\nMotivo: errore del disco.");
    // The folders stand: the next start finds them and makes the record files.
    RealRun next(folder);
    EXPECT_EQ(next.platform.boxes.size(), 2u);
    EXPECT_EQ(read(QString::fromStdString(folder) + "/note.txt"), "");
}

// A tiny tmpfs of our own, for the faults only a real full or read-only disk
// gives; it needs root, as in CI.
class SmallDisk {
public:
    explicit SmallDisk(const QString& where) : path_(where) {
        QDir().mkpath(where);
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", qPrintable(where), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(qPrintable(path_), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Fills the disk until no page is left.
    void fill() const {
        QFile filler(path_ + "/filler");
        if (!filler.open(QIODevice::WriteOnly)) return;
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size() && filler.flush()) {
        }
    }
    void makeReadOnly() const { ::mount(nullptr, qPrintable(path_), nullptr, MS_REMOUNT | MS_RDONLY, nullptr); }

private:
    QString path_;
    bool mounted_ = false;
};

TEST(RecordFilesTest, AFailedSaveKeepsTheOldRecordAndSaysSo) {
    const std::string longName(5000, 'B');
    const struct {
        const char* what;
        const char* reason;
        bool needsRoot;
        std::function<void(RealRun&, const SmallDisk&)> breakIt;
    } table[] = {
        {"file size limit (ulimit -f)", "il file sarebbe più grande di quanto è permesso scrivere", false,
         [](RealRun&, const SmallDisk&) {
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = 1000;
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
        {"disk full", "il disco è pieno", true, [](RealRun&, const SmallDisk& disk) { disk.fill(); }},
        {"read-only disk", "il disco è protetto da scrittura", true,
         [](RealRun&, const SmallDisk& disk) { disk.makeReadOnly(); }},
        {"name file made read-only", "il file è protetto da scrittura", false,
         [](RealRun& run, const SmallDisk&) { ::chmod((run.platform.recordsDir + "/nnote.txt").c_str(), 0444); }},
        {"I/O error syncing the new name", "errore del disco", false,
         [](RealRun& run, const SmallDisk&) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "fsync nnote.txt.new" ? EIO : 0; };
         }},
        {"disk full writing the new name", "il disco è pieno", false,
         [](RealRun& run, const SmallDisk&) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "write nnote.txt.new" ? ENOSPC : 0; };
         }},
        {"quota reached closing the journal", "il disco è pieno", false,
         [](RealRun& run, const SmallDisk&) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "close record.journal.new" ? EDQUOT : 0; };
         }},
        {"I/O error renaming the new score", "errore del disco", false,
         [](RealRun& run, const SmallDisk&) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "rename note.txt" ? EIO : 0; };
         }},
        {"I/O error syncing the folder", "errore del disco", false,
         [](RealRun& run, const SmallDisk&) {
             run.platform.files.faultPoint = [](std::string_view at) { return at == "fsync folder" ? EIO : 0; };
         }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString folder = dir.filePath("disk");
        SmallDisk disk(folder);
        if (row.needsRoot && !disk.mounted()) {
            std::printf("skipped without root: %s\n", row.what);
            continue;
        }
        put(folder + "/note.txt", "4\r\n");
        put(folder + "/nnote.txt", "Luca\r\n");
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        RealRun run(folder.toStdString(), longName);
        ASSERT_EQ(run.platform.boxes.size(), 2u);
        const std::size_t end = run.platform.boxes.size();
        row.breakIt(run, disk);
        run.scoreAndExit(7);
        setrlimit(RLIMIT_FSIZE, &before);
        const auto shown = run.boxesFrom(end);
        ASSERT_EQ(shown.size(), 2u) << "the farewell, then one box that says the record was not saved";
        EXPECT_EQ(shown[1].kind, Box::Warning);
        EXPECT_EQ(shown[1].text, "Non ho potuto salvare il tuo record.\n\nCartella del record: " + folder.toStdString() +
                                     "\nMotivo: " + row.reason + ".");
        EXPECT_EQ(read(folder + "/note.txt"), "4\r\n");
        EXPECT_EQ(read(folder + "/nnote.txt"), "Luca\r\n");
        QStringList left = entries(folder);
        left.removeAll("filler");
        EXPECT_EQ(left, (QStringList{"nnote.txt", "note.txt", "record.lock"})) << "no journal or new file is left";
    }
}

// What stands in a record file's place and is no regular file. Each is
// reported once at the start, never blocks, and is never written through.
TEST(RecordFilesTest, OnlyRegularFilesInTheFolderAreEverUsed) {
    const struct {
        const char* what;
        const char* name;
        const char* reason;
        std::function<void(const QString& path, const QString& outside)> make;
    } table[] = {
        {"a pipe as note.txt", "note.txt", "al suo posto c'è un file speciale, non un normale file di testo",
         [](const QString& p, const QString&) { ::mkfifo(qPrintable(p), 0644); }},
        {"a pipe as nnote.txt", "nnote.txt", "al suo posto c'è un file speciale, non un normale file di testo",
         [](const QString& p, const QString&) { ::mkfifo(qPrintable(p), 0644); }},
        {"a socket as note.txt", "note.txt", "al suo posto c'è un file speciale, non un normale file di testo",
         [](const QString& p, const QString&) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", qPrintable(p));
             ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
             ::close(s);
         }},
        {"a link to a file outside", "note.txt", "al suo posto c'è un collegamento a un altro file",
         [](const QString& p, const QString& outside) { QFile::link(outside, p); }},
        {"a link to the terminal", "nnote.txt", "al suo posto c'è un collegamento a un altro file",
         [](const QString& p, const QString&) { QFile::link("/dev/tty", p); }},
        {"a dangling link", "nnote.txt", "al suo posto c'è un collegamento a un altro file",
         [](const QString& p, const QString&) { QFile::link("/nonexistent/x", p); }},
        {"a folder as note.txt", "note.txt", "al suo posto c'è una cartella",
         [](const QString& p, const QString&) { QDir().mkdir(p); }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString folder = dir.filePath("quintavo"), outside = dir.filePath("outside.txt");
        QDir().mkdir(folder);
        put(outside, "1\r\nroot:x:0:0\r\n");
        put(folder + "/note.txt", "2\r\n");
        put(folder + "/nnote.txt", "Luca\r\n");
        QFile::remove(folder + "/" + row.name);
        row.make(folder + "/" + row.name, outside);
        RealRun run(folder.toStdString());
        ASSERT_EQ(run.platform.boxes.size(), 3u) << "the name, the greeting and one warning";
        EXPECT_EQ(run.platform.boxes[2].kind, Box::Warning);
        EXPECT_EQ(run.platform.boxes[2].text,
                  "Si può giocare lo stesso, ma questa volta il record non verrà salvato.\n\nCartella del record: " +
                      folder.toStdString() + "\nMotivo: il file " + row.name + ": " + row.reason + ".");
        EXPECT_NE(run.platform.caption(Label::lblpunti), "1") << "the link's target is not shown";
        run.scoreAndExit(9);
        EXPECT_EQ(run.platform.boxes.back().kind, Box::Warning);
        EXPECT_EQ(read(outside), "1\r\nroot:x:0:0\r\n");
        const QFileInfo after(folder + "/" + row.name);
        EXPECT_FALSE(after.isFile() && !after.isSymLink()) << "what stood there stays";
    }
}

TEST(RecordFilesTest, LinksAsTheJournalOrTheLockAreNeverFollowed) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("quintavo"), outside = dir.filePath("outside.txt");
    QDir().mkdir(folder);
    put(outside, "keep me\n");
    put(folder + "/note.txt", "2\r\n");
    put(folder + "/nnote.txt", "Luca\r\n");
    QFile::link(outside, folder + "/record.journal");
    QFile::link(outside, folder + "/note.txt.new");
    {
        RealRun run(folder.toStdString());
        EXPECT_EQ(run.platform.boxes.size(), 2u);
        EXPECT_EQ(run.platform.caption(Label::lblpunti), "2");
        run.scoreAndExit(3);
        EXPECT_EQ(run.platform.boxes.back().text, "Ok ho registrato il tuo record, C A M P I O N E");
    }
    EXPECT_EQ(read(outside), "keep me\n");
    EXPECT_EQ(read(folder + "/note.txt"), "3\r\n");
    QFile::remove(folder + "/record.lock");
    QFile::link(outside, folder + "/record.lock");
    RealRun locked(folder.toStdString());
    ASSERT_EQ(locked.platform.boxes.size(), 3u);
    EXPECT_NE(locked.platform.boxes[2].text.find("il file record.lock: al suo posto c'è un collegamento"), std::string::npos);
    EXPECT_EQ(read(outside), "keep me\n");
}

TEST(RecordFilesTest, TheFolderItself) {
    QTemporaryDir dir;
    put(dir.filePath("blocker"), "keep me\n");
    RealRun blocked((dir.filePath("blocker") + "/quintavo").toStdString());
    ASSERT_EQ(blocked.platform.boxes.size(), 3u) << "one box for the folder, none for each file";
    EXPECT_EQ(blocked.platform.boxes[2].text,
              "Si può giocare lo stesso, ma questa volta il record non verrà salvato.\n\nCartella del record: " +
                  dir.filePath("blocker").toStdString() + "/quintavo\nMotivo: al suo posto c'è un file.");
    EXPECT_EQ(read(dir.filePath("blocker")), "keep me\n");
    // A folder the user linked elsewhere is followed; the files in it are not.
    QDir().mkdir(dir.filePath("real"));
    QFile::link(dir.filePath("real"), dir.filePath("linked"));
    RealRun linked(dir.filePath("linked").toStdString());
    EXPECT_EQ(linked.platform.boxes.size(), 2u);
    linked.scoreAndExit(1);
    EXPECT_EQ(read(dir.filePath("real/note.txt")), "1\r\n");
}

TEST(RecordFilesTest, TheRecordsFolderFollowsTheXdgRules) {
    const struct {
        const char* xdg;
        const char* folder;
    } table[] = {
        {nullptr, "/home/bimbo/.local/share/quintavo"},
        {"", "/home/bimbo/.local/share/quintavo"},
        {"dati", "/home/bimbo/.local/share/quintavo"},
        {"./dati", "/home/bimbo/.local/share/quintavo"},
        {"/srv/dati", "/srv/dati/quintavo"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.xdg ? row.xdg : "(unset)");
        EXPECT_EQ(QtPlatform::recordsDirectoryFor(row.xdg, "/home/bimbo"), row.folder);
    }
}

}  // namespace
