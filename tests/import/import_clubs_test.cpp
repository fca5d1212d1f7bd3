/*
 * Exercises the steps that turn a staged import row into a replenishment club, or refuse it as a
 * second import. Tests fill the staging, customer and SKU tables, call run() to set the state for
 * one order number, then call a step through written(), which wraps it in one transaction with the
 * log held. Results are read back from the tables and the log file. A test keeps a single
 * ImportRun for all its cases, so its counts add up from case to case. The client code, tables and
 * counters must be set before the step runs.
 */
#include "import/import_clubs.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/import_run.h"
#include "import/imported_orders.h"
#include "platform/context.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using import::ImportRun;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

const Date kToday(2024, 3, 5);  // the rig's clock
const Date kOrderDate(2024, 2, 10);
// The same moment as kToday with the time added. Club and customer comments carry it whole, while
// the time field of custcmts carries just the part after the blank.
const char* const kNow = "03/05/2024 14:07:09";
// Ends in 1111 to agree with the masked number that cardHolder() stores; the match itself goes by
// the keyed hash.
const char* const kCard = "4111111111111111";
constexpr int64_t kBatch = 77;
// The first number drawn. The counters are seeded one lower, at 500 and 900, so that the first
// draws give 501 and 901.
constexpr int64_t kFirstClub = 501;
constexpr int64_t kFirstLine = 901;

Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// The club steps on a data set with a process, SKUs and staged club rows; each test sets
/// up the run's state for a row as the engine leaves it after the customer and ship-to
/// steps, and writes the row in one transaction as the engine does.
class ImportClubsTest : public DataSetScreenTest {
protected:
    // Makes what the cases share: a session logged in as ANN, whose id turns up in the comments,
    // and one process row. That row's PROCAD and PRS are the fallbacks for a staged row without a
    // source or operator. The counters are seeded only when the fixture asks for it.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        m_session = &begin();
        m_session->login.lastid = "ANN";
        if (m_seedCounters) {
            ASSERT_TRUE(core::SeedRecNo(*m_session, "clubs", "ocnum", kFirstClub - 1));
            ASSERT_TRUE(core::SeedRecNo(*m_session, "clubitem", "ocitemnum", kFirstLine - 1));
        }
        appendRow(data(), "import_orders_programs",
                  {{"process", Value("Web orders")},
                   {"sourcecode", Value("WEB")},
                   {"advert", Value("PROCAD")},
                   {"sales_id", Value("PRS")}});
    }

    core::Session& session() { return *m_session; }
    // Switches the client on the live session, so one test can go through several clients case by
    // case.
    void client(int code) { session().startup.versioncode = code; }

    /// A staged club row: 'REP CLUB ORDER', dated 02/10/2024, every 21 days, by card.
    void stage(int64_t ordernum, const Fields& more = {}) {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"callreason", Value("REP CLUB ORDER")},
                         {"import", Value(true)},
                         {"date", Value(kOrderDate)},
                         {"freq_qty", Value(int64_t{21})},
                         {"freq_unit", Value("D")},
                         {"source", Value("WEBAD")},
                         {"oper_id", Value("JOE")},
                         {"shipvia", Value(int64_t{3})},
                         {"shipping", Value(money("5.00"))},
                         {"webcustnum", Value(int64_t{5005})},
                         {"card_num", Value(kCard)}};
        // A field named in `more` takes the place of the default instead of adding a second pair
        // of that name. For example, shipping 4.95 replaces 5.00, while custnum, which has no
        // default, is appended.
        for (const auto& [name, value] : more) {
            bool replaced = false;
            for (auto& field : fields) {
                if (field.first == name) {
                    field.second = value;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.emplace_back(name, value);
            }
        }
        appendRow(data(), "import_orders", fields);
    }
    // Unlike stage(), this adds `more` behind the defaults without replacing them. A list_cost of
    // 7.10 therefore follows the default 12.50, and the tests rely on the later pair being the one
    // that counts.
    void line(int64_t ordernum, const std::string& item, int64_t qty, const Fields& more = {}) {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"sku", Value(item)},
                         {"item", Value(item)},
                         {"qty", Value(qty)},
                         {"list_cost", Value(money("12.50"))},
                         {"add2rclub", Value(true)}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "import_items", fields);
    }
    // An item's price is two steps away: skus leads from item to SKU, and skumast holds the price
    // and the kit flag under that SKU. With `inSkumast` false the second step finds nothing,
    // whatever price is passed.
    void sku(const std::string& item, const std::string& sku, const char* unlist, bool kit = false,
             bool inSkumast = true) {
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
        if (inSkumast) {
            appendRow(
                data(), "skumast",
                {{"sku", Value(sku)}, {"unlist", Value(money(unlist))}, {"setsku", Value(kit)}});
        }
    }
    // The hash comes from the session's own vault, so it equals what the import step computes for
    // the same number. Without a vault the test is marked failed and an empty text is returned
    // instead of following a null pointer.
    std::string cardHash(const std::string& number) {
        std::string error;
        platform::CardVault* vault = session().context().cardVault(error);
        EXPECT_NE(vault, nullptr) << error;
        return vault != nullptr ? vault->keyedHash(number) : std::string();
    }
    // A customer whose card can be recognised by its keyed hash, since the number is stored
    // masked. The default comment ends in two blanks so that tests can show added text follows
    // directly after "tea.".
    void cardHolder(int64_t custnum, const std::string& comments = "Likes tea.  ") {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"lastname", Value("Holder")},
                   {"comments", Value(comments)},
                   {"cardnum", Value("************1111")},
                   {"cardnum_hmac", Value(cardHash(kCard))}});
    }
    // A club already on file, with one clubitem row per item. An empty `end` means the club is
    // open-ended. The numbers come from the caller, so the counters do not move.
    void club(int64_t ocnum, int64_t custnum, const std::string& status, Date end,
              const std::vector<std::string>& items) {
        appendRow(data(), "clubs",
                  {{"ocnum", Value(ocnum)},
                   {"custnum", Value(custnum)},
                   {"ocodr_st", Value(status)},
                   {"oc_end", Value(end)}});
        for (const std::string& item : items) {
            appendRow(data(), "clubitem", {{"ocnum", Value(ocnum)}, {"item", Value(item)}});
        }
    }

    /// The run's state for the staged row of `ordernum` as the customer and ship-to steps
    /// leave it.
    ImportRun& run(int64_t ordernum, int64_t customer = 42, int64_t shipTo = 0) {
        // The run is made on first use and kept, since the batch counts and the log must span the
        // rows of a test as they span the rows of an import.
        if (!m_run) {
            m_run = std::make_unique<ImportRun>(session(), "WEB", kBatch, logPath());
        }
        auto staged = data().open(*m_registry.find("import_orders"), "staged_read");
        for (staged->goTop(); !staged->eof(); staged->skip()) {
            if (staged->get("ordernum").integer() == ordernum) {
                // The run gets a copy of the staged row. Changes a step makes to it, such as
                // clearing its import mark, are therefore checked on the run and not in
                // import_orders.
                m_run->row = staged->record();
            }
        }
        EXPECT_TRUE(m_run->row.has_value()) << ordernum;
        m_run->orderCustomer = customer;
        m_run->shipToCustomer = shipTo;
        // Cleared for each row, because the run is reused and numbers saved for the row before
        // would look like this row's own. A test that needs an order number sets it after this
        // call.
        m_run->savedOrder = 0;
        m_run->savedBackOrder = 0;
        m_run->savedClub = 0;
        m_run->refusal.clear();
        return *m_run;
    }
    /// Runs a write step as the engine does: the log held, one transaction, committed unless
    /// the step answers -1.
    int written(ImportRun& r, const std::function<int()>& step) {
        // The clubs table is opened just to reach its database connection. The transaction has to
        // be on the connection the step writes through, or a rollback would not undo the step's
        // rows.
        platform::Table* clubs = core::dataSetTable(session(), "clubs");
        EXPECT_NE(clubs, nullptr);
        r.holdLog = true;
        platform::Transaction tx(clubs->database().connection());
        const int result = step();
        // Returning without a commit lets the transaction end with its writes undone, and the held
        // log lines are dropped with them, so the log never tells of a club that was not kept.
        if (result < 0) {
            r.dropLog();
            return result;
        }
        // Commit comes before the flush: the held lines reach the file only once the rows they
        // describe are stored.
        tx.commit();
        r.flushLog();
        return result;
    }
    int addClub(ImportRun& r) {
        return written(r, [&] { return import::Add_replishment_club_orders(r); });
    }
    // The check answers with a bool, so the wrapper passes 0 to written() in both cases. A refusal
    // must commit too, because its note on the customer and its log line are the record that the
    // row was turned away.
    bool secondTime(ImportRun& r) {
        bool refused = false;
        (void)written(r, [&] {
            refused = import::Update_existing_replishment_clubs(r);
            return 0;
        });
        return refused;
    }

    // Reads through a table opened apart from the session's, so it sees what was stored and not
    // the session's current record. Rows come in table order; tests take back() as the newest row.
    std::vector<Record> rows(const std::string& table) {
        auto open = data().open(*m_registry.find(table), table + "_read");
        std::vector<Record> result;
        for (open->goTop(); !open->eof(); open->skip()) {
            result.push_back(open->record());
        }
        return result;
    }
    std::filesystem::path logPath() const { return m_dir.path() / "run.log"; }
    // Read in binary so that the \r\n line ends are compared as written. A log file that does not
    // exist gives an empty text, which tests use to show that nothing was logged.
    std::string logText() const {
        std::ifstream in(logPath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Read in SetUp(), so a derived fixture has to change it in its constructor; its own SetUp()
    // body would run too late if it called the base first.
    bool m_seedCounters = true;
    // Points to the session that begin() returned; the fixture does not delete it.
    core::Session* m_session = nullptr;
    std::unique_ptr<ImportRun> m_run;
};

/// The same on a data set whose club counters are not made yet.
class ImportClubNumbersTest : public ImportClubsTest {
protected:
    // The constructor runs before SetUp(), early enough to keep the counter rows from being made.
    ImportClubNumbersTest() { m_seedCounters = false; }
};

std::string text(const Record& row, const char* field) {
    return platform::textOf(row.get(field));
}

// --- the frequency table ------------------------------------------------------------------

TEST(ClubFrequencyTest, WeeksTextsCountAndEmptyUnitsAreMonths) {
    // `weeks` is the count in whatever `unit` says, not always weeks: "6 WEEKS" with an empty unit
    // comes out as 6 and "M", every six months.
    struct Case {
        const char* name;
        const char* frequency;
        int64_t freqQty;
        const char* freqUnit;
        int64_t weeks;
        const char* unit;
    };
    const std::vector<Case> cases{
        {"six weeks, empty unit", "6 WEEKS", 0, "", 6, "M"},
        {"four weeks, empty unit: every four months", "4 WEEKS", 0, "", 4, "M"},
        {"two weeks in weeks", "2 WEEKS", 0, "W", 2, "W"},
        {"eight weeks, text after", "8 WEEKS PLEASE", 0, "W", 8, "W"},
        {"ten weeks is not in the table", "10 WEEKS", 0, "", 4, "M"},
        {"nine weeks is not in the table", "9 WEEKS", 0, "W", 4, "W"},
        {"other text", "MONTHLY", 9, "", 4, "M"},
        {"lower case is other text", "3 weeks", 0, "W", 4, "W"},
        {"empty text takes the quantity", "", 21, "D", 21, "D"},
        {"blank text takes the quantity", "   ", 5, "", 5, "M"},
    };
    // Any text that is not blank decides the count, even when the table does not know it:
    // "MONTHLY" with a quantity of 9 gives 4, not 9. The quantity is used just for empty or blank
    // text, as with 21 and "D". An empty unit becomes "M" on both paths.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const import::ClubFrequency frequency =
            import::clubFrequency(c.frequency, c.freqQty, c.freqUnit);
        EXPECT_EQ(frequency.weeks, c.weeks);
        EXPECT_EQ(frequency.unit, c.unit);
    }
}

TEST(ClubCallTest, OnlyTheTwoClubReasonsWholeAskForAClub) {
    // One field is enough of a schema, because the call is decided from callreason alone. No store
    // or session is needed, so this is a plain TEST.
    const platform::TableSchema schema(
        platform::TableDef{.name = "import_orders", .fields = {{"callreason", 'C', 28, 0}}});
    struct Case {
        const char* reason;
        import::ClubCall call;
    };
    // Blanks around the reason are ignored, but the rest must match in full. "CLUB+ORDERS" is one
    // letter too long and "REP CLUB" is cut short, and neither asks for a club.
    for (const Case& c : std::vector<Case>{{"REP CLUB ORDER", import::ClubCall::ClubOnly},
                                           {" REP CLUB ORDER ", import::ClubCall::ClubOnly},
                                           {"CLUB+ORDER", import::ClubCall::OrderAndClub},
                                           {"CLUB+ORDERS", import::ClubCall::None},
                                           {"REP CLUB", import::ClubCall::None},
                                           {"ORDER", import::ClubCall::None},
                                           {"", import::ClubCall::None}}) {
        Record row(schema);
        row.set("callreason", Value(c.reason));
        EXPECT_EQ(import::clubCallOf(row), c.call) << c.reason;
    }
}

// --- the club record ----------------------------------------------------------------------

TEST_P(ImportClubsTest, TheClubRecordByClient) {
    // What goes in is the client and the changes to the staged row; the other members are the
    // values expected in the club. An empty date means that the club's field stays empty.
    struct Case {
        const char* name;
        int client;
        Fields staged;
        Date signUp;
        Date start;
        Date nextDue;
        const char* shipCharge;
        bool usePrintDate;
        const char* advert;
        const char* salesId;
    };
    // For client 64 the start is the order date plus 30 days: 10 February 2024 plus 30 is 11
    // March, as that February has 29 days. The next due date is left empty and use_prtdt is set.
    // Shipping follows the staged amount: 4.95 becomes 7.95, while the default 5.00 becomes 6.95.
    const std::vector<Case> cases{
        {"other client: today, the staged shipping",
         0,
         {},
         kOrderDate,
         kToday,
         kToday,
         "5.00",
         false,
         "WEBAD",
         "JOE"},
        {"client 64: 30 days after the order, 6.95",
         64,
         {},
         kOrderDate,
         Date(2024, 3, 11),
         Date(),
         "6.95",
         true,
         "WEBAD",
         "JOE"},
        {"client 64: 7.95 for a staged 4.95",
         64,
         {{"shipping", Value(money("4.95"))}},
         kOrderDate,
         Date(2024, 3, 11),
         Date(),
         "7.95",
         true,
         "WEBAD",
         "JOE"},
        {"client 64 without a date starts today",
         64,
         {{"date", Value(Date())}},
         Date(),
         kToday,
         Date(),
         "6.95",
         true,
         "WEBAD",
         "JOE"},
        {"the process's source key and sales id when the row has none",
         0,
         {{"source", Value("")}, {"oper_id", Value("  ")}},
         kOrderDate,
         kToday,
         kToday,
         "5.00",
         false,
         "PROCAD",
         "PRS"},
        {"the first three characters of the operator",
         0,
         {{"oper_id", Value("JOEY")}},
         kOrderDate,
         kToday,
         kToday,
         "5.00",
         false,
         "WEBAD",
         "JOE"},
    };
    int64_t ordernum = 100;
    int64_t expectedClub = kFirstClub;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client(c.client);
        // A new order number per case keeps run() and the line lookup away from the rows earlier
        // cases staged.
        ++ordernum;
        stage(ordernum, c.staged);
        line(ordernum, "TEA", 1);
        // Client 64 prices its lines from the SKU tables. Without this SKU the club would be put
        // on pending and the check on `pending` below would fail.
        if (c.client == 64) {
            sku("TEA", "TEA", "9.00");
        }
        ImportRun& r = run(ordernum, 42, 43);
        ASSERT_EQ(addClub(r), 0) << r.refusal;
        EXPECT_EQ(r.savedClub, expectedClub);

        const Record made = rows("clubs").back();
        EXPECT_EQ(made.get("ocnum").integer(), expectedClub);
        EXPECT_EQ(made.get("oc_su").date(), c.signUp);
        EXPECT_EQ(made.get("oc_start").date(), c.start);
        EXPECT_EQ(made.get("nextduedat").date(), c.nextDue);
        EXPECT_EQ(made.get("custnum").integer(), 42);
        EXPECT_EQ(platform::integerOf(made.get("ocshiptoct")), 43);
        EXPECT_EQ(text(made, "ocmop"), "R");
        EXPECT_EQ(text(made, "ocodr_st"), "A");
        // The staged row has no frequency text, so its quantity and unit are taken as they are:
        // freq_weeks holds 21, counted in days.
        EXPECT_EQ(made.get("freq_weeks").integer(), 21);
        EXPECT_EQ(text(made, "freq_unit"), "D");
        EXPECT_EQ(text(made, "ocadvert"), c.advert);
        EXPECT_EQ(text(made, "ocsales_id"), c.salesId);
        EXPECT_EQ(made.get("impbatch").integer(), kBatch);
        EXPECT_EQ(platform::integerOf(made.get("ocshipvia")), 3);
        EXPECT_EQ(made.get("use_prtdt").logical(), c.usePrintDate);
        EXPECT_EQ(made.get("ocshipchrg").decimal(), money(c.shipCharge));
        EXPECT_EQ(text(made, "club_cmts"), std::string("Club was imported:  ") + kNow + " by ANN");
        EXPECT_FALSE(made.get("pending").logical());
        ++expectedClub;
    }
    // All six cases went through one run, so the counts cover clubs 501 to 506, and the log below
    // holds two lines for each of them.
    EXPECT_EQ(m_run->counts.newClubs, 6);
    EXPECT_EQ(m_run->counts.firstNumber, kFirstClub);
    EXPECT_EQ(m_run->counts.lastNumber, kFirstClub + 5);
    EXPECT_EQ(logText(),
              "\tProcessing Replenishment Club Membership # 101\r\n"
              "\tCreated Replenishment Club # 501\r\n"
              "\tProcessing Replenishment Club Membership # 102\r\n"
              "\tCreated Replenishment Club # 502\r\n"
              "\tProcessing Replenishment Club Membership # 103\r\n"
              "\tCreated Replenishment Club # 503\r\n"
              "\tProcessing Replenishment Club Membership # 104\r\n"
              "\tCreated Replenishment Club # 504\r\n"
              "\tProcessing Replenishment Club Membership # 105\r\n"
              "\tCreated Replenishment Club # 505\r\n"
              "\tProcessing Replenishment Club Membership # 106\r\n"
              "\tCreated Replenishment Club # 506\r\n");
}

// First and last number go by the order in which numbers are made, not by size. The order's 7001
// is first and club 501 is last, though it is the smaller number. Both the order and its back
// order must point to the club.
TEST_P(ImportClubsTest, AClubAfterAnOrderIsTheBatchsLastNumberAndLinksBothOrders) {
    stage(101, {{"callreason", Value("CLUB+ORDER")}});
    line(101, "TEA", 1);
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{7001})}});
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{7002})}});
    ImportRun& r = run(101);
    r.counts.madeNumber(7001);  // the order step's number
    r.savedOrder = 7001;
    r.savedBackOrder = 7002;
    ASSERT_EQ(addClub(r), 0);
    EXPECT_EQ(r.counts.firstNumber, 7001);
    EXPECT_EQ(r.counts.lastNumber, kFirstClub);
    for (const Record& order : rows("orders")) {
        EXPECT_EQ(order.get("rpclubnum").integer(), kFirstClub);
    }
    EXPECT_EQ(text(rows("clubs").at(0), "club_cmts"),
              std::string("Club was imported:  ") + kNow + " by ANN");
}

TEST_P(ImportClubsTest, AnOrderNotFoundIsNotedInTheClubAndTheLog) {
    stage(101, {{"callreason", Value("CLUB+ORDER")}});
    line(101, "TEA", 1);
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{7001})}});
    ImportRun& r = run(101);
    r.savedOrder = 7001;
    // No orders row has this number. The step still answers 0 and keeps the club: a link that
    // cannot be made is noted in the club's comments, after a \r, and in the log, while order 7001
    // is linked as usual.
    r.savedBackOrder = 7009;
    ASSERT_EQ(addClub(r), 0);
    EXPECT_EQ(rows("orders").at(0).get("rpclubnum").integer(), kFirstClub);
    EXPECT_EQ(text(rows("clubs").at(0), "club_cmts"),
              std::string("Club was imported:  ") + kNow +
                  " by ANN\rUnable to locate order # 7009 in the ORDERS table.");
    EXPECT_EQ(logText(),
              "\tProcessing Replenishment Club Membership # 101\r\n"
              "\tCreated Replenishment Club # 501\r\n"
              "Unable to locate order # 7009 in the ORDERS table.\r\n");
}

TEST_P(ImportClubsTest, AClubOnlyRowLinksNoOrder) {
    stage(101);
    line(101, "TEA", 1);
    appendRow(data(), "orders", {{"ordernum", Value(int64_t{7001})}});
    ImportRun& r = run(101);
    r.savedOrder = 7001;  // left over: a club-only row has no order of its own
    ASSERT_EQ(addClub(r), 0);
    // The club is made, yet order 7001 stays unlinked, because the call reason and not the saved
    // number decides whether there are orders to link.
    EXPECT_EQ(rows("orders").at(0).get("rpclubnum").integer(), 0);
}

// `stagedCustnum` is the customer number in the staged row, while the run's customer is 42 in all
// cases. The second case tells them apart: with 0 in the row a club is made, although customer 42
// already has one. The rule holds only for client 64 with an order-and-club reason.
TEST_P(ImportClubsTest, Client64MakesNoClubForACustomerWhoHasOneOfAnyStatus) {
    struct Case {
        const char* name;
        int client;
        const char* reason;
        int64_t stagedCustnum;
        bool clubMade;
    };
    const std::vector<Case> cases{
        {"client 64, order and club, cancelled club", 64, "CLUB+ORDER", 42, false},
        {"client 64, order and club, no staged customer", 64, "CLUB+ORDER", 0, true},
        {"client 64, club only", 64, "REP CLUB ORDER", 42, true},
        {"other client", 0, "CLUB+ORDER", 42, true},
    };
    // Cancelled and long ended, so the first case shows that even a closed club counts as having
    // one.
    club(400, 42, "D", Date(2023, 1, 1), {"COFFEE"});
    int64_t ordernum = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client(c.client);
        ++ordernum;
        stage(ordernum, {{"callreason", Value(c.reason)},
                         {"custnum", Value(c.stagedCustnum)},
                         {"card_num", Value("")}});
        line(ordernum, "TEA", 1);
        sku("TEA", "TEA", "9.00");
        // Clubs pile up over the cases, so the check is on growth by one or none. Skipping the
        // club is not an error: the step answers 0 and leaves savedClub at the 0 that run() set.
        const size_t before = rows("clubs").size();
        ImportRun& r = run(ordernum, 42);
        ASSERT_EQ(addClub(r), 0);
        EXPECT_EQ(rows("clubs").size(), before + (c.clubMade ? 1 : 0));
        EXPECT_EQ(r.savedClub != 0, c.clubMade);
    }
}

// --- the second-time check ----------------------------------------------------------------

TEST_P(ImportClubsTest, TheSecondTimeCheckRefusesAnItemOfAnOpenClubOfTheCardHolder) {
    // A refusal needs all of these at once: client 64, a club reason, a card that matches the
    // holder's keyed hash, a club with status A or P that has not ended, and a staged item in that
    // club. The cases that are not refused break one of these conditions at a time.
    struct Case {
        const char* name;
        int client;
        const char* status;
        Date end;
        const char* clubItem;
        Fields staged;
        bool refused;
    };
    // The end date must lie after today for the club to be open: with today at 5 March, 6 March is
    // still open and 5 March itself has ended.
    const std::vector<Case> cases{
        {"active, open-ended", 64, "A", Date(), "TEA", {}, true},
        {"pending status, ends after today", 64, "P", Date(2024, 3, 6), "TEA", {}, true},
        {"order and club", 64, "A", Date(), "TEA", {{"callreason", Value("CLUB+ORDER")}}, true},
        {"a masked card without its keyed hash",
         64,
         "A",
         Date(),
         "TEA",
         {{"card_num", Value("************1111")}, {"card_num_hmac", Value("")}},
         false},
        {"cancelled", 64, "D", Date(), "TEA", {}, false},
        {"ended today", 64, "A", kToday, "TEA", {}, false},
        {"another item", 64, "A", Date(), "COFFEE", {}, false},
        {"another card", 64, "A", Date(), "TEA", {{"card_num", Value("5500000000000004")}}, false},
        {"no card", 64, "A", Date(), "TEA", {{"card_num", Value("")}}, false},
        {"an order only", 64, "A", Date(), "TEA", {{"callreason", Value("ORDER")}}, false},
        {"other client", 0, "A", Date(), "TEA", {}, false},
    };
    int64_t ordernum = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same customer 8 and club 400 are made anew for every case. Left in place, the open
        // club of an earlier case would still match and refuse rows that should pass.
        emptyTable("cust");
        emptyTable("custcmts");
        emptyTable("clubs");
        emptyTable("clubitem");
        client(c.client);
        cardHolder(8);
        // The item under test comes second, behind MUG, so the check has to look past the first
        // item of the club.
        club(400, 8, c.status, c.end, {"MUG", c.clubItem});
        ++ordernum;
        stage(ordernum, c.staged);
        line(ordernum, "TEA", 1);
        // A refused case writes to the log, so the file is removed to let the empty log of a later
        // case be seen.
        std::filesystem::remove(logPath());
        ImportRun& r = run(ordernum);
        EXPECT_EQ(secondTime(r), c.refused);
        // The refusal takes the import mark off the run's row, which keeps the later steps from
        // treating it as a row to import.
        EXPECT_EQ(r.row->get("import").logical(), !c.refused);
        EXPECT_EQ(rows("custcmts").size(), c.refused ? 1U : 0U);
        if (!c.refused) {
            EXPECT_EQ(text(rows("cust").at(0), "comments"), "Likes tea.");
            EXPECT_EQ(logText(), "");
        }
    }
}

TEST_P(ImportClubsTest, ASecondImportIsRecordedWithTheCardHolderAndInTheLog) {
    client(64);
    cardHolder(8);
    club(400, 8, "A", Date(), {"TEA"});
    stage(101);
    // MUG is not in the club and comes first: a single matching item anywhere in the order is
    // enough to refuse all of it.
    line(101, "MUG", 1);
    line(101, "TEA", 2);
    // Staged with the keyed hash only, as the vault leaves a protected row.
    emptyTable("import_orders");
    stage(101,
          {{"card_num", Value("************1111")}, {"card_num_hmac", Value(cardHash(kCard))}});
    ImportRun& r = run(101);
    ASSERT_TRUE(secondTime(r));
    EXPECT_FALSE(r.row->get("import").logical());

    // The text starts with \r so that it opens a new line when added to the customer's comments.
    // The blanks that ended the old comment are gone before it.
    const std::string added = std::string("\rReplenishment club # 101 was not imported because ") +
                              "this appears to be a second time.  This was done by ANN at " + kNow;
    EXPECT_EQ(text(rows("cust").at(0), "comments"), "Likes tea." + added);
    const Record comment = rows("custcmts").at(0);
    EXPECT_EQ(comment.get("custnum").integer(), 8);
    // The title is the first 50 characters of the same text, counting the leading \r, so it ends
    // at the word "because".
    EXPECT_EQ(text(comment, "title"), added.substr(0, 50));
    EXPECT_EQ(text(comment, "comments"), added);
    EXPECT_EQ(text(comment, "time"), "14:07:09");
    // The comment belongs to the customer and to no order: the remaining fields checked here stay
    // empty or zero.
    EXPECT_EQ(comment.get("ordernum").integer(), 0);
    EXPECT_EQ(comment.get("custcmtnum").integer(), 0);
    EXPECT_TRUE(comment.get("entdate").date().isEmpty());
    EXPECT_EQ(text(comment, "sales_id"), "");
    // The log names the web customer number of the staged row, 5005, while the comment went to
    // card holder 8.
    EXPECT_EQ(logText(),
              "\r\n\tReplenishment club order # 101 for customer 5005 was not imported "
              "because this was a second time being  imported.\r\n");
    EXPECT_EQ(rows("clubs").size(), 1U);  // no club made
}

// --- the club lines -----------------------------------------------------------------------

TEST_P(ImportClubsTest, Client64LinesArePricedFromTheSkusWithKitsAndTheMappingProgram) {
    client(64);
    // Stands in for the client's mapping program and counts the club lines at each call, which
    // shows when in the step the call is made.
    std::vector<std::pair<std::string, int64_t>> calls;  // the mode, and the lines made by then
    session().part<import::ImportClientPrograms>().shippingFromItemMapping =
        [&](core::Session& s, std::string_view mode) {
            // The run's own connection sees the lines its transaction made so far.
            calls.emplace_back(std::string(mode),
                               core::openDataSetApart(s, "clubitem", "_probe")->count());
        };
    // Item and SKU differ here and for the kit, so a price can only be found by going from item to
    // SKU first. Looking up skumast by item would miss both.
    sku("TEA", "TEA-SKU", "9.25");
    sku("KIT", "KIT-SKU", "30.00", true);
    sku("CUP", "CUP", "4.00");
    sku("LID", "LID", "1.50");
    sku("BAG", "BAG", "2.00", false, false);  // a component without a stock record
    // Given in this order to show that BAG is passed over and LID still follows. A component
    // without a stock record is left out and does not put the club on pending, unlike a staged
    // item that cannot be found.
    for (const auto& [component, qty] :
         std::vector<std::pair<const char*, int64_t>>{{"CUP", 2}, {"BAG", 1}, {"LID", 3}}) {
        appendRow(
            data(), "bom",
            {{"parentsku", Value("KIT-SKU")}, {"compsku", Value(component)}, {"qty", Value(qty)}});
    }
    // A bill of materials under the kit's item rather than its SKU is not the kit's.
    appendRow(data(), "bom",
              {{"parentsku", Value("KIT")}, {"compsku", Value("CUP")}, {"qty", Value(int64_t{9})}});
    stage(101, {{"callreason", Value("CLUB+ORDER")}});
    line(101, "TEA", 2, {{"ground", Value(true)}, {"onlyonce", Value(true)}});
    line(101, "GIFT", 1, {{"add2rclub", Value(false)}});  // ordered now, not in the club
    line(101, "KIT", 3);
    ImportRun& r = run(101);
    ASSERT_EQ(addClub(r), 0);

    struct Expected {
        int64_t ocitemnum;
        const char* item;
        int64_t qty;
        const char* price;
        bool ground;
        bool onlyonce;
    };
    // Components come right after their kit and take the next line numbers; GIFT and BAG use up
    // none. Component quantities are those of the bill of materials, not multiplied by the kit's:
    // CUP stays 2 although 3 kits are ordered.
    const std::vector<Expected> expected{
        {901, "TEA", 2, "9.25", true, true},
        {902, "KIT", 3, "30.00", false, false},
        {903, "CUP", 2, "4.00", false, false},
        {904, "LID", 3, "1.50", false, false},
    };
    const std::vector<Record> lines = rows("clubitem");
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].item);
        EXPECT_EQ(lines[i].get("ocitemnum").integer(), expected[i].ocitemnum);
        EXPECT_EQ(lines[i].get("ocnum").integer(), kFirstClub);
        EXPECT_EQ(text(lines[i], "item"), expected[i].item);
        EXPECT_EQ(lines[i].get("qty").integer(), expected[i].qty);
        EXPECT_EQ(lines[i].get("price").decimal(), money(expected[i].price));
        EXPECT_EQ(lines[i].get("ground").logical(), expected[i].ground);
        // The ground charge mark has no staged field of its own in these tests; it follows
        // `ground`.
        EXPECT_EQ(lines[i].get("gndchgincl").logical(), expected[i].ground);
        EXPECT_EQ(lines[i].get("onlyonce").logical(), expected[i].onlyonce);
    }
    EXPECT_FALSE(rows("clubs").at(0).get("pending").logical());
    // Once per staged club line, each just after the line is made.
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int64_t>>{{"CLUB", 1}, {"CLUB", 2}}));
}

// A missing item does not refuse the row. The step answers 0 and the club is made, but on pending,
// with the line at zero and the reason saying which table lacked the item.
TEST_P(ImportClubsTest, Client64ItemsMissingFromTheSkuTablesPendTheClubAtZero) {
    struct Case {
        const char* name;
        bool inSkus;
        bool inSkumast;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"not in skus", false, false,
         "ODDITEM was set to zero cost because it was not found in the SKUS table.  Club was "
         "placed on PENDING:  " +
             std::string(kNow)},
        {"not in skumast", true, false,
         "ODDITEM was set to zero cost because it was not found in the SKUMAST table.  Club was "
         "placed on PENDING:  " +
             std::string(kNow)},
    };
    client(64);
    int64_t ordernum = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables start empty in each case, so that ODDITEM is known exactly as far as the
        // case says.
        emptyTable("skus");
        emptyTable("skumast");
        if (c.inSkus) {
            sku("ODDITEM", "ODDSKU", "3.00", false, c.inSkumast);
        }
        sku("TEA", "TEA", "9.00");
        ++ordernum;
        stage(ordernum);
        // The staged price of 3.00 is there to show that it is not used as a fallback: the line
        // must come out at zero.
        line(ordernum, "ODDITEM", 1, {{"list_cost", Value(money("3.00"))}});
        line(ordernum, "TEA", 1);
        ImportRun& r = run(ordernum);
        ASSERT_EQ(addClub(r), 0);
        const Record made = rows("clubs").back();
        EXPECT_TRUE(made.get("pending").logical());
        EXPECT_EQ(text(made, "hold_code"), "ITEM IS ZERO");
        // The hold reason keeps 50 characters, which here end at "not fo", ahead of the table
        // name.
        EXPECT_EQ(text(made, "hold_reasn"), c.reason.substr(0, 50));
        const std::vector<Record> lines = rows("clubitem");
        // Lines of earlier cases are still in the table, so this case's two are the last two. TEA
        // keeps its 9.00: one missing item does not affect the pricing of the others.
        EXPECT_EQ(lines.at(lines.size() - 2).get("price").decimal(), Decimal(0));
        EXPECT_EQ(lines.back().get("price").decimal(), money("9.00"));
    }
}

// No SKU rows exist here, so the prices can only come from staging. A line not marked for the club
// is taken as well, unlike for client 64. A zero price is allowed: it leaves a note in the club's
// comments and does not put the club on pending.
TEST_P(ImportClubsTest, OtherClientsTakeEveryLineAtItsStagedPrice) {
    stage(101);
    line(101, "TEA", 2, {{"add2rclub", Value(false)}, {"ground", Value(true)}});
    line(101, "FREEBIE", 1, {{"list_cost", Value(Decimal(0))}});
    line(101, "MUG", 1, {{"list_cost", Value(money("7.10"))}});
    line(102, "OTHER", 1);  // another order's line
    ImportRun& r = run(101);
    ASSERT_EQ(addClub(r), 0);
    const std::vector<Record> lines = rows("clubitem");
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(text(lines[0], "item"), "TEA");
    EXPECT_EQ(lines[0].get("price").decimal(), money("12.50"));
    EXPECT_TRUE(lines[0].get("gndchgincl").logical());
    EXPECT_EQ(text(lines[1], "item"), "FREEBIE");
    EXPECT_EQ(lines[1].get("price").decimal(), Decimal(0));
    EXPECT_EQ(text(lines[2], "item"), "MUG");
    EXPECT_EQ(lines[2].get("price").decimal(), money("7.10"));
    const Record made = rows("clubs").at(0);
    EXPECT_EQ(text(made, "comments"), "\rPrice was imported as zero from Web page.");
    EXPECT_FALSE(made.get("pending").logical());
}

// --- numbers that cannot be drawn ---------------------------------------------------------

TEST_P(ImportClubNumbersTest, ANumberThatCannotBeDrawnRefusesTheRowAndLeavesNoHalfClub) {
    // `counter` is the table whose number is missing. It appears in the question the user gets,
    // and `refusal` is the text the run is left with.
    struct Case {
        const char* name;
        const char* counter;
        const char* refusal;
    };
    // In this order: the club counter is made before the line counter is asked for.
    const std::vector<Case> cases{
        {"club number", "clubs", "Club number could not be drawn."},
        {"line number", "clubitem", "Club line number could not be drawn."},
    };
    // With debug mode on, a missing counter leads to a yes/no question; the test answers no, so
    // the counter is not made and the draw fails.
    session().login.debugmode = true;  // a missing counter row is asked about first
    int64_t ordernum = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the club counter in place the club gets its number and the step fails only at the
        // first line. The empty clubs table below then shows that the transaction took the club
        // back.
        if (std::string(c.counter) == "clubitem") {
            ASSERT_TRUE(core::SeedRecNo(session(), "clubs", "ocnum", kFirstClub - 1));
        }
        ++ordernum;
        stage(ordernum);
        line(ordernum, "TEA", 1);
        line(ordernum, "MUG", 1);
        ImportRun& r = run(ordernum);
        // Set before the step, because the question comes up inside it. One answer is enough for
        // two staged lines: the step gives up at the first draw that fails.
        ui().expectYesNo(std::string("Record not found in RECNOS table for ") + c.counter, false);
        EXPECT_EQ(addClub(r), -1);
        EXPECT_EQ(r.refusal, c.refusal);
        // The import mark stays on, in contrast to a second-time refusal: the row was not judged
        // unwanted, there was just no number for it.
        EXPECT_EQ(r.row->get("import").logical(), true);
        EXPECT_EQ(rows("clubs").size(), 0U);
        EXPECT_EQ(rows("clubitem").size(), 0U);
        // Lines held during the failed step were dropped with the rollback, so nothing reached the
        // file.
        EXPECT_EQ(logText(), "");
    }
    finish();
}

// Parameterised tests run only for fixtures instantiated by name, so the derived fixture needs its
// own line even though it shares everything else with its base.
QUORVANE_INSTANTIATE_ENGINES(ImportClubsTest);
QUORVANE_INSTANTIATE_ENGINES(ImportClubNumbersTest);

}  // namespace
}  // namespace quorvane::testing
