#pragma once
// How Qt carries to a screen reader what the window says (window/Controller):
// an accessible tree without the elements that are drawing only or whose
// content another element already tells, and the notices, spoken at once.
// Which names, descriptions and notices are told is not decided here.
#include <QString>
#include <functional>

#include "window/Layout.h"

class QAccessibleInterface;
class QMessageBox;
class QObject;
class QWidget;

namespace accessible {

// Shapes the accessible tree of a freshly built window, whose elements'
// widgets `widgetOf` gives.
void shapeTree(const std::function<QWidget*(const layout::Element&)>& widgetOf);

// The object by which a window's notices are said, out of the tree and
// never seen; it holds the last notice.
QObject* makeNoticeCarrier(QWidget* window);
void say(QObject* carrier, const QString& text);
QAccessibleInterface* notice(const QWidget& window);

// A message box is read as its title and its text, once: the text as it is
// said (`spoken`), which may differ from the way it is shown.
void describeBox(QMessageBox& box, const QString& spoken);

}  // namespace accessible
