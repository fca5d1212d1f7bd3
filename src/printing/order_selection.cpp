/*
 * Keeps the order list that the new-batch and reprint screens share, and runs the new-batch
 * screen. load copies the rows of `srchtemp` into m_all, refilter derives from it the shown
 * indexes and the count of chosen orders, and writeChoice changes a choice in the table and the
 * copy together. The batch run and the compartment sheets are reached through callbacks, which
 * standardPrintCalls ties to the real routines. `srchtemp` has to be open before a screen is
 * constructed, and the entry function closes it afterwards.
 */
#include "printing/order_selection.h"

#include <map>
#include <stdexcept>
#include <set>
#include <utility>

#include "card_batches/batch_reports.h"
#include "config/settings.h"
#include "core/custom_code.h"
#include "core/record_locks.h"
#include "core/report_services.h"
#include "core/session.h"
#include "payments/payment_helpers.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/batch_details.h"
#include "printing/print_batches.h"
#include "printing/print_summary.h"

namespace quorvane::printing {

using platform::Table;
using platform::Value;

namespace {

constexpr int kHookOpening = 17;
constexpr int kHookAfterRun = 1;

// Trailing blanks are dropped first, but the comparison is case-sensitive: "Yes" counts as chosen,
// "No " and an empty field do not.
bool isYes(const Value& selected) {
    return platform::rtrim(platform::textOf(selected)) == "Yes";
}

// A variable that is not set and one whose text is empty both give `blank`.
std::string memvarText(core::Session& session, std::string_view name, std::string_view blank) {
    const Value* value = session.memvar(name);
    const std::string text = value == nullptr ? std::string() : platform::textOf(*value);
    return text.empty() ? std::string(blank) : text;
}

/// Writes one field of the data set's settings row at once; nothing when it is not open.
void writeDatacfg(core::Session& session, std::string_view field, const Value& value) {
    Table* datacfg = session.area("datacfg");
    if (datacfg == nullptr || datacfg->eof() || !datacfg->record().has(field)) {
        return;
    }
    datacfg->replace(field, value);
}

}  // namespace

// The plural "s" is added to the stored word, so without a `dispsliptype` the question reads
// "Print picking tickets for selected orders?".
std::string printQuestion(core::Session& session) {
    return "Print " + memvarText(session, "dispsliptype", "picking ticket") +
           "s for selected orders?";
}

std::string documentKind(core::Session& session) {
    return memvarText(session, "dftsliptype", kKindPick);
}

// Any value but 1 or 2, such as 0, gets the caption for both kinds. This only words the setting;
// no row is filtered by it here.
std::string intlCaption(core::Session& session) {
    switch (platform::integerOf(config::rowValue(session, "logins", "usintl"))) {
        case 1:
            return "Domestic Orders only selected";
        case 2:
            return "International Orders only selected";
        default:
            return "Domestic and International Orders selected";
    }
}

// The run receives the batch number by reference, so a new batch can hand its number back to the
// screen.
BatchPrintCalls standardPrintCalls() {
    BatchPrintCalls calls;
    calls.run = [](core::Session& session, std::string_view mode, bool summary,
                   std::string_view kind, int64_t& batchno, const BatchRunChoices& choices) {
        return bchprtps(session, mode, summary, kind, batchno, choices, standardBatchRunSteps());
    };
    calls.compartments = [](core::Session& session, std::string_view mode, int64_t batchno) {
        (void)batch_print_pick_compartments(session, mode, batchno);
    };
    return calls;
}

// --- the shared list ---------------------------------------------------------------------------

BatchOrderList::BatchOrderList(core::Session& session, BatchPrintCalls calls)
    : m_session(session), m_calls(std::move(calls)) {}

// Looked up by name at each use, so no table pointer is held while the work area may be closed or
// reopened.
Table& BatchOrderList::srchtemp() {
    Table* table = m_session.area("srchtemp");
    if (table == nullptr) {
        throw std::logic_error("the print-batch selection srchtemp is not open");
    }
    return *table;
}

void BatchOrderList::load() {
    Table& table = srchtemp();
    const platform::KeptPlace kept(table);
    // Remembers the answer for each shipping method, so orders sharing a `shipvia` cost one
    // GetSMType call per load.
    std::map<int64_t, bool> rushMethods;
    const auto rushMethod = [&](int64_t shipvia) {
        auto it = rushMethods.find(shipvia);
        if (it == rushMethods.end()) {
            const std::string type = platform::upper(payments::GetSMType(m_session, shipvia));
            it = rushMethods.emplace(shipvia, type == "O" || type == "S").first;
        }
        return it->second;
    };
    m_all.clear();
    for (table.goTop(); !table.eof(); table.skip()) {
        ListedOrder order;
        order.recno = table.recno();
        order.ordernum = platform::integerOf(table.get("ordernum"));
        // The flag is tested first, so an overnight order needs no method look-up. Any other order
        // is still a rush when its method type is O or S.
        order.rush = platform::logicalOf(table.get("overnight")) ||
                     rushMethod(platform::integerOf(table.get("shipvia")));
        order.chosen = isYes(table.get("selected"));
        order.printed = !table.get("psprtdate").isEmpty();
        order.status = platform::textOf(table.get("prt_status"));
        // The choice must stay the last three characters of the line: writeChoice overwrites
        // exactly those.
        order.line = platform::padRight(platform::textOf(table.get("listbox")), 85) + "    " +
                     (order.chosen ? "Yes" : "No ");
        // The order matches OrderReprint::kColumns, and the choice must come last because
        // writeChoice sets it through back(). The express cell shows the overnight flag alone, so
        // a row can be a rush by its method and still read "No" here.
        order.cells = {
            order.status,
            std::to_string(order.ordernum),
            platform::textOf(table.get("lastname")),
            platform::textOf(table.get("state")),
            platform::textOf(table.get("phone")),
            std::to_string(platform::integerOf(table.get("custnum"))),
            platform::logicalOf(table.get("overnight")) ? "Yes" : "No",
            order.chosen ? "Yes" : "No ",
        };
        m_all.push_back(std::move(order));
    }
    refilter(true);
}

bool BatchOrderList::passes(const ListedOrder& order) const {
    return (!m_overnightonly || order.rush) && (!m_selectedonly || order.chosen);
}

BatchRunChoices BatchOrderList::runChoices() const {
    BatchRunChoices choices;
    choices.overnightonly = m_overnightonly;
    choices.l_separate_second_day = m_separateSecondDay;
    return choices;
}

// Rebuilds m_shown from m_all. Unless `toTop`, the current row follows its order by record number:
// with indexes 0, 2, 5 shown and row 1 current, losing index 0 leaves 2, 5 and makes row 0
// current. If the current order itself drops out, the first row becomes current.
void BatchOrderList::refilter(bool toTop) {
    // Read before the list is cleared, since m_current is a position in the old m_shown.
    const int64_t currentOrder = m_current >= 0 && m_current < static_cast<int>(m_shown.size())
                                     ? m_all[m_shown[static_cast<size_t>(m_current)]].recno
                                     : 0;
    m_shown.clear();
    m_fltrdnum = 0;
    int stay = 0;
    for (size_t i = 0; i < m_all.size(); ++i) {
        if (!passes(m_all[i])) {
            continue;
        }
        if (m_all[i].recno == currentOrder) {
            stay = static_cast<int>(m_shown.size());
        }
        m_shown.push_back(i);
        // Counts chosen orders among the shown rows only; chosen ones hidden by a filter are left
        // out.
        m_fltrdnum += m_all[i].chosen ? 1 : 0;
    }
    m_current = toTop ? 0 : stay;
}

// The pointers lead into m_all and hold until load fills it again; changing choices or filters
// does not move the orders.
std::vector<const ListedOrder*> BatchOrderList::shown() const {
    std::vector<const ListedOrder*> rows;
    rows.reserve(m_shown.size());
    for (size_t i : m_shown) {
        rows.push_back(&m_all[i]);
    }
    return rows;
}

void BatchOrderList::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_shown.size())) {
        m_current = row;
    }
}

void BatchOrderList::writeChoice(ListedOrder& order, bool yes) {
    Table& table = srchtemp();
    // Puts the table back on its row after the write, so a choice does not move a caller's place.
    const platform::KeptPlace kept(table);
    if (table.go(order.recno)) {
        table.replace("selected", Value(std::string(yes ? "Yes" : "No ")));
    }
    order.chosen = yes;
    // "Yes" and "No " are both three characters long, which keeps the line's length and its column
    // position.
    order.line.replace(order.line.size() - 3, 3, yes ? "Yes" : "No ");
    order.cells.back() = yes ? "Yes" : "No ";
}

void BatchOrderList::toggle(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_shown.size())) {
            return;
        }
        // Set before the refilter, which then keeps the grid on this order if it is still shown.
        m_current = row;
        ListedOrder& order = m_all[m_shown[static_cast<size_t>(row)]];
        writeChoice(order, !order.chosen);
        refilter(false);
    });
}

void BatchOrderList::choose(int row, bool yes) {
    guarded([this, row, yes] {
        if (row < 0 || row >= static_cast<int>(m_shown.size())) {
            return;
        }
        m_current = row;
        writeChoice(m_all[m_shown[static_cast<size_t>(row)]], yes);
        refilter(false);
    });
}

// Only shown rows are changed; orders hidden by a filter keep their choice. The refilter waits
// until the loop ends because it rebuilds the very list being walked.
void BatchOrderList::allYes() {
    guarded([this] {
        for (size_t i : m_shown) {
            writeChoice(m_all[i], true);
        }
        refilter(false);
    });
}

// With the chosen-only filter on, every row drops out afterwards and the list ends empty.
void BatchOrderList::allNo() {
    guarded([this] {
        for (size_t i : m_shown) {
            writeChoice(m_all[i], false);
        }
        refilter(false);
    });
}

void BatchOrderList::setOvernightonly(bool on) {
    m_overnightonly = on;
    refilter(true);
}

void BatchOrderList::setSelectedonly(bool on) {
    m_selectedonly = on;
    refilter(true);
}

void BatchOrderList::printReport() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kReportQuestion))) {
            return;
        }
        // The report walks `srchtemp` itself, which knows nothing of the screen's filters. The
        // record numbers of the shown and chosen orders are therefore collected here and tested
        // row by row.
        std::set<int64_t> chosen;
        for (size_t i : m_shown) {
            if (m_all[i].chosen) {
                chosen.insert(m_all[i].recno);
            }
        }
        platform::ReportRequest request;
        request.layout = std::string(kChosenOrdersLayout);
        request.output = platform::ReportRequest::Output::PrintDialog;
        request.values[std::string(card_batches::kSelectedOrdersTitleValue)] =
            Value(std::string(kChosenOrdersTitle));
        request.values["note"] = Value(std::string());
        request.values["usedaterange"] = Value(false);
        (void)core::reportOverRows(
            m_session, request, srchtemp(),
            [&chosen](const platform::Record& row) { return chosen.count(row.recno()) > 0; });
    });
}

void BatchOrderList::printLabels() {
    guarded([this] {
        const int before = m_current;
        // Set before the module starts, as run is given just the session and the module's name.
        m_session.setMemvar("prospectsororders", Value(std::string("Orders")));
        (void)m_session.modules.run(m_session, "prtlabs");
        m_current = before;
    });
}

// --- the order selection of a new batch -------------------------------------------------------

OrderSelection::OrderSelection(core::Session& session, BatchRunChoices choices,
                               BatchPrintCalls calls)
    : BatchOrderList(session, std::move(calls)), m_choices(choices) {
    m_printCaption = "Print " + slipWord(m_session) + "s";
    m_intlCaption = printing::intlCaption(m_session);
    load();
    (void)core::Check_For_Custom_Code(m_session, kHookOpening, m_session.startup.versioncode);
    if (config::isCompactEdition(m_session)) {
        m_compartmentsOffered = false;
        // Hiding the box is not enough: print goes by the stored setting, so it is switched off
        // too and no sheets are run.
        writeDatacfg(m_session, "prt_bh_cmp", Value(false));
    }
}

// Read from the settings row at each call, so print sees the latest setCompartments.
bool OrderSelection::compartments() const {
    return config::rowLogical(m_session, "datacfg", "prt_bh_cmp");
}

void OrderSelection::setCompartments(bool on) {
    guarded([this, on] {
        if (m_compartmentsOffered) {
            writeDatacfg(m_session, "prt_bh_cmp", Value(on));
        }
    });
}

// Starts from the choices the screen was opened with, such as grouping and date filters, and
// overlays the two flags the user can change on the list. The base version starts from defaults
// instead.
BatchRunChoices OrderSelection::runChoices() const {
    BatchRunChoices choices = m_choices;
    choices.overnightonly = m_overnightonly;
    choices.l_separate_second_day = m_separateSecondDay;
    return choices;
}

bool OrderSelection::checkPackingSlip() {
    return checkedPackingSlipForm(m_session, config::rowText(m_session, "datacfg", "packslipfm"))
        .has_value();
}

void OrderSelection::print() {
    guarded([this] {
        // Without a usable slip form nothing is asked or run, and the screen stays open.
        if (!checkPackingSlip()) {
            return;
        }
        if (m_session.ui().yesno(printQuestion(m_session))) {
            // Stays 0 unless the run assigns a number, and the sheets below are skipped for 0 or
            // less.
            int64_t batchno = 0;
            if (m_calls.run) {
                (void)m_calls.run(m_session, kRunNew, m_packingsummary, documentKind(m_session),
                                  batchno, runChoices());
            }
            m_batchno = batchno;
            if (batchno > 0 && compartments() && m_calls.compartments) {
                m_calls.compartments(m_session, kRunNew, batchno);
            }
            // Looked up by the hook number alone, as the client code 0.
            (void)core::Check_For_Custom_Code(m_session, kHookAfterRun, 0);
            core::QX_Unlock_All(m_session);
        }
        // Reached after a No as well: unlike the reprint, this screen then closes, with m_batchno
        // left as it was.
        refilter(true);
        close();
    });
}

void usePrintBatchScreens(core::Session& session) {
    PrintBatchesSteps& steps = printBatchesSteps(session);
    steps.orderSelection = [](core::Session& s) {
        // Fetched when the step runs, not when it is installed, so it reflects the choices made
        // just before the screen opens.
        const NewBatchChoices& made = newBatchChoices(s);
        BatchRunChoices choices;
        choices.l_group_by_dept = made.l_group_by_dept;
        choices.usedatefilters = made.usedatefilters;
        (void)batch_print_order_selection(s, choices);
    };
    steps.batchDetails = [](core::Session& s) { batch_print_batch_details(s); };
}

int64_t batch_print_order_selection(core::Session& session, const BatchRunChoices& choices,
                                    BatchPrintCalls calls) {
    // Declared before the screen, so the areas are closed and the locks released after the screen
    // is gone, also on an exception. The returned number is read before either is destroyed.
    struct CloseSelection {
        core::Session& session;
        ~CloseSelection() {
            session.closeArea("srchtemp");
            session.closeArea("bchpstmp");
            core::QX_Unlock_All(session);
        }
    } closeSelection{session};
    OrderSelection screen(session, choices, std::move(calls));
    session.screens().show(screen);
    return screen.batchno();
}

}  // namespace quorvane::printing
