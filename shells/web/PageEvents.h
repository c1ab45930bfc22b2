#pragma once
// The window's events as the page forwards them (bridge.js), to the
// Controller of the run on the page: the program that holds the run gives it.
#include "window/Controller.h"

namespace web {

window::Controller& pageController();

}  // namespace web
