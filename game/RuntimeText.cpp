#include "RuntimeText.h"

#include <charconv>
#include <cmath>

namespace quintavo {

std::string intToText(std::int16_t value) { return std::to_string(value); }

std::string format00(double value) {
    const long long whole = std::llround(value);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return whole < 0 ? "-" + digits : digits;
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
    // from_chars takes no '+' and ignores the locale's decimal point.
    std::string_view number = text.substr(start, i - start);
    const bool negative = number.front() == '-';
    if (number.front() == '+' || number.front() == '-') number.remove_prefix(1);
    std::string token(number);
    if (token.front() == '.') token.insert(0, 1, '0');
    if (token.back() == '.') token.pop_back();
    double value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too big or too small for a double: tell which by the whole part.
        const std::string whole = token.substr(0, token.find('.'));
        value = whole.find_first_not_of('0') != std::string::npos ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

std::string firstLine(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    return std::string(text.substr(0, end));
}

}  // namespace quintavo
