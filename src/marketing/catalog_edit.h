#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

// --- the texts of the catalog add/edit screen ----------------------------------------------
inline constexpr std::string_view kCatalogEditTitle = "Add/Edit Catalogs";
inline constexpr std::string_view kCatalogEditMailedLabel = "Quantity Mailed:";
/// The caption of "Quantity Mailed:" under client code 53.
inline constexpr std::string_view kCatalogEditPrintedLabel = "Quantity Printed:";
inline constexpr std::string_view kCatalogEditTitleBlankText =
    "Error!  You cannot leave the Catalog title blank.";
/// Followed by the title of the catalog that holds the code.
inline constexpr std::string_view kCatalogEditCodeUsedText =
    "This source key code is already used in catalog: ";
inline constexpr std::string_view kCatalogEditBanner =
    "Quantity Mailed does not match the Total Circulation";
inline constexpr std::string_view kCatalogEditCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kCatalogEditActivateQuestion =
    "Activate all source keys attached to this catalog?";
inline constexpr std::string_view kCatalogEditDeactivateQuestion =
    "De-Activate all source keys attached to this catalog?";
inline constexpr std::string_view kCatalogEditNoKeysText =
    "There are no source keys attached to this catalog.";
inline constexpr std::string_view kCatalogEditPrintQuestion = "Print report?";
inline constexpr std::string_view kCatalogEditSaveTip = "Save changes and close screen.";
inline constexpr std::string_view kCatalogEditCancelTip = "Close screen.";
inline constexpr std::string_view kCatalogEditNewKeyTip = "Create new source key for this catalog";
inline constexpr std::string_view kCatalogEditKeyListTip =
    "Preview / print report of source keys for this catalog.";
/// Shown by "EDIT" when there is no catalog to edit: nothing opens.
inline constexpr std::string_view kCatalogEditMissingText =
    "Error 987! Catalog not found in CATALOG.DBF file! ";
/// Shown by a save of a catalog another workstation removed meanwhile: nothing was stored.
inline constexpr std::string_view kCatalogEditGoneText =
    "This catalog was removed at another workstation. It was not saved.";
/// Shown when the catalogs stay locked by another workstation's write for every try of a
/// save: nothing was stored.
inline constexpr std::string_view kCatalogEditBusyText =
    "The catalogs are being changed at another workstation. Please try again.";
/// Shown when the source keys stay locked for every try of the keys' update: the catalog
/// is stored, its keys are as they were.
inline constexpr std::string_view kCatalogEditKeysBusyText =
    "The source keys are being changed at another workstation. They were not changed.";

/// The source-key report of the screen: `temp_cat_skeys` in `advert` order.
inline constexpr std::string_view kSourceKeysByCatalogLayout = "source_keys_by_catalog";
/// The client code that calls the quantity mailed "Quantity Printed:".
inline constexpr int kCatalogEditPrintedClient = 53;

/// The colour of the circulation banner.
struct BannerColour {
    int red = 0;
    int green = 0;
    int blue = 0;
};
inline constexpr BannerColour kCatalogEditBannerColour{255, 0, 108};

/// The two modes of `catlgae`, by the names callers pass.
enum class CatalogEditMode { Add, Edit };
inline constexpr std::string_view kCatalogAddModeName = "ADD";
inline constexpr std::string_view kCatalogEditModeName = "EDIT";

/// The control that has the focus after a command.
enum class CatalogEditFocus { None, Title, SkeyCode };

/// The sum of `admailqty` of every source key (active or not) whose `ad_catnum` is the
/// catalog; 0 for a catalog number of 0 or below (a catalog not yet saved).
[[nodiscard]] int64_t totalCirculation(core::Session& session, int64_t catnum);

/// The catalog add/edit screen "catlgae" ("Add/Edit Catalogs"). It works on a working copy
/// of one `catalogs` row (blank and active in "ADD" mode, the stored catalog in "EDIT" mode)
/// and writes nothing before a save. Texts wider than their field, numbers beyond their
/// pictures and dates that are none are refused as typed; the title and the codes are kept
/// in upper case. A save stores the working copy (a new catalog with the next number from
/// GetRecNo, always active) and hands the stored row to the catalog screens' working copy
/// (catalogScreens), so the list can show it.
class CatalogEdit : public platform::ScreenModel {
public:
    /// Opens in `mode`; in "EDIT" mode `editing` is the catalog to edit (its fields are
    /// copied by name). Computes the total circulation and the banner.
    CatalogEdit(core::Session& session, CatalogEditMode mode,
                const std::optional<platform::Record>& editing = std::nullopt);

    static constexpr std::string_view kFormName = "catlgae";
    std::string_view formName() const override { return kFormName; }

    CatalogEditMode mode() const { return m_mode; }
    bool adding() const { return m_mode == CatalogEditMode::Add; }

    /// The working copy, as the boxes show it.
    const platform::Record& row() const { return m_row; }
    /// A field of the working copy as its box shows it: text without trailing blanks,
    /// numbers with the field's decimals, dates as MM/DD/YYYY (blank when empty).
    std::string text(std::string_view field) const;
    /// The width of a field of `catalogs`, in characters.
    int width(std::string_view field) const;

    // --- what is shown -----------------------------------------------------------------
    /// "Quantity Mailed:", or "Quantity Printed:" under client code 53.
    std::string_view mailedCaption() const;
    int64_t totalCirculation() const { return m_circulation; }
    /// The total circulation with the picture "9,999,999" (asterisks when wider).
    std::string totalCirculationText() const;
    /// kCatalogEditBanner while the quantity mailed differs from the total circulation.
    std::string banner() const;
    /// "Source Key List" and "Add/Edit Shipping Rates": once the catalog has a number.
    bool sourceKeyListEnabled() const { return !adding(); }
    bool shippingRatesEnabled() const { return !adding(); }
    CatalogEditFocus focus() const { return m_focus; }

    // --- typing ------------------------------------------------------------------------
    /// Each is false, the working copy unchanged, for an entry the box refuses.
    bool setTitle(std::string_view typed);
    bool setMailingDate(std::string_view typed);
    bool setMailed(std::string_view typed);
    bool setCatalogCode(std::string_view typed);
    bool setSkeyCode(std::string_view typed);
    bool setOverhead(std::string_view typed);
    bool setSpaceCost(std::string_view typed);
    /// "Cost (Internal):" and "Cost (External):", picture "9,999.99".
    bool setCostInternal(std::string_view typed);
    bool setCostExternal(std::string_view typed);
    void setActive(bool on);

    // --- commands ----------------------------------------------------------------------
    /// Leaving "Quantity Mailed:": the total circulation and the banner again.
    void leaveMailed();
    /// Leaving "Source Key Code:": a code another catalog holds shows
    /// kCatalogEditCodeUsedText and that catalog's title and keeps the focus in the box
    /// (false).
    bool leaveSkeyCode();
    /// Save: stores the working copy; on success the screen closes. True when stored.
    bool save();
    /// Cancel: asks kCatalogEditCancelQuestion; Yes closes without storing.
    void cancel();
    /// "Create New Source Key": a save; on success the source-key add screen `advae` in
    /// its catalog mode with this catalog's source key code and number, then the total
    /// circulation and the banner again.
    void createNewSourceKey();
    /// "Source Key List": the catalog's source keys in `temp_cat_skeys` (key order),
    /// previewed as `source_keys_by_catalog`, then "Print report?"; or
    /// kCatalogEditNoKeysText. The work table is dropped afterwards.
    void sourceKeyList();
    /// "Add/Edit Shipping Rates": the module `shippingrates_ae` with this catalog's number
    /// and title (when enabled).
    void shippingRates();
    /// A Help item of the menu bar: the module of that name.
    void help(std::string_view module);

private:
    /// The save of both modes; true when stored.
    bool store();
    /// Asks the keys' question for a changed `active` and runs its one update.
    void offerKeysUpdate(bool active);
    /// The title of another catalog holding the working copy's `skey_code`.
    std::optional<std::string> codeHolder();
    void recompute();
    bool setText(std::string_view field, std::string_view typed);
    bool setNumber(std::string_view field, std::string_view typed, int whole, int decimals,
                   bool commas);

    core::Session& m_session;
    CatalogEditMode m_mode;
    platform::Record m_row;
    int64_t m_circulation = 0;
    CatalogEditFocus m_focus = CatalogEditFocus::None;
};

/// The launcher `catlgae`: shows the screen in `mode` until it closes. "EDIT" edits the
/// catalog screens' working copy (catalogScreens), or the current row of the session's
/// `catalogs` when there is none, as stored now; kCatalogEditMissingText, and nothing
/// opens, when that catalog is not in `catalogs`. True when the screen was shown.
bool catlgae(core::Session& session, CatalogEditMode mode);

/// Registers the module "catlgae" (its argument "ADD" or "EDIT"; "ADD" for anything else).
void registerCatalogEditModules(core::Modules& modules);

/// Registers the layout `source_keys_by_catalog`.
void registerCatalogEditLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::marketing
