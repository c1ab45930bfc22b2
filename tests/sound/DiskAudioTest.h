#pragma once
// A fixture for the sound player on SDL's disk driver: what a device plays
// goes to a file of the test's own, which the test then reads.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

class DiskAudioTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString raw = dir.filePath("device.raw");
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};
