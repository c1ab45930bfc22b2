// The power cut model on traces written out by hand: what each desktop's
// rules let a disk lose, and what they never do.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <stdexcept>

#include "CrashStates.h"
#include "FileTrace.h"

namespace {

using namespace powercut;

Op create(const std::string& name, int file) { return {Op::Create, name, {}, file, 0, {}}; }
Op write(const std::string& name, int file, std::size_t at, const std::string& bytes) {
    return {Op::Write, name, {}, file, at, bytes};
}
Op flush(const std::string& name, int file) { return {Op::Sync, name, {}, file, 0, {}}; }
Op rename(const std::string& from, const std::string& to) { return {Op::Rename, from, to, -1, 0, {}}; }
Op removal(const std::string& name) { return {Op::Remove, name, {}, -1, 0, {}}; }
Op flushFolder() { return {Op::SyncFolder, {}, {}, -1, 0, {}}; }
Op makeFolder(const std::string& path, const std::string& in) { return {Op::MakeFolder, path, in, -1, 0, {}}; }
Op flushFolderAt(const std::string& path) { return {Op::SyncFolder, path, {}, -1, 0, {}}; }

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// Every disk a cut after the last call may leave.
std::set<Image> afterTheLastCall(const CrashStates& states) {
    std::set<Image> images;
    for (const CrashState& s : states.states)
        if (s.afterLastCall) images.insert(s.image);
    return images;
}

TEST(PowerCutModelTest, EachDesktopLosesOnlyWhatItsRulesAllow) {
    const std::string a1000(1000, 'a'), a300(300, 'a'), b500(500, 'b');
    const struct {
        const char* what;
        Profile profile;
        Image before;
        std::vector<Op> ops;
        std::set<Image> left;  // after the last call
    } table[] = {
        {"a write not flushed: lost, whole, or its size in zeros", posixProfile(), {},
         {create("x", 0), write("x", 0, 0, "abc")},
         {{}, {{"x", ""}}, {{"x", "abc"}}, {{"x", zeros(3)}}}},
        {"a flushed file keeps its bytes but not its name", posixProfile(), {},
         {create("x", 0), write("x", 0, 0, "abc"), flush("x", 0)},
         {{}, {{"x", "abc"}}}},
        {"flushing the folder keeps the name", posixProfile(), {},
         {create("x", 0), write("x", 0, 0, "abc"), flush("x", 0), flushFolder()},
         {{{"x", "abc"}}}},
        {"a write cut short at a block boundary", posixProfile(), {},
         {create("x", 0), flushFolder(), write("x", 0, 0, a1000)},
         {{{"x", ""}},
          {{"x", a1000.substr(0, 512)}},
          {{"x", a1000}},
          {{"x", zeros(1000)}},
          {{"x", a1000.substr(0, 512) + zeros(488)}}}},
        {"the blocks of a write that starts inside one", posixProfile(), {},
         {create("x", 0), flushFolder(), write("x", 0, 0, a300), flush("x", 0), write("x", 0, 300, b500)},
         {{{"x", a300}},
          {{"x", a300 + b500.substr(0, 212)}},
          {{"x", a300 + b500}},
          {{"x", a300 + zeros(500)}},
          {{"x", a300 + b500.substr(0, 212) + zeros(288)}}}},
        {"a flush covers the writes before it, not those after", posixProfile(), {},
         {create("x", 0), flushFolder(), write("x", 0, 0, "abc"), flush("x", 0), write("x", 0, 3, "def")},
         {{{"x", "abc"}}, {{"x", "abcdef"}}, {{"x", "abc" + zeros(3)}}}},
        {"a rename the folder's flush has not covered may come undone", posixProfile(), {{"a", "old"}},
         {create("n", 0), write("n", 0, 0, "new"), flush("n", 0), rename("n", "a")},
         {{{"a", "old"}}, {{"a", "old"}, {"n", "new"}}, {{"a", "new"}}}},
        {"the folder's flush keeps the rename", posixProfile(), {{"a", "old"}},
         {create("n", 0), write("n", 0, 0, "new"), flush("n", 0), rename("n", "a"), flushFolder()},
         {{{"a", "new"}}}},
        {"renames kept or lost each on its own", posixProfile(), {{"a", "1"}, {"b", "2"}},
         {create("a.n", 0), write("a.n", 0, 0, "A"), flush("a.n", 0), create("b.n", 1), write("b.n", 1, 0, "B"),
          flush("b.n", 1), flushFolder(), rename("a.n", "a"), rename("b.n", "b")},
         {{{"a", "1"}, {"a.n", "A"}, {"b", "2"}, {"b.n", "B"}},
          {{"a", "A"}, {"b", "2"}, {"b.n", "B"}},
          {{"a", "1"}, {"a.n", "A"}, {"b", "B"}},
          {{"a", "A"}, {"b", "B"}}}},
        {"a removal the folder's flush has not covered may come undone", posixProfile(), {{"a", "old"}},
         {removal("a")},
         {{}, {{"a", "old"}}}},
        {"the folder's flush keeps the removal", posixProfile(), {{"a", "old"}},
         {removal("a"), flushFolder()},
         {{}}},
        {"Win32: a rename with write-through is kept when it returns", win32Profile(), {{"a", "old"}},
         {create("n", 0), write("n", 0, 0, "new"), flush("n", 0), rename("n", "a")},
         {{{"a", "new"}}}},
        {"Win32: a flushed file keeps its bytes but not its name", win32Profile(), {},
         {create("x", 0), write("x", 0, 0, "abc"), flush("x", 0), flushFolder()},
         {{}, {{"x", "abc"}}}},
        {"Win32: nothing makes a removal durable", win32Profile(), {{"a", "old"}},
         {removal("a"), flushFolder()},
         {{}, {{"a", "old"}}}},
        {"Win32: a rename kept, the removal before it lost", win32Profile(), {{"a", "1"}, {"b", "2"}},
         {removal("b"), rename("a", "c")},
         {{{"b", "2"}, {"c", "1"}}, {{"c", "1"}}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const Trace trace{row.before, row.ops, {}};
        const CrashStates states = enumerateCrashStates(trace, row.profile);
        EXPECT_EQ(afterTheLastCall(states), row.left);
        EXPECT_TRUE(row.left.count(finalImage(trace))) << "nothing lost is one of the disks";
        EXPECT_EQ(states.cuts, row.ops.size() + 1);
        std::set<Image> distinct;
        for (const CrashState& s : states.states) distinct.insert(s.image);
        EXPECT_EQ(distinct.size(), states.states.size()) << "each disk once";
    }
}

// The folders made on the way to the records folder "h/a/r": each is lost,
// with all it holds, until the folder it was made in is flushed, or on
// Windows until a rename written through has returned inside it.
TEST(PowerCutModelTest, AFolderMadeIsLostWithAllItHoldsUntilItsNameIsKept) {
    using Disk = std::pair<std::set<std::string>, Image>;  // the folders made that stand, the records folder's files
    const std::vector<Op> made{makeFolder("h/a", "h"), makeFolder("h/a/r", "h/a")};
    const std::vector<Op> file{create("x", 0), write("x", 0, 0, "abc"), flush("x", 0), flushFolder()};
    const std::vector<Op> renamed{create("n", 0), write("n", 0, 0, "new"), flush("n", 0), rename("n", "x")};
    const auto join = [](std::vector<std::vector<Op>> parts) {
        std::vector<Op> ops;
        for (const auto& part : parts) ops.insert(ops.end(), part.begin(), part.end());
        return ops;
    };
    const Disk none{{}, {}}, outerOnly{{"h/a"}, {}}, all{{"h/a", "h/a/r"}, {{"x", "abc"}}};
    const struct {
        const char* what;
        Profile profile;
        std::vector<Op> ops;
        std::set<Disk> left;  // after the last call
    } table[] = {
        {"no folder flushed: lost one by one from the outermost", posixProfile(), join({made, file}),
         {none, outerOnly, all}},
        {"each folder flushed, then the one it was made in", posixProfile(),
         join({made, {flushFolderAt("h/a/r"), flushFolderAt("h/a"), flushFolderAt("h")}, file}), {all}},
        {"the home not flushed: the outer folder may still go, and the inner with it", posixProfile(),
         join({made, {flushFolderAt("h/a/r"), flushFolderAt("h/a")}, file}), {none, all}},
        {"the records folder's own flush keeps its files, not its name", posixProfile(),
         join({made, {flushFolderAt("h/a/r")}, file}), {none, outerOnly, all}},
        {"Win32: a folder made may be lost while nothing is renamed in it", win32Profile(),
         join({made, {flushFolderAt("h/a/r"), flushFolderAt("h/a"), flushFolderAt("h")}, file}),
         {none, outerOnly, {{"h/a", "h/a/r"}, {}}, all}},
        {"Win32: a rename written through keeps the folders made before it", win32Profile(), join({made, renamed}),
         {{{"h/a", "h/a/r"}, {{"x", "new"}}}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const CrashStates states = enumerateCrashStates({{}, row.ops, "h/a/r"}, row.profile);
        std::set<Disk> left;
        for (const CrashState& s : states.states)
            if (s.afterLastCall) left.insert({s.folders, s.image});
        EXPECT_EQ(left, row.left);
        for (const CrashState& s : states.states) {
            SCOPED_TRACE(s.how);
            if (s.folders.count("h/a/r") == 0) {
                EXPECT_TRUE(s.image.empty()) << "a folder lost takes its files with it";
            }
            if (s.folders.count("h/a") == 0) {
                EXPECT_EQ(s.folders.count("h/a/r"), 0u) << "and the folders in it";
            }
        }
    }
}

TEST(PowerCutModelTest, EveryCutWithEveryChoiceIsCounted) {
    // Before the first call: the empty folder. After the create: the file
    // kept or lost. After the write: lost with the file, or the write's three
    // fates in a file that was kept.
    const Trace trace{{}, {create("x", 0), write("x", 0, 0, "abc")}, {}};
    const CrashStates states = enumerateCrashStates(trace, posixProfile());
    EXPECT_EQ(states.enumerated, 1u + 2u + 4u);
    EXPECT_EQ(states.states.size(), 4u);
    for (const CrashState& s : states.states) {
        SCOPED_TRACE(s.how);
        EXPECT_FALSE(s.how.empty());
        if (s.image == Image{{"x", "abc"}}) {
            EXPECT_EQ(s.how, "the power went after call 2 of 2 (write 3 bytes to x at 0)");
        }
        if (s.image == Image{{"x", zeros(3)}}) {
            EXPECT_EQ(s.how,
                      "the power went after call 2 of 2 (write 3 bytes to x at 0); lost: x kept 0 of 3 bytes written and "
                      "zeros for the rest");
        }
    }
}

TEST(PowerCutModelTest, CallsMoveInATrace) {
    Trace trace{{}, {create("a", 0), flush("a", 0), rename("a", "b"), flushFolder()}, {}};
    moveAfter(trace, findOp(trace, Op::Sync, "a"), findOp(trace, Op::Rename, "a"));
    EXPECT_EQ(describe(trace.ops[1]), "rename a to b");
    EXPECT_EQ(describe(trace.ops[2]), "flush a");
    moveAfter(trace, findOp(trace, Op::SyncFolder), 0);
    EXPECT_EQ(describe(trace.ops[1]), "flush the folder");
    EXPECT_EQ(describe(trace.ops[3]), "flush a");
    EXPECT_EQ(findOp(trace, Op::Remove), trace.ops.size());
    EXPECT_THROW(moveAfter(trace, trace.ops.size(), 0), std::out_of_range);
    EXPECT_THROW(moveAfter(trace, 0, trace.ops.size()), std::out_of_range);
}

}  // namespace
