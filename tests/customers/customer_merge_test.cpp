/*
 * Tests merging one customer into another: each row that names the customer merged away must name
 * the kept one afterwards, and the kept row gets values worked out from both. The fixture plants
 * two customers, two archive years and a row for each merge target, and the tests then compare row
 * counts, field values or a text snapshot from before and after. Refused, failed, locked and
 * killed merges must leave that snapshot unchanged. The rules for the kept values are also tested
 * alone, without a database, through keptValuesOf().
 */
#include "customers/customer_merge.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "customer_fixture.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/child_processes.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

// Called K in the comments below; D is kAway, the customer whose number disappears.
constexpr int64_t kKept = 100;
constexpr int64_t kAway = 200;
constexpr int kYearBefore = 2003;  // before D's entry year
constexpr int kYearAfter = 2012;

// Amounts are written as text so that they stay exact decimals; a mistyped one throws instead of
// passing as some other value.
Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

class CustomerMergeTest : public testing::CustomerTest {
protected:
    // Starts the session on the first call and returns the same one afterwards. installation() has
    // to run before that. When m_rig has been set back to null, the next call starts a new
    // session, which the kill test relies on.
    core::Session& session() {
        if (m_rig == nullptr) {
            m_rig = &start();
        }
        return *m_rig->session;
    }
    // Does not start anything itself, so session() must have been called before; plant() does so.
    platform::ScriptedUi& ui() { return m_rig->ui; }

    /// K and D, two archive years, and a row naming D in every table the merge rewrites
    /// (every customer-number field of it set to D).
    void plant() {
        installation();
        addCustomer({{"custnum", Value(kKept)},
                     {"lastname", Value("KEPT")},
                     {"custtype", Value("O")},
                     {"gross", Value(money("100.00"))},
                     {"ord_freq", Value(int64_t{2})},
                     {"balance", Value(money("20.00"))},
                     {"lastodate", Value(Date(2004, 3, 1))},
                     {"last_ad", Value("KAD")},
                     {"custadvert", Value("KADV")},
                     {"entdate", Value(Date(2001, 1, 1))}});
        // The values are chosen so that the source of each result can be told: D has the later
        // order date but type P and a negative balance, so a correct merge takes last_ad from D
        // and the type from K.
        addCustomer({{"custnum", Value(kAway)},
                     {"lastname", Value("AWAY")},
                     {"custtype", Value("P")},
                     {"gross", Value(money("50.00"))},
                     {"ord_freq", Value(int64_t{1})},
                     {"archgross", Value(money("7.50"))},
                     {"archodrfrq", Value(int64_t{3})},
                     {"balance", Value(money("-5.00"))},
                     {"lastodate", Value(Date(2004, 5, 1))},
                     {"last_ad", Value("DAD")},
                     {"custadvert", Value("DADV")},
                     {"entdate", Value(Date(2010, 6, 1))}});
        // These rows create the archive years and go in before mergeTargets() is asked, so that
        // its answer includes both.
        for (int year : {kYearBefore, kYearAfter}) {
            addArchivedRow(year, "orders", {{"ordernum", Value(int64_t{year})}});
            addArchivedRow(year, "items", {{"ordernum", Value(int64_t{year})}});
        }
        // The rows come from the merge's own list, so a table added to the merge is planted here
        // without further work. Whether that list is complete is the concern of the registry test.
        for (const MergeTarget& target : mergeTargets(session())) {
            std::vector<std::pair<std::string, Value>> fields;
            for (const std::string& field : target.fields) {
                fields.emplace_back(field, Value(kAway));
            }
            // Year 0 stands for the current data set, other years for an archive folder.
            platform::Database& db =
                target.year == 0 ? data() : *store().yearFolder("maindata", target.year);
            appendRow(db, target.table, fields);
        }
        // A deleted row naming D is rewritten too, so a recall never brings D back.
        appendRow(data(), "custcmts", {{"custnum", Value(kAway)}, {"custcmtnum", Value(77)}});
        // The comment number 77 tells this row from the custcmts row planted by the loop above,
        // which has to stay undeleted.
        auto comments = data().open(*m_registry.find("custcmts"), "custcmts_delete");
        for (comments->goTop(); !comments->eof(); comments->skip()) {
            if (comments->get("custcmtnum").integer() == 77) {
                comments->deleteRecord();
                break;
            }
        }
    }

    /// Rows of a stored table whose field holds the number, deleted ones too.
    int64_t naming(const MergeTarget& target, const std::string& field, int64_t custnum) {
        platform::Database& db =
            target.year == 0 ? data() : *store().yearFolder("maindata", target.year);
        // Plain SQL on the __all table sees deleted rows as well. Table and field names are put
        // into the text because a placeholder can stand only for a value. Without a result the
        // count is -1, which fails both the "none left" and the "at least one" checks.
        return db.connection()
            .queryInt("SELECT COUNT(*) FROM " + db.qualified(target.physical + "__all") +
                          " WHERE " + field + " = ?",
                      {Value(custnum)})
            .value_or(-1);
    }

    /// Every stored row of every rewritten table and of `cust` and the queue, as text.
    std::string snapshot() {
        std::vector<std::string> tables;
        for (const MergeTarget& target : mergeTargets(session())) {
            tables.push_back(target.physical);
        }
        // The merge also writes the kept values to cust and can mark the queue, so both belong in
        // the comparison.
        tables.emplace_back("cust");
        tables.emplace_back("potential_duplicates");
        std::string out;
        platform::Database& db = data();
        for (const std::string& table : tables) {
            // A fixed row order is needed, or two snapshots of the same data could differ.
            auto statement = db.connection().prepare(
                "SELECT * FROM " + db.qualified(table + "__all") + " ORDER BY _recno");
            out += table + ":";
            while (statement->step()) {
                for (int c = 0; c < statement->columnCount(); ++c) {
                    // The bar keeps neighbouring columns apart: 1 and 23 would otherwise read the
                    // same as 12 and 3.
                    out += statement->columnText(c) + "|";
                }
                out += "\n";
            }
        }
        return out;
    }

    // Null until session() is first called. It must be cleared before the sessions are, or it
    // would point at a rig that is gone.
    testing::SessionRig* m_rig = nullptr;
};

TEST_P(CustomerMergeTest, EveryRowNamingTheMergedAwayCustomerNamesTheKeptOne) {
    plant();
    const std::vector<MergeTarget> targets = mergeTargets(session());
    // Both archive years are rewritten, the one before D's entry year too.
    std::set<int> years;
    for (const MergeTarget& target : targets) {
        years.insert(target.year);
    }
    EXPECT_EQ(years, (std::set<int>{0, kYearBefore, kYearAfter}));
    ASSERT_EQ(mergeCustomers(session(), {.kept = kKept, .away = kAway, .first = kKept}),
              MergeOutcome::Merged);
    for (const MergeTarget& target : targets) {
        for (const std::string& field : target.fields) {
            // The two checks work together: none left for D could also mean that the rows were
            // deleted, so at least one must now name K.
            EXPECT_EQ(naming(target, field, kAway), 0) << target.physical << "." << field;
            EXPECT_GE(naming(target, field, kKept), 1) << target.physical << "." << field;
        }
    }
    // D's own row is gone from cust, and the merge has let go of its record locks.
    EXPECT_TRUE(rows("cust", {"custnum"}) == std::vector<std::string>{"100"});
    EXPECT_EQ(session().locks().recordLockCount(), 0);
}

TEST_P(CustomerMergeTest, TheRegistryListsEveryTableWithACustomerNumber) {
    installation();
    const std::vector<std::string> merged = mergedTables(m_registry);
    // Compares without regard to case, since table names are not written in one style, as
    // Requested_Refund_Letters shows.
    const auto has = [&](std::string_view name) {
        return std::any_of(merged.begin(), merged.end(), [&](const std::string& m) {
            return platform::upper(m) == platform::upper(name);
        });
    };
    std::set<std::string> exclusions;
    // An exclusion must name a table the registry knows, must not be merged as well, and must give
    // its reason.
    for (const MergeExclusion& exclusion : mergeExclusions()) {
        exclusions.insert(platform::upper(exclusion.table));
        EXPECT_NE(m_registry.find(exclusion.table), nullptr) << exclusion.table;
        EXPECT_FALSE(has(exclusion.table)) << exclusion.table;
        EXPECT_FALSE(exclusion.reason.empty());
    }
    // Guards against forgotten tables: a new data set table with one of the customer number fields
    // fails here until it is either merged or excluded with a reason.
    for (const platform::TableSchema* schema : m_registry.tables(platform::DatabaseKind::DataSet)) {
        const bool numbered =
            std::any_of(customerNumberFields().begin(), customerNumberFields().end(),
                        [&](const std::string& field) { return schema->field(field) != nullptr; });
        if (numbered) {
            EXPECT_TRUE(has(schema->name()) || exclusions.contains(platform::upper(schema->name())))
                << schema->name() << " is neither merged nor excluded";
        }
    }
    // The tables the merge used to miss are in the list; the payment tables hold no number.
    for (const char* name :
         {"catalogs_sent_to_custs", "ccbatch", "custcmts", "orders", "payment_on_account",
          "qmrk_batch_doc_list", "ticklers", "orvlcust", "clubs", "demographics", "demograf",
          "cc_info", "prbatch", "eventtrk", "Requested_Refund_Letters",
          "replenishment_club_exceptions", "bo_release_log", "ccbatdel"}) {
        EXPECT_TRUE(has(name)) << name;
    }
    for (const char* name : {"payments", "giftcert"}) {
        EXPECT_FALSE(has(name)) << name;
    }
    // Every listed table of client 0 is rewritten in the fixture's data set.
    std::set<std::string> live;
    // Archive years are left out, since the question here is what the merge covers in the current
    // data set.
    for (const MergeTarget& target : mergeTargets(session())) {
        if (target.year == 0) {
            live.insert(platform::upper(target.table));
        }
    }
    for (const std::string& name : merged) {
        // Tables with another client code are passed over; the live list is not required to hold
        // them. The names come from the registry's own list, so the lookup is used without a null
        // check.
        if (m_registry.find(name)->def().clientCode == 0) {
            EXPECT_TRUE(live.contains(platform::upper(name))) << name;
        }
    }
}

TEST_P(CustomerMergeTest, OneRowTablesAndKnownCardsAreNotDoubled) {
    plant();
    // plant() has already given D a row in this table, so now both customers have one and only one
    // may remain.
    addDataRow("demographics", {{"custnum", Value(kKept)}});
    addDataRow("cc_info", {{"custnum", Value(kKept)}, {"cardnum_hmac", Value("HASH1")}});
    addDataRow("cc_info", {{"custnum", Value(kAway)}, {"cardnum_hmac", Value("HASH1")}});
    // D now holds three cards, the blank one from plant(), HASH1 and HASH2, while K holds HASH1.
    // Three rows must be left after the merge, not four.
    addDataRow("cc_info", {{"custnum", Value(kAway)}, {"cardnum_hmac", Value("HASH2")}});
    ASSERT_EQ(mergeCustomers(session(), {.kept = kKept, .away = kAway, .first = kKept}),
              MergeOutcome::Merged);
    // K's answers stand; D's demograf moves, since K has none there.
    EXPECT_EQ(rows("demographics", {"custnum"}), std::vector<std::string>{"100"});
    EXPECT_EQ(rows("demograf", {"custnum"}), std::vector<std::string>{"100"});
    // The card K already holds is dropped; D's other cards move (the blank one too).
    std::vector<std::string> cards = rows("cc_info", {"custnum", "cardnum_hmac"});
    // The order of the cards is not part of the rule, so they are sorted before comparing.
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<std::string>{"100|", "100|HASH1", "100|HASH2"}));
}

// One row of the rule table. The two sides, keptFirst and client are the input; the fields from
// gross down are the expected result. keptFirst says that the kept customer is the left one of the
// pair.
struct ValuesCase {
    const char* name;
    MergeSide kept;
    MergeSide away;
    bool keptFirst;
    int client;
    const char* gross;
    const char* balance;
    const char* avgtotal;
    Date lastodate;
    const char* last_ad;
    const char* custtype;
    const char* custadvert;
};

// The last three arguments are all plain text, so the compiler will not notice if they are
// swapped: last ad, type, then advert. Fields of MergeSide not set here keep their defaults.
MergeSide side(const char* gross, int64_t freq, const char* balance, Date last, const char* ad,
               const char* type, const char* advert) {
    MergeSide s;
    s.gross = money(gross);
    s.ord_freq = freq;
    s.balance = money(balance);
    s.lastodate = last;
    s.last_ad = ad;
    s.custtype = type;
    s.custadvert = advert;
    return s;
}

// Needs no installation or session, because keptValuesOf() works on the two sides alone.
class KeptValuesTest : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(KeptValuesTest, FollowTheRules) {
    const ValuesCase& c = GetParam();
    const KeptValues v = keptValuesOf(c.kept, c.away, c.keptFirst, c.client, Date(2024, 3, 5));
    // Gross and balance are plain sums, and a negative balance counts as such: 20.00 and -5.00
    // give 15.00.
    EXPECT_EQ(v.gross, money(c.gross));
    EXPECT_EQ(v.balance, money(c.balance));
    // The summed gross divided by the summed order count, rounded to cents: 10.01 over 3 orders
    // gives 3.34. With a count of zero the gross itself is the average, so 150.00 stays 150.00 and
    // no division by zero occurs.
    EXPECT_EQ(v.avgtotal, money(c.avgtotal));
    EXPECT_EQ(v.lastodate, c.lastodate);
    // Comes from the side with the later order date, whichever is kept. On equal dates the left
    // customer decides, so with keptFirst false the result is D's ad.
    EXPECT_EQ(v.last_ad, c.last_ad);
    // O wins if either side has it, and a positive gross turns P into O even when both sides are
    // P. A kept S stays S beside a P.
    EXPECT_EQ(v.custtype, c.custtype);
    // The kept customer's value normally stands. For client 42, 8525A on the side merged away or
    // F1 on the kept side gives BOTH, while 852 is too short to count. Client 7 with 8525A keeps
    // XY.
    EXPECT_EQ(v.custadvert, c.custadvert);
    // The revision date is the day passed in, not a date from either customer.
    EXPECT_EQ(v.revdate, Date(2024, 3, 5));
}

// Two days are enough for the date rule: one side later, the other side later, or both on the same
// day for a tie.
const Date kMarch{2004, 3, 1};
const Date kMay{2004, 5, 1};

// In LaterDateWins, 10 and 20 add up to 30 over two orders, so the average is 15. D's May date
// beats K's March, so the ad is D, yet the advert stays KA because it does not follow the date.
// KeptLaterWins swaps the dates and sets keptFirst to false, showing that the left side counts
// only in a tie.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptValuesTest,
    ::testing::Values(ValuesCase{"LaterDateWins", side("10", 1, "20.00", kMarch, "K", "O", "KA"),
                                 side("20", 1, "-5.00", kMay, "D", "O", "DA"), true, 0, "30",
                                 "15.00", "15", kMay, "D", "O", "KA"},
                      ValuesCase{"KeptLaterWins", side("10", 1, "0", kMay, "K", "O", "KA"),
                                 side("20", 1, "0", kMarch, "D", "O", "DA"), false, 0, "30", "0",
                                 "15", kMay, "K", "O", "KA"},
                      ValuesCase{"TieGoesToTheLeftKept", side("0", 0, "0", kMay, "K", "P", "KA"),
                                 side("0", 0, "0", kMay, "D", "P", "DA"), true, 0, "0", "0", "0",
                                 kMay, "K", "P", "KA"},
                      ValuesCase{"TieGoesToTheLeftMergedAway",
                                 side("0", 0, "0", kMay, "K", "P", "KA"),
                                 side("0", 0, "0", kMay, "D", "P", "DA"), false, 0, "0", "0", "0",
                                 kMay, "D", "P", "KA"},
                      ValuesCase{"GrossWithoutCount", side("150.00", 0, "0", kMay, "K", "P", "KA"),
                                 side("0", 0, "0", Date(), "", "P", "DA"), true, 0, "150.00", "0",
                                 "150.00", kMay, "K", "O", "KA"},
                      ValuesCase{"AnOrderedCustomerStaysOrdered",
                                 side("0", 0, "0", Date(), "", "P", "KA"),
                                 side("0", 0, "0", Date(), "", "O", "DA"), true, 0, "0", "0", "0",
                                 Date(), "", "O", "KA"},
                      ValuesCase{"ShipToKeepsItsType", side("0", 0, "0", Date(), "", "S", "KA"),
                                 side("0", 0, "0", Date(), "", "P", "DA"), true, 0, "0", "0", "0",
                                 Date(), "", "S", "KA"},
                      ValuesCase{"AverageRounded", side("10.00", 2, "0", Date(), "", "O", "KA"),
                                 side("0.01", 1, "0", Date(), "", "O", "DA"), true, 0, "10.01", "0",
                                 "3.34", Date(), "", "O", "KA"},
                      ValuesCase{"Client42With8525", side("0", 0, "0", Date(), "", "P", "XY"),
                                 side("0", 0, "0", Date(), "", "P", "8525A"), true, 42, "0", "0",
                                 "0", Date(), "", "P", "BOTH"},
                      ValuesCase{"Client42WithF", side("0", 0, "0", Date(), "", "P", "F1"),
                                 side("0", 0, "0", Date(), "", "P", "AB"), false, 42, "0", "0", "0",
                                 Date(), "", "P", "BOTH"},
                      ValuesCase{"Client42OtherKeys", side("0", 0, "0", Date(), "", "P", "852"),
                                 side("0", 0, "0", Date(), "", "P", "AB"), true, 42, "0", "0", "0",
                                 Date(), "", "P", "852"},
                      ValuesCase{"OtherClient8525", side("0", 0, "0", Date(), "", "P", "XY"),
                                 side("0", 0, "0", Date(), "", "P", "8525A"), true, 7, "0", "0",
                                 "0", Date(), "", "P", "XY"}),
    [](const ::testing::TestParamInfo<ValuesCase>& info) { return std::string(info.param.name); });

// Checks that the values reach the stored row, from the two customers in plant(); the rules
// themselves are covered by KeptValuesTest.
TEST_P(CustomerMergeTest, TheKeptRowGetsTheSummedValues) {
    plant();
    ASSERT_EQ(mergeCustomers(session(), {.kept = kKept, .away = kAway, .first = kKept}),
              MergeOutcome::Merged);
    EXPECT_EQ(customerField(kKept, "gross").decimal(), money("150.00"));
    EXPECT_EQ(customerField(kKept, "balance").decimal(), money("15.00"));
    // K has no archive figures of its own, so D's 7.50 and 3 come through unchanged.
    EXPECT_EQ(customerField(kKept, "archgross").decimal(), money("7.50"));
    EXPECT_EQ(customerField(kKept, "ord_freq").integer(), 3);
    EXPECT_EQ(customerField(kKept, "archodrfrq").integer(), 3);
    // 150.00 over 2 + 1 orders. The archive gross and count stay out of it; with them the result
    // would be 157.50 over 6.
    EXPECT_EQ(customerField(kKept, "avgtotal").decimal(), money("50.00"));
    EXPECT_EQ(customerField(kKept, "lastodate").date(), Date(2004, 5, 1));
    EXPECT_EQ(platform::rtrim(customerField(kKept, "last_ad").text()), "DAD");
    EXPECT_EQ(platform::rtrim(customerField(kKept, "custtype").text()), "O");
    EXPECT_EQ(customerField(kKept, "revdate").date(), Date(2024, 3, 5));
    EXPECT_EQ(platform::rtrim(customerField(kKept, "custadvert").text()), "KADV");
}

TEST_P(CustomerMergeTest, AFailureAfterTheSixthTableChangesNothing) {
    plant();
    const std::string before = snapshot();
    int reached = 0;
    // The afterTable hook is called with the number of tables done so far, which lets the test
    // stop the merge at a point where some tables have already been rewritten.
    const MergeOutcome outcome = mergeCustomers(
        session(), {.kept = kKept,
                    .away = kAway,
                    .first = kKept,
                    .markQueue = true,
                    .afterTable = [&](const std::string&, int done) {
                        // Noted before the throw, so a final value of 6 shows that the merge did
                        // not go on to another table after the failure.
                        reached = done;
                        if (done == 6) {
                            throw platform::StoreError(platform::StoreErrorCode::Engine,
                                                       "injected failure");
                        }
                    }});
    EXPECT_EQ(outcome, MergeOutcome::Failed);
    EXPECT_EQ(reached, 6);
    EXPECT_NE(ui().lastMessage().find("Data was NOT merged!"), std::string::npos);
    // Six tables had been processed, so an equal snapshot means that their changes were rolled
    // back.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(session().locks().recordLockCount(), 0);
}

TEST_P(CustomerMergeTest, ARowHeldByAnotherSessionRefusesTheMerge) {
    plant();
    // A pending queue entry for this pair, so that markQueue has a row to mark. It must stay
    // unprocessed after the refused merge and change only with the successful one.
    addDataRow(
        "potential_duplicates",
        {{"primecust", Value(kKept)}, {"dupcust", Value(kAway)}, {"processed", Value(false)}});
    const std::string before = snapshot();
    testing::SessionRig& other = start("DEF");
    // The second session opens orders under its own alias and there filters down to D's order, the
    // row that the merge must rewrite.
    std::unique_ptr<platform::Table> orders =
        core::openDataSetApart(*other.session, "orders", "_other");
    orders->setFilter(platform::TableFilter{
        .conditions = {{"custnum", platform::Comparison::Equal, Value(kAway)}}});
    orders->goTop();
    ASSERT_FALSE(orders->eof());
    const int64_t recno = orders->recno();
    // Nobody else holds the row yet, so a single attempt must succeed; otherwise the rest of the
    // test would prove nothing.
    ASSERT_TRUE(orders->lock({.attempts = 1}));
    EXPECT_EQ(mergeCustomers(session(),
                             {.kept = kKept, .away = kAway, .first = kKept, .markQueue = true}),
              MergeOutcome::Locked);
    const std::vector<std::string> messages = ui().messages(platform::MessageKind::Message);
    // The lock text is the message before the last one. Without this check a shorter list would
    // make size() - 2 wrap round, as the type is unsigned.
    ASSERT_GE(messages.size(), 2u);
    const std::string& lockText = messages[messages.size() - 2];
    EXPECT_NE(lockText.find("Trying to lock table: orders"), std::string::npos) << lockText;
    // The message also gives the record number, padded to ten places, so the operator can tell
    // which row is held.
    EXPECT_NE(lockText.find(platform::padLeft(std::to_string(recno), 10)), std::string::npos);
    EXPECT_EQ(snapshot(), before);
    // Locks the merge took before it met the held row must be released too.
    EXPECT_EQ(session().locks().recordLockCount(), 0);
    // Once the row is let go the merge goes through.
    orders->unlock();
    // The same request again, with just the foreign lock gone, so that lock was the sole reason
    // for the refusal.
    EXPECT_EQ(mergeCustomers(session(),
                             {.kept = kKept, .away = kAway, .first = kKept, .markQueue = true}),
              MergeOutcome::Merged);
    EXPECT_EQ(rows("potential_duplicates", {"processed"}), std::vector<std::string>{".T."});
}

TEST_P(CustomerMergeTest, ACustomerHeldElsewhereIsNotMerged) {
    plant();
    const std::string before = snapshot();
    testing::SessionRig& other = start("DEF");
    // Here the customer row itself is held, not a row that refers to it, so the refusal names the
    // customer instead of a table.
    platform::Table* cust = other.session->area("cust");
    ASSERT_TRUE(cust->seek(Value(kAway), platform::SeekMode::Exact));
    ASSERT_TRUE(cust->lock({.attempts = 1}));
    // This entry point reports only success or failure; the reason is in the message.
    EXPECT_FALSE(l_Automerge(session(), kKept, kAway));
    EXPECT_EQ(ui().lastMessage(), "Customer 200 could not be locked. Data was NOT merged!");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(session().locks().recordLockCount(), 0);
}

struct RefusedCase {
    const char* name;
    int64_t kept;
    int64_t away;
};

TEST_P(CustomerMergeTest, MissingOrEqualNumbersChangeNothing) {
    plant();
    const std::string before = snapshot();
    // Three requests that must be turned down: no kept number, a customer merged into itself, and
    // a number not on file. The outcome is the same for each, so only the message tells them
    // apart.
    for (const RefusedCase& c : {RefusedCase{"zero", 0, kAway}, RefusedCase{"same", kKept, kKept},
                                 RefusedCase{"missing", kKept, 999}}) {
        EXPECT_EQ(mergeCustomers(session(), {.kept = c.kept, .away = c.away, .first = c.kept}),
                  MergeOutcome::Missing)
            << c.name;
    }
    const std::vector<std::string> expected = {
        "Customer 200 cannot be merged into customer 0. Data was NOT merged!",
        "Customer 100 cannot be merged into customer 100. Data was NOT merged!",
        "Customer # 999 is no longer on file. Data was NOT merged!"};
    // The whole list is compared, so each refusal gives exactly one message, in the order of the
    // cases.
    EXPECT_EQ(ui().messages(platform::MessageKind::Message), expected);
    EXPECT_EQ(snapshot(), before);
}

// A workstation killed in the middle of a merge leaves every table as it was; the merge
// run again afterwards goes through.
TEST_P(CustomerMergeTest, AKillMidMergeLeavesNothingHalfDone) {
    plant();
    const std::string before = snapshot();
    // Everything that uses the store is dropped before the fork, the pointer and sessions first
    // and the store last. An open database connection must not be shared by two processes.
    m_rig = nullptr;
    m_sessions.clear();
    m_store.reset();
    // Worked out before the fork because the child sets up its session by hand, without the
    // fixture's start().
    const std::string datadir = m_config.home.string() + "/data/maindata";
    // Created before the fork so that parent and child share it: the child reports through it and
    // the parent waits on it.
    testing::KillPoint point;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child builds its own store, context and session, and so opens its own connections.
        // The clock is fixed to a set day, which keeps the run repeatable.
        platform::ScriptedUi childUi;
        platform::FixedClock clock{platform::DateTime(Date(2024, 3, 5), 14, 7, 9)};
        platform::Context context(std::make_unique<platform::Store>(m_registry, m_config), childUi,
                                  clock);
        core::Session s(context);
        s.dataSet.datadir = datadir;
        s.dataSet.tempdir = (context.store().config().workstation / "temp").string();
        std::filesystem::create_directories(s.dataSet.tempdir);
        (void)mergeCustomers(s, {.kept = kKept,
                                 .away = kAway,
                                 .first = kKept,
                                 .afterTable = [&](const std::string&, int done) {
                                     // Stops after the sixth table, the same point as in the
                                     // injected failure test, but here no code of the merge gets a
                                     // chance to clean up.
                                     if (done == 6) {
                                         point.reached();
                                     }
                                 }});
        // _exit() skips the destructors and exit handlers that the child inherited from the test
        // program.
        _exit(3);  // never reached: the parent kills the merge first
    }
    ASSERT_TRUE(point.killAt(pid));
    // A new store on the same configuration, as after a restart; what the killed process left
    // behind has to be undone by the time the snapshot reads the tables.
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    EXPECT_EQ(snapshot(), before);
    // session() starts a new rig here, as m_rig was cleared above. The merge going through also
    // shows that no lock of the killed process is still in the way.
    ASSERT_EQ(mergeCustomers(session(), {.kept = kKept, .away = kAway, .first = kKept}),
              MergeOutcome::Merged);
    for (const MergeTarget& target : mergeTargets(session())) {
        for (const std::string& field : target.fields) {
            EXPECT_EQ(naming(target, field, kAway), 0) << target.physical << "." << field;
        }
    }
}

// Covers only the tests that need a database; KeptValuesTest has its own list of cases above.
QUORVANE_INSTANTIATE_ENGINES(CustomerMergeTest);

}  // namespace
}  // namespace quorvane::customers
