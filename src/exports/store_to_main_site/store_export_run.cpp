/*
 * Runs one store export from the candidate list to a recorded batch and its two files.
 * exportStoreOrders builds a single StoreRun, whose steps pass their data on through shared
 * members: prepare fixes the settings, file names and batch number, the gathering steps fill and
 * reshape the row list, and confirm moves that list into a work table that the item, file and
 * commit steps read. The order of the last steps matters: files are written under pending names,
 * one transaction records the orders and the batch row, and the files are then published. A
 * failure before the commit discards the written files, while the pending names stored by the
 * commit let a later run finish the publishing.
 */
#include "exports/store_to_main_site/store_export_run.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "exports/accounting/export_run_lock.h"
#include "exports/store_to_main_site/exp2dvp_settings.h"
#include "exports/store_to_main_site/store_export_candidates.h"
#include "exports/store_to_main_site/store_export_files.h"
#include "order_entry/order_services.h"
#include "payments/payment_info.h"
#include "platform/crash_point.h"
#include "platform/files/atomic_file.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "shipping/order_shipped.h"

namespace quorvane::exports {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Trimming lets padded character fields be compared with short literals such as "B" and lets a
// field of blanks count as empty.
std::string text(const Record& r, std::string_view field) {
    return platform::alltrim(platform::textOf(r.get(field)));
}

int64_t whole(const Record& r, std::string_view field) { return platform::integerOf(r.get(field)); }

bool logical(const Record& r, std::string_view field) { return platform::logicalOf(r.get(field)); }

// A value that is not a date becomes an empty Date, so callers can test isEmpty() without checking
// the kind first.
Date dateOf(const Value& v) { return v.isDate() ? v.date() : Date(); }

/// (run field, customer field) of the ship-to name and address.
constexpr std::pair<std::string_view, std::string_view> kShipsTo[] = {
    {"sh_first", "firstname"}, {"sh_last", "lastname"}, {"sh_company", "company"},
    {"sh_addr", "addr"},       {"sh_addr2", "addr2"},   {"sh_city", "city"},
    {"sh_state", "state"},     {"sh_zip", "zipcode"},   {"sh_phone", "phone"},
};

/// The card data blanked in the files when the criteria say so (with the hidden columns that
/// keep the numbers encrypted).
constexpr std::string_view kCardData[] = {
    "cardnum",   "exp",        "cardtype",  "approval",      "settapprov",   "cardnum_c",
    "exp_c",     "cardtype_c", "ccnum_alt", "exp_alt",       "cctype_alt",   "payapprov",
    "paycctype", "payccnum",   "payccexp",  "payothdesc",    "cctype_2",     "ccnum_2",
    "ccexp_2",   "cardnum_enc", "cardnum_c_enc", "ccnum_alt_enc", "payccnum_enc",
    "ccnum_2_enc",
};

// The run layout depends on the client, so a field it lacks is skipped. The blank value is built
// from the field's own kind, which lets one list mix character and other kinds of fields.
void blank(Record& row, std::string_view field) {
    const platform::FieldDef* f = row.schema().field(field);
    if (f != nullptr) {
        row.set(field, Value::blank(f->kind()));
    }
}

/// The main order a fulfilment run adds for a back order: done when it is empty, cancelled,
/// processed, shipped or completed.
bool parentDone(const Record& o) {
    // Reads the order row as it stands while the run gathers, before this run marks anything. One
    // sign is enough: an order with a blank status but a filled shiptrack counts as done, so a
    // main order that markShipped marked in an earlier run passes here.
    const std::string type = text(o, "odr_type");
    const std::string status = text(o, "odr_status");
    return type == "E" || status == "E" || status == "D" || logical(o, "processed") ||
           !text(o, "shiptrack").empty() || !dateOf(o.get("fxshipdate")).isEmpty() ||
           logical(o, "completed");
}

/// What a run stopped on before its commit: the message is shown, nothing recorded.
struct RunStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds the state of one run and is meant to be used once, because the rows, counts and prior
// batches start empty and are not reset. The rows live in m_rows up to confirm, which empties that
// list into m_orders; steps after confirm must read m_orders.
class StoreRun {
public:
    // The initializers build on each other: the client code selects the layout, and the layout
    // makes the schema. Members are initialized in declaration order, so m_client, m_runDef and
    // m_runSchema must stay declared in that sequence.
    StoreRun(core::Session& session, const StoreExportRequest& request)
        : m_session(session),
          m_ui(session.ui()),
          m_request(request),
          m_client(session.startup.versioncode),
          m_runDef(storeRunOrdersLayout(m_client)),
          m_runSchema(std::make_shared<const platform::TableSchema>(m_runDef)) {}

    StoreExportResult run(Table& candidates, const StoreSelectionStep& select,
                          const StoreExceptionsView& showExceptions);

private:
    bool prepare();
    void gather(Table& candidates);
    void fulfilment();
    void shipTo();
    void blankCards();
    bool confirm(const StoreSelectionStep& select);
    void gatherItems();
    void commit(const StorePendingFiles& files);
    void markShipped(Table& orders, int64_t ordernum);
    void setStatus(std::string_view status);
    // Logs the refusal under the current batch number, so it is called only after prepare has set
    // m_expnum. It does not remove the order from the run; the caller has to drop or filter out
    // the row itself.
    void refuse(int64_t ordernum, const std::string& reason) {
        logStoreExportRefusal(m_session, ordernum, reason, m_expnum);
    }
    void fillPayment(Record& row);

    core::Session& m_session;
    platform::Ui& m_ui;
    StoreExportRequest m_request;
    int m_client;
    platform::TableDef m_runDef;
    std::shared_ptr<const platform::TableSchema> m_runSchema;
    ExportCriteria m_settings;
    std::string m_storeNum;
    std::filesystem::path m_folder;
    StoreFileNames m_names;
    // When false, commit leaves exp_batch and odrstatus of the orders alone. The files, the batch
    // totals and any shipped marks are still written.
    bool m_stamp = true;
    int64_t m_expnum = 0;
    std::vector<Record> m_rows;
    /// The batch of each main order a back order brought along, as it was then.
    std::map<int64_t, int64_t> m_priorBatch;
    std::unique_ptr<platform::WorkTable> m_orders;
    std::unique_ptr<platform::WorkTable> m_items;
    StoreExportResult m_result;
};

// Does the checks that can still stop the run before data is gathered, and returns false after
// showing the reason. It runs under the run lock, and leftovers of a broken-off run are settled
// before the check for existing files, so that check sees the folder after the recovery. The batch
// row comes last, so an earlier refusal uses up no batch number.
bool StoreRun::prepare() {
    // 2. The export folder and the criteria row.
    if (!order_entry::Validate_Directory(m_session, "CFG", "EXPORT_DVP")) {
        m_ui.message(std::string(kStoreExportAborted));
        return false;
    }
    const StoredCriteria stored = readExportCriteria(m_session);
    if (!stored.rowFound || !stored.criteria) {
        m_ui.message(std::string(kStoreSettingsMissing));
        m_ui.message(std::string(kStoreExportAborted));
        return false;
    }
    m_settings = *stored.criteria;
    m_folder = storeExportFolder(m_session);
    m_storeNum = config::rowText(m_session, "cfg", "store_num");
    // Only labelled runs put the store number to use in this check, so an unlabelled run goes on
    // whatever the configuration holds. The value is tested as stored and trimmed afterwards.
    if (m_request.options.labelled && !storeNumberUsable(m_storeNum)) {
        m_ui.message(std::string(kStoreNumberRefused));
        return false;
    }
    m_storeNum = platform::alltrim(m_storeNum);
    // A run that broke off before: its committed files first, its uncommitted ones away.
    (void)finishStoreExportBatches(m_session);

    // 3-4. The names known now, and files of those names still there.
    if (m_request.options.labelled || !m_request.newBatch) {
        // A labelled run or a re-export can name its files already. A new unlabelled batch takes
        // its names from a batch number that does not exist yet, so it gets them after the number
        // is drawn below and skips the overwrite question.
        m_names = storeFileNames(m_request.options.labelled, m_storeNum, m_request.expnum);
        // With an error code, exists() reports a failed lookup as false instead of throwing, so
        // such a failure does not end the run here.
        std::error_code ec;
        if ((std::filesystem::exists(m_folder / (m_names.orders + ".DBF"), ec) ||
             std::filesystem::exists(m_folder / (m_names.items + ".DBF"), ec)) &&
            !m_ui.yesno(std::string(kStoreFilesExist))) {
            m_ui.message(std::string(kStoreExportAborted));
            return false;
        }
    }
    // 5. The support login may leave the orders unmarked.
    if (m_request.newBatch && platform::upper(platform::alltrim(m_session.login.lastid)) == "QX" &&
        m_session.login.debugmode) {
        m_stamp = m_ui.yesno(std::string(kStoreDebugMark));
    }
    // 6-7. The batch row.
    std::unique_ptr<Table> batches = openStoreTable(m_session, "exp2dvp", "expnum");
    if (m_request.newBatch) {
        // A number of zero or less means none could be drawn. Stopping here keeps such a value out
        // of the orders, where an exp_batch of 0 stands for not yet exported.
        m_expnum = core::GetRecNo(m_session, "exp2dvp", "expnum");
        if (m_expnum <= 0) {
            m_ui.message(std::string(kStoreNoBatchNumber));
            return false;
        }
        const ExportCriteria& c = m_settings;
        Record row(batches->schema());
        row.set("expnum", Value(m_expnum));
        row.set("expdate", Value(m_session.clock().today()));
        row.set("exptime", Value(m_session.clock().now().timeText()));
        // The row is added as incomplete before any order is read. Each later stage updates the
        // same row: cancelled if the user backs out, exported in the commit, completed once the
        // files have been published.
        row.set("exp_status", Value(std::string(kStoreIncomplete)));
        row.set("mark_odrs", Value(m_request.options.markShipped));
        row.set("exp_ascii", Value(m_request.options.ascii));
        row.set("exp_ltd", Value(m_request.options.limited));
        row.set("label_exp", Value(m_request.options.labelled));
        // The criteria in force are copied into the batch row, so the batch keeps the settings it
        // ran with even if they are changed later. The names on the left are batch fields and
        // differ in places from the setting, as with exp_auth and exp_procss.
        for (const auto& [field, on] : std::initializer_list<std::pair<const char*, bool>>{
                 {"exp_auth", c.exp_procss},   {"exp_settld", c.exp_settld},
                 {"exp_fulfil", c.exp_fulfil}, {"rmvccfmexp", c.rmvccfmexp},
                 {"not_canx", c.not_canx},     {"not_pend", c.not_pend},
                 {"not_onhold", c.not_onhold}, {"no_refunds", c.no_refunds},
                 {"not_hist", c.not_hist},     {"not_shippd", c.not_shippd},
                 {"not_shphld", c.not_shphld}, {"no_psprtdt", c.no_psprtdt},
                 {"no_psbchno", c.no_psbchno}, {"no_psdt", c.no_psdt},
                 {"no_psid", c.no_psid},       {"not_compl", c.not_compl}}) {
            row.set(field, Value(on));
        }
        row.set("sql_criter", Value(m_request.criteria));
        (void)batches->append(row);
        if (!m_request.options.labelled) {
            m_names = storeFileNames(false, m_storeNum, m_expnum);
        }
    } else {
        m_expnum = m_request.expnum;
        // A re-export reuses the existing batch row and stops if that row is gone, since commit
        // has to write its status and pending names there.
        if (!batches->seek(Value(m_expnum), platform::SeekMode::Exact)) {
            m_ui.message(std::string(kStoreExportAborted));
            return false;
        }
        batches->replace("sql_criter", Value(std::string()));
    }
    m_result.expnum = m_expnum;
    return true;
}

void StoreRun::fillPayment(Record& row) {
    // Fill_Payment_Info works on a table's row: a scratch table of the run's layout.
    platform::TableDef def = m_runDef;
    def.name = "temp_orders_exp2dvp_pay";
    auto scratch = platform::WorkTable::create(m_session.store().work(),
                                               std::make_shared<const platform::TableSchema>(def));
    Record copy(scratch->schema());
    platform::copyShared(row, copy);
    // The order's own icvsettled is kept aside before the payment fill. When the payment is found,
    // its icvsettled goes to a separate field and the order's value is put back, so the two do not
    // overwrite each other.
    const Value orderIcv = row.get("icvsettled");
    (void)scratch->append(copy);
    scratch->goTop();
    payments::Fill_Payment_Info(m_session, *scratch);
    // Works on a copy of the filled scratch row. copyShared then carries the fields back into the
    // caller's row, and the scratch table goes when the method returns.
    Record filled = scratch->record();
    const int64_t paynum = whole(filled, "paynum");
    std::unique_ptr<Table> paid = openStoreTable(m_session, "payments", "paynum");
    if (paynum != 0 && paid->seek(Value(paynum), platform::SeekMode::Exact)) {
        filled.set(kPaymentIcvSettled, paid->get("icvsettled"));
        filled.set("icvsettled", orderIcv);
    }
    platform::copyShared(filled, row);
}

void StoreRun::gather(Table& candidates) {
    // 8. Every fitting candidate, whatever the pick screen's filter shows.
    candidates.setFilter(std::function<bool(const Record&)>());
    // Dropping the pick screen's filter first lets fitting rows it hides take part. The run must
    // count the listed rows before this call, because the filter is not restored.
    for (const Record& c : candidates.readAll({{"fits_crit", platform::Comparison::Equal, Value("Yes")}})) {
        Record row(*m_runSchema);
        platform::copyShared(c, row);
        // The ship-to fields start out as the customer's own name and address. shipTo replaces
        // them later for orders that name a separate ship-to customer.
        for (const auto& [to, from] : kShipsTo) {
            row.set(to, c.get(from));
        }
        row.set("shipvia_nm", Value(std::string()));
        row.set("paid", Value(logical(c, "settled") ? "PAID" : "NOT PAID"));
        row.set("added", Value(false));
        row.set("selected", Value("Yes"));
        m_rows.push_back(std::move(row));
    }
}

void StoreRun::fulfilment() {
    // 9. A back order goes only with a main order that is done; that one goes along.
    std::unique_ptr<Table> orders = openStoreTable(m_session, "orders", "ordernum");
    // Holds the numbers of the orders already in the run, so a main order is not added a second
    // time. It is filled before the loop below, which moves rows out of m_rows.
    std::set<int64_t> present;
    for (const Record& r : m_rows) {
        present.insert(whole(r, "ordernum"));
    }
    const std::vector<std::string_view> orderFields = storeOrderGroupFields(m_client);
    std::vector<Record> out;
    std::vector<Record> added;
    for (Record& row : m_rows) {
        if (text(row, "odr_type") != "B") {
            out.push_back(std::move(row));
            continue;
        }
        const int64_t parent = whole(row, "backodrnum");
        // A back order whose main order cannot be found is exported alone; only a main order that
        // is found and not done holds it back.
        if (!orders->seek(Value(parent), platform::SeekMode::Exact)) {
            out.push_back(std::move(row));
            continue;
        }
        const Record main = orders->record();
        if (!parentDone(main)) {
            refuse(whole(row, "ordernum"), std::string(kStoreParentNotDone));
            continue;
        }
        // insert() reports true only for a number not seen before. If back orders 501 and 502 both
        // belong to main order 480, the first adds 480 and the second just joins the run; if 480
        // was a candidate itself, neither adds it.
        if (present.insert(parent).second) {
            // Remembers the main order's batch at this moment. Commit compares it with the live
            // row to notice a change by another workstation, and a nonzero value tells it to leave
            // the earlier stamp in place.
            m_priorBatch[parent] = whole(main, "exp_batch");
            // The main order's row starts as a copy of the back order's, so fields outside the
            // order group, such as the customer's, are filled as well. The copy must be made
            // before the back order's row is moved into the output below.
            Record m = row;
            for (std::string_view f : orderFields) {
                m.set(f, main.get(f));
            }
            m.set("cardnum_enc", main.get("cardnum_enc"));
            m.set("paid", Value(logical(main, "settled") ? "PAID" : "NOT PAID"));
            m.set("added", Value(true));
            // The copied keys still belong to the back order, so they are set to the main order's
            // own number with zeros for the other two.
            m.set("n_onum", Value(parent));
            m.set("n_otype", Value(int64_t{0}));
            m.set("n_sub_onum", Value(int64_t{0}));
            if (whole(main, "paynum") != 0) {
                fillPayment(m);
            }
            added.push_back(std::move(m));
        }
        out.push_back(std::move(row));
    }
    // Added main orders go behind the candidates, so the candidates that remain keep their
    // gathered sequence until an index is chosen.
    for (Record& m : added) {
        out.push_back(std::move(m));
    }
    m_rows = std::move(out);
}

// Runs after fulfilment so that main orders added there also get their ship method name and
// address. An order whose ship-to customer is missing is refused and left out, rather than sent
// with the address of the ordering customer.
void StoreRun::shipTo() {
    // 10. Ship method names and the ship-to customers.
    std::unique_ptr<Table> shipmeth = openStoreTable(m_session, "shipmeth", "smnum");
    std::unique_ptr<Table> cust = openStoreTable(m_session, "cust", "custnum");
    std::vector<Record> out;
    for (Record& row : m_rows) {
        const int64_t via = whole(row, "shipvia");
        // A ship method that is zero, negative or not on file becomes "None", which does not
        // refuse the order.
        row.set("shipvia_nm", Value(via > 0 && shipmeth->seek(Value(via), platform::SeekMode::Exact)
                                        ? platform::textOf(shipmeth->get("smname"))
                                        : std::string("None")));
        const int64_t shipto = whole(row, "shiptocust");
        if (shipto != 0) {
            if (!cust->seek(Value(shipto), platform::SeekMode::Exact)) {
                refuse(whole(row, "ordernum"), storeShipToMissing(shipto));
                continue;
            }
            for (const auto& [to, from] : kShipsTo) {
                row.set(to, cust->get(from));
            }
            // Applied after the plain address fields, so where both set the same field the value
            // from shipToGroupOf stands.
            for (const auto& [to, value] : shipToGroupOf(cust->record())) {
                row.set(to, value);
            }
        }
        out.push_back(std::move(row));
    }
    m_rows = std::move(out);
}

void StoreRun::blankCards() {
    // 11. Only the run's copies change.
    for (Record& row : m_rows) {
        // The paycvv2 fields are blanked whatever the settings say; the longer card list depends
        // on rmvccfmexp. This has to follow fulfilment, whose payment fill can put card data into
        // the rows again.
        blank(row, "paycvv2");
        blank(row, "paycvv2_enc");
        if (m_settings.rmvccfmexp) {
            for (std::string_view f : kCardData) {
                blank(row, f);
            }
        }
    }
}

// Moves the rows into the work table and returns whether the run goes on. A re-export returns true
// without a selection, even with no rows. A new batch with no rows returns false, which the caller
// records as a cancelled run.
bool StoreRun::confirm(const StoreSelectionStep& select) {
    m_orders = platform::WorkTable::create(m_session.store().work(), m_runSchema);
    m_orders->appendAll(m_rows);
    m_rows.clear();
    m_result.ready = static_cast<int>(m_orders->count());
    // 12. A new batch goes through the selection; a re-export by order number.
    if (!m_request.newBatch) {
        (void)m_orders->setOrder("ordernum");
        return true;
    }
    (void)m_orders->setOrder("custnum");
    m_orders->goTop();
    if (m_result.ready == 0) {
        m_ui.message(std::string(kStoreNothingReady));
        return false;
    }
    // Without a selection step the run continues, and each row keeps the "Yes" set while
    // gathering.
    return select ? select(*m_orders) : true;
}

void StoreRun::gatherItems() {
    // 14. Every line of the run's orders, in the lines' own order, with its description.
    std::unique_ptr<Table> items = openStoreTable(m_session, "items", "ordernum");
    std::unique_ptr<Table> skus = openStoreTable(m_session, "skus", "item");
    std::unique_ptr<Table> skumast = openStoreTable(m_session, "skumast", "sku");
    m_items = platform::WorkTable::create(
        m_session.store().work(), std::make_shared<const platform::TableSchema>(storeRunItemsLayout()));
    std::map<int64_t, Record> lines;
    for (m_orders->goTop(); !m_orders->eof(); m_orders->skip()) {
        const int64_t ordernum = platform::integerOf(m_orders->get("ordernum"));
        if (!items->seek(Value(ordernum), platform::SeekMode::Exact)) {
            continue;
        }
        // The items table is indexed by order number, so the seek lands in the order's block of
        // lines and the loop ends at the first line of another order or at the end of the table.
        for (; !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum; items->skip()) {
            const std::string status = platform::alltrim(platform::textOf(items->get("it_status")));
            // For client 45, lines with a blank status or status "A" go along and other statuses
            // are left out. Other clients export their lines whatever the status.
            if (m_client == 45 && !status.empty() && status != "A") {
                continue;
            }
            Record line(m_items->schema());
            platform::copyShared(items->record(), line);
            std::string descrip = "Description Not Found";
            // The description takes two lookups, from item to sku and from sku to its master row.
            // If either fails, the line still goes, with the placeholder text.
            if (skus->seek(items->get("item"), platform::SeekMode::Exact) &&
                skumast->seek(skus->get("sku"), platform::SeekMode::Exact)) {
                descrip = platform::textOf(skumast->get("defaultdsc"));
            }
            line.set("descrip", Value(descrip));
            lines.emplace(items->recno(), std::move(line));
        }
    }
    std::vector<Record> rows;
    for (auto& [recno, line] : lines) {
        rows.push_back(std::move(line));
    }
    m_items->appendAll(rows);
}

// Used for status changes outside the commit transaction, such as a cancelled run. A missing batch
// row is passed over silently here, whereas commit treats it as a reason to stop.
void StoreRun::setStatus(std::string_view status) {
    std::unique_ptr<Table> batches = openStoreTable(m_session, "exp2dvp", "expnum");
    if (batches->seek(Value(m_expnum), platform::SeekMode::Exact)) {
        batches->replace("exp_status", Value(std::string(status)));
    }
}

void StoreRun::markShipped(Table& orders, int64_t ordernum) {
    const Date today = m_session.clock().today();
    // Both paths below share this write, so an order gets the same three fields whether the
    // shipment recorder or this method does the marking.
    auto write = [&](Table& t, bool) {
        t.replace({{"shiptrack", Value(std::string(kShippedToFulfil))},
                   {"completed", Value(true)},
                   {"fxshipdate", Value(today)}});
    };
    if (m_settings.eff_inv_eo) {
        // The recorder moves the stock only of an order not yet shipped, so a re-export
        // never counts a shipment twice.
        const shipping::ShipmentAnswer answer =
            shipping::recordShipment(m_session, ordernum, shipping::ShipmentLock::Order, write,
                                     orders.recno());
        // A single locked order stops the whole run. The exception leaves commit's transaction
        // block before its commit() call, so the batch is not recorded with some of its orders
        // missing.
        if (answer == shipping::ShipmentAnswer::Locked) {
            throw RunStopped("Order # " + std::to_string(ordernum) +
                             " is in use by another user.  Export aborted.");
        }
        if (answer != shipping::ShipmentAnswer::Cancelled) {
            return;
        }
        // A cancelled order is marked without moving stock.
        if (!orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
            return;
        }
    }
    write(orders, false);
}

// Records the run in one transaction: order stamps, shipped marks and the batch row stand or fall
// together. Problems it can foresee are thrown as RunStopped, and the caller then discards the
// pending files.
void StoreRun::commit(const StorePendingFiles& files) {
    std::unique_ptr<Table> orders = openStoreTable(m_session, "orders", "ordernum");
    std::unique_ptr<Table> batches = openStoreTable(m_session, "exp2dvp", "expnum");
    const Date today = m_session.clock().today();
    const std::string note = storeExportedLine(m_session.login.lastid, m_request.options.labelled,
                                               m_storeNum, today,
                                               m_session.clock().now().timeText());
    Decimal sales;
    int64_t count = 0;
    int64_t firstOnum = 0;
    int64_t lastOnum = 0;
    Date firstDate;
    Date lastDate;
    platform::crashPoint("store_before_commit");
    {
        platform::Transaction transaction(orders->database().connection());
        for (m_orders->goTop(); !m_orders->eof(); m_orders->skip()) {
            const int64_t ordernum = platform::integerOf(m_orders->get("ordernum"));
            // The row must be found and locked before its batch number is read, so the check below
            // and the stamp that follows work on the same locked row.
            if (!orders->seek(Value(ordernum), platform::SeekMode::Exact) ||
                !orders->goLockingRow(orders->recno())) {
                throw RunStopped(storeOrderMissing(ordernum) + "  Export aborted.");
            }
            if (m_request.newBatch) {
                // Conditional: an order is stamped only as the run found it. A main order a
                // back order brought along that went with an earlier batch stays in that one.
                const auto prior = m_priorBatch.find(ordernum);
                const int64_t expected = prior == m_priorBatch.end() ? 0 : prior->second;
                // A normal candidate must still have batch 0. For a main order brought along from
                // batch 12, the expected value is 12: it passes if still 12 and keeps that stamp,
                // and the run stops if the value has changed since gathering.
                if (platform::integerOf(orders->get("exp_batch")) != expected) {
                    throw RunStopped("Order # " + std::to_string(ordernum) +
                                     " was exported meanwhile by another workstation.  "
                                     "Export aborted.");
                }
                if (m_stamp && expected == 0) {
                    std::string memo = platform::textOf(orders->get("odrstatus"));
                    // The memo collects one line per export, with a carriage return only between
                    // lines, so an empty memo does not begin with a blank line.
                    memo += memo.empty() ? note : "\r" + note;
                    orders->replace({{"exp_batch", Value(m_expnum)}, {"odrstatus", Value(memo)}});
                }
                const Date odrDate = dateOf(m_orders->get("odr_date"));
                sales = sales + platform::decimalOf(m_orders->get("odr_total"));
                // The first order sets the lower bound, because the initial 0 would win every
                // min(). Orders 1203, 1187 and 1210 give 1203, 1187 and 1187 here, while the upper
                // bound moves from 1203 to 1210.
                firstOnum = count == 0 ? ordernum : std::min(firstOnum, ordernum);
                lastOnum = std::max(lastOnum, ordernum);
                if (count == 0 || odrDate < firstDate) {
                    firstDate = odrDate;
                }
                if (count == 0 || odrDate > lastDate) {
                    lastDate = odrDate;
                }
            }
            // Counts new and re-exported orders alike and must come after the totals above, which
            // use a count of zero to recognize the first order.
            ++count;
            if (m_request.options.markShipped) {
                markShipped(*orders, ordernum);
            }
        }
        if (!batches->seek(Value(m_expnum), platform::SeekMode::Exact)) {
            throw RunStopped(std::string(kStoreExportAborted));
        }
        // The pending file names are saved in the same transaction as the stamps. If the program
        // ends between the commit and the renames, the batch row still tells which files to put in
        // place.
        std::vector<std::pair<std::string, Value>> changes{
            {"exp_status", Value(std::string(kStoreExported))},
            {"pendfiles", Value(platform::AtomicFile::encodePending(files))}};
        // A re-export leaves the totals, order range and dates of the original batch as they were;
        // they are not even gathered in the loop above.
        if (m_request.newBatch) {
            changes.emplace_back("salestotal", Value(sales));
            changes.emplace_back("nooforders", Value(count));
            changes.emplace_back("firstonum", Value(firstOnum));
            changes.emplace_back("lastonum", Value(lastOnum));
            changes.emplace_back("firstodate", Value(firstDate));
            changes.emplace_back("lastodate", Value(lastDate));
        }
        batches->replace(changes);
        transaction.commit();
    }
    // The row locks are given up only after the commit, so other workstations do not get at an
    // order between its change and the moment that change is final.
    orders->unlockAll();
    m_result.exported = static_cast<int>(count);
}

// Drives the run and returns the result at whichever step it ends. The result's ran flag turns
// true once prepare succeeds, so a later cancel or failure still reports a run, with exported left
// at 0.
StoreExportResult StoreRun::run(Table& candidates, const StoreSelectionStep& select,
                                const StoreExceptionsView& showExceptions) {
    // 1. The rows the pick screen shows.
    for (candidates.goTop(); !candidates.eof(); candidates.skip()) {
        ++m_result.listed;
    }
    // The lock object lives until this method returns, so it covers recovery, commit and
    // publishing on each way out.
    ExportRunLock lock(m_session, "exp2dvp", 1);
    if (!lock.held()) {
        m_ui.message(std::string(kStoreRunLocked));
        return m_result;
    }
    if (!prepare()) {
        return m_result;
    }
    m_result.ran = true;
    m_ui.showWait(std::string(kStoreGathering));
    gather(candidates);
    if (m_settings.exp_fulfil) {
        fulfilment();
    }
    shipTo();
    blankCards();
    m_ui.clearWait();
    if (!confirm(select)) {
        setStatus(kStoreCancelled);
        m_orders.reset();
        m_ui.message(std::string(kStoreExportCancelled));
        m_result.cancelled = true;
        return m_result;
    }
    // 13. The selected rows whose order is still there.
    if (m_request.newBatch) {
        std::unique_ptr<Table> orders = openStoreTable(m_session, "orders", "ordernum");
        std::set<int64_t> gone;
        for (m_orders->goTop(); !m_orders->eof(); m_orders->skip()) {
            const int64_t ordernum = platform::integerOf(m_orders->get("ordernum"));
            if (platform::textOf(m_orders->get("selected")) == "Yes" &&
                !orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
                refuse(ordernum, storeOrderMissing(ordernum));
                gone.insert(ordernum);
            }
        }
        // The filter narrows what the item, file and commit steps read from this table, so they
        // work on the same set of orders. The set of missing orders is captured by copy because it
        // goes out of scope before the filter is used.
        m_orders->setFilter([gone](const Record& r) {
            return platform::textOf(r.get("selected")) == "Yes" &&
                   gone.count(platform::integerOf(r.get("ordernum"))) == 0;
        });
    } else {
        // A re-export skips the selection filter and takes each gathered row; its batch row shows
        // that the export is under way until the commit changes the status.
        setStatus(kStoreExporting);
    }
    gatherItems();
    // 15. Both files whole under pending names, then the one transaction, then the renames.
    StorePendingFiles files;
    try {
        files = writeStoreFiles(m_session, *m_orders, *m_items, m_folder, m_names,
                                m_request.options, m_client);
    } catch (const std::exception& e) {
        // Nothing has been stamped at this point, so the run can end with a message and the orders
        // remain available for another export.
        m_ui.message("Unable to write the export files in " + m_folder.string() + " (" +
                     e.what() + ").  " + std::string(kStoreExportAborted));
        return m_result;
    }
    try {
        commit(files);
    } catch (const RunStopped& stopped) {
        m_orders->unlockAll();
        discardStoreFiles(files);
        m_ui.message(stopped.what());
        return m_result;
    } catch (...) {
        // Errors other than RunStopped are passed on to the caller, but the pending files are
        // removed first because no committed batch refers to them.
        discardStoreFiles(files);
        throw;
    }
    platform::crashPoint("store_after_commit");
    (void)publishStoreFiles(files);
    platform::crashPoint("store_after_rename");
    {
        std::unique_ptr<Table> batches = openStoreTable(m_session, "exp2dvp", "expnum");
        if (batches->seek(Value(m_expnum), platform::SeekMode::Exact)) {
            // Clearing the pending names and setting the final status in one replace marks the
            // batch as having nothing left to publish.
            batches->replace({{"pendfiles", Value(std::string())},
                              {"exp_status", Value(std::string(kStoreCompleted))}});
        }
    }
    // 17. The run's work tables go.
    m_orders.reset();
    m_items.reset();
    // 18. The day's refusals.
    const std::vector<StoreExportException> today =
        storeExportExceptions(m_session, m_session.clock().today());
    if (!today.empty() && m_ui.yesno(std::string(kStoreViewExceptions)) && showExceptions) {
        showExceptions(today);
    }
    // 19. The closing message.
    const int e = m_result.exported;
    // Compares the rows first listed with those exported, while the message counts from the rows
    // that were ready. With 10 listed, 8 ready and 6 exported, it reports 8 available, 6 exported
    // and 2 not exported; refusals made before the selection are not in those figures.
    if (m_result.listed > e) {
        m_ui.messbig("Export completed.\r\r# of Orders Available to Export:  " +
                     std::to_string(m_result.ready) + "\r\r# of Orders Exported:  " +
                     std::to_string(e) + "\r# of Orders NOT Exported (Un-selected):  " +
                     std::to_string(m_result.ready - e));
    } else {
        m_ui.message(std::to_string(e) +
                     (m_request.newBatch ? " orders were exported." : " orders were re-exported."));
    }
    return m_result;
}

}  // namespace

std::string storeShipToMissing(int64_t shiptocust) {
    return "Ship-To Cust # " + std::to_string(shiptocust) + " was not found in the CUST table.";
}

std::string storeOrderMissing(int64_t ordernum) {
    return "Order # " + std::to_string(ordernum) + " was not found in the ORDERS table.";
}

std::string storeExportedLine(std::string_view login, bool labelled, std::string_view storeNum,
                              Date day, std::string_view time) {
    // Login and store number are trimmed so that padding does not end up in the memo: login "QX  "
    // with store " 12" begins "Exported by QX at store # 12".
    std::string line = "Exported by " + platform::alltrim(login);
    if (labelled) {
        line += " at store # " + platform::alltrim(storeNum);
    }
    return line + " Date:  " + day.toMdy() + " Time:  " + std::string(time);
}

StoreExportResult exportStoreOrders(core::Session& session, Table& candidates,
                                    const StoreExportRequest& request,
                                    const StoreSelectionStep& select,
                                    const StoreExceptionsView& showExceptions) {
    // Each call gets a fresh StoreRun, so no rows, counts or batch numbers carry over from an
    // earlier export.
    StoreRun run(session, request);
    return run.run(candidates, select, showExceptions);
}

}  // namespace quorvane::exports
