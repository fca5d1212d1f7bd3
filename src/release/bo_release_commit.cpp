// The release of the chosen back-order lines: each order in one transaction, under the
// data set's run lock.

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "inventory/stock_availability.h"
#include "order_dialogs/back_order_warning.h"
#include "order_entry/order_split.h"
#include "order_entry/order_state.h"
#include "payments/payment_records.h"
#include "platform/crash_point.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/row_select.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/transaction.h"
#include "platform/ui/deferred_ui.h"
#include "platform/ui/ui.h"
#include "printing/order_procedures.h"
#include "release/bo_release.h"
#include "release/bo_release_internal.h"

namespace quorvane::release {

using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace bo {

namespace {

/// The run lock lies on a record number of `bkrellog` that no row reaches.
constexpr int64_t kRunLockRecno = 2'100'000'000;
// A waiting session tries again after each pause, so a freed lock or a cancelled wait is noticed
// after about half a second at most, without asking the lock backend in a tight loop.
constexpr std::chrono::milliseconds kRunLockPause{500};

// The aliases that RunTables closes at the end of a run. A work table that must not outlive the
// run has to be listed here; `bkrelrpt` is not, because previewLog closes it itself.
constexpr std::string_view kWorkTables[] = {"TempSkuList", "ControlTbl", "BkOdrTmp", "cOrdstmp",
                                            "srchtemp"};

}  // namespace

// Being a destructor, this closes the work areas however the owner's scope is left: by a normal
// return, a cancelled stage or an exception.
RunTables::~RunTables() {
    for (std::string_view alias : kWorkTables) {
        (void)m_session.closeArea(alias);
    }
}

// Only stores the session. The lock is not held until take() has returned true.
RunLock::RunLock(core::Session& session) : m_session(session) {}

// Unlocks only what take() really locked. After a cancelled wait `m_backend` is set but `m_held`
// is false, and unlocking then would touch a lock that belongs to another session.
RunLock::~RunLock() {
    if (m_held && m_backend != nullptr) {
        m_backend->unlockRecord(m_key, kRunLockRecno);
    }
}

// Returns true when the run may go on and false when the user gave up waiting. The first try is
// made without any wait box, so a run that meets no other session shows nothing.
bool RunLock::take() {
    platform::Database* dataSet = core::folderDatabase(m_session, m_session.dataSet.datadir);
    // With no data set database or no lock backend there is nobody to contend with: the lock
    // counts as held, and the destructor has nothing to unlock.
    if (dataSet == nullptr || dataSet->lockBackend() == nullptr) {
        m_held = true;
        return true;
    }
    m_backend = dataSet->lockBackend();
    // The key comes from the physical name of `bkrellog` in this data set, so sessions working on
    // the same stored log compete for the same record number.
    m_key = dataSet->lockKey(dataSet->physicalName(m_session.store().registry().get("bkrellog")));
    m_held = m_backend->tryLockRecord(m_key, kRunLockRecno);
    if (m_held) {
        return true;
    }
    std::unique_ptr<platform::Progress> wait =
        m_session.ui().progress(std::string(kBkoRunInUse), 0, true);
    // The box is updated before each pause, so a cancel ends the wait before another try. `m_held`
    // is still false on that path, which keeps the destructor from unlocking.
    for (long long attempt = 1; !m_held; ++attempt) {
        if (!wait->update(attempt, std::string(kBkoRunInUse))) {
            return false;
        }
        std::this_thread::sleep_for(kRunLockPause);
        m_held = m_backend->tryLockRecord(m_key, kRunLockRecno);
    }
    return true;
}

}  // namespace bo

namespace {

using bo::trimmed;

/// Log notes of one order.
std::string note1(int64_t ordernum, int64_t custnum) {
    return "BKORELS:  After seeking and finding CORDSTMP.ORDERNUM in the ORDERS table, but before "
           "SHIP BUNDLE - ORDERS.ORDERNUM = " +
           std::to_string(ordernum) + " ORDERS.CUSTNUM = " + std::to_string(custnum);
}

std::string note2(int64_t ordernum, int64_t custnum) {
    return "BKORELS:  After seeking and finding CORDSTMP.ORDERNUM in the ORDERS table and "
           "immediately after SHIP BUNDLE - ORDERS.ORDERNUM = " +
           std::to_string(ordernum) + " ORDERS.CUSTNUM = " + std::to_string(custnum);
}

std::string note3(int64_t newOrder) {
    return "BKORELS:  It was determined that this order needed to be split - the SPLITORDER and "
           "GETSUBODRNUM procedures returned NSPLITBK = " +
           std::to_string(newOrder) + " as the new split back order no.";
}

// Goes into the log row when stillChosen() fails or the record no longer carries the order number.
// The user gets no message for such an order, so this note is where the reason is found.
std::string changedNote(int64_t ordernum) {
    return "BKORELS:  Order " + std::to_string(ordernum) +
           " was changed by another user after the allocation - it was passed over and not "
           "released.";
}

// Joins with a carriage return, but gives an empty memo no leading separator: "" and "B" give "B",
// "A" and "B" give "A\rB". OrderRelease::note differs, as it puts a separator before its first
// text too.
std::string appended(const Value& memo, const std::string& line) {
    const std::string text = platform::textOf(memo);
    return text.empty() ? line : text + "\r" + line;
}

/// A back order chosen on the list and its lines at "Yes" (line number, and whether the line
/// was back-ordered when listed).
struct ChosenOrder {
    int64_t ordernum = 0;
    std::vector<std::pair<int64_t, bool>> lines;
};

/// A failure that rolls the order back; the text is shown and logged once it has.
class ReleaseFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The flags the release reads, once per run.
struct ReleaseSettings {
    // When off, no order is split: an order with lines still back-ordered is released whole.
    bool usebkodrs = false;
    // Lets paymentStamps() mark released orders as processed, and for some `mop` values as
    // settled.
    bool authBkodr = false;
    // Lets noPaymentStamps() mark orders with `mop` "U" as processed and settled, provided their
    // payment row is found.
    bool setNoPay = false;
};

// Uses the area if the session already has it open and opens it from `folder` otherwise. A table
// that cannot be had counts as the setting being off, so a missing table does not stop the run.
bool settingOn(core::Session& session, std::string_view alias, const std::string& folder,
               std::string_view field) {
    Table* table = session.area(alias);
    if (table == nullptr) {
        table = core::openedTable(session, alias, folder);
    }
    if (table == nullptr) {
        return false;
    }
    // The row to read differs by table: `switches` has its row chosen by selectClientSwitches,
    // while the other tables keep their current row and go to the first one only when they stand
    // past the end.
    if (alias == "switches") {
        (void)config::selectClientSwitches(session);
    } else if (table->eof()) {
        table->goTop();
    }
    table->refresh();
    return config::rowLogical(session, alias, field);
}

// The flags come from two folders: `cfg` and `switches` from `originaldir`, `datacfg` from
// `datadir`. They are read before the first order, so a change made during the run does not treat
// later orders differently.
ReleaseSettings readSettings(core::Session& session) {
    return {.usebkodrs = settingOn(session, "cfg", session.dataSet.originaldir, "usebkodrs"),
            .authBkodr = settingOn(session, "switches", session.dataSet.originaldir, "auth_bkodr"),
            .setNoPay = settingOn(session, "datacfg", session.dataSet.datadir, "set_no_pay")};
}

/// The release of one order of the list, in the caller's transaction.
class OrderRelease {
public:
    // One object serves the whole run. It keeps `settings` by reference, so the caller's
    // ReleaseSettings must outlive it, and it holds the stored tables whose current record the
    // methods below share.
    OrderRelease(core::Session& session, const ReleaseSettings& settings, int64_t batch)
        : m_session(session),
          m_settings(settings),
          m_batch(batch),
          m_orders(core::storedTable(session, "orders")),
          m_items(core::storedTable(session, "items")),
          m_payments(core::storedTable(session, "payments")),
          m_log(core::storedTable(session, "bkrellog")) {
        // The names are views into the schema of `items`, not copies. Their order is also the
        // column order that storedLines() asks for and unpacks.
        for (const platform::FieldDef& field : m_items.schema().fields()) {
            m_lineFields.emplace_back(field.name);
        }
    }

    /// The order's log row, filled as the release goes.
    Record log(int64_t ordernum) const {
        // Builds the row in memory only; writeLog() stores it. Both flags start false, so a row
        // written for an order that was passed over or failed reads as not released without
        // further work.
        Record row(m_log.schema());
        row.set("ordernum", Value(ordernum));
        row.set("relsdate", Value(m_session.clock().today()));
        row.set("relsbtch", Value(m_batch));
        row.set("released", Value(false));
        row.set("split", Value(false));
        return row;
    }

    // Static and public so that releaseChosen can also add notes to the fresh row it builds after
    // a failure. Earlier notes are kept and the new text goes on a line of its own.
    static void note(Record& log, const std::string& text) {
        log.set("rels_notes", Value(platform::textOf(log.get("rels_notes")) + "\r" + text));
    }

    // Where this is called decides whether the row survives: inside the transaction for Released
    // and Kept, after the rollback for the other outcomes and for failures.
    void writeLog(const Record& row) { (void)m_log.append(row); }

    // Released and Kept are committed by the caller; the other three are not, so what release()
    // wrote before returning them is undone. Kept means that lines were cleared but no active line
    // is ready to ship, so the order itself stays unreleased.
    enum class Outcome { Released, Kept, Missing, Changed, Settled };

    /// Releases the order: its log row `row` gets the notes and outcome. Throws
    /// ReleaseFailure (the caller rolls back) when the split or the new payment fails.
    Outcome release(const ChosenOrder& chosen, Record& row) {
        const int64_t ordernum = chosen.ordernum;
        int64_t orderRecno = 0;
        std::vector<int64_t> lineRecnos;
        // Record numbers gathered by readRecnos() spare a search here. An order that was not among
        // them is sought by number, and its lines are read once just to learn which records to
        // lock.
        if (const auto known = m_recnos.find(ordernum); known != m_recnos.end()) {
            orderRecno = known->second.order;
            lineRecnos = known->second.lines;
        } else {
            (void)m_orders.setOrder("ordernum");
            if (!m_orders.seek(Value(ordernum), SeekMode::Exact)) {
                return Outcome::Missing;
            }
            orderRecno = m_orders.recno();
            for (const Record& line : storedLines(ordernum)) {
                lineRecnos.push_back(line.recno());
            }
        }
        // The order and all its lines are held while they are written, taken in one request for
        // all their writes; the order and its lines are read once the locks are taken, and
        // everything below works from those reads.
        const platform::HeldRecordLocks locks({{&m_orders, {orderRecno}}, {&m_items, lineRecnos}});
        if (!m_orders.go(orderRecno)) {
            return Outcome::Missing;
        }
        std::vector<Record> lines = storedLines(ordernum);
        // The record numbers were learnt before the locks were taken, so the record could have
        // changed meanwhile. The order number and the chosen lines are checked again before the
        // first write.
        if (platform::integerOf(m_orders.get("ordernum")) != ordernum ||
            !stillChosen(chosen, lines)) {
            note(row, changedNote(ordernum));
            return Outcome::Changed;
        }
        const int64_t custnum = platform::integerOf(m_orders.get("custnum"));
        std::vector<int64_t> cleared;
        // The flag is cleared in these in-memory records as well as in the table, because
        // shipBundleWrites() and lineCounts() judge the order from `lines` and would otherwise
        // still count the chosen lines as back-ordered.
        for (Record& line : lines) {
            if (isChosen(chosen, platform::integerOf(line.get("itemnum")))) {
                cleared.push_back(line.recno());
                line.set("backorderd", Value(false));
            }
        }
        // One write covers the chosen lines. It happens before it is known whether the order can
        // be released, so a Settled outcome relies on the caller's rollback to set the flags back.
        m_items.replaceRows(cleared, {{"backorderd", Value(false)}});

        note(row, note1(ordernum, custnum));
        if (shipBundleWrites(platform::logicalOf(m_orders.get("shpcmplt")), lines)) {
            // The rule reads every row its table shows: the filter keeps that to this order's
            // lines, read through the order's tag.
            (void)m_items.setOrder("ordernum");
            m_items.setFilter(platform::TableFilter{
                {{"ordernum", platform::Comparison::Equal, Value(ordernum)}}, {}});
            // Takes the filter off on every way out of the block, including an exception from
            // ShipBundle. Left on, it would hide other orders' lines from later users of the same
            // table.
            struct FilterOff {
                Table& table;
                ~FilterOff() { table.setFilter(platform::TableFilter{}); }
            } filterOff{m_items};
            printing::ShipBundle(m_session, platform::logicalOf(m_orders.get("shpcmplt")), "items",
                                 ordernum);
            // ShipBundle works on the stored rows, not on `lines`, so the lines must be read again
            // before they are counted and handed to the split.
            lines = storedLines(ordernum);
        }
        note(row, note2(ordernum, custnum));
        // Example with usebkodrs on: of three active lines one is still back-ordered, giving (1,
        // 2), so the order is split unless it is settled. (0, 3) releases it whole and (3, 0)
        // keeps it.
        const auto [backordered, shipping] = lineCounts(lines);
        if (backordered == 0 || !m_settings.usebkodrs) {
            releaseWhole(row);
            return Outcome::Released;
        }
        if (shipping == 0) {
            return Outcome::Kept;
        }
        // A split recomputes the order's total, which a settled order does not allow. The test
        // comes after the whole release, so a settled order that needs no split is still released.
        if (platform::logicalOf(m_orders.get("settled")) ||
            platform::logicalOf(m_orders.get("icvsettled"))) {
            note(row, std::string(kBkoSettled));
            return Outcome::Settled;
        }
        split(ordernum, lines, row);
        return Outcome::Released;
    }

    /// Reads, in one statement, the record numbers of the chosen orders and of their lines,
    /// so that each order's locks are taken before any of its rows is read. An order not
    /// found here (changed since) is sought when its turn comes.
    void readRecnos(const std::vector<ChosenOrder>& chosen) {
        // The statement below reads every open back order, and the chosen ones are picked out
        // here. That keeps the statement the same however many orders were chosen.
        std::set<int64_t> wanted;
        for (const ChosenOrder& order : chosen) {
            wanted.insert(order.ordernum);
        }
        const auto i = [this](std::string_view f) { return core::columnOf(m_items, "i", f); };
        const auto o = [this](std::string_view f) { return core::columnOf(m_orders, "o", f); };
        // The left join keeps an order without lines, whose line number then comes back as 0 and
        // is skipped below. Sorting by order record and line record brings an order's rows
        // together, with its lines in ascending record order.
        std::unique_ptr<platform::Statement> read = m_orders.database().connection().prepare(
            "SELECT o._recno, " + o("ordernum") + ", COALESCE(i._recno, 0) FROM " +
            core::sqlSource(m_orders) + " o LEFT JOIN " + core::sqlSource(m_items) + " i ON " +
            i("ordernum") + " = " + o("ordernum") + " WHERE " + o("odr_type") + " = ? AND " +
            o("released") + " = ? AND " + o("processed") + " = ? ORDER BY 1, 3");
        read->bindAll({Value("B"), Value(false), Value(false)});
        while (read->step()) {
            const int64_t ordernum = read->columnInt(1);
            if (!wanted.contains(ordernum)) {
                continue;
            }
            KnownRecnos& known = m_recnos[ordernum];
            // The join repeats the order's record number on each of its line rows, so it is taken
            // from the first one. An order with line records 7 and 9 gives two rows and ends as
            // one order number and the list 7, 9.
            if (known.order == 0) {
                known.order = read->columnInt(0);
            }
            if (const int64_t line = read->columnInt(2); line > 0) {
                known.lines.push_back(line);
            }
        }
    }

private:
    /// The order's live lines as stored now, in one read, each with its record number.
    std::vector<Record> storedLines(int64_t ordernum) {
        // Reads through a statement of its own instead of moving the `items` table, so neither the
        // filter set for ShipBundle nor the table's current position affects the result.
        const std::vector<std::vector<Value>> rows = platform::selectNumberedRows(
            m_items.database(), m_items.schema(), m_items.physicalName(),
            {{"ordernum", Value(ordernum)}}, m_lineFields);
        std::vector<Record> lines;
        lines.reserve(rows.size());
        for (const std::vector<Value>& cells : rows) {
            Record line(m_items.schema());
            line.setRecno(platform::integerOf(cells[0]));
            for (size_t i = 0; i < m_lineFields.size(); ++i) {
                // Cell 0 holds the record number, so field 0 is in cell 1, field 1 in cell 2 and
                // so on.
                line.set(m_lineFields[i], cells[i + 1]);
            }
            lines.push_back(std::move(line));
        }
        return lines;
    }

    static bool isChosen(const ChosenOrder& chosen, int64_t itemnum) {
        return std::any_of(chosen.lines.begin(), chosen.lines.end(),
                           [itemnum](const auto& line) { return line.first == itemnum; });
    }

    /// Whether every chosen line is still a line of the order, a candidate, and as
    /// back-ordered as when it was listed.
    bool stillChosen(const ChosenOrder& chosen, const std::vector<Record>& lines) const {
        // One line that fails is enough to pass over the whole order, since the allocation was
        // made for the lines as listed. `m_orders` must already stand on this order, because
        // isCandidate gets its current record.
        for (const auto& [itemnum, wasBackordered] : chosen.lines) {
            const auto line = std::find_if(lines.begin(), lines.end(), [itemnum](const Record& r) {
                return platform::integerOf(r.get("itemnum")) == itemnum;
            });
            if (line == lines.end() || !bo::isCandidate(m_session, m_orders.record(), *line) ||
                platform::logicalOf(line->get("backorderd")) != wasBackordered) {
                return false;
            }
        }
        return true;
    }

    /// Whether ShipBundle would write a line of these: lines it would leave as they are
    /// need no call.
    static bool shipBundleWrites(bool shipComplete, const std::vector<Record>& lines) {
        const auto flag = [](const Record& line, std::string_view field) {
            return platform::logicalOf(line.get(field));
        };
        // Counts the lines that have `backorderd` set and `schold` not set; this count, the number
        // of lines and the ship-complete flag choose the rule.
        const auto shortLines = std::count_if(lines.begin(), lines.end(), [&](const Record& line) {
            return flag(line, "backorderd") && !flag(line, "schold");
        });
        const printing::ShipBundleRule rule =
            printing::shipBundleRule(shipComplete, lines.size(), static_cast<size_t>(shortLines));
        // With no lines this is false, so an order without lines does not cause a ShipBundle call.
        return std::any_of(lines.begin(), lines.end(), [&](const Record& line) {
            return rule.changes(flag(line, "backorderd"), flag(line, "schold"));
        });
    }

    /// The order's active lines still back-ordered, and the others.
    static std::pair<int64_t, int64_t> lineCounts(const std::vector<Record>& lines) {
        // Lines with `it_status` "D" count on neither side. A "D" line, a back-ordered line and a
        // ready line give (1, 1), so a "D" line can neither force a split nor prevent one.
        int64_t backordered = 0;
        int64_t other = 0;
        for (const Record& line : lines) {
            if (trimmed(line.get("it_status")) == "D") {
                continue;
            }
            (platform::logicalOf(line.get("backorderd")) ? backordered : other) += 1;
        }
        return {backordered, other};
    }

    std::string user() const { return m_session.login.lastid; }
    std::string today() const { return m_session.clock().today().toMdy(); }
    std::string moment() const { return order_dialogs::historyDateTime(m_session.clock().now()); }

    /// Sets a field of the current order among the writes gathered for it.
    void write(std::string_view field, const Value& value) {
        // A field written twice keeps one entry with the last value, so flushWrites() never sends
        // the same field twice. The entries carry no order number: they must be flushed before
        // `m_orders` moves to another order.
        for (auto& [name, pending] : m_writes) {
            if (name == field) {
                pending = value;
                return;
            }
        }
        m_writes.emplace_back(std::string(field), value);
    }

    /// A field of the current order as the gathered writes leave it.
    Value written(std::string_view field) const {
        // Looks at the waiting writes first. Without this, a second status line added before the
        // flush would start from the stored memo and drop the first one.
        for (const auto& [name, pending] : m_writes) {
            if (name == field) {
                return pending;
            }
        }
        return m_orders.get(field);
    }

    /// Writes the gathered fields into the current order, in one write.
    void flushWrites() {
        // Emptied after writing, so that in split() the fields written to the new back order are
        // not written again to the old one.
        if (!m_writes.empty()) {
            m_orders.replace(m_writes);
            m_writes.clear();
        }
    }

    // Can be called several times before one flush, as releaseWhole() and paymentStamps() do; each
    // line is added after the one still waiting.
    void appendStatus(const std::string& line) {
        write("odrstatus", Value(appended(written("odrstatus"), line)));
    }

    // Adds the stored fields of the current order, not the waiting writes, so the split must have
    // stored its new amounts first. Example: 100.00 + 8.25 + 5.50 gives 113.75.
    Decimal recomputedTotal() const {
        return (platform::decimalOf(m_orders.get("subtotal")) +
                platform::decimalOf(m_orders.get("tax")) +
                platform::decimalOf(m_orders.get("shipping")))
            .round(2);
    }

    // Gathers the fields without writing them; the caller must flush while `m_orders` still stands
    // on the order. The batch number is kept as text in `user2`, so batch 42 becomes "42".
    void markReleased() {
        write("released", Value(true));
        write("releasdate", Value(m_session.clock().today()));
        write("user2", Value(std::to_string(m_batch)));
    }

    // On true, `m_payments` stands on the row found, which is the row the callers then write to.
    // Zero and negative numbers are not looked up.
    bool findPayment(int64_t paynum) {
        (void)m_payments.setOrder("paynum");
        return paynum > 0 && m_payments.seek(Value(paynum), SeekMode::Exact);
    }

    void paymentStamps() {
        const std::string mop = trimmed(m_orders.get("mop"));
        if (!m_settings.authBkodr || (mop != "C" && mop != "U" && mop != "O" && mop != "Y")) {
            return;
        }
        // `mop` "C", "U" and "O" get both the processed and the settled marks, "Y" only the
        // processed one. The order's marks do not depend on finding a payment row; only the
        // payment's dates do.
        const bool settle = mop != "Y";
        write("processed", Value(true));
        if (settle) {
            write("settled", Value(true));
        }
        if (findPayment(platform::integerOf(m_orders.get("paynum")))) {
            m_payments.replace("payprocdt", Value(m_session.clock().today()));
            if (settle) {
                m_payments.replace("paysettldt", Value(m_session.clock().today()));
            }
        }
        appendStatus("Order was processed and settled by the B/O release program on " + moment() +
                     " by " + user());
    }

    // Unlike paymentStamps(), this one marks the order only after its payment row was found. When
    // it cannot, the log row says why and the release still stands. Both can apply to `mop` "U";
    // they then set the same fields to the same values.
    void noPaymentStamps(Record& row) {
        if (!m_settings.setNoPay || trimmed(m_orders.get("mop")) != "U") {
            return;
        }
        const int64_t paynum = platform::integerOf(m_orders.get("paynum"));
        const std::string tail =
            "in the PAYMENTS table.  Backorder was not marked as processed and settled as "
            "specified by the DATACFG.SET_NO_PAY flag and MOP = 'U'.";
        if (paynum <= 0) {
            note(row, "Pay # " + std::to_string(paynum) +
                          "was not a valid pay #.  Backorder was not marked as processed and "
                          "settled as specified by the DATACFG.SET_NO_PAY flag and MOP = 'U'.");
            return;
        }
        if (!findPayment(paynum)) {
            note(row, "Unable to locate pay # " + std::to_string(paynum) + tail);
            return;
        }
        write("processed", Value(true));
        write("settled", Value(true));
        m_payments.replace({{"payprocdt", Value(m_session.clock().today())},
                            {"paysettldt", Value(m_session.clock().today())}});
    }

    // The stamps are gathered before the single flush, so the order row gets its release, payment
    // marks and status lines in one write.
    void releaseWhole(Record& row) {
        markReleased();
        appendStatus("Entire order was released by the B/O release program on " + moment() +
                     " by " + user());
        row.set("released", Value(true));
        note(row, "Entire order was released.  Process completed.");
        paymentStamps();
        noPaymentStamps(row);
        flushWrites();
    }

    void split(int64_t ordernum, const std::vector<Record>& lines, Record& row) {
        // The code below relies on the split leaving this very table on the new back order. If the
        // session's "orders" area were another table object, `m_orders` would still stand on the
        // old order and the wrong record would be locked.
        Table* area = m_session.area("orders");
        if (area != &m_orders) {
            throw ReleaseFailure("Unable to release order record " + messageNumber(ordernum));
        }
        order_entry::OrderState state(m_session);
        // Starts at -1 so that a split which reports success without setting a number is still
        // caught by the test for a positive one.
        int64_t newOrder = -1;
        order_entry::SplitLines splitLines;
        if (!order_entry::SplitOrder(m_session, state, lines, &newOrder, &splitLines) ||
            newOrder <= 0) {
            throw ReleaseFailure("Unable to release order record " + messageNumber(ordernum));
        }
        // The split leaves the orders on the new back order: it is held for its writes below,
        // each of which reads it again first.
        const platform::HeldRecordLocks newOrderLock(m_orders, {m_orders.recno()});
        note(row, note3(newOrder));
        row.set("splitbo_no", Value(newOrder));
        // Zero is success here, unlike the true that SplitOrder and Create_Payment_Record return.
        // A failure throws, so the lines already split off are rolled back with the rest.
        if (order_entry::SplitOdrDisc(m_session, state, ordernum, newOrder, splitLines) != 0) {
            throw ReleaseFailure("Unable to release order record " + messageNumber(ordernum));
        }

        (void)m_orders.setOrder("ordernum");
        // The new back order is sought by number so that the total and status below go to it
        // wherever the calls before left the table.
        if (!m_orders.seek(Value(newOrder), SeekMode::Exact)) {
            throw ReleaseFailure("Unable to release order record " + messageNumber(ordernum));
        }
        write("odr_total", Value(recomputedTotal()));
        appendStatus("This back order was created by the B/O release program on " + today() +
                     " by " + user() + ".  This new back order was split from back order:  " +
                     std::to_string(ordernum));
        // The payment takes the back order's total as written.
        flushWrites();
        if (!payments::Create_Payment_Record(m_session, newOrder, false)) {
            throw ReleaseFailure("Unable to release order record " + messageNumber(ordernum));
        }

        (void)m_orders.setOrder("ordernum");
        (void)m_orders.seek(Value(ordernum), SeekMode::Exact);
        // The table is back on the original order. The writes gathered from here on belong to it,
        // and its total is recomputed from the amounts it kept after the split.
        markReleased();
        write("odr_total", Value(recomputedTotal()));
        paymentStamps();
        appendStatus(
            "Back order was released by B/O release program on:  " + moment() + " by " + user() +
            " and was split into an additional back order for un-released items.  New "
            "split back order number is " +
            std::to_string(newOrder) +
            ".  Order was tagged with back order release batch no.:  " + std::to_string(m_batch));
        noPaymentStamps(row);
        flushWrites();
        // Set after the order has been written, in the row the caller stores in the same
        // transaction.
        row.set("released", Value(true));
        row.set("split", Value(true));
        note(row, "Order split and released.  Process completed.");
    }

    core::Session& m_session;
    const ReleaseSettings& m_settings;
    int64_t m_batch;
    Table& m_orders;
    Table& m_items;
    Table& m_payments;
    Table& m_log;
    std::vector<std::string_view> m_lineFields;
    // An `order` of 0 means that no record number has been taken yet; readRecnos() tests for it.
    struct KnownRecnos {
        int64_t order = 0;
        std::vector<int64_t> lines;
    };
    // Filled once before the first order and not updated afterwards, which is why release() checks
    // the record again under its locks.
    std::map<int64_t, KnownRecnos> m_recnos;
    // Writes to the current order not yet written (flushWrites).
    std::vector<std::pair<std::string, Value>> m_writes;
};

/// The orders of the lines at "Yes", each once, in order-number order; also kept in
/// `cOrdstmp`.
std::vector<ChosenOrder> chosenOrders(core::Session& session) {
    // The map both merges lines of the same order and sorts by number: lines of orders 1005, 1002
    // and 1005 give 1002 with one line, then 1005 with two.
    std::map<int64_t, ChosenOrder> byNumber;
    if (Table* list = session.area("BkOdrTmp"); list != nullptr) {
        const platform::KeptPlace kept(*list);
        (void)list->setOrder("");
        for (list->goTop(); !list->eof(); list->skip()) {
            // Lines not at "Yes" are left out altogether, so release() leaves their back-order
            // flag alone, and an order with no line at "Yes" does not appear at all.
            if (trimmed(list->get("selrls")) != bo::kYes) {
                continue;
            }
            const int64_t ordernum = platform::integerOf(list->get("ordernum"));
            ChosenOrder& order = byNumber[ordernum];
            order.ordernum = ordernum;
            order.lines.emplace_back(platform::integerOf(list->get("itemnum")),
                                     platform::logicalOf(list->get("backorderd")));
        }
    }
    Table& work = bo::freshWorkTable(session, order_entry::kOrdersWorkTable, "cOrdstmp");
    std::vector<ChosenOrder> chosen;
    std::vector<Record> rows;
    // The entries are moved out of the map, which is not used after this loop. `cOrdstmp` and the
    // returned list get the same orders in the same sequence.
    for (auto& [ordernum, order] : byNumber) {
        Record row(work.schema());
        row.set("ordernum", Value(ordernum));
        rows.push_back(std::move(row));
        chosen.push_back(std::move(order));
    }
    // In one write, left on its last row as row by row.
    work.appendAll(rows);
    work.goBottom();
    return chosen;
}

// Copies the batch's log rows into a work table and previews the report over that copy. Without a
// report service it does nothing.
void previewLog(core::Session& session, int64_t batch) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    Table& log = core::storedTable(session, "bkrellog");
    platform::TableDef def{.name = "bkrelrpt", .database = platform::DatabaseKind::Work};
    std::string select = "SELECT ";
    for (const platform::FieldDef& field : log.schema().fields()) {
        // The select list and the work table's fields grow in the same loop, so their order
        // matches. The comma depends on the field being added after the text: on the first pass
        // `def.fields` is still empty and none is put.
        select +=
            std::string(def.fields.empty() ? "" : ", ") + core::columnOf(log, "l", field.name);
        def.fields.push_back(field);
    }
    select += " FROM " + core::sqlSource(log) + " l WHERE " + core::columnOf(log, "l", "relsbtch") +
              " = ? ORDER BY " + core::columnOf(log, "l", "ordernum");
    Table& rows = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select,
        {Value(batch)}, "");
    rows.goTop();
    platform::ReportRequest request;
    request.layout = std::string(kBkorelsLayout);
    request.rows = &rows;
    request.values["relsbtch"] = Value(batch);
    request.output = platform::ReportRequest::Output::Preview;
    (void)reports->run(request);
    session.closeArea("bkrelrpt");
}

}  // namespace

// Works through the orders one by one, so a failed order does not undo those before it. The chosen
// lines are read from `BkOdrTmp`, which must still be open, and the record numbers must be
// gathered before the loop starts.
BoReleaseRun releaseChosen(core::Session& session, int64_t batch) {
    BoReleaseRun run;
    run.batch = batch;
    platform::Ui& ui = session.ui();
    // The services read their tables apart; the run opens each of those once.
    const core::ReusedApartTables reused(session);
    // Nobody changes a kit while the run reads them line after line.
    const inventory::KeptKitChildren kits(session);
    const ReleaseSettings settings = readSettings(session);
    const std::vector<ChosenOrder> chosen = chosenOrders(session);
    OrderRelease release(session, settings, batch);
    release.readRecnos(chosen);
    Table& orders = core::storedTable(session, "orders");
    platform::Connection& connection = orders.database().connection();
    const int64_t total = static_cast<int64_t>(chosen.size());
    std::unique_ptr<platform::Progress> progress =
        total > 0 ? ui.progress(std::string(kBkoReleasing), total, true) : nullptr;

    for (const ChosenOrder& order : chosen) {
        // Counts orders taken in hand, whatever becomes of them. If the user stops when the third
        // is announced, `processed` stays 2 and the third gets no log row.
        const int64_t n = run.processed + 1;
        if (progress != nullptr && !progress->update(n, "Processing order " + messageNumber(n) +
                                                            " from " + messageNumber(total))) {
            run.stopped = true;
            break;
        }
        run.processed = n;
        // Names the points by position in the run, not by order number: the second order has
        // "bkorels.order2.before" and "bkorels.order2.inside". The latter lies between the log row
        // and the commit.
        const std::string point = "bkorels.order" + std::to_string(n);
        platform::crashPoint(point + ".before");
        Record row = release.log(order.ordernum);
        OrderRelease::Outcome outcome = OrderRelease::Outcome::Missing;
        std::string failure;
        {
            // No box may wait on a person while the order's rows are held.
            platform::DeferredMessages deferred(session.context());
            try {
                platform::Transaction transaction(connection);
                outcome = release.release(order, row);
                // The log row is stored in the same transaction as the release, so neither can
                // exist without the other. For the other outcomes the transaction ends without a
                // commit and the order's writes are undone.
                if (outcome == OrderRelease::Outcome::Released ||
                    outcome == OrderRelease::Outcome::Kept) {
                    release.writeLog(row);
                    platform::crashPoint(point + ".inside");
                    transaction.commit();
                }
            } catch (const ReleaseFailure& error) {
                // The text is only kept here. Logging it inside this block would lose it with the
                // rollback. Exceptions of types other than the three caught leave the function and
                // end the run.
                failure = error.what();
            } catch (const platform::StoreError& error) {
                failure = "Unable to release order record " + messageNumber(order.ordernum) + "  " +
                          error.what();
            } catch (const order_entry::OrderWriteError& error) {
                failure = "Unable to release order record " + messageNumber(order.ordernum) + "  " +
                          error.what();
            }
        }
        if (!failure.empty()) {
            // The order is back as it was; its log row alone tells what happened.
            Record alone = release.log(order.ordernum);
            (void)orders.setOrder("ordernum");
            // The order is sought again, since a failed split can leave the table on another
            // record. If it is no longer found, the log row carries the failure text without the
            // two notes.
            if (orders.seek(Value(order.ordernum), SeekMode::Exact)) {
                const int64_t custnum = platform::integerOf(orders.get("custnum"));
                OrderRelease::note(alone, note1(order.ordernum, custnum));
                OrderRelease::note(alone, note2(order.ordernum, custnum));
            }
            OrderRelease::note(alone, failure);
            release.writeLog(alone);
            ui.message(failure);
            continue;
        }
        // Handles the outcomes that were rolled back, whose log rows must be written now, outside
        // the transaction. Released and Kept fall to the default because their rows were committed
        // with the order.
        switch (outcome) {
            case OrderRelease::Outcome::Missing:
                release.writeLog(row);
                ui.message("ERROR: Order record " + messageNumber(order.ordernum) + " not found!");
                break;
            case OrderRelease::Outcome::Changed:
                release.writeLog(row);
                break;
            case OrderRelease::Outcome::Settled:
                release.writeLog(row);
                // Collected instead of shown at once, so the run is not halted for each settled
                // order; one box lists them after the loop.
                run.settled.push_back(order.ordernum);
                break;
            default:
                break;
        }
    }
    // The progress box is closed before the closing question or message appears.
    progress.reset();
    session.locks().releaseAll();

    // Orders passed over or failed count as well, so the question can appear when nothing was
    // released; the log then tells why.
    if (run.processed > 0) {
        if (ui.yesno(messageNumber(run.processed) +
                     " orders have been processed. Display Processing Log?")) {
            previewLog(session, batch);
        }
    } else {
        ui.message(std::string(kBkoNoOrdersProcessed));
    }
    if (!run.settled.empty()) {
        std::string listed;
        for (int64_t ordernum : run.settled) {
            // Puts the separator before each number but the first: 1002 and 1005 are listed as
            // "1002, 1005".
            listed += (listed.empty() ? "" : ", ") + std::to_string(ordernum);
        }
        ui.messbig(std::string(kBkoSettled) + "\r\n" + listed);
    }
    return run;
}

}  // namespace quorvane::release
