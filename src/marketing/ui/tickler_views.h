#pragma once

#include <functional>

#include "core/ui/report_range_row.h"
#include "marketing/ticklers.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace quorvane::marketing {

/// "Contact Management (Tickler File)": the read-only grid `grdTicklers`, the range row, the
/// box `chkIncludeCompleted` and the buttons `cmdAdd`, `cmdEdit`, `cmdDelete`, `cmdSnooze`,
/// `cmdSnoozeAll` and `cmdExit`.
class TicklerListView : public platform::FormView {
public:
    TicklerListView(TicklerList& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    TicklerList& m_model;
    core::ReportRangeControls m_range;
    QTableWidget* m_grid = nullptr;
    QCheckBox* m_includeCompleted = nullptr;
    bool m_filling = false;
};

/// "Add/Edit Tickler": `txtActionDt`, `cmdSelectDate`, `txtActionTm`, `edtComments`,
/// `chkCompleted`, `txtCustnum`, `txtOrdernum`, `txtPaynum`, `cmdSave` and `cmdCancel`; no
/// close box, Esc cancels.
class TicklerAddEditView : public platform::FormView {
public:
    TicklerAddEditView(TicklerAddEdit& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    void takeBoxes();
    void run(const std::function<void()>& action);

    TicklerAddEdit& m_model;
    QLineEdit* m_date = nullptr;
    QPushButton* m_pickDate = nullptr;
    QLineEdit* m_time = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QCheckBox* m_completed = nullptr;
    QLineEdit* m_custnum = nullptr;
    QLineEdit* m_ordernum = nullptr;
    QLineEdit* m_paynum = nullptr;
    bool m_filling = false;
};

/// "Delay Tickler Date and/or Time" (title "Snooze Options"): `txtSnoozeDate`,
/// `cmdSnoozeDate`, `txtSnoozeTime`, the counters `spnDays` and `spnHours`, `cmdSave` and
/// `cmdCancel`; the close box gives back do-not-apply.
class TicklerSnoozeView : public platform::FormView {
public:
    TicklerSnoozeView(TicklerSnooze& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    void takeDate();

    TicklerSnooze& m_model;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_time = nullptr;
    QSpinBox* m_days = nullptr;
    QSpinBox* m_hours = nullptr;
    bool m_filling = false;
};

/// Registers the three tickler views.
void registerTicklerViews(platform::QtScreens& screens);

}  // namespace quorvane::marketing
