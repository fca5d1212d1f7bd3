// Prepare-then-publish of AtomicFile: a prepared file waits under its pending name, publish
// renames it (and tells a rename already made), discardPending clears what never committed.

#include "platform/files/atomic_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

// Directory iteration has no fixed order, so the names are sorted before tests compare them or
// index into them.
std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AtomicFilePublish, APreparedFileAppearsOnlyWhenPublished) {
    TempDir dir;
    const fs::path target = dir.path() / "batch_no_7.IIF";
    fs::path pending;
    {
        AtomicFile file(target);
        file.write("whole\r\n");
        pending = file.prepare();
    }
    EXPECT_TRUE(fs::exists(pending));  // kept when the writer goes
    EXPECT_FALSE(fs::exists(target));
    // A pending name is a dot, the target's name, another dot and a suffix, and it lies in the
    // target's own folder.
    EXPECT_TRUE(pending.filename().string().starts_with(".batch_no_7.IIF."));
    EXPECT_TRUE(AtomicFile::publish(pending, target));
    EXPECT_EQ(readFile(target), "whole\r\n");
    // The pending name is gone by now, but the target exists, so a repeated publish counts as
    // done. With neither file there, as in the next call, it reports failure.
    EXPECT_TRUE(AtomicFile::publish(pending, target));  // done before
    EXPECT_FALSE(AtomicFile::publish(dir.path() / ".gone", dir.path() / "gone"));
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"batch_no_7.IIF"});
}

TEST(AtomicFilePublish, DiscardPendingRemovesOnlyTheFilesOfItsPrefix) {
    TempDir dir;
    for (const char* name : {"batch_no_8.IIF", "other.txt"}) {
        AtomicFile file(dir.path() / name);
        file.write("x");
        (void)file.prepare();
    }
    writeFile(dir.path() / "batch_no_1.IIF", "kept");
    // The prefix is matched against the target name behind the leading dot: .batch_no_8.IIF.*
    // goes, while the finished batch_no_1.IIF stays although it starts with the prefix.
    EXPECT_EQ(AtomicFile::discardPending(dir.path(), "batch_no_"), 1);
    std::vector<std::string> left = names(dir.path());
    ASSERT_EQ(left.size(), 2u);
    // A dot sorts before letters, so the pending file is left[0] and the finished one left[1].
    EXPECT_EQ(left[1], "batch_no_1.IIF");
    EXPECT_TRUE(left[0].starts_with(".other.txt."));
}

TEST(AtomicFilePublish, PendingListsReadBackAsWritten) {
    // The second target holds a blank, which a list split at blanks would not give back.
    const std::vector<std::pair<fs::path, fs::path>> files = {{"/a/.x.1", "/a/x"},
                                                              {"/b/.items.dbf.2", "/b/items dbf"}};
    EXPECT_EQ(AtomicFile::decodePending(AtomicFile::encodePending(files)), files);
    EXPECT_TRUE(AtomicFile::decodePending("").empty());
}

}  // namespace
}  // namespace quorvane::testing
