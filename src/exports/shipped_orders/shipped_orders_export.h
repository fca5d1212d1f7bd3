#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::exports {

/// One row of the shipped-orders pick list (`srchtemp`).
struct ShippedOrder {
    std::string othOdrnum;  // the main site's order number, trimmed
    std::string othKey;     // the same as stored, padded to its width (tracking sort key)
    int64_t ordernum = 0;
    int64_t custnum = 0;
    std::string lastname;
    std::string firstname;
    std::string phone;
    platform::Date odrDate;
    platform::Decimal odrTotal;
    platform::Date fxshipdate;
    int64_t shipvia = 0;
    std::string smname;
    std::string shiptrack;
    platform::Decimal shipcost;
    bool selected = true;  // "Yes"
};

/// The three files of a run as text, CRLF lines; an empty text for a file with no row.
struct ShippedFiles {
    std::string orders;
    std::string items;
    std::string tracking;
};

/// A shipping cost in five characters with two decimals, fewer when the whole part needs
/// the room, trimmed; a cost wider than five is written whole, never cut.
std::string shippedCost(platform::Decimal cost);

/// The orders offered for a new batch, in order-number order, all "Yes".
std::vector<ShippedOrder> offeredShippedOrders(core::Session& session);
/// The orders of an old batch that still have their order, customer and ship method.
std::vector<ShippedOrder> shippedBatchOrders(core::Session& session, int64_t expnum);

/// The three files over the "Yes" rows, each in its sort order.
ShippedFiles buildShippedFiles(core::Session& session, const std::vector<ShippedOrder>& list);

/// The file names of a day in `folder`: orders, items, tracking numbers.
std::vector<std::filesystem::path> shippedFileNames(const std::filesystem::path& folder,
                                                    platform::Date day);

/// The export of the "Yes" rows. `expnum` 0 makes a new batch (a number from GetRecNo),
/// otherwise the old batch is written again. Asks about the day's existing files (they are
/// left as they are until the run has committed, then replaced by the rename; a name this
/// run leaves empty is removed after the commit). The files are written whole under
/// pending names; one transaction then notes and lists the orders (refusing the whole
/// run when one of them was exported meanwhile) and records the batch row with its
/// totals and the pending names; then the files are renamed into place. Held under the
/// run lock. Returns the number of orders exported, or -1 when nothing was recorded.
int exportShippedOrders(core::Session& session, const std::vector<ShippedOrder>& list,
                        int64_t expnum);

/// On opening the history screen (under the run lock): finishes the renames and removals
/// of committed batches, then removes pending files of runs that never committed.
int recoverShippedOrderBatches(core::Session& session);

}  // namespace quorvane::exports
