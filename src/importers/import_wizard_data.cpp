/*
 * Runs the conversion from the screen's buttons to its end. import_wizard_data makes sure the
 * staging tables exist, has a new run read and stage the chosen files or a resumed run reuse the
 * staged rows, takes a batch number, and then starts the product, customer and order steps. These
 * steps share one WizardRun, which carries the choices, the customer work table, the batch and the
 * stopped flag. The batch number has to be set before them because the records they write carry
 * it. Paths that fail or stop before the end close the tables through closeWizardTables.
 */
#include "importers/import_wizard_data.h"

#include <fstream>
#include <optional>
#include <utility>

#include "core/audit_log.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "importers/import_wizard_run.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::importers {

namespace wizard {

// Opens, appends and closes for each line, so nothing is held open between calls. With an empty
// path the line is dropped. Binary mode keeps "\r\n" from becoming "\r\r\n" on Windows.
void WizardRun::logLine(std::string_view text) const {
    if (!log.empty()) {
        std::ofstream(log, std::ios::app | std::ios::binary) << text << "\r\n";
    }
}

void closeWizardTables(WizardRun& run) {
    import::CloseImportTables(run.session);
    (void)run.session.closeArea(kImportCusts);
    (void)run.session.closeArea(kImportSkus);
    // This frees the work table, so no reference to one of its rows may be used afterwards.
    run.customers.reset();
}

}  // namespace wizard

namespace {

namespace fs = std::filesystem;
using platform::Value;
using wizard::WizardFile;
using wizard::WizardFiles;
using wizard::WizardRun;

constexpr std::string_view kProgram = "import_wizard_data";
constexpr std::string_view kTextFiles = "*.ASC";
constexpr std::string_view kTableFiles = "*.DBF";

/// The four staging tables are in the data set; otherwise the message, and false.
bool wizardStagingPresent(core::Session& session) {
    // The database may be null; `present` then starts as false, and the && in the loop keeps
    // `data` from being dereferenced.
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    const platform::SchemaRegistry& registry = session.store().registry();
    bool present = data != nullptr;
    for (std::string_view name :
         {import::kImportOrders, import::kImportItems, wizard::kImportCusts, wizard::kImportSkus}) {
        const platform::TableSchema* schema = registry.find(name);
        present = present && schema != nullptr && data->hasTable(*schema);
    }
    if (!present) {
        session.ui().message(
            "Files required for this procedure are not available.\r\rcontact system "
            "administrator.");
    }
    return present;
}

/// One file dialog of the input step with its note; nullopt after "Import aborted.".
std::optional<fs::path> chooseFile(core::Session& session, std::string_view note,
                                   std::string_view label, std::string_view pattern,
                                   bool abortWhenEmpty = true) {
    // The note stays up while the dialog is open and is cleared before a message can appear. A
    // blank name counts as a cancelled dialog. With abortWhenEmpty false the caller reports the
    // missing choice itself.
    platform::Ui& ui = session.ui();
    ui.showWait(std::string(note));
    const std::optional<std::string> chosen = ui.openFile(
        std::string(label), session.currentFolder(), {{std::string(label), std::string(pattern)}});
    ui.clearWait();
    if (!chosen || platform::alltrim(*chosen).empty()) {
        if (abortWhenEmpty) {
            ui.message(std::string(import::kImportAbortedText));
        }
        return std::nullopt;
    }
    return fs::path(*chosen);
}

/// The staging tables held for the run.
bool holdStagingTables(core::Session& session) {
    // Stops at the first table that cannot be held and leaves those already open as they are;
    // import_wizard_data closes them when it sees the failure.
    if (!import::openStagingTables(session)) {
        return false;
    }
    for (std::string_view name : {wizard::kImportCusts, wizard::kImportSkus}) {
        if (import::holdDataSetTable(session, name, kProgram) == nullptr) {
            return false;
        }
    }
    return true;
}

std::optional<fs::path> chooseCustomerTable(core::Session& session) {
    return chooseFile(session, "Select the Wizard Customer (All) table.",
                      "Wizard Customer (All) table", kTableFiles);
}

std::optional<fs::path> chooseItemsFile(core::Session& session, bool abortWhenEmpty) {
    return chooseFile(session, "Select the Wizard Items file.", "Wizard Items (ASCII) file",
                      kTextFiles, abortWhenEmpty);
}

/// get_wizard_data: the questions and dialogs of a new run, every file read whole, then the
/// staging tables filled at once. False after the message; nothing has been written then.
bool getWizardData(WizardRun& run) {
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    // The question is put to everyone, but a Yes counts for the login "QX" alone. The sample
    // limits bill-to, item and order rows by order number; products and customers are read in
    // full.
    const bool sample =
        ui.yesno("Use small sample set for this import?") && session.login.lastid == "QX";
    std::optional<fs::path> products;
    // Without products files.products stays null, and stageWizardFiles then leaves the staged
    // products alone.
    if (run.products) {
        products = chooseFile(session, "Select the Wizard Products (skus) file.",
                              "Wizard Products (ASCII) file", kTextFiles);
        if (!products) {
            return false;
        }
    }
    // The customer, bill-to, orders and first items files are chosen before a table is held or a
    // file read, so cancelling one of these dialogs costs nothing.
    const std::optional<fs::path> customers = chooseCustomerTable(session);
    if (!customers) {
        return false;
    }
    const std::optional<fs::path> billTo =
        chooseFile(session, "Select the Wizard Customer (Bill-To) file.",
                   "Wizard Customer (Bill-To) file", kTextFiles);
    if (!billTo) {
        return false;
    }
    const std::optional<fs::path> ordersFile = chooseFile(session, "Select the Wizard Orders file.",
                                                          "Wizard Orders (ASCII) file", kTextFiles);
    if (!ordersFile) {
        return false;
    }
    std::optional<fs::path> itemsFile = chooseItemsFile(session, true);
    if (!itemsFile) {
        return false;
    }
    // The staging tables are held before the first file is read, so a run that cannot have them
    // ends before the long part. A true result from readCustomerTable can also mean that the user
    // agreed to go on without customers.
    if (!holdStagingTables(session) || !wizard::readCustomerTable(run, *customers)) {
        return false;
    }
    WizardFiles files;
    if (products) {
        const platform::WaitNotice wait(ui, " Appending data from the PRODUCTS file... ");
        files.products =
            wizard::readWizardFile(session, WizardFile::Products, *products, "wizard_products");
        if (files.products == nullptr) {
            return false;
        }
    }
    {
        const platform::WaitNotice wait(ui, " Appending data from the CUSTOMER (Bill-To) file... ");
        files.billTo =
            wizard::readWizardFile(session, WizardFile::BillTo, *billTo, "wizard_billto");
        if (files.billTo == nullptr) {
            return false;
        }
    }
    std::string names;
    // Each pass reads one items file and then asks for another. The count in the alias gives every
    // file its own work table (wizard_items0, wizard_items1 and so on), since all of them stay
    // open until staging.
    while (true) {
        {
            const platform::WaitNotice wait(ui, " Appending data from the ITEMS file... [" +
                                                    itemsFile->filename().string() + "]");
            auto items =
                wizard::readWizardFile(session, WizardFile::Items, *itemsFile,
                                       "wizard_items" + std::to_string(files.items.size()));
            if (items == nullptr) {
                return false;
            }
            files.items.push_back(std::move(items));
        }
        names += (names.empty() ? "" : ", ") + itemsFile->filename().string();
        std::optional<fs::path> next;
        // A Yes followed by a cancelled dialog shows the message and asks again; answering No is
        // the way out with `next` still empty, which ends the outer loop.
        while (!next) {
            if (!ui.yesno("Append from another items file? Already imported:  " + names)) {
                break;
            }
            next = chooseItemsFile(session, false);
            if (!next) {
                ui.message("No Wizard items file was chosen.");
            }
        }
        if (!next) {
            break;
        }
        itemsFile = next;
    }
    {
        const platform::WaitNotice wait(ui, " Appending data from the ORDERS file... ");
        files.orders =
            wizard::readWizardFile(session, WizardFile::Orders, *ordersFile, "wizard_orders");
        if (files.orders == nullptr) {
            return false;
        }
    }
    return wizard::stageWizardFiles(run, files, sample);
}

/// get_wizard_data_resume: the customer table only; the staged rows as they stand, but for
/// those made for prospects.
bool getWizardDataResume(WizardRun& run) {
    core::Session& session = run.session;
    // The order of the tests matters: the staging tables are held before the customer table is
    // read, and a failure in either leaves the staged orders untouched.
    const std::optional<fs::path> customers = chooseCustomerTable(session);
    if (!customers || !holdStagingTables(session) || !wizard::readCustomerTable(run, *customers)) {
        return false;
    }
    const platform::WaitNotice wait(session.ui(),
                                    " Deleting prospect names from IMPORT_ORDERS table... ");
    platform::Table& staged = *session.area(import::kImportOrders);
    // One transaction covers the deletions, so a failure part way does not leave some of the
    // prospect rows gone and others still staged.
    platform::Transaction tx(staged.database().connection());
    for (staged.goTop(); !staged.eof(); staged.skip()) {
        if (platform::logicalOf(staged.get("new_cust"))) {
            staged.deleteRecord();
        }
    }
    tx.commit();
    // The loop ends past the last row, so the cursor is put back for the step that walks the
    // orders next.
    staged.goTop();
    return true;
}

}  // namespace

void import_wizard_data(core::Session& session, bool products, bool resume, bool matchAll,
                        bool historical) {
    platform::Ui& ui = session.ui();
    if (historical) {
        // A Yes makes the historical orders and returns before the staging tables are checked or a
        // WizardRun exists, so this path needs neither.
        if (ui.yesno("Check for discrepancies between customer gross and total of all orders "
                     "(This will automatically create orders if differences are found)?")) {
            const int64_t made = Historical_Wizard_Orders(session);
            ui.message(std::to_string(made) + " orders were created.");
            return;
        }
    }
    if (!wizardStagingPresent(session)) {
        return;
    }
    WizardRun run(session);
    run.products = products;
    run.resume = resume;
    run.matchAll = matchAll;
    {
        const platform::WaitNotice wait(ui, " Importing Wizard data ... ");
        if (!(resume ? getWizardDataResume(run) : getWizardData(run))) {
            wizard::closeWizardTables(run);
            return;
        }
    }
    (void)core::loginLogFolder(session, session.dataSet.tempdir);
    // A result of zero or less means no number was had. Up to here the staging tables are the ones
    // filled, so ending now leaves customers and orders as they were.
    run.batch = core::GetRecNo(session, "orders", "impbatch");
    if (run.batch <= 0) {
        ui.message("ERROR: Unable to get a unique batch number for import");
        wizard::closeWizardTables(run);
        return;
    }
    // The log path is set just here; logLine calls before this point would write nothing.
    run.log = fs::path(session.dataSet.tempdir) / "Wizard_import.log";
    run.logLine(" Wiz import batch #:  " + platform::padLeft(std::to_string(run.batch), 10));
    platform::Table& batches = core::storedTable(session, "import_orders_batches");
    // The batch row is written ahead of the customers that refer to it through impbatchno, and it
    // stays when the run stops later.
    platform::Record batch(batches.schema());
    batch.set("batchnum", Value(run.batch));
    batch.set("source", Value(std::string("Wizard")));
    batch.set("impdate", Value(session.clock().now()));
    batch.set("comments", Value(std::string(" Imported from the Wizard data import section ")));
    batch.set("importedby", Value(session.login.lastid));
    (void)batches.append(batch);

    // import_data: products, customers, then the orders and the end of the run.
    if (run.products) {
        wizard::import_skus(run);
    }
    wizard::importCustomers(run);
    if (!run.stopped) {
        wizard::matchOrders(run);
    }
    // Tested again because matching the orders can stop the run too. A stopped run gives up its
    // locks and tables here; a finished one is handed to endOfRun.
    if (run.stopped) {
        session.locks().releaseAll();
        wizard::closeWizardTables(run);
    } else {
        wizard::endOfRun(run);
    }
    // chooseFile starts its dialogs in the current folder, so the next run from the same screen
    // begins in the temp folder.
    session.setCurrentFolder(session.dataSet.tempdir);
}

// The choices are read when the button is pressed, so one open screen can start several runs with
// different settings.
void ImportWizardData::importButton() {
    import_wizard_data(m_session, m_products, m_resume, m_matchAll, false);
}

void ImportWizardData::historicalButton() {
    import_wizard_data(m_session, m_products, m_resume, m_matchAll, true);
}

void registerWizardModules(core::Modules& modules) {
    // The Import / Export panel's "Import Wizard Data".
    modules.add(kWizardModule, [](core::Session& session, const std::vector<platform::Value>&) {
        // The form is a local variable and lasts no longer than this call, so nothing may keep a
        // reference to it after show returns.
        ImportWizardData form(session);
        session.screens().show(form);
    });
}

}  // namespace quorvane::importers
