/*
 * Stages a FedEx confirmation text file in the `shipinfo` table and then applies the waiting rows
 * to the orders they name. On the screen, `chooseFile` sets `m_file`, `evaluate` replaces the
 * staged rows, and `importRows` runs `fedeximp`, which hands its callbacks to `applyStagedRows`. A
 * row waits while `processed` is false, and `viaups` tells which import it belongs to. The steps
 * share the staging table through the session under the alias `impfile`, so evaluating has to open
 * it before rows can be browsed or imported. The screen base class closes it, together with the
 * not-found list, when the screen goes away.
 */
#include "shipping/fedex_import.h"

#include <optional>
#include <system_error>

#include "shipping/order_shipped.h"
#include "shipping/ship_file_layouts.h"
#include "shipping/tracking_numbers.h"
#include "clubs/club_dates.h"
#include "config/settings.h"
#include "core/error_handler.h"
#include "core/folders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_services.h"
#include "platform/files/delimited_file.h"
#include "platform/files/fixed_width_file.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "fedeximp";

/// Opens a settings row's table when the data-set opening has not.
Table* settingsRow(core::Session& session, std::string_view name, std::string_view folder) {
    Table* table = core::openedTable(session, name, folder);
    // A table opened earlier may have been left past its last row. An empty table is still at its
    // end after `goTop`, so callers test `eof()` again before reading a field.
    if (table != nullptr && table->eof()) {
        table->goTop();
    }
    return table;
}

bool isClient33(core::Session& session) {
    return platform::integerOf(config::rowValue(session, "switches", "clinum")) == 33;
}

/// Stages a fixed-width file by the list, each column as wide as its staging field.
ListReading readFixedWidthByList(Table& staging, const std::filesystem::path& file,
                                 const std::vector<std::string>& fields,
                                 const StagedRowFill& fill) {
    // Rows are collected in memory and appended together after the whole file has been read, so a
    // read error returns before anything is staged.
    ListReading result;
    const platform::TableSchema& schema = staging.schema();
    platform::FixedWidthLayout layout;
    std::vector<int> columns;
    for (size_t i = 0; i < fields.size(); ++i) {
        const platform::FieldDef* field = schema.field(fields[i]);
        // The index is negative for a name the table lacks. The entry is kept so that `columns[i]`
        // and the i-th column of the line stay in step.
        columns.push_back(schema.fieldIndex(fields[i]));
        // A name the table lacks still takes a column; ten characters stands in for it.
        const int width = field == nullptr ? 10 : field->type == 'D' ? 8 : field->width;
        // Widths decide where each later column begins: a 20-character field followed by a date
        // puts the third column at offset 28, since a date takes 8. Changing a staging field's
        // width therefore changes how the file is cut.
        layout.fields.push_back({.name = "c" + std::to_string(i), .width = width});
    }
    layout.encoding = platform::TextEncoding::Windows1252;
    layout.allowShortLastFields = true;
    layout.allowLongLines = true;
    std::vector<platform::FixedWidthRecord> records;
    std::string error;
    if (!platform::FixedWidthReader::readAll(file, layout, records, error)) {
        result.error = error.empty() ? "The file " + file.string() + " cannot be read." : error;
        return result;
    }
    std::vector<Record> rows;
    for (const platform::FixedWidthRecord& line : records) {
        Record row(schema);
        for (size_t i = 0; i < columns.size(); ++i) {
            // A column without a staging field is read only to hold its place in the line; its
            // text is dropped.
            if (columns[i] >= 0) {
                row.setAt(columns[i], stagedValue(schema.fields()[static_cast<size_t>(columns[i])],
                                                  platform::alltrim(line.raw(i))));
            }
        }
        // Runs after the listed columns are set, because the fill derives further fields from
        // them.
        if (fill) {
            fill(row);
        }
        rows.push_back(std::move(row));
    }
    if (!rows.empty()) {
        staging.appendAll(rows);
    }
    // A readable file without rows is a success with 0 staged, not an error.
    result.staged = static_cast<int64_t>(rows.size());
    result.ok = true;
    return result;
}

/// Whether the order the table stands on is complete under the data set's rule.
bool orderCompleted(core::Session& session) {
    // The completion rule receives only the session and no table, so `orders` is made the selected
    // area first.
    session.select("orders");
    return order_entry::Is_Order_Completed(session);
}

}  // namespace

// --- staging --------------------------------------------------------------------------------

Table* openShipinfoStaging(core::Session& session) {
    // The alias alone is not enough to reuse the area: another table may be open under it, in
    // which case it is closed and `shipinfo` opened in its place.
    if (Table* open = session.area(kShipinfoAlias);
        open != nullptr && platform::upper(open->schema().name()) == platform::upper(kShipinfo)) {
        return open;
    }
    (void)session.closeArea(kShipinfoAlias);
    core::OpenAliasTable(session, kShipinfo, session.dataSet.datadir, core::ModeClause::EXCLUSIVE,
                         {}, kShipinfoAlias, std::string(kProgram));
    return session.area(kShipinfoAlias);
}

// Record numbers are gathered before the first delete, so that removing rows cannot disturb the
// walk through the table.
void emptyShipinfo(Table& staging) {
    std::vector<int64_t> recnos;
    for (staging.goTop(); !staging.eof(); staging.skip()) {
        recnos.push_back(staging.recno());
    }
    for (const int64_t recno : recnos) {
        if (staging.go(recno)) {
            staging.deleteRecord();
        }
    }
    staging.goTop();
}

// Moves the staging table's position and leaves it on the first row, so a caller that stands on a
// row must go back to it.
int64_t waitingShipinfoRows(Table& staging, bool viaUps) {
    int64_t count = 0;
    for (staging.goTop(); !staging.eof(); staging.skip()) {
        if (!platform::logicalOf(staging.get("processed")) &&
            platform::logicalOf(staging.get("viaups")) == viaUps) {
            ++count;
        }
    }
    staging.goTop();
    return count;
}

std::string stagedCountText(int64_t count) {
    return count == 0 ? std::string() : order_entry::pictureNumber(Decimal(count), "9,999,999");
}

std::string closingCountText(int64_t count) {
    return order_entry::pictureNumber(Decimal(count), "999,999") + " ";
}

Date fedexShipDate(std::string_view text, bool client33) {
    const std::string t = platform::alltrim(text);
    // Client 33 sends year first and may add more after the date: "20240305143000" is read as
    // "20240305", 5 March 2024. Fewer than eight characters give an empty date, which `fedeximp`
    // later replaces with today.
    if (client33) {
        if (t.size() < 8) {
            return Date();
        }
        return Date::parseDtos(t.substr(0, 8)).value_or(Date());
    }
    return Date::parseMdy(t).value_or(Date());
}

int64_t evaluateFedexFile(core::Session& session, Table& staging,
                          const std::filesystem::path& file) {
    const platform::WaitNotice wait(session.ui(), std::string(kFedexEvaluateWait));
    const std::vector<std::string> fields =
        layoutOrBuiltIn(session, "FEDEX", LayoutList::Import, fedexBuiltInFields());
    const bool client33 = isClient33(session);
    const Date today = session.clock().today();
    // Copies the FedEx columns (`fg_...`) into the fields the apply step reads, so `fedeximp` does
    // not depend on the file's layout.
    const StagedRowFill fill = [&](Record& row) {
        row.set("shiptrack", Value(platform::alltrim(row.get("fg_trcknum").text())));
        row.set("fxshipdate", Value(fedexShipDate(row.get("fg_shpdate").text(), client33)));
        // Kept as text, because the reference may be an external order number rather than the
        // order's own.
        row.set("ordernum", Value(platform::alltrim(row.get("fg_odrnum").text())));
        // A total of 12.34 is staged as 1234; `fedeximp` divides by 100 again before writing the
        // order. The two factors must change together.
        row.set("shipcost", Value(platform::decimalOf(row.get("fg_total")) * Decimal(100)));
        row.set("weight", row.get("fg_weight"));
        row.set("imported", Value(today));
    };
    // Covers both the emptying and the staging, so the old rows are gone only once the new ones
    // are in.
    platform::Transaction transaction(staging.database().connection());
    emptyShipinfo(staging);
    const ListReading read = client33 ? readFixedWidthByList(staging, file, fields, fill)
                                      : readFileByList(staging, file, fields, {}, fill);
    if (!read.ok) {
        // The rows staged before stay as they were: the transaction is undone.
        session.ui().message(platform::MessageKind::Message, read.error);
        return -1;
    }
    transaction.commit();
    // Counts what waits in the table after the commit instead of returning the number of lines
    // read.
    return waitingShipinfoRows(staging, false);
}

// --- applying -------------------------------------------------------------------------------

void addPackage(core::Session& session, int64_t ordernum, std::string_view trackno,
                const Decimal* cost, const Decimal* weight) {
    // Opened on the tag `odrnotkno`, whose key joins order number and tracking number. Both the
    // seek and the early end of the walk below rely on that order.
    Table* packages =
        core::openedTable(session, "fdxtknos", session.dataSet.datadir, core::ModeClause::Default,
                          "odrnotkno", {}, core::OpenOrder::OnTag);
    if (packages == nullptr) {
        // Throwing instead of returning tells the caller that the package was not recorded.
        throw platform::StoreError(platform::StoreErrorCode::Engine, "fdxtknos cannot be opened");
    }
    const std::string track = platform::alltrim(trackno);
    // The key is a prefix of longer tracking numbers too: the listed one is the exact match.
    bool listed = false;
    if (packages->seek(Value(odrnotknoKey(ordernum, track)), platform::SeekMode::Prefix)) {
        for (; !packages->eof() && platform::integerOf(packages->get("fd_orderno")) == ordernum;
             packages->skip()) {
            const std::string stored = platform::alltrim(packages->get("fd_trackno").text());
            if (stored == track) {
                listed = true;
                break;
            }
            // Matching prefixes stand together in key order. Looking for "7946", a stored "79461"
            // lets the walk go on, while "7950" ends it as no exact match can follow.
            if (stored.compare(0, track.size(), track) != 0) {
                break;
            }
        }
    }
    if (listed) {
        // Cost and weight count only as a pair; if either is null, the listed row keeps its
        // values.
        if (cost != nullptr && weight != nullptr) {
            packages->replace({{"fd_shpcost", Value(*cost)}, {"fd_weight", Value(*weight)}});
        }
        return;
    }
    Record row(packages->schema());
    row.set("fd_trackno", Value(track));
    row.set("fd_orderno", Value(ordernum));
    if (cost != nullptr && weight != nullptr) {
        row.set("fd_shpcost", Value(*cost));
        row.set("fd_weight", Value(*weight));
    }
    (void)packages->append(row);
}

// Works in two passes: first the numbers of the waiting rows are noted, then each is visited by
// number. Marking rows or moving the table inside the callbacks thus cannot make the loop skip or
// repeat one. Ten rows with 6 newly shipped, 1 already shipped, 1 cancelled, 1 not found and 1
// locked give `updated` 6, `handled` 9, `cancelled` 1 and `locked` 1.
ImportPass applyStagedRows(core::Session& session, Table& staging, bool viaUps,
                           const StagedRowApply& apply) {
    ImportPass pass;
    std::vector<int64_t> waiting;
    for (staging.goTop(); !staging.eof(); staging.skip()) {
        if (!platform::logicalOf(staging.get("processed")) &&
            platform::logicalOf(staging.get("viaups")) == viaUps) {
            waiting.push_back(staging.recno());
        }
    }
    // Goes back to the row by number, since the work done in between may have moved the staging
    // table.
    const auto markProcessed = [&](int64_t recno) {
        if (staging.go(recno)) {
            staging.replace("processed", Value(true));
        }
    };
    for (const int64_t recno : waiting) {
        if (!staging.go(recno)) {
            continue;
        }
        // A copy, so the callbacks still see this row's values when the staging table moves.
        const Record row = staging.record();
        // Without an `orderOf`, or with an answer of 0 or less, the recorder is not called and the
        // row takes the not-found branch.
        const int64_t ordernum = apply.orderOf ? apply.orderOf(row) : 0;
        ShipmentAnswer answer = ShipmentAnswer::NotFound;
        if (ordernum > 0) {
            // The mark is set inside the recorder's callback so that it belongs to the same
            // transaction as the ship fields. Set afterwards, an interruption between the two
            // would leave an applied row waiting.
            answer = recordShipment(session, ordernum, ShipmentLock::Order,
                                    [&](Table& orders, bool shippedNow) {
                                        apply.write(orders, shippedNow, row);
                                        markProcessed(recno);
                                    });
        }
        switch (answer) {
            case ShipmentAnswer::ShippedNow:
                ++pass.updated;
                ++pass.handled;
                break;
            case ShipmentAnswer::AlreadyShipped:
                ++pass.handled;
                break;
            // No mark is set here, which is what keeps the row waiting for the next run.
            case ShipmentAnswer::Locked:
                ++pass.locked;
                break;
            // The row is marked as well, so a cancelled order is logged once and not again on
            // every run.
            case ShipmentAnswer::Cancelled: {
                platform::Transaction transaction(staging.database().connection());
                core::AddRecordToErrorLogDBF(
                    session, 0, "Order " + std::to_string(ordernum) + " is cancelled: not shipped",
                    "", apply.program, 0, apply.program, false);
                markProcessed(recno);
                transaction.commit();
                ++pass.cancelled;
                ++pass.handled;
                break;
            }
            // Marked too: a later run does not look for this order again unless the file is
            // evaluated anew.
            case ShipmentAnswer::NotFound: {
                platform::Transaction transaction(staging.database().connection());
                if (apply.notFound) {
                    apply.notFound(row);
                }
                markProcessed(recno);
                transaction.commit();
                ++pass.handled;
                break;
            }
        }
    }
    staging.goTop();
    return pass;
}

// Supplies the FedEx side of `applyStagedRows`: how a row's reference leads to an order, what is
// written to that order, and what happens to rows without one. The not-found table is closed and
// created afresh, so it lists only the rows of this run, and it stays open for the caller to show.
ImportPass fedeximp(core::Session& session, Table& staging) {
    Table* datacfg = settingsRow(session, "datacfg", session.dataSet.datadir);
    // With no `datacfg` row the reference is taken as the order's own number.
    const bool byExternal =
        datacfg != nullptr && !datacfg->eof() && platform::logicalOf(datacfg->get("shpimpotno"));
    platform::Store& store = session.store();
    (void)session.closeArea(kShipRecordNotFound);
    Table& notFound = session.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout(kShipRecordNotFound),
                                    std::string(kShipRecordNotFound)));
    std::unique_ptr<Table> external;
    if (byExternal) {
        // A separate opening of `orders` on the external number, so that looking up a reference
        // does not move the `orders` table the recorder works on.
        external = core::openDataSetApart(session, "orders", "_fdx", "oth_odrnum");
    }
    StagedRowApply apply;
    apply.program = std::string(kProgram);
    apply.orderOf = [&](const Record& row) -> int64_t {
        const std::string reference = platform::alltrim(row.get("ordernum").text());
        if (reference.empty()) {
            // A blank reference counts as not found, yet `notFound` below leaves it out of the
            // list because it has nothing to show the user.
            return 0;
        }
        if (byExternal) {
            if (external == nullptr ||
                !external->seek(Value(reference), platform::SeekMode::Exact)) {
                return 0;
            }
            return platform::integerOf(external->get("ordernum"));
        }
        return leadingNumber(reference).wholePart();
    };
    apply.notFound = [&](const Record& row) {
        if (!platform::alltrim(row.get("ordernum").text()).empty()) {
            Record copy(notFound.schema());
            // Only the fields that both layouts have are carried over.
            platform::copyShared(row, copy);
            (void)notFound.append(copy);
        }
    };
    apply.write = [&](Table& orders, bool, const Record& row) {
        const std::string track = platform::alltrim(row.get("shiptrack").text());
        // Undoes the factor applied when staging: 1234 becomes 12.34, rounded to cents.
        const Decimal cost = (platform::decimalOf(row.get("shipcost")) / Decimal(100)).round(2);
        const Decimal weight = platform::decimalOf(row.get("weight"));
        const int64_t ordernum = platform::integerOf(orders.get("ordernum"));
        const Date today = session.clock().today();
        // The first package fills the order's own ship fields; a further one goes to `fdxtknos`
        // with its own cost and weight. If order 5001 has rows for T1 and T2, the order holds T1
        // and `fdxtknos` gets T2. A row repeating the order's number changes neither.
        if (platform::alltrim(orders.get("shiptrack").text()).empty()) {
            std::vector<std::pair<std::string, Value>> fields;
            // A ship date already on the order is kept; `fxshipdate` takes the carrier's date
            // beside it.
            if (orders.get("ship_date").isEmpty()) {
                fields.emplace_back("ship_date", Value(today));
            }
            const Date shipped =
                row.get("fxshipdate").isEmpty() ? today : row.get("fxshipdate").date();
            fields.emplace_back("fxshipdate", Value(shipped));
            fields.emplace_back("shiptrack", Value(track));
            fields.emplace_back("shipcost", Value(cost));
            fields.emplace_back("weight", Value(weight));
            orders.replace(fields);
        } else if (!sameTrackingNumber(orders.get("shiptrack").text(), track)) {
            addPackage(session, ordernum, track, &cost, &weight);
        }
        // Stamped for every row written, including further packages and repeated numbers.
        orders.replace("sendtoweb", Value(session.clock().now()));
        // Tested after the ship fields are stored, so the rule sees the order with this shipment
        // on it.
        if (orderCompleted(session)) {
            orders.replace("completed", Value(true));
        }
        (void)clubs::Update_Last_Dates_And_Next_Due_Date(session, ordernum, false, true);
    };
    ImportPass pass = applyStagedRows(session, staging, false, apply);
    return pass;
}

// --- the screen -----------------------------------------------------------------------------

ConfirmationImport::ConfirmationImport(core::Session& session, bool viaUps)
    : m_session(session), m_viaUps(viaUps) {}

ConfirmationImport::~ConfirmationImport() {
    (void)m_session.closeArea(kShipinfoAlias);
    (void)m_session.closeArea(kShipRecordNotFound);
}

// Hands the settings table back through `cfg` even when the folder is empty. A missing row, a
// blank field and a path that is no directory all give the same empty result.
std::string ConfirmationImport::importFolder(Table*& cfg) const {
    cfg = settingsRow(m_session, "cfg", m_session.dataSet.originaldir);
    const std::string folder = cfg == nullptr || cfg->eof()
                                   ? std::string()
                                   : platform::alltrim(cfg->get("importdir").text());
    if (folder.empty()) {
        return {};
    }
    const std::string local = core::localFolder(m_session, folder);
    std::error_code ec;
    // The overload with an error code returns false instead of throwing when the path cannot be
    // examined, for example on an unreachable share.
    return std::filesystem::is_directory(local, ec) ? local : std::string();
}

void ConfirmationImport::evaluateWith(const std::function<void(Table& staging)>& stage) {
    guarded([&] {
        if (m_file.empty()) {
            return;
        }
        // When the table cannot be opened, neither `stage` nor the count runs, and `m_waiting`
        // keeps its earlier value.
        if (Table* staging = openShipinfoStaging(m_session)) {
            stage(*staging);
            recount();
        }
    });
}

void ConfirmationImport::recount() {
    Table* staging = m_session.area(kShipinfoAlias);
    m_waiting = staging == nullptr ? 0 : waitingShipinfoRows(*staging, m_viaUps);
}

void ConfirmationImport::browse() {
    guarded([&] {
        // Checked here as well as in `browseEnabled`, because the method can be called without the
        // button.
        if (m_waiting <= 0) {
            return;
        }
        StagedRowsBrowse grid(m_session, m_viaUps);
        m_session.screens().show(grid);
        // The grid is editable, so the number of waiting rows may have changed. Its filter is
        // still set at this point, but it passes the same rows that the count looks for.
        recount();
    });
}

FedexImport::FedexImport(core::Session& session) : ConfirmationImport(session, false) {}

void FedexImport::chooseFile() {
    guarded([&] {
        Table* cfg = nullptr;
        const std::string local = importFolder(cfg);
        if (local.empty()) {
            m_session.ui().message(platform::MessageKind::Message,
                                   std::string(kFedexBadImportDirText));
            return;
        }
        const std::optional<std::string> chosen =
            m_session.ui().openFile(std::string(kFedexFileTitle), local, {{"TXT", "*.txt"}});
        // Cancelling the dialog keeps the file chosen before.
        if (chosen.has_value() && !chosen->empty()) {
            m_file = *chosen;
        }
    });
}

void FedexImport::evaluate() {
    // The returned count is not needed: `evaluateWith` counts again afterwards, so after a failed
    // read the box shows the earlier rows that still wait.
    evaluateWith([&](Table& staging) { (void)evaluateFedexFile(m_session, staging, m_file); });
}

void FedexImport::importRows() {
    guarded([&] {
        Table* staging = m_session.area(kShipinfoAlias);
        if (m_waiting <= 0 || staging == nullptr) {
            return;
        }
        if (!m_session.ui().yesno(std::string(kImportDataQuestion))) {
            return;
        }
        const ImportPass pass = fedeximp(m_session, *staging);
        // Adds up over the life of the screen, so the message shows a running total: 40 rows and
        // then 5 report 45 the second time.
        m_handled += pass.handled;
        m_session.ui().message(platform::MessageKind::Message,
                               std::string(kImportCompleteText) + "\n" +
                                   closingCountText(m_handled) + std::string(kRecordsUpdatedText));
        Table* notFound = m_session.area(kShipRecordNotFound);
        if (notFound != nullptr && notFound->count() > 0 &&
            m_session.ui().yesno(std::string(kNotAllFoundQuestion))) {
            // The grid lives only inside this block, so it is gone before the table it shows is
            // closed below.
            NotFoundBrowse grid(m_session);
            m_session.screens().show(grid);
        }
        (void)m_session.closeArea(kShipRecordNotFound);
        // Rows whose order was locked still wait, so the count may stay above zero and allow
        // another import.
        recount();
    });
}

StagedRowsBrowse::StagedRowsBrowse(core::Session& session, bool viaUps)
    : core::TableGrid(session, std::string(kFormName), std::string(kShipinfoAlias)),
      m_session(session) {
    if (Table* staging = session.area(kShipinfoAlias)) {
        // `viaUps` is captured by value because the filter is used long after the constructor has
        // returned.
        staging->setFilter([viaUps](const Record& row) {
            return !platform::logicalOf(row.get("processed")) &&
                   platform::logicalOf(row.get("viaups")) == viaUps;
        });
    }
    setRules({});
}

// Takes the filter off the shared staging table. Left in place, it would hide rows from later
// walks, such as the one in `emptyShipinfo` that has to reach every row. The table is looked up
// again since it may have been closed meanwhile.
StagedRowsBrowse::~StagedRowsBrowse() {
    if (Table* staging = m_session.area(kShipinfoAlias)) {
        staging->setFilter(std::function<bool(const Record&)>());
    }
}

NotFoundBrowse::NotFoundBrowse(core::Session& session)
    : core::TableGrid(session, std::string(kFormName), std::string(kShipRecordNotFound)) {
    core::TableGridRules rules;
    // These rows are copies in a work table, so an edit would not reach the staged row or an
    // order.
    rules.readOnly = true;
    setRules(rules);
}

void impfedex(core::Session& session) {
    FedexImport screen(session);
    session.screens().show(screen);
    // Has to come after `show`, when an error kept back while the screen was running can be passed
    // on to the caller.
    screen.rethrowPending();
}

void registerFedexImportModules(core::Modules& modules) {
    modules.add("impfedex",
                [](core::Session& session, const std::vector<Value>&) { impfedex(session); });
}

}  // namespace quorvane::shipping
