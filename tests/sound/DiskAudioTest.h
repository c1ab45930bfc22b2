#pragma once
// A fixture for the sound player on SDL's disk driver: what a device plays
// goes to a file of the test's own, which the test then reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestWavs.h"

class DiskAudioTest : public ::testing::Test {
protected:
    testfiles::TempDir dir;
    std::string raw = dir.file("device.raw");
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // What reached the device.
    std::string heard() const { return testfiles::readFile(raw); }
};
