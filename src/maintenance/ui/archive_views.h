#pragma once

#include "maintenance/archive.h"
#include "platform/ui/qt/qt_screens.h"

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace quorvane::maintenance {

/// "Archive Data": the cut-off date, the processing status and the three buttons. While a
/// run is under way the view lets Escape reach the model between two orders.
class ArchiveView : public platform::FormView {
public:
    explicit ArchiveView(ArchiveScreen& model, QWidget* parent = nullptr);
    ~ArchiveView() override;
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ArchiveScreen& m_model;
    QLineEdit* m_enddate = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_year = nullptr;
    QLineEdit* m_handled = nullptr;
    QLineEdit* m_of = nullptr;
    QLineEdit* m_order = nullptr;
    QLabel* m_hint = nullptr;
};

/// Registers the views of the archive screen and its history browse.
void registerArchiveViews(platform::QtScreens& screens);

}  // namespace quorvane::maintenance
