#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "customers/phone_entry.h"
#include "customers/county_lookup.h"
#include "platform/crypto/secret.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "shell/look_and_feel.h"

namespace quorvane::customers {

struct CustomerEdit;

// --- the screen's own texts -----------------------------------------------------------
inline constexpr std::string_view kInUseText1 = " This customer is in use by another person. ";
inline constexpr std::string_view kInUseText2 =
    " We could not lock the customer with customer number: ";
inline constexpr std::string_view kDoNotPhoneText = "*** Do Not Phone***";
inline constexpr std::string_view kCountryTip = "Press <F8> to lookup country";
inline constexpr std::string_view kCountryStatusText = "Press <F8> to lookup country.";
inline constexpr std::string_view kCityButtonTip =
    "Calls screen that allows you to add a city or choose from multiple cities for the "
    "entered zip code";
inline constexpr std::string_view kInvalidCountryText = "Invalid Country Code!";
inline constexpr std::string_view kOverwriteStateText =
    "Overwrite state with first 2 characters of province?";
inline constexpr std::string_view kMissingDotText =
    "ERROR: Missing '.' - Reenter or Clear Field to Continue";
inline constexpr std::string_view kMissingAtText =
    "ERROR: Missing '@' - Reenter or Clear Field to Continue";
inline constexpr std::string_view kSourceKeyNotFoundText = "Unable to locate this source key.";
inline constexpr std::string_view kSourceKeyExpiredText =
    "Unable to select this source key because it has expired.  Please select another.";
inline constexpr std::string_view kAlsoLockedText =
    "This record is also locked!  Exit application and start again.";
inline constexpr std::string_view kCancelChangesText = "Cancel Changes?";
inline constexpr std::string_view kDeleteEntryText = "Delete Entry?";
inline constexpr std::string_view kInactiveNewOrderText =
    "Customer is currently inactive.  You cannot add an order to an incative customer. Make "
    "Active?";
inline constexpr std::string_view kInactiveText = "Customer is currently Inactive.  Make Active?";
inline constexpr std::string_view kSearchArchivesText =
    "No orders were found in the main data files. Search the archives?";
inline constexpr std::string_view kNoOrdersText = "No Orders on file for this customer.";
inline constexpr std::string_view kCustomFormText = "Custom form has not been created.";
/// The argument the comments list is run with from this screen.
inline constexpr std::string_view kCallerName = "CUSTOMER SCREEN";

/// The fields entered through kPhoneMask.
inline constexpr std::array<std::string_view, 4> kPhoneFields = {"phone", "fax", "evephone",
                                                                 "cellphone"};
/// The fields shaded in short entry ("countrynm" is the country-name box).
inline constexpr std::array<std::string_view, 10> kShortEntryFields = {
    "company", "fax",   "province", "salutation", "evephone",
    "cellphone", "title", "country", "url",       "countrynm"};
/// The shade of short entry: red, green and blue 65 each, as a colour number.
inline constexpr int kShortEntryShade = 65 + 256 * 65 + 65536 * 65;
/// The entry fields that take the look-and-feel settings.
inline constexpr std::array<std::string_view, 20> kLookFields = {
    "firstname", "lastname", "company",  "addr",  "addr2",     "city",       "state",
    "zipcode",   "country",  "phone",    "fax",   "email",     "custadvert", "province",
    "evephone",  "cellphone", "url",     "salutation", "title", "countycode"};
/// The control that opens the source-key look-up (focus goes there from an empty key).
inline constexpr std::string_view kSourceKeyButton = "cmdSourceKey";

/// How a field was left: the short-entry jumps depend on it.
enum class LeaveKey { Other, Enter, Tab };

/// One row of the payment-method list `amethods`.
struct PaymentMethod {
    std::string pmtmethod;  // the name shown
    std::string methodkey;  // the key letter stored in `cardtype`
    std::string mask;       // the card-number mask

    friend bool operator==(const PaymentMethod&, const PaymentMethod&) = default;
};

/// One purchase type offered on the details screen.
struct PurchaseType {
    int64_t typeNum = 0;
    std::string purchType;

    friend bool operator==(const PurchaseType&, const PurchaseType&) = default;
};

/// One line of the notes list (the rows of `ccmtstmp`, newest first).
struct CommentLine {
    int64_t custcmtnum = 0;
    std::string text;  // entry date as MM/DD/YYYY, two blanks, the title

    friend bool operator==(const CommentLine&, const CommentLine&) = default;
};

/// The enabling of the Record menu's four moves (the buttons stay enabled).
struct RecordMenuState {
    bool first = true;
    bool previous = true;
    bool next = true;
    bool last = true;

    friend bool operator==(const RecordMenuState&, const RecordMenuState&) = default;
};

/// The customer screen (form "customer"): one customer of `cust` at a time, in mode "EDIT"
/// on a stored customer it holds record-locked, or "ADD" on a new entry (number -1) that is
/// stored at its first save. It edits a copy of the row; commands that leave the customer
/// (navigation, the order actions, Add, comments) save it first and stop when the save is
/// refused. While it is open the session's `cust` table stands on the shown customer, and
/// the screens it opens by name reach it through active().
class CustomerScreen : public platform::ScreenModel {
public:
    /// `mode` "ADD" or "EDIT"; in "EDIT" the session's `cust` stands on the customer.
    CustomerScreen(core::Session& session, std::string mode);
    ~CustomerScreen() override;
    CustomerScreen(const CustomerScreen&) = delete;
    CustomerScreen& operator=(const CustomerScreen&) = delete;

    static constexpr std::string_view kFormName = "customer";
    std::string_view formName() const override { return kFormName; }

    /// The customer screen open in the session (the one screens opened over it work on);
    /// nullptr when none is open.
    [[nodiscard]] static CustomerScreen* active(core::Session& session);

    /// The opening steps, before and as the form loads (the lock of an existing customer
    /// with one attempt, the copy, ticklers, the purchase-type expiry, the flagged comments,
    /// the order the search found). False when the screen is not to show: the lock was
    /// refused (the in-use message has been shown) or the order opened from the search
    /// ended with "Save (New Call)" (closed() is then true too).
    [[nodiscard]] bool open();
    /// The end of the screen, however it closes: releases this session's record locks in
    /// `cust`, `orders`, `payments` and `items`; forgets active(). Runs once; the destructor
    /// runs it when no one did.
    void end();
    /// The screen became the active window: the sort order is applied again and the menu
    /// bar put up.
    void activated();

    // --- the edit copy ------------------------------------------------------------------
    /// "ADD" or "EDIT".
    const std::string& mode() const;
    /// A field of the edit copy (any field of `cust`). The card number is only ever the
    /// masked text; `cvv2` is always empty (a typed code lives in the call's secret value).
    [[nodiscard]] platform::Value value(std::string_view field) const;
    /// The field as the entry box shows it (numbers without blanks, dates MM/DD/YYYY,
    /// logicals "T"/"F"; `custnum` in ten digits).
    [[nodiscard]] std::string text(std::string_view field) const;
    /// Typing into a field: text cut to the field's width without leading and trailing
    /// blanks (`state`, `zipcode`, `country`, `custadvert` in upper case); a phone takes
    /// only what its mask allows. False (nothing changed) when the value is refused (letters
    /// in a phone's digits, text that is no number in a number field). A check box that
    /// redraws the screen (`donotphone`, `business`) just changes here: the display flags
    /// follow the copy. `cvv2` goes to the call's secret value, `cardnum` is kept only as
    /// its masked text.
    bool setValue(std::string_view field, const platform::Value& value);
    /// Leaving a field: the checks and fills of its row (case, ZIP code, country, county,
    /// province, e-mail, source key, short-entry jumps). False when the field keeps the
    /// focus (a message has been shown). Afterwards focusRequest() may name where focus goes.
    bool leaveField(std::string_view field, LeaveKey key = LeaveKey::Other);
    /// Where the focus is to go after the last command or leaveField (a field name or
    /// kSourceKeyButton); empty for the natural tab order. Taking it clears it.
    [[nodiscard]] std::string takeFocusRequest();
    /// The edit copy and what the save needs beside it (for the details screen).
    CustomerEdit& edit();
    const CustomerEdit& edit() const;

    // --- display values -----------------------------------------------------------------
    /// `curcusttype`: "Prospect", "Ordered", "Ship To" or "Unknown".
    const std::string& curcusttype() const { return m_curcusttype; }
    /// 1, 2, 3 or 0 with the type word.
    int custTypeNumber() const { return m_custTypeNumber; }
    /// The payment-method list.
    const std::vector<PaymentMethod>& amethods() const { return m_amethods; }
    /// `tmpcardtype`: the row (from 1) of the default method in amethods(), 0 for none.
    int tmpcardtype() const { return m_tmpcardtype; }
    void setTmpcardtype(int row);
    /// `countrynm`, `curcounty`.
    const std::string& countrynm() const { return m_countrynm; }
    const std::string& curcounty() const { return m_curcounty; }
    /// The purchase types in type-number order, the current one's number and its name
    /// (`c_cust_purchase_type`).
    const std::vector<PurchaseType>& purchaseTypes() const { return m_purchaseTypes; }
    int64_t currentPurchaseType() const { return m_currentPurchaseType; }
    const std::string& c_cust_purchase_type() const { return m_purchaseTypeName; }
    /// Chooses a purchase type by its number (the details screen); false for none such.
    bool setPurchaseType(int64_t typeNum);
    /// The notes list.
    const std::vector<CommentLine>& commentLines() const { return m_commentLines; }
    /// "Total Number of Customers:": rows of `cust` when the screen opened, as 9,999,999.
    int64_t totalCustomers() const { return m_totalCustomers; }
    std::string totalCustomersText() const;
    /// The totals panel.
    std::string grossText() const;         // "Gross Sales:"
    std::string lastOrderedText() const;   // "Last Ordered:" MM/DD/YYYY, empty for none
    std::string lastSourceText() const;    // "Last Source:"
    std::string ordersText() const;        // "# of Orders:"
    std::string avgOrderText() const;      // "Avg. Order:" as 99999999.99
    /// The warning kDoNotPhoneText shows exactly while "Do Not Phone" is ticked.
    bool doNotPhoneVisible() const;
    /// "Order History <F5>": disabled for a type other than 'O' with `ord_freq` 0.
    bool orderHistoryEnabled() const;
    /// "Set Look and Feel Settings" is visible for the support login in debug mode only.
    bool lookAndFeelVisible() const;
    /// The look the entry fields of kLookFields take (read on opening and after the form).
    const shell::EntryFieldLook& entryFieldLook() const { return m_look; }
    /// True while the short-entry shade is on (mode "ADD" opened with the setting): the
    /// fields of kShortEntryFields are drawn with kShortEntryShade.
    bool shortEntryShaded() const { return m_shaded; }
    bool shaded(std::string_view field) const;

    // --- menu ---------------------------------------------------------------------------
    /// The Record menu's enabling after the last move.
    const RecordMenuState& recordMenu() const { return m_recordMenu; }
    /// The sort order ticked: 'C', 'L', 'Z' or 'O'.
    char sortOrder() const { return m_sortOrder; }
    /// Counts each time the customer menu bar is to be put up (opening, activation, F3,
    /// after order entry); the view rebuilds its menu bar when it changes.
    int menuGeneration() const { return m_menuGeneration; }
    /// F3: the customer menu bar again.
    void showMenuBar() { ++m_menuGeneration; }
    /// Counts each redraw the model asks for (another customer shown, totals changed).
    int redrawGeneration() const { return m_redrawGeneration; }

    // --- commands of the screen ---------------------------------------------------------
    /// File "Save": SaveRec; 0 stored (mode "EDIT"), -1 refused (message shown).
    [[nodiscard]] int save();
    /// "Save" button: SaveRec, then the screen closes; false (stays) on a refusal.
    bool saveAndExit();
    /// "Cancel", File "Exit": asks "Cancel Changes?" when the copy differs from the row (a
    /// new entry always does); true when the screen closed.
    bool exitScreen();
    /// Navigation in the sort order; each saves first. False when nothing moved (a refused
    /// save, a refused lock: the shown row stays, still locked).
    bool firstRec();
    bool prevRec();
    bool nextRec();
    bool lastRec();
    /// Sort order 'C', 'L', 'Z' or 'O' (anything else 'C'); kept in `msortorder`.
    void setSortOrder(char order);

    // --- fields' buttons ----------------------------------------------------------------
    /// F8 in the country field: `ctrylkup`; a chosen code replaces the field.
    void lookupCountry();
    /// The "County" button.
    void chooseCounty();
    /// The "City/St/Zip:" button.
    void citySelect();
    /// The "Source Key:" button: `advtlkup`; a chosen key replaces the field.
    void sourceKeyLookup();

    // --- actions ------------------------------------------------------------------------
    /// New order 'S' standard, 'Z' zero value, 'R' refund.
    void newOrder(char kind);
    /// "Order History <F5>", F5.
    void orderLkup();
    /// Process "Order History".
    void orderHist();
    /// "Add", Edit "Add a Customer". False when the shown customer's save was refused.
    bool addCust();
    /// "Delete", Edit "Delete Customer". True when an entry was deleted or abandoned.
    bool delCust();
    /// "Email".
    void email();
    /// Process "Print Customer Details".
    void printCustDtl();
    /// Process "Print Label".
    void printLabel();
    /// "View All".
    void viewAll();
    /// "Add/Edit" beside the notes list, or a line of the list chosen.
    void comments();
    /// "Details <F6>", F6.
    void details();
    /// F12.
    void customInfo();
    /// "Set Look and Feel Settings".
    void lookAndFeel();
    /// The Help menu: "manual" (help topic 4, also F1), "osmessod" or "about".
    void help(std::string_view module);

    // --- for the screens opened over this one -----------------------------------------
    /// PrepareDisplay: the display values from the copy, the notes list rebuilt.
    void PrepareDisplay();
    /// UnPrepareDisplay: the chosen method's key and the current purchase type into the copy.
    void UnPrepareDisplay();

    // --- for the details screen ---------------------------------------------------------
    /// Makes the stored customer of a number the shown one, as a move does: its row is
    /// locked before the shown one is let go, then read into the copy and its display
    /// prepared (mode "EDIT"). False when it is not on file (message shown) or its lock is
    /// refused (LockRec's message): the shown customer stays, still locked.
    bool showCustomer(int64_t custnum);
    /// Reads the shown customer's stored row into the copy again and prepares the display.
    void rereadShown();
    /// Reads one field of the shown customer's stored row into the copy (and what was
    /// loaded), every other change of the copy kept.
    void rereadField(std::string_view field);
    /// The customer's editing ends and the screen closes (back to the search): the shown
    /// row is let go.
    void endForNewCall();
    /// Asks the view to draw the screen again.
    void refreshDisplay() { redraw(); }

private:
    enum class Move { First, Previous, Next, Last };

    /// Runs a command of the screen under the model's guard (once, when commands nest).
    void command(const std::function<void()>& steps);

    platform::Table* cust();
    bool standOnShown();
    bool openSteps();
    void closeScreen();
    void clearCallCard();
    void blankEntry(bool fromSearch);
    void popUpFlaggedComments();
    static std::string commentColumns(const platform::Table& comments);
    void openSearchOrder();
    void buildPaymentMethods();
    void buildPurchaseTypes();
    void rebuildComments();
    std::optional<std::string> countryName(std::string_view code);
    void applyLook();
    void applyCase(std::string_view field);
    bool leaveZipcode();
    bool switchToDuplicate(int64_t custnum);
    bool leaveCountry();
    bool leaveCounty();
    bool leaveProvince();
    bool leaveEmail();
    bool leaveSourceKey(LeaveKey key);
    void shortEntryJump(std::string_view field, LeaveKey key);
    int saveSteps();
    bool moveTo(Move move);
    void showRow();
    void blankAfterDelete();
    bool runOrderEntry(const std::string& mode, int64_t ordernum);
    void recalcTotals();
    void orderHistSteps();
    void readBackAfterComments();
    void withCommentsText(const std::string& text, const std::vector<platform::Value>& arguments);
    void setFocus(std::string field) { m_focus = std::move(field); }
    void redraw() { ++m_redrawGeneration; }

    core::Session& m_session;
    std::unique_ptr<CustomerEdit> m_edit;
    int64_t m_shownRecno = 0;  // the `cust` row shown (and locked); 0 for a new entry
    std::optional<platform::Secret> m_pendingCard;  // a card number typed, stored by the save
    std::string m_curcusttype = "Unknown";
    int m_custTypeNumber = 0;
    std::vector<PaymentMethod> m_amethods;
    int m_tmpcardtype = 0;
    std::string m_countrynm;
    std::string m_curcounty;
    std::vector<PurchaseType> m_purchaseTypes;
    int64_t m_currentPurchaseType = 0;
    std::string m_purchaseTypeName;
    std::vector<CommentLine> m_commentLines;
    int64_t m_totalCustomers = 0;
    shell::EntryFieldLook m_look;
    bool m_shaded = false;
    bool m_shortEntry = false;
    RecordMenuState m_recordMenu;
    char m_sortOrder = 'L';
    int m_menuGeneration = 0;
    int m_redrawGeneration = 0;
    std::string m_focus;
    bool m_ended = false;
    bool m_registered = false;
    bool m_inCommand = false;
    void* m_previousActive = nullptr;
};

/// Runs the customer screen in a mode ("ADD" or "EDIT") and returns when it has closed.
void runCustomerScreen(core::Session& session, const std::string& mode);

/// Registers the module "customer" (one argument, "ADD" or "EDIT").
void registerCustomerScreen(core::Modules& modules);

}  // namespace quorvane::customers
