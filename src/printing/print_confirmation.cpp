/*
 * Takes back the print marks of orders whose documents did not come out of the printer. The
 * screen's answers meet in unmark: somePrinted looks up the batch sequence of the order entered
 * and passes it on as a boundary, while nonePrinted passes none. unmark takes the order numbers
 * from the session's bchpstmp, blanks their marks in orders and rewrites the count in psinfo, so
 * bchpstmp must already be open. When it returns false the screen shows a message and stays open,
 * so the user can answer again.
 */
#include "printing/print_confirmation.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"
#include "printing/print_marks.h"

namespace quorvane::printing {

using platform::Table;
using platform::Value;

namespace {

/// The order numbers of the run's work table, in its table order.
std::vector<int64_t> runOrders(Table& bchpstmp) {
    std::vector<int64_t> ordernums;
    // The pass runs with no order set, so the caller's order is remembered and put back. The row
    // position is not: the table ends at its first row.
    const std::string order = bchpstmp.order();
    (void)bchpstmp.setOrder("");
    for (bchpstmp.goTop(); !bchpstmp.eof(); bchpstmp.skip()) {
        ordernums.push_back(platform::integerOf(bchpstmp.get("ordernum")));
    }
    (void)bchpstmp.setOrder(order);
    bchpstmp.goTop();
    return ordernums;
}

/// Which of the run's orders lose their print marks.
struct Unmarking {
    int64_t batchno = 0;
    std::optional<int64_t> after;  // only those of the batch above this sequence
};

/// Clears the print date and time of the chosen orders of the run and rewrites the header's
/// count (the batch's printed orders, or 0 when the whole run was unmarked), all in one
/// transaction. False with nothing changed when an order's record is held elsewhere.
bool unmark(core::Session& session, const Unmarking& how) {
    Table* bchpstmp = session.area("bchpstmp");
    std::unique_ptr<Table> orders =
        core::openDataSetApart(session, "orders", "_confirm", "ordernum");
    Table* psinfo = core::openedTable(session, "psinfo", session.dataSet.datadir,
                                      core::ModeClause::Default, "psbatchnum");
    if (bchpstmp == nullptr || orders == nullptr || psinfo == nullptr) {
        return false;
    }
    orders->setReadAhead(1);
    const std::vector<int64_t> ordernums = runOrders(*bchpstmp);
    return platform::unlessRecordLocked([&] {
        platform::Transaction transaction(orders->database().connection());
        for (int64_t ordernum : ordernums) {
            if (!orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
                continue;
            }
            // With a boundary of 5, sequences up to 5 keep their marks and 6 onwards lose them,
            // and an order now in another batch is passed over. Without a boundary neither field
            // is looked at.
            if (how.after && (platform::integerOf(orders->get("psbatchnum")) != how.batchno ||
                              platform::integerOf(orders->get("psbatchseq")) <= *how.after)) {
                continue;
            }
            // An order with both marks blank needs no write; this also passes over a number that
            // bchpstmp lists twice.
            if (orders->get("psprtdate").isEmpty() &&
                platform::alltrim(platform::textOf(orders->get("psprttime"))).empty()) {
                continue;
            }
            orders->replace({{"psprtdate", Value(platform::Date())}, {"psprttime", Value("")}});
        }
        // The count comes after the loop so that it leaves out the orders just unmarked. A batch
        // without a psinfo row still has its orders unmarked.
        if (psinfo->seek(Value(how.batchno), platform::SeekMode::Exact)) {
            const int64_t printed = how.after ? printedInBatch(session, how.batchno) : 0;
            psinfo->replace("totalprted", Value(platform::Decimal(printed)));
        }
        // Last step: a held record ends the lambda before this point, so the orders already
        // blanked do not stay blanked.
        transaction.commit();
    });
}

std::string documentWord(std::string_view kind) {
    return platform::upper(platform::alltrim(kind)) == "PACK" ? "packing list" : "picking ticket";
}

}  // namespace

// A boundary of 0 is still a boundary and keeps the batch test, unlike the absent one of
// unmarkRun.
bool unmarkAfterSequence(core::Session& session, int64_t batchno, int64_t boundary) {
    return unmark(session, Unmarking{.batchno = batchno, .after = boundary});
}

bool unmarkRun(core::Session& session, int64_t batchno) {
    return unmark(session, Unmarking{.batchno = batchno});
}

PrtPsChk::PrtPsChk(core::Session& session, std::string_view kind, int64_t batchno,
                   int64_t lastPrinted)
    : m_session(session), m_batchno(batchno), m_lastPrinted(std::max<int64_t>(lastPrinted, 0)) {
    const std::string document = documentWord(kind);
    m_line1 = "Did all of the " + document + "s/invoices print properly?";
    m_line2 = "If not, enter the order number of the last " + document + " that printed properly.";
    m_line3 = "Press [None Printed] if none of the " + document + "s printed properly.";
}

bool PrtPsChk::setLastPrintedText(std::string_view text) {
    const std::string typed = platform::alltrim(text);
    // Ten digits reach 9999999999 at most, which fits int64_t, so stoll cannot overflow. A sign is
    // refused; empty text passes all_of and becomes 0.
    if (typed.size() > kNumberDigits ||
        !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    m_lastPrinted = typed.empty() ? 0 : std::stoll(typed);
    return true;
}

void PrtPsChk::allPrinted() {
    close();
}

void PrtPsChk::somePrinted() {
    guarded([this] {
        if (m_lastPrinted == 0) {
            m_session.ui().message(std::string(kZeroOrder));
            return;
        }
        if (!m_session.ui().yesno(std::string(kSomeQuestion), true)) {
            return;
        }
        std::unique_ptr<Table> orders =
            core::openDataSetApart(m_session, "orders", "_confirmed", "ordernum");
        if (orders == nullptr || !orders->seek(Value(m_lastPrinted), platform::SeekMode::Exact)) {
            m_session.ui().message(missingOrderMessage(m_lastPrinted));
            return;
        }
        // The boundary is the order's sequence in the batch, not its number, because unmark
        // compares sequences.
        const int64_t boundary = platform::integerOf(orders->get("psbatchseq"));
        orders.reset();
        if (!unmarkAfterSequence(m_session, m_batchno, boundary)) {
            m_session.ui().message(std::string(kOrderBusy));
            return;
        }
        close();
    });
}

void PrtPsChk::nonePrinted() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kNoneQuestion), true)) {
            return;
        }
        if (!unmarkRun(m_session, m_batchno)) {
            m_session.ui().message(std::string(kOrderBusy));
            return;
        }
        close();
    });
}

std::string PrtPsChk::missingOrderMessage(int64_t ordernum) {
    return "ERROR 770: Unable to locate ORDERS record with OrderNum = " + std::to_string(ordernum);
}

// The batch and the last order change places between this function and the constructor; both are
// int64_t, so the compiler would not notice a swap.
void prtpschk(core::Session& session, std::string_view kind, int64_t lastPrinted, int64_t batchno) {
    PrtPsChk screen(session, kind, batchno, lastPrinted);
    session.screens().show(screen);
}

}  // namespace quorvane::printing
