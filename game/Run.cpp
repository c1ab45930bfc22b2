#include "Run.h"

#include <cmath>

#include "RuntimeText.h"

namespace quintavo {

void Run::StartRun() {
    platform_.randomize(platform_.timeOfDay());
    platform_.setTimer1Enabled(false);  // no tick while the name is asked
    const std::string name = platform_.inputBox(std::string(NamePrompt));
    platform_.messageBox(" " + shownName(name) + " vediamo se sei un vero campione  ");
    platform_.setCaption(Label::lblnome1, name);
    countdown_.StartCountdown();
    state_.RecordDir = records_.GetSystemDir();
    records_.EnsureRecordFiles();
    // Only the first line is shown, so a stray line end never breaks the top row.
    platform_.setCaption(Label::lblpunti, firstLine(records_.Leggifiletxt(records_.scorePath())));
    platform_.setCaption(Label::lblnome, firstLine(records_.Leggifiletxt(records_.namePath())));
    state_.RemainingSeconds = static_cast<std::int16_t>(std::lround(state_.Seconds + RunSeconds));
    platform_.setCaption(Label::lblconto, countdown_.ClockText());
    platform_.tileBackground();
}

void Run::ExitRun() {
    platform_.messageBox("Ciao " + shownName(platform_.caption(Label::lblnome1)) + ", alla prossima sfida!", dateTitle());
    SaveRecordAndEnd();
}

void Run::TimeUp() {
    platform_.messageBox("Ciao a presto. Ore " + intToText(state_.RemainingSeconds), dateTitle());
    SaveRecordAndEnd();
}

void Run::SaveRecordAndEnd() {
    const double stored = RecordScoreValue(platform_.caption(Label::lblpunti));
    const std::string score = platform_.caption(Label::lblScore);
    if (stored < leadingNumber(score)) {
        if (!state_.RecordReadable) {
            // The old record was never seen: writing now could throw it away.
            platform_.messageBox(
                "Non ho potuto salvare il tuo record: all'inizio della partita non sono riuscito a leggere "
                "il record precedente, e l'ho lasciato com'era.");
        } else if (records_.WriteRecordFiles(score, platform_.caption(Label::lblnome1))) {
            platform_.messageBox(std::string(RecordMessage));
        } else {
            platform_.messageBox("Non ho potuto salvare il tuo record.");
        }
    }
    platform_.End();
}

std::string Run::dateTitle() { return "Data " + platform_.dateText(); }

}  // namespace quintavo
