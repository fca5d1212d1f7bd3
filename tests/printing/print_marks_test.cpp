#include "printing/print_marks.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Date;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

/// What a marking left on one order.
struct Marks {
    int64_t psbatchnum = 0;
    std::string psgroup;
    int64_t psbatchseq = 0;
    friend bool operator==(const Marks&, const Marks&) = default;
};

void PrintTo(const Marks& m, std::ostream* os) {
    *os << "{" << m.psbatchnum << ", '" << m.psgroup << "', " << m.psbatchseq << "}";
}

class PrintMarksTest : public testing::DataSetScreenTest {
protected:
    /// Ground method 1, overnight 2, second day 3.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(data(), "shipmeth", {{"smnum", Value(1)}, {"smtype", Value("G")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(2)}, {"smtype", Value("O")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(3)}, {"smtype", Value("S")}});
    }

    core::Session& session() {
        core::Session& s = begin();
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        setRow(s, "cfg", {{"websalesid", Value("WEB")}});
        return s;
    }

    static void setRow(core::Session& s, const char* alias, const Fields& fields) {
        Table* table = s.area(alias);
        ASSERT_NE(table, nullptr) << alias;
        table->goTop();
        if (table->eof()) {
            (void)table->appendBlank();
        }
        table->replace(fields);
    }

    /// An order on ground method 1 with `lines` lines of item `item`, then `own` fields.
    void order(int64_t ordernum, int lines, const Fields& own = {}, const std::string& item = "X") {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"custnum", Value(int64_t{7})},
                         {"odr_type", Value("S")},
                         {"shipvia", Value(1)}};
        fields.insert(fields.end(), own.begin(), own.end());
        appendRow(data(), "orders", fields);
        for (int i = 0; i < lines; ++i) {
            appendRow(data(), "items",
                      {{"ordernum", Value(ordernum)},
                       {"itemnum", Value(ordernum * 10 + i)},
                       {"item", Value(item)},
                       {"it_status", Value(i == 0 ? "" : "R")}});
        }
    }

    /// Item `item` of SKU `sku` stored at bin `lot`.
    void binOf(const std::string& item, const std::string& sku, const std::string& lot) {
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
        appendRow(data(), "itemlots", {{"il_item", Value(sku)}, {"il_lot", Value(lot)}});
    }

    /// The run's work table with one row per order number.
    static Table& runTable(core::Session& s, const std::vector<int64_t>& ordernums) {
        s.closeArea("bchpstmp");
        Table& table = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("bchpstmp"), "bchpstmp"));
        for (int64_t ordernum : ordernums) {
            platform::Record row(table.schema());
            row.set("ordernum", Value(ordernum));
            row.set("selected", Value("Yes"));
            (void)table.append(row);
        }
        return table;
    }

    /// The marks of every stored order, by order number, read as an outside party.
    std::map<int64_t, Marks> storedMarks() {
        auto orders = data().open(*m_registry.find("orders"), "orders_read");
        std::map<int64_t, Marks> marks;
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            marks[orders->get("ordernum").integer()] =
                Marks{orders->get("psbatchnum").integer(),
                      platform::alltrim(orders->get("psgroup").text()),
                      orders->get("psbatchseq").integer()};
        }
        return marks;
    }

    Value storedField(int64_t ordernum, const char* field) {
        auto orders = data().open(*m_registry.find("orders"), "orders_field");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return orders->get(field);
            }
        }
        ADD_FAILURE() << "no order " << ordernum;
        return Value();
    }

    static std::vector<int64_t> workOrders(Table& table) {
        std::vector<int64_t> result;
        for (table.goTop(); !table.eof(); table.skip()) {
            result.push_back(table.get("ordernum").integer());
        }
        return result;
    }

    static NewBatchMarks batch(int64_t number) {
        return NewBatchMarks{.psbatchnum = number, .batch_type = "PICK"};
    }
};

TEST_P(PrintMarksTest, ANewBatchIsGroupedAndNumberedWithoutGaps) {
    binOf("A", "SKU-A", "B-07");
    binOf("C", "SKU-C", "A-01");
    order(100, 1, {}, "A");                        // S at B-07
    order(101, 1, {{"overnight", Value(true)}});   // O
    order(102, 1, {{"giftmsg", Value("Enjoy")}});  // G
    order(103, 1, {{"shipvia", Value(2)}});        // O by method type
    order(104, 1, {}, "C");                        // S at A-01
    order(105, 2);                                 // M: its second line is removed
    order(106, 1, {{"giftmsg", Value("Hi")}, {"odr_type", Value("B")}});    // B, not G
    order(107, 1, {{"shphold", Value(true)}, {"overnight", Value(true)}});  // H, not O
    order(108, 1, {{"sales_id", Value("WEB")}});                            // W
    order(109, 1, {{"dropship", Value(true)}});                             // D
    order(110, 0);                                                          // N: no lines
    order(111, 1, {{"holduntil", Value(Date(2024, 4, 1))}});                // B
    order(112, 1, {{"shipvia", Value(3)}});  // O: second day not separated
    core::Session& s = session();
    Table& run = runTable(s, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112});

    const MarkingResult result = markNewBatch(s, batch(42));

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.marked, 13);
    EXPECT_TRUE(result.missing.empty());
    EXPECT_TRUE(result.taken.empty());
    const std::map<int64_t, Marks> expected = {
        {101, {42, "O", 1}},  {103, {42, "O", 2}},  {112, {42, "O", 3}},  {108, {42, "W", 4}},
        {106, {42, "B", 5}},  {111, {42, "B", 6}},  {102, {42, "G", 7}},  {105, {42, "M", 8}},
        {104, {42, "S", 9}},  {100, {42, "S", 10}}, {107, {42, "H", 11}}, {109, {42, "D", 12}},
        {110, {42, "N", 13}},
    };
    EXPECT_EQ(storedMarks(), expected);

    // The run's rows carry their group and the bin location of group S.
    std::map<int64_t, std::string> sorts;
    std::map<int64_t, std::string> lots;
    for (run.goTop(); !run.eof(); run.skip()) {
        sorts[run.get("ordernum").integer()] = run.get("sort").text();
        lots[run.get("ordernum").integer()] = run.get("itemlot").text();
    }
    EXPECT_EQ(sorts[101], "O");
    EXPECT_EQ(sorts[110], "N");
    EXPECT_EQ(lots[100], "B-07");
    EXPECT_EQ(lots[104], "A-01");
    EXPECT_EQ(lots[101], "");

    const std::unique_ptr<platform::Record> header = findPsInfo(s, 42);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(platform::integerOf(header->get("totalatt")), 13);
    EXPECT_EQ(platform::integerOf(header->get("totalprted")), 0);
    EXPECT_EQ(header->get("sordernum").integer(), 100);
    EXPECT_EQ(header->get("eordernum").integer(), 112);
    EXPECT_EQ(platform::alltrim(header->get("batch_type").text()), "PICK");
    EXPECT_EQ(header->get("prtdate").date(), Date(2024, 3, 5));
    EXPECT_EQ(header->get("prttime").text(), "14:07:09");
    finish();
}

TEST_P(PrintMarksTest, SeparatedSecondDayOrdersFormGroupTwoRightAfterO) {
    order(200, 1, {{"shipvia", Value(3)}});
    order(201, 1, {{"shipvia", Value(2)}});
    order(202, 2, {{"shipvia", Value(3)}, {"overnight", Value(true)}});
    order(203, 2);
    core::Session& s = session();
    runTable(s, {200, 201, 202, 203});
    NewBatchMarks marks = batch(5);
    marks.separateSecondDay = true;

    ASSERT_TRUE(markNewBatch(s, marks).done);

    EXPECT_EQ(storedMarks(),
              (std::map<int64_t, Marks>{
                  {201, {5, "O", 1}}, {202, {5, "O", 2}}, {200, {5, "2", 3}}, {203, {5, "M", 4}}}));
    finish();
}

TEST_P(PrintMarksTest, SortByOrderNumberPutsEveryOrderInGroupN) {
    order(302, 1, {{"overnight", Value(true)}});
    order(300, 2, {{"giftmsg", Value("x")}});
    order(301, 1, {{"shphold", Value(true)}});
    core::Session& s = session();
    setRow(s, "datacfg", {{"ps_sortodr", Value(true)}});
    runTable(s, {302, 300, 301});

    ASSERT_TRUE(markNewBatch(s, batch(6)).done);

    EXPECT_EQ(storedMarks(), (std::map<int64_t, Marks>{
                                 {300, {6, "N", 1}}, {301, {6, "N", 2}}, {302, {6, "N", 3}}}));
    finish();
}

TEST_P(PrintMarksTest, DepartmentBatchesOrderGroupPByDepartment) {
    order(400, 1);
    order(401, 1, {{"overnight", Value(true)}});
    order(402, 3);
    core::Session& s = session();
    Table& run = runTable(s, {400, 401, 402});
    for (run.goTop(); !run.eof(); run.skip()) {
        run.replace("dept", Value(run.get("ordernum").integer() == 400 ? "TOYS" : "BOOKS"));
    }
    NewBatchMarks marks = batch(7);
    marks.byDept = true;

    ASSERT_TRUE(markNewBatch(s, marks).done);

    EXPECT_EQ(storedMarks(), (std::map<int64_t, Marks>{
                                 {401, {7, "P", 1}}, {402, {7, "P", 2}}, {400, {7, "P", 3}}}));
    EXPECT_TRUE(platform::logicalOf(findPsInfo(s, 7)->get("by_dept")));
    finish();
}

TEST_P(PrintMarksTest, OrdersTakenMeanwhileOrMissingLeaveTheRunBeforeTheHeaderIsCounted) {
    order(500, 1);
    order(501, 1, {{"psbatchnum", Value(3)}});  // in another batch by now
    order(502, 1);
    order(503, 1, {{"shiptrack", Value("1Z999")}});  // shipped meanwhile
    order(504, 1, {{"packslpid", Value("ABC")}});
    order(506, 1);
    core::Session& s = session();
    Table& run = runTable(s, {500, 501, 502, 503, 504, 505, 506});

    const MarkingResult result = markNewBatch(s, batch(8));

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.marked, 3);
    EXPECT_EQ(result.missing, (std::vector<int64_t>{505}));
    EXPECT_EQ(result.taken, (std::vector<int64_t>{501, 503, 504}));
    EXPECT_EQ(workOrders(run), (std::vector<int64_t>{500, 502, 506}));
    const std::unique_ptr<platform::Record> header = findPsInfo(s, 8);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(platform::integerOf(header->get("totalatt")), 3);
    EXPECT_EQ(header->get("sordernum").integer(), 500);
    EXPECT_EQ(header->get("eordernum").integer(), 506);
    const std::map<int64_t, Marks> marks = storedMarks();
    EXPECT_EQ(marks.at(501), (Marks{3, "", 0}));
    EXPECT_EQ(marks.at(503), (Marks{0, "", 0}));
    EXPECT_EQ(marks.at(506), (Marks{8, "S", 3}));
    finish();
}

TEST_P(PrintMarksTest, AnOrderLockedByAnotherWorkstationStaysOut) {
    order(600, 1);
    order(601, 1);
    core::Session& other = session();
    Table* held = core::openedTable(other, "orders", other.dataSet.datadir,
                                    core::ModeClause::Default, "ordernum");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->seek(Value(int64_t{601}), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock(platform::LockRetry{.attempts = 1}));
    core::Session& s = session();
    runTable(s, {600, 601});

    const MarkingResult result = markNewBatch(s, batch(9));

    EXPECT_EQ(result.taken, (std::vector<int64_t>{601}));
    EXPECT_EQ(storedMarks().at(601), (Marks{0, "", 0}));
    EXPECT_EQ(storedMarks().at(600), (Marks{9, "S", 1}));
    held->unlock();
    finish();
}

TEST_P(PrintMarksTest, NothingLeftWritesNoHeader) {
    order(700, 1, {{"psprtdate", Value(Date(2024, 3, 1))}});
    core::Session& s = session();
    runTable(s, {700, 701});

    const MarkingResult result = markNewBatch(s, batch(10));

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.marked, 0);
    EXPECT_EQ(findPsInfo(s, 10), nullptr);
    EXPECT_EQ(storedMarks().at(700), (Marks{0, "", 0}));
    finish();
}

TEST_P(PrintMarksTest, ThePsbatchTagDeliversAGroupInSequence) {
    for (int64_t n = 800; n < 806; ++n) {
        order(n, n % 2 == 0 ? 1 : 2);
    }
    core::Session& s = session();
    runTable(s, {805, 800, 803, 802, 801, 804});
    ASSERT_TRUE(markNewBatch(s, batch(11)).done);

    auto orders = data().open(*m_registry.find("orders"), "orders_tag");
    ASSERT_TRUE(orders->setOrder("psbatch"));
    std::vector<std::pair<int64_t, int64_t>> singles;
    for (orders->seek(Value(psbatchKey(11, 'S', 0).substr(0, 11))); !orders->eof();
         orders->skip()) {
        if (orders->get("psbatchnum").integer() != 11 || orders->get("psgroup").text() != "S") {
            break;
        }
        singles.emplace_back(orders->get("psbatchseq").integer(),
                             orders->get("ordernum").integer());
    }
    EXPECT_EQ(singles, (std::vector<std::pair<int64_t, int64_t>>{{4, 800}, {5, 802}, {6, 804}}));
    finish();
}

TEST_P(PrintMarksTest, AReprintUnmarksPrintedOrdersWithAHistoryLine) {
    order(900, 1,
          {{"psbatchnum", Value(12)},
           {"psgroup", Value("M")},
           {"psbatchseq", Value(1)},
           {"psprtdate", Value(Date(2024, 3, 1))},
           {"psprttime", Value("09:15:00")},
           {"odrstatus", Value("03/01/2024 saved")}});
    order(901, 1, {{"psbatchnum", Value(12)}, {"psbatchseq", Value(2)}});
    order(902, 1,
          {{"psbatchnum", Value(12)},
           {"psgroup", Value("O")},
           {"psbatchseq", Value(3)},
           {"psprtdate", Value(Date(2024, 3, 1))},
           {"psprttime", Value("09:16:00")}});
    core::Session& s = session();
    s.login.lastid = "ABC";
    Table& run = runTable(s, {900, 901, 903});

    const MarkingResult result = markReprint(s);

    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.missing, (std::vector<int64_t>{903}));
    EXPECT_EQ(workOrders(run), (std::vector<int64_t>{900, 901}));
    EXPECT_TRUE(storedField(900, "psprtdate").isEmpty());
    EXPECT_EQ(storedField(900, "psprttime").text(), "09:15:00");
    EXPECT_EQ(storedField(900, "odrstatus").text(),
              "03/01/2024 saved\rOrder was re-printed at print batch by:ABC  Original Date "
              "printed: 03/01/2024   time: 09:15:00");
    EXPECT_EQ(storedField(901, "psgroup").text(), "N");
    EXPECT_EQ(storedField(901, "odrstatus").text(), "");
    // An order not chosen for the reprint keeps its print date.
    EXPECT_EQ(storedField(902, "psprtdate").date(), Date(2024, 3, 1));
    std::map<int64_t, std::string> sorts;
    for (run.goTop(); !run.eof(); run.skip()) {
        sorts[run.get("ordernum").integer()] = run.get("sort").text();
    }
    EXPECT_EQ(sorts, (std::map<int64_t, std::string>{{900, "M"}, {901, "N"}}));
    finish();
}

TEST_P(PrintMarksTest, TheHeaderIsRecountedFromThePrintedOrders) {
    core::Session& s = session();
    ASSERT_TRUE(CreatePSInfo(s, PsInfoHeader{.psbatchnum = 20,
                                             .batch_type = "PACK",
                                             .totalatt = 3,
                                             .sordernum = 1000,
                                             .eordernum = 1002,
                                             .prtdate = Date(2024, 3, 1),
                                             .prttime = "08:00:00"}));
    order(1000, 1, {{"psbatchnum", Value(20)}});
    order(1001, 1, {{"psbatchnum", Value(20)}});
    order(1002, 1, {{"psbatchnum", Value(20)}});
    order(1003, 1, {{"psbatchnum", Value(21)}, {"psprtdate", Value(Date(2024, 3, 9))}});

    // Nothing printed: the header keeps its creation values.
    EXPECT_EQ(UpdatePSInfo(s, 20), 0);
    EXPECT_EQ(findPsInfo(s, 20)->get("prttime").text(), "08:00:00");

    auto orders = data().open(*m_registry.find("orders"), "orders_print");
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const int64_t n = orders->get("ordernum").integer();
        if (n == 1000 || n == 1001) {
            orders->replace({{"psprtdate", Value(Date(2024, 3, n == 1000 ? 6 : 5))},
                             {"psprttime", Value(n == 1000 ? "10:00:00" : "11:00:00")}});
        }
    }
    EXPECT_EQ(UpdatePSInfo(s, 20), 2);
    const std::unique_ptr<platform::Record> header = findPsInfo(s, 20);
    EXPECT_EQ(platform::integerOf(header->get("totalprted")), 2);
    // The last printed order in table order, not the latest time.
    EXPECT_EQ(header->get("prtdate").date(), Date(2024, 3, 5));
    EXPECT_EQ(header->get("prttime").text(), "11:00:00");
    EXPECT_EQ(platform::integerOf(header->get("totalatt")), 3);
    EXPECT_EQ(printedInBatch(s, 20), 2);
    EXPECT_EQ(UpdatePSInfo(s, 99), -1);
    finish();
}

TEST_P(PrintMarksTest, OneRunAtATimeOverADataSet) {
    core::Session& first = session();
    core::Session& second = session();
    PrintRunLock firstLock(first);
    PrintRunLock secondLock(second);

    ASSERT_TRUE(firstLock.take());
    EXPECT_TRUE(firstLock.held());
    EXPECT_FALSE(secondLock.take());
    EXPECT_FALSE(secondLock.held());

    firstLock.release();
    EXPECT_TRUE(secondLock.take());
    EXPECT_FALSE(firstLock.take());
    secondLock.release();

    // A session that merely has the table open keeps every run out.
    ASSERT_EQ(core::Opendbf(first, "prbatch", first.dataSet.datadir), 0);
    EXPECT_FALSE(secondLock.take());
    core::closedbf(first, "prbatch");
    EXPECT_TRUE(secondLock.take());
    // The messages are the caller's.
    EXPECT_TRUE(ui().shown().empty());
}

QUORVANE_INSTANTIATE_ENGINES(PrintMarksTest);

}  // namespace
}  // namespace quorvane::printing
