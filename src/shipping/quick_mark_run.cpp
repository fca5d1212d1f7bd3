/*
 * Runs the quick-mark screen: one lock-guarded run at a time lists orders in a work table, lets
 * the user choose among them and marks the chosen ones shipped. The constructor takes the run lock
 * before it fills the list, and typed orders join it through enterOrder after typedOrderRefusal
 * accepts them. Each list row is held both in the work table and in m_rows, with m_recnos linking
 * the two by index, so a change has to reach both. process() writes the batch header first and
 * then sends each selected row through markOrder, whose empty answer means the order counts as
 * marked.
 */
#include "shipping/quick_mark_run.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "clubs/club_dates.h"
#include "core/custom_code.h"
#include "core/next_numbers.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_entry/order_services.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "shipping/order_shipped.h"
#include "shipping/shipping_text.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Serves as layout name, table name and session area name alike, so work(), fill() and the
// destructor all reach the same table through it.
constexpr std::string_view kWorkTable = "quick_mark_tmp";
// The run lock lies on a record number of `qmrkbtch` that no batch row reaches.
constexpr int64_t kRunLockRecno = 2'000'000'000;
// Tries of the customer's record lock: the first and ten more.
constexpr int kCustomerLockTries = 11;
// The pause between two tries for the run lock, so a waiting screen asks at most about four times
// a second.
constexpr std::chrono::milliseconds kLockWaitPause{250};

}  // namespace

// The first test that matches decides the text, so the order of the tests is part of the
// behaviour. An unreleased order of type "B" that is also unprocessed gets the backorder text, and
// one with both type and status "D" gets the cancelled text, because status is already tested in
// the first condition.
std::optional<std::string> typedOrderRefusal(const Table& orders, bool custFound,
                                             bool methodFound) {
    const std::string type = fieldText(orders, "odr_type");
    const std::string status = fieldText(orders, "odr_status");
    // A cancelled order (status "D") is refused with the cancelled type's text: marking it
    // shipped would move the stock of goods that never leave.
    if (type == "C" || status == "D") {
        return std::string(kQmOrderCancelledText);
    }
    if (type == "D") {
        return std::string(kQmOrderDeletedText);
    }
    if (status == "H") {
        return std::string(kQmOrderOnHoldText);
    }
    if (platform::logicalOf(orders.get("shphold"))) {
        return std::string(kQmOrderShipHoldText);
    }
    if (platform::logicalOf(orders.get("pending"))) {
        return std::string(kQmOrderPendingText);
    }
    // A released backorder passes here but still has to get through the processed, shipped and
    // historical tests below.
    if (type == "B" && !platform::logicalOf(orders.get("released"))) {
        return std::string(kQmOrderBackorderedText);
    }
    if (!platform::logicalOf(orders.get("processed"))) {
        return std::string(kQmOrderNotProcessedText);
    }
    if (!orders.get("fxshipdate").isEmpty()) {
        return std::string(kQmOrderShippedText);
    }
    if (platform::logicalOf(orders.get("historical"))) {
        return std::string(kQmOrderHistoricalText);
    }
    if (!custFound) {
        return "Corresponding customer ( cust #" +
               std::to_string(platform::integerOf(orders.get("custnum"))) +
               ") for the document number entered not found. ";
    }
    // Method number 0 stands for no ship method and is accepted. Any other number needs a method
    // record: with shipvia 7 and no method 7 the text names "#7".
    const int64_t shipvia = platform::integerOf(orders.get("shipvia"));
    if (shipvia != 0 && !methodFound) {
        return "The shipping method found in ORDERS.shipvia ( #" + std::to_string(shipvia) +
               ") for the document number entered was not found. ";
    }
    return std::nullopt;
}

// --- the run lock ---------------------------------------------------------------------------

QuickMarkRunLock::QuickMarkRunLock(core::Session& session) {
    // If the folder, the schema or the lock backend is missing, m_backend stays null, and tryTake
    // then grants the lock without asking anyone.
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find("qmrkbtch");
    if (data == nullptr || schema == nullptr || data->lockBackend() == nullptr) {
        return;
    }
    m_backend = data->lockBackend();
    m_key = data->lockKey(data->physicalName(*schema));
}

// m_held alone is not enough to unlock, since tryTake also sets it when there is no backend. A
// lock that was waited for and not granted leaves m_held false, so nothing is released.
QuickMarkRunLock::~QuickMarkRunLock() {
    if (m_held && m_backend != nullptr) {
        m_backend->unlockRecord(m_key, kRunLockRecno);
    }
}

// A call while the lock is already held returns true without asking the backend again, so the
// single unlock in the destructor matches a single lock.
bool QuickMarkRunLock::tryTake() {
    if (!m_held) {
        m_held = m_backend == nullptr || m_backend->tryLockRecord(m_key, kRunLockRecno);
    }
    return m_held;
}

// --- the run screen -------------------------------------------------------------------------

QuickMarkRun::QuickMarkRun(core::Session& session, ShipMethodCondition condition, int batchMode,
                           bool printedOnly)
    : m_session(session) {
    static_cast<void>(batchMode);  // -1, a new batch, is the only mode there is
    // The screen starts closed and is reopened only at the end of the constructor, so both early
    // returns leave it closed with opened() false.
    close();
    if (!quickMarkTableThere(session, "qmrkbtch") ||
        core::openedTable(session, "qmrkbtch", session.dataSet.datadir) == nullptr) {
        session.ui().message(std::string(kQmrkbtchMissingText));
        return;
    }
    // The lock comes before fill(), so a second screen does not build its list while another run
    // holds the lock.
    m_lock = std::make_unique<QuickMarkRunLock>(session);
    if (!waitForLock()) {
        m_lock.reset();
        return;
    }
    // The opening text takes 14 of the 18 characters, which leaves four for the user's id:
    // "JSMITH" gives "Quick Mark by JSMI".
    m_tracking =
        cutText(std::string(kTrackingTextStart) + session.login.lastid, kTrackingTextWidth);
    fill(condition, printedOnly);
    m_opened = true;
    reopen();
}

// The body runs before the members are destroyed, so the work table is closed while m_lock still
// holds the run lock.
QuickMarkRun::~QuickMarkRun() {
    m_session.closeArea(kWorkTable);
}

// The first try is made without any window, so the progress box appears only when the lock is
// really taken by someone else. The loop has no limit of its own: it ends when the lock is granted
// or when the user stops it.
bool QuickMarkRun::waitForLock() {
    if (m_lock->tryTake()) {
        return true;
    }
    const std::string text(kQuickMarkLockWaitText);
    std::unique_ptr<platform::Progress> wait = m_session.ui().progress(text, 0, true);
    for (long long attempt = 1;; ++attempt) {
        // A false answer means the user gave up. It is asked before each new try, so stopping wins
        // over a lock that has just come free.
        if (!wait->update(attempt, text)) {
            return false;
        }
        if (m_lock->tryTake()) {
            return true;
        }
        std::this_thread::sleep_for(kLockWaitPause);
    }
}

Table* QuickMarkRun::work() {
    return m_session.area(kWorkTable);
}

void QuickMarkRun::fill(const ShipMethodCondition& condition, bool printedOnly) {
    // An area left under this name is closed first, so the new list does not meet an older one.
    m_session.closeArea(kWorkTable);
    std::shared_ptr<const platform::TableSchema> layout =
        m_session.store().registry().layout(std::string(kWorkTable));
    // With no condition the table is still created, only without rows, because enterOrder needs it
    // to add typed orders and returns at once when it is missing.
    if (condition.empty()) {
        m_session.addArea(
            platform::WorkTable::create(m_session.store().work(), layout, std::string(kWorkTable)));
        m_indexed = false;
        reloadRows();
        return;
    }
    Table& orders = core::storedTable(m_session, "orders");
    Table& cust = core::storedTable(m_session, "cust");
    Table& shipmeth = core::storedTable(m_session, "shipmeth");
    // These helpers qualify columns with the aliases o, c and m, which must stay the same as the
    // aliases in the FROM and JOIN parts below.
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto c = [&cust](std::string_view f) { return core::columnOf(cust, "c", f); };
    const auto m = [&shipmeth](std::string_view f) { return core::columnOf(shipmeth, "m", f); };
    // Values are bound by position. The first "?" stands in the SELECT list and gives each row its
    // "No ", so this value has to come before those of the WHERE part.
    std::vector<Value> params{Value("No ")};
    // The joins are inner ones, so an order without a matching method or customer is left out. The
    // customer shown is the ship-to when there is one: shiptocust 512 lists customer 512, while
    // shiptocust 0 falls back to the order's custnum.
    std::string sql = "SELECT " + o("ordernum") + ", " + c("custnum") + ", " + c("firstname") +
                      ", " + c("lastname") + ", " + c("state") + ", " + m("smname") + ", ? FROM " +
                      core::sqlSource(orders) + " o JOIN " + core::sqlSource(shipmeth) + " m ON " +
                      m("smnum") + " = " + o("shipvia") + " JOIN " + core::sqlSource(cust) +
                      " c ON " + c("custnum") + " = CASE WHEN " + o("shiptocust") + " > 0 THEN " +
                      o("shiptocust") + " ELSE " + o("custnum") + " END WHERE " + o("processed") +
                      " = ? AND " + o("completed") + " = ? AND " + o("fxshipdate") + " = ? AND " +
                      o("shiptrack") + " = ? AND " + o("odr_type") + " NOT IN (?, ?, ?, ?) AND " +
                      o("odr_status") + " NOT IN (?, ?, ?) AND " + o("shphold") + " = ? AND " +
                      o("pending") + " = ? AND " + o("historical") + " = ?";
    // Fourteen values for the fourteen marks of the WHERE text, in the same order: four single
    // tests, four order types, three statuses and three flags. Adding or moving a test means
    // changing both places.
    params.insert(params.end(), {Value(true), Value(false), Value(Date()), Value(std::string()),
                                 Value("C"), Value("D"), Value("R"), Value("E"), Value("H"),
                                 Value("D"), Value("E"), Value(false), Value(false), Value(false)});
    // The method numbers are appended to params behind the fixed values, matching the place of
    // their marks in the text. With 25 methods params then holds 1 + 14 + 25 = 40 values.
    sql += " AND " + condition.sql(o("shipvia"), params);
    // The optional test comes last in the text and in params; it keeps only orders whose
    // psbatchnum is not 0.
    if (printedOnly) {
        sql += " AND " + o("psbatchnum") + " <> ?";
        params.emplace_back(int64_t{0});
    }
    sql += " ORDER BY " + o("ordernum");
    (void)core::selectIntoWorkTable(m_session, layout, sql, params, "ordernum");
    m_indexed = true;
    reloadRows();
}

// Rebuilds m_rows, m_recnos and the selected count from the work table. It has to run after rows
// are added, since the other methods work from these copies.
void QuickMarkRun::reloadRows() {
    m_rows.clear();
    m_recnos.clear();
    Table* table = work();
    if (table == nullptr) {
        return;
    }
    for (table->goTop(); !table->eof(); table->skip()) {
        QuickMarkRow row;
        row.ordernum = platform::integerOf(table->get("ordernum"));
        row.custnum = platform::integerOf(table->get("custnum"));
        row.lastname = fieldText(*table, "lastname");
        row.firstname = fieldText(*table, "firstname");
        row.state = fieldText(*table, "state");
        row.smname = fieldText(*table, "smname");
        row.selected = platform::upper(fieldText(*table, "selected")) == "YES";
        m_rows.push_back(std::move(row));
        // Pushed together with the row, so m_recnos[i] is the record of m_rows[i]. Sorting or
        // removing in one vector alone would send later changes to the wrong record.
        m_recnos.push_back(table->recno());
    }
    m_selectedCount = static_cast<int64_t>(std::count_if(
        m_rows.begin(), m_rows.end(), [](const QuickMarkRow& r) { return r.selected; }));
}

std::vector<QuickMarkRow> QuickMarkRun::allRows() const {
    return m_rows;
}

std::vector<QuickMarkRow> QuickMarkRun::shownRows() const {
    std::vector<QuickMarkRow> shown;
    for (const QuickMarkRow& row : m_rows) {
        if (!m_onlySelected || row.selected) {
            shown.push_back(row);
        }
    }
    return shown;
}

// The index counts shown rows, so it is translated to a place in m_rows by skipping hidden ones.
// With only selected orders shown and the rows at No, Yes, No, Yes, shown row 1 is m_rows[3]. An
// index past the last shown row changes nothing.
void QuickMarkRun::toggle(size_t shownRow) {
    guarded([this, shownRow] {
        size_t seen = 0;
        for (size_t at = 0; at < m_rows.size(); ++at) {
            if (m_onlySelected && !m_rows[at].selected) {
                continue;
            }
            if (seen++ != shownRow) {
                continue;
            }
            QuickMarkRow& row = m_rows[at];
            row.selected = !row.selected;
            // The count is adjusted by one instead of being recounted, which holds only as long as
            // each change of `selected` also updates it.
            m_selectedCount += row.selected ? 1 : -1;
            // The record is changed as well because report() filters on the table's own "selected"
            // column, and reloadRows() would otherwise bring back the old choice.
            if (Table* table = work(); table != nullptr && table->go(m_recnos[at])) {
                table->replace("selected", Value(selectText(row)));
            }
            m_current = shownRow;
            return;
        }
    });
}

// Works on all rows, including those hidden while only selected orders are shown.
void QuickMarkRun::allYes() {
    guarded([this] {
        Table* table = work();
        for (size_t at = 0; at < m_rows.size(); ++at) {
            m_rows[at].selected = true;
            if (table != nullptr && table->go(m_recnos[at])) {
                table->replace("selected", Value("Yes"));
            }
        }
        m_selectedCount = static_cast<int64_t>(m_rows.size());
    });
}

void QuickMarkRun::allNo() {
    guarded([this] {
        Table* table = work();
        for (size_t at = 0; at < m_rows.size(); ++at) {
            m_rows[at].selected = false;
            if (table != nullptr && table->go(m_recnos[at])) {
                table->replace("selected", Value("No "));
            }
        }
        m_selectedCount = 0;
    });
}

void QuickMarkRun::setTrackingText(std::string text) {
    m_tracking = cutText(std::move(text), kTrackingTextWidth);
}

void QuickMarkRun::setBatchComment(std::string text) {
    m_comment = cutText(std::move(text), kBatchCommentWidth);
}

// An order already in the list is simply selected, without further tests. Otherwise it is looked
// up, tested and added as a selected row, whatever ship methods the list was built for. The number
// box is cleared only on success, so a refused number stays there.
void QuickMarkRun::enterOrder() {
    guarded([this] {
        const int64_t ordernum = m_orderNumber;
        Table* table = work();
        if (table == nullptr) {
            return;
        }
        for (size_t at = 0; at < m_rows.size(); ++at) {
            if (m_rows[at].ordernum != ordernum) {
                continue;
            }
            // Entering a number that is already at "Yes" must not raise the count again; it only
            // moves the current row.
            if (!m_rows[at].selected) {
                m_rows[at].selected = true;
                ++m_selectedCount;
                if (table->go(m_recnos[at])) {
                    table->replace("selected", Value("Yes"));
                }
            }
            m_current = at;
            m_orderNumber = 0;
            return;
        }

        Table* orders = core::dataSetTable(m_session, "orders", "ordernum");
        Table* cust = core::dataSetTable(m_session, "cust", "custnum");
        Table* shipmeth = core::dataSetTable(m_session, "shipmeth", "smnum");
        if (orders == nullptr || cust == nullptr || shipmeth == nullptr) {
            return;
        }
        std::optional<std::string> refusal;
        if (!orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
            refusal = std::string(kQmOrderNotFoundText);
        } else {
            // This seek also leaves `cust` on the customer whose number, name and state are copied
            // into the new row further down.
            const bool custFound = cust->seek(orders->get("custnum"), platform::SeekMode::Exact);
            const int64_t shipvia = platform::integerOf(orders->get("shipvia"));
            // Without a method number there is no seek, so `shipmeth` is not placed on a matching
            // record. That is why the row below takes an empty method name for shipvia 0 instead
            // of reading the table.
            const bool methodFound =
                shipvia != 0 && shipmeth->seek(Value(shipvia), platform::SeekMode::Exact);
            refusal = typedOrderRefusal(*orders, custFound, methodFound);
        }
        if (refusal) {
            m_session.ui().message(*refusal + std::string(kQmAnotherOrderText));
            return;
        }
        Record row(table->schema());
        row.set("ordernum", Value(ordernum));
        row.set("custnum", cust->get("custnum"));
        row.set("lastname", cust->get("lastname"));
        row.set("firstname", cust->get("firstname"));
        row.set("state", cust->get("state"));
        row.set("smname", platform::integerOf(orders->get("shipvia")) == 0
                              ? Value(std::string())
                              : shipmeth->get("smname"));
        row.set("selected", Value("Yes"));
        (void)table->append(row);
        // The place of the new row depends on the table's order, so the lists are rebuilt and the
        // row is then found again by its order number.
        reloadRows();
        for (size_t at = 0; at < m_rows.size(); ++at) {
            if (m_rows[at].ordernum == ordernum) {
                m_current = at;
            }
        }
        m_orderNumber = 0;
    });
}

void QuickMarkRun::report() {
    guarded([this] {
        Table* table = work();
        if (table == nullptr || table->count() == 0) {
            m_session.ui().message(std::string(kQmNothingToReportText));
            return;
        }
        platform::ReportRequest request;
        request.layout = std::string(kQuickMarkRunLayout);
        request.values = {{"count", Value(table->count())}, {"batchcomm", Value(m_comment)}};
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        // A local copy lets the filter capture a plain value instead of the screen object.
        const bool only = m_onlySelected;
        (void)core::reportOverRows(m_session, request, *table, [only](const Record& row) {
            return !only ||
                   platform::upper(platform::rtrim(platform::textOf(row.get("selected")))) == "YES";
        });
    });
}

// Checks the order, locks its customer, then lets recordShipment do the work and call back for the
// writes that belong to it. The answer is empty when the order counts as marked and otherwise
// holds the reason, which process() uses only to count successes and failures.
std::string QuickMarkRun::markOrder(int64_t qmbatchnum, const QuickMarkRow& row) {
    Table* orders = core::dataSetTable(m_session, "orders", "ordernum");
    Table* cust = core::dataSetTable(m_session, "cust", "custnum");
    Table* doclist = core::dataSetTable(m_session, "qmrk_batch_doc_list");
    Table* fdxtknos = core::dataSetTable(m_session, "fdxtknos");
    if (orders == nullptr || cust == nullptr || doclist == nullptr || fdxtknos == nullptr) {
        return std::string(kQmNotInOrdersReason);
    }
    // Prepared once with the batch and order data; the failure and success paths then add only
    // `marked` and `mrk_comm` before appending it to the batch's document list.
    Record listed(doclist->schema());
    listed.set("qmbatchnum", Value(qmbatchnum));
    listed.set("ordernum", Value(row.ordernum));
    listed.set("custnum", Value(row.custnum));
    listed.set("lastname", Value(row.lastname));
    listed.set("firstname", Value(row.firstname));
    listed.set("state", Value(row.state));
    listed.set("smname", Value(row.smname));
    // Stores the reason in the document list and returns the same text, so the batch keeps a trace
    // of an order that was refused.
    const auto notMarked = [&](std::string_view reason) {
        listed.set("marked", Value(false));
        listed.set("mrk_comm", Value(std::string(reason)));
        (void)doclist->append(listed);
        return std::string(reason);
    };

    if (!orders->seek(Value(row.ordernum), platform::SeekMode::Exact)) {
        return notMarked(kQmNotInOrdersReason);
    }
    // Read from the order and not from the list row, because a row filled by the query can carry
    // the ship-to customer's number instead.
    const int64_t custnum = platform::integerOf(orders->get("custnum"));
    // Declared at function level so that the lock object outlives the recordShipment call below
    // and is not gone while the order is being written.
    platform::HeldRecordLock customer;
    if (!cust->seek(Value(custnum), platform::SeekMode::Exact) ||
        !customer.take(*cust, cust->recno(), platform::LockRetry{.attempts = kCustomerLockTries})) {
        return notMarked(kQmCustomerNotLockedReason);
    }

    const Date today = m_session.clock().today();
    const std::string tracking = m_tracking;
    const ShipmentAnswer answer = recordShipment(
        m_session, row.ordernum, ShipmentLock::Customer, [&](Table& order, bool shippedNow) {
            static_cast<void>(shippedNow);
            // An existing tracking text is kept, and this run's text goes into a `fdxtknos` record
            // under the order number. Such orders can come from typing, since typedOrderRefusal
            // does not look at shiptrack while the query does.
            if (fieldText(order, "shiptrack").empty()) {
                order.replace({{"fxshipdate", Value(today)}, {"shiptrack", Value(tracking)}});
            } else {
                order.replace("fxshipdate", Value(today));
                Record package(fdxtknos->schema());
                package.set("fd_trackno", Value(tracking));
                package.set("fd_orderno", Value(row.ordernum));
                package.set("fd_shipdt", Value(today));
                (void)fdxtknos->append(package);
            }
            // The completion check is given only the session, so `orders` is made the current area
            // first. It comes after the ship date is written, so the check can take that date into
            // account.
            m_session.select("orders");
            if (order_entry::Is_Order_Completed(m_session)) {
                order.replace("completed", Value(true));
            }
            (void)clubs::Update_Last_Dates_And_Next_Due_Date(m_session, row.ordernum, false, true);
            listed.set("marked", Value(true));
            listed.set("mrk_comm", Value(std::string()));
            (void)doclist->append(listed);
        });
    switch (answer) {
        case ShipmentAnswer::ShippedNow:
            // The steps before may have moved the table, so the order is sought and selected again
            // for the hook, which receives no order number.
            if (orders->seek(Value(row.ordernum), platform::SeekMode::Exact)) {
                m_session.select("orders");
                (void)core::Check_For_Custom_Code(m_session, kQuickMarkHook,
                                                  m_session.startup.versioncode);
            }
            return {};
        // Also counts as marked in process(), but the custom-code hook is not run for it.
        case ShipmentAnswer::AlreadyShipped:
            return {};
        case ShipmentAnswer::Cancelled:
            return notMarked(kQmOrderCancelledText);
        case ShipmentAnswer::NotFound:
            return notMarked(kQmNotInOrdersReason);
        // Shares the customer-lock reason returned after the switch.
        case ShipmentAnswer::Locked:
            break;
    }
    return notMarked(kQmCustomerNotLockedReason);
}

// The question and the check for an empty choice come before a batch number is requested, so
// neither "No" nor an empty selection uses one up.
void QuickMarkRun::process() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        if (!ui.yesno(std::string(kQmMarkSelectedQuestion))) {
            return;
        }
        // Copies of the rows, so the marking loop does not depend on m_rows staying unchanged.
        std::vector<QuickMarkRow> chosen;
        for (const QuickMarkRow& row : m_rows) {
            if (row.selected) {
                chosen.push_back(row);
            }
        }
        if (chosen.empty()) {
            ui.message(std::string(kQmNothingSelectedText));
            return;
        }
        const int64_t qmbatchnum = core::GetRecNo(m_session, "Qmrkbtch", "qmbatchnum");
        // -1 is the answer for no number; the run stops here before anything is written to the
        // batch tables.
        if (qmbatchnum == -1) {
            ui.message(std::string(kQmNoBatchNumberText));
            return;
        }
        Table* qmrkbtch = core::dataSetTable(m_session, "qmrkbtch");
        if (qmrkbtch == nullptr) {
            return;
        }
        // The header is written before any order is tried, so btch_count holds the orders
        // selected, not those marked. With five selected and two refused it is 5, while the
        // summary shows 3 marked and 2 failed.
        Record batch(qmrkbtch->schema());
        batch.set("qmbatchnum", Value(qmbatchnum));
        batch.set("qmdatetime", Value(m_session.clock().now()));
        batch.set("printedby", Value(m_session.login.lastid));
        batch.set("batch_comm", Value(m_comment));
        batch.set("btch_count", Value(m_selectedCount));
        (void)qmrkbtch->append(batch);

        QuickMarkSummary summary;
        summary.qmbatchnum = qmbatchnum;
        {
            // The notice lives in its own block, so it is destroyed before the summary message is
            // shown.
            platform::WaitNotice wait(ui);
            int64_t n = 0;
            for (const QuickMarkRow& row : chosen) {
                ++n;
                wait.show("Working on record " + std::to_string(n) + " of " +
                          std::to_string(m_selectedCount));
                if (markOrder(qmbatchnum, row).empty()) {
                    ++summary.marked;
                } else {
                    ++summary.failed;
                }
            }
        }
        m_session.closeArea("qmrk_batch_doc_list");
        m_summary = summary;
        ui.message(quickMarkSummaryText(summary));
        close();
    });
}

// The total is the sum of both counts: 3 marked and 2 failed give 5. The three lines are parted by
// "\r" alone.
std::string quickMarkSummaryText(const QuickMarkSummary& summary) {
    return "Documents marked as 'SHIPPED':        " + std::to_string(summary.marked) + "\r" +
           "Documents that failed to be marked:      " + std::to_string(summary.failed) + "\r" +
           "Total documents processed:" + std::string(19, ' ') +
           std::to_string(summary.marked + summary.failed);
}

}  // namespace quorvane::shipping
