/*
 * Selects the processed orders that are still unshipped, works out where each one goes and writes
 * them as a comma-separated file for a shipping system. export_to_starship runs the whole path:
 * selectStarShipRows builds the rows, starshipColumns picks the columns, writeExportRows turns the
 * rows into lines and writes the file, and offerExportList offers a report of them. A StarShipRow
 * carries an order through all of these steps, and starshipColumn is the one place where a column
 * name becomes a value, for the file and the work table alike. The table layout takes its widths
 * from the customer and ship-method schemas, which should be registered first.
 */
#include "shipping/starship_export.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "config/settings.h"
#include "core/folders.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/files/atomic_file.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "shipping/starship_import.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

// First year of the range when all orders are exported; the dates in the choices are then ignored.
constexpr int kOrdersFromYear = 1980;

// The fallback is used when the registry lacks the table or the field, so a layout can be built in
// either case.
int widthOf(const platform::SchemaRegistry& registry, std::string_view table,
            std::string_view field, int fallback) {
    const platform::TableSchema* schema = registry.find(table);
    const platform::FieldDef* def = schema == nullptr ? nullptr : schema->field(field);
    return def == nullptr ? fallback : def->width;
}

/// The customer columns a row takes from its bill-to or ship-to customer.
struct Addressee {
    std::string firstname, lastname, company, addr, addr2, city, state, zipcode, country, phone,
        email;
};

// A company takes the name line and moves the person to `attn`; without a company the person is
// the name and `attn` stays empty. The phone is left to the caller, because bill-to and ship-to
// phones are treated differently.
void takeAddress(StarShipRow& row, const Addressee& who) {
    const std::string company = platform::alltrim(who.company);
    const std::string person =
        platform::alltrim(who.firstname) + " " + platform::alltrim(who.lastname);
    row.name = company.empty() ? person : company;
    row.attn = company.empty() ? std::string() : person;
    row.addr = who.addr;
    row.addr2 = who.addr2;
    row.city = who.city;
    row.state = who.state;
    row.zipcode = who.zipcode;
    row.country = who.country;
    row.email = who.email;
}

// Keeps the digits 0 to 9 and drops the rest: "(555) 010-0199" becomes "5550100199". The digits of
// an extension run on at the end.
std::string digitsOnly(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

// The sequence must match the `fields` array in addresseeOf. Both customer queries select these
// columns side by side in this order, and the values are read back by position alone.
const char* const kCustColumns[] = {"firstname", "lastname", "company", "addr",  "addr2", "city",
                                    "state",     "zipcode",  "country", "phone", "email"};

// `first` is the zero-based result column holding the first name: 5 in the order query, where five
// other columns precede it, and 0 in the ship-to query.
Addressee addresseeOf(platform::Statement& statement, int first) {
    Addressee who;
    std::string* fields[] = {&who.firstname, &who.lastname, &who.company, &who.addr,
                             &who.addr2,     &who.city,     &who.state,   &who.zipcode,
                             &who.country,   &who.phone,    &who.email};
    for (size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = statement.columnText(first + static_cast<int>(i));
    }
    return who;
}

/// The first row of a duplicated key only, as a seek finds it.
std::string firstOnly(const Table& table, const std::string& alias, const std::string& field) {
    // Keeps a record only if none with the same key has a lower record number: of customers at
    // records 4 and 9 sharing a number, 4 stays. Without it a duplicate key would make the join
    // return the order twice. The text begins with AND, so it has to follow a condition.
    return " AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(table) + " " + alias + "_2 WHERE " +
           core::columnOf(table, alias + "_2", field) + " = " +
           core::columnOf(table, alias, field) + " AND " + alias + "_2._recno < " + alias +
           "._recno)";
}

}  // namespace

// --- the work table -------------------------------------------------------------------------

platform::TableLayout starshipExportLayout(const platform::SchemaRegistry& registry) {
    const auto cust = [&registry](std::string_view field, int fallback) {
        return widthOf(registry, "cust", field, fallback);
    };
    // Room for both names and the blank between them, 15 + 1 + 15 = 31 with the fallbacks. The
    // name column takes the larger of this and the company width, since takeAddress may put either
    // one there.
    const int person = cust("firstname", 15) + 1 + cust("lastname", 15);
    const int hcarrier = widthOf(registry, "shipmeth", "hcarrier", 10);
    const int hcode = widthOf(registry, "shipmeth", "hcode", 50);
    // The names must be ones starshipColumn can answer, as fillStarShipExportTable asks for each
    // field by name; the fillers come back as empty text. The five 'N' fields are the ones it
    // reports as numbers. `service` holds carrier, hyphen and code, 10 + 1 + 50 = 61 with the
    // fallbacks.
    return {
        .name = std::string(kStarShipExportTable),
        .fields =
            {
                {"ordernum", 'N', 10, 0},
                {"custnum", 'N', 10, 0},
                {"name", 'C', std::max(person, cust("company", 40)), 0},
                {"attn", 'C', person, 0},
                {"addr", 'C', cust("addr", 40), 0},
                {"addr2", 'C', cust("addr2", 40), 0},
                {"city", 'C', cust("city", 20), 0},
                {"state", 'C', cust("state", 2), 0},
                {"zipcode", 'C', cust("zipcode", 10), 0},
                {"country", 'C', cust("country", 3), 0},
                {"phone", 'C', cust("phone", 20), 0},
                {"email", 'C', cust("email", 200), 0},
                {"hcarrier", 'C', hcarrier, 0},
                {"hcode", 'C', hcode, 0},
                {"service", 'C', hcarrier + 1 + hcode, 0},
                {"shiptocust", 'N', 10, 0},
                {"zone", 'C', 1, 0},
                {"weight", 'C', 1, 0},
                {"windbookfd", 'C', 2, 0},
                {"num_pkgs", 'N', 1, 0},
                {"onum_add", 'N', 2, 0},
                {"ext_onum", 'C', 15, 0},
                {"filler1", 'C', 15, 0},
                {"filler2", 'C', 15, 0},
                {"filler3", 'C', 15, 0},
                {"filler4", 'C', 15, 0},
                {"filler5", 'C', 15, 0},
            },
        .tags = {},
    };
}

// The layout reads the widths of `cust` and `shipmeth` from this same registry. If those are added
// later, the fallback widths are built in instead.
void registerStarShipTables(platform::SchemaRegistry& registry) {
    registry.add(platform::fromLayout(
        starshipExportLayout(registry),
        {.name = std::string(kStarShipExportTable), .database = platform::DatabaseKind::Work}));
    registerStarShipImportTables(registry);
}

// --- the values -----------------------------------------------------------------------------

std::string starshipService(std::string_view hcarrier, std::string_view hcode, int hcarrierWidth) {
    // The carrier is padded to its field width so that the hyphen falls in the same place: "UPS"
    // and "GND" at width 10 give "UPS", seven blanks, then "-GND". Trailing blanks of the whole
    // text are cut.
    return platform::rtrim(
        platform::padRight(platform::rtrim(hcarrier), static_cast<size_t>(hcarrierWidth)) + "-" +
        std::string(hcode));
}

// With the hyphen client, order 12345 gives "12345", and its ship-alone copy numbered 2 gives
// "12345-2". With the data-set client and code "AB" it gives "AB12345", and `onumAdd` plays no
// part. Any other client gets an empty reference.
std::string starshipReference(int clientCode, std::string_view dataCode, int64_t ordernum,
                              int64_t onumAdd) {
    std::string reference;
    if (clientCode == kHyphenReferenceClient) {
        reference = std::to_string(ordernum);
        if (onumAdd > 0) {
            reference += "-" + std::to_string(onumAdd);
        }
    } else if (clientCode == kDataSetCodeReferenceClient) {
        reference = platform::alltrim(dataCode) + std::to_string(ordernum);
    }
    // Fifteen characters is the width of ext_onum in the work table; a longer reference loses its
    // end.
    return reference.substr(0, 15);
}

// Both conditions are needed: the login id, compared trimmed and in capitals, and the login's
// debug flag. It decides whether export_to_starship also writes a test return file.
bool supportDebug(core::Session& session) {
    return platform::upper(platform::alltrim(session.login.lastid)) == "QX" &&
           session.login.debugmode;
}

// --- the selection --------------------------------------------------------------------------

std::vector<StarShipRow> selectStarShipRows(core::Session& session,
                                            const StarShipChoices& choices) {
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& shipmeth = core::storedTable(session, "shipmeth");
    const auto o = [&orders](std::string_view field) { return core::columnOf(orders, "o", field); };
    const auto c = [&cust](std::string_view field) { return core::columnOf(cust, "c", field); };
    const Date today = session.clock().today();

    // The result is read by position further down: 0 to 2 are the order, customer and ship-to
    // numbers, 3 and 4 the carrier and its code, and the customer columns start at 5. A new column
    // must not shift these.
    std::string sql = "SELECT " + o("ordernum") + ", " + o("custnum") + ", " + o("shiptocust") +
                      ", " + core::columnOf(shipmeth, "m", "hcarrier") + ", " +
                      core::columnOf(shipmeth, "m", "hcode");
    for (const char* field : kCustColumns) {
        sql += ", " + c(field);
    }
    // These are inner joins, so an order whose customer or ship method does not exist is left out
    // of the export.
    sql += " FROM " + core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) + " c ON " +
           c("custnum") + " = " + o("custnum") + firstOnly(cust, "c", "custnum") + " JOIN " +
           core::sqlSource(shipmeth) + " m ON " + core::columnOf(shipmeth, "m", "smnum") + " = " +
           o("shipvia") + firstOnly(shipmeth, "m", "smnum");
    // Exporting all still ends at today, so an order dated in the future waits for its date.
    const Date begin = choices.exportAll ? Date(kOrdersFromYear, 1, 1) : choices.startdate;
    const Date end = choices.exportAll ? today : choices.enddate;
    // Decides the day a hold ends. For an order held until 10 May, the switch lets it through on
    // 10 May itself; without the switch it goes out from 11 May.
    const bool holdTodayPasses = config::rowLogical(session, "switches", "act_hld_dt");
    // The empty hold date is stored below every date, so it always passes.
    sql += " WHERE " + o("completed") + " = ? AND " + o("pending") + " = ? AND " + o("odr_date") +
           " >= ? AND " + o("odr_date") + " <= ? AND " + o("holduntil") +
           (holdTodayPasses ? " <= ?" : " < ?") + " AND " + o("odr_status") + " <> ? AND " +
           o("odr_status") + " <> ? AND " + o("shiptrack") + " = ? AND " + o("fxshipdate") +
           " = ? AND " + o("odr_type") + " <> ? AND " + o("odr_type") + " <> ? AND " +
           o("processed") + " = ? ORDER BY " + o("ordernum") + ", o._recno";
    // One value per question mark, in the order the conditions are written; adding or moving a
    // condition means changing both. Together they keep orders that are processed, neither
    // completed nor pending, and have no tracking number and no ship date.
    const std::vector<Value> params = {
        Value(false), Value(false), Value(begin),  Value(end), Value(today), Value("D"),
        Value("E"),   Value(""),    Value(Date()), Value("R"), Value("E"),   Value(true),
    };
    auto statement = orders.database().connection().prepare(sql);
    statement->bindAll(params);

    const int hcarrierWidth = widthOf(session.store().registry(), "shipmeth", "hcarrier", 10);
    std::vector<StarShipRow> rows;
    while (statement->step()) {
        const std::string carrier = platform::alltrim(statement->columnText(3));
        // The trimmed carrier has to equal the word in full, capitals included; an empty word
        // accepts every carrier.
        if (!choices.carrierWord.empty() && carrier != choices.carrierWord) {
            continue;
        }
        StarShipRow row;
        row.ordernum = statement->columnInt(0);
        row.custnum = statement->columnInt(1);
        row.shiptocust = statement->columnInt(2);
        row.hcarrier = statement->columnText(3);
        row.hcode = statement->columnText(4);
        row.service = starshipService(row.hcarrier, row.hcode, hcarrierWidth);
        // The row starts out with the bill-to address and the phone as stored. Both are replaced
        // below if the order has a ship-to customer that can be found.
        const Addressee billTo = addresseeOf(*statement, 5);
        takeAddress(row, billTo);
        row.phone = billTo.phone;
        rows.push_back(std::move(row));
    }

    // The ship-to customers, read by number as a seek finds them.
    std::string shipToSql = "SELECT ";
    for (const char* field : kCustColumns) {
        shipToSql += std::string(field == kCustColumns[0] ? "" : ", ") + c(field);
    }
    shipToSql +=
        " FROM " + core::sqlSource(cust) + " c WHERE " + c("custnum") + " = ? ORDER BY c._recno";
    auto shipTo = cust.database().connection().prepare(shipToSql);
    // Runs before the ship-alone copies are made, so that the copies inherit the final address.
    // One prepared statement serves all rows and is reset before each new number is bound.
    for (StarShipRow& row : rows) {
        if (row.shiptocust <= 0) {
            continue;
        }
        shipTo->reset();
        shipTo->bind(1, Value(row.shiptocust));
        // If the ship-to number has no customer, the bill-to address and phone stay. Otherwise the
        // address changes and the phone is reduced to digits, while `custnum` goes on naming the
        // bill-to customer.
        if (shipTo->step()) {
            const Addressee who = addresseeOf(*shipTo, 0);
            takeAddress(row, who);
            row.phone = digitsOnly(who.phone);
        }
    }

    // One copy of the row per active ship-alone line, whatever its quantity.
    Table& items = core::storedTable(session, "items");
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    const auto i = [&items](std::string_view field) { return core::columnOf(items, "i", field); };
    // Leads from an order line through its item to the stock record that carries the ship-alone
    // mark. A line whose item or stock record is missing gets no copy, and neither does one with a
    // status other than blank or "A".
    auto lines = items.database().connection().prepare(
        "SELECT " + i("sa_group") + " FROM " + core::sqlSource(items) + " i JOIN " +
        core::sqlSource(skus) + " k ON " + core::columnOf(skus, "k", "item") + " = " + i("item") +
        firstOnly(skus, "k", "item") + " JOIN " + core::sqlSource(skumast) + " s ON " +
        core::columnOf(skumast, "s", "sku") + " = " + core::columnOf(skus, "k", "sku") +
        firstOnly(skumast, "s", "sku") + " WHERE " + i("ordernum") + " = ? AND (" + i("it_status") +
        " = ? OR " + i("it_status") + " = ?) AND " + core::columnOf(skumast, "s", "shipalone") +
        " = ? ORDER BY i._recno");
    // Collected separately, because adding to `rows` while looping over it could invalidate the
    // loop. The original row is kept as well: an order with two such lines ends up as three rows.
    std::vector<StarShipRow> copies;
    for (const StarShipRow& row : rows) {
        lines->reset();
        lines->bindAll({Value(row.ordernum), Value(""), Value("A"), Value(true)});
        while (lines->step()) {
            StarShipRow copy = row;
            copy.onum_add = lines->columnInt(0);
            copies.push_back(std::move(copy));
        }
    }
    rows.insert(rows.end(), copies.begin(), copies.end());
    // Brings each order together with its copies, sorted by `onum_add`. The sort is stable and the
    // copies were added at the end, so on equal numbers the original stays in front.
    std::stable_sort(rows.begin(), rows.end(), [](const StarShipRow& a, const StarShipRow& b) {
        return a.ordernum != b.ordernum ? a.ordernum < b.ordernum : a.onum_add < b.onum_add;
    });

    // Comes after the copying because the reference may include `onum_add`. With `noReference`
    // set, this step leaves `ext_onum` untouched.
    if (!choices.noReference) {
        const int client = session.startup.versioncode;
        const std::string dataCode = config::rowText(session, "datacfg", "data_code");
        for (StarShipRow& row : rows) {
            row.ext_onum = starshipReference(client, dataCode, row.ordernum, row.onum_add);
        }
    }
    return rows;
}

// --- the file -------------------------------------------------------------------------------

std::string starshipColumn(const StarShipRow& row, std::string_view column, bool& number) {
    // `number` tells the caller whether the text is a number, which starshipLine leaves unquoted.
    // It is cleared first, so text columns and unknown names come back as not numeric.
    number = false;
    const std::string name = platform::upper(platform::alltrim(column));
    const auto numeric = [&number](int64_t value) {
        number = true;
        return std::to_string(value);
    };
    if (name == "ORDERNUM")
        return numeric(row.ordernum);
    if (name == "CUSTNUM")
        return numeric(row.custnum);
    if (name == "SHIPTOCUST")
        return numeric(row.shiptocust);
    if (name == "NUM_PKGS")
        return numeric(row.num_pkgs);
    if (name == "ONUM_ADD")
        return numeric(row.onum_add);
    const std::pair<const char*, const std::string*> texts[] = {
        {"NAME", &row.name},         {"ATTN", &row.attn},
        {"ADDR", &row.addr},         {"ADDR2", &row.addr2},
        {"CITY", &row.city},         {"STATE", &row.state},
        {"ZIPCODE", &row.zipcode},   {"COUNTRY", &row.country},
        {"PHONE", &row.phone},       {"EMAIL", &row.email},
        {"HCARRIER", &row.hcarrier}, {"HCODE", &row.hcode},
        {"SERVICE", &row.service},   {"ZONE", &row.zone},
        {"WEIGHT", &row.weight},     {"WINDBOOKFD", &row.windbookfd},
        {"EXT_ONUM", &row.ext_onum},
    };
    for (const auto& [field, value] : texts) {
        if (name == field) {
            return *value;
        }
    }
    // Reached for the filler columns and for unknown names; both yield empty text rather than an
    // error.
    return {};
}

// Accepts the fillers too, although starshipColumn has no value for them, so a chosen filler gives
// an empty quoted field that holds its place. A column added to starshipColumn has to be added
// here as well.
bool isStarShipColumn(std::string_view column) {
    static const char* const kColumns[] = {
        "ORDERNUM", "CUSTNUM",    "NAME",    "ATTN",    "ADDR",       "ADDR2",    "CITY",
        "STATE",    "ZIPCODE",    "COUNTRY", "PHONE",   "EMAIL",      "HCARRIER", "HCODE",
        "SERVICE",  "SHIPTOCUST", "ZONE",    "WEIGHT",  "WINDBOOKFD", "NUM_PKGS", "ONUM_ADD",
        "EXT_ONUM", "FILLER1",    "FILLER2", "FILLER3", "FILLER4",    "FILLER5",
    };
    const std::string name = platform::upper(platform::alltrim(column));
    return std::find(std::begin(kColumns), std::end(kColumns), name) != std::end(kColumns);
}

// Numbers stand bare and texts are trimmed at the end and quoted, so the columns ordernum, attn
// and name can give 12345,"","Acme". An empty text still writes its quotes, which keeps the later
// fields in position.
std::string starshipLine(const StarShipRow& row, const std::vector<std::string>& columns) {
    std::string line;
    for (size_t n = 0; n < columns.size(); ++n) {
        if (n > 0) {
            line += ',';
        }
        bool number = false;
        const std::string value = starshipColumn(row, columns[n], number);
        line += number ? value : "\"" + platform::rtrim(value) + "\"";
    }
    return line + "\r\n";
}

// export_to_starship writes no header line, so the position alone identifies a field and the
// sequence must stay as it is. The reference replaces the order number for the two client codes
// that starshipReference builds one for; otherwise that column would be empty.
std::vector<std::string> starshipColumns(int clientCode, bool windowBook) {
    const bool reference =
        clientCode == kHyphenReferenceClient || clientCode == kDataSetCodeReferenceClient;
    std::vector<std::string> columns = {reference ? "ext_onum" : "ordernum",
                                        "attn",
                                        "name",
                                        "addr",
                                        "addr2",
                                        "city",
                                        "state",
                                        "zipcode",
                                        "country",
                                        "phone"};
    // Window Book gets the bare code and one more field, 13 columns in all; the other form gets
    // the combined service text and has 12.
    if (windowBook) {
        columns.insert(columns.end(), {"hcode", "windbookfd", "email"});
    } else {
        columns.insert(columns.end(), {"service", "email"});
    }
    return columns;
}

// Either kind of slash is accepted. A bare "ship.txt" goes to the session's current folder, while
// "c:\out\ship.txt" is split into "c:/out/" and "ship.txt", with the folder mapped by localFolder.
std::filesystem::path shippingFilePath(core::Session& session, std::string_view name) {
    std::string path(platform::alltrim(name));
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return core::joinFolder(session.currentFolder(), path);
    }
    // The slash stays with the folder, so a file directly under a drive gives "c:/" and not "c:",
    // which would mean something else.
    return core::joinFolder(core::localFolder(session, path.substr(0, slash + 1)),
                            path.substr(slash + 1));
}

bool validExportFileName(core::Session& session, std::string_view name) {
    const std::string trimmed = platform::alltrim(name);
    if (trimmed.empty()) {
        return false;
    }
    std::error_code error;
    // Tests that the folder exists, not that the file can be written; that shows in
    // writeExportRows. With the error code passed in, a failed lookup counts as no folder instead
    // of throwing.
    return std::filesystem::is_directory(shippingFilePath(session, trimmed).parent_path(), error);
}

// Turns a failure into false and leaves the reaction to the caller: writeExportRows tells the
// user, while writeTestReturnFile carries on.
bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    try {
        platform::AtomicFile file(path);
        file.write(bytes);
        file.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Table& fillStarShipExportTable(core::Session& session, const std::vector<StarShipRow>& rows) {
    (void)session.closeArea(kStarShipExportTable);
    platform::Store& store = session.store();
    Table& table = session.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout(kStarShipExportTable),
                                    std::string(kStarShipExportTable)));
    for (const StarShipRow& row : rows) {
        platform::Record record(table.schema());
        // Goes by the table's own fields and asks starshipColumn for each, so the listing shows
        // the same values as the file. Numbers arrive as text and are turned back into integers
        // for the numeric fields.
        for (const platform::FieldDef& field : table.schema().fields()) {
            bool number = false;
            const std::string value = starshipColumn(row, field.name, number);
            record.set(field.name,
                       number ? Value(static_cast<int64_t>(std::stoll(value))) : Value(value));
        }
        (void)table.append(record);
    }
    table.goTop();
    return table;
}

std::filesystem::path writeTestReturnFile(core::Session& session,
                                          const std::vector<StarShipRow>& rows,
                                          std::string_view prefix, bool header) {
    const platform::DateTime now = session.clock().now();
    // The time makes the name: at 14:05:07 the prefix is followed by "140507.TXT". The date is not
    // part of it, so a run at the same time on another day uses the same name.
    const std::string name =
        fmt::format("{}{:02}{:02}{:02}.TXT", prefix, now.hour(), now.minute(), now.second());
    const std::filesystem::path path = core::joinFolder(session.dataSet.tempdir, name);
    std::string bytes;
    if (header) {
        bytes += "ext_onum,trackingno,weight,shipcost,cdate,carrier,packer\r\n";
    }
    for (const StarShipRow& row : rows) {
        // Seven values in the sequence of the header above: the reference, then a blank tracking
        // number, zero weight and cost, and three blanks.
        bytes += "\"" + platform::rtrim(row.ext_onum) + "\",\"\",0.00,0.00,\"\",\"\",\"\"\r\n";
    }
    (void)writeWholeFile(path, bytes);
    return path;
}

int64_t export_to_starship(core::Session& session, std::string_view fileName,
                           const StarShipChoices& choices, bool windowBook) {
    const int client = session.startup.versioncode;
    StarShipChoices chosen = choices;
    // Whatever carrier word the caller passed is replaced here, on a copy, so the caller's choices
    // stay unchanged.
    chosen.carrierWord = windowBook ? "USP" : "";
    std::vector<StarShipRow> rows = selectStarShipRows(session, chosen);
    if (rows.empty()) {
        session.ui().message(platform::MessageKind::MessBlue, std::string(kNoOrdersToExportText));
        return 0;
    }
    // This client's references start with the data-set code. The run stops before a file is
    // written, since without the code they would be plain order numbers.
    if (client == kDataSetCodeReferenceClient &&
        platform::alltrim(config::rowText(session, "datacfg", "data_code")).empty()) {
        session.ui().message(platform::MessageKind::MessBlue, std::string(kNoDataSetCodeText));
        return 0;
    }
    // The failure message has already been shown by writeExportRows, so this just reports that
    // nothing was exported.
    if (!writeExportRows(session, fileName, {}, rows, starshipColumns(client, windowBook))) {
        return 0;
    }
    if (supportDebug(session)) {
        (void)writeTestReturnFile(session, rows, "starship_test_import_file_", false);
    }
    return offerExportList(session, rows, std::string(kStarShipExportedText) + "\r\r");
}

bool writeExportRows(core::Session& session, std::string_view fileName, const std::string& header,
                     const std::vector<StarShipRow>& rows,
                     const std::vector<std::string>& columns) {
    // The header goes in as it is and has to bring its own line end; an empty one adds no line.
    // The whole file is put together in memory before the single write.
    std::string bytes = header;
    for (const StarShipRow& row : rows) {
        bytes += starshipLine(row, columns);
    }
    const std::filesystem::path path = shippingFilePath(session, fileName);
    if (!writeWholeFile(path, bytes)) {
        session.ui().message(platform::MessageKind::Message,
                             "Unable to write the export file " + path.string() + ".");
        return false;
    }
    return true;
}

int64_t offerExportList(core::Session& session, const std::vector<StarShipRow>& rows,
                        const std::string& exported) {
    const int64_t count = static_cast<int64_t>(rows.size());
    // The count is of rows, so ship-alone copies are included. It is returned whatever the answer,
    // because the file has been written by then.
    if (session.ui().yesno(std::to_string(count) + exported +
                           std::string(kSeeExportListQuestion))) {
        // The work table is filled only when the list is wanted. Its area stays open after the
        // report, and the next fill closes it before making a new one.
        Table& table = fillStarShipExportTable(session, rows);
        platform::ReportRequest request;
        request.layout = std::string(kCpsExportLayout);
        (void)core::reportOverRows(session, request, table, {});
    }
    return count;
}

}  // namespace quorvane::shipping
