#include "maintenance/ui/reporting_copy_views.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::maintenance {

CopyToBackupView::CopyToBackupView(CopyToBackup& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName("copy_to_backup");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, platform::qtText(kCopyToBackupTitle)));
    layout->addWidget(new QLabel(QStringLiteral(" Select Tables:"), this));
    auto* headings = new QHBoxLayout;
    for (const char* heading : {"Table", "Size", "Last Modifed", "Action?"}) {
        headings->addWidget(new QLabel(QString::fromLatin1(heading), this));
    }
    layout->addLayout(headings);
    m_tables = platform::fixedList(this, "lstTables", 50);
    layout->addWidget(m_tables);

    auto* setRow = new QHBoxLayout;
    setRow->addWidget(new QLabel(QStringLiteral("Set tables to copy:"), this));
    QPushButton* full = platform::button(this, "cmdAllFull", QStringLiteral("All Full"));
    QPushButton* empty = platform::button(this, "cmdAllEmpty", QStringLiteral("All Empty"));
    m_includedOnly = platform::namedCheckBox(this, "chkIncludedOnly", "View Included Only");
    m_reduce = platform::namedCheckBox(this, "chkReduceIndexes", "Reduce Indexes?");
    setRow->addWidget(full);
    setRow->addWidget(empty);
    setRow->addWidget(m_includedOnly);
    setRow->addWidget(m_reduce);
    setRow->addStretch();
    layout->addLayout(setRow);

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

    connect(m_tables, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int shown = m_tables->row(item);
        if (shown >= 0 && static_cast<size_t>(shown) < m_shown.size()) {
            const size_t row = m_shown[static_cast<size_t>(shown)];
            command([this, row] { m_model.choose(row); });
        }
    });
    connect(m_includedOnly, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setViewIncludedOnly(on); }); });
    connect(m_reduce, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setReduceIndexes(on); }); });
    connectCommand(full, m_model, &CopyToBackup::allFull);
    connectCommand(empty, m_model, &CopyToBackup::allEmpty);
    connectCommand(directory, m_model, &CopyToBackup::chooseDirectory);
    connectCommand(copy, m_model, &CopyToBackup::copy);
    connectCommand(exit, m_model, &CopyToBackup::exit);
    refresh();
}

void CopyToBackupView::refresh() {
    m_shown = m_model.shownRows();
    std::vector<std::string> lines;
    for (size_t row : m_shown) {
        lines.push_back(m_model.list()->row(row).descline);
    }
    platform::fillList(*m_tables, lines, lines.empty() ? -1 : 0);
    platform::setCheckedQuietly(*m_includedOnly, m_model.viewIncludedOnly());
    platform::setCheckedQuietly(*m_reduce, m_model.reduceIndexes());
    platform::showText(*m_folder, m_model.backupDir());
    m_access->setEnabled(m_model.copyToAccessEnabled());
}

void CopyToBackupView::reject() {
    command([this] { m_model.exit(); });
}

void registerReportingCopyViews(platform::QtScreens& screens) {
    screens.addView<CopyToBackup, CopyToBackupView>();
}

}  // namespace quorvane::maintenance
