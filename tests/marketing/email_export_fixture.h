/*
 * Supplies the data and helpers shared by the email export tests. `open` seeds the tables and only
 * then starts a session, and `fillSelection` puts a batch selection into that session, after which
 * a test can run an export. The seeded orders and the two ready-made selections are matched by
 * number: each row left out of an export is left out because of one particular gap in the seed.
 * `batchRows` and `fileBytes` read back what an export left behind.
 */
#pragma once

// Three customers, six orders of four kinds (a standard order shipped to another customer
// with a back-ordered line, its back order, its refund, and orders whose ship-to or bill-to
// customer is gone), two items, one ship method and one active event, and the batch
// selection `srchtemp` filled as the event selection leaves it.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "marketing/export_file.h"
#include "order_entry/order_rows_fixture.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::testing {

/// One row of `srchtemp`.
struct SelectedRow {
    // Zero stands for a row that selects a customer without an order.
    int64_t ordernum;
    int64_t custnum;
    bool selected;
};

/// The order selection: 501-503 written, 504 (ship-to gone), 505 (order gone) and 506
/// (bill-to gone) left out, 507 not chosen.
inline const std::vector<SelectedRow> kOrderSelection = {
    {501, 1, true}, {502, 2, true},  {503, 1, true},  {504, 2, true},
    {505, 1, true}, {506, 98, true}, {507, 1, false},
};
/// The customer selection: customers 1 and 2 chosen, 3 not.
inline const std::vector<SelectedRow> kCustomerSelection = {
    {0, 1, true}, {0, 2, true}, {0, 3, false}};

// Opened in binary so that line ends and control bytes arrive unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file, so a test that must tell them apart
// checks for existence as well.
inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class EmailExportTest : public OrderRowsTest {
protected:
    using Value = platform::Value;
    using Date = platform::Date;

    // Country and phone are the same for every customer; tests that need more customers than the
    // seed call this directly.
    void customer(int64_t custnum, const char* last, const char* first, const char* addr,
                  const char* addr2, const char* city, const char* state, const char* zip,
                  const char* email) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"lastname", Value(last)},
                   {"firstname", Value(first)},
                   {"addr", Value(addr)},
                   {"addr2", Value(addr2)},
                   {"city", Value(city)},
                   {"state", Value(state)},
                   {"zipcode", Value(zip)},
                   {"country", Value("USA")},
                   {"email", Value(email)},
                   {"phone", Value("555-0100")}});
    }

    // A `shiptocust` of 0 means the order ships to its own customer, and a `backodrnum` of 0 means
    // it has no parent order. An empty `Date()` leaves the date field blank. The order date is
    // fixed, as no caller varies it.
    void orderRow(int64_t ordernum, int64_t custnum, int64_t shiptocust, const char* type,
                  const char* total, Date shipped, const char* track, int64_t shipvia,
                  Date imported, int64_t backodrnum) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(custnum)},
                   {"shiptocust", Value(shiptocust)},
                   {"odr_type", Value(type)},
                   {"odr_total", Value(dec(total))},
                   {"fxshipdate", Value(shipped)},
                   {"shiptrack", Value(track)},
                   {"shipvia", Value(shipvia)},
                   {"import_dt", Value(imported)},
                   {"backodrnum", Value(backodrnum)},
                   {"odr_date", Value(Date(2024, 2, 15))}});
    }

    // The total is passed in rather than worked out from quantity and price, so the caller keeps
    // the figures in step.
    void line(int64_t ordernum, const char* item, int64_t quanto, const char* price,
              const char* total, bool backorderd) {
        appendRow(data(), "items",
                  {{"ordernum", Value(ordernum)},
                   {"item", Value(item)},
                   {"quanto", Value(quanto)},
                   {"it_unlist", Value(dec(price))},
                   {"it_total", Value(dec(total))},
                   {"backorderd", Value(backorderd)}});
    }

    // Rows that refer to each other must agree by number: 502 and 503 name 501 as their parent,
    // and 501 ships to customer 3. There is deliberately no order 505, no customer 98 and no
    // customer 99, since the selection rows for 505, 506 and 504 rely on those gaps.
    void seed() {
        customer(1, "Baker", "Ann", "12 Elm St", "", "Springfield", "IL", "62701",
                 "ann@example.com");
        customer(2, "Cole", "Bea \"B\"", "9 Oak Ave", "Apt 4", "Dayton", "OH", "45402",
                 "bea.cole.with.a.very.long.name@example.org");
        customer(3, "Dale", "Cy", "1 Pine Rd", "", "Austin", "TX", "73301", "cy@example.net");
        // The total is the sum of the two lines below: 2 x 10.00 + 25.50 = 45.50.
        orderRow(501, 1, 3, "S", "45.50", Date(2024, 2, 20), "1Z999", 2, Date(2024, 2, 18), 0);
        // Ship method 7 has no `shipmeth` row, so this order exports without a shipping method,
        // unlike 501 before it.
        orderRow(502, 2, 0, "B", "25.50", Date(), "", 7, Date(), 501);
        orderRow(503, 1, 0, "R", "-20.00", Date(), "", 2, Date(2024, 3, 1), 501);
        orderRow(504, 2, 99, "S", "5.00", Date(), "", 2, Date(), 0);
        orderRow(506, 98, 0, "S", "6.00", Date(), "", 2, Date(), 0);
        orderRow(507, 1, 0, "S", "7.00", Date(), "", 2, Date(), 0);
        line(501, "A1", 2, "10.00", "20.00", false);
        line(501, "B2", 1, "25.50", "25.50", true);
        line(502, "B2", 1, "25.50", "25.50", true);
        line(503, "A1", -2, "10.00", "-20.00", false);
        line(504, "A1", 1, "5.00", "5.00", false);
        appendRow(data(), "skus",
                  {{"item", Value("A1")}, {"sku", Value("A1")}, {"desc", Value("Red mug")}});
        appendRow(data(), "skus",
                  {{"item", Value("B2")}, {"sku", Value("B2")}, {"desc", Value("Blue bowl")}});
        // Only B2 gets an expected date, so of the two items it alone can show a due date on a
        // parent's line.
        appendRow(data(), "skumast", {{"sku", Value("A1")}});
        appendRow(data(), "skumast",
                  {{"sku", Value("B2")}, {"expectdate", Value(Date(2024, 4, 1))}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(2)},
                   {"smname", Value("UPS Ground")},
                   {"smphone", Value("800-742-5877")},
                   {"smwebpage", Value("www.ups.com")}});
        appendRow(data(), "events",
                  {{"eventnum", Value(7)},
                   {"eventname", Value("Spring mailing")},
                   {"active", Value(true)}});
    }

    // The client code goes into the session before any export runs, because it decides which
    // fields are exported: 61 gives the three-field form and 0 the full one.
    core::Session& open(int clientCode = 0) {
        seed();
        core::Session& s = openOrderSession();
        s.startup.versioncode = clientCode;
        return s;
    }

    /// `srchtemp` as the selection leaves it: the rows given, with their list lines.
    static void fillSelection(core::Session& s, const std::vector<SelectedRow>& rows) {
        // Closing the area first lets a test call this several times in one session, each call
        // replacing the earlier selection.
        s.closeArea(marketing::kSrchtemp);
        platform::TableDef def{.name = std::string(marketing::kSrchtemp),
                               .database = platform::DatabaseKind::Work};
        def.fields = {{"custnum", 'N', 10, 0},
                      {"ordernum", 'N', 10, 0},
                      {"selected", 'C', 3, 0},
                      {"descline", 'C', 80, 0}};
        def.tags = {{"ordernum", "ordernum"}, {"custnum", "custnum"}, {"selected", "selected"}};
        auto layout = std::make_shared<platform::TableSchema>(def);
        platform::Table& table = s.addArea(platform::WorkTable::create(
            s.store().work(), layout, std::string(marketing::kSrchtemp)));
        for (const SelectedRow& row : rows) {
            platform::Record record(table.schema());
            record.set("custnum", Value(row.custnum));
            record.set("ordernum", Value(row.ordernum));
            // Padded to the three characters of the field, so that both answers fill it.
            record.set("selected", Value(row.selected ? "Yes" : "No "));
            // The order number takes ten columns, then two blanks, then the customer number in
            // seven.
            record.set("descline", Value(platform::padLeft(std::to_string(row.ordernum), 10) +
                                         "  " + platform::padLeft(std::to_string(row.custnum), 7)));
            (void)table.append(record);
        }
        (void)table.setOrder("ordernum");
        // The table is left in order-number sequence and on its first row. Rows therefore export
        // by order number, with customer rows (order 0) ahead of all orders, whatever sequence
        // they were given in.
        table.goTop();
    }

    /// `embhinfo` rows as "batch|event|begin|end|date|time|exported|count|first|last".
    std::vector<std::string> batchRows() {
        return boxRows("embhinfo",
                       {"embatchno", "eventnum", "begdateprm", "enddateprm", "batchdate",
                        "batchtime", "exported", "expcount", "firstonum", "lastonum"});
    }
};

}  // namespace quorvane::testing
