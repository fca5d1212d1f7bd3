#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"
#include "shipping/report_dates.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class CardVault;
class Record;
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::import {

inline constexpr std::string_view kNotSelectedReason = "Not Selected for Import";
inline constexpr std::string_view kPrintExceptionsQuestion =
    "Print exception / pending orders report?";
inline constexpr std::string_view kExceptionsNoRowsText = "No matching orders found!";
inline constexpr std::string_view kExceptionsReportLayout = "import_exceptions_orders";
inline constexpr std::string_view kExceptionsWorkTable = "exceptions";
inline constexpr std::string_view kExceptionsPendingStatus = "PENDING";

/// The vault contexts of the staged and kept-as-exception card numbers: the exception rows
/// keep the staged ciphertext, so both tables share them.
inline constexpr std::string_view kStagedCardContext = "import_orders.card_num";
inline constexpr std::string_view kStagedAltCardContext = "import_orders.ccnum_alt";
inline constexpr std::string_view kStagedCardnumContext = "import_orders.cardnum";

/// The card columns of a staged or kept row: a clear number in `field` goes through the
/// vault under `context` (`field`_enc, _hmac, _first6, _last4) and only its mask stays in the
/// field. A row without those columns, an empty field, a mask or a marker is left as it is.
/// Without a vault the ciphertext and hash stay empty.
void protectCardField(platform::Record& row, const std::string& field, std::string_view context,
                      platform::CardVault* vault);

/// What the exceptions copy wrote.
struct ExceptionsCopy {
    int64_t orders = 0;
    int64_t lines = 0;
};

/// Copies the staged orders whose `import` is not set into `import_exceptions_orders`
/// (`impbatch` = `batchNumber`, `impdate` today, an empty `holdreason` as "Not Selected for
/// Import") and their lines, and the lines whose order is missing, into
/// `import_exceptions_items`, fields by name; then fills every kept line's empty `desc` from
/// the SKU master. Card numbers reach the exceptions encrypted (a clear staged number is
/// put through the vault), never the security code. Writes in one transaction, a savepoint
/// of the caller's when one is open. Shows nothing; throws what the store throws.
ExceptionsCopy copyImportExceptions(core::Session& session, int64_t batchNumber);

/// `l_import_exceptions`: the copy for the run's batch number, then the question "Print
/// exception / pending orders report?"; Yes opens the report form.
void l_import_exceptions(core::Session& session, int64_t batchNumber);

/// Fills the work table `exceptions` (replacing an earlier one; open under its name, on
/// `rptorder`) with the exception lines of the orders kept from `begin` to `end` (by
/// `impdate`, both included) and, with `includePending`, every line of the pending orders
/// created in the range whose customer exists. Returns the table.
platform::Table& gatherExceptions(core::Session& session, platform::Date begin, platform::Date end,
                                  bool includePending);

/// The form `import_exceptions_orders_report`.
class ImportExceptionsOrdersReport : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "import_exceptions_orders_report";
    static constexpr std::string_view kCaption = "Import  Exceptions Orders Report";
    static constexpr std::string_view kHeading = "Problem Import Orders Report";
    static constexpr std::string_view kRangeLabel = "Set Date Range";
    static constexpr std::string_view kRangeTip = "Import Date Range";
    static constexpr std::string_view kBeginTip = "\"Beginning Import Date\"";
    static constexpr std::string_view kEndTip = "\"Ending Import Date\"";
    static constexpr std::string_view kPendingCaption = "Include Pending Orders";
    std::string_view formName() const override { return kFormName; }

    /// Both dates today, "Today", pending orders included.
    explicit ImportExceptionsOrdersReport(core::Session& session);

    platform::Date begdate() const { return m_dates.begin(); }
    platform::Date enddate() const { return m_dates.end(); }
    core::ReportRange range() const { return m_dates.range(); }
    /// "All" runs from January 1, 1980 to today.
    void chooseRange(core::ReportRange range) { m_dates.choose(range); }
    void setBegdate(platform::Date date) { m_dates.setBegin(date); }
    void setEnddate(platform::Date date) { m_dates.setEnd(date); }
    void pickBegdate();
    void pickEnddate();
    bool includePending() const { return m_includePending; }
    void setIncludePending(bool on) { m_includePending = on; }

    void preview();
    void print();
    void exit() { close(); }

    /// The rows of the last run's work table in `rptorder` order, as "refno|sku|pstatus";
    /// empty when it found none.
    const std::vector<std::string>& lastRows() const { return m_lastRows; }

private:
    void run(bool print);

    core::Session& m_session;
    shipping::ReportDates m_dates;
    bool m_includePending = true;
    std::vector<std::string> m_lastRows;
};

/// Registers the layout `import_exceptions_orders`.
void registerImportExceptionsLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::import
