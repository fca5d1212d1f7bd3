/*
 * Rebuilds the ten order counters in the `catgskus` rows of one or more catalogs from the order
 * lines of the live data and of the archived years. A run settles its catalogs and their years,
 * builds the SQL once and prepares it on the connection of the live data. Every catalog then gets
 * a transaction of its own: lock its rows where the dialect needs that, refill two work tables
 * (item roots and grouped sums), and write all the counters with a single UPDATE. The work tables
 * are shared by all catalogs of a run, so they must be emptied before a catalog is read. A cancel
 * drops the current catalog and ends the run, while catalogs already committed keep their new
 * counts.
 */
#include "marketing/catalog_counts.h"

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "maintenance/archive_years.h"
#include "marketing/catalogs.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Database;
using platform::Value;

namespace {

/// The ten counters of `catgskus`, in the order the grouped reads give them.
constexpr std::array<std::string_view, 10> kCounters = {
    "q_demand",   "s_demand",   "q_returns",  "s_returns", "q_backordr",
    "s_backordr", "q_canceled", "s_canceled", "q_shipped", "s_shipped"};

/// How often a catalog whose transaction could not have its lock (another writer kept the
/// database past the busy wait, or the server chose it in a deadlock) is begun again.
constexpr int kCatalogAttempts = 20;
// With 20 attempts there are at most 19 pauses, so a catalog that never gets its lock adds about
// 1.9 seconds of sleep to the waits inside the store.
constexpr std::chrono::milliseconds kCatalogRetryPause{100};

// The title serves only the progress notice. The release date picks the archived years to read,
// and an empty one picks them all.
struct CatalogToCount {
    int64_t catnum = 0;
    std::string title;
    platform::Date reldate;
};

/// The sums of one grouped read: one row for each item key of each read.
const std::shared_ptr<const platform::TableSchema>& linesLayout() {
    static const std::shared_ptr<const platform::TableSchema> layout = [] {
        platform::TableDef def;
        def.name = "catcnt_lines";
        def.database = platform::DatabaseKind::Work;
        def.fields.push_back({"item", 'C', 18, 0});
        for (std::string_view counter : kCounters) {
            // Wider than the counters themselves: a year's sums are added up afterwards.
            const bool money = counter.front() == 's';
            // The first letter of the name decides the decimals: `s_demand` gets two, `q_demand`
            // none. A counter added to kCounters must keep this prefix rule, which rebuildSql uses
            // again for rounding.
            def.fields.push_back({std::string(counter), 'N', 16, money ? 2 : 0});
        }
        def.tags.push_back({"item", "item"});
        return std::make_shared<const platform::TableSchema>(std::move(def));
    }();
    return layout;
}

/// The size/colour root of each item that has one (Find_SC_Item_to_Update).
const std::shared_ptr<const platform::TableSchema>& rootsLayout() {
    static const std::shared_ptr<const platform::TableSchema> layout = [] {
        platform::TableDef def;
        def.name = "catcnt_roots";
        def.database = platform::DatabaseKind::Work;
        def.fields = {{"item", 'C', 18, 0}, {"root", 'C', 18, 0}};
        def.tags.push_back({"item", "item"});
        return std::make_shared<const platform::TableSchema>(std::move(def));
    }();
    return layout;
}

// The field must be one the schema has, because the result of the lookup is dereferenced as it
// comes.
std::string column(const platform::TableSchema& table, std::string_view field) {
    return table.field(field)->column();
}

/// The catalogs of the run, each as `catalogs` holds it (the working copy for none).
std::vector<CatalogToCount> catalogsToCount(core::Session& session, const CatalogCountsRun& run) {
    std::vector<CatalogToCount> out;
    if (run.catalogs.empty()) {
        const std::optional<platform::Record>& copy = catalogScreens(session).catalog;
        // Without a working copy, or with one that lacks a number, the list stays empty and runAll
        // ends before it creates a work table or shows progress.
        if (copy && copy->has("catnum")) {
            CatalogToCount c;
            c.catnum = platform::integerOf(copy->get("catnum"));
            c.title = copy->has("cattitle") ? copy->get("cattitle").text() : std::string();
            c.reldate = copy->has("reldate") ? copy->get("reldate").date() : platform::Date();
            out.push_back(std::move(c));
        }
        return out;
    }
    platform::Table* catalogs =
        core::openedTable(session, "catalogs", session.dataSet.datadir, core::ModeClause::SHARED);
    if (catalogs == nullptr) {
        return out;
    }
    Database& db = catalogs->database();
    const platform::TableSchema& schema = catalogs->schema();
    // One statement serves all the numbers and is reset for each. Only its first row is taken, so
    // if several rows carry the same number the one with the lowest _recno gives title and date.
    auto read = db.connection().prepare("SELECT " + column(schema, "cattitle") + ", " +
                                        column(schema, "reldate") + " FROM " +
                                        db.qualified(catalogs->physicalName()) + " WHERE " +
                                        column(schema, "catnum") + " = ? ORDER BY _recno");
    for (int64_t catnum : run.catalogs) {
        read->reset();
        read->bind(1, Value(catnum));
        // A number that `catalogs` does not hold is passed over without a message, and the rest of
        // the run goes on.
        if (!read->step()) {
            continue;
        }
        out.push_back({catnum, read->column(0, platform::ValueKind::Text).text(),
                       read->column(1, platform::ValueKind::Date).date()});
    }
    return out;
}

/// An archived year whose `orders` and `items` are there, as SQL names them.
struct YearTables {
    int year = 0;
    std::string orders;
    std::string items;
};

std::vector<YearTables> presentYears(core::Session& session,
                                     const std::vector<maintenance::ArchiveYear>& years) {
    std::vector<YearTables> out;
    const platform::SchemaRegistry& registry = session.store().registry();
    const platform::TableSchema& orders = registry.get("orders");
    const platform::TableSchema& items = registry.get("items");
    for (const maintenance::ArchiveYear& year : years) {
        // A year is left out silently when its folder gives no database or when either table is
        // absent, since the grouped read joins the two.
        Database* db = core::readableFolderDatabase(session, year.folder);
        if (db == nullptr || !db->hasTable(orders) || !db->hasTable(items)) {
            continue;
        }
        // The names carry their database because the yearly reads are prepared on the connection
        // of the live data, not on one of the year's own.
        out.push_back({year.year, db->qualified(db->physicalName(orders)),
                       db->qualified(db->physicalName(items))});
    }
    return out;
}

/// The SQL of the rebuild of one data set, made once a run.
struct RebuildSql {
    std::string lockRows;  // empty where the transaction itself holds other writers off
    // Empty when the item map or the stock records cannot be had. The roots table then stays empty
    // and every line counts on its own item.
    std::string roots;
    std::string update;
};

/// The grouped read of one pair of `orders` and `items` tables into the lines table: a
/// line counts once, on its item's root or its item; the order's type, status and shipment
/// tell which counters it adds to. Bound: the catalog number, then the empty date.
std::string groupedRead(const platform::SchemaRegistry& registry, const std::string& lines,
                        const std::string& roots, const std::string& orders,
                        const std::string& items) {
    const platform::TableSchema& o = registry.get("orders");
    const platform::TableSchema& i = registry.get("items");
    const auto oc = [&](std::string_view f) { return "o." + column(o, f); };
    const auto ic = [&](std::string_view f) { return "i." + column(i, f); };
    // Deleted orders are not excluded here, so a cancelled sale counts as demand and as cancelled.
    // Only the conditions that add `live` leave status 'D' out.
    const std::string notRefund = oc("odr_type") + " <> 'R'";
    const std::string live = oc("odr_status") + " <> 'D'";
    // Either a ship date or a tracking text makes an order shipped. The outer parentheses are
    // needed because this text is placed after NOT and AND below, where a bare OR would change the
    // meaning.
    const std::string shipped = "(" + oc("fxshipdate") + " <> ?2 OR " + oc("shiptrack") + " <> '')";
    const std::string quantity = ic("quanto");
    const std::string total = ic("it_total");
    // Sums are conditional so that one pass fills all ten counters and a line can add to several.
    // A live 'B' order line with quantity 3 and total 30, not yet shipped, adds 3 and 30 to demand
    // and to back orders; once it has a ship date it adds them to demand and shipped instead.
    const auto sumIf = [](const std::string& condition, const std::string& value) {
        return "SUM(CASE WHEN " + condition + " THEN " + value + " ELSE 0 END)";
    };
    const std::string refund = oc("odr_type") + " = 'R' AND " + live;
    const std::string backOrder = oc("odr_type") + " = 'B' AND " + live + " AND NOT " + shipped;
    const std::string cancelled =
        oc("odr_status") + " = 'D' AND " + oc("odr_type") + " IN ('S', 'B')";
    const std::string shippedLine = notRefund + " AND " + live + " AND " + shipped;
    // An item with a root counts under the root, so its own `catgskus` row gets nothing from these
    // lines unless it is the root itself. The LEFT JOIN keeps items without one. The roots table
    // must hold at most one row per item, or the join would count a line twice.
    const std::string key = "COALESCE(r.root, " + ic("item") + ")";
    std::string columns = "item";
    for (std::string_view counter : kCounters) {
        columns += ", " + std::string(counter);
    }
    // The sums are matched to the column list by position alone, so their order must stay that of
    // kCounters: quantity before money, for demand, returns, back orders, cancelled and shipped.
    // Returns go through ABS, so a refund line of -2 counts as 2.
    return "INSERT INTO " + lines + " (" + columns + ") SELECT " + key + ", " +
           sumIf(notRefund, quantity) + ", " + sumIf(notRefund, total) + ", " +
           sumIf(refund, "ABS(" + quantity + ")") + ", " + sumIf(refund, "ABS(" + total + ")") +
           ", " + sumIf(backOrder, quantity) + ", " + sumIf(backOrder, total) + ", " +
           sumIf(cancelled, quantity) + ", " + sumIf(cancelled, total) + ", " +
           sumIf(shippedLine, quantity) + ", " + sumIf(shippedLine, total) + " FROM " + orders +
           " o JOIN " + items + " i ON " + ic("ordernum") + " = " + oc("ordernum") + " LEFT JOIN " +
           roots + " r ON r.item = " + ic("item") + " WHERE " + oc("catnum") + " = ?1 GROUP BY " +
           key;
}

RebuildSql rebuildSql(core::Session& session, Database& data, const std::string& lines,
                      const std::string& roots) {
    const platform::SchemaRegistry& registry = session.store().registry();
    const platform::TableSchema& catgskus = registry.get("catgskus");
    const platform::CompiledTag* key = catgskus.tag("catnumitem");
    // Locks and writes go to the `__all` name, while the rows to update are picked through the
    // plain name and matched by _recno. A row that the plain name does not show keeps its
    // counters.
    const std::string stored = data.qualified(data.physicalName(catgskus) + "__all");
    const std::string view = data.qualified(data.physicalName(catgskus));
    const platform::Dialect& dialect = data.connection().dialect();
    RebuildSql sql;
    // The catalog's rows are found through the key of tag `catnumitem`, whose first ten
    // characters are the catalog number: the keys from that text up to the text whose last
    // character is the next one.
    const std::string ofCatalog = column(catgskus, "catnum") + " = ?1 AND " + key->column +
                                  " >= ?2 AND " + key->column + " < ?3";
    // Locking in the fixed order of key and _recno means that two sessions locking the same
    // catalog this way queue up instead of each holding a row the other waits for.
    sql.lockRows = dialect.lockRowsInOrderSql(stored, ofCatalog, key->column + ", _recno");

    // Find_SC_Item_to_Update: the root of the first stock record, over the item's `skus`
    // rows and each one's stock records in stored order, that names one.
    platform::Table* skus = inventory::itemMap(session);
    platform::Table* skumast = inventory::stockRecords(session);
    if (skus != nullptr && skumast != nullptr) {
        const platform::TableSchema& s = skus->schema();
        const platform::TableSchema& m = skumast->schema();
        // Blank roots are filtered out before the rows are numbered, so rn = 1 is the first root
        // that is filled in. An item whose stock records give '', 'A' and 'B' in stored order gets
        // 'A'. This also keeps the table to one row per item, as groupedRead requires.
        sql.roots = "INSERT INTO " + roots + " (item, root) SELECT item, root FROM (SELECT s." +
                    column(s, "item") + " AS item, m." + column(m, "sc_rootsku") +
                    " AS root, ROW_NUMBER() OVER (PARTITION BY s." + column(s, "item") +
                    " ORDER BY s._recno, m._recno) AS rn FROM " +
                    skus->database().qualified(skus->physicalName()) + " s JOIN " +
                    skumast->database().qualified(skumast->physicalName()) + " m ON m." +
                    column(m, "sku") + " = s." + column(s, "sku") + " WHERE m." +
                    column(m, "sc_rootsku") + " <> '') ranked WHERE rn = 1";
    }

    // One UPDATE writes every row of the catalog: the sums of its item, 0 where no line
    // reached it, money rounded to cents.
    std::string sums;
    std::string figures;
    std::string sets;
    for (std::string_view counter : kCounters) {
        const std::string c(counter);
        const bool money = counter.front() == 's';
        // The lines table can hold an item once per read, so the rows are added up here: 5 from
        // the live orders and 3 from one archived year give 8. Rounding follows the sum so that it
        // is applied once, to the final figure.
        sums += ", " + (money ? "ROUND(SUM(" + c + "), 2)" : "SUM(" + c + ")") + " AS " + c;
        figures += ", COALESCE(w." + c + ", 0) AS " + c;
        sets += std::string(sets.empty() ? "" : ", ") + column(catgskus, counter) + " = f." + c;
    }
    // `ofCatalog` is pasted after "g.", which qualifies only its first column. The key column
    // stands bare, so its name must not be one that the subquery `w` exposes, namely `item` or a
    // counter. Sums of items without a row in the catalog are dropped by the join, as no rows are
    // added here.
    sql.update = "UPDATE " + stored + " AS t SET " + sets + " FROM (SELECT g._recno AS recno" +
                 figures + " FROM " + view + " g LEFT JOIN (SELECT item" + sums + " FROM " + lines +
                 " GROUP BY item) w ON w.item = g." + column(catgskus, "item") + " WHERE g." +
                 ofCatalog + ") f WHERE t._recno = f.recno";
    return sql;
}

// Serves one run: runAll prepares everything, then countCatalog wraps countCatalogOnce with the
// retries. The run is held by reference and must outlive the object.
class CountsRebuild {
public:
    CountsRebuild(core::Session& session, const CatalogCountsRun& run)
        : m_session(session), m_run(run) {}

    void runAll() {
        CatalogScreensState& state = catalogScreens(m_session);
        // Cleared before anything can return early, so a cancel from a previous run is not taken
        // for one of this run.
        state.countsCancelled = false;
        if (m_session.sql.glsql) {
            (void)inventory::RequeryRemoteCursor(m_session, {Value("SKUS")});
            (void)inventory::RequeryRemoteCursor(m_session, {Value("SKUMAST")});
        }
        const std::vector<CatalogToCount> catalogs = catalogsToCount(m_session, m_run);
        Database* data = core::folderDatabase(m_session, m_session.dataSet.datadir);
        if (catalogs.empty() || data == nullptr) {
            return;
        }
        const std::optional<std::vector<maintenance::ArchiveYear>> archived =
            maintenance::archiveYears(m_session);
        const std::vector<YearTables> years =
            archived ? presentYears(m_session, *archived) : std::vector<YearTables>{};

        long long total = 0;
        // Runs parallel to `catalogs`, index by index. The pointers lead into `years`, which must
        // not change or go away while the loop below uses them.
        std::vector<std::vector<const YearTables*>> yearsOf;
        for (const CatalogToCount& catalog : catalogs) {
            std::vector<const YearTables*>& mine = yearsOf.emplace_back();
            for (const YearTables& year : years) {
                // The year of release itself is included: a catalog released in 2019 reads the
                // archives of 2019 and later, not 2018.
                if (catalog.reldate.isEmpty() || year.year >= catalog.reldate.year()) {
                    mine.push_back(&year);
                }
            }
            // One step for the live read and one for each archived year. Two catalogs with 3 and 0
            // years make a total of 5, and the second starts at position 4.
            total += 1 + static_cast<long long>(mine.size());
        }

        Database& work = m_session.store().work();
        // The tables are created before the SQL is built, because their physical names become part
        // of its text. Later catalogs empty and refill them, so the prepared statements stay
        // usable for the whole run.
        m_lines = platform::WorkTable::create(work, linesLayout());
        m_roots = platform::WorkTable::create(work, rootsLayout());
        const std::string lines = work.qualified(m_lines->physicalName());
        const std::string roots = work.qualified(m_roots->physicalName());
        m_sql = rebuildSql(m_session, *data, lines, roots);
        const platform::SchemaRegistry& registry = m_session.store().registry();
        const platform::TableSchema& orders = registry.get("orders");
        const platform::TableSchema& items = registry.get("items");
        const std::string liveRead =
            groupedRead(registry, lines, roots, data->qualified(data->physicalName(orders)),
                        data->qualified(data->physicalName(items)));
        // Keyed by the year number, through which countCatalogOnce finds its statement again, so a
        // number must stand for one pair of tables.
        std::map<int, std::string> yearReads;
        for (const YearTables& year : years) {
            yearReads[year.year] = groupedRead(registry, lines, roots, year.orders, year.items);
        }

        platform::Connection& connection = data->connection();
        // An empty text leaves the statement null, and countCatalogOnce skips the step on that.
        // The roots statement below follows the same rule.
        if (!m_sql.lockRows.empty()) {
            m_lock = connection.prepare(m_sql.lockRows);
        }
        if (!m_sql.roots.empty()) {
            m_rootsRead = connection.prepare(m_sql.roots);
        }
        m_liveRead = connection.prepare(liveRead);
        for (const auto& [year, sql] : yearReads) {
            m_yearReads[year] = connection.prepare(sql);
        }
        m_update = connection.prepare(m_sql.update);

        std::unique_ptr<platform::Progress> progress =
            m_session.ui().progress(std::string(kCountsProgressTitle), total, true);
        bool told = false;
        long long position = 0;
        for (size_t c = 0; c < catalogs.size(); ++c) {
            // False means cancelled, never failed: a store error leaves as an exception and ends
            // the whole run, with the earlier catalogs already committed.
            if (!countCatalog(*data, catalogs[c], yearsOf[c], *progress, position)) {
                state.countsCancelled = true;
                break;
            }
            position += 1 + static_cast<long long>(yearsOf[c].size());
            if (!archived && !told) {
                // Shown once live counts are stored, never inside a catalog's transaction,
                // which other sessions' postings wait for.
                told = true;
                m_session.ui().message(std::string(maintenance::kOrdrhistMissingText));
            }
        }
        if (!state.countsCancelled) {
            (void)progress->update(total);
        }
    }

private:
    /// One catalog in one transaction; false when the user cancelled it (rolled back).
    bool countCatalog(Database& data, const CatalogToCount& catalog,
                      const std::vector<const YearTables*>& years, platform::Progress& progress,
                      long long position) {
        for (int attempt = 1;; ++attempt) {
            try {
                return countCatalogOnce(data, catalog, years, progress, position);
            } catch (const platform::StoreError& error) {
                // Only InUse is tried again. Any other error, or InUse on the twentieth attempt,
                // goes to the caller. A new attempt starts the catalog from the beginning, so its
                // notices and the afterRead calls can come more than once.
                if (error.code() != platform::StoreErrorCode::InUse ||
                    attempt >= kCatalogAttempts) {
                    throw;
                }
                std::this_thread::sleep_for(kCatalogRetryPause);
            }
        }
    }

    bool countCatalogOnce(Database& data, const CatalogToCount& catalog,
                          const std::vector<const YearTables*>& years, platform::Progress& progress,
                          long long position) {
        platform::Connection& connection = data.connection();
        const Value catnum(catalog.catnum);
        const std::string prefix =
            platform::padLeft(std::to_string(catalog.catnum), kCatalogKeyNumberWidth);
        // Catalog 12 gives keys from "12" up to but not including "13", both padded on the left.
        // For 19 the upper end is "1:", as ':' follows '9' in ASCII, and that still takes in all
        // keys starting with 19.
        std::string pastPrefix = prefix;
        ++pastPrefix.back();  // a digit: the next character is a digit or ':'
        const Value keyFrom(prefix);
        const Value keyTo(pastPrefix);
        // The notice goes up before the transaction, which may wait for another writer.
        if (!progress.update(position,
                             std::string(kCountsUpdatingText) + platform::alltrim(catalog.title))) {
            return false;
        }
        // Any return or exception before the commit below leaves the stored counters of this
        // catalog as they were.
        platform::Transaction tx(connection);
        if (m_lock) {
            // Postings to the catalog's rows wait from here to the commit.
            m_lock->reset();
            m_lock->bind(1, catnum);
            m_lock->bind(2, keyFrom);
            m_lock->bind(3, keyTo);
            (void)m_lock->step();
            m_lock->reset();
        }
        // Rows left from the previous catalog or from a failed attempt would otherwise be added
        // into this catalog's sums. The roots are read anew too, so each catalog uses the item map
        // as it stands in its own transaction.
        m_lines->zap();
        m_roots->zap();
        if (m_rootsRead) {
            m_rootsRead->reset();
            (void)m_rootsRead->step();
        }
        const auto read = [&](platform::Statement& statement) {
            statement.reset();
            statement.bind(1, catnum);
            // This is the empty ship date that groupedRead compares with to tell whether an order
            // has shipped.
            statement.bind(2, Value(platform::Date()));
            (void)statement.step();
        };
        read(*m_liveRead);
        // The hook is optional and runs inside the open transaction, so whatever it does prolongs
        // the locks. Step 0 stands for the live read, 1 and up for the archived years in their
        // order.
        if (m_run.afterRead) {
            m_run.afterRead(catalog.catnum, 0);
        }
        int step = 0;
        for (const YearTables* year : years) {
            ++step;
            if (!progress.update(position + step, std::string(kCountsArchiveText))) {
                return false;
            }
            read(*m_yearReads.at(year->year));
            if (m_run.afterRead) {
                m_run.afterRead(catalog.catnum, step);
            }
        }
        // Catches a cancel made during the last read. From here on the catalog is written and
        // committed without asking again.
        if (progress.cancelled()) {
            return false;
        }
        // The three values are the same as for the lock statement, since both conditions are built
        // from `ofCatalog`.
        m_update->reset();
        m_update->bind(1, catnum);
        m_update->bind(2, keyFrom);
        m_update->bind(3, keyTo);
        (void)m_update->step();
        tx.commit();
        return true;
    }

    core::Session& m_session;
    const CatalogCountsRun& m_run;
    std::unique_ptr<platform::WorkTable> m_lines;
    std::unique_ptr<platform::WorkTable> m_roots;
    RebuildSql m_sql;
    // Prepared once a run, on the work tables above (so they go first).
    std::unique_ptr<platform::Statement> m_lock;
    std::unique_ptr<platform::Statement> m_rootsRead;
    std::unique_ptr<platform::Statement> m_liveRead;
    std::map<int, std::unique_ptr<platform::Statement>> m_yearReads;
    std::unique_ptr<platform::Statement> m_update;
};

}  // namespace

// The result is 0 even when the user cancelled; callers learn of a cancel from countsCancelled in
// the catalog screens' state.
int UpCatCnt(core::Session& session, const CatalogCountsRun& run) {
    CountsRebuild(session, run).runAll();
    return 0;
}

void registerCatalogCountsModules(core::Modules& modules) {
    modules.add("UpCatCnt", [](core::Session& session, const std::vector<Value>& arguments) {
        CatalogCountsRun run;
        // Arguments that are not numeric are ignored: 12, "x", 15 counts catalogs 12 and 15. With
        // no number at all the list stays empty, which means the catalog of the working copy.
        for (const Value& argument : arguments) {
            if (argument.isNumeric()) {
                run.catalogs.push_back(platform::integerOf(argument));
            }
        }
        (void)UpCatCnt(session, run);
    });
}

}  // namespace quorvane::marketing
