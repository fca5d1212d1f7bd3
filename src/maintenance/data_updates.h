#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/table_grid.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::maintenance {

// Repairs of derived data: on-order counts and expected dates from the open purchase
// orders, carriers by ZIP code, the structure check run again, and card numbers removed.

inline constexpr std::string_view kActiveSkus = "Active_skus";
inline constexpr std::string_view kOnOrderIssuesFile = "ON_ORDER_ISSUES.xlsx";
inline constexpr std::string_view kNotUsedCaption = "Not Used";
inline constexpr std::string_view kCarrierCaption = "Update Shipping Carrier by Zipcode ";
inline constexpr std::string_view kCardRemovalCaption = "Delete Credit Card Information";

/// Builds `Active_skus` anew (open in its work area): one row per catalog item whose stock
/// record is active, with the stock record's `onorder` and, in `po_totals`, the units still
/// open on purchase-order lines of its SKU (a line names the SKU or any catalog item of
/// it; neither the order nor the line closed, more ordered than received). Returns the rows
/// whose `po_totals` differs from `onorder`.
int64_t evaluateOnOrder(core::Session& session);

/// Sets `onorder` of every stock record that `Active_skus` lists to the units open on its
/// purchase orders, worked out again in the same statement (so a purchase order received
/// meanwhile counts as it stands now), in one transaction. Returns the records written.
int64_t updateOnOrder(core::Session& session);

/// Writes the rows of `Active_skus` whose `onorder` and `po_totals` differ by 7 or more to
/// kOnOrderIssuesFile in the temporary folder (replacing it). Returns the file's path; ""
/// with the writer's message when it cannot be written.
std::string exportOnOrderIssues(core::Session& session);

/// Every active stock record's expected date from its open purchase-order lines: a date
/// before today is cleared, then the earliest `required` date of the orders of its open
/// lines replaces an empty or a later one; no open line leaves it empty. Returns the records
/// whose date differs from the one left after the clearing.
int64_t updateExpectedDates(core::Session& session);

/// Client 85/86's carriers of the open orders that are not refunds and not shipped: 0
/// becomes 4; a card order ('R') goes by 40; any other by the ship-to (or ordering)
/// customer's ZIP code through the client's `SetShipZone_SZ`. Each change is noted in the
/// order's `odrstatus`. Returns the orders changed.
int64_t updateCarriers(core::Session& session);

/// Empties every card number and its safe forms (ciphertext, keyed hash, first six and last
/// four digits) of `cust`, `orders`, `payments`, `ccbatch` and `cc_info`, live and in every
/// archived year, one transaction per table. Returns the rows changed.
int64_t removeCardData(core::Session& session);

/// The differences browse of the on-order evaluation (read-only).
class OnOrderDifferences : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "active_skus_browse";
    explicit OnOrderDifferences(core::Session& session);
};

/// "Recalculate 'OnOrder' from Open P.O.'s".
class OnOrderScreen : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "update_onorder_from_openpos";
    explicit OnOrderScreen(core::Session& session) : m_session(session) {}
    ~OnOrderScreen() override;
    std::string_view formName() const override { return kFormName; }

    /// "Evaluate Open P.O.'s": the differences shown, then the message.
    void evaluate();
    /// The export and the update are open after an evaluation that found differences.
    bool differencesFound() const { return m_differences > 0; }
    /// "Export Execptions to Excel".
    void exportExceptions();
    /// "Update 'On Order' values ".
    void update();
    void exit() { close(); }

private:
    core::Session& m_session;
    int64_t m_differences = 0;
};

/// "Data Evaluation / Updates Menu".
class DataEvaluationMenu : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "data_evaluation_menu";
    explicit DataEvaluationMenu(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    bool showsTitle() const { return m_showsTitle; }
    /// The carrier update is for client codes 85 and 86 only.
    bool carrierEnabled() const;
    std::string carrierCaption() const;
    /// The card removal is for the support login in debug mode only.
    bool cardRemovalEnabled() const;
    std::string cardRemovalCaption() const;

    /// "'On Order' Evalulation": the on-order screen.
    void onOrderEvaluation();
    /// "Update the Date Expected from open P.O.'s".
    void expectedDates();
    /// "Update Shipping Carrier by Zipcode ".
    void carriers();
    /// "Evaluate Data Structures": the data set opened again as the support login in debug
    /// mode, the user's ID and debug mode restored afterwards however the opening ends.
    void evaluateStructures();
    /// "Delete Credit Card Information".
    void removeCards();
    /// Exit: debug mode as the user's login row holds it.
    void exit();

private:
    core::Session& m_session;
    bool m_showsTitle = true;
};

void Data_Evaluation_Menu(core::Session& session);
void registerDataUpdateModules(core::Modules& modules);

}  // namespace quorvane::maintenance
