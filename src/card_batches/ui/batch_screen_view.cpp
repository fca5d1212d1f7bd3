/*
 * Builds the Qt form from which a card batch is created, evaluated, held or cancelled, and keeps
 * it in step with its model. The constructor lays out the groups, fills the processor list,
 * connects the signals and then calls refresh(), an order that keeps the setup from changing the
 * model. User actions reach CardBatchScreen through command() or connectCommand(), and refresh()
 * copies counts, choices and button states back. Escape is swallowed, so leaving goes through the
 * exit button.
 */
#include "card_batches/ui/batch_screen_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::card_batches {

using platform::qtText;

namespace {

// The lowest byte is red, the next green and the third blue, the reverse of Qt's own packed
// colour, so the number cannot be handed to QColor directly. 255 gives (255, 0, 0) and 65280 gives
// (0, 255, 0). The masks keep each part within 0 to 255, and higher bits are ignored.
QColor colourOf(int number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

QLabel* countLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Right alignment lines up the digits of the counts above one another.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

CardBatchScreenView::CardBatchScreenView(CardBatchScreen& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(m_screen.title()));
    auto* layout = new QVBoxLayout(this);

    m_title = platform::headingLabel(this, qtText(m_screen.title()), "lblTitle");
    // A label does not paint its own background by default; without this the colour set below
    // would not show. Title and colour are read once here, and refresh() leaves them alone.
    m_title->setAutoFillBackground(true);
    QPalette palette = m_title->palette();
    platform::setBackground(palette, colourOf(m_screen.titleColour()));
    m_title->setPalette(palette);
    layout->addWidget(m_title);

    auto* status = new QGroupBox(QStringLiteral("Processing Status:"), this);
    status->setObjectName("grpStatus");
    auto* counts = new QGridLayout(status);
    int row = 0;
    // Puts a caption and its value label on the next free grid row and stores the label in the
    // member passed by reference. The order of the calls below is thus the order on screen, rows 0
    // to 6.
    const auto addCount = [&](const char* caption, QLabel*& value, const char* name) {
        counts->addWidget(new QLabel(QString::fromLatin1(caption), status), row, 0);
        value = countLabel(status, name);
        counts->addWidget(value, row, 1);
        ++row;
    };
    addCount("Batch No:", m_batchNo, "lblBatchNo");
    addCount("Invalid Cards/Exp:", m_invalid, "lblInvalid");
    addCount("Ready for Processor:", m_ready, "lblReady");
    addCount("Non CC orders found:", m_nonCard, "lblNonCard");
    addCount("Failed:", m_failed, "lblFailed");
    addCount("Successfully Processed:", m_succeeded, "lblSucceeded");
    addCount("Total Sent:", m_sent, "lblSent");
    layout->addWidget(status);

    auto* evaluate =
        new QGroupBox(QStringLiteral(" Evaluate CC information (Create CC file): "), this);
    evaluate->setObjectName("grpEvaluate");
    auto* evaluateLayout = new QGridLayout(evaluate);
    m_settle = new QCheckBox(QStringLiteral("Settle Credit Cards (or just authorize)?"), evaluate);
    m_settle->setObjectName("chkSettle");
    // The box shows the model's decision and cannot be clicked, which is why no handler is
    // connected to it.
    m_settle->setEnabled(false);
    m_force = new QCheckBox(QStringLiteral("Force Settlement Transactions?"), evaluate);
    m_force->setObjectName("chkForceSettle");
    m_processor = new QComboBox(evaluate);
    m_processor->setObjectName("cboProcessor");
    // The list is filled before its signal is connected. Adding the first item to an empty combo
    // box selects it and emits currentTextChanged, which would otherwise overwrite the model's
    // processor with the first name.
    for (const std::string& name : m_screen.processors()) {
        m_processor->addItem(qtText(name));
    }
    // The model's processor may be missing from the list, and setCurrentText() on a list that
    // cannot be edited selects existing items only. With A and B listed and C current, findText()
    // gives -1, C is added as the third item and refresh() can select it.
    if (m_processor->findText(qtText(m_screen.processor())) < 0) {
        m_processor->addItem(qtText(m_screen.processor()));
    }
    m_createCc =
        platform::button(evaluate, "cmdCreateCcFile", "Create CC File",
                         "Validates all the CC orders and creates batch file for the CC processor");
    m_createReq = platform::button(evaluate, "cmdCreateReqFile", "Create Req. File");
    m_evalAnswer = platform::button(evaluate, "cmdEvalAnswer", "Eval. Answer");
    evaluateLayout->addWidget(m_settle, 0, 0, 1, 2);
    evaluateLayout->addWidget(m_force, 1, 0, 1, 2);
    evaluateLayout->addWidget(new QLabel(QStringLiteral("Create a file for:"), evaluate), 2, 0);
    evaluateLayout->addWidget(m_processor, 2, 1);
    evaluateLayout->addWidget(m_createCc, 3, 0);
    evaluateLayout->addWidget(m_createReq, 3, 1);
    evaluateLayout->addWidget(m_evalAnswer, 4, 0, 1, 2);
    layout->addWidget(evaluate);

    auto* bad = new QGroupBox(QStringLiteral(" Bad CC Report "), this);
    bad->setObjectName("grpBadCards");
    auto* badLayout = new QHBoxLayout(bad);
    m_print = platform::button(bad, "cmdPrint", "Print");
    m_preview = platform::button(bad, "cmdPreview", "Preview");
    m_merge = platform::button(bad, "cmdMergeFile", "Merge File");
    m_merge->setEnabled(false);
    badLayout->addWidget(m_print);
    badLayout->addWidget(m_preview);
    badLayout->addWidget(m_merge);
    layout->addWidget(bad);

    auto* misc = new QGroupBox(QStringLiteral("Miscellaneous "), this);
    misc->setObjectName("grpMiscellaneous");
    auto* miscLayout = new QHBoxLayout(misc);
    m_hold = platform::button(misc, "cmdPutOnHold", "Put On Hold", "Put the current batch on hold");
    m_cancel = platform::button(misc, "cmdCancel", "Cancel", "Cancel the current batch.");
    m_release = platform::button(misc, "cmdReleaseUnresolved", "Release Unresolved?");
    m_batchReport = platform::button(misc, "cmdBatchReport", "Batch Report");
    miscLayout->addWidget(m_hold);
    miscLayout->addWidget(m_cancel);
    miscLayout->addWidget(m_release);
    miscLayout->addWidget(m_batchReport);
    layout->addWidget(misc);

    m_exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                  std::string_view("Save changes and close screen."));
    platform::addButtonRow(*layout, {m_exit});
    platform::addStatusBar(*layout, this);

    connect(m_force, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_screen.setForceSettlement(on); }); });
    // The name is captured by value because the signal passes a reference that the command should
    // not depend on.
    connect(m_processor, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        command([this, name] { m_screen.setProcessor(platform::stdText(name)); });
    });
    connectCommand(m_createCc, m_screen, &CardBatchScreen::createCcFile);
    connectCommand(m_createReq, m_screen, &CardBatchScreen::createReqFile);
    connectCommand(m_evalAnswer, m_screen, &CardBatchScreen::evalAnswer);
    connectCommand(m_hold, m_screen, &CardBatchScreen::putOnHold);
    connectCommand(m_cancel, m_screen, &CardBatchScreen::cancel);
    connectCommand(m_release, m_screen, &CardBatchScreen::releaseUnresolvedRows);
    connectCommand(m_batchReport, m_screen, &CardBatchScreen::batchReport);
    connectCommand(m_print, m_screen, &CardBatchScreen::printBadCards);
    connectCommand(m_preview, m_screen, &CardBatchScreen::previewBadCards);
    connectCommand(m_exit, m_screen, &CardBatchScreen::exit);
    // Comes last because it uses the member widgets and expects the processor's name to be in the
    // list already.
    refresh();
}

// Reads the model as it stands and does not ask it to recount, so the counts have to be current
// before this is called.
void CardBatchScreenView::refresh() {
    const BatchCounts& counts = m_screen.counts();
    m_batchNo->setText(qtText(m_screen.batchNumberText()));
    m_invalid->setText(qtText(CardBatchScreen::countText(counts.invalid)));
    m_ready->setText(qtText(CardBatchScreen::countText(counts.ready)));
    m_nonCard->setText(qtText(CardBatchScreen::countText(counts.nonCard)));
    m_failed->setText(qtText(CardBatchScreen::countText(counts.failed)));
    m_succeeded->setText(qtText(CardBatchScreen::countText(counts.succeeded)));
    m_sent->setText(qtText(CardBatchScreen::countText(counts.sent)));
    {
        const QSignalBlocker block(m_settle);
        m_settle->setChecked(m_screen.settles());
    }
    {
        // Setting the box would emit toggled and send setForceSettlement() back through command().
        // The braces end the block as soon as this box is done.
        const QSignalBlocker block(m_force);
        m_force->setChecked(m_screen.forceSettlement());
        m_force->setEnabled(m_screen.forceSettlementEnabled());
    }
    {
        // Blocked for the same reason: selecting the model's own processor must not come back as a
        // setProcessor() command.
        const QSignalBlocker block(m_processor);
        m_processor->setCurrentText(qtText(m_screen.processor()));
        m_processor->setEnabled(m_screen.processorListEnabled());
    }
    // The report buttons and the exit button are not switched here and keep the state they were
    // built with.
    m_createCc->setEnabled(m_screen.createCcFileEnabled());
    m_createReq->setEnabled(m_screen.createReqFileEnabled());
    m_evalAnswer->setEnabled(m_screen.evalAnswerEnabled());
    m_hold->setEnabled(m_screen.putOnHoldEnabled());
    m_cancel->setEnabled(m_screen.cancelEnabled());
    m_release->setEnabled(m_screen.releaseUnresolvedEnabled());
}

// In a Qt dialog, closing the window calls reject() as well as Escape does, so the empty body
// stops both. A call to reject() from elsewhere would not close the form either.
void CardBatchScreenView::reject() {
    // Escape does not leave the screen: its exit button does.
}

}  // namespace quorvane::card_batches
