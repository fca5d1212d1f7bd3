#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clubs/club_totals.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

inline constexpr std::string_view kNoItemText = "You must enter at least one item.";
inline constexpr std::string_view kNoFrequencyText = "You must enter a frequency value.";
inline constexpr std::string_view kNoFrequencySaveText = "You must enter a Frequency value.";
inline constexpr std::string_view kNoNextDueText =
    "This membership does not have a NEXT DUE DATE.  Continue saving?";
inline constexpr std::string_view kNoOcnumText = "ERROR: Unable to get a unique CLUBS.ocnum value.";
inline constexpr std::string_view kNoLineNumberText =
    "Unable to get a unique record id for the CLUBITEM table.";
inline constexpr std::string_view kLineGoneText =
    "Unable to locate original CLUBITEM record for ocitemnum = ";
inline constexpr std::string_view kMembershipGoneText =
    "This membership is no longer in the CLUBS table.";
inline constexpr std::string_view kInvalidItemText = "Invalid item code.";
inline constexpr std::string_view kBadSalesIdText = "Error 102: Invalid Sales ID!";
inline constexpr std::string_view kBadAdvertText = "Error 100 - ADVERT not found!";
inline constexpr std::string_view kEndDateSetText =
    "An end date has already been entered for this membership.";
inline constexpr std::string_view kCancelMembershipText = " Cancel this membership? ";
inline constexpr std::string_view kPastDateText = "Unable to select a date in the past.";
inline constexpr std::string_view kAddMembershipText =
    "Add a new Club membership for this customer?";
inline constexpr std::string_view kDeleteLineText =
    "Are you sure you want to delete the selected item?";
inline constexpr std::string_view kNotSavedText = "Changes were NOT saved ";
inline constexpr std::string_view kRecordSavedText = " Record saved. ";
inline constexpr std::string_view kUndoText = "Undo Changes?";
inline constexpr std::string_view kCancelChangesText = "Cancel changes?";
inline constexpr std::string_view kShipToMissingText =
    "Error 304 - Ship to customer not found in customer table!";
inline constexpr std::string_view kRelockText = " Try to lock again?";

/// The methods of payment in the order of the screen's list, with their codes.
inline constexpr std::string_view kPaymentTexts[] = {"Credit Card", "Check", "Purchase Order",
                                                     "Money Order"};
inline constexpr char kPaymentCodes[] = {'R', 'C', 'P', 'M'};

/// One line of the shown membership (a `tmpclubitm` row).
struct ClubLine {
    int64_t ocitemnum = 0;  // 0 for a line not yet stored
    int64_t ocnum = 0;
    std::string item;
    int64_t qty = 0;
    platform::Decimal price;
    bool onlyonce = false;
    bool ground = false;
    bool gndchgincl = false;
    std::string desc;
    bool taxable = false;
    bool addedchild = false;  // the kit's components are already below this line
    bool deleted = false;
};

/// What the membership screen keeps of the stored row it loaded, to write back only what
/// the screen changed.
struct LoadedMembership;

/// The replenishment club membership screen "clubords_rp" of one customer: one membership at
/// a time from `clubs` with its lines from `clubitem`, stepping through the customer's
/// memberships. Its save writes only the fields changed on screen (the comment log as an
/// append), the row and its lines in one transaction.
class ClubMembership : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "clubords_rp";
    std::string_view formName() const override { return kFormName; }

    /// Opens on the customer of the memory variable `custnum` in `aemode` "ADD" or "EDIT".
    ClubMembership(core::Session& session, std::string_view aemode);
    ~ClubMembership() override;

    // --- what the screen shows ---
    bool adding() const { return m_adding; }
    const platform::Record& copy() const { return m_copy; }
    platform::Record& copy() { return m_copy; }
    int64_t ocnum() const;
    std::string ocnumText() const;
    int64_t count() const { return m_count; }
    std::string statusText() const;
    std::string banner() const;
    std::string customerName() const { return m_customerName; }
    std::string shipToName() const { return m_shipToName; }
    std::string shipToCompany() const { return m_shipToCompany; }
    /// The shown method of payment ("Credit Card" ... ; "None" for an unknown code).
    const std::string& paymentText() const { return m_paymentText; }
    /// The position of the ship method in `shiparr`, -1 for none.
    int shipPosition() const { return m_shipPosition; }
    /// The names of the ship methods listed when the data set was opened (`shiparr`).
    std::vector<std::string> shipMethods() const;
    const std::vector<ClubLine>& lines() const { return m_lines; }
    const MembershipTotals& totals() const { return m_totals; }
    /// The "Ground?" column: its heading and whether it can be edited (client code 55).
    bool groundUsable() const;
    std::string groundHeading() const { return groundUsable() ? "Ground?" : "<Not Used>"; }
    /// The active display (status A or H); otherwise the cancelled one.
    bool activeDisplay() const;
    bool editable(std::string_view field) const;
    bool holdEnabled() const { return activeDisplay(); }
    bool firstEnabled() const { return m_count >= 2 && m_firstEnabled; }
    bool lastEnabled() const { return m_count >= 2 && m_lastEnabled; }
    /// The field the cursor is sent to by the last command (empty: where it was).
    const std::string& focus() const { return m_focus; }

    // --- edits ---
    /// Sets a field of the memory copy as typed (text fields upper case where the screen
    /// says so); false for a field the screen does not edit now.
    bool setField(std::string_view field, const platform::Value& value);
    /// As setField, from the text typed into the field's box (dates as MM/DD/YYYY); false
    /// for text that does not read as the field's kind.
    bool setText(std::string_view field, std::string_view text);
    /// A field's value as its box shows it.
    std::string text(std::string_view field) const;
    /// F4 in a date field: the date selector on it.
    void chooseDate(std::string_view field);
    void setPaymentText(std::string_view text) { m_paymentText = std::string(text); }
    void setShipPosition(int position) { m_shipPosition = position; }
    /// Leaving "Start:": an empty next due date takes the start date.
    void leaveStart();
    /// Leaving "End:" (the end-date rule); `before` is what the field held on entering it.
    void leaveEnd(platform::Date before);
    /// Leaving "Sales ID:"; false (cursor kept) for an ID no login begins with.
    bool leaveSalesId();
    /// Leaving "Source Key:"; false for a key no source key begins with.
    bool leaveAdvert();
    /// The source-key button: the lookup's choice becomes the key.
    void advertLookup();
    void leaveShipCharge() { recalc(); }

    // --- lines ---
    void addLine();
    /// Item entry on line `row`: `previous` is what the cell held on entering it.
    void enterItem(int row, std::string_view code, std::string_view previous);
    /// F8 or "Item # <F8>" on line `row`.
    void itemLookup(int row);
    void setQty(int row, int64_t qty);
    void setPrice(int row, platform::Decimal price);
    void setOnlyOnce(int row, bool on);
    void setGround(int row, bool on);
    /// "Delete" on line `row`, after its question.
    void deleteLine(int row);

    // --- commands ---
    /// Checks, numbers and writes the shown membership and its lines: 0, or -1 with the
    /// reason shown.
    [[nodiscard]] int SaveRec();
    void save();
    void saveAndExit();
    void saveAndNewCall();
    /// Save, then leave with `autoexit` when the save went through.
    void saveAndLeave(bool autoexit);
    void undo();
    void cancelChanges();
    void first();
    void previous();
    void next();
    void last();
    void newMembership();
    void cancelMembership();
    /// The ship-to step: the ship-to search or screen, then the customer's relock.
    void shipTo();
    /// The hold and details dialogs, on this screen's memory copy.
    void hold();
    void details();

private:
    bool frequencyOk();
    void step(int direction);
    void loadMembership(int64_t ocnum);
    void blankMembership(bool withDueDate);
    void PrepareDisplay();
    void UnPrepareDisplay();
    void LoadClubItems();
    void CountMemberships();
    void recalc();
    void readCustomer();
    void leave(bool autoexit);
    std::vector<int64_t> memberships() const;
    int writeMembership();

    core::Session& m_session;
    int64_t m_custnum = 0;
    bool m_adding = false;
    platform::Record m_copy;
    std::unique_ptr<LoadedMembership> m_loaded;
    std::vector<ClubLine> m_lines;
    MembershipTotals m_totals;
    TaxAddress m_customerAddress;
    std::string m_customerName;
    std::string m_shipToName;
    std::string m_shipToCompany;
    std::string m_paymentText;
    int m_shipPosition = -1;
    int64_t m_count = 0;
    bool m_firstEnabled = true;
    bool m_lastEnabled = true;
    std::string m_focus;
};

/// Opens the membership screen in `aemode` for the customer of the memory variable
/// `custnum`; sets the memory variable `autoexit` as the screen was left.
void clubords_rp(core::Session& session, std::string_view aemode);

/// Registers "clubords_rp" (one argument, "ADD" or "EDIT").
void registerClubMembershipModules(core::Modules& modules);

}  // namespace quorvane::clubs
