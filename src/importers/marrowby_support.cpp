/*
 * Carries the rows of an orders text file from the chosen file to the staging tables, with the
 * look-ups needed to build them. A run settles one ItemMapping, which tells whether product codes
 * go through the mapping table, while a Catalog answers item questions and remembers them. Faults
 * travel back as texts, empty for none, until stageRows shows the first and stops before touching
 * the staging tables. Subtotals have to be taken before stageRows, because staging moves the
 * records out of the rows.
 */
#include "importers/marrowby_support.h"

#include <array>
#include <cctype>
#include <exception>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "order_entry/order_services.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::importers::marrowby {

namespace fs = std::filesystem;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

// The same width as the staged `item` columns, so a code kept as it stands is cut here and not
// later.
constexpr size_t kCodeWidth = 18;
constexpr std::string_view kMappingTable = "item_mapping";
constexpr std::string_view kMappingTag = "upp_ii";

struct LetterCode {
    char letter;
    std::string_view code;
};
constexpr std::array<LetterCode, 5> kLetterCodes = {{
    {'E', "1"},
    {'V', "3"},
    {'L', "5"},
    {'S', "8"},
    {'D', "10"},
}};

std::string placeOf(int64_t line, const fs::path& file) {
    return "Line " + std::to_string(line) + " of " + file.filename().string() + ": ";
}

}  // namespace

std::string trimmedText(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

std::string fieldText(const Record& row, std::string_view field) {
    return platform::rtrim(platform::textOf(row.get(field)));
}

// The first character alone decides, and the whole code is replaced: "Elite" and "e9" both give
// "1". A leading blank counts as the first character, so an untrimmed code is not translated.
std::string translatedItemCode(std::string_view code) {
    if (!code.empty()) {
        // The cast is needed because std::toupper is undefined for a negative char, which a byte
        // above 127 can be.
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
        for (const LetterCode& letter : kLetterCodes) {
            if (first == letter.letter) {
                return std::string(letter.code);
            }
        }
    }
    return platform::cutToWidth(code, kCodeWidth);
}

ItemMapping ItemMapping::settle(core::Session& session) {
    return ItemMapping(session, order_entry::Is_Item_Mapping_Available(session));
}

std::optional<MappedItem> ItemMapping::find(std::string_view importedCode) const {
    const std::string code = platform::upper(platform::alltrim(importedCode));
    platform::Table* mapping = m_used ? m_session.area(kMappingTable) : nullptr;
    // The order of these tests matters: seek searches the order that setOrder selected, so
    // `upp_ii` has to be set first. The row it lands on is the one read below.
    if (code.empty() || mapping == nullptr || !mapping->setOrder(kMappingTag) ||
        !mapping->seek(Value(code), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return MappedItem{
        .item = platform::alltrim(platform::textOf(mapping->get("item"))),
        .additional = platform::alltrim(platform::textOf(mapping->get("item_addtl")))};
}

// The first look-up of a code reads the tables; later ones are answered from m_items, so a change
// to `skus` or `skumast` during the run is not seen for a code already asked for.
CatalogItem Catalog::item(std::string_view code) {
    const std::string key = platform::alltrim(code);
    if (key.empty()) {
        return {};
    }
    if (const auto known = m_items.find(key); known != m_items.end()) {
        return known->second;
    }
    CatalogItem found;
    core::ApartTable skus = core::dataSetApart(m_session, "skus", "_mby", "item");
    if (skus != nullptr && skus->seek(Value(key), platform::SeekMode::Exact)) {
        found.listed = true;
        found.desc = platform::rtrim(platform::textOf(skus->get("desc")));
        found.additional = platform::alltrim(platform::textOf(skus->get("item_addtl")));
        const std::string sku = platform::alltrim(platform::textOf(skus->get("sku")));
        core::ApartTable stock = core::dataSetApart(m_session, "skumast", "_mby", "sku");
        // A `skus` row without a SKU stays listed but not stocked; the blank is tested first so
        // that it is never sought.
        if (!sku.empty() && stock != nullptr &&
            stock->seek(Value(sku), platform::SeekMode::Exact)) {
            found.stocked = true;
            found.stockDesc = platform::rtrim(platform::textOf(stock->get("desc")));
            found.unlist = platform::decimalOf(stock->get("unlist"));
        }
    }
    // A code the catalog lacks is remembered as well, so repeated unknown codes cost one look-up.
    m_items.emplace(key, found);
    return found;
}

bool Catalog::isAdditionalItem(std::string_view code) {
    const std::string key = platform::alltrim(code);
    if (key.empty()) {
        return false;
    }
    core::ApartTable skus = core::dataSetApart(m_session, "skus", "_mbya", "item_addtl");
    return skus != nullptr && skus->seek(Value(key), platform::SeekMode::Exact);
}

// The additional item is itself looked up, so an `item_addtl` that names nothing in the catalog
// falls back to the product code.
std::string Catalog::clubItemOf(std::string_view productCode) {
    const CatalogItem product = item(productCode);
    if (!product.additional.empty() && item(product.additional).listed) {
        return product.additional;
    }
    return platform::alltrim(productCode);
}

std::string clubItemOr(std::string_view additional, std::string_view productCode) {
    const std::string club = platform::alltrim(additional);
    return club.empty() ? platform::alltrim(productCode) : club;
}

std::string expiryText(std::string_view month, std::string_view year, bool padShortMonth) {
    std::string mm = platform::alltrim(month);
    if (mm.size() == 1 || (padShortMonth && mm.empty())) {
        mm = "0" + mm;
    }
    // The year as its four-wide column holds it: a shorter year is padded with blanks.
    std::string yyyy = platform::cutToWidth(year, 4);
    // Padding to four guarantees that substr(2) yields two characters and cannot throw: "3" and
    // "2007" give "03/07", while the year "07" becomes "07" and two blanks, and the result ends in
    // those blanks.
    yyyy.resize(4, ' ');
    return mm + "/" + yyyy.substr(2);
}

void setClubCycle(Record& order) {
    import::setImportFlag(order);
    order.set("freq_qty", Value(kClubDays));
    order.set("freq_unit", Value(std::string("D")));
    order.set("ord_freq", Value(std::string("1")));
}

// Adds each line to its order's entry, which is created at the first line: 2 at 19.95 and 1 at
// 5.00 give 44.90. On a fault the map keeps what was summed before it.
std::string lineSubtotals(const std::vector<StagedRow>& lines, const fs::path& file,
                          std::map<int64_t, Decimal>& subtotals) {
    for (const StagedRow& line : lines) {
        try {
            subtotals[platform::integerOf(line.record.get("ordernum"))] +=
                platform::decimalOf(line.record.get("qty")) *
                platform::decimalOf(line.record.get("list_cost"));
        } catch (const std::exception&) {
            return placeOf(line.line, file) + "subtotal: the order's lines come to more than " +
                   "any amount";
        }
    }
    return {};
}

// Only types N and Y are checked, and empty values are passed over, so a column left unfilled is
// not a fault.
std::string unfitValue(const std::vector<StagedRow>& rows, const fs::path& file) {
    for (const StagedRow& row : rows) {
        for (const platform::FieldDef& field : row.record.schema().fields()) {
            if (field.type != 'N' && field.type != 'Y') {
                continue;
            }
            const Value& value = row.record.get(field.name);
            if (!value.isEmpty() && !platform::numberFitsField(field, platform::decimalOf(value))) {
                return placeOf(row.line, file) + field.name + ": \"" + value.display() +
                       "\" does not fit the staged field";
            }
        }
    }
    return {};
}

// Lines are checked before orders, and a repeated order number is reported ahead of either.
int stageRows(import::ImporterRun& run, std::vector<StagedRow>& lines,
              std::vector<StagedRow>& orders, const fs::path& file) {
    std::vector<std::pair<int64_t, int64_t>> numbers;
    for (const StagedRow& order : orders) {
        numbers.emplace_back(platform::integerOf(order.record.get("ordernum")), order.line);
    }
    std::string error = import::repeatedOrderNumber(numbers, file, false);
    if (error.empty()) {
        error = unfitValue(lines, file);
    }
    if (error.empty()) {
        error = unfitValue(orders, file);
    }
    if (!error.empty()) {
        run.session.ui().message(error);
        return -1;
    }
    std::vector<Record> lineRecords;
    std::vector<Record> orderRecords;
    lineRecords.reserve(lines.size());
    orderRecords.reserve(orders.size());
    // The records are moved only after every check has passed; afterwards the caller's rows keep
    // their line numbers but no usable record.
    for (StagedRow& line : lines) {
        lineRecords.push_back(std::move(line.record));
    }
    for (StagedRow& order : orders) {
        orderRecords.push_back(std::move(order.record));
    }
    return import::stageRecords(run, std::move(lineRecords), std::move(orderRecords), {file}, {});
}

std::unique_ptr<platform::WorkTable> chooseOrdersFile(import::ImporterRun& run,
                                                      std::string_view note,
                                                      const import::ColumnLayout& layout,
                                                      std::string_view table,
                                                      std::filesystem::path& file) {
    const std::optional<fs::path> chosen =
        import::chooseInputFile(run, note, "Orders (TXT) file", "*.txt *.TXT");
    if (!chosen) {
        return nullptr;
    }
    // The path is handed out before reading, so the caller has it even when the reader fails and
    // nullptr is returned.
    file = *chosen;
    std::string error;
    std::unique_ptr<platform::WorkTable> rows =
        layout.read(run.session.store().work(), file, std::string(table), error);
    if (rows == nullptr) {
        run.session.ui().message(error);
    }
    return rows;
}

// The day is taken once, so all inputs of a run get the same date even across midnight. The result
// of each move is dropped, so one that fails does not stop the others.
void makeTextDayBackup(import::ImporterRun& run, std::string_view stem) {
    const platform::Date today = run.session.clock().today();
    for (const fs::path& input : run.inputs) {
        (void)import::moveToBackup(input, import::dayBackupPath(input, stem, ".TXT", today));
    }
}

import::Importer textFileImporter(std::string_view progressNote, std::string_view kindWord,
                                  std::string_view backupStem,
                                  std::function<int(import::ImporterRun&)> dataStep){
    import::Importer importer;
importer.progressNote = std::string(progressNote);
importer.kindWord = std::string(kindWord);
importer.dataStep = std::move(dataStep);
// The stem is copied into the lambda as a string, since the lambda runs later, when the text
// behind the caller's view may be gone.
importer.backups = [stem = std::string(backupStem)](import::ImporterRun& run) {
    makeTextDayBackup(run, stem);
};
return importer;
}  // namespace quorvane::importers::marrowby

}  // namespace quorvane::importers::marrowby
