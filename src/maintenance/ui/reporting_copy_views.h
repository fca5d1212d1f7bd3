#pragma once

#include "maintenance/reporting_copy.h"
#include "maintenance/ui/copy_list_view.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorvane::maintenance {

/// The copy screen `copy_to_backup`.
class CopyToBackupView : public CopyListView {
public:
    explicit CopyToBackupView(CopyToBackup& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// The close box leaves as the exit button does.
    void reject() override;

private:
    CopyToBackup& m_model;
    QCheckBox* m_reduce = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_access = nullptr;
};

/// Registers the view of `copy_to_backup`.
void registerReportingCopyViews(platform::QtScreens& screens);

}  // namespace quorvane::maintenance
