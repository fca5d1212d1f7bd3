#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/inventory_modules.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// A data set `maindata` whose item screens a test drives through scripted sessions: each
/// begin() opens one as the data-set opening leaves it, with the item master's modules.
class InventoryScreenTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    /// A new session on maindata; prepare() then readies it as the screens expect.
    core::Session& begin() {
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        prepare(s);
        inventory::registerInventoryModules(s.modules);
        return s;
    }
    /// What a test's screens find open before they start.
    virtual void prepare(core::Session& session) { (void)session; }

    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::ScriptedScreens& screens() { return m_rig->screens; }
    std::vector<std::string> messages() const {
        return m_rig->ui.messages(platform::MessageKind::Message);
    }

    /// Removes every row of a table of the data set, deleted ones too.
    void emptyTable(const char* table) {
        platform::Database& db = data();
        db.connection().exec("DELETE FROM " +
                             db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
    }

    /// Every expected question was asked, nothing failed, and every screen closed.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(screens().done()) << ::testing::PrintToString(screens().pending());
    }

    SessionRig* m_rig = nullptr;
};

}  // namespace quorvane::testing
