/*
 * Runs the order service functions against a temporary installation and checks what they return,
 * what they show the user and what they leave behind in the session. Most tests are table driven:
 * rows are stored for a list of cases, then a loop stands the session on the case's row or
 * rewrites `datacfg`, calls the service and compares. The scripted UI serves both as the source of
 * the answers and as the record of what was shown, so expectations are queued before the call and
 * leftovers are checked after it. Session, work areas and `datacfg` are shared by the cases of a
 * test, which is why loops clear or overwrite state before the next case.
 */
#include "order_entry/order_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::core {
namespace {

using order_entry::Check_Advert_For_No_Dedupe;
using order_entry::Check_DataCFG;
using order_entry::Convert_Case_Of_Cust_Fields;
using order_entry::convertCase;
using order_entry::Email_Error_Trap;
using order_entry::Is_Item_Mapping_Available;
using order_entry::Is_Order_Completed;
using order_entry::IsValidOCM;
using order_entry::kNoCompletionCriterionText;
using order_entry::Print_Label;
using order_entry::Valid_PS;
using order_entry::Validate_Directory;

namespace fs = std::filesystem;
using platform::Date;
using platform::MessageKind;
using platform::ShownEntry;
using platform::ShownKind;
using platform::Table;
using platform::Value;

using Fields = std::vector<std::pair<std::string, Value>>;

// Fixture for the services that need a session. A test calls `start()` first: it creates the
// installation, fills `m_rig` and opens `datacfg`, and the other helpers rely on one or more of
// these.
class OrderServicesTest : public testing::InstallationTest {
protected:
    /// A session of ABC on maindata with `datacfg` open.
    Session& start(int clientCode = 0) {
        // The installation and the login row are made before the session, whose user and data
        // folder are then set by hand. No login screen runs, so `lastid` is what ties the session
        // to the ABC row that `setLogin` edits.
        createInstallation({"maindata"}, clientCode);
        addLogin("ABC", "*NONE*");
        m_rig = &newSession();
        Session& s = *m_rig->session;
        s.login.lastid = "ABC";
        s.dataSet.datadir = folder("maindata");
        // Opened here because `setDatacfg` works on the session's own `datacfg` area and stops
        // with a failure when that area is missing.
        OPENTABLE(s, "datacfg", s.dataSet.datadir);
        return s;
    }

    // Dereferences `m_rig` directly, so it is valid only after `start()`; the same goes for
    // `ui()`.
    Session& session() { return *m_rig->session; }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    // Reaches the data set through the store rather than through the session's work areas. Tests
    // use it to add rows, or to look at a stored value independently of what the session has open.
    platform::Database& data() { return *store().dataSet("maindata"); }

    std::string folder(const std::string& code) {
        return store().config().home.string() + "/data/" + code;
    }

    // Writes the named fields to the first `datacfg` row and leaves the others as they were, so
    // values from an earlier case survive unless a test overwrites them. The `ASSERT_NE` ends just
    // this helper on failure, not the calling test.
    void setDatacfg(const Fields& fields) {
        Table* datacfg = session().area("datacfg");
        ASSERT_NE(datacfg, nullptr);
        datacfg->goTop();
        // At end of file straight after `goTop` the table is empty; a blank row is added so that
        // `replace` has a row to write to.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace(fields);
    }

    /// Opens a data-set table in the session and stands on the row of a record number.
    Table& standOn(const std::string& name, int64_t recno) {
        // The table is opened on first use and the same area is reused afterwards, so a loop over
        // cases moves one record pointer instead of opening the table again. Record numbers start
        // at 1 and follow the order in which the test appended its rows.
        if (session().area(name) == nullptr) {
            OPENTABLE(session(), name, session().dataSet.datadir);
        }
        Table* t = session().area(name);
        EXPECT_NE(t, nullptr);
        EXPECT_TRUE(t->go(recno));
        return *t;
    }

    // Changes the stored login through a table handle of its own, not through an area of the
    // session. Trailing blanks are trimmed from `sales_id` before comparing, and the scan does not
    // stop at the first match. An id that is not found changes nothing and reports nothing.
    void setLogin(const std::string& id, const Fields& fields) {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        for (logins->goTop(); !logins->eof(); logins->skip()) {
            if (platform::rtrim(logins->get("sales_id").text()) == id) {
                logins->replace(fields);
            }
        }
    }

    // Returns plain messages only. System boxes, timed notices and the "not available" entry are
    // other kinds, so tests that care about those look at `shown()` or at the queued expectations.
    std::vector<std::string> messages() { return ui().messages(MessageKind::Message); }

    testing::SessionRig* m_rig = nullptr;
};

// --- Is_Order_Completed ---------------------------------------------------------------------

struct CompletionCase {
    // Passed to `SCOPED_TRACE`, so a failure inside the loop names the case it belongs to.
    const char* name;
    // Stored in `comp_crit` just before the check; it selects which of the facts below have to
    // hold.
    int criterion;
    const char* shiptrack;
    bool shipDate;
    bool shphold;
    bool settled;
    bool sentToPos;
    int exportBatch;
    bool expected;
};

// The rows spell out the criteria. 1 needs a tracking number or a ship date, and a hold cancels a
// tracking number. 2 adds settled, 3 adds settled and sent, 4 adds sent alone. 5 looks at the
// export batch and ignores shipping: batch 12 with nothing shipped passes, while batch 0 fails
// although the order is shipped, settled and sent. Values outside 1 to 5 give false even with
// every fact in place.
const CompletionCase kCompletionCases[] = {
    {"TrackingOnHoldIsNotShipped", 1, "1Z999", false, true, false, false, 0, false},
    {"ShipDateWithoutTracking", 1, "", true, false, false, false, 0, true},
    {"TrackingOnly", 1, "1Z999", false, false, false, false, 0, true},
    {"NeitherTrackingNorDate", 1, "", false, false, true, true, 7, false},
    {"SettledAndShipped", 2, "1Z999", false, false, true, false, 0, true},
    {"ShippedNotSettled", 2, "1Z999", false, false, false, false, 0, false},
    {"SettledNotShipped", 2, "", false, false, true, false, 0, false},
    {"AllThree", 3, "", true, false, true, true, 0, true},
    {"AllThreeButNotSent", 3, "", true, false, true, false, 0, false},
    {"ShippedAndSent", 4, "1Z999", false, false, false, true, 0, true},
    {"SentButHeld", 4, "1Z999", false, true, false, true, 0, false},
    {"ExportedNeverShipped", 5, "", false, false, false, false, 12, true},
    {"ShippedNotExported", 5, "1Z999", true, false, true, true, 0, false},
    {"UnknownCriterion", 6, "1Z999", true, false, true, true, 12, false},
    {"NegativeCriterion", -1, "1Z999", true, false, true, true, 12, false},
};

/// The ship fields of a case: its tracking number and ship date.
Fields shipFieldsOf(const CompletionCase& c) {
    // Both fields are listed for every case, blank ones included. When the list is passed as
    // pending values, a blank therefore overrides what is stored instead of falling back to it.
    return {{"shiptrack", Value(c.shiptrack)},
            {"fxshipdate", c.shipDate ? Value(Date(2024, 3, 1)) : Value(Date())}};
}

/// An order for each case, numbered from 101; its ship fields stored when `shipFields`,
/// else "OLD" as the tracking number of a case that has one and no ship date. Returns their
/// record numbers.
std::vector<int64_t> addCompletionOrders(platform::Database& db,
                                         const platform::SchemaRegistry& registry,
                                         bool shipFields) {
    // Filled in the order of `kCompletionCases`, so entry i is the record of case i; the tests
    // index both with the same counter.
    std::vector<int64_t> recnos;
    auto orders = db.open(*registry.find("orders"), "orders");
    int64_t number = 100;
    for (const CompletionCase& c : kCompletionCases) {
        // A new record for each case keeps values of the previous one from leaking in. The number
        // is raised before use, so the first order is 101.
        platform::Record row(orders->schema());
        row.set("ordernum", Value(++number));
        if (shipFields) {
            for (const auto& [field, value] : shipFieldsOf(c)) {
                row.set(field, value);
            }
        } else {
            // The ship date is left unset here as well. "ShipDateWithoutTracking" is thus stored
            // with neither number nor date, and its expected true can come only from the pending
            // date.
            row.set("shiptrack", Value(std::string(c.shiptrack).empty() ? "" : "OLD"));
        }
        row.set("shphold", Value(c.shphold));
        row.set("settled", Value(c.settled));
        // `senttopos` holds a date, not a flag: a filled date means sent and a blank one means not
        // sent.
        row.set("senttopos", c.sentToPos ? Value(Date(2024, 3, 2)) : Value(Date()));
        row.set("exp_batch", Value(c.exportBatch));
        recnos.push_back(orders->append(row));
    }
    return recnos;
}

// The criterion is rewritten for each case within one session, so the service has to read
// `datacfg` on each call. The closing check on messages also shows that 6 and -1 count as criteria
// that were set: they give false without the prompt for a missing criterion.
TEST_P(OrderServicesTest, OrderCompletionByCriterion) {
    Session& s = start();
    const std::vector<int64_t> recnos = addCompletionOrders(data(), m_registry, true);
    for (size_t i = 0; i < std::size(kCompletionCases); ++i) {
        const CompletionCase& c = kCompletionCases[i];
        SCOPED_TRACE(c.name);
        setDatacfg({{"comp_crit", Value(c.criterion)}});
        (void)standOn("orders", recnos[i]);
        s.select("orders");
        EXPECT_EQ(Is_Order_Completed(s), c.expected);
        EXPECT_EQ(s.selected(), "orders");
    }
    EXPECT_TRUE(messages().empty());
}

// The ship fields about to be written count as written: each case with its tracking number
// and ship date pending rather than stored, and a pending value over a stored one.
TEST_P(OrderServicesTest, OrderCompletionCountsThePendingShipFields) {
    Session& s = start();
    const std::vector<int64_t> recnos = addCompletionOrders(data(), m_registry, false);
    for (size_t i = 0; i < std::size(kCompletionCases); ++i) {
        const CompletionCase& c = kCompletionCases[i];
        SCOPED_TRACE(c.name);
        setDatacfg({{"comp_crit", Value(c.criterion)}});
        (void)standOn("orders", recnos[i]);
        s.select("orders");
        EXPECT_EQ(Is_Order_Completed(s, shipFieldsOf(c)), c.expected);
        EXPECT_EQ(s.selected(), "orders");
    }
    // A stored tracking number that the write empties no longer ships the order.
    setDatacfg({{"comp_crit", Value(1)}});
    (void)standOn("orders", recnos[2]);  // TrackingOnly, stored as "OLD"
    // The order is stored with "OLD" as its tracking number, so under criterion 1 it is complete
    // when no pending fields are passed.
    s.select("orders");
    EXPECT_TRUE(Is_Order_Completed(s));
    // A pending blank differs from a field that is not passed: the blank replaces "OLD" and the
    // order no longer counts as shipped, while an absent field leaves the stored value in force.
    EXPECT_FALSE(Is_Order_Completed(s, {{"shiptrack", Value("")}}));
    EXPECT_TRUE(messages().empty());
}

// With no criterion stored, the service shows its message and then tries to run the criteria form.
// No `setup` module is registered here, so the "not available" entry follows. The comparison
// covers the order of the two entries as well as their text.
TEST_P(OrderServicesTest, NoCriterionAndNoCriteriaFormGivesFalse) {
    Session& s = start();
    appendRow(data(), "orders", {{"ordernum", Value(1)}, {"shiptrack", Value("1Z1")}});
    (void)standOn("orders", 1);
    s.select("orders");
    EXPECT_FALSE(Is_Order_Completed(s));
    EXPECT_EQ(ui().shown(), (std::vector<ShownEntry>{
                                {ShownKind::Message, std::string(kNoCompletionCriterionText)},
                                {ShownKind::Unavail, platform::kUnavailableText}}));
    EXPECT_EQ(s.selected(), "orders");
}

// Shows that `comp_crit` is read again after the form has run: the order has a tracking number, so
// the 1 stored by the form turns the answer into true within the same call.
TEST_P(OrderServicesTest, CriterionStoredOnTheCriteriaFormIsUsed) {
    Session& s = start();
    appendRow(data(), "orders", {{"ordernum", Value(1)}, {"shiptrack", Value("1Z1")}});
    int runs = 0;
    s.modules.add("setup", [&](Session& session, const std::vector<Value>&) {
        ++runs;
        // Moves the selection away from `orders`, so the last check of the test shows that the
        // service puts it back after the form.
        session.select("datacfg");
        session.area("datacfg")->replace("comp_crit", Value(1));
    });
    (void)standOn("orders", 1);
    s.select("orders");
    EXPECT_TRUE(Is_Order_Completed(s));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kNoCompletionCriterionText)});
    EXPECT_EQ(s.selected(), "orders");
}

// The form is run once and stores nothing. The service then answers false rather than opening the
// form again, which `runs` being 1 confirms.
TEST_P(OrderServicesTest, CriteriaFormLeftWithoutCriterionGivesFalse) {
    Session& s = start();
    appendRow(data(), "orders", {{"ordernum", Value(1)}, {"shiptrack", Value("1Z1")}});
    int runs = 0;
    s.modules.add("setup", [&](Session&, const std::vector<Value>&) { ++runs; });
    (void)standOn("orders", 1);
    s.select("orders");
    EXPECT_FALSE(Is_Order_Completed(s));
    EXPECT_EQ(runs, 1);
}

// The session has had `datacfg` open since `start()`, before the value is written through a second
// handle. The check must pick up the stored 1 and not an older copy; otherwise the message for a
// missing criterion would appear.
TEST_P(OrderServicesTest, CriterionStoredByAnotherSessionIsSeen) {
    Session& s = start();
    appendRow(data(), "orders", {{"ordernum", Value(1)}, {"shiptrack", Value("1Z1")}});
    (void)standOn("orders", 1);
    s.select("orders");
    {
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        datacfg->replace("comp_crit", Value(1));
    }
    EXPECT_TRUE(Is_Order_Completed(s));
    EXPECT_TRUE(messages().empty());
}

// --- Check_DataCFG ----------------------------------------------------------------------------

struct DataCfgCase {
    const char* name;
    const char* type;
    // Applied on top of four blanked fields, so a setting not listed here counts as empty.
    Fields settings;
    // `nullopt` means the memory variable does not exist, which is different from a blank one:
    // without the variable the vendor address is not checked, while "   " fails the check.
    std::optional<std::string> c1email;
    std::optional<std::string> c1fax;
    bool expected;
    const char* message;  // "" for none
};

// The settings are checked in a fixed order and the first gap is the one reported: folder, server,
// sender, then the vendor's address. "EmailNoFolder" lacks the server too, yet expects only the
// folder message. Fax checks the port and then looks for a digit in the number, so "n/a" fails and
// "(555) 1212" passes. The type is matched in any letter case, and a type other than these two
// passes unchecked.
const std::vector<DataCfgCase>& dataCfgCases() {
    const Fields mail{{"po_doc_dir", Value("/po")},
                      {"mailserver", Value("smtp.example.com")},
                      {"mailsender", Value("po@example.com")}};
    static const std::vector<DataCfgCase> cases = {
        {"EmailComplete", "EMAIL", mail, "vendor@example.com", std::nullopt, true, ""},
        {"EmailNoVariable", "email", mail, std::nullopt, std::nullopt, true, ""},
        {"EmailNoFolder",
         "EMAIL",
         {{"po_doc_dir", Value("")}, {"mailserver", Value("")}},
         std::nullopt,
         std::nullopt,
         false,
         "Email attachment directory has not been established."},
        {"EmailNoServer",
         "EMAIL",
         {{"po_doc_dir", Value("/po")}},
         std::nullopt,
         std::nullopt,
         false,
         "Email server address has not been established."},
        {"EmailNoSender",
         "EMAIL",
         {{"po_doc_dir", Value("/po")}, {"mailserver", Value("smtp")}},
         std::nullopt,
         std::nullopt,
         false,
         "Email sender address has not been established."},
        {"EmailVendorBlank", "EMAIL", mail, "   ", std::nullopt, false,
         "Vendor primary contact email address has not been established."},
        {"FaxNoPort",
         "FAX",
         {},
         std::nullopt,
         "555-1212",
         false,
         "Fax modem comm port has not been established."},
        {"FaxWithoutDigits",
         "FAX",
         {{"commport", Value("COM2")}},
         std::nullopt,
         "n/a",
         false,
         "Vendor primary contact fax number has not been established."},
        {"FaxWithDigits",
         "FAX",
         {{"commport", Value("COM2")}},
         std::nullopt,
         "(555) 1212",
         true,
         ""},
        {"FaxNoVariable",
         "FAX",
         {{"commport", Value("COM2")}},
         std::nullopt,
         std::nullopt,
         true,
         ""},
        {"OtherType", "PRINT", {}, "", "", true, ""},
    };
    return cases;
}

TEST_P(OrderServicesTest, DataCfgChecks) {
    Session& s = start();
    for (const DataCfgCase& c : dataCfgCases()) {
        SCOPED_TRACE(c.name);
        // Blanking comes first because `setDatacfg` keeps fields it is not given. Without it,
        // "EmailNoSender" would still find the `mailsender` stored by an earlier case and wrongly
        // pass.
        setDatacfg({{"po_doc_dir", Value("")},
                    {"mailserver", Value("")},
                    {"mailsender", Value("")},
                    {"commport", Value("")}});
        setDatacfg(c.settings);
        // Both variables are dropped so that `nullopt` really means absent. Otherwise
        // "FaxNoVariable" would see the number left by "FaxWithDigits".
        s.releaseMemvar("c1email");
        s.releaseMemvar("c1fax");
        if (c.c1email) {
            s.setMemvar("c1email", Value(*c.c1email));
        }
        if (c.c1fax) {
            s.setMemvar("c1fax", Value(*c.c1fax));
        }
        ui().clear();
        // The third argument turns the messages on. The silent call goes first and must leave the
        // UI untouched; the second must give the same answer, and the messages compared below can
        // then come only from it.
        EXPECT_EQ(Check_DataCFG(s, c.type, false), c.expected);
        EXPECT_TRUE(ui().shown().empty());
        EXPECT_EQ(Check_DataCFG(s, c.type, true), c.expected);
        const std::vector<std::string> expected = std::string(c.message).empty()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.message};
        EXPECT_EQ(messages(), expected);
    }
}

// --- Validate_Directory -----------------------------------------------------------------------

enum class Start { Empty, Gone, Existing };

struct DirectoryCase {
    const char* name;
    // Content of the field before the call: blank, a path that was not created, or a folder that
    // exists.
    Start start;
    /// The script: the yes/no answers and folder picks in order ("" cancels a pick).
    std::vector<std::pair<char, std::string>> script;  // 'Y'/'N' answers, 'P' picks
    bool expected;
    /// The field afterwards: "start" (unchanged), "picked", or "".
    const char* after;
};

// A blank field leads to the folder chooser after a notice, a missing folder to a question first.
// A cancelled pick asks whether to try again, and No ends with false. Refusing the first question
// keeps the old path, but once the chooser has been opened and given up the field ends blank:
// "GoneAnsweredYesGivenUp" starts with a path and expects "".
const DirectoryCase kDirectoryCases[] = {
    {"EmptyPicked", Start::Empty, {{'P', "picked"}}, true, "picked"},
    {"EmptyCancelledThenNo", Start::Empty, {{'P', ""}, {'N', ""}}, false, ""},
    {"EmptyCancelledThenPicked",
     Start::Empty,
     {{'P', ""}, {'Y', ""}, {'P', "picked"}},
     true,
     "picked"},
    {"GoneAnsweredNo", Start::Gone, {{'N', ""}}, false, "start"},
    {"GoneAnsweredYesPicked", Start::Gone, {{'Y', ""}, {'P', "picked"}}, true, "picked"},
    {"GoneAnsweredYesGivenUp", Start::Gone, {{'Y', ""}, {'P', ""}, {'N', ""}}, false, ""},
    {"ExistingAsksNothing", Start::Existing, {}, true, "start"},
};

TEST_P(OrderServicesTest, ValidateDirectory) {
    Session& s = start();
    // `picked` and `existing` are created on disk while `gone` is only a path, which is what makes
    // it invalid.
    const fs::path picked = m_dir.path() / "exports";
    const fs::path existing = m_dir.path() / "existing";
    fs::create_directories(picked);
    fs::create_directories(existing);
    const std::string gone = (m_dir.path() / "gone").string();
    for (const DirectoryCase& c : kDirectoryCases) {
        SCOPED_TRACE(c.name);
        const std::string initial = c.start == Start::Empty  ? std::string()
                                    : c.start == Start::Gone ? gone
                                                             : existing.string();
        setDatacfg({{"expshpdir", Value(initial)}});
        ui().clear();
        if (c.start == Start::Empty) {
            ui().expectSystemBox(
                "expshpdir field in the DATACFG table is empty.  Please select a directory.",
                platform::BoxAnswer::Ok);
        } else if (c.start == Start::Gone) {
            ui().expectYesNo(
                "Invalid directory in the DATACFG table (expshpdir).  You must select "
                "a valid directory before continuing.  Select directory?",
                c.script.front().first == 'Y');
        }
        // The first answer of a gone folder is the question above.
        bool skip = c.start == Start::Gone;
        // Queues the rest of the script. For a missing folder the first entry already answered the
        // question queued above, so it is skipped: "GoneAnsweredYesPicked" is Y then P, and only
        // the P is queued here.
        for (const auto& [kind, answer] : c.script) {
            if (skip) {
                skip = false;
                continue;
            }
            if (kind == 'P') {
                // An empty answer becomes `nullopt`, a cancelled chooser. Any other text is just a
                // marker, and the real `picked` folder is what the chooser returns.
                ui().expectChooseFolder(
                    answer.empty() ? std::nullopt : std::optional<std::string>(picked.string()),
                    "Directory:");
            } else {
                ui().expectYesNo(
                    "You must select a directory before continuing.  Do you want to "
                    "select a directory?",
                    kind == 'Y');
            }
        }
        EXPECT_EQ(Validate_Directory(s, "DATACFG", "expshpdir"), c.expected);
        // Nothing left in the queue means that each prompt of the script was actually reached; the
        // return value alone would not show that.
        EXPECT_TRUE(ui().remainingExpectations().empty());
        const std::string after = std::string(c.after) == "start"    ? initial
                                  : std::string(c.after) == "picked" ? picked.string()
                                                                     : std::string();
        // The field is read twice, through the session's open area and through the data set, so a
        // change that stayed in the session without being stored would be noticed.
        EXPECT_EQ(platform::rtrim(session().area("datacfg")->get("expshpdir").text()), after);
        EXPECT_EQ(firstRowValue(data(), "datacfg", "expshpdir").text(), after);
    }
}

// No area called "cfg" is open in the session. The answer is false with no box and no folder
// chooser, unlike a blank field in an open table.
TEST_P(OrderServicesTest, ValidateDirectoryOfATableNotOpen) {
    Session& s = start();
    EXPECT_FALSE(Validate_Directory(s, "cfg", "expdir"));
    EXPECT_TRUE(ui().shown().empty());
}

// --- letter case ------------------------------------------------------------------------------

struct CaseCase {
    const char* name;
    const char* choice;
    const char* text;
    const char* expected;
};

// Separate from the session fixture because `convertCase` works on two strings and needs no
// installation.
class ConvertCaseTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(ConvertCaseTest, Converts) {
    EXPECT_EQ(convertCase(GetParam().text, GetParam().choice), GetParam().expected);
}

// The choice is matched in any letter case and with trailing blanks, as in "lower ". Proper case
// raises the first character of words split at blanks and lowers the rest, so "o'NEIL-JONES"
// becomes "O'neil-jones", and the double blank in "123 MAIN  st." is kept. "ENTERED" and an empty
// choice return the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    Choices, ConvertCaseTest,
    ::testing::Values(CaseCase{"Upper", "UPPER", "mary o'neil", "MARY O'NEIL"},
                      CaseCase{"Lower", "lower ", "Mary O'Neil", "mary o'neil"},
                      CaseCase{"ProperOfCapitals", "PROPER", "SMITH", "Smith"},
                      CaseCase{"ProperWords", "Proper", "123 MAIN  st.", "123 Main  St."},
                      CaseCase{"ProperKeepsInnerPunctuation", "PROPER", "o'NEIL-JONES",
                               "O'neil-jones"},
                      CaseCase{"Entered", "ENTERED", "mIxEd", "mIxEd"},
                      CaseCase{"Unknown", "", "mIxEd", "mIxEd"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names, company, address lines, city and province follow the user's setting; state, zip code,
// country, phone and email must come out as typed. Those five hold letters whose case would change
// under PROPER, so a field converted by mistake shows up. The record exists in memory only and is
// not stored.
TEST_P(OrderServicesTest, CustomerFieldsFollowTheUsersCase) {
    Session& s = start();
    setLogin("ABC", {{"case4save", Value("PROPER")}});
    platform::Record customer(*m_registry.find("cust"));
    const Fields entered = {
        {"title", Value("DR.")},         {"salutation", Value("DEAR JOHN")},
        {"firstname", Value("JOHN")},    {"lastname", Value("MACDONALD")},
        {"company", Value("ACME CORP")}, {"addr", Value("12 ELM ST")},
        {"addr2", Value("SUITE 4")},     {"city", Value("NEW YORK")},
        {"province", Value("ONTARIO")},  {"state", Value("ny")},
        {"zipcode", Value("10001-abc")}, {"country", Value("usa")},
        {"phone", Value("555 ext ONE")}, {"email", Value("John@Example.COM")},
    };
    for (const auto& [field, value] : entered) {
        customer.set(field, value);
    }
    Convert_Case_Of_Cust_Fields(s, customer);
    const Fields expected = {
        {"title", Value("Dr.")},         {"salutation", Value("Dear John")},
        {"firstname", Value("John")},    {"lastname", Value("Macdonald")},
        {"company", Value("Acme Corp")}, {"addr", Value("12 Elm St")},
        {"addr2", Value("Suite 4")},     {"city", Value("New York")},
        {"province", Value("Ontario")},  {"state", Value("ny")},
        {"zipcode", Value("10001-abc")}, {"country", Value("usa")},
        {"phone", Value("555 ext ONE")}, {"email", Value("John@Example.COM")},
    };
    for (const auto& [field, value] : expected) {
        EXPECT_EQ(customer.get(field), value) << field;
    }
}

// With no row for "ZZZ" in `logins` the record stays as entered. "boston" is the telling field,
// since "SMITH" would look the same after UPPER. Switching back to ABC converts the same record,
// which shows that the missing user was the reason.
TEST_P(OrderServicesTest, CustomerFieldsOfAUserMissingFromLogins) {
    Session& s = start();
    setLogin("ABC", {{"case4save", Value("UPPER")}});
    s.login.lastid = "ZZZ";
    platform::Record customer(*m_registry.find("cust"));
    customer.set("lastname", Value("SMITH"));
    customer.set("city", Value("boston"));
    Convert_Case_Of_Cust_Fields(s, customer);
    EXPECT_EQ(customer.get("lastname"), Value("SMITH"));
    EXPECT_EQ(customer.get("city"), Value("boston"));
    s.login.lastid = "ABC";
    Convert_Case_Of_Cust_Fields(s, customer);
    EXPECT_EQ(customer.get("city"), Value("BOSTON"));
}

// --- Print_Label ------------------------------------------------------------------------------

TEST_P(OrderServicesTest, PrintLabelOfCustomerZeroPrintsNothing) {
    Session& s = start();
    int runs = 0;
    // The module is registered so that `runs` staying 0 means it was not called, rather than that
    // there was nothing to call.
    s.modules.add("prtlabs", [&](Session&, const std::vector<Value>&) { ++runs; });
    ui().expectSystemBox("Invalid Customer no.  Unable to print a label.", platform::BoxAnswer::Ok);
    Print_Label(s, 0);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(ui().remainingExpectations().empty());
    EXPECT_EQ(s.area("srchtemp"), nullptr);
}

// Customer 7 is the second record while `cust` stands on the first, customer 4. The service
// therefore has to find the row by number and hand over a one-row `srchtemp`, without moving the
// caller's record pointer or changing the selected area.
TEST_P(OrderServicesTest, PrintLabelHandsTheCustomerToTheLabelPrinting) {
    Session& s = start();
    appendRow(data(), "cust", {{"custnum", Value(4)}, {"lastname", Value("Jones")}});
    appendRow(data(), "cust",
              {{"custnum", Value(7)}, {"lastname", Value("Smith")}, {"city", Value("Boston")}});
    // The values are copied while the module runs, because `srchtemp` is closed again by the time
    // `Print_Label` returns.
    struct Seen {
        int64_t rows = 0;
        int64_t custnum = 0;
        std::string lastname;
        std::string city;
        std::string selected;
        std::string mode;
    };
    std::vector<Seen> seen;
    // If `srchtemp` is missing, the assertion leaves this lambda before anything is added to
    // `seen`, and the size check after the call then stops the test.
    s.modules.add("prtlabs", [&](Session& session, const std::vector<Value>&) {
        Seen one;
        Table* t = session.area("srchtemp");
        ASSERT_NE(t, nullptr);
        one.rows = t->recordCount();
        t->goTop();
        one.custnum = t->get("custnum").integer();
        one.lastname = t->get("lastname").text();
        one.city = t->get("city").text();
        one.selected = t->get("selected").text();
        one.mode = session.memvar("prospectsororders")->text();
        seen.push_back(one);
    });
    Table& cust = standOn("cust", 1);
    s.select("orders");
    Print_Label(s, 7);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].rows, 1);
    EXPECT_EQ(seen[0].custnum, 7);
    EXPECT_EQ(seen[0].lastname, "Smith");
    EXPECT_EQ(seen[0].city, "Boston");
    EXPECT_EQ(seen[0].selected, "Yes");
    EXPECT_EQ(seen[0].mode, "Prospects");
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    // Still on record 1, which the call without a number further down depends on: it must print
    // customer 4.
    EXPECT_EQ(cust.recno(), 1);
    EXPECT_EQ(s.selected(), "orders");

    // Without a number: the customer the `cust` table stands on.
    Print_Label(s);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[1].custnum, 4);
    EXPECT_EQ(seen[1].lastname, "Jones");
}

// Even when the label module cannot be run, the temporary table must not stay open in the session.
TEST_P(OrderServicesTest, PrintLabelWithoutTheLabelModuleShowsNotAvailable) {
    Session& s = start();
    appendRow(data(), "cust", {{"custnum", Value(7)}});
    Print_Label(s, 7);
    EXPECT_EQ(ui().shown(),
              (std::vector<ShownEntry>{{ShownKind::Unavail, platform::kUnavailableText}}));
    EXPECT_EQ(s.area("srchtemp"), nullptr);
}

// --- Is_Item_Mapping_Available ----------------------------------------------------------------

TEST_P(OrderServicesTest, ItemMappingOnlyForClient64) {
    // The table exists from the start, so the first false is due to the client code and not to a
    // missing table. With 64 the copy in the installation is found although the test sets no
    // `ctm_sr_dir`.
    Session& s = start();
    store().installation().createTable(*m_registry.find("item_mapping"));
    EXPECT_FALSE(Is_Item_Mapping_Available(s));
    EXPECT_EQ(s.area("item_mapping"), nullptr);
    s.startup.versioncode = 64;
    EXPECT_TRUE(Is_Item_Mapping_Available(s));
    EXPECT_NE(s.area("item_mapping"), nullptr);
    EXPECT_TRUE(ui().shown().empty());
}

struct MappingCase {
    const char* name;
    // "emptyset" is also used and means the program's home folder, which exists but holds no such
    // table in this test.
    const char* where;  // "", "plain" (a folder without the table), "dataset" (it has it), "gone"
    bool expected;
    // The beginning of the expected box text. The folder is appended when the case has one; an
    // empty string means that no box may appear.
    const char* box;
};

// The case that opens the table comes last, so no case expecting the area to be closed runs after
// it.
const MappingCase kMappingCases[] = {
    {"NoSetting", "", false,
     "Invalid dir specified for the ITEM_MAPPING table: .  The item mapping module will not be "
     "used."},
    {"NoSuchFolder", "gone", false, "Invalid dir specified for the ITEM_MAPPING table: "},
    {"FolderWithoutTable", "plain", false, "Unable to locate the ITEM_MAPPING table in "},
    {"ProgramFolderWithoutTable", "emptyset", false, "Unable to locate the ITEM_MAPPING table in "},
    {"DataSetWithTable", "dataset", true, ""},
};

TEST_P(OrderServicesTest, ItemMappingFromTheSettingsFolder) {
    Session& s = start();
    s.startup.versioncode = 64;
    // Created in the data set and not in the installation, so the table can be reached only
    // through the folder named in `ctm_sr_dir`.
    store().dataSet("maindata")->createTable(*m_registry.find("item_mapping"));
    const fs::path plain = m_dir.path() / "plain";
    fs::create_directories(plain);
    for (const MappingCase& c : kMappingCases) {
        SCOPED_TRACE(c.name);
        const std::string where = c.where;
        const std::string dir = where == "plain"      ? plain.string()
                                : where == "gone"     ? (m_dir.path() / "gone").string()
                                : where == "dataset"  ? folder("maindata")
                                : where == "emptyset" ? store().config().home.string()
                                                      : std::string();
        setDatacfg({{"ctm_sr_dir", Value(dir)}});
        ui().clear();
        if (!std::string(c.box).empty()) {
            ui().expectSystemBox(c.box + (where.empty() ? std::string() : dir),
                                 platform::BoxAnswer::Ok);
        }
        EXPECT_EQ(Is_Item_Mapping_Available(s), c.expected);
        EXPECT_EQ(s.area("item_mapping") != nullptr, c.expected);
        EXPECT_TRUE(ui().remainingExpectations().empty());
    }
}

// --- Check_Advert_For_No_Dedupe ---------------------------------------------------------------

struct DedupeCase {
    const char* name;
    const char* custadvert;
    // `nullopt` is passed on as an argument not given and behaves like false: the result is still
    // true, but no message is shown.
    std::optional<bool> show;
    bool expected;
    bool message;
};

// The key must match in full: "NOD" does not find "NODUP". A customer without a key is not
// excluded either, although the test stores a flagged advert whose key is blank.
const DedupeCase kDedupeCases[] = {
    {"FlaggedShown", "NODUP", true, true, true},
    {"FlaggedNotShown", "NODUP", false, true, false},
    {"FlaggedNoArgument", "NODUP", std::nullopt, true, false},
    {"NotFlagged", "DUP", true, false, false},
    {"UnknownKey", "OTHER", true, false, false},
    {"PrefixOfAKeyIsNotIt", "NOD", true, false, false},
    {"BlankKey", "", true, false, false},
};

TEST_P(OrderServicesTest, AdvertExcludedFromDedupe) {
    Session& s = start();
    // The blank key is flagged on purpose. A lookup that did not rule out blank customer keys
    // would find this row and return true for "BlankKey".
    appendRow(data(), "adverts", {{"advert", Value("")}, {"nodedupe", Value(true)}});
    appendRow(data(), "adverts", {{"advert", Value("DUP")}, {"nodedupe", Value(false)}});
    appendRow(data(), "adverts", {{"advert", Value("NODUP")}, {"nodedupe", Value(true)}});
    // Customers are numbered from 41 in case order while record numbers start at 1, so the message
    // for record 1 must name customer 40 + 1 = 41.
    int64_t number = 40;
    for (const DedupeCase& c : kDedupeCases) {
        appendRow(data(), "cust",
                  {{"custnum", Value(++number)}, {"custadvert", Value(c.custadvert)}});
    }
    int64_t recno = 0;
    for (const DedupeCase& c : kDedupeCases) {
        SCOPED_TRACE(c.name);
        (void)standOn("cust", ++recno);
        s.select("orders");
        ui().clear();
        EXPECT_EQ(Check_Advert_For_No_Dedupe(s, c.show), c.expected);
        const std::vector<std::string> expected =
            c.message
                ? std::vector<std::string>{"The source key for customer # " +
                                           std::to_string(40 + recno) +
                                           " :  NODUP was flagged to be excluded from de-dupe "
                                           "processing."}
                : std::vector<std::string>{};
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(s.selected(), "orders");
    }
}

// --- Valid_PS ---------------------------------------------------------------------------------

struct PackSlipCase {
    const char* name;
    const char* form;  // "{dir}" stands for the test folder
    bool expected;
};

// Names beginning with "packslp1" are accepted in any letter case without a file. Other names are
// looked up in the custom folder, ignoring case and a leading path, or taken as the path of an
// existing file. "myslip" is found but "myslip.frx" is not, because the extension is not stripped
// before the lookup.
const PackSlipCase kPackSlipCases[] = {
    {"StandardLowerCase", "packslp1", true},
    {"StandardWithSuffix", "PackSlp1Wide", true},
    {"CustomFormAnyCase", "myslip", true},
    {"CustomFormFromAPath", "c:\\forms\\MySlip", true},
    {"FileOfThatName", "{dir}/forms/other.frx", true},
    {"MissingForm", "packslp2", false},
    {"ExtensionIsPartOfTheName", "myslip.frx", false},
    {"Blank", "  ", false},
};

TEST_P(OrderServicesTest, PackingSlipForms) {
    Session& s = start();
    const fs::path custom = fs::path(s.dataSet.gcoriginaldefaultdir) / "custom";
    fs::create_directories(custom);
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the loop starts. Its capitals differ from "myslip" and "MySlip", so the match has to ignore
    // case even where the file system does not.
    std::ofstream(custom / "MYSLIP.FRX") << "form";
    fs::create_directories(m_dir.path() / "forms");
    std::ofstream(m_dir.path() / "forms" / "other.frx") << "form";
    for (const PackSlipCase& c : kPackSlipCases) {
        SCOPED_TRACE(c.name);
        std::string form = c.form;
        if (form.starts_with("{dir}")) {
            // 5 is the length of "{dir}"; the rest of the text, beginning with the slash, is
            // appended to the test folder.
            form = m_dir.path().string() + form.substr(5);
        }
        EXPECT_EQ(Valid_PS(s, form), c.expected);
    }
}

TEST_P(OrderServicesTest, APackingSlipFormInTheFolderTheChooserOpensIsFound) {
    Session& s = start();
    // The file chooser opens "Custom"; the check finds forms there too.
    const fs::path custom = fs::path(s.dataSet.gcoriginaldefaultdir) / "Custom";
    // Where the file system tells letter case apart, "Custom" is a different folder from the
    // "custom" used in the test above, so both spellings are covered. The file name differs in
    // case from the form asked for as well.
    fs::create_directories(custom);
    std::ofstream(custom / "Chosen.frx") << "form";
    EXPECT_TRUE(Valid_PS(s, "chosen"));
    EXPECT_FALSE(Valid_PS(s, "other"));
}

// --- Email_Error_Trap -------------------------------------------------------------------------

TEST_P(OrderServicesTest, EmailErrorTrapShowsItsNotice) {
    Session& s = start();
    Email_Error_Trap(s);
    EXPECT_EQ(ui().shown(), (std::vector<ShownEntry>{
                                {ShownKind::TimedNotice, " Unable to load your email program. "}}));
}

// --- IsValidOCM -------------------------------------------------------------------------------

struct MembershipCase {
    const char* name;
    const char* status;
    Date start;
    // A blank date means no end. A filled one is inclusive: ending on 03/05 is still valid today,
    // ending on 03/04 is not.
    Date end;
    // The hold dates matter only when this is set; "HoldDatesButNotOnHold" has today inside the
    // range and stays valid.
    bool onhold;
    Date holdStart;
    // Inclusive like the membership's end, so a hold through 03/05 still blocks today and one
    // through 03/04 does not. Blank leaves the hold open, and a hold with neither date blocks as
    // well.
    Date holdEnd;
    bool expected;
};

// Today is 03/05/2024.
const MembershipCase kMembershipCases[] = {
    {"ActiveOpenEnded", "A", Date(2024, 1, 1), Date(), false, Date(), Date(), true},
    {"StartsToday", "A", Date(2024, 3, 5), Date(2024, 12, 31), false, Date(), Date(), true},
    {"EndsToday", "A", Date(2023, 1, 1), Date(2024, 3, 5), false, Date(), Date(), true},
    {"StartsTomorrow", "A", Date(2024, 3, 6), Date(), false, Date(), Date(), false},
    {"EndedYesterday", "A", Date(2023, 1, 1), Date(2024, 3, 4), false, Date(), Date(), false},
    {"NotActive", "C", Date(2024, 1, 1), Date(), false, Date(), Date(), false},
    {"HeldToday", "A", Date(2024, 1, 1), Date(), true, Date(2024, 3, 1), Date(2024, 3, 5), false},
    {"HoldOver", "A", Date(2024, 1, 1), Date(), true, Date(2024, 2, 1), Date(2024, 3, 4), true},
    {"HoldAhead", "A", Date(2024, 1, 1), Date(), true, Date(2024, 3, 6), Date(2024, 4, 1), true},
    {"HoldDatesButNotOnHold", "A", Date(2024, 1, 1), Date(), false, Date(2024, 3, 1),
     Date(2024, 3, 9), true},
    {"OpenEndedHold", "A", Date(2024, 1, 1), Date(), true, Date(2024, 3, 1), Date(), false},
    {"HoldWithoutDates", "A", Date(2024, 1, 1), Date(), true, Date(), Date(), false},
};

// Rows are appended in case order, so the counter that starts again at 0 gives record 1 for the
// first case. `cust` is selected before the call although the row is in `orvlcust`, which shows
// that the service reads that area without changing the selection.
TEST_P(OrderServicesTest, MonthClubMembershipValidity) {
    Session& s = start();
    int64_t number = 0;
    for (const MembershipCase& c : kMembershipCases) {
        appendRow(data(), "orvlcust",
                  {{"ocnum", Value(++number)},
                   {"ocodr_st", Value(c.status)},
                   {"oc_start", Value(c.start)},
                   {"oc_end", Value(c.end)},
                   {"onhold", Value(c.onhold)},
                   {"ochold_st", Value(c.holdStart)},
                   {"ochold_end", Value(c.holdEnd)}});
    }
    int64_t recno = 0;
    for (const MembershipCase& c : kMembershipCases) {
        SCOPED_TRACE(c.name);
        (void)standOn("orvlcust", ++recno);
        s.select("cust");
        EXPECT_EQ(IsValidOCM(s), c.expected);
        EXPECT_EQ(s.selected(), "cust");
    }
}

// Supplies the engine parameter for the `OrderServicesTest` cases; a `TEST_P` suite has nothing to
// run without an instantiation. `ConvertCaseTest` has its own above and does not depend on this
// one.
QUORVANE_INSTANTIATE_ENGINES(OrderServicesTest);

}  // namespace
}  // namespace quorvane::core
