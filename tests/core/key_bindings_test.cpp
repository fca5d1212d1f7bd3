/*
 * Checks a set of key names bound to actions: binding, running, releasing, and the push and pop
 * that put the whole set aside and bring it back. Letter case in a key name makes no difference.
 * Calls that can't do their work answer false, which the tests check along with the actions that
 * ran.
 */
#include "core/key_bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::core {
namespace {

TEST(KeyBindingsTest, TriggerRunsTheBoundAction) {
    KeyBindings keys;
    int runs = 0;
    ASSERT_TRUE(keys.bind("F9", [&] { ++runs; }));
    EXPECT_TRUE(keys.trigger("F9"));
    EXPECT_TRUE(keys.trigger("f9"));
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(keys.trigger("F8"));
    EXPECT_EQ(runs, 2);
}

// "a" and "A" are one key, so the second bind replaces the first action and only "2" is recorded.
// Releasing a key that is no longer bound answers false.
TEST(KeyBindingsTest, BindReplacesAndUnbindReleases) {
    KeyBindings keys;
    std::string ran;
    ASSERT_TRUE(keys.bind("a", [&] { ran += "1"; }));
    ASSERT_TRUE(keys.bind("A", [&] { ran += "2"; }));
    EXPECT_TRUE(keys.trigger("A"));
    EXPECT_EQ(ran, "2");
    EXPECT_EQ(keys.boundKeys(), std::vector<std::string>{"A"});
    EXPECT_TRUE(keys.unbind("A"));
    EXPECT_FALSE(keys.isBound("A"));
    EXPECT_FALSE(keys.unbind("A"));
    EXPECT_FALSE(keys.trigger("A"));
}

// The binding disappears while its own action is still running, so trigger() has to cope with that
// and still report that it ran.
TEST(KeyBindingsTest, AnActionMayReleaseItsOwnKey) {
    KeyBindings keys;
    int runs = 0;
    ASSERT_TRUE(keys.bind("F12", [&] {
        ++runs;
        keys.unbind("F12");
    }));
    EXPECT_TRUE(keys.trigger("F12"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(keys.isBound("F12"));
}

// push() starts with no keys bound, and pop() drops what was bound since, here SPACE, before F9
// works again.
TEST(KeyBindingsTest, PushClearsAndPopRestores) {
    KeyBindings keys;
    std::string ran;
    ASSERT_TRUE(keys.bind("F9", [&] { ran += "outer"; }));
    keys.push();
    EXPECT_FALSE(keys.isBound("F9"));
    ASSERT_TRUE(keys.bind("SPACE", [&] { ran += "inner"; }));
    EXPECT_TRUE(keys.pop());
    EXPECT_FALSE(keys.isBound("SPACE"));
    EXPECT_TRUE(keys.trigger("F9"));
    EXPECT_EQ(ran, "outer");
    // The one saved set has been used up, so there is nothing left to restore.
    EXPECT_FALSE(keys.pop());
}

struct KeyNameCase {
    const char* name;
    const char* key;
    bool valid;
};

class KeyNameTest : public ::testing::TestWithParam<KeyNameCase> {};

// isKeyName and bind have to agree on every name, and a refused name must not end up bound.
TEST_P(KeyNameTest, BindsOnlyKnownNames) {
    KeyBindings keys;
    EXPECT_EQ(KeyBindings::isKeyName(GetParam().key), GetParam().valid);
    EXPECT_EQ(keys.bind(GetParam().key, [] {}), GetParam().valid);
    EXPECT_EQ(keys.isBound(GetParam().key), GetParam().valid);
}

// Function keys run from F1 to F12 and are written without a leading zero, so F01 is refused. A
// modifier needs a key after it.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyNameTest,
    ::testing::Values(KeyNameCase{"Letter", "Q", true}, KeyNameCase{"LowerLetter", "q", true},
                      KeyNameCase{"Digit", "0", true}, KeyNameCase{"Space", "SPACE", true},
                      KeyNameCase{"Backspace", "BACKSPACE", true}, KeyNameCase{"Del", "DEL", true},
                      KeyNameCase{"Enter", "ENTER", true}, KeyNameCase{"F1", "F1", true},
                      KeyNameCase{"F12", "F12", true}, KeyNameCase{"AltF8", "ALT+F8", true},
                      KeyNameCase{"CtrlA", "ctrl+a", true}, KeyNameCase{"F0", "F0", false},
                      KeyNameCase{"F13", "F13", false}, KeyNameCase{"F01", "F01", false},
                      KeyNameCase{"Empty", "", false}, KeyNameCase{"TwoLetters", "AB", false},
                      KeyNameCase{"Punctuation", "*", false},
                      KeyNameCase{"BareModifier", "ALT+", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The key name is valid here, so the refusal comes from the missing action alone.
TEST(KeyBindingsTest, AnEmptyActionIsNotBound) {
    KeyBindings keys;
    EXPECT_FALSE(keys.bind("A", {}));
    EXPECT_FALSE(keys.isBound("A"));
}

}  // namespace
}  // namespace quorvane::core
