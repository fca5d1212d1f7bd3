#pragma once

#include <memory>

#include "core/session.h"
#include "platform/context.h"
#include "platform/store/schema.h"
#include "platform/ui/screens.h"
#include "platform/ui/ui.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

/// A session over an empty SQLite store in a temporary folder, for forms and procedures
/// that need no data set: nothing is open, so every setting reads as empty or false. The
/// Ui and the forms' host are the test's own; the clock stands at 03/05/2024 14:07:09.
class BareSession {
public:
    /// `declareTables` declares every table of the program in the store's registry.
    BareSession(platform::Ui& ui, platform::Screens& screens, bool declareTables = true);
    BareSession(const BareSession&) = delete;
    BareSession& operator=(const BareSession&) = delete;
    ~BareSession();

    core::Session& session() { return *m_session; }
    platform::Context& context() { return *m_context; }
    const std::filesystem::path& folder() const { return m_dir.path(); }

private:
    TempDir m_dir;
    platform::SchemaRegistry m_registry;
    platform::FixedClock m_clock{platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9)};
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
};

}  // namespace quorvane::testing
