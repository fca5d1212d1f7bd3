/*
 * Declares the columns and index tags of the marketing tables and adds them to a schema registry:
 * first the tables of the data set, then the work tables for catalogs, promotions and mailings.
 * Column and tag lists that several tables need come from small functions, which build a new list
 * on each call, so a caller can extend its list without touching another table. Layout functions
 * join such lists, and fromLayout pairs a layout with the name and database it is registered
 * under. A column changed in a shared list therefore changes in every table built from it.
 */
#include "marketing/tables.h"

#include "order_entry/tables.h"

namespace quorvane::marketing {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// Shared by `advrtsku` and its work counterpart `tmpadsku`, so the common columns keep the same
// widths in both. The price has seven positions including the point and two decimals, 9999.99 at
// most, which matches the 9,999.99 picture of the price screen. Widening `advert` would also shift
// where the SKU starts in the tag `advertsku`.
std::vector<platform::FieldDef> advrtskuFields() {
    return std::vector<platform::FieldDef>{
        {"advert", 'C', 9, 0},
        {"item", 'C', 18, 0},
        {"sku", 'C', 18, 0},
        {"price", 'N', 7, 2},
    };
}

std::vector<platform::FieldDef> evoptsFields() {
    return std::vector<platform::FieldDef>{
        {"optnum", 'N', 10, 0},
        {"optname", 'C', 50, 0},
        {"optquery", 'M', 10, 0},
        {"inclorders", 'L', 1, 0},
    };
}

// Used as it stands for `t_borecs` and with more columns for `t_bosel`. `t_bonote` declares its
// own list, in which `custnum` comes before `lastname` and `bonotice` is absent, so rows have to
// move between them by column name, not by position.
std::vector<platform::FieldDef> tBorecsFields() {
    return std::vector<platform::FieldDef>{
        {"ordernum", 'N', 11, 0}, {"odr_date", 'D', 8, 0},   {"lastname", 'C', 40, 0},
        {"custnum", 'N', 10, 0},  {"firstname", 'C', 40, 0}, {"company", 'C', 50, 0},
        {"title", 'C', 60, 0},    {"addr", 'C', 70, 0},      {"addr2", 'C', 70, 0},
        {"city", 'C', 60, 0},     {"state", 'C', 20, 0},     {"zipcode", 'C', 15, 0},
        {"country", 'C', 40, 0},  {"quanto", 'N', 10, 0},    {"item", 'C', 18, 0},
        {"desc", 'C', 100, 0},    {"expectdate", 'D', 8, 0}, {"bonotice", 'D', 8, 0},
    };
}

// Extends the `catgskus` columns; `temp_arch` and `temp_sqin` extend this list once more.
// `units_sold`, `gross_sale` and `gross_prft` have no decimals, while `units_si`, `sales_si` and
// `profit_si` keep two, so an amount of 19.95 fits exactly only in the second group.
std::vector<platform::FieldDef> tempItemsInCatFields() {
    return platform::joinFields({
        catgskusFields(),
        std::vector<platform::FieldDef>{
            {"cattitle", 'C', 80, 0},
            {"catcode", 'C', 2, 0},
            {"uncost", 'N', 10, 3},
            {"descrip", 'C', 50, 0},
            {"units_sold", 'N', 10, 0},
            {"gross_sale", 'N', 10, 0},
            {"gross_prft", 'N', 10, 0},
            {"units_si", 'N', 11, 2},
            {"sales_si", 'N', 11, 2},
            {"profit_si", 'N', 11, 2},
        },
    });
}

std::vector<platform::TagDef> catalogsTags() {
    return std::vector<platform::TagDef>{
        {"catnum", "catnum"},
        {"catcode", "catcode"},
        {"cattitle", "cattitle"},
    };
}

// str right-aligns `catnum` in ten positions, so the text order of `catnumitem` is also the
// numeric order: catalog 9 becomes nine blanks and "9" and sorts before catalog 10, eight blanks
// and "10". A search on this tag has to build the same key, with the item starting at position 11.
// A table that takes this list needs both `catnum` and `item`.
std::vector<platform::TagDef> catgskusTags() {
    return std::vector<platform::TagDef>{
        {"catnumitem", "str(catnum,10)+item"},
        {"item", "item"},
    };
}

// `page` from the shared columns is text, in which "10" sorts before "9"; the added `pgnum` is a
// number and compares by value.
platform::TableLayout arearepLayout() {
    return {
        .name = "arearep",
        .fields = platform::joinFields({
            catgskusFields(),
            std::vector<platform::FieldDef>{
                {"pgnum", 'N', 4, 0},
            },
        }),
        .tags = catgskusTags(),
    };
}

platform::TableLayout catgskusLayout() {
    return {.name = "catgskus", .fields = catgskusFields(), .tags = catgskusTags()};
}

// Columns and tags come from order_entry, so a change there alters `catitems` and `ccatitem` as
// well. `catnum` is added as a column only; no tag is added to go with it.
platform::TableLayout catitemsLayout() {
    return {
        .name = "catitems",
        .fields = platform::joinFields({
            order_entry::itemsFields(),
            std::vector<platform::FieldDef>{
                {"catnum", 'N', 5, 0},
            },
        }),
        .tags = order_entry::itemsTags(),
    };
}

platform::TableLayout cskutempLayout() {
    return {
        .name = "cskutemp",
        .fields = platform::joinFields({
            catgskusFields(),
            std::vector<platform::FieldDef>{
                {"desc", 'C', 50, 0},
                {"ad_area_1", 'C', 6, 0},
            },
        }),
        .tags = catgskusTags(),
    };
}

// Serves `embhinfo` and the work table `emtmp1`. `emtemp` has two more columns and spells out the
// same tag in its own definition, so a change to the tag has to be made in both places.
platform::TableLayout embhinfoLayout() {
    return {.name = "embhinfo", .fields = embhinfoFields(), .tags = {{"embatchno", "embatchno"}}};
}

platform::TableLayout tempArchLayout() {
    return {
        .name = "temp_arch",
        .fields = platform::joinFields({
            tempItemsInCatFields(),
            std::vector<platform::FieldDef>{
                {"ordernum", 'N', 11, 0},
                {"quanto", 'N', 10, 0},
                {"it_total", 'N', 12, 2},
            },
        }),
        .tags = catgskusTags(),
    };
}

// The definitions here carry DatabaseKind::DataSet, those of the three functions below
// DatabaseKind::Work. Tables that share a layout across the two kinds, such as `embhinfo` and
// `emtmp1`, differ only in the name and kind passed to fromLayout.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "adcategories",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"adcategory", 'C', 10, 0},
                {"adcatdesc", 'C', 30, 0},
            },
        .tags =
            {
                {"adcategory", "adcategory"},
            },
    });
    registry.add(platform::fromLayout(advertsLayout(),
                                      {.name = "adverts", .database = DatabaseKind::DataSet}));
    // The tag key is the full 9 characters of `advert` followed by the 18 of `sku`. Because
    // `advert` is padded, key AB with SKU X gives "AB", seven blanks, then "X", and cannot be
    // mistaken for a key ABX. advertSkuKey is declared to build its search text in this form, so
    // the expression and the widths must change together with it.
    registry.add(TableDef{
        .name = "advrtsku",
        .database = DatabaseKind::DataSet,
        .fields = advrtskuFields(),
        .tags =
            {
                {"advertsku", "advert+sku"},
            },
    });
    registry.add(TableDef{
        .name = "catalogs",
        .database = DatabaseKind::DataSet,
        .fields = catalogsFields(),
        .tags = catalogsTags(),
    });
    registry.add(platform::fromLayout(catgskusLayout(),
                                      {.name = "catgskus", .database = DatabaseKind::DataSet}));
    registry.add(TableDef{
        .name = "coupons",
        .database = DatabaseKind::DataSet,
        .fields = couponsFields(),
        .tags =
            {
                {"couponcode", "couponcode"},
            },
    });
    registry.add(TableDef{
        .name = "dailyspc",
        .database = DatabaseKind::DataSet,
        .fields = dailyspcFields(),
    });
    registry.add(platform::fromLayout(embhinfoLayout(),
                                      {.name = "embhinfo", .database = DatabaseKind::DataSet}));
    // `tablecol` joins two 50-character columns, so the column name starts at position 51 of a
    // 100-character key, and a search for the pair has to pad `datetable` to its full width first.
    // `events` holds the same pair of columns with the same widths.
    registry.add(TableDef{
        .name = "evdtflds",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"desc", 'C', 100, 0},
                {"datetable", 'C', 50, 0},
                {"datecolumn", 'C', 50, 0},
            },
        .tags =
            {
                {"tablecol", "datetable+datecolumn"},
            },
    });
    registry.add(TableDef{
        .name = "events",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"eventnum", 'N', 10, 0},
                {"eventname", 'C', 50, 0},
                {"active", 'L', 1, 0},
                {"datetable", 'C', 50, 0},
                {"datecolumn", 'C', 50, 0},
            },
        .tags =
            {
                {"eventnum", "eventnum"},
            },
    });
    registry.add(TableDef{
        .name = "eventtrk",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"eventnum", 'N', 10, 0},
                {"batchnum", 'N', 10, 0},
                {"custnum", 'N', 10, 0},
                {"ordernum", 'N', 11, 0},
            },
    });
    registry.add(TableDef{
        .name = "evopts",
        .database = DatabaseKind::DataSet,
        .fields = evoptsFields(),
        .tags =
            {
                {"optnum", "optnum"},
            },
    });
    // Pairs an `eventnum` of `events` with an `optnum` of `evopts`, so one event can have several
    // options. No tag is declared and nothing here makes a pair unique, so reading code has to
    // cope with repeats.
    registry.add(TableDef{
        .name = "evrules",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"eventnum", 'N', 10, 0},
                {"optnum", 'N', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "markettypes",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"marketcode", 'C', 50, 0},
                {"marketdesc", 'C', 50, 0},
            },
    });
    // dtos turns `action_dt` into year, month and day digits, so `act_dt_tm` sorts by day and then
    // by `action_tm`. The time is compared as text: "9:00" would come after "10:00", while "09:00"
    // comes before it, so hours need two digits for the order to hold.
    registry.add(TableDef{
        .name = "ticklers",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"record_id", 'N', 10, 0},
                {"action_dt", 'D', 8, 0},
                {"action_tm", 'C', 8, 0},
                {"event_loc", 'C', 50, 0},
                {"custnum", 'N', 10, 0},
                {"ordernum", 'N', 11, 0},
                {"paynum", 'N', 10, 0},
                {"comments", 'M', 10, 0},
                {"sales_id", 'C', 3, 0},
                {"completed", 'L', 1, 0},
                {"sel_record", 'L', 1, 0},
            },
        .tags =
            {
                {"record_id", "record_id"},
                {"act_dt_tm", "dtos(action_dt)+action_tm"},
            },
    });
}

// Catalogs, their pages and items, and the catalog reports.
void registerCatalogWorkTables(platform::SchemaRegistry& registry) {
    registry.add(
        platform::fromLayout(arearepLayout(), {.name = "arearep", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(arearepLayout(), {.name = "arearp", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(catitemsLayout(),
                                      {.name = "catitems", .database = DatabaseKind::Work}));
    // `spaceexpns`, `ad_width` and `ad_height` are text here but numeric in `catgskus`, and
    // `overhead` is text here but numeric in `catalogs`. A value taken over from those tables has
    // to be written as text first, and arithmetic on it here means converting it back.
    registry.add(TableDef{
        .name = "catsrank",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"spaceexpns", 'C', 50, 0},
                {"ad_width", 'C', 50, 0},
                {"ad_height", 'C', 50, 0},
                {"catnum", 'N', 5, 0},
                {"overhead", 'C', 50, 0},
                {"spacecost", 'N', 12, 2},
                {"item", 'C', 18, 0},
                {"sc_rootsku", 'C', 7, 0},
                {"desc", 'C', 50, 0},
                {"unlist", 'N', 10, 3},
                {"uncost", 'N', 10, 3},
                {"totalqty", 'N', 11, 2},
                {"totalsales", 'N', 11, 2},
                {"totalcost", 'N', 11, 2},
                {"grossprft", 'N', 11, 2},
                {"prftcontb", 'N', 11, 2},
                {"contrank", 'N', 5, 0},
            },
        .tags =
            {
                {"sc_rootsku", "sc_rootsku"},
                {"item", "item"},
                {"prftcontb", "prftcontb", true},
            },
    });
    // `tagnum` indexes the same expression as the shared tag `catnum`, so either name gives the
    // order by catalog number. `descline` and `useinexp` are not columns of `catalogs`, so code
    // that copies rows back there has to leave them out.
    registry.add(TableDef{
        .name = "cattemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            catalogsFields(),
            std::vector<platform::FieldDef>{
                {"descline", 'C', 100, 0},
                {"useinexp", 'L', 1, 0},
            },
        }),
        .tags = platform::joinTags({
            catalogsTags(),
            std::vector<platform::TagDef>{
                {"tagnum", "catnum"},
            },
        }),
    });
    registry.add(platform::fromLayout(catitemsLayout(),
                                      {.name = "ccatitem", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(cskutempLayout(),
                                      {.name = "cskutemp", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "csrep",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            catgskusFields(),
            std::vector<platform::FieldDef>{
                {"cattitle", 'C', 80, 0},
                {"mailed", 'N', 7, 0},
                {"desc", 'C', 100, 0},
                {"uncost", 'N', 12, 3},
                {"catqty", 'N', 8, 0},
                {"catsales", 'N', 11, 2},
                {"catcost", 'N', 11, 2},
            },
        }),
        .tags = catgskusTags(),
    });
    registry.add(
        platform::fromLayout(cskutempLayout(), {.name = "ctsfoo", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "curMultiples",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
            },
    });
    // Within one SKU the tag puts selected rows first, since "A" sorts before "Z": the key is the
    // 18 characters of `sku` and then that letter. Changing `selected` on a row therefore changes
    // its place in this order, which matters to a loop that sets the flag while it reads by the
    // tag.
    registry.add(TableDef{
        .name = "curReport",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},
                {"selected", 'L', 1, 0},
            },
        .tags =
            {
                {"report", "sku+iif(selected,\"A\",\"Z\")"},
            },
    });
    registry.add(platform::fromLayout(catgskusLayout(),
                                      {.name = "fromcat", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "ImpCat",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"desc", 'C', 50, 0},
                {"descline", 'C', 68, 0},
                {"sku", 'C', 18, 0},
            },
        .tags =
            {
                {"sku", "sku"},
                {"item", "item"},
            },
    });
    registry.add(TableDef{
        .name = "pagetbl",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"pagenum", 'N', 4, 0},
                {"usepage", 'C', 50, 0},
            },
    });
    registry.add(TableDef{
        .name = "pgtbl",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"page", 'C', 50, 0},
                {"secondpage", 'C', 50, 0},
                {"thirdpage", 'C', 50, 0},
                {"pagenum", 'N', 4, 0},
            },
    });
    // The description column is `desc_` with a trailing underscore, unlike `desc` in `catsrank` or
    // `csrep`, so code that handles these tables by column name needs the exact spelling for each.
    registry.add(TableDef{
        .name = "skurep",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"catnum", 'N', 5, 0},
                {"item", 'C', 18, 0},
                {"sc_rootsku", 'C', 7, 0},
                {"cattitle", 'C', 80, 0},
                {"desc_", 'C', 50, 0},
                {"unlist", 'N', 10, 3},
                {"onhand", 'N', 8, 0},
                {"reserved", 'N', 8, 0},
                {"expectdate", 'D', 8, 0},
            },
        .tags =
            {
                {"item", "item"},
            },
    });
    registry.add(platform::fromLayout(tempArchLayout(),
                                      {.name = "temp_arch", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "temp_items_in_cat",
        .database = DatabaseKind::Work,
        .fields = tempItemsInCatFields(),
        .tags = catgskusTags(),
    });
    registry.add(platform::fromLayout(tempArchLayout(),
                                      {.name = "temp_sqin", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "tempcats",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
            },
    });
}

// Source keys, coupons, events and daily specials.
void registerPromotionWorkTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "dsmess",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            dailyspcFields(),
            std::vector<platform::FieldDef>{
                {"descline", 'C', 100, 0},
            },
        }),
    });
    registry.add(TableDef{
        .name = "emtemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            embhinfoFields(),
            std::vector<platform::FieldDef>{
                {"procstatus", 'C', 10, 0},
                {"descline", 'C', 80, 0},
            },
        }),
        .tags =
            {
                {"embatchno", "embatchno"},
            },
    });
    registry.add(
        platform::fromLayout(embhinfoLayout(), {.name = "emtmp1", .database = DatabaseKind::Work}));
    // Carries the full `adverts` columns, so a row of it can be passed to sourceKeyInForce, which
    // needs `start_date` and `stop_date`.
    registry.add(platform::fromLayout(advertsLayout(),
                                      {.name = "temp_cat_skeys", .database = DatabaseKind::Work}));
    // `upper_cc` indexes the code in upper case, so text sought on it has to be upper-cased first:
    // a coupon stored as Save10 is under SAVE10 there and under Save10 on `couponcode`.
    registry.add(TableDef{
        .name = "temp_coupon_codes",
        .database = DatabaseKind::Work,
        .fields = couponsFields(),
        .tags =
            {
                {"couponcode", "couponcode"},
                {"upper_cc", "upper(couponcode)"},
            },
    });
    registry.add(platform::fromLayout(
        advertsLayout(), {.name = "temp_source_keys", .database = DatabaseKind::Work}));
    // The lookup's copy of `adverts` is read in key order only: its one declared tag is
    // `advert` (the data-set opening and the lookup add `not_exp` for the day).
    registry.add(TableDef{
        .name = "temp_source_keys_for_advtlkup",
        .database = DatabaseKind::Work,
        .fields = advertsFields(),
        .tags =
            {
                {"advert", "advert"},
            },
    });
    // The `advrtsku` columns plus a description, which `advrtsku` itself does not store, so
    // writing a row back means leaving `skudesc` out. The tag expression and widths equal those of
    // `advrtsku`, so a key built for one table also fits the other.
    registry.add(TableDef{
        .name = "tmpadsku",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            advrtskuFields(),
            std::vector<platform::FieldDef>{
                {"skudesc", 'C', 50, 0},
            },
        }),
        .tags =
            {
                {"advertsku", "advert+sku"},
            },
    });
    // `selected` is three characters of text here, not a logical as in `curReport`, so it has to
    // be set and tested as text.
    registry.add(TableDef{
        .name = "tmpopts",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            evoptsFields(),
            std::vector<platform::FieldDef>{
                {"selected", 'C', 3, 0},
            },
        }),
        .tags =
            {
                {"optnum", "optnum"},
            },
    });
}

// Back-order notices and mailing and e-mail lists.
void registerWorkTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "emailtmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},
                {"lastname", 'C', 40, 0},
                {"badperiod", 'L', 1, 0},
                {"badatsign", 'L', 1, 0},
                {"emailerror", 'C', 8, 0},
            },
    });
    // The widths are its own: `lastname` has 25 characters against 40 in `emailtmp`, and
    // `ordernum` 10 digits against 11 in `eventtrk`, so values from those tables can be too long.
    // The `sh` columns repeat the plain names except `shfirstnam`, which lacks the final e, so
    // code that forms a name by putting sh before the plain one needs an exception there.
    registry.add(TableDef{
        .name = "ExpTemp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},    {"lastname", 'C', 25, 0},  {"firstname", 'C', 25, 0},
                {"addr", 'C', 40, 0},       {"addr2", 'C', 40, 0},     {"city", 'C', 20, 0},
                {"state", 'C', 2, 0},       {"zipcode", 'C', 10, 0},   {"country", 'C', 3, 0},
                {"email", 'C', 30, 0},      {"shcustnum", 'N', 10, 0}, {"shlastname", 'C', 25, 0},
                {"shfirstnam", 'C', 25, 0}, {"shaddr", 'C', 40, 0},    {"shaddr2", 'C', 40, 0},
                {"shcity", 'C', 20, 0},     {"shstate", 'C', 2, 0},    {"shzipcode", 'C', 10, 0},
                {"shcountry", 'C', 3, 0},   {"shemail", 'C', 30, 0},   {"ordernum", 'N', 10, 0},
                {"odr_total", 'N', 9, 2},   {"import_dt", 'D', 8, 0},  {"odr_type", 'C', 1, 0},
                {"fxshipdate", 'D', 8, 0},  {"shiptrack", 'C', 18, 0}, {"shipvia", 'N', 3, 0},
                {"shipco", 'C', 20, 0},     {"shipphone", 'C', 20, 0}, {"shipweb", 'C', 80, 0},
                {"iteminfo", 'M', 10, 0},   {"bkodrinfo", 'M', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "t_bonote",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"odr_date", 'D', 8, 0},
                {"custnum", 'N', 10, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"company", 'C', 50, 0},
                {"title", 'C', 60, 0},
                {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},
                {"country", 'C', 40, 0},
                {"quanto", 'N', 10, 0},
                {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},
                {"expectdate", 'D', 8, 0},
            },
    });
    registry.add(TableDef{
        .name = "t_borecs",
        .database = DatabaseKind::Work,
        .fields = tBorecsFields(),
    });
    // `t_borecs` has neither of the two added columns, so a row taken from it still needs both
    // filled in.
    registry.add(TableDef{
        .name = "t_bosel",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            tBorecsFields(),
            std::vector<platform::FieldDef>{
                {"yesno", 'C', 3, 0},
                // The list line is 94 characters: order, name, item, description and ETA.
                {"descline", 'C', 94, 0},
            },
        }),
    });
}

}  // namespace

// `advert` is nine characters wide, and kSourceKeyWidth repeats that number: findSourceKey turns
// longer keys away before it searches, so the two must change together, along with `advert` in
// advrtskuFields. sourceKeyInForce and its SQL form name `start_date` and `stop_date`, so renaming
// either column affects both.
std::vector<platform::FieldDef> advertsFields() {
    return std::vector<platform::FieldDef>{
        {"advert", 'C', 9, 0},      {"addesc", 'C', 80, 0},     {"addate", 'D', 8, 0},
        {"admaildate", 'D', 8, 0},  {"admailqty", 'N', 10, 0},  {"discpct", 'N', 6, 2},
        {"promomsg", 'M', 10, 0},   {"wholesale", 'L', 1, 0},   {"dropship", 'L', 1, 0},
        {"active", 'L', 1, 0},      {"ad_type", 'C', 50, 0},    {"start_date", 'D', 8, 0},
        {"stop_date", 'D', 8, 0},   {"ad_catnum", 'N', 10, 0},  {"no_code", 'L', 1, 0},
        {"nodedupe", 'L', 1, 0},    {"marketcode", 'C', 50, 0}, {"adcategory", 'C', 9, 0},
        {"comm_rate", 'N', 6, 2},   {"pro", 'L', 1, 0},         {"a_firstnam", 'C', 15, 0},
        {"a_lastname", 'C', 15, 0}, {"a_company", 'C', 40, 0},  {"a_addr", 'C', 40, 0},
        {"a_addr2", 'C', 40, 0},    {"a_city", 'C', 20, 0},     {"a_state", 'C', 2, 0},
        {"a_zipcode", 'C', 10, 0},  {"a_phone", 'C', 20, 0},    {"a_fax", 'C', 20, 0},
        {"comments", 'M', 10, 0},
    };
}

std::vector<platform::FieldDef> catalogsFields() {
    return std::vector<platform::FieldDef>{
        {"catnum", 'N', 5, 0},    {"cattitle", 'C', 80, 0},  {"reldate", 'D', 8, 0},
        {"mailed", 'N', 7, 0},    {"catcode", 'C', 2, 0},    {"skey_code", 'C', 4, 0},
        {"overhead", 'N', 10, 0}, {"spacecost", 'N', 12, 2}, {"cost_int", 'N', 7, 2},
        {"cost_ext", 'N', 7, 2},  {"active", 'L', 1, 0},     {"importfile", 'C', 150, 0},
    };
}

// The base of `catgskus`, `arearep`, `cskutemp`, `csrep`, `temp_items_in_cat` and the tables built
// on those lists. A column added here spreads to them all, so it must not repeat a name they add
// themselves, such as `desc`, `cattitle` or `pgnum`. `catnum` and `item` have to stay, as the tags
// of catgskusTags are computed from them.
std::vector<platform::FieldDef> catgskusFields() {
    return std::vector<platform::FieldDef>{
        {"catnum", 'N', 5, 0},      {"item", 'C', 18, 0},       {"sc_rootsku", 'C', 7, 0},
        {"cat_price", 'N', 12, 2},  {"depict_cde", 'C', 50, 0}, {"ad_width", 'N', 6, 2},
        {"ad_height", 'N', 6, 2},   {"ad_area", 'N', 9, 2},     {"page", 'C', 50, 0},
        {"secondpage", 'C', 50, 0}, {"thirdpage", 'C', 50, 0},  {"position", 'C', 50, 0},
        {"side", 'C', 50, 0},       {"spaceexpns", 'N', 12, 2}, {"q_demand", 'N', 12, 2},
        {"s_demand", 'N', 12, 2},   {"q_returns", 'N', 10, 0},  {"s_returns", 'N', 12, 2},
        {"q_backordr", 'N', 12, 2}, {"s_backordr", 'N', 12, 2}, {"q_canceled", 'N', 10, 0},
        {"s_canceled", 'N', 12, 2}, {"q_shipped", 'N', 12, 2},  {"s_shipped", 'N', 12, 2},
    };
}

std::vector<platform::FieldDef> couponsFields() {
    return std::vector<platform::FieldDef>{
        {"couponcode", 'C', 10, 0}, {"descrip", 'C', 100, 0},  {"start_date", 'D', 8, 0},
        {"stop_date", 'D', 8, 0},   {"min_purch", 'N', 12, 2}, {"free_gift", 'L', 1, 0},
        {"gift_item", 'C', 50, 0},  {"ship_cost", 'N', 12, 2}, {"disc_pct", 'N', 12, 2},
        {"disc_dllr", 'N', 12, 2},  {"free_ship", 'L', 1, 0},  {"active", 'L', 1, 0},
    };
}

std::vector<platform::FieldDef> dailyspcFields() {
    return std::vector<platform::FieldDef>{
        {"dsitem", 'C', 50, 0},  {"dsdesc", 'C', 50, 0}, {"quanto", 'N', 10, 0},
        {"dsunlist", 'N', 8, 2}, {"dsdisc", 'N', 5, 1},  {"itemtotal", 'N', 8, 2},
    };
}

std::vector<platform::FieldDef> embhinfoFields() {
    return std::vector<platform::FieldDef>{
        {"embatchno", 'N', 10, 0}, {"eventnum", 'N', 10, 0}, {"begdateprm", 'D', 8, 0},
        {"enddateprm", 'D', 8, 0}, {"batchdate", 'D', 8, 0}, {"batchtime", 'C', 8, 0},
        {"exported", 'L', 1, 0},   {"expcount", 'N', 10, 0}, {"firstonum", 'N', 10, 0},
        {"lastonum", 'N', 10, 0},
    };
}

// `advert` indexes the key as stored and `upp_advert` its upper-case form, so a search on the
// second must upper-case its text. findSourceKey selects the tag `advert` by name and reports a
// key as not found when that fails, so this name cannot be changed alone.
std::vector<platform::TagDef> advertsTags() {
    return std::vector<platform::TagDef>{
        {"advert", "advert"},
        {"upp_advert", "upper(advert)"},
        {"addesc", "addesc"},
    };
}

// Used for the data-set table and, under other names, for `temp_cat_skeys` and `temp_source_keys`,
// which thus keep the same columns and tags. `temp_source_keys_for_advtlkup` takes only the
// columns and declares its own tag.
platform::TableLayout advertsLayout() {
    return {.name = "adverts", .fields = advertsFields(), .tags = advertsTags()};
}

// None of the four calls reads back what another added, so the code here does not depend on their
// order. A new table belongs in the function for its database kind; a further function has to be
// called from here to take effect.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerCatalogWorkTables(registry);
    registerPromotionWorkTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::marketing
