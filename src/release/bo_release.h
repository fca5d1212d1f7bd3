#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::release {

inline constexpr std::string_view kBkoCancelled = "Backorder Release has been cancelled!";
inline constexpr std::string_view kBkoNoSkusSelected =
    "No skus have been selected. Backorder Release has been cancelled!";
inline constexpr std::string_view kBkoNoBackorderedSkus =
    "No backordered skus have been found. Backorder Release has been cancelled!";
inline constexpr std::string_view kBkoNoSkusAvailable = "No skus available for release!";
inline constexpr std::string_view kBkoNoBackorders =
    "There are no backorders with the selected SKUs.";
inline constexpr std::string_view kBkoNoOrdersProcessed = "No orders have been processed!";
inline constexpr std::string_view kBkoSettled = "Order has been settled - total cannot be changed.";
/// The wait shown while another session holds the data set's release run.
inline constexpr std::string_view kBkoRunInUse = "another workstation is releasing back orders";

inline constexpr std::string_view kBkoResetting = "Resetting data ... ";
inline constexpr std::string_view kBkoRefreshing = "Refreshing SKU data...";
inline constexpr std::string_view kBkoGatheringSelected =
    "Gathering availability information for selected SKUs. Please Wait...";
inline constexpr std::string_view kBkoGatheringSets =
    "Gathering availability information for parent sets...";
inline constexpr std::string_view kBkoGettingOrders = "Getting a list of orders for release...";
inline constexpr std::string_view kBkoReleasing = "Releasing orders...";

/// The report over the log rows of one release batch.
inline constexpr std::string_view kBkorelsLayout = "bkorels";

/// The three screens of the run; tests put scripted ones in their place.
struct BoReleaseScreens {
    /// 0 cancelled, 1 all SKUs, 2 the SKUs listed in `srchtemp`.
    std::function<int(core::Session&)> options;
    /// True when the SKU list was saved.
    std::function<bool(core::Session&)> skuList;
    /// True when the release of the lines at "Yes" was confirmed.
    std::function<bool(core::Session&)> releaseList;

    /// relsopts, bkorlsku and bkorlord.
    static BoReleaseScreens standard();
};

/// What the release step did.
struct BoReleaseRun {
    int64_t batch = 0;
    /// Orders counted (each order of `cOrdstmp` taken in hand).
    int64_t processed = 0;
    /// Back orders left unreleased because they are settled and would need a split.
    std::vector<int64_t> settled;
    /// True when the user stopped the run between two orders.
    bool stopped = false;
};

/// The back-order release run ("Bkorels"; also started as "BkORels" after an adjustment
/// flagged for release): chooses the SKUs, allocates their free stock to the waiting back
/// orders, lets the user change the allocation and releases the chosen lines, one order per
/// transaction, under a run lock of the data set. Returns 0.
int bkorels(core::Session& session);
int bkorels(core::Session& session, const BoReleaseScreens& screens);

/// The choice of SKUs: 0 cancelled (after the message), 1 all SKUs, 2 the SKUs now in
/// `srchtemp` (made with one blank row before the SKU list opens).
[[nodiscard]] int SkusToRelease(core::Session& session, const BoReleaseScreens& screens);

/// Fills `TempSkuList` for a run on all SKUs (`choice` 1) or the SKUs of `srchtemp` (2).
/// False after the stage's message when there is nothing to release; the collected
/// per-SKU notices of a selected run are shown together in one large box.
[[nodiscard]] bool buildAvailability(core::Session& session, int choice);

/// The "BKR" availability of every SKU with a stock record, read in one grouped query: the
/// figures GetAvail gives SKU by SKU.
[[nodiscard]] std::map<std::string, int64_t> groupedAvail(core::Session& session);

/// Adds to `ControlTbl` each set holding `csku` that is not listed yet, needs no more of
/// it than `nqty` and of which `TempSkuList` covers at least one whole set.
void SetsToRelease(core::Session& session, std::string_view csku, int64_t nqty);

/// Fills `ControlTbl` from `TempSkuList` (the SKUs with free quantity, then the sets they
/// complete, each with its units on unshipped orders). False after "No skus available for
/// release!" when no SKU has free quantity.
[[nodiscard]] bool buildControlTable(core::Session& session);

/// Fills `BkOdrTmp` with the candidate lines of the SKUs of `ControlTbl`, allocates the free
/// quantities to them in their order and opens the release list: true when the user
/// confirmed the release there, false after the stage's message otherwise.
[[nodiscard]] bool OdrsToRelease(core::Session& session, const BoReleaseScreens& screens);

/// Releases the lines of `BkOdrTmp` at "Yes", each order in a transaction of its own, under
/// batch `batch`; the closing question or message, and the list of settled orders passed
/// over, follow.
BoReleaseRun releaseChosen(core::Session& session, int64_t batch);

/// The next release batch number after the log's last row (1 after 999999999 and for an
/// empty log).
[[nodiscard]] int64_t nextReleaseBatch(core::Session& session);

/// A number in a message: right-aligned in ten characters.
[[nodiscard]] std::string messageNumber(int64_t n);

}  // namespace quorvane::release
