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
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// A data set `maindata` whose source keys, SKU prices and item tables a test fills as an
/// outside party, and sessions on it (the clock at 03/05/2024) with the marketing modules
/// and `itemvalue` / `gccatskutoduplicate` as the start-up declares them (logicals).
class SourceKeyTest : public DataSetScreenTest {
protected:
    void readySession(core::Session& s) override {
        s.setMemvar("itemvalue", platform::Value(false));
        s.setMemvar("gccatskutoduplicate", platform::Value(false));
        marketing::registerMarketingModules(s.modules);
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
};

}  // namespace quorvane::testing
