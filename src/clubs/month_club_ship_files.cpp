/*
 * Turns one batch of a club month's orders into shipments, splits them between two carriers and
 * writes a text file and a dBase table for each carrier and ship group. ocshfile hands over to
 * ShipFiles::run, which asks the user, takes the run lock, lets build collect orders and
 * addresses, then settles each shipment's carrier and new-member state. For each carrier
 * rebuildLog has to come before writeGroups, because the files are made from the log table's rows
 * and not from the shipments in memory. Month number and batch number together select those rows.
 */
#include "clubs/month_club_ship_files.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "clubs/month_club_support.h"
#include "clubs/stored_keys.h"
#include "config/settings.h"
#include "core/folders.h"
#include "core/table_open.h"
#include "core/session.h"
#include "order_entry/stored_lookups.h"
#include "platform/files/atomic_file.h"
#include "platform/files/code_page.h"
#include "platform/files/dbf_file.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

namespace fs = std::filesystem;
using platform::Date;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

/// One shipment of the batch (`shiptemp`).
struct Shipment {
    // The key numbers and giftmember come from the order in build; the address is filled there
    // too, and run may replace it with the ship-to customer's.
    int64_t ordernum = 0;
    int64_t custnum = 0;
    // A value above zero names another customer whose address replaces the buyer's.
    int64_t shiptocust = 0;
    // Taken from the order's conclubnum; run uses it to find the membership's row and the
    // membership's other orders.
    int64_t ocnum = 0;
    bool giftmember = false;
    std::string shlastname, shfirstname, shcompany, shaddr, shaddr2, shcity, shstate, shzipcode,
        shcountry, shphone, shfax;
    // The four flags from here on are settled in run, after build has returned. A failed shipment
    // gets no log row, is in no file and is not counted.
    bool failed = false;
    bool newmember = false;
    // Wins over forceups and over the list of UPS states when run picks the carrier.
    bool forceabs = false;
    bool forceups = false;
};

/// A ship group: its test, its carriers' codes and file stems.
struct Group {
    // The codes go into groupfile on the log rows; the stems name the .txt and .dbf files in the
    // ship folder.
    const char* upsCode;
    const char* upsStem;
    const char* abCode;
    const char* abStem;
};
// An entry's position is the number groupOf returns, so a reordering here has to be matched by the
// branches there.
constexpr std::array<Group, 4> kGroups = {{
    {"UO", "UPS_offs", "AO", "ABS_offs"},
    {"UG", "UPS_gift", "AG", "ABS_gift"},
    {"UN", "UPS_new", "AN", "ABS_new"},
    {"US", "UPS_std", "AS", "ABS_std"},
}};

// Gives the index into kGroups. The tests run in order and the first match wins: a gift member in
// HI lands in group 0, not 1, and a new gift member in group 1, not 2. A row with none of the
// marks falls to 3, so each row belongs to exactly one group.
size_t groupOf(const Record& row) {
    const std::string state = platform::upper(trimmed(row.get("shstate")));
    if (state == "AK" || state == "HI") {
        return 0;
    }
    if (platform::logicalOf(row.get("giftmember"))) {
        return 1;
    }
    return platform::logicalOf(row.get("newmember")) ? 2 : 3;
}

/// A text as the carrier file holds it: Windows-1252 ('?' for what it lacks), blank padded
/// or cut to the column's width, so no value shifts the next column.
std::string column(std::string_view text, size_t width, bool rightAligned = false) {
    // Encoding comes before measuring because the width counts bytes of the code page, not bytes
    // of the incoming text.
    std::string bytes = platform::encodeCodePage(text, platform::CodePage::Windows1252, '?');
    if (bytes.size() > width) {
        // The cut keeps the leading bytes, also for a right-aligned value: "12345" at width 3
        // gives "123".
        bytes.resize(width);
    }
    const std::string pad(width - bytes.size(), ' ');
    return rightAligned ? pad + bytes : bytes + pad;
}

// Builds one line of the text file by walking the layout, so the line's length is the sum of the
// layout's widths plus the two line-end bytes, whatever the row holds.
std::string textRecord(const Record& row, const std::vector<ShipTextColumn>& layout) {
    std::string line;
    for (const ShipTextColumn& col : layout) {
        const Value& value = row.get(col.field);
        std::string text;
        if (col.field == "ordernumch") {
            // The order number is formatted afresh from the numeric ordernum, right-aligned, and
            // the stored text of ordernumch is not used.
            text =
                column(std::to_string(platform::integerOf(row.get("ordernum"))), col.width, true);
        } else if (value.isText()) {
            // Only trailing blanks go before padding; leading blanks in the stored text keep their
            // place in the column.
            text = column(platform::rtrim(platform::textOf(value)), col.width);
        } else {
            text = std::string(col.width, ' ');  // the gaps declared as numbers stay blank
        }
        line += text;
    }
    line += "\r\n";
    return line;
}

/// The log table's fields as a dBase III table holds them: names of at most ten
/// characters, a name cut to ten that another field has already left out.
std::vector<platform::FieldDef> dbfFields(const platform::TableSchema& schema,
                                          std::vector<std::string>& names) {
    // The result and names grow in step: names[i] is the log table's own field name for fields[i],
    // which writeGroups needs to read the value, since the name in fields may be cut.
    std::vector<platform::FieldDef> fields;
    std::set<std::string> taken;
    for (const platform::FieldDef& field : schema.fields()) {
        // All full names are gathered before any is cut, so the outcome does not depend on which
        // of two clashing fields is declared first.
        taken.insert(platform::upper(field.name));
    }
    for (const platform::FieldDef& field : schema.fields()) {
        platform::FieldDef copy = field;
        if (copy.name.size() > 10) {
            // For example shfirstname has eleven characters and cuts to SHFIRSTNAM; if the table
            // also declares shfirstnam, the long field is dropped and the short one stays.
            const std::string cut = platform::upper(copy.name.substr(0, 10));
            if (taken.count(cut) > 0) {
                continue;
            }
            copy.name = copy.name.substr(0, 10);
        }
        names.push_back(field.name);
        fields.push_back(copy);
    }
    return fields;
}

// Carries one run for one month and batch. It keeps references to the session and the month, so
// both must outlive it.
class ShipFiles {
public:
    ShipFiles(core::Session& s, const ClubMonth& month, int64_t batch)
        : m_s(s), m_month(month), m_batch(batch) {}
    int run();

private:
    std::vector<Shipment> build();
    void rebuildLog(const char* table, const std::vector<const Shipment*>& rows, bool airborne);
    bool writeGroups(const char* table, bool airborne, const fs::path& folder);

    core::Session& m_s;
    const ClubMonth& m_month;
    int64_t m_batch;
};

// Reads the batch's orders, then fetches the customers for all of them in one lookup instead of
// one seek per order. The shipments come back with the buyer's address; carrier, failure and
// ship-to are left to run.
std::vector<Shipment> ShipFiles::build() {
    const Date today = m_s.clock().today();
    Table& orders = requiredTable(m_s, "orders", "");
    std::vector<Shipment> rows;
    for (const Record& order :
         orders.readAll({{"ocordernum", platform::Comparison::Equal, Value(m_month.ocordernum)},
                         {"ocbatchnum", platform::Comparison::Equal, Value(m_batch)}})) {
        const Date hold = dateOf(order.get("holduntil"));
        // An order held until a later day is left out, while one held until today goes in, as does
        // one without a hold date.
        if (!hold.isEmpty() && hold > today) {
            continue;
        }
        Shipment row;
        row.ordernum = platform::integerOf(order.get("ordernum"));
        row.custnum = platform::integerOf(order.get("custnum"));
        row.shiptocust = platform::integerOf(order.get("shiptocust"));
        row.ocnum = platform::integerOf(order.get("conclubnum"));
        row.giftmember = platform::logicalOf(order.get("giftmember"));
        rows.push_back(std::move(row));
    }
    // The customers' addresses, looked up together.
    std::vector<int64_t> custnums;
    for (const Shipment& row : rows) {
        custnums.push_back(row.custnum);
    }
    const auto customers = storedRowsByKey(m_s, "cust", "custnum", custnums,
                                           {"lastname", "firstname", "company", "addr", "addr2",
                                            "city", "state", "zipcode", "country", "phone", "fax"});
    for (Shipment& row : rows) {
        const auto found = customers.find(row.custnum);
        // Without a customer row the shipment stays in the batch with a blank address.
        if (found == customers.end()) {
            continue;
        }
        const std::vector<Value>& c = found->second.front();  // its record number first
        // Positions follow the field list of the lookup shifted by one, so lastname is 1 and fax
        // is 11. A field added to that list in the middle moves the later indexes.
        row.shlastname = trimmed(c[1]);
        row.shfirstname = trimmed(c[2]);
        row.shcompany = trimmed(c[3]);
        row.shaddr = trimmed(c[4]);
        row.shaddr2 = trimmed(c[5]);
        row.shcity = trimmed(c[6]);
        row.shstate = trimmed(c[7]);
        row.shzipcode = trimmed(c[8]);
        row.shcountry = trimmed(c[9]);
        row.shphone = trimmed(c[10]);
        row.shfax = trimmed(c[11]);
    }
    return rows;
}

// Replaces the batch's rows in one carrier's log table. Deleting the old rows first lets the batch
// be run again without doubling its shipments, and a shipment that has changed carrier does not
// linger in the table it left once both tables are rebuilt.
void ShipFiles::rebuildLog(const char* table, const std::vector<const Shipment*>& rows,
                           bool airborne) {
    Table& log = requiredTable(m_s, table, "");
    // The deletes and the appends share this transaction, so the batch's old rows are not given up
    // separately from the arrival of the new ones.
    platform::Transaction tx(log.database().connection());
    for (const Record& old :
         log.readAll({{"ocordernum", platform::Comparison::Equal, Value(m_month.ocordernum)},
                      {"ocbatchnum", platform::Comparison::Equal, Value(m_batch)}})) {
        if (log.go(old.recno())) {
            log.deleteRecord();
        }
    }
    for (const Shipment* ship : rows) {
        Record row(log.schema());
        // The two log tables do not have to declare the same fields: a field the table lacks is
        // skipped, so one list of assignments serves both.
        const auto set = [&row](std::string_view field, const Value& value) {
            if (row.has(field)) {
                row.set(field, value);
            }
        };
        set("ordernum", Value(ship->ordernum));
        set("ocordernum", Value(m_month.ocordernum));
        set("ocbatchnum", Value(m_batch));
        set("giftmember", Value(ship->giftmember));
        set("newmember", Value(ship->newmember));
        set("shlastname", Value(ship->shlastname));
        set("shfirstname", Value(ship->shfirstname));
        set("shfirstnam", Value(ship->shfirstname));
        set("shcompany", Value(ship->shcompany));
        set("shaddr2", Value(ship->shaddr2));
        set("shcity", Value(ship->shcity));
        set("shstate", Value(ship->shstate));
        set("shzipcode", Value(ship->shzipcode));
        set("shphone", Value(ship->shphone));
        set("attention", Value(ship->shfirstname + " " + ship->shlastname));
        set("groupfile", Value(std::string()));
        // For order 12345 the Airborne row gets keyfield "12345" and endstuff
        // "E00000NYNN00000012345"; the UPS row gets ordernumch as 25 blanks and then 12345. The
        // Airborne layout has no shaddr2 column, so both address lines are joined in shaddr there.
        const std::string number = std::to_string(ship->ordernum);
        if (airborne) {
            set("keyfield", Value(number));
            set("corbello", Value(std::string("CORBELLO")));
            set("endstuff", Value("E00000NYNN000000" + number));
            set("shaddr", Value(ship->shaddr + "  " + ship->shaddr2));
        } else {
            set("shaddr", Value(ship->shaddr));
            set("ordernumch", Value(platform::padLeft(number, 30)));
        }
        (void)log.append(row);
    }
    // writeGroups reads the rows back from the table, so they are committed before it is called.
    tx.commit();
}

// Writes the four groups of one carrier from the rows rebuildLog left. The rows are read once, in
// the order of the lastfirst tag, and each group picks its own from that list, so both files of a
// group have the same rows in the same order.
bool ShipFiles::writeGroups(const char* table, bool airborne, const fs::path& folder) {
    Table& log = requiredTable(m_s, table, "lastfirst");
    const std::vector<Record> rows =
        log.readAll({{"ocordernum", platform::Comparison::Equal, Value(m_month.ocordernum)},
                     {"ocbatchnum", platform::Comparison::Equal, Value(m_batch)}});
    const std::vector<ShipTextColumn>& layout = airborne ? airborneTextLayout() : upsTextLayout();
    std::vector<std::string> names;
    const std::vector<platform::FieldDef> fields = dbfFields(log.schema(), names);
    // A group without rows still goes through the whole loop and gets its pair of files, so a text
    // file left by an earlier batch is replaced by an empty one.
    for (size_t g = 0; g < kGroups.size(); ++g) {
        const Group& group = kGroups[g];
        const std::string stem = airborne ? group.abStem : group.upsStem;
        // Gathers the group's record numbers, so that its code can be set on exactly the rows that
        // were written.
        std::vector<int64_t> recnos;
        std::string text;
        platform::DbfWriter dbf(folder / (stem + ".dbf"), fields, platform::DbfFormat::DBase3,
                                m_s.clock().today());
        for (const Record& row : rows) {
            if (groupOf(row) != g) {
                continue;
            }
            text += textRecord(row, layout);
            std::vector<Value> values;
            for (const std::string& name : names) {
                // Read under the log table's own name, in the order of fields, so each value falls
                // under its own dBase column.
                values.push_back(row.get(name));
            }
            dbf.append(values);
            recnos.push_back(row.recno());
        }
        // The text is collected in full first and written in one go; both files are committed
        // before the transaction below marks the rows.
        platform::AtomicFile file(folder / (stem + ".txt"));
        file.write(text);
        file.commit();
        dbf.commit();
        // The group's code goes on its rows once its files are in place, on all of them at
        // once.
        platform::Transaction tx(log.database().connection());
        const std::string code = airborne ? group.abCode : group.upsCode;
        log.replaceRows(recnos, {{"groupfile", Value(code)}});
        tx.commit();
    }
    return true;
}

// Leads the whole run: confirm, lock, collect, decide, log, write, stamp the month. The early
// returns also give 0, so the result does not tell a cancelled run from a finished one.
int ShipFiles::run() {
    platform::Ui& ui = m_s.ui();
    if (!ui.yesno(std::string(m_batch == 1 ? kShipFirstBatchQuestion : kShipLaterBatchQuestion))) {
        return 0;
    }
    // Held until run returns, by whichever path. It covers the overwrite question too, so other
    // workstations get the busy text until that is answered.
    const ShipFilesRunLock lock(m_s);
    if (!lock.held()) {
        ui.message(std::string(kShipFilesBusyText));
        return 0;
    }
    std::vector<Shipment> rows = build();

    std::string forceship;
    for (const auto& club : order_entry::storedRows(
             m_s, "orvello", {{"orvlnum", Value(m_month.orvlnum)}}, {"forceship"}, 1)) {
        // Rows from storedRows hold just the requested fields, so forceship is at 0; rows from
        // storedRowsByKey start with the record number, which puts their first field at 1.
        forceship = platform::upper(trimmed(club[0]));
    }
    // A club setting applies to every shipment: "A" forces Airborne and any other non-blank value
    // forces UPS. The memberships' own settings are then neither read nor used.
    if (!forceship.empty()) {
        for (Shipment& row : rows) {
            (forceship == "A" ? row.forceabs : row.forceups) = true;
        }
    }
    Table& cust = requiredTable(m_s, "cust", "custnum");
    // The orders' card-batch rows, the memberships' forced carriers and their orders, each
    // looked up together (every row led by its record number).
    std::vector<int64_t> ordernums;
    std::vector<int64_t> ocnums;
    for (const Shipment& row : rows) {
        ordernums.push_back(row.ordernum);
        ocnums.push_back(row.ocnum);
    }
    using KeyedRows = std::map<int64_t, std::vector<std::vector<Value>>>;
    const KeyedRows cardsOf = storedRowsByKey(m_s, "ccbatch", "ordernum", ordernums, {"failed"});
    const KeyedRows membersOf =
        forceship.empty()
            ? storedRowsByKey(m_s, "orvlcust", "ocnum", ocnums, {"forceabs", "forceups"})
            : KeyedRows{};
    const KeyedRows ordersOf = storedRowsByKey(m_s, "orders", "conclubnum", ocnums,
                                               {"odr_status", "odr_type", "processed"});
    // Gives an empty list for a key without rows, so the loops and tests below need no separate
    // check.
    const auto rowsOf = [](const KeyedRows& keyed, int64_t key) {
        const auto found = keyed.find(key);
        return found != keyed.end() ? found->second : std::vector<std::vector<Value>>{};
    };
    for (Shipment& row : rows) {
        // With card rows failed and not failed, the shipment goes out; with failed rows only, or
        // with no card row at all, none_of is true and it is held back.
        const auto cards = rowsOf(cardsOf, row.ordernum);
        // An order counts as accepted when one of its card-batch rows is not failed: a
        // reprocessed order keeps the failed row of its earlier batch beside the new one.
        row.failed = std::none_of(cards.begin(), cards.end(),
                                  [](const auto& card) { return !platform::logicalOf(card[1]); });
        // The ship-to address replaces the whole buyer's address, blanks included, so the two are
        // never mixed. If that customer is not found, the user is warned and the buyer's address
        // stays.
        if (row.shiptocust > 0) {
            if (cust.seek(Value(row.shiptocust), SeekMode::Exact)) {
                const Record c = cust.record();
                row.shfirstname = trimmed(c.get("firstname"));
                row.shlastname = trimmed(c.get("lastname"));
                row.shcompany = trimmed(c.get("company"));
                row.shaddr = trimmed(c.get("addr"));
                row.shaddr2 = trimmed(c.get("addr2"));
                row.shcity = trimmed(c.get("city"));
                row.shstate = trimmed(c.get("state"));
                row.shzipcode = trimmed(c.get("zipcode"));
                row.shphone = trimmed(c.get("phone"));
                row.shfax = trimmed(c.get("fax"));
                row.shcountry = trimmed(c.get("country"));
            } else {
                ui.message(" Warning!  Ship To Customer not found ! Custnum = " +
                           numbered10(row.shiptocust));
            }
        }
        if (forceship.empty()) {
            const auto member = rowsOf(membersOf, row.ocnum);
            if (!member.empty()) {
                // Airborne is tested first, so a membership with both marks is forced to Airborne.
                // Only the first row of the membership counts.
                if (platform::logicalOf(member[0][1])) {
                    row.forceabs = true;
                } else if (platform::logicalOf(member[0][2])) {
                    row.forceups = true;
                }
            }
        }
        // Counts the membership's processed orders with status A and type S over all months, not
        // just this batch. A count of 0 or 1 makes the member new; from 2 on the member is not
        // new.
        int64_t processed = 0;
        for (const auto& order : rowsOf(ordersOf, row.ocnum)) {
            if (platform::upper(trimmed(order[1])) == "A" &&
                platform::upper(trimmed(order[2])) == "S" && platform::logicalOf(order[3])) {
                ++processed;
            }
        }
        row.newmember = processed <= 1;
    }

    const std::string upsstates = platform::upper(config::rowText(m_s, "cfg", "upsstates"));
    // These lists point into rows, so rows must not grow or be reordered while they are in use.
    std::vector<const Shipment*> ups;
    std::vector<const Shipment*> airborne;
    int64_t shipped = 0;
    for (const Shipment& row : rows) {
        if (row.failed) {
            continue;
        }
        ++shipped;
        const std::string state = platform::upper(row.shstate);
        // The length test keeps a blank state out: find would report an empty text as present in
        // any list.
        const bool upsState = state.size() == 2 && upsstates.find(state) != std::string::npos;
        // With TX not among the UPS states, a TX shipment goes to Airborne unless forceups is set;
        // with CA among them, a CA shipment goes to UPS unless forceabs is set.
        if ((row.forceups || upsState) && !row.forceabs) {
            ups.push_back(&row);
        } else {
            airborne.push_back(&row);
        }
    }
    // The UPS log is rebuilt before the question is asked. Answering no ends the run with these
    // rows in place, their groupfile blank, and with abship and the files untouched.
    rebuildLog("upsship", ups, false);
    if (!ui.yesno(std::string(kOverwriteShipFileQuestion))) {
        return 0;
    }
    const fs::path folder = shipFileFolder(m_s);
    // shipFileFolder has already told the user why, so nothing more is shown here.
    if (folder.empty()) {
        return 0;
    }
    (void)writeGroups("upsship", false, folder);
    // The Airborne half starts only after the UPS files are written, with its own table and its
    // own transactions.
    rebuildLog("abship", airborne, true);
    (void)writeGroups("abship", true, folder);
    {
        // The date is set last, so a run that was declined or had no folder does not mark the
        // month as having ship files.
        Table& months = requiredTable(m_s, "ocords", "ocordernum");
        platform::Transaction tx(months.database().connection());
        if (months.seek(Value(m_month.ocordernum), SeekMode::Exact)) {
            months.replace("ctshipfile", Value(m_s.clock().today()));
        }
        tx.commit();
    }
    ui.message(std::to_string(shipped) + std::string(kShipFilesAddedTail));
    return 0;
}

}  // namespace

namespace {

// The ship files' run lock lies in a range of `upsship`'s record numbers that no row reaches.
constexpr int64_t kShipFilesRunLock = 2'100'000'000;

}  // namespace

// Tries the lock once without waiting for it; the caller must ask held() before writing.
ShipFilesRunLock::ShipFilesRunLock(core::Session& session) {
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    if (data == nullptr || data->lockBackend() == nullptr) {
        // Without a database or a lock backend there is nothing to lock against, so the run may go
        // ahead. The backend pointer stays null and the destructor has nothing to release.
        m_held = true;
        return;
    }
    m_backend = data->lockBackend();
    // The key is that of the upsship table itself, which is why the lock needs a record number
    // outside the rows' range.
    m_key = data->lockKey(data->physicalName(session.store().registry().get("upsship")));
    m_held = m_backend->tryLockRecord(m_key, kShipFilesRunLock);
    if (!m_held) {
        // Clearing the pointer keeps the destructor from unlocking a record that this object does
        // not hold.
        m_backend = nullptr;
    }
}

ShipFilesRunLock::~ShipFilesRunLock() {
    if (m_backend != nullptr) {
        m_backend->unlockRecord(m_key, kShipFilesRunLock);
    }
}

// Fifteen columns that add up to 441 bytes, so a UPS line is 443 bytes long with its line end. The
// list is built on the first call and the same one is returned afterwards.
const std::vector<ShipTextColumn>& upsTextLayout() {
    static const std::vector<ShipTextColumn> layout = {
        {"ordernumch", 30}, {"gap16", 1},    {"attention", 50}, {"shcompany", 30},
        {"shaddr", 40},     {"shaddr2", 40}, {"shaddr3", 50},   {"shcity", 20},
        {"shstate", 2},     {"gap3", 3},     {"shzipcode", 10}, {"countrycde", 50},
        {"shphone", 15},    {"gap30n1", 50}, {"gap30n2", 50},
    };
    return layout;
}

// Eleven columns of 367 bytes, 369 with the line end. The names must be fields of abship, since
// textRecord reads each from the row.
const std::vector<ShipTextColumn>& airborneTextLayout() {
    static const std::vector<ShipTextColumn> layout = {
        {"keyfield", 50}, {"corbello", 50}, {"attention", 50}, {"shcompany", 30},
        {"shaddr", 40},   {"shcity", 20},   {"shstate", 2},    {"shzipcode", 10},
        {"gap", 50},      {"shphone", 15},  {"endstuff", 50},
    };
    return layout;
}

// Goes on after a mismatch so that one call reports them all; an undeclared table gives a single
// text, as its columns cannot be compared.
std::vector<std::string> checkShipTextLayouts(const platform::SchemaRegistry& registry) {
    std::vector<std::string> problems;
    const auto check = [&](const char* table, const std::vector<ShipTextColumn>& layout) {
        const platform::TableSchema* schema = registry.find(table);
        if (schema == nullptr) {
            problems.push_back(std::string(table) + " is not declared");
            return;
        }
        for (const ShipTextColumn& col : layout) {
            const int index = schema->fieldIndex(col.field);
            if (index < 0) {
                problems.push_back(std::string(table) + "." + std::string(col.field) +
                                   " is not declared");
                continue;
            }
            const platform::FieldDef& field = schema->fields()[static_cast<size_t>(index)];
            if (static_cast<size_t>(field.width) != col.width) {
                problems.push_back(std::string(table) + "." + std::string(col.field) + " is " +
                                   std::to_string(field.width) + " wide, the ship files take " +
                                   std::to_string(col.width));
            }
        }
    };
    check("upsship", upsTextLayout());
    check("abship", airborneTextLayout());
    return problems;
}

// Takes the setting from the first settings row only; no row or a blank value leads to the default
// folder.
fs::path shipFileFolder(core::Session& session) {
    std::string setting;
    for (const auto& row :
         order_entry::storedRows(session, "settings_month_clubs", {}, {"shipfldr"}, 1)) {
        setting = trimmed(row[0]);
    }
    fs::path folder =
        setting.empty() ? fs::path(core::localFolder(session, session.dataSet.datadir)) / "shipfile"
                        : fs::path(core::localFolder(session, setting));
    std::error_code ec;
    // The error code keeps a failure from throwing. Whether the folder exists afterwards decides,
    // so one that was already there is accepted.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        session.ui().message("The ship file folder " + folder.string() + " cannot be made.");
        return {};
    }
    return folder;
}

// The ShipFiles object lives only for this call, which keeps its references to the session and
// month valid.
int ocshfile(core::Session& session, const ClubMonth& month, int64_t batch) {
    ShipFiles files(session, month, batch);
    return files.run();
}

}  // namespace quorvane::clubs
