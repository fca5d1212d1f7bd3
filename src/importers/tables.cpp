/*
 * Declares the tables that the order, customer and SKU importers read files into or work on, and
 * adds them to the schema registry. registerTables is the one entry point; it hands the registry
 * to a helper for each group of files, and the helpers share no other state. A field entry gives
 * name, type letter, width and decimals, and a tag gives a name and the expression it indexes.
 * Tables are placed in the data set or among the work tables, and those made for one client carry
 * its clientCode. Columns used by several tables come from shared field lists.
 */
#include "importers/tables.h"

#include "import/tables.h"

namespace quorvane::importers {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// Holds the columns shared by `csv_items` and `csv_orders`, so a change here alters both tables.
// Each call builds a new list, which lets `csv_orders` join further columns to its own copy.
// Several values have two columns with close names, and code has to pick the right one:
// `order_num` and `ordernum`, `unit_price` and `unitprice`, `qty` (10 digits) and `item_qty` (6
// digits).
std::vector<platform::FieldDef> csvItemsFields() {
    // `item_id` takes 50 characters but `item` only 18, so a longer code cannot pass whole from
    // one to the other. `disc_amt` is text, unlike `subtotal`, `tax_chrg` and the other charges,
    // and has to be converted before it is used in a sum.
    return std::vector<platform::FieldDef>{
        {"cust_id", 'C', 30, 0},    {"order_num", 'N', 10, 0},   {"ship_by", 'D', 8, 0},
        {"closed", 'C', 50, 0},     {"quote_num", 'C', 18, 0},   {"drop_ship", 'C', 50, 0},
        {"ship_name", 'C', 50, 0},  {"ship_addr1", 'C', 50, 0},  {"ship_addr2", 'C', 50, 0},
        {"ship_city", 'C', 50, 0},  {"ship_state", 'C', 50, 0},  {"ship_zip", 'C', 20, 0},
        {"ship_cntry", 'C', 50, 0}, {"cust_po", 'C', 20, 0},     {"ship_via", 'C', 50, 0},
        {"disc_amt", 'C', 20, 0},   {"disp_terms", 'C', 100, 0}, {"salesrepid", 'C', 10, 0},
        {"inv_note", 'C', 100, 0},  {"int_note", 'C', 100, 0},   {"num_distr", 'N', 10, 0},
        {"so_distr", 'C', 50, 0},   {"qty", 'N', 10, 0},         {"item_id", 'C', 50, 0},
        {"um_id", 'C', 20, 0},      {"um_num_su", 'N', 10, 0},   {"descrip", 'C', 100, 0},
        {"unit_price", 'N', 10, 2}, {"upc_sku", 'C', 18, 0},     {"weight", 'N', 10, 2},
        {"amount", 'N', 10, 2},     {"job_id", 'C', 10, 0},      {"inv_num", 'N', 10, 0},
        {"bill_comp", 'C', 50, 0},  {"bill_fname", 'C', 50, 0},  {"bill_lname", 'C', 50, 0},
        {"item_desc", 'C', 50, 0},  {"item_price", 'N', 10, 2},  {"item_qty", 'N', 6, 0},
        {"bill_addr1", 'C', 50, 0}, {"bill_addr2", 'C', 50, 0},  {"bill_city", 'C', 50, 0},
        {"bill_state", 'C', 50, 0}, {"bill_zip", 'C', 20, 0},    {"bill_cntry", 'C', 50, 0},
        {"bill_phone", 'C', 20, 0}, {"bill_email", 'C', 50, 0},  {"bill_fax", 'C', 20, 0},
        {"bill_web", 'C', 100, 0},  {"ship_comp", 'C', 50, 0},   {"ship_fname", 'C', 50, 0},
        {"ship_lname", 'C', 50, 0}, {"ship_phone", 'C', 20, 0},  {"ship_email", 'C', 50, 0},
        {"ship_fax", 'C', 20, 0},   {"ship_web", 'C', 100, 0},   {"comments", 'C', 200, 0},
        {"subtotal", 'N', 10, 2},   {"tax_chrg", 'N', 10, 2},    {"cod_chrg", 'N', 10, 2},
        {"min_chrg", 'N', 10, 2},   {"ship_chrg", 'N', 10, 2},   {"promo_dis", 'N', 10, 2},
        {"vol_dis", 'N', 10, 2},    {"pay_meth", 'C', 50, 0},    {"cc_type", 'C', 50, 0},
        {"bank_name", 'C', 50, 0},  {"bank_city", 'C', 50, 0},   {"bank_state", 'C', 50, 0},
        {"ck_num", 'C', 50, 0},     {"po_num", 'C', 50, 0},      {"po_acctno", 'C', 50, 0},
        {"gate_trans", 'C', 50, 0}, {"gate_appr", 'C', 50, 0},   {"gate_avs", 'C', 50, 0},
        {"gate_cvv2", 'C', 10, 0},  {"ship_meth", 'C', 50, 0},   {"cust_track", 'C', 50, 0},
        {"ip_addr", 'C', 50, 0},    {"ref_url", 'C', 100, 0},    {"tax_x_code", 'C', 100, 0},
        {"user1", 'C', 50, 0},      {"user2", 'C', 50, 0},       {"user3", 'C', 50, 0},
        {"user4", 'C', 50, 0},      {"user5", 'C', 50, 0},       {"ordernum", 'N', 10, 0},
        {"item", 'C', 18, 0},       {"unitprice", 'N', 10, 2},   {"ext_price", 'N', 10, 2},
    };
}

// One layout serves two tables, registered further down as `Marrowby_web_items` and
// `Marrowby_Web_Orders`. Since both have the same columns and the same `order_id` tag, a row of
// one fits the other field by field, and rows of either can be found by order. A column added here
// appears in both.
platform::TableLayout marrowbyWebItemsLayout() {
    // `order_tax`, `order_ship` and `order_totl` are texts of 10 characters, while `prod_price`
    // and `opt_price` are numbers with two decimals, so order amounts need converting before they
    // are compared with line amounts. `prod_code` holds 10 characters and `item` 18, which leaves
    // room for a catalog code longer than the imported one. The expiry arrives in two columns,
    // `cc_expmo` and `cc_expyear`, the latter four wide like the year column expiryText works
    // with; `cc_exp` has room for the joined form, such as "03/07".
    return {
        .name = "Marrowby_web_items",
        .fields =
            {
                {"order_id", 'C', 25, 0},
                {"processed", 'C', 10, 0},
                {"order_date", 'D', 8, 0},
                {"order_time", 'C', 8, 0},
                {"ship_fname", 'C', 30, 0},
                {"ship_lname", 'C', 30, 0},
                {"ship_email", 'C', 50, 0},
                {"ship_comp", 'C', 60, 0},
                {"ship_phone", 'C', 20, 0},
                {"ship_fax", 'C', 20, 0},
                {"ship_addr", 'C', 40, 0},
                {"ship_city", 'C', 20, 0},
                {"ship_state", 'C', 2, 0},
                {"ship_zip", 'C', 10, 0},
                {"ship_cntry", 'C', 20, 0},
                {"bill_fname", 'C', 30, 0},
                {"bill_lname", 'C', 30, 0},
                {"bill_email", 'C', 50, 0},
                {"bill_comp", 'C', 60, 0},
                {"bill_phone", 'C', 20, 0},
                {"bill_fax", 'C', 20, 0},
                {"bill_addr", 'C', 40, 0},
                {"bill_city", 'C', 20, 0},
                {"bill_state", 'C', 2, 0},
                {"bill_zip", 'C', 10, 0},
                {"bill_cntry", 'C', 20, 0},
                {"prod_code", 'C', 10, 0},
                {"prod_name", 'C', 60, 0},
                {"prod_upsld", 'N', 1, 0},
                {"prod_price", 'N', 10, 2},
                {"prod_quant", 'N', 10, 2},
                {"prod_attr", 'C', 20, 0},
                {"prod_opt", 'C', 20, 0},
                {"opt_price", 'N', 10, 2},
                {"order_tax", 'C', 10, 0},
                {"order_ship", 'C', 10, 0},
                {"order_totl", 'C', 10, 0},
                {"creditcard", 'C', 20, 0},
                {"cc_name", 'C', 60, 0},
                {"cc_number", 'C', 19, 0},
                {"cc_number_enc", 'M', 10, 0},
                {"cc_number_hmac", 'C', 64, 0},
                {"cc_number_first6", 'C', 6, 0},
                {"cc_number_last4", 'C', 4, 0},
                {"cc_expmo", 'C', 2, 0},
                {"cc_expyear", 'C', 4, 0},
                {"order_dt", 'D', 8, 0},
                {"order_tm", 'C', 15, 0},
                {"codes", 'C', 20, 0},
                {"pay_info", 'C', 100, 0},
                {"pay_info_enc", 'M', 10, 0},
                {"pay_info_hmac", 'C', 64, 0},
                {"pay_info_first6", 'C', 6, 0},
                {"pay_info_last4", 'C', 4, 0},
                {"shipper", 'C', 50, 0},
                {"userdef", 'C', 10, 0},
                {"item", 'C', 18, 0},
                {"club_item", 'C', 50, 0},
                {"cc_exp", 'C', 50, 0},
                {"cvv2", 'C', 4, 0},
                {"cvv2_enc", 'M', 10, 0},
                {"add2rclub", 'L', 1, 0},
            },
        .tags =
            {
                {"order_id", "order_id"},
            },
    };
}

// Web and alert order files, and the orders to check after an import.
void registerOrderFileTables(platform::SchemaRegistry& registry) {
    // The ALERT call centre's file is read into AlertOdr by position: each line holds the
    // values of these columns in this order, 71 in all (callreason, the bill-to name,
    // company line, street, city, state, ZIP code, phone and e-mail, cardtype, cardnum,
    // expdate, source2, total, same_addr, the ship-to name, company line, street, city,
    // state, ZIP code and phone, odr_datetm, msgnum, source, subtotal, tax, shipping,
    // giftmsg, item_1-10, price_1-10, qty_1-10, amt_1-10). The four columns after cardnum
    // keep its safe forms and are never read from the file.
    registry.add(TableDef{
        .name = "AlertOdr",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"callreason", 'C', 28, 0},    {"bill_fname", 'C', 50, 0},
                {"bill_lname", 'C', 50, 0},    {"bill_addr", 'C', 40, 0},
                {"bill_addr2", 'C', 50, 0},    {"bill_city", 'C', 50, 0},
                {"bill_state", 'C', 50, 0},    {"bill_zip", 'C', 20, 0},
                {"bill_phone", 'C', 20, 0},    {"bill_email", 'C', 50, 0},
                {"cardtype", 'C', 16, 0},      {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},   {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0}, {"cardnum_last4", 'C', 4, 0},
                {"expdate", 'C', 50, 0},       {"source2", 'C', 50, 0},
                {"total", 'N', 12, 2},         {"same_addr", 'C', 50, 0},
                {"ship_fname", 'C', 50, 0},    {"ship_lname", 'C', 50, 0},
                {"ship_addr", 'C', 40, 0},     {"ship_addr2", 'C', 50, 0},
                {"ship_city", 'C', 50, 0},     {"ship_state", 'C', 50, 0},
                {"ship_zip", 'C', 20, 0},      {"ship_phone", 'C', 20, 0},
                {"odr_datetm", 'C', 50, 0},    {"msgnum", 'C', 50, 0},
                {"source", 'C', 9, 0},         {"subtotal", 'N', 12, 2},
                {"tax", 'N', 12, 2},           {"shipping", 'N', 12, 2},
                {"giftmsg", 'C', 200, 0},      {"item_1", 'C', 50, 0},
                {"item_2", 'C', 50, 0},        {"item_3", 'C', 50, 0},
                {"item_4", 'C', 50, 0},        {"item_5", 'C', 50, 0},
                {"item_6", 'C', 50, 0},        {"item_7", 'C', 50, 0},
                {"item_8", 'C', 50, 0},        {"item_9", 'C', 50, 0},
                {"item_10", 'C', 50, 0},       {"price_1", 'N', 12, 2},
                {"price_2", 'N', 12, 2},       {"price_3", 'N', 12, 2},
                {"price_4", 'N', 12, 2},       {"price_5", 'N', 12, 2},
                {"price_6", 'N', 12, 2},       {"price_7", 'N', 12, 2},
                {"price_8", 'N', 12, 2},       {"price_9", 'N', 12, 2},
                {"price_10", 'N', 12, 2},      {"qty_1", 'N', 10, 0},
                {"qty_2", 'N', 10, 0},         {"qty_3", 'N', 10, 0},
                {"qty_4", 'N', 10, 0},         {"qty_5", 'N', 10, 0},
                {"qty_6", 'N', 10, 0},         {"qty_7", 'N', 10, 0},
                {"qty_8", 'N', 10, 0},         {"qty_9", 'N', 10, 0},
                {"qty_10", 'N', 10, 0},        {"amt_1", 'N', 12, 2},
                {"amt_2", 'N', 12, 2},         {"amt_3", 'N', 12, 2},
                {"amt_4", 'N', 12, 2},         {"amt_5", 'N', 12, 2},
                {"amt_6", 'N', 12, 2},         {"amt_7", 'N', 12, 2},
                {"amt_8", 'N', 12, 2},         {"amt_9", 'N', 12, 2},
                {"amt_10", 'N', 12, 2},
            },
    });
    // Kept in the data set and not among the work tables, with `unique_id` as its key: the tag
    // lets a single entry be sought by that number. `oth_odrnum` is text of 50 characters, so an
    // order number with letters or leading zeros is kept as written. `itemtotals` and `subplusdis`
    // have the same width and decimals, so the two amounts can be compared without rounding
    // either. `comments` is a memo, not a text of fixed width.
    registry.add(TableDef{
        .name = "orders_to_check",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"unique_id", 'N', 10, 0},
                {"oth_odrnum", 'C', 50, 0},
                {"impt_dt_tm", 'T', 8, 0},
                {"impt_srce", 'C', 50, 0},
                {"itemtotals", 'N', 12, 2},
                {"subplusdis", 'N', 12, 2},
                {"importedby", 'C', 50, 0},
                {"comments", 'M', 10, 0},
            },
        .tags =
            {
                {"unique_id", "unique_id"},
            },
    });
    // The lines belonging to `velmont_web_orders`, matched by `ordernum`, which is 11 digits in
    // both tables and has to stay alike. No tag is declared, so there is no index here for finding
    // the lines of an order. Two sets of columns stand side by side with different shapes:
    // `it_unlist` is 9 wide where `list_cost` is 12, so a price that fits the second may not fit
    // the first, whereas `it_total` and `ext_cost` are the same.
    registry.add(TableDef{
        .name = "velmont_web_items",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"it_unlist", 'N', 9, 2},
                {"it_total", 'N', 12, 2},
                {"sku", 'C', 18, 0},
                {"desc", 'C', 100, 0},
                {"qty", 'N', 10, 0},
                {"list_cost", 'N', 12, 2},
                {"ext_cost", 'N', 12, 2},
            },
        .clientCode = 60,
    });
    // The order total has a text column, `codr_total`, and a numeric one, `odr_total`; sums need
    // the numeric one. The columns ending in `_alt` are mostly narrower than their main
    // counterparts: `addr` takes 70 characters and `addr_alt` 40, `city` 60 and `city_alt` 30,
    // `phone` 60 and `phone_alt` 20. Copying a main address to the alternate one can therefore cut
    // it. The state is the other way round, 20 against 30. `exp` has exactly the five characters
    // of an expiry such as "01/07".
    registry.add(TableDef{
        .name = "velmont_web_orders",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"codr_total", 'C', 14, 0},   {"odr_total", 'N', 12, 2},
                {"cardnum", 'C', 20, 0},      {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0}, {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0}, {"exp", 'C', 5, 0},
                {"cardtype", 'C', 16, 0},     {"tax", 'N', 12, 2},
                {"taxtotal", 'N', 12, 2},     {"shiptotal", 'N', 12, 2},
                {"total", 'N', 12, 2},        {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},     {"addr", 'C', 70, 0},
                {"city", 'C', 60, 0},         {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},      {"phone", 'C', 60, 0},
                {"first_alt", 'C', 30, 0},    {"last_alt", 'C', 30, 0},
                {"addr_alt", 'C', 40, 0},     {"city_alt", 'C', 30, 0},
                {"state_alt", 'C', 30, 0},    {"zip_alt", 'C', 10, 0},
                {"cntry_alt", 'C', 20, 0},    {"phone_alt", 'C', 20, 0},
                {"addr2", 'C', 70, 0},        {"addr2_alt", 'C', 40, 0},
                {"email", 'C', 200, 0},
            },
        .clientCode = 60,
    });
}

// Customer, SKU and shipping imports.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    // The Donnelley customer file fills the columns in this order, one line a row: the
    // seven values of a line go into fullname to zip_ext, and callreason, which no line
    // carries, is set after loading. The name is wide enough for a first name, a blank and
    // a last name of `cust` without being cut.
    registry.add(TableDef{
        .name = "DnlyCust",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"fullname", 'C', 50, 0},
                {"addr1", 'C', 50, 0},
                {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"zip_short", 'C', 50, 0},
                {"zip_ext", 'C', 50, 0},
                {"callreason", 'C', 28, 0},
            },
    });
    // One row holds a customer's name, address and card, and the `ordernum` tag lets it be found
    // by order number. That number is 11 digits wide, one more than `custnum` and than the
    // `ordernum` of several work tables here, so the largest values do not fit everywhere.
    // `exp_date` takes seven characters, enough for a month and a four-digit year with a slash, as
    // in "01/2007". The name is one column of 50 characters, not split into first and last.
    registry.add(TableDef{
        .name = "import_custs",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"name", 'C', 50, 0},
                {"flags", 'C', 50, 0},
                {"addr1", 'C', 50, 0},
                {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},
                {"phone1", 'C', 50, 0},
                {"phone2", 'C', 50, 0},
                {"cc_num", 'C', 20, 0},
                {"cc_num_enc", 'M', 10, 0},
                {"cc_num_hmac", 'C', 64, 0},
                {"cc_num_first6", 'C', 6, 0},
                {"cc_num_last4", 'C', 4, 0},
                {"exp_date", 'C', 7, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    // `unlist` and `uncost` keep three decimals, where the price columns of the order tables keep
    // two. A unit price of 0.125 is held exactly here but would have to be rounded for a
    // `list_cost` column, so multiply by the quantity before rounding: 8 at 0.125 is 1.00, while 8
    // at 0.13 is 1.04. `uncost` is also two characters wider than `unlist`.
    registry.add(TableDef{
        .name = "import_skus",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"descrip", 'C', 100, 0},
                {"unlist", 'N', 10, 3},
                {"uncost", 'N', 12, 3},
                {"itemnotes", 'M', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "Ship_zones_date_settings",
        .database = DatabaseKind::DataSet,
        .clientCode = 85,
    });
    // Pairs a shipping text with a `dvpsmnum` number. There is no tag, so no index is declared for
    // a search by text, and nothing in the definition prevents two rows with the same text. The
    // table has no clientCode, so it is not tied to one client.
    registry.add(TableDef{
        .name = "webshipv",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"webshipvia", 'C', 50, 0},
                {"dvpsmnum", 'N', 10, 0},
            },
    });
}

// The CSV and overflow order files, and the customers they bring.
void registerCsvAndOverflowTables(platform::SchemaRegistry& registry) {
    // Uses the shared CSV columns as they are, one row for each order line. The tag is on
    // `order_num`, not on the similarly named `ordernum`, so a search through it has to be given
    // the value of the first.
    registry.add(TableDef{
        .name = "csv_items",
        .database = DatabaseKind::Work,
        .fields = csvItemsFields(),
        .tags =
            {
                {"order_num", "order_num"},
            },
        .clientCode = 54,
    });
    // Starts with all the columns of `csv_items` and joins the totals and a single address block
    // to them, so a line row can supply the first part of an order row by name. The joined names
    // must not repeat one of the shared list: `addr` and `city` are free because the shared ones
    // are prefixed, as in `ship_city`. `order_ttl` is a number but `ship_ttl` and `tax_ttl` are
    // texts. Both order numbers have a tag here, so a row can be found by either.
    registry.add(TableDef{
        .name = "csv_orders",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            csvItemsFields(),
            std::vector<platform::FieldDef>{
                {"order_ttl", 'N', 10, 2},
                {"ship_ttl", 'C', 20, 0},
                {"tax_ttl", 'C', 20, 0},
                {"ship_cmts", 'C', 100, 0},
                {"full_name", 'C', 80, 0},
                {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},
                {"city", 'C', 50, 0},
                {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},
                {"country", 'C', 40, 0},
                {"phone", 'C', 30, 0},
                {"email", 'C', 50, 0},
            },
        }),
        .tags =
            {
                {"order_num", "order_num"},
                {"ordernum", "ordernum"},
            },
        .clientCode = 54,
    });
    // Takes customers in two column styles at once, and the pairs differ in width: `first_name`
    // has 30 characters and `first` 50, `address_1` 40 and `addr1` 50, `zip_code` 50 and `zip` 10.
    // Moving a value from the wider to the narrower column can cut it. `first_date` is an
    // eight-character text while `last_updat` is a real date, so the two cannot be compared
    // without converting the first. No clientCode is set, and no tag either.
    registry.add(TableDef{
        .name = "cust_all",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"first_name", 'C', 30, 0}, {"last_name", 'C', 30, 0},  {"first", 'C', 50, 0},
                {"last", 'C', 50, 0},       {"company", 'C', 50, 0},    {"address_1", 'C', 40, 0},
                {"address_2", 'C', 40, 0},  {"addr1", 'C', 50, 0},      {"addr2", 'C', 70, 0},
                {"addr3", 'C', 50, 0},      {"city", 'C', 60, 0},       {"state", 'C', 20, 0},
                {"zip_code", 'C', 50, 0},   {"zip", 'C', 10, 0},        {"country", 'C', 40, 0},
                {"title", 'C', 60, 0},      {"source_cod", 'C', 50, 0}, {"phone_1", 'C', 50, 0},
                {"phone_2", 'C', 50, 0},    {"frequency", 'N', 10, 0},  {"spending", 'N', 12, 2},
                {"first_date", 'C', 8, 0},  {"last_updat", 'D', 8, 0},  {"note_1", 'C', 50, 0},
                {"note_2", 'C', 50, 0},     {"note_3", 'C', 50, 0},     {"note_4", 'C', 50, 0},
                {"note_5", 'C', 50, 0},     {"note_6", 'C', 50, 0},     {"cust_num", 'N', 10, 0},
                {"id", 'C', 50, 0},         {"last_invoi", 'C', 50, 0}, {"f_not_mail", 'L', 1, 0},
                {"f_no_email", 'L', 1, 0},  {"f_not_sell", 'L', 1, 0},  {"salutation", 'C', 50, 0},
                {"email", 'C', 200, 0},     {"sales_id", 'C', 3, 0},
            },
    });
    // The lines of `overflow_orders`, tied to it by an `ordernum` of 10 digits in both. Amounts
    // are 9 wide with two decimals, the same as the order's `subtotal` and `total`. With no tag
    // declared, the lines of one order are not reachable through an index.
    registry.add(TableDef{
        .name = "overflow_items",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"sku", 'C', 18, 0},
                {"desc", 'C', 55, 0},
                {"qty", 'N', 7, 0},
                {"list_cost", 'N', 9, 2},
                {"ext_cost", 'N', 9, 2},
            },
        .clientCode = 42,
    });
    // `exp_date` has only four characters, enough for "0107" but not for "01/07", which would lose
    // its last digit; the slash has to be left out or added elsewhere. `shiptotal` and `taxtotal`
    // are one character narrower than `subtotal` and `total`. The main names and the alternate
    // ones have the same widths here, as do the address lines, city, state, ZIP code and phone, so
    // a ship-to block can be filled from the main one without cutting.
    registry.add(TableDef{
        .name = "overflow_orders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"callreason", 'C', 28, 0},
                {"ordernum", 'N', 10, 0},
                {"date", 'D', 8, 0},
                {"time", 'C', 8, 0},
                {"company", 'C', 50, 0},
                {"firstname", 'C', 25, 0},
                {"lastname", 'C', 25, 0},
                {"addr", 'C', 40, 0},
                {"addr2", 'C', 40, 0},
                {"city", 'C', 20, 0},
                {"state", 'C', 2, 0},
                {"zipcode", 'C', 10, 0},
                {"phone", 'C', 20, 0},
                {"fax", 'C', 20, 0},
                {"first_alt", 'C', 25, 0},
                {"last_alt", 'C', 25, 0},
                {"addr_alt", 'C', 40, 0},
                {"addr2_alt", 'C', 40, 0},
                {"city_alt", 'C', 20, 0},
                {"state_alt", 'C', 2, 0},
                {"zip_alt", 'C', 10, 0},
                {"phone_alt", 'C', 20, 0},
                {"credit_crd", 'C', 30, 0},
                {"card_num", 'C', 20, 0},
                {"card_num_enc", 'M', 10, 0},
                {"card_num_hmac", 'C', 64, 0},
                {"card_num_first6", 'C', 6, 0},
                {"card_num_last4", 'C', 4, 0},
                {"exp_date", 'C', 4, 0},
                {"shipviadsc", 'C', 25, 0},
                {"subtotal", 'N', 9, 2},
                {"shiptotal", 'N', 8, 2},
                {"taxtotal", 'N', 8, 2},
                {"total", 'N', 9, 2},
                {"gift_msg", 'C', 100, 0},
                {"comments", 'C', 100, 0},
                {"source", 'C', 9, 0},
                // The rush charge, the file's last column, which the shipping takes in.
                {"rush_chrg", 'N', 9, 2},
            },
        .clientCode = 42,
    });
}

// The Marrowby order files.
void registerMarrowbyTables(platform::SchemaRegistry& registry) {
    // Relates the product name found in the Pellow file to a further item code. `sku_name` is 40
    // characters here and in `Marrowby_Pellow_orders`; the widths have to stay equal, or a long
    // name cut in one table would no longer match the other. `item_add` has the 18 characters of
    // the item columns elsewhere.
    registry.add(TableDef{
        .name = "Marrowby_Pellow_items",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku_name", 'C', 40, 0},
                {"item_add", 'C', 18, 0},
            },
        .clientCode = 64,
    });
    // One row carries the product, the customer and the payment. `alt_name` is a single column of
    // 60 characters, enough for the two 25-character names with a blank between them, 51 in all.
    // The order's moment is kept as text in `datetime`, so it needs parsing before use as a date.
    // `expmonth` and `expyear` are two and four wide, the shapes expiryText expects: "1" and
    // "2007" become "01/07".
    registry.add(TableDef{
        .name = "Marrowby_Pellow_orders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku_name", 'C', 40, 0},  {"datetime", 'C', 30, 0},     {"firstname", 'C', 25, 0},
                {"lastname", 'C', 25, 0},  {"addr", 'C', 40, 0},         {"city", 'C', 20, 0},
                {"state", 'C', 2, 0},      {"zipcode", 'C', 10, 0},      {"country", 'C', 20, 0},
                {"email", 'C', 50, 0},     {"phone", 'C', 20, 0},        {"alt_name", 'C', 60, 0},
                {"card_num", 'C', 19, 0},  {"mop", 'C', 1, 0},           {"expmonth", 'C', 2, 0},
                {"expyear", 'C', 4, 0},    {"priority_ship", 'C', 5, 0}, {"addr_alt", 'C', 40, 0},
                {"city_alt", 'C', 30, 0},  {"state_alt", 'C', 2, 0},     {"zip_alt", 'C', 10, 0},
                {"cntry_alt", 'C', 20, 0}, {"cvv2", 'C', 4, 0},          {"cvv2_enc", 'M', 10, 0},
            },
        .clientCode = 64,
    });
    // Repeats `qty`, `sku`, `source` and `odr_total` from `Marrowby_tv_orders` and adds two more
    // item codes, `saved_item` and `item_add`, each as wide as `sku`. Except for `qty`, the
    // repeated columns have the same shape in both tables. `qty` is 7 digits here and 10 there, so
    // a quantity of 10000000 fits the order row but not this one.
    registry.add(TableDef{
        .name = "Marrowby_tv_items",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"qty", 'N', 7, 0},
                {"saved_item", 'C', 18, 0},
                {"item_add", 'C', 18, 0},
                {"sku", 'C', 18, 0},
                {"source", 'C', 9, 0},
                {"odr_total", 'N', 9, 2},
            },
        .clientCode = 64,
    });
    // Each row has both the product ordered and the customer, so the file's line is held whole in
    // one record. `date` is a real date, unlike the text `datetime` of the Pellow orders, and
    // `priority_ship` takes 20 characters where that table has 5, so code shared by the two cannot
    // assume one width. `add_club` is a one-character text and not a logical, so it has to be
    // compared with a letter and not tested as true or false. The alternate names are 30 wide
    // against 25 for the main ones, so copying main to alternate does not cut.
    registry.add(TableDef{
        .name = "Marrowby_tv_orders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"qty", 'N', 10, 0},           {"sku", 'C', 18, 0},
                {"source", 'C', 9, 0},         {"date", 'D', 8, 0},
                {"firstname", 'C', 25, 0},     {"lastname", 'C', 25, 0},
                {"addr", 'C', 40, 0},          {"city", 'C', 20, 0},
                {"state", 'C', 2, 0},          {"zipcode", 'C', 10, 0},
                {"country", 'C', 20, 0},       {"phone", 'C', 20, 0},
                {"first_alt", 'C', 30, 0},     {"last_alt", 'C', 30, 0},
                {"card_num", 'C', 19, 0},      {"mop", 'C', 1, 0},
                {"expmonth", 'C', 2, 0},       {"expyear", 'C', 4, 0},
                {"odr_total", 'N', 9, 2},      {"addr_alt", 'C', 40, 0},
                {"city_alt", 'C', 30, 0},      {"state_alt", 'C', 2, 0},
                {"zip_alt", 'C', 10, 0},       {"cntry_alt", 'C', 20, 0},
                {"priority_ship", 'C', 20, 0}, {"cvv2", 'C', 4, 0},
                {"cvv2_enc", 'M', 10, 0},      {"add_club", 'C', 1, 0},
            },
        .clientCode = 64,
    });
    // Fields and tag come from the shared layout; the second argument adds what belongs to this
    // registration: name, database and client code. Edit the columns in marrowbyWebItemsLayout and
    // not here.
    registry.add(platform::fromLayout(
        marrowbyWebItemsLayout(),
        {.name = "Marrowby_web_items", .database = DatabaseKind::Work, .clientCode = 64}));
    // The same layout once more under a second name. The name given here is what sets this table
    // apart from the items table, since the layout's own name is that of the items.
    registry.add(platform::fromLayout(
        marrowbyWebItemsLayout(),
        {.name = "Marrowby_Web_Orders", .database = DatabaseKind::Work, .clientCode = 64}));
    // Holds nothing but order ids, so it can serve as a list of orders next to the full rows.
    // `order_id` has the 25 characters it has in the shared web layout; the two widths have to
    // change together, or a long id would be cut here and match no order there.
    registry.add(TableDef{
        .name = "Temp_Marrowby_Web_Orders",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"order_id", 'C', 25, 0},
            },
        .clientCode = 64,
    });
}

// The Brannock and Lanthorn order files.
void registerBrannockAndLanthornTables(platform::SchemaRegistry& registry) {
    // The common order format with one column more, `comp_alt`, for which the format has no place.
    // The tagged `ordernum` is not among the columns added here, so it has to come from the common
    // list: renaming it there would break this tag. Any other change to that list reaches this
    // table as well.
    registry.add(TableDef{
        .name = "temp_iobf",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            import::importOrdersBasicFormatFields(),
            std::vector<platform::FieldDef>{
                {"comp_alt", 'C', 50, 0},
            },
        }),
        .tags =
            {
                {"ordernum", "ordernum"},
            },
        .clientCode = 65,
    });
    // The common item format with the extra values of a Brannock line. The tag is on `brn_onum`,
    // an order number kept as 11 characters of text, so the lines of an order are found by that
    // text and not by the numeric number. The flags come in two kinds: `taxable`, `dllrdisc` and
    // `gwcharge` are logicals, while `giftwrap` and `resupdated` are one-character texts and need
    // comparing with a letter. `gftwrapchg` is the amount, `gwcharge` only a yes or no.
    registry.add(TableDef{
        .name = "unnamed_brannock_items_work",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            import::importItemsBasicFormatFields(),
            std::vector<platform::FieldDef>{
                {"brn_onum", 'C', 11, 0},
                {"discount", 'N', 10, 2},
                {"taxable", 'L', 1, 0},
                {"giftwrap", 'C', 1, 0},
                {"gftwrapchg", 'N', 12, 2},
                {"resupdated", 'C', 1, 0},
                {"dllrdisc", 'L', 1, 0},
                {"gwcharge", 'L', 1, 0},
                {"line_notes", 'M', 10, 0},
            },
        }),
        .tags =
            {
                {"brn_onum", "brn_onum"},
            },
        .clientCode = 68,
    });
    // The common order format with `brn_onum` added in the same 11 characters as in the items
    // table, which makes it the link between the two: take it from the order row and seek it in
    // the items' tag. The tag of this table is on `ordernum` instead, so finding an order by
    // `brn_onum` has no index here. `c_date` is text of eight characters and has to be converted
    // before date arithmetic.
    registry.add(TableDef{
        .name = "unnamed_brannock_orders_work",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            import::importOrdersBasicFormatFields(),
            std::vector<platform::FieldDef>{
                {"brn_onum", 'C', 11, 0},
                {"c_date", 'C', 8, 0},
            },
        }),
        .tags =
            {
                {"ordernum", "ordernum"},
            },
        .clientCode = 68,
    });
    // Both forms of the order number are kept: `order_num` as text of 30 characters, the same as
    // in the orders table, and `ordernum` as a number of 10 digits. The orders table has only the
    // text form, so that is the one to match on. `sku` and `option_1` hold 15 characters each;
    // joined they can reach 30, more than the 18 of the item columns elsewhere. `question` is a
    // logical, while `giftwrap`, `i_status` and `resupdated` are single characters.
    registry.add(TableDef{
        .name = "unnamed_lanthorn_items_work",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"order_num", 'C', 30, 0},
                {"ordernum", 'N', 10, 0},
                {"sku", 'C', 15, 0},
                {"option_1", 'C', 15, 0},
                {"desc", 'C', 55, 0},
                {"qty", 'N', 7, 0},
                {"list_cost", 'N', 9, 2},
                {"ext_cost", 'N', 9, 2},
                {"question", 'L', 1, 0},
                {"giftwrap", 'C', 1, 0},
                {"i_status", 'C', 1, 0},
                {"resupdated", 'C', 1, 0},
                {"gc_gcnum", 'C', 10, 0},
            },
    });
    // `card_num` holds exactly 16 characters, so a number written in four groups with blanks
    // between them, 19 characters, would be cut; the blanks have to be gone before it is stored.
    // The two payment amounts differ in size: `total` is 9 wide and `total2` only 6, so a value
    // that fits the first may not fit the second. `state` takes two characters but `state_alt` 30,
    // so a state name spelled out fits only the alternate column. `message1` to `message4` and
    // `gift_msg` are separate texts of 60 characters each.
    registry.add(TableDef{
        .name = "unnamed_lanthorn_orders_work",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"callreason", 'C', 28, 0}, {"order_num", 'C', 30, 0}, {"confnum", 'C', 10, 0},
                {"date", 'D', 8, 0},        {"time", 'C', 8, 0},       {"oper_id", 'C', 3, 0},
                {"first_name", 'C', 30, 0}, {"last_name", 'C', 30, 0}, {"address_1", 'C', 40, 0},
                {"address_2", 'C', 40, 0},  {"city", 'C', 25, 0},      {"state", 'C', 2, 0},
                {"zip", 'C', 10, 0},        {"country", 'C', 20, 0},   {"daytel", 'C', 20, 0},
                {"email", 'C', 35, 0},      {"first_alt", 'C', 30, 0}, {"last_alt", 'C', 30, 0},
                {"addr1_alt", 'C', 40, 0},  {"addr2_alt", 'C', 40, 0}, {"city_alt", 'C', 30, 0},
                {"state_alt", 'C', 30, 0},  {"zip_alt", 'C', 10, 0},   {"cntry_alt", 'C', 20, 0},
                {"daytel_alt", 'C', 20, 0}, {"source", 'C', 6, 0},     {"credit_crd", 'C', 30, 0},
                {"card_num", 'C', 16, 0},   {"exp_date", 'C', 7, 0},   {"shipvia", 'C', 25, 0},
                {"subtotal", 'N', 9, 2},    {"shiptotal", 'N', 9, 2},  {"taxtotal", 'N', 9, 2},
                {"total", 'N', 9, 2},       {"message1", 'C', 60, 0},  {"message2", 'C', 60, 0},
                {"message3", 'C', 60, 0},   {"message4", 'C', 60, 0},  {"gift_msg", 'C', 60, 0},
                {"odr_disc", 'N', 6, 0},    {"approval", 'C', 20, 0},  {"gcertnum", 'C', 10, 0},
                {"prtdollars", 'L', 1, 0},  {"mop2", 'C', 1, 0},       {"gcertnum2", 'C', 10, 0},
                {"total2", 'N', 6, 2},
            },
    });
}

// The Larkin and PVL order files.
void registerLarkinAndPvlTables(platform::SchemaRegistry& registry) {
    // A single table holds order, customer, payment and product together; there is no separate
    // items table for these files. The columns kept beside a sensitive value differ: `ccnum` has
    // four of them, `acct_num` and `rout_num` have `_enc` and `_last4`, and `cardcode` has `_enc`
    // alone, so code written for one cannot be used unchanged for another. `dob`, `orderdate` and
    // `expiredate` are texts of 10 characters. `name_alt` takes 50 characters, one fewer than a
    // full `firstname` and `lastname` with a blank between them.
    registry.add(TableDef{
        .name = "unnamed_larkin_work",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"orderid", 'C', 20, 0},
                {"email", 'C', 40, 0},
                {"firstname", 'C', 25, 0},
                {"lastname", 'C', 25, 0},
                {"company", 'C', 50, 0},
                {"addr", 'C', 40, 0},
                {"addr2", 'C', 40, 0},
                {"city", 'C', 20, 0},
                {"state", 'C', 2, 0},
                {"zipcode", 'C', 10, 0},
                {"country", 'C', 20, 0},
                {"phone", 'C', 20, 0},
                {"workphone", 'C', 20, 0},
                {"fax", 'C', 20, 0},
                {"dob", 'C', 10, 0},
                {"ssn", 'C', 11, 0},
                {"cardcode", 'C', 20, 0},
                {"cardcode_enc", 'M', 10, 0},
                {"cardholder", 'C', 30, 0},
                {"ccnum", 'C', 20, 0},
                {"ccnum_enc", 'M', 10, 0},
                {"ccnum_hmac", 'C', 64, 0},
                {"ccnum_first6", 'C', 6, 0},
                {"ccnum_last4", 'C', 4, 0},
                {"expiredate", 'C', 10, 0},
                {"cardtype", 'C', 1, 0},
                {"apprv_stat", 'C', 20, 0},
                {"orderdate", 'C', 10, 0},
                {"products", 'C', 70, 0},
                {"o_1", 'C', 10, 0},
                {"o_2", 'C', 10, 0},
                {"o_3", 'C', 10, 0},
                {"sku", 'C', 16, 0},
                {"list_cost", 'N', 10, 2},
                {"qty", 'N', 6, 0},
                {"odrtotal", 'N', 10, 2},
                {"discount", 'N', 10, 2},
                {"user1", 'C', 10, 0},
                {"user2", 'C', 10, 0},
                {"user3", 'C', 10, 0},
                {"user4", 'C', 10, 0},
                {"user5", 'C', 10, 0},
                {"user6", 'C', 10, 0},
                {"user7", 'C', 10, 0},
                {"user8", 'C', 10, 0},
                {"user9", 'C', 10, 0},
                {"user10", 'C', 10, 0},
                {"name_alt", 'C', 50, 0},
                {"addr_alt", 'C', 40, 0},
                {"addr2_alt", 'C', 40, 0},
                {"city_alt", 'C', 20, 0},
                {"state_alt", 'C', 2, 0},
                {"zip_alt", 'C', 10, 0},
                {"cntry_alt", 'C', 20, 0},
                {"sh_meth", 'C', 40, 0},
                {"shiptotal", 'N', 10, 2},
                {"tax", 'N', 10, 2},
                {"comments", 'C', 20, 0},
                {"how_heard", 'C', 20, 0},
                {"bank_name", 'C', 20, 0},
                {"acct_name", 'C', 20, 0},
                {"acct_type", 'C', 20, 0},
                {"acct_num", 'C', 20, 0},
                {"acct_num_enc", 'M', 10, 0},
                {"acct_num_last4", 'C', 4, 0},
                {"rout_num", 'C', 20, 0},
                {"rout_num_enc", 'M', 10, 0},
                {"rout_num_last4", 'C', 4, 0},
                {"check_num", 'C', 20, 0},
            },
        .clientCode = 34,
    });
    // The numbered gap columns hold places between the named ones. Removing or moving one shifts
    // every column after it, which matters to code that fills a row by position. The numbers are
    // not a count: there is no `gap2` in this table. Most gaps are texts, but `gap14` to `gap17`
    // are one-digit numbers, so text put there by a shift would not fit. The last four columns
    // pair a one-character text with a logical, `c_ground` with `ground` and `c_onlyonce` with
    // `onlyonce`, so the text can be kept while the logical is set from it.
    registry.add(TableDef{
        .name = "unnamed_pvl_items_work",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 10, 0}, {"sku", 'C', 18, 0},       {"gap1", 'C', 15, 0},
                {"desc", 'C', 55, 0},     {"qty", 'N', 7, 0},        {"list_cost", 'N', 9, 2},
                {"gap3", 'C', 3, 0},      {"gap4", 'C', 20, 0},      {"gap5", 'C', 20, 0},
                {"gap6", 'C', 10, 0},     {"gap7", 'C', 25, 0},      {"gap8", 'C', 50, 0},
                {"gap9", 'C', 50, 0},     {"gap10", 'C', 50, 0},     {"gap11", 'C', 50, 0},
                {"gap12", 'C', 50, 0},    {"gap13", 'C', 50, 0},     {"itemnum", 'N', 10, 0},
                {"item", 'C', 18, 0},     {"quanto", 'N', 10, 0},    {"gap14", 'N', 1, 0},
                {"gap15", 'N', 1, 0},     {"it_unlist", 'N', 9, 2},  {"gap16", 'N', 1, 0},
                {"gap17", 'N', 1, 0},     {"it_total", 'N', 6, 2},   {"gap18", 'C', 50, 0},
                {"gap19", 'C', 50, 0},    {"gap20", 'C', 50, 0},     {"gap21", 'C', 50, 0},
                {"gap22", 'C', 50, 0},    {"gap23", 'C', 50, 0},     {"it_batchno", 'N', 10, 0},
                {"gap24", 'C', 50, 0},    {"gap25", 'C', 50, 0},     {"gap26", 'C', 50, 0},
                {"gap27", 'C', 50, 0},    {"gap28", 'C', 50, 0},     {"gap29", 'C', 50, 0},
                {"gap30", 'C', 50, 0},    {"gap31", 'C', 50, 0},     {"gap32", 'C', 50, 0},
                {"gap33", 'C', 50, 0},    {"gap34", 'C', 50, 0},     {"gap35", 'C', 50, 0},
                {"gap36", 'C', 50, 0},    {"gap37", 'C', 50, 0},     {"gap38", 'C', 50, 0},
                {"gap39", 'C', 50, 0},    {"gap40", 'C', 50, 0},     {"gap41", 'C', 50, 0},
                {"gap42", 'C', 50, 0},    {"gap43", 'C', 50, 0},     {"gap44", 'C', 50, 0},
                {"gap45", 'C', 50, 0},    {"gap46", 'C', 50, 0},     {"gap47", 'C', 50, 0},
                {"c_ground", 'C', 1, 0},  {"c_onlyonce", 'C', 1, 0}, {"ground", 'L', 1, 0},
                {"onlyonce", 'L', 1, 0},
            },
        .clientCode = 55,
    });
    // Shares the 10-digit `ordernum` with the PVL items table. Gap names occur in both tables but
    // are not the same columns: `gap1` has 10 characters here and 15 there. The order's moment is
    // the text `c_dt_tm`, 22 characters long. `freq_qty` has two digits, so a cycle counted in
    // days can be at most 99. `subtotal` is one character wider than `total`, so a subtotal that
    // fills its column does not fit the total.
    registry.add(TableDef{
        // card_num holds 20 characters, so a card number written in groups with blanks
        // between them is not cut before only its digits are kept.
        .name = "unnamed_pvl_orders_work",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"callreason", 'C', 28, 0}, {"webcustnum", 'N', 10, 0}, {"ordernum", 'N', 10, 0},
                {"gap1", 'C', 10, 0},       {"c_dt_tm", 'C', 22, 0},    {"gap2", 'C', 8, 0},
                {"gap3", 'C', 3, 0},        {"firstname", 'C', 25, 0},  {"lastname", 'C', 25, 0},
                {"addr", 'C', 40, 0},       {"addr2", 'C', 40, 0},      {"city", 'C', 25, 0},
                {"state", 'C', 2, 0},       {"zipcode", 'C', 10, 0},    {"gap4", 'C', 20, 0},
                {"phone", 'C', 20, 0},      {"email", 'C', 35, 0},      {"first_alt", 'C', 30, 0},
                {"last_alt", 'C', 30, 0},   {"addr_alt", 'C', 40, 0},   {"addr2_alt", 'C', 40, 0},
                {"city_alt", 'C', 30, 0},   {"state_alt", 'C', 2, 0},   {"zip_alt", 'C', 10, 0},
                {"gap5", 'C', 20, 0},       {"phone_alt", 'C', 20, 0},  {"gap6", 'C', 10, 0},
                {"credit_crd", 'C', 30, 0}, {"card_num", 'C', 20, 0},   {"exp_date", 'C', 7, 0},
                {"gap7", 'C', 25, 0},       {"subtotal", 'N', 10, 2},   {"shiptotal", 'N', 9, 2},
                {"taxtotal", 'N', 9, 2},    {"total", 'N', 9, 2},       {"freq_qty", 'N', 2, 0},
                {"freq_unit", 'C', 5, 0},
            },
        .clientCode = 55,
    });
}

// The texts of the ALERT call centre's source letters that name an advertising source:
// installation data, one row per letter.
void registerAlertSourceLetters(platform::SchemaRegistry& registry) {
    // The tag on `letter` lets the text be sought directly. The definition does not itself enforce
    // one row per letter, so whoever fills the table has to keep to that, or a search could find
    // either row. The key is one character wide, which means a longer value has to be reduced to
    // its letter before the search.
    registry.add(TableDef{
        .name = "alert_source_letters",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"letter", 'C', 1, 0},
                {"text", 'C', 60, 0},
            },
        .tags =
            {
                {"letter", "letter"},
            },
    });
}

}  // namespace

// Has to run before code uses any of these tables through the registry. The helpers pass nothing
// to each other, so their order carries no data; a new group needs its own call here, because a
// helper that is not called leaves its tables unregistered.
void registerTables(platform::SchemaRegistry& registry) {
    registerAlertSourceLetters(registry);
    registerOrderFileTables(registry);
    registerDataSetTables(registry);
    registerCsvAndOverflowTables(registry);
    registerMarrowbyTables(registry);
    registerBrannockAndLanthornTables(registry);
    registerLarkinAndPvlTables(registry);
}

}  // namespace quorvane::importers
