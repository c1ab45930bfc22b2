// A second yardstick: a bare Qt program whose first window is the same
// name prompt the game opens first.
#include <QApplication>
#include <QInputDialog>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QInputDialog prompt;
    prompt.setLabelText(QStringLiteral("Come ti chiami?"));
    prompt.exec();
}
