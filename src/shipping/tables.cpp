/*
 * Declares the columns and index tags of the shipping tables and adds them to the schema registry,
 * those of the data set apart from the work tables. Where several tables must agree column for
 * column, one function supplies the list: the import columns, the shipinfo layout and the shiptemp
 * layout each serve two tables. A tag is an expression over column names held as text, so renaming
 * or narrowing a column also means checking the tags and the code that build keys from it.
 * registerTables() is the one entry point and runs the groups in turn.
 */
#include "shipping/tables.h"

#include "order_entry/tables.h"
#include "shipping/starship_export.h"

namespace quorvane::shipping {

using platform::DatabaseKind;
using platform::SettingsRow;
using platform::TableDef;

namespace {

// The 23 columns shared by the work table impfile and by Ship_import_exceptions, so that a row can
// pass from one to the other without losing a value. A column added here appears in both. Note
// that cdate is text while shipdate and imported are real dates.
std::vector<platform::FieldDef> impfileFields() {
    return std::vector<platform::FieldDef>{
        {"ordernum", 'N', 10, 0},   {"onum2", 'N', 10, 0},     {"ext_onum", 'C', 15, 0},
        {"trackingno", 'C', 22, 0}, {"zone", 'C', 3, 0},       {"weight", 'N', 10, 2},
        {"unknown", 'C', 5, 0},     {"carrier", 'C', 10, 0},   {"shipcost", 'N', 10, 2},
        {"scost2", 'N', 10, 2},     {"cdate", 'C', 10, 0},     {"packer", 'C', 4, 0},
        {"shipdate", 'D', 8, 0},    {"imported", 'D', 8, 0},   {"clientcode", 'C', 5, 0},
        {"filler1", 'C', 10, 0},    {"filler2", 'C', 10, 0},   {"filler3", 'C', 10, 0},
        {"filler4", 'C', 10, 0},    {"filler5", 'C', 10, 0},   {"service", 'C', 5, 0},
        {"cpsdescrip", 'C', 30, 0}, {"dvpmethod", 'C', 20, 0},
    };
}

// Two separate tags and no combined one: a search for a zone and a category together can seek on
// one of them and must test the other itself.
std::vector<platform::TagDef> shipzoneTags() {
    return std::vector<platform::TagDef>{
        {"zonenum", "zonenum"},
        {"catnum", "catnum"},
    };
}

// Serves the lasting shipinfo table and the work table Ship_record_not_found, which therefore have
// the same columns. It carries no tags, so neither table gets an index from it.
platform::TableLayout shipinfoLayout() {
    return {.name = "shipinfo", .fields = shipinfoFields()};
}

// Carrier files, quick-mark batches and shipping imports.
void registerCarrierTables(platform::SchemaRegistry& registry) {
    // In the lastfirst tag the last name fills its 25 characters with blanks, so the first name
    // begins at position 26 in each key. That sorts all of the Smiths, whatever their first names,
    // ahead of the first Smithson. The key is 75 characters long, and a change to either name's
    // width changes it.
    registry.add(TableDef{
        .name = "abship",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"keyfield", 'C', 50, 0},    {"corbello", 'C', 50, 0},   {"attention", 'C', 50, 0},
                {"shcompany", 'C', 30, 0},   {"shaddr", 'C', 40, 0},     {"shaddr2", 'C', 40, 0},
                {"shcity", 'C', 20, 0},      {"shstate", 'C', 2, 0},     {"shzipcode", 'C', 10, 0},
                {"gap", 'C', 50, 0},         {"shphone", 'C', 15, 0},    {"endstuff", 'C', 50, 0},
                {"shfirstname", 'C', 50, 0}, {"shlastname", 'C', 25, 0}, {"ordernum", 'N', 11, 0},
                {"ocordernum", 'N', 10, 0},  {"ocbatchnum", 'N', 4, 0},  {"giftmember", 'L', 1, 0},
                {"newmember", 'L', 1, 0},    {"groupfile", 'C', 2, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
                // The ship-to name order the club ship files are written in.
                {"lastfirst", "upper(shlastname)+upper(shfirstname)"},
            },
    });
    // One order can have several packages, hence the key of order and tracking number. str() sets
    // the number right-aligned in 10 places: order 1234 becomes six blanks and 1234, and the
    // tracking number starts at position 11. A seek has to build its key with the same width, or
    // it finds nothing.
    registry.add(TableDef{
        .name = "fdxtknos",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"fd_orderno", 'N', 10, 0},
                {"fd_trackno", 'C', 50, 0},
                {"fd_weight", 'N', 10, 2},
                {"fd_shpcost", 'N', 12, 2},
                {"fd_packer", 'C', 50, 0},
                {"fd_shipdt", 'D', 8, 0},
            },
        .tags =
            {
                {"fd_orderno", "fd_orderno"},
                // The key every import seeks before it adds a package.
                {"odrnotkno", "str(fd_orderno,10)+fd_trackno"},
            },
    });
    // Shares qmbatchnum, N(10,0), with qmrkbtch, where it is indexed. This table has no tags, so
    // picking out the rows of one batch means reading through the table.
    registry.add(TableDef{
        .name = "qmrk_batch_doc_list",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"qmbatchnum", 'N', 10, 0},
                {"marked", 'L', 1, 0},
                // Holds the longest reason whole.
                {"mrk_comm", 'C', 70, 0},
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"lastname", 'C', 40, 0},
                {"firstname", 'C', 40, 0},
                {"state", 'C', 20, 0},
                {"smname", 'C', 50, 0},
            },
    });
    // Type T holds date and time in one 8-byte value, so batches printed on the same day can still
    // be told apart by time.
    registry.add(TableDef{
        .name = "qmrkbtch",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"qmbatchnum", 'N', 10, 0},
                {"qmdatetime", 'T', 8, 0},
                {"printedby", 'C', 50, 0},
                {"batch_comm", 'C', 50, 0},
                {"btch_count", 'N', 10, 0},
            },
        .tags =
            {
                {"qmbatchnum", "qmbatchnum"},
            },
    });
    // The column lists are memos because their length isn't bounded by a field width.
    // ManifestFieldsEdit reads and writes these three columns by name and cuts the carrier to 30
    // characters with a constant of its own, so widening `carrier` here takes a change there too.
    registry.add(TableDef{
        .name = "Ship_files_field_layouts",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                // As wide as the manifest formats' names, which key their rows.
                {"carrier", 'C', 30, 0},
                {"impfields", 'M', 10, 0},
                {"expfields", 'M', 10, 0},
            },
        .tags =
            {
                {"carrier", "carrier"},
            },
    });
    // The 23 import columns come first, then three of its own. The tags ordernum and imported
    // index columns that impfileFields() supplies, so dropping one there would break a tag here. A
    // data set that lacks the table gets it created.
    registry.add(TableDef{
        .name = "Ship_import_exceptions",
        .database = DatabaseKind::DataSet,
        .fields = platform::joinFields({
            impfileFields(),
            std::vector<platform::FieldDef>{
                {"impaptdt", 'T', 8, 0},
                {"imp_comp", 'L', 1, 0},
                {"comments", 'C', 100, 0},
            },
        }),
        .tags =
            {
                {"imp_comp", "imp_comp"},
                {"ordernum", "ordernum"},
                {"imported", "imported"},
                {"impaptdt", "impaptdt"},
            },
        .createWhenMissing = true,
    });
    // shfirstnam, 25 wide, and shfirstname, 50 wide, are two different columns. The lastfirst tag
    // reads the longer one, so a row with only shfirstnam filled sorts by last name alone. The
    // order number is likewise kept twice, as a number in ordernum and as text in ordernumch.
    registry.add(TableDef{
        .name = "upsship",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"ordernum", 'N', 11, 0},   {"ordernumch", 'C', 30, 0}, {"attention", 'C', 50, 0},
                {"shfirstnam", 'C', 25, 0}, {"shlastname", 'C', 25, 0}, {"shcompany", 'C', 30, 0},
                {"shaddr", 'C', 40, 0},     {"shaddr2", 'C', 40, 0},    {"shcity", 'C', 20, 0},
                {"shstate", 'C', 2, 0},     {"shzipcode", 'C', 10, 0},  {"shphone", 'C', 15, 0},
                {"ocordernum", 'N', 10, 0}, {"ocbatchnum", 'N', 4, 0},  {"groupfile", 'C', 2, 0},
                {"giftmember", 'L', 1, 0},  {"newmember", 'L', 1, 0},   {"shaddr3", 'C', 50, 0},
                {"countrycde", 'C', 50, 0}, {"gap16", 'N', 1, 0},       {"gap3", 'C', 3, 0},
                {"gap30n1", 'C', 50, 0},    {"gap30n2", 'C', 50, 0},    {"shfirstname", 'C', 50, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
                {"lastfirst", "upper(shlastname)+upper(shfirstname)"},
            },
    });
}

// Ship methods, zones and the shipping settings.
void registerDataSetTables(platform::SchemaRegistry& registry) {
    // These are the three names ShipManifestScreen passes to writeManifestSetting(). The table is
    // created when missing and set up with a blank row, so there is a row to write to from the
    // start. fileformat is as wide as `carrier` in Ship_files_field_layouts, and both hold a
    // format's name.
    registry.add(TableDef{
        .name = "settings_shipping",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"fileformat", 'C', 30, 0},
                {"expfname", 'C', 200, 0},
                {"impfname", 'C', 200, 0},
            },
        .createWhenMissing = true,
        .settingsRow = SettingsRow::BlankRow,
    });
    // The ship zones of clients 85 and 86: the carrier of each five-character ZIP code.
    registry.add(TableDef{
        .name = "Ship_zones_by_zip",
        .database = DatabaseKind::DataSet,
        .fields = {{"zipcode", 'C', 5, 0}, {"shipvia", 'N', 10, 0}},
        .tags = {{"zipcode", "zipcode"}},
        .clientCode = 85,
    });
    // The name is given again beside the layout because the same layout is registered a second
    // time, under another name, among the work tables.
    registry.add(platform::fromLayout(shipinfoLayout(),
                                      {.name = "shipinfo", .database = DatabaseKind::DataSet}));
    // Ship methods: the carrier word is C(10), which holds every carrier word the shipping
    // files compare (their `service` keeps its padding); tag `hcarrier` finds carrier and
    // service together, as the CPS import seeks them.
    registry.add(TableDef{
        .name = "shipmeth",
        .database = DatabaseKind::DataSet,
        .fields =
            {
                {"smnum", 'N', 3, 0},
                {"smname", 'C', 50, 0},
                {"sortorder", 'N', 3, 0},
                {"smphone", 'C', 50, 0},
                {"smwebpage", 'C', 50, 0},
                {"hcarrier", 'C', 10, 0},
                {"hcode", 'C', 50, 0},
                {"smtype", 'C', 1, 0},
                {"sm_code", 'C', 10, 0},
                {"ship_code", 'C', 150, 0},
                {"wareh_num", 'N', 10, 0},
                {"wt_oz_min", 'N', 10, 0},
                {"wt_oz_max", 'N', 10, 0},
            },
        .tags =
            {
                {"smnum", "smnum"},
                {"smname", "smname"},
                {"sortorder", "sortorder"},
                {"sm_code", "sm_code"},
                {"hcarrier", "alltrim(hcarrier)+\"@@\"+alltrim(hcode)"},
            },
    });
    // Unlike shipinfo, this layout brings its tags along, so none are listed here.
    registry.add(platform::fromLayout(shipzoneLayout(),
                                      {.name = "shipzone", .database = DatabaseKind::DataSet}));
}

// Each table added here belongs to DatabaseKind::Work. Several mirror a data-set table or one
// another, and their widths have to follow when the counterpart is widened, or values are cut on
// the way.
void registerWorkTables(platform::SchemaRegistry& registry) {
    // The columns belong to the order entry module; a change to fdxtempLayout() changes this table
    // as well.
    registry.add(platform::fromLayout(order_entry::fdxtempLayout(),
                                      {.name = "ftntemp", .database = DatabaseKind::Work}));
    // Has 24 columns, the shared 23 and exc_recno. Since that one is a record number, it holds
    // only as long as the exceptions table isn't renumbered between staging a row and updating it.
    registry.add(TableDef{
        .name = "impfile",
        .database = DatabaseKind::Work,
        // The exceptions row a staged row was taken back from, marked taken by its update.
        .fields = platform::joinFields(
            {impfileFields(), std::vector<platform::FieldDef>{{"exc_recno", 'N', 10, 0}}}),
    });
    // The six columns besides `selected` have the same types and widths as in qmrk_batch_doc_list,
    // so a row can be carried over to that list whole.
    registry.add(TableDef{
        .name = "quick_mark_tmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 11, 0},
                {"custnum", 'N', 10, 0},
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"state", 'C', 20, 0},
                {"smname", 'C', 50, 0},
                {"selected", 'C', 3, 0},
            },
        .tags =
            {
                {"ordernum", "ordernum"},
            },
    });
    // smnum, smname and smtype are as wide as in shipmeth, so a method's number, name and type fit
    // uncut. The mark is a three-character text and not a logical, as in quick_mark_tmp.
    registry.add(TableDef{
        .name = "ship_meth_tmp",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"smnum", 'N', 3, 0},
                {"smname", 'C', 50, 0},
                {"smtype", 'C', 1, 0},
                {"selected", 'C', 3, 0},
            },
    });
    // Takes the whole shipinfo layout, so a shipment can be set aside here with all its columns,
    // the FedEx ones included.
    registry.add(platform::fromLayout(
        shipinfoLayout(), {.name = "Ship_record_not_found", .database = DatabaseKind::Work}));
    // Registered again below as temp_shiptemp; both take their columns from one layout and can't
    // drift apart.
    registry.add(platform::fromLayout(shiptempLayout(),
                                      {.name = "shiptemp", .database = DatabaseKind::Work}));
    // Starts from the columns and tags of orders and adds what the report shows. Both added tags
    // also use fxshipdate and ordernum, which must therefore stay in ordersFields(). dtos() turns
    // a date into eight digits, year first, so that text order is date order; the shipped key is 8
    // + 50 + 10 = 68 characters and the srcmeth key 50 + 50 + 8 + 10 = 118.
    registry.add(TableDef{
        .name = "temp_shipping",
        .database = DatabaseKind::Work,
        .fields = platform::joinFields({
            order_entry::ordersFields(),
            std::vector<platform::FieldDef>{
                {"firstname", 'C', 40, 0},
                {"lastname", 'C', 40, 0},
                {"track_nos", 'M', 10, 0},
                {"src_name", 'C', 50, 0},
                {"shpng_actl", 'N', 8, 2},
                {"weight_ttl", 'N', 8, 2},
                {"ship_meth", 'C', 50, 0},
            },
        }),
        .tags = platform::joinTags({
            order_entry::ordersTags(),
            std::vector<platform::TagDef>{
                // The report's order: ship date, method name in capitals, order number.
                {"shipped", "dtos(fxshipdate)+upper(ship_meth)+str(ordernum,10)"},
                // The printout's groups: source, then method, each in the report's order.
                {"srcmeth", "upper(src_name)+upper(ship_meth)+dtos(fxshipdate)+str(ordernum,10)"},
            },
        }),
    });
    // The Harvey CPS result file's columns; the numbers as wide as the order's own fields, so
    // a cost or weight CPS writes reaches the order and the backup whole.
    registry.add(TableDef{
        .name = "cps_impfile",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"trackingno", 'C', 18, 0},
                {"weight", 'N', 10, 2},
                {"shipcost", 'N', 12, 2},
                {"carrier", 'C', 5, 0},
                {"service", 'C', 5, 0},
                {"cpsdescrip", 'C', 30, 0},
                {"dvpmethod", 'C', 20, 0},
            },
    });
    // A second table of the shiptemp form, which lets rows be copied between the two column by
    // column.
    registry.add(platform::fromLayout(shiptempLayout(),
                                      {.name = "temp_shiptemp", .database = DatabaseKind::Work}));
    // The order number is text here, 29 wide as in shipinfo, so it must be converted before it is
    // compared with a numeric ordernum. residentl and ok2email are one-character texts, as in
    // shiptemp, and not logicals.
    registry.add(TableDef{
        .name = "ups_table_file",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"account_no", 'C', 11, 0},
                {"address_1", 'C', 40, 0},
                {"address_2", 'C', 40, 0},
                {"address_3", 'C', 33, 0},
                {"city", 'C', 60, 0},
                {"state_prov", 'C', 50, 0},
                {"ordernum", 'C', 29, 0},
                {"attention", 'C', 50, 0},
                {"country_id", 'C', 3, 0},
                {"csz_status", 'N', 1, 0},
                {"name", 'C', 50, 0},
                {"postal_cod", 'C', 50, 0},
                {"telephone", 'C', 50, 0},
                {"email", 'C', 200, 0},
                {"ordernum2", 'C', 14, 0},
                {"residentl", 'C', 1, 0},
                {"ok2email", 'C', 1, 0},
                {"ship_code", 'C', 50, 0},
            },
    });
    // zip has room for the five digits only, without a plus-four part, and state for two letters;
    // csvzip and csvstate in upsrept have the same widths. ordernum is text here but a number in
    // upsrept.
    registry.add(TableDef{
        .name = "upscheck",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"ordernum", 'C', 10, 0},
                {"name1", 'C', 60, 0},
                {"name2", 'C', 60, 0},
                {"unknown1", 'C', 60, 0},
                {"address", 'C', 60, 0},
                {"city", 'C', 60, 0},
                {"state", 'C', 2, 0},
                {"zip", 'C', 5, 0},
                {"phone", 'C', 60, 0},
                {"shipinfo1", 'C', 60, 0},
                {"shipinfo2", 'C', 60, 0},
            },
    });
    // pickup_dat is text, so it has to be parsed before it can go into a date column such as
    // shipinfo.fxshipdate. tracking_n is 50 wide, whereas shipinfo.shiptrack takes 30 characters,
    // so a longer number would not fit there. weight_act has the same form as shipinfo.weight.
    registry.add(TableDef{
        .name = "upsinfo",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"consignee_", 'C', 50, 0},
                {"pickup_dat", 'C', 50, 0},
                {"tracking_n", 'C', 50, 0},
                {"weight_act", 'N', 10, 2},
                {"net_chg", 'N', 12, 2},
            },
    });
    // In the custlast tag str() pads the customer number with blanks on the left, so number order
    // survives as text: customer 95 has eight blanks in front, 1000 has six, and a blank sorts
    // before a digit. Without the padding 1000 would come before 95.
    registry.add(TableDef{
        .name = "upsrept",
        .database = DatabaseKind::Work,
        .fields =
            {
                {"foundby", 'N', 10, 0},
                {"shipinfo", 'C', 20, 0},
                {"lastname", 'C', 20, 0},
                {"csvname", 'C', 40, 0},
                {"csvaddr", 'C', 40, 0},
                {"csvcity", 'C', 40, 0},
                {"csvstate", 'C', 2, 0},
                {"csvzip", 'C', 5, 0},
                {"custnum", 'N', 10, 0},
                {"shiptocust", 'N', 8, 0},
                {"ordernum", 'N', 10, 0},
                {"fxshipdate", 'D', 8, 0},
                // As wide as orders.shiptrack.
                {"shiptrack", 'C', 30, 0},
                {"reason", 'C', 35, 0},
                {"shipto", 'L', 1, 0},
                {"multiple", 'L', 1, 0},
            },
        // The report's order: customer number, then last name.
        .tags = {{"custlast", "str(custnum,10)+lastname"}},
    });
}

}  // namespace

// shiptrack is as wide as orders.shiptrack, which it is copied into; shipcost holds FedEx's
// total charge in cents, so any total its field holds fits.
std::vector<platform::FieldDef> shipinfoFields() {
    // The width of shipcost follows from fg_total: N(12,2) reaches 999999999.99, which in cents is
    // 99999999999 and has 11 digits, and N(15,2) leaves 12 places before the point. Widening
    // fg_total by two places would use that up. fg_shpdate and fg_odrnum are text as the carrier
    // file gives them, beside the real date in fxshipdate.
    return std::vector<platform::FieldDef>{
        {"ordernum", 'C', 29, 0},  {"shiptrack", 'C', 30, 0}, {"fxshipdate", 'D', 8, 0},
        {"shipcost", 'N', 15, 2},  {"weight", 'N', 10, 2},    {"processed", 'L', 1, 0},
        {"viaups", 'L', 1, 0},     {"imported", 'D', 8, 0},   {"name", 'C', 50, 0},
        {"phone", 'C', 60, 0},     {"refnotes", 'C', 50, 0},  {"fg_shpdate", 'C', 50, 0},
        {"fg_odrnum", 'C', 50, 0}, {"fg_weight", 'N', 10, 2}, {"fg_total", 'N', 12, 2},
        {"fg_shpcst", 'N', 12, 2}, {"fg_reschg", 'N', 12, 2}, {"fg_hdlgchg", 'N', 12, 2},
        {"fg_ref1", 'N', 12, 2},   {"fg_ref2", 'N', 12, 2},   {"fg_trcknum", 'C', 23, 0},
        {"fg_gap1", 'C', 50, 0},   {"fg_gap2", 'C', 50, 0},   {"fg_gap3", 'C', 50, 0},
        {"fg_gap4", 'C', 50, 0},   {"fg_gap5", 'C', 50, 0},   {"fg_gap6", 'C', 50, 0},
    };
}

// zonemin and zonemax are N(7,2), so the highest limit a row can state is 9999.99. zonenum and
// catnum are the columns that shipzoneTags() indexes and can't be renamed alone.
std::vector<platform::FieldDef> shipzoneFields() {
    return std::vector<platform::FieldDef>{
        {"zonenum", 'N', 10, 0},   {"catnum", 'N', 5, 0},     {"zonemin", 'N', 7, 2},
        {"zonemax", 'N', 7, 2},    {"desc", 'C', 100, 0},     {"standard", 'N', 12, 2},
        {"secondday", 'N', 12, 2}, {"overnight", 'N', 12, 2}, {"percentage", 'L', 1, 0},
        {"cattitle", 'C', 80, 0},
    };
}

// The carrier files' selection in every variant: each column as wide as the widest variant
// needs (the PowerShip and UPS rows keep the customer's fields at their own widths).
platform::TableLayout shiptempLayout() {
    // Carries two sets of address columns, those beginning with sh and the plain ones, with widths
    // of their own: shcity takes 20 characters and city 60. The CPS export list prints from the
    // plain names. shfirstnam and shfirstname are again separate columns. No tags are given, so a
    // table made from this layout has no index of its own.
    return {
        .name = "shiptemp",
        .fields =
            {
                {"shiptocust", 'N', 10, 0}, {"ordernum", 'N', 11, 0},    {"pkgid", 'C', 20, 0},
                {"custname", 'C', 30, 0},   {"shcompany", 'C', 40, 0},   {"contact", 'C', 30, 0},
                {"shaddr", 'C', 40, 0},     {"shaddr2", 'C', 40, 0},     {"citystate", 'C', 50, 0},
                {"shcity", 'C', 20, 0},     {"shstate", 'C', 2, 0},      {"shphone", 'C', 20, 0},
                {"shzipcode", 'C', 10, 0},  {"shcountry", 'C', 20, 0},   {"filler", 'C', 1, 0},
                {"shipvia", 'C', 25, 0},    {"fxshipvia", 'C', 18, 0},   {"account", 'N', 1, 0},
                {"commdesc", 'C', 3, 0},    {"email", 'C', 200, 0},      {"email_flag", 'C', 1, 0},
                {"custnum", 'N', 10, 0},    {"shlastname", 'C', 25, 0},  {"shfirstnam", 'C', 25, 0},
                {"shfax", 'C', 50, 0},      {"holduntil", 'D', 8, 0},    {"holdreason", 'C', 50, 0},
                {"overnight", 'L', 1, 0},   {"expdate", 'D', 8, 0},      {"attention", 'C', 50, 0},
                {"ordernumch", 'C', 30, 0}, {"hcode", 'C', 50, 0},       {"ship_code", 'C', 50, 0},
                {"business", 'L', 1, 0},    {"residentl", 'C', 1, 0},    {"ok2email", 'C', 1, 0},
                {"name", 'C', 50, 0},       {"attn", 'C', 50, 0},        {"addr", 'C', 70, 0},
                {"addr2", 'C', 70, 0},      {"city", 'C', 60, 0},        {"state", 'C', 20, 0},
                {"zipcode", 'C', 15, 0},    {"country", 'C', 40, 0},     {"phone", 'C', 60, 0},
                {"hcarrier", 'C', 50, 0},   {"service", 'C', 5, 0},      {"zone", 'C', 3, 0},
                {"weight", 'N', 10, 2},     {"windbookfd", 'C', 50, 0},  {"num_pkgs", 'N', 10, 0},
                {"onum_add", 'N', 2, 0},    {"ext_onum", 'C', 15, 0},    {"filler1", 'C', 15, 0},
                {"filler2", 'C', 15, 0},    {"filler3", 'C', 15, 0},     {"filler4", 'C', 15, 0},
                {"filler5", 'C', 15, 0},    {"shfirstname", 'C', 50, 0}, {"giftmember", 'L', 1, 0},
                {"ocordernum", 'N', 10, 0}, {"ocbatchnum", 'N', 4, 0},   {"ocnum", 'N', 10, 0},
                {"failed", 'L', 1, 0},      {"newmember", 'L', 1, 0},    {"forceabs", 'L', 1, 0},
                {"forceups", 'L', 1, 0},
            },
    };
}

// Puts columns and tags together in one layout, so whoever builds a table from it gets the indexes
// that belong to the columns.
platform::TableLayout shipzoneLayout() {
    return {.name = "shipzone", .fields = shipzoneFields(), .tags = shipzoneTags()};
}

// A new table belongs in the group for its database: work tables go into registerWorkTables(),
// those of the data set into one of the two groups before it.
void registerTables(platform::SchemaRegistry& registry) {
    registerCarrierTables(registry);
    registerDataSetTables(registry);
    registerWorkTables(registry);
    // The StarShip tables are defined outside this group of functions but registered through the
    // same call, so a caller needs registerTables() alone.
    registerStarShipTables(registry);
}

}  // namespace quorvane::shipping
