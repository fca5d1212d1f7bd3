#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/store/date.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::platform {
class ReportCatalog;
}

namespace quorvane::receivables {

/// The work cursor both account reports run over.
inline constexpr std::string_view kAccountReportRows = "report";
inline constexpr std::string_view kAccountHistoryLayout = "account_history";
inline constexpr std::string_view kOpenAccountBalancesLayout = "open_account_balances";
inline constexpr std::string_view kGatheringData = " Gathering data for report... ";
inline constexpr std::string_view kEndDateRequired =
    "Please enter an END date before previewing/printing.";
inline constexpr std::string_view kNoAccountMovements =
    "No payment on account transactions found for this date range.";
inline constexpr std::string_view kNoOpenBalances = "No open account balances found.";

/// Builds the cursor `report` afresh, open under its name: every `payment_on_account` row
/// dated from `begin` (empty: no lower bound) through `end`, both included, with the
/// customer's company and name, ordered by customer and date (rows of one day in the order
/// they were posted). Amounts as stored. Card data other than the masked number and the
/// brand stays out. Returns the row count; shows nothing.
int64_t buildAccountHistory(core::Session& session, platform::Date begin, platform::Date end);

/// How the open balances report orders its customers.
enum class OpenBalancesOrder {
    Balance,   // largest balance first; negative balances last
    LastName,  // by last name as stored
};

/// Builds the cursor `report` afresh, open under its name in the chosen order: the company,
/// name, phone and balance of every customer whose balance is not zero. Returns the row
/// count; shows nothing.
int64_t buildOpenBalances(core::Session& session, OpenBalancesOrder order);

/// The account history screen `payment_on_account_history`: opens on "Today"; "All" runs
/// from no begin date; an end date is required. No spreadsheet box.
class PaymentOnAccountHistory : public reports::frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "payment_on_account_history";
    static constexpr std::string_view kTitle = "Payment On Account History";
    static constexpr std::string_view kHeading = "Payment On Account History Report";
    explicit PaymentOnAccountHistory(core::Session& session);
    std::string_view formName() const override { return kFormName; }
    /// `notitles` of `cfg`: the window has no title bar.
    [[nodiscard]] bool notitles() const { return m_notitles; }

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;

private:
    bool m_notitles = false;
};

/// The open balances screen `open_account_balances`: the sort choice and the three buttons.
class OpenAccountBalances : public reports::frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "open_account_balances";
    static constexpr std::string_view kTitle = "Open Account Balances";
    static constexpr std::string_view kHeading = "Open Account Balances Report";
    static constexpr std::string_view kSortCaption = " Sort By: ";
    static constexpr std::string_view kByBalanceCaption = "Account Balance";
    static constexpr std::string_view kByLastNameCaption = "Last Name";
    explicit OpenAccountBalances(core::Session& session);
    std::string_view formName() const override { return kFormName; }
    [[nodiscard]] bool notitles() const { return m_notitles; }

    [[nodiscard]] OpenBalancesOrder sortBy() const { return m_order; }
    void setSortBy(OpenBalancesOrder order) { m_order = order; }

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;

private:
    OpenBalancesOrder m_order = OpenBalancesOrder::Balance;
    bool m_notitles = false;
};

/// The launchers of the two screens, registered as `payment_on_account_history` and
/// `Open_Account_Balances`.
void payment_on_account_history(core::Session& session);
void open_account_balances(core::Session& session);

/// Registers the layouts `account_history` and `open_account_balances`.
void registerAccountReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables
