/*
 * Builds two small import windows and registers them: one asks for a date range and a
 * pending-orders option for a report, the other for a file type. Each constructor creates its
 * widgets, wires them to the model and ends with refresh, which copies the model's state into the
 * widgets. User actions travel the other way, as calls on the model, so the model holds the
 * choices and the widgets show them.
 */
#include "import/ui/import_exception_views.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::import {

using platform::qtText;

ImportExceptionsOrdersReportView::ImportExceptionsOrdersReportView(
    ImportExceptionsOrdersReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    using Form = ImportExceptionsOrdersReport;
    setObjectName(QStringLiteral("import_exceptions_orders_report"));
    setWindowTitle(qtText(Form::kCaption));
    // CustomizeWindowHint switches off the default title bar hints, so the title hint is added
    // back by hand; the mask comes last and strips a close button already present in the flags.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(Form::kHeading)));
    const auto run = [this](const std::function<void()>& step) { command(step); };
    m_range = core::addRangeRow(this, *layout, m_model, run);
    m_range.range->setToolTip(qtText(Form::kRangeTip));
    m_range.begin->setToolTip(qtText(Form::kBeginTip));
    m_range.pickBegin->setToolTip(qtText(Form::kBeginTip));
    m_range.end->setToolTip(qtText(Form::kEndTip));
    m_range.pickEnd->setToolTip(qtText(Form::kEndTip));
    m_pending = new QCheckBox(qtText(Form::kPendingCaption), this);
    m_pending->setObjectName(QStringLiteral("chkIncludePending"));
    layout->addWidget(m_pending);
    // toggled also fires when code calls setChecked, which is why refresh blocks this box's
    // signals.
    connect(m_pending, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setIncludePending(on); }); });
    addReportButtons(
        *layout, [this] { m_model.preview(); }, [this] { m_model.print(); },
        [this] { m_model.exit(); });
    refresh();
}

void ImportExceptionsOrdersReportView::refresh() {
    core::showRange(m_range, m_model);
    const QSignalBlocker block(m_pending);
    m_pending->setChecked(m_model.includePending());
}

SelectFileTypeView::SelectFileTypeView(SelectFileType& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName(QStringLiteral("select_file_type"));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(qtText(SelectFileType::kHeading), this);
    group->setObjectName(QStringLiteral("grpFileType"));
    auto* options = new QVBoxLayout(group);
    const auto& types = importFileTypes();
    // m_options has four slots, so importFileTypes may hold at most four entries; both loops index
    // the two side by side.
    for (size_t i = 0; i < types.size(); ++i) {
        m_options[i] = new QRadioButton(qtText(types[i].answer), group);
        m_options[i]->setObjectName(QStringLiteral("optFileType%1").arg(i + 1));
        options->addWidget(m_options[i]);
        // The handler keeps the index and looks the answer up again on a click. setChecked does
        // not send clicked, so ticking an option in refresh does not reach choose.
        connect(m_options[i], &QRadioButton::clicked, this,
                [this, i] { command([this, i] { m_model.choose(importFileTypes()[i].answer); }); });
    }
    layout->addWidget(group);
    QPushButton* proceed =
        platform::button(this, "cmdContinue", qtText(SelectFileType::kContinueCaption));
    connectCommand(proceed, m_model, &SelectFileType::continueButton);
    layout->addWidget(proceed);
    refresh();
}

void SelectFileTypeView::refresh() {
    const auto& types = importFileTypes();
    for (size_t i = 0; i < types.size(); ++i) {
        const QSignalBlocker block(m_options[i]);
        m_options[i]->setChecked(types[i].answer == m_model.chosen());
    }
}

void registerImportExceptionViews(platform::QtScreens& screens) {
    // The exceptions report and the file-type window of the importers.
    screens.addView<ImportExceptionsOrdersReport, ImportExceptionsOrdersReportView>();
    screens.addView<SelectFileType, SelectFileTypeView>();
}

}  // namespace quorvane::import
