#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::inventory {

/// A row of `ParentSku`: a SKU that holds the one asked about, and its units of it.
struct ParentSku {
    std::string sku;
    int64_t qty = 0;
    friend bool operator==(const ParentSku&, const ParentSku&) = default;
};

/// A row of the component array: component SKU, kit SKU, component units per kit.
struct KitChild {
    std::string compsku;
    std::string parentsku;
    int64_t qty = 0;
    friend bool operator==(const KitChild&, const KitChild&) = default;
};

/// The kits holding the SKU (one row per distinct `bom` row whose parent is a kit), and
/// (the SKU, 1) when its own stock record is plain.
[[nodiscard]] std::vector<ParentSku> GetParents(core::Session& session, std::string_view sku);

/// A kit's undeleted `bom` rows; (SKU, SKU, 1) for a plain SKU; one row (empty, empty, 0)
/// for a kit without rows or a SKU without a stock record.
[[nodiscard]] std::vector<KitChild> GetChildren(core::Session& session, std::string_view sku);

/// While one lives, GetChildren gives each SKU what it read for it the first time: for a run
/// that asks after the same kits line after line and changes no stock record's kit mark nor
/// any bill of materials. Forgotten when the outermost one ends.
class KeptKitChildren {
public:
    explicit KeptKitChildren(core::Session& session);
    ~KeptKitChildren();
    KeptKitChildren(const KeptKitChildren&) = delete;
    KeptKitChildren& operator=(const KeptKitChildren&) = delete;

private:
    core::Session& m_session;
};

/// While one lives, GotSome and UpdChildQty read and change the quantities of the work
/// table open under `table` in memory: its rows are read once when it starts (each SKU
/// standing for its first row, as a seek finds it), and write() stores every changed
/// quantity back into its row, one write a row. For a run that makes many allocations over
/// a work table of its own that nothing else reads meanwhile. Quantities not written are
/// forgotten when it ends. One at a time per session (std::logic_error otherwise).
class KeptWorkQuantities {
public:
    KeptWorkQuantities(core::Session& session, std::string_view table, std::string_view skuField,
                       std::string_view qtyField);
    ~KeptWorkQuantities();
    KeptWorkQuantities(const KeptWorkQuantities&) = delete;
    KeptWorkQuantities& operator=(const KeptWorkQuantities&) = delete;

    /// Writes the changed quantities into their rows.
    void write();

private:
    core::Session& m_session;
};

/// "INV": on hand − reserved − safety stock; "BKR": on hand − the open orders' quantity −
/// safety stock. 0 for a SKU without a stock record or another mode.
[[nodiscard]] int64_t GetAvail(core::Session& session, std::string_view sku, std::string_view mode);

/// The quantity the live, unshipped orders hold of the SKU, directly and through the kits
/// that contain it (lines matched on `items.item` equal to the SKU code). "OPN" leaves out
/// waiting back orders (neither released nor processed), "BKO" counts only those; another
/// type gives 0.
[[nodiscard]] int64_t QtyOrdered(core::Session& session, std::string_view sku,
                                 std::string_view type);

/// How many of the SKU (kits: whole kits) the work table's quantities allow: the smallest
/// FLOOR(quantity ÷ units) over the components; a component missing from the table, or with
/// 0 units, makes it 0 (passed over for the support login "QX" in debug mode). Mode "TMP"
/// only; another gives 0. The table stays on its row.
[[nodiscard]] int64_t GotSome(core::Session& session, std::string_view sku, std::string_view mode,
                              std::string_view table, std::string_view skuField,
                              std::string_view qtyField);

/// True when `quantity` is no more than what `TempSkuList` allows (GotSome), which
/// `availableqty` receives in every case.
[[nodiscard]] bool ReleaseThis(core::Session& session, std::string_view sku, int64_t quantity,
                               int64_t& availableqty);

/// Adds ("+") or subtracts ("-") quantity × units in the work table's row of each component;
/// another operation or a component not in the table changes nothing. The working copy `SKU`
/// is changed after the message "Cannot update SKU with out doing a table update.  ...". The
/// table stays on its row.
void UpdChildQty(core::Session& session, std::string_view sku, int64_t quantity,
                 std::string_view table, std::string_view skuField, std::string_view qtyField,
                 std::string_view operation);

/// The latest expected date over the SKU's components (a plain SKU: its own); empty when none.
[[nodiscard]] platform::Date GetExpectDate(core::Session& session, std::string_view sku);
/// The stock record's `expectdate`; empty when not found.
[[nodiscard]] platform::Date GetDate(core::Session& session, std::string_view sku);
/// The stock record's `onorder`; 0 when not found.
[[nodiscard]] int64_t GetOnOrder(core::Session& session, std::string_view sku);

/// Builds the work table `tmpcomps` (every field of the kit's undeleted `bom` rows and of
/// each component's stock record, and `weight` = qty ÷ the kit's total qty, two decimals)
/// when the item's stock record is a kit; false (nothing built) otherwise.
[[nodiscard]] bool CreateTMPCOMPS(core::Session& session, std::string_view item);

}  // namespace quorvane::inventory
