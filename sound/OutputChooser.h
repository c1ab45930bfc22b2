#pragma once
// Which sound system the player plays through. The player asks at its
// start, and again after a failure, for the output to use from then on;
// the chooser starts that output anew (SoundOutput::restart) and hands it
// out, and the player then calls it directly for every device it opens,
// and closes each device on the output that opened it. A desktop with more
// than one sound system chooses among its modules (ModuleOutputs.h); one
// with a single system (WASAPI on Windows), or a test, has OnlyOutput.
#include <memory>

#include "sound/SoundOutput.h"

namespace sound {

class OutputChooser {
public:
    virtual ~OutputChooser() = default;
    // The output to use from now on, started anew; null when there is no
    // sound at all. Every output handed out lives as long as the chooser.
    virtual SoundOutput* choose() = 0;
};

class OnlyOutput : public OutputChooser {
public:
    explicit OnlyOutput(std::unique_ptr<SoundOutput> output) : output_(std::move(output)) {}
    SoundOutput* choose() override { return output_->restart() ? output_.get() : nullptr; }

private:
    std::unique_ptr<SoundOutput> output_;
};

}  // namespace sound
