/*
 * Defines the work tables that the sales reports fill and read, and adds them to the schema
 * registry. Layout functions describe the shapes that serve more than one table, and
 * registerWorkTables gives each use its own name; shapes used once are written out in place. Many
 * tables start with the full field and tag lists of orders or adverts and append their own, so a
 * change to those base lists also changes the tables here. Registration has to come before a
 * report looks up one of these tables or its layout.
 */
#include "reports/sales/tables.h"

#include "marketing/tables.h"
#include "order_entry/tables.h"
#include "reports/operations/tables.h"

namespace quorvane::reports::sales {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// The common start of saleassc and salesprd. Adding a field here widens both, and in salesprd it
// moves the figures that follow.
std::vector<platform::FieldDef> saleasscFields() {
    return std::vector<platform::FieldDef>{
        {"sales_id", 'C', 3, 0},
        {"salesname", 'C', 50, 0},
        {"usename", 'C', 3, 0},
    };
}

// Serves both citemaut and itemauth, so the two always have equal columns. The lotitem tag sorts
// by binloc and then by item within a bin; il_lot takes no part in the key.
platform::TableLayout itemauthLayout() {
    return {
        .name = "itemauth",
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"possku", 'C', 18, 0},
                {"desc_", 'C', 50, 0},
                {"il_lot", 'C', 12, 0},
                {"binloc", 'C', 12, 0},
                {"binloc1", 'C', 12, 0},
            },
        .tags =
            {
                {"lotitem", "binloc+item"},
                {"item", "item"},
            },
    };
}

// Holds every order field, including the vault columns that the Sales Tax selection leaves out,
// followed by payment and customer fields. That report fills paymop to state except mopname, and
// does not touch the address fields or cattitle. In theorder, str() pads the customer number on
// the left to ten places, so that within a state customer 9 comes before customer 10; as plain
// text "10" would sort before "9".
platform::TableLayout staxTmpLayout() {
    return {
        .name = "STaxTmp",
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"paymop", 'C', 1, 0},
                {"paycctype", 'C', 1, 0},
                {"payapprov", 'C', 20, 0},
                {"payprocdt", 'D', 8, 0},
                {"paysettldt", 'D', 8, 0},
                {"mopname", 'C', 20, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"state", 'C', 20, 0},
                {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},
                {"zipcode", 'C', 15, 0},
                {"cattitle", 'C', 80, 0},
            },
        }),
        .tags = platform::joinTags({
            order_entry::ordersTags(),
            std::vector<platform::TagDef>{
                {"theorder", "taxstate+str(custnum,10)"},
            },
        }),
    };
}

// Shared by ctmpords, tmpords and tmpords2. Each has the order fields first and then the item
// figures, and the aditem tag brings the rows of one advert together, sorted by item.
platform::TableLayout tmpordsLayout() {
    return {
        .name = "tmpords",
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"incl", 'C', 3, 0},
                {"descline", 'C', 100, 0},
                {"odr_cost", 'N', 10, 2},
                {"odr_profit", 'N', 12, 0},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"it_desc", 'C', 50, 0},
                {"it_total", 'N', 12, 2},
                {"advcount", 'N', 10, 0},
            },
        }),
        .tags = platform::joinTags({
            order_entry::ordersTags(),
            std::vector<platform::TagDef>{
                {"aditem", "advert+item"},
            },
        }),
    };
}

// The grossord key turns the amount round so that an ascending order lists the largest first:
// 250.00 becomes 9999999749.99 and 100.00 becomes 9999999899.99. A negative gross also sorts
// correctly: -50.00 becomes 10000000049.99, which still fits the 15 places and comes after both.
platform::TableLayout tmprepLayout() {
    return {
        .name = "tmprep",
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"phone", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"gross", 'N', 12, 2},
            },
        }),
        .tags = platform::joinTags({
            order_entry::ordersTags(),
            std::vector<platform::TagDef>{
                {"gross", "gross", true},
                // Highest gross first with equal gross in stored order, which the
                // descending tag reverses.
                {"grossord", "str(9999999999.99-gross,15,2)"},
            },
        }),
    };
}

// Puts every table into the work database. Where a layout function is used, the name passed beside
// it becomes the table's name in place of the layout's own, which is how one shape can be
// registered more than once. Reports look these tables up by name, such as STaxTmp for Sales Tax
// and tmpadv for Source Analysis, so a renamed entry needs the same change in the report's
// constant.
void registerWorkTables(platform::SchemaRegistry& registry) {
    registry.add(platform::fromLayout(itemauthLayout(),
                                      {.name = "citemaut", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(staxTmpLayout(),
                                      {.name = "CSTaxTmp", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tmpordsLayout(),
                                      {.name = "ctmpords", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(tmprepLayout(), {.name = "ctmprep", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "export_to_excell",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sales_id", 'C', 3, 0},
                {"odr_count", 'N', 10, 0},
                {"odr_total", 'N', 10, 2},
                {"begin", 'D', 8, 0},
                {"end", 'D', 8, 0},
            },
    });
    registry.add(platform::fromLayout(itemauthLayout(),
                                      {.name = "itemauth", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "prodrevw",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"odr_date", 'D', 8, 0},
                {"odr_type", 'C', 1, 0},
                {"odr_comm", 'M', 10, 0},
                {"custcomm", 'M', 10, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    registry.add(TableDef{
        .name = "saleassc",
        .database = DatabaseKind::Work,
        .fields = saleasscFields(),
        .tags =
            {
                {"sales_id", "sales_id"},
            },
    });
    // The figures come in pairs with the suffixes 5 to 21, a whole number of five places beside an
    // amount with two decimals, and end with the pair ttlords and ttldllr. Keep both halves of a
    // pair when changing the run.
    registry.add(TableDef{
        .name = "salesprd",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            saleasscFields(),
            std::vector<platform::FieldDef>{
                {"ordrdate", 'D', 8, 0},  {"numords5", 'N', 5, 0},  {"numdllr5", 'N', 9, 2},
                {"numords6", 'N', 5, 0},  {"numdllr6", 'N', 9, 2},  {"numords7", 'N', 5, 0},
                {"numdllr7", 'N', 9, 2},  {"numords8", 'N', 5, 0},  {"numdllr8", 'N', 9, 2},
                {"numords9", 'N', 5, 0},  {"numdllr9", 'N', 9, 2},  {"numords10", 'N', 5, 0},
                {"numdllr10", 'N', 9, 2}, {"numords11", 'N', 5, 0}, {"numdllr11", 'N', 9, 2},
                {"numords12", 'N', 5, 0}, {"numdllr12", 'N', 9, 2}, {"numords13", 'N', 5, 0},
                {"numdllr13", 'N', 9, 2}, {"numords14", 'N', 5, 0}, {"numdllr14", 'N', 9, 2},
                {"numords15", 'N', 5, 0}, {"numdllr15", 'N', 9, 2}, {"numords16", 'N', 5, 0},
                {"numdllr16", 'N', 9, 2}, {"numords17", 'N', 5, 0}, {"numdllr17", 'N', 9, 2},
                {"numords18", 'N', 5, 0}, {"numdllr18", 'N', 9, 2}, {"numords19", 'N', 5, 0},
                {"numdllr19", 'N', 9, 2}, {"numords20", 'N', 5, 0}, {"numdllr20", 'N', 9, 2},
                {"numords21", 'N', 5, 0}, {"numdllr21", 'N', 9, 2}, {"ttlords", 'N', 5, 0},
                {"ttldllr", 'N', 9, 2},
            },
        }),
        .tags =
            {
                {"s_iddate", "sales_id+dtoc(ordrdate)"},
            },
    });
    // The tag joins two fixed-width fields, four characters of proxyodr and three of sales_id, so
    // rows sort by proxyodr first and by sales_id within it.
    registry.add(TableDef{
        .name = "salidttl",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sales_id", 'C', 3, 0},
                {"proxyodr", 'C', 4, 0},
                {"odrtotal", 'N', 9, 2},
                {"odravg", 'N', 9, 2},
                {"numofodrs", 'N', 6, 0},
                {"numofboodr", 'N', 6, 0},
                {"boodrtotal", 'N', 9, 2},
            },
        .tags =
            {
                {"posales_id", "proxyodr+sales_id"},
            },
    });
    registry.add(
        platform::fromLayout(staxTmpLayout(), {.name = "STaxTmp", .database = DatabaseKind::Work}));
    // Extends the tmpodrs shape with proxyodr, taking over its fields and its tags. The key of
    // repidx is the same expression as the tag of salidttl, so both tables can be read in the same
    // sequence.
    registry.add(TableDef{
        .name = "tmorders",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            tmpodrsLayout().fields,
            std::vector<platform::FieldDef>{
                {"proxyodr", 'C', 4, 0},
            },
        }),
        .tags = platform::joinTags({
            tmpodrsLayout().tags,
            std::vector<platform::TagDef>{
                {"repidx", "proxyodr+sales_id", false, false},
            },
        }),
    });
    // The advert fields come from the Source Analysis selection; the three added ones are computed
    // by addFigures in skeyrep.cpp, which names them in its SQL. The salesbook tag is descending,
    // which puts the key with the highest sales per piece first when the report asks for that
    // order.
    registry.add(TableDef{
        .name = "tmpadv",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            marketing::advertsFields(),
            std::vector<platform::FieldDef>{
                {"subtotal", 'N', 11, 2},
                {"salesbook", 'N', 12, 2},
                {"numorders", 'N', 12, 3},
            },
        }),
        .tags = platform::joinTags({
            marketing::advertsTags(),
            std::vector<platform::TagDef>{
                {"salesbook", "salesbook", true},
            },
        }),
    });
    registry.add(TableDef{
        .name = "tmpcats",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"catnum", 'N', 5, 0},
                {"cattitle", 'C', 45, 0},
                {"include", 'C', 3, 0},
            },
    });
    // The shape belongs to the operations reports and is only given another name here, so a field
    // changed there changes this table too.
    registry.add(platform::fromLayout(reports::operations::tmpitemsLayout(),
                                      {.name = "tmpitems2", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(tmpodrsLayout(), {.name = "tmpodrs", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tmpodrsLayout(),
                                      {.name = "tmpodrs2", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(tmpordsLayout(), {.name = "tmpords", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tmpordsLayout(),
                                      {.name = "tmpords2", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(tmprepLayout(), {.name = "tmprep", .database = DatabaseKind::Work}));
    // The Quantity Sold totals as the layouts read them: each row once per component of its
    // kit SKU (compseq 1, 2 ...; 0 with no component), in order of rowordinal.
    registry.add(TableDef{
        .name = "tmpitemk",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            reports::operations::tmpitemsLayout().fields,
            std::vector<platform::FieldDef>{
                {"compsku", 'C', 18, 0},
                {"compitem", 'C', 18, 0},
                {"compdesc", 'C', 100, 0},
                {"compseq", 'N', 5, 0},
                {"rowordinal", 'N', 12, 0},
            },
        }),
        .tags =
            {
                {"rowordinal", "rowordinal"},
            },
    });
}

}  // namespace

// Stands outside the unnamed namespace, so code in other files can build on the same shape. It is
// registered as tmpodrs and tmpodrs2 and is the base of tmorders; a new field or tag therefore
// reaches all three.
platform::TableLayout tmpodrsLayout() {
    // The sorttime key subtracts timeinline from 100000 so that, within one sort value, the
    // largest comes first: 30 gives 99970 and 5 gives 99995. The field has four places, so at most
    // 9999 is taken off and the result stays positive. The keys that join numbers pad each one to
    // ten places, which makes text order equal number order: batch 7 with order 120 comes before
    // batch 12 with order 3.
    return {
        .name = "tmpodrs",
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"active", 'L', 1, 0},        {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},     {"category", 'C', 75, 0},
                {"sort", 'C', 2, 0},          {"timeinline", 'N', 4, 0},
                {"payprocdt", 'D', 8, 0},     {"count", 'N', 1, 0},
                {"oc_end", 'D', 8, 0},        {"nextduedat", 'D', 8, 0},
                {"occanceldt", 'D', 8, 0},    {"ocodr_st", 'C', 1, 0},
                {"occancelby", 'C', 3, 0},    {"zipcode", 'C', 15, 0},
                {"phone", 'C', 60, 0},        {"clubst", 'C', 11, 0},
                {"item", 'C', 18, 0},         {"quanto", 'N', 10, 0},
                {"it_unlist", 'N', 9, 2},     {"itemtotal", 'N', 12, 2},
                {"giftwrap", 'C', 1, 0},      {"discount", 'N', 10, 2},
                {"backorderd", 'L', 1, 0},    {"desc", 'C', 100, 0},
                {"expectdate", 'D', 8, 0},    {"summdet", 'C', 7, 0},
                {"paymop", 'C', 1, 0},        {"paycctype", 'C', 1, 0},
                {"payapprov", 'C', 20, 0},    {"paysettlap", 'C', 20, 0},
                {"prime_amt", 'N', 12, 2},    {"payothmop", 'C', 1, 0},
                {"payothamt", 'N', 12, 2},    {"icvsettled_a", 'L', 1, 0},
                {"icvsettled_b", 'L', 1, 0},  {"collected", 'N', 11, 2},
                {"prorat_col", 'N', 11, 2},   {"mopname", 'C', 20, 0},
                {"company", 'C', 50, 0},      {"it_uncost", 'N', 12, 2},
                {"profit", 'N', 12, 2},       {"profit_prc", 'N', 16, 2},
                {"item_desc", 'C', 50, 0},    {"odr_count", 'N', 10, 0},
                {"onhand", 'N', 8, 0},        {"onorder", 'N', 8, 0},
                {"reserved", 'N', 8, 0},      {"outofstk", 'L', 1, 0},
                {"totalqty", 'N', 5, 0},
            },
        }),
        .tags = platform::joinTags({
            order_entry::ordersTags(),
            std::vector<platform::TagDef>{
                {"sorttime", "sort+str(100000-timeinline,10)"},
                {"next_dat", "nextduedat"},
                {"rep_odr", "oc_end"},
                {"clubst", "clubst"},
                {"mainidx", "sales_id+str(ordernum,10)"},
                {"bnordernum", "str(psbatchnum,10)+str(ordernum,10)"},
                {"custonum", "str(custnum,10)+str(ordernum,10)"},
                {"item", "item"},
            },
        }),
    };
}

// The way in for other files, since registerWorkTables is hidden in the unnamed namespace.
void registerTables(platform::SchemaRegistry& registry) {
    registerWorkTables(registry);
}

}  // namespace quorvane::reports::sales
