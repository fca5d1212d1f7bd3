/*
 * Sets one hook on two connections of a session and clears both on destruction, so the session
 * must outlive this object.
 */
#include "support/write_hook.h"

#include <utility>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"

namespace quorvane::testing {

BeforeEachWrite::BeforeEachWrite(core::Session& session, std::string dataSet,
                                 std::function<void()> hook)
    : m_session(session), m_dataSet(std::move(dataSet)) {
    // Copied here because the next line moves it away.
    m_session.store().connection().writes().beforeWrite = hook;
    m_session.store().recnos(m_dataSet).connection().writes().beforeWrite = std::move(hook);
}

BeforeEachWrite::~BeforeEachWrite() {
    // Cleared, not restored: a hook set earlier does not come back.
    m_session.store().connection().writes().beforeWrite = nullptr;
    m_session.store().recnos(m_dataSet).connection().writes().beforeWrite = nullptr;
}

}  // namespace quorvane::testing
