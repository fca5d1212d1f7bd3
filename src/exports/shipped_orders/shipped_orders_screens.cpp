/*
 * Runs the two screens of the shipped-orders export: a batch history filtered by date, and the
 * pick list opened from it for a new or an old batch. The history screen first tries to finish
 * broken-off runs, then reads its list; after each visit to the pick screen it reads the list
 * again. The pick screen works on its own rows and hands them to exportShippedOrders() to be
 * recorded. There, selections change only in a new batch and the report prints only for an old
 * one.
 */
#include "exports/shipped_orders/shipped_orders_screens.h"

#include <algorithm>

#include "core/date_pickers.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "exports/accounting/export_run_lock.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Date;
using platform::Value;

// Starts each row as "Yes" whatever the caller passed. For an old batch this stays so, since
// toggle(), allYes() and allNo() change nothing there, and a re-export covers all its listed
// orders.
ExportShippedOrdersPick::ExportShippedOrdersPick(core::Session& session, std::string mode,
                                                 int64_t expnum, std::vector<ShippedOrder> rows)
    : m_session(session), m_mode(std::move(mode)), m_expnum(expnum), m_rows(std::move(rows)) {
    for (ShippedOrder& o : m_rows) {
        o.selected = true;
    }
}

namespace {

std::string mdyText(Date d) { return d.isEmpty() ? std::string() : d.toMdy(); }

}  // namespace

std::vector<std::string> ExportShippedOrdersPick::rowCells(size_t row) const {
    if (row >= m_rows.size()) {
        return {};
    }
    const ShippedOrder& o = m_rows[row];
    return {std::to_string(o.ordernum), std::to_string(o.custnum), o.lastname, o.firstname,
            mdyText(o.odrDate), o.odrTotal.round(2).toString(2), o.phone,
            o.selected ? "Yes" : "No"};
}

int ExportShippedOrdersPick::selectedCount() const {
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(),
                                          [](const ShippedOrder& o) { return o.selected; }));
}

std::string ExportShippedOrdersPick::countText() const {
    return "Number of Orders Selected: " + std::to_string(selectedCount()) + " of " +
           std::to_string(m_rows.size());
}

void ExportShippedOrdersPick::toggle(int row) {
    // The sign is tested before the cast to size_t; a row of -1 would otherwise become a huge
    // index.
    if (isNew() && row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_rows[static_cast<size_t>(row)].selected = !m_rows[static_cast<size_t>(row)].selected;
    }
}

void ExportShippedOrdersPick::allYes() {
    for (ShippedOrder& o : m_rows) {
        // In a new batch this gives true for each row; in an old one isNew() is false and the row
        // keeps its value.
        o.selected = o.selected || isNew();
    }
}

void ExportShippedOrdersPick::allNo() {
    if (isNew()) {
        for (ShippedOrder& o : m_rows) {
            o.selected = false;
        }
    }
}

void ExportShippedOrdersPick::printReport() {
    guarded([&] {
        if (isNew()) {
            return;
        }
        platform::Ui& ui = m_session.ui();
        if (!ui.yesno("Print report of the selected orders?")) {
            ui.message(platform::MessageKind::Message, "Report printing cancelled.");
            return;
        }
        platform::Store& store = m_session.store();
        const std::shared_ptr<const platform::TableSchema> layout =
            store.registry().layout(kShippedPickRows);
        (void)m_session.closeArea(kShippedPickRows);
        platform::Table& rows = m_session.addArea(
            platform::WorkTable::create(store.work(), layout, std::string(kShippedPickRows)));
        // Copies the "No" rows too; the filter given to reportOverRows() picks the "Yes" rows by
        // this text, so both places must use the same spelling.
        for (const ShippedOrder& o : m_rows) {
            platform::Record row(*layout);
            row.set("oth_odrnum", Value(o.othOdrnum));
            row.set("ordernum", Value(o.ordernum));
            row.set("custnum", Value(o.custnum));
            row.set("lastname", Value(o.lastname));
            row.set("firstname", Value(o.firstname));
            row.set("phone", Value(o.phone));
            row.set("odr_date", Value(o.odrDate));
            row.set("odr_total", Value(o.odrTotal));
            row.set("fxshipdate", Value(o.fxshipdate));
            row.set("shipvia", Value(o.shipvia));
            row.set("smname", Value(o.smname));
            row.set("shiptrack", Value(o.shiptrack));
            row.set("shipcost", Value(o.shipcost));
            row.set("selected", Value(o.selected ? "Yes" : "No"));
            (void)rows.append(row);
        }
        platform::ReportRequest request;
        request.layout = std::string(kShippedPickLayout);
        request.values["vn_batchno"] = Value(m_expnum);
        request.output = m_session.isSupportLogin() && m_session.login.debugmode
                             ? platform::ReportRequest::Output::Preview
                             : platform::ReportRequest::Output::PrintDefault;
        (void)core::reportOverRows(m_session, std::move(request), rows, [](const platform::Record& r) {
            return platform::alltrim(platform::textOf(r.get("selected"))) == "Yes";
        });
        (void)m_session.closeArea(kShippedPickRows);
    });
}

// Reads the folder only from an already open `datacfg`, and gives an empty text when it is not
// open or has no current row. The upper case is for show: changeFolder() hands the stored spelling
// to the chooser.
std::string ExportShippedOrdersPick::folderText() const {
    platform::Table* datacfg = m_session.area("datacfg");
    if (datacfg == nullptr || datacfg->eof()) {
        return {};
    }
    return platform::upper(platform::alltrim(platform::textOf(datacfg->get("expshpdir"))));
}

void ExportShippedOrdersPick::changeFolder() {
    guarded([&] {
        platform::Table* datacfg = m_session.area("datacfg");
        if (datacfg == nullptr) {
            core::OPENTABLE(m_session, "datacfg", m_session.dataSet.datadir);
            datacfg = m_session.area("datacfg");
        }
        if (datacfg == nullptr || datacfg->eof()) {
            return;
        }
        const std::optional<std::string> folder = m_session.ui().chooseFolder(
            "Export Directory:", platform::alltrim(platform::textOf(datacfg->get("expshpdir"))));
        // No choice or an empty one leaves the stored folder alone.
        if (folder && !folder->empty()) {
            datacfg->replace("expshpdir", Value(*folder));
        }
    });
}

void ExportShippedOrdersPick::exportOrders() {
    guarded([&] {
        if (!m_session.ui().yesno("Export selected orders?")) {
            return;
        }
        // The count is checked after the question, so an empty selection gets the question first
        // and then the refusal.
        if (selectedCount() == 0) {
            m_session.ui().message(platform::MessageKind::Message,
                                   "You must select at least one order to be included in an export.");
            return;
        }
        // Number 0 asks for a new batch. A result of -1 is kept in m_exported and the screen
        // closes all the same.
        m_exported = exportShippedOrders(m_session, m_rows, isNew() ? 0 : m_expnum);
        close();
    });
}

ExportShippedOrdersBatches::ExportShippedOrdersBatches(core::Session& session)
    : m_session(session), m_dates(session, core::ReportRange::Last10Days, core::kAllBeginEmpty) {
    {
        // The inner block ends the lock object before the list is read. When the lock is not held,
        // recovery is skipped and the history still opens.
        ExportRunLock lock(session, "export_shipped_orders_batches", 1);
        if (lock.held()) {
            (void)recoverShippedOrderBatches(session);
        }
    }
    rebuild();
}

const std::vector<core::ReportRange>& ExportShippedOrdersBatches::rangeRows() {
    static const std::vector<core::ReportRange> rows =
        core::reportRangeRows(core::ReportRangeExtra::Last10Days);
    return rows;
}

void ExportShippedOrdersBatches::chooseRange(core::ReportRange range) {
    if (std::find(rangeRows().begin(), rangeRows().end(), range) == rangeRows().end()) {
        return;
    }
    m_dates.choose(range);
    rebuild();
}

void ExportShippedOrdersBatches::pickBegDate() {
    m_dates.pickBegin();
    rebuild();
}

void ExportShippedOrdersBatches::pickEndDate() {
    m_dates.pickEnd();
    rebuild();
}

std::vector<std::string> ExportShippedOrdersBatches::rowCells(size_t row) const {
    if (row >= m_list.size()) {
        return {};
    }
    const Batch& b = m_list[row];
    return {std::to_string(b.expnum), mdyText(b.expdate), b.exptime, std::to_string(b.nooforders),
            b.salestotal.round(2).toString(2)};
}

void ExportShippedOrdersBatches::setBegDate(Date d) {
    m_dates.setBegin(d);
    rebuild();
}

void ExportShippedOrdersBatches::setEndDate(Date d) {
    m_dates.setEnd(d);
    rebuild();
}

void ExportShippedOrdersBatches::setSortByDate(bool byDate) {
    m_byDate = byDate;
    rebuild();
}

void ExportShippedOrdersBatches::rebuild() {
    // Cleared before the table is opened, so a failed opening leaves an empty list rather than the
    // previous range's batches.
    m_list.clear();
    std::unique_ptr<platform::Table> batches =
        core::openDataSetApart(m_session, "export_shipped_orders_batches", "_shphist");
    if (!batches) {
        return;
    }
    for (const platform::Record& r : batches->readAll()) {
        Batch b;
        b.expnum = platform::integerOf(r.get("expnum"));
        // A value that is not a date becomes the empty date.
        b.expdate = r.get("expdate").isDate() ? r.get("expdate").date() : Date();
        const Date beg = m_dates.begin();
        const Date end = m_dates.end();
        // Both ends are inclusive and an empty end is open: from 1 March to 10 March a batch of 10
        // March stays and one of 11 March is left out; with no begin date, one of 28 February
        // stays too.
        if ((!beg.isEmpty() && b.expdate < beg) || (!end.isEmpty() && b.expdate > end)) {
            continue;
        }
        b.exptime = platform::alltrim(platform::textOf(r.get("exptime")));
        b.nooforders = platform::integerOf(r.get("nooforders"));
        b.salestotal = platform::decimalOf(r.get("salestotal"));
        m_list.push_back(std::move(b));
    }
    // The batch number breaks ties, so equal dates keep a fixed order: 7 and 6 of 2 March and 5 of
    // 3 March list as 6, 7, 5 by date and as 5, 6, 7 by number.
    std::stable_sort(m_list.begin(), m_list.end(), [&](const Batch& a, const Batch& b) {
        if (m_byDate && a.expdate != b.expdate) {
            return a.expdate < b.expdate;
        }
        return a.expnum < b.expnum;
    });
}

void ExportShippedOrdersBatches::newBatch() {
    guarded([&] {
        ExportShippedOrdersPick pick(m_session, "NEW", 0, offeredShippedOrders(m_session));
        m_session.screens().show(pick);
        // Read again after show() returns, so a batch recorded there is listed if its date lies in
        // the range.
        rebuild();
    });
}

void ExportShippedOrdersBatches::chooseBatch(int row) {
    guarded([&] {
        if (row < 0 || row >= static_cast<int>(m_list.size())) {
            return;
        }
        // Copied out of the list, because rebuild() below clears m_list and would leave a
        // reference dangling.
        const int64_t expnum = m_list[static_cast<size_t>(row)].expnum;
        ExportShippedOrdersPick pick(m_session, "OLD", expnum, shippedBatchOrders(m_session, expnum));
        m_session.screens().show(pick);
        rebuild();
    });
}

void registerShippedOrdersModules(core::Modules& modules) {
    modules.add("export_shipped_orders_batches",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    // The module's arguments are ignored; the screen is a local object that ends
                    // when show() returns.
                    ExportShippedOrdersBatches screen(session);
                    session.screens().show(screen);
                });
}

}  // namespace quorvane::exports
