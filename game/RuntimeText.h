#pragma once
// Number texts as the game writes and reads them. Deterministic, so they are
// plain functions rather than platform calls.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Platform.h"

namespace quintavo {

// Decimal digits, "-" in front when negative: 0 -> "0", -1 -> "-1".
std::string intToText(std::int16_t value);

// The "00" pattern: at least two digits, 5 -> "05", 60 -> "60".
std::string format00(double value);

// A date as Italian writes it short, day, month and the year's last two
// digits: "20/12/26".
std::string shortDate(const CalendarDate& date);

// The number at the start of a text: blanks skipped, optional sign, digits
// with at most one period; stops at the first other character; 0 when none.
double leadingNumber(std::string_view text);

// The first line of a text, without its line end.
std::string firstLine(std::string_view text);

// Boxes show at most this many characters of a name.
inline constexpr std::size_t ShownNameLength = 200;

// A name as a box shows it: whole up to `limit` characters (code points of
// its UTF-8); a longer one is cut there, never inside a character or before
// an accent, joiner or modifier that belongs to the last kept one, and ends
// in "…". Only for display: the name itself is kept and stored whole.
std::string shownName(std::string_view name, std::size_t limit = ShownNameLength);

// Where each character of a UTF-8 text starts, accents, joiners and
// modifiers counted with the character they belong to; then the text's end.
std::vector<std::size_t> characterStarts(std::string_view text);

}  // namespace quintavo
