/*
 * Shows the orders of one existing batch and prints the chosen ones again. The constructor loads
 * `srchtemp` into m_all through the base list, and the grid reaches those rows through m_shown,
 * the indexes refilter keeps. Key presses go through the base's choose and toggle, which write the
 * choice and refilter, while print asks its question, starts the REDO run and closes the screen.
 * `srchtemp` must be open beforehand, since loading throws without it.
 */
#include "printing/order_reprint.h"

#include <utility>

#include "config/settings.h"
#include "core/custom_code.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "platform/store/value.h"
#include "printing/batch_details.h"
#include "printing/print_batches.h"

namespace quorvane::printing {

namespace {

constexpr int kHookOpening = 17;
constexpr int kHookReprintOpening = 20;

}  // namespace

std::string duplicateWarning(int64_t printedChosen) {
    return "Warning! You have selected " + std::to_string(printedChosen) +
           " orders that have already been printed to be printed.  This could result in "
           "duplicate shipments. Continue?";
}

OrderReprint::OrderReprint(core::Session& session, int64_t batchno, BatchPrintCalls calls)
    : BatchOrderList(session, std::move(calls)),
      m_batchno(batchno),
      m_printCaption("Print " + slipWord(session) + "s") {
    // Loaded here rather than in the base constructor, because refilter calls the virtual passes:
    // only from this body on does the override above the base filter apply and hide printed orders
    // from the start.
    load();
    const int client = m_session.startup.versioncode;
    (void)core::Check_For_Custom_Code(m_session, kHookOpening, client);
    (void)core::Check_For_Custom_Code(m_session, kHookReprintOpening, client);
    m_compartmentsOffered = !config::isCompactEdition(m_session);
}

bool OrderReprint::passes(const ListedOrder& order) const {
    return BatchOrderList::passes(order) && (m_showprintedorders || order.status != kStatusPrinted);
}

std::string OrderReprint::cell(int row, size_t column) const {
    if (row < 0 || row >= static_cast<int>(m_shown.size())) {
        return {};
    }
    const ListedOrder& order = m_all[m_shown[static_cast<size_t>(row)]];
    return column < order.cells.size() ? order.cells[column] : std::string();
}

bool OrderReprint::notPrintedRow(int row) const {
    return row >= 0 && row < static_cast<int>(m_shown.size()) &&
           m_all[m_shown[static_cast<size_t>(row)]].status == kStatusNotPrinted;
}

void OrderReprint::setShowprintedorders(bool on) {
    m_showprintedorders = on;
    refilter(true);
}

void OrderReprint::statusKey(char key) {
    const int row = m_current;
    if (row < 0 || row >= static_cast<int>(m_shown.size())) {
        return;
    }
    // An index into m_all, which stays the same while choose and toggle rebuild m_shown.
    const size_t index = m_shown[static_cast<size_t>(row)];
    switch (key) {
        case 'y':
            choose(row, true);
            break;
        case 'n':
            choose(row, false);
            break;
        case '\r':
            toggle(row);
            break;
        default:
            return;
    }
    // The row may have left the list (chosen rows only); the next row is then the one that
    // took its place.
    int next = row;
    // With the key pressed on row 2, a row still listed at 2 gives next = 3. If 'n' removed it
    // from a chosen-only list, next stays 2, where the following order now stands.
    for (size_t i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i] == index) {
            next = static_cast<int>(i) + 1;
            break;
        }
    }
    if (next < static_cast<int>(m_shown.size())) {
        m_current = next;
    } else if (!m_shown.empty()) {
        m_current = static_cast<int>(m_shown.size()) - 1;
    }
}

void OrderReprint::compartmentSheets() {
    guarded([this] {
        if (m_compartmentsOffered && m_calls.compartments) {
            m_calls.compartments(m_session, kRunRedo, m_batchno);
        }
    });
}

void OrderReprint::print() {
    guarded([this] {
        m_selectedonly = true;
        // Counted over m_all, so chosen orders hidden by a filter count too. The test is the print
        // date, not the status text that passes compares.
        int64_t printedChosen = 0;
        for (const ListedOrder& order : m_all) {
            printedChosen += order.chosen && order.printed ? 1 : 0;
        }
        if (printedChosen > 0) {
            m_showprintedorders = true;
            refilter(true);
            if (!m_session.ui().yesno(duplicateWarning(printedChosen))) {
                return;
            }
        } else {
            if (!m_session.ui().yesno(printQuestion(m_session))) {
                return;
            }
            refilter(true);
        }
        // The run takes the number by reference; a local copy keeps m_batchno unchanged.
        int64_t batchno = m_batchno;
        if (m_calls.run) {
            (void)m_calls.run(m_session, kRunRedo, m_packingsummary, documentKind(m_session),
                              batchno, runChoices());
        }
        close();
    });
}

void batch_print_order_reprint(core::Session& session, int64_t batchno, BatchPrintCalls calls) {
    // Declared before the screen, so it is destroyed after it, and also when an exception leaves
    // the function.
    struct CloseList {
        core::Session& session;
        ~CloseList() {
            session.closeArea("srchtemp");
            core::QX_Unlock_All(session);
        }
    } closeList{session};
    OrderReprint screen(session, batchno, std::move(calls));
    session.screens().show(screen);
}

}  // namespace quorvane::printing
