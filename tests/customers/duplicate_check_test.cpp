/*
 * Tests the search for duplicate customers from the scan to the review and the clean-up of the
 * queue. A scan takes customers one by one as primes, looks up candidates for each, and either
 * merges a candidate at once or writes a primecust|dupcust row to potential_duplicates. The review
 * then walks those rows, and its close deletes the ones marked processed. Most tests pass
 * recordingSteps, which notes merges and reviews in fixture members, while later ones use the real
 * merge. Screens and questions are scripted, so an expectation must be set before the call that
 * meets it.
 */
#include "customers/duplicate_check.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "customer_fixture.h"
#include "customers/merge_screens.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/child_processes.h"

namespace quorvane::customers {
namespace {

using core::ReportRange;
using platform::Date;
using platform::Table;
using platform::Value;
using testing::Fields;

// Must agree with the sessions' own date: the criteria screen is expected to open on it, and
// customers added without an entdate are expected to fall in a range of this one day.
const Date kToday(2024, 3, 5);

/// A customer of the cases: number, last name, address, ZIP code and what else it sets.
struct Customer {
    int64_t custnum;
    const char* lastname;
    const char* addr;
    const char* zipcode;
    Fields more = {};
};

// One row of the scan table. A case that leaves out the later members scans today without a source
// key filter or automatic merge, and expects nothing queued and nothing merged.
struct ScanCase {
    const char* name;
    std::vector<Customer> customers;
    DuplicatePreferences preferences = {};
    DuplicateCriteria criteria = {ReportRange::Today, {kToday, kToday}, "", false};
    std::vector<std::pair<int64_t, int64_t>> notDuplicates = {};
    // In the order the scan writes them: by prime, then by candidate. A mutual pair takes two
    // rows, 1|2 and 2|1.
    std::vector<std::string> queue = {};   // primecust|dupcust
    std::vector<std::string> merged = {};  // kept<away
};

// Gives a braced list the type Fields, so single fields of several lists can be put together:
// with({card1[0], inactive[0]}) is a card holder who is inactive.
Fields with(Fields fields) {
    return fields;
}

// The same criteria as the ScanCase default, with the automatic merge switched on.
DuplicateCriteria automatic() {
    return {ReportRange::Today, {kToday, kToday}, "", true};
}

class DuplicateCheckTest : public testing::CustomerTest {
protected:
    // Starts the session on first use and opens potential_duplicates in it; later calls return the
    // same session. A test that wants a new one must set m_rig back to null.
    core::Session& session() {
        if (m_rig == nullptr) {
            m_rig = &start();
            core::OPENTABLE(*m_rig->session, "potential_duplicates",
                            m_rig->session->dataSet.datadir);
        }
        return *m_rig->session;
    }
    // Calls session() first because m_rig is null until then. screens() does the same.
    platform::ScriptedUi& ui() {
        (void)session();
        return m_rig->ui;
    }
    platform::ScriptedScreens& screens() {
        (void)session();
        return m_rig->screens;
    }

    // Empties the table with one SQL statement on its "__all" name instead of deleting record by
    // record through a Table, so a scan case starts with no rows from the one before.
    void clearTable(const std::string& table) {
        platform::Database& db = data();
        db.connection().exec("DELETE FROM " +
                             db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
    }

    // Gives customers the same first name, city, state, source key and revision date, so two of
    // them differ only in what the case states. That lets a case test one rule at a time.
    void add(const Customer& c) {
        Fields fields{{"custnum", Value(c.custnum)},       {"lastname", Value(c.lastname)},
                      {"firstname", Value("PAT")},         {"addr", Value(c.addr)},
                      {"city", Value("SPRINGFIELD")},      {"state", Value("IL")},
                      {"zipcode", Value(c.zipcode)},       {"custadvert", Value("AD1")},
                      {"revdate", Value(Date(2024, 1, 1))}};
        // Appended after the defaults, so a field such as city or custadvert can occur twice in
        // the list. The cases count on the later value winning.
        for (const auto& field : c.more) {
            fields.push_back(field);
        }
        (void)addCustomer(fields);
    }

    // The preferences live in two tables: rmv_addr2 and subst_addr in datacfg, use_cconly in
    // settings_merge_purge. The length written is storedSubstAddr; p.substAddr is not read here.
    void setPreferences(const DuplicatePreferences& p, int64_t storedSubstAddr) {
        setDataCfg({{"rmv_addr2", Value(p.rmvAddr2)}, {"subst_addr", Value(storedSubstAddr)}});
        auto settings = data().open(*m_registry.find("settings_merge_purge"), "smp_set");
        settings->goTop();
        // replace writes to the current record, so an empty settings table needs a row first.
        if (settings->eof()) {
            (void)settings->appendBlank();
        }
        settings->replace("use_cconly", Value(p.useCcOnly));
    }

    /// Steps whose automatic merge records the pair and deletes the merged-away customer,
    /// as the merge leaves it, and whose review records each pair shown.
    DuplicateCheckSteps recordingSteps() {
        DuplicateCheckSteps steps;
        // The steps capture this and write to the fixture's vectors, so they must not outlive the
        // test that made them.
        steps.automerge = [this](core::Session& s, int64_t kept, int64_t away) {
            m_merged.push_back(std::to_string(kept) + "<" + std::to_string(away));
            Table* cust = s.area("cust");
            (void)cust->setOrder("custnum");
            // seek looks the number up in the current order, hence setOrder before it. Deleting
            // the record matters to the scan: a customer merged away must not turn up later as a
            // prime or candidate.
            if (cust->seek(Value(away), platform::SeekMode::Exact)) {
                cust->deleteRecord();
            }
            // True reports the merge as done. The scan cases compare result.merged with the number
            // of pairs noted here.
            return true;
        };
        steps.review = [this](core::Session&, int64_t left, int64_t right) {
            m_reviewed.push_back(std::to_string(left) + "," + std::to_string(right));
            // The pair is noted before the comparison, so m_stopAt = 3 ends the walk on the third
            // pair shown, with that pair in the list. The size is at least 1 here, which is why 0
            // cannot match.
            return m_stopAt == m_reviewed.size() ? MergeScreenEnd::Stopped : MergeScreenEnd::Closed;
        };
        return steps;
    }

    std::vector<std::string> queue() {
        return rows("potential_duplicates", {"primecust", "dupcust"});
    }

    // Writes a queue row without a scan, so a test can make rows a scan would not, such as one for
    // a customer who is not on file or one already processed.
    void addQueueRow(int64_t prime, Date prevdate, int64_t dup, Date drevdate,
                     bool processed = false) {
        addDataRow("potential_duplicates", {{"primecust", Value(prime)},
                                            {"prevdate", Value(prevdate)},
                                            {"dupcust", Value(dup)},
                                            {"drevdate", Value(drevdate)},
                                            {"processed", Value(processed)}});
    }

    // Points at a rig the fixture holds, so it must be cleared before m_sessions is; otherwise
    // session() would take a dead rig for a live one.
    testing::SessionRig* m_rig = nullptr;
    std::vector<std::string> m_merged;
    std::vector<std::string> m_reviewed;
    size_t m_stopAt = 0;  // the review stops at this pair (1, 2, ...); 0 never
};

// --- the scan --------------------------------------------------------------------------------

TEST_P(DuplicateCheckTest, TheScanQueuesAndMergesByTheCandidateRuleAndItsCases) {
    // An inactive customer can be a prime but not a candidate. In the card-only case customer 3
    // yields 3|1 and 3|2, yet there is no 1|3 or 2|3.
    const Fields inactive{{"active", Value(false)}};
    // With useCcOnly the shared card hash alone makes a pair: SMITH and BROWN match in spite of
    // different names and addresses, while customer 4, who has no card, gets no candidates
    // although the name and address equal those of customer 1.
    const Fields card1{{"cardnum_hmac", Value("HASH-ONE")}};
    // Lies outside the Today range, so its holder is not examined as a prime but can still be
    // found as a candidate, and even merged away.
    const Fields oldEntry{{"entdate", Value(Date(2020, 6, 1))}};
    // Without the card rule, a candidate shares the Soundex code of the last name, the first five
    // ZIP digits and the first substAddr characters of the address, in any case. So "1234A St" and
    // "1234B St" pair up at 4 and not at 5. The automatic merge asks for more: a candidate whose
    // city or second address line differs is queued instead, unless rmv_addr2 takes that line out
    // of the comparison.
    const std::vector<ScanCase> cases = {
        {"Soundex pair SMITH and smyth, empty subst_addr",
         {{1, "SMITH", "12 Oak St", "12345"}, {2, "smyth", "12 oAK Rd", "12345"}},
         {.substAddr = 0},
         {ReportRange::Today, {kToday, kToday}, "", false},
         {},
         {"1|2", "2|1"}},
        {"Another Soundex code is no candidate",
         {{1, "SMITH", "12 Oak St", "12345"}, {2, "JONES", "12 Oak St", "12345"}}},
        {"ZIP+4 extensions differ",
         {{1, "SMITH", "12 Oak St", "12345-1111"}, {2, "SMITH", "12 Oak St", "12345-2222"}},
         {},
         {ReportRange::Today, {kToday, kToday}, "", false},
         {},
         {"1|2", "2|1"}},
        {"Another five-digit ZIP is no candidate",
         {{1, "SMITH", "12 Oak St", "12345"}, {2, "SMITH", "12 Oak St", "12346"}}},
        {"Fifth address character differs, N 4",
         {{1, "SMITH", "1234A St", "12345"}, {2, "SMITH", "1234B St", "12345"}},
         {.substAddr = 4},
         {ReportRange::Today, {kToday, kToday}, "", false},
         {},
         {"1|2", "2|1"}},
        {"Fifth address character differs, N 5",
         {{1, "SMITH", "1234A St", "12345"}, {2, "SMITH", "1234B St", "12345"}},
         {.substAddr = 5}},
        {"Card only: no card, no candidates; an inactive card holder is none",
         {{1, "SMITH", "12 Oak St", "12345", card1},
          {2, "BROWN", "9 Elm St", "99999", card1},
          {3, "GREEN", "1 Ash St", "55555", with({card1[0], inactive[0]})},
          {4, "SMITH", "12 Oak St", "12345"}},
         {.useCcOnly = true},
         {ReportRange::Today, {kToday, kToday}, "", false},
         {},
         {"1|2", "2|1", "3|1", "3|2"}},
        {"Card only with the automatic merge merges every active card holder",
         {{1, "SMITH", "12 Oak St", "12345", card1},
          {2, "BROWN", "9 Elm St", "99999", card1},
          {3, "GREEN", "1 Ash St", "55555", with({card1[0], inactive[0], oldEntry[0]})},
          {4, "WHITE", "2 Fir St", "44444", with({card1[0], oldEntry[0]})}},
         {.useCcOnly = true},
         automatic(),
         {},
         {},
         {"1<2", "1<4"}},
        {"Automatic merge: address line 2 counts without rmv_addr2",
         {{1, "SMITH", "12 Oak St", "12345", {{"addr2", Value("APT 1")}}},
          {2, "SMITH", "12 Oak St", "12345", {{"addr2", Value("APT 2")}}}},
         {},
         automatic(),
         {},
         {"1|2", "2|1"}},
        {"Automatic merge: rmv_addr2 leaves address line 2 out",
         {{1, "SMITH", "12 Oak St", "12345", {{"addr2", Value("APT 1")}}},
          {2, "SMITH", "12 Oak St", "12345", {{"addr2", Value("APT 2")}}}},
         {.rmvAddr2 = true},
         automatic(),
         {},
         {},
         {"1<2"}},
        {"Automatic merge: exact in any case; the lowest number absorbs; outside the range too",
         {{1, "SMITH", "12 Oak St", "12345"},
          {2, "smith", "12 OAK ST", "12345", {{"firstname", Value("pat")}}},
          {3, "SMITH", "12 Oak St", "12345", oldEntry},
          {4, "SMITH", "12 Oak St", "12345", {{"city", Value("SHELBYVILLE")}}}},
         {},
         automatic(),
         {},
         {"1|4", "4|1"},
         {"1<2", "1<3"}},
        {"not_duplicates holds the pair as (2, 1)",
         {{1, "SMITH", "12 Oak St", "12345"},
          {2, "SMITH", "12 Oak St", "12345"},
          {3, "SMITH", "12 Oak St", "12345"}},
         {},
         {ReportRange::Today, {kToday, kToday}, "", false},
         {{2, 1}},
         {"1|3", "2|3", "3|1", "3|2"}},
        {"A candidate with a nodedupe source key is never queued nor merged",
         {{1, "SMITH", "12 Oak St", "12345"},
          {2, "SMITH", "12 Oak St", "12345", {{"custadvert", Value("NODUPE")}}},
          {3, "SMITH", "12 Oak St", "12345", {{"city", Value("OTHER")}}}},
         {},
         automatic(),
         {},
         {"1|3", "3|1"}},
        {"Source-key filter F examines only keys beginning with F",
         {{1, "SMITH", "12 Oak St", "12345", {{"custadvert", Value("FALL24")}}},
          {2, "SMITH", "12 Oak St", "12345", {{"custadvert", Value("XMAS")}}},
          {3, "SMITH", "12 Oak St", "12345", {{"custadvert", Value("F")}}}},
         {},
         {ReportRange::Today, {kToday, kToday}, "F", false},
         {},
         {"1|2", "1|3", "3|1", "3|2"}},
        {"A filter with a LIKE sign matches as typed",
         {{1, "SMITH", "12 Oak St", "12345", {{"custadvert", Value("F%")}}},
          {2, "SMITH", "12 Oak St", "12345", {{"custadvert", Value("FALL")}}}},
         {},
         {ReportRange::Today, {kToday, kToday}, "F%", false},
         {},
         {"1|2"}},
        {"A customer outside the range is a candidate, not a prime",
         {{1, "SMITH", "12 Oak St", "12345"}, {2, "SMITH", "12 Oak St", "12345", oldEntry}},
         {},
         {ReportRange::Today, {kToday, kToday}, "", false},
         {},
         {"1|2"}},
        {"All examines every entry date",
         {{1, "SMITH", "12 Oak St", "12345", oldEntry},
          {2, "SMITH", "12 Oak St", "12345", {{"entdate", Value(Date(2030, 1, 1))}}}},
         {},
         {ReportRange::All, {Date(), kToday}, "", false},
         {},
         {"1|2", "2|1"}},
        {"A Custom range beginning after its end examines nobody",
         {{1, "SMITH", "12 Oak St", "12345"}, {2, "SMITH", "12 Oak St", "12345"}},
         {},
         {ReportRange::Custom, {Date(2024, 3, 6), Date(2024, 3, 4)}, "", false}},
    };
    (void)session();
    // The cases share one session, so each has to clear the tables and set its own data and
    // preferences before it scans.
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"cust", "potential_duplicates", "not_duplicates", "adverts"}) {
            clearTable(table);
        }
        // Both source keys are put on file for each case: AD1 is the default that add gives, and
        // NODUPE carries the flag that keeps its customers out of the queue and the merge.
        addDataRow("adverts", {{"advert", Value("NODUPE")}, {"nodedupe", Value(true)}});
        addDataRow("adverts", {{"advert", Value("AD1")}, {"nodedupe", Value(false)}});
        for (const Customer& customer : c.customers) {
            add(customer);
        }
        // One stored row covers both directions: (2, 1) suppresses 1|2 as well as 2|1, while the
        // pairs with customer 3 are still queued.
        for (const auto& [a, b] : c.notDuplicates) {
            addDataRow("not_duplicates", {{"custnum1", Value(a)}, {"custnum2", Value(b)}});
        }
        // Written anew for each case, because a scan that finds subst_addr at 0 stores 4 in its
        // place.
        setPreferences(c.preferences, c.preferences.substAddr);
        m_merged.clear();
        // Date range and source key filter choose the primes, not the candidates. With filter F,
        // customer 2 under XMAS is not examined but still appears in 1|2 and 3|2. With "F%" the
        // percent sign is an ordinary character, so FALL does not match and 1|2 is the whole
        // queue.
        const DuplicateScanResult result =
            scanForDuplicates(session(), c.criteria, recordingSteps());
        EXPECT_EQ(queue(), c.queue);
        // In the exact-match case prime 1 absorbs 2 and 3, which are then gone and not examined
        // themselves. Customer 4, in another city, is left to be queued as 1|4 and 4|1.
        EXPECT_EQ(m_merged, c.merged);
        // Counts queue rows, not pairs: one mutual pair gives 2.
        EXPECT_EQ(result.queued, static_cast<int64_t>(c.queue.size()));
        EXPECT_EQ(result.merged, static_cast<int64_t>(c.merged.size()));
        EXPECT_FALSE(result.cancelled);
        for (const std::string& row : rows("potential_duplicates", {"processed"})) {
            EXPECT_EQ(row, ".F.");
        }
    }
}

TEST_P(DuplicateCheckTest, AnEmptySubstAddrIsStoredAsFourByTheFirstRun) {
    (void)session();
    setPreferences({}, 0);
    // The addresses part at the fifth character, so the two rows expected below appear only if
    // four characters or fewer are compared.
    add({1, "SMITH", "1234A St", "12345"});
    add({2, "SMITH", "1234B St", "12345"});
    (void)scanForDuplicates(session(), {ReportRange::Today, {kToday, kToday}, "", false},
                            recordingSteps());
    // Read from the table, which shows that the scan wrote the 4 back and did not merely use it
    // for this run.
    EXPECT_EQ(platform::integerOf(firstRowValue(data(), "datacfg", "subst_addr")), 4);
    EXPECT_EQ(queue(), (std::vector<std::string>{"1|2", "2|1"}));
}

TEST_P(DuplicateCheckTest, QueueRowsCarryBothRevisionDatesAndTheProgressCountsPrimes) {
    (void)session();
    setPreferences({}, 4);
    add({1, "SMITH", "12 Oak St", "12345", {{"revdate", Value(Date(2024, 2, 1))}}});
    add({2, "SMITH", "12 Oak St", "12345", {{"revdate", Value(Date(2023, 7, 4))}}});
    // The nodedupe key keeps customer 3 from being a prime, so the progress texts below stop at 2
    // although three customers are on file.
    add({3, "JONES", "1 Elm St", "54321", {{"custadvert", Value("NODUPE")}}});
    addDataRow("adverts", {{"advert", Value("NODUPE")}, {"nodedupe", Value(true)}});
    const DuplicateScanResult result = scanForDuplicates(
        session(), {ReportRange::Today, {kToday, kToday}, "", false}, recordingSteps());
    EXPECT_EQ(result, (DuplicateScanResult{2, 2, 0, false}));
    // Each date goes with its own customer: prevdate is the prime's revision date and drevdate the
    // candidate's, so the two swap places in the mirrored row.
    EXPECT_EQ(rows("potential_duplicates", {"primecust", "prevdate", "dupcust", "drevdate"}),
              (std::vector<std::string>{"1|02/01/2024|2|07/04/2023", "2|07/04/2023|1|02/01/2024"}));
    std::vector<std::string> progress;
    // The log holds what was shown in order, so it is filtered down to the progress entries: the
    // title first, then one text for each prime.
    for (const platform::ShownEntry& entry : ui().shown()) {
        if (entry.kind == platform::ShownKind::Progress ||
            entry.kind == platform::ShownKind::ProgressText) {
            progress.push_back(entry.text);
        }
    }
    EXPECT_EQ(progress, (std::vector<std::string>{std::string(kDuplicateCheckProgressTitle),
                                                  "Checking customer: 1", "Checking customer: 2"}));
}

TEST_P(DuplicateCheckTest, CancellingBetweenPrimesEndsTheScanAndTheReviewFollows) {
    (void)session();
    setPreferences({}, 4);
    for (int64_t n = 1; n <= 4; ++n) {
        add({n, "SMITH", "12 Oak St", "12345"});
    }
    ui().cancelProgressAfter(3);  // the third update (prime 3) answers "cancel"
    ui().expectYesNo("Do you want to review them now?", true);
    screens().expectForm<DuplicateCheckCriteria>(
        [](DuplicateCheckCriteria& screen) { screen.runCheck(); });
    // False starts a new run: criteria screen, scan, question, review. The cancelled scan does not
    // end it; the question still comes because rows were queued.
    Customer_Duplicate_Check(session(), false, recordingSteps());
    EXPECT_TRUE(screens().done());
    EXPECT_TRUE(ui().remainingExpectations().empty());
    // Each of the four customers has three candidates. Primes 1 and 2 were finished, giving six
    // rows, and the cancel came before prime 3 had written any.
    EXPECT_EQ(queue(), (std::vector<std::string>{"1|2", "1|3", "1|4", "2|1", "2|3", "2|4"}));
    // Mirrored pairs such as 1|2 and 2|1 are both shown, because the recording review leaves the
    // rows unprocessed.
    EXPECT_EQ(m_reviewed.size(), 6u);
}

// --- the review -------------------------------------------------------------------------

TEST_P(DuplicateCheckTest, TheReviewPutsTheLaterRevisionLeftAndPassesOverMissingCustomers) {
    (void)session();
    for (int64_t n = 1; n <= 6; ++n) {
        add({n, "SMITH", "12 Oak St", "12345"});
    }
    Table* cust = session().area("cust");
    // Customer 5 was on file and is deleted, while 9 below was not added at all; the review must
    // pass over both kinds of missing customer.
    ASSERT_TRUE(cust->seek(Value(int64_t{5}), platform::SeekMode::Exact));
    cust->deleteRecord();
    addQueueRow(1, Date(2024, 1, 1), 2, Date(2024, 2, 1));        // later dupcust: 2 left
    addQueueRow(3, Date(2024, 2, 1), 4, Date(2024, 2, 1));        // equal: the prime left
    addQueueRow(1, Date(2024, 2, 1), 5, Date(2024, 1, 1));        // 5 deleted: passed over
    addQueueRow(6, Date(2024, 2, 1), 9, Date(2024, 1, 1));        // 9 never on file
    addQueueRow(2, Date(2024, 2, 1), 6, Date(2024, 1, 1), true);  // processed
    addQueueRow(6, Date(2024, 3, 1), 1, Date(2024, 1, 1));
    addQueueRow(4, Date(2024, 3, 1), 6, Date(2024, 1, 1));  // after the stop
    // Counts pairs shown, not queue rows. The rows with 5 and 9 and the processed one are passed
    // over, so the third pair shown is the sixth row, 6|1.
    m_stopAt = 3;
    reviewPotentialDuplicates(session(), true, recordingSteps());
    EXPECT_EQ(m_reviewed, (std::vector<std::string>{"2,1", "3,4", "6,1"}));
    EXPECT_TRUE(ui().remainingExpectations().empty());
    // The close deletes only the processed row.
    EXPECT_EQ(deleteProcessedQueueRows(session()), 1);
    // Passing over a pair does not mark it, so 1|5 and 6|9 stay in the queue, as does 4|6, which
    // the walk did not reach.
    EXPECT_EQ(queue(), (std::vector<std::string>{"1|2", "3|4", "1|5", "6|9", "6|1", "4|6"}));
}

TEST_P(DuplicateCheckTest, APairWhoseCustomerIsMergedLaterInTheScanIsPassedOverAndStays) {
    (void)session();
    setPreferences({}, 4);
    // The other city keeps customer 1 from an exact match. Prime 1 therefore queues 1|2 and 1|3;
    // prime 2 then queues 2|1 and merges customer 3, which leaves 1|3 pointing at a customer who
    // is gone.
    add({1, "SMITH", "12 Oak St", "12345", {{"city", Value("ALTON")}}});
    add({2, "SMITH", "12 Oak St", "12345"});
    add({3, "SMITH", "12 Oak St", "12345"});
    (void)scanForDuplicates(session(), automatic(), recordingSteps());
    EXPECT_EQ(m_merged, std::vector<std::string>{"2<3"});
    EXPECT_EQ(queue(), (std::vector<std::string>{"1|2", "1|3", "2|1"}));
    reviewPotentialDuplicates(session(), true, recordingSteps());
    // The revision dates are equal, so the prime stands left in both pairs. 1|3 is not shown.
    EXPECT_EQ(m_reviewed, (std::vector<std::string>{"1,2", "2,1"}));
    // Nothing was marked processed, neither by the recording review nor by passing over 1|3, so
    // the close has nothing to delete.
    EXPECT_EQ(deleteProcessedQueueRows(session()), 0);
    EXPECT_EQ(queue(), (std::vector<std::string>{"1|2", "1|3", "2|1"}));
}

TEST_P(DuplicateCheckTest, NoToReviewingNowKeepsTheRowsAndAnEmptyQueueSaysSo) {
    (void)session();
    add({1, "SMITH", "12 Oak St", "12345"});
    add({2, "SMITH", "12 Oak St", "12345"});
    // Exit from the criteria screen: no scan, the review finds nothing.
    screens().expectForm<DuplicateCheckCriteria>(
        [](DuplicateCheckCriteria& screen) { screen.exitScreen(); });
    // Customers 1 and 2 would match, so an empty queue after this call shows that leaving the
    // criteria screen skips the scan.
    Customer_Duplicate_Check(session(), false, recordingSteps());
    EXPECT_EQ(ui().lastMessage(), kNoDuplicatesToReviewText);
    EXPECT_TRUE(queue().empty());
    // A scan, and No to reviewing: the rows stay for the next run.
    screens().expectForm<DuplicateCheckCriteria>(
        [](DuplicateCheckCriteria& screen) { screen.runCheck(); });
    ui().expectYesNo("Potential duplicate records found.", false);
    // The scan has queued its rows before the question is asked. No skips the review, and since
    // the rows are unprocessed the close keeps them.
    Customer_Duplicate_Check(session(), false, recordingSteps());
    EXPECT_TRUE(m_reviewed.empty());
    EXPECT_EQ(queue(), (std::vector<std::string>{"1|2", "2|1"}));
    // Continuing: no criteria, no question, straight to the walk.
    Customer_Duplicate_Check(session(), true, recordingSteps());
    // These are the rows of the run before, read from the table; no scan took place in this call.
    EXPECT_EQ(m_reviewed, (std::vector<std::string>{"1,2", "2,1"}));
    EXPECT_TRUE(screens().done());
    EXPECT_TRUE(ui().remainingExpectations().empty());
}

// --- the screens -------------------------------------------------------------------------

TEST_P(DuplicateCheckTest, TheCriteriaScreenOpensOnTodayAndTypingMakesTheRangeCustom) {
    // Built directly and not shown, so the test calls the screen's methods itself and can look at
    // its state after each one.
    DuplicateCheckCriteria screen(session());
    EXPECT_EQ(screen.range(), ReportRange::Today);
    EXPECT_EQ(screen.begdate(), kToday);
    EXPECT_EQ(screen.enddate(), kToday);
    EXPECT_FALSE(screen.autoMerge());
    EXPECT_EQ(screen.sourceKey(), "");
    screen.chooseRange(ReportRange::LastMonth);
    EXPECT_EQ(screen.begdate(), Date(2024, 2, 1));
    // Last month as seen from 5 March 2024 is February of a leap year, hence the 29th.
    EXPECT_EQ(screen.enddate(), Date(2024, 2, 29));
    screen.setBegdate(Date(2024, 2, 10));
    // Setting one date turns the range into Custom and leaves the other date as the chosen range
    // had set it.
    EXPECT_EQ(screen.range(), ReportRange::Custom);
    EXPECT_EQ(screen.begdate(), Date(2024, 2, 10));
    EXPECT_EQ(screen.enddate(), Date(2024, 2, 29));
    screen.chooseRange(ReportRange::Custom);
    // Choosing Custom itself changes neither date.
    EXPECT_EQ(screen.begdate(), Date(2024, 2, 10));
    // "End Date": the picker's date is taken; Cancel changes nothing.
    screen.chooseRange(ReportRange::YearToDate);
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        picker.setDate(Date(2024, 2, 20));
        picker.ok();
    });
    // Opens the picker, which the expectation above answers. The date it returns has the same
    // effect as a typed one: the range becomes Custom.
    screen.endDate();
    EXPECT_EQ(screen.range(), ReportRange::Custom);
    EXPECT_EQ(screen.enddate(), Date(2024, 2, 20));
    screen.chooseRange(ReportRange::Yesterday);
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) { picker.cancel(); });
    screen.startDate();
    // A cancelled picker must not count as typing, so the range stays Yesterday and does not turn
    // into Custom.
    EXPECT_EQ(screen.range(), ReportRange::Yesterday);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 4));
    // The filter: upper case, nine characters, trimmed for the scan.
    screen.setSourceKey(" fall'%_x2024");
    // The text is cut to nine characters with its leading blank counted, so the X is the last one
    // kept. criteria() trims afterwards, which leaves eight characters and does not bring the cut
    // ones back.
    EXPECT_EQ(screen.sourceKey(), " FALL'%_X");
    EXPECT_EQ(screen.criteria().sourceKey, "FALL'%_X");
    screen.setAutoMerge(true);
    screen.runCheck();
    EXPECT_TRUE(screen.accepted());
    // The test still reads criteria() from the closed screen below, so closing must leave the
    // choices in place.
    EXPECT_TRUE(screen.closed());
    EXPECT_TRUE(screen.criteria().autoMerge);
    EXPECT_TRUE(screens().done());
}

TEST_P(DuplicateCheckTest, ThePreferencesScreenStoresOnSaveOnly) {
    (void)session();
    setPreferences({.rmvAddr2 = true, .substAddr = 7, .useCcOnly = false}, 7);
    DuplicateCheckCriteria criteria(session());
    // The first visit changes all three values and then leaves by Exit; reading the preferences
    // afterwards must give the old ones.
    screens().expectForm<DuplicatePreferencesScreen>([](DuplicatePreferencesScreen& screen) {
        EXPECT_EQ(screen.values(), (DuplicatePreferences{true, 7, false}));
        screen.setRmvAddr2(false);
        screen.setSubstAddr(120);
        screen.setUseCcOnly(true);
        screen.exitScreen();
    });
    criteria.preferences();
    EXPECT_EQ(readDuplicatePreferences(session()), (DuplicatePreferences{true, 7, false}));
    screens().expectForm<DuplicatePreferencesScreen>([](DuplicatePreferencesScreen& screen) {
        screen.setSubstAddr(120);
        // Values are limited as they are set: above 99 becomes 99, and 0 becomes 4, the same
        // length the scan stores for an empty setting.
        EXPECT_EQ(screen.values().substAddr, 99);
        screen.setSubstAddr(0);
        EXPECT_EQ(screen.values().substAddr, 4);
        screen.setRmvAddr2(false);
        screen.setUseCcOnly(true);
        screen.save();
    });
    criteria.preferences();
    EXPECT_EQ(readDuplicatePreferences(session()), (DuplicatePreferences{false, 4, true}));
    // Save has to reach both tables, so each is also read directly and not just through
    // readDuplicatePreferences.
    EXPECT_EQ(platform::integerOf(firstRowValue(data(), "datacfg", "subst_addr")), 4);
    EXPECT_TRUE(platform::logicalOf(firstRowValue(data(), "settings_merge_purge", "use_cconly")));
    EXPECT_TRUE(screens().done());
}

// --- with the merge itself ------------------------------------------------------------------

TEST_P(DuplicateCheckTest, AMutualPairMergedOnItsFirstRowIsNotShownAgain) {
    (void)session();
    setPreferences({}, 4);
    add({1, "SMITH", "12 Oak St", "12345"});
    add({2, "SMITH", "12 Oak St", "12345"});
    screens().expectForm<DuplicateCheckCriteria>(
        [](DuplicateCheckCriteria& screen) { screen.runCheck(); });
    ui().expectYesNo("Do you want to review them now?", true);
    // One merge screen is scripted although the queue holds 1|2 and 2|1. A second showing of the
    // pair would find no expectation waiting for it.
    screens().expectForm<CustomerMergeScreen>([&](CustomerMergeScreen& screen) {
        EXPECT_EQ(screen.left().custnum, 1);
        EXPECT_EQ(screen.right().custnum, 2);
        // Counts the queue rows still to go, the one on screen included, so a mutual pair stands
        // at 2.
        EXPECT_EQ(screen.totalLeft(), 2);
        // Set from inside the callback because the question is asked during mergeIntoLeft, while
        // the screen is open.
        ui().expectYesNo("Merge customer 2 into customer 1?", true);
        screen.mergeIntoLeft();
    });
    // Runs by module name without steps being passed, so this covers the registered entry point
    // together with the merge it uses by itself.
    ASSERT_TRUE(session().modules.run(session(), "Customer_Duplicate_Check", {Value(false)}));
    EXPECT_TRUE(screens().done());
    EXPECT_TRUE(ui().remainingExpectations().empty());
    EXPECT_EQ(rows("cust", {"custnum"}), std::vector<std::string>{"1"});
    EXPECT_TRUE(queue().empty()) << "both orientations processed, then deleted by the close";
}

TEST_P(DuplicateCheckTest, LeaveMarksOnlyThatPairsRowsAndStoppingKeepsTheRest) {
    (void)session();
    setPreferences({}, 4);
    for (int64_t n = 1; n <= 3; ++n) {
        add({n, "SMITH", "12 Oak St", "12345"});
    }
    screens().expectForm<DuplicateCheckCriteria>(
        [](DuplicateCheckCriteria& screen) { screen.runCheck(); });
    ui().expectYesNo("Do you want to review them now?", true);
    // The scan queues six rows for three customers. Leaving 1|2 with Yes settles 2|1 as well, so
    // the next screen shows 1 and 3.
    screens().expectForm<CustomerMergeScreen>([&](CustomerMergeScreen& screen) {
        EXPECT_EQ(screen.right().custnum, 2);
        ui().expectYesNo("Mark these customers as not duplicates", true);
        screen.leave();
    });
    screens().expectForm<CustomerMergeScreen>([&](CustomerMergeScreen& screen) {
        EXPECT_EQ(screen.left().custnum, 1);
        EXPECT_EQ(screen.right().custnum, 3);
        // Stopping asks two questions in this order. Yes to the second keeps the rows not yet
        // reviewed.
        ui().expectYesNo("Abort reviewing potential duplicate records?", true);
        ui().expectYesNo("Save remaining potential duplicates", true);
        screen.stopProcessing();
    });
    Customer_Duplicate_Check(session(), false, mergeSteps());
    EXPECT_TRUE(screens().done());
    EXPECT_TRUE(ui().remainingExpectations().empty());
    // The pair is stored once, in one direction; as the scan cases show, that is enough to
    // suppress both.
    EXPECT_EQ(rows("not_duplicates", {"custnum1", "custnum2"}), std::vector<std::string>{"1|2"});
    // Customer 2's pairs with customer 3 still wait for their review.
    EXPECT_EQ(queue(), (std::vector<std::string>{"1|3", "2|3", "3|1", "3|2"}));
}

TEST_P(DuplicateCheckTest, TheAutomaticMergeKeepsThePrimeAndALockedCandidateIsLeftAlone) {
    (void)session();
    setPreferences({}, 4);
    // The amounts show which customer survives the merge: 10.00 and 5.50 must end up as 15.5 on
    // customer 1, the prime.
    add({1, "SMITH", "12 Oak St", "12345", {{"gross", Value(*platform::Decimal::parse("10.00"))}}});
    add({2, "SMITH", "12 Oak St", "12345", {{"gross", Value(*platform::Decimal::parse("5.50"))}}});
    add({3, "JONES", "1 Elm St", "54321"});
    add({4, "JONES", "1 Elm St", "54321"});
    // Another workstation holds customer 4.
    testing::SessionRig& other = start("DEF");
    Table* held = other.session->area("cust");
    ASSERT_TRUE(held->seek(Value(int64_t{4}), platform::SeekMode::Exact));
    // The lock belongs to the second session and is held through the whole scan, so the first
    // session cannot lock customer 4.
    ASSERT_TRUE(held->lock());
    const DuplicateScanResult result = scanForDuplicates(
        session(), {ReportRange::Today, {kToday, kToday}, "", true}, mergeSteps());
    EXPECT_EQ(result.merged, 1);
    // Customers 3 and 4 match exactly but both remain, because the merge needed a lock it could
    // not get. The failure does not undo the merge of customer 2.
    EXPECT_EQ(rows("cust", {"custnum", "gross"}),
              (std::vector<std::string>{"1|15.5", "3|0", "4|0"}));
    EXPECT_NE(ui().lastMessage().find("Customer 4 could not be locked. Data was NOT merged!"),
              std::string::npos)
        << ui().lastMessage();
    EXPECT_TRUE(queue().empty()) << "a pair refused its merge is neither merged nor queued";
}

// --- a kill in the middle of the scan ---------------------------------------------------

TEST_P(DuplicateCheckTest, AKillMidScanLosesOnlyThePrimeUnderWayAndTheRunContinues) {
    (void)session();
    setPreferences({}, 4);
    for (int64_t n = 1; n <= 5; ++n) {
        add({n, "SMITH", "12 Oak St", "12345"});
    }
    // The parent's connections go before the fork; the child opens its own.
    m_rig = nullptr;
    // The sessions go before the store is reset. m_rig was cleared first because it points into
    // them, and being null it makes session() start a new one after the kill.
    m_sessions.clear();
    m_store.reset();
    const std::string datadir = m_config.home.string() + "/data/maindata";
    testing::runInChildProcesses(1, [&](int) {
        // A second fork inside the child: the worker dies by SIGKILL and cannot report anything,
        // so the process around it stays alive to wait for it and return the verdict.
        const pid_t worker = fork();
        if (worker == 0) {
            testing::ChildWorkstation workstation(m_registry, m_config,
                                                  platform::DateTime(kToday, 14, 7, 9), datadir);
            workstation.useTempdir();
            core::Session& s = workstation.session;
            s.login.lastid = "ABC";
            // The worker does not use the fixture's session(), so it opens the configuration and
            // the customers, in number order, by hand.
            core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
            core::OPENTABLE(s, "cust", s.dataSet.datadir, {}, "custnum");
            DuplicateCheckSteps steps;
            // Called before a prime's rows are committed. At prime 3 the process dies with those
            // rows written but not committed, while primes 1 and 2 are already stored. SIGKILL
            // cannot be caught, so no clean-up code runs.
            steps.beforePrimeCommit = [](int64_t prime) {
                if (prime == 3) {
                    ::raise(SIGKILL);
                }
            };
            (void)scanForDuplicates(s, {ReportRange::Today, {kToday, kToday}, "", false}, steps);
            // Reached only if the kill did not happen. _exit ends the worker without running the
            // exit handlers inherited from the test program, and the waiting process then returns
            // 4.
            _exit(0);
        }
        int status = 0;
        // Returns 3 when the fork or the wait failed, which keeps that apart from 4, a worker that
        // ended in another way than by the kill.
        if (worker < 0 || waitpid(worker, &status, 0) != worker) {
            return 3;
        }
        // WTERMSIG has a meaning only when WIFSIGNALED is true, so the order of the two tests
        // matters.
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 4;
    });
    // The store was released before the fork, so it is opened again before queue() reads what the
    // worker left behind.
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    // Primes 1 and 2 landed whole; prime 3's rows went with the kill.
    EXPECT_EQ(queue(),
              (std::vector<std::string>{"1|2", "1|3", "1|4", "1|5", "2|1", "2|3", "2|4", "2|5"}));
    // "Continue previous run": the review walks what landed.
    Customer_Duplicate_Check(session(), true, recordingSteps());
    // Eight pairs, four for each finished prime. Continuing reviews the queue but does not resume
    // the scan, so primes 3 to 5 have no pairs of their own here.
    EXPECT_EQ(m_reviewed,
              (std::vector<std::string>{"1,2", "1,3", "1,4", "1,5", "2,1", "2,3", "2,4", "2,5"}));
    EXPECT_TRUE(screens().done());
}

// Runs the tests above once for each parameter the macro supplies; without it gtest would have no
// instance of them to run.
QUORVANE_INSTANTIATE_ENGINES(DuplicateCheckTest);

}  // namespace
}  // namespace quorvane::customers
