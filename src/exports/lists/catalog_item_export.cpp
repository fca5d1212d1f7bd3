/*
 * Builds the export file of the ticked catalogs and reports the outcome to the user. sku2prxy
 * checks the folder and the ticks, then buildSkuExportRows joins four stored tables into a work
 * table. For client 42, buildTessalyRows reduces that table to its own columns. writeSkuExportFile
 * then writes whichever table it is given, in the chosen format. The loops here that read a
 * passed-in table put its row pointer back afterwards. A failed write comes back as false with an
 * error text, which sku2prxy shows.
 */
#include "exports/lists/catalog_item_export.h"

#include <cstdio>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "exports/lists/list_files.h"
#include "platform/ui/ui.h"
#include "platform/files/dbf_file.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::exports {

using platform::Date;
using platform::Record;
using platform::Value;

namespace {

// Strips blanks from both ends so that keys from different tables compare equal, for example " AB
// 1  " gives "AB 1". Only the space character counts, and blanks inside the text stay. A value of
// nothing but blanks gives an empty string, which the callers test for.
std::string trimmed(const Value& value) {
    std::string text = platform::textOf(value);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Opens a table under an alias of its own, so "skus" becomes "skus_skuexp". The name must be in
// the registry, because the lookup's result is dereferenced directly. The caller owns the returned
// table.
std::unique_ptr<platform::Table> openData(platform::Store& store, platform::Database& data,
                                          std::string_view name) {
    return data.open(*store.registry().find(name), std::string(name) + "_skuexp");
}

// Takes the date from a date or datetime value. A value of another type gives a default Date
// instead of a call to date() on the wrong type.
Date dateIn(const Value& value) {
    return value.isDate() || value.isDateTime() ? value.date() : Date();
}

// Zero-pads month and day, so 7 March 2024 gives "03/07/2024". Those ten characters and the
// terminator fit the buffer.
std::string mdy(Date date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", date.month(), date.day(), date.year());
    return buffer;
}

}  // namespace

std::string skuExportStem(int clinum) {
    return clinum == kTessalyClient ? "Tessaly_Skus" : "Skuexp";
}

std::string skuExportFileName(int clinum, SkuExportFormat format) {
    switch (format) {
        case SkuExportFormat::Dbf:
            return skuExportStem(clinum) + ".DBF";
        case SkuExportFormat::Excel:
            return skuExportStem(clinum) + ".xlsx";
        // Both text formats leave the switch and share the .TXT name, so the name alone does not
        // tell them apart.
        case SkuExportFormat::Ascii:
        case SkuExportFormat::FixedWidth:
            break;
    }
    return skuExportStem(clinum) + ".TXT";
}

// Loads the lookups into maps first, then scans catgskus once and builds the rows from memory.
// Example: ticked catalog 5 lists item A1 with root R1, skumast has SKU S2 under R1, and skus
// gives S2 the item A2. The result is a row for A1, then a row for A2, both with catalog 5.
std::unique_ptr<platform::WorkTable> buildSkuExportRows(platform::Store& store,
                                                        platform::Database& data,
                                                        const std::set<int64_t>& catalogs,
                                                        Date today) {
    // Catalog titles of the ticked catalogs.
    std::map<int64_t, std::string> titles;
    {
        auto table = openData(store, data, "catalogs");
        for (table->goTop(); !table->eof(); table->skip()) {
            const int64_t catnum = platform::integerOf(table->get("catnum"));
            if (catalogs.count(catnum) != 0) {
                titles[catnum] = platform::textOf(table->get("cattitle"));
            }
        }
    }
    // Items: item -> (sku, description); SKUs by number; SKU -> its item numbers.
    std::map<std::string, std::pair<std::string, std::string>> items;
    std::map<std::string, std::string> firstItemOfSku;
    {
        auto table = openData(store, data, "skus");
        for (table->goTop(); !table->eof(); table->skip()) {
            const std::string item = trimmed(table->get("item"));
            const std::string sku = trimmed(table->get("sku"));
            if (item.empty()) {
                continue;
            }
            // emplace keeps the first row read for an item number; a later duplicate does not
            // replace its SKU or description.
            items.emplace(item, std::make_pair(sku, platform::textOf(table->get("desc"))));
            // Keeps the smallest item number of each SKU, whatever the table order. The comparison
            // is by text, so of "B20" and "B100" it keeps "B100".
            auto [it, added] = firstItemOfSku.emplace(sku, item);
            if (!added && item < it->second) {
                it->second = item;
            }
        }
    }
    std::map<std::string, Record> skus;
    // A multimap, because one size/colour root can have many child SKUs.
    std::multimap<std::string, std::string> skusOfRoot;
    auto skumast = openData(store, data, "skumast");
    for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
        const std::string sku = trimmed(skumast->get("sku"));
        // Stores the whole stock record, so addRow can read its fields after the scan has moved
        // on.
        skus.emplace(sku, skumast->record());
        const std::string root = trimmed(skumast->get("sc_rootsku"));
        if (!root.empty()) {
            skusOfRoot.emplace(root, sku);
        }
    }
    // The catalog items of the ticked catalogs: item -> the first catalog naming it.
    std::map<std::string, int64_t> catalogItems;
    std::map<std::string, int64_t> roots;  // size/colour root -> catalog
    {
        auto table = openData(store, data, "catgskus");
        for (table->goTop(); !table->eof(); table->skip()) {
            const int64_t catnum = platform::integerOf(table->get("catnum"));
            if (catalogs.count(catnum) == 0) {
                continue;
            }
            const std::string item = trimmed(table->get("item"));
            const auto found = items.find(item);
            // Drops items without a skus row or whose SKU has no skumast row. addRow relies on
            // this, since its at() calls throw on a missing key. The skip also comes before the
            // root is noted, so a dropped item brings in no child SKUs.
            if (found == items.end() || skus.count(found->second.first) == 0) {
                continue;
            }
            // An item in several ticked catalogs keeps the first catalog met in the scan, which
            // gives it one row. The map's key order later becomes the row order.
            catalogItems.emplace(item, catnum);
            const std::string root = trimmed(table->get("sc_rootsku"));
            if (!root.empty()) {
                // The same rule holds for roots: the first catalog met with a root is the one its
                // children are exported under.
                roots.emplace(root, catnum);
            }
        }
    }

    auto out = platform::WorkTable::create(store.work(), store.registry().layout("SkuExpTemp"),
                                           "SkuExpTemp");
    std::vector<Record> rows;
    auto addRow = [&](int64_t catnum, const std::string& item) {
        const auto& [sku, desc] = items.at(item);
        const Record& stock = skus.at(sku);
        Record row(out->schema());
        row.set("catnum", Value(catnum));
        // The index operator gives an empty title when catalogs has no row for this number, so the
        // item is still exported.
        row.set("cattitle", Value(titles[catnum]));
        row.set("item", Value(item));
        row.set("sku", Value(sku));
        row.set("defaultdsc", Value(desc));
        // These names must exist in both skumast and the SkuExpTemp layout, as each value is
        // copied across under the same name.
        for (const char* field : {"onhand", "unlist", "expectdate", "bkodrcmts", "reserved",
                                  "safetystk", "nla", "outofstk", "sc_rootsku"}) {
            row.set(field, stock.get(field));
        }
        row.set("exported", Value(today));
        rows.push_back(std::move(row));
    };
    for (const auto& [item, catnum] : catalogItems) {
        addRow(catnum, item);
    }
    // Collecting the children in a map sorts them by item and drops repeats when two roots lead to
    // the same item. It is not compared with catalogItems, so an item found both ways has a row in
    // each group.
    std::map<std::string, int64_t> children;  // item of the child SKU -> catalog
    for (const auto& [root, catnum] : roots) {
        const auto [first, last] = skusOfRoot.equal_range(root);
        for (auto it = first; it != last; ++it) {
            const auto item = firstItemOfSku.find(it->second);
            // A child SKU without an item number in skus is left out, since a row is built from
            // its item.
            if (item != firstItemOfSku.end()) {
                children.emplace(item->second, catnum);
            }
        }
    }
    for (const auto& [item, catnum] : children) {
        addRow(catnum, item);
    }
    out->appendAll(rows);
    // Hands the table over at its first row.
    out->goTop();
    return out;
}

// The order of the tests is the precedence, so a back-ordered row never reaches the stock flags.
std::string tessalyStatus(bool backordered, const std::string& comments, Date expected,
                          bool outOfStock, bool noLongerAvailable) {
    if (backordered) {
        const size_t first = comments.find_first_not_of(" \t\r\n");
        // Comments made only of blanks, tabs or line breaks count as none, and the expected date
        // is tried next.
        if (first != std::string::npos) {
            const size_t last = comments.find_last_not_of(" \t\r\n");
            return comments.substr(first, last - first + 1);
        }
        if (!expected.isEmpty()) {
            return "Expected " + mdy(expected);
        }
        return "Backordered";
    }
    if (outOfStock) {
        return "Out of Stock";
    }
    if (noLongerAvailable) {
        return "No longer available";
    }
    return {};
}

// Makes one output row for each input row, in the same order, so the count taken from the export
// rows also holds for this table.
std::unique_ptr<platform::WorkTable> buildTessalyRows(platform::Store& store,
                                                      platform::Table& rows) {
    auto out = platform::WorkTable::create(store.work(),
                                           store.registry().layout("Tessaly_Skus"), "Tessaly_Skus");
    std::vector<Record> built;
    const auto position = rows.position();
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const platform::Decimal onhand = platform::decimalOf(rows.get("onhand"));
        // Back-ordered means that reserved plus safety stock exceeds the stock on hand. With 8
        // reserved and 5 safety stock, 12 on hand is back-ordered (13 > 12), while 13 on hand is
        // not.
        const bool backordered =
            platform::decimalOf(rows.get("reserved")) + platform::decimalOf(rows.get("safetystk")) >
            onhand;
        Record row(out->schema());
        // The sku column of this layout is filled from the item number, cut to 15 characters, and
        // not from the SKU field.
        row.set("sku", Value(platform::textOf(rows.get("item")).substr(0, 15)));
        row.set("qty", rows.get("onhand"));
        // The status is cut to 40 characters, which in practice matters for free-text comments;
        // the fixed texts are shorter.
        row.set("message",
                Value(tessalyStatus(backordered, platform::textOf(rows.get("bkodrcmts")),
                                    dateIn(rows.get("expectdate")),
                                    platform::logicalOf(rows.get("outofstk")),
                                    platform::logicalOf(rows.get("nla")))
                          .substr(0, 40)));
        row.set("backorder", Value(backordered));
        built.push_back(std::move(row));
    }
    rows.restore(position);
    out->appendAll(built);
    out->goTop();
    return out;
}

// The tessaly flag matters only for the DBF format; the other formats return from the switch
// before it is read.
bool writeSkuExportFile(platform::Table& rows, SkuExportFormat format, bool tessaly,
                        const std::filesystem::path& file, Date today, std::string& error) {
    const std::vector<platform::FieldDef> fields = exportFields(rows.schema());
    switch (format) {
        case SkuExportFormat::Ascii:
            return writeDelimitedRows(rows, fields, file, error);
        case SkuExportFormat::FixedWidth:
            return writeFixedWidthRows(rows, fields, file, error);
        case SkuExportFormat::Excel: {
            // The sheet holds the columns without the memo: a work table of just those.
            platform::TableDef def{.name = "SkuExpSheet",
                                   .database = platform::DatabaseKind::Work,
                                   .fields = fields};
            auto sheet = platform::WorkTable::create(
                rows.database(), std::make_shared<const platform::TableSchema>(std::move(def)),
                "SkuExpSheet");
            std::vector<Record> copied;
            const auto position = rows.position();
            for (rows.goTop(); !rows.eof(); rows.skip()) {
                Record row(sheet->schema());
                // Copies by field name, because the sheet lacks the memo column and positions can
                // differ from the source.
                for (const platform::FieldDef& field : fields) {
                    row.set(field.name, rows.get(field.name));
                }
                copied.push_back(std::move(row));
            }
            rows.restore(position);
            sheet->appendAll(copied);
            sheet->goTop();
            const platform::SpreadsheetResult result = platform::writeXlsx(*sheet, file);
            if (!result.ok) {
                error = result.error;
            }
            return result.ok;
        }
        case SkuExportFormat::Dbf:
            break;
    }
    // Reached only for DBF, the one case that breaks out of the switch.
    if (tessaly) {
        return writeDbase3Rows(rows, fields, file, today, error);
    }
    // Takes the full field list of the schema, not the reduced one, so the memo column is kept
    // here.
    auto writer = platform::DbfWriter::create(file, rows.schema().fields(),
                                              platform::DbfFormat::FoxPro, today, error);
    if (!writer) {
        return false;
    }
    const auto position = rows.position();
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        std::vector<Value> values;
        // Values go in by position and must follow the order of the schema fields given to the
        // writer.
        for (int i = 0; i < rows.record().size(); ++i) {
            values.push_back(rows.record().at(i));
        }
        if (!writer->append(values, error)) {
            // The row pointer is restored on this failure path too, and commit is not reached.
            rows.restore(position);
            return false;
        }
    }
    rows.restore(position);
    return writer->commit(error);
}

}  // namespace quorvane::exports

namespace quorvane::exports {

namespace {

/// A count with thousands commas and no leading blanks, as the picture "999,999" shows it.
std::string withCommas(int64_t n) {
    std::string digits = std::to_string(n);
    // Inserts from the right, so positions still to come do not shift: 1234567 becomes "1234,567"
    // at 4, then "1,234,567" at 1. Numbers of up to three digits skip the loop.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<size_t>(i), ",");
    }
    return digits;
}

}  // namespace

bool sku2prxy(core::Session& session, const std::string& folder, int clinum,
              const std::set<int64_t>& ticked, SkuExportFormat format) {
    platform::Ui& ui = session.ui();
    if (platform::alltrim(folder).empty()) {
        ui.message("You must select a valid directory first.");
        return false;
    }
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined counts as no
    // directory.
    if (!std::filesystem::is_directory(platform::alltrim(folder), ec)) {
        ui.message("You have selected an invalid directory.");
        return false;
    }
    if (ticked.empty()) {
        ui.message("You must select a catalog to export.");
        return false;
    }
    const Date today = session.clock().today();
    std::string error;
    bool written = false;
    int64_t count = 0;
    std::string shown = platform::alltrim(folder);
    // back() needs a non-empty string, which the first check ensures. The separator is added once,
    // so "/out" and "/out/" both give "/out/", used for the path and the message alike.
    if (shown.back() != '/' && shown.back() != '\\') {
        shown += '/';
    }
    const std::string name = skuExportFileName(clinum, format);
    {
        // The block limits the life of the wait notice and the work tables, so they are gone
        // before a result message appears.
        platform::WaitNotice wait(ui, "Creating Export file... Please wait.");
        platform::Database& data = core::storedTable(session, "catgskus").database();
        auto rows = buildSkuExportRows(session.store(), data, ticked, today);
        // Counted before the client 42 conversion, which keeps the number of rows.
        count = rows->count();
        const std::filesystem::path file = std::filesystem::path(shown) / name;
        if (clinum == kTessalyClient) {
            auto tessaly = buildTessalyRows(session.store(), *rows);
            written = writeSkuExportFile(*tessaly, format, true, file, today, error);
        } else {
            written = writeSkuExportFile(*rows, format, false, file, today, error);
        }
    }
    if (!written) {
        ui.message("The export file could not be written: " + error);
        return false;
    }
    ui.message(" SKU Export complete.\n\nFile created is: " + shown + name + "\n\n" +
               withCommas(count) + " SKU's exported.");
    return true;
}

}  // namespace quorvane::exports
