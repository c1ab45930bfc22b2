/*
 * Turns the corpus list into tab-separated text and back, one entry a line, with the entry's kind
 * as its first field. Writer and reader share no table of fields, so the order of fields in one
 * must be changed together with the other.
 */
#include "Manifest.h"

#include <fstream>
#include <sstream>

namespace corpus {

std::string manifestText(const Manifest& manifest) {
    std::ostringstream out;
    // Touches only the two fields in cents: the default of six digits would round 1234.5678 to
    // 1234.57.
    out.precision(10);
    for (const NoteEntry& n : manifest.notes)
        out << "note\t" << n.file << '\t' << n.rate << '\t' << n.instrument << '\t' << n.variant << '\t' << n.midi
            << '\t' << n.cents << '\t' << n.measuredCents << '\t' << n.onSample << '\t' << n.audibleSample << '\t'
            << n.offSample << '\t' << n.untilSample << '\n';
    for (const QuietEntry& q : manifest.quiets)
        out << "quiet\t" << q.file << '\t' << q.rate << '\t' << q.kind << '\t' << q.fromSample << '\t' << q.toSample
            << '\n';
    for (const GameEntry& g : manifest.games)
        out << "game\t" << g.file << '\t' << g.rate << '\t' << g.room << '\t' << g.sound << '\t' << g.startSample
            << '\t' << g.endSample << '\n';
    return out.str();
}

std::optional<Manifest> readManifest(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    Manifest manifest;
    std::string line;
    while (std::getline(file, line)) {
        // Blank lines are passed over and do not count as malformed.
        if (line.empty()) continue;
        std::istringstream in(line);
        std::string kind;
        std::getline(in, kind, '\t');
        bool ok = false;
        if (kind == "note") {
            NoteEntry n;
            // Extraction stops at any white space, not just tabs, so a text field must be neither
            // empty nor hold a space.
            ok = static_cast<bool>(in >> n.file >> n.rate >> n.instrument >> n.variant >> n.midi >> n.cents >>
                                   n.measuredCents >> n.onSample >> n.audibleSample >> n.offSample >> n.untilSample);
            manifest.notes.push_back(n);
        } else if (kind == "quiet") {
            QuietEntry q;
            ok = static_cast<bool>(in >> q.file >> q.rate >> q.kind >> q.fromSample >> q.toSample);
            manifest.quiets.push_back(q);
        } else if (kind == "game") {
            GameEntry g;
            ok = static_cast<bool>(in >> g.file >> g.rate >> g.room >> g.sound >> g.startSample >> g.endSample);
            manifest.games.push_back(g);
        }
        // An unknown kind also leaves ok false, and one bad line discards the entries already
        // read.
        if (!ok) return std::nullopt;
    }
    return manifest;
}

}  // namespace corpus
