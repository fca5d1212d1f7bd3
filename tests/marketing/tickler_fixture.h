#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "marketing/marketing_modules.h"
#include "marketing/ticklers.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// A data set `maindata` whose ticklers a test writes as an outside party, logins with their
/// tickler preferences, and sessions on it (the clock at 03/05/2024 14:07:09) logged in as
/// JOE with the marketing modules.
class TicklerTest : public DataSetScreenTest {
protected:
    static inline const platform::Date kToday{2024, 3, 5};

    void readySession(core::Session& s) override {
        s.login.lastid = "JOE";
        marketing::registerMarketingModules(s.modules);
    }

    /// A `logins` row with the two pop-up preferences.
    void addUser(const std::string& id, bool atLogin, bool whileRunning) {
        appendRow(store().installation(), "logins",
                  {{"sales_id", platform::Value(id)},
                   {"salesname", platform::Value("User " + id)},
                   {"active", platform::Value(true)},
                   {"tick_pop_b", platform::Value(atLogin)},
                   {"tick_pop_r", platform::Value(whileRunning)}});
    }

    /// A tickler row; its record id is `id`.
    void addTickler(int64_t id, const std::string& owner, platform::Date date,
                    const std::string& time, bool completed = false,
                    const std::string& comments = "", const std::string& eventLoc = "MAINLINE") {
        appendRow(data(), "ticklers",
                  {{"record_id", platform::Value(id)},
                   {"action_dt", platform::Value(date)},
                   {"action_tm", platform::Value(time)},
                   {"event_loc", platform::Value(eventLoc)},
                   {"comments",
                    platform::Value(comments.empty() ? "Call " + std::to_string(id) : comments)},
                   {"sales_id", platform::Value(owner)},
                   {"completed", platform::Value(completed)}});
    }

    /// The stored ticklers, each as "id|date|time|owner|completed|sel_record", in id order.
    std::vector<std::string> stored() {
        auto t = data().open(*m_registry.find("ticklers"), "ticklers_stored");
        (void)t->setOrder("record_id");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(std::to_string(platform::integerOf(t->get("record_id"))) + "|" +
                          t->get("action_dt").date().toMdy() + "|" +
                          platform::textOf(t->get("action_tm")) + "|" +
                          platform::textOf(t->get("sales_id")) + "|" +
                          (platform::logicalOf(t->get("completed")) ? "T" : "F") + "|" +
                          (platform::logicalOf(t->get("sel_record")) ? "T" : "F"));
        }
        return out;
    }

    /// The record ids of a list's lines, in order.
    static std::vector<int64_t> ids(const std::vector<marketing::TicklerLine>& lines) {
        std::vector<int64_t> out;
        for (const auto& line : lines) {
            out.push_back(line.recordId);
        }
        return out;
    }

    /// A list of JOE's ticklers opened on "All" over its own filter.
    marketing::TicklerRestriction joeAll() {
        return marketing::TicklerRestriction{.salesId = "JOE",
                                             .begin = platform::Date(),
                                             .end = kToday.addMonths(24),
                                             .includeCompleted = false};
    }
};

}  // namespace quorvane::testing
