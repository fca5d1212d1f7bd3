#pragma once

// The selection of a new batch's orders: which rows may be ticked or unticked, so that a
// sub-order never goes without its main order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::exports {

/// One row of the run as the selection judges it.
struct SelectionRow {
    int64_t n_onum = 0;      // the main order's number
    int n_otype = 0;         // 0 for a main order, else the sub-order's type digit
    int n_sub_onum = 0;      // 0 for a main order, else the sub-order sequence
    bool selected = true;    // "Yes"
    bool isMain() const { return n_otype == 0 && n_sub_onum == 0; }
};

inline constexpr std::string_view kParentHasChildren =
    "Unable to de-select this parent order until all child orders have been deselected.";
inline constexpr std::string_view kChildNeedsParent =
    "Unable to select this child order until the parent order has been selected.";

/// The rows of the run and their selected count.
class SelectionRules {
public:
    explicit SelectionRules(std::vector<SelectionRow> rows);

    const std::vector<SelectionRow>& rows() const { return m_rows; }
    int selectedCount() const { return m_selected; }
    int total() const { return static_cast<int>(m_rows.size()); }
    /// Toggles row `index`; the refusal's message when the rules forbid it (no change).
    std::optional<std::string> toggle(size_t index);
    void allYes();
    void allNo();

private:
    std::vector<SelectionRow> m_rows;
    int m_selected = 0;
};

}  // namespace quorvane::exports
