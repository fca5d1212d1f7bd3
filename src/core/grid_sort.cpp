#include "core/grid_sort.h"

#include <functional>
#include <string>

#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {

void Sort_Grid_column(platform::Table& table, std::string_view field) {
    const std::string name = platform::upper(platform::alltrim(field));
    // Ordered by another tag that merely begins with the name (ITEMNUM) is another order.
    const bool descending = platform::upper(table.order()) == name;
    const std::string wanted = descending ? "D" + name : name;
    for (const std::string& tag : table.tagNames()) {
        if (platform::upper(tag) == wanted) {
            (void)table.setOrder(tag);
            return;
        }
    }
    table.setFilter(std::function<bool(const platform::Record&)>());
    table.addFieldTag(wanted, name, descending);
    (void)table.setOrder(wanted);
}

}  // namespace quorvane::core
