#include "shells/qt/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <cmath>
#include <map>
#include <optional>

#include "shells/qt/Elements.h"
#include "window/AccessibleNames.h"

namespace accessible {
namespace {

// Marks on the widgets, read by the interface factory below.
constexpr char OutOfTree[] = "quintavoOutOfTree";
constexpr char ContainerRole[] = "quintavoContainerRole";

// A widget whose children may be left out of the accessible tree. Children
// are listed from the bottom of the stack up, as the toolkit lists them.
class Container : public QAccessibleWidget {
public:
    Container(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> list = children();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

    // The topmost child at a point, as a click would find it.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QList<QWidget*> list = children();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            QAccessibleInterface* child = QAccessible::queryAccessibleInterface(*it);
            if (child && child->isValid() && !child->state().invisible && child->rect().contains(x, y)) return child;
        }
        return nullptr;
    }

private:
    QList<QWidget*> children() const {
        QList<QWidget*> list;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !child->property(OutOfTree).toBool()) list.append(child);
        }
        return list;
    }
};

// A notice as a reader meets it: an object of its own, out of the tree and
// never seen, in the role of a notification, which a reader speaks as soon
// as it shows; inside a status bar of the same kind, so that it is spoken
// as its words alone, without the role's name. (With Qt 6.4 a change of the
// focused control's name or description reaches the reader as an object,
// not as the text, and is not spoken.)
constexpr char NoticeBar[] = "quintavoNoticeBar";
constexpr char NoticeCarrier[] = "quintavoNotice";
constexpr char NoticeText[] = "quintavoNoticeText";

class NoticeInterface : public QAccessibleInterface {
public:
    NoticeInterface(QObject* carrier, QAccessible::Role role) : carrier_(carrier), role_(role) {}
    bool isValid() const override { return carrier_; }
    QObject* object() const override { return carrier_; }
    QWindow* window() const override { return form()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(carrier_->parent()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> inside = carrier_->children();
        return index >= 0 && index < inside.size() ? QAccessible::queryAccessibleInterface(inside[index]) : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    int childCount() const override { return static_cast<int>(carrier_->children().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(carrier_->children().indexOf(child->object())) : -1;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? carrier_->property(NoticeText).toString() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override { return {}; }

private:
    QWidget* form() const {
        QObject* up = carrier_->parent();
        while (up && !up->isWidgetType()) up = up->parent();
        return static_cast<QWidget*>(up);
    }
    QPointer<QObject> carrier_;
    QAccessible::Role role_;
};

// A level meter: its name as the window tells it, its value in percent.
class MeterInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit MeterInterface(MeterElement* meter) : QAccessibleWidget(meter, QAccessible::ProgressBar) {}
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return static_cast<int>(std::lround(meter()->level() * 100)); }
    void setCurrentValue(const QVariant&) override {}  // only the microphone sets it
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    MeterElement* meter() const { return static_cast<MeterElement*>(widget()); }
};

// The interfaces of the notice's two objects, of the meter and of the marked containers.
QAccessibleInterface* interfaceFactory(const QString&, QObject* object) {
    if (object && !object->isWidgetType()) {
        if (object->objectName() == QLatin1String(NoticeCarrier))
            return new NoticeInterface(object, QAccessible::Notification);
        if (object->objectName() == QLatin1String(NoticeBar)) return new NoticeInterface(object, QAccessible::StatusBar);
    }
    if (!object || !object->isWidgetType()) return nullptr;
    if (auto* meter = qobject_cast<MeterElement*>(object)) return new MeterInterface(meter);
    const QVariant role = object->property(ContainerRole);
    if (!role.isValid()) return nullptr;
    return new Container(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

// Qt's word for a role of the window's, where the widget's own is not it
// (a push button's and a label's are). A timer is a label: Qt 6.4's AT-SPI
// bridge has no word for QAccessible::Clock, which reaches a reader as
// "unknown".
std::optional<QAccessible::Role> qtRole(Role role) {
    switch (role) {
        case Role::Button:
        case Role::Text:
        case Role::Timer: break;
        case Role::Graphic: return QAccessible::Graphic;
        case Role::Pane: return QAccessible::Client;
        case Role::Meter: break;  // its own interface, MeterInterface
    }
    return std::nullopt;
}

}  // namespace

void shapeTree(const std::function<QWidget*(const layout::Element&)>& widgetOf) {
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFactory);
        return true;
    }();
    (void)installed;

    // What is left out of the tree, and the containers that leave it out
    // (in the role of a plain widget, unless the element's is another);
    // the widgets whose own role is not the element's.
    std::map<QWidget*, QAccessible::Role> containers;
    for (auto table : {layout::windowElements(), layout::staffElements()})
        for (const layout::Element& e : table) {
            QWidget* widget = widgetOf(e);
            if (!inTree(e)) {
                widget->setProperty(OutOfTree, true);
                containers.try_emplace(widget->parentWidget(), QAccessible::Client);
            } else if (const auto role = qtRole(roleOf(e))) {
                containers[widget] = *role;
            }
        }
    for (auto [widget, role] : containers) {
        widget->setProperty(ContainerRole, static_cast<int>(role));
        // An interface made before the mark would list every child: the next query makes it anew.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

QObject* makeNoticeCarrier(QWidget* window) {
    auto* bar = new QObject(window);
    bar->setObjectName(QLatin1String(NoticeBar));
    auto* carrier = new QObject(bar);
    carrier->setObjectName(QLatin1String(NoticeCarrier));
    return carrier;
}

// Says a text at once: a notification that shows is spoken as it comes.
void say(QObject* carrier, const QString& text) {
    carrier->setProperty(NoticeText, text);
    QAccessibleEvent shown(carrier, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* notice(const QWidget& window) {
    return QAccessible::queryAccessibleInterface(window.findChild<QObject*>(QLatin1String(NoticeCarrier)));
}

void describeBox(QMessageBox& box, const QString& spoken) {
    // Its label alone carries the text, once; spoken as its words mean.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label && spoken != box.text()) label->setAccessibleName(spoken);
}

}  // namespace accessible
