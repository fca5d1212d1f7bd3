/*
 * Builds the common part of a report screen and wires it to a ReportScreen model. The embedding
 * view passes in a `command` function, through which the controls wired here run their model
 * methods, and adds its own controls to the body layout afterwards. refresh() copies the model's
 * state back into the widgets. The date row and the Graph button exist only when the options ask
 * for them, so code using them has to allow for their absence.
 */
#include "reports/frame/ui/report_frame_widget.h"

#include <utility>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::reports::frame {

using platform::qtText;

// Each connection keeps its own copy of `command`, while the options are read during construction
// only. The model is held by reference and must outlive the widget.
ReportFrameWidget::ReportFrameWidget(ReportScreen& model, Command command, const Options& options,
                                     QWidget* parent)
    : QWidget(parent), m_model(model) {
    setObjectName("ReportFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!options.heading.empty()) {
        layout->addWidget(platform::headingLabel(this, qtText(options.heading)));
    }
    if (options.dates) {
        m_range = core::addRangeRow(this, *layout, m_model, command);
        const QString tip = qtText(kFrameDateTip);
        // Wide enough for a whole date.
        const int dateWidth =
            m_range.begin->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
        // The sample text has eleven characters, one more than MM/DD/YYYY, and 16 pixels are added
        // to its width.
        m_range.begin->setMinimumWidth(dateWidth);
        m_range.end->setMinimumWidth(dateWidth);
        // The casts give the braced list one element type, QWidget*, which the loop needs.
        for (QWidget* widget :
             {static_cast<QWidget*>(m_range.begin), static_cast<QWidget*>(m_range.end),
              m_range.pickBegin, m_range.pickEnd}) {
            widget->setToolTip(tip);
        }
    }
    // Added while still empty to fix its place; controls put in later still appear above the
    // export box.
    m_body = new QVBoxLayout;
    layout->addLayout(m_body);
    m_export = new QCheckBox(qtText(kFrameExportCaption), this);
    m_export->setObjectName("chkExportToExcel");
    // The box is hidden rather than left out, so refresh() can use `m_export` without a null
    // check.
    m_export->setVisible(m_model.hasExportBox());
    layout->addWidget(m_export);
    const platform::ReportButtons buttons = platform::reportButtons(this);
    m_preview = buttons.preview;
    m_print = buttons.print;
    m_exit = buttons.exit;
    m_preview->setToolTip(qtText(kFramePreviewTip));
    m_print->setToolTip(qtText(kFramePrintTip));
    if (options.graph) {
        m_graph = platform::button(this, "cmdGraph", QStringLiteral("Graph"));
        m_graph->setToolTip(qtText(kFrameGraphTip));
        platform::addButtonRow(*layout, {m_preview, m_print, m_graph, m_exit});
        connect(m_graph, &QPushButton::clicked, this,
                [this, command] { command([this] { m_model.graph(); }); });
    } else {
        platform::addButtonRow(*layout, {m_preview, m_print, m_exit});
    }

    // clicked() reports user action only, so setChecked() in refresh() does not run the command
    // again.
    connect(m_export, &QCheckBox::clicked, this,
            [this, command](bool on) { command([this, on] { m_model.setExporttoexcel(on); }); });
    connect(m_preview, &QPushButton::clicked, this,
            [this, command] { command([this] { m_model.preview(); }); });
    connect(m_print, &QPushButton::clicked, this,
            [this, command] { command([this] { m_model.print(); }); });
    connect(m_exit, &QPushButton::clicked, this,
            [this, command] { command([this] { m_model.exit(); }); });
    refresh();
}

void ReportFrameWidget::refresh() {
    // `range` is null when the screen was built without dates; the focus requests are then skipped
    // too.
    if (m_range.range != nullptr) {
        core::showRange(m_range, m_model);
        // With any other focus value the keyboard focus stays where it is.
        if (m_model.focus() == FrameFocus::BeginDate) {
            m_range.begin->setFocus();
        } else if (m_model.focus() == FrameFocus::EndDate) {
            m_range.end->setFocus();
        }
    }
    const QSignalBlocker block(m_export);
    m_export->setChecked(m_model.exporttoexcel());
}

}  // namespace quorvane::reports::frame
