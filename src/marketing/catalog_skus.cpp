/*
 * Edits the SKUs of one catalog on a screen and stores them back into `catgskus`. The catalog's
 * stored rows are copied into a work table, read from there into `m_rows`, and narrowed by
 * `m_shown`, a list of indices into `m_rows` that pass the item filter. A cell edit goes to both
 * the vector and the work table, because the grid shows the one and the browse window and SKU
 * report read the other. Edits reach `catgskus` in SaveRecs, which closeScreen calls, while a
 * deletion is stored at once. A reload rebuilds both copies from the stored rows.
 */
#include "marketing/catalog_skus.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "marketing/catalogs.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// The modules the screen's buttons start.
constexpr std::string_view kAddSkusModule = "ctskuadd";
constexpr std::string_view kCountsModule = "UpCatCnt";
constexpr std::string_view kContributionModule = "csrnkrep";
constexpr std::string_view kProxyModule = "proxysku";
constexpr std::string_view kAreaModule = "arearep";
constexpr std::string_view kSquareInchModule = "square_inch_report";

// Gives an empty string for a value that is not text, so callers can use the result as a key or
// test it for emptiness without checking the type first.
std::string trimmedText(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

// Callers take nullptr as "table not available" and go on with an empty or default result.
Table* sharedDataSetTable(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

/// The `sku` of an item's first `skus` row; nullopt when the item is missing.
std::optional<std::string> skuOfItem(core::Session& session, std::string_view item) {
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr) {
        return std::nullopt;
    }
    auto rows = inventory::rowsByKey(*skus, "item", item, {"sku"}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    // An item row with a blank `sku` gives an empty string here, not nullopt; itemStock tests for
    // both.
    return trimmedText(rows.front()[0]);
}

/// The fields of the stock record of an item (item row in `skus`, then its `skumast` row);
/// empty when either is missing.
std::vector<Value> itemStock(core::Session& session, std::string_view item,
                             const std::vector<std::string_view>& fields) {
    const std::optional<std::string> sku = skuOfItem(session, item);
    Table* stock = inventory::stockRecords(session);
    // The SKU can be absent (no item row) or present but blank, and neither is usable as a key
    // into the stock records.
    if (!sku || sku->empty() || stock == nullptr) {
        return {};
    }
    auto rows = inventory::rowsByKey(*stock, "sku", *sku, fields, 1);
    // The row holds one value per requested field in the order of `fields`, so callers pick values
    // by position and must test for an empty vector first.
    return rows.empty() ? std::vector<Value>{} : std::move(rows.front());
}

/// The root of a size/colour group row; empty for an ordinary item's row.
std::string groupRoot(const Record& row) {
    // Trimmed on both sides so that a field of blanks counts as no group. The functions below
    // choose between the item and the group by testing this for emptiness.
    return platform::alltrim(trimmedText(row.get("sc_rootsku")));
}

/// The catalog price an empty price takes: the stock record's `unlist` of an item, the
/// `sc_unitlst` of a group; nullopt when the item, its stock record or the group is
/// missing.
std::optional<Decimal> defaultPrice(core::Session& session, const Record& row) {
    const std::string root = groupRoot(row);
    // The root alone decides the source: a row with a root whose group is missing gets no price
    // and does not fall back to the item's stock record.
    if (!root.empty()) {
        Table* groups = sharedDataSetTable(session, "size_color_groups");
        if (groups == nullptr) {
            return std::nullopt;
        }
        auto rows = inventory::rowsByKey(*groups, "sc_rootsku", root, {"sc_unitlst"}, 1);
        if (rows.empty()) {
            return std::nullopt;
        }
        return platform::decimalOf(rows.front()[0]);
    }
    std::vector<Value> stock = itemStock(session, trimmedText(row.get("item")), {"unlist"});
    if (stock.empty()) {
        return std::nullopt;
    }
    return platform::decimalOf(stock[0]);
}

/// `onhand` and `reserved` of a row's item, or summed over its group's stock records; 0
/// for what is missing.
std::pair<int64_t, int64_t> stockCounts(core::Session& session, const Record& row) {
    // Rounds before dropping the fraction, so a stored 2.6 counts as 3 and not as 2.
    const auto whole = [](const Value& value) {
        return platform::decimalOf(value).round(0).wholePart();
    };
    int64_t onhand = 0;
    int64_t reserved = 0;
    const std::string root = groupRoot(row);
    if (!root.empty()) {
        Table* stock = inventory::stockRecords(session);
        if (stock == nullptr) {
            return {0, 0};
        }
        // The limit is lifted here because every stock record of the group counts, where an item
        // lookup takes just the first row. Two children with 5 on hand, 1 reserved and 7 on hand,
        // 2 reserved give 12 and 3.
        for (const std::vector<Value>& child :
             inventory::rowsByKey(*stock, "sc_rootsku", root, {"onhand", "reserved"},
                                  std::numeric_limits<size_t>::max())) {
            onhand += whole(child[0]);
            reserved += whole(child[1]);
        }
        return {onhand, reserved};
    }
    std::vector<Value> stock =
        itemStock(session, trimmedText(row.get("item")), {"onhand", "reserved"});
    if (stock.empty()) {
        return {0, 0};
    }
    return {whole(stock[0]), whole(stock[1])};
}

/// The description rule of Find_Descriptions for one row of the shape of `cskutemp`.
std::string descriptionOf(core::Session& session, const Record& row) {
    const std::string root = groupRoot(row);
    const std::optional<std::string> found =
        root.empty() ? itemDescription(session, trimmedText(row.get("item")))
                     : groupDescription(session, root);
    // The replacement text stands for a lookup that found nothing; a description that was found
    // but is empty is kept as it is.
    return found ? *found : std::string(kDescriptionNotFoundText);
}

/// Makes the work table `name` (shape of `cskutemp`) anew from the catalog's stored rows in
/// item order, as the session's area of that name, with descriptions and ad areas. The
/// rows are copied by one statement, completed here and written back in one bulk append,
/// so a catalog of many thousand items opens without a write per row.
Table& copyStoredRows(core::Session& session, std::string_view name, int64_t catnum) {
    // Frees the area name first, since the new table is added under the same name below. Any
    // pointer to the former table of that name is invalid from here on.
    session.closeArea(name);
    const platform::SchemaRegistry& registry = session.store().registry();
    std::shared_ptr<const platform::TableSchema> layout = registry.layout(std::string(name));
    Table* catgskus = sharedDataSetTable(session, "catgskus");
    platform::Database& work = session.store().work();
    std::unique_ptr<platform::WorkTable> copy;
    if (catgskus != nullptr) {
        std::string columns;
        // The select list gets one entry per layout field, in layout order. A field the stored
        // table lacks becomes an empty literal, so the later columns keep their positions: a
        // layout of three fields with the second one not stored still selects three values.
        for (const platform::FieldDef& field : layout->fields()) {
            columns += columns.empty() ? "" : ", ";
            columns += catgskus->schema().fieldIndex(field.name) >= 0 ? "c." + field.column()
                                                                      : std::string("''");
        }
        // The rows arrive in record order; the item order is set on the finished table further
        // down. The catalog number is bound as a parameter and not joined into the text.
        copy = platform::WorkTable::fromQuery(
            work, layout,
            "SELECT " + columns + " FROM " +
                catgskus->database().qualified(catgskus->physicalName()) +
                " c WHERE c.catnum = ? ORDER BY c._recno",
            {Value(catnum)}, std::string(name));
    } else {
        // Without `catgskus` the result is an empty table of the same shape, so callers get a
        // usable reference either way.
        copy = platform::WorkTable::create(work, layout, std::string(name));
    }
    std::vector<Record> rows;
    for (copy->goTop(); !copy->eof(); copy->skip()) {
        Record row(copy->record());
        row.set("desc", Value(descriptionOf(session, row)));
        // The area text is worked out from height and width and not taken from the stored row, so
        // it agrees with the measures shown beside it.
        row.set("ad_area_1", Value(adAreaText(adArea(platform::decimalOf(row.get("ad_height")),
                                                     platform::decimalOf(row.get("ad_width"))))));
        rows.push_back(std::move(row));
    }
    // The completed rows replace the copied ones. Without emptying the table first, appendAll
    // would leave each row in it twice, once without its description.
    copy->zap();
    copy->appendAll(rows);
    // The caller's selected area is noted and selected again, so that adding the work table does
    // not change which area the caller is working in.
    const std::string selected = session.selected();
    Table& table = session.addArea(std::move(copy));
    session.select(selected);
    (void)table.setOrder("item");
    table.goTop();
    return table;
}

}  // namespace

// --- the rules ------------------------------------------------------------------------------

std::string adAreaText(Decimal area) {
    // Six characters is the width of the field: 12.5 becomes " 12.50", 999.99 just fits, and 1000
    // would be "1000.00" with seven characters and so shows as asterisks.
    std::string text = area.round(2).toString(2);
    if (text.size() > 6) {
        return "***.**";
    }
    return platform::padLeft(text, 6);
}

// Rounded to two decimals, the precision compared in SaveRecs: 3.33 by 2.25 is 7.4925 and gives
// 7.49.
Decimal adArea(Decimal height, Decimal width) {
    return (height * width).round(2);
}

// Matches the start of the item, with case respected; blanks around the filter are ignored and a
// blank filter lets all items through. The filter " AB " passes "AB12" but neither "XAB" nor "A",
// which is shorter than the filter.
bool itemPassesFilter(std::string_view item, std::string_view filter) {
    const std::string wanted = platform::alltrim(filter);
    return wanted.empty() || std::string_view(item).substr(0, wanted.size()) == wanted;
}

// Returns -1 when no area of that name is open and 0 otherwise, also for a table without rows.
int Find_Descriptions(core::Session& session, std::string_view table) {
    Table* rows = session.area(table);
    if (rows == nullptr) {
        return -1;
    }
    // The loop moves the table's record pointer, so the caller's place is held for the length of
    // the function.
    platform::KeptPlace kept(*rows);
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        rows->replace("desc", Value(descriptionOf(session, rows->record())));
    }
    return 0;
}

// --- the screen -----------------------------------------------------------------------------

/// The work table limited to the rows the filter shows, in item order, for the scope.
class CatalogSkuMaintenance::FilteredWork {
public:
    // The filter text is moved into the predicate, so the scope keeps its own copy and does not
    // depend on the screen's `m_filter` afterwards. The table is held by reference and must stay
    // open until the scope ends.
    FilteredWork(Table& table, std::string filter) : m_table(table) {
        (void)m_table.setOrder("item");
        m_table.setFilter(
            std::function<bool(const Record&)>([wanted = std::move(filter)](const Record& row) {
                return itemPassesFilter(trimmedText(row.get("item")), wanted);
            }));
        m_table.goTop();
    }
    // An empty function takes the filter off again. If it stayed on, later walks of the same work
    // table, such as the one in readRows, would miss the hidden rows.
    ~FilteredWork() {
        m_table.setFilter(std::function<bool(const Record&)>());
        m_table.goTop();
    }
    // A copy would take the filter off in its own destructor while the first scope still relies on
    // it.
    FilteredWork(const FilteredWork&) = delete;
    FilteredWork& operator=(const FilteredWork&) = delete;

private:
    Table& m_table;
};

// The catalog number stays 0 when there is no working copy or its `catnum` is not numeric. It is
// read once, so the screen keeps to this catalog even if the working copy changes later.
CatalogSkuMaintenance::CatalogSkuMaintenance(core::Session& session) : m_session(session) {
    guarded([this] {
        const CatalogScreensState& state = catalogScreens(m_session);
        if (state.catalog) {
            const Value& catnum = state.catalog->get("catnum");
            m_catnum = catnum.isNumeric() ? catnum.integer() : 0;
        }
        load(false);
    });
}

// The work table lives exactly as long as the screen that fills it.
CatalogSkuMaintenance::~CatalogSkuMaintenance() {
    m_session.closeArea(kCskuTemp);
}

std::string CatalogSkuMaintenance::catalogTitle() const {
    const CatalogScreensState& state = catalogScreens(m_session);
    return state.catalog ? trimmedText(state.catalog->get("cattitle")) : std::string();
}

// Looked up by name on each call and not kept as a pointer, because the area can be closed or made
// anew between calls. Callers must expect nullptr.
Table* CatalogSkuMaintenance::workTable() const {
    return m_session.area(kCskuTemp);
}

// A first load makes the work table as a new area. A reload fills the existing one again, so the
// Table object stays the same for whoever holds it. Both end in readRows, which brings the vector
// and the shown list back in step.
void CatalogSkuMaintenance::load(bool reload) {
    if (!reload) {
        (void)copyStoredRows(m_session, kCskuTemp, m_catnum);
    } else {
        // The fresh rows are built under a second area name, because copyStoredRows closes the
        // area it is asked to make and would otherwise destroy the table that is to be kept.
        Table& fresh = copyStoredRows(m_session, kCtsFoo, m_catnum);
        std::vector<Record> rows;
        for (fresh.goTop(); !fresh.eof(); fresh.skip()) {
            rows.push_back(fresh.record());
        }
        // `fresh` refers to a table of this area and must not be used past this point; `rows`
        // holds copies and stays valid.
        m_session.closeArea(kCtsFoo);
        // Emptying and bulk appending need a WorkTable. When the area is gone or is another kind
        // of table, it is made anew instead.
        auto* table = dynamic_cast<platform::WorkTable*>(workTable());
        if (table == nullptr) {
            (void)copyStoredRows(m_session, kCskuTemp, m_catnum);
        } else {
            table->zap();
            table->appendAll(rows);
            table->goTop();
        }
    }
    readRows();
}

// Fills the vector again from the work table. The filter is applied last, because `m_shown` still
// holds indices into the former rows until then.
void CatalogSkuMaintenance::readRows() {
    m_rows.clear();
    if (Table* table = workTable()) {
        platform::KeptPlace kept(*table);
        (void)table->setOrder("item");
        for (table->goTop(); !table->eof(); table->skip()) {
            // The record number ties the copy in memory to its work table row; setField and
            // deleteSku find the row by it.
            m_rows.push_back({Record(table->record()), table->recno()});
        }
    }
    applyFilter();
}

// `m_shown` holds positions in `m_rows`, not rows: with items AB1, CD2, AB3 and the filter "AB" it
// becomes 0 and 2. The current line counts within `m_shown`, starts again at 0 and is -1 when
// nothing is shown.
void CatalogSkuMaintenance::applyFilter() {
    m_shown.clear();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (itemPassesFilter(trimmedText(m_rows[i].values.get("item")), m_filter)) {
            m_shown.push_back(i);
        }
    }
    m_current = m_shown.empty() ? -1 : 0;
}

void CatalogSkuMaintenance::setFilter(std::string_view typed) {
    m_filter = std::string(typed);
    applyFilter();
}

// Goes from the shown line to the index in `m_rows` and then to the row. Both steps use at(), so a
// line out of range throws instead of reading past the end; cellText checks the range beforehand.
const Record& CatalogSkuMaintenance::row(size_t shown) const {
    return m_rows.at(m_shown.at(shown)).values;
}

std::vector<std::string> CatalogSkuMaintenance::shownItems() const {
    std::vector<std::string> items;
    for (size_t at : m_shown) {
        items.push_back(trimmedText(m_rows[at].values.get("item")));
    }
    return items;
}

std::string CatalogSkuMaintenance::cellText(size_t shown, size_t column) const {
    if (shown >= m_shown.size() || column >= kCatalogSkuColumns.size()) {
        return {};
    }
    const Record& values = row(shown);
    const std::string_view name = kCatalogSkuColumns[column].field;
    const Value& value = values.get(name);
    if (value.isNumeric()) {
        // Numbers are shown with the decimals their field declares, so 12.5 in a field with two
        // decimals reads "12.50".
        const platform::FieldDef* def = values.schema().field(name);
        return platform::decimalOf(value).toString(def != nullptr ? def->decimals : 0);
    }
    return trimmedText(value);
}

// Keeps the two copies of a row in step: the record in memory first, then the work table. Changes
// to a row's values should go through here, or the SKU report and browse window would show
// something other than what SaveRecs stores.
void CatalogSkuMaintenance::setField(Row& target, std::string_view field, const Value& value) {
    target.values.set(field, value);
    Table* table = workTable();
    // Without an open work table or a record number the change stays in memory, from where
    // SaveRecs still stores it.
    if (table != nullptr && target.workRecno > 0) {
        platform::KeptPlace kept(*table);
        if (table->go(target.workRecno)) {
            // The value is read back from the record, so the work table gets what the record holds
            // after the assignment.
            table->replace(field, target.values.get(field));
        }
    }
}

// Returns false, with nothing changed, for a line or column out of range, a column that is not
// editable, or text that cannot be read as a value of the field.
bool CatalogSkuMaintenance::setCell(size_t shown, size_t column, std::string_view typed) {
    if (shown >= m_shown.size() || column >= kCatalogSkuColumns.size() ||
        !kCatalogSkuColumns[column].editable) {
        return false;
    }
    const std::string_view name = kCatalogSkuColumns[column].field;
    Row& target = m_rows[m_shown[shown]];
    const platform::FieldDef* def = target.values.schema().field(name);
    if (def == nullptr) {
        return false;
    }
    const std::optional<Value> entered = platform::typedFieldValue(*def, typed);
    if (!entered) {
        return false;
    }
    const Value& value = *entered;
    // Set at the very end of the guarded block, so an error on the way leaves the result false.
    bool written = false;
    guarded([&] {
        setField(target, name, value);
        // Both area fields follow from the two measures and change with either. With height 4,
        // entering the width 2.5 stores 10.00 in `ad_area` and " 10.00" in `ad_area_1`.
        if (name == "ad_width" || name == "ad_height") {
            const Decimal area = adArea(platform::decimalOf(target.values.get("ad_height")),
                                        platform::decimalOf(target.values.get("ad_width")));
            setField(target, "ad_area", Value(area));
            setField(target, "ad_area_1", Value(adAreaText(area)));
        }
        written = true;
    });
    return written;
}

void CatalogSkuMaintenance::setCurrent(int shown) {
    // A line out of range is ignored, which keeps `m_current` either -1 or a valid index into
    // `m_shown`; deleteSku indexes with it unchecked apart from the sign.
    if (shown >= 0 && static_cast<size_t>(shown) < m_shown.size()) {
        m_current = shown;
    }
}

void CatalogSkuMaintenance::addSkus() {
    guarded([this] {
        // The reload keeps the filter, so it is cleared first; otherwise added items that do not
        // match it would stay hidden.
        setFilter("");
        CatalogScreensState& state = catalogScreens(m_session);
        // Reset before the module runs, so that a cancel from an earlier run is not taken for one
        // of this run. The state is fetched again afterwards to read the answer.
        state.addSkusCancelled = false;
        (void)m_session.modules.run(m_session, kAddSkusModule);
        if (!catalogScreens(m_session).addSkusCancelled) {
            load(true);
        }
    });
}

void CatalogSkuMaintenance::deleteSku() {
    guarded([this] {
        // Without a current line the question is not asked at all.
        if (m_current < 0 || !m_session.ui().yesno(std::string(kDeleteSkuQuestion))) {
            return;
        }
        // Turns the shown line into an index into `m_rows`; with a filter on, the two differ.
        const size_t at = m_shown[static_cast<size_t>(m_current)];
        const std::string item = trimmedText(m_rows[at].values.get("item"));
        // Opened with the `catnumitem` order because the seek below takes the combined key of
        // catalog and item.
        std::unique_ptr<Table> catgskus =
            core::openDataSetApart(m_session, "catgskus", "_delete", "catnumitem");
        if (catgskus != nullptr) {
            const Value key(catalogItemKey(m_catnum, item));
            const bool deleted = platform::unlessRecordLocked([&] {
                platform::Transaction tx(catgskus->database().connection());
                // Seeks again after each deletion, so duplicate rows of the same catalog and item
                // go too. All of them share one transaction: if one is locked, none is deleted.
                while (catgskus->seek(key, platform::SeekMode::Exact)) {
                    catgskus->deleteRecord();
                }
                tx.commit();
            });
            // Leaves before the work table and the vector are touched, so the item stays on the
            // screen as long as it is still stored.
            if (!deleted) {
                m_session.ui().message(std::string(kCatalogSkuDeleteBusyText));
                return;
            }
        }
        if (Table* table = workTable(); table != nullptr && m_rows[at].workRecno > 0) {
            // A work table has no deleted marks: the row goes.
            auto remove = table->database().connection().prepare(
                "DELETE FROM " + table->database().qualified(table->physicalName()) +
                " WHERE _recno = ?");
            remove->bind(1, Value(m_rows[at].workRecno));
            while (remove->step()) {
            }
            // The record pointer may have stood on the row just removed, so it is moved to a row
            // that exists.
            table->goTop();
        }
        // Noted before applyFilter, which sets the current line back to the top.
        const int keep = m_current;
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(at));
        // The erase has shifted the later rows down by one, so the indices in `m_shown` are wrong
        // until they are built again here.
        applyFilter();
        if (!m_shown.empty()) {
            m_current = std::min(keep, static_cast<int>(m_shown.size()) - 1);
        }
    });
}

void CatalogSkuMaintenance::browse() {
    guarded([this] {
        Table* table = workTable();
        if (table == nullptr) {
            return;
        }
        // Declared before the window, so the window is destroyed first and the filter stays on for
        // as long as the window exists.
        FilteredWork filtered(*table, m_filter);
        CatalogSkusBrowse window(m_session);
        m_session.screens().show(window);
    });
}

void CatalogSkuMaintenance::updateCounts() {
    guarded([this] {
        (void)m_session.modules.run(m_session, kCountsModule);
        // Takes over whatever the module has stored. There is no cancel flag here as in addSkus,
        // so the rows are read again after each run.
        load(true);
    });
}

void CatalogSkuMaintenance::clearPrices() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kClearPricesQuestion))) {
            return;
        }
        // Works on the shown rows; items hidden by the filter keep their prices.
        for (size_t at : m_shown) {
            setField(m_rows[at], "cat_price", Value(Decimal(0)));
        }
    });
}

void CatalogSkuMaintenance::updatePrices() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kUpdatePricesQuestion))) {
            return;
        }
        for (size_t at : m_shown) {
            Row& target = m_rows[at];
            // Zero stands for "no price yet": a price already entered is kept, and so running this
            // twice changes nothing that the first run filled with a price other than zero.
            if (platform::decimalOf(target.values.get("cat_price")) != Decimal(0)) {
                continue;
            }
            // When no default is found the price stays zero, and a later run tries the row again.
            if (std::optional<Decimal> price = defaultPrice(m_session, target.values)) {
                setField(target, "cat_price", Value(price->round(2)));
            }
        }
    });
}

// Does nothing when the session has no report service. The request points at `rows` without owning
// it, so the table must stay open until the run returns.
void CatalogSkuMaintenance::printOver(Table& rows, std::string_view layout) {
    platform::ReportService* reports = m_session.context().reports();
    if (reports == nullptr) {
        return;
    }
    platform::ReportRequest request;
    request.layout = std::string(layout);
    request.rows = &rows;
    // These values fill the {catnum} and {cattitle} places in the page header that catalogLayout
    // sets up.
    request.values = {{"cattitle", Value(catalogTitle())}, {"catnum", Value(m_catnum)}};
    request.output = platform::ReportRequest::Output::PrintDialog;
    (void)reports->run(request);
}

void CatalogSkuMaintenance::catSkuReport() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kCatSkuQuestion))) {
            return;
        }
        Table* table = workTable();
        if (table == nullptr) {
            return;
        }
        // The report reads the work table directly and knows nothing of `m_shown`, so the filter
        // has to be on the table while it prints.
        FilteredWork filtered(*table, m_filter);
        printOver(*table, kCatSkuLayout);
    });
}

void CatalogSkuMaintenance::contributionReport() {
    guarded([this] {
        if (m_session.ui().yesno(std::string(kContributionQuestion))) {
            (void)m_session.modules.run(m_session, kContributionModule);
        }
    });
}

// Makes a separate work table for the counts report out of the rows in memory, so unsaved edits
// are included. The caller has to close the area; countsReport does so through `Dropped`.
Table& CatalogSkuMaintenance::buildSkuCounts() {
    m_session.closeArea(kSkuCountsTable);
    std::shared_ptr<const platform::TableSchema> layout =
        m_session.store().registry().layout(std::string(kSkuCountsTable));
    std::unique_ptr<platform::WorkTable> made =
        platform::WorkTable::create(m_session.store().work(), layout);
    std::vector<Record> rows;
    for (const Row& source : m_rows) {
        Record copy(made->schema());
        const platform::TableSchema& from = source.values.schema();
        for (const platform::FieldDef& field : from.fields()) {
            // Fields are matched by name, and those the counts table does not have are left out.
            if (copy.has(field.name)) {
                copy.set(field.name, source.values.get(field.name));
            }
        }
        // The stock counts are looked up now, row by row, and do not come from the catalog row.
        const auto [onhand, reserved] = stockCounts(m_session, source.values);
        copy.set("onhand", Value(onhand));
        copy.set("reserved", Value(reserved));
        rows.push_back(std::move(copy));
    }
    made->appendAll(rows);
    const std::string selected = m_session.selected();
    Table& table = m_session.addArea(std::move(made));
    m_session.select(selected);
    // All rows go into the table and the filter hides the rest, so the report shows the same items
    // as the screen. The filter text is captured by value, since the predicate outlives this
    // function.
    table.setFilter(std::function<bool(const Record&)>([wanted = m_filter](const Record& row) {
        return itemPassesFilter(trimmedText(row.get("item")), wanted);
    }));
    table.goTop();
    return table;
}

void CatalogSkuMaintenance::countsReport() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kCountsQuestion))) {
            return;
        }
        // Closes the counts table on each way out of the block, also when building or printing
        // throws.
        struct Dropped {
            core::Session& session;
            ~Dropped() { session.closeArea(kSkuCountsTable); }
        } dropped{m_session};
        printOver(buildSkuCounts(), kCatCntLayout);
    });
}

void CatalogSkuMaintenance::proxyReport() {
    guarded([this] {
        if (m_session.ui().yesno(std::string(kProxyQuestion))) {
            (void)m_session.modules.run(m_session, kProxyModule);
        }
    });
}

void CatalogSkuMaintenance::areaReport() {
    guarded([this] { (void)m_session.modules.run(m_session, kAreaModule); });
}

void CatalogSkuMaintenance::squareInchReport() {
    guarded([this] {
        // Tests all rows and not the shown ones: a filter that hides everything does not make the
        // catalog empty.
        if (m_rows.empty()) {
            m_session.ui().message(std::string(kNoCatalogItemsText));
            return;
        }
        (void)m_session.modules.run(m_session, kSquareInchModule, {Value(m_catnum)});
    });
}

void CatalogSkuMaintenance::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// Writes all rows in memory to `catgskus`, updating those already stored and appending the others.
// Returns true only when the write was committed; otherwise the edits stay in memory and can be
// saved again.
bool CatalogSkuMaintenance::SaveRecs() {
    bool saved = false;
    guarded([&] {
        platform::WaitNotice wait(m_session.ui(), std::string(kSavingChangesText));
        for (Row& target : m_rows) {
            const Decimal area = adArea(platform::decimalOf(target.values.get("ad_height")),
                                        platform::decimalOf(target.values.get("ad_width")));
            // The grid's edits keep the area as they go; only rows read with another one
            // are written here, so a large catalog is not rewritten row by row.
            if (platform::decimalOf(target.values.get("ad_area")) != area) {
                setField(target, "ad_area", Value(area));
            }
        }
        // The `catnumitem` order is needed for the seek on catalog and item below.
        std::unique_ptr<Table> catgskus =
            core::openDataSetApart(m_session, "catgskus", "_save", "catnumitem");
        if (catgskus == nullptr) {
            wait.clear();
            m_session.ui().message(std::string(kCatalogSkusMissingText));
            // Lets closeScreen leave although nothing was saved.
            m_storeMissing = true;
            return;
        }
        // Two results are needed: `unlocked` is false when a record lock got in the way, and
        // `committed` stays false when the write itself did not go through.
        bool committed = false;
        const bool unlocked = platform::unlessRecordLocked([&] {
            committed = platform::runSerialWrite(*catgskus, [&] {
                Record added(catgskus->schema());
                std::vector<std::pair<std::string, Value>> edited;
                for (const Row& source : m_rows) {
                    const std::string item = trimmedText(source.values.get("item"));
                    if (catgskus->seek(Value(catalogItemKey(m_catnum, item)),
                                       platform::SeekMode::Exact)) {
                        // The seek has read the stored row: only the columns that differ
                        // from it are written, and a row that matches is not written at all.
                        edited.clear();
                        // Just the edited columns are compared, so the other columns of a stored
                        // row keep the values they have there, even if these changed since the
                        // screen read them.
                        for (std::string_view field : kCatalogSkuEditedFields) {
                            const Value& value = source.values.get(field);
                            if (!(catgskus->get(field) == value)) {
                                edited.emplace_back(std::string(field), value);
                            }
                        }
                        if (!edited.empty()) {
                            catgskus->replace(edited);
                        }
                        continue;
                    }
                    // One record is used for all appended rows; without clearing it, a field that
                    // the next row does not have would keep the previous row's value.
                    added.clear();
                    for (const platform::FieldDef& field : catgskus->schema().fields()) {
                        if (source.values.has(field.name)) {
                            added.set(field.name, source.values.get(field.name));
                        }
                    }
                    // Set after the copying loop, so the screen's catalog number wins over
                    // whatever the work row carries.
                    added.set("catnum", Value(m_catnum));
                    (void)catgskus->append(added);
                }
            });
        });
        // Either failure gives the same message and a false result, which keeps the screen open in
        // closeScreen.
        if (!unlocked || !committed) {
            wait.clear();
            m_session.ui().message(std::string(kCatalogSkusBusyText));
            return;
        }
        saved = true;
    });
    return saved;
}

void CatalogSkuMaintenance::closeScreen() {
    // Without a table to store into the screen cannot be left any other way.
    if (SaveRecs() || m_storeMissing) {
        close();
    }
}

CatalogSkusBrowse::CatalogSkusBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kCskuTemp)) {
    core::TableGridRules rules;
    // The window shows the work table, while SaveRecs stores from `m_rows`; an edit made in the
    // window would not reach the vector and would not be saved.
    rules.readOnly = true;
    setRules(std::move(rules));
}

// --- the layouts ----------------------------------------------------------------------------

namespace {

platform::ReportColumn textColumn(std::string caption, std::string field, double width) {
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

platform::ReportColumn numberColumn(std::string caption, std::string field, double width,
                                    int decimals) {
    platform::ReportColumn made = textColumn(std::move(caption), std::move(field), width);
    // Shows grouped thousands, so 1234.5 with two decimals prints with a separator after the 1.
    made.format = {.decimals = decimals, .thousands = true};
    return made;
}

// Sets up what the two layouts of this screen share; the caller adds columns and totals and
// registers the result.
platform::ReportLayout catalogLayout(std::string name, std::string title) {
    platform::ReportLayout layout;
    layout.name = std::move(name);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::move(title)}};
    layout.pageHeader = {platform::TextLine{.text = "Catalog {catnum}: {cattitle}"}};
    return layout;
}

}  // namespace

// The layouts are registered under the names printOver is called with, and their columns name
// fields of the table passed to it, so a renamed field has to be changed here as well.
void registerCatalogSkuLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout skus = catalogLayout(std::string(kCatSkuLayout), "Catalog SKU Report");
    skus.columns = {
        textColumn("SKU", "item", 80),
        textColumn("Description", "desc", 150),
        textColumn("Depict Code", "depict_cde", 60),
        numberColumn("Width", "ad_width", 36, 2),
        numberColumn("Height", "ad_height", 36, 2),
        textColumn("Area", "ad_area_1", 40),
        textColumn("1st", "page", 30),
        textColumn("2nd", "secondpage", 30),
        textColumn("3rd", "thirdpage", 30),
        textColumn("Position", "position", 50),
        numberColumn("Cat. Price", "cat_price", 54, 2),
        numberColumn("Demand", "q_demand", 44, 0),
        numberColumn("Demand $", "s_demand", 60, 2),
        numberColumn("Returns", "q_returns", 44, 0),
        numberColumn("Shipped", "q_shipped", 44, 0),
    };
    // Totals refer to columns by field name and not by caption.
    skus.totals = {{.column = "q_demand"}, {.column = "s_demand"}};
    catalog.add(std::move(skus));

    // The `onhand` and `reserved` columns are the fields buildSkuCounts fills in, so this layout
    // belongs to that table and not to the screen's work table.
    platform::ReportLayout counts =
        catalogLayout(std::string(kCatCntLayout), "Catalog Counts Report");
    counts.columns = {
        textColumn("SKU", "item", 80),
        textColumn("Description", "desc", 150),
        numberColumn("On Hand", "onhand", 48, 0),
        numberColumn("Reserved", "reserved", 48, 0),
        numberColumn("Demand", "q_demand", 44, 0),
        numberColumn("Demand $", "s_demand", 60, 2),
        numberColumn("Returns", "q_returns", 44, 0),
        numberColumn("Back Ord.", "q_backordr", 44, 0),
        numberColumn("Canceled", "q_canceled", 44, 0),
        numberColumn("Shipped", "q_shipped", 44, 0),
        numberColumn("Shipped $", "s_shipped", 60, 2),
    };
    counts.totals = {{.column = "onhand"},
                     {.column = "reserved"},
                     {.column = "q_demand"},
                     {.column = "s_demand"}};
    catalog.add(std::move(counts));
}

// --- the launcher ---------------------------------------------------------------------------

void catusku(core::Session& session) {
    // Without a catalog in the working copy there is nothing to edit, and the screen is not
    // opened.
    if (!catalogScreens(session).catalog) {
        return;
    }
    // The screen is a local object: when show returns, its destructor closes the work table.
    CatalogSkuMaintenance screen(session);
    session.screens().show(screen);
}

void registerCatalogSkuModules(core::Modules& modules) {
    // Registered under the form name; arguments are ignored, since the catalog comes from the
    // working copy.
    modules.add(CatalogSkuMaintenance::kFormName,
                [](core::Session& session, const std::vector<Value>&) { catusku(session); });
}

}  // namespace quorvane::marketing
