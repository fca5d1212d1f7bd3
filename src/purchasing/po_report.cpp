/*
 * Selects purchase order lines by date, item, vendor and open state, joins them with their stock
 * and vendor records, and produces a printed or previewed layout and, on request, a spreadsheet
 * copy. The screen collects the filters, and runreport passes them to buildSelectedPurchaseOrders,
 * which composes one SELECT, reads it into memory, adds the delivery averages and stores the rows
 * in a session work area. The two functions share that area by its name: the build closes and
 * recreates it, and runreport closes it when done.
 */
#include "purchasing/po_report.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/report_services.h"
#include "core/session.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "inventory/sku_lookup.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::purchasing {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// Where a column of the work table comes from.
struct Column {
    const char* table;  // "o" order, "i" line, "s" stock record, "v" vendor
    const char* field;
};

// The order here is the order of the SELECT and of the work table's fields. The contact field is
// inserted later at a position counted in this list, so adding or removing an entry before phone
// means changing that position too.
constexpr Column kColumns[] = {
    {"o", "vendornum"}, {"o", "po_number"}, {"o", "po_date"}, {"o", "required"},
    {"o", "received"},  {"o", "sendtorvk"}, {"o", "comment"}, {"i", "item"},
    {"i", "qtyord"},    {"i", "qtyrec"},    {"s", "onhand"},  {"s", "defaultdsc"},
    {"v", "company"},   {"v", "phone"},     {"v", "c1phone"}, {"v", "terms"},
};

/// xBase val() of a typed vendor number: its leading digits, 0 when there are none.
int64_t typedNumber(std::string_view text) {
    // "12ab" gives 12, while "ab" and "-5" both give 0, because the first character that is not a
    // digit ends the number.
    const std::string trimmed = platform::alltrim(text);
    int64_t value = 0;
    for (const char c : trimmed) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

/// The first row of each key of `table`, joined as `alias` on `on`.
std::string firstRowJoin(Table& table, const char* alias, std::string_view key,
                         const std::string& on) {
    // Only the row with the lowest _recno of a key joins. If a SKU is stored in rows 4 and 9, row
    // 4 is taken; a plain join would return the order line twice and count it twice in the
    // delivery average. This is an inner join, so a line whose key has no row at all drops out of
    // the report.
    const std::string a(alias);
    const std::string b = a + "2";
    return " JOIN " + core::sqlSource(table) + " " + a + " ON " + core::columnOf(table, a, key) +
           " = " + on + " AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(table) + " " + b +
           " WHERE " + core::columnOf(table, b, key) + " = " + core::columnOf(table, a, key) +
           " AND " + b + "._recno < " + a + "._recno)";
}

}  // namespace

int64_t buildSelectedPurchaseOrders(core::Session& session, const PoReportFilter& filter) {
    session.closeArea(kPoReportRows);
    Table& porders = core::storedTable(session, "porders");
    Table& poitems = core::storedTable(session, "poitems");
    Table& skumast = core::storedTable(session, "skumast");
    Table& vendor = core::storedTable(session, "vendor");
    const std::map<std::string, Table*> tables = {
        {"o", &porders}, {"i", &poitems}, {"s", &skumast}, {"v", &vendor}};

    platform::TableDef def{.name = std::string(kPoReportRows),
                           .database = platform::DatabaseKind::Work};
    std::string select = "SELECT ";
    std::vector<platform::FieldDef> read;
    for (const Column& column : kColumns) {
        Table& from = *tables.at(column.table);
        const platform::FieldDef& field = core::fieldOf(from, column.field);
        // read stays in SELECT order, so its entry n describes statement column n when the rows
        // are fetched.
        read.push_back(field);
        select += (read.size() == 1 ? "" : ", ") + core::columnOf(from, column.table, field.name);
        def.fields.push_back(field);
    }
    // The contact is made from the first contact's names below.
    select += ", " + core::columnOf(vendor, "v", "c1frstname") + ", " +
              core::columnOf(vendor, "v", "c1lastname");
    const platform::FieldDef& first = core::fieldOf(vendor, "c1frstname");
    const platform::FieldDef& last = core::fieldOf(vendor, "c1lastname");
    // Position 13 puts contact between company and phone. Rows are filled by field name, so the
    // insertion does not disturb the column numbers of the SELECT. The width holds both names and
    // one blank: names of 15 and 20 characters need 36.
    def.fields.insert(def.fields.begin() + 13,
                      platform::FieldDef{"contact", 'C', first.width + 1 + last.width, 0});
    def.fields.push_back({"deliveravg", 'N', 10, 0});

    const auto o = [&porders](std::string_view f) { return core::columnOf(porders, "o", f); };
    const auto i = [&poitems](std::string_view f) { return core::columnOf(poitems, "i", f); };
    std::string where = " WHERE " + o("po_date") + " <= ?";
    // Placeholders are bound by position, so each condition and its value must be added in the
    // same order.
    std::vector<Value> params{Value(filter.end)};
    if (!filter.begin.isEmpty()) {
        where += " AND " + o("po_date") + " >= ?";
        params.emplace_back(filter.begin);
    }
    if (const std::string item = platform::alltrim(filter.item); !item.empty()) {
        where += " AND " + i("item") + " = ?";
        params.emplace_back(item);
    }
    if (!platform::alltrim(filter.vendor).empty()) {
        where += " AND " + o("vendornum") + " = ?";
        // An entry without leading digits becomes 0 and so asks for vendor number 0; only a blank
        // entry drops the condition.
        params.emplace_back(typedNumber(filter.vendor));
    }
    // With a total of 100.00 and the closed flag off, a received total of 40.00 counts as open and
    // one of 100.00 does not.
    if (filter.openOnly) {
        where += " AND " + o("total") + " > " + o("totalrcvd") + " AND " + o("closed") + " = ?";
        params.emplace_back(false);
    }
    // The line number comes last in the sort so that two lines of the same item in one order keep
    // a fixed sequence.
    select += " FROM " + core::sqlSource(porders) + " o JOIN " + core::sqlSource(poitems) +
              " i ON " + i("po_number") + " = " + o("po_number") +
              firstRowJoin(skumast, "s", "sku", i("item")) +
              firstRowJoin(vendor, "v", "vendornum", o("vendornum")) + where + " ORDER BY " +
              o("vendornum") + ", " + o("po_number") + ", " + i("item") + ", " + i("po_itemnum");

    auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
    std::unique_ptr<platform::Statement> statement =
        porders.database().connection().prepare(select);
    statement->bindAll(params);
    std::vector<Record> rows;
    while (statement->step()) {
        Record row(*layout);
        for (size_t n = 0; n < read.size(); ++n) {
            row.set(read[n].name,
                    statement->column(static_cast<int>(n), read[n].kind(), read[n].decimals));
        }
        // The two name columns follow the listed ones. "Ann " and "Lee " become "Ann Lee"; two
        // blank names leave a single space.
        const size_t names = read.size();
        row.set("contact", Value(platform::alltrim(platform::textOf(statement->column(
                                     static_cast<int>(names), platform::ValueKind::Text))) +
                                 " " +
                                 platform::rtrim(platform::textOf(statement->column(
                                     static_cast<int>(names) + 1, platform::ValueKind::Text)))));
        rows.push_back(std::move(row));
    }

    // Each vendor's average over its rows with a received date; every line counts.
    std::map<int64_t, std::pair<int64_t, int64_t>> days;  // vendor: sum, count
    // This needs its own pass, since a vendor's later rows still change its sum. An order with
    // three lines received after 5 days adds 15 to the sum and 3 to the count.
    for (const Record& row : rows) {
        const Value received = row.get("received");
        const Value ordered = row.get("po_date");
        auto& [sum, count] = days[platform::integerOf(row.get("vendornum"))];
        if (received.isDate() && !received.date().isEmpty()) {
            const int64_t from = ordered.isDate() ? ordered.date().dayNumber() : 0;
            sum += received.date().dayNumber() - from;
            ++count;
        }
    }
    for (Record& row : rows) {
        const auto& [sum, count] = days[platform::integerOf(row.get("vendornum"))];
        // Days of 5, 8 and 9 sum to 22, and 22 / 3 rounds to 7. A sum of 0 or less is stored as it
        // is, which also covers a vendor without received rows, whose count of 0 must not become a
        // divisor.
        const Decimal average = sum > 0 ? (Decimal(sum) / Decimal(count)).round(0) : Decimal(sum);
        row.set("deliveravg", Value(average.round(0)));
    }

    Table& table = session.addArea(
        platform::WorkTable::create(session.store().work(), layout, std::string(kPoReportRows)));
    if (!rows.empty()) {
        table.appendAll(rows);
    }
    table.goTop();
    return static_cast<int64_t>(rows.size());
}

// --- the screen -----------------------------------------------------------------------------

PurchaseOrdersReport::PurchaseOrdersReport(core::Session& session)
    : m_session(session),
      m_dates(session, core::ReportRange::MonthToDate, Date()),
      m_exporttoexcel(core::userRpttoxls(session)) {}

void PurchaseOrdersReport::pickBegdate() {
    guarded([this] { m_dates.pickBegin(); });
}

void PurchaseOrdersReport::pickEnddate() {
    guarded([this] { m_dates.pickEnd(); });
}

// The query compares the entry for equality, so it has to be the whole item code, not the
// beginning of one.
void PurchaseOrdersReport::setItem(std::string_view item) {
    m_item = platform::cutToWidth(platform::upper(item), kPoReportItemWidth);
}

void PurchaseOrdersReport::itemButton() {
    guarded([this] {
        const std::string chosen = inventory::lookupChoice(m_session, "skulkup");
        // An empty choice leaves the typed entry as it was; the focus goes to the item field in
        // both cases.
        if (!chosen.empty()) {
            setItem(chosen);
        }
        m_focus = Focus::Item;
    });
}

void PurchaseOrdersReport::setVendor(std::string_view vendor) {
    m_vendor = platform::cutToWidth(vendor, kPoReportVendorWidth);
}

void PurchaseOrdersReport::vendorButton() {
    guarded([this] {
        const std::string chosen = inventory::lookupChoice(m_session, "Vendor_Lookup");
        if (!chosen.empty()) {
            setVendor(chosen);
        }
        m_focus = Focus::Vendor;
    });
}

// Both places are written because runreport asks for the stored preference, not for this member,
// when it decides whether to offer the export.
void PurchaseOrdersReport::setExporttoexcel(bool on) {
    m_exporttoexcel = on;
    core::storeRpttoxls(m_session, on);
}

void PurchaseOrdersReport::runreport(Output output) {
    guarded([this, output] {
        platform::Ui& ui = m_session.ui();
        // Reset first, so that a run that stops early reports 0 rows and not the count of the run
        // before.
        m_lastRows = 0;
        m_focus = Focus::Stay;
        // The query always applies the upper date bound, whereas an empty begin date just drops
        // the lower one.
        if (m_dates.end().isEmpty()) {
            ui.message(std::string(kPoReportNoEndDate));
            m_focus = Focus::EndDate;
            return;
        }
        int64_t count = 0;
        {
            platform::WaitNotice wait(ui, std::string(kPoReportRetrieving));
            count =
                buildSelectedPurchaseOrders(m_session, PoReportFilter{.begin = m_dates.begin(),
                                                                      .end = m_dates.end(),
                                                                      .item = m_item,
                                                                      .vendor = m_vendor,
                                                                      .openOnly = m_orders == 2});
        }
        // The work table is closed however the run ends.
        struct CloseAfter {
            core::Session& session;
            // As a destructor this also runs on the early return and when the report or the export
            // throws.
            ~CloseAfter() { (void)session.closeArea(kPoReportRows); }
        } closeAfter{m_session};
        if (count == 0) {
            ui.message(std::string(kPoReportNoRows));
            return;
        }
        m_lastRows = count;
        Table* rows = m_session.area(kPoReportRows);
        // Without a report service no layout is produced, but the spreadsheet copy is still
        // offered.
        if (platform::ReportService* reports = m_session.context().reports()) {
            rows->goTop();
            platform::ReportRequest request;
            request.layout =
                std::string(m_layout == 2 ? kPoReportSummaryLayout : kPoReportDetailLayout);
            request.rows = rows;
            request.output = output == Output::Print
                                 ? platform::ReportRequest::Output::PrintDialog
                                 : platform::ReportRequest::Output::PreviewPrintDialog;
            request.values["begdate"] = Value(m_dates.begin());
            request.values["enddate"] = Value(m_dates.end());
            (void)reports->run(request);
        }
        if (core::userRpttoxls(m_session) && ui.yesno(std::string(kPoReportExportQuestion))) {
            const std::optional<std::string> file = ui.saveFile(
                std::string(kPoReportExportTitle), std::string(kPoReportFile), {{"XLS", "*.XLS"}});
            if (file && !platform::alltrim(*file).empty()) {
                // Copy2XLS is given no table, so the rows become the selected area for the call
                // and the former selection is put back afterwards.
                const std::string selected = m_session.selected();
                m_session.select(rows->alias());
                (void)core::Copy2XLS(m_session, Value(*file));
                m_session.select(selected);
            }
        }
    });
}

void PurchaseOrdersReport::exit() {
    (void)m_session.closeArea(kPoReportRows);
    close();
}

void purchase_orders_report(core::Session& session) {
    PurchaseOrdersReport screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::purchasing
