// The candidate back-order lines of the listed SKUs and their first allocation.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/error_handler.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "inventory/stock_availability.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "release/bo_release.h"
#include "release/bo_release_internal.h"

namespace quorvane::release {

using platform::FieldDef;
using platform::Record;
using platform::Table;
using platform::Value;

namespace bo {

// The text holds seven placeholders: two for the line's status, then order type, released,
// processed, order status and hold date. candidateParams must supply the same seven in this
// sequence, so a condition added here needs its value added there at the same position. The
// completed and historical flags are not part of this text; candidateLines appends them itself.
std::string candidateWhere(const Table& items, const Table& orders) {
    const auto i = [&items](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    // The brackets hold the two status tests together. AND binds tighter than OR, so without them
    // a line of status "A" would pass whatever its order looks like.
    return "(" + i("it_status") + " = ? OR " + i("it_status") + " = ?) AND " + o("odr_type") +
           " = ? AND " + o("released") + " = ? AND " + o("processed") + " = ? AND " +
           o("odr_status") + " <> ? AND " + o("holduntil") + " <= ?";
}

std::vector<Value> candidateParams(core::Session& session) {
    // An empty hold-until date is stored below every date, so "not after today" covers it.
    return {Value("A"),
            Value(""),
            Value("B"),
            Value(false),
            Value(false),
            Value("D"),
            Value(session.clock().today())};
}

// The in-memory counterpart of candidateWhere, for records already read, which also tests the
// order's completed and historical flags. A change to the rule has to be made in both. The empty
// hold date is tested first, so date() is only asked of a value that has one.
bool isCandidate(core::Session& session, const Record& order, const Record& line) {
    const std::string status = trimmed(line.get("it_status"));
    const Value holduntil = order.get("holduntil");
    return (status == "A" || status.empty()) && trimmed(order.get("odr_type")) == "B" &&
           !platform::logicalOf(order.get("released")) &&
           !platform::logicalOf(order.get("processed")) &&
           trimmed(order.get("odr_status")) != "D" &&
           !platform::logicalOf(order.get("completed")) &&
           !platform::logicalOf(order.get("historical")) &&
           (holduntil.isEmpty() || holduntil.date() <= session.clock().today());
}

// A line counts when its order is a released "B" order or of a type other than "B" and "R", and is
// neither completed nor historical, has an empty fxshipdate and a status other than "D". With 3
// units on a released "B" order, 5 on an unreleased one and 2 on an order of another counted type,
// the SKU gets 3 + 2 = 5.
void fillUnshipped(core::Session& session, Table& control) {
    Table& items = core::storedTable(session, "items");
    Table& orders = core::storedTable(session, "orders");
    const auto i = [&items](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    // One grouped pass over the lines, not a query per SKU: a SKU's query would be sought on
    // the orders' flags as readily as on the line's item, and read every order each time.
    std::unique_ptr<platform::Statement> read = items.database().connection().prepare(
        "SELECT " + i("item") + ", COALESCE(SUM(" + i("quanto") + "), 0) FROM " +
        core::sqlSource(items) + " i JOIN " + core::sqlSource(orders) + " o ON " + o("ordernum") +
        " = " + i("ordernum") + " WHERE ((" + o("odr_type") + " = ? AND " + o("released") +
        " = ?) OR " + o("odr_type") + " <> ?) AND " + o("odr_type") + " <> ? AND " +
        o("historical") + " = ? AND " + o("fxshipdate") + " = ? AND " + o("completed") +
        " = ? AND " + o("odr_status") + " <> ? GROUP BY " + i("item"));
    // Bound by position: the first three values serve the bracketed type test, and the rest follow
    // the AND terms from left to right.
    read->bindAll({Value("B"), Value(true), Value("B"), Value("R"), Value(false),
                   Value(platform::Date()), Value(false), Value("D")});
    std::map<std::string, int64_t, std::less<>> unshipped;
    while (read->step()) {
        // Adds instead of assigning, because items that differ only in trailing blanks are
        // separate groups in SQL but share one key once trimmed.
        unshipped[platform::rtrim(read->columnText(0))] +=
            platform::integerOf(read->column(1, platform::ValueKind::Number, 0));
    }
    for (control.goTop(); !control.eof(); control.skip()) {
        const auto units = unshipped.find(trimmed(control.get("sku")));
        // A SKU without a counted line is set to 0, so no figure from an earlier fill survives.
        control.replace("rel_notshp", Value(units != unshipped.end() ? units->second : 0));
    }
}

}  // namespace bo

namespace {

using bo::trimmed;

constexpr int64_t kMostAvail = 99'999'999;

/// The order's number as the list shows it: the main order's seven digits right-aligned, a
/// hyphen and the back order's sub-number.
std::string shownOrderNumber(int64_t ordernum) {
    std::string digits = std::to_string(ordernum);
    if (digits.size() < 10) {
        digits.insert(0, 10 - digits.size(), '0');
    }
    // The padding to ten digits gives the slice a fixed place: the last seven digits are the main
    // number and the two before them the sub-number. For 20012345 the padded text is "0020012345",
    // the remainder is 12345 and the slice is "02", which gives "  12345-02".
    return platform::padLeft(std::to_string(ordernum % 10'000'000), 7) + "-" + digits.substr(1, 2);
}

/// One candidate line as read, before it is put in its place.
struct Candidate {
    // Laid out as a row of the release list. The members below repeat the sort keys in typed form,
    // so that sorting need not read them out of the record.
    Record row;
    bool setsku = false;
    platform::Date odrDate;
    int64_t quanto = 0;
    int64_t ordernum = 0;
    int64_t itemnum = 0;
};

/// The candidate lines of the SKUs of `ControlTbl`, in the order of the release list.
std::vector<Candidate> candidateLines(core::Session& session, Table& control,
                                      const platform::TableSchema& listLayout) {
    std::map<std::string, std::pair<bool, int64_t>> listed;
    for (control.goTop(); !control.eof(); control.skip()) {
        // Keeps setsku and rel_notshp per SKU, as they stand in the control table at this moment.
        // emplace ignores a key it already has, so the first row wins if a SKU is listed twice.
        listed.emplace(trimmed(control.get("sku")),
                       std::make_pair(platform::logicalOf(control.get("setsku")),
                                      platform::integerOf(control.get("rel_notshp"))));
    }
    Table& items = core::storedTable(session, "items");
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    const auto i = [&items](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto c = [&cust](std::string_view f) { return core::columnOf(cust, "c", f); };
    const auto s = [&skus](std::string_view f) { return core::columnOf(skus, "s", f); };
    const auto m = [&skumast](std::string_view f) { return core::columnOf(skumast, "m", f); };

    platform::TableDef def{.name = "bkocand", .database = platform::DatabaseKind::Work};
    std::string select = "SELECT ";
    std::vector<Value> params;
    // Adds the work table's field and the select column together, which keeps both lists in the
    // same order.
    const auto take = [&](const Table& table, std::string_view column, std::string_view field) {
        def.fields.push_back(core::fieldOf(table, field));
        select += std::string(def.fields.size() == 1 ? "" : ", ") + std::string(column);
    };
    // For columns of the LEFT JOINed tables, which are NULL when no row matches. Its placeholder
    // sits in the select list, ahead of those in WHERE, so these calls must come before the
    // condition's values are added. It always writes a leading comma and so cannot add the first
    // column.
    const auto orBlank = [&](const Table& table, const std::string& column, std::string_view field,
                             const Value& blank) {
        def.fields.push_back(core::fieldOf(table, field));
        select += ", COALESCE(" + column + ", ?)";
        params.push_back(blank);
    };
    take(items, i("item"), "item");
    take(items, i("quanto"), "quanto");
    take(items, i("schold"), "schold");
    take(items, i("backorderd"), "backorderd");
    take(items, i("itemnum"), "itemnum");
    take(items, i("ordernum"), "ordernum");
    take(orders, o("odr_date"), "odr_date");
    take(orders, o("custnum"), "custnum");
    take(skus, s("sku"), "sku");
    take(skus, s("descrip"), "descrip");
    orBlank(cust, c("firstname"), "firstname", Value(""));
    orBlank(cust, c("lastname"), "lastname", Value(""));
    orBlank(cust, c("company"), "company", Value(""));
    orBlank(skumast, m("onhand"), "onhand", Value(int64_t{0}));
    orBlank(skumast, m("reserved"), "reserved", Value(int64_t{0}));
    orBlank(skumast, m("safestk"), "safestk", Value(int64_t{0}));
    // An inner join drops a line whose item has no skus row, while a missing customer or skumast
    // row leaves the line in with blanks or zeros.
    select += " FROM " + core::sqlSource(items) + " i JOIN " + core::sqlSource(orders) + " o ON " +
              o("ordernum") + " = " + i("ordernum") + " JOIN " + core::sqlSource(skus) + " s ON " +
              s("item") + " = " + i("item") + " LEFT JOIN " + core::sqlSource(cust) + " c ON " +
              c("custnum") + " = " + o("custnum") + " LEFT JOIN " + core::sqlSource(skumast) +
              " m ON " + m("sku") + " = " + s("sku") + " WHERE " +
              bo::candidateWhere(items, orders) + " AND " + o("completed") + " = ? AND " +
              o("historical") + " = ? AND " + i("schold") + " = ?";
    // The full binding order is six blanks from orBlank, the seven candidate values, then three
    // flags, 16 in all.
    for (const Value& value : bo::candidateParams(session)) {
        params.push_back(value);
    }
    // For completed, historical and schold, the three tests appended after the shared condition.
    params.insert(params.end(), {Value(false), Value(false), Value(false)});
    Table& found = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select, params, "");

    std::vector<Candidate> lines;
    for (found.goTop(); !found.eof(); found.skip()) {
        const auto at = listed.find(trimmed(found.get("sku")));
        // The query reads candidates of all SKUs; those not in the control table are dropped here.
        if (at == listed.end()) {
            continue;
        }
        Candidate line{.row = Record(listLayout)};
        for (const FieldDef& field : listLayout.fields()) {
            if (found.schema().field(field.name) == nullptr) {
                continue;
            }
            // The list takes this number as text, so it is converted instead of copied like the
            // other shared fields.
            if (field.name == "safestk") {
                line.row.set("safestk",
                             Value(std::to_string(platform::integerOf(found.get("safestk")))));
            } else {
                line.row.set(field.name, found.get(field.name));
            }
        }
        line.setsku = at->second.first;
        line.odrDate =
            found.get("odr_date").isEmpty() ? platform::Date() : found.get("odr_date").date();
        line.quanto = platform::integerOf(found.get("quanto"));
        line.ordernum = platform::integerOf(found.get("ordernum"));
        line.itemnum = platform::integerOf(found.get("itemnum"));
        line.row.set("setsku", Value(line.setsku));
        line.row.set("rel_notshp", Value(at->second.second));
        line.row.set("dispodrnum", Value(shownOrderNumber(line.ordernum)));
        // Starting values only: OdrsToRelease sets the answer and the available quantity when it
        // allocates.
        line.row.set("selrls", Value(std::string(bo::kNo)));
        line.row.set("avail", Value(int64_t{0}));
        lines.push_back(std::move(line));
    }
    session.closeArea("bkocand");
    // Order and line number last, so two runs over the same rows list them alike.
    std::sort(lines.begin(), lines.end(), [](const Candidate& a, const Candidate& b) {
        // This order also decides who is served first, since OdrsToRelease allocates from front to
        // back: lines flagged setsku, then the oldest order date, then the larger quantity. Of two
        // lines alike in flag and date, one for 5 units is tried before one for 2.
        if (a.setsku != b.setsku) {
            return a.setsku;
        }
        if (a.odrDate != b.odrDate) {
            return a.odrDate < b.odrDate;
        }
        if (a.quanto != b.quanto) {
            return a.quanto > b.quanto;
        }
        return a.ordernum != b.ordernum ? a.ordernum < b.ordernum : a.itemnum < b.itemnum;
    });
    return lines;
}

}  // namespace

// Needs ControlTbl open and TempSkuList filled with the free quantities. Returns true only when
// the list screen confirms, with the rows then in BkOdrTmp; no candidate lines and a cancelled
// list both give false after a message.
bool OdrsToRelease(core::Session& session, const BoReleaseScreens& screens) {
    platform::Ui& ui = session.ui();
    // The services read their tables apart; the run opens each of those once.
    const core::ReusedApartTables reused(session);
    // Nobody changes a kit while the run reads them line after line.
    const inventory::KeptKitChildren kits(session);
    ui.showWait(std::string(kBkoGettingOrders));
    Table& list = bo::freshWorkTable(session, "BkOdrTmp", "BkOdrTmp");
    Table& control = *session.area("ControlTbl");
    std::vector<Candidate> lines = candidateLines(session, control, list.schema());
    if (lines.empty()) {
        ui.clearWait();
        ui.message(std::string(kBkoNoBackorders));
        return false;
    }
    std::vector<Record> listed;
    listed.reserve(lines.size());
    {
        // The free quantities are kept in memory while the lines are allocated, and stored once
        // the last line has had its share.
        inventory::KeptWorkQuantities free(session, "TempSkuList", "sku", "qty");
        for (Candidate& line : lines) {
            const std::string sku = trimmed(line.row.get("sku"));
            int64_t avail = 0;
            if (inventory::ReleaseThis(session, sku, line.quanto, avail)) {
                line.row.set("selrls", Value(std::string(bo::kYes)));
                // Taken off before the next line is tested; otherwise two lines of one SKU would
                // both be judged against the same units.
                inventory::UpdChildQty(session, sku, line.quanto, "TempSkuList", "sku", "qty", "-");
            }
            // Caps only the figure stored in the list; the release decision above has already been
            // made. An avail of 100,000,000 is logged in full and listed as 99,999,999.
            if (avail > kMostAvail) {
                core::AddRecordToErrorLogDBF(
                    session, 0,
                    "Tried to fill BKODRTMP.AVAIL field with too large of value:  " +
                        std::to_string(avail),
                    "", "OdrsToRelease", 0, "BKORELS");
                avail = kMostAvail;
            }
            line.row.set("avail", Value(avail));
            listed.push_back(std::move(line.row));
        }
        free.write();
    }
    // The list is read by nothing above: its rows go in one write.
    list.appendAll(listed);
    (void)list.setOrder("");
    list.goTop();
    ui.clearWait();
    // A missing screen counts as a cancelled one.
    if (!screens.releaseList || !screens.releaseList(session)) {
        ui.message(std::string(kBkoCancelled));
        return false;
    }
    return true;
}

}  // namespace quorvane::release
