#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::order_entry {

class OrderState;

// The working tables of the shown customer's orders and of the shown order's lines.

inline constexpr std::string_view kLoadingOrdersText = "Loading Orders ...";
inline constexpr std::string_view kLoadingArchivedOrdersText = "Loading Archived Orders ...";
inline constexpr std::string_view kLoadingItemsText = "Loading Items ...";
inline constexpr std::string_view kLoadingArchivedItemsText = "Loading Archived Items ...";
inline constexpr std::string_view kLoadingLinkedItemsText = "Loading Linked Items ...";
inline constexpr std::string_view kLoadingArchivedLinkedItemsText =
    "Loading Archived Linked Items ...";
inline constexpr std::string_view kLoadItemsBadArgumentText =
    "Invalid parameter.  Pass the OrderNum.";
/// The description of a line whose item has no single stock record.
inline constexpr std::string_view kSkuNotFoundText = " SKU not found in SKU.DBF";
inline constexpr std::string_view kNoCurrentLineText =
    "EOF file encountered!  You must select a item line before deleting!";

/// Builds `COrdsTmp` anew for the customer `custnum` of the order: the customer's live
/// orders, and with `inclarchived` those of every archive year that `ordrhist` lists
/// (`archived` true; "ERROR -111: Unable to open table ORDRHIST" and the live orders only
/// when the data set has no list), each with `odrtype` and `origodr` from its number,
/// numbered `recnum` 1, 2 ... in order-number order. Leaves it in `ordernum` order on the
/// first row. Returns 0.
int CreateOdrTempFile(core::Session& session, OrderState& order);

/// Fills `ItemTemp` anew with the lines of the order `ordernum` (from the archive year of
/// `odr_date` for an order with `archived`), in line-number order, each with its stock
/// record's description, drop-ship flag and vendor, its gift-certificate number, and the
/// list text of a loaded line; one blank line of the current user when the order has none.
/// Leaves it in `disporder` order on its first line, which is selected; makes `LinkTemp`
/// when it is not there. False, with "Invalid parameter.  Pass the OrderNum.", when the
/// argument is not a number.
[[nodiscard]] bool LoadItems(core::Session& session, OrderState& order,
                             const platform::Value& ordernum);
/// LoadItems.
[[nodiscard]] bool CreateLoadItems(core::Session& session, OrderState& order,
                                   const platform::Value& ordernum);
/// Fills `LinkTemp` anew with the lines of the back orders and refunds linked to the order
/// `ordernum` (those of its archive year for an archived order), by order and line number,
/// each with its order's kind in `odrtype` and `it_status` "D" when that order is
/// cancelled. False with "Invalid parameter(s).  LoadLinkItems" when the argument is not a
/// number.
[[nodiscard]] bool LoadLinkItems(core::Session& session, OrderState& order,
                                 const platform::Value& ordernum);

/// Rebuilds `descline` of the current `ItemTemp` line (nothing without one). Returns 0.
int UpdateDescLine(core::Session& session, OrderState& order);
/// UpdateDescLine, then `itemlist` of the order = the line's text. Returns 0.
int SelItemList(core::Session& session, OrderState& order);

/// Whether the current line is to be back-ordered: false without asking for a
/// non-merchandise stock record (`nonmerch` of the `SKU` work table, filled from the line's
/// item when it stands on no row), else the back-order warning's answer.
[[nodiscard]] bool MarkBackOrdered(core::Session& session, OrderState& order);

/// Makes the first `ItemTemp` line current and the only selected one.
void selectFirstLine(core::Session& session);
/// Removes the `ItemTemp` line of record number `recno` for good (a work table keeps no
/// deleted marks) and stands on the first line.
void deleteLine(platform::Table& lines, int64_t recno);

/// Cancels the current `ItemTemp` line at the customer's request: its gift-certificate
/// number goes to `gclost`, it is no longer back-ordered nor selected and takes `it_status`
/// "D"; its list text is renewed, the order's subtotal, tax and total recomputed and
/// `dirtydata` set. 0, also when every line is cancelled already (nothing done); -1 after
/// its message when no line is current.
int Delitemtempline(core::Session& session, OrderState& order);

/// The list text of a line (a row of `ItemTemp`'s layout): item, description, quantity,
/// price, discount, gift wrap, back-ordered, total, taxable. `loaded`: a line as loaded,
/// whose description and total stay blank until it is next refreshed.
[[nodiscard]] std::string descLineText(const platform::Record& line, bool loaded = false);

/// A number laid out in an xBase picture of 9s, commas and at most one point ("99,999.99"):
/// rounded to the picture's decimals, right-aligned in its digit places, a comma shown only
/// between digits, the minus sign in the place before the first digit; every digit place a
/// star when the number does not fit. Other characters of the picture stay as they are.
[[nodiscard]] std::string pictureNumber(platform::Decimal value, std::string_view picture);

}  // namespace quorvane::order_entry
