/*
 * Pins down the text block written when a table cannot be opened, and where it is written. One set
 * of details goes either straight to the formatting function or through LOGERROR, which appends to
 * the log, and the result is compared with the expected text byte for byte.
 */
#include "core/open_error_log.h"

#include "core/core_fixture.h"

namespace quorvane::testing {
namespace {

class OpenErrorLogTest : public CoreTest {
protected:
    // These values appear again in kBlock, so the two change together.
    platform::OpenErrorDetails details() const {
        platform::OpenErrorDetails d;
        d.name = "cust";
        d.folder = "data/testdata";
        d.errorNumber = 1;
        d.errorMessage = "File 'cust.dbf' does not exist.";
        d.program = "CUSTSRCH";
        d.line = 120;
        d.procedure = "open (database.cpp)";
        return d;
    }
};

// The lone first line break puts an empty line before a block. None stands at the end, so blocks
// can be appended as they are.
const char* const kBlock =
    "\r\n"
    "\r\n=================================================================="
    "\r\n OPEN DBF OR CHANGE DIR ERROR!"
    "\r\n03/05/2024 14:07:09 - JOE"
    "\r\n03/05/2024 14:07:09"
    "\r\n           Error number: 1"
    "\r\n          Error message: File 'cust.dbf' does not exist."
    "\r\n   Line number of error: 120"
    "\r\n     Program with error: CUSTSRCH"
    "\r\n  Procedure and Program: open (database.cpp)"
    "\r\n                  Alias: orders"
    "\r\n        Program version: 1.0.0";

TEST_P(OpenErrorLogTest, BlockIsTwelveLinesEachBehindALineBreak) {
    EXPECT_EQ(core::openErrorBlock(session(), details(), "orders"), kBlock);
}

TEST_P(OpenErrorLogTest, BlocksAreAppendedToTheLogInTheTempFolder) {
    // LOGERROR takes no alias; the block's alias comes from the area selected here.
    session().select("orders");
    core::LOGERROR(session(), details());
    core::LOGERROR(session(), details());
    std::filesystem::path log = std::filesystem::path(session().dataSet.tempdir) / "errorlog.txt";
    EXPECT_EQ(core::openErrorLogPath(session()), log);
    EXPECT_EQ(readFile(log), std::string(kBlock) + kBlock);
}

TEST_P(OpenErrorLogTest, WithoutATempFolderTheLogIsInTheWorkstationFolder) {
    session().dataSet.tempdir.clear();
    EXPECT_EQ(core::openErrorLogPath(session()),
              session().store().config().workstation / "errorlog.txt");
}

TEST_P(OpenErrorLogTest, MissingLineNumberIsLeftEmpty) {
    platform::OpenErrorDetails d = details();
    d.line = 0;
    d.program.clear();
    std::string block = core::openErrorBlock(session(), d, "");
    EXPECT_NE(block.find("\r\n   Line number of error: \r\n     Program with error: \r\n"),
              std::string::npos);
}

QUORVANE_INSTANTIATE_ENGINES(OpenErrorLogTest);

}  // namespace
}  // namespace quorvane::testing
