#include "exports/store_to_main_site/store_export_run.h"

namespace quorvane::exports {

std::string storeShipToMissing(int64_t shiptocust) {
    return "Ship-To Cust # " + std::to_string(shiptocust) + " was not found in the CUST table.";
}

std::string storeOrderMissing(int64_t ordernum) {
    return "Order # " + std::to_string(ordernum) + " was not found in the ORDERS table.";
}

std::string storeExportedLine(std::string_view, bool, std::string_view, platform::Date,
                              std::string_view) {
    return {};
}

StoreExportResult exportStoreOrders(core::Session&, platform::Table&, const StoreExportRequest&,
                                    const StoreSelectionStep&, const StoreExceptionsView&) {
    return {};
}

}  // namespace quorvane::exports
