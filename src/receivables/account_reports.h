#pragma once

#include <cstdint>
#include <string_view>

#include "platform/store/date.h"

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

/// Registers the layouts `account_history` and `open_account_balances`.
void registerAccountReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables
