#include "card_processors/ui/icverify_wait_view.h"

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
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* label = new QLabel(shown, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

IcvAnswerWaitView::IcvAnswerWaitView(IcvAnswerWait& model, QWidget* parent)
    : FormView(model, parent), m_wait(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    QLabel* title = textLabel(this, IcvAnswerWait::kTitle, "lblTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(textLabel(this, IcvAnswerWait::kWaiting, "lblWaiting"));
    layout->addWidget(textLabel(this, IcvAnswerWait::kPleaseWait, "lblPleaseWait"));
    layout->addWidget(textLabel(this, "Processing time:", "lblProcessingTime"));
    m_elapsed = textLabel(this, m_wait.elapsed(), "lblElapsed");
    layout->addWidget(m_elapsed);
    layout->addWidget(textLabel(this, IcvAnswerWait::kAdvice, "lblAdvice"));
    layout->addWidget(textLabel(this, IcvAnswerWait::kEscapeHint, "lblEscape"));
    m_timer = new QTimer(this);
    m_timer->setObjectName("tmrCheck");
    m_timer->setInterval(IcvAnswerWait::kTickMilliseconds);
    connect(m_timer, &QTimer::timeout, this, [this] { command([this] { m_wait.tick(); }); });
    m_timer->start();
}

void IcvAnswerWaitView::refresh() {
    m_elapsed->setText(qtText(m_wait.elapsed()));
}

void IcvAnswerWaitView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // No tick while the question is open: the answer is looked for again afterwards.
        m_timer->stop();
        command([this] { m_wait.escape(); });
        if (!m_wait.closed()) {
            m_timer->start();
        }
        return;
    }
    FormView::keyPressEvent(event);
}

void IcvAnswerWaitView::reject() {
    // The close box is Escape: the wait ends only by the answer or a confirmed cancel.
    m_timer->stop();
    command([this] { m_wait.escape(); });
    if (!m_wait.closed()) {
        m_timer->start();
    }
}

void registerIcverifyBatchViews(platform::QtScreens& screens) {
    screens.addView<IcvAnswerWait, IcvAnswerWaitView>();
}

}  // namespace quorvane::card_processors
