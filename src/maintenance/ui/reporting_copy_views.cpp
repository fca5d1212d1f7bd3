/*
 * Builds the Qt form that copies chosen tables to a backup folder. The shared `CopyListView` base
 * supplies the table list, the `CopyToBackup` model holds the settings, and this view passes
 * clicks one way and refreshed values the other. The constructor ends with a refresh, so the form
 * opens showing the model's state.
 */
#include "maintenance/ui/reporting_copy_views.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::maintenance {

CopyToBackupView::CopyToBackupView(CopyToBackup& model, QWidget* parent)
    : CopyListView(model, parent), m_model(model) {
    setObjectName("copy_to_backup");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, platform::qtText(kCopyToBackupTitle)));
    // Made before the table list because `addTableList` takes it as one of the controls to place
    // there.
    m_reduce = platform::namedCheckBox(this, "chkReduceIndexes", "Reduce Indexes?");
    addTableList(*layout, " Select Tables:", 50, {m_reduce});

    auto* folderRow = new QHBoxLayout;
    QPushButton* directory = platform::button(this, "cmdDirectory", QStringLiteral("Directory:"));
    m_folder = platform::displayBox(this, "txtBackupDir");
    folderRow->addWidget(directory);
    folderRow->addWidget(m_folder, 1);
    layout->addLayout(folderRow);

    QPushButton* copy = platform::button(this, "cmdCopyDbf", QStringLiteral("Copy to DBF tables"));
    m_access = platform::button(this, "cmdCopyAccess", QStringLiteral("Copy to Access"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Close screen."));
    platform::addButtonRow(*layout, {copy, m_access, exit});

    // `toggled` also fires when code changes the box, which is why `refresh()` sets it through
    // `setCheckedQuietly`; a plain `setChecked` there could start this command from inside a
    // refresh.
    connect(m_reduce, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setReduceIndexes(on); }); });
    connectCommand(directory, m_model, &CopyToBackup::chooseDirectory);
    connectCommand(copy, m_model, &CopyToBackup::copy);
    connectCommand(exit, m_model, &CopyToBackup::exit);
    refresh();
}

void CopyToBackupView::refresh() {
    refreshTableList();
    platform::setCheckedQuietly(*m_reduce, m_model.reduceIndexes());
    platform::showText(*m_folder, m_model.backupDir());
    m_access->setEnabled(m_model.copyToAccessEnabled());
}

// Skips the base `reject()`, so the model's `exit()` decides whether the form closes.
void CopyToBackupView::reject() {
    command([this] { m_model.exit(); });
}

void registerReportingCopyViews(platform::QtScreens& screens) {
    screens.addView<CopyToBackup, CopyToBackupView>();
}

}  // namespace quorvane::maintenance
