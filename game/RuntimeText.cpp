#include "RuntimeText.h"

#include <cmath>
#include <cstdlib>

namespace quintavo {

std::string intToText(std::int16_t value) { return std::to_string(value); }

std::string format00(double value) {
    const long long whole = std::llround(value);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return whole < 0 ? "-" + digits : digits;
}

std::string shortDate(const CalendarDate& date) {
    const int year = (date.year % 100 + 100) % 100;
    return format00(date.day) + "/" + format00(date.month) + "/" + format00(year);
}

double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool period = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !period) {
            period = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    std::string_view number = text.substr(start, i - start);
    const bool negative = number.front() == '-';
    if (number.front() == '+' || number.front() == '-') number.remove_prefix(1);
    // Read as digits and a power of ten, "1.5" as "15e-1": strtod rounds it
    // like any decimal text, and no locale's decimal point can change it
    // (not every C++ library has std::from_chars for doubles). Too big for
    // a double reads as HUGE_VAL, too small as 0.
    const std::size_t periodAt = number.find('.');
    std::string token(number.substr(0, periodAt));
    if (periodAt != std::string_view::npos) {
        token += number.substr(periodAt + 1);
        token += "e-" + std::to_string(number.size() - periodAt - 1);
    }
    const double value = std::strtod(token.c_str(), nullptr);
    return negative ? -value : value;
}

std::string firstLine(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    return std::string(text.substr(0, end));
}

namespace {

constexpr char32_t ZeroWidthJoiner = 0x200D;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The code point that starts at `at`; a stray byte stands for itself.
char32_t codePointAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t value = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length && at + static_cast<std::size_t>(i) < text.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
    return value;
}

// Code points that belong to the character before them.
bool clingsToThePrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) ||  // combining marks
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) ||  // variation selectors
           (c >= 0x1F3FB && c <= 0x1F3FF) ||                                  // skin tones
           c == ZeroWidthJoiner;
}

}  // namespace

std::string shownName(std::string_view name, std::size_t limit) {
    // Find where the character after the first `limit` ones starts.
    std::size_t cut = 0, characters = 0;
    while (cut < name.size() && characters < limit) {
        ++cut;
        while (cut < name.size() && isContinuationByte(name[cut])) ++cut;
        ++characters;
    }
    if (cut >= name.size()) return std::string(name);
    // Step back to a place between two whole characters.
    auto starts = [&](std::size_t at) {
        std::size_t previous = at - 1;
        while (previous > 0 && isContinuationByte(name[previous])) --previous;
        return previous;
    };
    while (cut > 0 && (clingsToThePrevious(codePointAt(name, cut)) ||
                       codePointAt(name, starts(cut)) == ZeroWidthJoiner))
        cut = starts(cut);
    std::string shown(name.substr(0, cut));
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown + "\u2026";
}

std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size();) {
        starts.push_back(at);
        bool joined = false;
        do {
            joined = codePointAt(text, at) == ZeroWidthJoiner;
            ++at;
            while (at < text.size() && isContinuationByte(text[at])) ++at;
        } while (at < text.size() && (joined || clingsToThePrevious(codePointAt(text, at))));
    }
    starts.push_back(text.size());
    return starts;
}

}  // namespace quintavo
