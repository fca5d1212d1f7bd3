#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

// --- the texts of the copy screen ---------------------------------------------------------
inline constexpr std::string_view kCatalogCopyTitle = "Copy Catalog";
inline constexpr std::string_view kCopyFromLabel = "From Catalog:";
inline constexpr std::string_view kCopyToLabel = "To Catalog:";
inline constexpr std::string_view kCopySelectLabel = "Select destination catalog:";
inline constexpr std::string_view kCopyListStatus =
    "Double click (or highlight and press <ENTER>) to select catalog.";
inline constexpr std::string_view kCopyAllOption = "Update all SKUs";
inline constexpr std::string_view kCopyExistingOption = "Update only existing SKUs";
inline constexpr std::string_view kCopyButtonStatus =
    "Copy skus from source to destination catalog.";
inline constexpr std::string_view kCopyExitStatus = "Exit.";
inline constexpr std::string_view kCopyExitQuestion = "Exit?";
inline constexpr std::string_view kCopyNoTitleText = "You must enter a destination catalog name.";
/// The wait notice of a copy; the destination title follows.
inline constexpr std::string_view kCopyingNotice = "Copying skus to ";
inline constexpr std::string_view kCopyCompletedText = "Copy is completed.";
inline constexpr std::string_view kSkusAddedText = "SKUs Added:  ";
inline constexpr std::string_view kSkusModifiedText = "SKUs Modified:  ";
/// Shown when another workstation keeps the catalog items in a write for every try:
/// nothing was copied.
inline constexpr std::string_view kCatalogItemsBusyText =
    "The catalog items are being changed at another workstation. Please try again.";
/// Shown when a row of the destination stays locked by another workstation: nothing was
/// copied.
inline constexpr std::string_view kCatalogItemLockedText =
    "A catalog item is being changed at another workstation. Nothing was copied.";
/// Shown when no number could be taken for the new catalog (after GetRecNo's own message).
inline constexpr std::string_view kNoCatalogNumberText =
    "No number could be taken for the new catalog. Nothing was copied.";

/// How the copy screen was opened: "Copy to New Catalog" or "Copy to Existing Catalog".
enum class CatalogCopyMode { Add, Edit };
/// `updaterb`: 1 copies onto every item of the source, 2 only onto items the destination
/// already has.
enum class CatalogCopyUpdate { AllSkus = 1, ExistingSkus = 2 };

/// The mode of a mode argument ("ADD", "EDIT", any case, blanks aside); nullopt for another.
[[nodiscard]] std::optional<CatalogCopyMode> catalogCopyMode(std::string_view name);

/// The layout columns, the ones a copy writes onto an item the destination already has.
[[nodiscard]] const std::vector<std::string>& catalogLayoutColumns();

/// A line of the destination list: a catalog with its title, two blanks and its number.
struct CatalogChoice {
    int64_t catnum = 0;
    std::string title;
    std::string line;
};

/// What a copy did: rows added and rows modified in the destination.
struct CatalogCopyCounts {
    int64_t added = 0;
    int64_t modified = 0;

    friend bool operator==(const CatalogCopyCounts&, const CatalogCopyCounts&) = default;
};

/// The copy screen "catcopy" ("Copy Catalog"): copies the items (`catgskus` rows) of the
/// source catalog, the catalog screens' working copy, into a new catalog (Add) or into an
/// existing one chosen from the list (Edit).
class CatalogCopy : public platform::ScreenModel {
public:
    /// Reads the source from the working copy and the catalogs, in number order, for the
    /// destination list.
    CatalogCopy(core::Session& session, CatalogCopyMode mode);

    static constexpr std::string_view kFormName = "catcopy";
    std::string_view formName() const override { return kFormName; }

    CatalogCopyMode mode() const { return m_mode; }
    /// "From Catalog:": the source's title, and its number (0 without a working copy).
    const std::string& sourceTitle() const { return m_sourceTitle; }
    int64_t sourceNumber() const { return m_sourceNumber; }

    /// "To Catalog:" as it stands (upper case).
    const std::string& toTitle() const { return m_toTitle; }
    /// The title box takes typing in Add mode only; the list and the options in Edit mode.
    bool toTitleEnabled() const { return m_mode == CatalogCopyMode::Add; }
    bool listEnabled() const { return m_mode == CatalogCopyMode::Edit; }
    bool optionsEnabled() const { return m_mode == CatalogCopyMode::Edit; }
    /// Typing in "To Catalog:": upper-cased; false, the text unchanged, in Edit mode or past
    /// the width of `cattitle`.
    bool setToTitle(std::string_view typed);
    /// Counts up each time a command sends the cursor to the title box.
    int titleFocusRequests() const { return m_titleFocus; }

    const std::vector<CatalogChoice>& choices() const { return m_choices; }
    /// The highlighted line; -1 when the list is empty.
    int selected() const { return m_selected; }
    /// Moves the highlight (Edit mode: the destination).
    void select(int row);
    /// Choosing a line (double click or Enter): in Edit mode its title goes into
    /// "To Catalog:".
    void choose(int row);

    CatalogCopyUpdate update() const { return m_update; }
    void setUpdate(CatalogCopyUpdate update);

    /// "Copy": an empty destination title is refused with its message (the cursor to the
    /// title box). Otherwise, under the notice "Copying skus to " and the title, the source's
    /// rows are read into `fromcat` and copied, all in one transaction: Add creates the
    /// catalog (nextCatalogNumber, the title, active) with a copy of every row, and makes
    /// it the working copy and the current row of the session's `catalogs`; Edit copies the
    /// layout columns onto each item the destination has and (updaterb 1) adds the
    /// others, each item looked up inside one serial write of `catgskus`, so two sessions
    /// copying at once make one row per item. Then the closing message and the screen
    /// closes. A write refused by another workstation copies nothing and leaves the screen
    /// open, after a message. True when copied.
    bool copy();
    /// "Exit": asks "Exit?"; Yes closes.
    void exit();

    /// The counts of the last copy; the number of the catalog it made (0 in Edit mode).
    const CatalogCopyCounts& counts() const { return m_counts; }
    int64_t newCatalogNumber() const { return m_newCatnum; }

private:
    bool copyNow();
    bool copyToNew(const std::string& title);
    bool copyToExisting(int64_t catnum);

    core::Session& m_session;
    CatalogCopyMode m_mode;
    std::string m_sourceTitle;
    int64_t m_sourceNumber = 0;
    std::string m_toTitle;
    int m_titleFocus = 0;
    std::vector<CatalogChoice> m_choices;
    int m_selected = -1;
    CatalogCopyUpdate m_update = CatalogCopyUpdate::AllSkus;
    CatalogCopyCounts m_counts;
    int64_t m_newCatnum = 0;
};

/// The launcher `catcopy`: the copy screen in the mode, shown modally.
void catcopy(core::Session& session, CatalogCopyMode mode);

/// Registers "catcopy" (one argument, "ADD" or "EDIT"; another shows nothing).
void registerCatalogCopyModules(core::Modules& modules);

}  // namespace quorvane::marketing
