#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_layout.h"
#include "platform/ui/screens.h"

namespace quorvane::payments {

class PaymentValues;

inline constexpr std::string_view kProcessingHistoryCaption = "IC Verify Processing Status";
inline constexpr std::string_view kRefundReportHeading = "Refund Report";
inline constexpr std::string_view kRefundLayout = "refund1";
inline constexpr std::string_view kLoadingDataText = "Loading Data...";
inline constexpr std::string_view kNoMatchingRecordsText = "No matching records found.";

/// The processing history viewer (`icvstatus`): the card-processing history of the
/// payment's `payments` row, read only.
class ProcessingHistory : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "icvstatus";
    std::string_view formName() const override { return kFormName; }

    /// The history of the stored row of the payment (`paynum`); the working value
    /// `icvstatus` for a payment not in the data set's `payments` (an archived one).
    explicit ProcessingHistory(PaymentValues& values);

    /// The history as stored (lines separated by carriage returns).
    [[nodiscard]] const std::string& stored() const { return m_history; }
    /// The history one line per event, as the text area shows it.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// The exit button.
    void exit() { close(); }

private:
    std::string m_history;
};

/// The overpayment statement dialog (`refund1`): preview, print and exit over the first
/// row of the payment's order list.
class RefundStatement : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "refund1";
    std::string_view formName() const override { return kFormName; }

    explicit RefundStatement(PaymentValues& values) : m_values(values) {}

    /// `RunReport`: "PRINT" (the printer after its dialog) or "PREVIEW" (the preview, which
    /// prints after the printer dialog). "No matching records found." when the order list
    /// is empty.
    void RunReport(std::string_view mode);
    void preview() { RunReport("PREVIEW"); }
    void print() { RunReport("PRINT"); }
    void exit() { close(); }

private:
    PaymentValues& m_values;
};

/// Registers the printed layouts of payments: the overpayment statement `refund1`.
void registerPaymentLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::payments
