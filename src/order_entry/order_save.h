#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// The line mix of `ItemTemp`: 1 or 2 (a line not back-ordered, or none) plus 4 or 8 (a
/// back-ordered line, or none): 5, 6, 9 or 10.
inline constexpr int kMixBoth = 5;
inline constexpr int kMixOnlyBackOrdered = 6;
inline constexpr int kMixOnlyInStock = 9;
inline constexpr int kMixNoLines = 10;

/// What the save decides for an order kind and a line mix (the kind × code table).
struct SaveDecision {
    bool refuse = false;         // the save is refused
    bool ask = false;            // the back-order question comes first
    bool backOrder = false;      // a back order is split off (on yes when asked)
    bool becomesEmpty = false;   // the order becomes an empty parent (on yes when asked)
    bool releaseEdited = false;  // the edited back order is released
};
/// The table itself: `kind` 'S', 'Z', 'B', 'R' or 'E'; `newOrder` for mode ADD.
[[nodiscard]] SaveDecision decideSave(char kind, int mixCode, bool newOrder);

/// The flags SetSaveRecFlags computes.
struct SaveRecFlags {
    bool maySave = false;
    bool isParent = false;
    bool isNewParent = false;
    bool askBackOrder = false;
    bool createBackOrder = false;
    bool refuseSave = false;
    bool becomesEmpty = false;
    bool inactive = false;
    bool releaseEdited = false;
    int mixCode = kMixNoLines;
};

/// The checks before a save, in order (the order on file in EDIT, not archived, cancelled
/// into an empty parent or completed, a source key when the data set forces one, at least
/// one line, the daily specials of a new order). False after its message when the order
/// may not be saved; "Invalid parameters.  OrderIsOkToSave" for a wrong kind or mode.
[[nodiscard]] bool OrderIsOkToSave(core::Session& session, OrderState& order, int64_t ordernum,
                                   std::string_view kind, std::string_view mode);

/// Runs the checks, drops the lines without an item from `ItemTemp`, and computes the line
/// mix and the save decision into `flags`. True when the flags were computed (the checks
/// passed); `flags.maySave` is then false when the table refuses the save.
[[nodiscard]] bool SetSaveRecFlags(core::Session& session, OrderState& order, int64_t ordernum,
                                   std::string_view kind, std::string_view mode,
                                   SaveRecFlags& flags);

/// Saves the shown order (`ordernum` -1 for a new one, its `parent`, its `kind`, whether the
/// Save button called, `mode` "ADD" or "EDIT") with its lines, counters, companion rows and
/// the back order the decision splits off, in one transaction: the questions are asked
/// before it, the messages of the write are shown after it. 0 saved; -1 not saved, with
/// nothing stored, the working tables and the memory copy as they were.
[[nodiscard]] int SaveRec(core::Session& session, OrderState& order, int64_t ordernum,
                          int64_t parent, std::string_view kind, bool fromSaveButton,
                          std::string_view mode);

/// Writes the lines of `ItemTemp` as `items` rows of `ordernum` (with their `giftcert`
/// rows): 0, or -1 after its message when a stored line is missing or a number cannot be
/// drawn. Inside a save the -1 rolls the whole save back. A quantity of 0, or below 0 on an
/// order that is not a refund, is stored as 1 after its message.
[[nodiscard]] int AddUpdateItems(core::Session& session, OrderState& order, int64_t ordernum);

/// Deletes the stored lines of the order (`ordernum` of the memory copy) that are no
/// longer among the lines of `ItemTemp`. Returns 0.
int DelItems(core::Session& session, OrderState& order);

/// Splits the back-ordered lines of the order just saved into a new back order of
/// `mainOrder` and saves it; the order discount is shared by the active line totals.
/// Returns 0; -1 after its message when `mainOrder` is below 1 or the back order could not
/// be saved.
[[nodiscard]] int CreateBkOrdRec(core::Session& session, OrderState& order, int64_t mainOrder,
                                 bool fromSaveButton, std::string_view mode);

/// What one order save leaves for the time after its commit: audit lines by kind, rows for
/// the error log. Kept by the session while a save runs.
struct SaveWriteState {
    bool writing = false;
    std::vector<std::pair<std::string, std::string>> auditLines;  // kind, line
    std::vector<std::pair<std::string, std::string>> errorRows;   // text, procedure
    std::set<int64_t> freshLines;  // line numbers drawn by this save, their rows not yet written
    std::map<int64_t, int64_t> drawnLines;  // `ItemTemp` record number -> the number drawn for it
};

/// How many times a save's write is tried while a lock is refused or a deadlock ends it.
inline constexpr int kSaveWriteAttempts = 3;

}  // namespace quorvane::order_entry
