// Reading a sound file, on every desktop: every kind of bad file is refused
// at once, without ever waiting on it or opening a device, and a good one
// gives its samples in the devices' format whatever its own, whatever
// letters its path has.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>

#include "BadSoundFiles.h"
#include "TestWavs.h"
#include "sound/SoundFile.h"

namespace {

using testfiles::TempDir;

std::string asString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class BadSoundFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSoundFile, IsRefusedAtOnce) {
    TempDir dir;
    const std::string path = GetParam().make(dir.path());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(sound::readSoundFile(path).has_value());
    // A watchdog, not a measure: a FIFO read would wait for ever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

INSTANTIATE_TEST_SUITE_P(Every, BadSoundFile, ::testing::ValuesIn(badSoundFiles),
                         [](const auto& param) { return std::string(param.param.name); });

#ifdef _WIN32
TEST(SoundFile, ANamedPipeIsNeverOpened) {
    // Opening a pipe connects to its server: that alone must never happen.
    const wchar_t* name = L"\\\\.\\pipe\\quintavo-sound-test";
    HANDLE server = CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE, 1, 4096, 4096, 0,
                                     nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    OVERLAPPED waiting{};
    waiting.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_FALSE(ConnectNamedPipe(server, &waiting));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    EXPECT_FALSE(sound::readSoundFile("\\\\.\\pipe\\quintavo-sound-test").has_value());
    EXPECT_EQ(WaitForSingleObject(waiting.hEvent, 100), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the reader connected to the pipe";
    CancelIo(server);
    CloseHandle(waiting.hEvent);
    CloseHandle(server);
}
#else
TEST(SoundFile, AFifoWithAWriterIsRefusedToo) {
    TempDir dir;
    const std::string path = dir.file("fifo.wav");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);  // holds it open, writes nothing
    ASSERT_GE(writer, 0);
    EXPECT_FALSE(sound::readSoundFile(path).has_value());
    ::close(writer);
    ::close(reader);
}
#endif

TEST(SoundFile, AGoodFileGivesItsSamplesInTheDevicesFormat) {
    TempDir dir;
    const std::string pcm = testfiles::tone(0.25, 440);
    const auto same = sound::readSoundFile(written(dir.path(), "a.wav", testfiles::wavOf(pcm)));
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(asString(*same), pcm);

    // Stereo at 22.05 kHz: converted to mono at 44.1 kHz, 0.5 s long as before.
    std::string stereo = testfiles::wavOf(testfiles::tone(0.25, 440) + testfiles::tone(0.25, 440));  // 0.5 s of frames
    testfiles::put16(stereo, 22, 2);
    testfiles::put32(stereo, 24, 22050);
    testfiles::put32(stereo, 28, 88200);
    testfiles::put16(stereo, 32, 4);
    const auto converted = sound::readSoundFile(written(dir.path(), "b.wav", stereo));
    ASSERT_TRUE(converted.has_value());
    EXPECT_NEAR(static_cast<double>(converted->size()), 2.0 * static_cast<double>(pcm.size()), 64.0);
}

TEST(SoundFile, APathWithLettersBeyondAsciiIsRead) {
    TempDir dir;
    const std::string folder = dir.file("Perché così");
    ASSERT_TRUE(std::filesystem::create_directory(testfiles::pathOf(folder)));
    const std::string pcm = testfiles::tone(0.1, 523);
    const std::string path = written(folder, "Dó ♪ 音.wav", testfiles::wavOf(pcm));
    ASSERT_TRUE(std::filesystem::is_regular_file(testfiles::pathOf(path)));
    const auto read = sound::readSoundFile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(asString(*read), pcm);
}

// The limit itself is allowed; a byte more is not.
struct SizeCase {
    const char* name;
    std::size_t bytes;
    bool read;
};

class FileSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FileSize, UpToTheLimitIsRead) {
    TempDir dir;
    const std::size_t samples = GetParam().bytes - 44;
    const std::string path = written(dir.path(), "long.wav", testfiles::wavOf({}, static_cast<long long>(samples)));
    std::filesystem::resize_file(testfiles::pathOf(path), GetParam().bytes);  // silence
    const auto read = sound::readSoundFile(path);
    ASSERT_EQ(read.has_value(), GetParam().read);
    if (read) {
        EXPECT_EQ(read->size(), samples);
    }
}

INSTANTIATE_TEST_SUITE_P(AroundTheLimit, FileSize,
                         ::testing::Values(SizeCase{"AtTheLimit", sound::MaxFileBytes, true},
                                           SizeCase{"OneByteOver", sound::MaxFileBytes + 1, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
