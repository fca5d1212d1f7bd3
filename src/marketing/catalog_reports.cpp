/*
 * Gathers the rows of five catalog reports into work tables, hands them to the report service, and
 * registers the modules and print layouts that go with them. Four of the reports cover one
 * catalog, normally the one in the session's working copy: catalogItems reads its items, Lookups
 * finds description, price and stock, and catalogLineSums adds up live and archived order lines
 * where sales are needed. The comparison covers the catalogs together and does its grouping in
 * SQL, in batches that the user can stop. Work tables are session areas with fixed names, rebuilt
 * by freshWorkTable before use and closed once the report or its screen is done.
 */
#include "marketing/catalog_reports.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/modules.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "inventory/item_tables.h"
#include "marketing/catalogs.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_frame.h"

namespace quorvane::marketing {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// The login for which proxysku runs its report twice, first as a preview and then with the print
// dialog.
constexpr std::string_view kSupportLogin = "QX";
// The declared name of the comparison's table of sums. SQL has to use the physicalName() of the
// table that was created, qualified by the work database, not this name.
constexpr std::string_view kCompSums = "cscmp_sums";

/// The SQL column of a field of a declared table.
std::string col(const platform::TableSchema& schema, std::string_view field) {
    // The result of field() is dereferenced untested, so the name has to be one the schema
    // declares. Code that is unsure tests field() against null first, as the field copying in
    // CreatRep does.
    return schema.field(field)->column();
}

// Closes the area of that name before adding the new one, so rows left from an earlier run cannot
// mix with the new ones. A reference obtained earlier for the same name must not be used after
// this call. The columns come from the layout registered under the same name.
Table& freshWorkTable(core::Session& session, std::string_view name) {
    session.closeArea(name);
    return session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(name), std::string(name)));
}

// A value that is not text gives an empty string. Callers can therefore test for a blank root or
// page reference with empty() alone.
std::string trimmed(const Value& value) {
    return value.isText() ? platform::alltrim(value.text()) : std::string();
}

/// The working copy's catalog: its number and title; nullopt when none was handed down.
std::optional<std::pair<int64_t, std::string>> chosenCatalog(core::Session& session) {
    const std::optional<Record>& copy = catalogScreens(session).catalog;
    // A working copy without a `catnum` field counts as no choice, the same as no copy. The title
    // is less strict: when that field is missing the catalog is still returned, with an empty
    // title.
    if (!copy || !copy->has("catnum")) {
        return std::nullopt;
    }
    return std::make_pair(
        platform::integerOf(copy->get("catnum")),
        copy->has("cattitle") ? platform::rtrim(copy->get("cattitle").text()) : std::string());
}

/// The tables the catalog reports read, as SQL names them, on the data set's connection.
struct Sources {
    // The four references stand for tables that must exist. `skus` and `skumast` are pointers
    // because they can be absent, so code that reads them tests for null first and goes on without
    // descriptions, costs or stock.
    Table& catalogs;
    Table& catgskus;
    Table& orders;
    Table& items;
    Table* skus = nullptr;
    Table* skumast = nullptr;
};

// The braces fill Sources by position, so the order here must stay that of its members. Four
// members have the same type, and a swap among them would compile and read the wrong table.
Sources sources(core::Session& session) {
    return Sources{core::storedTable(session, "catalogs"),
                   core::storedTable(session, "catgskus"),
                   core::storedTable(session, "orders"),
                   core::storedTable(session, "items"),
                   inventory::itemMap(session),
                   inventory::stockRecords(session)};
}

/// The first `skus` row of each item and the first stock record of its SKU, as a derived
/// table `(item, sku, desc, unlist, uncost, sc_rootsku, found)`; empty without the tables.
std::string firstStockSql(const Sources& src) {
    // An empty string tells the caller to leave out the whole statement; it is not SQL that could
    // be joined to. Otherwise the columns are named item, sku, descr, unlist, uncost and root, and
    // the caller has to add an alias after the closing bracket.
    if (src.skus == nullptr || src.skumast == nullptr) {
        return {};
    }
    const platform::TableSchema& s = src.skus->schema();
    const platform::TableSchema& m = src.skumast->schema();
    // Each key's first row is the one with the lowest record number: the items' found in a
    // grouped read and the stock records' by a seek of their SKU, rather than by rankings
    // filtered to their first rank, which a planner takes for a handful of rows and joins
    // each against the whole of the other.
    return "(SELECT s." + col(s, "item") + " AS item, s." + col(s, "sku") + " AS sku, s." +
           col(s, "desc") + " AS descr, m." + col(m, "unlist") + " AS unlist, m." +
           col(m, "uncost") + " AS uncost, m." + col(m, "sc_rootsku") + " AS root FROM " +
           core::sqlSource(*src.skus) + " s JOIN " + core::sqlSource(*src.skumast) + " m ON m." +
           col(m, "sku") + " = s." + col(s, "sku") + " AND m._recno = (SELECT MIN(f._recno) FROM " +
           core::sqlSource(*src.skumast) + " f WHERE f." + col(m, "sku") + " = s." +
           col(s, "sku") + ") WHERE s._recno IN (SELECT MIN(_recno) FROM " +
           core::sqlSource(*src.skus) + " GROUP BY " + col(s, "item") + "))";
}

/// One grouped read of the lines of a pair of `orders`/`items` tables placed under one
/// catalog: per item, the quantity, the sales at unit price and the line totals.
struct ItemSums {
    // `sales` is quantity times unit price, which the contribution report uses, while `totals`
    // adds the stored line totals, which the square-inch analysis uses. The two can differ for the
    // same lines, so one cannot stand in for the other.
    int64_t quantity = 0;
    Decimal sales;
    Decimal totals;
};
using SumsByItem = std::map<std::string, ItemSums>;

// Adds to what `into` already holds, so one map can collect the live tables and then each archived
// year. If an item has 5 units live and 7 in one archive, two calls leave 12. The inner join
// leaves out lines whose order number has no row in `orders`.
void addCatalogLines(const Table& orders, const Table& items, int64_t catnum, SumsByItem& into) {
    const auto o = [&](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto i = [&](std::string_view f) { return core::columnOf(items, "i", f); };
    // The statement runs on the connection of the item table passed in, because an archived year
    // comes with its own pair of tables. Both tables of the pair have to be reachable from that
    // connection.
    auto read = items.database().connection().prepare(
        "SELECT " + i("item") + ", SUM(" + i("quanto") + "), SUM(" + i("quanto") + " * " +
        i("it_unlist") + "), SUM(" + i("it_total") + ") FROM " + core::sqlSource(items) +
        " i JOIN " + core::sqlSource(orders) + " o ON " + o("ordernum") + " = " + i("ordernum") +
        " WHERE " + o("catnum") + " = ? GROUP BY " + i("item"));
    read->bind(1, Value(catnum));
    while (read->step()) {
        // Trailing blanks are cut from the key, so the same item code meets itself across years.
        // Lookups in the map must cut them too, as SquareInchReport::run does with `code`.
        ItemSums& sums = into[platform::rtrim(read->column(0, platform::ValueKind::Text).text())];
        sums.quantity += platform::integerOf(read->column(1, platform::ValueKind::Integer));
        // Amounts are read with six decimals and stay unrounded in the map. Rounding waits until
        // the report rows are made, so differences do not build up from one year to the next.
        sums.sales += platform::decimalOf(read->column(2, platform::ValueKind::Number, 6));
        sums.totals += platform::decimalOf(read->column(3, platform::ValueKind::Number, 6));
    }
}

/// The lines of the catalog, live and in every archived year.
SumsByItem catalogLineSums(core::Session& session, const Sources& src, int64_t catnum,
                           std::string_view archiveText) {
    SumsByItem sums;
    addCatalogLines(src.orders, src.items, catnum, sums);
    // The notice is a local object, so it lasts until the function returns and covers the reading
    // of the archives.
    platform::WaitNotice notice(session.ui(), std::string(archiveText));
    (void)reports::frame::forEachArchiveYear(
        session, reports::frame::ArchiveYearSpan{.withItems = true},
        [&](reports::frame::ArchiveYearTables& year) {
            // An archived year may come without its item table, and then it adds nothing.
            if (year.ihist != nullptr) {
                addCatalogLines(year.ohist, *year.ihist, catnum, sums);
            }
        });
    return sums;
}

/// The catalog items of one catalog joined to the catalog, in stored order.
struct CatalogItems {
    // When this is empty, `items` is empty too, because catalogItems returns before reading them.
    // Code that has at least one item may therefore dereference `catalog` without a test; keep
    // that order if the function changes.
    std::optional<Record> catalog;
    std::vector<Record> items;
};

CatalogItems catalogItems(const Sources& src, int64_t catnum) {
    CatalogItems out;
    // Opens the table a second time under an alias of its own, so the loop does not move the
    // record position of the session's `catalogs` area. The first row with the number wins if
    // there are several.
    auto catalogs = src.catalogs.database().open(src.catalogs.schema(), "catalogs_catrep");
    for (catalogs->goTop(); !catalogs->eof(); catalogs->skip()) {
        if (platform::integerOf(catalogs->get("catnum")) == catnum) {
            out.catalog = catalogs->record();
            break;
        }
    }
    if (!out.catalog) {
        return out;
    }
    auto rows = src.catgskus.database().open(src.catgskus.schema(), "catgskus_catrep");
    (void)rows->setOrder("catnumitem");
    // The order's key begins with the catalog number right-aligned in 10, so catalog 42 is sought
    // as eight blanks and "42". Rows of one catalog stand together in this order, and the loop
    // ends at the first row with another number.
    for (bool found = rows->seek(Value(platform::padLeft(std::to_string(catnum), 10)));
         found && !rows->eof() && platform::integerOf(rows->get("catnum")) == catnum;
         rows->skip()) {
        out.items.push_back(rows->record());
    }
    // Stored order, as the catalog's items are read.
    std::stable_sort(out.items.begin(), out.items.end(),
                     [](const Record& a, const Record& b) { return a.recno() < b.recno(); });
    return out;
}

/// What the lookups of the catalog reports find for one item.
struct ItemFacts {
    // The defaults matter: when a lookup fails the callers still print the row, with zero price
    // and stock. `found` selects the description or the "not found" text, and `hasStock` tells a
    // real stock record from these zeros.
    bool found = false;  // a `skus` row (no root) or a group row (root)
    std::string desc;
    Decimal unlist;
    Decimal uncost;
    int64_t onhand = 0;
    int64_t reserved = 0;
    platform::Date expectdate;
    bool hasStock = false;
};

// Finds item data for the report builders through table handles of its own, leaving the session's
// areas where they stand. Callers choose by the item's trimmed root: plain() when it is blank,
// group() when it is not. rootOf() goes the other way, from a sold item to its root.
class Lookups {
public:
    // Keeps a reference to `src`, not a copy, so the Sources object has to outlive the Lookups.
    // The group table may fail to open; group() then reports nothing found.
    Lookups(core::Session& session, const Sources& src) : m_src(src) {
        m_groups = core::openDataSetApart(session, "size_color_groups", "_catrep", "SC_ROOTSKU");
    }

    /// An item without a size/colour root: its `skus` row and the SKU's stock record.
    ItemFacts plain(const std::string& item) {
        ItemFacts facts;
        if (m_src.skus == nullptr) {
            return facts;
        }
        std::optional<Record> sku = firstWhere(*m_src.skus, "item", item);
        if (!sku) {
            return facts;
        }
        // Set as soon as the `skus` row exists, before the stock record is looked for. An item
        // without a stock record thus keeps its description, with zero price and stock.
        facts.found = true;
        facts.desc = platform::rtrim(sku->get("desc").text());
        if (m_src.skumast == nullptr) {
            return facts;
        }
        std::optional<Record> stock =
            firstWhere(*m_src.skumast, "sku", platform::rtrim(sku->get("sku").text()));
        if (stock) {
            facts.hasStock = true;
            facts.unlist = platform::decimalOf(stock->get("unlist"));
            facts.uncost = platform::decimalOf(stock->get("uncost"));
            facts.onhand = platform::integerOf(stock->get("onhand"));
            facts.reserved = platform::integerOf(stock->get("reserved"));
            facts.expectdate = stock->get("expectdate").date();
        }
        return facts;
    }

    /// A size/colour root: its group row, looked up without surrounding blanks.
    ItemFacts group(const std::string& root) {
        ItemFacts facts;
        if (m_groups == nullptr) {
            return facts;
        }
        // The exact mode asks for the whole key, so root "AB" is not answered by a group "ABC".
        // Stock fields are left untouched here; a caller that needs them also calls rootStock().
        if (m_groups->seek(Value(root), platform::SeekMode::Exact)) {
            facts.found = true;
            facts.desc = platform::rtrim(m_groups->get("sc_rootdsc").text());
            facts.unlist = platform::decimalOf(m_groups->get("sc_unitlst"));
            facts.uncost = platform::decimalOf(m_groups->get("sc_uncost"));
        }
        return facts;
    }

    /// The stock of every stock record of the root: on hand and reserved summed, the date
    /// of the last one read.
    void rootStock(const std::string& root, ItemFacts& facts) {
        // Quantities are added to what `facts` already holds, so pass a fresh ItemFacts. Without
        // the stock table, or without matching rows, `hasStock` keeps its earlier value.
        if (m_src.skumast == nullptr) {
            return;
        }
        auto& db = m_src.skumast->database();
        const platform::TableSchema& m = m_src.skumast->schema();
        auto read = db.connection().prepare("SELECT " + col(m, "onhand") + ", " +
                                            col(m, "reserved") + ", " + col(m, "expectdate") +
                                            " FROM " + core::sqlSource(*m_src.skumast) + " WHERE " +
                                            col(m, "sc_rootsku") + " = ? ORDER BY _recno");
        read->bind(1, Value(root));
        while (read->step()) {
            facts.hasStock = true;
            facts.onhand += platform::integerOf(read->column(0, platform::ValueKind::Integer));
            facts.reserved += platform::integerOf(read->column(1, platform::ValueKind::Integer));
            // Overwritten on each row, so the date left at the end is that of the highest record
            // number, not the latest date. With stock records 10 (1 June) and 25 (1 May), the
            // result is 1 May.
            facts.expectdate = read->column(2, platform::ValueKind::Date).date();
        }
    }

    /// The size/colour root of a sold item: that of the SKU's stock record of its first
    /// `skus` row; empty when any of these is missing or names none.
    std::string rootOf(const std::string& item) {
        // Answers are kept per item for the life of the object, since a sold item costs two table
        // lookups. An empty answer is kept as well, so items without a root are not searched for
        // again.
        auto kept = m_roots.find(item);
        if (kept != m_roots.end()) {
            return kept->second;
        }
        std::string root;
        if (m_src.skus != nullptr && m_src.skumast != nullptr) {
            if (std::optional<Record> sku = firstWhere(*m_src.skus, "item", item)) {
                if (std::optional<Record> stock = firstWhere(
                        *m_src.skumast, "sku", platform::rtrim(sku->get("sku").text()))) {
                    root = trimmed(stock->get("sc_rootsku"));
                }
            }
        }
        m_roots.emplace(item, root);
        return root;
    }

private:
    // SQL finds the lowest record number with the value, and the row is then read through a
    // separate table handle, which gives a full Record with its schema. If that record cannot be
    // reached the result is nullopt, the same as for no match.
    std::optional<Record> firstWhere(Table& table, std::string_view field,
                                     const std::string& value) {
        auto& db = table.database();
        auto read =
            db.connection().prepare("SELECT _recno FROM " + core::sqlSource(table) + " WHERE " +
                                    col(table.schema(), field) + " = ? ORDER BY _recno");
        read->bind(1, Value(value));
        if (!read->step()) {
            return std::nullopt;
        }
        const int64_t recno = read->columnInt(0);
        auto reader = apart(table);
        if (!reader->go(recno)) {
            return std::nullopt;
        }
        return reader->record();
    }

    // Opens one extra handle per table at first use and keeps it for later lookups, so a catalog
    // with many items does not reopen tables. The map is keyed by the table's address, so the
    // tables in `m_src` must stay open while this object is in use.
    platform::Table* apart(Table& table) {
        std::unique_ptr<Table>& kept = m_apart[&table];
        if (!kept) {
            kept = table.database().open(table.schema(), table.alias() + "_catrep");
        }
        return kept.get();
    }

    const Sources& m_src;
    std::unique_ptr<Table> m_groups;
    std::map<const Table*, std::unique_ptr<Table>> m_apart;
    std::map<std::string, std::string> m_roots;
};

// The one way from this code to the report service. `rows` must be an open table, and callers
// close its area after this returns. `keep` filters rows, `order` names the field to print by, and
// `values` supplies layout texts that are not taken from a row, such as {maxcatnum}.
std::optional<platform::ReportOutcome> runLayout(core::Session& session, std::string_view layout,
                                                 Table& rows,
                                                 platform::ReportRequest::Output output,
                                                 std::function<bool(const Record&)> keep = {},
                                                 std::string_view order = {},
                                                 std::map<std::string, Value> values = {}) {
    platform::ReportRequest request;
    request.layout = std::string(layout);
    request.output = output;
    request.values = std::move(values);
    return core::reportOverRows(session, std::move(request), rows, std::move(keep), order);
}

}  // namespace

// --- page numbers -----------------------------------------------------------------------------

int64_t pageNumberOf(std::string_view text) {
    // Reads blanks, a sign, digits and at most one decimal digit, and ignores whatever follows.
    // "12A" gives 12, "12.5" gives 13, "-12.5" gives -13 and ".5" gives 1. Text that has no number
    // there, such as "A12", gives 0, the same value the callers use for a blank page.
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    int64_t whole = 0;
    bool digits = false;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        digits = true;
        // Further digits are read but dropped once the number has reached ten digits, which keeps
        // the product far below the int64_t limit: "12345678901" gives 1234567890.
        if (whole < 1'000'000'000) {
            whole = whole * 10 + (text[at] - '0');
        }
        ++at;
    }
    if (at + 1 < text.size() && text[at] == '.' &&
        std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0) {
        digits = true;
        // One digit after the point settles the rounding, and the sign is applied later, so halves
        // go away from zero.
        if (text[at + 1] >= '5') {
            ++whole;
        }
    }
    if (!digits) {
        return 0;
    }
    return negative ? -whole : whole;
}

// --- the catalog comparison ----------------------------------------------------------------

CatalogComparison::CatalogComparison(core::Session& session) : m_session(session) {
    // Counts the live lines once, when the screen is built. Archived lines are not in this number,
    // which is why the scan caps the value it gives to the progress bar.
    m_lineCount = core::storedTable(session, "items").recordCount();
}

// Returns true when the run reached its end, also when nothing sold and no report was shown;
// m_soldRows tells these two apart. A run that the user stopped returns false with m_quitrep set.
bool CatalogComparison::runreport(Output output) {
    bool completed = false;
    guarded([&] {
        core::Session& s = m_session;
        m_quitrep = false;
        m_soldRows = 0;
        Sources src = sources(s);
        // The statements below run on the connection of the catalog data but write to work tables
        // as well. That is why work tables appear in the SQL by their qualified names.
        platform::Connection& connection = src.catgskus.database().connection();
        const platform::TableSchema& g = src.catgskus.schema();
        const platform::TableSchema& c = src.catalogs.schema();

        // 1. The highest catalog number, for the layout.
        {
            auto max = connection.prepare("SELECT COALESCE(MAX(" + col(c, "catnum") +
                                          "), 0) FROM " + core::sqlSource(src.catalogs));
            m_maxcatnum = max->step() ? max->columnInt(0) : 0;
        }

        // 2. `csrep`: the catalog items whose item and SKU are on file.
        Table& csrep = freshWorkTable(s, "csrep");
        const platform::TableSchema& r = csrep.schema();
        // When the stock tables are absent this is empty and `csrep` gets no rows. The scan still
        // runs, the sold count is 0 and no report appears.
        const std::string firstStock = firstStockSql(src);
        // The first item row and stock record of each item, in a table of their own so that
        // both engines join it by hash rather than evaluate the ranking once a catalog row.
        platform::TableDef stockDef{
            .name = "cscmp_stock",
            .database = platform::DatabaseKind::Work,
            .fields = {{"item", 'C', 18, 0}, {"descr", 'C', 100, 0}, {"uncost", 'N', 12, 3}}};
        auto stockRows = platform::WorkTable::create(
            s.store().work(), std::make_shared<const platform::TableSchema>(std::move(stockDef)));
        const std::string stock = s.store().work().qualified(stockRows->physicalName());
        if (!firstStock.empty()) {
            connection.exec("INSERT INTO " + stock +
                            " (item, descr, uncost) SELECT item, descr, "
                            "uncost FROM " +
                            firstStock + " fs");
            // Gives the planner the real size of the table just filled, before the join below uses
            // it.
            connection.exec("ANALYZE " + stock);
            std::string into;
            std::string select;
            // The two lists grow together, because INSERT pairs columns and values by position.
            // `csrep` must declare each field of `catgskus`, as col() looks it up there by the
            // same name.
            for (const platform::FieldDef& field : g.fields()) {
                into += (into.empty() ? "" : ", ") + col(r, field.name);
                select += (select.empty() ? "" : ", ") + std::string("g.") + col(g, field.name);
            }
            into += ", " + col(r, "cattitle") + ", " + col(r, "mailed") + ", " + col(r, "desc") +
                    ", " + col(r, "uncost") + ", " + col(r, "catqty") + ", " + col(r, "catsales") +
                    ", " + col(r, "catcost");
            // The three zeros are the starting quantity, sales and cost. The later UPDATE reaches
            // just the rows with sums, so an item without sales keeps 0 rather than null.
            select += ", c." + col(c, "cattitle") + ", c." + col(c, "mailed") +
                      ", st.descr, st.uncost, 0, 0, 0";
            // Ranking `catalogs` by number and keeping rn = 1 leaves one title row per catalog; a
            // repeated number would otherwise double its items. Both joins are inner, so an item
            // without a stock row, or whose catalog is gone, does not enter `csrep`.
            connection.exec(
                "INSERT INTO " + s.store().work().qualified(csrep.physicalName()) + " (" + into +
                ") SELECT " + select + " FROM " + core::sqlSource(src.catgskus) +
                " g JOIN (SELECT * FROM (SELECT " + col(c, "catnum") + ", " + col(c, "cattitle") +
                ", " + col(c, "mailed") + ", ROW_NUMBER() OVER (PARTITION BY " + col(c, "catnum") +
                " ORDER BY _recno) AS rn FROM " + core::sqlSource(src.catalogs) +
                ") cc WHERE cc.rn = 1) c ON c." + col(c, "catnum") + " = g." + col(g, "catnum") +
                " JOIN " + stock + " st ON st.item = g." + col(g, "item") + " ORDER BY g._recno");
        }

        // The sums of each read, by catalog and item.
        platform::TableDef sumsDef{.name = std::string(kCompSums),
                                   .database = platform::DatabaseKind::Work,
                                   .fields = {{"catnum", 'N', 10, 0},
                                              {"item", 'C', 18, 0},
                                              {"qty", 'N', 16, 0},
                                              {"sales", 'N', 18, 2}}};
        // This table and `stockRows` are held by local pointers and are not session areas. The
        // exits below therefore close `csrep` alone.
        auto sums = platform::WorkTable::create(
            s.store().work(), std::make_shared<const platform::TableSchema>(std::move(sumsDef)));
        const std::string sumsName = s.store().work().qualified(sums->physicalName());

        // 3.-5. Every line, live and archived, with the progress line and ESC.
        platform::WaitNotice notice(s.ui(), std::string(kCompScanningText));
        std::unique_ptr<platform::Progress> progress =
            s.ui().progress(std::string(kCompTitle), m_lineCount, true);
        const std::string of = " of " + core::withThousands(m_lineCount);
        // Records the stop in m_quitrep besides telling the user, because a plain return would
        // leave just the current scan. The archive callback has no result that could end the loop
        // over the years.
        const auto cancelled = [&] {
            s.ui().message(std::string(kReportCanceledText));
            m_quitrep = true;
        };
        const auto scan = [&](const Table& orders, const Table& items) {
            // Years that follow a stop still reach this callback. The test makes them return at
            // once, so no second cancel message appears.
            if (m_quitrep) {
                return;
            }
            const auto o = [&](std::string_view f) { return core::columnOf(orders, "o", f); };
            const auto i = [&](std::string_view f) { return core::columnOf(items, "i", f); };
            platform::Connection& db = items.database().connection();
            auto bounds = db.prepare(
                "SELECT COALESCE(MIN(_recno), 0), COALESCE(MAX(_recno), 0) "
                "FROM " +
                core::sqlSource(items));
            if (!bounds->step()) {
                return;
            }
            const int64_t first = bounds->columnInt(0);
            const int64_t last = bounds->columnInt(1);
            // COALESCE turns the missing bounds of an empty table into 0, so 0 means there is
            // nothing to scan.
            if (last == 0) {
                return;
            }
            // One prepared statement serves the whole scan, with a range of record numbers bound
            // anew for each batch. An item sold in several batches gets several rows in the sums
            // table, so later reads have to group them again. Sales are rounded to cents within
            // each batch.
            auto read = db.prepare(
                "INSERT INTO " + sumsName + " (catnum, item, qty, sales) SELECT " + o("catnum") +
                ", " + i("item") + ", SUM(" + i("quanto") + "), ROUND(SUM(" + i("quanto") + " * " +
                i("it_unlist") + "), 2) FROM " + core::sqlSource(items) + " i JOIN " +
                core::sqlSource(orders) + " o ON " + o("ordernum") + " = " + i("ordernum") +
                " WHERE i._recno >= ? AND i._recno <= ? GROUP BY " + o("catnum") + ", " +
                i("item"));
            for (int64_t from = first; from <= last; from += m_linesPerStep) {
                // The last batch is cut at the highest record number. With bounds 1 and 2500 and a
                // step of 1000, the ranges are 1-1000, 1001-2000 and 2001-2500. They neither
                // overlap nor leave a gap, so a line is counted once.
                const int64_t to = std::min(last, from + m_linesPerStep - 1);
                // The stop is tested before a batch starts and again through update() after it.
                // The batch itself cannot be interrupted, so its size decides how soon ESC takes
                // effect.
                if (progress->cancelled()) {
                    cancelled();
                    return;
                }
                read->reset();
                read->bind(1, Value(from));
                read->bind(2, Value(to));
                (void)read->step();
                m_progressLine =
                    std::string(kCompEvaluatingText) + " " + core::withThousands(to) + of;
                // Record numbers can run past the live line count, in archived tables or where
                // numbers have gaps, so the bar's value is capped at its maximum.
                if (!progress->update(std::min(to, m_lineCount), m_progressLine)) {
                    cancelled();
                    return;
                }
            }
        };
        scan(src.orders, src.items);
        if (!m_quitrep) {
            platform::WaitNotice archived(s.ui(), std::string(kCompArchiveText));
            (void)reports::frame::forEachArchiveYear(
                s, reports::frame::ArchiveYearSpan{.withItems = true},
                [&](reports::frame::ArchiveYearTables& year) {
                    if (year.ihist != nullptr) {
                        scan(year.ohist, *year.ihist);
                    }
                });
        }
        // 6. Stopped: no output.
        if (m_quitrep) {
            // The work table goes before the return, so a half-counted comparison is not left
            // behind for other code to read.
            s.closeArea("csrep");
            return;
        }
        m_progressLine = std::string(kCompDoneText);
        (void)progress->update(m_lineCount, m_progressLine);
        // Takes the progress display down before the report is shown.
        progress.reset();

        // The totals onto the catalog items; the cost at the SKU's present unit cost.
        const std::string rep = s.store().work().qualified(csrep.physicalName());
        // Regroups the batch rows first: 5 units from one batch and 7 from another become 12, and
        // at a unit cost of 2.50 `catcost` is 30.00. Sums for a catalog and item that are not in
        // `csrep` match no row and are left out.
        connection.exec("UPDATE " + rep + " SET " + col(r, "catqty") + " = f.qty, " +
                        col(r, "catsales") + " = f.sales, " + col(r, "catcost") +
                        " = ROUND(f.qty * " + rep + "." + col(r, "uncost") +
                        ", 2) FROM (SELECT catnum, item, SUM(qty) AS qty, SUM(sales) AS sales "
                        "FROM " +
                        sumsName + " GROUP BY catnum, item) f WHERE f.catnum = " + rep + "." +
                        col(r, "catnum") + " AND f.item = " + rep + "." + col(r, "item"));

        // 7. The rows that sold, by item.
        int64_t sold = 0;
        {
            // Counts with the same condition as the row filter passed to runLayout below; change
            // both together. An item whose returns cancel its sales has a quantity of 0 or less
            // and is left out of both.
            auto count = connection.prepare("SELECT COUNT(*) FROM " + rep + " WHERE " +
                                            col(r, "catqty") + " > 0");
            sold = count->step() ? count->columnInt(0) : 0;
        }
        m_soldRows = sold;
        if (sold > 0) {
            (void)runLayout(
                s, kCompLayout, csrep,
                output == Output::Preview ? platform::ReportRequest::Output::Preview
                                          : platform::ReportRequest::Output::PrintDefault,
                [](const Record& row) { return platform::integerOf(row.get("catqty")) > 0; },
                "item", {{"maxcatnum", Value(m_maxcatnum)}});
        }
        s.closeArea("csrep");
        completed = true;
    });
    return completed;
}

// --- the contribution report ----------------------------------------------------------------

void csrnkrep(core::Session& session) {
    // Fills `catsrank` with one ranked row per catalog item, then shows the screen that prints
    // from it. The inner block ends before the screen opens, so the gathering notice is gone by
    // then. The area stays open while the screen runs, because ContributionReport::run looks it up
    // by name.
    const auto chosen = chosenCatalog(session);
    if (!chosen) {
        return;
    }
    const int64_t catnum = chosen->first;
    Sources src = sources(session);
    Table& rank = freshWorkTable(session, "catsrank");
    std::vector<Record> rows;
    {
        platform::WaitNotice notice(session.ui(), std::string(kContribGatheringText));
        Lookups lookups(session, src);
        // 1.-2. The catalog's items with the lookups.
        const CatalogItems items = catalogItems(src, catnum);
        for (const Record& item : items.items) {
            Record row(rank.schema());
            row.set("catnum", Value(catnum));
            row.set("overhead", items.catalog->get("overhead"));
            row.set("spacecost", items.catalog->get("spacecost"));
            for (const char* field : {"ad_width", "ad_height", "item", "sc_rootsku"}) {
                row.set(field, item.get(field));
            }
            const std::string root = trimmed(item.get("sc_rootsku"));
            ItemFacts facts = root.empty() ? lookups.plain(platform::rtrim(item.get("item").text()))
                                           : lookups.group(root);
            row.set("desc", Value(facts.found ? facts.desc : std::string(kDescriptionNotFound)));
            row.set("unlist", Value(facts.unlist));
            row.set("uncost", Value(facts.uncost));
            rows.push_back(std::move(row));
        }
        // 3.-4. The catalog's lines, live and archived.
        const SumsByItem sums = catalogLineSums(session, src, catnum, kContribArchiveText);
        // 5.
        if (rows.empty()) {
            notice.clear();
            session.ui().message(std::string(kNothingToReportText));
            session.closeArea("catsrank");
            return;
        }
        // 6. Each sold item to the row of its root, or of itself.
        std::vector<int64_t> quantity(rows.size(), 0);
        std::vector<Decimal> sales(rows.size());
        for (const auto& [item, sum] : sums) {
            // A sold item with a root counts towards the row of that root, so the sizes and
            // colours of one product add up on one line. An item without a root looks for its own
            // code. When no row has the key, its sales are left out of the report.
            const std::string root = lookups.rootOf(item);
            const char* field = root.empty() ? "item" : "sc_rootsku";
            const std::string& key = root.empty() ? item : root;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (trimmed(rows[i].get(field)) == key) {
                    quantity[i] += sum.quantity;
                    sales[i] += sum.sales;
                    // The first matching row takes the whole amount. A second row with the same
                    // item or root stays at zero, so the sales are not counted twice.
                    break;
                }
            }
        }
        // 7.
        const Decimal spacecost = platform::decimalOf(items.catalog->get("spacecost"));
        for (size_t i = 0; i < rows.size(); ++i) {
            Record& row = rows[i];
            // Example: 10 units at cost 2.50 with sales of 100.00 give a cost of 25.00 and a gross
            // of 75.00. A space cost of 4.00 and an ad of 2.5 by 3 make 30.00 for space, which
            // leaves a contribution of 45.00.
            const Decimal totalcost =
                (platform::decimalOf(row.get("uncost")) * Decimal(quantity[i])).round(2);
            const Decimal totalsales = sales[i].round(2);
            const Decimal gross = totalsales - totalcost;
            const Decimal space = (spacecost * platform::decimalOf(row.get("ad_height")) *
                                   platform::decimalOf(row.get("ad_width")))
                                      .round(2);
            row.set("totalqty", Value(Decimal(quantity[i])));
            row.set("totalsales", Value(totalsales));
            row.set("totalcost", Value(totalcost));
            row.set("grossprft", Value(gross));
            row.set("spaceexpns", Value(space));
            row.set("prftcontb", Value(gross - space));
        }
        // 8. Highest contribution first, equal ones in item order; the rows that sold
        // numbered.
        std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
            const Decimal pa = platform::decimalOf(a.get("prftcontb"));
            const Decimal pb = platform::decimalOf(b.get("prftcontb"));
            if (pa != pb) {
                return pa > pb;
            }
            return platform::rtrim(a.get("item").text()) < platform::rtrim(b.get("item").text());
        });
        int64_t next = 0;
        for (Record& row : rows) {
            // Rows without sales get 0 and use up no number. If the sorted quantities are 8, 3, 0
            // and 6, the ranks are 1, 2, 0 and 3; an unsold item can stand between sold ones when
            // its space costs less than their loss.
            row.set(
                "contrank",
                Value(platform::decimalOf(row.get("totalqty")) > Decimal(0) ? ++next : int64_t{0}));
        }
        // Appended after the sort, so record order is rank order. ContributionReport::run names no
        // order and relies on this.
        rank.appendAll(rows);
        rank.goTop();
    }
    // 9.
    ContributionReport screen(session);
    session.screens().show(screen);
    session.closeArea("catsrank");
}

void ContributionReport::preview() {
    guarded([this] { run(false); });
}

void ContributionReport::print() {
    guarded([this] { run(true); });
}

// Works on the `catsrank` area that csrnkrep filled and does nothing if that area is not open. The
// rows are not gathered again, so preview and print show the same figures.
void ContributionReport::run(bool toPrinter) {
    Table* rank = m_session.area("catsrank");
    if (rank == nullptr) {
        return;
    }
    std::function<bool(const Record&)> keep;
    // The filter hides unsold items in the output alone. They stay in `catsrank`, so the setting
    // can be changed between two runs, and the ranks do not shift because unsold rows had none.
    if (m_suppressZero) {
        keep = [](const Record& row) {
            return platform::decimalOf(row.get("totalqty")) > Decimal(0);
        };
    }
    (void)runLayout(m_session, kContribLayout, *rank,
                    toPrinter ? platform::ReportRequest::Output::PrintDialog
                              : platform::ReportRequest::Output::Preview,
                    std::move(keep));
}

// --- the proxy SKU report --------------------------------------------------------------------

void proxysku(core::Session& session) {
    // Makes one row per catalog item with price, stock and expected date, and prints without a
    // screen of its own. The notice is confined to the inner block and is gone before the report
    // opens.
    const auto chosen = chosenCatalog(session);
    if (!chosen) {
        return;
    }
    const int64_t catnum = chosen->first;
    Sources src = sources(session);
    Table& rep = freshWorkTable(session, "skurep");
    {
        platform::WaitNotice notice(session.ui(), std::string(kProxyGatheringText));
        Lookups lookups(session, src);
        const CatalogItems items = catalogItems(src, catnum);
        std::vector<Record> rows;
        for (const Record& item : items.items) {
            Record row(rep.schema());
            row.set("catnum", Value(catnum));
            row.set("item", item.get("item"));
            row.set("sc_rootsku", item.get("sc_rootsku"));
            row.set("cattitle", items.catalog->get("cattitle"));
            const std::string root = trimmed(item.get("sc_rootsku"));
            ItemFacts facts;
            std::string missing(kDescriptionNotFound);
            if (root.empty()) {
                facts = lookups.plain(platform::rtrim(item.get("item").text()));
            } else {
                facts = lookups.group(root);
                missing = std::string(kScDescriptionNotFound);
                // group() fills description and price but no stock, so the stock of the root's
                // records is summed into separate facts and copied over. A root can thus have
                // stock figures even when its group row is missing.
                ItemFacts stock;
                lookups.rootStock(root, stock);
                facts.onhand = stock.onhand;
                facts.reserved = stock.reserved;
                facts.expectdate = stock.expectdate;
                facts.hasStock = stock.hasStock;
            }
            row.set("desc_", Value(facts.found ? facts.desc : missing));
            row.set("unlist", Value(facts.unlist));
            row.set("onhand", Value(facts.onhand));
            row.set("reserved", Value(facts.reserved));
            // An item with no stock record shows today's date, taken from the session's clock.
            row.set("expectdate",
                    Value(facts.hasStock ? facts.expectdate : session.clock().today()));
            rows.push_back(std::move(row));
        }
        rep.appendAll(rows);
    }
    // Both runs read the same `skurep` rows, so the area is closed after the second one. Other
    // logins go straight to the print dialog.
    if (session.login.lastid == kSupportLogin) {
        (void)runLayout(session, kProxyLayout, rep, platform::ReportRequest::Output::Preview, {},
                        "item");
    }
    (void)runLayout(session, kProxyLayout, rep, platform::ReportRequest::Output::PrintDialog, {},
                    "item");
    session.closeArea("skurep");
}

// --- the area report -------------------------------------------------------------------------

AreaReport::AreaReport(core::Session& session) : m_session(session) {
    // Without a chosen catalog the object stays empty: no pages and no work tables. The registered
    // module tests for this beforehand and then does not build the screen.
    const auto chosen = chosenCatalog(session);
    if (!chosen) {
        return;
    }
    m_catnum = chosen->first;
    m_cattitle = chosen->second;
    Sources src = sources(session);
    const CatalogItems items = catalogItems(src, m_catnum);
    // `pgtbl`: each page reference; `pagetbl`: the distinct pages, ascending.
    Table& pgtbl = freshWorkTable(session, "pgtbl");
    std::vector<Record> refs;
    std::vector<int64_t> numbers;
    for (const Record& item : items.items) {
        Record row(pgtbl.schema());
        for (const char* field : {"page", "secondpage", "thirdpage"}) {
            row.set(field, item.get(field));
        }
        const std::string first = trimmed(item.get("page"));
        // A blank first page becomes page 0, which lines() shows as "N/A". A page text without a
        // leading number also parses to 0, so both fall under the same entry.
        row.set("pagenum", Value(first.empty() ? int64_t{0} : pageNumberOf(first)));
        numbers.push_back(platform::integerOf(row.get("pagenum")));
        refs.push_back(row);
        for (const char* field : {"secondpage", "thirdpage"}) {
            const std::string more = trimmed(item.get(field));
            // Blank second and third pages add nothing, unlike a blank first page. An item on
            // pages 5 and 12 with no third page gives two references.
            if (!more.empty()) {
                Record extra(pgtbl.schema());
                extra.set("pagenum", Value(pageNumberOf(more)));
                numbers.push_back(pageNumberOf(more));
                refs.push_back(std::move(extra));
            }
        }
    }
    pgtbl.appendAll(refs);
    // unique() removes equal neighbours only, so the sort has to come first: 12, 3, 12 becomes 3,
    // 12, 12 and then 3, 12.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (int64_t page : numbers) {
        // Each page starts as in use. Later choices are kept in `m_pages`, and that is what
        // CreatRep reads.
        m_pages.push_back({page, true});
    }
    Table& pagetbl = freshWorkTable(session, "pagetbl");
    std::vector<Record> pages;
    for (const Page& page : m_pages) {
        Record row(pagetbl.schema());
        row.set("pagenum", Value(page.pagenum));
        row.set("usepage", Value(std::string("Yes")));
        pages.push_back(std::move(row));
    }
    pagetbl.appendAll(pages);
}

// Both areas last as long as the screen object.
AreaReport::~AreaReport() {
    m_session.closeArea("pagetbl");
    m_session.closeArea("pgtbl");
}

std::vector<std::string> AreaReport::lines() const {
    std::vector<std::string> out;
    for (const Page& page : m_pages) {
        // Lines follow the order of `m_pages`, so the index of a line is the one choose() expects.
        // Page 12 in use gives "Yes", ten blanks and "12" right-aligned in four places.
        out.push_back(std::string(page.use ? "Yes" : "No") + std::string(10, ' ') +
                      (page.pagenum == 0 ? std::string("N/A")
                                         : platform::padLeft(std::to_string(page.pagenum), 4)));
    }
    return out;
}

void AreaReport::choose(size_t line) {
    // An index past the end, as when no line is selected, changes nothing.
    if (line < m_pages.size()) {
        m_pages[line].use = !m_pages[line].use;
    }
}

void AreaReport::allYes() {
    for (Page& page : m_pages) {
        page.use = true;
    }
}

void AreaReport::allNo() {
    for (Page& page : m_pages) {
        page.use = false;
    }
}

void AreaReport::CreatRep(bool toPrinter) {
    guarded([&] {
        Sources src = sources(m_session);
        // Items are read again on each run, so changes made since the screen opened reach the
        // report. A page number that first appears after that has no entry in `m_pages`, and its
        // rows are left out.
        const CatalogItems items = catalogItems(src, m_catnum);
        if (items.items.empty()) {
            m_session.ui().message(std::string(kNothingToReportText));
            return;
        }
        const platform::TableSchema& layout = *m_session.store().registry().layout("arearp");
        // `arearp`: every item with its first page, and a row of the eight columns for each
        // further page.
        std::vector<Record> all;
        for (const Record& item : items.items) {
            Record row(layout);
            for (const platform::FieldDef& field : item.schema().fields()) {
                // Copies the fields that both layouts share; the test keeps set() away from names
                // `arearp` does not declare.
                if (layout.field(field.name) != nullptr) {
                    row.set(field.name, item.get(field.name));
                }
            }
            const std::string first = trimmed(item.get("page"));
            row.set("pgnum", Value(first.empty() ? int64_t{0} : pageNumberOf(first)));
            all.push_back(std::move(row));
            for (const char* field : {"secondpage", "thirdpage"}) {
                const std::string more = trimmed(item.get(field));
                if (more.empty()) {
                    continue;
                }
                // Carries the size, placement and cost of the item again, so an item on pages 5
                // and 12 is listed in full under both. Its area and space cost then count once per
                // page.
                Record extra(layout);
                for (const char* carried : {"catnum", "item", "ad_width", "ad_height", "ad_area",
                                            "position", "side", "spaceexpns"}) {
                    extra.set(carried, item.get(carried));
                }
                extra.set("pgnum", Value(pageNumberOf(more)));
                all.push_back(std::move(extra));
            }
        }
        Table& arearp = freshWorkTable(m_session, "arearp");
        arearp.appendAll(all);
        // `arearep`: the rows on the pages in use, by page and item.
        std::vector<Record> chosen;
        for (const Record& row : all) {
            const int64_t page = platform::integerOf(row.get("pgnum"));
            // A row stays when its page is listed and marked as in use. Switching off the "N/A"
            // entry therefore drops the items whose page number is 0.
            const auto used = std::find_if(m_pages.begin(), m_pages.end(), [&](const Page& p) {
                return p.pagenum == page && p.use;
            });
            if (used != m_pages.end()) {
                chosen.push_back(row);
            }
        }
        // Pages compare as numbers, so 9 comes before 10. runLayout gets no order below, so the
        // sequence made here is the one in the table.
        std::stable_sort(chosen.begin(), chosen.end(), [](const Record& a, const Record& b) {
            const int64_t pa = platform::integerOf(a.get("pgnum"));
            const int64_t pb = platform::integerOf(b.get("pgnum"));
            if (pa != pb) {
                return pa < pb;
            }
            return platform::rtrim(a.get("item").text()) < platform::rtrim(b.get("item").text());
        });
        Table& arearep = freshWorkTable(m_session, "arearep");
        arearep.appendAll(chosen);
        (void)runLayout(m_session, kAreaLayout, arearep,
                        toPrinter ? platform::ReportRequest::Output::PrintDialog
                                  : platform::ReportRequest::Output::Preview,
                        {}, {}, {{"cattitle", Value(m_cattitle)}});
        m_session.closeArea("arearep");
        m_session.closeArea("arearp");
    });
}

// --- the square-inch analysis --------------------------------------------------------------

void SquareInchReport::run(bool toPrinter) {
    // Makes one row per item with sales for the catalog and their ratio to the ad area. m_catnum
    // is given when the screen is built, so the working copy is not consulted here.
    guarded([&] {
        core::Session& s = m_session;
        Sources src = sources(s);
        Table& rows = freshWorkTable(s, "temp_items_in_cat");
        {
            platform::WaitNotice notice(s.ui(), std::string(kSquareInchGatheringText));
            Lookups lookups(s, src);
            const CatalogItems items = catalogItems(src, m_catnum);
            const SumsByItem sums = catalogLineSums(s, src, m_catnum, kCompArchiveText);
            std::vector<Record> made;
            for (const Record& item : items.items) {
                Record row(rows.schema());
                // The shared fields are copied first and the looked-up and calculated ones set
                // afterwards, so the latter win where a name occurs in both.
                for (const platform::FieldDef& field : item.schema().fields()) {
                    if (rows.schema().field(field.name) != nullptr) {
                        row.set(field.name, item.get(field.name));
                    }
                }
                row.set("cattitle", items.catalog->get("cattitle"));
                row.set("catcode", items.catalog->get("catcode"));
                const std::string root = trimmed(item.get("sc_rootsku"));
                const std::string code = platform::rtrim(item.get("item").text());
                const ItemFacts facts = root.empty() ? lookups.plain(code) : lookups.group(root);
                row.set("descrip",
                        Value(facts.found ? facts.desc : std::string(kDescriptionNotFound)));
                row.set("uncost", Value(facts.uncost));
                // The lines whose item is the catalog item itself.
                ItemSums sold;
                // Matches the item code alone and does not go through rootOf(), so lines sold
                // under other codes of the same root are not added here as they are in csrnkrep.
                // An item without lines keeps zero sums.
                if (auto it = sums.find(code); it != sums.end()) {
                    sold = it->second;
                }
                const Decimal units(sold.quantity);
                // Example: 40 units with line totals of 500.00 and a unit cost of 7.50 give a
                // profit of 200.00. On an ad area of 20 that makes 2.00 units, 25.00 sales and
                // 10.00 profit per square inch.
                const Decimal profit = sold.totals - facts.uncost * units;
                row.set("units_sold", Value(sold.quantity));
                row.set("gross_sale", Value(platform::integerOf(Value(sold.totals.round(0)))));
                row.set("gross_prft", Value(platform::integerOf(Value(profit.round(0)))));
                const Decimal area = platform::decimalOf(item.get("ad_area"));
                // Guards the divisions: an item with no area, or a negative one, shows 0 in the
                // three ratios. The ratios use the unrounded totals and profit, not the whole
                // amounts stored just above.
                if (area > Decimal(0)) {
                    row.set("units_si", Value((units / area).round(2)));
                    row.set("sales_si", Value((sold.totals / area).round(2)));
                    row.set("profit_si", Value((profit / area).round(2)));
                } else {
                    row.set("units_si", Value(Decimal(0)));
                    row.set("sales_si", Value(Decimal(0)));
                    row.set("profit_si", Value(Decimal(0)));
                }
                made.push_back(std::move(row));
            }
            rows.appendAll(made);
        }
        (void)runLayout(s, kSquareInchLayout, rows,
                        toPrinter ? platform::ReportRequest::Output::PrintDialog
                                  : platform::ReportRequest::Output::PreviewPrintDialog,
                        {}, "item");
        s.closeArea("temp_items_in_cat");
    });
}

// --- modules and layouts ---------------------------------------------------------------------

void registerCatalogReportModules(core::Modules& modules) {
    // Each screen is a local object in its module function and show() takes it by reference, so it
    // exists until the function returns.
    modules.add(CatalogComparison::kFormName,
                [](core::Session& session, const std::vector<Value>&) {
                    CatalogComparison screen(session);
                    session.screens().show(screen);
                });
    modules.add("csrnkrep",
                [](core::Session& session, const std::vector<Value>&) { csrnkrep(session); });
    modules.add("proxysku",
                [](core::Session& session, const std::vector<Value>&) { proxysku(session); });
    modules.add(AreaReport::kFormName, [](core::Session& session, const std::vector<Value>&) {
        // Tested here because the constructor cannot refuse: without a catalog it would give a
        // screen with an empty page list.
        if (!chosenCatalog(session)) {
            return;
        }
        AreaReport screen(session);
        session.screens().show(screen);
    });
    modules.add(SquareInchReport::kFormName,
                [](core::Session& session, const std::vector<Value>& arguments) {
                    int64_t catnum = 0;
                    // A numeric first argument takes precedence over the working copy, so a caller
                    // can name a catalog directly. With neither, the screen opens on catalog
                    // number 0.
                    if (!arguments.empty() && arguments.front().isNumeric()) {
                        catnum = platform::integerOf(arguments.front());
                    } else if (const auto chosen = chosenCatalog(session)) {
                        catnum = chosen->first;
                    }
                    SquareInchReport screen(session, catnum);
                    session.screens().show(screen);
                });
}

namespace {

platform::ReportColumn textColumn(std::string caption, std::string field, double width) {
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

// Builds on textColumn and adds the number format, with thousands separators: 1234.5 with two
// decimals prints as 1,234.50.
platform::ReportColumn numberColumn(std::string caption, std::string field, double width,
                                    int decimals) {
    platform::ReportColumn made = textColumn(std::move(caption), std::move(field), width);
    made.format = {.decimals = decimals, .thousands = true};
    return made;
}

// Shared start of the five layouts: landscape, one title line, and a page header only when a text
// is given. Callers add the columns and, where wanted, the totals before registering the layout.
platform::ReportLayout reportLayout(std::string_view name, std::string title,
                                    std::string header = {}) {
    platform::ReportLayout layout;
    layout.name = std::string(name);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::move(title)}};
    if (!header.empty()) {
        layout.pageHeader = {platform::TextLine{.text = std::move(header)}};
    }
    return layout;
}

}  // namespace

// The field names must match the columns of the work table that is printed, and these differ
// between reports: the description is `desc` in the comparison and contribution reports, `desc_`
// in the proxy report and `descrip` in the square-inch analysis. The layout names are the
// constants that the runLayout calls pass.
void registerCatalogReportLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout comp =
        reportLayout(kCompLayout, std::string(kCompTitle), "Catalogs numbered up to {maxcatnum}");
    comp.columns = {
        textColumn("Item", "item", 80),         textColumn("Description", "desc", 150),
        numberColumn("Cat #", "catnum", 36, 0), textColumn("Catalog", "cattitle", 120),
        numberColumn("Qty", "catqty", 48, 0),   numberColumn("Sales", "catsales", 64, 2),
        numberColumn("Cost", "catcost", 64, 2),
    };
    comp.totals = {{.column = "catqty"}, {.column = "catsales"}, {.column = "catcost"}};
    catalog.add(std::move(comp));

    platform::ReportLayout rank =
        reportLayout(kContribLayout, std::string(kContribTitle), "Catalog {catnum}");
    rank.columns = {
        numberColumn("Rank", "contrank", 30, 0),
        textColumn("Item", "item", 80),
        textColumn("Description", "desc", 140),
        numberColumn("Qty", "totalqty", 44, 0),
        numberColumn("Sales", "totalsales", 60, 2),
        numberColumn("Cost", "totalcost", 60, 2),
        numberColumn("Gross", "grossprft", 60, 2),
        numberColumn("Space", "spaceexpns", 56, 2),
        numberColumn("Contribution", "prftcontb", 64, 2),
    };
    rank.totals = {{.column = "totalqty"}, {.column = "totalsales"}, {.column = "prftcontb"}};
    catalog.add(std::move(rank));

    platform::ReportLayout proxy = reportLayout(kProxyLayout, "Proxy SKU Report");
    proxy.columns = {
        textColumn("Item", "item", 80),           textColumn("Catalog", "cattitle", 120),
        textColumn("Description", "desc_", 150),  numberColumn("List", "unlist", 54, 2),
        numberColumn("On Hand", "onhand", 48, 0), numberColumn("Reserved", "reserved", 48, 0),
        textColumn("Expected", "expectdate", 60),
    };
    catalog.add(std::move(proxy));

    platform::ReportLayout area =
        reportLayout(kAreaLayout, std::string(kAreaTitle), "Catalog: {cattitle}");
    area.columns = {
        numberColumn("Page", "pgnum", 32, 0),     textColumn("Item", "item", 80),
        numberColumn("Width", "ad_width", 40, 2), numberColumn("Height", "ad_height", 40, 2),
        numberColumn("Area", "ad_area", 44, 2),   textColumn("Position", "position", 60),
        textColumn("Side", "side", 40),           numberColumn("Space $", "spaceexpns", 56, 2),
    };
    catalog.add(std::move(area));

    platform::ReportLayout square = reportLayout(kSquareInchLayout, std::string(kSquareInchTitle));
    square.columns = {
        textColumn("Item", "item", 80),
        textColumn("Description", "descrip", 140),
        numberColumn("Area", "ad_area", 44, 2),
        numberColumn("Units", "units_sold", 44, 0),
        numberColumn("Sales", "gross_sale", 56, 0),
        numberColumn("Profit", "gross_prft", 56, 0),
        numberColumn("Units/SqIn", "units_si", 56, 2),
        numberColumn("Sales/SqIn", "sales_si", 56, 2),
        numberColumn("Profit/SqIn", "profit_si", 56, 2),
    };
    catalog.add(std::move(square));
}

}  // namespace quorvane::marketing
