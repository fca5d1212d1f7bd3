#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"
#include "reports/frame/report_declaration.h"

namespace quorvane::platform {
class Dialect;
class TableSchema;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

// The selection the Sales (MOP) and Profit Analysis reports share: one row per order (or
// per order line) with its customer's name and its payment's columns, the method of
// payment's name, and every row's share of the collected amount of its payment.

/// The dates the two screens read their range against.
enum class MopBasis { Ordered, Authorized, SentToPos, Settled, ShipDate };

/// The five options, in screen order.
inline constexpr std::array<MopBasis, 5> kMopBases = {MopBasis::Ordered, MopBasis::Authorized,
                                                      MopBasis::SentToPos, MopBasis::Settled,
                                                      MopBasis::ShipDate};

/// The caption of a basis ("Date Ordered" ... "Ship Date").
[[nodiscard]] std::string_view mopBasisText(MopBasis basis);
/// The basis of a caption; any other text counts as "Date Ordered".
[[nodiscard]] MopBasis mopBasisOf(std::string_view text);

/// True where the selection joins each order with its payment and takes the payment's
/// columns: under the authorised and settled dates, and the ship date in the accounting
/// settlement format.
[[nodiscard]] bool mopPaymentForm(MopBasis basis, bool accountingFormat);

/// The archived years a run visits: every year for client 1 under the authorised and POS
/// dates, the range's years otherwise.
[[nodiscard]] frame::ArchiveVisit mopArchiveVisit(MopBasis basis, int clientCode);

/// Which method-of-payment names a report gives.
enum class MopNames {
    /// The Sales (MOP) list, then the `pmtmthds` name, then "Unknown: <key>  -   Paym".
    Daily,
    /// The Profit Analysis list ("M" is "Money Order", "O" unknown), then "Unknown: <key>".
    Profit,
};

/// What one pass of the selection takes.
struct MopCriteria {
    MopBasis basis = MopBasis::Ordered;
    bool paymentForm = false;
    bool excludeRefunds = false;
    bool excludeZeroValues = false;
    /// The typed sales ID (a prefix).
    std::string salesId;
    bool allskeys = true;
    /// One row per active line with a `skus` row (Profit Analysis) instead of one per order.
    bool lines = false;
    /// SQL names of the live tables the passes join: `cust`, `skus` (for lines) and the
    /// chosen keys' `useditem`.
    std::string cust;
    std::string skus;
    std::string useditem;
};

/// The selection of one pass into the work table `work` (every field but the ordinal, in
/// order): the orders of `source` with their customer (and, in the payment form, their
/// payment), less cancelled orders and empty parents, refunds and zero values as asked,
/// admitted by the basis's rule, its date within the pass's dates, the sales ID and the
/// chosen keys. In the order form `collected` and `prorat_col` come from the order's payment
/// (0 without one). Columns the work table has beyond these start blank.
[[nodiscard]] frame::Selection mopSelection(const platform::TableSchema& work,
                                            const frame::SelectionSource& source,
                                            const MopCriteria& criteria,
                                            const platform::Dialect& dialect);

/// The statement that writes `mopname` from `paymop` on every row of the work table
/// `rows` (SQL name), with its bound texts; `pmtmthds` the SQL name of the payment methods.
[[nodiscard]] std::string mopNameSql(MopNames names, std::string_view rows,
                                     std::string_view pmtmthds,
                                     std::vector<platform::Value>& params);

/// The statements (run in order) that set every row's `prorat_col` to its order's share of
/// its payment's `collected`: S is the sum of `odr_total` over every live order of the row's
/// `paynum` (`orders` the SQL name of the live orders), 0 for `paynum` 0; the share is
/// `odr_total` / S x `collected` to cents, half away from zero, and 0 where S is 0.
[[nodiscard]] std::vector<std::string> mopShareSql(const platform::Dialect& dialect,
                                                   std::string_view rows,
                                                   std::string_view orders);

/// The correction that makes the shares of each `paynum` add up to its collected amount:
/// the difference lands on the first row of the `paynum` in stored order (by window
/// functions over the ordinal). Where the rows of one `paynum` carry several collected
/// amounts (an archived payment beside a live one of the same number), each is corrected to
/// in ascending order, so the rows end up adding to the largest.
[[nodiscard]] std::string mopCorrectionSql(const platform::Dialect& dialect,
                                           std::string_view rows);

}  // namespace quorvane::reports::sales
