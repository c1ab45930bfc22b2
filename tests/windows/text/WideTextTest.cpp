// The one UTF-8 and UTF-16 conversion of the Windows program, on Windows'
// own calls: every character there and back, and what is no UTF-8 refused
// for a file's name or shown as U+FFFD on the screen.
#include <gtest/gtest.h>

#include <string>

#include "win32/WideText.h"

namespace {

using win32::utf8FromWide;
using win32::wideFromUtf8;

TEST(WideTextTest, EveryCharacterGoesThereAndBack) {
    const struct {
        const char* what;
        std::string utf8;
        std::wstring wide;
    } table[] = {
        {"nothing", "", L""},
        {"ASCII", "note.txt", L"note.txt"},
        {"accents and Chinese", "Zo\xc3\xab \xe5\xb0\x8f\xe6\x98\x8e", L"Zo\u00eb \u5c0f\u660e"},
        {"past the first plane, as a surrogate pair", "\xf0\x9f\x8e\xb9", L"\xd83c\xdfb9"},
        {"a NUL inside is a character like any other", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        for (const bool strict : {true, false}) {
            std::wstring wide = L"left over";
            EXPECT_TRUE(wideFromUtf8(row.utf8, wide, strict));
            EXPECT_EQ(wide, row.wide);
        }
        EXPECT_EQ(utf8FromWide(row.wide), row.utf8);
    }
}

// A text with each run of U+FFFD as one: how many a run of bad bytes
// gives is the system's to say.
std::wstring marked(std::wstring text) {
    for (std::size_t at; (at = text.find(L"\xfffd\xfffd")) != std::wstring::npos;) text.erase(at, 1);
    return text;
}

TEST(WideTextTest, BytesThatAreNoUtf8AreRefusedForANameAndMarkedOnTheScreen) {
    const struct {
        const char* what;
        std::string bytes;
        std::wstring shown;  // lenient, each run of U+FFFD as one
    } table[] = {
        {"a byte no UTF-8 has", "a\xff" "b", L"a\xfffd" L"b"},
        {"a sequence cut short", "a\xc3", L"a\xfffd"},
        {"Latin-1, as an old file holds it", "Nicol\xf2 P\xe8", L"Nicol\xfffd P\xfffd"},
        {"an overlong slash", "a\xc0\xaf", L"a\xfffd"},
        {"a surrogate written as UTF-8", "\xed\xa0\x80z", L"\xfffd" L"z"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        std::wstring wide = L"left over";
        EXPECT_FALSE(wideFromUtf8(row.bytes, wide));
        EXPECT_EQ(wide, L"") << "nothing half converted";
        EXPECT_TRUE(wideFromUtf8(row.bytes, wide, false));
        EXPECT_EQ(marked(wide), row.shown);
    }
}

TEST(WideTextTest, ALoneSurrogateBecomesTheReplacementCharacter) {
    EXPECT_EQ(utf8FromWide(L"a\xd800" L"b"), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(utf8FromWide(L"\xdc00"), "\xef\xbf\xbd");
}

}  // namespace
