#include "importers/import_orders_qx_standard.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "core/custom_code.h"
#include "core/session.h"
#include "core/table_open.h"
#include "import/import_exceptions.h"
#include "import/importer_registry.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "import/tables.h"
#include "payments/card_helpers.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::ImportFileKind;
using import::LayoutColumn;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "IMPORT_ORDERS_QX_STANDARD";
constexpr std::string_view kOrdersFileAlias = "qx_standard_orders_file";
constexpr std::string_view kItemsFileAlias = "qx_standard_items_file";
// The file's expiry is read wider than the layout table keeps it, so that "12/2005" reaches
// the normalising whole.
constexpr int kFileExpiryWidth = 10;
constexpr int kItemsLeastValues = 7;

/// The columns kept beside a card number field for its safe forms: never read from a file.
bool isProtectedCardColumn(std::string_view name) {
    return name.ends_with("_enc") || name.ends_with("_hmac") || name.ends_with("_first6") ||
           name.ends_with("_last4");
}

std::vector<LayoutColumn> fileColumns(const std::vector<platform::FieldDef>& fields) {
    std::vector<LayoutColumn> columns;
    for (const platform::FieldDef& field : fields) {
        if (isProtectedCardColumn(field.name)) {
            continue;
        }
        LayoutColumn column{.name = field.name,
                            .type = field.type,
                            .width = field.width,
                            .decimals = field.decimals};
        if (field.name == "exp") {
            column.width = kFileExpiryWidth;
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

ColumnLayout layoutOfKind(ImportFileKind kind, std::vector<LayoutColumn> columns) {
    switch (kind) {
        case ImportFileKind::Dbf:
            return ColumnLayout::dbf(std::move(columns));
        case ImportFileKind::CommaQuoted:
            return ColumnLayout::delimited(std::move(columns), ',', 0);
        case ImportFileKind::Csv:
            return ColumnLayout::delimited(std::move(columns), ',', 1);
        case ImportFileKind::TabDelimited: {
            // Tab-separated texts are not quoted: a quote in one is a character of the text.
            ColumnLayout layout = ColumnLayout::delimited(std::move(columns), '\t', 0);
            layout.quote = '\0';
            return layout;
        }
    }
    return ColumnLayout::delimited(std::move(columns));
}

std::string trimmedText(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

/// "Line N of <file>" or "Record N of <file>", as the layout reader names a line.
std::string lineName(ImportFileKind kind, int64_t line, const fs::path& file) {
    return std::string(kind == ImportFileKind::Dbf ? "Record " : "Line ") + std::to_string(line) +
           " of " + file.filename().string();
}

/// The first fault of a file's order numbers: a row without one or with one below 1, or a
/// number given twice (both lines named); "" when every row has its own. `unique` is false for the
/// items file, whose lines share their order's number.
std::string orderNumberFault(Table& rows, ImportFileKind kind, const fs::path& file, bool unique) {
    std::map<int64_t, int64_t> firstLine;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const int64_t number = platform::integerOf(rows.get("ordernum"));
        const int64_t line = platform::integerOf(rows.get(ColumnLayout::kLineColumn));
        if (number == 0) {
            return lineName(kind, line, file) + ": ordernum: the order number is missing";
        }
        if (number < 0) {
            return lineName(kind, line, file) + ": ordernum: the order number " +
                   std::to_string(number) + " is below 1";
        }
        if (!unique) {
            continue;
        }
        const auto [at, added] = firstLine.emplace(number, line);
        if (!added) {
            return lineName(kind, line, file) + ": ordernum: order " + std::to_string(number) +
                   " is given twice, also on " +
                   (kind == ImportFileKind::Dbf ? "record " : "line ") + std::to_string(at->second);
        }
    }
    return {};
}

/// A stored layout table of the data set opened exclusively under its name; nullptr (after
/// the table-opening recovery) when it could not be held.
Table* heldLayoutTable(core::Session& session, std::string_view name, std::string_view tag) {
    Table* open = session.area(name);
    if (open == nullptr || open->mode() != platform::OpenMode::Exclusive) {
        (void)session.closeArea(name);
        core::OpenAliasTable(session, name, session.dataSet.datadir, core::ModeClause::EXCLUSIVE,
                             tag, name, kProgram);
        open = session.area(name);
    }
    if (open == nullptr || open->mode() != platform::OpenMode::Exclusive) {
        (void)session.closeArea(name);
        return nullptr;
    }
    return open;
}

/// Closes the layout tables however the staging ends.
class LayoutTablesClosed {
public:
    explicit LayoutTablesClosed(core::Session& session) : m_session(session) {}
    ~LayoutTablesClosed() {
        (void)m_session.closeArea(kQxItemsLayoutTable);
        (void)m_session.closeArea(kQxOrdersLayoutTable);
    }
    LayoutTablesClosed(const LayoutTablesClosed&) = delete;
    LayoutTablesClosed& operator=(const LayoutTablesClosed&) = delete;

private:
    core::Session& m_session;
};

/// The look-ups of a run, each key read once: item descriptions and SKUs in `skus`, stock
/// records in `skumast`, source keys in `adverts`, method keys in `pmtmthds`.
class Lookups {
public:
    explicit Lookups(core::Session& session)
        : m_session(session),
          m_reuse(session),
          m_skus(core::dataSetApart(session, "skus", "_qxs", "item")),
          m_skumast(core::dataSetApart(session, "skumast", "_qxs", "sku")),
          m_adverts(core::dataSetApart(session, "adverts", "_qxs", "advert")) {}

    /// `skus.desc` of the item whose code is exactly `item`; "" when there is none.
    std::string description(const std::string& item) {
        auto [at, added] = m_descriptions.try_emplace(item);
        if (added && m_skus && !item.empty() &&
            m_skus->seek(Value(item), platform::SeekMode::Exact)) {
            at->second = platform::rtrim(platform::textOf(m_skus->get("desc")));
        }
        return at->second;
    }
    /// The SKU of the catalog item found by `item` (as a seek finds it: the first code that
    /// begins with it); nullopt when there is none.
    std::optional<std::string> skuOfItem(const std::string& item) {
        auto [at, added] = m_itemSkus.try_emplace(item);
        if (added && m_skus && m_skus->seek(Value(item), platform::SeekMode::Prefix)) {
            at->second = trimmedText(m_skus->get("sku"));
        }
        return at->second;
    }
    /// True when `skumast` has a stock record found by `sku`; an empty SKU finds none.
    bool stockRecord(const std::string& sku) {
        if (sku.empty()) {
            return false;
        }
        auto [at, added] = m_stock.try_emplace(sku, false);
        if (added && m_skumast) {
            at->second = m_skumast->seek(Value(sku), platform::SeekMode::Prefix);
        }
        return at->second;
    }
    /// Appends the source key to `adverts` unless a key beginning with it is there.
    void addSourceKey(const std::string& key) {
        if (key.empty() || !m_adverts || !m_seenKeys.insert(key).second ||
            m_adverts->seek(Value(key), platform::SeekMode::Prefix)) {
            return;
        }
        Record row(m_adverts->schema());
        row.set("advert", Value(key));
        row.set("addate", Value(m_session.clock().today()));
        row.set("addesc", Value(std::string(kQxStandardSourceDescription)));
        row.set("active", Value(true));
        (void)m_adverts->append(row);
    }
    /// The `methodkey` of the first payment method whose name begins with the card type of
    /// the number's leading digits; "" when none does.
    std::string methodKey(const std::string& digits) {
        const std::string type = payments::CCTypeByNum(digits);
        auto [at, added] = m_methodKeys.try_emplace(type);
        if (added) {
            at->second = payments::GetMopValue(m_session, "METHODKEY", type, "PMTMETHOD");
        }
        return at->second;
    }

private:
    core::Session& m_session;
    core::ReusedApartTables m_reuse;
    core::ApartTable m_skus;
    core::ApartTable m_skumast;
    core::ApartTable m_adverts;
    std::map<std::string, std::string> m_descriptions;
    std::map<std::string, std::optional<std::string>> m_itemSkus;
    std::map<std::string, bool> m_stock;
    std::map<std::string, std::string> m_methodKeys;
    std::set<std::string> m_seenKeys;
};

/// The staged lines: the file's rows by field name, codes upper-cased, the item taken from
/// the SKU where empty, the text from the catalog item, and the alternative names standing
/// in for an empty quantity, unit price and line total.
std::vector<Record> stagedLines(Table& file, const platform::TableSchema& staging,
                                Lookups& lookups) {
    const platform::SharedFields shared(file.schema(), staging);
    std::vector<Record> lines;
    for (file.goTop(); !file.eof(); file.skip()) {
        Record line(staging);
        shared.copy(file.record(), line);
        import::itemCodeFromSku(line);
        if (platform::alltrim(platform::textOf(line.get("desc"))).empty()) {
            line.set("desc",
                     Value(lookups.description(platform::alltrim(platform::textOf(line.get("item"))))));
        }
        for (const auto& [field, alternative] :
             {std::pair<const char*, const char*>{"qty", "quanto"},
              {"list_cost", "it_unlist"},
              {"ext_cost", "it_total"}}) {
            if (line.get(field).isEmpty()) {
                line.set(field, line.get(alternative));
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

/// The reason an order's lines pend it: the last failing line's; "" when every line's item
/// and stock record are found.
std::string pendingReason(const std::vector<const Record*>& lines, Lookups& lookups) {
    std::string reason;
    for (const Record* line : lines) {
        const std::string item = trimmedText(line->get("item"));
        const std::string sku = trimmedText(line->get("sku"));
        std::string unit = sku;
        if (!item.empty()) {
            const std::optional<std::string> found = lookups.skuOfItem(item);
            if (!found) {
                reason = std::string(kQxItemNotFoundReason) + sku;
                continue;
            }
            unit = *found;
        }
        if (!lookups.stockRecord(unit)) {
            reason = std::string(kQxSkuNotFoundReason) + unit;
        }
    }
    return reason;
}

/// The file beside `file` named as it is with extension `extension`, found in whatever
/// letter case the folder has it (files copied from Windows come in any case); the name in
/// upper case when there is none.
fs::path besideInAnyCase(const fs::path& file, std::string_view extension) {
    const std::string wanted = platform::upper(file.stem().string() + "." + std::string(extension));
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) &&
            platform::upper(entry.path().filename().string()) == wanted) {
            return entry.path();
        }
    }
    return file.parent_path() / (file.stem().string() + "." + std::string(extension));
}

}  // namespace

ColumnLayout standardFileLayout(ImportFileKind kind,
                                const std::vector<platform::FieldDef>& fields) {
    std::vector<LayoutColumn> columns = fileColumns(fields);
    const int count = static_cast<int>(columns.size());
    ColumnLayout layout = layoutOfKind(kind, std::move(columns));
    layout.leastValues = count;
    layout.mostValues = count;
    return layout;
}

ColumnLayout standardOrdersLayout(ImportFileKind kind) {
    return standardFileLayout(kind, import::importOrdersBasicFormatFields());
}

ColumnLayout standardItemsLayout(ImportFileKind kind) {
    std::vector<LayoutColumn> columns = fileColumns(import::importItemsBasicFormatFields());
    const int count = static_cast<int>(columns.size());
    ColumnLayout layout = layoutOfKind(kind, std::move(columns));
    layout.leastValues = kItemsLeastValues;
    layout.mostValues = count;
    // A run may bring orders without lines: they are staged pending.
    layout.emptyAllowed = true;
    return layout;
}

std::string normalizeStandardExpiry(std::string_view exp) {
    const std::string trimmed = platform::alltrim(exp);
    const size_t slash = trimmed.find('/');
    if (trimmed.size() <= 5 || slash == std::string::npos) {
        return std::string(exp);
    }
    std::string month = trimmed.substr(0, slash);
    std::string year = trimmed.substr(slash + 1);
    if (year.size() != 2) {
        year = year.size() > 2 ? year.substr(year.size() - 2) : year;
    }
    if (month.size() == 1) {
        month = "0" + month;
    }
    return month + "/" + year;
}

std::optional<StandardImportFiles> chooseStandardImportFiles(import::ImporterRun& run) {
    const std::optional<import::ImportFileType> type =
        import::chooseImportFileType(run.session, run.importDbf);
    if (!type) {
        return std::nullopt;
    }
    const std::string filter(type->filter);
    const std::string pattern = "*." + platform::lower(filter);
    const std::optional<fs::path> orders = import::chooseInputFile(
        run, import::ordersFilePrompt(*type), "Orders (" + filter + ") file", pattern);
    if (!orders) {
        return std::nullopt;
    }
    const std::optional<fs::path> items = import::chooseInputFile(
        run, import::itemsFilePrompt(*type), "Items (" + filter + ") file", pattern);
    if (!items) {
        return std::nullopt;
    }
    return StandardImportFiles{*type, *orders, *items};
}

std::string standardLinesPendingReason(core::Session& session,
                                       const std::vector<const Record*>& lines) {
    Lookups lookups(session);
    return pendingReason(lines, lookups);
}

int stageStandardImportFiles(core::Session& session, const StandardImportFiles& files) {
    return stageStandardImportFiles(session, files, StandardOrdersFormat{});
}

int stageStandardImportFiles(core::Session& session, const StandardImportFiles& files,
                             const StandardOrdersFormat& format) {
    const ImportFileKind kind = files.type.kind;
    const bool layoutTable = format.workTable.empty();
    platform::Database& work = session.store().work();

    // Both files are read whole before anything is emptied.
    std::string error;
    std::unique_ptr<platform::WorkTable> itemsFile =
        standardItemsLayout(kind).read(work, files.items, std::string(kItemsFileAlias), error);
    std::unique_ptr<platform::WorkTable> ordersFile;
    if (itemsFile != nullptr) {
        ordersFile =
            format.layout(kind).read(work, files.orders, std::string(kOrdersFileAlias), error);
    }
    if (ordersFile != nullptr) {
        error = orderNumberFault(*ordersFile, kind, files.orders, true);
        if (error.empty()) {
            error = orderNumberFault(*itemsFile, kind, files.items, false);
        }
    }
    if (ordersFile == nullptr || !error.empty()) {
        session.ui().message(error);
        return -1;
    }

    if (!import::openStagingTables(session)) {
        return -1;
    }
    LayoutTablesClosed closeLayouts(session);
    Table* itemsLayout = heldLayoutTable(session, kQxItemsLayoutTable, "");
    // A variant that reads its orders into a scratch table of its own leaves the orders
    // layout table alone.
    Table* ordersLayout = itemsLayout == nullptr || !layoutTable
                              ? nullptr
                              : heldLayoutTable(session, kQxOrdersLayoutTable, "ordernum");
    if (itemsLayout == nullptr || (layoutTable && ordersLayout == nullptr)) {
        return -1;
    }
    std::unique_ptr<platform::WorkTable> scratch;
    if (!layoutTable) {
        scratch =
            platform::WorkTable::create(work, session.store().registry().layout(format.workTable),
                                        std::string(format.workTable));
    }
    Table& ordersRows = layoutTable ? *ordersLayout : *scratch;
    Table& stagedItems = *session.area(import::kImportItems);
    Table& stagedOrders = *session.area(import::kImportOrders);

    // The vault is opened once a clear card number is to be kept; without it nothing is
    // staged, so no number is lost.
    platform::CardVault* vault = nullptr;
    bool vaultMissing = false;
    const auto protect = [&](Record& row, const std::string& field, std::string_view context) {
        // Only the digits are kept, whatever the file wrote between them.
        const std::string digits = payments::NumbersOnly(platform::textOf(row.get(field)));
        if (!digits.empty()) {
            row.set(field, Value(digits));
        }
        if (vault == nullptr && !vaultMissing &&
            !platform::cardFirst6(trimmedText(row.get(field))).empty()) {
            vault = session.context().cardVault(error);
            vaultMissing = vault == nullptr;
        }
        import::protectCardField(row, field, context, vault);
    };

    Lookups lookups(session);
    platform::Transaction transaction(stagedOrders.database().connection());

    // Lines first: the layout table takes the file's rows, the staging table its lines.
    import::zapStoredTable(*itemsLayout);
    {
        std::vector<Record> rows;
        const platform::SharedFields shared(itemsFile->schema(), itemsLayout->schema());
        for (itemsFile->goTop(); !itemsFile->eof(); itemsFile->skip()) {
            Record row(itemsLayout->schema());
            shared.copy(itemsFile->record(), row);
            rows.push_back(std::move(row));
        }
        itemsLayout->appendAll(rows);
    }
    import::zapStoredTable(stagedItems);
    const std::vector<Record> lines = stagedLines(*itemsFile, stagedItems.schema(), lookups);
    stagedItems.appendAll(lines);
    (void)session.closeArea(kQxItemsLayoutTable);

    // Orders: each row in the layout table, its expiry normalised, then the client's hook on
    // it while it is the current row. The card number is in the clear only for the hook.
    if (layoutTable) {
        import::zapStoredTable(*ordersLayout);
    }
    const int client = session.startup.versioncode;
    const bool hook = layoutTable && session.customPrograms.serves(client, kQxStandardRowHook);
    std::vector<Record> orderRows;
    {
        std::vector<Record> kept;
        const platform::SharedFields shared(ordersFile->schema(), ordersRows.schema());
        const std::string selected = session.selected();
        for (ordersFile->goTop(); !ordersFile->eof(); ordersFile->skip()) {
            Record row(ordersRows.schema());
            shared.copy(ordersFile->record(), row);
            // The file's expiry, wider than the field, is normalised before it is cut.
            row.set("exp",
                    Value(normalizeStandardExpiry(platform::textOf(ordersFile->get("exp")))));
            if (!hook) {
                orderRows.push_back(row);
                protect(row, "cardnum", format.cardContext);
                kept.push_back(std::move(row));
                continue;
            }
            const int64_t recno = ordersLayout->append(row);
            session.select(kQxOrdersLayoutTable);
            (void)core::Check_For_Custom_Code(session, kQxStandardRowHook, client);
            // The program may have moved the table: its row is read again by number.
            if (!ordersLayout->go(recno)) {
                continue;  // the program deleted its row: nothing to stage from it
            }
            Record changed = ordersLayout->record();
            orderRows.push_back(changed);
            protect(changed, "cardnum", kQxLayoutCardContext);
            std::vector<std::pair<std::string, Value>> card;
            for (const char* field :
                 {"cardnum", "cardnum_enc", "cardnum_hmac", "cardnum_first6", "cardnum_last4"}) {
                card.emplace_back(field, changed.get(field));
            }
            ordersLayout->replace(card);
        }
        session.select(selected);
        if (!hook) {
            ordersRows.appendAll(kept);
        }
    }

    // The staged orders, by field name from the layout rows.
    import::zapStoredTable(stagedOrders);
    std::map<int64_t, std::vector<const Record*>> linesOf;
    for (const Record& line : lines) {
        linesOf[platform::integerOf(line.get("ordernum"))].push_back(&line);
    }
    const platform::SharedFields shared(ordersRows.schema(), stagedOrders.schema());
    std::vector<Record> staged;
    staged.reserve(orderRows.size());
    for (const Record& layoutRow : orderRows) {
        Record row(stagedOrders.schema());
        shared.copy(layoutRow, row);
        for (const auto& [field, from] : {std::pair<const char*, const char*>{"taxtotal", "tax"},
                                          {"shiptotal", "shipping"},
                                          {"total", "odr_total"}}) {
            if (row.get(field).isEmpty()) {
                row.set(field, row.get(from));
            }
        }
        row.set("import", Value(true));
        const std::string key = trimmedText(layoutRow.get("sourcekey"));
        row.set("source", Value(key));
        lookups.addSourceKey(trimmedText(row.get("source")));

        const int64_t ordernum = platform::integerOf(row.get("ordernum"));
        const auto found = linesOf.find(ordernum);
        const std::string reason = found == linesOf.end() ? std::string(import::kNoItemsReason)
                                                          : pendingReason(found->second, lookups);
        if (!reason.empty()) {
            row.set("pending", Value(true));
            row.set("holdreason", Value(reason));
        }

        const std::string digits = payments::NumbersOnly(platform::textOf(row.get("cardnum")));
        row.set("card_num", Value(digits));
        row.set("exp_date", row.get("exp"));
        row.set("createpymt", Value(true));
        row.set("credit_crd", Value(lookups.methodKey(digits)));
        import::setReferenceNumber(row, true);
        protect(row, "cardnum", import::kStagedCardnumContext);
        protect(row, "card_num", import::kStagedCardContext);
        staged.push_back(std::move(row));
    }
    if (vaultMissing) {
        session.ui().message("Card numbers cannot be kept safe: " + error);
        return -1;  // rolled back: the staging tables keep their rows
    }
    stagedOrders.appendAll(staged);
    transaction.commit();
    stagedOrders.goTop();
    stagedItems.goTop();
    return 0;
}

int Get_Import_orders_ascii_Data(import::ImporterRun& run) {
    const std::optional<StandardImportFiles> chosen = chooseStandardImportFiles(run);
    if (!chosen) {
        return -1;
    }
    run.inputs = {chosen->orders, chosen->items};
    return stageStandardImportFiles(run.session, *chosen);
}

std::vector<std::pair<fs::path, fs::path>> backupStandardImportFiles(
    const std::vector<fs::path>& inputs, const fs::path& importDir, platform::DateTime now) {
    std::vector<std::pair<fs::path, fs::path>> moved;
    const auto move = [&moved](const fs::path& from, const fs::path& to) {
        if (import::moveToBackup(from, to)) {
            moved.emplace_back(from, to);
        }
    };
    const bool dbf =
        !inputs.empty() && platform::upper(inputs.front().extension().string()) == ".DBF";
    for (const fs::path& input : inputs) {
        if (!dbf) {
            move(input, import::stampedBackupPath(importDir, input, now));
            continue;
        }
        for (const char* extension : {"DBF", "FPT", "CDX"}) {
            // The table is the file chosen; its companions lie beside it under its name.
            fs::path from = input;
            if (std::string_view(extension) != "DBF") {
                from = besideInAnyCase(input, extension);
            }
            const fs::path named = input.parent_path() / (input.stem().string() + "." + extension);
            move(from, import::stampedBackupPath(importDir, named, now));
        }
    }
    return moved;
}

import::Importer qxStandardImporter(){import::Importer importer;
importer.progressNote = std::string(kQxStandardProgressText);
importer.kindWord = "QX Standard";
importer.wording = import::StagingWording::StandardFormat;
importer.dataStep = Get_Import_orders_ascii_Data;
importer.backups = [](import::ImporterRun& run) {
    (void)backupStandardImportFiles(run.inputs, run.importdir, run.session.clock().now());
};
return importer;
}  // namespace quorvane::importers

int import_orders_qx_standard(core::Session& session) {
    return import::runImporter(session, qxStandardImporter());
}

void registerQxStandardImporter(import::ImporterRegistry& registry) {
    registry.add(kQxStandardProgram,
                 [](core::Session& session) { (void)import_orders_qx_standard(session); });
}

}  // namespace quorvane::importers
