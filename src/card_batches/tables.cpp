/*
 * Declares the card-batch tables to a schema registry: three stored tables first, then work
 * tables, many of them built from the column lists of stored tables, orders, customers or payment
 * methods. Column lists and index tags needed in more than one place come from functions that
 * build a fresh vector per call, and a work table joins its own extra columns to them. A change to
 * ccbatchFields() or ccbhinfoFields() therefore reaches the stored table and the work tables based
 * on it together. registerTables() is the entry point and keeps nothing between calls.
 */
#include "card_batches/tables.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "config/tables.h"
#include "customers/tables.h"
#include "order_entry/tables.h"

namespace quorvane::card_batches {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

/// The fields of `from` named, in the order named.
std::vector<platform::FieldDef> fieldsNamed(const std::vector<platform::FieldDef>& from,
                                            std::initializer_list<std::string_view> names) {
    std::vector<platform::FieldDef> fields;
    for (std::string_view name : names) {
        // The comparison is exact, case included, and the first match wins.
        auto it = std::find_if(from.begin(), from.end(),
                               [name](const platform::FieldDef& f) { return f.name == name; });
        // A name absent from the source list stops registration with an exception, so a renamed
        // order column shows up at once instead of leaving a work table without it.
        if (it == from.end()) {
            throw std::logic_error("no field " + std::string(name));
        }
        // Copying the whole definition keeps type, width and decimals equal to those of the source
        // table.
        fields.push_back(*it);
    }
    return fields;
}

/// The fields of `ccbatch` a report or a spreadsheet may carry: neither the security code nor
/// the safe forms of the card number.
std::vector<platform::FieldDef> reportFields() {
    std::vector<platform::FieldDef> fields;
    // The list is a temporary that lives until the loop ends and belongs to this call alone, so
    // the fields that pass can be moved out of it.
    for (platform::FieldDef& field : ccbatchFields()) {
        const std::string_view name = field.name;
        // Of the 47 fields this drops cvv2, cvv2_enc, cardnum_enc, cardnum_hmac, cardnum_first6
        // and cardnum_last4, which leaves 41. The plain cardnum passes because the prefix tested
        // ends in an underscore. The name has to be read before the field is moved from.
        if (name != "cvv2" && !name.starts_with("cvv2_") && !name.starts_with("cardnum_")) {
            fields.push_back(std::move(field));
        }
    }
    return fields;
}

/// The order selection of a card batch, opened under the alias `srchtemp`: every field of
/// the customer, the order's fields the batch screens read, then the selection's own.
void registerSelectionTables(platform::SchemaRegistry& registry) {
    // Both selection layouts get these tags. Neither the order fields picked below nor the
    // selection's own contain custnum, so its tag relies on customers::custFields() to supply the
    // column.
    const std::vector<platform::TagDef> tags = {
        {"selected", "selected"},
        {"odr_date", "odr_date"},
        {"custnum", "custnum"},
        {"ordernum", "ordernum"},
    };
    // A further order column reaches the selection only once its name is added here.
    const std::vector<platform::FieldDef> orderFields =
        fieldsNamed(order_entry::ordersFields(), {"ordernum", "overnight", "odr_total", "odr_date",
                                                  "processed", "settled", "advert", "ccbatchnum"});
    const std::vector<platform::FieldDef> shared = platform::joinFields({
        customers::custFields(),
        orderFields,
        std::vector<platform::FieldDef>{
            {"selected", 'C', 3, 0},
            {"odr_type", 'C', 1, 0},
        },
    });
    registry.add(TableDef{
        .name = "srchtemp_ccbatch",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            shared,
            std::vector<platform::FieldDef>{
                {"card_type", 'C', 1, 0},
                {"mop", 'C', 1, 0},
                {"descline", 'C', 82, 0},
                {"ccprocess", 'C', 20, 0},
            },
        }),
        .tags = tags,
    });
    // Differs from the layout above in what follows the shared fields: paynum and three logicals
    // take the place of card_type, mop and ccprocess. Of the appended columns the two have just
    // descline in common, so code that serves both layouts can count on that one and the shared
    // fields.
    registry.add(TableDef{
        .name = "srchtemp_ccbatch_wexmoor",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            shared,
            std::vector<platform::FieldDef>{
                {"paynum", 'N', 10, 0},
                {"deposit", 'L', 1, 0},
                {"prim_pay", 'L', 1, 0},
                {"sec_pay", 'L', 1, 0},
                {"descline", 'C', 82, 0},
            },
        }),
        .tags = tags,
    });
}

// The width of ccprocess, 20 characters, is written out separately here, in ccbhinfoFields(), in
// temp_cc_processors and in srchtemp_ccbatch. Change all four together, or a processor key may fit
// one table and not another.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "cc_processors",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ccprocess", 'C', 20, 0},
                {"name", 'C', 50, 0},
            },
        .tags =
            {
                {"ccprocess", "ccprocess"},
            },
    });
    registry.add(TableDef{
        .name = "ccbatch",
        .database = DatabaseKind::DataSet,
        .fields = ccbatchFields(),
        .tags = ccbatchTags(),
    });
    registry.add(TableDef{
        .name = "ccbhinfo",
        .database = DatabaseKind::DataSet,
        .fields = ccbhinfoFields(),
        .tags =
            {
                {"ccbatchno", "ccbatchno"},
            },
    });
}

void registerWorkTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "cctemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            ccbhinfoFields(),
            std::vector<platform::FieldDef>{
                {"procstatus", 'C', 12, 0},
                {"descline", 'C', 82, 0},
            },
        }),
        .tags =
            {
                {"ccbatchno", "ccbatchno"},
            },
    });
    // The 41 report fields plus these four give 45 columns. The tags of ccbatch can be reused
    // because no expression among them names a field that reportFields() drops.
    registry.add(TableDef{
        .name = "Reprecs",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            reportFields(),
            std::vector<platform::FieldDef>{
                {"addr", 'C', 70, 0},
                {"zipcode", 'C', 15, 0},
                {"cphone", 'C', 50, 0},
                {"ttype", 'C', 14, 0},
            },
        }),
        .tags = ccbatchTags(),
    });
    registry.add(TableDef{
        .name = "StCur",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"state", 'C', 20, 0},
            },
    });
    // The methodkey tag needs a column of that name from config::pmtmthdsFields(), as the one
    // field added here is the selection mark, kept as three characters and not as a logical.
    registry.add(TableDef{
        .name = "temp_cc",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            config::pmtmthdsFields(),
            std::vector<platform::FieldDef>{
                {"select_cc", 'C', 3, 0},
            },
        }),
        .tags =
            {
                {"methodkey", "methodkey"},
            },
    });
    registry.add(TableDef{
        .name = "temp_cc_processors",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ccprocess", 'C', 20, 0},
                {"selected", 'C', 3, 0},
            },
    });
    // Takes the full order layout and its tags, so a column or tag added to orders appears here
    // without an edit.
    registry.add(TableDef{
        .name = "tmpunlnk",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"othamtfld", 'N', 9, 2},
            },
        }),
        .tags = order_entry::ordersTags(),
    });
}

}  // namespace

// Reprecs takes its columns from this list through a filter on names. A new column that reports
// must not carry has to start with cvv2_ or cardnum_, or be added to the test in reportFields().
std::vector<platform::FieldDef> ccbatchFields() {
    return std::vector<platform::FieldDef>{
        {"ccbatchid", 'N', 10, 0},    {"ccbatchnum", 'N', 15, 0},   {"ordernum", 'N', 11, 0},
        {"custnum", 'N', 10, 0},      {"shiptocust", 'N', 12, 2},   {"ocordernum", 'N', 10, 0},
        {"ocbatchnum", 'N', 4, 0},    {"paynum", 'N', 10, 0},       {"paynumch", 'C', 50, 0},
        {"subpaynum", 'N', 10, 0},    {"mop", 'C', 1, 0},           {"cardnum", 'C', 20, 0},
        {"cardnum_enc", 'M', 10, 0},  {"cardnum_hmac", 'C', 64, 0}, {"cardnum_first6", 'C', 6, 0},
        {"cardnum_last4", 'C', 4, 0}, {"exp", 'C', 4, 0},           {"cardtype", 'C', 1, 0},
        {"cvv2", 'C', 4, 0},          {"cvv2_enc", 'M', 10, 0},     {"odr_total", 'N', 12, 2},
        {"codr_total", 'C', 8, 0},    {"c_odr_num", 'C', 50, 0},    {"c_tax_amt", 'C', 7, 0},
        {"blank1", 'C', 50, 0},       {"firstfield", 'C', 2, 0},    {"transtype", 'C', 150, 0},
        {"clerk", 'C', 50, 0},        {"zip", 'C', 10, 0},          {"addrnum", 'C', 50, 0},
        {"iso_code", 'C', 50, 0},     {"instate", 'L', 1, 0},       {"firstname", 'C', 40, 0},
        {"lastname", 'C', 40, 0},     {"phone", 'C', 60, 0},        {"approval", 'C', 20, 0},
        {"settlapp", 'C', 50, 0},     {"settlecc", 'L', 1, 0},      {"batchdate", 'D', 8, 0},
        {"sales_id", 'C', 3, 0},      {"senttoicv", 'L', 1, 0},     {"processed", 'L', 1, 0},
        {"settled", 'L', 1, 0},       {"failed", 'L', 1, 0},        {"failreas", 'C', 100, 0},
        {"failedtype", 'C', 1, 0},    {"retcounted", 'L', 1, 0},
    };
}

std::vector<platform::FieldDef> ccbhinfoFields() {
    return std::vector<platform::FieldDef>{
        {"ccbatchno", 'N', 10, 0},  {"batchdate", 'D', 8, 0},  {"batchtime", 'C', 8, 0},
        {"settlebtch", 'L', 1, 0},  {"forcesettl", 'L', 1, 0}, {"ccprocess", 'C', 20, 0},
        {"comments", 'C', 200, 0},  {"createdreq", 'L', 1, 0}, {"sentcnt", 'N', 10, 0},
        {"procans", 'L', 1, 0},     {"onhold", 'L', 1, 0},     {"canceled", 'L', 1, 0},
        {"successcnt", 'N', 10, 0}, {"failedcnt", 'N', 10, 0},
    };
}

// A tag may name just those fields that reportFields() lets through, since Reprecs uses these tags
// too. The composite keys turn numbers into text of fixed width so that they sort as numbers: with
// str(...,10), order 42 becomes eight blanks and "42", which sorts before order 100 with seven
// blanks.
std::vector<platform::TagDef> ccbatchTags() {
    return std::vector<platform::TagDef>{
        {"ccbatchid", "ccbatchid"},
        {"ccbatchnum", "ccbatchnum"},
        {"ordernum", "ordernum"},
        {"onumbnum", "str(ordernum,10)+str(ccbatchnum,10)"},
        {"ccbchpaynm", "str(ccbatchnum,10)+str(paynum,10)"},
        {"paynum", "paynum"},
        {"failedtype", "failedtype"},
        {"clerk", "clerk"},
        {"clerk_ff", "clerk+firstfield+str(ccbatchid,10)"},
        {"odrccbsub", "str(ordernum,10)+str(ccbatchnum,10)+str(subpaynum,10)"},
    };
}

// The selection tables come last, and fieldsNamed() may throw there before either of them is
// added. By then the nine tables of the first two steps are already in the registry.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerWorkTables(registry);
    registerSelectionTables(registry);
}

}  // namespace quorvane::card_batches
