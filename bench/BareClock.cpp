// The yardstick for what a ticking clock costs: the smallest Qt Widgets
// program whose window shows a framed label rewritten once a second, as the
// game's clock is.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare clock"));
    window.resize(813, 542);
    QLabel clock(&window);
    clock.setGeometry(704, 40, 105, 33);
    clock.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    int left = 15 * 60;
    QTimer timer;
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, &clock, [&] {
        --left;
        clock.setText(QStringLiteral("00:%1:%2").arg(left / 60, 2, 10, QChar('0')).arg(left % 60, 2, 10, QChar('0')));
    });
    timer.start();
    window.show();
    return app.exec();
}
