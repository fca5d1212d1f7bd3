/*
 * Builds a data set of twenty orders, runs the archive screen over it and reads the tables back to
 * compare them with expected results that stand beside the input. SetUp creates the installation
 * and fills the data set; archiveOnce scripts the questions, runs the screen and returns its
 * count; the expect methods then check where the orders went and what the customers' totals
 * became. m_code names the data set that data, year and session look up, so a test that changes it
 * must fill the new set before a run.
 */
#pragma once

// Twenty orders of three years and the customers they belong to, and where an archive run
// with the cut-off 06/30/2023 leaves each of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/archive.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

using maintenance::ArchiveScreen;
using platform::Date;
using platform::Decimal;
using platform::Value;

inline const std::filesystem::path kData = QUORVANE_ARCHIVE_DATA;
inline const Date kCutoff(2023, 6, 30);

inline Decimal money(const char* text) {
    return Decimal::parse(text).value();
}

/// One order of the fixture and where a run with the cut-off 06/30/2023 leaves it.
struct OrderCase {
    const char* name;
    int64_t ordernum;
    int64_t custnum;
    const char* type;
    // The main order that an "R" or "B" order belongs to, 0 for none. The 888 of order 1017
    // matches no order here, so its main order counts as gone.
    int64_t backodrnum;
    int64_t paynum;
    Date date;
    bool completed;
    const char* total;
    const char* advert;
    int year;  // the year table it ends in; 0 when it stays live
};

// Ten of the twenty move, each to its own year. Orders 1002 and 1004 both name the open order
// 1003: the refund waits for it, the back order does not. Payment 502 joins 1005 of 2021 and 1006
// of 2022, and both stay although completed; payment 504 joins two orders of 2023, and 1011 moves
// while 1012, past the cut-off, stays. One more order that moves changes the 10 in the crash test
// and the totals in kCustomers.
inline const std::vector<OrderCase> kOrders = {
    {"MainOrderWithItsPayment", 1001, 1, "", 0, 501, Date(2021, 3, 10), true, "10.00", "A21", 2021},
    {"RefundHeldByOpenMainOrder", 1002, 1, "R", 1003, 0, Date(2021, 4, 1), true, "-1.00", "R21", 0},
    {"OpenMainOrder", 1003, 1, "", 0, 0, Date(2021, 3, 20), false, "8.00", "M21", 0},
    {"BackOrderAlwaysMoves", 1004, 2, "B", 1003, 0, Date(2021, 5, 1), true, "3.00", "B21", 2021},
    {"PaymentAcrossYearsFirst", 1005, 2, "", 0, 502, Date(2021, 12, 30), true, "1.00", "X21", 0},
    {"PaymentAcrossYearsSecond", 1006, 2, "", 0, 502, Date(2022, 1, 5), true, "1.00", "X22", 0},
    {"MissingCustomer", 1007, 99, "", 0, 0, Date(2021, 7, 7), true, "5.00", "N21", 2021},
    {"EqualLastOrderDate", 1008, 3, "", 0, 0, Date(2021, 8, 8), true, "7.00", "EQ1", 2021},
    {"AllHeldYearOpenSibling", 1009, 3, "", 0, 503, Date(2022, 2, 2), true, "2.00", "H22", 0},
    {"OpenSibling", 1010, 3, "", 0, 503, Date(2022, 2, 3), false, "2.00", "H22", 0},
    {"PaymentWithinYearBefore", 1011, 1, "", 0, 504, Date(2023, 2, 1), true, "20.00", "B23", 2023},
    {"PaymentWithinYearAfterCutoff", 1012, 1, "", 0, 504, Date(2023, 9, 1), true, "4.00", "L23", 0},
    {"SharedPaymentFirst", 1013, 2, "", 0, 505, Date(2023, 3, 1), true, "4.00", "C23", 2023},
    {"SharedPaymentSecond", 1014, 2, "", 0, 505, Date(2023, 3, 2), true, "6.00", "D23", 2023},
    {"AfterMidYearCutoff", 1015, 3, "", 0, 0, Date(2023, 7, 15), true, "3.00", "P23", 0},
    {"RefundOfCompletedMain", 1016, 1, "R", 1011, 0, Date(2023, 4, 4), true, "-5.00", "R23", 2023},
    {"RefundOfGoneMain", 1017, 2, "R", 888, 0, Date(2023, 5, 5), true, "2.00", "E23", 2023},
    {"MainHeldByOpenBackOrder", 1018, 3, "", 0, 506, Date(2023, 1, 10), true, "6.00", "S23", 0},
    {"OpenBackOrder", 1019, 3, "B", 1018, 506, Date(2023, 1, 20), false, "1.00", "S23", 0},
    {"OnTheCutoffWithEveryRow", 1020, 2, "", 0, 0, Date(2023, 6, 30), true, "9.00", "F23", 2023},
};

/// The customers' archived totals after the run: gross, count, last date, its source key.
struct CustCase {
    int64_t custnum;
    const char* gross;
    int64_t count;
    Date last;
    const char* advert;
};

// Sums of the orders that move, on top of what fill stores. Customer 1 gets 10.00 + 20.00 - 5.00 =
// 25.00 from three orders; customer 2 gets 3.00 + 4.00 + 6.00 + 2.00 + 9.00 = 24.00 from five;
// customer 3 starts at 100.00 with 5 orders and gains 7.00 from order 1008.
inline const std::vector<CustCase> kCustomers = {
    {1, "25.00", 3, Date(2023, 4, 4), "R23"},
    {2, "24.00", 5, Date(2023, 6, 30), "F23"},
    // The equal date keeps the older source key.
    {3, "107.00", 6, Date(2021, 8, 8), "OLD"},
};

/// The nine tables with the field that ties their rows to the order.
inline const std::vector<std::pair<std::string, std::string>> kOrderRows = {
    {"items", "ordernum"},   {"ccbatch", "ordernum"}, {"prbatch", "ordernum"},
    {"abship", "ordernum"},  {"upsship", "ordernum"}, {"fdxtknos", "fd_orderno"},
};

class ArchiveTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
        fill(data());
    }

    /// The fixture's orders, their rows and customers in a data set.
    void fill(platform::Database& data) {
        for (const OrderCase& o : kOrders) {
            appendRow(data, "orders",
                      {{"ordernum", Value(o.ordernum)}, {"custnum", Value(o.custnum)},
                       {"odr_type", Value(std::string(o.type))}, {"backodrnum", Value(o.backodrnum)},
                       {"paynum", Value(o.paynum)}, {"odr_date", Value(o.date)},
                       {"completed", Value(o.completed)},
                       {"odr_total", Value(money(o.total))},
                       {"advert", Value(std::string(o.advert))}, {"odrstatus", Value("history of " + std::to_string(o.ordernum))}});
            appendRow(data, "items", {{"itemnum", Value(o.ordernum * 10)}, {"ordernum", Value(o.ordernum)}});
        }
        for (int64_t paynum : {501, 502, 503, 504, 505, 506}) {
            appendRow(data, "payments", {{"paynum", Value(paynum)}});
        }
        // The order on the cut-off carries a row of every kind; a held order keeps its
        // certificate.
        appendRow(data, "items", {{"itemnum", Value(10201)}, {"ordernum", Value(1020)}});
        // Certificates are tied to a line and not to an order: 10201 is the second line of 1020,
        // which moves, and 10180 below belongs to 1018, which is held.
        appendRow(data, "giftcert", {{"gc_itemnum", Value(10201)}, {"gc_gcnum", Value("GC1")}});
        appendRow(data, "giftcert", {{"gc_itemnum", Value(10180)}, {"gc_gcnum", Value("GC2")}});
        for (const auto& [table, field] : kOrderRows) {
            // items is skipped because 1020 already has its two lines, and a third would break the
            // count in placeOfEveryOrder.
            if (table != "items") {
                appendRow(data, table, {{field, Value(1020)}});
            }
        }
        appendRow(data, "cust", {{"custnum", Value(1)}});
        appendRow(data, "cust", {{"custnum", Value(2)}});
        appendRow(data, "cust", {{"custnum", Value(3)}, {"archgross", Value(money("100.00"))},
                                 {"archodrfrq", Value(5)}, {"archlstodt", Value(Date(2021, 8, 8))},
                                 {"archlstadv", Value("OLD")}});
    }

    platform::Database& data() { return *store().dataSet(m_code); }
    platform::Database& year(int y) { return *store().yearFolder(m_code, y); }
    // Asks for a new session on each call; keep the returned rig when the script, the run and the
    // log must belong to one session.
    SessionRig& session() { return newDataSetSession(m_code); }

    /// The values of `field` in the undeleted rows of a table, natural order; none when the
    /// table is missing.
    std::vector<int64_t> numbers(platform::Database& db, const std::string& table,
                                 const std::string& field) {
        const platform::TableSchema& schema = store().registry().get(table);
        std::vector<int64_t> out;
        // A year without archived orders may have no table: no order here ends in 2022, yet
        // placeOfEveryOrder asks for that year too.
        if (!db.hasTable(schema)) {
            return out;
        }
        auto t = db.open(schema, "chk_" + table);
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(t->get(field).integer());
        }
        return out;
    }
    static int occurrences(const std::vector<int64_t>& values, int64_t value) {
        return static_cast<int>(std::count(values.begin(), values.end(), value));
    }
    bool forceout() { return firstRowValue(store().installation(), "cfg", "forceout").logical(); }

    /// A run with the cut-off, the total count declined and the pack made; the screen's
    /// session answers as `rig` scripts it.
    void scriptRun(platform::ScriptedUi& ui, Date cutoff) {
        ui.expectYesNo("Archive all completed orders entered through " + cutoff.toMdy() + "?", true);
        ui.expectYesNo("Count Total orders", false);
    }
    // perCommit sets how many orders are committed together. With 4, a run killed at the seventh
    // order leaves four archived, since the second group was not committed.
    int64_t archiveOnce(SessionRig& rig, Date cutoff, int perCommit = 1) {
        ArchiveScreen screen(*rig.session);
        screen.enddate = cutoff;
        screen.ordersPerCommit = perCommit;
        scriptRun(rig.ui, cutoff);
        screen.ArchData();
        // Comes before the count is read, so an exception raised here ends the call and no count
        // is returned.
        screen.rethrowPending();
        return screen.archcnt;
    }

    /// Every order is in exactly one place, with its line; returns where (0 live).
    std::map<int64_t, int> placeOfEveryOrder() {
        std::map<int64_t, int> places;
        const std::vector<int64_t> live = numbers(data(), "orders", "ordernum");
        const std::vector<int64_t> liveItems = numbers(data(), "items", "ordernum");
        for (const OrderCase& o : kOrders) {
            int found = occurrences(live, o.ordernum);
            int items = occurrences(liveItems, o.ordernum);
            int place = found ? 0 : -1;
            for (int y : {2021, 2022, 2023}) {
                const int here = occurrences(numbers(year(y), "orders", "ordernum"), o.ordernum);
                found += here;
                if (here) {
                    place = y;
                    // Lines are counted where the order ended, so an order moved without its lines
                    // gives 0 here and fails the check below.
                    items = occurrences(numbers(year(y), "items", "ordernum"), o.ordernum);
                }
            }
            // found adds up the live table and the year tables: 0 is a lost order, 2 is one that
            // was copied but not removed.
            EXPECT_EQ(found, 1) << o.name;
            EXPECT_EQ(items, o.ordernum == 1020 ? 2 : 1) << o.name << " lines with the order";
            places[o.ordernum] = place;
        }
        return places;
    }
    void expectFinalPlaces() {
        std::map<int64_t, int> places = placeOfEveryOrder();
        for (const OrderCase& o : kOrders) {
            EXPECT_EQ(places[o.ordernum], o.year) << o.name;
        }
    }
    void expectCustomerTotals() {
        auto cust = data().open(store().registry().get("cust"), "chk_cust");
        for (const CustCase& c : kCustomers) {
            bool seen = false;
            // The table is opened once for all customers and the pass before left it at its end,
            // so each pass starts again from the top.
            for (cust->goTop(); !cust->eof(); cust->skip()) {
                if (cust->get("custnum").integer() != c.custnum) {
                    continue;
                }
                seen = true;
                EXPECT_EQ(platform::decimalOf(cust->get("archgross")), money(c.gross))
                    << c.custnum;
                EXPECT_EQ(cust->get("archodrfrq").integer(), c.count) << c.custnum;
                EXPECT_EQ(cust->get("archlstodt").date(), c.last) << c.custnum;
                EXPECT_EQ(platform::rtrim(cust->get("archlstadv").text()), c.advert) << c.custnum;
            }
            // Without this a customer whose row is missing would pass, as nothing would have been
            // compared.
            EXPECT_TRUE(seen) << c.custnum;
        }
    }
    void expectMatchesGolden(const std::string& actual, const std::filesystem::path& golden) {
        const std::string expected = readFile(golden);
        EXPECT_EQ(actual, expected) << golden;
        if (actual != expected) {
            // Written beside the golden file only on a difference, with the ending added to the
            // full name: run.txt gives run.txt.actual.
            writeFile(std::filesystem::path(golden.string() + ".actual"), actual);
        }
    }
    std::string m_code = "maindata";
    // rig must be the one that ran the archive, as the log is found through its session's tempdir.
    std::string logText(SessionRig& rig) {
        return readFile(std::filesystem::path(rig.session->dataSet.tempdir) /
                        std::string(maintenance::kArchiveLogName));
    }
};

}  // namespace quorvane::testing
