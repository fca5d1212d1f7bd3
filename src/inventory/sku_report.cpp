/*
 * Gathers stock rows into the work table skufoo and sends them to the printer, a preview or an
 * xlsx file. skuReportGetData builds skufoo from the stock records or the SKU list, fills in the
 * looked-up columns and sorts the rows; the outputs then read it through the session's area of
 * that name. skuReportCleanup closes that area, so it has to come after the last use of the rows,
 * and also on the paths that give up early. The export takes its target folder from cfg and writes
 * a newly chosen one back there.
 */
#include "inventory/sku_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "inventory/sku_list.h"
#include "platform/report/report_service.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/dialect.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

std::string qualifiedName(Table& table) {
    return table.database().qualified(table.physicalName());
}

// A value that is not text reads as empty, so comparisons and the folder setting need no check of
// their own.
std::string trimmedText(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

void plainMessage(Session& session, std::string_view text) {
    platform::SystemBox box;
    box.text = std::string(text);
    (void)session.ui().systemBox(box);
}

/// The layout of `skufoo` for a source: the filtered source brings the SKU list's
/// display line along, after the stock-record fields.
std::shared_ptr<const platform::TableSchema> workLayout(Session& session, SkuReportSource source) {
    const platform::SchemaRegistry& registry = session.store().registry();
    if (source == SkuReportSource::All) {
        return registry.layout(std::string(kSkuFoo));
    }
    platform::TableDef def = registry.get(kSkuFoo).def();
    const platform::TableSchema& list = registry.get(kSkuTemp);
    const platform::FieldDef* descline = list.field("descline");
    // descline goes in just before item, so the looked-up fields that start there keep their
    // order. Without an item field it would go to the end.
    const auto own = std::find_if(def.fields.begin(), def.fields.end(),
                                  [](const platform::FieldDef& f) { return f.name == "item"; });
    def.fields.insert(own, *descline);
    def.layout.clear();
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

/// Text compared bytewise, trailing blanks ignored.
bool lessText(const Record& a, const Record& b, std::string_view field) {
    return trimmedText(a.get(field)) < trimmedText(b.get(field));
}

}  // namespace

std::string_view skuReportLayout(SkuReportSort sort) {
    // The layout has to match the order of the rows, so both are chosen from the same sort value.
    return sort == SkuReportSort::Location ? "skus_bin_inventory_reserved" : "skus_details";
}

std::string skuReportCopyQuestion(std::string_view folder) {
    const std::string trimmed = platform::alltrim(std::string(folder));
    if (trimmed.empty()) {
        return std::string(kSkuReportEmptyDirQuestion);
    }
    return "Copy imported data to directory ( " + trimmed + " ) selected in CFG table?";
}

std::string skuReportExportFile(std::string_view folder, const platform::DateTime& now) {
    // The stamp is month, day, year, then the time. For folder "/data/out" on 5 March 2024 at
    // 14:07:09 the result is "/data/out/SkuRep_Export_To_Excel_[03052024_140709].xlsx". The
    // seconds keep exports made at different times of a day apart.
    char stamp[32];
    const platform::Date day = now.date();
    std::snprintf(stamp, sizeof stamp, "%02d%02d%04d_%02d%02d%02d", day.month(), day.day(),
                  day.year(), now.hour(), now.minute(), now.second());
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    return path + "SkuRep_Export_To_Excel_[" + stamp + "].xlsx";
}

// Returns 0 with skufoo open and at its first row, or -1 after telling the user that there is no
// data. The old skufoo is closed first, so a failed run cannot leave earlier rows behind for an
// output to pick up.
int skuReportGetData(Session& session, SkuReportSource source, SkuReportSort sort) {
    session.closeArea(kSkuFoo);
    Table* stock = stockRecords(session);
    Table* items = itemMap(session);
    Table* lots =
        core::openedTable(session, "itemlots", session.dataSet.datadir, core::ModeClause::SHARED);
    Table* rowsFrom = source == SkuReportSource::All ? stock : skutempTable(session);
    // The lot table is not required here: without it the report still runs and each row gets the
    // unknown-lot text.
    if (stock == nullptr || items == nullptr || rowsFrom == nullptr) {
        session.ui().message(std::string(kSkuReportNoDataText));
        return -1;
    }
    const std::shared_ptr<const platform::TableSchema> layout = workLayout(session, source);
    const std::string limitOne = session.store().work().connection().dialect().limit(1);
    // Every field of the source row, then the looked-up ones in the declared order.
    std::string columns;
    // The select list follows the layout field by field, because the query's columns have to line
    // up with the work table's fields.
    for (const platform::FieldDef& field : layout->fields()) {
        const std::string& name = field.name;
        if (name == "item") {
            // Several items may share a SKU; the one with the lowest _recno is taken, so repeated
            // runs give the same answer. A SKU without an item gets an empty text instead of NULL.
            columns += "COALESCE((SELECT s.item FROM " + qualifiedName(*items) +
                       " s WHERE s.sku = r.sku ORDER BY s._recno " + limitOne + "), '')";
        } else if (name == "itemlot") {
            // Both forms contain exactly one placeholder, which matches the single value passed to
            // fromQuery below. Changing one form means keeping that count.
            columns += lots == nullptr ? std::string("?")
                                       : "COALESCE((SELECT SUBSTR(l.il_lot, 1, 11) FROM " +
                                             qualifiedName(*lots) +
                                             " l WHERE l.il_item = r.sku ORDER BY "
                                             "l._recno " +
                                             limitOne + "), ?)";
        } else if (name == "cost_goods") {
            // Only holds the column's place; the amount is worked out below in decimal arithmetic.
            columns += "0";
        } else if (name == "item_notes") {
            // Notes come from the stock records even when the rows come from the SKU list.
            columns += "COALESCE((SELECT SUBSTR(n.itemnotes, 1, 80) FROM " + qualifiedName(*stock) +
                       " n WHERE n.sku = r.sku ORDER BY n._recno " + limitOne + "), '')";
        } else if (rowsFrom->schema().fieldIndex(name) < 0) {
            // The catalog counts report's columns, which no stock record has: empty. They
            // are numbers and texts only, so a literal suits both engines.
            columns += field.kind() == platform::ValueKind::Text ? "''" : "0";
        } else {
            columns += "r." + field.column();
        }
        columns += ", ";
    }
    // Takes off the ", " left after the last column.
    columns.resize(columns.size() - 2);
    std::unique_ptr<platform::WorkTable> work = platform::WorkTable::fromQuery(
        session.store().work(), layout,
        "SELECT " + columns + " FROM " + qualifiedName(*rowsFrom) + " r ORDER BY r._recno",
        {Value(std::string(kSkuReportUnknownLot))}, std::string(kSkuFoo));

    std::vector<Record> rows;
    for (work->goTop(); !work->eof(); work->skip()) {
        Record row = work->record();
        const platform::Decimal onhand = platform::decimalOf(row.get("onhand"));
        const platform::Decimal uncost = platform::decimalOf(row.get("uncost"));
        // An onhand of 12 at an uncost of 2.499 gives 29.988, stored as 29.99.
        row.set("cost_goods", Value((onhand * uncost).round(2)));
        rows.push_back(std::move(row));
    }
    // The work table has not been added to the session yet, so it is simply destroyed on this
    // return.
    if (rows.empty()) {
        session.ui().message(std::string(kSkuReportNoDataText));
        return -1;
    }
    // Sorted here rather than by the engines, whose text collations differ.
    std::stable_sort(rows.begin(), rows.end(), [sort](const Record& a, const Record& b) {
        // By location, the lot decides first. Both directions are tested, since only when neither
        // is less are the lots equal and possku may break the tie; leaving out the second test
        // would make the order inconsistent.
        if (sort == SkuReportSort::Location) {
            if (lessText(a, b, "itemlot")) {
                return true;
            }
            if (lessText(b, a, "itemlot")) {
                return false;
            }
        }
        // Rows that are equal here too keep their _recno order from the query, because the sort is
        // stable.
        return lessText(a, b, "possku");
    });
    // The table is emptied and refilled so that reading it from top to end gives the sorted order,
    // with cost_goods filled in.
    work->zap();
    work->appendAll(rows);
    work->goTop();
    // The selection is noted before the area is added and put back afterwards, so gathering the
    // data does not change which area the caller works in.
    const std::string selected = session.selected();
    (void)session.addArea(std::move(work));
    session.select(selected);
    return 0;
}

// Also runs after a failed gathering, when there is no skufoo. The SKU list becomes the selected
// area again if its table is available.
void skuReportCleanup(Session& session) {
    session.closeArea(kSkuFoo);
    if (skutempTable(session) != nullptr) {
        session.select(kSkuTemp);
    }
}

SkuReport::SkuReport(Session& session) : m_session(session) {}

platform::ReportValues SkuReport::reportValues() const {
    // The title and the comment source are a pair and must change together, or the heading would
    // not fit the text under it.
    if (m_itemNotes) {
        return {{"c_notestitle", Value("Item Notes")}, {"c_skucomments", Value("itemnotes")}};
    }
    return {{"c_notestitle", Value("Back order Comments")}, {"c_skucomments", Value("bkodrcmts")}};
}

void SkuReport::runReport(bool toPrinter) {
    if (skuReportGetData(m_session, m_source, m_sort) != 0) {
        skuReportCleanup(m_session);
        return;
    }
    // Without a report service nothing is output, but the rows are still cleaned up below.
    if (platform::ReportService* reports = m_session.context().reports()) {
        Table* rows = m_session.area(kSkuFoo);
        rows->goTop();
        platform::ReportRequest request;
        request.layout = std::string(skuReportLayout(m_sort));
        // The request only points at the session's table, so the cleanup waits until run has
        // returned.
        request.rows = rows;
        request.values = reportValues();
        request.output = toPrinter ? platform::ReportRequest::Output::PrintDialog
                                   : platform::ReportRequest::Output::Preview;
        (void)reports->run(request);
    }
    skuReportCleanup(m_session);
}

void SkuReport::print() {
    guarded([&] { runReport(true); });
}

void SkuReport::preview() {
    guarded([&] { runReport(false); });
}

std::string SkuReport::chooseFolder() {
    platform::Ui& ui = m_session.ui();
    while (true) {
        const std::optional<std::string> folder =
            ui.chooseFolder(std::string(kSkuReportChooserTitle), m_session.dataSet.tempdir);
        // A blank folder name counts as no choice. The question then decides between another round
        // of the dialog and giving up, which returns an empty string.
        if (folder && !platform::alltrim(*folder).empty()) {
            return platform::alltrim(*folder);
        }
        if (!ui.yesno(std::string(kSkuReportMustSelectQuestion))) {
            return {};
        }
    }
}

void SkuReport::storeFolder(const std::string& folder) {
    Table* cfg = core::openedTable(m_session, "cfg", m_session.dataSet.originaldir);
    if (cfg == nullptr || cfg->eof()) {
        return;
    }
    // Only the one field is written, so other settings changed meanwhile are kept. A row
    // another workstation holds keeps its setting; this run still uses the folder.
    const bool held = cfg->isLocked();
    // At most 50 tries with pauses of 20 ms, so about one second of waiting.
    if (!held &&
        !cfg->lock(platform::LockRetry{.attempts = 50, .pause = std::chrono::milliseconds(20)})) {
        return;
    }
    cfg->replace(kSkuRepDirField, Value(folder));
    if (!held) {
        cfg->unlock();
    }
}

void SkuReport::exportToExcel() {
    guarded([&] {
        // The data is gathered before any question, so the user is not asked for a folder when
        // there is nothing to export.
        if (skuReportGetData(m_session, m_source, m_sort) != 0) {
            skuReportCleanup(m_session);
            return;
        }
        platform::Ui& ui = m_session.ui();
        Table* cfg = core::openedTable(m_session, "cfg", m_session.dataSet.originaldir);
        if (cfg != nullptr && !cfg->eof()) {
            // Another workstation may have chosen the folder since the row was read.
            cfg->refresh();
        }
        std::string folder = cfg == nullptr || cfg->eof()
                                 ? std::string()
                                 : platform::alltrim(trimmedText(cfg->get(kSkuRepDirField)));
        if (!ui.yesno(skuReportCopyQuestion(folder), true)) {
            skuReportCleanup(m_session);
            return;
        }
        // An unset folder leads straight to the chooser, while one that no longer exists is
        // replaced only after the user agrees.
        if (folder.empty()) {
            plainMessage(m_session, kSkuReportEmptyDirText);
            folder = chooseFolder();
            storeFolder(folder);
        } else if (!std::filesystem::is_directory(folder)) {
            if (ui.yesno(std::string(kSkuReportInvalidDirQuestion))) {
                folder = chooseFolder();
                storeFolder(folder);
            }
        }
        // One test covers the ways to end up without a target: no folder chosen, the invalid one
        // kept, or a folder that is not there.
        if (folder.empty() || !std::filesystem::is_directory(folder)) {
            plainMessage(m_session, kSkuReportCancelledText);
            skuReportCleanup(m_session);
            return;
        }
        Table* rows = m_session.area(kSkuFoo);
        const std::string file = skuReportExportFile(folder, m_session.clock().now());
        const platform::SpreadsheetResult written = platform::writeXlsx(*rows, file);
        if (written.ok) {
            plainMessage(m_session, kSkuReportCompletedText);
        } else {
            plainMessage(m_session, "The file " + file + " could not be written: " + written.error +
                                        "\n" + std::string(kSkuReportCancelledText));
        }
        // Comes after writeXlsx, which reads the rows from the area closed here.
        skuReportCleanup(m_session);
    });
}

void registerSkuReportModules(core::Modules& modules) {
    modules.add(std::string(SkuReport::kFormName), [](Session& session, const std::vector<Value>&) {
        SkuReport screen(session);
        session.screens().show(screen);
        // show has returned by now, so this closes a skufoo that a button's action may have left
        // open.
        skuReportCleanup(session);
    });
}

}  // namespace quorvane::inventory
