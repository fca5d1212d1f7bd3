#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/item_tables.h"
#include "core/date_pickers.h"
#include "core/modules.h"
#include "core/session.h"
#include "inventory/sku_list.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of SKU management ------------------------------------------------------------
inline constexpr std::string_view kSkusFiltTitle = "Select Filters for SKU Management:";
inline constexpr std::string_view kSkusTitle = "Add/Edit SKUs";
inline constexpr std::string_view kUpdatingFromServerText =
    " Updating SKUS and SKUMAST from the Server ";
inline constexpr std::string_view kDeleteAllDepartmentsText = "You cannot delete All Departments.";
inline constexpr std::string_view kDeleteDepartmentQuestion = "Delete highlighted Department?";
inline constexpr std::string_view kDepartmentSkusQuestion =
    " SKU(s) exist for this department.  Delete those as well?";
inline constexpr std::string_view kDepartmentNotDeletedText = "Department was not deleted.";
inline constexpr std::string_view kDepartmentDeleteErrorText =
    "ERROR 1002: Unable to delete SKU Department!";
inline constexpr std::string_view kDepartmentNotFoundText =
    "ERROR 1001: Unable to locate Dept record";
/// After kDepartmentNotDeletedText and the count: why a department delete was refused.
inline constexpr std::string_view kDepartmentProtectedText =
    " SKU(s) of this department are components of a set or have been ordered.";
inline constexpr std::string_view kComponentOfSetText =
    "This SKU is a component of a set.  You cannot delete an SKU that is part of a set.";
inline constexpr std::string_view kDeleteSkuQuestion = "Delete highlighted SKU?";
inline constexpr std::string_view kSkuNotInMasterText =
    "Warning!  SKU not found in SKU MASTER table!";
inline constexpr std::string_view kRequeryingSkumastText =
    " Requerying the remote SQL Table: SKUMAST";
inline constexpr std::string_view kRemoteCursorFailedText =
    "Could not create remote cursor: SKUMAST";
inline constexpr std::string_view kSkuError789Text =
    "Error 789!   SKU was not found in SKU master (SKUMAST) Table!";
inline constexpr std::string_view kUpdateReservedQuestion =
    "This program will update the reserved field for each SKU in the SKUMAST table. It might "
    "take awhile.  Continue?";
inline constexpr std::string_view kImpactFilesMissingText =
    "Unable to locate the files necessary to run this report.";

// --- the rules of the deletes ----------------------------------------------------------------

/// Whether a SKU may be deleted: not a component of any set (`bom.compsku`, whatever the
/// set), and no order line (`items.item`, exact) carrying the SKU code or the item number of
/// any of its catalog items.
enum class SkuDeleteCheck { Deletable, Component, Ordered, Unreadable };
[[nodiscard]] SkuDeleteCheck skuDeleteCheck(core::Session& session, std::string_view sku);

/// Deletes a SKU whole, in one transaction: its stock records, its catalog items (`skus`)
/// and the component rows of the set it heads (`bom.parentsku`). In SQL mode the server's
/// rows go first, through the cursor layer (Cursors::DeleteSKUs, one server transaction),
/// then the local rows. No check and no question: the caller has made them. False when
/// nothing was deleted (the server refused, after its message).
[[nodiscard]] bool deleteSkuRows(core::Session& session, const std::vector<std::string>& skus);

// --- the filter screen ----------------------------------------------------------------------

/// The filter screen "skusfilt" ("Select Filters for SKU Management:"): the settings of the
/// session's SkuListState, the department list with its Add/Edit/Delete, and the buttons
/// that run the imports and the rebuilds. Leaving it by "Add/Edit SKUs" (or a find field
/// left with text) sets `llgopressed`; "Exit" clears it.
class SkusFilt : public platform::ScreenModel {
public:
    explicit SkusFilt(core::Session& session);

    static constexpr std::string_view kFormName = "skusfilt";
    std::string_view formName() const override { return kFormName; }

    const SkuListState& state() const;

    /// The screen becomes active: both find fields are emptied.
    void activate();

    /// The find fields: kept in upper case as typed; false, unchanged, past 18 characters.
    bool setSkuFilter(std::string_view typed);
    bool setCatSkuFilter(std::string_view typed);
    /// Leaving a find field: with text in it the screen is left to build the list.
    void leaveSkuFilter();
    void leaveCatSkuFilter();

    void setNoInventoryOnly(bool on);
    void setShowInactive(bool on);
    /// "View SKUs from ALL Departments?": `deptname` takes the chosen row's code either way.
    void setViewAll(bool on);
    /// The department list and its three buttons are enabled while not all are viewed.
    bool departmentsEnabled() const;
    /// The descriptions of `ardepts`, in its order.
    std::vector<std::string> departmentNames() const;
    /// The chosen row (0-based).
    size_t departmentRow() const;
    void chooseDepartment(size_t row);
    /// "Add" (department): the department dialog in add mode, then the list again.
    void addDepartment();
    /// "Edit" (department): the dialog on the chosen code's `subdept` row, or
    /// "ERROR 1001: Unable to locate Dept record".
    void editDepartment();
    /// "Delete" (department). The chosen department and its SKUs, each checked as "Delete
    /// SKU" checks it: one protected SKU refuses the whole delete with the count of them.
    /// Otherwise the department, its SKUs, their catalog items and component rows go in one
    /// transaction. True when the department was deleted.
    bool deleteDepartment();

    void setUseDateRange(bool on);
    /// The range list and both dates are enabled while "Use Date Range?" is checked.
    bool dateRangeEnabled() const;
    /// The fifteen names of the range list, in its order.
    static std::vector<std::string> dateRangeNames();
    /// Choosing a range sets both dates ("All" from January 1, 1980; "Custom" keeps them).
    void chooseDateRange(core::ReportRange range);
    /// Typing a date switches the range to "Custom".
    void setBegDate(platform::Date date);
    void setEndDate(platform::Date date);

    void setOnlySets(SkuFlagFilter choice);
    void setNlaFilter(SkuFlagFilter choice);
    void setOutOfStockFilter(SkuFlagFilter choice);
    /// "Update local SKUMAST table from Server?" shows only in SQL mode.
    bool updateLocalCursorVisible() const;
    void setUpdateLocalCursor(bool on);

    /// "Add/Edit SKUs": leaves the screen to build the list.
    void addEditSkus();
    /// "Exit": ends SKU management.
    void exit();
    /// "SKU/Inventory Import": the point-of-sale import `skuimp` with `pcreg_updt` on, otherwise
    /// the item import screen `stsskus`.
    void skuInventoryImport();
    /// "Update Reserved Count": asks, then runs `update_reserve`.
    void updateReservedCount();
    /// "Update Items Sold Per Month": `update_items_sold` with messages on, as a full rebuild.
    void updateItemsSold();

private:
    SkuListState& settings();
    std::string chosenCode() const;

    core::Session& m_session;
};

// --- the list screen ------------------------------------------------------------------------

/// One line of the catalog area: the `skus` row and its line text.
struct CatalogLine {
    std::string item;
    std::string text;
};
/// One line of the component area: the `bom` row's component and its line text.
struct ComponentLine {
    std::string compsku;
    int64_t qty = 0;
    std::string text;
};

/// The list screen "skus" ("Add/Edit SKUs"): one description line per `skutemp` row, the
/// catalog items and the set components of the highlighted SKU, and the commands on them.
class SkuList : public platform::ScreenModel {
public:
    explicit SkuList(core::Session& session);

    static constexpr std::string_view kFormName = "skus";
    std::string_view formName() const override { return kFormName; }

    static std::string_view heading() { return kSkuListHeading; }
    /// The `descline` of each `skutemp` row, in SKU order.
    const std::vector<std::string>& lines() const { return m_lines; }
    /// The highlighted line (0-based); past the end when the list is empty.
    size_t selected() const { return m_selected; }
    /// Moves the highlight; the catalog and component lists follow.
    void select(size_t row);
    /// The SKU of the highlighted line; empty when none.
    std::string selectedSku() const;

    const std::vector<CatalogLine>& catalogLines() const { return m_catalog; }
    const std::vector<ComponentLine>& componentLines() const { return m_components; }
    size_t catalogSelected() const { return m_catalogSelected; }
    size_t componentSelected() const { return m_componentSelected; }
    void selectCatalog(size_t row) { m_catalogSelected = row; }
    void selectComponent(size_t row) { m_componentSelected = row; }

    /// The catalog area is hidden, its buttons disabled, in the compact edition.
    bool catalogVisible() const { return m_catalogVisible; }
    /// The component area's "Add" and "Del": after a "Delete SKU", only while the row then
    /// current is a set; enabled otherwise.
    bool componentButtonsEnabled() const { return m_componentButtons; }

    /// Choosing a line (double-click, Enter): edits its SKU in the master SKU form.
    void editSku(size_t row);
    /// "Add SKU": the master SKU form in add mode; the highlight moves to the new SKU.
    void addSku();
    /// "Delete SKU" on the highlighted line. True when it was deleted.
    bool deleteSku();
    /// "Print SKU Report".
    void printSkuReport();
    /// "Inventory Impact Report": runs only when both snapshot tables exist.
    void inventoryImpactReport();

    /// The catalog area: "Add", choosing a row ("EDIT") and "Del" run `skucatae`.
    void addCatalogItem();
    void editCatalogItem(size_t row);
    void deleteCatalogItem();
    /// The component area: "Add", choosing a row ("EDIT") and "Del" run `compskuae`.
    void addComponent();
    void editComponent(size_t row);
    void deleteComponent();

    /// The close button (and Exit of the general menu bar): back to the filter screen.
    void exit() { close(); }
    /// A Help item of the general menu bar: runs its module.
    void help(std::string_view module);

    /// Reads the lines again from `skutemp`, keeping the highlight on the SKU `sku` when it
    /// is listed (otherwise on the same line number), and the areas of that line.
    void reload(std::string_view sku = {});

private:
    void loadAreas();
    void runArea(std::string_view module, std::string_view mode, const std::string& key);

    core::Session& m_session;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_skus;
    size_t m_selected = 0;
    std::vector<CatalogLine> m_catalog;
    std::vector<ComponentLine> m_components;
    size_t m_catalogSelected = 0;
    size_t m_componentSelected = 0;
    bool m_catalogVisible = true;
    bool m_componentButtons = true;
};

/// The program `skus`: the filter screen and the list screen in turn until "Exit", with the
/// settings set at its start and kept between rounds. `skutemp` is closed at its end.
void skus(core::Session& session);

/// Registers the module "skus".
void registerSkuListModules(core::Modules& modules);

}  // namespace quorvane::inventory
