/*
 * Checks that a journal remembers which lines of a file were imported, keyed by importer name and
 * file digest, and that the user is asked about a file only when part of it is in. Lines are
 * recorded through recordInTransaction, so they stand or fall with the row's transaction. Fresh
 * journals on the same session then read back what was kept. The expected dates follow from the
 * rig's clock, 5 March 2024.
 */
#include "import/file_journal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "platform/store/transaction.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using import::FileJournal;
using import::JournalChoice;
using platform::Date;

constexpr const char* kDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

class FileJournalTest : public DataSetScreenTest {
protected:
    core::Session& began() {
        m_session = &begin();
        return *m_session;
    }
    /// Records `line` in a row transaction of the session's own that commits or rolls back.
    void recordInTransaction(FileJournal& journal, int64_t line, bool commit) {
        // The transaction is opened on the connection of the session's data folder, the one the
        // journal's record has to share to be undone with it. Without the commit, leaving this
        // scope drops the line.
        platform::Transaction tx(
            core::folderDatabase(*m_session, m_session->dataSet.datadir)->connection());
        journal.recordLine(line);
        if (commit) {
            tx.commit();
        }
    }

    core::Session* m_session = nullptr;
};

TEST_P(FileJournalTest, CommittedLinesAreSeenByTheNextRunOfTheSameFile) {
    core::Session& s = began();
    {
        FileJournal journal(s, "import_from_alert", kDigest);
        EXPECT_TRUE(journal.committedLines().empty());
        EXPECT_TRUE(journal.startedAt().isEmpty());
        recordInTransaction(journal, 1, true);
        recordInTransaction(journal, 2, true);
        recordInTransaction(journal, 3, false);  // the row rolled back with its writes
    }
    FileJournal again(s, "import_from_alert", kDigest);
    EXPECT_EQ(again.committedLines(), (std::set<int64_t>{1, 2}));
    EXPECT_TRUE(again.isCommitted(2));
    EXPECT_FALSE(again.isCommitted(3));
    EXPECT_EQ(again.startedAt().date(), Date(2024, 3, 5));

    // Another importer and another file are journals of their own.
    EXPECT_TRUE(FileJournal(s, "import_from_donnelley", kDigest).committedLines().empty());
    EXPECT_TRUE(FileJournal(s, "import_from_alert", std::string(64, '0')).committedLines().empty());
    finish();
}

TEST_P(FileJournalTest, ForgetMakesTheFileNewAgainForThatImporterOnly) {
    core::Session& s = began();
    FileJournal alert(s, "import_from_alert", kDigest);
    FileJournal donnelley(s, "import_from_donnelley", kDigest);
    recordInTransaction(alert, 1, true);
    recordInTransaction(donnelley, 4, true);
    alert.forget();
    EXPECT_TRUE(alert.committedLines().empty());
    EXPECT_TRUE(FileJournal(s, "import_from_alert", kDigest).committedLines().empty());
    EXPECT_EQ(FileJournal(s, "import_from_donnelley", kDigest).committedLines(),
              (std::set<int64_t>{4}));
    finish();
}

TEST_P(FileJournalTest, AsksOnlyForAPartlyImportedFile) {
    core::Session& s = began();
    FileJournal journal(s, "import_from_alert", kDigest);
    // Nothing is recorded yet, so the answer comes without a question; no expectYesNo is set up
    // for this call.
    EXPECT_EQ(import::askPartlyImported(s, journal, 5), JournalChoice::AllLines);

    recordInTransaction(journal, 1, true);
    recordInTransaction(journal, 2, true);
    const std::string question =
        "This file was partly imported on 03/05/2024 (2 of 5 rows). Import the remaining rows?";
    EXPECT_EQ(import::partlyImportedText(Date(2024, 3, 5), 2, 5), question);
    ui().expectYesNo(question, true);
    // Yes means go on with the other three of the five rows; no, below, stops the import rather
    // than starting over.
    EXPECT_EQ(import::askPartlyImported(s, journal, 5), JournalChoice::RemainingLines);
    ui().expectYesNo(question, false);
    EXPECT_EQ(import::askPartlyImported(s, journal, 5), JournalChoice::Stop);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(FileJournalTest);

}  // namespace
}  // namespace quorvane::testing
