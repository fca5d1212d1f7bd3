/*
 * Describes the inventory side of a database schema and hands it to a registry, one definition per
 * table. Functions returning field and tag lists are the building blocks: some are wrapped in a
 * layout that fromLayout turns into a table definition, others go straight into a TableDef, often
 * with extra columns joined on. registerTables is the way in and runs six private helpers that
 * split the tables by database kind and subject. No state is kept between calls except what the
 * registry holds. A change to a shared list therefore reaches several tables at once, in the
 * DataSet database as well as the Work one.
 */
#include "inventory/tables.h"

#include <algorithm>
#include <utility>

#include "marketing/tables.h"
#include "purchasing/tables.h"

namespace quorvane::inventory {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// Gives name, type letter, width and decimals for each column. The letters are the xBase ones: C
// text, N number, L logical, D date, M memo. In these lists D is written with width 8, L with 1
// and M with 10, so only C and N widths carry a choice. The list feeds the bom table and also
// setstemp and tmpcomps, so a column added here must not clash with the extra columns of those
// two.
std::vector<platform::FieldDef> bomFields() {
    return std::vector<platform::FieldDef>{
        {"parentsku", 'C', 18, 0},
        {"compsku", 'C', 18, 0},
        {"qty", 'N', 10, 0},
    };
}

// Extends the nineteen invadj columns by three, giving 22. Both temp_import_invadj and
// invadj_import_exceptions build on this list, so the exceptions table can hold every column of an
// import row; keep the sharing when adding a column.
std::vector<platform::FieldDef> tempImportInvadjFields() {
    return platform::joinFields({
        invadjFields(),
        std::vector<platform::FieldDef>{
            {"open_po", 'L', 1, 0},
            {"adj_desc", 'C', 40, 0},
            {"c_cmts", 'C', 250, 0},
        },
    });
}

// Each tag pairs a name with a key expression. Here the expression is simply a column, so the five
// names must stay in step with skusFields.
std::vector<platform::TagDef> skusTags() {
    return std::vector<platform::TagDef>{
        {"item", "item"},
        {"sku", "sku"},
        {"active", "active"},
        {"desc", "desc"},
        {"item_addtl", "item_addtl"},
    };
}

// Shared by invadj in the DataSet database and rpInvAdj in the Work database, which keeps the two
// column for column alike. TempIA takes only the fields and lists its own, longer set of tags.
platform::TableLayout invadjLayout() {
    return {.name = "invadj", .fields = invadjFields(), .tags = {{"invadjnum", "invadjnum"}}};
}

platform::TableLayout skusLayout() {
    return {.name = "skus", .fields = skusFields(), .tags = skusTags()};
}

// Used twice under different table names: STSSKUS in the DataSet database and STSNFND in the Work
// database. The name inside the layout is that of the first; each registration passes its own name
// beside the layout.
platform::TableLayout stsSkusLayout() {
    return {
        .name = "STSSKUS",
        .fields =
            {
                {"item", 'C', 18, 0},
                {"sku", 'C', 18, 0},
                {"onhand", 'N', 8, 0},
                {"onorder", 'N', 8, 0},
                {"expectdate", 'D', 8, 0},
            },
        .tags =
            {
                {"item", "item"},
            },
    };
}

// SKUs, their stock and notes, bills of materials and adjustments.
void registerStockTables(platform::SchemaRegistry& registry) {
    registry.add(
        platform::fromLayout(bomLayout(), {.name = "bom", .database = DatabaseKind::DataSet}));
    registry.add(platform::fromLayout(invadjLayout(),
                                      {.name = "invadj", .database = DatabaseKind::DataSet}));
    // One column more than temp_import_invadj: the 22 import columns plus reason make 23. It also
    // has tags on entdate and sku, which the temporary table lacks, and both of those columns come
    // from invadjFields.
    registry.add(TableDef{
        .name = "invadj_import_exceptions",
        .database = DatabaseKind::DataSet,
        .fields = platform::joinFields({
            tempImportInvadjFields(),
            std::vector<platform::FieldDef>{
                {"reason", 'C', 150, 0},
            },
        }),
        .tags =
            {
                {"invadjnum", "invadjnum"},
                {"entdate", "entdate"},
                {"sku", "sku"},
            },
        .createWhenMissing = true,
    });
    // The fields and tags come from separate functions because this table has no layout function.
    // The location tag's expression names three of the columns, so renaming one means editing both
    // lists.
    registry.add(TableDef{
        .name = "inventory",
        .database = DatabaseKind::DataSet,
        .fields = inventoryFields(),
        .tags = inventoryTags(),
    });
    // il_item has the same width, 18, as the item and sku columns elsewhere in these lists, so a
    // full-length item code fits without being cut.
    registry.add(TableDef{
        .name = "itemlots",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"il_recno", 'N', 10, 0},
                {"il_item", 'C', 18, 0},
                {"il_lot", 'C', 12, 0},
            },
        .tags =
            {
                {"il_item", "il_item"},
                {"il_recno", "il_recno"},
            },
    });
    registry.add(platform::fromLayout(skumastLayout(),
                                      {.name = "skumast", .database = DatabaseKind::DataSet}));
    // Holds further columns under the same C 18 sku as skumast, in a table of its own. Adding a
    // column here leaves alone the work tables that are built from skumastFields.
    registry.add(TableDef{
        .name = "skumast_more_data",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"active", 'L', 1, 0},
                {"warning", 'M', 10, 0},
                {"start_date", 'D', 8, 0},
                {"stop_date", 'D', 8, 0},
            },
        .tags =
            {
                {"sku", "sku"},
            },
    });
    // Gives only a name and a database; fields and tags keep the TableDef defaults. The same holds
    // for skusupd and dept, so code that walks the registered columns must cope with a definition
    // that spells out none.
    registry.add(TableDef{
        .name = "skumastupd",
        .database = DatabaseKind::DataSet,
    });
    registry.add(TableDef{
        .name = "skunotes",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"template", 'C', 50, 0},
            },
    });
    registry.add(
        platform::fromLayout(skusLayout(), {.name = "skus", .database = DatabaseKind::DataSet}));
    registry.add(TableDef{
        .name = "skusupd",
        .database = DatabaseKind::DataSet,
    });
    registry.add(platform::fromLayout(stsSkusLayout(),
                                      {.name = "STSSKUS", .database = DatabaseKind::DataSet}));
    // warehs_loc is C 20 here and in inventoryFields. Change the two widths together, or a
    // location code that fits one table may not fit the other.
    registry.add(TableDef{
        .name = "warehouse_locations",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"warehs_loc", 'C', 20, 0},
            },
        .tags =
            {
                {"warehs_loc", "warehs_loc"},
            },
    });
    registry.add(platform::fromLayout(warehousesLayout(),
                                      {.name = "warehouses", .database = DatabaseKind::DataSet}));
}

// Departments, sizes and colours, and the SKU import settings.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "dept",
        .database = DatabaseKind::DataSet,
    });
    // sale_dept is C 50, the same as sale_dept in subdept and salesdept in skumastFields, so the
    // department text has one width in the three tables.
    registry.add(TableDef{
        .name = "saledept",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"sale_dept", 'C', 50, 0},
                {"sale_desc", 'C', 50, 0},
            },
        .tags =
            {
                {"sale_dept", "sale_dept"},
            },
    });
    // color_sku has the type and width of the color_sku column in skumastFields, C 50. The same
    // match holds for size_sku in sc_sizes.
    registry.add(TableDef{
        .name = "sc_colors",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"color", 'C', 50, 0},
                {"color_sku", 'C', 50, 0},
                {"c_include", 'L', 1, 0},
            },
    });
    registry.add(TableDef{
        .name = "sc_sizes",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"size", 'C', 50, 0},
                {"size_sku", 'C', 50, 0},
                {"s_include", 'L', 1, 0},
            },
    });
    // The tag name is in capitals while its expression is the lower-case column name. sc_children
    // uses the identical pair along with the same base fields, so the two are looked up the same
    // way.
    registry.add(TableDef{
        .name = "size_color_groups",
        .database = DatabaseKind::DataSet,
        .fields = sizeColorGroupsFields(),
        .tags =
            {
                {"SC_ROOTSKU", "sc_rootsku"},
            },
    });
    // The members are named in the order TableDef declares them, which C++ requires of designated
    // initializers: putting settingsRow before createWhenMissing would not compile. The three path
    // columns allow 200 characters each.
    registry.add(TableDef{
        .name = "sku_import_cfg",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"invfile", 'C', 200, 0},
                {"skufile", 'C', 200, 0},
                {"sku_dir", 'C', 200, 0},
                {"inv_sel", 'C', 50, 0},
                {"imp_sel", 'C', 50, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // Asks to be created when missing but, unlike sku_import_cfg, leaves settingsRow at its
    // default. It describes one row per field, found through the field_name tag, rather than a
    // single row of settings.
    registry.add(TableDef{
        .name = "sku_update_field_selection",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"field_name", 'C', 128, 0},
                {"updt_field", 'L', 1, 0},
                {"c_update", 'C', 3, 0},
            },
        .tags =
            {
                {"updt_field", "updt_field"},
                {"field_name", "field_name"},
            },
        .createWhenMissing = true,
    });
    // dept is C 5 to match the dept column in skumastFields and sku_import_temp. A longer
    // department code would need all three widened.
    registry.add(TableDef{
        .name = "subdept",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"dept", 'C', 5, 0},
                {"dept_desc", 'C', 50, 0},
                {"sale_dept", 'C', 50, 0},
                {"dept_fmt", 'C', 50, 0},
            },
        .tags =
            {
                {"dept", "dept"},
            },
    });
}

// The one helper that registers in the Workstation database. Its table sets both createWhenMissing
// and a blank settings row, the same pair as sku_import_cfg.
void registerWorkstationTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "invadj_settings",
        .database = DatabaseKind::Workstation,
        .fields =
            {
                {"unprocd", 'L', 1, 0},
                {"usedates", 'L', 1, 0},
                {"begdate", 'D', 8, 0},
                {"enddate", 'D', 8, 0},
                {"sort_by", 'N', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
}

// Work copies of SKUs and their stock.
void registerStockWorkTables(platform::SchemaRegistry& registry) {
    // None of the eight added names occurs in skumastFields, which must stay so: for instance
    // itemlot here is a different column from itemlots there. The clipped names such as startonhan
    // are ten characters long, and no field name spelled out in these lists is longer. The start
    // and end on-hand figures are text, not numbers.
    registry.add(TableDef{
        .name = "Inventory_Report_master_skus",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            skumastFields(),
            std::vector<platform::FieldDef>{
                {"item", 'C', 18, 0},
                {"startonhan", 'C', 11, 0},
                {"startohdat", 'D', 8, 0},
                {"endonhand", 'C', 11, 0},
                {"endohdate", 'D', 8, 0},
                {"itemlot", 'C', 11, 0},
                {"impactttl", 'N', 7, 0},
                {"variance", 'N', 7, 0},
            },
        }),
        .tags = skumastTags(),
    });
    // No tags are given, so there is no index on sku to look rows up by.
    registry.add(TableDef{
        .name = "ParentSku",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"qty", 'N', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "res_skutemp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"reserved", 'N', 6, 0},
                {"skufound", 'L', 1, 0},
                {"setsku", 'L', 1, 0},
            },
        .tags =
            {
                {"sku", "sku"},
            },
    });
    // The two added columns are N 10, two digits wider than the N 8 reserved column that comes in
    // with skumastFields.
    registry.add(TableDef{
        .name = "reserves_updated",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            skumastFields(),
            std::vector<platform::FieldDef>{
                {"new_res", 'N', 10, 0},
                {"reschange", 'N', 10, 0},
            },
        }),
        .tags = skumastTags(),
    });
    // This and the SKU table below take the skumast layout whole, tags included, so a record of
    // skumast fits either without mapping columns.
    registry.add(
        platform::fromLayout(skumastLayout(), {.name = "sc_temp", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(skumastLayout(), {.name = "SKU", .database = DatabaseKind::Work}));
    // A different table from skufoo, despite the near-identical name: this one lists order and
    // customer columns and has no tags, while skufoo starts from the stock record.
    registry.add(TableDef{
        .name = "SKU_Foo",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"odr_date", 'D', 8, 0},
                {"odr_type", 'C', 1, 0},
                {"odr_status", 'C', 1, 0},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"parentsku", 'C', 20, 0},
                {"setsku", 'L', 1, 0},
                {"custnum", 'N', 10, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"defaultdsc", 'C', 50, 0},
                {"sku", 'C', 18, 0},
            },
    });
    // One layout for the SKU report and the catalog counts report: the stock record and
    // the SKU report's own columns, then the catalog item's columns it lacks (those of
    // `cskutemp`); `onhand` and `reserved` (N 8) serve both.
    std::vector<platform::FieldDef> skufooFields = platform::joinFields({
        skumastFields(),
        std::vector<platform::FieldDef>{
            {"item", 'C', 18, 0},
            {"itemlot", 'C', 11, 0},
            {"cost_goods", 'N', 12, 2},
            {"item_notes", 'C', 80, 0},
        },
    });
    // The loop reads a separate joined list and appends to skufooFields, so growing that vector
    // does not disturb the iteration. The catalog columns come second on purpose: whatever the
    // stock record already defines takes precedence.
    for (const platform::FieldDef& field : platform::joinFields({
             marketing::catgskusFields(),
             std::vector<platform::FieldDef>{{"ad_area_1", 'C', 6, 0}},
         })) {
        // The match is on name alone; type and width are not compared. For onhand, skumastFields
        // has already supplied N 8, so held is true and the catalog's own definition is dropped.
        // The search runs over the growing list, so a name repeated within the catalog columns is
        // also added just once.
        const bool held =
            std::any_of(skufooFields.begin(), skufooFields.end(),
                        [&](const platform::FieldDef& f) { return f.name == field.name; });
        if (!held) {
            // Appending keeps the stock columns first and the catalog columns after them in their
            // own order.
            skufooFields.push_back(field);
        }
    }
    // The tags are valid because skumastFields is included whole. The vector is moved into the
    // definition, so this must remain its last use in the function.
    registry.add(TableDef{
        .name = "skufoo",
        .database = DatabaseKind::Work,
        .fields = std::move(skufooFields),
        .tags = skumastTags(),
    });
    registry.add(
        platform::fromLayout(skusLayout(), {.name = "SKUS_SKU", .database = DatabaseKind::Work}));
    // descline must be widened if the description pieces grow. The descline in TempIA is a
    // separate column of 100 characters and does not follow this one.
    registry.add(TableDef{
        .name = "skutemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            skumastFields(),
            std::vector<platform::FieldDef>{
                // The nine pieces of skuDescLine take up to 110 characters.
                {"descline", 'C', 110, 0},
            },
        }),
        .tags = skumastTags(),
    });
    registry.add(
        platform::fromLayout(stsSkusLayout(), {.name = "STSNFND", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "temp_count_sheet",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            skumastFields(),
            std::vector<platform::FieldDef>{
                {"sku_bc", 'C', 18, 0},
                {"itemlot", 'C', 12, 0},
            },
        }),
        .tags = skumastTags(),
    });
}

// Adjustments, sets, purchase orders and receiving.
void registerAdjustmentWorkTables(platform::SchemaRegistry& registry) {
    // The base fields and tags belong to purchasing, so a column added there turns up here too and
    // must not repeat one of the five names below. qtyrec and qtyord are text of 50 characters,
    // whereas temp_warehouse_receiving has them as N 10, so values passed between the two need
    // converting.
    registry.add(TableDef{
        .name = "open_po_items",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            purchasing::pordersFields(),
            std::vector<platform::FieldDef>{
                {"item", 'C', 18, 0},
                {"qtyrec", 'C', 50, 0},
                {"qtyord", 'C', 50, 0},
                {"defaultdsc", 'C', 50, 0},
                {"company", 'C', 50, 0},
            },
        }),
        .tags = purchasing::pordersTags(),
    });
    // The vendorsku key is 28 characters: the vendor number as ten, then the 18 of sku. In xBase,
    // str pads on the left with spaces, so vendor 42 becomes eight spaces and 42, and sorts before
    // 100 with its seven spaces. Rows are thus grouped by vendor in number order, then by sku. A
    // search value has to be padded the same way.
    registry.add(TableDef{
        .name = "reorder_items",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"possku", 'C', 18, 0},
                {"upc", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
                {"uncost", 'N', 12, 3},
                {"reordlevel", 'N', 10, 0},
                {"reorderqty", 'N', 10, 0},
                {"onhand", 'N', 8, 0},
                {"onorder", 'N', 8, 0},
                {"vendornum", 'N', 10, 0},
                {"taxable", 'L', 1, 0},
                {"itemline", 'C', 96, 0},
                {"selected", 'C', 3, 0},
                {"processed", 'L', 1, 0},
            },
        .tags =
            {
                {"vendorsku", "str(vendornum,10)+sku"},
            },
    });
    registry.add(
        platform::fromLayout(invadjLayout(), {.name = "rpInvAdj", .database = DatabaseKind::Work}));
    // The bom columns come first, so a row keeps parent, component and quantity beside the
    // component's stock. Several rows can share one parentsku; the tag brings them together. The
    // column sku is apart from compsku, and neither name is repeated in the join.
    registry.add(TableDef{
        .name = "setstemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            bomFields(),
            // The component's stock record as item information shows it.
            std::vector<platform::FieldDef>{
                {"sku", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
                {"onhand", 'N', 8, 0},
                {"reserved", 'N', 8, 0},
                {"safestk", 'N', 10, 0},
                {"expectdate", 'D', 8, 0},
                {"bkodrcmts", 'M', 10, 0},
                {"avail", 'N', 8, 0},
            },
        }),
        .tags =
            {
                {"parentsku", "parentsku"},
            },
    });
    registry.add(TableDef{
        .name = "temp_import_invadj",
        .database = DatabaseKind::Work,
        .fields = tempImportInvadjFields(),
        .tags =
            {
                {"invadjnum", "invadjnum"},
            },
    });
    // No tags are listed, so rows cannot be sought by po_number or sku through an index.
    registry.add(TableDef{
        .name = "temp_warehouse_receiving",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"company", 'C', 50, 0},
                {"vendornum", 'N', 10, 0},
                {"itemloc", 'C', 9, 0},
                // The quantities are numbers, as on the purchase-order lines.
                {"qtyord", 'N', 10, 0},
                {"qtyrec", 'N', 10, 0},
                {"sku", 'C', 18, 0},
                {"possku", 'C', 18, 0},
                {"upc", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
                {"po_number", 'N', 10, 0},
            },
    });
    // entdate and datedone are the only tags in these lists given a third value; the others leave
    // that member at its default. Copying a tag from here without the true would therefore define
    // a different tag.
    registry.add(TableDef{
        .name = "TempIA",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            invadjFields(),
            std::vector<platform::FieldDef>{
                {"descline", 'C', 100, 0},
            },
        }),
        .tags =
            {
                {"invadjnum", "invadjnum"},
                {"item", "item"},
                {"entdate", "entdate", true},
                {"datedone", "datedone", true},
            },
    });
    // Built on the same bom columns and parentsku tag as setstemp, but with its own choice of
    // stock columns. A change to one table's extras does not carry over to the other.
    registry.add(TableDef{
        .name = "tmpcomps",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            bomFields(),
            std::vector<platform::FieldDef>{
                {"weight", 'N', 6, 2},
                {"lowstock", 'C', 3, 0},
                {"expectdate", 'D', 8, 0},
                {"reserved", 'N', 8, 0},
                {"onhand", 'N', 8, 0},
                {"onorder", 'N', 8, 0},
                {"outofstk", 'L', 1, 0},
                {"unlist", 'N', 10, 3},
            },
        }),
        .tags =
            {
                {"parentsku", "parentsku"},
            },
    });
}

// Inventory reports, size and colour children and SKU imports.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // ordernum is N 11 and quanto N 10, as in SKU_Foo, so order figures have the same room in
    // both. qty is a separate, narrower column of N 7.
    registry.add(TableDef{
        .name = "Inv_Rep_Details",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"qty", 'N', 7, 0},
                {"odr_date", 'D', 8, 0},
                {"ordernum", 'N', 11, 0},
                {"odr_type", 'C', 1, 0},
                {"refrestock", 'L', 1, 0},
                {"transdate", 'D', 8, 0},
                {"sku", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
                {"setsku", 'L', 1, 0},
                {"payprocdt", 'D', 8, 0},
                {"transdesc", 'C', 50, 0},
                {"comments", 'M', 10, 0},
            },
    });
    // Begins with the full size_color_groups record, so the group's values can be held on each
    // child row. sc_rootsku at 7 and sc_ext at 10 come to 17 characters, one less than the width
    // of sku.
    registry.add(TableDef{
        .name = "sc_children",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            sizeColorGroupsFields(),
            std::vector<platform::FieldDef>{
                {"sc_ext", 'C', 10, 0},
                {"sc_desc", 'C', 50, 0},
                {"add", 'L', 1, 0},
            },
        }),
        .tags =
            {
                {"SC_ROOTSKU", "sc_rootsku"},
            },
    });
    // The columns whose names also occur in skumastFields have the same type and width there,
    // except vendornum, which is N 10 here and N 8 there. Keep them in step when a width changes,
    // since this table is a staging place for SKU data. catnum, cattitle, item, exported, selected
    // and lineno have no counterpart in that list.
    registry.add(TableDef{
        .name = "sku_import_temp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"catnum", 'N', 5, 0},    {"cattitle", 'C', 80, 0},   {"item", 'C', 18, 0},
                {"sku", 'C', 18, 0},      {"defaultdsc", 'C', 50, 0}, {"onhand", 'N', 8, 0},
                {"unlist", 'N', 8, 2},    {"expectdate", 'D', 8, 0},  {"bkodrcmts", 'M', 10, 0},
                {"reserved", 'N', 8, 0},  {"safetystk", 'N', 10, 0},  {"nla", 'L', 1, 0},
                {"outofstk", 'L', 1, 0},  {"sc_rootsku", 'C', 7, 0},  {"exported", 'L', 1, 0},
                {"selected", 'L', 1, 0},  {"upc", 'C', 18, 0},        {"uncost", 'N', 7, 2},
                {"taxable", 'L', 1, 0},   {"dept", 'C', 5, 0},        {"onorder", 'N', 8, 0},
                {"itemlots", 'C', 50, 0}, {"vendor", 'C', 50, 0},     {"vendornum", 'N', 10, 0},
                {"dropship", 'L', 1, 0},  {"shipalone", 'L', 1, 0},   {"sku_weight", 'N', 10, 2},
                // The line (a table file: the record) of the import file each row came from.
                {"lineno", 'N', 10, 0},
            },
        .tags =
            {
                {"sku", "sku"},
                {"selected", "selected"},
            },
    });
}

}  // namespace

// In an xBase numeric column the sign and the decimal point use up width. qty as N 10 thus runs
// from -999999999 to 9999999999, and uncost as N 12 with three decimals reaches 99999999.999. The
// list ends up in five tables: invadj, rpInvAdj, TempIA and the two import tables.
std::vector<platform::FieldDef> invadjFields() {
    return std::vector<platform::FieldDef>{
        {"invadjnum", 'N', 6, 0},   {"entdate", 'D', 8, 0},   {"effectdate", 'D', 8, 0},
        {"datedone", 'D', 8, 0},    {"item", 'C', 18, 0},     {"sku", 'C', 18, 0},
        {"desc", 'C', 100, 0},      {"qty", 'N', 10, 0},      {"transtype", 'N', 10, 0},
        {"uncost", 'N', 12, 3},     {"onhand", 'N', 8, 0},    {"release_bo", 'L', 1, 0},
        {"cleariginv", 'L', 1, 0},  {"comments", 'M', 10, 0}, {"vendornum", 'N', 10, 0},
        {"onhand_b4", 'N', 10, 0},  {"variance", 'N', 7, 0},  {"po_number", 'N', 10, 0},
        {"invoicenum", 'C', 10, 0},
    };
}

std::vector<platform::FieldDef> inventoryFields() {
    return std::vector<platform::FieldDef>{
        {"inv_id", 'N', 10, 0},   {"sku", 'C', 18, 0},     {"warehs_loc", 'C', 20, 0},
        {"building", 'C', 20, 0}, {"on_hand", 'N', 10, 0}, {"available", 'L', 1, 0},
    };
}

// The widths are tight: defaultqty as N 2 stops at 99, and the prices as N 7 with two decimals
// stop at 9999.99. Both size_color_groups and sc_children take the list.
std::vector<platform::FieldDef> sizeColorGroupsFields() {
    return std::vector<platform::FieldDef>{
        {"sc_rootsku", 'C', 7, 0}, {"sc_rootdsc", 'C', 50, 0}, {"sc_unitlst", 'N', 7, 2},
        {"sc_uncost", 'N', 7, 2},  {"defaultqty", 'N', 2, 0},  {"sc_it_lot", 'C', 50, 0},
        {"sc_sftstk", 'N', 4, 0},  {"sc_vendnum", 'N', 6, 0},  {"sc_editprc", 'L', 1, 0},
        {"sc_active", 'L', 1, 0},  {"sc_taxable", 'L', 1, 0},  {"sc_chgship", 'L', 1, 0},
        {"sc_nla", 'L', 1, 0},
    };
}

// The widest-reaching list here: skumast, sc_temp and SKU take it through the layout, and
// Inventory_Report_master_skus, reserves_updated, skufoo, skutemp and temp_count_sheet join
// columns to it. Before adding a name, check it against those extras. safetystk and safestk are
// two separate columns, as are desc, descrip and desc_. unlist as N 8 with two decimals holds up
// to 99999.99.
std::vector<platform::FieldDef> skumastFields() {
    return std::vector<platform::FieldDef>{
        {"sku", 'C', 18, 0},        {"defaultdsc", 'C', 50, 0}, {"altdesc", 'C', 50, 0},
        {"desc", 'C', 100, 0},      {"unlist", 'N', 8, 2},      {"uncost", 'N', 7, 2},
        {"ws_price", 'N', 8, 2},    {"defaultqty", 'N', 5, 0},  {"surcharge", 'C', 18, 0},
        {"editprice", 'L', 1, 0},   {"active", 'L', 1, 0},      {"taxable", 'L', 1, 0},
        {"giftctflag", 'L', 1, 0},  {"nonmerch", 'L', 1, 0},    {"dept", 'C', 5, 0},
        {"salesdept", 'C', 50, 0},  {"vendornum", 'N', 8, 0},   {"setsku", 'L', 1, 0},
        {"setonly", 'L', 1, 0},     {"nla", 'L', 1, 0},         {"outofstk", 'L', 1, 0},
        {"chgship", 'L', 1, 0},     {"ship_cost", 'N', 7, 2},   {"weight_lbs", 'N', 4, 0},
        {"weight_oz", 'N', 10, 2},  {"shipalone", 'L', 1, 0},   {"shipsku", 'L', 1, 0},
        {"dropship", 'L', 1, 0},    {"onhand", 'N', 8, 0},      {"reserved", 'N', 8, 0},
        {"onorder", 'N', 8, 0},     {"safetystk", 'N', 10, 0},  {"safestk", 'N', 10, 0},
        {"offsite", 'N', 10, 0},    {"invavail", 'N', 10, 0},   {"invtotal", 'N', 10, 0},
        {"reordlevel", 'N', 10, 0}, {"reorderqty", 'N', 10, 0}, {"expectdate", 'D', 8, 0},
        {"bkodrcmts", 'M', 10, 0},  {"itemnotes", 'M', 10, 0},  {"image", 'C', 150, 0},
        {"possku", 'C', 18, 0},     {"stssubcode", 'C', 50, 0}, {"upc", 'C', 18, 0},
        {"sc_rootsku", 'C', 7, 0},  {"size_sku", 'C', 50, 0},   {"color_sku", 'C', 50, 0},
        {"sc_ext", 'C', 10, 0},     {"sc_descext", 'C', 50, 0}, {"it_lot", 'C', 50, 0},
        {"entdate", 'D', 8, 0},     {"addeddate", 'D', 8, 0},   {"sales_id", 'C', 3, 0},
        {"lastupdate", 'D', 8, 0},  {"show_crsll", 'L', 1, 0},  {"reportflag", 'L', 1, 0},
        {"icv_setcde", 'C', 50, 0}, {"unweight", 'N', 10, 2},   {"samplesku", 'L', 1, 0},
        {"vendor", 'C', 50, 0},     {"itemlots", 'C', 50, 0},   {"sku_weight", 'N', 10, 2},
        {"groupsku", 'C', 50, 0},   {"sglcatsku", 'C', 13, 0},  {"descrip", 'C', 100, 0},
        {"desc_", 'C', 50, 0},
    };
}

// Several names also occur in skumastFields with other sizes: unlist is N 10,2 here against N 8,2,
// uncost N 12,3 against N 7,2, and desc_ C 100 against C 50. A value that fits here may therefore
// be too large there, and uncost can lose its third decimal.
std::vector<platform::FieldDef> skusFields() {
    return std::vector<platform::FieldDef>{
        {"item", 'C', 18, 0},       {"sku", 'C', 18, 0},       {"desc", 'C', 100, 0},
        {"descrip", 'C', 100, 0},   {"desc_", 'C', 100, 0},    {"active", 'L', 1, 0},
        {"cat_unlist", 'N', 12, 2}, {"unlist", 'N', 10, 2},    {"item_addtl", 'C', 18, 0},
        {"entdate", 'D', 8, 0},     {"sales_id", 'C', 3, 0},   {"uncost", 'N', 12, 3},
        {"onhand", 'N', 8, 0},      {"defaultqty", 'N', 5, 0}, {"itemnotes", 'M', 10, 0},
    };
}

// The location key joins sku, warehs_loc and building into 58 characters (18 + 20 + 20) and
// upper-cases the whole. A search on it must build the value in that order, in upper case, with
// each part padded to its full width. The plain sku tag is not upper-cased.
std::vector<platform::TagDef> inventoryTags() {
    return std::vector<platform::TagDef>{
        {"location", "upper(sku+warehs_loc+building)"},
        {"sku", "sku"},
        {"inv_id", "inv_id"},
    };
}

// Must name only columns of skumastFields, because the tables that use these tags all include that
// list. Dropping one of the twelve columns without its tag would leave an index on a column that
// is gone.
std::vector<platform::TagDef> skumastTags() {
    return std::vector<platform::TagDef>{
        {"sku", "sku"},           {"dept", "dept"},           {"salesdept", "salesdept"},
        {"groupsku", "groupsku"}, {"addeddate", "addeddate"}, {"defaultdsc", "defaultdsc"},
        {"possku", "possku"},     {"sglcatsku", "sglcatsku"}, {"active", "active"},
        {"entdate", "entdate"},   {"sales_id", "sales_id"},   {"reportflag", "reportflag"},
    };
}

// Makes the bom columns reachable from outside, since bomFields itself is private to this source
// file. The tag is on the parent alone, so it finds the components of a set but offers no direct
// lookup by component.
platform::TableLayout bomLayout() {
    return {.name = "bom", .fields = bomFields(), .tags = {{"parentsku", "parentsku"}}};
}

// Ties the fields to their tags so that the three tables using the layout cannot get one without
// the other.
platform::TableLayout skumastLayout() {
    return {.name = "skumast", .fields = skumastFields(), .tags = skumastTags()};
}

platform::TableLayout warehousesLayout() {
    return {
        .name = "warehouses",
        .fields =
            {
                {"wareh_name", 'C', 20, 0},
                {"wareh_num", 'N', 10, 0},
                {"external", 'L', 1, 0},
            },
        .tags =
            {
                {"wareh_name", "wareh_name"},
            },
    };
}

// The helpers do not read what the others have added, so their order matters only for the order in
// which definitions reach the registry. Together they add 46 tables under distinct names: 22 in
// DataSet, one in Workstation and 23 in Work. A new helper has to be called from here, or its
// tables are never registered.
void registerTables(platform::SchemaRegistry& registry) {
    registerStockTables(registry);
    registerDataSetTables(registry);
    registerWorkstationTables(registry);
    registerStockWorkTables(registry);
    registerAdjustmentWorkTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::inventory
