/*
 * Drives the ad category edit screen through its model class, with no window, against a real
 * `adcategories` table. The cases follow two marks, changed and adding: opening with a code sets
 * them, typing and leaving fields move them, and they decide which controls are enabled, whether
 * Cancel and Exit ask, and what a save clears. Questions and forms are queued before the call that
 * raises them, because the answer is taken inside that call. The last cases let two processes save
 * the same codes together and open the screen through its module name.
 */
#include "marketing/ad_categories.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/source_key_edit_fixture.h"
#include "support/child_processes.h"

namespace quorvane::marketing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

class AdCategoriesTest : public testing::SourceKeyEditTest {
protected:
    // PRINT is the one code on file when a test starts, so opening it gives an edit and opening TV
    // gives an add.
    void SetUp() override {
        SourceKeyEditTest::SetUp();
        addRow("adcategories", {{"adcategory", Value("PRINT")}, {"adcatdesc", Value("PRINT ADS")}});
    }

    // Each row comes back as "code|description", so a category saved with an empty description
    // reads "TV|".
    Strings categories() { return stored("adcategories", {"adcategory", "adcatdesc"}); }

    /// The four enabled states as "Cancel Save New Code", each 1 or 0.
    static std::string enabled(const AdCategoryEdit& m) {
        // The first operand has to be a std::string: two string literals cannot be added with +.
        return std::string(m.cancelEnabled() ? "1" : "0") + (m.saveEnabled() ? "1" : "0") +
               (m.newEnabled() ? "1" : "0") + (m.codeEnabled() ? "1" : "0");
    }
};

TEST_P(AdCategoriesTest, TheTwoMarksDriveTheControls) {
    struct Case {
        const char* name;
        std::string code;
        std::string shownCode;
        std::string desc;
        bool changed;
        bool adding;
        std::string enabled;
    };
    // Read against the order Cancel, Save, New, Code, "0010" leaves just New open because neither
    // mark is set, and "1101" opens everything except New while an add is running. " tv " also
    // shows that the code is trimmed and put in capitals before it is looked up.
    const std::vector<Case> cases = {
        {"a code on file", "print", "PRINT", "PRINT ADS", false, false, "0010"},
        {"a new code starts an add", " tv ", "TV", "", true, true, "1101"},
        {"no code", "", "", "", false, false, "0010"},
    };
    // One session serves the whole table, since no case here saves anything.
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdCategoryEdit m(s, c.code);
        EXPECT_EQ(m.code(), c.shownCode);
        EXPECT_EQ(m.description(), c.desc);
        EXPECT_EQ(m.changed(), c.changed);
        EXPECT_EQ(m.adding(), c.adding);
        EXPECT_EQ(enabled(m), c.enabled);
    }
    // Leaving an empty description that matches the stored one changes nothing; leaving a
    // description that is not empty sets changed. New starts adding.
    AdCategoryEdit none(s, "");
    none.leaveDescription();
    EXPECT_FALSE(none.changed());
    AdCategoryEdit m(s, "PRINT");
    // The code of a category on file is locked: setCode() refuses until an add is started.
    EXPECT_FALSE(m.setCode("OTHER"));
    m.leaveDescription();
    EXPECT_TRUE(m.changed());
    // Changed without adding: Cancel and Save open, New closes, and the code stays locked.
    EXPECT_EQ(enabled(m), "1100");
    // New shows as disabled at this point, yet newCategory() still clears both fields and starts
    // the add; the enabled state is for the control, not a condition inside the method.
    m.newCategory();
    EXPECT_EQ(m.code(), "");
    EXPECT_EQ(m.description(), "");
    EXPECT_EQ(enabled(m), "1101");
    // Widths: ten characters for the code (nine when the caller takes no more), 30 for the
    // description, refused as typed.
    EXPECT_TRUE(m.setCode("abcdefghij"));
    // A refused text leaves the field as it was, so the ten characters accepted before are still
    // there afterwards.
    EXPECT_FALSE(m.setCode("abcdefghijk"));
    EXPECT_EQ(m.code(), "ABCDEFGHIJ");
    EXPECT_FALSE(m.setDescription(std::string(31, 'x')));
    AdCategoryEdit narrow(s, "", 9);
    narrow.newCategory();
    EXPECT_FALSE(narrow.setCode("abcdefghij"));
    EXPECT_TRUE(narrow.setCode("abcdefghi"));
    // An opening code wider than the limit is dropped whole, not cut to nine characters, and the
    // screen opens as if no code had been given.
    const AdCategoryEdit wide(s, "abcdefghij", 9);
    EXPECT_EQ(wide.code(), "");
    finish();
}

TEST_P(AdCategoriesTest, SaveAddsOrChangesOnlyTheDescription) {
    struct Case {
        const char* name;
        std::string opened;
        // When set, the case presses New and types `code`; otherwise `opened` alone decides
        // between an add and an edit.
        bool startNew;
        std::string code;
        std::string desc;
        bool saved;
        Strings messages;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"a new code from the caller",
         "tv",
         false,
         "",
         "television",
         true,
         {},
         {"PRINT|PRINT ADS", "TV|TELEVISION"}},
        {"a code on file changes its description",
         "PRINT",
         false,
         "",
         "print and web",
         true,
         {},
         {"PRINT|PRINT AND WEB"}},
        {"New and a second code",
         "",
         true,
         "radio",
         "radio spots",
         true,
         {},
         {"PRINT|PRINT ADS", "RADIO|RADIO SPOTS"}},
        {"New and no code",
         "",
         true,
         "  ",
         "nothing",
         false,
         {std::string(kAdCategoryEmptyText)},
         {"PRINT|PRINT ADS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case, so what an earlier case saved has to be
        // cleared here.
        emptyTable("adcategories");
        addRow("adcategories", {{"adcategory", Value("PRINT")}, {"adcatdesc", Value("PRINT ADS")}});
        core::Session& s = begin();
        AdCategoryEdit m(s, c.opened);
        if (c.startNew) {
            m.newCategory();
            // Blanks are accepted as typed. An empty code is refused later, by save(), which is
            // where the message of the last case comes from.
            ASSERT_TRUE(m.setCode(c.code));
            m.leaveCode();
        }
        ASSERT_TRUE(m.setDescription(c.desc));
        m.leaveDescription();
        EXPECT_EQ(m.save(), c.saved);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(categories(), c.expected);
        // A successful save clears both marks, which opens New and locks the code again; a refused
        // one leaves the add running so the user can correct it.
        EXPECT_EQ(m.changed(), !c.saved);
        EXPECT_EQ(m.newEnabled(), c.saved);
        EXPECT_EQ(m.codeEnabled(), !c.saved);
        finish();
    }
}

// With no table a code cannot be found, so TV opens as an add. save() then returns false without a
// message, and the marks stay set because nothing was stored.
TEST_P(AdCategoriesTest, WithoutTheTableSaveDoesNothingAndTheMarksStay) {
    dropTable("adcategories");
    core::Session& s = begin();
    EXPECT_FALSE(adCategoriesPresent(s));
    EXPECT_EQ(adCategoryDescription(s, "PRINT"), std::nullopt);
    AdCategoryEdit m(s, "TV");
    EXPECT_TRUE(m.adding());
    EXPECT_FALSE(m.save());
    EXPECT_TRUE(m.adding());
    EXPECT_TRUE(m.changed());
    EXPECT_EQ(messages(), Strings{});
    finish();
}

TEST_P(AdCategoriesTest, CancelAndExitAskOnlyWhileChangedOrAdding) {
    struct Case {
        const char* name;
        std::string opened;
        bool exit;  // else Cancel
        std::vector<bool> answers;
        bool closed;
        Strings expected;
    };
    const std::string cancelQ(kAdCategoryCancelQuestion);
    // The two questions differ: Yes to Cancel closes without storing, while Exit closes on either
    // answer and Yes saves first. Cancel with nothing changed neither asks nor closes.
    const std::vector<Case> cases = {
        {"Cancel of nothing changed", "PRINT", false, {}, false, {"PRINT|PRINT ADS"}},
        {"Cancel of an add, No", "TV", false, {false}, false, {"PRINT|PRINT ADS"}},
        {"Cancel of an add, Yes", "TV", false, {true}, true, {"PRINT|PRINT ADS"}},
        {"Exit of nothing changed", "PRINT", true, {}, true, {"PRINT|PRINT ADS"}},
        {"Exit of an add, No", "TV", true, {false}, true, {"PRINT|PRINT ADS"}},
        {"Exit of an add, Yes saves", "TV", true, {true}, true, {"PRINT|PRINT ADS", "TV|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("adcategories");
        addRow("adcategories", {{"adcategory", Value("PRINT")}, {"adcatdesc", Value("PRINT ADS")}});
        core::Session& s = begin();
        AdCategoryEdit m(s, c.opened);
        // An empty answer list queues nothing, which stands for the cases where no question is
        // expected.
        for (const bool answer : c.answers) {
            ui().expectYesNo(c.exit ? std::string(kAdCategorySaveQuestion) : cancelQ, answer);
        }
        if (c.exit) {
            m.exit();
        } else {
            m.cancel();
        }
        EXPECT_EQ(m.closed(), c.closed);
        EXPECT_EQ(categories(), c.expected);
        finish();
    }
}

// Two processes save the same new codes at once: each code is stored once.
TEST_P(AdCategoriesTest, TwoSessionsSavingOneNewCodeStoreItOnce) {
    // Both processes work through C0 to C29, and with PRINT from SetUp the table must end at 31
    // rows.
    constexpr int kCodes = 30;
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int index) {
        core::Session& s = workstation.session;
        s.dataSet.originaldir = m_config.home.string();
        prepared(s);
        for (int i = 0; i < kCodes; ++i) {
            AdCategoryEdit m(s, "C" + std::to_string(i));
            (void)m.setDescription("FROM " + std::to_string(index));
            // Both processes need true for every code, although just one of them can have added
            // the row; finding the code already stored is no failure.
            if (!m.save()) {
                return 3;
            }
        }
        return workstation.ui.messages(platform::MessageKind::Message).empty() ? 0 : 4;
    });
    const Strings rows = stored("adcategories", {"adcategory"});
    const std::set<std::string> distinct(rows.begin(), rows.end());
    // The row count and the distinct count must both be 31: a code stored twice would raise the
    // first and not the second.
    EXPECT_EQ(rows.size(), static_cast<size_t>(kCodes + 1));
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kCodes + 1));
}

TEST_P(AdCategoriesTest, TheModuleOpensTheScreenOnItsCode) {
    core::Session& s = begin();
    // The handler runs while modules.run() is showing the form, so it has to be registered before
    // that call.
    screens().expectForm<AdCategoryEdit>([](AdCategoryEdit& m) {
        EXPECT_EQ(m.code(), "TV");
        EXPECT_TRUE(m.setDescription("tv"));
        EXPECT_TRUE(m.save());
        m.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "adcatae", {Value("tv")}));
    EXPECT_EQ(categories(), (Strings{"PRINT|PRINT ADS", "TV|TV"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(AdCategoriesTest);

}  // namespace
}  // namespace quorvane::marketing
