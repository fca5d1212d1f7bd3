/*
 * Turns orders into printable documents: it gathers an order's row, customers, payment, ship
 * method and lines into named values and print requests, and works out the stamps that mark an
 * order as printed. A batch run starts in `PrtBchPS`, which picks the candidates with one query,
 * reads them ahead in blocks through `JobReads`, and then fills work areas, builds lines, locks
 * the customer and hands over a `PreparedOrder` for each order that passes those steps. The steps
 * share the session's work areas (`billcust`, `tocust`, `itemp`, `itemp_pick`, `CurAdvert`), so
 * the areas must be filled before the values are collected and are reused by the next order.
 * Writes made for a print job are committed before the order that may send the job is emitted.
 */
#include "printing/print_order.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/custom_code.h"
#include "core/memo_lines.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/payment_helpers.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/batch_print_settings.h"
#include "printing/print_job_reads.h"
#include "printing/print_order_internal.h"
#include "printing/slip_forms.h"

namespace quorvane::printing {

using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

// A field the layout does not have reads as empty text, so address code can ask for a field that
// only some layouts carry.
std::string trimmed(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

// The outer optional tells whether the job read this customer at all, the inner one whether the
// row exists. A customer the job looked for and did not find is therefore returned as missing
// without a second search in the table. A number of zero or less gives no row.
std::optional<Record> customerRow(core::Session& session, int64_t custnum) {
    if (custnum > 0) {
        if (std::optional<std::optional<Record>> read =
                session.part<JobReads>().customer(custnum)) {
            return *read;
        }
    }
    core::ApartTable cust = core::dataSetApart(session, "cust", "_prt", "custnum");
    if (cust == nullptr || custnum <= 0 || !cust->seek(Value(custnum), SeekMode::Exact)) {
        return std::nullopt;
    }
    return cust->record();
}

// A code with no country row comes back unchanged, so the address shows the code instead of a
// blank. An empty code gives an empty name; any default country is the caller's business.
std::string countryName(core::Session& session, const std::string& code) {
    if (code.empty()) {
        return {};
    }
    if (const std::optional<std::optional<Record>> read =
            session.part<JobReads>().find("country", Value(code))) {
        return *read ? platform::alltrim(platform::textOf((*read)->get("countrynm"))) : code;
    }
    core::ApartTable country = core::dataSetApart(session, "country", "_prt", "countrycd");
    if (country != nullptr && country->seek(Value(code), SeekMode::Exact)) {
        return platform::alltrim(platform::textOf(country->get("countrynm")));
    }
    return code;
}

// The carriage return stands between lines and not after the last one, so "A" and "B" become
// "A\rB" and an empty list becomes empty text.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : "\r") + lines[i];
    }
    return text;
}

/// Company and address lines, each only when not empty.
void addStreet(std::vector<std::string>& lines, const Record& row) {
    for (const char* field : {"company", "addr", "addr2"}) {
        if (const std::string text = trimmed(row, field); !text.empty()) {
            lines.push_back(text);
        }
    }
}

// City "Reno", state "NV" and zip "89501" give "Reno, NV  89501", with two spaces before the zip.
// The punctuation is added even when all three are empty, so a caller that wants no such line has
// to test the fields first. The state is read without `trimmed`, so it goes in as stored and the
// layout must have the field.
std::string cityLine(const Record& row) {
    return trimmed(row, "city") + ", " + platform::textOf(row.get("state")) + "  " +
           trimmed(row, "zipcode");
}

// The name, city and country lines are added even when their fields are empty; only the street
// lines are left out. `country` is the looked-up name, not the code in the row.
std::string standardBlock(const Record& row, const std::string& country) {
    std::vector<std::string> lines{trimmed(row, "firstname") + " " + trimmed(row, "lastname")};
    addStreet(lines, row);
    lines.push_back(cityLine(row));
    lines.push_back(country);
    return joinLines(lines);
}

/// The ship-to block of client 68: no name line, the city line only when it says
/// something, province and country last.
std::string client68Block(const Record& row, const std::string& country) {
    std::vector<std::string> lines;
    addStreet(lines, row);
    // Without this test a row with no city, state or zip would print the bare comma and spaces
    // that `cityLine` always adds.
    if (!trimmed(row, "city").empty() || !trimmed(row, "state").empty() ||
        !trimmed(row, "zipcode").empty()) {
        lines.push_back(cityLine(row));
    }
    lines.push_back(trimmed(row, "province") + "  " + country);
    return joinLines(lines);
}

/// The indexes of a layout's fields in name order. Kept for each layout met: the run puts
/// the same few layouts' fields into every order's values.
const std::vector<size_t>& fieldsByName(const platform::TableSchema& schema) {
    const std::vector<platform::FieldDef>& fields = schema.fields();
    // A map keeps its entries in place when others are added, so a reference returned for one
    // layout stays usable after another layout is met. Being per thread, it needs no lock.
    static thread_local std::map<const platform::TableSchema*, std::vector<size_t>> kept;
    std::vector<size_t>& byName = kept[&schema];
    // A layout made at the address of a freed one is told apart by its field count; one of
    // the same count gets the older order, which only makes the hints below miss.
    if (byName.size() != fields.size()) {
        // The vector holds positions, not names: fields named "b", "a", "c" in layout order give
        // 1, 0, 2. The schema's own field order is left alone, because `row.at` goes by it.
        byName.resize(fields.size());
        std::iota(byName.begin(), byName.end(), size_t{0});
        std::sort(byName.begin(), byName.end(),
                  [&fields](size_t a, size_t b) { return fields[a].name < fields[b].name; });
    }
    return byName;
}

/// Puts every field of `row` into `values` under `prefix` and its name; an entry `spare`
/// holds under that name is moved over and takes the value, instead of a new one made.
void putFields(std::map<std::string, Value>& values, const std::string& prefix, const Record& row,
               std::map<std::string, Value>* spare = nullptr) {
    const std::vector<platform::FieldDef>& fields = row.schema().fields();
    // In name order, so that each key goes in beside the one before it.
    const std::vector<size_t>& byName = fieldsByName(row.schema());
    // All keys of one call share the prefix, so their order is that of the field names and each
    // lands just after the one before. The hint makes this cheap; a wrong hint costs time but does
    // not change the result.
    auto at = values.lower_bound(prefix);
    std::string key;
    for (const size_t i : byName) {
        key.assign(prefix).append(fields[i].name);
        const Value& value = row.at(static_cast<int>(i));
        if (spare != nullptr) {
            // Extracting takes the whole map node, with its key text, out of `spare`, so a run
            // over many orders need not allocate the same few names again. `spare` shrinks by each
            // entry taken.
            if (auto entry = spare->extract(key); !entry.empty()) {
                entry.mapped() = value;
                // When the key is already in `values`, the insert leaves `entry` filled and
                // returns the existing element. That is how the next test tells a new key from a
                // repeated one.
                const auto placed = values.insert(at, std::move(entry));
                if (!entry.empty()) {
                    // The name was there already: it takes the value, as insert_or_assign.
                    placed->second = value;
                }
                at = std::next(placed);
                continue;
            }
        }
        at = std::next(values.insert_or_assign(at, key, value));
    }
}

}  // namespace

// Weights the first nine characters 3, 1, 3, 1 and so on, and returns the digit that lifts the sum
// to a multiple of ten. For "123456789" the sum is 3+2+9+4+15+6+21+8+27 = 95, so the result is
// "5". A character that is not a digit, or a place past the end of a short code, counts as zero,
// and characters after the ninth are ignored.
std::string CheckDigit(std::string_view code) {
    int sum = 0;
    for (size_t i = 0; i < 9; ++i) {
        const int digit = i < code.size() && code[i] >= '0' && code[i] <= '9' ? code[i] - '0' : 0;
        sum += digit * (i % 2 == 0 ? 3 : 1);
    }
    // A remainder of zero is handled apart, since 10 - 0 would give the two-character text "10".
    const int last = sum % 10;
    return std::to_string(last == 0 ? 0 : 10 - last);
}

// Leaves `cust` selected as the session's work area and placed on the customer when the row is
// found. False covers three cases: the table did not open, the customer does not exist, or the
// lock was not obtained. Only the missing customer is reported by a message here.
bool LockCust(core::Session& session, int64_t custnum) {
    Table* cust =
        core::openedTable(session, "cust", session.dataSet.datadir, core::ModeClause::Default,
                          "custnum", {}, core::OpenOrder::OnTag);
    if (cust == nullptr) {
        return false;
    }
    session.select(cust->alias());
    if (!cust->seek(Value(custnum), SeekMode::Exact)) {
        session.ui().message(std::string(kCustomerNotFound) +
                             platform::padLeft(std::to_string(custnum), 10));
        return false;
    }
    return core::Locked(session, *cust, 3);
}

// Besides answering the question, this leaves the order's advert row in `CurAdvert`. The work
// table is prepared before any test, so it is touched even for an order that names no advert,
// while only an advert that is found adds a row. An empty or unknown advert counts as not
// drop-ship.
bool IS_Drop_ship(core::Session& session, const Record& order) {
    platform::WorkTable& cursor = detail::freshWorkTable(session, "CurAdvert");
    const std::string advert = trimmed(order, "advert");
    core::ApartTable adverts = core::dataSetApart(session, "adverts", "_prt", "advert");
    if (advert.empty() || adverts == nullptr || !adverts->seek(Value(advert), SeekMode::Exact)) {
        return false;
    }
    Record row(cursor.schema());
    platform::copyShared(adverts->record(), row);
    (void)cursor.append(row);
    cursor.goTop();
    return platform::logicalOf(adverts->get("dropship"));
}

// Stamps the row `orders` stands on, so the caller must have placed it on the right order.
// `memory`, when given, receives the same stamp values, which keeps a record already read in step
// with the table.
int UpdatePrtVars(core::Session& session, Table& orders, Record* memory) {
    const std::vector<std::pair<std::string, Value>> stamps{
        {"print_dt", Value(session.clock().today())},
        {"print_tm", Value(session.clock().now().timeText())}};
    orders.replace(stamps);
    if (memory != nullptr) {
        for (const auto& [field, value] : stamps) {
            memory->set(field, value);
        }
    }
    return 0;
}

// Builds the stamps without writing them, so a batch can pass them along with the prepared order
// and `UpdatePSPrtVars` can write them at once. An empty list means there is nothing to stamp.
std::vector<std::pair<std::string, Value>> psPrintStamps(core::Session& session,
                                                         std::string_view mode) {
    // In a simultaneous run the picking pass leaves the print date alone; the stamps come from the
    // call made with "PACK".
    if (mode == "PICK" && session.part<PrintRunState>().simultaneous) {
        return {};
    }
    std::vector<std::pair<std::string, Value>> stamps{
        {"psprtdate", Value(session.clock().today())},
        {"psprttime", Value(session.clock().now().timeText())}};
    // A packing slip also records who printed it and when, on top of the date and time that both
    // modes set.
    if (mode == "PACK") {
        stamps.emplace_back("packslpid", Value(session.login.lastid));
        stamps.emplace_back("packslpdt", Value(session.clock().now()));
    }
    return stamps;
}

// Writes to the row `orders` stands on. When `psPrintStamps` returns nothing, the row is not
// written at all.
int UpdatePSPrtVars(core::Session& session, Table& orders, int64_t batchno, std::string_view mode) {
    (void)batchno;
    if (const auto stamps = psPrintStamps(session, mode); !stamps.empty()) {
        orders.replace(stamps);
    }
    return 0;
}

// Fills `billcust` and `tocust` and builds the address texts from the same rows. It may also
// change `order`, and the row `orders` stands on, by setting the printed flag. If the buyer is not
// found, `billcust` gets no row and the bill-to block is empty.
int FillBillToShipToCursors(core::Session& session, int64_t custnum, int64_t shiptocust,
                            char formKind, Record& order, OrderAddresses& addresses,
                            Table* orders) {
    platform::WorkTable& bill = detail::freshWorkTable(session, "billcust");
    platform::WorkTable& ship = detail::freshWorkTable(session, "tocust");
    const std::optional<Record> buyer = customerRow(session, custnum);
    // With no separate ship-to number the receiver is the buyer. The buyer also steps in, just
    // below, when the number given has no customer row.
    std::optional<Record> receiver = shiptocust > 0 ? customerRow(session, shiptocust) : buyer;
    if (!receiver) {
        receiver = buyer;
    }
    std::string revised = "REVISED";
    // Only the first printing of kind 'W' clears the mark: it sets `printed`, so the next one
    // finds the flag set and carries "REVISED". Other kinds leave the flag alone and always get
    // the mark.
    if (formKind == 'W' && !platform::logicalOf(order.get("printed"))) {
        revised.clear();
        order.set("printed", Value(true));
        // The flag goes to the table only when a row is current, and that row must be the one
        // `order` was read from.
        if (orders != nullptr && !orders->eof()) {
            orders->replace("printed", Value(true));
        }
    }
    Record billRow(bill.schema());
    if (buyer) {
        platform::copyShared(*buyer, billRow);
        (void)bill.append(billRow);
        bill.goTop();
    }
    Record shipRow(ship.schema());
    if (receiver) {
        platform::copyShared(*receiver, shipRow);
    }
    // Set after the customer's fields are copied, so that the copy cannot overwrite it, and before
    // the append, so that the work table's row carries it.
    shipRow.set("revised", Value(revised));
    if (receiver) {
        (void)ship.append(shipRow);
        ship.goTop();
    }

    const std::string billCode = trimmed(billRow, "country");
    const std::string shipCode = trimmed(shipRow, "country");
    const std::string billName = countryName(session, billCode);
    const std::string shipName = countryName(session, shipCode);
    // The default applies to the separate country values only. The address blocks use `billName`
    // and `shipName`, so a customer without a country code gets an empty country there.
    addresses.gc_billto_country = billCode.empty() ? "United States" : billName;
    addresses.gc_shipto_country = shipCode.empty() ? "United States" : shipName;
    addresses.gc_bill_to_cust = buyer ? standardBlock(billRow, billName) : std::string();
    const bool client68 = session.startup.versioncode == 68;
    // For a ship-to number of zero the block follows the bill-to side: client 68 gets just the
    // company and street lines, the others a copy of the whole bill-to block. If a number is given
    // but neither receiver nor buyer exists, `gc_ship_to_cust` keeps what the caller passed in.
    if (shiptocust == 0) {
        if (client68) {
            std::vector<std::string> lines;
            addStreet(lines, billRow);
            addresses.gc_ship_to_cust = joinLines(lines);
        } else {
            addresses.gc_ship_to_cust = addresses.gc_bill_to_cust;
        }
    } else if (receiver) {
        addresses.gc_ship_to_cust =
            client68 ? client68Block(shipRow, shipName) : standardBlock(shipRow, shipName);
    }
    return 0;
}

std::map<std::string, Value> orderDocumentValues(core::Session& session, const Record& order,
                                                 const OrderAddresses& addresses) {
    return detail::documentValues(session, order, addresses, nullptr);
}

// Requires `billcust` and `tocust` to be filled for this order already. Tables other than the
// order's own add their fields under a prefix, and a row that is not found adds no keys, so a
// reader must look such a key up instead of expecting it.
std::map<std::string, Value> detail::documentValues(core::Session& session, const Record& order,
                                                    const OrderAddresses& addresses,
                                                    std::map<std::string, Value>* spare) {
    std::map<std::string, Value> values;
    // The order's fields go in twice, so a layout can name a field either bare or as "orders."
    // plus its name.
    putFields(values, "", order, spare);
    putFields(values, "orders.", order, spare);
    if (const int64_t paynum = platform::integerOf(order.get("paynum")); paynum > 0) {
        core::ApartTable payments = core::dataSetApart(session, "payments", "_prt", "paynum");
        if (payments != nullptr && payments->seek(Value(paynum), SeekMode::Exact)) {
            putFields(values, "payments.", payments->record(), spare);
        }
    }
    const Value shipvia(platform::integerOf(order.get("shipvia")));
    // As with customers, a method the job read and found missing is final. The table is opened
    // only when the job did not read that method at all.
    if (const std::optional<std::optional<Record>> read =
            session.part<JobReads>().find("shipmeth", shipvia)) {
        if (*read) {
            putFields(values, "shipmeth.", **read, spare);
        }
    } else if (core::ApartTable shipmeth = core::dataSetApart(session, "shipmeth", "_prt", "smnum");
               shipmeth != nullptr && shipmeth->seek(shipvia, SeekMode::Exact)) {
        putFields(values, "shipmeth.", shipmeth->record(), spare);
    }
    for (const char* alias : {"billcust", "tocust"}) {
        // An area that is absent or has no row is passed over, which is what happens to `billcust`
        // when the buyer was not found.
        if (Table* table = session.area(alias); table != nullptr) {
            table->goTop();
            if (!table->eof()) {
                putFields(values, std::string(alias) + ".", table->record(), spare);
            }
        }
    }
    values["gc_bill_to_cust"] = Value(addresses.gc_bill_to_cust);
    values["gc_ship_to_cust"] = Value(addresses.gc_ship_to_cust);
    values["gc_billto_country"] = Value(addresses.gc_billto_country);
    values["gc_shipto_country"] = Value(addresses.gc_shipto_country);
    return values;
}

void addExtraOrderFields(core::Session& session, int64_t ordernum,
                         std::map<std::string, Value>& values) {
    core::ApartTable extra =
        core::dataSetApart(session, "orders_kbt_marketing", "_prt", "ordernum");
    if (extra != nullptr && ordernum > 0 && extra->seek(Value(ordernum), SeekMode::Exact)) {
        putFields(values, "orders_kbt_marketing.", extra->record());
    }
}

namespace {

/// The work area `itemp_pick`, made when it is not there.
platform::WorkTable* pickRows(core::Session& session) {
    // The cast also gives null when the area exists but is not a work table. For that reason the
    // area is closed before a new one is added under the same alias.
    auto* picked = dynamic_cast<platform::WorkTable*>(session.area("itemp_pick"));
    if (picked == nullptr) {
        platform::Store& store = session.store();
        session.closeArea("itemp_pick");
        picked = dynamic_cast<platform::WorkTable*>(
            &session.addArea(platform::WorkTable::createIndexing(
                store.work(), store.registry().layout("itemp"), {}, "itemp_pick")));
    }
    return picked;
}

/// Makes the work areas the printing of an order fills that are not there yet, before a
/// job's reads: a table made later would count as a write the job's reads cannot place.
void makeOrderWorkAreas(core::Session& session) {
    for (const char* alias : {"billcust", "tocust", "itemp", "bk_itemp", "CurAdvert"}) {
        if (session.area(alias) == nullptr) {
            (void)detail::freshWorkTable(session, alias);
        }
    }
    (void)pickRows(session);
}

/// The rows a document of the order prints: `itemp` itself, or for a picking ticket its
/// lines not back-ordered, in the work area `itemp_pick` (refilled for each order that has
/// such lines; a print job reads a document's rows when the document is added). `lines`,
/// when given, are the rows `itemp` holds, so that it is not read again.
Table* documentRows(core::Session& session, bool pickingOnly,
                    const std::vector<Record>* lines = nullptr) {
    Table* itemp = session.area("itemp");
    if (!pickingOnly || itemp == nullptr) {
        if (itemp != nullptr) {
            itemp->goTop();
        }
        return itemp;
    }
    // The area is read only when the caller passed no lines. `all` then refers to either source,
    // so the filter below is the same for both.
    std::vector<Record> read;
    if (lines == nullptr) {
        read = detail::rowsOf(*itemp);
    }
    const std::vector<Record>& all = lines != nullptr ? *lines : read;
    std::vector<Record> rows;
    rows.reserve(all.size());
    // Five lines with two back-ordered put three rows into `itemp_pick`. If every line is
    // back-ordered, the ticket's work area ends up with no rows.
    for (const Record& row : all) {
        if (!platform::logicalOf(row.get("bkodritem"))) {
            rows.push_back(row);
        }
    }
    if (rows.size() == all.size()) {
        // Nothing to leave out: the ticket prints `itemp` as it stands.
        itemp->goTop();
        return itemp;
    }
    platform::WorkTable* picked = pickRows(session);
    detail::rewrite(*picked, rows);
    return picked;
}

void appendHistory(core::Session& session, int64_t ordernum, const std::string& line) {
    std::unique_ptr<Table> orders =
        core::openDataSetApart(session, "orders", "_history", "ordernum");
    // An order that cannot be found is left without a history line, and no transaction is started
    // for it.
    if (orders == nullptr || !orders->seek(Value(ordernum), SeekMode::Exact)) {
        return;
    }
    platform::Transaction transaction(orders->database().connection());
    orders->replace("odrstatus", Value(core::appendedLine(orders->get("odrstatus"), line)));
    transaction.commit();
}

/// The drop-ship slip's values: tracking sums, cartons and the two company blocks.
void addDropShipValues(core::Session& session, const Record& order,
                       std::map<std::string, Value>& values) {
    // The totals start from the order's own cost and weight, and each tracking row adds to them.
    // An order cost of 5.00 with rows of 2.50 and 3.00 gives 10.50; without tracking rows the
    // order's own figures stand.
    Decimal cost = platform::decimalOf(order.get("shipcost"));
    Decimal weight = platform::decimalOf(order.get("weight"));
    const int64_t ordernum = platform::integerOf(order.get("ordernum"));
    core::ApartTable tracking = core::dataSetApart(session, "fdxtknos", "_prt", "fd_orderno");
    if (tracking != nullptr) {
        // The seek lands on the first row of the order, and the tag order keeps its other rows
        // right behind it. The number is compared on each pass because skipping runs on into the
        // next order's rows.
        for (bool found = tracking->seek(Value(ordernum), SeekMode::Exact);
             found && !tracking->eof() &&
             platform::integerOf(tracking->get("fd_orderno")) == ordernum;
             tracking->skip()) {
            cost = cost + platform::decimalOf(tracking->get("fd_shpcost"));
            weight = weight + platform::decimalOf(tracking->get("fd_weight"));
        }
    }
    values["totalshipcost"] = Value(cost);
    values["totalshipweight"] = Value(weight);
    values["no_of_cartons"] = order.get("user1");
    std::vector<std::string> company;
    for (const char* field : {"co_name", "co_addr", "co_addr2"}) {
        if (std::string text = config::rowText(session, "datacfg", field);
            !platform::alltrim(text).empty()) {
            company.push_back(platform::alltrim(text));
        }
    }
    // The city line is added even if its three settings are empty, unlike the name and street
    // lines above it.
    company.push_back(platform::alltrim(config::rowText(session, "datacfg", "co_city")) + " " +
                      platform::alltrim(config::rowText(session, "datacfg", "co_state")) + " " +
                      platform::alltrim(config::rowText(session, "datacfg", "co_zipcode")));
    values["shiptoaddr"] = Value(joinLines(company));
    std::vector<std::string> receiver;
    if (Table* tocust = session.area("tocust"); tocust != nullptr && !tocust->eof()) {
        tocust->goTop();
        const Record& row = tocust->record();
        addStreet(receiver, row);
        receiver.push_back(cityLine(row));
        receiver.push_back(trimmed(row, "country"));
    }
    values["curbilltoaddr"] = Value(joinLines(receiver));
}

/// The ship method's type (GetSMType), from the job's reads when it read the method.
std::string shipMethodType(core::Session& session, int64_t smnum) {
    if (const std::optional<std::optional<Record>> read =
            session.part<JobReads>().find("shipmeth", Value(smnum))) {
        // A method that was read but does not exist gives an empty type, which matches neither
        // banner in `PrtBchPS`.
        return *read ? platform::textOf((*read)->get("smtype")) : std::string();
    }
    return payments::GetSMType(session, smnum);
}

/// Orders read together when the caller does not say how many its print job takes.
constexpr size_t kOrdersReadTogether = 50;

/// An order of the run's work table waiting in the batch and group being printed.
struct BatchCandidate {
    int64_t ordernum = 0;
    std::string dept;
};

/// The orders of `bchpstmp` that `orders` has in the batch and group (and, unless
/// `printedToo`, without a print date), in `psbatchseq` order and within one number in the
/// work table's order: one query.
std::vector<BatchCandidate> batchCandidates(Table& run, Table& orders, int64_t batchno, char group,
                                            bool printedToo) {
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto b = [&run](std::string_view f) { return core::columnOf(run, "b", f); };
    // The inner MIN keeps one `orders` row, the lowest record, for each number, so a number stored
    // twice there does not print twice. The batch and group tests apply to that record alone. A
    // number listed twice in the run's table still gives two candidates.
    std::string sql =
        "SELECT " + b("ordernum") + ", " + b("dept") + " FROM " + core::sqlSource(run) +
        " b JOIN " + core::sqlSource(orders) + " o ON " + o("ordernum") + " = " + b("ordernum") +
        " AND o._recno = (SELECT MIN(f._recno) FROM " + core::sqlSource(orders) + " f WHERE " +
        core::columnOf(orders, "f", "ordernum") + " = " + b("ordernum") + ") WHERE " +
        o("psbatchnum") + " = ? AND " + o("psgroup") + " = ?";
    // Values are bound by position: batch, group, then the empty date if its condition was added.
    // A new condition must add its placeholder and its value in the same order.
    std::vector<Value> params{Value(batchno), Value(std::string(1, group))};
    if (!printedToo) {
        sql += " AND " + o("psprtdate") + " = ?";
        params.emplace_back(platform::Date());
    }
    // The order number decides between equal sequence values only when the run's table is itself
    // ordered by it. The record number comes last, so the result does not depend on how the
    // database happens to return ties.
    sql += " ORDER BY " + o("psbatchseq") + ", " +
           (run.order() == "ordernum" ? b("ordernum") + ", " : std::string()) + "b._recno";
    auto statement = orders.database().connection().prepare(sql);
    statement->bindAll(params);
    std::vector<BatchCandidate> candidates;
    // All rows are collected before the function returns, so writes made while the orders are
    // being handled cannot change the list.
    while (statement->step()) {
        candidates.push_back({statement->columnInt(0), platform::textOf(statement->column(
                                                           1, core::fieldOf(run, "dept").kind()))});
    }
    return candidates;
}

}  // namespace

// Prints nothing itself: each order that passes the steps goes to `context.emit` as requests plus
// the stamps to write. An order is skipped, and the run goes on, when its row is missing, a set is
// undefined, the customer is missing or not locked, or no layout is found.
int PrtBchPS(core::Session& session, std::string_view mode, const BatchPrintContext& context) {
    const bool customPrinting = batchPrintingOptionalFlag(session, "prt_labels").value_or(false);
    // In a packing run of its own, orders that already carry a print date are selected too. In
    // other runs that date keeps an order out.
    const bool separatePacking = mode == "PACK" && context.simul_prnt && context.sep_batch;
    // Collated means that each order yields its picking ticket and its slip together.
    const bool collated = context.simul_prnt && !context.sep_batch;
    const int client = session.startup.versioncode;
    core::ReusedApartTables reused(session);

    core::ApartTable orders = core::dataSetApart(session, "orders", "_batch", "ordernum");
    Table* run = session.area("bchpstmp");
    if (orders == nullptr || run == nullptr) {
        return 0;
    }
    const std::vector<BatchCandidate> candidates =
        batchCandidates(*run, *orders, context.batchno, context.group, separatePacking);
    if (!candidates.empty()) {
        makeOrderWorkAreas(session);
    }

    // Each print job's orders, their families, lines and customers are read in one query a
    // table, just before the job's first order; a reading of anything else goes to the store.
    JobReads& reads = session.part<JobReads>();
    // The destructor clears the reads on every way out, exceptions included, so a later run cannot
    // be served rows from this one.
    struct ForgetReads {
        JobReads& reads;
        ~ForgetReads() { reads.clear(); }
    } forgetReads{reads};
    // The writes of a job's orders (ship-alone groups, history lines) land in one
    // transaction, whose savepoints the orders' own commits are; it is committed before the
    // order that may send the job is handed over, so none stays open while the job prints.
    std::optional<platform::Transaction> jobWrites;
    // The lines' ship-alone groups are written for the job's orders together, just before
    // the job's transaction commits.
    struct HoldGroups {
        // Declared after `jobWrites`, so it is destroyed first. If an exception leaves the loop,
        // the groups still waiting are dropped, not written.
        detail::HeldGroupWrites& writes;
        ~HoldGroups() {
            writes.held = false;
            writes.groups.clear();
        }
    } holdGroups{session.part<detail::HeldGroupWrites>()};
    // Not while a custom program builds lines or prints an order: it may read them.
    holdGroups.writes.held = !session.customPrograms.serves(client, kBuildLinesHook) &&
                             !session.customPrograms.serves(client, kPrintOrderHook);
    holdGroups.writes.groups.clear();
    size_t readUntil = 0;
    for (size_t at = 0; at < candidates.size(); ++at) {
        const BatchCandidate& candidate = candidates[at];
        // Opened for the first order and again after each commit in the emit step, so an order's
        // writes always have a job transaction around them.
        if (!jobWrites) {
            jobWrites.emplace(orders->database().connection());
        }
        // Without `jobRoom`, 120 candidates are read as 50, 50 and 20. With it, the room is asked
        // for again at each block, so the next block allows for orders that were skipped. The
        // minimum of one ensures that the block holds the current order even if the room is
        // reported as zero.
        if (at >= readUntil) {
            const size_t room =
                std::max<size_t>(context.jobRoom ? context.jobRoom() : kOrdersReadTogether, 1);
            readUntil = std::min(candidates.size(), at + room);
            std::vector<int64_t> numbers;
            for (size_t next = at; next < readUntil; ++next) {
                numbers.push_back(candidates[next].ordernum);
            }
            reads.load(session, numbers);
        }
        // An order the job's reading does not hold is looked up in the table before it is given
        // up.
        const Record* read = reads.order(candidate.ordernum);
        if (read == nullptr && !orders->seek(Value(candidate.ordernum), SeekMode::Exact)) {
            continue;
        }
        // A copy, because `FillBillToShipToCursors` takes the order by mutable reference and the
        // job's reads should stay as loaded.
        Record order = read != nullptr ? *read : orders->record();
        const bool wasUnprinted = order.get("psprtdate").isEmpty();
        bool gwbannerflag = false;
        OrderAddresses addresses;
        (void)FillBillToShipToCursors(session, platform::integerOf(order.get("custnum")),
                                      platform::integerOf(order.get("shiptocust")), 'P', order,
                                      addresses);
        // For these clients the lines are built as for picking even in a packing run. The choice
        // of layout and the stamps still follow `mode`.
        const std::string_view lineMode =
            client == 53 || client == 85 || client == 86 ? std::string_view("PICK") : mode;
        // `itemp` comes in the documents' order (sortLines with the lot and item).
        std::vector<Record> lines;
        // A result of -1 leaves a dated line in the order's history in place of a document. The
        // order gets no stamps, so it is not marked as printed.
        if (detail::updateItemLotTable(session, order, lineMode, gwbannerflag, true, &lines) ==
            -1) {
            appendHistory(session, candidate.ordernum,
                          session.clock().today().toMdy() + std::string(kUndefinedSetLine));
            continue;
        }
        if (!printing::LockCust(session, platform::integerOf(order.get("custnum")))) {
            continue;
        }

        PreparedOrder prepared;
        prepared.ordernum = candidate.ordernum;
        const std::string type = shipMethodType(session, platform::integerOf(order.get("shipvia")));
        std::map<std::string, Value> values = detail::documentValues(
            session, order, addresses, &session.part<detail::SpareDocumentValues>().values);
        std::string special;
        if (type == "O") {
            special = "Overnight";
            // Asks for the overnight flag only when the order does not have it yet.
            prepared.setOvernight = !platform::logicalOf(order.get("overnight"));
        } else if (type == "S") {
            special = "2nd Day Air";
        }
        // The key is missing when the ship method was not found, hence the lookup instead of
        // indexing. The iterator stays valid although more values are added before it is used, as
        // inserting into a map does not move its entries.
        const auto smname = values.find("shipmeth.smname");
        values["specialshippingbanner"] = Value(special);
        values["shippingcarrierbanner"] =
            Value(smname == values.end() ? std::string()
                                         : platform::alltrim(platform::textOf(smname->second)));
        values["packandholdbanner"] =
            Value(platform::logicalOf(order.get("shphold"))
                      ? "HOLD UNTIL " + detail::dateOf(order.get("shpholddt")).toMdy()
                      : std::string());
        values["gwbannerflag"] = Value(gwbannerflag);
        values["psprinted"] = Value(wasUnprinted);
        values["vc_dept"] = Value(candidate.dept);
        values["batchno"] = Value(context.batchno);
        const bool dropShip = IS_Drop_ship(session, order);
        if (dropShip) {
            addDropShipValues(session, order, values);
        }
        if (client == 68) {
            addExtraOrderFields(session, candidate.ordernum, values);
        }

        // A collated run counts as a slip run whatever `mode` says, since the slip's layout is
        // needed next to the picking ticket's.
        const bool slip = mode == "PACK" || collated;
        std::string layout = std::string(kPickTicketLayout);
        if (slip) {
            layout = std::string(kDropShipLayout);
            // A drop-ship order always uses the drop-ship layout; only other orders follow the
            // session's chosen packing slip form.
            if (!dropShip) {
                const Value* form = session.memvar("dftpackingslip");
                layout = packingSlipLayout(session.context().reportLayouts(),
                                           form != nullptr ? platform::textOf(*form) : "");
            }
        }
        if (layout.empty()) {
            // A slip form that names no declared layout prints nothing: the order stays
            // unprinted in its batch (the order selection refuses such a form beforehand).
            continue;
        }
        const platform::ReportRequest::Output output =
            session.isSupportLogin() && session.login.debugmode
                ? platform::ReportRequest::Output::Preview
                : platform::ReportRequest::Output::PrintDefault;
        // The custom program is asked only when custom printing is switched on. If it takes over,
        // no requests are made here, but the order is still stamped and emitted.
        const bool replaced = customPrinting && core::Check_For_Custom_Code(
                                                    session, kPrintOrderHook, client,
                                                    {Value(layout), Value(session.login.debugmode),
                                                     Value(session.login.lastid)});
        std::string stampMode(mode);
        // The last request takes the values themselves.
        auto request = [&](std::string_view name, bool pickingOnly, bool last) {
            platform::ReportRequest r;
            r.layout = std::string(name);
            // A custom program run after the lines were built may have changed them.
            r.rows = documentRows(session, pickingOnly, customPrinting ? nullptr : &lines);
            // Moving empties `values`, so the call with `last` set must be the final one for the
            // order. In a collated run the ticket therefore takes a copy and the slip takes the
            // original.
            r.values = last ? std::move(values) : values;
            r.output = output;
            prepared.requests.push_back(std::move(r));
        };
        if (!replaced) {
            // In a collated run both documents show all lines. A picking ticket printed alone
            // leaves out the back-ordered ones, because `!slip` is passed as `pickingOnly`.
            if (collated) {
                request(kPickTicketLayout, false, false);
                request(layout, false, true);
            } else {
                request(layout, !slip, true);
            }
        }
        // Without this, a collated run in "PICK" mode could get no stamps from `psPrintStamps`. As
        // "PACK" it gets the print date and the packing slip fields.
        if (collated) {
            stampMode = "PACK";
        }
        prepared.stamps = psPrintStamps(session, stampMode);
        if (context.emit) {
            // One place left means this order may fill the job and start the printing, so the
            // writes are closed first. Without `jobRoom` that has to be assumed for every order.
            // The held groups go in before the commit so that they belong to the same transaction.
            if (!context.jobRoom || context.jobRoom() <= 1) {
                detail::writeHeldGroups(session);
                jobWrites->commit();
                jobWrites.reset();
            }
            context.emit(std::move(prepared));
        }
        // Emptied only after the emit, since the requests point at this work area and do not hold
        // copies of its rows.
        if (auto* itemp = dynamic_cast<platform::WorkTable*>(session.area("itemp"))) {
            itemp->zap();
        }
    }
    // Reached with an open transaction when the last job still had room or the last orders were
    // skipped. Their history lines and held groups are saved here.
    if (jobWrites) {
        detail::writeHeldGroups(session);
        jobWrites->commit();
    }
    return 0;
}

}  // namespace quorvane::printing
