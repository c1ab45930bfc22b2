#include "shells/qt/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

#include "shells/qt/Accessibility.h"
#include "shells/qt/Fonts.h"
#include "shells/qt/PictureFiles.h"
#include "window/Events.h"
#include "window/Menu.h"
#include "window/TileBackground.h"

using layout::Element;
using layout::Kind;
using layout::keyOf;
using layout::px;

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// A menu bar that Alt alone opens once per press. While a screen reader
// listens, Qt's AT-SPI bridge holds back each key event from the window
// system and posts the program a copy once the reader has seen it. Qt's menu
// bar reads Alt alone off both: now and then the copy of Alt closed the bar
// it had just opened, or a late copy of the key before cancelled the Alt
// pressed since. It reads only the window system's own key events, which
// come in the order they were typed.
class MenuBar : public QMenuBar {
public:
    using QMenuBar::QMenuBar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (key && !event->spontaneous()) return false;  // a copy, or no key of the player's
        return QMenuBar::eventFilter(watched, event);
    }
};

QIcon makeWindowIcon() {
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) icon.addPixmap(pictures::pixmap(layout::WindowIcon, ratio));
    return icon;
}

}  // namespace

Form1::Form1(window::Controller& controller) : controller_(controller) {
    setWindowTitle(text(layout::WindowCaption));
    setWindowIcon(makeWindowIcon());
    surface_ = new Surface({px(layout::ClientWidth), px(layout::ClientHeight)}, this);
    setCentralWidget(surface_);
    surface_->setCursor(pictures::cursor(layout::WindowPointer, devicePixelRatio()));
    buildElements();
    buildMenu();
    accessible::shapeTree([this](const layout::Element& e) { return element(e); });
    noticeCarrier_ = accessible::makeNoticeCarrier(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);  // the player cannot resize it

    timer1_.setTimerType(Qt::PreciseTimer);
    timer1_.setInterval(events::Timer1Interval);
    connect(&timer1_, &QTimer::timeout, this, [this] { controller_.handle(events::Source::Tick, events::Timer1); });
    timer1_.start();  // on from the start; the run's start stops it until the clock is armed
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (const auto control = controlOf(now)) controller_.focusArrived(*control);
    });
}

// The window's closing moves the focus while it is no longer a Form1.
Form1::~Form1() { disconnect(focusWatch_); }

void Form1::buildElements() {
    const qreal ratio = devicePixelRatio();
    for (const Element& e : layout::windowElements()) {
        QWidget* widget = nullptr;
        switch (e.kind) {
            case Kind::Label: widget = new CaptionLabel(e, surface_); break;
            case Kind::Line: widget = new LineElement(e, surface_); break;
            case Kind::Oval: break;
            case Kind::Meter: widget = new MeterElement(e, surface_); break;
            case Kind::Button: {
                auto* button = new GraphicalButton(surface_);
                button->setGeometry(pixelGeometry(e));
                if (e.colour) button->setFace(toQColor(*e.colour));
                button->setText(text(e.caption));
                button->setFont(fontFor(e.font));
                if (e.picture)
                    button->setPictures(pictures::pixmap(*e.picture, ratio),
                                        e.disabledPicture ? pictures::pixmap(*e.disabledPicture, ratio) : QPixmap());
                connect(button, &QPushButton::clicked, this,
                        [this, &e] { controller_.handle(events::Source::Click, e.name, e.index); });
                widget = button;
                break;
            }
            case Kind::PictureBox: {
                QFrame* box = e.picture ? static_cast<QFrame*>(new QLabel(surface_)) : new PictureBox(surface_);
                box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                box->setLineWidth(layout::PictureBoxBorder);
                box->setGeometry(pixelGeometry(e));
                box->setFocusPolicy(Qt::StrongFocus);
                if (auto* picture = qobject_cast<QLabel*>(box)) {
                    picture->setPixmap(pictures::pixmap(*e.picture, ratio));
                } else if (e.colour) {
                    box->setAutoFillBackground(true);
                    QPalette back = box->palette();
                    back.setColor(QPalette::Window, toQColor(*e.colour));
                    box->setPalette(back);
                }
                widget = box;
                break;
            }
        }
        if (e.kind == Kind::Button || e.kind == Kind::PictureBox)
            widget->setCursor(e.pointer ? pictures::cursor(*e.pointer, ratio) : QCursor(Qt::ArrowCursor));
        if (!e.tooltip.empty()) widget->setToolTip(text(e.tooltip));
        widget->setObjectName(text(keyOf(e.name, e.index)));
        elements_[keyOf(e.name, e.index)] = widget;
        controls_[widget] = {e.name, e.index};
        if (e.tabIndex != layout::NoTab && !focus::takesFocus(e)) widget->setFocusPolicy(Qt::NoFocus);
    }
    // The window's keys, before the control with the focus gets them.
    for (auto& [key, widget] : elements_) widget->installEventFilter(this);
    installEventFilter(this);

    // The staff: positions are inside Picture2's border.
    QWidget* staff = element("Picture2");
    const int border = layout::PictureBoxBorder;
    for (const Element& e : layout::staffElements()) {
        QWidget* widget = e.kind == Kind::Oval ? static_cast<QWidget*>(new OvalElement(e, staff))
                                               : static_cast<QWidget*>(new LineElement(e, staff));
        widget->move(widget->pos() + QPoint(border, border));
        widget->setObjectName(text(keyOf(e.name, e.index)));
        elements_[keyOf(e.name, e.index)] = widget;
    }
}

void Form1::buildMenu() {
    setMenuBar(new MenuBar(this));
    // A face of the window's own, so the bar looks the same on every desktop.
    menuBar()->setFont(fontFor(layout::MenuFont));
    std::map<std::string_view, QMenu*> lists;
    for (const layout::MenuEntry& entry : layout::Menu) {
        QAction* action = nullptr;
        if (layout::opensList(entry)) {
            QMenu* list = menuBar()->addMenu(text(entry.caption));
            lists[entry.name] = list;
            action = list->menuAction();
        } else if (!entry.parent.empty()) {
            action = lists.at(entry.parent)->addAction(text(entry.caption));
        } else {
            action = menuBar()->addAction(text(entry.caption));
        }
        action->setObjectName(text(entry.name));
        action->setCheckable(entry.checkable);
        if (!layout::opensList(entry))
            connect(action, &QAction::triggered, this,
                    [this, &entry] { controller_.handle(events::Source::MenuClick, entry.name); });
        menu_[std::string(entry.name)] = action;
    }
}

QWidget* Form1::element(std::string_view name, int index) const { return elements_.at(keyOf(name, index)); }

GraphicalButton* Form1::button(std::string_view name, int index) const {
    return static_cast<GraphicalButton*>(element(name, index));
}

CaptionLabel* Form1::label(quintavo::Label which) const {
    return static_cast<CaptionLabel*>(element(layout::labelElement(which)));
}

QSize Form1::outerSizeTwips() const {
    QSize outer = frameGeometry().size();
    if (!isVisible() || outer == size()) {
        // Not on screen yet: the client area, the menu bar and a usual frame.
        const int frame = 4, title = 23;
        outer = QSize(surface_->width() + 2 * frame,
                      surface_->height() + menuBar()->sizeHint().height() + title + 2 * frame);
    }
    return outer * layout::TwipsPerPixel;
}

void Form1::tileBackground() {
    const auto* picture1 = static_cast<QLabel*>(element("Picture1"));
    const QPixmap tile = picture1->pixmap();
    const QSize window = outerSizeTwips(), box = picture1->size() * layout::TwipsPerPixel;
    for (layout::Twips corner : layout::tilePositions({window.width(), window.height()}, {box.width(), box.height()}))
        surface_->paintPicture(tile, {px(corner.x), px(corner.y)});
}

std::optional<focus::Control> Form1::controlOf(const QWidget* widget) const {
    const auto found = controls_.find(widget);
    return found == controls_.end() ? std::nullopt : std::optional(found->second);
}

bool Form1::forwardKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers();
    // Qt calls the logo key Meta.
    const window::Modifiers modifiers{.shift = held.testFlag(Qt::ShiftModifier),
                                      .control = held.testFlag(Qt::ControlModifier),
                                      .alt = held.testFlag(Qt::AltModifier),
                                      .logo = held.testFlag(Qt::MetaModifier)};
    const auto forward = [&](window::Key k) { return controller_.key(k, modifiers, key.isAutoRepeat()); };
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return forward(window::Key::Tab);  // Backtab: Qt's name for Shift+Tab
        case Qt::Key_Return:
        case Qt::Key_Enter: return forward(window::Key::Enter);
        case Qt::Key_Left: return forward(window::Key::Left);
        case Qt::Key_Right: return forward(window::Key::Right);
        default: return false;
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && forwardKey(*static_cast<QKeyEvent*>(event))) return true;
    return QMainWindow::eventFilter(watched, event);
}

void Form1::setEnabled(const layout::Element& e, bool on) { element(e)->setEnabled(on); }
bool Form1::enabled(const layout::Element& e) const { return element(e)->isEnabled(); }
void Form1::setVisible(const layout::Element& e, bool on) { element(e)->setVisible(on); }
bool Form1::visible(const layout::Element& e) const {
    const QWidget* widget = element(e);
    return widget->isVisibleTo(widget->parentWidget());
}
void Form1::setFace(const layout::Element& e, layout::Rgb colour) { button(e.name, e.index)->setFace(toQColor(colour)); }
void Form1::setCaption(const layout::Element& e, const std::string& text) {
    static_cast<CaptionLabel*>(element(e))->setCaption(QString::fromStdString(text));
}
std::string Form1::caption(const layout::Element& e) const {
    const QWidget* widget = element(e);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text().toStdString();
    return {};
}

void Form1::setLevel(const layout::Element& e, double level) { static_cast<MeterElement*>(element(e))->setLevel(level); }
void Form1::showPressed(const layout::Element& e) { button(e.name, e.index)->showPressed(layout::HeardKeyPressedMs); }
void Form1::setChecked(std::string_view entry, bool on) { menuEntry(entry)->setChecked(on); }

void Form1::setTimer1Enabled(bool on) {
    if (on && !timer1_.isActive()) timer1_.start();
    if (!on) timer1_.stop();
}

void Form1::showWindow() {
    adjustSize();
    if (const QScreen* on = screen()) move(on->availableGeometry().center() - rect().center());
    show();
}

void Form1::setFocus(const focus::Control& control, bool byKeyboard) {
    // Also takes the focus back from a menu bar that a keyboard opened a box
    // from. Moved by a key, it is shown as Tab shows it.
    element(control.element, control.index)->setFocus(byKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

void Form1::setAccessibleText(const layout::Element& e, const window::AccessibleText& told) {
    QWidget* widget = element(e);
    if (told.name) widget->setAccessibleName(QString::fromStdString(*told.name));
    if (told.description) widget->setAccessibleDescription(QString::fromStdString(*told.description));
}

void Form1::say(const std::string& notice) { accessible::say(noticeCarrier_, QString::fromStdString(notice)); }

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onClose) onClose();
}
