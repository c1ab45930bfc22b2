/*
 * Carries out the game's requests on a Qt desktop: boxes, sounds, folders, date and time, and the
 * state of the main window's widgets. The window is built by the first call that goes through
 * form(), even one that only reads a widget. The boxes and the timer switch look at form_
 * directly, so they work without building it.
 */
#include "DesktopPlatform.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QTime>
#include <cstdio>
#include <cstdlib>

#include "MessageBoxes.h"
#include "window/Accessibility.h"
#include "window/Form1.h"

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

void showMessage(QWidget* parent, const QString& text, const QString& title, QMessageBox::Icon icon = QMessageBox::NoIcon) {
    FittedMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);  // names and paths are shown as they are
    accessible::describeBox(box);
    // Blocks the caller until the box is closed, while Qt goes on handling events, timers
    // included.
    box.exec();
}

}  // namespace

// Only the address of what makeForm_ returns is kept, so that object must outlive every later call
// here. form_ is still null while makeForm_ runs, so nothing it calls may come back through
// form().
Form1& DesktopPlatform::form() {
    if (!form_) {
        form_ = &makeForm_();
        if (!timer1Enabled_) form_->timer1()->stop();  // built with Timer1 on
    }
    return *form_;
}

// Until the window is built the boxes have none for parent: they open
// centred on the screen, modal all the same.
void DesktopPlatform::messageBox(const std::string& prompt) {
    showMessage(form_, qs(prompt), QApplication::applicationDisplayName());
}

void DesktopPlatform::messageBox(const std::string& prompt, const std::string& title) {
    showMessage(form_, qs(prompt), qs(title));
}

void DesktopPlatform::warningBox(const std::string& prompt) {
    showMessage(form_, qs(prompt), QApplication::applicationDisplayName(), QMessageBox::Warning);
}

std::string DesktopPlatform::inputBox(const std::string& prompt) {
    QInputDialog dialog(form_);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(QApplication::applicationDisplayName());
    dialog.setLabelText(qs(prompt));
    dialog.setTextValue(QString());
    // Cancelling gives an empty string, the same as accepting an empty field: the caller cannot
    // tell them apart.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue().toStdString();
}

void DesktopPlatform::playSound(const std::string& path) { sound_.play(QFile::encodeName(qs(path)).toStdString()); }

std::string DesktopPlatform::programFolder() { return QCoreApplication::applicationDirPath().toStdString(); }

std::string DesktopPlatform::recordsDirectory() {
    // Qt 6.4's QStandardPaths takes a relative XDG_DATA_HOME as it is; the
    // XDG base directory rules say to ignore it.
    return recordsDirectoryFor(std::getenv("XDG_DATA_HOME"), QDir::homePath().toStdString());
}

std::string DesktopPlatform::recordsDirectoryFor(const char* xdgDataHome, const std::string& home) {
    // Unset, empty and relative values all fall back to the home folder. With home "/home/u", the
    // value "data" gives "/home/u/.local/share/quintavo", while "/srv/d" gives "/srv/d/quintavo".
    const std::string data = xdgDataHome && xdgDataHome[0] == '/' ? std::string(xdgDataHome) : home + "/.local/share";
    return data + "/quintavo";
}

// Seconds since midnight, with a fraction: half a second past one in the morning is 3600.5. The
// count drops back to 0 at midnight, and late in the day a float holds it only to about 8 ms.
float DesktopPlatform::timeOfDay() { return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f; }

std::string DesktopPlatform::dateText() {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void DesktopPlatform::setTimer1Enabled(bool on) {
    if (!form_) {
        timer1Enabled_ = on;  // a window built later takes this state
        return;
    }
    // Starting a timer that already runs would begin its interval again and put off the next tick,
    // so it is left alone.
    if (on && !form_->timer1()->isActive()) form_->timer1()->start();
    if (!on) form_->timer1()->stop();
}

void DesktopPlatform::setCommand1Enabled(bool on) { form().command1()->setEnabled(on); }
bool DesktopPlatform::command1Enabled() { return form().command1()->isEnabled(); }
void DesktopPlatform::setCommand1BackColor(quintavo::Rgb c) { form().command1()->setFace(QColor(c.r, c.g, c.b)); }
void DesktopPlatform::setKeyEnabled(std::int16_t key, bool on) { form().whiteKey(key)->setEnabled(on); }
bool DesktopPlatform::keyEnabled(std::int16_t key) { return form().whiteKey(key)->isEnabled(); }
void DesktopPlatform::setNoteHeadVisible(std::int16_t note, bool on) { form().noteHead(note)->setVisible(on); }
// isVisible() would also be false while the window itself is hidden; asking relative to the parent
// gives the note head's own setting.
bool DesktopPlatform::noteHeadVisible(std::int16_t note) { return form().noteHead(note)->isVisibleTo(form().noteHead(note)->parentWidget()); }
void DesktopPlatform::setLine6Visible(bool on) { form().line6()->setVisible(on); }
bool DesktopPlatform::line6Visible() { return form().line6()->isVisibleTo(form().line6()->parentWidget()); }

void DesktopPlatform::setCaption(quintavo::Label label, const std::string& text) {
    form().label(label)->setCaption(qs(text));
}

std::string DesktopPlatform::caption(quintavo::Label label) { return form().label(label)->text().toStdString(); }

void DesktopPlatform::tileBackground() { form().tileBackground(); }

void DesktopPlatform::endNow(int status) {
    // _Exit runs no destructors or exit handlers and need not flush stdio, so buffered output is
    // written out first.
    std::fflush(nullptr);
    std::_Exit(status);
}
