#pragma once
// A text the page hands the shell, whether as a call's result or as an
// event's argument: UTF-8, malloc'd by the page, kept here as a string and
// freed at once, so nothing of it outlives a wait of the shell's stack.
#include <cstdlib>
#include <string>

namespace web {

inline std::string textFromPage(char* text) {
    std::string kept = text ? text : "";
    std::free(text);
    return kept;
}

}  // namespace web
