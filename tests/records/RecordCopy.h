#pragma once
// Another copy of the game on a records folder, with the real record files,
// for the tests that need two processes: two copies saving at once, a lock
// held by another copy, a save killed on the way. The program record_copy
// runs it, told what to do by its arguments and by lines on its standard
// input, and tells what it did in lines on its standard output:
//
//   run FOLDER NAME SCORE POINT   plays a run to SCORE, says "ready", ends it
//                                 on "exit": says "at POINT" there and goes
//                                 on at "go", says "waiting" while it waits
//                                 for the lock, and "box TEXT" for its last box
//   kill FOLDER POINT             saves 9 / Anna, says "at POINT" there and
//                                 waits to be killed
//   loop FOLDER                   saves ever higher records (the score n with
//                                 KillWriterName(n)), says "writing" after
//                                 the first, until it is killed
//   lock FOLDER                   takes the records' lock, says "locked", lets
//                                 it go at the next line and says "unlocked"
#include <string>
#include <vector>

namespace recordrun {

void say(const std::string& line);
std::string heard();  // the next line, without its line end

// Runs the command in `arguments` (without the program's name); 2 for one
// it does not know.
int recordCopy(const std::vector<std::string>& arguments);

}  // namespace recordrun
