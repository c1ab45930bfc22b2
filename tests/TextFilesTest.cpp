// Record files on a real disk: exact bytes, atomic replacement, and a reason
// in Italian for every failure.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/TextFiles.h"

namespace {

using quintavo::FileMode;

// Each test gets its own temporary folder. put() and bytes() reach the disk through Qt alone, so
// what TextFiles writes is checked without trusting its own reading.
class TextFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TextFiles files;
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    static QByteArray bytes(const std::string& p) {
        QFile f(QString::fromStdString(p));
        // The marker tells an absent file from an empty one, so comparing with "" also proves that
        // the file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void put(const std::string& p, const QByteArray& content) {
        QFile f(QString::fromStdString(p));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // This reads the whole file by its length, line ends included. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    std::string readAll(const std::string& p) {
        const std::int16_t n = files.freeFile();
        EXPECT_TRUE(files.open(FileMode::Input, n, p).ok);
        std::string text;
        EXPECT_TRUE(files.readChars(n, files.length(n), text).ok);
        files.close(n);
        return text;
    }
};

TEST_F(TextFilesTest, AppendCreatesAnEmptyFileAndLeavesAnExistingOneAlone) {
    const std::string fresh = path("note.txt"), old = path("nnote.txt");
    put(old, "Anna\r\n");
    for (const std::string& p : {fresh, old}) {
        const std::int16_t n = files.freeFile();
        ASSERT_TRUE(files.open(FileMode::Append, n, p).ok);
        // Closing gives the number back, so the second file gets 1 again.
        EXPECT_EQ(n, 1);
        files.close(n);
    }
    EXPECT_EQ(bytes(fresh), "");
    EXPECT_EQ(bytes(old), "Anna\r\n");
    EXPECT_EQ(readAll(fresh), "");
}

TEST_F(TextFilesTest, OutputReplacesTheFileWithExactBytesInTheLocaleEncoding) {
    const std::string p = path("note.txt");
    put(p, "5\r\nold line\r\n");
    const std::int16_t n = files.freeFile();
    ASSERT_TRUE(files.open(FileMode::Output, n, p).ok);
    ASSERT_TRUE(files.writeLine(n, "12").ok);
    EXPECT_EQ(bytes(p), "5\r\nold line\r\n") << "the old file stays until the new one is closed";
    ASSERT_TRUE(files.close(n).ok);
    // These are the digits 1 and 2 followed by carriage return and line feed, with nothing left of
    // the longer old text.
    EXPECT_EQ(bytes(p), QByteArray("\x31\x32\x0d\x0a"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"note.txt"}) << "no temporary file is left";

    const std::string name = path("nnote.txt");
    ASSERT_TRUE(files.open(FileMode::Output, n, name).ok);
    ASSERT_TRUE(files.writeLine(n, "Zoë 小明").ok);
    ASSERT_TRUE(files.close(n).ok);
    // The expected bytes are UTF-8: two for ë and three for each Chinese character.
    EXPECT_EQ(bytes(name), QByteArray("Zo\xc3\xab \xe5\xb0\x8f\xe6\x98\x8e\r\n"));
    EXPECT_EQ(readAll(name), "Zoë 小明\r\n");
}

// Discarding must drop the written line, leave no temporary file and free the number, since it
// stands in place of close().
TEST_F(TextFilesTest, ADiscardedOutputLeavesTheOldFile) {
    const std::string p = path("note.txt");
    put(p, "7\r\n");
    ASSERT_TRUE(files.open(FileMode::Output, 1, p).ok);
    ASSERT_TRUE(files.writeLine(1, "99").ok);
    files.discard(1);
    EXPECT_EQ(bytes(p), "7\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"note.txt"});
    EXPECT_EQ(files.freeFile(), 1);
}

TEST_F(TextFilesTest, FailuresSayWhyInItalian) {
    // A folder takes the record file's name, so all three modes must fail on it with the same
    // reason.
    QDir(dir.path()).mkdir("note.txt");
    put(path("plain"), "x");
    const struct {
        FileMode mode;
        std::string path;
        const char* reason;
    } table[] = {
        {FileMode::Input, path("note.txt"), "al suo posto c'è una cartella"},
        {FileMode::Output, path("note.txt"), "al suo posto c'è una cartella"},
        {FileMode::Append, path("note.txt"), "al suo posto c'è una cartella"},
        {FileMode::Input, path("missing.txt"), "il file non esiste"},
        {FileMode::Append, path("plain") + "/note.txt", "la cartella che dovrebbe contenerlo non esiste e non si può creare"},
        {FileMode::Output, path("nowhere") + "/note.txt", "la cartella che dovrebbe contenerlo non esiste e non si può creare"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        const auto status = files.open(row.mode, 1, row.path);
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.reason, row.reason);
        // Every row opens as number 1, so a number kept by a failed open would also disturb the
        // next row.
        EXPECT_EQ(files.freeFile(), 1) << "a failed open holds no number";
    }
}

TEST_F(TextFilesTest, ReadingStopsAtTheCountAsked) {
    const std::string p = path("big.txt");
    put(p, QByteArray(100000, '8'));
    ASSERT_TRUE(files.open(FileMode::Input, 1, p).ok);
    EXPECT_EQ(files.length(1), 100000);
    std::string text;
    ASSERT_TRUE(files.readChars(1, 10, text).ok);
    EXPECT_EQ(text, "8888888888");
    // The text still holds ten characters here, so asking for none must clear it and not leave the
    // old content.
    ASSERT_TRUE(files.readChars(1, 0, text).ok);
    EXPECT_EQ(text, "");
    files.close(1);
}

}  // namespace
