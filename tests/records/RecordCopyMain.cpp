// record_copy on POSIX desktops (RecordCopy.h).
#include "RecordCopy.h"

int main(int argc, char** argv) { return recordrun::recordCopy({argv + 1, argv + argc}); }
