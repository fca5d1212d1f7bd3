/*
 * Fills one schema registry with the table declarations of the program's subsystems. The single
 * function passes the registry it is given to one subsystem's `registerTables` after another and
 * keeps no state of its own. Start-up looks up schemas such as `local_cfg` by name in the store's
 * registry, so a table has to be declared before such a lookup.
 */
#include "app/schema_catalog.h"

#include "card_batches/tables.h"
#include "card_processors/tables.h"
#include "clubs/tables.h"
#include "config/tables.h"
#include "core/tables.h"
#include "customers/tables.h"
#include "exports/tables.h"
#include "import/tables.h"
#include "importers/tables.h"
#include "inventory/tables.h"
#include "maintenance/tables.h"
#include "marketing/tables.h"
#include "order_dialogs/tables.h"
#include "order_entry/tables.h"
#include "payments/tables.h"
#include "printing/tables.h"
#include "purchasing/tables.h"
#include "receivables/tables.h"
#include "release/tables.h"
#include "reports/operations/tables.h"
#include "reports/sales/tables.h"
#include "shell/tables.h"
#include "shipping/tables.h"

namespace quorvane::app {


// A subsystem that gains its first tables needs its header among the includes and a call here.
// Leaving out the call still compiles, but its tables then stay undeclared in this registry.
void registerAllTables(platform::SchemaRegistry& registry) {
    core::registerTables(registry);
    shell::registerTables(registry);
    config::registerTables(registry);
    customers::registerTables(registry);
    inventory::registerTables(registry);
    order_entry::registerTables(registry);
    order_dialogs::registerTables(registry);
    payments::registerTables(registry);
    card_batches::registerTables(registry);
    card_processors::registerTables(registry);
    release::registerTables(registry);
    printing::registerTables(registry);
    shipping::registerTables(registry);
    import::registerTables(registry);
    importers::registerTables(registry);
    clubs::registerTables(registry);
    purchasing::registerTables(registry);
    receivables::registerTables(registry);
    marketing::registerTables(registry);
    exports::registerTables(registry);
    reports::sales::registerTables(registry);
    reports::operations::registerTables(registry);
    maintenance::registerTables(registry);
}

}  // namespace quorvane::app
