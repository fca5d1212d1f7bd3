#pragma once

// The vendor pickers other subsystems use: the vendor chooser of reports (`select_vendors`,
// its choice left in the work table `useditem`) and the vendor look-up (`vendor_lookup`,
// one vendor number). Also the two-list picker as purchasing shows it, which the vendor SKU
// picker shares.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/two_list_picker.h"
#include "platform/store/record.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"

namespace quorvane::purchasing {

// --- the vendor chooser's texts ----------------------------------------------------------

inline constexpr std::string_view kSelectVendorsTitle = "Select Vendors to Use on Report";
inline constexpr std::string_view kVendorsAvailableCaption = "List of Vendors Available:";
inline constexpr std::string_view kVendorsSelectedCaption = "List of Vendors Selected:";
/// The work table that holds the chooser's result once it has closed.
inline constexpr std::string_view kUseditemTable = "useditem";

// --- the vendor look-up's texts -----------------------------------------------------------

inline constexpr std::string_view kVendorLookupTitle = "Vendor Lookup";
inline constexpr std::string_view kVendorLookupHeading = " Vendor Lookup";
inline constexpr std::string_view kVendorLookupColumns =
    "Vendor #   Company                                       City                          "
    "           Zipcode  Phone";

/// The captions and tool tips of one purchasing two-list picker.
struct VendorPickerTexts {
    std::string_view title;
    std::string_view heading;  // empty: none
    std::string_view availableCaption;
    std::string_view chosenCaption;
    std::string_view useTip;
    std::string_view dontUseTip;
    std::string_view removeAllTip;
    std::string_view exitTip;
    std::string_view availableListTip;
    std::string_view chosenListTip;
    bool closeBox = false;  // the window has a close box (which leaves without Exit's work)
};

/// The move buttons the last action chose (`mover`).
enum class PickerMove { Use = 1, DontUse = 2, RemoveAll = 3 };

/// The two-list picker as purchasing uses it: the available entries in `allitems`, the
/// selected ones in `useditem`, both made afresh in the session's work database at every
/// opening (the tables an earlier picker left are closed first). An entry moved out of a
/// list is kept in its table but hidden from the list; an entry moved back comes back by
/// its key, or is appended to the available table when that never held it. The buttons
/// enable by the two counts. The screens that derive from it add Exit and their openings.
class VendorPicker : public platform::ScreenModel {
public:
    ~VendorPicker() override;

    const VendorPickerTexts& texts() const { return m_texts; }
    /// The window's title: the texts' title, with what the picker adds to it.
    const std::string& title() const { return m_title; }

    std::vector<std::string> availableLines() const;
    std::vector<std::string> chosenLines() const;
    /// The highlighted line of each list (from 0); -1 when the list is empty.
    int availableCurrent() const;
    int chosenCurrent() const;
    void setAvailableCurrent(int index);
    void setChosenCurrent(int index);

    /// `allcnt` and `usrcnt`: the entries on each list.
    int allcnt() const;
    int usrcnt() const;
    /// `mover`: the move button chosen last (Use at opening).
    PickerMove mover() const { return m_mover; }

    /// Nothing selected: only "Use - >"; nothing available: all but "Use - >"; otherwise
    /// all three.
    bool useEnabled() const;
    bool dontUseEnabled() const;
    bool removeAllEnabled() const;

    /// "Use - >" or a double-click in the available list: the highlighted entry moves to
    /// the selected list; the highlight stays where it was, or goes to the last entry.
    void use();
    /// "<- Don't Use" or a double-click in the selected list: the highlighted entry moves
    /// back; the selected highlight goes to the last entry.
    void dontUse();
    /// "<- Remove all": every selected entry moves back.
    void removeAll();

    /// "Exit" and the menu bar's File Exit.
    virtual void exit_form() = 0;
    /// The window's close box (only where the texts give the window one).
    virtual void closeBox() = 0;
    /// A Help item of the menu bar: its module ("manual", "osmessod", "about").
    void help(std::string_view module);

protected:
    VendorPicker(core::Session& session, VendorPickerTexts texts);

    /// The opening: `allitems` and `useditem` made afresh (older ones closed), filled with
    /// the rows given (of the `allitems` layout, `descline` being the line shown) and shown
    /// in the tag `order`; both highlights on the first entry. `key` ties an entry moved
    /// back to its available row.
    void openPicker(const std::vector<platform::Record>& available,
                    const std::vector<platform::Record>& selected, const std::string& order,
                    const std::string& key);
    /// The rows now on the selected list, in its order.
    std::vector<platform::Record> selectedRows();
    /// Closes `allitems` and `useditem`.
    void closePicker();
    core::Session& session() { return m_session; }
    void setTitle(std::string title) { m_title = std::move(title); }

private:
    core::Session& m_session;
    VendorPickerTexts m_texts;
    std::string m_title;
    std::unique_ptr<core::TwoListPicker> m_picker;
    PickerMove m_mover = PickerMove::Use;
};

/// The vendor chooser for reports ("Select Vendors to Use on Report"): the selected list
/// starts empty at every opening; the available list holds every vendor not deleted,
/// active or not, in company order. Exit leaves the choice in the work table `useditem`
/// (`company`, `vendornum`, in company order), open in the session's work areas until
/// the next picker of the family opens. No close box.
class SelectVendors : public VendorPicker {
public:
    explicit SelectVendors(core::Session& session);
    static constexpr std::string_view kFormName = "select_vendors";
    std::string_view formName() const override { return kFormName; }

    /// The opening: an earlier choice closed, the lists filled.
    void open();
    /// Exit: the choice written to `useditem`, the picker's tables closed; closes.
    void exit_form() override;
    /// The window has no close box; nothing happens.
    void closeBox() override {}
};

/// Runs the vendor chooser. Afterwards the session's work area `useditem` holds the
/// vendors chosen (none when the chooser was left otherwise than by Exit).
void select_vendors(core::Session& session);

/// The vendors the last chooser left in `useditem`, in its order; empty when none.
[[nodiscard]] std::vector<int64_t> selectedVendorNumbers(core::Session& session);

/// The line `vinfo` of the vendor look-up: the number in 8 positions, a blank, the first
/// 25 characters of the company, a blank, the city (20), a blank, the first 5 characters of
/// the ZIP code, a blank, the phone (20); trailing blanks dropped.
[[nodiscard]] std::string vendorLookupLine(const platform::Record& vendor);

/// The vendor look-up ("Vendor Lookup"): every vendor in number order, in `vendor_list`
/// (`vendornum`, `vinfo`), read apart from the caller's tables. The highlighted vendor is
/// the one Select (or Enter, or a double-click) returns; Cancel, the window's close box and
/// any other way of leaving return none.
class VendorLookup : public platform::ScreenModel {
public:
    explicit VendorLookup(core::Session& session);
    ~VendorLookup() override;
    static constexpr std::string_view kFormName = "vendor_lookup";
    std::string_view formName() const override { return kFormName; }

    /// The opening: `vendor_list` built; the first vendor highlighted.
    void open();
    const std::vector<std::string>& lines() const { return m_lines; }
    int current() const { return m_current; }
    /// Moves the highlight: the vendor Select would return.
    void highlight(int index);
    /// Select, Enter or a double-click: closes with the highlighted vendor.
    void select();
    /// The cancel button and the close box: closes with no vendor.
    void cancel();
    void closeBox() { cancel(); }
    /// A Help item of the menu bar.
    void help(std::string_view module);
    /// The vendor chosen by Select; nullopt otherwise (Cancel, the close box, an empty
    /// list).
    std::optional<int64_t> result() const { return m_result; }

private:
    core::Session& m_session;
    std::unique_ptr<platform::WorkTable> m_list;
    std::vector<std::string> m_lines;
    std::vector<int64_t> m_numbers;
    int m_current = -1;
    std::optional<int64_t> m_result;
};

/// Runs the vendor look-up: the vendor number chosen, or nullopt (the blank answer: the
/// caller keeps its vendor filter). Leaves the answer in `itemvalue` too (the number, or
/// empty text). Moves none of the caller's tables.
[[nodiscard]] std::optional<int64_t> vendor_lookup(core::Session& session);

/// Registers the modules "select_vendors", "vendor_lookup" (its answer in `itemvalue`),
/// "vendor_skus" and "vendor_sku_picker" (each with the vendor number as argument), and
/// "vendor_export_data" (over the open vendor screen's memory copy, VendorMemory).
void registerVendorPickerModules(core::Modules& modules);

}  // namespace quorvane::purchasing
