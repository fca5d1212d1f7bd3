/*
 * Builds four screens, for the choice of notice kind, the notice list, its settings and the e-mail
 * maintenance, and connects them to their models. Most edits reach the model at once through
 * command(), by signals that Qt sends for user input. The default ETA is the exception: takeEta()
 * reads it when editing ends and again before a preview or print. refresh() copies the model back
 * into the widgets and blocks signals around the check marks and day counts. On all four screens
 * reject() goes to the model's exit(), the same call as the Exit button makes.
 */
#include "marketing/ui/notice_views.h"

#include <optional>
#include <string>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/store/date.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::button;
using platform::qtText;
using platform::stdText;

namespace {

// Takes a string_view so that literals and the models' caption constants can both be passed. The
// parent owns the label.
QLabel* label(QWidget* parent, const char* name, std::string_view text) {
    auto* made = new QLabel(qtText(text), parent);
    made->setObjectName(name);
    return made;
}

// Radio buttons with the same parent exclude each other in Qt, and the screens below rely on that
// instead of a button group. A further option under the same parent would join the existing
// choice.
QRadioButton* option(QWidget* parent, const char* name, const char* caption) {
    auto* made = new QRadioButton(QString::fromLatin1(caption), parent);
    made->setObjectName(name);
    return made;
}

// The spin box holds its value within 0 and kMaxNoticeDays, whether typed or set by code:
// setValue(-3) would show 0. The cast is there because QSpinBox works with int.
QSpinBox* daysBox(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, static_cast<int>(kMaxNoticeDays));
    return box;
}

}  // namespace

// --- the selection screen --------------------------------------------------------------------

BackOrderNoticesView::BackOrderNoticesView(BackOrderNotices& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kBonoticeCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kBonoticeCaption)));
    auto* group = new QGroupBox(qtText(kReportToProcessCaption), this);
    group->setObjectName("grpReport");
    auto* options = new QVBoxLayout(group);
    m_first = option(group, "optFirst", "First Notice");
    m_subsequent = option(group, "optSubsequent", "Subsequent Notice");
    options->addWidget(m_first);
    options->addWidget(m_subsequent);
    layout->addWidget(group);
    QPushButton* proceed = button(this, "cmdContinue", QStringLiteral("Continue"));
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {proceed, exit});
    // clicked comes from the user's action and is not sent by setChecked(), so refresh() can set
    // the buttons without calling setKind() again.
    connect(m_first, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setKind(NoticeKind::First); }); });
    connect(m_subsequent, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setKind(NoticeKind::Subsequent); }); });
    connectCommand(proceed, m_model, &BackOrderNotices::proceed);
    connectCommand(exit, m_model, &BackOrderNotices::exit);
    refresh();
}

void BackOrderNoticesView::refresh() {
    const QSignalBlocker a(m_first);
    const QSignalBlocker b(m_subsequent);
    // Both buttons are set from the one value in the model: with kind() at First, the first is
    // checked and the second is not.
    m_first->setChecked(m_model.kind() == NoticeKind::First);
    m_subsequent->setChecked(m_model.kind() == NoticeKind::Subsequent);
}

// Does not call the base class, so dismissing the screen does not close it directly; the model's
// exit() handles it, as it does for the Exit button.
void BackOrderNoticesView::reject() {
    command([this] { m_model.exit(); });
}

// --- the notice list -------------------------------------------------------------------------

BackOrderLookUpView::BackOrderLookUpView(BackOrderLookUp& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kNoticeListCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kNoticeListTitle)));
    QLabel* heading = label(this, "lblListHeading", kNoticeListHeading);
    // The heading's columns have to line up with the rows below, which takes a font with
    // characters of equal width.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    // The list is given the heading's length in characters, so a longer or shorter heading text
    // changes the list with it.
    m_list = platform::fixedList(this, "lstNotices", static_cast<int>(kNoticeListHeading.size()));
    layout->addWidget(m_list, 1);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(label(this, "lblSelected", "Backorders Selected:"));
    m_count = platform::displayBox(this, "txtSelected");
    countRow->addWidget(m_count);
    QPushButton* yesNo = button(this, "cmdYesNo", QStringLiteral("Yes/No"),
                                QStringLiteral("Select/Deselect to print."));
    QPushButton* allYes = button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = button(this, "cmdAllNo", QStringLiteral("All No"));
    countRow->addWidget(yesNo);
    countRow->addWidget(allYes);
    countRow->addWidget(allNo);
    countRow->addStretch();
    layout->addLayout(countRow);

    auto* itemRow = new QHBoxLayout;
    m_single = new QCheckBox(QStringLiteral("Print notices for single SKU"), this);
    m_single->setObjectName("chkSingleSku");
    m_lookup = button(this, "cmdItemLookup", QStringLiteral("Item # <F8>"));
    m_item = new QLineEdit(this);
    m_item->setObjectName("txtItem");
    m_item->setMaxLength(18);
    itemRow->addWidget(m_single);
    itemRow->addWidget(m_lookup);
    itemRow->addWidget(m_item);
    layout->addLayout(itemRow);

    auto* outputRow = new QHBoxLayout;
    m_summary = option(this, "optSummary", "Summary Report");
    m_letters = option(this, "optLetters", "Notification Letters");
    outputRow->addWidget(m_summary);
    outputRow->addWidget(m_letters);
    outputRow->addWidget(
        label(this, "lblDefaultEta", "Default ETA \n(If the estimated\ndate is blank or past)"));
    m_eta = core::dateBox(this, "txtDefaultEta");
    outputRow->addWidget(m_eta);
    outputRow->addStretch();
    layout->addLayout(outputRow);

    QPushButton* preview = button(this, "cmdPreview", QStringLiteral("Preview"));
    QPushButton* print = button(this, "cmdPrint", QStringLiteral("Print"));
    QPushButton* settings = button(this, "cmdSettings", QStringLiteral("&Settings"));
    QPushButton* exit =
        button(this, "cmdExit", QStringLiteral("Exit"), QStringLiteral("Cancel lookup."));
    platform::addButtonRow(*layout, {preview, print, settings, exit});
    platform::addStatusBar(*layout, this);

    // Records the highlighted row in the model, because toggleCurrent() behind the Yes/No button
    // takes no row. The -1 that Qt sends when no row is current is left out.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            m_model.setCurrent(row);
        }
    });
    // Activating a row flips that very row, whereas Yes/No flips the one the model holds as
    // current.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        command([this, row] { m_model.toggle(row); });
    });
    connectCommand(yesNo, m_model, &BackOrderLookUp::toggleCurrent);
    connectCommand(allYes, m_model, &BackOrderLookUp::allYes);
    connectCommand(allNo, m_model, &BackOrderLookUp::allNo);
    connect(m_single, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setSingleSku(on); }); });
    connectCommand(m_lookup, m_model, &BackOrderLookUp::lookUpItem);
    // The caption names F8: the key opens the lookup while the button may.
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(f8, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the window and calls the model directly, so a disabled button
        // would not stop it. refresh() enables m_lookup only while singleSku() is set, and this
        // test makes F8 follow the same rule.
        if (m_lookup->isEnabled()) {
            command([this] { m_model.lookUpItem(); });
        }
    });
    // textEdited is sent for typing but not for text set by code, so the showText() in refresh()
    // does not come back here as an edit.
    connect(m_item, &QLineEdit::textEdited, this, [this](const QString& text) {
        command([this, text] { m_model.setItemText(stdText(text)); });
    });
    connect(m_summary, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setOutput(BackOrderLookUp::Output::Summary); }); });
    connect(m_letters, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setOutput(BackOrderLookUp::Output::Letters); }); });
    // Sent on Enter or when the box loses the focus, so a half-typed date is not parsed at each
    // key.
    connect(m_eta, &QLineEdit::editingFinished, this, [this] { takeEta(); });
    // Reads the date box once more before the preview, so the result does not depend on the box
    // having lost the focus first. Print does the same.
    connectCommand(preview, [this] {
        takeEta();
        m_model.preview();
    });
    connectCommand(print, [this] {
        takeEta();
        m_model.print();
    });
    connectCommand(settings, m_model, &BackOrderLookUp::settings);
    connectCommand(exit, m_model, &BackOrderLookUp::exit);
    refresh();
}

// Spaces around the text are trimmed before parsing. Text that is not a date is ignored and the
// model keeps its last default ETA; refresh() shows that one again once the box no longer has the
// focus.
void BackOrderLookUpView::takeEta() {
    if (const std::optional<platform::Date> date =
            platform::Date::parseMdy(platform::alltrim(stdText(m_eta->text())))) {
        m_model.setDefaultEta(*date);
    }
}

void BackOrderLookUpView::refresh() {
    platform::fillList(*m_list, m_model.shownLines(), m_model.current());
    m_count->setText(QString::number(m_model.selectedCount()));
    {
        const QSignalBlocker block(m_single);
        m_single->setChecked(m_model.singleSku());
    }
    // The lookup button and the item box are usable only while notices are limited to a single
    // SKU. F8 depends on this state too.
    m_lookup->setEnabled(m_model.singleSku());
    m_item->setEnabled(m_model.singleSku());
    platform::showText(*m_item, m_model.itemText());
    const QSignalBlocker a(m_summary);
    const QSignalBlocker b(m_letters);
    m_summary->setChecked(m_model.output() == BackOrderLookUp::Output::Summary);
    m_letters->setChecked(m_model.output() == BackOrderLookUp::Output::Letters);
    // While the user is in the box, its text may be an unfinished date that the model does not
    // know yet. Writing the model's date now would wipe out that typing, so the box is left alone
    // until the focus has moved on.
    if (!m_eta->hasFocus()) {
        core::showDate(m_eta, m_model.defaultEta());
    }
}

void BackOrderLookUpView::reject() {
    command([this] { m_model.exit(); });
}

// --- the settings screen ---------------------------------------------------------------------

BoNoticesSettingsView::BoNoticesSettingsView(BoNoticesSettings& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kNoticeListTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kNoticeListTitle)));
    layout->addWidget(label(this, "lblFormUsed", "Form Used for FTC label or card:"));
    auto* formRow = new QHBoxLayout;
    QPushButton* browse = button(this, "cmdForm", qtText(kFormLabel));
    m_form = new QLineEdit(this);
    m_form->setObjectName("txtForm");
    m_form->setMaxLength(150);
    QPushButton* useDefault = button(this, "cmdUseDefault", QStringLiteral("Use default"));
    m_label = new QCheckBox(QStringLiteral("Label Form?"), this);
    m_label->setObjectName("chkLabelForm");
    formRow->addWidget(browse);
    formRow->addWidget(m_form, 1);
    formRow->addWidget(useDefault);
    formRow->addWidget(m_label);
    layout->addLayout(formRow);

    layout->addWidget(label(this, "lblMisc", "Misc. Settings:"));
    auto* initialRow = new QHBoxLayout;
    m_initial = daysBox(this, "spnInitialDays");
    initialRow->addWidget(
        label(this, "lblInitial", "For initial notice, only select orders more than: "));
    initialRow->addWidget(m_initial);
    initialRow->addWidget(label(this, "lblInitialDays", "days old."));
    initialRow->addStretch();
    layout->addLayout(initialRow);
    auto* subsequentRow = new QHBoxLayout;
    m_subsequent = daysBox(this, "spnSubsequentDays");
    subsequentRow->addWidget(label(this, "lblSubsequent", "For subsequent notice, wait: "));
    subsequentRow->addWidget(m_subsequent);
    subsequentRow->addWidget(
        label(this, "lblSubsequentDays", "days before sending the next notice."));
    subsequentRow->addStretch();
    layout->addLayout(subsequentRow);
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {exit});

    connectCommand(browse, m_model, &BoNoticesSettings::browseForm);
    connectCommand(useDefault, m_model, &BoNoticesSettings::useDefault);
    connect(m_form, &QLineEdit::textEdited, this, [this](const QString& text) {
        command([this, text] { m_model.setFormFile(stdText(text)); });
    });
    connect(m_label, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setLabelForm(on); }); });
    // valueChanged is sent for typing, the arrows and setValue() alike. With Qt's default keyboard
    // tracking, typing 15 sends 1 and then 15, so the model also gets the value in between. The
    // setter's result is dropped on purpose, as the (void) shows.
    connect(m_initial, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int days) { command([this, days] { (void)m_model.setInitialDays(days); }); });
    connect(m_subsequent, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int days) { command([this, days] { (void)m_model.setSubsequentDays(days); }); });
    connectCommand(exit, m_model, &BoNoticesSettings::exit);
    refresh();
}

void BoNoticesSettingsView::refresh() {
    platform::showText(*m_form, m_model.formFile());
    // The blocks on the two spin boxes are the needed ones: without them, setting a box from 0 to
    // 30 would send valueChanged(30) and start a command in the middle of the refresh. The check
    // box is connected by clicked, which setChecked() does not send.
    const QSignalBlocker a(m_label);
    const QSignalBlocker b(m_initial);
    const QSignalBlocker c(m_subsequent);
    m_label->setChecked(m_model.labelForm());
    m_initial->setValue(static_cast<int>(m_model.initialDays()));
    m_subsequent->setValue(static_cast<int>(m_model.subsequentDays()));
}

void BoNoticesSettingsView::reject() {
    command([this] { m_model.exit(); });
}

// --- the e-mail maintenance ------------------------------------------------------------------

EmailMaintenanceView::EmailMaintenanceView(EmailMaintenance& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // This screen only starts actions and shows nothing that changes in the model, so the
    // constructor ends without a refresh().
    setWindowTitle(qtText(kEmailCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kEmailHeading)));
    QPushButton* clear = button(this, "cmdClearBadEmail", QStringLiteral("Clear Bad Email Fields"));
    QPushButton* report =
        button(this, "cmdCorrectionReport", QStringLiteral("Run Correction Report"));
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    layout->addWidget(clear);
    layout->addWidget(report);
    layout->addWidget(exit);
    connectCommand(clear, m_model, &EmailMaintenance::clearBadEmailFields);
    connectCommand(report, m_model, &EmailMaintenance::runCorrectionReport);
    connectCommand(exit, m_model, &EmailMaintenance::exit);
}

void EmailMaintenanceView::reject() {
    command([this] { m_model.exit(); });
}

// Pairs each model type with the view that shows it. registerMarketingViews() calls this, so a new
// notice screen needs only one more line here.
void registerNoticeViews(platform::QtScreens& screens) {
    screens.addView<BackOrderNotices, BackOrderNoticesView>();
    screens.addView<BackOrderLookUp, BackOrderLookUpView>();
    screens.addView<BoNoticesSettings, BoNoticesSettingsView>();
    screens.addView<EmailMaintenance, EmailMaintenanceView>();
}

}  // namespace quorvane::marketing
