/*
 * Runs the screens of the store export over tables that other code builds and owns. The batch list
 * builds a candidate table and hands it to the pick screen, which judges it, filters it and starts
 * the run. The run calls back here for the user's choice of orders and for the list of refusals.
 * Screens show copies of table rows, so whatever changes a filter, a sort or a flag must refresh
 * the copy or write to both places. The tables are held by reference and have to outlive the
 * screen that shows them.
 */
#include "exports/store_to_main_site/store_export_screens.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/date_pickers.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "exports/store_to_main_site/check_export_criteria.h"
#include "exports/store_to_main_site/exp2dvp_settings.h"
#include "exports/store_to_main_site/store_export_candidates.h"
#include "exports/store_to_main_site/store_export_run.h"
#include "order_entry/view_only_order.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Date;
using platform::integerOf;
using platform::logicalOf;
using platform::Record;
using platform::Table;
using platform::textOf;
using platform::Value;

namespace {

constexpr std::string_view kSelectOrder = "You must select an order to view.";

// Stripping the blanks lets a value be compared with a shorter literal: a flag stored as "No " in
// three characters equals "No" after trimming.
std::string trimmed(const Record& row, std::string_view field) {
    return platform::alltrim(textOf(row.get(field)));
}

// A value that is not a date and a date that is empty both give an empty string, so callers need
// no check of their own.
std::string dateText(const Value& value) {
    return value.isDate() && !value.date().isEmpty() ? value.date().toMdy() : std::string();
}

std::string moneyText(const Value& value) {
    return platform::decimalOf(value).toString(2);
}

/// The eight columns the pick and the selection screens show of an order row; the last is
/// the row's own flag.
std::vector<std::string> orderCells(const Record& row, std::string_view flag) {
    // The flag goes into its cell untrimmed, unlike the names and the phone, so a stored "No " may
    // keep its trailing blank.
    return {std::to_string(integerOf(row.get("ordernum"))),
            std::to_string(integerOf(row.get("custnum"))),
            trimmed(row, "lastname"),
            trimmed(row, "firstname"),
            dateText(row.get("odr_date")),
            moneyText(row.get("odr_total")),
            trimmed(row, "phone"),
            textOf(row.get(flag))};
}

/// "View Order" of the pick and the selection screens.
void viewOrderOf(core::Session& session, const Record* row) {
    // A null row stands for "nothing highlighted"; both screens pass it when their current index
    // is -1.
    if (row == nullptr) {
        session.ui().message(std::string(kSelectOrder));
        return;
    }
    (void)order_entry::editOrderOfCustomer(session, row->get("custnum"),
                                           integerOf(row->get("ordernum")));
}

/// The batch row of `exp2dvp` numbered `expnum`; nullopt when there is none.
std::optional<Record> batchRow(core::Session& session, int64_t expnum) {
    // A table that cannot be opened and a batch number that is not found give the same empty
    // result. The record is returned by value, because the table handle ends with this function.
    std::unique_ptr<Table> batches = core::openDataSetApart(session, "exp2dvp", "_pick", "expnum");
    if (!batches || !batches->seek(Value(expnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return batches->record();
}

}  // namespace

const std::vector<std::string>& batchRangeNames() {
    // The list is built on the first call and kept for the life of the program, so the returned
    // reference stays valid and later calls cost nothing.
    static const std::vector<std::string> names =
        core::reportRangeNamesWith(core::ReportRangeExtra::Last10Days);
    return names;
}

// --- the batch list ------------------------------------------------------------------------

Exp2dvpBatches::Exp2dvpBatches(core::Session& session) : m_session(session) {
    // Recovery runs before the first rebuild(), so the history is read in the state that recovery
    // leaves behind.
    recoverStoreExportBatches(session);
    // The opening range is set by hand to match its caption: opened on the 25th, the list runs
    // from the 15th to the 25th.
    m_range = std::string(kLast10Days);
    m_enddate = session.clock().today();
    m_begdate = m_enddate.addDays(-10);
    rebuild();
}

std::vector<std::string> Exp2dvpBatches::cells(size_t row) const {
    // at() throws when the row is outside the list, so callers must stay below batches().size().
    const StoreBatch& b = m_rows.at(row);
    return {std::to_string(b.expnum),
            b.expdate.isEmpty() ? std::string() : b.expdate.toMdy(),
            b.exptime,
            std::to_string(b.nooforders),
            b.salestotal.toString(2),
            b.status};
}

void Exp2dvpBatches::chooseRange(std::string_view name) {
    guarded([&] {
        const std::vector<std::string>& names = batchRangeNames();
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            return;
        }
        const Date today = m_session.clock().today();
        // A listed caption that yields no report range leaves both dates alone, yet its name is
        // still stored and the list is read again. The present dates are passed in for a range
        // that builds on them.
        if (const std::optional<core::ReportRange> range = core::reportRangeFromCaption(name)) {
            const core::DateRange dates =
                core::reportRange(*range, today, {m_begdate, m_enddate}, Date());
            m_begdate = dates.begin;
            m_enddate = dates.end;
        }
        m_range = std::string(name);
        rebuild();
    });
}

void Exp2dvpBatches::setBegdate(Date date) {
    guarded([&] {
        m_begdate = date;
        // A typed date no longer belongs to the named range, so the caption has to change with it;
        // otherwise the list would show a name that does not match its dates.
        m_range = core::kCustomRange;
        rebuild();
    });
}

void Exp2dvpBatches::setEnddate(Date date) {
    guarded([&] {
        m_enddate = date;
        m_range = core::kCustomRange;
        rebuild();
    });
}

void Exp2dvpBatches::pickBegdate() {
    guarded([&] {
        // The chooser works on the member itself and its result is not looked at. The range
        // therefore becomes custom even when the date comes back unchanged.
        core::dateselt(m_session, m_begdate);
        m_range = core::kCustomRange;
        rebuild();
    });
}

void Exp2dvpBatches::pickEnddate() {
    guarded([&] {
        core::dateselt(m_session, m_enddate);
        m_range = core::kCustomRange;
        rebuild();
    });
}

void Exp2dvpBatches::sortByDate() {
    guarded([&] {
        m_sort = 1;
        rebuild();
    });
}

void Exp2dvpBatches::sortById() {
    guarded([&] {
        m_sort = 2;
        rebuild();
    });
}

void Exp2dvpBatches::rebuild() {
    // The whole vector is replaced, so row numbers taken before a rebuild may point at other
    // batches afterwards. The sort choice travels as a flag: 1 gives true for by date, 2 gives
    // false.
    m_rows = storeBatchHistory(m_session, m_begdate, m_enddate, m_sort == 1);
}

void Exp2dvpBatches::newBatch() {
    guarded([&] {
        // Number 0 stands for a batch that does not exist yet. The work table is held here until
        // the pick screen returns, because that screen keeps a reference to it. The list is then
        // read again to show a batch the run may have added.
        const std::unique_ptr<platform::WorkTable> candidates = buildStoreCandidates(m_session, 0);
        exp2dvp_pick(m_session, "NEW", 0, *candidates);
        rebuild();
    });
}

void Exp2dvpBatches::chooseBatch(size_t row) {
    guarded([&] {
        if (row >= m_rows.size()) {
            return;
        }
        // The number is taken from the row once and used for both the candidates and the screen,
        // so the two speak of the same batch.
        const int64_t expnum = m_rows[row].expnum;
        const std::unique_ptr<platform::WorkTable> candidates =
            buildStoreCandidates(m_session, expnum);
        exp2dvp_pick(m_session, "OLD", expnum, *candidates);
    });
}

void Exp2dvpBatches::settings() {
    guarded([&] {
        Exp2dvpSettings screen(m_session, "NEW");
        m_session.screens().show(screen);
    });
}

// --- the pick screen -------------------------------------------------------------------------

Exp2dvpPick::Exp2dvpPick(core::Session& session, std::string_view mode, int64_t batchnum,
                         Table& candidates)
    : m_session(session),
      m_candidates(candidates),
      m_old(platform::upper(mode) == "OLD"),
      m_batchnum(batchnum) {
    // An existing batch starts with its stored options and shows all its candidates, those marked
    // `neverexp` too. A new one keeps the default options and starts with the orders that do not
    // fit hidden. If the batch row cannot be read, the options also stay at their defaults.
    if (m_old) {
        if (const std::optional<StoreBatch> batch = readStoreBatch(session, batchnum)) {
            m_options = batch->options;
        }
        m_showAll = true;
    } else {
        m_hideNotFitting = true;
    }
    // The check gets the table before refilter() selects rows by `fits_crit`; settings() keeps the
    // same order. When the criteria are unusable the row list stays empty and exp2dvp_pick() does
    // not show the screen.
    check();
    if (!m_usable) {
        m_session.ui().messblue(std::string(kNoOrdersFound));
        return;
    }
    refilter();
}

void Exp2dvpPick::check() {
    const CriteriaCheck result = checkExportCriteria(m_session, m_candidates, m_old);
    m_usable = result.usable;
    // The criteria text is kept because exportOrders() sends it along with the request.
    m_criteria = result.text;
}

void Exp2dvpPick::refilter() {
    Table& list = m_candidates;
    const char* tag = m_sort == Sort::Customer ? "custnum"
                      : m_sort == Sort::Order  ? "n_onum"
                                               : "fc_onum";
    (void)list.setOrder(tag);
    // The lambda holds copies of the two boxes, not the screen, since the filter stays on the
    // caller's table after this method ends. A changed box therefore takes effect through another
    // refilter().
    const bool all = m_showAll;
    const bool fitting = m_hideNotFitting;
    // The two tests are independent. With the settings of a new batch, an order with `neverexp`
    // set and `fits_crit` "Yes" is dropped by the first test; once "show all" is on, it appears.
    list.setFilter([all, fitting](const Record& r) {
        if (!all && logicalOf(r.get("neverexp"))) {
            return false;
        }
        return !fitting || textOf(r.get("fits_crit")) == "Yes";
    });
    m_rows = list.readAll();
    list.goTop();
    if (m_rows.empty()) {
        m_current = -1;
    } else {
        // The highlight is kept as a position, not as an order. With position 7 and five rows left
        // it moves to 4, and -1 becomes 0 as soon as there are rows.
        m_current = std::clamp(m_current, 0, static_cast<int>(m_rows.size()) - 1);
    }
}

std::vector<std::string> Exp2dvpPick::cells(size_t row) const {
    return orderCells(m_rows.at(row), "fits_crit");
}

int64_t Exp2dvpPick::ordernum(size_t row) const {
    return integerOf(m_rows.at(row).get("ordernum"));
}

void Exp2dvpPick::highlight(int row) {
    // -1 is accepted and clears the highlight. With three rows the valid values are -1 to 2;
    // others are ignored.
    if (row >= -1 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void Exp2dvpPick::setShowAll(bool on) {
    guarded([&] {
        m_showAll = on;
        refilter();
    });
}

void Exp2dvpPick::setHideNotFitting(bool on) {
    guarded([&] {
        m_hideNotFitting = on;
        refilter();
    });
}

void Exp2dvpPick::setSort(Sort sort) {
    guarded([&] {
        m_sort = sort;
        refilter();
    });
}

std::string Exp2dvpPick::exportDirectory() const {
    return storeExportFolder(m_session);
}

void Exp2dvpPick::changeDirectory() {
    guarded([&] {
        const std::optional<std::string> folder =
            m_session.ui().chooseFolder("Export Directory:", exportDirectory());
        // A cancelled chooser and an empty answer both leave the stored folder as it was.
        if (!folder || folder->empty()) {
            return;
        }
        if (m_session.area("cfg") == nullptr) {
            core::OPENTABLE(m_session, "cfg", m_session.dataSet.originaldir);
        }
        // The area is asked for again because opening may not have produced one. Without a current
        // row there is nothing to write to, so the choice is dropped.
        Table* cfg = m_session.area("cfg");
        if (cfg != nullptr && !cfg->eof()) {
            cfg->replace("export_dvp", Value(*folder));
        }
    });
}

void Exp2dvpPick::setMarkAsShipped(bool on) {
    // The options of an existing batch belong to its stored row, so this setter and the three
    // after it ignore calls in that mode instead of relying on the screen to disable the boxes.
    if (optionsEnabled()) {
        m_options.markShipped = on;
    }
}

void Exp2dvpPick::setAsciiFormat(bool on) {
    if (optionsEnabled()) {
        m_options.ascii = on;
    }
}

void Exp2dvpPick::setLimitedList(bool on) {
    if (optionsEnabled()) {
        m_options.limited = on;
    }
}

void Exp2dvpPick::setLabelWithStore(bool on) {
    if (optionsEnabled()) {
        m_options.labelled = on;
    }
}

void Exp2dvpPick::showComments(size_t row) {
    guarded([&] {
        if (row >= m_rows.size()) {
            return;
        }
        // The highlight follows the row that was opened, so a later "View Order" acts on the same
        // order.
        m_current = static_cast<int>(row);
        Exp2dvpExportComments screen(textOf(m_rows[row].get("exp_cmts")));
        m_session.screens().show(screen);
    });
}

void Exp2dvpPick::exportOrders() {
    guarded([&] {
        StoreExportRequest request;
        request.newBatch = !m_old;
        // A new batch is requested with number 0, whatever number the screen was opened with. The
        // two callbacks let the run open the selection screen and the refusal list without
        // depending on either class.
        request.expnum = m_old ? m_batchnum : 0;
        request.options = m_options;
        request.criteria = m_criteria;
        (void)exportStoreOrders(
            m_session, m_candidates, request,
            [this](platform::WorkTable& run) { return exp2dvp_orders_to_export(m_session, run); },
            [this](const std::vector<StoreExportException>& rows) {
                showStoreExportExceptions(m_session, rows);
            });
        // The run's result is not looked at, so the screen closes after a cancelled selection just
        // as after a finished export.
        close();
    });
}

void Exp2dvpPick::printReport() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kPrintQuestion))) {
            m_session.ui().message(std::string(kPrintCancelled));
            return;
        }
        // The record number is saved first because the report walks the same table and moves its
        // position. 0 means that no row was highlighted.
        const int64_t current = m_current >= 0 ? m_rows[static_cast<size_t>(m_current)].recno() : 0;
        // The rows shown that fit.
        const bool all = m_showAll;
        platform::ReportRequest request;
        request.layout = std::string(kFormName);
        request.values = {{"banner", Value("")}, {"n_batchnum", Value(m_batchnum)}};
        request.output = m_session.isSupportLogin() && m_session.login.debugmode
                             ? platform::ReportRequest::Output::Preview
                             : platform::ReportRequest::Output::PrintDefault;
        (void)core::reportOverRows(m_session, std::move(request), m_candidates,
                                   [all](const Record& r) {
                                       // Rows that do not fit stay off the paper even when the
                                       // screen shows them: with ten rows shown, three of them
                                       // "No", seven are printed.
                                       return textOf(r.get("fits_crit")) == "Yes" &&
                                              (all || !logicalOf(r.get("neverexp")));
                                   });
        // The screen's own filter and order are put back before the saved record is sought, since
        // refilter() ends at the top of the table and would undo the move.
        refilter();
        if (current != 0) {
            (void)m_candidates.go(current);
        }
    });
}

void Exp2dvpPick::viewOrder() {
    guarded([&] {
        viewOrderOf(m_session, m_current >= 0 ? &m_rows[static_cast<size_t>(m_current)] : nullptr);
    });
}

void Exp2dvpPick::settings() {
    guarded([&] {
        // The optional has to live as long as the settings screen, which receives a pointer into
        // it. A batch row that is not found is passed as null.
        const std::optional<Record> batch = m_old ? batchRow(m_session, m_batchnum) : std::nullopt;
        Exp2dvpSettings screen(m_session, m_old ? "OLD" : "NEW", batch ? &*batch : nullptr);
        m_session.screens().show(screen);
        // The criteria may have changed on the settings screen, so the candidates are judged again
        // before the rows are filtered.
        check();
        refilter();
    });
}

void Exp2dvpPick::exceptions() {
    guarded([&] { showStoreExportExceptions(m_session, storeExportExceptions(m_session)); });
}

void Exp2dvpPick::browseReasons() {
    guarded([&] {
        Table& list = m_candidates;
        // The filter is lifted because the default view of a new batch hides exactly the "No" rows
        // this report needs.
        list.setFilter(std::function<bool(const Record&)>{});
        std::vector<Record> reasons;
        platform::Store& store = m_session.store();
        // An area left from an earlier call is closed first, so the report starts from an empty
        // work table.
        m_session.closeArea("stemp_foo");
        Table& foo = m_session.addArea(platform::WorkTable::create(
            store.work(), store.registry().layout("stemp_foo"), "stemp_foo"));
        for (const Record& r : list.readAll()) {
            // What remains are orders with "No" whose type is not "E"; those marked `neverexp`
            // count if "show all" is on.
            if (trimmed(r, "fits_crit") != "No" || trimmed(r, "odr_type") == "E" ||
                (!m_showAll && logicalOf(r.get("neverexp")))) {
                continue;
            }
            const std::string comments = textOf(r.get("exp_cmts"));
            Record row(foo.schema());
            row.set("ordernum", r.get("ordernum"));
            row.set("custnum", r.get("custnum"));
            // Name parts are joined, cut and padded to the 15 characters of `cust_name`: "Ann Lee"
            // takes 7 and gets 8 blanks.
            row.set("cust_name",
                    Value(platform::padRight(
                        platform::cutToWidth(trimmed(r, "firstname") + " " + trimmed(r, "lastname"),
                                             15),
                        15)));
            row.set("shipvia", r.get("shipvia"));
            row.set("odr_type", r.get("odr_type"));
            // This field takes the text after the first 75 characters: a comment of 100 leaves 25
            // here, and one of 75 or fewer leaves it empty. `exp_cmts` holds the full text.
            row.set("expcmts", Value(comments.size() > 75 ? comments.substr(75) : std::string()));
            row.set("exp_cmts", Value(comments));
            reasons.push_back(std::move(row));
        }
        // The screen's filter is restored before the empty case returns, so both ways out leave
        // the list as the user had it.
        refilter();
        if (reasons.empty()) {
            m_session.ui().message(std::string(kNoData));
            return;
        }
        foo.appendAll(reasons);
        platform::ReportRequest request;
        request.layout = std::string(kReasonsLayout);
        request.output = platform::ReportRequest::Output::Preview;
        (void)core::reportOverRows(m_session, std::move(request), foo, {});
    });
}

void exp2dvp_pick(core::Session& session, std::string_view mode, int64_t batchnum,
                  Table& candidates) {
    // Constructing the screen already runs the criteria check, so usable() can be asked before
    // anything is shown.
    Exp2dvpPick screen(session, mode, batchnum, candidates);
    if (!screen.usable()) {
        session.ui().messblue(std::string(Exp2dvpPick::kNoOrdersMeet));
        return;
    }
    session.screens().show(screen);
}

// --- the selection screen ----------------------------------------------------------------

Exp2dvpOrdersToExport::Exp2dvpOrdersToExport(core::Session& session, Table& run)
    : m_session(session), m_run(run) {
    load();
}

void Exp2dvpOrdersToExport::load() {
    (void)m_run.setOrder(m_sort == Sort::Customer ? "custnum" : "n_onum");
    m_run.setFilter(std::function<bool(const Record&)>{});
    m_rows = m_run.readAll();
    m_run.goTop();
    // Record numbers, rows and rules are matched by index, so they are rebuilt together from one
    // reading of the table. Choices survive a new sort because store() has already written them to
    // `selected`.
    m_recnos.clear();
    std::vector<SelectionRow> rules;
    for (const Record& r : m_rows) {
        m_recnos.push_back(r.recno());
        SelectionRow row;
        row.n_onum = integerOf(r.get("n_onum"));
        row.n_otype = static_cast<int>(integerOf(r.get("n_otype")));
        row.n_sub_onum = static_cast<int>(integerOf(r.get("n_sub_onum")));
        // Anything other than "Yes" counts as not selected, a blank field included.
        row.selected = textOf(r.get("selected")) == "Yes";
        rules.push_back(row);
    }
    m_rules = SelectionRules(std::move(rules));
    if (m_rows.empty()) {
        m_current = -1;
    } else {
        m_current = std::clamp(m_current, 0, static_cast<int>(m_rows.size()) - 1);
    }
}

std::vector<std::string> Exp2dvpOrdersToExport::cells(size_t row) const {
    return orderCells(m_rows.at(row), "selected");
}

std::string Exp2dvpOrdersToExport::countText() const {
    return "Number of Orders Selected: " + std::to_string(selectedCount()) + " of " +
           std::to_string(total());
}

void Exp2dvpOrdersToExport::highlight(int row) {
    if (row >= -1 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void Exp2dvpOrdersToExport::setSort(Sort sort) {
    guarded([&] {
        m_sort = sort;
        load();
    });
}

void Exp2dvpOrdersToExport::store(size_t row) {
    // "No " is padded to the three characters of "Yes". The flag goes to the shown copy and to the
    // run table, and go() must come first because replace() writes to the current row.
    const Value flag(m_rules.rows()[row].selected ? "Yes" : "No ");
    m_rows[row].set("selected", flag);
    if (m_run.go(m_recnos[row])) {
        m_run.replace("selected", flag);
    }
}

void Exp2dvpOrdersToExport::toggle(size_t row) {
    guarded([&] {
        if (row >= m_rows.size()) {
            return;
        }
        m_current = static_cast<int>(row);
        // The rules decide before anything is written: a refusal returns its message and leaves
        // copy and table untouched. An accepted toggle writes back this one row, while allYes()
        // and allNo() write the whole list.
        if (const std::optional<std::string> refused = m_rules.toggle(row)) {
            m_session.ui().message(*refused);
            return;
        }
        store(row);
    });
}

void Exp2dvpOrdersToExport::allYes() {
    guarded([&] {
        m_rules.allYes();
        for (size_t i = 0; i < m_rows.size(); ++i) {
            store(i);
        }
    });
}

void Exp2dvpOrdersToExport::allNo() {
    guarded([&] {
        m_rules.allNo();
        for (size_t i = 0; i < m_rows.size(); ++i) {
            store(i);
        }
    });
}

void Exp2dvpOrdersToExport::viewOrder() {
    guarded([&] {
        viewOrderOf(m_session, m_current >= 0 ? &m_rows[static_cast<size_t>(m_current)] : nullptr);
    });
}

void Exp2dvpOrdersToExport::continueExport() {
    // The answer is set before closing, so it is in place when show() returns. Leaving by cancel()
    // keeps the initial false.
    m_continue = true;
    close();
}

bool exp2dvp_orders_to_export(core::Session& session, Table& run) {
    Exp2dvpOrdersToExport screen(session, run);
    session.screens().show(screen);
    return screen.answer();
}

std::vector<std::string> Exp2dvpExceptions::cells(size_t row) const {
    const StoreExportException& e = m_rows.at(row);
    return {e.entryDate.isEmpty() ? std::string() : e.entryDate.toMdy(), std::to_string(e.batchNum),
            std::to_string(e.ordernum), e.reason};
}

void showStoreExportExceptions(core::Session& session, std::vector<StoreExportException> rows) {
    Exp2dvpExceptions screen(std::move(rows));
    session.screens().show(screen);
}

void registerStoreExportModules(core::Modules& modules) {
    // The screen lives inside the lambda, so each opening starts with fresh dates and a fresh
    // history. The module's arguments are ignored.
    modules.add("exp2dvp_batches", [](core::Session& session, const std::vector<Value>&) {
        Exp2dvpBatches screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::exports
