#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/report/report_layout.h"
#include "platform/ui/screens.h"

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

// --- the texts of the reorder selection -----------------------------------------------------
inline constexpr std::string_view kReorderSelectionCaption = "Select Items to Reorder";
inline constexpr std::string_view kReorderShipViaCaption = "Shipvia for Generated Purchase Orders";
inline constexpr std::string_view kCreatePurchaseOrdersQuestion =
    "Create purchase orders for selected items?";
inline constexpr std::string_view kExitReorderQuestion = "Exit Reorder Processing?";
inline constexpr std::string_view kPurchaseOrdersCreatedText = " Purchase Orders created.";
inline constexpr std::string_view kPrintSendProblemsQuestion =
    "Print list of purchase orders that could not be emailed or faxed?";
/// The column headings of the item list.
inline constexpr std::string_view kReorderHeadings[] = {"SKU",      "Description",   "On Hand",
                                                        "On Order", "Reorder Level", "Reorder Qty",
                                                        "Vendor",   "Reorder?"};
/// The list of POs whose sending failed, and the report printed over it.
inline constexpr std::string_view kSendProblemsTable = "autopo_error_log";
inline constexpr std::string_view kSendProblemsLayout = "autopo_error_log";

/// Prints and sends one new PO unattended (`print_purchase_order`): its sending problems
/// become rows of `autopo_error_log`.
using ReorderPoPrinter =
    std::function<void(core::Session& session, int64_t po_number, std::string_view shipViaName)>;

/// The ship method a run puts on its POs.
struct ReorderShipVia {
    int64_t number = 0;  // `smnum`; 0 when the list stands on no entry
    std::string name;
};

/// What a run of create_purchase_orders made.
struct ReorderRunResult {
    int64_t created = 0;
    std::vector<int64_t> poNumbers;  // in the order made
    bool stopped = false;            // a number could not be had: the run ended there
};

/// `create_purchase_orders` over the open `reorder_items`: empties `autopo_error_log`, then
/// makes one PO per vendor (vendor number, then SKU) of the rows picked "Yes" (any case) and
/// not processed: lines, on-order moves with their notes, expected dates and adjustment rows
/// ("PO#<n> Generated from Reorder report"), the header stored after its lines with the tax
/// of the vendor's state, and the rows marked processed, all in one transaction per PO. Each
/// PO is then printed and sent through `print`. A PO, line or adjustment number that cannot
/// be had, or a stock record locked elsewhere, rolls that PO back with the message and ends
/// the run. Finally shows the count (" Purchase Orders created.") or, when sending problems
/// were listed, asks to print them.
ReorderRunResult create_purchase_orders(core::Session& session, platform::Table& reorder_items,
                                        const ReorderShipVia& shipVia,
                                        const ReorderPoPrinter& print);

/// "Select Items to Reorder" (`reorder_selection`) over the open `reorder_items`: the item
/// list with its Yes/No toggles, "All No", "All Yes", the ship method for the new POs,
/// "Create Purchase Orders" and the exit.
class ReorderSelection : public platform::ScreenModel {
public:
    ReorderSelection(core::Session& session, ReorderPoPrinter print);

    static constexpr std::string_view kFormName = "reorder_selection";
    std::string_view formName() const override { return kFormName; }

    /// One row of the list: the work table's row and its line.
    struct Row {
        int64_t recno = 0;
        std::string line;  // `itemline` followed by `selected`
        bool yes = false;
    };
    /// The rows not processed, in SKU order.
    const std::vector<Row>& rows() const { return m_rows; }
    /// Double-click on a row: "Yes" becomes "No ", anything else "Yes".
    void toggle(size_t row);
    void allNo();
    void allYes();

    /// The names of the ship methods (`shiparr`).
    std::vector<std::string> shipMethods() const;
    /// The position in the list (`po_shipptr` less one); -1 for no entry.
    int shipPosition() const { return m_shipPosition; }
    void setShipPosition(int position);

    /// "Create Purchase Orders": after the question, the run; the list then shows the rows
    /// left.
    void createPurchaseOrders();
    /// The exit: after the question, closes the screen.
    void exitScreen();

    /// The last run's result (none before the first).
    const ReorderRunResult& lastRun() const { return m_lastRun; }

private:
    void load();
    void setAll(bool yes);
    platform::Table* items();

    core::Session& m_session;
    ReorderPoPrinter m_print;
    std::vector<Row> m_rows;
    int m_shipPosition = -1;
    ReorderRunResult m_lastRun;
};

/// Registers the module "reorder_selection": the screen, modal, with `print` as its printer.
void registerReorderSelectionModule(core::Modules& modules, ReorderPoPrinter print);

/// Registers the report layout `autopo_error_log` (PO number and problem).
void registerReorderLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::purchasing
