// Where the focus goes: the Tab stops, the arrow keys' walk along the
// keyboard, and the control that gets the focus back after a box.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "window/AccessibleNames.h"
#include "window/Focus.h"

namespace {

using focus::Control;
using events::Operation;
using layout::NoIndex;

std::string nameOf(const Control& c) {
    const accessible::Entry* entry = accessible::find(c.element, c.index);
    return entry ? std::string(entry->name[0]) : std::string(c.element);
}

const auto everything = [](const Control&) { return true; };

TEST(Focus, EveryTabStopIsNamedAndTheUnseenPictureIsNone) {
    std::vector<std::pair<int, std::string>> stops;
    for (const layout::Element& e : layout::windowElements()) {
        if (!focus::takesFocus(e)) continue;
        const accessible::Entry* entry = accessible::find(e.name, e.index);
        ASSERT_NE(entry, nullptr) << e.name;
        EXPECT_EQ(entry->tree, accessible::Tree::In) << e.name;
        // A button with no name of its own says its caption.
        EXPECT_TRUE(accessible::hasAny(entry->name) || !e.caption.empty()) << e.name << " " << e.index;
        stops.emplace_back(e.tabIndex, std::string(e.name) + (e.index == NoIndex ? "" : std::to_string(e.index)));
    }
    std::sort(stops.begin(), stops.end());
    std::vector<std::string> order;
    for (const auto& [tab, name] : stops) order.push_back(name);
    // The designed order, less Picture1, which lies under the staff.
    const std::vector<std::string> designed = {
        "Command1",   "Command21",  "Command22",  "Command23",  "Command24",  "Command25", "Command26",
        "Command27",  "Command31",  "Command32",  "Command33",  "Command34",  "Command28", "Picture2",
        "Command29",  "Command210", "Command211", "Command35",  "Command36",  "Command37", "Command4"};
    EXPECT_EQ(order, designed);
    EXPECT_FALSE(focus::takesFocus(layout::find("Picture1")));
    EXPECT_FALSE(focus::takesFocus(layout::find("lblScore1")));
}

TEST(Focus, TheKeysWalkInPitchOrderWhiteAndBlackAlike) {
    std::vector<std::string> walked;
    for (const Control& key : focus::keysByPitch()) walked.push_back(nameOf(key));
    const std::vector<std::string> expected = {
        "do basso", "tasto nero tra do e re", "re", "tasto nero tra re e mi", "mi", "fa",
        "tasto nero tra fa e sol", "sol", "tasto nero tra sol e la", "la", "tasto nero tra la e si", "si",
        "do alto", "tasto nero tra do alto e re alto", "re alto", "tasto nero tra re alto e mi alto", "mi alto",
        "fa alto"};
    EXPECT_EQ(walked, expected);
    // Each black key stands between the two white keys it is named by.
    const auto keys = focus::keysByPitch();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].element != "Command3") continue;
        ASSERT_TRUE(i > 0 && i + 1 < keys.size());
        const std::string below = nameOf(keys[i - 1]), above = nameOf(keys[i + 1]);
        EXPECT_EQ(nameOf(keys[i]), "tasto nero tra " + (below == "do basso" ? std::string("do") : below) + " e " + above);
    }
}

TEST(Focus, TheArrowsStepToTheNextUsableKeyAndStopAtTheEnds) {
    const auto whiteOff = [](const Control& c) { return c.element != "Command2"; };
    const auto onlyKey5 = [](const Control& c) { return c == Control{"Command2", 5}; };
    const struct {
        Control from;
        int step;
        std::function<bool(const Control&)> usable;
        std::optional<Control> to;
    } table[] = {
        {{"Command2", 1}, +1, everything, Control{"Command3", 1}},
        {{"Command3", 1}, +1, everything, Control{"Command2", 2}},
        {{"Command2", 3}, +1, everything, Control{"Command2", 4}},  // mi to fa: no black key between
        {{"Command2", 8}, -1, everything, Control{"Command2", 7}},  // do alto to si
        {{"Command3", 5}, -1, everything, Control{"Command2", 6}},
        {{"Command2", 11}, +1, everything, std::nullopt},  // the top end
        {{"Command2", 1}, -1, everything, std::nullopt},   // the bottom end
        {{"Command3", 1}, +1, whiteOff, Control{"Command3", 2}},  // the white keys off after a right answer
        {{"Command3", 4}, -1, whiteOff, Control{"Command3", 3}},
        {{"Command3", 7}, +1, whiteOff, std::nullopt},
        {{"Command3", 1}, +1, onlyKey5, Control{"Command2", 5}},
        {{"Command1", NoIndex}, +1, everything, std::nullopt},  // no key
        {{"Picture2", NoIndex}, -1, everything, std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(nameOf(row.from) + " by " + std::to_string(row.step));
        EXPECT_EQ(focus::nextKey(row.from, row.step, row.usable), row.to);
    }
    // Right from the bottom reaches every key once, Left comes back the same way.
    std::vector<Control> up{{"Command2", 1}}, down;
    while (auto next = focus::nextKey(up.back(), +1, everything)) up.push_back(*next);
    down.push_back(up.back());
    while (auto next = focus::nextKey(down.back(), -1, everything)) down.push_back(*next);
    EXPECT_EQ(up, std::vector<Control>(focus::keysByPitch().begin(), focus::keysByPitch().end()));
    EXPECT_EQ(down, std::vector<Control>(up.rbegin(), up.rend()));
}

TEST(Focus, AfterABoxTheChildLandsOnWhatTheyWantNextAndNeverOnADisabledControl) {
    const Control newSound{"Command1"}, replay{"Command4"}, key3{"Command2", 3}, black2{"Command3", 2};
    const auto refusing = [](std::set<std::pair<std::string_view, int>> off) {
        return [off](const Control& c) { return !off.count({c.element, c.index}); };
    };
    const auto allOff = [](const Control& c) { return c == Control{"Command2", 5}; };
    const struct {
        const char* why;
        Operation operation;
        std::optional<Control> had;
        std::function<bool(const Control&)> usable;
        Control to;
    } table[] = {
        {"a right answer", Operation::KeyClicked, key3, refusing({{"Command2", 3}}), newSound},
        {"a right answer, whatever had the focus", Operation::KeyClicked, black2, everything, newSound},
        {"the help over a key", Operation::ShowHelp, key3, everything, key3},
        {"the help over a black key", Operation::ShowHelp, black2, everything, black2},
        {"a count over a key switched off", Operation::ShowWrongCount, key3, refusing({{"Command2", 3}}), newSound},
        {"the help with nothing focused", Operation::ShowHelp, std::nullopt, everything, newSound},
        {"the help after a wrong answer, New sound off", Operation::ShowCorrectCount, std::nullopt,
         refusing({{"Command1", NoIndex}}), replay},
        {"a key off and New sound off", Operation::ShowHelp, key3,
         refusing({{"Command2", 3}, {"Command1", NoIndex}}), replay},
        {"only one key on", Operation::ShowHelp, key3, allOff, Control{"Command2", 5}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(focus::afterBox(row.operation, row.had, row.usable), row.to);
    }
}

}  // namespace
