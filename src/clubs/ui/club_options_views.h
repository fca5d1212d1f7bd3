#pragma once

#include "clubs/club_options.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;

namespace quorvane::clubs {

/// "Replenishment Club Processing": the last run, the due-date range of the new run, its
/// pended count, Continue, Cancel and the pended-clubs report.
class ClubOptionsView : public platform::FormView {
public:
    explicit ClubOptionsView(ClubOptions& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClubOptions& m_model;
    QLineEdit* m_lastDate = nullptr;
    QLineEdit* m_lastTime = nullptr;
    QLineEdit* m_lastBegin = nullptr;
    QLineEdit* m_lastEnd = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QLineEdit* m_pended = nullptr;
};

/// "Replenishment Club Memberships - On Hold": the spreadsheet preference, the hold-reason
/// choice, preview, print and exit.
class ClubOnHoldReportView : public platform::FormView {
public:
    explicit ClubOnHoldReportView(ClubOnHoldReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ClubOnHoldReport& m_model;
    QCheckBox* m_export = nullptr;
    QCheckBox* m_reason = nullptr;
};

void registerClubOptionsViews(platform::QtScreens& screens);

}  // namespace quorvane::clubs
