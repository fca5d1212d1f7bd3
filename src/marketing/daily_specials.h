#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings_copy.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

// --- the texts of the daily specials screen -------------------------------------------------
inline constexpr std::string_view kDsNotesStatusText = "Notes for Daily Specials.";
inline constexpr std::string_view kDsListStatusText = "List of items for Daily Specials.";
inline constexpr std::string_view kDsSelectStatusText =
    "Select item to be included as a Daily Special.";
inline constexpr std::string_view kDsDeleteStatusText = "Delete highlighted item.";
inline constexpr std::string_view kDsSaveStatusText = "Save changes and close screen.";
inline constexpr std::string_view kDsCancelStatusText = "Close screen.";
inline constexpr std::string_view kDsItemNotInSkusText =
    "Error 761 - Item Number not found in SKUS table!";
inline constexpr std::string_view kDsSkuNotInSkumastText =
    "Error 760 - SKU Number not found in SKUMAST table!";
inline constexpr std::string_view kDsNothingToDeleteText = "There are no items to delete.";
inline constexpr std::string_view kDsDeleteQuestion = "Delete the highlighted item?";
inline constexpr std::string_view kDsClearQuestion = "Clear items and notes?";
inline constexpr std::string_view kDsCancelQuestion = "Cancel Changes?";
/// Shown when another workstation's save holds the daily specials for every try.
inline constexpr std::string_view kDsBusyText =
    "The daily specials are being saved at another workstation. Please try again.";

/// The discount box takes 999.9 at most: three whole digits and one decimal.
inline constexpr int kDsDiscountWhole = 3;
inline constexpr int kDsDiscountDecimals = 1;

/// Whether the order screen offers the daily specials on `day`: the message holds more
/// than blanks and line ends, or there is at least one special, and the end date is `day`
/// or later (an empty end date counts as `day`, so it is always offered then).
[[nodiscard]] bool dailySpecialsOffered(std::string_view message, bool hasItems,
                                        platform::Date endDate, platform::Date day);
/// The same rule over what is stored now: `dsnotes` and `dsenddate` of `cfg` read afresh
/// (false when `cfg` is not open or has no row) and the rows of `dailyspc` of the data set.
[[nodiscard]] bool dailySpecialsOffered(core::Session& session, platform::Date day);

/// A number laid out in an xBase picture of `whole` digits, a point and `places` decimals,
/// right-aligned, rounded half away from zero; a number that does not fit shows as
/// asterisks, as the picture would.
[[nodiscard]] std::string pictureNumber(platform::Decimal value, int whole, int places);

/// The price after a percent discount: price - price * discount / 100, at cents.
[[nodiscard]] platform::Decimal specialPrice(platform::Decimal price, platform::Decimal discount);

/// One special of the working list (a row of the work table `dsmess`).
struct DailySpecial {
    std::string dsitem;
    std::string dsdesc;
    int64_t quanto = 1;
    platform::Decimal dsunlist;
    platform::Decimal dsdisc;
    platform::Decimal itemtotal;
};

/// The list line of a special: the item in 11, two blanks, the description in 32, two
/// blanks, the price as 99999.99, two blanks, the discount as 999.9, one blank, the item
/// total as 99999.99.
[[nodiscard]] std::string descline(const DailySpecial& special);

/// The daily specials screen `dsmess`: the message and end date of `cfg` and the specials
/// of `dailyspc`, edited in a working copy that only a save writes. The save replaces the
/// stored list in one transaction that no other workstation's save can come between, and
/// writes only the settings fields that differ from what was read, so the stored list is
/// never left half replaced.
class DailySpecials : public platform::ScreenModel {
public:
    explicit DailySpecials(core::Session& session);

    static constexpr std::string_view kFormName = "dsmess";
    std::string_view formName() const override { return kFormName; }

    /// The opening: the message and end date from `cfg` (opened from the program folder
    /// when it is not open), the specials from `dailyspc`, the tick set when there is an end
    /// date. False when `cfg` has no row: nothing can be edited then.
    [[nodiscard]] bool open();

    const std::string& message() const { return m_message; }
    void setMessage(std::string text) { m_message = std::move(text); }
    /// "Use end date for the message displayed?"; the end date box is enabled with it.
    bool useEndDate() const { return m_useEndDate; }
    platform::Date endDate() const { return m_endDate; }
    /// Ticking puts today into the end date; clearing empties it.
    void setUseEndDate(bool on);
    /// "Display message through:" as typed or picked; ignored while the box is disabled.
    void setEndDate(platform::Date date);

    const std::vector<DailySpecial>& specials() const { return m_specials; }
    /// The list lines, one per special.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// The highlighted special (0-based); -1 when the list is empty.
    int current() const { return m_current; }
    /// Highlights a line (a line outside the list is ignored).
    void select(int row);
    /// Choosing a line: highlights it and sends the focus to the discount box.
    void choose(int row);

    /// The discount box: the highlighted special's discount as typed. False, nothing
    /// changed, for a text the 999.9 mask does not take (a sign, a letter, too many digits)
    /// or when no special is highlighted.
    bool setDiscount(std::string_view typed);
    /// Leaving the discount box: the item total computed again and the line rebuilt.
    void leaveDiscount();

    /// "Select Item" (SelectDS): the SKU lookup `skulkup`; the item chosen is added when
    /// its `skus` row and its `skumast` row are there and active (Error 761 / Error 760
    /// otherwise), with quantity 1, the item total 0 until a discount is entered.
    void selectItem();
    /// "Delete Item" (DeleteDS).
    void deleteItem();
    /// "Clear Text": after "Clear items and notes?", empties the message and the list.
    void clearText();
    /// Save (and "Save Changes" of the menu bar, SaveAndExit): writes and closes. A list or
    /// settings row held by another workstation for every try is a message, nothing
    /// written, the screen open with its values. True when written.
    bool save();
    /// Cancel (and "Exit" of the menu bar, CancelAndExit): asks "Cancel Changes?" after a
    /// change of the message or the end date or an item added or deleted; otherwise closes
    /// at once. Nothing is written.
    void cancel();
    /// The Help items of the menu bar: "manual" or "about".
    void help(std::string_view module);

    /// Where a command sends the focus.
    enum class Focus { None, List, Discount, SelectItem };
    Focus focus() const { return m_focus; }
    int added() const { return m_added; }
    int deleted() const { return m_deleted; }
    /// True once a save wrote.
    bool saved() const { return m_saved; }

private:
    [[nodiscard]] bool settingsChanged() const;
    [[nodiscard]] bool writeSpecials();

    core::Session& m_session;
    config::SettingsCopy m_cfg;
    std::string m_storedMessage;
    platform::Date m_storedEndDate;
    std::string m_message;
    platform::Date m_endDate;
    bool m_useEndDate = false;
    std::vector<DailySpecial> m_specials;
    int m_current = -1;
    Focus m_focus = Focus::List;
    int m_added = 0;
    int m_deleted = 0;
    bool m_saved = false;
};

/// The launcher `dsmess`: shows the screen modally; nothing when `cfg` has no row.
void dsmess(core::Session& session);

/// Registers the module "dsmess" (Company Setup's "Daily Specials").
void registerDailySpecialsModules(core::Modules& modules);

}  // namespace quorvane::marketing
