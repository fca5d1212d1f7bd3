#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/inventory_modules.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/ui/scripted_ui.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// A data set `maindata` whose item screens a test drives through scripted sessions: each
/// begin() opens one as the data-set opening leaves it, with the item master's modules.
class InventoryScreenTest : public DataSetScreenTest {
protected:
    void readySession(core::Session& s) override {
        prepare(s);
        inventory::registerInventoryModules(s.modules);
    }
    /// What a test's screens find open before they start.
    virtual void prepare(core::Session& session) { (void)session; }
};

}  // namespace quorvane::testing
