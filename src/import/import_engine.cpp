#include "import/import_engine.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/customer_matching.h"
#include "import/import_clubs.h"
#include "import/import_exceptions.h"
#include "import/imported_orders.h"
#include "import/shipto_customers.h"
#include "import/staging.h"
#include "inventory/inventory_log.h"
#include "inventory/stock_counters.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/lock_manager.h"
#include "platform/store/row_select.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "platform/ui/ui.h"

namespace quorvane::import {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kPrograms = "import_orders_programs";
/// The most staged rows whose locks a pass holds at once.
constexpr size_t kHeldStagedRows = 500;
/// The refusal of a row whose order step failed without saying why.
constexpr std::string_view kOrderFailedText = "Could not add order record for Order.";

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

bool customerOnly(std::string_view reason) {
    return reason == "PROSPECT ONLY" || reason == "CATALOG REQUEST" || reason == "CUSTOMER SERVICE";
}

Table& stagingTable(core::Session& session, std::string_view name) {
    if (Table* held = session.area(name); held != nullptr) {
        return *held;
    }
    return core::storedTable(session, name);
}

/// Keeps a data-set table open under its own name while it lives, so the look-ups that
/// open it when it is closed (and close it again) open it once for the run.
class KeptOpen {
public:
    KeptOpen(core::Session& session, std::string_view name) : m_session(session), m_name(name) {
        if (session.area(m_name) != nullptr) {
            return;
        }
        const std::string selected = session.selected();
        core::OPENTABLE(session, m_name, session.dataSet.datadir, core::ModeClause::SHARED);
        session.select(selected);
        m_opened = session.area(m_name) != nullptr;
    }
    ~KeptOpen() {
        if (m_opened) {
            (void)m_session.closeArea(m_name);
        }
    }
    KeptOpen(const KeptOpen&) = delete;
    KeptOpen& operator=(const KeptOpen&) = delete;

private:
    core::Session& m_session;
    std::string m_name;
    bool m_opened = false;
};

/// The process row the run is for, as read when the run starts.
struct Process {
    int64_t recno = 0;
    std::string name;
    std::string impCode;
    bool dedup = false;
    bool useExNos = false;
};

Process processAt(Table& programs) {
    Process process;
    if (programs.eof()) {
        return process;
    }
    process.recno = programs.recno();
    process.name = trimmed(programs.get("process"));
    process.impCode = trimmed(programs.get("imp_code"));
    std::string dedup = platform::upper(trimmed(programs.get("dedup")));
    process.dedup = dedup == "YES";
    process.useExNos = platform::logicalOf(programs.get("use_ex_nos"));
    return process;
}

/// What the decisions before a row's write came to.
enum class Decision {
    Write,   // write the row
    Defer,   // wait for pass 2
    Refuse,  // refused before any write
};

/// One run of the passes and the closing, for a new run or the finish of an interrupted one.
class EngineRun {
public:
    EngineRun(ImportRun& run, Process process)
        : m_run(run),
          m_session(run.session),
          m_apart(run.session),
          m_process(std::move(process)),
          m_orders(stagingTable(m_session, kImportOrders)),
          m_items(stagingTable(m_session, kImportItems)) {
        (void)m_orders.setOrder("ordernum");
        (void)m_items.setOrder("ordernum");
        for (m_orders.goTop(); !m_orders.eof(); m_orders.skip()) {
            ++m_total;
            m_seq = std::max(m_seq, platform::integerOf(m_orders.get("imp_seq")));
        }
    }

    /// Both passes; false when the user cancelled (the run is then left to be finished).
    bool passes();
    /// The closing transaction and what follows it.
    void close();

private:
    std::vector<int64_t> rowsToDo(bool secondPass);
    void rowSteps(int64_t recno);
    Decision decide(bool& writeCustomer, std::string& refusal);
    void writeRow(bool writeCustomer);
    /// Writes the current row back with its outcome, in the open transaction.
    void putBack(bool done, const RunCounts& before, int64_t rowFirst, int64_t rowLast);
    /// Writes the current row alone (deferred or refused) in a transaction of its own.
    void writeAlone(bool done);
    void refuse(std::string_view message);
    platform::Connection& connection() { return m_orders.database().connection(); }

    ImportRun& m_run;
    core::Session& m_session;
    core::ReusedApartTables m_apart;  // the look-ups of every row open their tables once
    KeptOpen m_methods{m_session, "pmtmthds"};  // the card type of every order's card
    Process m_process;
    Table& m_orders;
    Table& m_items;
    std::unique_ptr<platform::Progress> m_progress;
    int64_t m_total = 0;  // rows in import_orders
    int64_t m_seq = 0;    // the last row written, in the order the rows were written
    int64_t m_recno = 0;  // the current row
};

std::vector<int64_t> EngineRun::rowsToDo(bool secondPass) {
    std::vector<int64_t> rows;
    // The steps share the staging tables' work areas and may have moved their order.
    (void)m_orders.setOrder("ordernum");
    for (m_orders.goTop(); !m_orders.eof(); m_orders.skip()) {
        if (!platform::logicalOf(m_orders.get("import")) ||
            platform::logicalOf(m_orders.get("imp_done"))) {
            continue;
        }
        if (secondPass && !platform::logicalOf(m_orders.get("secondpass"))) {
            continue;
        }
        rows.push_back(m_orders.recno());
    }
    return rows;
}

bool EngineRun::passes() {
    m_progress = m_session.ui().progress("Import Orders", m_total, true);
    // The run stands on no stock record: its stock moves give the place back without a read.
    inventory::leaveStockRecordsPastEnd(m_session);
    // The run's stock moves share one reading of the inventory log switch.
    const inventory::KeptInventoryLogSwitch logSwitch(m_session);
    for (bool second : {false, true}) {
        m_run.firstPass = !second;
        const std::vector<int64_t> rows = rowsToDo(second);
        // The pass's staged lines in one reading; the rows' steps take theirs from it.
        m_run.passLines.reset();
        m_run.lines.reset();
        if (!rows.empty()) {
            m_run.passLines = stagedLinesByOrder(m_session);
        }
        // The pass holds the locks of a run of its rows at a time, taken in one request and
        // given back in one, so a row's outcome is written under its lock with no request of
        // its own. A run is bounded: every lock held takes room in the server's lock table,
        // which the other users' locks share. When one is refused, each row of that run takes
        // its own lock, as it would alone.
        std::optional<platform::HeldRecordLocks> held;
        for (size_t at = 0; at < rows.size(); ++at) {
            if (at % kHeldStagedRows == 0) {
                held.reset();
                const auto first = rows.begin() + static_cast<std::ptrdiff_t>(at);
                const std::vector<int64_t> run(
                    first, first + static_cast<std::ptrdiff_t>(
                                       std::min(kHeldStagedRows, rows.size() - at)));
                try {
                    held.emplace(m_orders, run);
                } catch (const platform::StoreError& error) {
                    if (error.code() != platform::StoreErrorCode::RecordLocked) {
                        throw;
                    }
                }
            }
            const int64_t recno = rows[at];
            rowSteps(recno);
            if (m_progress->cancelled()) {
                m_run.passLines.reset();
                m_progress.reset();
                m_session.ui().clearWait();
                return false;
            }
        }
        m_run.passLines.reset();
    }
    m_progress.reset();
    return true;
}

void EngineRun::rowSteps(int64_t recno) {
    if (!m_orders.go(recno)) {
        return;
    }
    m_recno = recno;
    m_run.row = m_orders.record();
    m_run.savedOrder = 0;
    m_run.savedBackOrder = 0;
    m_run.savedClub = 0;
    m_run.orderCustomer = 0;
    m_run.shipToCustomer = 0;
    m_run.backOrderFlag = false;
    m_run.inStockFlag = false;
    m_run.customerDecision = {};
    m_run.madeCustomer = 0;
    m_run.madeCustomerState.clear();
    m_run.shipToDecision = {};
    m_run.refusal.clear();
    cleanUpStagedRow(*m_run.row);
    m_run.lines.reset();
    // Every line the row logs waits for the row's commit.
    m_run.dropLog();
    m_run.holdLog = true;
    try {
        bool writeCustomer = false;
        std::string refusal;
        switch (decide(writeCustomer, refusal)) {
            case Decision::Defer:
                m_run.row->set("secondpass", Value(true));
                writeAlone(false);
                return;
            case Decision::Refuse:
                refuse(refusal);
                writeAlone(true);
                return;
            case Decision::Write:
                break;
        }
        writeRow(writeCustomer);
    } catch (...) {
        m_run.dropLog();
        throw;
    }
}

Decision EngineRun::decide(bool& writeCustomer, std::string& refusal) {
    Record& row = *m_run.row;
    const int64_t ordernum = platform::integerOf(row.get("ordernum"));
    const std::string reason = trimmed(row.get("callreason"));
    const bool onlyCustomer = customerOnly(reason);

    // An order imported before, under the form its other-order number is stored in.
    const std::string refno = trimmed(row.get("refno"));
    if (!refno.empty() && platform::integerOf(row.get("ds_orderno")) == 0) {
        const std::string stored = storedOtherOrderNumber(m_session.startup.versioncode,
                                                          m_process.impCode, refno, ordernum);
        core::ApartTable orders = core::dataSetApart(m_session, "orders", "_imp", "oth_odrnum");
        if (orders && orders->seek(Value(stored), platform::SeekMode::Exact)) {
            refusal = "Order# " + refno + " exists as # " +
                      std::to_string(platform::integerOf(orders->get("ordernum")));
            m_run.note(refusal);
            return Decision::Refuse;
        }
    }
    if (trimmed(row.get("firstname")).empty() && trimmed(row.get("lastname")).empty() &&
        trimmed(row.get("company")).empty()) {
        m_run.note(kInsufficientCustomerText);
        row.set("pending", Value(true));
        row.set("holdreason", Value(std::string(kInsufficientCustomerText)));
    }
    if (m_run.firstPass) {
        const bool candidates =
            m_process.dedup && need_select_cust(m_session, row, m_run.sourceCode);
        (void)m_session.closeArea("tmpdups");
        if (candidates) {
            return Decision::Defer;
        }
        prepareCustomer(m_run);
        writeCustomer = true;
    } else if (!platform::logicalOf(row.get("custadded"))) {
        prepareCustomer(m_run);
        writeCustomer = true;
    } else {
        m_run.orderCustomer = platform::integerOf(row.get("dvpcustnum"));
    }
    if (onlyCustomer) {
        return Decision::Write;
    }
    if (m_run.firstPass && m_process.dedup && need_select_shipto_cust(m_run)) {
        return Decision::Defer;
    }
    prepareShipTo(m_run);

    // The staged lines' total; the lines are kept for the order step, and the staging
    // table's place is not moved.
    Decimal lines;
    (void)m_items.setOrder("ordernum");
    for (const Record& line : stagedRowLines(m_run)) {
        lines += platform::decimalOf(line.get("ext_cost"));
    }
    if (lines !=
        platform::decimalOf(row.get("subtotal")) + platform::decimalOf(row.get("odr_disc"))) {
        m_run.note(kItemTotalText);
        row.set("pending", Value(true));
        row.set("holdreason", Value(std::string(kItemTotalText)));
    }
    return Decision::Write;
}

void EngineRun::refuse(std::string_view message) {
    m_run.row->set("import", Value(false));
    m_run.row->set("holdreason", Value(std::string(message)));
}

void EngineRun::writeAlone(bool done) {
    platform::Transaction tx(connection());
    putBack(done, m_run.counts, 0, 0);
    tx.commit();
    m_run.flushLog();
}

void EngineRun::putBack(bool done, const RunCounts& before, int64_t rowFirst, int64_t rowLast) {
    Record& row = *m_run.row;
    const RunCounts& now = m_run.counts;
    row.set("imp_done", Value(done));
    if (done) {
        row.set("imp_seq", Value(++m_seq));
        row.set("imp_order", Value(m_run.savedOrder));
        row.set("imp_bkodr", Value(m_run.savedBackOrder));
        row.set("imp_club", Value(m_run.savedClub));
        row.set("imp_first", Value(rowFirst));
        row.set("imp_last", Value(rowLast));
        row.set("imp_nproc", Value(now.processed - before.processed));
        row.set("imp_ncust", Value(now.newCustomers - before.newCustomers));
        row.set("imp_nship", Value(now.newShipToCustomers - before.newShipToCustomers));
        row.set("imp_nodr", Value(now.newOrders - before.newOrders));
        row.set("imp_nbko", Value(now.newBackOrders - before.newBackOrders));
        row.set("imp_nitem", Value(now.newItems - before.newItems));
        row.set("imp_npend", Value(now.pendingOrders - before.pendingOrders));
        row.set("imp_nclub", Value(now.newClubs - before.newClubs));
    }
    // The steps may have moved the staging table; the table still on it needs no second
    // read. Its row is the stored one (read by number, and brought back by every write
    // through it), so only the fields `row` holds otherwise are written.
    if ((m_orders.eof() || m_orders.recno() != m_recno) && !m_orders.go(m_recno)) {
        throw std::runtime_error("The staged order row " + std::to_string(m_recno) +
                                 " is no longer there.");
    }
    const Record& stored = m_orders.record();
    std::vector<std::pair<std::string, Value>> changed;
    if (&row.schema() == &stored.schema()) {
        const auto& fields = row.schema().fields();
        for (int f = 0; f < row.size(); ++f) {
            if (!(row.at(f) == stored.at(f))) {
                changed.emplace_back(fields[static_cast<size_t>(f)].name, row.at(f));
            }
        }
    }
    if (changed.empty()) {
        m_orders.gather(row);
    } else {
        m_orders.replace(changed);
    }
}

void EngineRun::writeRow(bool writeCustomer) {
    Record& row = *m_run.row;
    const std::string reason = trimmed(row.get("callreason"));
    const Record decided = row;
    const size_t heldLog = m_run.pendingLog.size();
    const size_t heldWork = m_run.pendingAfterCommit.size();
    const RunCounts before = m_run.counts;
    // The numbers this row makes, apart from the run's.
    m_run.counts.firstNumber = 0;
    m_run.counts.lastNumber = 0;

    std::string failure;
    bool done = false;
    {
        platform::Transaction tx(connection());
        const auto fail = [&](std::string_view fallback) {
            failure = m_run.refusal.empty() ? std::string(fallback) : m_run.refusal;
        };
        if (writeCustomer && addcust(m_run) != 0) {
            fail(kCustomerFailedText);
        } else if (customerOnly(reason)) {
            m_run.note(reason + " Customer added with Customer# " +
                       std::to_string(m_run.orderCustomer));
            done = true;
        } else if (addshiptocust(m_run) != 0) {
            fail(kShipToFailedText);
        } else if (Update_existing_replishment_clubs(m_run)) {
            done = true;  // the club step refused the row as one seen before
        } else {
            ++m_run.counts.processed;
            m_run.log("");
            m_run.log("Processing order " + std::to_string(m_run.counts.processed) +
                      " for customer " +
                      std::to_string(platform::integerOf(row.get("webcustnum"))));
            int status = 0;
            if (reason == kRepClubOrderReason) {
                status = Add_replishment_club_orders(m_run);
            } else {
                m_run.backOrderFlag = false;
                m_run.inStockFlag = false;
                status = addorderanditems(m_run);
                if (status == 0 && reason == kClubPlusOrderReason) {
                    status = Add_replishment_club_orders(m_run);
                }
            }
            if (status != 0) {
                fail(kOrderFailedText);
            } else {
                done = true;
            }
        }
        if (failure.empty()) {
            const int64_t rowFirst = m_run.counts.firstNumber;
            const int64_t rowLast = m_run.counts.lastNumber;
            putBack(done, before, rowFirst, rowLast);
            tx.commit();
            m_run.counts.firstNumber = before.firstNumber != 0 ? before.firstNumber : rowFirst;
            m_run.counts.lastNumber = rowLast != 0 ? rowLast : before.lastNumber;
        }
    }
    if (failure.empty()) {
        m_run.flushLog();
        if (m_progress) {
            (void)m_progress->update(m_run.counts.processed,
                                     "Processing: " + std::to_string(m_run.counts.processed) +
                                         " of " + std::to_string(m_total) + " Orders.");
        }
        return;
    }
    // Rolled back whole: the row keeps what it was decided as and is refused with the
    // step's message; what the steps logged goes with the rollback.
    m_run.counts = before;
    m_run.madeCustomer = 0;
    m_run.madeCustomerState.clear();
    row = decided;
    m_run.pendingLog.resize(heldLog);
    m_run.pendingAfterCommit.resize(heldWork);
    m_run.note(failure);
    refuse(failure);
    writeAlone(true);
}

void EngineRun::close() {
    core::Session& s = m_session;
    s.ui().clearWait();
    s.setCurrentFolder(s.dataSet.tempdir);
    int64_t exceptions = 0;
    for (m_orders.goTop(); !m_orders.eof(); m_orders.skip()) {
        if (!platform::logicalOf(m_orders.get("import"))) {
            ++exceptions;
        }
    }
    m_run.counts = countsFromOutcomes(s);
    const RunCounts& counts = m_run.counts;
    const bool copyExceptions = exceptions + counts.pendingOrders > 0;
    {
        platform::Transaction tx(connection());
        Table& batches = core::storedTable(s, "import_orders_batches");
        Record batch(batches.schema());
        batch.set("source", Value(m_run.sourceCode));
        batch.set("batchnum", Value(m_run.batchNumber));
        batch.set("impdate", Value(s.clock().now()));
        batch.set("imported", Value(counts.newOrders));
        batch.set("pending", Value(counts.pendingOrders));
        batch.set("notimport", Value(exceptions));
        batch.set("first_odr", Value(counts.firstNumber));
        batch.set("last_odr", Value(counts.lastNumber));
        (void)batches.append(batch);
        Table& programs = core::storedTable(s, kPrograms);
        if (m_process.recno != 0 && programs.go(m_process.recno)) {
            programs.replace(
                {{"lastrun", Value(s.clock().now())}, {"lastimport", Value(counts.newOrders)}});
            programs.add("total", Value(Decimal(counts.newOrders)));
        }
        if (copyExceptions) {
            platform::WaitNotice wait(s.ui(), std::string(kExceptionsProgressText));
            (void)copyImportExceptions(s, m_run.batchNumber);
        }
        closeImportRunRecord(s, m_run.batchNumber);
        tx.commit();
    }
    if (m_process.useExNos) {
        for (const auto& [table, field] :
             {std::pair{"cust", "custnum"}, std::pair{"orders", "ordernum"},
              std::pair{"items", "itemnum"}, std::pair{"payments", "paynum"}}) {
            (void)core::Update_RECNOS_Table_With_Latest_Number(s, table, field);
        }
    }
    s.ui().messbig(importSummaryText(counts, exceptions));
    {
        platform::WaitNotice wait(s.ui(), std::string(kSpecialSkuProgressText));
        (void)specialSkuReport(s);
    }
    if (copyExceptions && s.ui().yesno(std::string(kPrintExceptionsQuestion))) {
        ImportExceptionsOrdersReport form(s);
        s.screens().show(form);
        form.rethrowPending();
    }
    s.ui().clearWait();
    s.locks().releaseAll();
}

}  // namespace

int import_orders(ImportRun& run) {
    core::Session& s = run.session;
    run.counts = {};
    run.firstPass = true;
    run.orderCustomer = 0;
    run.shipToCustomer = 0;
    run.savedOrder = 0;
    run.savedBackOrder = 0;
    run.savedClub = 0;
    Process process = processAt(core::storedTable(s, kPrograms));
    Table& orders = stagingTable(s, kImportOrders);
    int64_t selected = 0;
    {
        // The split and the run's record land together: a run killed before this commit
        // left nothing to finish and may be staged again.
        platform::Transaction tx(orders.database().connection());
        if (separateDropShipItems(s)) {
            platform::WaitNotice wait(s.ui(), std::string(kDropShipProgressText));
            dropShipSplit(s);
        }
        std::vector<int64_t> written;
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            if (platform::logicalOf(orders.get("import"))) {
                ++selected;
            }
            if (platform::logicalOf(orders.get("imp_done")) ||
                platform::integerOf(orders.get("imp_seq")) != 0) {
                written.push_back(orders.recno());
            }
        }
        // Rows staged with an outcome (copied from a table of the same layout) start afresh.
        for (int64_t recno : written) {
            if (orders.go(recno)) {
                orders.replace({{"imp_done", Value(false)}, {"imp_seq", Value(int64_t{0})}});
            }
        }
        if (selected > 0) {
            recordImportRun(s, run, process.name, process.recno, selected);
        }
        tx.commit();
    }
    if (selected == 0) {
        s.ui().clearWait();
        s.locks().releaseAll();
        return 0;
    }
    EngineRun engine(run, std::move(process));
    if (engine.passes()) {
        engine.close();
    } else {
        s.locks().releaseAll();
    }
    return 0;
}

InterruptedRun offerInterruptedRun(core::Session& session) {
    std::optional<OpenImportRun> open = openImportRun(session);
    if (!open) {
        return InterruptedRun::None;
    }
    if (!session.ui().yesno(interruptedRunQuestion(*open), true)) {
        return InterruptedRun::Declined;
    }
    if (!openStagingTables(session)) {
        return InterruptedRun::Declined;
    }
    // Read again now that the tables are held: another workstation may have finished it.
    open = openImportRun(session);
    if (!open) {
        CloseImportTables(session);
        return InterruptedRun::None;
    }
    Table& programs = core::storedTable(session, kPrograms);
    bool found = open->processRecno != 0 && programs.go(open->processRecno) &&
                 trimmed(programs.get("process")) == open->process;
    for (programs.goTop(); !found && !programs.eof(); programs.skip()) {
        found = trimmed(programs.get("process")) == open->process;
    }
    Process process = found ? processAt(programs) : Process{};
    process.name = open->process;
    ImportRun run(session, open->sourceCode, open->batchNumber, open->logFile);
    for (const std::string& input : open->inputs) {
        run.inputs.emplace_back(input);
    }
    run.counts = countsFromOutcomes(session);
    {
        EngineRun engine(run, std::move(process));
        if (engine.passes()) {
            engine.close();
        } else {
            session.locks().releaseAll();
        }
    }
    CloseImportTables(session);
    return InterruptedRun::Finished;
}

}  // namespace quorvane::import
