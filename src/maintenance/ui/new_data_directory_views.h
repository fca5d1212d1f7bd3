#pragma once

#include "maintenance/new_data_directory.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::maintenance {

/// The new-data-directory screen `newdir`.
class NewDataDirectoryView : public platform::FormView {
public:
    explicit NewDataDirectoryView(NewDataDirectory& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// The close box leaves as the exit button does, reopening the data set.
    void reject() override;

private:
    NewDataDirectory& m_model;
    QListWidget* m_tables = nullptr;
    QCheckBox* m_includedOnly = nullptr;
    QLineEdit* m_root = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_support = nullptr;
    std::vector<size_t> m_shown;
};

/// Registers the view of `newdir`.
void registerNewDataDirectoryViews(platform::QtScreens& screens);

}  // namespace quorvane::maintenance
