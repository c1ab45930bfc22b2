// Number texts and the reading rule for stored scores.
#include <gtest/gtest.h>

#include <cmath>

#include "game/RandomGenerator.h"
#include "game/RecordStore.h"
#include "game/RuntimeText.h"

namespace quintavo::test {
namespace {

TEST(RuntimeText, IntegersAndTheTwoDigitPatternAreWrittenPlainly) {
    const std::pair<std::int16_t, const char*> ints[] = {{0, "0"}, {900, "900"}, {-1, "-1"}, {32767, "32767"}};
    for (auto [value, text] : ints) EXPECT_EQ(intToText(value), text);
    // The pattern pads to two digits and does not wrap at 60.
    const std::pair<double, const char*> pairs[] = {{0, "00"}, {5, "05"}, {59, "59"}, {60, "60"}, {14.0f, "14"}};
    for (auto [value, text] : pairs) EXPECT_EQ(format00(value), text);
}

TEST(RuntimeText, AStoredScoreIsTheNumberAtTheStartOfItsText) {
    // Leading spaces and tabs are skipped, then come one optional sign, digits and at most one
    // point; reading stops at the first character that does not fit. So "1.5.2" gives 1.5, while
    // "+-3" and a text that opens with a line end give 0.
    const std::pair<const char*, double> table[] = {
        {"12\r\n", 12},  {"7", 7},           {"", 0},         {"abc", 0},         {"  42 punti", 42},
        {"\t3", 3},      {"+5", 5},          {"-8\r\n", -8},  {"1.5.2", 1.5},     {".5", 0.5},
        {"5.", 5},       {"-", 0},           {".", 0},        {"+-3", 0},         {"0012", 12},
        {"1e5", 1},      {"12\r\n99\r\n", 12}, {"\r\n12", 0}, {"1 2", 1},         {"\xff\xfe" "1", 0},
    };
    for (auto [text, value] : table) EXPECT_EQ(RecordScoreValue(text), value) << '"' << text << '"';
    // Too large a number becomes HUGE_VAL and too small a one 0, with no error in either case.
    EXPECT_EQ(RecordScoreValue(std::string(400, '9')), HUGE_VAL);
    EXPECT_EQ(RecordScoreValue("0." + std::string(400, '0') + "1"), 0);
}

TEST(RuntimeText, TheFirstLineStopsAtAnyLineEnd) {
    const std::pair<const char*, const char*> table[] = {
        {"Anna\r\n", "Anna"}, {"12\r\n13\r\n", "12"}, {"", ""}, {"\r\n", ""}, {"a\nb", "a"}, {"no end", "no end"}};
    for (auto [text, line] : table) EXPECT_EQ(firstLine(text), line);
}

TEST(RandomGenerator, ReseedingWithTheSameNumberBeforeEveryDrawStillSpreadsOverZeroToOne) {
    RandomGenerator generator;
    std::array<int, 8> buckets{};
    for (int i = 0; i < 8000; ++i) {
        // If the seed alone fixed the state, all 8000 draws would be equal and fill one bucket.
        generator.randomize(3);
        const float r = generator.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        // The check that r is below 1 must come first, because 1.0 would index a ninth bucket.
        ++buckets[static_cast<std::size_t>(r * 8)];
    }
    // 8000 draws over 8 buckets average 1000, and 150 is about five standard deviations.
    for (int count : buckets) EXPECT_NEAR(count, 1000, 150);
}

}  // namespace
}  // namespace quintavo::test
