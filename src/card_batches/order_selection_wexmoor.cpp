#include <utility>
#include <vector>

#include "card_batches/order_selection.h"
#include "card_batches/order_selection_query.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::card_batches {

using platform::Record;
using platform::Value;

int procodrs_wexmoor(core::Session& session) {
    session.closeArea(kSrchtemp);
    SelectionQuery query(session, SelectionQuery::Variant::Wexmoor);
    std::vector<SelectedOrder> found = query.run();
    std::vector<Record> rows;
    rows.reserve(found.size());
    for (SelectedOrder& order : found) {
        Record& row = order.row;
        // A two-card payment is open in its last batch while either card's row is; the
        // first card's row counts only once that card is settled (or authorised).
        const bool open = platform::logicalOf(row.get("sec_pay"))
                              ? (platform::logicalOf(row.get("prim_pay")) && order.openFirstPart) ||
                                    order.openSecondPart
                              : order.openInEarlierBatch;
        if (open) {
            continue;
        }
        row.set("descline", Value(selectionDescline(row)));
        rows.push_back(std::move(row));
    }
    fillSelection(session, kWexmoorSelectionLayout, rows, kWexmoorBatchSize);
    return 0;
}

}  // namespace quorvane::card_batches
