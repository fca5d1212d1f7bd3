/*
 * Exchanges shipping data with the Harvey CPS program through text files. The export side selects
 * open orders by date, joins each to its address and ship method and writes one comma-separated
 * line per order. The import side reads a result file into rows, records tracking number, cost and
 * weight on the orders, then writes the same rows as a backup and offers them as a report. The
 * rows vector carries the data between these steps, and applying it also rewrites two of its text
 * fields, so the backup has to follow the applying. The screen class at the end runs both
 * sequences and asks the user before each.
 */
#include "shipping/harvey_cps.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "clubs/club_dates.h"
#include "config/settings.h"
#include "core/error_handler.h"
#include "core/memo_lines.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/card_helpers.h"
#include "platform/files/atomic_file.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "shipping/carrier_files.h"
#include "shipping/order_shipped.h"
#include "shipping/report_layouts.h"
#include "shipping/ship_file_layouts.h"
#include "shipping/shipping_text.h"
#include "shipping/tracking_numbers.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Serves both as the layout name looked up in the registry and as the name of the session's work
// area, so the two have to stay the same.
constexpr std::string_view kExportTable = "shiptemp";

// Lower bound of the range when all orders are exported; the screen's date range also receives it.
Date firstExportDay() {
    return Date(1980, 1, 1);
}

// Trailing blanks go before the quotes are added, so a padded "Main St  " becomes "Main St" within
// quotes, and an empty text still yields a pair of quotes that holds its place in the line.
std::string inQuotes(std::string_view text) {
    return "\"" + platform::rtrim(std::string(text)) + "\"";
}

/// The file-name part of a path: after its last backslash or slash.
std::string fileNamePart(std::string_view path) {
    // Both separators count, so a mixed path such as C:\out/day.txt gives day.txt.
    const size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

/// The first ship method whose `hcarrier` key begins with the carrier, "@@" and the service;
/// nullopt when none.
std::optional<int64_t> methodOfService(Table& shipmeth, const HarveyResultRow& row) {
    const platform::KeptPlace kept(shipmeth);
    if (!shipmeth.setOrder("hcarrier")) {
        return std::nullopt;
    }
    // Both parts are trimmed because padding inside the key would defeat the match: carrier "ABC "
    // with service " 01" gives "ABC@@01". The prefix seek also accepts a longer key that starts
    // this way.
    const std::string key = platform::alltrim(row.carrier) + "@@" + platform::alltrim(row.service);
    if (!shipmeth.seek(Value(key), platform::SeekMode::Prefix)) {
        return std::nullopt;
    }
    return platform::integerOf(shipmeth.get("smnum"));
}

/// The method whose name begins with "Unknown" (else "UNKNOWN"); nullopt when none.
std::optional<int64_t> unknownMethod(Table& shipmeth) {
    const platform::KeptPlace kept(shipmeth);
    if (!shipmeth.setOrder("smname")) {
        return std::nullopt;
    }
    // The mixed-case spelling is tried first and wins when both exist.
    for (const char* name : {"Unknown", "UNKNOWN"}) {
        if (shipmeth.seek(Value(name), platform::SeekMode::Prefix)) {
            return platform::integerOf(shipmeth.get("smnum"));
        }
    }
    return std::nullopt;
}

// Looks the name up by number; nullopt covers both an order that cannot be set and a number with
// no method, and the seek runs only once the order is set.
std::optional<std::string> methodName(Table& shipmeth, int64_t smnum) {
    const platform::KeptPlace kept(shipmeth);
    if (!shipmeth.setOrder("smnum") || !shipmeth.seek(Value(smnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return fieldText(shipmeth, "smname");
}

/// `cpstypes` of the program folder on its `type` order; nullptr when the installation has
/// none.
Table* cpsTypes(core::Session& session) {
    platform::Database* install = core::folderDatabase(session, session.dataSet.originaldir);
    const platform::TableSchema* schema = session.store().registry().find("cpstypes");
    // The table is optional, so its presence is tested before it is opened; the import then leaves
    // the descriptions from the result file as they are.
    if (install == nullptr || schema == nullptr || !install->hasTable(*schema)) {
        return nullptr;
    }
    return core::openedTable(session, "cpstypes", session.dataSet.originaldir,
                             core::ModeClause::Default, "type", {}, core::OpenOrder::OnTag);
}

/// A file's bytes written whole under its name (a temporary file renamed into place).
bool writeWhole(core::Session& session, const std::string& path, const std::string& bytes) {
    // The commit has to come last, since it puts the finished file under its name. A failure is
    // shown to the user here, so callers only need to stop or remember the false result.
    try {
        platform::AtomicFile file(path);
        file.write(bytes);
        file.commit();
        return true;
    } catch (const std::exception& error) {
        session.ui().message(error.what());
        return false;
    }
}

}  // namespace

// --- the export -----------------------------------------------------------------------------

std::string harveyExportPath(std::string_view name) {
    std::string path(name);
    // Only the file-name part is searched, so a dot in a folder does not count as an extension:
    // C:\out.d\orders becomes C:\out.d\orders.TXT, while orders.csv stays as it is.
    if (fileNamePart(path).find('.') == std::string::npos) {
        path += ".TXT";
    }
    return path;
}

bool harveyValidExportName(std::string_view name) {
    const std::string path = platform::alltrim(std::string(name));
    if (path.empty() || fileNamePart(path).empty()) {
        return false;
    }
    const std::string folder = core::GetFileDir(path);
    std::error_code error;
    // The error_code overload makes an unreadable or missing folder answer false instead of
    // throwing.
    return folder.empty() ? false : std::filesystem::is_directory(folder, error);
}

// Works in two passes: one query picks the order numbers and keys, then customers and methods are
// looked up per order to fill the rows. It only reads, so an order keeps appearing in later
// exports until a tracking number or ship date is recorded on it.
std::vector<HarveyExportRow> harveyExportRows(core::Session& session, Date begin, Date end) {
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& shipmeth = core::storedTable(session, "shipmeth");
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto c = [&cust](std::string_view f) { return core::columnOf(cust, "c", f); };
    const auto m = [&shipmeth](std::string_view f) { return core::columnOf(shipmeth, "m", f); };
    // EXISTS is used instead of a join, so an order appears once even if several customer or
    // method records share its key. Sorting by _recno keeps the rows in the table's record order.
    std::unique_ptr<platform::Statement> st = orders.database().connection().prepare(
        "SELECT " + o("ordernum") + ", " + o("custnum") + ", " + o("shiptocust") + ", " +
        o("shipvia") + " FROM " + core::sqlSource(orders) + " o WHERE EXISTS (SELECT 1 FROM " +
        core::sqlSource(cust) + " c WHERE " + c("custnum") + " = " + o("custnum") +
        ") AND EXISTS (SELECT 1 FROM " + core::sqlSource(shipmeth) + " m WHERE " + m("smnum") +
        " = " + o("shipvia") + ") AND " + o("odr_date") + " >= ? AND " + o("odr_date") +
        " <= ? AND " + o("holduntil") + " < ? AND " + o("odr_status") + " <> ? AND " +
        o("odr_type") + " <> ? AND " + o("shiptrack") + " = ? AND " + o("fxshipdate") +
        " = ? AND " + o("processed") + " = ? ORDER BY o._recno");
    // The values follow the question marks in the query from left to right, so a condition added
    // there needs its value at the same position here. Both date bounds are inclusive, but the
    // hold test is strict: an order held until 10 March is first exported on 11 March.
    st->bindAll({Value(begin), Value(end), Value(session.clock().today()), Value("D"), Value("R"),
                 Value(std::string()), Value(Date()), Value(true)});
    struct Found {
        int64_t ordernum, custnum, shiptocust, shipvia;
    };
    // The result is read completely into memory and the statement released before the lookup
    // tables are opened and searched.
    std::vector<Found> found;
    while (st->step()) {
        found.push_back(
            Found{st->columnInt(0), st->columnInt(1), st->columnInt(2), st->columnInt(3)});
    }
    st.reset();

    core::ApartTable customers = core::dataSetApart(session, "cust", "_cps", "custnum");
    core::ApartTable methods = core::dataSetApart(session, "shipmeth", "_cps", "smnum");
    std::vector<HarveyExportRow> rows;
    if (customers == nullptr || methods == nullptr) {
        return rows;
    }
    // Used for the customer and again for the ship-to customer, overwriting the same fields. With
    // a company, name is the company and attn the person; without one, name is the person and attn
    // stays empty.
    const auto address = [](const Table& who, HarveyExportRow& row) {
        const std::string first = fieldText(who, "firstname");
        const std::string last = fieldText(who, "lastname");
        const std::string company = fieldText(who, "company");
        const std::string person = first + " " + last;
        row.name = company.empty() ? person : company;
        row.attn = company.empty() ? std::string() : person;
        row.addr = fieldText(who, "addr");
        row.addr2 = fieldText(who, "addr2");
        row.city = fieldText(who, "city");
        row.state = fieldText(who, "state");
        row.zipcode = fieldText(who, "zipcode");
        row.country = fieldText(who, "country");
    };
    for (const Found& order : found) {
        HarveyExportRow row;
        row.ordernum = order.ordernum;
        row.custnum = order.custnum;
        row.shiptocust = order.shiptocust;
        // Both seeks must succeed, as the code below reads the current record of each table; an
        // order whose customer or method is not found is left out.
        if (!customers->seek(Value(order.custnum), platform::SeekMode::Exact) ||
            !methods->seek(Value(order.shipvia), platform::SeekMode::Exact)) {
            continue;
        }
        address(*customers, row);
        row.phone = fieldText(*customers, "phone");
        row.hcarrier = fieldText(*methods, "hcarrier");
        row.hcode = fieldText(*methods, "hcode");
        // A ship-to customer replaces the whole address and the phone, which here goes through
        // NumbersOnly. With zero, or with a number that is not found, the buyer's own address set
        // above remains. The carrier fields come from the method and are not affected.
        if (order.shiptocust > 0 &&
            customers->seek(Value(order.shiptocust), platform::SeekMode::Exact)) {
            address(*customers, row);
            row.phone = payments::NumbersOnly(fieldText(*customers, "phone"));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The field order is the file format: fourteen fields, texts in quotes, numbers bare, each line
// ended by CR LF. The ship-to number comes last, after the method codes.
std::string harveyExportText(const std::vector<HarveyExportRow>& rows) {
    std::string text;
    for (const HarveyExportRow& r : rows) {
        text += std::to_string(r.ordernum) + "," + std::to_string(r.custnum) + "," +
                inQuotes(r.name) + "," + inQuotes(r.attn) + "," + inQuotes(r.addr) + "," +
                inQuotes(r.addr2) + "," + inQuotes(r.city) + "," + inQuotes(r.state) + "," +
                inQuotes(r.zipcode) + "," + inQuotes(r.country) + "," + inQuotes(r.phone) + "," +
                inQuotes(r.hcarrier) + "," + inQuotes(r.hcode) + "," +
                std::to_string(r.shiptocust) + "\r\n";
    }
    return text;
}

// --- the import -----------------------------------------------------------------------------

std::string harveyBackupText(const std::vector<HarveyResultRow>& rows) {
    std::string text;
    for (const HarveyResultRow& r : rows) {
        // The eight fields stand in the same order as the list readHarveyResult reads by, so a
        // backup has the shape of a result file. Weight and cost are written with two decimals.
        text += std::to_string(r.ordernum) + "," + inQuotes(r.trackingno) + "," +
                r.weight.toString(2) + "," + r.shipcost.toString(2) + "," + inQuotes(r.carrier) +
                "," + inQuotes(r.service) + "," + inQuotes(r.cpsdescrip) + "," +
                inQuotes(r.dvpmethod) + "\r\n";
    }
    return text;
}

// Loads the file into a temporary work area and copies it to typed rows. On failure, rows is empty
// and error holds the reason; the work area is closed on both ways out.
bool readHarveyResult(core::Session& session, const std::filesystem::path& file,
                      std::vector<HarveyResultRow>& rows, std::string& error) {
    rows.clear();
    // An area of this name can be left from an earlier run, so it is closed before a new one is
    // added under the same name.
    session.closeArea(kCpsImportTable);
    Table& staging = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(std::string(kCpsImportTable)),
        std::string(kCpsImportTable)));
    // The names map the file's columns by position, first to last, onto the fields of the work
    // table.
    const ListReading reading = readFileByList(staging, file,
                                               {"ordernum", "trackingno", "weight", "shipcost",
                                                "carrier", "service", "cpsdescrip", "dvpmethod"});
    if (!reading.ok) {
        error = reading.error;
        session.closeArea(kCpsImportTable);
        return false;
    }
    for (staging.goTop(); !staging.eof(); staging.skip()) {
        HarveyResultRow row;
        row.ordernum = platform::integerOf(staging.get("ordernum"));
        row.trackingno = fieldText(staging, "trackingno");
        row.weight = platform::decimalOf(staging.get("weight"));
        row.shipcost = platform::decimalOf(staging.get("shipcost"));
        row.carrier = fieldText(staging, "carrier");
        row.service = fieldText(staging, "service");
        row.cpsdescrip = fieldText(staging, "cpsdescrip");
        row.dvpmethod = fieldText(staging, "dvpmethod");
        rows.push_back(std::move(row));
    }
    session.closeArea(kCpsImportTable);
    return true;
}

// Records each row on its order and counts the outcomes. It also changes the rows: dvpmethod and
// cpsdescrip are filled for the backup and the report, except in rows that were skipped, locked or
// not found. Counts are per row, so an order with two packages adds two.
HarveyImportCounts applyHarveyResult(core::Session& session, std::vector<HarveyResultRow>& rows) {
    HarveyImportCounts counts;
    counts.rows = static_cast<int64_t>(rows.size());
    // Orders and fdxtknos are opened on the index that the seeks below rely on; shipmeth needs
    // none here, because the lookup helpers each set their own.
    Table* orders = core::dataSetTable(session, "orders", "ordernum");
    Table* shipmeth = core::dataSetTable(session, "shipmeth");
    Table* fdxtknos = core::dataSetTable(session, "fdxtknos", "odrnotkno");
    if (orders == nullptr || shipmeth == nullptr || fdxtknos == nullptr) {
        return counts;
    }
    Table* types = cpsTypes(session);
    const Date today = session.clock().today();
    for (HarveyResultRow& row : rows) {
        // Rows without a positive, existing order number are passed over; they still count in
        // counts.rows but in none of the outcomes.
        if (row.ordernum <= 0 || !orders->seek(Value(row.ordernum), platform::SeekMode::Exact)) {
            continue;
        }
        // Has to be read before recordShipment, because the function passed to it may replace
        // shipvia; the report is to show the method the order had before this import.
        const std::optional<std::string> present =
            methodName(*shipmeth, platform::integerOf(orders->get("shipvia")));
        const std::string tracking = row.trackingno;
        const ShipmentAnswer answer = recordShipment(
            session, row.ordernum, ShipmentLock::Order, [&](Table& order, bool shippedNow) {
                static_cast<void>(shippedNow);
                const std::string own = fieldText(order, "shiptrack");
                // A shipment the order already records (its own number with a ship date, or
                // a package listed): applying a file again adds no second history line.
                bool repeated = false;
                // The order itself holds the first package and fdxtknos any further one. For an
                // order with no number, A1 goes onto the order; a later B2 becomes an fdxtknos
                // record; A1 again takes this branch and updates the order.
                if (own.empty() || own == platform::rtrim(tracking)) {
                    // Must be worked out before the replace below, which fills both fields and
                    // would make every row look repeated.
                    repeated = !own.empty() && !order.get("fxshipdate").isEmpty();
                    order.replace({{"shiptrack", Value(tracking)},
                                   {"fxshipdate", Value(today)},
                                   {"shipcost", Value(row.shipcost)},
                                   {"weight", Value(row.weight)}});
                } else {
                    // A further package, listed once however often the file is applied.
                    repeated = fdxtknos->seek(Value(odrnotknoKey(row.ordernum, tracking)),
                                              platform::SeekMode::Exact);
                    // The key combines order and tracking number, so the same package is appended
                    // once while a second number for the order still gets its own record.
                    if (!repeated) {
                        Record package(fdxtknos->schema());
                        package.set("fd_orderno", Value(row.ordernum));
                        package.set("fd_trackno", Value(tracking));
                        package.set("fd_shpcost", Value(row.shipcost));
                        package.set("fd_weight", Value(row.weight));
                        (void)fdxtknos->append(package);
                    }
                }
                (void)clubs::Update_Last_Dates_And_Next_Due_Date(session, row.ordernum, false,
                                                                 true);
                // The carrier and service actually used decide the order's method, which can
                // differ from the one it was exported with.
                const std::optional<int64_t> method = methodOfService(*shipmeth, row);
                const int64_t shipvia = platform::integerOf(order.get("shipvia"));
                if (method) {
                    // An order already on this method is not written again.
                    if (*method != shipvia) {
                        order.replace("shipvia", Value(*method));
                    }
                } else {
                    // Without a matching method the order moves to the "Unknown" one if the table
                    // has it; otherwise shipvia stays as it was.
                    if (const std::optional<int64_t> unknown = unknownMethod(*shipmeth)) {
                        order.replace("shipvia", Value(*unknown));
                    }
                    // The status line keeps the carrier's name, which the unknown method would
                    // lose. It is held back for a repeated shipment, so importing a file again
                    // does not lengthen the text.
                    if (!repeated) {
                        order.replace(
                            "odrstatus",
                            Value(core::appendedLine(
                                order.get("odrstatus"),
                                "Shipped via " + platform::alltrim(row.carrier) + " in CPS.")));
                    }
                }
            });
        // Cancelled orders are counted and logged but do not hold the result file back; only
        // locked ones, counted in inUse, make importResult keep it.
        switch (answer) {
            case ShipmentAnswer::ShippedNow:
            case ShipmentAnswer::AlreadyShipped:
                ++counts.applied;
                break;
            case ShipmentAnswer::Cancelled:
                ++counts.refused;
                core::AddRecordToErrorLogDBF(
                    session, 0,
                    "Cancelled order " + std::to_string(row.ordernum) + " not marked shipped (CPS)",
                    "", "cps_import", 0, "harvey", false);
                break;
            case ShipmentAnswer::Locked:
                ++counts.inUse;
                break;
            case ShipmentAnswer::NotFound:
                break;
        }
        // These rows keep the texts they were read with; a cancelled order's row goes on and gets
        // its labels below.
        if (answer == ShipmentAnswer::Locked || answer == ShipmentAnswer::NotFound) {
            continue;
        }
        // Despite arriving from the file, this field is overwritten with the earlier ship method's
        // name, cut to 20 characters, or left empty when no method was found.
        row.dvpmethod = cutText(present.value_or(std::string()), 20);
        if (types != nullptr) {
            // This key has no separator, unlike the "@@" key of the ship methods: ABC and 01 give
            // ABC01. If the type is not found, the file's own description stays.
            const std::string key = platform::alltrim(row.carrier) + platform::alltrim(row.service);
            const platform::KeptPlace kept(*types);
            if (!key.empty() && types->seek(Value(key), platform::SeekMode::Exact)) {
                row.cpsdescrip = cutText(fieldText(*types, "descr"), 30);
            }
        }
    }
    return counts;
}

std::string harveyBackupPath(std::string_view fromcps, Date today) {
    // The folder is joined directly to the file name, so GetFileDir has to return it with its
    // closing separator. The date reads month, day, year: 5 March 2024 gives CPS_03052024.TXT.
    return core::GetFileDir(platform::alltrim(std::string(fromcps))) +
           fmt::format("CPS_{:02}{:02}{:04}.TXT", today.month(), today.day(), today.year());
}

// --- the screen -----------------------------------------------------------------------------

HarveyCps::HarveyCps(core::Session& session)
    : m_session(session), m_dates(session, core::ReportRange::MonthToDate, firstExportDay()) {
    // Both names start from the configuration row; the file dialogs change only these members, not
    // the stored settings.
    m_exportName = platform::alltrim(config::rowText(session, "cfg", "tocps"));
    m_importName = platform::alltrim(config::rowText(session, "cfg", "fromcps"));
}

void HarveyCps::saveExportAs() {
    guarded([this] {
        // A cancelled dialog returns nothing and leaves the earlier name in place.
        if (std::optional<std::string> chosen = m_session.ui().saveFile(
                std::string(kHarveyFilePrompt), m_exportName, {{"Text files", "*.TXT"}})) {
            m_exportName = *chosen;
        }
    });
}

void HarveyCps::chooseImportFile() {
    guarded([this] {
        if (std::optional<std::string> chosen = m_session.ui().openFile(
                std::string(kHarveyFilePrompt), core::GetFileDir(m_importName),
                {{"Harvey CPS files", "*.DAT"}})) {
            m_importName = *chosen;
        }
    });
}

void HarveyCps::pickBegdate() {
    guarded([this] { m_dates.pickBegin(); });
}

void HarveyCps::pickEnddate() {
    guarded([this] { m_dates.pickEnd(); });
}

void HarveyCps::exportOrders() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        // Cleared on every attempt, so it is set only while the latest name was refused.
        m_focusSaveAs = false;
        // The name is checked before any question or query, so a bad one costs the user nothing.
        if (!harveyValidExportName(exportPath(m_session, m_exportName).string())) {
            ui.messblue(std::string(kHarveyBadExportText));
            m_focusSaveAs = true;
            return;
        }
        if (!ui.yesno(std::string(kHarveyExportQuestion))) {
            return;
        }
        const Date today = m_session.clock().today();
        // Exporting all ignores the chosen dates but none of the other conditions in the query.
        const Date begin = m_exportAll ? firstExportDay() : m_dates.begin();
        const Date end = m_exportAll ? today : m_dates.end();
        const std::vector<HarveyExportRow> rows = harveyExportRows(m_session, begin, end);
        if (rows.empty()) {
            ui.message(std::string(kHarveyNothingToExportText));
            return;
        }
        // The extension is added only here, after the check on the folder. When writing fails the
        // message has already been shown, so the method just ends.
        if (!writeWhole(m_session, harveyExportPath(exportPath(m_session, m_exportName).string()),
                        harveyExportText(rows))) {
            return;
        }
        // The file is complete at this point; answering no skips only the preview.
        if (!ui.yesno(std::to_string(rows.size()) + " " + std::string(kHarveyExportedText) +
                      "\r\r" + std::string(kHarveySeeExportQuestion))) {
            return;
        }
        // The rows are copied into a work table because the report runs over a table. The
        // reference list is good only until the closing closeArea, which comes after the report.
        m_session.closeArea(kExportTable);
        Table& list = m_session.addArea(platform::WorkTable::create(
            m_session.store().work(),
            m_session.store().registry().layout(std::string(kExportTable)),
            std::string(kExportTable)));
        for (const HarveyExportRow& r : rows) {
            Record line(list.schema());
            line.set("ordernum", Value(r.ordernum));
            line.set("custnum", Value(r.custnum));
            line.set("name", Value(r.name));
            line.set("attn", Value(r.attn));
            line.set("addr", Value(r.addr));
            line.set("addr2", Value(r.addr2));
            line.set("city", Value(r.city));
            line.set("state", Value(r.state));
            line.set("zipcode", Value(r.zipcode));
            line.set("country", Value(r.country));
            line.set("phone", Value(r.phone));
            line.set("hcarrier", Value(r.hcarrier));
            line.set("hcode", Value(r.hcode));
            line.set("shiptocust", Value(Decimal(r.shiptocust)));
            (void)list.append(line);
        }
        list.goTop();
        platform::ReportRequest request;
        request.layout = std::string(kCpsExportLayout);
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        (void)core::reportOverRows(m_session, request, list, {});
        m_session.closeArea(kExportTable);
    });
}

void HarveyCps::importResult() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        std::error_code exists;
        // The resolved path is kept in name and used for the check, the reading and the final
        // removal, so all three act on the same file.
        const std::string name = exportPath(m_session, m_importName).string();
        if (name.empty() || !std::filesystem::is_regular_file(name, exists)) {
            ui.message(std::string(kHarveyNoImportFileText));
            return;
        }
        std::vector<HarveyResultRow> rows;
        std::string error;
        if (!readHarveyResult(m_session, name, rows, error)) {
            ui.message(error);
            return;
        }
        if (rows.empty()) {
            ui.message(std::string(kHarveyEmptyImportText));
            return;
        }
        // Nothing has been written to the orders yet; declining here leaves both them and the file
        // untouched.
        if (!ui.yesno(std::to_string(rows.size()) + " " + std::string(kHarveyRecordsFoundText) +
                      "\r\r" + std::string(kHarveyImportQuestion))) {
            return;
        }
        const HarveyImportCounts counts = applyHarveyResult(m_session, rows);
        // The backup goes beside the setting's result file; a setting without a folder puts
        // it beside the file imported, never into the program's working folder.
        std::string fromcps = config::rowText(m_session, "cfg", "fromcps");
        if (core::GetFileDir(platform::alltrim(fromcps)).empty()) {
            fromcps = name;
        }
        // The backup is taken from the rows after they were applied, so it carries the looked-up
        // descriptions and the earlier ship methods.
        const std::string backup =
            harveyBackupPath(exportPath(m_session, fromcps).string(), m_session.clock().today());
        // A failed backup does not stop the report; the result is remembered because it decides
        // below whether the imported file may be removed.
        const bool backedUp = writeWhole(m_session, backup, harveyBackupText(rows));
        if (ui.yesno(std::string(kHarveyImportDoneText) + "\r\r" +
                     std::string(kHarveySeeImportQuestion))) {
            // The area is built anew from rows, since readHarveyResult closed its own and the rows
            // have changed since then.
            m_session.closeArea(kCpsImportTable);
            Table& list = m_session.addArea(platform::WorkTable::create(
                m_session.store().work(),
                m_session.store().registry().layout(std::string(kCpsImportTable)),
                std::string(kCpsImportTable)));
            for (const HarveyResultRow& r : rows) {
                Record line(list.schema());
                line.set("ordernum", Value(r.ordernum));
                line.set("trackingno", Value(r.trackingno));
                line.set("weight", Value(r.weight));
                line.set("shipcost", Value(r.shipcost));
                line.set("carrier", Value(r.carrier));
                line.set("service", Value(r.service));
                line.set("cpsdescrip", Value(r.cpsdescrip));
                line.set("dvpmethod", Value(r.dvpmethod));
                (void)list.append(line);
            }
            platform::ReportRequest request;
            request.layout = std::string(kCpsImportLayout);
            request.output = platform::ReportRequest::Output::PreviewPrintDialog;
            (void)core::reportOverRows(m_session, request, list, {});
            m_session.closeArea(kCpsImportTable);
        }
        // The result file goes once every order of it is recorded and its backup written, so
        // that it is applied once; orders held elsewhere keep it for the next import.
        if (counts.inUse > 0 || !backedUp) {
            // Only orders in use need a message here, as writeWhole has already reported a failed
            // backup.
            if (counts.inUse > 0) {
                ui.message(std::string(kHarveyOrdersInUseText));
            }
            return;
        }
        std::error_code removed;
        // The error_code overload keeps a failed removal from throwing after the orders were
        // recorded.
        std::filesystem::remove(name, removed);
    });
}

void harvey(core::Session& session) {
    // The screen is a local object handed over by reference, so it lives only until show returns.
    HarveyCps screen(session);
    session.screens().show(screen);
}

// The layout is found by name when importResult asks for it, so it has to be registered before
// that report is run. The second argument of each column is a field of the import work table and
// has to match it.
void registerHarveyLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kCpsImportLayout);
    layout.title = {platform::TextLine{.text = "Harvey CPS Import"}};
    layout.page.orientation = platform::Orientation::Landscape;
    platform::ReportColumn weight = layoutColumn("Weight", "weight", 55);
    weight.format.decimals = 2;
    platform::ReportColumn cost = layoutColumn("Cost", "shipcost", 60);
    cost.format.decimals = 2;
    layout.columns = {layoutColumn("Order", "ordernum", 70),
                      layoutColumn("Tracking #", "trackingno", 120),
                      std::move(weight),
                      std::move(cost),
                      layoutColumn("Carrier", "carrier", 45),
                      layoutColumn("Service", "service", 45),
                      layoutColumn("Description", "cpsdescrip", 160),
                      layoutColumn("Ship Method", "dvpmethod", 120)};
    // The footer counts the order column, so it gives the number of rows, with two packages of one
    // order counting as two, and adds up the cost.
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"shipcost", platform::Aggregate::Sum}};
    layout.totalsLabel = "Records";
    catalog.add(std::move(layout));
}

void registerHarveyModules(core::Modules& modules) {
    // The module takes no parameters; any arguments passed are ignored.
    modules.add("harvey",
                [](core::Session& session, const std::vector<Value>&) { harvey(session); });
}

}  // namespace quorvane::shipping
