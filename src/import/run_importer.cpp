/*
 * Takes orders from the chosen input files into the staging tables, through the user's review and
 * confirmation, to the import engine and the backups. runImporter fixes the order of the steps and
 * calls the importer's own functions at set points; all of them share one ImporterRun, which
 * carries the inputs, log file and batch number forward. A data step normally goes through
 * stageImportFiles, which reads and checks both files in memory and hands the records to
 * stageRecords, where the old staged rows are replaced in one transaction. The small row-step
 * functions near the end change single records before they are appended, so the order in which an
 * importer applies them matters.
 */
#include "import/run_importer.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <numeric>

#include "core/folders.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/import_engine.h"
#include "import/import_exceptions.h"
#include "import/import_grid.h"
#include "import/import_run.h"
#include "import/importer_support.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/context.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::import {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "IMPORT_ORDERS";
constexpr std::string_view kPrograms = "import_orders_programs";

/// Staging columns no input file fills: the safe forms of the card numbers and the
/// columns in which the engine keeps a row's outcome.
bool keptFromFiles(std::string_view field) {
    // The size test keeps a column named exactly like a suffix out of the match. "card_num_enc" is
    // held back by its ending and a name such as "imp_x" by its beginning, while "import" stays
    // readable from files because its fourth character is "o" and not an underscore.
    for (std::string_view suffix : {"_enc", "_hmac", "_first6", "_last4"}) {
        if (field.size() > suffix.size() && field.ends_with(suffix)) {
            return true;
        }
    }
    return field.starts_with("imp_");
}

/// The process row the program was started on.
void readProcess(core::Session& session, ImporterRun& run) {
    Table& programs = core::storedTable(session, kPrograms);
    // Without a current row the run goes on with the defaults of ImporterRun: record number 0,
    // empty texts and importDbf false.
    if (programs.eof()) {
        return;
    }
    // The values are copied into the run, so later steps do not need the programs table to stay on
    // this row.
    run.processRecno = programs.recno();
    run.process = platform::rtrim(platform::textOf(programs.get("process")));
    run.importdir = platform::alltrim(platform::textOf(programs.get("importdir")));
    run.sourcecode = platform::alltrim(platform::textOf(programs.get("sourcecode")));
    run.importDbf = platform::logicalOf(programs.get("import_dbf"));
}

/// Step 13, whichever way the run ends: the staging tables given back and the temp folder
/// current again.
class RunClosing {
public:
    explicit RunClosing(core::Session& session) : m_session(session) {}
    RunClosing(const RunClosing&) = delete;
    RunClosing& operator=(const RunClosing&) = delete;
    // A destructor that lets an exception out ends the program, so faults stop here. The folder is
    // changed after the tables are closed, and a throw from the closing skips that change.
    ~RunClosing() {
        try {
            CloseImportTables(m_session);
            m_session.setCurrentFolder(core::localFolder(m_session, m_session.dataSet.tempdir));
        } catch (const std::exception&) {
            // The session is ending with the exception that left the run.
        }
    }

private:
    core::Session& m_session;
};

/// The current user's log folder, set to the temp folder when it is empty.
void keepLogFolder(core::Session& session) {
    Table* logins = session.area("logins");
    // The tests run from left to right: the table must be open, on a row and have the column
    // before its value is read. A folder the user has already set is left alone.
    if (logins == nullptr || logins->eof() || !logins->record().has("logdir") ||
        !platform::alltrim(platform::textOf(logins->get("logdir"))).empty()) {
        return;
    }
    (void)platform::unlessRecordLocked(
        [&] { logins->replace("logdir", Value(session.dataSet.tempdir)); });
}

/// The staged orders marked for import and all of them.
std::pair<int64_t, int64_t> selectedOrders(core::Session& session) {
    Table* orders = session.area(kImportOrders);
    int64_t selected = 0;
    int64_t total = 0;
    if (orders == nullptr) {
        return {0, 0};
    }
    // Counting walks the whole table, so the row that was current is noted first and made current
    // again before returning.
    const Table::Position was = orders->position();
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        ++total;
        if (platform::logicalOf(orders->get("import"))) {
            ++selected;
        }
    }
    orders->restore(was);
    return {selected, total};
}

/// "Line N of <file>: " or "Record N of <file>: ", as the layout reader names its faults.
std::string placeOf(bool dbf, int64_t line, const std::filesystem::path& file) {
    return std::string(dbf ? "Record " : "Line ") + std::to_string(line) + " of " +
           file.filename().string() + ": ";
}

/// The card fields of a staged order that hold what only the vault may keep.
constexpr std::array<std::string_view, 4> kCardFields = {"card_num", "ccnum_alt", "cardnum",
                                                         "cvv2"};

// Decides whether stageRecords has to ask for the vault at all: orders without card data can be
// staged when no vault is available. One field that is not blank in any order is enough, and a
// field the record lacks counts as empty.
bool holdsCardData(const std::vector<Record>& orders) {
    for (const Record& order : orders) {
        for (std::string_view field : kCardFields) {
            if (order.has(field) &&
                !platform::alltrim(platform::textOf(order.get(field))).empty()) {
                return true;
            }
        }
    }
    return false;
}

/// The card numbers and the security code of a staged order through the vault: the fields
/// keep masks, the ciphertexts go beside them.
void protectStagedCards(core::Session& session, Record& order, platform::CardVault& vault) {
    // Each card field goes in with its own context constant; keep these pairs as they are when
    // adding or renaming fields.
    protectCardField(order, "card_num", kStagedCardContext, &vault);
    protectCardField(order, "ccnum_alt", kStagedAltCardContext, &vault);
    protectCardField(order, "cardnum", kStagedCardnumContext, &vault);
    const std::string code = platform::alltrim(platform::textOf(order.get("cvv2")));
    // A code containing an asterisk is taken to be a mask already and is left as it stands.
    if (!code.empty() && code.find('*') == std::string::npos) {
        (void)payments::setCvvColumns(session, order, "cvv2", code);
    }
}

}  // namespace

// Sorts positions instead of rows, so the caller's vector keeps its file order. Order numbers 7,
// 3, 7 give the places 1, 0, 2: the row with 3 comes first, and the stable sort keeps the two rows
// with 7 in the order they had.
std::vector<size_t> byOrderNumber(const std::vector<Record>& rows) {
    std::vector<size_t> places(rows.size());
    std::iota(places.begin(), places.end(), size_t{0});
    std::stable_sort(places.begin(), places.end(), [&rows](size_t a, size_t b) {
        return platform::integerOf(rows[a].get("ordernum")) <
               platform::integerOf(rows[b].get("ordernum"));
    });
    return places;
}

std::string stagingRecords(Table& read, const platform::TableSchema& schema,
                           const std::filesystem::path& file, bool dbf, std::vector<Record>& rows,
                           const std::function<void(Table& read, Record& row)>& fromRead) {
    // The columns to copy are worked out once, before the rows: those the staging schema and the
    // read table share, less the ones kept from files. A staging column the file lacks is
    // therefore never touched in the loop.
    std::vector<const platform::FieldDef*> fields;
    for (const platform::FieldDef& field : schema.fields()) {
        if (!keptFromFiles(field.name) && read.schema().fieldIndex(field.name) >= 0) {
            fields.push_back(&field);
        }
    }
    for (read.goTop(); !read.eof(); read.skip()) {
        Record row(schema);
        for (const platform::FieldDef* field : fields) {
            const Value& value = read.get(field->name);
            bool fits = true;
            try {
                // A value can fail in two ways: normalise throws, or the number it returns is
                // outside what the field holds. Both end in the same message, so the exception is
                // caught here instead of leaving the function.
                const Value stored = Record::normalise(*field, value);
                // Only types N and Y get the extra range test, made on the normalised value
                // because that is what would be stored.
                if (field->type == 'N' || field->type == 'Y') {
                    fits = platform::numberFitsField(*field, platform::decimalOf(stored));
                }
                if (fits) {
                    row.set(field->name, stored);
                }
            } catch (const std::exception&) {
                fits = false;
            }
            // The first misfit ends the reading. Rows made before it are already in `rows`, so a
            // caller must discard them when the returned text is not empty, as stageImportFiles
            // does.
            if (!fits) {
                const int64_t line = platform::integerOf(read.get(ColumnLayout::kLineColumn));
                return placeOf(dbf, line, file) + field->name + ": \"" +
                       platform::alltrim(value.display()) + "\" does not fit the staged field";
            }
        }
        // Called after the columns of the same name are copied, so it can read or replace them.
        // What it sets does not pass through the fit test above.
        if (fromRead) {
            fromRead(read, row);
        }
        rows.push_back(std::move(row));
    }
    return {};
}

std::string importCancelledText(std::string_view kindWord) {
    return std::string(kindWord) + " order import process cancelled.";
}

std::string importConfirmText(int64_t selected, int64_t total) {
    return "There are " + std::to_string(selected) +
           " orders marked to be imported from a total of " + std::to_string(total) +
           ".\r\rContinue with process?";
}

void showProgressNote(ImporterRun& run) {
    if (!run.progressNote.empty()) {
        run.session.ui().showWait(run.progressNote);
    }
}

std::optional<std::filesystem::path> chooseInputFile(ImporterRun& run, std::string_view note,
                                                     std::string_view text,
                                                     std::string_view pattern) {
    platform::Ui& ui = run.session.ui();
    ui.showWait(std::string(note));
    const std::optional<std::string> chosen =
        ui.openFile(std::string(text), run.session.currentFolder(),
                    {{std::string(text), std::string(pattern)}});
    // Done before the answer is looked at, so the progress note also comes back after a cancelled
    // dialog.
    showProgressNote(run);
    // A blank path counts as a cancelled dialog.
    if (!chosen || platform::alltrim(*chosen).empty()) {
        ui.message(std::string(kImportAbortedText));
        return std::nullopt;
    }
    return std::filesystem::path(*chosen);
}

int runImporter(core::Session& session, const Importer& importer) {
    // 1. The staging check.
    if (!stagingTablesPresent(session, importer.wording)) {
        return 1;
    }
    platform::Ui& ui = session.ui();
    ImporterRun run(session);
    run.progressNote = importer.progressNote;
    readProcess(session, run);
    // A run the engine left unfinished is finished (or left) before anything is restaged;
    // once finished, its inputs go to their backups as after any run of the engine.
    const std::optional<OpenImportRun> open = openImportRun(session);
    // The open run was looked up before this offer because its inputs and batch number are needed
    // once it has been finished. Whether it is finished or declined, the program ends here and
    // nothing new is staged; the user starts it again for the next files.
    switch (offerInterruptedRun(session)) {
        case InterruptedRun::None:
            break;
        case InterruptedRun::Finished:
            // The backups belong to this importer, so they run only if the finished run was
            // started by the same process. A run of another process is finished too, but its files
            // are not passed to these backups.
            if (open && importer.backups &&
                platform::alltrim(open->process) == platform::alltrim(run.process)) {
                for (const std::string& input : open->inputs) {
                    run.inputs.emplace_back(input);
                }
                run.batchNumber = open->batchNumber;
                importer.backups(run);
            }
            return 0;
        case InterruptedRun::Declined:
            return 0;
    }
    // 2. The progress note, for the whole run; 3. the run's variables are made above.
    platform::WaitNotice progress(ui, importer.progressNote);
    // From here on every return and every exception closes the staging tables; the returns above
    // happen before this object exists. It is declared after the progress note and so destroyed
    // before it, which means the note still stands while the tables are closed.
    RunClosing closing(session);
    // 4. The file dialogs open in the import folder.
    core::ChangeDir(session, run.importdir, kProgram);
    // 5. The data step.
    if (!importer.dataStep || importer.dataStep(run) != 0 || run.inputs.empty()) {
        // The test for empty inputs also guards step 7, which takes the first input to name the
        // log.
        return 0;
    }
    // 6. The temp folder, and the user's log folder.
    core::ChangeDir(session, session.dataSet.tempdir, kProgram);
    keepLogFolder(session);
    // 7. The run log, named after the orders file.
    run.logFile = importer.logPath ? importer.logPath(run) : runLogPath(run.inputs.front());
    (void)touchRunLog(run.logFile);
    // 8. The review.
    const std::string sourceCode = platform::upper(run.sourcecode);
    // The staged orders are made the current area before the grid opens.
    session.select(kImportOrders);
    if (!import_orders_grid(session, sourceCode)) {
        ui.message(importer.cancelText.empty() ? importCancelledText(importer.kindWord)
                                               : importer.cancelText);
        // Cancelling the review uses up no batch number, since that is taken only in the next
        // step.
        return 1;
    }
    // 9. The batch number, used up even when the run is declined.
    run.batchNumber = core::GetRecNo(session, "orders", "impbatch");
    // -1 is the answer for no number; the run stops before the user is asked to confirm anything.
    if (run.batchNumber == -1) {
        ui.message(std::string(kNoBatchNumberText));
        return 0;
    }
    // 10. The confirmation.
    const auto [selected, total] = selectedOrders(session);
    if (!ui.yesno(importer.confirmText ? importer.confirmText(run, selected, total)
                                       : importConfirmText(selected, total))) {
        return 0;
    }
    // 11. The engine.
    ImportRun engine(session, sourceCode, run.batchNumber, run.logFile);
    // Must be set before import_orders is called, since the engine object is built without the
    // inputs.
    engine.inputs = run.inputs;
    (void)import_orders(engine);
    // 12. The backups.
    if (importer.backups) {
        // The engine's result is not looked at, so the backups follow whatever it returned; only
        // an exception skips them.
        importer.backups(run);
    }
    return 0;
}

ColumnLayout stagingDbfLayout(core::Session& session, std::string_view stagingTable) {
    const platform::TableSchema& schema = session.store().registry().get(stagingTable);
    std::vector<LayoutColumn> columns;
    for (const platform::FieldDef& field : schema.fields()) {
        // Only fields of the types C, M, N, D, L and T become file columns. A staging field of
        // another type is left out of the layout and so is not filled by name from a DBF file.
        if (keptFromFiles(field.name) ||
            std::string_view("CMNDLT").find(field.type) == std::string_view::npos) {
            continue;
        }
        // Width and decimals come from the staging field and not from the file, so values are
        // measured against the column they will be stored in.
        columns.push_back({.name = field.name,
                           .type = field.type,
                           .width = field.width,
                           .decimals = field.decimals});
    }
    ColumnLayout layout = ColumnLayout::dbf(std::move(columns));
    // A table without a row stages no rows (the orders of a day without any).
    layout.emptyAllowed = true;
    return layout;
}

std::string repeatedOrderNumber(Table& orders, const std::filesystem::path& file, bool dbf) {
    std::vector<std::pair<int64_t, int64_t>> numbers;
    for (orders.goTop(); !orders.eof(); orders.skip()) {
        numbers.emplace_back(platform::integerOf(orders.get("ordernum")),
                             platform::integerOf(orders.get(ColumnLayout::kLineColumn)));
    }
    return repeatedOrderNumber(numbers, file, dbf);
}

std::string repeatedOrderNumber(const std::vector<std::pair<int64_t, int64_t>>& numbers,
                                const std::filesystem::path& file, bool dbf) {
    std::map<int64_t, int64_t> firstLine;
    for (const auto& [number, line] : numbers) {
        const auto [at, added] = firstLine.emplace(number, line);
        if (!added) {
            return placeOf(dbf, line, file) + "ordernum: order " + std::to_string(number) +
                   (dbf ? " is already in record " : " is already on line ") +
                   std::to_string(at->second) + "; no order is staged twice.";
        }
    }
    return {};
}

int stageImportFiles(ImporterRun& run, const ColumnLayout& itemsLayout,
                     const std::filesystem::path& itemsFile, const ColumnLayout& ordersLayout,
                     const std::filesystem::path& ordersFile, const StagingSteps& steps) {
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    platform::Database& work = session.store().work();
    const platform::SchemaRegistry& registry = session.store().registry();
    const bool itemsDbf = itemsLayout.kind == ColumnLayout::Kind::Dbf;
    const bool ordersDbf = ordersLayout.kind == ColumnLayout::Kind::Dbf;

    // Both files read and checked whole before the staging tables are touched.
    std::string error;
    // The items file is read first; if that fails the orders file is not opened and ordersRead is
    // null as well. The single null test below therefore covers both files, with `error` holding
    // the text of the one that failed.
    std::unique_ptr<platform::WorkTable> itemsRead =
        itemsLayout.read(work, itemsFile, "import_items_file", error);
    std::unique_ptr<platform::WorkTable> ordersRead =
        itemsRead == nullptr ? nullptr
                             : ordersLayout.read(work, ordersFile, "import_orders_file", error);
    if (ordersRead == nullptr) {
        ui.message(error);
        return -1;
    }
    // Both files need the order number: it ties lines to orders, sorts the row steps and is what
    // the check for repeats compares.
    if (ordersRead->schema().fieldIndex("ordernum") < 0 ||
        itemsRead->schema().fieldIndex("ordernum") < 0) {
        ui.message("The file layout has no ordernum column.");
        return -1;
    }
    // Only the orders are checked for repeats, as several lines may belong to one order. Each
    // later check runs only while `error` is empty, so the user sees the first fault found.
    error = repeatedOrderNumber(*ordersRead, ordersFile, ordersDbf);
    std::vector<Record> lines;
    std::vector<Record> orders;
    if (error.empty()) {
        error = stagingRecords(*itemsRead, registry.get(kImportItems), itemsFile, itemsDbf, lines,
                               steps.fromReadLine);
    }
    if (error.empty()) {
        error = stagingRecords(*ordersRead, registry.get(kImportOrders), ordersFile, ordersDbf,
                               orders, steps.fromReadOrder);
    }
    // The records hold all that staging needs, so the work tables are released before the staging
    // tables are opened.
    itemsRead.reset();
    ordersRead.reset();
    if (!error.empty()) {
        ui.message(error);
        return -1;
    }
    // The orders file goes first in the list: the run log is named after the first input, and the
    // day backups match their stems by position.
    return stageRecords(run, std::move(lines), std::move(orders), {ordersFile, itemsFile}, steps);
}

int stageRecords(ImporterRun& run, std::vector<Record> lines, std::vector<Record> orders,
                 std::vector<std::filesystem::path> inputs, const StagingSteps& steps) {
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    std::string error;
    platform::CardVault* vault = nullptr;
    // The vault is fetched before the staging tables are opened, so a missing vault stops the run
    // with the earlier rows still in place.
    if (holdsCardData(orders)) {
        vault = session.context().cardVault(error);
        if (vault == nullptr) {
            ui.message(error);
            return -1;
        }
    }
    if (!openStagingTables(session)) {
        return -1;
    }
    // Emptying happens inside the filling function and so in the same transaction: a store fault
    // in any step or append brings the earlier rows back.
    if (!fillStagingTables(session, [&](Table& itemsTable, Table& ordersTable) {
            emptyStagingTables(session);
            // All lines are handled before the first order, because eachOrder needs the complete
            // set to tell whether an order has lines.
            std::set<int64_t> lineOrders;
            for (size_t place : byOrderNumber(lines)) {
                if (steps.eachLine) {
                    steps.eachLine(lines[place]);
                }
                // Taken after eachLine, so a step that changes the line's order number is
                // reflected in the set.
                lineOrders.insert(platform::integerOf(lines[place].get("ordernum")));
            }
            // The steps ran in order of order number, but the rows are written in the order of the
            // vector, which is file order for records from stageImportFiles.
            itemsTable.appendAll(lines);
            for (size_t place : byOrderNumber(orders)) {
                if (steps.eachOrder) {
                    steps.eachOrder(orders[place], lineOrders);
                }
                // Comes after eachOrder, so a step such as keepCardDigits still sees the number as
                // the file gave it, and the digits it leaves in card_num are then masked before
                // the append.
                if (vault != nullptr) {
                    protectStagedCards(session, orders[place], *vault);
                }
            }
            ordersTable.appendAll(orders);
        })) {
        return -1;
    }
    // Recorded only after the fill has succeeded; on failure the run's inputs stay as they were.
    run.inputs = std::move(inputs);
    return 0;
}

// Sets the mark that selectedOrders counts for the confirmation.
void setImportFlag(Record& order) {
    order.set("import", Value(true));
}

void setReferenceNumber(Record& order, bool onlyWhenEmpty) {
    if (onlyWhenEmpty && !platform::alltrim(platform::textOf(order.get("refno"))).empty()) {
        return;
    }
    // Going through the integer drops padding and decimals: order number 1042 gives the text
    // "1042".
    order.set("refno", Value(std::to_string(platform::integerOf(order.get("ordernum")))));
}

// The order gets its source in every case, even when the key is blank or the adverts table cannot
// be had; only the added adverts row depends on those.
void setSourceKey(core::Session& session, Record& order, std::string_view key,
                  std::string_view description) {
    order.set("source", Value(std::string(key)));
    const std::string sought = platform::rtrim(key);
    if (platform::alltrim(sought).empty()) {
        return;
    }
    Table* adverts = core::dataSetTable(session, "adverts", "advert");
    if (adverts == nullptr) {
        return;
    }
    const Table::Position was = adverts->position();
    // A prefix match is enough: for the key "WEB" an existing advert "WEB04" counts as known and
    // no row is added. The seek and the append both move the table, hence the position saved
    // before and restored after.
    const bool known = adverts->seek(Value(sought), platform::SeekMode::Prefix);
    if (!known) {
        Record row(adverts->schema());
        row.set("advert", Value(sought));
        row.set("addate", Value(session.clock().today()));
        row.set("addesc", Value(std::string(description)));
        row.set("active", Value(true));
        (void)adverts->append(row);
    }
    adverts->restore(was);
}

// Only ever sets the two fields. An order that has lines keeps whatever pending and holdreason it
// already had.
void markLinelessOrder(Record& order, const std::set<int64_t>& lineOrders) {
    if (lineOrders.count(platform::integerOf(order.get("ordernum"))) == 0) {
        order.set("pending", Value(true));
        order.set("holdreason", Value(std::string(kNoItemsReason)));
    }
}

// The source is read before card_num is written, so the default, where both are the same field,
// cleans the number in place: "1234 5678" becomes "12345678".
void keepCardDigits(Record& order, std::string_view fromField) {
    order.set("card_num", Value(payments::NumbersOnly(platform::textOf(order.get(fromField)))));
}

// The SKU is put in upper case first because a blank item code takes it over: sku "ab-1" with no
// item gives "AB-1" in both, while an item "x9" becomes "X9" and stays.
void itemCodeFromSku(Record& line) {
    line.set("sku", Value(platform::upper(platform::textOf(line.get("sku")))));
    const std::string item = platform::upper(platform::textOf(line.get("item")));
    line.set("item",
             Value(platform::alltrim(item).empty() ? platform::textOf(line.get("sku")) : item));
}

void lineTextFromSkuList(core::Session& session, Record& line, std::string_view codeField) {
    // A line that brings its own text, or has no code to look up, leaves before the SKU table is
    // opened.
    if (!platform::alltrim(platform::textOf(line.get("desc"))).empty()) {
        return;
    }
    const std::string code = platform::alltrim(platform::textOf(line.get(codeField)));
    if (code.empty()) {
        return;
    }
    // The match is exact, unlike the one for adverts: the code "AB" must not pick up the text of
    // "ABC". When the table cannot be opened the line simply keeps its empty text.
    core::ApartTable skus = core::dataSetApart(session, "skus", "_imp", "item");
    if (skus == nullptr || !skus->seek(Value(code), platform::SeekMode::Exact)) {
        return;
    }
    line.set("desc", Value(platform::rtrim(platform::textOf(skus->get("desc")))));
}

// Stems and inputs are paired by position and the shorter list sets the end, so with two inputs
// and one stem only the orders file is moved. On 12 April the stem "ORD_" gives "ORD_0412.DBF",
// whatever extension the input had. The date is read once, so all files of a run carry the same
// day even across midnight.
void makeDayBackups(ImporterRun& run, const std::vector<std::string_view>& stems) {
    const platform::Date today = run.session.clock().today();
    for (size_t i = 0; i < run.inputs.size() && i < stems.size(); ++i) {
        (void)moveToBackup(run.inputs[i], dayBackupPath(run.inputs[i], stems[i], ".DBF", today));
    }
}

}  // namespace quorvane::import
