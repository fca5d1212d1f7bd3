#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/frame/report_declaration.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class Session;
class TwoListPicker;
}  // namespace quorvane::core

namespace quorvane::platform {
class Dialect;
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

inline constexpr std::string_view kItsoldrpTitle = "Quantity Sold by Item Report";
/// The work table of the totals (one row per item) and the table the layouts read, the
/// totals with each kit item linked to every component of its SKU.
inline constexpr std::string_view kItsoldrpRows = "tmpitems";
inline constexpr std::string_view kItsoldrpKitRows = "tmpitemk";
inline constexpr std::string_view kItsoldrpLayoutByItem = "itsoldrp";
inline constexpr std::string_view kItsoldrpLayoutBySku = "itsoldrp_by_date";
inline constexpr std::string_view kItsoldrpLayoutByDept = "itsoldrp_by_dept";
inline constexpr std::string_view kItsoldrpExportFile = "Items Sold.XLS";
inline constexpr std::string_view kDeptNotFound = "Dept Not Found";

/// The order options of the screen, with their captions and tool tips.
enum class SoldOrders { All, Authorized, Shipped, NotShipped, SentToPos };
[[nodiscard]] std::string_view soldOrdersCaption(SoldOrders orders);
[[nodiscard]] std::string_view soldOrdersTip(SoldOrders orders);
inline constexpr SoldOrders kSoldOrders[] = {SoldOrders::All, SoldOrders::Authorized,
                                             SoldOrders::Shipped, SoldOrders::NotShipped,
                                             SoldOrders::SentToPos};

enum class SoldSort { Item, MasterSku, Department };
/// "Item", "Master SKU", "Department".
[[nodiscard]] std::string_view soldSortCaption(SoldSort sort);

/// What the selection of the report reads: the criteria and the SQL names of the stored
/// tables it joins.
struct SoldCriteria {
    SoldOrders orders = SoldOrders::Authorized;
    bool exclude = false;
    bool allskeys = true;
    std::string salesId;
    /// The chosen keys' table (`useditem`), when not `allskeys`.
    std::string useditem;
    std::string skus;
    std::string skumast;
    /// The SQL column of the item record's description (`k.desc`).
    std::string description;
};

/// The work-table columns the selection fills, in order.
[[nodiscard]] std::vector<std::string> soldColumns();
/// One pass of the selection: one row per item of the lines that pass, with the sums.
[[nodiscard]] frame::Selection soldSelection(const SoldCriteria& criteria,
                                             const frame::SelectionSource& source,
                                             const platform::Dialect& dialect);
/// The statements after the passes over the work table `work`: the department names from
/// `subdept`, then the rows of each item merged into its first (bound values in `params`).
[[nodiscard]] std::vector<std::string> soldMergeSql(const platform::Dialect& dialect,
                                                    const std::string& work,
                                                    const std::string& subdept);

/// The Quantity Sold by Item screen (`itsoldrp`): per catalog item number the quantity sold
/// and its value (quantity times unit price) over the active lines of the orders that the
/// chosen order state takes, live and archived, merged into one row per item and sorted by
/// item, master SKU or department; kit items are read by the layouts once per component.
/// Preview, Print and a spreadsheet copy of the item, quantity and value of every item.
class Itsoldrp : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "itsoldrp";
    std::string_view formName() const override { return kFormName; }

    explicit Itsoldrp(core::Session& session);
    ~Itsoldrp() override;

    const std::string& salesId() const { return m_salesId; }
    /// "Sales ID:": three characters, upper case.
    void setSalesId(std::string_view typed);
    SoldOrders includeorders() const { return m_orders; }
    void setIncludeorders(SoldOrders orders) { m_orders = orders; }
    SoldSort sortbtn() const { return m_sort; }
    void setSortbtn(SoldSort sort) { m_sort = sort; }
    /// "Level": 1 "Item", 2 "Kit"; the layouts receive it, nothing else reads it.
    int levelbtn() const { return m_level; }
    void setLevelbtn(int level) { m_level = level == 2 ? 2 : 1; }
    bool excludebtn() const { return m_exclude; }
    /// "Exclude credits/returns".
    void setExcludebtn(bool on) { m_exclude = on; }

    bool allskeys() const { return m_allskeys; }
    /// "All Source Keys": clearing it opens the source-key picker at once.
    void setAllskeys(bool on);
    /// "Select Source Keys": enabled while "All Source Keys" is cleared.
    bool selectKeysEnabled() const { return !m_allskeys; }
    void selectSourceKeys();
    /// The banner: "ALL", or the chosen keys joined by ", ".
    std::string advert() const;
    /// "Sort by " and the sort's caption, as the last run set it.
    const std::string& sortbanner() const { return m_sortbanner; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    std::string m_salesId;
    SoldOrders m_orders = SoldOrders::Authorized;
    SoldSort m_sort = SoldSort::MasterSku;
    int m_level = 1;
    bool m_exclude = false;
    bool m_allskeys = true;
    std::string m_sortbanner = "Sort by Item";
    std::unique_ptr<core::TwoListPicker> m_picker;
};

/// The launcher `itsoldrp`: the screen, modal.
void itsoldrp(core::Session& session);

/// Registers the layouts `itsoldrp`, `itsoldrp_by_date` and `itsoldrp_by_dept`.
void registerItsoldrpLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales
