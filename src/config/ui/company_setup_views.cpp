/*
 * Builds the company setup form over a CompanySetup model: two read-only values, a catalog choice,
 * a force-out box and a grid of buttons that call the model's other functions. A change in the two
 * editable controls goes to the model at once, while saving and cancelling are separate calls.
 * refresh() paints the model's state back with m_refreshing raised, so that painted values are not
 * taken for user input. The constructor creates the controls before it calls refresh(), which uses
 * them without a null check.
 */
#include "config/ui/company_setup_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::config {

using platform::qtText;

CompanySetupView::CompanySetupView(CompanySetup& model, QWidget* parent)
    : FormView(model, parent), m_setup(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    // The first callback given to the menu calls cancel(), as do the Cancel button and reject(),
    // so these ways out stay alike.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_setup.cancel(); }); },
        [this](const char* module) { command([this, module] { m_setup.help(module); }); });

    auto* title = new QLabel(qtText(kCompanySetupHeading), this);
    title->setObjectName("lblHeading");
    // font() returns a copy, so the bold and the six extra points take hold only through
    // setFont().
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 6);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* form = new QFormLayout;
    m_versionCode = new QLineEdit(this);
    m_versionCode->setObjectName("txtVersionCode");
    m_versionCode->setReadOnly(true);
    m_versionCode->setAlignment(Qt::AlignRight);
    m_versionCode->setMaximumWidth(50);
    form->addRow(QStringLiteral("Version Code:"), m_versionCode);
    m_icverify = new QLineEdit(this);
    m_icverify->setObjectName("txtIcverify");
    m_icverify->setReadOnly(true);
    m_icverify->setMaximumWidth(80);
    form->addRow(QStringLiteral("ICVERIFY #:"), m_icverify);
    m_catalog = new QComboBox(this);
    m_catalog->setObjectName("cboDefaultCatalog");
    m_catalog->setMinimumWidth(220);
    form->addRow(QStringLiteral("Default Catalog"), m_catalog);
    m_forceout = new QCheckBox(this);
    m_forceout->setObjectName("chkForceout");
    form->addRow(QStringLiteral("Force everyone out:"), m_forceout);
    layout->addLayout(form);

    // Makes a named button whose click passes `action` to command(). The slot owns the moved-in
    // action, so it stays callable after the constructor's locals are gone.
    const auto button = [this](const char* name, const char* caption,
                               std::function<void()> action) {
        QPushButton* made = platform::button(this, name, QString::fromLatin1(caption));
        connect(made, &QPushButton::clicked, this,
                [this, action = std::move(action)] { command(action); });
        return made;
    };
    auto* grid = new QGridLayout;
    grid->addWidget(
        button("cmdOsmess", "Opening Screen Message", [this] { m_setup.openingScreenMessage(); }),
        0, 0);
    grid->addWidget(
        button("cmdDailySpecials", "Daily Specials", [this] { m_setup.dailySpecials(); }), 0, 1);
    grid->addWidget(button("cmdResetLogins", "Reset Logins", [this] { m_setup.resetLogins(); }), 1,
                    0);
    grid->addWidget(
        button("cmdCapitalize", "Capitalize Addresses", [this] { m_setup.capitalize(); }), 1, 1);
    grid->addWidget(
        button("cmdBrowseLocalCfg", "Browse Local CFG", [this] { m_setup.browseLocalCfg(); }), 2,
        0);
    // Kept in a member, unlike the other buttons, because refresh() shows or hides it.
    m_versionButton =
        button("cmdVersionCode", "Version Code", [this] { m_setup.versionCodeButton(); });
    grid->addWidget(m_versionButton, 2, 1);
    grid->addWidget(button("cmdEditDataCfg", "Edit DataCFG", [this] { m_setup.editDataCfg(); }), 3,
                    0);
    grid->addWidget(button("cmdEditCfg", "Edit CFG", [this] { m_setup.editCfg(); }), 3, 1);
    grid->addWidget(button("cmdSetupWizard", "Setup Wizard", [this] { m_setup.setupWizard(); }), 4,
                    0);
    // Not made with the helper above, because hiding and showing have to wrap around the command.
    QPushButton* dataSets = platform::button(this, "cmdDataSets", QStringLiteral("Data Sets"));
    connect(dataSets, &QPushButton::clicked, this, [this] {
        // The data-set list stands in this screen's place while it is open.
        hide();
        command([this] { m_setup.dataSets(); });
        // If the model was closed in the meantime, showing the form would bring back a screen that
        // has ended.
        if (!m_setup.closed()) {
            show();
        }
    });
    grid->addWidget(dataSets, 4, 1);
    layout->addLayout(grid);

    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             QStringLiteral("Save changes and close screen"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Close screen"));
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_setup.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_setup.cancel(); }); });
    platform::addButtonRow(*layout, {save, cancel});

    // The index is handed over as a position in catalogs(), because refresh() adds the items in
    // that order; sorting the box would break that link.
    connect(m_catalog, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing) {
            m_setup.chooseCatalog(index);
        }
    });
    connect(m_forceout, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_setup.setForceOut(on);
        }
    });
    refresh();
}

void CompanySetupView::reject() {
    // Escape asks as the cancel button does.
    command([this] { m_setup.cancel(); });
}

void CompanySetupView::refresh() {
    m_refreshing = true;
    // Pads with spaces on the left to three places, so 7 gets two spaces before it and 123 none.
    m_versionCode->setText(QStringLiteral("%1").arg(m_setup.versionCode(), 3));
    m_icverify->setText(qtText(m_setup.icverify()));
    {
        // clear(), the first addItem() and setCurrentIndex() can each change the current index;
        // the blocker keeps these passing values from being signalled.
        const QSignalBlocker block(m_catalog);
        // The items are rebuilt only when their number differs from the model's, as on a first
        // call with catalogs to show, when the box is still empty.
        if (m_catalog->count() != static_cast<int>(m_setup.catalogs().size())) {
            m_catalog->clear();
            for (const CatalogChoice& choice : m_setup.catalogs()) {
                m_catalog->addItem(qtText(choice.cattitle));
            }
        }
        m_catalog->setCurrentIndex(m_setup.catalogShown());
    }
    // There is no blocker here: setChecked() may emit toggled, and the raised flag makes the slot
    // ignore it.
    m_forceout->setChecked(m_setup.forceOut());
    m_versionButton->setVisible(m_setup.versionCodeVisible());
    m_refreshing = false;
}

}  // namespace quorvane::config
