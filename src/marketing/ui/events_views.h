#pragma once

#include "marketing/events.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace quorvane::marketing {

/// "Add/Edit Export Events": the general menu bar, the heading line over the list of events,
/// "Add" and the close picture button.
class EventsListView : public platform::FormView {
public:
    EventsListView(EventsList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    EventsList& m_model;
    QListWidget* m_list = nullptr;
};

/// "Event Add/Edit": the number, name, active box, date parameter list, the rule list
/// (a double-click toggles a rule), OK and Cancel.
class EventAddEditView : public platform::FormView {
public:
    EventAddEditView(EventAddEdit& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    void takeFields();

    EventAddEdit& m_model;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_active = nullptr;
    QComboBox* m_dateParameter = nullptr;
    QListWidget* m_rules = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::marketing
