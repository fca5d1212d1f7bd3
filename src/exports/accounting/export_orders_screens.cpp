/*
 * Drives the accounting export screens, from choosing a process to writing an export and printing
 * the list of exported orders. The process list looks up the program named in the chosen row and
 * opens that process's batch history, which starts a new run or repeats an old batch. One
 * run-values object is passed by reference to the batch, settings and pick-list screens and to the
 * program, so a change made on one is seen by the others. The QuickBooks program selects
 * candidates under a lock, lets the user pick, and writes the file from the pick list's callback
 * once a batch number is set. Screens work on copies of table rows and must read them again after
 * a change.
 */
#include "exports/accounting/export_orders_screens.h"
#include "exports/accounting/gl_program.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "core/date_pickers.h"
#include "core/modules.h"
#include "core/next_numbers.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "exports/accounting/export_run_lock.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr platform::MessageKind kMessage = platform::MessageKind::Message;

// Turns a failed open into an exception, so callers can use the table without a null check. The
// caller owns the table, which closes when its pointer goes out of scope.
std::unique_ptr<Table> apart(core::Session& session, std::string_view name,
                             std::string_view tag = {}) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, name, "_expscr", tag);
    if (!table) {
        throw std::runtime_error("Cannot open " + std::string(name));
    }
    return table;
}

// Trimming lets padded fields be compared directly and makes a field of blanks count as empty.
std::string text(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

// Pads on the left and does not cut: "42" at width 10 gets eight leading spaces, while a longer
// string comes back whole and widens its column.
std::string right(std::string s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Pads on the right and, like right(), does not cut. A caller that needs a fixed width must
// shorten the string first.
std::string left(std::string s, size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

/// Money with the currency sign, nine integer digits and two decimals.
std::string currency(Decimal amount) {
    // Twelve characters hold nine digits, the point and two decimals, so 1234.5 prints as the
    // sign, five spaces and 1234.50.
    return "$" + right(amount.round(2).toString(2), 12);
}

// A character that is not a letter starts a new word, so "POST G/L" becomes "Post G/L" and "3RD"
// becomes "3Rd".
std::string properCase(const std::string& s) {
    std::string out = s;
    bool start = true;
    for (char& c : out) {
        // The casts to unsigned char are required: the ctype functions have undefined behaviour
        // for negative char values.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            c = start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                      : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            start = false;
        } else {
            start = true;
        }
    }
    return out;
}

// Takes a snapshot of the run. Later changes to the run values do not reach it, so a batch number
// drawn afterwards has to be copied in separately.
QbRun qbRunOf(const ExportRunValues& run) {
    QbRun q;
    q.process = text(run.process, "process");
    q.prgcode = text(run.process, "prgcode");
    q.exportdir = text(run.process, "exportdir");
    q.detail = run.lnPostingType == 2;
    q.settledOnly = run.llSettledOrdersOnly;
    // The begin date is not passed on. The pick list applies the full date range itself when it
    // opens.
    q.enddate = run.ldEnddate;
    q.redo = run.redo;
    q.batch = run.lnExportBatchNumber;
    q.redoDay = run.redoDay;
    return q;
}

// Looks at the first row of the accounts table. An empty table or one blank account name makes the
// set incomplete; the descriptions are not checked.
bool accountsComplete(core::Session& session) {
    std::unique_ptr<Table> qb = apart(session, "quickbooks_accounts");
    qb->goTop();
    if (qb->eof()) {
        return false;
    }
    for (const char* f :
         {"qb_arname", "qb_caname", "qb_slsname", "qb_shpname", "qb_taxname", "qb_dscname"}) {
        if (text(qb->record(), f).empty()) {
            return false;
        }
    }
    return true;
}

/// The name of a bill-to or ship-to customer as the list prints it; empty when the order
/// names none.
std::string addressName(const QbAddress& a) {
    if (!a.found) {
        return {};
    }
    return platform::alltrim(qbBillToName(a));
}

}  // namespace

// The candidates are borrowed through pointers and must stay in place until the report call
// returns.
void printExportedOrders(core::Session& session, const std::vector<const QbCandidate*>& exported,
                         std::string_view title) {
    platform::Store& store = session.store();
    const std::shared_ptr<const platform::TableSchema> layout =
        store.registry().layout(kExportedOrdersLayout);
    (void)session.closeArea(kExportedOrdersLayout);
    // A leftover area of this name was closed just above, so the name is free and the report
    // starts from an empty work table. The same name also selects the schema and the report
    // layout.
    Table& rows = session.addArea(
        platform::WorkTable::create(store.work(), layout, std::string(kExportedOrdersLayout)));
    for (const QbCandidate* c : exported) {
        const QbOrder& o = c->order;
        Record row(*layout);
        row.set("custnum", Value(o.custnum));
        row.set("ordernum", Value(o.ordernum));
        row.set("odr_date", Value(o.odrDate));
        row.set("fxshipdate", Value(o.fxshipdate));
        row.set("odr_total", Value(o.odrTotal));
        row.set("orderlist", Value(c->orderlist));
        // Fills the same four columns twice, under bt_ and st_. Only the name depends on whether
        // the address was found; city, state and zip are copied as they stand.
        for (const auto& [prefix, a] : {std::pair<std::string, const QbAddress*>{"bt_", &o.billTo},
                                        std::pair<std::string, const QbAddress*>{"st_", &o.shipTo}}) {
            row.set(prefix + "name", Value(addressName(*a)));
            row.set(prefix + "city", Value(platform::alltrim(a->city)));
            row.set(prefix + "state", Value(platform::alltrim(a->state)));
            row.set(prefix + "zip", Value(platform::alltrim(a->zipcode)));
        }
        row.set("paynum", Value(o.paynum));
        row.set("collected", Value(o.collected));
        row.set("paysettldt", Value(o.paysettldt));
        (void)rows.append(row);
    }
    platform::ReportRequest request;
    request.layout = std::string(kExportedOrdersLayout);
    request.values["lc_report_title"] = Value(std::string(title));
    request.output = platform::ReportRequest::Output::PrintDialog;
    (void)core::reportOverRows(session, std::move(request), rows, {});
    (void)session.closeArea(kExportedOrdersLayout);
}

// Judges by the process name, not by its prgcode or program field.
bool isQuickBooksProcess(const Record& process) {
    return platform::upper(text(process, "process")).starts_with("QUICKBOOKS");
}

// Built on the first call and kept. Keys must be upper case, because callers convert the program
// field to upper case before the lookup.
const std::map<std::string, ExportProgram>& exportPrograms() {
    static const std::map<std::string, ExportProgram> programs = {
        {"EXPORT_ORDERS_TO_QUICKBOOKS", {"Export", export_orders_to_quickbooks}},
        {"GREATPLAINS_POST_GL", {"Post G/L ", greatplains_post_gl}},
    };
    return programs;
}

// ---- process list -----------------------------------------------------------------------

ExportOrdersPrograms::ExportOrdersPrograms(core::Session& session) : m_session(session) {
    load();
}

// Fills the records and the display lines in the same order, so the row number of a line also
// selects its record in choose().
void ExportOrdersPrograms::load() {
    std::unique_ptr<Table> programs = apart(m_session, "export_orders_programs", "process");
    m_rows = programs->readAll();
    m_lines.clear();
    for (const Record& r : m_rows) {
        const Value& lastrun = r.get("lastrun");
        // The name is cut to 30 characters before padding because left() does not shorten. A
        // process without a last run gets 22 blanks there, which keeps the counts and amounts
        // aligned.
        m_lines.push_back(left(platform::textOf(r.get("process")).substr(0, 30), 30) + " " +
                          left(lastrun.isDateTime() && !lastrun.dateTime().isEmpty()
                                   ? lastrun.dateTime().toMdy()
                                   : std::string(),
                               22) +
                          " " + right(std::to_string(platform::integerOf(r.get("orders"))), 10) +
                          " " + currency(platform::decimalOf(r.get("amount"))));
    }
}

bool ExportOrdersPrograms::browseVisible() const {
    return m_session.login.lastid == "QX" && m_session.login.debugmode;
}

void ExportOrdersPrograms::browse() {
    guarded([&] {
        // The login is tested here as well as for showing the button, so a direct call does
        // nothing for other users.
        if (!browseVisible()) {
            return;
        }
        std::unique_ptr<Table> programs = apart(m_session, "export_orders_programs", "process");
        {
            // The inner block destroys the grid before the cleanup walks the same table, since the
            // grid holds a reference to it.
            ExportOrdersProgramsBrowse grid(m_session, *programs);
            m_session.screens().show(grid);
        }
        for (programs->goTop(); !programs->eof(); programs->skip()) {
            if (text(programs->record(), "process").empty()) {
                programs->deleteRecord();
            }
        }
        load();
    });
}

// The grid reaches the table through a callback that captures a reference, so the table must
// outlive the grid; browse() owns it and does so.
ExportOrdersProgramsBrowse::ExportOrdersProgramsBrowse(core::Session& session, Table& programs)
    : TableGrid(session, std::string(kFormName), "export_orders_programs",
                [&programs]() -> Table* { return &programs; }) {}

// Checks the row and its program, sets up the run values from the stored preferences, and hands
// them to the batch screen.
void ExportOrdersPrograms::choose(int row) {
    guarded([&] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        // This reference points into m_rows, which load() replaces at the end, so it must not be
        // used after that. The run values hold their own copy of the record.
        const Record& process = m_rows[static_cast<size_t>(row)];
        const std::string program = platform::upper(text(process, "program"));
        // Refused before the batch screen opens, because that screen looks the program up with
        // at(), which throws for an unknown name.
        if (program.empty() || exportPrograms().count(program) == 0) {
            m_session.ui().message(kMessage,
                                   "An export program has not been established for this process!");
            return;
        }
        ExportRunValues run(process);
        run.ldBegdate = run.ldEnddate = m_session.clock().today();
        run.llSettledOrdersOnly = platform::logicalOf(process.get("settled"));
        // SUMMARY in any case gives type 1; a blank or any other value falls back to 2,
        // transaction detail.
        run.lnPostingType = platform::upper(text(process, "exptype")) == "SUMMARY" ? 1 : 2;
        ExportOrdersBatches batches(m_session, run);
        m_session.screens().show(batches);
        // The batch and settings screens may have saved to this row. Without a new read, the next
        // choose() would start from the old preferences.
        load();
    });
}

// ---- batch screen -----------------------------------------------------------------------

ExportOrdersBatches::ExportOrdersBatches(core::Session& session, ExportRunValues& run)
    : m_session(session), m_run(run) {
    {
        // Reopening finishes what a run killed after its commit left, and clears what a run
        // killed before it left.
        ExportRunLock lock(session, "export_orders_programs", run.process.recno());
        // Recovery runs only while this screen holds the lock, so it cannot disturb an export in
        // progress elsewhere. The block ends the lock's life before the screen is used, because
        // the export program takes a lock on the same record.
        if (lock.held()) {
            (void)recoverQuickBooksBatches(session, qbRunOf(run));
        }
    }
    // Read after the recovery, so the history shows the batches as recovery left them.
    buildHistory();
    // expallopen stores the opposite choice: true means all open orders, false means by date. A
    // date run starts with today as both ends of the range.
    m_run.byDate = !platform::logicalOf(run.process.get("expallopen"));
    if (m_run.byDate) {
        m_run.ldBegdate = m_run.ldEnddate = session.clock().today();
    }
}

std::string ExportOrdersBatches::descline(const Record& b) {
    const Value& expdate = b.get("expdate");
    return left(std::to_string(platform::integerOf(b.get("batchnum"))), 10) + " " +
           (expdate.isDateTime() ? expdate.dateTime().toMdy() : std::string()) + " " +
           right(std::to_string(platform::integerOf(b.get("exported"))), 10) + " " +
           currency(platform::decimalOf(b.get("amount"))) + "       " +
           right(std::to_string(platform::integerOf(b.get("first_odr"))), 10) + " " +
           right(std::to_string(platform::integerOf(b.get("last_odr"))), 10);
}

// Batches are matched by prgcode regardless of case, so processes with the same code share one
// history.
void ExportOrdersBatches::buildHistory() {
    std::unique_ptr<Table> batches = apart(m_session, "export_orders_batches");
    const std::string code = platform::upper(text(m_run.process, "prgcode"));
    m_batches.clear();
    for (Record& b : batches->readAll()) {
        if (platform::upper(text(b, "prgcode")) == code) {
            m_batches.push_back(std::move(b));
        }
    }
    // Puts the highest batch number first. The lines are built after the sort, so a clicked line
    // and its record keep the same index for chooseBatch().
    std::sort(m_batches.begin(), m_batches.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("batchnum")) > platform::integerOf(b.get("batchnum"));
    });
    m_lines.clear();
    for (const Record& b : m_batches) {
        m_lines.push_back(descline(b));
    }
}

std::string ExportOrdersBatches::heading() const {
    return "Export to " + properCase(text(m_run.process, "process"));
}

std::string ExportOrdersBatches::rangeText() const {
    return m_run.byDate ? m_run.ldBegdate.toMdy() + " - " + m_run.ldEnddate.toMdy() : std::string();
}

std::string ExportOrdersBatches::exportdir() const {
    return text(m_run.process, "exportdir");
}

// Finds the row by record number, writes the fields, then takes the stored row back into the run
// so that exportdir() and later steps see the new values. If the record cannot be reached, nothing
// is stored and the run keeps its old copy.
void ExportOrdersBatches::storeProcess(const std::vector<std::pair<std::string, Value>>& fields) {
    std::unique_ptr<Table> programs = apart(m_session, "export_orders_programs");
    if (programs->go(m_run.process.recno())) {
        programs->replace(fields);
        m_run.process = programs->record();
    }
}

// Saves the choice at once, then asks for a range when exporting by date. The date dialog takes
// and returns its values through the session variables begdate and enddate.
void ExportOrdersBatches::setByDate(bool byDate) {
    guarded([&] {
        storeProcess({{"expallopen", Value(!byDate)}});
        if (!byDate) {
            m_run.byDate = false;
            return;
        }
        m_run.byDate = true;
        m_session.setMemvar("begdate", m_run.ldBegdate);
        m_session.setMemvar("enddate", m_run.ldEnddate);
        // The flag belongs to the session and may still be set from an earlier dialog, which would
        // make a confirmed range look cancelled.
        m_session.mainLoop.cancelpressed = false;
        core::daternge(m_session);
        // Cancelling keeps the previous range, but the by-date choice stays in force and stays
        // stored.
        if (!m_session.mainLoop.cancelpressed) {
            const Value* begin = m_session.memvar("begdate");
            const Value* end = m_session.memvar("enddate");
            // A variable that is missing or holds no date becomes an empty date.
            m_run.ldBegdate = begin != nullptr && begin->isDate() ? begin->date() : Date();
            m_run.ldEnddate = end != nullptr && end->isDate() ? end->date() : Date();
        }
    });
}

void ExportOrdersBatches::chooseFolder() {
    guarded([&] {
        std::optional<std::string> folder =
            m_session.ui().chooseFolder("Select Folder", exportdir());
        // Without a folder value the stored one is left alone.
        if (folder) {
            storeProcess({{"exportdir", Value(*folder)}});
        }
    });
}

void ExportOrdersBatches::preferences() {
    guarded([&] {
        QuickbooksSettings settings(m_session, m_run, "PAGE1");
        m_session.screens().show(settings);
        // Reads the row again so that the run matches the table however the settings screen was
        // closed.
        std::unique_ptr<Table> programs = apart(m_session, "export_orders_programs");
        if (programs->go(m_run.process.recno())) {
            m_run.process = programs->record();
        }
    });
}

// Account names and folder are checked before the program starts, so a failed check ends the run
// before orders are selected or a batch number is drawn.
void ExportOrdersBatches::exportOrders() {
    guarded([&] {
        // The run values outlive a single export and may still hold a repeated batch's number.
        // Zero means no number yet; the pick list draws one when the user confirms.
        m_run.lnExportBatchNumber = 0;
        m_run.redo = false;
        if (platform::upper(text(m_run.process, "prgcode")) == "QBOOKS" &&
            !accountsComplete(m_session)) {
            m_session.ui().message(kMessage,
                                   "QuickBooks account information must be entered before export.");
            QuickbooksSettings settings(m_session, m_run, "PAGE2");
            m_session.screens().show(settings);
            // The settings screen can be closed without saving, so the stored accounts are tested
            // again instead of assuming they were filled in.
            if (!accountsComplete(m_session)) {
                m_session.ui().message(
                    kMessage, "QuickBooks account information not complete. Export cancelled.");
                return;
            }
        }
        std::error_code ec;
        // The error_code overload returns false for a path that cannot be examined instead of
        // throwing. A blank folder fails here too.
        if (!std::filesystem::is_directory(exportdir(), ec)) {
            m_session.ui().message(kMessage, exportdir() + " is invalid - please reenter.");
            return;
        }
        // An earlier by-date choice may have left another end date in the run, so the all-open
        // mode sets it back to today.
        if (!m_run.byDate) {
            m_run.ldEnddate = m_session.clock().today();
        }
        const ExportProgram& program =
            exportPrograms().at(platform::upper(text(m_run.process, "program")));
        program.run(m_session, m_run, "NEW", 0);
        buildHistory();
    });
}

void ExportOrdersBatches::chooseBatch(int row) {
    guarded([&] {
        if (row < 0 || row >= static_cast<int>(m_batches.size())) {
            return;
        }
        const Record& b = m_batches[static_cast<size_t>(row)];
        m_run.redo = true;
        const Value& expdate = b.get("expdate");
        // The day of the original export goes along with the repeat; a batch without a date passes
        // an empty one.
        m_run.redoDay = expdate.isDateTime() ? expdate.dateTime().date() : Date();
        const ExportProgram& program =
            exportPrograms().at(platform::upper(text(m_run.process, "program")));
        program.run(m_session, m_run, "REDO", platform::integerOf(b.get("batchnum")));
        // Cleared so that the shared run values no longer describe a repeat once the program
        // returns.
        m_run.redo = false;
    });
}

// ---- pick list --------------------------------------------------------------------------

OrdersToBeExported::OrdersToBeExported(core::Session& session, ExportRunValues& run,
                                       std::vector<QbCandidate>& rows, std::string operation,
                                       std::function<void()> perform)
    : m_session(session),
      m_run(run),
      m_rows(rows),
      m_operation(std::move(operation)),
      m_perform(std::move(perform)),
      m_batchShown(run.lnExportBatchNumber) {
    // Orders with no ship date or one outside the range start as not selected, but stay listed so
    // the user can still switch them on. Both ends count: for March 1 to March 31, an order
    // shipped on March 31 keeps its flag and one shipped on April 1 becomes "No ". The flags
    // change in the caller's own vector.
    if (m_run.byDate) {
        for (QbCandidate& c : m_rows) {
            const Date ship = c.order.fxshipdate;
            if (ship.isEmpty() || ship < m_run.ldBegdate || ship > m_run.ldEnddate) {
                c.exportFlag = "No ";
            }
        }
    }
}

std::string OrdersToBeExported::title() const {
    return text(m_run.process, "process") + " Export";
}

// perform() asks this as well, so a disabled operation does nothing even when called directly.
bool OrdersToBeExported::operationEnabled() const {
    return !(m_operation == "Export" && m_session.startup.versioncode == 53);
}

std::vector<std::string> OrdersToBeExported::lines() const {
    std::vector<std::string> out;
    for (const QbCandidate& c : m_rows) {
        out.push_back(c.orderlist + " " + c.exportFlag);
    }
    return out;
}

void OrdersToBeExported::toggle(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        // Flags are three characters wide, "Yes" or "No " with a trailing space, which keeps the
        // column even. Anything other than "Yes" counts as not selected.
        std::string& flag = m_rows[static_cast<size_t>(row)].exportFlag;
        flag = flag == "Yes" ? "No " : "Yes";
    }
}

void OrdersToBeExported::allYes() {
    for (QbCandidate& c : m_rows) {
        c.exportFlag = "Yes";
    }
}

void OrdersToBeExported::allNo() {
    for (QbCandidate& c : m_rows) {
        c.exportFlag = "No ";
    }
}

// Closes without running the callback, so nothing is exported and no batch number is used up.
void OrdersToBeExported::cancel() {
    m_session.ui().message(kMessage, "Export to " + text(m_run.process, "process") + " cancelled.");
    close();
}

// Settles the batch number and then runs the caller's callback. Once the operation is enabled the
// list closes whatever the outcome, so after an error message the user has to start the export
// again.
void OrdersToBeExported::perform() {
    guarded([&] {
        if (!operationEnabled()) {
            return;
        }
        const bool any = std::any_of(m_rows.begin(), m_rows.end(),
                                     [](const QbCandidate& c) { return c.exportFlag == "Yes"; });
        if (!any) {
            m_session.ui().message(kMessage, "No orders were selected for export.");
        } else {
            int64_t batch = m_run.lnExportBatchNumber;
            // A repeat keeps the number of its batch. A new run draws one only now, after at least
            // one order is known to be selected, so an empty selection does not consume a number.
            if (!m_run.redo) {
                batch = core::GetRecNo(m_session, "Export_Orders_Batches", "Batchnum");
            }
            // A value below 1 means no usable number was obtained, and the callback is not run.
            if (batch < 1) {
                m_session.ui().message(
                    kMessage, m_operation == "Export"
                                  ? "Unable to establish unique batch number - Export cancelled."
                                  : "Unable to establish unique batch number - Post cancelled.");
            } else {
                // Must come before the callback, which reads the number from the shared run
                // values.
                m_run.lnExportBatchNumber = batch;
                m_perform();
            }
        }
        close();
    });
}

// ---- the QuickBooks program -------------------------------------------------------------

void export_orders_to_quickbooks(core::Session& session, ExportRunValues& run,
                                 std::string_view mode, int64_t batch) {
    // Held until the function returns, including the time the pick list is open, so two
    // workstations cannot select and export the same process's orders at once.
    ExportRunLock lock(session, "export_orders_programs", run.process.recno());
    if (!lock.held()) {
        session.ui().message(kMessage, "Another workstation is exporting for " +
                                           text(run.process, "process") +
                                           " now. Please try again when it has finished.");
        return;
    }
    run.redo = mode == "REDO";
    // The batch argument matters only for a repeat; a new run gets its number later, in the pick
    // list.
    if (run.redo) {
        run.lnExportBatchNumber = batch;
    }
    // Has to follow the redo and batch assignments above, because it copies both.
    QbRun q = qbRunOf(run);
    std::vector<QbCandidate> rows = selectQuickBooksOrders(session, q);
    if (rows.empty()) {
        session.ui().message(kMessage, "No orders available for export found.");
        return;
    }
    // The callback runs inside the pick list's perform(). It captures by reference, so it sees the
    // flags as the user left them and the batch number just drawn.
    OrdersToBeExported pick(session, run, rows, "Export", [&] {
        std::vector<QbOrder> chosen;
        for (const QbCandidate& c : rows) {
            if (c.exportFlag == "Yes") {
                chosen.push_back(c.order);
            }
        }
        // The snapshot was made before the pick list opened. On a new run it still holds 0; if
        // perform() draws 58, this line brings 58 into it.
        q.batch = run.lnExportBatchNumber;
        const int written = exportQuickBooksOrders(session, q, chosen, run.lnExportBatchNumber);
        // A negative result skips both the success message and the offer to print.
        if (written >= 0 &&
            session.ui().yesno("Selected orders exported to:\n" +
                               quickBooksFile(q, run.lnExportBatchNumber).string() +
                               "\n\nPrint list of exported orders?")) {
            // These pointers stay valid because the candidate vector is not resized while the list
            // is printed.
            std::vector<const QbCandidate*> exported;
            for (const QbCandidate& c : rows) {
                if (c.exportFlag == "Yes") {
                    exported.push_back(&c);
                }
            }
            printExportedOrders(session, exported, "Orders Exported to QuickBooks");
        }
    });
    session.screens().show(pick);
}

// ---- settings ---------------------------------------------------------------------------

const std::vector<std::string>& QuickbooksSettings::accountFields() {
    // The order is a contract: position i here is position i in m_accounts for loading, editing
    // and saving. Names sit at even positions and descriptions at odd ones, so index 4 is
    // qb_slsname and 5 its description.
    static const std::vector<std::string> fields = {
        "qb_arname",  "qb_ardesc",  "qb_caname",  "qb_cadesc",  "qb_slsname", "qb_slsdesc",
        "qb_shpname", "qb_shpdesc", "qb_taxname", "qb_taxdesc", "qb_dscname", "qb_dscdesc"};
    return fields;
}

// Any page name other than PAGE2 opens the first page. Whether accounts can be edited is decided
// once, from the process name at this moment.
QuickbooksSettings::QuickbooksSettings(core::Session& session, ExportRunValues& run,
                                       std::string_view page)
    : m_session(session),
      m_run(run),
      m_page(page == "PAGE2" ? 2 : 1),
      m_quickbooks(isQuickBooksProcess(run.process)) {
    load();
}

// Rebuilds the payment methods and accounts from the tables and drops unsaved edits, which is how
// exit() undoes them when the user answers No.
void QuickbooksSettings::load() {
    m_methods.clear();
    std::unique_ptr<Table> methods = apart(m_session, "pmtmthds");
    std::vector<Record> rows = methods->readAll();
    // A stable sort keeps methods with the same displayord in table order.
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("displayord")) < platform::integerOf(b.get("displayord"));
    });
    for (const Record& m : rows) {
        // Credit card methods are not offered here, and exit() passes over them when saving.
        if (!platform::logicalOf(m.get("creditcard"))) {
            std::string include = platform::textOf(m.get("qbinclude"));
            // Brings stored values to the three-character form used by toggle(): "No" becomes "No
            // " and a blank becomes three spaces.
            include.resize(3, ' ');
            m_methods.push_back({platform::textOf(m.get("pmtmethod")), include});
        }
    }
    // Sized before the process is tested, so account() has a valid entry for each field even when
    // no accounts are loaded.
    m_accounts.assign(accountFields().size(), std::string());
    if (m_quickbooks) {
        std::unique_ptr<Table> qb = apart(m_session, "quickbooks_accounts");
        qb->goTop();
        if (!qb->eof()) {
            for (size_t i = 0; i < accountFields().size(); ++i) {
                m_accounts[i] = platform::textOf(qb->get(accountFields()[i]));
            }
        }
    }
}

void QuickbooksSettings::toggle(int row) {
    if (row >= 0 && row < static_cast<int>(m_methods.size())) {
        std::string& v = m_methods[static_cast<size_t>(row)].qbinclude;
        v = v == "Yes" ? "No " : "Yes";
    }
}

void QuickbooksSettings::allYes() {
    for (Method& m : m_methods) {
        m.qbinclude = "Yes";
    }
}

void QuickbooksSettings::allNo() {
    for (Method& m : m_methods) {
        m.qbinclude = "No ";
    }
}

void QuickbooksSettings::setAccount(int index, std::string value) {
    if (m_quickbooks && index >= 0 && index < static_cast<int>(m_accounts.size())) {
        // Cuts to 30 characters without padding: a 40-character value loses its last ten, and a
        // 12-character value stays as it is.
        value.resize(std::min<size_t>(value.size(), 30));
        m_accounts[static_cast<size_t>(index)] = std::move(value);
    }
}

// Yes writes the preferences, accounts and payment methods to their tables; No restores the values
// from them. Both answers close the screen.
void QuickbooksSettings::exit() {
    guarded([&] {
        if (m_session.ui().yesno("Save settings?")) {
            std::unique_ptr<Table> programs = apart(m_session, "export_orders_programs");
            if (programs->go(m_run.process.recno())) {
                programs->replace(
                    {{"settled", Value(m_run.llSettledOrdersOnly)},
                     {"exptype", Value(m_run.lnPostingType == 1 ? "SUMMARY" : "DETAIL")}});
                m_run.process = programs->record();
            }
            // Another process's page is read-only: its copy was never loaded, so storing it
            // would blank the accounts.
            if (m_quickbooks) {
                std::unique_ptr<Table> qb = apart(m_session, "quickbooks_accounts");
                qb->goTop();
                // The accounts live in the first row, which is also the one load() and
                // accountsComplete() read. The first save creates it.
                if (qb->eof()) {
                    (void)qb->appendBlank();
                }
                std::vector<std::pair<std::string, Value>> fields;
                for (size_t i = 0; i < accountFields().size(); ++i) {
                    fields.emplace_back(accountFields()[i], Value(m_accounts[i]));
                }
                qb->replace(fields);
            }
            std::unique_ptr<Table> methods = apart(m_session, "pmtmthds");
            for (methods->goTop(); !methods->eof(); methods->skip()) {
                if (platform::logicalOf(methods->get("creditcard"))) {
                    continue;
                }
                const std::string name = platform::textOf(methods->get("pmtmethod"));
                // Matches by the method's untrimmed name, taken from the same field at load time.
                // A method added to the table since then finds no match and is left unchanged.
                for (const Method& m : m_methods) {
                    if (m.pmtmethod == name) {
                        methods->replace("qbinclude", Value(m.qbinclude));
                        break;
                    }
                }
            }
        } else {
            std::unique_ptr<Table> programs = apart(m_session, "export_orders_programs");
            if (programs->go(m_run.process.recno())) {
                m_run.process = programs->record();
            }
            // The page's setters write straight into the run values shared with the batch screen.
            // Without restoring them from the stored row, the next export would use settings the
            // user declined to save.
            m_run.llSettledOrdersOnly = platform::logicalOf(m_run.process.get("settled"));
            m_run.lnPostingType =
                platform::upper(text(m_run.process, "exptype")) == "SUMMARY" ? 1 : 2;
            load();
        }
        close();
    });
}

// Registers the process list under its name; the batch, settings and pick-list screens are
// constructed directly by the code that opens them. The screen is a local object, so each opening
// reads the list afresh.
void registerAccountingExportModules(core::Modules& modules) {
    modules.add("export_orders_programs",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    ExportOrdersPrograms screen(session);
                    session.screens().show(screen);
                });
}

}  // namespace quorvane::exports
