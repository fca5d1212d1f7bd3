/*
 * Drives card-batch work as a loop around a history list. The list fills the work area `cctemp`,
 * the user's action lands as `choice` in the session's CardBatchState, and ccbatch_mainline reads
 * it once the list has closed and starts, settles or opens a batch. The current `cctemp` row is
 * the link between list and action: EditBatch takes the batch from it, so whoever chooses to open
 * a batch must position that row first. New batches pass their criteria to the selection screens
 * through the same state.
 */
#include "card_batches/batch_loop.h"

#include <algorithm>
#include <utility>

#include "card_batches/batch_state.h"
#include "card_batches/card_filters.h"
#include "card_batches/order_selection.h"
#include "card_batches/payment_preferences.h"
#include "card_processors/batch_contract.h"
#include "core/date_pickers.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::card_batches {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The client whose settlement batches run its own selection only.
constexpr int kWexmoorClient = 62;

int64_t number(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

bool flag(const Record& row, std::string_view field) {
    return platform::logicalOf(row.get(field));
}

/// The values the batch-processing panel leaves for the selection: the date range that a
/// settlement batch inherits.
void takePanelCriteria(core::Session& session, CardBatchState& state) {
    const platform::Date today = session.clock().today();
    const core::DateRange month = core::presetRange(core::DatePreset::MonthToDate, today, {});
    // A variable that is missing or does not hold a date falls back to the month-to-date range.
    const auto dateOf = [&session](std::string_view name, platform::Date fallback) {
        const Value* value = session.memvar(name);
        return value != nullptr && value->isDate() ? value->date() : fallback;
    };
    state.begdate = dateOf("begdate", month.begin);
    state.enddate = dateOf("enddate", today);
    const Value* display = session.memvar("drangedisplay");
    state.drangedisplay = display != nullptr && display->isText() ? platform::rtrim(display->text())
                                                                  : std::string(kAllDates);
}

/// Makes the `cctemp` row of a batch current; false when the batch is not listed.
bool standOnBatch(core::Session& session, int64_t batchno) {
    Table* cctemp = session.area(kCctemp);
    if (cctemp == nullptr) {
        return false;
    }
    const Table::Position here = cctemp->position();
    // On success the cursor stays on the found row, because EditBatch reads the batch from there;
    // only a failed search puts the old position back.
    for (cctemp->goTop(); !cctemp->eof(); cctemp->skip()) {
        if (number(cctemp->record(), "ccbatchno") == batchno) {
            return true;
        }
    }
    cctemp->restore(here);
    return false;
}

/// The criteria every new batch starts from.
void newBatchCriteria(CardBatchState& state) {
    state.prospectsororders = "Orders";
    state.activeonly = true;
    state.overnightonly = false;
    state.usedaterange = false;
    state.selitems = false;
    state.itemlist.clear();
    state.usesourcekey = false;
    state.advertlist.clear();
    state.pickodrbtn = static_cast<int>(OrderKind::ExcludeReturns);
    state.vc_cc_types = std::string(kAllCardTypes);
}

/// What every new-batch action ends with.
void endNewBatch(core::Session& session) {
    core::QX_Unlock_All(session);
    session.closeArea(kSrchtemp);
}

}  // namespace

// Cancelled outranks on hold, and both outrank incomplete. An unanswered batch is incomplete even
// before its request is made, and so is an answered one with results outstanding: 10 sent, 7
// successful and 2 failed leave 1. The word comes back padded to 10, so trim it before comparing.
std::string batchStatusWord(const Record& header) {
    std::string_view word = kStatusOk;
    if (flag(header, "canceled")) {
        word = kStatusCancelled;
    } else if (flag(header, "onhold")) {
        word = kStatusOnHold;
    } else if (!flag(header, "procans") || number(header, "sentcnt") -
                                                   number(header, "successcnt") -
                                                   number(header, "failedcnt") >
                                               0) {
        word = kStatusIncomplete;
    }
    return platform::padRight(word, 10);
}

// Lays the row out in fixed columns, which add up to 81 characters when each number fits its
// width. An empty date and a batch that does not settle are filled with blanks of the same width,
// so the later columns stay aligned. `procstatus` must already be set in the row.
std::string historyDescline(const Record& row) {
    std::string line = rightAligned(number(row, "ccbatchno"), 6) + " ";
    const platform::Date date = row.get("batchdate").date();
    line += date.isEmpty() ? std::string(10, ' ') : date.toMdy();
    line += " - ";
    line += platform::padRight(platform::textOf(row.get("batchtime")), 8);
    line += " " + rightAligned(number(row, "sentcnt"), 5) + " ";
    line += "  " + rightAligned(number(row, "successcnt"), 5) + " ";
    line += "    ";
    line += flag(row, "settlebtch") ? "Settlement " : std::string(11, ' ');
    line +=
        platform::padRight(platform::cutToWidth(platform::textOf(row.get("ccprocess")), 10), 10);
    line += "   ";
    line += platform::padRight(platform::textOf(row.get("procstatus")), 10);
    return platform::cutToWidth(line, 82);
}

// Rebuilds `cctemp` from `ccbhinfo`, highest batch number first, and leaves the first row current.
// The layout of `cctemp` has to hold the header's fields as well as `procstatus` and `descline`.
int LoadCCTemp(core::Session& session) {
    session.closeArea(kCctemp);
    Table& headers = core::storedTable(session, "ccbhinfo");
    const platform::TableSchema& source = headers.schema();
    auto layout = session.store().registry().layout(kCctemp);
    std::string select;
    for (const platform::FieldDef& field : source.fields()) {
        // Columns are selected in schema order, because the reading loop below matches column i to
        // field i by position alone.
        select += (select.empty() ? "" : ", ") + std::string("h.") + field.column();
    }
    auto statement = headers.database().connection().prepare(
        "SELECT " + select + " FROM " + core::sqlSource(headers) + " h ORDER BY " +
        core::columnOf(headers, "h", "ccbatchno") + " DESC, h._recno DESC");
    std::vector<Record> rows;
    while (statement->step()) {
        Record row(*layout);
        for (size_t i = 0; i < source.fields().size(); ++i) {
            const platform::FieldDef& field = source.fields()[i];
            row.set(field.name,
                    statement->column(static_cast<int>(i), field.kind(), field.decimals));
        }
        // The status goes in before the line is built, since historyDescline reads it back from
        // the row.
        row.set("procstatus", Value(batchStatusWord(row)));
        row.set("descline", Value(historyDescline(row)));
        rows.push_back(std::move(row));
    }
    Table& cctemp = session.addArea(
        platform::WorkTable::create(session.store().work(), layout, std::string(kCctemp)));
    cctemp.appendAll(rows);
    cctemp.goTop();
    return 0;
}

int64_t lastIncompleteBatch(core::Session& session) {
    Table& headers = core::storedTable(session, "ccbhinfo");
    const auto h = [&headers](std::string_view f) { return core::columnOf(headers, "h", f); };
    // The four conditions are the Waiting state of headerState expressed in SQL. "Last" means the
    // highest record number, not the highest batch number, and 0 means that no batch is waiting.
    return headers.database()
        .connection()
        .queryInt("SELECT " + h("ccbatchno") + " FROM " + core::sqlSource(headers) + " h WHERE " +
                      h("createdreq") + " = ? AND " + h("procans") + " = ? AND " + h("canceled") +
                      " = ? AND " + h("onhold") + " = ? ORDER BY h._recno DESC " +
                      platform::dialectFor(session.store().engine()).limit(1),
                  {Value(true), Value(false), Value(false), Value(false)})
        .value_or(0);
}

int64_t Incomplete_batch_check(core::Session& session) {
    const int64_t batchno = lastIncompleteBatch(session);
    if (batchno != 0) {
        ccbatch_imcomplete_message(session);
    }
    return batchno;
}

void ccbatch_imcomplete_message(core::Session& session) {
    IncompleteBatchWarning warning;
    session.screens().show(warning);
    warning.rethrowPending();
}

// Each pass shows a freshly loaded list and then carries out one choice; the loop ends once
// `choice` is negative.
void ccbatch_mainline(core::Session& session) {
    CardBatchState& state = cardBatchState(session);
    state.vc_cc_types.clear();
    state.vc_cc_processor.clear();
    card_processors::batchRun(session).batchno = -1;
    state.choice = 0;
    takePanelCriteria(session, state);
    while (state.choice >= 0) {
        // Reset on each pass, so a list closed without choosing leaves no earlier choice behind.
        state.choice = 0;
        {
            // The inner block destroys the list before the chosen action opens its own screens.
            BatchHistoryList list(session);
            session.screens().show(list);
            list.rethrowPending();
        }
        if (state.choice == kChoiceNewBatch || state.choice == kChoiceSettleBatch) {
            const int64_t incomplete = Incomplete_batch_check(session);
            // A waiting batch turns the request for a new one into opening the waiting one. The
            // choice changes only if its row can be made current, as EditBatch would otherwise
            // open whichever row the list left current.
            if (incomplete != 0 && standOnBatch(session, incomplete)) {
                state.choice = kChoiceOpenBatch;
            }
        }
        switch (state.choice) {
            case kChoiceNewBatch:
                (void)AuthNewBatch(session);
                break;
            case kChoiceOpenBatch:
                (void)EditBatch(session);
                break;
            case kChoiceSettleBatch:
                SettleNewBatch(session);
                break;
            default:
                state.choice = kChoiceLeave;
                break;
        }
    }
    for (std::string_view alias : {"cust", "orders", "payments"}) {
        if (Table* table = session.area(alias)) {
            table->unlockAll();
        }
    }
    // Closed only after the loop, because EditBatch still needs the area after the list is gone.
    session.closeArea(kCctemp);
}

int AuthNewBatch(core::Session& session) {
    CardBatchState& state = cardBatchState(session);
    newBatchCriteria(state);
    state.unprocessedonly = true;
    state.drangedisplay = std::string(kAllDates);
    const platform::Date today = session.clock().today();
    // An authorisation batch sets its own month-to-date range, while SettleNewBatch keeps the
    // dates already in the state.
    state.begdate = core::presetRange(core::DatePreset::MonthToDate, today, {}).begin;
    state.enddate = today;
    state.settlebatch = false;
    // Cleared before the selection, so a value left by an earlier batch cannot start `custpros` on
    // its own.
    state.processorders = false;
    prosodrs(session);
    if (state.processorders) {
        (void)session.modules.run(session, "custpros");
    }
    endNewBatch(session);
    return 0;
}

void SettleNewBatch(core::Session& session) {
    CardBatchState& state = cardBatchState(session);
    newBatchCriteria(state);
    state.unprocessedonly = false;
    state.settlebatch = true;
    // This client replaces both the selection screen and the `custpros` step with its own
    // procedure, and its order kind overrides the one set by newBatchCriteria.
    if (session.startup.versioncode == kWexmoorClient) {
        state.pickodrbtn = static_cast<int>(OrderKind::AllOrders);
        (void)procodrs_wexmoor(session);
    } else {
        prosodrs(session);
        if (state.processorders) {
            (void)session.modules.run(session, "custpros");
        }
    }
    endNewBatch(session);
}

// Opens the batch of the current `cctemp` row and does nothing without one. The settlement flag
// and the batch number are stored before `ccbchrps` runs, so the module starts with this batch's
// values.
int EditBatch(core::Session& session) {
    Table* cctemp = session.area(kCctemp);
    if (cctemp == nullptr || cctemp->eof()) {
        return 0;
    }
    cardBatchState(session).settlebatch = flag(cctemp->record(), "settlebtch");
    card_processors::batchRun(session).batchno = number(cctemp->record(), "ccbatchno");
    (void)session.modules.run(session, "ccbchrps");
    return 0;
}

// --- ccbhlist -----------------------------------------------------------------------------

BatchHistoryList::BatchHistoryList(core::Session& session) : m_session(session) {
    if (!session.dataSet.tempdir.empty()) {
        core::ChangeDir(session, session.dataSet.tempdir, kFormName);
    }
    (void)LoadCCTemp(session);
    Table& cctemp = *session.area(kCctemp);
    for (cctemp.goTop(); !cctemp.eof(); cctemp.skip()) {
        const Record& row = cctemp.record();
        // The record number is kept because positions in the list stop matching `cctemp` once rows
        // are filtered out; openRow uses it to find the row again.
        m_all.push_back({cctemp.recno(), number(row, "ccbatchno"),
                         platform::textOf(row.get("descline")),
                         platform::alltrim(platform::textOf(row.get("procstatus")))});
    }
    cctemp.goTop();
    show();
    activate();
}

void BatchHistoryList::activate() {
    m_oneStep = settingFlag(m_session, "cfg", "dfsettlecc");
}

bool BatchHistoryList::browseVisible() const {
    return m_session.isSupportLogin() && m_session.login.debugmode;
}

// m_current is an index into m_shown, so it starts over at each rebuild: 0, or -1 when nothing is
// left. With the filter on, rows that are OK, incomplete and cancelled leave just the incomplete
// one, at index 0. The comparison relies on the status having been trimmed by the constructor.
void BatchHistoryList::show() {
    m_shown.clear();
    for (const HistoryRow& row : m_all) {
        if (!m_nonOkOnly || (row.status != kStatusOk && row.status != kStatusCancelled)) {
            m_shown.push_back(row);
        }
    }
    m_current = m_shown.empty() ? -1 : 0;
}

void BatchHistoryList::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_shown.size())) {
        m_current = row;
    }
}

void BatchHistoryList::setNonOkOnly(bool on) {
    m_nonOkOnly = on;
    show();
}

// The choice is stored before closing, as ccbatch_mainline acts on it as soon as the screen
// returns.
void BatchHistoryList::choose(int choice) {
    cardBatchState(m_session).choice = choice;
    close();
}

void BatchHistoryList::openRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_shown.size())) {
        return;
    }
    m_current = row;
    // Positions `cctemp` before the choice is made, because EditBatch gets no row number and works
    // from the current record.
    if (Table* cctemp = m_session.area(kCctemp)) {
        (void)cctemp->go(m_shown[static_cast<size_t>(row)].recno);
    }
    choose(kChoiceOpenBatch);
}

void BatchHistoryList::authorize() {
    choose(kChoiceNewBatch);
}

void BatchHistoryList::settle() {
    // Tested here as well, so a call that arrives while settling is disabled leaves the list open
    // and the choice unchanged.
    if (settleEnabled()) {
        choose(kChoiceSettleBatch);
    }
}

void BatchHistoryList::exit() {
    choose(kChoiceLeave);
}

void BatchHistoryList::browse() {
    guarded([this] {
        // Checked again on the call itself, so the grid does not depend on the button being
        // hidden.
        if (!browseVisible()) {
            return;
        }
        // The index is used only when a row is current; -1 would otherwise become a huge size_t.
        const int64_t batchno = m_current < 0 ? 0 : m_shown[static_cast<size_t>(m_current)].batchno;
        Table& headers = core::storedTable(m_session, "ccbhinfo");
        // Declared before setOrder and seek, which move the `ccbhinfo` area that other code may
        // share.
        const platform::KeptPlace place(headers);
        // The tests run in this order because the seek needs the `ccbatchno` order. A header that
        // is gone since the list was loaded ends in the message rather than an empty grid.
        if (m_current < 0 || !headers.setOrder("ccbatchno") ||
            !headers.seek(Value(batchno), platform::SeekMode::Exact)) {
            m_session.ui().message(std::string(kBatchNotFound));
            return;
        }
        BatchHeaderBrowse grid(m_session, batchno);
        m_session.screens().show(grid);
        grid.rethrowPending();
    });
}

BatchHeaderBrowse::BatchHeaderBrowse(core::Session& session, int64_t batchno)
    : RecordBrowse(session, kFormName, "ccbhinfo", "ccbatchno", batchno, {}) {}

}  // namespace quorvane::card_batches
