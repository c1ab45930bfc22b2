// The Qt window under Qt's offscreen platform, for the window's conformance
// tests: clicks and keys sent as Qt's test library sends them, names read
// through Qt's accessibility interfaces, and the notices taken as a screen
// reader's bridge takes them, from the object that carries them.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "shells/qt/Accessibility.h"
#include "shells/qt/QtPlatform.h"
#include "tests/shells/ShellHarness.h"

namespace shells::test {
namespace {

// Notes each notice as the window hands it to its carrier. Under the
// offscreen platform no screen reader listens and Qt sends no accessibility
// event at all; the end-to-end test with Orca hears the event itself.
class NoticeListener : public QObject {
public:
    std::vector<std::string> heard;

protected:
    bool eventFilter(QObject* carrier, QEvent* event) override {
        if (event->type() == QEvent::DynamicPropertyChange)
            if (QAccessibleInterface* said = QAccessible::queryAccessibleInterface(carrier))
                heard.push_back(said->text(QAccessible::Name).toStdString());
        return false;
    }
};

class QtHarness : public ShellHarness {
public:
    window::WindowPlatform& platform() override { return platform_; }
    Recorded& recorded() override { return platform_; }

    // In the active window, as a click makes it.
    void click(const focus::Control& button) override {
        activate();
        QTest::mouseClick(widget(button), Qt::LeftButton);
    }
    void clickMenu(std::string_view entry) override { form().menuEntry(entry)->trigger(); }
    void press(window::Key key, window::Modifiers modifiers, int held) override {
        // Qt names Shift+Tab Backtab.
        const int code = key == window::Key::Tab && modifiers.shift ? Qt::Key_Backtab : qtKey(key);
        Qt::KeyboardModifiers qt;
        qt.setFlag(Qt::ShiftModifier, modifiers.shift);
        qt.setFlag(Qt::ControlModifier, modifiers.control);
        qt.setFlag(Qt::AltModifier, modifiers.alt);
        qt.setFlag(Qt::MetaModifier, modifiers.logo);
        type(code, qt, held);
    }
    void pressSpace(int held) override { type(Qt::Key_Space, Qt::NoModifier, held); }
    void tick() override { QMetaObject::invokeMethod(form().timer1(), "timeout"); }
    // As the microphone's thread hands them on: queued for the window's thread.
    void hear(int pitchClass) override { deliver([&] { platform_.microphoneHeard(pitchClass); }); }
    void hearLevel(double level) override { deliver([&] { platform_.microphoneLevel(level); }); }
    void microphoneFails(const std::string& reason) override { deliver([&] { platform_.microphoneStopped(reason); }); }

    std::optional<focus::Control> focus() override {
        activate();
        return form().controlOf(QApplication::focusWidget());
    }
    bool enabled(const focus::Control& control) override { return widget(control)->isEnabled(); }
    std::string name(const layout::Element& e) override { return text(e, QAccessible::Name); }
    std::string description(const layout::Element& e) override { return text(e, QAccessible::Description); }
    std::vector<std::string> notices() override { return listener_.heard; }
    bool checked(std::string_view entry) override {
        QAction* action = form().menuEntry(entry);
        for (QWidget* list : widgetsOf(action))
            if (QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(list))
                for (int i = 0; i < menu->childCount(); ++i)
                    if (menu->child(i)->text(QAccessible::Name) == action->text()) return menu->child(i)->state().checked;
        ADD_FAILURE() << "no menu item reads " << action->text().toStdString();
        return false;
    }
    std::optional<int> meterValue() override {
        QAccessibleInterface* meter =
            QAccessible::queryAccessibleInterface(form().element(layout::MicrophoneMeter, layout::NoIndex));
        if (!meter || meter->state().invisible || !meter->valueInterface()) return std::nullopt;
        return meter->valueInterface()->currentValue().toInt();
    }
    bool shownPressed(const focus::Control& c) override { return static_cast<QAbstractButton*>(widget(c))->isDown(); }
    layout::Rect place(const layout::Element& e) override {
        const QWidget* w = form().element(e.name, e.index);
        const QPoint at = w->mapTo(form().surface(), QPoint(0, 0));
        return {at.x(), at.y(), w->width(), w->height()};
    }
    std::optional<focus::Control> elementAt(int x, int y) override {
        QWidget* w = form().surface()->childAt(x, y);
        while (w && w->parentWidget() != form().surface()) w = w->parentWidget();
        return w ? form().controlOf(w) : std::nullopt;
    }

private:
    Form1& form() { return platform_.form(); }
    // Runs what the microphone's thread would, then the window's queue.
    template <typename Call>
    void deliver(Call call) {
        call();
        QCoreApplication::processEvents();
    }
    static QList<QWidget*> widgetsOf(QAction* action) {
        QList<QWidget*> widgets;
        for (QObject* o : action->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(o)) widgets.append(w);
        return widgets;
    }
    // The window built at the first touch, as the program builds it, and listened to.
    window::Shell& build(window::Controller& controller) {
        Form1& made = form_.emplace(controller);
        if (QAccessibleInterface* carrier = accessible::notice(made)) carrier->object()->installEventFilter(&listener_);
        return made;
    }
    QWidget* widget(const focus::Control& c) { return form().element(c.element, c.index); }
    std::string text(const layout::Element& e, QAccessible::Text which) {
        return QAccessible::queryAccessibleInterface(form().element(e.name, e.index))->text(which).toStdString();
    }
    // As the window system delivers a key: to the focused widget, its
    // repeats while held flagged as such, then its release.
    void type(int code, Qt::KeyboardModifiers modifiers, int held) {
        activate();
        const QString text = code == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent down(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(QApplication::focusWidget(), &down);
        for (int i = 0; i < held; ++i) {
            QKeyEvent repeatUp(QEvent::KeyRelease, code, modifiers, text, true);
            QApplication::sendEvent(QApplication::focusWidget(), &repeatUp);
            QKeyEvent repeat(QEvent::KeyPress, code, modifiers, text, true);
            QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        }
        QKeyEvent up(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(QApplication::focusWidget(), &up);
    }
    // Focus follows only in the active window.
    void activate() {
        if (QApplication::activeWindow() != &form()) {
            QApplication::setActiveWindow(&form());
            (void)QTest::qWaitForWindowActive(&form());
        }
    }
    static int qtKey(window::Key key) {
        switch (key) {
            case window::Key::Tab: return Qt::Key_Tab;
            case window::Key::Left: return Qt::Key_Left;
            case window::Key::Right: return Qt::Key_Right;
            case window::Key::Enter: return Qt::Key_Return;
        }
        return 0;
    }
    NoticeListener listener_;
    RecordingPlatform<QtPlatform> platform_{[this](window::Controller& c) -> window::Shell& { return build(c); }};
    std::optional<Form1> form_;  // goes before the platform, whose Controller it calls
};

}  // namespace

std::unique_ptr<ShellHarness> makeHarness() { return std::make_unique<QtHarness>(); }

}  // namespace shells::test
