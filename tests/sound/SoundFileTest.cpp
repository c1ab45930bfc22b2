// Reading a sound file: every kind of bad file is refused at once, without
// ever waiting on it, and a good one gives its samples in the devices'
// format whatever its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>

#include "BadSoundFiles.h"
#include "SoundTestFiles.h"
#include "sound/SoundFile.h"

namespace {

class BadSoundFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSoundFile, IsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString path = GetParam().make(dir.path());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(sound::readSoundFile(path.toStdString()).has_value());
    // A watchdog, not a measure: a FIFO read would wait for ever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

INSTANTIATE_TEST_SUITE_P(Every, BadSoundFile, ::testing::ValuesIn(badSoundFiles),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SoundFile, AFifoWithAWriterIsRefusedToo) {
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + "/fifo.wav").toLocal8Bit();
    ASSERT_EQ(mkfifo(path.constData(), 0600), 0);
    const int reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK);  // holds it open, writes nothing
    ASSERT_GE(writer, 0);
    EXPECT_FALSE(sound::readSoundFile(path.toStdString()).has_value());
    ::close(writer);
    ::close(reader);
}

TEST(SoundFile, AGoodFileGivesItsSamplesInTheDevicesFormat) {
    QTemporaryDir dir;
    const QByteArray pcm = tone(0.25, 440);
    const auto same = sound::readSoundFile(written(dir.path(), "a.wav", wavOf(pcm)).toStdString());
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(same->data()), static_cast<qsizetype>(same->size())), pcm);

    // Stereo at 22.05 kHz: converted to mono at 44.1 kHz, 0.5 s long as before.
    QByteArray stereo = wavOf(tone(0.25, 440) + tone(0.25, 440));  // 0.5 s of frames
    qToLittleEndian<quint16>(2, stereo.data() + 22);
    qToLittleEndian<quint32>(22050, stereo.data() + 24);
    qToLittleEndian<quint32>(88200, stereo.data() + 28);
    qToLittleEndian<quint16>(4, stereo.data() + 32);
    const auto converted = sound::readSoundFile(written(dir.path(), "b.wav", stereo).toStdString());
    ASSERT_TRUE(converted.has_value());
    EXPECT_NEAR(static_cast<double>(converted->size()), 2.0 * static_cast<double>(pcm.size()), 64.0);
}

}  // namespace
