// What a screen reader is told about the window, read through Qt's
// accessibility interfaces under the offscreen platform.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QMessageBox>
#include <vector>

#include "shells/qt/Accessibility.h"
#include "shells/qt/Form1.h"
#include "shells/qt/QtPlatform.h"
#include "window/AccessibleNames.h"

namespace {

using quintavo::Label;

QString nameOf(QAccessibleInterface* i) { return i->text(QAccessible::Name); }
QString descriptionOf(QAccessibleInterface* i) { return i->text(QAccessible::Description); }

class AccessibilityTest : public ::testing::Test {
protected:
    // The window as the program builds it, told its names by its Controller.
    QtPlatform platform;
    Form1& form = platform.form();
    QAccessibleInterface* a(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    QAccessibleInterface* a(std::string_view name, int index = layout::NoIndex) { return a(form.element(name, index)); }
    void caption(Label label, const char* text) { platform.setCaption(label, text); }
    QAccessibleInterface* surface() { return a(form.surface()); }
    std::vector<QAccessibleInterface*> children(QAccessibleInterface* parent) {
        std::vector<QAccessibleInterface*> list;
        for (int i = 0; i < parent->childCount(); ++i) list.push_back(parent->child(i));
        return list;
    }
};

TEST_F(AccessibilityTest, KeysAndButtonsAreNamedByWhatTheyAre) {
    const struct {
        const char* element;
        int index;
        const char* name;
        const char* description;
    } table[] = {
        {"Command2", 1, "do basso", ""},   {"Command2", 2, "re", ""},       {"Command2", 3, "mi", ""},
        {"Command2", 4, "fa", ""},         {"Command2", 5, "sol", ""},      {"Command2", 6, "la", ""},
        {"Command2", 7, "si", ""},         {"Command2", 8, "do alto", ""},  {"Command2", 9, "re alto", ""},
        {"Command2", 10, "mi alto", ""},   {"Command2", 11, "fa alto", ""},
        {"Command3", 1, "tasto nero tra do e re", ""},
        {"Command3", 2, "tasto nero tra re e mi", ""},
        {"Command3", 3, "tasto nero tra fa e sol", ""},
        {"Command3", 4, "tasto nero tra sol e la", ""},
        {"Command3", 5, "tasto nero tra la e si", ""},
        {"Command3", 6, "tasto nero tra do alto e re alto", ""},
        {"Command3", 7, "tasto nero tra re alto e mi alto", ""},
        // The help's "button with the treble clef" leads here.
        {"Command1", layout::NoIndex, "Nuovo suono", "Con la chiave di violino. Per ascoltare un nuovo suono cliccami."},
        {"Command4", layout::NoIndex, "Riascolto la nota", "Per ascoltare di nuovo la nota cliccami."},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.element) + " " + std::to_string(row.index));
        QAccessibleInterface* button = a(row.element, row.index);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(nameOf(button), QString::fromUtf8(row.name));
        EXPECT_EQ(descriptionOf(button), QString::fromUtf8(row.description));
    }
    // The captions and tooltips stay as the player sees them: none on the white keys, "2" on the black.
    EXPECT_EQ(form.whiteKey(1)->text(), "");
    EXPECT_EQ(form.blackKey(1)->text(), "2");
    EXPECT_EQ(form.command1()->toolTip(), "Per ascoltare un nuovo suono cliccami.");
}

TEST_F(AccessibilityTest, ADisabledKeyIsUnavailable) {
    form.whiteKey(3)->setEnabled(false);
    EXPECT_TRUE(a(form.whiteKey(3))->state().disabled);
    EXPECT_FALSE(a(form.whiteKey(4))->state().disabled);
}

TEST_F(AccessibilityTest, CountersAndClockSayWhatTheyCountAndFollowTheirCaptions) {
    caption(Label::lblScore, "3");
    caption(Label::lblScore1, "1");
    caption(Label::lblconto, "00:12:34");
    EXPECT_EQ(nameOf(a(form.label(Label::lblScore))), "Risposte esatte: 3");
    EXPECT_EQ(descriptionOf(a(form.label(Label::lblScore))), "Questo è il tuo punteggio. Forza con il  record");
    EXPECT_EQ(nameOf(a(form.label(Label::lblScore1))), "Risposte errate: 1");
    EXPECT_EQ(nameOf(a(form.label(Label::lblconto))), "Tempo restante 00:12:34");
    caption(Label::lblScore, "10");
    EXPECT_EQ(nameOf(a(form.label(Label::lblScore))), "Risposte esatte: 10");
    EXPECT_EQ(form.label(Label::lblScore)->text(), "10");  // the caption itself is untouched
}

TEST_F(AccessibilityTest, TheTopRowReadsAsOneSentenceEvenWithNoRecord) {
    const struct {
        const char* holder;
        const char* score;
        const char* sentence;
    } table[] = {
        {"Giulia", "12", "Il record è di Giulia con punti 12"},
        {"Zoë", "3", "Il record è di Zoë con punti 3"},
        {"", "7", "Il record è di 7 punti"},  // a holder who gave no name
        {"", "", "Ancora nessun record"},     // the first run: empty files
        {"  ", " ", "Ancora nessun record"},
        {"Giulia", "", "Ancora nessun record"},
    };
    for (const auto& row : table) {
        caption(Label::lblnome, row.holder);
        caption(Label::lblpunti, row.score);
        EXPECT_EQ(nameOf(a("Label2")), QString::fromUtf8(row.sentence)) << row.holder << "/" << row.score;
    }
    caption(Label::lblnome1, "Marco");
    EXPECT_EQ(nameOf(a("Label1")), "Sfidante: Marco");
    caption(Label::lblnome1, "");
    EXPECT_EQ(nameOf(a("Label1")), "Sfidante");
}

TEST_F(AccessibilityTest, TheStaffTellsTheNoteHeadOnViewAndNothingWhileNoneIs) {
    QAccessibleInterface* staff = a("Picture2");
    EXPECT_EQ(staff->role(), QAccessible::Graphic);
    EXPECT_EQ(nameOf(staff), "Pentagramma");
    EXPECT_EQ(descriptionOf(staff), "");
    const struct {
        int head;
        const char* description;
    } table[] = {{3, "sul pentagramma: mi"}, {1, "sul pentagramma: do basso"}, {8, "sul pentagramma: do alto"}};
    for (const auto& row : table) {
        platform.setNoteHeadVisible(static_cast<std::int16_t>(row.head), true);
        EXPECT_EQ(descriptionOf(staff), QString::fromUtf8(row.description));
        platform.setNoteHeadVisible(static_cast<std::int16_t>(row.head), false);
        EXPECT_EQ(descriptionOf(staff), "");
    }
}

TEST_F(AccessibilityTest, TheTreeHoldsOnlyWhatIsToldAndEachThingOnce) {
    const std::vector<QAccessibleInterface*> onSurface = children(surface());
    ASSERT_EQ(onSurface.size(), 5u + 11 + 7 + 2 + 1 + 1);  // labels, keys, buttons, staff, the microphone's meter
    for (std::size_t i = 0; i < onSurface.size(); ++i) {
        QAccessibleInterface* child = onSurface[i];
        SCOPED_TRACE(child->object()->objectName().toStdString());
        EXPECT_FALSE(nameOf(child).isEmpty());
        EXPECT_NE(child->role(), QAccessible::Client);
        EXPECT_EQ(child->parent(), surface());
        EXPECT_EQ(surface()->indexOfChild(child), static_cast<int>(i));
    }
    for (const char* left : {"Picture1", "Line7", "Line8", "tempo", "lblnome", "Label3", "lblpunti", "lblnome1"})
        EXPECT_EQ(surface()->indexOfChild(a(left)), -1) << left;
    for (int index : {0, 1}) EXPECT_EQ(surface()->indexOfChild(a("Label6", index)), -1) << "Label6 " << index;
    EXPECT_EQ(a("Picture2")->childCount(), 0) << "the staff's lines and heads are drawing only";
    platform.setNoteHeadVisible(2, true);
    EXPECT_EQ(a("Picture2")->childCount(), 0);
}

TEST_F(AccessibilityTest, TheTopmostElementIsFoundAtAPoint) {
    form.show();
    const QPoint blackKey = form.blackKey(1)->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(surface()->childAt(blackKey.x(), blackKey.y()), a(form.blackKey(1)));
    const QPoint onStaff = form.element("Picture2")->mapToGlobal(QPoint(40, 40));  // over Picture1
    EXPECT_EQ(surface()->childAt(onStaff.x(), onStaff.y()), a("Picture2"));
}

TEST_F(AccessibilityTest, AWrongAnswerIsSaidAsANotificationOutsideTheTree) {
    // (Under the offscreen platform no reader listens, so the event itself is
    // met in the end-to-end test with Orca.)
    QAccessibleInterface* said = accessible::notice(form);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->role(), QAccessible::Notification);
    EXPECT_EQ(said->parent()->role(), QAccessible::StatusBar) << "so that a reader says its words alone";
    EXPECT_EQ(nameOf(said), "");
    for (const char* count : {"1", "2", "12"}) {
        caption(Label::lblScore1, count);
        EXPECT_EQ(nameOf(said), QString("sbagliato, risposte errate: ") + count);
    }
    caption(Label::lblScore, "1");  // a right answer
    EXPECT_EQ(nameOf(said), "sbagliato, risposte errate: 12");
    // Nothing of it is in the tree a reader walks, nor on the window.
    for (QAccessibleInterface* parent : {a(&form), surface()})
        for (QAccessibleInterface* child : children(parent)) {
            EXPECT_NE(child->role(), QAccessible::StatusBar);
            EXPECT_NE(child->role(), QAccessible::Notification);
        }
    EXPECT_EQ(said->rect(), QRect());
}

TEST(AccessibleBox, AMessageBoxIsAnAlertThatReadsItsTextOnceAsItIsSaid) {
    const struct {
        const char* text;
        const char* said;
    } table[] = {
        {" Anna vediamo se sei un vero campione  ", " Anna vediamo se sei un vero campione  "},
        {"Ok ho registrato il tuo record, C A M P I O N E", "Ok ho registrato il tuo record, campione"},
    };
    for (const auto& row : table) {
        QMessageBox box(QMessageBox::NoIcon, "Quintavo", QString::fromUtf8(row.text), QMessageBox::Ok);
        accessible::describeBox(box, QString::fromStdString(accessible::spokenText(row.text)));
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        EXPECT_EQ(nameOf(alert), "Quintavo");
        EXPECT_EQ(descriptionOf(alert), "") << "the text once, by its label";
        std::vector<QString> labels;
        for (int i = 0; i < alert->childCount(); ++i)
            if (alert->child(i)->role() == QAccessible::StaticText && !nameOf(alert->child(i)).isEmpty())
                labels.push_back(nameOf(alert->child(i)));  // not the empty icon
        EXPECT_EQ(labels, std::vector<QString>{QString::fromUtf8(row.said)});
        EXPECT_EQ(box.text(), QString::fromUtf8(row.text));  // shown as designed
    }
}

}  // namespace
