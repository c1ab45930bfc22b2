// The yardstick: the smallest Qt Widgets program whose window, of the game's
// size, shows a line of text. Any window with words in it loads the font
// stack, which is most of what it costs beyond an empty one; with --empty it
// shows an empty widget instead, for the figure of the toolkit alone.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(813, 542);
    QLabel caption(QStringLiteral("Bare"), &window);
    caption.move(16, 16);
    caption.setVisible(!(argc > 1 && std::strcmp(argv[1], "--empty") == 0));
    window.show();
    return app.exec();
}
