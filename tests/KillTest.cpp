// A record being saved while the program is killed at a random moment: each
// file is afterwards the old record or the new one, never empty or torn.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(KillTest, AKilledSaveLeavesEachFileWholeOldOrNew) {
    QTemporaryDir dir;
    const QByteArray scores[] = {"1111\r\n", "22\r\n"};
    const QByteArray names[] = {QByteArray(3000, 'A') + "\r\n", QByteArray(5000, 'B') + "\r\n"};
    const std::string folder = dir.path().toStdString();
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> delay(0, 15000);
    int changes = 0;
    QByteArray lastScore, lastName;
    for (int kill = 0; kill < 500; ++kill) {
        pid_t pid = 0;
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        char* args[] = {const_cast<char*>(KILL_WRITER), const_cast<char*>(folder.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&pid, KILL_WRITER, &actions, nullptr, args, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        // However slowly the writer starts, the kill falls while it is saving.
        char started[8];
        ASSERT_GT(::read(pipe[0], started, sizeof started), 0);
        ::close(pipe[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const QByteArray score = read(dir.filePath("note.txt")), name = read(dir.filePath("nnote.txt"));
        ASSERT_TRUE(score == scores[0] || score == scores[1]) << "kill " << kill << ": " << score.left(40).toStdString();
        ASSERT_TRUE(name == names[0] || name == names[1])
            << "kill " << kill << ": " << name.size() << " bytes";
        changes += (score != lastScore) + (name != lastName);
        lastScore = score;
        lastName = name;
    }
    // The kills did land in the middle of saving.
    EXPECT_GT(changes, 50);
    std::printf("500 kills, %d changes of a file seen\n", changes);
}

}  // namespace
