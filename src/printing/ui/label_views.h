#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "printing/labels.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace quorvane::platform {
class QtScreens;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// The label sheet dialog's view: used positions, the sheet list, the two check boxes and
/// the picture buttons Print and Cancel; no title.
class SkipLabsView : public platform::FormView {
public:
    explicit SkipLabsView(SkipLabs& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    SkipLabs& m_dialog;
    QSpinBox* m_used = nullptr;
    QComboBox* m_sheets = nullptr;
    QCheckBox* m_preview = nullptr;
    QCheckBox* m_two = nullptr;
};

/// Adds the views of the label program to the Qt host.
void addLabelViews(platform::QtScreens& screens);

}  // namespace quorvane::printing
