#include "Elements.h"

#include <QPainter>
#include <algorithm>
#include <limits>

#include "Fonts.h"

using layout::px;

QRect pixelGeometry(const layout::Element& e) {
    if (e.kind != layout::Kind::Line) return {px(e.left), px(e.top), px(e.width), px(e.height)};
    const int x1 = px(e.left), y1 = px(e.top), x2 = px(e.width), y2 = px(e.height);
    const int before = (e.lineWidth - 1) / 2;
    if (y1 == y2) return {std::min(x1, x2), y1 - before, std::abs(x2 - x1) + 1, e.lineWidth};
    return {x1 - before, std::min(y1, y2), e.lineWidth, std::abs(y2 - y1) + 1};
}

CaptionLabel::CaptionLabel(const layout::Element& e, QWidget* parent)
    : QLabel(parent), autoSize_(e.flags & layout::AutoSize) {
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
    if (!(e.flags & layout::SystemText)) colours.setColor(QPalette::WindowText, e.colour);
    else colours.setColor(QPalette::WindowText, colours.color(QPalette::ButtonText));
    setPalette(colours);
    setText(QString::fromUtf8(e.caption.data(), static_cast<int>(e.caption.size())));
    place(pixelGeometry(e));
    designed_ = geometry();
    designedAdvance_ = fontMetrics().horizontalAdvance(text());
}

void CaptionLabel::setCaption(const QString& caption) {
    setText(caption);
    if (autoSize_) {
        const int wider = fontMetrics().horizontalAdvance(caption) - designedAdvance_;
        QRect grown(designed_.topLeft(), QSize(designed_.width() + std::max(0, wider), designed_.height()));
        const int room = roomToTheRight();
        if (grown.right() >= room) grown.moveRight(std::max(room - 1, grown.width() - 1));
        place(grown);
    }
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

int CaptionLabel::roomToTheRight() const {
    // Siblings later in the list are stacked above this label.
    int room = std::numeric_limits<int>::max();
    const QObjectList& siblings = parentWidget()->children();
    for (auto it = std::find(siblings.begin(), siblings.end(), this); it != siblings.end(); ++it) {
        const auto* above = qobject_cast<const QWidget*>(*it);
        if (!above || above == this || above->isHidden()) continue;
        const QRect r = above->geometry();
        const bool level = r.top() <= designed_.bottom() && r.bottom() >= designed_.top();
        if (level && r.left() > designed_.right()) room = std::min(room, r.left());
    }
    return room;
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
