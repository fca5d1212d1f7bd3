/*
 * Checks soundex against a table of names and expected codes, one test for each entry, covering
 * letter case, padding, skipped characters and text without letters.
 */
#include "platform/store/soundex.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::platform {
namespace {

struct SoundexCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* text;
    const char* expected;
};

class SoundexCodes : public ::testing::TestWithParam<SoundexCase> {};

TEST_P(SoundexCodes, FollowTheAmericanRules) {
    EXPECT_EQ(soundex(GetParam().text), GetParam().expected);
}

// In Ashcraft, s and c both code 2 with only h between them, so they count once: A, 2, 6, 1. In
// Tymczak the vowel parts z from k, so 2 appears twice: T522.
INSTANTIATE_TEST_SUITE_P(
    Names, SoundexCodes,
    ::testing::Values(SoundexCase{"Smith", "Smith", "S530"},
                      SoundexCase{"SmythIsSmith", "SMYTH", "S530"},
                      SoundexCase{"SmytheIsSmith", "smythe", "S530"},
                      SoundexCase{"Robert", "Robert", "R163"},
                      SoundexCase{"Rupert", "Rupert", "R163"},
                      SoundexCase{"Rubin", "Rubin", "R150"},
                      SoundexCase{"HAndWDoNotSeparate", "Ashcraft", "A261"},
                      SoundexCase{"VowelsSeparate", "Tymczak", "T522"},
                      SoundexCase{"FirstLetterCodeCounts", "Pfister", "P236"},
                      SoundexCase{"LeadingHKeepsItsLetter", "Honeyman", "H555"},
                      SoundexCase{"ShortNamesArePadded", "Lee", "L000"},
                      SoundexCase{"OthersAreSkipped", " O'Brien-2", "O165"},
                      SoundexCase{"NoLetters", "(555) 123", ""},
                      SoundexCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<SoundexCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::platform
