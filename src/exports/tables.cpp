/*
 * Describes the tables the exports work with and enters them in the schema registry. Definitions
 * fall into stored data set tables and work tables, and registerTables() adds them in four groups.
 * Field lists needed by several tables come from functions that return a fresh list, so a change
 * there reaches all tables built from it. A field entry gives name, type letter, width and
 * decimals; a tag entry gives a name and the expression it sorts by. Other code finds fields and
 * tags by these names, so renaming one means changing its users too.
 */
#include "exports/tables.h"

#include "exports/store_to_main_site/store_export_candidates.h"
#include "config/tables.h"
#include "order_entry/tables.h"
#include "purchasing/tables.h"

namespace quorvane::exports {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// Shared by the stored `chart_of_accounts` and the work table `great_plains_gl`, which appends an
// account number and two totals. A field added here appears in both, so it must not reuse one of
// those three names.
std::vector<platform::FieldDef> chartOfAccountsFields() {
    return std::vector<platform::FieldDef>{
        {"tagline", 'C', 30, 0},    {"deb_acctno", 'C', 20, 0}, {"crd_acctno", 'C', 20, 0},
        {"account", 'C', 20, 0},    {"dept", 'C', 5, 0},        {"include", 'L', 1, 0},
        {"account_id", 'N', 10, 0},
    };
}

// The complete order row comes first, so the tags of the orders table still find their fields in
// tables built from this list. `orders_to_export` uses it as it is, and
// `gl_settle_ship_dates_diffs` adds a reason.
std::vector<platform::FieldDef> ordersToExportFields() {
    return platform::joinFields({
        order_entry::ordersFields(),
        std::vector<platform::FieldDef>{
            {"firstname", 'C', 40, 0},
            {"lastname", 'C', 40, 0},
            {"orderlist", 'C', 66, 0},
            {"export", 'C', 3, 0},
            {"paysettldt", 'D', 8, 0},
        },
    });
}

// Two work tables, `Size_Color_SKU_Temp` and `SkuExpTemp`, are registered from this layout, so
// rows of one fit the other field by field. It has no tags, so an ordered reading would need one
// added here.
platform::TableLayout sizeColorSkuTempLayout() {
    return {
        .name = "Size_Color_SKU_Temp",
        .fields =
            {
                {"catnum", 'N', 5, 0},
                {"cattitle", 'C', 80, 0},
                {"item", 'C', 18, 0},
                {"sku", 'C', 18, 0},
                {"defaultdsc", 'C', 100, 0},
                {"onhand", 'N', 8, 0},
                {"unlist", 'N', 8, 2},
                {"expectdate", 'D', 8, 0},
                {"bkodrcmts", 'M', 10, 0},
                {"reserved", 'N', 8, 0},
                {"safetystk", 'N', 10, 0},
                {"nla", 'L', 1, 0},
                {"outofstk", 'L', 1, 0},
                {"sc_rootsku", 'C', 7, 0},
                {"exported", 'D', 8, 0},
            },
    };
}

// Five work tables share this wide row: customer fields first, then the order and item, then the
// `gl_` block, whose names and addresses have widths of their own. A last name of 20 characters
// fits `lastname` with its 40 but not `gl_l_name` with its 15. The tag upper-cases both name
// parts, so "Lee" and "LEE" sort together, and a search key has to be upper-cased as well.
platform::TableLayout tempexpLayout() {
    return {
        .name = "tempexp",
        .fields =
            {
                {"custnum", 'N', 10, 0},    {"active", 'L', 1, 0},      {"custtype", 'C', 1, 0},
                {"lastname", 'C', 40, 0},   {"firstname", 'C', 40, 0},  {"company", 'C', 50, 0},
                {"title", 'C', 60, 0},      {"addr", 'C', 70, 0},       {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},       {"state", 'C', 20, 0},      {"zipcode", 'C', 15, 0},
                {"country", 'C', 40, 0},    {"phone", 'C', 60, 0},      {"phone2", 'C', 50, 0},
                {"fax", 'C', 20, 0},        {"email", 'C', 200, 0},     {"last_ad", 'C', 9, 0},
                {"sales_id", 'C', 3, 0},    {"entdate", 'D', 8, 0},     {"custadvert", 'C', 9, 0},
                {"ordernum", 'N', 11, 0},   {"odr_date", 'D', 8, 0},    {"ship_date", 'D', 8, 0},
                {"odr_status", 'C', 1, 0},  {"processed", 'L', 1, 0},   {"advert", 'C', 9, 0},
                {"item", 'C', 18, 0},       {"quanto", 'N', 10, 0},     {"catalog", 'C', 80, 0},
                {"gl_custnum", 'N', 10, 0}, {"gl_co_name", 'C', 40, 0}, {"gl_l_name", 'C', 15, 0},
                {"gl_f_name", 'C', 11, 0},  {"gl_m_init", 'C', 50, 0},  {"gl_title", 'C', 4, 0},
                {"gl_addr1", 'C', 34, 0},   {"gl_addr2", 'C', 34, 0},   {"gl_city", 'C', 19, 0},
                {"gl_state", 'C', 50, 0},   {"gl_zip", 'C', 50, 0},     {"gl_paycode", 'C', 3, 0},
                {"gl_custtyp", 'C', 6, 0},  {"gl_lastodt", 'C', 10, 0}, {"shiptocust", 'N', 10, 0},
            },
        .tags =
            {
                {"uppboth", "upper(lastname)+upper(firstname)"},
            },
    };
}

// A vendor row widened by the order line it has to supply. The vendor's own tags are kept and one
// on `ordernum` is added, so the same rows can be read by vendor or by order. `shiptocust` has two
// decimals here and in `temp_dropship`, so a value passes between them unchanged; in the customer
// layout above it is a whole number.
platform::TableLayout tmpvsLayout() {
    return {
        .name = "tmpvs",
        .fields = platform::joinFields({
            purchasing::vendorFields(),
            std::vector<platform::FieldDef>{
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"shiptocust", 'N', 12, 2},
                {"odr_type", 'C', 1, 0},
                {"psprtdate", 'D', 8, 0},
                {"expdropshp", 'D', 8, 0},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
            },
        }),
        .tags = platform::joinTags({
            purchasing::vendorTags(),
            std::vector<platform::TagDef>{
                {"ordernum", "ordernum"},
            },
        }),
    };
}

// These are the tables kept in the data set, unlike the work tables of the other three functions.
// Changing a field here concerns stored rows and not just the next run.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    // This table has no tags, so finding the catalogs of one customer means reading through the
    // rows.
    registry.add(TableDef{
        .name = "catalogs_sent_to_custs",
        .database = DatabaseKind::DataSet,
        .fields = catalogsSentToCustsFields(),
    });
    // The tag holds the upper-cased tagline: "Sales" is indexed as "SALES", so a search must
    // upper-case its key or it will miss the row.
    registry.add(TableDef{
        .name = "chart_of_accounts",
        .database = DatabaseKind::DataSet,
        .fields = chartOfAccountsFields(),
        .tags =
            {
                {"tagline", "upper(tagline)"},
            },
    });
    // The pick screen looks up a batch by an exact search on the `expnum` tag, so the tag must
    // keep this name and a plain numeric key. The fields come from a function because the work
    // table `temp_exp2dvp` has to match them.
    registry.add(TableDef{
        .name = "exp2dvp",
        .database = DatabaseKind::DataSet,
        .fields = exp2dvpFields(),
        .tags =
            {
                {"expnum", "expnum"},
            },
    });
    // `expdate` carries a time as well as a date here, while the store export keeps the two in
    // separate fields. Code that serves both kinds of batch cannot treat the fields alike.
    registry.add(TableDef{
        .name = "export_orders_batches",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"batchnum", 'N', 10, 0},
                {"prgcode", 'C', 50, 0},
                {"expdate", 'T', 8, 0},
                {"exported", 'N', 10, 0},
                {"amount", 'Y', 8, 4},
                {"first_odr", 'N', 10, 0},
                {"last_odr", 'N', 10, 0},
                {"enddate", 'D', 8, 0},
                {"pendfiles", 'M', 10, 0},
            },
        .tags =
            {
                {"batchnum", "batchnum"},
            },
    });
    // `prgcode` has the same 50 characters as in `export_orders_batches`, so a code copied from
    // here to a batch row is not cut. Changing one width calls for changing the other. Rows are
    // found by `process`, compared exactly as stored since the tag does not change case.
    registry.add(TableDef{
        .name = "export_orders_programs",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"process", 'C', 50, 0},
                {"program", 'C', 50, 0},
                {"prgcode", 'C', 50, 0},
                {"exportdir", 'C', 150, 0},
                {"settled", 'L', 1, 0},
                {"exptype", 'C', 50, 0},
                {"expallopen", 'L', 1, 0},
                {"lastrun", 'T', 8, 0},
                {"orders", 'N', 10, 0},
                {"amount", 'Y', 8, 4},
            },
        .tags =
            {
                {"process", "process"},
            },
    });
    // The head of this row resembles that of `exp2dvp`, but the options and criteria flags are
    // absent, so a batch here does not record the rules it ran under. The field list is written
    // out separately, and a change to the store export's batch fields does not reach it.
    registry.add(TableDef{
        .name = "export_shipped_orders_batches",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"expnum", 'N', 10, 0},
                {"expdate", 'D', 8, 0},
                {"exptime", 'C', 8, 0},
                {"exp_status", 'C', 10, 0},
                {"salestotal", 'N', 12, 2},
                {"nooforders", 'N', 10, 0},
                {"firstonum", 'N', 10, 0},
                {"lastonum", 'N', 10, 0},
                {"firstodate", 'D', 8, 0},
                {"lastodate", 'D', 8, 0},
                {"pendfiles", 'M', 10, 0},
            },
        .tags =
            {
                {"expnum", "expnum"},
            },
    });
    // Ties an order to the export that took it. The tag answers whether an order has been
    // exported; collecting the orders of one batch means reading through the table, as `expnum`
    // has no tag. Nothing here makes the order number unique, so one order can stand under several
    // batches.
    registry.add(TableDef{
        .name = "exported_shipped_orders",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"expnum", 'N', 10, 0},
                {"ordernum", 'N', 11, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    // Holds settings, not a list: it is created when missing and given a blank row, so readers
    // find a record even before anything was entered. That is also why it needs no tag. The fields
    // form six pairs of name and description, and a new account needs both halves.
    registry.add(TableDef{
        .name = "quickbooks_accounts",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"qb_arname", 'C', 30, 0},
                {"qb_ardesc", 'C', 30, 0},
                {"qb_caname", 'C', 30, 0},
                {"qb_cadesc", 'C', 30, 0},
                {"qb_slsname", 'C', 30, 0},
                {"qb_slsdesc", 'C', 30, 0},
                {"qb_shpname", 'C', 30, 0},
                {"qb_shpdesc", 'C', 30, 0},
                {"qb_taxname", 'C', 30, 0},
                {"qb_taxdesc", 'C', 30, 0},
                {"qb_dscname", 'C', 30, 0},
                {"qb_dscdesc", 'C', 30, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // One settings row of logical flags, created blank when missing. Fifteen of the seventeen
    // flags recur by name in exp2dvpFields(); `exp_procss` and `eff_inv_eo` do not. A new
    // criterion that a batch should remember has to be added in both places under the same name.
    registry.add(TableDef{
        .name = "settings_exp2dvp",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"rmvccfmexp", 'L', 1, 0},
                {"exp_procss", 'L', 1, 0},
                {"exp_settld", 'L', 1, 0},
                {"exp_fulfil", 'L', 1, 0},
                {"not_canx", 'L', 1, 0},
                {"not_pend", 'L', 1, 0},
                {"not_onhold", 'L', 1, 0},
                {"no_refunds", 'L', 1, 0},
                {"not_hist", 'L', 1, 0},
                {"not_shippd", 'L', 1, 0},
                {"not_shphld", 'L', 1, 0},
                {"no_psprtdt", 'L', 1, 0},
                {"no_psbchno", 'L', 1, 0},
                {"no_psdt", 'L', 1, 0},
                {"no_psid", 'L', 1, 0},
                {"not_compl", 'L', 1, 0},
                {"eff_inv_eo", 'L', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
}

// Orders, lines and vendors being exported.
void registerOrderExportTables(platform::SchemaRegistry& registry) {
    // Order lines with their description beside them, so that a reader needs no second table for
    // the text. The tags of the items table can be reused because its fields are all present.
    registry.add(TableDef{
        .name = "Export_Items_From_Store_",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::itemsFields(),
            std::vector<platform::FieldDef>{
                {"descrip", 'C', 100, 0},
            },
        }),
        .tags = order_entry::itemsTags(),
    });
    // An order flattened together with its customer, alternate address, payment and ship-to data,
    // so one row is enough to write it out. Widths differ between the address groups: a street of
    // 60 characters fits `addr` with 70, but not `sh_addr` with 50 or `addr_alt` with 40.
    // `fits_crit` and `selected` are text of three characters, enough for "Yes" and a padded "No
    // ", and have to be compared as text.
    registry.add(TableDef{
        .name = "Export_Orders_From_Store_",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"lastname", 'C', 40, 0},      {"firstname", 'C', 40, 0},
                {"company", 'C', 50, 0},       {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},         {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},         {"zipcode", 'C', 15, 0},
                {"country", 'C', 40, 0},       {"phone", 'C', 60, 0},
                {"email", 'C', 200, 0},        {"first_alt", 'C', 30, 0},
                {"last_alt", 'C', 30, 0},      {"addr_alt", 'C', 40, 0},
                {"city_alt", 'C', 30, 0},      {"zip_alt", 'C', 10, 0},
                {"cntry_alt", 'C', 20, 0},     {"phone_alt", 'C', 20, 0},
                {"createpymt", 'L', 1, 0},     {"paymop", 'C', 1, 0},
                {"payapprov", 'C', 20, 0},     {"paycctype", 'C', 1, 0},
                {"payccnum", 'C', 19, 0},      {"payccnum_enc", 'M', 10, 0},
                {"payccnum_hmac", 'C', 64, 0}, {"payccnum_first6", 'C', 6, 0},
                {"payccnum_last4", 'C', 4, 0}, {"payccexp", 'C', 5, 0},
                {"n_onum", 'N', 10, 0},        {"n_otype", 'N', 1, 0},
                {"n_sub_onum", 'N', 3, 0},     {"fits_crit", 'C', 3, 0},
                {"exp_cmts", 'M', 10, 0},      {"neverexp", 'L', 1, 0},
                {"sh_first", 'C', 50, 0},      {"sh_last", 'C', 50, 0},
                {"sh_company", 'C', 50, 0},    {"sh_addr", 'C', 50, 0},
                {"sh_addr2", 'C', 50, 0},      {"sh_city", 'C', 40, 0},
                {"sh_state", 'C', 20, 0},      {"sh_zip", 'C', 10, 0},
                {"sh_phone", 'C', 50, 0},      {"shipvia_nm", 'C', 20, 0},
                {"paid", 'C', 8, 0},           {"added", 'L', 1, 0},
                {"selected", 'C', 3, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    // Built directly from the order fields and not from ordersToExportFields(), so additions to
    // that shared list do not arrive here.
    registry.add(TableDef{
        .name = "orders_to_be_exported",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"orderlist", 'D', 8, 0},
                {"export", 'C', 3, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    // Nothing is added to the shared list, so its fields are the ones to change when this table
    // needs another column.
    registry.add(TableDef{
        .name = "orders_to_export",
        .database = DatabaseKind::Work,
        .fields = ordersToExportFields(),
        .tags = order_entry::ordersTags(),
    });
    // `include` is text of three characters here, whereas the chart of accounts has a logical
    // field of the same name; code that fills this table must write text. No tag is defined, so
    // rows come in the order they were added.
    registry.add(TableDef{
        .name = "shipvtmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"vendornum", 'N', 10, 0},
                {"company", 'C', 50, 0},
                {"senddropsh", 'C', 50, 0},
                {"shpfiledir", 'C', 50, 0},
                {"ordercnt", 'N', 5, 0},
                {"include", 'C', 3, 0},
                {"descline", 'C', 100, 0},
            },
    });
    // browseReasons() asks the registry for this layout by name and fills it field by field, so
    // names here and there must agree. The 15 characters of `cust_name` match the width to which
    // it cuts and pads. `expcmts` receives the comment from its 76th character on, so with 150
    // characters it covers comments up to 225 long; the memo `exp_cmts` takes the whole text.
    registry.add(TableDef{
        .name = "stemp_foo",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"cust_name", 'C', 15, 0},
                {"shipvia", 'N', 10, 0},
                {"odr_type", 'C', 1, 0},
                {"expcmts", 'C', 150, 0},
                {"exp_cmts", 'M', 10, 0},
            },
    });
    // Pairs a vendor with its export program. The definition does not enforce distinct rows, so
    // whoever fills the table has to see to that.
    registry.add(TableDef{
        .name = "temp_distinct_vendors",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"vendornum", 'N', 10, 0},
                {"export_prg", 'C', 50, 0},
            },
    });
    // `custname` has 30 characters for a name whose parts may take 40 each in the customer fields,
    // so the code that joins them has to expect a cut. `quanto` and `item` have the same widths as
    // in tmpvsLayout().
    registry.add(TableDef{
        .name = "temp_dropship",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"shiptocust", 'N', 12, 2},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"zipcode", 'C', 15, 0},
                {"custname", 'C', 30, 0},
                {"company", 'C', 50, 0},
                {"desc", 'C', 100, 0},
            },
    });
    // A work copy of the batch table with one more tag, which allows reading by date as well as by
    // number. Sharing the field function keeps the copy in step, so whole rows can be carried over
    // from `exp2dvp`.
    registry.add(TableDef{
        .name = "temp_exp2dvp",
        .database = DatabaseKind::Work,
        .fields = exp2dvpFields(),
        .tags =
            {
                {"expnum", "expnum"},
                {"expdate", "expdate"},
            },
    });
    // The store export's run tables, as the run makes them (clients 85 and 86 add the
    // delivery date and time).
    registry.add(storeRunItemsLayout());
    // Number 0 stands for neither of the two clients named above, so the registered layout is the
    // one without their delivery fields. Code that looks the table up in the registry must not
    // count on finding those two.
    registry.add(storeRunOrdersLayout(0));
    // The one definition here that is bound to a client code. Its `sku` has 15 characters against
    // 18 in the size and color layout, so a SKU of 16 to 18 characters does not fit.
    registry.add(TableDef{
        .name = "Tessaly_Skus",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 15, 0},
                {"qty", 'N', 9, 0},
                {"message", 'C', 40, 0},
                {"backorder", 'L', 1, 0},
            },
        .clientCode = 42,
    });
}

// General-ledger exports.
void registerLedgerTables(platform::SchemaRegistry& registry) {
    // One row can carry both sides of a posting, so there is a tag for the debit and one for the
    // credit account. `accnt_od` turns the order number into text before joining it to the
    // account, as a number cannot be appended to a string; rows of one account then stand
    // together, split by order. The totals are two digits wider than the order amounts, which
    // leaves room for sums over many orders.
    registry.add(TableDef{
        .name = "gl_details",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"firstname", 'C', 40, 0},  {"lastname", 'C', 40, 0},   {"ordernum", 'N', 11, 0},
                {"odr_date", 'D', 8, 0},    {"odr_type", 'C', 1, 0},    {"odr_status", 'C', 1, 0},
                {"settled", 'L', 1, 0},     {"paysettldt", 'D', 8, 0},  {"fxshipdate", 'D', 8, 0},
                {"subtotal", 'N', 12, 2},   {"odr_disc", 'N', 12, 2},   {"tax", 'N', 12, 2},
                {"shipping", 'N', 12, 2},   {"odr_total", 'N', 12, 2},  {"tagline", 'C', 30, 0},
                {"deb_acctno", 'C', 20, 0}, {"crd_acctno", 'C', 20, 0}, {"rep_desc", 'C', 50, 0},
                {"account", 'C', 20, 0},    {"accountno", 'C', 20, 0},  {"deb_total", 'N', 14, 2},
                {"crd_total", 'N', 14, 2},  {"rep_date", 'D', 8, 0},    {"diff", 'N', 14, 2},
            },
        .tags =
            {
                {"deb_acctno", "deb_acctno"},
                {"crd_acctno", "crd_acctno"},
                {"accnt_od", "account+str(ordernum)"},
                {"ordernum", "ordernum"},
            },
    });
    // A complete order with the customer's name and a reason in text, enough to list it without
    // going back to other tables. The reason ends at 150 characters.
    registry.add(TableDef{
        .name = "gl_foo",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"reason", 'C', 150, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    // The exported order with a reason attached. It already has `paysettldt` from the shared list,
    // which lets the settlement date be read next to the order's own dates in one row.
    registry.add(TableDef{
        .name = "gl_settle_ship_dates_diffs",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            ordersToExportFields(),
            std::vector<platform::FieldDef>{
                {"reason", 'C', 150, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    // The chart of accounts with amounts. `rep_sort` puts the departments of an account side by
    // side, which suits subtotals by account. The `tagline` tag repeats the one on
    // `chart_of_accounts`, and since tags are not shared through a function, a change to it has to
    // be made twice. The totals are as wide as those of `gl_details`, so sums can be copied
    // without loss.
    registry.add(TableDef{
        .name = "great_plains_gl",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            chartOfAccountsFields(),
            std::vector<platform::FieldDef>{
                {"accountno", 'C', 20, 0},
                {"deb_total", 'N', 14, 2},
                {"crd_total", 'N', 14, 2},
            },
        }),
        .tags =
            {
                {"tagline", "upper(tagline)"},
                {"rep_sort", "account+dept"},
                {"deb_acctno", "deb_acctno"},
                {"crd_acctno", "crd_acctno"},
            },
    });
    // `payment_amount` has a width of 10 against 12 for the order totals elsewhere in these
    // tables, so very large amounts fit there but not here.
    registry.add(TableDef{
        .name = "order_payments",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"payment_customer", 'C', 50, 0},
                {"payment_order_number", 'N', 10, 0},
                {"payment_date", 'D', 8, 0},
                {"payment_amount", 'N', 10, 2},
            },
    });
    // The layout is taken from the configuration tables, so this work copy follows changes to the
    // payment methods without an edit here; just the name and the database differ.
    registry.add(platform::fromLayout(config::pmtmthdsLayout(),
                                      {.name = "paymethod_tmp", .database = DatabaseKind::Work}));
    // Twelve of these fields repeat the `gl_` block of tempexpLayout() with the same types and
    // widths, so values move between the two without being cut. If a width changes there, it has
    // to change here too. `gl_odrnum` and `gl_date` are found in this table alone.
    registry.add(TableDef{
        .name = "temp_recips",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"gl_custnum", 'N', 10, 0},
                {"gl_odrnum", 'N', 10, 0},
                {"gl_date", 'D', 8, 0},
                {"gl_co_name", 'C', 40, 0},
                {"gl_l_name", 'C', 15, 0},
                {"gl_f_name", 'C', 11, 0},
                {"gl_m_init", 'C', 50, 0},
                {"gl_title", 'C', 4, 0},
                {"gl_addr1", 'C', 34, 0},
                {"gl_addr2", 'C', 34, 0},
                {"gl_city", 'C', 19, 0},
                {"gl_state", 'C', 50, 0},
                {"gl_zip", 'C', 50, 0},
                {"gl_paycode", 'C', 3, 0},
            },
    });
}

// Customer, vendor and SKU export files.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // The same layout is registered under five names, so separate exports can hold their own table
    // at the same time. The name passed here is the one to look up, not the one inside the layout.
    registry.add(platform::fromLayout(tempexpLayout(),
                                      {.name = "cTempExp", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tempexpLayout(),
                                      {.name = "label_file", .database = DatabaseKind::Work}));
    // This registration and `SkuExpTemp` share one layout, so a column meant for just one of them
    // cannot be added in the layout function.
    registry.add(platform::fromLayout(
        sizeColorSkuTempLayout(), {.name = "Size_Color_SKU_Temp", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(sizeColorSkuTempLayout(),
                                      {.name = "SkuExpTemp", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tempexpLayout(),
                                      {.name = "Temp_Export", .database = DatabaseKind::Work}));
    registry.add(platform::fromLayout(tempexpLayout(),
                                      {.name = "temp_orders", .database = DatabaseKind::Work}));
    // Registered from the same layout as `tmpvs` below, tags included, so rows can be copied
    // between the two and read in the same orders.
    registry.add(platform::fromLayout(tmpvsLayout(),
                                      {.name = "temp_tmpvs", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(tempexpLayout(), {.name = "tempexp", .database = DatabaseKind::Work}));
    registry.add(
        platform::fromLayout(tmpvsLayout(), {.name = "tmpvs", .database = DatabaseKind::Work}));
    // The shipped-orders pick list as its report prints it.
    registry.add(TableDef{
        .name = "shipped_srchtemp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"oth_odrnum", 'C', 50, 0}, {"ordernum", 'N', 11, 0},  {"custnum", 'N', 10, 0},
                {"lastname", 'C', 40, 0},   {"firstname", 'C', 40, 0}, {"phone", 'C', 20, 0},
                {"odr_date", 'D', 8, 0},    {"odr_total", 'N', 12, 2}, {"fxshipdate", 'D', 8, 0},
                {"shipvia", 'N', 10, 0},    {"smname", 'C', 50, 0},    {"shiptrack", 'C', 30, 0},
                {"shipcost", 'N', 12, 2},   {"selected", 'C', 3, 0},
            },
    });
    // The orders a QuickBooks run wrote, with their bill-to and ship-to customers and
    // payment, as the list of exported orders prints them.
    registry.add(TableDef{
        .name = "exported_orders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},   {"ordernum", 'N', 11, 0},   {"odr_date", 'D', 8, 0},
                {"fxshipdate", 'D', 8, 0}, {"odr_total", 'N', 12, 2},  {"orderlist", 'C', 66, 0},
                {"bt_name", 'C', 90, 0},   {"bt_city", 'C', 60, 0},    {"bt_state", 'C', 20, 0},
                {"bt_zip", 'C', 15, 0},    {"st_name", 'C', 90, 0},    {"st_city", 'C', 60, 0},
                {"st_state", 'C', 20, 0},  {"st_zip", 'C', 15, 0},     {"paynum", 'N', 10, 0},
                {"collected", 'N', 12, 2}, {"paysettldt", 'D', 8, 0},
            },
    });
}

}  // namespace

// `tag_dt_tm` holds date and time together, so several mailings of one catalog to one customer on
// the same day can be told apart.
std::vector<platform::FieldDef> catalogsSentToCustsFields() {
    return std::vector<platform::FieldDef>{
        {"custnum", 'N', 10, 0},
        {"catnum", 'N', 5, 0},
        {"tag_dt_tm", 'T', 8, 0},
    };
}

// Besides its number, dates and totals, a batch row records the run options and the criteria flags
// it was made with; reopening an old batch depends on them, since the pick screen takes its
// options from here. The stored table and its work copy both use this list, so a new field reaches
// the two together.
std::vector<platform::FieldDef> exp2dvpFields() {
    return std::vector<platform::FieldDef>{
        {"expnum", 'N', 10, 0},     {"expdate", 'D', 8, 0},     {"exptime", 'C', 8, 0},
        {"exp_status", 'C', 10, 0}, {"nooforders", 'N', 10, 0}, {"salestotal", 'N', 12, 2},
        {"firstonum", 'N', 10, 0},  {"lastonum", 'N', 10, 0},   {"firstodate", 'D', 8, 0},
        {"lastodate", 'D', 8, 0},   {"mark_odrs", 'L', 1, 0},   {"exp_ascii", 'L', 1, 0},
        {"exp_ltd", 'L', 1, 0},     {"label_exp", 'L', 1, 0},   {"exp_auth", 'L', 1, 0},
        {"exp_settld", 'L', 1, 0},  {"exp_fulfil", 'L', 1, 0},  {"rmvccfmexp", 'L', 1, 0},
        {"not_canx", 'L', 1, 0},    {"not_pend", 'L', 1, 0},    {"not_onhold", 'L', 1, 0},
        {"no_refunds", 'L', 1, 0},  {"not_hist", 'L', 1, 0},    {"not_shippd", 'L', 1, 0},
        {"not_shphld", 'L', 1, 0},  {"no_psprtdt", 'L', 1, 0},  {"no_psbchno", 'L', 1, 0},
        {"no_psdt", 'L', 1, 0},     {"no_psid", 'L', 1, 0},     {"not_compl", 'L', 1, 0},
        {"sql_criter", 'M', 10, 0}, {"batch_date", 'D', 8, 0},
        // The run's files still under their pending names (pending and final name a line).
        {"pendfiles", 'M', 10, 0},
    };
}

void registerTables(platform::SchemaRegistry& registry) {
    // The four groups are independent: none reads a definition that another has added, and shared
    // layouts come from functions, not from the registry. A new table belongs in the group that
    // matches its database and use.
    registerDataSetTables(registry);
    registerOrderExportTables(registry);
    registerLedgerTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::exports
