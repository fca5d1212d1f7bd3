/*
 * Moves completed orders, with their lines, payments, gift certificates, batches and shipping
 * rows, from the live tables into tables kept per calendar year. Run::run drives one archive: it
 * raises the force-out flag, takes the tables exclusively, and for a year that has orders calls
 * prepareYear and then moveYear, which calls moveOrder for one order at a time. A move is an
 * INSERT into the year table followed by a delete mark on the live row, and the tables are packed
 * afterwards. Orders are committed in batches through m_pending, so a cancelled run keeps what it
 * has moved. The screen and the run share the counters and the cancel flag that EscPressed sets.
 */
#include "maintenance/archive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/table_open.h"
#include "platform/crash_point.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::maintenance {

using platform::Connection;
using platform::Database;
using platform::Date;
using platform::Statement;
using platform::Table;
using platform::TableSchema;
using platform::Value;
using platform::ValueKind;

namespace {

/// Writes `cfg.forceout`, read fresh; a session without the field changes nothing.
void setForceout(core::Session& session, bool on) {
    // Uses the session's open cfg table when there is one and otherwise opens it separately; apart
    // then owns that table until the function returns.
    Table* cfg = session.area("cfg");
    std::unique_ptr<Table> apart;
    if (cfg == nullptr) {
        apart = core::openApart(session, session.store().installation().folder(), "cfg",
                                "cfg_forceout");
        cfg = apart.get();
    }
    if (cfg == nullptr || !cfg->record().has("forceout")) {
        return;
    }
    // The work area may be the session's own, so its position is saved before goTop and restored
    // at the end.
    Table::Position here = cfg->position();
    cfg->goTop();
    if (!cfg->eof()) {
        cfg->replace("forceout", Value(on));
        // Set only after the stored field was written, so the session's flag follows what this
        // session last wrote.
        session.dataSet.forceoutRaised = on;
    }
    cfg->restore(here);
}

/// Each line after a line break, written through at once so a run that dies leaves what
/// it had done in the log.
class ArchiveLog {
public:
    // Truncation means that a run replaces the log of the one before. Binary mode keeps line
    // breaks as a single newline character.
    explicit ArchiveLog(const std::filesystem::path& path)
        : m_out(path, std::ios::binary | std::ios::trunc) {}
    void line(const std::string& text) {
        m_out << '\n' << text;
        m_out.flush();
    }

private:
    std::ofstream m_out;
};

/// One of the nine tables: its live stored table and its year's, and the fields they share.
struct MovedTable {
    const TableSchema* schema = nullptr;
    std::string live;     // "schema.name__all"
    std::string year;     // "schema.y<year>__name__all"
    std::string columns;  // the shared columns, comma-separated
};

// Names the stored table itself, in which rows marked deleted are still present. Statements over
// it therefore test _deleted themselves unless they pick a row by its _recno.
std::string fullTable(const Database& db, const TableSchema& schema) {
    return db.qualified(db.physicalName(schema) + "__all");
}

/// The columns both stored tables have, in the year table's order: a copy by field name
/// drops what the year table lacks and leaves blank what the live table lacks.
std::string sharedColumns(const Database& live, const Database& year, const TableSchema& schema) {
    const std::vector<std::string> liveColumns = live.liveColumns(schema);
    const std::set<std::string> have(liveColumns.begin(), liveColumns.end());
    std::string list;
    for (const std::string& column : year.liveColumns(schema)) {
        // Row numbers and delete marks are not carried over. With live columns a, b, c and year
        // columns c, a, d the result is "c, a".
        if (column == "_recno" || column == "_deleted" || !have.contains(column)) {
            continue;
        }
        list += (list.empty() ? "" : ", ") + column;
    }
    return list;
}

/// A candidate order of a year.
struct Candidate {
    int64_t ordernum = 0;
    std::string odrType;
    int64_t backodrnum = 0;
    int64_t paynum = 0;
};

}  // namespace

/// One press of "Archive".
class ArchiveScreen::Run {
public:
    // Members are initialised in the order of their declaration, so m_data must stay declared
    // before m_conn, and m_conn before m_dialect.
    Run(ArchiveScreen& screen, core::Session& session)
        : m_screen(screen),
          m_session(session),
          m_ui(session.ui()),
          m_data(*core::folderDatabase(session, session.dataSet.datadir)),
          m_conn(m_data.connection()),
          m_dialect(m_conn.dialect()) {}

    void run();

private:
    bool cancelled() const { return m_screen.cancelrequested; }
    std::string now() const { return m_session.clock().now().toMdy(); }
    // Needs m_log, which run() creates after the tables are held exclusively; calling it earlier
    // would dereference an empty optional.
    void log(const std::string& text) { m_log->line(text + " " + now()); }
    // Leaves cancelrequested as it is, because run() still reads it to choose the packing question
    // and the closing texts.
    void endEscape() {
        m_screen.cancelmsg.clear();
        m_screen.m_running = false;
    }
    const TableSchema& schema(std::string_view name) const {
        return m_session.store().registry().get(std::string(name));
    }
    std::string live(std::string_view name) const { return fullTable(m_data, schema(name)); }
    // The name without "__all". Queries over it carry no _deleted test of their own, unlike those
    // over live().
    std::string liveView(std::string_view name) const {
        return m_data.qualified(m_data.physicalName(schema(name)));
    }
    int64_t count(const std::string& where, const std::vector<Value>& params) {
        return m_conn.queryInt("SELECT COUNT(*) FROM " + liveView("orders") + " WHERE " + where,
                               params)
            .value_or(0);
    }

    bool openExclusive();
    bool openShared();
    /// One of the nine tables opened shared in its work area; false when refused.
    bool openOneShared(std::string_view name);
    void prepareYear(int y);
    void moveYear(int y, Date from, Date to);
    bool moveOrder(const Candidate& candidate, int y);
    void commitPending();
    void pack();

    ArchiveScreen& m_screen;
    core::Session& m_session;
    platform::Ui& m_ui;
    Database& m_data;
    Connection& m_conn;
    const platform::Dialect& m_dialect;
    std::unique_ptr<Table> m_ordrhist;
    std::optional<ArchiveLog> m_log;
    // The open batch: moveYear starts it before an order is moved and commitPending closes it.
    // m_pendingOrders counts the orders moved since the last commit.
    std::optional<platform::Transaction> m_pending;
    int m_pendingOrders = 0;
    /// The year's prepared moves, by name.
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> m_moves;
};

// Closes this session's own shared copies first, since they would stand in the way of an exclusive
// opening, and remembers which were open so that a refusal can bring back just those.
bool ArchiveScreen::Run::openExclusive() {
    std::vector<std::string> wasOpen;
    for (std::string_view name : kArchiveTables) {
        if (m_session.area(name) != nullptr) {
            wasOpen.emplace_back(name);
            core::closedbf(m_session, name);
        }
    }
    for (std::string_view name : kArchiveTables) {
        if (!core::Open_Exclusive(m_session, m_session.dataSet.datadir + "/" + std::string(name))) {
            // A refused opening leaves the tables as they were: the other session keeps
            // its use and this one gets its shared ones back.
            for (std::string_view opened : kArchiveTables) {
                core::closedbf(m_session, opened);
            }
            for (const std::string& again : wasOpen) {
                (void)openOneShared(again);
            }
            return false;
        }
    }
    return true;
}

// Opens all nine tables, whether or not they were open before the run. It stops at the first
// refusal and leaves the ones opened so far open.
bool ArchiveScreen::Run::openShared() {
    for (std::string_view name : kArchiveTables) {
        core::closedbf(m_session, name);
    }
    for (std::string_view name : kArchiveTables) {
        if (!openOneShared(name)) {
            return false;
        }
    }
    return true;
}

// Turns a store error into false so that callers can carry on; other exceptions pass through.
bool ArchiveScreen::Run::openOneShared(std::string_view name) {
    try {
        m_session.addArea(m_data.open(schema(name), std::string(name), platform::OpenMode::Shared));
        return true;
    } catch (const platform::StoreError&) {
        return false;
    }
}

void ArchiveScreen::Run::prepareYear(int y) {
    // The year's row and tables land before any order moves, in a transaction of their own.
    platform::Transaction tx(m_conn);
    // Relies on the "year" order that run() chose when it opened ordrhist. A year already listed
    // gets no second row.
    if (!m_ordrhist->seek(Value(static_cast<int64_t>(y)), platform::SeekMode::Exact)) {
        log("  First time this year has been archived ");
        platform::Record row(m_ordrhist->schema());
        row.set("year", Value(static_cast<int64_t>(y)));
        row.set("dirname", Value(std::to_string(y)));
        m_ordrhist->append(row);
    }
    Database* year = m_session.store().yearFolder(core::dataSetCode(m_session), y);
    // Thrown before the commit below. moveYear counts on this check when it uses the same folder.
    if (year == nullptr) {
        throw platform::StoreError(platform::StoreErrorCode::InvalidPath,
                                   "no year folder " + std::to_string(y));
    }
    if (!year->hasTable(schema("orders"))) {
        log("  Creating directory - " + std::to_string(y) + " ");
        m_ui.showWait("Creating directory ...");
        log("  Creating empty tables in archive directory ");
    }
    // A year that has its orders table but lacks another of the nine gets the missing one;
    // the rows already there stay.
    for (std::string_view name : kArchiveTables) {
        if (!year->hasTable(schema(name))) {
            year->createTable(schema(name));
        }
    }
    tx.commit();
}

// Does nothing to the database when no batch is open, so moveYear can call it after its loop in
// any case.
void ArchiveScreen::Run::commitPending() {
    if (m_pending) {
        m_pending->commit();
        m_pending.reset();
    }
    m_pendingOrders = 0;
}

void ArchiveScreen::Run::moveYear(int y, Date from, Date to) {
    log("  Building temp table for " + std::to_string(y) + " ");
    m_ui.showWait("Creating temp table of ORDERS records for " + std::to_string(y) + " ...");
    // The candidates are read into memory first, so the query is finished before moves begin to
    // change the table it reads.
    std::vector<Candidate> candidates;
    {
        auto st = m_conn.prepare("SELECT ordernum, odr_type, backodrnum, paynum FROM " +
                                 liveView("orders") + " WHERE completed = ? AND odr_date >= " +
                                 m_dialect.dateParameter() + " AND odr_date <= " +
                                 m_dialect.dateParameter() + " ORDER BY _recno");
        st->bindAll({Value(true), Value(from), Value(to)});
        while (st->step()) {
            // The type is trimmed on the right so that a blank-padded "B" still equals "B" in the
            // test below.
            candidates.push_back(Candidate{st->columnInt(0), platform::rtrim(st->columnText(1)),
                                           st->columnInt(2), st->columnInt(3)});
        }
    }
    log("  Checking for unprocessed backorders ");
    m_ui.showWait("Checking for unprocessed backorders ...");
    std::vector<Candidate> left;
    {
        auto main = m_conn.prepare("SELECT completed FROM " + liveView("orders") +
                                   " WHERE ordernum = ? ORDER BY _recno");
        for (const Candidate& c : candidates) {
            // Returning here needs no commit, because no batch has been started for this year yet.
            if (cancelled()) {
                return;
            }
            // An order that points to a backorder waits while that backorder is live and not
            // completed. If order 100 names 120 and 120 is still open, 100 stays; if 120 is
            // completed or no longer found, 100 may go.
            if (c.odrType != "B" && c.backodrnum != 0) {
                main->reset();
                main->bind(1, Value(c.backodrnum));
                const bool held = main->step() && !main->column(0, ValueKind::Logical).logical();
                main->reset();
                if (held) {
                    continue;
                }
            }
            left.push_back(c);
        }
    }
    if (left.empty()) {
        return;
    }
    // Replaces the count taken in run() with the number of orders left after the backorder check.
    // moveOrder may still hold some of them back.
    m_screen.yearcnt = static_cast<int64_t>(left.size());

    // prepareYear must have run for this year: it has made sure that the folder exists and that
    // the nine tables are in it.
    const Database* year = m_session.store().yearFolder(core::dataSetCode(m_session), y);
    std::map<std::string, MovedTable, std::less<>> tables;
    for (std::string_view name : kArchiveTables) {
        const TableSchema& s = schema(name);
        tables.emplace(std::string(name),
                       MovedTable{&s, fullTable(m_data, s), fullTable(*year, s),
                                  sharedColumns(m_data, *year, s)});
    }
    m_moves.clear();
    // Builds an INSERT ... SELECT from live to year table over the shared columns; the row order
    // of the live table is kept.
    const auto copy = [&](const std::string& name, const std::string& where) {
        const MovedTable& t = tables.at(name);
        return m_conn.prepare("INSERT INTO " + t.year + " (" + t.columns + ") SELECT " +
                              t.columns + " FROM " + t.live + " WHERE " + where +
                              " ORDER BY _recno");
    };
    // The delete mark is the first parameter, so callers pass it ahead of the values of the WHERE
    // clause.
    const auto drop = [&](const std::string& name, const std::string& where) {
        return m_conn.prepare("UPDATE " + tables.at(name).live + " SET _deleted = ? WHERE " +
                              where);
    };
    const std::string liveLines = "SELECT itemnum FROM " + live("items") +
                                  " WHERE ordernum = ? AND NOT _deleted";
    m_moves.emplace("stamp", m_conn.prepare("UPDATE " + live("orders") +
                                            " SET archdate = ? WHERE _recno = ?"));
    m_moves.emplace("copy.orders", copy("orders", "_recno = ?"));
    m_moves.emplace("drop.orders", drop("orders", "_recno = ?"));
    // Certificates are found through the order's undeleted item lines. They must therefore be
    // copied and dropped before the items are, or the subquery would find nothing.
    const std::string certs = "NOT _deleted AND gc_itemnum IN (" + liveLines + ")";
    m_moves.emplace("copy.giftcert", copy("giftcert", certs));
    m_moves.emplace("drop.giftcert", drop("giftcert", certs));
    m_moves.emplace("copy.items", copy("items", "ordernum = ? AND NOT _deleted"));
    m_moves.emplace("drop.items", drop("items", "ordernum = ? AND NOT _deleted"));
    // Takes the payment's row number, then its paynum. The NOT EXISTS keeps a payment that the
    // year already holds from being copied again.
    m_moves.emplace("copy.payments",
                    copy("payments", "_recno = ? AND NOT EXISTS (SELECT 1 FROM " +
                                         tables.at("payments").year +
                                         " WHERE paynum = ? AND NOT _deleted)"));
    m_moves.emplace("drop.payments", drop("payments", "_recno = ?"));
    for (const char* name : {"ccbatch", "prbatch", "abship", "upsship"}) {
        m_moves.emplace(std::string("copy.") + name, copy(name, "ordernum = ? AND NOT _deleted"));
        m_moves.emplace(std::string("drop.") + name, drop(name, "ordernum = ? AND NOT _deleted"));
    }
    m_moves.emplace("copy.fdxtknos", copy("fdxtknos", "fd_orderno = ? AND NOT _deleted"));
    m_moves.emplace("drop.fdxtknos", drop("fdxtknos", "fd_orderno = ? AND NOT _deleted"));
    m_moves.emplace("payment",
                    m_conn.prepare("SELECT _recno FROM " + live("payments") +
                                   " WHERE paynum = ? AND NOT _deleted ORDER BY _recno"));
    // Finds another live order on the same payment that is not completed or lies outside the year.
    // One such row is enough to hold the order back.
    m_moves.emplace("siblings",
                    m_conn.prepare("SELECT 1 FROM " + liveView("orders") +
                                   " WHERE paynum = ? AND ordernum <> ? AND (completed = ? OR "
                                   "odr_date < " + m_dialect.dateParameter() +
                                   " OR odr_date > " + m_dialect.dateParameter() + ")"));
    // moveOrder reads these columns by position, so the list here and the column numbers there
    // must change together.
    m_moves.emplace("find", m_conn.prepare("SELECT _recno, custnum, odr_total, advert, odr_date, "
                                           "paynum FROM " + liveView("orders") +
                                           " WHERE ordernum = ? ORDER BY _recno"));
    const std::string date = m_dialect.dateParameter();
    const std::string cust = live("cust");
    // Adds one order to the customer's archive totals: 100.00 with an order of 25.50 becomes
    // 125.50, and the order count rises by one. The advert and the last date change only when this
    // order is later than the stored last date; both CASE tests see the value from before the
    // update. MIN(_recno) picks one row if a customer number occurs twice, and with no match
    // nothing is updated.
    m_moves.emplace(
        "cust", m_conn.prepare("UPDATE " + cust + " SET archgross = ROUND(archgross + ?, 2), " +
                               "archodrfrq = archodrfrq + 1, archlstadv = CASE WHEN " + date +
                               " > archlstodt THEN ? ELSE archlstadv END, archlstodt = CASE "
                               "WHEN " + date + " > archlstodt THEN " + date +
                               " ELSE archlstodt END WHERE _recno = (SELECT MIN(_recno) FROM " +
                               cust + " WHERE custnum = ? AND NOT _deleted)"));

    for (const Candidate& c : left) {
        // Called ahead of the cancel test, so a cancel that arrives during the call stops the run
        // before the next order is touched.
        if (m_screen.betweenOrders) {
            m_screen.betweenOrders();
        }
        if (cancelled()) {
            break;
        }
        log("    Processing Order # " + std::to_string(c.ordernum) + " ");
        m_screen.currordernum = c.ordernum;
        // Counts the orders looked at in this year, including those moveOrder refuses; archcnt
        // below counts the ones moved, over all years.
        ++m_screen.curryrcnt;
        if (!m_pending) {
            m_pending.emplace(m_conn);
        }
        if (moveOrder(c, y)) {
            ++m_screen.archcnt;
            ++m_pendingOrders;
            // Reached after the order's statements have run but before the batch is committed.
            platform::crashPoint(std::string(kArchiveCrashPointPrefix) +
                                 std::to_string(m_screen.archcnt));
            // With ordersPerCommit at 50 the batch closes at the 50th moved order; zero or a
            // negative value is raised to 1, which commits after each one.
            if (m_pendingOrders >= std::max(1, m_screen.ordersPerCommit)) {
                commitPending();
            }
        }
    }
    // Commits the last, partly filled batch. A cancel leaves the loop by break and comes here too,
    // so orders already moved stay moved.
    commitPending();
    m_moves.clear();
}

// Moves one order with its related rows inside the caller's transaction. The checks that return
// false come before the first write, so a refused order leaves nothing behind in the batch.
bool ArchiveScreen::Run::moveOrder(const Candidate& c, int y) {
    const auto run = [](Statement& st, const std::vector<Value>& params) {
        st.reset();
        st.bindAll(params);
        st.step();
        st.reset();
    };
    const auto st = [this](const char* name) -> Statement& { return *m_moves.at(name); };
    // A payment shared by several orders can't be split between years. If orders 100 and 101 share
    // one and 101 is dated in the next year, 100 stays live for now.
    if (c.paynum > 0) {
        Statement& siblings = st("siblings");
        siblings.reset();
        siblings.bindAll({Value(c.paynum), Value(c.ordernum), Value(false), Value(Date(y, 1, 1)),
                          Value(Date(y, 12, 31))});
        const bool held = siblings.step();
        siblings.reset();
        if (held) {
            return false;
        }
    }
    Statement& find = st("find");
    find.reset();
    find.bind(1, Value(c.ordernum));
    if (!find.step()) {
        find.reset();
        return false;
    }
    // The values are copied out before the reset, which gives up the current row. The parameters
    // of later statements come from these copies.
    const int64_t recno = find.columnInt(0);
    const Value custnum(find.columnInt(1));
    const Value odrTotal = find.column(2, ValueKind::Number, 2);
    const Value advert(platform::rtrim(find.columnText(3)));
    const Value odrDate = find.column(4, ValueKind::Date);
    const int64_t paynum = find.columnInt(5);
    find.reset();
    const Value ordernum(c.ordernum);
    const Value deleted(true);

    // Stamped on the live row before the copy, so that the archived row carries the archive date
    // where the year table has that column.
    run(st("stamp"), {Value(m_session.clock().today()), Value(recno)});
    run(st("copy.orders"), {Value(recno)});
    run(st("copy.giftcert"), {ordernum});
    run(st("drop.giftcert"), {deleted, ordernum});
    run(st("copy.items"), {ordernum});
    run(st("drop.items"), {deleted, ordernum});
    // When an earlier order of the same payment has already moved it, no undeleted live row is
    // found and this step is skipped.
    if (paynum > 0) {
        Statement& payment = st("payment");
        payment.reset();
        payment.bind(1, Value(paynum));
        const std::optional<int64_t> payRecno =
            payment.step() ? std::optional<int64_t>(payment.columnInt(0)) : std::nullopt;
        payment.reset();
        if (payRecno) {
            run(st("copy.payments"), {Value(*payRecno), Value(paynum)});
            run(st("drop.payments"), {deleted, Value(*payRecno)});
        }
    }
    // These five are tied to the order by its number alone, so one copy and one delete mark with
    // the same parameter serve for each.
    for (const char* name : {"ccbatch", "prbatch", "abship", "upsship", "fdxtknos"}) {
        run(*m_moves.at(std::string("copy.") + name), {ordernum});
        run(*m_moves.at(std::string("drop.") + name), {deleted, ordernum});
    }
    // Parameters in the order of the statement's text: the total, the date for the advert test,
    // the advert, the date for the last-date test, the new last date, the customer.
    run(st("cust"), {odrTotal, odrDate, advert, odrDate, odrDate, custnum});
    // The order's own row is marked last, by its row number, after the rows that belong to it have
    // been handled.
    run(st("drop.orders"), {deleted, Value(recno)});
    return true;
}

void ArchiveScreen::Run::pack() {
    log("  Packing 'live' tables ");
    for (std::string_view name : kArchiveTables) {
        std::string upper(name);
        // The cast to unsigned char is needed because toupper is undefined for negative values;
        // the capitals are for the wait text.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        m_ui.showWait("Packing " + upper + " table ...");
        m_data.pack(schema(name));
    }
    m_ui.clearWait();
}

// Runs the archive from the date checks to the history row. The steps depend on their order:
// questions, exclusive opening, the years, packing, shared reopening, history.
void ArchiveScreen::Run::run() {
    ArchiveScreen& s = m_screen;
    s.cancelrequested = false;
    s.focusCutoff = false;
    // A blank start date means the beginning of 1980, which sets the first year of the loop below.
    const Date begin = s.begdate.isEmpty() ? Date(1980, 1, 1) : s.begdate;
    if (s.enddate.isEmpty()) {
        m_ui.message(std::string(kArchiveNoCutoffText));
        s.focusCutoff = true;
        return;
    }
    // Raised before the user is asked to get others out. The return paths below lower it again,
    // and a new return has to do the same.
    setForceout(m_session, true);
    m_ui.message(std::string(kArchiveUsersOutText));
    if (!m_ui.yesno("Archive all completed orders entered through " + s.enddate.toMdy() + "?")) {
        setForceout(m_session, false);
        return;
    }
    if (m_ui.yesno(std::string(kArchiveCountQuestion))) {
        s.totalcnt = count("completed = ? AND odr_date <= " + m_dialect.dateParameter(),
                           {Value(true), Value(s.enddate)});
        if (s.totalcnt == 0) {
            m_ui.message(std::string(kArchiveNothingText));
            setForceout(m_session, false);
            return;
        }
    } else {
        // Not a real count: the user declined the counting, and the value merely differs from
        // zero, which would mean nothing to archive.
        s.totalcnt = 1;
    }
    s.cancelmsg = std::string(kArchiveCancelHint);
    s.m_running = true;
    // For failures up to the exclusive opening, when no order has been moved and there is nothing
    // to pack or to enter in the history.
    const auto fail = [&](std::string_view text) {
        endEscape();
        m_ui.clearWait();
        m_ui.message(std::string(text));
        setForceout(m_session, false);
    };
    m_ordrhist = core::openApart(m_session, m_session.dataSet.datadir, "ordrhist", "ordrhist",
                                 "year");
    if (m_ordrhist == nullptr) {
        fail(kArchiveOrdrhistText);
        return;
    }
    if (cancelled()) {
        fail(kArchiveAbortedText);
        return;
    }
    if (!openExclusive()) {
        fail(kArchiveExclusiveText);
        return;
    }
    m_log.emplace(std::filesystem::path(m_session.dataSet.tempdir) / std::string(kArchiveLogName));
    m_log->line("Starting Archive " + now());
    s.archcnt = 0;

    // The range is cut at year ends. A start on 10 May and a cutoff on 31 March two years later
    // give 10 May to 31 December, one whole year, then 1 January to 31 March.
    for (int y = begin.year(); y <= s.enddate.year(); ++y) {
        if (cancelled()) {
            break;
        }
        s.yearcnt = 0;
        s.curryrcnt = 0;
        s.currordernum = 0;
        s.year = y;
        const Date from = std::max(begin, Date(y, 1, 1));
        const Date to = std::min(s.enddate, Date(y, 12, 31));
        log("  Processing " + from.toMdy() + " - " + to.toMdy() + " ");
        s.yearcnt = count("completed = ? AND odr_date >= " + m_dialect.dateParameter() +
                              " AND odr_date <= " + m_dialect.dateParameter(),
                          {Value(true), Value(from), Value(to)});
        // Skipped before prepareYear, so a year without completed orders gets no ordrhist row and
        // no tables.
        if (s.yearcnt == 0) {
            continue;
        }
        if (cancelled()) {
            break;
        }
        prepareYear(y);
        log("  Opening archive tables ");
        moveYear(y, from, to);
        log("  Closing archive tables ");
    }
    // From here Esc has no effect, since EscPressed checks m_running. The answer of cancelled()
    // therefore stays the same through packing, log and final message.
    endEscape();
    m_ui.clearWait();

    // Packing happens while the tables are still held exclusively, before openShared. A finished
    // run packs without asking; a cancelled one leaves the choice to the user.
    if (!cancelled()) {
        pack();
    } else if (m_ui.yesno(std::string(kArchivePackQuestion))) {
        pack();
    } else {
        m_ui.message(std::string(kArchiveNoPackText));
    }
    if (!openShared()) {
        m_ui.message(std::string(kArchiveSharedText));
        setForceout(m_session, false);
        return;
    }
    setForceout(m_session, false);
    std::unique_ptr<Table> archhist =
        core::openApart(m_session, m_session.dataSet.datadir, "archhist", "archhist");
    if (archhist == nullptr) {
        m_ui.message(std::string(kArchiveArchhistText));
        return;
    }
    // A cancelled run is entered too, with the number of orders it had moved by then.
    platform::Record row(archhist->schema());
    row.set("archdate", Value(m_session.clock().today()));
    row.set("cutoffdt", Value(s.enddate));
    row.set("archodrcnt", Value(s.archcnt));
    archhist->append(row);
    archhist.reset();
    const std::string n = std::to_string(s.archcnt);
    m_log->line((cancelled() ? "ARCHIVE CANCELLED - " : "Archive Completed - ") + n +
                " Orders archived " + now());
    m_log.reset();
    m_ui.messblue(cancelled() ? "Archive was cancelled.\n\n" + n + " orders were successfully archived."
                              : n + " orders were successfully archived.");
}

// The grid keeps a reference to the table, not the table itself, so the caller must keep it open
// for as long as the grid is shown.
ArchiveHistoryBrowse::ArchiveHistoryBrowse(core::Session& session, Table& table)
    : TableGrid(session, std::string(kFormName), "archhist", [&table] { return &table; }) {
    core::TableGridRules rules;
    rules.readOnly = true;
    setRules(std::move(rules));
}

ArchiveScreen::ArchiveScreen(core::Session& session) : m_session(session) {
    platform::WaitNotice wait(session.ui(), "Setting up for archiving, please wait ... ");
    // Proposes a cutoff 90 days before today, which leaves recent orders live unless the user
    // changes it.
    enddate = session.clock().today().addDays(-90);
    Database* data = core::folderDatabase(session, session.dataSet.datadir);
    const TableSchema* orders = session.store().registry().find("orders");
    // Without an orders table there is no start date to propose, and the screen opens with the
    // cutoff alone.
    if (data == nullptr || orders == nullptr || !data->hasTable(*orders)) {
        return;
    }
    auto st = data->connection().prepare("SELECT odr_date FROM " +
                                         data->qualified(data->physicalName(*orders)) +
                                         " WHERE completed = ? ORDER BY odr_date, _recno");
    st->bind(1, Value(true));
    // The first row in date order is the oldest completed order, so its date becomes the proposed
    // start.
    if (st->step()) {
        begdate = st->column(0, ValueKind::Date).date();
    }
}

// A new Run for each press keeps the transaction, the prepared statements and the log from being
// shared between two archives.
void ArchiveScreen::ArchData() {
    guarded([this] {
        Run run(*this, m_session);
        run.run();
    });
}

// Only raises a flag; the run tests it between years and orders, so an order being moved is
// finished first. Outside a run the key does nothing.
void ArchiveScreen::EscPressed() {
    if (!m_running) {
        return;
    }
    m_session.ui().showWait("Cancelling...");
    cancelrequested = true;
}

void ArchiveScreen::browseHistory() {
    guarded([this] {
        std::unique_ptr<Table> archhist =
            core::openApart(m_session, m_session.dataSet.datadir, "archhist", "archhist");
        if (archhist == nullptr) {
            m_session.ui().message(std::string(kArchiveArchhistText));
            return;
        }
        // Declared after archhist, so the grid is destroyed before the table it refers to.
        ArchiveHistoryBrowse grid(m_session, *archhist);
        m_session.screens().show(grid);
    });
}

void registerArchiveModule(core::Modules& modules) {
    // Arguments are ignored. The screen is built anew per call, so its proposed dates are worked
    // out again.
    modules.add("archive", [](core::Session& session, const std::vector<Value>&) {
        ArchiveScreen screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::maintenance
