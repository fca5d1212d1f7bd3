#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::release {

/// One line of the order open at the pack station, as the item screen shows it.
struct OosItemRow {
    int64_t recno = 0;  // the row of `tmpoosit`
    std::string item;
    std::string sku;
    int64_t quanto = 0;
    int64_t audit_qty = 0;
    std::string desc;
    std::string audit_ok;  // "Yes", "No " or blank while auditing is off
    bool nonmerch = false;
};

/// The pack station's item screen `oositems` over the order's lines in `tmpoosit`: a line's
/// SKU sent to the out-of-stock run, and, while `switches.odr_audit` is on, the order audited
/// line by line by scanned SKUs or confirmed rows and the audit written to the order.
class OosItems : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "oositems";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kHeading = "Select Item to Process as OUT OF STOCK";
    static constexpr std::string_view kAuditTitle =
        "Select Item to Process as OUT OF STOCK / Order Auditing";
    static constexpr std::string_view kStatusText =
        "Double click on item (or highlight and press <ENTER>) to toggle the audit flag";
    static constexpr std::string_view kChooseItem = "Choose an item before processing.";
    static constexpr std::string_view kSkuNotFoundHead = "Master SKU [ ";
    static constexpr std::string_view kSkuNotFoundTail = " ] was not found on this order.";
    static constexpr std::string_view kIncompleteWarning =
        "Warning - This order is incomplete!\nSome items are missing.\nExit Anyway?";
    static constexpr std::string_view kAuditedBy = ":  Order was audited by ";
    static constexpr std::string_view kAuditComplete = ".  Audit was complete.";
    static constexpr std::string_view kAuditIncomplete = ".  Audit was incomplete.";
    /// The longest scanned text the master SKU field takes.
    static constexpr size_t kScanWidth = 18;

    /// The screen over the session's `tmpoosit` for the order `ordernum`; with auditing off
    /// every row's `audit_ok` is blanked.
    OosItems(core::Session& session, int64_t ordernum);

    // --- what the screen shows ---------------------------------------------------------
    bool auditing() const { return m_auditing; }
    /// The window title: the audit title while auditing is on, else the heading.
    std::string title() const;
    int64_t ordernum() const { return m_ordernum; }
    /// The rows shown: every row, or the merchandise rows while the filter is checked.
    const std::vector<OosItemRow>& rows() const { return m_shown; }
    /// The highlighted shown row; -1 when none.
    int current() const { return m_current; }
    bool excludeNonMerchandise() const { return m_excludeNonMerch; }
    /// True after "Audit and Exit" with no unconfirmed shown row.
    bool result() const { return m_result; }

    // --- commands -------------------------------------------------------------------------
    void setCurrent(int row);
    /// "Exclude Non-Merchandise?" checked or unchecked (auditing only).
    void setExcludeNonMerchandise(bool on);
    /// A scan or entry in the master SKU field (auditing only): one more unit on the first
    /// shown row of exactly that SKU still short of its quantity; a scan past the quantity
    /// changes nothing and shows nothing; a SKU on no shown row is told.
    void scan(std::string_view typed);
    /// Double click or Enter on a shown row (auditing only): "Yes" becomes "No " with no
    /// units, anything else "Yes" with the whole quantity.
    void toggle(int row);
    /// "All Yes" / "All No" over the shown rows (auditing only).
    void allYes();
    void allNo();
    /// "Set item as warehouse back ordered?": the highlighted row's SKU to the out-of-stock
    /// run, then the order's `processed` flag into the pack station's `tmpoos`.
    void backOrder();
    /// "Audit and Exit" (auditing only): asks when shown rows are unconfirmed, records the
    /// audit on the order and closes.
    void auditAndExit();
    /// "Cancel Audit": closes without recording; the result stays false.
    void cancelAudit();

private:
    void load();
    void reshow();
    platform::Table& tmpoosit();
    void store(size_t at);
    void setAll(bool yes);
    void recordAudit(bool complete);

    core::Session& m_session;
    int64_t m_ordernum = 0;
    bool m_auditing = false;
    bool m_excludeNonMerch = false;
    bool m_result = false;
    std::vector<OosItemRow> m_all;
    std::vector<OosItemRow> m_shown;
    std::vector<size_t> m_shownAt;  // index into m_all of each shown row
    int m_current = -1;
};

/// The pack station's item screen for the order `ordernum` over the `tmpoosit` it built;
/// true when the order was audited with every shown line confirmed, else false.
[[nodiscard]] bool oositems(core::Session& session, int64_t ordernum);

}  // namespace quorvane::release
