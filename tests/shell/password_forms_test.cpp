#include "shell/password_forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/passwords.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/typed_keys.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using core::Scramble;
using platform::ShownEntry;
using platform::ShownKind;
using platform::Value;
using testing::SessionRig;

class PasswordFormsTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"}, 0);
        addLogin("ABC", "Secret9");
        addLogin("NEW", "*NEW*");
        addLogin("SUP", "*NEW*", 9, true);
        m_rig = &newSession();
        core::OPENTABLE(session(), "logins", {}, {}, "sales_id");
    }
    void TearDown() override {
        m_form.reset();
        InstallationTest::TearDown();
    }

    core::Session& session() { return *m_rig->session; }

    PasswordForm& openForm(PasswordFormKind kind, const std::string& id) {
        m_form.reset();
        m_form = std::make_unique<PasswordForm>(session(), kind, id);
        m_form->open();
        return *m_form;
    }

    SessionRig* m_rig = nullptr;
    std::unique_ptr<PasswordForm> m_form;
};

struct EnterCase {
    std::string name;
    std::string first;
    std::string second;
    bool nextlogin = false;
    bool saves = true;
    std::string password;  // the logins.password value handed back
    bool hashed = false;   // a hash of `first` handed back
};

TEST_P(PasswordFormsTest, EnterPasswordSave) {
    const std::vector<EnterCase> cases = {
        {"password", "Abc 12", "Abc 12", false, true, "", true},
        {"empty_is_no_password", "", "", false, true, Scramble("*NONE*"), false},
        {"next_login_whatever_was_typed", "Abc", "Abc", true, true, Scramble("*NEW*"), false},
        {"next_login_still_needs_matching", "Abc", "abc", true, false, "", false},
        {"differ_in_case_only", "Abc", "ABC", false, false, "", false},
        {"differ_by_a_trailing_blank", "Abc", "Abc ", false, false, "", false},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_rig->ui.clear();
        PasswordForm& form = openForm(PasswordFormKind::Enter, "ABC");
        EXPECT_EQ(form.formName(), "pswdae");
        EXPECT_EQ(form.title(), "Enter Password");
        EXPECT_FALSE(form.nextlogin());
        typeInto(form, PasswordFormField::First, c.first);
        typeInto(form, PasswordFormField::Second, c.second);
        form.setNextlogin(c.nextlogin);
        EXPECT_EQ(form.save(), c.saves);
        EXPECT_EQ(form.closed(), c.saves);
        if (!c.saves) {
            const std::vector<ShownEntry> shown = {
                {ShownKind::Message, "The passwords you entered do not match.  Try again."}};
            EXPECT_EQ(m_rig->ui.shown(), shown);
            EXPECT_EQ(form.pswdfld1(), "");
            EXPECT_EQ(form.pswdfld2(), "");
            EXPECT_EQ(form.focus(), PasswordFormField::First);
            EXPECT_FALSE(form.choice().has_value());
            continue;
        }
        ASSERT_TRUE(form.choice().has_value());
        EXPECT_EQ(form.choice()->password, c.password);
        EXPECT_EQ(!form.choice()->passwordHash.empty(), c.hashed);
        if (c.hashed) {
            EXPECT_TRUE(core::passwordMatches(c.first, form.choice()->passwordHash));
            EXPECT_TRUE(core::loginPasswordAccepted(c.first, form.choice()->password,
                                                    form.choice()->passwordHash));
        }
        EXPECT_TRUE(m_rig->ui.shown().empty());
    }
    // pswdae writes nothing.
    EXPECT_TRUE(core::passwordMatches("Secret9", loginField("ABC", "password_hash").text()));
}

TEST_P(PasswordFormsTest, CaptureOfBothFields) {
    PasswordForm& form = openForm(PasswordFormKind::Enter, "ABC");
    form.enterField(PasswordFormField::First);
    for (int i = 0; i < 20; ++i) {
        (void)form.pressKey("X", 'x');
    }
    EXPECT_EQ(form.pswdfld1(), std::string(15, '*'));
    EXPECT_TRUE(form.pressKey("BACKSPACE"));
    EXPECT_EQ(form.pswdfld1(), std::string(14, '*'));
    EXPECT_TRUE(form.pressKey("DEL"));
    EXPECT_EQ(form.pswdfld1(), "");
    EXPECT_TRUE(form.pressKey("BACKSPACE"));
    EXPECT_TRUE(form.pressKey("DEL"));
    EXPECT_EQ(form.pswdfld1(), "");
    form.leaveField();
    EXPECT_FALSE(form.pressKey("A", 'a'));

    form.enterField(PasswordFormField::Second);
    EXPECT_TRUE(form.pressKey("A", 'a'));
    EXPECT_EQ(form.pswdfld1(), "");
    EXPECT_EQ(form.pswdfld2(), "*");
    EXPECT_TRUE(form.pressKey("F12"));
    EXPECT_FALSE(form.pressKey("B", 'b'));
    EXPECT_EQ(form.pswdfld2(), "*");
}

TEST_P(PasswordFormsTest, TheFormSetsAsideTheBindingsOfTheScreenBelow) {
    bool f9 = false;
    ASSERT_TRUE(session().keys.bind("F9", [&f9] { f9 = true; }));
    {
        PasswordForm& form = openForm(PasswordFormKind::New, "NEW");
        EXPECT_FALSE(form.pressKey("F9"));
        EXPECT_TRUE(session().keys.isBound("F12"));
        form.enterField(PasswordFormField::First);
        m_form.reset();
    }
    EXPECT_EQ(session().keys.boundKeys(), std::vector<std::string>{"F9"});
    EXPECT_TRUE(session().keys.trigger("F9"));
    EXPECT_TRUE(f9);
}

TEST_P(PasswordFormsTest, CancelAsksAndNoKeepsTheEntries) {
    PasswordForm& form = openForm(PasswordFormKind::New, "NEW");
    typeInto(form, PasswordFormField::First, "ab");
    m_rig->ui.expectYesNo("Cancel Changes?", false);
    form.cancel();
    EXPECT_FALSE(form.closed());
    EXPECT_EQ(form.pswdfld1(), "**");
    m_rig->ui.expectYesNo("Cancel Changes?", true);
    form.cancel();
    EXPECT_TRUE(form.closed());
    EXPECT_FALSE(form.stored());
    EXPECT_EQ(platform::rtrim(loginField("NEW", "password").text()), Scramble("*NEW*"));
}

struct NewCase {
    std::string name;
    std::string id;
    std::string password;
    bool stores;
};

TEST_P(PasswordFormsTest, NewPasswordIsStoredAtOnce) {
    const std::vector<NewCase> cases = {
        {"beginning_of_an_id_matches_nothing", "NE", "abc", false},
        {"password_with_a_blank", "NEW", "a b1", true},
        {"empty_password", "NEW", "", true},
    };
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_rig->screens.expectForm<PasswordForm>(
            PasswordForm::kNewPasswordForm, [&c](PasswordForm& form) {
                EXPECT_EQ(form.loginId(), c.id);
                typeInto(form, PasswordFormField::First, c.password);
                typeInto(form, PasswordFormField::Second, c.password);
                EXPECT_TRUE(form.save());
            });
        std::string lastpswd = "untouched";
        EXPECT_EQ(pswdnew(session(), lastpswd, c.id), c.stores);
        EXPECT_TRUE(m_rig->screens.done());
        const std::string stored = platform::rtrim(loginField("NEW", "password").text());
        const std::string hash = platform::rtrim(loginField("NEW", "password_hash").text());
        if (!c.stores) {
            EXPECT_EQ(lastpswd, "untouched");
            EXPECT_EQ(stored, Scramble("*NEW*"));
            continue;
        }
        EXPECT_EQ(lastpswd, Scramble(c.password));
        if (c.password.empty()) {
            EXPECT_EQ(stored, Scramble("*NONE*"));
            EXPECT_EQ(hash, "");
        } else {
            EXPECT_EQ(stored, "");
            EXPECT_TRUE(core::passwordMatches(c.password, hash));
            EXPECT_FALSE(core::passwordMatches("ab1", hash));
        }
        EXPECT_TRUE(core::loginPasswordAccepted(core::UnScramble(lastpswd), stored, hash));
    }
}

struct SupervisorCase {
    std::string name;
    PasswordFormKind kind;
    std::string id;
    bool supervisor;  // what the login editor tells pswdae
    std::string typed;
    bool nextlogin;
    bool saves;
};

TEST_P(PasswordFormsTest, ALoginWithSupervisorRightsMustHaveAPassword) {
    const std::vector<SupervisorCase> cases = {
        {"pswdnew_empty", PasswordFormKind::New, "SUP", false, "", false, false},
        {"pswdnew_blanks_only", PasswordFormKind::New, "SUP", false, "   ", false, false},
        {"pswdnew_password", PasswordFormKind::New, "SUP", false, "Boss 1", false, true},
        {"pswdae_empty", PasswordFormKind::Enter, "ABC", true, "", false, false},
        {"pswdae_empty_with_next_login", PasswordFormKind::Enter, "ABC", true, "", true, true},
        {"pswdae_password", PasswordFormKind::Enter, "ABC", true, "Boss 1", false, true},
    };
    for (const SupervisorCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_rig->ui.clear();
        m_form = std::make_unique<PasswordForm>(session(), c.kind, c.id, c.supervisor);
        m_form->open();
        PasswordForm& form = *m_form;
        typeInto(form, PasswordFormField::First, c.typed);
        typeInto(form, PasswordFormField::Second, c.typed);
        form.setNextlogin(c.nextlogin);
        EXPECT_EQ(form.save(), c.saves);
        EXPECT_EQ(form.closed(), c.saves);
        if (c.saves) {
            EXPECT_TRUE(m_rig->ui.shown().empty());
            continue;
        }
        const std::vector<ShownEntry> shown = {
            {ShownKind::Message, "A login with supervisor rights must have a password."}};
        EXPECT_EQ(m_rig->ui.shown(), shown);
        EXPECT_EQ(form.pswdfld1(), "");
        EXPECT_EQ(form.focus(), PasswordFormField::First);
        EXPECT_FALSE(form.stored());
        EXPECT_FALSE(form.choice().has_value());
        if (c.kind == PasswordFormKind::New) {
            EXPECT_EQ(platform::rtrim(loginField("SUP", "password").text()), Scramble("*NEW*"));
        }
    }
    // The refused entries stored nothing; the one given was stored at once.
    EXPECT_EQ(platform::rtrim(loginField("SUP", "password").text()), "");
    EXPECT_TRUE(core::passwordMatches("Boss 1", loginField("SUP", "password_hash").text()));
}

TEST_P(PasswordFormsTest, PswdnewOfTheSessionLogin) {
    session().login.lastid = "NEW";
    m_rig->screens.expectForm<PasswordForm>(PasswordForm::kNewPasswordForm, [](PasswordForm& form) {
        typeInto(form, PasswordFormField::First, "Zz9");
        typeInto(form, PasswordFormField::Second, "Zz9");
        EXPECT_TRUE(form.save());
    });
    std::string lastpswd;
    pswdnew(session(), lastpswd);
    EXPECT_EQ(lastpswd, Scramble("Zz9"));
}

TEST_P(PasswordFormsTest, PswdaeCancelledGivesNothing) {
    m_rig->screens.expectForm<PasswordForm>(PasswordForm::kEnterPasswordForm,
                                            [this](PasswordForm& form) {
                                                typeInto(form, PasswordFormField::First, "abc");
                                                m_rig->ui.expectYesNo("Cancel Changes?", true);
                                                form.cancel();
                                            });
    EXPECT_EQ(pswdae(session(), "ABC"), std::nullopt);
    EXPECT_EQ(session().keys.boundKeys(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(PasswordFormsTest);

}  // namespace
}  // namespace quorvane::shell
