#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

// --- the texts of the club screens ------------------------------------------------------------
inline constexpr std::string_view kClubListTitle = "Clubs";
inline constexpr std::string_view kClubListHeading =
    "REC NO        DESCRIPTION                                              ACTIVE?";
inline constexpr std::string_view kClubListHint = "Double-click on Club to edit";
inline constexpr std::string_view kShowInactiveText = "Show inactive clubs?";
inline constexpr std::string_view kClubCloseTip = "Close screen.";
inline constexpr std::string_view kClubEditorTitle = "Add/Edit Clubs";
inline constexpr std::string_view kClubSaveTip = "Save changes and close screen.";
inline constexpr std::string_view kClubCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kClubNotFoundText = "Error - Orvello record not found!";
inline constexpr std::string_view kNumMonthsNote = "(leave as zero if open ended)";
/// Refusals of a save: a blank name, and a name another club has (the membership screen
/// finds a club by its name, so two clubs of one name could not be told apart there).
inline constexpr std::string_view kClubNameBlankText = "Please enter a description for this club.";
inline constexpr std::string_view kClubNameTakenText =
    "Another club already has this description. Please enter a different one.";
/// Shown when the clubs stay locked by another workstation's save for every try.
inline constexpr std::string_view kClubBusyText =
    "The clubs are being changed at another workstation. Please try again.";
/// The carriers a club can force: none, Airborne, UPS.
inline constexpr std::string_view kForcedCarriers[] = {"", "A", "U"};

/// The list line of a club (a record with the fields of `orvello`): the number in three
/// digits, six blanks, the name at its width, seven blanks, "Yes" or "No" for `active`.
[[nodiscard]] std::string clubListLine(const platform::Record& club);

/// The club of a name, exactly as stored (blanks around it aside), the first in name order
/// when several share it; nullopt when there is none.
[[nodiscard]] std::optional<platform::Record> findClubByName(core::Session& session,
                                                             std::string_view name);
/// The club of a number; nullopt when there is none.
[[nodiscard]] std::optional<platform::Record> findClubByNumber(core::Session& session,
                                                               int64_t orvlnum);
/// The names of the active clubs, in the order the clubs were created (number order).
[[nodiscard]] std::vector<std::string> activeClubNames(core::Session& session);

/// A line of the club list.
struct ClubListEntry {
    int64_t orvlnum = 0;
    bool active = false;
    std::string line;
};

/// The club list `orvlans`: the clubs in name order, active ones only until "Show inactive
/// clubs?" is ticked; a line opens `orvlae` "EDIT", "Add" opens it "ADD", and the list is
/// read again in name order afterwards.
class MonthClubList : public platform::ScreenModel {
public:
    explicit MonthClubList(core::Session& session);

    static constexpr std::string_view kFormName = "orvlans";
    std::string_view formName() const override { return kFormName; }

    const std::vector<ClubListEntry>& lines() const { return m_lines; }
    bool showInactive() const { return m_showInactive; }
    /// Ticks or clears "Show inactive clubs?"; the list is read again at once.
    void setShowInactive(bool on);
    /// The highlighted line (0-based); past the end when the list is empty.
    size_t selected() const { return m_selected; }
    void select(size_t row);
    /// Double-click or Enter on a line: the editor "EDIT" on its club.
    void activate(size_t row);
    /// "Add": the editor "ADD"; a club added is highlighted afterwards, its number shown.
    void add();
    /// The close button and File > Exit.
    void exit();
    /// A Help item of the menu bar: runs its module.
    void help(std::string_view module);

private:
    /// Reads the lines again; the club `keep` (else the one highlighted before) stays
    /// highlighted when listed.
    void reload(int64_t keep);

    core::Session& m_session;
    std::vector<ClubListEntry> m_lines;
    size_t m_selected = 0;
    bool m_showInactive = false;
};

/// The two modes of `orvlae`.
enum class ClubEditMode { Add, Edit };

/// The club editor `orvlae`: a working copy of one `orvello` row (a blank active club in
/// "ADD" mode, the stored club in "EDIT" mode). A save refuses a blank name and a name
/// another club has; a new club takes its number (highest + 1) at the save, in the same
/// serialised write as the append, so two workstations never give one number twice.
class MonthClubEditor : public platform::ScreenModel {
public:
    /// Opens in `mode`; in "EDIT" mode on `club` (a stored row).
    MonthClubEditor(core::Session& session, ClubEditMode mode,
                    const std::optional<platform::Record>& club = std::nullopt);

    static constexpr std::string_view kFormName = "orvlae";
    std::string_view formName() const override { return kFormName; }

    bool adding() const { return m_mode == ClubEditMode::Add; }
    const platform::Record& club() const { return m_club; }
    /// "Record No:": the number, blank for a new club until its save takes one.
    std::string numberText() const;
    std::string name() const;
    int64_t nummonths() const;
    bool active() const;
    bool secondary() const;
    std::string forceship() const;
    /// The forced-carrier choices: blank, "A", "U", and a stored letter of another kind.
    std::vector<std::string> forceshipChoices() const;
    /// The width of "Description:" in characters.
    int nameWidth() const;

    // --- typing: false, the copy unchanged, for an entry the control refuses ----------------
    bool setName(std::string_view typed);
    /// From 0 upward.
    bool setNummonths(int64_t months);
    void setSecondary(bool on);
    /// One of forceshipChoices().
    bool setForceship(std::string_view letter);

    // --- commands -------------------------------------------------------------------------
    /// Save: checks the name, stores the club and closes; a refused name keeps the editor
    /// open (false). A club gone when it is looked up again shows kClubNotFoundText.
    bool save();
    /// Cancel: asks kClubCancelQuestion; Yes closes without storing.
    void cancel();
    void help(std::string_view module);

private:
    bool store();

    core::Session& m_session;
    ClubEditMode m_mode;
    platform::Record m_club;
};

/// The launcher `orvlans`.
void orvlans(core::Session& session);
/// The launcher `orvlae`: "EDIT" on club `orvlnum` as stored now (nothing opens when there is
/// no such club). True when the editor was shown.
bool orvlae(core::Session& session, ClubEditMode mode, int64_t orvlnum = 0);

/// Registers "orvlans" and "orvlae" (arguments: "ADD" or "EDIT", then the club number).
void registerMonthClubModules(core::Modules& modules);

}  // namespace quorvane::clubs
