#include "shells/qt/QtPlatform.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QInputDialog>
#include <QSettings>
#include <QTime>
#include <cstdio>
#include <cstdlib>

#include "shells/qt/Accessibility.h"
#include "shells/qt/MessageBoxes.h"
#include "sound/ModuleExports.h"
#include "sound/ModuleOutputs.h"
#include "sound/SoundModule.h"

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

std::unique_ptr<sound::OutputChooser> desktopSound() { return std::make_unique<sound::ModuleOutputs>(); }

// The microphone of the sound server, from its module: a desktop without
// one loads nothing more.
std::unique_ptr<sound::SoundCapture> desktopMicrophone() {
    return sound::SoundModule("quintavo_pulse_sound.so").make<sound::SoundCapture>(sound::factory::Capture);
}

void onTheWindowsThread(std::function<void()> call) {
    QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
}

}  // namespace

QtPlatform::QtPlatform()
    : DesktopPlatform(
          [this](window::Controller& controller) -> window::Shell& {
              form_.emplace(controller).onClose = [] { endNow(0); };  // no farewell, nothing written
              return *form_;
          },
          desktopSound, desktopMicrophone, onTheWindowsThread) {}

QtPlatform::QtPlatform(MakeShell makeShell)
    : DesktopPlatform(std::move(makeShell), desktopSound, desktopMicrophone, onTheWindowsThread) {}

// Until the window is built the boxes have none for parent: they open
// centred on the screen, modal all the same.
QWidget* QtPlatform::boxParent() { return built() ? &form() : nullptr; }

void QtPlatform::showMessage(const window::Box& shown) {
    FittedMessageBox box(shown.kind == window::Box::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                         shown.title ? qs(*shown.title) : QApplication::applicationDisplayName(), qs(shown.text),
                         QMessageBox::Ok, boxParent());
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);  // names and paths are shown as they are
    accessible::describeBox(box, qs(shown.spoken));
    box.exec();
}

std::string QtPlatform::askText(const window::Box& prompt) {
    QInputDialog dialog(boxParent());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(QApplication::applicationDisplayName());
    dialog.setLabelText(qs(prompt.text));
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue().toStdString();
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

quintavo::CalendarDate QtPlatform::today() {
    const QDate date = QDate::currentDate();
    return {date.year(), date.month(), date.day()};
}

namespace {

QSettings settings() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, "quintavo", "quintavo"); }
constexpr char ListeningKey[] = "microfono/ascolta";

}  // namespace

bool QtPlatform::listeningWasOn() { return settings().value(ListeningKey, false).toBool(); }
void QtPlatform::rememberListening(bool on) { settings().setValue(ListeningKey, on); }

void QtPlatform::endNow(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}
