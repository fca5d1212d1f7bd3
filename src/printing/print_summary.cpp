/*
 * Prints two warehouse picking papers from order lines: a summary of what a run of orders needs,
 * and compartment pick sheets that spread a batch's orders over numbered bins. The summary goes in
 * steps through work tables: the run's lines are copied to BatchItems with sets exploded, then
 * totalled per item into SumPs, which the report reads, so the steps must keep that order. The
 * pick sheets store their headers first, then gather detail rows in memory, add locations, sort
 * them and print one pick after another. Both paths resolve an item to its SKU and stock record
 * through the same lookups, and both work without a report service, returning 0 with nothing
 * printed.
 */
#include "printing/print_summary.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/stock_availability.h"
#include "payments/payment_helpers.h"
#include "platform/report/print_job.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "printing/print_order.h"
#include "printing/print_order_internal.h"

namespace quorvane::printing {

using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

// Trimming both ends lets blank-padded columns compare equal to plain strings such as "A", and
// makes an all-blank column count as empty in the checks below.
std::string textField(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

int64_t numberField(const Record& row, std::string_view field) {
    return platform::integerOf(row.get(field));
}

// The lines of one order in line-number order.
std::vector<Record> orderLines(Table& items, int64_t ordernum) {
    // The seek lands on the first line of the order and the loop runs until the order number
    // changes, so the table must be open in ordernum order. Records are copied out, which leaves
    // the caller free to move the table. An unknown order gives an empty list.
    std::vector<Record> lines;
    for (bool found = items.seek(Value(ordernum), SeekMode::Exact);
         found && !items.eof() && numberField(items.record(), "ordernum") == ordernum;
         items.skip()) {
        lines.push_back(items.record());
    }
    // The sort is stable, so lines that share an itemnum keep the order in which the table gave
    // them.
    std::stable_sort(lines.begin(), lines.end(), [](const Record& a, const Record& b) {
        return numberField(a, "itemnum") < numberField(b, "itemnum");
    });
    return lines;
}

// The stock record of an item number through `skus`, or nothing.
std::optional<Record> stockOfItem(Table* skus, Table* skumast, const std::string& item) {
    // Two hops: the item finds its row in `skus`, whose sku then finds the stock record. Null
    // tables and blank keys end the search early. On success `skus` stays on the matching row, and
    // fillSumPs reads its description from there straight after the call.
    if (skus == nullptr || skumast == nullptr || item.empty() ||
        !skus->seek(Value(item), SeekMode::Exact)) {
        return std::nullopt;
    }
    const std::string sku = textField(skus->record(), "sku");
    if (sku.empty() || !skumast->seek(Value(sku), SeekMode::Exact)) {
        return std::nullopt;
    }
    return skumast->record();
}

// Same second hop as stockOfItem, for callers that already hold a SKU, such as set components. The
// record is returned as a copy, so a later seek on `skumast` doesn't change it.
std::optional<Record> stockOfSku(Table* skumast, const std::string& sku) {
    if (skumast == nullptr || sku.empty() || !skumast->seek(Value(sku), SeekMode::Exact)) {
        return std::nullopt;
    }
    return skumast->record();
}

// The SKU's bin location from `itemlots` ("" when it has none).
std::string binOf(Table* itemlots, const std::string& sku) {
    if (itemlots == nullptr || sku.empty() || !itemlots->seek(Value(sku), SeekMode::Exact)) {
        return {};
    }
    return textField(itemlots->record(), "il_lot");
}

// Preview needs debug mode in either case; `supportOnly` adds the demand for a support login. The
// summary passes false and the pick sheets true, so a debug login that isn't support previews the
// first but gets the plain print dialog for the second.
platform::ReportRequest::Output listOutput(core::Session& session, bool supportOnly) {
    const bool preview = session.login.debugmode && (!supportOnly || session.isSupportLogin());
    return preview ? platform::ReportRequest::Output::PreviewPrintDialog
                   : platform::ReportRequest::Output::PrintDialog;
}

}  // namespace

// Fills the BatchItems work table from the orders listed in `bchpstmp` and returns its row count
// after sets are exploded, which can differ from the number of order lines. An order listed twice
// in the run has its lines taken twice. Without the run or the items table the result is 0.
int64_t BatchItems(core::Session& session) {
    platform::WorkTable& batchItems = detail::freshWorkTable(session, "BatchItems");
    Table* run = session.area("bchpstmp");
    if (run == nullptr) {
        return 0;
    }
    // Declared before the apart tables of this function, so it is destroyed after them.
    core::ReusedApartTables reused(session);
    core::ApartTable items = core::dataSetApart(session, "items", "_batchitems", "ordernum");
    if (items == nullptr) {
        return 0;
    }
    // The sets are exploded on a line table of the documents' layout, which carries the set
    // columns the explosion writes; the summary keeps its own columns of the rows.
    platform::WorkTable& sets = detail::freshWorkTable(session, "Sets");
    core::ApartTable skus = core::dataSetApart(session, "skus", "_batchitems", "item");
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_batchitems", "sku");
    const inventory::KeptKitChildren keptKits(session);
    // Lines the summary cannot list (an item without its stock record, a set without
    // components) are left out first, so the explosion never stops half way and loses the
    // components of the sets before them.
    auto listable = [&](const Record& line) {
        const std::optional<Record> stock =
            stockOfItem(skus.get(), skumast.get(), textField(line, "item"));
        if (!stock) {
            return false;
        }
        if (!platform::logicalOf(stock->get("setsku"))) {
            return true;
        }
        // A set without components shows up as a single child whose compsku is blank, so the test
        // looks for exactly that shape rather than for an empty list.
        const std::vector<inventory::KitChild> children =
            inventory::GetChildren(session, textField(*stock, "sku"));
        return !(children.size() == 1 && platform::alltrim(children[0].compsku).empty());
    };
    std::vector<Record> lines;
    {
        // The loop below moves the run table, so its place is held for the length of this block,
        // which ends before the explosion starts.
        const platform::KeptPlace kept(*run);
        for (run->goTop(); !run->eof(); run->skip()) {
            for (const Record& line : orderLines(*items, numberField(run->record(), "ordernum"))) {
                const std::string status = textField(line, "it_status");
                // Lines with a blank status or "A" go on; any other status drops the line before
                // its stock is looked up.
                if ((!status.empty() && status != "A") || !listable(line)) {
                    continue;
                }
                Record row(sets.schema());
                // The row has the wider layout of `sets`, but the field list comes from
                // BatchItems. The set columns therefore stay as a new record has them until
                // ReplaceSetSkus works on the table.
                for (const platform::FieldDef& field : batchItems.schema().fields()) {
                    row.set(field.name, line.get(field.name));
                }
                lines.push_back(std::move(row));
            }
        }
    }
    if (!lines.empty()) {
        sets.appendAll(lines);
    }
    (void)ReplaceSetSkus(session, sets);
    std::vector<Record> rows;
    // Reads the exploded lines back and narrows them to the BatchItems columns. This has to finish
    // before Sets is closed, as `sets` refers to that table.
    for (sets.goTop(); !sets.eof(); sets.skip()) {
        Record row(batchItems.schema());
        for (const platform::FieldDef& field : batchItems.schema().fields()) {
            row.set(field.name, sets.get(field.name));
        }
        rows.push_back(std::move(row));
    }
    session.closeArea("Sets");
    if (!rows.empty()) {
        batchItems.appendAll(rows);
    }
    batchItems.goTop();
    return static_cast<int64_t>(rows.size());
}

// Totals BatchItems into one SumPs row per item and returns the number of rows. BatchItems must
// have run first and its area must still be open, otherwise the result is 0.
int64_t fillSumPs(core::Session& session) {
    platform::WorkTable& sumps = detail::freshWorkTable(session, "SumPs");
    Table* batchItems = session.area("BatchItems");
    if (batchItems == nullptr) {
        return 0;
    }
    core::ReusedApartTables reused(session);
    core::ApartTable skus = core::dataSetApart(session, "skus", "_sumps", "item");
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_sumps", "sku");
    core::ApartTable itemlots = core::dataSetApart(session, "itemlots", "_sumps", "il_item");
    // One summary row in the making. The texts are set when the item is first met; after that just
    // the quantity grows.
    struct Sum {
        std::string location;
        std::string sku;
        std::string desc;
        int64_t quantity = 0;
    };
    // Keyed by the trimmed item, not by SKU: lines of one item with quantities 2 and 3 become one
    // row of 5, while two items that share a SKU stay two rows.
    std::map<std::string, Sum> byItem;
    for (batchItems->goTop(); !batchItems->eof(); batchItems->skip()) {
        const Record& line = batchItems->record();
        const std::string item = textField(line, "item");
        auto found = byItem.find(item);
        if (found == byItem.end()) {
            const std::optional<Record> stock = stockOfItem(skus.get(), skumast.get(), item);
            // An item without stock gets no entry, so its quantity is left out and each further
            // line of it repeats the lookup.
            if (!stock) {
                continue;
            }
            Sum sum;
            sum.sku = textField(*stock, "sku");
            // The description comes from `skus`, not from the stock record, and relies on the row
            // where stockOfItem left that table. Another seek on `skus` in between would fetch the
            // wrong text.
            sum.desc = platform::rtrim(platform::textOf(skus->get("desc")));
            const std::string bin = binOf(itemlots.get(), sum.sku);
            sum.location = bin.empty() ? std::string(12, ' ') : bin;
            found = byItem.emplace(item, std::move(sum)).first;
        }
        found->second.quantity += numberField(line, "quanto");
    }
    std::vector<Sum> sums;
    sums.reserve(byItem.size());
    for (auto& [item, sum] : byItem) {
        sums.push_back(std::move(sum));
    }
    // Blank locations sort first, as blanks sort before every character of a location.
    std::stable_sort(sums.begin(), sums.end(), [](const Sum& a, const Sum& b) {
        // Trimming turns the twelve-blank filler into an empty string for the comparison. Within
        // one location rows go by SKU, and rows equal in both keep the item order of the map.
        const std::string la = platform::rtrim(a.location);
        const std::string lb = platform::rtrim(b.location);
        return la != lb ? la < lb : a.sku < b.sku;
    });
    std::vector<Record> rows;
    for (const Sum& sum : sums) {
        Record row(sumps.schema());
        row.set("location", Value(sum.location));
        row.set("quantity", Value(sum.quantity));
        // The column is called itemno but carries the SKU; the item number itself served just as
        // the grouping key.
        row.set("itemno", Value(sum.sku));
        row.set("desc", Value(sum.desc));
        rows.push_back(std::move(row));
    }
    if (!rows.empty()) {
        sumps.appendAll(rows);
    }
    sumps.goTop();
    return static_cast<int64_t>(rows.size());
}

// Builds both tables, prints the summary and closes them again. Every outcome other than Done
// returns -1, unlike the pick sheets, where -1 from printing means Failed alone. A run without
// lines is still sent to the report, with an empty table.
int prtsumps(core::Session& session) {
    const payments::SelectionKeeper keep(session);
    (void)BatchItems(session);
    (void)fillSumPs(session);
    int result = 0;
    if (platform::ReportService* reports = session.context().reports(); reports != nullptr) {
        platform::ReportRequest request;
        request.layout = std::string(kSumPsLayout);
        request.rows = session.area("SumPs");
        request.values["bdate"] = Value(session.clock().today());
        request.output = listOutput(session, false);
        result = reports->run(request) == platform::ReportOutcome::Done ? 0 : -1;
    }
    // The request points at the SumPs table, so the areas may be closed only after the report has
    // run.
    session.closeArea("SumPs");
    session.closeArea("BatchItems");
    return result;
}

// Returns the batch's order numbers in batch sequence, which decides the compartment each order
// gets. A batch number of 0 or less, or a missing orders table, gives an empty list.
std::vector<int64_t> pickBatchOrders(core::Session& session, int64_t batchno) {
    std::vector<std::pair<int64_t, int64_t>> found;  // psbatchseq, ordernum
    core::ApartTable orders = core::dataSetApart(session, "orders", "_pickbins", "psbatch");
    if (orders != nullptr && batchno > 0) {
        // The `psbatch` index starts with the batch number as text padded on the left to 10
        // characters, so the prefix seek finds the batch's first order whatever follows in the
        // key. The loop then ends at the first record with another psbatchnum.
        const std::string key = platform::padLeft(std::to_string(batchno), 10);
        for (bool at = orders->seek(Value(key), SeekMode::Prefix);
             at && !orders->eof() && numberField(orders->record(), "psbatchnum") == batchno;
             orders->skip()) {
            found.emplace_back(numberField(orders->record(), "psbatchseq"),
                               numberField(orders->record(), "ordernum"));
        }
    }
    // Pairs compare by sequence first and order number second, so orders with the same sequence
    // still come out in a fixed order.
    std::stable_sort(found.begin(), found.end());
    std::vector<int64_t> numbers;
    numbers.reserve(found.size());
    for (const auto& [seq, ordernum] : found) {
        numbers.push_back(ordernum);
    }
    return numbers;
}

// Adds one order's lines to the detail rows of a pick, in the quantity column of compartment
// `bin`. Calls for the other compartments of the same pick must pass the same `details`, as that
// is how one SKU ends up on one row. Order number 0 marks an empty compartment and adds nothing.
void AddItems(core::Session& session, int64_t ordernum, int bin, const Record& pick,
              const platform::TableSchema& schema, std::vector<Record>& details) {
    if (ordernum <= 0 || bin < 1 || bin > kPickCompartments) {
        return;
    }
    core::ReusedApartTables reused(session);
    core::ApartTable items = core::dataSetApart(session, "items", "_pickbins", "ordernum");
    core::ApartTable skus = core::dataSetApart(session, "skus", "_pickbins", "item");
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_pickbins", "sku");
    if (items == nullptr) {
        return;
    }
    const int64_t bpchId = numberField(pick, "bpch_id");
    const std::string binColumn = "bin" + std::to_string(bin) + "qty";
    // Finds or makes the row for this pick and SKU, then adds to the compartment and the total.
    // With 2 pieces in bin 1 and 3 in bin 4, the row gets bin1qty 2, bin4qty 3 and totalqty 5.
    // Item, description and notes stay as the first caller gave them, so a SKU first met as a set
    // component keeps its prefix and blank item.
    auto add = [&](const std::string& sku, const std::string& item, const std::string& desc,
                   const Value& notes, int64_t quantity) {
        auto row = std::find_if(details.begin(), details.end(), [&](const Record& r) {
            return numberField(r, "bpch_id") == bpchId && textField(r, "sku") == sku;
        });
        if (row == details.end()) {
            Record fresh(schema);
            fresh.set("bpch_id", Value(bpchId));
            fresh.set("prtbatchno", pick.get("prtbatchno"));
            fresh.set("picknum", pick.get("picknum"));
            fresh.set("sku", Value(sku));
            fresh.set("item", Value(item));
            fresh.set("skudesc", Value(desc));
            fresh.set("itemnotes", notes);
            details.push_back(std::move(fresh));
            // push_back may move the vector's storage, so the iterator is taken afresh before it
            // is used below.
            row = details.end() - 1;
        }
        row->set(binColumn, Value(numberField(*row, binColumn) + quantity));
        row->set("totalqty", Value(numberField(*row, "totalqty") + quantity));
    };
    for (const Record& line : orderLines(*items, ordernum)) {
        const std::string status = textField(line, "it_status");
        // Here "N" and "D" are left out and other statuses pass, whereas BatchItems lets through
        // just blank and "A".
        if (status == "N" || status == "D") {
            continue;
        }
        const std::string item = textField(line, "item");
        const std::optional<Record> stock = stockOfItem(skus.get(), skumast.get(), item);
        if (!stock) {
            continue;
        }
        const int64_t quantity = numberField(line, "quanto");
        const std::string sku = textField(*stock, "sku");
        if (!platform::logicalOf(stock->get("setsku"))) {
            add(sku, item, platform::rtrim(platform::textOf(stock->get("defaultdsc"))),
                stock->get("itemnotes"), quantity);
            continue;
        }
        // A set is picked as its components and gets no row of its own. Quantities multiply: a
        // component needed twice, in a set ordered 3 times, adds 6.
        for (const inventory::KitChild& child : inventory::GetChildren(session, sku)) {
            const std::string component = platform::alltrim(child.compsku);
            if (component.empty()) {
                continue;  // a set without components picks nothing
            }
            // A component without a stock record is still picked, with the bare prefix as its
            // description and empty notes.
            const std::optional<Record> part = stockOfSku(skumast.get(), component);
            const std::string desc =
                part ? platform::rtrim(platform::textOf(part->get("defaultdsc"))) : std::string();
            add(component, {}, std::string(kSetComponentPrefix) + desc,
                part ? part->get("itemnotes") : Value(std::string()), child.qty * quantity);
        }
    }
}

// Mode "NEW" makes and stores picks for the batch; any other mode reprints the stored ones.
// Returns 0 when done, also for a batch without orders, which is just reported on screen, and -1
// on a bad batch number, the compact edition, or a failure to open, number, find or print the
// picks.
int batch_print_pick_compartments(core::Session& session, std::string_view mode, int64_t batchno) {
    const payments::SelectionKeeper keep(session);
    if (batchno <= 0 || config::isCompactEdition(session)) {
        return -1;
    }
    platform::Ui& ui = session.ui();
    const std::vector<int64_t> orders = pickBatchOrders(session, batchno);
    if (orders.empty()) {
        ui.messblue(std::string(kNoOrdersInBatch));
        return 0;
    }
    core::ApartTable header =
        core::dataSetApart(session, "bprt_pickbins_header", "_pickbins", "prtbatchno");
    if (header == nullptr) {
        return -1;
    }
    // Reads the stored pick headers of this batch in picknum order. It serves both modes: to find
    // the highest number in use, and to load the picks for a reprint.
    auto picksOfBatch = [&]() {
        std::vector<Record> picks;
        for (bool at = header->seek(Value(batchno), SeekMode::Exact);
             at && !header->eof() && numberField(header->record(), "prtbatchno") == batchno;
             header->skip()) {
            picks.push_back(header->record());
        }
        std::stable_sort(picks.begin(), picks.end(), [](const Record& a, const Record& b) {
            return numberField(a, "picknum") < numberField(b, "picknum");
        });
        return picks;
    };
    std::vector<Record> picks;
    if (mode == "NEW") {
        // The picks' numbers are taken first, as one block; the picks are written together,
        // so a failure to number them leaves none.
        const int64_t before = [&] {
            // New picks continue after the highest stored picknum, or start at 1 when there is
            // none. Running "NEW" again therefore adds picks beside the earlier ones, and prints
            // just the added ones.
            int64_t highest = 0;
            for (const Record& pick : picksOfBatch()) {
                highest = std::max(highest, numberField(pick, "picknum"));
            }
            return highest;
        }();
        // Rounds up so that a partly filled pick counts. With six compartments, 14 orders give (14
        // + 5) / 6 = 3 picks.
        const size_t count = (orders.size() + kPickCompartments - 1) / kPickCompartments;
        const int64_t firstId = core::GetRecNoBlock(session, "bprt_pickbins_header", "BPCH_ID",
                                                    static_cast<int64_t>(count));
        if (firstId < 0) {
            return -1;
        }
        platform::Transaction transaction(header->database().connection());
        for (size_t n = 0; n < count; ++n) {
            Record pick(header->schema());
            pick.set("bpch_id", Value(firstId + static_cast<int64_t>(n)));
            pick.set("prtbatchno", Value(batchno));
            pick.set("picknum", Value(before + static_cast<int64_t>(n) + 1));
            for (int bin = 1; bin <= kPickCompartments; ++bin) {
                // Orders fill the compartments in sequence. In the example of 14 orders, the third
                // pick (n = 2) covers positions 12 to 17: bins 1 and 2 get the last two orders,
                // and bins 3 to 6 get 0, which AddItems skips.
                const size_t at = n * kPickCompartments + static_cast<size_t>(bin - 1);
                pick.set("bin" + std::to_string(bin) + "odr",
                         Value(at < orders.size() ? orders[at] : int64_t{0}));
            }
            header->append(pick);
            // The move comes after the append because it empties `pick`.
            picks.push_back(std::move(pick));
        }
        transaction.commit();
    } else {
        // A reprint takes the orders from the stored bin columns, not from the list read above, so
        // it keeps the compartments as they were assigned.
        picks = picksOfBatch();
        if (picks.empty()) {
            ui.message(std::string(kPickBatchNotFound));
            return -1;
        }
    }

    platform::WorkTable& details = detail::freshWorkTable(session, "bprt_pickbins_details");
    core::ReusedApartTables reused(session);
    // Declared ahead of the loop so that it covers the GetChildren calls AddItems makes for every
    // pick and compartment.
    const inventory::KeptKitChildren keptKits(session);
    core::ApartTable itemlots = core::dataSetApart(session, "itemlots", "_pickbins", "il_item");
    core::ApartTable inventory = core::dataSetApart(session, "inventory", "_pickbins", "sku");
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_pickbins", "sku");
    const bool notesAsPlaces = session.startup.versioncode == 68;
    std::vector<Record> rows;
    for (const Record& pick : picks) {
        // Each pick collects its rows in a list of its own, which keeps the row search in AddItems
        // short.
        std::vector<Record> pickRows;
        for (int bin = 1; bin <= kPickCompartments; ++bin) {
            AddItems(session, numberField(pick, "bin" + std::to_string(bin) + "odr"), bin, pick,
                     details.schema(), pickRows);
        }
        rows.insert(rows.end(), std::make_move_iterator(pickRows.begin()),
                    std::make_move_iterator(pickRows.end()));
    }
    for (Record& row : rows) {
        const std::string sku = textField(row, "sku");
        const std::string bin = binOf(itemlots.get(), sku);
        // A bin location is cut to 10 characters; a SKU without one gets the fixed text, which
        // also takes part in the sort below.
        row.set("location",
                Value(bin.empty() ? std::string(kNoBinLocation) : platform::cutToWidth(bin, 10)));
        std::string places;
        // Under this version code the column shows the item's notes, and the inventory places
        // aren't read at all.
        if (notesAsPlaces) {
            places = platform::cutToWidth(platform::textOf(row.get("itemnotes")), 50);
        } else if (inventory != nullptr) {
            for (bool at = inventory->seek(Value(sku), SeekMode::Exact);
                 at && !inventory->eof() && textField(inventory->record(), "sku") == sku;
                 inventory->skip()) {
                const Record& place = inventory->record();
                if (platform::logicalOf(place.get("available")) &&
                    numberField(place, "on_hand") > 0) {
                    // Each place with available stock on hand is appended as ": building-place",
                    // the first one included. Buildings A and B with places 12 and 7 give ": A-12:
                    // B-7". The cut to 50 characters comes after the loop, so later places may be
                    // lost.
                    places = platform::alltrim(places) + ": " + textField(place, "building") + "-" +
                             textField(place, "warehs_loc");
                }
            }
            places = platform::cutToWidth(places, 50);
        }
        row.set("altlocs", Value(places));
    }
    // Within a pick the rows go by location and then SKU, so the sheet follows the bins. Sorting
    // happens before the append because the work table is filled in this order.
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        auto key = [](const Record& r) {
            return std::make_tuple(numberField(r, "prtbatchno"), numberField(r, "picknum"),
                                   platform::rtrim(platform::textOf(r.get("location"))),
                                   textField(r, "sku"));
        };
        return key(a) < key(b);
    });
    if (!rows.empty()) {
        details.appendAll(rows);
    }

    int result = 0;
    if (platform::ReportService* reports = session.context().reports(); reports != nullptr) {
        const platform::WaitNotice wait(ui, std::string(kPrintingPickSheets));
        // One print of every pick, each page headed by its pick's six orders.
        std::unique_ptr<platform::PrintJob> job = reports->startJob(
            {listOutput(session, true), {}, "Compartment pick batch " + std::to_string(batchno)});
        for (const Record& pick : picks) {
            const int64_t id = numberField(pick, "bpch_id");
            // One details table serves all picks, so the filter narrows it to the current one, and
            // goTop then moves to the first row that passes. The id is captured by value, so the
            // filter doesn't depend on the loop variable.
            details.setFilter(
                [id](const Record& row) { return numberField(row, "bpch_id") == id; });
            details.goTop();
            platform::ReportRequest request;
            request.layout = std::string(kPickBinsLayout);
            request.rows = &details;
            platform::addRecordValues(request.values, "bprt_pickbins_header", pick);
            request.values["bdate"] = Value(session.clock().today());
            const bool added = job->add(request);
            // The filter is lifted right after the add, so this relies on the job having read the
            // rows by the time add returns.
            details.setFilter(std::function<bool(const Record&)>());
            if (!added) {
                // A refused page ends the loop, but finish is still called and its outcome alone
                // sets the result.
                break;
            }
        }
        // The picks stay made when the print dialog is cancelled.
        result = job->finish() == platform::ReportOutcome::Failed ? -1 : 0;
    }
    session.closeArea("bprt_pickbins_details");
    return result;
}

}  // namespace quorvane::printing
