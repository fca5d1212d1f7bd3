#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::core {

/// The notes form's texts.
inline constexpr const char* kNotesTitle = "Comments";
inline constexpr const char* kNotesHeading = "For Your Information";
inline constexpr const char* kNotesContinue = "Continue";

/// The notes form "osnotes": the installation's message in a scrolling text area. What is
/// typed there stays in the form; the message itself changes only on its settings screen.
/// The read-only variant serves "Info / Special Offers" (osmessod).
class NotesForm : public platform::ScreenModel {
public:
    NotesForm(Session& session, std::string text, bool readOnly = false);
    static constexpr std::string_view kFormName = "osnotes";
    std::string_view formName() const override { return kFormName; }

    /// What the text area shows (with the user's typing).
    const std::string& text() const { return m_text; }
    bool readOnly() const { return m_readOnly; }
    /// Typing into the area; ignored when read-only. Never stored.
    void setText(std::string text);

    /// "Continue" and File > Exit.
    void continueButton() { close(); }
    void fileExit() { close(); }
    /// Help > Table of Contents (the user manual) and Help > About.
    void tableOfContents();
    void about();

private:
    Session& m_session;
    std::string m_text;
    bool m_readOnly;
};

/// Shows the notes form over `cfgosmessage` and returns when it closes.
void osnotes(Session& session);
/// "Info / Special Offers": the installation's message as `cfg` holds it now, read-only in
/// the notes form.
void osmessod(Session& session);
/// The start-up rule: when `cfg.osmessage` is not empty and `cfg.osmenddate` is empty or
/// not before today, copies it into `cfgosmessage` and runs osnotes. Reads the `cfg` row,
/// not the memory copies. 1 when the message was shown, 0 otherwise.
[[nodiscard]] int showMessageOfTheDay(Session& session);

}  // namespace quorvane::core
