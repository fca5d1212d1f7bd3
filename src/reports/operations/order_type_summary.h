#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/two_list_picker.h"
#include "platform/store/date.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::platform {
class Dialect;
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kOrderTypeTitle =
    "Order Type Summary By Source Key and Order Date";
inline constexpr std::string_view kOrderTypeNothing =
    "All quantities were zero. There is nothing to report.";
inline constexpr std::string_view kOrderTypeNoMatch =
    "You must enter something to use as a match.";
inline constexpr std::string_view kOrderTypeSendToPrinter = "Send to printer?";
inline constexpr std::string_view kOrderTypeExit = "Exit?";
inline constexpr std::string_view kOrderTypeExportFile = "Open Type.XLS";

/// The eight rows of a source key, in the order the report prints them.
inline constexpr std::array<std::string_view, 8> kOrderTypeRows = {
    "Orders",           "Backorders",          "Refunds", "Zero Values", "Cancellations",
    "Sales (Processed)", "Sales (sent to STS)", "NET"};

/// One group of a key's orders (or of their merchandise lines) as the grouped selections
/// count them: the order type, whether cancelled, processed and sent to the POS, the number
/// of orders and the sums in cents.
struct OrderTypeGroup {
    std::string advert;
    std::string type;
    bool cancelled = false;
    bool processed = false;
    bool sent = false;
    int64_t orders = 0;
    int64_t shippingCents = 0;
    int64_t taxCents = 0;
    int64_t merchandiseCents = 0;
};

/// A key's eight rows in cents, summed over every pass (live and archived years).
struct OrderTypeTotals {
    std::array<int64_t, 8> quantity{};
    std::array<int64_t, 8> merchandise{};
    std::array<int64_t, 8> shipping{};
    std::array<int64_t, 8> tax{};
    int64_t orders = 0;
};

/// Adds one group's orders (`lines` false) or merchandise (`lines` true) to a key's rows by
/// the rules of each row: "Orders" counts the standard orders and sums standard and back
/// orders, refunds are summed with their sign reversed, "NET" takes the standard, back and
/// zero-value orders sent to the POS, and so on.
void addOrderTypeGroup(OrderTypeTotals& totals, const OrderTypeGroup& group, bool lines);

/// Cents rounded half away from zero to whole units (1240 gives 12, -4000 gives -40).
[[nodiscard]] int64_t wholeUnitsOf(int64_t cents);

/// The screen "Order Type Summary By Source Key and Order Date" (`ordrtype`): its own pair
/// of source-key lists (every key of `adverts`), the order-date range, and the eight rows
/// per chosen key in the work table `ordrtype`.
class OrderTypeScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "ordrtype";
    std::string_view formName() const override { return kFormName; }

    explicit OrderTypeScreen(core::Session& session);
    ~OrderTypeScreen() override;

    const std::vector<core::PickerLine>& availableLines() const {
        return m_picker->availableLines();
    }
    const std::vector<core::PickerLine>& selectedLines() const {
        return m_picker->selectedLines();
    }
    int availableCurrent() const { return m_picker->availableCurrent(); }
    int selectedCurrent() const { return m_picker->selectedCurrent(); }
    void setAvailableCurrent(int index) { m_picker->setAvailableCurrent(index); }
    void setSelectedCurrent(int index) { m_picker->setSelectedCurrent(index); }

    /// "Add Source Key ->" (MoveAllItem): the highlighted available key to the report list.
    void MoveAllItem();
    /// "<- Remove Source Key" (RemoveItem): the highlighted chosen key back.
    void RemoveItem();
    /// "<- Remove all": every chosen key back.
    void removeAll();
    /// A double-click or Enter on a line of either list.
    void chooseAvailable(int index);
    void chooseSelected(int index);
    /// The match box, turned to upper case as typed.
    const std::string& match() const { return m_match; }
    void setMatch(std::string_view typed);
    /// "Match ->" (MoveMatching): every available key beginning with the match.
    void MoveMatching();
    /// After a refused match the cursor goes back to the match box.
    bool focusOnMatch() const { return m_focusMatch; }

    bool availableEnabled() const { return m_addEnabled; }
    bool addEnabled() const { return m_addEnabled; }
    bool removeEnabled() const { return m_removeEnabled; }
    bool removeAllEnabled() const { return m_removeAllEnabled; }
    /// The screen becoming active again: the lists' enabling from what they hold.
    void activate();

    /// The chosen keys in the order they were chosen.
    std::vector<std::string> chosenKeys();

    /// Exit: "Exit?" (Yes preselected); Yes closes the screen.
    void exit() override;

protected:
    /// CreatRep.
    std::optional<frame::ReportRun> buildReport(Output output) override;
    void afterReport() override { activate(); }

private:
    /// The key sums of every pass, by trimmed key.
    std::map<std::string, OrderTypeTotals> gather();
    void movedOne();

    std::unique_ptr<core::TwoListPicker> m_picker;
    std::string m_match;
    bool m_focusMatch = false;
    bool m_addEnabled = false;
    bool m_removeEnabled = false;
    bool m_removeAllEnabled = false;
};

/// The launcher: the screen until Exit; true.
bool ordrtype(core::Session& session);
void registerOrderTypeModules(core::Modules& modules);
/// The layout `ordrtype` over the work table `ordrtype`: a group of eight rows per key.
void registerOrderTypeLayouts(platform::ReportCatalog& catalog);

/// The two grouped selections of one pass over an order table and its lines (SQL sources),
/// for the chosen keys (bound values) and the order dates `begin` to `end`
/// (an empty begin sets no lower bound): the orders' groups, then the merchandise lines'.
struct OrderTypeSelections {
    std::string orders;
    std::string lines;
    std::vector<platform::Value> params;
};
[[nodiscard]] OrderTypeSelections orderTypeSelections(const platform::Dialect& dialect,
                                                      const std::string& ordersSql,
                                                      const std::string& itemsSql,
                                                      const std::string& skusSql,
                                                      const std::string& skumastSql,
                                                      const std::vector<std::string>& keys,
                                                      platform::Date begin, platform::Date end);

}  // namespace quorvane::reports::operations
