/*
 * Brings UPS shipment files into the orders in two separate ways. evaluateUpsFile() loads a DBF or
 * CSV file into the staging table, and impups() then applies the waiting rows to the orders that
 * their references name. upsman() reads a CSV file by itself, finds the customer by telephone or
 * ZIP code, and either puts the tracking number on that customer's one untracked order or lists
 * the package in a report. The UpsImport screen offers both ways and shares the chosen file and
 * file type between its commands.
 */
#include "shipping/ups_import.h"

#include <optional>
#include <set>
#include <system_error>

#include "shipping/order_shipped.h"
#include "shipping/ship_file_layouts.h"
#include "shipping/tracking_numbers.h"
#include "clubs/club_dates.h"
#include "core/folders.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_services.h"
#include "platform/files/dbf_file.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/soundex.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "impups";
constexpr std::string_view kManualProgram = "upsman";
constexpr std::string_view kUpsrept = "upsrept";
constexpr std::string_view kUpscheck = "upscheck";

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

/// Characters 2 to 13 of a text (1-based), as substr() takes them.
std::string charactersTwoToThirteen(std::string_view text) {
    // The length test comes first because substr(1, 12) throws on an empty text. A text of one
    // character has nothing after its mark and gives an empty result as well.
    return text.size() <= 1 ? std::string() : std::string(text.substr(1, 12));
}

// Letter case is ignored, so "ups.dbf" and "UPS.DBF" both end with "DBF". The size test keeps the
// subtraction from wrapping below zero when the text is shorter than the ending.
bool endsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           platform::upper(text.substr(text.size() - end.size())) == platform::upper(end);
}

// An empty `start` matches every text. Case counts here, so callers bring both sides to upper case
// first where it should not.
bool startsWith(std::string_view text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

/// The stored form of a telephone number, as the picture "(999) 999-9999" lays it out.
std::string pictureTelephone(int64_t number) {
    const std::string digits = std::to_string(number);
    if (digits.size() > 10) {
        // Too long for the picture: it finds no one.
        return {};
    }
    // Short numbers are filled with blanks on the left, so the area code is what goes missing:
    // 5551234 becomes "(   ) 555-1234", while 2125551234 becomes "(212) 555-1234".
    const std::string s = std::string(10 - digits.size(), ' ') + digits;
    return "(" + s.substr(0, 3) + ") " + s.substr(3, 3) + "-" + s.substr(6, 4);
}

}  // namespace

// --- staging --------------------------------------------------------------------------------

std::string upsDbfReference(std::string_view consignee) {
    if (consignee.empty() || consignee.front() != '*') {
        return {};
    }
    // The cut comes before the blanks are removed, so they count towards the twelve characters:
    // "*12 345" gives "12345". A consignee without the leading asterisk has no reference and gives
    // an empty text.
    return withoutBlanks(charactersTwoToThirteen(consignee));
}

Date upsPickupDate(std::string_view pickup) {
    // Blanks used as padding go first, so " 1/ 5/24" is parsed as "1/5/24". A text that is no date
    // gives an empty Date instead of an error.
    const std::string text = withoutBlanks(pickup).substr(0, 8);
    return Date::parseMdy(text).value_or(Date());
}

// Replaces the staging rows with those of the file and returns how many wait for the import, or -1
// after a message when the file has the wrong ending or cannot be read. A DBF file is read
// completely into memory before staging is touched; a CSV file is read straight into the emptied
// table, inside the transaction.
int64_t evaluateUpsFile(core::Session& session, Table& staging, const std::filesystem::path& file,
                        UpsFileType type) {
    const platform::WaitNotice wait(session.ui(), std::string(kUpsEvaluateWait));
    if (!endsWithNoCase(file.string(), type == UpsFileType::Dbf ? "DBF" : "CSV")) {
        session.ui().message(std::string(kUpsWrongTypeText));
        return -1;
    }
    const Date today = session.clock().today();
    std::vector<Record> rows;
    if (type == UpsFileType::Dbf) {
        std::string error;
        std::unique_ptr<platform::DbfReader> dbf = platform::DbfReader::open(file, error);
        if (dbf == nullptr) {
            session.ui().message(error);
            return -1;
        }
        // Weight and charge are optional columns. Where the file lacks one, the staged row keeps
        // the blank value of its own layout.
        const bool hasWeight = dbf->hasField("weight_act");
        const bool hasCharge = dbf->hasField("net_chg");
        for (;;) {
            if (!dbf->next(error)) {
                // next() returns false both at the end of the file and on a failure; only the
                // error text tells them apart.
                if (!error.empty()) {
                    session.ui().message(error);
                    return -1;
                }
                break;
            }
            if (dbf->deleted()) {
                continue;
            }
            const std::string consignee =
                dbf->value("consignee_", platform::ValueKind::Text).text();
            // Rows without the asterisk carry no order reference and are not staged from a DBF
            // file.
            if (consignee.empty() || consignee.front() != '*') {
                continue;
            }
            Record row(staging.schema());
            row.set("ordernum", Value(upsDbfReference(consignee)));
            row.set("imported", Value(today));
            row.set(
                "fxshipdate",
                Value(upsPickupDate(dbf->value("pickup_dat", platform::ValueKind::Text).text())));
            row.set("viaups", Value(true));
            row.set("shiptrack", Value(platform::alltrim(
                                     dbf->value("tracking_n", platform::ValueKind::Text).text())));
            if (hasWeight) {
                row.set("weight", Value(platform::decimalOf(
                                      dbf->value("weight_act", platform::ValueKind::Number))));
            }
            if (hasCharge) {
                row.set(
                    "shipcost",
                    Value(platform::decimalOf(dbf->value("net_chg", platform::ValueKind::Number))));
            }
            rows.push_back(std::move(row));
        }
    }
    // Emptying and refilling belong to one transaction. A CSV file that fails half way returns
    // before the commit, so the emptied or partly filled table is never committed.
    platform::Transaction transaction(staging.database().connection());
    emptyShipinfo(staging);
    if (type == UpsFileType::Dbf) {
        if (!rows.empty()) {
            staging.appendAll(rows);
        }
    } else {
        const ListReading read = readFileByList(
            staging, file, {"ordernum", "shiptrack", "shipcost", "weight"}, {}, [&](Record& row) {
                row.set("fxshipdate", Value(today));
                row.set("imported", Value(today));
                row.set("viaups", Value(true));
                // The first character is dropped whatever it is, and blanks inside the reference
                // stay, unlike in the DBF branch: "*12345" is staged as "12345".
                row.set(
                    "ordernum",
                    Value(charactersTwoToThirteen(platform::alltrim(row.get("ordernum").text()))));
                row.set("shiptrack", Value(platform::alltrim(row.get("shiptrack").text())));
            });
        if (!read.ok) {
            session.ui().message(read.error);
            return -1;
        }
    }
    transaction.commit();
    return waitingShipinfoRows(staging, true);
}

// --- the Import -----------------------------------------------------------------------------

UpsImportPass impups(core::Session& session, Table& staging) {
    // The references are counted before any row is applied, because the count takes only rows not
    // yet marked as processed. Being a set, it counts orders and not packages: three boxes for one
    // order add 1.
    UpsImportPass result;
    std::set<std::string> references;
    for (staging.goTop(); !staging.eof(); staging.skip()) {
        if (!platform::logicalOf(staging.get("processed")) &&
            platform::logicalOf(staging.get("viaups"))) {
            references.insert(platform::alltrim(staging.get("ordernum").text()));
        }
    }
    result.ordersInFile = static_cast<int64_t>(references.size());
    StagedRowApply apply;
    apply.program = std::string(kProgram);
    // The order number is the whole part of the number that the reference starts with, so anything
    // after the digits does not take part in the search.
    apply.orderOf = [](const Record& row) {
        return leadingNumber(platform::alltrim(row.get("ordernum").text())).wholePart();
    };
    // Called with the orders table on the row's order. An order without a tracking number takes
    // the number and the date itself; a different number becomes a further package, and the
    // order's own number stays as it is. A number equal to the order's own changes neither.
    apply.write = [&](Table& orders, bool, const Record& row) {
        const std::string track = platform::alltrim(row.get("shiptrack").text());
        const int64_t ordernum = platform::integerOf(orders.get("ordernum"));
        if (platform::alltrim(orders.get("shiptrack").text()).empty()) {
            orders.replace({{"fxshipdate", row.get("fxshipdate")}, {"shiptrack", Value(track)}});
        } else if (!sameTrackingNumber(orders.get("shiptrack").text(), track)) {
            // For a further package the ship date moves only on an order with shphold set;
            // otherwise the date of the earlier shipment stands.
            if (platform::logicalOf(orders.get("shphold"))) {
                orders.replace("fxshipdate", row.get("fxshipdate"));
            }
            addPackage(session, ordernum, track, nullptr, nullptr);
        }
        // Is_Order_Completed() is given only the session, so the orders area is made the current
        // one before the call.
        session.select("orders");
        if (order_entry::Is_Order_Completed(session)) {
            orders.replace("completed", Value(true));
        }
        (void)clubs::Update_Last_Dates_And_Next_Due_Date(session, ordernum, false, true);
    };
    result.pass = applyStagedRows(session, staging, true, apply);
    return result;
}

// --- the Manual Update ----------------------------------------------------------------------

int64_t l_CustMatch(core::Session& session, std::string_view phone, std::string_view zip,
                    std::string_view city, std::string_view address, std::string_view lastName) {
    // The telephone number is tried first, and a hit there decides alone: name, city and address
    // are not compared. The number is laid out in the stored picture because the seek is exact.
    // Without a usable number or a hit, the search goes on by ZIP code.
    const int64_t number = leadingNumber(platform::alltrim(phone)).wholePart();
    if (number > 0) {
        std::unique_ptr<Table> byPhone = core::openDataSetApart(session, "cust", "_upsph", "phone");
        if (byPhone != nullptr &&
            byPhone->seek(Value(pictureTelephone(number)), platform::SeekMode::Exact)) {
            return platform::integerOf(byPhone->get("custnum"));
        }
    }
    // Five characters are enough for the prefix seek, so "90210-1234" in the file also finds a
    // customer stored as "90210" or with another extension.
    const std::string zip5 = platform::alltrim(std::string(zip.substr(0, 5)));
    const std::string wantCity = platform::upper(platform::alltrim(city));
    const std::string wantAddress = platform::upper(platform::alltrim(address));
    const std::string wantName = platform::upper(platform::alltrim(lastName));
    // Worked out once before the loop, as the wanted name does not change from customer to
    // customer.
    const std::string wantSound = platform::soundex(wantName);
    std::unique_ptr<Table> byZip = core::openDataSetApart(session, "cust", "_upszip", "zipcode");
    if (byZip == nullptr || zip5.empty() || !byZip->seek(Value(zip5), platform::SeekMode::Prefix)) {
        return 0;
    }
    // The walk relies on the zipcode order: the matching customers stand together, so the first
    // other ZIP code ends it.
    for (; !byZip->eof() && startsWith(byZip->get("zipcode").text(), zip5); byZip->skip()) {
        const std::string custCity = platform::upper(platform::alltrim(byZip->get("city").text()));
        // The customer's city may be longer than the file's but not shorter: "LOS ANGEL" in the
        // file accepts "LOS ANGELES", not the other way round.
        if (!startsWith(custCity, wantCity)) {
            continue;
        }
        const std::string custAddress = platform::upper(byZip->get("addr").text());
        const std::string custName =
            platform::upper(platform::alltrim(byZip->get("lastname").text()));
        // Either the stored name begins with the wanted one, or the two sound alike: SMITH and
        // SMYTH both have the code S530.
        const bool nameMatches = startsWith(custName, wantName) ||
                                 (!wantName.empty() && platform::soundex(custName) == wantSound);
        // The file's address may stand anywhere in the stored one, so "12 OAK ST" is found in "12
        // OAK ST APT 4". An empty address proves nothing and never counts as found.
        const bool addressOccurs =
            !wantAddress.empty() && custAddress.find(wantAddress) != std::string::npos;
        if (addressOccurs) {
            // The address is this customer's: another name there means the package is not
            // for anyone found by name further on.
            return nameMatches ? platform::integerOf(byZip->get("custnum")) : 0;
        }
        // A matching name in the right ZIP code and city is enough without the address. The first
        // such customer ends the search, so the order of the index decides between several.
        if (nameMatches) {
            return platform::integerOf(byZip->get("custnum"));
        }
    }
    return 0;
}

namespace {

/// One row of the UPS CSV file as the Manual Update reads it.
struct ManualRow {
    std::string track, lastName, name, address, city, state, zip, phone;
};

/// The customer's orders as bill-to (`byShipTo` false) or ship-to customer, cancelled
/// orders and refunds left out: they are never the order a package belongs to.
std::vector<Record> customerOrders(core::Session& session, int64_t custnum, bool byShipTo) {
    std::vector<Record> found;
    std::unique_ptr<Table> orders = core::openDataSetApart(
        session, "orders", byShipTo ? "_upsto" : "_upsby", byShipTo ? "shiptocust" : "custnum");
    if (orders == nullptr || custnum == 0 ||
        !orders->seek(Value(custnum), platform::SeekMode::Exact)) {
        return found;
    }
    const char* field = byShipTo ? "shiptocust" : "custnum";
    // The table is ordered by the same field that is compared, so the customer's orders follow one
    // another from the row the seek found.
    for (; !orders->eof() && platform::integerOf(orders->get(field)) == custnum; orders->skip()) {
        if (platform::rtrim(orders->get("odr_status").text()) == "D" ||
            platform::rtrim(orders->get("odr_type").text()) == "R") {
            continue;
        }
        // The records are kept in the list because the table opened here is closed on return.
        found.push_back(orders->record());
    }
    return found;
}

// Without an order the row shows the customer number passed in, zeros for the order and ship-to
// numbers, an empty date and "N/A" as tracking number. `foundby` is the customer the search
// settled on, or 0 when no order is listed.
void addReportRow(Table& report, const ManualRow& row, int64_t foundby, const Record* order,
                  int64_t custnum, std::string_view reason, bool shipto) {
    Record r(report.schema());
    r.set("foundby", Value(foundby));
    r.set("shipinfo", Value(row.track));
    r.set("lastname", Value(row.lastName));
    r.set("csvname", Value(row.name));
    r.set("csvaddr", Value(row.address));
    r.set("csvcity", Value(row.city));
    r.set("csvstate", Value(row.state));
    r.set("csvzip", Value(row.zip.substr(0, 5)));
    // The order's own customer number goes before the matched one: in a ship-to search the two
    // differ when someone else was billed.
    r.set("custnum",
          Value(order != nullptr ? platform::integerOf(order->get("custnum")) : custnum));
    r.set("shiptocust",
          Value(order != nullptr ? platform::integerOf(order->get("shiptocust")) : int64_t{0}));
    r.set("ordernum",
          Value(order != nullptr ? platform::integerOf(order->get("ordernum")) : int64_t{0}));
    r.set("fxshipdate", order != nullptr ? order->get("fxshipdate") : Value(Date()));
    r.set("shiptrack", order != nullptr ? Value(platform::alltrim(order->get("shiptrack").text()))
                                        : Value("N/A"));
    r.set("reason", Value(std::string(reason)));
    r.set("shipto", Value(shipto));
    r.set("multiple", Value(true));
    (void)report.append(r);
}

/// `l_OrderUpdate`: the package on the customer's one order without a tracking number,
/// through the recorder; otherwise a report row for each of the customer's orders. True
/// when placed; `listed` tells that report rows were added.
bool l_OrderUpdate(core::Session& session, Table& report, const ManualRow& row, int64_t custnum,
                   bool byShipTo, bool& listed) {
    const std::vector<Record> orders = customerOrders(session, custnum, byShipTo);
    // Points into `orders`, which is const and so stays in place while the pointer is used. With
    // several untracked orders it would hold the last one, which is why it is read only when the
    // count is exactly one.
    const Record* open = nullptr;
    int openCount = 0;
    for (const Record& order : orders) {
        if (platform::alltrim(order.get("shiptrack").text()).empty()) {
            open = &order;
            ++openCount;
        }
    }
    // Two untracked orders leave it open which one the package belongs to, so neither is touched
    // and both are listed for the user.
    if (openCount == 1) {
        bool placed = false;
        const std::string stamp =
            std::string(kUpsManualLine) + row.track + " on " + session.clock().today().toMdy();
        // The list was read without a lock, so the order's current state is tested again inside
        // the recorder. `placed` is set only after the write and is what tells success from a
        // callback that backed out.
        const ShipmentAnswer answer = recordShipment(
            session, platform::integerOf(open->get("ordernum")), ShipmentLock::Order,
            [&](Table& table, bool) {
                // Another workstation may have tracked it since the list was read.
                if (!platform::alltrim(table.get("shiptrack").text()).empty()) {
                    return;
                }
                std::vector<std::pair<std::string, Value>> fields = {
                    {"shiptrack", Value(row.track)},
                    {"odrstatus", Value(core::appendedLine(table.get("odrstatus"), stamp))}};
                // Only an order with no ship date gets this fixed one; a date already entered is
                // kept.
                if (table.get("fxshipdate").isEmpty()) {
                    fields.emplace_back("fxshipdate", Value(Date(1999, 12, 25)));
                }
                table.replace(fields);
                placed = true;
            });
        if (placed) {
            return true;
        }
        if (answer == ShipmentAnswer::Locked) {
            // Not placed: the ship-to search and the report take the row on.
            return false;
        }
    }
    // Also reached when the single open order was not placed for a reason other than a lock. The
    // reason depends on the number of orders found, not on how many are untracked; with none found
    // the loop adds nothing and `listed` keeps its value.
    const std::string_view reason = orders.size() == 1 ? kReasonExisting : kReasonMultiple;
    for (const Record& order : orders) {
        addReportRow(report, row, custnum, &order, custnum, reason, byShipTo);
        listed = true;
    }
    return false;
}

}  // namespace

// Returns false only when the file cannot be read. Having nothing to report, or the user declining
// the report, still counts as a finished run.
bool upsman(core::Session& session, const std::filesystem::path& file) {
    platform::Store& store = session.store();
    (void)session.closeArea(kUpscheck);
    // The area of an earlier run is closed first, so that the new work table can take the same
    // alias.
    Table& check = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(kUpscheck), std::string(kUpscheck)));
    const ListReading read =
        readFileByList(check, file,
                       {"ordernum", "name1", "name2", "unknown1", "address", "city", "state", "zip",
                        "phone", "shipinfo1", "shipinfo2"},
                       [](const Record& row) {
                           // True for rows whose ordernum lacks the asterisk, the mark of an order
                           // reference; the Manual Update has to find the order through the
                           // customer instead.
                           return !startsWith(platform::alltrim(row.get("ordernum").text()), "*");
                       });
    if (!read.ok) {
        session.ui().message(read.error);
        (void)session.closeArea(kUpscheck);
        return false;
    }
    (void)session.closeArea(kUpsrept);
    Table& report = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(kUpsrept), std::string(kUpsrept)));
    platform::WaitNotice wait(session.ui());
    for (check.goTop(); !check.eof(); check.skip()) {
        ManualRow row;
        // The tracking number may stand in either of two columns; the second is looked at only
        // when the first is blank.
        row.track = platform::alltrim(check.get("shipinfo1").text());
        if (row.track.empty()) {
            row.track = platform::alltrim(check.get("shipinfo2").text());
        }
        session.ui().showWait(std::string(kUpsManualWait) + row.track);
        row.name = platform::alltrim(check.get("name2").text());
        // The last word is taken as the last name: "John Q Smith" gives "SMITH", and a name of one
        // word is used whole.
        const size_t blank = row.name.find_last_of(' ');
        row.lastName =
            platform::upper(blank == std::string::npos ? row.name : row.name.substr(blank + 1));
        row.address = platform::alltrim(check.get("address").text());
        row.city = platform::alltrim(check.get("city").text());
        row.state = platform::alltrim(check.get("state").text());
        row.zip = platform::alltrim(check.get("zip").text());
        row.phone = platform::alltrim(check.get("phone").text());
        const int64_t custnum =
            l_CustMatch(session, row.phone, row.zip, row.city, row.address, row.lastName);
        // No customer means no orders to search, so the row goes to the report at once.
        if (custnum == 0) {
            addReportRow(report, row, 0, nullptr, 0, kReasonNoCustomer, true);
            continue;
        }
        // Shared by both searches, so it tells whether either of them reported something. Orders
        // billed to the customer are tried first; the ship-to search runs only if that did not
        // place the package, and an order that fits both can then be listed by each.
        bool listed = false;
        if (l_OrderUpdate(session, report, row, custnum, false, listed) ||
            l_OrderUpdate(session, report, row, custnum, true, listed)) {
            continue;
        }
        // Neither placed nor listed: the customer has no usable order, or a locked order kept the
        // package from being placed. The row makes sure that the package still appears in the
        // report.
        if (!listed) {
            addReportRow(report, row, 0, nullptr, custnum, kReasonNoOrder, true);
        }
    }
    session.ui().clearWait();
    if (report.count() == 0) {
        session.ui().message(std::string(kUpsNothingToReport));
    } else if (session.ui().yesno(std::string(kUpsReadyToDisplay))) {
        (void)report.setOrder("custlast");
        // The first row is chosen after the order is set, so the report starts at the top of the
        // sorted rows.
        report.goTop();
        if (platform::ReportService* reports = session.context().reports()) {
            platform::ReportRequest request;
            request.layout = std::string(kUpsmanLayout);
            // The request only points to the table, so the report area has to stay open while the
            // report runs. It is left open afterwards, and the next run closes it before making a
            // new one.
            request.rows = &report;
            request.output = platform::ReportRequest::Output::Preview;
            (void)reports->run(request);
        }
    }
    (void)session.closeArea(kUpscheck);
    return true;
}

// --- the screen -----------------------------------------------------------------------------

UpsImport::UpsImport(core::Session& session) : ConfirmationImport(session, true) {}

// The folder is settled before the dialog opens. If there is no usable import folder and the user
// agrees, the temporary folder is used and also stored as importdir, and it stays stored even when
// no file is chosen.
void UpsImport::chooseFile() {
    guarded([&] {
        Table* cfg = nullptr;
        std::string local = importFolder(cfg);
        if (local.empty()) {
            if (!m_session.ui().yesno(std::string(kUpsBadImportDirQuestion))) {
                return;
            }
            local = m_session.dataSet.tempdir;
            if (cfg != nullptr && !cfg->eof()) {
                cfg->replace("importdir", Value(local));
            }
        }
        // The filter follows the selected file type, which evaluateUpsFile() checks again by the
        // file's ending.
        const bool dbf = m_type == UpsFileType::Dbf;
        const std::optional<std::string> chosen = m_session.ui().openFile(
            std::string(kUpsFileTitle), local,
            {dbf ? platform::FileFilter{"DBF", "*.dbf"} : platform::FileFilter{"CSV", "*.csv"}});
        // Closing the dialog without a choice keeps the file chosen before.
        if (chosen.has_value() && !chosen->empty()) {
            m_file = *chosen;
        }
    });
}

void UpsImport::evaluate() {
    evaluateWith(
        [&](Table& staging) { (void)evaluateUpsFile(m_session, staging, m_file, m_type); });
}

// Needs rows from an earlier evaluation: with none waiting, or with no staging area open, it
// returns before the question is asked.
void UpsImport::importRows() {
    guarded([&] {
        Table* staging = m_session.area(kShipinfoAlias);
        if (m_waiting <= 0 || staging == nullptr ||
            !m_session.ui().yesno(std::string(kImportDataQuestion))) {
            return;
        }
        const UpsImportPass done = impups(m_session, *staging);
        // The two figures can differ: the first counts distinct references in the waiting rows,
        // the second the orders the pass reports as updated.
        m_session.ui().message(
            std::string(kImportCompleteText) + "\n" + closingCountText(done.ordersInFile) +
            std::string(kUpsOrdersInFileText) + "\n" + closingCountText(done.pass.updated) +
            std::string(kUpsOrdersUpdatedText));
        // Applied rows no longer wait, so the count is taken again before the user can start
        // another import.
        recount();
    });
}

// Works from the chosen file directly and not from the staging table, so the waiting rows are left
// alone.
void UpsImport::manualUpdate() {
    guarded([&] {
        if (!manualUpdateEnabled() || !m_session.ui().yesno(std::string(kUpsManualQuestion))) {
            return;
        }
        (void)upsman(m_session, m_file);
    });
}

void impupsScreen(core::Session& session) {
    UpsImport screen(session);
    session.screens().show(screen);
    screen.rethrowPending();
}

// --- the report -----------------------------------------------------------------------------

void registerUpsImportLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kUpsmanLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "UPS Manual Update - packages not placed"}};
    // Builds a column from its caption, field and width; the other settings keep their defaults.
    const auto column = [](std::string caption, std::string field, double width) {
        platform::ReportColumn made;
        made.caption = std::move(caption);
        made.field = std::move(field);
        made.width = width;
        return made;
    };
    // Each field name must be one that addReportRow() fills in the upsrept table. The fields
    // lastname, shipto and multiple are filled there too but are not printed.
    layout.columns = {
        column("Found by", "foundby", 55),   column("Tracking #", "shipinfo", 110),
        column("Name", "csvname", 110),      column("Address", "csvaddr", 110),
        column("City", "csvcity", 80),       column("St", "csvstate", 20),
        column("ZIP", "csvzip", 40),         column("Cust #", "custnum", 55),
        column("Ship-to", "shiptocust", 50), column("Order #", "ordernum", 55),
        column("Shipped", "fxshipdate", 55), column("Order tracking #", "shiptrack", 110),
        column("Reason", "reason", 120),
    };
    catalog.add(std::move(layout));
}

// The screen takes no parameters, so any arguments given to the module are ignored.
void registerUpsImportModules(core::Modules& modules) {
    modules.add("impups",
                [](core::Session& session, const std::vector<Value>&) { impupsScreen(session); });
}

}  // namespace quorvane::shipping
