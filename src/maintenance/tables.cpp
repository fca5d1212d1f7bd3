/*
 * Declares the tables and work-table layouts of data maintenance and the archive, and hands them
 * to the schema registry in three groups: the installation's, the data set's and the session's
 * work tables. Nothing is opened or read here; the code only builds definitions. Column lists and
 * layouts that several tables need come from small builder functions or from order entry, so a
 * change in one of those reaches each table built from it. Widths and key expressions matter
 * together, because the tags build their keys from the columns by name.
 */
#include "maintenance/tables.h"

#include "order_entry/tables.h"

namespace quorvane::maintenance {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// The five columns that describe one field of a table. `Field_List`, `table_structures` and both
// field-change tables start with them, in this order, so a new or wider column here alters all
// four, one of them a stored table.
std::vector<platform::FieldDef> fieldListFields() {
    return std::vector<platform::FieldDef>{
        {"table_name", 'C', 128, 0}, {"field_name", 'C', 128, 0}, {"field_type", 'C', 1, 0},
        {"field_len", 'N', 10, 0},   {"field_dec", 'N', 10, 0},
    };
}

// Names no database: registerWorkTables supplies it along with the final name, which lets one
// layout serve `Table_Changes_fields` and `table_changes_temp`. The tag key is the 128 characters
// of `table_name` plus one letter, 129 in all. Rows thus group by table, and within a table those
// with `newfield` false ('F') come before the new ones ('T').
platform::TableLayout tableChangesFieldsLayout() {
    return {
        .name = "Table_Changes_fields",
        .fields = platform::joinFields({
            fieldListFields(),
            std::vector<platform::FieldDef>{
                {"newfield", 'L', 1, 0},
                {"location", 'C', 254, 0},
            },
        }),
        .tags =
            {
                {"newf_tab", "table_name+iif(newfield,'T','F')"},
            },
    };
}

// Built like the field changes, and its tag is also called `newf_tab`, but the letter in the key
// comes from `newindex`. A column renamed here must be renamed in the key expression too, since
// the expression is plain text that the compiler does not check.
platform::TableLayout tableChangesIndexesLayout() {
    return {
        .name = "Table_Changes_Indexes",
        .fields =
            {
                {"table_name", 'C', 128, 0},
                {"index_name", 'C', 12, 0},
                {"index_stmt", 'C', 150, 0},
                {"newindex", 'L', 1, 0},
                {"location", 'C', 254, 0},
            },
        .tags =
            {
                {"newf_tab", "table_name+iif(newindex,'T','F')"},
            },
    };
}

// The program folder's tables.
void registerInstallationTables(platform::SchemaRegistry& registry) {
    // The key joins the full `table_name` with the first 12 characters of `index_name`: 128 + 12 =
    // 140 characters. A search must build its value the same way, with the table name padded to
    // its full width, or the 12 characters land in the wrong place.
    registry.add(TableDef{
        .name = "table_indexes",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"table_name", 'C', 128, 0},
                {"index_name", 'C', 60, 0},
                {"index_stmt", 'C', 254, 0},
                {"location", 'C', 254, 0},
                {"dateadded", 'T', 8, 0},
            },
        .tags =
            {
                {"TAB_INDEX", "table_name+left(index_name,12)"},
            },
    });
    // `field_name` holds 128 characters but the key takes 12. Two fields of one table that agree
    // in their first 12 characters share a key, so a hit on `TAB_FIELD` alone does not prove that
    // the whole name matches.
    registry.add(TableDef{
        .name = "table_structures",
        .database = DatabaseKind::Installation,
        .fields = platform::joinFields({
            fieldListFields(),
            std::vector<platform::FieldDef>{
                {"location", 'C', 254, 0},
                {"dateadded", 'T', 8, 0},
                {"comments", 'M', 10, 0},
            },
        }),
        .tags =
            {
                {"TAB_FIELD", "table_name+left(field_name,12)"},
            },
    });
    // The one definition here that sets `createWhenMissing` and a settings row. It has no tag, as
    // it is laid out as a settings record of three paths and not as a list to search.
    registry.add(TableDef{
        .name = "update_table_structures_cfg",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"masterdata", 'C', 150, 0},
                {"dict_table", 'C', 150, 0},
                {"dvp_root", 'C', 150, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
}

void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "archhist",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"archdate", 'D', 8, 0},
                {"cutoffdt", 'D', 8, 0},
                {"archodrcnt", 'N', 10, 0},
            },
    });
    // `year` is a number here, while the work table `pickyear` keeps its `year` as text of 50
    // characters, so a value passed between the two needs converting.
    registry.add(TableDef{
        .name = "ordrhist",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"year", 'N', 10, 0},
                {"dirname", 'C', 150, 0},
            },
        .tags =
            {
                {"year", "year"},
            },
    });
}

void registerWorkTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "Active_skus",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"item", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
                {"onorder", 'N', 8, 0},
                {"po_totals", 'N', 7, 0},
            },
    });
    // Both work tables take their columns from the order layout of order entry. A column added
    // there appears in them too, which keeps whole order rows copyable field by field.
    registry.add(platform::fromLayout(order_entry::ordersLayout(),
                                      {.name = "ArOdrTmp", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(order_entry::ordersLayout(),
                                      {.name = "arpaytmp", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "DBF_list",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"filename", 'C', 128, 0},
                {"filesize", 'N', 10, 0},
                {"lmodate", 'D', 8, 0},
                {"lmodtime", 'C', 8, 0},
                {"attrib", 'C', 1, 0},
                {"loc", 'C', 150, 0},
            },
    });
    registry.add(TableDef{
        .name = "Field_List",
        .database = DatabaseKind::Work,
        .fields = fieldListFields(),
    });
    // Has no `table_name`, so its rows can describe just one table at a time. The key is cut to
    // the first 119 of the 128 characters of `field_name`.
    registry.add(TableDef{
        .name = "Fields_in_Current_table",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"field_name", 'C', 128, 0},
                {"field_type", 'C', 1, 0},
                {"field_len", 'N', 10, 0},
                {"field_dec", 'N', 10, 0},
            },
        .tags =
            {
                {"field_name", "left(field_name,119)"},
            },
    });
    registry.add(TableDef{
        .name = "pickyear",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"year", 'C', 50, 0},
            },
    });
    registry.add(
        platform::fromLayout(tableChangesFieldsLayout(),
                             {.name = "Table_Changes_fields", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(tableChangesIndexesLayout(),
                             {.name = "Table_Changes_Indexes", .database = DatabaseKind::Work}));
    // The two `_temp` tables repeat the layouts of the change tables under other names, so rows
    // can move between the pairs without any mapping of columns.
    registry.add(
        platform::fromLayout(tableChangesFieldsLayout(),
                             {.name = "table_changes_temp", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(tableChangesIndexesLayout(),
                             {.name = "table_indexes_temp", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "tables_not_found_in_structure_table",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"table_name", 'C', 100, 0},
                {"entdate", 'D', 8, 0},
            },
    });
    // The two tags give the same rows by name or by size. `tabsize` is numeric, so 900 sorts
    // before 1000, which a text key would turn round.
    registry.add(TableDef{
        .name = "tblelist",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"tabname", 'C', 100, 0},
                {"tabsize", 'N', 11, 0},
                {"tabdate", 'D', 8, 0},
                {"tabtime", 'C', 10, 0},
                {"tabattr", 'C', 12, 0},
                {"action", 'C', 15, 0},
                {"descline", 'C', 100, 0},
            },
        .tags =
            {
                {"tabname", "tabname"},
                {"tabsize", "tabsize"},
            },
    });
}

}  // namespace

void registerTables(platform::SchemaRegistry& registry) {
    registerInstallationTables(registry);
    registerDataSetTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::maintenance
