/*
 * Reads a returned shipping file into the staging work table in the `kImpfile` area and writes
 * each staged shipment onto its order. `importFromStarShip` stages the file, asks the user, then
 * runs either the import for the open data set or the one that walks through several data sets.
 * Both end in `update_orders_table`, which locks the customer, lets `recordShipment` do its part
 * and adds the row's own fields through `applyRow`. A row whose customer or order is locked goes
 * to the exceptions table, and the next single import takes it back into staging. Staging must
 * therefore be filled before an update and stay open until the backup and list are done.
 */
#include "shipping/starship_import.h"

#include <cctype>
#include <map>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "clubs/club_dates.h"
#include "config/settings.h"
#include "core/error_handler.h"
#include "core/folders.h"
#include "core/memo_lines.h"
#include "core/record_locks.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_entry/order_services.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "shipping/order_shipped.h"
#include "shipping/ship_file_layouts.h"
#include "shipping/starship_export.h"
#include "shipping/tracking_numbers.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Replaces the attempt count of the session's own lock retry for customer locks; a row that still
// gets no lock waits for a later import, so a busy customer does not stop the run.
constexpr int kCustomerLockAttempts = 10;
// A data-set reference must show its first digit within this many characters, or it is not split
// at all.
constexpr size_t kReferenceDigitsWithin = 10;
constexpr size_t kClientCodeWidth = 5;
constexpr const char* kImportListTable = "starship_import_list";

/// The fifteen staging fields in their order, as client 68's file and every backup hold them.
const std::vector<std::string>& stagingFields() {
    // `writeImportBackup` writes its columns in this order and client 68's file is read by it, so
    // moving a name here changes both formats together.
    static const std::vector<std::string> fields = {
        "ordernum", "onum2",   "ext_onum", "trackingno", "zone",
        "weight",   "unknown", "carrier",  "shipcost",   "scost2",
        "cdate",    "packer",  "shipdate", "imported",   "clientcode",
    };
    return fields;
}

// This file has no order number column; `stageStarShipFile` works the number out from `ext_onum`,
// which is why rows without that reference are not staged.
const std::vector<std::string>& clientFiftyThreeFields() {
    static const std::vector<std::string> fields = {"ext_onum", "trackingno", "weight", "shipcost",
                                                    "cdate",    "carrier",    "packer"};
    return fields;
}

// Takes off trailing blanks only; callers that compare or store a code also apply `alltrim` to
// lose the leading ones.
std::string text(const Record& row, std::string_view field) {
    return platform::rtrim(platform::textOf(row.get(field)));
}

// A value that is not a date comes back as the empty date, so callers need just the one `isEmpty`
// test.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

/// An order whose row was taken by another import between the take-back and its update.
struct TakenElsewhere {};

/// Where an order and its customer are: their record numbers (0 when missing) and the
/// order's customer number.
struct OrderAndCustomer {
    // The three numbers tell two failures apart: `order` 0 means no such order, while `order` set
    // with `customer` 0 means the order names a customer that is not there. `custnum` is kept for
    // the log line of the second case.
    int64_t order = 0;
    int64_t custnum = 0;
    int64_t customer = 0;
};

/// The order `ordernum` and its customer in one read, each the first by record number as a
/// seek on their numbers finds them.
OrderAndCustomer findOrderAndCustomer(Table& orders, Table& cust, int64_t ordernum) {
    // The inner select picks the customer inside the same statement, so an order without a
    // customer still returns a row. A plain join would drop it and make it look like a missing
    // order.
    platform::Statement& statement = orders.database().connection().cached(
        "SELECT o._recno, " + core::columnOf(orders, "o", "custnum") + ", (SELECT c._recno FROM " +
        core::sqlSource(cust) + " c WHERE " + core::columnOf(cust, "c", "custnum") + " = " +
        core::columnOf(orders, "o", "custnum") + " ORDER BY c._recno LIMIT 1) FROM " +
        core::sqlSource(orders) + " o WHERE " + core::columnOf(orders, "o", "ordernum") +
        " = ? ORDER BY o._recno LIMIT 1");
    statement.bind(1, Value(ordernum));
    OrderAndCustomer found;
    if (statement.step()) {
        found.order = statement.columnInt(0);
        found.custnum = statement.columnInt(1);
        found.customer = statement.columnInt(2);
    }
    // The statement is cached and used again for the next staged row, so it is reset once its
    // columns have been copied into `found`.
    statement.reset();
    return found;
}

/// The lock of the customer record `recno`, with kCustomerLockAttempts tries. The update
/// reads nothing of the customer, so the row is not read under the lock as core::Locked
/// would.
bool lockCustomer(core::Session& session, Table& cust, int64_t recno) {
    platform::Database& db = cust.database();
    // Without a lock backend there is nobody to lock against, and the answer is true as if the
    // lock were held; `unlockCustomer` makes the same test, so the pair stays balanced.
    if (db.lockBackend() == nullptr) {
        return true;
    }
    // Works on a copy, so the session's retry settings stay as they are for other locks.
    platform::LockRetry retry = session.lockRetry;
    retry.attempts = kCustomerLockAttempts;
    return db.locks().lockRecord(cust.lockTable(), recno, retry);
}

// Must be called once for each successful `lockCustomer`, on every way out of the row's update,
// including exceptions.
void unlockCustomer(Table& cust, int64_t recno) {
    platform::Database& db = cust.database();
    if (db.lockBackend() != nullptr) {
        db.locks().unlockRecord(cust.lockTable(), recno);
    }
}

/// The order's history line when its customer is missing.
std::string missingCustomerLine(const ShipImportKind& kind) {
    return " Customer record was not found during " + kind.name +
           " import. Order was NOT marked as shipped. ";
}

// Both numbers are right-aligned to ten places so that log lines stand in columns: customer 1234
// is written after six blanks.
std::string missingCustomerLog(const ShipImportKind& kind, int64_t custnum, int64_t ordernum) {
    return " Customer record was not found during " + kind.name +
           " import.  Inventory NOT adjusted. Cust#: " + fmt::format("{:>10}", custnum) +
           " Ordernum: " + fmt::format("{:>10}", ordernum);
}

/// The packages of an order in `fdxtknos`; with a tracking number, those of that number.
int64_t packagesOf(Table& fdxtknos, int64_t ordernum, const std::string* trackno = nullptr) {
    std::string where = core::columnOf(fdxtknos, "f", "fd_orderno") + " = ?";
    // The values must follow the order of the question marks in `where`: the order number first,
    // then the tracking number when one is given.
    std::vector<Value> params = {Value(ordernum)};
    if (trackno != nullptr) {
        where += " AND " + core::columnOf(fdxtknos, "f", "fd_trackno") + " = ?";
        params.emplace_back(*trackno);
    }
    platform::Statement& statement = fdxtknos.database().connection().cached(
        "SELECT COUNT(*) FROM " + core::sqlSource(fdxtknos) + " f WHERE " + where);
    statement.bindAll(params);
    const int64_t count = statement.step() ? statement.columnInt(0) : 0;
    statement.reset();
    return count;
}

/// The ship method whose import code equals `carrier`; 0 when none.
int64_t methodOfCode(core::Session& session, std::string_view carrier) {
    // The carrier is trimmed before it is compared with `sm_code`. When several ship methods share
    // a code, the one with the lowest record number is taken.
    Table& shipmeth = core::storedTable(session, "shipmeth");
    auto statement = shipmeth.database().connection().prepare(
        "SELECT " + core::columnOf(shipmeth, "m", "smnum") + " FROM " + core::sqlSource(shipmeth) +
        " m WHERE " + core::columnOf(shipmeth, "m", "sm_code") + " = ? ORDER BY m._recno");
    statement->bind(1, Value(platform::alltrim(carrier)));
    return statement->step() ? statement->columnInt(0) : 0;
}

/// The ship-method setting of the order update, with its message when `shipmeth` cannot
/// take it.
bool shipMethodSetting(core::Session& session) {
    // A missing settings table, a missing field, an empty table or a flag that is off each answer
    // false silently. The message appears only when the flag asks for the update but `sm_code` is
    // not there to look carriers up by. It is read once per `update_orders_table` call, so the
    // user is not told again for every row.
    Table* settings = core::dataSetTable(session, "settings_starship");
    if (settings == nullptr || !core::Field_Exsists(session, "settings_starship", "updt_shvia")) {
        return false;
    }
    settings->goTop();
    if (settings->eof() || !platform::logicalOf(settings->get("updt_shvia"))) {
        return false;
    }
    Table* shipmeth = core::dataSetTable(session, "shipmeth");
    if (shipmeth == nullptr || !core::Field_Exsists(session, "shipmeth", "sm_code")) {
        session.ui().message(platform::MessageKind::Message, std::string(kNoSmCodeText));
        return false;
    }
    return true;
}

/// Writes the ship fields of one staged row on its order (steps 5 to 8), inside the
/// recorder's transaction.
void applyRow(core::Session& session, Table& orders, const Record& row, bool methodSetting,
              const ShipImportKind& kind) {
    // Expects `orders` to stand on the order being recorded; the number comes from that record,
    // not from the staged row, whose `ordernum` and `onum2` may differ.
    const int64_t ordernum = platform::integerOf(orders.get("ordernum"));
    const std::string trackingno = platform::alltrim(text(row, "trackingno"));
    const Date rowDate = dateOf(row.get("shipdate"));
    const Date shipDate = rowDate.isEmpty() ? session.clock().today() : rowDate;
    const std::string track = platform::alltrim(orders.get("shiptrack").text());
    Table& fdxtknos = core::storedTable(session, "fdxtknos");
    std::vector<std::pair<std::string, Value>> fields;
    // Decides where the shipment is stored. An order with no tracking number, or with the same
    // one, takes the row into its own fields. For example, an order holding A1 that receives B2
    // keeps A1, and B2 becomes a package in `fdxtknos`.
    const bool sameOrFirst = track.empty() || sameTrackingNumber(track, trackingno);
    if (sameOrFirst) {
        // The first shipment takes the row's date (the recorder moved the stock); an order
        // with a tracking number and no date takes it too, today when the row has none.
        if (orders.get("fxshipdate").isEmpty()) {
            fields.emplace_back("fxshipdate", Value(shipDate));
        }
        fields.emplace_back("shiptrack", Value(trackingno));
        fields.emplace_back("shipcost", row.get("shipcost"));
        fields.emplace_back("weight", row.get("weight"));
        fields.emplace_back("packer", Value(text(row, "packer")));
        const std::string carrier = platform::alltrim(text(row, "carrier"));
        // The ship method changes only when the setting is on, the carrier is known and the method
        // really differs. With `shipvia` 3 and a carrier whose code belongs to method 7, the order
        // gets 7 and a history line "from 3 to 7"; if it already had 7, neither is written.
        if (methodSetting && !carrier.empty()) {
            const int64_t method = methodOfCode(session, carrier);
            const int64_t old = platform::integerOf(orders.get("shipvia"));
            if (method > 0 && method != old) {
                const platform::DateTime now = session.clock().now();
                fields.emplace_back("odrstatus",
                                    Value(core::appendedLine(
                                        orders.get("odrstatus"),
                                        now.toMdy() + ":  The SHIPVIA field was changed from " +
                                            std::to_string(old) + " to " + std::to_string(method) +
                                            " by the " + kind.name + " import.")));
                fields.emplace_back("shipvia", Value(method));
            }
        }
    } else if (packagesOf(fdxtknos, ordernum, &trackingno) == 0) {
        // Reached only when this order has no package with this tracking number yet, so importing
        // the same row twice does not add a second package.
        Record package(fdxtknos.schema());
        package.set("fd_orderno", Value(ordernum));
        package.set("fd_trackno", Value(trackingno));
        package.set("fd_shpcost", row.get("shipcost"));
        package.set("fd_weight", row.get("weight"));
        package.set("fd_packer", Value(text(row, "packer")));
        package.set("fd_shipdt", Value(shipDate));
        (void)fdxtknos.append(package);
    }
    // `orders` has not been written yet, so the order's own number is judged by what it will hold:
    // the row's number when the row goes on the order, otherwise the one already there.
    const bool tracked = sameOrFirst ? !trackingno.empty() : !track.empty();
    // The order's own tracking number counts as one package and each `fdxtknos` record as another.
    // The count runs after the append above, so an order holding A1 that has just received B2 as
    // its first extra package gives 1 + 1 = 2.
    const int64_t pkgs = (tracked ? 1 : 0) + packagesOf(fdxtknos, ordernum);
    if (platform::integerOf(orders.get("num_pkgs")) != pkgs) {
        fields.emplace_back("num_pkgs", Value(pkgs));
    }
    // One write of the order's fields, the completed mark with them: the completed test
    // reads the row as that write leaves it.
    if (sameOrFirst && !platform::logicalOf(orders.get("completed"))) {
        // The completed test receives the pending `fields` because they are not stored yet;
        // testing the stored record alone would miss the shipment being written.
        session.select("orders");
        if (order_entry::Is_Order_Completed(session, fields)) {
            fields.emplace_back("completed", Value(true));
        }
    }
    // The list is empty when a row repeats an extra package already on file and the package count
    // is right; the order is then not written.
    if (!fields.empty()) {
        orders.replace(fields);
    }
    (void)clubs::Update_Last_Dates_And_Next_Due_Date(session, ordernum, false, true);
}

/// Puts a staged row in the exceptions table; a row taken back from it is marked taken in
/// the same transaction, so it waits once.
void keepForNextImport(core::Session& session, Table& orders, const Record& row) {
    platform::Transaction transaction(orders.database().connection());
    // A number above zero means the row came back from the exceptions table. If its mark cannot be
    // taken, another import has it, and adding it again here would make it wait twice.
    const int64_t taken = platform::integerOf(row.get(kExceptionRecnoField));
    if (taken > 0 && !takeImportException(session, taken)) {
        return;
    }
    (void)recordImportException(session, row);
    transaction.commit();
}

// Claims the staged row first, so that two imports holding the same waiting row do not both add
// the line. The new line follows the existing history after a carriage return, with the old
// trailing blanks removed.
void appendHistoryLine(core::Session& session, Table& orders, int64_t recno, const Record& row,
                       const std::string& line) {
    platform::Transaction transaction(orders.database().connection());
    if (!takeImportException(session, platform::integerOf(row.get(kExceptionRecnoField)))) {
        return;
    }
    // The order is moved to and locked by its record number, so the history is read and written
    // back on the same locked row.
    if (orders.goLockingRow(recno)) {
        orders.replace(
            "odrstatus",
            Value(std::string(platform::rtrim(orders.get("odrstatus").text())) + "\r" + line));
    }
    transaction.commit();
}

/// The folder the backup goes to: that of `cfg.fromcps`, else the working folder.
std::filesystem::path backupFolder(core::Session& session) {
    const std::string fromcps = platform::alltrim(config::rowText(session, "cfg", "fromcps"));
    if (fromcps.empty()) {
        return session.currentFolder().empty() ? session.dataSet.tempdir : session.currentFolder();
    }
    // `fromcps` holds a file name, so its parent is the folder wanted.
    return shippingFilePath(session, fromcps).parent_path();
}

std::string backupValue(const Record& row, const platform::FieldDef& field) {
    // Each kind has one fixed form: dates as year, month and day digits, numbers with the field's
    // own decimals (12.5 with two decimals is 12.50), logicals as T or F, and texts in quotes
    // without trailing blanks. An empty date leaves its column empty.
    const Value& value = row.get(field.name);
    switch (field.kind()) {
        case platform::ValueKind::Date:
            return dateOf(value).isEmpty() ? std::string() : dateOf(value).toDtos();
        case platform::ValueKind::Number:
            return platform::decimalOf(value).toString(field.decimals);
        case platform::ValueKind::Integer:
            return std::to_string(platform::integerOf(value));
        case platform::ValueKind::Logical:
            return platform::logicalOf(value) ? "T" : "F";
        default:
            return "\"" + platform::rtrim(platform::textOf(value)) + "\"";
    }
}

}  // namespace

// StarShip uses the default values of `ShipImportKind`; changing a default there changes this
// import.
ShipImportKind starshipImportKind() {
    return {};
}

// --- staging --------------------------------------------------------------------------------

int64_t hyphenReferenceOrder(std::string_view extOnum) {
    // The order number is what stands before the first hyphen, or the whole text when there is
    // none: 12345-2 gives 12345.
    const std::string value = platform::alltrim(extOnum);
    const size_t hyphen = value.find('-');
    const Decimal number =
        leadingNumber(hyphen == std::string::npos ? value : value.substr(0, hyphen));
    return number.round(0).wholePart();
}

// Splits at the first digit: ABC0012345 gives code ABC and order 12345. Later characters that are
// not digits are passed over, so AB12-34 gives AB and 1234. A longer prefix is cut to five
// characters, and a reference starting with a digit gives an empty code. When no digit is found in
// the first ten characters the answer is false and both outputs keep their values.
bool splitDataSetReference(std::string_view extOnum, int64_t& ordernum, std::string& clientcode) {
    const size_t within = std::min(extOnum.size(), kReferenceDigitsWithin);
    for (size_t n = 0; n < within; ++n) {
        if (std::isdigit(static_cast<unsigned char>(extOnum[n])) != 0) {
            std::string digits;
            for (char c : extOnum.substr(n)) {
                if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
                    digits += c;
                }
            }
            // Eighteen digits always fit a 64-bit integer, so the cut keeps `stoll` from throwing
            // on an overlong reference.
            ordernum = digits.empty() ? 0 : std::stoll(digits.substr(0, 18));
            clientcode = std::string(extOnum.substr(0, std::min(n, kClientCodeWidth)));
            return true;
        }
    }
    return false;
}

// Fills the gaps of a staged row in order of trust: its own ship date, then `cdate` read as year,
// month, day when `cdateAsDtos` allows it, then `today`. A `cdate` that cannot be read falls
// through to `today` without an error.
void completeStagedRow(Record& row, Date today, bool cdateAsDtos, std::string_view noTracking) {
    Date shipdate = dateOf(row.get("shipdate"));
    const std::string cdate = platform::alltrim(platform::textOf(row.get("cdate")));
    if (cdateAsDtos && shipdate.isEmpty() && !cdate.empty()) {
        if (const auto read = Date::parseDtos(cdate.substr(0, 8)); read.has_value()) {
            shipdate = *read;
        }
    }
    row.set("shipdate", Value(shipdate.isEmpty() ? today : shipdate));
    // From here on a staged row carries `noTracking` in place of a blank number, and that text is
    // what `applyRow` compares and stores.
    if (platform::alltrim(platform::textOf(row.get("trackingno"))).empty()) {
        row.set("trackingno", Value(std::string(noTracking)));
    }
}

StagedFile stageStarShipFile(core::Session& session, const std::filesystem::path& file,
                             bool windowBook) {
    Table& staging = createImpfile(session);
    const int client = session.startup.versioncode;
    // Taken once, so all rows without a date get the same day even if the reading runs past
    // midnight.
    const Date today = session.clock().today();
    const auto complete = [today, windowBook](Record& row) {
        completeStagedRow(row, today, !windowBook, kStarShipNoTracking);
    };
    ListReading reading;
    if (client == kHyphenReferenceClient) {
        reading = readFileByList(
            staging, file, clientFiftyThreeFields(),
            [](const Record& row) { return !platform::alltrim(text(row, "ext_onum")).empty(); },
            [&complete](Record& row) {
                // `ordernum` and `onum2` both get the derived number, so the update finds the same
                // order whichever of the two the import kind looks it up by.
                const int64_t ordernum = hyphenReferenceOrder(text(row, "ext_onum"));
                row.set("ordernum", Value(ordernum));
                row.set("onum2", Value(ordernum));
                complete(row);
            });
    } else if (client == kDataSetCodeReferenceClient) {
        reading = readFileByList(
            staging, file, stagingFields(),
            [](const Record& row) { return !platform::alltrim(text(row, "ext_onum")).empty(); },
            [&complete](Record& row) {
                int64_t ordernum = 0;
                std::string clientcode;
                // A reference that cannot be split leaves the row's `ordernum` and `clientcode` as
                // the file gave them; the row is still staged.
                if (splitDataSetReference(platform::alltrim(text(row, "ext_onum")), ordernum,
                                          clientcode)) {
                    row.set("ordernum", Value(ordernum));
                    row.set("clientcode", Value(clientcode));
                }
                // Must come after the split, or `onum2` would keep a copy of the number from
                // before it.
                row.set("onum2", row.get("ordernum"));
                const std::string cdate = platform::alltrim(text(row, "cdate"));
                if (!cdate.empty()) {
                    // This client's `cdate` is tried as month, day, year first. The date goes into
                    // `shipdate` before `complete` runs, and `complete` keeps a ship date that is
                    // already set.
                    if (const auto read = Date::parseMdy(cdate); read.has_value()) {
                        row.set("shipdate", Value(*read));
                    }
                }
                complete(row);
            });
    } else {
        reading = readFileByList(
            staging, file,
            layoutOrBuiltIn(session, "STARSHIP", LayoutList::Import, starshipBuiltInFields()),
            [](const Record& row) {
                // One usable number is enough to keep a row; a line with zero in both could not be
                // matched to an order.
                return platform::integerOf(row.get("ordernum")) != 0 ||
                       platform::integerOf(row.get("onum2")) != 0;
            },
            [&complete](Record& row) {
                if (platform::integerOf(row.get("onum2")) == 0) {
                    row.set("onum2", row.get("ordernum"));
                }
                complete(row);
            });
    }
    StagedFile staged;
    staged.ok = reading.ok;
    staged.error = reading.error;
    staged.rows = reading.staged;
    // For client 68 the question to the user counts the dropped lines too: 10 staged and 2 dropped
    // are announced as 12. `importFromStarShip` tests this number as well, so a file whose lines
    // were all dropped still reaches the question.
    staged.asked =
        client == kDataSetCodeReferenceClient ? reading.staged + reading.dropped : reading.staged;
    return staged;
}

// --- the order update -----------------------------------------------------------------------

OrderUpdateCounts update_orders_table(core::Session& session, std::string_view code,
                                      const ShipImportKind& kind, bool showCode) {
    // Zero counts come back when staging, `orders` or `cust` is not available, so a caller cannot
    // tell that from an empty run by the counts alone.
    OrderUpdateCounts counts;
    Table* staging = session.area(kImpfile);
    if (staging == nullptr) {
        return counts;
    }
    const bool methodSetting = shipMethodSetting(session);
    Table* orders = core::dataSetTable(session, "orders", "ordernum");
    Table* cust = core::dataSetTable(session, "cust", "custnum");
    if (orders == nullptr || cust == nullptr) {
        return counts;
    }
    const std::string wanted = platform::alltrim(code);
    const int64_t total = staging->count();
    // The rows are copied out before any order is touched, so nothing done for one row can move
    // the staging table's position under the loop.
    std::vector<Record> rows;
    for (staging->goTop(); !staging->eof(); staging->skip()) {
        rows.push_back(staging->record());
    }
    int64_t number = 0;
    int notFoundShown = 0;
    bool silenced = false;
    // The SKUs, stock records and catalog rows the orders share are looked up once a run.
    const StockLookupRun lookupsKept(session);
    for (const Record& row : rows) {
        ++number;
        // The codes must match exactly, including case, and two blank codes match. Rows of other
        // data sets are only counted, which lets one staging table serve several passes.
        if (platform::alltrim(text(row, "clientcode")) != wanted) {
            ++counts.skipped;
            continue;
        }
        session.ui().showWait((showCode ? "Data Set Code:  " + wanted + " -  " : std::string()) +
                              "Evaluating record #: " + std::to_string(number) + " of " +
                              std::to_string(total));
        const int64_t ordernum = platform::integerOf(row.get(kind.byOnum2 ? "onum2" : "ordernum"));
        const OrderAndCustomer found = findOrderAndCustomer(*orders, *cust, ordernum);
        if (found.order == 0) {
            ++counts.notFound;
            if (supportDebug(session) && !silenced) {
                ++notFoundShown;
                // The first two missing orders give a plain message; from the third on the user is
                // asked, and a yes silences the rest of this call. The counter `notFound` goes on
                // either way.
                if (notFoundShown >= 3) {
                    silenced = session.ui().yesno("Order not found: " + std::to_string(ordernum) +
                                                  "\r\rStop showing orders not found?");
                } else {
                    session.ui().message(platform::MessageKind::Message,
                                         "Order not found: " + std::to_string(ordernum));
                }
            }
            continue;
        }
        if (found.customer == 0) {
            // A missing customer is final for this row: it is logged and noted on the order but
            // not kept for the next import, since waiting would not bring the customer back.
            ++counts.noCustomer;
            core::AddRecordToErrorLogDBF(session, 0,
                                         missingCustomerLog(kind, found.custnum, ordernum), "",
                                         "update_orders_table", 0, "starship_import");
            appendHistoryLine(session, *orders, found.order, row, missingCustomerLine(kind));
            continue;
        }
        // The lock is taken before the recorder starts, and a row that fails here has changed
        // nothing on its order, so it can be kept whole for the next import.
        if (!lockCustomer(session, *cust, found.customer)) {
            ++counts.waiting;
            keepForNextImport(session, *orders, row);
            continue;
        }
        ShipmentAnswer answer = ShipmentAnswer::Locked;
        try {
            // The customer's lock is held here, so the recorder takes none of its own.
            answer = recordShipment(
                session, ordernum, ShipmentLock::None,
                [&session, &row, methodSetting, &kind](Table& order, bool) {
                    // The waiting entry is claimed inside the recorder's transaction, so the claim
                    // and the order's fields stand or fall together.
                    if (!takeImportException(session,
                                             platform::integerOf(row.get(kExceptionRecnoField)))) {
                        // Leaves `recordShipment` by an exception rather than a return, so the
                        // recorder does not go on to complete a shipment that another import is
                        // writing.
                        throw TakenElsewhere{};
                    }
                    applyRow(session, order, row, methodSetting, kind);
                },
                found.order);
        } catch (const TakenElsewhere&) {
            answer = ShipmentAnswer::AlreadyShipped;
            unlockCustomer(*cust, found.customer);
            // The row belongs to the other import now, so it raises none of the counters and is
            // not kept again.
            continue;
        } catch (...) {
            // Any other failure ends the run, but the customer's lock is released first; otherwise
            // it would outlive the import.
            unlockCustomer(*cust, found.customer);
            throw;
        }
        unlockCustomer(*cust, found.customer);
        switch (answer) {
            // An order that was shipped before counts as applied as well, so the figure is rows
            // handled and not orders newly shipped.
            case ShipmentAnswer::ShippedNow:
            case ShipmentAnswer::AlreadyShipped:
                ++counts.applied;
                break;
            case ShipmentAnswer::Cancelled:
                // A cancelled order is logged and its row dropped; unlike a locked order, it is
                // not put back to wait.
                ++counts.cancelled;
                core::AddRecordToErrorLogDBF(session, 0,
                                             "Order " + std::to_string(ordernum) +
                                                 " is cancelled; the " + kind.name +
                                                 " import did not mark it shipped.",
                                             "", "update_orders_table", 0, "starship_import");
                break;
            case ShipmentAnswer::Locked:
                ++counts.waiting;
                keepForNextImport(session, *orders, row);
                break;
            case ShipmentAnswer::NotFound:
                ++counts.notFound;
                break;
        }
    }
    session.ui().clearWait();
    return counts;
}

// --- the single import ----------------------------------------------------------------------

std::filesystem::path writeImportBackup(core::Session& session, const ShipImportKind& kind) {
    const Date today = session.clock().today();
    // The name is the prefix with month, day and year, so March 7 begins 0307. A second import of
    // the same kind on the same day writes to the same name and replaces the earlier backup.
    const std::string name =
        kind.backupPrefix +
        fmt::format("{:02}{:02}{:04}", today.month(), today.day(), today.year()) + ".TXT";
    const std::filesystem::path path = backupFolder(session) / name;
    Table* staging = session.area(kImpfile);
    std::string bytes;
    if (staging != nullptr) {
        std::vector<std::string> fields = stagingFields();
        // The fillers go after the fifteen standard fields, so those keep their positions in
        // either form.
        if (kind.fillers) {
            for (const char* filler : {"filler1", "filler2", "filler3", "filler4", "filler5"}) {
                fields.emplace_back(filler);
            }
        }
        for (staging->goTop(); !staging->eof(); staging->skip()) {
            const Record& row = staging->record();
            std::string line;
            for (size_t n = 0; n < fields.size(); ++n) {
                // A field the staging table lacks still gets its comma and an empty column, which
                // keeps the later columns in place.
                const platform::FieldDef* field = staging->schema().field(fields[n]);
                if (n > 0) {
                    line += ',';
                }
                if (field != nullptr) {
                    line += backupValue(row, *field);
                }
            }
            bytes += line + "\r\n";
        }
    }
    (void)writeWholeFile(path, bytes);
    return path;
}

namespace {

void showImportList(core::Session& session, const ShipImportKind& kind) {
    Table* staging = session.area(kImpfile);
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    if (staging == nullptr) {
        return;
    }
    (void)session.closeArea(kImportListTable);
    platform::Store& store = session.store();
    Table& list = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(kImportListTable), kImportListTable));
    // The join needs both the order and its customer, so staged rows missing either are left off
    // the list. The rest appear whatever the update did with them, including rows that were
    // skipped, cancelled or left waiting.
    auto statement = orders.database().connection().prepare(
        "SELECT " + core::columnOf(cust, "c", "firstname") + ", " +
        core::columnOf(cust, "c", "lastname") + " FROM " + core::sqlSource(orders) + " o JOIN " +
        core::sqlSource(cust) + " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
        core::columnOf(orders, "o", "custnum") + " WHERE " +
        core::columnOf(orders, "o", "ordernum") + " = ? ORDER BY o._recno, c._recno");
    for (staging->goTop(); !staging->eof(); staging->skip()) {
        const int64_t ordernum =
            platform::integerOf(staging->get(kind.byOnum2 ? "onum2" : "ordernum"));
        // One prepared statement serves all rows, so it has to be reset before the next order
        // number is bound.
        statement->reset();
        statement->bind(1, Value(ordernum));
        if (!statement->step()) {
            continue;
        }
        Record row(list.schema());
        row.set("firstname", Value(statement->columnText(0)));
        row.set("lastname", Value(statement->columnText(1)));
        row.set("ordernum", Value(ordernum));
        row.set("shipdate", staging->get("shipdate"));
        (void)list.append(row);
    }
    list.goTop();
    platform::ReportRequest request;
    request.layout = std::string(kStarShipImportListLayout);
    (void)core::reportOverRows(session, request, list, {});
    (void)session.closeArea(kImportListTable);
}

}  // namespace

OrderUpdateCounts starship_import(core::Session& session, const std::filesystem::path& file,
                                  const ShipImportKind& kind) {
    (void)core::dataSetTable(session, "catgskus", "catnumitem");
    // The waiting rows of earlier runs are added to staging before anything else looks at it, so
    // the browse, the update, the backup and the list all include them.
    Table* staging = session.area(kImpfile);
    if (staging != nullptr && openImportExceptions(session) != nullptr) {
        (void)takeBackImportExceptions(session, *staging);
    }
    const bool support = supportDebug(session);
    if (support && staging != nullptr) {
        StarShipStagedRows browse(session);
        session.screens().show(browse);
    }
    // The open data set's own code picks the rows; staged rows carrying another code are counted
    // as skipped.
    const OrderUpdateCounts counts =
        update_orders_table(session, config::rowText(session, "datacfg", "data_code"), kind);
    (void)writeImportBackup(session, kind);
    if (session.ui().yesno(kind.completedText + "\r\r" + std::string(kSeeImportListQuestion))) {
        showImportList(session, kind);
    }
    closeImpfile(session);
    // Only the support login is asked; for everyone else the file is emptied without a question. A
    // no leaves it as it was, so the same rows can be imported again.
    if (support && !session.ui().yesno(kind.deleteQuestion)) {
        return counts;
    }
    // The file StarShip writes next starts from an empty one.
    (void)writeWholeFile(file, "\r\n");
    return counts;
}

// --- several data sets ----------------------------------------------------------------------

const std::vector<std::string>& multiDataSetTables() {
    static const std::vector<std::string> tables = {
        "orders", "cust",  "fdxtknos", "datacfg", "skus",     "skumast",
        "items",  "clubs", "errorlog", "bom",     "catgskus",
    };
    return tables;
}

namespace {

/// Closes the eleven tables and opens them from `folder`.
void reopenTables(core::Session& session, const std::string& folder) {
    // All eleven are closed before the first is opened, so these tables are never open from two
    // folders at once, which would let an order be matched with another data set's customer.
    for (const std::string& name : multiDataSetTables()) {
        core::closedbf(session, name);
    }
    for (const std::string& name : multiDataSetTables()) {
        (void)core::OPENTABLE(session, name, folder);
    }
}

}  // namespace

MultiDataSetCounts shipping_import_for_multi_datasets(core::Session& session) {
    MultiDataSetCounts counts;
    Table* staging = session.area(kImpfile);
    Table* datasets = core::openedTable(session, "datasets", session.dataSet.originaldir);
    if (staging == nullptr || datasets == nullptr) {
        return counts;
    }
    // Remembers the user's place in `datasets`, because the search below moves through it once per
    // code; 0 stands for the end of the table.
    const int64_t kept = datasets->eof() ? 0 : datasets->recno();
    // Each code is handled once however many rows carry it. Blank codes are left out, so staged
    // rows without a code are not applied by this import.
    std::set<std::string> codes;
    for (staging->goTop(); !staging->eof(); staging->skip()) {
        const std::string code = platform::alltrim(staging->get("clientcode").text());
        if (!code.empty()) {
            codes.insert(code);
        }
    }
    // The folder to return to is saved before the first switch, and `opened` records whether a
    // switch happened, so the tables are not reopened for nothing.
    const std::string home = session.dataSet.datadir;
    bool opened = false;
    // The exceptions of every data set go to the screen's own, opened before any other.
    (void)openImportExceptions(session);
    try {
        for (const std::string& code : codes) {
            struct Found {
                std::string directory;
                int64_t active = 0;
                bool any = false;
            } found;
            std::map<std::string, std::string> byCode;
            for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
                const std::string rowCode = platform::alltrim(datasets->get("data_code").text());
                // Here upper and lower case are equal, while `update_orders_table` compares
                // exactly; ABC and abc in the file thus make two passes over the same data set.
                if (platform::upper(rowCode) != platform::upper(code)) {
                    continue;
                }
                if (platform::logicalOf(datasets->get("active"))) {
                    ++found.active;
                }
                // The first matching row supplies the folder; later matches only add to the count
                // of active ones.
                if (!found.any) {
                    found.any = true;
                    found.directory = platform::alltrim(datasets->get("directory").text());
                }
            }
            // With two active data sets under one code there is no telling which one the shipment
            // belongs to, so the code is skipped. One active row beside an inactive one passes.
            if (found.active > 1) {
                ++counts.sharedCode;
                continue;
            }
            if (!found.any) {
                ++counts.notFound;
                continue;
            }
            // The folder is checked for an `orders` table before the switch, so a bad entry is
            // counted and the tables open at that moment stay open.
            platform::Database* database = core::folderDatabase(session, found.directory);
            const platform::TableSchema* ordersSchema = session.store().registry().find("orders");
            if (database == nullptr || ordersSchema == nullptr ||
                !database->hasTable(*ordersSchema)) {
                ++counts.invalidFolder;
                continue;
            }
            reopenTables(session, found.directory);
            opened = true;
            Table* datacfg = session.area("datacfg");
            if (datacfg != nullptr) {
                datacfg->goTop();
                // The data set's configuration may be empty; a blank row is added so that the code
                // has a record to be written to.
                if (datacfg->eof()) {
                    (void)datacfg->appendBlank();
                }
                datacfg->replace("data_code", Value(code));
            }
            (void)update_orders_table(session, code, starshipImportKind(), true);
            // Counts data sets passed through, not orders; the order counts of each pass are not
            // added up here.
            ++counts.updated;
        }
    } catch (...) {
        // Puts the user's own data set back before the error goes on; otherwise the session would
        // continue on the tables of the last folder.
        if (opened) {
            reopenTables(session, home);
        }
        throw;
    }
    // Returns `datasets` to the remembered record, or to the top when it stood at its end.
    if (kept > 0) {
        (void)datasets->go(kept);
    } else {
        datasets->goTop();
    }
    closeImpfile(session);
    if (opened) {
        reopenTables(session, home);
    }
    session.ui().message(platform::MessageKind::MessBig,
                         "Update has been completed.\r\r# of Directories Updated:  " +
                             std::to_string(counts.updated) +
                             "\r# of Directories Skipped (Data sets with same code):  " +
                             std::to_string(counts.sharedCode) +
                             "\r# of Directories Skipped (Data set not found using code):  " +
                             std::to_string(counts.notFound) +
                             "\r# of Directories Skipped (Invalid Directory):  " +
                             std::to_string(counts.invalidFolder));
    return counts;
}

// --- the Import button ----------------------------------------------------------------------

bool importFromStarShip(core::Session& session, std::string_view fileName, bool windowBook,
                        bool multipleDataSets) {
    const std::filesystem::path file = shippingFilePath(session, fileName);
    std::error_code error;
    // The blank name is tested apart from the path it turns into. Passing `error` makes a path
    // that cannot be read count as not found instead of throwing.
    if (platform::alltrim(fileName).empty() || !std::filesystem::is_regular_file(file, error)) {
        session.ui().message(platform::MessageKind::Message,
                             std::string(kStarShipFileNotFoundText));
        return false;
    }
    const StagedFile staged = stageStarShipFile(session, file, windowBook);
    if (!staged.ok) {
        session.ui().message(platform::MessageKind::Message, staged.error);
        // Staging may already hold some rows when reading fails; closing it keeps them from a
        // later import.
        closeImpfile(session);
        return false;
    }
    bool imported = false;
    if (staged.rows > 0 || staged.asked > 0) {
        // This browse depends on the login alone and shows the rows as read from the file. The one
        // in `starship_import` needs debug mode too and shows them with the waiting rows added.
        if (platform::upper(platform::alltrim(session.login.lastid)) == "QX") {
            StarShipStagedRows browse(session);
            session.screens().show(browse);
        }
        if (session.ui().yesno(std::to_string(staged.asked) +
                               std::string(kStarShipRecordsFoundText) + "\r\r" +
                               std::string(kStarShipImportQuestion))) {
            // The result means that the user said yes and the import ran, even if not one order
            // was updated.
            imported = true;
            if (multipleDataSets) {
                (void)shipping_import_for_multi_datasets(session);
            } else {
                (void)starship_import(session, file, starshipImportKind());
            }
        }
    } else {
        session.ui().message(platform::MessageKind::Message, std::string(kNoStarShipRecordsText));
    }
    // Clears staging when the user says no or there was nothing to import; after an import it has
    // already been closed.
    closeImpfile(session);
    return imported;
}

StarShipStagedRows::StarShipStagedRows(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kImpfile)) {
    core::TableGridRules rules;
    // The rows are for looking at only; an edit here would otherwise flow straight into the orders
    // and the backup.
    rules.readOnly = true;
    setRules(std::move(rules));
}

void registerStarShipImportTables(platform::SchemaRegistry& registry) {
    // Has to run before the first import list is shown, since `showImportList` gets the table's
    // layout from the registry by this name and fills exactly these four fields.
    registry.add(platform::TableDef{
        .name = kImportListTable,
        .database = platform::DatabaseKind::Work,
        .fields =
            {
                {"firstname", 'C', 15, 0},
                {"lastname", 'C', 15, 0},
                {"ordernum", 'N', 10, 0},
                {"shipdate", 'D', 8, 0},
            },
    });
}

}  // namespace quorvane::shipping
