#include "Countdown.h"

#include "RuntimeText.h"

namespace quintavo {

void Countdown::StartCountdown() {
    platform_.setTimer1Enabled(true);
    state_.Hours = 0;
    state_.Minutes = 15;
    state_.Seconds = 0;
    state_.RemainingSeconds = RunSeconds;
    platform_.setCaption(Label::lblconto, ClockText());
}

std::string Countdown::ClockText() const {
    return format00(state_.Hours) + ":" + format00(state_.Minutes) + ":" + format00(state_.Seconds);
}

void Countdown::CountdownTick() {
    if (platform_.caption(Label::lblconto) == ClockExpired) {
        platform_.setTimer1Enabled(false);  // first, so no later tick starts the end again
        timeUp_();
        return;
    }
    if (state_.Seconds == 0) {
        if (state_.Minutes > 0) {
            --state_.Minutes;
            state_.Seconds = 60;
        } else if (state_.Hours > 0) {
            --state_.Hours;
            state_.Minutes = 59;
            state_.Seconds = 60;
        }
    }
    state_.Seconds -= 1;
    --state_.RemainingSeconds;
    platform_.setCaption(Label::lblconto, ClockText());
}

}  // namespace quintavo
