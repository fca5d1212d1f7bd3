/*
 * Turns selected orders into rows for FedEx Ground and writes them to an export file, with an
 * optional test confirmation file beside it. `CreateFedexGroundFile` drives the work: it selects
 * the orders, has `fedexGroundRows` build the rows, stores them in `shiptemp`, and then formats
 * the same rows into text. The address and fallback rules are applied while the rows are built, so
 * the table and the files all start from the same values. The export is quoted and separated by
 * commas, whereas both test files use fixed positions.
 */
#include "shipping/fedex_ground.h"

#include <fmt/format.h>

#include <initializer_list>
#include <optional>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Value;

namespace {

constexpr size_t kNameWidth = 30;
// Limits the city both in the joined `citystate` and in `shcity`.
constexpr size_t kCityCut = 27;
constexpr size_t kPhoneWidth = 15;
constexpr size_t kCountryWidth = 20;
// Stands in for a phone that is still empty once the phone rule has run.
constexpr std::string_view kNoPhone = "1234567890";

/// The columns a customer gives a FedEx Ground row, treated as the selection treats them.
void takeCustomer(FedexGroundRow& row, const ShipToCustomer& customer, size_t cityWidth,
                  size_t stateWidth) {
    row.custname = fedexGroundName(customer.firstname, customer.lastname);
    row.contact = row.custname;
    row.shcompany = cut(platform::upper(platform::alltrim(customer.company)), kNameWidth);
    row.shaddr = cut(platform::upper(platform::alltrim(customer.addr)), kNameWidth);
    row.shaddr2 = cut(platform::upper(platform::alltrim(customer.addr2)), kNameWidth);
    const std::string city = platform::upper(customer.city);
    const std::string state = platform::upper(customer.state);
    // A city that fits is padded so that the state starts at a fixed place: with a city width of
    // 20, BOSTON gets 14 blanks and one separator, and MA starts at the 22nd character. A city
    // longer than 27 characters is cut, and its state follows one blank later.
    row.citystate = (platform::alltrim(city).size() > kCityCut ? cut(city, kCityCut)
                                                               : padded(city, cityWidth)) +
                    " " + padded(state, stateWidth);
    row.shcity = cut(city, kCityCut);
    row.shstate = state;
    row.shphone = cut(customer.phone, kPhoneWidth);
    row.shzipcode = customer.zipcode;
    row.shcountry = cut(platform::upper(customer.country), kCountryWidth);
    row.email = customer.email;
    // An address of blanks alone counts as none, so the flag stays empty.
    row.email_flag = platform::alltrim(customer.email).empty() ? "" : "Y";
}

/// Appends a text value of the file: in double quotes, trailing blanks removed, leading ones
/// kept; a comma before it unless it is the line's first.
void addQuoted(std::string& line, std::string_view text) {
    // For empty or all-blank text the search finds nothing and the length becomes 0, which gives a
    // bare pair of quotes. The value still takes its place, so later columns do not shift.
    const size_t end = text.find_last_not_of(' ');
    if (!line.empty()) {
        line += ',';
    }
    line += '"';
    line.append(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
    line += '"';
}

// Right-aligns a number in its field: 11.95 with width 8 and two decimals becomes three blanks and
// 11.95. Text as wide as the field or wider keeps its first `width` characters, so the columns
// after it stay in place.
std::string rightNumber(const platform::Decimal& value, const platform::FieldDef& field) {
    const std::string text = value.toString(field.decimals);
    const size_t width = static_cast<size_t>(field.width);
    return text.size() >= width ? text.substr(0, width)
                                : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string fedexGroundName(std::string_view firstname, std::string_view lastname) {
    const std::string last = platform::upper(platform::alltrim(lastname));
    const std::string first = platform::upper(platform::alltrim(firstname));
    // Leaves 29 characters for both names, the 30th being the blank between them. A last name of
    // 10 letters leaves 19 for the first name; one of 29 or more leaves none. The size is made
    // signed before the subtraction because the result can be negative.
    const int room = 29 - static_cast<int>(last.size());
    const std::string kept = room > 0 ? cut(first, static_cast<size_t>(room)) : std::string();
    return cut(kept + " " + last, kNameWidth);
}

std::vector<FedexGroundRow> fedexGroundRows(core::Session& session,
                                            const std::vector<SelectedOrder>& orders,
                                            bool dateRange) {
    // Both widths are read once before the loop, as they are the same for every order.
    const size_t cityWidth = declaredWidth(session, "cust", "city", 20);
    const size_t stateWidth = declaredWidth(session, "cust", "state", 2);
    // The ship method may be one character longer when the orders come from a date range;
    // `CreateFedexGroundFile` passes true when `exportall` is off.
    const size_t methodWidth = dateRange ? 18 : 17;
    core::ReusedApartTables reuse(session);
    std::vector<FedexGroundRow> rows;
    rows.reserve(orders.size());
    for (const SelectedOrder& order : orders) {
        FedexGroundRow row;
        row.shiptocust = order.shiptocust;
        row.ordernum = order.ordernum;
        row.shipvia = order.shipvia;
        // The padding stays in the row and in `shiptemp`, but `addQuoted` removes it from the
        // export line.
        row.pkgid = padded(std::to_string(order.ordernum), 20);
        // The ship-to customer, or the buyer when there is none or it is missing: the row
        // takes its columns once.
        bool missing = false;
        std::optional<ShipToCustomer> shipTo;
        // Without a ship-to number `missing` stays false, so an order sent to the buyer still gets
        // the phone and company rules below.
        if (order.shiptocust > 0) {
            shipTo = shipToAddress(session, order.shiptocust, order.billTo, missing);
        }
        takeCustomer(row, shipTo ? *shipTo : order.billTo, cityWidth, stateWidth);
        // Must come before the general fallbacks. An empty company becomes an apostrophe here, so
        // the fallback to the customer's name further down takes effect only for rows whose
        // ship-to customer is missing.
        if (!missing) {
            // Found, or shipped to the buyer: the phone as digits and the company rule. A row
            // whose ship-to customer is missing keeps the values as selected.
            row.shphone = fixphone(row.shphone);
            if (row.shcompany.empty()) {
                row.shcompany = "'";
            }
        }
        row.fxshipvia = cut(order.hcode, methodWidth);
        if (row.shcompany.empty()) {
            row.shcompany = row.custname;
        }
        if (row.shphone.empty()) {
            row.shphone = std::string(kNoPhone);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds one line in one of two layouts. With `client33` it has 12 quoted values, with city and
// state joined and the email at the end. Otherwise it has 14 values, with city and state apart and
// the account and `commdesc` last. The order of the values is the file format, so moving one
// changes what the reader of the file finds in each column.
std::string fedexGroundLine(const FedexGroundRow& row, bool client33) {
    std::string line;
    line.reserve(256);
    // Takes pointers to the row's strings so that listing them copies nothing; they are used only
    // during the call.
    const auto add = [&](std::initializer_list<const std::string*> values) {
        for (const std::string* value : values) {
            addQuoted(line, *value);
        }
    };
    if (client33) {
        add({&row.pkgid, &row.custname, &row.shcompany, &row.contact, &row.shaddr, &row.shaddr2,
             &row.citystate, &row.shphone, &row.shzipcode, &row.shcountry, &row.email_flag,
             &row.email});
    } else {
        add({&row.filler, &row.pkgid, &row.custname, &row.shcompany, &row.shaddr, &row.shaddr2,
             &row.shcity, &row.shstate, &row.shcountry, &row.shzipcode, &row.shphone,
             &row.fxshipvia});
        // The account is written without quotes, so its comma is added by hand instead of by
        // `addQuoted`.
        line += ',';
        line += std::to_string(row.account);
        addQuoted(line, row.commdesc);
    }
    line += "\r\n";
    return line;
}

std::string fedexFormatTestFile(core::Session& session, const std::vector<FedexGroundRow>& rows,
                                Date today) {
    // Kinds, widths and decimals come from the `shipinfo` layout, so a change there changes the
    // test file without an edit here.
    const auto layout = session.store().registry().layout("shipinfo");
    const auto dec = [](const char* text) { return platform::Decimal::parseOrThrow(text); };
    // The fields in the order of the confirmation layout, each with its test value.
    struct Column {
        const char* field;
        std::function<Value(const FedexGroundRow&)> value;
    };
    // The list order sets the order of the fields in each line. Only the order number differs
    // between rows; the date, amounts and tracking text are the same on each. The functions that
    // capture by reference use `today` and `dec`, so the list must not outlive this call.
    const std::vector<Column> columns = {
        {"fg_shpdate", [&](const FedexGroundRow&) { return Value(today.toDtos()); }},
        {"fg_gap1", [](const FedexGroundRow&) { return Value(std::string()); }},
        {"fg_odrnum", [](const FedexGroundRow& r) { return Value(std::to_string(r.ordernum)); }},
        {"fg_gap2", [](const FedexGroundRow&) { return Value(std::string()); }},
        {"fg_weight", [&](const FedexGroundRow&) { return Value(dec("160")); }},
        {"fg_gap3", [](const FedexGroundRow&) { return Value(std::string()); }},
        {"fg_total", [&](const FedexGroundRow&) { return Value(dec("150.23")); }},
        {"fg_gap4", [](const FedexGroundRow&) { return Value(std::string()); }},
        {"fg_shpcst", [&](const FedexGroundRow&) { return Value(dec("11.95")); }},
        {"fg_reschg", [&](const FedexGroundRow&) { return Value(dec("4.23")); }},
        {"fg_gap5", [](const FedexGroundRow&) { return Value(std::string()); }},
        {"fg_hdlgchg", [&](const FedexGroundRow&) { return Value(dec("1")); }},
        {"fg_ref1", [&](const FedexGroundRow&) { return Value(dec("1.01")); }},
        {"fg_trcknum", [](const FedexGroundRow&) { return Value(std::string("TEST")); }},
        {"fg_gap6", [](const FedexGroundRow&) { return Value(std::string()); }},
        {"fg_ref2", [&](const FedexGroundRow&) { return Value(dec("2.02")); }},
    };
    std::string bytes;
    for (const FedexGroundRow& row : rows) {
        for (const Column& column : columns) {
            const platform::FieldDef* field = layout->field(column.field);
            // A field the layout lacks is left out with no blanks in its place, so the fields
            // after it move left.
            if (field == nullptr) {
                continue;
            }
            const Value value = column.value(row);
            const size_t width = static_cast<size_t>(field->width);
            switch (field->kind()) {
                case platform::ValueKind::Integer:
                case platform::ValueKind::Number:
                    // Numbers are aligned right, while text and dates are padded as text.
                    bytes += rightNumber(platform::decimalOf(value), *field);
                    break;
                case platform::ValueKind::Date:
                    // A date field takes the date as eight digits, as the text one holds it.
                    bytes += padded(platform::textOf(value), 8);
                    break;
                default:
                    bytes += padded(platform::textOf(value), width);
                    break;
            }
        }
        bytes += "\r\n";
    }
    return bytes;
}

std::string fedexOldTestFile(const std::vector<FedexGroundRow>& rows, Date today) {
    std::string bytes;
    size_t orderWidth = 0;
    for (const FedexGroundRow& row : rows) {
        const std::string number = std::to_string(row.ordernum);
        // The first row sets the width for the whole file: order number 12345 gives 5 + 8 = 13.
        // Zero means not set yet, which a real width can never be.
        if (orderWidth == 0) {
            orderWidth = number.size() + 8;
        }
        // The parts follow one another with no separators, so each run of blanks holds a position.
        // The order number starts after 5 + 8 + 2 = 15 characters.
        bytes += std::string(5, ' ') + today.toDtos() + std::string(2, ' ') +
                 padded(number, orderWidth) + std::string(34, ' ') + "240    " +
                 std::string(7, ' ') + "00000472" + std::string(31, ' ') + std::string(7, ' ') +
                 "TEST" + std::string(12, ' ') + "\r\n";
    }
    return bytes;
}

int CreateFedexGroundFile(core::Session& session, const ShipFilesState& state, bool allCarriers,
                          WriterResult& result) {
    const CarrierChoice choice = allCarriers ? CarrierChoice::All : CarrierChoice::FedExGround;
    const std::vector<SelectedOrder> selected = selectCarrierOrders(session, choice, state.scope());
    // The flag is turned round here: exporting all orders means that no date range is in use.
    const std::vector<FedexGroundRow> rows = fedexGroundRows(session, selected, !state.exportall);
    result.totalrecs = fedexCount(static_cast<int64_t>(rows.size()));
    // Cleared first so that numbers from an earlier run do not stay in `result`; the loop then
    // adds them in row order.
    result.ordernums.clear();
    std::vector<std::vector<std::pair<std::string, Value>>> shiptemp;
    for (const FedexGroundRow& row : rows) {
        result.ordernums.push_back(row.ordernum);
        shiptemp.push_back({
            {"shiptocust", Value(row.shiptocust)}, {"ordernum", Value(row.ordernum)},
            {"pkgid", Value(row.pkgid)},           {"custname", Value(row.custname)},
            {"shcompany", Value(row.shcompany)},   {"contact", Value(row.contact)},
            {"shaddr", Value(row.shaddr)},         {"shaddr2", Value(row.shaddr2)},
            {"citystate", Value(row.citystate)},   {"shcity", Value(row.shcity)},
            {"shstate", Value(row.shstate)},       {"shphone", Value(row.shphone)},
            {"shzipcode", Value(row.shzipcode)},   {"shcountry", Value(row.shcountry)},
            {"filler", Value(row.filler)},         {"shipvia", Value(std::to_string(row.shipvia))},
            {"fxshipvia", Value(row.fxshipvia)},   {"account", Value(row.account)},
            {"commdesc", Value(row.commdesc)},     {"email", Value(row.email)},
            {"email_flag", Value(row.email_flag)},
        });
    }
    // Filled before any file is written, so a file that fails leaves the rows in `shiptemp` all
    // the same.
    fillShiptemp(session, shiptemp);

    if (state.maketxtfile) {
        const bool formatted = session.ui().yesno(std::string(kFedexTestQuestion));
        const std::filesystem::path test =
            workFolder(session) / (formatted ? kFedexFormatTestFile : kFedexOldTestFile);
        // The bytes are built before the write, so each try writes the same content.
        const std::string bytes = formatted
                                      ? fedexFormatTestFile(session, rows, session.clock().today())
                                      : fedexOldTestFile(rows, session.clock().today());
        (void)writeWithRetry(session, test.string(), false, result.flags,
                             [&] { return writeExportFile(test, bytes); });
        // A test file given up does not stop the export.
        result.flags.lexport = true;
    }

    // Decided once for the run, so all lines of a file share one layout.
    const bool client33 = session.startup.versioncode == kFedexOwnLayoutClient;
    std::string bytes;
    for (const FedexGroundRow& row : rows) {
        bytes += fedexGroundLine(row, client33);
    }
    // The text is complete before the target is written, and it is empty when no order was
    // selected.
    const std::filesystem::path target = exportPath(session, state.expfilename);
    (void)writeWithRetry(session, state.expfilename, false, result.flags,
                         [&] { return writeExportFile(target, bytes); });
    // The return value is 0 whether or not the file was written; `result.flags` is what was handed
    // to the writing step.
    return 0;
}

}  // namespace quorvane::shipping
