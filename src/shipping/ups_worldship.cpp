/*
 * Turns the orders selected for UPS WorldShip into export files and log rows. CreateUPSFile drives
 * the run: the selected orders become UpsRow values, and those same rows feed the shiptemp work
 * table, the DBF table file, the optional CSV copy, the upsship log and the optional test file.
 * The DBF and CSV are built from one set of finished records, so they agree on order numbers and
 * names. Field definitions and record values are matched by position only, so upsTableFields and
 * upsTableValues must change together.
 */
#include "shipping/ups_worldship.h"

#include <fmt/format.h>
#include <unistd.h>

#include <stdexcept>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/files/delimited_file.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::shipping {

using platform::Date;
using platform::FieldDef;
using platform::Value;

namespace {

constexpr size_t kOrdernum2Width = 14;

// Joins the trimmed first and last name with one blank. A blank first name still leaves the
// leading blank, so "" and "Smith" give " Smith".
std::string upsAttention(const ShipToCustomer& customer) {
    return platform::rtrim(customer.firstname) + " " + platform::rtrim(customer.lastname);
}

/// The columns of a UPS row as `shiptemp` holds them (and `upsship` takes them by name).
std::vector<std::pair<std::string, Value>> shiptempColumns(const UpsRow& row) {
    // Starts with the columns shared by the carriers and adds those of UPS. Both the shiptemp fill
    // and the upsship log use this list, so a column added here reaches both, though upsship takes
    // it only when its schema declares the name.
    std::vector<std::pair<std::string, Value>> columns = shiptempOrderColumns(row);
    columns.insert(columns.end(), {
                                      {"attention", Value(row.attention)},
                                      {"ordernumch", Value(row.ordernumch)},
                                      {"hcode", Value(row.hcode)},
                                      {"ship_code", Value(row.ship_code)},
                                      {"email", Value(row.email)},
                                      {"business", Value(row.business)},
                                      {"residentl", Value(row.residentl)},
                                      {"ok2email", Value(row.ok2email)},
                                  });
    return columns;
}

/// The table file as bytes, written by the DBF codec into the work folder first.
std::string tableFileBytes(core::Session& session, const std::vector<FieldDef>& fields,
                           const std::vector<std::vector<Value>>& records) {
    // The process id in the name keeps two running programs that share a work folder from
    // overwriting each other's file.
    const std::filesystem::path work =
        workFolder(session) / fmt::format("ups_table_file_{}.dbf", ::getpid());
    platform::DbfWriter writer(work, fields, platform::DbfFormat::DBase3, session.clock().today());
    for (const std::vector<Value>& record : records) {
        writer.append(record);
    }
    // The file has to be finished before it is read back below.
    writer.commit();
    std::string bytes;
    const bool read = platform::readFileBytes(work, bytes);
    std::error_code ignored;
    // Removal comes before the check of the read, so a failed read does not leave the work file
    // behind. An error while removing is ignored because the bytes are already in memory.
    std::filesystem::remove(work, ignored);
    if (!read) {
        throw std::runtime_error("Cannot read back " + work.string());
    }
    return bytes;
}

// Quotes one CSV field: trailing blanks are dropped and each inner quote is doubled, so 5" pipe
// becomes "5"" pipe". Commas need no treatment inside the quotes, and an empty text gives "".
std::string csvText(std::string_view text) {
    std::string out = "\"";
    for (char c : platform::rtrim(text)) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

}  // namespace

std::string upsOrderPrefix(core::Session& session) {
    std::string code;
    // Drops blanks anywhere in the code, not just at its ends: "A B " gives "AB". A code of blanks
    // only ends up empty and falls back to the asterisk.
    for (char c : config::rowText(session, "datacfg", "data_code")) {
        if (c != ' ') {
            code += c;
        }
    }
    return code.empty() ? std::string("*") : code;
}

std::vector<UpsRow> upsRows(core::Session& session, const std::vector<SelectedOrder>& orders) {
    core::ReusedApartTables reuse(session);
    // Read once, so every row of an export carries the same day even when the run passes midnight.
    const Date today = session.clock().today();
    std::vector<UpsRow> rows;
    rows.reserve(orders.size());
    for (const SelectedOrder& order : orders) {
        UpsRow row;
        // Fills only the shared base part of the row. It must come first, because the attention
        // and business values below are taken from the address it sets.
        static_cast<ShiptempOrder&>(row) = shiptempOrder(session, order, today);
        row.attention = upsAttention(row.address);
        // Right-aligned in 16 characters: order 1234 becomes twelve blanks and 1234. A longer
        // number would be kept whole.
        row.ordernumch = fmt::format("{:>16}", order.ordernum);
        row.hcode = order.hcode;
        row.ship_code = order.ship_code;
        // The e-mail address and its consent flag come from the ordering customer, while the
        // business flag comes from the ship-to address, so the two can describe different
        // customers.
        row.email = order.billTo.email;
        row.business = row.address.business;
        row.residentl = row.business ? "F" : "T";
        row.ok2email = order.billTo.ok2email ? "T" : "F";
        rows.push_back(std::move(row));
    }
    return rows;
}

// The order of this list is a contract with upsTableValues, which supplies its values by position
// and reads the width of "name" at index 10. The attention width leaves room for both names and
// the blank between them, 15 + 1 + 15 = 31 with the fallback widths.
std::vector<FieldDef> upsTableFields(core::Session& session) {
    const auto width = [&](std::string_view table, std::string_view field, size_t fallback) {
        return static_cast<int>(declaredWidth(session, table, field, fallback));
    };
    return {
        {"account_no", 'C', 11, 0},
        {"address_1", 'C', width("cust", "addr", 40), 0},
        {"address_2", 'C', width("cust", "addr2", 40), 0},
        {"address_3", 'C', 33, 0},
        {"city", 'C', width("cust", "city", 20), 0},
        {"state_prov", 'C', width("cust", "state", 2), 0},
        {"ordernum", 'C', 29, 0},
        {"attention", 'C', width("cust", "firstname", 15) + 1 + width("cust", "lastname", 15), 0},
        {"country_id", 'C', 3, 0},
        {"csz_status", 'N', 1, 0},
        {"name", 'C', width("cust", "company", 40), 0},
        {"postal_cod", 'C', width("cust", "zipcode", 10), 0},
        {"telephone", 'C', width("cust", "phone", 20), 0},
        {"email", 'C', width("cust", "email", 200), 0},
        {"ordernum2", 'C', static_cast<int>(kOrdernum2Width), 0},
        {"residentl", 'C', 1, 0},
        {"ok2email", 'C', 1, 0},
        {"ship_code", 'C', width("shipmeth", "ship_code", 150), 0},
    };
}

std::vector<Value> upsTableValues(const std::vector<FieldDef>& fields, const UpsRow& row,
                                  std::string_view prefix) {
    const ShipToCustomer& a = row.address;
    const std::string reference = std::string(prefix) + std::to_string(row.ordernum);
    // Index 10 is the "name" field; at() throws if the list is shorter than that.
    const size_t nameWidth = static_cast<size_t>(fields.at(10).width);
    // A blank company is replaced by the person's name, cut to the field because attention may be
    // wider than name.
    const std::string name = platform::alltrim(a.company).empty() ? cut(row.attention, nameWidth)
                                                                  : std::string(a.company);
    return {
        Value(std::string()), Value(a.addr),        Value(a.addr2),
        Value(std::string()), Value(a.city),        Value(a.state),
        Value(reference),     Value(row.attention), Value(std::string()),
        Value(int64_t{1}),    Value(name),          Value(a.zipcode),
        Value(a.phone),       Value(row.email),     Value(cut(reference, kOrdernum2Width)),
        Value(row.residentl), Value(row.ok2email),  Value(row.ship_code),
    };
}

// Expects each record to hold one value per field, in the same order. Numeric fields are written
// as bare integers and the others as quoted text.
std::string upsCsvCopy(const std::vector<FieldDef>& fields,
                       const std::vector<std::vector<Value>>& records) {
    std::string bytes;
    for (size_t i = 0; i < fields.size(); ++i) {
        bytes += (i == 0 ? "" : ",") + fields[i].name;
    }
    bytes += "\r\n";
    for (const std::vector<Value>& record : records) {
        for (size_t i = 0; i < fields.size(); ++i) {
            bytes += i == 0 ? "" : ",";
            if (fields[i].type == 'N') {
                bytes += std::to_string(platform::integerOf(record[i]));
            } else {
                // The cut to the field width happens before quoting, so doubled quotes do not
                // count against the width and a closing quote is never cut off.
                const std::string text =
                    cut(platform::textOf(record[i]), static_cast<size_t>(fields[i].width));
                bytes += csvText(text);
            }
        }
        bytes += "\r\n";
    }
    return bytes;
}

// Builds lines without a header. The asterisk is fixed here and does not depend on upsOrderPrefix;
// order 1234 starts its line with "*1234".
std::string upsTestFile(const std::vector<UpsRow>& rows) {
    std::string bytes;
    for (const UpsRow& row : rows) {
        bytes +=
            "\"*" + std::to_string(row.ordernum) + "\",\"" + std::string(kUpsTestTrack) + "\"\r\n";
    }
    return bytes;
}

bool appendUpsship(core::Session& session, const std::vector<UpsRow>& rows) {
    // With nothing to log the table is not even opened, so an empty selection cannot raise the
    // message below.
    if (rows.empty()) {
        return true;
    }
    core::ApartTable upsship = core::dataSetApart(session, "upsship", "_log");
    if (!upsship) {
        session.ui().message(
            "UPSSHIP.DBF could not be opened: the exported orders were not "
            "added to the UPS log.");
        return false;
    }
    std::vector<platform::Record> records;
    records.reserve(rows.size());
    for (const UpsRow& row : rows) {
        platform::Record record(upsship->schema());
        for (const auto& [field, value] : shiptempColumns(row)) {
            // Columns that upsship does not declare are skipped, so the log may hold fewer fields
            // than shiptemp.
            if (upsship->schema().field(field) != nullptr) {
                record.set(field, value);
            }
        }
        records.push_back(std::move(record));
    }
    // One short transaction per export: the log is never held between exports.
    platform::Transaction tx(upsship->database().connection());
    upsship->appendAll(records);
    tx.commit();
    return true;
}

// The outcome of the file writes is reported through result.flags, not through the return value.
// The order numbers and shiptemp are filled before any export file is written, so they describe
// the selection even when a write fails.
int CreateUPSFile(core::Session& session, const ShipFilesState& state, WriterResult& result) {
    const std::vector<SelectedOrder> selected =
        selectCarrierOrders(session, CarrierChoice::UpsWorldShip, state.scope());
    const std::vector<UpsRow> rows = upsRows(session, selected);
    result.ordernums.clear();
    std::vector<std::vector<std::pair<std::string, Value>>> shiptemp;
    for (const UpsRow& row : rows) {
        result.ordernums.push_back(row.ordernum);
        shiptemp.push_back(shiptempColumns(row));
    }
    fillShiptemp(session, shiptemp);

    const std::vector<FieldDef> fields = upsTableFields(session);
    const std::string prefix = upsOrderPrefix(session);
    std::vector<std::vector<Value>> records;
    records.reserve(rows.size());
    for (const UpsRow& row : rows) {
        records.push_back(upsTableValues(fields, row, prefix));
    }
    // The bytes are complete before the first write attempt, so a repeated attempt writes the same
    // content.
    const std::string table = tableFileBytes(session, fields, records);
    const std::filesystem::path target = exportPath(session, state.expfilename);
    (void)writeWithRetry(session, state.expfilename, false, result.flags,
                         [&] { return writeExportFile(target, table); });

    // The CSV question is asked only when the table file was exported and the option is set;
    // otherwise, or when the user declines, lexport2 is cleared to show that no copy was made.
    if (result.flags.lexport && state.chkcsvfile &&
        session.ui().yesno(std::string(kUpsCsvQuestion))) {
        const std::string csv = upsCsvCopy(fields, records);
        const std::filesystem::path csvTarget = exportPath(session, state.expcsvfile);
        (void)writeWithRetry(session, state.expcsvfile, true, result.flags,
                             [&] { return writeExportFile(csvTarget, csv); });
    } else {
        result.flags.lexport2 = false;
    }

    (void)appendUpsship(session, rows);

    if (state.maketxtfile) {
        const std::filesystem::path test =
            exportPath(session, cfgFolder(session, "shipfiledr") + std::string(kUpsTestFile));
        // This write has no retry: a nonzero error code ends the run with an exception. By then
        // the log rows have been handled and totalrecs is not yet set.
        if (const int code = writeExportFile(test, upsTestFile(rows)); code != 0) {
            throw std::runtime_error("Cannot write " + test.string() + ": " + std::strerror(code));
        }
    }
    result.totalrecs = std::to_string(rows.size());
    return 0;
}

}  // namespace quorvane::shipping
