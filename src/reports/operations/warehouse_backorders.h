#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

/// Which miscellaneous batches a batch-lines screen reports: the out-of-stock batches
/// (Warehouse Back Orders, `warehbo`) or the no-longer-available ones (NLA Items,
/// `nlaitrep`).
enum class BatchLines { OutOfStock, NoLongerAvailable };

inline constexpr std::string_view kWarehboNoRows =
    "No warehouse back orders were found for the selected date range.";
inline constexpr std::string_view kNlaitrepNoRows =
    "No orders were found for the selected date range.";
inline constexpr std::string_view kBatchLinesGathering = " Gathering data for report... ";
inline constexpr std::string_view kItemNotFound = "Item Not Found";
inline constexpr std::string_view kShowComponentSkus = "Show Component SKUs";

/// The names and texts that set the two batch-lines reports apart.
struct BatchLinesNames {
    std::string_view formName;     // the screen, its work table and its layout
    std::string_view windowTitle;  // the window's caption
    std::string_view heading;      // the heading inside the window
    std::string_view noRows;
    std::string_view exportFile;
    std::string_view compColumn;   // the component column of the work table
    std::string_view parentColumn; // the line's own SKU column
    std::string_view compFlag;     // the `skumast` flag that keeps a component listed
    bool needsBegdate;             // an empty begin date is refused (else: no lower limit)
};

/// The names of `kind`'s report.
[[nodiscard]] const BatchLinesNames& batchLinesNames(BatchLines kind);

/// The order lines that the out-of-stock or the NLA batches of the date range stamped with
/// their batch number (`items.it_batchno`), any order status or type: the order, the item
/// with its SKU and description ("Item Not Found" for an item `skus` lacks, which is then
/// its own SKU), the order number as ReformatBORTNNumber shows it and, with "Show Component
/// SKUs?", one row per component of the kit that `skumast` flags (out of stock, or no
/// longer available) or does not hold. Sorted by item, then the shown order number.
class BatchLinesScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kWarehboForm = "warehbo";
    static constexpr std::string_view kNlaitrepForm = "nlaitrep";
    static constexpr std::array<std::string_view, 2> kFormNames{kWarehboForm, kNlaitrepForm};

    BatchLinesScreen(core::Session& session, BatchLines kind);

    std::string_view formName() const override { return names().formName; }
    BatchLines kind() const { return m_kind; }
    const BatchLinesNames& names() const { return batchLinesNames(m_kind); }

    /// "Show Component SKUs?" (`llShowCompSku`).
    bool llShowCompSku() const { return m_showCompSku; }
    void setShowCompSku(bool on) { m_showCompSku = on; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    BatchLines m_kind;
    bool m_showCompSku = false;
};

/// The screens: "Warehouse Back Orders Report" and "NLA Items Report", modal.
void warehbo(core::Session& session);
void nlaitrep(core::Session& session);

void registerBatchLinesModules(core::Modules& modules);
/// The layouts `warehbo` and `nlaitrep` over their work tables.
void registerBatchLinesLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations
