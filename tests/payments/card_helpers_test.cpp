/*
 * Checks the text procedures for payment cards, phones, addresses and release codes, then the ones
 * that need a session because they show messages or read the `pmtmthds` table. The text procedures
 * run as parameterised suites, one named case per input. The session tests share a fixture that
 * writes six payment methods, and they loop over their cases within one session, clearing the
 * recorded messages between cases where messages are compared. Near the end the pieces are chained
 * as number, brand, mask and shown number, so a change to a brand name or to the lookup can fail
 * there as well as in its own suite.
 */
#include "payments/card_helpers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/data_sets.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::MessageKind;
using platform::Value;

// Both texts are compared character for character with what the session shows, closing full stop
// included, so a change of wording in the procedures needs the same change here.
constexpr const char* kExpiryMessage = "Invalid credit card expiration date.";
constexpr const char* kMaskMessage = "Invalid Credit Card Mask";

// Supplies the readable part of each generated test name and works for any case type with a `name`
// member. GoogleTest accepts only letters, digits and underscores there and wants each name once
// per instantiation, so a case called "Year 80" would not register.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// --- pure text procedures -----------------------------------------------------------------

/// One text in, one text out.
struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

// Adds nothing to the base, but each procedure needs a suite type of its own so that the same
// `TextCase` rows and the same instantiation name `Cases` can be used again without a clash.
class AddAYearExpTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(AddAYearExpTest, AddsOneYearUnderTheCenturyRule) {
    EXPECT_EQ(payments::AddAYearExp(GetParam().input), GetParam().expected);
}

// Only the two year digits move and they wrap at the end of the century: 99 gives 00, and 09 gives
// 10 with its leading digit kept right. The month is carried over untouched. A text without a
// readable year, such as the blank mask or "05/ab", comes back exactly as it went in.
INSTANTIATE_TEST_SUITE_P(Cases, AddAYearExpTest,
                         ::testing::Values(TextCase{"Year80Becomes81", "12/80", "12/81"},
                                           TextCase{"Year99WrapsTo00", "05/99", "05/00"},
                                           TextCase{"Year81Becomes82", "07/81", "07/82"},
                                           TextCase{"CurrentCentury", "01/24", "01/25"},
                                           TextCase{"Year09Becomes10", "12/09", "12/10"},
                                           TextCase{"EmptyMask", "  /  ", "  /  "},
                                           TextCase{"EmptyText", "", ""},
                                           TextCase{"UnreadableYearUnchanged", "05/ab", "05/ab"}),
                         caseName<TextCase>);

class NumbersOnlyTest : public ::testing::TestWithParam<TextCase> {};

// Both procedures must agree on every input, so one expected text serves the two checks.
TEST_P(NumbersOnlyTest, KeepsDigitsInOrder) {
    EXPECT_EQ(payments::NumbersOnly(GetParam().input), GetParam().expected);
    EXPECT_EQ(payments::FixCardnum(GetParam().input), GetParam().expected);
}

// Digits are kept wherever they stand, which is why the extension runs on after the phone number:
// "(555) 123-4567 x89" gives twelve digits ending in 89. A text without digits gives an empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumbersOnlyTest,
    ::testing::Values(TextCase{"PhoneWithExtension", "(555) 123-4567 x89", "555123456789"},
                      TextCase{"TimeOfDay", "14:07:09", "140709"},
                      TextCase{"MaskedCard", "4111-1111-1111-1111", "4111111111111111"},
                      TextCase{"ZipPlusFour", "12345-6789", "123456789"},
                      TextCase{"LettersOnly", "abc", ""}, TextCase{"Empty", "", ""}),
    caseName<TextCase>);

class PhoneMaskTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PhoneMaskTest, MasksTheDigits) {
    EXPECT_EQ(payments::Strip_Then_Mask_Phone(GetParam().input), GetParam().expected);
}

// The input is first reduced to its digits, then filled in as three, three and four, with whatever
// is left placed after the colon. The punctuation does not depend on the number of digits: "12345"
// gives "(123) 45-:" and an empty input still gives "() -:".
INSTANTIATE_TEST_SUITE_P(
    Cases, PhoneMaskTest,
    ::testing::Values(TextCase{"TenDigitsEndInColon", "5551234567", "(555) 123-4567:"},
                      TextCase{"FormattedTenDigits", "(555) 123-4567", "(555) 123-4567:"},
                      TextCase{"TwelveDigitsCarryExtension", "555-123-4567 x12",
                               "(555) 123-4567:12"},
                      TextCase{"ElevenDigits", "12345678901", "(123) 456-7890:1"},
                      TextCase{"SevenDigits", "1234567", "(123) 456-7:"},
                      TextCase{"FiveDigits", "12345", "(123) 45-:"},
                      TextCase{"Empty", "", "() -:"}),
    caseName<TextCase>);

class AddressNumberTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(AddressNumberTest, TakesTheLeadingNumber) {
    EXPECT_EQ(payments::GetCustAddrNum(GetParam().input), GetParam().expected);
}

// Leading digits are taken up to the first other character. If the text starts with anything else,
// its first ten characters are the answer, blanks included, and digits further on are ignored. Ten
// means characters and not bytes: the UTF-8 case expects ten characters that fill twelve bytes.
// Its literals are split after \x9F because a hex escape would otherwise swallow the following "e"
// as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressNumberTest,
    ::testing::Values(TextCase{"NumberAndBlank", "123 Main St", "123"},
                      TextCase{"NumberAndLetter", "12B Elm Road", "12"},
                      TextCase{"DigitsOnly", "4567", "4567"},
                      TextCase{"LetterFirstGivesTenCharacters", "Main Street 12", "Main Stree"},
                      TextCase{"TenCharactersOfAnyScript",
                               "\xC3\x84u\xC3\x9F"
                               "ere Stra\xC3\x9F"
                               "e 5",
                               "\xC3\x84u\xC3\x9F"
                               "ere Str"},
                      TextCase{"PaddedFieldKeepsBlanks", "PO Box              ", "PO Box    "},
                      TextCase{"ShortLine", "Elm", "Elm"}, TextCase{"Empty", "", ""}),
    caseName<TextCase>);

class ConCatTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ConCatTest, RemovesDashesOnly) {
    EXPECT_EQ(payments::ConCatCCNum(GetParam().input), GetParam().expected);
}

// Unlike `NumbersOnly`, this keeps everything but the dash: "41 11-x" keeps its blank and its
// letter and becomes "41 11x".
INSTANTIATE_TEST_SUITE_P(Cases, ConCatTest,
                         ::testing::Values(TextCase{"Masked", "4111-1111-1111-1111",
                                                    "4111111111111111"},
                                           TextCase{"OtherCharactersStay", "41 11-x", "41 11x"},
                                           TextCase{"Empty", "", ""}),
                         caseName<TextCase>);

class SpellCCNameTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SpellCCNameTest, NamesTheLetter) {
    EXPECT_EQ(payments::SpellCCName(GetParam().input), GetParam().expected);
}

// Only the first character decides, and its case counts, so "VISA" is known while "v" is not. An
// unknown text is repeated after "Unknown: ", which leaves just that prefix for an empty one.
INSTANTIATE_TEST_SUITE_P(Cases, SpellCCNameTest,
                         ::testing::Values(TextCase{"V", "V", "Visa"},
                                           TextCase{"M", "M", "Mastercard"},
                                           TextCase{"A", "A", "American Express"},
                                           TextCase{"D", "D", "Discover/Novis"},
                                           TextCase{"S", "S", "Harrowgate"},
                                           TextCase{"LongerTextStartingWithV", "VISA", "Visa"},
                                           TextCase{"OtherLetter", "X", "Unknown: X"},
                                           TextCase{"LowerCaseIsUnknown", "v", "Unknown: v"},
                                           TextCase{"Empty", "", "Unknown: "}),
                         caseName<TextCase>);

/// A card number and the brand each of the two brand procedures names.
struct BrandCase {
    const char* name;
    std::string number;
    // Decided by more than the first digit for numbers starting with 3: 34 and 37 are one brand,
    // 36 and 38 another, and 30 gives "None".
    std::string byNum;    // CCTypeByNum
    // Any number starting with 3 gets the same name here, even the single digit "3". The spelling
    // can differ too, "Mastercard" against "MasterCard", so the two results must not be compared
    // with each other directly.
    std::string fromNum;  // GetCCtypeFromCCNum
};

class CardBrandTest : public ::testing::TestWithParam<BrandCase> {};

TEST_P(CardBrandTest, NamesTheBrandByPrefix) {
    EXPECT_EQ(payments::CCTypeByNum(GetParam().number), GetParam().byNum);
    EXPECT_EQ(payments::GetCCtypeFromCCNum(GetParam().number), GetParam().fromNum);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardBrandTest,
    ::testing::Values(
        BrandCase{"Visa", "4111111111111111", "Visa", "Visa"},
        BrandCase{"MasterCard", "5500000000000004", "MasterCard", "Mastercard"},
        BrandCase{"Amex37", "371449635398431", "American Express", "American Express"},
        BrandCase{"Amex34", "340000000000009", "American Express", "American Express"},
        BrandCase{"Diners38", "38520000023237", "Diner's Club", "American Express"},
        BrandCase{"Diners36", "36148900647913", "Diner's Club", "American Express"},
        BrandCase{"OtherThree", "30569309025904", "None", "American Express"},
        BrandCase{"ThreeAlone", "3", "None", "American Express"},
        BrandCase{"Discover", "6011111111111117", "Discover", "Discover/Novis"},
        BrandCase{"OtherDigit", "1234567890", "None", "None"},
        BrandCase{"Nine", "9", "None", "None"},
        BrandCase{"MaskedNumberReadByItsDigits", "4111-1111-1111-1111", "Visa", "Visa"},
        BrandCase{"Empty", "", "None", "None"}),
    caseName<BrandCase>);

TEST(CardBrandTable, LettersAndNamesAgree) {
    // Walks the table itself, so a brand added later is checked without a new case. The lookups
    // are compared by address: they have to return the table's own entry, not an equal copy.
    for (const payments::CardBrand& brand : payments::cardBrands()) {
        SCOPED_TRACE(std::string(brand.name));
        // A brand may have no letter. It is then reached by number only, and the empty letter must
        // find nothing, as the last check of this test demands.
        if (!brand.letter.empty()) {
            EXPECT_EQ(payments::cardBrandByLetter(brand.letter), &brand);
            EXPECT_EQ(payments::SpellCCName(brand.letter), brand.methodName);
        }
        for (std::string_view prefix : brand.prefixes) {
            // The zeros make a longer number out of the bare prefix, for example "38" becomes
            // "380000". The check fails if another entry claims the same prefix and is found
            // first.
            EXPECT_EQ(payments::cardBrandByNumber(std::string(prefix) + "0000"), &brand);
        }
    }
    // One entry carries both prefixes, and a number no longer than its prefix is already enough to
    // find it.
    EXPECT_EQ(payments::cardBrandByNumber("36"), payments::cardBrandByNumber("38"));
    EXPECT_EQ(payments::cardBrandByLetter(""), nullptr);
}

struct RelCodeCase {
    const char* name;
    std::string code;
    bool valid;
};

class ValidRelCodeTest : public ::testing::TestWithParam<RelCodeCase> {};

TEST_P(ValidRelCodeTest, TrueWhenNotEmpty) {
    EXPECT_EQ(payments::ValidRelCode(GetParam().code), GetParam().valid);
}

// Blanks count as empty, while blanks around a real character do no harm: " 7 " is valid.
INSTANTIATE_TEST_SUITE_P(Cases, ValidRelCodeTest,
                         ::testing::Values(RelCodeCase{"Empty", "", false},
                                           RelCodeCase{"Blanks", "   ", false},
                                           RelCodeCase{"Letter", "A", true},
                                           RelCodeCase{"PaddedDigit", " 7 ", true}),
                         caseName<RelCodeCase>);

// --- procedures of a session --------------------------------------------------------------

/// Sessions on an installation whose data set holds a few payment methods.
class CardHelpersTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        const auto method = [this](const char* name, const char* key, const char* mask, bool card) {
            appendRow(*store().dataSet("maindata"), "pmtmthds",
                      {{"pmtmethod", Value(name)},
                       {"methodkey", Value(key)},
                       {"mask", Value(mask)},
                       {"creditcard", Value(card)}});
        };
        // The order of these rows is part of the tests. "Cash" comes first, so an empty search
        // value finds it, and "Visa" is the first row marked as a card. "Cash" and "Credit Card"
        // both begin with C, which lets one search value give different rows with and without the
        // card filter. "Credit Card" has no mask.
        method("Cash", "C", "", false);
        method("Visa", "V", "9999-9999-9999-9999", true);
        method("Mastercard", "M", "9999-9999-9999-9999", true);
        method("American Express", "A", "9999-999999-99999", true);
        method("Discover/Novis", "D", "9999-9999-9999-9999", true);
        method("Credit Card", "R", "", true);
    }

    SessionRig& session() {
        SessionRig& rig = newSession();
        // The tests look for `pmtmthds` in this folder, so it is set before a test gets the rig.
        // One test later replaces it on purpose.
        rig.session->dataSet.datadir = config::mainDataFolder(*rig.session);
        return rig;
    }
};

/// An expiry text on the test clock's day (03/05/2024) and what the check says.
struct ExpiryCase {
    const char* name;
    std::string expiry;
    bool valid;
};

TEST_P(CardHelpersTest, ValidexpireCases) {
    // Years up to 80 belong to this century and years from 81 to the last one, so "12/80" is far
    // ahead and "12/81" long past. A card is good through its own month, hence 03/24 passes and
    // 02/24 fails. The month must be 1 to 12 even when the year alone would pass, as "13/30"
    // shows. A text with nothing but blanks and a slash counts as not filled in and passes, but
    // "12/" does not.
    const std::vector<ExpiryCase> cases = {
        {"EmptyText", "", true},
        {"EmptyMask", "  /  ", true},
        {"Blanks", "     ", true},
        {"BareSlash", "/", true},
        {"SlashAfterBlanks", "   /", true},
        {"SlashAndMonth", "12/", false},
        {"CurrentMonth", "03/24", true},
        {"MonthBefore", "02/24", false},
        {"LastYear", "12/23", false},
        {"NextYear", "01/25", true},
        {"Year80Is2080", "12/80", true},
        {"Year81Is1981", "12/81", false},
        {"Year79Is2079", "01/79", true},
        {"Year99Is1999", "01/99", false},
        {"Month13FutureYear", "13/30", false},
        {"Month00FutureYear", "00/30", false},
        {"Month13CurrentYear", "13/24", false},
        {"Month00CurrentYear", "00/24", false},
        {"BlankLedMonth", " 4/24", true},
        {"Letters", "ab/cd", false},
        {"NoSlash", "0325", false},
    };
    SessionRig& rig = session();
    for (const ExpiryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is shared by all cases, so messages of the case before would otherwise be
        // counted again.
        rig.ui.clear();
        EXPECT_EQ(payments::validexpire(*rig.session, c.expiry), c.valid);
        // A refusal shows exactly one message and an accepted date shows none.
        EXPECT_EQ(rig.ui.messages(MessageKind::Message),
                  c.valid ? std::vector<std::string>{} : std::vector<std::string>{kExpiryMessage});
    }
}

// The flag silences only the message; the answer is the same as without it.
TEST_P(CardHelpersTest, ValidexpireSecondArgumentFalseKeepsQuiet) {
    SessionRig& rig = session();
    EXPECT_FALSE(payments::validexpire(*rig.session, "01/20", false));
    EXPECT_TRUE(payments::validexpire(*rig.session, "01/30", false));
    EXPECT_TRUE(rig.ui.shown().empty());
}

// Ties the two procedures together at the century limit: "12/80" becomes "12/81", which is read as
// 1981 and refused, while "03/23" becomes "03/24", the current month, and passes.
TEST_P(CardHelpersTest, AYearAddedTo80IsRefused) {
    SessionRig& rig = session();
    EXPECT_FALSE(payments::validexpire(*rig.session, payments::AddAYearExp("12/80")));
    EXPECT_TRUE(payments::validexpire(*rig.session, payments::AddAYearExp("03/23")));
}

/// A number through a mask, the result and how many mask messages are shown.
struct MaskCase {
    const char* name;
    std::string number;
    std::string mask;
    std::string expected;
    size_t messages;
};

TEST_P(CardHelpersTest, ParseCCNumCases) {
    // Each 9 takes one digit and each dash is copied, even after the digits run out, so "4111"
    // becomes "4111---". Digits beyond the mask are dropped. Any other mask character inside the
    // trimmed mask costs one message and makes the result the plain digits: the three blanks in
    // "9999 9999 9999 9999" give three messages. Trailing blanks come from the field's padding and
    // cost nothing.
    const std::vector<MaskCase> cases = {
        {"FourGroups", "4111111111111111", "9999-9999-9999-9999", "4111-1111-1111-1111", 0},
        {"TrailingBlanksOfField", "4111111111111111", "9999-9999-9999-9999      ",
         "4111-1111-1111-1111", 0},
        {"AmexGroups", "371449635398431", "9999-999999-99999", "3714-496353-98431", 0},
        {"LongerNumberCut", "41111111111111112222", "9999-9999-9999-9999", "4111-1111-1111-1111",
         0},
        {"ShorterNumber", "4111", "9999-9999-9999-9999", "4111---", 0},
        {"AlreadyMasked", "4111-1111-1111-1111", "9999-9999-9999-9999", "4111-1111-1111-1111", 0},
        {"EmptyMask", "4111111111111111", "", "4111111111111111", 0},
        {"BlankMask", "4111111111111111", "    ", "4111111111111111", 0},
        {"BlankBetweenGroups", "4111111111111111", "9999 9999 9999 9999", "4111111111111111", 3},
        {"TwoBadCharacters", "4111111111111111", "99X9-99Y9", "4111111111111111", 2},
        {"EmptyNumber", "", "9999-9999", "-", 0},
    };
    SessionRig& rig = session();
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        rig.ui.clear();
        EXPECT_EQ(payments::ParseCCNum(*rig.session, c.number, c.mask), c.expected);
        // Builds a list of `messages` equal texts, so both the wording and the count are checked,
        // and zero means an empty list.
        EXPECT_EQ(rig.ui.messages(MessageKind::Message),
                  std::vector<std::string>(c.messages, kMaskMessage));
    }
}

TEST_P(CardHelpersTest, ConCatGivesTheDigitsOfAParsedNumber) {
    SessionRig& rig = session();
    const std::string shown =
        payments::ParseCCNum(*rig.session, "6011111111111117", "9999-9999-9999-9999");
    EXPECT_EQ(payments::ConCatCCNum(shown), "6011111111111117");
}

/// A lookup in `pmtmthds` and its answer.
struct MopCase {
    const char* name;
    std::string wanted;
    // Compared as a beginning of the key field, regardless of case and of trailing blanks.
    std::string value;
    std::string keyField;
    bool cardsOnly;
    std::string expected;
};

TEST_P(CardHelpersTest, GetMopValueCases) {
    // The match works in one direction: "Discover" finds "Discover/Novis", but "Visa Gold" does
    // not find "Visa". With several matches the first row wins, so "C" gives key C, and R once
    // `cardsOnly` skips the cash row. No match, an unknown wanted field and an unsupported key
    // field all give an empty text without a message.
    const std::vector<MopCase> cases = {
        {"MaskOfBrand", "Mask", "Visa", "PmtMethod", false, "9999-9999-9999-9999"},
        {"BrandPrefixFindsLongerName", "Mask", "Discover", "PmtMethod", false,
         "9999-9999-9999-9999"},
        {"AnyCase", "MASK", "visa", "pmtmethod", false, "9999-9999-9999-9999"},
        {"KeyOfMethod", "MethodKey", "American Express", "PMTMETHOD", false, "A"},
        {"NameOfKey", "PmtMethod", "V", "MethodKey", false, "Visa"},
        {"EmptyValueFirstRow", "PmtMethod", "", "MethodKey", false, "Cash"},
        {"FirstMatchInOrder", "MethodKey", "C", "PmtMethod", false, "C"},
        {"CardsOnlySkipsOthers", "MethodKey", "C", "PmtMethod", true, "R"},
        {"CardsOnlyFirstRow", "PmtMethod", "", "MethodKey", true, "Visa"},
        {"TrailingBlankOfValue", "MethodKey", "Visa ", "PmtMethod", false, "V"},
        {"KeyMustBeginWithValue", "MethodKey", "Visa Gold", "PmtMethod", false, ""},
        {"ValueLongerThanField", "MethodKey", std::string(51, 'V'), "PmtMethod", false, ""},
        {"NoMatch", "PmtMethod", "Z", "MethodKey", false, ""},
        {"NoDinersMethod", "Mask", "Diner's Club", "PmtMethod", false, ""},
        {"EmptyMaskTrimmed", "Mask", "Cash", "PmtMethod", false, ""},
        {"UnknownWantedField", "Nofield", "Visa", "PmtMethod", false, ""},
        {"OtherKeyField", "Mask", "Visa", "ITEM", false, ""},
    };
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    for (const MopCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(payments::GetMopValue(s, c.wanted, c.value, c.keyField, c.cardsOnly), c.expected);
        // The lookup closes a table it had to open itself, so no area may remain after any case,
        // found or not.
        EXPECT_EQ(s.area("pmtmthds"), nullptr);
    }
    EXPECT_TRUE(rig.ui.shown().empty());
}

TEST_P(CardHelpersTest, GetMopValueOtherKeyFieldOpensNothing) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    // No table can be opened from this folder, so a clean result shows that the key field is
    // judged before anything is opened.
    s.dataSet.datadir = "/nowhere/at/all";
    EXPECT_EQ(payments::GetMopValue(s, "Mask", "Visa", "ITEM"), "");
    EXPECT_TRUE(s.openAliases().empty());
    EXPECT_TRUE(rig.ui.shown().empty());
    EXPECT_TRUE(rig.ui.errorBoxes().empty());
}

TEST_P(CardHelpersTest, GetMopValueKeepsAnOpenTableInItsOrderAndTheSelection) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    core::OPENTABLE(s, "pmtmthds", s.dataSet.datadir, core::ModeClause::SHARED, "methodkey");
    s.select("cfg");
    // The already open table keeps its order by `methodkey`, so the first row is now the one with
    // key A. In stored order the same empty value would give "Cash".
    EXPECT_EQ(payments::GetMopValue(s, "PmtMethod", "", "MethodKey"), "American Express");
    ASSERT_NE(s.area("pmtmthds"), nullptr);
    EXPECT_EQ(s.area("pmtmthds")->order(), "methodkey");
    EXPECT_EQ(s.selected(), "cfg");
}

TEST_P(CardHelpersTest, GetMopValueRestoresTheSelectionAfterOpening) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    s.select("cfg");
    EXPECT_EQ(payments::GetMopValue(s, "MethodKey", "Mastercard", "PmtMethod"), "M");
    EXPECT_EQ(s.selected(), "cfg");
    EXPECT_EQ(s.area("pmtmthds"), nullptr);
}

TEST_P(CardHelpersTest, PaymentScreenRoadFromNumberToShownNumber) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    struct Card {
        std::string number;
        std::string shown;
    };
    const std::vector<Card> cards = {
        {"4111111111111111", "4111-1111-1111-1111"},
        {"371449635398431", "3714-496353-98431"},
        {"6011111111111117", "6011-1111-1111-1117"},
        // No payment method for Diners: no mask, the number is shown as stored.
        {"36148900647913", "36148900647913"},
    };
    for (const Card& card : cards) {
        SCOPED_TRACE(card.shown);
        // The brand name is the link between the steps. "Discover" reaches its longer method name
        // because the lookup matches beginnings. A brand without a method gives an empty mask,
        // which `ParseCCNum` answers with the plain digits and no message.
        const std::string mask =
            payments::GetMopValue(s, "Mask", payments::CCTypeByNum(card.number), "PmtMethod", true);
        EXPECT_EQ(payments::ParseCCNum(s, card.number, mask), card.shown);
    }
    EXPECT_TRUE(rig.ui.shown().empty());
}

// The `TEST_P` bodies above run only for parameters supplied by an instantiation, so the fixture's
// tests depend on this line.
QUORVANE_INSTANTIATE_ENGINES(CardHelpersTest);

}  // namespace
}  // namespace quorvane::testing
