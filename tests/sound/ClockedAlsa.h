#pragma once
// ALSA's "default" PCM made the tests' clocked PCM (ClockedPcm.cpp) for as
// long as this lives: ALSA reads a configuration written in the test's
// folder instead of the machine's. The PCM plays at the pace of the clock,
// with no hardware behind it, and keeps what it played and when each of its
// runs began, so that a test sees what would have been heard, and when.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "TestWavs.h"

// One run of the device, from its start to its stop.
struct DeviceRun {
    std::chrono::steady_clock::time_point start;  // the clock of the PCM, CLOCK_MONOTONIC
    std::size_t bytes;
};

class ClockedAlsa {
public:
    // `more` is more of ALSA's configuration, for PCMs of a test's own.
    explicit ClockedAlsa(const std::string& dir, const std::string& more = {})
        : playedFile(dir + "/played.raw"), config_(dir + "/asound.conf") {
        EXPECT_TRUE(testfiles::writeFile(config_, "pcm_type.quintavo_clocked { lib \"" QUINTAVO_CLOCKED_PCM "\" }\n"
                                                  "pcm.default { type quintavo_clocked file \"" +
                                                      playedFile + "\" }\n" + more));
        setenv("ALSA_CONFIG_PATH", config_.c_str(), 1);
    }
    ~ClockedAlsa() { unsetenv("ALSA_CONFIG_PATH"); }
    ClockedAlsa(const ClockedAlsa&) = delete;
    ClockedAlsa& operator=(const ClockedAlsa&) = delete;

    // Every byte the device played, its runs one after the other.
    std::string played() const { return testfiles::readFile(playedFile); }
    std::vector<DeviceRun> runs() const {
        std::vector<DeviceRun> all;
        std::istringstream lines(testfiles::readFile(playedFile + ".runs"));
        long long ns = 0;
        std::size_t frames = 0;
        while (lines >> ns >> frames)
            all.push_back({std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)), frames * 2});
        return all;
    }
    // Unplugs the card, or plugs it in again.
    void unplug(bool gone) {
        if (gone)
            EXPECT_TRUE(testfiles::writeFile(playedFile + ".gone", {}));
        else
            EXPECT_TRUE(std::filesystem::remove(testfiles::pathOf(playedFile + ".gone")));
    }

    const std::string playedFile;

private:
    const std::string config_;
};
