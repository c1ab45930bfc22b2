// Number texts and the reading rule for stored scores.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/RandomGenerator.h"
#include "game/RecordStore.h"
#include "game/RuntimeText.h"

namespace quintavo::test {
namespace {

TEST(RuntimeText, IntegersAndTheTwoDigitPatternAreWrittenPlainly) {
    const std::pair<std::int16_t, const char*> ints[] = {{0, "0"}, {900, "900"}, {-1, "-1"}, {32767, "32767"}};
    for (auto [value, text] : ints) EXPECT_EQ(intToText(value), text);
    const std::pair<double, const char*> pairs[] = {{0, "00"}, {5, "05"}, {59, "59"}, {60, "60"}, {14.0f, "14"}};
    for (auto [value, text] : pairs) EXPECT_EQ(format00(value), text);
}

TEST(RuntimeText, ADateIsWrittenShortAsItalianWritesIt) {
    const std::pair<CalendarDate, const char*> dates[] = {
        {{2026, 12, 20}, "20/12/26"}, {{2000, 1, 5}, "05/01/00"}, {{2109, 3, 9}, "09/03/09"}, {{1999, 10, 31}, "31/10/99"}};
    for (auto [date, text] : dates) EXPECT_EQ(shortDate(date), text);
}

TEST(RuntimeText, AStoredScoreIsTheNumberAtTheStartOfItsText) {
    const std::pair<const char*, double> table[] = {
        {"12\r\n", 12},  {"7", 7},           {"", 0},         {"abc", 0},         {"  42 punti", 42},
        {"\t3", 3},      {"+5", 5},          {"-8\r\n", -8},  {"1.5.2", 1.5},     {".5", 0.5},
        {"5.", 5},       {"-", 0},           {".", 0},        {"+-3", 0},         {"0012", 12},
        {"1e5", 1},      {"12\r\n99\r\n", 12}, {"\r\n12", 0}, {"1 2", 1},         {"\xff\xfe" "1", 0},
    };
    for (auto [text, value] : table) EXPECT_EQ(RecordScoreValue(text), value) << '"' << text << '"';
    EXPECT_EQ(RecordScoreValue(std::string(400, '9')), HUGE_VAL);
    EXPECT_EQ(RecordScoreValue("0." + std::string(400, '0') + "1"), 0);
}

TEST(RuntimeText, TheFirstLineStopsAtAnyLineEnd) {
    const std::pair<const char*, const char*> table[] = {
        {"Anna\r\n", "Anna"}, {"12\r\n13\r\n", "12"}, {"", ""}, {"\r\n", ""}, {"a\nb", "a"}, {"no end", "no end"}};
    for (auto [text, line] : table) EXPECT_EQ(firstLine(text), line);
}

std::string times(std::size_t n, std::string_view piece) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += piece;
    return s;
}

TEST(RuntimeText, ANameIsShownWholeUpToTwoHundredCharactersAndShortenedPastThem) {
    const std::string e = "\u00e8", acute = "\u0301", zwj = "\u200d", tone = "\U0001F3FD", thumb = "\U0001F44D";
    const std::string woman = "\U0001F469", girl = "\U0001F467";
    const std::pair<std::string, std::string> table[] = {
        {"Anna", "Anna"},
        {"", ""},
        {times(200, "a"), times(200, "a")},
        {times(201, "a"), times(200, "a") + "\u2026"},
        {times(10000, "M"), times(200, "M") + "\u2026"},
        {times(2000, "Anna "), times(39, "Anna ") + "Anna\u2026"},  // no blank before the ellipsis
        {times(200, e), times(200, e)},
        {times(300, e), times(200, e) + "\u2026"},                        // two bytes each, never split
        {times(199, "a") + "e" + acute + "xyz", times(199, "a") + "\u2026"},  // the accent stays with its letter
        {times(199, "a") + thumb + tone + "x", times(199, "a") + "\u2026"},   // the skin tone with its hand
        {times(199, "a") + woman + zwj + girl, times(199, "a") + "\u2026"},   // nor a family at its joiner
        {times(198, "a") + woman + zwj + girl, times(198, "a") + "\u2026"},   // nor just after it
        {times(300, "\xff"), times(200, "\xff") + "\u2026"},               // stray bytes count one each
    };
    for (const auto& [name, shown] : table) EXPECT_EQ(shownName(name), shown) << name.substr(0, 40);
    EXPECT_EQ(shownName("Giovanni", 4), "Giov\u2026");
    EXPECT_EQ(shownName(times(50, acute), 10), "\u2026") << "nothing but accents";
}

TEST(CharacterStarts, AnAccentAJoinerOrAModifierStaysWithItsCharacter) {
    const struct {
        const char* text;
        std::vector<std::size_t> starts;
    } table[] = {
        {"", {0}},
        {"Zoë", {0, 1, 2, 4}},                                   // a precomposed ë is one character of two bytes
        {"Zoe\u0308!", {0, 1, 2, 5, 6}},                         // e and its combining diaeresis
        {"a\U0001F469\u200D\U0001F467b", {0, 1, 12, 13}},        // woman, joiner, girl: one family
        {"\U0001F44D\U0001F3FDx", {0, 8, 9}},                    // a thumb and its skin tone
        {"小明", {0, 3, 6}},
        {"a\xff" "b", {0, 1, 2, 3}},                            // a stray byte is a character of its own
    };
    for (const auto& row : table) EXPECT_EQ(characterStarts(row.text), row.starts) << row.text;
}

TEST(RandomGenerator, ReseedingWithTheSameNumberBeforeEveryDrawStillSpreadsOverZeroToOne) {
    RandomGenerator generator;
    std::array<int, 8> buckets{};
    for (int i = 0; i < 8000; ++i) {
        generator.randomize(3);
        const float r = generator.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ++buckets[static_cast<std::size_t>(r * 8)];
    }
    for (int count : buckets) EXPECT_NEAR(count, 1000, 150);
}

}  // namespace
}  // namespace quintavo::test
