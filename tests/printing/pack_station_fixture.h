/*
 * Fills a data set before a test runs and gives the tests helpers to alter it, to start a session
 * at the station and to read back what a print did. SetUp appends the rows; orderField and stock
 * open the tables anew through data(), so they see what is stored and not the work areas of the
 * session under test. station() stores the audit switch, begins the session, opens the tables the
 * station needs and wraps its line builder, so that calls show up in m_builds and m_builtFor. What
 * is printed is read from the recording report service held by m_rig.
 */
#pragma once

// A data set at the packing bench: stock records (a plain SKU P, a set SET of three parts),
// a customer, a processed order of two P and one SET, the company's name, a ship method of
// each type, and sessions of the packer PKR at the pack station with the slip's lines built
// from the order's lines.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "printing/pack_station.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

// Other values hang on this number: its item lines are 50011 and 50012, and expected messages in
// the tests spell out "order # 5001". Change them together.
inline constexpr int64_t kPacked = 5001;
inline constexpr int64_t kBuyer = 7;

class PackStationTest : public DataSetScreenTest {
protected:
    using Value = platform::Value;
    using Fields = std::vector<std::pair<std::string, Value>>;

    void SetUp() override {
        DataSetScreenTest::SetUp();
        addStock("P", "20P", false, 10, 10, "Plain part");
        // The set record has no stock of its own; its parts carry it. Shipping one SET therefore
        // shows up in A (10 to 8) and B (10 to 9).
        addStock("SET", "10SET", true, 0, 0, "The set");
        addStock("A", "30A", false, 10, 10, "Part A");
        addStock("B", "31B", false, 10, 10, "Part B");
        addStock("C", "32C", false, 10, 10, "Part C");
        // The quantities per set differ from one another, so a mix-up of parts shows: two sets
        // give 4 of A, 2 of B and 6 of C.
        for (const auto& [parent, comp, qty] :
             std::vector<std::tuple<const char*, const char*, int64_t>>{
                 {"SET", "A", 2}, {"SET", "B", 1}, {"SET", "C", 3}}) {
            appendRow(
                data(), "bom",
                {{"parentsku", Value(parent)}, {"compsku", Value(comp)}, {"qty", Value(qty)}});
        }
        // The catalog number must match the catnum that addOrder writes. The parts A, B and C get
        // no row here.
        for (const char* item : {"P", "SET"}) {
            appendRow(data(), "catgskus", {{"catnum", Value(1)}, {"item", Value(item)}});
        }
        appendRow(data(), "cust",
                  {{"custnum", Value(kBuyer)},
                   {"lastname", Value("Baker")},
                   {"firstname", Value("Anna")},
                   {"company", Value("Baker Co")},
                   {"addr", Value("1 Main St")},
                   {"city", Value("Springfield")},
                   {"state", Value("IL")},
                   {"zipcode", Value("62701")},
                   {"country", Value("USA")}});
        // The type letter decides what the slip says. Tests expect no special banner for method 1
        // (G), and "Overnight" plus the order's overnight flag for method 2 (O).
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(1)}, {"smname", Value("Ground")}, {"smtype", Value("G")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(2)}, {"smname", Value("Next Day")}, {"smtype", Value("O")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(3)}, {"smname", Value("Two Day")}, {"smtype", Value("S")}});
        setDataSetRow("datacfg", {{"co_name", Value("Acme Mail")},
                                  {"co_addr", Value("9 Dock Rd")},
                                  {"co_city", Value("Portland")},
                                  {"co_state", Value("OR")},
                                  {"co_zipcode", Value("97201")},
                                  {"packslipfm", Value("packslp1")}});
        addOrder(kPacked, {});
    }

    // Writes a stock record and an item record joined by the same sku, with different
    // descriptions: `desc` goes to the stock record, "Item " plus the sku to the other. The item
    // screen test relies on this, as P shows as "Item P" but the set part A as "Part A".
    void addStock(const char* sku, const char* possku, bool set, int64_t onhand, int64_t reserved,
                  const char* desc) {
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"possku", Value(possku)},
                   {"setsku", Value(set)},
                   {"onhand", Value(onhand)},
                   {"reserved", Value(reserved)},
                   {"defaultdsc", Value(desc)}});
        appendRow(data(), "skus",
                  {{"item", Value(sku)},
                   {"sku", Value(sku)},
                   {"desc", Value(std::string("Item ") + sku)}});
    }

    /// A processed order of catalog 1 for the buyer: two P and one SET, unless `more`
    /// changes its fields.
    void addOrder(int64_t ordernum, const Fields& more) {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"custnum", Value(kBuyer)},
                         {"catnum", Value(1)},
                         {"processed", Value(true)},
                         {"odr_date", Value(platform::Date(2024, 3, 1))},
                         {"odr_total", Value(platform::Decimal::parseOrThrow("42.50"))},
                         {"paynum", Value(44)},
                         {"shipvia", Value(1)},
                         {"odrstatus", Value("03/01/2024 keyed by ABC")}};
        // A field in `more` overwrites the default of the same name in place, or is added when
        // there is none, so a column is not listed twice. Names must match exactly, case included;
        // if `more` repeats a name, its last value wins.
        for (const auto& field : more) {
            bool replaced = false;
            for (auto& own : fields) {
                if (own.first == field.first) {
                    own.second = field.second;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.push_back(field);
            }
        }
        appendRow(data(), "orders", fields);
        // Item numbers are the order number times ten plus the line: 5001 gives 50011 and 50012. A
        // test that adds a third line uses 50013.
        appendRow(data(), "items",
                  {{"itemnum", Value(ordernum * 10 + 1)},
                   {"ordernum", Value(ordernum)},
                   {"item", Value("P")},
                   {"quanto", Value(2)}});
        appendRow(data(), "items",
                  {{"itemnum", Value(ordernum * 10 + 2)},
                   {"ordernum", Value(ordernum)},
                   {"item", Value("SET")},
                   {"quanto", Value(1)}});
    }

    /// Writes fields into the first row of a data-set table, appending one when empty.
    void setDataSetRow(const char* table, const Fields& fields) {
        auto t = data().open(*m_registry.find(table), table);
        t->goTop();
        // An empty table is at its end right after goTop, and replace needs a current row, so a
        // blank one is appended first.
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }

    // Walks the whole table without stopping at the first match. An order number that is not found
    // changes nothing and reports nothing.
    void setOrderFields(int64_t ordernum, const Fields& fields) {
        auto orders = data().open(*m_registry.find("orders"), "orders");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                orders->replace(fields);
            }
        }
    }

    /// A field of an order as another session reads it.
    Value orderField(int64_t ordernum, const char* field) {
        auto orders = data().open(*m_registry.find("orders"), "orders");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return orders->get(field);
            }
        }
        // ADD_FAILURE records the failure without leaving the function, so an empty value goes
        // back to the caller.
        ADD_FAILURE() << "no order " << ordernum;
        return Value();
    }

    /// On hand and reserved of a stock record, "onhand/reserved".
    std::string stock(const char* sku) {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            // The stored sku is trimmed on the right before the comparison, so padding does not
            // hide a match. An unknown sku yields "none", which makes the caller's comparison fail
            // with a readable text.
            if (platform::rtrim(skumast->get("sku").text()) == sku) {
                return std::to_string(skumast->get("onhand").integer()) + "/" +
                       std::to_string(skumast->get("reserved").integer());
            }
        }
        return "none";
    }

    /// A session of the packer PKR with auditing `audit`, the data set's settings open as
    /// the data-set opening leaves them, and the slip's lines built from the order's lines.
    core::Session& station(bool audit = false) {
        // Stored before the switches table is opened and selected below, so the session works with
        // the value asked for.
        setInstallationRow("switches", {{"odr_audit", Value(audit)}});
        core::Session& s = begin();
        s.login.lastid = "PKR";
        core::OPENTABLE(s, "switches", s.dataSet.originaldir, core::ModeClause::SHARED, "clinum");
        EXPECT_TRUE(config::selectClientSwitches(s));
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.area("datacfg")->goTop();
        s.setMemvar("dftpackingslip", Value("packslp1"));
        // The station's own builder, counted.
        printing::PackingSlipLinesBuilder real = s.part<printing::PackStationState>().buildLines;
        // `real` is a copy of the builder taken before this assignment; calling through the field
        // instead would make the wrapper call itself without end. The wrapper holds `this`, so the
        // session must not build lines after the fixture is gone.
        s.part<printing::PackStationState>().buildLines =
            [this, real](core::Session& session, const platform::Record& order, int64_t custnum,
                         int64_t shiptocust, printing::PackingSlipLines& lines) {
                ++m_builds;
                m_builtFor = {custnum, shiptocust};
                return real(session, order, custnum, shiptocust, lines);
            };
        return s;
    }

    platform::RecordingReportService& reports() { return m_rig->reports; }

    /// The layouts handed to the report service, in order.
    std::vector<std::string> layouts() {
        std::vector<std::string> names;
        for (const auto& request : reports().requests()) {
            names.push_back(request.layout);
        }
        return names;
    }

    // station() resets neither member, so the count runs on over the sessions of one test, while
    // m_builtFor keeps the customer and ship-to customer of the latest call.
    int m_builds = 0;
    std::pair<int64_t, int64_t> m_builtFor;
};

}  // namespace quorvane::testing
