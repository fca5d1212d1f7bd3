#include "clubs/club_run.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_dates.h"
#include "clubs/club_run_reports.h"
#include "clubs/order_holds.h"
#include "clubs/stored_keys.h"
#include "config/order_sources.h"
#include "config/settings.h"
#include "core/audit_log.h"
#include "core/folders.h"
#include "core/memo_lines.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "customers/customer_record.h"
#include "import/imported_orders.h"
#include "inventory/inventory_log.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "inventory/stock_counters.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_shipping.h"
#include "order_entry/order_split.h"
#include "order_entry/order_state.h"
#include "order_entry/stored_lookups.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

constexpr int kClient64 = 64;
constexpr size_t kNumberWidth = 10;
constexpr int kLockAttempts = 5;
/// The tries for a row the run writes: as many as a single write would make.
constexpr platform::LockRetry kRowLockRetry{50, std::chrono::milliseconds(2)};

constexpr std::string_view kSourceName = "REPL CLUB";
constexpr std::string_view kSettingUpText = " Setting Up Batch ... ";
constexpr std::string_view kAddingText = " Adding new orders ... ";
constexpr std::string_view kNoBatchNumberText = "ERROR: Unable to get a unique Club Batch #.";
constexpr std::string_view kNoneLockedText =
    "ERROR: Unable to lock any of the selected customer records.";
constexpr std::string_view kFutureEndText =
    "The end date was set beyond today.  There may be orders that were created that have a "
    "NEXT DUE DATE in the future.";
constexpr std::string_view kNoClubText = "ERROR: Unable to locate CLUBS record # ";
constexpr std::string_view kNoCustText = "ERROR: Unable to locate CUST record # ";
constexpr std::string_view kNoOrderNumberText = "ERROR: Unable to get a unique orders.ordernum.";
constexpr std::string_view kNoLineNumberText = "ERROR: Unable to get a unique items.itemnum.";
constexpr std::string_view kNoPaymentNumberText = "ERROR: Unable to get a unique payments.paynum.";
constexpr std::string_view kOrderHistoryText =
    "Order was created by CLUBADDO which creates orders from replenishment club records.";
constexpr std::string_view kOpenOrderCode = "OPEN ORDER FOUND";
constexpr std::string_view kOpenOrderNote =
    "This customer was placed on the exceptions list because there is an existing open order "
    "for this replenishment club.";
constexpr std::string_view kPendedOnOrderText = "Club was pended upon creation of new order:  ";
constexpr std::string_view kExceptionsQuestion =
    "Some orders were not created because there are existing open orders for the same club.  "
    "Show exceptions?";
constexpr std::string_view kInvalidExpiryText = "Invalid credit card expiration date.";
constexpr std::string_view kClubInUseText = "Replenishment club # ";
constexpr std::string_view kClubInUseTail =
    " is in use at another workstation.  No order was created for it.";

Value text(std::string_view s) {
    return Value(std::string(s));
}

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

Date dateOf(const Value& value) {
    if (value.isDate()) {
        return value.date();
    }
    if (value.isDateTime()) {
        return value.dateTime().date();
    }
    return Date();
}

std::string numbered(int64_t number) {
    return platform::padLeft(std::to_string(number), kNumberWidth);
}

/// The look-up fields of a line's item: its map rows, stock records and kit parts.
const std::vector<std::string_view> kMapFields = {"sku", "active"};
const std::vector<std::string_view> kStockFields = {
    "active", "uncost", "taxable", "nonmerch", "onhand", "reserved", "safetystk", "setsku", "sku"};
const std::vector<std::string_view> kPartFields = {"compsku", "qty"};
/// The stock records' fields as the order's lines read them together: the record number
/// after the look-up fields, so the reservation need not seek the record again.
const std::vector<std::string_view> kStockReadFields = [] {
    std::vector<std::string_view> fields = kStockFields;
    fields.emplace_back("_recno");
    return fields;
}();

/// The first `limit` rows of `key` among rows read before for several keys; `read` when
/// there are none read before or `key` was not among them.
template <class Read>
std::vector<std::vector<Value>> lookedUp(
    const std::map<std::string, std::vector<std::vector<Value>>>* rows, const std::string& key,
    size_t limit, Read read) {
    if (rows != nullptr) {
        if (const std::optional<std::string> code = inventory::itemCode(key)) {
            if (const auto found = rows->find(*code); found != rows->end()) {
                return {found->second.begin(),
                        found->second.begin() +
                            static_cast<std::ptrdiff_t>(std::min(limit, found->second.size()))};
            }
        }
    }
    return read();
}

/// A text cut to the width of a field of the table, so a long membership value never
/// refuses the order.
Value fitted(const Table& table, std::string_view field, const std::string& value) {
    const platform::FieldDef* def = table.schema().field(field);
    if (def == nullptr || def->type != 'C' || value.size() <= static_cast<size_t>(def->width)) {
        return Value(value);
    }
    return Value(value.substr(0, def->width));
}

/// The run log: a blank at the start of each run, each line followed by CR LF. While a
/// member's transaction is open its lines are held and written once it has committed; a
/// rollback drops them. A folder that cannot be written sends the lines to the temporary
/// folder.
class RunLog {
public:
    void open(core::Session& session) {
        const std::string temp = core::localFolder(session, session.dataSet.tempdir);
        m_fallback = std::filesystem::path(temp) / std::string(kRunLogFile);
        m_file =
            std::filesystem::path(core::loginLogFolder(session, temp)) / std::string(kRunLogFile);
        write(" ");
    }
    void line(std::string_view message) {
        std::string bytes(message);
        bytes += "\r\n";
        if (m_holding) {
            m_held += bytes;
        } else {
            write(bytes);
        }
    }
    void hold() {
        m_holding = true;
        m_held.clear();
    }
    void flush() {
        m_holding = false;
        if (!m_held.empty()) {
            write(m_held);
        }
        m_held.clear();
    }
    void drop() {
        m_holding = false;
        m_held.clear();
    }

private:
    static bool append(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (!out) {
            return false;
        }
        out << bytes;
        out.flush();
        return static_cast<bool>(out);
    }
    void write(const std::string& bytes) {
        if (m_file.empty() || append(m_file, bytes)) {
            return;
        }
        if (m_file != m_fallback) {
            m_file = m_fallback;
            (void)append(m_file, bytes);
        }
    }

    std::filesystem::path m_file;
    std::filesystem::path m_fallback;
    bool m_holding = false;
    std::string m_held;
};

/// A member's work that cannot go on: its transaction rolls back and the run stops with
/// the message (shown and logged; empty when the step showed its own).
class RunStop : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One picked row of the selection.
struct Picked {
    int64_t row = 0;  // record number in the selection
    int64_t ocnum = 0;
    int64_t custnum = 0;
    int64_t custRecno = 0;  // 0 when the customer is not on file (not locked)
    int64_t clubRecno = 0;  // the membership's row as found before the members, 0 if none
};

/// What the stock test of a line found.
struct LineStock {
    bool found = false;
    std::string problem;  // the hold reason when the item is missing or inactive
    Decimal cost;
    bool taxable = false;
    bool backOrdered = false;
};

enum class MemberOutcome { Done, Skipped };

class ClubRunner {
public:
    ClubRunner(core::Session& session, ClubRun& run)
        : m_s(session),
          m_run(run),
          m_client(session.startup.versioncode),
          m_today(session.clock().today()) {}

    int run();

private:
    // --- the steps before the members
    std::vector<Picked> pickedRows();
    int64_t LockCustRecs(std::vector<Picked>& picked);
    bool lockAllCustomers(std::vector<Picked>& picked);
    void appendHeader(int64_t attempted);
    void releaseCustomer(const Picked& member);
    void releaseAll(const std::vector<Picked>& picked, size_t from);
    void prepareWorkTables();

    // --- one member, inside its transaction
    MemberOutcome member(const Picked& picked);
    bool lockMembership(int64_t ocnum);
    bool lockMember(const Picked& picked);
    void findMemberships(std::vector<Picked>& picked);
    void findBilled();
    bool alreadyBilled(int64_t ocnum) const;
    bool stillDue(const Record& club) const;
    std::optional<int64_t> openOrder(int64_t ocnum);
    void recordOpenOrder(const Record& club, int64_t openOrdernum);
    int64_t CreateOrder(const Record& club, const Picked& picked);
    void AddItems(const Record& club, int64_t ordernum);
    LineStock stockTest(const std::string& item, int64_t quantity, int64_t ordernum);
    void reservePending(int64_t ordernum);
    void orderTotals(const Record& club, int64_t ordernum);
    Decimal shippingCharge(int64_t ordernum);
    int64_t backOrderSplit(int64_t ordernum);
    int AddPayment(const Record& club, int64_t ordernum);
    void pendOnOrder(int64_t ocnum);
    void UpdateClubInfo(int64_t ordernum);
    const Value& orderValue(std::string_view field) const;
    void writeTotals(int64_t ordernum, Fields also = {});
    void CalcCustTotals(const Picked& picked);
    void setCard(Record& row, std::string_view field, bool forced);

    Table& orders() { return *m_orders; }
    /// Stands `orders` on the order, seeking only when the table has moved off the row it
    /// read last; for writes of given fields, which read the row again themselves.
    bool standOnOrder(int64_t ordernum) {
        Table& o = orders();
        if (!o.eof() && !o.bof() && !o.deleted() &&
            platform::integerOf(o.get("ordernum")) == ordernum) {
            return true;
        }
        return o.setOrder("ordernum") && o.seek(Value(ordernum), SeekMode::Exact);
    }
    void notice(const std::string& message) { m_notices.push_back(message); }
    void showNotices() {
        for (const std::string& message : m_notices) {
            m_s.ui().message(message);
        }
        m_notices.clear();
    }

    core::Session& m_s;
    ClubRun& m_run;
    int m_client = 0;
    Date m_today;
    RunLog m_log;
    int64_t m_source = 0;
    int64_t m_headerRecno = 0;  // the run's `clubinfo` row
    // The header's counts as last committed, and as the open member's work writes them,
    // while the run holds the header locked.
    struct HeaderCounts {
        int64_t added = 0;
        int64_t first = 0;
    };
    bool m_headerHeld = false;
    HeaderCounts m_headerCommitted;
    std::optional<HeaderCounts> m_headerWritten;
    int64_t m_clubRecno = 0;  // the current member's `clubs` row, locked
    int64_t m_added = 0;
    // The memberships with an order under the run's number: those found before the members,
    // then each member the run has committed. No other run bills under that number.
    std::set<int64_t> m_billed;
    std::vector<std::string> m_notices;  // shown once the member's transaction has ended

    Table* m_srch = nullptr;
    Table* m_cust = nullptr;
    Table* m_clubs = nullptr;
    Table* m_clubitem = nullptr;
    Table* m_orders = nullptr;
    Table* m_items = nullptr;
    Table* m_payments = nullptr;
    Table* m_clubinfo = nullptr;

    // The current member's order.
    bool m_hasBackOrdered = false;
    bool m_hasInStock = false;
    bool m_orderCurrent = false;  // `orders` stands on the order as its totals left it
    // The order's totals, worked out but not yet written: they go into the row with its
    // payment number, or on their own before anything reads the order as stored.
    Fields m_totals;
    bool m_markFirst = false;  // the membership's first order: `past_first` to be set
    // The order's lines' reservations, written together once its lines are in, and the
    // counts they reserve by SKU.
    std::vector<inventory::ReservedItem> m_pendingReserve;
    std::map<std::string, int64_t> m_pendingBySku;
    // The order's lines as stored: each one's total and taxable mark.
    struct StoredLine {
        Decimal total;
        bool taxable = false;
    };
    std::vector<StoredLine> m_lines;
    std::string m_clearCard;  // the customer's card number, for this member's rows only
    // The look-ups of the order's lines, read for all of them at once: by item code its map
    // rows, by SKU its stock records and its kit's parts, a code asked for standing with no
    // rows when there are none. Dropped once a line's stock is moved on its own, so that the
    // later lines read the counts as stored.
    struct LineLookups {
        bool ready = false;
        std::map<std::string, std::vector<std::vector<Value>>> map;
        std::map<std::string, std::vector<std::vector<Value>>> stock;
        std::optional<std::map<std::string, std::vector<std::vector<Value>>>> parts;
    };
    LineLookups m_lookups;
    void readLineLookups(const std::vector<std::string>& items);
};

Table& requiredTable(core::Session& session, std::string_view name, std::string_view tag) {
    Table* table = core::dataSetTable(session, name, tag);
    if (table == nullptr) {
        throw std::runtime_error("The table " + std::string(name) + " could not be opened.");
    }
    return *table;
}

// --- before the members ----------------------------------------------------------------

std::vector<Picked> ClubRunner::pickedRows() {
    std::vector<Picked> picked;
    m_srch = m_s.area(kClubSelectionArea);
    if (m_srch == nullptr) {
        return picked;
    }
    const Table::Position was = m_srch->position();
    for (m_srch->goTop(); !m_srch->eof(); m_srch->skip()) {
        if (platform::textOf(m_srch->get("selected")) == kSelected) {
            picked.push_back({.row = m_srch->recno(),
                              .ocnum = platform::integerOf(m_srch->get("ocnum")),
                              .custnum = platform::integerOf(m_srch->get("custnum"))});
        }
    }
    m_srch->restore(was);
    return picked;
}

bool ClubRunner::lockAllCustomers(std::vector<Picked>& picked) {
    Table& cust = *m_cust;
    platform::Database& db = cust.database();
    if (db.lockBackend() == nullptr || picked.empty()) {
        return false;
    }
    // Each customer's row as a seek on its number finds it, all of them in few statements.
    std::vector<int64_t> custnums;
    for (const Picked& member : picked) {
        custnums.push_back(member.custnum);
    }
    std::map<int64_t, int64_t> rowOf;
    for (const auto& [custnum, rows] : storedRowsByKey(m_s, "cust", "custnum", custnums, {})) {
        rowOf[custnum] = platform::integerOf(rows.front()[0]);
    }
    std::vector<int64_t> recnos;
    for (const Picked& member : picked) {
        const auto found = rowOf.find(member.custnum);
        if (found != rowOf.end()) {
            recnos.push_back(found->second);
        }
    }
    // All of them in one request; when one is refused none is kept and the customers are
    // tried one by one.
    if (!recnos.empty() &&
        !db.locks().lockRecords(cust.lockTable(), recnos, platform::LockRetry{.attempts = 1})) {
        return false;
    }
    for (Picked& member : picked) {
        const auto found = rowOf.find(member.custnum);
        member.custRecno = found != rowOf.end() ? found->second : 0;
    }
    return true;
}

int64_t ClubRunner::LockCustRecs(std::vector<Picked>& picked) {
    if (lockAllCustomers(picked)) {
        return 0;
    }
    Table& cust = *m_cust;
    const Table::Position was = m_srch->position();
    int64_t unpicked = 0;
    std::vector<Picked> kept;
    for (Picked& member : picked) {
        if (!cust.setOrder("custnum") || !cust.seek(Value(member.custnum), SeekMode::Exact)) {
            kept.push_back(member);  // stays picked, unlocked; the order step says so
            continue;
        }
        if (cust.lock(platform::LockRetry{.attempts = kLockAttempts})) {
            member.custRecno = cust.recno();
            kept.push_back(member);
            continue;
        }
        ++unpicked;
        if (m_srch->go(member.row)) {
            m_srch->replace("selected", text(kNotSelected));
        }
    }
    m_srch->restore(was);
    picked = std::move(kept);
    return unpicked;
}

void ClubRunner::appendHeader(int64_t attempted) {
    const ClubRunRange& range = m_run.range;
    Record header(m_clubinfo->schema());
    header.set("clubatchno", Value(m_run.currbatchno));
    header.set("batchdate", Value(m_today));
    header.set("batchtime", text(m_s.clock().now().timeText()));
    header.set("ordsattmpt", Value(attempted));
    header.set("ordsadded", Value(int64_t{0}));
    header.set("begdate", Value(range.begdate));
    header.set("enddate", Value(range.enddate));
    header.set("firstonum", Value(int64_t{0}));
    header.set("lastonum", Value(int64_t{0}));
    if (!range.enddate.isEmpty() && range.enddate > m_today) {
        header.set("batch_cmts", text(kFutureEndText));
    }
    platform::Transaction tx(m_clubinfo->database().connection());
    m_headerRecno = m_clubinfo->append(header);
    tx.commit();
}

void ClubRunner::releaseCustomer(const Picked& member) {
    if (member.custRecno > 0) {
        m_s.locks().unlockRecord(m_cust->lockTable(), member.custRecno);
    }
}

void ClubRunner::releaseAll(const std::vector<Picked>& picked, size_t from) {
    for (size_t n = from; n < picked.size(); ++n) {
        releaseCustomer(picked[n]);
    }
}

void ClubRunner::prepareWorkTables() {
    // The work tables the members' steps fill are made here, outside every member's
    // transaction: one made inside it would go with its rollback while the session still
    // holds it open.
    (void)order_entry::lineTable(m_s);
    // The kits' parts and the shipments are read for every member: held open, the look-ups
    // need not ask whether they are stored each time. Either may be absent from a data set.
    if (platform::Database* data = core::folderDatabase(m_s, m_s.dataSet.datadir)) {
        for (const char* name : {"bom", "fdxtknos"}) {
            const platform::TableSchema* schema = m_s.store().registry().find(name);
            if (schema != nullptr && m_s.area(name) == nullptr && data->hasTable(*schema)) {
                (void)core::dataSetTable(m_s, name, "");
            }
        }
    }
    if (!m_s.sql.glsql) {
        (void)inventory::SetSKUMAST_SKUCursorBySKU(m_s, {Value(std::string())});
        inventory::leaveStockRecordsPastEnd(m_s);
    }
    // The tax rates are sought for every member and their place kept: left past the end,
    // there is no row to read back after each look-up.
    platform::Database* data = core::folderDatabase(m_s, m_s.dataSet.datadir);
    const platform::TableSchema* rates = m_s.store().registry().find("salestax");
    if (data != nullptr && rates != nullptr && data->hasTable(*rates)) {
        if (Table* salestax = core::dataSetTable(m_s, "salestax", "txstate")) {
            salestax->goBottom();
            if (!salestax->eof()) {
                salestax->skip();
            }
        }
    }
}

// --- one member ------------------------------------------------------------------------

bool ClubRunner::lockMembership(int64_t ocnum) {
    Table& clubs = *m_clubs;
    if (!clubs.setOrder("ocnum") || !clubs.seek(Value(ocnum), SeekMode::Exact)) {
        return false;
    }
    return clubs.goLockingRow(clubs.recno());
}

bool ClubRunner::lockMember(const Picked& picked) {
    // The row found before the members is read under the lock by its number alone; sought
    // again only when it has gone or changed its number meanwhile.
    Table& clubs = *m_clubs;
    if (picked.clubRecno > 0 && clubs.setOrder("ocnum") && clubs.goLockingRow(picked.clubRecno) &&
        !clubs.deleted() && platform::integerOf(clubs.get("ocnum")) == picked.ocnum) {
        return true;
    }
    return lockMembership(picked.ocnum);
}

void ClubRunner::findMemberships(std::vector<Picked>& picked) {
    // Each membership's row as a seek on its number finds it, all of them in few statements.
    std::vector<int64_t> ocnums;
    for (const Picked& member : picked) {
        ocnums.push_back(member.ocnum);
    }
    const auto rows = storedRowsByKey(m_s, "clubs", "ocnum", ocnums, {});
    for (Picked& member : picked) {
        const auto found = rows.find(member.ocnum);
        member.clubRecno = found != rows.end() ? platform::integerOf(found->second.front()[0]) : 0;
    }
}

void ClubRunner::findBilled() {
    m_billed.clear();
    for (const auto& row : order_entry::storedRows(
             m_s, "orders", {{"rpordernum", Value(m_run.currbatchno)}}, {"rpclubnum"})) {
        m_billed.insert(platform::integerOf(row[0]));
    }
}

bool ClubRunner::alreadyBilled(int64_t ocnum) const {
    return m_billed.count(ocnum) != 0;
}

bool ClubRunner::stillDue(const Record& club) const {
    const Date due = dateOf(club.get("nextduedat"));
    const Date end = dateOf(club.get("oc_end"));
    const ClubRunRange& range = m_run.range;
    if (platform::upper(trimmed(club.get("ocodr_st"))) != "A" ||
        platform::logicalOf(club.get("pending")) || due.isEmpty() ||
        (!end.isEmpty() && end <= due)) {
        return false;
    }
    if (!range.begdate.isEmpty() && due < range.begdate) {
        return false;
    }
    return range.enddate.isEmpty() || due <= range.enddate;
}

std::optional<int64_t> ClubRunner::openOrder(int64_t ocnum) {
    for (const auto& row : order_entry::storedRows(
             m_s, "orders", {{"rpclubnum", Value(ocnum)}},
             {"ordernum", "psprtdate", "packslpdt", "shiptrack", "fxshipdate"})) {
        if (dateOf(row[1]).isEmpty() && dateOf(row[2]).isEmpty() && trimmed(row[3]).empty() &&
            dateOf(row[4]).isEmpty()) {
            return platform::integerOf(row[0]);
        }
    }
    return std::nullopt;
}

void ClubRunner::recordOpenOrder(const Record& club, int64_t openOrdernum) {
    const int64_t ocnum = platform::integerOf(club.get("ocnum"));
    Table& exceptions = requiredTable(m_s, "replenishment_club_exceptions", "");
    Record row(exceptions.schema());
    row.set("custnum", club.get("custnum"));
    row.set("ocnum", Value(ocnum));
    row.set("batch_num", Value(m_run.currbatchno));
    row.set("run_date", Value(m_today));
    row.set("open_odrno", Value(openOrdernum));
    row.set("notes", text(kOpenOrderNote));
    (void)exceptions.append(row);
    const std::string reason =
        "Open order # " + std::to_string(openOrdernum) + " was found.  Club was pended on " +
        historyStamp(m_s.clock().now()) +
        " by the program that creates new replenishment club orders (CLUBADDO)";
    Pend_Replenishment_Club(m_s, ocnum, false, "", 0, false, kOpenOrderCode, reason);
}

void ClubRunner::setCard(Record& row, std::string_view field, bool forced) {
    if (!payments::setCardColumns(m_s, row, field, m_clearCard)) {
        return;
    }
    const std::string masked = trimmed(row.get(field));
    if (forced && !masked.empty()) {
        // The forced-duplicate mark goes before the masked text; the clear number stays in
        // the vault alone.
        row.set(field, Value("F" + masked));
    }
}

int64_t ClubRunner::CreateOrder(const Record& club, const Picked& picked) {
    Table& cust = *m_cust;
    if (picked.custRecno <= 0 || !cust.go(picked.custRecno) ||
        platform::integerOf(cust.get("custnum")) != picked.custnum) {
        throw RunStop(std::string(kNoCustText) + numbered(picked.custnum));
    }
    std::string expiry = trimmed(cust.get("exp"));
    if (config::rowLogical(m_s, "datacfg", "cb_bumpexp") && !expiry.empty() && expiry != "/" &&
        !payments::validexpire(m_s, expiry, false)) {
        notice(std::string(kInvalidExpiryText));
        const std::string bumped = payments::AddAYearExp(expiry);
        if (bumped != expiry) {
            cust.replace("exp", text(bumped));
            expiry = bumped;
        }
    }
    const Record customer = cust.record();
    m_clearCard = payments::clearCardNumber(m_s, customer, "cardnum");

    order_entry::OrderState numbering(m_s);
    const int64_t ordernum = order_entry::GetOrdernum(m_s, numbering);
    if (ordernum <= 0) {
        throw RunStop(std::string(kNoOrderNumberText));
    }
    const platform::DateTime now = m_s.clock().now();
    const bool forced = platform::logicalOf(club.get("forcecc"));
    Table& o = orders();
    Record order(o.schema());
    order.set("ordernum", Value(ordernum));
    order.set("custnum", Value(picked.custnum));
    order.set("shiptocust", Value(platform::integerOf(club.get("ocshiptoct"))));
    order.set("odr_date", Value(m_today));
    order.set("createdate", Value(m_today));
    order.set("timeofsale", text(now.timeText()));
    order.set("odrstatus", text(kOrderHistoryText));
    order.set("odr_status", text("A"));
    order.set("odr_type", text("S"));
    order.set("shipvia", Value(platform::integerOf(club.get("ocshipvia"))));
    order.set("sales_id", fitted(o, "sales_id", platform::alltrim(m_s.login.lastid)));
    order.set("odr_source", Value(m_source));
    order.set("advert", fitted(o, "advert", trimmed(club.get("ocadvert"))));
    order.set("rpordernum", Value(m_run.currbatchno));
    order.set("rpclubnum", club.get("ocnum"));
    setCard(order, "cardnum", forced);
    order.set("exp", text(expiry));
    order.set("cardtype", fitted(o, "cardtype", trimmed(customer.get("cardtype"))));
    order.set("mop", text(trimmed(club.get("ocmop"))));
    for (const char* off : {"processed", "printed", "historical"}) {
        order.set(off, Value(false));
    }
    order.set("noshpcost", Value(true));
    order.set("prtdollars", Value(true));
    order.set("giftmsg", fitted(o, "giftmsg", trimmed(club.get("giftmsg"))));
    order.set("taxstate", text(""));
    for (const char* zero : {"tcordernum", "tcbatchnum", "paynum"}) {
        order.set(zero, Value(int64_t{0}));
    }
    (void)o.append(order);

    AddItems(club, ordernum);
    orderTotals(club, ordernum);
    return ordernum;
}

LineStock ClubRunner::stockTest(const std::string& item, int64_t quantity, int64_t ordernum) {
    LineStock found;
    Table* map = inventory::itemMap(m_s);
    const auto mapRows =
        map == nullptr ? std::vector<std::vector<Value>>{}
                       : lookedUp(m_lookups.ready ? &m_lookups.map : nullptr, item, 2, [&] {
                             return inventory::rowsByKey(*map, "item", item, kMapFields, 2);
                         });
    if (mapRows.empty() || !platform::logicalOf(mapRows[0][1])) {
        found.problem =
            std::string(mapRows.empty() ? import::kSkusMissingText : import::kSkusInactiveText);
        return found;
    }
    const std::string sku = trimmed(mapRows[0][0]);
    Table* stock = inventory::stockRecords(m_s);
    const auto stockRows =
        stock == nullptr || sku.empty()
            ? std::vector<std::vector<Value>>{}
            : lookedUp(m_lookups.ready ? &m_lookups.stock : nullptr, sku, 2, [&] {
                  return inventory::rowsByKey(*stock, "sku", sku, kStockFields, 2);
              });
    if (stockRows.empty() || !platform::logicalOf(stockRows[0][0])) {
        found.problem = std::string(stockRows.empty() ? import::kSkumastMissingText
                                                      : import::kSkumastInactiveText);
        return found;
    }
    const auto& own = stockRows[0];
    found.found = true;
    found.cost = platform::decimalOf(own[1]);
    found.taxable = platform::logicalOf(own[2]);
    if (platform::logicalOf(own[3])) {
        return found;  // not merchandise: never short, nothing reserved
    }
    // The order's earlier lines' reservations not yet written count as written.
    const auto available = [&](const std::vector<Value>& row) {
        const auto pending = m_pendingBySku.find(trimmed(row[8]));
        const Decimal reserved(pending != m_pendingBySku.end() ? pending->second : 0);
        return platform::decimalOf(row[4]) - platform::decimalOf(row[5]) - reserved -
               platform::decimalOf(row[6]);
    };
    const auto parts = lookedUp(m_lookups.ready && m_lookups.parts ? &*m_lookups.parts : nullptr,
                                sku, SIZE_MAX, [&] {
                                    return order_entry::storedRows(
                                        m_s, "bom", {{"parentsku", Value(sku)}}, kPartFields);
                                });
    if (!parts.empty()) {
        for (const auto& part : parts) {
            const std::string component = trimmed(part[0]);
            const auto partRows = inventory::rowsByKey(*stock, "sku", component, kStockFields, 1);
            const Decimal needed(quantity * platform::integerOf(part[1]));
            if (!partRows.empty() && available(partRows[0]) - needed <= Decimal()) {
                found.backOrdered = true;  // an exact match leaves nothing: short
            }
        }
    } else {
        found.backOrdered = available(own) - Decimal(quantity) <= Decimal();
    }
    // Reserved whatever the result; a kit reserves each component by its units per kit. The
    // item's one stock record was read above: it is moved at once. An item with several
    // map rows or stock records goes the whole way, whose messages say so.
    const bool single = !m_s.sql.glsql && mapRows.size() == 1 && stockRows.size() == 1;
    const Value& setsku = own[7];
    const bool kit = setsku.isLogical() && setsku.logical();
    if (single) {
        // Written with the order's other lines in one move once every line is in.
        // The record number, where the lines' look-ups read it with the record.
        const int64_t recno =
            own.size() > kStockFields.size() ? platform::integerOf(own[kStockFields.size()]) : 0;
        m_pendingReserve.push_back(
            {.sku = platform::textOf(own[8]), .kit = kit, .quantity = quantity, .recno = recno});
        if (!kit) {
            m_pendingBySku[trimmed(own[8])] += quantity;
        } else {
            for (const auto& part : parts) {
                m_pendingBySku[trimmed(part[0])] += quantity * platform::integerOf(part[1]);
            }
        }
        return found;
    }
    reservePending(ordernum);  // the moves stay in the lines' order
    m_lookups.ready = false;
    if (!inventory::UpdateReservedCounts(m_s, item, quantity, "ADD", ordernum)) {
        throw RunStop("");
    }
    return found;
}

void ClubRunner::reservePending(int64_t ordernum) {
    if (m_pendingReserve.empty()) {
        return;
    }
    const bool moved = inventory::moveReservedCounts(m_s, m_pendingReserve, "ADD", ordernum);
    m_pendingReserve.clear();
    m_pendingBySku.clear();
    if (!moved) {
        throw RunStop("");
    }
}

void ClubRunner::readLineLookups(const std::vector<std::string>& items) {
    m_lookups = {};
    Table* map = inventory::itemMap(m_s);
    Table* stock = inventory::stockRecords(m_s);
    if (map == nullptr || stock == nullptr) {
        return;
    }
    const auto askedFor = [](const std::vector<std::string>& keys) {
        std::map<std::string, std::vector<std::vector<Value>>> rows;
        for (const std::string& key : keys) {
            if (const std::optional<std::string> code = inventory::itemCode(key)) {
                rows[*code];
            }
        }
        return rows;
    };
    const auto readInto = [](std::map<std::string, std::vector<std::vector<Value>>>& rows,
                             Table& table, std::string_view key,
                             const std::vector<std::string_view>& fields) {
        std::vector<std::string> codes;
        for (const auto& [code, none] : rows) {
            codes.push_back(code);
        }
        for (auto& [code, found] : storedRowsByCode(table, key, codes, fields)) {
            if (const auto asked = rows.find(code); asked != rows.end()) {
                asked->second = std::move(found);
            }
        }
    };
    m_lookups.map = askedFor(items);
    readInto(m_lookups.map, *map, "item", kMapFields);
    // Each item's SKU as its line reads it: the first map row's, when that row is active.
    std::vector<std::string> skus;
    for (const auto& [code, rows] : m_lookups.map) {
        if (!rows.empty() && platform::logicalOf(rows[0][1])) {
            const std::string sku = trimmed(rows[0][0]);
            if (!sku.empty()) {
                skus.push_back(sku);
            }
        }
    }
    m_lookups.stock = askedFor(skus);
    readInto(m_lookups.stock, *stock, "sku", kStockReadFields);
    if (Table* bom = m_s.area("bom"); bom != nullptr && !skus.empty()) {
        std::map<std::string, std::vector<std::vector<Value>>> parts;
        for (const std::string& sku : skus) {
            parts[platform::rtrim(sku)];
        }
        readInto(parts, *bom, "parentsku", kPartFields);
        m_lookups.parts = std::move(parts);
    }
    m_lookups.ready = true;
}

void ClubRunner::AddItems(const Record& club, int64_t ordernum) {
    const int64_t ocnum = platform::integerOf(club.get("ocnum"));
    auto lines = order_entry::storedRows(m_s, "clubitem", {{"ocnum", Value(ocnum)}},
                                         {"ocitemnum", "item", "qty", "price", "onlyonce"});
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const auto& line) { return trimmed(line[1]).empty(); }),
                lines.end());
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return platform::integerOf(a[0]) < platform::integerOf(b[0]);
    });
    if (lines.empty()) {
        return;
    }
    const int64_t first =
        core::GetRecNoBlock(m_s, "items", "itemnum", static_cast<int64_t>(lines.size()));
    if (first < 0) {
        throw RunStop(std::string(kNoLineNumberText));
    }
    std::vector<std::string> items;
    for (const auto& clubLine : lines) {
        items.push_back(platform::upper(trimmed(clubLine[1])));
    }
    readLineLookups(items);
    Table& o = orders();
    const int64_t orderRecno = o.recno();
    const std::string salesId = platform::alltrim(m_s.login.lastid);
    int64_t next = first;
    for (const auto& clubLine : lines) {
        const std::string item = platform::upper(trimmed(clubLine[1]));
        const int64_t quantity = platform::integerOf(clubLine[2]);
        const Decimal price = platform::decimalOf(clubLine[3]);
        Record line(m_items->schema());
        line.set("itemnum", Value(next++));
        line.set("ordernum", Value(ordernum));
        line.set("item", text(item));
        line.set("quanto", Value(quantity));
        line.set("quantf", Value(int64_t{0}));
        line.set("quants", Value(int64_t{0}));
        line.set("it_unlist", Value(price));
        line.set("it_sdate", Value(m_today));
        line.set("it_salesid", fitted(*m_items, "it_salesid", salesId));
        line.set("it_total", Value((Decimal(quantity) * price).round(2)));

        const LineStock stock = stockTest(item, quantity, ordernum);
        if (stock.found) {
            line.set("it_uncost", Value(stock.cost));
            line.set("taxable", Value(stock.taxable));
            (stock.backOrdered ? m_hasBackOrdered : m_hasInStock) = true;
        } else {
            line.set("taxable", Value(false));
            if (o.go(orderRecno)) {
                o.replace({{"pending", Value(true)},
                           {"holdcode", text(import::kPendingCode)},
                           {"holdreason", fitted(o, "holdreason", stock.problem)}});
            }
            m_log.line(stock.problem);
        }
        line.set("backorderd", Value(stock.backOrdered));
        (void)m_items->append(line);
        m_lines.push_back({platform::decimalOf(line.get("it_total")),
                           platform::logicalOf(line.get("taxable"))});

        if (platform::logicalOf(clubLine[4])) {
            Table& clubitem = *m_clubitem;
            if (clubitem.setOrder("ocitemnum") && clubitem.seek(clubLine[0], SeekMode::Exact)) {
                clubitem.deleteRecord();
            }
        }
    }
    reservePending(ordernum);
    if (o.eof() || o.recno() != orderRecno) {
        (void)o.go(orderRecno);
    }
}

Decimal ClubRunner::shippingCharge(int64_t ordernum) {
    Table& lines = order_entry::lineTable(m_s);
    const order_entry::KeptLine kept(m_s, lines);
    if (auto* work = dynamic_cast<platform::WorkTable*>(&lines)) {
        work->zap();
    }
    for (const auto& row :
         order_entry::storedRows(m_s, "items", {{"ordernum", Value(ordernum)}}, {"itemnum"})) {
        Table& items = *m_items;
        if (items.setOrder("itemnum") && items.seek(row[0], SeekMode::Exact)) {
            Record copy(lines.schema());
            platform::copyShared(items.record(), copy);
            copy.set("backorderd", Value(false));
            (void)lines.append(copy);
        }
    }
    order_entry::OrderState state(m_s);
    state.readCustomer(m_cust->record());
    state.readFrom(orders().record());
    Decimal charge;
    order_entry::CalcShippingTotal(m_s, state, charge);
    return charge;
}

void ClubRunner::orderTotals(const Record& club, int64_t ordernum) {
    Table& o = orders();
    // AddItems leaves the table on the order, read again after its lines.
    if (!standOnOrder(ordernum)) {
        throw RunStop(std::string(kNoOrderNumberText));
    }
    Record order = o.record();
    // The order's lines as AddItems stored them (the order's number is new, so they are all
    // its lines): their sum makes the subtotal, and the taxable ones the tax base.
    const std::vector<StoredLine>& lines = m_lines;
    Decimal sum;
    for (const StoredLine& line : lines) {
        sum += line.total;
    }
    import::setSubtotal(order, sum);
    (void)import::gettaxrate(m_s, order, m_cust->record());
    const Decimal rate = platform::decimalOf(order.get("taxrate"));
    Decimal tax;
    if (rate > Decimal()) {
        const Decimal subtotal = platform::decimalOf(order.get("subtotal"));
        const Decimal discount = platform::decimalOf(order.get("odr_disc"));
        Decimal base;
        for (const StoredLine& line : lines) {
            if (!line.taxable) {
                continue;
            }
            const Decimal total = line.total;
            const Decimal share =
                subtotal.isZero() ? Decimal() : (total / subtotal * discount).round(2);
            base += total - share;
        }
        tax = (base * rate / Decimal(100)).round(2);
    }
    order.set("tax", Value(tax));
    Decimal shipping;
    if (platform::logicalOf(club.get("past_first"))) {
        shipping = shippingCharge(ordernum).round(2);
    }
    if (m_client == kClient64) {
        shipping = platform::decimalOf(club.get("ocshipchrg"));
    }
    order.set("shipping", Value(shipping));
    (void)import::calcodrtotal(order);
    m_orderCurrent = true;
    m_totals = {{"subtotal", order.get("subtotal")}, {"taxstate", order.get("taxstate")},
                {"taxrate", order.get("taxrate")},   {"tax", order.get("tax")},
                {"shipping", order.get("shipping")}, {"odr_total", order.get("odr_total")}};
    // A first order marks the membership, a later one finds it marked: written with its
    // dates once the order is whole (the membership is locked since the member began).
    m_markFirst = !platform::logicalOf(club.get("past_first"));
}

const Value& ClubRunner::orderValue(std::string_view field) const {
    for (const auto& [name, value] : m_totals) {
        if (name == field) {
            return value;
        }
    }
    return m_orders->get(field);
}

void ClubRunner::writeTotals(int64_t ordernum, Fields also) {
    if (m_totals.empty()) {
        if (!also.empty()) {
            (void)standOnOrder(ordernum);
            orders().replace(also);
        }
        return;
    }
    Fields fields = std::move(m_totals);
    m_totals.clear();
    fields.insert(fields.end(), std::make_move_iterator(also.begin()),
                  std::make_move_iterator(also.end()));
    (void)standOnOrder(ordernum);
    orders().replace(fields);
}

int64_t ClubRunner::backOrderSplit(int64_t ordernum) {
    m_orderCurrent = false;  // the split writes the order through tables of its own
    Table& o = orders();
    if (!o.setOrder("ordernum") || !o.seek(Value(ordernum), SeekMode::Exact)) {
        throw RunStop(std::string(kNoOrderNumberText));
    }
    if (!m_hasInStock && !platform::logicalOf(o.get("pending"))) {
        o.replace({{"odr_type", text("E")}, {"odr_status", text("E")}});
    }
    const std::string selected = m_s.selected();
    m_s.select(o.alias());
    order_entry::OrderState state(m_s);
    int64_t backOrder = -1;
    const bool split = order_entry::SplitOrder(m_s, state, &backOrder);
    m_s.select(selected);
    if (!split || backOrder <= 0) {
        throw RunStop("");
    }
    (void)import::updccinfo(m_s, ordernum, backOrder);
    (void)import::splitodrdisc(m_s, ordernum, backOrder);
    (void)import::recalctotals(m_s, backOrder);
    (void)import::recalctotals(m_s, ordernum);
    return backOrder;
}

int ClubRunner::AddPayment(const Record& club, int64_t ordernum) {
    if (ordernum < 1) {
        return -1;
    }
    Table& o = orders();
    // The order as its totals were written, unless a back order was split off since.
    if (!(m_orderCurrent ? standOnOrder(ordernum)
                         : o.setOrder("ordernum") && o.seek(Value(ordernum), SeekMode::Exact))) {
        const std::string message =
            "ERROR: Order # " + numbered(ordernum) + " not found in the ORDERS table.";
        notice(message);
        m_log.line(message);
        return -1;
    }
    const int64_t custnum = platform::integerOf(o.get("custnum"));
    Table& cust = *m_cust;
    // The member's customer is held locked for the run and was read for its order.
    const bool onCustomer =
        !cust.eof() && !cust.deleted() && platform::integerOf(cust.get("custnum")) == custnum;
    if (!onCustomer && (!cust.setOrder("custnum") || !cust.seek(Value(custnum), SeekMode::Exact))) {
        const std::string message =
            "ERROR: Customer not found in CUST table!  Custnum = " + std::to_string(custnum);
        notice(message);
        m_log.line(message);
        return -1;
    }
    const int64_t paynum = core::GetRecNo(m_s, "payments", "paynum");
    if (paynum < 0) {
        notice(std::string(kNoPaymentNumberText));
        m_log.line(kNoPaymentNumberText);
        return -1;
    }
    (void)standOnOrder(ordernum);
    const std::string mop = trimmed(club.get("ocmop"));
    Table& payments = *m_payments;
    Record payment(payments.schema());
    payment.set("paynum", Value(paynum));
    payment.set("paymop", text(mop));
    payment.set("prime_amt", orderValue("odr_total"));
    payment.set("collected", orderValue("odr_total"));
    if (mop == "R") {
        const std::string type = trimmed(cust.get("cardtype"));
        payment.set("paycctype", text(type.substr(0, std::min<size_t>(1, type.size()))));
        setCard(payment, "payccnum", platform::logicalOf(club.get("forcecc")));
        payment.set("payccexp", cust.get("exp"));
    } else {
        payment.set("payothmop", text(mop));
        payment.set("payothamt", Value(Decimal()));
    }
    (void)payments.append(payment);
    writeTotals(ordernum, {{"paynum", Value(paynum)}});
    return 0;
}

void ClubRunner::pendOnOrder(int64_t ocnum) {
    if (!lockMembership(ocnum)) {
        return;
    }
    const std::string history =
        core::appendedLine(m_clubs->get("club_cmts"),
                           std::string(kPendedOnOrderText) + historyStamp(m_s.clock().now()));
    m_clubs->replace({{"pending", Value(true)}, {"club_cmts", text(history)}});
}

void ClubRunner::UpdateClubInfo(int64_t ordernum) {
    Table& header = *m_clubinfo;
    if (m_headerHeld && !header.eof() && header.recno() == m_headerRecno) {
        // Locked since the run appended it: its counts are the ones the run last committed.
        const HeaderCounts& was = m_headerCommitted;
        const HeaderCounts now{.added = was.added + 1,
                               .first = was.first == 0 ? ordernum : was.first};
        Fields fields = {{"ordsadded", Value(now.added)}, {"lastonum", Value(ordernum)}};
        if (was.first == 0) {
            fields.emplace_back("firstonum", Value(ordernum));
        }
        header.replace(fields);
        m_headerWritten = now;
        return;
    }
    if (m_headerRecno <= 0 || !header.goLockingRow(m_headerRecno) ||
        platform::integerOf(header.get("clubatchno")) != m_run.currbatchno) {
        return;
    }
    Fields fields = {{"ordsadded", Value(platform::integerOf(header.get("ordsadded")) + 1)},
                     {"lastonum", Value(ordernum)}};
    if (platform::integerOf(header.get("firstonum")) == 0) {
        fields.emplace_back("firstonum", Value(ordernum));
    }
    header.replace(fields);
}

void ClubRunner::CalcCustTotals(const Picked& picked) {
    Table& cust = *m_cust;
    if ((cust.eof() || cust.recno() != picked.custRecno) && !cust.go(picked.custRecno)) {
        return;
    }
    customers::CustomerEdit edit = customers::blankCustomerEdit(m_s);
    customers::loadCustomerEdit(cust, edit);
    (void)customers::CalcCustTotals(m_s, cust, edit);
}

MemberOutcome ClubRunner::member(const Picked& picked) {
    m_hasBackOrdered = false;
    m_hasInStock = false;
    m_orderCurrent = false;
    m_markFirst = false;
    m_totals.clear();
    m_headerWritten.reset();
    m_pendingReserve.clear();
    m_pendingBySku.clear();
    m_lines.clear();
    m_clearCard.clear();
    m_log.hold();
    // A member's work stands or falls whole: its stock moves take no savepoints of their own.
    // The member's record locks (its customer's, taken before the members, its membership's
    // and its stock records') are given back together once its transaction has ended,
    // however it ends.
    inventory::MovesInCallersTransaction whole(m_s);
    if (picked.custRecno > 0) {
        whole.releaseWith(m_cust->lockTable(), picked.custRecno);
    }
    platform::Transaction tx(m_orders->database().connection());
    if (!lockMember(picked)) {
        throw RunStop(std::string(kNoClubText) + numbered(picked.ocnum));
    }
    m_clubRecno = m_clubs->recno();
    // The membership's record lock is held from here until the member's work has committed:
    // its writes (the first-order mark, the due and last dates) take none of their own.
    if (m_clubs->database().lockBackend() != nullptr) {
        if (!m_s.locks().lockRecord(m_clubs->lockTable(), m_clubRecno, kRowLockRetry)) {
            throw platform::StoreError(platform::StoreErrorCode::RecordLocked,
                                       "Record is in use by another.");
        }
        whole.releaseWith(m_clubs->lockTable(), m_clubRecno);
    }
    const Record club = m_clubs->record();
    // Under the lock: a member billed by this run already (a membership picked twice), or
    // whose due date, read again, has moved on since the selection was made (an earlier run
    // over the same range), is left alone, so no member is billed twice.
    if (alreadyBilled(picked.ocnum) || !stillDue(club)) {
        m_log.drop();
        return MemberOutcome::Skipped;
    }
    if (m_client == kClient64) {
        if (const std::optional<int64_t> open = openOrder(picked.ocnum)) {
            recordOpenOrder(club, *open);
            ++m_run.exceptions;
            tx.commit();
            m_log.flush();
            return MemberOutcome::Skipped;
        }
    }
    const int64_t ordernum = CreateOrder(club, picked);
    int64_t backOrder = 0;
    if (m_hasBackOrdered && !config::rowLogical(m_s, "switches", "noboimport")) {
        writeTotals(ordernum);  // the split reads the order as stored
        backOrder = backOrderSplit(ordernum);
    }
    (void)AddPayment(club, backOrder);
    (void)AddPayment(club, ordernum);
    writeTotals(ordernum);  // a payment that could not be added leaves them to write
    if (m_client == kClient64) {
        pendOnOrder(picked.ocnum);
    }
    UpdateClubInfo(ordernum);
    CalcCustTotals(picked);
    // The membership's row was read under its lock when the member began, and only this
    // table has written it since: its dates go into it as it stands.
    const Fields first = m_markFirst ? Fields{{"past_first", Value(true)}} : Fields{};
    Table& clubs = *m_clubs;
    if (clubs.eof() || clubs.recno() != m_clubRecno ||
        platform::integerOf(clubs.get("ocnum")) != picked.ocnum ||
        !UpdateHeldMemberDates(m_s, clubs, ordernum, first)) {
        (void)UpdateRunMemberDates(m_s, ordernum, picked.ocnum, first);
    }
    tx.commit();
    m_billed.insert(picked.ocnum);
    if (m_headerWritten) {
        m_headerCommitted = *m_headerWritten;
    }
    m_clearCard.clear();
    m_log.flush();
    ++m_added;
    return MemberOutcome::Done;
}

int ClubRunner::run() {
    m_log.open(m_s);
    std::vector<Picked> picked = pickedRows();
    if (picked.empty()) {
        m_s.ui().message(std::string(kNoMemberPickedText));
        return -1;
    }
    m_cust = &requiredTable(m_s, "cust", "custnum");
    m_clubs = &requiredTable(m_s, "clubs", "ocnum");
    m_clubitem = &requiredTable(m_s, "clubitem", "ocitemnum");
    m_orders = &requiredTable(m_s, "orders", "ordernum");
    m_items = &requiredTable(m_s, "items", "itemnum");
    m_payments = &requiredTable(m_s, "payments", "paynum");
    m_clubinfo = &requiredTable(m_s, "clubinfo", "clubatchno");

    {
        platform::WaitNotice wait(m_s.ui(), std::string(kSettingUpText));
        const int64_t batch = core::GetRecNo(m_s, "clubinfo", "clubatchno");
        if (batch < 0) {
            wait.clear();
            m_s.ui().message(std::string(kNoBatchNumberText));
            return -1;
        }
        m_run.currbatchno = batch;
        m_run.exceptions = 0;
        // One number for the run's orders, found or added under the sources' own lock.
        m_source = config::appendSource(m_s, kSourceName);
        if (m_source < 0) {
            return -1;
        }
    }

    const int64_t unpicked = LockCustRecs(picked);
    if (unpicked > 0) {
        m_s.ui().message("There are " + std::to_string(unpicked) +
                         " customer records that could not be locked and will not be processed.");
    }
    if (picked.empty()) {
        m_s.ui().message(std::string(kNoneLockedText));
        m_log.line(kNoneLockedText);
        return -1;
    }
    findMemberships(picked);
    findBilled();
    appendHeader(static_cast<int64_t>(picked.size()));
    // The run's header is its own: locked once for the run, its counts are written member by
    // member without a lock each. Refused, each write locks it as it goes.
    platform::HeldRecordLock headerLock;
    m_headerHeld = headerLock.take(*m_clubinfo, m_headerRecno, kRowLockRetry);
    prepareWorkTables();
    // The stock moves of the whole run take the inventory-log switch as it is read here.
    const inventory::KeptInventoryLogSwitch logSwitch(m_s);

    // The tables the members' steps read apart (the customer's orders for its totals) are
    // opened once for the whole run.
    const core::ReusedApartTables reused(m_s);
    platform::WaitNotice wait(m_s.ui(), std::string(kAddingText));
    const auto progress =
        m_s.ui().progress(std::string(kAddingText), static_cast<long long>(picked.size()), true);
    for (size_t n = 0; n < picked.size(); ++n) {
        if (progress &&
            !progress->update(static_cast<long long>(n),
                              std::to_string(n + 1) + " of " + std::to_string(picked.size()))) {
            // Escape: the members done so far are whole; the run shows as incomplete.
            releaseAll(picked, n);
            return -1;
        }
        std::string stop;
        bool stopped = false;
        try {
            (void)member(picked[n]);
        } catch (const RunStop& error) {
            stopped = true;
            stop = error.what();
        } catch (const platform::StoreError& error) {
            if (error.code() != platform::StoreErrorCode::RecordLocked) {
                throw;
            }
            // A row of the member's (its membership on a screen elsewhere) is held: the
            // member's work is rolled back whole and the run goes on without it.
            m_log.drop();
            m_notices.clear();
            m_clearCard.clear();
            const std::string busy = std::string(kClubInUseText) + std::to_string(picked[n].ocnum) +
                                     std::string(kClubInUseTail);
            notice(busy);
            m_log.line(busy);
        }
        if (stopped) {
            m_log.drop();
            m_clearCard.clear();
            m_notices.clear();
            wait.clear();
            if (!stop.empty()) {
                m_s.ui().message(stop);
                m_log.line(stop);
            }
            releaseAll(picked, n + 1);  // the member's own went with its work
            return -1;
        }
        showNotices();
    }
    if (progress) {
        (void)progress->update(static_cast<long long>(picked.size()));
    }
    wait.clear();
    (void)clubrep(m_s, m_run.currbatchno);
    if (m_run.exceptions > 0) {
        (void)showRunExceptions(m_s, m_run.currbatchno, kExceptionsQuestion);
    }
    const std::string done =
        "Process complete.  " + std::to_string(m_added) + " orders were added.";
    m_s.ui().message(done);
    m_log.line(done);
    return 0;
}

}  // namespace

int clubaddo(core::Session& session, ClubRun& run) {
    const std::string selected = session.selected();
    ClubRunner runner(session, run);
    const int result = runner.run();
    session.select(selected);
    return result;
}

}  // namespace quorvane::clubs
