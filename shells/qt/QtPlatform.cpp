#include "shells/qt/QtPlatform.h"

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

#include "shells/qt/Accessibility.h"
#include "shells/qt/Form1.h"
#include "shells/qt/MessageBoxes.h"
#include "sound/DesktopSoundOutput.h"

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

void showMessage(QWidget* parent, const QString& text, const QString& title, QMessageBox::Icon icon = QMessageBox::NoIcon) {
    FittedMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);  // names and paths are shown as they are
    accessible::describeBox(box);
    box.exec();
}

}  // namespace

Form1& QtPlatform::form() {
    if (!form_) {
        form_ = &makeForm_();
        if (!timer1Enabled_) form_->timer1()->stop();  // built with Timer1 on
    }
    return *form_;
}

// Until the window is built the boxes have none for parent: they open
// centred on the screen, modal all the same.
void QtPlatform::messageBox(const std::string& prompt) {
    showMessage(form_, qs(prompt), QApplication::applicationDisplayName());
}

void QtPlatform::messageBox(const std::string& prompt, const std::string& title) {
    showMessage(form_, qs(prompt), qs(title));
}

void QtPlatform::warningBox(const std::string& prompt) {
    showMessage(form_, qs(prompt), QApplication::applicationDisplayName(), QMessageBox::Warning);
}

std::string QtPlatform::inputBox(const std::string& prompt) {
    QInputDialog dialog(form_);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(QApplication::applicationDisplayName());
    dialog.setLabelText(qs(prompt));
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue().toStdString();
}

void QtPlatform::playSound(const std::string& path) { player().play(QFile::encodeName(qs(path)).toStdString()); }

sound::SoundPlayer& QtPlatform::player() {
    if (!player_) player_.emplace(std::make_unique<sound::DesktopSoundOutput>());
    return *player_;
}

std::string QtPlatform::programFolder() { return QCoreApplication::applicationDirPath().toStdString(); }

std::string QtPlatform::recordsDirectory() {
    // Qt 6.4's QStandardPaths takes a relative XDG_DATA_HOME as it is; the
    // XDG base directory rules say to ignore it.
    return recordsDirectoryFor(std::getenv("XDG_DATA_HOME"), QDir::homePath().toStdString());
}

std::string QtPlatform::recordsDirectoryFor(const char* xdgDataHome, const std::string& home) {
    const std::string data = xdgDataHome && xdgDataHome[0] == '/' ? std::string(xdgDataHome) : home + "/.local/share";
    return data + "/quintavo";
}

float QtPlatform::timeOfDay() { return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f; }

std::string QtPlatform::dateText() {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void QtPlatform::setTimer1Enabled(bool on) {
    if (!form_) {
        timer1Enabled_ = on;  // a window built later takes this state
        return;
    }
    if (on && !form_->timer1()->isActive()) form_->timer1()->start();
    if (!on) form_->timer1()->stop();
}

void QtPlatform::setCommand1Enabled(bool on) { form().command1()->setEnabled(on); }
bool QtPlatform::command1Enabled() { return form().command1()->isEnabled(); }
void QtPlatform::setCommand1BackColor(quintavo::Rgb c) { form().command1()->setFace(QColor(c.r, c.g, c.b)); }
void QtPlatform::setKeyEnabled(std::int16_t key, bool on) { form().whiteKey(key)->setEnabled(on); }
bool QtPlatform::keyEnabled(std::int16_t key) { return form().whiteKey(key)->isEnabled(); }
void QtPlatform::setNoteHeadVisible(std::int16_t note, bool on) { form().noteHead(note)->setVisible(on); }
bool QtPlatform::noteHeadVisible(std::int16_t note) { return form().noteHead(note)->isVisibleTo(form().noteHead(note)->parentWidget()); }
void QtPlatform::setLine6Visible(bool on) { form().line6()->setVisible(on); }
bool QtPlatform::line6Visible() { return form().line6()->isVisibleTo(form().line6()->parentWidget()); }

void QtPlatform::setCaption(quintavo::Label label, const std::string& text) {
    form().label(label)->setCaption(qs(text));
}

std::string QtPlatform::caption(quintavo::Label label) { return form().label(label)->text().toStdString(); }

void QtPlatform::tileBackground() { form().tileBackground(); }

void QtPlatform::endNow(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}
