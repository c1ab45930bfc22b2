// What is said rather than shown: a word spelled out in a box, the black
// keys' names, and the notice of a wrong answer.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "window/AccessibleNames.h"

namespace {

TEST(SpokenText, AWordSpelledOutInCapitalsIsSaidAsTheWord) {
    const struct {
        const char* shown;
        const char* spoken;
    } table[] = {
        {"Ok ho registrato il tuo record, C A M P I O N E", "Ok ho registrato il tuo record, campione"},
        {"C A M P I O N E", "campione"},
        {"B R A V O e poi C I A O", "bravo e poi ciao"},
        {" Giulia vediamo se sei un vero campione  ", " Giulia vediamo se sei un vero campione  "},
        {"Zoë A B", "Zoë A B"},          // two capitals are not yet a word
        {"Esatte 3", "Esatte 3"},
        {"XA M P", "XA M P"},            // a letter of a word is not spelled ...
        {"C A MP", "C A MP"},            // ... at either end
        {"C  A  M", "C  A  M"},          // one blank between letters only
        {"", ""},
    };
    for (const auto& row : table) EXPECT_EQ(accessible::spokenText(row.shown), row.spoken) << row.shown;
}

TEST(SpokenText, EveryKeyHasANameOfItsOwn) {
    std::set<std::string> names;
    int keys = 0;
    for (const layout::Element& e : layout::windowElements()) {
        if (e.name != "Command2" && e.name != "Command3") continue;
        ++keys;
        names.insert(std::string(accessible::find(e.name, e.index)->name[0]));
    }
    EXPECT_EQ(keys, 18);
    EXPECT_EQ(names.size(), 18u);
    EXPECT_EQ(accessible::find("Command3", 5)->name[0], "tasto nero tra la e si");
}

TEST(SpokenText, AWrongAnswerIsToldWithTheCountItMakes) {
    ASSERT_EQ(accessible::notices().size(), 1u);
    const accessible::Notice& notice = accessible::notices()[0];
    EXPECT_EQ(notice.element, "lblScore1");
    for (const char* count : {"1", "3", "32767"}) {
        const auto shows = [count](const layout::Element& e) { return e.name == "lblScore1" ? std::string(count) : ""; };
        EXPECT_EQ(accessible::pick(notice.text, shows), std::string("sbagliato, risposte errate: ") + count);
    }
    EXPECT_EQ(accessible::pick(notice.text, [](const layout::Element&) { return std::string(); }), "");
}

}  // namespace
