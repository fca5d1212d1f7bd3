/*
 * Runs the dialogs of a back-order release: the choice between all SKUs and listed ones, the keyed
 * SKU list, and the list of lines marked for release. Both list screens copy a session work table
 * into rows when built and use a row's record number to write changes back, so table and rows stay
 * in step. The free functions show a screen and then return its outcome, which starts as cancelled
 * or false, so closing it any other way counts as a refusal. Marking a line also takes its
 * quantity from `TempSkuList`, so marks and free quantities must change together.
 */
#include "release/bo_release_screens.h"

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "core/grid_sort.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/stock_availability.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "release/list_flags.h"
#include "release/pending_orders.h"

namespace quorvane::release {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kLines = "BkOdrTmp";
constexpr std::string_view kFreeQuantities = "TempSkuList";

Table& openArea(core::Session& session, std::string_view alias) {
    return openWorkArea(session, alias, "back-order release work table");
}

/// A SKU as `skumast` keys it: no surrounding blanks, capitals, cut to the field's width.
std::string keyedSku(std::string_view typed) {
    // The cut can fall right after an inner blank, hence the second trim: with 20 characters typed
    // and a blank as the 18th, at most 17 remain.
    std::string sku = platform::upper(platform::alltrim(typed));
    if (sku.size() > BkOrlSku::kSkuWidth) {
        sku = platform::rtrim(sku.substr(0, BkOrlSku::kSkuWidth));
    }
    return sku;
}

bool isYes(std::string_view selrls) {
    // Trailing blanks are ignored but case is not: "Yes  " counts as yes, "YES" does not.
    return platform::rtrim(std::string(selrls)) == kYes;
}

}  // namespace

// --- relsopts ---------------------------------------------------------------------------

void RelsOpts::setOption(int option) {
    // Any other number leaves the option as it was, so `ok` can hand on only 1 or 2.
    if (option == kAll || option == kSelected) {
        m_option = option;
    }
}

void RelsOpts::ok() {
    m_choice = m_option;
    close();
}

void RelsOpts::cancel() {
    m_choice = kCancelled;
    close();
}

int relsopts(core::Session& session) {
    RelsOpts screen;
    session.screens().show(screen);
    return screen.choice();
}

// --- bkorlsku ---------------------------------------------------------------------------

BkOrlSku::BkOrlSku(core::Session& session) : m_session(session) {
    load();
}

Table& BkOrlSku::srchtemp() {
    return openArea(m_session, kSrchtemp);
}

// Reads the rows with no order set, so they do not move about as SKUs are keyed. At least one row
// exists afterwards, which lets `keySku` and `downArrow` index `m_current` without a check.
void BkOrlSku::load() {
    Table& table = srchtemp();
    const platform::KeptPlace kept(table);
    (void)table.setOrder("");
    m_rows.clear();
    for (table.goTop(); !table.eof(); table.skip()) {
        m_rows.push_back({table.recno(), trimmedText(table, "sku"), trimmedText(table, "desc")});
    }
    if (m_rows.empty()) {
        // The run always gives one blank row; a list without one still takes a first SKU.
        platform::Record blank(table.schema());
        // The blank row goes into the table too, because `store` needs a record number to write
        // to.
        const int64_t recno = table.append(blank);
        m_rows.push_back({recno, "", ""});
    }
    m_current = 0;
}

void BkOrlSku::store(const ReleaseSkuRow& row) {
    Table& table = srchtemp();
    const platform::KeptPlace kept(table);
    // When the record cannot be reached, nothing is written and the change lives on in `m_rows`
    // alone.
    if (table.go(row.recno)) {
        table.replace({{"sku", Value(row.sku)}, {"desc", Value(row.desc)}});
    }
}

void BkOrlSku::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

// Checks in turn for a blank cell, a set, a known SKU and an unknown one. Only a refused set or a
// Yes to re-entering holds the cursor in the cell.
bool BkOrlSku::keySku(std::string_view typed) {
    bool leaves = true;
    guarded([this, &leaves, sku = keyedSku(typed)] {
        ReleaseSkuRow& row = m_rows[static_cast<size_t>(m_current)];
        row.sku = sku;
        if (sku.empty()) {
            row.desc.clear();
            store(row);
            return;
        }
        // This handle belongs to the call and goes when the lambda ends. A null one counts as SKU
        // not found, so the user is asked rather than the entry refused outright.
        const std::unique_ptr<Table> skumast =
            core::openDataSetApart(m_session, "skumast", "_relsku", "sku");
        const bool found =
            skumast != nullptr && skumast->seek(Value(sku), platform::SeekMode::Exact);
        if (found && platform::logicalOf(skumast->get("setsku"))) {
            m_session.ui().message(std::string(kSetRefused));
            row.sku.clear();
            row.desc.clear();
            leaves = false;
        } else if (found) {
            row.desc = trimmedText(*skumast, "defaultdsc");
        } else if (m_session.ui().yesno(std::string(kReenter))) {
            row.sku.clear();
            row.desc.clear();
            leaves = false;
        } else {
            // The SKU itself stays in the row, so `save` keeps it like a known one; the
            // description is the only sign that it was not found.
            row.desc = std::string(kNotFoundDesc);
        }
        // Cleared rows are stored as well, otherwise the table would still hold the SKU keyed
        // there before.
        store(row);
    });
    return leaves;
}

bool BkOrlSku::downArrow() {
    bool moved = false;
    guarded([this, &moved] {
        if (m_rows[static_cast<size_t>(m_current)].sku.empty()) {
            m_session.ui().message(std::string(kBlankSku));
            return;
        }
        // A row is added only from the last one; higher up, the cursor just moves onto the row
        // below.
        if (m_current + 1 == static_cast<int>(m_rows.size())) {
            Table& table = srchtemp();
            const platform::KeptPlace kept(table);
            platform::Record blank(table.schema());
            // Growing the vector may move its rows, so no reference to a row may be held across
            // this line.
            m_rows.push_back({table.append(blank), "", ""});
        }
        ++m_current;
        moved = true;
    });
    return moved;
}

void BkOrlSku::upArrow() {
    if (m_current > 0) {
        --m_current;
    }
}

void BkOrlSku::save() {
    guarded([this] {
        // The run reads every listed row; a repeat is blanked so each SKU is served once.
        std::set<std::string> seen;
        for (ReleaseSkuRow& row : m_rows) {
            // Blank rows are skipped before the insert, so they never count as repeats. The first
            // holder wins: rows A, B, A become A, B, blank.
            if (!row.sku.empty() && !seen.insert(row.sku).second) {
                row.sku.clear();
                row.desc.clear();
                store(row);
            }
        }
        m_result = true;
        close();
    });
}

void BkOrlSku::cancel() {
    guarded([this] {
        // SKUs were written to `srchtemp` as they were keyed and stay there after a Yes; the false
        // result alone marks the list as abandoned.
        if (m_session.ui().yesno(std::string(kExitQuestion))) {
            m_result = false;
            close();
        }
    });
}

bool bkorlsku(core::Session& session) {
    BkOrlSku screen(session);
    session.screens().show(screen);
    return screen.result();
}

// --- bkorlord ---------------------------------------------------------------------------

BkOrlOrd::BkOrlOrd(core::Session& session) : m_session(session) {
    load();
}

Table& BkOrlOrd::bkodrtmp() {
    return openArea(m_session, kLines);
}

Table& BkOrlOrd::tempSkuList() {
    return openArea(m_session, kFreeQuantities);
}

// Follows whatever order the table stands in, so `sortBy` has to sort first and load afterwards.
void BkOrlOrd::load() {
    Table& table = bkodrtmp();
    const platform::KeptPlace kept(table);
    m_rows.clear();
    for (table.goTop(); !table.eof(); table.skip()) {
        ReleaseLineRow row;
        row.recno = table.recno();
        row.custnum = platform::integerOf(table.get("custnum"));
        row.firstname = trimmedText(table, "firstname");
        row.lastname = trimmedText(table, "lastname");
        row.company = trimmedText(table, "company");
        row.item = trimmedText(table, "item");
        row.quanto = platform::integerOf(table.get("quanto"));
        row.avail = platform::integerOf(table.get("avail"));
        row.descrip = trimmedText(table, "descrip");
        row.dispodrnum = trimmedText(table, "dispodrnum");
        const Value& date = table.get("odr_date");
        row.odr_date =
            date.isDate() && !date.date().isEmpty() ? date.date().toMdy() : std::string();
        // Stored texts lose their trailing blanks: "No " comes back as "No".
        row.selrls = std::string(isYes(trimmedText(table, "selrls")) ? kYes : kNo);
        row.sku = trimmedText(table, "sku");
        row.ordernum = platform::integerOf(table.get("ordernum"));
        m_rows.push_back(std::move(row));
    }
    // Keeps the cursor inside a shorter list: position 4 with 3 rows left becomes 2, and an empty
    // list gives 0.
    if (m_current >= static_cast<int>(m_rows.size())) {
        m_current = m_rows.empty() ? 0 : static_cast<int>(m_rows.size()) - 1;
    }
}

void BkOrlOrd::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void BkOrlOrd::sortBy(std::string_view field) {
    // Positions change with the sort but record numbers do not, so the current line is found again
    // by its record number.
    const int64_t recno = m_rows.empty() ? 0 : m_rows[static_cast<size_t>(m_current)].recno;
    core::Sort_Grid_column(bkodrtmp(), field);
    load();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].recno == recno) {
            m_current = static_cast<int>(i);
        }
    }
}

void BkOrlOrd::sortByColumn(int column) {
    guarded([this, column] {
        if (column < 0 || column >= static_cast<int>(kColumns.size())) {
            return;
        }
        // The sort field can differ from the one shown: "Order #" shows `dispodrnum` but sorts on
        // the numeric `ordernum`.
        sortBy(kColumns[static_cast<size_t>(column)].sortField);
    });
}

void BkOrlOrd::doubleClick(int row, int column) {
    // Columns 0 to 8 switch the line. A double click on 9 (Date) or 10 (Release?) does not even
    // move the cursor.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 ||
        column >= kSwitchingColumns) {
        return;
    }
    m_current = row;
    updsel();
}

// Changes the mark in both table and row, which spares a reload, but not the free quantities: the
// caller has to adjust those.
void BkOrlOrd::setSelrls(ReleaseLineRow& row, std::string_view selrls) {
    Table& table = bkodrtmp();
    const platform::KeptPlace kept(table);
    if (table.go(row.recno)) {
        table.replace("selrls", Value(std::string(selrls)));
    }
    row.selrls = std::string(selrls);
}

void BkOrlOrd::updsel() {
    guarded([this] {
        if (m_rows.empty()) {
            return;
        }
        ReleaseLineRow& row = m_rows[static_cast<size_t>(m_current)];
        // Going back to "No " needs no stock check, as it only returns what the line took. With 5
        // free and a quantity of 3, Yes leaves 2 and No brings back 5.
        if (isYes(row.selrls)) {
            inventory::UpdChildQty(m_session, row.sku, row.quanto, kFreeQuantities, "sku", "qty",
                                   "+");
            setSelrls(row, kNo);
            return;
        }
        int64_t available = 0;
        if (!inventory::ReleaseThis(m_session, row.sku, row.quanto, available)) {
            m_session.ui().message(std::string(kInsufficient));
            return;
        }
        // Taken off only after `ReleaseThis` has agreed; doing it earlier would make the check
        // count this line's own quantity against it.
        inventory::UpdChildQty(m_session, row.sku, row.quanto, kFreeQuantities, "sku", "qty", "-");
        setSelrls(row, kYes);
    });
}

void BkOrlOrd::allNo() {
    guarded([this] {
        std::vector<int64_t> recnos;
        for (ReleaseLineRow& row : m_rows) {
            recnos.push_back(row.recno);
            row.selrls = std::string(kNo);
        }
        // With no lines there is nothing to replace, but the free quantities below are still
        // reset.
        if (!recnos.empty()) {
            bkodrtmp().replaceRows(recnos, {{"selrls", Value(std::string(kNo))}});
        }
        Table& free = tempSkuList();
        const platform::KeptPlace kept(free);
        for (free.goTop(); !free.eof(); free.skip()) {
            // Restoring from `saveqty` instead of adding back line by line gives the starting
            // figure whatever mix of marks stood before.
            free.replace("qty", Value(platform::integerOf(free.get("saveqty"))));
        }
    });
}

void BkOrlOrd::boReleaseReport() {
    guarded([this] {
        Table& table = bkodrtmp();
        // Sorting alternates on a list already in item order: leave that one as it is.
        if (platform::upper(table.order()) != "ITEM") {
            // This reloads the rows too, so the screen stays in item order after the report.
            sortBy("item");
        }
        const bool everyLine = m_session.ui().yesno(std::string(kReportQuestion));
        std::function<bool(const platform::Record&)> marked;
        // Left empty when the user wants every line; otherwise it applies the same Yes test as the
        // screen, so report and list agree.
        if (!everyLine) {
            marked = [](const platform::Record& line) {
                return isYes(platform::textOf(line.get("selrls")));
            };
        }
        platform::ReportRequest request;
        request.layout = std::string(kBoReleaseReportLayout);
        request.output = platform::ReportRequest::Output::Preview;
        (void)core::reportOverRows(m_session, request, table, std::move(marked));
    });
}

void BkOrlOrd::save() {
    guarded([this] {
        // Only the confirmation is recorded here; the marks already stand in `BkOdrTmp` from each
        // switch. Answering No leaves the screen open.
        if (m_session.ui().yesno(std::string(kReleaseQuestion))) {
            m_result = true;
            close();
        }
    });
}

void BkOrlOrd::cancel() {
    guarded([this] {
        if (m_session.ui().yesno(std::string(kExitQuestion))) {
            m_result = false;
            close();
        }
    });
}

bool bkorlord(core::Session& session) {
    BkOrlOrd screen(session);
    session.screens().show(screen);
    return screen.result();
}

}  // namespace quorvane::release
