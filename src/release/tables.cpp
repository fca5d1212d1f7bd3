/*
 * Builds the table layouts that order release works with and adds them to the schema registry
 * passed in. registerTables is the entry point: it runs one helper for the stored DataSet tables
 * and one for the Work tables, and each helper hands complete TableDef values to the registry.
 * Layouts used more than once come from functions that return a fresh vector on each call, so no
 * state is shared between tables. srchtemp extends the orders fields and tags of order_entry,
 * which means a change to that layout reaches srchtemp too.
 */
#include "release/tables.h"

#include "order_entry/tables.h"

namespace quorvane::release {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// Shared by the stored miscbtch table and the tmpbatch work table, so a field added, widened or
// dropped here changes both at once. Each entry gives a name, a type letter, a width and a number
// of decimals; numorders, for example, is 12 wide with 3 decimals. Both tables index batchno, so
// that field has to stay in the list.
std::vector<platform::FieldDef> miscbtchFields() {
    return std::vector<platform::FieldDef>{
        {"batchno", 'N', 10, 0}, {"batchdate", 'D', 8, 0},  {"batchtime", 'C', 8, 0},
        {"sales_id", 'C', 3, 0}, {"numorders", 'N', 12, 3}, {"item", 'C', 18, 0},
        {"nla", 'L', 1, 0},
    };
}

void registerDataSetTables(platform::SchemaRegistry& registry) {
    // No tags are listed for this table, so its declaration offers no index on the order number.
    // ordernum is 11 wide, the same as in BkOdrTmp, which lets an order number pass between the
    // two without losing digits.
    registry.add(TableDef{
        .name = "bkrellog",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"relsdate", 'D', 8, 0},
                {"relsbtch", 'N', 9, 0},
                {"rels_notes", 'M', 10, 0},
                {"released", 'L', 1, 0},
                {"split", 'L', 1, 0},
                {"splitbo_no", 'N', 10, 0},
            },
    });
    registry.add(TableDef{
        .name = "miscbtch",
        .database = DatabaseKind::DataSet,
        .fields = miscbtchFields(),
        .tags =
            {
                {"batchno", "batchno"},
            },
    });
}

void registerWorkTables(platform::SchemaRegistry& registry) {
    // onhand, reserved and avail are numeric, but safestk is a character field of 50, so its
    // content must be converted before it can be used in a sum with them. In the same way
    // dispodrnum is text of 10 characters beside the numeric ordernum of 11, so one can't stand in
    // for the other in a comparison.
    registry.add(TableDef{
        .name = "BkOdrTmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},    {"firstname", 'C', 40, 0}, {"lastname", 'C', 40, 0},
                {"company", 'C', 50, 0},    {"item", 'C', 18, 0},      {"quanto", 'N', 10, 0},
                {"schold", 'L', 1, 0},      {"backorderd", 'L', 1, 0}, {"itemnum", 'N', 10, 0},
                {"dispodrnum", 'C', 10, 0}, {"odr_date", 'D', 8, 0},   {"selrls", 'C', 3, 0},
                {"onhand", 'N', 8, 0},      {"reserved", 'N', 8, 0},   {"safestk", 'C', 50, 0},
                {"sku", 'C', 18, 0},        {"setsku", 'L', 1, 0},     {"descrip", 'C', 100, 0},
                {"avail", 'N', 8, 0},       {"rel_notshp", 'I', 4, 0}, {"ordernum", 'N', 11, 0},
            },
        .tags =
            {
                {"custnum", "custnum"},
            },
    });
    // sku, setsku and rel_notshp have the same types and widths as in BkOdrTmp, so values carry
    // over between the two tables unchanged. Keep the pairs in step: an sku widened to 20 only
    // there would no longer fit the 18 characters here.
    registry.add(TableDef{
        .name = "ControlTbl",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"setsku", 'L', 1, 0},
                {"rel_notshp", 'I', 4, 0},
            },
    });
    // Fields and tags both come from the public functions, so another table declared with the same
    // two calls gets an identical layout. They belong together, since the tag keys name fields
    // from that list.
    registry.add(TableDef{
        .name = "srchtemp",
        .database = DatabaseKind::Work,
        .fields = srchtempFields(),
        .tags = srchtempTags(),
    });
    registry.add(TableDef{
        .name = "TempSkuList",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"sku", 'C', 18, 0},
                {"qty", 'N', 8, 0},
                {"saveqty", 'N', 8, 0},
            },
        .tags = {{"sku", "sku"}},
    });
    // The layout is the seven miscbtch fields plus batchtype, eight in all. Because the first part
    // comes from miscbtchFields(), a batch row can be copied between the two tables field by
    // field; only batchtype has no counterpart in miscbtch.
    registry.add(TableDef{
        .name = "tmpbatch",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            miscbtchFields(),
            std::vector<platform::FieldDef>{
                {"batchtype", 'C', 50, 0},
            },
        }),
        .tags =
            {
                {"batchno", "batchno"},
            },
    });
}

}  // namespace

// Joins the order_entry orders fields with release's own. A new name has to be checked against
// both parts, because a field name must be unique within a table. A caller may extend the returned
// vector without affecting the srchtemp registered here.
std::vector<platform::FieldDef> srchtempFields() {
    // The fields ending in _alt aren't always as wide as their plain counterparts, or of the same
    // type. email takes 200 characters and email_alt 50, so an address of 60 fits the first and
    // not the second; entdate is a date while entdat_alt is text of 50. Code that moves values
    // between the two sets has to allow for both differences.
    return platform::joinFields({
        order_entry::ordersFields(),
        std::vector<platform::FieldDef>{
            {"odrtag", 'C', 50, 0},
            {"descline", 'C', 122, 0},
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
            // The customer fields the customer search copies that the lists above lack.
            {"custtype", 'C', 1, 0},
            {"revdate", 'D', 8, 0},
            {"no_case", 'L', 1, 0},
            {"countycode", 'N', 4, 0},
            {"phone2", 'C', 50, 0},
            {"evephone", 'C', 20, 0},
            {"cellphone", 'C', 20, 0},
            {"url", 'C', 50, 0},
            {"noemail_rt", 'L', 1, 0},
            {"donotphone", 'L', 1, 0},
            {"business", 'L', 1, 0},
            {"tax_exempt", 'L', 1, 0},
            {"expcat", 'N', 10, 0},
            {"expdate", 'D', 8, 0},
            {"contact_dt", 'D', 8, 0},
            {"last_rfm", 'C', 50, 0},
            {"cp_type_no", 'N', 10, 0},
            {"cp_expires", 'D', 8, 0},
            {"balance", 'N', 11, 2},
            {"gross", 'N', 12, 2},
            {"ord_freq", 'N', 10, 0},
            {"avgtotal", 'N', 11, 2},
            {"lastodate", 'D', 8, 0},
            {"last_ad", 'C', 9, 0},
            {"archgross", 'N', 12, 2},
            {"archodrfrq", 'N', 10, 0},
            {"archlstodt", 'D', 8, 0},
            {"archlstadv", 'C', 9, 0},
            {"importdate", 'D', 8, 0},
            {"importedby", 'C', 50, 0},
            {"importcode", 'C', 3, 0},
            {"impbatchno", 'N', 10, 0},
            {"lst_wizinv", 'C', 50, 0},
            {"altcustnum", 'C', 50, 0},
            {"webcustnum", 'N', 10, 0},
            {"ncoa_code", 'C', 50, 0},
            {"ncoadate", 'D', 8, 0},
        },
    });
}

// Adds release's tags to those of the orders table. A field used in a key must exist in
// srchtempFields(), so removing or renaming one there means checking the expressions here.
// overnight isn't among the fields that function appends, so its tag relies on
// order_entry::ordersFields() to supply it.
std::vector<platform::TagDef> srchtempTags() {
    // str(value,10) pads a number with leading blanks to ten characters, which makes text order
    // agree with numeric order: unpadded, 10 would sort before 9. With n_onum 42, n_otype 1 and
    // n_sub_onum 3 the key is 30 characters, each number right-aligned in its own ten. fc_onum
    // puts the three characters of fits_crit in front, for 33, so rows group by fits_crit before
    // they are ordered by number. A lookup on the n_onum tag therefore needs the composed key, not
    // the bare number.
    return platform::joinTags({
        order_entry::ordersTags(),
        std::vector<platform::TagDef>{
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
            {"odrtag", "odrtag"},
        },
    });
}

// Both helpers only add to the registry and neither reads it back, so nothing here depends on
// their order. A new table goes into the helper that matches its DatabaseKind.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::release
