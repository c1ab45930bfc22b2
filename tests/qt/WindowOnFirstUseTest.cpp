// The desktop platform builds the main window at the first touch of one of
// its elements: the name prompt and the greeting open before it exists, and
// the window takes the state Timer1 was given before it was built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "game/Game.h"
#include "shells/qt/QtPlatform.h"
#include "shells/qt/Form1.h"

namespace {

struct SeenBox {
    QString text;
    bool windowBuilt;
    QWidget* parent;
};

class WindowOnFirstUseTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    std::optional<Form1> form;
    int builds = 0;
    QtPlatform platform{[this](window::Controller& controller) -> window::Shell& {
        ++builds;
        return form.emplace(controller);
    }};

    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    }

    // Answers each box as it opens, the name prompt with "Anna", after
    // holding it open for holdMs; notes what each box saw.
    std::vector<SeenBox> answerBoxes(int holdMs, std::function<void()> run) {
        std::vector<SeenBox> seen;
        QPointer<QWidget> current;
        QElapsedTimer open;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            if (box != current) {
                current = box;
                open.start();
                QString text;
                if (auto* prompt = qobject_cast<QInputDialog*>(box)) text = prompt->labelText();
                if (auto* message = qobject_cast<QMessageBox*>(box)) text = message->text();
                seen.push_back({text, form.has_value(), box->parentWidget()});
            }
            if (open.elapsed() < holdMs) return;
            if (auto* prompt = qobject_cast<QInputDialog*>(box)) prompt->setTextValue(QStringLiteral("Anna"));
            static_cast<QDialog*>(box)->accept();
        });
        poll.start();
        run();
        return seen;
    }
};

TEST_F(WindowOnFirstUseTest, ThePromptAndTheGreetingOpenBeforeTheWindowIsBuilt) {
    quintavo::Game game(platform);
    // The greeting is held open longer than Timer1's interval: no tick may come.
    const std::vector<SeenBox> seen = answerBoxes(1100, [&] { game.run.StartRun(); });

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Come ti chiami?");
    EXPECT_EQ(seen[1].text, " Anna vediamo se sei un vero campione  ");
    for (const SeenBox& box : seen) {
        EXPECT_FALSE(box.windowBuilt) << box.text.toStdString();
        EXPECT_EQ(box.parent, nullptr) << box.text.toStdString();  // centred on the screen
    }
    ASSERT_EQ(builds, 1);
    EXPECT_EQ(form->label(quintavo::Label::lblnome1)->text(), "Anna");
    EXPECT_EQ(form->label(quintavo::Label::lblconto)->text(), "00:15:00");
    EXPECT_EQ(game.state.RemainingSeconds, 900);
    EXPECT_TRUE(form->timer1()->isActive());
    EXPECT_FALSE(form->isVisible());  // shown by the program once the run has started

    // With the window built, boxes belong to it.
    const std::vector<SeenBox> later = answerBoxes(0, [&] { platform.messageBox("Ciao"); });
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].parent, &*form);
    EXPECT_EQ(builds, 1);
}

TEST_F(WindowOnFirstUseTest, Timer1KeepsTheStateItWasGivenBeforeTheWindowWasBuilt) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        form.reset();
        QtPlatform lazy([this](window::Controller& controller) -> window::Shell& { return form.emplace(controller); });
        lazy.setTimer1Enabled(!enabled);
        lazy.setTimer1Enabled(enabled);
        EXPECT_FALSE(form.has_value());
        lazy.setCaption(quintavo::Label::lblnome1, "Anna");  // the first touch builds it
        ASSERT_TRUE(form.has_value());
        EXPECT_EQ(form->timer1()->isActive(), enabled);
    }
}

}  // namespace
