#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/marketing_modules.h"
#include "marketing/source_key_fixture.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::testing {

/// The source-key data set of SourceKeyTest, with sessions that have `adverts` and the
/// client code's `switches` row open, as the data-set opening leaves them, for the add/edit
/// screen and the ad categories.
class SourceKeyEditTest : public SourceKeyTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    /// A new session on maindata with its tables open and the marketing modules.
    core::Session& begin() { return prepared(SourceKeyTest::begin()); }
    core::Session& prepared(core::Session& s) {
        core::OPENTABLE(s, "switches", s.dataSet.originaldir, core::ModeClause::SHARED, "clinum");
        (void)config::selectClientSwitches(s);
        core::OPENTABLE(s, "adverts", s.dataSet.datadir, core::ModeClause::SHARED, "advert");
        marketing::registerMarketingModules(s.modules);
        return s;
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
    /// A source key with the fields given (the others empty, `active` false).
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

    /// The undeleted rows of a table as "field|field|...", natural order, text trimmed.
    std::vector<std::string> stored(const std::string& table,
                                    const std::vector<std::string>& fields) {
        auto open = data().open(m_registry.get(table), table + "_read");
        std::vector<std::string> out;
        for (open->goTop(); !open->eof(); open->skip()) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                const platform::Value& value = open->get(fields[i]);
                line += i == 0 ? "" : "|";
                line += value.isText()      ? platform::rtrim(value.text())
                        : value.isLogical() ? std::string(value.logical() ? "T" : "F")
                        : value.isDate()    ? (value.date().isEmpty() ? "" : value.date().toMdy())
                                            : value.display();
            }
            out.push_back(line);
        }
        return out;
    }
};

}  // namespace quorvane::testing
