/*
 * Runs the item import screen, which keeps the chosen files and formats, starts the on-hand
 * updates and loads an item file into a work table. stsskus resets the shared ItemImportState,
 * opens the settings table exclusively and shows Stsskus, which saves format and file choices in
 * that table's first row. importSkus fills the work table, marks a review as pending and closes
 * the screen; the launcher then closes the settings table and runs the review module.
 * InvadjExceptionsBrowse shows rows copied from the exceptions table.
 */
#include "inventory/item_import_screen.h"

#include "inventory/item_import.h"

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace quorvane::inventory {

using platform::Table;
using platform::Value;

namespace {

constexpr const char* kCfgTable = "sku_import_cfg";
constexpr const char* kWorkTable = "sku_import_temp";
constexpr const char* kExceptionsTable = "invadj_import_exceptions";

// The settings table must already be open under its name, which stsskus sees to before it builds
// the screen. A missing area is a programming error and throws.
Table& cfgTable(core::Session& session) {
    Table* table = session.area(kCfgTable);
    if (table == nullptr) {
        throw std::logic_error("stsskus: sku_import_cfg is not open");
    }
    return *table;
}

// Trailing blanks are dropped so that stored choices compare equal to the option constants. A
// value that is not text gives an empty string.
std::string storedText(Table& table, std::string_view field) {
    const Value& value = table.get(field);
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

bool folderExists(const std::string& folder) {
    // The overload with an error code reports an unreadable or missing path as false where the
    // other would throw.
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

bool hasDbfExtension(const std::string& file) {
    return platform::upper(std::filesystem::path(file).extension().string()) == ".DBF";
}

}  // namespace

// --- the screen ----------------------------------------------------------------------------

Stsskus::Stsskus(core::Session& session) : m_session(session) {
    // The formats and file names come from the first row. The three tick boxes are not stored
    // there, so they start from the defaults stsskus has just put into the state.
    Table& cfg = cfgTable(session);
    cfg.goTop();
    m_invFile = storedText(cfg, "invfile");
    m_skuFile = storedText(cfg, "skufile");
    ItemImportState& state = session.part<ItemImportState>();
    state.invSel = storedText(cfg, "inv_sel");
    state.impSel = storedText(cfg, "imp_sel");
    state.invfiledir = core::GetFileDir(m_invFile);
    state.skufiledir = core::GetFileDir(m_skuFile);
}

const ItemImportState& Stsskus::state() const {
    return m_session.part<ItemImportState>();
}

bool Stsskus::removeDescriptor2Enabled() const {
    return state().impSel == kAsciiFileOption;
}

void Stsskus::store(std::string_view field, const std::string& value) {
    Table& cfg = cfgTable(m_session);
    // The settings live in the first row, so the table is placed there before each write.
    cfg.goTop();
    cfg.replace(field, Value(value));
}

void Stsskus::setInvSel(std::string_view option) {
    guarded([&] {
        m_session.part<ItemImportState>().invSel = std::string(option);
        store("inv_sel", std::string(option));
    });
}

void Stsskus::setImpSel(std::string_view option) {
    guarded([&] {
        ItemImportState& s = m_session.part<ItemImportState>();
        s.impSel = std::string(option);
        // The heading-line option belongs to text files. It is cleared here because
        // setRemoveDescriptor2 ignores changes under another format, and a tick left on would come
        // back with the next switch to text.
        if (s.impSel != kAsciiFileOption) {
            s.lremovedescriptor2 = false;
        }
        store("imp_sel", s.impSel);
    });
}

void Stsskus::setUpdateExpectDate(bool on) {
    // Held in the session state alone, so the choice ends with the next launch of the screen.
    m_session.part<ItemImportState>().updateexpectdate = on;
}

void Stsskus::setUseCatalogFormat(bool on) {
    m_session.part<ItemImportState>().vl_use_catsku_format = on;
}

void Stsskus::setRemoveDescriptor2(bool on) {
    if (removeDescriptor2Enabled()) {
        m_session.part<ItemImportState>().lremovedescriptor2 = on;
    }
}

std::string Stsskus::chooseFile(std::string_view caption, const std::string& folder, bool table) {
    std::vector<platform::FileFilter> filters;
    if (table) {
        filters.push_back({"Table files", "*.dbf"});
    } else {
        filters.push_back({"Text files", "*.csv *.txt"});
    }
    // A stored folder that no longer exists is replaced by an empty one before the dialog opens.
    // When nothing is chosen the result is empty text, which both callers store, so the saved file
    // name is cleared.
    std::optional<std::string> chosen = m_session.ui().openFile(
        std::string(caption), folderExists(folder) ? folder : std::string(), filters);
    return chosen ? platform::alltrim(*chosen) : std::string();
}

void Stsskus::getInventoryFile() {
    guarded([&] {
        ItemImportState& s = m_session.part<ItemImportState>();
        // The inventory format sets the file filter, so the format should be chosen before the
        // file. The folder is remembered for the next time the dialog opens.
        m_invFile = chooseFile(kInventoryFileCaption, s.invfiledir, s.invSel == kDbfFileOption);
        store("invfile", m_invFile);
        s.invfiledir = core::GetFileDir(m_invFile);
    });
}

void Stsskus::getSkuFile() {
    guarded([&] {
        ItemImportState& s = m_session.part<ItemImportState>();
        m_skuFile = chooseFile(kSkuFileCaption, s.skufiledir, s.impSel == kDbfFileOption);
        store("skufile", m_skuFile);
        s.skufiledir = core::GetFileDir(m_skuFile);
    });
}

bool Stsskus::checkFile(const std::string& file) {
    if (file.empty()) {
        m_session.ui().message(std::string(kSelectImportFileText));
        return false;
    }
    // This tests the folder, not the file. A missing item file is reported later, when importSkus
    // tries to read it.
    if (!folderExists(core::GetFileDir(file))) {
        m_session.ui().message(std::string(kInvalidImportFolderText));
        return false;
    }
    return true;
}

void Stsskus::updateInventory() {
    guarded([&] {
        // The file is checked before the question, so the user is not asked to confirm an update
        // that has no usable file name.
        if (!checkFile(m_invFile) || !m_session.ui().yesno(std::string(kUpdateInventoryQuestion))) {
            return;
        }
        // The module is given the format alone and takes the file name from `invfile` in the
        // settings table, which getInventoryFile has written by then.
        const std::string_view module = m_session.startup.versioncode == kItemImportClient
                                            ? kInventoryUpdateModule68
                                            : kInventoryUpdateModule;
        (void)m_session.modules.run(m_session, module, {Value(state().invSel)});
    });
}

void Stsskus::browseExceptions() {
    guarded([&] {
        const platform::TableSchema* schema = m_session.store().registry().find(kExceptionsTable);
        platform::Database* folder = core::folderDatabase(m_session, m_session.dataSet.datadir);
        // Tested before the grid is built, because a grid that cannot open its table stays empty
        // without a message.
        if (schema == nullptr || folder == nullptr || !folder->hasTable(*schema)) {
            m_session.ui().message(std::string(kNoExceptionsText));
            return;
        }
        InvadjExceptionsBrowse grid(m_session);
        m_session.screens().show(grid);
    });
}

void Stsskus::importSkus() {
    guarded([&] {
        const ItemImportState& s = state();
        if (s.impSel.empty()) {
            m_session.ui().message(std::string(kSelectFormatText));
            return;
        }
        if (!checkFile(m_skuFile)) {
            return;
        }
        const bool table = s.impSel == kDbfFileOption;
        // A mismatch between format and extension is a question, not a refusal: after Yes, the
        // chosen format decides how the file is read, whatever its extension.
        if (!table && hasDbfExtension(m_skuFile) &&
            !m_session.ui().yesno(std::string(kAsciiButDbfQuestion))) {
            return;
        }
        if (table && !hasDbfExtension(m_skuFile) &&
            !m_session.ui().yesno(std::string(kDbfButNotDbfQuestion))) {
            return;
        }
        ItemFileOptions options;
        options.table = table;
        options.header = !table && s.lremovedescriptor2;
        // The catalog tick wins over the client's own layout, which applies to text files alone. A
        // table file of that client uses the standard list by name, and columns it lacks read as
        // empty.
        if (s.vl_use_catsku_format) {
            options.layout = ItemFileLayout::CatalogExport;
        } else if (!table && m_session.startup.versioncode == kItemImportClient) {
            options.layout = ItemFileLayout::Client68;
        }
        std::shared_ptr<const platform::TableSchema> layout =
            m_session.store().registry().layout(kWorkTable);
        // The whole file is read and checked before the work table is touched, so a refused
        // file leaves the last import's rows as they were.
        std::vector<ItemFileRow> rows;
        std::string error;
        if (!readItemFile(m_skuFile, options, *layout, rows, error)) {
            m_session.ui().message(error);
            return;
        }
        std::vector<platform::Record> records;
        records.reserve(rows.size());
        for (ItemFileRow& row : rows) {
            // Overwrites any `selected` value from the file, so each imported row starts out
            // selected. `lineno` keeps the file line or, for a table file, the record number.
            row.record.set("selected", Value(true));
            row.record.set("lineno", Value(row.line));
            records.push_back(std::move(row.record));
        }
        // The last import's work table is closed before the new one is added, and only once the
        // new file has passed its checks.
        m_session.closeArea(kWorkTable);
        Table& work =
            m_session.addArea(platform::WorkTable::create(m_session.store().work(), layout));
        work.appendAll(records);
        work.goTop();
        // Set on this path alone; the refusals above return with the screen still open. stsskus
        // reads the flag after the screen has closed.
        m_reviewPending = true;
        close();
    });
}

void Stsskus::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- the exceptions grid -------------------------------------------------------------------

InvadjExceptionsBrowse::InvadjExceptionsBrowse(core::Session& session, platform::Date entdate) {
    // The table is held by a local pointer and released when the constructor ends, so the grid
    // works on copied rows and does not follow later changes. If the table cannot be opened,
    // fields and rows stay empty.
    std::unique_ptr<Table> table = core::openDataSetApart(session, kExceptionsTable, "_browse");
    if (!table) {
        return;
    }
    for (const platform::FieldDef& field : table->schema().fields()) {
        m_fields.push_back(field.name);
    }
    for (table->goTop(); !table->eof(); table->skip()) {
        // An empty date means no filter and takes every row; otherwise a row is kept when its
        // `entdate` equals the given date.
        if (!entdate.isEmpty() && !(table->get("entdate") == Value(entdate))) {
            continue;
        }
        std::vector<std::string> row;
        row.reserve(m_fields.size());
        for (const std::string& field : m_fields) {
            const Value& value = table->get(field);
            row.push_back(value.isText() ? platform::rtrim(value.text()) : value.display());
        }
        m_rows.push_back(std::move(row));
    }
}

// --- the launcher --------------------------------------------------------------------------

bool stsskus(core::Session& session) {
    session.part<ItemImportState>() = ItemImportState{};
    // Closes an area left under this name before the table is opened again under it.
    session.closeArea(kCfgTable);
    // A data set made before the imports had their settings gets the table here, with the
    // blank row added below.
    const platform::TableSchema* schema = session.store().registry().find(kCfgTable);
    platform::Database* dataSet = core::folderDatabase(session, session.dataSet.datadir);
    if (schema != nullptr && dataSet != nullptr && !dataSet->hasTable(*schema)) {
        dataSet->createTable(*schema);
    }
    std::string folder = session.dataSet.datadir;
    // Adds a separator when the folder lacks one: "/data" gives "/data/sku_import_cfg". An empty
    // folder leaves the bare table name.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
        folder += '/';
    }
    if (!core::Open_Exclusive(session, folder + kCfgTable, kCfgTable)) {
        session.ui().message(std::string(kItemImportInUseText));
        return false;
    }
    Table& cfg = cfgTable(session);
    cfg.goTop();
    // The screen reads and writes the first row, so an empty table gets a blank one before the
    // screen is built.
    if (cfg.eof()) {
        (void)cfg.appendBlank();
    }
    // Declared outside the try block because the screen is gone by the time the review is started.
    bool review = false;
    try {
        Stsskus screen(session);
        session.screens().show(screen);
        review = screen.reviewPending();
    } catch (...) {
        // The exclusive hold must end on this path too, or the table would stay open after a
        // failed screen.
        core::closedbf(session, kCfgTable);
        throw;
    }
    core::closedbf(session, kCfgTable);
    // Runs after the settings table is closed, so the review does not keep it locked for other
    // workstations.
    if (review) {
        (void)session.modules.run(session, kSkuReviewModule);
    }
    return true;
}

void registerItemImportModules(core::Modules& modules) {
    // Arguments are ignored and the result is dropped; stsskus has already shown its message when
    // the table is in use.
    modules.add("stsskus",
                [](core::Session& session, const std::vector<Value>&) { (void)stsskus(session); });
}

}  // namespace quorvane::inventory
