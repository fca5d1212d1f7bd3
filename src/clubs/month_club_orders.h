#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
}  // namespace quorvane::platform

namespace quorvane::clubs {

/// The club month a processing screen works on, as the club-month screen holds it: the
/// `ocords` row, the club's name from the club list, the month's name and year, and the
/// cut-off date (the screen's memory copy of `oclastdate`).
struct ClubMonth {
    int64_t ocordernum = 0;
    int64_t orvlnum = 0;
    std::string orvlname;
    std::string ocmonth;
    int64_t ocyear = 0;
    platform::Date cutoff;
};

/// Reads the club month `ocordernum` and its club from `ocords` and `orvello`; the cut-off
/// is the month's `oclastdate`. ocordernum 0 in the result when the month is missing.
[[nodiscard]] ClubMonth readClubMonth(core::Session& session, int64_t ocordernum);

/// The six options of one batch (`ocbatch`), as the processing screen holds them.
struct BatchOptions {
    bool exclflma = false;
    bool onlyfl = false;
    bool onlyma = false;
    bool excludega = false;
    std::string flposstore = "6";
    std::string otposstore = "3";
};

inline constexpr std::string_view kNoItemsText =
    "No items were entered on the Create Club Order screen.  Return to previous screen and "
    "enter the items before adding Orders.";
inline constexpr std::string_view kFirstBatchQuestion =
    "Add Orders and payment records for each member of this club?";
inline constexpr std::string_view kLaterBatchQuestion =
    "Add Orders and payment records for each NEW member of this club?";
inline constexpr std::string_view kReprocessQuestion =
    "Reprocess members who failed in a previous batch?";
inline constexpr std::string_view kAddCanceledText =
    " Add orders canceled.  No orders where added.";
inline constexpr std::string_view kNoCustomerText =
    " Error 422, customer not found during Add Orders! ";
inline constexpr std::string_view kCancelAddingQuestion = "Cancel adding Orders?";
inline constexpr std::string_view kNoOrdernumText = "ERROR: Unable to get a unique orders.ordernum";
inline constexpr std::string_view kNoItemnumText = "ERROR: Unable to get a unique items.itemnum";
inline constexpr std::string_view kNoPaynumText = "ERROR: Unable to get a unique payments.paynum";

/// `ocvalid`: the confirmation of Add Orders with the count, one order's amounts for a
/// chosen state, and the month's zero-value flag.
class OcValid : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "ocvalid";

    /// One line of the month: quantity, price and whether it is taxed.
    struct Line {
        int64_t quanto = 0;
        platform::Decimal price;
        bool taxable = false;
    };

    OcValid(core::Session& session, int64_t count, bool zeroValue, std::vector<Line> lines);
    std::string_view formName() const override { return kFormName; }

    int64_t count() const { return m_count; }
    bool zeroValue() const { return m_zero; }
    /// The `txstate` entries in `txstate` order; one blank entry when `salestax` is empty.
    const std::vector<std::string>& states() const { return m_states; }
    size_t chosen() const { return m_chosen; }
    /// Chooses a state and computes the amounts again (also for a zero-value month).
    void choose(size_t index);
    platform::Decimal noTaxTotal() const { return m_noTax; }
    platform::Decimal salesTax() const { return m_tax; }
    platform::Decimal inStateTotal() const { return m_noTax + m_tax; }

    /// "Add Orders": `addthem` true, closes.
    void addOrders();
    /// The cancel button: `addthem` false, closes.
    void cancel();
    bool addthem() const { return m_addthem; }

private:
    void compute();

    core::Session& m_session;
    int64_t m_count;
    bool m_zero;
    std::vector<Line> m_lines;
    std::vector<std::string> m_states;
    size_t m_chosen = 0;
    platform::Decimal m_noTax;
    platform::Decimal m_tax;
    bool m_addthem = false;
};

/// The subtotal, tax and total of one club order over its lines: 0 for a zero-value
/// order; else the lines' quantity × price, the taxable part times `taxrate` / 100 rounded
/// to the cent (0 when the rate is not above 0), and their sum.
struct OrderTotals {
    platform::Decimal subtotal;
    platform::Decimal tax;
    platform::Decimal total;
};
[[nodiscard]] OrderTotals CalcOdrTotals(const std::vector<OcValid::Line>& lines,
                                        platform::Decimal taxrate, bool zeroValue);

/// `UpdCustStats`: the customer's `ord_freq`, `gross`, `lastodate`, `last_ad` and
/// `custtype` "O" from the orders that are not cancelled, read by the `custnum` tag. Writes
/// the current `cust` row, which must be the customer's; in the caller's transaction.
void UpdCustStats(core::Session& session, int64_t custnum);

/// `addorder`: the month's orders of batch `batch` for the members selected, with the
/// reprocessing of unpaid orders when asked for. Each customer's orders, lines, payments,
/// card renewal and statistics are one transaction, the month's `ocbatchcnt` raised in the
/// first; each reprocessed order with its payment is one transaction; `addorders` is set
/// after the last. A rerun after an interruption finds the members done by their orders and
/// leaves them out. Returns 0.
int addorder(core::Session& session, const ClubMonth& month, int64_t batch,
             const BatchOptions& options);

/// The `txrate` of a state in `salestax`; 0 when the state is not there.
[[nodiscard]] platform::Decimal stateTaxRate(core::Session& session, std::string_view state);

/// The month's item lines (`ocitems`) in line-number order.
[[nodiscard]] std::vector<OcValid::Line> monthLines(core::Session& session, int64_t ocordernum);

}  // namespace quorvane::clubs
