/*
 * Turns the picked rows of the reorder list into purchase orders, one order per vendor, and drives
 * the screen on which the rows are picked. The screen writes its Yes/No choices to the shared work
 * table, and the run reads them back from there, so the table and not the screen's rows decides
 * what is ordered. For each vendor, record numbers are taken first, then one transaction writes
 * lines, stock changes, adjustments and the order header. A row is marked as processed as it is
 * ordered, which keeps it out of later runs and off the screen's list.
 */
#include "purchasing/reorder_purchase_orders.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "purchasing/po_save.h"
#include "purchasing/purchase_orders.h"
#include "core/next_numbers.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "inventory/reorder_criteria.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::purchasing {

using core::Session;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The width of a reorder row's `itemline`.
constexpr size_t kItemLineWidth = 96;

/// Ends one PO's transaction with nothing stored and the message shown.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens from the session's data directory; null means the table could not be opened, and callers
// test for it.
Table* dataTable(Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir);
}

/// One picked row of `reorder_items`.
struct Pick {
    // Leads back from the sorted copy to the table row, so that the row can be marked once its
    // line is written.
    int64_t recno = 0;
    std::string sku;
    std::string possku;
    std::string upc;
    std::string defaultdsc;
    Decimal uncost;
    int64_t reorderqty = 0;
    int64_t vendornum = 0;
    // Decides whether the line's total also counts towards the amount the order's tax is worked
    // out on.
    bool taxable = false;
};

// Case and surrounding blanks do not matter, so "Yes" and "yes " both count. A processed row is
// refused even when it still says Yes, which stops a second run from ordering it again.
bool picked(const Record& row) {
    return platform::upper(platform::alltrim(platform::textOf(row.get("selected")))) == "YES" &&
           !platform::logicalOf(row.get("processed"));
}

/// The picked rows, by vendor number and then SKU.
std::vector<Pick> picks(Table& reorder_items) {
    // Holds copies of the fields, so the run can move about in the table afterwards without
    // disturbing the list.
    std::vector<Pick> all;
    platform::KeptPlace place(reorder_items);
    (void)reorder_items.setOrder("");
    for (const Record& row : reorder_items.readAll()) {
        if (!picked(row)) {
            continue;
        }
        Pick p;
        p.recno = row.recno();
        p.sku = platform::textOf(row.get("sku"));
        p.possku = platform::textOf(row.get("possku"));
        p.upc = platform::textOf(row.get("upc"));
        p.defaultdsc = platform::textOf(row.get("defaultdsc"));
        p.uncost = platform::decimalOf(row.get("uncost"));
        p.reorderqty = platform::integerOf(row.get("reorderqty"));
        p.vendornum = platform::integerOf(row.get("vendornum"));
        p.taxable = platform::logicalOf(row.get("taxable"));
        all.push_back(std::move(p));
    }
    // The grouping in create_purchase_orders relies on this order: vendors 7, 3, 7 become 3, 7, 7
    // and give two orders, where the unsorted list would give three. Two rows with the same vendor
    // and SKU keep their table order and stay separate lines.
    std::stable_sort(all.begin(), all.end(), [](const Pick& a, const Pick& b) {
        return a.vendornum != b.vendornum ? a.vendornum < b.vendornum : a.sku < b.sku;
    });
    return all;
}

/// The first row of a table whose field holds a value, in the order of a tag; nullopt
/// when there is none.
std::optional<Record> firstRow(Session& session, std::string_view table, std::string_view tag,
                               const Value& key) {
    Table* t = dataTable(session, table);
    if (t == nullptr) {
        return std::nullopt;
    }
    platform::KeptPlace place(*t);
    // Without the tag the seek would not run on the wanted field, so a table that cannot take the
    // tag is treated like one without a match.
    if (!t->setOrder(tag) || !t->seek(key, platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    // The returned copy is built before `place` goes out of scope, so it is read while the table
    // still stands on the found row.
    return t->record();
}

/// The data set's settings row (`datacfg`), blank when there is none.
Record datacfgRow(Session& session) {
    Table* datacfg = dataTable(session, "datacfg");
    if (datacfg == nullptr) {
        // makePurchaseOrder calls this outside its try block, so the error leaves the whole run
        // instead of becoming a -1 result.
        throw platform::StoreError(platform::StoreErrorCode::Engine, "datacfg cannot be opened");
    }
    platform::KeptPlace place(*datacfg);
    datacfg->goTop();
    return datacfg->record();
}

/// The rate of the state's `salestax` row, in percent; 0 when the state has none.
Decimal stateTaxRate(Session& session, const std::string& state) {
    // The seek is exact, so blanks and lower case are removed from the vendor's state first: " ny
    // " looks up "NY". An empty code returns 0 without a search.
    const std::string code = platform::upper(platform::alltrim(state));
    if (code.empty()) {
        return Decimal();
    }
    const std::optional<Record> row = firstRow(session, "salestax", "txstate", Value(code));
    return row ? platform::decimalOf(row->get("txrate")) : Decimal();
}

/// Takes `count` numbers of a table's key before a PO's transaction; -1 after the message.
int64_t numbers(Session& session, std::string_view table, std::string_view field, int64_t count,
                std::string_view failure) {
    // The callers use the result as the start of a run of `count` consecutive numbers: with 501
    // and a count of 3 the lines get 501, 502 and 503.
    const int64_t first = count == 1 ? core::GetRecNo(session, table, field)
                                     : core::GetRecNoBlock(session, table, field, count);
    if (first == -1) {
        session.ui().message(std::string(failure));
    }
    return first;
}

/// The work table `autopo_error_log`, open and emptied.
platform::WorkTable& emptySendProblems(Session& session) {
    // The cast gives null both when no area has this name and when the area is not a work table.
    // In either case the name is closed and a new table is made under it.
    auto* open = dynamic_cast<platform::WorkTable*>(session.area(kSendProblemsTable));
    if (open != nullptr) {
        open->zap();
        return *open;
    }
    session.closeArea(kSendProblemsTable);
    const std::string selected = session.selected();
    platform::Store& store = session.store();
    auto& made = dynamic_cast<platform::WorkTable&>(session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(std::string(kSendProblemsTable)),
        std::string(kSendProblemsTable))));
    // Puts back the area that was selected before the new one was added, so callers keep their
    // current table.
    session.select(selected);
    return made;
}

/// Makes one PO of one vendor's picks in one transaction; its number, or -1 (nothing
/// stored, the message shown).
int64_t makePurchaseOrder(Session& session, Table& reorder_items, const std::vector<Pick>& lines,
                          const ReorderShipVia& shipVia) {
    Table* porders = dataTable(session, "porders");
    Table* poitems = dataTable(session, "poitems");
    if (porders == nullptr || poitems == nullptr || dataTable(session, "invadj") == nullptr) {
        return -1;
    }
    // At least 1, because create_purchase_orders passes only groups that hold a row; lines.front()
    // below depends on that.
    const int64_t count = static_cast<int64_t>(lines.size());
    // All three kinds of number are taken before the transaction starts. Nothing here hands them
    // back if the order is refused later, so the numbering can have gaps.
    const int64_t po = numbers(session, "porders", "po_number", 1, kNoPoNumberText);
    if (po == -1) {
        return -1;
    }
    const int64_t firstLine = numbers(session, "poitems", "po_itemnum", count, kNoPoItemNumberText);
    if (firstLine == -1) {
        return -1;
    }
    const int64_t firstAdjustment =
        numbers(session, "invadj", "invadjnum", count, kNoAdjustmentNumberText);
    if (firstAdjustment == -1) {
        return -1;
    }
    const int64_t vendornum = lines.front().vendornum;
    // A vendor that is not found does not stop the order: the tax rate becomes 0, `sendtorvk` is
    // false, and the vendor number from the picks is still stored.
    const std::optional<Record> vendor = firstRow(session, "vendor", "vendornum", Value(vendornum));
    const Decimal taxrate =
        stateTaxRate(session, vendor ? platform::textOf(vendor->get("state")) : std::string());
    const bool sendtorvk = vendor && platform::logicalOf(vendor->get("sendtorvk"));
    const Record settings = datacfgRow(session);
    // Read once, so the order, its adjustments and its expected dates agree even if the run passes
    // midnight.
    const Date today = session.clock().now().date();
    const std::string comment = "PO#" + std::to_string(po) + " Generated from Reorder report";
    // Keeps each vendor's delivery average for the length of this order, so it is worked out once
    // per vendor. The key is the stock record's vendor, which need not be the vendor the order
    // goes to.
    std::map<int64_t, int64_t> averages;

    try {
        platform::Transaction transaction(porders->database().connection());
        Decimal subtotal;
        Decimal taxable;
        for (int64_t i = 0; i < count; ++i) {
            const Pick& p = lines[static_cast<size_t>(i)];
            const Decimal total = poLineTotal(p.reorderqty, p.uncost);
            Record line(poitems->schema());
            line.set("po_number", Value(po));
            line.set("po_itemnum", Value(firstLine + i));
            line.set("item", Value(p.sku));
            line.set("possku", Value(p.possku));
            line.set("upc", Value(p.upc));
            line.set("qtyord", Value(p.reorderqty));
            line.set("cost", Value(p.uncost));
            line.set("taxable", Value(p.taxable));
            line.set("total", Value(total));
            (void)poitems->append(line);
            // Lines of 40.00 taxable and 60.00 not taxable leave a subtotal of 100.00 and a
            // taxable amount of 40.00; the tax is worked out on the second figure only.
            subtotal += total;
            if (p.taxable) {
                taxable += total;
            }

            // A reorder line's item is the stock record's SKU, an item of its own.
            const std::optional<LineStockRecord> stock = lineStockRecord(session, p.sku);
            // A SKU without a stock record still gets its order line and its adjustment; only the
            // on-order quantity and the order note are left out.
            if (stock) {
                // A false result ends the whole order, not just this line, since a line without
                // its on-order quantity would leave stock and order disagreeing.
                if (!moveOnOrder(session, stock->sku, p.reorderqty, OnOrderFloor::None)) {
                    throw Refused(std::string(kStockLockedText) + p.sku + ".");
                }
                auto average = averages.find(stock->vendornum);
                if (average == averages.end()) {
                    average = averages
                                  .emplace(stock->vendornum,
                                           vendorDeliveryAverage(session, stock->vendornum))
                                  .first;
                }
                // An average of 6 gives today plus 6 days; an average of 0 or less gives today.
                const Date expect = average->second > 0
                                        ? Date::fromDayNumber(today.dayNumber() + average->second)
                                        : today;
                if (!addOrderNote(session, stock->sku, po, expect)) {
                    throw Refused(std::string(kStockLockedText) + p.sku + ".");
                }
            }
            PoAdjustment row;
            row.date = today;
            const std::string item = firstItemOfSku(session, p.sku);
            // The adjustment names the first item found for the SKU and falls back to the SKU
            // itself when there is none, so the field is filled either way.
            row.item = item.empty() ? p.sku : item;
            row.sku = p.sku;
            row.desc = p.defaultdsc;
            row.qty = p.reorderqty;
            row.transtype = 6;
            row.comments = comment;
            if (writePoAdjustment(session, row, firstAdjustment + i) == -1) {
                throw Refused(std::string(kNoAdjustmentNumberText));
            }
            // replace works on the row the table stands on, so the table must first be moved to
            // this pick's record. A row that is gone refuses the order.
            if (!reorder_items.go(p.recno)) {
                throw Refused("The reorder list changed meanwhile.");
            }
            reorder_items.replace("processed", Value(true));
        }

        // The header comes after the lines because its subtotal and tax are known only once the
        // loop has added them up.
        Record header(porders->schema());
        header.set("po_number", Value(po));
        header.set("vendornum", Value(vendornum));
        header.set("po_date", Value(today));
        header.set("required", Value(today));
        header.set("shipvia", Value(shipVia.number));
        header.set("status", Value(kStatusActive));
        for (const char* field :
             {"co_name", "co_addr", "co_addr2", "co_city", "co_state", "co_phone", "co_fax",
              "co_zipcode", "ship_name", "ship_addr", "ship_addr2", "ship_city", "ship_state",
              "ship_phone", "ship_fax", "ship_zip"}) {
            // A settings table without one of these fields leaves that header field as the new
            // record has it.
            if (settings.has(field)) {
                header.set(field, Value(platform::textOf(settings.get(field))));
            }
        }
        header.set("sendtorvk", Value(sendtorvk));
        header.set("comment", Value(comment));
        header.set("taxrate", Value(taxrate));
        const Decimal tax = poTax(taxable, taxrate);
        header.set("subtotal", Value(subtotal));
        header.set("tax", Value(tax));
        header.set("shipping", Value(Decimal()));
        header.set("total", Value((subtotal + tax).round(2)));
        header.set("closed", Value(false));
        (void)porders->append(header);
        // Must stay the last step: leaving the block earlier by an exception ends the transaction
        // without a commit.
        transaction.commit();
    } catch (const Refused& refused) {
        // The transaction object is already destroyed when a handler runs, so it is not held open
        // while the user reads the message.
        session.ui().message(refused.what());
        return -1;
    } catch (const platform::StoreError& error) {
        // Only a locked record becomes a message and a -1; other store errors go on to the caller.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        session.ui().message(std::string(kPoLockedText));
        return -1;
    }
    return po;
}

}  // namespace

// Each vendor's order is committed by itself. If the second of three vendors fails, the first
// order stays, `created` is 1, `stopped` is true and the third vendor is not tried.
ReorderRunResult create_purchase_orders(Session& session, Table& reorder_items,
                                        const ReorderShipVia& shipVia,
                                        const ReorderPoPrinter& print) {
    ReorderRunResult result;
    // Emptied before the first order, so the count tested after the loop covers this run alone.
    platform::WorkTable& problems = emptySendProblems(session);
    const std::vector<Pick> all = picks(reorder_items);
    for (size_t first = 0; first < all.size();) {
        size_t end = first;
        // The row at `first` matches itself, so `end` moves at least one step, the group is never
        // empty and the outer loop always advances.
        while (end < all.size() && all[end].vendornum == all[first].vendornum) {
            ++end;
        }
        const std::vector<Pick> lines(all.begin() + static_cast<std::ptrdiff_t>(first),
                                      all.begin() + static_cast<std::ptrdiff_t>(end));
        const int64_t po = makePurchaseOrder(session, reorder_items, lines, shipVia);
        if (po == -1) {
            result.stopped = true;
            break;
        }
        ++result.created;
        result.poNumbers.push_back(po);
        // Called only after the order has been committed, so the printer can read it from the
        // store; an empty function skips printing.
        if (print) {
            print(session, po, shipVia.name);
        }
        first = end;
    }
    const std::string created =
        std::to_string(result.created) + std::string(kPurchaseOrdersCreatedText);
    if (problems.count() > 0) {
        if (session.ui().yesno(created + "\r\r" + std::string(kPrintSendProblemsQuestion))) {
            // The report is asked to run in the order of this tag, so the tag has to be there
            // first.
            problems.addFieldTag("po_number", "po_number", false);
            platform::ReportRequest request;
            request.layout = std::string(kSendProblemsLayout);
            request.output = platform::ReportRequest::Output::PrintDialog;
            (void)core::reportOverRows(session, std::move(request), problems, {}, "po_number");
        }
    } else {
        session.ui().message(created);
    }
    return result;
}

// --- the screen ----------------------------------------------------------------------------

ReorderSelection::ReorderSelection(Session& session, ReorderPoPrinter print)
    : m_session(session), m_print(std::move(print)) {
    // `po_shipptr` starts at the default ship method's number plus one, a position in the
    // list counted from one.
    const std::optional<Record> cfg = [&]() -> std::optional<Record> {
        Table* t = core::openedTable(session, "cfg", session.dataSet.originaldir);
        // With no table, no such field or no row, the position falls back to 0, the first ship
        // method.
        if (t == nullptr || t->schema().field("dftshipvia") == nullptr) {
            return std::nullopt;
        }
        platform::KeptPlace place(*t);
        t->goTop();
        return t->eof() ? std::nullopt : std::optional<Record>(t->record());
    }();
    const int64_t position = cfg ? platform::integerOf(cfg->get("dftshipvia")) : 0;
    setShipPosition(static_cast<int>(position));
    load();
}

// Looked up anew on each call and null when the area is not open, so every user of it checks
// before going on.
Table* ReorderSelection::items() {
    return m_session.area(inventory::kReorderItems);
}

void ReorderSelection::load() {
    // Cleared before the table is looked up, so a missing table leaves an empty list and not old
    // rows.
    m_rows.clear();
    Table* list = items();
    if (list == nullptr) {
        return;
    }
    platform::KeptPlace place(*list);
    (void)list->setOrder("");
    for (const Record& row : list->readAll()) {
        if (platform::logicalOf(row.get("processed"))) {
            continue;
        }
        const std::string selected = platform::textOf(row.get("selected"));
        Row r;
        // Processed rows are skipped, so a screen row's index is not its record number: with
        // records 1, 2, 3 and 2 processed, index 1 stands for record 3.
        r.recno = row.recno();
        // The store keeps texts without their trailing blanks; the line has its full width.
        r.line = platform::padRight(platform::textOf(row.get("itemline")), kItemLineWidth) +
                 platform::padRight(selected, 3);
        r.yes = selected == "Yes";
        m_rows.push_back(std::move(r));
    }
}

void ReorderSelection::toggle(size_t row) {
    guarded([&] {
        Table* list = items();
        if (list == nullptr || row >= m_rows.size() || !list->go(m_rows[row].recno)) {
            return;
        }
        const bool yes = platform::textOf(list->get("selected")) == "Yes";
        // Both values are three characters wide, matching the width the display line gives them.
        // Any value other than "Yes" turns into "Yes".
        list->replace("selected", Value(std::string(yes ? "No " : "Yes")));
        load();
    });
}

void ReorderSelection::setAll(bool yes) {
    guarded([&] {
        Table* list = items();
        if (list == nullptr) {
            return;
        }
        // Every row of the work table, processed ones too, as the buttons say.
        (void)list->setOrder("");
        // The record numbers are collected first and written in one call, so the read loop does
        // not run over rows that are being changed. Setting a processed row to Yes does not order
        // it again, because `picked` also tests `processed`.
        std::vector<int64_t> all;
        for (const Record& row : list->readAll()) {
            all.push_back(row.recno());
        }
        list->replaceRows(all, {{"selected", Value(std::string(yes ? "Yes" : "No "))}});
        load();
    });
}

void ReorderSelection::allNo() {
    setAll(false);
}

void ReorderSelection::allYes() {
    setAll(true);
}

std::vector<std::string> ReorderSelection::shipMethods() const {
    std::vector<std::string> names;
    for (const auto& method : m_session.arrays.shiparr) {
        // A method without columns gets an empty name and is not skipped, so an index in this list
        // is the same index in `shiparr`, which is what setShipPosition takes.
        names.push_back(method.empty() ? std::string() : platform::textOf(method[0]));
    }
    return names;
}

void ReorderSelection::setShipPosition(int position) {
    const auto size = static_cast<int>(m_session.arrays.shiparr.size());
    // Counted from zero: with three methods 0 to 2 are kept, and 3 or a negative value becomes -1,
    // meaning no method.
    m_shipPosition = position >= 0 && position < size ? position : -1;
}

void ReorderSelection::createPurchaseOrders() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kCreatePurchaseOrdersQuestion))) {
            return;
        }
        Table* list = items();
        if (list == nullptr) {
            return;
        }
        ReorderShipVia via;
        // Without a chosen method `via` keeps its initial values. Otherwise column 0 supplies the
        // name given to the printer and column 1 the number stored in the order.
        if (m_shipPosition >= 0) {
            const auto& method = m_session.arrays.shiparr[static_cast<size_t>(m_shipPosition)];
            via.name = method.empty() ? std::string() : platform::textOf(method[0]);
            via.number = method.size() > 1 ? platform::integerOf(method[1]) : 0;
        }
        m_lastRun = create_purchase_orders(m_session, *list, via, m_print);
        // Rebuilds the rows so that those just ordered leave the screen; rows of a vendor whose
        // order was not made remain for another try.
        load();
    });
}

void ReorderSelection::exitScreen() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kExitReorderQuestion))) {
            close();
        }
    });
}

void registerReorderSelectionModule(core::Modules& modules, ReorderPoPrinter print) {
    // The printer is captured by value because the module outlives this call, and each opening of
    // the screen receives its own copy.
    modules.add("reorder_selection", [print](Session& session, const std::vector<Value>&) {
        ReorderSelection screen(session, print);
        session.screens().show(screen);
    });
}

void registerReorderLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    // create_purchase_orders requests its report by this same constant, so the catalog entry and
    // the request must keep sharing it.
    layout.name = std::string(kSendProblemsLayout);
    layout.title = {
        platform::TextLine{.text = "Purchase orders that could not be emailed or faxed"}};
    layout.columns = {column("PO#", "po_number", 60), column("Problem", "problem", 300)};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::purchasing
