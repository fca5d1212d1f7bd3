/*
 * Describes the tables the operations reports work with and adds them to the schema registry. Some
 * functions return field lists or layouts, and the register functions give these shapes a table
 * name and a database. A shape may serve two or three names, so an edit to it reaches every table
 * built from it. Two tables belong to the data set, and the rest are work tables. registerTables
 * runs the groups in turn and must be called before a report asks the registry for one of these
 * layouts.
 */
#include "reports/operations/tables.h"

#include "core/tables.h"
#include "inventory/tables.h"
#include "order_entry/tables.h"
#include "purchasing/tables.h"
#include "reports/sales/tables.h"

namespace quorvane::reports::operations {

using platform::DatabaseKind;
using platform::TableDef;

namespace {

// The base for three tables: Item_costs_today uses it as it stands, and itemCostsMtdLayout extends
// it for the month and year tables. A field added here therefore appears in all three.
std::vector<platform::FieldDef> itemCostsTodayFields() {
    return std::vector<platform::FieldDef>{
        {"ordernum", 'N', 11, 0},
        {"item", 'C', 18, 0},
        {"it_uncost", 'N', 12, 2},
        {"quanto", 'N', 10, 0},
    };
}

// Takes the fields of today's costs and adds it_total. The layout serves Item_costs_MTD and
// Item_costs_YTD, which differ only in name; Item_costs_today has no it_total.
platform::TableLayout itemCostsMtdLayout() {
    return {
        .name = "Item_costs_MTD",
        .fields = platform::joinFields({
            itemCostsTodayFields(),
            std::vector<platform::FieldDef>{
                {"it_total", 'N', 12, 2},
            },
        }),
    };
}

// Shared by item_Totals and temp_item_Totals. It has no tags, so neither table gets an index from
// here.
platform::TableLayout itemTotalsLayout() {
    return {.name = "item_Totals", .fields = {{"item", 'C', 18, 0}, {"total_sale", 'N', 12, 2}}};
}

// Shared by nlaitrep and tempnla. The odrnoit tag turns the order number into text ten characters
// wide, filled with blanks on the left, so it sorts as a number does: 95 comes before 1000, which
// plain text would reverse. dispbonum is already a character field and is joined to the item
// without conversion.
platform::TableLayout nlaitrepLayout() {
    return {
        .name = "nlaitrep",
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"odr_type", 'C', 1, 0},
                {"item", 'C', 18, 0},
                {"batchdate", 'D', 8, 0},
                {"batchno", 'N', 10, 0},
                {"desc", 'C', 50, 0},
                {"dispbonum", 'C', 10, 0},
                {"nlacompsku", 'C', 18, 0},
                {"nlaprntsku", 'C', 18, 0},
            },
        .tags =
            {
                {"odrnoit", "str(ordernum,10)+item"},
                {"itemodrnum", "item+dispbonum"},
            },
    };
}

// Shared by rpInvRet and rpIRAR. The returned items report looks these fields up by name, so a
// rename here must be made there too. Its first selection fills item, OrigOnum, sales_id,
// RetOdate, refrestock, RSqty and RSbin; later updates fill OrigOdate, OrigSdate, AcptQty, DFqty
// and DFbin. The two tags match the two orders that report offers, by item and by return date.
platform::TableLayout rpInvRetLayout() {
    return {
        .name = "rpInvRet",
        .fields =
            {
                {"item", 'C', 18, 0},
                {"OrigOnum", 'N', 10, 0},
                {"sales_id", 'C', 3, 0},
                {"OrigOdate", 'D', 8, 0},
                {"OrigSdate", 'D', 8, 0},
                {"RetOdate", 'D', 8, 0},
                {"AcptQty", 'N', 6, 0},
                {"refrestock", 'L', 1, 0},
                {"RSqty", 'N', 10, 0},
                {"RSbin", 'C', 50, 0},
                {"DFqty", 'N', 6, 0},
                // As wide as RSbin: a defective line's bin moves here from there.
                {"DFbin", 'C', 50, 0},
            },
        .tags =
            {
                {"item", "item"},
                {"retodate", "RetOdate"},
            },
    };
}

// Shared by rptItems, rptDetail and consItem, so rows keep the same fields in all three. compsku
// is one character wide here and cannot hold a SKU, unlike the 18-character sku beside it.
platform::TableLayout rptItemsLayout() {
    return {
        .name = "rptItems",
        .fields =
            {
                {"item", 'C', 18, 0},
                {"sku", 'C', 18, 0},
                {"upc", 'C', 18, 0},
                {"possku", 'C', 18, 0},
                {"qty", 'N', 10, 0},
                {"price", 'N', 9, 2},
                {"taxstate", 'C', 2, 0},
                {"compsku", 'C', 1, 0},
                {"mop", 'C', 1, 0},
            },
    };
}

// Shared by set_sku_sales_detail, soundscan_sales and soundscan_summary. The two SoundScan queries
// list their columns in this field order without naming them all, so a field moved or inserted
// here needs the same change in both. zipcode is kept 15 wide; the cut to 5 happens only when the
// export text is built.
platform::TableLayout setSkuSalesDetailLayout() {
    return {
        .name = "set_sku_sales_detail",
        .fields =
            {
                {"quanto", 'N', 10, 0},
                {"zipcode", 'C', 15, 0},
                {"odr_date", 'D', 8, 0},
                {"odr_type", 'C', 1, 0},
                {"sku", 'C', 18, 0},
                {"upc", 'C', 18, 0},
                {"setsku", 'L', 1, 0},
            },
    };
}

// Shared by Source_key_Totals and temp_Source_key_Totals. The only tag is on the quantity, so
// these tables have no index by source key.
platform::TableLayout sourceKeyTotalsLayout() {
    return {
        .name = "Source_key_Totals",
        .fields =
            {
                {"advert", 'C', 9, 0},
                {"addesc", 'C', 80, 0},
                {"total_sale", 'N', 12, 2},
                {"total_qty", 'N', 10, 0},
            },
        .tags =
            {
                {"total_qty", "total_qty", true},
            },
    };
}

// Adds the order's date, type and ship date to the fields of an item line, so a line can be tested
// on them without a join to its order. The tags are those of the items table, so the index names
// used there work here as well. Shared by temp_all_items and temp_temp_all_items.
platform::TableLayout tempAllItemsLayout() {
    return {
        .name = "temp_all_items",
        .fields = platform::joinFields({
            order_entry::itemsFields(),
            std::vector<platform::FieldDef>{
                {"odr_date", 'D', 8, 0},
                {"odr_type", 'C', 1, 0},
                {"fxshipdate", 'D', 8, 0},
            },
        }),
        .tags = order_entry::itemsTags(),
    };
}

// Shared by temp_items_ordered and ttemp_items_ordered. The tag puts the month before the year, so
// within a SKU January 2005 comes before May 2004. It suits finding one month of a SKU or
// comparing the same month across years, not reading in date order.
platform::TableLayout tempItemsOrderedLayout() {
    return {
        .name = "temp_items_ordered",
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"setsku", 'L', 1, 0},
                {"sold_date", 'D', 8, 0},
                {"sum_qty", 'N', 10, 0},
                {"sum_dllrs", 'N', 10, 2},
                {"sum_ret", 'N', 10, 0},
                {"sum_retdol", 'N', 10, 2},
                {"sum_usage", 'N', 8, 0},
            },
        .tags =
            {
                {"skumthyr", "sku+str(month(sold_date),10)+str(year(sold_date),10)"},
            },
    };
}

// Adds ordertyp to the fields of an order, and one tag to the tags of an order. That tag joins
// advert, which has to come from ordersFields, to the added ordertyp, so both fields must stay for
// the index to be built. Shared by tmpotype and todrtype.
platform::TableLayout tmpotypeLayout() {
    return {
        .name = "tmpotype",
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"ordertyp", 'C', 20, 0},
            },
        }),
        .tags = platform::joinTags({
            order_entry::ordersTags(),
            std::vector<platform::TagDef>{
                {"ordrtype", "advert+ordertyp"},
            },
        }),
    };
}

// Shared by warehbo and tempware. It matches nlaitrepLayout in its tags and its first seven
// fields; only the last two fields have other names. A change to the common part has to be made in
// both functions to keep them alike.
platform::TableLayout warehboLayout() {
    return {
        .name = "warehbo",
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"odr_type", 'C', 1, 0},
                {"item", 'C', 18, 0},
                {"batchdate", 'D', 8, 0},
                {"batchno", 'N', 10, 0},
                {"desc", 'C', 50, 0},
                {"dispbonum", 'C', 10, 0},
                {"ooscompsku", 'C', 18, 0},
                {"oosprntsku", 'C', 18, 0},
            },
        .tags =
            {
                {"odrnoit", "str(ordernum,10)+item"},
                {"itemodrnum", "item+dispbonum"},
            },
    };
}

// Registers the two tables that live in the data set. The other groups register work tables only.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    // Holds eleven logical switches and no key, which fits a table read as a single row. It has no
    // tags for the same reason. It is the only table here that sets createWhenMissing.
    registry.add(TableDef{
        .name = "dashboard_cfg",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"inc_sales", 'L', 1, 0},
                {"inc_ytd", 'L', 1, 0},
                {"sales_gph", 'L', 1, 0},
                {"inc_s_by_s", 'L', 1, 0},
                {"s_sprn_gph", 'L', 1, 0},
                {"inc_s_advt", 'L', 1, 0},
                {"s_advt_gph", 'L', 1, 0},
                {"inc_ncodes", 'L', 1, 0},
                {"inc_pend", 'L', 1, 0},
                {"inc_items", 'L', 1, 0},
                {"items_gph", 'L', 1, 0},
            },
        // The dashboard adds its one row, every flag on, when the table has none.
        .createWhenMissing = true,
    });
    // Takes its fields from skusSoldFields, which temp_m2m also uses, so an edit there changes
    // this data set table as well as a work table. The tag orders by SKU, then month, then year,
    // as in temp_items_ordered.
    registry.add(TableDef{
        .name = "skus_sold",
        .database = DatabaseKind::DataSet,
        .fields = skusSoldFields(),
        .tags =
            {
                {"skumthyr", "sku+str(month(sold_date),10)+str(year(sold_date),10)"},
            },
    });
}

// Order report layouts.
void registerOrderReportTables(platform::SchemaRegistry& registry) {
    // The layout belongs to the sales reports; only the table name and the database are given
    // here, so changes to its fields are made there.
    registry.add(platform::fromLayout(reports::sales::tmpodrsLayout(),
                                      {.name = "ctmpodrs", .database = DatabaseKind::Work}));
    // The four dollar fields have no decimals, so they hold whole amounts. Cents have to be
    // rounded or dropped before or on storing, and sums taken from these rows can differ from the
    // exact totals. The tags give a path by source key alone and one by source key and order type.
    registry.add(TableDef{
        .name = "ordrtype",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"advert", 'C', 9, 0},
                {"addesc", 'C', 80, 0},
                {"admaildate", 'D', 8, 0},
                {"descline", 'C', 100, 0},
                {"ordertyp", 'C', 20, 0},
                {"quantity", 'N', 6, 0},
                {"merchdollr", 'N', 9, 0},
                {"shipdollr", 'N', 9, 0},
                {"taxdollr", 'N', 9, 0},
                {"odrtotal", 'N', 9, 0},
            },
        .tags =
            {
                {"ordrtype", "advert+ordertyp"},
                {"advert", "advert"},
            },
    });
    // Every field of the pending orders, filled by one selection and read by order number.
    registry.add(TableDef{
        .name = "Pending_orders",
        .database = DatabaseKind::Work,
        .fields = order_entry::ordersFields(),
        .tags = {{"ordernum", "ordernum"}},
    });
    // The orders listed with their customers' names, read in order-number order only.
    registry.add(TableDef{
        .name = "Report_table",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
            },
        }),
        .tags = {{"ordernum", "ordernum"}},
    });
    // Totals with a count: amount keeps two decimals and orders is a whole number. The table has
    // no order number and no tag, so a row cannot be traced to a single order and is found by
    // reading through the table.
    registry.add(TableDef{
        .name = "rptOrders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"mop", 'C', 1, 0},
                {"cardtype", 'C', 16, 0},
                {"odr_type", 'C', 1, 0},
                {"mopdesc", 'C', 25, 0},
                {"amount", 'N', 12, 2},
                {"orders", 'N', 10, 0},
            },
    });
    // Carries the shipping, tax and discount amounts with only the state and payment code beside
    // them. There is no order number, so per-order work has to use tmpOrders, which has one.
    registry.add(TableDef{
        .name = "shiptax",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"shipping", 'N', 12, 2},
                {"tax", 'N', 12, 2},
                {"discount", 'N', 10, 2},
                {"taxstate", 'C', 2, 0},
                {"mop", 'C', 1, 0},
            },
    });
    // Keeps one order number with its amounts, state, payment code and type. No tag is defined, so
    // a search by ordernum has no index to use. The discount is named odr_disc here but discount
    // in shiptax, which matters when values pass between the two.
    registry.add(TableDef{
        .name = "tmpOrders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"shipping", 'N', 12, 2},
                {"tax", 'N', 12, 2},
                {"odr_disc", 'N', 12, 2},
                {"taxstate", 'C', 2, 0},
                {"mop", 'C', 1, 0},
                {"odr_type", 'C', 1, 0},
                {"subtotal", 'N', 12, 2},
                {"odr_total", 'N', 12, 2},
                {"cardtype", 'C', 16, 0},
            },
    });
    // This table and the next are built from the same layout under different names, so both can be
    // open at once and a row of one fits the other field for field.
    registry.add(platform::fromLayout(tmpotypeLayout(),
                                      {.name = "tmpotype", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tmpotypeLayout(),
                                      {.name = "todrtype", .database = DatabaseKind::Work}));
}

// The sales summaries of the dashboard and the sales reports.

/// The orders of the year as the dashboard's totals read them.
std::vector<platform::FieldDef> yearOrderFields() {
    // The common base of Todays_Total and YTD_Orders_without_today. Keeping one list means that
    // today's orders and the rest of the year have the same amount fields and can be totalled by
    // the same expressions.
    return std::vector<platform::FieldDef>{
        {"ordernum", 'N', 11, 0}, {"sales_id", 'C', 3, 0},   {"advert", 'C', 9, 0},
        {"odr_date", 'D', 8, 0},  {"odr_total", 'N', 12, 2}, {"subtotal", 'N', 12, 2},
        {"shipping", 'N', 12, 2}, {"tax", 'N', 12, 2},       {"odr_status", 'C', 1, 0},
        {"odr_type", 'C', 1, 0},  {"completed", 'L', 1, 0},  {"fxshipdate", 'D', 8, 0},
    };
}

// Registers the totals by sales person, the wide summary table and the two order sets built on
// yearOrderFields.
void registerSalesSummaryTables(platform::SchemaRegistry& registry) {
    // A row per sales person needs the month's and the day's figures side by side, so amounts and
    // order counts are separate fields. The counts are N 6 without decimals, the amounts keep two.
    // One tag serves lookup by sales_id and the other ranks by the day's sales.
    registry.add(TableDef{
        .name = "Sales_by_sales_person",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sales_id", 'C', 3, 0},
                {"salesname", 'C', 50, 0},
                {"mtd_notdy", 'N', 12, 2},
                {"mtd_sales", 'N', 12, 2},
                {"noordsmtd", 'N', 6, 0},
                {"tdy_sales", 'N', 11, 2},
                {"noordstdy", 'N', 6, 0},
            },
        .tags =
            {
                {"sales_id", "sales_id"},
                {"tdy_sales", "tdy_sales", true},
            },
    });
    // shiptrack as wide as orders.shiptrack.
    registry.add(TableDef{
        .name = "temporary_summary",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"batch_number", 'C', 50, 0}, {"count", 'N', 1, 0},
                {"total", 'N', 12, 2},        {"ordernum", 'N', 11, 0},
                {"lastname", 'C', 40, 0},     {"firstname", 'C', 40, 0},
                {"odr_type", 'C', 1, 0},      {"odr_date", 'D', 8, 0},
                {"odr_total", 'N', 12, 2},    {"psprtdate", 'D', 8, 0},
                {"shipvia", 'C', 25, 0},      {"fxshipdate", 'D', 8, 0},
                {"odrstatus", 'M', 10, 0},    {"phone", 'C', 60, 0},
                {"item", 'C', 18, 0},         {"desc", 'C', 100, 0},
                {"quanto", 'N', 10, 0},       {"it_unlist", 'N', 9, 2},
                {"itemtotal", 'N', 12, 2},    {"expectdate", 'D', 8, 0},
                {"releasdate", 'D', 8, 0},    {"sales_id", 'C', 3, 0},
                {"date", 'D', 8, 0},          {"orders", 'N', 10, 0},
                {"quantity", 'N', 6, 0},      {"custnum", 'N', 10, 0},
                {"advert", 'C', 9, 0},        {"shiptrack", 'C', 30, 0},
                {"rpordernum", 'N', 10, 0},   {"onhand", 'N', 8, 0},
                {"reserved", 'N', 8, 0},      {"customer", 'C', 50, 0},
                {"holduntil", 'D', 8, 0},     {"holdreason", 'C', 50, 0},
                {"addesc", 'C', 80, 0},       {"ordertyp", 'C', 20, 0},
                {"merchdollr", 'N', 9, 0},    {"shipdollr", 'N', 12, 2},
                {"taxdollr", 'N', 12, 2},     {"subtotal", 'N', 12, 2},
                {"tax", 'C', 9, 0},           {"reason", 'C', 150, 0},
                {"comments", 'M', 10, 0},     {"oosprntsku", 'C', 18, 0},
                {"dispbonum", 'C', 10, 0},    {"batchno", 'C', 50, 0},
                {"batchdate", 'D', 8, 0},     {"nlaprntsku", 'C', 18, 0},
                {"order", 'C', 50, 0},        {"shipped", 'C', 3, 0},
                {"returned", 'C', 50, 0},     {"rstckqty", 'N', 10, 0},
                {"rstckbin", 'C', 50, 0},     {"defectqty", 'N', 8, 0},
                {"defectbin", 'C', 50, 0},    {"accepted", 'C', 50, 0},
                {"mop", 'C', 1, 0},           {"shipping", 'N', 12, 2},
                {"collected", 'N', 11, 2},    {"mopname", 'C', 20, 0},
                {"company", 'C', 50, 0},      {"advcount", 'N', 10, 0},
                {"state", 'C', 20, 0},        {"gross", 'N', 12, 2},
                {"odr_comm", 'M', 10, 0},     {"binloc", 'C', 12, 0},
                {"binloc1", 'C', 12, 0},      {"desc_", 'C', 50, 0},
                {"possku", 'C', 18, 0},       {"processed", 'L', 1, 0},
                {"custcomm", 'M', 10, 0},     {"taxstate", 'C', 2, 0},
                {"addr", 'C', 70, 0},         {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},
            },
    });
    // Holds only the person and the day's amount. Without a tag it is read through, or joined by
    // sales_id, while the wider table above has an index on that field.
    registry.add(TableDef{
        .name = "Todays_Sales_by_sales_person",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sales_id", 'C', 3, 0},
                {"salesname", 'C', 50, 0},
                {"tdy_sales", 'N', 12, 2},
            },
    });
    // The innermost braces make one field, the next pair a list with that single field, and the
    // outer pair the set of lists to join. Dropping a pair changes what is joined. custnum is the
    // one field this table has beyond yearOrderFields.
    registry.add(TableDef{
        .name = "Todays_Total",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({{{"custnum", 'N', 10, 0}}, yearOrderFields()}),
    });
    // The same order fields without custnum, so a query over both order sets must not rely on it.
    // The tags serve selection by order type and by order date.
    registry.add(TableDef{
        .name = "YTD_Orders_without_today",
        .database = DatabaseKind::Work,
        .fields = yearOrderFields(),
        .tags =
            {
                {"odr_type", "odr_type"},
                {"odr_date", "odr_date"},
            },
    });
}

// Item, line and source-key report layouts.
void registerItemReportTables(platform::SchemaRegistry& registry) {
    // consItem, rptDetail and rptItems come from one layout; the separate names let detail and
    // condensed rows exist at the same time.
    registry.add(platform::fromLayout(rptItemsLayout(),
                                      {.name = "consItem", .database = DatabaseKind::Work}));
    // The same layout as tmpitems below, tags included, so code that seeks by mainidx or sku works
    // on either table.
    registry.add(platform::fromLayout(tmpitemsLayout(),
                                      {.name = "ctmpitem", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(itemCostsMtdLayout(),
                                      {.name = "Item_costs_MTD", .database = DatabaseKind::Work}));
    // Registered from the bare field list, because this table has no it_total; a query that
    // expects that field must use the month or year table.
    registry.add(TableDef{
        .name = "Item_costs_today",
        .database = DatabaseKind::Work,
        .fields = itemCostsTodayFields(),
    });
    // Uses the month layout under the year's name, so month and year rows can be totalled by the
    // same code.
    registry.add(platform::fromLayout(itemCostsMtdLayout(),
                                      {.name = "Item_costs_YTD", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(itemTotalsLayout(),
                                      {.name = "item_Totals", .database = DatabaseKind::Work}));
    // Close to rptItems but not interchangeable with it: this table has skuprice and setsku and
    // lacks compsku. Copying rows between them needs an explicit field list.
    registry.add(TableDef{
        .name = "ordItems",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"qty", 'N', 10, 0},
                {"price", 'N', 9, 2},
                {"sku", 'C', 18, 0},
                {"upc", 'C', 18, 0},
                {"possku", 'C', 18, 0},
                {"skuprice", 'N', 12, 2},
                {"setsku", 'L', 1, 0},
                {"taxstate", 'C', 2, 0},
                {"mop", 'C', 1, 0},
            },
    });
    // rpIRARIT and rpIRItem both take the item layout of order entry whole, tags included, so they
    // follow any change made to it.
    registry.add(platform::fromLayout(order_entry::itemsLayout(),
                                      {.name = "rpIRARIT", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(order_entry::itemsLayout(),
                                      {.name = "rpIRItem", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(rptItemsLayout(),
                                      {.name = "rptDetail", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(rptItemsLayout(),
                                      {.name = "rptItems", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(
        sourceKeyTotalsLayout(), {.name = "Source_key_Totals", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tempAllItemsLayout(),
                                      {.name = "temp_all_items", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(
        itemTotalsLayout(), {.name = "temp_item_Totals", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(
        tempItemsOrderedLayout(), {.name = "temp_items_ordered", .database = DatabaseKind::Work}));
    // The temporary twin of Source_key_Totals, with the same fields and tag, so totals can be
    // gathered in one and moved to the other without mapping.
    registry.add(platform::fromLayout(sourceKeyTotalsLayout(), {.name = "temp_Source_key_Totals",
                                                                .database = DatabaseKind::Work}));
    // The twin of temp_all_items, fields and tags alike.
    registry.add(platform::fromLayout(
        tempAllItemsLayout(), {.name = "temp_temp_all_items", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tmpitemsLayout(),
                                      {.name = "tmpitems", .database = DatabaseKind::Work}));
    // The twin of temp_items_ordered; the doubled first letter is the only difference in the
    // definition.
    registry.add(platform::fromLayout(
        tempItemsOrderedLayout(), {.name = "ttemp_items_ordered", .database = DatabaseKind::Work}));
    // Resembles tmpitems, yet it is a layout of its own: it adds stock levels, reorder figures,
    // cost and vendor to the item fields and has no customer or holding fields. Its tags are just
    // those of items, so mainidx, ordrtype and sku, which tmpitems has, cannot be used here. The
    // description is called descrip, not desc. uncost keeps three decimals, so 1.255 would lose
    // its last digit in a field of two.
    registry.add(TableDef{
        .name = "ttmpitems",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::itemsFields(),
            std::vector<platform::FieldDef>{
                {"odr_date", 'D', 8, 0},
                {"sales_id", 'C', 3, 0},
                {"odr_type", 'C', 1, 0},
                {"bk_odr_qty", 'N', 10, 0},
                {"payprocdt", 'D', 8, 0},
                {"sku", 'C', 18, 0},
                {"descrip", 'C', 100, 0},
                {"setsku", 'L', 1, 0},
                {"upc", 'C', 18, 0},
                {"vendornum", 'N', 10, 0},
                {"onhand", 'N', 8, 0},
                {"reserved", 'N', 8, 0},
                {"onorder", 'N', 8, 0},
                {"reorderqty", 'N', 10, 0},
                {"reordlevel", 'N', 10, 0},
                {"uncost", 'N', 12, 3},
                {"vendor", 'C', 50, 0},
            },
        }),
        .tags = order_entry::itemsTags(),
    });
}

// Stock, return, reorder and sold-SKU report layouts.
void registerStockReportTables(platform::SchemaRegistry& registry) {
    // Takes the fields and the tags of skumast, so code that seeks in that table finds the same
    // index names here. avg_ucost has two decimals and room for fewer digits than the 12-wide
    // costs elsewhere.
    registry.add(TableDef{
        .name = "inventory_cost",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            inventory::skumastFields(),
            std::vector<platform::FieldDef>{
                {"avg_ucost", 'N', 8, 2},
                // The snapshot row's own fields, when a snapshot is valued.
                {"invshnum", 'I', 4, 0},
                {"invshdate", 'T', 8, 0},
            },
        }),
        .tags = inventory::skumastTags(),
    });
    // nlaitrep and tempnla, registered further down, share one layout, so rows can be prepared in
    // the second and moved to the first unchanged.
    registry.add(platform::fromLayout(nlaitrepLayout(),
                                      {.name = "nlaitrep", .database = DatabaseKind::Work}));
    // Adds two fields to the purchase order fields and keeps the purchase order tags. qtyrec is a
    // character field, so it has to be converted before it is used in arithmetic, while cost is
    // numeric with two decimals.
    registry.add(TableDef{
        .name = "open_pos",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            purchasing::pordersFields(),
            std::vector<platform::FieldDef>{
                {"qtyrec", 'C', 50, 0},
                {"cost", 'N', 12, 2},
            },
        }),
        .tags = purchasing::pordersTags(),
    });
    // Puts a one-character flag and seven whole-number quantities beside the stock record, so a
    // row carries the record and its movements together. Unlike inventory_cost, it does not take
    // over the tags of skumast, so a seek by another of those tags fails here.
    registry.add(TableDef{
        .name = "rpInvGen",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            inventory::skumastFields(),
            std::vector<platform::FieldDef>{
                {"lowlevel", 'C', 1, 0},
                {"boqty", 'N', 8, 0},
                {"recvqty", 'N', 8, 0},
                {"shipqty", 'N', 8, 0},
                {"restockqty", 'N', 8, 0},
                {"defectqty", 'N', 8, 0},
                {"xferqty", 'N', 8, 0},
                {"phyvarqty", 'N', 8, 0},
            },
        }),
        // The report's and its files' order only.
        .tags = {{"sku", "sku"}},
    });
    // This definition is what the returned items report obtains when it asks the registry for
    // rpInvRet.
    registry.add(platform::fromLayout(rpInvRetLayout(),
                                      {.name = "rpInvRet", .database = DatabaseKind::Work}));
    // The same shape for a second report table, so widening a field for one widens it for the
    // other.
    registry.add(
        platform::fromLayout(rpInvRetLayout(), {.name = "rpIRAR", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(setSkuSalesDetailLayout(), {.name = "set_sku_sales_detail",
                                                                  .database = DatabaseKind::Work}));
    // Five fields only: compared with soundscan_sales it has no order date and no set flag, and
    // its fields stand in another order. Rows copied between them need the fields named.
    registry.add(TableDef{
        .name = "soundscan_export_detail",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"upc", 'C', 18, 0},
                {"zipcode", 'C', 15, 0},
                {"odr_type", 'C', 1, 0},
                {"quanto", 'N', 10, 0},
            },
    });
    // The detail rows of the SoundScan run, one per line or set component. The name must equal the
    // constant the report uses for alias and layout.
    registry.add(platform::fromLayout(setSkuSalesDetailLayout(),
                                      {.name = "soundscan_sales", .database = DatabaseKind::Work}));
    // The grouped rows of the same run. It can share the detail layout because the grouping keeps
    // all seven fields, with the quantity summed and date and UPC reduced to one value each.
    registry.add(platform::fromLayout(
        setSkuSalesDetailLayout(), {.name = "soundscan_summary", .database = DatabaseKind::Work}));
    // Adds a description and a text for the month to the fields of skus_sold. The two tags order
    // dates differently: skumthyr puts January 2005 before May 2004, while sku_date uses year,
    // month and day as text, 20040501 before 20050101, and so runs in time order within a SKU.
    registry.add(TableDef{
        .name = "temp_m2m",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            skusSoldFields(),
            std::vector<platform::FieldDef>{
                {"defaultdsc", 'C', 50, 0},
                {"month_year", 'C', 50, 0},
            },
        }),
        .tags =
            {
                {"skumthyr", "sku+str(month(sold_date),10)+str(year(sold_date),10)"},
                {"sku_date", "sku+dtos(sold_date)"},
            },
    });
    // Carries a SKU with its stock, reorder figures and vendor, plus two summed quantities. The
    // sku tag serves lookup while rows are filled or updated; the main tag sorts by vendor name
    // and then SKU, which keeps one vendor's items together. The name takes up 50 characters of
    // that key, so a seek by SKU alone must use the other tag.
    registry.add(TableDef{
        .name = "temp_reorder",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"setsku", 'L', 1, 0},
                {"upc", 'C', 18, 0},
                {"vendornum", 'N', 10, 0},
                {"onhand", 'N', 8, 0},
                {"reserved", 'N', 8, 0},
                {"onorder", 'N', 8, 0},
                {"reorderqty", 'N', 10, 0},
                {"reordlevel", 'N', 10, 0},
                {"uncost", 'N', 12, 3},
                {"defaultdsc", 'C', 50, 0},
                {"vendor", 'C', 50, 0},
                {"sumbkqty", 'N', 8, 0},
                {"sumquanto", 'N', 8, 0},
            },
        .tags =
            {
                {"sku", "sku"},
                {"main", "vendor+sku"},
            },
    });
    registry.add(platform::fromLayout(nlaitrepLayout(),
                                      {.name = "tempnla", .database = DatabaseKind::Work}));
    // Has the layout of warehbo, registered last in this group, so rows can be moved between the
    // two without mapping.
    registry.add(platform::fromLayout(warehboLayout(),
                                      {.name = "tempware", .database = DatabaseKind::Work}));
    // tmpnlait and tmpwhbo both copy the bom layout, so the two selections of set components can
    // be open together without clashing.
    registry.add(platform::fromLayout(inventory::bomLayout(),
                                      {.name = "tmpnlait", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(inventory::bomLayout(),
                                      {.name = "tmpwhbo", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(warehboLayout(), {.name = "warehbo", .database = DatabaseKind::Work}));
}

// The error-log report.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // Adds a count, a last date and a last version to the fields of an error-log record, so one
    // row can stand for a group of equal errors. It does not take the tags of the error log; the
    // only index is on the count.
    registry.add(TableDef{
        .name = "Error_header",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            core::errorlogFields(),
            std::vector<platform::FieldDef>{
                {"num_errors", 'N', 6, 0},
                {"last_date", 'D', 8, 0},
                {"last_ver", 'C', 50, 0},
            },
        }),
        .tags =
            {
                {"num_errors", "num_errors", true},
            },
    });
    // Keeps the error log's own layout, tags included, so rows copied from the log fit without
    // change.
    registry.add(platform::fromLayout(core::errorlogLayout(),
                                      {.name = "temp_errorlog", .database = DatabaseKind::Work}));
}

}  // namespace

// The shared field list of skus_sold and temp_m2m. Sold, returned and used quantities are separate
// fields, so net figures are left to the reader of the table. update_dt holds a time as well as a
// date, unlike sold_date. It stands outside the unnamed namespace, so code elsewhere can build on
// the same list.
std::vector<platform::FieldDef> skusSoldFields() {
    return std::vector<platform::FieldDef>{
        {"sku", 'C', 18, 0},        {"sold_date", 'D', 8, 0}, {"qty_sold", 'N', 10, 0},
        {"dllrs_sold", 'N', 12, 2}, {"qty_ret", 'N', 10, 0},  {"dllrs_ret", 'N', 12, 2},
        {"qty_usage", 'N', 10, 0},  {"update_dt", 'T', 8, 0},
    };
}

// Joins an item line with data from its order, customer, SKU and department, so a report can read
// one row instead of five tables. Two of the added tags rest on fields added here: ordrtype needs
// advert and ordertyp, and sku needs sku, so removing a field means removing its tag. mainidx pads
// the order number to ten places, which puts order 95 before 1000 within an item. Used for
// tmpitems and ctmpitem.
platform::TableLayout tmpitemsLayout() {
    return {
        .name = "tmpitems",
        .fields = platform::joinFields({
            order_entry::itemsFields(),
            std::vector<platform::FieldDef>{
                {"odr_date", 'D', 8, 0},  {"sales_id", 'C', 3, 0},   {"desc", 'C', 100, 0},
                {"payprocdt", 'D', 8, 0}, {"sku", 'C', 18, 0},       {"setsku", 'L', 1, 0},
                {"upc", 'C', 18, 0},      {"dept", 'C', 5, 0},       {"onhand", 'N', 8, 0},
                {"onorder", 'N', 8, 0},   {"reserved", 'N', 8, 0},   {"dept_desc", 'C', 50, 0},
                {"sumquanto", 'N', 8, 0}, {"itemtotal", 'N', 12, 2}, {"customer", 'C', 50, 0},
                {"phone", 'C', 60, 0},    {"ordertyp", 'C', 20, 0},  {"senttopos", 'D', 8, 0},
                {"processed", 'L', 1, 0}, {"advert", 'C', 9, 0},     {"odr_status", 'C', 1, 0},
                {"sumbkqty", 'N', 8, 0},  {"holduntil", 'D', 8, 0},  {"holdreason", 'C', 150, 0},
            },
        }),
        .tags = platform::joinTags({
            order_entry::itemsTags(),
            std::vector<platform::TagDef>{
                {"mainidx", "item+str(ordernum,10)"},
                {"ordrtype", "advert+ordertyp"},
                {"sku", "sku"},
            },
        }),
    };
}

// The entry point for the whole set. None of the six groups reads what another has added, so their
// order carries no dependency; a new group only has to be called here to take effect.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerOrderReportTables(registry);
    registerSalesSummaryTables(registry);
    registerItemReportTables(registry);
    registerStockReportTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::reports::operations
