/*
 * Checks the staged orders, then lets the operator decide in a grid which are imported and which
 * are held as pending. Building the grid runs Import_Order_Evaluation over the staged orders,
 * which writes its findings back to the table; readLines then turns the rows into shown lines and
 * readItems loads the items of the current one. The table holds the truth: changes are written
 * there first and the lines are read again from it, so positions in the list can shift and rows
 * are tracked by record number. Customer settings are kept apart, in the current process row.
 * import_orders_grid shows the grid and returns whether the import button was pressed.
 */
#include "import/import_grid.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/customer_duplicates.h"
#include "import/customer_matching.h"
#include "import/import_orders_report.h"
#include "import/import_run.h"
#include "import/staging.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::import {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Work area whose current row supplies `imp_code` and the customer settings. It is looked up, not
// opened, here: without a current row, settings read as empty or 0 and writes to them are dropped.
constexpr std::string_view kPrograms = "import_orders_programs";

/// The current process row, or nullptr when none is open or it stands at its end.
Table* processRow(core::Session& session) {
    Table* programs = session.area(kPrograms);
    return programs == nullptr || programs->eof() ? nullptr : programs;
}

// Trims both ends, so a field holding only blanks counts as empty in the checks below and padding
// does not disturb comparisons.
std::string trimmed(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

/// The call reasons that make a customer only.
bool customerOnlyReason(std::string_view reason) {
    return reason == "PROSPECT ONLY" || reason == "CATALOG REQUEST" || reason == "CUSTOMER SERVICE";
}

// One staged item line, reduced to what the evaluation needs: the item code to look up and the
// amount to add up.
struct StagedLine {
    std::string item;
    Decimal extCost;
};

// Reads the lines with a query of their own, in record order, so the evaluation reports missing
// items in the order they were staged.
std::vector<StagedLine> stagedLines(core::Session& session, int64_t ordernum) {
    Table& items = core::storedTable(session, kImportItems);
    std::unique_ptr<platform::Statement> st = items.database().connection().prepare(
        "SELECT " + core::columnOf(items, "i", "item") + ", " +
        core::columnOf(items, "i", "ext_cost") + " FROM " + core::sqlSource(items) + " i WHERE " +
        core::columnOf(items, "i", "ordernum") + " = ? ORDER BY i._recno");
    st->bindAll({Value(ordernum)});
    // The amount is read with the field's declared number of decimals, because the sum is later
    // compared for exact equality.
    const int decimals = core::fieldOf(items, "ext_cost").decimals;
    std::vector<StagedLine> lines;
    while (st->step()) {
        lines.push_back(
            {platform::alltrim(platform::textOf(st->column(0, platform::ValueKind::Text))),
             platform::decimalOf(st->column(1, platform::ValueKind::Number, decimals))});
    }
    return lines;
}

/// The order already stored under `othOdrnum`; 0 when there is none.
int64_t orderStoredAs(core::Session& session, const std::string& othOdrnum) {
    // A table that could not be opened gives 0 just as a number not found does, so in both cases
    // the caller goes on as if the order were new.
    core::ApartTable orders = core::dataSetApart(session, "orders", "_ioe", "oth_odrnum");
    if (orders == nullptr || !orders->seek(Value(othOdrnum), platform::SeekMode::Exact)) {
        return 0;
    }
    return platform::integerOf(orders->get("ordernum"));
}

}  // namespace

// --- the evaluation ---------------------------------------------------------------------------

void Import_Order_Evaluation(core::Session& session, Record& stagedRow) {
    Record& row = stagedRow;
    // Notes are collected here behind the text already stored and go into the row once, after the
    // last check. `holdreason` is the short reason for the hold; this is the running list of
    // findings.
    std::string odrstatus = platform::rtrim(platform::textOf(row.get("odrstatus")));
    const auto addNote = [&odrstatus](std::string_view message) {
        // The separator is added only between notes: "A" followed by "B" gives "A\r\rB", with
        // nothing in front of the first.
        if (!odrstatus.empty()) {
            odrstatus += "\r\r";
        }
        odrstatus += message;
    };
    // Holds the order and puts the message before the earlier reason, so the latest finding is
    // read first. With ZIP code and city both missing, `holdreason` starts with the city text,
    // then the ZIP text, then what was there before, while the notes keep the order of the checks.
    const auto pendInFront = [&](std::string_view message) {
        row.set("pending", Value(true));
        row.set("holdreason",
                Value(std::string(message) + " " + platform::textOf(row.get("holdreason"))));
        addNote(message);
    };
    const int64_t ordernum = platform::integerOf(row.get("ordernum"));

    const std::string refno = trimmed(row, "refno");
    // Without a reference number there is nothing to look up, so the duplicate check is skipped.
    if (!refno.empty()) {
        Table* programs = processRow(session);
        const std::string impCode =
            programs == nullptr ? std::string() : platform::textOf(programs->get("imp_code"));
        // The lookup must use the number in the form in which orders store it, so
        // storedOtherOrderNumber builds it from the version code, import code, reference and order
        // number; the bare reference need not match.
        const int64_t existing = orderStoredAs(
            session, storedOtherOrderNumber(session.startup.versioncode, impCode, refno, ordernum));
        // A duplicate is deselected rather than made pending, and its message replaces the earlier
        // reason. Staged order 12 already stored as 3407 gives "Order# 12 exists as # 3407". The
        // remaining checks still run and can add to that reason or replace it.
        if (existing != 0) {
            const std::string message = fmt::format("Order# {} exists as # {}", ordernum, existing);
            row.set("import", Value(false));
            row.set("holdreason", Value(message));
            addNote(message);
        }
    }
    // One of the three names is enough; the order is held only when all of them are blank.
    if (trimmed(row, "firstname").empty() && trimmed(row, "lastname").empty() &&
        trimmed(row, "company").empty()) {
        pendInFront(kInsufficientCustomerText);
    }
    if (trimmed(row, "zipcode").empty()) {
        pendInFront(kZipcodeMissingText);
    }
    if (trimmed(row, "city").empty()) {
        pendInFront(kCityMissingText);
    }
    // This replaces the whole `holdreason`, including texts put in front by the checks above, so
    // it has to stay after them. The pending flag and the collected notes are not touched.
    if (customerOnlyReason(trimmed(row, "callreason"))) {
        row.set("holdreason", Value(std::string(kProspectReason)));
    }
    const std::vector<StagedLine> lines = stagedLines(session, ordernum);
    Decimal itemTotal;
    for (const StagedLine& line : lines) {
        itemTotal = itemTotal + line.extCost;
    }
    // The lines must add up to the subtotal plus the discount, so the subtotal counts as already
    // reduced. Lines of 40.00 and 15.00 agree with a subtotal of 50.00 and a discount of 5.00; a
    // difference of one cent holds the order.
    if (itemTotal !=
        platform::decimalOf(row.get("subtotal")) + platform::decimalOf(row.get("odr_disc"))) {
        pendInFront(kItemTotalMismatchText);
    }
    // Both tables are opened once for all lines of the order, and not at all when it has none.
    if (!lines.empty()) {
        core::ApartTable skus = core::dataSetApart(session, "skus", "_ioe", "item");
        core::ApartTable skumast = core::dataSetApart(session, "skumast", "_ioe", "sku");
        for (const StagedLine& line : lines) {
            // The lookup takes two steps: the item code leads to a SKU in `skus`, and that SKU
            // must exist in `skumast`. A table that did not open counts as a miss for the line.
            if (skus == nullptr || !skus->seek(Value(line.item), platform::SeekMode::Exact)) {
                row.set("pending", Value(true));
                // Set, not put in front: with several failing lines `holdreason` keeps only the
                // last failure, while the notes name each one with its code.
                row.set("holdreason", Value(std::string(kItemNotFoundText)));
                addNote(std::string(kItemNotFoundText) + "    ITEM: " + line.item);
                // Without a `skus` row there is no SKU to look for in the master, so the second
                // lookup is left out for this line.
                continue;
            }
            const std::string sku = platform::alltrim(platform::textOf(skus->get("sku")));
            if (skumast == nullptr || !skumast->seek(Value(sku), platform::SeekMode::Exact)) {
                row.set("pending", Value(true));
                row.set("holdreason", Value(std::string(kSkuNotFoundText)));
                addNote(std::string(kSkuNotFoundText) + "    SKU: " + sku);
            }
        }
    }
    row.set("odrstatus", Value(odrstatus));

    // Record number 0 marks a row that does not stand in the table. Its results stay in the
    // caller's record and nothing is stored.
    if (row.recno() == 0) {
        return;
    }
    Table& staged = core::storedTable(session, kImportOrders);
    // Only the four fields the evaluation can change are written; the rest of the stored row is
    // left alone.
    staged.replaceRows({row.recno()}, {{"import", row.get("import")},
                                       {"pending", row.get("pending")},
                                       {"holdreason", row.get("holdreason")},
                                       {"odrstatus", row.get("odrstatus")}});
}

// --- the reason dialog ------------------------------------------------------------------------

ImportOrdersPendingReason::ImportOrdersPendingReason(std::string reason, int width)
    : m_reason(platform::cutToWidth(platform::rtrim(reason), static_cast<size_t>(width))),
      m_width(width) {}

// The text is cut to the width given at construction, which the grid takes from the `holdreason`
// field, so the reason handed back fits the column.
void ImportOrdersPendingReason::setReason(std::string_view text) {
    m_reason = platform::cutToWidth(text, static_cast<size_t>(m_width));
}

// --- the grid ---------------------------------------------------------------------------------

namespace {

/// The grid's exact rule: names and addresses the same, ZIP codes on five characters, the
/// card agreeing (a side without a card agrees); company is not compared.
std::optional<int64_t> exactMatch(core::Session& session, const Record& row) {
    Table& cust = core::storedTable(session, "cust");
    MatchRule rule(cust.database().connection().dialect());
    rule.text("c.lastname", trimmed(row, "lastname"), TextMatch::Same);
    rule.text("c.firstname", trimmed(row, "firstname"), TextMatch::Same);
    rule.text("c.addr", trimmed(row, "addr"), TextMatch::Same);
    rule.text("c.addr2", trimmed(row, "addr2"), TextMatch::Same);
    // Only the first five characters count, so "30301-1234" and "30301" agree.
    rule.text("c.zipcode", trimmed(row, "zipcode"), TextMatch::Same, 5);
    rule.cardAgrees("c.cardnum_hmac", stagedCardHash(session, row));
    Table& found = buildTmpdups(session, rule);
    // Exactly one customer is required. With two or more candidates the choice is not clear, and
    // the caller gets no match, just as with none.
    if (found.recordCount() != 1) {
        return std::nullopt;
    }
    found.goTop();
    return platform::integerOf(found.get("custnum"));
}

}  // namespace

// Connects the grid to the real report and customer dialogs. The grid tests the entries for being
// set before it calls them, so a caller may pass a set with some left empty and those steps are
// skipped.
ImportGridCalls standardImportGridCalls() {
    ImportGridCalls calls;
    calls.report = [](core::Session& session) { import_orders_report(session); };
    calls.exactMatch = exactMatch;
    calls.needSelectCust = [](core::Session& session, const Record& row) {
        return need_select_cust(session, row, "");
    };
    calls.custdups = [](core::Session& session, const Record& row) {
        (void)custdups(session, billToDupsRequest(session, row, CallLocation::From_grid));
    };
    return calls;
}

ImportOrdersGrid::ImportOrdersGrid(core::Session& session, std::string sourceCode,
                                   ImportGridCalls calls)
    : m_session(session),
      m_sourceCode(std::move(sourceCode)),
      m_calls(std::move(calls)),
      m_support(session.isSupportLogin() && session.login.debugmode) {
    Table& staged = core::storedTable(m_session, kImportOrders);
    (void)staged.setOrder("ordernum");
    // The record numbers are gathered before any evaluation, because evaluating writes to this
    // same table and would disturb a walk still in progress.
    std::vector<int64_t> recnos;
    for (staged.goTop(); !staged.eof(); staged.skip()) {
        recnos.push_back(staged.recno());
    }
    // Each evaluation seeks in orders, skus and skumast: open them once for all rows.
    const core::ReusedApartTables reused(m_session);
    for (int64_t recno : recnos) {
        if (staged.go(recno)) {
            // The evaluation works on this copy and stores its results by record number; a row
            // that can no longer be reached is skipped.
            Record row = staged.record();
            Import_Order_Evaluation(m_session, row);
        }
    }
    readLines();
    // The count covers all staged orders, so the question appears when at least one is pending.
    // Yes narrows the list to orders that are pending or not selected.
    if (m_pended > 0 && m_session.ui().yesno(std::string(kPendingFilterQuestion), true)) {
        m_filter = GridFilter::PendingOrNotSelected;
        readLines();
    }
    toFirstRow();
}

void ImportOrdersGrid::readLines() {
    const int64_t currentRecno = m_current >= 0 && static_cast<size_t>(m_current) < m_lines.size()
                                     ? m_lines[static_cast<size_t>(m_current)].recno
                                     : 0;
    m_lines.clear();
    m_pended = 0;
    m_orders = 0;
    Table& staged = core::storedTable(m_session, kImportOrders);
    (void)staged.setOrder("ordernum");
    for (staged.goTop(); !staged.eof(); staged.skip()) {
        const Record& row = staged.record();
        GridOrderLine line;
        line.recno = staged.recno();
        line.import = platform::logicalOf(row.get("import"));
        line.pending = platform::logicalOf(row.get("pending"));
        // Both counts are taken before the filter, so they describe the whole staging table and
        // not just the lines shown.
        ++m_orders;
        if (line.pending) {
            ++m_pended;
        }
        // An order that is neither selected nor pending shows under PendingOrNotSelected but not
        // under PendingOnly; a selected order without a hold shows only under All.
        const bool shown =
            m_filter == GridFilter::All || (m_filter == GridFilter::PendingOnly && line.pending) ||
            (m_filter == GridFilter::PendingOrNotSelected && (line.pending || !line.import));
        if (!shown) {
            continue;
        }
        line.status = platform::rtrim(platform::textOf(row.get("holdreason")));
        line.refno = platform::rtrim(platform::textOf(row.get("refno")));
        line.date = platform::boxText(row, "date");
        line.name = trimmed(row, "firstname") + " " + trimmed(row, "lastname");
        line.city = platform::rtrim(platform::textOf(row.get("city")));
        line.state = platform::rtrim(platform::textOf(row.get("state")));
        line.zipcode = platform::rtrim(platform::textOf(row.get("zipcode")));
        line.country = platform::rtrim(platform::textOf(row.get("country")));
        line.shipping = platform::boxText(row, "shiptotal");
        line.tax = platform::boxText(row, "taxtotal");
        line.total = platform::boxText(row, "total");
        m_lines.push_back(std::move(line));
    }
    m_current = -1;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].recno == currentRecno) {
            m_current = static_cast<int>(i);
        }
    }
    // If the remembered order is now hidden or gone, the first line takes over. `m_current` is
    // therefore -1 exactly when the list is empty, which the other methods rely on before
    // indexing.
    if (m_current < 0 && !m_lines.empty()) {
        m_current = 0;
    }
    readItems();
}

// Loads the items of the current line, and leaves the list empty when there is no such line or its
// row cannot be reached. It also leaves the staged table standing on the current order.
void ImportOrdersGrid::readItems() {
    m_items.clear();
    if (m_current < 0) {
        return;
    }
    Table& staged = core::storedTable(m_session, kImportOrders);
    if (!staged.go(m_lines[static_cast<size_t>(m_current)].recno)) {
        return;
    }
    const int64_t ordernum = platform::integerOf(staged.get("ordernum"));
    Table& items = core::storedTable(m_session, kImportItems);
    const auto column = [&items](std::string_view field) {
        return core::columnOf(items, "i", field);
    };
    std::unique_ptr<platform::Statement> st = items.database().connection().prepare(
        "SELECT " + column("sku") + ", " + column("desc") + ", " + column("qty") + ", " +
        column("ext_cost") + " FROM " + core::sqlSource(items) + " i WHERE " + column("ordernum") +
        " = ? ORDER BY i._recno");
    st->bindAll({Value(ordernum)});
    const platform::FieldDef& qty = core::fieldOf(items, "qty");
    const platform::FieldDef& extCost = core::fieldOf(items, "ext_cost");
    while (st->step()) {
        // The two numbers pass through a record with the items' schema because boxText formats a
        // value by its field in a record; the query result alone does not carry that.
        Record shown(items.schema());
        shown.set("qty", st->column(2, qty.kind(), qty.decimals));
        shown.set("ext_cost", st->column(3, extCost.kind(), extCost.decimals));
        m_items.push_back(
            {platform::rtrim(platform::textOf(st->column(0, platform::ValueKind::Text))),
             platform::rtrim(platform::textOf(st->column(1, platform::ValueKind::Text))),
             platform::boxText(shown, "qty"), platform::boxText(shown, "ext_cost")});
    }
}

void ImportOrdersGrid::setCurrent(int line) {
    guarded([this, line] {
        // A position outside the list is ignored, and choosing the line that is already current
        // does not query its items again.
        if (line < 0 || static_cast<size_t>(line) >= m_lines.size() || line == m_current) {
            return;
        }
        m_current = line;
        readItems();
    });
}

// Positions the table before calling `write`, because replacing acts on the current record. If the
// row is not found, nothing is written and the caller is not told.
void ImportOrdersGrid::writeRow(int64_t recno, const std::function<void(platform::Table&)>& write) {
    Table& staged = core::storedTable(m_session, kImportOrders);
    if (staged.go(recno)) {
        write(staged);
    }
}

void ImportOrdersGrid::toFirstRow() {
    m_current = m_lines.empty() ? -1 : 0;
    readItems();
}

void ImportOrdersGrid::setImport(int line, bool on) {
    guarded([this, line, on] {
        if (line < 0 || static_cast<size_t>(line) >= m_lines.size()) {
            return;
        }
        // Made current before the reload, so readLines can find the same order again afterwards.
        // If the change makes the filter hide it, the first shown line becomes current.
        m_current = line;
        writeRow(m_lines[static_cast<size_t>(line)].recno,
                 [on](Table& staged) { staged.replace("import", Value(on)); });
        readLines();
    });
}

void ImportOrdersGrid::setPending(int line, bool on) {
    guarded([this, line, on] {
        if (line < 0 || static_cast<size_t>(line) >= m_lines.size()) {
            return;
        }
        m_current = line;
        const int64_t recno = m_lines[static_cast<size_t>(line)].recno;
        // Releasing an order also clears its reason, including one written by the evaluation, and
        // asks nothing.
        if (!on) {
            writeRow(recno, [](Table& staged) {
                staged.replace({{"pending", Value(false)}, {"holdreason", Value(std::string())}});
            });
            readLines();
            return;
        }
        Table& staged = core::storedTable(m_session, kImportOrders);
        if (!staged.go(recno)) {
            return;
        }
        // The flag is stored before the dialog opens, so the order stays pending however the
        // dialog is left, even with an empty reason.
        staged.replace("pending", Value(true));
        ImportOrdersPendingReason dialog(platform::textOf(staged.get("holdreason")),
                                         platform::recordWidth(staged.record(), "holdreason"));
        m_session.screens().show(dialog);
        // Goes to the row by its record number again, so the write does not depend on where the
        // table stands after the dialog.
        writeRow(recno,
                 [&dialog](Table& row) { row.replace("holdreason", Value(dialog.reason())); });
        readLines();
    });
}

namespace {

// Collects every row the table gives, whatever the grid's filter hides, so the bulk buttons reach
// orders that are not on screen. The walk leaves the table at its end, and the callers must
// position it again before using a current row.
std::vector<int64_t> allStagedRows(Table& staged) {
    std::vector<int64_t> recnos;
    for (staged.goTop(); !staged.eof(); staged.skip()) {
        recnos.push_back(staged.recno());
    }
    return recnos;
}

}  // namespace

void ImportOrdersGrid::importAll() {
    guarded([this] {
        Table& staged = core::storedTable(m_session, kImportOrders);
        // Selects all staged orders but leaves pending flags and reasons as they are, so an order
        // can be both selected and pending.
        staged.replaceRows(allStagedRows(staged), {{"import", Value(true)}});
        readLines();
        toFirstRow();
    });
}

void ImportOrdersGrid::importNone() {
    guarded([this] {
        Table& staged = core::storedTable(m_session, kImportOrders);
        // The counterpart of importAll: only the selection is cleared, holds and their reasons
        // stay.
        staged.replaceRows(allStagedRows(staged), {{"import", Value(false)}});
        readLines();
        toFirstRow();
    });
}

// Asks once for a reason and gives it to all staged orders. The current order supplies the text
// the dialog starts with, so without a current line nothing happens.
void ImportOrdersGrid::pendAll() {
    guarded([this] {
        if (m_current < 0) {
            return;
        }
        Table& staged = core::storedTable(m_session, kImportOrders);
        if (!staged.go(m_lines[static_cast<size_t>(m_current)].recno)) {
            return;
        }
        ImportOrdersPendingReason dialog(platform::textOf(staged.get("holdreason")),
                                         platform::recordWidth(staged.record(), "holdreason"));
        m_session.screens().show(dialog);
        const std::string reason = platform::rtrim(dialog.reason());
        // A blank reason changes no row. This differs from setPending, where the order is held
        // even without a text.
        if (!platform::alltrim(reason).empty()) {
            staged.replaceRows(allStagedRows(staged),
                               {{"pending", Value(true)}, {"holdreason", Value(reason)}});
        }
        readLines();
        toFirstRow();
    });
}

void ImportOrdersGrid::pendNone() {
    guarded([this] {
        Table& staged = core::storedTable(m_session, kImportOrders);
        // Clears the reason of all rows, also of those that were not pending, such as an order
        // deselected as a duplicate. The selection itself does not change.
        staged.replaceRows(allStagedRows(staged),
                           {{"pending", Value(false)}, {"holdreason", Value(std::string())}});
        readLines();
        toFirstRow();
    });
}

void ImportOrdersGrid::setPendingOnly(bool on) {
    guarded([this, on] {
        // Switching off always leads to the full list, also when the grid had started with the
        // pending or not selected orders.
        m_filter = on ? GridFilter::PendingOnly : GridFilter::All;
        readLines();
    });
}

// Shows the full list while the report runs, then goes back to PendingOnly or All, depending on
// the tick read beforehand. The tick has to be read first because the next step overwrites the
// filter.
void ImportOrdersGrid::printReport() {
    guarded([this] {
        const bool ticked = pendingOnlyTicked();
        m_filter = GridFilter::All;
        readLines();
        if (m_calls.report) {
            m_calls.report(m_session);
        }
        m_filter = ticked ? GridFilter::PendingOnly : GridFilter::All;
        readLines();
    });
}

void ImportOrdersGrid::importButton() {
    guarded([this] {
        m_filter = GridFilter::All;
        readLines();
        // Set before closing, because import_orders_grid reads this flag once the screen is gone
        // to tell its caller to go on with the import.
        m_importData = true;
        close();
    });
}

// --- the process's customer settings ----------------------------------------------------------

std::string ImportOrdersGrid::processField(std::string_view name) const {
    // Reads from whatever process row is current at the time of the call; nothing is cached, so a
    // written setting shows up at the next read.
    Table* programs = processRow(m_session);
    return programs == nullptr ? std::string() : platform::textOf(programs->get(name));
}

void ImportOrdersGrid::writeProcessField(std::string_view name, const Value& value) {
    if (Table* programs = processRow(m_session)) {
        programs->replace(name, value);
    }
}

std::string ImportOrdersGrid::addressCase() const {
    std::string stored = platform::upper(processField("caddrcase"));
    // Blanks are removed and case is ignored, so "Proper case" becomes "PROPERCASE" and matches
    // the second choice. Anything else, including an empty setting or no process row, gives the
    // third.
    stored.erase(std::remove(stored.begin(), stored.end(), ' '), stored.end());
    if (stored.starts_with("UPPERCASE")) {
        return std::string(kAddressCases[0]);
    }
    if (stored.starts_with("PROPERCASE")) {
        return std::string(kAddressCases[1]);
    }
    return std::string(kAddressCases[2]);
}

void ImportOrdersGrid::setAddressCase(std::string_view caption) {
    guarded([this, caption] {
        // Only one of the known captions is stored, spelled as given; other text leaves the
        // setting unchanged.
        if (std::find(std::begin(kAddressCases), std::end(kAddressCases), caption) !=
            std::end(kAddressCases)) {
            writeProcessField("caddrcase", Value(std::string(caption)));
        }
    });
}

std::string ImportOrdersGrid::dedup() const {
    // Only "YES", in any case and with blanks around it, selects the first choice; an empty field
    // or no process row gives the second.
    return platform::upper(platform::alltrim(processField("dedup"))) == "YES"
               ? std::string(kDedupChoices[0])
               : std::string(kDedupChoices[1]);
}

void ImportOrdersGrid::setDedup(std::string_view choice) {
    guarded([this, choice] {
        // The choice must match exactly, including its case; anything else is ignored.
        if (choice == kDedupChoices[0] || choice == kDedupChoices[1]) {
            writeProcessField("dedup", Value(std::string(choice)));
        }
    });
}

// Returns the stored number as it is; the limits are applied only by setLevel.
int ImportOrdersGrid::level() const {
    Table* programs = processRow(m_session);
    return programs == nullptr ? 0
                               : static_cast<int>(platform::integerOf(programs->get("ddupe_lvl")));
}

void ImportOrdersGrid::setLevel(int level) {
    // Out-of-range values are moved to the nearest limit, not refused: 7 is stored as 3 and -1 as
    // 0.
    guarded(
        [this, level] { writeProcessField("ddupe_lvl", Value(int64_t{std::clamp(level, 0, 3)})); });
}

// --- the support buttons ----------------------------------------------------------------------

StagedRowsBrowse::StagedRowsBrowse(core::Session& session, std::string_view formName,
                                   std::string alias)
    : TableGrid(session, std::string(formName), std::move(alias)) {
    // One set of rules serves both browse forms: no editing, and the card and security code
    // columns are listed as masked.
    core::TableGridRules rules;
    rules.readOnly = true;
    rules.hideSafeForms = true;
    rules.masked = {"card_num", "ccnum_alt", "cardnum", "payccnum", "cvv2"};
    setRules(std::move(rules));
}

void ImportOrdersGrid::browseOrders() {
    guarded([this] {
        // The support condition is tested here as well as at the button's place on the form, so a
        // call from anywhere else does nothing in an ordinary login.
        if (!m_support) {
            return;
        }
        (void)core::storedTable(m_session, kImportOrders);
        StagedRowsBrowse browse(m_session, StagedRowsBrowse::kOrdersForm,
                                std::string(kImportOrders));
        m_session.screens().show(browse);
        // Reading the lines again also puts the staged table back in `ordernum` order and on the
        // current order after the browse has used it.
        readLines();
    });
}

void ImportOrdersGrid::browseItems() {
    guarded([this] {
        if (!m_support) {
            return;
        }
        (void)core::storedTable(m_session, kImportItems);
        StagedRowsBrowse browse(m_session, StagedRowsBrowse::kItemsForm, std::string(kImportItems));
        m_session.screens().show(browse);
        readLines();
    });
}

// Tries the exact match first and stops there if one customer is found; otherwise it asks whether
// a choice among similar customers is needed. Either way the staged order itself is not changed.
void ImportOrdersGrid::dupCheck() {
    guarded([this] {
        if (!m_support || m_current < 0) {
            return;
        }
        Table& staged = core::storedTable(m_session, kImportOrders);
        if (!staged.go(m_lines[static_cast<size_t>(m_current)].recno)) {
            return;
        }
        // A copy, so the customer lookups can move the staged table without changing the order
        // being checked.
        const Record row = staged.record();
        if (m_calls.exactMatch) {
            if (const std::optional<int64_t> custnum = m_calls.exactMatch(m_session, row)) {
                // The number is right-aligned in ten places: 4821 is shown after six blanks.
                m_session.ui().messblue(std::string(kExactMatchText) +
                                        fmt::format("{:>10}", *custnum) + "\r\r" +
                                        std::string(kExactMatchTail));
                // The duplicates work table is closed on this early return as well as at the end,
                // so the next check does not find it open.
                m_session.closeArea(kDupsTable);
                return;
            }
        }
        // The dialog opens only when a choice is needed. If none is needed, or that check is not
        // set, the message says the customer is not in the database.
        if (m_calls.needSelectCust && m_calls.needSelectCust(m_session, row)) {
            if (m_calls.custdups) {
                m_calls.custdups(m_session, row);
            }
        } else {
            m_session.ui().messblue(std::string(kNotInDatabaseText));
        }
        m_session.closeArea(kDupsTable);
    });
}

// --- the module -------------------------------------------------------------------------------

bool import_orders_grid(core::Session& session, std::string_view sourceCode) {
    // Constructing the grid already evaluates the orders and may ask the filter question, all
    // before the screen is shown. Results are therefore stored even if the operator then leaves
    // without importing.
    ImportOrdersGrid grid(session, std::string(sourceCode));
    session.screens().show(grid);
    return grid.importData();
}

}  // namespace quorvane::import
