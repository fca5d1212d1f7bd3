#include "core/tables.h"

namespace quorvane::core {

void registerCoreTables(platform::SchemaRegistry& registry) {
    using platform::DatabaseKind;
    using platform::FieldDef;
    using platform::TableDef;
    using platform::TagDef;

    // One row per numbered table and key field. `tablename` holds the longest numbered
    // table name (export_shipped_orders_batches, 29 characters).
    registry.add(TableDef{
        .name = "recnos",
        .database = DatabaseKind::Recnos,
        .fields = {FieldDef{"tablename", 'C', 30, 0}, FieldDef{"fieldname", 'C', 10, 0},
                   FieldDef{"lastnum", 'N', 10, 0}},
        .tags = {TagDef{.name = "tablefield", .expression = "upper(tablename)+upper(fieldname)"}},
    });
}

}  // namespace quorvane::core
