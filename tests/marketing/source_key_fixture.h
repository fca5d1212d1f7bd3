#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "marketing/marketing_modules.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// A data set `maindata` whose source keys, SKU prices and item tables a test fills as an
/// outside party, and sessions on it (the clock at 03/05/2024) with the marketing modules
/// and `itemvalue` / `gccatskutoduplicate` as the start-up declares them (logicals).
class SourceKeyTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    core::Session& begin() {
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        s.setMemvar("itemvalue", platform::Value(false));
        s.setMemvar("gccatskutoduplicate", platform::Value(false));
        marketing::registerMarketingModules(s.modules);
        return s;
    }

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

    /// A source key: key, description, start and stop dates, active.
    void addKey(const std::string& key, const std::string& desc, platform::Date start = {},
                platform::Date stop = {}, bool active = true) {
        appendRow(data(), "adverts",
                  {{"advert", platform::Value(key)},
                   {"addesc", platform::Value(desc)},
                   {"start_date", platform::Value(start)},
                   {"stop_date", platform::Value(stop)},
                   {"active", platform::Value(active)}});
    }

    /// A catalog item and, unless `stocked` is false, its stock record.
    void addItem(const std::string& item, const std::string& sku, const std::string& desc,
                 const std::string& unlist = "0", bool stocked = true,
                 const std::string& defaultdsc = "") {
        appendRow(data(), "skus",
                  {{"item", platform::Value(item)},
                   {"sku", platform::Value(sku)},
                   {"desc", platform::Value(desc)}});
        if (stocked) {
            appendRow(data(), "skumast",
                      {{"sku", platform::Value(sku)},
                       {"defaultdsc", platform::Value(defaultdsc)},
                       {"unlist", platform::Value(platform::Decimal::parseOrThrow(unlist))}});
        }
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
