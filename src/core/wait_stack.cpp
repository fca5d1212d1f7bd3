/*
 * The running program names are joined into a text, one per line, and shown as a notice.
 */
#include "core/wait_stack.h"

#include "core/session.h"
#include "platform/store/value.h"
#include "platform/ui/program_stack.h"

namespace quorvane::core {

std::string waitStackText(const std::vector<std::string>& programs,
                          std::optional<std::string_view> message) {
    if (programs.empty()) {
        return std::string(kCommandWindowText);
    }
    // The message " Hold " with programs A and B gives "Hold", A and B on three lines; the heading
    // instead is followed by an empty line.
    std::string text = message.has_value() ? platform::alltrim(*message)
                                           : std::string(kProgramStackHeading) + "\n";
    text += "\n";
    for (const std::string& program : programs) {
        text += program + "\n";
    }
    return platform::cutToWidth(text, kWaitStackWidth);
}

bool WaitStack(Session& session, std::optional<std::string_view> message) {
    session.ui().message(waitStackText(session.screens().programs().names(), message));
    return true;
}

}  // namespace quorvane::core
