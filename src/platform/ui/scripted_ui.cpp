/*
 * Stands in for a person at the dialogs, so that tests can run logic that asks questions without a
 * screen. The expect methods queue answers in m_script; each question first records its text in
 * m_shown and then takes the front answer through next(), which checks kind and text. A question
 * that does not fit goes to fail(), which keeps the reason and throws. Messages, notices and wait
 * texts are recorded without touching the queue. Progress dialogs take their cancel point from a
 * separate slot, m_cancelAfter, and write their texts back into m_shown.
 */
#include "platform/ui/scripted_ui.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace quorvane::platform {
namespace {

// Maps message kinds onto the wider set of shown kinds, so that messages share one list with
// questions and waits. A new MessageKind needs a case here, or the fallback records it as a plain
// Message.
ShownKind shownKindOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Message:
            return ShownKind::Message;
        case MessageKind::MessBlue:
            return ShownKind::MessBlue;
        case MessageKind::MessBig:
            return ShownKind::MessBig;
        case MessageKind::MessBgBl:
            return ShownKind::MessBgBl;
        case MessageKind::Unavail:
            return ShownKind::Unavail;
    }
    return ShownKind::Message;
}

// Has to list the same kinds that shownKindOf() can return, because lastMessage() skips an entry
// whose kind is missing here.
bool isMessage(ShownKind kind) {
    return kind == ShownKind::Message || kind == ShownKind::MessBlue ||
           kind == ShownKind::MessBig || kind == ShownKind::MessBgBl || kind == ShownKind::Unavail;
}

/// A progress dialog that records its texts in the scripted Ui and cancels when told.
class ScriptedProgress : public Progress {
public:
    ScriptedProgress(std::function<void(const std::string&)> record,
                     std::optional<long long> cancelAt)
        : m_record(std::move(record)), m_cancelAt(cancelAt) {
        // With a cancel point of 0 or less, cancelled() is already true before any update, and the
        // first update returns false.
        m_cancelled = m_cancelAt && *m_cancelAt <= 0;
    }

    // The cancel point is compared with the number of calls, not with the position. With a cancel
    // point of 3, updates 1 and 2 return true, the third and later ones false. The text is handled
    // before the cancel test, so the update that cancels still records its text.
    bool update(long long position, const std::string& text) override {
        (void)position;
        ++m_updates;
        // Drops only a repeat of the text recorded last: "A", "A", "", "B", "A" records A, B, A,
        // since an empty text leaves m_lastText as it was.
        if (!text.empty() && text != m_lastText) {
            m_record(text);
            m_lastText = text;
        }
        if (m_cancelAt && m_updates >= *m_cancelAt) {
            m_cancelled = true;
        }
        return !m_cancelled;
    }
    bool cancelled() const override { return m_cancelled; }

private:
    // Calls back into the ScriptedUi that made the dialog, so that object has to outlive this one.
    std::function<void(const std::string&)> m_record;
    std::optional<long long> m_cancelAt;
    long long m_updates = 0;
    bool m_cancelled = false;
    std::string m_lastText;
};

}  // namespace

// These names go into the failure texts and into describe(), so changing one changes what a failed
// test reports.
const char* shownKindName(ShownKind kind) {
    switch (kind) {
        case ShownKind::Message:
            return "message";
        case ShownKind::MessBlue:
            return "messblue";
        case ShownKind::MessBig:
            return "messbig";
        case ShownKind::MessBgBl:
            return "messbgbl";
        case ShownKind::Unavail:
            return "unavail";
        case ShownKind::TimedNotice:
            return "timed notice";
        case ShownKind::Wait:
            return "wait";
        case ShownKind::YesNo:
            return "yesno";
        case ShownKind::SystemBox:
            return "system box";
        case ShownKind::FileErrorBox:
            return "file-error box";
        case ShownKind::ChangeFolderBox:
            return "change-folder box";
        case ShownKind::OpenFile:
            return "open-file picker";
        case ShownKind::SaveFile:
            return "save-file picker";
        case ShownKind::ChooseFolder:
            return "folder picker";
        case ShownKind::ChooseDate:
            return "date picker";
        case ShownKind::Progress:
            return "progress";
        case ShownKind::ProgressText:
            return "progress text";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& os, ShownKind kind) {
    return os << shownKindName(kind);
}

std::ostream& operator<<(std::ostream& os, const ShownEntry& entry) {
    return os << entry.kind << " \"" << entry.text << "\"";
}

// The kind set here decides which answer field is read later: yesno() reads only `yes`, and the
// other answer fields keep their defaults. An empty textContains accepts any text.
void ScriptedUi::expectYesNo(std::string textContains, bool answer) {
    Expectation e;
    e.kind = ShownKind::YesNo;
    e.textContains = std::move(textContains);
    e.yes = answer;
    m_script.push_back(std::move(e));
}

// Whether the box has such a button can be checked only in systemBox(), where the buttons are
// known.
void ScriptedUi::expectSystemBox(std::string textContains, BoxAnswer answer) {
    Expectation e;
    e.kind = ShownKind::SystemBox;
    e.textContains = std::move(textContains);
    e.boxAnswer = answer;
    m_script.push_back(std::move(e));
}

// textContains stays empty, so the box is matched by its kind alone, whatever error it shows.
void ScriptedUi::expectFileErrorBox(ErrorBoxChoice choice, bool pressPrintFirst) {
    Expectation e;
    e.kind = ShownKind::FileErrorBox;
    e.choice = choice;
    e.pressPrintFirst = pressPrintFirst;
    m_script.push_back(std::move(e));
}

void ScriptedUi::expectChangeFolderBox(ErrorBoxChoice choice, bool pressPrintFirst) {
    Expectation e;
    e.kind = ShownKind::ChangeFolderBox;
    e.choice = choice;
    e.pressPrintFirst = pressPrintFirst;
    m_script.push_back(std::move(e));
}

// A nullopt answer is a cancel, while an empty string is an answer with an empty path; openFile()
// returns either as it stands.
void ScriptedUi::expectOpenFile(std::optional<std::string> answer, std::string titleContains) {
    Expectation e;
    e.kind = ShownKind::OpenFile;
    e.textContains = std::move(titleContains);
    e.path = std::move(answer);
    m_script.push_back(std::move(e));
}

void ScriptedUi::expectSaveFile(std::optional<std::string> answer, std::string titleContains) {
    Expectation e;
    e.kind = ShownKind::SaveFile;
    e.textContains = std::move(titleContains);
    e.path = std::move(answer);
    m_script.push_back(std::move(e));
}

void ScriptedUi::expectChooseFolder(std::optional<std::string> answer, std::string titleContains) {
    Expectation e;
    e.kind = ShownKind::ChooseFolder;
    e.textContains = std::move(titleContains);
    e.path = std::move(answer);
    m_script.push_back(std::move(e));
}

void ScriptedUi::expectChooseDate(std::optional<Date> answer, std::string titleContains) {
    Expectation e;
    e.kind = ShownKind::ChooseDate;
    e.textContains = std::move(titleContains);
    e.date = answer;
    m_script.push_back(std::move(e));
}

// Kept in a single slot outside m_script, so it has no place in the order of the questions. A
// second call before a dialog opens replaces the first.
void ScriptedUi::cancelProgressAfter(long long updates) {
    m_cancelAfter = updates;
}

// Builds the wording used in failures and in remainingExpectations(), for example: open-file
// picker containing "Open" answered "a.txt".
std::string ScriptedUi::describe(const Expectation& e) {
    std::string d = shownKindName(e.kind);
    if (!e.textContains.empty()) {
        d += " containing \"" + e.textContains + "\"";
    }
    switch (e.kind) {
        case ShownKind::YesNo:
            return d + " answered " + (e.yes ? "Yes" : "No");
        case ShownKind::SystemBox:
            return d + " answered " + boxAnswerText(e.boxAnswer);
        case ShownKind::FileErrorBox:
        case ShownKind::ChangeFolderBox:
            return d + (e.pressPrintFirst ? " printed, then " : " answered ") +
                   errorBoxChoiceText(e.choice);
        case ShownKind::ChooseDate:
            return d + " answered " + (e.date ? e.date->toMdy() : std::string("Cancel"));
        // Reached by the pickers that answer with a path; a missing path reads as Cancel.
        default:
            return d + " answered " + (e.path ? "\"" + *e.path + "\"" : std::string("Cancel"));
    }
}

std::vector<std::string> ScriptedUi::remainingExpectations() const {
    std::vector<std::string> out;
    for (const Expectation& e : m_script) {
        out.push_back(describe(e));
    }
    if (m_cancelAfter) {
        out.push_back("progress cancelled at update " + std::to_string(*m_cancelAfter));
    }
    return out;
}

void ScriptedUi::fail(const std::string& why) {
    m_failures.push_back(why);
    throw ScriptedUiError(why);
}

// A mismatch throws before the queue is changed, so the expectation that did not fit stays at the
// front and still shows up in remainingExpectations().
ScriptedUi::Expectation ScriptedUi::next(ShownKind kind, const std::string& text) {
    std::string asked = std::string(shownKindName(kind)) + " \"" + text + "\"";
    if (m_script.empty()) {
        fail("unexpected " + asked + ": the script expects nothing more");
    }
    const Expectation& e = m_script.front();
    if (e.kind != kind) {
        fail("unexpected " + asked + ": the script expects " + describe(e));
    }
    if (text.find(e.textContains) == std::string::npos) {
        fail(asked + " does not contain \"" + e.textContains + "\"");
    }
    // `e` refers to the front element, which pop_front() destroys, so the answer is copied out
    // first.
    Expectation taken = e;
    m_script.pop_front();
    return taken;
}

void ScriptedUi::record(ShownKind kind, const std::string& text) {
    m_shown.push_back(ShownEntry{kind, text});
}

std::vector<std::string> ScriptedUi::messages(MessageKind kind) const {
    std::vector<std::string> out;
    ShownKind wanted = shownKindOf(kind);
    for (const ShownEntry& e : m_shown) {
        if (e.kind == wanted) {
            out.push_back(e.text);
        }
    }
    return out;
}

// Searches from the newest entry back and passes over questions, notices, waits and progress
// texts.
std::string ScriptedUi::lastMessage() const {
    auto it = std::find_if(m_shown.rbegin(), m_shown.rend(),
                           [](const ShownEntry& e) { return isMessage(e.kind); });
    return it == m_shown.rend() ? std::string() : it->text;
}

// The notice times and error boxes go together with the shown entries, so the lists keep matching
// each other. The recorded failures stay.
void ScriptedUi::clear() {
    m_shown.clear();
    m_errorBoxes.clear();
    m_noticeTimes.clear();
}

void ScriptedUi::message(MessageKind kind, const std::string& text) {
    record(shownKindOf(kind), text);
    // Runs after the recording, so the hook already finds this message in shown().
    if (onMessage) {
        onMessage(text);
    }
}

bool ScriptedUi::yesno(const std::string& text, bool defaultYes) {
    (void)defaultYes;
    record(ShownKind::YesNo, text);
    return next(ShownKind::YesNo, text).yes;
}

// Returns at once without waiting. The n-th duration belongs to the n-th TimedNotice entry in
// m_shown.
void ScriptedUi::timedNotice(const std::string& text, std::chrono::milliseconds duration) {
    m_noticeTimes.push_back(duration);
    record(ShownKind::TimedNotice, text);
}

void ScriptedUi::showWait(const std::string& text) {
    record(ShownKind::Wait, text);
    m_wait = text;
}

// Ends only the current text; its entry in m_shown remains.
void ScriptedUi::clearWait() {
    m_wait.reset();
}

void ScriptedUi::waitProgress(long long done, long long total) {
    m_waitProgress = std::pair{done, total};
}

BoxAnswer ScriptedUi::systemBox(const SystemBox& box) {
    // The question is recorded before it is checked, so shown() also holds one the script did not
    // expect.
    record(ShownKind::SystemBox, box.text);
    Expectation e = next(ShownKind::SystemBox, box.text);
    std::vector<BoxAnswer> offered = boxAnswers(box.buttons);
    if (std::find(offered.begin(), offered.end(), e.boxAnswer) == offered.end()) {
        // next() has already taken the expectation, so it is put back to leave the script as it is
        // after any other mismatch.
        m_script.push_front(e);
        fail("the script answers " + std::string(boxAnswerText(e.boxAnswer)) + " to system box \"" +
             box.text + "\", which has no such button");
    }
    return e.boxAnswer;
}

ErrorBoxChoice ScriptedUi::errorBox(ShownKind kind, const OpenErrorDetails& details,
                                    const std::function<void()>& print, bool supportLogin) {
    // Name "orders" with message "File in use" gives "orders: File in use"; without a name the
    // message stands alone, with no leading colon.
    std::string text =
        details.name.empty() ? details.errorMessage : details.name + ": " + details.errorMessage;
    record(kind, text);
    m_errorBoxes.push_back(ErrorBoxShown{kind, details, supportLogin});
    Expectation e = next(kind, text);
    // The expectation is already off the queue here, so a question asked by the print action is
    // matched against the one after it.
    if (e.pressPrintFirst && print) {
        print();
    }
    return e.choice;
}

ErrorBoxChoice ScriptedUi::fileErrorBox(const OpenErrorDetails& details,
                                        const std::function<void()>& print, bool supportLogin) {
    return errorBox(ShownKind::FileErrorBox, details, print, supportLogin);
}

ErrorBoxChoice ScriptedUi::changeFolderBox(const OpenErrorDetails& details,
                                           const std::function<void()>& print) {
    return errorBox(ShownKind::ChangeFolderBox, details, print, false);
}

std::optional<std::string> ScriptedUi::openFile(const std::string& title, const std::string& folder,
                                                const std::vector<FileFilter>& filters) {
    (void)folder;
    (void)filters;
    record(ShownKind::OpenFile, title);
    return next(ShownKind::OpenFile, title).path;
}

std::optional<std::string> ScriptedUi::saveFile(const std::string& title,
                                                const std::string& suggested,
                                                const std::vector<FileFilter>& filters) {
    (void)suggested;
    (void)filters;
    record(ShownKind::SaveFile, title);
    return next(ShownKind::SaveFile, title).path;
}

std::optional<std::string> ScriptedUi::chooseFolder(const std::string& title,
                                                    const std::string& start) {
    (void)start;
    record(ShownKind::ChooseFolder, title);
    return next(ShownKind::ChooseFolder, title).path;
}

std::optional<Date> ScriptedUi::chooseDate(const std::string& title, Date start) {
    (void)start;
    record(ShownKind::ChooseDate, title);
    return next(ShownKind::ChooseDate, title).date;
}

std::unique_ptr<Progress> ScriptedUi::progress(const std::string& title, long long maximum,
                                               bool cancellable) {
    (void)maximum;
    record(ShownKind::Progress, title);
    // Takes the cancel point and empties the slot in one step, so it applies to this dialog only
    // and later ones run uncancelled.
    std::optional<long long> cancelAt = std::exchange(m_cancelAfter, std::nullopt);
    if (cancelAt && !cancellable) {
        fail("the script cancels progress \"" + title + "\", which cannot be cancelled");
    }
    return std::make_unique<ScriptedProgress>(
        [this](const std::string& text) { record(ShownKind::ProgressText, text); }, cancelAt);
}

}  // namespace quorvane::platform
