#include "printing/tables.h"

#include "customers/tables.h"
#include "marketing/tables.h"
#include "order_entry/tables.h"

namespace quorvane::printing {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

std::vector<platform::FieldDef> psinfoFields() {
    return std::vector<platform::FieldDef>{
        {"psbatchnum", 'N', 10, 0}, {"batch_type", 'C', 50, 0}, {"simul_prnt", 'L', 1, 0},
        {"sep_batch", 'L', 1, 0},   {"by_dept", 'L', 1, 0},     {"totalatt", 'N', 12, 2},
        {"sordernum", 'N', 10, 0},  {"eordernum", 'N', 10, 0},  {"prtdate", 'D', 8, 0},
        {"prttime", 'C', 8, 0},     {"totalprted", 'N', 12, 2},
    };
}

void registerTables(platform::SchemaRegistry& registry) {
    // Data-set tables.
    registry.add(TableDef{
        .name = "bprt_pickbins_header",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"bpch_id", 'I', 4, 0},
                {"prtbatchno", 'I', 4, 0},
                {"picknum", 'I', 4, 0},
                {"bin1odr", 'I', 4, 0},
                {"bin2odr", 'I', 4, 0},
                {"bin3odr", 'I', 4, 0},
                {"bin4odr", 'I', 4, 0},
                {"bin5odr", 'I', 4, 0},
                {"bin6odr", 'I', 4, 0},
            },
        .tags =
            {
                {"bpch_id", "bpch_id"},
                {"prtbatchno", "prtbatchno"},
            },
        .createWhenMissing = true,
    });
    registry.add(TableDef{
        .name = "invoice_batches_info",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"invbatchno", 'N', 10, 0},
                {"print_dttm", 'T', 8, 0},
                {"prt_status", 'C', 12, 0},
                {"num_attmpt", 'N', 10, 0},
                {"num_print", 'N', 10, 0},
                {"start_inv", 'N', 10, 0},
                {"end_inv", 'N', 10, 0},
            },
        .tags =
            {
                {"invbatchno", "invbatchno"},
            },
    });
    registry.add(TableDef{
        .name = "packer",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"packer", 'C', 4, 0},
                {"packname", 'C', 50, 0},
            },
    });
    registry.add(TableDef{
        .name = "prbatch",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"ccbatchnum", 'N', 15, 0},
                {"printed", 'L', 1, 0},
            },
    });
    registry.add(TableDef{
        .name = "psinfo",
        .database = DatabaseKind::DataSet,
        .fields = psinfoFields(),
        .tags =
            {
                {"psbatchnum", "psbatchnum"},
            },
    });
    registry.add(TableDef{
        .name = "settings_pack_station",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"mark_shppd", 'L', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // Work-table layouts.
    registry.add(TableDef{
        .name = "BatchItems",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"itemnum", 'N', 10, 0},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"quantf", 'C', 50, 0},
                {"quants", 'C', 50, 0},
                {"it_unlist", 'N', 9, 2},
                {"discount", 'N', 10, 2},
                {"giftwrap", 'C', 1, 0},
                {"gwcharge", 'L', 1, 0},
                {"taxable", 'L', 1, 0},
                {"it_sdate", 'D', 8, 0},
                {"it_salesid", 'N', 12, 2},
                {"it_total", 'N', 12, 2},
            },
    });
    registry.add(TableDef{
        .name = "bchpstmp",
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
                {"sort", 'C', 1, 0},
                {"itemlot", 'C', 12, 0},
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
        },
    });
    registry.add(TableDef{
        .name = "billcust",
        .database = DatabaseKind::Work,
        .fields = customers::custFields(),
        .tags = customers::custTags(),
    });
    registry.add(TableDef{
        .name = "bk_itemp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},   {"itemnum", 'N', 10, 0},    {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},      {"possku", 'C', 8, 0},      {"upc", 'C', 12, 0},
                {"quanto", 'N', 10, 0},     {"quantf", 'C', 50, 0},     {"quants", 'C', 50, 0},
                {"it_unlist", 'N', 9, 2},   {"sglcatsku", 'C', 13, 0},  {"discount", 'N', 10, 2},
                {"giftwrap", 'C', 1, 0},    {"gwcharge", 'L', 1, 0},    {"taxable", 'L', 1, 0},
                {"it_sdate", 'D', 8, 0},    {"it_salesid", 'N', 12, 2}, {"it_total", 'N', 12, 2},
                {"gftwrapchg", 'N', 12, 2}, {"dllrdisc", 'L', 1, 0},    {"line_notes", 'M', 10, 0},
                {"sa_group", 'C', 50, 0},   {"itemtotal", 'N', 8, 2},   {"il_lot", 'C', 10, 0},
                {"bkodritem", 'L', 1, 0},   {"expdate", 'D', 8, 0},     {"shipalone", 'L', 1, 0},
                {"setgroup", 'C', 19, 0},   {"setparent", 'L', 1, 0},   {"it_gcnum", 'C', 7, 0},
                {"status", 'C', 1, 0},      {"statline", 'C', 33, 0},   {"setsku", 'C', 18, 0},
                {"mastsku", 'C', 18, 0},    {"setdesc", 'C', 65, 0},    {"descline", 'C', 100, 0},
            },
    });
    registry.add(TableDef{
        .name = "bprt_pickbins_details",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"bpch_id", 'I', 4, 0},
                {"prtbatchno", 'I', 4, 0},
                {"picknum", 'I', 4, 0},
                {"sku", 'C', 18, 0},
                {"item", 'C', 17, 0},
                {"skudesc", 'C', 50, 0},
                {"location", 'C', 10, 0},
                {"altlocs", 'C', 50, 0},
                {"bin1qty", 'I', 4, 0},
                {"bin2qty", 'I', 4, 0},
                {"bin3qty", 'I', 4, 0},
                {"bin4qty", 'I', 4, 0},
                {"bin5qty", 'I', 4, 0},
                {"bin6qty", 'I', 4, 0},
                {"totalqty", 'I', 4, 0},
                {"itemnotes", 'C', 80, 0},
            },
        .tags =
            {
                {"bpch_id", "bpch_id"},
            },
    });
    registry.add(TableDef{
        .name = "bprt_pickbins_orders",
        .database = DatabaseKind::Work,
    });
    registry.add(TableDef{
        .name = "cprodrev",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"packcnt", 'N', 10, 0},
                {"odr_date", 'D', 8, 0},
                {"selnum", 'C', 8, 0},
            },
        .tags =
            {
                {"selnum", "selnum"},
            },
    });
    registry.add(TableDef{
        .name = "CurAdvert",
        .database = DatabaseKind::Work,
        .fields = marketing::advertsFields(),
        .tags =
            {
                {"advert", "advert"},
                {"upp_advert", "upper(advert)"},
                {"addesc", "addesc"},
            },
    });
    registry.add(TableDef{
        .name = "giftcard",
        .database = DatabaseKind::Work,
        .fields = order_entry::ordersFields(),
        .tags = order_entry::ordersTags(),
    });
    registry.add(TableDef{
        .name = "itemp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},   {"itemnum", 'N', 10, 0},    {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},      {"possku", 'C', 8, 0},      {"upc", 'C', 12, 0},
                {"quanto", 'N', 10, 0},     {"quantf", 'C', 50, 0},     {"quants", 'C', 50, 0},
                {"it_unlist", 'N', 9, 2},   {"sglcatsku", 'C', 13, 0},  {"discount", 'N', 10, 2},
                {"giftwrap", 'C', 1, 0},    {"gwcharge", 'L', 1, 0},    {"taxable", 'L', 1, 0},
                {"it_sdate", 'D', 8, 0},    {"it_salesid", 'N', 12, 2}, {"it_total", 'N', 12, 2},
                {"gftwrapchg", 'N', 12, 2}, {"dllrdisc", 'L', 1, 0},    {"line_notes", 'M', 10, 0},
                {"sa_group", 'C', 50, 0},   {"itemtotal", 'N', 8, 2},   {"il_lot", 'C', 10, 0},
                {"bkodritem", 'L', 1, 0},   {"expdate", 'D', 8, 0},     {"shipalone", 'L', 1, 0},
                {"setgroup", 'C', 19, 0},   {"setparent", 'L', 1, 0},   {"it_gcnum", 'C', 7, 0},
                {"status", 'C', 1, 0},      {"statline", 'C', 33, 0},   {"setsku", 'C', 18, 0},
                {"mastsku", 'C', 18, 0},    {"setdesc", 'C', 65, 0},    {"descline", 'C', 100, 0},
            },
    });
    registry.add(TableDef{
        .name = "packerlist",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"packer", 'C', 4, 0},
                {"packname", 'C', 50, 0},
                {"include", 'C', 3, 0},
                {"selnum", 'C', 8, 0},
            },
        .tags =
            {
                {"packer", "packer"},
            },
    });
    registry.add(TableDef{
        .name = "packerprd",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"packcnt", 'N', 10, 0},
                {"odr_date", 'D', 8, 0},
                {"selnum", 'C', 8, 0},
            },
        .tags =
            {
                {"selnum", "selnum"},
            },
    });
    registry.add(TableDef{
        .name = "packerrpt",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"packdate", 'D', 8, 0},
                {"packer1", 'N', 5, 0},
                {"packer2", 'N', 5, 0},
                {"packer3", 'N', 5, 0},
                {"packer4", 'N', 5, 0},
                {"packer5", 'N', 5, 0},
                {"packer6", 'N', 5, 0},
                {"packer7", 'N', 5, 0},
                {"packer8", 'N', 5, 0},
                {"packer9", 'N', 5, 0},
                {"packer10", 'N', 5, 0},
                {"packer11", 'N', 5, 0},
                {"packer12", 'N', 5, 0},
                {"packer13", 'N', 5, 0},
                {"packer14", 'N', 5, 0},
                {"packer15", 'N', 5, 0},
            },
        .tags =
            {
                {"packdate", "packdate"},
            },
    });
    registry.add(TableDef{
        .name = "PSBTemp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"psprtdate", 'D', 8, 0},
                {"psgroup", 'C', 1, 0},
                {"psbatchseq", 'C', 50, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"odr_total", 'N', 12, 2},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
            },
    });
    registry.add(TableDef{
        .name = "pstemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            psinfoFields(),
            std::vector<platform::FieldDef>{
                {"descline", 'C', 82, 0},
            },
        }),
        .tags =
            {
                {"psbatchnum", "psbatchnum"},
                {"prtdate", "prtdate", true},
            },
    });
    registry.add(TableDef{
        .name = "Sets",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},   {"itemnum", 'N', 10, 0},    {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},      {"possku", 'C', 8, 0},      {"upc", 'C', 12, 0},
                {"quanto", 'N', 10, 0},     {"quantf", 'C', 50, 0},     {"quants", 'C', 50, 0},
                {"it_unlist", 'N', 9, 2},   {"sglcatsku", 'C', 13, 0},  {"discount", 'N', 10, 2},
                {"giftwrap", 'C', 1, 0},    {"gwcharge", 'L', 1, 0},    {"taxable", 'L', 1, 0},
                {"it_sdate", 'D', 8, 0},    {"it_salesid", 'N', 12, 2}, {"it_total", 'N', 12, 2},
                {"gftwrapchg", 'N', 12, 2}, {"dllrdisc", 'L', 1, 0},    {"line_notes", 'M', 10, 0},
                {"sa_group", 'C', 50, 0},   {"itemtotal", 'N', 8, 2},   {"il_lot", 'C', 10, 0},
                {"bkodritem", 'L', 1, 0},   {"expdate", 'D', 8, 0},     {"shipalone", 'L', 1, 0},
                {"setgroup", 'C', 19, 0},   {"setparent", 'L', 1, 0},   {"it_gcnum", 'C', 7, 0},
                {"status", 'C', 1, 0},      {"statline", 'C', 33, 0},   {"setsku", 'C', 18, 0},
                {"mastsku", 'C', 18, 0},    {"setdesc", 'C', 65, 0},    {"descline", 'C', 100, 0},
            },
    });
    registry.add(TableDef{
        .name = "single_sku_foo",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},
                {"shipvia", 'C', 25, 0},
                {"delvy_date", 'D', 8, 0},
                {"ordernum", 'N', 11, 0},
                {"quanto", 'N', 10, 0},
                {"numofitems", 'N', 3, 0},
                {"numofodrs", 'N', 4, 0},
            },
        .tags =
            {
                {"item", "item"},
            },
        .clientCode = 85,
    });
    registry.add(TableDef{
        .name = "single_sku_list",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},
                {"shipvia", 'C', 25, 0},
                {"delvy_date", 'D', 8, 0},
                {"ordernum", 'N', 11, 0},
                {"quanto", 'N', 10, 0},
                {"numofitems", 'N', 3, 0},
                {"numofodrs", 'N', 4, 0},
            },
        .tags =
            {
                {"item", "item"},
            },
        .clientCode = 85,
    });
    registry.add(TableDef{
        .name = "SumPs",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"location", 'C', 254, 0},
                {"quantity", 'N', 6, 0},
                {"itemno", 'C', 50, 0},
                {"desc", 'C', 100, 0},
            },
    });
    registry.add(TableDef{
        .name = "t_gftcrd",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"gwcharge", 'L', 1, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    registry.add(TableDef{
        .name = "TClabtmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},    {"lastname", 'C', 40, 0},   {"firstname", 'C', 40, 0},
                {"company", 'C', 50, 0},    {"title", 'C', 60, 0},      {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},      {"city", 'C', 60, 0},       {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},    {"country", 'C', 40, 0},    {"phone", 'C', 60, 0},
                {"fax", 'C', 20, 0},        {"sales_id", 'C', 3, 0},    {"shlastname", 'C', 25, 0},
                {"shfirstnam", 'C', 25, 0}, {"shcompany", 'C', 30, 0},  {"shaddr", 'C', 40, 0},
                {"shaddr2", 'C', 40, 0},    {"shcity", 'C', 20, 0},     {"shstate", 'C', 2, 0},
                {"shzipcode", 'C', 10, 0},  {"shcountry", 'C', 20, 0},  {"shphone", 'C', 15, 0},
                {"shfax", 'C', 50, 0},      {"shprov", 'C', 50, 0},     {"cntryline", 'C', 25, 0},
                {"ordernum", 'N', 11, 0},   {"shiptocust", 'N', 12, 2},
            },
        .tags =
            {
                {"nameodr", "upper(lastname)+upper(firstname)"},
                {"ordernum", "ordernum"},
            },
    });
    registry.add(TableDef{
        .name = "temp_arch_orders",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"recnum", 'N', 6, 0},
                {"archived", 'L', 1, 0},
                {"odrtype", 'C', 1, 0},
                {"origodr", 'C', 7, 0},
            },
        }),
        .tags =
            {
                {"ordernum", "ordernum"},     {"backodrnum", "backodrnum"},
                {"impbatch", "impbatch"},     {"invoice_no", "invoice_no"},
                {"sales_id", "sales_id"},     {"custnum", "custnum"},
                {"shiptocust", "shiptocust"}, {"oth_odrnum", "oth_odrnum"},
                {"paynum", "paynum"},         {"advert", "advert"},
                {"odr_date", "odr_date"},     {"odr_status", "odr_status"},
                {"holdcode", "holdcode"},     {"psprtdate", "psprtdate"},
                {"odr_type", "odr_type"},     {"holduntil", "holduntil"},
                {"processed", "processed"},   {"taxstate", "taxstate"},
                {"user1", "user1"},           {"settled", "settled"},
                {"fxshipdate", "fxshipdate"}, {"completed", "completed"},
                {"odr_source", "odr_source"}, {"pending", "pending"},
                {"historical", "historical"}, {"recnum", "recnum"},
            },
    });
    registry.add(TableDef{
        .name = "temp_inventory",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"inv_id", 'N', 10, 0},
                {"sku", 'C', 18, 0},
                {"warehs_loc", 'C', 20, 0},
                {"building", 'C', 20, 0},
                {"on_hand", 'N', 10, 0},
                {"available", 'L', 1, 0},
                {"c_avail", 'C', 8, 0},
            },
        .tags =
            {
                {"location", "upper(sku+warehs_loc+building)"},
                {"sku", "sku"},
                {"inv_id", "inv_id"},
            },
    });
    registry.add(TableDef{
        .name = "temp_orderttl",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"sum_disc", 'N', 12, 2},
                {"sum_subttl", 'N', 12, 2},
                {"sum_tax", 'N', 12, 2},
                {"sum_ship", 'N', 12, 2},
                {"sum_odrttl", 'N', 12, 2},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    registry.add(TableDef{
        .name = "temp_ps_print_table",
        .database = DatabaseKind::Work,
        .fields = order_entry::ordersFields(),
        .tags = order_entry::ordersTags(),
    });
    registry.add(TableDef{
        .name = "temp_select_shipmeths_for_filter",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"smname", 'C', 50, 0},
                {"smnum", 'N', 3, 0},
            },
        .tags =
            {
                {"smnum", "smnum"},
                {"smname", "smname"},
            },
    });
    registry.add(TableDef{
        .name = "temp_select_skus_for_filter",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
            },
        .tags =
            {
                {"sku", "sku"},
            },
    });
    registry.add(TableDef{
        .name = "temp_select_states_for_filter",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"state", 'C', 20, 0},
            },
        .tags =
            {
                {"state", "state"},
            },
    });
    registry.add(TableDef{
        .name = "tmpoos",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
    registry.add(TableDef{
        .name = "tmpoosit",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"desc", 'C', 100, 0},
                {"sku", 'C', 18, 0},
                {"possku", 'C', 18, 0},
                {"setsku", 'L', 1, 0},
                {"nonmerch", 'L', 1, 0},
                {"selected", 'C', 3, 0},
                {"audit_ok", 'C', 3, 0},
                {"audit_qty", 'N', 6, 0},
            },
        .tags =
            {
                {"nonmerch", "nonmerch"},
                {"audit_ok", "audit_ok"},
                {"item", "item"},
                {"sku", "sku"},
                {"possku", "possku"},
            },
    });
    registry.add(TableDef{
        .name = "tocust",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            customers::custFields(),
            std::vector<platform::FieldDef>{
                {"revised", 'D', 8, 0},
            },
        }),
        .tags = customers::custTags(),
    });
    registry.add(TableDef{
        .name = "wareh_temp",
        .database = DatabaseKind::Work,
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
    });
}

}  // namespace quorvane::printing
