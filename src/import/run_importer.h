#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/column_layout.h"
#include "import/staging.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
class TableSchema;
}  // namespace quorvane::platform

namespace quorvane::import {

/// One run of an importer program: the process row it runs for, the input files its data
/// step chose and the run's log and batch number. Made by runImporter and handed to the
/// importer's data step and backups.
struct ImporterRun {
    explicit ImporterRun(core::Session& session) : session(session) {}

    core::Session& session;
    /// The process row (`import_orders_programs`) current when the program started.
    int64_t processRecno = 0;
    std::string process;     // its name
    std::string importdir;   // the import folder
    std::string sourcecode;  // as stored; the engine gets it upper-cased
    bool importDbf = false;  // `import_dbf`: the file kind when no file-type window asks
    /// The files the data step staged from, the orders file first: the run log is named
    /// after it, and the backups move them after the engine ran.
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path logFile;  // logfile
    int64_t batchNumber = 0;        // ln_import_batch_number, 0 until taken
    std::string progressNote;       // the importer's progress note
};

/// What one importer program is made of: its texts, its data step and its backups.
struct Importer {
    /// The progress note shown for the whole run (" Importing proxy orders data ... ").
    std::string progressNote;
    /// The kind word of the cancel message: "Proxy" gives "Proxy order import process
    /// cancelled.".
    std::string kindWord;
    /// The cancel message in full, for an importer that words it otherwise ("Order import
    /// process cancelled."); empty forms it from the kind word.
    std::string cancelText;
    /// The wording of the staging check.
    StagingWording wording = StagingWording::General;
    /// Chooses the input files and stages them, recording them in `run.inputs` (orders
    /// file first; stageImportFiles does). 0 when the staging tables hold the new rows; -1 when the
    /// run is to stop, after the step has shown its own message (the staging tables then keep their
    /// earlier rows).
    std::function<int(ImporterRun& run)> dataStep;
    /// Moves the inputs to their backup names; run only when the engine ran. A backup name
    /// already taken leaves that input where it is.
    std::function<void(ImporterRun& run)> backups;
    /// The confirmation asked before the engine runs, for `selected` of `total` staged
    /// orders, with the staging tables open; empty asks importConfirmText.
    std::function<std::string(ImporterRun& run, int64_t selected, int64_t total)> confirmText;
    /// The run log of the run's inputs; empty names it after the orders file (runLogPath).
    std::function<std::filesystem::path(ImporterRun& run)> logPath;
};

/// The common path of every importer program that stages orders: the staging check, the
/// offer to finish an interrupted run, the progress note, the data step, the run log, the
/// review grid, the batch number, the confirmation, the engine, the backups and the
/// closing of the staging tables. Run with the process row current in
/// `import_orders_programs`. 1 when the staging tables are missing or the review was
/// cancelled; 0 in every other case (the caller does not use it).
[[nodiscard]] int runImporter(core::Session& session, const Importer& importer);

/// The cancel message of step 8: the kind word and " order import process cancelled.".
[[nodiscard]] std::string importCancelledText(std::string_view kindWord);
/// The confirmation of step 10 for `selected` of `total` staged orders.
[[nodiscard]] std::string importConfirmText(int64_t selected, int64_t total);
inline constexpr std::string_view kNoBatchNumberText =
    "ERROR: Unable to get a unique batch number for import";

// --- choosing the input files -----------------------------------------------------------

/// Shows `note`, then the file-open dialog in the import folder with `text` and the filter
/// (`pattern` such as "*.dbf"). A cancelled dialog shows "Import aborted." and gives
/// nullopt. The run's progress note is shown again afterwards.
[[nodiscard]] std::optional<std::filesystem::path> chooseInputFile(ImporterRun& run,
                                                                   std::string_view note,
                                                                   std::string_view text,
                                                                   std::string_view pattern);

/// The note of the progress of the run `run` belongs to, shown again after a file note.
void showProgressNote(ImporterRun& run);

// --- staging ------------------------------------------------------------------------------

/// A layout that reads a DBF table into the staging layout of `stagingTable`
/// ("import_orders" or "import_items"): every staging field read from the file's field of
/// its name (a field the file lacks reads empty, fields the staging table lacks are
/// ignored), each checked against the staging field's type and width. The hidden columns of
/// the card numbers' safe forms are not read from files.
[[nodiscard]] ColumnLayout stagingDbfLayout(core::Session& session, std::string_view stagingTable);

/// The standard row steps the data steps apply to the staged records before they are
/// written. Each runs inside the staging's transaction and may read tables; none asks.
struct StagingSteps {
    /// For each staged line, in order of `ordernum` (file order within an order).
    std::function<void(platform::Record& line)> eachLine;
    /// For each staged order, in order of `ordernum`; `lineOrders` holds the order numbers
    /// the staged lines carry.
    std::function<void(platform::Record& order, const std::set<int64_t>& lineOrders)> eachOrder;
    /// For each staged line and order as it is made from the row of the read file (a work
    /// table of the layout, positioned on that row), before the row steps: the columns of a
    /// layout that are no staging fields reach the staged record this way.
    std::function<void(platform::Table& read, platform::Record& line)> fromReadLine;
    std::function<void(platform::Table& read, platform::Record& order)> fromReadOrder;
};

/// Reads the items and orders files through their layouts into work tables of the session,
/// checks that no two orders carry one `ordernum`, and only then, holding the staging
/// tables exclusively, empties them and fills `import_items` then `import_orders` from the
/// work tables by field name, applying `steps`; card numbers and security codes are staged
/// through the vault (masks in the fields). All of the writing is one transaction. 0 when
/// staged, with the two files recorded as the run's inputs (orders first); -1 after a
/// message naming the file and line(s) at fault (or the open failure), with the staging
/// tables as they were.
[[nodiscard]] int stageImportFiles(ImporterRun& run, const ColumnLayout& itemsLayout,
                                   const std::filesystem::path& itemsFile,
                                   const ColumnLayout& ordersLayout,
                                   const std::filesystem::path& ordersFile,
                                   const StagingSteps& steps);

/// The second half of stageImportFiles, for a data step that builds its staging records
/// itself from files it has read whole and checked: holding the staging tables exclusively,
/// empties them and fills `import_items` then `import_orders` with the records, applying
/// `steps` and keeping card numbers and security codes through the vault, all in one
/// transaction. 0 when staged, with `inputs` (orders file first) recorded as the run's inputs;
/// -1 after a message, with the staging tables as they were.
[[nodiscard]] int stageRecords(ImporterRun& run, std::vector<platform::Record> lines,
                               std::vector<platform::Record> orders,
                               std::vector<std::filesystem::path> inputs,
                               const StagingSteps& steps);

/// The rows of a read file (a work table of a ColumnLayout, with its line column) as
/// staging records of `schema`, fields by name, the card numbers' safe forms and the
/// engine's outcome columns left out: "" or the fault naming the line of the first value the
/// staging field cannot hold.
/// `fromRead`, when given, is called with `read` on each row and the record made of it.
[[nodiscard]] std::string stagingRecords(
    platform::Table& read, const platform::TableSchema& schema, const std::filesystem::path& file,
    bool dbf, std::vector<platform::Record>& rows,
    const std::function<void(platform::Table& read, platform::Record& row)>& fromRead = {});

/// The places of staged `rows` in order of `ordernum`, file order kept within one number:
/// the order in which the row steps see them.
[[nodiscard]] std::vector<size_t> byOrderNumber(const std::vector<platform::Record>& rows);

/// The check of a read orders file (a work table of a ColumnLayout, with its line column):
/// "" when every `ordernum` is on one line only; else the fault naming the file and both
/// lines of the first number found twice.
[[nodiscard]] std::string repeatedOrderNumber(platform::Table& orders,
                                              const std::filesystem::path& file, bool dbf);
/// The same check over the order numbers a data step made itself, each with the line (or
/// record) it came from, in file order.
[[nodiscard]] std::string repeatedOrderNumber(
    const std::vector<std::pair<int64_t, int64_t>>& numbers, const std::filesystem::path& file,
    bool dbf);

/// Standard row step *import flag*: `import` = true.
void setImportFlag(platform::Record& order);
/// Standard row step *reference number*: `refno` = `ordernum` as a whole number without
/// blanks; with `onlyWhenEmpty` only where `refno` is empty.
void setReferenceNumber(platform::Record& order, bool onlyWhenEmpty);
/// Standard row step *source key*: `source` = `key`; when the key is not empty and no
/// `adverts` row's `advert` begins with it, a row is added (`addate` today, `addesc` =
/// `description`, active).
void setSourceKey(core::Session& session, platform::Record& order, std::string_view key,
                  std::string_view description);
/// Standard row step *lineless order*: no staged line with the order's number sets
/// `pending` and the hold reason "No items found in import file for this order".
void markLinelessOrder(platform::Record& order, const std::set<int64_t>& lineOrders);
inline constexpr std::string_view kNoItemsReason = "No items found in import file for this order";
/// Standard row step *card digits*: `card_num` = the digits of `fromField`.
void keepCardDigits(platform::Record& order, std::string_view fromField = "card_num");
/// Standard row step *item code from SKU*: `sku` and `item` in upper case, then `item` =
/// `sku` where `item` is empty.
void itemCodeFromSku(platform::Record& line);
/// Standard row step *line text from the SKU list*: an empty `desc` gets the `skus.desc` of
/// the catalog item whose item code equals the line's `codeField` ("sku" or "item");
/// no match leaves it empty.
void lineTextFromSkuList(core::Session& session, platform::Record& line,
                         std::string_view codeField);

// --- backups ------------------------------------------------------------------------------

/// Day backups: input i is moved to `stems[i]` + MMDD + ".DBF" in its own folder (today's
/// date), unless that name is taken.
void makeDayBackups(ImporterRun& run, const std::vector<std::string_view>& stems);

}  // namespace quorvane::import
