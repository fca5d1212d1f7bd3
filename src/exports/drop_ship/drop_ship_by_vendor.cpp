/*
 * Gathers the order lines that vendors ship themselves into a work table and reports on them for
 * one vendor or for all. The launcher shows a screen that copies the session's vendor list. When
 * the report is run, `buildReport` takes the number of the chosen row, has `buildTempDropship`
 * fill the table anew, and returns a description that names that table by its alias. The table
 * must therefore be filled before the description is handed back.
 */
#include "exports/drop_ship/drop_ship_by_vendor.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

// Kept in the session, so one list serves each screen opened in it; `made` tells a filled list
// from a new one.
struct VendorListPart {
    bool made = false;
    std::vector<VendorChoice> vendors;
};

}  // namespace

const std::vector<VendorChoice>& dropShipVendorList(core::Session& session) {
    VendorListPart& part = session.part<VendorListPart>();
    if (!part.made) {
        Table& vendor = core::storedTable(session, "vendor");
        // The record number breaks ties, so vendors of the same company name keep a fixed order.
        const std::string sql = "SELECT " + core::columnOf(vendor, "v", "company") + ", " +
                                core::columnOf(vendor, "v", "vendornum") + " FROM " +
                                core::sqlSource(vendor) + " v ORDER BY " +
                                core::columnOf(vendor, "v", "company") + ", v._recno";
        auto statement = vendor.database().connection().prepare(sql);
        while (statement->step()) {
            part.vendors.push_back(
                {platform::alltrim(statement->columnText(0)), statement->columnInt(1)});
        }
        // Added after the query so that it stands last whatever the names are. Its number 0 is
        // what `buildTempDropship` takes as no vendor filter.
        part.vendors.push_back({"All", 0});
        part.made = true;
    }
    return part.vendors;
}

// Builds one SELECT whose column list comes from the layout of the work table, and lets the store
// fill the table from it.
int64_t buildTempDropship(core::Session& session, Date begdate, Date enddate, int64_t vendornum) {
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    Table& vendor = core::storedTable(session, "vendor");
    Table& cust = core::storedTable(session, "cust");
    const platform::Dialect& dialect = session.store().work().connection().dialect();
    const auto o = [&](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto i = [&](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto m = [&](std::string_view f) { return core::columnOf(skumast, "m", f); };
    const auto c = [&](std::string_view f) { return core::columnOf(cust, "c", f); };
    // The customer table is joined twice: `c` is the customer of the order, `t` the ship-to
    // customer.
    const auto t = [&](std::string_view f) { return core::columnOf(cust, "t", f); };
    // Takes the field from the item's `skus` row with the lowest record number. The limit of one
    // keeps an item with several such rows from yielding more than one value.
    const auto firstSkuRow = [&](std::string_view field) {
        return "(SELECT " + core::columnOf(skus, "s", field) + " FROM " + core::sqlSource(skus) +
               " s WHERE " + core::columnOf(skus, "s", "item") + " = " + i("item") +
               " ORDER BY s._recno " + dialect.limit(1) + ")";
    };
    const std::string name = [&](const auto& col) {
        return "trim(" + col("firstname") + ") || ' ' || trim(" + col("lastname") + ")";
    }(c);
    const std::string shipName =
        "trim(" + t("firstname") + ") || ' ' || trim(" + t("lastname") + ")";

    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(std::string(kTempDropship));
    std::string columns;
    // Each field of the layout needs a branch here; a field without one would leave an empty
    // expression and break the statement.
    for (const platform::FieldDef& field : layout->fields()) {
        std::string expression;
        if (field.name == "ordernum" || field.name == "shiptocust") {
            expression = o(field.name);
        } else if (field.name == "item" || field.name == "quanto") {
            expression = i(field.name);
        } else if (field.name == "zipcode") {
            // The test is on the joined row and not on its ZIP code, so a ship-to customer with a
            // blank ZIP code keeps the blank and does not take the other customer's.
            expression = "CASE WHEN t._recno IS NULL THEN " + c("zipcode") + " ELSE " +
                         t("zipcode") + " END";
        } else if (field.name == "custname") {
            expression = "CASE WHEN t._recno IS NULL THEN " + name + " ELSE " + shipName + " END";
        } else if (field.name == "company") {
            // The vendor is joined with LEFT JOIN and may be absent; the name is then empty and
            // not null.
            expression = "COALESCE(" + core::columnOf(vendor, "v", "company") + ", '')";
        } else if (field.name == "desc") {
            expression = "COALESCE(" + firstSkuRow("desc") + ", '')";
        }
        columns += (columns.empty() ? "" : ", ") + expression + " AS " + field.column();
    }
    // The values must be added in the order of the question marks: processed, first date, last
    // date, drop-ship flag and, if given, the vendor. Both dates are inclusive.
    std::vector<Value> params;
    std::string where = " WHERE " + o("processed") + " = ? AND " + o("odr_date") + " >= ? AND " +
                        o("odr_date") + " <= ? AND " + m("dropship") + " = ? AND " +
                        m("vendornum") + " <> 0";
    params.emplace_back(true);
    params.emplace_back(begdate);
    params.emplace_back(enddate);
    params.emplace_back(true);
    if (vendornum != 0) {
        where += " AND " + m("vendornum") + " = ?";
        params.emplace_back(vendornum);
    }
    // The plain joins drop lines without a stock record or customer, while the LEFT JOINs keep
    // lines without ship-to customer or vendor row. The test on `shiptocust` sits in the ON clause
    // for that reason: in WHERE it would remove orders that have none. `ORDER BY 7` means the
    // seventh selected column, so moving fields in the layout changes the sort.
    const std::string sql =
        "SELECT " + columns + " FROM " + core::sqlSource(items) + " i JOIN " +
        core::sqlSource(orders) + " o ON " + o("ordernum") + " = " + i("ordernum") + " JOIN " +
        core::sqlSource(skumast) + " m ON " + m("sku") + " = " + firstSkuRow("sku") + " JOIN " +
        core::sqlSource(cust) + " c ON " + c("custnum") + " = " + o("custnum") + " LEFT JOIN " +
        core::sqlSource(cust) + " t ON " + o("shiptocust") + " > 0 AND " + t("custnum") + " = " +
        o("shiptocust") + " LEFT JOIN " + core::sqlSource(vendor) + " v ON " +
        core::columnOf(vendor, "v", "vendornum") + " = " + m("vendornum") + where +
        " ORDER BY 7, " + o("ordernum") + ", i._recno";
    (void)session.closeArea(kTempDropship);
    Table& table = session.addArea(platform::WorkTable::fromQuery(
        session.store().work(), layout, sql, params, std::string(kTempDropship)));
    // Counting comes after the move to the first row, so the table is left at its start for
    // whoever reads it next.
    table.goTop();
    return table.recordCount();
}

// The list is copied, so row numbers stay valid for as long as the screen lives.
DropShipByVendorReport::DropShipByVendorReport(core::Session& session)
    : ReportScreen(session, core::ReportRange::Today, reports::frame::kAllFromEmpty),
      m_vendors(dropShipVendorList(session)) {}

void DropShipByVendorReport::chooseVendor(size_t row) {
    // Rows count from 1, and a number outside the list is ignored. `buildReport` relies on this
    // when it looks up `m_row - 1`; row 1 exists even without vendors, as "All".
    if (row >= 1 && row <= m_vendors.size()) {
        m_row = row;
    }
}

std::optional<reports::frame::ReportRun> DropShipByVendorReport::buildReport(Output) {
    // A missing date ends the run before anything is gathered, and the end date is looked at only
    // once the begin date has passed.
    if (!requireBegdate() || !requireEnddate()) {
        return std::nullopt;
    }
    core::Session& s = session();
    s.ui().showWait(std::string(kDropShipGatheringText));
    const VendorChoice& chosen = m_vendors.at(m_row - 1);
    (void)buildTempDropship(s, begdate(), enddate(), chosen.vendornum);
    s.ui().clearWait();
    reports::frame::ReportRun run;
    run.rowsAlias = std::string(kTempDropship);
    run.layout = std::string(kDropShipByVendorLayout);
    // The list row reads "All", but the report heading gets the longer text for number 0.
    run.values = {{"vc_vendor_name",
                   Value(chosen.vendornum == 0 ? std::string(kAllVendors) : chosen.company)}};
    run.noRowsText = std::string(kDropShipNoRowsText);
    run.exportFile = std::string(kDropShipExportName);
    return run;
}

void drop_ship_by_vendor(core::Session& session) {
    DropShipByVendorReport screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::exports
