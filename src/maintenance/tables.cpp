#include "maintenance/tables.h"

namespace quorvane::maintenance {

void registerMaintenanceTables(platform::SchemaRegistry& registry) {
    using platform::DatabaseKind;
    using platform::FieldDef;
    using platform::TableDef;

    // One row per index tag: the table's file name in capitals with ".DBF", the tag and its
    // key expression. The widths hold every tag name and key expression the registry
    // declares.
    registry.add(TableDef{
        .name = "table_indexes",
        .database = DatabaseKind::DataSet,
        .fields = {FieldDef{"table_name", 'C', 128, 0}, FieldDef{"index_name", 'C', 30, 0},
                   FieldDef{"index_stmt", 'C', 254, 0}},
    });
}

}  // namespace quorvane::maintenance
