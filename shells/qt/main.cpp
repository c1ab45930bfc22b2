// Quintavo: a child hears a note and finds it on the piano.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

#include "shells/qt/PlainStyle.h"
#include "shells/qt/QtPlatform.h"
#include "window/Program.h"

namespace {

bool starting = true;

// Without a display the toolkit would abort; say what is wrong instead.
void messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && starting) {
        std::fputs("quintavo: non riesco ad aprire lo schermo: il gioco ha bisogno di un desktop grafico.\n", stderr);
        QtPlatform::endNow(1);
    }
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "quintavo: %s\n", qPrintable(message));
        std::abort();
    }
    // The toolkit's warnings are for developers; keep them in debug builds.
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
#else
    (void)context;
    (void)message;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(messages);
    // Every repaint of this window is small: the clock once a second, a key,
    // a counter. Through X shared memory each one first waits a round trip
    // for the server to be done with the last, which was a third of what the
    // ticking clock cost; the plain protocol just sends the few pixels. A
    // setting of the user's own wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    starting = false;
    QApplication::setApplicationName(QStringLiteral("Quintavo"));
    QApplication::setStyle(new PlainStyle);  // before the first box: buttons without icons

    // Qt's own buttons and texts in Italian: "OK", "Annulla".
    QTranslator qtItalian;
    if (qtItalian.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtItalian);

    QtPlatform platform;
    window::Program program(platform);
    program.start();
    QtPlatform::endNow(app.exec());
}
