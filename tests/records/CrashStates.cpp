#include "CrashStates.h"

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace powercut {

Profile posixProfile() { return {"POSIX", 512, true, false, false}; }

Profile win32Profile() { return {"Win32", 512, false, true, true}; }

Profile nativeProfile() {
#ifdef _WIN32
    return win32Profile();
#else
    return posixProfile();
#endif
}

namespace {

constexpr std::size_t None = static_cast<std::size_t>(-1);

using Entries = std::map<std::string, std::size_t>;  // name -> file

bool changesFolder(Op::Kind kind) { return kind == Op::Create || kind == Op::Rename || kind == Op::Remove; }

// The trace's calls tied to the files they touch. Files are numbered as a
// disk's inodes: the folder's own first, then those the trace made.
struct Files {
    std::vector<std::string> start;  // each file's bytes before the trace
    Entries before;
    std::vector<std::size_t> of;  // per call: the file it made, wrote, flushed or renamed; None for the others
};

Files tieCalls(const Trace& trace) {
    Files files;
    for (const auto& [name, bytes] : trace.before) {
        files.before[name] = files.start.size();
        files.start.push_back(bytes);
    }
    const std::size_t firstMade = files.start.size();
    Entries names = files.before;
    for (const Op& op : trace.ops) {
        std::size_t file = None;
        switch (op.kind) {
            case Op::Create:
            case Op::Write:
            case Op::Sync:
                file = firstMade + static_cast<std::size_t>(op.file);
                if (files.start.size() <= file) files.start.resize(file + 1);
                if (op.kind == Op::Create) names[op.name] = file;
                break;
            case Op::Rename: {
                // The file the name stood for when the call was made, whatever
                // else a power cut keeps.
                const auto found = names.find(op.name);
                if (found == names.end()) throw std::invalid_argument("a rename of nothing: " + op.name);
                file = found->second;
                names.erase(found);
                names[op.to] = file;
                break;
            }
            case Op::Remove: names.erase(op.name); break;
            case Op::SyncFolder:
            case Op::MakeFolder: break;
        }
        files.of.push_back(file);
    }
    return files;
}

void change(Entries& entries, const Op& op, std::size_t file) {
    if (op.kind == Op::Create) entries[op.name] = file;
    if (op.kind == Op::Rename) {
        entries.erase(op.name);
        entries[op.to] = file;
    }
    if (op.kind == Op::Remove) entries.erase(op.name);
}

// Where a write may be cut short: its start, each block boundary inside it, its end.
std::vector<std::size_t> cutsOf(const Op& write, std::size_t block) {
    std::vector<std::size_t> cuts{write.offset};
    const std::size_t end = write.offset + write.bytes.size();
    for (std::size_t b = (write.offset / block + 1) * block; b < end; b += block) cuts.push_back(b);
    cuts.push_back(end);
    return cuts;
}

// A write's fates: kept up to each cut (the first is lost, the last whole),
// or up to each cut but the last with zeros after it, as when the file's new
// size reached the disk and its blocks did not.
std::size_t fatesOf(const std::vector<std::size_t>& cuts) { return 2 * cuts.size() - 1; }

void applyWrite(std::string& bytes, const Op& write, std::size_t upTo, bool zeros) {
    const std::size_t end = zeros ? write.offset + write.bytes.size() : upTo;
    if (end <= write.offset) return;
    if (bytes.size() < end) bytes.resize(end, '\0');  // a hole, or the zeros of a size without its blocks
    bytes.replace(write.offset, upTo - write.offset, write.bytes, 0, upTo - write.offset);
}

void applyFate(std::string& bytes, const Op& write, const std::vector<std::size_t>& cuts, std::size_t fate) {
    if (fate < cuts.size())
        applyWrite(bytes, write, cuts[fate], false);
    else
        applyWrite(bytes, write, cuts[fate - cuts.size()], true);
}

std::string fateText(const Op& write, const std::vector<std::size_t>& cuts, std::size_t fate) {
    const bool zeros = fate >= cuts.size();
    const std::size_t upTo = zeros ? cuts[fate - cuts.size()] : cuts[fate];
    return write.name + " kept " + std::to_string(upTo - write.offset) + " of " + std::to_string(write.bytes.size()) +
           " bytes written" + (zeros ? " and zeros for the rest" : "");
}

}  // namespace

CrashStates enumerateCrashStates(const Trace& trace, const Profile& profile) {
    const Files files = tieCalls(trace);
    const std::vector<Op>& ops = trace.ops;
    std::set<std::string> madeByTrace;
    for (const Op& op : ops)
        if (op.kind == Op::MakeFolder) madeByTrace.insert(op.name);
    CrashStates out;
    std::map<std::pair<Image, std::set<std::string>>, std::size_t> seen;
    // From the last cut back, so that a disk the whole trace can leave is
    // described by a cut after it.
    for (std::size_t cut = ops.size() + 1; cut-- > 0;) {
        ++out.cuts;
        std::map<std::string, std::size_t> folderFlush;  // each folder's last flush before the cut
        std::size_t durableRename = None;                // the last rename durable when it returned
        std::vector<std::size_t> fileFlush(files.start.size(), None);
        for (std::size_t i = 0; i < cut; ++i) {
            if (ops[i].kind == Op::SyncFolder) folderFlush[ops[i].name.empty() ? trace.folder : ops[i].name] = i;
            if (ops[i].kind == Op::Sync) fileFlush[files.of[i]] = i;
            if (ops[i].kind == Op::Rename && profile.renameDurable) durableRename = i;
        }
        const auto flushedAfter = [&](const std::string& folder, std::size_t i) {
            const auto flush = folderFlush.find(folder);
            return profile.folderSyncCovers && flush != folderFlush.end() && i < flush->second;
        };
        // The records folder's changes, the folders made; those of them that may be lost.
        std::vector<std::size_t> changes, made, open;
        for (std::size_t i = 0; i < cut; ++i) {
            bool durable = false;
            if (changesFolder(ops[i].kind)) {
                changes.push_back(i);
                durable = (profile.renameDurable && ops[i].kind == Op::Rename) || flushedAfter(trace.folder, i);
            } else if (ops[i].kind == Op::MakeFolder) {
                made.push_back(i);
                durable = flushedAfter(ops[i].to, i) || (profile.renameKeepsFolders && durableRename != None && i < durableRename);
            } else {
                continue;
            }
            if (!durable) open.push_back(i);
        }
        if (open.size() > 20) throw std::length_error("too many changes of the folder that may be lost at one cut");
        for (std::uint32_t kept = 0; kept < (std::uint32_t{1} << open.size()); ++kept) {
            std::set<std::size_t> lost;
            for (std::size_t k = 0; k < open.size(); ++k)
                if (!(kept >> k & 1u)) lost.insert(open[k]);
            // A folder made stands when it was kept in a folder that stands.
            std::set<std::string> folders;
            for (std::size_t i : made)
                if (!lost.count(i) && (!madeByTrace.count(ops[i].to) || folders.count(ops[i].to))) folders.insert(ops[i].name);
            const bool folderStands = !madeByTrace.count(trace.folder) || folders.count(trace.folder);
            Entries entries;
            if (folderStands) {
                entries = files.before;
                for (std::size_t i : changes)
                    if (!lost.count(i)) change(entries, ops[i], files.of[i]);
            }
            std::set<std::size_t> named;
            for (const auto& entry : entries) named.insert(entry.second);
            // The writes that no flush covered, to files that have a name.
            std::vector<std::size_t> writes;
            std::vector<std::vector<std::size_t>> cuts;
            for (std::size_t i = 0; i < cut; ++i) {
                if (ops[i].kind != Op::Write || !named.count(files.of[i])) continue;
                const std::size_t flush = fileFlush[files.of[i]];
                if (flush != None && i < flush) continue;
                writes.push_back(i);
                cuts.push_back(cutsOf(ops[i], profile.blockSize));
            }
            std::vector<std::size_t> fate(writes.size(), 0);
            for (;;) {
                std::map<std::size_t, std::string> bytes;
                for (std::size_t file : named) bytes[file] = files.start[file];
                for (std::size_t i = 0, w = 0; i < cut; ++i) {
                    if (ops[i].kind != Op::Write || !named.count(files.of[i])) continue;
                    if (w < writes.size() && writes[w] == i) {
                        applyFate(bytes[files.of[i]], ops[i], cuts[w], fate[w]);
                        ++w;
                    } else {
                        applyWrite(bytes[files.of[i]], ops[i], ops[i].offset + ops[i].bytes.size(), false);
                    }
                }
                Image image;
                for (const auto& [name, file] : entries) image[name] = bytes[file];
                ++out.enumerated;
                if (seen.emplace(std::make_pair(image, folders), out.states.size()).second) {
                    std::string how = cut == 0 ? "the power went before the first call"
                                               : "the power went after call " + std::to_string(cut) + " of " +
                                                     std::to_string(ops.size()) + " (" + describe(ops[cut - 1]) + ")";
                    std::string what;
                    for (std::size_t i : lost) what += (what.empty() ? "" : "; ") + describe(ops[i]);
                    for (std::size_t w = 0; w < writes.size(); ++w)
                        if (fate[w] != cuts[w].size() - 1)
                            what += (what.empty() ? "" : "; ") + fateText(ops[writes[w]], cuts[w], fate[w]);
                    out.states.push_back({image, folders, cut, cut == ops.size(), how + (what.empty() ? "" : "; lost: " + what)});
                }
                std::size_t k = 0;
                for (; k < writes.size(); ++k) {
                    if (++fate[k] < fatesOf(cuts[k])) break;
                    fate[k] = 0;
                }
                if (k == writes.size()) break;
            }
        }
    }
    return out;
}

Image finalImage(const Trace& trace) {
    const Files files = tieCalls(trace);
    Entries entries = files.before;
    std::vector<std::string> bytes = files.start;
    for (std::size_t i = 0; i < trace.ops.size(); ++i) {
        const Op& op = trace.ops[i];
        if (changesFolder(op.kind)) change(entries, op, files.of[i]);
        if (op.kind == Op::Write) applyWrite(bytes[files.of[i]], op, op.offset + op.bytes.size(), false);
    }
    Image image;
    for (const auto& [name, file] : entries) image[name] = bytes[file];
    return image;
}

}  // namespace powercut
