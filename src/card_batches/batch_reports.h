#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::card_batches {

/// The layouts of a batch's rows: the standard and extended batch reports, the failed rows,
/// the sent rows without an answer, and the chosen orders of the selection.
inline constexpr std::string_view kBatchReportLayout = "btchrep";
inline constexpr std::string_view kBatchReportExtendedLayout = "BATCH_CC_REPORT_EXTENDED";
inline constexpr std::string_view kFailedRowsLayout = "CCFailed";
inline constexpr std::string_view kLostRowsLayout = "CCLost";
inline constexpr std::string_view kSelectedOrdersLayout = "stemp";
/// The title the chosen orders' report prints unless its caller hands another as the value
/// kSelectedOrdersTitleValue (a print batch's selection does).
inline constexpr std::string_view kSelectedOrdersTitle =
    "Orders Selected for the Credit Card Batch";
inline constexpr std::string_view kSelectedOrdersTitleValue = "reporttitle";

/// The work table of the batch report screen, and the one the failed and lost rows are
/// printed from.
inline constexpr std::string_view kReportRows = "Reprecs";
inline constexpr std::string_view kReportRowsApart = "ccbatch_report_rows";

inline constexpr std::string_view kBatchReportTitle = "Credit Card Batch Report";
inline constexpr std::string_view kSentOnlyCaption =
    "Only Include tranasactions sent to CC Processor?";
inline constexpr std::string_view kExtendedCaption = "Extended Format?";
inline constexpr std::string_view kExportCaption = "Export Report to Excel?";
inline constexpr std::string_view kExportPrompt = "Export to:";
inline constexpr std::string_view kExportAborted = " Export Aborted. ";

/// `ttype` of a row sent to the processor, by its transaction code ("Sale" for C1 ...,
/// "Unknown" for any other code).
[[nodiscard]] std::string transactionTypeText(std::string_view firstfield);

/// A card number as the reports, exports and grids of a batch show it: every run of twelve
/// or more digits masked; a number stored masked stays as it is.
[[nodiscard]] std::string maskedCardText(std::string_view stored);

/// The rows a batch report run reads.
enum class BatchRows {
    All,     // every row of the batch
    Sent,    // the rows sent to the processor
    Failed,  // the failed rows, in failure-letter order
    Lost,    // sent, not failed, and not yet true in the batch's flag (the header's kind)
};

/// Builds a work table under `alias` (replacing one of that name) of the layout `Reprecs`
/// from the batch's rows: every field of the row but the security code and the safe forms of
/// the card number, the card number masked, the customer's `addr`, `zipcode` and `phone`
/// (`cphone`), and `ttype` for the rows sent. With `withCustomerOnly` a row whose customer
/// is missing drops out. All and Sent come in order-number order. Returns the table, open in
/// its work area on its first row.
platform::Table& buildBatchRows(core::Session& session, std::string_view alias, int64_t batchno,
                                BatchRows rows, bool withCustomerOnly);

/// The batch screen's "Batch Report": layout `btchrep` over every row of the batch in
/// order-number order; `output` "PRINT" (through the printer dialog) or "PREVIEW".
void reportBatchRows(core::Session& session, int64_t batchno, std::string_view output);
/// The failed rows of a batch, in failure-letter order (layout `CCFailed`); `output` is
/// "PRINT" or "PREVIEW".
void reportFailedRows(core::Session& session, int64_t batchno, std::string_view output);
/// The sent rows of a batch that got no answer (layout `CCLost`).
void reportLostRows(core::Session& session, int64_t batchno, std::string_view output);

/// The batch report screen `ccbatch_report` ("Credit Card Batch Report") of one batch; its
/// three options start unchecked on every opening.
class BatchReport : public platform::ScreenModel {
public:
    enum class Output { Print, Preview };

    BatchReport(core::Session& session, int64_t batchno);
    static constexpr std::string_view kFormName = "ccbatch_report";
    std::string_view formName() const override { return kFormName; }

    [[nodiscard]] int64_t batchno() const { return m_batchno; }
    [[nodiscard]] bool sentOnly() const { return m_sentOnly; }
    void setSentOnly(bool on) { m_sentOnly = on; }
    [[nodiscard]] bool extended() const { return m_extended; }
    void setExtended(bool on) { m_extended = on; }
    [[nodiscard]] bool exportToExcel() const { return m_exportToExcel; }
    void setExportToExcel(bool on) { m_exportToExcel = on; }

    void preview() { (void)runreport(Output::Preview); }
    void print() { (void)runreport(Output::Print); }
    /// One run: `Reprecs` rebuilt, the layout printed or previewed, then, when asked, the
    /// spreadsheet copy (" Export Aborted. " for 4 seconds when its dialog is cancelled).
    /// `Reprecs` is closed and the table current before is current again. Returns 0.
    int runreport(Output output);
    void exit() { close(); }

private:
    core::Session& m_session;
    int64_t m_batchno;
    bool m_sentOnly = false;
    bool m_extended = false;
    bool m_exportToExcel = false;
};

/// The batch report screen for card_processors::batchRun().batchno.
void ccbatch_report(core::Session& session);

/// Registers the layouts above.
void registerCardBatchLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::card_batches
