#pragma once
#include <QFont>

#include "window/Layout.h"

// The installed face that stands in for each face the window was designed with.
QFont fontFor(const layout::Font& font);
