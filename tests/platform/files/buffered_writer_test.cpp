/*
 * Checks that BufferedWriter leaves an existing file untouched until commit and then replaces it
 * with all the pieces in order. Each case opens a writer on a file that already holds text, feeds
 * it pieces, optionally commits and lets the writer go out of scope. Only then are the file and
 * its folder inspected, because the destructor is what clears an uncommitted write.
 */
#include "platform/files/buffered_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

using quorvane::testing::readFile;
using quorvane::testing::TempDir;
using quorvane::testing::writeFile;

struct WriteCase {
    const char* name;
    // Empty pieces are allowed, and so is an empty list, which on commit must leave an empty file.
    std::vector<std::string> pieces;
    bool commit;
};

std::string joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& piece : pieces) {
        all += piece;
    }
    return all;
}

TEST(BufferedWriter, PutsTheWholeFileInPlaceOnlyOnCommit) {
    const std::string line(1000, 'x');
    const WriteCase cases[] = {
        {"nothing written", {}, true},
        {"a few bytes", {"ab", "", "c\r\n"}, true},
        {"more than one buffer", std::vector<std::string>(200, line + "\r\n"), true},
        {"not committed", {"ab"}, false},
        {"more than one buffer, not committed", std::vector<std::string>(200, line), false},
    };
    for (const WriteCase& c : cases) {
        // A fresh folder per case keeps leftovers of one case out of the listing of the next.
        TempDir dir;
        const std::filesystem::path file = dir.path() / "out.txt";
        writeFile(file, "before");
        {
            BufferedWriter out(file);
            std::string error;
            ASSERT_TRUE(out.open(error)) << c.name << ": " << error;
            EXPECT_TRUE(out.writable()) << c.name;
            for (const std::string& piece : c.pieces) {
                ASSERT_TRUE(out.write(piece, error)) << c.name << ": " << error;
            }
            // Holds for the large cases too, so output that overflows the buffer must go somewhere
            // other than the target.
            EXPECT_EQ(readFile(file), "before") << c.name << ": nothing in place yet";
            if (c.commit) {
                ASSERT_TRUE(out.commit(false, error)) << c.name << ": " << error;
                // After commit the writer takes no more data, yet opened() still tells that open
                // once succeeded.
                EXPECT_FALSE(out.writable()) << c.name;
                EXPECT_TRUE(out.opened()) << c.name;
            }
        }
        EXPECT_EQ(readFile(file), c.commit ? joined(c.pieces) : "before") << c.name;
        std::vector<std::filesystem::path> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            left.push_back(entry.path().filename());
        }
        // The exact listing fails if a temporary file survives, with or without a commit.
        EXPECT_EQ(left, std::vector<std::filesystem::path>{"out.txt"}) << c.name;
    }
}

TEST(BufferedWriter, AFolderThatCannotBeWrittenIsAnErrorNamingTheFile) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "missing" / "out.txt";
    BufferedWriter out(file);
    std::string error;
    EXPECT_FALSE(out.open(error));
    EXPECT_NE(error.find("out.txt"), std::string::npos) << error;
    EXPECT_FALSE(out.opened());
    EXPECT_FALSE(out.writable());
}

}  // namespace
}  // namespace quorvane::platform
