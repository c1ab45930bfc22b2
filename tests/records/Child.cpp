#include "Child.h"

namespace recordrun {

std::optional<std::string> Child::line(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
            std::string text = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (!text.empty() && text.back() == '\r') text.pop_back();
            return text;
        }
        if (!readMore(deadline)) return std::nullopt;
    }
}

}  // namespace recordrun
