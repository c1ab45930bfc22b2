#include "shells/qt/MessageBoxes.h"

#include <QLayout>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QWindow>
#include <algorithm>

#include "window/BoxText.h"

namespace {

constexpr QChar ZeroWidthSpace(0x200B);

// Before a window manager has framed a window its frame is not known; room
// is kept for a usual title bar and border.
constexpr QMargins UsualFrame(8, 40, 8, 8);

// Where the box itself may lie on its screen, inside its frame.
QRect roomOnScreen(const QWidget* window) {
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) frame = UsualFrame;
    return window->screen()->availableGeometry().marginsRemoved(frame);
}

// Positions in `text` at which a character (a grapheme cluster) begins, and its end.
std::vector<qsizetype> characterStarts(const QString& text) {
    std::vector<qsizetype> starts;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at != -1; at = characters.toNextBoundary()) starts.push_back(at);
    if (starts.back() != text.size()) starts.push_back(text.size());
    return starts;
}

// The first and last characters of `text`, `kept` of them in all, around "…".
QString shortenedInTheMiddle(const QString& text, const std::vector<qsizetype>& starts, std::size_t kept) {
    const std::size_t characters = starts.size() - 1;
    if (kept >= characters) return text;
    const auto [head, tail] = boxtext::keptOf(kept);
    return text.left(starts[head]) + QStringLiteral("\u2026") + text.mid(starts[characters - tail]);
}

}  // namespace

QString breakableText(const QString& text, int longest) {
    QString result;
    result.reserve(text.size());
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype to = breaks.toNextBoundary(); to != -1; to = breaks.toNextBoundary()) {
        // A run up to the next place to break, without the blanks that end it.
        qsizetype end = to;
        while (end > from && text[end - 1].isSpace()) --end;
        const QString run = text.mid(from, end - from);
        const std::vector<qsizetype> starts = characterStarts(run);
        if (static_cast<qsizetype>(starts.size()) - 1 <= longest) {
            result += run;
        } else {
            for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
                if (i > 0) result += ZeroWidthSpace;
                result += run.mid(starts[i], starts[i + 1] - starts[i]);
            }
        }
        result += text.mid(end, to - end);
        from = to;
    }
    return result;
}

void FittedMessageBox::showEvent(QShowEvent* event) {
    if (whole_.isNull()) {
        whole_ = breakableText(text());
        ++opened_;
    }
    setText(whole_);
    QMessageBox::showEvent(event);  // Qt sizes the box to its text here
    const QRect room = roomOnScreen(this);
    if (!fitsIn(room)) {
        // Keep as many characters as leave the box within the screen.
        const std::vector<qsizetype> starts = characterStarts(whole_);
        const std::size_t fitting = boxtext::mostThatFit(starts.size() - 1, [&](std::size_t kept) {
            setText(shortenedInTheMiddle(whole_, starts, kept));
            return fitsIn(room);
        });
        setText(shortenedInTheMiddle(whole_, starts, fitting));
        fitsIn(room);
    }
    // Centred on the main window when it shows, else on the screen; inside the room.
    QRect placed = geometry();
    placed.moveCenter(parentWidget() && parentWidget()->isVisible() ? parentWidget()->window()->geometry().center()
                                                                   : room.center());
    placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() + 1 - placed.width())));
    placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() + 1 - placed.height())));
    setGeometry(placed);
}

bool FittedMessageBox::fitsIn(const QRect& room) {
    // Qt may make a box as wide as a small screen, frame not counted.
    if (width() > room.width()) {
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(room.width())
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(room.width(), height);
    }
    return height() <= room.height();
}
