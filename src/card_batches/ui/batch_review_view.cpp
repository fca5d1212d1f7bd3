/*
 * Builds two Qt forms, one to review a processed batch and one to choose the options of the batch
 * report. On the review form a button or F7 runs a model method through command(), and refresh()
 * first has the model update itself, then copies its texts, counts and button states into the
 * widgets. On the report form the check boxes write to the model directly, and a flag keeps
 * refresh() from echoing values back. Both constructors end with refresh(), after the widgets it
 * touches exist.
 */
#include "card_batches/ui/batch_review_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::card_batches {

using platform::qtText;

namespace {

// The label starts without text; refresh() fills it in.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QGroupBox* group(QWidget* parent, const char* name, std::string_view caption) {
    auto* box = new QGroupBox(qtText(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

BatchReviewView::BatchReviewView(BatchReview& model, QWidget* parent)
    : FormView(model, parent), m_review(model) {
    setWindowTitle(qtText(kReviewTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kReviewTitle)));

    auto* info = new QGridLayout;
    // The value label is taken by reference to the pointer, so the call stores the new label in
    // the member passed to it. Caption and value share grid row `at`, in columns 0 and 1.
    const auto row = [&](int at, const char* caption, QLabel*& value, const char* name) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        info->addWidget(label, at, 0);
        value = valueLabel(this, name);
        info->addWidget(value, at, 1);
    };
    row(0, " Current batch being processed: ", m_batch, "lblBatchno");
    row(1, " Date batch was processed: ", m_date, "lblBatchdate");
    row(2, "Batch Status: ", m_status, "lblBstatus");
    row(3, "Batch Type:", m_type, "lblBtype");
    // Captions, object names and the values array in refresh() are matched by position. Index 3,
    // for instance, is "Failed:", lblFailed and counts.failed, so a reordering has to be made in
    // all three places.
    static constexpr const char* kCountCaptions[] = {
        "Invalid Cards/Exp:",      "Ready for processing:",
        "Non CC orders found:",    "Failed:",
        "Successfully Processed:", "Total Sent:"};
    static constexpr const char* kCountNames[] = {"lblInvalid", "lblReady",     "lblNoncc",
                                                  "lblFailed",  "lblProcessed", "lblSent"};
    // The four text rows above occupy grid rows 0 to 3, so the counts fill rows 4 to 9. The limit
    // of 6 equals the size of m_counts.
    for (int i = 0; i < 6; ++i) {
        row(4 + i, kCountCaptions[i], m_counts[static_cast<size_t>(i)], kCountNames[i]);
    }
    layout->addLayout(info);

    QGroupBox* evaluate = group(this, "grpEvaluate", " Evaluate CC information (Create CC file): ");
    auto* evaluateLayout = new QVBoxLayout(evaluate);
    m_processor = valueLabel(evaluate, "lblProcessor");
    evaluateLayout->addWidget(m_processor);
    m_evalAnswer = platform::button(evaluate, "cmdEvalAnswer", "Eval. Answer");
    evaluateLayout->addWidget(m_evalAnswer);
    layout->addWidget(evaluate);

    QGroupBox* badCards = group(this, "grpBadCards", " Bad CC Report ");
    auto* badLayout = new QHBoxLayout(badCards);
    m_print = platform::button(badCards, "cmdPrint", "Print");
    m_preview = platform::button(badCards, "cmdPreview", "Preview");
    m_merge = platform::button(badCards, "cmdMerge", "Merge File");
    for (QPushButton* b : {m_print, m_preview, m_merge}) {
        badLayout->addWidget(b);
    }
    layout->addWidget(badCards);

    QGroupBox* misc = group(this, "grpMisc", " Miscellaneous ");
    auto* miscLayout = new QHBoxLayout(misc);
    m_report = platform::button(misc, "cmdBatchReport", "Batch Report");
    m_browse = platform::button(misc, "cmdBrowse", "Browse Batch");
    m_shipping = platform::button(misc, "cmdShippingExport", "Shipping Export");
    for (QPushButton* b : {m_report, m_browse, m_shipping}) {
        miscLayout->addWidget(b);
    }
    layout->addWidget(misc);

    QGroupBox* status = group(this, "grpStatus", " Set Status ");
    auto* statusLayout = new QHBoxLayout(status);
    m_hold = platform::button(status, "cmdHold", "Put On Hold", "Put the current batch on hold");
    m_cancel = platform::button(status, "cmdCancel", "Cancel", "Cancel the current batch.");
    m_release = platform::button(status, "cmdRelease", "Release Unresolved?");
    for (QPushButton* b : {m_hold, m_cancel, m_release}) {
        statusLayout->addWidget(b);
    }
    layout->addWidget(status);

    m_back = platform::iconButton(this, "cmdBack", QStyle::SP_ArrowLeft, "Previous batch");
    m_next = platform::iconButton(this, "cmdNext", QStyle::SP_ArrowRight, "Next batch");
    // Kept in a local because refresh() does not change it: the exit button stays usable whatever
    // state the batch is in.
    QPushButton* exitButton =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    platform::addButtonRow(*layout, {m_back, m_next, exitButton});

    // Takes a BatchReview method without arguments and runs it through command() on a click. The
    // method pointer is captured by value because the click comes long after this constructor has
    // returned.
    const auto on = [this](QPushButton* b, void (BatchReview::*action)()) {
        connect(b, &QPushButton::clicked, this,
                [this, action] { command([this, action] { (m_review.*action)(); }); });
    };
    on(m_evalAnswer, &BatchReview::evalAnswer);
    on(m_hold, &BatchReview::putOnHold);
    on(m_cancel, &BatchReview::cancel);
    on(m_release, &BatchReview::releaseUnresolved);
    on(m_print, &BatchReview::printBadCards);
    on(m_preview, &BatchReview::previewBadCards);
    on(m_report, &BatchReview::batchReport);
    on(m_browse, &BatchReview::browseBatch);
    on(m_shipping, &BatchReview::shippingExport);
    on(m_back, &BatchReview::back);
    on(m_next, &BatchReview::next);
    on(exitButton, &BatchReview::exit);
    refresh();
}

void BatchReviewView::refresh() {
    // The model has to update itself before anything is read, or the form would show the values of
    // the previous batch after a step back or forward.
    m_review.refresh();
    m_batch->setText(qtText(m_review.batchNumberText()));
    m_date->setText(qtText(m_review.batchDateText()));
    m_status->setText(qtText(m_review.bstatus()));
    m_type->setText(qtText(m_review.btype()));
    m_processor->setText(qtText(m_review.processorHeading()));
    const ReviewCounts& counts = m_review.counts();
    // Must list as many values as m_counts has labels, since the loop below takes its limit from
    // m_counts and indexes this array with it.
    const int64_t values[] = {counts.invalid, counts.ready,     counts.nonCard,
                              counts.failed,  counts.processed, counts.sent};
    for (size_t i = 0; i < m_counts.size(); ++i) {
        m_counts[i]->setText(qtText(BatchReview::countText(values[i])));
    }
    m_evalAnswer->setEnabled(m_review.evalAnswerEnabled());
    m_hold->setEnabled(m_review.holdEnabled());
    m_cancel->setEnabled(m_review.cancelEnabled());
    m_release->setEnabled(m_review.releaseEnabled());
    // One answer governs seven buttons, so it is asked for once and they change together.
    const bool others = m_review.othersEnabled();
    for (QPushButton* b : {m_print, m_preview, m_report, m_browse, m_shipping, m_back, m_next}) {
        b->setEnabled(others);
    }
    m_merge->setEnabled(false);
    // Visibility is decided apart from the enabled state set above: the button can be enabled and
    // still hidden.
    m_shipping->setVisible(m_review.shippingExportVisible());
}

void BatchReviewView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F7) {
        // The result of pressKey() is dropped, so F7 counts as handled even if the model had
        // nothing to do for it. Returning here keeps the base class from seeing the key too; other
        // keys go on to it.
        command([this] { (void)m_review.pressKey("F7"); });
        event->accept();
        return;
    }
    platform::FormView::keyPressEvent(event);
}

// The options go to the model as soon as a box is toggled, so preview and print can take them from
// there without any arguments.
BatchReportView::BatchReportView(BatchReport& model, QWidget* parent)
    : FormView(model, parent), m_report(model) {
    setWindowTitle(qtText(kBatchReportTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kBatchReportTitle)));
    m_sentOnly = new QCheckBox(qtText(kSentOnlyCaption), this);
    m_sentOnly->setObjectName("chkSentOnly");
    m_extended = new QCheckBox(qtText(kExtendedCaption), this);
    m_extended->setObjectName("chkExtended");
    m_export = new QCheckBox(qtText(kExportCaption), this);
    m_export->setObjectName("chkExporttoexcel");
    for (QCheckBox* box : {m_sentOnly, m_extended, m_export}) {
        layout->addWidget(box);
    }
    // Qt emits toggled for setChecked() as well as for a click. The flag tells the two apart, here
    // and in the next two handlers.
    connect(m_sentOnly, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_report.setSentOnly(on);
        }
    });
    connect(m_extended, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_report.setExtended(on);
        }
    });
    connect(m_export, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_report.setExportToExcel(on);
        }
    });
    addReportButtons(
        *layout, [this] { m_report.preview(); }, [this] { m_report.print(); },
        [this] { m_report.exit(); });
    refresh();
}

void BatchReportView::refresh() {
    // Example: the model says extended while the box is clear. setChecked(true) emits
    // toggled(true), the handler finds the flag set and leaves the model alone. The flag must be
    // cleared again before returning, or later clicks would be ignored.
    m_refreshing = true;
    m_sentOnly->setChecked(m_report.sentOnly());
    m_extended->setChecked(m_report.extended());
    m_export->setChecked(m_report.exportToExcel());
    m_refreshing = false;
}

void registerBatchReviewViews(platform::QtScreens& screens) {
    screens.addView<BatchReview, BatchReviewView>();
    // The batch browse is shown by the shared grid view, so it has no view class here.
    screens.addView<BatchBrowse, core::TableGridView>();
    screens.addView<BatchReport, BatchReportView>();
}

}  // namespace quorvane::card_batches
