#pragma once
// The listener run over stretches of a corpus file as the game runs it: fed
// in blocks as a capture hands them over, reset at the start of each
// stretch (the game listens again after a pause), each answer placed at the
// sample of the file that decided it.
#include <utility>
#include <vector>

#include "WavRead.h"
#include "listen/NoteListener.h"

namespace corpus {

struct Answer {
    long at;  // the sample of the file
    listen::Heard heard;
};

using Pieces = std::vector<std::pair<long, long>>;  // stretches [from, to) of a file

// block 0: 10 ms of the file's rate.
std::vector<Answer> hear(const Sound& sound, const Pieces& pieces, const listen::ListenerSettings& settings = {},
                         std::size_t block = 0);
// The whole file.
std::vector<Answer> hearWhole(const Sound& sound, const listen::ListenerSettings& settings = {});

}  // namespace corpus
