/*
 * Builds the program's dialogs from Qt widgets and runs them for the calls of the Ui interface.
 * The make... functions only build a box; the QtUi methods give it an owner, pass it through
 * standing(), run it and read the answer from its result code or from a helper such as
 * systemBoxAnswer() or pickedDate(). The wait window differs: it stays open between calls in
 * m_wait, where showWait() creates it or changes its text, waitProgress() moves its bar and
 * clearWait() deletes it. Widgets are looked up again by object name, so those names must match
 * where they are set and where they are searched.
 */
#include "platform/ui/qt/qt_ui.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/store/value.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::platform {
namespace {

// Boxes the user must answer through their buttons carry a title bar without a close box.
void removeCloseButton(QDialog& dialog) {
    useTitleStripWithoutCloseBox(dialog);
}

/// A box that belongs to no window of the program (none is active yet, or another
/// program's is) stands on top of every window.
template <typename Box>
Box& standing(Box& box) {
    if (box.parentWidget() == nullptr) {
        // Changing a window flag hides a window that is already visible, so this has to run before
        // show() or exec(). The box is handed back so that callers can chain the call.
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    return box;
}

QLabel* makeTextLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text keeps characters such as < and & in a message from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

const char* formName(MessageKind kind) {
    switch (kind) {
        case MessageKind::Message:
            return "MessageRed";
        case MessageKind::MessBlue:
            return "messblue";
        case MessageKind::MessBig:
            return "messbig";
        case MessageKind::MessBgBl:
            return "messbgbl";
        case MessageKind::Unavail:
            return "unavail";
    }
    // Reached only by a value outside the enumerators above, which then gets the name of the plain
    // message.
    return "MessageRed";
}

bool blueLook(MessageKind kind) {
    return kind == MessageKind::MessBlue || kind == MessageKind::MessBgBl;
}

/// The message boxes: Escape closes them as OK does, since they ask nothing.
class MessageDialog : public QDialog {
public:
    MessageDialog(MessageKind kind, const std::string& text, QWidget* parent) : QDialog(parent) {
        setObjectName(formName(kind));
        setWindowTitle(kind == MessageKind::Unavail ? "Sorry!" : "Info");
        // Only the plain message keeps its close box; closing it there ends in reject(), which
        // this class turns into accept().
        if (kind != MessageKind::Message) {
            removeCloseButton(*this);
        }
        auto* layout = new QVBoxLayout(this);
        if (kind == MessageKind::MessBgBl) {
            // The text as the caller gave it, blanks included; it can take the focus to
            // scroll, but nothing typed into it is kept.
            auto* area = new QPlainTextEdit(this);
            area->setObjectName("txtMessage");
            area->setPlainText(boxText(text, false));
            area->setReadOnly(true);
            area->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
            area->setMinimumSize(520, 320);
            layout->addWidget(area);
        } else {
            // The unavailable notice has a fixed wording: whatever text the caller passed for this
            // kind is not shown.
            const std::string shown = kind == MessageKind::Unavail ? kUnavailableText : text;
            QLabel* label = makeTextLabel(boxText(shown, true), "txtMessage", this);
            if (kind == MessageKind::MessBig) {
                QFont font = label->font();
                // Scales from the label's own font, so the big box follows the user's settings: 10
                // points become 12.5.
                font.setPointSizeF(font.pointSizeF() * 1.25);
                label->setFont(font);
                label->setMinimumSize(520, 260);
            } else {
                label->setMinimumWidth(320);
            }
            layout->addWidget(label, 1);
        }
        QPushButton* ok = button(this, "cmdOk", kind == MessageKind::MessBlue ? "&OK" : "OK");
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(ok, 0, Qt::AlignHCenter);
        // MessBgBl has no label, so for it only the background rule takes effect and the text area
        // keeps its own colours.
        if (blueLook(kind)) {
            setStyleSheet(
                "QDialog { background-color: #1f4e9c; }"
                " QLabel { color: white; }");
        } else if (kind == MessageKind::Message) {
            setStyleSheet("QLabel { color: #8b0000; }");
        }
        // Without this the text area, which comes first in the box, would start with the focus and
        // Enter would not reach OK.
        ok->setFocus();
    }

    // QDialog sends both Escape and the close box here, so each way out of the box gives the same
    // Accepted result.
    void reject() override { accept(); }
};

// Asks a question whose result code is the answer: Accepted stands for Yes and Rejected for No.
// The preferred button gets both the default mark and the focus, so Enter or Space gives the
// default answer.
class YesNoDialog : public QDialog {
public:
    YesNoDialog(const std::string& text, bool defaultYes, QWidget* parent) : QDialog(parent) {
        setObjectName("yesno");
        setWindowTitle(QString());
        removeCloseButton(*this);
        auto* layout = new QVBoxLayout(this);
        QLabel* label = makeTextLabel(boxText(text, true), "txtQuestion", this);
        label->setMinimumWidth(320);
        layout->addWidget(label, 1);
        auto* buttons = new QHBoxLayout;
        QPushButton* yes = button(this, "cmdYes", "&Yes");
        QPushButton* no = button(this, "cmdNo", "&No");
        buttons->addStretch();
        buttons->addWidget(yes);
        buttons->addWidget(no);
        buttons->addStretch();
        layout->addLayout(buttons);
        connect(yes, &QPushButton::clicked, this, &QDialog::accept);
        // Calls done() directly because reject() is overridden to do nothing; connected to
        // reject(), the No button would never close the box.
        connect(no, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
        QPushButton* preferred = defaultYes ? yes : no;
        preferred->setDefault(true);
        // Focus given to the dialog itself is passed on to the preferred button, so it does not
        // get stuck on the bare window.
        setFocusProxy(preferred);
        preferred->setFocus();
    }

    // The question has no cancel: only Yes or No ends it.
    void reject() override {}
};

// A notice that goes away by itself when its time is up, or sooner at a key press. Both ways end
// in accept(), so the result does not tell them apart.
class TimedNoticeDialog : public QDialog {
public:
    TimedNoticeDialog(const std::string& text, std::chrono::milliseconds duration, QWidget* parent)
        : QDialog(parent), m_duration(duration) {
        setObjectName("timedNotice");
        removeCloseButton(*this);
        auto* layout = new QVBoxLayout(this);
        QLabel* label = makeTextLabel(boxText(text, true), "txtNotice", this);
        label->setMinimumWidth(280);
        layout->addWidget(label);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &QDialog::accept);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // The time starts when the notice is shown, not when it is built, so delays in between do
        // not shorten it. A negative duration counts as 0 and closes the notice as soon as the
        // event loop runs.
        m_timer.start(
            std::max<std::chrono::milliseconds>(m_duration, std::chrono::milliseconds(0)));
    }
    void keyPressEvent(QKeyEvent* event) override {
        // The event is not passed on to QDialog, so Escape closes the notice as accepted like
        // every other key that reaches it.
        event->accept();
        accept();
    }

private:
    std::chrono::milliseconds m_duration;
    QTimer m_timer;
};

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::None:
            return QMessageBox::NoIcon;
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::Question:
            return QMessageBox::Question;
        case BoxIcon::Exclamation:
            return QMessageBox::Warning;
        case BoxIcon::Stop:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Gives each answer a button of its own. systemBoxAnswer() uses this mapping backwards to find the
// answer for a clicked button, so two answers must never share one.
QMessageBox::StandardButton qtButton(BoxAnswer answer) {
    switch (answer) {
        case BoxAnswer::Ok:
            return QMessageBox::Ok;
        case BoxAnswer::Cancel:
            return QMessageBox::Cancel;
        case BoxAnswer::Yes:
            return QMessageBox::Yes;
        case BoxAnswer::No:
            return QMessageBox::No;
        case BoxAnswer::Retry:
            return QMessageBox::Retry;
        case BoxAnswer::Abort:
            return QMessageBox::Abort;
        case BoxAnswer::Ignore:
            return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// A default button the box does not offer falls back to its first button.
BoxAnswer offeredDefault(const SystemBox& box) {
    const std::vector<BoxAnswer> answers = boxAnswers(box.buttons);
    if (std::find(answers.begin(), answers.end(), box.defaultButton) != answers.end()) {
        return box.defaultButton;
    }
    // front() needs at least one element: this relies on boxAnswers() giving one or more answers
    // for every button set.
    return answers.front();
}

void addValue(QFormLayout& form, const QString& caption, const QString& value, const QString& name,
              QWidget* parent) {
    auto* field = new QLineEdit(value, parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    // Shows the beginning of a long value, such as a path, where the field would otherwise be
    // scrolled to its end.
    field->setCursorPosition(0);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(field);
    form.addRow(label, field);
}

QString lineText(int line) {
    // Callers that pass no line number leave it at 0: the box shows nothing for it.
    return line > 0 ? QString::number(line) : QString();
}

QDate toQDate(Date date) {
    return QDate(date.year(), date.month(), date.day());
}

/// The path a file dialog returned; nullopt when the user cancelled it (an empty path).
std::optional<std::string> chosenPath(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return stdText(path);
}

/// Progress through a QProgressDialog; update() keeps the window responsive.
class QtProgress : public Progress {
public:
    // The scale is chosen so that the range fits an int. Up to 1,000,000,000 steps it is 1; a
    // maximum of 2,500,000,000 gives 2 + 1 = 3 and a range of 0 to 833,333,333.
    QtProgress(const std::string& title, long long maximum, bool cancellable, QWidget* parent)
        : m_dialog(parent), m_scale(maximum > kMaxSteps ? maximum / kMaxSteps + 1 : 1) {
        m_dialog.setObjectName("progress");
        m_dialog.setWindowTitle(qtText(title));
        m_dialog.setLabelText(qtText(title));
        m_dialog.setWindowModality(Qt::ApplicationModal);
        // By default the dialog resets and hides itself on reaching its maximum. Here it stays
        // until the object is destroyed, since the caller may still have work or texts to come.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        // Shows the window at once; QProgressDialog otherwise waits some seconds to see whether
        // the work is long enough.
        m_dialog.setMinimumDuration(0);
        if (!cancellable) {
            m_dialog.setCancelButton(nullptr);
        }
        // A maximum of zero or less gives the range 0 to 0, which Qt draws as a busy bar without a
        // position; update() then leaves the value alone.
        m_dialog.setRange(0, static_cast<int>(std::max(0LL, maximum) / m_scale));
        m_dialog.setValue(0);
        m_dialog.show();
        // The caller goes on working without returning to the event loop, so the window gets its
        // first chance to paint here.
        QApplication::processEvents();
    }

    // Moves the bar and reports whether to go on: false means the user has cancelled, and it is up
    // to the caller to stop. An empty text leaves the label as it was.
    bool update(long long position, const std::string& text) override {
        if (!text.empty()) {
            m_dialog.setLabelText(qtText(text));
        }
        if (m_dialog.maximum() > 0) {
            // The position is brought to the same scale as the range: at scale 3, position
            // 1,200,000,000 becomes 400,000,000. Clamping also keeps a position below zero or past
            // the maximum inside the range, and makes the cast to int fit.
            m_dialog.setValue(static_cast<int>(
                std::clamp(position / m_scale, 0LL, static_cast<long long>(m_dialog.maximum()))));
        }
        // Runs before the check below, so a click on Cancel that was waiting in the queue counts
        // in this very call. Other waiting events are handled here as well, so slots of open
        // windows may run in the middle of the caller's work.
        QApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

    bool cancelled() const override { return m_dialog.wasCanceled(); }

private:
    // QProgressDialog counts in int; long runs are shown in coarser steps.
    static constexpr long long kMaxSteps = 1'000'000'000LL;

    // Held by value: the window disappears when the Progress object is destroyed, without a
    // separate call to close it.
    QProgressDialog m_dialog;
    long long m_scale;
};

}  // namespace

// Brings line ends to the single '\n' that Qt breaks lines at. "a\r\nb\rc" becomes "a\nb\nc": a CR
// always writes one '\n', and an LF right after it is skipped so that the pair does not make an
// empty line. A lone LF is copied unchanged. Trimming is done first, on the raw text.
QString boxText(const std::string& text, bool trim) {
    const std::string source = trim ? alltrim(text) : text;
    std::string lines;
    lines.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '\r') {
            lines += '\n';
            // The bound is tested first, so a CR at the very end of the text does not look past
            // it.
            if (i + 1 < source.size() && source[i + 1] == '\n') {
                ++i;
            }
        } else {
            lines += source[i];
        }
    }
    return qtText(lines);
}

// The box is returned built but not shown; running it, and raising it above other windows where
// needed, is left to the caller, who owns it.
std::unique_ptr<QDialog> makeMessageBox(MessageKind kind, const std::string& text,
                                        QWidget* parent) {
    return std::make_unique<MessageDialog>(kind, text, parent);
}

std::unique_ptr<QDialog> makeYesNoBox(const std::string& text, bool defaultYes, QWidget* parent) {
    return std::make_unique<YesNoDialog>(text, defaultYes, parent);
}

std::unique_ptr<QDialog> makeTimedNotice(const std::string& text,
                                         std::chrono::milliseconds duration, QWidget* parent) {
    return std::make_unique<TimedNoticeDialog>(text, duration, parent);
}

std::unique_ptr<QMessageBox> makeSystemBox(const SystemBox& box, QWidget* parent) {
    auto dialog = std::make_unique<QMessageBox>(parent);
    dialog->setObjectName("systemBox");
    dialog->setWindowTitle(qtText(box.title));
    dialog->setTextFormat(Qt::PlainText);
    dialog->setText(boxText(box.text, false));
    dialog->setIcon(qtIcon(box.icon));
    QMessageBox::StandardButtons buttons;
    for (BoxAnswer answer : boxAnswers(box.buttons)) {
        buttons |= qtButton(answer);
    }
    // Has to come before the default is set: QMessageBox can only make a button the default once
    // the box contains it.
    dialog->setStandardButtons(buttons);
    dialog->setDefaultButton(qtButton(offeredDefault(box)));
    return dialog;
}

// Turns the button that ended the box into an answer. Call it after exec() with the same SystemBox
// the dialog was made from, since only that box's answers are searched.
BoxAnswer systemBoxAnswer(const QMessageBox& shown, const SystemBox& box) {
    const std::vector<BoxAnswer> answers = boxAnswers(box.buttons);
    if (QAbstractButton* clicked = shown.clickedButton(); clicked != nullptr) {
        const QMessageBox::StandardButton button = shown.standardButton(clicked);
        for (BoxAnswer answer : answers) {
            if (qtButton(answer) == button) {
                return answer;
            }
        }
    }
    // Reached when no clicked button matches an answer. Cancel is then the answer if the box
    // offers it; otherwise the default is, so a Yes/No box with No as its default gives No.
    if (std::find(answers.begin(), answers.end(), BoxAnswer::Cancel) != answers.end()) {
        return BoxAnswer::Cancel;
    }
    return offeredDefault(box);
}

// Builds either of two boxes from the same details, chosen by `kind`. They share the heading, the
// two notes and the button row, but differ in wording, in the fields shown and in their order. The
// outcome is kept in m_choice, which finish() and reject() set, and not in the dialog's result
// code.
ErrorBox::ErrorBox(Kind kind, const OpenErrorDetails& details, std::function<void()> print,
                   bool supportLogin, QWidget* parent)
    : QDialog(parent), m_print(std::move(print)) {
    const bool fileError = kind == Kind::FileError;
    setObjectName(fileError ? "fileerr" : "chdirerr");
    setWindowTitle(fileError ? "Error opening file." : "");
    setModal(true);
    removeCloseButton(*this);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(this);
    heading->setObjectName("lblHeading");
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    // Made without a parent; it gets one when a branch below adds it to `layout`. The file box
    // adds it before the notes, the folder box after them, which is why it is not added here.
    auto* values = new QFormLayout;
    auto* noteNetwork = new QLabel(this);
    noteNetwork->setObjectName("lblNetworkNote");
    auto* noteSupport = new QLabel(this);
    noteSupport->setObjectName("lblSupportNote");
    for (QLabel* note : {noteNetwork, noteSupport}) {
        note->setTextFormat(Qt::PlainText);
    }

    if (fileError) {
        heading->setText("Error - Could not locate/open data table");
        addValue(*values, "File:", qtText(details.name), "txtFile", this);
        addValue(*values, "Directory:", qtText(details.folder), "txtDirectory", this);
        addValue(*values, "Mode:", qtText(details.mode), "txtMode", this);
        addValue(*values, "Error Number:", QString::number(details.errorNumber), "txtErrorNumber",
                 this);
        addValue(*values, "Error Description:", qtText(details.errorMessage), "txtErrorDescription",
                 this);
        addValue(*values, "Line Number:", lineText(details.line), "txtLineNumber", this);
        addValue(*values, "Calling Program:", qtText(details.program), "txtCallingProgram", this);
        layout->addLayout(values);
        noteNetwork->setText(
            "You could have lost your network connection or there could be an incorrect \n"
            "setting on your machine.   You should exit Dravik Pro and attempt \n"
            "to relog into the network.");
        noteSupport->setText(
            "If the problem persists, contact your network system adminstrator or \n"
            "Wendmere Technologies.");
        layout->addWidget(noteNetwork);
        layout->addWidget(noteSupport);
    } else {
        heading->setText(
            "      Error!  Quorvane could not\n"
            "       change to following directory:");
        auto* directory = new QFormLayout;
        addValue(*directory, "Directory:", qtText(details.folder), "txtDirectory", this);
        layout->addLayout(directory);
        noteNetwork->setText(
            "You could have lost your network connection or there could be an incorrect "
            "setting on your machine.   You should exit Quorvane and attempt "
            "to relog into the network.");
        noteSupport->setText(
            "If the problem persists, contact your network adminstrator or "
            "Corvelle, Inc.");
        for (QLabel* note : {noteNetwork, noteSupport}) {
            note->setWordWrap(true);
            layout->addWidget(note);
        }
        addValue(*values, "Error Number:", QString::number(details.errorNumber), "txtErrorNumber",
                 this);
        addValue(*values, "Error Description:", qtText(details.errorMessage), "txtErrorDescription",
                 this);
        addValue(*values, "Line Number:", lineText(details.line), "txtLineNumber", this);
        addValue(*values, "Calling Program:", qtText(details.program), "txtCallingProgram", this);
        layout->addLayout(values);
    }

    auto* buttons = new QHBoxLayout;
    QPushButton* printButton = button(this, "cmdPrint", "Print");
    QPushButton* retry = button(this, "cmdRetry", "Retry");
    QPushButton* exitButton = button(this, "cmdExit", "Exit Program");
    buttons->addWidget(printButton);
    buttons->addWidget(retry);
    buttons->addWidget(exitButton);
    // Printing does not end the box: the user can print the details, even more than once, and then
    // still choose how to go on. An empty print function makes the button do nothing.
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (m_print) {
            m_print();
        }
    });
    connect(retry, &QPushButton::clicked, this, [this] { finish(ErrorBoxChoice::Retry); });
    connect(exitButton, &QPushButton::clicked, this,
            [this] { finish(ErrorBoxChoice::ExitProgram); });
    QPushButton* suspend = nullptr;
    if (fileError && supportLogin) {
        suspend = button(this, "cmdSuspend", "Suspend?");
    } else if (!fileError) {
        // Kept clickable for every user but drawn as nothing: a hidden way into the
        // debugger that the support desk knows where to find.
        suspend = button(this, "cmdSuspend", "");
        suspend->setFlat(true);
        suspend->setFocusPolicy(Qt::NoFocus);
        suspend->setFixedSize(24, 24);
        suspend->setStyleSheet("QPushButton { border: none; background: transparent; }");
    }
    if (suspend != nullptr) {
        buttons->addWidget(suspend);
        connect(suspend, &QPushButton::clicked, this, [this] { finish(ErrorBoxChoice::Suspend); });
    }
    layout->addLayout(buttons);
    // The keyboard starts on Retry rather than on Print, the first button of the row.
    retry->setFocus();
}

void ErrorBox::reject() {
    // The choice is stored before the dialog closes, so choice() is already right when exec()
    // returns.
    m_choice = ErrorBoxChoice::Escape;
    QDialog::reject();
}

// Every button that ends the box comes through here and closes it as accepted, so callers must
// read choice() to learn which one it was.
void ErrorBox::finish(ErrorBoxChoice choice) {
    m_choice = choice;
    accept();
}

std::unique_ptr<ErrorBox> makeFileErrorBox(const OpenErrorDetails& details,
                                           std::function<void()> print, bool supportLogin,
                                           QWidget* parent) {
    return std::make_unique<ErrorBox>(ErrorBox::Kind::FileError, details, std::move(print),
                                      supportLogin, parent);
}

// Passes false for supportLogin because the constructor looks at that flag for the file error box
// only.
std::unique_ptr<ErrorBox> makeChangeFolderBox(const OpenErrorDetails& details,
                                              std::function<void()> print, QWidget* parent) {
    return std::make_unique<ErrorBox>(ErrorBox::Kind::ChangeFolder, details, std::move(print),
                                      false, parent);
}

std::unique_ptr<QDialog> makeDatePicker(const std::string& title, Date start, QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setObjectName("datePicker");
    dialog->setWindowTitle(qtText(title));
    auto* layout = new QVBoxLayout(dialog.get());
    auto* calendar = new QCalendarWidget(dialog.get());
    // pickedDate() finds the calendar by this name, so the two must change together.
    calendar->setObjectName("calDate");
    // An empty start date opens the calendar on today; it is tested here before any conversion to
    // a QDate.
    calendar->setSelectedDate(start.isEmpty() ? QDate::currentDate() : toQDate(start));
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(dialog.get());
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("cmdCancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    // Double-clicking a day or pressing Enter on it takes that date at once, without the OK
    // button.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog.get(), &QDialog::accept);
    layout->addWidget(buttons);
    calendar->setFocus();
    return dialog;
}

// Reads the date selected in a box from makeDatePicker(). It does not know whether the user
// accepted or cancelled, so callers check the dialog's result first. Without a calendar or a valid
// selection the result is an empty Date.
Date pickedDate(const QDialog& picker) {
    const auto* calendar = picker.findChild<QCalendarWidget*>("calDate");
    if (calendar == nullptr || !calendar->selectedDate().isValid()) {
        return {};
    }
    const QDate date = calendar->selectedDate();
    return Date(date.year(), date.month(), date.day());
}

// Builds the filter string of Qt's file dialogs: "Text" with "*.txt" and "All" with "*" become
// "Text (*.txt);;All (*)". An empty list gives an empty string.
QString fileDialogFilter(const std::vector<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& filter : filters) {
        // One arg() call with both values fills the places in a single pass, so a "%2" inside a
        // description is left as it is.
        parts << QString("%1 (%2)").arg(qtText(filter.description), qtText(filter.pattern));
    }
    return parts.join(";;");
}

QtUi::QtUi(QWidget* parent) : m_parent(parent) {
    installWindowConventions();
}

QtUi::~QtUi() {
    // The wait window may be owned by a window that outlives this object, or by none, so it has to
    // be removed here.
    clearWait();
}

void QtUi::message(MessageKind kind, const std::string& text) {
    std::unique_ptr<QDialog> box = makeMessageBox(kind, text, activeOwner());
    standing(*box);
    if (kind == MessageKind::Unavail) {
        // The caller waits, but the other open windows stay usable: the notice blocks only
        // the window it stands over.
        box->setWindowModality(box->parentWidget() != nullptr ? Qt::WindowModal
                                                              : Qt::NonModal);
        // exec() would make a non-modal box block the whole application. Showing the box and
        // waiting in a loop of its own keeps the modality set above, while the caller still gets
        // control back only after the box is finished. The connection is made before show(), so
        // the end cannot be missed.
        QEventLoop loop;
        QObject::connect(box.get(), &QDialog::finished, &loop, &QEventLoop::quit);
        box->show();
        loop.exec();
        return;
    }
    box->exec();
}

bool QtUi::yesno(const std::string& text, bool defaultYes) {
    std::unique_ptr<QDialog> box = makeYesNoBox(text, defaultYes, activeOwner());
    // No and Rejected are the same here, and the dialog ignores Escape, so false means that the
    // user chose No.
    return standing(*box).exec() == QDialog::Accepted;
}

// Returns only when the notice has closed, after its time or at a key press, so the caller is held
// up for that long at most.
void QtUi::timedNotice(const std::string& text, std::chrono::milliseconds duration) {
    std::unique_ptr<QDialog> notice = makeTimedNotice(text, duration, activeOwner());
    standing(*notice).exec();
}

void QtUi::showWait(const std::string& text) {
    // At most one wait window exists at a time: a repeated call changes its text instead of
    // opening a second one.
    if (m_wait) {
        // A new text in the window shown: it stays where it is, with its bar.
        m_wait->findChild<QLabel*>("txtWait")->setText(boxText(text, true));
        // The new text may need more or less room than the one the window was sized for.
        m_wait->adjustSize();
        paintNow(*m_wait);
        return;
    }
    QWidget* owner = activeOwner();
    // Belongs to the active window if there is one, otherwise to the parent given to the
    // constructor. With neither, standing() below keeps it on top.
    auto* wait = new QDialog(owner != nullptr ? owner : m_parent.data());
    wait->setObjectName("waitWindow");
    wait->setAttribute(Qt::WA_DeleteOnClose);
    // It tells, it asks nothing: the window the user works in keeps the focus.
    wait->setAttribute(Qt::WA_ShowWithoutActivating);
    removeCloseButton(*wait);
    auto* layout = new QVBoxLayout(wait);
    QLabel* label = makeTextLabel(boxText(text, true), "txtWait", wait);
    label->setMinimumWidth(280);
    layout->addWidget(label);
    auto* bar = new QProgressBar(wait);
    bar->setObjectName("barWait");
    bar->setTextVisible(false);
    // The bar stays hidden until waitProgress() has a total to show, so waits of unknown length
    // have only the text.
    bar->setVisible(false);
    layout->addWidget(bar);
    wait->setModal(false);
    standing(*wait).show();
    m_wait = wait;
    // The caller goes straight on with long work: paint the text now.
    paintNow(*wait);
}

// Shows how far the work has come in the open wait window. Without such a window, or with a total
// of zero or less, the call does nothing, so callers need not check first.
void QtUi::waitProgress(long long done, long long total) {
    if (!m_wait || total <= 0) {
        return;
    }
    auto* bar = m_wait->findChild<QProgressBar*>("barWait");
    // Must be read before the bar is shown below; it marks the one call that has to make room for
    // the bar.
    const bool first = !bar->isVisible();
    // A bar counts in int: long runs are shown in coarser steps.
    const long long scale = total / 1'000'000 + 1;
    // The scale is at least 1, so the division is always defined. A total of 2,500,000 gives scale
    // 3 and a range of 0 to 833,333; 1,200,000 done then stands at 400,000.
    bar->setRange(0, static_cast<int>(total / scale));
    // Clamping to the total before dividing puts a count that runs over exactly on the full bar,
    // since both go through the same division.
    bar->setValue(static_cast<int>(std::clamp(done, 0LL, total) / scale));
    if (first) {
        bar->setVisible(true);
        m_wait->adjustSize();
    }
    paintNow(*m_wait);
}

void QtUi::clearWait() {
    if (m_wait) {
        QDialog* wait = m_wait.data();
        // Emptied before the window is hidden and deleted, so code that runs during those steps
        // finds no wait window instead of one that is going away.
        m_wait.clear();
        wait->hide();
        // Deleted at once rather than through the event loop, which the caller may not return to
        // for a while. Calling clearWait() with no window open is harmless.
        delete wait;
    }
}

BoxAnswer QtUi::systemBox(const SystemBox& box) {
    std::unique_ptr<QMessageBox> dialog = makeSystemBox(box, activeOwner());
    standing(*dialog).exec();
    // The value exec() returns is not used; the answer comes from the button the dialog remembers,
    // so the dialog must still exist here.
    return systemBoxAnswer(*dialog, box);
}

ErrorBoxChoice QtUi::fileErrorBox(const OpenErrorDetails& details,
                                  const std::function<void()>& print, bool supportLogin) {
    // The box gets its own copy of `print`, so its Print button works for as long as the box is
    // open.
    std::unique_ptr<ErrorBox> box = makeFileErrorBox(details, print, supportLogin, activeOwner());
    standing(*box).exec();
    return box->choice();
}

ErrorBoxChoice QtUi::changeFolderBox(const OpenErrorDetails& details,
                                     const std::function<void()>& print) {
    std::unique_ptr<ErrorBox> box = makeChangeFolderBox(details, print, activeOwner());
    standing(*box).exec();
    return box->choice();
}

std::optional<std::string> QtUi::openFile(const std::string& title, const std::string& folder,
                                          const std::vector<FileFilter>& filters) {
    // Qt's static function runs the dialog to its end and returns an empty path on cancel, which
    // chosenPath() turns into nullopt.
    return chosenPath(QFileDialog::getOpenFileName(activeOwner(), qtText(title), qtText(folder),
                                                   fileDialogFilter(filters)));
}

std::optional<std::string> QtUi::saveFile(const std::string& title, const std::string& suggested,
                                          const std::vector<FileFilter>& filters) {
    // `suggested` goes in as the starting path, so a file name in it is already filled in when the
    // dialog opens.
    return chosenPath(QFileDialog::getSaveFileName(activeOwner(), qtText(title), qtText(suggested),
                                                   fileDialogFilter(filters)));
}

std::optional<std::string> QtUi::chooseFolder(const std::string& title, const std::string& start) {
    return chosenPath(
        QFileDialog::getExistingDirectory(activeOwner(), qtText(title), qtText(start)));
}

std::optional<Date> QtUi::chooseDate(const std::string& title, Date start) {
    std::unique_ptr<QDialog> picker = makeDatePicker(title, start, activeOwner());
    if (standing(*picker).exec() != QDialog::Accepted) {
        // Cancelling gives nullopt, which is not the same as the empty Date that pickedDate() can
        // return after OK.
        return std::nullopt;
    }
    return pickedDate(*picker);
}

std::unique_ptr<Progress> QtUi::progress(const std::string& title, long long maximum,
                                         bool cancellable) {
    QWidget* owner = activeOwner();
    // The caller owns the result and closes the window by letting it go. The window is already on
    // the screen when this returns.
    return std::make_unique<QtProgress>(title, maximum, cancellable,
                                        owner != nullptr ? owner : m_parent.data());
}

}  // namespace quorvane::platform
