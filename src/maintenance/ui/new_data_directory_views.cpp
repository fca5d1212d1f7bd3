#include "maintenance/ui/new_data_directory_views.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::maintenance {

using platform::qtText;
using platform::stdText;

NewDataDirectoryView::NewDataDirectoryView(NewDataDirectory& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setObjectName("newdir");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        platform::headingLabel(this, QStringLiteral("Create New Directory and Copy Data")));
    layout->addWidget(new QLabel(QStringLiteral("Select Tables:"), this));
    auto* headings = new QHBoxLayout;
    for (const char* heading : {"Table", "Size", "Last Modifed", "Action?"}) {
        headings->addWidget(new QLabel(QString::fromLatin1(heading), this));
    }
    layout->addLayout(headings);
    m_tables = platform::fixedList(this, "lstTables", 100);
    layout->addWidget(m_tables);

    auto* setRow = new QHBoxLayout;
    setRow->addWidget(new QLabel(QStringLiteral("Set tables to copy:"), this));
    QPushButton* full = platform::button(this, "cmdAllFull", QStringLiteral("All Full"));
    QPushButton* empty = platform::button(this, "cmdAllEmpty", QStringLiteral("All Empty"));
    m_includedOnly = platform::namedCheckBox(this, "chkIncludedOnly", "View Included Only");
    setRow->addWidget(full);
    setRow->addWidget(empty);
    setRow->addWidget(m_includedOnly);
    setRow->addStretch();
    layout->addLayout(setRow);

    auto* rootRow = new QHBoxLayout;
    QPushButton* root = platform::button(this, "cmdDataDirectory", QStringLiteral("Data Directory:"));
    m_root = platform::displayBox(this, "txtRootDir");
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtNewDirName");
    rootRow->addWidget(root);
    rootRow->addWidget(m_root, 1);
    rootRow->addWidget(m_name, 1);
    layout->addLayout(rootRow);

    QPushButton* create = platform::button(this, "cmdCreate", QStringLiteral("Create Directory"));
    m_support = platform::button(this, "cmdCopyCurrentFormats",
                                 QStringLiteral("Copy Data using current table formats"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Close screen"));
    platform::addButtonRow(*layout, {m_support, create, exit});

    connect(m_tables, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int shown = m_tables->row(item);
        if (shown >= 0 && static_cast<size_t>(shown) < m_shown.size()) {
            const size_t row = m_shown[static_cast<size_t>(shown)];
            command([this, row] { m_model.choose(row); });
        }
    });
    connect(m_includedOnly, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setViewIncludedOnly(on); }); });
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setNewDirName(stdText(text)); });
    connect(m_name, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.leaveName(); }); });
    connectCommand(full, m_model, &NewDataDirectory::allFull);
    connectCommand(empty, m_model, &NewDataDirectory::allEmpty);
    connectCommand(root, m_model, &NewDataDirectory::chooseRoot);
    connectCommand(create, m_model, &NewDataDirectory::createDirectory);
    connectCommand(m_support, m_model, &NewDataDirectory::supportCopy);
    connectCommand(exit, m_model, &NewDataDirectory::exit);
    refresh();
}

void NewDataDirectoryView::refresh() {
    m_shown = m_model.shownRows();
    std::vector<std::string> lines;
    for (size_t row : m_shown) {
        lines.push_back(m_model.list()->row(row).descline);
    }
    platform::fillList(*m_tables, lines, lines.empty() ? -1 : 0);
    platform::setCheckedQuietly(*m_includedOnly, m_model.viewIncludedOnly());
    platform::showText(*m_root, m_model.rootDir());
    platform::showText(*m_name, m_model.newDirName());
    m_support->setVisible(m_model.supportCopyVisible());
}

void NewDataDirectoryView::reject() {
    command([this] { m_model.exit(); });
}

void registerNewDataDirectoryViews(platform::QtScreens& screens) {
    screens.addView<NewDataDirectory, NewDataDirectoryView>();
}

}  // namespace quorvane::maintenance
