#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/table_grid.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::import {

class ImporterRegistry;

inline constexpr std::string_view kNoProgramText =
    "An import program has not been established for this process!";
inline constexpr std::string_view kFolderInvalidText = " is invalid - please reenter.";
inline constexpr std::string_view kBatchMissingText =
    " Error 343!  Import batch record not found! ";
inline constexpr std::string_view kChooserTooltip = "Double-click to run process";
/// The review's bucket text of an imported order.
inline constexpr std::string_view kImportedBucket = "Imported";
/// The report of a batch's orders printed from the batch details.
inline constexpr std::string_view kBatchOrdersLayout = "orders_report_general";
/// The client whose batch window has "Item Mapping" (hook 15).
inline constexpr int kItemMappingClient = 64;
inline constexpr int kItemMappingHook = 15;
/// The client with a batch window of its own.
inline constexpr int kSeventhMoorClient = 34;

/// The chooser's heading line above its four columns.
[[nodiscard]] std::string chooserHeading();

/// One line of the chooser: a process row.
struct ProcessLine {
    int64_t recno = 0;
    std::string process;  // the first 30 characters
    std::string lastrun;  // date and time text, empty when never run
    int64_t lastimport = 0;
    int64_t total = 0;
};

/// The history line of one batch row: the number left-aligned in 10, a blank, the date and
/// time, then the five counters right-aligned in 10, each after one blank.
[[nodiscard]] std::string batchHistoryLine(const platform::Table& batches);

/// Rebuilds the history `batch_details` of a source from `import_orders_batches`: rows not deleted
/// whose `source` equals `sourcecode` without regard to case or trailing blanks, newest batch
/// first. An open `batch_details` gets the new rows in place of its old ones. Returns the table, on
/// its first row.
platform::Table& buildBatchHistory(core::Session& session, std::string_view sourcecode);

/// The calls the batch screens make into other subsystems: the launcher passes the standard
/// ones, tests scripted ones.
struct ImportBatchCalls {
    /// The order quick review over `order_review_orders_temp` in a mode ("REVIEW").
    std::function<void(core::Session&, std::string_view mode)> review;
};

/// The process chooser `import_orders_programs` ("Select Order Import Process"): the process
/// rows in `process` order; a double-click opens the process's batch window.
class ImportProcessChooser : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "import_orders_programs";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kCaption = "Select Order Import Process";

    ImportProcessChooser(core::Session& session, const ImporterRegistry& importers,
                         ImportBatchCalls calls = {});

    const std::vector<ProcessLine>& lines() const { return m_lines; }
    /// "Browse (QX Only)" and "Browse Settings Table": the support login in debug mode only.
    [[nodiscard]] bool supportButtonsVisible() const { return m_support; }

    /// A double-click on line `index`: the no-program message, or the batch window (client
    /// 34's own) on the row; the lines are read again afterwards.
    void run(size_t index);
    /// The editable raw views of `import_orders_programs` and `settings_import_orders`.
    void browsePrograms();
    void browseSettings();
    void exit() { close(); }

private:
    void readLines();

    core::Session& m_session;
    const ImporterRegistry& m_importers;
    ImportBatchCalls m_calls;
    std::vector<ProcessLine> m_lines;
    bool m_support = false;
};

/// One drop-down entry: the value stored and the texts shown.
struct ChoiceEntry {
    std::string value;
    std::string text;
    std::string description;
};

/// The batch window `import_orders_batches` ("Import Orders") of one process row: its batch
/// history, its defaults written straight into the row, and "Import New Orders", which runs
/// the row's registered importer program. Client 34's `import_orders_batches_7thmoor` is the
/// same window.
class ImportBatches : public platform::ScreenModel {
public:
    static constexpr std::string_view kStandardForm = "import_orders_batches";
    static constexpr std::string_view kSeventhMoorForm = "import_orders_batches_7thmoor";
    static constexpr std::array<std::string_view, 2> kFormNames{kStandardForm, kSeventhMoorForm};
    std::string_view formName() const override { return m_formName; }
    static constexpr std::string_view kCaption = "Import Orders";
    static constexpr std::string_view kHistoryCaption = " Import Batch History";
    static constexpr std::string_view kFolderTitle = "Select Folder";

    /// The window on process row `recno` of `import_orders_programs` (positioned there).
    ImportBatches(core::Session& session, const ImporterRegistry& importers, int64_t recno,
                  std::string_view formName = kStandardForm, ImportBatchCalls calls = {});
    ~ImportBatches() override;

    /// "Import " and the process name with each word capitalised.
    const std::string& title() const { return m_title; }
    /// The history's display lines, newest first (the rows of `batch_details`).
    const std::vector<std::string>& historyLines() const { return m_history; }

    /// The import folder, upper case, as shown.
    [[nodiscard]] std::string importdirShown() const;
    std::string salesId() const;
    std::string catnum() const;
    std::string advert() const;
    std::string impCode() const;
    /// The catalogs by title and the source keys by description.
    const std::vector<ChoiceEntry>& catalogs() const { return m_catalogs; }
    const std::vector<ChoiceEntry>& adverts() const { return m_adverts; }
    [[nodiscard]] bool itemMappingVisible() const;

    /// Each default is written into the process row at once.
    void setSalesId(std::string_view text);
    void chooseCatalog(std::string_view catnum);
    void setAdvert(std::string_view key);
    void setImpCode(std::string_view text);
    /// "Default Import File Location": the folder chooser; a cancel changes nothing.
    void chooseFolder();

    /// "Import New Orders": the folder check, then the registered program of `program`
    /// ("This function is currently unavailable." for a name none registered); the history
    /// is rebuilt afterwards.
    void importNewOrders();
    /// True when the last run sent the focus to the folder field (else to the history).
    [[nodiscard]] bool focusOnFolder() const { return m_focusFolder; }
    /// "Item Mapping": client 64's custom program of hook 15, when one is mapped.
    void itemMapping();
    /// Choosing history line `index`: the batch details of that batch.
    void openDetails(size_t index);
    void exit() { close(); }

private:
    platform::Table& row() const;
    std::string field(std::string_view name) const;
    void write(std::string_view name, std::string value);
    void rebuildHistory();

    core::Session& m_session;
    const ImporterRegistry& m_importers;
    std::string m_formName;
    ImportBatchCalls m_calls;
    int64_t m_recno = 0;
    std::string m_title;
    std::vector<std::string> m_history;
    std::vector<ChoiceEntry> m_catalogs;
    std::vector<ChoiceEntry> m_adverts;
    bool m_focusFolder = false;
};

/// The values the batch details show; zero numbers as empty texts.
struct BatchDetailsValues {
    int64_t batchnum = 0;
    std::string batchnumText;
    std::string impdate;
    std::string importedText;
};

/// The batch details `import_orders_batch_details` ("Import Orders Batch Details") of the
/// current `batch_details` row: its review and its printed list, card numbers blanked.
class ImportBatchDetails : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "import_orders_batch_details";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kCaption = "Import Orders Batch Details";

    ImportBatchDetails(core::Session& session, BatchDetailsValues values, ImportBatchCalls calls);
    ~ImportBatchDetails() override;

    const BatchDetailsValues& values() const { return m_values; }
    /// Review: `order_review_orders_temp` of the batch's orders, then the quick review.
    void review();
    /// Print: `ImpTempOrds` of the batch's orders and `orders_report_general` in preview.
    void print();
    void exit() { close(); }

private:
    core::Session& m_session;
    BatchDetailsValues m_values;
    ImportBatchCalls m_calls;
    std::string m_selectedBefore;
};

/// Reads the batch of the current `batch_details` row; shows the Error 343 message and
/// returns false when `import_orders_batches` has no row of that number.
[[nodiscard]] bool batchDetailsValues(core::Session& session, BatchDetailsValues& values);

/// `order_review_orders_temp` of the orders of an import batch: customer name and address,
/// every order field with its card numbers blanked, bucket "Imported", count 1. Returns its
/// row count.
int64_t buildBatchReviewOrders(core::Session& session, int64_t impbatch);
/// `ImpTempOrds` of the orders of an import batch in order-number order, with the customer's
/// first and last name, card numbers blanked.
platform::Table& buildBatchOrders(core::Session& session, int64_t impbatch);

/// The raw editable views of the chooser for the support login.
class ImportProgramsBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kProgramsForm = "import_orders_programs_browse";
    static constexpr std::string_view kSettingsForm = "settings_import_orders_browse";
    static constexpr std::array<std::string_view, 2> kFormNames{kProgramsForm, kSettingsForm};
    ImportProgramsBrowse(core::Session& session, std::string_view formName, std::string alias);
};

/// The module `Import_Orders_Programs`: the chooser.
void Import_Orders_Programs(core::Session& session, const ImporterRegistry& importers,
                            ImportBatchCalls calls = {});

/// Registers `orders_report_general`.
void registerImportProcessLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::import
