#pragma once
// The devices an output has open, by the numbers it gives the player. The
// player's thread opens and uses them and the closer's takes them out, so
// the table is guarded; a stream itself is used by one thread at a time.
#include <map>
#include <memory>
#include <mutex>

#include "sound/SoundOutput.h"

namespace sound {

template <class Stream>
class OpenDevices {
public:
    SoundOutput::Device add(std::unique_ptr<Stream> stream) {
        std::lock_guard lock(mutex_);
        streams_.emplace(++last_, std::move(stream));
        return last_;
    }
    Stream* find(SoundOutput::Device device) {
        std::lock_guard lock(mutex_);
        const auto it = streams_.find(device);
        return it == streams_.end() ? nullptr : it->second.get();
    }
    // Out of the table, for its caller to close; null if it is not open.
    std::unique_ptr<Stream> take(SoundOutput::Device device) {
        std::lock_guard lock(mutex_);
        const auto it = streams_.find(device);
        if (it == streams_.end()) return nullptr;
        std::unique_ptr<Stream> stream = std::move(it->second);
        streams_.erase(it);
        return stream;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        streams_.clear();
    }

private:
    std::mutex mutex_;
    std::map<SoundOutput::Device, std::unique_ptr<Stream>> streams_;
    SoundOutput::Device last_ = 0;
};

}  // namespace sound
