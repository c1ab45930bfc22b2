#include "shells/qt/Elements.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "shells/qt/Fonts.h"

QRect toQRect(const layout::Rect& r) { return {r.x, r.y, r.width, r.height}; }
QColor toQColor(const layout::Rgb& c) { return {c.r, c.g, c.b}; }
QRect pixelGeometry(const layout::Element& e) { return toQRect(layout::pixelRect(e)); }

CaptionLabel::CaptionLabel(const layout::Element& e, QWidget* parent) : QLabel(parent), element_(e) {
    setObjectName(QString::fromUtf8(e.name.data(), static_cast<int>(e.name.size())));
    setTextFormat(Qt::PlainText);  // a name is shown as typed, never as markup
    setFont(fontFor(e.font));
    setIndent(0);  // a framed QLabel would otherwise indent its text by half an "x"
    setMargin(0);
    setAlignment(((e.flags & layout::Centred) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    if (e.flags & layout::Border) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }
    QPalette colours = palette();
    if (e.colour && !(e.flags & layout::SystemText)) colours.setColor(QPalette::WindowText, toQColor(*e.colour));
    else colours.setColor(QPalette::WindowText, colours.color(QPalette::ButtonText));
    setPalette(colours);
    setText(QString::fromUtf8(e.caption.data(), static_cast<int>(e.caption.size())));
    place(pixelGeometry(e));
    designedAdvance_ = fontMetrics().horizontalAdvance(text());
}

void CaptionLabel::setCaption(const QString& caption) {
    setText(caption);
    if (element_.flags & layout::AutoSize)
        place(toQRect(layout::grownRect(element_, fontMetrics().horizontalAdvance(caption), designedAdvance_)));
    emit captionChanged(caption);
}

// The clock and the counters: the frame as any label's, the digits from
// characters laid out once.
void CaptionLabel::paintEvent(QPaintEvent* event) {
    if (!isEnabled() || !DigitText::suits(text())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    digits_.draw(painter, contentsRect(), alignment(), text(), font());
}

// A label's size is only ever what this class gives it. Held fixed, a new
// caption does not send its parent a request to lay it out again, which
// would be one more event on every tick of the clock.
void CaptionLabel::place(const QRect& geometry) {
    setFixedSize(geometry.size());
    move(geometry.topLeft());
}

LineElement::LineElement(const layout::Element& e, QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromUtf8(e.name.data(), static_cast<int>(e.name.size())));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(pixelGeometry(e));
    setVisible(!(e.flags & layout::Hidden));
}

void LineElement::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), palette().color(QPalette::WindowText));
}

OvalElement::OvalElement(const layout::Element& e, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Shape1_%1").arg(e.index));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(pixelGeometry(e));
    setVisible(!(e.flags & layout::Hidden));
}

void OvalElement::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect().adjusted(2, 2, -2, -2);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

MeterElement::MeterElement(const layout::Element& e, QWidget* parent)
    : QFrame(parent), colour_(e.colour ? toQColor(*e.colour) : palette().color(QPalette::Highlight)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::white);
    setPalette(back);
    setGeometry(pixelGeometry(e));
    setVisible(!(e.flags & layout::Hidden));
}

// A reader reads the value when asked and is never told of it changing:
// Orca would speak the level of the room every few seconds over the game.
void MeterElement::setLevel(double level) {
    if (level == level_) return;
    level_ = level;
    update();
}

void MeterElement::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect inside = contentsRect();
    const int filled = static_cast<int>(inside.height() * level_ + 0.5);
    QPainter(this).fillRect(inside.x(), inside.bottom() + 1 - filled, inside.width(), filled, colour_);
}
