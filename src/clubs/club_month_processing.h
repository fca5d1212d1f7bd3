#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "clubs/month_club_orders.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::clubs {

class CardBatchHold;

inline constexpr std::string_view kProcessingTitle = "Process Club Memberships";
inline constexpr std::string_view kAlreadyAddedQuestion =
    "These orders have already been added.  Continue anyway?";
inline constexpr std::string_view kAutoProcessQuestion =
    "Automatically mark all orders for this batch as Processed?";
inline constexpr std::string_view kNoMoneyQuestion =
    "Do you realize that no money will be collected for this batch if you continue?";
inline constexpr std::string_view kDelOrdersQuestion =
    "This will mark all the orders for this club, this month, and this batch inactive.   "
    "Continue?";
inline constexpr std::string_view kDelCanceledText =
    " Delete orders canceled.  No orders where deleted.";
inline constexpr std::string_view kVoidFileTitle = "ICVERIFY Void filename?";
inline constexpr std::string_view kVoidFileName = "ICVER008.TXT";
inline constexpr std::string_view kVoidFileTail =
    " is your ICVERIFY void file.  You will need to rename this file to ICVER008.REQ and place "
    "it in the ICVERIFY request directory (usually W:\\reqdir). Run ICVERIFY in master mode and "
    "it will process the voids.";
inline constexpr std::string_view kNothingSentText =
    "No records were sent to ICVERIFY and were successfully processed.";
inline constexpr std::string_view kMarkedInactiveTail =
    " orders were marked inactive.  The CCBATCH records were also deleted.";
inline constexpr std::string_view kVoidNameRefusedText =
    "The void file must be written in the folder chosen.  No orders were deleted.";
inline constexpr std::string_view kSummaryLayout = "ocsummry";

/// The summary's output and the work orders' ship type.
enum class SummaryOutput { Preview, Printer };
enum class WorkOrderShipType { All = 1, UpsOnly = 2, AirborneOnly = 3 };

/// `ocpross`: the processing screen of one batch of a club month. The batch number it was
/// opened with stays its batch for every step.
class ClubMonthProcessing : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "ocpross";

    /// Opens the batch: reads its `ocbatch` row, or appends one on the first opening.
    ClubMonthProcessing(core::Session& session, ClubMonth month, int64_t batch);
    std::string_view formName() const override { return kFormName; }

    /// " Club / Month / Year / Batch: " and the four values.
    std::string headerLine() const;
    int64_t batch() const { return m_batch; }
    const ClubMonth& month() const { return m_month; }
    const BatchOptions& options() const { return m_options; }

    int64_t orderCount() const { return m_orders; }
    int64_t cardRowCount() const { return m_cardRows; }
    int64_t upsCount() const { return m_ups; }
    int64_t airborneCount() const { return m_airborne; }

    bool cardStepEnabled() const { return m_addorders; }
    bool shipFileEnabled() const { return m_addorders && m_proccc; }
    bool printWoEnabled() const { return m_addorders && m_proccc && m_shipfile; }

    SummaryOutput summaryOutput() const { return m_output; }
    void setSummaryOutput(SummaryOutput output) { m_output = output; }
    WorkOrderShipType shipType() const { return m_shipType; }
    void setShipType(WorkOrderShipType type) { m_shipType = type; }

    /// Recomputes the counts and the buttons' states from the month's step dates.
    void refresh();

    void viewMembersList();
    void addOrders();
    void ccBatch();
    void autoProcess();
    void shipFile();
    void printWo();
    void summaryReport();
    void delOrders();
    void closeScreen() { close(); }

private:
    /// The card batches of the batch's orders, locked while a step changes them; false
    /// (after the card batches' message) when one is worked on elsewhere.
    bool lockCardBatches(std::vector<std::unique_ptr<CardBatchHold>>& held);
    void writeOptions();

    core::Session& m_session;
    ClubMonth m_month;
    int64_t m_batch;
    BatchOptions m_options;
    int64_t m_orders = 0;
    int64_t m_cardRows = 0;
    int64_t m_ups = 0;
    int64_t m_airborne = 0;
    bool m_addorders = false;
    bool m_proccc = false;
    bool m_shipfile = false;
    SummaryOutput m_output = SummaryOutput::Preview;
    WorkOrderShipType m_shipType = WorkOrderShipType::All;
};

/// `FindNumOrders`, `FindNumCCProc`, `FindNumUPSExp`, `FindNumABExp` of a club month's batch.
[[nodiscard]] int64_t FindNumOrders(core::Session& session, int64_t ocordernum, int64_t batch);
[[nodiscard]] int64_t FindNumCCProc(core::Session& session, int64_t ocordernum, int64_t batch);
[[nodiscard]] int64_t FindNumUPSExp(core::Session& session, int64_t ocordernum, int64_t batch);
[[nodiscard]] int64_t FindNumABExp(core::Session& session, int64_t ocordernum, int64_t batch);

/// The text `statestore` of the summary from a batch's stored options.
[[nodiscard]] std::string statestoreText(const BatchOptions& options);

/// One void-file line of a card-batch row (the clear card number from the vault), CRLF
/// ended.
[[nodiscard]] std::string voidFileLine(core::Session& session, const platform::Record& row);

/// `ocpross` (batch number, club month number[, cut-off date]): shows the screen.
int ocpross(core::Session& session, int64_t batch, int64_t ocordernum, platform::Date cutoff = {});

/// Adds the layouts `ocsummry` and `ocwrkord`.
void registerMonthClubProcessingLayouts(platform::ReportCatalog& catalog);

/// Registers `ocpross` under its name.
void registerClubMonthProcessingModules(core::Modules& modules);

}  // namespace quorvane::clubs
