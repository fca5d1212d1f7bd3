/*
 * Checks the startup choice between sample and company data, and the ex_datasel flag in cfg that
 * decides whether the choice is offered again. Most tests queue a scripted form, call
 * select_express_dataset() and then read the answer from the session's express_dataset and the
 * flag from the store. The answer is one of DEMO DATA, LIVE DATA or CANCEL.
 */
#include "config/express_data_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::Value;

class ExpressDataSetTest : public testing::InstallationTest {
protected:
    // Creates both data sets and stores the flag before the session begins, so the session starts
    // with the flag already in place.
    testing::SessionRig& start(bool exDatasel) {
        createInstallation({"maindata", "demodata"});
        setInstallationRow("cfg", {{"ex_datasel", Value(exDatasel)}});
        return newSession();
    }
    bool storedFlag() {
        return firstRowValue(store().installation(), "cfg", "ex_datasel").logical();
    }
};

// One way of leaving the form and the answer it must give. A press that does nothing stands for
// the close box, which answers LIVE DATA just like the company button.
struct ButtonCase {
    const char* name;
    std::function<void(ExpressDataSetChoice&)> press;
    const char* expected;
};

TEST_P(ExpressDataSetTest, EachButtonAnswersAndCloses) {
    const ButtonCase cases[] = {
        {"Sample Data", [](ExpressDataSetChoice& c) { c.sampleData(); }, "DEMO DATA"},
        {"Your Company Data", [](ExpressDataSetChoice& c) { c.companyData(); }, "LIVE DATA"},
        {"close box", [](ExpressDataSetChoice&) {}, "LIVE DATA"},
    };
    testing::SessionRig& rig = start(true);
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is shared by all cases, so the answer is cleared. Otherwise the LIVE DATA of
        // the second case could make the third one pass.
        rig.session->dataSet.express_dataset.clear();
        rig.screens.expectForm<ExpressDataSetChoice>([&](ExpressDataSetChoice& choice) {
            EXPECT_TRUE(choice.displayAtStartup());
            c.press(choice);
        });
        select_express_dataset(*rig.session);
        EXPECT_EQ(rig.session->dataSet.express_dataset, c.expected);
        // Choosing a data set leaves the startup flag as it was.
        EXPECT_TRUE(storedFlag());
    }
    EXPECT_TRUE(rig.ui.shown().empty());
}

TEST_P(ExpressDataSetTest, ExitQuorvaneClosesEverythingAndEndsTheSession) {
    testing::SessionRig& rig = start(true);
    rig.screens.expectForm<ExpressDataSetChoice>(
        [](ExpressDataSetChoice& choice) { choice.exitQuorvane(); });
    // Exit leaves by an exception and not by a return, so reaching FAIL means the session wrongly
    // continued. The end is marked as not orderly, and by then all tables are closed.
    try {
        select_express_dataset(*rig.session);
        FAIL() << "the session went on";
    } catch (const core::SessionEnd& end) {
        EXPECT_FALSE(end.orderly());
    }
    EXPECT_EQ(rig.session->dataSet.express_dataset, "CANCEL");
    EXPECT_TRUE(rig.session->openAliases().empty());
}

TEST_P(ExpressDataSetTest, ClearingTheBoxAnsweredYesChoosesTheCompanyData) {
    testing::SessionRig& rig = start(true);
    rig.ui.expectYesNo(
        "If you turn feature off, Quorvane always open the 'Your Company' database. Continue?",
        true);
    rig.screens.expectForm<ExpressDataSetChoice>([](ExpressDataSetChoice& choice) {
        // Answering yes closes the form from within this call, with no button pressed, and the
        // company data becomes the answer.
        choice.setDisplayAtStartup(false);
        EXPECT_TRUE(choice.closed());
        EXPECT_FALSE(choice.displayAtStartup());
    });
    select_express_dataset(*rig.session);
    EXPECT_EQ(rig.session->dataSet.express_dataset, "LIVE DATA");
    EXPECT_FALSE(storedFlag());
    EXPECT_EQ(rig.ui.lastMessage(),
              "  It will not ask you at startup again.\nTo access the sample data in the future, "
              "go to 'datasets' from the 'system' menu. ");
}

TEST_P(ExpressDataSetTest, ClearingTheBoxAnsweredNoSetsItAgainAndStays) {
    testing::SessionRig& rig = start(true);
    rig.ui.expectYesNo("Quorvane always open the 'Your Company' database", false);
    rig.screens.expectForm<ExpressDataSetChoice>([](ExpressDataSetChoice& choice) {
        choice.setDisplayAtStartup(false);
        // Answering no puts the box back and keeps the form open, so a button is still needed to
        // finish. The stored flag stays true and no message follows.
        EXPECT_FALSE(choice.closed());
        EXPECT_TRUE(choice.displayAtStartup());
        choice.sampleData();
    });
    select_express_dataset(*rig.session);
    EXPECT_EQ(rig.session->dataSet.express_dataset, "DEMO DATA");
    EXPECT_TRUE(storedFlag());
    EXPECT_TRUE(rig.ui.messages(platform::MessageKind::Message).empty());
}

TEST_P(ExpressDataSetTest, SettingTheBoxStoresTheFlag) {
    testing::SessionRig& rig = start(false);
    // The form object is used directly here, without select_express_dataset(). Setting the box
    // asks nothing, stores the flag at once and leaves the form open.
    ExpressDataSetChoice choice(*rig.session);
    EXPECT_FALSE(choice.displayAtStartup());
    choice.setDisplayAtStartup(true);
    EXPECT_TRUE(choice.displayAtStartup());
    EXPECT_FALSE(choice.closed());
    EXPECT_TRUE(storedFlag());
}

QUORVANE_INSTANTIATE_ENGINES(ExpressDataSetTest);

}  // namespace
}  // namespace quorvane::config
