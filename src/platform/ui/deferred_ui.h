#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace quorvane::platform {

class Context;

/// A Ui that keeps what it is shown for later: while rows are locked inside a write no
/// dialog may wait on a person. Messages and timed notices are queued in order and shown
/// by replay() once the write has ended; wait texts go to the Ui behind it at once. A
/// question cannot wait either: it takes its default answer and is recorded, and so does
/// every picker (cancelled) and box (its first button).
class DeferredUi : public Ui {
public:
    explicit DeferredUi(Ui& behind) : m_behind(behind) {}

    void message(MessageKind kind, const std::string& text) override;
    bool yesno(const std::string& text, bool defaultYes = true) override;
    void timedNotice(const std::string& text, std::chrono::milliseconds duration) override;
    void showWait(const std::string& text) override { m_behind.showWait(text); }
    void clearWait() override { m_behind.clearWait(); }
    void waitProgress(long long done, long long total) override {
        m_behind.waitProgress(done, total);
    }
    BoxAnswer systemBox(const SystemBox& box) override;
    ErrorBoxChoice fileErrorBox(const OpenErrorDetails& details, const std::function<void()>& print,
                                bool supportLogin) override;
    ErrorBoxChoice changeFolderBox(const OpenErrorDetails& details,
                                   const std::function<void()>& print) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& folder,
                                        const std::vector<FileFilter>& filters) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& suggested,
                                        const std::vector<FileFilter>& filters) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& start) override;
    std::optional<Date> chooseDate(const std::string& title, Date start) override;
    std::unique_ptr<Progress> progress(const std::string& title, long long maximum,
                                       bool cancellable) override {
        return m_behind.progress(title, maximum, cancellable);
    }

    /// One queued text: a message of its kind, or a timed notice.
    struct Queued {
        bool notice = false;
        MessageKind kind = MessageKind::Message;
        std::string text;
        std::chrono::milliseconds duration{0};
    };
    const std::vector<Queued>& queued() const { return m_queued; }
    /// Shows every queued text on the Ui behind, in order, and empties the queue.
    void replay();
    /// Forgets what was queued (a write that is tried again).
    void discard() { m_queued.clear(); }

private:
    Ui& m_behind;
    std::vector<Queued> m_queued;
};

/// Puts a DeferredUi in front of the context's Ui for the time of a scope. replay() shows
/// what was queued; whatever was not replayed when the scope ends is shown then.
class DeferredMessages {
public:
    explicit DeferredMessages(Context& context);
    ~DeferredMessages();
    DeferredMessages(const DeferredMessages&) = delete;
    DeferredMessages& operator=(const DeferredMessages&) = delete;

    DeferredUi& ui() { return m_ui; }
    /// Takes the DeferredUi away (the context's own Ui shows again) and shows the queue.
    void replay();

private:
    Context& m_context;
    Ui* m_before;
    DeferredUi m_ui;
    bool m_active = true;
};

}  // namespace quorvane::platform
