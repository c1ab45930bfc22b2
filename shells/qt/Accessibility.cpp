#include "shells/qt/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "shells/qt/Elements.h"
#include "shells/qt/Form1.h"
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

// Says a text at once: a notification that shows is spoken as it comes.
void say(QObject* carrier, const QString& text) {
    carrier->setProperty(NoticeText, text);
    QAccessibleEvent shown(carrier, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// The interfaces of the notice's two objects and of the marked containers.
QAccessibleInterface* interfaceFactory(const QString&, QObject* object) {
    if (object && !object->isWidgetType()) {
        if (object->objectName() == QLatin1String(NoticeCarrier))
            return new NoticeInterface(object, QAccessible::Notification);
        if (object->objectName() == QLatin1String(NoticeBar)) return new NoticeInterface(object, QAccessible::StatusBar);
    }
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant role = object->property(ContainerRole);
    if (!role.isValid()) return nullptr;
    return new Container(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

// The widgets of the elements of a name: that element, or every element of
// the control array.
std::vector<QWidget*> quoted(const Form1& form, std::string_view name) {
    std::vector<QWidget*> found;
    for (auto table : {layout::windowElements(), layout::staffElements()})
        for (const layout::Element& e : table)
            if (e.name == name) found.push_back(form.element(e.name, e.index));
    return found;
}

// What an element shows: its caption, or for a note head on view its name.
std::string shows(const Form1& form, const layout::Element& element) {
    const QWidget* widget = form.element(element.name, element.index);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().trimmed().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text().trimmed().toStdString();
    return widget->isVisibleTo(widget->parentWidget()) ? std::string(shownName(element)) : std::string();
}

QString pick(const Form1& form, const Alternatives& alternatives) {
    return QString::fromStdString(accessible::pick(alternatives, [&form](const layout::Element& e) { return shows(form, e); }));
}

QAccessible::Role roleOf(Role role) {
    switch (role) {
        case Role::Graphic: return QAccessible::Graphic;
        case Role::Client: return QAccessible::Client;
        case Role::Toolkit: break;
    }
    return QAccessible::NoRole;
}

// Runs the refreshes of the elements that quote a widget whenever it is shown or hidden.
class VisibilityWatch : public QObject {
public:
    VisibilityWatch(QObject* parent, std::function<void()> refresh) : QObject(parent), refresh_(std::move(refresh)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) refresh_();
        return false;
    }

private:
    std::function<void()> refresh_;
};

}  // namespace

void describe(Form1& form) {
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFactory);
        return true;
    }();
    (void)installed;

    // What is left out of the tree, and the containers that leave it out
    // (in the role of a plain widget, unless a row gives one).
    std::map<QWidget*, Role> containers;
    const auto leaveOut = [&](QWidget* widget) {
        widget->setProperty(OutOfTree, true);
        containers.try_emplace(widget->parentWidget(), Role::Client);
    };
    for (auto table : {layout::windowElements(), layout::staffElements()})
        for (const layout::Element& e : table)
            if (e.kind == layout::Kind::Line) leaveOut(form.element(e.name, e.index));  // drawing only
    for (const Entry& entry : entries()) {
        QWidget* widget = form.element(entry.element, entry.index);
        if (entry.tree == Tree::Out) leaveOut(widget);
        if (entry.role != Role::Toolkit) containers[widget] = entry.role;
    }
    for (auto [widget, role] : containers) {
        widget->setProperty(ContainerRole, static_cast<int>(roleOf(role)));
        // An interface made before the mark would list every child: the next query makes it anew.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }

    for (const Entry& entry : entries()) {
        if (entry.tree == Tree::Out || (!hasAny(entry.name) && !hasAny(entry.description))) continue;
        QWidget* widget = form.element(entry.element, entry.index);
        const auto refresh = [&form, &entry, widget] {
            if (hasAny(entry.name))
                if (const QString name = pick(form, entry.name); name != widget->accessibleName())
                    widget->setAccessibleName(name);
            if (hasAny(entry.description))
                if (const QString description = pick(form, entry.description);
                    description != widget->accessibleDescription())
                    widget->setAccessibleDescription(description);
        };
        refresh();
        // Follow every element the texts quote, once each.
        std::set<QWidget*> followed;
        const auto follow = [&](std::string_view name) {
            for (QWidget* shown : quoted(form, name)) {
                if (!followed.insert(shown).second) continue;
                if (auto* label = qobject_cast<CaptionLabel*>(shown))
                    QObject::connect(label, &CaptionLabel::captionChanged, widget, refresh);
                else
                    shown->installEventFilter(new VisibilityWatch(widget, refresh));
            }
        };
        for (std::string_view name : quotedNames(entry)) follow(name);
    }

    auto* bar = new QObject(&form);
    bar->setObjectName(QLatin1String(NoticeBar));
    auto* carrier = new QObject(bar);
    carrier->setObjectName(QLatin1String(NoticeCarrier));
    for (const Notice& notice : notices()) {
        auto* label = qobject_cast<CaptionLabel*>(form.element(notice.element));
        auto said = std::make_shared<QString>(pick(form, notice.text));  // as it stands, unsaid
        QObject::connect(label, &CaptionLabel::captionChanged, carrier, [&form, &notice, said, carrier] {
            const QString text = pick(form, notice.text);
            if (text.isEmpty() || text == *said) return;
            *said = text;
            say(carrier, text);
        });
    }
}

QAccessibleInterface* notice(const Form1& form) {
    return QAccessible::queryAccessibleInterface(form.findChild<QObject*>(QLatin1String(NoticeCarrier)));
}

void describeBox(QMessageBox& box) {
    // Its label alone carries the text, once; spoken as its words mean.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QString spoken = QString::fromStdString(spokenText(box.text().toStdString()));
    if (label && spoken != box.text()) label->setAccessibleName(spoken);
}

}  // namespace accessible
