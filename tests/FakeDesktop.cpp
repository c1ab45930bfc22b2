/*
 * Answers the game's calls from queues a test fills and keeps what the game did in public members
 * for the test to check. All kinds of box go through showBox, so boxes holds them in the order
 * they opened.
 */
#include "FakeDesktop.h"

#include <algorithm>
#include <iterator>

namespace quintavo::test {

FakeDesktop::FakeDesktop() {
    // The class gives these two arrays no initial values, so a read before these fills would be
    // undefined.
    std::fill(std::begin(keys), std::end(keys), true);
    std::fill(std::begin(heads), std::end(heads), false);
    captions = {{Label::lblnome, "Label3"},  {Label::lblpunti, "Label3"}, {Label::lblnome1, "Label3"},
                {Label::lblconto, "00.00.00"}, {Label::lblScore, "0"},      {Label::lblScore1, "0"}};
}

void FakeDesktop::showBox(Box box) {
    boxes.push_back(box);
    // Runs after the box is stored, so the hook finds its own box last in boxes.
    if (onBox) onBox(box);
}

void FakeDesktop::messageBox(const std::string& prompt) { showBox({Box::Message, prompt, std::nullopt}); }

void FakeDesktop::messageBox(const std::string& prompt, const std::string& title) {
    showBox({Box::Message, prompt, title});
}

void FakeDesktop::warningBox(const std::string& prompt) { showBox({Box::Warning, prompt, std::nullopt}); }

std::string FakeDesktop::inputBox(const std::string& prompt) {
    showBox({Box::Input, prompt, std::nullopt});
    // Looked at only once the box has been shown, so onBox can still queue the answer to this very
    // box.
    if (names.empty()) return {};
    std::string name = names.front();
    names.pop_front();
    return name;
}

void FakeDesktop::randomize(double seed) {
    seeds.push_back(seed);
    generator_.randomize(seed);
}

float FakeDesktop::rnd() {
    // Scripted draws leave the generator where it stands.
    if (draws.empty()) return generator_.next();
    const float r = draws.front();
    draws.pop_front();
    return r;
}

void FakeDesktop::endProgram() {
    ended = true;
    throw EndOfProgram{};
}

std::vector<int> FakeDesktop::shownHeads() const {
    std::vector<int> shown;
    // Index 0 is skipped, so the result holds 1 to 8 in rising order.
    for (int n = 1; n <= 8; ++n)
        if (heads[n]) shown.push_back(n);
    return shown;
}

}  // namespace quintavo::test
