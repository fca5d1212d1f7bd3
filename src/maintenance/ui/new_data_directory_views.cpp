/*
 * Builds the Qt form that names a new data directory and copies tables into it. Typing and clicks
 * go to the `NewDataDirectory` model, and `refresh()` brings the model's values back to the
 * widgets, so the view keeps no data of its own. The table list is the base class's part; the
 * constructor adds it before the first refresh.
 */
#include "maintenance/ui/new_data_directory_views.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::maintenance {

using platform::qtText;
using platform::stdText;

NewDataDirectoryView::NewDataDirectoryView(NewDataDirectory& model, QWidget* parent)
    : CopyListView(model, parent), m_model(model) {
    setObjectName("newdir");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        platform::headingLabel(this, QStringLiteral("Create New Directory and Copy Data")));
    addTableList(*layout, "Select Tables:", 100);

    auto* rootRow = new QHBoxLayout;
    QPushButton* root =
        platform::button(this, "cmdDataDirectory", QStringLiteral("Data Directory:"));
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

    // `textEdited` fires for the user's typing but not for text set by code, so a refresh cannot
    // feed the name back into the model.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setNewDirName(stdText(text)); });
    // Qt emits this on Enter and on loss of focus, so the name is checked once the entry ends, not
    // at each keystroke.
    connect(m_name, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.leaveName(); }); });
    connectCommand(root, m_model, &NewDataDirectory::chooseRoot);
    connectCommand(create, m_model, &NewDataDirectory::createDirectory);
    connectCommand(m_support, m_model, &NewDataDirectory::supportCopy);
    connectCommand(exit, m_model, &NewDataDirectory::exit);
    // Comes last because it uses the boxes and the button made above.
    refresh();
}

void NewDataDirectoryView::refresh() {
    refreshTableList();
    platform::showText(*m_root, m_model.rootDir());
    platform::showText(*m_name, m_model.newDirName());
    m_support->setVisible(m_model.supportCopyVisible());
}

// The base `reject()` is not called: whether the form goes away is left to the model's `exit()`.
void NewDataDirectoryView::reject() {
    command([this] { m_model.exit(); });
}

void registerNewDataDirectoryViews(platform::QtScreens& screens) {
    screens.addView<NewDataDirectory, NewDataDirectoryView>();
}

}  // namespace quorvane::maintenance
