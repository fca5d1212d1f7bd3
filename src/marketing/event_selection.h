#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"

namespace quorvane::marketing {

// --- the texts of the selection -------------------------------------------------------------
/// Followed by the rule number right-aligned in 10 and ".".
inline constexpr std::string_view kMissingEvoptsText =
    "ERROR: Unable to locate EVOPTS record for optnum = ";
/// The wait message while the tags of `srchtemp` are built.
inline constexpr std::string_view kIndexingTempText = "Indexing Temp table...";
/// Shown (followed by the rule number and a full stop) when a rule's condition cannot be
/// read; the selection then selects nothing.
inline constexpr std::string_view kUnreadableRuleText =
    "The condition of event rule number ";
inline constexpr std::string_view kUnreadableRuleEnding =
    " cannot be read.  No records were selected for rule ";
/// Shown when the event's date column is not a date field of its table; nothing is
/// selected. The table and column follow.
inline constexpr std::string_view kBadDateColumnText =
    "The date parameter of this event does not name a date field: ";

/// The work table the selection fills, and the name of its work area.
inline constexpr std::string_view kSrchtemp = "srchtemp";

/// The mode of a selection: a new batch, or the re-export of a past one.
enum class SelectionMode {
    New,   // "NEW": rows not yet tracked for the event, within the batch's date range
    Redo,  // "REDO": the tracked rows of one batch, no date range
};

/// "NEW" or "REDO" (as written) into `mode`; false, `mode` untouched, for any other text.
[[nodiscard]] bool selectionModeOf(std::string_view text, SelectionMode& mode);

/// An export event as the selection and the batch screens read it: a copy of its `events`
/// row.
struct ExportEvent {
    int64_t eventnum = 0;
    std::string eventname;
    bool active = true;
    std::string datetable;
    std::string datecolumn;

    /// The event from its `events` row.
    [[nodiscard]] static ExportEvent fromRecord(const platform::Record& row);
    /// Both a date table and a date column: a new batch is selected over a date range.
    [[nodiscard]] bool hasDateRange() const;
    /// The date table is "ORDERS" (trimmed, any case).
    [[nodiscard]] bool datesOnOrders() const;
};

/// What one run of the selection is given: the event, the mode, the batch number of a
/// REDO, and the begin and end dates (both included) of a NEW batch with a date range.
struct SelectionRequest {
    ExportEvent event;
    SelectionMode mode = SelectionMode::New;
    int64_t batchnum = 0;   // REDO only
    platform::Date begin;   // NEW only
    platform::Date end;     // NEW only
};

/// The layout of `srchtemp` for an event selection: every field of `cust`, then
/// `ordernum`, `overnight`, `odr_total`, `odr_date`, `processed`, `advert`, `ccbatchnum`,
/// `fxshipdate`, `shiptrack` as declared in `orders`, `selected` (C 3) and `descline`; tags
/// `selected`, `odr_date`, `custnum`, `ordernum`.
[[nodiscard]] std::shared_ptr<const platform::TableSchema> eventSelectionLayout(
    core::Session& session);

/// bhemmktp: `srchtemp` closed, then filled again from the event's rules (its `evrules` rows
/// and their `evopts` conditions over `cust` as C and `orders` as O) in one query of distinct
/// rows, every row "Yes", `descline` built, the four tags built under "Indexing Temp
/// table...", left in `ordernum` order in the work area "srchtemp" (this session's alone).
/// A NEW run skips rows already tracked in `eventtrk` for the event (by order for an order
/// selection, by customer otherwise) and applies the date range when the event has one; a
/// REDO run takes the rows tracked for the batch. Returns the number of rows selected (0:
/// none). Returns -1, with `srchtemp` open and empty, when a rule's condition cannot be read
/// or the event's date column is not a date field of its table (a message says which). A
/// rule missing from `evopts` is reported and left out; the others still apply.
[[nodiscard]] int64_t bhemmktp(core::Session& session, const SelectionRequest& request);

/// The list line of an order row of `srchtemp` (order number 10, 2 blanks, customer 7, 3
/// blanks, the first 17 characters of the trimmed last name + ", " + the first name padded
/// to its field's width, 1 blank, MM/DD/YYYY, 2 blanks, whole dollars in 7
/// with "$" and a thousands comma, 4 blanks, phone, 1 blank); a customer row when `ordernum`
/// is 0 (blanks for date and total). `row` holds the `srchtemp` fields.
[[nodiscard]] std::string eventDescline(const platform::Record& row);

}  // namespace quorvane::marketing
