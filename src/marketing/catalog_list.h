#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

// --- the texts of the catalog list --------------------------------------------------------------
inline constexpr std::string_view kCatalogListTitle = "Catalogs";
inline constexpr std::string_view kCatalogNotFoundText =
    "Error 987! Catalog not found in CATALOG.DBF file! ";
inline constexpr std::string_view kMarkSkusQuestion =
    "This will mark all SKU's in the active catalogs as ACTIVE, and all others as INACTIVE.   "
    "Continue? ";
inline constexpr std::string_view kSkusUpdatedText = " Update of SKUS table complete. ";
inline constexpr std::string_view kSkusNowActiveText = " SKU's are now marked as active.";
inline constexpr std::string_view kSkusReloginText =
    "Users must exit Dravik and re-login before the new SKU list will take effect.";
inline constexpr std::string_view kDeactivateKeysQuestion =
    "De-Activate all source keys attached to this catalog?";
inline constexpr std::string_view kNoCatalogsToMarkText =
    "There are no catalogs to mark as inactive.";
inline constexpr std::string_view kUpdateCountsQuestion =
    "Update counts for all the catalogs (this may take awhile)?";
inline constexpr std::string_view kCountsCompleteText = "Catalog count update complete.";
inline constexpr std::string_view kSelectCatalogFirstText = "You must select a catalog first.";
/// Shown when a catalog or its source keys stayed locked by another workstation: nothing
/// of that write was made.
inline constexpr std::string_view kCatalogRowInUseText =
    "This record is being changed at another workstation. Please try again.";

/// A button of the list: its object name, caption and tooltip.
struct CatalogListButton {
    std::string_view name;
    std::string_view caption;
    std::string_view tooltip;
};
/// The buttons in screen order, the close button last.
inline constexpr std::array<CatalogListButton, 10> kCatalogListButtons = {{
    {"cmdAdd", "Add", "Add Catalog"},
    {"cmdEdit", "Edit", "Edit Catalog"},
    {"cmdUpdateSkus", "Update SKUs", "Update Catalog SKUs"},
    {"cmdCompReport", "Comp. Report", "Comparision of Sales of SKU's between catalogs"},
    {"cmdMarkSkus", "Mark SKUs \"Inactive\"", "Mark SKU's in inactive catalogs as inactive"},
    {"cmdMarkInactive", "Mark Inactive", "Mark Catalog Inactive"},
    {"cmdUpdateCounts", "Update Counts", "Updates Catalog Counts"},
    {"cmdCopyNew", "Copy to New Catalog", "Copy SKUs to New Catalog"},
    {"cmdCopyExisting", "Copy to Existing Catalog", "Copy SKUs to Existing Catalog"},
    {"cmdClose", "", "Close screen"},
}};

/// A number laid out in an xBase picture of '9' digit places, ',' separators (a blank
/// where no digit stands to its left) and literal characters: right-aligned, a minus sign
/// before the first digit, every '9' an asterisk when the number does not fit.
[[nodiscard]] std::string pictureNumber(int64_t number, std::string_view picture);

/// The list line of a catalog (a record with the fields of `catalogs`): the first 30
/// characters of `cattitle` and a blank, `catnum` right-aligned in 10 and two blanks,
/// `reldate` as mm/dd/yyyy and two blanks, `skey_code` in 4, `mailed` in the picture
/// "  9,999,999  ", then "Yes" or "No ".
[[nodiscard]] std::string catalogLine(const platform::Record& catalog);

/// The two heading lines over the columns of catalogLine.
[[nodiscard]] std::pair<std::string, std::string> catalogListHeadings();

/// Builds `cattemp` afresh from every catalog, each with its list line, open under its
/// alias in the order of tag `tagnum`; the selected work area does not change.
void buildCattemp(core::Session& session);

/// Copies a catalog row into `cattemp` (the row of its number, else a new one) and
/// rebuilds its list line; returns 0.
int UpdateCatTemp(core::Session& session, const platform::Record& catalog);

/// A line of the list: a row of `cattemp`.
struct CatalogEntry {
    int64_t catnum = 0;
    bool active = false;
    std::string line;
};

/// "Catalogs": every catalog in number order over `cattemp`, and the buttons that start the
/// other catalog screens on the list's working copy (catalogScreens(session).catalog).
class CatalogList : public platform::ScreenModel {
public:
    /// Reads the list from `cattemp` (built by the launcher) and highlights the first line.
    explicit CatalogList(core::Session& session);

    static constexpr std::string_view kFormName = "catalogs";
    std::string_view formName() const override { return kFormName; }

    const std::vector<CatalogEntry>& lines() const { return m_lines; }
    /// The highlighted line (0-based); past the end when nothing is highlighted.
    size_t selected() const { return m_selected; }
    void select(size_t row);
    /// Double-click or Enter on a line: highlights it and does what "Update SKUs" does.
    void activate(size_t row);

    /// "Add": `catlgae` "ADD" on a blank working copy; afterwards the lines of the working
    /// copy's catalog and of catalogs the list lacks are refreshed, and the one added is
    /// highlighted.
    void add();
    /// "Edit": the highlighted catalog as stored, `catlgae` "EDIT"; afterwards its line.
    /// kCatalogNotFoundText when it is not in `catalogs`.
    void edit();
    /// "Update SKUs": `catusku` on the highlighted catalog.
    void updateSkus();
    /// "Comp. Report": `cscmprp` on the highlighted catalog.
    void compReport();
    /// Mark SKUs "Inactive": asks, runs SKUsact and shows the count of active `skus` rows.
    void markSkusInactive();
    /// "Mark Inactive": clears `active` of the highlighted catalog (no question), then asks
    /// whether its source keys go inactive too: one UPDATE of `adverts` by `ad_catnum`.
    void markInactive();
    /// "Update Counts": asks, then `UpCatCnt` with the numbers of the active catalogs in
    /// list order, and kCountsCompleteText unless the user stopped it.
    void updateCounts();
    /// "Copy to New Catalog" / "Copy to Existing Catalog": `catcopy` "ADD" / "EDIT" with the
    /// highlighted catalog as the source; kSelectCatalogFirstText with no line highlighted.
    void copyToNew();
    void copyToExisting();
    /// The close button and File > Exit: rebuilds `catarr` and closes.
    void exit();
    /// True once exit() rebuilt `catarr`.
    bool catarrRebuilt() const { return m_catarrRebuilt; }
    /// A Help item of the menu bar: runs its module.
    void help(std::string_view module);

private:
    void reload(int64_t keep);
    const CatalogEntry* current() const;
    /// Puts the highlighted catalog (as stored, else as listed) into the working copy;
    /// false when no line is highlighted.
    bool handDown();
    /// Refreshes the lines of the working copy's catalog, of `also` and of every stored
    /// catalog the list lacks; the working copy's is highlighted when it is new, else a
    /// catalog that appeared, else the working copy's.
    void refreshAfter(int64_t also);

    core::Session& m_session;
    std::vector<CatalogEntry> m_lines;
    size_t m_selected = 0;
    bool m_catarrRebuilt = false;
};

/// The launcher `catalogs`: `cattemp` built, the list shown modally; `cattemp` is closed
/// when it returns, and `catarr` rebuilt when the form was closed otherwise than by
/// exit() (its window's close box).
void catalogs(core::Session& session);

/// Registers "catalogs".
void registerCatalogListModules(core::Modules& modules);

}  // namespace quorvane::marketing
