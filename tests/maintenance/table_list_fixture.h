#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// Tests of the maintenance screens that list a folder's tables: an installation with the
/// data set "maindata" (and spares for more), a session on it, and helpers that write the
/// data as another session would.
class TableListFixture : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        m_spareDataSets = 3;
        createInstallation({"maindata"});
    }

    SessionRig& rig() {
        if (m_rig == nullptr) {
            m_rig = &newDataSetSession("maindata");
            m_rig->session->login.lastid = "JOE";
        }
        return *m_rig;
    }
    core::Session& session() { return *rig().session; }
    platform::ScriptedUi& ui() { return rig().ui; }
    platform::Database& maindata() { return *store().dataSet("maindata"); }

    /// Marks deleted, as another session, the rows of `table` whose `field` is `value`.
    void deleteWhere(platform::Database& db, const std::string& table, const std::string& field,
                     const platform::Value& value) {
        auto open = db.open(store().registry().get(table), table + "_del");
        for (open->goTop(); !open->eof(); open->skip()) {
            if (open->get(field) == value) {
                open->deleteRecord();
            }
        }
    }

    /// Every undeleted row's `field` of a table, in natural order, as another session reads.
    std::vector<platform::Value> column(platform::Database& db, const std::string& table,
                                        const std::string& field) {
        auto open = db.open(store().registry().get(table), table + "_read");
        std::vector<platform::Value> values;
        for (open->goTop(); !open->eof(); open->skip()) {
            values.push_back(open->get(field));
        }
        return values;
    }

    /// The texts the session was shown of one kind, in order.
    std::vector<std::string> shown(platform::ShownKind kind) {
        std::vector<std::string> texts;
        for (const platform::ShownEntry& entry : ui().shown()) {
            if (entry.kind == kind) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }

    SessionRig* m_rig = nullptr;
};

}  // namespace quorvane::testing
