#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QChart>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QSize>

#include "platform/report/chart_data.h"

class QChartView;
class QPrinter;
class QPushButton;

namespace quorvane::platform {

/// A colour as the chart tables name it: a colour name ("Teal", "Navy"), "#rrggbb", or a
/// colour number (red + 256 * green + 65536 * blue). Invalid for "" and unknown names: the
/// chart's own colours are used then.
QColor chartColor(std::string_view name);

/// The Qt chart of a chart description: bars over categories with the axis titles, or a
/// pie of the first data set.
std::unique_ptr<QChart> createChart(const ChartSpec& chartSpec);

/// Draws a chart into an image of that size on a white background.
QImage renderChart(const ChartSpec& chartSpec, QSize size);

/// Writes the chart as a PNG image of that size, under a temporary name renamed into place.
/// False with the reason in `error` when the file cannot be written.
[[nodiscard]] bool writeChartPng(const ChartSpec& chartSpec, const std::string& path, QSize size,
                                 std::string& error);

/// Prints the chart on one page of a printer set up by the caller: the page texts at their
/// places, the chart under them. False with the reason in `error` when the printer refuses.
[[nodiscard]] bool printChart(const ChartSpec& chartSpec, QPrinter& printer, std::string& error);

/// The graph window: the chart, a Print button and a Close button.
class ChartDialog : public QDialog {
public:
    explicit ChartDialog(const ChartSpec& chartSpec, QWidget* parent = nullptr);

    QChartView* chartView() const { return m_view; }
    /// Prints the chart: after the printer dialog when the chart asks for print setup, else
    /// on the default printer. A failure is shown in a message box.
    void printChart();

private:
    ChartSpec m_spec;
    QChartView* m_view = nullptr;
    QPushButton* m_print = nullptr;
};

/// The chart viewer of the program: a modal ChartDialog.
class QtChartViewer : public ChartViewer {
public:
    explicit QtChartViewer(QWidget* parent = nullptr) : m_parent(parent) {}
    void show(const ChartSpec& chart) override;

private:
    QWidget* m_parent;
};

}  // namespace quorvane::platform
