#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "release/holdcode_filter.h"

class QListWidget;
class QPushButton;

namespace quorvane::release {

/// The hold-code picker's view: the two lists, the three move buttons and Exit; no close box.
class SelectHoldCodeFilterView : public platform::FormView {
public:
    explicit SelectHoldCodeFilterView(SelectHoldCodeFilter& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    SelectHoldCodeFilter& m_picker;
    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
    QPushButton* m_use = nullptr;
    QPushButton* m_dontUse = nullptr;
    QPushButton* m_removeAll = nullptr;
};

}  // namespace quorvane::release
