// The import's customer step: the identifier rules, the update of a found customer, the
// duplicate search and its levels, the dialog, new customers and their statistics.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/record_locks.h"
#include "import/customer_duplicates.h"
#include "import/customer_matching.h"
#include "import/customer_steps_fixture.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::import {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;
using testing::Fields;

// Shared by staged rows and customers on file so that both give the same hash. Its mask, twelve
// asterisks and 1111, is what the tests expect to see stored and shown.
constexpr const char* kCard = "4111111111111111";

// The tests share one course: set the process and the customers, start the session, stage a row
// with run, let prepareCustomer decide, let write with addcust carry the decision out, then check
// and call finish. Tests that loop over cases call resetCase first, so that one case's customers
// can't be found by the next.
class CustomerMatchingTest : public testing::CustomerStepsTest {};

// Needs no session or engine, so it is a plain TEST and runs once.
TEST(TextMatchesTest, SameAgreesAndBeginsWithIgnoreCaseAndTrailingBlanks) {
    EXPECT_TRUE(textMatches("Adams  ", "ADAMS", TextMatch::Same));
    EXPECT_FALSE(textMatches("Adamson", "Adams", TextMatch::Same));
    // Agrees holds in both directions: it is enough that one text begins with the other, so
    // Adamson and Ad both agree with adams.
    EXPECT_TRUE(textMatches("Adamson", "adams", TextMatch::Agrees));
    EXPECT_TRUE(textMatches("Ad", "adams", TextMatch::Agrees));
    // An empty text begins every other text, so a blank field on either side cannot rule a
    // customer out under Agrees.
    EXPECT_TRUE(textMatches("", "adams", TextMatch::Agrees));
    EXPECT_FALSE(textMatches("Abe", "adams", TextMatch::Agrees));
    // BeginsWith goes one way only: the first text must start with the whole second one, which is
    // why Ad fails against adams.
    EXPECT_TRUE(textMatches("Adamson", "adams", TextMatch::BeginsWith));
    EXPECT_FALSE(textMatches("Ad", "adams", TextMatch::BeginsWith));
    // The last argument limits the comparison to that many characters, here the five of the basic
    // zip code, so the extension -4444 is ignored.
    EXPECT_TRUE(textMatches("12203-4444", "12203", TextMatch::Same, 5));
}

// --- the identifier rules -------------------------------------------------------------------

struct IdentifierCase {
    // Shown in the trace, but also compared in the test's loop: renaming the last case would
    // silently drop its check of need_select_cust.
    const char* name;
    Fields process;
    std::string source;
    // The staged fields. A card_num_hmac given here is only a marker, which the test replaces by
    // the real hash once a session exists.
    Fields row;
    int64_t expected;  // the customer taken; 0 = a new one
};

// The expected numbers refer to customers 7 to 12 that the test below creates, so the two have to
// be changed together. Several rows carry two identifiers on purpose, such as a card of customer 7
// with the number 8: the result then shows which rule is asked first, not merely that each one
// works.
std::vector<IdentifierCase> identifierCases() {
    const Value yes(true);
    return {
        {"WebNumberAloneAppliesNoRule", {}, "WEB", {{"webcustnum", Value(int64_t{55})}}, 0},
        {"AlternateNumberWithLeadingZeroLeavesItToTheCardRule",
         {{"useccdedup", yes}},
         "STD",
         {{"altcustnum", Value("0A77")}, {"card_num", Value(kCard)}},
         7},
        {"LettersOnlyAlternateNumberTriesNoRule",
         {{"imp_code", Value("WB")}},
         "STD",
         {{"altcustnum", Value("abc")}},
         0},
        {"CardRuleWinsOverTheNumberRule",
         {{"useccdedup", yes}},
         "STD",
         {{"card_num", Value(kCard)}, {"dvpcustnum", Value(int64_t{8})}},
         7},
        {"NumberRule", {}, "STD", {{"dvpcustnum", Value(int64_t{8})}}, 8},
        {"StagedNumberKept", {{"use_ex_nos", yes}}, "STD", {{"custnum", Value(int64_t{9})}}, 9},
        {"WebCustomerNumber", {}, "WEB", {{"dvpcustnum", Value(int64_t{55})}}, 10},
        {"AlternateNumberWithImportCode",
         {{"imp_code", Value("WB")}},
         "STD",
         {{"altcustnum", Value(" a77 ")}, {"dvpcustnum", Value(int64_t{8})}},
         12},
        {"DropShipPartTakesTheOriginsCustomer",
         {},
         "STD",
         {{"ds_orderno", Value(int64_t{500})},
          {"ordernum", Value(int64_t{501})},
          {"dvpcustnum", Value(int64_t{8})}},
         11},
        {"DropShipPartWithTwoOriginCustomersTakesNone",
         {},
         "STD",
         {{"ds_orderno", Value(int64_t{600})},
          {"ordernum", Value(int64_t{601})},
          {"dvpcustnum", Value(int64_t{8})}},
         0},
        {"CardRuleByTheStagedHashOfAMaskedNumber",
         {{"useccdedup", yes}},
         "STD",
         {{"card_num", Value("************1111")}, {"card_num_hmac", Value("HASH")}},
         7},
        // A deferred row meets the identifier rules before any duplicate search.
        {"IdentifierBeforeTheDuplicateSearch",
         {{"dedup", Value("Yes")}, {"ddupe_lvl", Value(int64_t{1})}},
         "STD",
         {{"dvpcustnum", Value(int64_t{8})}, {"lastname", Value("Nine")}},
         8},
    };
}

// For each case, checks the decision after prepareCustomer and then the effect after addcust,
// because the first only names a customer and the second writes.
TEST_P(CustomerMatchingTest, FirstApplicableIdentifierRuleDecides) {
    for (const IdentifierCase& c : identifierCases()) {
        SCOPED_TRACE(c.name);
        resetCase();
        useProcess(c.process);
        addCust(8, {{"lastname", Value("Eight")}});
        addCust(9, {{"lastname", Value("Nine")}});
        // Web number 55 leads here when a WEB row has it in dvpcustnum. A row with 55 only in
        // webcustnum gets a new customer, although this one is on file.
        addCust(10, {{"lastname", Value("Web")}, {"webcustnum", Value(int64_t{55})}});
        addCust(11, {{"lastname", Value("Origin")}});
        // Stored under A77 with the import code WB. The staged " a77 " still finds it, so blanks
        // and case do not matter, and it wins over the number 8 in the same row.
        addCust(12,
                {{"lastname", Value("Alt")}, {"altcustnum", Value(storedAltCustNum("A77", "WB"))}});
        // Would be the match if ABC were looked up. The letters-only case expects a new customer,
        // so this row proves that the number is not tried at all.
        addCust(13, {{"lastname", Value("Letters")},
                     {"altcustnum", Value(storedAltCustNum("ABC", "WB"))}});
        // The origin of the drop-ship part 501. Its customer 11 is taken ahead of the part's own
        // dvpcustnum of 8.
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{500})},
                   {"custnum", Value(int64_t{11})},
                   {"oth_odrnum", Value("500")}});
        // Orders 610 and 611 both count as origin 600, the second through its suffix -2, but
        // belong to customers 8 and 9. With two customers to choose from, the part takes neither
        // and gets a new one.
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{610})},
                   {"custnum", Value(int64_t{8})},
                   {"oth_odrnum", Value("600")}});
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{611})},
                   {"custnum", Value(int64_t{9})},
                   {"oth_odrnum", Value("600-2")}});
        // A drop-ship order of another customer carrying the origin number does not count.
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{612})},
                   {"custnum", Value(int64_t{13})},
                   {"oth_odrnum", Value("500")},
                   {"dropship", Value(true)}});
        core::Session& s = start();
        // Added after start, unlike the others, because the card hash can only be computed with
        // the session.
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{7})},
                   {"custtype", Value("O")},
                   {"lastname", Value("Card")},
                   {"cardnum_hmac", Value(customers::customerCardHash(s, kCard))}});
        // The case is const, so the marker is replaced in a copy.
        Fields row = c.row;
        for (auto& [field, value] : row) {
            if (field == "card_num_hmac")
                value = Value(customers::customerCardHash(s, kCard));
        }
        ImportRun& r = run(s, c.source, row);
        // Shows that the duplicate search does have something to ask about this row: its last name
        // is that of customer 9. The expected 8 then proves that the identifier came first and no
        // question was needed.
        if (std::string(c.name) == "IdentifierBeforeTheDuplicateSearch") {
            EXPECT_TRUE(need_select_cust(s, *r.row, r.sourceCode));
        }
        prepareCustomer(r);
        EXPECT_EQ(r.customerDecision.custnum, c.expected);
        ASSERT_EQ(write(r, addcust), 0);
        if (c.expected != 0) {
            EXPECT_EQ(r.orderCustomer, c.expected);
            EXPECT_EQ(r.counts.newCustomers, 0);
        } else {
            // 13 is the highest number on file, so a larger one can only be newly drawn.
            EXPECT_GT(r.orderCustomer, 13);
            EXPECT_EQ(r.counts.newCustomers, 1);
        }
        // The staged row is brought in line with the outcome, found or new: it holds the final
        // customer number and is marked as handled.
        EXPECT_EQ(r.row->get("dvpcustnum").integer(), r.orderCustomer);
        EXPECT_TRUE(r.row->get("custadded").logical());
        finish();
    }
}

// --- the update of a found customer --------------------------------------------------------

struct UpdateCase {
    const char* name;
    // The process's casing rule. Upper Case and proper case are recognized in these spellings; "as
    // typed" is no known rule and leaves the text as it came.
    std::string caddrcase;
    // A source such as STORE1 switches the casing off, even under UPPERCASE.
    std::string source;
    // When the customer on file was last revised. The row's address is taken only if rowDate is
    // later: March 1 over January 1 passes, while March 1 against March 1 keeps the customer.
    Date revdate;
    // An empty date is not later than any revision, so such a row changes no address field.
    Date rowDate;
    // The texts expected on the customer afterwards. The company stays "old co" in each case, even
    // where the row is newer and brings "New Co".
    std::string lastname, state, zipcode, company;
};

// Separates two effects of a found customer: the address, which depends on the dates and the
// casing rule, and the statistics, which do not.
TEST_P(CustomerMatchingTest, FoundCustomerFollowsANewerRowCasedByTheProcess) {
    const std::vector<UpdateCase> cases = {
        {"UpperCase", "Upper Case", "STD", Date(2024, 1, 1), Date(2024, 3, 1), "O'NEIL-SMITH", "NY",
         "12203-ab", "old co"},
        {"ProperCaseStillUpperCasesTheState", "proper case", "STD", Date(2024, 1, 1),
         Date(2024, 3, 1), "O'neil-smith", "NY", "12203-ab", "old co"},
        {"OtherRuleKeepsTheRowsText", "as typed", "STD", Date(2024, 1, 1), Date(2024, 3, 1),
         "o'neil-SMITH", "ny", "12203-ab", "old co"},
        {"StoreSourceKeepsTheRowsText", "UPPERCASE", "STORE1", Date(2024, 1, 1), Date(2024, 3, 1),
         "o'neil-SMITH", "ny", "12203-ab", "old co"},
        {"RevisedSinceKeepsTheCustomer", "UPPERCASE", "STD", Date(2024, 3, 1), Date(2024, 3, 1),
         "Old", "CA", "90001", "old co"},
        {"RowWithoutDateKeepsTheCustomer", "UPPERCASE", "STD", Date(2024, 1, 1), Date(), "Old",
         "CA", "90001", "old co"},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetCase();
        useProcess({{"caddrcase", Value(c.caddrcase)}});
        // Starts with figures other than zero, so that adding to them can be told from overwriting
        // them.
        addCust(8, {{"lastname", Value("Old")},
                    {"state", Value("CA")},
                    {"zipcode", Value("90001")},
                    {"company", Value("old co")},
                    {"revdate", Value(c.revdate)},
                    {"gross", Value(Decimal(10))},
                    {"ord_freq", Value(int64_t{2})}});
        core::Session& s = start();
        ImportRun& r = run(s, c.source,
                           {{"dvpcustnum", Value(int64_t{8})},
                            {"date", Value(c.rowDate)},
                            {"lastname", Value("o'neil-SMITH")},
                            {"state", Value("ny")},
                            {"zipcode", Value("12203-ab")},
                            {"company", Value("New Co")},
                            {"total", Value(Decimal::parseOrThrow("17.50"))}});
        prepareCustomer(r);
        ASSERT_EQ(write(r, addcust), 0);
        EXPECT_EQ(custField(8, "lastname").text(), c.lastname);
        // The state is put in capitals under the proper-case rule as well, where "Ny" would be
        // wrong.
        EXPECT_EQ(custField(8, "state").text(), c.state);
        // The zip code escapes the casing: 12203-ab keeps its small letters even under Upper Case.
        EXPECT_EQ(custField(8, "zipcode").text(), c.zipcode);
        EXPECT_EQ(custField(8, "company").text(), c.company);
        // The statistics follow whatever the revision date.
        EXPECT_EQ(custField(8, "gross").decimal(), Decimal::parseOrThrow("27.50"));
        // The 2 orders on file plus this one; the gross above is likewise 10 plus the row's 17.50.
        EXPECT_EQ(custField(8, "ord_freq").integer(), 3);
        // Set by the statistics, so it moves to March 5 even when the address was kept as too
        // recent.
        EXPECT_EQ(custField(8, "revdate").date(), Date(2024, 3, 5));
        // Takes the row's date as it is, so a row without a date leaves this field empty.
        EXPECT_EQ(custField(8, "lastodate").date(), c.rowDate);
        finish();
    }
}

// --- the duplicate search -------------------------------------------------------------------

struct SearchCase {
    const char* name;
    Fields process;
    std::string source;
    // An installation switch, not part of the process; the two web cases turn it on together with
    // the source WEB.
    bool usewebcode;
    Fields row;
    // The candidates in the order the table lists them. An empty list also means that
    // need_select_cust must answer false.
    std::vector<int64_t> found;
};

// Each case stages one row against the same six customers, 21 to 26, and reads the candidates
// back. Most change the base row just enough that the exact rule misses and the level, or the web
// rule, has to decide.
TEST_P(CustomerMatchingTest, SearchFindsByTheExactRuleThenByTheLevel) {
    const Fields ann = {{"lastname", Value("Adams")},
                        {"firstname", Value("Ann")},
                        {"addr", Value("12 Main Street")},
                        {"zipcode", Value("12203")}};
    // Returns the base row with some fields changed. A field already there is replaced in place
    // rather than added again, so no name occurs twice in the row.
    const auto with = [&](Fields extra) {
        Fields row = ann;
        for (auto& [field, value] : extra) {
            bool replaced = false;
            for (auto& [name, old] : row) {
                if (name == field) {
                    old = value;
                    replaced = true;
                }
            }
            if (!replaced)
                row.emplace_back(field, value);
        }
        return row;
    };
    // The first case shows the order of the rules. At level 1 the search could return 21, 22 and
    // 23, as the loose case does, but the unchanged row equals customer 21 exactly and only 21 is
    // listed. At level 2 Anabel shares "An" with Ann and Andrew, so 21 and 22 remain and Carl
    // drops out; level 0 gives the same result.
    const std::vector<SearchCase> cases = {
        {"ExactRuleFirst", {{"ddupe_lvl", Value(int64_t{1})}}, "STD", false, ann, {21}},
        {"MediumLevelFirstTwoLetters",
         {{"ddupe_lvl", Value(int64_t{2})}},
         "STD",
         false,
         with({{"firstname", Value("Anabel")}, {"addr", Value("12 Main Streetcar")}}),
         {21, 22}},
        {"LevelZeroIsMedium",
         {{"ddupe_lvl", Value(int64_t{0})}},
         "STD",
         false,
         with({{"firstname", Value("Anabel")}, {"addr", Value("12 Main Streetcar")}}),
         {21, 22}},
        {"LooseLevelIgnoresTheFirstName",
         {{"ddupe_lvl", Value(int64_t{1})}},
         "STD",
         false,
         with({{"firstname", Value("Bob")}, {"addr", Value("12 Main Streetcar")}}),
         {21, 22, 23}},
        {"StrictLevelComparesTheCard",
         {{"ddupe_lvl", Value(int64_t{3})}},
         "STD",
         false,
         with({{"addr2", Value("Apt 4")}}),
         {21}},
        {"StrictLevelRowWithoutCardMissesACustomerWithOne",
         {{"ddupe_lvl", Value(int64_t{3})}},
         "STD",
         false,
         with({{
                   "firstname",
                   Value("Ann"),
               },
               {"lastname", Value("Card")}}),
         {}},
        {"WebRuleWithoutZipTakesAgreeingNameAndAddress",
         {},
         "WEB",
         true,
         with({{"zipcode", Value("")}, {"firstname", Value("Zed")}}),
         {21, 22, 23, 25}},
        {"WebRuleTakesWildcardsLiterally",
         {},
         "WEB",
         true,
         {{"lastname", Value("%")}, {"addr", Value("_")}},
         {}},
        {"QuotesAreBound",
         {{"ddupe_lvl", Value(int64_t{1})}},
         "STD",
         false,
         {{"lastname", Value("O'Hara")}, {"addr", Value("1 Elm")}, {"zipcode", Value("10001")}},
         {26}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetCase();
        useProcess(c.process);
        // Set before start; the check of customerSettings further down confirms that the session
        // really runs with this value.
        setInstallationRow("switches", {{"usewebcode", Value(c.usewebcode)}});
        core::Session& s = start();
        const std::string hash = customers::customerCardHash(s, kCard);
        // Equal to the base row but for its case and the zip extension, which the exact rule both
        // ignores.
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{21})},
                   {"lastname", Value("ADAMS")},
                   {"firstname", Value("ann")},
                   {"addr", Value("12 main street")},
                   {"zipcode", Value("12203-4444")}});
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{22})},
                   {"lastname", Value("Adams")},
                   {"firstname", Value("Andrew")},
                   {"addr", Value("12 Main Stree")},
                   {"zipcode", Value("12203")}});
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{23})},
                   {"lastname", Value("Adams")},
                   {"firstname", Value("Carl")},
                   {"addr", Value("12 Main Street West")},
                   {"zipcode", Value("12203")}});
        // Agrees with the strict case's row in name, address and zip code, but has a card hash.
        // The row has no card, and at level 3 that difference alone leaves the result empty.
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{24})},
                   {"lastname", Value("Card")},
                   {"firstname", Value("Ann")},
                   {"addr", Value("12 Main Street")},
                   {"zipcode", Value("12203")},
                   {"cardnum_hmac", Value(hash)}});
        // Short texts for the web rule: "Ad" begins Adams and "12 Main" begins the staged address,
        // so 25 is found although its zip code is quite different.
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{25})},
                   {"lastname", Value("Ad")},
                   {"addr", Value("12 Main")},
                   {"zipcode", Value("99999")}});
        // Found for O'Hara, which shows that the apostrophe reaches the query as data. The case
        // with % and _ does the same for wildcards: read as patterns they would match customers,
        // taken literally they match none.
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{26})},
                   {"lastname", Value("o'hara")},
                   {"addr", Value("1 Elm")},
                   {"zipcode", Value("10001")}});
        ImportRun& r = run(s, c.source, c.row);
        EXPECT_EQ(customerSettings(s).usewebcode, c.usewebcode);
        EXPECT_EQ(need_select_cust(s, *r.row, r.sourceCode), !c.found.empty());
        std::vector<int64_t> found;
        platform::Table* tmpdups = s.area(kTmpdups);
        // The table exists after the search even when it found nobody, so an empty result is an
        // empty table and not a missing one.
        ASSERT_NE(tmpdups, nullptr);
        for (tmpdups->goTop(); !tmpdups->eof(); tmpdups->skip()) {
            found.push_back(tmpdups->get("custnum").integer());
        }
        EXPECT_EQ(found, c.found);
        finish();
    }
}

// --- the decision with duplicates -----------------------------------------------------------

TEST_P(CustomerMatchingTest, SingleExactDuplicateIsJoinedWithoutAQuestionAndFollowsTheRow) {
    // The duplicate check is on, but no form is expected: one exact match has to be settled
    // without the dialog.
    useProcess({{"dedup", Value("Yes")}, {"sales_id", Value("IMP")}, {"advert", Value("WEB24")}});
    addCust(30, {{"lastname", Value("Adams")},
                 {"firstname", Value("Ann")},
                 {"company", Value("Acme")},
                 {"addr", Value("12 Main St")},
                 {"zipcode", Value("12203")},
                 {"country", Value("CA")},
                 {"revdate", Value(Date(2024, 2, 1))},
                 {"cardnum", Value("************0004")},
                 {"cardnum_hmac", Value("a-card-on-file")}});
    core::Session& s = start();
    // The card the customer has does not keep out a row without one.
    ImportRun& r = run(s, "STD",
                       {{"lastname", Value("ADAMS")},
                        {"firstname", Value("ann")},
                        {"company", Value("ACME")},
                        {"addr", Value("12 main st")},
                        {"zipcode", Value("12203-9")},
                        {"phone", Value("(518) 555-x")},
                        {"country", Value("US")},
                        {"city", Value("albany")}});
    // The answer is true even for a single candidate; whether a question follows is decided later,
    // in prepareCustomer.
    EXPECT_TRUE(need_select_cust(s, *r.row, r.sourceCode));
    prepareCustomer(r);
    EXPECT_EQ(r.customerDecision.custnum, 30);
    // Tells that the number came out of the duplicate search.
    EXPECT_TRUE(r.customerDecision.candidate);
    ASSERT_EQ(write(r, addcust), 0);
    EXPECT_EQ(custField(30, "lastname").text(), "ADAMS");
    EXPECT_EQ(custField(30, "city").text(), "albany");
    // The phone is put in capitals, x to X, although no casing rule is set and the city stays in
    // small letters.
    EXPECT_EQ(custField(30, "phone").text(), "(518) 555-X");
    // Country and company do not follow the row: CA and Acme stay against the staged US and ACME.
    EXPECT_EQ(custField(30, "country").text(), "CA");
    EXPECT_EQ(custField(30, "company").text(), "Acme");
    // The seller and the advert come from the process, as the row has neither.
    EXPECT_EQ(custField(30, "sales_id").text(), "IMP");
    EXPECT_EQ(custField(30, "custadvert").text(), "WEB24");
    EXPECT_EQ(logText(), "\tOrder being shipped to customer# 30\r\n");
    // The candidate table is gone once the row is written, so the next row can't see this one's
    // candidates.
    EXPECT_EQ(s.area(kTmpdups), nullptr);
    finish();
}

// Runs the same dialog twice, once taking a candidate and once declining them all, and checks that
// neither the dialog nor the customer shows the full card number.
TEST_P(CustomerMatchingTest, DialogChoiceOrAddAsNewShowsMasksOnly) {
    for (const bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "added");
        resetCase();
        // Level 1 ignores the first name, so Bob and Cy both become candidates for Ann and the
        // choice is left to the dialog.
        useProcess({{"dedup", Value("YES")}, {"ddupe_lvl", Value(int64_t{1})}});
        core::Session& s = start();
        const std::string hash = customers::customerCardHash(s, kCard);
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{31})},
                   {"custtype", Value("O")},
                   {"lastname", Value("Adams")},
                   {"firstname", Value("Bob")},
                   {"addr", Value("12 Main Street")},
                   {"zipcode", Value("12203")},
                   {"cardnum", Value("************1111")},
                   {"cardnum_hmac", Value(hash)}});
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{32})},
                   {"custtype", Value("O")},
                   {"lastname", Value("Adams")},
                   {"firstname", Value("Cy")},
                   {"addr", Value("12 Main Street")},
                   {"zipcode", Value("12203")},
                   {"phone", Value("518.555.1212")}});
        ImportRun& r = run(s, "STD",
                           {{"lastname", Value("Adams")},
                            {"firstname", Value("Ann")},
                            {"addr", Value("12 Main Street")},
                            {"zipcode", Value("12203")},
                            {"phone", Value("(518) 555-1212")},
                            {"card_num", Value(kCard)}});
        // Has to be set before prepareCustomer, which opens the dialog and waits for this answer.
        screens().expectForm<CustDups>([&](CustDups& dialog) {
            ASSERT_EQ(dialog.lines().size(), 2U);
            // The columns are fixed: the number stands right-aligned in ten places and the names
            // and address are in capitals, whatever their case on file.
            EXPECT_EQ(dialog.lines()[0],
                      "        31  ADAMS          , BOB         12 MAIN STREET             "
                      "                      ");
            // The staged line leaves the number column blank, which keeps its other columns in
            // line with the list. The phone is shown as it was typed.
            EXPECT_EQ(dialog.tshipcust(),
                      "            ADAMS          , ANN         12 MAIN STREET             "
                      "                      (518) 555-1212");
            EXPECT_EQ(dialog.firstButtonCaption(), "Append Orders to this customer");
            DupComparison panel = dialog.comparison();
            // The row was staged with the full number; the panel gets its mask.
            EXPECT_EQ(panel.cardnum.imported, "************1111");
            EXPECT_EQ(panel.cardnum.existing, "************1111");
            EXPECT_TRUE(panel.cardnum.same);
            EXPECT_FALSE(panel.name.same);
            EXPECT_TRUE(panel.addr.same);
            // Customer 31 has no phone, and a missing value does not count as the same.
            EXPECT_FALSE(panel.phone.same);
            dialog.highlight(1);
            panel = dialog.comparison();
            EXPECT_EQ(panel.custnum, 32);
            // 518.555.1212 equals (518) 555-1212, as the comparison looks past the punctuation.
            EXPECT_TRUE(panel.phone.same);
            EXPECT_FALSE(panel.cardnum.same);
            if (choose) {
                dialog.appendOrders();
            } else {
                dialog.addAsNew();
            }
        });
        prepareCustomer(r);
        ASSERT_EQ(write(r, addcust), 0);
        if (choose) {
            // Taking customer 32 also updates it from the row: Cy becomes Ann, and no new customer
            // is counted.
            EXPECT_EQ(r.orderCustomer, 32);
            EXPECT_EQ(custField(32, "firstname").text(), "Ann");
            EXPECT_EQ(r.counts.newCustomers, 0);
        } else {
            EXPECT_GT(r.orderCustomer, 32);
            EXPECT_EQ(r.counts.newCustomers, 1);
            // The new customer receives only the mask and the hash of the staged card.
            EXPECT_EQ(custField(r.orderCustomer, "cardnum").text(), "************1111");
            EXPECT_EQ(custField(r.orderCustomer, "cardnum_hmac").text(), hash);
        }
        finish();
    }
}

// Opened from the grid, the dialog serves for viewing: it offers no way to add a customer, and its
// first button ends it without a result.
TEST_P(CustomerMatchingTest, FromTheGridTheDialogOnlyShows) {
    useProcess({});
    addCust(31, {{"lastname", Value("Adams")}});
    core::Session& s = start();
    appendRow(data(), "cust", {{"custnum", Value(int64_t{33})}, {"lastname", Value("Adams")}});
    MatchRule all(s.store().connection().dialect());
    all.text("c.lastname", "adams", TextMatch::Same);
    ASSERT_EQ(buildTmpdups(s, all).recordCount(), 2);
    screens().expectForm<CustDups>([](CustDups& dialog) {
        EXPECT_EQ(dialog.comparison().cardnum.imported, "************1111");
        EXPECT_EQ(dialog.firstButtonCaption(), "Exit");
        EXPECT_FALSE(dialog.addAsNewVisible());
        dialog.highlight(1);
        // Presses the button now captioned Exit. The second line is highlighted, yet custdups
        // below returns nothing.
        dialog.appendOrders();
    });
    ImportRun& r = run(s, "", {{"lastname", Value("Adams")}, {"card_num", Value(kCard)}});
    const CustDupsRequest request = billToDupsRequest(s, *r.row, CallLocation::From_grid);
    // The mask is already in the request, so the full number does not get as far as the dialog.
    EXPECT_EQ(request.imported.cardnum, "************1111");
    EXPECT_EQ(request.tshipcust, tshipcustLine("Adams", "", "", "", "", ""));
    EXPECT_EQ(custdups(s, request), std::nullopt);
    finish();
}

// --- refusals and numbers -------------------------------------------------------------------

TEST_P(CustomerMatchingTest, NamedCustomerHeldByAnotherUserRefusesTheRow) {
    // Lets the staged number 9 name the customer directly, so the row depends on exactly the
    // record that is locked.
    useProcess({{"use_ex_nos", Value(true)}});
    addCust(9, {{"lastname", Value("Nine")}});
    core::Session& s = start();
    quorvane::testing::SessionRig& other = newDataSetSession();
    (void)core::dataSetTable(*other.session, "cust", "custnum");
    // The lock belongs to a second session, as a lock of the importing session itself would not
    // stand in its way.
    ASSERT_TRUE(core::LockCust(*other.session, 9));
    ImportRun& r = run(s, "STD", {{"custnum", Value(int64_t{9})}, {"lastname", Value("Nine")}});
    prepareCustomer(r);
    // The decision alone does not meet the lock; the write does, and refuses the row with -1 and a
    // reason that names the customer.
    EXPECT_EQ(write(r, addcust), -1);
    EXPECT_EQ(r.refusal, "Customer record is locked by another user: 9");
    // No new customer is made as a way around the lock.
    EXPECT_EQ(rowCount("cust"), 1);
    EXPECT_EQ(r.counts.newCustomers, 0);
    finish();
}

TEST_P(CustomerMatchingTest, StagedNumberTakenOrMissingDrawsANewOne) {
    struct Case {
        const char* name;
        // 9 is already on file, 0 stands for no number, and 40 is free. Only the free one may be
        // used for the new customer.
        int64_t staged;
    };
    for (const Case& c : {Case{"Taken", 9}, Case{"Missing", 0}, Case{"Free", 40}}) {
        SCOPED_TRACE(c.name);
        resetCase();
        useProcess({{"use_ex_nos", Value(true)}});
        addCust(9, {{"lastname", Value("Nine")}});
        core::Session& s = start();
        // A drop-ship part without an origin order comes to a new customer under its number.
        ImportRun& r = run(s, "STD",
                           {{"custnum", Value(c.staged)},
                            {"ds_orderno", Value(int64_t{77})},
                            {"ordernum", Value(int64_t{78})},
                            {"lastname", Value("Part")}});
        prepareCustomer(r);
        ASSERT_EQ(write(r, addcust), 0);
        if (c.staged == 40) {
            EXPECT_EQ(r.orderCustomer, 40);
        } else {
            // Neither 9 nor 0 can be used, so a number above the highest on file is drawn.
            EXPECT_GT(r.orderCustomer, 9);
        }
        EXPECT_EQ(custField(r.orderCustomer, "lastname").text(), "Part");
        // The taken number must not lead to an overwrite: customer 9 keeps its name and the part
        // becomes a second record.
        EXPECT_EQ(custField(9, "lastname").text(), "Nine");
        EXPECT_EQ(rowCount("cust"), 2);
        finish();
    }
}

// --- new customers --------------------------------------------------------------------------

TEST_P(CustomerMatchingTest, NewCustomerFromTheRowWithCardInTheVaultAndNoSecurityCode) {
    useProcess({{"caddrcase", Value("Proper Case")},
                {"imp_code", Value("WB")},
                {"sales_id", Value("IMP")}});
    // Needed to turn the staged country name into its code; the row gives only the name.
    appendRow(data(), "country", {{"countrycd", Value("CAN")}, {"countrynm", Value("Canada")}});
    core::Session& s = start();
    ImportRun& r = run(s, "STD",
                       {{"lastname", Value("mc donald")},
                        {"firstname", Value("ANN")},
                        {"city", Value("toronto")},
                        {"state", Value("on")},
                        {"country", Value("canada")},
                        {"cntry_alt", Value("CANADA")},
                        {"zipcode", Value("m5v 2t6")},
                        {"card_num", Value(kCard)},
                        {"credit_crd", Value("V")},
                        {"exp_date", Value("12/27")},
                        {"cvv2", Value("123")},
                        {"oper_id", Value("  ")},
                        {"callreason", Value(" CATALOG REQUEST")},
                        {"altcustnum", Value("x9")},
                        {"webcustnum", Value(int64_t{0})},
                        {"message1", Value("  Leave at door")},
                        {"message3", Value("ring twice")},
                        {"total", Value(Decimal(20))}});
    prepareCustomer(r);
    ASSERT_EQ(write(r, addcust), 0);
    const int64_t n = r.orderCustomer;
    ASSERT_GT(n, 0);
    EXPECT_EQ(custField(n, "lastname").text(), "Mc Donald");
    // In capitals although the process asks for Proper Case, as for a found customer.
    EXPECT_EQ(custField(n, "state").text(), "ON");
    EXPECT_EQ(custField(n, "country").text(), "CAN");
    // The code replaces the name in the staged row too, in both country fields, so later steps
    // read CAN.
    EXPECT_EQ(r.row->get("country").text(), "CAN");
    EXPECT_EQ(r.row->get("cntry_alt").text(), "CAN");
    EXPECT_EQ(custField(n, "zipcode").text(), "m5v 2t6");
    EXPECT_EQ(custField(n, "cardnum").text(), "************1111");
    EXPECT_EQ(custField(n, "cardnum_hmac").text(), customers::customerCardHash(s, kCard));
    // The staged security code 123 is dropped and does not reach the customer.
    EXPECT_EQ(custField(n, "cvv2").text(), "");
    EXPECT_EQ(custField(n, "cardtype").text(), "V");
    // The operator is blank on the row, so the process's seller is used instead.
    EXPECT_EQ(custField(n, "sales_id").text(), "IMP");
    // The call reason makes a prospect, despite the blank in front of it.
    EXPECT_EQ(custField(n, "custtype").text(), "P");
    EXPECT_EQ(custField(n, "altcustnum").text(), storedAltCustNum("X9", "WB"));
    EXPECT_EQ(custField(n, "entdate").date(), Date(2024, 3, 1));
    EXPECT_EQ(custField(n, "importedby").text(), "STD");
    // A prospect keeps its statistics; the comment follows.
    EXPECT_EQ(custField(n, "ord_freq").integer(), 0);
    EXPECT_EQ(r.counts.newCustomers, 1);
    auto notes = data().open(*m_registry.find("custcmts"), "notes");
    notes->goTop();
    ASSERT_FALSE(notes->eof());
    // Each message ends in a carriage return. The second one is empty but keeps its place, which
    // gives the double return between the two texts. The blanks in front of the first are dropped.
    EXPECT_EQ(notes->get("comments").text(), "Leave at door\r\rring twice\r");
    EXPECT_EQ(notes->get("custnum").integer(), n);
    EXPECT_EQ(notes->get("time").text(), "14:07:09");
    EXPECT_EQ(notes->get("sales_id").text(), "IMP");
    finish();
}

// A country name is read once a run, whatever its case and blanks; the session's own
// look-up reads the table every time. A name no row has is kept as none.
TEST_P(CustomerMatchingTest, CountryNamesAreReadOnceARun) {
    appendRow(data(), "country", {{"countrycd", Value("CAN")}, {"countrynm", Value("Canada")}});
    useProcess({});
    core::Session& s = start();
    ImportRun& r = run(s, "STD", {{"lastname", Value("Buyer")}});
    EXPECT_EQ(countryCode(r, " canada "), std::optional<std::string>("CAN"));
    // The miss is asked for before Narnia is added to the table, so that the later check can show
    // that a miss is remembered too.
    EXPECT_EQ(countryCode(r, "Narnia"), std::nullopt);
    EXPECT_EQ(countryCode(r, "  "), std::nullopt);
    auto country = data().open(*m_registry.find("country"), "country_edit");
    country->goTop();
    ASSERT_FALSE(country->eof());
    // Changes the table behind the run's back. From here on the run must still answer with the old
    // values, the session with the new ones.
    country->replace("countrycd", Value("CDN"));
    appendRow(data(), "country", {{"countrycd", Value("NAR")}, {"countrynm", Value("Narnia")}});
    EXPECT_EQ(countryCode(r, "CANADA"), std::optional<std::string>("CAN"));
    EXPECT_EQ(countryCode(r, "narnia"), std::nullopt);
    // The overload taking the session instead of the run does not use the run's memory.
    EXPECT_EQ(countryCode(s, "Canada"), std::optional<std::string>("CDN"));
    EXPECT_EQ(countryCode(s, "Narnia"), std::optional<std::string>("NAR"));
    finish();
}

// The customer a row inserts is kept with its state as stored, cased by the process.
TEST_P(CustomerMatchingTest, ANewCustomerIsKeptWithItsStoredState) {
    useProcess({{"caddrcase", Value("Upper Case")}});
    core::Session& s = start();
    ImportRun& r = run(s, "STD",
                       {{"lastname", Value("Buyer")},
                        {"firstname", Value("Pat")},
                        {"state", Value("on")},
                        {"total", Value(Decimal(20))}});
    prepareCustomer(r);
    ASSERT_EQ(write(r, addcust), 0);
    ASSERT_GT(r.orderCustomer, 0);
    // The run remembers the customer it made, so number and state are at hand without another
    // read.
    EXPECT_EQ(r.madeCustomer, r.orderCustomer);
    EXPECT_EQ(r.madeCustomerState, "ON");
    EXPECT_EQ(custField(r.orderCustomer, "state").text(), "ON");
    finish();
}

TEST_P(CustomerMatchingTest, NewCustomerIsWrittenWithTheOrdersFiguresAndLeftCurrent) {
    struct Case {
        const char* name;
        std::string callreason;
        std::string custtype;
        Decimal gross;
        int64_t ordFreq;
        Date lastodate;
        // Shows a difference between the two cases without figures: the prospect gets March 5,
        // while the club-only customer keeps the row's own date, March 1.
        Date revdate;
    };
    for (const Case& c :
         {Case{"Order", "ORDER", "O", Decimal::parseOrThrow("37.55"), 1, Date(2024, 3, 1),
               Date(2024, 3, 5)},
          Case{"Prospect", "CATALOG REQUEST", "P", Decimal(), 0, Date(), Date(2024, 3, 5)},
          Case{"ClubOnly", "REP CLUB ORDER", "O", Decimal(), 0, Date(), Date(2024, 3, 1)}}) {
        SCOPED_TRACE(c.name);
        resetCase();
        useProcess({});
        core::Session& s = start();
        ImportRun& r = run(s, "STD",
                           {{"lastname", Value("Buyer")},
                            {"firstname", Value("Pat")},
                            {"callreason", Value(c.callreason)},
                            {"date", Value(Date(2024, 3, 1))},
                            {"total", Value(Decimal::parseOrThrow("37.55"))}});
        prepareCustomer(r);
        ASSERT_EQ(write(r, addcust), 0);
        const int64_t n = r.orderCustomer;
        ASSERT_GT(n, 0);
        EXPECT_EQ(custField(n, "custtype").text(), c.custtype);
        EXPECT_EQ(custField(n, "gross").decimal(), c.gross);
        EXPECT_EQ(custField(n, "ord_freq").integer(), c.ordFreq);
        EXPECT_EQ(custField(n, "lastodate").date(), c.lastodate);
        EXPECT_EQ(custField(n, "entdate").date(), Date(2024, 3, 1));
        EXPECT_EQ(custField(n, "revdate").date(), c.revdate);
        // The steps after it read the new customer from the session's table.
        platform::Table* cust = s.area("cust");
        ASSERT_NE(cust, nullptr);
        // The table must stand on the new record. At its end, the steps that follow would have no
        // customer to read.
        ASSERT_FALSE(cust->eof());
        EXPECT_EQ(cust->get("custnum").integer(), n);
        EXPECT_EQ(cust->get("ord_freq").integer(), c.ordFreq);
        finish();
    }
}

// The same rules for a customer already on file with two orders, together with the comment made
// from the row's messages.
TEST_P(CustomerMatchingTest, ClubOnlyAndBlankMessagesLeaveNoCommentAndNoStatistics) {
    struct Case {
        const char* name;
        std::string callreason;
        std::string message;
        int64_t ordFreq;
        int64_t comments;
    };
    // The club-only case has a message and still leaves no comment, while the blank one counts as
    // an order but has nothing to note. The last shows that an empty call reason is treated as an
    // order.
    for (const Case& c :
         {Case{"ClubOnly", "REP CLUB ORDER", "note", 2, 0},
          Case{"BlankMessages", "ORDER", "   ", 3, 0}, Case{"Order", "", "note", 3, 1}}) {
        SCOPED_TRACE(c.name);
        resetCase();
        useProcess({});
        addCust(8, {{"ord_freq", Value(int64_t{2})}, {"revdate", Value(Date(2024, 3, 2))}});
        core::Session& s = start();
        ImportRun& r = run(s, "STD",
                           {{"dvpcustnum", Value(int64_t{8})},
                            {"callreason", Value(c.callreason)},
                            {"message2", Value(c.message)}});
        prepareCustomer(r);
        ASSERT_EQ(write(r, addcust), 0);
        EXPECT_EQ(custField(8, "ord_freq").integer(), c.ordFreq);
        // The expected date follows from the count: if ord_freq stayed at 2, the statistics were
        // skipped and the revision date must be untouched too.
        EXPECT_EQ(custField(8, "revdate").date(),
                  c.ordFreq == 2 ? Date(2024, 3, 2) : Date(2024, 3, 5));
        EXPECT_EQ(rowCount("custcmts"), c.comments);
        finish();
    }
}

// Runs the TEST_P cases of this fixture for each engine the macro lists; without it they would
// have no parameter to run with.
QUORVANE_INSTANTIATE_ENGINES(CustomerMatchingTest);

}  // namespace
}  // namespace quorvane::import
