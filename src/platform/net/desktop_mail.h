#pragma once

#include <string>
#include <vector>

namespace quorvane::platform {

/// Hands a `mailto:` address to the desktop's mail program.
class MailHandler {
public:
    virtual ~MailHandler() = default;
    /// false when no mail program took the address.
    [[nodiscard]] virtual bool open(const std::string& mailtoUrl) = 0;
};

/// The desktop's own handler (QDesktopServices).
class DesktopMailHandler : public MailHandler {
public:
    bool open(const std::string& mailtoUrl) override;
};

/// The handler of tests: keeps every address it was handed and answers as told.
class RecordingMailHandler : public MailHandler {
public:
    bool open(const std::string& mailtoUrl) override;

    const std::vector<std::string>& opened() const { return m_opened; }
    /// What open() answers from now on (true unless set).
    void setSucceeds(bool succeeds) { m_succeeds = succeeds; }

private:
    std::vector<std::string> m_opened;
    bool m_succeeds = true;
};

}  // namespace quorvane::platform
