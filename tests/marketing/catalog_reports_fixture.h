/*
 * Supplies the report tests with a small set of catalogs, items and orders, and with helpers that
 * turn recorded reports into comparable text. SetUp fills the live tables and one archived year
 * through small row builders, and the data is chosen so that lines a report ought to leave out
 * would visibly change its figures. A test begins a session, hands down a catalog where the screen
 * needs one, runs the module and reads reports(). The expected values in the tests depend on these
 * rows, so a change here reaches all of them.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "marketing/catalogs.h"
#include "marketing/marketing_modules.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::marketing::testing {

using platform::Date;
using platform::Decimal;
using platform::RecordedReport;
using platform::ReportRequest;
using platform::Value;

// Parsing throws on malformed text, so a typing error in the data stops the test instead of
// storing a wrong amount. It also serves for widths, heights and areas, not just money.
inline Value money(const char* text) {
    return Value(Decimal::parseOrThrow(text));
}

/// A field of a recorded row as text: numbers with their declared decimals.
inline std::string cell(const RecordedReport& report, size_t row, const char* field) {
    // An out-of-range row throws here instead of reading past the records.
    const Value& value = report.records.at(row).get(field);
    if (value.isText()) {
        return platform::rtrim(value.text());
    }
    if (value.isDate()) {
        // An empty date becomes "-", so it stays visible between the bars of a joined row.
        return value.date().isEmpty() ? "-" : value.date().toMdy();
    }
    const platform::FieldDef* def = report.schema->field(field);
    // A field the report's schema does not define is shown with two decimals.
    return platform::decimalOf(value).toString(def == nullptr ? 2 : def->decimals);
}

/// Each recorded row as the named fields joined by "|".
inline std::vector<std::string> rows(const RecordedReport& report,
                                     const std::vector<const char*>& fields) {
    std::vector<std::string> out;
    for (size_t row = 0; row < report.records.size(); ++row) {
        std::string line;
        for (const char* field : fields) {
            line += (line.empty() ? "" : "|") + cell(report, row, field);
        }
        out.push_back(line);
    }
    return out;
}

/// Two catalogs: 1 "Spring" carries MUG (pages 4, 5 and 12), the size/colour root SHIRT,
/// PEN on page "x7" with no ad area, CUP (sold only as a refund) and BAG; 2 "Fall" carries
/// MUG and GHOST, an item not on file. Lines live and in the archived year 2022.
class CatalogReportsTest : public quorvane::testing::DataSetScreenTest {
protected:
    void readySession(core::Session& s) override { registerMarketingModules(s.modules); }

    // The base set-up has to run first, since data() and the year folder need the store it
    // prepares.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        platform::Database& db = data();
        appendRow(db, "catalogs",
                  {{"catnum", Value(int64_t{1})},
                   {"cattitle", Value("Spring")},
                   {"catcode", Value("SP")},
                   {"mailed", Value(int64_t{5000})},
                   {"spacecost", money("1.50")}});
        appendRow(db, "catalogs",
                  {{"catnum", Value(int64_t{2})},
                   {"cattitle", Value("Fall")},
                   {"spacecost", money("2.00")}});
        catalogItem(1, "MUG", "", "2", "3", "6", "4", "5", "12", "9.00");
        // SHIRT is listed by its root with no page at all; the items that are ordered and stocked
        // are SHIRT-RM and SHIRT-BL below.
        catalogItem(1, "SHIRT", "SHIRT", "1", "1", "1", "", "", "", "0");
        catalogItem(1, "PEN", "", "0", "0", "0", "x7", "", "", "0");
        // The leading blank is deliberate data: the area report must treat " 12" as the same page
        // as MUG's "12".
        catalogItem(1, "CUP", "", "0", "0", "0", " 12", "", "", "0");
        catalogItem(1, "BAG", "", "0", "0", "0", "5", "", "", "0");
        catalogItem(2, "MUG", "", "1", "1", "1", "2", "", "", "0");
        catalogItem(2, "GHOST", "", "1", "1", "1", "3", "", "", "0");

        item("MUG", "MUG", "", "10.00", "2.50", 7, 2, Date(2024, 4, 1));
        item("PEN", "PEN", "", "1.00", "0.50", 0, 0, {});
        item("CUP", "CUP", "", "5.00", "1.00", 0, 0, {});
        item("BAG", "BAG", "", "1.00", "0.50", 0, 0, {});
        item("SHIRT-RM", "SHIRT-RM", "SHIRT", "20.00", "9.00", 5, 1, Date(2024, 6, 1));
        item("SHIRT-BL", "SHIRT-BL", "SHIRT", "20.00", "9.00", 3, 0, Date(2024, 7, 1));
        // The group's unit cost is 8.00 while both shirts cost 9.00, so a cost in a report shows
        // which record it came from.
        appendRow(db, "size_color_groups",
                  {{"sc_rootsku", Value("SHIRT")},
                   {"sc_rootdsc", Value("Shirt group")},
                   {"sc_unitlst", money("20.00")},
                   {"sc_uncost", money("8.00")}});

        order(db, 1001, 1);
        line(db, 1001, "MUG", 2, "10.00", "20.00");
        line(db, 1001, "SHIRT-RM", 1, "20.00", "20.00");
        line(db, 1001, "PEN", 3, "1.00", "3.00");
        line(db, 1001, "BAG", 3, "1.00", "3.00");
        order(db, 1002, 2);
        line(db, 1002, "MUG", 1, "10.00", "10.00");
        // A refund carries type "R" with negative quantities and totals. Summed over catalog 1's
        // live lines, MUG comes to 2 - 1 = 1 unit and 20.00 - 10.00 = 10.00.
        order(db, 1003, 1, "R");
        line(db, 1003, "MUG", -1, "10.00", "-10.00");
        line(db, 1003, "CUP", -2, "5.00", "-10.00");
        order(db, 1004, 2);
        line(db, 1004, "PEN", 5, "1.00", "5.00");    // PEN is not in catalog 2
        // Fifty units are far more than any other line has, so a report that counted a line
        // without its order would be plainly off.
        line(db, 9999, "MUG", 50, "1.00", "50.00");  // no such order

        platform::Database& y2022 = year(2022);
        order(y2022, 901, 1);
        // Sold at 9.00 and not at the current 10.00. With this year added, catalog 1's MUG lines
        // sum to 1 + 4 = 5 units and 10.00 + 36.00 = 46.00.
        line(y2022, 901, "MUG", 4, "9.00", "36.00");
    }

    // Creates the year's tables and its ordrhist row on the first call for that year. Later calls
    // find the orders table and return the same folder, so the history row is not entered twice.
    platform::Database& year(int y) {
        platform::Database& folder = *store().yearFolder("maindata", y);
        if (!folder.hasTable(*m_registry.find("orders"))) {
            folder.createTable(*m_registry.find("orders"));
            folder.createTable(*m_registry.find("items"));
            appendRow(data(), "ordrhist",
                      {{"year", Value(y)}, {"dirname", Value(std::to_string(y))}});
        }
        return folder;
    }

    // Width, height, area and space are parsed as decimals, so callers pass "0" and not an empty
    // string for them. The three pages are stored as text, which is why "x7" and an empty page are
    // possible.
    void catalogItem(int64_t catnum, const char* item, const char* root, const char* width,
                     const char* height, const char* area, const char* page, const char* second,
                     const char* third, const char* space) {
        appendRow(data(), "catgskus",
                  {{"catnum", Value(catnum)},
                   {"item", Value(item)},
                   {"sc_rootsku", Value(root)},
                   {"cat_price", money("9.99")},
                   {"depict_cde", Value(std::string("D-") + item)},
                   {"ad_width", money(width)},
                   {"ad_height", money(height)},
                   {"ad_area", money(area)},
                   {"page", Value(page)},
                   {"secondpage", Value(second)},
                   {"thirdpage", Value(third)},
                   {"position", Value("Top")},
                   {"side", Value("L")},
                   {"spaceexpns", money(space)}});
    }
    // An item takes two rows: skus links the item to its SKU, and skumast holds price, cost and
    // stock. Without a call to this, a catalog line such as GHOST's points at nothing on file.
    void item(const char* item, const char* sku, const char* root, const char* unlist,
              const char* uncost, int64_t onhand, int64_t reserved, Date expected) {
        appendRow(data(), "skus",
                  {{"item", Value(item)},
                   {"sku", Value(sku)},
                   {"desc", Value(std::string(item) + " desc")}});
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"sc_rootsku", Value(root)},
                   {"unlist", money(unlist)},
                   {"uncost", money(uncost)},
                   {"onhand", Value(onhand)},
                   {"reserved", Value(reserved)},
                   {"expectdate", Value(expected)}});
    }
    void order(platform::Database& db, int64_t ordernum, int64_t catnum, const char* type = "S") {
        appendRow(
            db, "orders",
            {{"ordernum", Value(ordernum)}, {"catnum", Value(catnum)}, {"odr_type", Value(type)}});
    }
    // The total is stored as passed and not calculated, so callers must keep it in step: -1 at
    // 10.00 goes with "-10.00".
    void line(platform::Database& db, int64_t ordernum, const char* item, int64_t quanto,
              const char* unlist, const char* total) {
        appendRow(db, "items",
                  {{"ordernum", Value(ordernum)},
                   {"item", Value(item)},
                   {"quanto", Value(quanto)},
                   {"it_unlist", money(unlist)},
                   {"it_total", money(total)}});
    }

    /// The catalog screens' working copy of a catalog, as the catalog list hands it down.
    void handDown(core::Session& s, int64_t catnum, const char* title) {
        platform::Record copy(*m_registry.find("catalogs"));
        copy.set("catnum", Value(catnum));
        copy.set("cattitle", Value(title));
        catalogScreens(s).catalog = copy;
    }

    // Refers to the rig's own recording, which grows with each report; a session must have been
    // begun first, since the rig comes from there.
    const std::vector<RecordedReport>& reports() { return m_rig->reports.requests(); }
};

}  // namespace quorvane::marketing::testing
