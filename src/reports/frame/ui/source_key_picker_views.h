#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/source_key_picker.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::reports::frame {

/// "Select Source Keys": the available keys `lstAvailable`, the chosen ones `lstSelected`,
/// the move buttons between them with the match box `txtMatch`, and Exit.
class SelskeysView : public platform::FormView {
public:
    explicit SelskeysView(Selskeys& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Selskeys& m_model;
    QListWidget* m_available = nullptr;
    QListWidget* m_selected = nullptr;
    QLineEdit* m_match = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_moveMatching = nullptr;
    QPushButton* m_moveAll = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
    bool m_filling = false;
};

/// Registers the views of the shared report pieces: the source-key and SKU pickers and the
/// graph-type window.
void registerReportFrameViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::frame
