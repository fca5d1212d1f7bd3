/*
 * Checks that a WaitNotice takes the wait text down when its scope ends, whether by running
 * through, by an early clear or by an exception. The scripted interface holds the text, so
 * currentWait() can be read during and after the notice's life. A notice made without a text shows
 * nothing itself but still clears what others put up meanwhile.
 */
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/scripted_ui.h"
#include "platform/ui/ui.h"

namespace quorvane::platform {
namespace {

struct WaitCase {
    const char* name;
    std::function<void(Ui&, WaitNotice&)> body;  // runs while the notice is up
    std::optional<std::string> waitAtEnd;        // what body leaves up before the scope ends
};

TEST(WaitNotice, ClearsTheTextWhicheverWayTheScopeIsLeft) {
    const WaitCase cases[] = {
        {"to the end", [](Ui&, WaitNotice&) {}, "Working ..."},
        {"another text", [](Ui&, WaitNotice& wait) { wait.show("Still working ..."); },
         "Still working ..."},
        {"cleared early", [](Ui&, WaitNotice& wait) { wait.clear(); }, std::nullopt},
        {"an exception", [](Ui&, WaitNotice&) { throw std::runtime_error("the store failed"); },
         "Working ..."},
    };
    for (const WaitCase& c : cases) {
        ScriptedUi ui;
        // Declared outside the try block so that the value read inside survives the exception and
        // the end of the notice.
        std::optional<std::string> seen;
        try {
            WaitNotice wait(ui, "Working ...");
            EXPECT_EQ(ui.currentWait(), std::optional<std::string>("Working ...")) << c.name;
            // Read once before the body runs, because a body that throws skips the second reading.
            // The exception case is then compared with this value.
            seen = ui.currentWait();
            c.body(ui, wait);
            seen = ui.currentWait();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(seen, c.waitAtEnd) << c.name;
        // The notice has been destroyed by now on both paths, since leaving the try block ends its
        // scope before the handler runs.
        EXPECT_EQ(ui.currentWait(), std::nullopt) << c.name;
    }
}

TEST(WaitNotice, WithoutATextClearsWhatIsShownMeanwhile) {
    ScriptedUi ui;
    {
        WaitNotice wait(ui);
        EXPECT_EQ(ui.currentWait(), std::nullopt);
        ui.showWait(" Working on table: cust");
    }
    EXPECT_EQ(ui.currentWait(), std::nullopt);
    // Taking the text down adds no log entry, and neither does creating a notice without a text,
    // so the showWait() call is the sole entry.
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, " Working on table: cust");
}

}  // namespace
}  // namespace quorvane::platform
