#pragma once

#include "clubs/club_analysis_report.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvane::clubs {

/// "Replenishment Club Analysis Report": the range, the club number, the spreadsheet
/// preference, preview, print and exit.
class ClubAnalysisReportView : public platform::FormView {
public:
    explicit ClubAnalysisReportView(ClubAnalysisReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ClubAnalysisReport& m_model;
    QComboBox* m_range = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QPushButton* m_pickBegin = nullptr;
    QPushButton* m_pickEnd = nullptr;
    QLineEdit* m_club = nullptr;
    QCheckBox* m_export = nullptr;
};

void registerClubReportViews(platform::QtScreens& screens);

}  // namespace quorvane::clubs
