#include "clubs/club_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_selection.h"
#include "config/settings.h"
#include "core/folders.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "customers/customer_card.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "support/data_set_screen_fixture.h"

#ifndef QUORVANE_CLUB_RUN_DATA
#error "QUORVANE_CLUB_RUN_DATA must name the folder of the run's golden files"
#endif

namespace quorvane::clubs {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Strings = std::vector<std::string>;

const Date kRunDay(2005, 3, 10);
const ClubRunRange kRange{.begdate = Date(2005, 1, 31), .enddate = Date(2005, 3, 10)};
constexpr const char* kCard = "4111111111111111";

Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// One club line: item, quantity, price, one time only.
struct Line {
    const char* item;
    int64_t qty;
    const char* price;
    bool once = false;
};

class ClubRunTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // Stock: on hand, safety stock; TEA counts for the item-count shipping.
        stock("TEA", 100, "4.00", true);
        stock("MUG", 5, "2.00", true);
        stock("P1", 100, "1.00", true);
        stock("P2", 1, "1.00", true);
        stock("KIT", 0, "9.00", true, true);
        stock("SAMPLE", 0, "0.00", false, false, true);
        appendRow(data(), "bom",
                  {{"parentsku", Value("KIT")}, {"compsku", Value("P1")}, {"qty", Value(2)}});
        appendRow(data(), "bom",
                  {{"parentsku", Value("KIT")}, {"compsku", Value("P2")}, {"qty", Value(1)}});
        appendRow(data(), "salestax", {{"txstate", Value("CA")}, {"txrate", Value(money("8.25"))}});
        appendRow(data(), "salestax", {{"txstate", Value("NV")}, {"txrate", Value(money("0"))}});
        setInstallationRow("datasets", {{"shipcharge", Value("Item Count")},
                                        {"usordchg", Value(money("4.95"))},
                                        {"usitmchg", Value(money("1.00"))}});
        addLogin("ABC", "x");
    }

    void readySession(core::Session& s) override { s.login.lastid = "ABC"; }

    void stock(const char* sku, int64_t onhand, const char* cost, bool taxable, bool kit = false,
               bool nonmerch = false) {
        appendRow(data(), "skus",
                  {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"active", Value(true)},
                   {"onhand", Value(onhand)},
                   {"uncost", Value(money(cost))},
                   {"taxable", Value(taxable)},
                   {"setsku", Value(kit)},
                   {"nonmerch", Value(nonmerch)},
                   {"chgship", Value(std::string(sku) == "TEA")}});
    }

    void customer(int64_t custnum, const char* state, Fields more = {}) {
        Fields row = {{"custnum", Value(custnum)},
                      {"firstname", Value("First" + std::to_string(custnum))},
                      {"lastname", Value("Last" + std::to_string(custnum))},
                      {"state", Value(state)}};
        row.insert(row.end(), more.begin(), more.end());
        appendRow(data(), "cust", row);
    }

    /// A membership of customer `custnum`, due `due`, card payment, weekly every 4 weeks.
    void membership(int64_t ocnum, int64_t custnum, Date due, const std::vector<Line>& lines,
                    Fields more = {}) {
        Fields row = {{"ocnum", Value(ocnum)},          {"custnum", Value(custnum)},
                      {"ocodr_st", Value("A")},         {"freq_weeks", Value(4)},
                      {"freq_unit", Value("W")},        {"ocmop", Value("R")},
                      {"ocshipvia", Value(int64_t{3})}, {"nextduedat", Value(due)},
                      {"ocadvert", Value("CLUB05")}};
        for (auto& [name, value] : more) {
            bool replaced = false;
            for (auto& [old, oldValue] : row) {
                if (old == name) {
                    oldValue = value;
                    replaced = true;
                }
            }
            if (!replaced) {
                row.emplace_back(name, value);
            }
        }
        appendRow(data(), "clubs", row);
        for (const Line& line : lines) {
            appendRow(data(), "clubitem",
                      {{"ocitemnum", Value(++m_clubLines)},
                       {"ocnum", Value(ocnum)},
                       {"item", Value(line.item)},
                       {"qty", Value(line.qty)},
                       {"price", Value(money(line.price))},
                       {"onlyonce", Value(line.once)}});
        }
        m_members.emplace_back(ocnum, custnum);
    }

    /// A session on the run day with the selection of every membership added, all picked.
    core::Session& start(int client = 0) {
        if (client != 0) {
            appendRow(store().installation(), "switches", {{"clinum", Value(int64_t{client})}});
        }
        core::Session& s = begin();
        s.startup.versioncode = client;
        m_rig->clock.set(DateTime(kRunDay, 9, 30, 0));
        // The settings rows as the data-set opening leaves them.
        platform::Table* datacfg = core::openedTable(s, "datacfg", s.dataSet.datadir);
        EXPECT_NE(datacfg, nullptr);
        datacfg->goTop();
        for (const char* name : {"cfg", "switches", "datasets"}) {
            core::OPENTABLE(s, name, s.dataSet.originaldir);
            s.area(name)->goTop();
        }
        (void)config::selectClientSwitches(s);
        selection(s);
        return s;
    }

    /// The selection area as the options screen leaves it: the picked rows' fields the run
    /// reads, in customer order.
    void selection(core::Session& s) {
        (void)s.closeArea(kClubSelectionArea);
        platform::TableDef def{
            .name = std::string(kClubSelectionArea),
            .database = platform::DatabaseKind::Work,
            .fields = {{"custnum", 'N', 10, 0}, {"ocnum", 'N', 10, 0}, {"selected", 'C', 3, 0}}};
        platform::Table& srch = s.addArea(platform::WorkTable::create(
            s.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
            std::string(kClubSelectionArea)));
        for (const auto& [ocnum, custnum] : m_members) {
            Record row(srch.schema());
            row.set("custnum", Value(custnum));
            row.set("ocnum", Value(ocnum));
            row.set("selected", Value(std::string(kSelected)));
            (void)srch.append(row);
        }
        srch.goTop();
    }

    void setDatacfg(const Fields& fields) {
        auto t = data().open(*m_registry.find("datacfg"), "datacfg_set");
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }

    /// Every live row of a table read as an outside party, the fields of each joined by "|".
    std::vector<Record> rows(const char* table) {
        auto t = data().open(*m_registry.find(table), std::string(table) + "_read");
        std::vector<Record> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(t->record());
        }
        return out;
    }
    Record row(const char* table, const char* key, int64_t number) {
        for (const Record& r : rows(table)) {
            if (platform::integerOf(r.get(key)) == number) {
                return r;
            }
        }
        ADD_FAILURE() << table << " " << number << " not found";
        return Record(*m_registry.find(table));
    }
    static std::string text(const Record& r, const char* field) {
        return platform::rtrim(r.get(field).display());
    }

    /// The orders of a membership: "type/status lines subtotal tax shipping total paid".
    Strings ordersOf(int64_t ocnum) {
        std::map<int64_t, Decimal> paid;
        for (const Record& p : rows("payments")) {
            paid[platform::integerOf(p.get("paynum"))] = platform::decimalOf(p.get("collected"));
        }
        std::map<int64_t, Strings> linesOf;
        for (const Record& l : rows("items")) {
            linesOf[platform::integerOf(l.get("ordernum"))].push_back(
                text(l, "item") + "x" + text(l, "quanto") +
                (platform::logicalOf(l.get("backorderd")) ? "(B)" : ""));
        }
        Strings out;
        for (const Record& o : rows("orders")) {
            if (platform::integerOf(o.get("rpclubnum")) != ocnum) {
                continue;
            }
            const int64_t ordernum = platform::integerOf(o.get("ordernum"));
            std::string lines;
            for (const std::string& l : linesOf[ordernum]) {
                lines += (lines.empty() ? "" : ",") + l;
            }
            const int64_t paynum = platform::integerOf(o.get("paynum"));
            out.push_back(text(o, "odr_type") + "/" + text(o, "odr_status") + " [" + lines + "] " +
                          platform::decimalOf(o.get("subtotal")).toString(2) + " " +
                          platform::decimalOf(o.get("tax")).toString(2) + " " +
                          platform::decimalOf(o.get("shipping")).toString(2) + " " +
                          platform::decimalOf(o.get("odr_total")).toString(2) + " paid " +
                          (paynum > 0 && paid.count(paynum) ? paid[paynum].toString(2) : "none"));
        }
        return out;
    }
    int64_t mainOrderOf(int64_t ocnum) {
        for (const Record& o : rows("orders")) {
            if (platform::integerOf(o.get("rpclubnum")) == ocnum && text(o, "odr_type") != "B") {
                return platform::integerOf(o.get("ordernum"));
            }
        }
        return 0;
    }
    Decimal reserved(const char* sku) {
        for (const Record& r : rows("skumast")) {
            if (text(r, "sku") == sku) {
                return platform::decimalOf(r.get("reserved"));
            }
        }
        return Decimal(-1);
    }
    std::filesystem::path logFile(core::Session& s) {
        return std::filesystem::path(core::localFolder(s, s.dataSet.tempdir)) /
               std::string(kRunLogFile);
    }

    std::vector<std::pair<int64_t, int64_t>> m_members;  // ocnum, custnum
    int64_t m_clubLines = 0;
};

/// The six members of the run: a short line, a kit short on one component beside a line
/// in stock, a one-time line on a membership past its first order, an expired card with a
/// forced duplicate, a print-basis membership, and a ship-to customer with an unknown item.
class ClubRunSixMembersTest : public ClubRunTest {
protected:
    void SetUp() override {
        ClubRunTest::SetUp();
        customer(101, "CA");
        customer(102, "CA");
        customer(103, "CA");
        customer(104, "CA", {{"exp", Value("01/03")}, {"cardtype", Value("V")}});
        customer(105, "CA");
        customer(106, "CA");
        customer(200, "NV");
        membership(1, 101, Date(2005, 3, 1), {{"MUG", 5, "6.00"}});
        membership(2, 102, Date(2005, 1, 31), {{"KIT", 1, "30.00"}, {"TEA", 1, "10.00"}},
                   {{"freq_unit", Value("M")}, {"freq_weeks", Value(1)}});
        membership(3, 103, Date(2005, 3, 1), {{"TEA", 2, "10.00"}, {"SAMPLE", 1, "1.50", true}},
                   {{"past_first", Value(true)}});
        membership(4, 104, Date(2005, 3, 1), {{"TEA", 1, "10.00"}}, {{"forcecc", Value(true)}});
        membership(5, 105, Date(2005, 3, 1), {{"TEA", 1, "10.00"}}, {{"use_prtdt", Value(true)}});
        membership(6, 106, Date(2005, 3, 1), {{"TEA", 1, "10.00"}, {"GONE", 1, "3.00"}},
                   {{"ocshiptoct", Value(int64_t{200})}, {"ocmop", Value("C")}});
        setDatacfg({{"cb_bumpexp", Value(true)}});
    }
};

TEST_P(ClubRunSixMembersTest, MakesEveryMembersOrderLinesBackOrderPaymentsAndCounts) {
    core::Session& s = start();
    {
        // The card of member 104 goes through the vault.
        platform::Table* cust = core::dataSetTable(s, "cust", "custnum");
        ASSERT_TRUE(cust->seek(Value(int64_t{104}), platform::SeekMode::Exact));
        ASSERT_TRUE(customers::storeCustomerCard(s, *cust, kCard));
    }
    std::filesystem::remove(logFile(s));
    ClubRun run{.range = kRange};
    ASSERT_EQ(clubaddo(s, run), 0);
    EXPECT_GT(run.currbatchno, 0);
    EXPECT_EQ(run.exceptions, 0);

    struct Expect {
        int64_t ocnum;
        Strings orders;
    };
    const std::vector<Expect> expected = {
        // Only line short (an exact match): an empty parent and the back order.
        {1,
         {"E/E [] 0.00 0.00 0.00 0.00 paid 0.00",
          "B/A [MUGx5(B)] 30.00 2.48 0.00 32.48 paid 32.48"}},
        // The kit short on P2: the main order keeps the tea, the back order takes the kit.
        {2,
         {"S/A [TEAx1] 10.00 0.83 0.00 10.83 paid 10.83",
          "B/A [KITx1(B)] 30.00 2.48 0.00 32.48 paid 32.48"}},
        // Past its first order: item-count shipping 4.95 + 2 counted units.
        {3, {"S/A [TEAx2,SAMPLEx1] 21.50 1.65 6.95 30.10 paid 30.10"}},
        {4, {"S/A [TEAx1] 10.00 0.83 0.00 10.83 paid 10.83"}},
        {5, {"S/A [TEAx1] 10.00 0.83 0.00 10.83 paid 10.83"}},
        // Ship-to in NV (no tax); the unknown item is added without cost, the order pends.
        {6, {"S/A [TEAx1,GONEx1] 13.00 0.00 0.00 13.00 paid 13.00"}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.ocnum);
        EXPECT_EQ(ordersOf(e.ocnum), e.orders);
    }

    // Stock: reserved by the quantity whatever the result, a kit by its components.
    EXPECT_EQ(reserved("MUG"), Decimal(5));
    EXPECT_EQ(reserved("TEA"), Decimal(6));
    EXPECT_EQ(reserved("P1"), Decimal(2));
    EXPECT_EQ(reserved("P2"), Decimal(1));
    EXPECT_EQ(reserved("KIT"), Decimal(0));
    EXPECT_EQ(reserved("SAMPLE"), Decimal(0));

    // Every order carries the run and the source "REPL CLUB".
    int64_t source = 0;
    for (const Record& r : rows("source")) {
        if (text(r, "src_name") == "REPL CLUB") {
            source = platform::integerOf(r.get("src_num"));
        }
    }
    EXPECT_GT(source, 0);
    for (const Record& o : rows("orders")) {
        EXPECT_EQ(platform::integerOf(o.get("rpordernum")), run.currbatchno);
        EXPECT_EQ(platform::integerOf(o.get("odr_source")), source);
        EXPECT_EQ(text(o, "sales_id"), "ABC");
    }

    // The expired card: bumped one year on the customer, the order and the payment; the
    // forced-duplicate mark before the masked number; no clear number anywhere.
    EXPECT_EQ(text(row("cust", "custnum", 104), "exp"), "01/04");
    const Record cardOrder = row("orders", "ordernum", mainOrderOf(4));
    EXPECT_EQ(text(cardOrder, "exp"), "01/04");
    EXPECT_EQ(text(cardOrder, "cardnum"), "F************1111");
    EXPECT_EQ(text(cardOrder, "cardnum_last4"), "1111");
    EXPECT_FALSE(text(cardOrder, "cardnum_enc").empty());
    EXPECT_EQ(text(cardOrder, "cardnum_enc").find(kCard), std::string::npos);
    const Record cardPayment =
        row("payments", "paynum", platform::integerOf(cardOrder.get("paynum")));
    EXPECT_EQ(text(cardPayment, "payccnum"), "F************1111");
    EXPECT_EQ(text(cardPayment, "payccexp"), "01/04");
    EXPECT_EQ(text(cardPayment, "paycctype"), "V");
    EXPECT_EQ(text(cardPayment, "paymop"), "R");
    EXPECT_EQ(text(cardPayment, "paycvv2"), "");
    const Record otherPayment =
        row("payments", "paynum",
            platform::integerOf(row("orders", "ordernum", mainOrderOf(6)).get("paynum")));
    EXPECT_EQ(text(otherPayment, "payothmop"), "C");
    EXPECT_EQ(text(otherPayment, "payccnum"), "");

    // The unknown item pends its order with the reason.
    const Record pended = row("orders", "ordernum", mainOrderOf(6));
    EXPECT_TRUE(platform::logicalOf(pended.get("pending")));
    EXPECT_EQ(text(pended, "holdcode"), "PENDING");
    EXPECT_EQ(text(pended, "holdreason"), "Item not found in SKUS table");
    EXPECT_EQ(text(pended, "taxstate"), "NV");

    // Memberships: due dates from the due date, not from the run day; print basis waits.
    struct Due {
        int64_t ocnum;
        Date next;
        Date previous;
    };
    for (const Due& d : std::vector<Due>{{1, Date(2005, 3, 29), Date(2005, 3, 1)},
                                         {2, Date(2005, 2, 28), Date(2005, 1, 31)},
                                         {3, Date(2005, 3, 29), Date(2005, 3, 1)},
                                         {5, Date(), Date(2005, 3, 1)}}) {
        SCOPED_TRACE(d.ocnum);
        const Record club = row("clubs", "ocnum", d.ocnum);
        EXPECT_EQ(club.get("nextduedat").date(), d.next);
        EXPECT_EQ(club.get("prevnxtdat").date(), d.previous);
        EXPECT_TRUE(platform::logicalOf(club.get("past_first")));
        EXPECT_EQ(club.get("lastodrdt").date(), kRunDay);
    }
    // The one-time line is gone from the membership; the other stays.
    Strings lines3;
    for (const Record& l : rows("clubitem")) {
        if (platform::integerOf(l.get("ocnum")) == 3) {
            lines3.push_back(text(l, "item"));
        }
    }
    EXPECT_EQ(lines3, Strings{"TEA"});

    // Customer totals: empty parents do not count as orders.
    const Record c1 = row("cust", "custnum", 101);
    EXPECT_EQ(platform::integerOf(c1.get("ord_freq")), 1);
    EXPECT_EQ(platform::decimalOf(c1.get("gross")), money("32.48"));
    EXPECT_EQ(text(c1, "custtype"), "O");
    const Record c2 = row("cust", "custnum", 102);
    EXPECT_EQ(platform::integerOf(c2.get("ord_freq")), 2);
    EXPECT_EQ(platform::decimalOf(c2.get("gross")), money("43.31"));
    EXPECT_EQ(c2.get("lastodate").date(), kRunDay);

    // The header: every member attempted and added, first and last main order.
    const Record header = row("clubinfo", "clubatchno", run.currbatchno);
    EXPECT_EQ(platform::integerOf(header.get("ordsattmpt")), 6);
    EXPECT_EQ(platform::integerOf(header.get("ordsadded")), 6);
    EXPECT_EQ(platform::integerOf(header.get("firstonum")), mainOrderOf(1));
    EXPECT_EQ(platform::integerOf(header.get("lastonum")), mainOrderOf(6));
    EXPECT_EQ(header.get("batchdate").date(), kRunDay);
    EXPECT_EQ(text(header, "batchtime"), "09:30:00");
    EXPECT_EQ(header.get("begdate").date(), kRange.begdate);
    EXPECT_EQ(text(header, "batch_cmts"), "");

    EXPECT_EQ(messages(), (Strings{"Invalid credit card expiration date.",
                                   "Process complete.  6 orders were added."}));
    EXPECT_EQ(readFile(logFile(s)),
              readFile(std::filesystem::path(QUORVANE_CLUB_RUN_DATA) / "six_members.log"));
    finish();
}

// The pick list re-opened, or a second run over the same range: a member is billed again
// only when its moved due date is in the range still (the monthly one, 28 February).
TEST_P(ClubRunSixMembersTest, ARunAgainOverTheSameSelectionBillsOnlyWhatIsDueAgain) {
    core::Session& s = start();
    ClubRun first{.range = kRange};
    ASSERT_EQ(clubaddo(s, first), 0);
    Strings before;
    for (int64_t ocnum : {1, 3, 4, 5, 6}) {
        for (const std::string& o : ordersOf(ocnum)) {
            before.push_back(o);
        }
    }
    const size_t orders = rows("orders").size();
    const size_t payments = rows("payments").size();
    const Decimal tea = reserved("TEA");

    selection(s);  // every row picked again
    ClubRun again{.range = kRange};
    ui().clear();
    ASSERT_EQ(clubaddo(s, again), 0);
    EXPECT_NE(again.currbatchno, first.currbatchno);
    Strings after;
    for (int64_t ocnum : {1, 3, 4, 5, 6}) {
        for (const std::string& o : ordersOf(ocnum)) {
            after.push_back(o);
        }
    }
    EXPECT_EQ(after, before);
    // Member 2 again: its main order and the kit's back order, with their payments.
    EXPECT_EQ(rows("orders").size(), orders + 2);
    EXPECT_EQ(rows("payments").size(), payments + 2);
    EXPECT_EQ(reserved("TEA"), tea + Decimal(1));
    EXPECT_EQ(row("clubs", "ocnum", 2).get("nextduedat").date(), Date(2005, 3, 28));
    const Record header = row("clubinfo", "clubatchno", again.currbatchno);
    EXPECT_EQ(platform::integerOf(header.get("ordsattmpt")), 6);
    EXPECT_EQ(platform::integerOf(header.get("ordsadded")), 1);
    EXPECT_EQ(messages(), Strings{"Process complete.  1 orders were added."});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ClubRunSixMembersTest);

// --- the run's other paths -----------------------------------------------------------------

class ClubRunCasesTest : public ClubRunTest {
protected:
    void SetUp() override {
        ClubRunTest::SetUp();
        customer(101, "CA");
        customer(102, "CA");
    }
};

// With back orders switched off the short line stays on the main order, flagged.
TEST_P(ClubRunCasesTest, WithoutBackOrdersTheShortLineStaysOnTheOrder) {
    setInstallationRow("switches", {{"noboimport", Value(true)}});
    membership(1, 101, Date(2005, 3, 1), {{"MUG", 5, "6.00"}, {"TEA", 1, "10.00"}});
    core::Session& s = start();
    ClubRun run{.range = kRange};
    ASSERT_EQ(clubaddo(s, run), 0);
    EXPECT_EQ(ordersOf(1), Strings{"S/A [MUGx5(B),TEAx1] 40.00 3.30 0.00 43.30 paid 43.30"});
    EXPECT_EQ(reserved("MUG"), Decimal(5));
    finish();
}

// A line's stock test counts what the order's earlier lines reserved: the second line of
// an item, and a kit after a line of its component, find what the first left.
TEST_P(ClubRunCasesTest, LaterLinesOfAnOrderSeeWhatItsEarlierLinesReserved) {
    setInstallationRow("switches", {{"noboimport", Value(true)}});
    stock("CUP", 10, "1.00", true);
    stock("SET", 0, "5.00", true, true);
    appendRow(data(), "bom",
              {{"parentsku", Value("SET")}, {"compsku", Value("CUP")}, {"qty", Value(2)}});
    membership(1, 101, Date(2005, 3, 1),
               {{"MUG", 3, "6.00"}, {"MUG", 2, "6.00"}, {"CUP", 6, "1.00"}, {"SET", 2, "30.00"}});
    core::Session& s = start();
    ClubRun run{.range = kRange};
    ASSERT_EQ(clubaddo(s, run), 0);
    EXPECT_EQ(ordersOf(1),
              Strings{"S/A [MUGx3,MUGx2(B),CUPx6,SETx2(B)] 96.00 7.92 0.00 103.92 paid 103.92"});
    EXPECT_EQ(reserved("MUG"), Decimal(5));
    EXPECT_EQ(reserved("CUP"), Decimal(10));
    EXPECT_EQ(reserved("SET"), Decimal(0));
    finish();
}

// Client 64: a membership with an open order is skipped, pended and listed; the others
// are pended upon their new order and charged their own shipping.
TEST_P(ClubRunCasesTest, Client64SkipsAMemberWithAnOpenOrderAndPendsTheOthers) {
    membership(1, 101, Date(2005, 3, 1), {{"TEA", 1, "10.00"}},
               {{"ocshipchrg", Value(money("3.50"))}});
    membership(2, 102, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{9000})},
               {"custnum", Value(int64_t{102})},
               {"rpclubnum", Value(int64_t{2})},
               {"odr_type", Value("S")},
               {"odr_status", Value("A")}});
    core::Session& s = start(64);
    ui().expectYesNo("Show exceptions?", false);
    ClubRun run{.range = kRange};
    ASSERT_EQ(clubaddo(s, run), 0);
    EXPECT_EQ(run.exceptions, 1);
    EXPECT_EQ(ordersOf(1), Strings{"S/A [TEAx1] 10.00 0.83 3.50 14.33 paid 14.33"});
    EXPECT_EQ(ordersOf(2), Strings{"S/A [] 0.00 0.00 0.00 0.00 paid none"});  // the open one

    const Record pendedNew = row("clubs", "ocnum", 1);
    EXPECT_TRUE(platform::logicalOf(pendedNew.get("pending")));
    EXPECT_EQ(text(pendedNew, "club_cmts"),
              "Club was pended upon creation of new order:  03/10/2005 09:30:00 AM");
    const Record pendedOpen = row("clubs", "ocnum", 2);
    EXPECT_TRUE(platform::logicalOf(pendedOpen.get("pending")));
    EXPECT_EQ(text(pendedOpen, "hold_code"), "OPEN ORDER FOUND");
    EXPECT_EQ(pendedOpen.get("nextduedat").date(), Date(2005, 3, 1));

    const std::vector<Record> exceptions = rows("replenishment_club_exceptions");
    ASSERT_EQ(exceptions.size(), 1U);
    EXPECT_EQ(platform::integerOf(exceptions[0].get("custnum")), 102);
    EXPECT_EQ(platform::integerOf(exceptions[0].get("ocnum")), 2);
    EXPECT_EQ(platform::integerOf(exceptions[0].get("batch_num")), run.currbatchno);
    EXPECT_EQ(platform::integerOf(exceptions[0].get("open_odrno")), 9000);
    EXPECT_EQ(exceptions[0].get("run_date").date(), kRunDay);

    const Record header = row("clubinfo", "clubatchno", run.currbatchno);
    EXPECT_EQ(platform::integerOf(header.get("ordsattmpt")), 2);
    EXPECT_EQ(platform::integerOf(header.get("ordsadded")), 1);
    EXPECT_EQ(messages().back(), "Process complete.  1 orders were added.");
    finish();
}

// A customer another workstation holds: the member is dropped with the message, the run
// is made of the other member and is complete.
TEST_P(ClubRunCasesTest, ACustomerLockedElsewhereDropsItsMember) {
    membership(1, 101, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    membership(2, 102, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    core::Session& other = begin();
    platform::Table* held = core::dataSetTable(other, "cust", "custnum");
    ASSERT_TRUE(held->seek(Value(int64_t{102}), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock());
    core::Session& s = start();
    ClubRun run{.range = kRange};
    ASSERT_EQ(clubaddo(s, run), 0);
    EXPECT_EQ(ordersOf(1).size(), 1U);
    EXPECT_EQ(ordersOf(2), Strings{});
    const Record header = row("clubinfo", "clubatchno", run.currbatchno);
    EXPECT_EQ(platform::integerOf(header.get("ordsattmpt")), 1);
    EXPECT_EQ(platform::integerOf(header.get("ordsadded")), 1);
    EXPECT_EQ(messages(),
              (Strings{"There are 1 customer records that could not be locked and will not be "
                       "processed.",
                       "Process complete.  1 orders were added."}));
    platform::Table* srch = s.area(kClubSelectionArea);
    Strings picked;
    for (srch->goTop(); !srch->eof(); srch->skip()) {
        picked.push_back(platform::textOf(srch->get("selected")));
    }
    EXPECT_EQ(picked, (Strings{"Yes", "No"}));  // read without trailing blanks
    finish();
}

// The stops: nothing picked, a membership gone; members done so far stay whole.
TEST_P(ClubRunCasesTest, StopsWithTheirMessagesAndKeepWhatWasDone) {
    membership(1, 101, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    m_members.emplace_back(77, 102);  // picked, but no such membership
    core::Session& s = start();
    {
        platform::Table* srch = s.area(kClubSelectionArea);
        for (srch->goTop(); !srch->eof(); srch->skip()) {
            srch->replace("selected", Value(std::string(kNotSelected)));
        }
        ClubRun none{.range = kRange};
        EXPECT_EQ(clubaddo(s, none), -1);
        EXPECT_EQ(messages(), Strings{std::string(kNoMemberPickedText)});
        EXPECT_EQ(rows("clubinfo").size(), 0U);
    }
    selection(s);
    ui().clear();
    ClubRun run{.range = kRange};
    EXPECT_EQ(clubaddo(s, run), -1);
    EXPECT_EQ(messages(), Strings{"ERROR: Unable to locate CLUBS record #         77"});
    EXPECT_EQ(ordersOf(1).size(), 1U);
    const Record header = row("clubinfo", "clubatchno", run.currbatchno);
    EXPECT_EQ(platform::integerOf(header.get("ordsattmpt")), 2);
    EXPECT_EQ(platform::integerOf(header.get("ordsadded")), 1);
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    finish();
}

// Order basis past its end date: the due date is emptied, so no later run bills the day
// just run again; within the end date it moves one step.
TEST_P(ClubRunCasesTest, AnOrderBasisStepPastTheEndDateEmptiesTheDueDate) {
    membership(1, 101, Date(2005, 3, 1), {{"TEA", 1, "10.00"}},
               {{"oc_end", Value(Date(2005, 3, 15))}});
    membership(2, 102, Date(2005, 3, 1), {{"TEA", 1, "10.00"}},
               {{"oc_end", Value(Date(2005, 3, 29))}});
    core::Session& s = start();
    ClubRun run{.range = kRange};
    ASSERT_EQ(clubaddo(s, run), 0);
    EXPECT_EQ(row("clubs", "ocnum", 1).get("nextduedat").date(), Date());
    EXPECT_EQ(row("clubs", "ocnum", 1).get("prevnxtdat").date(), Date(2005, 3, 1));
    EXPECT_EQ(row("clubs", "ocnum", 2).get("nextduedat").date(), Date(2005, 3, 29));
    finish();
}

// The user's log folder: an empty one becomes the temporary folder in the user's row; a
// folder that is there takes the log.
TEST_P(ClubRunCasesTest, TheLogGoesToTheUsersFolderOrTheTemporaryFolder) {
    membership(1, 101, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    const std::filesystem::path own = m_dir.path() / "ownlogs";
    std::filesystem::create_directories(own);
    struct Case {
        const char* name;
        std::string logdir;
        bool inTemp;
    };
    for (const Case& c :
         std::vector<Case>{{"empty: the temporary folder", "", true},
                           {"an existing folder", own.string(), false},
                           {"a folder that is not there", "/no/such/folder", true}}) {
        SCOPED_TRACE(c.name);
        emptyTable("orders");
        emptyTable("clubs");
        membership(1, 101, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
        m_members.resize(1);
        {
            auto t = store().installation().open(*m_registry.find("logins"), "logins_set");
            for (t->goTop(); !t->eof(); t->skip()) {
                if (platform::alltrim(platform::textOf(t->get("sales_id"))) == "ABC") {
                    t->replace("logdir", Value(c.logdir));
                }
            }
        }
        core::Session& s = start();
        platform::Table* logins = core::openedTable(s, "logins", s.dataSet.originaldir);
        ASSERT_NE(logins, nullptr);
        for (logins->goTop(); !logins->eof(); logins->skip()) {
            if (platform::alltrim(platform::textOf(logins->get("sales_id"))) == "ABC") {
                break;
            }
        }
        std::filesystem::remove(logFile(s));
        std::filesystem::remove(own / std::string(kRunLogFile));
        ClubRun run{.range = kRange};
        ASSERT_EQ(clubaddo(s, run), 0);
        const std::filesystem::path written =
            c.inTemp ? logFile(s) : own / std::string(kRunLogFile);
        EXPECT_EQ(readFile(written), " Process complete.  1 orders were added.\r\n");
        if (c.inTemp) {
            EXPECT_EQ(platform::alltrim(platform::textOf(loginField("ABC", "logdir"))),
                      s.dataSet.tempdir);
        }
    }
}

// A customer on file no longer: the run stops there with its message.
TEST_P(ClubRunCasesTest, AMemberWithoutItsCustomerStopsTheRun) {
    membership(1, 101, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    membership(2, 999, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    core::Session& s = start();
    ClubRun run{.range = kRange};
    EXPECT_EQ(clubaddo(s, run), -1);
    EXPECT_EQ(messages(), Strings{"ERROR: Unable to locate CUST record #        999"});
    EXPECT_EQ(ordersOf(1).size(), 1U);
    EXPECT_EQ(ordersOf(2), Strings{});
    EXPECT_EQ(row("clubs", "ocnum", 2).get("nextduedat").date(), Date(2005, 3, 1));
    EXPECT_EQ(readFile(logFile(s)), " ERROR: Unable to locate CUST record #        999\r\n");
    finish();
}

// Escape stops between members: the one done is whole, the run shows as incomplete.
TEST_P(ClubRunCasesTest, EscapeStopsBetweenMembers) {
    membership(1, 101, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    membership(2, 102, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    core::Session& s = start();
    ui().cancelProgressAfter(2);  // the second update, before the second member
    ClubRun run{.range = kRange};
    EXPECT_EQ(clubaddo(s, run), -1);
    EXPECT_EQ(ordersOf(1).size(), 1U);
    EXPECT_EQ(ordersOf(2), Strings{});
    const Record header = row("clubinfo", "clubatchno", run.currbatchno);
    EXPECT_EQ(platform::integerOf(header.get("ordsattmpt")), 2);
    EXPECT_EQ(platform::integerOf(header.get("ordsadded")), 1);
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    finish();
}

// A membership held on a screen elsewhere: its member is left out whole, the others go on.
TEST_P(ClubRunCasesTest, AMembershipInUseElsewhereIsLeftOutWhole) {
    membership(1, 101, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    membership(2, 102, Date(2005, 3, 1), {{"TEA", 1, "10.00"}});
    core::Session& other = begin();
    platform::Table* held = core::dataSetTable(other, "clubs", "ocnum");
    ASSERT_TRUE(held->seek(Value(int64_t{1}), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock());
    core::Session& s = start();
    ClubRun run{.range = kRange};
    ASSERT_EQ(clubaddo(s, run), 0);
    EXPECT_EQ(ordersOf(1), Strings{});
    EXPECT_EQ(ordersOf(2).size(), 1U);
    EXPECT_EQ(reserved("TEA"), Decimal(1));
    EXPECT_EQ(row("clubs", "ocnum", 1).get("nextduedat").date(), Date(2005, 3, 1));
    const Record header = row("clubinfo", "clubatchno", run.currbatchno);
    EXPECT_EQ(platform::integerOf(header.get("ordsadded")), 1);
    EXPECT_EQ(messages(),
              (Strings{"Replenishment club # 1 is in use at another workstation.  No order was "
                       "created for it.",
                       "Process complete.  1 orders were added."}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ClubRunCasesTest);

}  // namespace
}  // namespace quorvane::clubs
