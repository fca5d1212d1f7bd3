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
    /// The names `mopname` takes.
    MopNames names = MopNames::Daily;
    /// Client 33 under the settled date: `approval` is the payment's settlement approval.
    bool settlementApproval = false;
    /// SQL names of the live tables the passes read: `cust`, `skus` (for lines), the chosen
    /// keys' `useditem`, the payment methods `pmtmthds` and the live `orders` whose totals
    /// make up each payment's whole.
    std::string cust;
    std::string skus;
    std::string useditem;
    std::string pmtmthds;
    std::string liveOrders;
};

/// The selection of one pass into the work table `work` (every field but the ordinal, in
/// order): the orders of `source` with their customer (and, in the payment form, their
/// payment), less cancelled orders and empty parents, refunds and zero values as asked,
/// admitted by the basis's rule, its date within the pass's dates, the sales ID and the
/// chosen keys. In the order form `collected` comes from the order's payment (0 without
/// one). Each row's own figures are made here, as they depend on the row and the live
/// tables alone: `paycctype` (the order's `cardtype` except under the authorised date),
/// `approval` (see settlementApproval), `mopname`, and `prorat_col`, the order's share of
/// its payment's collected amount: S is the sum of `odr_total` over every live order of the
/// `paynum` (none for `paynum` 0), the share `odr_total` / S x `collected` to cents, half
/// away from zero, and 0 where S is 0. For lines, `profit` and `profit_prc` (see
/// profitPercentSql). Columns the work table has beyond these start blank.
[[nodiscard]] frame::Selection mopSelection(const platform::TableSchema& work,
                                            const frame::SelectionSource& source,
                                            const MopCriteria& criteria,
                                            const platform::Dialect& dialect);

/// The name of the method-of-payment key `key` (an SQL expression of one character), its
/// texts bound into `params` in text order; `pmtmthds` the SQL name of the payment methods
/// (read by MopNames::Daily only). At most 20 characters.
[[nodiscard]] std::string mopNameSql(MopNames names, std::string_view key,
                                     std::string_view pmtmthds,
                                     std::vector<platform::Value>& params);

/// The profit percentage of a line (its columns as SQL expressions): 100 - (cost / gross x
/// 100) to hundredths, half away from zero, with gross `it_unlist` x `quanto` - `discount`
/// and cost `it_uncost` x `quanto`; 0 where either is 0.
[[nodiscard]] std::string profitPercentSql(const platform::Dialect& dialect,
                                           std::string_view unlist, std::string_view quanto,
                                           std::string_view discount, std::string_view uncost);

/// The correction that makes the shares of each `paynum` add up to its collected amount:
/// the difference lands on the first row of the `paynum` in stored order (by window
/// functions over the ordinal). Where the rows of one `paynum` carry several collected
/// amounts (an archived payment beside a live one of the same number), each is corrected to
/// in ascending order, so the rows end up adding to the largest. `storedOrder` is a row's
/// place in stored order as SQL over the rows under the alias `w` (PostStep::storedOrdinal);
/// "" for the ordinal itself.
[[nodiscard]] std::string mopCorrectionSql(const platform::Dialect& dialect,
                                           std::string_view rows,
                                           std::string_view storedOrder = {});

}  // namespace quorvane::reports::sales
