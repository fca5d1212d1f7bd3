#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

/// What AddChildSKU shows in SQL mode, where it makes no alias item.
inline constexpr std::string_view kAliasSqlModeText =
    " Error - SQL mode not supported here. Call Wendmere Technologies. ";
/// What AddChildSKU shows when the SKU is already an item number.
inline constexpr std::string_view kAliasExistsText =
    "Error - ITEM already exsists in the SKUS table.  Item was not added as a ALIAS catalog "
    "SKU.";
/// What AddChildSKU shows for a master without a SKU code.
inline constexpr std::string_view kAliasNoSkuText =
    "Error - the SKU is empty.  Item was not added as a ALIAS catalog SKU.";
/// What AddChildSKU shows when another session kept the item map locked.
inline constexpr std::string_view kAliasLockedText =
    "Error - the SKUS table is in use by another user.  Item was not added as a ALIAS catalog "
    "SKU.";
/// The start of updateChildSKU's system box for an item that is not one row; the item
/// follows.
inline constexpr std::string_view kChildNotFoundText =
    "Error 4554: Could not find SKUS.ITEM in UPDATECHILDSKU: ";
/// The title of order entry's window that shows a SKU's notice (activeSkuNotice).
inline constexpr std::string_view kSkuNotesTitle = "SKU Notes";
/// What the item screens add to a refusal of their save.
inline constexpr std::string_view kSkuNotSavedText = "SKU was NOT saved.";
/// Why a SKU or item on an order line is not deleted.
inline constexpr std::string_view kSkuOrderedText =
    "This SKU has been ordered.  You cannot delete an SKU that has already been added to an "
    "order.";
/// The longest stock-keeping unit code or item number.
inline constexpr size_t kItemCodeWidth = 18;

/// The item map `skus` as this session reads it whole: the data set's table in table mode
/// (opened when it is not), the local copy in SQL mode (nullptr when it was not fetched).
[[nodiscard]] platform::Table* itemMap(core::Session& session);
/// The stock records `skumast` as this session reads them whole, the same way.
[[nodiscard]] platform::Table* stockRecords(core::Session& session);

/// A code as keyed, for comparison with stored codes: trailing blanks dropped; nullopt for
/// a code longer than a stored one can be, which matches nothing (it is never cut down
/// to one that would).
[[nodiscard]] std::optional<std::string> itemCode(std::string_view typed);

/// The text of a field of `row`; empty when the row has no such field or it holds no text.
[[nodiscard]] std::string textField(const platform::Record& row, std::string_view field);

/// The given fields of the live rows of `table` whose `keyField` holds the code `key`
/// (trailing blanks aside, see itemCode), in natural order, at most `limit` of them.
/// Throws std::logic_error for a field the table lacks.
[[nodiscard]] std::vector<std::vector<platform::Value>> rowsByKey(
    platform::Table& table, std::string_view keyField, std::string_view key,
    const std::vector<std::string_view>& fields, size_t limit);

/// The texts AddChildSKU and updateChildSKU show, kept instead for a caller that runs them
/// inside a write of its own: a box waiting on the user must not hold the tables that other
/// workstations wait on. show() puts them up, in order, once the write is over.
class HeldNotices {
public:
    void message(std::string text) { m_notices.push_back({std::move(text), false}); }
    void systemBox(std::string text) { m_notices.push_back({std::move(text), true}); }
    bool empty() const { return m_notices.empty(); }
    void show(platform::Ui& ui) const;

private:
    struct Notice {
        std::string text;
        bool systemBox;
    };
    std::vector<Notice> m_notices;
};

/// Creates the alias item of a master just stored (`master`: its fields as saved): the
/// `skus` row whose `item` and `sku` are the master's SKU, with the master's description
/// in `desc`, `descrip` and `desc_`, active, and its `unlist`, `entdate` and `sales_id`.
/// The check for an item of that number and the append run in one serial write of
/// `skus`, so two sessions never both add it. 0 when added, and 0 in SQL mode after its
/// message (no alias is made there); -1 after a message when the item exists or the
/// table stayed locked. The master is never undone.
/// With `held` the texts are kept there instead of shown.
[[nodiscard]] int AddChildSKU(core::Session& session, const platform::Record& master,
                              HeldNotices* held = nullptr);

/// Writes the master's description (`defaultdsc`) into `desc`, `descrip` and `desc_` of
/// every item of its SKU, in SKU order, each through the work table `SKUS_SKU` and
/// TableUpdateRemoteCursor (forced); SQL storage keeps the description in `descrip`
/// alone. An item that is not exactly one row shows its Error 4554 system box, keeps its
/// description, and the rest go on. Fetches the SKUS copy again when a description
/// changed. Always 0.
[[nodiscard]] int updateChildSKU(core::Session& session, const platform::Record& master,
                                 HeldNotices* held = nullptr);

/// The special notice order entry shows in its window kSkuNotesTitle for a SKU put on a
/// line: the `warning` of the SKU's `skumast_more_data` row when it is active, not blank,
/// and `today` lies between `start_date` and `stop_date` inclusive; nullopt otherwise.
[[nodiscard]] std::optional<std::string> activeSkuNotice(core::Session& session,
                                                         std::string_view sku,
                                                         platform::Date today);

}  // namespace quorvane::inventory
