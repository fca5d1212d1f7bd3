/*
 * Assembles the session in dependency order: the registry is filled, the store built on it, then
 * the context around the store, then the session.
 */
#include "support/bare_session.h"

#include "app/schema_catalog.h"
#include "app/startup.h"
#include "platform/store/store.h"
#include "support/store_fixture.h"

namespace quorvane::testing {

BareSession::BareSession(platform::Ui& ui, platform::Screens& screens, bool declareTables) {
    if (declareTables) {
        app::registerAllTables(m_registry);
    }
    m_context = std::make_unique<platform::Context>(
        std::make_unique<platform::Store>(m_registry,
                                          testStoreConfig(platform::Engine::Sqlite, m_dir.path())),
        ui, m_clock);
    m_context->setScreens(&screens);
    m_session = std::make_unique<core::Session>(*m_context);
    app::connectSession(*m_session);
}

// Members go in reverse order of declaration: session, then context, and the folder last.
BareSession::~BareSession() = default;

}  // namespace quorvane::testing
