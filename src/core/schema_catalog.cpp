/*
 * Fills one schema registry with the core's tables first, then the maintenance subsystem's.
 */
#include "core/schema_catalog.h"

#include "core/tables.h"
#include "maintenance/tables.h"

namespace quorvane::core {

void registerAllTables(platform::SchemaRegistry& registry) {
    registerCoreTables(registry);
    maintenance::registerMaintenanceTables(registry);
}

}  // namespace quorvane::core
