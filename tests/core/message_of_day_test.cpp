/*
 * Checks when start-up shows the stored message and what the notes form does with it. The message
 * and its end date lie in the cfg row; showMessageOfTheDay reads them there and, if it shows the
 * message, keeps it in startup.cfgosmessage, from which osnotes fills its form later. osmessod
 * shows the row's message itself, read only. Each form callback is queued before the call that
 * opens the form.
 */
#include "core/message_of_day.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using core::NotesForm;
using platform::Date;
using platform::Value;

class MessageOfTheDayTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    /// A session with `cfg` open, as start-up has it when the message is due.
    SessionRig& session() {
        SessionRig& rig = newSession();
        core::OPENTABLE(*rig.session, "cfg", rig.session->dataSet.originaldir);
        return rig;
    }

    void setMessage(const std::string& text, Date end) {
        setInstallationRow("cfg", {{"osmessage", Value(text)}, {"osmenddate", Value(end)}});
    }
    // Reads the row from the store rather than from the session, so it shows what was really
    // saved.
    std::string storedMessage() {
        return firstRowValue(store().installation(), "cfg", "osmessage").text();
    }
};

/// One start-up: the message, its end date as days from today (none: no end date), and
/// whether it is shown.
struct StartupCase {
    const char* name;
    std::string message;
    std::optional<int> endInDays;
    bool shown;
};

// The message is shown up to and including its end date, and without an end date it has no limit.
// Blanks and line ends alone count as no message.
TEST_P(MessageOfTheDayTest, StartupRule) {
    const std::vector<StartupCase> cases = {
        {"EndDateYesterday", "Spring sale", -1, false},
        {"EndDateToday", "Spring sale", 0, true},
        {"EndDateTomorrow", "Spring sale", 1, true},
        {"NoEndDate", "Closed on Monday\r\rThe office", std::nullopt, true},
        {"EmptyMessageNoEndDate", "", std::nullopt, false},
        {"EmptyMessageFutureEnd", "", 30, false},
        {"BlanksAndLineEndsOnly", "  \r\n  ", std::nullopt, false},
    };
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    // Taken from the rig's clock, so the day offsets fit the date the session works with.
    const Date today = rig.clock.today();
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty Date stands for no end date.
        setMessage(c.message, c.endInDays ? today.addDays(*c.endInDays) : Date());
        // The cases share one session; text kept from a shown message would otherwise spoil the
        // next case that expects none.
        s.startup.cfgosmessage.clear();
        rig.screens.shown.clear();
        std::string shownText;
        if (c.shown) {
            rig.screens.expectForm<NotesForm>([&](NotesForm& form) {
                shownText = form.text();
                EXPECT_FALSE(form.readOnly());
                form.continueButton();
            });
        }
        // The answer is 1 when the message was shown and 0 when it was not.
        EXPECT_EQ(core::showMessageOfTheDay(s), c.shown ? 1 : 0);
        EXPECT_EQ(rig.screens.shown.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(s.startup.cfgosmessage, c.shown ? c.message : "");
        EXPECT_EQ(shownText, c.shown ? c.message : "");
        EXPECT_TRUE(rig.screens.done());
    }
}

// The memory variable and the row are set against each other both ways: old text in memory with an
// empty row shows nothing, and an empty variable with text in the row shows the text.
TEST_P(MessageOfTheDayTest, ReadsTheCfgRowNotTheMemoryCopy) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    s.setMemvar("osmessage", Value("An old copy"));
    setMessage("", Date());
    EXPECT_EQ(core::showMessageOfTheDay(s), 0);

    // Another session stored a message after this one opened `cfg`.
    setMessage("Fresh news", Date());
    s.setMemvar("osmessage", Value(""));
    rig.screens.expectForm<NotesForm>([](NotesForm& form) { form.fileExit(); });
    EXPECT_EQ(core::showMessageOfTheDay(s), 1);
    EXPECT_EQ(s.startup.cfgosmessage, "Fresh news");
}

// The form at start-up accepts typing, but the text lives only in that form: neither the row nor
// cfgosmessage takes it over.
TEST_P(MessageOfTheDayTest, TypingIsNeverStored) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    setMessage("Free shipping this week", Date());
    rig.screens.expectForm<NotesForm>([](NotesForm& form) {
        form.setText("Free shipping forever");
        EXPECT_EQ(form.text(), "Free shipping forever");
        form.continueButton();
    });
    EXPECT_EQ(core::showMessageOfTheDay(s), 1);
    EXPECT_EQ(storedMessage(), "Free shipping this week");
    EXPECT_EQ(s.startup.cfgosmessage, "Free shipping this week");

    // Opened again, the form shows the message, not what was typed.
    std::string shownAgain;
    rig.screens.expectForm<NotesForm>([&](NotesForm& form) { shownAgain = form.text(); });
    core::osnotes(s);
    EXPECT_EQ(shownAgain, "Free shipping this week");
}

// The message has run out, so start-up keeps nothing in cfgosmessage and osnotes has nothing to
// show, although the row still holds a text.
TEST_P(MessageOfTheDayTest, NotesWithoutAStartupMessageAreEmpty) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    setMessage("Never shown at start-up", Date(2020, 1, 1));
    EXPECT_EQ(core::showMessageOfTheDay(s), 0);
    // A start value other than "" tells an empty form apart from a callback that never ran.
    std::string shown = "unset";
    rig.screens.expectForm<NotesForm>([&](NotesForm& form) { shown = form.text(); });
    core::osnotes(s);
    EXPECT_EQ(shown, "");
}

// The end date plays no part here: a message long past it is still shown.
TEST_P(MessageOfTheDayTest, InfoSpecialOffersShowsTheStoredMessageReadOnly) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    setMessage("Offer of the month", Date(2020, 1, 1));
    // A different text, to prove that the form is filled from the row and not from the start-up
    // copy.
    s.startup.cfgosmessage = "something else";
    std::string shown;
    rig.screens.expectForm<NotesForm>([&](NotesForm& form) {
        EXPECT_TRUE(form.readOnly());
        // A read-only form ignores this, so the text read next is still the stored one.
        form.setText("typed");
        shown = form.text();
        form.continueButton();
    });
    core::osmessod(s);
    EXPECT_EQ(shown, "Offer of the month");
    EXPECT_EQ(storedMessage(), "Offer of the month");
}

// Only the manual module is registered, so the contents item runs it while the about item brings
// the unavailable message. Neither closes the form.
TEST_P(MessageOfTheDayTest, HelpItemsRunTheManualAndTheAboutBox) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    s.startup.cfgosmessage = "Hello";
    int manualRuns = 0;
    s.modules.add("manual", [&](core::Session&, const std::vector<Value>&) { ++manualRuns; });
    rig.screens.expectForm<NotesForm>([](NotesForm& form) {
        form.tableOfContents();
        form.about();
        EXPECT_FALSE(form.closed());
        form.continueButton();
    });
    core::osnotes(s);
    EXPECT_EQ(manualRuns, 1);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Unavail),
              std::vector<std::string>{platform::kUnavailableText});
}

// The exception does not leave about() directly: the form closes first, the callback runs on to
// its end, and osnotes then throws it to the caller.
TEST_P(MessageOfTheDayTest, AModuleEndingTheSessionEndsItAfterTheForm) {
    SessionRig& rig = session();
    core::Session& s = *rig.session;
    s.modules.add("about", [](core::Session&, const std::vector<Value>&) {
        throw core::SessionEnd("ended", false);
    });
    rig.screens.expectForm<NotesForm>([](NotesForm& form) {
        form.about();
        // Reached only because about() returns normally in spite of the throw in the module.
        EXPECT_TRUE(form.closed());
    });
    EXPECT_THROW(core::osnotes(s), core::SessionEnd);
}

QUORVANE_INSTANTIATE_ENGINES(MessageOfTheDayTest);

}  // namespace
}  // namespace quorvane::testing
