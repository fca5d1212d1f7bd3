/*
 * Describes the columns and index tags of the import engine's tables and hands them to the schema
 * registry through registerTables. Field lists and layouts used by more than one table are built
 * by functions, so a staging table and its exceptions twin cannot drift apart. Tables marked
 * DataSet belong to the stored data set, those marked Work to the work database. A field entry
 * gives name, type letter, width and decimals; the letters are the xBase ones: C text, N number, D
 * date, T date with time, L logical, M memo, Y currency. Each call builds its result afresh, and
 * no state is kept here.
 */
#include "import/tables.h"

#include "customers/tables.h"
#include "order_entry/tables.h"

namespace quorvane::import {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// Serves batch_details and temp_batch_details, so a field added here appears in both. It declares
// no tag, so neither table has an index on batchnum.
platform::TableLayout batchDetailsLayout() {
    return {
        .name = "batch_details",
        .fields =
            {
                {"batchnum", 'N', 10, 0},
                {"descline", 'C', 100, 0},
                {"expdate", 'D', 8, 0},
            },
    };
}

// Gives import_items and import_exceptions_items the same columns and tag. The tag must not be
// taken as unique: an order with three lines has three rows under one ordernum.
platform::TableLayout importItemsLayout() {
    return {
        .name = "import_items", .fields = importItemsFields(), .tags = {{"ordernum", "ordernum"}}};
}

// Serves import_orders and import_exceptions_orders. The name here is the layout's own; each
// registration passes the name its table gets, which is how one layout can serve two tables.
platform::TableLayout importOrdersLayout() {
    return {.name = "import_orders",
            .fields = importOrdersFields(),
            .tags = {{"ordernum", "ordernum"}}};
}

// Only import_file_journal and import_runs set createWhenMissing here. The other tables leave it
// at its default, the two staging tables among them, whose absence stagingTablesPresent reports to
// the user.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    // The name has to be passed, because the layout calls itself import_items; without it this
    // entry and the one for import_items below would carry the same name.
    registry.add(platform::fromLayout(importItemsLayout(), {.name = "import_exceptions_items",
                                                            .database = DatabaseKind::DataSet}));
    registry.add(platform::fromLayout(importOrdersLayout(), {.name = "import_exceptions_orders",
                                                             .database = DatabaseKind::DataSet}));
    registry.add(platform::fromLayout(importItemsLayout(),
                                      {.name = "import_items", .database = DatabaseKind::DataSet}));
    // Has its own field list and no tag, while import_orders_basic_format below is indexed on
    // ordernum. Code that wants the lines of one order has no index to use here.
    registry.add(TableDef{
        .name = "import_items_basic_format",
        .database = DatabaseKind::DataSet,
        .fields = importItemsBasicFormatFields(),
    });
    registry.add(platform::fromLayout(
        importOrdersLayout(), {.name = "import_orders", .database = DatabaseKind::DataSet}));
    registry.add(TableDef{
        .name = "import_orders_basic_format",
        .database = DatabaseKind::DataSet,
        .fields = importOrdersBasicFormatFields(),
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    // The lines of a file a row-by-row importer has committed, by the file's SHA-256, so a
    // run cut short is finished without a line written twice.
    registry.add(TableDef{
        .name = "import_file_journal",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"program", 'C', 30, 0},
                {"sha256", 'C', 64, 0},
                {"line", 'N', 10, 0},
                {"committed", 'T', 8, 0},
            },
        .tags =
            {
                {"sha256", "sha256"},
            },
        .createWhenMissing = true,
    });
    // batchnum has the same type and width as impbatch in import_orders and batchnum in
    // import_runs. impdate holds a time here ('T') but is a plain date ('D') in import_orders, so
    // the time has to be dropped before the two are compared: 14:30 on a day is not equal to the
    // day itself.
    registry.add(TableDef{
        .name = "import_orders_batches",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"source", 'C', 50, 0},
                {"batchnum", 'N', 10, 0},
                {"impdate", 'T', 8, 0},
                {"imported", 'N', 10, 0},
                {"pending", 'N', 10, 0},
                {"notimport", 'N', 10, 0},
                {"first_odr", 'N', 10, 0},
                {"last_odr", 'N', 10, 0},
                {"comments", 'M', 10, 0},
                {"importedby", 'C', 50, 0},
            },
        .tags =
            {
                {"batchnum", "batchnum"},
            },
    });
    // process is the lookup key and has the 50 characters of process in import_runs, so a run can
    // name its row here uncut. sales_id (3) and advert (9) are as wide as their namesakes in
    // importOrdersFields; widen them in both places or a longer value set here will not fit an
    // order.
    registry.add(TableDef{
        .name = "import_orders_programs",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"process", 'C', 50, 0},
                {"program", 'C', 50, 0},
                {"importdir", 'C', 150, 0},
                {"sourcecode", 'C', 50, 0},
                {"imp_code", 'C', 3, 0},
                {"sales_id", 'C', 3, 0},
                {"advert", 'C', 9, 0},
                {"catnum", 'C', 50, 0},
                {"dedup", 'C', 50, 0},
                {"ddupe_lvl", 'N', 10, 0},
                {"caddrcase", 'C', 50, 0},
                {"useccdedup", 'L', 1, 0},
                {"use_ex_nos", 'L', 1, 0},
                {"import_dbf", 'L', 1, 0},
                {"lastrun", 'T', 8, 0},
                {"lastimport", 'N', 10, 0},
                {"total", 'N', 12, 2},
            },
        .tags =
            {
                {"process", "process"},
            },
    });
    // One row per run of the engine, made before its first write and closed with its batch
    // row, so a run that was killed or cancelled is found and finished.
    registry.add(TableDef{
        .name = "import_runs",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"batchnum", 'N', 10, 0},
                {"source", 'C', 50, 0},
                {"process", 'C', 50, 0},
                {"proc_recno", 'N', 10, 0},
                {"started", 'T', 8, 0},
                {"startedby", 'C', 10, 0},
                {"logfile", 'C', 254, 0},
                {"inputs", 'M', 10, 0},
                {"selected", 'N', 10, 0},
                {"closed", 'L', 1, 0},
                {"closedat", 'T', 8, 0},
            },
        .tags =
            {
                {"batchnum", "batchnum"},
                {"closed", "closed"},
            },
        .createWhenMissing = true,
    });
    // The key is the upper-cased text, so a search on the yahoo_ship tag has to upper-case its
    // value too: a row holding "Ground" is filed under "GROUND". The tag and the field yahooship
    // are spelled differently. The field has the same 25 characters as shipvia in yahoo_orders.
    registry.add(TableDef{
        .name = "yahoo_shipmeth",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"yahooship", 'C', 25, 0},
                {"dvpsmnum", 'N', 10, 0},
            },
        .tags =
            {
                {"yahoo_ship", "upper(yahooship)"},
            },
    });
}

void registerWorkTables(platform::SchemaRegistry& registry) {
    registry.add(platform::fromLayout(batchDetailsLayout(),
                                      {.name = "batch_details", .database = DatabaseKind::Work}));
    // Order columns and line columns sit side by side in one flat row, so showing two lines of an
    // order takes two rows. The address and item columns are as wide as their namesakes in
    // import_orders and import_items, so those values fit uncut. The rptorder tag joins character
    // fields of 10, 50 and 18 into a 78-character key: rows sort by pstatus, then groupnum, then
    // sku. A numeric field would have to be turned into text before it could join that key.
    registry.add(TableDef{
        .name = "exceptions",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ie_odrnum", 'N', 10, 0}, {"refno", 'C', 50, 0},    {"date", 'D', 8, 0},
                {"name", 'C', 50, 0},      {"addr", 'C', 70, 0},     {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},      {"state", 'C', 20, 0},    {"zipcode", 'C', 15, 0},
                {"country", 'C', 40, 0},   {"phone", 'C', 60, 0},    {"subtotal", 'N', 12, 2},
                {"shiptotal", 'N', 12, 2}, {"taxtotal", 'N', 12, 2}, {"odr_disc", 'N', 12, 2},
                {"total", 'N', 12, 2},     {"pending", 'L', 1, 0},   {"holdreason", 'C', 150, 0},
                {"impbatch", 'N', 10, 0},  {"sku", 'C', 18, 0},      {"desc", 'C', 100, 0},
                {"qty", 'N', 10, 0},       {"ext_cost", 'N', 12, 2}, {"ordernum", 'N', 11, 0},
                {"groupnum", 'C', 50, 0},  {"imported", 'L', 1, 0},  {"pstatus", 'C', 10, 0},
            },
        .tags =
            {
                {"rptorder", "pstatus+groupnum+sku"},
            },
    });
    registry.add(platform::fromLayout(impTempOrdsLayout(),
                                      {.name = "ImpTempOrds", .database = DatabaseKind::Work}));
    // Has the columns of batch_details under a second name, so a row can move between the two
    // field by field with nothing cut.
    registry.add(platform::fromLayout(
        batchDetailsLayout(), {.name = "temp_batch_details", .database = DatabaseKind::Work}));
    // Takes the customer layout whole, so a change made to custLayout reaches this work table
    // without an edit here.
    registry.add(platform::fromLayout(customers::custLayout(),
                                      {.name = "tmpdups", .database = DatabaseKind::Work}));
    // Holds a name and its value per row instead of a column per name, so an order can have extra
    // fields without a schema change: three of them take three rows with one ordernum. A name has
    // room for 30 characters, its contents for 50.
    registry.add(TableDef{
        .name = "yahoo_custom",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"fieldname", 'C', 30, 0},
                {"contents", 'C', 50, 0},
            },
    });
    // list_cost is currency with four decimals, while list_cost in import_items keeps two. A price
    // of 1.2345 is exact here but 1.23 there; for a quantity of 100 that makes 123.45 against
    // 123.00.
    registry.add(TableDef{
        .name = "yahoo_items",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"y_linenum", 'N', 10, 0},
                {"desc", 'C', 50, 0},
                {"sku", 'C', 18, 0},
                {"qty", 'N', 7, 0},
                {"list_cost", 'Y', 8, 4},
                {"ext_cost", 'N', 9, 2},
            },
    });
    // The order number is y_ordernum here but ordernum in yahoo_items and yahoo_custom, so a join
    // has to name both. State texts may have 40 characters, against 20 for state and 30 for
    // state_alt in import_orders: one of 35 characters fits neither.
    registry.add(TableDef{
        .name = "yahoo_orders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"y_ordernum", 'N', 10, 0}, {"date_time", 'T', 8, 0},   {"num_time", 'N', 10, 0},
                {"ship_name", 'C', 50, 0},  {"ship_addr", 'C', 40, 0},  {"ship_addr2", 'C', 40, 0},
                {"ship_city", 'C', 20, 0},  {"ship_state", 'C', 40, 0}, {"ship_cntry", 'C', 20, 0},
                {"ship_zip", 'C', 10, 0},   {"ship_phone", 'C', 20, 0}, {"bill_name", 'C', 50, 0},
                {"bill_addr", 'C', 40, 0},  {"bill_addr2", 'C', 40, 0}, {"bill_city", 'C', 20, 0},
                {"bill_state", 'C', 40, 0}, {"bill_cntry", 'C', 20, 0}, {"bill_zip", 'C', 10, 0},
                {"bill_phone", 'C', 20, 0}, {"email", 'C', 40, 0},      {"ref_page", 'C', 200, 0},
                {"ent_point", 'C', 200, 0}, {"shipvia", 'C', 25, 0},    {"cardtype", 'C', 1, 0},
                {"card_num", 'C', 19, 0},   {"expires", 'C', 10, 0},    {"comments", 'C', 200, 0},
                {"total", 'Y', 8, 4},       {"link_from", 'C', 200, 0}, {"warning", 'C', 200, 0},
                {"auth_code", 'C', 10, 0},  {"avs_code", 'C', 10, 0},   {"gift_msg", 'C', 200, 0},
            },
    });
}

}  // namespace

// The caller gets its own vector and may extend it without changing the registered tables.
// ordernum is N 11 here, in importOrdersFields and in both basic-format lists; keep the four
// alike, since it ties lines to their order. odr_source is text here but a number in
// importOrdersFields, so it needs a conversion when copied between them.
std::vector<platform::FieldDef> importItemsFields() {
    // qty has no decimals, so 2.5 does not fit it, while quants has two. The amounts are not all
    // equally wide: an xBase width counts the decimal point, so it_unlist at N 9 2 ends at
    // 999999.99, and 1234567.89 fits ext_cost but not it_unlist.
    return std::vector<platform::FieldDef>{
        {"ordernum", 'N', 11, 0},   {"sku", 'C', 18, 0},        {"item", 'C', 18, 0},
        {"desc", 'C', 100, 0},      {"qty", 'N', 10, 0},        {"list_cost", 'N', 12, 2},
        {"ext_cost", 'N', 12, 2},   {"line_dsc", 'N', 12, 2},   {"dllrdisc", 'L', 1, 0},
        {"giftwrap", 'C', 1, 0},    {"question", 'L', 1, 0},    {"gwcharge", 'L', 1, 0},
        {"gftwrapchg", 'N', 12, 2}, {"resupdated", 'C', 1, 0},  {"i_status", 'C', 1, 0},
        {"gc_num", 'C', 50, 0},     {"line_notes", 'M', 10, 0}, {"add2rclub", 'L', 1, 0},
        {"ground", 'L', 1, 0},      {"onlyonce", 'L', 1, 0},    {"itemnum", 'N', 10, 0},
        {"dropship", 'L', 1, 0},    {"vendornum", 'N', 10, 0},  {"ds_orderno", 'N', 10, 0},
        {"imptd_item", 'C', 40, 0}, {"quanto", 'N', 10, 0},     {"quants", 'N', 12, 2},
        {"it_unlist", 'N', 9, 2},   {"it_total", 'N', 12, 2},   {"discount", 'N', 10, 2},
        {"taxable", 'L', 1, 0},     {"option_1", 'C', 15, 0},   {"odr_advert", 'C', 50, 0},
        {"flags", 'C', 50, 0},      {"odr_date", 'D', 8, 0},    {"ship_date", 'D', 8, 0},
        {"custnum", 'N', 10, 0},    {"price_lvl", 'N', 12, 2},  {"odr_source", 'C', 50, 0},
        {"prod_grp", 'C', 50, 0},   {"oper_id", 'C', 3, 0},     {"sales_id", 'C', 3, 0},
        {"po_num", 'C', 50, 0},     {"orig_odrno", 'C', 50, 0}, {"cc_status", 'C', 50, 0},
        {"date", 'D', 8, 0},        {"it_batchno", 'N', 10, 0},
    };
}

// Each of these ten fields also stands in importItemsFields with the same type and size, so a line
// can be copied to import_items by name with nothing cut. A field added or widened here needs the
// same change there to keep that true.
std::vector<platform::FieldDef> importItemsBasicFormatFields() {
    return std::vector<platform::FieldDef>{
        {"ordernum", 'N', 11, 0}, {"sku", 'C', 18, 0},    {"item", 'C', 18, 0},
        {"desc", 'C', 100, 0},    {"qty", 'N', 10, 0},    {"list_cost", 'N', 12, 2},
        {"ext_cost", 'N', 12, 2}, {"quanto", 'N', 10, 0}, {"it_unlist", 'N', 9, 2},
        {"it_total", 'N', 12, 2},
    };
}

// The main address and the _alt address differ in size: addr has 70 characters and addr_alt 40,
// city 60 and 30, zipcode 15 and 10, email 200 and 50. A main address copied into the _alt fields
// may not fit: a 55-character addr is 15 too long. state goes the other way, with 20 against 30 in
// state_alt.
std::vector<platform::FieldDef> importOrdersFields() {
    // ccnum_alt, card_num, cardnum and payccnum each have four companions: an _enc memo, an _hmac
    // of 64 characters, a _first6 and a _last4. Code that copies, clears or renames one of these
    // has to treat all five together, or the companions will belong to another number. cvv2 has
    // only an _enc memo. card_num and cardnum are separate fields.
    return std::vector<platform::FieldDef>{
        {"ordernum", 'N', 11, 0},
        {"refno", 'C', 50, 0},
        {"import", 'L', 1, 0},
        {"pending", 'L', 1, 0},
        {"holdreason", 'C', 50, 0},
        {"odrstatus", 'M', 10, 0},
        {"secondpass", 'L', 1, 0},
        {"custadded", 'L', 1, 0},
        {"recalc", 'L', 1, 0},
        {"ds_orderno", 'N', 10, 0},
        {"callreason", 'C', 28, 0},
        {"custnum", 'N', 10, 0},
        {"dvpcustnum", 'N', 10, 0},
        {"webcustnum", 'N', 10, 0},
        {"altcustnum", 'C', 50, 0},
        {"shiptocust", 'N', 10, 0},
        {"createpymt", 'L', 1, 0},
        {"impbatch", 'N', 10, 0},
        {"impdate", 'D', 8, 0},
        {"oper_id", 'C', 3, 0},
        {"salutation", 'C', 50, 0},
        {"title", 'C', 60, 0},
        {"firstname", 'C', 40, 0},
        {"lastname", 'C', 40, 0},
        {"company", 'C', 50, 0},
        {"addr", 'C', 70, 0},
        {"addr2", 'C', 70, 0},
        {"city", 'C', 60, 0},
        {"state", 'C', 20, 0},
        {"zipcode", 'C', 15, 0},
        {"province", 'C', 50, 0},
        {"country", 'C', 40, 0},
        {"phone", 'C', 60, 0},
        {"phone2", 'C', 50, 0},
        {"fax", 'C', 20, 0},
        {"email", 'C', 200, 0},
        {"donotmail", 'L', 1, 0},
        {"donotrent", 'L', 1, 0},
        {"badaddr", 'L', 1, 0},
        {"ok2email", 'L', 1, 0},
        {"message1", 'C', 60, 0},
        {"message2", 'C', 60, 0},
        {"message3", 'C', 60, 0},
        {"message4", 'C', 60, 0},
        {"user1", 'C', 50, 0},
        {"salu_alt", 'C', 50, 0},
        {"title_alt", 'C', 50, 0},
        {"first_alt", 'C', 30, 0},
        {"last_alt", 'C', 30, 0},
        {"comp_alt", 'C', 50, 0},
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
        {"nomail_alt", 'L', 1, 0},
        {"norent_alt", 'L', 1, 0},
        {"badadd_alt", 'L', 1, 0},
        {"ok2eml_alt", 'L', 1, 0},
        {"comm_alt", 'M', 10, 0},
        {"cctype_alt", 'C', 50, 0},
        {"ccnum_alt", 'C', 20, 0},
        {"ccnum_alt_enc", 'M', 10, 0},
        {"ccnum_alt_hmac", 'C', 64, 0},
        {"ccnum_alt_first6", 'C', 6, 0},
        {"ccnum_alt_last4", 'C', 4, 0},
        {"exp_alt", 'C', 50, 0},
        {"saleid_alt", 'C', 50, 0},
        {"entdat_alt", 'D', 8, 0},
        {"custad_alt", 'C', 50, 0},
        {"date", 'D', 8, 0},
        {"odr_date", 'D', 8, 0},
        {"time", 'C', 10, 0},
        {"source", 'C', 9, 0},
        {"odr_source", 'N', 10, 0},
        {"store_no", 'C', 50, 0},
        {"shipvia", 'N', 10, 0},
        {"shipviadsc", 'C', 25, 0},
        {"overnight", 'L', 1, 0},
        {"gift_msg", 'C', 200, 0},
        {"odr_comm", 'M', 10, 0},
        {"subtotal", 'N', 12, 2},
        {"odr_disc", 'N', 12, 2},
        {"taxtotal", 'N', 12, 2},
        {"shiptotal", 'N', 12, 2},
        {"total", 'N', 12, 2},
        {"tax", 'N', 12, 2},
        {"shipping", 'N', 12, 2},
        {"odr_total", 'N', 12, 2},
        {"weight", 'N', 10, 2},
        {"termsdesc", 'C', 50, 0},
        {"holduntil", 'D', 8, 0},
        {"holiday", 'C', 50, 0},
        {"processed", 'L', 1, 0},
        {"settled", 'L', 1, 0},
        {"approval", 'C', 20, 0},
        {"odr_status", 'C', 1, 0},
        {"delvy_date", 'D', 8, 0},
        {"delvy_time", 'C', 50, 0},
        {"wiz_name", 'C', 50, 0},
        {"invno", 'C', 50, 0},
        {"comments", 'C', 200, 0},
        {"ip_addr", 'C', 50, 0},
        {"ref_page", 'C', 200, 0},
        {"ent_point", 'C', 200, 0},
        {"link_from", 'C', 200, 0},
        {"warning", 'C', 200, 0},
        {"avs_code", 'C', 10, 0},
        {"mop", 'C', 1, 0},
        {"paymop", 'C', 1, 0},
        {"credit_crd", 'C', 30, 0},
        {"card_num", 'C', 20, 0},
        {"card_num_enc", 'M', 10, 0},
        {"card_num_hmac", 'C', 64, 0},
        {"card_num_first6", 'C', 6, 0},
        {"card_num_last4", 'C', 4, 0},
        {"exp_date", 'C', 5, 0},
        {"cvv2", 'C', 4, 0},
        {"cvv2_enc", 'M', 10, 0},
        {"merch_id", 'N', 4, 0},
        {"icv_setcde", 'C', 50, 0},
        {"mop2", 'C', 1, 0},
        {"gcertnum2", 'C', 10, 0},
        {"total2", 'N', 12, 2},
        {"floozacct", 'C', 50, 0},
        {"flooztran", 'C', 50, 0},
        {"floozamt", 'N', 12, 2},
        {"paynum", 'N', 10, 0},
        {"frequency", 'C', 50, 0},
        {"freq_qty", 'N', 2, 0},
        {"freq_unit", 'C', 1, 0},
        {"odr_type", 'C', 1, 0},
        {"advert", 'C', 9, 0},
        {"cardtype", 'C', 16, 0},
        {"cardnum", 'C', 20, 0},
        {"cardnum_enc", 'M', 10, 0},
        {"cardnum_hmac", 'C', 64, 0},
        {"cardnum_first6", 'C', 6, 0},
        {"cardnum_last4", 'C', 4, 0},
        {"exp", 'C', 5, 0},
        {"oth_odrnum", 'C', 50, 0},
        {"payccnum", 'C', 19, 0},
        {"payccnum_enc", 'M', 10, 0},
        {"payccnum_hmac", 'C', 64, 0},
        {"payccnum_first6", 'C', 6, 0},
        {"payccnum_last4", 'C', 4, 0},
        {"paycctype", 'C', 1, 0},
        {"payccexp", 'C', 5, 0},
        {"payapprov", 'C', 20, 0},
        {"num_time", 'N', 10, 0},
        {"auto_type", 'C', 30, 0},
        {"destinatn", 'C', 50, 0},
        {"confnum", 'C', 10, 0},
        {"ord_freq", 'C', 50, 0},
        {"taxstate", 'C', 2, 0},
        {"flags", 'C', 50, 0},
        {"fxshipdate", 'D', 8, 0},
        {"po_num", 'C', 50, 0},
        {"sales_id", 'C', 3, 0},
        {"disc_dllrs", 'N', 12, 2},
        {"tax_local", 'N', 12, 2},
        {"insurance", 'N', 12, 2},
        {"adj_add", 'C', 50, 0},
        {"amt_paid", 'N', 12, 2},
        {"price_lvl", 'N', 12, 2},
        {"c_shipvia", 'N', 12, 2},
        {"flags_cust", 'C', 50, 0},
        {"entdate", 'D', 8, 0},
        {"revdate", 'D', 8, 0},
        {"new_cust", 'L', 1, 0},
        // The row's outcome, written by the engine in the row's own transaction: done, the
        // numbers made, and what the row added to each of the run's counters.
        {"imp_done", 'L', 1, 0},
        {"imp_seq", 'N', 10, 0},
        {"imp_order", 'N', 10, 0},
        {"imp_bkodr", 'N', 10, 0},
        {"imp_club", 'N', 10, 0},
        {"imp_first", 'N', 10, 0},
        {"imp_last", 'N', 10, 0},
        {"imp_nproc", 'N', 10, 0},
        {"imp_ncust", 'N', 10, 0},
        {"imp_nship", 'N', 10, 0},
        {"imp_nodr", 'N', 10, 0},
        {"imp_nbko", 'N', 10, 0},
        {"imp_nitem", 'N', 10, 0},
        {"imp_npend", 'N', 10, 0},
        {"imp_nclub", 'N', 10, 0},
    };
}

// Not a subset of importOrdersFields: sourcekey, paytotal2, noshpcost, icvsettled, taxrate,
// validcc, giftmsg, notaxcalc and giftcertno have no namesake there, so a copy by name leaves them
// behind. The other fields agree in type and size. gift_msg and giftmsg are two separate columns.
std::vector<platform::FieldDef> importOrdersBasicFormatFields() {
    return std::vector<platform::FieldDef>{
        {"callreason", 'C', 28, 0},   {"dvpcustnum", 'N', 10, 0},   {"altcustnum", 'C', 50, 0},
        {"ordernum", 'N', 11, 0},     {"date", 'D', 8, 0},          {"sourcekey", 'C', 50, 0},
        {"firstname", 'C', 40, 0},    {"lastname", 'C', 40, 0},     {"title", 'C', 60, 0},
        {"company", 'C', 50, 0},      {"addr", 'C', 70, 0},         {"addr2", 'C', 70, 0},
        {"city", 'C', 60, 0},         {"state", 'C', 20, 0},        {"zipcode", 'C', 15, 0},
        {"country", 'C', 40, 0},      {"phone", 'C', 60, 0},        {"email", 'C', 200, 0},
        {"first_alt", 'C', 30, 0},    {"last_alt", 'C', 30, 0},     {"addr_alt", 'C', 40, 0},
        {"addr2_alt", 'C', 40, 0},    {"city_alt", 'C', 30, 0},     {"state_alt", 'C', 30, 0},
        {"zip_alt", 'C', 10, 0},      {"cntry_alt", 'C', 20, 0},    {"phone_alt", 'C', 20, 0},
        {"shipvia", 'N', 10, 0},      {"shipviadsc", 'C', 25, 0},   {"overnight", 'L', 1, 0},
        {"subtotal", 'N', 12, 2},     {"odr_disc", 'N', 12, 2},     {"gift_msg", 'C', 200, 0},
        {"mop", 'C', 1, 0},           {"cardtype", 'C', 16, 0},     {"cardnum", 'C', 20, 0},
        {"cardnum_enc", 'M', 10, 0},  {"cardnum_hmac", 'C', 64, 0}, {"cardnum_first6", 'C', 6, 0},
        {"cardnum_last4", 'C', 4, 0}, {"exp", 'C', 5, 0},           {"approval", 'C', 20, 0},
        {"processed", 'L', 1, 0},     {"mop2", 'C', 1, 0},          {"gcertnum2", 'C', 10, 0},
        {"paytotal2", 'N', 12, 2},    {"province", 'C', 50, 0},     {"odr_comm", 'M', 10, 0},
        {"salutation", 'C', 50, 0},   {"email_alt", 'C', 50, 0},    {"noshpcost", 'L', 1, 0},
        {"settled", 'L', 1, 0},       {"icvsettled", 'L', 1, 0},    {"taxrate", 'N', 12, 2},
        {"taxstate", 'C', 2, 0},      {"tax", 'N', 12, 2},           {"shipping", 'N', 12, 2},
        {"odr_total", 'N', 12, 2},    {"sales_id", 'C', 3, 0},      {"validcc", 'L', 1, 0},
        {"giftmsg", 'C', 200, 0},     {"notaxcalc", 'L', 1, 0},     {"giftcertno", 'C', 5, 0},
    };
}

// Appends firstname and lastname, 40 characters each as in import_orders, to the order fields of
// order_entry. The tags are taken over unchanged, so the whole order field list has to come along
// for their keys to find their columns. The two added names must not also appear in ordersFields,
// as a table cannot have two fields of one name.
platform::TableLayout impTempOrdsLayout() {
    return {
        .name = "ImpTempOrds",
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
            },
        }),
        .tags = order_entry::ordersTags(),
    };
}

// Both helpers only add to the registry passed in, and no declaration refers to another table, so
// neither depends on the other having run. The two groups share no table name; a new table should
// keep it that way.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::import
