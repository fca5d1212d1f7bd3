#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "customers/customer_screen.h"
#include "platform/store/record.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

// --- the screen's own texts -----------------------------------------------------------
inline constexpr std::string_view kDetailsCaption = "Customer Details";
inline constexpr int kDetailsHelpTopic = 11;
inline constexpr std::string_view kNoShipToOrdersText =
    "This customer is not listed as the ship-to customer on any orders.";
inline constexpr std::string_view kPaymentOnAccountNotSavedText =
    " Customer not saved, you cannot enter the Payment on Account. ";
inline constexpr std::string_view kNoClubsSetUpText =
    " There are no clubs set up yet.  You need to add clubs from the settings screen.";
inline constexpr std::string_view kSaveThisCustomerText = "Save this customer?";
inline constexpr std::string_view kRfmTitle = "RFM Scores/Weights";
inline constexpr std::string_view kNoRfmRowsText =
    "There are no weights/scores on record for this customer.";
/// Followed by kRfmNoSettingText or by the setting's value.
inline constexpr std::string_view kRfmMissingText = "Unable to locate RFM file:  ";
inline constexpr std::string_view kRfmNoSettingText =
    "No directory specified in the DATACFG table.";
inline constexpr std::string_view kTodaysDateTip = "Sets Last Contact Date to today's date.";
inline constexpr std::string_view kRfmScoresTip = "Displays RFM scores for this customer.";
inline constexpr std::string_view kMemberText = "Member";
inline constexpr std::string_view kNotMemberText = "Not Member";
/// The title of the window on the stored customer row.
inline constexpr std::string_view kRecordTitle = "Customer Record";

/// A read-only window of rows under column headings: the stored customer record of "View
/// Record" (one row per field) or the RFM scores of a customer (one row per score row).
class DetailsGrid : public platform::ScreenModel {
public:
    static constexpr std::string_view kRecordForm = "customer_record_view";
    static constexpr std::string_view kRfmForm = "rfm_scores";
    static constexpr std::array<std::string_view, 2> kFormNames{kRecordForm, kRfmForm};

    DetailsGrid(std::string_view form, std::string title, std::vector<std::string> headings,
                std::vector<std::vector<std::string>> rows);
    std::string_view formName() const override { return m_form; }

    const std::string& title() const { return m_title; }
    const std::vector<std::string>& headings() const { return m_headings; }
    const std::vector<std::vector<std::string>>& rows() const { return m_rows; }
    void exit() { close(); }

private:
    std::string_view m_form;
    std::string m_title;
    std::vector<std::string> m_headings;
    std::vector<std::vector<std::string>> m_rows;
};

/// The rows "View Record" shows for a stored `cust` row: each field with its value, in the
/// table's order. The safe forms of the card (ciphertext, keyed hash, first six and last
/// four digits) and the security code are left out, the card number is shown masked, and
/// with `hideCard` the card number and expiry are shown blank.
[[nodiscard]] std::vector<std::vector<std::string>> customerRecordRows(const platform::Record& row,
                                                                       bool hideCard);

/// What the RFM scores file gave for one customer.
struct RfmScores {
    std::string message;                         // set when nothing is to be shown
    std::vector<std::string> headings;           // the file's field names, lower case
    std::vector<std::vector<std::string>> rows;  // in ascending `wtsetnum`
};

/// Reads the RFM scores file that `rfm_file` of `datacfg` names (a DBF made outside the
/// system): its undeleted rows of the customer (a number above 0) in ascending `wtsetnum`,
/// every column. `message` is the text to show instead when the setting is empty, the
/// file is not there or cannot be read, or it holds no row of the customer.
[[nodiscard]] RfmScores readRfmScores(core::Session& session, std::string_view setting,
                                      int64_t custnum);

/// One row of the "Catalog's sent" grid.
struct CatalogSent {
    std::string title;     // "  Catalog"
    std::string dateTime;  // "  Date/Time"

    friend bool operator==(const CatalogSent&, const CatalogSent&) = default;
};

/// The customer details screen (form `customer_details`, "Customer Details"), opened over
/// the customer screen. It has no data of its own: its boxes are the customer screen's
/// edit copy, and closing it saves nothing. The buttons that need a stored customer save
/// it through the customer screen first and stop when the save is refused. A card number
/// typed into the card box goes to the customer screen's pending card (vaulted by its
/// save) and the box shows it masked; a typed security code goes only to the call's secret
/// value `vc_todayscc_cvv2num`.
class CustomerDetails : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "customer_details";
    std::string_view formName() const override { return kFormName; }

    CustomerDetails(core::Session& session, CustomerScreen& screen);
    ~CustomerDetails() override;
    CustomerDetails(const CustomerDetails&) = delete;
    CustomerDetails& operator=(const CustomerDetails&) = delete;

    /// The opening: `temp_cat_hist` built, the card box set, the club captions.
    void open();
    /// The end, however the screen closed: a card number still being typed is taken as if
    /// its box were left, and `temp_cat_hist` is dropped.
    void finish();

    // --- the boxes bound to the edit copy ---------------------------------------------
    /// A field of the edit copy.
    [[nodiscard]] platform::Value value(std::string_view field) const;
    /// The field as its box shows it (dates MM/DD/YYYY, empty for an empty date).
    [[nodiscard]] std::string text(std::string_view field) const;
    /// Typing into `termsdesc`, `comments`, `no_case`, `contact_dt`, `cp_expires` or
    /// `entdate`; a date may come as text (MM/DD/YYYY, or blank for none). False (nothing
    /// changed) for another field or a value the field cannot take.
    bool setValue(std::string_view field, const platform::Value& value);

    // --- default payment ------------------------------------------------------------
    /// The payment-method list of the customer screen.
    const std::vector<PaymentMethod>& methods() const;
    /// The row chosen (from 1), 0 for none.
    int method() const;
    /// Chooses a method (0 none); the card box then shows the copy's card number. False
    /// while the card fields are hidden or for a row outside the list.
    bool chooseMethod(int row);
    /// The card-number box: the masked number (empty while no method is chosen) or what is
    /// being typed.
    const std::string& cardBox() const { return m_cardBox; }
    /// Typing into the card box; false while the card fields are hidden.
    bool typeCard(std::string_view typed);
    /// Leaving the card box: a changed box becomes the copy's card number without dashes
    /// (an emptied box clears it); an unchanged one keeps the stored number. False (message
    /// shown, the box stays as typed) for text that is no card number.
    bool leaveCard();
    /// The card expiry box.
    std::string expiry() const;
    bool setExpiry(std::string_view typed);
    /// Leaving the expiry box: validexpire; false (message shown) for a past expiry.
    bool leaveExpiry();
    /// The security-code box: one '*' per digit of the call's code.
    std::string cvvMask() const;
    /// Typing into the security-code box: up to four digits (empty clears the code); false
    /// (nothing changed) for anything else.
    bool setCvv(std::string_view typed);
    /// True while the payment method, card number and expiry are hidden and closed
    /// (editing a stored customer with `hide_ccnum` set).
    bool cardHidden() const { return m_cardHidden; }
    /// The terms list.
    std::vector<std::string> terms() const;
    /// "Balance:" as money with a dollar sign.
    std::string balanceText() const;
    /// "Today's Date": the last contact date becomes today.
    void todaysDate();

    // --- purchase type ----------------------------------------------------------------
    const std::vector<PurchaseType>& purchaseTypes() const;
    int64_t currentPurchaseType() const;
    /// Chooses a purchase type by its number; false for none such.
    bool choosePurchaseType(int64_t typeNum);

    // --- what the screen shows beside the copy ----------------------------------------
    const std::vector<CatalogSent>& catalogsSent() const { return m_catalogs; }
    /// "View Record" is disabled while the customer screen was adding when this opened.
    bool viewRecordEnabled() const { return m_viewRecordEnabled; }
    const std::string& continuityCaption() const { return m_continuityCaption; }
    const std::string& replenishmentCaption() const { return m_replenishmentCaption; }
    /// Counts each redraw the model asks for (the copy read again, another customer shown).
    int redrawGeneration() const { return m_redrawGeneration; }

    // --- buttons ------------------------------------------------------------------------
    void viewRecord();
    void shipTos();
    void paymentOnAccount();
    void rfmScores();
    void continuityClubs();
    void replenishmentClub();
    void demographics();
    /// Help topic 11.
    void help();
    /// The exit button: as leaving the card box first; a refused number keeps the screen
    /// open.
    void exit();

private:
    void buildCatalogsSent();
    void setClubCaptions();
    void resetCardBox();
    /// leaveCard; with `repeatMessage` false the message is not shown again for the text
    /// refused last (the view has shown it as the box was left).
    bool takeCard(bool repeatMessage);
    int64_t custnum() const;
    bool adding() const;
    bool saveCustomer();
    bool buildShipToOrders();
    void openShipToOrder();
    void clubScreen(std::string_view module, bool member);
    void redraw() { ++m_redrawGeneration; }

    core::Session& m_session;
    CustomerScreen& m_screen;
    std::string m_cardBox;
    bool m_cardTyped = false;
    std::string m_refusedCard;  // the card box's text refused last
    bool m_cardHidden = false;
    bool m_viewRecordEnabled = true;
    std::vector<CatalogSent> m_catalogs;
    std::string m_continuityCaption = std::string(kNotMemberText);
    std::string m_replenishmentCaption = std::string(kNotMemberText);
    int m_redrawGeneration = 0;
    bool m_finished = false;
};

/// Runs the details screen over the customer screen open in the session; nothing when none
/// is open.
void runCustomerDetails(core::Session& session);

/// Registers the module "customer_details" (no arguments).
void registerCustomerDetails(core::Modules& modules);

}  // namespace quorvane::customers
