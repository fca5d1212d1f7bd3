#include "shell/ui/shell_views.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/qt/qt_screens.h"
#include "shell/logins.h"
#include "shell/look_and_feel.h"
#include "shell/user_rights.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::shell {
namespace {

using platform::FormView;
using platform::Value;

using testing::child;
using testing::typeInto;

/// Clicks a button where a user would: check boxes and option buttons on their mark, since
/// a click beside the caption of a wide one does not press it.
void click(QWidget& root, const char* name) {
    auto& button = child<QAbstractButton>(root, name);
    const bool marked = qobject_cast<QCheckBox*>(&button) != nullptr ||
                        qobject_cast<QRadioButton*>(&button) != nullptr;
    const QPoint at = marked ? QPoint(6, button.height() / 2) : button.rect().center();
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, at);
}

/// The shell's views over a session of the installation: its messages and questions
/// scripted, its forms shown by Qt and driven by the step of each form's name.
class ShellViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"}, 0);
        addLogin("SUP", "*NONE*", 9, true);
        addLogin("ABC", "*NONE*", 5, false);
        setInstallationRow(kLookAndFeelTable, {{"txt_bcolor", Value(15790320)},
                                               {"txt_fcolor", Value(128)},
                                               {"themes", Value(true)},
                                               {"spl_effect", Value(0)},
                                               {"font_bold", Value(false)},
                                               {"login_id", Value("")},
                                               {"default", Value(true)}});
        registerShellViews(m_screens);
    }

    /// A session of `user` with `logins` open on its row.
    core::Session& start(const std::string& user, bool supervisor) {
        m_rig = &newDataSetSession();
        m_rig->context->setScreens(&m_screens);
        core::Session& s = *m_rig->session;
        s.login.lastid = user;
        s.login.g_is_supervisor = supervisor;
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, core::ModeClause::SHARED, "sales_id");
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        platform::Table* logins = s.area("logins");
        EXPECT_NE(logins, nullptr);
        if (logins != nullptr) {
            EXPECT_TRUE(logins->seek(Value(user), platform::SeekMode::Exact));
        }
        registerUserRights(s.modules);
        return s;
    }

    /// A field of a login's row as stored; "<missing>" when the login is not there.
    Value loginField(const std::string& id, const std::string& field) {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins_read");
        (void)logins->setOrder("sales_id");
        if (!logins->seek(Value(id), platform::SeekMode::Exact)) {
            return Value("<missing>");
        }
        return logins->get(field);
    }

    Value lookAndFeel(const std::string& field) {
        return firstRowValue(store().installation(), kLookAndFeelTable, field);
    }

    static std::vector<std::string> listLines(QWidget& view) {
        std::vector<std::string> lines;
        auto& list = child<QListWidget>(view, "lstLogins");
        for (int i = 0; i < list.count(); ++i) {
            lines.push_back(list.item(i)->text().toStdString());
        }
        return lines;
    }

    platform::QtScreens m_screens;
    testing::FormSteps m_steps{m_screens};
    testing::SessionRig* m_rig = nullptr;
};

// --- the logins list and the login editor -------------------------------------------------

TEST_P(ShellViewsTest, ASupervisorAddsALoginThroughTheEditor) {
    core::Session& s = start("SUP", true);
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::string typedEmployee;
    m_steps[LoginEditor::kFormName] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Logins");
        EXPECT_TRUE(child<QPushButton>(view, "cmdSecurity").isEnabled());
        typeInto(view, "txtSales_id", "xyz");
        typeInto(view, "txtSalesname", "Pat Jones");
        // The employee number takes digits only.
        typeInto(view, "txtEmployeeno", "12a34");
        typedEmployee = child<QLineEdit>(view, "txtEmployeeno").text().toStdString();
        click(view, "cmdSave");
    };
    m_steps[LoginsList::kFormName] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Login IDs");
        EXPECT_TRUE(child<QPushButton>(view, "cmdAdd").isEnabled());
        before = listLines(view);
        click(view, "cmdAdd");
        after = listLines(view);
        click(view, "cmdExit");
    };
    logins(s);
    EXPECT_EQ(before.size(), 2U);
    ASSERT_EQ(after.size(), 3U);
    EXPECT_EQ(after[2].substr(0, 3), "XYZ");
    EXPECT_EQ(typedEmployee, "1234");
    EXPECT_EQ(platform::rtrim(loginField("XYZ", "salesname").text()), "Pat Jones");
    EXPECT_EQ(loginField("XYZ", "employeeno"), Value(int64_t{1234}));
    EXPECT_EQ(loginField("XYZ", "active"), Value(true));
}

TEST_P(ShellViewsTest, TheLoginsListLinesUpItsColumnsForNamesOfAnyScript) {
    addLogin("\xC3\xA4\xC3\xB6\xC3\xBC", "*NONE*");  // its name: "User äöü"
    core::Session& s = start("SUP", true);
    int titleEnd = 0;
    std::vector<int> columnEnds;
    m_steps[LoginsList::kFormName] = [&](FormView& view) {
        // Where the "ICVer #" column ends, on the titles and on each line ("  No   Yes"
        // follows it).
        const auto& titles = child<QLabel>(view, "lblColumns");
        titleEnd = QFontMetrics(titles.font()).horizontalAdvance(titles.text().left(67));
        auto& list = child<QListWidget>(view, "lstLogins");
        const QFontMetrics metrics(list.font());
        for (int i = 0; i < list.count(); ++i) {
            columnEnds.push_back(metrics.horizontalAdvance(list.item(i)->text().chopped(10)));
        }
        click(view, "cmdExit");
    };
    logins(s);
    EXPECT_EQ(columnEnds, std::vector<int>(3, titleEnd));
}

TEST_P(ShellViewsTest, DeleteAsksAndTakesTheHighlightedLogin) {
    core::Session& s = start("SUP", true);
    m_rig->ui.expectYesNo("Delete highlighted Login?", true);
    std::vector<std::string> after;
    m_steps[LoginsList::kFormName] = [&](FormView& view) {
        auto& list = child<QListWidget>(view, "lstLogins");
        list.setCurrentRow(0);  // "ABC" stands first in ID order
        click(view, "cmdDelete");
        after = listLines(view);
        click(view, "cmdExit");
    };
    logins(s);
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0].substr(0, 3), "SUP");
    EXPECT_EQ(loginField("ABC", "sales_id"), Value("<missing>"));
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
}

TEST_P(ShellViewsTest, AUserOpensOnlyHisOwnLogin) {
    core::Session& s = start("ABC", false);
    bool addEnabled = true;
    bool deleteEnabled = true;
    bool securityEnabled = true;
    m_steps[LoginEditor::kFormName] = [&](FormView& view) {
        EXPECT_EQ(child<QLineEdit>(view, "txtSales_id").text().toStdString(), "ABC");
        securityEnabled = child<QPushButton>(view, "cmdSecurity").isEnabled();
        typeInto(view, "txtSalesname", "Alex B");
        click(view, "cmdSave");
    };
    m_steps[LoginsList::kFormName] = [&](FormView& view) {
        addEnabled = child<QPushButton>(view, "cmdAdd").isEnabled();
        deleteEnabled = child<QPushButton>(view, "cmdDelete").isEnabled();
        auto& list = child<QListWidget>(view, "lstLogins");
        // Another's login gives the notice; his own opens the editor.
        list.setCurrentRow(1);
        QTest::keyClick(&list, Qt::Key_Return);
        list.setCurrentRow(0);
        QTest::keyClick(&list, Qt::Key_Return);
        click(view, "cmdExit");
    };
    logins(s);
    EXPECT_FALSE(addEnabled);
    EXPECT_FALSE(deleteEnabled);
    EXPECT_FALSE(securityEnabled);
    EXPECT_EQ(platform::rtrim(loginField("ABC", "salesname").text()), "Alex B");
    ASSERT_FALSE(m_rig->ui.shown().empty());
    EXPECT_EQ(m_rig->ui.shown().front().kind, platform::ShownKind::TimedNotice);
    EXPECT_EQ(m_rig->ui.shown().front().text, std::string(kNoRightsText));
}

TEST_P(ShellViewsTest, EscapeInTheEditorAsksAndWritesNothing) {
    core::Session& s = start("SUP", true);
    const Value before = loginField("SUP", "salesname");
    m_rig->ui.expectYesNo("Cancel Changes?", true);
    m_steps[LoginEditor::kFormName] = [&](FormView& view) {
        typeInto(view, "txtSalesname", "Changed Name");
        QTest::keyClick(&view, Qt::Key_Escape);
    };
    EXPECT_FALSE(loginae(s, "EDIT"));
    EXPECT_EQ(loginField("SUP", "salesname"), before);
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
}

// --- the rights and preferences forms -----------------------------------------------------

TEST_P(ShellViewsTest, SecuritySettingsFromTheEditorAreSaved) {
    core::Session& s = start("SUP", true);
    (void)s.area("logins")->seek(Value("ABC"), platform::SeekMode::Exact);
    std::string title;
    std::string refusedShown;
    m_steps[SecuritySettings::kFormName] = [&](FormView& view) {
        title = view.windowTitle().toStdString();
        click(view, "chkccprocsok");
        click(view, "chkeditprice");
        // A level outside 1 to 9 is refused and the field shows the level again.
        typeInto(view, "txtPrivilege", "0");
        QTest::keyClick(&child<QLineEdit>(view, "txtPrivilege"), Qt::Key_Tab);
        refusedShown = child<QLineEdit>(view, "txtPrivilege").text().toStdString();
        typeInto(view, "txtPrivilege", "7");
        click(view, "cmdExit");
    };
    m_steps[LoginEditor::kFormName] = [&](FormView& view) {
        click(view, "cmdSecurity");
        click(view, "cmdSave");
    };
    EXPECT_TRUE(loginae(s, "EDIT"));
    EXPECT_EQ(title, "Logins - Advanced Settings");
    EXPECT_EQ(refusedShown, "5");
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{std::string(kPrivilegeRefusedText)}));
    EXPECT_EQ(loginField("ABC", "ccprocsok"), Value(true));
    EXPECT_EQ(loginField("ABC", "editprice"), Value(true));
    EXPECT_EQ(loginField("ABC", "supervisor"), Value(false));
    EXPECT_EQ(loginField("ABC", "privilege"), Value(int64_t{7}));
}

TEST_P(ShellViewsTest, PreferencesFromTheEditorAreSavedWithTheLogin) {
    core::Session& s = start("SUP", true);
    (void)s.area("logins")->seek(Value("ABC"), platform::SeekMode::Exact);
    std::string shownId;
    bool idReadOnly = false;
    m_steps[Preferences::kFormName] = [&](FormView& view) {
        shownId = child<QLineEdit>(view, "txtSales_id").text().toStdString();
        idReadOnly = child<QLineEdit>(view, "txtSales_id").isReadOnly();
        click(view, "optCase3");
        EXPECT_TRUE(child<QRadioButton>(view, "optCase3").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "optCase4").isChecked());
        click(view, "chkshowarch");
        click(view, "cmdSave");
    };
    m_steps[LoginEditor::kFormName] = [&](FormView& view) {
        click(view, "cmdPreferences");
        click(view, "cmdSave");
    };
    EXPECT_TRUE(loginae(s, "EDIT"));
    EXPECT_EQ(shownId, "ABC");
    EXPECT_TRUE(idReadOnly);
    EXPECT_EQ(platform::rtrim(loginField("ABC", "case4save").text()), "LOWER");
    EXPECT_EQ(loginField("ABC", "showarch"), Value(true));
    EXPECT_EQ(loginField("ABC", "sndx_srch"), Value(false));
}

TEST_P(ShellViewsTest, PreferencesEscapeClosesWithoutSaving) {
    core::Session& s = start("ABC", false);
    m_steps[Preferences::kFormName] = [&](FormView& view) {
        click(view, "optCase1");
        click(view, "chktick_pop_b");
        QTest::keyClick(&view, Qt::Key_Escape);
    };
    logins_preferences(s, true);
    EXPECT_EQ(loginField("ABC", "tick_pop_b"), Value(false));
    EXPECT_NE(platform::rtrim(loginField("ABC", "case4save").text()), "UPPER");
    EXPECT_TRUE(m_rig->ui.shown().empty());
}

TEST_P(ShellViewsTest, PreferencesCancelAsksThenSaveWritesTheUsersRow) {
    core::Session& s = start("ABC", false);
    m_rig->ui.expectYesNo("Cancel changes?", false);
    m_steps[Preferences::kFormName] = [&](FormView& view) {
        click(view, "optCase1");
        click(view, "chktick_pop_b");
        click(view, "cmdCancel");
        EXPECT_TRUE(view.isVisible());
        click(view, "cmdSave");
    };
    logins_preferences(s, true);
    EXPECT_EQ(loginField("ABC", "tick_pop_b"), Value(true));
    EXPECT_EQ(platform::rtrim(loginField("ABC", "case4save").text()), "UPPER");
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
}

// --- look and feel ------------------------------------------------------------------------

TEST_P(ShellViewsTest, LookAndFeelEffectAndBoldAreStored) {
    core::Session& s = start("SUP", true);
    std::string title;
    std::string sheet;
    m_steps[LookAndFeelForm::kFormName] = [&](FormView& view) {
        title = view.windowTitle().toStdString();
        EXPECT_TRUE(child<QRadioButton>(view, "optEffect0").isChecked());
        click(view, "optEffect2");
        click(view, "chkBold");
        // Bold is stored at once, the effect only by Exit.
        EXPECT_EQ(lookAndFeel("font_bold"), Value(true));
        EXPECT_EQ(lookAndFeel("spl_effect"), Value(int64_t{0}));
        sheet = child<QLineEdit>(view, "txtSample").styleSheet().toStdString();
        click(view, "cmdExit");
    };
    set_forms_look_and_feel(s);
    EXPECT_EQ(title, kLookAndFeelTitle);
    EXPECT_NE(sheet.find("bold"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(":hover"), std::string::npos) << sheet;
    EXPECT_EQ(lookAndFeel("spl_effect"), Value(int64_t{2}));
}

TEST_P(ShellViewsTest, LookAndFeelColourDialogChoiceIsStored) {
    core::Session& s = start("SUP", true);
    m_steps[LookAndFeelForm::kFormName] = [&](FormView& view) {
        // The colour dialog is answered once it is up.
        std::function<void()> answer = [&answer] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QColorDialog*>(window);
                if (dialog != nullptr && dialog->isVisible()) {
                    dialog->setCurrentColor(QColor(0, 0, 255));
                    dialog->accept();
                    return;
                }
            }
            QTimer::singleShot(10, answer);
        };
        QTimer::singleShot(0, answer);
        click(view, "cmdForeColor");
        click(view, "cmdExit");
    };
    set_forms_look_and_feel(s);
    EXPECT_EQ(lookAndFeel("txt_fcolor"), Value(int64_t{colorNumber(0, 0, 255)}));
    EXPECT_EQ(lookAndFeel("txt_bcolor"), Value(int64_t{15790320}));
}

TEST_P(ShellViewsTest, LookAndFeelBrowseWritesAnEditedCell) {
    core::Session& s = start("SUP", true);
    int foreColumn = -1;
    bool themesBefore = false;
    bool themesAfter = true;
    m_steps[LookAndFeelBrowse::kFormName] = [&](FormView& view) {
        auto& grid = child<QTableWidget>(view, "grdTable");
        for (int column = 0; column < grid.columnCount(); ++column) {
            if (grid.horizontalHeaderItem(column)->text() == "themes") {
                grid.item(0, column)->setText("F");
            }
            if (grid.horizontalHeaderItem(column)->text() == "txt_fcolor") {
                foreColumn = column;
            }
        }
        ASSERT_GE(foreColumn, 0);
        EXPECT_EQ(grid.item(0, foreColumn)->text().toStdString(), "128");
        grid.item(0, foreColumn)->setText("65280");
        click(view, "cmdClose");
    };
    m_steps[LookAndFeelForm::kFormName] = [&](FormView& view) {
        themesBefore = child<QCheckBox>(view, "chkThemes").isChecked();
        click(view, "cmdBrowse");
        // The sample is read again after the record editor.
        themesAfter = child<QCheckBox>(view, "chkThemes").isChecked();
        click(view, "cmdExit");
    };
    set_forms_look_and_feel(s);
    EXPECT_TRUE(themesBefore);
    EXPECT_FALSE(themesAfter);
    EXPECT_EQ(lookAndFeel("txt_fcolor"), Value(int64_t{65280}));
    EXPECT_EQ(lookAndFeel("themes"), Value(false));
}

QUORVANE_INSTANTIATE_ENGINES(ShellViewsTest);

}  // namespace
}  // namespace quorvane::shell
