#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::purchasing {

// --- modes and texts of the vendor screen ----------------------------------------------------
inline constexpr std::string_view kAddMode = "ADD";
inline constexpr std::string_view kEditMode = "EDIT";

inline constexpr std::string_view kVendorTitle = "Vendor Entry";
inline constexpr std::string_view kVendorHeading = "Vendors";
inline constexpr std::string_view kCompanyRequiredText = "A vendor must contain a company name.";
inline constexpr std::string_view kNoVendorNumberText =
    "ERROR - Unable to get a unique vendor number.\r\rSave cancelled.";
inline constexpr std::string_view kWinFaxMissingText =
    "WinFax Pro must be installed before faxing Purchase Orders.";
inline constexpr std::string_view kHasPurchaseOrdersText =
    "You cannot delete a customer who has purchase orders.";
inline constexpr std::string_view kDeleteVendorQuestion = "Delete Vendor?";
inline constexpr std::string_view kVendorLockedText =
    "The selected vendor record is locked by another user!";
inline constexpr std::string_view kSaveChangesQuestion = "Save Changes?";
inline constexpr std::string_view kCancelNewVendorQuestion = "Cancel New Vendor?";
inline constexpr std::string_view kCancelChangesQuestion = "Cancel Changes?";
inline constexpr std::string_view kRecordSavedText = "Record Saved...";
inline constexpr std::string_view kInvalidCountryCodeText = "Invalid Country Code!";
inline constexpr std::string_view kCountryStatusText = "Press <F8> to lookup country.";
inline constexpr std::string_view kCountryTip = "Press <F8> to lookup country";
inline constexpr std::string_view kPrimaryContactTip =
    "Primary contact is used as email or fax receipient address";
inline constexpr std::string_view kSecondaryContactTip =
    "Secondary contact address is printed on purchase order";
inline constexpr std::string_view kExportDataTip = "Add / Edit Export Program Data";
/// An unsaved vendor has no number for the screens that need one; the user is told so
/// when "Save Changes?" was answered No.
inline constexpr std::string_view kSaveVendorFirstText =
    "The vendor must be saved before this option can be used.";
/// The empty phone pattern of "(###) ###-#### XXXXX".
inline constexpr std::string_view kEmptyPhone = "(   )    -          ";
/// The heading of the purchase-order history list.
inline constexpr std::string_view kPoHistoryHeader =
    " PO#          Order Date     Required Date     Received Date      Order Total";
/// The options of "Send P.O. Orders" and "Send Drop Ship Orders".
inline constexpr std::string_view kSendEmail = "Email";
inline constexpr std::string_view kSendFax = "Fax";
inline constexpr std::string_view kSendPrintOnly = "Print Only";
inline constexpr std::string_view kSendExport = "Export";
/// The client code that offers "Send POs to R.V.K?".
inline constexpr int kRvkClientCode = 34;
/// The custom-code hook that replaces the purchase-order screen for a new purchase order.
inline constexpr int kNewPoHook = 11;

/// What the vendor screen lends the screens it opens while it is open: its memory copy of
/// the vendor (the purchase-order screen reads `company`, `sendpo`, `c1email`, `c1fax`,
/// `c1frstname`, `c1lastname`, `sendtorvk`; the export data dialog edits `exp_format` and
/// `export_prg`), the purchase-order copy prepared for New PO / PO History, and the number
/// of a purchase order to open at once. Kept as a session part.
struct VendorMemory {
    platform::Record* vendor = nullptr;             // nullptr while no vendor screen is open
    std::optional<platform::Record> purchaseOrder;  // a `porders` copy
    int64_t po_number = 0;                          // the memory variable `po_number`
};

/// The screens of other parts of purchasing that the vendor screen opens, each called in
/// this one place. Empty members run the module of the system's name instead:
/// "vendor_skus" (vendor number), "vendor_export_data", "purchase_order" (vendor number,
/// "ADD" or "EDIT") and "purchase_order_history" (vendor number); a module not built in
/// shows the "not available" notice. `installedPrinters` lists the workstation's printers
/// for the fax check (none when empty). Kept as a session part, so tests and the program
/// put in their own.
struct VendorScreenLinks {
    std::function<void(core::Session&, int64_t vendornum)> vendorSkus;
    std::function<void(core::Session&)> exportData;
    std::function<void(core::Session&, int64_t vendornum, std::string_view mode)> purchaseOrder;
    std::function<void(core::Session&, int64_t vendornum)> purchaseOrderHistory;
    std::function<std::vector<std::string>()> installedPrinters;
};

/// The enabling of the screen's buttons after a redraw.
struct VendorButtons {
    bool top = false, back = false, next = false, end = false;
    bool add = false, del = false, poHistory = false;
    bool skus = true, newPo = true, save = true, exit = true;
    bool exportData = true;
    friend bool operator==(const VendorButtons&, const VendorButtons&) = default;
};

/// The `vendor` table of the data set on `tag` in its work area (opened when it is not).
/// Throws std::runtime_error when it cannot be opened.
[[nodiscard]] platform::Table& vendorTable(core::Session& session, std::string_view tag);

/// A blank vendor memory copy: number -1, active, the phone fields on the empty pattern.
[[nodiscard]] platform::Record blankVendor(core::Session& session);

/// The country's name from `country`; empty for an empty code or one not in the table.
[[nodiscard]] std::string vendorCountryName(core::Session& session, std::string_view code);

/// The vendor screen (form "vendor", "Vendor Entry"): one vendor at a time, in mode "ADD"
/// on a new entry stored at its first save, or "EDIT" on a stored vendor it holds under
/// its record lock. It edits a memory copy of the row; a save writes only the fields that
/// changed on the screen (with `revised`), so what another procedure wrote meanwhile (a
/// receipt's delivery average) is kept. Browsing is in company order.
class VendorScreen : public platform::ScreenModel {
public:
    /// Opens on the memory copy the caller loaded: in "EDIT" mode `loaded` is the vendor
    /// whose record the caller locked (`vendor` standing on it); in "ADD" mode a blank copy,
    /// the search criteria serving as defaults when `searchDefaults`. `po_number` of the
    /// session's VendorMemory, when not 0, opens that purchase order before the screen shows.
    VendorScreen(core::Session& session, std::string_view mode, platform::Record loaded,
                 bool searchDefaults = true);
    ~VendorScreen() override;
    VendorScreen(const VendorScreen&) = delete;
    VendorScreen& operator=(const VendorScreen&) = delete;

    static constexpr std::string_view kFormName = "vendor";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps 1 to 3 (order, defaults or country name, a purchase order to open).
    void open();

    // --- what the screen shows --------------------------------------------------------
    const std::string& mode() const { return m_mode; }
    const platform::Record& copy() const { return m_copy; }
    /// A field as its entry box shows it.
    [[nodiscard]] std::string text(std::string_view field) const;
    [[nodiscard]] bool logical(std::string_view field) const;
    /// "Vendor No:" (blank while the vendor is new).
    [[nodiscard]] std::string vendorNumberText() const;
    /// "Total Number of Vendors:" as "999,999": every record at opening, deleted ones too.
    [[nodiscard]] std::string totalVendorsText() const;
    const std::string& countryName() const { return m_countryName; }
    /// "Send POs to R.V.K?" is shown for client code 34 only.
    [[nodiscard]] bool rvkShown() const;
    const VendorButtons& buttons() const { return m_buttons; }
    /// The status line (the country's F8 prompt); empty when none.
    const std::string& status() const { return m_status; }
    bool f8Armed() const { return m_f8Armed; }
    /// The control that has the focus, by field name or button ("company", "cmdSave").
    const std::string& focus() const { return m_focus; }
    /// True when the memory copy differs from the vendor as loaded.
    [[nodiscard]] bool dirty() const;

    // --- editing ----------------------------------------------------------------------
    /// Types into a text field; false (nothing changed) for a value the field cannot hold
    /// (too long, not a number). `export_prg` is kept in upper case.
    bool setText(std::string_view field, std::string_view typed);
    void setLogical(std::string_view field, bool value);
    /// "Send P.O. Orders": "Email", "Fax" or "Print Only".
    void setSendPo(std::string_view option);
    /// "Send Drop Ship Orders": "Email", "Fax" or "Export" (Export enables "Export Data").
    void setSendDropShip(std::string_view option);
    void setFocus(std::string_view control) { m_focus = std::string(control); }
    /// Leaving the ZIP code: while the city is empty, a ZIP code that is not empty takes
    /// city and state from the first `zipcodes` row that begins with it.
    void leaveZipcode();
    /// Entering the main phone: an empty one shows the empty pattern.
    void enterPhone();
    /// Entering the country: the F8 prompt.
    void enterCountry();
    /// F8 in the country: the country look-up; a chosen code takes its name.
    void countryLookup();
    /// Leaving the country; false when the code was refused (the focus stays).
    bool leaveCountry();

    // --- commands ---------------------------------------------------------------------
    /// `save_vendor`: true when saved (the mode is "EDIT" then, the record locked).
    bool save_vendor();
    /// File Save of the menu bar: save and "Record Saved..." for a moment; the screen stays.
    void menuSave();
    /// "Add": "Save Changes?" first when the copy changed; then `new_vendor`.
    void add();
    /// `new_vendor`: a new blank vendor in add mode, with the search defaults when asked.
    void new_vendor(bool searchDefaults);
    /// "Delete" (`delete_vendor`).
    void delete_vendor();
    /// Top, Back, Next, End (`change_record_position`: "TOP", "BACK", "NEXT", "END").
    void change_record_position(std::string_view where);
    /// Exit and File Exit ("CANCEL"), Save ("SAVE").
    void exit_form(std::string_view how = "CANCEL");
    /// "SKUs List", "Export Data", "New PO", "PO History".
    void skusList();
    void exportData();
    void newPo();
    void poHistory();
    /// Enabling of the buttons (`set_navigation_buttons`); run on every redraw.
    void set_navigation_buttons();
    /// Opens the purchase order `po_number` of the vendor at once, when it is the vendor's.
    void go_direct_to_purchase_order();

    /// The Help items of the menu bar: the module named ("manual", "osmessod", "about").
    void help(std::string_view module);

    /// The recno of the shown vendor; 0 while it is new.
    int64_t recno() const { return m_recno; }

private:
    void run(const std::function<void()>& command);
    platform::Table& table();
    /// Loads the vendor the table stands on as the shown vendor (locked by the caller).
    void load(platform::Table& vendor);
    /// Asks "Save Changes?" when the copy changed and saves on Yes; false when a save failed.
    bool offerSave();
    /// The vendor number for the screens that need a saved vendor; nullopt (after a message
    /// for a new vendor) when there is none.
    std::optional<int64_t> savedVendorNumber();
    /// Reloads the shown vendor from its record after another screen (the lock is held).
    void reload();
    void release();
    /// One bounded lock request on the table's current row, LockRec's message when refused.
    bool lockTry(platform::Table& vendor);
    /// Prepares the purchase-order copy handed to the purchase-order screens.
    void preparePurchaseOrderCopy(bool keepSendtorvk);
    bool hasPurchaseOrders() const;
    [[nodiscard]] bool faxInstalled();
    bool saveSteps();

    core::Session& m_session;
    std::string m_mode;
    platform::Record m_copy;
    platform::Record m_loaded;  // the vendor as loaded or last saved: what "changed" means
    int64_t m_recno = 0;
    std::string m_countryName;
    int64_t m_total = 0;
    bool m_searchDefaults = true;
    VendorButtons m_buttons;
    std::string m_status;
    bool m_f8Armed = false;
    bool m_exportDataEnabled = true;
    std::string m_focus = "company";
    platform::Record* m_lentBefore = nullptr;
};

/// The vendor screen opened as the search and the filter open it: in "EDIT" mode on the
/// vendor `vendor` stands on (the caller holds its lock), or in "ADD" mode on a blank copy.
void showVendorScreen(core::Session& session, std::string_view mode);

}  // namespace quorvane::purchasing
