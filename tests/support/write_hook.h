#pragma once

#include <functional>
#include <string>

#include "core/session.h"

namespace quorvane::testing {

/// Calls `hook` before every write of the session's store connection and of the next numbers
/// of the data set `dataSet`, for as long as it stands: the session's own end (its work
/// tables) comes after it and is no write of the work watched.
class BeforeEachWrite {
public:
    BeforeEachWrite(core::Session& session, std::string dataSet, std::function<void()> hook);
    ~BeforeEachWrite();
    BeforeEachWrite(const BeforeEachWrite&) = delete;
    BeforeEachWrite& operator=(const BeforeEachWrite&) = delete;

private:
    core::Session& m_session;
    std::string m_dataSet;
};

}  // namespace quorvane::testing
