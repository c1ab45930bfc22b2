// A record being saved while the program is killed: at each point of the
// save, and at random moments. The next start always finds the old pair or
// the new one, never a score beside another run's name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "DiskFiles.h"
#include "RecordRun.h"
#include "KillWriter.h"
#include "records/RecordJournal.h"

namespace {

using recordrun::NextStart;
using quintavo::Label;

using diskfiles::put;
using diskfiles::read;

// Starts the kill writer; returns its pid and a pipe end that reads what it prints.
pid_t spawnWriter(const std::vector<std::string>& args, int& output) {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<char*> argv{const_cast<char*>(KILL_WRITER)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, KILL_WRITER, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    output = ends[0];
    return pid;
}

TEST(KillTest, AKillAtEachPointOfASaveLeavesTheOldPairOrTheNew) {
    for (const KillPoint& row : KillPoints) {
        SCOPED_TRACE(row.point);
        QTemporaryDir dir;
        put(dir.filePath("note.txt"), "5\r\n");
        put(dir.filePath("nnote.txt"), "Luca\r\n");
        int output = -1;
        const pid_t pid = spawnWriter({dir.path().toStdString(), row.point}, output);
        ASSERT_GT(pid, 0);
        ::close(output);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save never reached the point";
        if (std::string(row.point) == "replaced note.txt") {
            // The window that the journal closes: a new score beside the old name.
            EXPECT_EQ(read(dir.filePath("note.txt")), "9\r\n");
            EXPECT_EQ(read(dir.filePath("nnote.txt")), "Luca\r\n");
        }
        NextStart next(dir.path().toStdString());
        EXPECT_EQ(next.platform.caption(Label::lblpunti), row.saved ? "9" : "5");
        EXPECT_EQ(next.platform.caption(Label::lblnome), row.saved ? "Anna" : "Luca");
        EXPECT_EQ(read(dir.filePath("note.txt")), row.saved ? "9\r\n" : "5\r\n");
        EXPECT_EQ(read(dir.filePath("nnote.txt")), row.saved ? "Anna\r\n" : "Luca\r\n");
        EXPECT_EQ(next.platform.boxes.size(), 2u) << "name and greeting only: nothing to report";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"nnote.txt", "note.txt", "record.lock"}))
            << "the journal and every half-written file are gone";
    }
}

TEST(KillTest, AJournalThatIsNotWholeIsDiscarded) {
    const std::string whole = records::journalBytes({{"note.txt", "9\r\n"}, {"nnote.txt", "Anna\r\n"}});
    std::string flipped = whole;
    flipped[flipped.find("Anna")] = 'B';
    const std::string cases[] = {whole.substr(0, whole.size() - 1), whole.substr(0, whole.size() / 2), flipped, "",
                                 whole + "x", "quintavo record journal 1\n1\n../x\n1\na\nend 0\n"};
    for (const std::string& journal : cases) {
        SCOPED_TRACE(journal.size());
        QTemporaryDir dir;
        put(dir.filePath("note.txt"), "5\r\n");
        put(dir.filePath("nnote.txt"), "Luca\r\n");
        put(dir.filePath("record.journal"), QByteArray::fromStdString(journal));
        NextStart next(dir.path().toStdString());
        EXPECT_EQ(next.platform.caption(Label::lblpunti), "5");
        EXPECT_EQ(next.platform.caption(Label::lblnome), "Luca");
        EXPECT_FALSE(QFile::exists(dir.filePath("record.journal")));
    }
    std::vector<quintavo::RecordFileBytes> back;
    ASSERT_TRUE(records::parseJournal(whole, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "nnote.txt");
    EXPECT_EQ(back[1].bytes, "Anna\r\n");
}

TEST(KillTest, KillsAtRandomMomentsNeverLoseOrMixTheRecord) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> delay(0, 15000);
    int mixedOnDisk = 0, best = 0;
    for (int kill = 0; kill < 500; ++kill) {
        int output = -1;
        const pid_t pid = spawnWriter({folder}, output);
        ASSERT_GT(pid, 0);
        // However slowly the writer starts, the kill falls while it is saving.
        char started[8];
        ASSERT_GT(::read(output, started, sizeof started), 0);
        ::close(output);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Each file is whole on its own, even before the journal is applied.
        const QByteArray score = read(dir.filePath("note.txt")), name = read(dir.filePath("nnote.txt"));
        ASSERT_TRUE(score.endsWith("\r\n") && score.toInt() > 0) << "kill " << kill << ": " << score.left(40).toStdString();
        ASSERT_EQ(name, QByteArray::fromStdString(KillWriterName(name.toStdString().empty() ? 0 : std::atoi(name.constData())) + "\r\n"))
            << "kill " << kill << ": " << name.size() << " bytes";
        mixedOnDisk += name != QByteArray::fromStdString(KillWriterName(score.chopped(2).toInt()) + "\r\n");
        NextStart next(dir.path().toStdString());
        const int shown = std::stoi(next.platform.caption(Label::lblpunti));
        ASSERT_EQ(next.platform.caption(Label::lblnome), KillWriterName(shown)) << "kill " << kill;
        ASSERT_GE(shown, best) << "kill " << kill << ": a saved record was lost";
        best = shown;
    }
    EXPECT_GT(best, 50) << "the kills did land in the middle of saving";
    std::printf("500 kills, %d saves, %d left a mixed pair that the journal completed\n", best, mixedOnDisk);
}

}  // namespace
