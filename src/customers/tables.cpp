/*
 * Fills a schema registry with the customer tables, grouped by the database they belong to:
 * installation, data set or work. Field lists and tag lists come from small functions that build a
 * new vector on each call, so a stored table and its work copies can share one definition and a
 * width changed there reaches them together. `registerTables` is the way in and runs the three
 * groups in turn. The data-set group depends on its own order, because one table is built from the
 * registered definition of another. Field and tag lists from order entry, purchasing, exports and
 * config are joined in where a work table extends theirs.
 */
#include "customers/tables.h"

#include "config/tables.h"
#include "exports/tables.h"
#include "order_entry/tables.h"
#include "purchasing/tables.h"

namespace quorvane::customers {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// One layout serves two registrations, the stored `custcmts` and the work table `ccmtstmp`, so a
// field or tag added here reaches both. `tmpcmts` takes just the fields and lists its own tags, so
// a new tag has to be repeated there.
platform::TableLayout custcmtsLayout() {
    return {.name = "custcmts", .fields = custcmtsFields(), .tags = {{"custcmtnum", "custcmtnum"}}};
}

// Shared by `zipcodes` and `cur_zips`. `temp_cities` adds a column to the same fields and spells
// out the `zipcode` tag itself, so a tag added here does not reach it.
platform::TableLayout zipcodesLayout() {
    return {.name = "zipcodes", .fields = zipcodesFields(), .tags = {{"zipcode", "zipcode"}}};
}

// The program folder's tables.
void registerInstallationTables(platform::SchemaRegistry& registry) {
    registry.add(platform::fromLayout(
        zipcodesLayout(), {.name = "zipcodes", .database = DatabaseKind::Installation}));
}

// The order of the calls matters in one place: `cust_import_file` has to be registered before
// `custdups`, which asks the registry for its fields.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(
        platform::fromLayout(custLayout(), {.name = "cust", .database = DatabaseKind::DataSet}));
    // The columns shared with `cust` have the same type and width here, except `custnum`, which is
    // text of 150 characters against a ten-digit number in `cust`. An import value can therefore
    // be something other than one of our customer numbers and needs converting before it is
    // compared with one. `move` and `nixie` have no column in `cust`. No tags are declared, so
    // there is no key to seek by.
    registry.add(TableDef{
        .name = "cust_import_file",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"lastname", 'C', 15, 0},
                {"firstname", 'C', 15, 0},
                {"company", 'C', 40, 0},
                {"title", 'C', 40, 0},
                {"addr", 'C', 40, 0},
                {"addr2", 'C', 40, 0},
                {"city", 'C', 20, 0},
                {"state", 'C', 2, 0},
                {"zipcode", 'C', 10, 0},
                {"country", 'C', 3, 0},
                {"phone", 'C', 20, 0},
                {"phone2", 'C', 50, 0},
                {"fax", 'C', 20, 0},
                {"email", 'C', 200, 0},
                {"cardtype", 'C', 1, 0},
                {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0},
                {"exp", 'C', 5, 0},
                {"donotmail", 'L', 1, 0},
                {"badaddr", 'L', 1, 0},
                {"donotrent", 'L', 1, 0},
                {"custadvert", 'C', 9, 0},
                {"importcode", 'C', 3, 0},
                {"altcustnum", 'C', 50, 0},
                {"entdate", 'D', 8, 0},
                {"revdate", 'D', 8, 0},
                {"sales_id", 'C', 3, 0},
                {"custnum", 'C', 150, 0},
                {"move", 'C', 150, 0},
                {"ncoadate", 'D', 8, 0},
                {"nixie", 'C', 150, 0},
            },
    });
    registry.add(platform::fromLayout(custcmtsLayout(),
                                      {.name = "custcmts", .database = DatabaseKind::DataSet}));
    // A row the customer import set aside: the import row's fields (the card number in its
    // safe forms, as the layout table holds it) and the day of the import.
    std::vector<platform::FieldDef> custdupsFields = registry.get("cust_import_file").fields();
    // The vector is a copy of the registered list, so adding the date here leaves
    // `cust_import_file` as it was. Because the fields are read back and not retyped, a column
    // added to the import table appears in `custdups` too, ahead of `importdate`.
    custdupsFields.push_back({"importdate", 'D', 8, 0});
    // The list is moved in, so `custdupsFields` must not be read after this call.
    registry.add(TableDef{
        .name = "custdups",
        .database = DatabaseKind::DataSet,
        .fields = std::move(custdupsFields),
    });
    // The tag is written here while the fields come from the shared function, so another table
    // built from that function gets the columns without this index.
    registry.add(TableDef{
        .name = "customer_purchase_types",
        .database = DatabaseKind::DataSet,
        .fields = customerPurchaseTypesFields(),
        .tags =
            {
                {"type_num", "type_num"},
            },
    });
    // Keyed by customer number, as `demographics` further down is, but with a fixed column for
    // each answer. A further question here needs a new column, where `demographics` takes its six
    // options as plain text.
    registry.add(TableDef{
        .name = "demograf",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"custnum", 'N', 10, 0},   {"selection", 'C', 40, 0}, {"artist", 'C', 40, 0},
                {"comments", 'M', 10, 0},  {"rating", 'N', 10, 0},    {"from", 'N', 10, 0},
                {"otherdesc", 'M', 10, 0}, {"radio", 'L', 1, 0},      {"word", 'L', 1, 0},
                {"instore", 'L', 1, 0},    {"live", 'L', 1, 0},       {"fan", 'L', 1, 0},
                {"price", 'L', 1, 0},      {"mail", 'L', 1, 0},       {"internet", 'L', 1, 0},
                {"article", 'L', 1, 0},    {"add", 'L', 1, 0},        {"artist1", 'C', 40, 0},
                {"artist2", 'C', 40, 0},   {"artist3", 'C', 40, 0},   {"cds", 'N', 6, 0},
                {"newage", 'L', 1, 0},     {"classical", 'L', 1, 0},  {"blues", 'L', 1, 0},
                {"world", 'L', 1, 0},      {"altrnative", 'L', 1, 0}, {"celtic", 'L', 1, 0},
                {"flamenco", 'L', 1, 0},   {"jazz", 'L', 1, 0},       {"smooth", 'L', 1, 0},
                {"other", 'L', 1, 0},      {"magazine1", 'C', 40, 0}, {"magazine2", 'C', 40, 0},
                {"radio1", 'C', 40, 0},    {"radio2", 'C', 40, 0},    {"web1", 'C', 40, 0},
                {"web2", 'C', 40, 0},      {"sex", 'N', 10, 0},       {"birth", 'D', 8, 0},
                {"sell", 'N', 10, 0},      {"media", 'C', 10, 0},
            },
        .tags =
            {
                {"custnum", "custnum"},
            },
    });
    // Holds settings and not rows per customer, which is why it has no tags, is to be created when
    // missing and asks for a blank settings row. The caption and list pairs are numbered 1 to 6 in
    // parallel with `option1` to `option6` of `demographics`, so a seventh would need columns in
    // both tables.
    registry.add(TableDef{
        .name = "demographic_options",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"caption1", 'C', 50, 0},
                {"caption2", 'C', 50, 0},
                {"caption3", 'C', 50, 0},
                {"caption4", 'C', 50, 0},
                {"caption5", 'C', 50, 0},
                {"caption6", 'C', 50, 0},
                {"list1", 'C', 254, 0},
                {"list2", 'C', 254, 0},
                {"list3", 'C', 254, 0},
                {"list4", 'C', 254, 0},
                {"list5", 'C', 254, 0},
                {"list6", 'C', 254, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // The option columns are 50 characters wide, the same as the captions in
    // `demographic_options`, while each list there has 254 characters for its whole set of
    // choices. A single choice longer than 50 does not fit in a customer's row.
    registry.add(TableDef{
        .name = "demographics",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"custnum", 'N', 10, 0},
                {"option1", 'C', 50, 0},
                {"option2", 'C', 50, 0},
                {"option3", 'C', 50, 0},
                {"option4", 'C', 50, 0},
                {"option5", 'C', 50, 0},
                {"option6", 'C', 50, 0},
                {"contact", 'L', 1, 0},
                {"notes", 'M', 10, 0},
            },
        .tags =
            {
                {"custnum", "custnum"},
            },
    });
    // Each row is a pair of customers, and the two tags key the pair from either side, so it can
    // be looked up whichever number is known first. `str(...,10)` pads each number to the ten
    // places of its field. Without the padding the pairs 1, 23 and 12, 3 would both give the key
    // "123", and 10 would sort ahead of 9.
    registry.add(TableDef{
        .name = "not_duplicates",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"custnum1", 'N', 10, 0},
                {"custnum2", 'N', 10, 0},
            },
        .tags =
            {
                {"custnum1", "str(custnum1,10)+str(custnum2,10)"},
                {"custnum2", "str(custnum2,10)+str(custnum1,10)"},
            },
    });
    // Two dates are kept beside the two customer numbers, one for each side of the pair. Unlike
    // `not_duplicates` it has no tags, so finding a given pair here means going through the rows.
    registry.add(TableDef{
        .name = "potential_duplicates",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"primecust", 'N', 10, 0},
                {"prevdate", 'D', 8, 0},
                {"dupcust", 'N', 10, 0},
                {"drevdate", 'D', 8, 0},
                {"processed", 'L', 1, 0},
            },
    });
    registry.add(TableDef{
        .name = "rfm_file",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"custnum", 'N', 10, 0},
                {"wtsetnum", 'N', 10, 0},
            },
    });
}

// Nothing here is read back from the registry: shared columns come from the field and layout
// functions. The tables can thus be put in another order among themselves without changing a
// definition.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // Has the single tag `custcmtnum`. `tmpcmts` below has the same columns but five tags, so code
    // that orders comments by date and time needs that one.
    registry.add(platform::fromLayout(custcmtsLayout(),
                                      {.name = "ccmtstmp", .database = DatabaseKind::Work}));
    // The county choice lists a state's counties by name and finds a code passed in.
    registry.add(TableDef{
        .name = "countys_by_state",
        .database = DatabaseKind::Work,
        .fields = config::salestaxByCountyLayout().fields,
        .tags = platform::joinTags({config::salestaxByCountyLayout().tags, {{"county", "county"}}}),
    });
    // Same columns and tag as `zipcodes`, so a row fits from one to the other without cutting.
    registry.add(platform::fromLayout(zipcodesLayout(),
                                      {.name = "cur_zips", .database = DatabaseKind::Work}));
    // Takes the whole of `cust`, tags included, as `temp_cust_matches` does below. A search key
    // that works on `cust` works on these two as well, and a column added to `cust` widens both.
    registry.add(
        platform::fromLayout(custLayout(), {.name = "dupcusts", .database = DatabaseKind::Work}));
    // The filter's list: the order's fields without the card's safe forms and security code
    // (the list and its print never hold them), the customer's fields at the widths of `cust`
    // (so `uppboth` keys as `cust`'s `odrtag` does) and the list line of 117 characters.
    registry.add(TableDef{
        .name = "filttemp",
        .database = DatabaseKind::Work,
        .fields =
            [] {
                // The lambda is called on the spot, which lets the filtered list be built inside
                // the initializer. Column order is the order's fields, then the five from `cust`,
                // then the two for the list.
                std::vector<platform::FieldDef> fields;
                for (const platform::FieldDef& field : order_entry::ordersFields()) {
                    // Fields are left out by exact name, so whatever else order entry adds to its
                    // orders comes through. A new card field that the list must not hold has to be
                    // named here, and in the similar test for `custdtls_itemtemp`.
                    if (field.name != "cardnum_enc" && field.name != "cardnum_hmac" &&
                        field.name != "cardnum_first6" && field.name != "cardnum_last4" &&
                        field.name != "cvv2" && field.name != "cvv2_enc") {
                        fields.push_back(field);
                    }
                }
                // Here the test works the other way round and names what is taken. The definitions
                // are picked out of `custFields()` instead of being typed again, so their widths
                // follow `cust` by themselves: two names of 15 characters make an `uppboth` key of
                // 30. `push_back` does not look for a name that is already in the list.
                for (const platform::FieldDef& field : custFields()) {
                    if (field.name == "lastname" || field.name == "firstname" ||
                        field.name == "city" || field.name == "phone" || field.name == "active") {
                        fields.push_back(field);
                    }
                }
                fields.push_back({"selected", 'C', 3, 0});
                fields.push_back({"listbox", 'C', 117, 0});
                return fields;
            }(),
        .tags = platform::joinTags({
            order_entry::ordersTags(),
            std::vector<platform::TagDef>{
                {"uppboth", "upper(lastname)+upper(firstname)"},
            },
        }),
    });
    registry.add(TableDef{
        .name = "itemtemp",
        .database = DatabaseKind::Work,
        .fields = itemtempFields(),
        .tags = itemtempTags(),
    });
    // Text columns are wider than in `cust`: last name 40 against 15, address 70 against 40, city
    // 60 against 20, state 20 against 2. A last name of 25 letters fits here but not in `cust`, so
    // a value has to be checked or cut before it goes there. `custnum` is numeric, unlike the text
    // column of the import table.
    registry.add(TableDef{
        .name = "NCOA_UPDATE_CURSOR",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},
                {"move", 'C', 50, 0},
                {"ncoadate", 'D', 8, 0},
                {"nixie", 'C', 50, 0},
            },
    });
    // The names have 12 characters here against 15 in `cust`, and the company 12 against 40. A
    // 15-letter last name loses its final three letters, so rows are to be matched to customers by
    // `custnum` and not by name.
    registry.add(TableDef{
        .name = "ShpToTmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},
                {"lastname", 'C', 12, 0},
                {"firstname", 'C', 12, 0},
                {"company", 'C', 12, 0},
                {"ordernum", 'N', 11, 0},
                {"odr_date", 'D', 8, 0},
                {"shiptocust", 'N', 12, 2},
            },
    });
    // The title is joined after the fields of the exports module, so a change to that module's
    // list carries over here without an edit.
    registry.add(TableDef{
        .name = "temp_cat_hist",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            exports::catalogsSentToCustsFields(),
            std::vector<platform::FieldDef>{
                {"cattitle", 'C', 80, 0},
            },
        }),
    });
    // Adds a logical column for marking rows to the ZIP code fields. This is why it cannot be
    // registered straight from `zipcodesLayout()` as `cur_zips` is.
    registry.add(TableDef{
        .name = "temp_cities",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            zipcodesFields(),
            std::vector<platform::FieldDef>{
                {"sel_record", 'L', 1, 0},
            },
        }),
        .tags =
            {
                {"zipcode", "zipcode"},
            },
    });
    registry.add(platform::fromLayout(
        custLayout(), {.name = "temp_cust_matches", .database = DatabaseKind::Work}));
    // The layout belongs to purchasing, so its columns and tags change with that module and not
    // with this one.
    registry.add(platform::fromLayout(
        purchasing::allitemsLayout(),
        {.name = "temp_select_items_for_filter", .database = DatabaseKind::Work}));
    registry.add(TableDef{
        .name = "tempcmts",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custcomm", 'M', 10, 0},
            },
    });
    // `dtos` turns a date into YYYYMMDD text, so joining the time to it gives one key that sorts
    // by moment: 5 March 2024 at 09:07:00 becomes "2024030509:07:00". This holds as long as `time`
    // is written with leading zeros on a 24-hour clock. `datetimeds` uses the same expression and
    // differs in its flag.
    registry.add(TableDef{
        .name = "tmpcmts",
        .database = DatabaseKind::Work,
        .fields = custcmtsFields(),
        .tags =
            {
                {"custcmtnum", "custcmtnum"},
                {"ordernum", "ordernum"},
                {"sales_id", "sales_id"},
                {"datetime", "dtos(entdate)+time"},
                {"datetimeds", "dtos(entdate)+time", true},
            },
    });
    // The order lines of the customer details print: every field of the order but the card
    // secrets, then the line, its description (room for the certificate suffix) and total.
    std::vector<platform::FieldDef> custdtlsFields;
    // Unlike `filttemp`, this test lets `cardnum_first6` and `cardnum_last4` through, so the print
    // has those digits to show. The two lists of names are separate and have to be kept in step by
    // hand.
    for (const platform::FieldDef& field : order_entry::ordersFields()) {
        if (field.name != "cardnum_enc" && field.name != "cardnum_hmac" && field.name != "cvv2" &&
            field.name != "cvv2_enc") {
            custdtlsFields.push_back(field);
        }
    }
    // These columns are typed out and not taken from `itemsFields()`, so a width changed in order
    // entry has to be changed here too. `desc` has 120 characters against 29 in `itemtemp`.
    for (const platform::FieldDef& field : std::vector<platform::FieldDef>{
             {"itemnum", 'N', 10, 0},
             {"item", 'C', 18, 0},
             {"it_unlist", 'N', 9, 2},
             {"taxable", 'L', 1, 0},
             {"discount", 'N', 10, 2},
             {"quanto", 'N', 10, 0},
             {"desc", 'C', 120, 0},
             {"itemtotal", 'N', 12, 2},
         }) {
        custdtlsFields.push_back(field);
    }
    // With no tags there is no index order to read the lines by. The field list is moved in and
    // must not be used afterwards.
    registry.add(TableDef{
        .name = "custdtls_itemtemp",
        .database = DatabaseKind::Work,
        .fields = std::move(custdtlsFields),
    });
}

}  // namespace

// The base of `cust`, `dupcusts` and `temp_cust_matches`, and the source of five columns of
// `filttemp`. Tag expressions name these fields inside strings, so the compiler does not notice a
// renamed field: `custTags()` and the name test for `filttemp` have to be changed along with it.
// The width of `lastname` is also part of the joined keys.
std::vector<platform::FieldDef> custFields() {
    return std::vector<platform::FieldDef>{
        {"custnum", 'N', 10, 0},      {"custtype", 'C', 1, 0},       {"active", 'L', 1, 0},
        {"sales_id", 'C', 3, 0},      {"entdate", 'D', 8, 0},        {"revdate", 'D', 8, 0},
        {"no_case", 'L', 1, 0},       {"title", 'C', 40, 0},         {"salutation", 'C', 50, 0},
        {"firstname", 'C', 15, 0},    {"lastname", 'C', 15, 0},      {"company", 'C', 40, 0},
        {"addr", 'C', 40, 0},         {"addr2", 'C', 40, 0},         {"city", 'C', 20, 0},
        {"state", 'C', 2, 0},         {"zipcode", 'C', 10, 0},       {"province", 'C', 50, 0},
        {"country", 'C', 3, 0},       {"countycode", 'N', 4, 0},     {"phone", 'C', 20, 0},
        {"phone2", 'C', 50, 0},       {"evephone", 'C', 20, 0},      {"cellphone", 'C', 20, 0},
        {"fax", 'C', 20, 0},          {"email", 'C', 200, 0},        {"url", 'C', 50, 0},
        {"donotmail", 'L', 1, 0},     {"donotrent", 'L', 1, 0},      {"badaddr", 'L', 1, 0},
        {"ok2email", 'L', 1, 0},      {"noemail_rt", 'L', 1, 0},     {"donotphone", 'L', 1, 0},
        {"business", 'L', 1, 0},      {"tax_exempt", 'L', 1, 0},     {"custadvert", 'C', 9, 0},
        {"expcat", 'N', 10, 0},       {"expdate", 'D', 8, 0},        {"contact_dt", 'D', 8, 0},
        {"last_rfm", 'C', 50, 0},     {"cp_type_no", 'N', 10, 0},    {"cp_expires", 'D', 8, 0},
        {"cardtype", 'C', 1, 0},      {"cardnum", 'C', 20, 0},       {"cardnum_enc", 'M', 10, 0},
        {"cardnum_hmac", 'C', 64, 0}, {"cardnum_first6", 'C', 6, 0}, {"cardnum_last4", 'C', 4, 0},
        {"exp", 'C', 5, 0},           {"cvv2", 'C', 4, 0},           {"cvv2_enc", 'M', 10, 0},
        {"termsdesc", 'C', 50, 0},    {"balance", 'N', 11, 2},       {"gross", 'N', 12, 2},
        {"ord_freq", 'N', 10, 0},     {"avgtotal", 'N', 11, 2},      {"lastodate", 'D', 8, 0},
        {"last_ad", 'C', 9, 0},       {"archgross", 'N', 12, 2},     {"archodrfrq", 'N', 10, 0},
        {"archlstodt", 'D', 8, 0},    {"archlstadv", 'C', 9, 0},     {"importdate", 'D', 8, 0},
        {"importedby", 'C', 50, 0},   {"importcode", 'C', 3, 0},     {"impbatchno", 'N', 10, 0},
        {"lst_wizinv", 'C', 50, 0},   {"altcustnum", 'C', 50, 0},    {"webcustnum", 'N', 10, 0},
        {"ncoa_code", 'C', 50, 0},    {"ncoadate", 'D', 8, 0},       {"comments", 'M', 10, 0},
        {"saleid_alt", 'C', 50, 0},
    };
}

// Date and time are two columns, which is why `tmpcmts` joins them for its date order. Three
// tables are built from this list: `custcmts`, `ccmtstmp` and `tmpcmts`.
std::vector<platform::FieldDef> custcmtsFields() {
    // title is C(100): order entry's reason titles run to 63 characters; typed titles are
    // still cut to 60 by the comment form.
    return std::vector<platform::FieldDef>{
        {"custcmtnum", 'N', 10, 0}, {"custnum", 'N', 10, 0},  {"title", 'C', 100, 0},
        {"comments", 'M', 10, 0},   {"entdate", 'D', 8, 0},   {"time", 'C', 8, 0},
        {"sales_id", 'C', 3, 0},    {"ordernum", 'N', 10, 0}, {"editable", 'L', 1, 0},
        {"cstdisplay", 'L', 1, 0},
    };
}

// The two `prcnt` columns keep four decimals and `club2ship` keeps two. A value such as 0.0825 is
// held exactly in the former but would have to be rounded in the latter.
std::vector<platform::FieldDef> customerPurchaseTypesFields() {
    return std::vector<platform::FieldDef>{
        {"type_num", 'N', 10, 0},   {"purch_type", 'C', 15, 0}, {"advert", 'C', 9, 0},
        {"set_advert", 'L', 1, 0},  {"wholesale", 'L', 1, 0},   {"club1", 'L', 1, 0},
        {"club1prcnt", 'N', 10, 4}, {"club2", 'L', 1, 0},       {"club2ship", 'N', 12, 2},
        {"club2prcnt", 'N', 10, 4},
    };
}

// The fields of an order item come first, then thirteen columns for the work table. `dropship` is
// among them and the `not_dropsh` tag needs it, so the two have to stay together.
std::vector<platform::FieldDef> itemtempFields() {
    return platform::joinFields({
        order_entry::itemsFields(),
        std::vector<platform::FieldDef>{
            {"desc", 'C', 29, 0},
            {"itemtotal", 'N', 12, 2},
            {"editprice", 'L', 1, 0},
            {"schrgadded", 'L', 1, 0},
            {"applitmdis", 'L', 1, 0},
            {"it_gcnum", 'C', 10, 0},
            {"il_lot", 'C', 10, 0},
            {"dropship", 'L', 1, 0},
            {"vendor_num", 'N', 8, 0},
            {"descline", 'C', 91, 0},
            {"selitem", 'L', 1, 0},
            {"ocordernum", 'N', 10, 0},
            {"ocitemnum", 'N', 10, 0},
        },
    });
}

// City, state and ZIP code are wider than in `cust`: 60, 20 and 15 characters against 20, 2 and
// 10. A city name of 30 letters can stand in this table and still not fit the customer's row.
std::vector<platform::FieldDef> zipcodesFields() {
    return std::vector<platform::FieldDef>{
        {"zipcode", 'C', 15, 0},  {"city", 'C', 60, 0},       {"state", 'C', 20, 0},
        {"province", 'C', 50, 0}, {"cityadd_by", 'C', 50, 0}, {"cityadd_dt", 'D', 8, 0},
    };
}

// A seek has to build its value with the same expression as the tag. `lastname` needs the name in
// capitals, `sbzipcode` the first five characters (98101-1234 is found as 98101), and `cardnum` is
// keyed on `cardnum_hmac`, so the plain number does not match. `impdup` joins 5, 15 and 5
// characters into a key of 25, which relies on the last name keeping its padding to the full width
// of its field.
std::vector<platform::TagDef> custTags() {
    return std::vector<platform::TagDef>{
        {"custnum", "custnum"},     {"lastname", "upper(lastname)"},
        {"zipcode", "zipcode"},     {"sbzipcode", "left(zipcode,5)"},
        {"lastodate", "lastodate"}, {"custadvert", "custadvert"},
        {"custtype", "custtype"},   {"entdate", "entdate"},
        {"state", "state"},         {"sales_id", "sales_id"},
        {"active", "active"},       {"business", "business"},
        {"donotmail", "donotmail"}, {"badaddr", "badaddr"},
        {"donotrent", "donotrent"}, {"ord_freq", "ord_freq"},
        {"gross", "gross"},         {"contact_dt", "contact_dt"},
        {"phone", "phone"},         {"cardnum", "cardnum_hmac"},
        // The customer search compares and orders through these keys.
        {"sndx_last", "soundex(lastname)"},
        {"sndx_comp", "soundex(company)"},
        {"upcompany", "upper(company)"},
        {"odrtag", "upper(lastname)+upper(firstname)"},
        // The customer import's duplicate rule: ZIP5, last name and five address characters,
        // case counting, found by one seek.
        {"impdup", "left(zipcode,5)+lastname+left(addr,5)"},
    };
}

// `backorderd`, `it_status` and `sortorder` are not among the columns `itemtempFields()` adds, so
// they have to come from the order item fields. `disporder` groups lines by status and then sorts
// by number: `str` right-aligns the number, so 9 comes before 10 within one status, where plain
// text would put 10 first.
std::vector<platform::TagDef> itemtempTags() {
    return platform::joinTags({
        order_entry::itemsTags(),
        std::vector<platform::TagDef>{
            {"backorderd", "backorderd"},
            {"it_status", "it_status"},
            {"sortorder", "sortorder"},
            {"disporder", "it_status+str(sortorder)"},
            {"not_dropsh", "!dropship"},
        },
    });
}

// Puts `custFields()` and `custTags()` together so that tables made from it cannot have the one
// without the other. A table that needs extra columns starts from `custFields()` instead, as
// `filttemp` does.
platform::TableLayout custLayout() {
    return {.name = "cust", .fields = custFields(), .tags = custTags()};
}

// Everything goes into the registry passed in and no state is kept here, so a second, empty
// registry would get the same set of tables.
void registerTables(platform::SchemaRegistry& registry) {
    registerInstallationTables(registry);
    registerDataSetTables(registry);
    registerWorkTables(registry);
}

}  // namespace quorvane::customers
