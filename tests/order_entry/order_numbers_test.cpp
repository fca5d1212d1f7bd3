/*
 * Checks how main order, sub-order and line numbers are drawn, refused and displayed. The fixture
 * builds one session on first use, and its helpers write orders and counter rows straight into the
 * tables, so a test decides what is already on file before it draws. Sub-order numbers are drawn
 * inside a write transaction and judged by the return value, the order state, the messages and the
 * error log. Main order and line numbers come from counters in recnos, whose last number is read
 * back afterwards. The final test has two child workstations number back orders of one main order
 * and compares the stored rows with an unbroken series.
 */
#include "order_entry/order_numbers.h"

#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "payments/payment_helpers.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::order_entry {
namespace {

using platform::MessageKind;
using platform::Table;
using platform::Value;
using testing::ChildWorkstation;
using Fields = std::vector<std::pair<std::string, Value>>;

// Default customer of the orders on file and of the new ones; a case that needs a foreign holder
// names another number, such as 8.
constexpr int64_t kCustomer = 7;

class OrderNumbersTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    // Built on the first call and reused after it, so a test can seed counters or customers before
    // the session exists.
    core::Session& session() {
        if (m_rig == nullptr) {
            m_rig = &newDataSetSession();
            core::Session& s = *m_rig->session;
            s.login.lastid = "JOE";
            core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
            Table* datacfg = s.area("datacfg");
            datacfg->goTop();
            // The replace below needs a current record, so an empty datacfg first gets a blank
            // row.
            if (datacfg->eof()) {
                (void)datacfg->appendBlank();
            }
            datacfg->replace("useerrdbf", Value(true));
        }
        return *m_rig->session;
    }
    // Dereferences m_rig unchecked: session() must have run first, or the pointer is still null.
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::Database& data() { return *store().dataSet("maindata"); }

    // The type goes into odr_type as given and nothing checks that it agrees with the digits of
    // ordernum, so a case has to keep the two consistent.
    void addOrder(int64_t ordernum, const std::string& type, int64_t backodrnum,
                  int64_t custnum = kCustomer, bool deleted = false) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"odr_type", Value(type)},
                   {"backodrnum", Value(backodrnum)},
                   {"custnum", Value(custnum)}});
        if (deleted) {
            auto orders = data().open(*m_registry.find("orders"), "orders_del");
            // Relies on the row appended above being the last one; the deletion goes through a
            // second handle on the same table.
            orders->goBottom();
            orders->deleteRecord();
        }
    }
    // Appends a counter row without looking for an existing one, so it belongs before the first
    // draw on that table.
    void setLastnum(const std::string& table, const std::string& field, int64_t value) {
        auto recnos = store().recnos("maindata").open(*m_registry.find("recnos"), "recnos");
        platform::Record row(recnos->schema());
        row.set("tablename", Value(table));
        row.set("fieldname", Value(field));
        row.set("lastnum", Value(value));
        (void)recnos->append(row);
    }
    // Matches on the table name alone and ignores fieldname. The stored name is trimmed and
    // lower-cased, so the argument has to be lower case; -1 means there is no counter row.
    int64_t lastnum(const std::string& table) {
        auto recnos = store().recnos("maindata").open(*m_registry.find("recnos"), "recnos");
        for (recnos->goTop(); !recnos->eof(); recnos->skip()) {
            if (platform::lower(platform::rtrim(recnos->get("tablename").text())) == table) {
                return recnos->get("lastnum").integer();
            }
        }
        return -1;
    }
    /// Rows of the error log whose texts hold `contains` (its message field keeps 50
    /// characters).
    int64_t errorLogRows(const std::string& contains) {
        auto log = data().open(*m_registry.find("errorlog"), "errorlog_read");
        int64_t rows = 0;
        for (log->goTop(); !log->eof(); log->skip()) {
            // A row counts once however many of its text fields hold the string, hence the break
            // after the first hit.
            for (const platform::FieldDef& field : log->schema().fields()) {
                const Value& v = log->get(field.name);
                if (v.isText() && v.text().find(contains) != std::string::npos) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
    std::vector<std::string> messages() { return ui().messages(MessageKind::Message); }

    /// GetSubOdrNum for a new order of the kind, customer and main order inside a write
    /// transaction of the data set, committed (the number's row is not written).
    int64_t subOrder(const std::string& type, int64_t backodrnum, int64_t custnum,
                     SubOrderCaller caller, int64_t* left = nullptr) {
        core::Session& s = session();
        OrderState order(s);
        // Starting from -1 makes a refusal visible: the caller can tell an untouched ordernum from
        // one that was written.
        order.set("ordernum", Value(int64_t{-1}));
        order.set("odr_type", Value(type));
        order.set("backodrnum", Value(backodrnum));
        order.set("custnum", Value(custnum));
        // GetSubOdrNum throws std::logic_error outside a write, so the transaction is opened on
        // the connection of the session's own data folder before the call.
        platform::Transaction tx(core::folderDatabase(s, s.dataSet.datadir)->connection());
        const int64_t number = GetSubOdrNum(s, order, caller);
        if (left != nullptr) {
            *left = order.whole("ordernum");
        }
        tx.commit();
        return number;
    }

    // Points at the rig that newDataSetSession() returned by reference; null until session() first
    // runs, and not deleted here.
    testing::SessionRig* m_rig = nullptr;
};

// --- sub-order numbers ----------------------------------------------------------------------

struct OnFile {
    int64_t ordernum;
    const char* type;
    int64_t backodrnum;
    int64_t custnum = kCustomer;
    bool deleted = false;
};

// One numbering case: the orders already stored, the new order's kind and main order, the calling
// path, and the number expected.
struct SubOrderCase {
    const char* name;
    std::vector<OnFile> onFile;
    const char* type;
    int64_t backodrnum;
    SubOrderCaller caller;
    // The full order number, or -1 where the case is refused.
    int64_t expected;
    bool refused = false;
    // True where the draw should add one row with the zero main order text to the error log.
    bool errorLogRow = false;
};

// A sub-order number is the kind digit (1 for B, 2 for R) times 1'000'000'000, plus the sub-number
// times 10'000'000, plus the main order: the second back order of 1234567 is 1'021'234'567. The
// next number follows the highest on file, so 1 and 3 give 4 and gaps stay open. 99 is the last,
// as a hundredth would carry into the kind digit and read 2'001'234'567.
const SubOrderCase kSubOrderCases[] = {
    {"FirstBackOrder", {}, "B", 1234567, SubOrderCaller::OrderSave, 1'011'234'567},
    {"SecondBackOrder",
     {{1'011'234'567, "B", 1234567}},
     "B",
     1234567,
     SubOrderCaller::OrderSave,
     1'021'234'567},
    {"FirstRefundWithBackOrdersOnFile",
     {{1'011'234'567, "B", 1234567}, {1'021'234'567, "B", 1234567}},
     "R",
     1234567,
     SubOrderCaller::OrderSave,
     2'011'234'567},
    {"SecondRefundLeavesTheBackOrdersAlone",
     {{1'031'234'567, "B", 1234567}, {2'011'234'567, "R", 1234567}},
     "R",
     1234567,
     SubOrderCaller::BatchSplit,
     2'021'234'567},
    {"OneAndThreeOnFileGiveFour",
     {{1'011'234'567, "B", 1234567}, {1'031'234'567, "B", 1234567}},
     "B",
     1234567,
     SubOrderCaller::BatchSplit,
     1'041'234'567},
    {"NinetyNineOnFileIsRefused",
     {{1'991'234'567, "B", 1234567}},
     "B",
     1234567,
     SubOrderCaller::OrderSave,
     -1,
     true},
    {"NinetyEightOnFileGivesNinetyNine",
     {{1'981'234'567, "B", 1234567}},
     "B",
     1234567,
     SubOrderCaller::OrderSave,
     1'991'234'567},
    {"BackOrderOfABackOrderNumbersFromTheMainOrder",
     {{1'011'234'567, "B", 1234567}, {1'021'234'567, "B", 1234567}},
     "B",
     1'021'234'567,
     SubOrderCaller::BatchSplit,
     1'031'234'567},
    {"BackOrderOfABackOrderPassesAHigherOne",
     {{1'011'234'567, "B", 1234567}, {1'021'234'567, "B", 1234567}, {1'031'234'567, "B", 1234567}},
     "B",
     1'021'234'567,
     SubOrderCaller::OrderSave,
     1'041'234'567},
    {"FirstBackOrderOfOrder42", {}, "B", 42, SubOrderCaller::OrderSave, 1'010'000'042},
    {"AnotherMainOrdersBackOrdersDoNotCount",
     {{1'011'234'568, "B", 1234568}, {1'051'234'566, "B", 1234566}},
     "B",
     1234567,
     SubOrderCaller::OrderSave,
     1'011'234'567},
    {"ANumberHeldUnderAnotherCustomerIsNotGivenAgain",
     {{1'011'234'567, "B", 1234567, 8}},
     "B",
     1234567,
     SubOrderCaller::OrderSave,
     1'021'234'567},
    {"ADeletedSubOrderStaysAGap",
     {{1'011'234'567, "B", 1234567}, {1'021'234'567, "B", 1234567, kCustomer, true}},
     "B",
     1234567,
     SubOrderCaller::OrderSave,
     1'031'234'567},
    {"SplitOfMainOrderZeroIsLoggedAndNumbered",
     {},
     "B",
     0,
     SubOrderCaller::BatchSplit,
     1'010'000'000,
     false,
     true},
    {"SaveOfMainOrderZeroIsNotLogged", {}, "B", 0, SubOrderCaller::OrderSave, 1'010'000'000},
};

TEST_P(OrderNumbersTest, SubOrderNumbers) {
    for (const SubOrderCase& c : kSubOrderCases) {
        SCOPED_TRACE(c.name);
        // The cases share one data set and mostly one main order, so rows left by one would raise
        // the number the next expects. The delete goes straight to orders__all, because deleted
        // orders count towards the numbering too.
        data().connection().exec("DELETE FROM " + data().qualified("orders__all"));
        for (const OnFile& row : c.onFile) {
            addOrder(row.ordernum, row.type, row.backodrnum, row.custnum, row.deleted);
        }
        // Makes sure the rig exists before ui() is used; on the first pass nothing else has
        // created it.
        session();
        ui().clear();
        // The error log is not emptied between cases, so the difference is compared. The text is
        // cut to the 50 characters the message field keeps, since a longer one would not be found.
        const int64_t before = errorLogRows(std::string(kZeroBackodrnumText.substr(0, 50)));
        int64_t left = 0;
        EXPECT_EQ(subOrder(c.type, c.backodrnum, kCustomer, c.caller, &left), c.expected);
        if (c.refused) {
            EXPECT_EQ(left, -1) << "a refused number leaves ordernum as it was";
            // A refusal gives two messages in this order: first the reason, then that the order
            // got no number.
            EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kTooManySubOrdersText),
                                                            std::string(kNoOrdernumText)}));
        } else {
            EXPECT_EQ(left, c.expected);
            EXPECT_TRUE(messages().empty());
        }
        EXPECT_EQ(errorLogRows(std::string(kZeroBackodrnumText.substr(0, 50))) - before,
                  c.errorLogRow ? 1 : 0);
    }
}

// Uses the same kind and main order that number normally in the cases above; what is left out is
// the transaction that subOrder() opens.
TEST_P(OrderNumbersTest, SubOrderNumbersAreTakenOnlyInsideAWrite) {
    core::Session& s = session();
    OrderState order(s);
    order.set("odr_type", Value("B"));
    order.set("backodrnum", Value(int64_t{1234567}));
    EXPECT_THROW((void)GetSubOdrNum(s, order, SubOrderCaller::OrderSave), std::logic_error);
}

// --- kinds and display forms ------------------------------------------------------------------

struct NumberForm {
    const char* name;
    int64_t ordernum;
    const char* odrType;  // what the kind field says
    // Taken from the first digit of a ten-digit number; '\0' stands for a main order.
    char kind;
    int64_t main;
    int sub;
    const char* mainBox;
    const char* subBox;
    // An empty string means the listed form is not checked for this row.
    const char* listed;
};

// 1'021'234'567 splits into kind digit 1, sub-number 02 and main order 1234567, listed as
// 1234567-02 and padded on the left to ten characters when shorter. A first digit of 3 names no
// kind, yet the other digits are still split, giving main 1234567 and sub 1 with an empty sub box.
const NumberForm kNumberForms[] = {
    {"MainOrder42", 42, "S", '\0', 42, 0, "42", "", "        42"},
    {"FirstBackOrderOf42", 1'010'000'042, "B", 'B', 42, 1, "42", "01", "     42-01"},
    {"SecondBackOrder", 1'021'234'567, "B", 'B', 1234567, 2, "1234567", "02", "1234567-02"},
    {"FirstRefund", 2'011'234'567, "R", 'R', 1234567, 1, "1234567", "01", "1234567-01"},
    {"LastMainOrder", 9'999'999, "S", '\0', 9'999'999, 0, "9999999", "", "   9999999"},
    {"NewOrder", -1, "S", '\0', 0, 0, "NEW", "", ""},
    {"FirstDigitThreeIsAMainOrderWhateverItsKind", 3'011'234'567, "B", '\0', 1234567, 1, "1234567",
     "", ""},
    {"SevenDigitsMarkedRefundIsAMainOrder", 1234567, "R", '\0', 1234567, 0, "1234567", "", ""},
};

TEST_P(OrderNumbersTest, KindsAndDisplayForms) {
    for (const NumberForm& c : kNumberForms) {
        SCOPED_TRACE(c.name);
        // The kind is derived from the number alone, which is why odrType goes only to
        // ReformatBORTNNumber below.
        EXPECT_EQ(kindOfOrderNumber(c.ordernum), c.kind);
        EXPECT_EQ(mainOrderOf(c.ordernum), c.main);
        EXPECT_EQ(subNumberOf(c.ordernum), c.sub);
        EXPECT_EQ(cmainodr(c.ordernum), c.mainBox);
        EXPECT_EQ(csubodr(c.ordernum), c.subBox);
        if (*c.listed != '\0') {
            EXPECT_EQ(payments::ReformatBORTNNumber(c.ordernum, c.odrType), c.listed);
        }
    }
}

// --- main order and line numbers --------------------------------------------------------------

TEST_P(OrderNumbersTest, MainNumbersEndAt9999999) {
    // One below the limit, so the first draw gives the last main number that fits. 10'000'000 is
    // the weight of the sub-number digits, so a main order must stay within seven digits.
    setLastnum("orders", "ordernum", 9'999'998);
    core::Session& s = session();
    OrderState order(s);
    order.set("ordernum", Value(int64_t{-1}));
    EXPECT_EQ(GetOrdernum(s, order), 9'999'999);
    EXPECT_EQ(order.whole("ordernum"), 9'999'999);
    EXPECT_TRUE(messages().empty());

    // Reset so that the number from the successful draw cannot pass for one written by the refused
    // draw.
    order.set("ordernum", Value(int64_t{-1}));
    EXPECT_EQ(GetOrdernum(s, order), -1);
    EXPECT_EQ(order.whole("ordernum"), -1) << "nothing written into the order";
    EXPECT_EQ(messages(),
              (std::vector<std::string>{std::string(kMainOrdersUsedUpText) + "10000000" +
                                        std::string(kMainOrdersUsedUpTail)}));
    EXPECT_EQ(lastnum("orders"), 10'000'000) << "the number drawn stays a gap";
    EXPECT_EQ(GetOrdernum(s, order), -1) << "and so does every later one";
    EXPECT_EQ(lastnum("orders"), 10'000'001);
}

// The customer's current name replaces the one in the order, while the sales ID already in the
// order stays and the card number is not copied.
TEST_P(OrderNumbersTest, TheCustomerIsReadAgainAroundTheDraw) {
    appendRow(data(), "cust",
              {{"custnum", Value(kCustomer)},
               {"lastname", Value("SMITH")},
               {"sales_id", Value("ZZZ")},
               {"cardnum", Value("4111")}});
    core::Session& s = session();
    core::OPENTABLE(s, "cust", s.dataSet.datadir);
    // Puts the session's cust area on the only customer row before the draw.
    s.area("cust")->goTop();
    OrderState order(s);
    order.set("custnum", Value(kCustomer));
    order.set("sales_id", Value("JOE"));
    order.set("lastname", Value("OLD"));
    // No counter was seeded for orders here, so numbering begins at 1.
    EXPECT_EQ(GetOrdernum(s, order), 1);
    EXPECT_EQ(order.text("lastname"), "SMITH");
    EXPECT_EQ(order.text("sales_id"), "JOE") << "the order keeps its own sales ID";
    EXPECT_EQ(order.text("cardnum"), "");
}

// From a last number of 500, the single draw gives 501, the block of ten takes 502 to 511 and
// returns its first number, and the next single draw gives 512.
TEST_P(OrderNumbersTest, LineNumbersSingleAndInABlock) {
    setLastnum("items", "itemnum", 500);
    core::Session& s = session();
    OrderState order(s);
    EXPECT_EQ(GetItemnum(s, order), 501);
    EXPECT_EQ(order.whole("itemnum"), 501);
    EXPECT_EQ(GetItemnums(s, 10), 502);
    EXPECT_EQ(GetItemnum(s, order), 512) << "the block's ten numbers are not given again";
    // A count of zero is refused with a message and draws nothing, so the counter still reads 512
    // at the end.
    EXPECT_EQ(GetItemnums(s, 0), -1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Invalid parameter(s).  GetItemnums"}));
    EXPECT_EQ(lastnum("items"), 512);
}

// --- two workstations ---------------------------------------------------------------------------

// Two workstations each number thirty back orders of one main order, each inside a write
// that inserts the order's row as the save and the split do, with a pause between the
// number and the insert: the lock of the main order keeps every number distinct.
TEST_P(OrderNumbersTest, TwoWorkstationsNeverTakeOneSubNumber) {
    // Two times thirty makes sixty, which stays below the limit of 99 sub-orders for one main
    // order.
    constexpr int kEach = 30;
    addOrder(1234567, "S", 0);
    inChildWorkstations(2, [&](ChildWorkstation& w, int index) {
        core::Session& s = w.session;
        s.login.lastid = index == 0 ? "ONE" : "TWO";
        platform::Database* db = core::folderDatabase(s, s.dataSet.datadir);
        auto orders = db->open(*m_registry.find("orders"), "orders");
        for (int i = 0; i < kEach; ++i) {
            // Each pass has its own transaction, which covers both the draw and the insert.
            // Committing between the two would let the other workstation read the orders before
            // this number is on file.
            platform::Transaction tx(db->connection());
            OrderState order(s);
            order.set("odr_type", Value("B"));
            order.set("backodrnum", Value(int64_t{1234567}));
            order.set("custnum", Value(kCustomer));
            const int64_t number = GetSubOdrNum(
                s, order, index == 0 ? SubOrderCaller::OrderSave : SubOrderCaller::BatchSplit);
            // A refused draw ends this workstation early with a code that differs from the 0 of a
            // full run.
            if (number < 0) {
                return 3;
            }
            ::usleep(2000);
            platform::Record row(orders->schema());
            // The draw has already written the number into the order state, so the stored row
            // carries it.
            order.writeTo(row);
            (void)orders->append(row);
            tx.commit();
        }
        return 0;
    });
    auto orders = data().open(*m_registry.find("orders"), "orders_check");
    std::vector<int64_t> numbers;
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        // Leaves out the main order's own row, whose backodrnum is 0.
        if (orders->get("backodrnum").integer() == 1234567) {
            numbers.push_back(orders->get("ordernum").integer());
        }
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<int64_t> expected;
    // Sub-numbers 1 to 60, thus 1'011'234'567 to 1'601'234'567. Comparing the sorted lists catches
    // a duplicate, a gap and a lost row alike.
    for (int64_t sub = 1; sub <= 2 * kEach; ++sub) {
        expected.push_back(1'000'000'000 + sub * 10'000'000 + 1234567);
    }
    EXPECT_EQ(numbers, expected);
}

QUORVANE_INSTANTIATE_ENGINES(OrderNumbersTest);

}  // namespace
}  // namespace quorvane::order_entry
