/*
 * Takes a selection of orders from review on screen to card processing. The table srchtemp is the
 * shared state: the screen copies it into lists, writes changes back to it and then reloads, while
 * the processing functions read the chosen rows from the table itself. It must be open before any
 * of this starts, and custpros() closes it at the end. From the main button, customers are locked
 * first, which may drop rows, and the batch or the zero-value processing follows.
 */
#include "card_batches/selected_orders.h"

#include <stdexcept>
#include <utility>

#include "card_batches/batch_reports.h"
#include "card_batches/batch_screen.h"
#include "card_batches/batch_send.h"
#include "card_batches/batch_state.h"
#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_entry/view_only_order.h"
#include "payments/payment_helpers.h"
#include "payments/payment_values.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::card_batches {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kNoRights =
    "Sorry, but you do not have rights to process orders.  See your supervisor for details.";
constexpr std::string_view kNoOrder = "Unable to locate order no. ";
constexpr std::string_view kNoPayment = "Unable to locate paynum.  Record not processed.";
constexpr std::string_view kProcessedTail = " orders processed.";
constexpr std::string_view kNotProcessed = "These orders were not processed: ";
// Cuts a longer order number down to its last seven digits: 10,012,345 % 10,000,000 is 12,345,
// while 9,999,999 lies below the limit and is used as it is.
constexpr int64_t kMainOrderDigits = 10'000'000;

// Trailing blanks do not matter but case does: "Yes" counts as chosen, while "No ", "YES" and an
// empty value do not.
bool isYes(const Value& selected) {
    return platform::rtrim(platform::textOf(selected)) == "Yes";
}

// Looks the table up anew at each call and throws when it is not open, so callers can use the
// reference without a null test.
Table& selection(core::Session& session) {
    Table* table = session.area("srchtemp");
    if (table == nullptr) {
        throw std::logic_error("the selected orders' table srchtemp is not open");
    }
    return *table;
}

/// The record numbers of `srchtemp`'s selected rows in order-number order.
std::vector<int64_t> selectedRows(Table& srchtemp) {
    const platform::KeptPlace kept(srchtemp);
    (void)srchtemp.setOrder("ordernum");
    // Record numbers are collected before the caller acts on them, so LockCustRecs() can delete
    // rows while it goes through the list.
    std::vector<int64_t> recnos;
    for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
        if (isYes(srchtemp.get("selected"))) {
            recnos.push_back(srchtemp.recno());
        }
    }
    return recnos;
}

/// Removes a row of `srchtemp`, a work table without deleted marks.
void removeRow(Table& table, int64_t recno) {
    platform::Statement& statement = table.database().connection().cached(
        "DELETE FROM " + core::sqlSource(table) + " WHERE _recno = ?");
    // The statement is cached and may have run before, so it is reset before binding, and again
    // after the last step so that it does not stay active.
    statement.reset();
    statement.bind(1, Value(recno));
    while (statement.step()) {
    }
    statement.reset();
}

}  // namespace

// defaultSettle() is tested first, so it decides the wording even when settlebatch is also set.
// The texts are fixed for the life of the screen; load() then needs srchtemp open.
SelectedOrders::SelectedOrders(core::Session& session) : m_session(session) {
    const bool settlebatch = cardBatchState(m_session).settlebatch;
    if (defaultSettle(m_session)) {
        m_title = "Process Credit Card Batch";
        m_mainCaption = "Process Payments";
        m_question = "Process payments for the selected orders?";
    } else if (settlebatch) {
        m_title = "Settle Credit Card Batch";
        m_mainCaption = "Settle Payments";
        m_question = "Settle payments for the selected orders?";
    } else {
        m_title = "Authorize Credit Card Batch";
        m_mainCaption = "Auth. Payments";
        m_question = "Authorize payments for the selected orders?";
    }
    load();
}

Table& SelectedOrders::srchtemp() {
    return selection(m_session);
}

// Rebuilds the lists from the table. m_lines, m_recnos and m_refund run in parallel: index i is
// the same row in each, so they must be cleared and filled together.
void SelectedOrders::load() {
    Table& table = srchtemp();
    const platform::KeptPlace kept(table);
    (void)table.setOrder("ordernum");
    m_lines.clear();
    m_recnos.clear();
    m_refund.clear();
    m_numselected = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
        const std::string selected = platform::textOf(table.get("selected"));
        // descline is cut before it is padded, so a long one cannot push the later columns aside.
        // With ccprocess within its 20 characters the line is 75 + 1 + 20 + 1 + 3 = 100 wide.
        m_lines.push_back(
            platform::padRight(platform::cutToWidth(platform::textOf(table.get("descline")), 75),
                               75) +
            " " + platform::padRight(platform::textOf(table.get("ccprocess")), 20) + " " +
            platform::padRight(selected, 3));
        m_recnos.push_back(table.recno());
        m_refund.push_back(platform::rtrim(platform::textOf(table.get("odr_type"))) == "R");
        m_numselected += isYes(table.get("selected")) ? 1 : 0;
    }
    m_totalrecs = static_cast<int64_t>(m_recnos.size());
    // Rows may have gone since the last load: with m_current at 4 and three rows left, it returns
    // to 0. An empty list also leaves 0, which is then no valid index.
    if (m_current >= static_cast<int>(m_recnos.size())) {
        m_current = 0;
    }
}

// Record numbers that can no longer be reached are skipped. The reload comes after the last write,
// so the lines and the count match the table.
void SelectedOrders::setSelected(const std::vector<int64_t>& recnos, bool yes) {
    Table& table = srchtemp();
    const platform::KeptPlace kept(table);
    for (int64_t recno : recnos) {
        if (table.go(recno)) {
            // "No " carries a blank to be as wide as "Yes".
            table.replace("selected", Value(std::string(yes ? "Yes" : "No ")));
        }
    }
    load();
}

// With false it returns the rows of the last load() in full, with true just those whose odr_type
// was "R".
std::vector<int64_t> SelectedOrders::recnosWhere(bool refundsOnly) const {
    std::vector<int64_t> recnos;
    for (size_t i = 0; i < m_recnos.size(); ++i) {
        if (!refundsOnly || m_refund[i]) {
            recnos.push_back(m_recnos[i]);
        }
    }
    return recnos;
}

// A row outside the list is ignored, so m_current stays usable as an index.
void SelectedOrders::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_recnos.size())) {
        m_current = row;
    }
}

void SelectedOrders::toggle(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_recnos.size())) {
            return;
        }
        m_current = row;
        Table& table = srchtemp();
        const platform::KeptPlace kept(table);
        if (table.go(m_recnos[static_cast<size_t>(row)])) {
            // The present value is read from the table, not from the displayed line, so the flip
            // is right even if the line is out of date.
            const bool yes = isYes(table.get("selected"));
            table.replace("selected", Value(std::string(yes ? "No " : "Yes")));
        }
        load();
    });
}

// Refund rows are included, and m_includeRefunds keeps its value; the same holds for allNo().
void SelectedOrders::allYes() {
    guarded([this] { setSelected(recnosWhere(false), true); });
}

void SelectedOrders::allNo() {
    guarded([this] { setSelected(recnosWhere(false), false); });
}

// Touches refund rows alone; the choice made for other orders stays as it was.
void SelectedOrders::setIncludeRefunds(bool on) {
    guarded([this, on] {
        m_includeRefunds = on;
        setSelected(recnosWhere(true), on);
    });
}

void SelectedOrders::printLabels() {
    guarded([this] {
        const int before = m_current;
        // The label module takes no arguments here, so the setting is put into a session variable
        // before it runs.
        m_session.setMemvar("prospectsororders",
                            Value(cardBatchState(m_session).prospectsororders));
        (void)m_session.modules.run(m_session, "prtlabs");
        // Put back before load(), which can still move it to 0 if the list has become shorter.
        m_current = before;
        load();
    });
}

void SelectedOrders::printReport() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kReportQuestion))) {
            m_session.ui().message(std::string(kReportCanceled));
            return;
        }
        platform::ReportRequest request;
        // The layout is found by name and the screen's title goes along as a value. Rows are taken
        // from srchtemp in order-number order, filtered by the same isYes() test that feeds the
        // selected count.
        request.layout = std::string(kSelectedOrdersLayout);
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        request.values["title"] = Value(m_title);
        (void)core::reportOverRows(
            m_session, request, srchtemp(),
            [](const platform::Record& row) { return isYes(row.get("selected")); }, "ordernum");
    });
}

void SelectedOrders::viewOrder() {
    guarded([this] {
        // Needed because m_current is 0 even for an empty list, where indexing m_recnos would be
        // out of bounds.
        if (m_recnos.empty()) {
            return;
        }
        Table& table = srchtemp();
        const platform::KeptPlace kept(table);
        if (!table.go(m_recnos[static_cast<size_t>(m_current)])) {
            return;
        }
        const int64_t ordernum = platform::integerOf(table.get("ordernum"));
        if (ordernum <= 0) {
            return;
        }
        // A back order or refund (more than seven digits) is shown as its main order.
        const int64_t mainOrder =
            ordernum >= kMainOrderDigits ? ordernum % kMainOrderDigits : ordernum;
        (void)order_entry::viewOrderReadOnly(m_session, table.get("custnum"), mainOrder);
    });
}

// Chooses between zero-value processing and the card batch by pickodrbtn. The screen closes
// whether the question is answered with yes or no.
void SelectedOrders::mainAction() {
    guarded([this] {
        if (cardBatchState(m_session).pickodrbtn == kZeroValueKind) {
            if (m_session.ui().yesno(std::string(kZeroValueQuestion))) {
                {
                    // The inner block ends the notice before ProcessPymt() starts showing its own
                    // messages. Locking has to come first, since it takes rows with locked
                    // customers out of the selection.
                    platform::WaitNotice wait(m_session.ui(), " Packing Temp. Customer Table...");
                    wait.show(" Locking Temp. Customer Table...");
                    (void)LockCustRecs(m_session);
                }
                (void)ProcessPymt(m_session);
            }
            close();
            return;
        }
        if (m_session.ui().yesno(m_question)) {
            {
                platform::WaitNotice wait(m_session.ui(), " Locking Customer Records ...");
                (void)LockCustRecs(m_session);
            }
            (void)core::storedTable(m_session, "orders").setOrder("ordernum");
            // Both branches run after the customers are locked and orders is set to ordernum
            // order.
            if (m_session.startup.versioncode == 62) {
                ccbatch_wexmoor(m_session, nullptr);
            } else {
                ccbatch(m_session);
            }
        }
        close();
    });
}

void SelectedOrders::exit() {
    close();
}

void custpros(core::Session& session) {
    // Declared before the screen and so destroyed after it: srchtemp stays open as long as the
    // screen exists, and is closed as well when the constructor or show() throws.
    struct CloseSelection {
        core::Session& session;
        ~CloseSelection() { session.closeArea("srchtemp"); }
    } closeSelection{session};
    SelectedOrders screen(session);
    session.screens().show(screen);
}

int LockCustRecs(core::Session& session) {
    Table& srchtemp = selection(session);
    Table& cust = core::storedTable(session, "cust");
    const platform::KeptPlace keptCust(cust);
    (void)cust.setOrder("custnum");
    // One attempt, so a customer held elsewhere costs the order its place instead of making the
    // user wait.
    const platform::LockRetry once{1};
    for (int64_t recno : selectedRows(srchtemp)) {
        if (!srchtemp.go(recno)) {
            continue;
        }
        // The lock is tried only when the customer is found; a row whose customer number has no
        // match stays in the selection.
        if (cust.seek(srchtemp.get("custnum"), platform::SeekMode::Exact) && !cust.lock(once)) {
            srchtemp.replace("selected", Value(std::string("No ")));
            removeRow(srchtemp, recno);
        }
    }
    // The current row may just have been deleted, so the table is left on its first remaining one.
    srchtemp.goTop();
    return 0;
}

int ProcessPymt(core::Session& session) {
    // The right is checked before any table is touched; a refusal returns 0, as a finished run
    // does.
    if (!config::rowLogical(session, "logins", "ccprocsok")) {
        session.ui().message(std::string(kNoRights));
        return 0;
    }
    Table& srchtemp = selection(session);
    Table& orders = core::storedTable(session, "orders");
    Table& payments = core::storedTable(session, "payments");
    const platform::KeptPlace keptOrders(orders);
    const platform::KeptPlace keptPayments(payments);
    (void)orders.setOrder("ordernum");
    (void)payments.setOrder("paynum");
    const platform::Date today = session.clock().today();
    int64_t processed = 0;
    std::vector<std::string> notProcessed;
    // Captures by reference, so it shows the counts as they stand when called. Both the normal end
    // and the early -1 use it; names are joined as "1001, 1002".
    const auto report = [&] {
        session.ui().message(std::to_string(processed) + std::string(kProcessedTail));
        if (!notProcessed.empty()) {
            std::string names;
            for (const std::string& name : notProcessed) {
                names += (names.empty() ? "" : ", ") + name;
            }
            session.ui().messbig(std::string(kNotProcessed) + names);
        }
    };
    // Rows already marked processed, or no longer there, are skipped and appear in neither the
    // count nor the list of names.
    for (int64_t recno : selectedRows(srchtemp)) {
        if (!srchtemp.go(recno) || platform::logicalOf(srchtemp.get("processed"))) {
            continue;
        }
        const int64_t ordernum = platform::integerOf(srchtemp.get("ordernum"));
        const std::string name = std::to_string(ordernum);
        if (!orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
            session.ui().message(std::string(kNoOrder) + name);
            notProcessed.push_back(name);
            continue;
        }
        const int64_t paynum = platform::integerOf(orders.get("paynum"));
        // A paynum of 0 means the order has no payment yet, so one is created with a new number. A
        // negative number from GetRecNo() ends the run, after a report on the orders done so far.
        if (paynum == 0) {
            const int64_t fresh = core::GetRecNo(session, "payments", "paynum");
            if (fresh < 0) {
                session.ui().message(std::string(payments::kNoUniquePaynumText));
                report();
                return -1;
            }
            // The new payment and the order's link to it are committed together, so an order
            // cannot be left pointing to a payment that was not stored.
            platform::Transaction transaction(orders.database().connection());
            platform::Record payment(payments.schema());
            payment.set("paynum", Value(fresh));
            payment.set("payprocdt", Value(today));
            payment.set("process_1", Value(true));
            payment.set("proc_dt_1", Value(today));
            (void)payments.append(payment);
            orders.replace({{"paynum", Value(fresh)}, {"processed", Value(true)}});
            transaction.commit();
            ++processed;
            continue;
        }
        // GetRecNo leaves the numbered table without an order.
        (void)payments.setOrder("paynum");
        // With a paynum but no such payment, the order stays unprocessed and is named in the
        // closing message.
        if (!payments.seek(Value(paynum), platform::SeekMode::Exact)) {
            session.ui().message(std::string(kNoPayment));
            notProcessed.push_back(name);
            continue;
        }
        // One transaction per order, so a later stop does not undo the orders already committed.
        platform::Transaction transaction(orders.database().connection());
        payments.replace(
            {{"payprocdt", Value(today)}, {"process_1", Value(true)}, {"proc_dt_1", Value(today)}});
        orders.replace("processed", Value(true));
        transaction.commit();
        ++processed;
    }
    report();
    return 0;
}

}  // namespace quorvane::card_batches
