/*
 * Produces the inventory adjustment report: a screen object collects criteria, a query fills a
 * work table in print order, and the table goes to the report service with a text describing the
 * filter. Control runs from iadjrpt() to the Iadjrpt screen, whose runreport() calls
 * adjustmentReportRows() and then picks the layout and filter text from the same criteria. Vendor,
 * purchase order and invoice stay as typed text until typedNumber() reads them for the query.
 */
#include "inventory/adjustment_report.h"

#include <cctype>
#include <limits>
#include <string>
#include <utility>

#include "config/settings.h"
#include "core/table_grid.h"
#include "core/table_open.h"
#include "inventory/sku_lookup.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

/// The first day "All" reaches back to on this screen.
const Date kAllBegin(1980, 1, 1);

Table* journalTable(core::Session& session) {
    return core::openedTable(session, "invadj", session.dataSet.datadir, core::ModeClause::SHARED);
}

Table* stockTable(core::Session& session) {
    return core::openedTable(session, "skumast", session.dataSet.datadir, core::ModeClause::SHARED);
}

std::string qualifiedName(const Table& table) {
    return table.database().qualified(table.physicalName());
}

// Strips spaces only, so tabs stay: "  AB 1 " gives "AB 1". Text made of spaces alone has to
// return early, because substr() throws when its start is npos.
std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool hasText(std::string_view text) {
    return !trimmed(text).empty();
}

}  // namespace

// Codes 2 and 4 are the ones whose quantity adjustmentReportRows() negates, and 6 is the one it
// leaves out unless on-order rows are wanted. An unknown code gives an empty text.
std::string ttype(int64_t transtype) {
    switch (transtype) {
        case 1:
            return "Receipt";
        case 2:
            return "Return to Vendor";
        case 3:
            return "Transfer In";
        case 4:
            return "Transfer Out";
        case 5:
            return "Mark Out of Stock";
        case 6:
            return "On Order";
        case 7:
            return "Physical Inventory";
        default:
            return {};
    }
}

// Reads a leading number: spaces are skipped, one sign is accepted, and reading stops at the first
// character that is not a digit. " -12x7" gives -12, while "AB" and blank text give 0, so callers
// that must tell blank from zero test hasText() first.
int64_t typedNumber(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return 0;
    }
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    }
    int64_t number = 0;
    // isdigit() is undefined for negative values, which a plain char can hold, hence the cast.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        // A number beyond eighteen digits matches no stored row: the fields hold ten.
        if (number > 99'999'999'999'999'999) {
            return negative ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
        }
        // Here number has at most seventeen digits, so the result is at most
        // 999,999,999,999,999,999, which int64_t holds.
        number = number * 10 + (text[i] - '0');
    }
    return negative ? -number : number;
}

// Each part ends in a carriage return, and a blank criterion adds no line. The vendor is shown as
// the number read from it, so "0042" prints as "Vendor = 42", while purchase order and invoice are
// shown as typed.
std::string adjustmentReportFilter(const AdjustmentReportCriteria& criteria) {
    std::string filter;
    switch (criteria.processing) {
        case AdjustmentProcessing::All:
            filter += "All Adjustments\r";
            break;
        case AdjustmentProcessing::Processed:
            filter += "Processed Adjustments Only\r";
            break;
        case AdjustmentProcessing::NonProcessed:
            filter += "Unprocessed Adjustments Only\r";
            break;
    }
    if (typedNumber(criteria.vendor) != 0) {
        filter += "Vendor = " + std::to_string(typedNumber(criteria.vendor)) + "\r";
    }
    if (hasText(criteria.sku)) {
        filter += "SKU = " + trimmed(criteria.sku) + "\r";
    }
    if (hasText(criteria.poNumber)) {
        filter += "Purchase Order = " + criteria.poNumber + "\r";
    }
    if (hasText(criteria.invoiceNumber)) {
        filter += "Invoice = " + criteria.invoiceNumber + "\r";
    }
    return filter;
}

// Pairs with the ORDER BY choice in adjustmentReportRows(): both depend on the same sort, so a new
// sort value needs a case in each.
const char* adjustmentReportLayout(AdjustmentReportSort sort) {
    switch (sort) {
        case AdjustmentReportSort::Sku:
            return "InvAdj2";
        case AdjustmentReportSort::EffectiveDate:
            return "InvAdj3";
        case AdjustmentReportSort::Item:
            break;
    }
    return "InvAdj";
}

// Returns null when the journal cannot be opened; with no matching rows the result is an empty
// table, not null. The placeholders are positional, so each condition must add its values to
// params in the same order as its question marks.
std::unique_ptr<Table> adjustmentReportRows(core::Session& session,
                                            const AdjustmentReportCriteria& criteria) {
    Table* journal = journalTable(session);
    if (journal == nullptr) {
        return nullptr;
    }
    const std::string from = qualifiedName(*journal);
    auto layout = session.store().registry().layout("rpInvAdj");
    std::string columns;
    // The select list follows the field order of the layout that is also handed to fromQuery()
    // below.
    for (const platform::FieldDef& field : layout->fields()) {
        if (!columns.empty()) {
            columns += ", ";
        }
        // Returns to vendor and outgoing transfers are reported as negative: a stored qty of 5
        // comes out as -5 for type 2 or 4 and as 5 for a receipt.
        columns += field.columnName() == "qty"
                       ? "CASE WHEN transtype IN (2, 4) THEN -qty ELSE qty END"
                       : field.column();
    }
    // Both bounds are inclusive. The end date is always applied, which is why runreport() refuses
    // an empty one; an empty begin date leaves the start open.
    std::string where = " WHERE effectdate <= ?";
    std::vector<Value> params{Value(criteria.end)};
    if (!criteria.begin.isEmpty()) {
        where += " AND effectdate >= ?";
        params.emplace_back(criteria.begin);
    }
    // An empty datedone marks a row as not processed, so both cases compare with an empty Date,
    // and All adds no condition.
    if (criteria.processing == AdjustmentProcessing::Processed) {
        where += " AND datedone <> ?";
        params.emplace_back(Date());
    } else if (criteria.processing == AdjustmentProcessing::NonProcessed) {
        where += " AND datedone = ?";
        params.emplace_back(Date());
    }
    if (!criteria.includeOnOrder) {
        where += " AND transtype <> ?";
        params.emplace_back(int64_t{6});
    }
    if (const int64_t vendor = typedNumber(criteria.vendor); vendor != 0) {
        where += " AND vendornum = ?";
        params.emplace_back(vendor);
    }
    if (hasText(criteria.sku)) {
        where += " AND sku = ?";
        params.emplace_back(trimmed(criteria.sku));
    }
    // Presence of text decides here, not the number: a typed "0" looks for po_number 0, whereas a
    // vendor of "0" means no vendor filter.
    if (hasText(criteria.poNumber)) {
        where += " AND po_number = ?";
        params.emplace_back(typedNumber(criteria.poNumber));
    }
    if (hasText(criteria.invoiceNumber)) {
        // The invoice number is text in the journal and is matched by its numeric value:
        // the stored texts with that value are found first and matched as they are stored.
        const int64_t wanted = typedNumber(criteria.invoiceNumber);
        // Typed "123" therefore finds stored texts such as "123", " 00123" and "123-A", since
        // typedNumber() reads 123 from each.
        std::vector<Value> texts;
        auto statement =
            journal->database().connection().prepare("SELECT DISTINCT invoicenum FROM " + from);
        while (statement->step()) {
            const Value text = statement->column(0, platform::ValueKind::Text);
            if (typedNumber(text.text()) == wanted) {
                texts.push_back(text);
            }
        }
        // An empty IN list is not standard SQL, so a condition that is never true yields the empty
        // result instead.
        if (texts.empty()) {
            where += " AND 1 = 0";
        } else {
            where += " AND invoicenum IN (";
            for (size_t i = 0; i < texts.size(); ++i) {
                where += i == 0 ? "?" : ", ?";
                params.push_back(texts[i]);
            }
            where += ")";
        }
    }
    std::string order;
    switch (criteria.sort) {
        case AdjustmentReportSort::Item:
            order = " ORDER BY item, entdate, invadjnum";
            break;
        case AdjustmentReportSort::Sku:
            order = " ORDER BY sku, entdate, invadjnum";
            break;
        case AdjustmentReportSort::EffectiveDate:
            order = " ORDER BY effectdate, item, invadjnum";
            break;
    }
    // Names from the schema and fixed fragments make up the SQL text, while typed values travel in
    // params, so a quote in a SKU is plain data.
    return platform::WorkTable::fromQuery(session.store().work(), layout,
                                          "SELECT " + columns + " FROM " + from + where + order,
                                          params, "rpInvAdj");
}

// --- the SKU list -----------------------------------------------------------------------------

IadjrptSkuList::IadjrptSkuList(core::Session& session) {
    Table* stock = stockTable(session);
    // Without the stock table the list stays empty, and currentSku() then returns nothing.
    if (stock == nullptr) {
        return;
    }
    std::string columns;
    for (const platform::FieldDef& field : stock->schema().fields()) {
        // The size is taken before the push, so it equals the index this field is about to get: 2
        // for the third field.
        if (field.columnName() == "sku") {
            m_skuColumn = m_fields.size();
        }
        m_fields.push_back(field.name);
        columns += (columns.empty() ? "" : ", ") + field.column();
    }
    auto statement = stock->database().connection().prepare(
        "SELECT " + columns + " FROM " + qualifiedName(*stock) +
        " WHERE active = ? ORDER BY sku, _recno");
    // Parameters are numbered from 1, while the result columns read below are numbered from 0.
    statement->bind(1, Value(true));
    const auto& fields = stock->schema().fields();
    while (statement->step()) {
        std::vector<Value> row;
        // Column i of the result is field i, because the select list was built in the same schema
        // order. All rows are copied into memory, so later changes to the stock table do not show
        // in an open list.
        for (size_t i = 0; i < fields.size(); ++i) {
            row.push_back(
                statement->column(static_cast<int>(i), fields[i].kind(), fields[i].decimals));
        }
        m_rows.push_back(std::move(row));
    }
}

std::string IadjrptSkuList::cell(size_t row, size_t column) const {
    if (row >= m_rows.size() || column >= m_fields.size()) {
        return {};
    }
    return core::gridCellText(m_rows[row][column]);
}

// A row past the end is ignored and the earlier selection stays.
void IadjrptSkuList::setCurrentRow(size_t row) {
    if (row < m_rows.size()) {
        m_current = row;
    }
}

// Returns nothing when the current row is not a loaded one, as in an empty list.
std::optional<std::string> IadjrptSkuList::currentSku() const {
    if (m_current >= m_rows.size()) {
        return std::nullopt;
    }
    return trimmed(cell(m_current, m_skuColumn));
}

// --- the screen -------------------------------------------------------------------------------

Iadjrpt::Iadjrpt(core::Session& session) : m_session(session) {
    const Date today = session.clock().today();
    m_criteria.begin = today;
    m_criteria.end = today;
    // Read once, when the screen is created; it decides whether the vendor, purchase order and
    // invoice criteria take part.
    m_purchasing = config::rowLogical(session, "switches", "purch_odr");
}

void Iadjrpt::chooseRange(core::ReportRange range) {
    const core::DateRange dates =
        core::reportRange(range, m_session.clock().today(),
                          core::DateRange{m_criteria.begin, m_criteria.end}, kAllBegin);
    // The dates are assigned directly, since setBegin() and setEnd() would mark the range as
    // Custom.
    m_criteria.begin = dates.begin;
    m_criteria.end = dates.end;
    m_range = range;
}

void Iadjrpt::setBegin(Date date) {
    m_criteria.begin = date;
    m_range = core::ReportRange::Custom;
}

void Iadjrpt::setEnd(Date date) {
    m_criteria.end = date;
    m_range = core::ReportRange::Custom;
}

// The range becomes Custom once dateselt() returns, even if the date is unchanged.
void Iadjrpt::startDate() {
    guarded([&] {
        core::dateselt(m_session, m_criteria.begin);
        m_range = core::ReportRange::Custom;
    });
}

void Iadjrpt::endDate() {
    guarded([&] {
        core::dateselt(m_session, m_criteria.end);
        m_range = core::ReportRange::Custom;
    });
}

void Iadjrpt::setProcessing(AdjustmentProcessing processing) {
    m_criteria.processing = processing;
}

void Iadjrpt::setSort(AdjustmentReportSort sort) {
    m_criteria.sort = sort;
}

void Iadjrpt::setIncludeOnOrder(bool include) {
    m_criteria.includeOnOrder = include;
}

// Upper-cased because the query compares the SKU by equality; chooseSku() instead takes the stored
// spelling as it is.
void Iadjrpt::setSku(std::string_view sku) {
    m_criteria.sku = platform::upper(std::string(sku));
}

void Iadjrpt::chooseSku() {
    guarded([&] {
        IadjrptSkuList list(m_session);
        m_session.screens().show(list);
        // The row that is current when show() returns is taken, and it must be read before the
        // list goes out of scope. An empty list leaves the typed SKU alone.
        if (std::optional<std::string> sku = list.currentSku()) {
            m_criteria.sku = *sku;
        }
    });
}

// Input is ignored while purchasing is switched off, as in the purchase order and invoice setters.
void Iadjrpt::setVendor(std::string_view vendor) {
    if (m_purchasing) {
        m_criteria.vendor = std::string(vendor);
    }
}

void Iadjrpt::setPoNumber(std::string_view text) {
    if (m_purchasing) {
        m_criteria.poNumber = std::string(text);
    }
}

void Iadjrpt::setInvoiceNumber(std::string_view text) {
    if (m_purchasing) {
        m_criteria.invoiceNumber = std::string(text);
    }
}

void Iadjrpt::chooseVendor() {
    if (!m_purchasing) {
        return;
    }
    guarded([&] {
        const std::string chosen = lookupChoice(m_session, "Vendor_Lookup");
        // An empty result keeps the vendor already entered.
        if (!chosen.empty()) {
            m_criteria.vendor = chosen;
        }
    });
}

void Iadjrpt::runreport(AdjustmentReportOutput output) {
    guarded([&] {
        // Cleared on each run, so a focus request from an earlier failed attempt does not linger.
        m_focus = IadjrptFocus::None;
        if (m_criteria.end.isEmpty()) {
            m_session.ui().message(std::string(kAdjustmentReportNeedsEndText));
            m_focus = IadjrptFocus::EndDate;
            return;
        }
        // Works on a copy, so dropping the purchasing criteria affects the query and the filter
        // text but not what the screen holds.
        AdjustmentReportCriteria criteria = m_criteria;
        if (!m_purchasing) {
            criteria.vendor.clear();
            criteria.poNumber.clear();
            criteria.invoiceNumber.clear();
        }
        std::unique_ptr<Table> rows;
        {
            m_session.ui().showWait(std::string(kAdjustmentReportWaitText));
            // The destructor removes the wait notice even if the query throws. The enclosing block
            // ends before the checks below, so the notice is gone before a message appears.
            struct ClearWait {
                platform::Ui& ui;
                ~ClearWait() { ui.clearWait(); }
            } clear{m_session.ui()};
            rows = adjustmentReportRows(m_session, criteria);
        }
        if (rows == nullptr) {
            return;
        }
        if (rows->count() == 0) {
            m_session.ui().message(std::string(kAdjustmentReportNoDataText));
            return;
        }
        platform::ReportService* reports = m_session.context().reports();
        if (reports == nullptr) {
            return;
        }
        rows->goTop();
        platform::ReportRequest request;
        request.layout = adjustmentReportLayout(criteria.sort);
        // The request only borrows the table; rows still owns it and destroys it when this lambda
        // ends, so the pointer must not be used after that.
        request.rows = rows.get();
        request.values["begdate"] = Value(criteria.begin);
        request.values["enddate"] = Value(criteria.end);
        request.values["report_filter"] = Value(adjustmentReportFilter(criteria));
        request.output = output == AdjustmentReportOutput::Print
                             ? platform::ReportRequest::Output::PrintDialog
                             : platform::ReportRequest::Output::Preview;
        (void)reports->run(request);
    });
}

// --- the launcher -----------------------------------------------------------------------------

int iadjrpt(core::Session& session) {
    // The screen lives on the stack for the length of show(), so its criteria start afresh at each
    // launch.
    Iadjrpt screen(session);
    session.screens().show(screen);
    return 0;
}

void registerAdjustmentReportModules(core::Modules& modules) {
    // The module's arguments and the launcher's result, which is always 0, are both dropped.
    modules.add("iadjrpt",
                [](core::Session& session, const std::vector<Value>&) { (void)iadjrpt(session); });
}

}  // namespace quorvane::inventory
