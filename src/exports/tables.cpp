#include "exports/tables.h"

#include "order_entry/tables.h"
#include "purchasing/tables.h"

namespace quorvane::exports {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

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
    };
}

void registerTables(platform::SchemaRegistry& registry) {
    // Data-set tables.
    registry.add(TableDef{
        .name = "catalogs_sent_to_custs",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"custnum", 'N', 10, 0},
                {"catnum", 'N', 5, 0},
                {"tag_dt_tm", 'T', 8, 0},
            },
    });
    registry.add(TableDef{
        .name = "chart_of_accounts",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"tagline", 'C', 30, 0},
                {"deb_acctno", 'C', 20, 0},
                {"crd_acctno", 'C', 20, 0},
                {"account", 'C', 20, 0},
                {"dept", 'C', 5, 0},
                {"include", 'L', 1, 0},
                {"account_id", 'N', 10, 0},
            },
        .tags =
            {
                {"tagline", "upper(tagline)"},
            },
    });
    registry.add(TableDef{
        .name = "exp2dvp",
        .database = DatabaseKind::DataSet,
        .fields = exp2dvpFields(),
        .tags =
            {
                {"expnum", "expnum"},
            },
    });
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
            },
        .tags =
            {
                {"batchnum", "batchnum"},
            },
    });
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
            },
        .tags =
            {
                {"expnum", "expnum"},
            },
    });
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
    // Work-table layouts.
    registry.add(TableDef{
        .name = "cTempExp",
        .database = DatabaseKind::Work,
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
                {"gl_custtyp", 'C', 6, 0},  {"gl_lastodt", 'C', 10, 0}, {"shiptocust", 'N', 12, 2},
            },
        .tags =
            {
                {"uppboth", "upper(lastname)+upper(firstname)"},
            },
    });
    registry.add(TableDef{
        .name = "Export_Items_From_Store_",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::itemsFields(),
            std::vector<platform::FieldDef>{
                {"descrip", 'C', 100, 0},
            },
        }),
        .tags =
            {
                {"itemnum", "itemnum"},
                {"ordernum", "ordernum"},
                {"item", "item"},
            },
    });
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
    registry.add(TableDef{
        .name = "gl_details",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"firstname", 'C', 40, 0},  {"lastname", 'C', 40, 0},   {"ordernum", 'N', 11, 0},
                {"odr_date", 'D', 8, 0},    {"odr_type", 'C', 1, 0},    {"odr_status", 'C', 1, 0},
                {"settled", 'L', 1, 0},     {"paysettldt", 'D', 8, 0},  {"fxshipdate", 'D', 8, 0},
                {"subtotal", 'N', 12, 2},   {"odr_disc", 'N', 12, 2},   {"tax", 'C', 9, 0},
                {"shipping", 'N', 12, 2},   {"odr_total", 'N', 12, 2},  {"tagline", 'C', 30, 0},
                {"deb_acctno", 'C', 20, 0}, {"crd_acctno", 'C', 20, 0}, {"rep_desc", 'C', 50, 0},
                {"account", 'C', 20, 0},    {"accountno", 'C', 20, 0},  {"deb_total", 'N', 8, 2},
                {"crd_total", 'N', 8, 2},   {"rep_date", 'D', 8, 0},    {"diff", 'N', 5, 2},
            },
        .tags =
            {
                {"deb_acctno", "deb_acctno"},
                {"crd_acctno", "crd_acctno"},
                {"accnt_od", "account+str(ordernum)"},
                {"ordernum", "ordernum"},
            },
    });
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
    registry.add(TableDef{
        .name = "gl_settle_ship_dates_diffs",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"orderlist", 'N', 12, 2},
                {"export", 'C', 3, 0},
                {"paysettldt", 'D', 8, 0},
                {"reason", 'C', 150, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    registry.add(TableDef{
        .name = "great_plains_gl",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"tagline", 'C', 30, 0},
                {"deb_acctno", 'C', 20, 0},
                {"crd_acctno", 'C', 20, 0},
                {"account", 'C', 20, 0},
                {"dept", 'C', 5, 0},
                {"include", 'L', 1, 0},
                {"account_id", 'N', 10, 0},
                {"accountno", 'C', 20, 0},
                {"deb_total", 'N', 9, 2},
                {"crd_total", 'N', 9, 2},
            },
        .tags =
            {
                {"tagline", "upper(tagline)"},
                {"rep_sort", "account+dept"},
                {"deb_acctno", "deb_acctno"},
                {"crd_acctno", "crd_acctno"},
            },
    });
    registry.add(TableDef{
        .name = "label_file",
        .database = DatabaseKind::Work,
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
                {"gl_custtyp", 'C', 6, 0},  {"gl_lastodt", 'C', 10, 0}, {"shiptocust", 'N', 12, 2},
            },
        .tags =
            {
                {"uppboth", "upper(lastname)+upper(firstname)"},
            },
    });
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
    registry.add(TableDef{
        .name = "orders_to_export",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"orderlist", 'N', 12, 2},
                {"export", 'C', 3, 0},
                {"paysettldt", 'D', 8, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    registry.add(TableDef{
        .name = "paymethod_tmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"pmtmethod", 'C', 50, 0},
                {"methodkey", 'C', 1, 0},
                {"mask", 'C', 50, 0},
                {"creditcard", 'L', 1, 0},
                {"displayord", 'C', 50, 0},
                {"qbinclude", 'C', 3, 0},
            },
        .tags =
            {
                {"methodkey", "methodkey"},
            },
    });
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
    registry.add(TableDef{
        .name = "Size_Color_SKU_Temp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"catnum", 'N', 5, 0},
                {"cattitle", 'C', 80, 0},
                {"item", 'C', 18, 0},
                {"sku", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
                {"onhand", 'N', 8, 0},
                {"unlist", 'N', 10, 3},
                {"expectdate", 'D', 8, 0},
                {"bkodrcmts", 'M', 10, 0},
                {"reserved", 'N', 8, 0},
                {"safetystk", 'C', 50, 0},
                {"nla", 'L', 1, 0},
                {"outofstk", 'L', 1, 0},
                {"sc_rootsku", 'C', 7, 0},
                {"exported", 'D', 8, 0},
            },
    });
    registry.add(TableDef{
        .name = "SkuExpTemp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"catnum", 'N', 5, 0},
                {"cattitle", 'C', 80, 0},
                {"item", 'C', 18, 0},
                {"sku", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
                {"onhand", 'N', 8, 0},
                {"unlist", 'N', 10, 3},
                {"expectdate", 'D', 8, 0},
                {"bkodrcmts", 'M', 10, 0},
                {"reserved", 'N', 8, 0},
                {"safetystk", 'C', 50, 0},
                {"nla", 'L', 1, 0},
                {"outofstk", 'L', 1, 0},
                {"sc_rootsku", 'C', 7, 0},
                {"exported", 'D', 8, 0},
            },
    });
    registry.add(TableDef{
        .name = "stemp_foo",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"cust_name", 'C', 15, 0},
                {"shipvia", 'C', 25, 0},
                {"odr_type", 'C', 1, 0},
                {"expcmts", 'C', 150, 0},
                {"exp_cmts", 'M', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "temp_distinct_vendors",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"vendornum", 'N', 10, 0},
                {"export_prg", 'C', 50, 0},
            },
    });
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
    registry.add(TableDef{
        .name = "Temp_Export",
        .database = DatabaseKind::Work,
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
                {"gl_custtyp", 'C', 6, 0},  {"gl_lastodt", 'C', 10, 0}, {"shiptocust", 'N', 12, 2},
            },
        .tags =
            {
                {"uppboth", "upper(lastname)+upper(firstname)"},
            },
    });
    registry.add(TableDef{
        .name = "temp_items_exp2dvp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::itemsFields(),
            std::vector<platform::FieldDef>{
                {"descrip", 'C', 50, 0},
            },
        }),
        .tags =
            {
                {"itemnum", "itemnum"},
                {"ordernum", "ordernum"},
                {"item", "item"},
            },
    });
    registry.add(TableDef{
        .name = "temp_orders",
        .database = DatabaseKind::Work,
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
                {"gl_custtyp", 'C', 6, 0},  {"gl_lastodt", 'C', 10, 0}, {"shiptocust", 'N', 12, 2},
            },
        .tags =
            {
                {"uppboth", "upper(lastname)+upper(firstname)"},
            },
    });
    registry.add(TableDef{
        .name = "temp_orders_exp2dvp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"odrtag", 'C', 50, 0},
                {"descline", 'C', 100, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"city", 'C', 60, 0},
                {"phone", 'C', 60, 0},
                {"company", 'C', 50, 0},
                {"active", 'L', 1, 0},
                {"selected", 'C', 3, 0},
                {"card_type", 'C', 50, 0},
                {"ccprocess", 'C', 20, 0},
                {"deposit", 'L', 1, 0},
                {"prim_pay", 'L', 1, 0},
                {"sec_pay", 'L', 1, 0},
                {"sku", 'C', 18, 0},
                {"desc", 'C', 50, 0},
                {"payothmop", 'C', 1, 0},
                {"itemnum", 'N', 10, 0},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"it_unlist", 'N', 9, 2},
                {"discount", 'N', 10, 2},
                {"taxable", 'L', 1, 0},
                {"it_total", 'N', 12, 2},
                {"it_sdate", 'D', 8, 0},
                {"it_salesid", 'N', 12, 2},
                {"giftwrap", 'C', 1, 0},
                {"oldgiftwrp", 'C', 50, 0},
                {"gwcharge", 'L', 1, 0},
                {"backorderd", 'L', 1, 0},
                {"dllrdisc", 'L', 1, 0},
                {"it_status", 'C', 1, 0},
                {"psprinted", 'C', 3, 0},
                {"state", 'C', 20, 0},
                {"itemcount", 'N', 5, 0},
                {"sortgrpnum", 'N', 1, 0},
                {"dept", 'C', 5, 0},
                {"listbox", 'C', 85, 0},
                {"prt_status", 'C', 12, 0},
                {"custname", 'C', 30, 0},
                {"ocnum", 'N', 10, 0},
                {"oc_start", 'D', 8, 0},
                {"oc_end", 'D', 8, 0},
                {"freq_weeks", 'N', 4, 0},
                {"nextduedat", 'D', 8, 0},
                {"ocmop", 'C', 1, 0},
                {"forcecc", 'L', 1, 0},
                {"ocshiptoct", 'N', 12, 2},
                {"itemcnt", 'N', 4, 0},
                {"last_date", 'D', 8, 0},
                {"num_days", 'N', 5, 0},
                {"date_type", 'C', 5, 0},
                {"successful", 'C', 3, 0},
                {"sum_odrttl", 'N', 12, 2},
                {"stmt_ttl", 'N', 12, 2},
                {"requestdte", 'D', 8, 0},
                {"salutation", 'C', 50, 0},
                {"title", 'C', 60, 0},
                {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},
                {"zipcode", 'C', 15, 0},
                {"province", 'C', 50, 0},
                {"country", 'C', 40, 0},
                {"fax", 'C', 20, 0},
                {"email", 'C', 200, 0},
                {"cardtype_c", 'C', 50, 0},
                {"cardnum_c", 'C', 50, 0},
                {"cardnum_c_enc", 'M', 10, 0},
                {"cardnum_c_hmac", 'C', 64, 0},
                {"cardnum_c_first6", 'C', 6, 0},
                {"cardnum_c_last4", 'C', 4, 0},
                {"exp_c", 'C', 50, 0},
                {"sales_id_c", 'N', 12, 2},
                {"entdate", 'D', 8, 0},
                {"custadvert", 'C', 9, 0},
                {"donotmail", 'L', 1, 0},
                {"badaddr", 'L', 1, 0},
                {"donotrent", 'L', 1, 0},
                {"comments", 'M', 10, 0},
                {"ok2email", 'L', 1, 0},
                {"salu_alt", 'C', 50, 0},
                {"last_alt", 'C', 30, 0},
                {"first_alt", 'C', 30, 0},
                {"comp_alt", 'C', 50, 0},
                {"title_alt", 'C', 50, 0},
                {"addr_alt", 'C', 40, 0},
                {"addr2_alt", 'C', 40, 0},
                {"city_alt", 'C', 30, 0},
                {"state_alt", 'C', 30, 0},
                {"zip_alt", 'C', 10, 0},
                {"prov_alt", 'C', 50, 0},
                {"cntry_alt", 'C', 20, 0},
                {"phone_alt", 'C', 20, 0},
                {"fax_alt", 'C', 50, 0},
                {"email_alt", 'C', 50, 0},
                {"cctype_alt", 'C', 50, 0},
                {"ccnum_alt", 'C', 50, 0},
                {"ccnum_alt_enc", 'M', 10, 0},
                {"ccnum_alt_hmac", 'C', 64, 0},
                {"ccnum_alt_first6", 'C', 6, 0},
                {"ccnum_alt_last4", 'C', 4, 0},
                {"exp_alt", 'C', 50, 0},
                {"saleid_alt", 'C', 50, 0},
                {"entdat_alt", 'C', 50, 0},
                {"custad_alt", 'C', 50, 0},
                {"nomail_alt", 'L', 1, 0},
                {"badadd_alt", 'L', 1, 0},
                {"norent_alt", 'L', 1, 0},
                {"comm_alt", 'M', 10, 0},
                {"ok2eml_alt", 'L', 1, 0},
                {"CreatePymt", 'L', 1, 0},
                {"paymop", 'C', 1, 0},
                {"payapprov", 'C', 20, 0},
                {"paysettlap", 'C', 20, 0},
                {"paycctype", 'C', 1, 0},
                {"payccnum", 'C', 19, 0},
                {"payccnum_enc", 'M', 10, 0},
                {"payccnum_hmac", 'C', 64, 0},
                {"payccnum_first6", 'C', 6, 0},
                {"payccnum_last4", 'C', 4, 0},
                {"payccexp", 'C', 5, 0},
                {"payprocdt", 'D', 8, 0},
                {"paysettldt", 'D', 8, 0},
                {"payothdesc", 'C', 60, 0},
                {"payothamt", 'N', 8, 2},
                {"payvalidcc", 'L', 1, 0},
                {"settlecc", 'L', 1, 0},
                {"giftcertno", 'C', 5, 0},
                {"giftcertn1", 'C', 5, 0},
                {"collected", 'N', 11, 2},
                {"refunddue", 'L', 1, 0},
                {"icvamount", 'N', 11, 2},
                {"icvcode", 'C', 2, 0},
                {"icvstatus", 'M', 10, 0},
                {"payaccover", 'L', 1, 0},
                {"payaccproc", 'L', 1, 0},
                {"prime_amt", 'N', 8, 2},
                {"forcesettl", 'L', 1, 0},
                {"ovpyrefdt", 'D', 8, 0},
                {"ovpyrefchk", 'C', 20, 0},
                {"ovpyrefamt", 'N', 9, 2},
                {"cctype_2", 'C', 1, 0},
                {"ccnum_2", 'C', 19, 0},
                {"ccnum_2_enc", 'M', 10, 0},
                {"ccnum_2_hmac", 'C', 64, 0},
                {"ccnum_2_first6", 'C', 6, 0},
                {"ccnum_2_last4", 'C', 4, 0},
                {"ccexp_2", 'C', 5, 0},
                {"process_1", 'L', 1, 0},
                {"process_2", 'L', 1, 0},
                {"proc_dt_1", 'D', 8, 0},
                {"proc_dt_2", 'D', 8, 0},
                {"procappr_2", 'C', 20, 0},
                {"settl_dt_1", 'D', 8, 0},
                {"settl_dt_2", 'D', 8, 0},
                {"settled_2", 'L', 1, 0},
                {"settappr_2", 'C', 20, 0},
                {"settled_1", 'L', 1, 0},
                {"icvcode_2", 'C', 2, 0},
                {"bank_id", 'N', 10, 0},
                {"fedblue_id", 'N', 5, 0},
                {"paycvv2", 'C', 4, 0},
                {"paycvv2_enc", 'M', 10, 0},
                {"chargeback", 'L', 1, 0},
                {"nchrg_id", 'C', 30, 0},
                {"ccvalidoff", 'L', 1, 0},
                {"merch_id", 'N', 4, 0},
                {"n_onum", 'N', 10, 0},
                {"n_otype", 'N', 1, 0},
                {"n_sub_onum", 'N', 3, 0},
                {"fits_crit", 'C', 3, 0},
                {"exp_cmts", 'M', 10, 0},
                {"neverexp", 'L', 1, 0},
                {"smname", 'C', 50, 0},
                {"orderdate", 'C', 10, 0},
                {"po_number", 'N', 10, 0},
                {"sh_first", 'C', 50, 0},
                {"sh_last", 'C', 50, 0},
                {"sh_company", 'C', 50, 0},
                {"sh_addr", 'C', 50, 0},
                {"sh_addr2", 'C', 50, 0},
                {"sh_city", 'C', 40, 0},
                {"sh_state", 'C', 20, 0},
                {"sh_zip", 'C', 10, 0},
                {"sh_phone", 'C', 50, 0},
                {"shipvia_nm", 'C', 20, 0},
                {"paid", 'C', 8, 0},
                {"added", 'L', 1, 0},
            },
        }),
        .tags = {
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
            {"selected", "selected"},
            {"overnight", "overnight"},
            {"ocnum", "ocnum"},
            {"nextduedat", "nextduedat"},
            {"num_days", "num_days"},
            {"po_number", "po_number"},
            {"n_onum", "str(n_onum,10)+str(n_otype,10)+str(n_sub_onum,10)"},
            {"fc_onum", "fits_crit+str(n_onum,10)+str(n_otype,10)+str(n_sub_onum,10)"},
            {"fits_crit", "fits_crit"},
            {"neverexp", "neverexp"},
            {"n_otype", "n_otype"},
            {"n_sub_onum", "n_sub_onum"},
        },
    });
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
    registry.add(TableDef{
        .name = "temp_tmpvs",
        .database = DatabaseKind::Work,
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
        .tags =
            {
                {"vendornum", "vendornum"},
                {"company", "company"},
                {"ordernum", "ordernum"},
            },
    });
    registry.add(TableDef{
        .name = "tempexp",
        .database = DatabaseKind::Work,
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
                {"gl_custtyp", 'C', 6, 0},  {"gl_lastodt", 'C', 10, 0}, {"shiptocust", 'N', 12, 2},
            },
        .tags =
            {
                {"uppboth", "upper(lastname)+upper(firstname)"},
            },
    });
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
    registry.add(TableDef{
        .name = "tmpvs",
        .database = DatabaseKind::Work,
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
        .tags =
            {
                {"vendornum", "vendornum"},
                {"company", "company"},
                {"ordernum", "ordernum"},
            },
    });
}

}  // namespace quorvane::exports
