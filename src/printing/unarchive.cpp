#include "printing/unarchive.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "maintenance/archive_years.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::printing {

namespace {

using platform::Record;
using platform::SeekMode;
using platform::StoreError;
using platform::StoreErrorCode;
using platform::Table;
using platform::Value;
using platform::ValueKind;

/// An order of the group to restore, as `COrdsTmp` lists it.
struct GroupOrder {
    int64_t ordernum = 0;
    platform::Date odrDate;
};

/// The last seven digits of the number written with ten digits and leading zeros.
std::string baseNumber(int64_t ordernum) {
    char text[32];
    std::snprintf(text, sizeof text, "%010lld", static_cast<long long>(ordernum));
    const std::string padded(text);
    return padded.substr(padded.size() - 7);
}

/// The `COrdsTmp` rows of the payment (above 0) or else of the family of `base`, in
/// ascending order number, each number once. Read with SQL, so that a filter the order
/// screen set on its list hides none of them.
std::vector<GroupOrder> groupOrders(Table& cordsTmp, int64_t paynum, const std::string& base) {
    platform::Database& db = cordsTmp.database();
    std::unique_ptr<platform::Statement> statement =
        db.connection().prepare("SELECT ordernum, paynum, origodr, odr_date FROM " +
                                db.qualified(cordsTmp.physicalName()) + " ORDER BY ordernum");
    std::vector<GroupOrder> orders;
    while (statement->step()) {
        const bool member =
            paynum > 0 ? statement->columnInt(1) == paynum
                       : platform::alltrim(statement->column(2, ValueKind::Text).text()) == base;
        const int64_t number = statement->columnInt(0);
        if (member && (orders.empty() || orders.back().ordernum != number)) {
            orders.push_back({number, statement->column(3, ValueKind::Date).date()});
        }
    }
    return orders;
}

/// The live table `name` of the data set, apart from the work areas, on `tag`. A data set
/// without it cannot go on.
std::unique_ptr<Table> liveTable(core::Session& session, std::string_view name,
                                 std::string_view tag) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, name, "_unarch", tag);
    if (table == nullptr) {
        throw StoreError(StoreErrorCode::FileNotFound,
                         "the data set has no " + platform::upper(name) + " table");
    }
    return table;
}

/// True when `table`, on the tag of its field `keyField`, has a row of `key` whose `field`
/// holds `owner` too (any row of the key when `field` is empty).
bool holds(Table& table, std::string_view keyField, int64_t key, std::string_view field = {},
           int64_t owner = 0) {
    if (!table.seek(Value(key), SeekMode::Exact)) {
        return false;
    }
    for (; !table.eof() && platform::integerOf(table.get(keyField)) == key; table.skip()) {
        if (field.empty() || platform::integerOf(table.get(field)) == owner) {
            return true;
        }
    }
    return false;
}

/// The archived lines of an order, by record number, read before any of them is marked.
std::vector<int64_t> archivedLines(Table& archItems, int64_t ordernum) {
    std::vector<int64_t> recnos;
    if (archItems.seek(Value(ordernum), SeekMode::Exact)) {
        for (; !archItems.eof() && platform::integerOf(archItems.get("ordernum")) == ordernum;
             archItems.skip()) {
            recnos.push_back(archItems.recno());
        }
    }
    return recnos;
}

/// The order screen's memory copy of the order: every field of the `COrdsTmp` row, the
/// card fields kept out of dumps.
void refreshMemoryCopy(core::Session& session, Table& cordsTmp) {
    if (cordsTmp.eof()) {
        return;
    }
    cordsTmp.refresh();
    const Record& row = cordsTmp.record();
    const auto& fields = row.schema().fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& name = fields[i].name;
        const bool secret = name.starts_with("cardnum") || name.starts_with("cvv2");
        session.setMemvar(name, row.at(static_cast<int>(i)), secret);
    }
}

enum class MoveOutcome { Moved, Live, NotArchived, Busy };

}  // namespace

std::string restoredLine(std::string_view login, const platform::DateTime& when) {
    int hour = when.hour() % 12;
    if (hour == 0) {
        hour = 12;
    }
    const platform::Date day = when.date();
    char moment[40];
    std::snprintf(moment, sizeof moment, "%02d/%02d/%04d %02d:%02d:%02d %s", day.month(), day.day(),
                  day.year(), hour, when.minute(), when.second(), when.hour() < 12 ? "AM" : "PM");
    return std::string(kUnArchiveRestoredText) + platform::alltrim(login) + " on " + moment;
}

bool UnArchive_Order(core::Session& session, Table& cordsTmp, std::optional<int64_t> ordernumArg,
                     std::optional<int64_t> paynumArg, const UnArchiveHooks& hooks) {
    platform::Ui& ui = session.ui();
    if (!ordernumArg || !paynumArg) {
        ui.message(std::string(kUnArchiveNoOrderText));
        return false;
    }
    const int64_t ordernum = *ordernumArg;
    const int64_t paynum = *paynumArg;
    const std::optional<std::vector<maintenance::ArchiveYear>> years =
        maintenance::archiveYears(session);
    if (!years) {
        ui.message(std::string(kUnArchiveNoOrdrhistText));
        return false;
    }
    const std::string base = baseNumber(ordernum);
    const int64_t baseOrder = std::stoll(base);
    const std::vector<GroupOrder> group = groupOrders(cordsTmp, paynum, base);
    const auto baseRow = std::find_if(group.begin(), group.end(),
                                      [&](const GroupOrder& o) { return o.ordernum == baseOrder; });
    if (baseRow == group.end()) {
        ui.message(std::string(kUnArchiveNotFoundText) + std::to_string(baseOrder) +
                   std::string(kUnArchiveNotFoundTail));
        return false;
    }
    const int year = baseRow->odrDate.isEmpty() ? 0 : baseRow->odrDate.year();
    const auto archive =
        std::find_if(years->begin(), years->end(),
                     [&](const maintenance::ArchiveYear& y) { return y.year == year; });
    if (archive == years->end()) {
        ui.message(std::string(kUnArchiveNoYearText) + std::to_string(year) +
                   std::string(kUnArchiveNoYearTail));
        return false;
    }
    std::unique_ptr<Table> orders = liveTable(session, "orders", "ordernum");
    std::unique_ptr<Table> items = liveTable(session, "items", "itemnum");
    std::unique_ptr<Table> payments = liveTable(session, "payments", "paynum");
    std::unique_ptr<Table> archOrders;
    std::unique_ptr<Table> archPayments;
    std::unique_ptr<Table> archItems;

    const std::string notArchived = std::string(kUnArchiveNotArchivedText) +
                                    std::to_string(ordernum) +
                                    std::string(kUnArchiveNotArchivedMiddle) + std::to_string(year);
    const std::string line = restoredLine(session.login.lastid, session.clock().now());
    platform::Database& work = cordsTmp.database();
    const std::string unmark = "UPDATE " + work.qualified(cordsTmp.physicalName()) +
                               " SET archived = ? WHERE ordernum = ?";

    // The year's tables are tables of the data set's own database (the y<year>__ prefix) and
    // `COrdsTmp` a work table of the same connection, so one transaction holds the whole
    // move: the live appends, the archived rows' deleted marks and the list's marks land
    // together or not at all. The live tables are locked against other writers and the last
    // two checks (the order not live, then in its year) are made under that lock, so that
    // they hold until the commit and a workstation that restored the group meanwhile is seen
    // to have done so. A refusal there rolls back a transaction that has written nothing.
    auto move = [&]() -> MoveOutcome {
        platform::SerialWrite write(*orders);
        write.also(*items);
        write.also(*payments);
        if (orders->seek(Value(ordernum), SeekMode::Exact)) {
            return MoveOutcome::Live;
        }
        archOrders = maintenance::openArchiveTable(session, *archive, "orders", "ordernum");
        archPayments = maintenance::openArchiveTable(session, *archive, "payments", "paynum");
        archItems = maintenance::openArchiveTable(session, *archive, "items", "ordernum");
        // A year without one of its three tables has nothing of the order to bring back
        // whole.
        if (archOrders == nullptr || archPayments == nullptr || archItems == nullptr ||
            !archOrders->seek(Value(ordernum), SeekMode::Exact)) {
            return MoveOutcome::NotArchived;
        }
        std::unique_ptr<platform::Statement> mark = work.connection().prepare(unmark);
        int done = 0;
        for (const GroupOrder& o : group) {
            const Value number(o.ordernum);
            if (archOrders->seek(number, SeekMode::Exact)) {
                if (!orders->seek(number, SeekMode::Exact)) {
                    Record row = archOrders->record();
                    const std::string history =
                        platform::alltrim(platform::textOf(row.get("odrstatus")));
                    row.set("odrstatus", Value(history.empty() ? line : history + "\r" + line));
                    row.set("archdate", Value::blank(ValueKind::Date));
                    (void)orders->append(row);
                }
                archOrders->deleteRecord();
            }
            mark->reset();
            mark->bindAll({Value(false), number});
            (void)mark->step();
            for (const int64_t recno : archivedLines(*archItems, o.ordernum)) {
                if (!archItems->go(recno)) {
                    continue;
                }
                const Record row = archItems->record();
                if (!holds(*items, "itemnum", platform::integerOf(row.get("itemnum")), "ordernum",
                           o.ordernum)) {
                    (void)items->append(row);
                }
                archItems->deleteRecord();
            }
            ++done;
            if (hooks.afterOrder) {
                hooks.afterOrder(o.ordernum, done);
            }
        }
        if (paynum > 0 && archPayments->seek(Value(paynum), SeekMode::Exact)) {
            if (!holds(*payments, "paynum", paynum)) {
                (void)payments->append(archPayments->record());
            }
            archPayments->deleteRecord();
        }
        if (hooks.beforeCommit) {
            hooks.beforeCommit();
        }
        write.commit();
        return MoveOutcome::Moved;
    };

    MoveOutcome outcome = MoveOutcome::Busy;
    const platform::SerialRetry retry;
    const auto deadline =
        std::chrono::steady_clock::now() + retry.pause * std::max(retry.attempts, 1);
    for (int attempt = 1;; ++attempt) {
        try {
            outcome = move();
            break;
        } catch (const StoreError& error) {
            // A row held elsewhere ends the try at once; live tables another writer holds
            // are asked for again, for a bounded time. Either way the move was rolled back.
            if (error.code() != StoreErrorCode::RecordLocked &&
                error.code() != StoreErrorCode::InUse) {
                throw;
            }
            if (error.code() == StoreErrorCode::RecordLocked || attempt >= retry.attempts ||
                std::chrono::steady_clock::now() >= deadline) {
                outcome = MoveOutcome::Busy;
                break;
            }
        }
        std::this_thread::sleep_for(retry.pause);
    }
    archItems.reset();
    archPayments.reset();
    archOrders.reset();
    if (outcome == MoveOutcome::Live) {
        ui.message(std::string(kUnArchiveLiveText));
        return false;
    }
    if (outcome == MoveOutcome::NotArchived) {
        ui.message(notArchived);
        return false;
    }
    if (outcome == MoveOutcome::Busy) {
        ui.message(std::string(kUnArchiveBusyText));
        return false;
    }
    refreshMemoryCopy(session, cordsTmp);
    return true;
}

}  // namespace quorvane::printing
