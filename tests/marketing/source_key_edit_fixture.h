#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/marketing_modules.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// A data set `maindata` whose source-key screens a test drives through sessions that have
/// `adverts` and the client code's `switches` row open, as the data-set opening leaves them.
class SourceKeyEditTest : public InstallationTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    /// A new session on maindata with its tables open and the marketing modules.
    core::Session& begin() {
        m_rig = &newDataSetSession();
        return prepared(*m_rig->session);
    }
    core::Session& prepared(core::Session& s) {
        core::OPENTABLE(s, "switches", s.dataSet.originaldir, core::ModeClause::SHARED, "clinum");
        (void)config::selectClientSwitches(s);
        core::OPENTABLE(s, "adverts", s.dataSet.datadir, core::ModeClause::SHARED, "advert");
        marketing::registerMarketingModules(s.modules);
        return s;
    }

    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::ScriptedScreens& screens() { return m_rig->screens; }
    std::vector<std::string> messages() const {
        return m_rig->ui.messages(platform::MessageKind::Message);
    }

    /// The messages shown since the first `from` of them.
    std::vector<std::string> messagesFrom(size_t from) const {
        const std::vector<std::string> all = messages();
        return from >= all.size()
                   ? std::vector<std::string>{}
                   : std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
    }

    void addRow(const std::string& table, const Fields& fields) {
        appendRow(data(), table, fields);
    }
    void addKey(const std::string& key, Fields more = {}) {
        more.emplace_back("advert", platform::Value(key));
        addRow("adverts", more);
    }

    /// Removes a table from the data set's database, as an older data set lacks it.
    void dropTable(const std::string& name) {
        platform::Database& db = data();
        const std::string physical = db.qualified(db.physicalName(m_registry.get(name)));
        if (engine() == Engine::Postgres) {
            db.connection().exec("DROP TABLE " + physical + "__all CASCADE");
        } else {
            db.connection().exec("DROP VIEW " + physical);
            db.connection().exec("DROP TABLE " + physical + "__all");
        }
    }

    /// Removes every row of a table of the data set, deleted ones too.
    void emptyTable(const std::string& name) {
        platform::Database& db = data();
        db.connection().exec("DELETE FROM " +
                             db.qualified(db.physicalName(m_registry.get(name)) + "__all"));
    }

    /// The undeleted rows of a table as "field|field|...", natural order, text trimmed.
    std::vector<std::string> stored(const std::string& table,
                                    const std::vector<std::string>& fields) {
        auto open = data().open(m_registry.get(table), table + "_read");
        std::vector<std::string> out;
        for (open->goTop(); !open->eof(); open->skip()) {
            std::string line;
            for (const std::string& field : fields) {
                const platform::Value& value = open->get(field);
                if (!line.empty() || &field != &fields.front()) {
                    line += "|";
                }
                line += value.isText()      ? platform::rtrim(value.text())
                        : value.isLogical() ? std::string(value.logical() ? "T" : "F")
                        : value.isDate()    ? (value.date().isEmpty() ? "" : value.date().toMdy())
                                            : value.display();
            }
            out.push_back(line);
        }
        return out;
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
