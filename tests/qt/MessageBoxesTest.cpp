// The game's boxes on small screens, under Qt's offscreen platform with two
// screens: 1280 x 800 and 800 x 600.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <ostream>

#include "shells/qt/QtPlatform.h"
#include "shells/qt/MessageBoxes.h"
#include "shells/qt/Form1.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString repeated(const QString& piece, int times) { return piece.repeated(times); }

struct Screen {
    const char* name;
    QSize size;
};
constexpr Screen Screens[] = {{"1280 x 800", {1280, 800}}, {"800 x 600", {800, 600}}};

QScreen* screenSized(QSize size) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().size() == size) return screen;
    return nullptr;
}

// Runs `check` on the modal box once it shows, then closes it with Enter.
void whileTheBoxShows(const std::function<void(QWidget*)>& check) {
    QTimer::singleShot(0, [check] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        check(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// The box lies within the available area and shows its OK button whole.
void expectOnScreen(QWidget* box) {
    const QRect available = box->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(box->frameGeometry()))
        << box->frameGeometry().width() << " x " << box->frameGeometry().height() << " at "
        << box->frameGeometry().x() << "," << box->frameGeometry().y();
    QPushButton* ok = nullptr;
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->isVisible()) ok = button;
    ASSERT_NE(ok, nullptr);
    const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    EXPECT_TRUE(box->geometry().contains(okOnScreen));
    EXPECT_TRUE(available.contains(okOnScreen));
}

class BoxesTest : public ::testing::Test {
protected:
    QtPlatform platform;
    Form1& form = platform.form();
};

TEST_F(BoxesTest, EveryBoxFitsTheScreenWhateverTheTextAndKeepsItsStartAndEnd) {
    const QString greetingEnd = QStringLiteral(" vediamo se sei un vero campione  ");
    const struct {
        const char* what;
        QString text;
    } texts[] = {
        {"a name of 10 000 characters without a blank", " " + repeated("M", 10000) + greetingEnd},
        {"2000 times \"Anna \"", " " + repeated("Anna ", 2000) + greetingEnd},
        {"a long path", "Non trovo la cartella " + repeated("/cartella", 400) + "/quintavo: permesso negato."},
        {"a short text", QStringLiteral(" Anna vediamo se sei un vero campione  ")},
        {"a long farewell", "Ciao " + repeated("Anna ", 2000) + ", alla prossima sfida!"},
    };
    for (const Screen& screen : Screens) {
        form.setScreen(screenSized(screen.size));
        ASSERT_EQ(form.screen()->size(), screen.size);
        for (const auto& row : texts) {
            SCOPED_TRACE(std::string(screen.name) + ", " + row.what);
            bool shown = false;
            whileTheBoxShows([&](QWidget* box) {
                shown = true;
                EXPECT_EQ(box->screen(), form.screen());
                expectOnScreen(box);
                const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                // All of the shown text lies inside the box.
                EXPECT_TRUE(box->rect().contains(label->geometry()));
                const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1 << 24),
                                                                       Qt::TextWordWrap, label->text());
                EXPECT_LE(needed.width(), label->width()) << "no line runs past the box";
                EXPECT_LE(needed.height(), label->height());
                QString seen = label->text();
                seen.remove(QChar(0x200B));
                if (row.text.size() < 100) {
                    EXPECT_EQ(seen, row.text);
                } else {
                    EXPECT_EQ(seen.left(20), row.text.left(20));
                    EXPECT_EQ(seen.right(20), row.text.right(20));
                }
            });
            platform.messageBox(row.text.toStdString(), "Data 20/12/26");
            EXPECT_TRUE(shown);
        }
    }
}

TEST_F(BoxesTest, TheGreetingWithAShortenedNameIsShownWhole) {
    form.setScreen(screenSized({1280, 800}));
    const QString text = " " + repeated("M", 200) + QStringLiteral("\u2026 vediamo se sei un vero campione  ");
    whileTheBoxShows([&](QWidget* box) {
        expectOnScreen(box);
        QString seen = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        EXPECT_EQ(seen.remove(QChar(0x200B)), text);
    });
    platform.messageBox(text.toStdString());
}

TEST_F(BoxesTest, TheNamePromptFitsTheScreenWithAPastedNameOfAnyLengthAndReturnsItWhole) {
    const QString name = repeated("Anna ", 2000) + repeated("Ω", 10000);
    for (const Screen& screen : Screens) {
        SCOPED_TRACE(screen.name);
        form.setScreen(screenSized(screen.size));
        whileTheBoxShows([&](QWidget* prompt) {
            auto* edit = prompt->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->setText(name);
            QCoreApplication::processEvents();
            expectOnScreen(prompt);
        });
        EXPECT_EQ(QString::fromStdString(platform.inputBox("Come ti chiami?")), name);
    }
}

TEST(BreakableText, RunsWithNoPlaceToBreakGetOneBetweenEveryTwoCharacters) {
    const QString zw(QChar(0x200B));
    EXPECT_EQ(breakableText("Anna vediamo  ", 7), "Anna vediamo  ");
    EXPECT_EQ(breakableText("Ciao Annamaria!  ", 4),
              "Ciao A" + zw + "n" + zw + "n" + zw + "a" + zw + "m" + zw + "a" + zw + "r" + zw + "i" + zw + "a" + zw + "!  ");
    const QString accented = QStringLiteral("e\u0301e\u0301e\u0301");  // é as e and an accent
    EXPECT_EQ(breakableText(accented, 2), QStringLiteral("e\u0301") + zw + QStringLiteral("e\u0301") + zw +
                                              QStringLiteral("e\u0301"));
    const QString once = breakableText(repeated("M", 100));
    EXPECT_EQ(breakableText(once), once) << "breaking twice changes nothing";
    EXPECT_EQ(breakableText(QString()), QString());
}

}  // namespace

int main(int argc, char** argv) {
    // Two screens, the second beside the first.
    QTemporaryFile screens;
    if (!screens.open()) return 1;
    screens.write(R"({"screens": [
        {"name": "wide", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96},
        {"name": "small", "x": 1280, "y": 0, "width": 800, "height": 600, "logicalDpi": 96}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quintavo"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
