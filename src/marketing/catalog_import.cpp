/*
 * Brings a catalog file into the ImpCat work table, copies its items to useditem, flags them in
 * allitems and reports the SKUs that turn out to be shared. ImportCatalog drives it: it finds an
 * importer through the session's custom programs, and goes on only when that importer left rows in
 * ImpCat. The comma-separated importer gets its rows from readCatalogFile, which hands over a
 * complete, checked list or none. The steps pass their data through named session work areas, so
 * ImpCat must be open before an importer or ReportMultiples runs. An ImportAreas object closes
 * those areas on each way out.
 */
#include "marketing/catalog_import.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

#include "core/session.h"
#include "inventory/item_tables.h"
#include "inventory/report_layouts.h"
#include "marketing/catalogs.h"
#include "platform/files/delimited_file.h"
#include "platform/files/exchange_text.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

using inventory::reportColumn;

namespace {

constexpr const char* kUsedItems = "useditem";
constexpr const char* kAllItems = "allitems";

// Name for raw SQL. The physical name is needed because a work table's area name, such as ImpCat,
// need not be its name in the database.
std::string qualifiedName(const Table& table) {
    return table.database().qualified(table.physicalName());
}

// Translates a schema field name to its database column, so the SQL below never spells a column
// itself.
std::string column(const Table& table, std::string_view field) {
    return table.schema().field(field)->column();
}

// Gives an empty string for a value that is not text. Trailing blanks go, so that text read from a
// table compares equal to the trimmed text of a file.
std::string trimmedText(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

/// Puts the session's selected work area back and closes the import's cursors when the
/// import ends, also on its way to the error handler.
class ImportAreas {
public:
    // Remembers the selected area at construction, so the object must be made before anything in
    // the import selects or adds an area.
    explicit ImportAreas(Session& session) : m_session(session), m_selected(session.selected()) {}
    ~ImportAreas() {
        // Runs after a normal end too, when ReportMultiples has closed the first two cursors
        // already; these calls matter when an exception cut the report short. The selection is put
        // back last, after the areas are gone.
        m_session.closeArea(kCurReport);
        m_session.closeArea(kCurMultiples);
        m_session.closeArea(kImpCat);
        m_session.select(m_selected);
    }
    // Not copyable: a second object would close the areas and reset the selection a second time,
    // possibly in the middle of the import.
    ImportAreas(const ImportAreas&) = delete;
    ImportAreas& operator=(const ImportAreas&) = delete;

private:
    Session& m_session;
    std::string m_selected;
};

// --- the catalog file ------------------------------------------------------------------

/// The reader's "<name>, line N: what" as its line number and reason; line 1 and the whole
/// text for anything else.
std::pair<int64_t, std::string> readerFault(const std::string& readerError,
                                            const std::string& name) {
    const std::string prefix = name + ", line ";
    if (readerError.compare(0, prefix.size(), prefix) == 0) {
        // The search starts behind the prefix, so a colon within the file's name is not mistaken
        // for the one that ends the line number.
        const size_t colon = readerError.find(": ", prefix.size());
        if (colon != std::string::npos) {
            const std::string number = readerError.substr(prefix.size(), colon - prefix.size());
            // Only plain digits go on to stoll, which throws on text that does not start with a
            // number.
            if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
                return {std::stoll(number), readerError.substr(colon + 2)};
            }
        }
    }
    return {1, readerError};
}

std::string lineFault(int64_t line, const std::string& reason, const std::string& name) {
    return "Line " + std::to_string(line) + ": " + reason + " (" + name + ")";
}

bool isHeading(const platform::DelimitedRecord& record) {
    static const char* const kNames[] = {"item", "desc", "sku"};
    // The size is tested first, so the loop can index three fields. A first line with only
    // "item,desc" is therefore no heading and is read as an item named "item".
    if (record.size() != 3) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        // Case and outer blanks do not count: "Item, DESC ,sku" is a heading.
        if (platform::lower(platform::alltrim(record[i])) != kNames[i]) {
            return false;
        }
    }
    return true;
}

/// True when the text holds a control character other than a tab (C0, DEL or C1): what a
/// file in another encoding (UTF-16, a binary file) or bytes that Windows-1252 leaves
/// undefined turn into.
bool holdsControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return true;
        }
        // In UTF-8 the C1 controls U+0080 to U+009F are the byte pairs C2 80 to C2 9F. C2 A0, the
        // no-break space, lies just above that range and passes. In valid UTF-8 the byte C2 only
        // ever starts a character, so the test cannot hit the middle of another one.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return true;
            }
        }
    }
    return false;
}

/// The reason a value is refused, or empty.
std::string tooLong(const std::string& value, size_t width, const char* what) {
    // Counts characters, not bytes: a description of 50 accented letters takes 100 bytes in UTF-8
    // and still fits a width of 50.
    if (platform::utf8Length(value) <= width) {
        return {};
    }
    return std::string("the ") + what + " " + value + " is longer than " + std::to_string(width) +
           " characters";
}

/// Takes an empty desc or sku from the item's first `skus` row. The items that need it go
/// into a scratch table first, so one join reads them all, however long the file.
void completeFromItemMap(Session& session, std::vector<CatalogFileItem>& items) {
    // Without the item map the entries simply keep what the file gave; that is not an error of the
    // file.
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr) {
        return;
    }
    platform::Store& store = session.store();
    // The scratch table borrows ImpCat's layout but has a name of its own and is not added to the
    // session, so the open ImpCat is left alone. It lives as long as this pointer, which must
    // outlast the query below.
    auto wanted = platform::WorkTable::create(
        store.work(), store.registry().layout(std::string(kImpCat)), "impcat_lookup");
    std::vector<Record> rows;
    // Items are unique in a file that was read whole.
    std::map<std::string, size_t, std::less<>> entryOfItem;
    for (size_t i = 0; i < items.size(); ++i) {
        // Entries with both values are left out, so they cost no lookup and cannot be changed
        // below.
        if (!items[i].desc.empty() && !items[i].sku.empty()) {
            continue;
        }
        Record row(wanted->schema());
        row.set("item", Value(items[i].item));
        rows.push_back(std::move(row));
        entryOfItem.emplace(items[i].item, i);
    }
    if (rows.empty()) {
        return;
    }
    wanted->appendAll(rows);
    const std::string skuItem = column(*skus, "item");
    // The order by _recno decides which row is an item's first: the loop takes the first row it
    // meets for an item and passes over later ones.
    auto found = store.work().connection().prepare(
        "SELECT s." + skuItem + ", s." + column(*skus, "desc") + ", s." + column(*skus, "sku") +
        " FROM " + qualifiedName(*wanted) + " w JOIN " + qualifiedName(*skus) + " s ON s." +
        skuItem + " = w." + column(*wanted, "item") + " ORDER BY s._recno");
    const platform::FieldDef& text = *skus->schema().field("item");
    while (found->step()) {
        const std::string item = trimmedText(found->column(0, text.kind(), 0));
        auto entry = entryOfItem.find(item);
        if (entry == entryOfItem.end()) {
            // Example: for two skus rows of item A1, the first fills the entry and erases it from
            // the map, and the second ends here.
            continue;  // the item's first row was taken already
        }
        CatalogFileItem& completed = items[entry->second];
        // Each value is tested by itself, so one that the file gave is never replaced by the
        // table's.
        if (completed.desc.empty()) {
            completed.desc = trimmedText(found->column(1, text.kind(), 0));
        }
        if (completed.sku.empty()) {
            completed.sku = trimmedText(found->column(2, text.kind(), 0));
        }
        // Erased even when the row's own desc or sku was empty. A later row of the same item is
        // not searched for the missing value, so desc and sku cannot come from two different rows.
        entryOfItem.erase(entry);
    }
}

// --- the importers -----------------------------------------------------------------------

/// The comma-separated importer: the whole file is read and checked before the first row
/// goes into `ImpCat`, so a faulty file adds nothing.
void importItemDescSku(Session& session, const std::vector<Value>& arguments) {
    // The importer does not create ImpCat; it fills the one that ImportCatalog opened, and without
    // it does nothing.
    Table* impcat = session.area(kImpCat);
    const std::string path =
        arguments.empty() || !arguments.front().isText() ? std::string() : arguments.front().text();
    if (impcat == nullptr) {
        return;
    }
    std::vector<CatalogFileItem> items;
    std::string error;
    // The only outlet for a fault is the message: ImpCat stays empty, and ImportCatalog takes that
    // as the sign to stop.
    if (!readCatalogFile(session, path, items, error)) {
        session.ui().message(error);
        return;
    }
    std::vector<Record> rows;
    rows.reserve(items.size());
    for (const CatalogFileItem& entry : items) {
        Record row(impcat->schema());
        row.set("item", Value(entry.item));
        row.set("desc", Value(entry.desc));
        // The display line is built here once and stored; ImportCatalog later copies it to
        // useditem as it is.
        row.set("descline", Value(catalogEntryLine(entry.item, entry.desc)));
        row.set("sku", Value(entry.sku));
        rows.push_back(std::move(row));
    }
    impcat->appendAll(rows);
    impcat->goTop();
}

void standInCatImp(Session& session, const std::vector<Value>& /*arguments*/) {
    session.ui().message(std::string(kCatalogImportSetupText));
}

}  // namespace

bool readCatalogFile(Session& session, const std::string& path, std::vector<CatalogFileItem>& items,
                     std::string& error) {
    // Cleared before the first test, so a caller that reuses its vector finds no old items after a
    // failure.
    items.clear();
    std::string bytes;
    if (path.empty() || !platform::readFileBytes(path, bytes)) {
        error = lineFault(1, "the file cannot be read", path);
        return false;
    }
    // Checked on the raw bytes before any parsing: an open quote could otherwise draw the
    // following lines into one field, and a later fault would name the wrong line.
    if (const int64_t line = platform::unbalancedQuoteLine(bytes); line > 0) {
        error = lineFault(line, "a quote is not closed on the line", path);
        return false;
    }
    platform::DelimitedFormat format;
    format.separator = ',';
    format.quoting = platform::Quoting::WhenNeeded;
    format.header = false;
    format.skipBlankLines = true;
    // Anything that is valid UTF-8 is taken as UTF-8; older programs write Windows-1252.
    format.encoding = platform::isValidUtf8(bytes) ? platform::TextEncoding::Utf8
                                                   : platform::TextEncoding::Windows1252;
    platform::DelimitedReader reader =
        platform::DelimitedReader::fromBytes(std::move(bytes), path, format);
    // Turns the reader's own message into the form of the other faults. It returns false, so a
    // caller can set the error and leave in one statement.
    auto readerError = [&] {
        const auto [line, reason] = readerFault(reader.error(), path);
        error = lineFault(line, reason, path);
        return false;
    };
    if (!reader.open()) {
        return readerError();
    }
    // Collected apart from the caller's vector, which is filled only after the last line has
    // passed.
    std::vector<CatalogFileItem> read;
    // Maps each item to the line that named it first, for the message about a duplicate.
    std::map<std::string, int64_t, std::less<>> lineOfItem;
    platform::DelimitedRecord record;
    bool first = true;
    for (;;) {
        const platform::DelimitedReader::Result result = reader.next(record);
        if (result == platform::DelimitedReader::Result::End) {
            break;
        }
        if (result == platform::DelimitedReader::Result::Error) {
            return readerError();
        }
        // Only the first record can be a heading. Since the reader skips blank lines, it may still
        // stand below some of them. A later "item,desc,sku" line is read as data.
        const bool heading = first && isHeading(record);
        first = false;
        if (heading) {
            continue;
        }
        const int64_t line = record.lineNumber();
        if (record.size() > 3) {
            error = lineFault(line, "the line has more than three fields", path);
            return false;
        }
        for (size_t i = 0; i < record.size(); ++i) {
            // Tested on the raw field, before trimming, so that a control character at either end
            // is still seen.
            if (holdsControlCharacter(record[i])) {
                error = lineFault(
                    line,
                    "field " + std::to_string(i + 1) + " is neither UTF-8 nor Windows-1252 text",
                    path);
                return false;
            }
        }
        // Trimmed before the checks: a field of blanks counts as empty, and outer blanks count
        // neither for the widths nor for duplicates.
        CatalogFileItem entry{line, platform::alltrim(record[0]), platform::alltrim(record[1]),
                              platform::alltrim(record[2])};
        std::string reason;
        if (entry.item.empty()) {
            reason = "the item is empty";
        } else if (reason = tooLong(entry.item, kImpCatItemWidth, "item"); reason.empty()) {
            if (reason = tooLong(entry.desc, kImpCatDescWidth, "description"); reason.empty()) {
                reason = tooLong(entry.sku, kImpCatSkuWidth, "SKU");
            }
        }
        if (reason.empty()) {
            const auto [earlier, added] = lineOfItem.emplace(entry.item, line);
            if (!added) {
                reason = "the item " + entry.item + " is also on line " +
                         std::to_string(earlier->second);
            }
        }
        if (!reason.empty()) {
            error = lineFault(line, reason, path);
            return false;
        }
        read.push_back(std::move(entry));
    }
    // Comes after the loop because the lookup relies on each item being there once. Values taken
    // from the item map do not pass the width checks above, which cover the file's own text.
    completeFromItemMap(session, read);
    items = std::move(read);
    return true;
}

void registerCustomCatImp(core::CustomPrograms& programs, int clientCode,
                          CatalogImportFormat format) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a format is added.
    switch (format) {
        case CatalogImportFormat::None:
            programs.add(clientCode, kCatalogImportHook, kCustomCatImp, standInCatImp);
            return;
        case CatalogImportFormat::ItemDescSku:
            programs.add(clientCode, kCatalogImportHook, kCustomCatImp, importItemDescSku);
            return;
    }
}

void StandardCatImp(Session& session, const std::string& /*path*/) {
    session.ui().message(std::string(kStandardCatImpText));
}

void ReportMultiples(Session& session) {
    const std::string selected = session.selected();
    // Leftovers of an earlier run are closed first, as both names are used again for the new
    // cursors.
    session.closeArea(kCurReport);
    session.closeArea(kCurMultiples);
    Table* impcat = session.area(kImpCat);
    Table* skus = inventory::itemMap(session);
    if (impcat == nullptr || skus == nullptr) {
        session.select(selected);
        return;
    }
    platform::Store& store = session.store();
    platform::Database& work = store.work();
    // All names are worked out before the first query, since both statements are joined from the
    // same pieces.
    const std::string skuTable = qualifiedName(*skus);
    const std::string impTable = qualifiedName(*impcat);
    const std::string skuSku = column(*skus, "sku");
    const std::string skuItem = column(*skus, "item");
    const std::string skuActive = column(*skus, "active");
    const std::string impSku = column(*impcat, "sku");
    const std::string impItem = column(*impcat, "item");

    // A SKU counts once for every pair of an active item row and a file row: more than one
    // active item, or a SKU the file names twice. Entries without a SKU are not a SKU
    // sold twice.
    Table& multiples = session.addArea(platform::WorkTable::fromQuery(
        work, store.registry().layout(std::string(kCurMultiples)),
        "SELECT s." + skuSku + " FROM " + skuTable + " s JOIN " + impTable + " i ON i." + impSku +
            " = s." + skuSku + " WHERE s." + skuActive + " = ? AND s." + skuSku +
            " <> '' GROUP BY s." + skuSku + " HAVING COUNT(*) > 1",
        {Value(true)}, std::string(kCurMultiples)));

    // Reads curMultiples, so that one must be filled and still open. The rows come from the item
    // map and not from the file, so an item that shares the SKU but was not imported is listed
    // too; the EXISTS column tells the two apart.
    Table& report = session.addArea(platform::WorkTable::fromQuery(
        work, store.registry().layout(std::string(kCurReport)),
        "SELECT s." + skuSku + ", s." + skuItem + ", s." + column(*skus, "desc") +
            ", EXISTS (SELECT 1 FROM " + impTable + " i WHERE i." + impItem + " = s." + skuItem +
            ") FROM " + skuTable + " s WHERE s." + skuActive + " = ? AND s." + skuSku +
            " IN (SELECT m." + column(multiples, "sku") + " FROM " + qualifiedName(multiples) +
            " m) ORDER BY s." + skuSku + ", s._recno",
        {Value(true)}, std::string(kCurReport)));
    (void)report.setOrder("report");
    // Goes to the first row of the chosen order; the eof test below then doubles as the test for
    // an empty report.
    report.goTop();
    platform::ReportService* reports = session.context().reports();
    // With no report service the cursors are still built and closed, and nothing is shown.
    if (!report.eof() && reports != nullptr) {
        platform::ReportRequest request;
        request.layout = std::string(kCatImpItemsLayout);
        // The request only points at the work table, so curReport must stay open until run
        // returns.
        request.rows = &report;
        request.output = session.login.debugmode ? platform::ReportRequest::Output::Preview
                                                 : platform::ReportRequest::Output::PrintDialog;
        (void)reports->run(request);
    }
    // Closed before the selection is put back, so the caller never ends up on one of these
    // cursors.
    session.closeArea(kCurReport);
    session.closeArea(kCurMultiples);
    session.select(selected);
}

void ImportCatalog(Session& session, const std::string& path) {
    // Declared first so that it is destroyed last: each return below, and an exception, closes
    // ImpCat through it.
    ImportAreas areas(session);
    session.closeArea(kImpCat);
    platform::Store& store = session.store();
    (void)session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(std::string(kImpCat)), std::string(kImpCat)));

    // There is no folder of client programs: the comma-separated importer is compiled in as
    // the CustomCatImp of every client code, registered for the session's client on first use
    // unless a client's own importer was registered before. It runs only for a client whose
    // active map entry of kCatalogImportHook names CustomCatImp; without one the standard
    // importer runs.
    const int client = session.startup.versioncode;
    // The test keeps an importer registered earlier, since registerCustomCatImp would replace it.
    if (session.customPrograms.find(client, kCatalogImportHook, kCustomCatImp) == nullptr) {
        registerCustomCatImp(session.customPrograms, client, CatalogImportFormat::ItemDescSku);
    }
    if (!core::Check_For_Custom_Code(session, kCatalogImportHook, client, {Value(path)})) {
        StandardCatImp(session, path);
    }

    // Looked up again: a client's program may have made the cursor afresh.
    Table* impcat = session.area(kImpCat);
    Table* used = session.area(kUsedItems);
    Table* all = session.area(kAllItems);
    // The one gate for a refused file, an unfinished setup and the standard importer: none of them
    // leaves a row, so useditem and allitems stay as they are.
    if (impcat == nullptr || impcat->count() == 0 || used == nullptr || all == nullptr) {
        return;
    }
    std::vector<Record> rows;
    for (impcat->goTop(); !impcat->eof(); impcat->skip()) {
        // Rows are collected first and appended in one call, in the order in which ImpCat lists
        // them.
        Record row(used->schema());
        row.set("item", impcat->get("item"));
        row.set("desc", impcat->get("desc"));
        row.set("descline", impcat->get("descline"));
        row.set("sc_rootsku", Value(std::string()));
        rows.push_back(std::move(row));
    }
    used->appendAll(rows);
    used->goTop();

    // One statement over the work tables; the tables' own reads see it, as they count the
    // connection's writes.
    const std::string allItem = column(*all, "item");
    // Must follow the append, because the subquery reads useditem. It covers all items there,
    // including those that stood in it before this import.
    auto hide = store.work().connection().prepare(
        "UPDATE " + qualifiedName(*all) + " SET " + column(*all, "l_filter") + " = ? WHERE " +
        allItem + " IN (SELECT u." + column(*used, "item") + " FROM " + qualifiedName(*used) +
        " u)");
    hide->bindAll({Value(true)});
    hide->step();
    // Moves to the first entry again, as the row the cursor stood on may just have been flagged.
    all->goTop();

    // Runs while ImpCat is still open; the report joins on it, and ImportAreas closes it only when
    // this function returns.
    ReportMultiples(session);
}

void registerCatalogImportModules(core::Modules& modules) {
    modules.add("ImportCatalog", [](Session& session, const std::vector<Value>& arguments) {
        // Anything but a text argument becomes an empty path, and blanks around a path are dropped
        // before the importer sees it.
        const std::string path = arguments.empty() || !arguments.front().isText()
                                     ? std::string()
                                     : platform::alltrim(arguments.front().text());
        ImportCatalog(session, path);
    });
}

void registerCatalogImportLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kCatImpItemsLayout);
    layout.title = {
        platform::TextLine{.text = "Catalog Import: SKUs Sold Under More Than One Item"}};
    layout.pageHeader = {
        platform::TextLine{.text = "Imported = Yes: the item number the import took for the SKU."}};
    platform::ReportColumn imported = reportColumn("Imported", "selected", 60);
    imported.format.trueText = "Yes";
    // Left blank so that only the imported items stand out within a SKU's group.
    imported.format.falseText = "";
    layout.columns = {
        reportColumn("SKU", "sku", 110),
        reportColumn("Item", "item", 110),
        reportColumn("Description", "desc", 250),
        imported,
    };
    // Grouping by SKU fits the order in which ReportMultiples writes its rows, by SKU and then by
    // record number, so the items of one SKU stand together.
    platform::GroupLevel bySku;
    bySku.field = "sku";
    bySku.caption = "SKU:";
    bySku.footer = [](const Record& row, const platform::ReportValues&) {
        return "Items of SKU " + trimmedText(row.get("sku"));
    };
    // Counts the items in each group, for the line that the footer text labels.
    bySku.totals = {{.column = "item", .aggregate = platform::Aggregate::Count}};
    layout.groups = {bySku};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::marketing
