#include "Run.h"

#include <cmath>

#include "RuntimeText.h"

namespace quintavo {

std::string OneLineName(std::string_view typed) {
    std::string line;
    line.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const auto c = static_cast<unsigned char>(typed[i]);
        const auto next = i + 1 < typed.size() ? static_cast<unsigned char>(typed[i + 1]) : 0u;
        const auto third = i + 2 < typed.size() ? static_cast<unsigned char>(typed[i + 2]) : 0u;
        if (c == '\r' && next == '\n') {
            line += ' ';
            ++i;
        } else if (c < 0x20 || c == 0x7f) {
            line += ' ';
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {  // U+0080..U+009F, NEL among them
            line += ' ';
            ++i;
        } else if (c == 0xe2 && next == 0x80 && (third == 0xa8 || third == 0xa9)) {  // line and paragraph separators
            line += ' ';
            i += 2;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

void Run::StartRun() {
    platform_.randomize(platform_.timeOfDay());
    platform_.setTimer1Enabled(false);  // no tick while the name is asked
    // Taken as one line here, so that the greeting, the label, the farewell
    // and the record file all hold the same name.
    const std::string name = OneLineName(platform_.inputBox(std::string(NamePrompt)));
    platform_.messageBox(" " + shownName(name) + " vediamo se sei un vero campione  ");
    platform_.setCaption(Label::lblnome1, name);
    countdown_.StartCountdown();
    state_.RecordDir = records_.GetSystemDir();
    records_.EnsureRecordFiles();
    // Only the first line is shown, so a stray line end never breaks the top row.
    platform_.setCaption(Label::lblpunti, firstLine(records_.Leggifiletxt(ScoreFileName)));
    platform_.setCaption(Label::lblnome, firstLine(records_.Leggifiletxt(NameFileName)));
    records_.EndReading();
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
        // Whatever happens, one box: the record message, or why not.
        if (!state_.RecordReadable) {
            // The old record was never seen: writing now could throw it away.
            platform_.warningBox(
                "Non ho potuto salvare il tuo record: all'inizio della partita non sono riuscito a leggere "
                "il record precedente, e l'ho lasciato com'era.");
        } else {
            const SaveOutcome saved = records_.WriteRecordFiles(score, platform_.caption(Label::lblnome1));
            switch (saved.kind) {
                case SaveOutcome::Saved: platform_.messageBox(std::string(RecordMessage)); break;
                case SaveOutcome::Overtaken:
                    platform_.messageBox("Hai battuto il record di inizio partita, ma nel frattempo un altro giocatore "
                                         "ha fatto " + saved.detail + ": il record resta suo.");
                    break;
                case SaveOutcome::Failed:
                    platform_.warningBox("Non ho potuto salvare il tuo record.\n\nCartella del record: " +
                                         records_.folderText() + "\nMotivo: " + saved.detail + ".");
                    break;
            }
        }
    }
    platform_.End();
}

std::string Run::dateTitle() { return "Data " + shortDate(platform_.today()); }

}  // namespace quintavo
