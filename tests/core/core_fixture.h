#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/session.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/ui/scripted_ui.h"
#include "support/file_support.h"
#include "support/store_fixture.h"

namespace quorvane::testing {

/// A scripted Ui that can run test code just before the error boxes and system boxes, so a
/// test can change the world the way a user would before choosing Retry.
class HookedUi : public platform::ScriptedUi {
public:
    std::function<void(const platform::OpenErrorDetails&)> beforeErrorBox;
    std::function<void(const platform::SystemBox&)> beforeSystemBox;

    platform::ErrorBoxChoice fileErrorBox(const platform::OpenErrorDetails& details,
                                          const std::function<void()>& print,
                                          bool supportLogin) override;
    platform::ErrorBoxChoice changeFolderBox(const platform::OpenErrorDetails& details,
                                             const std::function<void()>& print) override;
    platform::BoxAnswer systemBox(const platform::SystemBox& box) override;
};

/// A core session on a fresh data set "testdata": the tables of the registry plus those the
/// test declares, created empty (except the names in m_notCreated), a scripted Ui and a
/// clock standing at 03/05/2024 14:07:09. The fixture's own store (StoreTest::store())
/// plays another session on the same data.
class CoreTest : public StoreTest {
protected:
    void TearDown() override;
    void declare(platform::SchemaRegistry& registry) override;
    /// The test's own tables; called once, after the system's.
    virtual void declareTables(platform::SchemaRegistry& registry) { (void)registry; }

    core::Session& session();
    platform::Database& sessionDataSet();
    /// The data set as the other session's store sees it.
    platform::Database& otherDataSet();
    const platform::TableSchema& schema(const std::string& name) const;
    /// Appends a row to a table of the data set through the other session's store.
    void addRow(const std::string& table,
                const std::vector<std::pair<std::string, platform::Value>>& fields);

    HookedUi m_ui;
    platform::RecordingReportService m_reports;
    platform::FixedClock m_clock{platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9)};
    std::set<std::string> m_notCreated;
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
};

/// The small customer and order tables of these tests (the real ones belong to their
/// subsystems): `cust` with tag `custnum`, `orders` with tags `ordernum`, `backodrnum` and
/// `custnum`, `giftcert` with tag `gc_gcnum`, the installation's `cfg` and `logins` rows.
void declareSampleTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::testing
