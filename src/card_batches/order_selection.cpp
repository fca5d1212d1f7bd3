/*
 * Builds the list of orders offered for a card batch and drives the screen on which its criteria
 * are set. The setters keep those criteria in the session's CardBatchState, so they outlast the
 * screen. process() calls procodrs, which runs the query, applies the card-type and processor
 * filters and hands the remaining rows to fillSelection, which stores them in a work table. The
 * outcome reaches the caller of prosodrs as the processorders flag together with that table, left
 * open in the session.
 */
#include "card_batches/order_selection.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "card_batches/batch_state.h"
#include "card_batches/card_filters.h"
#include "card_batches/order_selection_query.h"
#include "card_batches/payment_preferences.h"
#include "core/date_pickers.h"
#include "core/report_services.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::card_batches {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

// The width grows to the length of the number, so no digits are lost: 12345 at width 3 is padded
// to 5. A number that long pushes the columns after it to the right.
std::string rightAligned(int64_t number, size_t width) {
    const std::string digits = std::to_string(number);
    return platform::padLeft(digits, std::max(width, digits.size()));
}

// Rounds before taking the whole part, so 1234.60 counts as 1235. The sign is set before the
// dollar mark and the digits are made from the positive amount; -0.40 rounds to 0 and shows no
// minus.
std::string wholeDollars(Decimal amount) {
    const int64_t dollars = amount.round(0).wholePart();
    const std::string digits = core::withThousands(dollars < 0 ? -dollars : dollars);
    return (dollars < 0 ? "-$" : "$") + digits;
}

// Lays out one list line in fixed columns. The order number, customer number and name with their
// gaps take 10 + 2 + 7 + 3 + 17 + 1 = 40 places, so the date starts at place 41 as long as neither
// number overflows its column. The name is cut to 17, while the total widens its column if it
// needs more than 7.
std::string selectionDescline(const Record& row) {
    const std::string name = platform::rtrim(platform::textOf(row.get("lastname"))) + ", " +
                             platform::textOf(row.get("firstname"));
    const std::string total = wholeDollars(platform::decimalOf(row.get("odr_total")));
    const auto phoneWidth = static_cast<size_t>(platform::recordWidth(row, "phone"));
    return rightAligned(platform::integerOf(row.get("ordernum")), 10) + "  " +
           rightAligned(platform::integerOf(row.get("custnum")), 7) + "   " +
           platform::padRight(platform::cutToWidth(name, 17), 17) + " " +
           row.get("odr_date").date().toMdy() + "  " +
           platform::padLeft(total, std::max<size_t>(7, total.size())) + "  " +
           platform::padRight(platform::textOf(row.get("phone")), phoneWidth) + " ";
}

// The old table is closed first because the new one takes the same name. Any reference to the
// earlier table must not be used after this call.
Table& newSelectionTable(core::Session& session, std::string_view layout) {
    session.closeArea(kSrchtemp);
    return session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(layout), std::string(kSrchtemp)));
}

// Marks the rows in place, then stores them all. The batch size limits what is preselected, not
// what is listed: with 120 rows and a size of 50, the first 50 get "Yes" and the other 70 "No ".
// The order of the rows therefore decides which are chosen.
void fillSelection(core::Session& session, std::string_view layout, std::vector<Record>& rows,
                   int64_t batchSize) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // A size of zero or less means no limit.
        const bool chosen = batchSize <= 0 || static_cast<int64_t>(i) < batchSize;
        // "No " carries a blank so that both marks are three characters long.
        rows[i].set("selected", Value(chosen ? "Yes" : "No "));
    }
    Table& srchtemp = newSelectionTable(session, layout);
    {
        // The inner block ends the notice's lifetime as soon as the rows are stored.
        const platform::WaitNotice indexing(session.ui(), std::string(kIndexingText));
        srchtemp.appendAll(rows);
    }
    (void)srchtemp.setOrder("");
    // Leaves the table on its first row for whoever reads it next.
    srchtemp.goTop();
}

// Replaces the selection table with the orders that match the current criteria. The return value
// is 0 whatever was found, so callers have to look at the table's row count.
int procodrs(core::Session& session) {
    // Closing the table before the query means that a query that throws leaves no earlier
    // selection behind to be taken for the new one.
    session.closeArea(kSrchtemp);
    const CardBatchState& state = cardBatchState(session);
    SelectionQuery query(session, SelectionQuery::Variant::Standard);
    std::vector<SelectedOrder> found = query.run();

    // The processor counts for returns only; a name still stored from an earlier choice has no
    // effect on the other order kinds.
    const bool byProcessor = state.pickodrbtn == static_cast<int>(OrderKind::ReturnsOnly) &&
                             !platform::alltrim(state.vc_cc_processor).empty();
    const std::string wantedProcessor = platform::upper(platform::alltrim(state.vc_cc_processor));
    std::vector<Record> rows;
    rows.reserve(found.size());
    for (SelectedOrder& order : found) {
        Record& row = order.row;
        if (order.openInEarlierBatch) {
            continue;
        }
        if (cardTypeFilterDrops(state.vc_cc_types, platform::textOf(row.get("mop")),
                                platform::textOf(row.get("card_type")))) {
            continue;
        }
        if (byProcessor) {
            const std::string processor = platform::alltrim(order.parentProcessor);
            // Trimming and upper-casing both names makes the match ignore case and outer blanks. A
            // return whose parent order has no processor cannot match and is left out.
            if (processor.empty() || platform::upper(processor) != wantedProcessor) {
                continue;
            }
            // The row takes over the parent order's processor, so the return carries the name it
            // was selected by.
            row.set("ccprocess", Value(order.parentProcessor));
        }
        // The line is built last, for rows that passed the filters, and before the row is moved
        // out of the query's result.
        row.set("descline", Value(selectionDescline(row)));
        rows.push_back(std::move(row));
    }
    fillSelection(session, kSelectionLayout, rows,
                  platform::integerOf(settingValue(session, "datacfg", "ccbhmax")));
    return 0;
}

// --- prosodrs -----------------------------------------------------------------------------

SelectOrders::SelectOrders(core::Session& session)
    : m_session(session), m_processorEnabled(cardBatchState(session).settlebatch) {}

bool SelectOrders::useDateRange() const {
    return cardBatchState(m_session).usedaterange;
}

const std::string& SelectOrders::dateRangeText() const {
    return cardBatchState(m_session).drangedisplay;
}

// Dates go to the picker and come back through the session variables begdate and enddate, with
// cancelpressed telling the two outcomes apart.
void SelectOrders::dateRange() {
    guarded([this] {
        CardBatchState& state = cardBatchState(m_session);
        m_session.setMemvar("begdate", Value(state.begdate));
        m_session.setMemvar("enddate", Value(state.enddate));
        // Cleared first, since a flag left set by an earlier step would read as a cancel of this
        // picker.
        m_session.mainLoop.cancelpressed = false;
        core::daternge(m_session);
        if (m_session.mainLoop.cancelpressed) {
            // A cancel switches the range off but keeps the two dates, so the picker is offered
            // them again next time.
            state.usedaterange = false;
            state.drangedisplay = std::string(kAllDates);
            return;
        }
        const auto dateOf = [this](std::string_view name) {
            const Value* value = m_session.memvar(name);
            // A variable that is missing or holds something other than a date becomes a default
            // Date.
            return value != nullptr && value->isDate() ? value->date() : Date();
        };
        state.begdate = dateOf("begdate");
        state.enddate = dateOf("enddate");
        state.usedaterange = true;
        state.drangedisplay = state.begdate.toMdy() + " - " + state.enddate.toMdy();
    });
}

OrderKind SelectOrders::orderKind() const {
    return static_cast<OrderKind>(cardBatchState(m_session).pickodrbtn);
}

// Choosing returns enables the processor choice, which process() then insists on. Going back to
// another kind does not disable it again.
void SelectOrders::setOrderKind(OrderKind kind) {
    cardBatchState(m_session).pickodrbtn = static_cast<int>(kind);
    if (kind == OrderKind::ReturnsOnly) {
        m_processorEnabled = true;
    }
}

bool SelectOrders::overnightOnly() const {
    return cardBatchState(m_session).overnightonly;
}

void SelectOrders::setOvernightOnly(bool on) {
    cardBatchState(m_session).overnightonly = on;
}

bool SelectOrders::itemsOnly() const {
    return cardBatchState(m_session).selitems;
}

const std::string& SelectOrders::itemList() const {
    return cardBatchState(m_session).itemlist;
}

// Switching the filter on runs the item picker at once; switching it off keeps the stored list and
// merely stops its use.
void SelectOrders::setItemsOnly(bool on) {
    guarded([this, on] {
        CardBatchState& state = cardBatchState(m_session);
        state.selitems = on;
        if (!on) {
            return;
        }
        // Emptied before the picker runs, so that text from an earlier run is not read back as its
        // answer.
        m_session.setMemvar("itemlist", Value(std::string()));
        if (!m_session.modules.run(m_session, "select_items_for_filter")) {
            // No item picker in this program (the notice was shown): no filter either.
            state.selitems = false;
            return;
        }
        const Value* list = m_session.memvar("itemlist");
        // A missing variable gives an empty list while the filter stays on.
        state.itemlist = list != nullptr ? platform::textOf(*list) : std::string();
    });
}

bool SelectOrders::sourceKeyOnly() const {
    return cardBatchState(m_session).usesourcekey;
}

void SelectOrders::setSourceKeyOnly(bool on) {
    cardBatchState(m_session).usesourcekey = on;
}

const std::string& SelectOrders::sourceKey() const {
    return cardBatchState(m_session).advertlist;
}

void SelectOrders::setSourceKey(std::string_view key) {
    cardBatchState(m_session).advertlist = std::string(key);
}

void SelectOrders::filterByCardType() {
    guarded([this] { filter_by_cc_type(m_session); });
}

const std::string& SelectOrders::cardTypes() const {
    return cardBatchState(m_session).vc_cc_types;
}

// While the choice is disabled the call does nothing, and the stored processor stays as it is.
void SelectOrders::filterByProcessor() {
    if (!m_processorEnabled) {
        return;
    }
    guarded([this] { filter_by_cc_processor(m_session); });
}

const std::string& SelectOrders::processor() const {
    return cardBatchState(m_session).vc_cc_processor;
}

void SelectOrders::preferences() {
    guarded([this] { payment_processing_prefrences(m_session); });
}

// Each way out but the successful one leaves the screen open, so the criteria can be changed and
// tried again. On success the selection table stays open for the caller.
void SelectOrders::process() {
    guarded([this] {
        CardBatchState& state = cardBatchState(m_session);
        // Checked before procodrs runs, because that would skip the processor filter for a blank
        // name and list the returns of every processor.
        if (state.pickodrbtn == static_cast<int>(OrderKind::ReturnsOnly) &&
            platform::alltrim(state.vc_cc_processor).empty()) {
            m_session.ui().message(std::string(kNeedReturnProcessor));
            return;
        }
        (void)procodrs(m_session);
        Table* srchtemp = m_session.area(kSrchtemp);
        if (srchtemp != nullptr && srchtemp->count() > 0) {
            state.processorders = true;
            close();
            return;
        }
        m_session.ui().message(std::string(kNoMatchingOrders));
        // The empty table is closed so that no selection without rows stays in the session.
        m_session.closeArea(kSrchtemp);
    });
}

void SelectOrders::exit() {
    cardBatchState(m_session).processorders = false;
    close();
}

// The flag is cleared before the screen opens, so closing it by any way that does not set the flag
// counts as no selection.
void prosodrs(core::Session& session) {
    cardBatchState(session).processorders = false;
    SelectOrders screen(session);
    session.screens().show(screen);
    screen.rethrowPending();
}

}  // namespace quorvane::card_batches
