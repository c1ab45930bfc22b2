// The ALSA sound system against a real ALSA PCM with no hardware behind it:
// the test's configuration makes "default" a device that plays at the pace
// of the clock and keeps what it played (ClockedPcm.cpp), so that a test sees
// what would have been heard, and when. A sound is heard whole, a new one or
// a bad file cuts off the one playing, a request just as a sound ends plays
// at once, a failed device is lost, and once a sound has ended nothing of the
// sound system is left running or waking.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "BadSoundFiles.h"
#include "SoundTestFiles.h"
#include "sound/AlsaSoundOutput.h"
#include "DesktopPlayer.h"
#include "sound/SoundPlayer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One run of the device, from its start to its stop.
struct DeviceRun {
    Clock::time_point start;
    qsizetype bytes;
};

std::span<const std::uint8_t> bytesOf(const QByteArray& pcm) {
    return {reinterpret_cast<const std::uint8_t*>(pcm.constData()), static_cast<std::size_t>(pcm.size())};
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
qsizetype bytesIn(double seconds) { return static_cast<qsizetype>(seconds * 44100) * 2; }

class AlsaSoundTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString played = dir.filePath("played.raw"), untimed = dir.filePath("untimed.raw");

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString config = dir.filePath("asound.conf");
        ASSERT_TRUE(writeFile(config, QStringLiteral("pcm_type.quintavo_clocked { lib \"%1\" }\n"
                                                     "pcm.default { type quintavo_clocked file \"%2\" }\n"
                                                     "pcm.untimed { type file slave.pcm { type null } file \"%3\" format raw }\n")
                                          .arg(QUINTAVO_CLOCKED_PCM, played, untimed)
                                          .toUtf8()));
        // The test's configuration instead of the machine's.
        setenv("ALSA_CONFIG_PATH", config.toLocal8Bit().constData(), 1);
    }
    void TearDown() override { unsetenv("ALSA_CONFIG_PATH"); }

    QByteArray heard() const { return readAll(played); }
    std::vector<DeviceRun> runs() const {
        std::vector<DeviceRun> all;
        for (const QByteArray& line : readAll(played + ".runs").split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 2) continue;
            all.push_back({Clock::time_point(std::chrono::nanoseconds(fields[0].toLongLong())), fields[1].toLongLong() * 2});
        }
        return all;
    }
    // A dropout on a loaded machine splits a sound into runs (each ended by an
    // underrun, having played all it was given), so the tests look at what
    // played before a moment and when the first run after it began, not at
    // how many runs there were.
    qsizetype playedBefore(Clock::time_point moment) const {
        qsizetype bytes = 0;
        for (const DeviceRun& run : runs())
            if (run.start < moment) bytes += run.bytes;
        return bytes;
    }
    std::optional<Clock::time_point> firstStartFrom(Clock::time_point moment) const {
        for (const DeviceRun& run : runs())
            if (run.start >= moment) return run.start;
        return std::nullopt;
    }
    QString wav(const char* name, const QByteArray& pcm) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, wavOf(pcm)));
        return path;
    }
};

// The output driven as the player drives it: looking again when queued() says.
// Returns how late the latest look came, past the time it was asked for.
Clock::duration playOut(sound::SoundOutput& out, sound::SoundOutput::Device device) {
    Clock::duration latest{};
    while (const std::size_t bytes = out.queued(device)) {
        const auto asked = std::chrono::milliseconds(std::clamp<std::size_t>(bytes * 1000 / 88200, 2, 200));
        const auto slept = Clock::now();
        std::this_thread::sleep_for(asked);
        latest = std::max(latest, Clock::now() - slept - asked);
    }
    return latest;
}

TEST_F(AlsaSoundTest, TheOutputFeedsTheDeviceAsItIsLookedAt) {
    const QByteArray pcm = tone(1.0, 440);
    sound::AlsaSoundOutput out;
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_NE(device, 0u);
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    EXPECT_LT(out.queued(device), static_cast<std::size_t>(bytesIn(0.2))) << "only the lead is on the device";
    const auto late = playOut(out, device);
    out.close(device);
    EXPECT_EQ(heard(), pcm) << "the whole sound, and nothing else";
    // Half the lead is the margin queued() leaves: a gap within it is the output's.
    if (late < 20ms) {
        EXPECT_EQ(runs().size(), 1u) << "the device ran dry before the end: a gap";
    }
}

TEST_F(AlsaSoundTest, SilenceStopsTheDeviceAtOnce) {
    const QByteArray pcm = tone(1.0, 440);
    sound::AlsaSoundOutput out;
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    for (int i = 0; i < 4; ++i) {
        out.queued(device);
        std::this_thread::sleep_for(20ms);
    }
    out.silence(device);
    const auto silenced = Clock::now();
    EXPECT_EQ(out.queued(device), 0u);
    std::this_thread::sleep_for(100ms);
    out.close(device);
    const auto all = runs();
    ASSERT_FALSE(all.empty());
    const qsizetype beforeSilence = playedBefore(silenced);
    EXPECT_LE(beforeSilence, bytesIn(seconds(silenced - all[0].start)) + 2) << "played on after the silence";
    EXPECT_FALSE(firstStartFrom(silenced)) << "played on after the silence";
    EXPECT_EQ(heard(), pcm.left(beforeSilence));
}

TEST_F(AlsaSoundTest, ADeviceThatFailsIsLost) {
    const QByteArray pcm = tone(1.0, 440);
    sound::AlsaSoundOutput out;
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    EXPECT_FALSE(out.lost(device));
    ASSERT_TRUE(writeFile(played + ".gone", {}));  // the card is unplugged
    EXPECT_EQ(out.queued(device), 0u);
    EXPECT_TRUE(out.lost(device));
    EXPECT_FALSE(out.play(device, bytesOf(pcm)));
    out.close(device);
    EXPECT_TRUE(out.lost(device)) << "a closed device is gone";
    ASSERT_TRUE(QFile::remove(played + ".gone"));
    const auto again = out.open();  // plugged in again
    ASSERT_NE(again, 0u);
    EXPECT_TRUE(out.play(again, bytesOf(pcm.left(8820))));
    playOut(out, again);
    out.close(again);
    EXPECT_TRUE(heard().endsWith(pcm.left(8820)));
}

TEST_F(AlsaSoundTest, NoSuchPcmIsNoDevice) {
    sound::AlsaSoundOutput out("no-such-pcm");
    EXPECT_TRUE(out.restart());
    EXPECT_EQ(out.open(), 0u);
}

TEST_F(AlsaSoundTest, AnUntimedFileDeviceGetsTheWholeSound) {
    const QByteArray pcm = tone(1.5, 440);
    sound::AlsaSoundOutput out("untimed");
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_NE(device, 0u);
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    playOut(out, device);
    out.close(device);
    EXPECT_EQ(readAll(untimed), pcm);
}

// The player over ALSA.
std::unique_ptr<sound::SoundPlayer> alsaPlayer(sound::PlayerTiming timing = {}) {
    return std::make_unique<sound::SoundPlayer>(std::make_unique<sound::AlsaSoundOutput>(), timing);
}

TEST_F(AlsaSoundTest, ThePlayerPlaysASoundWhole) {
    const QByteArray pcm = tone(0.7, 440);
    const QString file = wav("a.wav", pcm);
    auto player = alsaPlayer();
    const auto asked = Clock::now();
    player->play(file.toStdString());
    std::this_thread::sleep_for(1200ms);
    player.reset();
    EXPECT_EQ(heard(), pcm);
    const auto all = runs();
    ASSERT_FALSE(all.empty());
    EXPECT_LT(seconds(all[0].start - asked), 0.2) << "a watchdog, not a measure";
}

TEST_F(AlsaSoundTest, ANewSoundCutsOffTheOneStillPlaying) {
    const QByteArray first = tone(1.0, 440), second = tone(0.3, 660);
    const QString a = wav("a.wav", first), b = wav("b.wav", second);
    auto player = alsaPlayer();
    player->play(a.toStdString());
    std::this_thread::sleep_for(300ms);
    const auto asked = Clock::now();
    player->play(b.toStdString());
    std::this_thread::sleep_for(800ms);
    player.reset();
    const auto all = runs();
    ASSERT_FALSE(all.empty());
    const qsizetype firstPlayed = playedBefore(asked);
    EXPECT_LE(firstPlayed, bytesIn(seconds(asked - all[0].start) + 0.1)) << "the first went on";
    EXPECT_EQ(heard(), first.left(firstPlayed) + second) << "part of the first, then the second whole";
    const auto onset = firstStartFrom(asked);
    ASSERT_TRUE(onset) << "the second never played";
    EXPECT_LT(seconds(*onset - asked), 0.2);
}

class BadFileAfterASound : public AlsaSoundTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileAfterASound, StopsItAndTheNextFilePlays) {
    const QByteArray first = tone(1.0, 440), next = tone(0.3, 660);
    const QString a = wav("a.wav", first), c = wav("c.wav", next);
    const std::string bad = GetParam().make(dir.path().toStdString());
    auto player = alsaPlayer();
    player->play(a.toStdString());
    std::this_thread::sleep_for(300ms);
    const auto asked = Clock::now();
    player->play(bad);
    std::this_thread::sleep_for(200ms);
    const auto nextAsked = Clock::now();
    player->play(c.toStdString());
    std::this_thread::sleep_for(700ms);
    player.reset();
    const auto all = runs();
    ASSERT_FALSE(all.empty());
    const qsizetype firstPlayed = playedBefore(asked);
    EXPECT_LE(firstPlayed, bytesIn(seconds(asked - all[0].start) + 0.1)) << "the first went on past the bad file";
    EXPECT_GE(firstStartFrom(asked), nextAsked) << "the bad file set the device going";
    EXPECT_EQ(heard(), first.left(firstPlayed) + next) << "nothing of the bad file, the next one whole";
}

INSTANTIATE_TEST_SUITE_P(Every, BadFileAfterASound, ::testing::ValuesIn(badSoundFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// A request around the moment the last sound runs out, as the device is
// about to stop or to close: played at once and whole.
class RequestAsASoundEnds : public AlsaSoundTest, public ::testing::WithParamInterface<int> {};

TEST_P(RequestAsASoundEnds, IsPlayedAtOnce) {
    const QByteArray first = tone(0.4, 440), next = tone(0.3, 660);
    const QString a = wav("a.wav", first), b = wav("b.wav", next);
    auto player = alsaPlayer();
    player->play(a.toStdString());
    std::this_thread::sleep_for(400ms + std::chrono::milliseconds(GetParam()));
    const auto asked = Clock::now();
    player->play(b.toStdString());
    std::this_thread::sleep_for(700ms);
    player.reset();
    EXPECT_TRUE(heard().endsWith(next)) << "not heard whole";
    const auto onset = firstStartFrom(asked);
    ASSERT_TRUE(onset) << "never played";
    EXPECT_LT(seconds(*onset - asked), 0.2) << "a lost wake-up shows by seconds";
}

INSTANTIATE_TEST_SUITE_P(AroundTheEnd, RequestAsASoundEnds, ::testing::Values(-30, 0, 30, 100, 150, 300),
                         [](const auto& param) {
                             return (param.param < 0 ? "Before" : "After") + std::to_string(std::abs(param.param)) + "ms";
                         });

// The process's threads by id: their names, and how often each has run.
struct ThreadLook {
    std::string name;
    std::string timesRun;  // the third field of schedstat
};
std::map<std::string, ThreadLook> threads() {
    std::map<std::string, ThreadLook> all;
    for (const QString& tid : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString at = "/proc/self/task/" + tid;
        const QList<QByteArray> sched = readAll(at + "/schedstat").trimmed().split(' ');
        all[tid.toStdString()] = {readAll(at + "/comm").trimmed().toStdString(),
                                  sched.size() == 3 ? sched[2].toStdString() : std::string()};
    }
    return all;
}

TEST_F(AlsaSoundTest, OnceASoundHasEndedNothingIsLeftRunning) {
    const QString file = wav("a.wav", tone(0.3, 440));
    auto player = alsaPlayer();
    std::this_thread::sleep_for(100ms);
    const auto before = threads();
    player->play(file.toStdString());
    // Played, lingered, drained (which ends the device's run) and closed.
    const auto deadline = Clock::now() + 5s;
    while (runs().empty() && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);
    const auto after = threads();
    EXPECT_EQ(after.size(), before.size()) << "a thread was left behind";
    for (const auto& [tid, look] : after) EXPECT_TRUE(before.contains(tid)) << "a new thread: " << look.name;
    std::this_thread::sleep_for(500ms);
    const auto later = threads();
    const std::string self = std::to_string(gettid());
    for (const auto& [tid, look] : later) {
        if (tid != self && after.contains(tid)) {
            EXPECT_EQ(look.timesRun, after.at(tid).timesRun) << look.name << " woke while nothing sounds";
        }
    }
    player.reset();
    EXPECT_EQ(heard(), tone(0.3, 440));
}

// Without a sound server the desktop's sound goes through ALSA's default PCM.
TEST_F(AlsaSoundTest, WithoutASoundServerTheDesktopPlaysThroughAlsa) {
    const QByteArray pcm = tone(0.4, 440);
    const QString file = wav("a.wav", pcm);
    setenv("PULSE_SERVER", QFile::encodeName(dir.filePath("no-such-server")).prepend("unix:").constData(), 1);
    unsetenv("SDL_AUDIODRIVER");
    {
        DesktopPlayer player;
        player.play(file.toStdString());
        std::this_thread::sleep_for(800ms);
    }
    unsetenv("PULSE_SERVER");
    EXPECT_EQ(heard(), pcm);
}

}  // namespace
