#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// A data set `maindata` that a test fills as an outside party, and scripted sessions on it:
/// each begin() opens one as the data-set opening leaves it, readied by readySession() (the
/// subsystem's modules, the memory variables its screens expect).
class DataSetScreenTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    /// A new session on maindata, readied by readySession().
    core::Session& begin() {
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        readySession(s);
        return s;
    }
    /// What every session of the fixture is given before the test drives it.
    virtual void readySession(core::Session& session) { (void)session; }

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

    /// The rows of a data-set table, each as the fields named joined by "|" as entry boxes
    /// show them (logicals as T or F), in natural order; read as an outside party.
    std::vector<std::string> boxRows(const std::string& table,
                                     const std::vector<std::string>& fields) {
        auto t = data().open(*m_registry.find(table), table + "_box_rows");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                const platform::Value& value = t->get(fields[i]);
                line += (i == 0 ? "" : "|") + (value.isLogical()
                                                   ? std::string(value.logical() ? "T" : "F")
                                                   : platform::boxText(t->record(), fields[i]));
            }
            out.push_back(line);
        }
        return out;
    }

    SessionRig* m_rig = nullptr;
};

}  // namespace quorvane::testing
