#include "printing/order_procedures.h"

#include "inventory/item_tables.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::printing {

std::string Find_SC_Item_to_Update(core::Session& session, std::string_view item) {
    std::string trimmed = platform::alltrim(item);
    platform::Table* skus = inventory::itemMap(session);
    platform::Table* skumast = inventory::stockRecords(session);
    if (trimmed.empty() || skus == nullptr || skumast == nullptr) {
        return trimmed;
    }
    for (const auto& row : inventory::rowsByKey(*skus, "item", trimmed, {"sku"}, SIZE_MAX)) {
        for (const auto& stock :
             inventory::rowsByKey(*skumast, "sku", row[0].text(), {"sc_rootsku"}, SIZE_MAX)) {
            std::string root = platform::rtrim(stock[0].text());
            if (!platform::alltrim(root).empty()) {
                return root;
            }
        }
    }
    return trimmed;
}

}  // namespace quorvane::printing
