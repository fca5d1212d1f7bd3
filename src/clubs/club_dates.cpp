#include "clubs/club_dates.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "config/settings.h"
#include "core/error_handler.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/stored_lookups.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

constexpr int kClient64 = 64;

Date dateOf(const Value& value) {
    if (value.isDate()) {
        return value.date();
    }
    if (value.isDateTime()) {
        return value.dateTime().date();
    }
    return Date();
}

bool isUnit(std::string_view unit) {
    return unit == "D" || unit == "W" || unit == "M";
}

/// The data set's printed document: "PACK" counts packing slips, anything else pick tickets.
bool packingSlips(core::Session& session) {
    return platform::upper(platform::alltrim(config::rowText(session, "datacfg", "pckslptype"))) ==
           "PACK";
}

Table* datacfgTable(core::Session& session) {
    Table* datacfg = session.area("datacfg");
    if (datacfg == nullptr) {
        datacfg = core::openedTable(session, "datacfg", session.dataSet.datadir);
    }
    if (datacfg != nullptr && datacfg->eof()) {
        datacfg->goTop();
    }
    return datacfg != nullptr && !datacfg->eof() ? datacfg : nullptr;
}

/// Writes one field of the data set's settings row, field by field.
void setDatacfg(core::Session& session, std::string_view field, const Value& value) {
    if (Table* datacfg = datacfgTable(session)) {
        datacfg->replace(field, value);
    }
}

/// The frequency of a membership made complete; the fields to write back when it changed.
struct Frequency {
    std::string unit;
    int64_t count = 0;
    bool usePrintDate = false;
};

/// The frequency defaults: client code 64's (print basis always, "D" and 21 days, written
/// into `datacfg` as well) when `client64`, else every other client code's.
Frequency completedFrequency(core::Session& session, const platform::Record& club, bool client64) {
    Frequency f{.unit = platform::upper(platform::alltrim(platform::textOf(club.get("freq_unit")))),
                .count = platform::integerOf(club.get("freq_weeks")),
                .usePrintDate = platform::logicalOf(club.get("use_prtdt"))};
    const std::string defaultUnit =
        platform::upper(platform::alltrim(config::rowText(session, "datacfg", "rclub_unit")));
    const int64_t defaultCount =
        platform::integerOf(config::rowValue(session, "datacfg", "rclub_freq"));
    if (client64) {
        f.usePrintDate = true;
        if (f.unit.empty()) {
            f.unit = "D";
            setDatacfg(session, "rclub_unit", Value(std::string("D")));
        }
        if (f.count == 0) {
            if (defaultCount > 0) {
                f.count = defaultCount;
            } else {
                f.count = 21;
                setDatacfg(session, "rclub_freq", Value(int64_t{21}));
            }
        }
        return f;
    }
    if (!isUnit(f.unit)) {
        f.unit = !defaultUnit.empty() && isUnit(defaultUnit) ? defaultUnit : "W";
    }
    if (f.count == 0) {
        f.count = defaultCount > 0 ? defaultCount : 1;
    }
    return f;
}

/// One order of a membership as the last dates read it.
struct ClubOrder {
    int64_t ordernum = 0;
    Date orderDate;
    Date shipDate;
    Date printDate;  // pick ticket or packing slip, as the data set prints
};

/// The membership's orders that are not cancelled, any type, back orders included.
std::vector<ClubOrder> liveOrders(core::Session& session, int64_t ocnum, bool packs) {
    std::vector<ClubOrder> out;
    for (const auto& row : order_entry::storedRows(
             session, "orders", {{"rpclubnum", Value(ocnum)}},
             {"ordernum", "odr_status", "odr_date", "fxshipdate", "psprtdate", "packslpdt"})) {
        if (platform::upper(platform::alltrim(platform::textOf(row[1]))) == "D") {
            continue;
        }
        ClubOrder order{.ordernum = platform::integerOf(row[0]),
                        .orderDate = dateOf(row[2]),
                        .shipDate = dateOf(row[3]),
                        .printDate = dateOf(packs ? row[5] : row[4])};
        for (const auto& package : order_entry::storedRows(
                 session, "fdxtknos", {{"fd_orderno", Value(order.ordernum)}}, {"fd_shipdt"})) {
            order.shipDate = std::max(order.shipDate, dateOf(package[0]));
        }
        out.push_back(order);
    }
    return out;
}

/// The count of the next step: the secondary one once the membership has more than one
/// live order and asks for it (a secondary count of 0 keeps the first one).
int64_t stepCount(const platform::Record& club, const Frequency& f, size_t liveOrderCount) {
    const int64_t secondary = platform::integerOf(club.get("freq_secnd"));
    if (platform::logicalOf(club.get("use_sec_fr")) && liveOrderCount > 1 && secondary > 0) {
        return secondary;
    }
    return f.count;
}

/// The next date when it may be stored: on or before `oc_end`, or no end date.
std::optional<Date> storableNext(const platform::Record& club, Date base, const Frequency& f,
                                 int64_t count) {
    const Date next = nextDueFrom(base, f.unit, count);
    if (next.isEmpty()) {
        return std::nullopt;
    }
    const Date end = dateOf(club.get("oc_end"));
    if (!end.isEmpty() && next > end) {
        return std::nullopt;
    }
    return next;
}

/// Whether `clubs` stands on a live row of the membership.
bool standsOn(const Table& clubs, int64_t ocnum) {
    return !clubs.eof() && !clubs.bof() && !clubs.deleted() &&
           platform::integerOf(clubs.get("ocnum")) == ocnum;
}

/// The `clubs` row of a membership, stood on and locked in the engine inside `tx`; false
/// when there is none.
bool lockMembership(Table& clubs, int64_t ocnum) {
    if (!clubs.setOrder("ocnum")) {
        return false;
    }
    // Standing on the membership already (a club run's member, whose row it holds): the row
    // is read again under the lock by its record number alone, and sought only when it has
    // gone or changed its number meanwhile.
    if (standsOn(clubs, ocnum) && clubs.goLockingRow(clubs.recno()) && standsOn(clubs, ocnum)) {
        return true;
    }
    if (!clubs.seek(Value(ocnum), platform::SeekMode::Exact)) {
        return false;
    }
    return clubs.goLockingRow(clubs.recno());
}

/// Keeps a table's order and place; a place past the end comes back as the first record.
class KeptTablePlace {
public:
    explicit KeptTablePlace(Table& table)
        : m_table(table), m_order(table.order()), m_position(table.position()) {}
    ~KeptTablePlace() {
        (void)m_table.setOrder(m_order);
        if (m_position.eof) {
            m_table.goTop();
        } else if (m_position.bof || m_position.recno == 0 || m_table.eof() || m_table.bof() ||
                   m_table.recno() != m_position.recno) {
            m_table.restore(m_position);
        }
        // Still on the row it stood on: the row as last read or written is current.
    }
    KeptTablePlace(const KeptTablePlace&) = delete;
    KeptTablePlace& operator=(const KeptTablePlace&) = delete;

private:
    Table& m_table;
    std::string m_order;
    Table::Position m_position;
};

/// What the last dates read of the order itself: whether it has printed and shipped.
struct OrderMarks {
    bool printed = false;
    bool shipped = false;
};

std::optional<OrderMarks> orderMarks(core::Session& session, int64_t ordernum, bool packs) {
    const auto order =
        order_entry::storedRows(session, "orders", {{"ordernum", Value(ordernum)}},
                                {"psprtdate", "packslpdt", "shiptrack", "fxshipdate"}, 1);
    if (order.empty()) {
        return std::nullopt;
    }
    return OrderMarks{
        .printed = !dateOf(order[0][packs ? 1 : 0]).isEmpty(),
        .shipped = !platform::alltrim(platform::textOf(order[0][2])).empty() ||
                   !dateOf(order[0][3]).isEmpty()};
}

/// Whether the data set stores the table: one this session holds open in a work area over
/// it is, without asking the server (a club run holds the tables its members read open).
bool storedTable(core::Session& session, platform::Database& db,
                 const platform::TableSchema& schema) {
    const Table* open = session.area(schema.name());
    if (open != nullptr && &open->database() == &db &&
        open->physicalName() == db.physicalName(schema)) {
        return true;
    }
    return db.hasTable(schema);
}

/// The marks of the order `ordernum` and the live orders of the membership `ocnum`, as
/// orderMarks() and liveOrders() read them, by one statement: the membership's orders and
/// the order itself, each joined to its shipments (`fdxtknos`, where the data set stores
/// it). Nothing when the data set lacks the orders.
std::optional<std::pair<std::optional<OrderMarks>, std::vector<ClubOrder>>> memberOrders(
    core::Session& session, int64_t ordernum, int64_t ocnum, bool packs) {
    platform::Database* db = core::folderDatabase(session, session.dataSet.datadir);
    const platform::SchemaRegistry& registry = session.store().registry();
    const platform::TableSchema* orders = registry.find("orders");
    const platform::TableSchema* packages = registry.find("fdxtknos");
    if (db == nullptr || orders == nullptr || !storedTable(session, *db, *orders)) {
        return std::nullopt;
    }
    const bool shipments = packages != nullptr && storedTable(session, *db, *packages);
    const std::vector<const char*> fields = {"ordernum",   "odr_status", "odr_date",
                                             "fxshipdate", "psprtdate",  "packslpdt",
                                             "shiptrack",  "rpclubnum"};
    std::string sql = "SELECT o._recno";
    for (const char* name : fields) {
        sql += ", o." + orders->field(name)->column();
    }
    if (shipments) {
        sql += ", f." + packages->field("fd_shipdt")->column();
    }
    // The tables' views hold their live rows only, as the single look-ups read them.
    sql += " FROM " + db->qualified(db->physicalName(*orders)) + " o";
    if (shipments) {
        sql += " LEFT JOIN " + db->qualified(db->physicalName(*packages)) + " f ON f." +
               packages->field("fd_orderno")->column() + " = o." +
               orders->field("ordernum")->column();
    }
    sql += " WHERE o." + orders->field("rpclubnum")->column() + " = ? OR o." +
           orders->field("ordernum")->column() + " = ? ORDER BY o._recno";
    if (shipments) {
        sql += ", f._recno";
    }
    platform::Statement& st = db->connection().cached(sql);
    st.reset();
    st.bind(1, Value(ocnum));
    st.bind(2, Value(ordernum));
    const auto cell = [&](int column, const platform::TableSchema& table, const char* name) {
        const platform::FieldDef& field = *table.field(name);
        return st.column(column, field.kind(), field.decimals);
    };
    std::pair<std::optional<OrderMarks>, std::vector<ClubOrder>> read;
    int64_t lastRecno = 0;
    constexpr size_t kNotLive = SIZE_MAX;
    size_t live = kNotLive;  // the place in read.second of the row's order, when live
    while (st.step()) {
        const int64_t recno = st.columnInt(0);
        if (recno != lastRecno) {
            lastRecno = recno;
            const int64_t number = platform::integerOf(cell(1, *orders, "ordernum"));
            const Date printed =
                dateOf(cell(packs ? 6 : 5, *orders, packs ? "packslpdt" : "psprtdate"));
            const Date shipped = dateOf(cell(4, *orders, "fxshipdate"));
            if (!read.first && number == ordernum) {
                const std::string track = platform::textOf(cell(7, *orders, "shiptrack"));
                read.first = OrderMarks{
                    .printed = !printed.isEmpty(),
                    .shipped = !platform::alltrim(track).empty() || !shipped.isEmpty()};
            }
            live = kNotLive;
            if (platform::integerOf(cell(8, *orders, "rpclubnum")) == ocnum &&
                platform::upper(platform::alltrim(
                    platform::textOf(cell(2, *orders, "odr_status")))) != "D") {
                live = read.second.size();
                read.second.push_back({.ordernum = number,
                                       .orderDate = dateOf(cell(3, *orders, "odr_date")),
                                       .shipDate = shipped,
                                       .printDate = printed});
            }
        }
        if (shipments && live != kNotLive) {
            ClubOrder& order = read.second[live];
            order.shipDate = std::max(order.shipDate, dateOf(cell(9, *packages, "fd_shipdt")));
        }
    }
    st.reset();
    return read;
}

/// The membership's live orders, read once however many steps ask for them.
class LiveOrders {
public:
    LiveOrders(core::Session& session, int64_t ocnum, bool packs)
        : m_session(session), m_ocnum(ocnum), m_packs(packs) {}
    const std::vector<ClubOrder>& get() {
        if (!m_orders) {
            m_orders = liveOrders(m_session, m_ocnum, m_packs);
        }
        return *m_orders;
    }
    /// The live orders as read elsewhere, not to be read again.
    void set(std::vector<ClubOrder> orders) { m_orders = std::move(orders); }

private:
    core::Session& m_session;
    int64_t m_ocnum;
    bool m_packs;
    std::optional<std::vector<ClubOrder>> m_orders;
};

/// The fields UpdateNextDueDate writes of the membership row `club`.
Fields nextDueChanges(core::Session& session, const platform::Record& club, LiveOrders& orders) {
    const Date due = dateOf(club.get("nextduedat"));
    Fields changes = {{"prevnxtdat", Value(due)}};
    if (platform::logicalOf(club.get("use_prtdt")) || platform::logicalOf(club.get("use_shipdt"))) {
        changes.emplace_back("nextduedat", Value(Date()));
        return changes;
    }
    const Frequency f = completedFrequency(session, club, false);
    const std::optional<Date> next = storableNext(club, due, f, stepCount(club, f, orders.get().size()));
    changes.emplace_back("freq_unit", Value(f.unit));
    changes.emplace_back("freq_weeks", Value(f.count));
    changes.emplace_back("nextduedat", Value(next.value_or(Date())));
    return changes;
}

/// The fields Update_Last_Dates_And_Next_Due_Date writes of the membership row `club` for
/// the order `ordernum`.
Fields lastDatesChanges(core::Session& session, int64_t ordernum, const platform::Record& club,
                        const OrderMarks& marks, LiveOrders& live, bool clearNextDue,
                        bool setNextDue) {
    const bool client64 = session.startup.versioncode == kClient64;
    const std::string stamp = historyStamp(session.clock().now());
    std::string history = platform::rtrim(platform::textOf(club.get("club_cmts")));
    auto addHistory = [&](const std::string& line) {
        history = core::appendedLine(Value(history), line);
    };
    bool pending = platform::logicalOf(club.get("pending"));

    if (client64 && marks.shipped && pending) {
        pending = false;
        addHistory("Club was unpended [" + stamp + "] because order # " + std::to_string(ordernum) +
                   " has shipped.");
    }

    Date lastOrder = dateOf(club.get("lastodrdt"));
    Date lastShip = dateOf(club.get("lastshipdt"));
    Date lastPrint = dateOf(club.get("lastprtdt"));
    const std::vector<ClubOrder>& orders = live.get();
    for (const ClubOrder& o : orders) {
        lastOrder = std::max(lastOrder, o.orderDate);
        lastShip = std::max(lastShip, o.shipDate);
        lastPrint = std::max(lastPrint, o.printDate);
    }

    const Frequency f = completedFrequency(session, club, client64);
    const int64_t count = stepCount(club, f, orders.size());
    Date next = dateOf(club.get("nextduedat"));
    Date previous = dateOf(club.get("prevnxtdat"));
    auto step = [&](Date base, const char* historyText) {
        previous = next;
        if (base.isEmpty()) {
            return;
        }
        if (const std::optional<Date> moved = storableNext(club, base, f, count)) {
            next = *moved;
            if (client64 && pending) {
                pending = false;
                addHistory(std::string(historyText) + stamp);
            }
        }
    };
    if (setNextDue && !clearNextDue) {
        if (platform::logicalOf(club.get("use_shipdt")) && marks.shipped) {
            step(lastShip, "Club was unpended after shipping:  ");
        }
        if (f.usePrintDate && marks.printed) {
            step(lastPrint, "Club was unpended after printing:  ");
        }
    }
    if (clearNextDue && !setNextDue) {
        next = Date();
    }

    return {
        {"lastodrdt", Value(lastOrder)}, {"lastshipdt", Value(lastShip)},
        {"lastprtdt", Value(lastPrint)}, {"freq_unit", Value(f.unit)},
        {"freq_weeks", Value(f.count)},  {"use_prtdt", Value(f.usePrintDate)},
        {"nextduedat", Value(next)},     {"prevnxtdat", Value(previous)},
        {"pending", Value(pending)},     {"club_cmts", Value(history)},
    };
}

void updateMembership(core::Session& session, int64_t ordernum, int64_t ocnum, bool clearNextDue,
                      bool setNextDue) {
    Table* clubs = core::openedTable(session, "clubs", session.dataSet.datadir);
    if (clubs == nullptr) {
        return;
    }
    const bool packs = packingSlips(session);
    const std::optional<OrderMarks> marks = orderMarks(session, ordernum, packs);
    if (!marks) {
        return;
    }
    const KeptTablePlace kept(*clubs);
    platform::Transaction tx(clubs->database().connection());
    if (!lockMembership(*clubs, ocnum)) {
        return;
    }
    LiveOrders live(session, ocnum, packs);
    clubs->replace(lastDatesChanges(session, ordernum, clubs->record(), *marks, live, clearNextDue,
                                    setNextDue));
    tx.commit();
}

}  // namespace

Date nextDueFrom(Date base, std::string_view unit, int64_t count) {
    if (base.isEmpty()) {
        return Date();
    }
    if (unit == "D") {
        return base.addDays(count);
    }
    if (unit == "W") {
        return base.addDays(7 * count);
    }
    if (unit == "M") {
        return base.addMonths(static_cast<int>(count));
    }
    return Date();
}

std::string historyStamp(const platform::DateTime& when) {
    int hour = when.hour() % 12;
    if (hour == 0) {
        hour = 12;
    }
    const Date day = when.date();
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d %s", day.month(), day.day(),
                  day.year(), hour, when.minute(), when.second(), when.hour() < 12 ? "AM" : "PM");
    return text;
}

int Update_Last_Dates_And_Next_Due_Date(core::Session& session,
                                        const std::vector<platform::Value>& arguments) {
    if (arguments.size() < 3) {
        core::AddRecordToErrorLogDBF(session, 0, kTooFewArgumentsMessage, "",
                                     "Update_Last_Dates_And_Next_Due_Date", 0, "clubs", false);
        return -1;
    }
    return Update_Last_Dates_And_Next_Due_Date(session, platform::integerOf(arguments[0]),
                                               platform::logicalOf(arguments[1]),
                                               platform::logicalOf(arguments[2]));
}

int Update_Last_Dates_And_Next_Due_Date(core::Session& session, int64_t ordernum, bool clearNextDue,
                                        bool setNextDue) {
    if (clearNextDue && setNextDue) {
        return 0;
    }
    const std::string selected = session.selected();
    const auto order = order_entry::storedRows(session, "orders", {{"ordernum", Value(ordernum)}},
                                               {"rpclubnum"}, 1);
    const int64_t ocnum = order.empty() ? 0 : platform::integerOf(order[0][0]);
    (void)Update_Last_Dates_And_Next_Due_Date(session, ordernum, ocnum, clearNextDue, setNextDue);
    session.select(selected);
    return 0;
}

int Update_Last_Dates_And_Next_Due_Date(core::Session& session, int64_t ordernum, int64_t ocnum,
                                        bool clearNextDue, bool setNextDue) {
    if (ocnum == 0 || (clearNextDue && setNextDue)) {
        return 0;
    }
    const std::string selected = session.selected();
    updateMembership(session, ordernum, ocnum, clearNextDue, setNextDue);
    session.select(selected);
    return 0;
}

namespace {

/// The membership `ocnum` locked inside its own transaction (nested in the caller's), its
/// row written once with the fields `changes` gives for it; the caller's selected table and
/// the place of `clubs` stay. False when the membership is not there.
template <class Changes>
bool writeLockedMembership(core::Session& session, int64_t ocnum, Changes changes) {
    const std::string selected = session.selected();
    Table* clubs = core::openedTable(session, "clubs", session.dataSet.datadir);
    if (clubs == nullptr) {
        return false;
    }
    bool found = false;
    {
        const KeptTablePlace kept(*clubs);
        platform::Transaction tx(clubs->database().connection());
        if (lockMembership(*clubs, ocnum)) {
            found = true;
            clubs->replace(changes(clubs->record()));
            tx.commit();
        }
    }
    session.select(selected);
    return found;
}

}  // namespace

bool UpdateNextDueDate(core::Session& session, int64_t ocnum) {
    return writeLockedMembership(session, ocnum, [&](const platform::Record& club) {
        LiveOrders live(session, ocnum, packingSlips(session));
        return nextDueChanges(session, club, live);
    });
}

namespace {

/// What the club run writes of a membership after its order `ordernum`: the due date moved
/// on from the live orders, then the last dates over it, with the run's fields `also`.
Fields runMemberChanges(core::Session& session, const platform::Record& club, int64_t ordernum,
                        int64_t ocnum, const Fields& also) {
    const bool packs = packingSlips(session);
    // Neither step changes an order: both share its live orders, and the order's own
    // marks read before the membership moves are those the second step alone reads. With
    // an order, both come from one reading.
    std::optional<OrderMarks> marks;
    LiveOrders live(session, ocnum, packs);
    if (ordernum > 0) {
        if (auto read = memberOrders(session, ordernum, ocnum, packs)) {
            marks = read->first;
            live.set(std::move(read->second));
        }
    }
    Fields changes = nextDueChanges(session, club, live);
    changes.insert(changes.end(), also.begin(), also.end());
    if (!marks) {
        return changes;
    }
    platform::Record moved = club;
    for (const auto& [field, value] : changes) {
        moved.set(field, value);
    }
    // The second step's fields over the first's: one write of the row.
    for (auto& [field, value] :
         lastDatesChanges(session, ordernum, moved, *marks, live, false, false)) {
        const auto same = std::find_if(changes.begin(), changes.end(),
                                       [&](const auto& c) { return c.first == field; });
        if (same != changes.end()) {
            same->second = std::move(value);
        } else {
            changes.emplace_back(field, std::move(value));
        }
    }
    return changes;
}

}  // namespace

bool UpdateRunMemberDates(core::Session& session, int64_t ordernum, int64_t ocnum,
                          const Fields& also) {
    return writeLockedMembership(session, ocnum, [&](const platform::Record& club) {
        return runMemberChanges(session, club, ordernum, ocnum, also);
    });
}

bool UpdateHeldMemberDates(core::Session& session, Table& clubs, int64_t ordernum,
                           const Fields& also) {
    if (clubs.eof() || clubs.bof() || clubs.deleted()) {
        return false;
    }
    const std::string selected = session.selected();
    const int64_t ocnum = platform::integerOf(clubs.get("ocnum"));
    clubs.replace(runMemberChanges(session, clubs.record(), ordernum, ocnum, also));
    session.select(selected);
    return true;
}

}  // namespace quorvane::clubs
