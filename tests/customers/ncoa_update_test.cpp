/*
 * Checks how address-change rows are applied to customer records, from rows placed straight in a
 * table up to files loaded through the import screen. The direct tests fill cust_import_file, open
 * it exclusively under the alias impfile and call processNcoaFile; the screen tests choose a file,
 * evaluate it and then update, in that order. Answers to questions and file pickers are queued on
 * the session's ui before the call that asks for them. Outcomes are mostly compared as one text
 * line per customer, so an unwanted change to a neighbouring field fails too.
 */
#include "customers/ncoa_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/table_open.h"
#include "platform/context.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/child_processes.h"
#include "customer_file_support.h"
#include "customer_fixture.h"
#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::MessageKind;
using platform::Value;

// The date is the day of the run, not the ncoadate of the row. Comments are compared whole, so
// this text has to match to the character.
constexpr const char* kNote = "Address updated from NCOA Update on 03/05/2024";

/// One row of an NCOA file as the loader leaves it in `cust_import_file`.
struct FileRow {
    // Held as text because a row may carry blanks, leading zeros, a sign or letters, while the
    // customer's own number is an integer.
    std::string custnum;
    std::string move;
    // From here on the members have defaults, so {"5", "A"} gives a complete move with just a
    // number and a move code. Members given in braces fill in declaration order, so a new member
    // belongs at the end.
    std::string lastname = "MCDONALD";
    std::string firstname = "RONALD";
    std::string addr = "12 NEW STREET";
    std::string addr2 = "APT 4";
    std::string city = "SAN JOSE";
    // Lower case on purpose: the expected lines hold CA, which shows that the state is put in
    // upper case whatever the case setting.
    std::string state = "ca";
    std::string zipcode = "95123-0001";
    Date ncoadate = Date(2024, 2, 1);
};

class NcoaUpdateTest : public testing::CustomerTest {
protected:
    /// A customer with an old name and address.
    void customer(int64_t custnum, const std::string& comments = "") {
        // The revdate of 2020 lies well before the run, so a line showing 03/05/2024 there proves
        // that the record was written.
        addCustomer({{"custnum", Value(custnum)},
                     {"firstname", Value("Old")},
                     {"lastname", Value("Name")},
                     {"addr", Value("1 Old Road")},
                     {"addr2", Value("")},
                     {"city", Value("Oldtown")},
                     {"state", Value("NY")},
                     {"zipcode", Value("10001")},
                     {"comments", Value(comments)},
                     {"revdate", Value(Date(2020, 1, 1))}});
    }
    // Stores the rows without going through a file or the loader, which lets a test use values
    // such as "+5" directly.
    void fileRows(const std::vector<FileRow>& rows) {
        for (const FileRow& r : rows) {
            addDataRow("cust_import_file", {{"custnum", Value(r.custnum)},
                                            {"move", Value(r.move)},
                                            {"lastname", Value(r.lastname)},
                                            {"firstname", Value(r.firstname)},
                                            {"addr", Value(r.addr)},
                                            {"addr2", Value(r.addr2)},
                                            {"city", Value(r.city)},
                                            {"state", Value(r.state)},
                                            {"zipcode", Value(r.zipcode)},
                                            {"ncoadate", Value(r.ncoadate)},
                                            {"nixie", Value("N")}});
        }
    }
    /// A session with the layout table open as `impfile`, as the loader leaves it.
    testing::SessionRig& withRows() {
        // Starts a new session on each call. The open is exclusive, so a test that calls this
        // again first closes impfile in the earlier session.
        testing::SessionRig& rig = start();
        core::OpenAliasTable(*rig.session, "cust_import_file", rig.session->dataSet.datadir,
                             core::ModeClause::EXCLUSIVE, "", "impfile", "TEST", 0);
        return rig;
    }
    // Flattens twelve fields into one line joined by bars, in the order of the list below. The
    // expected strings depend on that order, so a change here means changing them as well.
    std::string customerLine(int64_t custnum) {
        const std::vector<std::string> fields = {"firstname", "lastname", "addr",    "addr2",
                                                 "city",      "state",    "zipcode", "badaddr",
                                                 "ncoa_code", "ncoadate", "revdate", "comments"};
        std::string line;
        for (const std::string& field : fields) {
            const Value value = customerField(custnum, field);
            // Text loses its trailing blanks, and an empty date becomes an empty piece instead of
            // whatever a blank date would print.
            std::string text = !value.isDate()          ? platform::rtrim(value.display())
                               : value.date().isEmpty() ? std::string()
                                                        : value.date().toMdy();
            // The bar is added once the line has text, so the first field, firstname, must not be
            // empty if the pieces are to keep their places.
            line += (line.empty() ? "" : "|") + text;
        }
        return line;
    }
};

// The line for a customer straight from customer() without comments. After .F. come an empty
// ncoa_code and an empty ncoadate, then revdate, and the closing bar is followed by the empty
// comments.
const std::string kUntouched = "Old|Name|1 Old Road||Oldtown|NY|10001|.F.|||01/01/2020|";

// Applies a single file row to customer 5 and compares the whole customer line, so each case shows
// both what changes and what stays.
TEST_P(NcoaUpdateTest, RowsByMoveCodeNumberAndCase) {
    installation();
    struct Case {
        const char* name;
        const char* caddrcase;
        FileRow row;
        const char* comments;  // the customer's comments before
        std::string expected;  // customerLine of customer 5 afterwards
        // Counts applied addresses. A bad-address row sets badaddr and revdate and still leaves
        // this at 0.
        int64_t updated;
    };
    // PROPER capitalises the first letter of a word and lowers the rest, so MCDONALD turns into
    // Mcdonald, without an inner capital.
    const std::string properLine =
        "Ronald|Mcdonald|12 New Street|Apt 4|San Jose|CA|95123-0001|.F.|"
        "A|02/01/2024|03/05/2024|" +
        std::string(kNote);
    // "  Prior remark.  " is trimmed at both ends and joined to the note by a single carriage
    // return. Move code X, in either case, marks the address as bad and keeps the old address and
    // comments. The row with a blank move code carries empty names and address lines, which would
    // wipe the customer's if it were taken as a move. Customer 6 does not exist, so that row must
    // leave customer 5 alone.
    const std::vector<Case> cases = {
        {"ProperCaseStateUpper", "PROPER", {"5", "A"}, "", properLine, 1},
        {"UpperCase",
         "UPPER",
         {"5", "M"},
         "",
         "RONALD|MCDONALD|12 NEW STREET|APT 4|SAN JOSE|CA|95123-0001|.F.|M|02/01/2024|03/05/2024|" +
             std::string(kNote),
         1},
        {"AsIsKeepsTheFileButNotTheState",
         "AS_IS",
         {"5", "A", "McDonald", "ron", "12 new St", "", "San jose", "ca"},
         "",
         "ron|McDonald|12 new St||San jose|CA|95123-0001|.F.|A|02/01/2024|03/05/2024|" +
             std::string(kNote),
         1},
        {"NoteAfterTrimmedComments",
         "PROPER",
         {"5", "A"},
         "  Prior remark.  ",
         "Ronald|Mcdonald|12 New Street|Apt 4|San Jose|CA|95123-0001|.F.|A|02/01/2024|03/05/2024|"
         "Prior remark.\r" +
             std::string(kNote),
         1},
        {"LeadingZerosAndBlanks", "PROPER", {"  0005 ", "A"}, "", properLine, 1},
        {"BadAddressOnly",
         "PROPER",
         {"5", "X"},
         "Kept.",
         "Old|Name|1 Old Road||Oldtown|NY|10001|.T.|||03/05/2024|Kept.",
         0},
        {"LowerCaseXIsBadAddress",
         "PROPER",
         {"5", "x"},
         "",
         "Old|Name|1 Old Road||Oldtown|NY|10001|.T.|||03/05/2024|",
         0},
        {"EmptyMoveCodeChangesNothing",
         "PROPER",
         {"5", "  ", "", "", "", "", "", ""},
         "",
         kUntouched,
         0},
        {"NonNumericSkipped", "PROPER", {"5A", "A"}, "", kUntouched, 0},
        {"SignedSkipped", "PROPER", {"+5", "A"}, "", kUntouched, 0},
        {"ZeroSkipped", "PROPER", {"0", "A"}, "", kUntouched, 0},
        {"NoSuchCustomer", "PROPER", {"6", "A"}, "", kUntouched, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store. Without emptying both tables, customer 5 would be added again
        // and the earlier rows would be counted, so processed would no longer be 1.
        data().connection().exec("DELETE FROM " + data().qualified("cust__all"));
        data().connection().exec("DELETE FROM " + data().qualified("cust_import_file__all"));
        customer(5, c.comments);
        fileRows({c.row});
        setDataCfg({{"caddrcase", Value(c.caddrcase)}});
        testing::SessionRig& rig = withRows();
        rig.ui.expectYesNo(kNcoaUpdateQuestion, true);
        NcoaCounters counters;
        const NcoaRunResult result = processNcoaFile(*rig.session, counters);
        EXPECT_TRUE(result.ran);
        // Rows that are skipped count as processed too: "5A", "0" and the unknown customer 6 still
        // give 1.
        EXPECT_EQ(counters.processed, 1);
        EXPECT_EQ(counters.updated, c.updated);
        EXPECT_EQ(customerLine(5), c.expected);
        EXPECT_EQ(rig.ui.messages(MessageKind::Message),
                  std::vector<std::string>{ncoaCompleteText(c.updated)});
        // Releases the exclusive hold so that the next case can empty, fill and reopen the table.
        rig.session->closeArea("impfile");
    }
}

// A result of 0 stands for no usable number. Outer blanks and leading zeros are accepted, but a
// sign, a point, a letter or an inner blank gives 0. Leading zeros do not count towards the
// length: ten nines are accepted and 12345678901 gives 0, while the long zero-filled text still
// gives 12.
TEST_P(NcoaUpdateTest, CustomerNumbers) {
    struct Case {
        const char* text;
        int64_t number;
    };
    const std::vector<Case> cases = {
        {"17", 17},
        {"  00017  ", 17},
        {"0", 0},
        {"", 0},
        {"abc", 0},
        {"17a", 0},
        {"-17", 0},
        {"1.5", 0},
        {"1 7", 0},
        {"9999999999", 9999999999},
        {"00000000000012", 12},
        {"12345678901", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ncoaCustomerNumber(c.text), c.number);
    }
}

// The count is right-aligned in seven places with the thousands comma included: 7 gets six blanks
// before it, 1,234 gets two and 999,999 fills the width. Two blanks follow it in each case.
TEST_P(NcoaUpdateTest, ClosingMessageCountsInTheSevenPlaceForm) {
    EXPECT_EQ(ncoaCompleteText(0), "Import complete. \n      0  records were updated.");
    EXPECT_EQ(ncoaCompleteText(7), "Import complete. \n      7  records were updated.");
    EXPECT_EQ(ncoaCompleteText(1234), "Import complete. \n  1,234  records were updated.");
    EXPECT_EQ(ncoaCompleteText(999999), "Import complete. \n999,999  records were updated.");
}

TEST_P(NcoaUpdateTest, ARerunAddsNoSecondNote) {
    installation();
    for (int64_t n = 1; n <= 3; ++n) {
        customer(n, "First.");
    }
    setDataCfg({{"caddrcase", Value("PROPER")}});
    fileRows({{"1", "A"}, {"2", "X"}, {"3", "C"}});
    // The first run applies rows 1 and 3 and marks customer 2 as bad, giving 2 updated and 0
    // already applied. The second finds the same two rows in place, giving 0 and 2. The bad
    // address is counted again in both runs.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        testing::SessionRig& rig = withRows();
        rig.ui.expectYesNo(kNcoaUpdateQuestion, true);
        NcoaCounters counters;
        const NcoaRunResult result = processNcoaFile(*rig.session, counters);
        EXPECT_EQ(counters.processed, 3);
        EXPECT_EQ(counters.updated, run == 0 ? 2 : 0);
        EXPECT_EQ(result.alreadyApplied, run == 0 ? 0 : 2);
        EXPECT_EQ(result.badAddresses, 1);
        using platform::ShownKind;
        // Compares the full sequence, so the order matters as well: question, wait notice,
        // progress, closing message. Progress text appears for the first and last row, and record
        // 2 of 3 has none.
        EXPECT_EQ(rig.ui.shown(),
                  (std::vector<platform::ShownEntry>{
                      {ShownKind::YesNo, kNcoaUpdateQuestion},
                      {ShownKind::Wait, kNcoaCursorNotice},
                      {ShownKind::Progress, kNcoaCaption},
                      {ShownKind::ProgressText, "Scanning record          1 of          3"},
                      {ShownKind::ProgressText, "Scanning record          3 of          3"},
                      {ShownKind::Message, ncoaCompleteText(run == 0 ? 2 : 0)},
                  }));
        rig.session->closeArea("impfile");
    }
    // One carriage return and one note after two runs; a second note would make the text longer.
    EXPECT_EQ(customerField(1, "comments").text(), "First.\r" + std::string(kNote));
    EXPECT_EQ(customerField(3, "comments").text(), "First.\r" + std::string(kNote));
    EXPECT_EQ(customerField(3, "ncoa_code").text(), "C");
    EXPECT_TRUE(customerField(2, "badaddr").logical());
    EXPECT_EQ(customerField(2, "comments").text(), "First.");
}

TEST_P(NcoaUpdateTest, NoAnswerChangesNothing) {
    installation();
    customer(5);
    fileRows({{"5", "A"}});
    testing::SessionRig& rig = withRows();
    rig.ui.expectYesNo(kNcoaUpdateQuestion, false);
    // Starts from counts that are not zero, so the check on updated shows that it is reset even
    // when the answer is no.
    NcoaCounters counters{4, 9};
    EXPECT_FALSE(processNcoaFile(*rig.session, counters).ran);
    EXPECT_EQ(counters.updated, 0);
    EXPECT_EQ(customerLine(5), kUntouched);
    EXPECT_TRUE(rig.ui.messages(MessageKind::Message).empty());
}

TEST_P(NcoaUpdateTest, ACustomerHeldElsewhereIsNamedAndTheRestApplied) {
    installation();
    customer(1);
    customer(2);
    setDataCfg({{"caddrcase", Value("PROPER")}});
    fileRows({{"1", "A"}, {"2", "A"}});
    testing::SessionRig& other = start();
    // The lock applies to the current record, so the seek to customer 2 has to succeed first;
    // otherwise the wrong customer would be held.
    ASSERT_TRUE(other.session->area("cust")->seek(Value(int64_t{2}), platform::SeekMode::Exact));
    ASSERT_TRUE(other.session->area("cust")->lock());
    testing::SessionRig& rig = withRows();
    rig.ui.expectYesNo(kNcoaUpdateQuestion, true);
    NcoaCounters counters;
    const NcoaRunResult result = processNcoaFile(*rig.session, counters);
    // A locked customer does not stop the run: its number is collected, customer 1 is still
    // updated, and the message naming it comes before the closing one.
    EXPECT_EQ(result.inUse, std::vector<int64_t>{2});
    EXPECT_EQ(counters.updated, 1);
    EXPECT_EQ(rig.ui.messages(MessageKind::Message),
              (std::vector<std::string>{
                  "These customers were in use by another user and were not updated: 2. Run the "
                  "update again to apply them.",
                  ncoaCompleteText(1)}));
    EXPECT_EQ(customerField(2, "lastname").text(), "Name");
    EXPECT_EQ(customerField(1, "lastname").text(), "Mcdonald");

    // Once the other session lets go, the same file applies the rest.
    other.session->area("cust")->unlock();
    // The first session still holds impfile exclusively, so it has to close it before the second
    // run can open the table.
    rig.session->closeArea("impfile");
    testing::SessionRig& again = withRows();
    again.ui.expectYesNo(kNcoaUpdateQuestion, true);
    NcoaCounters second;
    EXPECT_TRUE(processNcoaFile(*again.session, second).inUse.empty());
    // The file still has both rows. Customer 1 already carries its change, so the count is 1 and
    // its comments keep a single note.
    EXPECT_EQ(second.updated, 1);
    EXPECT_EQ(customerField(2, "lastname").text(), "Mcdonald");
    EXPECT_EQ(customerField(1, "comments").text(), kNote);
}

// The stored name is reduced before it is looked up: folder and extension are dropped and case is
// ignored, so custom\client_ncoa.fxp finds client_ncoa. A name made of blanks counts as empty.
TEST_P(NcoaUpdateTest, UpdateRunsTheProgramNcoaPrgNames) {
    installation();
    customer(5);
    fileRows({{"5", "A"}});
    struct Case {
        const char* name;
        const char* ncoaPrg;
        const char* message;  // shown instead of running; empty when a program runs
        bool standard;        // the standard program runs
        bool client;          // the client's program runs
    };
    const std::vector<Case> cases = {
        {"Empty", "   ", kNcoaNoProgramText, false, false},
        {"Unknown", "nosuch.prg",
         "The NCOA update program nosuch.prg is not part of this system. Choose another one "
         "under Settings.",
         false, false},
        {"StandardByFileName", "NCOA_Customer_Update.prg", "", true, false},
        {"ClientWithFolder", "custom\\client_ncoa.fxp", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDataCfg({{"ncoa_prg", Value(c.ncoaPrg)}});
        testing::SessionRig& rig = start();
        bool clientRan = false;
        // Programs are registered per session, so this is repeated for each new rig. The values 11
        // and 7 are arbitrary; reading them back from the screen shows that the program was handed
        // the screen's own counters.
        ncoaPrograms(*rig.session).add("client_ncoa", [&](core::Session&, NcoaCounters& counters) {
            clientRan = true;
            counters.processed = 11;
            counters.updated = 7;
            return 0;
        });
        // The question is the sign that the standard program ran. Answering no keeps the customer
        // unchanged, so one check on customer 5 serves all four cases.
        if (c.standard) {
            rig.ui.expectYesNo(kNcoaUpdateQuestion, false);
        }
        NcoaCustomerUpdate screen(*rig.session);
        // The rows as Evaluate leaves them.
        core::OpenAliasTable(*rig.session, "cust_import_file", rig.session->dataSet.datadir,
                             core::ModeClause::EXCLUSIVE, "", "impfile", "TEST", 0);
        screen.update();
        EXPECT_EQ(clientRan, c.client);
        if (c.client) {
            EXPECT_EQ(screen.counters().processed, 11);
            EXPECT_EQ(screen.counters().updated, 7);
        }
        if (*c.message != '\0') {
            EXPECT_EQ(rig.ui.messages(MessageKind::Message), std::vector<std::string>{c.message});
        }
        EXPECT_TRUE(rig.ui.remainingExpectations().empty());
        EXPECT_EQ(customerLine(5), kUntouched);
        rig.session->closeArea("impfile");
    }
}

TEST_P(NcoaUpdateTest, SettingsAskBeforeSavingAChangedName) {
    installation();
    struct Case {
        const char* name;
        const char* stored;
        std::string typed;  // "<default>" for Use Default
        bool asked;
        bool yes;
        const char* afterwards;
    };
    const std::vector<Case> cases = {
        {"Unchanged", "ncoa_customer_update.prg", "  ncoa_customer_update.prg ", false, false,
         "ncoa_customer_update.prg"},
        {"ChangedYes", "", "client_ncoa.fxp", true, true, "client_ncoa.fxp"},
        {"ChangedNo", "old.prg", "client_ncoa.fxp", true, false, "old.prg"},
        {"UseDefault", "", "<default>", true, true, "ncoa_customer_update.prg"},
        {"Cleared", "old.prg", "", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDataCfg({{"ncoa_prg", Value(c.stored)}});
        testing::SessionRig& rig = start();
        // The callback runs while the module below has the form open, so it must be queued before
        // that call. It plays the user: change the name, then leave.
        rig.screens.expectForm<NcoaUpdateSettings>([&](NcoaUpdateSettings& screen) {
            EXPECT_EQ(screen.program(), c.stored);
            if (c.typed == "<default>") {
                screen.useDefault();
            } else {
                screen.setProgram(c.typed);
            }
            // Leaving asks when the name has changed. The Unchanged case types the stored name
            // with blanks around it and queues no answer, because those blanks do not count as a
            // change.
            if (c.asked) {
                rig.ui.expectYesNo(kNcoaSaveQuestion, c.yes);
            }
            screen.exit();
            // The form closes after a no as well; the answer decides whether the new name is
            // stored, not whether the form is left.
            EXPECT_TRUE(screen.closed());
        });
        EXPECT_TRUE(rig.session->modules.run(*rig.session, "ncoa_update_settings"));
        EXPECT_TRUE(rig.screens.done());
        EXPECT_TRUE(rig.ui.remainingExpectations().empty());
        // Read back from the store, so this checks what was saved and not what the form showed. An
        // empty name can be saved, as the Cleared case shows.
        EXPECT_EQ(platform::rtrim(firstRowValue(data(), "datacfg", "ncoa_prg").text()),
                  c.afterwards);
    }
    EXPECT_EQ(NcoaUpdateSettings::defaultTip(),
              "Set the update program to the default program:  ncoa_customer_update.prg");
}

TEST_P(NcoaUpdateTest, SettingsPickerTakesTheFileNameOnly) {
    installation();
    setDataCfg({{"ncoa_prg", Value("old.prg")}});
    testing::SessionRig& rig = start();
    NcoaUpdateSettings screen(*rig.session);
    // std::nullopt plays a cancelled picker, after which the name in the form must stay as it was.
    rig.ui.expectOpenFile(std::nullopt, kNcoaProgramPrompt);
    screen.chooseProgram();
    EXPECT_EQ(screen.program(), "old.prg");
    rig.ui.expectOpenFile("/somewhere/custom/client_ncoa.fxp", kNcoaProgramPrompt);
    screen.chooseProgram();
    EXPECT_EQ(screen.program(), "client_ncoa.fxp");
}

TEST_P(NcoaUpdateTest, FilesOfEachFormatThroughTheScreen) {
    installation();
    const std::string dbf = (testing::artefactFolder() / "ncoa_rows.dbf").string();
    const std::string numbered = (testing::artefactFolder() / "ncoa_numbered.dbf").string();
    // Each row pairs its values with a deleted flag. The second row here is flagged, so the load
    // counts 1 and customer 11 stays unchanged. The additional column named extra must not stop
    // the file from loading.
    ASSERT_TRUE(testing::writeCustomerDbf(
        dbf,
        "fields = 'custnum C(10); lastname C(20); firstname C(20); addr C(40); addr2 C(40); "
        "city C(20); state C(2); zipcode C(10); move C(2); ncoadate D; nixie C(1); extra C(5)'\n"
        "rows = [\n"
        "    (('0010', 'MCDONALD', 'RONALD', '12 NEW STREET', 'APT 4', 'SAN JOSE', 'ca', "
        "'95123-0001', 'A', datetime.date(2024, 2, 1), '', 'zz'), False),\n"
        "    (('11', 'SMITH', 'ANN', '', '', '', '', '', 'X', None, '', ''), True),\n"
        "]\n"));
    // Here custnum is a numeric column, while the layout table holds text; 10 and 11 must still
    // reach their customers.
    ASSERT_TRUE(testing::writeCustomerDbf(
        numbered,
        "fields = 'custnum N(10,0); lastname C(20); firstname C(20); addr C(40); addr2 C(40); "
        "city C(20); state C(2); zipcode C(10); move C(2); ncoadate D; nixie C(1)'\n"
        "rows = [\n"
        "    ((10, 'MCDONALD', 'RONALD', '12 NEW STREET', 'APT 4', 'SAN JOSE', 'ca', "
        "'95123-0001', 'A', datetime.date(2024, 2, 1), ''), False),\n"
        "    ((11, 'SMITH', 'ANN', '', '', '', '', '', 'X', None, ''), False),\n"
        "]\n"));
    const std::string proper =
        "Ronald|Mcdonald|12 New Street|Apt 4|San Jose|CA|95123-0001|.F.|A|"
        "02/01/2024|03/05/2024|" +
        std::string(kNote);
    const std::string badAddress = "Old|Name|1 Old Road||Oldtown|NY|10001|.T.|||03/05/2024|";
    struct Case {
        const char* name;
        NcoaFormat format;
        std::string path;
        int64_t total;
        std::string customer10;
        std::string customer11;
    };
    const std::vector<Case> cases = {
        {"Ascii", NcoaFormat::Ascii, testing::customerFixture("ncoa.txt"), 4, proper, badAddress},
        {"CsvSwapsTheAddressLines", NcoaFormat::Csv, testing::customerFixture("ncoa.csv"), 2,
         "Ronald|Mcdonald|9 Csv Road|Suite 100|San Jose|CA|95123|.F.|B|02/01/2024|03/05/2024|" +
             std::string(kNote),
         badAddress},
        {"DbfLeavesDeletedRowsOut", NcoaFormat::Dbf, dbf, 1, proper, kUntouched},
        {"DbfWithANumericNumber", NcoaFormat::Dbf, numbered, 2, proper, badAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout table is not emptied here. The counts still match case by case, going from 2
        // rows to 1 for instance, because evaluating replaces what was loaded before.
        data().connection().exec("DELETE FROM " + data().qualified("cust__all"));
        // Customer 12 is the control and has to come through each file unchanged.
        for (int64_t n : {10, 11, 12}) {
            customer(n);
        }
        setDataCfg({{"caddrcase", Value("PROPER")}, {"ncoa_prg", Value("ncoa_customer_update")}});
        testing::SessionRig& rig = start();
        NcoaCustomerUpdate screen(*rig.session);
        // The buttons open up in steps: a chosen file allows Evaluate, and a successful evaluation
        // allows Update and Browse.
        EXPECT_FALSE(screen.evaluateEnabled());
        screen.setFormat(c.format);
        rig.ui.expectOpenFile(c.path, kNcoaFilePrompt);
        screen.chooseFile();
        EXPECT_TRUE(screen.evaluateEnabled());
        EXPECT_FALSE(screen.updateEnabled());
        screen.evaluate();
        EXPECT_EQ(screen.total(), c.total);
        EXPECT_TRUE(screen.updateEnabled());
        EXPECT_TRUE(screen.browseEnabled());
        rig.ui.expectYesNo(kNcoaUpdateQuestion, true);
        screen.update();
        EXPECT_EQ(screen.counters().processed, c.total);
        EXPECT_EQ(screen.counters().updated, 1);
        EXPECT_EQ(customerLine(10), c.customer10);
        EXPECT_EQ(customerLine(11), c.customer11);
        EXPECT_EQ(customerLine(12), kUntouched);
        EXPECT_TRUE(rig.ui.remainingExpectations().empty());
        // Leaving the screen closes impfile, which frees the layout table for the next case's
        // session.
        screen.exit();
        EXPECT_TRUE(screen.closed());
        EXPECT_EQ(rig.session->area("impfile"), nullptr);
    }
}

TEST_P(NcoaUpdateTest, FilesThatCannotBeApplied) {
    installation();
    customer(10);
    const std::string lacking = (testing::artefactFolder() / "ncoa_lacking.dbf").string();
    ASSERT_TRUE(testing::writeCustomerDbf(
        lacking,
        "fields = 'custnum C(10); lastname C(20); firstname C(20); addr C(40); addr2 C(40); "
        "city C(20); state C(2); zipcode C(10); move C(2); ncoadate D'\n"
        "rows = [(('10', 'MCDONALD', 'RONALD', '', '', '', '', '', 'A', None), False)]\n"));
    // Binary mode keeps each \r\n as written on platforms where text mode would translate line
    // ends.
    const auto written = [](const std::string& name, const std::string& content) {
        const std::filesystem::path path = testing::artefactFolder() / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    };
    // Holds 21 values. As a CSV row it is refused as it stands; the ASCII case adds ,"X" to make
    // 22, which is refused as well.
    const std::string row21 =
        "\"A\",\"B\",\"\",\"\",\"1 ST\",\"\",\"C\",\"CA\",\"1\",\"US\",\"\",\"\",\"\",\"\",F,F,F,"
        "\"10\",\"A\",02/01/2024,\"\"";
    struct Case {
        const char* name;
        NcoaFormat format;
        std::string path;
        std::string messagePart;
        bool heldElsewhere = false;  // another workstation has a file loaded meanwhile
    };
    // LayoutTableInUse has to stay last. It leaves four rows in cust_import_file and nothing
    // empties the table between cases, so a case placed after it would not find the 0 rows it
    // expects.
    const std::vector<Case> cases = {
        {"DbfLackingAColumn", NcoaFormat::Dbf, lacking, "nixie"},
        {"Gone", NcoaFormat::Csv, (testing::artefactFolder() / "no_such.csv").string(),
         "does not exsist"},
        {"CsvRowOfTwentyOneColumns", NcoaFormat::Csv,
         written("short.csv", "heading\r\n" + row21 + "\r\n"), "short.csv"},
        {"AsciiRowTooLong", NcoaFormat::Ascii, written("long.txt", row21 + ",\"X\"\r\n"),
         "long.txt"},
        {"UnterminatedQuote", NcoaFormat::Ascii, written("quote.txt", row21 + "\r\n\"A,\"B\r\n"),
         "quote.txt"},
        {"Empty", NcoaFormat::Ascii, written("empty.txt", ""), "empty.txt"},
        {"LayoutTableInUse", NcoaFormat::Ascii, testing::customerFixture("ncoa.txt"),
         "CUST_IMPORT_FILE.DBF is in use at another workstation", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block below so that the other screen, and with it its hold on the
        // layout table, lasts while the second screen tries to load.
        std::unique_ptr<NcoaCustomerUpdate> loading;
        if (c.heldElsewhere) {
            testing::SessionRig& other = start();
            loading = std::make_unique<NcoaCustomerUpdate>(*other.session);
            // No format is set on this screen, so its initial one has to be able to read ncoa.txt.
            other.ui.expectOpenFile(testing::customerFixture("ncoa.txt"));
            loading->chooseFile();
            loading->evaluate();
            ASSERT_EQ(loading->total(), 4);
        }
        testing::SessionRig& rig = start();
        NcoaCustomerUpdate screen(*rig.session);
        screen.setFormat(c.format);
        rig.ui.expectOpenFile(c.path);
        screen.chooseFile();
        screen.evaluate();
        EXPECT_EQ(screen.total(), 0);
        EXPECT_FALSE(screen.updateEnabled());
        EXPECT_FALSE(screen.browseEnabled());
        const std::vector<std::string> messages = rig.ui.messages(MessageKind::Message);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_NE(messages[0].find(c.messagePart), std::string::npos) << messages[0];
        EXPECT_EQ(rig.session->area("impfile"), nullptr);
        // Nothing half loaded: the layout table holds what it held before.
        if (loading) {
            // The other screen lets go before the table is read. Its four rows must still be
            // there, which shows that the refused load did not touch them.
            loading->exit();
        }
        EXPECT_EQ(rows("cust_import_file", {"custnum"}).size(), c.heldElsewhere ? 4U : 0U);
    }
    EXPECT_EQ(customerLine(10), kUntouched);
}

// A run killed after its first chunk keeps that chunk whole and nothing of the next; the
// same file run again applies the rest and gives no customer a second note.
TEST_P(NcoaUpdateTest, AKilledRunLosesOnlyTheChunkInHand) {
    constexpr int64_t kRows = 1200;
    // Has to fall inside the second chunk, so that one chunk is committed and the next is under
    // way. A change to kNcoaChunk may call for another value here.
    constexpr int64_t kKilledAt = 700;
    installation();
    setDataCfg({{"caddrcase", Value("PROPER")}});
    {
        // Both handles live in this block and are gone before the child opens the layout table
        // exclusively.
        std::unique_ptr<platform::Table> cust = data().open(*m_registry.find("cust"), "cust_fill");
        std::unique_ptr<platform::Table> file =
            data().open(*m_registry.find("cust_import_file"), "file_fill");
        std::vector<platform::Record> customers;
        std::vector<platform::Record> rows;
        for (int64_t n = 1; n <= kRows; ++n) {
            platform::Record c(cust->schema());
            c.set("custnum", Value(n));
            c.set("lastname", Value("Old"));
            c.set("active", Value(true));
            customers.push_back(std::move(c));
            platform::Record r(file->schema());
            r.set("custnum", Value(std::to_string(n)));
            r.set("lastname", Value("NEW"));
            r.set("addr", Value(std::to_string(n) + " NEW ST"));
            r.set("move", Value("A"));
            r.set("ncoadate", Value(Date(2024, 2, 1)));
            rows.push_back(std::move(r));
        }
        platform::Transaction tx(data().connection());
        cust->appendAll(customers);
        file->appendAll(rows);
        tx.commit();
    }
    // Reads the store again on each call, so the same lambda serves after the kill and after the
    // rerun. Here rows is the fixture's method; the vector of that name ended with the block
    // above.
    const auto applied = [&] {
        int64_t count = 0;
        for (const std::string& code : rows("cust", {"ncoa_code"})) {
            count += code == "A" ? 1 : 0;
        }
        return count;
    };
    // The child is a workstation of its own: nothing of this process's store goes with it.
    inChildWorkstations(
        1,
        [&](testing::ChildWorkstation& workstation, int) {
            // The child does not go through start(), so it opens what the run needs itself: the
            // settings, the customers in custnum order and the layout table as impfile.
            core::Session& s = workstation.session;
            platform::ScriptedUi& ui = workstation.ui;
            core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
            core::OPENTABLE(s, "cust", s.dataSet.datadir, {}, "custnum");
            core::OpenAliasTable(s, "cust_import_file", s.dataSet.datadir,
                                 core::ModeClause::EXCLUSIVE, "", "impfile", "TEST", 0);
            // The hook has to be set before the run starts. kKilledAt needs no capture because it
            // is a constexpr whose value alone is used.
            s.part<NcoaTestHooks>().afterRowWritten = [](int64_t position) {
                if (position == kKilledAt) {
                    _exit(0);  // as a kill: no commit, no clean-up
                }
            };
            ui.expectYesNo(kNcoaUpdateQuestion, true);
            NcoaCounters counters;
            (void)processNcoaFile(s, counters);
            return 7;  // the hook ends the process before this
        },
        platform::DateTime(Date(2024, 3, 5), 14, 7, 9));
    // The rows written after the first chunk, up to the 700th, were never committed and so are
    // gone.
    EXPECT_EQ(applied(), kNcoaChunk);

    testing::SessionRig& rig = withRows();
    rig.ui.expectYesNo(kNcoaUpdateQuestion, true);
    NcoaCounters counters;
    const NcoaRunResult result = processNcoaFile(*rig.session, counters);
    EXPECT_EQ(result.alreadyApplied, kNcoaChunk);
    // Rows already applied and rows updated now add up to all 1200: what the first run committed
    // is skipped, and the rest is done.
    EXPECT_EQ(counters.updated, kRows - kNcoaChunk);
    EXPECT_EQ(applied(), kRows);
    // A set folds equal texts together, so a single element means that all customers have the same
    // comments. One customer with a doubled or absent note would add a second element.
    std::set<std::string> comments;
    for (const std::string& text : rows("cust", {"comments"})) {
        comments.insert(text);
    }
    EXPECT_EQ(comments, std::set<std::string>{kNote});
}

TEST_P(NcoaUpdateTest, ThePickerStartsInTheImportFolder) {
    installation();
    const std::filesystem::path imports = testing::artefactFolder() / "ncoa_imports";
    std::filesystem::create_directories(imports);
    struct Case {
        const char* name;
        std::string importdir;
        bool inImports;  // else the program folder
    };
    const std::vector<Case> cases = {
        {"Set", imports.string(), true},
        {"Empty", "", false},
        {"Missing", (imports / "gone").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the session starts. An empty importdir and one naming a folder that does
        // not exist both fall back to originaldir; the folder "gone" is never created.
        setInstallationRow("cfg", {{"importdir", Value(c.importdir)}});
        testing::SessionRig& rig = start();
        NcoaCustomerUpdate screen(*rig.session);
        EXPECT_EQ(std::filesystem::path(screen.startFolder()),
                  c.inImports ? imports : std::filesystem::path(rig.session->dataSet.originaldir));
    }
}

// TEST_P bodies are only patterns until the suite is instantiated with parameters, so the tests
// above depend on this line to run.
QUORVANE_INSTANTIATE_ENGINES(NcoaUpdateTest);

}  // namespace
}  // namespace quorvane::customers
