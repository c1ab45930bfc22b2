#include "Quiz.h"

#include <cmath>

#include "NoteTable.h"
#include "RuntimeText.h"

namespace quintavo {
namespace {

void addOne(std::int16_t& counter) {
    if (counter < INT16_MAX) ++counter;  // a counter stops at its limit
}

}  // namespace

void Quiz::PlayWav(const std::string& path) { platform_.playSound(path); }

void Quiz::NewSound() {
    for (std::int16_t n = 1; n <= NoteCount; ++n) {
        platform_.setNoteHeadVisible(n, false);
        platform_.setKeyEnabled(n, true);
    }
    platform_.setLine6Visible(false);
    platform_.randomize(state_.CurrentNote);
    const float r = platform_.rnd();
    state_.CurrentNote = static_cast<std::int16_t>(std::floor(r * NoteCount) + 1);
    const NoteRow& row = noteRow(state_.CurrentNote);
    PlayWav(platform_.programFolder() + keySoundFile(row.answerKey));
    state_.CurrentNoteName = std::string(row.name);
}

void Quiz::KeyClicked(std::int16_t index) {
    if (state_.CurrentNote == 0) state_.CurrentNote = 1;  // judged against note 1, with no name
    PlayWav(platform_.programFolder() + keySoundFile(index));
    if (index == state_.CurrentNote) {
        PlayWav(platform_.programFolder() + successSoundFile());
        platform_.messageBox(std::string(SuccessMessage) + state_.CurrentNoteName);
        // Note 1 sits below the staff: its ledger line comes with it.
        if (state_.CurrentNote == 1) platform_.setLine6Visible(true);
        platform_.setNoteHeadVisible(noteRow(state_.CurrentNote).noteHead, true);
        addOne(state_.CorrectCount);
        for (std::int16_t key = 1; key <= KeyCount; ++key) platform_.setKeyEnabled(key, false);
        platform_.setCommand1Enabled(true);
    } else {
        addOne(state_.WrongCount);
        platform_.setCommand1Enabled(false);
    }
    platform_.setCaption(Label::lblScore1, intToText(state_.WrongCount));
    platform_.setCaption(Label::lblScore, intToText(state_.CorrectCount));
    platform_.setCommand1BackColor(platform_.command1Enabled() ? Cyan : White);
}

bool Quiz::NoteAwaited() {
    // A key clicked before any note was drawn is judged against note 1 with
    // no name: that is no note waited for. A right answer disables its key.
    return !state_.CurrentNoteName.empty() && platform_.keyEnabled(noteRow(state_.CurrentNote).answerKey);
}

void Quiz::ReplayNote() { PlayWav(platform_.programFolder() + keySoundFile(state_.CurrentNote)); }

}  // namespace quintavo
