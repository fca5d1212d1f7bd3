/*
 * Declares the club tables, both the stored ones of the data set and the work tables that runs,
 * lists and reports fill. registerTables is the entry point and passes one registry through five
 * helpers, grouped by use. Field lists and tags needed by more than one table come from small
 * functions, so a stored table and its work copies change together. Other lists are borrowed from
 * the customer, order, card batch and shipping modules, which means a change there alters the work
 * tables here too.
 */
#include "clubs/tables.h"

#include "card_batches/tables.h"
#include "core/tables.h"
#include "customers/tables.h"
#include "order_entry/tables.h"
#include "shipping/tables.h"

namespace quorvane::clubs {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// The pended and on-hold lists' order.
constexpr const char* kHoldNameKey = "upper(hold_code)+upper(lastname)+upper(firstname)";

// Shared by the stored clubitem and its work copy tmpclubitm, so both can be looked up by line
// number or by club number.
std::vector<platform::TagDef> clubitemTags() {
    return std::vector<platform::TagDef>{
        {"ocitemnum", "ocitemnum"},
        {"ocnum", "ocnum"},
    };
}

// Shared by clubs and temp_onhold_clubs, which adds a name order of its own to these two.
std::vector<platform::TagDef> clubsTags() {
    return std::vector<platform::TagDef>{
        {"ocnum", "ocnum"},
        {"custnum", "custnum"},
    };
}

// Name, fields and tag of a club batch record in one place. The stored clubinfo and the work table
// clubtmp1 are both made from it, each with its own name and database.
platform::TableLayout clubinfoLayout() {
    return {.name = "clubinfo", .fields = clubinfoFields(), .tags = {{"clubatchno", "clubatchno"}}};
}

// The tables kept in the data set. A field definition gives name, type letter, width and decimals:
// C is text, N a number, D a date, L a logical and M a memo.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    // Has all the fields and tags of ccbatch plus deletedate, so a row of ccbatch fits in whole
    // and the date is the only thing to add.
    registry.add(TableDef{
        .name = "ccbatdel",
        .database = DatabaseKind::DataSet,
        .fields = platform::joinFields({
            card_batches::ccbatchFields(),
            std::vector<platform::FieldDef>{
                {"deletedate", 'D', 8, 0},
            },
        }),
        .tags = card_batches::ccbatchTags(),
    });
    registry.add(platform::fromLayout(clubinfoLayout(),
                                      {.name = "clubinfo", .database = DatabaseKind::DataSet}));
    // The lines of the clubs, tied to their club by ocnum. The field list is shared with
    // tmpclubitm.
    registry.add(TableDef{
        .name = "clubitem",
        .database = DatabaseKind::DataSet,
        .fields = clubitemFields(),
        .tags = clubitemTags(),
    });
    // The memberships themselves; ocnum is the club's number and custnum the customer it belongs
    // to, each with a tag.
    registry.add(TableDef{
        .name = "clubs",
        .database = DatabaseKind::DataSet,
        .fields = clubsFields(),
        .tags = clubsTags(),
    });
    // The batches of a month order, keyed by order and batch number together. The tag turns both
    // into text of fixed width, so that text order is number order: order 12, batch 3 becomes
    // eight blanks, "12", three blanks and "3", and sorts before batch 10.
    registry.add(TableDef{
        .name = "ocbatch",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ocordernum", 'N', 10, 0},
                {"ocbatchnum", 'N', 4, 0},
                {"orvlnum", 'N', 10, 0},
                {"exclflma", 'L', 1, 0},
                {"onlyfl", 'L', 1, 0},
                {"onlyma", 'L', 1, 0},
                {"excludega", 'L', 1, 0},
                {"flposstore", 'C', 50, 0},
                {"otposstore", 'C', 50, 0},
            },
        .tags =
            {
                {"ordbatch", "str(ocordernum,10)+str(ocbatchnum,4)"},
            },
    });
    // Where the month clubs' ship files are written: empty for the `shipfile` folder of
    // the data set's own folder.
    registry.add(TableDef{
        .name = "settings_month_clubs",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"shipfldr", 'C', 254, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // The item lines of a month order, which they name in ocordernum. The only tag is on
    // ocitemnum, so there is no key here for finding the lines by order.
    registry.add(TableDef{
        .name = "ocitems",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ocordernum", 'N', 10, 0},
                {"ocitemnum", 'N', 10, 0},
                {"item", 'C', 18, 0},
                {"quanto", 'N', 10, 0},
                {"it_unlist", 'N', 9, 2},
                {"taxable", 'L', 1, 0},
            },
        .tags =
            {
                {"ocitemnum", "ocitemnum"},
            },
    });
    // One row per month order; ocbatch and ocitems point to it with ocordernum. The club's name
    // stands here next to its number orvlnum, as wide as in orvello. The fields addorders,
    // proc_cc, ctshipfile and prtwo are dates, while ccprocd is a logical.
    registry.add(TableDef{
        .name = "ocords",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ocordernum", 'N', 10, 0},
                {"orvlnum", 'N', 10, 0},
                {"orvlname", 'C', 50, 0},
                {"ocmonth", 'C', 50, 0},
                {"ocmonthno", 'N', 10, 0},
                {"ocyear", 'N', 10, 0},
                {"oclastdate", 'D', 8, 0},
                {"ocbatchcnt", 'N', 10, 0},
                {"shipvia", 'N', 10, 0},
                {"crzeroval", 'L', 1, 0},
                {"ocinstsku", 'C', 50, 0},
                {"ocoutstsku", 'C', 50, 0},
                {"ocshipsku", 'C', 50, 0},
                {"addorders", 'D', 8, 0},
                {"proc_cc", 'D', 8, 0},
                {"ccprocd", 'L', 1, 0},
                {"ctshipfile", 'D', 8, 0},
                {"prtwo", 'D', 8, 0},
            },
        .tags =
            {
                {"ocordernum", "ocordernum"},
            },
    });
    // The month clubs, found by number or by name. The name is 50 characters here, in ocords and
    // in orvltmp; the three widths have to stay equal for a name to be copied whole.
    registry.add(TableDef{
        .name = "orvello",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"orvlnum", 'N', 10, 0},
                {"orvlname", 'C', 50, 0},
                {"nummonths", 'N', 10, 0},
                {"active", 'L', 1, 0},
                {"secondary", 'L', 1, 0},
                {"forceship", 'C', 1, 0},
            },
        .tags =
            {
                {"orvlnum", "orvlnum"},
                {"orvlname", "orvlname"},
            },
    });
    // The members of the month clubs: each row ties a customer (custnum) to a club (orvlnum). Many
    // names are the same as in clubs, but the tables are separate and their widths and types are
    // kept by hand, for example ochold_res as 50 characters where clubs has the memo hold_reasn.
    registry.add(TableDef{
        .name = "orvlcust",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ocnum", 'N', 10, 0},      {"custnum", 'N', 10, 0},   {"orvlnum", 'N', 10, 0},
                {"secondary", 'L', 1, 0},   {"oc_su", 'D', 8, 0},      {"oc_start", 'D', 8, 0},
                {"oc_end", 'D', 8, 0},      {"ocodr_st", 'C', 1, 0},   {"ocmop", 'C', 1, 0},
                {"forcecc", 'L', 1, 0},     {"giftmember", 'L', 1, 0}, {"ocshiptoct", 'N', 10, 0},
                {"ocshipst", 'C', 2, 0},    {"forceabs", 'L', 1, 0},   {"forceups", 'L', 1, 0},
                {"onhold", 'L', 1, 0},      {"ochold_st", 'D', 8, 0},  {"ochold_end", 'D', 8, 0},
                {"ochold_res", 'C', 50, 0}, {"occanceldt", 'D', 8, 0}, {"occancelby", 'C', 3, 0},
                {"ocsales_id", 'C', 3, 0},  {"ocsalesid2", 'C', 3, 0}, {"ocsalesid3", 'C', 3, 0},
                {"ocadvert", 'C', 50, 0},   {"xfer_from", 'N', 10, 0},
            },
        .tags =
            {
                {"ocnum", "ocnum"},
                {"custnum", "custnum"},
            },
    });
}

// Club batches and the summaries of a club run.
void registerClubBatchTables(platform::SchemaRegistry& registry) {
    // A batch record with a status and a line of text added. These two exist only in the work
    // table and are not in the stored clubinfo.
    registry.add(TableDef{
        .name = "clubtemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            clubinfoFields(),
            std::vector<platform::FieldDef>{
                {"procstatus", 'C', 10, 0},
                {"descline", 'C', 80, 0},
            },
        }),
        .tags =
            {
                {"clubatchno", "clubatchno"},
            },
    });
    // A plain work copy of clubinfo, without the extra fields of clubtemp.
    registry.add(platform::fromLayout(clubinfoLayout(),
                                      {.name = "clubtmp1", .database = DatabaseKind::Work}));
    // Counts and amounts of one batch, side by side in one row: the card results, checks, M.O. and
    // P.O., then the shipments. ocbatchnum is as wide as in ocbatch. There is no tag, so rows are
    // read in their natural order. The batch summary layout prints from these field names.
    registry.add(TableDef{
        .name = "ocsumm",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ccproccnt", 'N', 8, 0},  {"ccprocamt", 'N', 12, 2}, {"ccfailcnt", 'N', 8, 0},
                {"ccfailamt", 'N', 12, 2}, {"badcardcnt", 'N', 8, 0}, {"badcardamt", 'N', 12, 2},
                {"badexpcnt", 'N', 8, 0},  {"badexpamt", 'N', 12, 2}, {"badamtcnt", 'N', 8, 0},
                {"badamtamt", 'N', 12, 2}, {"checkcnt", 'N', 8, 0},   {"checkamt", 'N', 12, 2},
                {"mocnt", 'N', 8, 0},      {"moamt", 'N', 12, 2},     {"pocnt", 'N', 8, 0},
                {"poamt", 'N', 12, 2},     {"instatecnt", 'N', 8, 0}, {"outstatecnt", 'N', 8, 0},
                {"upscnt", 'N', 8, 0},     {"upscnto", 'N', 8, 0},    {"upscntg", 'N', 8, 0},
                {"upscntn", 'N', 8, 0},    {"upscnts", 'N', 8, 0},    {"abcnt", 'N', 8, 0},
                {"abcnto", 'N', 8, 0},     {"abcntg", 'N', 8, 0},     {"abcntn", 'N', 8, 0},
                {"abcnts", 'N', 8, 0},     {"ocbatchnum", 'N', 4, 0},
            },
    });
    // A short list of clubs ordered by name. lastdate is text of 50 characters, not a date, so it
    // must not be compared or sorted as one.
    registry.add(TableDef{
        .name = "orvltmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"orvlname", 'C', 50, 0},
                {"orvlnum", 'N', 10, 0},
                {"lastdate", 'C', 50, 0},
            },
        .tags =
            {
                {"orvlname", "orvlname"},
            },
    });
    // The exceptions with the customer's name joined on. The exceptions report prints firstname
    // and lastname from here; both may be blank.
    registry.add(TableDef{
        .name = "temp_rc_excepts",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            core::replenishmentClubExceptionsFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
            },
        }),
        .tags = core::replenishmentClubExceptionsTags(),
    });
}

// The customers, clubs, orders and lines a club run works through.
void registerClubOrderTables(platform::SchemaRegistry& registry) {
    // The rows of the member list. The first tag sorts by the text crnthold and then by last name,
    // so members with the same hold text stand together. crnthold is three characters wide, which
    // gives each last name the same starting place in the key.
    registry.add(TableDef{
        .name = "occsttmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},
                {"active", 'L', 1, 0},
                {"custtype", 'C', 1, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"company", 'C', 50, 0},
                {"orvlnum", 'N', 10, 0},
                {"ocnum", 'N', 10, 0},
                {"oc_su", 'D', 8, 0},
                {"oc_start", 'D', 8, 0},
                {"oc_end", 'D', 8, 0},
                {"ochold_res", 'C', 50, 0},
                {"onhold", 'L', 1, 0},
                {"crnthold", 'C', 3, 0},
                {"ochold_st", 'D', 8, 0},
                {"ochold_end", 'D', 8, 0},
                {"ocshiptoct", 'N', 10, 0},
            },
        .tags =
            {
                {"crntholdlastname", "crnthold+lastname"},
                {"custnum", "custnum"},
            },
    });
    // One row per order item, with the customer, ship-to, payment and total fields of the order
    // repeated beside it. The work orders report can so print a whole order from this table alone,
    // taking its group header from any of the order's rows. The ship-to fields start with sh and
    // are often narrower than the customer's own: shlastname has 25 characters, lastname 40. The
    // tags are those of the item table.
    registry.add(TableDef{
        .name = "ocwotmp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::itemsFields(),
            std::vector<platform::FieldDef>{
                {"custnum", 'N', 10, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"salutation", 'C', 50, 0},
                {"company", 'C', 50, 0},
                {"title", 'C', 60, 0},
                {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},
                {"country", 'C', 40, 0},
                {"phone", 'C', 60, 0},
                {"fax", 'C', 20, 0},
                {"sales_id", 'C', 3, 0},
                {"shlastname", 'C', 25, 0},
                {"shfirstname", 'C', 50, 0},
                {"shsalutation", 'C', 50, 0},
                {"shcompany", 'C', 30, 0},
                {"shaddr", 'C', 40, 0},
                {"shaddr2", 'C', 40, 0},
                {"shcity", 'C', 20, 0},
                {"shstate", 'C', 2, 0},
                {"shzipcode", 'C', 10, 0},
                {"shcountry", 'C', 20, 0},
                {"shphone", 'C', 15, 0},
                {"shfax", 'C', 50, 0},
                {"odr_date", 'D', 8, 0},
                {"odr_comm", 'M', 10, 0},
                {"advert", 'C', 9, 0},
                {"holduntil", 'D', 8, 0},
                {"holdreason", 'C', 50, 0},
                {"mop", 'C', 1, 0},
                {"cardnum", 'C', 20, 0},
                {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0},
                {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0},
                {"exp", 'C', 5, 0},
                {"cardtype", 'C', 16, 0},
                {"shipping", 'N', 12, 2},
                {"subtotal", 'N', 12, 2},
                {"odr_total", 'N', 12, 2},
                {"approval", 'C', 20, 0},
                {"tax", 'C', 9, 0},
                {"printed", 'L', 1, 0},
                {"print_dt", 'D', 8, 0},
                {"print_tm", 'C', 50, 0},
                {"shiptocust", 'N', 12, 2},
                {"taxstate", 'C', 2, 0},
                {"posstore", 'C', 50, 0},
                {"itemtotal", 'N', 12, 2},
                {"desc", 'C', 100, 0},
                {"revised", 'C', 8, 0},
                // Holds the longest ship group's caption whole ("Airborne - Gift Member").
                {"shipfile", 'C', 22, 0},
            },
        }),
        .tags = order_entry::itemsTags(),
    });
    // A club row with the customer's name and phone added, as the on-hold report needs them. The
    // added names are also what the holdname key sorts by, so they have to be filled in for that
    // order to mean anything.
    registry.add(TableDef{
        .name = "temp_onhold_clubs",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            clubsFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"phone", 'C', 60, 0},
            },
        }),
        .tags = platform::joinTags({clubsTags(), {{"holdname", kHoldNameKey}}}),
    });
    // The pended memberships with the customer and card fields beside them. The list is written
    // out here and not taken from clubsFields, so a width changed there has to be changed here as
    // well. The hold reason is a memo, so a long reason is kept whole.
    registry.add(TableDef{
        .name = "temp_pended",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"custnum", 'N', 10, 0},      {"cardtype", 'C', 16, 0},
                {"cardnum", 'C', 20, 0},      {"cardnum_enc", 'M', 10, 0},
                {"cardnum_hmac", 'C', 64, 0}, {"cardnum_first6", 'C', 6, 0},
                {"cardnum_last4", 'C', 4, 0}, {"exp", 'C', 5, 0},
                {"lastname", 'C', 40, 0},     {"firstname", 'C', 40, 0},
                {"company", 'C', 50, 0},      {"phone", 'C', 60, 0},
                {"city", 'C', 60, 0},         {"state", 'C', 20, 0},
                {"ocnum", 'N', 10, 0},        {"oc_start", 'D', 8, 0},
                {"oc_end", 'D', 8, 0},        {"freq_weeks", 'N', 4, 0},
                {"nextduedat", 'D', 8, 0},    {"ocmop", 'C', 1, 0},
                {"forcecc", 'L', 1, 0},       {"ocshiptoct", 'N', 10, 0},
                {"giftmember", 'L', 1, 0},    {"prevnxtdat", 'D', 8, 0},
                {"hold_code", 'C', 20, 0},    {"hold_reasn", 'M', 10, 0},
            },
        .tags = {{"holdname", kHoldNameKey}},
    });
    // The summary of a run: all customer fields, then one order's figures. The club's number is
    // called rpclubnum here, where the selection tables say ocnum, and the run summary layout
    // tells the two apart by that name.
    registry.add(TableDef{
        .name = "TempOrd",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            customers::custFields(),
            std::vector<platform::FieldDef>{
                {"printed", 'L', 1, 0},
                {"custname", 'C', 30, 0},
                {"rpclubnum", 'N', 10, 0},
                {"ordernum", 'N', 11, 0},
                {"odr_total", 'N', 12, 2},
                {"itemcnt", 'N', 4, 0},
                {"last_date", 'D', 8, 0},
                {"num_days", 'N', 5, 0},
                {"date_type", 'C', 5, 0},
                {"fxshipdate", 'D', 8, 0},
                // As wide as orders.shiptrack.
                {"shiptrack", 'C', 30, 0},
                {"overnight", 'L', 1, 0},
            },
        }),
        // The run summary is read in customer order only: the customer table's other keys
        // would each be worked out row by row for nothing.
        .tags = {{"custnum", "custnum"}},
    });
    // The club's lines with the item's description and tax flag added, and addedchild as a mark of
    // its own. Those three have no place in the stored clubitem.
    registry.add(TableDef{
        .name = "tmpclubitm",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            clubitemFields(),
            std::vector<platform::FieldDef>{
                {"desc", 'C', 100, 0},
                {"taxable", 'L', 1, 0},
                {"addedchild", 'L', 1, 0},
            },
        }),
        .tags = clubitemTags(),
    });
}

// Shipping files, county taxes and SKUs looked up for club orders.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // AbsTemp and UpsTemp are made from the same shipping layout and differ only in name, so code
    // that fills one fits the other.
    registry.add(platform::fromLayout(shipping::shiptempLayout(),
                                      {.name = "AbsTemp", .database = DatabaseKind::Work}));
    // Tax rates by zip code. The rate has three decimals, so 8.125 is kept as it is; with two it
    // would lose its last digit.
    registry.add(TableDef{
        .name = "CountyTax",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"cntytxrate", 'N', 7, 3},
                {"countycode", 'N', 6, 0},
                {"zipcode", 'C', 15, 0},
            },
    });
    // Item data looked up for an order line. The price unlist has three decimals, while it_unlist
    // in ocitems has two, so a price such as 1.125 does not fit there unrounded. item is 18
    // characters, as in ocitems and clubitem.
    registry.add(TableDef{
        .name = "skusql",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"item", 'C', 18, 0},
                {"desc", 'C', 100, 0},
                {"active", 'L', 1, 0},
                {"defaultqty", 'N', 5, 0},
                {"taxable", 'L', 1, 0},
                {"editprice", 'L', 1, 0},
                {"unlist", 'N', 10, 3},
                {"giftctflag", 'L', 1, 0},
                {"reserved", 'N', 8, 0},
                {"onhand", 'N', 8, 0},
                {"itemnotes", 'M', 10, 0},
                {"surcharge", 'C', 18, 0},
                {"bkodrcmts", 'M', 10, 0},
                {"expectdate", 'D', 8, 0},
            },
    });
    // The counterpart of AbsTemp, with the same fields and tags.
    registry.add(platform::fromLayout(shipping::shiptempLayout(),
                                      {.name = "UpsTemp", .database = DatabaseKind::Work}));
}

// The selections of a club run: due memberships and the orders of an earlier run.
std::vector<platform::FieldDef> pickFields(const std::vector<platform::FieldDef>& from,
                                           std::initializer_list<std::string_view> names) {
    // Copies the named fields out of a list. The outer loop runs over the names, so the result has
    // their order and not that of the source list.
    std::vector<platform::FieldDef> picked;
    for (std::string_view name : names) {
        for (const platform::FieldDef& field : from) {
            // A name the list does not have is passed over without an error. Renaming a field at
            // its source therefore drops it from the tables picked from it, and the names at the
            // calls have to be changed too.
            if (field.name == name) {
                picked.push_back(field);
            }
        }
    }
    return picked;
}

// The part of a membership that both selection tables show. Types and widths come from
// clubsFields, so they cannot drift from the stored table.
std::vector<platform::FieldDef> selectionMembershipFields() {
    return pickFields(clubsFields(), {"ocnum", "oc_start", "oc_end", "freq_weeks", "nextduedat",
                                      "ocmop", "forcecc", "ocshiptoct", "giftmember"});
}

// The date a selected row is judged by, the days counted and the kind of date, with a line of
// text. Both selection tables end with these; descline is wider here, 100 characters, than the 80
// of clubtemp.
std::vector<platform::FieldDef> selectionDateFields() {
    return {
        {"last_date", 'D', 8, 0},
        {"num_days", 'N', 5, 0},
        {"date_type", 'C', 5, 0},
        {"descline", 'C', 100, 0},
    };
}

// The orders a selection can be sorted in. Each tag names a field, so a table that uses this list
// must have all five: ocnum, selected, nextduedat, num_days and custnum.
std::vector<platform::TagDef> selectionTags() {
    return {
        {"ocnum", "ocnum"},       {"selected", "selected"}, {"nextduedat", "nextduedat"},
        {"num_days", "num_days"}, {"custnum", "custnum"},
    };
}

// Registers the two selections. Their names are alike and so are their tags and last fields, but
// the first starts from a few customer fields and the second from nearly all of them and an order.
void registerSelectionTables(platform::SchemaRegistry& registry) {
    // The customer fields are named one by one, so a field added to the customer table does not
    // turn up here by itself. custname is a 30 character name apart from firstname and lastname,
    // as in TempOrd.
    registry.add(TableDef{
        .name = "club_srchtemp",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            pickFields(customers::custFields(),
                       {"custnum", "cardtype", "cardnum", "exp", "lastname", "firstname", "company",
                        "phone", "city", "state"}),
            std::vector<platform::FieldDef>{{"custname", 'C', 30, 0}},
            selectionMembershipFields(),
            std::vector<platform::FieldDef>{
                {"itemcnt", 'N', 4, 0},
                {"ordernum", 'N', 8, 0},
                // As wide as orders.odr_total: a sum of lines may pass six digits.
                {"odr_total", 'N', 12, 2},
                {"selected", 'C', 3, 0},
            },
            selectionDateFields(),
        }),
        .tags = selectionTags(),
    });
    // The customer's card ciphertext, keyed hash and security code stay in `cust`.
    std::vector<platform::FieldDef> customer = customers::custFields();
    // Works on a local copy, so the customer table's own definition is not changed. The rule goes
    // by name: a field added to the customer table comes into the selection below unless it is
    // listed here.
    std::erase_if(customer, [](const platform::FieldDef& field) {
        return field.name == "cardnum_enc" || field.name == "cardnum_hmac" ||
               field.name == "cvv2" || field.name == "cvv2_enc";
    });
    // The rows of an earlier run to choose from again. The order's fields are picked from the
    // orders table, so odr_total and shiptrack have the same width as there.
    registry.add(TableDef{
        .name = "club_srchtemp_redo",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            customer,
            pickFields(order_entry::ordersFields(),
                       {"ordernum", "overnight", "odr_total", "odr_date", "processed", "advert",
                        "ccbatchnum", "fxshipdate", "shiptrack"}),
            selectionMembershipFields(),
            std::vector<platform::FieldDef>{
                {"selected", 'C', 3, 0},
                {"itemcnt", 'N', 4, 0},
            },
            selectionDateFields(),
        }),
        .tags = selectionTags(),
    });
}

}  // namespace

// The fields of a club batch, used by clubinfo, clubtmp1 and clubtemp. ordsattmpt and ordsadded
// are separate counts, and firstonum and lastonum hold two order numbers. The report header reads
// a value of the name clubatchno as well.
std::vector<platform::FieldDef> clubinfoFields() {
    return std::vector<platform::FieldDef>{
        {"clubatchno", 'N', 10, 0}, {"batchdate", 'D', 8, 0},  {"batchtime", 'C', 8, 0},
        {"ordsattmpt", 'N', 10, 0}, {"ordsadded", 'N', 10, 0}, {"begdate", 'D', 8, 0},
        {"enddate", 'D', 8, 0},     {"firstonum", 'N', 10, 0}, {"lastonum", 'N', 10, 0},
        {"batch_cmts", 'M', 10, 0},
    };
}

// The fields of a club line, used by clubitem and tmpclubitm. The amount is split into qty, a
// whole number, and price with two decimals; onlyonce, ground and gndchgincl are logicals.
std::vector<platform::FieldDef> clubitemFields() {
    return std::vector<platform::FieldDef>{
        {"ocitemnum", 'N', 10, 0}, {"ocnum", 'N', 10, 0},     {"item", 'C', 18, 0},
        {"qty", 'N', 10, 0},       {"price", 'N', 12, 2},     {"onlyonce", 'L', 1, 0},
        {"ground", 'L', 1, 0},     {"gndchgincl", 'L', 1, 0},
    };
}

// The fields of a membership, used by clubs and temp_onhold_clubs and, by name, by the selection
// tables. A new field reaches the first two at once but the selections only when its name is added
// to selectionMembershipFields. hold_code takes 20 characters, enough for the 11 of "CC DECLINED",
// while hold_reasn, club_cmts and comments are memos and can grow.
std::vector<platform::FieldDef> clubsFields() {
    return std::vector<platform::FieldDef>{
        {"ocnum", 'N', 10, 0},      {"custnum", 'N', 10, 0},   {"ocshiptoct", 'N', 10, 0},
        {"oc_su", 'D', 8, 0},       {"oc_start", 'D', 8, 0},   {"oc_end", 'D', 8, 0},
        {"ocodr_st", 'C', 1, 0},    {"occanceldt", 'D', 8, 0}, {"occancelby", 'C', 3, 0},
        {"ocmop", 'C', 1, 0},       {"forcecc", 'L', 1, 0},    {"giftmember", 'L', 1, 0},
        {"giftmsg", 'C', 200, 0},   {"ocshipvia", 'N', 10, 0}, {"ocshipchrg", 'N', 12, 2},
        {"ocadvert", 'C', 50, 0},   {"ocsales_id", 'C', 3, 0}, {"ocsalesid2", 'C', 3, 0},
        {"ocsalesid3", 'C', 3, 0},  {"freq_weeks", 'N', 4, 0}, {"freq_unit", 'C', 1, 0},
        {"freq_secnd", 'N', 3, 0},  {"use_sec_fr", 'L', 1, 0}, {"use_prtdt", 'L', 1, 0},
        {"use_shipdt", 'L', 1, 0},  {"nextduedat", 'D', 8, 0}, {"prevnxtdat", 'D', 8, 0},
        {"lastodrdt", 'D', 8, 0},   {"lastprtdt", 'D', 8, 0},  {"lastshipdt", 'D', 8, 0},
        {"past_first", 'L', 1, 0},  {"pending", 'L', 1, 0},    {"hold_code", 'C', 20, 0},
        {"hold_reasn", 'M', 10, 0}, {"club_cmts", 'M', 10, 0}, {"impbatch", 'N', 10, 0},
        {"comments", 'M', 10, 0},
    };
}

// Adds all tables declared in this module to the registry. The lists borrowed from other modules
// are fetched by calling their functions and not looked up in the registry, so those modules'
// tables need not be registered before these. A new table goes into the helper that fits its use;
// a new helper has to be called here.
void registerTables(platform::SchemaRegistry& registry) {
    registerDataSetTables(registry);
    registerClubBatchTables(registry);
    registerClubOrderTables(registry);
    registerWorkTables(registry);
    registerSelectionTables(registry);
}

}  // namespace quorvane::clubs
