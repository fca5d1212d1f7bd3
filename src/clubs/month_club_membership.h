#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "clubs/month_club_membership_rules.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

// --- the texts of the month-club membership screen -------------------------------------------
inline constexpr std::string_view kMembershipCaption = "Order Entry";
inline constexpr std::string_view kMembershipHeading = "Club Membership";
inline constexpr std::string_view kNoClubChosenText = "You must select a Orvello club.";
inline constexpr std::string_view kNoOrvlcustNumberText =
    "ERROR: Unable to get a unique orvlcust.ocnum";
inline constexpr std::string_view kChosenClubGoneText = "Warning!  Club was not found!";
inline constexpr std::string_view kClubNotInTableText =
    "ERROR 123: Unable to locate club record in ORVELLOS table.";
inline constexpr std::string_view kSecondaryRefusedText =
    "You can only add a membership for a secondary club if the customer is already an active "
    "member of a primary club";
inline constexpr std::string_view kChangeEndingText =
    "Change the ending month and year automatically?";
inline constexpr std::string_view kHoldStartEmptyText =
    "You cannot leave the Hold Start Date empty with the 'Put on Hold' checked.";
inline constexpr std::string_view kHoldEndEmptyText =
    "You cannot leave the Hold End Date empty with the 'Put on Hold' checked.";
inline constexpr std::string_view kSaveChangesText = "Save Changes?";
/// The unsaved-change questions of the moves: First and Previous, Next and New, Last.
inline constexpr std::string_view kSaveMembershipText = "Save changes made to this membership?";
inline constexpr std::string_view kSaveMembershipNextText = "Save changes made to this Membership?";
inline constexpr std::string_view kSaveOrderText = "Save changes made to this order?";
inline constexpr std::string_view kCancelThisMembershipText = "Cancel this Membership?";
inline constexpr std::string_view kReactivateText = "Reactivate this Membership?";
inline constexpr std::string_view kTransferText =
    "Transfer this membership to a different club (effective today)?";
inline constexpr std::string_view kTransferFailedText = "ERROR 201: Unable to save current record.";
inline constexpr std::string_view kDateSelectTip = "Press <F4> to activate DATE SELECT screen.";
/// Shown by a save of a stored membership that was removed meanwhile (a customer merge or
/// deletion at another workstation): nothing is stored.
inline constexpr std::string_view kOrvlcustGoneText =
    "This membership is no longer in the ORVLCUST table.";
/// The refusals of the month and year fields.
inline constexpr std::string_view kStartMonthText = "Please enter a month from 1 to 12.";
inline constexpr std::string_view kEndMonthText =
    "Please enter an ending month from 1 to 12, or 0 when the membership has no end.";
inline constexpr std::string_view kYearText = "Please enter a year from 1900 to 2099.";
inline constexpr int64_t kFirstYear = 1900;
inline constexpr int64_t kLastYear = 2099;

/// The four month and year fields of the membership dates.
enum class MonthField { StartMonth, StartYear, EndMonth, EndYear };

/// The method-of-payment text of an `ocmop` code ("None" for any other code).
[[nodiscard]] std::string paymentTextOf(std::string_view ocmop);
/// The code of a method-of-payment text (blank for any other text).
[[nodiscard]] std::string paymentCodeOf(std::string_view text);

/// A customer's names as the membership screens show them.
struct MemberNames {
    std::string firstname;
    std::string lastname;
    std::string company;
    /// Company, then first and last name.
    std::string shown() const;
};
/// The names of customer `custnum`; blank for 0 or a customer that is not there.
[[nodiscard]] MemberNames memberNamesOf(core::Session& session, int64_t custnum);

/// The month-club membership screen `clubords` of the customer in the memory variable
/// `custnum`: one `orvlcust` membership at a time, in membership-number order, with the club
/// chosen by name, the dates as months and years, holds, cancellation and transfer. The
/// customer's own record stays locked by the customer screen meanwhile.
class MonthClubMembership : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "clubords";
    std::string_view formName() const override { return kFormName; }

    /// Opens in `aemode` "ADD" (a blank membership) or "EDIT" (the newest membership).
    MonthClubMembership(core::Session& session, std::string_view aemode);

    // --- what the screen shows ---------------------------------------------------------------
    bool adding() const { return m_adding; }
    const platform::Record& copy() const { return m_copy; }
    platform::Record& copy() { return m_copy; }
    int64_t ocnum() const;
    /// "Club Membership No.:": blank for a membership not yet stored.
    std::string ocnumText() const;
    int64_t count() const { return m_count; }
    const std::string& statusText() const { return m_statusText; }
    std::string customerText() const { return m_customer.shown(); }
    std::string shipToText() const { return m_shipTo.shown(); }
    const std::string& clubName() const { return m_clubName; }
    /// The club drop-down: the active clubs in the order they were created, read at opening.
    const std::vector<std::string>& clubChoices() const { return m_clubNames; }
    MonthYear start() const { return m_start; }
    MonthYear end() const { return m_end; }
    int64_t monthField(MonthField field) const;
    const std::string& paymentText() const { return m_paymentText; }
    /// Whether a control is open: "club", "oc_su", "startmonth", "startyear", "endmonth",
    /// "endyear", "advert", "ocadvert", "ocsalesid2", "ocsalesid3", "giftmember", "payment",
    /// "forcecc", "onhold", "ochold_st", "ochold_end", "ochold_res", "shipto", "exit",
    /// "newcall", "new", "cancel", "transfer", "save", "undo", "first", "previous", "next",
    /// "last".
    bool enabled(std::string_view control) const;
    /// The control the cursor goes to after the last command (empty: where it was).
    const std::string& focus() const { return m_focus; }
    /// A date or text field of the copy as its box shows it (dates MM/DD/YYYY).
    std::string text(std::string_view field) const;
    /// The unsaved-change test: a stored field differs from the copy (a membership not yet
    /// stored always counts as changed). Run after UnPrepareDisplay.
    [[nodiscard]] bool changed() const;

    // --- edits ---------------------------------------------------------------------------------
    /// A club chosen by name in the drop-down (empty clears the choice).
    void chooseClub(std::string_view name);
    /// Leaving a month or year field with `typed` in it; false, after its message and with
    /// the field as it was, for a month outside 1 to 12 (0 allowed for the end month), a
    /// year outside 1900 to 2099 (0 allowed for the end year) or text that is no number.
    bool enterMonthField(MonthField field, std::string_view typed);
    /// F4 in a month or year field: the date picker; the date chosen fills that field's
    /// month and year.
    void chooseMonthDate(MonthField field);
    /// Leaving "Signup  Date:" or a hold date with `typed` (MM/DD/YYYY); false for text that
    /// is no date and, while "Put on hold?" is ticked, for an empty hold date (with its
    /// message); the copy then keeps the date it had.
    bool enterDate(std::string_view field, std::string_view typed);
    /// F4 in "Signup  Date:" or a hold date: the date picker on that date.
    void chooseDate(std::string_view field);
    /// A text field as typed: "ochold_res", "ocadvert", "ocsalesid2", "ocsalesid3" (the last
    /// three upper case).
    bool setText(std::string_view field, std::string_view typed);
    void setGift(bool on);
    void setForceDuplicates(bool on);
    void setPaymentText(std::string_view text) { m_paymentText = std::string(text); }
    /// "Put on hold?" ticked or cleared.
    void setOnhold(bool on);
    /// Leaving "Source Key:"; false (cursor kept) for a key no source key begins with.
    bool leaveAdvert();
    /// Leaving a sales ID field; false (cursor kept) for an ID that is no login ID.
    bool leaveSalesId(std::string_view field);
    /// The "Source Key:" button: the look-up's choice becomes the key.
    void advertLookup();
    /// The "Ship To:" button: the ship-to step, then the customer's relock.
    void shipTo();

    // --- commands ------------------------------------------------------------------------------
    /// Stores the copy: 0, or -1 with the reason shown.
    [[nodiscard]] int SaveRec();
    void save();
    void exit();
    void newCall();
    void undo();
    void first();
    void previous();
    void next();
    void last();
    void newMembership();
    /// Cancel, or Reactivate for a cancelled membership.
    void cancelMembership();
    void transfer();

private:
    enum class Move { First, Previous, Next, Last };

    void readCustomer();
    void blankMembership();
    void load(const platform::Record& row);
    void showMoved();
    void PrepareDisplay();
    void UnPrepareDisplay();
    void DisplayActive();
    void DisplayCancelled();
    void DisableEditFields();
    void EnableEditFields();
    void SetVideoButtons();
    void CountMemberships();
    void AddMembership(bool transfer);
    void step(Move move);
    /// The unsaved-change step before a move or New: false when a save was wanted and failed.
    bool settleChanges(std::string_view question);
    void leave(bool autoexit);
    void open(std::initializer_list<const char*> controls, bool on);
    int64_t clubMonths() const;
    /// A month or year field now `moved`: the end takes it as it is; a changed start moves
    /// `oc_start` and offers to move the end with it.
    void moveMonths(MonthField field, MonthYear moved);

    core::Session& m_session;
    int64_t m_custnum = 0;
    bool m_adding = false;
    platform::Record m_copy;
    /// The stored membership shown before New or a transfer began a new one (0: none).
    int64_t m_beforeNew = 0;
    MemberNames m_customer;
    MemberNames m_shipTo;
    std::vector<std::string> m_clubNames;
    std::string m_clubName;
    MonthYear m_start;
    MonthYear m_end;
    std::string m_paymentText;
    std::string m_statusText;
    int64_t m_count = 0;
    std::map<std::string, bool, std::less<>> m_enabled;
    std::string m_focus;
};

/// Opens the membership screen in `aemode` for the customer of the memory variable `custnum`;
/// sets the memory variable `autoexit` as the screen was left.
void clubords(core::Session& session, std::string_view aemode);

/// Registers "clubords" (one argument, "ADD" or "EDIT") and "orvlview".
void registerMonthClubMembershipModules(core::Modules& modules);

}  // namespace quorvane::clubs
