/*
 * Stores a new or changed purchase order and deletes one, moving the stock records and writing the
 * adjustment rows in the same transaction. save_purchase_order hands over to saveNew or
 * saveChanged; these and delete_purchase_order draw their key numbers first and then write through
 * inTransaction, with LineEffects doing the stock side of the lines. A condition that must stop
 * the work throws Refused, which rolls everything back and shows its text. poSaveLines and
 * applyPoSave tie the entry screen's work table to a save by row position, so its rows must not be
 * added, removed or reordered between the two.
 */
#include "purchasing/po_save.h"

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "purchasing/purchase_orders.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "payments/payment_helpers.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::purchasing {

using core::Session;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// Record-lock tries on a purchase order before the save gives up: about a second.
constexpr platform::LockRetry kPoLockRetry{50, std::chrono::milliseconds(20)};
constexpr std::chrono::seconds kSavedNoticeTime{2};

/// Ends a save's transaction with nothing stored and the message shown.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Callers have to check the result for null before using the table.
Table* dataTable(Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir);
}

struct Tables {
    Table* porders = nullptr;
    Table* poitems = nullptr;
    Table* invadj = nullptr;
    // Saving and deleting write to all three tables, so neither starts unless all of them are
    // there.
    bool open() const { return porders != nullptr && poitems != nullptr && invadj != nullptr; }
};

Tables openTables(Session& session) {
    return {dataTable(session, "porders"), dataTable(session, "poitems"),
            dataTable(session, "invadj")};
}

/// `datacfg.de_reqdte`: expected dates from the required dates of open purchase orders.
bool datesFromRequired(Session& session) {
    // Without the table, the field or a record the answer is false, and the expected dates then
    // come from delivery averages first. Only the first record is looked at.
    Table* datacfg = dataTable(session, "datacfg");
    if (datacfg == nullptr || datacfg->schema().field("de_reqdte") == nullptr) {
        return false;
    }
    platform::KeptPlace place(*datacfg);
    datacfg->goTop();
    return !datacfg->eof() && platform::logicalOf(datacfg->get("de_reqdte"));
}

/// Numbers taken before the transaction, handed out one by one inside it.
class NumberBlock {
public:
    NumberBlock(int64_t first, int64_t count) : m_next(first), m_left(count) {}
    /// The next number; throws Refused with `text` when the block is used up.
    int64_t take(std::string_view text) {
        // A block starting at 501 with a count of 3 gives 501, 502 and 503, and the fourth call
        // throws. This happens when the transaction finds more work than was counted before it.
        if (m_left <= 0) {
            throw Refused(std::string(text));
        }
        --m_left;
        return m_next++;
    }

private:
    int64_t m_next;
    int64_t m_left;
};

/// A block of `count` numbers for a table's key, or none after the message.
std::optional<NumberBlock> takeNumbers(Session& session, std::string_view table,
                                       std::string_view field, int64_t count,
                                       std::string_view failure) {
    // Nothing to number is not a failure: the caller gets an empty block, and no number is drawn.
    if (count <= 0) {
        return NumberBlock(0, 0);
    }
    const int64_t first = core::GetRecNoBlock(session, table, field, count);
    // The message is shown here, so a caller that gets no block just returns. Since the numbers
    // are drawn before the transaction, a save refused later leaves them unused.
    if (first == -1) {
        session.ui().message(std::string(failure));
        return std::nullopt;
    }
    return NumberBlock(first, count);
}

/// One stored line of a purchase order.
struct StoredLine {
    // The record number leads back to the row for a change or deletion, and qtyord is the quantity
    // that the on-order corrections are measured from.
    int64_t recno = 0;
    int64_t po_itemnum = 0;
    std::string item;
    int64_t qtyord = 0;
};

// Returns copies, so callers can move or delete in the table while they go through the lines. If
// the order by po_number cannot be set, the result is empty, the same as for a purchase order
// without lines.
std::vector<StoredLine> storedLines(Table& poitems, int64_t po_number) {
    platform::KeptPlace place(poitems);
    std::vector<StoredLine> lines;
    if (!poitems.setOrder("po_number")) {
        return lines;
    }
    for (const Record& r :
         poitems.readAll({{"po_number", platform::Comparison::Equal, Value(po_number)}})) {
        lines.push_back({r.recno(), platform::integerOf(r.get("po_itemnum")),
                         platform::textOf(r.get("item")), platform::integerOf(r.get("qtyord"))});
    }
    return lines;
}

/// Stands the purchase orders on the header of a number; false when there is none.
bool seekHeader(Table& porders, int64_t po_number) {
    // The seek searches by the current order, so po_number has to be set first; the && skips the
    // seek when that fails.
    return porders.setOrder("po_number") &&
           porders.seek(Value(po_number), platform::SeekMode::Exact);
}

std::string signedInteger(int64_t n) {
    return std::to_string(n);
}

// The increase is the new quantity less the old one and keeps its sign: going from 10 to 6 is
// reported as increased by -4.
std::string quantityChangeComment(int64_t q0, int64_t q1) {
    return "On order qty changed:  \r\rOriginal on order qty was " + signedInteger(q0) +
           "\rOn order qty on PO was changed to " + signedInteger(q1) +
           "\rSKUMAST on order qty was increased by " + signedInteger(q1 - q0);
}

// Holds just what a new and a changed order store alike. The order number, order date, status and
// closed flag are left to the callers, because a change must keep the first two and treats the
// others differently.
std::vector<std::pair<std::string, Value>> headerFields(const PoHeaderValues& h) {
    return {
        {"vendornum", Value(h.vendornum)},   {"required", Value(h.required)},
        {"shipvia", Value(h.shipvia)},       {"comment", Value(h.comment)},
        {"sendtorvk", Value(h.sendtorvk)},   {"co_name", Value(h.co_name)},
        {"co_addr", Value(h.co_addr)},       {"co_addr2", Value(h.co_addr2)},
        {"co_city", Value(h.co_city)},       {"co_state", Value(h.co_state)},
        {"co_zipcode", Value(h.co_zipcode)}, {"co_phone", Value(h.co_phone)},
        {"co_fax", Value(h.co_fax)},         {"ship_name", Value(h.ship_name)},
        {"ship_addr", Value(h.ship_addr)},   {"ship_addr2", Value(h.ship_addr2)},
        {"ship_city", Value(h.ship_city)},   {"ship_state", Value(h.ship_state)},
        {"ship_zip", Value(h.ship_zip)},     {"ship_phone", Value(h.ship_phone)},
        {"ship_fax", Value(h.ship_fax)},
    };
}

void addTotals(std::vector<std::pair<std::string, Value>>& fields, const PoSaveInput& input) {
    fields.emplace_back("subtotal", Value(input.subtotal));
    fields.emplace_back("tax", Value(input.tax));
    fields.emplace_back("taxrate", Value(input.taxrate));
    fields.emplace_back("shipping", Value(input.shipping));
    fields.emplace_back("total", Value(input.total));
}

// Blank rows are passed over but stay in the input, since the line numbers are returned by
// position.
bool hasItem(const PoSaveLine& line) {
    return !platform::alltrim(line.item).empty();
}

/// The work of one save or deletion inside its transaction: the stock effects and
/// adjustment rows of its lines.
class LineEffects {
public:
    // The date is read once, so the header, the adjustment rows and the expected dates agree even
    // if the save runs past midnight. The number block is held by reference and must outlive this
    // object.
    LineEffects(Session& session, int64_t po_number, int64_t vendornum, NumberBlock& adjustments)
        : m_session(session),
          m_po(po_number),
          m_vendor(vendornum),
          m_adjustments(adjustments),
          m_today(session.clock().now().date()) {}

    Date today() const { return m_today; }

    /// Moves the stock record's on-order count; a refused lock refuses the save.
    void moveOnOrder(const std::optional<LineStockRecord>& stock, int64_t delta,
                     OnOrderFloor floor) {
        // A line without a stock record has no count to move, and a change of 0 does not need the
        // stock record at all.
        if (!stock || delta == 0) {
            return;
        }
        // The namespace has to be written out: inside the class the plain name means this method,
        // not the function that does the move.
        if (!purchasing::moveOnOrder(m_session, stock->sku, delta, floor)) {
            throw Refused(std::string(kStockLockedText) + stock->sku + ".");
        }
    }
    void addNote(const std::optional<LineStockRecord>& stock, std::optional<Date> expectdate) {
        if (stock && !addOrderNote(m_session, stock->sku, m_po, expectdate)) {
            throw Refused(std::string(kStockLockedText) + stock->sku + ".");
        }
    }
    void removeNote(const std::optional<LineStockRecord>& stock) {
        if (stock && !removeOrderNote(m_session, stock->sku, m_po, NoteBreak::Removed)) {
            throw Refused(std::string(kStockLockedText) + stock->sku + ".");
        }
    }
    void setExpectDate(const std::optional<LineStockRecord>& stock, Date date) {
        if (stock && !purchasing::setExpectDate(m_session, stock->sku, date)) {
            throw Refused(std::string(kStockLockedText) + stock->sku + ".");
        }
    }
    /// The adjustment row of a line; `onPo` false leaves vendor and PO empty.
    void adjust(const std::string& item, const std::optional<LineStockRecord>& stock, int64_t qty,
                std::string comments, bool onPo = true) {
        PoAdjustment row;
        row.date = m_today;
        // With a stock record its own item code goes into the row; otherwise the line's text is
        // kept, so the adjustment is written even for an item that is not in stock.
        row.item = stock ? stock->item : platform::rtrim(item);
        if (stock) {
            row.sku = stock->sku;
            row.desc = stock->defaultdsc;
        }
        row.qty = qty;
        row.transtype = 6;
        row.vendornum = onPo ? m_vendor : 0;
        row.po_number = onPo ? m_po : 0;
        row.comments = std::move(comments);
        // Each row uses up one number, so the callers must count one for every line they are going
        // to adjust.
        const int64_t number = m_adjustments.take(kNoAdjustmentNumberText);
        if (writePoAdjustment(m_session, row, number) == -1) {
            throw Refused(std::string(kNoAdjustmentNumberText));
        }
    }
    /// Today plus the delivery average of the stock record's vendor, when it has one.
    std::optional<Date> byDeliveryAverage(const LineStockRecord& stock) {
        // The average belongs to the vendor on the stock record, which need not be the vendor of
        // the order. It is kept for the length of the save, so several lines of one vendor work it
        // out once.
        auto found = m_averages.find(stock.vendornum);
        if (found == m_averages.end()) {
            found = m_averages
                        .emplace(stock.vendornum, vendorDeliveryAverage(m_session, stock.vendornum))
                        .first;
        }
        // An average of 0 or less means there is nothing to go by, and the caller chooses another
        // date. With an average of 7, a save on the 3rd expects the goods on the 10th.
        if (found->second <= 0) {
            return std::nullopt;
        }
        return Date::fromDayNumber(m_today.dayNumber() + found->second);
    }

private:
    Session& m_session;
    int64_t m_po;
    int64_t m_vendor;
    NumberBlock& m_adjustments;
    Date m_today;
    std::map<int64_t, int64_t> m_averages;
};

/// Runs the work of a save in one transaction of the data set; a refusal or a record held
/// elsewhere rolls it back with its message. True once committed.
template <class Work>
bool inTransaction(Session& session, Table& porders, Work&& work) {
    // The transaction object lives inside the try block, so it is already destroyed when a handler
    // runs. The rollback therefore comes before the message, and no writes stay pending while the
    // user reads it.
    try {
        platform::Transaction transaction(porders.database().connection());
        work();
        transaction.commit();
        return true;
    } catch (const Refused& refused) {
        session.ui().message(refused.what());
    } catch (const platform::StoreError& error) {
        // Only a locked record is an ordinary outcome here; other store errors go on to the
        // caller, after the rollback.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        session.ui().message(std::string(kPoLockedText));
    }
    // Rows read or written before the rollback show what no longer is.
    for (const char* name : {"porders", "poitems", "invadj", "skumast"}) {
        if (Table* table = dataTable(session, name); table != nullptr && !table->eof()) {
            table->refresh();
        }
    }
    return false;
}

/// Holds the header's record lock for the save (the entry screen may hold it already).
void lockHeader(Table& porders, platform::HeldRecordLock& lock) {
    if (!lock.take(porders, porders.recno(), kPoLockRetry)) {
        throw Refused(std::string(kPoLockedText));
    }
    // The row may have changed while the lock was being waited for, so it is read again before
    // anyone relies on its fields.
    porders.refresh();
}

// Draws the order number, the line numbers and the adjustment numbers, then writes the header, the
// lines, the stock changes and the adjustments. If any of the numbers cannot be had, it returns
// with saved still false and nothing written.
PoSaveResult saveNew(Session& session, const Tables& t, const PoSaveInput& input) {
    PoSaveResult result;
    result.lineNumbers.assign(input.lines.size(), 0);
    // Counts the lines that will be stored, which is both the number of line keys and of
    // adjustment rows. Of four lines with one removed and one blank, 2 remain. The test must match
    // the one in the storing loop, or the blocks run out.
    int64_t storing = 0;
    for (const PoSaveLine& line : input.lines) {
        storing += !line.removed && hasItem(line) ? 1 : 0;
    }
    const int64_t po_number = core::GetRecNo(session, "porders", "po_number");
    if (po_number == -1) {
        session.ui().message(std::string(kNoPoNumberText));
        return result;
    }
    auto lineNumbers = takeNumbers(session, "poitems", "po_itemnum", storing, kNoPoItemNumberText);
    if (!lineNumbers) {
        return result;
    }
    auto adjustmentNumbers =
        takeNumbers(session, "invadj", "invadjnum", storing, kNoAdjustmentNumberText);
    if (!adjustmentNumbers) {
        return result;
    }
    const bool fromRequired = datesFromRequired(session);
    // Collected apart from the result and moved there only after the commit, so a refused save
    // does not return numbers of lines that were rolled back.
    std::vector<int64_t> numbers(input.lines.size(), 0);
    const bool stored = inTransaction(session, *t.porders, [&] {
        LineEffects effects(session, po_number, input.header.vendornum, *adjustmentNumbers);
        Record header(t.porders->schema());
        for (const auto& [field, value] : headerFields(input.header)) {
            header.set(field, value);
        }
        header.set("po_number", Value(po_number));
        header.set("po_date", Value(effects.today()));
        header.set("status", Value(kStatusActive));
        std::vector<std::pair<std::string, Value>> totals;
        addTotals(totals, input);
        for (const auto& [field, value] : totals) {
            header.set(field, value);
        }
        header.set("closed", Value(false));
        (void)t.porders->append(header);

        // The lines first; then their stock records' counts as one move and their notes
        // and expected dates, which count the lines just stored among the open ones.
        struct Stored {
            const PoSaveLine* line;
            std::optional<LineStockRecord> stock;
        };
        // Inside this block the name hides the storedLines function. The entries point into
        // input.lines, which stays unchanged during the save.
        std::vector<Stored> storedLines;
        for (size_t i = 0; i < input.lines.size(); ++i) {
            const PoSaveLine& line = input.lines[i];
            // A skipped line keeps 0 in numbers, which tells applyPoSave that there is no number
            // to write back.
            if (line.removed || !hasItem(line)) {
                continue;
            }
            const int64_t po_itemnum = lineNumbers->take(kNoPoItemNumberText);
            Record row(t.poitems->schema());
            row.set("po_number", Value(po_number));
            row.set("po_itemnum", Value(po_itemnum));
            row.set("item", Value(platform::alltrim(line.item)));
            row.set("possku", Value(line.possku));
            row.set("upc", Value(line.upc));
            row.set("qtyord", Value(line.qtyord));
            row.set("cost", Value(line.cost));
            row.set("taxable", Value(line.taxable));
            row.set("total", Value(line.total));
            (void)t.poitems->append(row);
            numbers[i] = po_itemnum;
            storedLines.push_back({&line, lineStockRecord(session, line.item)});
        }
        std::vector<OrderNote> ordered;
        for (const Stored& s : storedLines) {
            // A line without a stock record takes no part in the on-order move, but still gets its
            // adjustment row below.
            if (!s.stock) {
                continue;
            }
            // E1.
            std::optional<Date> expect;
            // The delivery average is tried first unless the configuration asks for required
            // dates. Without a usable average both settings end in the same calculation from the
            // order's required date.
            if (!fromRequired) {
                expect = effects.byDeliveryAverage(*s.stock);
            }
            if (!expect) {
                expect = payments::Calculate_Next_Expect_date(session, input.header.required,
                                                              s.stock->item);
            }
            ordered.push_back({s.stock->sku, s.stock->stockRecno, expect, s.line->qtyord});
        }
        std::string refused;
        // On failure orderStock leaves the SKU it could not change in refused, which completes the
        // message. Throwing here also takes back the header and the lines already appended.
        if (!orderStock(session, po_number, ordered, refused)) {
            throw Refused(std::string(kStockLockedText) + refused + ".");
        }
        for (const Stored& s : storedLines) {
            effects.adjust(s.line->item, s.stock, s.line->qtyord,
                           "Item ordered on PO#" + std::to_string(po_number));
        }
    });
    if (stored) {
        result.saved = true;
        result.po_number = po_number;
        result.lineNumbers = std::move(numbers);
    }
    return result;
}

// Compares the input with the stored lines twice: before the transaction to learn how many numbers
// to draw, and again under the header's lock to do the work. The input lines then fall into added,
// removed and kept ones, matched by po_itemnum.
PoSaveResult saveChanged(Session& session, const Tables& t, const PoSaveInput& input) {
    PoSaveResult result;
    result.po_number = input.po_number;
    result.lineNumbers.assign(input.lines.size(), 0);
    // Checked before any number is drawn, so that an order that is already gone does not use any
    // up.
    if (!seekHeader(*t.porders, input.po_number)) {
        session.ui().message("Purchase order " + std::to_string(input.po_number) +
                             " no longer exists.  It was not saved.");
        return result;
    }
    std::map<int64_t, StoredLine> stored;
    for (const StoredLine& line : storedLines(*t.poitems, input.po_number)) {
        stored.emplace(line.po_itemnum, line);
    }
    int64_t adding = 0;
    int64_t adjusting = 0;
    for (const PoSaveLine& line : input.lines) {
        if (!hasItem(line)) {
            continue;
        }
        // A line number of 0 marks a line that has not been stored yet, so it is not looked up.
        const auto found = line.po_itemnum != 0 ? stored.find(line.po_itemnum) : stored.end();
        if (found == stored.end()) {
            adding += line.removed ? 0 : 1;
            adjusting += line.removed ? 0 : 1;
        } else if (line.removed || line.qtyord != found->second.qtyord) {
            ++adjusting;
        }
    }
    auto lineNumbers = takeNumbers(session, "poitems", "po_itemnum", adding, kNoPoItemNumberText);
    if (!lineNumbers) {
        return result;
    }
    auto adjustmentNumbers =
        takeNumbers(session, "invadj", "invadjnum", adjusting, kNoAdjustmentNumberText);
    if (!adjustmentNumbers) {
        return result;
    }
    const bool fromRequired = datesFromRequired(session);
    // Compares the flag on screen with the one last saved, and decides below whether the lines'
    // own closed flags are written.
    const bool closedChanged = input.closed != input.savedClosed;
    std::vector<int64_t> numbers(input.lines.size(), 0);
    const std::string po = std::to_string(input.po_number);
    const bool saved = inTransaction(session, *t.porders, [&] {
        LineEffects effects(session, input.po_number, input.header.vendornum, *adjustmentNumbers);
        platform::HeldRecordLock headerLock;
        // The order may have been deleted while the numbers were drawn, and the lock needs the
        // table to stand on the header.
        if (!seekHeader(*t.porders, input.po_number)) {
            throw Refused("Purchase order " + po + " no longer exists.  It was not saved.");
        }
        lockHeader(*t.porders, headerLock);
        std::vector<std::pair<std::string, Value>> fields = headerFields(input.header);
        fields.emplace_back("status", Value(kStatusRevised));
        fields.emplace_back("revised", Value(effects.today()));
        addTotals(fields, input);
        fields.emplace_back("closed", Value(input.closed));
        t.porders->replace(fields);

        // The stored lines as they stand now, under the header's lock.
        std::map<int64_t, StoredLine> now;
        // The first reading only served the counting. If lines changed since and more numbers are
        // needed than were drawn, take() refuses the save instead of writing a row without a key.
        for (const StoredLine& line : storedLines(*t.poitems, input.po_number)) {
            now.emplace(line.po_itemnum, line);
        }
        for (size_t i = 0; i < input.lines.size(); ++i) {
            const PoSaveLine& line = input.lines[i];
            if (!hasItem(line)) {
                continue;
            }
            const auto found = line.po_itemnum != 0 ? now.find(line.po_itemnum) : now.end();
            if (found == now.end()) {
                if (line.removed) {
                    continue;  // added and removed again on screen: no trace
                }
                const int64_t po_itemnum = lineNumbers->take(kNoPoItemNumberText);
                Record row(t.poitems->schema());
                row.set("po_number", Value(input.po_number));
                row.set("po_itemnum", Value(po_itemnum));
                row.set("item", Value(platform::alltrim(line.item)));
                row.set("possku", Value(line.possku));
                row.set("upc", Value(line.upc));
                row.set("qtyord", Value(line.qtyord));
                row.set("cost", Value(line.cost));
                row.set("taxable", Value(line.taxable));
                row.set("total", Value(line.total));
                (void)t.poitems->append(row);
                numbers[i] = po_itemnum;
                const std::optional<LineStockRecord> stock = lineStockRecord(session, line.item);
                effects.moveOnOrder(stock, line.qtyord, OnOrderFloor::None);
                effects.adjust(line.item, stock, line.qtyord, "Item added to PO#" + po);
                continue;
            }
            const StoredLine& was = found->second;
            // Looked up by the stored item, not by the one on screen, because the quantity was
            // counted on that stock record. The item is not among the changed fields either, so a
            // stored line keeps it.
            const std::optional<LineStockRecord> stock = lineStockRecord(session, was.item);
            // The row is addressed by its record number; if it can no longer be reached, the whole
            // save is refused.
            if (!t.poitems->go(was.recno)) {
                throw Refused("Purchase order " + po + " changed meanwhile.  It was not saved.");
            }
            if (line.removed) {
                // Takes back the stored quantity, not the one on screen: a line stored with 5,
                // edited to 8 and then removed lowers the count by 5.
                effects.moveOnOrder(stock, -was.qtyord, OnOrderFloor::ZeroAtOrBelow0);
                effects.adjust(was.item, stock, -was.qtyord, "Item removed from PO#" + po);
                t.poitems->deleteRecord();
                continue;
            }
            std::vector<std::pair<std::string, Value>> changes;
            // The lines' flags are written only when the order's own flag was changed on screen.
            // Otherwise the stored ones stay, as a receipt may have closed single lines since the
            // screen read them.
            if (closedChanged) {
                changes.emplace_back("closed", Value(line.closed));
            }
            if (stock) {
                // E2.
                std::optional<Date> expect;
                if (fromRequired) {
                    expect = payments::Calculate_Next_Expect_date(session, input.header.required,
                                                                  stock->item);
                } else {
                    // Here the order's required date is itself the fallback when the vendor has no
                    // usable average, unlike for a new order, where the date is calculated from
                    // it.
                    expect = effects.byDeliveryAverage(*stock);
                    if (!expect) {
                        expect = input.header.required;
                    }
                }
                effects.setExpectDate(stock, *expect);
            }
            // Only the difference is moved: from 5 to 8 adds 3, from 8 to 5 takes off 3. An equal
            // quantity writes no adjustment, which matches the counting before the transaction.
            if (line.qtyord != was.qtyord) {
                effects.moveOnOrder(stock, line.qtyord - was.qtyord, OnOrderFloor::ZeroAtOrBelow0);
                effects.adjust(was.item, stock, line.qtyord - was.qtyord,
                               quantityChangeComment(was.qtyord, line.qtyord));
            }
            changes.emplace_back("qtyord", Value(line.qtyord));
            changes.emplace_back("cost", Value(line.cost));
            changes.emplace_back("taxable", Value(line.taxable));
            changes.emplace_back("total", Value(line.total));
            // Positions on the row again, because the stock and date helpers called since may have
            // moved the table, and replace writes to the current record.
            if (!t.poitems->go(was.recno)) {
                throw Refused("Purchase order " + po + " changed meanwhile.  It was not saved.");
            }
            t.poitems->replace(changes);
            // A kept line reports the number it already had; removed and blank lines stay at 0.
            numbers[i] = was.po_itemnum;
        }
    });
    if (saved) {
        result.saved = true;
        result.lineNumbers = std::move(numbers);
    }
    return result;
}

}  // namespace

PoSaveResult save_purchase_order(Session& session, const PoSaveInput& input) {
    PoSaveResult result;
    result.po_number = input.po_number;
    // An unchanged order counts as saved without a table being opened, a revision date being set
    // or the notice being shown.
    if (input.mode == PoSaveMode::Edit && !input.dirty) {
        // Nothing to store: the lines keep the numbers they have.
        result.saved = true;
        for (const PoSaveLine& line : input.lines) {
            result.lineNumbers.push_back(line.removed ? 0 : line.po_itemnum);
        }
        return result;
    }
    const Tables t = openTables(session);
    // saved stays false, and the zeros keep the list as long as the input, so positions still
    // match.
    if (!t.open()) {
        result.lineNumbers.assign(input.lines.size(), 0);
        return result;
    }
    result =
        input.mode == PoSaveMode::Add ? saveNew(session, t, input) : saveChanged(session, t, input);
    // Shown only after the commit; a refused save has already shown its own message.
    if (result.saved) {
        session.ui().timedNotice(std::string(kPoSavedText), kSavedNoticeTime);
    }
    return result;
}

// Returns true when the order is gone afterwards, whether this call deleted it or it was missing
// already. False means that it was received, that a number or a table could not be had, or that
// the transaction was refused.
bool delete_purchase_order(Session& session, int64_t po_number) {
    const Tables t = openTables(session);
    if (!t.open()) {
        return false;
    }
    if (!seekHeader(*t.porders, po_number)) {
        return true;
    }
    const Value received = t.porders->get("received");
    // This early test avoids drawing numbers for an order that cannot be deleted. It is repeated
    // under the lock, because a receipt may be saved in between.
    if (received.isDate() && !received.date().isEmpty()) {
        session.ui().message("This purchase order was received on " + received.date().toMdy() +
                             "\rIt cannot be deleted.");
        return false;
    }
    const int64_t lines = static_cast<int64_t>(storedLines(*t.poitems, po_number).size());
    auto adjustmentNumbers =
        takeNumbers(session, "invadj", "invadjnum", lines, kNoAdjustmentNumberText);
    if (!adjustmentNumbers) {
        return false;
    }
    const std::string po = std::to_string(po_number);
    return inTransaction(session, *t.porders, [&] {
        // The vendor is passed as 0 because the adjustments of a deletion are written without
        // vendor and order number; the number survives only in their comment.
        LineEffects effects(session, po_number, 0, *adjustmentNumbers);
        platform::HeldRecordLock headerLock;
        if (!seekHeader(*t.porders, po_number)) {
            // Leaves only the work function: the empty transaction is committed and the result is
            // true, as for an order missing from the start.
            return;  // deleted meanwhile
        }
        lockHeader(*t.porders, headerLock);
        const Value receivedNow = t.porders->get("received");
        if (receivedNow.isDate() && !receivedNow.date().isEmpty()) {
            throw Refused("This purchase order was received on " + receivedNow.date().toMdy() +
                          "\rIt cannot be deleted.");
        }
        // The header can go before its lines because both are in one transaction; a line refused
        // further down brings it back.
        t.porders->deleteRecord();
        // Read again under the lock. If there are now more lines than adjustment numbers, the
        // deletion is refused.
        for (const StoredLine& line : storedLines(*t.poitems, po_number)) {
            const std::optional<LineStockRecord> stock = lineStockRecord(session, line.item);
            effects.moveOnOrder(stock, -line.qtyord, OnOrderFloor::None);
            effects.removeNote(stock);
            effects.adjust(line.item, stock, -line.qtyord, "PO#" + po + " Deleted", false);
            // The stock helpers may have moved the table, so the line is found again by its record
            // number before deleteRecord acts on the current row.
            if (!t.poitems->go(line.recno)) {
                throw Refused("Purchase order " + po + " changed meanwhile.  It was not deleted.");
            }
            t.poitems->deleteRecord();
        }
    });
}

std::vector<PoSaveLine> poSaveLines(Table& po_itemtemp) {
    std::vector<PoSaveLine> lines;
    platform::KeptPlace place(po_itemtemp);
    (void)po_itemtemp.setOrder("");
    // A work table without this field has no way to mark a line as removed, so its lines all count
    // as present.
    const bool flagged = po_itemtemp.schema().field("removed") != nullptr;
    // Blank and removed rows are passed on too. Entry n then stands for the n-th row in record
    // order, which is how applyPoSave finds the rows again; the save itself does the skipping.
    for (const Record& r : po_itemtemp.readAll()) {
        PoSaveLine line;
        line.po_itemnum = platform::integerOf(r.get("po_itemnum"));
        line.item = platform::alltrim(platform::textOf(r.get("item")));
        line.possku = platform::textOf(r.get("possku"));
        line.upc = platform::textOf(r.get("upc"));
        line.qtyord = platform::integerOf(r.get("qtyord"));
        line.cost = platform::decimalOf(r.get("cost"));
        line.total = platform::decimalOf(r.get("total"));
        line.taxable = platform::logicalOf(r.get("taxable"));
        line.closed = platform::logicalOf(r.get("closed"));
        line.removed = flagged && platform::logicalOf(r.get("removed"));
        lines.push_back(std::move(line));
    }
    return lines;
}

void applyPoSave(Table& po_itemtemp, const PoSaveResult& result) {
    // After a refused save the work table keeps its edits and its removed marks, so the user can
    // try again.
    if (!result.saved) {
        return;
    }
    (void)po_itemtemp.setOrder("");
    std::vector<int64_t> gone;
    size_t i = 0;
    const bool flagged = po_itemtemp.schema().field("removed") != nullptr;
    // Walks the rows in step with the numbers. For rows A, B (removed) and C (new) with numbers
    // 11, 0 and 13, A is given its 11 again, B is noted for deletion and C receives 13.
    for (po_itemtemp.goTop(); !po_itemtemp.eof() && i < result.lineNumbers.size();
         po_itemtemp.skip(), ++i) {
        if (flagged && platform::logicalOf(po_itemtemp.get("removed"))) {
            // Deleted only after the walk, so the position in the table stays valid while rows are
            // still being matched; continue still advances both the row and the index.
            gone.push_back(po_itemtemp.recno());
            continue;
        }
        const int64_t number = result.lineNumbers[i];
        // A 0 on a row that is not removed belongs to a blank line, which was not stored and stays
        // as it is.
        if (number != 0) {
            po_itemtemp.replace(
                {{"po_itemnum", Value(number)}, {"po_number", Value(result.po_number)}});
        }
    }
    if (!gone.empty()) {
        platform::Statement& remove = po_itemtemp.database().connection().cached(
            "DELETE FROM " + po_itemtemp.database().qualified(po_itemtemp.physicalName()) +
            " WHERE _recno = ?");
        for (const int64_t recno : gone) {
            remove.bind(1, Value(recno));
            remove.step();
            // The one cached statement serves all the rows and has to be reset before the next
            // record number can be bound.
            remove.reset();
        }
    }
    // The walk ends past the last row it matched and the deletions bypass the table object, so it
    // is put on a row that still exists, if there is one.
    po_itemtemp.goTop();
}

}  // namespace quorvane::purchasing
