/*
 * Finds the carrier for a ZIP code in `Ship_zones_by_zip`, through the table the session has open
 * or else one opened for this call alone.
 */
#include "shipping/ship_zones.h"

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::shipping {

int64_t SetShipZone_SZ(core::Session& session, const std::string& zip) {
    // Trimmed before it is cut, so " 90210-1234" gives "90210". A blank ZIP ends here, before any
    // table is opened.
    std::string key = platform::alltrim(zip).substr(0, 5);
    if (key.empty()) {
        return 0;
    }
    // The table a caller keeps open, else one opened for this look-up.
    std::unique_ptr<platform::Table> own;
    platform::Table* zones = session.area("Ship_zones_by_zip");
    if (zones == nullptr) {
        const platform::TableSchema* schema = session.store().registry().find("Ship_zones_by_zip");
        platform::Database* db = core::folderDatabase(session, session.dataSet.datadir);
        if (schema == nullptr || db == nullptr || !db->hasTable(*schema)) {
            return 0;
        }
        own = db->open(*schema, "ship_zones_lookup");
        zones = own.get();
    }
    // The table may be one a caller is working with, so its order is remembered and set back after
    // the seek.
    std::string order = zones->order();
    (void)zones->setOrder("zipcode");
    int64_t carrier = zones->seek(platform::Value(key), platform::SeekMode::Exact)
                          ? zones->get("shipvia").integer()
                          : 0;
    (void)zones->setOrder(order);
    return carrier;
}

}  // namespace quorvane::shipping
