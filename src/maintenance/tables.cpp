#include "maintenance/tables.h"

namespace quorvane::maintenance {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

void registerTables(platform::SchemaRegistry& registry) {
    // Installation tables (program folder).
    registry.add(TableDef{
        .name = "table_indexes",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"table_name", 'C', 128, 0},
                {"index_name", 'C', 60, 0},
                {"index_stmt", 'C', 254, 0},
                {"location", 'C', 254, 0},
                {"dateadded", 'T', 8, 0},
            },
        .tags =
            {
                {"TAB_INDEX", "table_name+left(index_name,12)"},
            },
    });
    registry.add(TableDef{
        .name = "table_structures",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"table_name", 'C', 128, 0},
                {"field_name", 'C', 128, 0},
                {"field_type", 'C', 1, 0},
                {"field_len", 'N', 10, 0},
                {"field_dec", 'N', 10, 0},
                {"location", 'C', 254, 0},
                {"dateadded", 'T', 8, 0},
                {"comments", 'M', 10, 0},
            },
        .tags =
            {
                {"TAB_FIELD", "table_name+left(field_name,12)"},
            },
    });
    registry.add(TableDef{
        .name = "update_table_structures_cfg",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"masterdata", 'C', 150, 0},
                {"dict_table", 'C', 150, 0},
                {"dvp_root", 'C', 150, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // Data-set tables.
    registry.add(TableDef{
        .name = "archhist",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"archdate", 'D', 8, 0},
                {"cutoffdt", 'D', 8, 0},
                {"archodrcnt", 'N', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "ordrhist",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"year", 'N', 10, 0},
                {"dirname", 'C', 150, 0},
            },
        .tags =
            {
                {"year", "year"},
            },
    });
    // Work-table layouts.
    registry.add(TableDef{
        .name = "Active_skus",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"item", 'C', 18, 0},
                {"defaultdsc", 'C', 50, 0},
                {"onorder", 'N', 8, 0},
                {"po_totals", 'N', 7, 0},
            },
    });
    registry.add(TableDef{
        .name = "ArOdrTmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 10, 0},     {"backodrnum", 'N', 10, 0},
                {"custnum", 'N', 10, 0},      {"shiptocust", 'N', 12, 2},
                {"odr_type", 'C', 1, 0},      {"odr_status", 'C', 1, 0},
                {"odr_date", 'D', 8, 0},      {"timeofsale", 'C', 50, 0},
                {"createdate", 'D', 8, 0},    {"sendtoweb", 'T', 8, 0},
                {"sales_id", 'C', 3, 0},      {"advert", 'C', 9, 0},
                {"catnum", 'N', 5, 0},        {"odr_source", 'N', 10, 0},
                {"couponcode", 'C', 10, 0},   {"odr_prdisc", 'N', 12, 2},
                {"odr_disc", 'N', 12, 2},     {"subtotal", 'N', 12, 2},
                {"taxrate", 'N', 12, 3},      {"taxstate", 'C', 2, 0},
                {"notaxcalc", 'L', 1, 0},     {"tax", 'N', 12, 2},
                {"shipvia", 'N', 12, 2},      {"noshpcost", 'L', 1, 0},
                {"shipping", 'N', 12, 2},     {"overnight", 'L', 1, 0},
                {"gftwrapchg", 'N', 12, 2},   {"odr_total", 'N', 12, 2},
                {"prtdollars", 'L', 1, 0},    {"weight", 'N', 10, 2},
                {"shpcmplt", 'L', 1, 0},      {"zerovalue", 'L', 1, 0},
                {"released", 'L', 1, 0},      {"releasdate", 'D', 8, 0},
                {"pending", 'L', 1, 0},       {"holduntil", 'D', 8, 0},
                {"holdcode", 'C', 9, 0},      {"holdreason", 'C', 150, 0},
                {"shphold", 'L', 1, 0},       {"shpholddt", 'D', 8, 0},
                {"historical", 'L', 1, 0},    {"completed", 'L', 1, 0},
                {"paynum", 'N', 10, 0},       {"mop", 'C', 1, 0},
                {"cardtype", 'C', 1, 0},      {"cardnum", 'C', 20, 0},
                {"exp", 'C', 5, 0},           {"cvv2", 'C', 4, 0},
                {"approval", 'C', 20, 0},     {"validcc", 'L', 1, 0},
                {"processed", 'L', 1, 0},     {"settled", 'L', 1, 0},
                {"icvsettled", 'L', 1, 0},    {"settapprov", 'C', 50, 0},
                {"ccbatchnum", 'N', 15, 0},   {"termsdesc", 'C', 50, 0},
                {"invoice_no", 'N', 5, 0},    {"printed", 'L', 1, 0},
                {"print_dt", 'D', 8, 0},      {"print_tm", 'C', 50, 0},
                {"psprtdate", 'D', 8, 0},     {"psprttime", 'C', 8, 0},
                {"psbatchnum", 'N', 10, 0},   {"psgroup", 'C', 1, 0},
                {"psbatchseq", 'N', 10, 0},   {"packslpid", 'C', 3, 0},
                {"packslpdt", 'T', 8, 0},     {"ship_date", 'D', 8, 0},
                {"fxshipdate", 'D', 8, 0},    {"shiptrack", 'C', 20, 0},
                {"shipcost", 'N', 12, 2},     {"packer", 'C', 4, 0},
                {"bonotice", 'D', 8, 0},      {"boetadate", 'D', 8, 0},
                {"senttopos", 'D', 8, 0},     {"posprog", 'C', 50, 0},
                {"posexpnum", 'N', 10, 0},    {"exp_batch", 'N', 10, 0},
                {"exportedto", 'C', 50, 0},   {"exportedon", 'D', 8, 0},
                {"ocordernum", 'N', 10, 0},   {"ocbatchnum", 'N', 4, 0},
                {"rpclubnum", 'N', 10, 0},    {"impbatch", 'N', 10, 0},
                {"oth_odrnum", 'C', 50, 0},   {"alert_onum", 'C', 50, 0},
                {"store_no", 'C', 50, 0},     {"ip_addr", 'C', 50, 0},
                {"ref_page", 'C', 200, 0},    {"ent_point", 'C', 200, 0},
                {"link_from", 'C', 200, 0},   {"warning", 'C', 200, 0},
                {"avs_code", 'C', 10, 0},     {"holiday", 'C', 50, 0},
                {"taxcountry", 'C', 50, 0},   {"reas_type", 'N', 12, 2},
                {"rorzvreasn", 'C', 50, 0},   {"refcmtnum", 'N', 10, 0},
                {"zerocmtnum", 'N', 10, 0},   {"giftmsg", 'C', 200, 0},
                {"odr_comm", 'C', 50, 0},     {"user1", 'C', 50, 0},
                {"user2", 'C', 50, 0},        {"archdate", 'D', 8, 0},
                {"odrstatus", 'M', 10, 0},    {"delvy_date", 'D', 8, 0},
                {"dropship", 'L', 1, 0},      {"expdropshp", 'D', 8, 0},
                {"giftmember", 'L', 1, 0},    {"conclubnum", 'N', 10, 0},
                {"rpordernum", 'N', 10, 0},   {"saveodr", 'C', 50, 0},
                {"odr_weight", 'N', 10, 2},   {"subtaxable", 'N', 12, 2},
                {"skipsvbywt", 'L', 1, 0},    {"taxzipcode", 'C', 50, 0},
                {"txcountycd", 'N', 10, 0},   {"prteditok", 'L', 1, 0},
                {"audit_dttm", 'T', 8, 0},    {"audit_id", 'C', 50, 0},
                {"tcordernum", 'N', 10, 0},   {"tcbatchnum", 'N', 10, 0},
                {"delvy_time", 'C', 50, 0},   {"num_pkgs", 'N', 10, 0},
                {"senttoweb", 'T', 8, 0},     {"refno", 'C', 14, 0},
                {"ps_shpmeth", 'C', 50, 0},   {"ps_invnum", 'N', 10, 0},
                {"posstore", 'C', 50, 0},     {"invbatchno", 'N', 10, 0},
                {"import_dt", 'D', 8, 0},     {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0}, {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0}, {"cvv2_enc", 'M', 10, 0},
            },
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
                {"historical", "historical"},
            },
    });
    registry.add(TableDef{
        .name = "arpaytmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 10, 0},     {"backodrnum", 'N', 10, 0},
                {"custnum", 'N', 10, 0},      {"shiptocust", 'N', 12, 2},
                {"odr_type", 'C', 1, 0},      {"odr_status", 'C', 1, 0},
                {"odr_date", 'D', 8, 0},      {"timeofsale", 'C', 50, 0},
                {"createdate", 'D', 8, 0},    {"sendtoweb", 'T', 8, 0},
                {"sales_id", 'C', 3, 0},      {"advert", 'C', 9, 0},
                {"catnum", 'N', 5, 0},        {"odr_source", 'N', 10, 0},
                {"couponcode", 'C', 10, 0},   {"odr_prdisc", 'N', 12, 2},
                {"odr_disc", 'N', 12, 2},     {"subtotal", 'N', 12, 2},
                {"taxrate", 'N', 12, 3},      {"taxstate", 'C', 2, 0},
                {"notaxcalc", 'L', 1, 0},     {"tax", 'N', 12, 2},
                {"shipvia", 'N', 12, 2},      {"noshpcost", 'L', 1, 0},
                {"shipping", 'N', 12, 2},     {"overnight", 'L', 1, 0},
                {"gftwrapchg", 'N', 12, 2},   {"odr_total", 'N', 12, 2},
                {"prtdollars", 'L', 1, 0},    {"weight", 'N', 10, 2},
                {"shpcmplt", 'L', 1, 0},      {"zerovalue", 'L', 1, 0},
                {"released", 'L', 1, 0},      {"releasdate", 'D', 8, 0},
                {"pending", 'L', 1, 0},       {"holduntil", 'D', 8, 0},
                {"holdcode", 'C', 9, 0},      {"holdreason", 'C', 150, 0},
                {"shphold", 'L', 1, 0},       {"shpholddt", 'D', 8, 0},
                {"historical", 'L', 1, 0},    {"completed", 'L', 1, 0},
                {"paynum", 'N', 10, 0},       {"mop", 'C', 1, 0},
                {"cardtype", 'C', 1, 0},      {"cardnum", 'C', 20, 0},
                {"exp", 'C', 5, 0},           {"cvv2", 'C', 4, 0},
                {"approval", 'C', 20, 0},     {"validcc", 'L', 1, 0},
                {"processed", 'L', 1, 0},     {"settled", 'L', 1, 0},
                {"icvsettled", 'L', 1, 0},    {"settapprov", 'C', 50, 0},
                {"ccbatchnum", 'N', 15, 0},   {"termsdesc", 'C', 50, 0},
                {"invoice_no", 'N', 5, 0},    {"printed", 'L', 1, 0},
                {"print_dt", 'D', 8, 0},      {"print_tm", 'C', 50, 0},
                {"psprtdate", 'D', 8, 0},     {"psprttime", 'C', 8, 0},
                {"psbatchnum", 'N', 10, 0},   {"psgroup", 'C', 1, 0},
                {"psbatchseq", 'N', 10, 0},   {"packslpid", 'C', 3, 0},
                {"packslpdt", 'T', 8, 0},     {"ship_date", 'D', 8, 0},
                {"fxshipdate", 'D', 8, 0},    {"shiptrack", 'C', 20, 0},
                {"shipcost", 'N', 12, 2},     {"packer", 'C', 4, 0},
                {"bonotice", 'D', 8, 0},      {"boetadate", 'D', 8, 0},
                {"senttopos", 'D', 8, 0},     {"posprog", 'C', 50, 0},
                {"posexpnum", 'N', 10, 0},    {"exp_batch", 'N', 10, 0},
                {"exportedto", 'C', 50, 0},   {"exportedon", 'D', 8, 0},
                {"ocordernum", 'N', 10, 0},   {"ocbatchnum", 'N', 4, 0},
                {"rpclubnum", 'N', 10, 0},    {"impbatch", 'N', 10, 0},
                {"oth_odrnum", 'C', 50, 0},   {"alert_onum", 'C', 50, 0},
                {"store_no", 'C', 50, 0},     {"ip_addr", 'C', 50, 0},
                {"ref_page", 'C', 200, 0},    {"ent_point", 'C', 200, 0},
                {"link_from", 'C', 200, 0},   {"warning", 'C', 200, 0},
                {"avs_code", 'C', 10, 0},     {"holiday", 'C', 50, 0},
                {"taxcountry", 'C', 50, 0},   {"reas_type", 'N', 12, 2},
                {"rorzvreasn", 'C', 50, 0},   {"refcmtnum", 'N', 10, 0},
                {"zerocmtnum", 'N', 10, 0},   {"giftmsg", 'C', 200, 0},
                {"odr_comm", 'C', 50, 0},     {"user1", 'C', 50, 0},
                {"user2", 'C', 50, 0},        {"archdate", 'D', 8, 0},
                {"odrstatus", 'M', 10, 0},    {"delvy_date", 'D', 8, 0},
                {"dropship", 'L', 1, 0},      {"expdropshp", 'D', 8, 0},
                {"giftmember", 'L', 1, 0},    {"conclubnum", 'N', 10, 0},
                {"rpordernum", 'N', 10, 0},   {"saveodr", 'C', 50, 0},
                {"odr_weight", 'N', 10, 2},   {"subtaxable", 'N', 12, 2},
                {"skipsvbywt", 'L', 1, 0},    {"taxzipcode", 'C', 50, 0},
                {"txcountycd", 'N', 10, 0},   {"prteditok", 'L', 1, 0},
                {"audit_dttm", 'T', 8, 0},    {"audit_id", 'C', 50, 0},
                {"tcordernum", 'N', 10, 0},   {"tcbatchnum", 'N', 10, 0},
                {"delvy_time", 'C', 50, 0},   {"num_pkgs", 'N', 10, 0},
                {"senttoweb", 'T', 8, 0},     {"refno", 'C', 14, 0},
                {"ps_shpmeth", 'C', 50, 0},   {"ps_invnum", 'N', 10, 0},
                {"posstore", 'C', 50, 0},     {"invbatchno", 'N', 10, 0},
                {"import_dt", 'D', 8, 0},     {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0}, {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0}, {"cvv2_enc", 'M', 10, 0},
            },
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
                {"historical", "historical"},
            },
    });
    registry.add(TableDef{
        .name = "DBF_list",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"filename", 'C', 128, 0},
                {"filesize", 'N', 10, 0},
                {"lmodate", 'D', 8, 0},
                {"lmodtime", 'C', 8, 0},
                {"attrib", 'C', 1, 0},
                {"loc", 'C', 150, 0},
            },
    });
    registry.add(TableDef{
        .name = "Field_List",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"table_name", 'C', 128, 0},
                {"field_name", 'C', 128, 0},
                {"field_type", 'C', 1, 0},
                {"field_len", 'N', 10, 0},
                {"field_dec", 'N', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "Fields_in_Current_table",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"field_name", 'C', 128, 0},
                {"field_type", 'C', 1, 0},
                {"field_len", 'N', 10, 0},
                {"field_dec", 'N', 10, 0},
            },
        .tags =
            {
                {"field_name", "left(field_name,119)"},
            },
    });
    registry.add(TableDef{
        .name = "pickyear",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"year", 'C', 50, 0},
            },
    });
    registry.add(TableDef{
        .name = "Table_Changes_fields",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"table_name", 'C', 128, 0},
                {"field_name", 'C', 128, 0},
                {"field_type", 'C', 1, 0},
                {"field_len", 'N', 10, 0},
                {"field_dec", 'N', 10, 0},
                {"newfield", 'L', 1, 0},
                {"location", 'C', 254, 0},
            },
        .tags =
            {
                {"newf_tab", "table_name+iif(newfield,'T','F')"},
            },
    });
    registry.add(TableDef{
        .name = "Table_Changes_Indexes",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"table_name", 'C', 128, 0},
                {"index_name", 'C', 12, 0},
                {"index_stmt", 'C', 150, 0},
                {"newindex", 'L', 1, 0},
                {"location", 'C', 254, 0},
            },
        .tags =
            {
                {"newf_tab", "table_name+iif(newindex,'T','F')"},
            },
    });
    registry.add(TableDef{
        .name = "table_changes_temp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"table_name", 'C', 128, 0},
                {"field_name", 'C', 128, 0},
                {"field_type", 'C', 1, 0},
                {"field_len", 'N', 10, 0},
                {"field_dec", 'N', 10, 0},
                {"newfield", 'L', 1, 0},
                {"location", 'C', 254, 0},
            },
        .tags =
            {
                {"newf_tab", "table_name+iif(newfield,'T','F')"},
            },
    });
    registry.add(TableDef{
        .name = "table_indexes_temp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"table_name", 'C', 128, 0},
                {"index_name", 'C', 12, 0},
                {"index_stmt", 'C', 150, 0},
                {"newindex", 'L', 1, 0},
                {"location", 'C', 254, 0},
            },
        .tags =
            {
                {"newf_tab", "table_name+iif(newindex,'T','F')"},
            },
    });
    registry.add(TableDef{
        .name = "tables_not_found_in_structure_table",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"table_name", 'C', 100, 0},
                {"entdate", 'D', 8, 0},
            },
    });
    registry.add(TableDef{
        .name = "tblelist",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"tabname", 'C', 100, 0},
                {"tabsize", 'N', 11, 0},
                {"tabdate", 'D', 8, 0},
                {"tabtime", 'C', 10, 0},
                {"tabattr", 'C', 12, 0},
                {"action", 'C', 15, 0},
                {"descline", 'C', 100, 0},
            },
        .tags =
            {
                {"tabname", "tabname"},
                {"tabsize", "tabsize"},
            },
    });
}

}  // namespace quorvane::maintenance
