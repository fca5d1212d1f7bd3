/*
 * Lays out a wait form as one column of centred labels and keeps it going with a repeating timer.
 * Timer ticks, the Escape key and the window's close request all reach the model through the
 * callbacks in m_actions, run inside the base class's command(). The way back is refresh(), which
 * asks the model for the elapsed text again. Nothing here decides when the wait is over: the model
 * closes itself, and the view checks that before it restarts the timer.
 */
#include "card_processors/ui/answer_wait_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::card_processors {

using platform::qtText;

namespace {

QLabel* textLabel(QWidget* parent, std::string_view text, const char* name) {
    QString shown = qtText(text);
    // A label breaks plain text at line feeds, so a caption that parts its lines with carriage
    // returns is converted: "a\rb" shows as two lines.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* label = new QLabel(shown, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

AnswerWaitView::AnswerWaitView(platform::ScreenModel& model, std::string_view title,
                               const std::vector<WaitLine>& above,
                               const std::vector<WaitLine>& below, WaitActions actions,
                               QWidget* parent)
    : FormView(model, parent), m_actions(std::move(actions)) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    QLabel* heading = textLabel(this, title, "lblTitle");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    for (const WaitLine& line : above) {
        layout->addWidget(textLabel(this, line.text, line.name));
    }
    layout->addWidget(textLabel(this, "Processing time:", "lblProcessingTime"));
    // Read through m_actions because the actions parameter has already been moved from. The label
    // is kept in a member since refresh() rewrites its text.
    m_elapsed = textLabel(this, m_actions.elapsed(), "lblElapsed");
    layout->addWidget(m_elapsed);
    for (const WaitLine& line : below) {
        layout->addWidget(textLabel(this, line.text, line.name));
    }
    m_timer = new QTimer(this);
    m_timer->setObjectName("tmrCheck");
    m_timer->setInterval(m_actions.tickMilliseconds);
    connect(m_timer, &QTimer::timeout, this, [this] { command([this] { m_actions.tick(); }); });
    m_timer->start();
}

void AnswerWaitView::refresh() {
    m_elapsed->setText(qtText(m_actions.elapsed()));
}

void AnswerWaitView::withTimerStopped(const std::function<void()>& action) {
    // No tick while a question is open: the answer is looked for again afterwards.
    m_timer->stop();
    // The action may close the model, so closed() is asked only after it returns; restarting
    // blindly would send ticks to a finished form.
    command(action);
    if (!model().closed()) {
        m_timer->start();
    }
}

// Escape is consumed here, so it runs the escape callback and not the base class's own handling of
// the key. Other keys pass through.
void AnswerWaitView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        withTimerStopped(m_actions.escape);
        return;
    }
    FormView::keyPressEvent(event);
}

// The base reject() is not called, so a close request by itself does not end the form; the
// closeBox callback decides.
void AnswerWaitView::reject() {
    withTimerStopped(m_actions.closeBox);
}

}  // namespace quorvane::card_processors
