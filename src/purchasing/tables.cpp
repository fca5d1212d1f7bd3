/*
 * Describes the tables of purchasing to the schema registry: the lasting ones as DataSet and the
 * scratch ones as Work. Field and tag lists come from small functions that return a new list on
 * each call, so a work table can take over the columns of a stored table and add its own. A change
 * to such a list therefore reaches each table built from it. registerTables is the entry and runs
 * both registration steps. A field reads as name, type letter, width and decimals; a tag as its
 * name and the expression it indexes.
 */
#include "purchasing/tables.h"

#include "customers/tables.h"

namespace quorvane::purchasing {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// Used for poitems and again, with two more tags, for the work table po_itemtemp, so both can be
// searched by line number and by order number.
std::vector<platform::TagDef> poitemsTags() {
    return std::vector<platform::TagDef>{
        {"po_itemnum", "po_itemnum"},
        {"po_number", "po_number"},
    };
}

// One layout for two work tables, vendor_list and temp_vendor_list, which keeps their columns
// identical. The name in it is that of the first; each registration states its own.
platform::TableLayout vendorListLayout() {
    return {
        .name = "vendor_list",
        .fields =
            {
                {"vendornum", 'N', 10, 0},
                {"company", 'C', 50, 0},
                {"v_descline", 'C', 73, 0},
                {"vinfo", 'C', 82, 0},
            },
    };
}

// The field functions called here are defined further down and rely on their declarations in the
// header.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "close_po_reasons",
        .database = DatabaseKind::DataSet,
    });
    registry.add(TableDef{
        .name = "poitems",
        .database = DatabaseKind::DataSet,
        .fields = poitemsFields(),
        .tags = poitemsTags(),
    });
    registry.add(TableDef{
        .name = "porders",
        .database = DatabaseKind::DataSet,
        .fields = pordersFields(),
        .tags = pordersTags(),
    });
    // Holds a row per purchase order in a batch, tied to purchase_order_batches_info by
    // pobatchnum. The only tag is on po_number, so a batch's rows cannot be looked up through a
    // tag on the batch number.
    registry.add(TableDef{
        .name = "purchase_order_batches",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"pobatchnum", 'N', 10, 0},
                {"po_number", 'N', 10, 0},
                {"vendornum", 'N', 10, 0},
                {"odr_total", 'N', 12, 2},
                {"entry_dttm", 'T', 8, 0},
                {"successful", 'L', 1, 0},
                {"print_log", 'M', 10, 0},
            },
        .tags =
            {
                {"po_number", "po_number"},
            },
    });
    // The batch header, tagged by batch number so that one batch can be found directly.
    registry.add(TableDef{
        .name = "purchase_order_batches_info",
        .database = DatabaseKind::DataSet,
        .fields = purchaseOrderBatchesInfoFields(),
        .tags =
            {
                {"pobatchnum", "pobatchnum"},
            },
    });
    // Fields and tags come from functions because filtered_vendors repeats them; a vendor column
    // added there appears in both tables.
    registry.add(TableDef{
        .name = "vendor",
        .database = DatabaseKind::DataSet,
        .fields = vendorFields(),
        .tags = vendorTags(),
    });
}

// Most of these tables are lists prepared for a screen or a report, so they repeat columns such as
// company or phone that belong to the stored tables.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // The second argument gives the table's name and kind, which lets the same layout serve
    // useditem below.
    registry.add(platform::fromLayout(allitemsLayout(),
                                      {.name = "allitems", .database = DatabaseKind::Work}));
    // The name must stay equal to kSendProblemsTable, through which the reorder run refers to this
    // table. A problem text has room for 254 characters.
    registry.add(TableDef{
        .name = "autopo_error_log",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"po_number", 'N', 10, 0},
                {"problem", 'C', 254, 0},
            },
    });
    // The full vendor row plus a display line and the data of one purchase order. The added names
    // must not repeat one in vendorFields. v_descline is 104 wide here but 73 in vendor_list, so a
    // line laid out for one does not fit the other.
    registry.add(TableDef{
        .name = "filtered_vendors",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            vendorFields(),
            std::vector<platform::FieldDef>{
                {"v_descline", 'C', 104, 0},
                {"po_date", 'D', 8, 0},
                {"received", 'D', 8, 0},
                {"total", 'N', 12, 2},
                {"po_number", 'N', 10, 0},
            },
        }),
        .tags = vendorTags(),
    });
    registry.add(TableDef{
        .name = "open_purchase_orders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"po_number", 'N', 10, 0},
            },
    });
    // A working copy of order lines with extra columns for receiving. Note close, a one-character
    // field, beside closed, the logical field taken over from poitems: they are different columns.
    registry.add(TableDef{
        .name = "po_itemtemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            poitemsFields(),
            std::vector<platform::FieldDef>{
                {"descrip", 'C', 50, 0},
                {"openqty", 'N', 5, 0},
                {"currcv", 'N', 5, 0},
                {"close", 'C', 1, 0},
                {"backorders", 'L', 1, 0},
                {"removed", 'L', 1, 0},
            },
        }),
        .tags = platform::joinTags({
            poitemsTags(),
            std::vector<platform::TagDef>{
                {"item", "upper(item)"},
                {"upc", "upper(upc)"},
            },
        }),
    });
    // Carries a ready display line for each order, with closed kept as a separate flag so that
    // open and closed orders can be told apart without reading the text.
    registry.add(TableDef{
        .name = "purchase_order_history",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"po_number", 'N', 10, 0},
                {"displine", 'C', 80, 0},
                {"closed", 'L', 1, 0},
            },
        .tags =
            {
                {"po_number", "po_number"},
            },
    });
    // One flat row per order line, with order and vendor data repeated on each. The vendor group
    // header of the purchase orders report needs company, contact, phone, terms and deliveravg on
    // the row it reads.
    registry.add(TableDef{
        .name = "selected_purchase_orders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"vendornum", 'N', 10, 0},
                {"po_number", 'N', 10, 0},
                {"po_date", 'D', 8, 0},
                {"required", 'D', 8, 0},
                {"received", 'D', 8, 0},
                {"sendtorvk", 'L', 1, 0},
                {"comment", 'C', 50, 0},
                {"item", 'C', 18, 0},
                {"qtyord", 'C', 50, 0},
                {"qtyrec", 'C', 50, 0},
                {"onhand", 'N', 8, 0},
                {"defaultdsc", 'C', 50, 0},
                {"company", 'C', 50, 0},
                {"contact", 'C', 30, 0},
                {"phone", 'C', 60, 0},
                {"c1phone", 'C', 20, 0},
                {"terms", 'C', 50, 0},
                {"deliveravg", 'N', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "temp_po",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"company", 'C', 50, 0},
                {"phone", 'C', 60, 0},
            },
    });
    registry.add(platform::fromLayout(
        vendorListLayout(), {.name = "temp_vendor_list", .database = DatabaseKind::Work}));
    // Same columns and tags as allitems under another name, so code written for one can work on
    // the other.
    registry.add(platform::fromLayout(allitemsLayout(),
                                      {.name = "useditem", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(vendorListLayout(),
                                      {.name = "vendor_list", .database = DatabaseKind::Work}));
    // descline is 104 wide here against 78 in allitems; a line composed for this table would be
    // cut in the other.
    registry.add(TableDef{
        .name = "vendor_skus",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"vendornum", 'N', 10, 0},
                {"sku", 'C', 18, 0},
                {"descline", 'C', 104, 0},
            },
    });
}

}  // namespace

// Also the base of po_itemtemp. closed stands on the line as well as on the order, so an order can
// have finished and open lines at once, such as one line received in full and another still
// waiting.
std::vector<platform::FieldDef> poitemsFields() {
    return std::vector<platform::FieldDef>{
        {"po_itemnum", 'N', 10, 0}, {"po_number", 'N', 10, 0}, {"item", 'C', 18, 0},
        {"possku", 'C', 18, 0},     {"upc", 'C', 18, 0},       {"qtyord", 'N', 10, 0},
        {"qtyrec", 'N', 10, 0},     {"cost", 'N', 12, 2},      {"total", 'N', 12, 2},
        {"taxable", 'L', 1, 0},     {"closed", 'L', 1, 0},     {"selected", 'L', 1, 0},
        {"required", 'D', 8, 0},
    };
}

// The co_ and ship_ address columns are held in the order row itself, so they can be read without
// another table. taxrate has three decimals where the amounts have two: a rate of 8.875 is kept
// exactly, while two decimals would round it.
std::vector<platform::FieldDef> pordersFields() {
    return std::vector<platform::FieldDef>{
        {"po_number", 'N', 10, 0},  {"vendornum", 'N', 10, 0}, {"po_date", 'D', 8, 0},
        {"required", 'D', 8, 0},    {"shipvia", 'N', 10, 0},   {"status", 'C', 10, 0},
        {"closed", 'L', 1, 0},      {"printed", 'D', 8, 0},    {"revised", 'D', 8, 0},
        {"received", 'D', 8, 0},    {"totalrcvd", 'N', 12, 2}, {"subtotal", 'N', 12, 2},
        {"taxrate", 'N', 12, 3},    {"tax", 'N', 12, 2},       {"shipping", 'N', 12, 2},
        {"total", 'N', 12, 2},      {"comment", 'C', 50, 0},   {"sendtorvk", 'L', 1, 0},
        {"pobatchnum", 'N', 10, 0}, {"co_name", 'C', 40, 0},   {"co_addr", 'C', 40, 0},
        {"co_addr2", 'C', 40, 0},   {"co_city", 'C', 20, 0},   {"co_state", 'C', 2, 0},
        {"co_zipcode", 'C', 10, 0}, {"co_phone", 'C', 20, 0},  {"co_fax", 'C', 20, 0},
        {"ship_name", 'C', 40, 0},  {"ship_addr", 'C', 40, 0}, {"ship_addr2", 'C', 40, 0},
        {"ship_city", 'C', 20, 0},  {"ship_state", 'C', 2, 0}, {"ship_zip", 'C', 10, 0},
        {"ship_phone", 'C', 20, 0}, {"ship_fax", 'C', 20, 0},
    };
}

// start_po and end_po hold only the first and last number of a range; which orders belong to the
// batch is recorded in purchase_order_batches. prt_status has room for 14 characters, so a longer
// status text does not fit.
std::vector<platform::FieldDef> purchaseOrderBatchesInfoFields() {
    return std::vector<platform::FieldDef>{
        {"pobatchnum", 'N', 10, 0}, {"print_dttm", 'T', 8, 0}, {"num_attmpt", 'N', 10, 0},
        {"num_print", 'N', 10, 0},  {"start_po", 'N', 10, 0},  {"end_po", 'N', 10, 0},
        {"prt_status", 'C', 14, 0},
    };
}

// Also the base of filtered_vendors. company is 40 wide here and 50 in the work tables that
// declare it themselves, so a vendor's name fits there whole; copying the other way could cut it.
std::vector<platform::FieldDef> vendorFields() {
    return std::vector<platform::FieldDef>{
        {"vendornum", 'N', 10, 0},   {"company", 'C', 40, 0},    {"address", 'C', 40, 0},
        {"address2", 'C', 40, 0},    {"city", 'C', 20, 0},       {"state", 'C', 2, 0},
        {"zipcode", 'C', 10, 0},     {"country", 'C', 3, 0},     {"phone", 'C', 20, 0},
        {"c1frstname", 'C', 15, 0},  {"c1lastname", 'C', 15, 0}, {"c1phone", 'C', 20, 0},
        {"c1fax", 'C', 20, 0},       {"c1email", 'C', 50, 0},    {"c2frstname", 'C', 15, 0},
        {"c2lastname", 'C', 15, 0},  {"c2phone", 'C', 20, 0},    {"c2fax", 'C', 20, 0},
        {"c2email", 'C', 50, 0},     {"comments", 'M', 10, 0},   {"activevend", 'L', 1, 0},
        {"terms", 'C', 50, 0},       {"sendpo", 'C', 50, 0},     {"senddropsh", 'C', 50, 0},
        {"deliveravg", 'N', 10, 0},  {"exp_format", 'C', 20, 0}, {"export_prg", 'C', 50, 0},
        {"entered", 'D', 8, 0},      {"revised", 'D', 8, 0},     {"sendtorvk", 'L', 1, 0},
        {"shpfiledir", 'C', 150, 0},
    };
}

// Both tags index the bare field, so orders can be found by their own number or by vendor.
std::vector<platform::TagDef> pordersTags() {
    return std::vector<platform::TagDef>{
        {"po_number", "po_number"},
        {"vendornum", "vendornum"},
    };
}

// Applied to vendor and filtered_vendors alike. Each tag names a field of vendorFields, so
// renaming vendornum or company there means changing it here as well.
std::vector<platform::TagDef> vendorTags() {
    return std::vector<platform::TagDef>{
        {"vendornum", "vendornum"},
        {"company", "company"},
    };
}

// Starts from the zip code columns of the customers tables and adds item, vendor and advertising
// columns, so one work table shape can serve several kinds of search list. The zipcode tag relies
// on a field that comes from customers::zipcodesFields, not from the list below; the other tags
// index fields added here. An added name must not repeat one of the zip code fields.
platform::TableLayout allitemsLayout() {
    return {
        .name = "allitems",
        .fields = platform::joinFields({
            customers::zipcodesFields(),
            std::vector<platform::FieldDef>{
                {"countycode", 'N', 6, 0},
                {"county", 'C', 15, 0},
                {"descline", 'C', 78, 0},
                {"sku", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
                {"l_filter", 'L', 1, 0},
                {"company", 'C', 50, 0},
                {"vendornum", 'N', 10, 0},
                {"sc_rootsku", 'C', 7, 0},
                {"item", 'C', 18, 0},
                {"desc", 'C', 50, 0},
                {"advert", 'C', 9, 0},
                {"addesc", 'C', 80, 0},
                {"admaildate", 'D', 8, 0},
                {"comm_rate", 'N', 12, 2},
            },
        }),
        .tags =
            {
                {"zipcode", "zipcode"},
                {"l_filter", "l_filter"},
                {"sku", "sku"},
                {"vendornum", "vendornum"},
                {"company", "company"},
                {"item", "item"},
                {"advert", "advert"},
            },
    };
}

// Registers both kinds of table. The work tables take shared columns from the field functions and
// not from the registry, so neither step needs the other to have run first.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::purchasing
