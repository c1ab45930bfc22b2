#pragma once
// A text as a JSON string, for the descriptions handed to the page.
#include <string>
#include <string_view>

namespace web {

inline std::string json(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            static constexpr char Hex[] = "0123456789abcdef";
            quoted += "\\u00";
            quoted += Hex[byte >> 4];
            quoted += Hex[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

}  // namespace web
