#pragma once
// JSON written as it goes, for what the shell hands the page: the layout
// tables, the tiled ground, the record's files. Each value after the first
// of its object or array gets its comma, and a text is escaped, so a caller
// only says what comes next:
//
//   JsonWriter w;
//   w.beginObject().field("key", "Command1").key("rect").ints({1, 2}).endObject();
//   // {"key":"Command1","rect":[1,2]}
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace web {

class JsonWriter {
public:
    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }

    // The name of the object's member whose value comes next.
    JsonWriter& key(std::string_view name) {
        value(name);
        text_ += ':';
        afterKey_ = true;
        return *this;
    }

    JsonWriter& value(std::string_view text) {
        separate();
        text_ += '"';
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                text_ += '\\';
                text_ += c;
            } else if (byte < 0x20) {
                static constexpr char Hex[] = "0123456789abcdef";
                text_ += "\\u00";
                text_ += Hex[byte >> 4];
                text_ += Hex[byte & 15];
            } else {
                text_ += c;
            }
        }
        text_ += '"';
        return *this;
    }
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(int number) { return raw(std::to_string(number)); }
    JsonWriter& value(double number) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.17g", number);
        return raw(digits);
    }
    JsonWriter& value(bool flag) { return raw(flag ? "true" : "false"); }
    JsonWriter& value(std::nullptr_t) { return raw("null"); }
    template <class T>
    JsonWriter& value(const std::optional<T>& maybe) {
        return maybe ? value(*maybe) : value(nullptr);
    }

    // A member of an object: its name, then its value.
    template <class T>
    JsonWriter& field(std::string_view name, const T& v) {
        return key(name).value(v);
    }

    // An array of whole numbers, as a place or a colour.
    JsonWriter& ints(std::initializer_list<int> numbers) {
        beginArray();
        for (const int n : numbers) value(n);
        return endArray();
    }

    const std::string& text() const { return text_; }

private:
    // The comma before a value, unless it is its container's first or the value of a key.
    void separate() {
        if (!first_ && !afterKey_) text_ += ',';
        first_ = false;
        afterKey_ = false;
    }
    JsonWriter& raw(std::string_view literal) {
        separate();
        text_ += literal;
        return *this;
    }
    JsonWriter& open(char bracket) {
        separate();
        text_ += bracket;
        first_ = true;
        return *this;
    }
    // Back in the container around, which has this value already.
    JsonWriter& close(char bracket) {
        text_ += bracket;
        first_ = false;
        return *this;
    }

    std::string text_;
    bool first_ = true;      // nothing yet in the innermost container
    bool afterKey_ = false;  // a member's name was just written
};

}  // namespace web
