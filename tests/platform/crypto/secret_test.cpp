#include "platform/crypto/secret.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

namespace quorvane::platform {
namespace {

template <class T, class = void>
struct Streamable : std::false_type {};
template <class T>
struct Streamable<T,
                  std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

// A Secret cannot reach a stream at all, not even through a conversion.
static_assert(!Streamable<Secret>::value);
static_assert(!std::is_convertible_v<Secret, std::string>);
static_assert(!std::is_convertible_v<std::string, Secret>);

/// The bytes of a text as a dump of memory shows them, in upper-case hex.
std::string hexOf(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xF];
    }
    return hex;
}

/// A printout with everything but hex digits taken out, so byte dumps read as one run.
std::string hexDigitsOf(const std::string& printed) {
    std::string digits;
    for (char c : printed) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return digits;
}

/// What a login holds: a user's name beside the password.
struct HeldLogin {
    std::string user;
    Secret password;
};

struct ShownCase {
    const char* name;
    std::string text;
};

const ShownCase kShownCases[] = {
    {"Short", "hunter2"},
    {"Long", std::string(80, 'q') + "Z9"},
    {"LooksMasked", "********"},
    {"Empty", ""},
};

TEST(SecretTest, NoFormattingOrPrintingShowsTheText) {
    for (const ShownCase& c : kShownCases) {
        const Secret secret(c.text);
        EXPECT_EQ(secret.reveal(), c.text) << c.name;
        EXPECT_EQ(fmt::format("{}", secret), "********") << c.name;
        EXPECT_EQ(fmt::format("[{:>10}]", secret), "[  ********]") << c.name;
        EXPECT_EQ(fmt::format("{:<9}|", secret), "******** |") << c.name;

        // A test framework without a printer for the type dumps the object's bytes; the
        // text is not among them. The user's name beside it is, as a dump shows inline
        // bytes, so the check would see the password's if the object held them.
        const HeldLogin login{"mary", secret};
        const std::string printed = ::testing::PrintToString(login);
        EXPECT_NE(hexDigitsOf(printed).find(hexOf("mary")), std::string::npos) << printed;
        if (!c.text.empty() && c.text != "********") {
            EXPECT_EQ(printed.find(c.text), std::string::npos) << c.name;
            EXPECT_EQ(hexDigitsOf(printed).find(hexOf(c.text.substr(0, 6))), std::string::npos)
                << c.name << ": " << printed;
        }
        std::ostringstream stream;
        stream << fmt::format("password={}", login.password);
        EXPECT_EQ(stream.str(), "password=********") << c.name;
    }
}

struct EqualityCase {
    const char* name;
    Secret left;
    Secret right;
    bool equal;
};

TEST(SecretTest, ComparesTheTexts) {
    const EqualityCase cases[] = {
        {"Same", Secret("pa55word"), Secret("pa55word"), true},
        {"LastDiffers", Secret("pa55word"), Secret("pa55worD"), false},
        {"FirstDiffers", Secret("pa55word"), Secret("Pa55word"), false},
        {"Prefix", Secret("pa55"), Secret("pa55word"), false},
        {"EmptyAndNone", Secret(""), Secret(), true},
        {"EmptyAndText", Secret(), Secret("x"), false},
    };
    for (const EqualityCase& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.name;
        EXPECT_EQ(c.right == c.left, c.equal) << c.name;
        EXPECT_EQ(c.left != c.right, !c.equal) << c.name;
    }
}

TEST(SecretTest, CopiesKeepTheirTextWhenAnotherIsCleared) {
    Secret secret("s3cret");
    Secret copy = secret;
    secret.clear();
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(secret.reveal(), "");
    EXPECT_EQ(copy.reveal(), "s3cret");
    const Secret moved = std::move(copy);
    EXPECT_EQ(moved.reveal(), "s3cret");
}

}  // namespace
}  // namespace quorvane::platform
