#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/report_graph.h"
#include "reports/frame/sku_picker.h"

class QListWidget;
class QPushButton;

namespace quorvane::reports::frame {

/// "Select Skus" (no caption, no close box): the lists `lstAvailable` and `lstSelected` with
/// "Use - >", "<- Don't Use", "<- Remove all" and "Exit".
class SelectSkusView : public platform::FormView {
public:
    explicit SelectSkusView(SelectSkus& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SelectSkus& m_model;
    QListWidget* m_available = nullptr;
    QListWidget* m_selected = nullptr;
    QPushButton* m_use = nullptr;
    QPushButton* m_dontUse = nullptr;
    QPushButton* m_removeAll = nullptr;
    bool m_filling = false;
};

/// "Select Graph Type": the picture buttons `cmdBarGraph` and `cmdPieGraph`; the close box
/// chooses nothing.
class ChartypeView : public platform::FormView {
public:
    explicit ChartypeView(Chartype& model, QWidget* parent = nullptr);
    void refresh() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    Chartype& m_model;
};

}  // namespace quorvane::reports::frame
