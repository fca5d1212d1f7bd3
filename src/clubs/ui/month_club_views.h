#pragma once

#include "clubs/month_clubs.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace quorvane::clubs {

/// "Clubs": the general menu bar, the heading, the column heading over the club lines, the
/// hint, "Show inactive clubs?", "Add" and the close button.
class MonthClubListView : public platform::FormView {
public:
    MonthClubListView(MonthClubList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    MonthClubList& m_model;
    QListWidget* m_list = nullptr;
    QCheckBox* m_inactive = nullptr;
    bool m_filling = false;
};

/// "Add/Edit Clubs": number, name, months, active, secondary and forced carrier, Save and
/// Cancel; no close box.
class MonthClubEditorView : public platform::FormView {
public:
    MonthClubEditorView(MonthClubEditor& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// No close box: Escape does not leave the editor.
    void reject() override {}

private:
    MonthClubEditor& m_model;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QSpinBox* m_months = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_secondary = nullptr;
    QComboBox* m_forceship = nullptr;
    bool m_filling = false;
};

/// Adds the views of the month-club forms: the club list and editor, the membership screen
/// and the membership view.
void registerMonthClubViews(platform::QtScreens& screens);

}  // namespace quorvane::clubs
