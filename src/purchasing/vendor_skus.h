#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"
#include "purchasing/vendor_pickers.h"

namespace quorvane::purchasing {

// --- the vendor SKU list ------------------------------------------------------------------

inline constexpr std::string_view kVendorSkusTitle = "SKUs list for Vendor: ";
inline constexpr std::string_view kVendorSkusColumns =
    " Sku                             Vendor SKU (UPC)        Description                  "
    "                     Cost     On Hand     Reorder Level  / Qty";

// --- the vendor SKU picker ----------------------------------------------------------------

inline constexpr std::string_view kVendorSkuPickerTitle = "Select SKUs for Vendor: ";
inline constexpr std::string_view kVendorSkuPickerHeading = "Vendor / SKU selection";
inline constexpr std::string_view kSaveVendorSkusQuestion = "Save changes to vendor sku list?";
inline constexpr std::string_view kSavingVendorSkusWait = " Saving vendor sku list ... ";
inline constexpr std::string_view kVendorSkusBusyText =
    "The vendor sku list was not saved: another workstation is changing one of its SKUs. "
    "Nothing was changed; please try again.";

// --- the export data dialog ---------------------------------------------------------------

inline constexpr std::string_view kVendorExportHeading = "Vendor Export Data";
inline constexpr std::string_view kExportFormatCaption = "EXPORT format:";
inline constexpr std::string_view kExportProgramCaption = "EXPORT program:";
inline constexpr std::string_view kExportFormatTip =
    "Format designation for export programs with multiple formats";
inline constexpr std::string_view kExportProgramTip =
    "This is a necessary field if you have chosen EXPORT as the SEND method for Drop "
    "Shipments ";

/// The display line `descline` of one stock record: `sku` (18), 2 blanks, `possku` (18),
/// 2 blanks, the first 24 characters of `defaultdsc`, 2 blanks, `uncost` in 9 positions
/// with 2 decimals, 2 blanks, `onhand` in 8, 2 blanks, `reordlevel` in 8, 1 blank,
/// `reorderqty` in 8 (numbers too wide for their positions show asterisks).
[[nodiscard]] std::string vendorSkuDescline(const platform::Record& skumast);

/// The cursor `vendor_skus` (`vendornum`, `sku`, `descline`): one row per stock record of
/// the vendor, in SKU order.
[[nodiscard]] std::unique_ptr<platform::WorkTable> buildVendorSkus(core::Session& session,
                                                                   int64_t vendornum);

/// The vendor SKU list ("SKUs list for Vendor: "): the vendor's stock records, "Edit
/// List" for the picker, Exit.
class VendorSkuList : public platform::ScreenModel {
public:
    VendorSkuList(core::Session& session, int64_t vendornum);
    ~VendorSkuList() override;
    static constexpr std::string_view kFormName = "vendor_skus";
    std::string_view formName() const override { return kFormName; }

    int64_t vendornum() const { return m_vendornum; }
    /// `vendor_skus_list`: the cursor built afresh; the first line highlighted.
    void vendor_skus_list();
    const std::vector<std::string>& lines() const { return m_lines; }
    int current() const { return m_current; }
    void highlight(int index);

    /// "Edit List": the picker for the vendor, then the list built afresh.
    void editList();
    /// The Exit button and the menu bar's File Exit: closes.
    void exit_form();
    /// A Help item of the menu bar.
    void help(std::string_view module);

private:
    core::Session& m_session;
    int64_t m_vendornum;
    std::unique_ptr<platform::WorkTable> m_table;
    std::vector<std::string> m_lines;
    int m_current = -1;
};

/// Shows the vendor's SKU list and waits until it closes.
void vendor_skus(core::Session& session, int64_t vendornum);

/// The vendor SKU picker ("Select SKUs for Vendor: " and the number): the vendor's stock
/// records selected, the records of no vendor on offer (a SKU that any record gives a
/// vendor is not), records without a SKU never. Exit asks "Save changes to vendor sku
/// list?" and on Yes writes the selection into `skumast` (saveVendorSkuList).
class VendorSkuPicker : public VendorPicker {
public:
    VendorSkuPicker(core::Session& session, int64_t vendornum);
    static constexpr std::string_view kFormName = "vendor_sku_picker";
    std::string_view formName() const override { return kFormName; }

    int64_t vendornum() const { return m_vendornum; }
    /// The opening: both lists filled.
    void open();
    void select_sku() { use(); }
    void remove_sku() { dontUse(); }
    void remove_all_skus() { removeAll(); }
    /// "Exit" and File Exit: the question; Yes saves. Closes, unless the save was refused
    /// (another workstation holds one of the records), after which the picker stays open
    /// with its lists as they were. A vendor not saved yet (number below 1) saves nothing.
    void exit_form() override;
    /// The close box: leaves without saving.
    void closeBox() override;

private:
    int64_t m_vendornum;
};

/// Shows the vendor SKU picker; its result is written into `skumast`.
void vendor_sku_picker(core::Session& session, int64_t vendornum);

/// Writes the vendor's SKU list in one transaction: every stock record whose `vendornum` is
/// 0 or this vendor takes this vendor's number when its SKU is in `skus`, and 0 otherwise,
/// through updates conditional on that number (`WHERE sku = ? AND (vendornum = 0 OR
/// vendornum = ?)`), so a SKU another vendor took meanwhile stays with that vendor. The
/// records that change are locked first (bounded retries); when one is refused, nothing is
/// written and false comes back after kVendorSkusBusyText. A record without a SKU is never
/// given a vendor. A vendor number below 1 (a vendor not saved yet) writes nothing: false.
[[nodiscard]] bool saveVendorSkuList(core::Session& session, int64_t vendornum,
                                     const std::vector<std::string>& skus);

/// The export data dialog ("Vendor Export Data") over the vendor screen's memory copy of
/// the vendor: "EXPORT format:" (`exp_format`, up to 20 characters) and "EXPORT program:"
/// (`export_prg`, upper case). Nothing is written to the table here; the copy's values
/// reach it with the vendor screen's next save.
class VendorExportData : public platform::ScreenModel {
public:
    explicit VendorExportData(platform::Record& vendor);
    static constexpr std::string_view kFormName = "vendor_export_data";
    std::string_view formName() const override { return kFormName; }

    std::string exp_format() const;
    std::string export_prg() const;
    /// Typing into the boxes: cut to the field's width (the program in upper case); false
    /// (the copy unchanged) for text with a control character.
    [[nodiscard]] bool setExpFormat(std::string_view typed);
    [[nodiscard]] bool setExportPrg(std::string_view typed);
    /// "Exit" and the close box: closes.
    void exit() { close(); }

private:
    platform::Record& m_vendor;
};

/// Shows the export data dialog over the vendor screen's memory copy (a `vendor` record).
void vendor_export_data(core::Session& session, platform::Record& vendor);

}  // namespace quorvane::purchasing
