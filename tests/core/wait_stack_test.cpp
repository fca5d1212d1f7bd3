/*
 * Checks the program-stack notice in two halves: the text built from a list of names, and the
 * message shown while modules and forms are really running. The parameterized cases call
 * waitStackText directly with no session, which pins the heading, the trimming and the length
 * limit. The session test then registers modules that call one another, shows a scripted form as
 * the innermost entry, and reads back what the user interface recorded.
 */
#include "core/wait_stack.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_ui.h"
#include "support/bare_session.h"

namespace quorvane::core {
namespace {

struct TextCase {
    std::string name;
    std::vector<std::string> programs;
    std::optional<std::string> message;
    std::string expected;
};

class WaitStackTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(WaitStackTextTest, BuildsTheNoticeText) {
    const TextCase& c = GetParam();
    EXPECT_EQ(waitStackText(c.programs, c.message), c.expected);
}

const std::string kLong(120, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitStackTextTest,
    ::testing::Values(
        TextCase{"NoProgramIsTheCommandWindow", {}, std::nullopt, "You are in the command window"},
        TextCase{"NoProgramWithAMessage", {}, "Called via:", "You are in the command window"},
        TextCase{"HeadingWithoutAMessage",
                 {"order1", "ord_form"},
                 std::nullopt,
                 "This is the current program stack:\n\norder1\nord_form\n"},
        TextCase{"TrimmedMessage", {"order1"}, "  Called via:  ", "Called via:\norder1\n"},
        TextCase{"EmptyMessageStillReplacesTheHeading", {"order1"}, "", "\norder1\n"},
        // 12 characters of message, a line of 121, then a two-byte character: 254
        // characters are 255 bytes.
        TextCase{"CutToTwoHundredFiftyFourCharacters",
                 {kLong, "\xC3\xA9" + std::string(200, 'y')},
                 "Called via:",
                 "Called via:\n" + kLong + "\n\xC3\xA9" + std::string(120, 'y')}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

/// A form that runs a probe while it is shown.
class ProbeForm : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "probe_form";
    std::string_view formName() const override { return kFormName; }
};

TEST(WaitStackTest, NamesTheModulesAndFormsRunningOutermostFirst) {
    platform::ScriptedUi ui;
    platform::ScriptedScreens screens;
    testing::BareSession bare(ui, screens, false);
    Session& session = bare.session();
    // The name is asked for with blanks around it, yet the expected message lists plain
    // Sku_Lookup, so the stack has to hold the trimmed name.
    session.modules.add("order1", [](Session& s, const std::vector<platform::Value>&) {
        (void)s.modules.run(s, "  Sku_Lookup ");
    });
    session.modules.add("Sku_Lookup", [](Session& s, const std::vector<platform::Value>&) {
        ProbeForm form;
        s.screens().show(form);
    });
    // Queued before the run, because the step fires inside show(). At that moment order1,
    // Sku_Lookup and the form are all still active, which puts three names in one message.
    screens.expectForm<ProbeForm>(
        [&](ProbeForm&) { EXPECT_TRUE(WaitStack(session, "Called via:")); });
    EXPECT_TRUE(session.modules.run(session, "order1"));
    // Both modules and the form have returned by now, so the same check reports the command
    // window.
    EXPECT_TRUE(WaitStack(session));
    // A module that ends by an exception leaves the stack too.
    session.modules.add("broken", [](Session&, const std::vector<platform::Value>&) {
        throw std::runtime_error("broken");
    });
    EXPECT_THROW((void)session.modules.run(session, "broken"), std::runtime_error);
    EXPECT_TRUE(WaitStack(session));
    // Three messages for three WaitStack calls, in call order; the run that throws adds none of
    // its own.
    EXPECT_EQ(ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{"Called via:\norder1\nSku_Lookup\nprobe_form\n",
                                        "You are in the command window",
                                        "You are in the command window"}));
}

}  // namespace
}  // namespace quorvane::core
