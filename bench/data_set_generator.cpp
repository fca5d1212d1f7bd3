/*
 * Fills a data set's tables with generated SKUs, customers, orders, order lines and payments, then
 * raises the store's next-number rows to match. generateDataSet runs the load: it checks the
 * tables, reads the highest keys, writes a catalogue if there is none, then customers, then
 * orders. Rows pass through one BatchWriter per table, which reports to a shared Progress and, on
 * PostgreSQL, leaves the indexes it dropped to a shared ServerBuild. Each order is planned twice,
 * once for the customer's totals and once to be written, so both passes must use the same
 * numbering, vocabulary and catalogue.
 */
#include "data_set_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "data_set_plan.h"
#include "maintenance/new_data_set.h"
#include "platform/store/pg_connection.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::bench {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

using Clock = std::chrono::steady_clock;

/// The catalogue a data set has already, in its natural order.
Catalogue readCatalogue(platform::Database& db) {
    // With no rows in skumast the result has no SKUs, which generateDataSet takes as the sign to
    // make a catalogue and write it. Otherwise the SKUs found here are the ones the new orders
    // use.
    Catalogue c;
    auto table = db.open(db.registry().get("skumast"), "skumast");
    for (table->goTop(); !table->eof(); table->skip()) {
        Sku sku;
        sku.code = table->get("sku").text();
        sku.description = table->get("defaultdsc").text();
        sku.dept = table->get("dept").text();
        sku.price = table->get("unlist").decimal();
        sku.cost = table->get("uncost").decimal();
        sku.weight = table->get("sku_weight").decimal();
        sku.taxable = table->get("taxable").logical();
        sku.onhand = table->get("onhand").integer();
        c.skus.push_back(std::move(sku));
    }
    // Ranked only once the list is complete, so that the ranking covers every SKU read.
    c.rank();
    return c;
}

// --- writing ------------------------------------------------------------------------------

std::string grouped(int64_t n) {
    // Puts a comma before each digit, except the first, that has a multiple of three digits from
    // it to the end. For 1234567 the remaining counts are 6 at index 1 and 3 at index 4, giving
    // 1,234,567. The sign is taken off first so that it is not counted as a digit.
    std::string digitsText = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digitsText.size(); ++i) {
        if (i > 0 && (digitsText.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digitsText[i];
    }
    return n < 0 ? "-" + out : out;
}

/// Rows written so far and their rate, shown every few seconds.
class Progress {
public:
    // The last-shown time starts equal to the start time, so the first line appears after one full
    // interval and not with the first batch.
    Progress(std::FILE* out, std::chrono::seconds every)
        : m_out(out), m_every(every), m_start(Clock::now()), m_shown(m_start) {}

    // Called by BatchWriter::flush after its commit, so the totals count committed rows only. The
    // interval is checked nowhere else: a batch that takes longer than the interval delays the
    // line until it is written.
    void wrote(const std::string& table, int64_t rows) {
        m_total += rows;
        // A linear search over a handful of tables; the vector keeps them in the order they were
        // first written, which is the order they are printed in.
        auto it = std::find_if(m_tables.begin(), m_tables.end(),
                               [&](const auto& t) { return t.first == table; });
        if (it == m_tables.end()) {
            m_tables.emplace_back(table, rows);
        } else {
            it->second += rows;
        }
        if (Clock::now() - m_shown >= m_every) {
            show();
        }
    }
    void show() {
        // Restarted even when there is no stream to print to, so a silent run does not come back
        // here on every batch.
        m_shown = Clock::now();
        if (m_out == nullptr) {
            return;
        }
        std::string tables;
        for (const auto& [name, rows] : m_tables) {
            tables += fmt::format("{}{} {}", tables.empty() ? "" : ", ", name, grouped(rows));
        }
        // The rate is the average since the start of the run, not since the last line shown.
        fmt::print(m_out, "data set: {} rows ({}), {} rows/s\n", grouped(m_total), tables,
                   grouped(static_cast<int64_t>(static_cast<double>(m_total) / seconds())));
        std::fflush(m_out);
    }
    double seconds() const {
        // The floor of a nanosecond keeps the division in show() from dividing by zero when almost
        // no time has passed.
        return std::max(1e-9, std::chrono::duration<double>(Clock::now() - m_start).count());
    }

private:
    // Null turns the output off while the counting goes on. The stream is borrowed and never
    // closed here.
    std::FILE* m_out;
    std::chrono::seconds m_every;
    Clock::time_point m_start;
    Clock::time_point m_shown;
    int64_t m_total = 0;
    std::vector<std::pair<std::string, int64_t>> m_tables;
};

/// On PostgreSQL, the statements that build the generated tables' indexes and statistics,
/// run at the end over several connections at once: the server builds each index and reads
/// each table's sample on its own, and one after another they take longer than the load.
class ServerBuild {
public:
    // Keeps a reference to the database, which must outlive this object. Statements collect while
    // the tables are filled and are executed only by run().
    explicit ServerBuild(platform::Database& db) : m_db(db) {}

    // Decides who rebuilds the indexes: when true, BatchWriter hands them over to dropIndexes()
    // and run() builds them; when false, each writer builds its own in finish().
    bool active() const { return m_db.connection().engine() == platform::Engine::Postgres; }
    /// The definitions of the table's indexes, as the server holds them.
    std::vector<std::string> indexDefinitions(const platform::Table& table) const {
        // Each entry is the index name, a tab, and the CREATE INDEX statement PostgreSQL reports
        // for it. The list is sorted because dropIndexes() looks entries up with a binary search.
        std::vector<std::string> definitions;
        auto rows = m_db.connection().prepare(
            "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = ? AND tablename = ?");
        rows->bind(1, Value(m_db.schemaName()));
        // The rows are looked up under the physical name with the suffix __all, the same name
        // run() gives to ANALYZE; the two must stay alike.
        rows->bind(2, Value(m_db.physicalName(table.schema()) + "__all"));
        while (rows->step()) {
            definitions.push_back(rows->columnText(0) + "\t" + rows->columnText(1));
        }
        std::sort(definitions.begin(), definitions.end());
        return definitions;
    }
    /// Drops the table's indexes (as Database::dropIndexes does) and keeps what rebuilds them.
    void dropIndexes(platform::Table& table) {
        // What was dropped is found by comparing the definitions before and after, so an index the
        // store chooses to keep is not built a second time. With a, b and c before and only a
        // after, the statements of b and c are kept.
        const std::vector<std::string> before = indexDefinitions(table);
        m_db.dropIndexes(table.schema());
        const std::vector<std::string> after = indexDefinitions(table);
        for (const std::string& definition : before) {
            if (!std::binary_search(after.begin(), after.end(), definition)) {
                // Cuts off the name and the tab, leaving the bare statement for run() to execute.
                m_statements.push_back(definition.substr(definition.find('\t') + 1));
            }
        }
    }
    /// Builds the indexes dropped and then gathers every generated table's statistics; a
    /// statement refused is thrown once all have stopped.
    void run(const std::vector<std::string>& tables) {
        // The most connections opened at once; with fewer statements than this, only one worker
        // per statement is started.
        constexpr size_t kConnections = 4;
        for (const std::string& table : tables) {
            // Queued behind the index statements. Every table named is analysed, also one whose
            // indexes were never dropped because it held rows already.
            m_statements.push_back(
                "ANALYZE " +
                m_db.qualified(m_db.physicalName(m_db.registry().get(table)) + "__all"));
        }
        const std::string uri = m_db.store().config().postgresUri;
        // The shared position in the statement list. Each worker takes the next index by an atomic
        // increment, so no statement runs twice, and a worker that finishes a short one goes
        // straight on to another.
        std::atomic<size_t> next{0};
        std::mutex failed;
        std::string failure;
        std::vector<std::thread> workers;
        // The workers read m_statements without a lock, which holds only because nothing changes
        // the list between here and the joins.
        for (size_t w = 0; w < std::min(kConnections, m_statements.size()); ++w) {
            workers.emplace_back([&] {
                try {
                    // Each worker opens a connection of its own, so the statements run side by
                    // side on the server. The connection is made inside the try, so a refused
                    // connection is reported like a refused statement; an exception leaving the
                    // thread would end the program.
                    platform::PgConnection connection(uri);
                    for (size_t i = next++; i < m_statements.size(); i = next++) {
                        connection.exec(m_statements[i]);
                    }
                } catch (const std::exception& error) {
                    const std::lock_guard<std::mutex> lock(failed);
                    // Only the first failure is kept; later ones from the other workers are
                    // dropped.
                    if (failure.empty()) {
                        failure = error.what();
                    }
                    // Moves the position past the end, so the other workers stop after the
                    // statement they are on. Statements not yet taken are not run.
                    next = m_statements.size();
                }
            });
        }
        // All workers are joined before the failure is looked at, since they use this function's
        // local variables by reference and may still be writing the message.
        for (std::thread& worker : workers) {
            worker.join();
        }
        // Cleared on failure too, so a second call would not repeat these statements.
        m_statements.clear();
        if (!failure.empty()) {
            throw std::runtime_error(failure);
        }
    }

private:
    platform::Database& m_db;
    // Index statements from dropIndexes() in the order the tables were opened, followed by the
    // ANALYZE statements run() adds.
    std::vector<std::string> m_statements;
};

/// Rows of one table gathered into batches, each written by one appendAll in a
/// transaction of its own. An empty table is filled without its indexes, which finish()
/// builds once over all its rows (on PostgreSQL, `server` builds them with the others'
/// after the last table is written).
class BatchWriter {
public:
    // Opening a writer on an empty table drops its indexes at once, so every writer must be
    // brought to finish(). batchRows must be at least 1, which generateDataSet checks; the
    // Progress is kept by reference and must outlive the writer, while the ServerBuild is used
    // only here.
    BatchWriter(platform::Database& db, const std::string& table, int batchRows,
                Progress& progress, ServerBuild& server)
        : m_table(db.open(db.registry().get(table), table)),
          m_blank(m_table->schema()),
          m_batchRows(static_cast<size_t>(batchRows)),
          m_progress(progress),
          m_withoutIndexes(m_table->recordCount() == 0) {
        // Reserving the full batch means push_back never moves the rows, so a reference from
        // next() holds while the batch fills.
        m_rows.reserve(m_batchRows);
        if (m_withoutIndexes && server.active()) {
            server.dropIndexes(*m_table);
            // The duty to rebuild has passed to ServerBuild, so neither finish() nor the
            // destructor may build these indexes as well.
            m_withoutIndexes = false;
        } else if (m_withoutIndexes) {
            db.dropIndexes(m_table->schema());
        }
    }
    // Does its work only when finish() was not reached, as when an exception ends the load. Rows
    // still waiting in the batch are not written here. Errors are swallowed because a destructor
    // that throws while another exception is under way would end the program.
    ~BatchWriter() {
        if (m_withoutIndexes) {
            try {
                m_table->database().createIndexes(m_table->schema());
            } catch (...) {
                // A run that failed part way leaves the table to the store's index repair.
            }
        }
    }
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;

    /// The index of a field, for setAt.
    int column(std::string_view field) const {
        // A negative index means the schema has no such field. It is turned into an exception
        // here, while the column structs are built, so a misspelt name stops the run before a row
        // is written with it.
        const int index = m_table->schema().fieldIndex(field);
        if (index < 0) {
            throw std::logic_error(fmt::format("{} has no field {}", m_table->alias(), field));
        }
        return index;
    }
    /// A new blank row of the batch (the batch written first when it is full).
    Record& next() {
        // The full batch is written when the next row is asked for, not when its last row is
        // added, because the caller is still filling that row. With 1000 rows to a batch, the call
        // for row 1001 writes the first 1000. The returned reference is good until the next call
        // to next(), flush() or finish().
        if (m_rows.size() >= m_batchRows) {
            flush();
        }
        // A copy of the blank record, so a field the caller does not set stays blank and carries
        // nothing over from an earlier row.
        m_rows.push_back(m_blank);
        return m_rows.back();
    }
    /// Writes the last batch and builds the indexes an empty table was filled without.
    void finish() {
        // The remaining rows go in before the indexes are built, so that one build covers the
        // whole table. Without this call a last, partly filled batch would be lost.
        flush();
        if (m_withoutIndexes) {
            m_table->database().createIndexes(m_table->schema());
            m_withoutIndexes = false;
        }
    }
    void flush() {
        // Nothing waiting means no transaction and no progress entry, as when a table gets no rows
        // in this run.
        if (m_rows.empty()) {
            return;
        }
        // Each batch commits by itself, so if a later one fails, the batches before it stay in the
        // table.
        platform::Transaction transaction(m_table->database().connection());
        m_table->appendAll(m_rows);
        transaction.commit();
        // The counts change only after the commit. If appendAll or the commit throws, they still
        // give the rows really written, and the batch is not cleared.
        m_written += static_cast<int64_t>(m_rows.size());
        m_progress.wrote(m_table->alias(), static_cast<int64_t>(m_rows.size()));
        m_rows.clear();
    }
    int64_t written() const { return m_written; }
    const TableSchema& schema() const { return m_table->schema(); }

private:
    std::unique_ptr<Table> m_table;
    // Declared after m_table because it is built from that table's schema, and members are
    // initialised in the order of their declaration.
    Record m_blank;
    size_t m_batchRows;
    Progress& m_progress;
    std::vector<Record> m_rows;
    int64_t m_written = 0;
    // True while this writer itself still owes the table its indexes.
    bool m_withoutIndexes;
};

/// Field indexes of each written table, looked up once.
struct SkuColumns {
    explicit SkuColumns(const BatchWriter& w)
        : sku(w.column("sku")),
          defaultdsc(w.column("defaultdsc")),
          desc(w.column("desc")),
          unlist(w.column("unlist")),
          uncost(w.column("uncost")),
          active(w.column("active")),
          taxable(w.column("taxable")),
          dept(w.column("dept")),
          onhand(w.column("onhand")),
          skuWeight(w.column("sku_weight")),
          entdate(w.column("entdate")),
          addeddate(w.column("addeddate")) {}
    int sku, defaultdsc, desc, unlist, uncost, active, taxable, dept, onhand, skuWeight, entdate,
        addeddate;
};

// Columns of the skus table, which leads from an item number to its SKU. Kept apart from
// SkuColumns because fields of the same name, such as unlist, have their own index in each table.
struct ItemMapColumns {
    explicit ItemMapColumns(const BatchWriter& w)
        : item(w.column("item")),
          sku(w.column("sku")),
          descrip(w.column("descrip")),
          active(w.column("active")),
          catUnlist(w.column("cat_unlist")),
          unlist(w.column("unlist")),
          uncost(w.column("uncost")),
          entdate(w.column("entdate")) {}
    int item, sku, descrip, active, catUnlist, unlist, uncost, entdate;
};

// Columns of the cust table; first6 and last4 stand for the fields cardnum_first6 and
// cardnum_last4.
struct CustColumns {
    explicit CustColumns(const BatchWriter& w)
        : custnum(w.column("custnum")),
          custtype(w.column("custtype")),
          active(w.column("active")),
          salesId(w.column("sales_id")),
          entdate(w.column("entdate")),
          revdate(w.column("revdate")),
          title(w.column("title")),
          salutation(w.column("salutation")),
          firstname(w.column("firstname")),
          lastname(w.column("lastname")),
          company(w.column("company")),
          addr(w.column("addr")),
          addr2(w.column("addr2")),
          city(w.column("city")),
          state(w.column("state")),
          zipcode(w.column("zipcode")),
          phone(w.column("phone")),
          cellphone(w.column("cellphone")),
          email(w.column("email")),
          donotmail(w.column("donotmail")),
          donotrent(w.column("donotrent")),
          badaddr(w.column("badaddr")),
          ok2email(w.column("ok2email")),
          business(w.column("business")),
          custadvert(w.column("custadvert")),
          cardtype(w.column("cardtype")),
          cardnum(w.column("cardnum")),
          first6(w.column("cardnum_first6")),
          last4(w.column("cardnum_last4")),
          exp(w.column("exp")),
          gross(w.column("gross")),
          ordFreq(w.column("ord_freq")),
          avgtotal(w.column("avgtotal")),
          lastodate(w.column("lastodate")),
          lastAd(w.column("last_ad")) {}
    int custnum, custtype, active, salesId, entdate, revdate, title, salutation, firstname,
        lastname, company, addr, addr2, city, state, zipcode, phone, cellphone, email, donotmail,
        donotrent, badaddr, ok2email, business, custadvert, cardtype, cardnum, first6, last4, exp,
        gross, ordFreq, avgtotal, lastodate, lastAd;
};

// Columns of the orders table. An index is valid only for rows of the table it was looked up in,
// so these must not be used on a row from another writer.
struct OrderColumns {
    explicit OrderColumns(const BatchWriter& w)
        : ordernum(w.column("ordernum")),
          custnum(w.column("custnum")),
          odrType(w.column("odr_type")),
          odrStatus(w.column("odr_status")),
          odrDate(w.column("odr_date")),
          timeofsale(w.column("timeofsale")),
          createdate(w.column("createdate")),
          salesId(w.column("sales_id")),
          advert(w.column("advert")),
          subtotal(w.column("subtotal")),
          taxrate(w.column("taxrate")),
          taxstate(w.column("taxstate")),
          tax(w.column("tax")),
          subtaxable(w.column("subtaxable")),
          shipping(w.column("shipping")),
          overnight(w.column("overnight")),
          odrTotal(w.column("odr_total")),
          weight(w.column("weight")),
          odrWeight(w.column("odr_weight")),
          shpcmplt(w.column("shpcmplt")),
          released(w.column("released")),
          releasdate(w.column("releasdate")),
          completed(w.column("completed")),
          paynum(w.column("paynum")),
          mop(w.column("mop")),
          cardtype(w.column("cardtype")),
          cardnum(w.column("cardnum")),
          first6(w.column("cardnum_first6")),
          last4(w.column("cardnum_last4")),
          exp(w.column("exp")),
          approval(w.column("approval")),
          validcc(w.column("validcc")),
          processed(w.column("processed")),
          settled(w.column("settled")),
          printed(w.column("printed")),
          printDt(w.column("print_dt")),
          shipDate(w.column("ship_date")),
          shiptrack(w.column("shiptrack")),
          shipcost(w.column("shipcost")),
          numPkgs(w.column("num_pkgs")) {}
    int ordernum, custnum, odrType, odrStatus, odrDate, timeofsale, createdate, salesId, advert,
        subtotal, taxrate, taxstate, tax, subtaxable, shipping, overnight, odrTotal, weight,
        odrWeight, shpcmplt, released, releasdate, completed, paynum, mop, cardtype, cardnum,
        first6, last4, exp, approval, validcc, processed, settled, printed, printDt, shipDate,
        shiptrack, shipcost, numPkgs;
};

// Columns of the items table, which holds one row for each line of an order.
struct LineColumns {
    explicit LineColumns(const BatchWriter& w)
        : itemnum(w.column("itemnum")),
          ordernum(w.column("ordernum")),
          item(w.column("item")),
          quanto(w.column("quanto")),
          quants(w.column("quants")),
          itUnlist(w.column("it_unlist")),
          itUncost(w.column("it_uncost")),
          taxable(w.column("taxable")),
          itStatus(w.column("it_status")),
          itTotal(w.column("it_total")),
          itWeight(w.column("it_weight")),
          itSdate(w.column("it_sdate")),
          sortorder(w.column("sortorder")) {}
    int itemnum, ordernum, item, quanto, quants, itUnlist, itUncost, taxable, itStatus, itTotal,
        itWeight, itSdate, sortorder;
};

// Columns of the payments table. Its card fields carry the prefix pay, so first6 and last4 are
// looked up under different names than in the cust and orders tables.
struct PaymentColumns {
    explicit PaymentColumns(const BatchWriter& w)
        : paynum(w.column("paynum")),
          paymop(w.column("paymop")),
          payapprov(w.column("payapprov")),
          paycctype(w.column("paycctype")),
          payccnum(w.column("payccnum")),
          first6(w.column("payccnum_first6")),
          last4(w.column("payccnum_last4")),
          payccexp(w.column("payccexp")),
          payprocdt(w.column("payprocdt")),
          paysettldt(w.column("paysettldt")),
          payvalidcc(w.column("payvalidcc")),
          settlecc(w.column("settlecc")),
          collected(w.column("collected")),
          primeAmt(w.column("prime_amt")) {}
    int paynum, paymop, payapprov, paycctype, payccnum, first6, last4, payccexp, payprocdt,
        paysettldt, payvalidcc, settlecc, collected, primeAmt;
};

// Writes one row to each of two tables, so skumast and skus gain the same number of rows and every
// SKU can be found by item number.
void writeSku(BatchWriter& skumast, const SkuColumns& s, BatchWriter& skus, const ItemMapColumns& m,
              const Sku& sku, Date added) {
    Record& row = skumast.next();
    row.setAt(s.sku, Value(sku.code));
    row.setAt(s.defaultdsc, Value(sku.description));
    row.setAt(s.desc, Value(sku.description));
    row.setAt(s.unlist, Value(sku.price));
    row.setAt(s.uncost, Value(sku.cost));
    row.setAt(s.active, Value(true));
    row.setAt(s.taxable, Value(sku.taxable));
    row.setAt(s.dept, Value(sku.dept));
    row.setAt(s.onhand, Value(sku.onhand));
    row.setAt(s.skuWeight, Value(sku.weight));
    row.setAt(s.entdate, Value(added));
    row.setAt(s.addeddate, Value(added));

    // The catalogue's item number of the SKU is its own code.
    Record& item = skus.next();
    item.setAt(m.item, Value(sku.code));
    item.setAt(m.sku, Value(sku.code));
    item.setAt(m.descrip, Value(sku.description));
    item.setAt(m.active, Value(true));
    item.setAt(m.catUnlist, Value(sku.price));
    item.setAt(m.unlist, Value(sku.price));
    item.setAt(m.uncost, Value(sku.cost));
    item.setAt(m.entdate, Value(added));
}

// The orders are the ones this customer will have, planned but not yet written. The first and last
// elements are taken as the oldest and newest, so the list must be in the order of its dates.
void writeCustomer(BatchWriter& w, const CustColumns& f, const Customer& c,
                   const std::vector<Order>& orders) {
    Decimal gross;
    for (const Order& o : orders) {
        gross += o.total;
    }
    Record& row = w.next();
    row.setAt(f.custnum, Value(c.custnum));
    // A customer without orders gets a blank type, the entry date as revision date, and no card,
    // totals or last order.
    row.setAt(f.custtype, Value(orders.empty() ? "" : "O"));
    row.setAt(f.active, Value(true));
    row.setAt(f.salesId, Value(c.salesId));
    row.setAt(f.entdate, Value(c.entdate));
    row.setAt(f.revdate, Value(orders.empty() ? c.entdate : orders.back().date));
    row.setAt(f.title, Value(c.title));
    row.setAt(f.salutation, Value(c.salutation));
    row.setAt(f.firstname, Value(c.firstname));
    row.setAt(f.lastname, Value(c.lastname));
    row.setAt(f.company, Value(c.company));
    row.setAt(f.addr, Value(c.addr));
    row.setAt(f.addr2, Value(c.addr2));
    row.setAt(f.city, Value(c.city));
    row.setAt(f.state, Value(c.state));
    row.setAt(f.zipcode, Value(c.zipcode));
    row.setAt(f.phone, Value(c.phone));
    row.setAt(f.cellphone, Value(c.cellphone));
    row.setAt(f.email, Value(c.email));
    row.setAt(f.donotmail, Value(c.donotmail));
    row.setAt(f.donotrent, Value(c.donotrent));
    row.setAt(f.badaddr, Value(c.badaddr));
    row.setAt(f.ok2email, Value(c.ok2email));
    row.setAt(f.business, Value(!c.company.empty()));
    // The card on file is the one the orders were paid with.
    if (c.paysByCard && !orders.empty()) {
        row.setAt(f.cardtype, Value(c.card.type));
        row.setAt(f.cardnum, Value(c.card.masked()));
        row.setAt(f.first6, Value(c.card.first6));
        row.setAt(f.last4, Value(c.card.last4));
        row.setAt(f.exp, Value(c.card.exp));
    }
    if (!orders.empty()) {
        row.setAt(f.custadvert, Value(orders.front().advert));
        row.setAt(f.gross, Value(gross));
        row.setAt(f.ordFreq, Value(static_cast<int64_t>(orders.size())));
        // The average is rounded to cents: 100.00 over 3 orders gives 33.33. The division is
        // inside the check for orders, so the count is never zero.
        row.setAt(f.avgtotal,
                  Value((gross / Decimal(static_cast<int64_t>(orders.size()))).round(2)));
        row.setAt(f.lastodate, Value(orders.back().date));
        row.setAt(f.lastAd, Value(orders.back().advert));
    }
}

std::string trackingNumber(Random& r) {
    static constexpr char kAlnum[] = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
    std::string s = "1Z";
    for (int i = 0; i < 16; ++i) {
        // The array's size includes the terminating null character, so one is taken off to draw
        // only from the visible characters. The result is 18 characters long, the prefix included.
        s += kAlnum[r.below(sizeof(kAlnum) - 1)];
    }
    return s;
}

// Bundles the three writers with their columns for writeOrder. All but the flag are references, so
// the writers and column structs must live as long as this does. With linesAndPayments false, only
// the orders writer receives rows.
struct OrderWriters {
    bool linesAndPayments;
    BatchWriter& orders;
    const OrderColumns& o;
    BatchWriter& lines;
    const LineColumns& l;
    BatchWriter& payments;
    const PaymentColumns& p;
};

// Writes one order with its lines and its payment. The caller gives out all the numbers: the order
// takes ordernum and paynum, and its lines take lineCount numbers in a row from firstItemnum.
void writeOrder(OrderWriters& w, uint64_t seed, const Catalogue& catalogue, const Customer& c,
                const Order& o, int64_t ordernum, int64_t firstItemnum, int64_t paynum) {
    // Seconds since midnight as a time of day: 45296 gives 12 hours, 754 % 60 = 34 minutes and 56
    // seconds, so 12:34:56.
    const std::string time =
        fmt::format("{:02d}:{:02d}:{:02d}", o.seconds / 3600, o.seconds / 60 % 60, o.seconds % 60);
    Record& row = w.orders.next();
    const OrderColumns& f = w.o;
    row.setAt(f.ordernum, Value(ordernum));
    row.setAt(f.custnum, Value(c.custnum));
    row.setAt(f.odrType, Value("S"));
    row.setAt(f.odrStatus, Value("A"));
    row.setAt(f.odrDate, Value(o.date));
    row.setAt(f.timeofsale, Value(time));
    row.setAt(f.createdate, Value(o.date));
    row.setAt(f.salesId, Value(o.salesId));
    row.setAt(f.advert, Value(o.advert));
    row.setAt(f.subtotal, Value(o.subtotal));
    row.setAt(f.taxrate, Value(o.taxRate));
    row.setAt(f.taxstate, Value(o.taxState));
    row.setAt(f.tax, Value(o.tax));
    row.setAt(f.subtaxable, Value(o.taxable));
    row.setAt(f.shipping, Value(o.shipping));
    row.setAt(f.overnight, Value(o.overnight));
    row.setAt(f.odrTotal, Value(o.total));
    row.setAt(f.weight, Value(o.weight));
    row.setAt(f.odrWeight, Value(o.weight));
    // Left blank when no payments are written, so that the order does not refer to a payment that
    // is not there.
    if (w.linesAndPayments) {
        row.setAt(f.paynum, Value(paynum));
    }
    row.setAt(f.mop, Value(c.payMop));
    row.setAt(f.processed, Value(true));
    if (c.paysByCard) {
        row.setAt(f.cardtype, Value(c.card.type));
        row.setAt(f.cardnum, Value(c.card.masked()));
        row.setAt(f.first6, Value(c.card.first6));
        row.setAt(f.last4, Value(c.card.last4));
        row.setAt(f.exp, Value(c.card.exp));
        row.setAt(f.approval, Value(o.approval));
        row.setAt(f.validcc, Value(true));
    }
    if (o.shipped) {
        // The generator is seeded from the run's seed and the order number, so a tracking number
        // does not depend on how many orders were shipped before it.
        Random r(seed, Stream::Shipment, static_cast<uint64_t>(ordernum));
        row.setAt(f.shpcmplt, Value(true));
        row.setAt(f.released, Value(true));
        row.setAt(f.releasdate, Value(o.date));
        row.setAt(f.completed, Value(true));
        row.setAt(f.settled, Value(true));
        row.setAt(f.printed, Value(true));
        row.setAt(f.printDt, Value(o.date));
        row.setAt(f.shipDate, Value(o.shipDate));
        row.setAt(f.shiptrack, Value(trackingNumber(r)));
        row.setAt(f.shipcost, Value((o.shipping * Decimal::fromRaw(800'000)).round(2)));
        row.setAt(f.numPkgs, Value(static_cast<int64_t>(1)));
    }
    if (!w.linesAndPayments) {
        return;
    }

    for (int i = 0; i < o.lineCount; ++i) {
        const Line& line = o.lines[static_cast<size_t>(i)];
        // A line refers to its SKU by position in the catalogue, so the catalogue must be the very
        // one the order was planned with.
        const Sku& sku = catalogue.skus[line.sku];
        Record& item = w.lines.next();
        const LineColumns& g = w.l;
        item.setAt(g.itemnum, Value(firstItemnum + i));
        item.setAt(g.ordernum, Value(ordernum));
        item.setAt(g.item, Value(sku.code));
        item.setAt(g.quanto, Value(line.quantity));
        // A shipped order has shipped in full and any other not at all; there are no part
        // shipments.
        item.setAt(g.quants, Value(o.shipped ? line.quantity : int64_t{0}));
        item.setAt(g.itUnlist, Value(sku.price));
        item.setAt(g.itUncost, Value(sku.cost));
        item.setAt(g.taxable, Value(sku.taxable));
        item.setAt(g.itStatus, Value("A"));
        item.setAt(g.itTotal, Value(line.total));
        item.setAt(g.itWeight, Value(line.weight));
        if (o.shipped) {
            item.setAt(g.itSdate, Value(o.shipDate));
        }
        // Counts from 1 within each order, while itemnum runs on over all orders.
        item.setAt(g.sortorder, Value(static_cast<int64_t>(i + 1)));
    }

    Record& pay = w.payments.next();
    const PaymentColumns& p = w.p;
    pay.setAt(p.paynum, Value(paynum));
    pay.setAt(p.paymop, Value(c.payMop));
    pay.setAt(p.payprocdt, Value(o.date));
    pay.setAt(p.primeAmt, Value(o.total));
    if (c.paysByCard) {
        pay.setAt(p.payapprov, Value(o.approval));
        pay.setAt(p.paycctype, Value(c.card.type));
        pay.setAt(p.payccnum, Value(c.card.masked()));
        pay.setAt(p.first6, Value(c.card.first6));
        pay.setAt(p.last4, Value(c.card.last4));
        pay.setAt(p.payccexp, Value(c.card.exp));
        pay.setAt(p.payvalidcc, Value(true));
    }
    // A card is charged when the order ships; a check or money order is in hand already.
    if (o.shipped || !c.paysByCard) {
        // A card order not yet shipped skips this block, so its settlement date and collected
        // amount stay blank.
        pay.setAt(p.paysettldt, Value(c.paysByCard ? o.shipDate : o.date));
        pay.setAt(p.settlecc, Value(c.paysByCard));
        pay.setAt(p.collected, Value(o.total));
    }
}

/// The highest number of a table's key field; 0 for an empty table.
int64_t highest(platform::Database& db, const std::string& table, const std::string& field) {
    auto t = db.open(db.registry().get(table), table);
    // The order by the key field makes the last row the one with the highest number. Without that
    // tag the last row could be any row, so a missing tag is an error.
    if (!t->setOrder(field)) {
        throw std::logic_error(table + " has no tag " + field);
    }
    t->goBottom();
    // The 0 for an empty table makes the first number given out 1.
    return t->eof() ? 0 : t->get(field).integer();
}

/// The data set's code: the last part of its folder, which the store names after it.
std::string dataSetCode(const platform::Database& dataSet) {
    const std::string& folder = dataSet.folder();
    const size_t slash = folder.find_last_of('/');
    // A folder of data/abc gives abc; one without a slash is the code itself.
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

/// Raises the next-number row of a table's key to `last` (a missing row is made), so
/// numbers given later follow the generated ones.
void raiseNextNumber(platform::Database& recnos, const std::string& table, const std::string& field,
                     int64_t last) {
    const TableSchema& schema = recnos.registry().get("recnos");
    auto t = recnos.open(schema, "recnos");
    if (!t->setOrder("tablefield")) {
        throw std::logic_error("recnos has no tag tablefield");
    }
    const auto width = static_cast<size_t>(schema.field("tablename")->width);
    // The key is the table name in upper case, padded to the full width of its field, then the
    // field name. With a width of 6, cust and custnum give CUST, two spaces and CUSTNUM. The
    // padding makes the field name start at the same place in every key.
    const std::string key =
        platform::padRight(platform::upper(table), width) + platform::upper(field);
    if (t->seek(Value(key), platform::SeekMode::Exact)) {
        // The number is only ever raised. If the row is ahead of the highest key in the table, the
        // numbers already given out stay used.
        if (t->get("lastnum").integer() < last) {
            t->replace("lastnum", Value(last));
        }
        return;
    }
    Record row(schema);
    row.set("tablename", Value(table));
    row.set("fieldname", Value(field));
    row.set("lastnum", Value(last));
    (void)t->append(row);
}

}  // namespace

// Gets a data set ready for generateDataSet, creating it if the store has none of that code. The
// table step runs for an existing data set as well, and a negative result from it is thrown as an
// error.
platform::Database& openDataSet(platform::Store& store, std::string_view code) {
    platform::Database* db = store.dataSet(code);
    if (db == nullptr) {
        db = &store.createDataSet(code);
    }
    if (maintenance::createDataSetTables(*db, 0) < 0) {
        throw std::logic_error(std::string(code) + " is not a data set's own database");
    }
    return *db;
}

// generateDataSet goes through this list both to check for existing rows and to gather statistics,
// so a table it writes to must be named here.
const std::vector<std::string>& generatedTables() {
    static const std::vector<std::string> kTables = {"skumast", "skus",  "cust",
                                                     "orders",  "items", "payments"};
    return kTables;
}

// Refused options and a data set that already has rows come back as a message with nothing
// written; failures during the load come out as exceptions. Only a run that reaches the end sets
// ok.
DataSetResult generateDataSet(platform::Database& dataSet, const DataSetOptions& options) {
    DataSetResult result;
    // The upper limit keeps a customer's index within the int32_t it is stored as in the order
    // keys.
    if (options.customers < 0 || options.customers > INT32_MAX || options.batchRows < 1 ||
        options.skus < 1) {
        result.message = "customers, SKUs or rows to a batch out of range";
        return result;
    }
    for (const std::string& table : generatedTables()) {
        auto t = dataSet.open(dataSet.registry().get(table), table);
        const int64_t rows = t->recordCount();
        // One filled table is enough to refuse. With options.add set, new rows follow the existing
        // ones and the tables that hold rows keep their indexes during the load.
        if (rows > 0 && !options.add) {
            result.message = fmt::format(
                "the data set {} already holds rows ({} in {}); nothing was added to it",
                dataSet.folder(), grouped(rows), table);
            return result;
        }
    }

    Progress progress(options.progress, options.progressEvery);
    const Vocabulary words(options.spread);
    Numbering n;
    n.seed = options.seed;
    n.customers = options.customers;
    // The starting numbers are read before anything is written, so they reflect only rows from
    // before this run. A highest customer number of 500 makes the first new one 501.
    n.firstCustnum = highest(dataSet, "cust", "custnum") + 1;
    n.firstOrdernum = highest(dataSet, "orders", "ordernum") + 1;
    n.firstItemnum = highest(dataSet, "items", "itemnum") + 1;
    n.firstPaynum = highest(dataSet, "payments", "paynum") + 1;

    ServerBuild server(dataSet);
    Catalogue catalogue = readCatalogue(dataSet);
    // The number of SKUs asked for counts only here; a data set with a catalogue keeps it, and
    // written.skus is then not set.
    if (catalogue.skus.empty()) {
        catalogue = makeCatalogue(options.seed, options.skus);
        BatchWriter skumast(dataSet, "skumast", options.batchRows, progress, server);
        BatchWriter skus(dataSet, "skus", options.batchRows, progress, server);
        const SkuColumns s(skumast);
        const ItemMapColumns m(skus);
        for (const Sku& sku : catalogue.skus) {
            // Dated 30 days before the first order day, so no SKU is newer than an order for it.
            writeSku(skumast, s, skus, m, sku, firstOrderDay().addDays(-30));
        }
        skumast.finish();
        skus.finish();
        result.written.skus = skumast.written();
    }

    // Customers first, each with the totals of the orders it will have; the orders are then
    // numbered in the order of their dates, as an order desk numbers them.
    std::vector<OrderKey> keys;
    // Room for 1.6 orders to a customer, so 1000 customers reserve 1600 keys. It is only a
    // starting size; the vector grows if there are more.
    keys.reserve(static_cast<size_t>(options.customers * 16 / 10));
    {
        BatchWriter cust(dataSet, "cust", options.batchRows, progress, server);
        const CustColumns f(cust);
        std::vector<Order> orders;
        for (int64_t i = 0; i < options.customers; ++i) {
            const Customer c = makeCustomer(n, words, i);
            orders.clear();
            for (int k = 0; k < c.orderCount; ++k) {
                orders.push_back(planOrder(n, words, catalogue, c, k));
                // Only the day, the second, the customer's index and the order's place among that
                // customer's orders are kept. That is enough to plan the order again later, and
                // far smaller than holding every order with its lines in memory.
                keys.push_back({static_cast<int32_t>(orders.back().date.dayNumber()),
                                orders.back().seconds, static_cast<int32_t>(i), k});
            }
            writeCustomer(cust, f, c, orders);
        }
        cust.finish();
        result.written.customers = cust.written();
    }

    // From here on an order's position in the list decides its number, so the keys must not be
    // reordered after this.
    std::sort(keys.begin(), keys.end());
    {
        BatchWriter orders(dataSet, "orders", options.batchRows, progress, server);
        BatchWriter lines(dataSet, "items", options.batchRows, progress, server);
        BatchWriter payments(dataSet, "payments", options.batchRows, progress, server);
        const OrderColumns o(orders);
        const LineColumns l(lines);
        const PaymentColumns p(payments);
        OrderWriters w{options.linesAndPayments, orders, o, lines, l, payments, p};
        int64_t itemnum = n.firstItemnum;
        for (size_t i = 0; i < keys.size(); ++i) {
            // Made again from the same index and numbering as in the customer pass. If the two
            // passes differed, the totals on the customer's row would not match the orders
            // written.
            const Customer c = makeCustomer(n, words, keys[i].customer);
            const Order order = planOrder(n, words, catalogue, c, keys[i].k);
            const auto offset = static_cast<int64_t>(i);
            writeOrder(w, n.seed, catalogue, c, order, n.firstOrdernum + offset, itemnum,
                       n.firstPaynum + offset);
            // The next order's lines start after this one's: with itemnum 1 and 3 lines, the next
            // order starts at 4.
            itemnum += order.lineCount;
        }
        orders.finish();
        lines.finish();
        payments.finish();
        result.written.orders = orders.written();
        result.written.lines = lines.written();
        result.written.payments = payments.written();
    }

    // With the statistics the server's autovacuum gathers a while after a load, so the first
    // plans over the new rows are those of a data set in use, not of empty tables.
    if (server.active()) {
        // Runs after every writer has finished, so each index is built over all the rows of its
        // table.
        server.run(generatedTables());
    }

    platform::Database& recnos = dataSet.store().recnos(dataSetCode(dataSet));
    // The last number used is the highest from before the run plus the rows written: 500 and 200
    // new customers give 700. With no rows written it is the old highest, so running without lines
    // and payments uses up no numbers for them.
    raiseNextNumber(recnos, "cust", "custnum", n.firstCustnum - 1 + result.written.customers);
    raiseNextNumber(recnos, "orders", "ordernum", n.firstOrdernum - 1 + result.written.orders);
    raiseNextNumber(recnos, "items", "itemnum", n.firstItemnum - 1 + result.written.lines);
    raiseNextNumber(recnos, "payments", "paynum", n.firstPaynum - 1 + result.written.payments);

    // Shown once more whatever the interval, so the final totals always appear if there is a
    // stream.
    progress.show();
    result.seconds = progress.seconds();
    result.ok = true;
    return result;
}

}  // namespace quorvane::bench
