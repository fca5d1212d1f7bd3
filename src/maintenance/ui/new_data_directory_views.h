#pragma once

#include "maintenance/new_data_directory.h"
#include "maintenance/ui/copy_list_view.h"
#include "platform/ui/qt/qt_screens.h"

class QLineEdit;
class QPushButton;

namespace quorvane::maintenance {

/// The new-data-directory screen `newdir`.
class NewDataDirectoryView : public CopyListView {
public:
    explicit NewDataDirectoryView(NewDataDirectory& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// The close box leaves as the exit button does, reopening the data set.
    void reject() override;

private:
    NewDataDirectory& m_model;
    QLineEdit* m_root = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_support = nullptr;
};

/// Registers the view of `newdir`.
void registerNewDataDirectoryViews(platform::QtScreens& screens);

}  // namespace quorvane::maintenance
