/*
 * Checks the scripted screens, where a test queues steps by form name before the code under test
 * shows a form. Showing a form takes the oldest step, compares its name with the model's
 * formName() and runs the step against the model. The model's closed flag carries the result back,
 * and shown, pending() and done() report progress through the queue. Two small models defined here
 * serve as forms, one with state to drive and one to provoke a mismatch.
 */
#include "platform/ui/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvane::platform {
namespace {

/// A form with one value and a command that ends it.
class CounterForm : public ScreenModel {
public:
    std::string_view formName() const override { return "counter"; }
    void add() { ++count; }
    void finish() { close(); }
    int count = 0;
};

class OtherForm : public ScreenModel {
public:
    std::string_view formName() const override { return "other"; }
};

TEST(ScriptedScreensTest, StepDrivesTheModelOfItsForm) {
    ScriptedScreens screens;
    screens.expectForm<CounterForm>("counter", [](CounterForm& form) {
        form.add();
        form.add();
        form.finish();
    });
    CounterForm form;
    screens.show(form);
    EXPECT_EQ(form.count, 2);
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(screens.done());
    EXPECT_EQ(screens.shown, std::vector<std::string>{"counter"});
}

TEST(ScriptedScreensTest, AStepThatLeavesTheFormOpenClosesItAsTheCloseBoxWould) {
    ScriptedScreens screens;
    // This step neither closes nor changes the form, so the closed state checked below must come
    // from show() itself. Code that waits for a form to end can therefore go on after a passive
    // step.
    screens.expect("counter", [](ScreenModel&) {});
    CounterForm form;
    screens.show(form);
    EXPECT_TRUE(form.closed());
}

TEST(ScriptedScreensTest, AnUnexpectedFormIsAFault) {
    ScriptedScreens screens;
    OtherForm other;
    EXPECT_THROW(screens.show(other), ScriptedScreensError);

    // With a step queued, the fault now comes from the name: the step says "counter" and the model
    // says "other".
    screens.expect("counter", [](ScreenModel&) {});
    EXPECT_THROW(screens.show(other), ScriptedScreensError);
    EXPECT_TRUE(screens.done());  // the step was taken, so later steps stay in order
}

TEST(ScriptedScreensTest, AStepOfAnotherModelTypeIsAFault) {
    ScriptedScreens screens;
    // The queued name equals OtherForm's own, so the name check passes and the throw must come
    // from the model's type.
    screens.expectForm<CounterForm>("other", [](CounterForm&) {});
    OtherForm other;
    EXPECT_THROW(screens.show(other), ScriptedScreensError);
}

TEST(ScriptedScreensTest, PendingListsStepsNotYetRun) {
    ScriptedScreens screens;
    screens.expect("counter", [](ScreenModel&) {});
    screens.expect("other", [](ScreenModel&) {});
    CounterForm form;
    // Running the first of two steps leaves one, so pending() names "other" and not "counter".
    screens.show(form);
    EXPECT_EQ(screens.pending(), std::vector<std::string>{"other"});
}

TEST(ScriptedScreensTest, RecordsEveryLookOfTheMainWindow) {
    ScriptedScreens screens;
    screens.setMainWindow({.title = "Quorvane", .backColor = 8388608});
    screens.setMainWindow({.title = "Quorvane  - MAIN", .backColor = 16711680});
    // Stops the test if an entry is missing, since the next line indexes the second one.
    ASSERT_EQ(screens.looks.size(), 2U);
    EXPECT_EQ(screens.looks[1].backColor, 16711680);
    EXPECT_EQ(screens.mainWindow().title, "Quorvane  - MAIN");
}

TEST(ScreenModelTest, ReopenMakesAClosedFormReadyAgain) {
    CounterForm form;
    // The form is closed first, because a new model already reports closed() as false and would
    // prove nothing about reopen().
    form.finish();
    form.reopen();
    EXPECT_FALSE(form.closed());
}

}  // namespace
}  // namespace quorvane::platform
