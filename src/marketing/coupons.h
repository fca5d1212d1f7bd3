#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

// --- the texts of the coupon codes screen -------------------------------------------------
inline constexpr std::string_view kCouponCodesTitle = "Coupon Codes";
inline constexpr std::string_view kGiftItemNotFoundText =
    "This item was not found in the SKUS table.  Please try again.";
inline constexpr std::string_view kNoCouponsToDeleteText = "There are no records to delete.";
inline constexpr std::string_view kDeleteCouponQuestion = "Delete selected record?";
inline constexpr std::string_view kAddCouponTip = "Add new coupon code";
inline constexpr std::string_view kDeleteCouponTip = "Delete highlighted coupon code";
inline constexpr std::string_view kSaveAndContinueTip = "Save and Add new coupon code";
/// The refusal of rows with more than one promotion comes in pieces: the opening, the
/// codes, the closing.
inline constexpr std::string_view kMultiplePromotionsOpening =
    "Data was not saved.  There are coupon codes with multiple ";
inline constexpr std::string_view kMultiplePromotionsList = "promotions:  ";
inline constexpr std::string_view kMultiplePromotionsClosing = ".   These must be modified before ";
inline constexpr std::string_view kMultiplePromotionsEnd = "continuing.";
/// The refusal of two rows with one code; the codes and a full stop follow.
inline constexpr std::string_view kDuplicateCouponsText =
    "Data was not saved.  There are duplicate coupon codes:  ";
/// Shown when another workstation keeps `coupons` or one of its rows busy for every try;
/// nothing was saved.
inline constexpr std::string_view kCouponsBusyText =
    "The coupon codes are being changed at another workstation.  Nothing was saved.  Please "
    "try again.";

/// Shown when the data set has no `coupons` table to save into; nothing was saved.
inline constexpr std::string_view kCouponsMissingText =
    "The coupon codes table could not be opened.  Nothing was saved.";

/// The index tag of `coupons` a save finds codes by, and that of the screen's work table.
inline constexpr std::string_view kCouponsTag = "couponcode";
inline constexpr std::string_view kCouponWorkTable = "temp_coupon_codes";

/// One column of the grid: the field it shows, its heading, its tooltip ("" for none),
/// whether it is a check box and whether it holds a number.
struct CouponColumn {
    std::string_view field;
    std::string_view heading;
    std::string_view tip;
    bool checkBox = false;
    bool number = false;
};

/// The eleven columns of the grid, in order.
inline constexpr std::array<CouponColumn, 11> kCouponColumns = {{
    {"couponcode", "Coupon Code", ""},
    {"descrip", "Description", ""},
    {"start_date", "Start Date", "Coupon code becomes active on this date"},
    {"stop_date", "Stop Date", "Coupon code expires on this date"},
    {"min_purch", "Min Purch", "Enter the mininum purchase amount", false, true},
    {"free_gift", "Free Gift?", "Free gift?", true},
    {"gift_item", "Gift Item", "Double click to display list of items"},
    {"ship_cost", "Ship Cost", "Enter new shipping charge", false, true},
    {"disc_pct", "% Disc", "", false, true},
    {"disc_dllr", "$ Disc", "Enter item dollar discount", false, true},
    {"free_ship", "Free Ship?", "Free shipping?", true},
}};
/// The column of the gift item.
inline constexpr size_t kGiftItemColumn = 6;

/// Whether a coupon (a row of `coupons` or of the screen's work table) is in force on a day.
/// An empty date is open on its own side only: an empty start has no lower bound, an empty
/// stop no upper bound; both dates count as days of the coupon. So a coupon whose start lies
/// ahead is not yet in force, whatever its stop.
[[nodiscard]] bool couponInForce(const platform::Record& row, platform::Date day);

/// The promotions a coupon row grants: `disc_pct` above 0, `disc_dllr` above 0,
/// `free_ship`, `free_gift` and `ship_cost` above 0 count one each (`min_purch` is a
/// condition, not a promotion). A coupon may hold one at most.
[[nodiscard]] int couponPromotions(const platform::Record& row);

/// The coupon codes screen "coupon_codes_add_edit" ("Coupon Codes"): a grid over the work
/// table `temp_coupon_codes`, a copy of every `coupons` row made when the screen opens in
/// the order of the upper-cased code. The grid's edits reach the copy at once and `coupons`
/// only on a save. While the screen is open ALT+F5 switches debug mode and ALT+F9 ends the
/// program at once; both stay bound when it closes.
class CouponCodesAddEdit : public platform::ScreenModel {
public:
    explicit CouponCodesAddEdit(core::Session& session);
    ~CouponCodesAddEdit() override;

    static constexpr std::string_view kFormName = "coupon_codes_add_edit";
    std::string_view formName() const override { return kFormName; }

    /// Makes the work table afresh (any earlier copy closed first), reads the grid's rows
    /// from it on the first row, and binds the two keys.
    void open();

    size_t rowCount() const { return m_rows.size(); }
    /// The highlighted row; -1 when the grid is empty.
    int current() const { return m_current; }
    void setCurrent(int row);

    /// A cell as the grid shows it: text as stored without trailing blanks, dates as
    /// MM/DD/YYYY (an empty date as an empty cell), numbers with two decimals, a check box
    /// as "T" or "F". Out of range is empty.
    [[nodiscard]] std::string cellText(size_t row, size_t column) const;
    /// A check-box cell's state; false for any other cell.
    [[nodiscard]] bool checked(size_t row, size_t column) const;
    /// The row's values as the work table holds them.
    [[nodiscard]] const platform::Record& row(size_t row) const;

    /// Typing into a cell. Refused (false, the cell unchanged) out of range, for a check
    /// box, for text past the field's width, a date that is not MM/DD/YYYY (empty is
    /// allowed), and a number that is no number or does not fit its field (sign and point
    /// counted). The code is kept in upper case.
    bool setCell(size_t row, size_t column, std::string_view typed);
    /// Ticking or clearing a check box; false for any other cell.
    bool setChecked(size_t row, size_t column, bool on);

    /// Leaving the gift item cell of a row: an entry that is not an `item` of `skus` shows
    /// kGiftItemNotFoundText, empties the cell and opens the item lookup on it.
    void leaveGiftItem(size_t row);
    /// Double-clicking the gift item cell: the item lookup `sku_lookup` on the cell's item;
    /// a chosen item goes into the cell, a cancelled lookup changes nothing.
    void giftItemLookup(size_t row);

    /// "Add": an empty row with `active` true, highlighted.
    void add();
    /// "Delete": kNoCouponsToDeleteText with no rows; otherwise asks kDeleteCouponQuestion
    /// and on Yes removes the highlighted row from the grid, the highlight on the next row
    /// or, after the last, the previous one. True when a row was removed.
    bool del();
    /// Save: refused with a message, nothing written and the grid as it is, while a row
    /// (an empty code included) grants more than one promotion, while two rows with a code
    /// have the same code (trimmed), or when another workstation keeps `coupons` busy.
    /// Otherwise, in one transaction: the rows removed since the screen opened or last saved
    /// are deleted from `coupons` by the code they had when they were read (a row added and
    /// removed on the screen deletes nothing); every row with a code is written over its
    /// code's row or added, with `coupons` locked against every other writer from the first
    /// look-up to the commit. Rows with an empty code are not saved. A failing write leaves
    /// `coupons` as it was: a row another workstation holds is the busy message, an engine
    /// failure ends the screen and passes on (rethrowPending). True when saved.
    bool save();
    /// "Save and Exit": saves, and on success closes.
    bool saveAndExit();
    /// "Save and Continue": saves, and on success adds an empty row as "Add" does.
    bool saveAndContinue();
    /// "Exit": closes without saving and without a question.
    void exit() { close(); }

    /// A key pressed on the screen ("ALT+F5"): runs its binding; false when it has none.
    bool pressKey(std::string_view key);

private:
    /// A grid row: its values, and the code it had when last read from or saved to
    /// `coupons` (empty for a row added on the screen).
    struct GridRow {
        platform::Record values;
        std::string storedCode;
        int64_t workRecno = 0;
    };

    platform::WorkTable* workTable() const;
    const platform::FieldDef& field(std::string_view name) const;
    void lookUpGiftItem(size_t row);
    /// Writes a row's field into the work table as well.
    void writeThrough(const GridRow& row, std::string_view field);
    bool refusedForPromotions();
    bool refusedForDuplicates();
    bool writeCoupons();
    void addRow();
    void bindKeys();

    core::Session& m_session;
    std::shared_ptr<const platform::TableSchema> m_layout;
    std::vector<GridRow> m_rows;
    std::vector<std::string> m_removedCodes;
    int m_current = -1;
};

/// Shows the coupon codes screen and returns when it closes.
void coupon_codes_add_edit(core::Session& session);

/// Registers the module "coupon_codes_add_edit" (also reached as "Coupon_Codes_Add_Edit",
/// the name the settings panel runs; names are case-blind).
void registerCouponModules(core::Modules& modules);

}  // namespace quorvane::marketing
