#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/report/report_layout.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"

namespace quorvane::purchasing {

// --- texts of the search and the filter ------------------------------------------------------
inline constexpr std::string_view kVendorSearchTitle = "Vendor Search";
inline constexpr std::string_view kVendorFilterTitle = "Filter Vendors";
inline constexpr std::string_view kVendorForceOutText =
    " Sorry, but Dravikpro is being shutdown. Sorry for the inconvenience ";
inline constexpr std::chrono::seconds kVendorForceOutTime{10};
inline constexpr std::string_view kLocatingVendorsText = "Locating vendors ...";
inline constexpr std::string_view kNoMatchingRecordsText = "No matching records found.";
inline constexpr std::string_view kNoMatchingVendorsText = "No matching vendors found.";
inline constexpr std::string_view kInvalidSkuText = "Invalid SKU - please reenter.";
inline constexpr std::string_view kSkuWithoutVendorText =
    "Entered SKU is not currently assigned to a vendor.";
inline constexpr std::string_view kCannotLockVendorText = "Cannot lock vendor record.";
inline constexpr std::string_view kSelectVendorFirstText = "You must select a vendor first.";
inline constexpr std::string_view kClearCriteriaQuestion = "Clear Vendor search criteria?";
/// The headings of the filter's list: one row per purchase order, or per vendor.
inline constexpr std::string_view kFilterPoHeading =
    " PO #    PO Date   --               Vendor #     Vendor (Company)             City            "
    "                       Phone  ";
inline constexpr std::string_view kFilterVendorHeading =
    "Vendor Number          Vendor (Company)                 City                                 "
    "Phone";
/// The report layout of the filter's Print.
inline constexpr std::string_view kVendorsLayout = "Vendors";

/// The memory variables of the criteria; each has a saved copy named with an "x" before.
inline constexpr std::string_view kCriterionLastName = "vendor_search_contact_last_name";
inline constexpr std::string_view kCriterionCompany = "vendor_search_company_name";
inline constexpr std::string_view kCriterionZipcode = "vendor_search_zipcode";
inline constexpr std::string_view kCriterionPhone = "vendor_search_phone_number";
inline constexpr std::string_view kCriterionSku = "vendor_search_sku_number";
inline constexpr std::string_view kCriterionVendor = "vendor_search_vendor_number";
inline constexpr std::string_view kCriterionPo = "vendor_search_purchase_order_number";
inline constexpr std::array<std::string_view, 7> kCriteria = {
    kCriterionLastName, kCriterionCompany, kCriterionZipcode, kCriterionPhone,
    kCriterionSku,      kCriterionVendor,  kCriterionPo};

/// One line of a vendor list: the vendor and the line shown.
struct VendorListRow {
    int64_t vendornum = 0;
    int64_t po_number = 0;  // the filter's purchase-order rows
    std::string company;
    std::string line;
    friend bool operator==(const VendorListRow&, const VendorListRow&) = default;
};

/// The digits of two phone texts agree over the length of the shorter, and the vendor's
/// phone has at least one digit (the search's phone rule).
[[nodiscard]] bool phoneDigitsMatch(std::string_view vendorPhone, std::string_view criterion);

/// The search's list line of a vendor: number in 8, 2 blanks, company (20), a blank, city
/// (10), a blank, phone, a blank, ZIP code.
[[nodiscard]] std::string vendorSearchLine(int64_t vendornum, std::string_view company,
                                           std::string_view city, std::string_view phone,
                                           std::string_view zipcode);

/// The vendor search (form "vendor_search", "Vendor Search"): criteria in the launcher's
/// memory variables, a list that grows with each search until CLEAR, and the vendor screen
/// opened on the vendor chosen. Criteria are bound into the query, never written into it.
class VendorSearch : public platform::ScreenModel {
public:
    explicit VendorSearch(core::Session& session);
    ~VendorSearch() override;
    VendorSearch(const VendorSearch&) = delete;
    VendorSearch& operator=(const VendorSearch&) = delete;

    static constexpr std::string_view kFormName = "vendor_search";
    std::string_view formName() const override { return kFormName; }

    /// The opening: the force-out check (the user logged out and the screen closed), the
    /// criteria and their copies emptied, the list emptied, the hot keys armed.
    void open();

    // --- the criteria -----------------------------------------------------------------
    [[nodiscard]] int64_t vendorNumber() const;
    [[nodiscard]] int64_t purchaseOrderNumber() const;
    [[nodiscard]] std::string phone() const;
    [[nodiscard]] std::string zipcode() const;
    [[nodiscard]] std::string lastName() const;
    [[nodiscard]] std::string company() const;
    [[nodiscard]] std::string sku() const;
    void setVendorNumber(int64_t number);
    void setPurchaseOrderNumber(int64_t number);
    void setPhone(std::string_view text);
    void setZipcode(std::string_view text);  // upper case
    void setLastName(std::string_view text);
    void setCompany(std::string_view text);
    void setSku(std::string_view text);  // upper case
    /// Entering the phone: an empty one shows the empty pattern.
    void enterPhone();
    /// Leaving the vendor number: an unknown number is refused (the focus stays); a known
    /// one runs the search and opens the vendor.
    void leaveVendorNumber();
    /// Leaving the purchase-order number: a number runs the search, which opens its vendor.
    void leavePurchaseOrderNumber();
    /// Leaving the SKU: its vendor becomes the vendor-number criterion and is opened.
    void leaveSku();

    // --- the list ---------------------------------------------------------------------
    const std::vector<VendorListRow>& rows() const { return m_rows; }
    int highlighted() const { return m_highlight; }
    void highlight(int row);
    const std::string& focus() const { return m_focus; }
    void setFocus(std::string_view control) { m_focus = std::string(control); }
    bool hotKeysArmed() const { return m_armed; }

    // --- commands ---------------------------------------------------------------------
    /// "Search <F8>".
    void vendor_search();
    /// "CLEAR" (asks first) and the clearing after a return from the vendor screen.
    void clear_search(bool ask);
    /// "RESTORE <F9>".
    void restore_search();
    /// "Select <F10>" and a double-click: the highlighted vendor in the vendor screen.
    void edit_vendor();
    /// "New <F12>".
    void add_vendor();
    /// "Filtered List <F7>".
    void filter_vendor_list();
    /// "Exit", ESC and the menu's Exit.
    void exit_form();
    void set_hot_keys(std::string_view onOff);
    /// A key while the screen is active: F7, F8, F9, F10, F12 or ESC; false for others or
    /// while the keys are disarmed.
    bool pressKey(std::string_view key);
    /// The Help items of the menu bar: the module named ("manual", "osmessod", "about").
    void help(std::string_view module);

private:
    void run(const std::function<void()>& command);
    /// One search pass added below the list (`po` is the purchase-order criterion); the rows
    /// it found.
    int searchPass(int64_t po);
    /// The search of the button; `openFound` opens the first vendor the pass found.
    void search(bool openFound);
    void openRow(int row, int64_t po_number);
    void emptyCriteria(bool copiesToo);

    /// The search's SQL pieces, made once for the vendor table they name.
    struct SearchSql {
        const platform::Table* table = nullptr;
        const platform::TableSchema* schema = nullptr;
        std::string source;  // the table's SQL name
        std::string select;  // "SELECT <the list's columns> FROM <source> v WHERE "
        std::string order;   // " ORDER BY company, vendornum"
        std::string vendornum, c1lastname, company, zipcode;  // "v.<column>"
    };
    const SearchSql& searchSql(const platform::Table& vendor);

    core::Session& m_session;
    std::vector<VendorListRow> m_rows;
    int m_highlight = -1;
    std::string m_focus = "company";
    bool m_armed = false;
    SearchSql m_sql;
};

/// The filter (form "vendor_filter", "Filter Vendors"): vendors or their purchase orders by
/// activity, entry date, open purchase orders and items ordered, in the work table
/// `filtered_vendors`, printed through the layout "Vendors".
class VendorFilter : public platform::ScreenModel {
public:
    explicit VendorFilter(core::Session& session);
    ~VendorFilter() override;
    VendorFilter(const VendorFilter&) = delete;
    VendorFilter& operator=(const VendorFilter&) = delete;

    static constexpr std::string_view kFormName = "vendor_filter";
    std::string_view formName() const override { return kFormName; }

    /// The opening: empty result, the range "Month To Date", the item box hidden.
    void open();

    bool activeOnly() const { return m_activeOnly; }
    bool enteredRange() const { return m_enteredRange; }
    bool openPosOnly() const { return m_openPos; }
    bool poItems() const { return m_poItems; }
    bool includeClosed() const { return m_includeClosed; }
    const std::string& item() const { return m_item; }
    /// The item box and "Include closed Items?" are shown.
    bool itemBoxShown() const { return m_poItems; }
    void setActiveOnly(bool on) { m_activeOnly = on; }
    /// Ticking opens the date-range dialog; a cancelled dialog unticks the box again.
    void setEnteredRange(bool on);
    void setOpenPosOnly(bool on) { m_openPos = on; }
    void setPoItems(bool on);
    void setIncludeClosed(bool on) { m_includeClosed = on; }
    void setItem(std::string_view text);  // upper case

    /// The heading above the list, by the kind of rows of the last Find.
    [[nodiscard]] std::string_view heading() const;
    const std::vector<VendorListRow>& rows() const { return m_rows; }
    int highlighted() const { return m_highlight; }
    void highlight(int row);
    const std::string& focus() const { return m_focus; }

    /// "Find" (`set_vendor_filter`).
    void set_vendor_filter();
    void clear_vendor_filter();
    /// "Print": Find, then the report "Vendors" in preview when there are rows.
    void print();
    /// A double-click in the list: the row's vendor in the vendor screen, then Find again.
    void edit_vendor();
    void exit_form();
    /// The Help items of the menu bar.
    void help(std::string_view module);

    /// The result table (a work area `filtered_vendors`).
    platform::WorkTable& filteredVendors();

private:
    void run(const std::function<void()>& command);
    void find();

    core::Session& m_session;
    bool m_activeOnly = true;
    bool m_enteredRange = false;
    bool m_openPos = false;
    bool m_poItems = false;
    bool m_includeClosed = false;
    bool m_poRows = false;  // the last Find listed purchase orders
    std::string m_item;
    std::vector<VendorListRow> m_rows;
    int m_highlight = -1;
    std::string m_focus;
};

/// Locks and opens the vendor of a list row as the search and the filter open it: false
/// after "You must select a vendor first.", "Vendor number: n not found." or "Cannot lock
/// vendor record.". `po_number` is the purchase order the vendor screen opens at once.
bool openListedVendor(core::Session& session, int64_t vendornum, int64_t po_number);

/// The launcher `vendor`: the criteria and `po_number` made empty for the time of the
/// search, the `vendor` table on its number order, and the search shown until it closes.
void vendor(core::Session& session);

/// Adds the layout "Vendors" (the filter's Print) to the catalog.
void addVendorsLayout(platform::ReportCatalog& catalog);

}  // namespace quorvane::purchasing
