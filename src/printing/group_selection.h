#pragma once

#include <string>
#include <string_view>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

struct NewBatchChoices;

// The group selection's texts.
inline constexpr std::string_view kIncludeOvernight = "Include Overnight?";
inline constexpr std::string_view kIncludeOvernightTip = "Overnight and 2nd Day";
inline constexpr std::string_view kIncludeBackorders = "Include Backorders and Holds?";
inline constexpr std::string_view kIncludeGifts = "Include Gift Orders";
inline constexpr std::string_view kIncludeMultiples = "Include Multiple Item Orders?";
inline constexpr std::string_view kIncludeSingles = "Include Single Item Orders";
inline constexpr std::string_view kIncludeWeb = "Include Web Orders";
inline constexpr std::string_view kOrderTypeHeading = "All open orders, or 'Pack and Hold' only:";
inline constexpr std::string_view kOpenOrdersOption = "Open Orders";
inline constexpr std::string_view kPackAndHoldOption = "Pack & Hold";
inline constexpr std::string_view kIncludeDropShipments = "Include Drop Shipments";
inline constexpr std::string_view kDropShipmentsOnly = "Drop Shipments Only";
inline constexpr std::string_view kDropShipmentsOnlyTip =
    "Print all drop ship orders whether they are overnight, gift etc.";
inline constexpr std::string_view kFiltersButton = "Filters";
inline constexpr std::string_view kUseFilters = "Use Filters";
inline constexpr std::string_view kSortByOrderNumber = "Sort by Order number?";
inline constexpr std::string_view kSortNote = "(If not, sort by group listed below)";
inline constexpr std::string_view kDomesticHeading =
    "Domestic Orders only, International Orders only or Both";
inline constexpr std::string_view kDomesticOnlyOption = "Domestic Orders Only";
inline constexpr std::string_view kInternationalOnlyOption = "International Orders Only";
inline constexpr std::string_view kBothOption = "Domestic and International Orders";
inline constexpr std::string_view kSettingsButton = "Settings";
inline constexpr std::string_view kSettingsTip = "Settings / preferences for print batches";
inline constexpr std::string_view kByDept = "By Dept";
inline constexpr std::string_view kByDeptTip = "Print Batches Grouped by Department";
inline constexpr std::string_view kSetFilterLabel = "Set filter for orders:";
inline constexpr std::string_view kCollationQuestion =
    "This batch has been set up to print both picking tickets and packing slips for each "
    "order:  ";
inline constexpr std::string_view kNotCollated = "NOT COLLATED.  Continue?";
inline constexpr std::string_view kCollated = "COLLATED.  Continue?";

/// The client whose group selection offers "By Dept" and whose selections always apply the
/// domestic/international choice.
inline constexpr int kDeptClient = 64;

/// The current user's `logins.usintl` when it is 1 to 3, else 3.
[[nodiscard]] int getdomesticinternationalchoice(core::Session& session);
/// Stores a choice (1 to 3) in the current user's `logins.usintl`.
void setdomesticinternationalchoice(core::Session& session, int choice);

/// The group selection `batch_print_group_selection` over the new-batch choices.
class BatchPrintGroupSelection : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "batch_print_group_selection";
    /// The opening: the domestic/international options from the user's stored choice.
    explicit BatchPrintGroupSelection(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    std::string caption() const;
    std::string heading() const;

    const NewBatchChoices& choices() const { return m_choices; }

    void setIncludeOvernight(bool on);
    void setIncludeBackorders(bool on);
    void setIncludeGifts(bool on);
    void setIncludeMultiples(bool on);
    void setIncludeSingles(bool on);
    void setIncludeWeb(bool on);
    void setIncludeDropShipments(bool on);
    /// "Open Orders" (1) or "Pack & Hold" (2), with its enabling rules.
    void setOrderType(int type);
    /// "Use Filters", with its enabling rules.
    void setUseFilters(bool on);
    /// "Sort by Order number?": `datacfg.ps_sortodr` written at once.
    bool sortByOrderNumber() const;
    void setSortByOrderNumber(bool on);
    /// The domestic/international options; each change is stored in `logins.usintl`.
    void setDomesticInternational(int choice);

    bool includesEnabled() const { return m_includesEnabled; }
    bool orderTypeEnabled() const { return m_orderTypeEnabled; }
    bool useFiltersEnabled() const { return m_useFiltersEnabled; }
    bool filtersEnabled() const { return m_filtersEnabled; }
    bool dropShipmentsEnabled() const { return m_dropShipmentsEnabled; }
    bool dropShipmentsOnlyEnabled() const { return m_dropShipmentsOnlyEnabled; }
    bool domesticInternationalEnabled() const { return m_domesticEnabled; }
    /// "Settings" only while `settings_batch_printing` is open; "By Dept" for client 64.
    bool settingsVisible() const;
    bool byDeptVisible() const;

    void dropShipmentsOnly();
    void openFilters();
    /// Hook 16, else the batch-printing settings.
    void openSettings();
    void byDept();
    /// OK: closes after the collation question (or none).
    void ok();
    /// The exit button: `cancelpressed`.
    void exit();

private:
    void enableOpenOrderControls(bool on);

    core::Session& m_session;
    NewBatchChoices& m_choices;
    bool m_includesEnabled = true;
    bool m_orderTypeEnabled = true;
    bool m_useFiltersEnabled = true;
    bool m_filtersEnabled = true;
    bool m_dropShipmentsEnabled = true;
    bool m_dropShipmentsOnlyEnabled = true;
    bool m_domesticEnabled = true;
};

/// The launcher: shows the group selection until it closes.
void batch_print_group_selection(core::Session& session);

}  // namespace quorvane::printing
