/*
 * Declares the layouts of the card processors' tables and adds them to the schema registry through
 * one public function, which runs four private helpers. Two tables belong to the DataSet database
 * and the rest to the Work database. Card numbers recur as a family of columns sharing a prefix:
 * the number, then `_enc`, `_hmac`, `_first6` and `_last4`. Security codes have only an `_enc`
 * partner, and the bank columns that are protected have `_enc` and `_last4`. The same idea can
 * have another name, type or width in another table, so check both layouts before copying a value
 * across.
 */
#include "card_processors/tables.h"

namespace quorvane::card_processors {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// The two tables here are the ones outside the Work database. Each TableDef is built with
// designated initializers, which C++ requires in the order the members are declared, so an added
// `.tags` or `.clientCode` can't be placed freely.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    // Both columns are two characters wide, so neither can hold a full state name. The entry
    // carries `clientCode` 53, as `cc_harrowgate_ans` does; entries without that line keep the
    // member's default.
    registry.add(TableDef{
        .name = "hgstatecode",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"state", 'C', 2, 0},
                {"code", 'C', 2, 0},
            },
        .clientCode = 53,
    });
    // `respcode` is numeric here, while `pc_charge_answer_file` and `total_trans_results` keep
    // their response codes as text, so a comparison between them needs a conversion. `ordernum`
    // has width 11, the same as in the sales and credit batch tables. The `_hmac` column lets
    // equal card numbers be matched without decrypting `_enc`, provided both digests were made
    // with the same key.
    registry.add(TableDef{
        .name = "TRIAD_RESULTS",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"transid", 'C', 20, 0},
                {"ordernum", 'N', 11, 0},
                {"respcode", 'N', 10, 0},
                {"authcode", 'C', 16, 0},
                {"addverify", 'C', 150, 0},
                {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0},
                {"exp", 'C', 5, 0},
            },
    });
}

// The card processors' answer files, read into work tables.
void registerAnswerTables(platform::SchemaRegistry& registry) {
    // The prefix of the protected family is `cc_num`, not `cardnum`, so code that builds column
    // names from a prefix must be given the right one. `date`, `time` and `expdt` are text,
    // whereas `amount` is numeric with two decimals. `echo_onum` is text too and can't be compared
    // directly with a numeric order number.
    registry.add(TableDef{
        .name = "CC_ECHO_ANS",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"file_id", 'C', 20, 0},
                {"date", 'C', 10, 0},
                {"time", 'C', 10, 0},
                {"tc", 'C', 10, 0},
                {"cc_num", 'C', 20, 0},
                {"cc_num_enc", 'M', 10, 0},
                {"cc_num_hmac", 'C', 64, 0},
                {"cc_num_first6", 'C', 6, 0},
                {"cc_num_last4", 'C', 4, 0},
                {"expdt", 'C', 4, 0},
                {"amount", 'N', 9, 2},
                {"status", 'C', 1, 0},
                {"authcode", 'C', 10, 0},
                {"avsstatus", 'C', 1, 0},
                {"echo_onum", 'C', 20, 0},
                {"batchid", 'C', 10, 0},
            },
    });
    // The `notused` columns keep their places between the named ones, making `paydate` the fifth
    // column and `pay_total` the tenth. Removing one would shift every column after it.
    // `ccbatchid` has width 7 here against 10 in `Current_ccbatch`, so an identifier of eight
    // digits fits there but not here.
    registry.add(TableDef{
        .name = "CC_EXTERNAL_ANS",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"paystatus", 'C', 1, 0},
                {"approval", 'C', 15, 0},
                {"notused1", 'C', 1, 0},
                {"notused2", 'C', 1, 0},
                {"paydate", 'D', 8, 0},
                {"notused3", 'C', 1, 0},
                {"notused4", 'C', 1, 0},
                {"ccbatchid", 'N', 7, 0},
                {"notused5", 'C', 1, 0},
                {"pay_total", 'N', 7, 2},
            },
    });
    // `ccnum` is 19 wide, one less than the 20 given to the card number in the other tables that
    // have the full family. `batchnum` and `batchid` are separate numeric columns of equal width,
    // so swapping them would not show up as a type or width error.
    registry.add(TableDef{
        .name = "CC_FEDERAL_BLUE_ANS",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"batchnum", 'N', 10, 0},
                {"batchid", 'N', 10, 0},
                {"fedblueid", 'N', 5, 0},
                {"bankid", 'N', 10, 0},
                {"authcode", 'C', 10, 0},
                {"date", 'C', 10, 0},
                {"status", 'C', 1, 0},
                {"amount", 'N', 9, 2},
                {"ccnum", 'C', 19, 0},
                {"ccnum_enc", 'M', 10, 0},
                {"ccnum_hmac", 'C', 64, 0},
                {"ccnum_first6", 'C', 6, 0},
                {"ccnum_last4", 'C', 4, 0},
                {"transactiontype", 'C', 10, 0},
            },
    });
    // A single one-character column makes up the whole row. Nothing in it names an order or a
    // payment, so a row can't be tied to one by its own contents. Like `hgstatecode`, the entry
    // carries `clientCode` 53.
    registry.add(TableDef{
        .name = "cc_harrowgate_ans",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"authcode", 'C', 1, 0},
            },
        .clientCode = 53,
    });
    // This is the one answer table with tags, giving an index on the batch identifier and another
    // on the response number. `rsp_num` has the same type and width in `CC_NCharge_Resp`, and
    // `nchrg_id` matches the column in `Credit_Batch_Temp`, so keep each pair alike when changing
    // one.
    registry.add(TableDef{
        .name = "CC_NCharge_ANS",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"rsp_num", 'N', 10, 0},
                {"ccbatchid", 'N', 10, 0},
                {"errormsg", 'C', 25, 0},
                {"status", 'C', 5, 0},
                {"errornum", 'C', 5, 0},
                {"nchrg_id", 'C', 50, 0},
                {"action", 'C', 10, 0},
                {"success", 'C', 3, 0},
            },
        .tags =
            {
                {"ccbatchid", "ccbatchid"},
                {"rsp_num", "rsp_num"},
            },
    });
    // Holds the response texts beside their number and category. `rsp_msg` is 60 wide while
    // `errormsg` in `CC_NCharge_ANS` is 25, so a message of 40 characters fits here but would not
    // fit there whole.
    registry.add(TableDef{
        .name = "CC_NCharge_Resp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"full_text", 'C', 100, 0},
                {"rsp_num", 'N', 10, 0},
                {"category", 'C', 20, 0},
                {"rsp_msg", 'C', 60, 0},
            },
    });
    // `amount` is text and `amount2` is numeric with two decimals, so only the second can be
    // summed without a conversion. `expdate` is a date column here, unlike the short text expiry
    // columns of several other tables. The security code has an `_enc` partner but no digest or
    // partial digits, so it can't be matched or shown in part the way the card number can.
    registry.add(TableDef{
        .name = "CC_NEXTDAY_FUNDING_ANS",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"paynum", 'N', 8, 0},        {"ordernum", 'N', 10, 0},
                {"rspcode", 'C', 10, 0},      {"aprvcode", 'C', 10, 0},
                {"approval", 'C', 10, 0},     {"addrver", 'C', 10, 0},
                {"cardnum", 'C', 20, 0},      {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0}, {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0}, {"trantype", 'C', 50, 0},
                {"modifier", 'C', 50, 0},     {"expdate", 'D', 8, 0},
                {"cardpres", 'C', 50, 0},     {"address", 'C', 60, 0},
                {"zipcode", 'C', 15, 0},      {"cvv2", 'C', 4, 0},
                {"cvv2_enc", 'M', 10, 0},     {"amount", 'C', 20, 0},
                {"oaprcode", 'C', 50, 0},     {"amount2", 'N', 12, 2},
                {"refno", 'C', 14, 0},        {"cvv2rslt", 'C', 50, 0},
                {"ref", 'C', 50, 0},          {"datetime", 'C', 30, 0},
                {"deviceid", 'C', 50, 0},     {"descrip", 'C', 100, 0},
                {"company", 'C', 50, 0},
            },
    });
    // The card number and security code are kept protected here as in `payments`; only
    // the request file carries them in the clear.
    registry.add(TableDef{
        .name = "PC_CHARGE_REQUEST_FILE",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"processor", 'C', 4, 0},     {"tid", 'C', 32, 0},
                {"cardnum", 'C', 20, 0},      {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0}, {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0}, {"exp", 'C', 4, 0},
                {"action", 'C', 2, 0},        {"manual", 'C', 1, 0},
                {"amount", 'C', 9, 0},        {"refnum", 'C', 8, 0},
                {"trackii", 'C', 40, 0},      {"cid", 'C', 25, 0},
                {"tax", 'C', 9, 0},           {"extfile", 'C', 2, 0},
                {"prtreceipt", 'N', 1, 0},    {"prdcpymnts", 'N', 1, 0},
                {"offline", 'N', 1, 0},       {"voidflag", 'N', 1, 0},
                {"zip", 'C', 9, 0},           {"addr", 'C', 20, 0},
                {"paynum", 'C', 9, 0},        {"cust_name", 'C', 20, 0},
                {"transid", 'C', 15, 0},      {"totalauth", 'C', 9, 0},
                {"filler", 'C', 4, 0},        {"mcsn", 'C', 2, 0},
                {"mscsc", 'C', 2, 0},         {"multi", 'N', 1, 0},
                {"cvv2", 'C', 4, 0},          {"cvv2_enc", 'M', 10, 0},
                {"cardpresnt", 'N', 1, 0},
            },
    });
    // No column here holds a card number, so an answer has to be matched through others such as
    // `paynum`. That column is text, 10 wide here and 9 in `PC_CHARGE_REQUEST_FILE`, whereas
    // `CC_NEXTDAY_FUNDING_ANS` has it as a number. `ccbatchnum` is the only numeric column in the
    // row.
    registry.add(TableDef{
        .name = "pc_charge_answer_file",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"result", 'C', 21, 0},     {"authcode", 'C', 16, 0},  {"reference", 'C', 16, 0},
                {"avsresp", 'C', 2, 0},     {"trans_date", 'C', 4, 0}, {"paynum", 'C', 10, 0},
                {"transnum", 'C', 10, 0},   {"tr_itemnum", 'C', 3, 0}, {"tr_bch_num", 'C', 1, 0},
                {"ccbatchnum", 'N', 15, 0}, {"ticode", 'C', 4, 0},     {"ind", 'C', 3, 0},
                {"msi", 'C', 1, 0},         {"ret", 'C', 6, 0},        {"pem", 'C', 1, 0},
                {"tim", 'C', 6, 0},         {"aci", 'C', 1, 0},        {"respcode", 'C', 2, 0},
                {"rrec", 'C', 3, 0},        {"cctype", 'C', 1, 0},     {"cvv2resp", 'C', 1, 0},
                {"purchcard", 'C', 1, 0},
            },
    });
    // Everything is text, including `amount` and `paynum`, so values need converting before
    // arithmetic or a comparison with numeric columns. Only `last4cc` refers to the card, which is
    // why the protected family is absent. The name columns are 20 wide, half the width of
    // `firstname` and `lastname` in the sales and credit batch tables.
    registry.add(TableDef{
        .name = "temp_cc_ans",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"paystatus", 'C', 10, 0},
                {"transid", 'C', 10, 0},
                {"refno", 'C', 14, 0},
                {"amount", 'C', 10, 0},
                {"type_", 'C', 10, 0},
                {"lastname", 'C', 20, 0},
                {"firstname", 'C', 20, 0},
                {"cctype", 'C', 10, 0},
                {"last4cc", 'C', 10, 0},
                {"avs_code", 'C', 10, 0},
                {"apprv_code", 'C', 20, 0},
                {"rescode", 'C', 10, 0},
                {"paynum", 'C', 10, 0},
            },
    });
    // The expiry is split into `expyear` and `expmonth`, with the same type and width as in
    // `Sales_Batch_Temp`. `amount` is text 20 wide, also as in that table, and has to be converted
    // before totals are taken. `batch_id` is text as well, unlike the numeric batch identifiers
    // elsewhere.
    registry.add(TableDef{
        .name = "total_trans_results",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ref_num", 'C', 20, 0},
                {"result", 'C', 20, 0},
                {"amount", 'C', 20, 0},
                {"transid", 'C', 20, 0},
                {"batch_id", 'C', 20, 0},
                {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0},
                {"expyear", 'C', 20, 0},
                {"expmonth", 'C', 20, 0},
                {"resp_code", 'C', 20, 0},
                {"resp_text", 'C', 50, 0},
            },
    });
}

// Sales and credit batches written for a processor.
void registerSalesBatchTables(platform::SchemaRegistry& registry) {
    // The name differs by one letter from `Credits_Batch_Temp` below, which is a different and
    // much wider table. A row here has no card columns at all and refers to the earlier payment by
    // `transid`, `nchrg_id` and `ordernum`. Unlike its neighbour, it has no tag on `ordernum`.
    registry.add(TableDef{
        .name = "Credit_Batch_Temp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"action", 'C', 15, 0},
                {"transid", 'C', 20, 0},
                {"ordernum", 'N', 11, 0},
                {"nchrg_id", 'C', 50, 0},
                {"amount", 'C', 20, 0},
            },
    });
    // Two card families stand side by side, one under `ccnum` and one under `cardnum`, and filling
    // one does not fill the other. `OrderNumber` and `ordernum` are also separate columns, 10 and
    // 11 wide: 12345678901 fits only the second. The tag is on `ordernum`, so a lookup through it
    // misses rows where only `OrderNumber` was set.
    registry.add(TableDef{
        .name = "Credits_Batch_Temp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"InvoiceID", 'C', 50, 0},
                {"BatchID", 'N', 10, 0},
                {"Amount", 'C', 20, 0},
                {"PaymentMethod", 'N', 12, 2},
                {"TransactionType", 'C', 10, 0},
                {"CCNum", 'C', 20, 0},
                {"ccnum_enc", 'M', 10, 0},
                {"ccnum_hmac", 'C', 64, 0},
                {"ccnum_first6", 'C', 6, 0},
                {"ccnum_last4", 'C', 4, 0},
                {"Expdate", 'D', 8, 0},
                {"CustomerID", 'C', 50, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"ADDR", 'C', 70, 0},
                {"address2", 'C', 40, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"Zip", 'C', 10, 0},
                {"country", 'C', 40, 0},
                {"CustomerPhone", 'C', 50, 0},
                {"email", 'C', 200, 0},
                {"cvv2", 'C', 4, 0},
                {"cvv2_enc", 'M', 10, 0},
                {"OrderNumber", 'N', 10, 0},
                {"ITEM", 'C', 18, 0},
                {"DESCRIPTION", 'C', 50, 0},
                {"transactionID", 'C', 50, 0},
                {"AuthCode", 'C', 16, 0},
                {"echo_id", 'C', 50, 0},
                {"transcode", 'C', 50, 0},
                {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0},
                {"avszip", 'C', 50, 0},
                {"avsaddr", 'C', 50, 0},
                {"mercid", 'N', 10, 0},
                {"ordernum", 'N', 11, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    // Contains every column of `Credits_Batch_Temp` and adds others, among them a third card
    // family under `cardnumber`. Several values therefore have more than one home: `firstname` is
    // 40 wide and `fname` 50, while `cvv2` is 4 wide and `cvv` 50, each with its own `_enc`
    // column. Code that clears or protects card data has to treat all three card families and both
    // security codes. The tag is again on `ordernum`, not on `OrderNumber`.
    registry.add(TableDef{
        .name = "Sales_Batch_Temp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"InvoiceID", 'C', 50, 0},
                {"BatchID", 'N', 10, 0},
                {"amount", 'C', 20, 0},
                {"PaymentMethod", 'N', 12, 2},
                {"TransactionType", 'C', 10, 0},
                {"CCNum", 'C', 20, 0},
                {"ccnum_enc", 'M', 10, 0},
                {"ccnum_hmac", 'C', 64, 0},
                {"ccnum_first6", 'C', 6, 0},
                {"ccnum_last4", 'C', 4, 0},
                {"Expdate", 'D', 8, 0},
                {"CustomerID", 'C', 50, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"ADDR", 'C', 70, 0},
                {"address2", 'C', 40, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"Zip", 'C', 10, 0},
                {"country", 'C', 40, 0},
                {"CustomerPhone", 'C', 50, 0},
                {"email", 'C', 200, 0},
                {"cvv2", 'C', 4, 0},
                {"cvv2_enc", 'M', 10, 0},
                {"OrderNumber", 'N', 10, 0},
                {"ITEM", 'C', 18, 0},
                {"DESCRIPTION", 'C', 50, 0},
                {"transactionID", 'C', 50, 0},
                {"AuthCode", 'C', 16, 0},
                {"action", 'C', 15, 0},
                {"transid", 'C', 20, 0},
                {"fname", 'C', 50, 0},
                {"lname", 'C', 50, 0},
                {"street", 'C', 50, 0},
                {"phone", 'C', 60, 0},
                {"cardnumber", 'C', 50, 0},
                {"cardnumber_enc", 'M', 10, 0},
                {"cardnumber_hmac", 'C', 64, 0},
                {"cardnumber_first6", 'C', 6, 0},
                {"cardnumber_last4", 'C', 4, 0},
                {"cvv", 'C', 50, 0},
                {"cvv_enc", 'M', 10, 0},
                {"expmonth", 'C', 20, 0},
                {"expyear", 'C', 20, 0},
                {"productsku", 'C', 18, 0},
                {"productname", 'C', 50, 0},
                {"echo_id", 'C', 50, 0},
                {"transcode", 'C', 50, 0},
                {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0},
                {"avszip", 'C', 50, 0},
                {"avsaddr", 'C', 50, 0},
                {"mercid", 'N', 10, 0},
                {"ordernum", 'N', 11, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
}

// The card batch being sent and the gateways' request rows.
void registerRequestTables(platform::SchemaRegistry& registry) {
    // Links an order to its batch in two ways, through `ccbatchnum` with width 15 and `ccbatchid`
    // with width 10. The two are not interchangeable: `pc_charge_answer_file` carries the first,
    // `CC_NCharge_ANS` and `Req_Batch_Temp` the second. The tag serves lookups by order; neither
    // batch column has one.
    registry.add(TableDef{
        .name = "Current_ccbatch",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"ccbatchnum", 'N', 15, 0},
                {"ccbatchid", 'N', 10, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    // The `sh_` columns are narrower than their counterparts: `addr` is 70 wide and `sh_addr` 50,
    // `city` 60 and `sh_city` 40, `zipcode` 15 and `sh_zip` 10. Copying one set into the other can
    // therefore lose the end of a long value. The expiry appears both as the date `expdate` and as
    // the five-character text `exp`, and the two must be kept in step by whoever fills the row.
    registry.add(TableDef{
        .name = "Req_Batch_Temp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ccbatchid", 'N', 10, 0},
                {"transtype", 'C', 50, 0},
                {"odr_total", 'N', 12, 2},
                {"unknown1", 'C', 60, 0},
                {"otype", 'C', 50, 0},
                {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0},
                {"expdate", 'D', 8, 0},
                {"unknown2", 'C', 50, 0},
                {"custnum", 'N', 10, 0},
                {"crd_name", 'C', 50, 0},
                {"addr", 'C', 70, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},
                {"itemdesc", 'C', 50, 0},
                {"c_ordernum", 'N', 10, 0},
                {"mop", 'C', 1, 0},
                {"exp", 'C', 5, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"company", 'C', 50, 0},
                {"sh_fname", 'C', 30, 0},
                {"sh_lname", 'C', 30, 0},
                {"sh_comp", 'C', 50, 0},
                {"sh_addr", 'C', 50, 0},
                {"sh_city", 'C', 40, 0},
                {"sh_state", 'C', 20, 0},
                {"sh_zip", 'C', 10, 0},
                {"sh_cntry", 'C', 50, 0},
                {"email", 'C', 200, 0},
                {"phone", 'C', 60, 0},
                {"fax", 'C', 20, 0},
                {"bank_aba", 'C', 50, 0},
                {"bank_name", 'C', 50, 0},
                {"bank_acct", 'C', 50, 0},
                {"bank_acct_enc", 'M', 10, 0},
                {"bank_acct_last4", 'C', 4, 0},
                {"transid", 'C', 20, 0},
                {"credit", 'N', 12, 2},
            },
    });
    // Apart from the `_enc` columns, everything is text except `n_batchno` and `n_batchid` at the
    // end. Amounts such as `settl_amt` and `auth_amt`, and times such as `submt_dttm`, must be
    // converted before they are added up or compared as dates. Besides the card family, the
    // account and routing numbers each have `_enc` and `_last4`, but no `_hmac`, so they offer no
    // digest to match on.
    registry.add(TableDef{
        .name = "temp_authnet",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"trans_id", 'C', 20, 0},      {"trans_st", 'C', 50, 0},
                {"settl_amt", 'C', 10, 0},     {"settl_curr", 'C', 10, 0},
                {"settl_dttm", 'C', 40, 0},    {"auth_amt", 'C', 10, 0},
                {"auth_curr", 'C', 10, 0},     {"submt_dttm", 'C', 40, 0},
                {"auth_code", 'C', 20, 0},     {"rtrans_id", 'C', 20, 0},
                {"trans_type", 'C', 40, 0},    {"avs", 'C', 120, 0},
                {"cardcodest", 'C', 40, 0},    {"fraud_scrn", 'C', 20, 0},
                {"rec_b_tran", 'C', 10, 0},    {"partl_capt", 'C', 20, 0},
                {"card_num", 'C', 20, 0},      {"card_num_enc", 'M', 10, 0},
                {"card_num_hmac", 'C', 64, 0}, {"card_num_first6", 'C', 6, 0},
                {"card_num_last4", 'C', 4, 0}, {"exp_date", 'C', 4, 0},
                {"acct_num", 'C', 20, 0},      {"acct_num_enc", 'M', 10, 0},
                {"acct_num_last4", 'C', 4, 0}, {"rout_num", 'C', 20, 0},
                {"rout_num_enc", 'M', 10, 0},  {"rout_num_last4", 'C', 4, 0},
                {"ttl_amt", 'C', 10, 0},       {"currency_", 'C', 10, 0},
                {"inv_num", 'C', 10, 0},       {"inv_desc", 'C', 50, 0},
                {"firstname", 'C', 40, 0},     {"lastname", 'C', 40, 0},
                {"company", 'C', 50, 0},       {"addr", 'C', 50, 0},
                {"city", 'C', 40, 0},          {"state", 'C', 20, 0},
                {"zip", 'C', 10, 0},           {"phone", 'C', 20, 0},
                {"country", 'C', 30, 0},       {"fax", 'C', 20, 0},
                {"email", 'C', 100, 0},        {"cust_id", 'C', 10, 0},
                {"sh_fname", 'C', 30, 0},      {"sh_lname", 'C', 30, 0},
                {"sh_comp", 'C', 50, 0},       {"sh_addr", 'C', 50, 0},
                {"sh_city", 'C', 40, 0},       {"sh_state", 'C', 20, 0},
                {"sh_zip", 'C', 10, 0},        {"sh_country", 'C', 30, 0},
                {"l2_tax", 'C', 10, 0},        {"l2_freight", 'C', 10, 0},
                {"l2_duty", 'C', 10, 0},       {"l2_taxexmp", 'C', 10, 0},
                {"l2_po_num", 'C', 10, 0},     {"n_batchno", 'N', 10, 0},
                {"n_batchid", 'N', 10, 0},
            },
    });
    // Differs from `temp_authnet` even where the columns correspond: `x_amount` and `x_inv_num`
    // are numeric here, while the amounts and `inv_num` there are text. `addr`, `city` and `phone`
    // are 70, 60 and 60 wide, against 50, 40 and 20 there, so a long value may fit only in this
    // table. The routing number uses the prefix `aba_routcd` instead of `rout_num`, with the same
    // two protected partners.
    registry.add(TableDef{
        .name = "temp_ccbatch",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"x_inv_num", 'N', 10, 0},
                {"x_desc", 'C', 50, 0},
                {"x_amount", 'N', 12, 2},
                {"x_method", 'C', 50, 0},
                {"x_type", 'C', 50, 0},
                {"x_authcode", 'C', 50, 0},
                {"x_transid", 'C', 50, 0},
                {"x_cardnum", 'C', 20, 0},
                {"x_cardnum_enc", 'M', 10, 0},
                {"x_cardnum_hmac", 'C', 64, 0},
                {"x_cardnum_first6", 'C', 6, 0},
                {"x_cardnum_last4", 'C', 4, 0},
                {"x_exp_date", 'C', 4, 0},
                {"acct_num", 'C', 20, 0},
                {"acct_num_enc", 'M', 10, 0},
                {"acct_num_last4", 'C', 4, 0},
                {"acct_type", 'C', 20, 0},
                {"aba_routcd", 'C', 50, 0},
                {"aba_routcd_enc", 'M', 10, 0},
                {"aba_routcd_last4", 'C', 4, 0},
                {"bank_name", 'C', 50, 0},
                {"cust_ID", 'C', 30, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"company", 'C', 50, 0},
                {"addr", 'C', 70, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},
                {"phone", 'C', 60, 0},
                {"fax", 'C', 20, 0},
                {"email", 'C', 200, 0},
                {"l2_po_num", 'C', 10, 0},
                {"firstfield", 'C', 2, 0},
            },
    });
}

}  // namespace

// The single entry point, as the four helpers are private to this source file. A new helper takes
// effect only once it is called here. No table name appears twice across the helpers, even when
// case is ignored, and a new table should keep it that way. The definitions don't refer to one
// another, so none of them needs another to be built first.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerAnswerTables(registry);
    registerSalesBatchTables(registry);
    registerRequestTables(registry);
}

}  // namespace quorvane::card_processors
