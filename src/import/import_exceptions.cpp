/*
 * Keeps the staged orders that were not imported, with their lines, and reports on them.
 * copyImportExceptions moves copies of the rows from the staging tables to the exception tables,
 * hiding card numbers on the way, and l_import_exceptions then offers the report form. The form
 * gathers exceptions, and on request pending orders, into one work table that lives as a session
 * area for the length of a run. Both kinds of rows share its layout and are told apart by
 * `imported`, which the report's group header reads to word its text. The layout has to be
 * registered in the catalog before the form can print.
 */
#include "import/import_exceptions.h"

#include <memory>
#include <set>
#include <utility>

#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/card_helpers.h"
#include "platform/crypto/card_vault.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::import {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

const Date kAllBegin(1980, 1, 1);

// Takes off trailing blanks only, so a code with leading blanks keeps them and is sought with
// them.
std::string trimmed(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

// Turns a table that cannot be opened into an exception, so callers can use the reference without
// a test.
Table& openTable(core::Session& session, std::string_view name, std::string_view tag) {
    Table* table = core::dataSetTable(session, name, tag);
    if (table == nullptr) {
        throw std::runtime_error("The table " + std::string(name) + " cannot be opened.");
    }
    return *table;
}

/// A row of `into`'s layout with the fields of `from` that it has.
Record byName(const Record& from, const platform::TableSchema& into) {
    Record row(into);
    for (const platform::FieldDef& field : into.fields()) {
        // Fields unknown to the source keep the value a new record starts with, so the two layouts
        // may differ.
        if (from.has(field.name)) {
            row.set(field.name, from.get(field.name));
        }
    }
    return row;
}

}  // namespace

// Replaces a card number in the clear by its mask and fills the companion fields `_enc`, `_hmac`,
// `_first6` and `_last4`. A second call on the same row changes nothing, since a mask yields no
// first digits. Without a vault the number is still masked, but the encrypted text and the hash
// stay empty, so the full number cannot be had from this row again.
void protectCardField(Record& row, const std::string& field, std::string_view context,
                      platform::CardVault* vault) {
    // A layout without the encrypted companion is left alone. The other companions are not tested
    // for, so a layout that has `_enc` needs them as well.
    if (!row.has(field) || !row.has(field + "_enc")) {
        return;
    }
    const Value& value = row.get(field);
    const bool numeric = value.isInteger() || value.isDecimal();
    // Some layouts hold the number in a numeric field, where 0 stands for no number. It is turned
    // into text here, before the field is overwritten, and the steps below work from that text.
    const std::string clear =
        numeric ? (platform::integerOf(value) == 0 ? std::string()
                                                   : std::to_string(platform::integerOf(value)))
                : platform::alltrim(platform::textOf(value));
    const std::string first6 = platform::cardFirst6(clear);
    if (first6.empty()) {
        return;  // empty, a mask or a marker: nothing in the clear
    }
    const std::string digits = payments::NumbersOnly(clear);
    // A numeric field cannot hold mask characters, so it is set to 0 and the card can be
    // recognised by its first and last digits alone.
    row.set(field, numeric ? Value(int64_t{0}) : Value(platform::maskCardNumber(digits)));
    row.set(field + "_enc", Value(vault != nullptr ? vault->encrypt(digits, context) : ""));
    row.set(field + "_hmac", Value(vault != nullptr ? vault->keyedHash(digits) : ""));
    row.set(field + "_first6", Value(first6));
    row.set(field + "_last4", Value(platform::cardLast4(digits)));
}

// Reads the staging tables without changing them, prepares the copies in memory and writes them in
// one transaction. The result gives the number of orders and lines added by this call. A second
// call for the same batch would append the rows again, as nothing here looks for earlier copies.
ExceptionsCopy copyImportExceptions(core::Session& session, int64_t batchNumber) {
    Table& orders = openTable(session, "import_orders", "ordernum");
    Table& items = openTable(session, "import_items", "ordernum");
    Table& keptOrders = openTable(session, "import_exceptions_orders", "ordernum");
    Table& keptItems = openTable(session, "import_exceptions_items", "ordernum");
    const Date today = session.clock().today();

    // A line stays behind unless a staged row of its number was imported.
    std::set<int64_t> imported;
    std::vector<Record> newOrders;
    for (orders.goTop(); !orders.eof(); orders.skip()) {
        const int64_t number = platform::integerOf(orders.get("ordernum"));
        if (platform::logicalOf(orders.get("import"))) {
            imported.insert(number);
            continue;
        }
        Record row = byName(orders.record(), keptOrders.schema());
        row.set("impbatch", Value(batchNumber));
        row.set("impdate", Value(today));
        // A reason recorded by an earlier step is kept; a row without one was passed over, not
        // refused, and gets the standard text.
        if (trimmed(row.get("holdreason")).empty()) {
            row.set("holdreason", Value(std::string(kNotSelectedReason)));
        }
        newOrders.push_back(std::move(row));
    }
    std::vector<Record> newLines;
    for (items.goTop(); !items.eof(); items.skip()) {
        const int64_t number = platform::integerOf(items.get("ordernum"));
        // Lines of an order not imported, and lines whose order row is missing.
        if (imported.count(number) == 0) {
            newLines.push_back(byName(items.record(), keptItems.schema()));
        }
    }

    platform::CardVault* vault = nullptr;
    for (Record& row : newOrders) {
        // The vault is asked for when the first exception turns up, so a run without exceptions
        // does not need it. If none is to be had, the next row asks again and this row is masked
        // without an encrypted copy.
        if (vault == nullptr) {
            std::string error;
            vault = session.context().cardVault(error);
        }
        // The two fields are encrypted under different contexts, so whoever decrypts one must pass
        // the context that belongs to it.
        protectCardField(row, "card_num", kStagedCardContext, vault);
        protectCardField(row, "ccnum_alt", kStagedAltCardContext, vault);
        // The security code goes to the order only: an exception never keeps it.
        for (const char* field : {"cvv2", "cvv2_enc"}) {
            if (row.has(field)) {
                row.set(field, Value(""));
            }
        }
    }

    // Lines, descriptions and orders belong together, so the commit comes after the last of them.
    // The card fields were dealt with before this point, so no number in the clear is written to
    // the exception tables from them.
    platform::Transaction tx(keptOrders.database().connection());
    for (const Record& row : newLines) {
        (void)keptItems.append(row);
    }
    // Earlier runs' lines get their description too once the SKU exists.
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_iex", "sku");
    if (skumast != nullptr) {
        // The new lines are already in the table and are looked up along with the old ones. The
        // matches are gathered first and written after the walk, so the writes cannot shift it.
        std::vector<std::pair<int64_t, std::string>> described;
        for (keptItems.goTop(); !keptItems.eof(); keptItems.skip()) {
            const std::string sku = trimmed(keptItems.get("sku"));
            // A description that came with the line is not replaced.
            if (!trimmed(keptItems.get("desc")).empty() || sku.empty()) {
                continue;
            }
            if (skumast->seek(Value(sku), platform::SeekMode::Exact)) {
                described.emplace_back(keptItems.recno(), trimmed(skumast->get("defaultdsc")));
            }
        }
        for (const auto& [recno, desc] : described) {
            if (keptItems.go(recno)) {
                keptItems.replace("desc", Value(desc));
            }
        }
    }
    for (const Record& row : newOrders) {
        (void)keptOrders.append(row);
    }
    tx.commit();
    return {static_cast<int64_t>(newOrders.size()), static_cast<int64_t>(newLines.size())};
}

// The copy is made before the question is put, so a refusal skips the report and loses no
// exceptions.
void l_import_exceptions(core::Session& session, int64_t batchNumber) {
    (void)copyImportExceptions(session, batchNumber);
    if (session.ui().yesno(std::string(kPrintExceptionsQuestion))) {
        ImportExceptionsOrdersReport form(session);
        session.screens().show(form);
        form.rethrowPending();
    }
}

}  // namespace quorvane::import

namespace quorvane::import {

namespace {

// Pads with blanks on the left so that numbers sort correctly as text: with a width of 10, 95
// comes before 100, while unpadded "100" would come before "95". A number longer than the width is
// returned whole.
std::string rightAligned(int64_t number, size_t width) {
    std::string text = std::to_string(number);
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The blank between the names is there even when one of them is empty, so the result can begin or
// end with a blank; the report header trims it.
std::string fullName(const Value& first, const Value& last) {
    return platform::alltrim(platform::textOf(first)) + " " +
           platform::alltrim(platform::textOf(last));
}

/// The exception lines of the orders kept from `begin` to `end`: every kept order in the
/// range with every kept line of its staged number.
void appendExceptionRows(core::Session& session, Date begin, Date end, Table& into) {
    Table& orders = openTable(session, "import_exceptions_orders", "ordernum");
    core::ApartTable lines =
        core::dataSetApart(session, "import_exceptions_items", "_rpt", "ordernum");
    if (lines == nullptr) {
        return;
    }
    std::vector<Record> rows;
    for (orders.goTop(); !orders.eof(); orders.skip()) {
        const Value impdate = orders.get("impdate");
        const Date day = impdate.isDate() ? impdate.date() : Date();
        // Both end days belong to the range. A row without a date matches no range.
        if (day.isEmpty() || day < begin || end < day) {
            continue;
        }
        const int64_t number = platform::integerOf(orders.get("ordernum"));
        const std::string refno = trimmed(orders.get("refno"));
        // Holds what the lines of one order have in common; each line below starts from a copy. An
        // order with no kept line therefore adds no row to the report.
        Record base(into.schema());
        base.set("ie_odrnum", Value(number));
        base.set("refno", Value(refno));
        base.set("date", orders.get("date"));
        base.set("name", Value(fullName(orders.get("firstname"), orders.get("lastname"))));
        for (const char* field :
             {"addr", "addr2", "city", "state", "zipcode", "country", "phone", "subtotal",
              "shiptotal", "taxtotal", "odr_disc", "total", "pending", "holdreason", "impbatch"}) {
            base.set(field, orders.get(field));
        }
        // An exception has its staged number in `ie_odrnum` and 0 here, while a pending order has
        // it the other way round.
        base.set("ordernum", Value(int64_t{0}));
        // The group is the source's reference, since a staged number may come up again in a later
        // import.
        base.set("groupnum", Value(refno));
        base.set("imported", Value(false));
        base.set("pstatus", Value(std::string(10, ' ')));
        // The lines are in order-number sequence, so those of one order are adjacent: seek finds
        // the first and the loop stops at the first other number or at the end.
        for (bool found = lines->seek(Value(number), platform::SeekMode::Exact);
             found && !lines->eof() && platform::integerOf(lines->get("ordernum")) == number;
             lines->skip()) {
            Record row = base;
            row.set("sku", lines->get("sku"));
            row.set("desc", lines->get("desc"));
            row.set("qty", lines->get("qty"));
            row.set("ext_cost", lines->get("ext_cost"));
            rows.push_back(std::move(row));
        }
    }
    for (const Record& row : rows) {
        (void)into.append(row);
    }
}

/// Every line of the pending orders created from `begin` to `end` whose customer exists.
void appendPendingRows(core::Session& session, Date begin, Date end, Table& into) {
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto i = [&items](std::string_view f) { return core::columnOf(items, "i", f); };
    // Pairs of report field and source column. The lists drive both the select and the reading of
    // its result, so a field added here is picked up in both places.
    const std::vector<std::pair<const char*, const char*>> fromOrder = {
        {"refno", "oth_odrnum"},   {"date", "odr_date"},    {"subtotal", "subtotal"},
        {"shiptotal", "shipping"}, {"taxtotal", "tax"},     {"odr_disc", "odr_disc"},
        {"total", "odr_total"},    {"pending", "pending"},  {"holdreason", "holdreason"},
        {"impbatch", "impbatch"},  {"ordernum", "ordernum"}};
    const std::vector<std::pair<const char*, const char*>> fromLine = {
        {"sku", "item"}, {"qty", "quanto"}, {"ext_cost", "it_total"}};
    std::string select = o("custnum");
    for (const auto& [into_, field] : fromOrder) {
        select += ", " + o(field);
    }
    for (const auto& [into_, field] : fromLine) {
        select += ", " + i(field);
    }
    // The table and column names are put into the text, while the values are bound below in the
    // order of the placeholders: pending, begin, end.
    const std::string sql = "SELECT " + select + " FROM " + core::sqlSource(orders) + " o JOIN " +
                            core::sqlSource(items) + " i ON " + i("ordernum") + " = " +
                            o("ordernum") + " WHERE " + o("pending") + " = ? AND " +
                            o("createdate") + " >= ? AND " + o("createdate") + " <= ? ORDER BY " +
                            o("ordernum") + ", i._recno";
    std::unique_ptr<platform::Statement> st = orders.database().connection().prepare(sql);
    st->bindAll({Value(true), Value(begin), Value(end)});
    // The customer number has no place in the report row, so it travels beside it until the
    // customer is looked up.
    struct Pending {
        int64_t custnum;
        Record row;
    };
    std::vector<Pending> found;
    while (st->step()) {
        Record row(into.schema());
        // Columns are read by position, in the order the select was built: 0 is the customer
        // number, 1 to 11 come from the order and 12 to 14 from the line. Changing one loop
        // without the other would put values in the wrong fields.
        int at = 0;
        const int64_t custnum = platform::integerOf(st->column(at++, platform::ValueKind::Integer));
        for (const auto& [target, field] : fromOrder) {
            // The source column's own kind and decimals decide how the value is read, since the
            // query result is not described by a report layout.
            const platform::FieldDef& def = core::fieldOf(orders, field);
            row.set(target, st->column(at++, def.kind(), def.decimals));
        }
        for (const auto& [target, field] : fromLine) {
            const platform::FieldDef& def = core::fieldOf(items, field);
            row.set(target, st->column(at++, def.kind(), def.decimals));
        }
        found.push_back({custnum, std::move(row)});
    }
    // The statement is released before the lookups and appends begin; the rows wait in `found`.
    st.reset();
    core::ApartTable cust = core::dataSetApart(session, "cust", "_iex", "custnum");
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_iexr", "sku");
    for (Pending& pending : found) {
        // A missing customer drops the row, whereas a missing SKU further down merely leaves the
        // description unfilled.
        if (cust == nullptr || !cust->seek(Value(pending.custnum), platform::SeekMode::Exact)) {
            continue;
        }
        Record& row = pending.row;
        const int64_t number = platform::integerOf(row.get("ordernum"));
        row.set("ie_odrnum", Value(int64_t{0}));
        row.set("name", Value(fullName(cust->get("firstname"), cust->get("lastname"))));
        for (const char* field :
             {"addr", "addr2", "city", "state", "zipcode", "country", "phone"}) {
            row.set(field, cust->get(field));
        }
        const std::string sku = trimmed(row.get("sku"));
        if (skumast != nullptr && !sku.empty() &&
            skumast->seek(Value(sku), platform::SeekMode::Exact)) {
            row.set("desc", skumast->get("defaultdsc"));
        }
        // Padded to ten places so the groups of pending orders sort by number.
        row.set("groupnum", Value(rightAligned(number, 10)));
        // Marks the row as an order that exists in the system. The group header chooses its
        // wording by this field and not by `pending`.
        row.set("imported", Value(true));
        row.set("pstatus", Value(std::string(kExceptionsPendingStatus)));
        (void)into.append(row);
    }
}

}  // namespace

// Builds the work table anew for each report. The reference belongs to the session area, so it is
// valid until that area is closed, which is the caller's task once the rows have been used.
Table& gatherExceptions(core::Session& session, Date begin, Date end, bool includePending) {
    const platform::WaitNotice wait(session.ui(), " Gathering data for report... ");
    // Removes the rows of an earlier report, also one that ended before it could close its table.
    session.closeArea(kExceptionsWorkTable);
    Table& into = session.addArea(platform::WorkTable::create(
        session.store().work(),
        session.store().registry().layout(std::string(kExceptionsWorkTable)),
        std::string(kExceptionsWorkTable)));
    // The rows are appended first and sorted by the order set at the end, so it does not matter
    // which kind comes first.
    appendExceptionRows(session, begin, end, into);
    if (includePending) {
        appendPendingRows(session, begin, end, into);
    }
    (void)into.setOrder("rptorder");
    into.goTop();
    return into;
}

// --- the report form ------------------------------------------------------------------------

ImportExceptionsOrdersReport::ImportExceptionsOrdersReport(core::Session& session)
    : m_session(session), m_dates(session, core::ReportRange::Today, kAllBegin) {}

void ImportExceptionsOrdersReport::pickBegdate() {
    guarded([this] { m_dates.pickBegin(); });
}

void ImportExceptionsOrdersReport::pickEnddate() {
    guarded([this] { m_dates.pickEnd(); });
}

void ImportExceptionsOrdersReport::preview() {
    run(false);
}

void ImportExceptionsOrdersReport::print() {
    run(true);
}

// Preview and print differ in the output chosen and in nothing else. The work table is closed on
// both ways out, after the message for an empty range and after the report.
void ImportExceptionsOrdersReport::run(bool print) {
    guarded([this, print] {
        m_lastRows.clear();
        Table& rows = gatherExceptions(m_session, m_dates.begin(), m_dates.end(), m_includePending);
        if (rows.count() == 0) {
            m_session.ui().message(std::string(kExceptionsNoRowsText));
            m_session.closeArea(kExceptionsWorkTable);
            return;
        }
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            // Notes the rows in report order as reference, SKU and status. An exception's status
            // is blank and trimmed away, so reference A17 with SKU X1 reads "A17|X1|".
            m_lastRows.push_back(trimmed(rows.get("refno")) + "|" + trimmed(rows.get("sku")) + "|" +
                                 trimmed(rows.get("pstatus")));
        }
        platform::ReportRequest request;
        request.layout = std::string(kExceptionsReportLayout);
        request.output = print ? platform::ReportRequest::Output::PrintDialog
                               : platform::ReportRequest::Output::PreviewPrintDialog;
        (void)core::reportOverRows(m_session, request, rows, {}, "rptorder");
        m_session.closeArea(kExceptionsWorkTable);
    });
}

namespace {

// A negative `decimals` leaves the column's number format as it is, whereas 0 is a real setting
// and asks for whole numbers.
platform::ReportColumn column(std::string caption, std::string field, double width,
                              int decimals = -1) {
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    if (decimals >= 0) {
        made.format.decimals = decimals;
    }
    return made;
}

}  // namespace

// The names in the columns and groups are fields of the work table, so a field renamed there must
// be renamed here too.
void registerImportExceptionsLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kExceptionsReportLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {
        platform::TextLine{.text = std::string(ImportExceptionsOrdersReport::kHeading)}};
    layout.columns = {column("SKU", "sku", 90), column("Description", "desc", 200),
                      column("Qty", "qty", 40), column("Ext. Cost", "ext_cost", 65, 2)};
    // One group per order: an exception by its reference, a pending order by its number;
    // its header carries the order's own values once.
    platform::GroupLevel byOrder;
    byOrder.field = "groupnum";
    byOrder.header = [](const Record& row, const platform::ReportValues&) {
        // `imported` is true for rows from appendPendingRows and false for exceptions.
        const bool pending = platform::logicalOf(row.get("imported"));
        // The padding of `groupnum` is trimmed for display. Pending order 4711 with reference W9
        // begins "PENDING Order 4711  Ref W9"; an exception with reference A17 and staged number
        // 12 begins "Exception Ref A17  Staged #12".
        std::string text =
            pending ? "PENDING Order " + platform::alltrim(platform::textOf(row.get("groupnum")))
                    : "Exception Ref " + trimmed(row.get("refno")) + "  Staged #" +
                          std::to_string(platform::integerOf(row.get("ie_odrnum")));
        // An exception already shows its reference in the opening words, so it is added for
        // pending orders alone, and not when it is blank.
        if (pending && !trimmed(row.get("refno")).empty()) {
            text += "  Ref " + trimmed(row.get("refno"));
        }
        const Value date = row.get("date");
        // A row without a date leaves the place empty instead of failing.
        text += "  " + (date.isDate() ? date.date().toMdy() : std::string()) + "  " +
                platform::alltrim(platform::textOf(row.get("name"))) + ", " +
                trimmed(row.get("addr")) + ", " + trimmed(row.get("city")) + " " +
                trimmed(row.get("state")) + " " + trimmed(row.get("zipcode")) + "  Batch " +
                std::to_string(platform::integerOf(row.get("impbatch"))) + "  Total " +
                platform::decimalOf(row.get("total")).toString(2) +
                "  Reason: " + trimmed(row.get("holdreason"));
        return text;
    };
    // Sums the extended costs of the lines in the group. The total in the header is the order's
    // own and can differ, for example by tax, shipping or discount.
    byOrder.totals = {{"ext_cost", platform::Aggregate::Sum}};
    layout.groups = {std::move(byOrder)};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::import
