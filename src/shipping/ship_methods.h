#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::shipping {

// --- the texts of the ship-method screens ---------------------------------------------------
inline constexpr std::string_view kShipMethodListTitle = "Shipping Methods";
inline constexpr std::string_view kShipMethodListHeading =
    " NO.      SORT          DESCRIPTION                     CARRIER";
inline constexpr std::string_view kShipMethodCloseTip = "Close screen";
inline constexpr std::string_view kShipMethodEditTitle = "Add/Edit Shipping Methods";
inline constexpr std::string_view kShipMethodSaveTip = "Save changes and close screen";
inline constexpr std::string_view kShipMethodCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kShipMethodTypeHint = "(Ground / Overnight / Second Day)";
inline constexpr std::string_view kShipMethodCarrierHint = "(UPS / FEDEX / USPS etc.)";
/// Shown on leaving the type box with anything but G, O or S in it.
inline constexpr std::string_view kShipMethodTypeText =
    "Valid Shipping type entries are: \r\r"
    "      \"G\" for Ground\r"
    "      \"O\" for Overnight\r"
    "      \"S\" for Second day\r";
/// Shown by a save of a new method once every number a method can have is taken.
inline constexpr std::string_view kShipMethodNumbersUsedText =
    "Ship method numbers end at 999. No more ship methods can be added.";
/// Shown by a save of a new method whose number shown was taken at another workstation
/// meanwhile; followed by the number stored and ".".
inline constexpr std::string_view kShipMethodRenumberedText =
    "The number shown was taken at another workstation meanwhile. This ship method was saved "
    "as number ";
/// Shown by a save of a method another workstation removed meanwhile: nothing was stored.
inline constexpr std::string_view kShipMethodGoneText =
    "This ship method was removed at another workstation. It was not saved.";
/// Shown when the ship methods stay locked by another workstation's write for every try of a
/// save: nothing was stored.
inline constexpr std::string_view kShipMethodBusyText =
    "The ship methods are being changed at another workstation. Please try again.";

/// The highest number a ship method can have (`smnum` is N(3)).
inline constexpr int64_t kShipMethodMostNumber = 999;

/// The labels of `shipmeae` in screen order, each with the field its box edits.
struct ShipMethodField {
    std::string_view label;
    std::string_view field;
};
inline constexpr ShipMethodField kShipMethodFields[] = {
    {"Record No:", "smnum"},     {"Name:", "smname"},         {"Telephone:", "smphone"},
    {"Webpage:", "smwebpage"},   {"CPS Zone Code:", "hcode"}, {"Type:", "smtype"},
    {"Import Code:", "sm_code"}, {"Carrier:", "hcarrier"},    {"Sort Order:", "sortorder"},
};

/// Rebuilds `session.arrays.shiparr`: name and number of every ship method, in `sortorder`
/// order, or in record order when the data set's `shipmeth` lacks that tag. Reads the
/// session's `shipmeth` (its order and position kept), else the data set's table apart;
/// empty when there is none.
void buildShiparr(core::Session& session);

/// The list line of a ship method (a record with the fields of `shipmeth`): `smnum` in three
/// places, three blanks, `sortorder` in three places, nine blanks, `smname` at its width, two
/// blanks, `hcarrier` at its width, two blanks, `smwebpage`. A number wider than three
/// places shows "***".
[[nodiscard]] std::string shipMethodLine(const platform::Record& method);

/// The number the next new ship method takes: the highest `smnum` of every row of the table
/// (removed ones too, so no order's number is given again) plus one; 1 for none.
[[nodiscard]] int64_t nextShipMethodNumber(core::Session& session);

/// A line of the list.
struct ShipMethodEntry {
    int64_t recno = 0;
    int64_t smnum = 0;
    std::string line;
};

/// "Shipping Methods": every ship method in `sortorder` order (record order when the tag is
/// missing); a line opens `shipmeae` "EDIT", "Add" opens it "ADD", and the list is read again
/// afterwards; the exit rebuilds `shiparr`.
class ShipMethodList : public platform::ScreenModel {
public:
    /// Reads the list and highlights the first line.
    explicit ShipMethodList(core::Session& session);

    static constexpr std::string_view kFormName = "shipmeth";
    std::string_view formName() const override { return kFormName; }

    const std::vector<ShipMethodEntry>& lines() const { return m_lines; }
    /// The highlighted line (0-based); past the end when the list is empty.
    size_t selected() const { return m_selected; }
    void select(size_t row);
    /// Double-click or Enter on a line: `shipmeae` "EDIT" on its method.
    void activate(size_t row);
    /// "Add": `shipmeae` "ADD"; a method added is highlighted afterwards.
    void add();
    /// The exit button and File > Exit: rebuilds `shiparr` and closes.
    void exit();
    /// True once exit() rebuilt `shiparr`.
    bool shiparrRebuilt() const { return m_shiparrRebuilt; }
    /// A Help item of the menu bar: runs its module.
    void help(std::string_view module);

private:
    /// Reads the lines again; the line of record `keep` (else the one highlighted before) is
    /// highlighted.
    void reload(int64_t keep);

    core::Session& m_session;
    std::vector<ShipMethodEntry> m_lines;
    size_t m_selected = 0;
    bool m_shiparrRebuilt = false;
};

/// The two modes of `shipmeae`, by the names callers pass.
enum class ShipMethodMode { Add, Edit };
inline constexpr std::string_view kShipMethodAddModeName = "ADD";
inline constexpr std::string_view kShipMethodEditModeName = "EDIT";

/// The box that has the focus after a command.
enum class ShipMethodFocus { None, Type };

/// "Add/Edit Shipping Methods" (`shipmeae`): a working copy of one `shipmeth` row (blank with
/// a provisional number in "ADD" mode, the stored row in "EDIT" mode); nothing is written
/// before a save. Texts wider than their field are refused as typed; the type is kept in
/// capitals and tested on leaving its box. A save in "ADD" mode takes the number afresh
/// (highest + 1) in the same serial write as the append; "EDIT" writes only the fields the
/// screen shows, so the others keep what is stored.
class ShipMethodEdit : public platform::ScreenModel {
public:
    /// Opens in `mode`; in "EDIT" mode `editing` is the stored row to edit.
    ShipMethodEdit(core::Session& session, ShipMethodMode mode,
                   const std::optional<platform::Record>& editing = std::nullopt);

    static constexpr std::string_view kFormName = "shipmeae";
    std::string_view formName() const override { return kFormName; }

    ShipMethodMode mode() const { return m_mode; }
    bool adding() const { return m_mode == ShipMethodMode::Add; }
    const platform::Record& row() const { return m_row; }
    /// A field of the working copy as its box shows it.
    std::string text(std::string_view field) const;
    /// The width of a field of `shipmeth`, in characters.
    int width(std::string_view field) const;
    ShipMethodFocus focus() const { return m_focus; }
    /// The record number of the row stored by the last save; 0 before one.
    int64_t storedRecno() const { return m_storedRecno; }

    // --- typing: each false, the working copy unchanged, for an entry the box refuses ----
    bool setName(std::string_view typed);
    bool setPhone(std::string_view typed);
    bool setWebpage(std::string_view typed);
    bool setZoneCode(std::string_view typed);
    /// Kept in capitals.
    bool setType(std::string_view typed);
    bool setImportCode(std::string_view typed);
    bool setCarrier(std::string_view typed);
    /// Up to three digits.
    bool setSortOrder(std::string_view typed);

    // --- commands ------------------------------------------------------------------------
    /// Leaving "Type:": anything but "G", "O" or "S" shows kShipMethodTypeText and keeps the
    /// focus in the box (false).
    bool leaveType();
    /// Save: stores the working copy and closes. Refused (false) while the type box holds
    /// the focus after a refused entry, when no number is left (kShipMethodNumbersUsedText),
    /// when the row edited is gone, or when the table stays locked. A new method whose
    /// number shown was taken meanwhile is stored under the next free one, with
    /// kShipMethodRenumberedText.
    bool save();
    /// Cancel: asks kShipMethodCancelQuestion; Yes closes without writing.
    void cancel();
    /// A Help item of the menu bar: runs its module.
    void help(std::string_view module);

private:
    bool setText(std::string_view field, std::string_view typed, bool capitals = false);
    bool store();

    core::Session& m_session;
    ShipMethodMode m_mode;
    platform::Record m_row;
    int64_t m_editedRecno = 0;
    int64_t m_storedRecno = 0;
    ShipMethodFocus m_focus = ShipMethodFocus::None;
};

/// The launcher `shipmeth`: shows the list modally; `shiparr` is rebuilt when the form was
/// closed otherwise than by exit().
void shipmeth(core::Session& session);

/// The launcher `shipmeae`: "EDIT" edits the row of record number `recno` (as stored now),
/// or with none the current row of the session's `shipmeth`; nothing opens when there is no
/// such row. True when the screen was shown.
bool shipmeae(core::Session& session, ShipMethodMode mode, int64_t recno = 0);

/// Registers "shipmeth" and "shipmeae" (arguments: "ADD" or "EDIT", then the record number
/// of the row to edit).
void registerShipMethodModules(core::Modules& modules);

}  // namespace quorvane::shipping
