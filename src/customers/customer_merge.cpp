/*
 * Merges one customer (D, the `away` number) into another (K, the `kept` number): rows naming D
 * are renumbered to K, K's own row takes the combined totals, and D's row is deleted. The tables
 * to rewrite are worked out from the schema registry, in the live folder and the archive years
 * alike. mergeCustomers locks both customers, then in one transaction locks the rows naming D,
 * rewrites them and compares counts with the lock pass. A mismatch throws RowsAppeared, which
 * undoes the attempt and starts another. The record locks live outside the transaction, so they
 * are given back after it has ended.
 */
#include "customers/customer_merge.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/table_open.h"
#include "maintenance/archive_years.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/lock_manager.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Database;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

/// How a merge asks for each lock: a few tries with a short pause, never an endless wait,
/// so that a row held elsewhere refuses the merge instead of hanging it.
constexpr platform::LockRetry kMergeLockRetry{.attempts = 10,
                                              .pause = std::chrono::milliseconds(50)};

/// How often the whole merge is tried again when rows naming D appeared between the lock
/// pass and the rewrite (another workstation saving an order for D at that moment).
constexpr int kMergeAttempts = 3;

/// Tables holding at most one row per customer: D's row moves only when K has none;
/// otherwise D's row is dropped, since K's own answers stand.
constexpr std::string_view kOneRowPerCustomer[] = {"demographics", "demograf"};

/// The card table: a card of D that K already holds (same keyed hash) is dropped.
constexpr std::string_view kCardTable = "cc_info";

// Both sides are upper-cased, so the case in which a schema spells its name makes no difference.
bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    const std::string upperName = platform::upper(name);
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return platform::upper(n) == upperName; });
}

bool oneRowPerCustomer(std::string_view table) {
    const std::string upperName = platform::upper(table);
    return std::any_of(std::begin(kOneRowPerCustomer), std::end(kOneRowPerCustomer),
                       [&](std::string_view n) { return platform::upper(n) == upperName; });
}

// Lock pass and rewrite both work from mergedSchemas, so a table refused here is left out of both.
bool excluded(std::string_view table) {
    const std::string upperName = platform::upper(table);
    for (const MergeExclusion& exclusion : mergeExclusions()) {
        if (platform::upper(exclusion.table) == upperName) {
            return true;
        }
    }
    return false;
}

/// The customer-number fields a declared table holds, in the order of customerNumberFields.
std::vector<std::string> numberFieldsOf(const TableSchema& schema) {
    std::vector<std::string> fields;
    // The result keeps the list's order: a table declaring just `shiptocust` and `custnum` gives
    // `custnum` first, whatever its own field order.
    for (const std::string& field : customerNumberFields()) {
        if (schema.field(field) != nullptr) {
            fields.push_back(field);
        }
    }
    return fields;
}

/// The declared data-set tables the merge rewrites, in the registry's order.
std::vector<const TableSchema*> mergedSchemas(const platform::SchemaRegistry& registry) {
    std::vector<const TableSchema*> out;
    for (const TableSchema* schema : registry.tables(platform::DatabaseKind::DataSet)) {
        // A table needs no entry of its own to take part: declaring one of the number fields is
        // enough, unless it is excluded by name.
        if (!excluded(schema->name()) && !numberFieldsOf(*schema).empty()) {
            out.push_back(schema);
        }
    }
    return out;
}

/// A target with what the merge needs to write it.
struct Target {
    // The part mergeTargets hands out. The two pointers below are borrowed, so the schema and
    // database must stay alive as long as the list is used.
    MergeTarget target;
    const TableSchema* schema = nullptr;
    Database* database = nullptr;
};

// Lists the live folder's tables first, then those of each archive year. When the data folder
// gives no database the list is empty, and the archive years are not looked at.
std::vector<Target> targetsOf(core::Session& session) {
    std::vector<Target> out;
    Database* data = core::folderDatabase(session, session.dataSet.datadir);
    if (data == nullptr) {
        return out;
    }
    const std::vector<const TableSchema*> schemas = mergedSchemas(session.store().registry());
    auto addFolder = [&](Database& database, int year) {
        for (const TableSchema* schema : database.presentTables(schemas)) {
            out.push_back(Target{.target = {.table = schema->name(),
                                            .year = year,
                                            .physical = database.physicalName(*schema),
                                            .fields = numberFieldsOf(*schema)},
                                 .schema = schema,
                                 .database = &database});
        }
    };
    // Year 0 marks the live data set; archive tables carry their own year.
    addFolder(*data, 0);
    // Without a list of archive years the live tables stand alone, and a year whose folder gives
    // no database adds no targets.
    if (const auto years = maintenance::archiveYears(session)) {
        for (const maintenance::ArchiveYear& year : *years) {
            if (Database* folder = core::folderDatabase(session, year.folder)) {
                addFolder(*folder, year.year);
            }
        }
    }
    return out;
}

/// The lock-manager key of a stored table.
platform::LockTable lockTableOf(const Database& database, const std::string& physical) {
    return platform::LockTable{database.lockBackend(), database.lockKey(physical), physical};
}

// Names the `__all` relation that goes with a stored table. The search and the set UPDATEs both go
// through it, so they cover the same rows, deleted ones included, and their counts can be
// compared.
std::string allRows(const Database& database, const std::string& physical) {
    return database.qualified(physical + "__all");
}

/// Record numbers of every row (deleted ones too, so a recall never revives a row naming
/// a customer that is gone) whose field holds the number.
std::vector<int64_t> rowsNaming(const Database& database, const std::string& physical,
                                const platform::FieldDef& field, int64_t custnum) {
    platform::Statement& statement =
        database.connection().cached("SELECT _recno FROM " + allRows(database, physical) +
                                     " WHERE " + field.column() + " = ? ORDER BY _recno");
    // The connection keeps this statement for reuse, so it is reset before binding and once more
    // after the last row, leaving no read open on it.
    statement.reset();
    statement.bind(1, Value(custnum));
    std::vector<int64_t> recnos;
    while (statement.step()) {
        recnos.push_back(statement.columnInt(0));
    }
    statement.reset();
    return recnos;
}

/// True when a hidden key column of the table is computed from the field: such rows are
/// rewritten through the table, which keeps its keys, instead of by one set UPDATE.
bool keyReadsField(const TableSchema& schema, std::string_view field) {
    const int index = schema.fieldIndex(field);
    for (const platform::CompiledTag& tag : schema.tags()) {
        // A tag without a hidden column has no stored key that a plain UPDATE could leave out of
        // date, so it does not count.
        if (!tag.hiddenColumn) {
            continue;
        }
        // The key lists the fields it reads by index, which is why the name was turned into an
        // index first. A hidden key built from `custnum` and a date gives true for `custnum`.
        const std::vector<int>& reads = tag.key->fields();
        if (std::find(reads.begin(), reads.end(), index) != reads.end()) {
            return true;
        }
    }
    return false;
}

/// The record locks a merge takes, given back together whichever way it ends. The rows of
/// a table are asked for in one request, so thousands of orders cost one round trip.
class MergeLocks {
public:
    explicit MergeLocks(platform::LockManager& locks) : m_locks(locks) {}
    // Covers each return and exception of mergeCustomers, so none of its exits has to release
    // locks itself.
    ~MergeLocks() { releaseAll(); }
    // A copy would hold the same list and give the same locks back a second time.
    MergeLocks(const MergeLocks&) = delete;
    MergeLocks& operator=(const MergeLocks&) = delete;

    /// True when every row is held; false with `refused` the row another session holds.
    [[nodiscard]] bool lock(const platform::LockTable& table, const std::vector<int64_t>& recnos,
                            int64_t& refused) {
        // Nothing to lock counts as success, as does a table without a lock backend; neither
        // leaves an entry to release.
        if (table.backend == nullptr || recnos.empty()) {
            return true;
        }
        if (!m_locks.lockRecords(table, recnos, kMergeLockRetry, &refused)) {
            return false;
        }
        // Noted after the request was granted, so a refused batch is not in the list and
        // releaseAll does not try to unlock it.
        m_held.emplace_back(table, recnos);
        return true;
    }
    void releaseAll() {
        for (const auto& [table, recnos] : m_held) {
            m_locks.unlockRecords(table, recnos);
        }
        m_held.clear();
    }

private:
    platform::LockManager& m_locks;
    // One entry per granted request, so a table can appear more than once. An order naming D in
    // both `custnum` and `shiptocust` is asked for twice and given back twice.
    std::vector<std::pair<platform::LockTable, std::vector<int64_t>>> m_held;
};

// The record number is right-aligned in ten places: 1234 is shown after six blanks of padding.
std::string lockedRowText(std::string_view table, int64_t recno) {
    return "Record is locked by another user. \r\rTrying to lock table: " + std::string(table) +
           "\r       Record Number: " + platform::padLeft(std::to_string(recno), 10);
}

/// The rows of one target field that name D, as locked.
struct FieldRows {
    // Index into the target list of mergeCustomers. The rewrite uses it to tell where one table's
    // entries end and the next one's begin.
    size_t target = 0;
    std::string field;
    // Its size is the number of rows the rewrite must meet; any other number means the table
    // changed after the lock pass.
    std::vector<int64_t> recnos;
};

/// Thrown inside the transaction when a rewrite met rows the lock pass did not see.
struct RowsAppeared {};

// A text value in `clinum` is not converted to a number; the version code from startup is used in
// its place.
int clientCode(core::Session& session) {
    const Value code = config::rowValue(session, "switches", "clinum");
    return code.isText() ? session.startup.versioncode : static_cast<int>(code.integer());
}

bool beginsWithBothKey(std::string_view key) {
    // Trimmed and upper-cased first, so " f12" counts as beginning with F. A blank key matches
    // neither prefix.
    const std::string k = platform::upper(platform::alltrim(key));
    return k.starts_with("F") || k.starts_with("8525");
}

/// Finds an undeleted customer row; false (the table at its end) when there is none.
bool findCustomer(Table& cust, int64_t custnum) {
    // The number is tested first, so zero or a negative number is refused without a seek.
    return custnum > 0 && cust.seek(Value(custnum), platform::SeekMode::Exact);
}

}  // namespace

// The one list behind the choice of tables and fields. A name added here is locked and rewritten
// in each table that declares it and is not excluded.
const std::vector<std::string>& customerNumberFields() {
    static const std::vector<std::string> fields = {"custnum", "shiptocust", "ocshiptoct",
                                                    "dvpcustnum"};
    return fields;
}

// The `cust` entry is essential: as an ordinary target, D's own row would be renumbered to K,
// leaving two customer rows with one number. mergeCustomers writes `cust` and
// `potential_duplicates` in steps of their own.
const std::vector<MergeExclusion>& mergeExclusions() {
    static const std::vector<MergeExclusion> exclusions = {
        {"cust", "the customers themselves: K is rewritten with the kept values, D deleted"},
        {"cust_import_file", "a customer file being imported: its numbers are the sender's"},
        {"custdups", "import rows set aside as duplicates: their numbers are the sender's"},
        {"rfm_file", "names an outside file of scores, rebuilt from the orders"},
        {"potential_duplicates", "the review queue: its rows are marked processed, not moved"},
        {"not_duplicates", "pairs declared different: a record of decisions, only ever added"},
    };
    return exclusions;
}

// Works from the declarations alone, so it can name a table that no folder holds; mergeTargets
// gives those actually present.
std::vector<std::string> mergedTables(const platform::SchemaRegistry& registry) {
    std::vector<std::string> names;
    for (const TableSchema* schema : mergedSchemas(registry)) {
        names.push_back(schema->name());
    }
    return names;
}

// The same list mergeCustomers works from, without the schema and database pointers. The
// descriptions are moved out, since the working list is dropped on return.
std::vector<MergeTarget> mergeTargets(core::Session& session) {
    std::vector<MergeTarget> out;
    for (Target& target : targetsOf(session)) {
        out.push_back(std::move(target.target));
    }
    return out;
}

// Copies the values out, so the result stays valid when the table moves to the other customer.
// Texts lose their trailing blanks; a padded "O " would otherwise fail the comparison with "O" in
// keptValuesOf.
MergeSide mergeSideOf(const Record& cust) {
    MergeSide side;
    side.custnum = platform::integerOf(cust.get("custnum"));
    side.lastodate = cust.get("lastodate").date();
    side.last_ad = platform::rtrim(cust.get("last_ad").text());
    side.gross = platform::decimalOf(cust.get("gross"));
    side.archgross = platform::decimalOf(cust.get("archgross"));
    side.balance = platform::decimalOf(cust.get("balance"));
    side.ord_freq = platform::integerOf(cust.get("ord_freq"));
    side.archodrfrq = platform::integerOf(cust.get("archodrfrq"));
    side.custadvert = platform::rtrim(cust.get("custadvert").text());
    side.custtype = platform::rtrim(cust.get("custtype").text());
    return side;
}

// Works on its arguments alone, without reading or writing the store. `keptFirst` says whether K
// is the left-hand customer, and matters just when both last order dates are equal.
KeptValues keptValuesOf(const MergeSide& kept, const MergeSide& away, bool keptFirst,
                        int clientCode, const Date& today) {
    KeptValues v;
    v.gross = kept.gross + away.gross;
    v.archgross = kept.archgross + away.archgross;
    v.balance = kept.balance + away.balance;
    v.ord_freq = kept.ord_freq + away.ord_freq;
    v.archodrfrq = kept.archodrfrq + away.archodrfrq;
    // The later last order wins; on the same date the left-hand (prime) customer's.
    const bool awayLater =
        keptFirst ? kept.lastodate < away.lastodate : !(away.lastodate < kept.lastodate);
    // Date and `last_ad` come from the same customer, so they still describe one order. With equal
    // dates and K on the left, `kept < away` is false and K's pair stays; with D on the left,
    // `!(away < kept)` is true and D's pair is taken.
    v.lastodate = awayLater ? away.lastodate : kept.lastodate;
    v.last_ad = awayLater ? away.last_ad : kept.last_ad;
    // Recomputed from the sums, as the two old averages cannot simply be added. A gross of 100.00
    // over 3 orders gives 33.33. With no orders counted the whole gross stands as the average,
    // which also avoids dividing by zero.
    if (!v.gross.isZero() && v.ord_freq != 0) {
        v.avgtotal = (v.gross / Decimal(v.ord_freq)).round(2);
    } else if (!v.gross.isZero()) {
        v.avgtotal = v.gross;
    }
    // A customer who has ordered never goes back to being a prospect.
    const bool ordered = kept.custtype == "O" || away.custtype == "O" || v.gross > Decimal() ||
                         v.ord_freq > 0 || v.archgross > Decimal() || v.archodrfrq > 0;
    // One sign of an order on either side is enough. D with type "O" turns a prospect K into "O"
    // even when all totals are zero; with no such sign K's own type stays.
    v.custtype = ordered ? "O" : kept.custtype;
    v.custadvert = kept.custadvert;
    // For this client code a matching key on one side is enough: K with "F10" and D with "A20"
    // give "BOTH". In every other case K's key stands and D's is lost.
    if (clientCode == 42 &&
        (beginsWithBothKey(kept.custadvert) || beginsWithBothKey(away.custadvert))) {
        v.custadvert = "BOTH";
    }
    v.revdate = today;
    return v;
}

// Adds up orders and clubs naming the customer, as buyer and as ship-to separately, so an order
// bought by and shipped to the same number counts in both totals. Clubs are counted in the live
// data alone. A table that cannot be opened adds nothing and gives no error.
CustomerCounts l_Count_Orders(core::Session& session, int64_t custnum) {
    CustomerCounts counts;
    // The field names must be declared in the table's schema, as the look-ups are used without a
    // null test. The number and the status are bound as parameters, not written into the SQL text.
    const auto countWhere = [custnum](const Table& table, std::string_view field,
                                      bool notCancelled) {
        const TableSchema& schema = table.schema();
        std::string sql = "SELECT COUNT(*) FROM " +
                          table.database().qualified(table.physicalName()) + " WHERE " +
                          schema.field(field)->column() + " = ?";
        std::vector<Value> params{Value(custnum)};
        // Orders with status "D" are left out. Clubs pass false, so their table is not asked for
        // an `odr_status` field.
        if (notCancelled) {
            sql += " AND " + schema.field("odr_status")->column() + " <> ?";
            params.emplace_back("D");
        }
        return table.database().connection().queryInt(sql, params).value_or(0);
    };
    {
        // The surrounding block ends this notice before the one for the archive years appears.
        platform::WaitNotice notice(session.ui(), "Calculating Order Counts ...");
        if (std::unique_ptr<Table> orders = core::openDataSetApart(session, "orders", "_counts")) {
            counts.orders += countWhere(*orders, "custnum", true);
            counts.orderShipTo += countWhere(*orders, "shiptocust", true);
        }
        if (std::unique_ptr<Table> clubs = core::openDataSetApart(session, "orvlcust", "_counts")) {
            counts.clubs += countWhere(*clubs, "custnum", false);
            counts.clubShipTo += countWhere(*clubs, "ocshiptoct", false);
        }
    }
    const auto years = maintenance::archiveYears(session);
    // Tested before the notice is put up, so a data set without archive years does not show it.
    if (years && !years->empty()) {
        platform::WaitNotice notice(session.ui(), "Calculating Archived Order Counts ...");
        for (const maintenance::ArchiveYear& year : *years) {
            if (std::unique_ptr<Table> orders =
                    maintenance::openArchiveTable(session, year, "orders")) {
                counts.orders += countWhere(*orders, "custnum", true);
                counts.orderShipTo += countWhere(*orders, "shiptocust", true);
            }
        }
    }
    return counts;
}

// Moves everything that names `away` to `kept`, or changes nothing in the database. Each outcome
// but Merged has been explained to the user by a message before it is returned, so a caller need
// not add one.
MergeOutcome mergeCustomers(core::Session& session, const MergeRequest& request) {
    const int64_t kept = request.kept;
    const int64_t away = request.away;
    const std::string keptText = std::to_string(kept);
    const std::string awayText = std::to_string(away);
    std::unique_ptr<Table> cust =
        core::openApart(session, session.dataSet.datadir, "cust", "cust", "custnum");
    if (cust == nullptr) {
        session.ui().message("Unable to merge the customers: the table cust cannot be opened.");
        return MergeOutcome::Failed;
    }
    // Equal numbers must stop here: the last step deletes the row of `away`, which would then be
    // the very customer to keep.
    if (kept <= 0 || away <= 0 || kept == away) {
        session.ui().message("Customer " + awayText + " cannot be merged into customer " +
                             keptText + ". Data was NOT merged!");
        return MergeOutcome::Missing;
    }
    if (!findCustomer(*cust, kept) || !findCustomer(*cust, away)) {
        // The failed test above does not tell which customer is missing, so K is looked up again.
        // When both are gone, K is the one named.
        const int64_t gone = findCustomer(*cust, kept) ? away : kept;
        session.ui().message("Customer # " + std::to_string(gone) +
                             " is no longer on file. Data was NOT merged!");
        return MergeOutcome::Missing;
    }
    Database& data = cust->database();
    // Declared ahead of the transaction, so it is destroyed later: another workstation gets the
    // rows after the commit or rollback, not in between.
    MergeLocks locks(session.locks());
    // The customers first, the left-hand (prime) one before the other.
    const int64_t first = request.first == away ? away : kept;
    for (const int64_t number : {first, first == kept ? away : kept}) {
        int64_t refused = 0;
        // The seek is repeated for each number because the lock is taken on the record the table
        // stands on. It also catches a customer deleted since the check above.
        if (!findCustomer(*cust, number) ||
            !locks.lock(cust->lockTable(), {cust->recno()}, refused)) {
            // At the end of the table the customer was not found, so there is no locked record to
            // name; just the second message is shown.
            if (!cust->eof()) {
                session.ui().message(lockedRowText("cust", cust->recno()));
            }
            session.ui().message("Customer " + std::to_string(number) +
                                 " could not be locked. Data was NOT merged!");
            return MergeOutcome::Locked;
        }
    }

    // Worked out once and used by all attempts; a retry searches the rows again, not the tables.
    const std::vector<Target> targets = targetsOf(session);
    for (const Target& target : targets) {
        // Archive years are tables of the data set's own database: one transaction holds
        // them all. A folder on another connection could not be rewritten with the rest.
        if (&target.database->connection() != &data.connection()) {
            session.ui().message("Unable to merge the customers: " + target.target.physical +
                                 " is not in the data set's database. Data was NOT merged!");
            return MergeOutcome::Failed;
        }
    }
    const platform::TableSchema* queue = session.store().registry().find("potential_duplicates");
    // `queue` may be null. The steps below use it under this flag alone, which also requires the
    // table to exist in the database.
    const bool markQueue = request.markQueue && queue != nullptr && data.hasTable(*queue);

    platform::WaitNotice notice(session.ui(), "Merging " + awayText + " into " + keptText);
    for (int attempt = 1; attempt <= kMergeAttempts; ++attempt) {
        try {
            // Inside the try block, so leaving it by exception or early return destroys the
            // transaction uncommitted, before a handler runs or the next attempt starts.
            platform::Transaction transaction(data.connection());
            // Lock every row to rewrite before writing any, so that a row another
            // workstation holds refuses the merge with nothing changed.
            std::vector<FieldRows> rows;
            // Entries are added target by target and, within one, field by field. The rewrite
            // walks them in this same order and depends on it.
            for (size_t t = 0; t < targets.size(); ++t) {
                const Target& target = targets[t];
                const platform::LockTable lockTable =
                    lockTableOf(*target.database, target.target.physical);
                for (const std::string& field : target.target.fields) {
                    FieldRows found{.target = t,
                                    .field = field,
                                    .recnos = rowsNaming(*target.database, target.target.physical,
                                                         *target.schema->field(field), away)};
                    int64_t refused = 0;
                    if (!locks.lock(lockTable, found.recnos, refused)) {
                        notice.clear();
                        session.ui().message(lockedRowText(target.target.physical, refused));
                        session.ui().message("Customer " + awayText +
                                             " could not be merged. Data was NOT merged!");
                        return MergeOutcome::Locked;
                    }
                    // Kept even when no row was found: the rewrite still visits the field, and so
                    // notices a row naming D that arrived after the search.
                    rows.push_back(std::move(found));
                }
            }
            std::vector<int64_t> queueRows;
            std::string queueWhere;
            if (markQueue) {
                // Shared by this search and the later UPDATE, so both pick the same rows: open
                // pairs with D on either side. Its three parameters are D, D and false, in that
                // order.
                queueWhere = " WHERE (" + queue->field("primecust")->column() + " = ? OR " +
                             queue->field("dupcust")->column() + " = ?) AND " +
                             queue->field("processed")->column() + " = ?";
                std::unique_ptr<platform::Statement> select = data.connection().prepare(
                    "SELECT _recno FROM " + allRows(data, data.physicalName(*queue)) + queueWhere);
                select->bindAll({Value(away), Value(away), Value(false)});
                while (select->step()) {
                    queueRows.push_back(select->columnInt(0));
                }
                const platform::LockTable lockTable = lockTableOf(data, data.physicalName(*queue));
                int64_t refused = 0;
                // Locked before the first write, like the rows of the targets, so a refusal here
                // also leaves nothing to undo.
                if (!locks.lock(lockTable, queueRows, refused)) {
                    notice.clear();
                    session.ui().message(lockedRowText(queue->name(), refused));
                    session.ui().message("Customer " + awayText +
                                         " could not be merged. Data was NOT merged!");
                    return MergeOutcome::Locked;
                }
            }

            // The rewrite, table by table.
            int done = 0;
            // Moves through `rows` once for all tables. If the first table has two number fields,
            // its entries are 0 and 1 and the second table starts at 2.
            size_t r = 0;
            for (size_t t = 0; t < targets.size(); ++t) {
                const Target& target = targets[t];
                const TableSchema& schema = *target.schema;
                const std::string& physical = target.target.physical;
                const bool oneRow = oneRowPerCustomer(schema.name());
                const bool cards = isOneOf(schema.name(), {kCardTable});
                bool keptHasRow = false;
                std::set<std::string> keptCards;
                bool anyRows = false;
                // Looks ahead with an index of its own; `r` must stay at the table's first entry
                // for the rewrite loop.
                for (size_t f = r; f < rows.size() && rows[f].target == t; ++f) {
                    anyRows = anyRows || !rows[f].recnos.empty();
                }
                if (anyRows && (oneRow || cards)) {
                    // K's rows are read before any of D's are renumbered; afterwards the two could
                    // not be told apart. Skipped when D has no rows here, as nothing could then be
                    // dropped.
                    std::unique_ptr<Table> table = target.database->open(schema, physical + "_k");
                    table->setFilter(platform::TableFilter{
                        .conditions = {{"custnum", platform::Comparison::Equal, Value(kept)}}});
                    for (table->goTop(); !table->eof(); table->skip()) {
                        keptHasRow = true;
                        if (cards) {
                            const std::string hash =
                                platform::rtrim(table->get("cardnum_hmac").text());
                            // A blank hash identifies no card, so it is not collected; a card of D
                            // without a hash is therefore moved, not taken for a duplicate.
                            if (!hash.empty()) {
                                keptCards.insert(hash);
                            }
                        }
                    }
                }
                for (; r < rows.size() && rows[r].target == t; ++r) {
                    const FieldRows& found = rows[r];
                    const platform::FieldDef& field = *schema.field(found.field);
                    // Dropping depends on who owns the row, so it applies to `custnum` alone.
                    // Another number field in these tables is simply renumbered.
                    const bool special = (oneRow || cards) && found.field == "custnum";
                    if (!special && !keyReadsField(schema, found.field)) {
                        // The statement runs on the data set's connection even for an archive
                        // table, which is possible because the targets were checked to share that
                        // connection.
                        platform::Statement& update = data.connection().cached(
                            "UPDATE " + allRows(*target.database, physical) + " SET " +
                            field.column() + " = ? WHERE " + field.column() + " = ?");
                        update.reset();
                        update.bindAll({Value(kept), Value(away)});
                        (void)update.step();
                        const int64_t changed = update.changes();
                        update.reset();
                        // With 12 rows locked and 13 changed, one came in between without a lock.
                        // The exception undoes this UPDATE with everything written before it.
                        if (changed != static_cast<int64_t>(found.recnos.size())) {
                            throw RowsAppeared{};
                        }
                        continue;
                    }
                    std::unique_ptr<Table> table;
                    if (!found.recnos.empty()) {
                        table = target.database->open(schema, physical + "_m");
                        // The lock pass also collected rows under the deleted mark, and `go` must
                        // be able to reach them.
                        table->setShowDeleted(true);
                    }
                    size_t dropped = 0;
                    for (const int64_t recno : found.recnos) {
                        if (!table->go(recno)) {
                            throw RowsAppeared{};
                        }
                        // For a one-row table K's having a row decides; for cards, a hash that K
                        // already holds. If K has cards A and B and D has B and C, then B is
                        // dropped and C moved.
                        const bool drop =
                            special && ((oneRow && keptHasRow) ||
                                        (cards && keptCards.contains(platform::rtrim(
                                                      table->get("cardnum_hmac").text()))));
                        if (drop) {
                            // D's row stays under its deleted mark, with D's number.
                            if (!table->deleted()) {
                                table->deleteRecord();
                            }
                            // Counts rows that were already deleted too, since they go on naming D
                            // and turn up in the recount below.
                            ++dropped;
                            continue;
                        }
                        table->replace(found.field, Value(kept));
                        // If K has no row and D has two live ones, the first moves and the second
                        // is dropped. A moved row under the deleted mark does not count as K's
                        // answer.
                        keptHasRow = keptHasRow || !table->deleted();
                    }
                    // Dropped rows are the ones that may still name D. With 3 rows found and 1
                    // dropped the recount must give 1; a 2 means another row has arrived.
                    if (rowsNaming(*target.database, physical, field, away).size() != dropped) {
                        throw RowsAppeared{};  // a row naming D came after the lock pass
                    }
                }
                ++done;
                // Called with the transaction still open, so the work reported can yet be undone.
                // The count starts at 1 again on each attempt.
                if (request.afterTable) {
                    request.afterTable(physical, done);
                }
            }

            // The kept values, from both rows as they are now, under the locks.
            if (!findCustomer(*cust, away)) {
                throw RowsAppeared{};
            }
            const MergeSide awaySide = mergeSideOf(cust->record());
            // K is sought after D so that the table stands on K's row for the `replace` below.
            if (!findCustomer(*cust, kept)) {
                throw RowsAppeared{};
            }
            const MergeSide keptSide = mergeSideOf(cust->record());
            const KeptValues v = keptValuesOf(keptSide, awaySide, first == kept,
                                              clientCode(session), session.clock().today());
            // The sums are written in the same transaction as the rewrite. An undone attempt thus
            // leaves the old totals, and the next one does not add D's share twice.
            cust->replace({{"gross", Value(v.gross)},
                           {"archgross", Value(v.archgross)},
                           {"balance", Value(v.balance)},
                           {"ord_freq", Value(v.ord_freq)},
                           {"archodrfrq", Value(v.archodrfrq)},
                           {"lastodate", Value(v.lastodate)},
                           {"last_ad", Value(v.last_ad)},
                           {"custtype", Value(v.custtype)},
                           {"avgtotal", Value(v.avgtotal)},
                           {"revdate", Value(v.revdate)},
                           {"custadvert", Value(v.custadvert)}});
            (void)findCustomer(*cust, away);
            // D's row goes after its values were read and K's row written; the seek just before
            // puts the table back on D.
            cust->deleteRecord();

            if (markQueue && !queueRows.empty()) {
                platform::Statement& mark = data.connection().cached(
                    "UPDATE " + allRows(data, data.physicalName(*queue)) + " SET " +
                    queue->field("processed")->column() + " = ?" + queueWhere);
                mark.reset();
                // The first value fills the SET part, the other three the shared condition, so
                // their order must follow the SQL text.
                mark.bindAll({Value(true), Value(away), Value(away), Value(false)});
                (void)mark.step();
                mark.reset();
            }
            // Everything becomes permanent here together: the renumbered rows, K's totals, D's
            // deletion and the queue marks.
            transaction.commit();
            return MergeOutcome::Merged;
        } catch (const RowsAppeared&) {
            // Rolled back; the lock pass runs again over the rows as they are now.
            continue;
        } catch (const platform::StoreError& error) {
            notice.clear();
            session.ui().message("Unable to merge customer " + awayText + " into customer " +
                                 keptText + ": " + error.what() + " Data was NOT merged!");
            return MergeOutcome::Failed;
        }
    }
    // Reached when each of the attempts ended in RowsAppeared; the other endings return from
    // inside the loop.
    notice.clear();
    session.ui().message("Unable to merge customer " + awayText + " into customer " + keptText +
                         ": its records kept changing. Data was NOT merged!");
    return MergeOutcome::Failed;
}

// Passes K as the first customer, so K's last order wins on equal dates. Queue marking and the
// progress callback stay at the defaults of MergeRequest. False covers each other outcome, with
// its message already shown.
bool l_Automerge(core::Session& session, int64_t kept, int64_t away) {
    return mergeCustomers(session, MergeRequest{.kept = kept, .away = away, .first = kept}) ==
           MergeOutcome::Merged;
}

}  // namespace quorvane::customers
