/*
 * Exercises the drawing of record numbers, where a recnos row holds the last number given out for
 * a table and key field and a draw answers with the number above it. A test usually adds data rows
 * and sometimes a recnos row, opens the table in the session, calls the core functions, then
 * compares the result with the stored lastnum, the text log and what the scripted user interface
 * was shown. Rows set up by hand must be in place before the draw that should see them. The last
 * test leaves the fixture's session behind and lets two child processes draw against the same data
 * set.
 */
#include "core/next_numbers.h"

#include <fcntl.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/core_fixture.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class NextNumbersTest : public CoreTest {
protected:
    // The 3-2024 in the name is the month and year of the date in kStamp, so a different fixture
    // clock means changing both.
    std::filesystem::path logFile() {
        return std::filesystem::path(session().dataSet.tempdir) / "RECNOLOG3-2024.TXT";
    }
    std::string log() { return readFile(logFile()); }

    /// lastnum of a recnos row as the other session's store reads it; -1 when no row.
    int64_t lastnum(const std::string& table, const std::string& field) {
        session();
        auto recnos = store().recnos("testdata").open(schema("recnos"), "recnos");
        EXPECT_TRUE(recnos->setOrder("tablefield"));
        // The seek value must have the exact shape of the tablefield key: upper-case names padded
        // to 30 and 10 characters. For cust/custnum that is CUST with 26 blanks, then CUSTNUM with
        // 3 blanks, 40 characters in all.
        std::string key = platform::padRight(platform::upper(table), 30) +
                          platform::padRight(platform::upper(field), 10);
        // A missing row gives -1 because 0 could be a real lastnum.
        if (!recnos->seek(Value(key), platform::SeekMode::Exact)) {
            return -1;
        }
        return recnos->get("lastnum").integer();
    }
    int64_t recnosRows() {
        session();
        return store().recnos("testdata").open(schema("recnos"), "recnos")->count();
    }
    // Appends without looking for an existing row, so call it before the first draw for a pair;
    // afterwards it would add a second row for the same key.
    void setLastnum(const std::string& table, const std::string& field, int64_t value) {
        session();
        auto recnos = store().recnos("testdata").open(schema("recnos"), "recnos");
        platform::Record row(recnos->schema());
        row.set("tablename", Value(table));
        row.set("fieldname", Value(field));
        row.set("lastnum", Value(value));
        recnos->append(row);
    }
    /// The user's `logins` row, open in the session, names `folder` as its log folder.
    void useLogFolder(const std::filesystem::path& folder) {
        session();
        {
            // The inner block closes this handle before the session opens logins itself. The
            // goTop() afterwards puts the session's area on the new row, from which the log folder
            // is then read.
            auto logins = store().installation().open(schema("logins"), "logins");
            platform::Record row(logins->schema());
            row.set("loginid", Value("JOE"));
            row.set("logdir", Value(folder.string()));
            logins->append(row);
        }
        core::OPENTABLE(session(), "logins", session().dataSet.originaldir);
        session().area("logins")->goTop();
    }
    // A failed ASSERT_NE leaves just this helper; the calling test carries on with its next
    // statement.
    void open(const std::string& table) {
        core::OPENTABLE(session(), table, session().dataSet.datadir);
        ASSERT_NE(session().area(table), nullptr);
    }
};

// The quotes belong to the expected text: a log line starts with one blank, has its fields quoted
// and separated by commas, and ends in CR LF.
constexpr const char* kStamp = "\"03/05/2024 14:07:09\"";

TEST_P(NextNumbersTest, FirstRequestSeedsFromHighestKeyAndLogsTheNewRow) {
    // The highest key, 500, is neither the first nor the last row. Seeding from the last record
    // would give 34 instead of 501.
    for (int n : {120, 500, 33}) {
        addRow("cust", {{"custnum", Value(n)}});
    }
    open("cust");
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 501);
    EXPECT_EQ(lastnum("cust", "custnum"), 501);
    EXPECT_EQ(log(), std::string(" ") + kStamp +
                         ",\"cust\",\"custnum\",\"Record not found in RECNOS\"\r\n");
    EXPECT_TRUE(m_ui.shown().empty());
}

TEST_P(NextNumbersTest, KeyAboveLastnumRaisesTheNumberAndLogsTheInconsistency) {
    addRow("cust", {{"custnum", Value(250)}});
    // With lastnum 100 the candidate is 101, but key 250 already exists, so the draw moves on to
    // 250 + 1 = 251. The log keeps the rejected 101 under New and the highest key under Max.
    setLastnum("cust", "custnum", 100);
    open("cust");
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 251);
    EXPECT_EQ(lastnum("cust", "custnum"), 251);
    EXPECT_EQ(log(), std::string(" ") + kStamp +
                         ",\"cust\",\"custnum\",\"Data Inconsistency\",\"Max\",\"250\",\"New\","
                         "\"101\"\r\n");
    EXPECT_TRUE(m_ui.shown().empty()) << "nothing is shown outside debug mode";
}

TEST_P(NextNumbersTest, BlockTakesConsecutiveNumbersAboveTheHighestKeyInOneCommit) {
    addRow("cust", {{"custnum", Value(250)}});
    setLastnum("cust", "custnum", 100);
    open("cust");
    // The first number of a block is returned and the last one is stored: from highest key 250,
    // five numbers are 251 to 255, and the next single draw gets 256.
    EXPECT_EQ(core::GetRecNoBlock(session(), "cust", "custnum", 5), 251);
    EXPECT_EQ(lastnum("cust", "custnum"), 255);
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 256);
    // A count of 0 is treated as 1, so this call still takes 257 and moves lastnum along with it.
    EXPECT_EQ(core::GetRecNoBlock(session(), "cust", "custnum", 0), 257) << "at least one";
    EXPECT_EQ(lastnum("cust", "custnum"), 257);
}

TEST_P(NextNumbersTest, InconsistencyIsShownInDebugMode) {
    addRow("cust", {{"custnum", Value(250)}});
    setLastnum("cust", "custnum", 100);
    open("cust");
    // Debug mode changes what the user sees and not the number: the result is 251 as in the silent
    // case, with the rejected 101 and the highest key 250 in the message.
    session().login.debugmode = true;
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 251);
    EXPECT_EQ(m_ui.lastMessage(),
              "ERROR: the GetRecNo function has found an data inconsistency.  NewRecNo = 101 Max "
              "cust/custnum = 250");
}

TEST_P(NextNumbersTest, OrdersAreNotCheckedAgainstTheirHighestKey) {
    addRow("orders", {{"ordernum", Value(250)}});
    // Key 250 lies above lastnum 100 here too, yet the draw gives 101 and writes no log entry. The
    // check that raises cust numbers does not apply to orders.
    setLastnum("orders", "ordernum", 100);
    open("orders");
    EXPECT_EQ(core::GetRecNo(session(), "orders", "ordernum"), 101);
    EXPECT_EQ(log(), "");
}

TEST_P(NextNumbersTest, NamesInAnyCaseShareOneRow) {
    open("cust");
    EXPECT_EQ(core::GetRecNo(session(), "CUST", "CUSTNUM"), 1);
    // Case and trailing blanks are both folded before the row is looked up. If either counted,
    // this call would create a second row and start again at 1 instead of giving 2.
    EXPECT_EQ(core::GetRecNo(session(), "cust  ", "custnum"), 2);
    EXPECT_EQ(core::GetRecNo(session(), "Cust", "CustNum "), 3);
    EXPECT_EQ(recnosRows(), 1);
}

// With no rows the highest key counts as 0, which makes the first number 1.
TEST_P(NextNumbersTest, EmptyTableSeedsZero) {
    open("cust");
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 1);
    EXPECT_EQ(lastnum("cust", "custnum"), 1);
}

TEST_P(NextNumbersTest, NumberedTableIsLeftInRecordOrderOnItsRecord) {
    for (int n : {30, 10, 20}) {
        addRow("cust", {{"custnum", Value(n)}});
    }
    // The table is opened in custnum order and placed on 20, the third row added, while the
    // highest key is in the first. The draw has to come back to the third record after finding 30,
    // but it does not restore the custnum order.
    core::OPENTABLE(session(), "cust", session().dataSet.datadir, {}, "custnum");
    platform::Table& cust = *session().area("cust");
    ASSERT_TRUE(cust.seek(Value(20), platform::SeekMode::Exact));
    int64_t standing = cust.recno();
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 31);
    EXPECT_EQ(cust.order(), "");
    EXPECT_EQ(cust.recno(), standing);
}

TEST_P(NextNumbersTest, NumberedTableAtTheEndIsLeftOnItsLastRecordInItsOrder) {
    for (int n : {30, 10, 20}) {
        addRow("cust", {{"custnum", Value(n)}});
    }
    core::OPENTABLE(session(), "cust", session().dataSet.datadir, {}, "custnum");
    platform::Table& cust = *session().area("cust");
    // In custnum order the bottom is 30, the first row added; in record order it would be 20, the
    // third. Comparing with this recno therefore shows that the last record is taken in the order
    // the table had before the draw, and that the end position itself is not restored.
    cust.goBottom();
    int64_t last = cust.recno();  // custnum 30, the first record
    cust.skip();
    ASSERT_TRUE(cust.eof());
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 31);
    EXPECT_EQ(cust.recno(), last);
    EXPECT_EQ(cust.order(), "");
}

TEST_P(NextNumbersTest, DeletedRowsDoNotCount) {
    addRow("cust", {{"custnum", Value(10)}});
    addRow("cust", {{"custnum", Value(900)}});
    open("cust");
    platform::Table& cust = *session().area("cust");
    // No order is set, so goBottom() lands on the row added last, 900. Once it is deleted the
    // highest key is 10 and the draw gives 11; counting deleted rows would give 901.
    cust.goBottom();
    cust.deleteRecord();
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 11);
}

TEST_P(NextNumbersTest, NoValidateIsSeededFromTheHighestKeyButNeverCheckedAgain) {
    addRow("giftcert", {{"gc_gcnum", Value(40)}});
    open("giftcert");
    EXPECT_EQ(core::GetRecNoNoValidate(session(), "giftcert", "gc_gcnum"), 41);
    EXPECT_EQ(log(), std::string(" ") + kStamp +
                         ",\"giftcert\",\"gc_gcnum\",\"Record not found in RECNOS\"\r\n");
    // A key above lastnum appears after the row exists. The draw simply goes from 41 to 42, where
    // a draw that checks the keys, as for cust, would jump to 91.
    addRow("giftcert", {{"gc_gcnum", Value(90)}});
    EXPECT_EQ(core::GetRecNoNoValidate(session(), "giftcert", "gc_gcnum"), 42);
}

TEST_P(NextNumbersTest, DebugModeAsksBeforeCreatingARow) {
    open("cust");
    session().login.debugmode = true;
    // Answering no makes the draw return -1 and leaves recnos without a row, and no further
    // message follows the question. Answering yes on the second draw seeds the row as usual.
    m_ui.expectYesNo("Record not found in RECNOS table for cust / custnum.  Create one?", false);
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), -1);
    EXPECT_EQ(recnosRows(), 0);
    EXPECT_TRUE(m_ui.messages(platform::MessageKind::Message).empty());
    m_ui.expectYesNo("Create one?", true);
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 1);
}

struct RefusedKey {
    // Used as failure text, to tell which row of the table went wrong.
    const char* name;
    const char* table;
    const char* field;
};

TEST_P(NextNumbersTest, UndeclaredNamesAreRefusedWithAMessage) {
    const RefusedKey rows[] = {
        {"unknown table", "nosuchtable", "custnum"},
        {"unknown field", "cust", "nosuchfield"},
        {"text field", "cust", "lastname"},
        {"field without its tag", "cust", "balance"},
        {"injection attempt", "cust; drop table cust", "custnum"},
    };
    open("cust");
    for (const RefusedKey& r : rows) {
        // Clearing per row makes the count of one message apply to this row alone. The update call
        // comes after that count, so what it shows is not part of it.
        m_ui.clear();
        EXPECT_EQ(core::GetRecNo(session(), r.table, r.field), -1) << r.name;
        EXPECT_EQ(m_ui.messages(platform::MessageKind::Message).size(), 1u) << r.name;
        EXPECT_EQ(core::Update_RECNOS_Table_With_Latest_Number(session(), r.table, r.field), false)
            << r.name;
    }
    EXPECT_EQ(recnosRows(), 0);
}

TEST_P(NextNumbersTest, LockedRowGivesUpWithTheMessage) {
    open("cust");
    // The draw creates the row, so that the other session has something to lock.
    ASSERT_EQ(core::GetRecNo(session(), "cust", "custnum"), 1);
    // Another session holds the row in a write transaction of its own.
    auto other = secondStore();
    platform::Database& theirs = other->recnos("testdata");
    {
        // Setting lastnum to itself changes no value but makes the transaction a writer holding
        // the row. It is not committed, so leaving the block rolls it back and frees the row.
        platform::Transaction tx(theirs.connection());
        theirs.connection().exec("UPDATE " + theirs.qualified("recnos__all") +
                                 " SET lastnum = lastnum");
        EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), -1);
        EXPECT_EQ(m_ui.lastMessage(), "Unable to lock record in RECNOS table for cust / custnum.");
        EXPECT_FALSE(core::Update_RECNOS_Table_With_Latest_Number(session(), "cust", "custnum"));
        // Reading still works while the row is held, and the refused calls have used up no number:
        // the draw after the block gets 2.
        EXPECT_EQ(lastnum("cust", "custnum"), 1);
    }
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 2);
}

TEST_P(NextNumbersTest, NumberIsCommittedWhateverTheCallerDoes) {
    open("cust");
    platform::Database& data = sessionDataSet();
    {
        // The draw happens inside a transaction on the session's data connection, and that
        // transaction is rolled back. lastnum stays 1, so the draw must commit apart from the
        // caller's transaction; otherwise two callers could be given the same number after a
        // rollback.
        platform::Transaction tx(data.connection());
        EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 1);
        // rolled back: the caller's work goes, the number stays taken
    }
    EXPECT_EQ(lastnum("cust", "custnum"), 1);
}

TEST_P(NextNumbersTest, UpdateToLatestNumberIgnoresBackOrdersAndRefunds) {
    addRow("orders", {{"ordernum", Value(1000001)}});
    addRow("orders", {{"ordernum", Value(1000003)}});
    // This row and the next have far higher numbers and a filled backodrnum. Counting them would
    // set lastnum to 2011000001 instead of 1000003, the highest ordinary order.
    addRow("orders", {{"ordernum", Value(int64_t{1011000003})}, {"backodrnum", Value("1000003")}});
    addRow("orders", {{"ordernum", Value(int64_t{2011000001})}, {"backodrnum", Value("1000001")}});
    open("orders");
    EXPECT_TRUE(core::Update_RECNOS_Table_With_Latest_Number(session(), "orders", "ordernum"));
    EXPECT_EQ(lastnum("orders", "ordernum"), 1000003);
    // The wait text is the first thing shown, and it must be gone again once the update returns.
    EXPECT_EQ(m_ui.shown().front(),
              (platform::ShownEntry{platform::ShownKind::Wait,
                                    "Updating RECNOS table for table:  orders field:  ordernum"}));
    EXPECT_FALSE(m_ui.currentWait().has_value());
}

// The update stores the highest key as it is, even when that is lower: 900 becomes 70 and the next
// draw gives 71.
TEST_P(NextNumbersTest, UpdateToLatestNumberMayLowerTheRow) {
    addRow("cust", {{"custnum", Value(70)}});
    setLastnum("cust", "custnum", 900);
    open("cust");
    EXPECT_TRUE(core::Update_RECNOS_Table_With_Latest_Number(session(), "cust", "custnum"));
    EXPECT_EQ(lastnum("cust", "custnum"), 70);
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 71);
}

TEST_P(NextNumbersTest, LogGoesToTheUsersLogFolder) {
    std::filesystem::path logs = m_dir.path() / "userlogs";
    // The folder must exist before the draw, because a missing one is replaced by the temp folder.
    std::filesystem::create_directories(logs);
    useLogFolder(logs);
    open("cust");
    EXPECT_EQ(core::GetRecNo(session(), "cust", "custnum"), 1);
    EXPECT_EQ(
        readFile(logs / "RECNOLOG3-2024.TXT"),
        std::string(" ") + kStamp + ",\"cust\",\"custnum\",\"Record not found in RECNOS\"\r\n");
    EXPECT_EQ(log(), "");
}

TEST_P(NextNumbersTest, UnwritableLogFolderFallsBackToTheTempFolder) {
    useLogFolder(m_dir.path() / "no" / "such" / "folder");
    // The log is called directly with highest key 250 and rejected number 101. Falling back to the
    // temp folder still counts as success, and the trailing blank of the table name is not
    // written.
    EXPECT_TRUE(core::RecnosLog(session(), core::RecnosLogType::NumberRaised, "cust ", "custnum",
                                250, 101));
    EXPECT_EQ(log(), std::string(" ") + kStamp +
                         ",\"cust\",\"custnum\",\"Data Inconsistency\",\"Max\",\"250\",\"New\","
                         "\"101\"\r\n");
}

// As the audit log does, a log folder that is empty or not there is replaced by the temp
// folder in the user's row, so the next entries are found where the setting says.
TEST_P(NextNumbersTest, AnEmptyOrMissingLogFolderIsSetToTheTempFolder) {
    struct Case {
        const char* name;
        std::string logdir;
        bool replaced;
    };
    const std::filesystem::path logs = m_dir.path() / "logs";
    std::filesystem::create_directories(logs);
    const Case cases[] = {
        {"empty", "", true},
        {"missing", (m_dir.path() / "no" / "such" / "folder").string(), true},
        {"existing", logs.string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // useLogFolder() appends a logins row, so it runs for the first case alone; later cases
        // change that same row in place.
        if (session().area("logins") == nullptr) {
            useLogFolder(c.logdir);
        }
        session().area("logins")->replace("logdir", Value(c.logdir));
        // Removes the entry of the case before, so that a log found in the temp folder belongs to
        // this case. Removing a file that is not there is no error.
        std::filesystem::remove(logFile());
        EXPECT_TRUE(core::RecnosLog(session(), core::RecnosLogType::RowCreated, "cust", "custnum"));
        // A second handle under its own alias reads the row from the store, not from the session's
        // area, and so shows that the new folder was really saved.
        auto logins = store().installation().open(schema("logins"), "logins_read");
        logins->goTop();
        EXPECT_EQ(platform::rtrim(logins->get("logdir").text()),
                  c.replaced ? session().dataSet.tempdir : c.logdir);
        EXPECT_EQ(!log().empty(), c.replaced);
    }
}

// Two processes, each with its own store and session on the same data set, draw numbers
// for the same key at the same time.
TEST_P(NextNumbersTest, TwoProcessesNeverGetTheSameNumber) {
    constexpr int kEach = 1000;
    session();
    // Released from the outside in, as the session is built on the context. The parent thus has no
    // store of its own open when the children start.
    m_session.reset();
    m_context.reset();
    m_store.reset();
    std::filesystem::path out[2] = {m_dir.path() / "numbers0.txt", m_dir.path() / "numbers1.txt"};
    // A child reports through its return value: 3 when cust does not open, 4 when a draw is
    // refused.
    runInChildProcesses(2, [&](int c) {
        HookedUi ui;
        platform::Context context(std::make_unique<platform::Store>(m_registry, m_config), ui,
                                  m_clock);
        core::Session s(context);
        s.dataSet.datadir = "data/testdata";
        s.dataSet.tempdir = (context.store().config().workstation / "temp").string();
        std::ostringstream numbers;
        core::OPENTABLE(s, "cust", s.dataSet.datadir);
        if (s.area("cust") == nullptr) {
            return 3;
        }
        for (int i = 0; i < kEach; ++i) {
            const int64_t n = core::GetRecNo(s, "cust", "custnum");
            if (n < 0) {
                return 4;
            }
            numbers << n << "\n";
        }
        // Written once after the last draw, so the drawing loop does not wait for file output, and
        // a child that stops early leaves no file.
        std::ofstream(out[c]) << numbers.str();
        return 0;
    });
    std::set<int64_t> all;
    size_t count = 0;
    for (const auto& file : out) {
        std::ifstream in(file);
        int64_t n;
        while (in >> n) {
            all.insert(n);
            ++count;
        }
    }
    // Equal count and set size mean no number came twice. With 2000 distinct numbers, lowest 1 and
    // highest 2000, there are no gaps either.
    EXPECT_EQ(count, 2u * kEach);
    EXPECT_EQ(all.size(), 2u * kEach);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kEach);
}

QUORVANE_INSTANTIATE_ENGINES(NextNumbersTest);

}  // namespace
}  // namespace quorvane::testing
