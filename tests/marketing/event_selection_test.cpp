/*
 * Checks event selection from stored rules to the rows left in `srchtemp`, and separately the
 * translation of rule conditions into SQL. Selection tests write an event and its tracking rows,
 * call select(), which hands the stored event to bhemmktp, and then read `srchtemp` and the
 * messages of the same session. A result of -1 means the selection was refused; otherwise it is
 * the number of rows. Translator tests skip events altogether: they put each translated condition
 * into a query of their own and compare the customers it returns. Both work from case tables whose
 * expected numbers follow from the fixture's formulas.
 */
#include "marketing/event_selection.h"

#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "event_selection_fixture.h"
#include "marketing/xbase_condition.h"
#include "platform/store/connection.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::MessageKind;
using platform::Value;
using Numbers = std::vector<int64_t>;

// Binary mode keeps line ends as they are in the file. A file that can't be opened yields an empty
// string, which then shows up as a failed comparison and not as a read error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string golden(const std::string& name) {
    return readFile(std::string(QUORVANE_MARKETING_TEST_DATA) + "/" + name);
}

// Both ends are included, and `without` removes single numbers: range(1030, 1036, 3, {1033}) gives
// 1030 and 1036. `step` must be positive or the loop doesn't end.
Numbers range(int64_t from, int64_t to, int64_t step = 1, std::set<int64_t> without = {}) {
    Numbers out;
    for (int64_t n = from; n <= to; n += step) {
        if (without.count(n) == 0) {
            out.push_back(n);
        }
    }
    return out;
}

class SelectionTest : public EventSelectionTest {
protected:
    /// The selection of an event (as the `events` row holds it) in a mode.
    int64_t select(int64_t eventnum, SelectionMode mode, int64_t batchnum = 0, Date begin = Date(),
                   Date end = Date()) {
        // Reuses the session of an earlier begin() or select(), so a test can run several
        // selections in one session and gather their messages. The event must already be stored,
        // because the request is built from its row and not from arguments.
        core::Session& session = m_rig != nullptr ? *m_rig->session : begin_();
        platform::Table& events = core::storedTable(session, "events");
        // The order has to be set before the seek, as the seek looks up the event number in the
        // current order.
        EXPECT_TRUE(events.setOrder("eventnum"));
        EXPECT_TRUE(events.seek(Value(eventnum), platform::SeekMode::Exact));
        SelectionRequest request{ExportEvent::fromRecord(events.record()), mode, batchnum, begin,
                                 end};
        return bhemmktp(session, request);
    }

    // Exists because the `begin` date parameter of select() hides the method of that name there.
    core::Session& begin_() { return begin(); }

    /// The key of every `srchtemp` row in table order: the order number of an order row,
    /// the customer number of a customer row.
    Numbers keys() {
        // Needs a session, so select() or begin() must have run. A missing area is recorded as a
        // failure and gives an empty list, which avoids dereferencing null.
        platform::Table* srchtemp = m_rig->session->area("srchtemp");
        EXPECT_NE(srchtemp, nullptr);
        Numbers out;
        if (srchtemp == nullptr) {
            return out;
        }
        // Walks in the order the selection left active, so comparing the result also checks the
        // sequence. The table is left at its end; a caller that reads rows afterwards must go to
        // the top again.
        for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
            const int64_t ordernum = srchtemp->get("ordernum").integer();
            // Customer rows carry order number 0, which is what tells the two kinds of row apart.
            out.push_back(ordernum != 0 ? ordernum : srchtemp->get("custnum").integer());
        }
        return out;
    }

    // Returns what the whole session has shown so far, not just the last selection.
    std::vector<std::string> messages() const { return m_rig->ui.messages(MessageKind::Message); }
};

/// One selection: the event's date parameter and rules, tracking rows made before, the run,
/// and the rows it must leave in `srchtemp` (order numbers, or customer numbers for a
/// customer selection).
struct SelectionCase {
    const char* name;
    std::string datetable;
    std::string datecolumn;
    // Rule numbers from the fixture; an empty list leaves the dates or the batch to decide alone.
    std::vector<int64_t> rules;
    std::vector<std::array<int64_t, 3>> tracked;  // batch, customer, order
    SelectionMode mode;
    // The batch to repeat in Redo mode; the New cases pass 0.
    int64_t batchnum;
    // An empty date here and in `end` means no range is given, as in the Redo cases.
    Date begin;
    Date end;
    Numbers expected;
    // Says which key `expected` holds and whether rows must carry an order number.
    bool orderRows;
};

class SelectionCases : public SelectionTest {};

// The expected numbers come from the fixture's formulas. With rule 2 and 1 to 10 March, the dates
// give orders 1030 to 1039, all of at least 1125.00, and historical order 1033 drops out, leaving
// nine. With rules 1 and 3 together an order must be from March and its customer from NY; order
// 1000+k belongs to such a customer when k is a multiple of 3, hence the step of 3 from 1030.
const std::vector<SelectionCase>& selectionCases() {
    // Tracking works at two levels. A New order selection drops tracked orders only: customer 1
    // has 1001 tracked, yet order 1031 of the same customer is still offered. A New customer
    // selection drops tracked customers, whatever the batch and even if tracked with an order, as
    // customer 12 is. Redo keeps just the rows of its batch and tests the rules again: order 1001
    // is in batch 7, but its 37.50 fails rule 2, so 1030 alone remains.
    static const std::vector<SelectionCase> cases = {
        {"CustomerRuleOnly",
         "",
         "",
         {1},
         {},
         SelectionMode::New,
         0,
         {},
         {},
         range(3, 30, 3),
         false},
        {"OrderRuleWithDatesOnOrders",
         "ORDERS",
         "odr_date",
         {2},
         {},
         SelectionMode::New,
         0,
         Date(2024, 3, 1),
         Date(2024, 3, 10),
         range(1030, 1039, 1, {1033}),
         true},
        {"DatesOnCustomersBothEndsIncluded",
         "CUST",
         "entdate",
         {4},
         {},
         SelectionMode::New,
         0,
         Date(2024, 1, 5),
         Date(2024, 1, 20),
         range(5, 15),
         false},
        {"DatesOnOrdersWithoutAnOrderRuleIsAnOrderSelection",
         "ORDERS",
         "odr_date",
         {},
         {},
         SelectionMode::New,
         0,
         Date(2024, 3, 25),
         Date(2024, 3, 31),
         range(1054, 1060),
         true},
        {"OrderRuleWithoutDatesNeverHistorical",
         "",
         "",
         {3},
         {},
         SelectionMode::New,
         0,
         {},
         {},
         range(1030, 1060, 1, {1033}),
         true},
        {"CustomerAndOrderRulesTogether",
         "",
         "",
         {1, 3},
         {},
         SelectionMode::New,
         0,
         {},
         {},
         range(1030, 1060, 3, {1033}),
         true},
        {"NoRulesDatesOnCustomers",
         "CUST",
         "entdate",
         {},
         {},
         SelectionMode::New,
         0,
         Date(2024, 1, 28),
         Date(2024, 2, 28),
         range(28, 30),
         false},
        {"NewOrderSelectionSkipsOnlyTrackedOrders",
         "ORDERS",
         "odr_date",
         {2},
         {{7, 30, 1030}, {7, 1, 1031}, {-1, 2, 1032}, {3, 30, 1060}},
         SelectionMode::New,
         0,
         Date(2024, 3, 1),
         Date(2024, 3, 10),
         range(1034, 1039),
         true},
        {"ACustomerExportedBeforeIsOfferedAgainWithANewOrder",
         "ORDERS",
         "odr_date",
         {},
         {{5, 1, 1001}},
         SelectionMode::New,
         0,
         Date(2024, 2, 1),
         Date(2024, 3, 2),
         range(1002, 1031),
         true},
        {"NewCustomerSelectionSkipsEveryTrackedCustomerBatchMinusOneToo",
         "",
         "",
         {1},
         {{8, 3, 0}, {8, 6, 0}, {-1, 9, 0}, {4, 12, 1012}},
         SelectionMode::New,
         0,
         {},
         {},
         range(15, 30, 3),
         false},
        {"RedoOfOrdersTakesTheBatchRowsWithoutDates",
         "ORDERS",
         "odr_date",
         {2},
         {{7, 30, 1030}, {7, 1, 1031}, {8, 2, 1032}},
         SelectionMode::Redo,
         7,
         {},
         {},
         {1030, 1031},
         true},
        {"RedoAppliesTheRulesAgain",
         "ORDERS",
         "odr_date",
         {2},
         {{7, 30, 1030}, {7, 1, 1001}},
         SelectionMode::Redo,
         7,
         {},
         {},
         {1030},
         true},
        {"RedoOfCustomers",
         "",
         "",
         {1},
         {{8, 3, 0}, {8, 6, 0}, {9, 9, 0}},
         SelectionMode::Redo,
         8,
         {},
         {},
         {3, 6},
         false},
        {"RedoOfDatesOnOrdersJoinsTheTrackedOrders",
         "ORDERS",
         "odr_date",
         {},
         {{9, 24, 1054}, {9, 25, 1055}, {9, 25, 1025}},
         SelectionMode::Redo,
         9,
         {},
         {},
         {1025, 1054, 1055},
         true},
    };
    return cases;
}

// Runs the cases one after another in the same database and session. That also proves each
// selection replaces the rows of the one before, and that tracking counts per event: orders 1030
// and 1031, tracked for event 108, are still new to event 109.
TEST_P(SelectionCases, EachCaseLeavesItsRowsInOrder) {
    int64_t eventnum = 100;
    for (const SelectionCase& c : selectionCases()) {
        SCOPED_TRACE(c.name);
        // A fresh number for each case, starting at 101, keeps its rules and tracking rows apart
        // from those of the others.
        ++eventnum;
        addEvent(eventnum, c.datetable, c.datecolumn, c.rules);
        for (const auto& row : c.tracked) {
            // The array holds batch, customer and order, in the same sequence as the remaining
            // parameters of track().
            track(eventnum, row[0], row[1], row[2]);
        }
        const int64_t found = select(eventnum, c.mode, c.batchnum, c.begin, c.end);
        EXPECT_EQ(found, static_cast<int64_t>(c.expected.size()));
        EXPECT_EQ(keys(), c.expected);
        platform::Table* srchtemp = m_rig->session->area("srchtemp");
        ASSERT_NE(srchtemp, nullptr);
        EXPECT_EQ(srchtemp->order(), "ordernum");
        // Starts again from the top because keys() has already moved the table to its end.
        for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
            EXPECT_EQ(srchtemp->get("selected").text(), "Yes");
            EXPECT_EQ(srchtemp->get("ordernum").integer() != 0, c.orderRows);
            // Without an order, the order columns must hold empty values and not leftovers of some
            // order.
            if (!c.orderRows) {
                EXPECT_TRUE(srchtemp->get("odr_date").date().isEmpty());
                EXPECT_FALSE(srchtemp->get("overnight").logical());
                EXPECT_EQ(platform::decimalOf(srchtemp->get("odr_total")), platform::Decimal());
            }
        }
    }
    // Checked once after the loop, since messages pile up over the session: no case may have
    // reported anything.
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
}

// The expected layout is the customer's fields, then nine order columns, then `selected` and
// `descline`. The last two plus the nine make the 11 that the index arithmetic below counts back
// from the end.
TEST_P(SelectionCases, SrchtempHasTheLayoutColumnsAndTags) {
    core::Session& session = begin();
    addEvent(1, "", "", {1});
    ASSERT_EQ(select(1, SelectionMode::New), 10);
    platform::Table* srchtemp = session.area("srchtemp");
    ASSERT_NE(srchtemp, nullptr);
    const auto& fields = srchtemp->schema().fields();
    const platform::TableSchema& cust = session.store().registry().get("cust");
    // Must stop the test if it fails: the sizes are unsigned, so subtracting 11 from a smaller one
    // would wrap round to a huge index.
    ASSERT_GE(fields.size(), 11u);
    EXPECT_EQ(fields.front().name, "custnum");
    EXPECT_EQ(fields.back().name, "descline");
    EXPECT_EQ(fields[fields.size() - 2].name, "selected");
    std::vector<std::string> orderColumns;
    for (size_t i = fields.size() - 11; i < fields.size() - 2; ++i) {
        orderColumns.push_back(fields[i].name);
    }
    EXPECT_EQ(orderColumns, (std::vector<std::string>{"ordernum", "overnight", "odr_total",
                                                      "odr_date", "processed", "advert",
                                                      "ccbatchnum", "fxshipdate", "shiptrack"}));
    // Every field of the customer but its card data.
    EXPECT_EQ(srchtemp->schema().field("cardnum_enc"), nullptr);
    EXPECT_NE(srchtemp->schema().field("email"), nullptr);
    // Six customer fields are left out of `srchtemp`; a new field in `cust` is expected to appear
    // here as well, which keeps the difference at 6.
    EXPECT_EQ(fields.size() - 11, cust.fields().size() - 6);
    EXPECT_EQ(srchtemp->tagNames(),
              (std::vector<std::string>{"selected", "odr_date", "custnum", "ordernum"}));
    std::vector<std::string> waits;
    for (const platform::ShownEntry& entry : m_rig->ui.shown()) {
        if (entry.kind == platform::ShownKind::Wait) {
            waits.push_back(entry.text);
        }
    }
    // Exactly one wait text may appear during the selection, and the next check makes sure it has
    // been taken down again.
    EXPECT_EQ(waits, std::vector<std::string>{std::string(kIndexingTempText)});
    EXPECT_FALSE(m_rig->ui.currentWait().has_value());
}

// Compares the line in two forms: as eventDescline builds it from the row, with its padding, and
// as the `descline` column gives it back. Both must agree with one golden file apart from trailing
// blanks.
TEST_P(SelectionCases, DesclineOfCustomerAndOrderRowsMatchesTheGoldenText) {
    begin();
    addEvent(1, "", "", {1});
    addEvent(2, "", "", {3});
    struct Golden {
        int64_t eventnum;
        // Order numbers to compare; an empty set takes every row. Customer rows need the empty
        // set, since their order number is 0.
        std::set<int64_t> keys;
        const char* file;
    };
    for (const Golden& g :
         {Golden{1, {}, "event_descline_customers.expected"},
          Golden{2, {1030, 1045, 1054, 1055, 1060}, "event_descline_orders.expected"}}) {
        SCOPED_TRACE(g.file);
        // An empty selection must stop the test here, before any text is compared.
        ASSERT_GT(select(g.eventnum, SelectionMode::New), 0);
        platform::Table& srchtemp = *m_rig->session->area("srchtemp");
        std::string built;
        std::string stored;
        const std::string expected = golden(g.file);
        for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
            // Event 2 selects 30 orders, of which the file covers five, among them 1045 with its
            // negative total.
            if (!g.keys.empty() && g.keys.count(srchtemp.get("ordernum").integer()) == 0) {
                continue;
            }
            built += eventDescline(srchtemp.record()) + "\n";
            stored += srchtemp.get("descline").text() + "\n";
        }
        EXPECT_EQ(built, expected);
        // The stored line is the same text without its trailing blanks.
        std::string trimmed;
        // Trimming goes line by line because the blanks sit before each line end, where trimming
        // the whole text would not reach them.
        std::istringstream lines(expected);
        for (std::string line; std::getline(lines, line);) {
            trimmed += platform::rtrim(line) + "\n";
        }
        EXPECT_EQ(stored, trimmed);
    }
}

// Rule 1 alone would select ten customers. One unreadable rule next to it refuses the whole
// selection, so nobody is exported under half of an event's conditions. `srchtemp` must still
// exist, but empty.
TEST_P(SelectionCases, AnUnreadableRuleNamesItsNumberAndSelectsNothing) {
    begin();
    addEvent(1, "", "", {1, 5});
    EXPECT_EQ(select(1, SelectionMode::New), -1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find(std::string(kUnreadableRuleText) + "5"), std::string::npos)
        << messages()[0];
    ASSERT_NE(m_rig->session->area("srchtemp"), nullptr);
    EXPECT_EQ(m_rig->session->area("srchtemp")->count(), 0);
}

// Each text is stored as a rule of its own and must be refused with one message, without any part
// of it being run. The last three cover names: a table name in place of the alias, an unknown
// field, and an order column in a rule without orders.
TEST_P(SelectionCases, RuleTextsTryingToEndTheStatementSelectNothingAndChangeNothing) {
    begin();
    const std::vector<std::string> attempts = {
        "C.state = \"NY\"; DELETE FROM cust",
        "C.state = 'NY') OR (1 = 1",
        "C.state = 'NY' OR 1 = 1 --",
        "C.custnum > 0 UNION SELECT * FROM cust",
        "C.state = \"NY\" /* */",
        "cust.custnum > 0",
        "C.nosuchfield = 1",
        "O.ordernum > 0",  // O. in a rule without orders
    };
    // Numbers start at 51, clear of the fixture's rules 1 to 5, and serve as both rule and event
    // number.
    int64_t optnum = 50;
    for (const std::string& text : attempts) {
        SCOPED_TRACE(text);
        ++optnum;
        addRule(optnum, "Attempt", text, false);
        addEvent(optnum, "", "", {optnum});
        EXPECT_EQ(select(optnum, SelectionMode::New), -1);
        EXPECT_EQ(m_rig->session->area("srchtemp")->count(), 0);
    }
    EXPECT_EQ(messages().size(), attempts.size());
    // Counts through a table opened separately from the session: all 30 customers must still be
    // there.
    auto cust = data().open(*m_registry.find("cust"), "cust_read");
    EXPECT_EQ(cust->count(), 30);
}

// The date column is stored text that ends up naming a column, so it must be a date field of its
// table before it is used. Event 1 shows that a good rule beside it doesn't rescue the selection;
// event 2 carries extra SQL after a real column name.
TEST_P(SelectionCases, ADateColumnThatIsNoDateFieldSelectsNothing) {
    begin();
    addEvent(1, "CUST", "zipcode", {1});
    addEvent(2, "ORDERS", "odr_date) OR (1=1", {});
    addEvent(3, "CUST", "nosuch", {});
    for (int64_t eventnum : {1, 2, 3}) {
        // A range covering the whole year would match plenty of rows, so an empty result can come
        // only from the refusal.
        EXPECT_EQ(select(eventnum, SelectionMode::New, 0, Date(2024, 1, 1), Date(2024, 12, 31)),
                  -1);
        EXPECT_EQ(m_rig->session->area("srchtemp")->count(), 0);
    }
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[0], std::string(kBadDateColumnText) + "CUST.zipcode");
}

// Unlike an unreadable rule, a rule number without an `evopts` row doesn't stop the selection:
// rule 1 still finds its ten customers. The number in the message is padded with blanks, and the
// comparison includes them.
TEST_P(SelectionCases, AMissingRuleIsReportedAndTheOthersStillApply) {
    begin();
    addEvent(1, "", "", {99, 1});
    EXPECT_EQ(select(1, SelectionMode::New), 10);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "ERROR: Unable to locate EVOPTS record for optnum =         99."}));
}

// TEST_P bodies run only for the parameters their suite is instantiated with, so a new suite needs
// a line like this too, as TranslatorCases has below.
QUORVANE_INSTANTIATE_ENGINES(SelectionCases);

// --- the translator, case by case, run on the engine over the fixture ------------------------

/// A condition and what it selects: the customers (of orders joined when `orders`) that meet
/// it, or an error part when it must be refused.
struct TranslatorCase {
    const char* name;
    const char* text;
    // True also gives the translator the schema of the orders; without it, any `O.` name is
    // refused.
    bool orders;
    Numbers customers;
    // Null means the condition must translate, even where `customers` is empty, as for `.F.`,
    // which is valid and matches nobody. Otherwise it is a part of the expected error text.
    const char* error = nullptr;
};

// The cases pin down the comparison rules of the condition language. `=` on texts asks whether the
// left side starts with the right one, so "Last2" finds customer 2 and 20 to 29, while `==` finds
// 2 alone. It follows that an empty right side matches everyone, yet an empty text before `$` is
// contained in nothing. AND binds tighter than OR: in OrAndPrecedence customer 2 would need state
// NY but is in CA, which leaves customer 1.
const std::vector<TranslatorCase>& translatorCases() {
    // Order cases expect the customer of the matching order, not its number. A total between
    // 2212.49 and 2212.51 fits 59 x 37.50 = 2212.50, order 1059, which belongs to customer 29; a
    // total below -1 fits only order 1045 of customer 15.
    static const std::vector<TranslatorCase> cases = {
        {"TextEqualsIsAPrefix",
         "C.lastname = \"Last2\"",
         false,
         {2, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
        {"ExactEquals", "C.lastname == \"Last2\"", false, {2}},
        {"ALiteralsTrailingBlanksDoNotCount",
         "C.lastname == \"Last2   \" OR C.state = 'NY  '",
         false,
         {2, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
        {"EmptyRightSideIsAlwaysTrue", "C.state = ''", false, range(1, 30)},
        {"NotEquals", "C.state # 'CA' AND C.custnum < 10", false, {3, 6, 9}},
        {"NotEqualsBang", "C.state != 'CA' AND C.custnum < 10", false, {3, 6, 9}},
        {"NotEqualsAngles", "C.state <> 'CA' AND C.custnum < 10", false, {3, 6, 9}},
        {"NumberComparisons", "C.custnum >= 28 OR C.custnum <= 1", false, {1, 28, 29, 30}},
        {"OrAndPrecedence", "C.custnum = 1 OR C.custnum = 2 AND C.state = 'NY'", false, {1}},
        {"Parentheses", "(C.custnum = 1 OR C.custnum = 3) AND C.state = 'NY'", false, {3}},
        {"DotOperators",
         "C.custnum = 1 .OR. C.custnum = 2 .AND. .NOT. C.state = 'NY'",
         false,
         {1, 2}},
        {"NotBang", "!C.state = 'CA' AND C.custnum < 7", false, {3, 6}},
        {"Contains", "'ther' $ C.lastname", false, {3}},
        {"ContainedInList", "C.state $ 'NY,NJ' AND C.custnum < 7", false, {3, 6}},
        {"EmptyNeedleIsNeverContained", "'' $ C.lastname", false, {}},
        {"Between", "BETWEEN(C.custnum, 4, 6)", false, {4, 5, 6}},
        {"BetweenDates", "BETWEEN(C.entdate, {01/29/2024}, {^2024-01-30})", false, {29, 30}},
        {"InList", "INLIST(C.custnum, 7, 9, 11)", false, {7, 9, 11}},
        {"InListOfTexts", "INLIST(C.lastname, 'Last7', \"Last8\", [Last10])", false, {7, 8, 10}},
        {"EmptyText", "EMPTY(C.zipcode) AND C.custnum = 4", false, {4}},
        {"EmptyDate", "EMPTY(C.expdate) AND C.custnum = 4", false, {4}},
        {"NotEmptyDate", "!EMPTY(C.entdate) AND C.custnum = 4", false, {4}},
        {"EmptyLogical", "EMPTY(C.donotmail) AND C.custnum = 5", false, {5}},
        {"UpperComparison", "UPPER(C.lastname) == 'LAST11'", false, {11}},
        {"AlltrimDropsLeadingBlanks", "ALLTRIM(C.lastname) == \"O'Brien\"", false, {6}},
        {"DtosComparison", "DTOS(C.entdate) >= '20240129'", false, {29, 30}},
        {"LogicalColumnAsCondition", "C.active AND C.custnum = 8", false, {8}},
        {"LogicalLiteral", "C.active = .T. AND C.custnum = 8", false, {8}},
        {"FalseLiteral", ".F.", false, {}},
        {"LiteralsCompared",
         ".T. = .F. OR 'ab' = 'a' AND 2 > 1 AND {^2024-01-02} > {} AND "
         "C.custnum = 1",
         false,
         {1}},
        {"LiteralContainedInLiteral",
         "'b' $ 'abc' AND UPPER('x') == 'X' AND C.custnum = 2",
         false,
         {2}},
        {"TrueLiteral", ".T. AND C.custnum = 2", false, {2}},
        {"DateLiteralOnOrders", "O.odr_date = {^2024-02-01}", true, {1}},
        {"DecimalLiteral", "O.odr_total > 2212.49 AND O.odr_total < 2212.51", true, {29}},
        {"NegativeLiteral", "O.odr_total < -1", true, {15}},
        {"ArrowNames", "C->custnum = 2", false, {2}},
        {"Concatenation", "C.state + 'X' == 'NYX' AND C.custnum < 4", false, {3}},
        {"QuoteInsideOtherQuotes", "C.lastname = \"O'B\"", false, {}},
        {"LowerCaseKeywords",
         "c.custnum = 2 or c.custnum = 3 and not c.state = 'CA'",
         false,
         {2, 3}},
        // Refused.
        {"UnknownField", "C.nosuch = 1", false, {}, "is not a field"},
        {"OrdersNotJoined", "O.ordernum > 0", false, {}, "orders"},
        {"BareName", "custnum = 1", false, {}, "CUSTNUM"},
        {"TypeMismatch", "C.custnum = '1'", false, {}, "compares"},
        {"UnclosedText", "C.state = 'NY", false, {}, "not closed"},
        {"TrailingOperator", "C.state = 'NY' AND", false, {}, "too early"},
        {"Semicolon", "C.state = 'NY'; DROP TABLE cust", false, {}, ";"},
        {"UnknownFunction", "SUBSTR(C.state, 1, 1) = 'N'", false, {}, "SUBSTR"},
        {"NumberIsNotACondition", "C.custnum", false, {}, "not a condition"},
        {"BadDate", "C.entdate = {^2024-02-30}", false, {}, "not a date"},
        {"Empty", "   ", false, {}, "empty"},
        {"StrayParenthesis", "C.custnum = 1)", false, {}, "unexpected"},
    };
    return cases;
}

class TranslatorCases : public EventSelectionTest {};

TEST_P(TranslatorCases, EachConditionSelectsItsCustomersOrIsRefused) {
    core::Session& session = begin();
    platform::Table& cust = core::storedTable(session, "cust");
    platform::Table& orders = core::storedTable(session, "orders");
    const platform::Dialect& dialect = cust.database().connection().dialect();
    for (const TranslatorCase& c : translatorCases()) {
        SCOPED_TRACE(c.name);
        // Passing null for the orders is how a rule without orders is expressed; OrdersNotJoined
        // relies on it.
        ConditionTables tables{&cust.schema(), c.orders ? &orders.schema() : nullptr, &dialect};
        std::string error;
        std::optional<SqlCondition> condition = translateCondition(c.text, tables, error);
        if (c.error != nullptr) {
            EXPECT_FALSE(condition.has_value());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The throwing variant must refuse the same texts as the one that reports through
            // `error`.
            EXPECT_THROW((void)translateConditionOrThrow(c.text, tables), std::invalid_argument);
            continue;
        }
        ASSERT_TRUE(condition.has_value()) << error;
        // No literal is written into the statement.
        EXPECT_EQ(condition->sql.find("Last"), std::string::npos) << condition->sql;
        // The aliases `c` and `o` have to match those in the translated condition. DISTINCT is
        // needed because every customer has two orders and the join would list some twice; ORDER
        // BY 1 makes the result comparable with the ascending lists.
        std::string sql = "SELECT DISTINCT " + core::columnOf(cust, "c", "custnum") + " FROM " +
                          core::sqlSource(cust) + " c";
        if (c.orders) {
            sql += " JOIN " + core::sqlSource(orders) + " o ON " +
                   core::columnOf(orders, "o", "custnum") + " = " +
                   core::columnOf(cust, "c", "custnum");
        }
        sql += " WHERE " + condition->sql + " ORDER BY 1";
        auto statement = cust.database().connection().prepare(sql);
        // Values of the condition's literals travel here, apart from the SQL text, so they must be
        // bound before the first step.
        statement->bindAll(condition->params);
        Numbers found;
        while (statement->step()) {
            found.push_back(statement->columnInt(0));
        }
        EXPECT_EQ(found, c.customers) << sql;
    }
}

// Gives this suite its own instantiation; the one above covers SelectionCases only.
QUORVANE_INSTANTIATE_ENGINES(TranslatorCases);

}  // namespace
}  // namespace quorvane::marketing
