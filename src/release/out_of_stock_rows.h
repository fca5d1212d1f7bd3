#pragma once

// The row-by-row part of the out-of-stock run, used by out_of_stock.cpp only.

#include <cstdint>
#include <vector>

#include "release/out_of_stock.h"

namespace quorvane::release {

/// One chosen row of the pick list: an order line to back order.
struct OosRow {
    int64_t ordernum = 0;
    int64_t itemnum = 0;
    int64_t custnum = 0;
    /// A line of a kit that holds the SKU, rather than of the SKU itself.
    bool kitLine = false;
};

/// Back orders the rows in their order under batch `batchno`, each in a transaction of its
/// own, into `run` (processed, settled, inUse, crashed). Shows the messages of the rows
/// (the 99-back-order notice, OOS-4 to OOS-9); the count and the lists are the caller's.
void backOrderRows(core::Session& session, int64_t batchno, const std::vector<OosRow>& rows,
                   OosRun& run);

}  // namespace quorvane::release
