/*
 * Checks the inventory functions that answer how many units of a SKU are available, ordered or can
 * be built, against one small data set of plain SKUs and kits. The fixture writes stock, item, bom
 * and order rows straight into the tables. A table of cases pairs a call, whose results are turned
 * into one string, with the string expected, and a single test runs the cases in order on one
 * session. Because they share that session and its data, a case that changes a stored table has to
 * put it back.
 */
#include "inventory/stock_availability.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

/// `TempSkuList` with the rows given, standing on its last row.
void tempSkuList(core::Session& s, const std::vector<std::pair<std::string, int64_t>>& rows,
                 bool tagged = false) {
    platform::TableDef def{.name = "TempSkuList", .database = platform::DatabaseKind::Work};
    def.fields = {{"sku", 'C', 18, 0}, {"qty", 'N', 10, 0}};
    // One case asks for the tag and the others pass a list without tags, so the functions are run
    // on both kinds of list.
    if (tagged) {
        def.tags = {{"sku", "sku"}};
    }
    // Drops the list left by an earlier case, or by an earlier step of the same case, so the rows
    // appended below are its whole content. The missing-component case relies on this: its second
    // list must no longer hold A.
    s.closeArea("TempSkuList");
    Table& t = s.addArea(platform::WorkTable::create(
        s.store().work(), std::make_shared<const platform::TableSchema>(std::move(def))));
    for (const auto& [sku, qty] : rows) {
        platform::Record r(t.schema());
        r.set("sku", Value(sku));
        r.set("qty", Value(qty));
        (void)t.append(r);
    }
}
// Spells the list as `sku=qty` for each row, then the record number it stood on, as in `A=3 B=1
// @2`. The position belongs to the result because the functions under test are expected to leave
// the caller's row where it was.
std::string tempSkuRows(core::Session& s) {
    Table* t = s.area("TempSkuList");
    // Read before the walk, which ends past the last row; going back to it afterwards keeps this
    // helper from moving the list itself.
    const int64_t at = t->recno();
    std::string text;
    for (t->goTop(); !t->eof(); t->skip()) {
        text += platform::rtrim(t->get("sku").text()) + "=" +
                std::to_string(t->get("qty").integer()) + " ";
    }
    (void)t->go(at);
    return text + "@" + std::to_string(at);
}

/// Plain SKUs A (20 on hand, 3 reserved, 2 safety stock, expected 3 May), B (9 June) and C
/// (no date); the kit KIT of A ×1 and B ×2, the kit PAIR of C ×2, the kit EMPTY without
/// rows; orders holding A directly and through KIT in every state that counts or not.
class StockAvailabilityTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        // On hand 20 less 3 reserved and 2 safety stock gives the 15 expected of mode INV. The
        // `onorder` of 11 is the figure expected of GetOnOrder; it is independent of the order
        // lines below, whose open total for A happens to be 11 as well.
        addStock("A", {{"onhand", Value(20)},
                       {"reserved", Value(3)},
                       {"safetystk", Value(2)},
                       {"expectdate", Value(Date(2024, 5, 3))},
                       {"onorder", Value(11)}});
        addStock("B", {{"onhand", Value(4)}, {"expectdate", Value(Date(2024, 6, 9))}});
        addStock("C", {{"onhand", Value(7)}});
        addStock("KIT", {{"setsku", Value(true)}});
        addStock("PAIR", {{"setsku", Value(true)}});
        addStock("EMPTY", {{"setsku", Value(true)}});
        for (const char* sku : {"A", "B", "C", "KIT", "PAIR", "EMPTY"}) {
            appendRow(data(), "skus", {{"item", Value(sku)}, {"sku", Value(sku)}});
        }
        // An item whose name differs from its SKU. CreateTMPCOMPS is called with it, and order 12
        // uses it to show that a line for CATKIT adds nothing to the ordered count of A.
        appendRow(data(), "skus", {{"item", Value("CATKIT")}, {"sku", Value("KIT")}});
        addBom("KIT", "A", 1);
        addBom("KIT", "B", 2);
        addBom("PAIR", "C", 2);
        // Open order lines of A: a plain order (1), a released back order (2), a waiting
        // back order (4), and through KIT an open order (8 kits); none of the others count.
        addOrder(1, "A", 1, {});
        // The quantities 1, 2, 4 and 8 are distinct powers of two, so a total tells which lines
        // are in it: 11 can only be 1 + 2 + 8, and the waiting back order alone gives 4.
        addOrder(2, "A", 2, {{"odr_type", Value("B")}, {"released", Value(true)}});
        addOrder(3, "A", 4, {{"odr_type", Value("B")}});
        addOrder(4, "KIT", 8, {});
        // The lines from here on hold 16, more than 1 + 2 + 4 + 8, so a single one counted by
        // mistake would show at once. Orders 5 to 11 each differ from a plain open order in one
        // field, which ties a failure to one condition.
        addOrder(5, "A", 16, {{"historical", Value(true)}});
        addOrder(6, "A", 16, {{"completed", Value(true)}});
        addOrder(7, "A", 16, {{"fxshipdate", Value(Date(2024, 1, 2))}});
        addOrder(8, "A", 16, {{"shiptrack", Value("1Z")}});
        addOrder(9, "A", 16, {{"odr_type", Value("R")}});
        addOrder(10, "A", 16, {{"odr_type", Value("E")}});
        addOrder(11, "A", 16, {{"odr_status", Value("D")}});
        addOrder(12, "CATKIT", 16, {});
    }
    platform::Database& data() { return *store().dataSet("maindata"); }
    void addStock(const std::string& sku, Fields fields) {
        fields.emplace_back("sku", Value(sku));
        appendRow(data(), "skumast", fields);
    }
    void addBom(const std::string& kit, const std::string& component, int64_t qty) {
        appendRow(data(), "bom",
                  {{"parentsku", Value(kit)}, {"compsku", Value(component)}, {"qty", Value(qty)}});
    }
    // Writes one order with one line, the order number serving as the line number too. `fields`
    // goes to the order row only, and an empty list makes a plain open order.
    void addOrder(int64_t ordernum, const std::string& item, int64_t quanto, Fields fields) {
        fields.emplace_back("ordernum", Value(ordernum));
        appendRow(data(), "orders", fields);
        appendRow(data(), "items",
                  {{"ordernum", Value(ordernum)},
                   {"itemnum", Value(ordernum)},
                   {"item", Value(item)},
                   {"quanto", Value(quanto)}});
    }
    core::Session& openSession() {
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        return *rig.session;
    }
    SessionRig* m_rig = nullptr;
};

// One call and the text it must give. Turning results into text inside the call lets a case check
// several values, and the state of the work list, in one comparison.
struct AvailCase {
    std::string name;
    std::function<std::string(core::Session&)> call;
    std::string expected;
};

// A blank row prints as `(,,0)` while an empty vector prints as nothing, so the cases can tell the
// two apart.
std::string children(const std::vector<inventory::KitChild>& rows) {
    std::string text;
    for (const auto& r : rows) {
        text += "(" + r.compsku + "," + r.parentsku + "," + std::to_string(r.qty) + ")";
    }
    return text;
}

std::vector<AvailCase> availCases() {
    using namespace inventory;
    using S = core::Session;
    auto n = [](int64_t v) { return std::to_string(v); };
    // BKR for A is 20 on hand less 11 open units and 2 safety stock, which is 7; the 3 reserved do
    // not enter. OPN for B is 16, from the 8 kits of order 4 at 2 units each.
    return {
        {"INV is on hand less reserved and safety stock",
         [n](S& s) { return n(GetAvail(s, "A", "INV")); }, "15"},
        {"BKR takes the open orders but not waiting back orders",
         [n](S& s) { return n(GetAvail(s, "A", "BKR")); }, n(20 - (1 + 2 + 8) - 2)},
        {"a SKU without a stock record has nothing",
         [n](S& s) { return n(GetAvail(s, "NONE", "INV")); }, "0"},
        {"another mode gives 0", [n](S& s) { return n(GetAvail(s, "A", "XYZ")); }, "0"},
        {"OPN counts lines of the SKU and of its kits",
         [n](S& s) { return n(QtyOrdered(s, "A", "OPN")); }, "11"},
        {"BKO counts the waiting back orders only",
         [n](S& s) { return n(QtyOrdered(s, "A", "BKO")); }, "4"},
        {"a kit component counts kits times its units",
         [n](S& s) { return n(QtyOrdered(s, "B", "OPN")); }, "16"},
        {"another type gives 0", [n](S& s) { return n(QtyOrdered(s, "A", "ALL")); }, "0"},
        {"children of a kit", [](S& s) { return children(GetChildren(s, "KIT")); },
         "(A,KIT,1)(B,KIT,2)"},
        {"children of a plain SKU", [](S& s) { return children(GetChildren(s, "A")); }, "(A,A,1)"},
        {"children of a SKU without a stock record or of an empty kit",
         [](S& s) { return children(GetChildren(s, "NONE")) + children(GetChildren(s, "EMPTY")); },
         "(,,0)(,,0)"},
        {"parents of a component and of a kit",
         [](S& s) {
             // A gives its kit and then itself with quantity 1, while a kit gives no parents at
             // all; the bar after each SKU shows which one the entries belong to.
             std::string text;
             for (const char* sku : {"A", "KIT"}) {
                 for (const auto& p : GetParents(s, sku)) {
                     text += p.sku + "×" + std::to_string(p.qty) + " ";
                 }
                 text += "| ";
             }
             return text;
         },
         "KIT×1 A×1 | | "},
        {"GotSome rounds down per component",
         [n](S& s) {
             // 7 units of C at 2 per PAIR make 3 whole kits, the odd unit being dropped. The rows
             // are added to the result to show that asking changes neither quantities nor
             // position.
             tempSkuList(s, {{"C", 7}});
             return n(GotSome(s, "PAIR", "TMP", "TempSkuList", "sku", "qty")) + " " +
                    tempSkuRows(s);
         },
         "3 C=7 @1"},
        {"GotSome takes the smallest and 0 for a missing component",
         [n](S& s) {
             // A allows 9 / 1 = 9 kits and B allows 9 / 2 = 4, so the answer is 4. Without a row
             // for A the same call gives 0.
             tempSkuList(s, {{"A", 9}, {"B", 9}});
             const std::string both = n(GotSome(s, "KIT", "TMP", "TempSkuList", "sku", "qty"));
             tempSkuList(s, {{"B", 9}});
             return both + " " + n(GotSome(s, "KIT", "TMP", "TempSkuList", "sku", "qty"));
         },
         "4 0"},
        {"GotSome passes a missing component over for QX in debug mode",
         [n](S& s) {
             // Both login fields are set here, and the test resets them before the next case. With
             // A passed over, B alone decides: 9 / 2 = 4.
             s.login.lastid = "QX";
             s.login.debugmode = true;
             tempSkuList(s, {{"B", 9}});
             return n(GotSome(s, "KIT", "TMP", "TempSkuList", "sku", "qty"));
         },
         "4"},
        {"GotSome of a SKU without a stock record, and mode INV, give 0",
         [n](S& s) {
             tempSkuList(s, {{"A", 9}});
             return n(GotSome(s, "NONE", "TMP", "TempSkuList", "sku", "qty")) +
                    n(GotSome(s, "A", "INV", "TempSkuList", "sku", "qty"));
         },
         "00"},
        {"ReleaseThis compares with what the list allows",
         [n](S& s) {
             tempSkuList(s, {{"A", 5}, {"B", 5}});
             // Starts at -1, a value no answer has, so the result shows that the call wrote to it.
             // A allows 5 kits and B allows 5 / 2 = 2, hence 2 kits pass, 3 do not, and 2 is
             // reported.
             int64_t available = -1;
             const bool two = ReleaseThis(s, "KIT", 2, available);
             const bool three = ReleaseThis(s, "KIT", 3, available);
             int64_t none = -1;
             const bool zero = ReleaseThis(s, "NONE", 0, none);
             const bool one = ReleaseThis(s, "NONE", 1, none);
             return std::string(two ? "T" : "F") + (three ? "T" : "F") + n(available) +
                    (zero ? "T" : "F") + (one ? "T" : "F") + n(none);
         },
         "TF2TF0"},
        {"GotSome and UpdChildQty seek a list tagged on sku: its first row, order and row kept",
         [n](S& s) {
             // A stands twice, with 5 and then 1. Using its first row gives min(5, 9 / 2) = 4; the
             // second row would give 1. Taking off 2 kits then leaves B at 9 - 4 = 5 and the first
             // A at 5 - 2 = 3, the second staying at 1.
             tempSkuList(s, {{"B", 9}, {"A", 5}, {"A", 1}}, true);
             const std::string got = n(GotSome(s, "KIT", "TMP", "TempSkuList", "sku", "qty"));
             UpdChildQty(s, "KIT", 2, "TempSkuList", "sku", "qty", "-");
             return got + " " + tempSkuRows(s) + " [" + s.area("TempSkuList")->order() + "]";
         },
         "4 B=5 A=3 A=1 @3 []"},
        {"GetChildren gives what it read first while a KeptKitChildren lives",
         [](S& s) {
             Table& bom = core::storedTable(s, "bom");
             int64_t added = 0;
             const auto addRow = [&] {
                 platform::Record row(bom.schema());
                 row.set("parentsku", Value("KIT"));
                 row.set("compsku", Value("C"));
                 row.set("qty", Value(int64_t{3}));
                 added = bom.append(row);
             };
             std::string text;
             {
                 // The first read inside this scope is the one that is kept, so the row added
                 // between the two calls must not show in the second. After the scope ends, the
                 // third call reads the table again and finds C.
                 const KeptKitChildren kept(s);
                 text += children(GetChildren(s, "KIT")) + "|";
                 addRow();
                 text += children(GetChildren(s, "KIT")) + "|";
             }
             text += children(GetChildren(s, "KIT"));
             // The later cases read the kit as it was.
             if (bom.go(added)) {
                 bom.deleteRecord();
             }
             return text;
         },
         "(A,KIT,1)(B,KIT,2)|(A,KIT,1)(B,KIT,2)|(A,KIT,1)(B,KIT,2)(C,KIT,3)"},
        {"UpdChildQty moves each component by its units and keeps the row",
         [](S& s) {
             // Taking off 2 kits leaves A at 5 - 2 = 3 and B at 5 - 4 = 1. C is not in the list
             // and gains no row, and an operator other than plus or minus changes nothing.
             tempSkuList(s, {{"A", 5}, {"B", 5}});
             UpdChildQty(s, "KIT", 2, "TempSkuList", "sku", "qty", "-");
             UpdChildQty(s, "C", 2, "TempSkuList", "sku", "qty", "+");
             UpdChildQty(s, "A", 1, "TempSkuList", "sku", "qty", "*");
             return tempSkuRows(s);
         },
         "A=3 B=1 @2"},
        {"the latest expected date of a kit, empty dates passed over",
         [](S& s) {
             auto day = [](Date d) { return d.isEmpty() ? std::string("empty") : d.toIso(); };
             // KIT takes the later of 3 May and 9 June. The closing `110` is two answers side by
             // side, 11 for A and 0 for NONE.
             return day(GetExpectDate(s, "KIT")) + "|" + day(GetExpectDate(s, "C")) + "|" +
                    day(GetDate(s, "NONE")) + "|" + std::to_string(GetOnOrder(s, "A")) +
                    std::to_string(GetOnOrder(s, "NONE"));
         },
         "2024-06-09|empty|empty|110"},
        {"tmpcomps of a kit carries the weights",
         [](S& s) {
             // The weights are each component's share of the kit's units: 1 of 3 for A and 2 of 3
             // for B, to two decimals. A plain SKU and an unknown one build nothing and return
             // false, which gives the closing `FF`.
             if (!CreateTMPCOMPS(s, "CATKIT")) {
                 return std::string("not built");
             }
             std::string text;
             Table* t = s.area("tmpcomps");
             for (t->goTop(); !t->eof(); t->skip()) {
                 text += platform::rtrim(t->get("compsku").text()) + ":" +
                         t->get("weight").decimal().toString() + ":" +
                         std::to_string(t->get("onhand").integer()) + " ";
             }
             return text + (CreateTMPCOMPS(s, "A") ? "T" : "F") +
                    (CreateTMPCOMPS(s, "NONE") ? "T" : "F");
         },
         "A:0.33:20 B:0.67:4 FF"},
    };
}

TEST_P(StockAvailabilityTest, CasesGiveTheirFigures) {
    core::Session& s = openSession();
    for (const AvailCase& c : availCases()) {
        SCOPED_TRACE(c.name);
        // Undoes what the QX case sets, so no case depends on the one before it for its login.
        s.login.lastid = "JOE";
        s.login.debugmode = false;
        EXPECT_EQ(c.call(s), c.expected);
    }
}

QUORVANE_INSTANTIATE_ENGINES(StockAvailabilityTest);

}  // namespace
}  // namespace quorvane::testing
