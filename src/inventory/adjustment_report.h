#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::inventory {

// --- the texts of the adjustments report ------------------------------------------------------
inline constexpr std::string_view kAdjustmentReportCaption = "Inventory Adjustments Report";
inline constexpr std::string_view kAdjustmentReportNeedsEndText =
    "Please enter an END date before previewing/printing.";
inline constexpr std::string_view kAdjustmentReportWaitText = " Gathering data for report... ";
inline constexpr std::string_view kAdjustmentReportNoDataText = "No matching data found.";
inline constexpr std::string_view kAdjustmentReportSkuButtonTip =
    "Select item for processing, or leave blank for all items.";
inline constexpr std::string_view kAdjustmentReportSkuFieldTip =
    "Select sku for processing, or leave blank for all items.";
inline constexpr std::string_view kAdjustmentReportVendorTip =
    "Select vendor for processing, or leave blank for all vendors";


/// The processing choice: every row, the applied ones or the pending ones.
enum class AdjustmentProcessing { All = 1, Processed = 2, NonProcessed = 3 };
/// The sort choice, which also picks the layout.
enum class AdjustmentReportSort { Item = 1, Sku = 2, EffectiveDate = 3 };
/// Where the report sends its output.
enum class AdjustmentReportOutput { Preview, Print };

/// The name of an adjustment type in the report ("Return to Vendor"); empty for a type
/// outside 1 to 7.
[[nodiscard]] std::string ttype(int64_t transtype);

/// The numeric value of a typed number, as xBase val() reads its whole part: leading blanks
/// and a sign, then the digits; 0 when the text starts with no digit.
[[nodiscard]] int64_t typedNumber(std::string_view text);

/// The criteria of one report run.
struct AdjustmentReportCriteria {
    platform::Date begin;  // empty: no lower bound
    platform::Date end;
    AdjustmentProcessing processing = AdjustmentProcessing::All;
    AdjustmentReportSort sort = AdjustmentReportSort::Item;
    bool includeOnOrder = false;
    std::string sku;            // empty: every SKU
    std::string vendor;         // as typed; empty or 0: every vendor
    std::string poNumber;       // as typed; empty: every purchase order
    std::string invoiceNumber;  // as typed; empty: every vendor invoice
};

/// The criteria as the layouts print them: one line per criterion, each ended by CR.
[[nodiscard]] std::string adjustmentReportFilter(const AdjustmentReportCriteria& criteria);

/// The work table `rpInvAdj`: the undeleted journal rows the criteria select, with every
/// field, `qty` negated on returns to vendor and transfers out, in the sort choice's order.
/// nullptr when the journal cannot be opened.
[[nodiscard]] std::unique_ptr<platform::Table> adjustmentReportRows(
    core::Session& session, const AdjustmentReportCriteria& criteria);

/// The layout a sort choice prints with: `InvAdj`, `InvAdj2` or `InvAdj3`.
[[nodiscard]] const char* adjustmentReportLayout(AdjustmentReportSort sort);

/// The plain list of the active stock records, every field, in SKU order, that the report
/// screen's SKU button opens. Read-only; the row current when it closes is the answer.
class IadjrptSkuList : public platform::ScreenModel {
public:
    explicit IadjrptSkuList(core::Session& session);
    static constexpr std::string_view kFormName = "iadjrpt_skus";
    std::string_view formName() const override { return kFormName; }

    const std::vector<std::string>& fields() const { return m_fields; }
    size_t rowCount() const { return m_rows.size(); }
    /// A cell as text: numbers plainly, logicals T / F, texts without trailing blanks.
    [[nodiscard]] std::string cell(size_t row, size_t column) const;
    /// The current row; 0 when the list opened (the first SKU).
    size_t currentRow() const { return m_current; }
    /// Moves the current row; out of range changes nothing.
    void setCurrentRow(size_t row);
    /// The SKU of the current row, trimmed; nullopt when the list is empty.
    [[nodiscard]] std::optional<std::string> currentSku() const;
    void exit() { close(); }

private:
    std::vector<std::string> m_fields;
    std::vector<std::vector<platform::Value>> m_rows;
    size_t m_skuColumn = 0;
    size_t m_current = 0;
};

/// The focus the report screen asks its view for.
enum class IadjrptFocus { None, EndDate };

/// The report screen `iadjrpt`: the range, processing, sort and filter choices, Preview and
/// Print. The vendor, purchase-order and invoice filters are there only with purchasing.
class Iadjrpt : public platform::ScreenModel {
public:
    explicit Iadjrpt(core::Session& session);
    static constexpr std::string_view kFormName = "iadjrpt";
    std::string_view formName() const override { return kFormName; }

    const AdjustmentReportCriteria& criteria() const { return m_criteria; }
    core::ReportRange range() const { return m_range; }
    /// The vendor, purchase-order and invoice controls are shown (`purch_odr`).
    bool purchasing() const { return m_purchasing; }
    IadjrptFocus focus() const { return m_focus; }

    /// A named range: both dates by the report family's rules, "All" from January 1, 1980.
    void chooseRange(core::ReportRange range);
    /// A date typed (an empty date clears it); the range becomes "Custom".
    void setBegin(platform::Date date);
    void setEnd(platform::Date date);
    /// "Start Date" / "End Date": the date picker on the date; the range becomes "Custom".
    void startDate();
    void endDate();
    void setProcessing(AdjustmentProcessing processing);
    void setSort(AdjustmentReportSort sort);
    void setIncludeOnOrder(bool include);
    /// The SKU field, kept in upper case.
    void setSku(std::string_view sku);
    /// "SKU": the list of active stock records; its current row on closing is the filter.
    void chooseSku();
    /// The vendor field and the two number fields, as typed; ignored without purchasing.
    void setVendor(std::string_view vendor);
    void setPoNumber(std::string_view text);
    void setInvoiceNumber(std::string_view text);
    /// "Vendor:": `Vendor_Lookup`; a chosen number replaces the field, no choice keeps it.
    void chooseVendor();

    /// Preview and Print (`runreport`): the checks, the work table and the layout run.
    void preview() { runreport(AdjustmentReportOutput::Preview); }
    void print() { runreport(AdjustmentReportOutput::Print); }
    void runreport(AdjustmentReportOutput output);
    void exit() { close(); }

private:
    core::Session& m_session;
    AdjustmentReportCriteria m_criteria;
    core::ReportRange m_range = core::ReportRange::Today;
    bool m_purchasing = false;
    IadjrptFocus m_focus = IadjrptFocus::None;
};

/// Opens the report screen modally; 0.
int iadjrpt(core::Session& session);

/// Registers the module "iadjrpt".
void registerAdjustmentReportModules(core::Modules& modules);

/// Adds the layouts `InvAdj`, `InvAdj2` and `InvAdj3`.
void registerAdjustmentReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::inventory
