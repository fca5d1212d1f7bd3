/*
 * Describes the order tables to the schema registry: their fields, their index tags and whether
 * they belong to the data set or to the work database. The field and tag lists are built by small
 * functions that the layouts combine, and registerTables passes the resulting definitions to the
 * registry. Several tables share one list, so a change to the orders fields reaches orders,
 * bo_release_log and COrdsTmp together. Look-ups by table name, such as storedRows, find a table
 * only after it has been registered.
 */
#include "order_entry/tables.h"

#include "customers/tables.h"

namespace quorvane::order_entry {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// The layout supplies fields and tags, and the options beside it supply the table's own name and
// database. That is how bo_release_log gets the full orders structure under another name, letting
// an order row be held there field for field. It is the one table here that asks to be created
// when missing.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(platform::fromLayout(
        ordersLayout(),
        {.name = "bo_release_log", .database = DatabaseKind::DataSet, .createWhenMissing = true}));
    // A narrow link between an item line's number and a certificate number. The number is text,
    // C(10), so leading zeros survive. The single tag is on gc_itemnum, so finding a row by
    // certificate number has no index to use.
    registry.add(TableDef{
        .name = "giftcert",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"gc_itemnum", 'N', 10, 0},
                {"gc_gcnum", 'C', 10, 0},
            },
        .tags =
            {
                {"gc_itemnum", "gc_itemnum"},
            },
    });
    registry.add(
        platform::fromLayout(itemsLayout(), {.name = "items", .database = DatabaseKind::DataSet}));
    registry.add(platform::fromLayout(ordersLayout(),
                                      {.name = "orders", .database = DatabaseKind::DataSet}));
    // Holds numbers and dates only, with its one tag on ordernum. The mixed-case name is the key
    // under which the registry stores the table, so use the same spelling when asking for it.
    registry.add(TableDef{
        .name = "Requested_Refund_Letters",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"custnum", 'N', 10, 0},
                {"requestdte", 'D', 8, 0},
                {"printdate", 'D', 8, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
        .clientCode = 64,
    });
}

// These definitions go to the work database, apart from the data set's stored orders. COrdsTmp and
// fdxtemp use layouts of this module, while LinkTemp is put together on the spot.
void registerWorkTables(platform::SchemaRegistry& registry) {
    registry.add(platform::fromLayout(cordsTmpLayout(),
                                      {.name = "COrdsTmp", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(fdxtempLayout(), {.name = "fdxtemp", .database = DatabaseKind::Work}));
    // Takes its fields and tags from the customers module and adds odrtype, so a change to
    // itemtempFields also changes this table. The tags must keep naming fields that the joined
    // list contains.
    registry.add(TableDef{
        .name = "LinkTemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            customers::itemtempFields(),
            std::vector<platform::FieldDef>{
                {"odrtype", 'C', 1, 0},
            },
        }),
        .tags = customers::itemtempTags(),
    });
}

}  // namespace

// Each entry gives name, type, width and decimals. The types are the xBase letters: C text, N
// number, L logical, D date, T date and time, M memo. In an N field the width counts the decimal
// point and decimals, so N(9,2) holds at most 999999.99. A field named in itemsTags must stay in
// this list.
std::vector<platform::FieldDef> itemsFields() {
    return std::vector<platform::FieldDef>{
        {"itemnum", 'N', 10, 0},    {"ordernum", 'N', 10, 0},   {"item", 'C', 18, 0},
        {"quanto", 'N', 10, 0},     {"quantf", 'N', 10, 0},     {"quants", 'N', 10, 0},
        {"it_unlist", 'N', 9, 2},   {"it_uncost", 'N', 12, 2},  {"discount", 'N', 10, 2},
        {"dllrdisc", 'L', 1, 0},    {"giftwrap", 'C', 1, 0},    {"gwcharge", 'L', 1, 0},
        {"gftwrapchg", 'N', 12, 2}, {"taxable", 'L', 1, 0},     {"backorderd", 'L', 1, 0},
        {"schold", 'L', 1, 0},      {"it_status", 'C', 1, 0},   {"it_total", 'N', 12, 2},
        {"it_weight", 'N', 10, 2},  {"it_shpcost", 'N', 12, 2}, {"it_sdate", 'D', 8, 0},
        {"it_salesid", 'C', 50, 0}, {"free_gift", 'L', 1, 0},   {"line_notes", 'M', 10, 0},
        {"refrestock", 'L', 1, 0},  {"refbin", 'C', 50, 0},     {"reason_no", 'N', 10, 0},
        {"reason_oth", 'M', 10, 0}, {"rr_cmt_no", 'N', 10, 0},  {"inv_adj_dt", 'T', 8, 0},
        {"sortorder", 'N', 3, 0},   {"it_batchno", 'N', 10, 0}, {"oldgiftwrp", 'C', 50, 0},
        {"sa_group", 'N', 10, 0},   {"surcharge", 'C', 18, 0},
    };
}

// This list also feeds bo_release_log and COrdsTmp, so a new field has to suit all three, and its
// name must not clash with those cordsTmpLayout adds. Widths limit what can be stored: taxstate
// has room for two characters, and taxrate keeps three decimals, as many as taxRateOfAddress
// rounds to, where money amounts keep two. An N(10,0) number can reach 9999999999, which is more
// than 32 bits hold, so read such numbers as 64-bit integers.
std::vector<platform::FieldDef> ordersFields() {
    // shiptrack is C(30): manifest tracking numbers have 22 characters, FedEx ones 23.
    return std::vector<platform::FieldDef>{
        {"ordernum", 'N', 10, 0},      {"backodrnum", 'N', 10, 0},   {"custnum", 'N', 10, 0},
        {"shiptocust", 'N', 10, 0},    {"odr_type", 'C', 1, 0},      {"odr_status", 'C', 1, 0},
        {"odr_date", 'D', 8, 0},       {"timeofsale", 'C', 50, 0},   {"createdate", 'D', 8, 0},
        {"sendtoweb", 'T', 8, 0},      {"sales_id", 'C', 3, 0},      {"advert", 'C', 9, 0},
        {"catnum", 'N', 5, 0},         {"odr_source", 'N', 10, 0},   {"couponcode", 'C', 10, 0},
        {"odr_prdisc", 'N', 12, 2},    {"odr_disc", 'N', 12, 2},     {"subtotal", 'N', 12, 2},
        {"taxrate", 'N', 12, 3},       {"taxstate", 'C', 2, 0},      {"notaxcalc", 'L', 1, 0},
        {"tax", 'N', 12, 2},           {"shipvia", 'N', 10, 0},      {"noshpcost", 'L', 1, 0},
        {"shipping", 'N', 12, 2},      {"overnight", 'L', 1, 0},     {"gftwrapchg", 'N', 12, 2},
        {"odr_total", 'N', 12, 2},     {"prtdollars", 'L', 1, 0},    {"weight", 'N', 10, 2},
        {"shpcmplt", 'L', 1, 0},       {"zerovalue", 'L', 1, 0},     {"released", 'L', 1, 0},
        {"releasdate", 'D', 8, 0},     {"pending", 'L', 1, 0},       {"holduntil", 'D', 8, 0},
        {"holdcode", 'C', 9, 0},       {"holdreason", 'C', 150, 0},  {"shphold", 'L', 1, 0},
        {"shpholddt", 'D', 8, 0},      {"historical", 'L', 1, 0},    {"completed", 'L', 1, 0},
        {"paynum", 'N', 10, 0},        {"mop", 'C', 1, 0},           {"cardtype", 'C', 1, 0},
        {"cardnum", 'C', 20, 0},       {"cardnum_enc", 'M', 10, 0},  {"cardnum_hmac", 'C', 64, 0},
        {"cardnum_first6", 'C', 6, 0}, {"cardnum_last4", 'C', 4, 0}, {"exp", 'C', 5, 0},
        {"cvv2", 'C', 4, 0},           {"cvv2_enc", 'M', 10, 0},     {"approval", 'C', 20, 0},
        {"validcc", 'L', 1, 0},        {"processed", 'L', 1, 0},     {"settled", 'L', 1, 0},
        {"icvsettled", 'L', 1, 0},     {"settapprov", 'C', 50, 0},   {"ccbatchnum", 'N', 15, 0},
        {"termsdesc", 'C', 50, 0},     {"invoice_no", 'N', 10, 0},   {"printed", 'L', 1, 0},
        {"print_dt", 'D', 8, 0},       {"print_tm", 'C', 50, 0},     {"psprtdate", 'D', 8, 0},
        {"psprttime", 'C', 8, 0},      {"psbatchnum", 'N', 10, 0},   {"psgroup", 'C', 1, 0},
        {"psbatchseq", 'N', 10, 0},    {"packslpid", 'C', 3, 0},     {"packslpdt", 'T', 8, 0},
        {"ship_date", 'D', 8, 0},      {"fxshipdate", 'D', 8, 0},    {"shiptrack", 'C', 30, 0},
        {"shipcost", 'N', 12, 2},      {"packer", 'C', 4, 0},        {"bonotice", 'D', 8, 0},
        {"boetadate", 'D', 8, 0},      {"senttopos", 'D', 8, 0},     {"posprog", 'C', 50, 0},
        {"posexpnum", 'N', 10, 0},     {"exp_batch", 'N', 10, 0},    {"exportedto", 'C', 50, 0},
        {"exportedon", 'D', 8, 0},     {"ocordernum", 'N', 10, 0},   {"ocbatchnum", 'N', 4, 0},
        {"rpclubnum", 'N', 10, 0},     {"impbatch", 'N', 10, 0},     {"oth_odrnum", 'C', 50, 0},
        {"alert_onum", 'C', 50, 0},    {"store_no", 'C', 50, 0},     {"ip_addr", 'C', 50, 0},
        {"ref_page", 'C', 200, 0},     {"ent_point", 'C', 200, 0},   {"link_from", 'C', 200, 0},
        {"warning", 'C', 200, 0},      {"avs_code", 'C', 10, 0},     {"holiday", 'C', 50, 0},
        {"taxcountry", 'C', 50, 0},    {"reas_type", 'N', 10, 0},    {"rorzvreasn", 'M', 10, 0},
        {"refcmtnum", 'N', 10, 0},     {"zerocmtnum", 'N', 10, 0},   {"giftmsg", 'C', 200, 0},
        {"odr_comm", 'M', 10, 0},      {"user1", 'C', 50, 0},        {"user2", 'C', 50, 0},
        {"archdate", 'D', 8, 0},       {"odrstatus", 'M', 10, 0},    {"delvy_date", 'D', 8, 0},
        {"dropship", 'L', 1, 0},       {"expdropshp", 'D', 8, 0},    {"giftmember", 'L', 1, 0},
        {"conclubnum", 'N', 10, 0},    {"rpordernum", 'N', 10, 0},   {"saveodr", 'C', 50, 0},
        {"odr_weight", 'N', 10, 2},    {"subtaxable", 'N', 12, 2},   {"skipsvbywt", 'L', 1, 0},
        {"taxzipcode", 'C', 50, 0},    {"txcountycd", 'N', 10, 0},   {"prteditok", 'L', 1, 0},
        {"audit_dttm", 'T', 8, 0},     {"audit_id", 'C', 50, 0},     {"tcordernum", 'N', 10, 0},
        {"tcbatchnum", 'N', 10, 0},    {"delvy_time", 'C', 50, 0},   {"num_pkgs", 'N', 10, 0},
        {"senttoweb", 'T', 8, 0},      {"refno", 'C', 14, 0},        {"ps_shpmeth", 'C', 50, 0},
        {"ps_invnum", 'N', 10, 0},     {"posstore", 'C', 50, 0},     {"invbatchno", 'N', 10, 0},
        {"import_dt", 'D', 8, 0},
    };
}

// Each pair is a tag name and its key expression, here simply the field itself. The ordernum tag
// leads from an order to its lines, and the item tag from a stock item to the lines that carry it.
std::vector<platform::TagDef> itemsTags() {
    return std::vector<platform::TagDef>{
        {"itemnum", "itemnum"},
        {"ordernum", "ordernum"},
        {"item", "item"},
    };
}

// Every tag but the last indexes the field it is named after. The last, psbatch, joins three
// fields into one text key, and str pads each number with blanks on the left to ten places, the
// width of those fields. Sequence 9 therefore sorts before sequence 10, which unpadded text would
// reverse. With the one-character group between them, every key is 21 characters long. A search on
// this tag has to build its key the same way.
std::vector<platform::TagDef> ordersTags() {
    return std::vector<platform::TagDef>{
        {"ordernum", "ordernum"},
        {"backodrnum", "backodrnum"},
        {"impbatch", "impbatch"},
        {"invoice_no", "invoice_no"},
        {"sales_id", "sales_id"},
        {"custnum", "custnum"},
        {"shiptocust", "shiptocust"},
        {"oth_odrnum", "oth_odrnum"},
        {"paynum", "paynum"},
        {"advert", "advert"},
        {"odr_date", "odr_date"},
        {"odr_status", "odr_status"},
        {"holdcode", "holdcode"},
        {"psprtdate", "psprtdate"},
        {"odr_type", "odr_type"},
        {"holduntil", "holduntil"},
        {"processed", "processed"},
        {"taxstate", "taxstate"},
        {"user1", "user1"},
        {"settled", "settled"},
        {"fxshipdate", "fxshipdate"},
        {"completed", "completed"},
        {"odr_source", "odr_source"},
        {"pending", "pending"},
        {"historical", "historical"},
        // The orders a replenishment membership made: a club run looks them up for every member.
        {"rpclubnum", "rpclubnum"},
        // The orders of a club month: every step of its batches looks them up.
        {"ocordernum", "ocordernum"},
        // A month-club membership's orders, counted for its ship group.
        {"conclubnum", "conclubnum"},
        // A batch's group in ascending sequence.
        {"psbatch", "str(psbatchnum,10)+psgroup+str(psbatchseq,10)"},
    };
}

// An order row with four more fields, so a stored order's values have a place of the same name and
// type here. The added odrtype is separate from the odr_type that comes with ordersFields; setting
// one leaves the other unchanged. All the orders tags are carried over, which works because the
// fields they name are carried over too, and recnum gets a tag of its own.
platform::TableLayout cordsTmpLayout() {
    return {
        .name = "COrdsTmp",
        .fields = platform::joinFields({
            ordersFields(),
            std::vector<platform::FieldDef>{
                {"recnum", 'N', 6, 0},
                {"archived", 'L', 1, 0},
                {"odrtype", 'C', 1, 0},
                {"origodr", 'C', 7, 0},
            },
        }),
        .tags = platform::joinTags({
            ordersTags(),
            std::vector<platform::TagDef>{
                {"recnum", "recnum"},
            },
        }),
    };
}

// fd_orderno holds the order number, N(10) as in fdxtknos.
platform::TableLayout fdxtempLayout() {
    // One row stands for one package, so an order with three packages has three rows with the same
    // fd_orderno. The only tag is on sort, which lets the rows be read in listed order whatever
    // order they were added in; there is none on the order number.
    return {
        .name = "fdxtemp",
        .fields =
            {
                {"fd_trackno", 'C', 50, 0},
                {"fd_orderno", 'N', 10, 0},
                {"fd_weight", 'N', 10, 2},
                {"fd_shpcost", 'N', 12, 2},
                {"fd_packer", 'C', 50, 0},
                {"sort", 'N', 10, 0},
                {"descline", 'C', 100, 0},
                // Carried through the tracking-number screen untouched, so the order save
                // keeps the ship date of the packages already listed.
                {"fd_shipdt", 'D', 8, 0},
            },
        .tags =
            {
                {"sort", "sort"},
            },
    };
}

// Keeps fields and tags together, so that whoever registers a table from this layout can't pair
// the fields with another table's tags.
platform::TableLayout itemsLayout() {
    return {.name = "items", .fields = itemsFields(), .tags = itemsTags()};
}

// The name given here is only the layout's own. A table made from it is registered under the name
// in its options, as bo_release_log shows. Each call builds new lists, so one user's changes don't
// reach another's.
platform::TableLayout ordersLayout() {
    return {.name = "orders", .fields = ordersFields(), .tags = ordersTags()};
}

// The entry point of this module's schema. The two groups don't depend on each other, as each
// definition is built from the field functions and not from tables registered before it.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::order_entry
