#include "Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QEvent>
#include <QMessageBox>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "AccessibleNames.h"
#include "Elements.h"
#include "Form1.h"

namespace accessible {
namespace {

// Marks on the widgets, read by the interface factory below.
constexpr char OutOfTree[] = "quintavoOutOfTree";
constexpr char ContainerRole[] = "quintavoContainerRole";

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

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

QAccessibleInterface* containerFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant role = object->property(ContainerRole);
    if (!role.isValid()) return nullptr;
    return new Container(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

// The elements that "{name}" quotes: the element of that name, or every
// element of the control array.
std::vector<std::pair<QWidget*, const layout::Element*>> quoted(const Form1& form, std::string_view name) {
    std::vector<std::pair<QWidget*, const layout::Element*>> found;
    for (auto table : {layout::windowElements(), layout::staffElements()})
        for (const layout::Element& e : table)
            if (e.name == name) found.emplace_back(form.element(e.name, e.index), &e);
    return found;
}

// What an element shows: its caption, or for a note head on view its name.
QString shows(const QWidget* widget, const layout::Element& element) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().trimmed();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text().trimmed();
    const Entry* entry = find(element.name, element.index);
    return entry && widget->isVisibleTo(widget->parentWidget()) ? text(entry->name[0]) : QString();
}

QString showsAll(const Form1& form, std::string_view name) {
    QStringList parts;
    for (const auto& [widget, element] : quoted(form, name))
        if (QString shown = shows(widget, *element); !shown.isEmpty()) parts.append(shown);
    return parts.join(QStringLiteral(", "));
}

// Calls back for every quoted name in a text.
void forEachQuote(std::string_view text, const std::function<void(std::string_view)>& call) {
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) return;
        call(text.substr(open + 1, close - open - 1));
    }
}

// The first alternative whose quoted elements all show something, filled in.
QString pick(const Form1& form, const Alternatives& alternatives) {
    for (std::string_view alternative : alternatives) {
        if (alternative.empty()) continue;
        QString result;
        bool fits = true;
        std::size_t from = 0;
        forEachQuote(alternative, [&](std::string_view name) {
            const auto open = static_cast<std::size_t>(name.data() - alternative.data()) - 1;
            const QString shown = showsAll(form, name);
            fits = fits && !shown.isEmpty();
            result += text(alternative.substr(from, open - from)) + shown;
            from = open + name.size() + 2;
        });
        if (fits) return result + text(alternative.substr(from));
    }
    return {};
}

bool hasAny(const Alternatives& alternatives) {
    return std::any_of(alternatives.begin(), alternatives.end(), [](std::string_view a) { return !a.empty(); });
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
        QAccessible::installFactory(containerFactory);
        return true;
    }();
    (void)installed;

    // What is left out of the tree, and the containers that leave it out
    // (in the role of a plain widget, unless a row gives one).
    std::map<QWidget*, QAccessible::Role> containers;
    const auto leaveOut = [&](QWidget* widget) {
        widget->setProperty(OutOfTree, true);
        containers.try_emplace(widget->parentWidget(), QAccessible::Client);
    };
    for (auto table : {layout::windowElements(), layout::staffElements()})
        for (const layout::Element& e : table)
            if (e.kind == layout::Kind::Line) leaveOut(form.element(e.name, e.index));  // drawing only
    for (const Entry& entry : entries()) {
        QWidget* widget = form.element(entry.element, entry.index);
        if (entry.tree == Tree::Out) leaveOut(widget);
        if (entry.role != QAccessible::NoRole) containers[widget] = entry.role;
    }
    for (auto [widget, role] : containers) {
        widget->setProperty(ContainerRole, static_cast<int>(role));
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
            for (const auto& [shown, element] : quoted(form, name)) {
                if (!followed.insert(shown).second) continue;
                if (auto* label = qobject_cast<CaptionLabel*>(shown))
                    QObject::connect(label, &CaptionLabel::captionChanged, widget, refresh);
                else
                    shown->installEventFilter(new VisibilityWatch(widget, refresh));
            }
        };
        for (const Alternatives* alternatives : {&entry.name, &entry.description})
            for (std::string_view alternative : *alternatives) forEachQuote(alternative, follow);
    }
}

void describeBox(QMessageBox& box) { box.setAccessibleDescription(box.text()); }

}  // namespace accessible
