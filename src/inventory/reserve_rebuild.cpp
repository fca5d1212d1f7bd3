#include "inventory/reserve_rebuild.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "inventory/sku_work_tables.h"
#include "inventory/stock_counters.h"
#include "core/error_handler.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Table;
using platform::Value;
using platform::ValueKind;

namespace {

constexpr const char* kProcedure = "UPDATE_RESERVE";
constexpr const char* kProgram = "update_reserve";
constexpr const char* kResSkuTemp = "res_skutemp";
constexpr const char* kReservesUpdated = "reserves_updated";

using platform::textOf;

/// The table as SQL names it: the rows code reads (undeleted rows of a stored table, or a
/// work table such as the local copies of SQL mode).
std::string sourceOf(const Table& table) {
    return table.database().qualified(table.physicalName());
}

std::string column(const Table& table, std::string_view field) {
    return table.schema().field(field)->column();
}

/// The item tables as this session reads them: the data set's tables, or in SQL mode the
/// local copies of `skus` and `skumast`.
Table* itemTable(Session& session, const char* name) {
    return core::openedTable(session, name, session.dataSet.datadir);
}

/// The units the open order lines hold of each SKU their items map to. A line is open when
/// neither it (removed, no longer available) nor its order (completed, archived, shipped,
/// tracked, a refund or exchange, cancelled) says otherwise.
std::map<std::string, int64_t> openLineUnits(Session& session, const Table& skus) {
    std::map<std::string, int64_t> units;
    std::unique_ptr<Table> items = core::openDataSetApart(session, "items", "_reserve");
    std::unique_ptr<Table> orders = core::openDataSetApart(session, "orders", "_reserve");
    if (items == nullptr || orders == nullptr) {
        return units;
    }
    const auto i = [&](std::string_view field) { return "i." + column(*items, field); };
    const auto o = [&](std::string_view field) { return "o." + column(*orders, field); };
    // Each item-to-SKU pair once, so a duplicated `skus` row does not count a line twice.
    const std::string sql =
        "SELECT p.sku, SUM(" + i("quanto") + ") FROM " + sourceOf(*items) +
        " i JOIN (SELECT DISTINCT " + column(skus, "item") + " AS item, " + column(skus, "sku") +
        " AS sku FROM " + sourceOf(skus) + ") p ON p.item = " + i("item") + " WHERE " +
        i("it_status") + " <> ? AND " + i("it_status") + " <> ? AND EXISTS (SELECT 1 FROM " +
        sourceOf(*orders) + " o WHERE " + o("ordernum") + " = " + i("ordernum") + " AND " +
        o("completed") + " = ? AND " + o("historical") + " = ? AND " + o("shiptrack") +
        " = ? AND " + o("fxshipdate") + " = ? AND " + o("odr_type") + " <> ? AND " + o("odr_type") +
        " <> ? AND " + o("odr_status") + " <> ?) GROUP BY p.sku";
    auto statement = items->database().connection().prepare(sql);
    const std::vector<Value> params{Value("D"),   Value("N"), Value(false),
                                    Value(false), Value(""),  Value(platform::Date()),
                                    Value("R"),   Value("E"), Value("D")};
    for (int n = 0; n < static_cast<int>(params.size()); ++n) {
        statement->bind(n + 1, params[static_cast<size_t>(n)]);
    }
    while (statement->step()) {
        units[textOf(statement->column(0, ValueKind::Text))] =
            platform::integerOf(statement->column(1, ValueKind::Number, 0));
    }
    return units;
}

/// The undeleted `bom` rows by kit, each kit's rows in table order.
std::map<std::string, std::vector<std::pair<std::string, int64_t>>> kitComponents(
    Session& session) {
    std::map<std::string, std::vector<std::pair<std::string, int64_t>>> kits;
    std::unique_ptr<Table> bom = core::openDataSetApart(session, "bom", "_reserve");
    if (bom == nullptr) {
        return kits;
    }
    auto statement = bom->database().connection().prepare(
        "SELECT " + column(*bom, "parentsku") + ", " + column(*bom, "compsku") + ", " +
        column(*bom, "qty") + " FROM " + sourceOf(*bom) + " ORDER BY _recno");
    while (statement->step()) {
        kits[textOf(statement->column(0, ValueKind::Text))].emplace_back(
            textOf(statement->column(1, ValueKind::Text)),
            platform::integerOf(statement->column(2, ValueKind::Number, 0)));
    }
    return kits;
}

/// The recomputed counts; nullopt when `onSku` (told each SKU as it is worked on) says stop.
std::optional<std::vector<RecomputedReserve>> collect(
    Session& session, const std::function<bool(const std::string&)>& onSku) {
    std::vector<RecomputedReserve> rows;
    Table* skumast = itemTable(session, "skumast");
    Table* skus = itemTable(session, "skus");
    if (skumast == nullptr || skus == nullptr) {
        return rows;
    }
    {
        auto statement = skumast->database().connection().prepare(
            "SELECT " + column(*skumast, "sku") + ", " + column(*skumast, "setsku") + " FROM " +
            sourceOf(*skumast) + " WHERE " + column(*skumast, "active") + " = ? ORDER BY _recno");
        statement->bind(1, Value(true));
        while (statement->step()) {
            rows.push_back({textOf(statement->column(0, ValueKind::Text)),
                            statement->column(1, ValueKind::Logical).logical(), 0});
        }
    }
    // A SKU's row is its first one, as a seek on the work table's `sku` tag finds it.
    std::map<std::string, size_t> rowOf;
    for (size_t n = 0; n < rows.size(); ++n) {
        rowOf.emplace(rows[n].sku, n);
    }
    const std::map<std::string, int64_t> units = openLineUnits(session, *skus);
    const auto kits = kitComponents(session);
    for (const RecomputedReserve& stock : std::vector<RecomputedReserve>(rows)) {
        if (stock.sku.empty()) {
            continue;
        }
        if (onSku && !onSku(stock.sku)) {
            return std::nullopt;
        }
        const auto held = units.find(stock.sku);
        if (held == units.end() || held->second == 0) {
            continue;
        }
        if (!stock.kit) {
            rows[rowOf.at(stock.sku)].reserved += held->second;
            continue;
        }
        const auto components = kits.find(stock.sku);
        if (components == kits.end()) {
            continue;
        }
        for (const auto& [component, qty] : components->second) {
            if (const auto row = rowOf.find(component); row != rowOf.end()) {
                rows[row->second].reserved += held->second * qty;
            }
        }
    }
    return rows;
}

/// Replaces `res_skutemp` with the recomputed rows.
Table& fillResSkuTemp(Session& session, const std::vector<RecomputedReserve>& rows) {
    session.closeArea(kResSkuTemp);
    Table& work = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(kResSkuTemp)));
    std::vector<platform::Record> records;
    records.reserve(rows.size());
    for (const RecomputedReserve& row : rows) {
        platform::Record record(work.schema());
        record.set("sku", Value(row.sku));
        record.set("reserved", Value(row.reserved));
        record.set("skufound", Value(true));
        record.set("setsku", Value(row.kit));
        records.push_back(std::move(record));
    }
    work.appendAll(records);
    return work;
}

/// Replaces `reserves_updated` with every field of each active stock record whose count
/// differs from its row of `res_skutemp`, the recomputed count and the difference.
Table& fillReservesUpdated(Session& session, const Table& skumast, const Table& resSkuTemp) {
    session.closeArea(kReservesUpdated);
    auto layout = session.store().registry().layout(kReservesUpdated);
    const std::string reserved = column(skumast, "reserved");
    const std::string recomputed = "r." + column(resSkuTemp, "reserved");
    std::string select = "SELECT ";
    for (const platform::FieldDef& field : layout->fields()) {
        if (field.name == "new_res") {
            select += recomputed;
        } else if (field.name == "reschange") {
            select += "m." + reserved + " - " + recomputed;
        } else {
            select += "m." + column(skumast, field.name);
        }
        select += ", ";
    }
    select.resize(select.size() - 2);
    select += " FROM " + sourceOf(skumast) + " m JOIN " + sourceOf(resSkuTemp) + " r ON r." +
              column(resSkuTemp, "sku") + " = m." + column(skumast, "sku") + " WHERE m." +
              column(skumast, "active") + " = ? AND m." + reserved + " <> " + recomputed +
              " ORDER BY m._recno";
    return session.addArea(
        platform::WorkTable::fromQuery(session.store().work(), layout, select, {Value(true)}));
}

/// Gives back one record-lock grant the rebuild took, and no other.
class RecordGrant {
public:
    RecordGrant(platform::LockManager& locks, platform::LockTable table, int64_t recno)
        : m_locks(locks), m_table(std::move(table)), m_recno(recno) {}
    ~RecordGrant() { m_locks.unlockRecord(m_table, m_recno); }
    RecordGrant(const RecordGrant&) = delete;
    RecordGrant& operator=(const RecordGrant&) = delete;

private:
    platform::LockManager& m_locks;
    platform::LockTable m_table;
    int64_t m_recno;
};

/// The item of the SKU's first `skus` row in SKU order; empty when it has none.
std::string firstItemOf(Session& session, const std::string& sku) {
    Table* skus = itemTable(session, "skus");
    if (skus == nullptr) {
        return {};
    }
    platform::KeptPlace kept(*skus);
    if (!skus->setOrder("sku") || !skus->seek(Value(sku), platform::SeekMode::Exact)) {
        return {};
    }
    return textOf(skus->get("item"));
}

/// Sets one stock record's reserved count; passed over without a message when the record
/// is gone, already right, locked elsewhere for every attempt or without a catalog item.
void correct(Session& session, const std::string& sku, int64_t count) {
    Table* skumast = itemTable(session, "skumast");
    if (skumast == nullptr) {
        return;
    }
    std::unique_ptr<RecordGrant> grant;
    {
        platform::KeptPlace kept(*skumast);
        if (!skumast->setOrder("sku") || !skumast->seek(Value(sku), platform::SeekMode::Exact)) {
            return;
        }
        platform::Database& db = skumast->database();
        // The local copies of SQL mode are this session's own: the server takes the count as
        // an increment through the cursor layer.
        if (!session.sql.glsql && db.lockBackend() != nullptr) {
            const platform::LockRetry retry{kReserveLockAttempts,
                                            session.part<ReserveRebuildState>().lockPause};
            if (!db.locks().lockRecord(skumast->lockTable(), skumast->recno(), retry)) {
                return;
            }
            grant =
                std::make_unique<RecordGrant>(db.locks(), skumast->lockTable(), skumast->recno());
            // Under the lock, the count as it stands now.
            skumast->refresh();
        }
        if (skumast->eof() || platform::integerOf(skumast->get("reserved")) == count) {
            return;
        }
    }
    const std::string item = firstItemOf(session, sku);
    if (item.empty()) {
        return;
    }
    if (UpdateReservedCounts(session, item, count, "UPD", 0)) {
        core::AddRecordToErrorLogDBF(
            session, 0, "Modified reserve counts in UPDATE reserve.  SKU:" + sku + " From: ", "",
            kProcedure, 0, kProgram, false);
    }
}

std::string timeOfDay(const platform::DateTime& now) {
    return fmt::format("{:02}:{:02}:{:02}", now.hour(), now.minute(), now.second());
}

void printReservesUpdated(Session& session, Table& reservesUpdated) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    (void)reservesUpdated.setOrder("sku");
    reservesUpdated.goTop();
    platform::ReportRequest request;
    request.layout = kReservesUpdated;
    request.rows = &reservesUpdated;
    request.output = platform::ReportRequest::Output::Preview;
    (void)reports->run(request);
}

}  // namespace

std::vector<RecomputedReserve> recomputeReserves(Session& session) {
    return collect(session, {}).value_or(std::vector<RecomputedReserve>{});
}

void update_reserve(Session& session, const std::vector<Value>& arguments) {
    (void)arguments;
    platform::Ui& ui = session.ui();
    if (!ui.yesno(std::string(kReserveRebuildQuestion), true)) {
        return;
    }
    platform::WaitNotice wait(
        ui, std::string(kReserveRebuildStartedText) + timeOfDay(session.clock().now()));
    std::unique_ptr<platform::Progress> progress =
        ui.progress(std::string(kReserveRebuildTitle), 0, true);
    if (session.sql.glsql && (!CreateRemoteCursor(session, {Value("SKUS")}) ||
                              !CreateRemoteCursor(session, {Value("SKUMAST")}))) {
        return;
    }
    long long step = 0;
    const std::optional<std::vector<RecomputedReserve>> rows =
        collect(session, [&](const std::string& sku) {
            return progress->update(++step, std::string(kCollectingReservesText) + sku);
        });
    if (!rows) {
        return;
    }
    Table* skumast = itemTable(session, "skumast");
    if (skumast == nullptr) {
        return;
    }
    Table& resSkuTemp = fillResSkuTemp(session, *rows);
    Table& reservesUpdated = fillReservesUpdated(session, *skumast, resSkuTemp);
    resSkuTemp.goTop();
    reservesUpdated.goTop();
    if (reservesUpdated.eof()) {
        wait.clear();
        progress.reset();
        ui.messblue(std::string(kNoReserveUpdatesText));
        return;
    }
    std::map<std::string, int64_t> differing;
    for (reservesUpdated.goTop(); !reservesUpdated.eof(); reservesUpdated.skip()) {
        differing.emplace(textOf(reservesUpdated.get("sku")),
                          platform::integerOf(reservesUpdated.get("new_res")));
    }
    for (const RecomputedReserve& row : *rows) {
        if (row.kit) {
            continue;
        }
        if (!progress->update(++step, std::string(kUpdatingMasterText) + row.sku)) {
            return;
        }
        if (const auto differs = differing.find(row.sku); differs != differing.end()) {
            correct(session, row.sku, differs->second);
        }
    }
    if (session.isSupportLogin() && session.login.debugmode) {
        printReservesUpdated(session, reservesUpdated);
    }
    wait.clear();
    progress.reset();
    ui.messblue(std::string(kReserveUpdateDoneText));
}

void registerReserveRebuildModules(core::Modules& modules) {
    modules.add("update_reserve", [](Session& session, const std::vector<Value>& arguments) {
        update_reserve(session, arguments);
    });
}

}  // namespace quorvane::inventory
