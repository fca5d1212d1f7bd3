#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/date_pickers.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::inventory {

inline constexpr std::string_view kImpactHeading = "Inventory Impact Report";
/// The work tables of the report and the layout it runs.
inline constexpr std::string_view kImpactMaster = "Inventory_Report_master_skus";
inline constexpr std::string_view kImpactDetails = "Inv_Rep_Details";
inline constexpr std::string_view kImpactRows = "Inv_Rep_Rows";
inline constexpr std::string_view kImpactLayout = "Inventory_Report_SKUSORT";
inline constexpr std::string_view kImpactNoSkusText = "No SKU's found.";
inline constexpr std::string_view kImpactNoDataText = " No data found ";
/// What a count column shows for a SKU without a snapshot on its day.
inline constexpr std::string_view kImpactNoneAvail = " None Avail";
/// The prefix a kit's description takes in the master table.
inline constexpr std::string_view kImpactKitPrefix = "{SET(KIT)}\t";

enum class ImpactReportOn { AllRecords, FilteredRecords };

/// The choices a run of the impact report is built from.
struct ImpactChoices {
    ImpactReportOn reportOn = ImpactReportOn::FilteredRecords;
    platform::Date begin;
    platform::Date end;
    bool onlyVariances = true;
    bool noKitParents = true;
    bool showComments = false;
};

/// create_master_sku_table: replaces `Inventory_Report_master_skus` with the SKUs reported
/// (every active stock record, or the rows of `skutemp`), their snapshot counts of the two
/// days, location and first catalog item, in SKU order. 0, or -1 after "No SKU's found."
/// when there is none.
[[nodiscard]] int create_master_sku_table(core::Session& session, const ImpactChoices& choices);

/// get_data: the master table, then `Inv_Rep_Details` with every movement dated from the
/// begin date up to the day before the end date, and the variance when it is asked for.
/// 0, or -1 when there is no SKU (after its message).
[[nodiscard]] int get_data(core::Session& session, const ImpactChoices& choices);

/// cleanup: closes both work tables and the printed rows; `skutemp` is selected again.
void cleanup(core::Session& session);

/// The screen "inventory_impact_report" (modal).
class InventoryImpactReport : public platform::ScreenModel {
public:
    /// Opens on "Filtered Records" and the range "Today" with both dates set to today; the
    /// dates given (the SKU list passes today twice) replace them when not empty.
    InventoryImpactReport(core::Session& session, platform::Date begin = {},
                          platform::Date end = {});

    static constexpr std::string_view kFormName = "inventory_impact_report";
    std::string_view formName() const override { return kFormName; }

    const ImpactChoices& choices() const { return m_choices; }
    core::ReportRange range() const { return m_range; }
    /// The weekday names shown beside the dates; empty for an empty date.
    std::string beginWeekday() const;
    std::string endWeekday() const;
    /// "Sort Order" stays on "SKU" and is shown disabled; "Export to Excel" is never enabled.
    static constexpr bool sortEnabled() { return false; }
    static constexpr bool exportEnabled() { return false; }

    void setReportOn(ImpactReportOn on) { m_choices.reportOn = on; }
    /// A range from the list sets both dates ("All": an empty begin date, today).
    void chooseRange(core::ReportRange range);
    /// A typed date; the range becomes "Custom".
    void setBegin(platform::Date date);
    void setEnd(platform::Date date);
    /// "Start Date" / "End Date": the date picker on the current date; the range becomes
    /// "Custom".
    void pickBegin();
    void pickEnd();
    void setOnlyVariances(bool on) { m_choices.onlyVariances = on; }
    void setNoKitParents(bool on) { m_choices.noKitParents = on; }
    void setShowComments(bool on) { m_choices.showComments = on; }

    /// Print and Preview: rebuild both work tables and run the layout to the printer dialog
    /// or the preview. No SKU or no movement ends with its message and prints nothing.
    void print();
    void preview();
    /// Exit: closes the screen; the SKU list's selection is current again.
    void exit();

private:
    void run(bool toPrinter);

    core::Session& m_session;
    ImpactChoices m_choices;
    core::ReportRange m_range = core::ReportRange::Today;
};

/// The module: shows the screen (arguments: the begin and end dates), then cleanup.
void inventory_impact_report(core::Session& session, platform::Date begin, platform::Date end);

/// Registers the module "inventory_impact_report".
void registerImpactReportModules(core::Modules& modules);

}  // namespace quorvane::inventory
