#pragma once
// The window's own drawing surface. What is painted on it is kept in a
// pixmap, so it comes back unchanged after the window is covered,
// minimised or restored.
#include <QPixmap>
#include <QWidget>

class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(QSize size, QWidget* parent);
    void paintPicture(const QPixmap& picture, QPoint topLeft);
    const QPixmap& painted() const { return painted_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap painted_;
};
