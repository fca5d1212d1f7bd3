/*
 * Checks how an order's lines are read from the stored tables into work tables, shown as
 * fixed-width text, linked to back orders and refunds, and cancelled. The tests add stock, orders
 * and lines to a data set or an archive year, then open a session, load, and read whole columns of
 * a work table back in its display order. The order state carries choices that steer a load, such
 * as the archived flag and the order date, and receives results such as the list text and totals.
 * The rig behind the session is made on first use, so the screen's messages can be read only after
 * that.
 */
#include "order_entry/order_lines.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::order_entry {
namespace {

using platform::Date;
using platform::Decimal;
using platform::MessageKind;
using platform::ShownKind;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// The customer that stored orders belong to by default; the tests use 8 for somebody else's
// orders.
constexpr int64_t kCustomer = 7;

/// Dialogs whose back-order warning answers as told and counts its openings.
class CountingDialogs : public BatchOrderDialogs {
public:
    // Replaces this one question and leaves the other dialogs to the batch base class.
    bool backOrderWarning(core::Session& session, OrderState& order) override {
        (void)session;
        (void)order;
        // Counted whatever the answer is, so a test can tell "not asked" from "answered no".
        ++asked;
        return answer;
    }
    bool answer = true;
    int asked = 0;
};

/// One stored line: its number, item, quantity, price, discount, total and flags.
struct StoredLine {
    int64_t itemnum;
    const char* item;
    int64_t quanto = 1;
    // Price of one piece in cents, so the default is 10.00.
    int64_t cents = 1000;
    // "D" marks a cancelled line.
    const char* status = "";
    bool taxable = true;
};

/// Stock records P (a plain item of vendor 12 whose price may be edited), DS (drop-shipped
/// by vendor 44), GC (a gift certificate) and MISC (non-merchandise); DUP has two stock
/// records and NOSKU none.
class OrderLinesTest : public testing::InstallationTest {
protected:
    // The base class is set up first, since creating the installation and its data set builds on
    // it.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        addStock("P", "PLAIN WIDGET", {{"vendornum", Value(12)}, {"editprice", Value(true)}});
        addStock("DS", "DROP SHIPPED LAMP", {{"vendornum", Value(44)}, {"dropship", Value(true)}});
        addStock("GC", "GIFT CERTIFICATE TWENTY FIVE DOLLARS", {});
        addStock("MISC", "HANDLING", {{"nonmerch", Value(true)}});
        addStock("DUP", "FIRST", {});
        // Goes to the stock table alone. DUP thus has one entry in the SKU list but two stock
        // records, which is what the duplicate message is about.
        appendRow(data(), "skumast", {{"sku", Value("DUP")}, {"defaultdsc", Value("SECOND")}});
    }

    core::Session& session() {
        // Made on the first call and reused after it, so a test can add its rows before the
        // session exists and gets the same session every time.
        if (m_rig == nullptr) {
            m_rig = &newDataSetSession();
            // The login shows up later as the salesperson of a blank line.
            m_rig->session->login.lastid = "JOE";
            // The session keeps just a pointer; the dialogs belong to the fixture.
            m_rig->session->part<OrderEntryState>().dialogs = &m_dialogs;
        }
        return *m_rig->session;
    }
    // Goes through the rig, so session() has to have been called or the rig set by hand before.
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::Database& data() { return *store().dataSet("maindata"); }

    void addStock(const std::string& sku, const std::string& desc, const Fields& more) {
        Fields fields = {{"sku", Value(sku)}, {"defaultdsc", Value(desc)}, {"active", Value(true)}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "skumast", fields);
        // Links the item to a stock record of the same name; both are needed for a normal item.
        appendRow(data(), "skus",
                  {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
    }
    void addLines(platform::Database& db, int64_t ordernum, const std::vector<StoredLine>& lines) {
        for (const StoredLine& l : lines) {
            // A Decimal counts in millionths, so cents are multiplied by 10,000: 1000 cents become
            // 10,000,000, which is 10.00.
            const Decimal price = Decimal::fromRaw(l.cents * 10'000);
            // The stored total is price times quantity and takes the quantity's sign: -3 at 123.45
            // gives -370.35.
            appendRow(db, "items",
                      {{"itemnum", Value(l.itemnum)},
                       {"ordernum", Value(ordernum)},
                       {"item", Value(l.item)},
                       {"quanto", Value(l.quanto)},
                       {"it_unlist", Value(price)},
                       {"it_total", Value(price * Decimal(l.quanto))},
                       {"it_status", Value(l.status)},
                       {"taxable", Value(l.taxable)}});
        }
    }
    void addOrder(platform::Database& db, int64_t ordernum, const Fields& more = {}) {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"custnum", Value(kCustomer)},
                         {"odr_type", Value("S")},
                         {"odr_status", Value("A")}};
        // Put behind the defaults, so a type or status named by the test replaces the one above;
        // the linked orders rely on this for "B", "R" and "D".
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(db, "orders", fields);
    }
    /// An archive year listed in `ordrhist` with empty `orders` and `items`.
    platform::Database& archiveYear(int year) {
        platform::Database& folder = *store().yearFolder("maindata", year);
        // Created from the registry's definitions, so the archive tables have the same structure
        // as the live ones.
        for (const char* name : {"orders", "items"}) {
            folder.createTable(*m_registry.find(name));
        }
        // The list of years is kept in the live data set and names the folder of each year.
        appendRow(data(), "ordrhist",
                  {{"year", Value(year)}, {"dirname", Value(std::to_string(year))}});
        return folder;
    }

    /// A field of every row of a work table, in its current order.
    template <class F>
    std::vector<F> column(Table& table, const std::string& field) {
        std::vector<F> values;
        // Puts the table back on its row when the function returns, so reading a column between
        // two commands does not change the current line.
        platform::KeptPlace keep(table);
        for (table.goTop(); !table.eof(); table.skip()) {
            const Value& v = table.get(field);
            // The accessor is chosen at compile time from F; anything other than text, decimal or
            // logical is read as an integer.
            if constexpr (std::is_same_v<F, std::string>) {
                // Cuts trailing blanks only, so a certificate number keeps the blanks in front of
                // it.
                values.push_back(platform::rtrim(v.text()));
            } else if constexpr (std::is_same_v<F, Decimal>) {
                values.push_back(v.decimal());
            } else if constexpr (std::is_same_v<F, bool>) {
                values.push_back(v.logical());
            } else {
                values.push_back(v.integer());
            }
        }
        return values;
    }
    std::vector<std::string> waits() {
        std::vector<std::string> texts;
        for (const platform::ShownEntry& e : ui().shown()) {
            // Other shown entries are passed over, so the result is the wait texts in the order
            // they appeared.
            if (e.kind == ShownKind::Wait) {
                texts.push_back(e.text);
            }
        }
        return texts;
    }

    CountingDialogs m_dialogs;
    // Stays null until a session is made; a test that needs another data set assigns it directly.
    testing::SessionRig* m_rig = nullptr;
};

// --- the list text ------------------------------------------------------------------------------

struct PictureCase {
    const char* name;
    Decimal value;
    const char* picture;
    const char* expected;
};

// The result is always as wide as the picture. A minus sign stands directly before the first digit
// and may take the place of an unused comma, as in -370.35. Raw 5,000 is 0.005 and rounds away
// from zero to 0.01. A number that does not fit turns the digit places and the comma into
// asterisks, so 100000 shows as ******.** and not as a cut figure. The sign needs a place too:
// -999 just fills 9999.
const PictureCase kPictureCases[] = {
    {"Total", Decimal(20), " 99,999.99 ", "     20.00 "},
    {"TotalWithThousands", Decimal::fromRaw(1'234'500'000), " 99,999.99 ", "  1,234.50 "},
    {"NegativeThousands", Decimal::fromRaw(-1'234'500'000), " 99,999.99 ", " -1,234.50 "},
    {"NegativeTotal", Decimal::fromRaw(-12'500'000), " 99,999.99 ", "    -12.50 "},
    {"SignTakesTheCommasPlace", Decimal::fromRaw(-370'350'000), " 99,999.99 ", "   -370.35 "},
    {"LargestTotal", Decimal::fromRaw(99'999'990'000), " 99,999.99 ", " 99,999.99 "},
    {"TotalTooLarge", Decimal(100000), " 99,999.99 ", " ******.** "},
    {"HalfCentRoundsAway", Decimal::fromRaw(5'000), "999.99", "  0.01"},
    {"Zero", Decimal(0), "99999.99", "    0.00"},
    {"NegativeQuantity", Decimal(-3), "9999", "  -3"},
    {"QuantityTooLarge", Decimal(12345), "9999", "****"},
    {"NegativeFillsEveryPlace", Decimal(-999), "9999", "-999"},
};

TEST_P(OrderLinesTest, NumbersInPictures) {
    for (const PictureCase& c : kPictureCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictureNumber(c.value, c.picture), c.expected);
    }
}

// --- loading ------------------------------------------------------------------------------------

TEST_P(OrderLinesTest, LoadsAnOrdersLinesWithTheirStockRecordsAndCertificates) {
    addOrder(data(), 1000);
    // Stored out of number order on purpose, with one line cancelled, one without a stock record
    // and one with two, so the sorting and each way of finding stock are seen in one load.
    addLines(data(), 1000,
             {{15, "P", 2, 1000},
              {13, "GC", 1, 2500, "", false},
              {14, "GC", 1, 2500, "", false},
              {16, "NOSKU", 1, 500},
              {17, "P", 1, 1000, "D"},
              {18, "DS", -3, 12345},
              {19, "DUP", 1, 100}});
    addLines(data(), 2000, {{12, "P", 9, 100}});
    appendRow(data(), "giftcert", {{"gc_itemnum", Value(13)}, {"gc_gcnum", Value("        42")}});
    appendRow(data(), "giftcert", {{"gc_itemnum", Value(14)}, {"gc_gcnum", Value("")}});
    core::Session& s = session();
    OrderState order(s);
    order.set("ordernum", Value(int64_t{1000}));

    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{1000})));
    Table& lines = lineTable(s);
    EXPECT_EQ(lines.order(), "disporder");
    EXPECT_EQ(column<int64_t>(lines, "itemnum"), (std::vector<int64_t>{13, 14, 15, 16, 18, 19, 17}))
        << "active lines by line number, the cancelled one after them";
    EXPECT_EQ(column<int64_t>(lines, "sortorder"),
              (std::vector<int64_t>{13, 14, 15, 16, 18, 19, 17}));
    // DUP gets the same text as NOSKU: two stock records are treated like none.
    EXPECT_EQ(
        column<std::string>(lines, "desc"),
        (std::vector<std::string>{"GIFT CERTIFICATE TWENTY FIVE", "GIFT CERTIFICATE TWENTY FIVE",
                                  "PLAIN WIDGET", " SKU not found in SKU.DBF", "DROP SHIPPED LAMP",
                                  " SKU not found in SKU.DBF", "PLAIN WIDGET"}))
        << "29 characters: a long description loses its certificate suffix";
    EXPECT_EQ(column<std::string>(lines, "it_gcnum"),
              (std::vector<std::string>{"        42", "", "", "", "", "", ""}));
    EXPECT_EQ(column<bool>(lines, "dropship"),
              (std::vector<bool>{false, false, false, false, true, false, false}));
    // A line without a unique stock record has no vendor, hence the zeros for NOSKU and DUP.
    EXPECT_EQ(column<int64_t>(lines, "vendor_num"), (std::vector<int64_t>{0, 0, 12, 0, 44, 0, 12}));
    EXPECT_EQ(column<bool>(lines, "editprice"), (std::vector<bool>(7, false)))
        << "only a supervisor may edit prices";
    // Exactly the first line in display order is selected after a load.
    EXPECT_EQ(column<bool>(lines, "selitem"),
              (std::vector<bool>{true, false, false, false, false, false, false}));
    // Totals are taken with their sign, so the line of -3 at 123.45 contributes -370.35.
    EXPECT_EQ(column<Decimal>(lines, "itemtotal"),
              (std::vector<Decimal>{Decimal(25), Decimal(25), Decimal(20), Decimal(5),
                                    Decimal::fromRaw(-370'350'000), Decimal(1), Decimal(10)}));
    EXPECT_NE(s.area(std::string(kLinkedLinesWorkTable)), nullptr) << "LinkTemp made";
    EXPECT_EQ(waits(), (std::vector<std::string>{std::string(kLoadingItemsText)}));
    // The duplicate alone is reported; the missing item shows just in its description.
    EXPECT_EQ(ui().messages(MessageKind::Message),
              (std::vector<std::string>{
                  "Multiple ITEMS found:  DUP is in the SKUMAST table 2 time(s)."}));

    // The loaded text leaves the description and the total blank.
    lines.goTop();
    lines.skip(2);
    // The gap of 29 blanks is the room for the description and the gap of 11 the room for the
    // total with its surrounding blanks.
    const std::string loaded = "P           " + std::string(29, ' ') +
                               "      2    10.00   0.00   No  No " + std::string(11, ' ') + "Yes";
    EXPECT_EQ(lines.get("descline").text(), loaded);
    // Rebuilds the text of the current line, which now includes the description and total.
    EXPECT_EQ(UpdateDescLine(s, order), 0);
    EXPECT_EQ(
        lines.get("descline").text(),
        "P           PLAIN WIDGET                       2    10.00   0.00   No  No      20.00 Yes");
    lines.skip(2);
    // Writes the same text to two places, the row and the order's list entry, which have to agree
    // afterwards.
    EXPECT_EQ(SelItemList(s, order), 0);
    EXPECT_EQ(
        order.text("itemlist"),
        "DS          DROP SHIPPED LAMP                 -3   123.45   0.00   No  No    -370.35 Yes");
    EXPECT_EQ(lines.get("descline").text(), order.text("itemlist"));

    // Gift wrap, a discount and a back-ordered, untaxed line.
    lines.skip(-2);
    // Changes the fields directly; the text in the row is out of date until it is rebuilt below.
    lines.replace({{"giftwrap", Value("A")},
                   {"backorderd", Value(true)},
                   {"discount", Value(Decimal::fromRaw(5'500'000))},
                   {"taxable", Value(false)}});
    EXPECT_EQ(UpdateDescLine(s, order), 0);
    EXPECT_EQ(
        lines.get("descline").text(),
        "P           PLAIN WIDGET                       2    10.00   5.50   A   Yes     20.00 No")
        << "stored without its trailing blank";
}

// Uses a description short enough to leave room for the suffix, unlike the long one in the test
// before. The three lines show a numbered certificate, one with a blank number and a line that has
// none.
TEST_P(OrderLinesTest, CertificateSuffixesAndSupervisorPrices) {
    addStock("GCS", "GIFT CERT", {{"editprice", Value(true)}});
    addOrder(data(), 1000);
    addLines(data(), 1000, {{21, "GCS"}, {22, "GCS"}, {23, "GCS"}});
    appendRow(data(), "giftcert", {{"gc_itemnum", Value(21)}, {"gc_gcnum", Value("        42")}});
    appendRow(data(), "giftcert", {{"gc_itemnum", Value(22)}, {"gc_gcnum", Value("")}});
    core::Session& s = session();
    // Set before loading, because the right to edit a price is worked out while the lines are
    // read. The stock record has to permit it as well.
    s.login.g_is_supervisor = true;
    OrderState order(s);
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{1000})));
    Table& lines = lineTable(s);
    // The number loses its leading blanks in the suffix, so "        42" becomes (#42).
    EXPECT_EQ(column<std::string>(lines, "desc"),
              (std::vector<std::string>{"GIFT CERT (#42)", "GIFT CERT (BLANK)", "GIFT CERT"}));
    EXPECT_EQ(column<bool>(lines, "editprice"), (std::vector<bool>{true, true, true}));
}

TEST_P(OrderLinesTest, AnOrderWithoutLinesGetsOneBlankLine) {
    core::Session& s = session();
    OrderState order(s);
    // No order 5555 is stored, and loading it still succeeds.
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{5555})));
    Table& lines = lineTable(s);
    EXPECT_EQ(lines.count(), 1);
    lines.goTop();
    // The blank line is credited to the user who is logged in.
    EXPECT_EQ(lines.get("it_salesid").text(), "JOE");
    EXPECT_EQ(lines.get("quanto").integer(), 0);
    EXPECT_TRUE(lines.get("selitem").logical());
}

// Loads two orders into the same order state, the first above the coupon's minimum and the second
// below it, so a flag left over from the first would be noticed.
TEST_P(OrderLinesTest, LoadingAnOrderMakesTheCouponMinimumItsOwn) {
    addOrder(data(), 1000);
    addLines(data(), 1000, {{41, "P", 6, 1000}});  // 60.00
    addOrder(data(), 2000);
    addLines(data(), 2000, {{42, "P", 1, 1000}});  // 10.00
    core::Session& s = session();
    OrderState order(s);
    order.set("odr_type", Value("S"));
    // The minimum belongs to the coupon and stays at 50.00 for both loads; just the lines change.
    order.set("vn_coupon_min_purch", Value(Decimal(50)));
    order.set("ordernum", Value(int64_t{1000}));
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{1000})));
    EXPECT_TRUE(order.flag("gl_min_purch")) << "60.00 reaches the 50.00 minimum";
    order.set("ordernum", Value(int64_t{2000}));
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{2000})));
    EXPECT_FALSE(order.flag("gl_min_purch")) << "the order shown before does not lend its minimum";
    // Working out the minimum goes over the lines and has to leave the cursor where the load put
    // it.
    EXPECT_EQ(lineTable(s).get("itemnum").integer(), 42) << "the order's line stays current";
}

// A good load comes first, so that there are lines which a refused call could damage.
TEST_P(OrderLinesTest, LoadingRefusesANumberGivenAsText) {
    addOrder(data(), 1000);
    addLines(data(), 1000, {{15, "P"}});
    core::Session& s = session();
    OrderState order(s);
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{1000})));
    EXPECT_FALSE(LoadItems(s, order, Value("1000")));
    // Shares its refusal text with LoadItems, which is why the same message is expected twice.
    EXPECT_FALSE(CreateLoadItems(s, order, Value("1000")));
    // The linked lines reject a logical value in the same way, with a text of their own.
    EXPECT_FALSE(LoadLinkItems(s, order, Value(true)));
    EXPECT_EQ(ui().messages(MessageKind::Message),
              (std::vector<std::string>{std::string(kLoadItemsBadArgumentText),
                                        std::string(kLoadItemsBadArgumentText),
                                        "Invalid parameter(s).  LoadLinkItems"}));
    EXPECT_EQ(column<int64_t>(lineTable(s), "itemnum"), (std::vector<int64_t>{15}))
        << "the lines stay as they were";
    // The same call with an integer goes through, so the refusals above are due to the type of the
    // argument.
    EXPECT_TRUE(CreateLoadItems(s, order, Value(int64_t{1000})));
}

// Order number 900 has lines both in the archive of 2022 and in the live table, and a back order
// in each. Every line has its own number, so one look at the numbers tells which place was read.
TEST_P(OrderLinesTest, AnArchivedOrderLoadsFromItsYear) {
    platform::Database& y2022 = archiveYear(2022);
    addOrder(y2022, 900, {{"odr_date", Value(Date(2022, 5, 1))}});
    addLines(y2022, 900, {{31, "P", 4, 250}});
    // A back order is tied to its original by backodrnum, not by being stored next to it.
    addOrder(y2022, 1'010'000'900,
             {{"odr_type", Value("B")},
              {"backodrnum", Value(900)},
              {"odr_date", Value(Date(2022, 6, 1))}});
    addLines(y2022, 1'010'000'900, {{33, "DS", 1, 100}});
    addLines(data(), 900, {{32, "DS", 1, 100}});  // not the archived order's
    // The live counterpart, tied to 900 too; it must stay out while the archived order is shown.
    addOrder(data(), 1'020'000'900, {{"odr_type", Value("B")}, {"backodrnum", Value(900)}});
    addLines(data(), 1'020'000'900, {{34, "P", 1, 100}});
    core::Session& s = session();
    OrderState order(s);
    order.set("archived", Value(true));
    // Together with the archived flag, the date leads to the year whose folder is read.
    order.set("odr_date", Value(Date(2022, 5, 1)));
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{900})));
    EXPECT_EQ(column<int64_t>(lineTable(s), "itemnum"), (std::vector<int64_t>{31}));
    ASSERT_TRUE(LoadLinkItems(s, order, Value(int64_t{900})));
    // Taken once and read again after the second load, which therefore has to refill this table
    // and not put another in its place.
    Table& linked = orderWorkTable(s, kLinkedLinesWorkTable);
    EXPECT_EQ(column<int64_t>(linked, "itemnum"), (std::vector<int64_t>{33}))
        << "only the back orders of the same year";
    // Each load from the archive shows its own wait text, different from those of the live tables.
    EXPECT_EQ(waits(), (std::vector<std::string>{std::string(kLoadingArchivedItemsText),
                                                 std::string(kLoadingArchivedLinkedItemsText)}));

    // Listed live, the same order's lines are the live table's.
    order.set("archived", Value(false));
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{900})));
    EXPECT_EQ(column<int64_t>(lineTable(s), "itemnum"), (std::vector<int64_t>{32}));
    ASSERT_TRUE(LoadLinkItems(s, order, Value(int64_t{900})));
    EXPECT_EQ(column<int64_t>(linked, "itemnum"), (std::vector<int64_t>{34}));
}

TEST_P(OrderLinesTest, LinkedLinesCarryTheirOrdersKindAndCancellation) {
    addOrder(data(), 1000);
    addLines(data(), 1000, {{10, "P"}});
    addOrder(data(), 2'010'001'000, {{"odr_type", Value("R")}, {"backodrnum", Value(1000)}});
    addLines(data(), 2'010'001'000, {{22, "P", -1}, {21, "GC", -1}});
    // The order is cancelled while its line has status A, which separates the two in the status
    // check below.
    addOrder(data(), 1'010'001'000,
             {{"odr_type", Value("B")}, {"backodrnum", Value(1000)}, {"odr_status", Value("D")}});
    addLines(data(), 1'010'001'000, {{20, "DS", 2, 100, "A"}});
    addOrder(data(), 1'020'001'000, {{"odr_type", Value("S")}, {"backodrnum", Value(1000)}});
    addLines(data(), 1'020'001'000, {{23, "P"}});
    appendRow(data(), "giftcert", {{"gc_itemnum", Value(21)}, {"gc_gcnum", Value("        77")}});
    core::Session& s = session();
    OrderState order(s);
    // Works without the order's own lines being loaded first; the number comes from the argument.
    ASSERT_TRUE(LoadLinkItems(s, order, Value(int64_t{1000})));
    Table& linked = orderWorkTable(s, kLinkedLinesWorkTable);
    EXPECT_EQ(column<int64_t>(linked, "itemnum"), (std::vector<int64_t>{20, 21, 22}));
    EXPECT_EQ(column<std::string>(linked, "odrtype"), (std::vector<std::string>{"B", "R", "R"}));
    // The cancelled order makes its line read D in place of the stored A.
    EXPECT_EQ(column<std::string>(linked, "it_status"), (std::vector<std::string>{"D", "", ""}));
    EXPECT_EQ(column<std::string>(linked, "desc"),
              (std::vector<std::string>{"DROP SHIPPED LAMP", "GIFT CERTIFICATE TWENTY FIVE",
                                        "PLAIN WIDGET"}));
    EXPECT_EQ(column<std::string>(linked, "it_gcnum"),
              (std::vector<std::string>{"", "        77", ""}));
    // Two at 1.00 give 2.00, and the refunded pieces at 10.00 count as -10.00 each.
    EXPECT_EQ(column<Decimal>(linked, "itemtotal"),
              (std::vector<Decimal>{Decimal(2), Decimal(-10), Decimal(-10)}));
    EXPECT_EQ(waits(), (std::vector<std::string>{std::string(kLoadingLinkedItemsText)}));
}

// --- the customer's orders ----------------------------------------------------------------------

TEST_P(OrderLinesTest, TheCustomersOrdersLiveAndArchived) {
    // The orders are added in mixed sequence and two belong to customer 8, so both the sorting and
    // the choice by customer are put to the test.
    platform::Database& y2021 = archiveYear(2021);
    addOrder(data(), 2'010'001'000, {{"odr_type", Value("R")}, {"backodrnum", Value(1000)}});
    addOrder(data(), 1000);
    addOrder(data(), 1'010'001'000, {{"odr_type", Value("B")}, {"backodrnum", Value(1000)}});
    addOrder(data(), 1001, {{"custnum", Value(8)}});
    addOrder(y2021, 900);
    addOrder(y2021, 901, {{"custnum", Value(8)}});
    core::Session& s = session();
    OrderState order(s);
    order.set("custnum", Value(kCustomer));

    EXPECT_EQ(CreateOdrTempFile(s, order), 0);
    Table& cords = orderWorkTable(s, kOrdersWorkTable);
    EXPECT_EQ(cords.order(), "ordernum");
    EXPECT_EQ(column<int64_t>(cords, "ordernum"),
              (std::vector<int64_t>{1000, 1'010'001'000, 2'010'001'000}));
    // Counts the listed rows from 1 in the sorted order, not in the order of storage.
    EXPECT_EQ(column<int64_t>(cords, "recnum"), (std::vector<int64_t>{1, 2, 3}));
    // An ordinary order shows no type; just back orders and refunds carry their letter.
    EXPECT_EQ(column<std::string>(cords, "odrtype"), (std::vector<std::string>{"", "B", "R"}));
    // Related orders all show the number of the original, filled with zeros to seven digits.
    EXPECT_EQ(column<std::string>(cords, "origodr"),
              (std::vector<std::string>{"0001000", "0001000", "0001000"}));
    EXPECT_EQ(column<bool>(cords, "archived"), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(waits(), (std::vector<std::string>{std::string(kLoadingOrdersText)}));

    // Forgets the first wait text, so the list checked below comes from the second run alone.
    ui().clear();
    order.set("inclarchived", Value(true));
    EXPECT_EQ(CreateOdrTempFile(s, order), 0);
    EXPECT_EQ(column<int64_t>(cords, "ordernum"),
              (std::vector<int64_t>{900, 1000, 1'010'001'000, 2'010'001'000}));
    // Numbered anew across live and archived rows: the archived order 900 sorts first and takes 1.
    EXPECT_EQ(column<int64_t>(cords, "recnum"), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(column<bool>(cords, "archived"), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(column<std::string>(cords, "origodr"),
              (std::vector<std::string>{"0000900", "0001000", "0001000", "0001000"}));
    // The live orders are read first and the archived ones after them, although the list mixes
    // both.
    EXPECT_EQ(waits(), (std::vector<std::string>{std::string(kLoadingOrdersText),
                                                 std::string(kLoadingArchivedOrdersText)}));
    EXPECT_TRUE(ui().messages(MessageKind::Message).empty());
}

// A missing list of years is reported but does not spoil the result: the call still returns 0 with
// the live orders listed.
TEST_P(OrderLinesTest, WithoutTheYearListOnlyTheLiveOrdersAreListed) {
    fullDataSet("noyears", {"ordrhist"});
    addOrder(*store().dataSet("noyears"), 1000);
    // Assigned directly, because session() would open the usual data set instead.
    m_rig = &newDataSetSession("noyears");
    core::Session& s = *m_rig->session;
    OrderState order(s);
    order.set("custnum", Value(kCustomer));
    order.set("inclarchived", Value(true));
    EXPECT_EQ(CreateOdrTempFile(s, order), 0);
    EXPECT_EQ(column<int64_t>(orderWorkTable(s, kOrdersWorkTable), "ordernum"),
              (std::vector<int64_t>{1000}));
    EXPECT_EQ(ui().messages(MessageKind::Message),
              (std::vector<std::string>{"ERROR -111: Unable to open table ORDRHIST"}));
}

// --- the line commands
// ----------------------------------------------------------------------------

TEST_P(OrderLinesTest, BackOrderQuestionSkipsNonMerchandise) {
    // One line of each kind is enough, as the load puts MISC first and P second by their numbers.
    addOrder(data(), 1000);
    addLines(data(), 1000, {{10, "MISC"}, {11, "P"}});
    core::Session& s = session();
    OrderState order(s);
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{1000})));
    Table& lines = lineTable(s);
    lines.goTop();
    // Takes away the stock area left by the load, so the command has to find the line's stock
    // record by itself.
    s.closeArea("SKU");
    EXPECT_FALSE(MarkBackOrdered(s, order)) << "non-merchandise is never back-ordered";
    EXPECT_EQ(m_dialogs.asked, 0);
    lines.skip();
    s.closeArea("SKU");
    m_dialogs.answer = true;
    EXPECT_TRUE(MarkBackOrdered(s, order));
    // The same line is asked about again and the result follows the new answer, so the first yes
    // is not remembered.
    m_dialogs.answer = false;
    EXPECT_FALSE(MarkBackOrdered(s, order));
    EXPECT_EQ(m_dialogs.asked, 2);
}

TEST_P(OrderLinesTest, CancellingALineNeedsACurrentLine) {
    addOrder(data(), 1000);
    addLines(data(), 1000, {{10, "P", 1, 1000, "D"}, {11, "P"}});
    core::Session& s = session();
    OrderState order(s);
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{1000})));
    Table& lines = lineTable(s);
    lines.goBottom();
    // One step past the last row leaves no current line.
    lines.skip();
    ASSERT_TRUE(lines.eof());
    EXPECT_EQ(Delitemtempline(s, order), -1);
    EXPECT_EQ(ui().messages(MessageKind::Message),
              (std::vector<std::string>{std::string(kNoCurrentLineText)}));
    EXPECT_FALSE(order.flag("dirtydata"));

    // With every line cancelled already nothing happens, current line or not.
    lines.goTop();
    // Now no active line is left, which changes what the same call does.
    lines.replace("it_status", Value("D"));
    ui().clear();
    EXPECT_EQ(Delitemtempline(s, order), 0);
    lines.goBottom();
    lines.skip();
    // Again without a current line, but 0 instead of -1: the check for remaining active lines
    // comes before the check for a current one.
    EXPECT_EQ(Delitemtempline(s, order), 0);
    EXPECT_TRUE(ui().messages(MessageKind::Message).empty());
    EXPECT_FALSE(order.flag("dirtydata"));
}

TEST_P(OrderLinesTest, CancellingALineGivesUpItsCertificateAndRecountsTheOrder) {
    addOrder(data(), 1000);
    addLines(data(), 1000, {{15, "P", 2, 1000}, {16, "GC", 1, 2500}});
    appendRow(data(), "giftcert", {{"gc_itemnum", Value(16)}, {"gc_gcnum", Value("        42")}});
    core::Session& s = session();
    // The settings are opened by the test itself here, before the cancellation that recounts the
    // order.
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
    core::OPENTABLE(s, "datasets", s.dataSet.originaldir);
    OrderState order(s);
    order.set("ordernum", Value(int64_t{1000}));
    order.set("odr_type", Value("S"));
    order.set("odr_status", Value("A"));
    order.set("noshpcost", Value(true));
    // The starting sums match the two lines, 2 at 10.00 and 1 at 25.00, so a recount has to change
    // them to be noticed.
    order.set("subtotal", Value(Decimal(45)));
    order.set("odr_total", Value(Decimal(45)));
    ASSERT_TRUE(LoadItems(s, order, Value(int64_t{1000})));
    Table& lines = lineTable(s);
    lines.goBottom();
    // Both flags are switched on first, so that finding them off afterwards shows that cancelling
    // clears them.
    lines.replace({{"backorderd", Value(true)}, {"selitem", Value(true)}});
    ASSERT_EQ(lines.get("itemnum").integer(), 16);

    EXPECT_EQ(Delitemtempline(s, order), 0);
    EXPECT_EQ(lines.get("itemnum").integer(), 16) << "the cancelled line stays current";
    EXPECT_EQ(lines.get("it_status").text(), "D");
    EXPECT_FALSE(lines.get("backorderd").logical());
    EXPECT_FALSE(lines.get("selitem").logical());
    // The text still shows the full 25.00; cancelling changes what the order counts, not what the
    // line says.
    EXPECT_EQ(
        lines.get("descline").text(),
        "GC          GIFT CERTIFICATE TWENTY FIVE       1    25.00   0.00   No  No      25.00 Yes");
    EXPECT_EQ(order.text("itemlist"), lines.get("descline").text());
    EXPECT_TRUE(order.flag("dirtydata"));
    EXPECT_EQ(order.number("subtotal"), Decimal(20)) << "the cancelled line no longer counts";
    EXPECT_EQ(order.number("odr_total"), Decimal(20));
    // The row is kept with its status, so nothing disappears from the table.
    EXPECT_EQ(lines.count(), 2);

    std::vector<std::string> lost;
    // Read from storage through a separate alias: the certificate number given up with the line is
    // recorded there.
    auto gclost = data().open(*m_registry.find("gclost"), "gclost_read");
    for (gclost->goTop(); !gclost->eof(); gclost->skip()) {
        // Not trimmed, so the number has to arrive with its leading blanks intact.
        lost.push_back(gclost->get("gcnum").text());
    }
    EXPECT_EQ(lost, (std::vector<std::string>{"        42"}));
}

// Provides the parameter for this fixture's TEST_P cases, which would otherwise have no instances
// to run.
QUORVANE_INSTANTIATE_ENGINES(OrderLinesTest);

}  // namespace
}  // namespace quorvane::order_entry
