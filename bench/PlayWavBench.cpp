// How long a PlayWav call holds the window's thread: median and maximum
// over many calls, through the real platform, with whatever sound device
// the machine has (none is fine: the call must stay quick all the same).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "game/Game.h"
#include "shells/qt/QtPlatform.h"
#include "shells/qt/Form1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtPlatform platform;
    platform.form();  // the window built, as in play
    quintavo::Game game(platform);
    const std::string folder = platform.programFolder() + "/suoni/";
    std::vector<double> micros;
    for (int i = 0; i < 200; ++i) {
        const std::string path = folder + std::to_string(i % 11 + 1) + ".wav";
        const auto start = std::chrono::steady_clock::now();
        game.quiz.PlayWav(path);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 4 == 0 ? 30 : 2));
    }
    const auto slowest = std::max_element(micros.begin(), micros.end()) - micros.begin();
    std::printf("slowest call: number %td\n", slowest + 1);
    std::sort(micros.begin(), micros.end());
    std::printf("PlayWav calls: %zu\n", micros.size());
    std::printf("median: %.1f us\n", micros[micros.size() / 2]);
    std::printf("max:    %.1f us\n", micros.back());
    std::printf("target: under 1000 us each\n");
    QtPlatform::endNow(0);
}
