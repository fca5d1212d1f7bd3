#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

inline constexpr std::string_view kShipToCustomerNotFoundText = "Error 102 - Customer not found!";
/// Followed by the recipient's number.
inline constexpr std::string_view kShipToRecordMissingText =
    "Error 122! Ship To customer record not found! Custnum: ";
inline constexpr std::string_view kShipToNeedsNameText =
    "A ship-to customer must contain at least a last name or a company.";
inline constexpr std::string_view kShipToNoNumberText = "ERROR: Unable to get a unique custnum";
inline constexpr std::string_view kShipToEndOfFileText =
    "End of File encountered.  Ship-to customer was NOT saved.";
inline constexpr std::string_view kShipToRemoveQuestion =
    "Do you want to remove the current SHIP-TO customer?";
inline constexpr std::string_view kShipToCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kShipToClearQuestion = " Clear Variables?";
inline constexpr std::string_view kShipToSearchingText = "Searching Customers...";
inline constexpr std::string_view kShipToInvalidCountryText = "Invalid Country Code!";
/// The first line of a new recipient's notes, before the buyer's number.
inline constexpr std::string_view kShipToNotesLead =
    " This customer is the ship-to customer for cust #: ";
/// What an empty phone or fax box shows once it is entered: the frame of its input mask.
inline constexpr std::string_view kShipToPhoneFrame = "(   )    -          ";

/// The `cust` fields the ship-to screen shows and writes, in its entry order; `province` is
/// not shown but written back as read.
inline constexpr std::string_view kShipToTextFields[] = {
    "firstname", "lastname", "company", "addr",  "addr2", "city",
    "state",     "zipcode",  "country", "phone", "fax",   "comments"};
inline constexpr std::string_view kShipToFlagFields[] = {"active",   "donotmail", "donotrent",
                                                         "badaddr",  "ok2email",  "donotphone",
                                                         "business", "noemail_rt"};

/// One line of the ship-to search list: the customer's number and its list text.
struct ShipToLine {
    int64_t custnum = 0;
    std::string descline;

    friend bool operator==(const ShipToLine&, const ShipToLine&) = default;
};

/// The list text of a customer row: the number right-aligned in 6, a blank, the trimmed last
/// name, ", ", the first name cut to 18, " [", 15 characters of the company, "] ", 13 of the
/// address, two blanks, 12 of the city, a blank and the phone. A number wider than six
/// digits is shown whole.
[[nodiscard]] std::string shipToDescline(const platform::Record& customer);

/// How the ship-to search screen was left.
enum class ShipToSearchOutcome {
    Exit,      // Exit, Esc or File > Exit: no recipient
    Selected,  // a listed customer was chosen (selected())
    New,       // New, or a search that found nothing: a new recipient from the typed texts
};

/// The ship-to search screen ("Ship-To Search Screen"): the buyer's earlier recipients, then
/// customers found by last name and ZIP code. The buyer (`custnumhold`) is never listed by a
/// search; the type of a row does not matter. Typed text reaches SQL only bound.
class ShipToSearch : public platform::ScreenModel {
public:
    explicit ShipToSearch(core::Session& session);

    static constexpr std::string_view kFormName = "shiptosearch";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps: the login check (an ID taken over elsewhere shows its message and
    /// ends the program, core::SessionEnd), the three texts emptied, and the list of every
    /// customer that is the ship-to of a live order of the buyer, in last-name order.
    void open();

    const std::string& lastname() const { return m_lastname; }
    const std::string& firstname() const { return m_firstname; }
    const std::string& zipcode() const { return m_zipcode; }
    /// The texts as typed; the ZIP code in upper case.
    void setLastname(std::string_view typed);
    void setFirstname(std::string_view typed);
    void setZipcode(std::string_view typed);

    const std::vector<ShipToLine>& lines() const { return m_lines; }
    /// The highlighted line; -1 when the list is empty.
    int current() const { return m_current; }
    void highlight(int index);
    /// Which box the model wants the cursor in ("lastname", "list"); "" for none.
    const std::string& focus() const { return m_focus; }

    /// "Clear": after " Clear Variables?" the texts become the restore values and the boxes
    /// and the list are emptied.
    void clear();
    /// "Restore<F9>": the first name emptied, the last name and ZIP code of the restore
    /// values put back, and a search when either is not empty.
    void restore();
    /// "Search/Add <F8>": searches; a search that finds nothing closes the screen for a new
    /// recipient. Both texts empty: an empty list and the cursor in the last-name box.
    void searchAdd();
    /// "Select <F10>", Enter or a double-click: the highlighted customer, found again by its
    /// number; "Error 102 - Customer not found!" and the screen stays when it is gone or the
    /// list is empty.
    void select();
    /// "New <F12>": a new recipient with the typed texts.
    void newRecipient();
    /// "Exit", Esc and File > Exit: no recipient.
    void exit();
    /// The Help items of the general menu bar: "manual", "osmessod" or "about".
    void help(std::string_view module);

    ShipToSearchOutcome outcome() const { return m_outcome; }
    /// The chosen customer's number after Selected.
    int64_t selected() const { return m_selected; }

private:
    void search();
    void fillList(const std::string& where, const std::vector<platform::Value>& params,
                  bool soundexInCode, const std::string& soundexCode);
    void leave(ShipToSearchOutcome outcome);
    int64_t buyer() const;

    core::Session& m_session;
    std::string m_lastname;
    std::string m_firstname;
    std::string m_zipcode;
    std::vector<ShipToLine> m_lines;
    int m_current = -1;
    std::string m_focus;
    ShipToSearchOutcome m_outcome = ShipToSearchOutcome::Exit;
    int64_t m_selected = 0;
};

/// What a new recipient starts with: the texts typed on the search screen.
struct ShipToStart {
    std::string firstname;
    std::string lastname;
    std::string zipcode;
};

/// The ship-to screen ("Ship-To", form `shipto`): adds a new recipient row (custnum 0 given,
/// -1 shown until the first save) or edits an existing one under its record lock, and
/// writes the caller's gift message `giftmsg` as it is typed. The lock is never released
/// here: the caller releases its locks on `cust`.
class ShipToScreen : public platform::ScreenModel {
public:
    ShipToScreen(core::Session& session, int64_t custnum, ShipToStart start = {});

    static constexpr std::string_view kFormName = "shipto";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps. A recipient that is not in `cust` ("Error 122! ...") or whose lock
    /// is refused (LockRec's message) sets `shiptoupdateok` false and closes the screen at
    /// once; false then.
    [[nodiscard]] bool open();

    /// True while the screen adds a recipient that has no stored row.
    bool isNew() const { return m_new; }
    /// The shown "Ship to Customer #:": -1 for a new recipient, blank for 0.
    std::string custnumText() const;
    int64_t custnum() const;
    /// A field of the screen (kShipToTextFields, kShipToFlagFields, `province`).
    std::string text(std::string_view field) const;
    bool flag(std::string_view field) const;
    /// The country name shown beside the code.
    const std::string& countryName() const { return m_countryName; }
    const std::string& giftMessage() const { return m_giftmsg; }
    /// Width of a box in characters.
    int width(std::string_view field) const;

    /// Typing into a box: cut to its width; state and country in upper case.
    void setText(std::string_view field, std::string_view typed);
    void setFlag(std::string_view field, bool on);
    /// The " Gift Message: " box: written straight into the caller's `giftmsg`.
    void setGiftMessage(std::string_view typed);

    /// Entering a box: an empty phone or fax box takes the frame of its input mask.
    void enterField(std::string_view field);
    /// Leaving a box: the names, addresses and city in the user's letter case; the ZIP code
    /// and country checks. Where the cursor goes next is focus().
    void leaveField(std::string_view field);
    /// The box the cursor is to go to after the last command; "" for the next in order.
    const std::string& focus() const { return m_focus; }
    /// True when the city and state boxes are out of the entry order (a new recipient whose
    /// city was empty when the second address line was left).
    bool citySkipped() const { return m_citySkipped; }
    /// The screen became active again: an empty city and state come from the ZIP code.
    void activate();
    /// F8 in the country box: the country look-up `ctrylkup`; its code replaces the box's.
    void lookupCountry();

    /// Save: on success the recipient's number becomes the result and the screen closes;
    /// false (message shown, focus set, nothing written) when refused.
    bool save();
    /// Cancel: "Cancel Changes?" when the screen holds changes; closing gives `shiptohold`.
    void cancel();
    /// File > Exit of the general menu bar: closes as Cancel does, without the question.
    void fileExit();
    /// "Remove Ship-to from Order": result 0 (asked first when the caller had a recipient).
    void removeShipTo();
    void help(std::string_view module);

    /// The result the driver gives the caller in `custnum`.
    int64_t result() const { return m_result; }

private:
    platform::Table* cust();
    void loadRow(platform::Table& cust);
    /// `cust` on the row being edited; false when it is no longer there.
    bool standOnRow(platform::Table& cust);
    void zipLeft();
    void countryLeft();
    void fillCityFromZip();
    bool changed();
    void finish(int64_t result);

    core::Session& m_session;
    int64_t m_requested;
    ShipToStart m_start;
    platform::Record m_copy;
    bool m_new = false;
    int64_t m_recno = 0;  // the row being edited
    std::string m_countryName;
    std::string m_giftmsg;
    std::string m_focus;
    bool m_citySkipped = false;
    int64_t m_result = 0;
};

/// One line of the ship-to orders look-up and the `ShpToTmp` row it stands for.
struct ShipToOrderLine {
    int64_t recno = 0;
    std::string text;

    friend bool operator==(const ShipToOrderLine&, const ShipToOrderLine&) = default;
};

/// The look-up of the orders shipped to a customer (`shptolkp`), over the work table
/// `ShpToTmp` its caller built. Select leaves `ShpToTmp` on the chosen row; Cancel sets
/// `cxprssd`.
class ShipToOrdersLookup : public platform::ScreenModel {
public:
    explicit ShipToOrdersLookup(core::Session& session);

    static constexpr std::string_view kFormName = "shptolkp";
    std::string_view formName() const override { return kFormName; }

    /// The column heading line over the list.
    static constexpr std::string_view kColumnHeadings =
        "        Cust #     Last Name          First Name          Company                    "
        "Order #     Order Date";

    const std::vector<ShipToOrderLine>& lines() const { return m_lines; }
    int current() const { return m_current; }
    void highlight(int index);
    /// The "For:" box: the customer whose orders are listed.
    const std::string& forText() const { return m_for; }

    /// "Select", Enter or a double-click: `ShpToTmp` on the highlighted row; over an empty
    /// list as Cancel.
    void select();
    /// "Cancel": `cxprssd` true.
    void cancel();
    void help(std::string_view module);

private:
    core::Session& m_session;
    std::vector<ShipToOrderLine> m_lines;
    int m_current = -1;
    std::string m_for;
};

/// The list line of a `ShpToTmp` row: the buyer's number right-aligned in 10, two blanks,
/// last name, first name and company in 12 each, the order number in 10, two blanks and the
/// order date.
[[nodiscard]] std::string shipToOrderLine(const platform::Record& row);

/// The ship-to driver: the ship-to screen on the caller's `shiptocust`, or the search first
/// when it is 0. The result is left in `custnum`. Returns 0.
int ship2src(core::Session& session);
/// The ship-to screen on a recipient (0: a new one) and waits; the result in `custnum`.
void shipto(core::Session& session, int64_t custnum, ShipToStart start = {});
/// The ship-to orders look-up over `ShpToTmp`; waits until it closes.
void shptolkp(core::Session& session);

/// Registers "ship2src", "shipto" (one argument, the recipient's number) and "shptolkp".
void registerShipToModules(core::Modules& modules);

}  // namespace quorvane::customers
