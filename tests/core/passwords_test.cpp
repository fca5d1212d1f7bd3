/*
 * Covers password handling from the reversible stored text up to the login decision, plus two
 * session procedures. Scramble and UnScramble are checked as a pair, then the hashes in their two
 * forms, as typed and with trailing blanks trimmed, and then the login check that combines the
 * password field with the hash. The last part builds a real session with a scripted user interface
 * to check privilege levels and the release of password keys. Where a test needs a hash but not
 * its strength, it uses the minimum cost.
 */
#include "core/passwords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/context.h"
#include "platform/crypto/password_hash.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/ui/scripted_ui.h"
#include "support/temp_dir.h"

namespace quorvane::core {
namespace {

using platform::ShownEntry;
using platform::ShownKind;

// --- Scramble / UnScramble -----------------------------------------------------------------

struct ScrambleCase {
    // Becomes part of the test's name, so it must be unique in its list and made of letters and
    // digits.
    const char* name;
    std::string plain;
    std::string encoded;
};

class ScrambleTest : public ::testing::TestWithParam<ScrambleCase> {};

TEST_P(ScrambleTest, Encodes) {
    EXPECT_EQ(Scramble(GetParam().plain), GetParam().encoded);
}

TEST_P(ScrambleTest, Decodes) {
    EXPECT_EQ(UnScramble(GetParam().encoded), GetParam().plain);
}

// A byte becomes its decimal code, right-aligned in three characters with no separator. In PaSs9
// the code 115 fills its group, which gives 83115 in the middle. Code0 uses the count constructor
// because a plain literal would end at the zero byte and be empty.
INSTANTIATE_TEST_SUITE_P(Texts, ScrambleTest,
                         ::testing::Values(ScrambleCase{"Empty", "", ""},
                                           ScrambleCase{"Blank", " ", " 32"},
                                           ScrambleCase{"Code7", "\x07", "  7"},
                                           ScrambleCase{"Code200", "\xC8", "200"},
                                           ScrambleCase{"Code0", std::string(1, '\0'), "  0"},
                                           ScrambleCase{"Code255", "\xFF", "255"},
                                           ScrambleCase{"Abc", "abc", " 97 98 99"},
                                           ScrambleCase{"MixedCase", "PaSs9", " 80 97 83115 57"},
                                           ScrambleCase{"Utf8", "\xC3\xA9", "195169"},
                                           ScrambleCase{"New", "*NEW*", " 42 78 69 87 42"},
                                           ScrambleCase{"None", "*NONE*", " 42 78 79 78 69 42"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three characters per byte: five bytes of *NEW* give 15, six of *NONE* give 18.
TEST(ScrambleTest, MarkersHaveTheirStoredWidths) {
    EXPECT_EQ(Scramble(kNewPasswordMarker).size(), 15u);
    EXPECT_EQ(Scramble(kNoPasswordMarker).size(), 18u);
}

TEST(ScrambleTest, EveryByteRoundTrips) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    const std::string encoded = Scramble(all);
    EXPECT_EQ(encoded.size(), 3u * 256u);
    // Groups are right-aligned, so encoded text ends in a digit. Trailing blanks in a stored field
    // are therefore padding and can be dropped without losing data.
    EXPECT_NE(encoded.back(), ' ');
    EXPECT_EQ(UnScramble(encoded), all);
}

TEST(ScrambleTest, RoundTripKeepsCaseAndUtf8) {
    // The last text ends in a blank, which has to survive as code 32.
    for (const std::string text : {"Hello World", "hello world", "Grüße, ÅSA ✓", "end "}) {
        EXPECT_EQ(UnScramble(Scramble(text)), text);
    }
}

// These cases run in one direction, since the encoded texts are not all what Scramble would write.
struct UnScrambleCase {
    const char* name;
    std::string encoded;
    std::string plain;
};

class UnScrambleTest : public ::testing::TestWithParam<UnScrambleCase> {};

TEST_P(UnScrambleTest, Decodes) {
    EXPECT_EQ(UnScramble(GetParam().encoded), GetParam().plain);
}

// Text is read in groups of three, and a group that is no number from 0 to 255 is dropped without
// shifting the ones after it. In BlankInsideIsSkipped the groups are 97, "9 8" and 99, so the
// result is ac. A short last group still counts: 97 and then 98 give ab. PaddedField fills 6
// encoded characters up to 50. PaddedBlankLast keeps the blank stored as 32 while the three
// padding blanks add nothing.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, UnScrambleTest,
    ::testing::Values(UnScrambleCase{"PaddedField", Scramble("Pw") + std::string(44, ' '), "Pw"},
                      UnScrambleCase{"PaddedBlankLast", Scramble("a ") + "   ", "a "},
                      UnScrambleCase{"OnlyBlanks", "      ", ""},
                      UnScrambleCase{"ShortLastGroupOfTwo", " 97 98", "ab"},
                      UnScrambleCase{"ShortLastGroupOfTwoDigits", " 9798", "ab"},
                      UnScrambleCase{"ShortLastGroupOfOne",
                                     " 97 98 99  "
                                     "7",
                                     "abc\x07"},
                      UnScrambleCase{"NoLeadingBlanks", "097098", "ab"},
                      UnScrambleCase{"NotANumberIsSkipped", " 97 x9 98", "ab"},
                      UnScrambleCase{"BlankInsideIsSkipped", " 979 8 99", "ac"},
                      UnScrambleCase{"AboveByteIsSkipped", " 97999 98", "ab"},
                      UnScrambleCase{"SignIsSkipped", " 97 -1 98", "ab"},
                      UnScrambleCase{"BlankGroupIsSkipped", " 97    98", "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- comparison form and hashes ------------------------------------------------------------

struct ComparisonCase {
    const char* name;
    std::string typed;
    std::string compared;
};

class ComparisonTest : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(ComparisonTest, UpperCasesAndKeepsEveryBlank) {
    EXPECT_EQ(passwordForComparison(GetParam().typed), GetParam().compared);
}

// Blanks stay where they are at both ends and inside. Upper-casing touches ASCII letters alone:
// the two-byte characters in NonAsciiAsTyped come out unchanged while g and r become G and R.
INSTANTIATE_TEST_SUITE_P(Typed, ComparisonTest,
                         ::testing::Values(ComparisonCase{"Empty", "", ""},
                                           ComparisonCase{"Blanks", "   ", "   "},
                                           ComparisonCase{"Lower", "secret9", "SECRET9"},
                                           ComparisonCase{"TrailingBlanks", "Pw  ", "PW  "},
                                           ComparisonCase{"LeadingBlanksKept", "  pw", "  PW"},
                                           ComparisonCase{"InnerBlankKept", "a b", "A B"},
                                           ComparisonCase{"NonAsciiAsTyped", "gr\xC3\xBC\xC3\x9F",
                                                          "GR\xC3\xBC\xC3\x9F"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordMatchTest, StoredHashIgnoresCaseButNotTrailingBlanks) {
    const std::string hash = storedPasswordHash("Secret9");
    // A hash made at the default cost is current; the hashes made at minimum cost further down do
    // need a rehash.
    EXPECT_FALSE(platform::needsRehash(hash));
    EXPECT_TRUE(passwordMatches("Secret9", hash));
    EXPECT_TRUE(passwordMatches("SECRET9", hash));
    EXPECT_FALSE(passwordMatches("secret9  ", hash));
    EXPECT_FALSE(passwordMatches("secret", hash));
    EXPECT_FALSE(passwordMatches(" secret9", hash));
    EXPECT_FALSE(passwordMatches("", hash));
    // An empty stored hash matches no password, so a row without a hash cannot be entered this
    // way.
    EXPECT_FALSE(passwordMatches("secret9", ""));
}

// A blank is a password character wherever it stands; rows from before blanks counted (a
// hash of the trimmed text, the reversible form) keep comparing trailing blanks aside.
struct BlankCase {
    const char* name;
    bool oldHash;  // a hash of the trimmed text, as rows from before have
    const char* set;
    const char* typed;
    bool accepted;
};

class BlankPasswordTest : public ::testing::TestWithParam<BlankCase> {};

TEST_P(BlankPasswordTest, Matches) {
    const BlankCase& c = GetParam();
    const auto cost = platform::PasswordHashCost::minimum();
    // The old form is built by hand: trimmed, upper-cased and hashed without storedPasswordHash.
    const std::string hash =
        c.oldHash ? platform::hashPassword(platform::upper(platform::rtrim(c.set)), cost)
                  : storedPasswordHash(c.set, cost);
    EXPECT_EQ(passwordMatches(c.typed, hash), c.accepted);
    // Besides accepting, the match reports which form the hash has. Typing "PW  " for pw is
    // accepted with the old form and refused with the new, so the stored text itself must tell the
    // two apart.
    EXPECT_EQ(matchedPasswordHash(c.typed, hash),
              !c.accepted ? PasswordHashForm::None
                          : (c.oldHash ? PasswordHashForm::Trimmed : PasswordHashForm::AsTyped));
}

// The first group uses as-typed hashes, where a blank at any position must be typed as it was set,
// and two blanks differ from an empty password. The old hashes forgive trailing blanks but not
// leading ones.
INSTANTIATE_TEST_SUITE_P(
    Typed, BlankPasswordTest,
    ::testing::Values(BlankCase{"TrailingBlankTypedIsRefused", false, "pw", "pw ", false},
                      BlankCase{"TrailingBlankSetMustBeTyped", false, "pw ", "pw", false},
                      BlankCase{"TrailingBlankSetAndTyped", false, "pw ", "PW ", true},
                      BlankCase{"OnlyBlanks", false, "  ", "  ", true},
                      BlankCase{"OnlyBlanksAreNotEmpty", false, "  ", "", false},
                      BlankCase{"LeadingBlankCounts", false, " pw", "pw", false},
                      BlankCase{"InnerBlankCounts", false, "p w", "pw", false},
                      BlankCase{"OldHashWithoutTheBlank", true, "pw", "pw", true},
                      BlankCase{"OldHashTypedWithBlanks", true, "pw", "PW  ", true},
                      BlankCase{"OldHashLeadingBlankCounts", true, "pw", " pw", false},
                      BlankCase{"OldHashWrong", true, "pw", "pwx", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordMatchTest, OldReversibleRowKeepsItsTrim) {
    static const platform::TableSchema kLogins(platform::TableDef{
        .name = "logins",
        .fields = {{"password", 'C', 50, 0}, {"password_hash", 'C', 128, 0}},
    });
    // password_hash is left blank, so the check has to use the reversible text. It accepts other
    // case and trailing blanks, refuses a leading blank, and reports the old form so that a caller
    // can tell it from a hash match.
    platform::Record row(kLogins);
    row.set("password", platform::Value(Scramble("Old Pw")));
    EXPECT_EQ(checkLoginPassword(row, "old pw"), PasswordCheck::AcceptedOldForm);
    EXPECT_EQ(checkLoginPassword(row, "OLD PW  "), PasswordCheck::AcceptedOldForm);
    EXPECT_EQ(checkLoginPassword(row, " old pw"), PasswordCheck::Refused);
}

TEST(PasswordMatchTest, RehashKeepsTheFormThatMatched) {
    const auto cheap = platform::PasswordHashCost::minimum();
    // Both hashes have minimum cost, which makes them due for a rehash.
    const std::string typed = storedPasswordHash("pw", cheap);
    const std::string trimmed = trimmedPasswordHash("pw", cheap);
    const std::string again = rehashedPassword("pw", typed);
    ASSERT_FALSE(again.empty());
    EXPECT_FALSE(platform::needsRehash(again));
    // The new hash is still of the as-typed form, so an added blank is refused just as before.
    EXPECT_FALSE(passwordMatches("pw ", again));
    // Typed with two blanks, the password matches the trimmed hash and the new hash stays trimmed.
    // Were it turned into the as-typed form, pw without blanks would stop working.
    const std::string old = rehashedPassword("pw  ", trimmed);
    ASSERT_FALSE(old.empty());
    EXPECT_TRUE(passwordMatches("pw", old));
    EXPECT_TRUE(passwordMatches("pw ", old));
    // An empty result means there is nothing to store: here the hash is already at the current
    // cost, and on the next line the password does not match.
    EXPECT_EQ(rehashedPassword("pw", again), "");
    EXPECT_EQ(rehashedPassword("wrong", typed), "");
}

TEST(PasswordMatchTest, HashIsNotTheScrambledPassword) {
    // The hash is made from the upper-cased text, so the search is for ABC and its scrambled form,
    // not for abc.
    const std::string hash = storedPasswordHash("abc", platform::PasswordHashCost::minimum());
    EXPECT_EQ(hash.find(Scramble("ABC")), std::string::npos);
    EXPECT_EQ(hash.find("ABC"), std::string::npos);
}

class LoginPasswordTest : public ::testing::Test {
protected:
    const std::string m_hash = storedPasswordHash("Secret9", platform::PasswordHashCost::minimum());
};

TEST_F(LoginPasswordTest, NoneMarkerAcceptsOnlyAnEmptyPassword) {
    // 18 encoded characters and 32 blanks fill the 50 of the password field, as a stored row has
    // it. The marker admits an empty password, and typing the marker's own text is refused.
    const std::string none = Scramble(kNoPasswordMarker) + std::string(32, ' ');
    EXPECT_TRUE(loginPasswordAccepted("", none, ""));
    EXPECT_FALSE(loginPasswordAccepted("*none*", none, ""));
    EXPECT_FALSE(loginPasswordAccepted("*NONE*", none, ""));
    EXPECT_FALSE(loginPasswordAccepted("x", none, ""));
}

TEST_F(LoginPasswordTest, NewMarkerAcceptsNothing) {
    const std::string marker = Scramble(kNewPasswordMarker);
    EXPECT_FALSE(loginPasswordAccepted("", marker, ""));
    EXPECT_FALSE(loginPasswordAccepted("*new*", marker, ""));
    // The right password with its valid hash is still refused, so the marker is decisive and the
    // hash does not override it.
    EXPECT_FALSE(loginPasswordAccepted("Secret9", marker, m_hash));
}

TEST_F(LoginPasswordTest, OtherLoginsNeedTheHash) {
    // A blank password field holds no marker, which leaves the decision to the hash. Without a
    // hash even an empty password is refused; an empty one needs the *NONE* marker.
    const std::string blanks(50, ' ');
    EXPECT_TRUE(loginPasswordAccepted("secret9", blanks, m_hash));
    EXPECT_FALSE(loginPasswordAccepted("", blanks, m_hash));
    EXPECT_FALSE(loginPasswordAccepted("secret", blanks, m_hash));
    EXPECT_FALSE(loginPasswordAccepted("", blanks, ""));
    EXPECT_FALSE(loginPasswordAccepted("*NONE*", blanks, ""));
}

// --- session procedures --------------------------------------------------------------------

class SessionProcedureTest : public ::testing::Test {
protected:
    // Store, context and session are built in that order, each from the one before, with home and
    // workstation under the temporary folder.
    SessionProcedureTest() {
        platform::StoreConfig config;
        config.home = m_dir.path() / "home";
        config.workstation = m_dir.path() / "ws";
        m_context = std::make_unique<platform::Context>(
            std::make_unique<platform::Store>(m_registry, config), m_ui, m_clock);
        m_session = std::make_unique<Session>(*m_context);
    }

    // Declaration order matters: members are destroyed in reverse, so the session goes first, then
    // its context, then the clock and user interface handed to that context, and the folder last.
    testing::TempDir m_dir;
    platform::SchemaRegistry m_registry;
    platform::ScriptedUi m_ui;
    platform::FixedClock m_clock{platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9)};
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<Session> m_session;
};

// Access needs a user level at or above the required one. The case names describe the required
// level as seen from the user's: Below is user 9 with 5 required, OneAbove is user 4 with 5
// required.
struct PrivilegeCase {
    const char* name;
    int userLevel;
    int required;
    bool allowed;
};

// The fixture already derives from the plain test class and also serves tests without parameters,
// so the parameter is added through the separate interface.
class CheckPrivLevelTest : public SessionProcedureTest,
                           public ::testing::WithParamInterface<PrivilegeCase> {};

TEST_P(CheckPrivLevelTest, AllowsOrTellsTheUser) {
    m_session->login.privlevel = GetParam().userLevel;
    EXPECT_EQ(CheckPrivLevel(*m_session, GetParam().required), GetParam().allowed);
    std::vector<ShownEntry> expected;
    if (!GetParam().allowed) {
        expected.push_back(ShownEntry{
            ShownKind::Message, "You do not have sufficient privilege to enter this function."});
    }
    // Comparing the whole list also proves that an allowed call shows nothing.
    EXPECT_EQ(m_ui.shown(), expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, CheckPrivLevelTest,
                         ::testing::Values(PrivilegeCase{"Equal", 3, 3, true},
                                           PrivilegeCase{"Below", 9, 5, true},
                                           PrivilegeCase{"OneAbove", 4, 5, false},
                                           PrivilegeCase{"NotLoggedIn", 0, 1, false},
                                           PrivilegeCase{"NothingRequired", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// 26 letters, 10 digits and 3 named keys make the 39 that the test below counts before it binds
// them.
std::vector<std::string> passwordKeys() {
    std::vector<std::string> keys;
    for (char c = 'A'; c <= 'Z'; ++c) {
        keys.emplace_back(1, c);
    }
    for (char c = '0'; c <= '9'; ++c) {
        keys.emplace_back(1, c);
    }
    keys.insert(keys.end(), {"SPACE", "BACKSPACE", "DEL"});
    return keys;
}

TEST_F(SessionProcedureTest, NoPswdOnKeyReleasesThePasswordKeysOnly) {
    KeyBindings& keys = m_session->keys;
    const std::vector<std::string> released = passwordKeys();
    ASSERT_EQ(released.size(), 39u);
    for (const std::string& key : released) {
        ASSERT_TRUE(keys.bind(key, [] {}));
    }
    int f12 = 0;
    ASSERT_TRUE(keys.bind("F9", [] {}));
    // The release runs from inside a key's own handler, so bindings are removed while trigger() is
    // still at work. The handler must go on to its last statement, which the counter shows, and
    // F12 must stay bound.
    ASSERT_TRUE(keys.bind("F12", [&] {
        NoPswdOnKey(*m_session);
        ++f12;
    }));
    ASSERT_TRUE(keys.bind("ALT+F8", [] {}));

    EXPECT_TRUE(keys.trigger("F12"));
    EXPECT_EQ(f12, 1);
    for (const std::string& key : released) {
        EXPECT_FALSE(keys.isBound(key)) << key;
    }
    // The names come back sorted as text, which puts F12 before F9.
    EXPECT_EQ(keys.boundKeys(), (std::vector<std::string>{"ALT+F8", "F12", "F9"}));
    EXPECT_TRUE(m_ui.shown().empty());
}

// Releasing keys that were not bound is no error, and a binding outside the password keys survives
// a later call.
TEST_F(SessionProcedureTest, NoPswdOnKeyWithNothingBoundChangesNothing) {
    NoPswdOnKey(*m_session);
    EXPECT_TRUE(m_session->keys.boundKeys().empty());
    ASSERT_TRUE(m_session->keys.bind("F9", [] {}));
    NoPswdOnKey(*m_session);
    EXPECT_EQ(m_session->keys.boundKeys(), std::vector<std::string>{"F9"});
}

}  // namespace
}  // namespace quorvane::core
