#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::platform {
class Table;
class TableSchema;
}  // namespace quorvane::platform

namespace quorvane::order_dialogs {

/// The status buckets in the order in which they are built.
enum class Bucket {
    OnHold,             // "1"
    Backordered,        // "2"
    Canceled,           // "3"
    WaitingPayment,     // "4"
    Declined,           // "5"
    WaitingPickTicket,  // "6"
    WaitingPackSlip,    // "7"
    WaitingShipment,    // "8"
    WaitingPos,         // "9"
    Completed,          // "91"
    Pending,            // "10"
    NotSettled,         // "11"
};

inline constexpr size_t kBucketCount = 12;
inline constexpr std::array<Bucket, kBucketCount> kBuckets = {
    Bucket::OnHold,     Bucket::Backordered,       Bucket::Canceled,        Bucket::WaitingPayment,
    Bucket::Declined,   Bucket::WaitingPickTicket, Bucket::WaitingPackSlip, Bucket::WaitingShipment,
    Bucket::WaitingPos, Bucket::Completed,         Bucket::Pending,         Bucket::NotSettled,
};

/// The bucket's two-character key as `sort` holds it ("1", "10", "91").
[[nodiscard]] std::string_view bucketKey(Bucket bucket);
/// The bucket's text as `category` holds it.
[[nodiscard]] std::string_view bucketText(Bucket bucket);

/// The bucket text of "Waiting for packing slip to be printed" on the Order Status report when
/// the data set prints packing slips with the pick tickets (`pckslptype` "PACK").
inline constexpr std::string_view kPackedSlipBucketText =
    "Batch printed -(in DC) waiting for shipping info";
inline constexpr std::string_view kLoadingDataText = "Loading Data...";
inline constexpr std::string_view kNoMatchingDataText = "No matching data found.";

/// Which buckets a build takes and its two day limits (0 switches a limit off).
struct BucketChoices {
    std::array<bool, kBucketCount> on{};
    int64_t daysAged = 0;
    int64_t daysInQueue = 0;

    [[nodiscard]] bool takes(Bucket bucket) const { return on[static_cast<size_t>(bucket)]; }
    void set(Bucket bucket, bool value) { on[static_cast<size_t>(bucket)] = value; }
    /// The quick review's starting choices.
    [[nodiscard]] static BucketChoices reviewDefaults();
};

/// Where the buckets go: the quick review's `order_review_orders_temp` or the Order Status
/// report's `tmpodrs`, which takes its buckets a little differently (see BucketRules).
enum class BucketTarget { QuickReview, StatusReport };

/// The rules of one build beyond the choices.
struct BucketRules {
    BucketTarget target = BucketTarget::QuickReview;
    /// Only orders with a line of a set SKU (the report's set-SKU filter).
    bool setsOnly = false;
    /// The data set prints packing slips with the pick tickets (`pckslptype` "PACK").
    bool packedSlips = false;
};

/// The card columns a review, report or browse never holds: the number, its safe forms and
/// the security code with its ciphertext.
[[nodiscard]] bool isCardColumn(std::string_view field);

/// Days in line of a row: today minus the bucket's reference date, counted from the order
/// date when the reference date is empty (and 0 when that is empty too), kept within the
/// four digits of `timeinline`.
[[nodiscard]] int64_t daysInLine(platform::Date today, platform::Date reference,
                                 platform::Date orderDate);

/// One bucket's SELECT with its bound values.
struct BucketQuery {
    Bucket bucket = Bucket::OnHold;
    std::string sql;
    std::vector<platform::Value> params;
};

/// The queries a build runs, one per ticked bucket in build order, for a target of the
/// layout `target`.
[[nodiscard]] std::vector<BucketQuery> statusBucketQueries(core::Session& session,
                                                           const platform::TableSchema& target,
                                                           const BucketChoices& choices,
                                                           const BucketRules& rules);

/// Appends to `target` (empty, of the layout of `order_review_orders_temp` or `tmpodrs`) one
/// row per order and ticked bucket whose rule the order meets, the card columns empty; drops
/// the rows below the in-queue limit and sets the order `sorttime`. Reads `orders`, `cust`,
/// `payments` (and for the set-SKU filter `items`, `skus`, `skumast`) without locks. Returns
/// the number of rows; shows nothing.
int64_t fillStatusBuckets(core::Session& session, platform::Table& target,
                          const BucketChoices& choices, const BucketRules& rules);

/// Builds `order_review_orders_temp` afresh (open in its work area afterwards) from the
/// choices, with the "Loading Data..." notice; false with "No matching data found." when no
/// row is left.
/// The quick review's work table of orders, made anew (emptied) under its alias.
platform::Table& openReviewOrders(core::Session& session);

[[nodiscard]] bool create_temp_orders_table(core::Session& session, const BucketChoices& choices);

/// The quick review setup screen (`order_quick_review_setup`): the twelve bucket boxes and the
/// two day limits, Review and Exit.
class OrderQuickReviewSetup : public platform::ScreenModel {
public:
    explicit OrderQuickReviewSetup(core::Session& session);
    static constexpr std::string_view kFormName = "order_quick_review_setup";
    std::string_view formName() const override { return kFormName; }

    const BucketChoices& choices() const { return m_choices; }
    [[nodiscard]] bool takes(Bucket bucket) const { return m_choices.takes(bucket); }
    void setBucket(Bucket bucket, bool on) { m_choices.set(bucket, on); }
    [[nodiscard]] int64_t daysaged() const { return m_choices.daysAged; }
    [[nodiscard]] int64_t daysinqueue() const { return m_choices.daysInQueue; }
    /// The spinners: a value below 0 is taken as 0.
    void setDaysaged(int64_t days);
    void setDaysinqueue(int64_t days);

    /// "Review": builds the work table and, when it holds rows, shows the quick review in mode
    /// "REVIEW" until it is closed.
    void review();
    void exit() { close(); }

private:
    core::Session& m_session;
    BucketChoices m_choices;
};

/// The check box captions of the setup screen, in build order.
[[nodiscard]] std::string_view setupCaption(Bucket bucket);

/// The program `order_quick_review_setup`: the choices at their defaults, the setup screen
/// until it is closed.
void order_quick_review_setup(core::Session& session);

}  // namespace quorvane::order_dialogs
