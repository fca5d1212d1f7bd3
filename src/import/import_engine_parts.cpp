// The import engine's own steps that need none of the customer, order and club steps: the
// drop-ship split, the row clean-up, the counts from the rows' outcomes, the summary, the
// special-SKU report and the run record.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/import_engine.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "payments/card_helpers.h"
#include "platform/crypto/card_vault.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::import {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

/// A staging table: the one the importer holds, else the data set's opened shared.
Table& stagingTable(core::Session& session, std::string_view name) {
    // The table returned here is the very one the holder uses, so a walk over it also moves the
    // holder's row position. Callers start with goTop or go and rely on no earlier position.
    if (Table* held = session.area(name); held != nullptr) {
        return *held;
    }
    return core::storedTable(session, name);
}

Table& runsTable(core::Session& session) {
    return core::storedTable(session, kImportRuns);
}

// Takes apart the text that recordImportRun builds for `inputs`, one path to a line ending in CR
// LF. The split is made at the LF and a CR before it is dropped, so "a\r\nb\r\n" gives "a" and
// "b". Empty lines yield nothing.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        // Steps over the LF. After a last line without one, `end` is the size of the text, so
        // `from` passes it and the loop ends.
        from = end + 1;
    }
    return lines;
}

// One staged item line held in memory, so that grouping and summing need no second walk over the
// items table. `recno` leads back to the row when its order number changes, and a `vendornum` of 0
// means that the line stays with the original order.
struct StagedLine {
    int64_t recno = 0;
    int64_t ordernum = 0;
    int64_t vendornum = 0;
    Decimal extended;  // list_cost x qty
};

}  // namespace

// --- drop-ship split ----------------------------------------------------------------------

void dropShipSplit(core::Session& session) {
    // Splits in three passes: read the lines and settle their vendors, copy the orders, then
    // divide each order with lines of more than one vendor. For example, order 100, the highest
    // number, has 20.00 of its own, 30.00 from vendor 5 and 50.00 from vendor 7. It becomes orders
    // 101 (30.00) and 102 (50.00), and order 100 keeps 20.00. Running it changes order numbers and
    // subtotals in both staging tables, so code that holds copies of those rows must read them
    // again.
    Table& orders = stagingTable(session, kImportOrders);
    Table& items = stagingTable(session, kImportItems);
    // Either table may be missing; the loop tests for that, and the lines then keep the vendor
    // number they were staged with.
    core::ApartTable skus = core::dataSetApart(session, "skus", "_dss", "item");
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_dss", "sku");

    // The lines of drop-ship SKUs take their vendor. An item is found by its whole code: a
    // code that only begins another item's is a different item.
    std::vector<StagedLine> lines;
    std::vector<std::pair<int64_t, int64_t>> flagged;  // recno, vendor
    for (items.goTop(); !items.eof(); items.skip()) {
        StagedLine line;
        line.recno = items.recno();
        line.ordernum = platform::integerOf(items.get("ordernum"));
        // The staged vendor number stands unless the drop-ship lookup below replaces it, so a line
        // can fall into a vendor's group although its own `dropship` field was not set here.
        line.vendornum = platform::integerOf(items.get("vendornum"));
        // Rounded line by line, so a part's subtotal is the sum of whole-cent amounts: 3 at 1.333
        // count as 4.00, not 3.999.
        line.extended = (platform::decimalOf(items.get("list_cost")) *
                         Decimal(platform::integerOf(items.get("qty"))))
                            .round(2);
        const std::string sku = trimmed(items.get("sku"));
        // The lookup runs in two steps, from the item code to its `skus` row and from that row's
        // `sku` to the master row with the drop-ship flag. The order of the tests matters, because
        // each seek places the row that the next part reads.
        if (!sku.empty() && skus && skumast && skus->seek(Value(sku), platform::SeekMode::Exact) &&
            skumast->seek(Value(trimmed(skus->get("sku"))), platform::SeekMode::Exact) &&
            platform::logicalOf(skumast->get("dropship"))) {
            line.vendornum = platform::integerOf(skumast->get("vendornum"));
            flagged.emplace_back(line.recno, line.vendornum);
        }
        lines.push_back(line);
    }
    // The writes wait until the walk over the items has ended, so they cannot disturb its
    // position.
    for (const auto& [recno, vendor] : flagged) {
        if (items.go(recno)) {
            items.replace({{"dropship", Value(true)}, {"vendornum", Value(vendor)}});
        }
    }

    // The split appends to the orders table, so it works from copies taken beforehand; otherwise
    // the walk could reach the new orders and treat them as input.
    std::vector<Record> snapshot;
    int64_t highest = 0;
    for (orders.goTop(); !orders.eof(); orders.skip()) {
        snapshot.push_back(orders.record());
        // Rows that are not to be imported count here too, so a number given to a new order cannot
        // meet one already staged.
        highest = std::max(highest, platform::integerOf(orders.get("ordernum")));
    }
    std::map<int64_t, std::vector<size_t>> linesOf;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Holds positions in `lines`, not record numbers.
        linesOf[lines[i].ordernum].push_back(i);
    }

    for (const Record& main : snapshot) {
        if (!platform::logicalOf(main.get("import"))) {
            continue;
        }
        const int64_t number = platform::integerOf(main.get("ordernum"));
        std::map<int64_t, std::vector<size_t>> groups;  // vendor (0 = not drop-ship)
        // An order without lines gets an empty list here, which leaves `groups` empty and the
        // order as it was.
        for (size_t i : linesOf[number]) {
            groups[lines[i].vendornum].push_back(i);
        }
        if (groups.empty()) {
            continue;
        }
        // With a single group there is nothing to divide. If that group belongs to a vendor, the
        // order becomes its own drop-ship order: `ds_orderno` is set to its own number and no row
        // is added.
        if (groups.size() == 1) {
            if (groups.begin()->first != 0 && orders.go(main.recno())) {
                orders.replace("ds_orderno", Value(number));
            }
            continue;
        }
        // The sum of the subtotals of all parts, the order's own included. It is the divisor for
        // the discount shares.
        Decimal running;
        std::vector<std::pair<int64_t, Decimal>> made;  // recno, subtotal
        // The map yields vendors in ascending order, so the new order numbers follow the vendor
        // numbers.
        for (const auto& [vendor, group] : groups) {
            if (vendor == 0) {
                continue;
            }
            Decimal subtotal;
            for (size_t i : group) {
                subtotal += lines[i].extended;
            }
            // The new order starts as a full copy, so whatever is not set below comes over from
            // the original, its `import` mark included.
            Record row = main;
            const int64_t newNumber = ++highest;
            row.set("ordernum", Value(newNumber));
            row.set("refno", Value(std::to_string(newNumber)));
            row.set("subtotal", Value(subtotal));
            // Tax and shipping stay on the original row. Left in the copy, they would be counted
            // once more for each vendor.
            for (const char* field : {"taxtotal", "shiptotal", "total"}) {
                row.set(field, Value(Decimal()));
            }
            row.set("recalc", Value(true));
            row.set("ds_orderno", Value(number));
            // A share of the order's discount is given below, when the order cannot carry it.
            row.set("odr_disc", Value(Decimal()));
            const int64_t recno = orders.append(row);
            // The vendor's lines move to the new order by taking its number, while `ds_orderno`
            // keeps the number they came from. `lines` itself still shows the old number, which
            // does no harm because the groups hold positions.
            for (size_t i : group) {
                if (items.go(lines[i].recno)) {
                    items.replace({{"ds_orderno", Value(number)}, {"ordernum", Value(newNumber)}});
                }
            }
            made.emplace_back(recno, subtotal);
            running += subtotal;
        }
        Decimal kept;
        // Group 0 is what the original order keeps. Without it `kept` stays zero.
        const auto own = groups.find(0);
        if (own != groups.end()) {
            for (size_t i : own->second) {
                kept += lines[i].extended;
            }
        }
        running += kept;
        if (!orders.go(main.recno())) {
            continue;
        }
        std::vector<std::pair<std::string, Value>> changes = {{"subtotal", Value(kept)},
                                                              {"recalc", Value(true)}};
        // With no line left under its number the original has nothing to import, so its mark is
        // taken off; the vendors' orders carry the lines from here on.
        if (own == groups.end()) {
            changes.emplace_back("import", Value(false));
        }
        // The discount stays with the order when its own part carries it; otherwise every
        // part takes its share by subtotal, rounded to cents, and the order the rest, so the
        // parts add up to the discount the source gave.
        const Decimal discount = platform::decimalOf(main.get("odr_disc"));
        // Tax and shipping are read from the copy made before the split, and both count towards
        // what the order can carry. With the figures above, no tax or shipping and a discount of
        // 25.00, the order carries 20.00, which is less than 25.00, so the discount is shared out.
        const Decimal carried = kept + platform::decimalOf(main.get("taxtotal")) +
                                platform::decimalOf(main.get("shiptotal"));
        if (carried < discount) {
            Decimal given;
            for (const auto& [recno, subtotal] : made) {
                // Subtotals that add up to zero would mean a division by zero, so the shares are
                // zero then. In the example vendor 5 takes 30 / 100 * 25 = 7.50 and vendor 7 takes
                // 12.50.
                const Decimal share =
                    running == Decimal() ? Decimal() : (subtotal / running * discount).round(2);
                given += share;
                if (orders.go(recno)) {
                    orders.replace("odr_disc", Value(share));
                }
            }
            // The remainder absorbs what rounding left over: 25.00 - 20.00 = 5.00 in the example.
            changes.emplace_back("odr_disc", Value(discount - given));
        }
        // Giving out the shares moved the table to the new orders, so the original row has to be
        // found again before it is written.
        if (orders.go(main.recno())) {
            orders.replace(changes);
        }
    }
}

// --- clean-up -----------------------------------------------------------------------------

std::string importPhoneFormat(std::string_view phone) {
    // A blank phone yields an empty text without going through the formatter.
    if (platform::alltrim(phone).empty()) {
        return {};
    }
    return platform::alltrim(l_format_phone_number(phone));
}

// Brings one staged row into the form the later steps read: the card brand filled in, the card
// number reduced to digits, the phones formatted. It changes the record in memory and leaves
// storing it to the caller.
void cleanUpStagedRow(Record& row) {
    const std::string number = trimmed(row.get("card_num"));
    // A number already put through the vault holds only its mask: its brand comes from the
    // first digits kept in the clear, and the mask stays as it is.
    const bool clear = !platform::cardFirst6(number).empty();
    // A brand supplied by the source is kept. The first-digits field is tested for because a row's
    // layout may lack it; the brand is then looked up from an empty text.
    if (trimmed(row.get("credit_crd")).empty() && !number.empty()) {
        const std::string lead =
            clear ? payments::NumbersOnly(number)
                  : (row.has("card_num_first6") ? trimmed(row.get("card_num_first6")) : "");
        row.set("credit_crd", Value(payments::CCTypeByNum(lead)));
    }
    // A mask must not pass through NumbersOnly, which would strip its masking characters and leave
    // a short, meaningless number.
    if (clear) {
        row.set("card_num", Value(payments::NumbersOnly(number)));
    }
    for (const char* field : {"phone", "phone2", "phone_alt", "fax", "fax_alt"}) {
        row.set(field, Value(importPhoneFormat(platform::textOf(row.get(field)))));
    }
}

// --- counts and summary -------------------------------------------------------------------

RunCounts countsFromOutcomes(core::Session& session) {
    // Adds up what the staged rows themselves say about their import. Since nothing is taken from
    // memory, the totals also cover rows done before an interruption.
    Table& orders = stagingTable(session, kImportOrders);
    RunCounts counts;
    int64_t firstSeq = 0;
    int64_t lastSeq = 0;
    for (orders.goTop(); !orders.eof(); orders.skip()) {
        if (!platform::logicalOf(orders.get("imp_done"))) {
            continue;
        }
        const auto n = [&orders](const char* field) {
            return platform::integerOf(orders.get(field));
        };
        counts.processed += n("imp_nproc");
        counts.newCustomers += n("imp_ncust");
        counts.newShipToCustomers += n("imp_nship");
        counts.newOrders += n("imp_nodr");
        counts.newBackOrders += n("imp_nbko");
        counts.newItems += n("imp_nitem");
        counts.pendingOrders += n("imp_npend");
        counts.newClubs += n("imp_nclub");
        const int64_t seq = n("imp_seq");
        // The first number comes from the row with the lowest `imp_seq`, not from the row met
        // first; a `firstSeq` of 0 means that none has been found yet. If sequence 2 gave 501 to
        // 502 and is read before sequence 1, which gave 500, the result is 500 to 502.
        if (n("imp_first") != 0 && (firstSeq == 0 || seq < firstSeq)) {
            firstSeq = seq;
            counts.firstNumber = n("imp_first");
        }
        // Zero means that the row produced no number, so it cannot replace the last one. On equal
        // sequences the row read later wins.
        if (n("imp_last") != 0 && seq >= lastSeq) {
            lastSeq = seq;
            counts.lastNumber = n("imp_last");
        }
    }
    return counts;
}

// Lines end in a bare CR, and the " \r" pieces make the blank lines between the blocks. The number
// of exception orders comes from the caller because RunCounts as filled above does not hold it.
std::string importSummaryText(const RunCounts& counts, int64_t exceptionOrders) {
    const auto line = [](std::string_view label, int64_t number) {
        return std::string(label) + std::to_string(number) + "\r";
    };
    return std::string("Order import completed.\r \r") +
           line("customers added:     ", counts.newCustomers) +
           line("ship-to custs added: ", counts.newShipToCustomers) + " \r" +
           line("orders added:        ", counts.newOrders) +
           line("club memberships added:   ", counts.newClubs) +
           line("back orders added:   ", counts.newBackOrders) +
           line("items added:         ", counts.newItems) + " \r" +
           line("pending orders:      ", counts.pendingOrders) +
           line("exception orders:    ", exceptionOrders);
}

// --- special-SKU report -------------------------------------------------------------------

namespace {

// The fields stand in the same order as the columns of the select in specialSkuReport, two of
// which have names that vary. A field added or moved here must be added or moved there as well.
std::shared_ptr<const platform::TableSchema> specialSkuLayout() {
    platform::TableDef def{.name = "custodrs", .database = platform::DatabaseKind::Work};
    def.fields = {
        {"custnum", 'N', 10, 0},    {"firstname", 'C', 40, 0}, {"lastname", 'C', 40, 0},
        {"city", 'C', 60, 0},       {"phone", 'C', 60, 0},     {"ordernum", 'N', 10, 0},
        {"oth_odrnum", 'C', 50, 0}, {"item", 'C', 18, 0},      {"desc", 'C', 50, 0},
        {"odr_date", 'D', 8, 0},    {"odr_type", 'C', 1, 0},   {"sales_id", 'C', 3, 0},
        {"advert", 'C', 9, 0},      {"odr_total", 'N', 12, 2}, {"fxshipdate", 'D', 8, 0},
    };
    def.tags = {{"custnum", "custnum"}};
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

}  // namespace

// Looks for unprocessed orders of customers imported today that have a service number and a line
// whose master SKU carries the report flag. The inner joins drop lines without a customer, item or
// master row. True is returned only when the report service says the report is done; no rows, a
// refusal at the question or a missing service give false.
bool specialSkuReport(core::Session& session, const SpecialSkuFields& fields) {
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& items = core::storedTable(session, "items");
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    const auto col = [](const Table& table, std::string_view shortName, std::string_view field) {
        return core::columnOf(table, shortName, field);
    };
    // Every line that qualifies, customers in number order; the first of each customer is
    // its row.
    const std::string select =
        "SELECT " + col(orders, "o", "custnum") + ", " + col(cust, "c", "firstname") + ", " +
        col(cust, "c", "lastname") + ", " + col(cust, "c", "city") + ", " +
        col(cust, "c", "phone") + ", " + col(orders, "o", "ordernum") + ", " +
        col(orders, "o", fields.serviceNumber) + ", " + col(items, "i", "item") + ", " +
        col(skumast, "m", fields.description) + ", " + col(orders, "o", "odr_date") + ", " +
        col(orders, "o", "odr_type") + ", " + col(orders, "o", "sales_id") + ", " +
        col(orders, "o", "advert") + ", " + col(orders, "o", "odr_total") + ", " +
        col(orders, "o", "fxshipdate") + " FROM " + core::sqlSource(orders) + " o JOIN " +
        core::sqlSource(cust) + " c ON " + col(cust, "c", "custnum") + " = " +
        col(orders, "o", "custnum") + " JOIN " + core::sqlSource(items) + " i ON " +
        col(items, "i", "ordernum") + " = " + col(orders, "o", "ordernum") + " JOIN " +
        core::sqlSource(skus) + " s ON " + col(skus, "s", "item") + " = " +
        col(items, "i", "item") + " JOIN " + core::sqlSource(skumast) + " m ON " +
        col(skumast, "m", "sku") + " = " + col(skus, "s", "sku") + " WHERE " +
        col(cust, "c", "importdate") + " = ? AND " + col(orders, "o", fields.serviceNumber) +
        " <> '' AND " + col(orders, "o", "processed") + " = ? AND " +
        col(skumast, "m", "reportflag") + " = ? ORDER BY " + col(orders, "o", "custnum") + ", " +
        col(orders, "o", "ordernum") + ", i._recno";
    // The values follow the order of the placeholders: import date, `processed`, `reportflag`.
    const std::vector<Value> params = {Value(session.clock().today()), Value(false), Value(true)};
    std::unique_ptr<platform::WorkTable> all = platform::WorkTable::fromQuery(
        session.store().work(), specialSkuLayout(), select, params, "custodrs_all");
    std::vector<Record> rows;
    std::set<int64_t> seen;
    for (all->goTop(); !all->eof(); all->skip()) {
        // insert reports true for a number not seen before. With the rows sorted by customer,
        // order and line, the one kept is the first qualifying line of the customer's lowest order
        // number.
        if (seen.insert(platform::integerOf(all->get("custnum"))).second) {
            rows.push_back(all->record());
        }
    }
    all.reset();
    if (rows.empty()) {
        return false;
    }
    if (!session.ui().yesno(std::string(kSpecialSkuQuestion), true)) {
        return false;
    }
    // A table left from an earlier report is closed first, so the new one can take its name.
    session.closeArea(kSpecialSkuLayout);
    Table& report = session.addArea(platform::WorkTable::create(
        session.store().work(), specialSkuLayout(), std::string(kSpecialSkuLayout)));
    report.appendAll(rows);
    (void)report.setOrder("custnum");
    report.goTop();
    platform::ReportRequest request;
    request.layout = std::string(kSpecialSkuLayout);
    request.rows = &report;
    request.output = platform::ReportRequest::Output::PrintDefault;
    bool printed = false;
    if (platform::ReportService* reports = session.context().reports()) {
        printed = reports->run(request) == platform::ReportOutcome::Done;
    }
    session.closeArea(kSpecialSkuLayout);
    return printed;
}

// --- run record ---------------------------------------------------------------------------

void recordImportRun(core::Session& session, const ImportRun& run, std::string_view process,
                     int64_t processRecno, int64_t selected) {
    // Leaves the new run as the one open row, which is what openImportRun looks for. Call it when
    // the staging tables hold the rows of this run.
    Table& runs = runsTable(session);
    // A run still open here had its rows staged over: it can no longer be finished.
    std::vector<int64_t> superseded;
    for (runs.goTop(); !runs.eof(); runs.skip()) {
        if (!platform::logicalOf(runs.get("closed"))) {
            superseded.push_back(runs.recno());
        }
    }
    // Collected first and closed afterwards, so the writes do not disturb the walk.
    for (int64_t recno : superseded) {
        if (runs.go(recno)) {
            runs.replace({{"closed", Value(true)}, {"closedat", Value(session.clock().now())}});
        }
    }
    // One path to a line, in the form that splitLines reads back.
    std::string inputs;
    for (const std::filesystem::path& input : run.inputs) {
        inputs += input.string() + "\r\n";
    }
    Record row(runs.schema());
    row.set("batchnum", Value(run.batchNumber));
    row.set("source", Value(run.sourceCode));
    row.set("process", Value(std::string(process)));
    row.set("proc_recno", Value(processRecno));
    row.set("started", Value(session.clock().now()));
    row.set("startedby", Value(session.login.lastid));
    row.set("logfile", Value(run.logFile.string()));
    row.set("inputs", Value(inputs));
    row.set("selected", Value(selected));
    row.set("closed", Value(false));
    (void)runs.append(row);
}

void closeImportRunRecord(core::Session& session, int64_t batchNumber) {
    // Several open rows of the batch are closed alike. Rows closed earlier are passed over and
    // keep their `closedat`.
    Table& runs = runsTable(session);
    std::vector<int64_t> open;
    for (runs.goTop(); !runs.eof(); runs.skip()) {
        if (!platform::logicalOf(runs.get("closed")) &&
            platform::integerOf(runs.get("batchnum")) == batchNumber) {
            open.push_back(runs.recno());
        }
    }
    for (int64_t recno : open) {
        if (runs.go(recno)) {
            runs.replace({{"closed", Value(true)}, {"closedat", Value(session.clock().now())}});
        }
    }
}

std::optional<OpenImportRun> openImportRun(core::Session& session) {
    Table& runs = runsTable(session);
    (void)runs.setOrder("");
    // Overwritten at each open row, so the last one wins. With the order switched off above, the
    // rows are expected in the order they were added, which makes it the newest run.
    std::optional<Record> latest;
    for (runs.goTop(); !runs.eof(); runs.skip()) {
        if (!platform::logicalOf(runs.get("closed"))) {
            latest = runs.record();
        }
    }
    if (!latest) {
        return std::nullopt;
    }
    OpenImportRun open;
    open.batchNumber = platform::integerOf(latest->get("batchnum"));
    open.processRecno = platform::integerOf(latest->get("proc_recno"));
    open.sourceCode = trimmed(latest->get("source"));
    open.process = trimmed(latest->get("process"));
    open.logFile = trimmed(latest->get("logfile"));
    open.inputs = splitLines(platform::textOf(latest->get("inputs")));
    open.selected = platform::integerOf(latest->get("selected"));
    // Counted without keeping the staging table open: the finish holds it exclusively.
    const bool held = session.area(kImportOrders) != nullptr;
    Table& orders = stagingTable(session, kImportOrders);
    // Progress is read from the rows' own `imp_done` marks, because the run record holds just the
    // number selected at the start.
    for (orders.goTop(); !orders.eof(); orders.skip()) {
        if (platform::logicalOf(orders.get("imp_done"))) {
            ++open.done;
        }
    }
    if (!held) {
        (void)session.closeArea(kImportOrders);
    }
    return open;
}

std::string interruptedRunQuestion(const OpenImportRun& open) {
    return "An import run (batch " + std::to_string(open.batchNumber) + ") was interrupted after " +
           std::to_string(open.done) + " of " + std::to_string(open.selected) +
           " orders. Finish it now?";
}

}  // namespace quorvane::import
