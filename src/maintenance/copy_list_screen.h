#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "maintenance/table_list.h"
#include "platform/ui/screens.h"

namespace quorvane::maintenance {

inline constexpr std::string_view kEmptyAction = "Empty";
inline constexpr std::string_view kIncludeDataAction = "Include Data";

/// What the screens that copy a data folder's tables share: the list of the tables, each
/// "Include Data" or "Empty", "View Included Only", choosing a row, "All Full" and
/// "All Empty".
class CopyListScreen : public platform::ScreenModel {
public:
    /// The list; nullptr when the data folder holds no table.
    TableList* list() const { return m_list.get(); }
    /// The rows the list shows: every row, or with "View Included Only" those whose action
    /// begins with "Include".
    [[nodiscard]] std::vector<size_t> shownRows() const;
    bool viewIncludedOnly() const { return m_includedOnly; }
    void setViewIncludedOnly(bool on) { m_includedOnly = on; }

    /// Double-click or Enter: "Empty" becomes "Include Data", any other action "Empty".
    void choose(size_t row);
    /// "All Full" and "All Empty".
    void allFull() { setAll(kIncludeDataAction); }
    void allEmpty() { setAll(kEmptyAction); }

protected:
    std::unique_ptr<TableList> m_list;
    bool m_includedOnly = false;

private:
    void setAll(std::string_view action);
};

}  // namespace quorvane::maintenance
