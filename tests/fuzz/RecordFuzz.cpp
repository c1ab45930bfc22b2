// Any bytes in the two record files: the start of a run reads them without
// crashing, shows one line of each, and the end reads the score by the rule.
// The input is the content of note.txt, then a 0xFF byte, then nnote.txt.
// The same bytes as a save's journal: taken only when whole, and then exactly
// what the journal writer would have written.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FakePlatform.h"
#include "game/Game.h"
#include "records/RecordFiles.h"
#include "records/RecordJournal.h"

using namespace quintavo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\xff');
    const std::string score = input.substr(0, split);
    const std::string name = split == std::string::npos ? std::string() : input.substr(split + 1);

    (void)RecordScoreValue(input);
    std::vector<RecordFileBytes> journal;
    if (records::parseJournal(input, journal, {records::RecordFiles::LockName, records::RecordFiles::JournalName}) &&
        records::journalBytes(journal) != input)
        std::abort();

    test::FakePlatform platform;
    platform.disk.files["/home/bimbo/.local/share/quintavo/note.txt"].bytes = score;
    platform.disk.files["/home/bimbo/.local/share/quintavo/nnote.txt"].bytes = name;
    platform.names.push_back("Anna");
    Game game(platform);
    game.run.StartRun();
    for (Label label : {Label::lblpunti, Label::lblnome}) {
        const std::string shown = platform.caption(label);
        if (shown.find_first_of("\r\n") != std::string::npos) std::abort();
        if (shown.size() > static_cast<std::size_t>(RecordReadLimit)) std::abort();
    }
    platform.captions[Label::lblScore] = "3";
    try {
        game.run.SaveRecordAndEnd();
    } catch (const test::EndOfProgram&) {
    }
    return 0;
}
