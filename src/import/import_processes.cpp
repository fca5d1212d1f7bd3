/*
 * Lets the user pick an import process, run it and look back at the batches it made. The chooser
 * lists the process rows and opens a batch window for one of them by record number; that window
 * edits the row's settings, checks the folder, starts the registered program and rebuilds the
 * batch history. A history line leads to the details window, which builds work tables of the
 * batch's orders for review or printing. The windows share the session's open tables and their
 * current rows, so a row is found again before it is used.
 */
#include "import/import_processes.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "core/custom_code.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "import/importer_registry.h"
#include "order_dialogs/quick_review.h"
#include "order_dialogs/status_buckets.h"
#include "order_entry/order_services.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::import {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kPrograms = "import_orders_programs";
constexpr std::string_view kBatches = "import_orders_batches";
constexpr std::string_view kHistory = "batch_details";
// This name and the next are used both to look up a layout in the registry and to close the work
// area built from it, so the two uses must stay the same.
constexpr std::string_view kReviewOrders = "order_review_orders_temp";
constexpr std::string_view kBatchOrders = "ImpTempOrds";
constexpr std::string_view kReviewMode = "REVIEW";

// Anything that is not a date-time, or is an empty one, gives an empty text, so a process that has
// no last run shows a blank.
std::string dateTimeText(const Value& value) {
    if (!value.isDateTime() || value.dateTime().isEmpty()) {
        return {};
    }
    return value.dateTime().toMdy();
}

// Zero is shown as nothing: 0 gives "" and 57 gives "57".
std::string numberOrBlank(int64_t number) {
    return number == 0 ? std::string() : std::to_string(number);
}

/// A work table of `layout` over the orders of an import batch joined with their customers:
/// the customer fields `custFields` from `cust`, `extra` for the layout's other fields that
/// orders lacks, every card column blanked, in order-number order.
Table& batchOrdersTable(
    core::Session& session, std::shared_ptr<const platform::TableSchema> layout, int64_t impbatch,
    const std::vector<std::string_view>& custFields,
    const std::function<std::string(const platform::FieldDef&, std::vector<Value>&)>& extra) {
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    std::vector<Value> params;
    std::string list;
    // One SQL column is made per layout field, in layout order, so the list lines up with the
    // table it fills. A column that needs a bound value adds it to `params` at the same moment.
    for (const platform::FieldDef& field : layout->fields()) {
        std::string column;
        // The order of these tests matters. The card test comes first, so a card column is blanked
        // even where orders has a field of that name; the customer list comes before orders, so a
        // name found in both is taken from `cust`.
        if (order_dialogs::isCardColumn(field.name)) {
            column = core::blankColumnSql(field, params);
        } else if (std::find(custFields.begin(), custFields.end(), field.name) !=
                   custFields.end()) {
            column = core::columnOf(cust, "c", field.name);
        } else if (orders.schema().field(field.name) != nullptr) {
            column = core::columnOf(orders, "o", field.name);
        } else {
            column = extra(field, params);
        }
        list += (list.empty() ? "" : ", ") + column;
    }
    // Added last because its question mark stands in the WHERE part, after those of the column
    // list. For batch 57 with one bound column, the values are that column's and then 57.
    params.emplace_back(impbatch);
    // The inner join leaves out an order whose customer number has no row in `cust`.
    const std::string select = "SELECT " + list + " FROM " + core::sqlSource(orders) + " o JOIN " +
                               core::sqlSource(cust) + " c ON " +
                               core::columnOf(cust, "c", "custnum") + " = " +
                               core::columnOf(orders, "o", "custnum") + " WHERE " +
                               core::columnOf(orders, "o", "impbatch") + " = ? ORDER BY " +
                               core::columnOf(orders, "o", "ordernum");
    // Closes the table of an earlier call before one of the same name is built. The name is read
    // here, before `layout` is moved away in the next statement.
    session.closeArea(layout->name());
    return core::selectIntoWorkTable(session, std::move(layout), select, params, "");
}

// Without a report service nothing is printed and no message is shown; the result of the run is
// dropped as well.
void runReport(core::Session& session, const platform::ReportRequest& request) {
    if (platform::ReportService* reports = session.context().reports()) {
        (void)reports->run(request);
    }
}

}  // namespace

// The captions are spaced with blanks: "  Import Process" takes 16 characters, so with 90 blanks
// "Last Run" starts after 106, "Orders Imported" after 144 and "Total Orders" after 176.
std::string chooserHeading() {
    return "  Import Process" + std::string(90, ' ') + "Last Run" + std::string(30, ' ') +
           "Orders Imported" + std::string(17, ' ') + "Total Orders";
}

// Reads the current row of `batches` and does not move it. The batch number is padded to ten
// characters and each count is set right in ten after a blank, so 57 takes 11 characters; a longer
// number is not cut and pushes the rest to the right.
std::string batchHistoryLine(const Table& batches) {
    std::string line = fmt::format("{:<10} {}", platform::integerOf(batches.get("batchnum")),
                                   dateTimeText(batches.get("impdate")));
    for (std::string_view field : {"imported", "pending", "notimport", "first_odr", "last_odr"}) {
        line += fmt::format(" {:>10}", platform::integerOf(batches.get(field)));
    }
    return line;
}

// Works in two steps: the source's batches are read into a scratch table and turned into text
// lines, then the lines replace the content of the history table. The table returned stands on its
// first row, the newest batch.
Table& buildBatchHistory(core::Session& session, std::string_view sourcecode) {
    Table& batches = core::storedTable(session, kBatches);
    platform::Store& store = session.store();
    // The batch rows of the source, newest first, read into a scratch table so that their
    // display lines are made with the stored types.
    platform::TableDef def{.name = "import_batches_read", .database = platform::DatabaseKind::Work};
    std::string list;
    for (const platform::FieldDef& field : batches.schema().fields()) {
        // Memo fields are skipped; the display line needs only the batch number, the date and five
        // counts.
        if (field.type == 'M') {
            continue;
        }
        def.fields.push_back(field);
        list += (list.empty() ? "" : ", ") + core::columnOf(batches, "b", field.name);
    }
    const std::string select = "SELECT " + list + " FROM " + core::sqlSource(batches) +
                               " b WHERE UPPER(" + core::columnOf(batches, "b", "source") +
                               ") = ? ORDER BY " + core::columnOf(batches, "b", "batchnum") +
                               " DESC";
    // Stored texts carry no trailing blanks, so only the key loses its own.
    std::string key = platform::upper(sourcecode);
    // "web  " becomes "WEB". For a key of blanks alone the search finds nothing, and adding 1 to
    // that result wraps to 0, so the whole key is erased and no index runs out of range.
    key.erase(key.find_last_not_of(' ') + 1);
    std::vector<platform::Record> lines;
    {
        Table& read = core::selectIntoWorkTable(
            session, std::make_shared<const platform::TableSchema>(std::move(def)), select,
            {Value(key)}, "");
        const std::shared_ptr<const platform::TableSchema> layout =
            store.registry().layout(kHistory);
        // The lines are gathered in memory so that the scratch table can be closed before the
        // history table is touched. They keep the newest-first order of the query.
        for (read.goTop(); !read.eof(); read.skip()) {
            platform::Record row(*layout);
            row.set("batchnum", read.get("batchnum"));
            row.set("descline", Value(batchHistoryLine(read)));
            lines.push_back(std::move(row));
        }
        // `read` refers to this area and must not be used after it is closed; the enclosing block
        // ends its scope here.
        session.closeArea("import_batches_read");
    }
    Table* history = session.area(kHistory);
    // An open history work table is emptied and used again. If the area is missing or holds
    // another kind of table, the cast gives null and a new work table is put in its place; the
    // other table is closed, not emptied.
    if (auto* work = dynamic_cast<platform::WorkTable*>(history); work != nullptr) {
        work->zap();
    } else {
        session.closeArea(kHistory);
        history = &session.addArea(platform::WorkTable::create(
            store.work(), store.registry().layout(kHistory), std::string(kHistory)));
    }
    history->appendAll(lines);
    history->goTop();
    return *history;
}

// --- the chooser ----------------------------------------------------------------------------

ImportProcessChooser::ImportProcessChooser(core::Session& session,
                                           const ImporterRegistry& importers,
                                           ImportBatchCalls calls)
    : m_session(session),
      m_importers(importers),
      m_calls(std::move(calls)),
      m_support(session.isSupportLogin() && session.login.debugmode) {
    readLines();
}

// Rebuilds the list from the top of the table, in "process" order, and leaves the table past its
// last row. A caller that needs a certain row has to go to it afterwards.
void ImportProcessChooser::readLines() {
    m_lines.clear();
    Table& programs = core::storedTable(m_session, kPrograms);
    (void)programs.setOrder("process");
    for (programs.goTop(); !programs.eof(); programs.skip()) {
        // The record number is the way back from a list position to its row; the name is cut to 30
        // characters for display and so cannot serve as a key.
        m_lines.push_back({
            .recno = programs.recno(),
            .process = platform::cutToWidth(platform::textOf(programs.get("process")), 30),
            .lastrun = dateTimeText(programs.get("lastrun")),
            .lastimport = platform::integerOf(programs.get("lastimport")),
            .total = platform::integerOf(programs.get("total")),
        });
    }
}

// Opens the batch window for a line after checking that the line, its row and its program name are
// there.
void ImportProcessChooser::run(size_t index) {
    guarded([this, index] {
        if (index >= m_lines.size()) {
            return;
        }
        Table& programs = core::storedTable(m_session, kPrograms);
        // The row may be gone since the list was read. The list is then refreshed and no window
        // opens.
        if (!programs.go(m_lines[index].recno)) {
            readLines();
            return;
        }
        // A program name of blanks counts as none. A name that is filled in but not registered
        // gets past this test and is caught in importNewOrders().
        if (platform::alltrim(platform::textOf(programs.get("program"))).empty()) {
            m_session.ui().message(std::string(kNoProgramText));
            return;
        }
        // The client's version code changes only the form shown; the same class and the same calls
        // serve both.
        const std::string_view form = m_session.startup.versioncode == kSeventhMoorClient
                                          ? ImportBatches::kSeventhMoorForm
                                          : ImportBatches::kStandardForm;
        ImportBatches batches(m_session, m_importers, m_lines[index].recno, form, m_calls);
        m_session.screens().show(batches);
        // An import started in the window can change the figures of the process, so the lines are
        // read again once it is closed.
        readLines();
    });
}

void ImportProcessChooser::browsePrograms() {
    guarded([this] {
        // The flag is set when the chooser is made and tested again here, so the call does nothing
        // for another login even if the button is reached.
        if (!m_support) {
            return;
        }
        (void)core::storedTable(m_session, kPrograms);
        // The grid is given the table by its alias as text, which is why the table is fetched just
        // before, though its result is dropped.
        ImportProgramsBrowse browse(m_session, ImportProgramsBrowse::kProgramsForm,
                                    std::string(kPrograms));
        m_session.screens().show(browse);
        readLines();
    });
}

void ImportProcessChooser::browseSettings() {
    guarded([this] {
        if (!m_support) {
            return;
        }
        (void)core::storedTable(m_session, "settings_import_orders");
        ImportProgramsBrowse browse(m_session, ImportProgramsBrowse::kSettingsForm,
                                    "settings_import_orders");
        // The chooser's lines hold nothing from the settings table, so they are not read again as
        // they are after browsePrograms().
        m_session.screens().show(browse);
    });
}

ImportProgramsBrowse::ImportProgramsBrowse(core::Session& session, std::string_view formName,
                                           std::string alias)
    : TableGrid(session, std::string(formName), std::move(alias)) {
    core::TableGridRules rules;
    rules.hideSafeForms = true;
    setRules(std::move(rules));
}

// --- the batch window -----------------------------------------------------------------------

ImportBatches::ImportBatches(core::Session& session, const ImporterRegistry& importers,
                             int64_t recno, std::string_view formName, ImportBatchCalls calls)
    : m_session(session),
      m_importers(importers),
      m_formName(formName),
      m_calls(std::move(calls)),
      m_recno(recno) {
    // Relies on `m_recno`, which the initializer list has set by now. The title is made once and
    // does not follow later changes of the row.
    Table& programs = row();
    m_title =
        "Import " + order_entry::convertCase(platform::textOf(programs.get("process")), "PROPER");
    rebuildHistory();

    // The drop-downs list alphabetically: catalogs by title, source keys by description.
    Table& catalogs = core::storedTable(m_session, "catalogs");
    for (catalogs.goTop(); !catalogs.eof(); catalogs.skip()) {
        // The catalog number is kept as text because chooseCatalog() takes and stores text. The
        // third part, the description, stays empty for catalogs.
        m_catalogs.push_back({std::to_string(platform::integerOf(catalogs.get("catnum"))),
                              platform::textOf(catalogs.get("cattitle")),
                              {}});
    }
    // A stable sort leaves catalogs with the same title in the order the table gave them.
    std::stable_sort(m_catalogs.begin(), m_catalogs.end(),
                     [](const ChoiceEntry& a, const ChoiceEntry& b) { return a.text < b.text; });
    Table& adverts = core::storedTable(m_session, "adverts");
    for (adverts.goTop(); !adverts.eof(); adverts.skip()) {
        // The source key is both the stored value and the shown text; the description beside it
        // decides the sort order.
        m_adverts.push_back({platform::textOf(adverts.get("advert")),
                             platform::textOf(adverts.get("advert")),
                             platform::textOf(adverts.get("addesc"))});
    }
    std::stable_sort(
        m_adverts.begin(), m_adverts.end(),
        [](const ChoiceEntry& a, const ChoiceEntry& b) { return a.description < b.description; });
    // The importer started from here finds its process in the current row.
    (void)row();
}

ImportBatches::~ImportBatches() = default;

// The table is shared with the chooser and the import programs, which may move it, so each use
// goes through here to get back to this window's row. It moves only when it stands elsewhere. The
// result of the move is dropped, so callers test for the end of the table themselves.
Table& ImportBatches::row() const {
    Table& programs = core::storedTable(m_session, kPrograms);
    if (programs.recno() != m_recno) {
        (void)programs.go(m_recno);
    }
    return programs;
}

// Gives an empty text when the table stands past its end, so callers treat a lost row like a blank
// field.
std::string ImportBatches::field(std::string_view name) const {
    Table& programs = row();
    return programs.eof() ? std::string() : platform::textOf(programs.get(name));
}

void ImportBatches::write(std::string_view name, std::string value) {
    Table& programs = row();
    // With no row to write to, the change is dropped without a message.
    if (programs.eof()) {
        return;
    }
    programs.replace(name, Value(std::move(value)));
}

// Upper case is for display only. The folder check and the folder dialog use the stored spelling,
// which matters where file names are case-sensitive.
std::string ImportBatches::importdirShown() const {
    return platform::upper(field("importdir"));
}
std::string ImportBatches::salesId() const {
    return field("sales_id");
}
std::string ImportBatches::catnum() const {
    return field("catnum");
}
std::string ImportBatches::advert() const {
    return field("advert");
}
std::string ImportBatches::impCode() const {
    return field("imp_code");
}

// Also tested in itemMapping(), so the button's visibility and its action follow one rule.
bool ImportBatches::itemMappingVisible() const {
    return m_session.startup.versioncode == kItemMappingClient;
}

void ImportBatches::setSalesId(std::string_view text) {
    // Upper case first, then cut to three characters: "abcd" is stored as "ABC".
    guarded([this, text] { write("sales_id", platform::cutToWidth(platform::upper(text), 3)); });
}

void ImportBatches::chooseCatalog(std::string_view catnum) {
    guarded([this, catnum] { write("catnum", std::string(catnum)); });
}

void ImportBatches::setAdvert(std::string_view key) {
    guarded([this, key] { write("advert", std::string(key)); });
}

void ImportBatches::setImpCode(std::string_view text) {
    guarded([this, text] { write("imp_code", platform::cutToWidth(platform::upper(text), 3)); });
}

void ImportBatches::chooseFolder() {
    guarded([this] {
        const std::optional<std::string> chosen =
            m_session.ui().chooseFolder(std::string(kFolderTitle), field("importdir"));
        // No value means that no folder was chosen, and the stored one is kept.
        if (chosen.has_value()) {
            write("importdir", *chosen);
        }
    });
}

// Checks the folder, then looks up the program, and refreshes the history at the end. A bad folder
// stops it before the lookup.
void ImportBatches::importNewOrders() {
    guarded([this] {
        // Cleared on each attempt, so the flag tells only about the latest folder check.
        m_focusFolder = false;
        const std::string folder = platform::alltrim(field("importdir"));
        std::error_code error;
        // With the error code passed in, a folder that can't be examined gives false and not an
        // exception, so it gets the same message as one that doesn't exist.
        if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
            m_session.ui().message(folder + std::string(kFolderInvalidText));
            m_focusFolder = true;
            return;
        }
        // The program is called with the session alone, so the process row has to be made current
        // again right before the call.
        const ImporterRegistry::Program* program = m_importers.find(field("program"));
        if (program == nullptr) {
            m_session.ui().unavail();
        } else {
            (void)row();
            (*program)(m_session);
        }
        // Reached after an unavailable program too; the history then comes out as it was unless
        // the batches changed elsewhere.
        rebuildHistory();
    });
}

void ImportBatches::itemMapping() {
    guarded([this] {
        if (!itemMappingVisible()) {
            return;
        }
        (void)core::Check_For_Custom_Code(m_session, kItemMappingHook, kItemMappingClient);
    });
}

// Keeps `m_history` in step with the history table: entry 0 is its first row, entry 1 its second.
// openDetails() depends on this, so neither may be sorted or filtered alone.
void ImportBatches::rebuildHistory() {
    m_history.clear();
    Table& history = buildBatchHistory(m_session, field("sourcecode"));
    for (history.goTop(); !history.eof(); history.skip()) {
        m_history.push_back(platform::textOf(history.get("descline")));
    }
    history.goTop();
}

void ImportBatches::openDetails(size_t index) {
    guarded([this, index] {
        Table* history = m_session.area(kHistory);
        // The list can't be trusted alone: the history area may have been closed since it was
        // filled.
        if (history == nullptr || index >= m_history.size()) {
            return;
        }
        history->goTop();
        // The position counts from the top, so index 2 moves two rows down to the third batch.
        history->skip(static_cast<int64_t>(index));
        BatchDetailsValues values;
        if (!batchDetailsValues(m_session, values)) {
            return;
        }
        ImportBatchDetails details(m_session, std::move(values), m_calls);
        m_session.screens().show(details);
    });
}

// --- the batch details ----------------------------------------------------------------------

bool batchDetailsValues(core::Session& session, BatchDetailsValues& values) {
    Table* history = session.area(kHistory);
    // 0 stands for "no batch", whether the history is closed, is past its end or has no number in
    // the row.
    const int64_t batchnum =
        history == nullptr || history->eof() ? 0 : platform::integerOf(history->get("batchnum"));
    Table& batches = core::storedTable(session, kBatches);
    // Made before the order is set and the seek moves the table, which other code shares.
    const platform::KeptPlace kept(batches);
    (void)batches.setOrder("batchnum");
    // 0 is tested first and is never looked up. On failure the message is shown and `values` is
    // left as it was.
    if (batchnum == 0 || !batches.seek(Value(batchnum), platform::SeekMode::Exact)) {
        session.ui().message(std::string(kBatchMissingText));
        return false;
    }
    values.batchnum = batchnum;
    values.batchnumText = numberOrBlank(batchnum);
    values.impdate = dateTimeText(batches.get("impdate"));
    values.importedText = numberOrBlank(platform::integerOf(batches.get("imported")));
    return true;
}

ImportBatchDetails::ImportBatchDetails(core::Session& session, BatchDetailsValues values,
                                       ImportBatchCalls calls)
    : m_session(session),
      m_values(std::move(values)),
      m_calls(std::move(calls)),
      m_selectedBefore(session.selected()) {}

// Goes back to the work area that was selected when the window was made, whatever the review or
// the report selected since.
ImportBatchDetails::~ImportBatchDetails() {
    m_session.select(m_selectedBefore);
}

// Fills the table the review screen works on and returns its number of orders; an empty batch
// gives 0 and an empty table.
int64_t buildBatchReviewOrders(core::Session& session, int64_t impbatch) {
    Table& table = batchOrdersTable(
        session, session.store().registry().layout(kReviewOrders), impbatch,
        {"firstname", "lastname", "company", "addr", "addr2", "city", "state", "phone", "zipcode"},
        [&session](const platform::FieldDef& field, std::vector<Value>& params) -> std::string {
            Table& cust = core::storedTable(session, "cust");
            if (field.name == "fullname") {
                // The first name is trimmed, so one blank parts the names, and the whole is cut to
                // 14 characters: "Christopher" and "Anderson" give "Christopher An".
                return "SUBSTR(TRIM(" + core::columnOf(cust, "c", "firstname") + ") || ' ' || " +
                       core::columnOf(cust, "c", "lastname") + ", 1, 14)";
            }
            if (field.name == "curbucket") {
                // The bucket name is the same for each row and is bound as a value. It is added
                // while the column list is built, so it comes before the batch number.
                params.emplace_back(std::string(kImportedBucket));
                return "?";
            }
            if (field.name == "count") {
                return "1";
            }
            return core::blankColumnSql(field, params);
        });
    return table.count();
}

// Only the two name fields come from `cust`; a layout field that is found in neither list nor
// orders is left blank.
Table& buildBatchOrders(core::Session& session, int64_t impbatch) {
    return batchOrdersTable(session, session.store().registry().layout(kBatchOrders), impbatch,
                            {"firstname", "lastname"}, core::blankColumnSql);
}

void ImportBatchDetails::review() {
    guarded([this] {
        (void)buildBatchReviewOrders(m_session, m_values.batchnum);
        // A review call passed in takes the place of the standard screen. Either gets just the
        // session and the mode, so the table must be built before and closed only after the call.
        if (m_calls.review) {
            m_calls.review(m_session, kReviewMode);
        } else {
            order_dialogs::order_quick_review(m_session, kReviewMode);
        }
        m_session.closeArea(kReviewOrders);
    });
}

void ImportBatchDetails::print() {
    guarded([this] {
        // Closes the list on any way out, an exception included. It is declared before the
        // request, which points to the list and is therefore destroyed first.
        struct CloseList {
            core::Session& session;
            ~CloseList() { session.closeArea(kBatchOrders); }
        } closeList{m_session};
        Table& list = buildBatchOrders(m_session, m_values.batchnum);
        list.goTop();
        platform::ReportRequest request;
        request.layout = std::string(kBatchOrdersLayout);
        request.rows = &list;
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        // The layout's title looks this value up by the same name.
        request.values["batchnum"] = Value(m_values.batchnum);
        runReport(m_session, request);
    });
}

// --- the module and the layout --------------------------------------------------------------

void Import_Orders_Programs(core::Session& session, const ImporterRegistry& importers,
                            ImportBatchCalls calls) {
    ImportProcessChooser chooser(session, importers, std::move(calls));
    session.screens().show(chooser);
}

// The field names must match those of the table buildBatchOrders() makes from the registry's
// layout.
void registerImportProcessLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kBatchOrdersLayout);
    layout.title = {platform::TextLine{.compute = [](const platform::ReportValues& values) {
        // Batch 57 gives "Imported Orders - Batch 57"; a request without the value prints 0 as the
        // number.
        auto it = values.find("batchnum");
        return "Imported Orders - Batch " +
               std::to_string(it == values.end() ? 0 : platform::integerOf(it->second));
    }}};
    // Joined from two fields, so it has no field name and gets a column name of its own.
    platform::ReportColumn name = column("Customer", "", 170);
    name.name = "customer";
    name.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(platform::alltrim(platform::textOf(row.get("firstname"))) + " " +
                     platform::alltrim(platform::textOf(row.get("lastname"))));
    };
    platform::ReportColumn total = column("Total", "odr_total", 70);
    total.format.decimals = 2;
    layout.columns = {
        column("Order #", "ordernum", 70), column("Date", "odr_date", 65),    std::move(name),
        column("Source", "advert", 70),    column("Ship Via", "shipvia", 50), std::move(total)};
    // Sums the order totals and counts the order numbers, one for each printed row.
    layout.totals = {{"odr_total", platform::Aggregate::Sum},
                     {"ordernum", platform::Aggregate::Count}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::import
