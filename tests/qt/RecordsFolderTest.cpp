// Where the Qt shell keeps the record: the XDG base directory rules, which
// ignore an XDG_DATA_HOME that is empty or not an absolute path.
#include <gtest/gtest.h>

#include "shells/qt/QtPlatform.h"

namespace {

TEST(RecordsFolderTest, TheRecordsFolderFollowsTheXdgRules) {
    const struct {
        const char* xdg;
        const char* folder;
    } table[] = {
        {nullptr, "/home/bimbo/.local/share/quintavo"},
        {"", "/home/bimbo/.local/share/quintavo"},
        {"dati", "/home/bimbo/.local/share/quintavo"},
        {"./dati", "/home/bimbo/.local/share/quintavo"},
        {"/srv/dati", "/srv/dati/quintavo"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.xdg ? row.xdg : "(unset)");
        EXPECT_EQ(QtPlatform::recordsDirectoryFor(row.xdg, "/home/bimbo"), row.folder);
    }
}

}  // namespace
