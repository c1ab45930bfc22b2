// Quintavo: a child hears a note and finds it on the piano.
#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "shells/qt/EventWiring.h"
#include "shells/qt/Form1.h"
#include "game/MenuCommands.h"
#include "shells/qt/PlainStyle.h"
#include "game/Game.h"
#include "shells/qt/QtPlatform.h"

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

    // The window is built at the first touch of one of its elements, once the
    // name prompt and the greeting are answered: the prompt opens as soon as in
    // any Qt program, and the player sees the same boxes in the same order.
    std::optional<Form1> form;
    std::function<void(Form1&)> wire;
    QtPlatform platform([&]() -> Form1& {
        wire(form.emplace());
        return *form;
    });
    quintavo::Game game(platform);
    quintavo::MenuCommands menu(game.state, platform);
    wire = [&](Form1& built) {
        connectEvents(built, game, menu);
        built.onClose = [] { QtPlatform::endNow(0); };  // no farewell, nothing written
    };

    game.run.StartRun();  // before the window is first shown
    Form1& window = platform.form();
    window.adjustSize();
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    window.command1()->setFocus();
    platform.preloadSound();  // so the first click sounds as soon as any other
    QtPlatform::endNow(app.exec());
}
