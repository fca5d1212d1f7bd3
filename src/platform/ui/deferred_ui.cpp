#include "platform/ui/deferred_ui.h"

#include "platform/context.h"

namespace quorvane::platform {

void DeferredUi::message(MessageKind kind, const std::string& text) {
    m_queued.push_back({.notice = false, .kind = kind, .text = text});
}

bool DeferredUi::yesno(const std::string& text, bool defaultYes) {
    // The question is kept as a plain message, so the later replay tells the user what was asked
    // but cannot change the answer already returned.
    m_queued.push_back({.notice = false, .kind = MessageKind::Message, .text = text});
    return defaultYes;
}

void DeferredUi::timedNotice(const std::string& text, std::chrono::milliseconds duration) {
    // Notices share the one queue with messages, so replay keeps the order in which the two were
    // mixed.
    m_queued.push_back({.notice = true, .text = text, .duration = duration});
}

BoxAnswer DeferredUi::systemBox(const SystemBox& box) {
    m_queued.push_back({.notice = false, .kind = MessageKind::Message, .text = box.text});
    return box.defaultButton;
}

ErrorBoxChoice DeferredUi::fileErrorBox(const OpenErrorDetails& details,
                                        const std::function<void()>& print, bool supportLogin) {
    (void)print;
    (void)supportLogin;
    m_queued.push_back(
        {.notice = false, .kind = MessageKind::Message, .text = details.errorMessage});
    return ErrorBoxChoice::Escape;
}

ErrorBoxChoice DeferredUi::changeFolderBox(const OpenErrorDetails& details,
                                           const std::function<void()>& print) {
    (void)print;
    m_queued.push_back(
        {.notice = false, .kind = MessageKind::Message, .text = details.errorMessage});
    return ErrorBoxChoice::Escape;
}

std::optional<std::string> DeferredUi::openFile(const std::string& title, const std::string& folder,
                                                const std::vector<FileFilter>& filters) {
    (void)title;
    (void)folder;
    (void)filters;
    return std::nullopt;
}

std::optional<std::string> DeferredUi::saveFile(const std::string& title,
                                                const std::string& suggested,
                                                const std::vector<FileFilter>& filters) {
    (void)title;
    (void)suggested;
    (void)filters;
    return std::nullopt;
}

std::optional<std::string> DeferredUi::chooseFolder(const std::string& title,
                                                    const std::string& start) {
    (void)title;
    (void)start;
    return std::nullopt;
}

std::optional<Date> DeferredUi::chooseDate(const std::string& title, Date start) {
    (void)title;
    (void)start;
    return std::nullopt;
}

void DeferredUi::replay() {
    std::vector<Queued> queued;
    // Swapping the queue out first means a text queued while these are being shown goes into a
    // fresh m_queued instead of growing the vector under the loop.
    queued.swap(m_queued);
    for (const Queued& entry : queued) {
        if (entry.notice) {
            m_behind.timedNotice(entry.text, entry.duration);
        } else {
            m_behind.message(entry.kind, entry.text);
        }
    }
}

DeferredMessages::DeferredMessages(Context& context)
    : m_context(context), m_before(&context.ui()), m_ui(context.ui()) {
    // Comes after m_before and m_ui have taken the Ui in force, so the DeferredUi has that one
    // behind it and not itself.
    m_context.setUiOverride(&m_ui);
}

DeferredMessages::~DeferredMessages() {
    if (m_active) {
        try {
            replay();
        } catch (...) {
            // A message that cannot be shown while the scope unwinds is dropped.
        }
    }
}

void DeferredMessages::replay() {
    if (m_active) {
        // Cleared before anything is shown: if showing throws, the destructor does not try the
        // queue a second time.
        m_active = false;
        // An earlier override is put back as it was, so scopes can nest; the context's own Ui is
        // restored as null, meaning no override.
        m_context.setUiOverride(m_before == &m_context.ownUi() ? nullptr : m_before);
    }
    m_ui.replay();
}

}  // namespace quorvane::platform
