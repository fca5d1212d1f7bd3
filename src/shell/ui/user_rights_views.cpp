/*
 * Holds the form for a user's rights and the form for personal preferences. In both, a change to a
 * check box goes to the model at once and is followed by afterCommand(), while refresh() copies
 * the model back into the widgets with signals blocked so that the copying does not count as
 * input. The level field differs: its text is handed over when editing ends or Exit is pressed.
 * Both constructors finish with refresh(), which needs the widgets to exist.
 */
#include "shell/ui/user_rights_views.h"

#include <string>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shell {

using platform::addButtonRow;
using platform::pictureButton;
using platform::qtText;
using platform::stdText;
// --- the rights form ----------------------------------------------------------------------

SecuritySettingsView::SecuritySettingsView(SecuritySettings& model, QWidget* parent)
    : FormView(model, parent), m_form(model) {
    setWindowTitle(qtText(kSecurityTitle));
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < kRightFields.size(); ++i) {
        auto* box = new QCheckBox(qtText(kRightFields[i].caption), this);
        box->setObjectName(qtText("chk" + std::string(kRightFields[i].field)));
        box->setEnabled(m_form.editable());
        layout->addWidget(box);
        m_rights[i] = box;
        // The field's name is captured by value, so the handler does not depend on the loop's
        // index.
        connect(box, &QCheckBox::toggled, this, [this, field = kRightFields[i].field](bool on) {
            m_form.setRight(field, on);
            afterCommand();
        });
        // Index 2 is the third right. The level field is created in this pass alone, and refresh()
        // and takePrivilege() use it without a null test, so kRightFields must keep at least three
        // entries.
        if (i == 2) {
            // The level field stands below the first three rights.
            auto* row = new QFormLayout;
            m_privilege = new QLineEdit(this);
            m_privilege->setObjectName("txtPrivilege");
            m_privilege->setMaxLength(2);
            // Empty text is valid too, so the field can be cleared; otherwise one or two digits, 0
            // to 99, are let in.
            m_privilege->setValidator(
                new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), m_privilege));
            m_privilege->setEnabled(m_form.editable());
            row->addRow(qtText(kPrivilegeCaption), m_privilege);
            layout->addLayout(row);
            connect(m_privilege, &QLineEdit::editingFinished, this, [this] { takePrivilege(); });
        }
    }
    auto* exit = pictureButton(this, "cmdExit", "E&xit", "exit.bmp");
    addButtonRow(*layout, {exit});
    connect(exit, &QPushButton::clicked, this, [this] {
        // Alt+X can press the button while the cursor is still in the level field, before
        // editingFinished() has come. Taking the level first keeps that typing from being lost.
        takePrivilege();
        m_form.exitForm();
        afterCommand();
    });
    refresh();
}

// Hands over text the user has edited, and only if it differs from the model's. A second call
// straight after, as when Exit follows the end of editing, finds the field unmodified and passes
// nothing.
void SecuritySettingsView::takePrivilege() {
    const std::string typed = stdText(m_privilege->text());
    if (m_privilege->isModified() && typed != m_form.privilegeText()) {
        (void)m_form.setPrivilegeText(typed);
    }
    // Must come before refresh(), which leaves a focused, modified field alone. With the mark
    // cleared, the field takes the model's text: if "7" was typed and the model still holds "5",
    // it shows "5" again.
    m_privilege->setModified(false);
    refresh();
}

void SecuritySettingsView::refresh() {
    for (std::size_t i = 0; i < kRightFields.size(); ++i) {
        // Without the block, showing a changed value would fire toggled() and send it back through
        // setRight() and afterCommand().
        const QSignalBlocker block(m_rights[i]);
        m_rights[i]->setChecked(m_form.right(kRightFields[i].field));
    }
    // A level being typed is left as it stands, so a refresh in between does not wipe it out.
    if (!m_privilege->hasFocus() || !m_privilege->isModified()) {
        m_privilege->setText(qtText(m_form.privilegeText()));
    }
}

void SecuritySettingsView::reject() {
    m_form.exitForm();
    afterCommand();
}

// --- the preferences form -----------------------------------------------------------------

PreferencesView::PreferencesView(Preferences& model, QWidget* parent)
    : FormView(model, parent), m_form(model) {
    setWindowTitle("Preferences");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Your Preferences:", this);
    title->setObjectName("lblTitle");
    layout->addWidget(title);

    auto* idRow = new QFormLayout;
    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSales_id");
    m_salesId->setReadOnly(true);
    idRow->addRow("Sales ID", m_salesId);
    layout->addLayout(idRow);

    auto* group = new QGroupBox("Save Customer Record In:", this);
    group->setObjectName("optCase4save");
    auto* options = new QVBoxLayout(group);
    m_case = new QButtonGroup(this);
    m_case->setExclusive(false);  // lets no option be selected, as a stored odd value shows
    for (std::size_t i = 0; i < kCaseCaptions.size(); ++i) {
        auto* option = new QRadioButton(qtText(kCaseCaptions[i]), group);
        option->setObjectName(QString("optCase%1").arg(i + 1));
        options->addWidget(option);
        // Ids start at 1 and are cast straight to SaveCase on a click: the third caption gives the
        // value 3. The order of kCaseCaptions must therefore follow the enum's values.
        m_case->addButton(option, static_cast<int>(i) + 1);
    }
    layout->addWidget(group);
    connect(m_case, &QButtonGroup::idClicked, this, [this](int id) {
        m_form.setSaveCase(static_cast<SaveCase>(id));
        afterCommand();
    });

    for (std::size_t i = 0; i < kPreferenceChecks.size(); ++i) {
        auto* box = new QCheckBox(qtText(kPreferenceChecks[i].caption), this);
        box->setObjectName(qtText("chk" + std::string(kPreferenceChecks[i].field)));
        if (!kPreferenceChecks[i].toolTip.empty()) {
            box->setToolTip(qtText(kPreferenceChecks[i].toolTip));
        }
        layout->addWidget(box);
        m_checks[i] = box;
        connect(box, &QCheckBox::toggled, this,
                [this, field = kPreferenceChecks[i].field](bool on) {
                    m_form.setCheck(field, on);
                    afterCommand();
                });
    }

    auto* save = pictureButton(this, "cmdSave", "&Save", "savesm.bmp");
    auto* cancel = pictureButton(this, "cmdCancel", "&Cancel", "cancelsm.bmp");
    addButtonRow(*layout, {save, cancel});
    connect(save, &QPushButton::clicked, this, [this] {
        (void)m_form.save();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_form.cancel();
        afterCommand();
    });
    refresh();
}

void PreferencesView::refresh() {
    m_salesId->setText(qtText(m_form.salesId()));
    const int selected = static_cast<int>(m_form.saveCase());
    for (QAbstractButton* option : m_case->buttons()) {
        const QSignalBlocker block(option);
        // As the group is not exclusive, a click leaves the former option checked until this loop
        // clears it. A stored value that matches no id, such as 0, leaves every option unchecked.
        option->setChecked(m_case->id(option) == selected);
    }
    for (std::size_t i = 0; i < kPreferenceChecks.size(); ++i) {
        const QSignalBlocker block(m_checks[i]);
        m_checks[i]->setChecked(m_form.check(kPreferenceChecks[i].field));
    }
}

// The close box and Esc have their own call on the model, apart from the cancel() behind the
// Cancel button.
void PreferencesView::reject() {
    m_form.closeBox();
    afterCommand();
}

}  // namespace quorvane::shell
