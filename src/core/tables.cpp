/*
 * Declares the tables the program works with: for each one the name, the database it belongs to,
 * its fields, its index tags and the options for creating it. registerTables is the way in; it
 * hands one registry to a group function per kind of table, and each group adds its definitions to
 * it. No table file is opened or created by the code here. Field lists and layouts that other code
 * may need as well come from functions outside the unnamed namespace, and the groups build their
 * definitions from those same functions, so each such list is written once. Tag expressions are
 * plain strings, so the compiler does not notice when a field is renamed and its tag is not.
 */
#include "core/tables.h"

namespace quorvane::core {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// The program folder's tables.
void registerInstallationTables(platform::SchemaRegistry& registry) {
    // The designated initializers must follow the member order of TableDef (name, database,
    // fields, tags, then the options); one may be left out, but not moved. In `clinum_id` both
    // numbers become text of ten characters before they are joined: 64 and 7 give eight blanks,
    // "64", nine blanks, "7". Adding them as numbers would give 71, the same key as 70 and 1. The
    // padding also keeps a client's rows together and in numeric order, so a search key must be
    // built with the same widths.
    registry.add(TableDef{
        .name = "custom_programs_map",
        .database = DatabaseKind::Installation,
        .fields =
            {
                {"clinum", 'N', 10, 0},
                {"custom_id", 'N', 10, 0},
                {"active", 'L', 1, 0},
                {"progcall", 'C', 150, 0},
                {"progcode", 'C', 50, 0},
            },
        .tags =
            {
                {"clinum_id", "str(clinum,10)+str(custom_id,10)"},
                {"Custom_ID", "custom_id"},
                {"progcode", "progcode"},
            },
    });
    // `upp_ii` indexes the capitals of the import code, so the value searched for must be put in
    // capitals too: a stored "ab-12" is found under "AB-12" only. `item` has the 18 characters
    // that the item and sku fields of the other tables have; widening it here alone would let in
    // codes they cut off.
    registry.add(TableDef{
        .name = "item_mapping",
        .database = DatabaseKind::Installation,
        .fields =
            {
                // The code an import file gives; `item` is the catalog item it stands for.
                {"imptd_item", 'C', 40, 0},
                {"item", 'C', 18, 0},
                {"item_addtl", 'C', 18, 0},
                {"second_cat", 'C', 50, 0},
            },
        .tags =
            {
                {"upp_ii", "upper(imptd_item)"},
            },
        .clientCode = 64,
    });
}

// Logs and exception lists of the data set.
void registerLogTables(platform::SchemaRegistry& registry) {
    // Without tags there is no order to seek in: finding the entries of one order means reading
    // through the table. `comments` is a memo because its text has no fixed limit, while a
    // character field cuts off what exceeds its width.
    registry.add(TableDef{
        .name = "Drop_Shipment_Log",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"vendornum", 'N', 10, 0},
                {"sent_via", 'C', 10, 0},
                {"sent_ok", 'L', 1, 0},
                {"fax", 'C', 20, 0},
                {"email", 'C', 200, 0},
                {"sent_dt_tm", 'T', 8, 0},
                {"comments", 'M', 10, 0},
                {"sales_id", 'C', 3, 0},
            },
        .createWhenMissing = true,
    });
    // The fields come from errorlogLayout; the second argument adds what a layout does not say,
    // here the database. The name stands in both places and has to be changed in both.
    registry.add(platform::fromLayout(errorlogLayout(),
                                      {.name = "errorlog", .database = DatabaseKind::DataSet}));
    // `ordernum` is N 10, so it can hold 9999999999, more than a 32-bit integer takes
    // (2147483647). The tag on it does not declare the number unique, so a reader should expect
    // several rows for one order.
    registry.add(TableDef{
        .name = "exp2dvp_exceptions",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"except_rsn", 'C', 150, 0},
                {"entry_date", 'D', 8, 0},
                {"batch_num", 'N', 10, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
                {"batch_num", "batch_num"},
                {"entry_date", "entry_date"},
            },
        .createWhenMissing = true,
    });
    // The quantities are N 10, and a minus sign takes one of the ten places: the lowest value that
    // fits is -999999999.
    registry.add(TableDef{
        .name = "Inventory_Log",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"act_dt_tm", 'T', 8, 0},
                {"oh_before", 'N', 10, 0},
                {"oh_change", 'N', 10, 0},
                {"oh_after", 'N', 10, 0},
                {"res_before", 'N', 10, 0},
                {"res_change", 'N', 10, 0},
                {"res_after", 'N', 10, 0},
                {"sales_id", 'C', 3, 0},
                {"comments", 'M', 10, 0},
                {"add_or_sub", 'C', 3, 0},
                {"inv_adj", 'L', 1, 0},
                {"comp_sku", 'L', 1, 0},
                {"ordernum", 'N', 10, 0},
            },
        .createWhenMissing = true,
    });
    // Quantities are four-byte integers here but N 10 in Inventory_Log, so a log value above
    // 2147483647 would not fit. Each tag covers one field only: to reach one sku within one
    // snapshot, seek on either tag and test the other field on the rows that follow.
    registry.add(TableDef{
        .name = "Inventory_SnapShot",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"invshnum", 'I', 4, 0},
                {"invshdate", 'T', 8, 0},
                {"sku", 'C', 18, 0},
                {"onhand", 'I', 4, 0},
                {"reserved", 'I', 4, 0},
                {"onorder", 'I', 4, 0},
            },
        .tags =
            {
                {"invshnum", "invshnum"},
                {"sku", "sku"},
            },
        .createWhenMissing = true,
    });
    // `invshnum` has the same type and tag as in Inventory_SnapShot, which lets a row here lead to
    // the rows there. The `invshdate` tag drops the time of day: snapshots taken at 09:15 and
    // 17:40 on one day share a key. Search it with a date, not with a date and time.
    registry.add(TableDef{
        .name = "Inventory_SnapShot_Batch",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"invshnum", 'I', 4, 0},
                {"invshdate", 'T', 8, 0},
                {"sales_id", 'C', 3, 0},
            },
        .tags =
            {
                {"invshnum", "invshnum"},
                {"invshdate", "TTOD(invshdate)"},
            },
        .createWhenMissing = true,
    });
    // Fields and tags come from two separate functions, and each tag has to name a field of the
    // first.
    registry.add(TableDef{
        .name = "replenishment_club_exceptions",
        .database = DatabaseKind::DataSet,
        .fields = replenishmentClubExceptionsFields(),
        .tags = replenishmentClubExceptionsTags(),
        .createWhenMissing = true,
    });
}

// Settings rows and form settings, created when missing.
void registerSettingsTables(platform::SchemaRegistry& registry) {
    // `id_name` joins two fixed-width fields into a key of 78 characters, 3 for `sales_id` and 75
    // for `formname`. A short id keeps its blanks: "AB" takes three places, and the form name
    // starts at the fourth. A search key with the id trimmed would miss the row.
    registry.add(TableDef{
        .name = "form_settings",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"sales_id", 'C', 3, 0},
                {"formname", 'C', 75, 0},
                {"bk_color", 'I', 4, 0},
            },
        .tags =
            {
                {"id_name", "sales_id+formname"},
                {"sales_id", "sales_id"},
            },
        .createWhenMissing = true,
    });
    // In a blank row a logical field reads as false, so false has to be a workable setting for
    // every option added to a table with SettingsRow::BlankRow. form_settings goes without that
    // option because its rows belong to an id and a form.
    registry.add(TableDef{
        .name = "settings_batch_printing",
        .database = DatabaseKind::DataSet,
        // `prt_labels` and `prt_ps_bt` exist only in the tables some installations extended;
        // their readers test for them, so they are not declared here.
        .fields =
            {
                {"simul_prnt", 'L', 1, 0},
                {"sep_batch", 'L', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // The fields stand two to a line and are read from left to right: `dcc_pendrc` is the second
    // field, `an_dir` the third. In a blank row `holdccdecl` reads as 0 and the paths as blanks,
    // so readers must cope with both.
    registry.add(TableDef{
        .name = "settings_ccbatch",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"holdccdecl", 'N', 10, 0},  {"dcc_pendrc", 'L', 1, 0},
                {"an_dir", 'C', 150, 0},     {"an_server", 'C', 150, 0},
                {"an_tserver", 'C', 150, 0}, {"an_login", 'C', 20, 0},
                {"an_psswd", 'C', 30, 0},    {"an_psswd_enc", 'M', 10, 0},
                {"an_trnskey", 'C', 30, 0},  {"an_trnskey_enc", 'M', 10, 0},
                {"an_postlnk", 'C', 150, 0}, {"an_siteid", 'C', 10, 0},
                {"an_string", 'C', 10, 0},   {"add_3_flds", 'L', 1, 0},
                {"pcch_dir", 'C', 150, 0},   {"pcch_tid", 'C', 32, 0},
                {"pcch_procs", 'C', 4, 0},   {"psob_dir", 'C', 150, 0},
                {"psob_acctn", 'C', 50, 0},  {"triad_dir", 'C', 150, 0},
                {"ttl_tr_dir", 'C', 150, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    registry.add(TableDef{
        .name = "settings_import_orders",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"sep_ds_itm", 'L', 1, 0},
                {"usetypesel", 'L', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    registry.add(TableDef{
        .name = "settings_merge_purge",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"use_cconly", 'L', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    registry.add(TableDef{
        .name = "settings_replenishment_clubs",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"canx_4_ref", 'L', 1, 0},
                {"canx_4_cb", 'L', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // `clientcode` is text, unlike the numeric `clinum` of custom_programs_map; in a blank row it
    // is five blanks, not zero.
    registry.add(TableDef{
        .name = "settings_starship",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"clientcode", 'C', 5, 0},
                {"updt_shvia", 'L', 1, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
}

// Order fields of some clients, merchant accounts and refund reasons.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    // Leaves createWhenMissing at the default of TableDef, unlike the other tables of this group.
    registry.add(TableDef{
        .name = "gclost",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"gcnum", 'C', 50, 0},
            },
    });
    // N 4 limits `merch_id` to 9999; a larger number needs a wider field here first.
    registry.add(TableDef{
        .name = "merchant_accounts",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"merch_id", 'N', 4, 0},
                {"merch_name", 'C', 50, 0},
            },
        .tags =
            {
                {"merch_id", "merch_id"},
            },
        .createWhenMissing = true,
        .clientCode = 72,
    });
    // Rows can be reached by either number, but the two tags differ in kind: `orderid` is text and
    // takes a character key, `ordernum` takes a number.
    registry.add(TableDef{
        .name = "orders_kbt_marketing",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"orderid", 'C', 20, 0},
                {"lettertext", 'M', 10, 0},
                {"shiptoaddr", 'M', 10, 0},
                {"clientcode", 'C', 3, 0},
            },
        .tags =
            {
                {"orderid", "orderid"},
                {"ordernum", "ordernum"},
            },
        .createWhenMissing = true,
        .clientCode = 68,
    });
    // Carries no clientCode, whereas the other tables here whose names begin with "orders_" each
    // set one.
    registry.add(TableDef{
        .name = "orders_more_fields",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"transid", 'C', 20, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
        .createWhenMissing = true,
    });
    registry.add(TableDef{
        .name = "orders_ruddock",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"auto_type", 'C', 30, 0},
                {"destinatn", 'C', 50, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
        .createWhenMissing = true,
        .clientCode = 73,
    });
    // Only the order number is indexed; a reader after the rows not yet `closed`, or those of one
    // `ccbatchnum`, has to test each row.
    registry.add(TableDef{
        .name = "orders_with_declined_cc",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"decline_dt", 'D', 8, 0},
                {"ccbatchnum", 'N', 10, 0},
                {"closed", 'L', 1, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
        .createWhenMissing = true,
        .clientCode = 64,
    });
    // Unlike errorlog, this table sets createWhenMissing: the option belongs to the registration,
    // not to the shared layout.
    registry.add(platform::fromLayout(reasonsForRefundAndZvOrdersLayout(),
                                      {.name = "reasons_for_refund_and_zv_orders",
                                       .database = DatabaseKind::DataSet,
                                       .createWhenMissing = true}));
}

// The data set's next numbers, kept in a database of their own.
void registerNextNumberTables(platform::SchemaRegistry& registry) {
    // The key is 40 characters, 30 for the table and 10 for the field, both in capitals. For
    // "orders" and "ordernum" it is "ORDERS", 24 blanks, then "ORDERNUM" and 2 blanks. Without the
    // padding after the table name a search finds nothing.
    registry.add(TableDef{
        .name = "recnos",
        .database = DatabaseKind::Recnos,
        .fields =
            {
                {"tablename", 'C', 30, 0},
                {"fieldname", 'C', 10, 0},
                {"lastnum", 'N', 10, 0},
            },
        .tags =
            {
                {"tablefield", "upper(tablename)+upper(fieldname)"},
            },
    });
}

// Settings of a single workstation, in a database apart from the data set's, so switching data
// sets does not call for another copy.
void registerWorkstationTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "local_cfg",
        .database = DatabaseKind::Workstation,
        .fields =
            {
                {"workstn_id", 'I', 4, 0},
                {"workstn_ds", 'C', 20, 0},
                {"dflt_id", 'C', 3, 0},
                {"last_atv", 'T', 8, 0},
                {"tempdir", 'C', 200, 0},
                {"develmode", 'L', 1, 0},
                {"pcch_uname", 'C', 15, 0},
            },
        .createWhenMissing = true,
    });
}

// Work tables: none of them sets createWhenMissing, a settings row or a clientCode.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // The width of a numeric field includes the decimal point: `cat_unlist` (12, 2) holds up to
    // 999999999.99, `unlist` (8, 2) only up to 99999.99. `item` and `sku` are separate fields with
    // a tag each, so choose the tag by the code at hand.
    registry.add(TableDef{
        .name = "SKUList",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},
                {"cat_unlist", 'N', 12, 2},
                {"onhand", 'N', 8, 0},
                {"reserved", 'N', 8, 0},
                {"available", 'N', 11, 0},
                {"unlist", 'N', 8, 2},
                {"taxable", 'L', 1, 0},
                {"dept", 'C', 5, 0},
                {"setsku", 'L', 1, 0},
                {"safestk", 'N', 10, 0},
                {"onorder", 'N', 8, 0},
                {"sactive", 'L', 1, 0},
                {"mactive", 'L', 1, 0},
                {"active", 'L', 1, 0},
                {"sku", 'C', 18, 0},
            },
        .tags =
            {
                {"dept", "dept"},
                {"sku", "sku"},
                {"setsku", "setsku"},
                {"item", "item"},
            },
    });
    registry.add(TableDef{
        .name = "Table_list",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"tablename", 'C', 128, 0},
                {"filesize", 'N', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "temperr",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"nothing", 'C', 1, 0},
            },
    });
}

}  // namespace

// Error number and line number are text, not numbers. They compare character by character, so
// "1083" sorts before "114"; convert them before comparing by size. Messages longer than 50
// characters do not fit in `er_message`.
std::vector<platform::FieldDef> errorlogFields() {
    return std::vector<platform::FieldDef>{
        {"er_lastid", 'C', 50, 0},  {"date_time", 'T', 8, 0},   {"er_number", 'C', 50, 0},
        {"er_message", 'C', 50, 0}, {"lineofcode", 'C', 50, 0}, {"er_lineno", 'C', 50, 0},
        {"proc_prog", 'C', 50, 0},  {"er_prog", 'C', 150, 0},   {"tableinuse", 'C', 50, 0},
        {"er_version", 'C', 50, 0}, {"er_fatal", 'L', 1, 0},
    };
}

// Returns a new vector on each call, so a caller may change its copy without touching the
// registered table.
std::vector<platform::FieldDef> replenishmentClubExceptionsFields() {
    return std::vector<platform::FieldDef>{
        {"custnum", 'N', 10, 0}, {"ocnum", 'N', 10, 0},      {"batch_num", 'N', 10, 0},
        {"run_date", 'D', 8, 0}, {"open_odrno", 'N', 10, 0}, {"notes", 'M', 10, 0},
    };
}

// `run_date` and `ocnum` have no tag; selecting by them means reading the rows.
std::vector<platform::TagDef> replenishmentClubExceptionsTags() {
    return std::vector<platform::TagDef>{
        {"custnum", "custnum"},
        {"batch_num", "batch_num"},
        {"open_odrno", "open_odrno"},
    };
}

// Leaves the tags empty, so the log has no index and reads in the order its rows were added.
platform::TableLayout errorlogLayout() {
    return {.name = "errorlog", .fields = errorlogFields()};
}

// `upp_reason` ignores case and needs a search text in capitals. `refund` and `zero_value` index
// logical fields: each has just two key values, so many rows share a key.
platform::TableLayout reasonsForRefundAndZvOrdersLayout() {
    return {
        .name = "reasons_for_refund_and_zv_orders",
        .fields =
            {
                {"reason_no", 'N', 10, 0},
                {"reason", 'C', 100, 0},
                {"refund", 'L', 1, 0},
                {"zero_value", 'L', 1, 0},
            },
        .tags =
            {
                {"reason_no", "reason_no"},
                {"refund", "refund"},
                {"zero_value", "zero_value"},
                {"upp_reason", "upper(reason)"},
            },
    };
}

// Each group function is reachable only from here, so a new group has to be called here as well.
// Without that its tables stay undeclared, and OPENTABLE refuses them with a message. No name
// occurs in two groups, and nothing is cleared first: a second call on the same registry would add
// every table again.
void registerTables(platform::SchemaRegistry& registry) {
    registerInstallationTables(registry);
    registerLogTables(registry);
    registerSettingsTables(registry);
    registerDataSetTables(registry);
    registerNextNumberTables(registry);
    registerWorkstationTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::core
