// What the shell hands the page as JSON: a comma between the values of
// each container however deep, none before the first nor after a name,
// texts escaped so that any name a player types survives JSON.parse.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shells/web/Json.h"

namespace {

using web::JsonWriter;

TEST(JsonWriter, PutsACommaBetweenTheValuesOfEachContainerAtEveryDepth) {
    JsonWriter w;
    w.beginObject().field("a", 1).key("b").beginArray();
    w.ints({1, 2}).beginObject().endObject().beginArray().endArray().value(nullptr);
    w.endArray().key("c").beginObject().field("d", true).field("e", false).endObject().endObject();
    EXPECT_EQ(w.text(), R"({"a":1,"b":[[1,2],{},[],null],"c":{"d":true,"e":false}})");
}

TEST(JsonWriter, WritesEachKindOfValue) {
    struct Case {
        const char* what;
        std::string (*write)();
        const char* json;
    };
    const Case cases[] = {
        {"a whole number", [] { return JsonWriter().value(-12).text(); }, "-12"},
        {"a fraction, shortest", [] { return JsonWriter().value(8.25).text(); }, "8.25"},
        {"a whole double", [] { return JsonWriter().value(12.0).text(); }, "12"},
        {"an optional text", [] { return JsonWriter().value(std::optional<std::string_view>("x")).text(); }, R"("x")"},
        {"an optional left out", [] { return JsonWriter().value(std::optional<std::string_view>()).text(); }, "null"},
        {"an empty text", [] { return JsonWriter().value("").text(); }, R"("")"},
        {"quotes and backslashes", [] { return JsonWriter().value(R"(a"b\c)").text(); }, R"("a\"b\\c")"},
        {"line ends and controls", [] { return JsonWriter().value("1\r\n\t\x01").text(); },
         R"("1\u000d\u000a\u0009\u0001")"},
        {"UTF-8 as it is", [] { return JsonWriter().value("Zoë Nuñez ♪").text(); }, "\"Zoë Nuñez ♪\""},
        {"a name escaped too", [] { return JsonWriter().beginObject().field("a\"", 1).endObject().text(); },
         R"({"a\"":1})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.write(), c.json) << c.what;
}

}  // namespace
