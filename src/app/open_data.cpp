#include "app/open_data.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "config/data_sets.h"
#include "config/print_defaults.h"
#include "config/settings.h"
#include "core/folders.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "inventory/departments.h"
#include "inventory/sku_cursors.h"
#include "inventory/sku_work_tables.h"
#include "maintenance/new_data_set.h"
#include "marketing/catalogs.h"
#include "marketing/source_key_lookup.h"
#include "maintenance/table_structure_check.h"
#include "receivables/terms.h"
#include "shipping/ship_methods.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"
#include "platform/ui/ui.h"

namespace quorvane::app {

using core::ArmedHandler;
using core::ModeClause;
using core::Session;
using core::SessionEnd;

using platform::Database;
using platform::Record;
using platform::StoreError;
using platform::StoreErrorCode;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

constexpr std::string_view kProcedure = "opendata";
constexpr int kCompactBackColor = 8388608;
constexpr std::string_view kSourceKeys = "temp_source_keys_for_advtlkup";

/// A table to open and the order to give it.
struct TableStep {
    std::string_view name;
    std::string_view tag;
};

// Rows 3 to 9 of the installation tables, in the order they are opened.
constexpr TableStep kInstallationTables[] = {
    {"cfg", ""},
    {"manual", "number"},
    {"zipcodes", "zipcode"},
    {"datasets", ""},
    {"look_and_feel_default_settings", ""},
    {"cpstypes", "type"},
    {"switches", "clinum"},
};

// The business tables every module expects open (rows 13 to 21), in their order.
constexpr TableStep kBusinessTables[] = {
    {"payments", ""},
    {"source", ""},
    {"country", ""},
    {"salestax", ""},
    {"saledept", ""},
    {"ocords", ""},
    {"orvello", ""},
    {"orvlcust", ""},
    {"itemlots", ""},
    {"recnos", ""},
    {"custdups", ""},
    {"custcmts", ""},
    {"dailyspc", ""},
    {"fdxtknos", ""},
    {"giftcert", ""},
    {"crosssll", ""},
    {"cskeywd", ""},
    {"miscbtch", ""},
    {"bom", ""},
    {"demograf", ""},
    {"advrtsku", ""},
    {"webshipv", ""},
    {"vendor", ""},
    {"porders", ""},
    {"poitems", ""},
    {"orders_to_check", ""},
    {"exp2dvp", ""},
    {"import_orders_programs", "PROCESS"},
    {"yahoo_shipmeth", "Yahoo_Ship"},
    {"import_orders_batches", "batchnum"},
    {"terms", "termsdesc"},
    {"catalogs_sent_to_custs", ""},
    {"customer_purchase_types", ""},
    {"ticklers", ""},
    {"payment_on_account", ""},
    {"export_orders_programs", "process"},
    {"export_orders_batches", "batchnum"},
    {"quickbooks_accounts", ""},
    {"close_po_reasons", ""},
    {"demographic_options", ""},
    {"demographics", ""},
    {"inventory", ""},
    {"potential_duplicates", ""},
    {"not_duplicates", ""},
    {"revision_history", ""},
    {"warehouse_locations", ""},
    {"warehouses", ""},
    {"catalogs", ""},
    {"clubs", ""},
    {"clubitem", ""},
    {"clubinfo", ""},
    {"skumast_more_data", ""},
    {"invoice_batches", ""},
    {"invoice_batches_info", ""},
    {"skus_sold", ""},
    {"purchase_order_batches", ""},
    {"purchase_order_batches_info", ""},
    {"coupons", ""},
    {"shipmeth", ""},
};

/// A table of the settings and log tables, or one the opening only opens (`create` false).
struct CreatedTable {
    std::string_view name;
    bool create = true;
    bool onlyWhenNotOpen = false;
};

// The settings and log tables newer modules need, in the order they are looked for. Which
// client code a client's own table belongs to is the registry's to say.
constexpr CreatedTable kCreatedTables[] = {
    {"settings_ccbatch"},
    {"settings_import_orders"},
    {"settings_replenishment_clubs"},
    {"reasons_for_refund_and_zv_orders"},
    {"bo_release_log"},
    {"form_settings"},
    {"exp2dvp_exceptions"},
    {"salestax_by_county", false},
    {"salestax_county_zipcodes", false},
    {"Drop_Shipment_Log"},
    {"settings_starship"},
    {"settings_merge_purge"},
    {"Inventory_Log"},
    {"orders_kbt_marketing"},
    {"orders_with_declined_cc"},
    {"replenishment_club_exceptions"},
    {"merchant_accounts"},
    {"orders_ruddock"},
    {"settings_batch_printing", true, true},
    {"orders_more_fields"},
};

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

void open(Session& session, std::string_view name, std::string_view folder = {},
          std::string_view tag = {}) {
    OPENTABLE(session, name, folder, ModeClause::SHARED, tag, kProcedure);
}

/// The search path: the data folder first, then the folders of `pathstring`.
void setSearchPath(Session& session) {
    session.searchPath.clear();
    session.searchPath.push_back(session.dataSet.datadir);
    std::string_view rest = session.dataSet.pathstring;
    while (!rest.empty()) {
        size_t semicolon = rest.find(';');
        std::string part = platform::alltrim(rest.substr(0, semicolon));
        if (!part.empty()) {
            session.searchPath.push_back(part);
        }
        rest =
            semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    }
}

/// The data set's own database, or nullptr when the folder is none of the store's.
Database* dataSetDatabase(Session& session) {
    Database* db = readableFolderDatabase(session, session.dataSet.datadir);
    if (db == nullptr || db->kind() != platform::DatabaseKind::DataSet ||
        !db->tablePrefix().empty()) {
        return nullptr;
    }
    return db;
}

/// Puts `datasets` on the row of a folder; false (at its end) when there is none.
bool findDataSetRow(Session& session, std::string_view folder) {
    Table* datasets = session.area("datasets");
    if (datasets == nullptr) {
        return false;
    }
    const std::string wanted = folderKey(session, folder);
    for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
        if (!wanted.empty() && folderKey(session, datasets->get("directory").text()) == wanted) {
            return true;
        }
    }
    return false;
}

/// The user's row of `logins` read again (another screen may have written it).
void refreshUserRow(Session& session) {
    Table* logins = session.area("logins");
    if (logins == nullptr) {
        return;
    }
    if (!logins->eof()) {
        logins->refresh();
        return;
    }
    std::string order = logins->order();
    if (logins->setOrder("sales_id")) {
        (void)logins->seek(Value(session.login.lastid), platform::SeekMode::Exact);
        Table::Position here = logins->position();
        (void)logins->setOrder(order);
        logins->restore(here);
    }
}

void setMainWindowTitle(Session& session, const std::string& title) {
    platform::MainWindowLook look = session.screens().mainWindow();
    look.title = title;
    session.screens().setMainWindow(look);
}

void remoteCursorFailed(Session& session, const std::string& cursor) {
    platform::SystemBox box;
    box.text = "Could not create remote cursor: " + cursor + "   " + std::string(kProcedure);
    box.title = "Quorvane";
    (void)session.ui().systemBox(box);
}

/// The item tables: `skus` and `skumast`, or in SQL mode the local copies downloaded from
/// the SQL server through the session's cursors. A data set that is itself on PostgreSQL
/// already shares its item tables among workstations: they are opened as tables and the
/// session stays in table mode, with no second connection.
void openItemTables(Session& session) {
    // A cursor object of the previous data set goes with it.
    inventory::closeSqlCursors(session);
    session.sql.glsql = config::rowLogical(session, "datacfg", "sqlver") &&
                        session.store().engine() != platform::Engine::Postgres;
    if (!session.sql.glsql) {
        open(session, "skus");
        open(session, "skumast");
        return;
    }
    session.sql.codbc_dsn = platform::alltrim(config::rowText(session, "datacfg", "odbc_dsn"));
    std::unique_ptr<inventory::Cursors>& cursors =
        session.part<inventory::SkuWorkTableState>().gocursors;
    cursors = inventory::Cursors::create(session, Value(session.sql.codbc_dsn),
                                         Value(session.sql.codbc_dsn_userid),
                                         Value(session.sql.codbc_dsn_password.reveal()));
    session.hooks.closeSqlCursors = inventory::closeSqlCursors;
    platform::WaitNotice wait(session.ui(), " Opening Remote SQL Tables:");
    wait.show(" Opening Remote SQL Tables: SKUS");
    if (!cursors->SetSKUS()) {
        remoteCursorFailed(session, "SKUS");
    }
    wait.show(" Opening Remote SQL Tables: SKUMAST");
    if (!cursors->SetSKUMast()) {
        remoteCursorFailed(session, "SKUMAST");
    }
    wait.clear();
}

void openShippedOrderExports(Session& session, Database* db) {
    for (std::string_view file :
         {"Export_Shipped_Orders_Batches.DBF", "Exported_Shipped_Orders.dbf"}) {
        std::string_view name = file.substr(0, file.find('.'));
        const TableSchema* schema = session.store().registry().find(name);
        if (db != nullptr && schema != nullptr && db->hasTable(*schema)) {
            open(session, name);
        } else if (session.isSupportLogin() && session.startup.versioncode == 68) {
            session.ui().message("Warning! \"" + std::string(file) + "\" table was not found! ");
        }
    }
}

void openCardProcessors(Session& session) {
    open(session, "cc_processors");
    Table* processors = session.area("cc_processors");
    if (processors == nullptr) {
        return;
    }
    std::string order = processors->order();
    if (processors->setOrder("ccprocess") &&
        !processors->seek(Value("Authorize.Net"), platform::SeekMode::Exact)) {
        Record row(processors->schema());
        row.set("ccprocess", Value("Authorize.Net"));
        (void)processors->append(row);
    }
    (void)processors->setOrder(order);
}

/// Creates (or brings up to date) one table that is created when missing. A table another
/// session holds exclusively is left to the opening's own failure handling.
void ensureCreated(Database* db, const TableSchema& schema) {
    if (db == nullptr) {
        return;
    }
    try {
        db->ensureTable(schema);
    } catch (const StoreError& error) {
        if (error.code() != StoreErrorCode::InUse) {
            throw;
        }
    }
}

void openCreatedTables(Session& session, Database* db) {
    for (const CreatedTable& step : kCreatedTables) {
        const TableSchema* schema = session.store().registry().find(step.name);
        if (schema == nullptr) {
            continue;
        }
        int client = schema->def().clientCode;
        if (client != 0 && client != session.startup.versioncode) {
            continue;
        }
        bool settingsRow = schema->def().settingsRow == platform::SettingsRow::BlankRow;
        if (step.onlyWhenNotOpen && session.area(step.name) != nullptr) {
            // Already open: still the row rule holds.
            ensureCreated(db, *schema);
        } else {
            if (step.create) {
                ensureCreated(db, *schema);
            }
            open(session, step.name);
        }
        if (Table* table = session.area(step.name); table != nullptr && settingsRow) {
            table->goTop();
        }
    }
}

/// The source-key lookup's copy of `adverts`. Its `not_exp` tag tells whether today lies
/// within an advert's start and stop dates; xBase computes such a tag once, when the index
/// is built, so the date of this opening is written into the key.
void buildSourceKeyTable(Session& session) {
    if (session.area("adverts") == nullptr) {
        session.closeArea(kSourceKeys);
        return;
    }
    (void)marketing::fillSourceKeyLookup(session, false);
    if (Table* keys = session.area(kSourceKeys)) {
        (void)keys->setOrder("");
    }
}

/// Rows of chosen fields of a table's undeleted rows, scanned in the order of a tag (or
/// the table's own order); the table keeps its order and position.
Session::LookupArrays::Rows collectRows(Table& table, const std::vector<std::string_view>& fields,
                                        std::string_view tag = {}) {
    Session::LookupArrays::Rows rows;
    Table::Position here = table.position();
    std::string order = table.order();
    if (!table.setOrder(tag)) {
        (void)table.setOrder("");
    }
    for (table.goTop(); !table.eof(); table.skip()) {
        std::vector<Value> row;
        row.reserve(fields.size());
        for (std::string_view field : fields) {
            row.push_back(table.get(field));
        }
        rows.push_back(std::move(row));
    }
    (void)table.setOrder(order);
    table.restore(here);
    return rows;
}

std::string sortText(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : value.display();
}

/// Orders rows by the text of one column, keeping the table's order among equal keys.
void sortByText(Session::LookupArrays::Rows& rows, size_t column) {
    std::stable_sort(rows.begin(), rows.end(), [column](const auto& a, const auto& b) {
        return sortText(a[column]) < sortText(b[column]);
    });
}

Session::LookupArrays::Rows rowsOf(Session& session, std::string_view alias,
                                   const std::vector<std::string_view>& fields,
                                   std::string_view tag = {}) {
    Table* table = session.area(alias);
    return table == nullptr ? Session::LookupArrays::Rows{} : collectRows(*table, fields, tag);
}

void buildArrays(Session& session) {
    Session::LookupArrays& arrays = session.arrays;

    open(session, "subdept", session.dataSet.datadir);
    inventory::LoadDeptArr(session);

    arrays.srcarr = rowsOf(session, "source", {"src_name", "src_num"}, "src_num");
    if (Table* source = session.area("source"); source != nullptr && source->setOrder("src_num")) {
        source->goTop();
    }

    shipping::buildShiparr(session);

    marketing::buildCatarr(session);

    receivables::buildTermsArr(session);

    Create_Customer_Purchase_Types_Array(session);

    arrays.vendor_arr = rowsOf(session, "vendor", {"company", "vendornum"}, "company");
    arrays.vendor_arr.push_back({Value("All"), Value(0)});

    arrays.month_arr.clear();
    for (const char* month : kMonths) {
        arrays.month_arr.push_back({Value(month)});
    }

    arrays.ccprocess_arr = rowsOf(session, "cc_processors", {"ccprocess"}, "ccprocess");
}

std::string stemOf(const std::string& fileName) {
    size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

bool holdsRows(Session& session, std::string_view alias) {
    Table* table = session.area(alias);
    return table != nullptr && table->count() > 0;
}

/// The tables the support login may look at: their names in a scrolling box, for want of
/// a record browser.
void showUnlistedTables(Session& session) {
    Table* unlisted = session.area("tables_not_found_in_structure_table");
    std::string text;
    for (unlisted->goTop(); !unlisted->eof(); unlisted->skip()) {
        text += (text.empty() ? "" : "\r") + platform::rtrim(unlisted->get("table_name").text());
    }
    session.ui().messbgbl(text);
}

/// Compares every table of the data set that the opening did not open with the data
/// dictionary (the opened ones were compared as they were opened), then writes the update
/// program and warns when anything differs.
void structureSweep(Session& session, Database* db) {
    if (session.area("tables_not_found_in_structure_table") != nullptr &&
        session.isSupportLogin() &&
        session.ui().yesno(
            "Some of the tables in this dataset are not listed in your data directory.  View "
            "these?")) {
        showUnlistedTables(session);
        session.closeArea("tables_not_found_in_structure_table");
    }

    const TableSchema* listLayout = session.store().registry().find("Table_list");
    if (db != nullptr && listLayout != nullptr) {
        session.closeArea("Table_list");
        Table& list = session.addArea(platform::WorkTable::create(
            session.store().work(),
            std::shared_ptr<const TableSchema>(std::shared_ptr<const TableSchema>(), listLayout)));
        // A database has no file sizes; the stored row count stands in for them.
        for (const TableSchema* schema : session.store().registry().tables(db->kind())) {
            if (!db->hasTable(*schema)) {
                continue;
            }
            int64_t size = 0;
            try {
                size = db->open(*schema, schema->name())->recordCount();
            } catch (const StoreError&) {
                // A table that cannot be opened now is listed with size 0; the sweep skips it.
            }
            Record row(list.schema());
            row.set("tablename", Value(platform::upper(schema->name()) + ".DBF"));
            row.set("filesize", Value(size));
            (void)list.append(row);
        }
        std::vector<std::string> names;
        for (list.goTop(); !list.eof(); list.skip()) {
            names.push_back(platform::alltrim(list.get("tablename").text()));
        }
        long long swept = 0;
        for (const std::string& fileName : names) {
            ++swept;
            std::string stem = stemOf(fileName);
            if (stem.empty() || session.area(stem) != nullptr) {
                continue;
            }
            const TableSchema* schema = session.store().registry().find(stem);
            if (schema == nullptr) {
                continue;
            }
            try {
                session.addArea(db->open(*schema, schema->name()));
            } catch (const StoreError&) {
                continue;  // the module that uses it meets the failure when it opens it
            }
            session.ui().showWait(" checking Structure of: " + platform::upper(stem) + ".DBF");
            session.ui().waitProgress(swept, static_cast<long long>(names.size()));
            (void)maintenance::Evaluate_table_structure(session, fileName);
            session.closeArea(schema->name());
        }
    }
    ChangeDir(session, session.dataSet.tempdir, kProcedure);
    session.closeArea("Table_list");

    if (holdsRows(session, "Table_Changes_fields") || holdsRows(session, "Table_Changes_Indexes")) {
        // The update program and its warning form belong to data maintenance; without them
        // the change tables stay for the developer to read.
        if (session.modules.has("table_structures_create_program")) {
            (void)session.modules.run(session, "table_structures_create_program",
                                      {Value(std::string())});
        }
        if (session.modules.has("table_structures_warning")) {
            (void)session.modules.run(session, "table_structures_warning");
        }
    }
}

}  // namespace

void opendata(Session& session) {
    const std::string remembered = session.currentFolder();
    for (const char* alias : {"cfg", "datacfg", "local_cfg"}) {
        session.closeArea(alias);
    }

    takeSessionRow(session);

    session.dataSet.gl_check_data = false;
    session.dataSet.gl_from_opendata = true;
    platform::WaitNotice wait(session.ui(), "Opening data tables ...");

    if (session.area("logins") == nullptr) {
        open(session, "logins", session.dataSet.originaldir, "sales_id");
        (void)userLoginRow(session);
    }

    if (Field_Exsists(session, "logins", "check_data")) {
        session.dataSet.gl_check_data = config::rowLogical(session, "logins", "check_data");
    }
    const bool supportDebug = session.isSupportLogin() && session.login.debugmode;
    if (supportDebug && session.ui().yesno("Check Data Structures?")) {
        session.dataSet.gl_check_data = true;
    }
    if (session.dataSet.gl_check_data || supportDebug) {
        maintenance::createStructureChangeTables(session);
        session.setCurrentFolder(remembered);
    }

    for (const TableStep& step : kInstallationTables) {
        open(session, step.name, session.dataSet.originaldir, step.tag);
    }
    (void)config::selectClientSwitches(session);

    (void)config::copyCfgToMemory(session, false);
    for (const char* name : {"company", "addr", "addr2", "phone", "fax"}) {
        session.setMemvar(name, Value(std::string()));
    }

    session.login.debugmode = config::rowLogical(session, "logins", "debugmode");
    if (session.isSupportLogin() && session.login.debugmode) {
        session.armedHandler = ArmedHandler::None;
    }

    if (config::isCompactEdition(session)) {
        platform::MainWindowLook look = session.screens().mainWindow();
        look.backColor = kCompactBackColor;
        session.screens().setMainWindow(look);
    } else {
        config::g_set_background_color(session);
    }

    session.dataSet.datasetname = findDataSetRow(session, session.dataSet.datadir)
                                      ? config::rowText(session, "datasets", "setname")
                                      : std::string();
    session.dataSet.datasetname = platform::alltrim(session.dataSet.datasetname);
    session.dataSet.g_current_dataset = session.dataSet.datasetname;

    std::string userFolder = platform::alltrim(config::rowText(session, "logins", "dataset"));
    setMainWindowTitle(session, "Quorvane " + session.startup.gcversion + " - " +
                                    shownFolder(session, userFolder));
    session.dataSet.datadir = userFolder;
    setSearchPath(session);
    if (!session.dataSet.datadir.empty() &&
        readableFolderDatabase(session, session.dataSet.datadir) != nullptr) {
        session.setCurrentFolder(localFolder(session, session.dataSet.datadir));
    }

    if (session.dataSet.calldatascreen || session.dataSet.datadir.empty()) {
        config::datasel(session, true);
        if (session.mainLoop.cancelpressed) {
            if (session.login.debugmode) {
                session.closeAll();
            }
            throw SessionEnd("The data-set choice was cancelled.", false);
        }
        refreshUserRow(session);
        session.dataSet.datadir = platform::alltrim(config::rowText(session, "logins", "dataset"));
        // The main screen names the data set chosen here, not the one asked for before.
        session.dataSet.g_current_dataset = session.dataSet.datasetname;
        if (readableFolderDatabase(session, session.dataSet.datadir) != nullptr) {
            session.setCurrentFolder(localFolder(session, session.dataSet.datadir));
        }
    }
    setSearchPath(session);

    ChangeDir(session, session.dataSet.datadir, kProcedure);

    // An older data set gains the fields, tags and tables the program declares before any
    // of its tables is read.
    Database* db = dataSetDatabase(session);
    if (db != nullptr) {
        try {
            (void)maintenance::upgradeTables(*db, session.startup.versioncode,
                                             session.clock().now());
        } catch (const StoreError& error) {
            if (error.code() != StoreErrorCode::InUse) {
                throw;
            }
        }
    }

    open(session, "datacfg");
    session.armGlobalHandler();

    if (Field_Exsists(session, "datasets", "data_code") &&
        findDataSetRow(session, session.dataSet.datadir) &&
        config::rowText(session, "datasets", "data_code").empty()) {
        std::string code = config::rowText(session, "datacfg", "data_code");
        if (!platform::alltrim(code).empty()) {
            session.area("datasets")->replace("data_code", Value(code));
        }
    }

    config::Set_Pick_or_Pack_Variables(session);

    for (const char* name : {"cust", "orders", "items", "adverts"}) {
        open(session, name);
    }
    openItemTables(session);
    for (const TableStep& step : kBusinessTables) {
        std::string_view tag = step.tag;
        // A tag the registry does not declare would only bring the missing-tag message.
        const TableSchema* schema = session.store().registry().find(step.name);
        if (!tag.empty() && schema != nullptr && schema->tag(tag) == nullptr) {
            tag = {};
        }
        open(session, step.name, {}, tag);
    }
    openShippedOrderExports(session, db);
    openCardProcessors(session);
    openCreatedTables(session, db);

    buildSourceKeyTable(session);

    open(session, "errorlog");
    open(session, "shipzone");

    const Value* saveinvday = session.memvar("saveinvday");
    if (saveinvday != nullptr && saveinvday->isLogical() && saveinvday->logical()) {
        SaveInventorySnapShot(session);
    }

    wait.show("Building Arrays ...");
    buildArrays(session);

    if (session.dataSet.gl_check_data) {
        structureSweep(session, db);
    }

    session.select("cust");
    ChangeDir(session, session.dataSet.tempdir, kProcedure);
    session.armGlobalHandler();
    session.dataSet.gl_from_opendata = false;
    wait.clear();
}

void Create_Customer_Purchase_Types_Array(Session& session) {
    if (session.area("customer_purchase_types") == nullptr) {
        open(session, "customer_purchase_types", session.dataSet.datadir);
    }
    Session::LookupArrays::Rows rows =
        rowsOf(session, "customer_purchase_types", {"purch_type", "type_num"});
    sortByText(rows, 0);
    rows.push_back({Value("None"), Value(0)});
    session.arrays.cpt_arr = std::move(rows);
}

void SaveInventorySnapShot(Session& session) {
    Database* db = dataSetDatabase(session);
    for (const char* name : {"Inventory_SnapShot_Batch", "Inventory_SnapShot"}) {
        if (const TableSchema* schema = session.store().registry().find(name)) {
            ensureCreated(db, *schema);
        }
        open(session, name, session.dataSet.datadir);
    }
    ChangeDir(session, session.dataSet.tempdir, kProcedure);

    Table* batches = session.area("Inventory_SnapShot_Batch");
    Table* snapshot = session.area("Inventory_SnapShot");
    if (batches == nullptr || snapshot == nullptr || !batches->setOrder("invshdate")) {
        return;
    }
    const platform::DateTime now = session.clock().now();
    if (batches->seek(Value(now.date()), platform::SeekMode::Exact)) {
        return;
    }
    // Without the item table (SQL mode without its remote cursor) there is nothing to save,
    // and an empty batch would keep today's snapshot from ever being taken.
    Table* skumast = session.area("skumast");
    if (skumast == nullptr) {
        return;
    }

    platform::WaitNotice wait(session.ui(), "Saving Inventory ... ");
    const int64_t number = GetRecNo(session, "inventory_snapshot_batch", "invshnum");
    if (number < 0) {
        return;
    }
    // The batch and its rows land together, so a batch of today always has its rows.
    platform::Transaction tx(snapshot->database().connection());
    Record batch(batches->schema());
    batch.set("invshnum", Value(number));
    batch.set("invshdate", Value(now));
    batch.set("sales_id", Value(session.login.lastid));
    (void)batches->append(batch);

    Table::Position here = skumast->position();
    std::string order = skumast->order();
    (void)skumast->setOrder("");
    Record row(snapshot->schema());
    for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
        const Value& active = skumast->get("active");
        if (!active.isLogical() || !active.logical()) {
            continue;
        }
        row.set("invshnum", Value(number));
        row.set("invshdate", Value(now));
        row.set("sku", skumast->get("sku"));
        row.set("onhand", skumast->get("onhand"));
        row.set("reserved", skumast->get("reserved"));
        row.set("onorder", skumast->get("onorder"));
        (void)snapshot->append(row);
    }
    tx.commit();
    (void)skumast->setOrder(order);
    skumast->restore(here);
}

}  // namespace quorvane::app
