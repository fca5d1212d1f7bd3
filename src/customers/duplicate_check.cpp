/*
 * Finds customers that may be the same person and takes them through to a merge. A scan walks the
 * prime customers in number order, looks up the others that share a card, or a zip code with a
 * last name or Soundex code, and either merges a match at once or writes it to the
 * potential_duplicates table. A review then offers the unprocessed rows of that table one pair at
 * a time, and a last pass deletes the rows marked processed. The queue table is the only link
 * between scan and review, so a review can also continue an earlier run without scanning. The
 * merging and the merge screen come in as DuplicateCheckSteps callbacks.
 */
#include "customers/duplicate_check.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/table_open.h"
#include "customers/customer_merge.h"
#include "customers/lookup_tables.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Date;
using platform::Statement;
using platform::Table;
using platform::Value;
using platform::ValueKind;

namespace {

constexpr std::string_view kProgram = "CUSTOMER_DUPLICATE_CHECK";
constexpr int kDefaultSubstAddr = 4;
constexpr int kMaxSubstAddr = 99;
// Prime customers are read in batches of this many numbers, each batch a keyset read after
// the last number of the one before.
constexpr int kPrimeBatch = 500;

// Tables are looked up by name in the session's data directory. The result can be null, and
// callers here test it before use, mostly treating a table that is not open as having nothing to
// do.
Table* dataTable(core::Session& session, std::string_view name, std::string_view tag = {}) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::Default, tag,
                             kProgram);
}

/// The first row of a one-row settings table, read afresh; nullptr when the table is not
/// open or holds no row.
Table* settingsRow(core::Session& session, std::string_view name) {
    Table* table = dataTable(session, name);
    if (table == nullptr) {
        return nullptr;
    }
    table->goTop();
    return table->eof() ? nullptr : table;
}

// Turns a stored length into a usable one: 0 or -3 gives 4, 20 stays 20, 250 gives 99. The cap is
// applied in 64 bits before the cast, so a huge stored number cannot wrap when narrowed to int.
int heldSubstAddr(int64_t characters) {
    if (characters <= 0) {
        return kDefaultSubstAddr;
    }
    return static_cast<int>(std::min<int64_t>(characters, kMaxSubstAddr));
}

// Trailing blanks go here, so an all-blank column reads as empty and tests such as
// cardHash.empty() work on it.
std::string text(const Statement& statement, int column) {
    return platform::rtrim(statement.column(column, ValueKind::Text).text());
}

// --- the rows the scan reads ---------------------------------------------------------------

/// A customer as the scan compares it: the name and address fields, the tag keys its
/// candidates are sought by, and what a queue row takes.
struct ScanRow {
    int64_t custnum = 0;
    Date revdate;
    Date entdate;
    std::string custadvert;
    bool active = false;
    CustomerNameAddress fields;
    // Held as Value rather than trimmed text because selectByRule binds them straight back against
    // the same columns. cardHash is trimmed text instead, since it is also tested for being empty.
    Value zipKey, nameKey, soundexKey;
    std::string cardHash;
};

/// The columns of a ScanRow in the statements below, `c` being `cust`.
class ScanColumns {
public:
    // Builds one select list shared by the scan's row queries, and resolves the column names once.
    // The field lookups are dereferenced unchecked, so cust must have each field named here, while
    // a missing tag throws.
    explicit ScanColumns(const Table& cust) {
        auto field = [&](std::string_view name) {
            return "c." + cust.schema().field(name)->column();
        };
        auto key = [&](std::string_view tag) {
            const platform::CompiledTag* compiled = cust.schema().tag(tag);
            if (compiled == nullptr) {
                throw std::logic_error("cust lacks the tag " + std::string(tag));
            }
            return "c." + compiled->column;
        };
        m_zipKey = key("sbzipcode");
        m_nameKey = key("lastname");
        m_soundexKey = key("sndx_last");
        m_cardHash = key("cardnum");
        m_custnum = field("custnum");
        m_entdate = field("entdate");
        m_custadvert = field("custadvert");
        // The order of this list is a contract with read(), which fetches by position: 0 to 4
        // here, 5 to 12 for the name and address fields in the loop, 13 to 16 for the keys. Adding
        // or moving a column means changing both places.
        m_select = m_custnum + ", " + field("revdate") + ", " + m_entdate + ", " + m_custadvert +
                   ", " + field("active");
        for (const char* name :
             {"company", "lastname", "firstname", "addr", "addr2", "city", "state", "zipcode"}) {
            m_select += ", " + field(name);
        }
        m_select += ", " + m_zipKey + ", " + m_nameKey + ", " + m_soundexKey + ", " + m_cardHash;
    }

    const std::string& select() const { return m_select; }
    const std::string& custnum() const { return m_custnum; }
    const std::string& entdate() const { return m_entdate; }
    const std::string& custadvert() const { return m_custadvert; }
    const std::string& zipKey() const { return m_zipKey; }
    const std::string& nameKey() const { return m_nameKey; }
    const std::string& soundexKey() const { return m_soundexKey; }
    const std::string& cardHash() const { return m_cardHash; }

    // Expects a statement standing on a row whose select list came from select(). It copies the
    // values out, so the row stays usable after the statement is reset or stepped.
    static ScanRow read(const Statement& st) {
        ScanRow row;
        row.custnum = st.columnInt(0);
        row.revdate = st.column(1, ValueKind::Date).date();
        row.entdate = st.column(2, ValueKind::Date).date();
        row.custadvert = text(st, 3);
        row.active = st.column(4, ValueKind::Logical).logical();
        CustomerNameAddress& f = row.fields;
        f.company = text(st, 5);
        f.lastname = text(st, 6);
        f.firstname = text(st, 7);
        f.addr = text(st, 8);
        f.addr2 = text(st, 9);
        f.city = text(st, 10);
        f.state = text(st, 11);
        f.zipcode = text(st, 12);
        // The keys go back into the candidates' query as they are stored.
        row.zipKey = st.column(13, ValueKind::Text);
        row.nameKey = st.column(14, ValueKind::Text);
        row.soundexKey = st.column(15, ValueKind::Text);
        row.cardHash = text(st, 16);
        return row;
    }

private:
    std::string m_select, m_custnum, m_entdate, m_custadvert;
    std::string m_zipKey, m_nameKey, m_soundexKey, m_cardHash;
};

/// The first `characters` characters of an address line in upper case, the line taken at
/// its whole width.
std::string addressStart(std::string_view addr, size_t width, size_t characters) {
    // Padding comes before the cut so that short lines compare with their blanks. With 4
    // characters, "7a" becomes "7A" plus two blanks and does not equal the "7A E" of "7A Elm".
    return platform::cutToWidth(platform::padRight(platform::upper(addr), width), characters);
}

// --- the scan ------------------------------------------------------------------------------

class Scan {
public:
    // Criteria and steps are kept by reference and must outlive the Scan. The body runs after the
    // members are set, as buildSql needs the columns, source and connection. Reading the
    // preferences can itself write to datacfg, when no usable address length is stored.
    Scan(core::Session& session, Table& cust, Table& queue, const DuplicateCriteria& criteria,
         const DuplicateCheckSteps& steps)
        : m_session(session),
          m_queue(queue),
          m_criteria(criteria),
          m_steps(steps),
          m_columns(cust),
          m_connection(cust.database().connection()),
          m_source(lookup_tables::sourceOf(cust)),
          m_preferences(readDuplicatePreferences(session)),
          m_addrWidth(static_cast<size_t>(cust.schema().field("addr")->width)) {
        readFlaggedKeys();
        prepareNotDuplicates();
        buildSql();
    }

    // Walks the prime customers batch by batch, starting each batch after the last number seen, so
    // rows merged away or added during the scan do not shift the position as an offset would.
    DuplicateScanResult run() {
        DuplicateScanResult result;
        const int64_t total = countPrimes();
        std::unique_ptr<platform::Progress> progress =
            m_session.ui().progress(std::string(kDuplicateCheckProgressTitle), total, true);
        int64_t after = 0;
        bool more = true;
        while (more) {
            std::vector<ScanRow> batch = primesAfter(after);
            // A short batch means the end was reached. With 1200 customers the reads give 500, 500
            // and 200; with exactly 1000 a third, empty read ends the loop.
            more = static_cast<int>(batch.size()) == kPrimeBatch;
            for (const ScanRow& listed : batch) {
                // Moved on before the flagged test, because a full batch of flagged customers
                // would otherwise be read again without end.
                after = listed.custnum;
                if (isFlagged(listed.custadvert)) {
                    continue;
                }
                // The count passed is of customers already finished, so the bar starts at 0. A
                // false return is the user's cancel: the scan stops before this customer, and what
                // was merged or queued for earlier ones stays.
                if (!progress->update(result.primes, std::string(kCheckingCustomerText) +
                                                         std::to_string(listed.custnum))) {
                    result.cancelled = true;
                    return result;
                }
                examine(listed, result);
                ++result.primes;
            }
        }
        (void)progress->update(result.primes);
        return result;
    }

private:
    // Loads the source keys marked nodedupe once per scan. If adverts is not open or has no such
    // field, the set stays empty and no customer is left out on this ground.
    void readFlaggedKeys() {
        Table* adverts = dataTable(m_session, "adverts");
        if (adverts == nullptr || adverts->schema().field("nodedupe") == nullptr) {
            return;
        }
        platform::Connection& c = adverts->database().connection();
        Statement& st = c.cached("SELECT " + adverts->schema().field("advert")->column() +
                                 " FROM " + lookup_tables::sourceOf(*adverts) + " WHERE " +
                                 adverts->schema().field("nodedupe")->column() + " = ?");
        st.bind(1, Value(true));
        while (st.step()) {
            // Trimmed on both sides just as isFlagged trims its argument, so both meet in the same
            // form. A blank key is not stored, since it would stand for customers without a source
            // key.
            const std::string key = platform::alltrim(st.column(0, ValueKind::Text).text());
            if (!key.empty()) {
                m_flagged.insert(key);
            }
        }
        st.reset();
    }

    // Applied to prime customers in the walk and the count, and to candidates in examine, so a
    // flagged customer is neither examined nor merged nor queued. A customer with a blank source
    // key is never flagged.
    bool isFlagged(std::string_view custadvert) const {
        const std::string key = platform::alltrim(custadvert);
        return !key.empty() && m_flagged.contains(key);
    }

    // Sets up the lookup of pairs the user has declared to be different people. Without the table
    // or either of its two tags, m_notDuplicates ends up null, and declaredDifferent then answers
    // false for any pair.
    void prepareNotDuplicates() {
        m_notDuplicates = dataTable(m_session, "not_duplicates");
        if (m_notDuplicates == nullptr) {
            return;
        }
        const platform::CompiledTag* first = m_notDuplicates->schema().tag("custnum1");
        const platform::CompiledTag* second = m_notDuplicates->schema().tag("custnum2");
        if (first == nullptr || second == nullptr) {
            m_notDuplicates = nullptr;
            return;
        }
        m_pairKey = first->key;
        // A row (a, b) holds the key of (a, b) in its first tag, a row (b, a) in its second.
        m_notDuplicateSql = "SELECT COUNT(*) FROM " + lookup_tables::sourceOf(*m_notDuplicates) +
                            " WHERE " + first->column + " = ? OR " + second->column + " = ?";
    }

    // The order of a and b does not matter. For 12 and 30 it computes the key of (12, 30) once
    // with the first tag's expression and binds it to both placeholders, so a row entered either
    // way round is found.
    bool declaredDifferent(int64_t a, int64_t b) {
        if (m_notDuplicates == nullptr) {
            return false;
        }
        platform::Record pair(m_notDuplicates->schema());
        pair.set("custnum1", Value(a));
        pair.set("custnum2", Value(b));
        const Value key = m_pairKey->evaluate(pair);
        Statement& st = m_notDuplicates->database().connection().cached(m_notDuplicateSql);
        st.bind(1, key);
        st.bind(2, key);
        const bool found = st.step() && st.columnInt(0) > 0;
        st.reset();
        return found;
    }

    // Prepares the SQL texts once. The conditions in `where` and the values in bindPrimeFilter
    // depend on the same two tests and must keep the same order, or values would land on the wrong
    // placeholders.
    void buildSql() {
        const platform::Dialect& dialect = m_connection.dialect();
        std::string where;
        if (m_criteria.range != core::ReportRange::All) {
            where += " AND " + m_columns.entdate() + " >= ? AND " + m_columns.entdate() + " <= ?";
        }
        if (!m_criteria.sourceKey.empty()) {
            where += " AND " + dialect.likeCondition(m_columns.custadvert());
        }
        // The number condition stands first, so primesAfter binds it at 1 and the filter from 2.
        // The ascending order is required: run() takes the last row's number as the start of the
        // next batch.
        m_primesSql = "SELECT " + m_columns.select() + " FROM " + m_source + " c WHERE " +
                      m_columns.custnum() + " > ?" + where + " ORDER BY " + m_columns.custnum() +
                      " " + dialect.limit(kPrimeBatch);
        // By source key, so that the prime customers of flagged keys are left out of the count
        // as the walk passes them over.
        m_countSql = "SELECT " + m_columns.custadvert() + ", COUNT(*) FROM " + m_source +
                     " c WHERE 1 = 1" + where + " GROUP BY " + m_columns.custadvert();
        m_rereadSql = "SELECT " + m_columns.select() + " FROM " + m_source + " c WHERE " +
                      m_columns.custnum() + " = ?";
        // The prime customer meets its own rule, so each query brings it back as it stands
        // now: missing from the answer, it was deleted or changed meanwhile.
        const std::string order = " ORDER BY " + m_columns.custnum();
        m_byCardSql = "SELECT " + m_columns.select() + " FROM " + m_source + " c WHERE " +
                      m_columns.cardHash() + " = ?" + order;
        // Left with its bracket open so the two name queries can finish it differently. The
        // brackets keep the zip condition in force for both sides of the OR.
        const std::string byZip = "SELECT " + m_columns.select() + " FROM " + m_source +
                                  " c WHERE " + m_columns.zipKey() + " = ? AND (" +
                                  m_columns.nameKey() + " = ?";
        m_byNameSql = byZip + ")" + order;
        m_byNameOrSoundexSql = byZip + " OR " + m_columns.soundexKey() + " = ?)" + order;
    }

    // Binds in the order buildSql wrote the conditions and returns the next free index. In
    // primesAfter, with a date range and a source key, begin goes to 2, end to 3 and the pattern
    // to 4.
    int bindPrimeFilter(Statement& st, int index) const {
        if (m_criteria.range != core::ReportRange::All) {
            st.bind(index++, Value(m_criteria.dates.begin));
            st.bind(index++, Value(m_criteria.dates.end));
        }
        if (!m_criteria.sourceKey.empty()) {
            st.bind(index++, Value(platform::likePattern(m_criteria.sourceKey,
                                                         platform::LikeMatch::Prefix)));
        }
        return index;
    }

    // Gives the progress bar its total. Flagged groups are dropped here in code: groups of 40, 10
    // and 5 customers, the 10 having a flagged key, give 45. Customers merged away during the scan
    // are still in this total.
    int64_t countPrimes() {
        Statement& st = m_connection.cached(m_countSql);
        (void)bindPrimeFilter(st, 1);
        int64_t n = 0;
        while (st.step()) {
            if (!isFlagged(st.column(0, ValueKind::Text).text())) {
                n += st.columnInt(1);
            }
        }
        st.reset();
        return n;
    }

    // Copies the whole batch into memory and resets the statement before returning, so no read of
    // this query is open while examine merges and writes queue rows.
    std::vector<ScanRow> primesAfter(int64_t after) {
        Statement& st = m_connection.cached(m_primesSql);
        st.bind(1, Value(after));
        (void)bindPrimeFilter(st, 2);
        std::vector<ScanRow> rows;
        while (st.step()) {
            rows.push_back(ScanColumns::read(st));
        }
        st.reset();
        return rows;
    }

    // Fetches one customer by number alone, whatever the date range, source key or match rule say.
    // An empty result means the customer is no longer on file.
    std::optional<ScanRow> reread(int64_t custnum) {
        Statement& st = m_connection.cached(m_rereadSql);
        st.bind(1, Value(custnum));
        std::optional<ScanRow> row;
        if (st.step()) {
            row = ScanColumns::read(st);
        }
        st.reset();
        return row;
    }

    /// The prime customer's rule applied by its keys: every row found, the prime itself
    /// among them while it stands unchanged.
    std::vector<ScanRow> selectByRule(const ScanRow& prime) {
        Statement* st = nullptr;
        // In card mode a customer without a card hash matches nobody; otherwise all customers
        // without a card would match each other. The empty result also lacks the prime itself,
        // which sends candidatesOf to its reread.
        if (m_preferences.useCcOnly) {
            if (prime.cardHash.empty()) {
                return {};
            }
            st = &m_connection.cached(m_byCardSql);
            st->bind(1, Value(prime.cardHash));
        } else if (platform::rtrim(prime.soundexKey.text()).empty()) {
            // A name without a letter has no Soundex code to share.
            st = &m_connection.cached(m_byNameSql);
            st->bind(1, prime.zipKey);
            st->bind(2, prime.nameKey);
        } else {
            st = &m_connection.cached(m_byNameOrSoundexSql);
            st->bind(1, prime.zipKey);
            st->bind(2, prime.nameKey);
            st->bind(3, prime.soundexKey);
        }
        std::vector<ScanRow> rows;
        while (st->step()) {
            rows.push_back(ScanColumns::read(*st));
        }
        st->reset();
        return rows;
    }

    // The second half of the rule, applied to rows the query found. Card mode accepts any other
    // active customer. Otherwise the starts of the addresses must agree, and the active flag is
    // not looked at.
    bool isCandidate(const ScanRow& prime, const ScanRow& row) const {
        if (row.custnum == prime.custnum) {
            return false;
        }
        if (m_preferences.useCcOnly) {
            return row.active;
        }
        const auto n = static_cast<size_t>(m_preferences.substAddr);
        // With a length of 4, "12 Oak St" and "12 Oakland Ave" both start with "12 O" and agree,
        // while "14 Oak St" does not. A longer length makes the match stricter.
        return addressStart(row.fields.addr, m_addrWidth, n) ==
               addressStart(prime.fields.addr, m_addrWidth, n);
    }

    /// The candidates of a prime customer as it stands now; nullopt when it is gone (merged
    /// away earlier in the scan, or deleted by another user).
    std::optional<std::vector<ScanRow>> candidatesOf(const ScanRow& listed, ScanRow& prime) {
        // The listed row may be out of date, as its batch was read before earlier customers were
        // examined and merged. Its keys are still tried first, because in the usual case one query
        // then yields both the candidates and the fresh prime.
        prime = listed;
        std::vector<ScanRow> found = selectByRule(prime);
        auto self = std::find_if(found.begin(), found.end(),
                                 [&](const ScanRow& row) { return row.custnum == listed.custnum; });
        // The prime is missing from its own result when it was deleted, when its keys changed, or
        // when it has no card in card mode. The reread tells these apart: no row ends the work,
        // and a row supplies current keys for a second search.
        if (self == found.end()) {
            std::optional<ScanRow> now = reread(listed.custnum);
            if (!now) {
                return std::nullopt;
            }
            prime = *now;
            found = selectByRule(prime);
        } else {
            // The keys still match, but other fields may have changed since the batch was read.
            // Taking the fresh row gives the address comparison current text and the queue a
            // current revision date.
            prime = *self;
        }
        std::vector<ScanRow> candidates;
        for (ScanRow& row : found) {
            if (isCandidate(prime, row)) {
                candidates.push_back(std::move(row));
            }
        }
        return candidates;
    }

    // Decides the fate of each candidate of one prime customer: passed over, merged at once, or
    // collected for the queue. Queue rows are written after the loop, so the merges have all run
    // before the queue transaction opens.
    void examine(const ScanRow& listed, DuplicateScanResult& result) {
        ScanRow prime;
        std::optional<std::vector<ScanRow>> candidates = candidatesOf(listed, prime);
        if (!candidates) {
            return;
        }
        std::vector<std::pair<ScanRow, Date>> queued;  // candidate, the prime's revdate then
        bool primeChanged = false;
        for (const ScanRow& candidate : *candidates) {
            if (declaredDifferent(prime.custnum, candidate.custnum) ||
                isFlagged(candidate.custadvert)) {
                continue;
            }
            // In card mode the shared card alone is enough to merge. Otherwise the names and
            // addresses must agree in full, and a looser match, such as one by Soundex, goes to
            // the queue for a person to decide.
            if (m_criteria.autoMerge &&
                (m_preferences.useCcOnly ||
                 exactDuplicates(prime.fields, candidate.fields, m_preferences.rmvAddr2))) {
                // A refused merge (its messages shown) leaves the pair neither merged nor
                // queued.
                if (m_steps.automerge &&
                    m_steps.automerge(m_session, prime.custnum, candidate.custnum)) {
                    ++result.merged;
                    primeChanged = true;
                }
                continue;
            }
            if (primeChanged) {
                // The merge revised the prime customer: its row as it stands now.
                if (std::optional<ScanRow> now = reread(prime.custnum)) {
                    prime.revdate = now->revdate;
                }
                primeChanged = false;
            }
            queued.emplace_back(candidate, prime.revdate);
        }
        if (queued.empty()) {
            return;
        }
        // One transaction covers the rows of one prime customer, so its pairs reach the queue
        // together.
        platform::Transaction transaction(m_queue.database().connection());
        platform::Record row(m_queue.schema());
        for (const auto& [candidate, prevdate] : queued) {
            row.clear();
            row.set("primecust", Value(prime.custnum));
            row.set("prevdate", Value(prevdate));
            row.set("dupcust", Value(candidate.custnum));
            row.set("drevdate", Value(candidate.revdate));
            row.set("processed", Value(false));
            (void)m_queue.append(row);
        }
        // Called with the rows appended but not yet committed, and only for a prime customer that
        // has something to queue. The callback may be unset.
        if (m_steps.beforePrimeCommit) {
            m_steps.beforePrimeCommit(prime.custnum);
        }
        transaction.commit();
        // Added after the commit, so the total never includes rows whose commit did not complete.
        result.queued += static_cast<int64_t>(queued.size());
    }

    core::Session& m_session;
    Table& m_queue;
    const DuplicateCriteria& m_criteria;
    const DuplicateCheckSteps& m_steps;
    ScanColumns m_columns;
    platform::Connection& m_connection;
    std::string m_source;
    DuplicatePreferences m_preferences;
    // The declared width of the addr field, to which addressStart pads both lines before cutting
    // them.
    size_t m_addrWidth;
    std::set<std::string, std::less<>> m_flagged;
    // Null means pairs are not checked against the table; m_pairKey and m_notDuplicateSql are set
    // only when it is not null.
    Table* m_notDuplicates = nullptr;
    std::shared_ptr<const platform::KeyExpression> m_pairKey;
    std::string m_notDuplicateSql;
    std::string m_primesSql, m_countSql, m_rereadSql;
    std::string m_byCardSql, m_byNameSql, m_byNameOrSoundexSql;
};

// --- the review ----------------------------------------------------------------------------

struct QueueRow {
    int64_t recno = 0;
    int64_t primecust = 0;
    Date prevdate;
    int64_t dupcust = 0;
    Date drevdate;
};

// Reads the queue one row per query instead of holding a result open, because the review runs
// merges between reads. A row that gets marked processed in the meantime is therefore not
// returned.
class QueueReader {
public:
    explicit QueueReader(Table& queue) : m_queue(queue) {
        const platform::TableSchema& schema = queue.schema();
        auto column = [&](std::string_view name) { return schema.field(name)->column(); };
        m_nextSql = "SELECT _recno, " + column("primecust") + ", " + column("prevdate") + ", " +
                    column("dupcust") + ", " + column("drevdate") + " FROM " +
                    lookup_tables::sourceOf(queue) + " WHERE " + column("processed") +
                    " = ? AND _recno > ? ORDER BY _recno " +
                    queue.database().connection().dialect().limit(1);
        m_countSql = "SELECT COUNT(*) FROM " + lookup_tables::sourceOf(queue) + " WHERE " +
                     column("processed") + " = ?";
    }

    int64_t unprocessed() {
        Statement& st = m_queue.database().connection().cached(m_countSql);
        st.bind(1, Value(false));
        const int64_t n = st.step() ? st.columnInt(0) : 0;
        st.reset();
        return n;
    }

    /// The first unprocessed row after `recno`, read afresh.
    std::optional<QueueRow> nextAfter(int64_t recno) {
        Statement& st = m_queue.database().connection().cached(m_nextSql);
        st.bind(1, Value(false));
        st.bind(2, Value(recno));
        std::optional<QueueRow> row;
        if (st.step()) {
            // The values are taken by position and must follow the select list in the constructor:
            // _recno, primecust, prevdate, dupcust, drevdate.
            row = QueueRow{st.columnInt(0), st.columnInt(1), st.column(2, ValueKind::Date).date(),
                           st.columnInt(3), st.column(4, ValueKind::Date).date()};
        }
        st.reset();
        return row;
    }

private:
    Table& m_queue;
    std::string m_nextSql, m_countSql;
};

// Guards the review against pairs overtaken by an earlier merge. If 12 and 30 are queued and 30
// has since gone, the count is 1 and the pair is refused. A pair of one number with itself is
// refused as well.
bool bothOnFile(core::Session& session, int64_t a, int64_t b) {
    Table* cust = dataTable(session, "cust");
    if (cust == nullptr) {
        return false;
    }
    const std::string custnum = cust->schema().field("custnum")->column();
    Statement& st = cust->database().connection().cached(
        "SELECT COUNT(*) FROM " + lookup_tables::sourceOf(*cust) + " WHERE " + custnum +
        " = ? OR " + custnum + " = ?");
    st.bind(1, Value(a));
    st.bind(2, Value(b));
    const int64_t n = st.step() ? st.columnInt(0) : 0;
    st.reset();
    return a != b && n >= 2;
}

}  // namespace

// --- preferences ---------------------------------------------------------------------------

DuplicatePreferences readDuplicatePreferences(core::Session& session) {
    // Starts from the struct's defaults, so a settings table that is closed or empty leaves its
    // values as they were.
    DuplicatePreferences preferences;
    if (Table* datacfg = settingsRow(session, "datacfg")) {
        preferences.rmvAddr2 = platform::logicalOf(datacfg->get("rmv_addr2"));
        const int64_t stored = platform::integerOf(datacfg->get("subst_addr"));
        // A length of zero or less is replaced in the table as well as in the result. One that is
        // too long is only capped in the result: a stored 120 is used as 99 and stays 120 on file.
        if (stored <= 0) {
            datacfg->replace("subst_addr", Value(int64_t{kDefaultSubstAddr}));
        }
        preferences.substAddr = heldSubstAddr(stored);
    }
    if (Table* settings = settingsRow(session, "settings_merge_purge")) {
        preferences.useCcOnly = platform::logicalOf(settings->get("use_cconly"));
    }
    return preferences;
}

// The two tables are treated differently: datacfg is written only if it already has a row, while
// settings_merge_purge is given its first row when it has none.
void storeDuplicatePreferences(core::Session& session, const DuplicatePreferences& preferences) {
    if (Table* datacfg = settingsRow(session, "datacfg")) {
        datacfg->replace("rmv_addr2", Value(preferences.rmvAddr2));
        datacfg->replace("subst_addr", Value(int64_t{heldSubstAddr(preferences.substAddr)}));
    }
    Table* settings = settingsRow(session, "settings_merge_purge");
    if (settings == nullptr) {
        // settingsRow returns null both for a closed table and for an empty one. Asking for the
        // table again separates the two, and the replace below relies on the appended row being
        // the current one.
        if (Table* empty = dataTable(session, "settings_merge_purge")) {
            (void)empty->appendBlank();
            settings = empty;
        }
    }
    if (settings != nullptr) {
        settings->replace("use_cconly", Value(preferences.useCcOnly));
    }
}

// All eight fields must agree, ignoring case and trailing blanks: "Smith " equals "SMITH", but "
// Smith" does not. With rmvAddr2 set, the second address line is left out of the comparison.
bool exactDuplicates(const CustomerNameAddress& a, const CustomerNameAddress& b, bool rmvAddr2) {
    // Stored text has no trailing blanks, so equal trimmed texts are equal over the width.
    auto same = [](const std::string& x, const std::string& y) {
        return platform::upper(platform::rtrim(x)) == platform::upper(platform::rtrim(y));
    };
    return same(a.company, b.company) && same(a.lastname, b.lastname) &&
           same(a.firstname, b.firstname) && same(a.addr, b.addr) &&
           (rmvAddr2 || same(a.addr2, b.addr2)) && same(a.city, b.city) && same(a.state, b.state) &&
           same(a.zipcode, b.zipcode);
}

// --- the run -------------------------------------------------------------------------------

DuplicateScanResult scanForDuplicates(core::Session& session, const DuplicateCriteria& criteria,
                                      const DuplicateCheckSteps& steps) {
    // If either table is not open, the result is the default one, with nothing examined.
    Table* cust = dataTable(session, "cust");
    Table* queue = dataTable(session, "potential_duplicates");
    if (cust == nullptr || queue == nullptr) {
        return {};
    }
    // The merges work on the main cursor: no filter another screen left, number order.
    cust->setFilter(std::function<bool(const platform::Record&)>());
    (void)cust->setOrder("custnum");
    // Equal dates are a valid range of one day. The range All skips this test, since its dates are
    // not used in the queries.
    if (criteria.range != core::ReportRange::All && criteria.dates.begin > criteria.dates.end) {
        return {};  // a range that holds no day examines nobody
    }
    Scan scan(session, *cust, *queue, criteria, steps);
    return scan.run();
}

// Goes once through the unprocessed queue rows. The question whether to review now is put only
// after a fresh check; when continuing, the review starts directly. An empty queue gives a message
// either way.
void reviewPotentialDuplicates(core::Session& session, bool continuing,
                               const DuplicateCheckSteps& steps) {
    Table* queue = dataTable(session, "potential_duplicates");
    if (queue == nullptr) {
        return;
    }
    QueueReader reader(*queue);
    if (reader.unprocessed() == 0) {
        session.ui().message(std::string(kNoDuplicatesToReviewText));
        return;
    }
    if (!continuing && !session.ui().yesno(std::string(kReviewNowQuestion))) {
        return;
    }
    int64_t recno = 0;
    while (std::optional<QueueRow> row = reader.nextAfter(recno)) {
        // Moves past the row before anything is decided about it. A pair that is skipped or left
        // unprocessed would otherwise be returned by every following read and the loop would not
        // end.
        recno = row->recno;
        // The customer revised later goes on the left, and the prime does so on equal dates. With
        // prevdate 5 March and drevdate 9 March, the duplicate is shown on the left.
        const bool primeLeft = row->prevdate >= row->drevdate;
        const int64_t left = primeLeft ? row->primecust : row->dupcust;
        const int64_t right = primeLeft ? row->dupcust : row->primecust;
        // A skipped pair is not marked here, so it stays in the queue as unprocessed.
        if (!bothOnFile(session, left, right) || !steps.review) {
            continue;
        }
        if (steps.review(session, left, right) == MergeScreenEnd::Stopped) {
            break;
        }
    }
}

// Collects the record numbers first and deletes afterwards, so the deletions cannot disturb the
// walk through the table. The return value is the number of rows found processed.
int64_t deleteProcessedQueueRows(core::Session& session) {
    Table* queue = dataTable(session, "potential_duplicates");
    if (queue == nullptr) {
        return 0;
    }
    std::vector<int64_t> processed;
    // A filter left on the cursor would hide rows from the walk. It is not put back afterwards,
    // and the cursor ends at the top.
    queue->setFilter(std::function<bool(const platform::Record&)>());
    for (queue->goTop(); !queue->eof(); queue->skip()) {
        if (platform::logicalOf(queue->get("processed"))) {
            processed.push_back(queue->recno());
        }
    }
    platform::Transaction transaction(queue->database().connection());
    for (int64_t recno : processed) {
        // A row that can no longer be reached by its number is passed over.
        if (queue->go(recno)) {
            queue->deleteRecord();
        }
    }
    transaction.commit();
    queue->goTop();
    return static_cast<int64_t>(processed.size());
}

// Leaving the criteria screen without accepting skips only the scan; the review of rows from
// earlier runs still follows. The processed rows are deleted at the end, even when the review was
// declined or stopped.
void Customer_Duplicate_Check(core::Session& session, bool continuing,
                              const DuplicateCheckSteps& steps) {
    if (!continuing) {
        DuplicateCheckCriteria screen(session);
        session.screens().show(screen);
        if (screen.accepted()) {
            (void)scanForDuplicates(session, screen.criteria(), steps);
        }
    }
    reviewPotentialDuplicates(session, continuing, steps);
    (void)deleteProcessedQueueRows(session);
}

// Connects the scan and review to the real merge functions. The scan passes the prime customer
// first, so the prime is kept and the candidate merged away. beforePrimeCommit is not set here.
DuplicateCheckSteps mergeSteps() {
    DuplicateCheckSteps steps;
    steps.automerge = [](core::Session& session, int64_t kept, int64_t away) {
        return l_Automerge(session, kept, away);
    };
    steps.review = [](core::Session& session, int64_t left, int64_t right) {
        return customer_duplicate_merge(session, left, right, "");
    };
    return steps;
}

void registerDuplicateCheck(core::Modules& modules) {
    modules.add("Customer_Duplicate_Check",
                [](core::Session& session, const std::vector<Value>& arguments) {
                    // Only a logical true as first argument means continuing. With no argument, or
                    // one of another type such as the number 1, a full check with the criteria
                    // screen is run.
                    const bool continuing =
                        !arguments.empty() && arguments[0].isLogical() && arguments[0].logical();
                    Customer_Duplicate_Check(session, continuing, mergeSteps());
                });
}

// --- the criteria screen -------------------------------------------------------------------

DuplicateCheckCriteria::DuplicateCheckCriteria(core::Session& session) : m_session(session) {
    chooseRange(core::ReportRange::Today);
}

// Passes the present dates along with the chosen range, so reportRange has them to work from.
// Today comes from the session's clock rather than from the system directly.
void DuplicateCheckCriteria::chooseRange(core::ReportRange range) {
    m_criteria.range = range;
    m_criteria.dates =
        core::reportRange(range, m_session.clock().today(), m_criteria.dates, Date());
}

// A date set by hand turns the range to Custom. Without that, a range of All would stay in force
// and the date would not reach the queries. The end date is left alone, so the range may be back
// to front until it is set too.
void DuplicateCheckCriteria::setBegdate(Date date) {
    m_criteria.dates.begin = date;
    m_criteria.range = core::ReportRange::Custom;
}

void DuplicateCheckCriteria::setEnddate(Date date) {
    m_criteria.dates.end = date;
    m_criteria.range = core::ReportRange::Custom;
}

// Text that does not parse as a date changes neither the dates nor the range, and the false result
// tells the caller so.
bool DuplicateCheckCriteria::typeBegdate(std::string_view text) {
    const std::optional<Date> date = Date::parseMdy(text);
    if (date) {
        setBegdate(*date);
    }
    return date.has_value();
}

bool DuplicateCheckCriteria::typeEnddate(std::string_view text) {
    const std::optional<Date> date = Date::parseMdy(text);
    if (date) {
        setEnddate(*date);
    }
    return date.has_value();
}

// The picker opens on the present begin date. Leaving it without accepting keeps both the date and
// the range.
void DuplicateCheckCriteria::startDate() {
    guarded([this] {
        core::DateseltForm picker(m_session, m_criteria.dates.begin);
        m_session.screens().show(picker);
        if (picker.accepted()) {
            setBegdate(picker.workingDate());
        }
    });
}

void DuplicateCheckCriteria::endDate() {
    guarded([this] {
        core::DateseltForm picker(m_session, m_criteria.dates.end);
        m_session.screens().show(picker);
        if (picker.accepted()) {
            setEnddate(picker.workingDate());
        }
    });
}

// Upper case first, then the cut to kSourceKeyWidth. Blanks stay in the held text and are removed
// only in criteria().
void DuplicateCheckCriteria::setSourceKey(std::string_view text) {
    m_criteria.sourceKey =
        platform::cutToWidth(platform::upper(text), static_cast<size_t>(kSourceKeyWidth));
}

// Nothing is taken back from this screen: the scan reads the preferences from the tables when it
// starts, so changes saved here apply to the run that follows.
void DuplicateCheckCriteria::preferences() {
    guarded([this] {
        DuplicatePreferencesScreen screen(m_session);
        m_session.screens().show(screen);
    });
}

// Sets the flag before closing, since Customer_Duplicate_Check asks accepted() once the screen has
// ended.
void DuplicateCheckCriteria::runCheck() {
    m_accepted = true;
    close();
}

void DuplicateCheckCriteria::exitScreen() {
    m_accepted = false;
    close();
}

// Returns a trimmed copy and leaves the held text as typed. A key of blanks becomes empty and sets
// no condition, and "AB " becomes the prefix "AB", which also finds "ABC".
DuplicateCriteria DuplicateCheckCriteria::criteria() const {
    DuplicateCriteria criteria = m_criteria;
    criteria.sourceKey = platform::alltrim(criteria.sourceKey);
    return criteria;
}

// --- the preferences screen ----------------------------------------------------------------

DuplicatePreferencesScreen::DuplicatePreferencesScreen(core::Session& session)
    : m_session(session), m_values(readDuplicatePreferences(session)) {}

// Zero stands for the default and gives 4, whereas other values are brought into range: -3 gives 1
// and 150 gives 99.
void DuplicatePreferencesScreen::setSubstAddr(int characters) {
    m_values.substAddr = characters == 0 ? kDefaultSubstAddr : std::clamp(characters, 1, 99);
}

// The screen closes only after the values have been stored.
void DuplicatePreferencesScreen::save() {
    guarded([this] {
        storeDuplicatePreferences(m_session, m_values);
        close();
    });
}

// Closes without storing, so changes made on the screen are dropped.
void DuplicatePreferencesScreen::exitScreen() {
    close();
}

}  // namespace quorvane::customers
