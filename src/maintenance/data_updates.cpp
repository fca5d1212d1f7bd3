/*
 * Repairs derived fields of the open data set (on-order totals, expected dates, carriers), empties
 * its card columns, and puts these jobs behind a menu. The free functions do the reading and
 * writing; the screen and menu methods check permissions, ask, call them and report. The on-order
 * steps share one work table in the session area kActiveSkus: the evaluation fills it, the grid,
 * the export and the update read it, and closing the screen drops it, so the evaluation has to
 * come first. Writes run in transactions: one per run for on-order totals and dates, one per order
 * for carriers, one per table for cards.
 */
#include "maintenance/data_updates.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "config/settings.h"
#include "core/folders.h"
#include "core/modules.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "import/imported_orders.h"
#include "maintenance/archive_years.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "shipping/ship_zones.h"

namespace quorvane::maintenance {

using core::Session;
using platform::Database;
using platform::Table;
using platform::Value;

namespace {

// Values of startup.versioncode for which the menu enables the carrier update.
constexpr int kShipZoneClient = 85;
constexpr int kDeliveryClient = 86;

// Fixed width for messages and history lines: 42 comes out as 10 characters, 8 of them padding in
// front.
std::string number10(int64_t n) {
    return platform::padLeft(std::to_string(n), 10);
}

// Uses shared_ptr's aliasing constructor with an empty owner: the pointer is not null but holds no
// count, so releasing it never deletes the schema. The schema has to outlive whatever keeps the
// pointer.
std::shared_ptr<const platform::TableSchema> unowned(const platform::TableSchema& schema) {
    // Registry and work-table schemas outlive the tables made on them here.
    return std::shared_ptr<const platform::TableSchema>(std::shared_ptr<const platform::TableSchema>(),
                                                        &schema);
}

// Throws instead of returning null, so callers can use the reference without a check.
Database& dataSetOf(Session& session) {
    Database* db = core::folderDatabase(session, session.dataSet.datadir);
    if (db == nullptr) {
        throw std::runtime_error("the data set " + session.dataSet.datadir + " is not open");
    }
    return *db;
}

const platform::TableSchema& schemaOf(Session& session, std::string_view name) {
    const platform::TableSchema* schema = session.store().registry().find(name);
    if (schema == nullptr) {
        throw std::logic_error("the table " + std::string(name) + " is not declared");
    }
    return *schema;
}

/// The view of a table's undeleted rows, for SELECT.
std::string viewOf(Session& session, Database& db, std::string_view name) {
    return db.qualified(db.physicalName(schemaOf(session, name)));
}

/// The stored table itself (rows marked deleted too), for UPDATE.
std::string storedOf(Session& session, Database& db, std::string_view name) {
    return db.qualified(db.physicalName(schemaOf(session, name)) + "__all");
}

/// Runs one write and answers the rows it changed.
int64_t runCounting(Database& db, const std::string& sql) {
    // The change count belongs to the executed statement, so it is read after the step.
    auto st = db.connection().prepare(sql);
    (void)st->step();
    return st->changes();
}

/// The units open on purchase orders of the SKU `skuColumn` names: lines of orders not
/// closed, the line not closed, naming the SKU or a catalog item of it.
std::string openUnitsSql(Session& session, Database& db, const std::string& skuColumn) {
    // A line for 10 units with 4 received adds 6; a line received in full or beyond adds nothing
    // and cannot lower the sum, and no matching line gives 0 through COALESCE. The OR counts a
    // line once even if it names both the SKU and a catalog item. skuColumn is pasted into the SQL
    // and must carry its table's name: a bare "sku" inside the inner SELECT would mean c.sku and
    // match every catalog row.
    return "(SELECT COALESCE(SUM(l.qtyord - l.qtyrec), 0) FROM " + viewOf(session, db, "poitems") +
           " l JOIN " + viewOf(session, db, "porders") +
           " p ON p.po_number = l.po_number WHERE NOT p.closed AND NOT l.closed"
           " AND l.qtyord > l.qtyrec AND (l.item = " + skuColumn + " OR l.item IN (SELECT c.item FROM " +
           viewOf(session, db, "skus") + " c WHERE c.sku = " + skuColumn + ")))";
}

}  // namespace

// Rebuilds the work table from scratch, dropping an earlier evaluation first, and returns how many
// of its rows disagree. There is one row per catalog item of an active SKU, so a wrong SKU with
// three items counts three times.
int64_t evaluateOnOrder(Session& session) {
    Database& db = dataSetOf(session);
    session.closeArea(kActiveSkus);
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kActiveSkus);
    // The open-units sum has no alias here and is read back as po_totals, so the order of the
    // selected columns has to stay in step with the layout.
    std::string sql = "SELECT c.sku, c.item, m.defaultdsc, m.onorder, " +
                      openUnitsSql(session, db, "m.sku") + " FROM " + viewOf(session, db, "skus") +
                      " c JOIN " + viewOf(session, db, "skumast") +
                      " m ON m.sku = c.sku WHERE m.active ORDER BY c.sku, c.item";
    Table& rows = session.addArea(platform::WorkTable::fromQuery(
        session.store().work(), layout, sql, {}, std::string(kActiveSkus)));
    int64_t differing = 0;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        if (rows.get("po_totals").integer() != rows.get("onorder").integer()) {
            ++differing;
        }
    }
    // The counting loop ends past the last row; the grid opened next should start at the first.
    rows.goTop();
    return differing;
}

// Returns 0 without writing when no evaluation is in the session. Otherwise it rewrites the stock
// record of each SKU listed, matching ones included, so the result counts records written and not
// differences found.
int64_t updateOnOrder(Session& session) {
    Database& db = dataSetOf(session);
    Table* rows = session.area(kActiveSkus);
    if (rows == nullptr) {
        return 0;
    }
    // The stock records the evaluation listed, each given the open units as they stand
    // when the statement runs: a receipt posted since the evaluation is not undone.
    std::string stock = storedOf(session, db, "skumast");
    // The stored table is the update's target, so rows marked deleted must be excluded by hand.
    // Its full name in front of .sku ties the inner sum to the record being updated.
    std::string sql = "UPDATE " + stock + " SET onorder = " + openUnitsSql(session, db, stock + ".sku") +
                      " WHERE NOT _deleted AND sku IN (SELECT sku FROM " +
                      rows->database().qualified(rows->physicalName()) + ")";
    platform::Transaction tx(db.connection());
    int64_t written = runCounting(db, sql);
    tx.commit();
    return written;
}

// Writes the larger differences to a spreadsheet in the local temp folder and returns its path. An
// empty result means that there is no evaluation or that writing failed; in the second case the
// error has already been shown.
std::string exportOnOrderIssues(Session& session) {
    Table* rows = session.area(kActiveSkus);
    if (rows == nullptr) {
        return {};
    }
    std::filesystem::path file =
        std::filesystem::path(core::localFolder(session, session.dataSet.tempdir)) /
        std::string(kOnOrderIssuesFile);
    // The limit is exclusive: 20 on order against 14 open differs by 6 and is left out, 20 against
    // 13 is listed. An evaluation that found only small differences therefore gives no rows. The
    // new table borrows the schema of rows, so that area must stay open while issues is in use.
    auto issues = platform::WorkTable::fromQuery(
        session.store().work(), unowned(rows->schema()),
        "SELECT sku, item, defaultdsc, onorder, po_totals FROM " +
            rows->database().qualified(rows->physicalName()) +
            " WHERE onorder - po_totals > 6 OR onorder - po_totals < -6 ORDER BY _recno",
        {}, "on_order_issues");
    platform::SpreadsheetResult result = platform::writeXlsx(*issues, file);
    if (!result.ok) {
        session.ui().message(result.error);
        return {};
    }
    return file.string();
}

// Works in two passes: one query collects the earliest required date per ordered item, then the
// stock file is walked once and each active record compared with it. All date changes are
// committed together at the end.
int64_t updateExpectedDates(Session& session) {
    Database& db = dataSetOf(session);
    const platform::Date today = session.clock().today();
    // The earliest required date of the open lines of each SKU, in one pass.
    std::map<std::string, platform::Date> earliest;
    {
        auto st = db.connection().prepare(
            "SELECT l.item, MIN(p.required) FROM " + viewOf(session, db, "poitems") + " l JOIN " +
            viewOf(session, db, "porders") +
            " p ON p.po_number = l.po_number WHERE NOT p.closed AND NOT l.closed GROUP BY l.item");
        while (st->step()) {
            // Trailing blanks are cut here and again at the lookup, so that padding does not keep
            // an item from matching its SKU.
            earliest[platform::rtrim(st->columnText(0))] =
                st->column(1, platform::ValueKind::Date).date();
        }
    }
    std::unique_ptr<Table> stock = db.open(schemaOf(session, "skumast"), "skumast");
    const int64_t total = stock->recordCount();
    int64_t modified = 0;
    platform::WaitNotice wait(session.ui());
    platform::Transaction tx(db.connection());
    for (stock->goTop(); !stock->eof(); stock->skip()) {
        wait.show(" Record #:  " + number10(stock->recno()) + number10(total));
        if (!stock->get("active").logical()) {
            continue;
        }
        platform::Date value = stock->get("expectdate").date();
        // A date already past counts as no date, so it cannot win over a later open order below.
        // Today's date is still kept.
        if (!value.isEmpty() && value < today) {
            value = platform::Date{};
        }
        platform::Date next;  // no open line: empty
        auto open = earliest.find(platform::rtrim(stock->get("sku").text()));
        if (open != earliest.end()) {
            // The earlier of the two dates wins, and an empty one never does. With 15 June on
            // record, an order for 12 June gives 12 June and one for 20 June leaves 15 June. With
            // 5 June on record and today 10 June, the record counts as empty and 20 June is taken.
            next = !open->second.isEmpty() && (value.isEmpty() || open->second < value) ? open->second
                                                                                     : value;
        }
        // The comparison is with the stored date, not the one emptied above, so a past date
        // without an open order is really cleared in the record.
        if (next != stock->get("expectdate").date()) {
            stock->replace("expectdate", Value(next));
        }
        // Counts against the date after a past one was dropped. Clearing a past date with no open
        // order is written but not counted, so the total can differ from the number of records
        // written.
        if (next != value) {
            ++modified;
        }
    }
    tx.commit();
    return modified;
}

namespace {

/// A history line of the carrier update, appended to the order's `odrstatus`.
void noteCarrier(Table& orders, const std::string& line) {
    // The earlier history is read and written back in front of the new line, since replace sets
    // the whole memo. The caller's transaction keeps the note together with the carrier change.
    std::string memo = orders.get("odrstatus").text();
    orders.replace("odrstatus", Value(memo + "\r" + line));
}

}  // namespace

// Walks the orders and sets the carrier of those still to ship: 40 for method of payment R,
// otherwise the zone of the receiving customer's ZIP code. Each change leaves a line in the
// order's history. Returns the number of orders whose carrier ended up different, however many
// lines were written.
int64_t updateCarriers(Session& session) {
    Database& db = dataSetOf(session);
    // The client's zone program when one is compiled in, else the ZIP-code table's.
    auto zone = session.part<import::ImportClientPrograms>().setShipZone;
    if (!zone) {
        zone = shipping::SetShipZone_SZ;
    }
    // The zone table stays open for the run where the data set has it.
    if (db.hasTable(schemaOf(session, "Ship_zones_by_zip"))) {
        core::OPENTABLE(session, "Ship_zones_by_zip", session.dataSet.datadir);
    }
    std::unique_ptr<Table> orders = db.open(schemaOf(session, "orders"), "orders_carrier");
    // A separate handle on the customers, ordered by number because the seek in the loop looks up
    // a customer number.
    std::unique_ptr<Table> customers = db.open(schemaOf(session, "cust"), "cust_carrier");
    (void)customers->setOrder("custnum");
    int64_t changed = 0;
    platform::WaitNotice wait(session.ui());
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        // Completed orders, orders with a ship date and orders of type R keep their carrier.
        if (orders->get("completed").logical() || !orders->get("fxshipdate").date().isEmpty() ||
            platform::alltrim(orders->get("odr_type").text()) == "R") {
            continue;
        }
        wait.show(" Working on Order Number " + number10(orders->get("ordernum").integer()));
        const std::string when = session.clock().now().toMdy();
        int64_t carrier = orders->get("shipvia").integer();
        // Kept for the count at the end, because the carrier can change twice for one order.
        const int64_t before = carrier;
        // One transaction per order, opened after the skip test: orders already committed stay
        // changed if a later one fails.
        platform::Transaction tx(db.connection());
        // Carrier 0 becomes 4 before the other rules run. If the zone then gives 7, the history
        // gets two lines, 0 to 4 and 4 to 7, and the order is counted once.
        if (carrier == 0) {
            carrier = 4;
            orders->replace("shipvia", Value(carrier));
            noteCarrier(*orders,
                        " Changed the carrier from 0 to 4 - UPDATE CARRIER program on:  " + when);
        }
        if (platform::alltrim(orders->get("mop").text()) == "R") {
            if (carrier != 40) {
                noteCarrier(*orders, " Changed the carrier to 40 from " + number10(carrier) +
                                         "- UPDATE CARRIER program on:  " + when);
                carrier = 40;
                orders->replace("shipvia", Value(carrier));
            }
        } else {
            // The ship-to customer decides the zone; 0 there means the goods go to the ordering
            // customer. When the customer is not on file, the carrier stays as it is.
            int64_t custnum = orders->get("shiptocust").integer();
            if (custnum == 0) {
                custnum = orders->get("custnum").integer();
            }
            if (customers->seek(Value(custnum), platform::SeekMode::Exact)) {
                // The zone program's parameters are just the session and the ZIP code, so the
                // order's delivery date is placed in the session before the call.
                session.setMemvar("delvy_date", orders->get("delvy_date"));
                // Cuts an extended code to its first five characters: "12345-6789" becomes
                // "12345". A shorter or empty code passes unchanged.
                std::string zip = platform::alltrim(customers->get("zipcode").text()).substr(0, 5);
                // The program is handed the carrier 4 and leaves it when the ZIP code has none.
                int64_t zoned = zone(session, zip);
                // No zone means carrier 4, also for an order that had another carrier: 7 is
                // changed back to 4.
                if (zoned == 0) {
                    zoned = 4;
                }
                if (zoned != carrier) {
                    noteCarrier(*orders, " Changed the carrier to " + number10(zoned) + " from " +
                                             number10(carrier) + "- UPDATE CARRIER program on:  " +
                                             when);
                    carrier = zoned;
                    orders->replace("shipvia", Value(carrier));
                }
            }
        }
        tx.commit();
        if (carrier != before) {
            ++changed;
        }
    }
    session.closeArea("Ship_zones_by_zip");
    return changed;
}

namespace {

/// One table of the card removal: its card field and the progress texts.
struct CardTable {
    std::string_view table;
    // The base name of the card column; cardColumns adds the suffixes of its other forms.
    std::string_view field;
    std::string_view progress;
    std::string_view numberField;  // "" for the record number
};

constexpr CardTable kCardTables[] = {
    {"cust", "cardnum", "Working on Customer Rec: ", "custnum"},
    {"orders", "cardnum", "Working on Order Rec: ", ""},
    {"payments", "payccnum", "Working on Payment Rec: ", "paynum"},
    {"ccbatch", "cardnum", "Working on Ccbatch Rec: ", ""},
    {"cc_info", "cardnum", "Working on CC INOF Rec: ", ""},
};

/// The card field and every safe form of it the table has.
std::vector<const platform::FieldDef*> cardColumns(const platform::TableSchema& schema,
                                                   std::string_view field) {
    // The empty suffix stands for the field itself. For "cardnum" the names tried run from cardnum
    // and cardnum_enc to cardnum_last4, and those the schema lacks are left out.
    std::vector<const platform::FieldDef*> columns;
    for (std::string_view suffix : {"", "_enc", "_hmac", "_first6", "_last4"}) {
        if (const platform::FieldDef* def = schema.field(std::string(field) + std::string(suffix))) {
            columns.push_back(def);
        }
    }
    return columns;
}

/// Empties the card columns of one stored table in one transaction; the rows changed.
int64_t clearCards(Session& session, Database& db, const CardTable& card,
                   platform::WaitNotice& wait) {
    const platform::TableSchema& schema = schemaOf(session, card.table);
    if (!db.hasTable(schema)) {
        return 0;
    }
    std::vector<const platform::FieldDef*> columns = cardColumns(schema, card.field);
    // Without a column the SET list would be empty and the UPDATE not valid SQL.
    if (columns.empty()) {
        return 0;
    }
    const platform::Dialect& dialect = db.connection().dialect();
    std::string set;
    std::string any;
    // Builds two lists over the same columns: assignments joined by commas, and tests joined by
    // OR. A row is updated when at least one column differs from its default, so rows already
    // emptied are neither written nor counted.
    for (const platform::FieldDef* column : columns) {
        set += (set.empty() ? "" : ", ") + column->column() + " = " + dialect.defaultLiteral(*column);
        any += (any.empty() ? "" : " OR ") + column->column() + " <> " + dialect.defaultLiteral(*column);
    }
    std::unique_ptr<Table> rows = db.open(schema, std::string(card.table) + "_cards");
    wait.show(std::string(card.progress) + number10(rows->recordCount()) + " of " +
              core::withThousands(rows->recordCount()));
    platform::Transaction tx(db.connection());
    // Goes to the stored table and not the view, so rows marked deleted lose their card data too.
    int64_t changed = runCounting(
        db, "UPDATE " + db.qualified(db.physicalName(schema) + "__all") + " SET " + set + " WHERE " +
                any);
    tx.commit();
    return changed;
}

}  // namespace

// Covers the data set and the archive years whose folders give a database; without a list of
// years, the data set alone. Each table of each database commits by itself, so a failure part way
// leaves the earlier ones emptied, and a new run goes on with the rest.
int64_t removeCardData(Session& session) {
    Database& db = dataSetOf(session);
    std::vector<Database*> databases{&db};
    if (std::optional<std::vector<ArchiveYear>> years = archiveYears(session)) {
        for (const ArchiveYear& year : *years) {
            if (Database* archive = core::folderDatabase(session, year.folder)) {
                databases.push_back(archive);
            }
        }
    }
    platform::WaitNotice wait(session.ui());
    int64_t changed = 0;
    for (const CardTable& card : kCardTables) {
        for (Database* each : databases) {
            changed += clearCards(session, *each, card, wait);
        }
    }
    // The session's open copies read the emptied rows again.
    for (const CardTable& card : kCardTables) {
        // The update went past the open tables by direct SQL, so without the refresh they could
        // still show the old card values.
        if (Table* open = session.area(card.table)) {
            open->refresh();
        }
    }
    return changed;
}

OnOrderDifferences::OnOrderDifferences(Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kActiveSkus)) {
    core::TableGridRules rules;
    rules.readOnly = true;
    setRules(std::move(rules));
}

// After this, updateOnOrder and exportOnOrderIssues find no area and do nothing until the next
// evaluation.
OnOrderScreen::~OnOrderScreen() {
    m_session.closeArea(kActiveSkus);
}

// Keeps the number of differences for the other buttons, and opens the grid only when there are
// some. The grid reads the area the evaluation has just filled, so the order of the two matters.
void OnOrderScreen::evaluate() {
    m_differences = evaluateOnOrder(m_session);
    if (m_differences == 0) {
        m_session.ui().message("No incorrect totals were found. ");
        return;
    }
    OnOrderDifferences browse(m_session);
    m_session.screens().show(browse);
    m_session.ui().message("Evaluation Complete. Update is needed.");
}

void OnOrderScreen::exportExceptions() {
    if (!differencesFound()) {
        return;
    }
    std::string file = exportOnOrderIssues(m_session);
    // An empty name needs no message here: a failed write has reported itself.
    if (!file.empty()) {
        m_session.ui().message(" Created file: " + file);
    }
}

void OnOrderScreen::update() {
    // The differences are tested first, so the question is not asked when there is nothing to
    // update.
    if (!differencesFound() || !m_session.ui().yesno(" Update 'On Order' numbers?")) {
        return;
    }
    (void)updateOnOrder(m_session);
    m_session.ui().message("Update Complete.");
}

DataEvaluationMenu::DataEvaluationMenu(Session& session)
    : m_session(session), m_showsTitle(!config::rowLogical(session, "cfg", "notitles")) {}

bool DataEvaluationMenu::carrierEnabled() const {
    int client = m_session.startup.versioncode;
    return client == kShipZoneClient || client == kDeliveryClient;
}

std::string DataEvaluationMenu::carrierCaption() const {
    return std::string(carrierEnabled() ? kCarrierCaption : kNotUsedCaption);
}

// Needs both the support login and debug mode; removeCards tests it again before it does anything.
bool DataEvaluationMenu::cardRemovalEnabled() const {
    return m_session.isSupportLogin() && m_session.login.debugmode;
}

std::string DataEvaluationMenu::cardRemovalCaption() const {
    return std::string(cardRemovalEnabled() ? kCardRemovalCaption : kNotUsedCaption);
}

void DataEvaluationMenu::onOrderEvaluation() {
    OnOrderScreen screen(m_session);
    m_session.screens().show(screen);
}

void DataEvaluationMenu::expectedDates() {
    if (!m_session.ui().yesno(
            "This procedure will evaluate all open P.O.'s to set the next expected date for "
            "each SKU based on open P.O. information.  Continue?")) {
        return;
    }
    int64_t modified = updateExpectedDates(m_session);
    m_session.ui().message(" Done.  Total dates modified: " + number10(modified));
}

void DataEvaluationMenu::carriers() {
    if (!carrierEnabled()) {
        return;
    }
    (void)updateCarriers(m_session);
    m_session.ui().message("Update complete.");
}

void DataEvaluationMenu::evaluateStructures() {
    // The opening runs as the support login in debug mode; the user's own ID and mode come
    // back on every way out of it.
    struct Restore {
        Session& session;
        std::string lastid;
        bool debugmode;
        ~Restore() {
            session.login.lastid = lastid;
            session.login.debugmode = debugmode;
        }
    } restore{m_session, m_session.login.lastid, m_session.login.debugmode};
    // Set after restore has taken its copies; the other way round, the temporary values would be
    // put back as the user's own. Restore does not cover calldatascreen.
    m_session.login.lastid = "QX";
    m_session.login.debugmode = true;
    m_session.dataSet.calldatascreen = false;
    if (m_session.hooks.openData) {
        m_session.hooks.openData(m_session);
    }
}

// Passes four gates in turn: the menu's own condition, development mode in the local settings, and
// two questions. The second question comes only after a yes to the first, and a no to either ends
// with the abort message before any table is touched.
void DataEvaluationMenu::removeCards() {
    if (!cardRemovalEnabled()) {
        return;
    }
    platform::Ui& ui = m_session.ui();
    if (!config::rowLogical(m_session, "local_cfg", "develmode")) {
        ui.message(
            "This machine is not set to Development mode, you cannot run the credit card removal "
            "feature.");
        return;
    }
    if (!ui.yesno("This feature will delete ALL the credit card information from this dataset.  "
                  "Continue?") ||
        !ui.yesno("Once again, this feature will REMOVE ALL credit card data from the dataset, "
                  "are you sure?")) {
        ui.message(" CC removal Aborted.");
        return;
    }
    (void)removeCardData(m_session);
    ui.message(" CC information removal is completed. ");
}

void DataEvaluationMenu::exit() {
    // Debug mode returns to what the user's login row says; without such a row it stays as it is.
    if (core::userLoginRow(m_session) != nullptr) {
        m_session.login.debugmode = config::rowLogical(m_session, "logins", "debugmode");
    }
    close();
}

void Data_Evaluation_Menu(Session& session) {
    DataEvaluationMenu menu(session);
    session.screens().show(menu);
}

void registerDataUpdateModules(core::Modules& modules) {
    // Makes the menu callable by name; arguments passed by the caller are ignored.
    modules.add("Data_Evaluation_Menu", [](Session& session, const std::vector<Value>&) {
        Data_Evaluation_Menu(session);
    });
}

}  // namespace quorvane::maintenance
