/*
 * Adds the table definitions of the order dialogs to the schema registry, grouped by where the
 * tables live: the data set, the workstation, or work tables. Column lists and layouts used more
 * than once come from small functions that build them anew on each call, so a change to one of
 * these reaches all the tables made from it. Columns that belong to other modules are fetched by
 * calling those modules, which keeps the copies in step with their source. registerTables is the
 * entry point and runs the three groups one after another.
 */
#include "order_dialogs/tables.h"

#include "core/tables.h"
#include "customers/tables.h"
#include "inventory/tables.h"
#include "marketing/tables.h"
#include "order_entry/tables.h"

namespace quorvane::order_dialogs {

using platform::DatabaseKind;
using platform::TableDef;

namespace {

// These columns open the stored table crosssll and also cslist, csitems and tcsitem. A column
// added or widened here therefore changes the stored table as well as three work tables.
std::vector<platform::FieldDef> crosssllFields() {
    return std::vector<platform::FieldDef>{
        // Catalog item numbers, as wide as skus.item.
        {"cs_item", 'C', 18, 0},
        {"cs_csitem", 'C', 18, 0},
        {"cs_memo", 'M', 10, 0},
    };
}

// Used for both csitems and tcsitem; each registration passes its own table name to fromLayout.
// The shared crosssll columns come first, followed by those that exist just in the work tables.
platform::TableLayout csitemsLayout() {
    return {
        .name = "csitems",
        .fields = platform::joinFields({
            crosssllFields(),
            std::vector<platform::FieldDef>{
                {"cs_desc", 'C', 50, 0},
                {"cs_qty", 'N', 10, 0},
                {"cs_price", 'N', 12, 2},
                {"cs_total", 'N', 12, 2},
                {"selstat", 'C', 3, 0},
                {"descline", 'C', 100, 0},
            },
        }),
        .tags =
            {
                {"cs_item", "cs_item"},
            },
    };
}

// Shared by items_temp and sc_skus. It declares no tags, so neither table has an index to seek on
// or to order by.
platform::TableLayout itemsTempLayout() {
    return {
        .name = "items_temp",
        .fields =
            {
                {"item", 'C', 18, 0},
                {"descrip", 'C', 100, 0},
                {"onhand", 'N', 8, 0},
                {"reserved", 'N', 8, 0},
            },
    };
}

// Customer columns, then the columns of orders, then those of the status bucket. The tag sorttime
// puts the longest wait first within a bucket by subtracting the days from 100000: 30 days gives
// 99970, which sorts before 99995 for 5 days. The difference is turned into text of fixed width 10
// so that it compares like a number. The bucket key `sort` compares as text too, so "10" and "11"
// come before "2", which is not the build order of the buckets. The tags of orders still work
// because its columns are all here.
platform::TableLayout orderReviewOrdersTempLayout() {
    return {
        .name = "order_review_orders_temp",
        .fields = platform::joinFields({
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"company", 'C', 50, 0},
                {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},
                {"fullname", 'C', 14, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"phone", 'C', 60, 0},
                {"zipcode", 'C', 15, 0},
            },
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"curbucket", 'C', 20, 0},
                {"currec", 'N', 6, 0},
                {"category", 'C', 75, 0},
                {"sort", 'C', 2, 0},
                {"timeinline", 'N', 4, 0},
                {"payprocdt", 'D', 8, 0},
                {"count", 'N', 1, 0},
            },
        }),
        .tags = platform::joinTags({
            order_entry::ordersTags(),
            std::vector<platform::TagDef>{
                {"sorttime", "sort+str(100000-timeinline,10)"},
            },
        }),
    };
}

void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "crosssll",
        .database = DatabaseKind::DataSet,
        .fields = crosssllFields(),
        .tags =
            {
                {"cs_item", "cs_item"},
            },
    });
    // Both columns have a fixed width, so in kywditem the item begins at character 51, after the
    // keyword padded to 50. That groups the rows by keyword and orders them by item within each
    // keyword. The second tag serves the opposite direction, from item to keywords, which kywditem
    // cannot do because the item is not at its front.
    registry.add(TableDef{
        .name = "cskeywd",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"csk_item", 'C', 18, 0},
                {"csk_keywd", 'C', 50, 0},
            },
        .tags =
            {
                {"kywditem", "csk_keywd+csk_item"},
                // The maintenance screen reads and replaces one item's keywords.
                {"csk_item", "csk_item"},
            },
    });
}

void registerWorkstationTables(platform::SchemaRegistry& registry) {
    // The flags do not follow the order of the Bucket enum: setsonly, which is a filter and not a
    // bucket, stands between inccomp and nopt. Address these columns by name, not by bucket
    // position.
    registry.add(TableDef{
        .name = "order_status_report_settings",
        .database = DatabaseKind::Workstation,
        .fields =
            {
                {"onhold", 'L', 1, 0},
                {"backordrd", 'L', 1, 0},
                {"canceled", 'L', 1, 0},
                {"notcc", 'L', 1, 0},
                {"declinedcc", 'L', 1, 0},
                {"nops", 'L', 1, 0},
                {"noshipinfo", 'L', 1, 0},
                {"nottopos", 'L', 1, 0},
                {"inccomp", 'L', 1, 0},
                {"setsonly", 'L', 1, 0},
                {"nopt", 'L', 1, 0},
                {"pending", 'L', 1, 0},
                {"notsettled", 'L', 1, 0},
                {"daysold", 'I', 4, 0},
                {"daysqueue", 'I', 4, 0},
            },
        // The report adds its one row with its starting choices (not a blank one).
        .createWhenMissing = true,
    });
}

// Work tables that share a layout are registered separately under their own names. None of these
// registrations reads another, so their order has no effect.
void registerWorkTables(platform::SchemaRegistry& registry) {
    registry.add(
        platform::fromLayout(csitemsLayout(), {.name = "csitems", .database = DatabaseKind::Work}));
    // Has the descriptive columns of csitems but not its quantity, price, total or selstat, so
    // code written for csitems cannot be pointed at this table unchanged.
    registry.add(TableDef{
        .name = "cslist",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            crosssllFields(),
            std::vector<platform::FieldDef>{
                {"cs_desc", 'C', 50, 0},
                {"descline", 'C', 100, 0},
            },
        }),
        .tags =
            {
                {"cs_item", "cs_item"},
            },
    });
    // The fixed part of displine takes 54 characters and a tracking number up to 30, together 84
    // of the 100 available. Widening shiptrack by more than 16 would call for a wider displine as
    // well.
    registry.add(TableDef{
        .name = "custords",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"processed", 'L', 1, 0},
                {"odr_status", 'C', 1, 0},
                {"odr_type", 'C', 1, 0},
                {"archived", 'L', 1, 0},
                {"odr", 'N', 10, 0},
                {"sub", 'N', 10, 0},
                // The list line: number, date, authorised, total, status, type, ship date
                // (54 characters) and the tracking number.
                {"displine", 'C', 100, 0},
                {"fxshipdate", 'D', 8, 0},
                // As wide as orders.shiptrack.
                {"shiptrack", 'C', 30, 0},
            },
    });
    // selstat and descline have the same type and width as in csitems, appended here to the daily
    // specials columns that marketing owns.
    registry.add(TableDef{
        .name = "dslist",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            marketing::dailyspcFields(),
            std::vector<platform::FieldDef>{
                {"selstat", 'C', 3, 0},
                {"descline", 'C', 100, 0},
            },
        }),
    });
    registry.add(platform::fromLayout(itemsTempLayout(),
                                      {.name = "items_temp", .database = DatabaseKind::Work}));
    // The tag on ordernum brings the lines of one order together, so they can be found from the
    // order number alone.
    registry.add(TableDef{
        .name = "order_review_items_temp",
        .database = DatabaseKind::Work,
        // The description is wide enough for the not-found text; found ones are cut to 28.
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"item", 'C', 18, 0},
                {"desc", 'C', 30, 0},
                {"quanto", 'N', 10, 0},
                {"it_unlist", 'N', 9, 2},
                {"giftwrap", 'C', 1, 0},
                {"it_total", 'N', 12, 2},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    // An order can have several rows here, one for each ticked bucket whose rule it meets, so the
    // order number does not identify a row; it takes `sort` or `category` as well.
    registry.add(
        platform::fromLayout(orderReviewOrdersTempLayout(),
                             {.name = "order_review_orders_temp", .database = DatabaseKind::Work}));
    // These columns are listed by hand and not taken from ordersFields(), so a width changed in
    // orders has to be carried over here. in_que has the same four digits as timeinline in the
    // review table.
    registry.add(TableDef{
        .name = "odrstat_detail",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"odr_type", 'C', 1, 0},
                {"odr_date", 'D', 8, 0},
                {"odr_total", 'N', 12, 2},
                {"holduntil", 'D', 8, 0},
                {"overnight", 'L', 1, 0},
                {"processed", 'L', 1, 0},
                {"payprocdt", 'D', 8, 0},
                {"psprtdate", 'D', 8, 0},
                {"psbatchnum", 'N', 10, 0},
                {"fxshipdate", 'D', 8, 0},
                {"senttopos", 'D', 8, 0},
                {"days_old", 'N', 6, 0},
                {"in_que", 'N', 4, 0},
            },
    });
    // category is as wide as in the review table, so a bucket text fits both. total is two places
    // wider than odr_total in odrstat_detail, which leaves room for sums over many orders.
    registry.add(TableDef{
        .name = "odrstat_summary",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"category", 'C', 75, 0},
                {"count", 'N', 10, 0},
                {"total", 'N', 14, 2},
            },
    });
    registry.add(platform::fromLayout(itemsTempLayout(),
                                      {.name = "sc_skus", .database = DatabaseKind::Work}));
    // The layout matches csitems, tag included, so rows can pass between the two column by column.
    registry.add(
        platform::fromLayout(csitemsLayout(), {.name = "tcsitem", .database = DatabaseKind::Work}));
    // The item columns and their tags both come from the customers module and must be taken
    // together, since the tags index those columns. The added reason column is not part of any tag
    // declared here.
    registry.add(TableDef{
        .name = "temp_item_rr_reasons",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            customers::itemtempFields(),
            std::vector<platform::FieldDef>{
                {"reason", 'C', 100, 0},
            },
        }),
        .tags = customers::itemtempTags(),
    });
    // Extends the same customer item columns as temp_item_rr_reasons, but with two three-character
    // yes/no texts in place of the reason.
    registry.add(TableDef{
        .name = "temp_itemtemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            customers::itemtempFields(),
            std::vector<platform::FieldDef>{
                {"bo_yes_no", 'C', 3, 0},
                {"tax_yes_no", 'C', 3, 0},
            },
        }),
        .tags = customers::itemtempTags(),
    });
    registry.add(TableDef{
        .name = "temp_reas_items",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"reason_no", 'N', 10, 0},
            },
    });
    registry.add(platform::fromLayout(core::reasonsForRefundAndZvOrdersLayout(),
                                      {.name = "temp_rr", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "temp_shipdate",
        .database = DatabaseKind::Work,
    });
    // Follows the item master's own layout, so a column added to skumast appears here without an
    // edit.
    registry.add(platform::fromLayout(inventory::skumastLayout(),
                                      {.name = "tmp_nla_item", .database = DatabaseKind::Work}));
    // A second table with the review layout under another name, so both can hold different rows at
    // the same time.
    registry.add(platform::fromLayout(
        orderReviewOrdersTempLayout(),
        {.name = "torder_review_orders_temp", .database = DatabaseKind::Work}));
}

}  // namespace

// Table names are unique across the three groups, and a new table must keep them so. No group
// depends on what another has added.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerWorkstationTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::order_dialogs
