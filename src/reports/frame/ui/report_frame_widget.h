#pragma once

#include <functional>
#include <string_view>

#include <QWidget>

#include "core/ui/report_range_row.h"
#include "reports/frame/report_frame.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvane::reports::frame {

/// The report-screen frame on Qt, for a report view to embed: the heading, the range row
/// ("Set Date Range", `cboDateRange`, `txtBegDate`, `txtEndDate`, `cmdStartDate`,
/// `cmdEndDate`), the view's own controls in body(), the box `chkExportToExcel` and the
/// picture buttons `cmdPreview`, `cmdPrint` and `cmdExit`. Every control runs its model
/// command through the view's `command` (FormView::command), so the view refreshes after it.
class ReportFrameWidget : public QWidget {
public:
    /// Runs a model command and then the view's afterCommand().
    using Command = std::function<void(const std::function<void()>&)>;

    struct Options {
        /// The heading label `lblHeading`; none when empty.
        std::string_view heading;
        /// False for a screen without dates: the range row is left out.
        bool dates = true;
        /// A Graph picture button `cmdGraph` after Print (runreport with Graph).
        bool graph = false;
    };

    ReportFrameWidget(ReportScreen& model, Command command, const Options& options,
                      QWidget* parent);

    /// Where the view puts its own controls, between the dates and the export box.
    QVBoxLayout* body() { return m_body; }
    /// Shows the model's dates, range and export box, and puts the focus on the date a
    /// refused run names.
    void refresh();

    const core::ReportRangeControls& rangeControls() const { return m_range; }
    QCheckBox* exportBox() { return m_export; }
    QPushButton* previewButton() { return m_preview; }
    QPushButton* printButton() { return m_print; }
    /// nullptr without Options::graph.
    QPushButton* graphButton() { return m_graph; }
    QPushButton* exitButton() { return m_exit; }

private:
    ReportScreen& m_model;
    core::ReportRangeControls m_range;
    QVBoxLayout* m_body = nullptr;
    QCheckBox* m_export = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_graph = nullptr;
    QPushButton* m_exit = nullptr;
};

}  // namespace quorvane::reports::frame
