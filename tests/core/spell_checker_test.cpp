/*
 * Runs the spell checker at three levels: the whole call with scripted forms, the word-by-word
 * dialog alone on a plain string, and the whole call again through real Qt widgets. A small
 * dictionary is written to a temporary folder and an environment variable points the search there,
 * so results depend on known words. Scripts and expected boxes are queued first, because the call
 * under test runs the form and returns its text when the form is done. A check opens the spelling
 * dialog inside the form's own script, so the dialog's script has to be queued before that check.
 */
#include "core/spell_checker.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/ui/core_views.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/scripted_ui.h"
#include "support/bare_session.h"
#include "support/file_support.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using core::SpellCheckerForm;
using core::SpellingForm;
using platform::BoxAnswer;
using platform::FormView;

/// The words of the tests' own dictionary, so the cases do not hang on the installed one.
constexpr const char* kWords =
    "15\nplease\nship\nthe\norder\ntoday\ntomorrow\nand\ngift\nwrap\nreceive\nMonday\na\nto\n"
    "it\nof\n";

/// Points the dictionary search at one folder for a test and puts the variable back after.
class DictionaryFolder {
public:
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // not survive a change of the variable. The environment belongs to the whole process, so the
    // change reaches all code that runs while this object lives.
    explicit DictionaryFolder(const fs::path& folder) {
        if (const char* old = std::getenv(platform::kSpellFoldersVariable); old != nullptr) {
            m_old = old;
        }
        ::setenv(platform::kSpellFoldersVariable, folder.string().c_str(), 1);
    }
    // A variable that was not set before is removed again rather than left empty, because unset
    // and empty are different states to a reader of the environment.
    ~DictionaryFolder() {
        if (m_old) {
            ::setenv(platform::kSpellFoldersVariable, m_old->c_str(), 1);
        } else {
            ::unsetenv(platform::kSpellFoldersVariable);
        }
    }
    // A copy would restore the variable a second time, perhaps after another test had set it.
    DictionaryFolder(const DictionaryFolder&) = delete;
    DictionaryFolder& operator=(const DictionaryFolder&) = delete;

private:
    // Holds no value when the variable was unset, and an empty string when it was set to nothing.
    std::optional<std::string> m_old;
};

/// The test dictionary, written into `folder`.
platform::SpellDictionary writeDictionary(const fs::path& folder) {
    // TRY lists the letters Hunspell may put in when it looks for suggestions. The letters j, q, x
    // and z are absent, and the word used further down for the case without suggestions is made of
    // just those four.
    writeFile(folder / "en_US.aff", "SET UTF-8\nTRY esiarntolcdugmphbyfvkw\n");
    // The first line of a .dic file is its word count: 15 here, matching the words from "please"
    // to "of". Keep the two in step when adding a word.
    writeFile(folder / "en_US.dic", kWords);
    return {"en_US", folder / "en_US.aff", folder / "en_US.dic"};
}

/// The scripted Ui, which also keeps the titles of the system boxes it was shown.
class TitledUi : public platform::ScriptedUi {
public:
    // Notes the title, then leaves the answer to the scripted Ui, so boxes queued with
    // expectSystemBox work as before.
    BoxAnswer systemBox(const platform::SystemBox& box) override {
        titles.push_back(box.title);
        return ScriptedUi::systemBox(box);
    }
    std::vector<std::string> titles;
};

/// A session over an empty store whose forms are scripted, the dictionary folder holding
/// the test dictionary.
class SpellCheckerTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the folder path is known and the variable
    // already points at it. The files are in place before a test body starts.
    SpellCheckerTest() { writeDictionary(m_dictionaries); }

    /// The form's text area typed over with `text`, then Check Spelling.
    static void typeAndCheck(SpellCheckerForm& form, const std::string& text) {
        // The whole text is replaced, not added to, just as if the user had selected it all and
        // typed.
        form.setAreaText(text);
        form.checkSpelling();
    }

    core::Session& session() { return m_bare.session(); }

    // Declaration order matters from here on. The session is built from the Ui and the screens,
    // the dictionary path from the session's folder, and the variable from that path. Destruction
    // runs backwards, so the variable is restored first.
    TitledUi m_ui;
    platform::ScriptedScreens m_screens;
    BareSession m_bare{m_ui, m_screens, false};
    fs::path m_dictionaries = m_bare.folder() / "dicts";
    DictionaryFolder m_folder{m_dictionaries};
};

// --- the spell checker form ---------------------------------------------------------------

TEST_F(SpellCheckerTest, ExitWithoutACheckGivesTheTextUnchanged) {
    // The script plays the user while the call is running. Without a check the outer blanks and
    // the misspelt words both come back, so trimming belongs to the check and not to Exit.
    m_screens.expectForm<SpellCheckerForm>([](SpellCheckerForm& form) { form.exitButton(); });
    EXPECT_EQ(core::spell_checker_using_msword(session(), "  shipp teh order  "),
              "  shipp teh order  ");
    EXPECT_TRUE(m_ui.shown().empty());
}

TEST_F(SpellCheckerTest, TheFormOpensOnTheTextGiven) {
    // Declared outside the script because the form is gone once the call returns. Capturing by
    // reference is fine, as the script runs during the call.
    std::string area;
    m_screens.expectForm<SpellCheckerForm>([&](SpellCheckerForm& form) {
        area = form.areaText();
        form.cancelButton();
    });
    (void)core::spell_checker_using_msword(session(), "gift wrap");
    EXPECT_EQ(area, "gift wrap");
}

TEST_F(SpellCheckerTest, NoErrorsShowsTheNoticeAndTrimsTheBlanks) {
    m_ui.expectSystemBox(core::kSpellCheckComplete, BoxAnswer::Ok);
    std::string area;
    m_screens.expectForm<SpellCheckerForm>([&](SpellCheckerForm& form) {
        form.checkSpelling();
        // Read between the check and Exit, to show that the trimmed text is put back into the area
        // and not just returned. The blanks at both ends and the final line break are gone.
        area = form.areaText();
        form.exitButton();
    });
    EXPECT_EQ(core::spell_checker_using_msword(session(), "  Please ship the order today  \n"),
              "Please ship the order today");
    EXPECT_EQ(area, "Please ship the order today");
    EXPECT_EQ(m_ui.titles, (std::vector<std::string>{"Spell Check"}));
    EXPECT_TRUE(m_ui.remainingExpectations().empty());
}

TEST_F(SpellCheckerTest, TheCheckShowsTheOpeningWaitAndClearsIt) {
    m_ui.expectSystemBox(core::kSpellCheckComplete, BoxAnswer::Ok);
    m_screens.expectForm<SpellCheckerForm>([](SpellCheckerForm& form) {
        form.checkSpelling();
        form.exitButton();
    });
    (void)core::spell_checker_using_msword(session(), "ship it");
    ASSERT_FALSE(m_ui.shown().empty());
    // The wait must be the first thing shown, ahead of the completion box. That currentWait() is
    // empty afterwards shows it was taken down again.
    EXPECT_EQ(m_ui.shown().front(),
              (platform::ShownEntry{platform::ShownKind::Wait, "Opening spell checker..."}));
    EXPECT_EQ(m_ui.currentWait(), std::nullopt);
}

TEST_F(SpellCheckerTest, TextTypedAfterTheLastCheckIsNotReturnedByExit) {
    m_ui.expectSystemBox(core::kSpellCheckComplete, BoxAnswer::Ok);
    m_screens.expectForm<SpellCheckerForm>([](SpellCheckerForm& form) {
        typeAndCheck(form, "ship today");
        // Changes the area but not the result of the last check. Exit returns that result, "ship
        // today", and the words added here are lost.
        form.setAreaText("ship today and tomorrow");
        form.exitButton();
    });
    EXPECT_EQ(core::spell_checker_using_msword(session(), "ship"), "ship today");
}

TEST_F(SpellCheckerTest, AFurtherCheckTakesTheTypedTextIn) {
    m_ui.expectSystemBox(core::kSpellCheckComplete, BoxAnswer::Ok);
    m_screens.expectForm<SpellCheckerForm>([&](SpellCheckerForm& form) {
        typeAndCheck(form, "ship today");
        // Queued between the two checks: the first text has no errors and ends in the completion
        // box, while the second stops at "tomorow" and needs a dialog.
        m_screens.expectForm<SpellingForm>([](SpellingForm& spelling) {
            EXPECT_EQ(spelling.word(), "tomorow");
            EXPECT_EQ(spelling.changeTo(), "tomorrow");
            spelling.change();
        });
        typeAndCheck(form, "ship today and tomorow");
        form.exitButton();
    });
    EXPECT_EQ(core::spell_checker_using_msword(session(), "ship"), "ship today and tomorrow");
    EXPECT_TRUE(m_screens.done());
}

// Cancel goes back to the argument itself, blanks included, although the check had already
// produced "the order".
TEST_F(SpellCheckerTest, CancelAfterACheckGivesTheTextAsPassedIn) {
    m_screens.expectForm<SpellCheckerForm>([&](SpellCheckerForm& form) {
        m_screens.expectForm<SpellingForm>([](SpellingForm& spelling) { spelling.change(); });
        form.checkSpelling();
        EXPECT_EQ(form.correctedText(), "the order");
        form.cancelButton();
    });
    EXPECT_EQ(core::spell_checker_using_msword(session(), " teh order "), " teh order ");
}

TEST_F(SpellCheckerTest, ASecondCheckKeepsTheCheckerOfTheFirst) {
    // Ignore All lasts as long as the checker the form holds: a second check that loaded a
    // checker of its own would stop at the word again.
    m_ui.expectSystemBox(core::kSpellCheckComplete, BoxAnswer::Ok);
    // Both flags start as the opposite of what is expected, so the test also fails if the script
    // does not run.
    bool heldBetween = false;
    bool heldAfterExit = true;
    m_screens.expectForm<SpellCheckerForm>([&](SpellCheckerForm& form) {
        m_screens.expectForm<SpellingForm>([](SpellingForm& spelling) { spelling.ignoreAll(); });
        form.checkSpelling();
        heldBetween = form.holdsChecker();
        // Just one dialog script is queued, so this check has to pass "Quorvane" without opening a
        // dialog. It can do so because the word was ignored in the checker that is still held.
        form.checkSpelling();
        form.exitButton();
        heldAfterExit = form.holdsChecker();
    });
    EXPECT_EQ(core::spell_checker_using_msword(session(), "ship Quorvane today"),
              "ship Quorvane today");
    EXPECT_TRUE(heldBetween);
    EXPECT_FALSE(heldAfterExit);
    EXPECT_TRUE(m_screens.done());
    EXPECT_TRUE(m_ui.remainingExpectations().empty());
}

// The script ends without Exit or Cancel, which stands for closing the window. The correction is
// kept, unlike with Cancel.
TEST_F(SpellCheckerTest, TheCloseBoxGivesTheCorrectedText) {
    m_screens.expectForm<SpellCheckerForm>([&](SpellCheckerForm& form) {
        m_screens.expectForm<SpellingForm>([](SpellingForm& spelling) { spelling.change(); });
        form.checkSpelling();
    });
    EXPECT_EQ(core::spell_checker_using_msword(session(), "shipp it"), "ship it");
}

TEST_F(SpellCheckerTest, NoDictionaryShowsTheStartUpFailureAndLeavesTheText) {
    // Leaves the folder in place but empty. The variable still points there, so the search runs
    // and finds nothing.
    fs::remove_all(m_dictionaries);
    fs::create_directories(m_dictionaries);
    m_ui.expectSystemBox("No spelling dictionary is installed", BoxAnswer::Ok);
    std::string area;
    bool closed = true;
    m_screens.expectForm<SpellCheckerForm>([&](SpellCheckerForm& form) {
        // Typed text and argument differ on purpose, "teh order" against "  teh ordr ". The area
        // must keep the first, while Exit must return the second, since no check succeeded.
        typeAndCheck(form, "teh order");
        area = form.areaText();
        // Starts out true and must be read as false: the failure is reported, but the form stays
        // open until the user leaves it.
        closed = form.closed();
        form.exitButton();
    });
    EXPECT_EQ(core::spell_checker_using_msword(session(), "  teh ordr "), "  teh ordr ");
    EXPECT_EQ(area, "teh order");
    EXPECT_FALSE(closed);
    EXPECT_EQ(m_ui.titles, (std::vector<std::string>{"Word Start-Up Failed"}));
    EXPECT_EQ(m_ui.currentWait(), std::nullopt);
    EXPECT_TRUE(m_ui.remainingExpectations().empty());
}

TEST_F(SpellCheckerTest, TheInstalledDictionaryIsFoundWithoutAnOverride) {
    ::unsetenv(platform::kSpellFoldersVariable);
    // Whether a dictionary is installed depends on the machine, so its absence skips the test
    // instead of failing it. The fixture still restores the variable after the unset above.
    if (!platform::chooseSpellDictionary(
            platform::findSpellDictionaries(platform::spellDictionaryFolders()))) {
        GTEST_SKIP() << "no Hunspell dictionary installed (package hunspell-en-us)";
    }
    m_screens.expectForm<SpellCheckerForm>([&](SpellCheckerForm& form) {
        m_screens.expectForm<SpellingForm>([](SpellingForm& spelling) {
            EXPECT_EQ(spelling.word(), "recieved");
            // Picks the first entry, so the installed dictionary has to offer "received" at the
            // top.
            spelling.chooseSuggestion(0);
            spelling.change();
        });
        form.checkSpelling();
        form.exitButton();
    });
    EXPECT_EQ(core::spell_checker_using_msword(session(), "We recieved your order."),
              "We received your order.");
}

// --- the spelling dialog ------------------------------------------------------------------

struct SpellingRow {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string text;
    // The presses of the user, made on a dialog that already stands on the first word it does not
    // know.
    std::function<void(SpellingForm&)> act;
    std::string result;
};

class SpellingWalk : public ::testing::TestWithParam<SpellingRow> {};

TEST_P(SpellingWalk, GivesTheText) {
    TempDir dir;
    // Built before the form, so it is destroyed after it. The null check has to stop the test
    // here, because the next line dereferences the pointer.
    auto checker = platform::SpellChecker::open(writeDictionary(dir.path()));
    ASSERT_NE(checker, nullptr);
    SpellingForm spelling(*checker, GetParam().text);
    GetParam().act(spelling);
    EXPECT_EQ(spelling.text(), GetParam().result);
}

/// Presses `command` on every word until the dialog closes (a bounded number of times).
std::function<void(SpellingForm&)> repeat(void (SpellingForm::*command)()) {
    // The command is captured by value because the returned function outlives this call.
    return [command](SpellingForm& spelling) {
        // The limit of 20 keeps a dialog that fails to close from hanging the run. "shipp teh ordr
        // tomorow" needs four presses.
        for (int i = 0; i < 20 && !spelling.closed(); ++i) {
            (spelling.*command)();
        }
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpellingWalk,
    ::testing::Values(SpellingRow{"ChangeTakesTheFirstSuggestion", "teh order",
                                  [](SpellingForm& s) { s.change(); }, "the order"},
                      SpellingRow{"ChangeEveryWord", "shipp teh ordr tomorow",
                                  repeat(&SpellingForm::change), "ship the order tomorrow"},
                      SpellingRow{"ChangeToTypedText", "teh order",
                                  [](SpellingForm& s) {
                                      // Typed text wins over the suggestion "the" and is put in as
                                      // it stands.
                                      s.setChangeTo("a");
                                      s.change();
                                  },
                                  "a order"},
                      SpellingRow{"AnEmptyReplacementDeletesTheWordAndABlank", "ship teh order",
                                  [](SpellingForm& s) {
                                      // Removing just the word from "ship teh order" would leave
                                      // two blanks in a row, so one of them goes with it.
                                      s.setChangeTo("");
                                      s.change();
                                  },
                                  "ship order"},
                      SpellingRow{"DeletingTheFirstWordTakesTheBlankAfter", "teh order",
                                  [](SpellingForm& s) {
                                      // Here no blank stands before the word, so the one after it
                                      // is taken and the text does not start with a blank.
                                      s.setChangeTo("");
                                      s.change();
                                  },
                                  "order"},
                      SpellingRow{"IgnoreLeavesOnlyThatWord", "teh order teh",
                                  [](SpellingForm& s) {
                                      // Passes this one occurrence. The dialog stops at the second
                                      // "teh", and that is the one changed.
                                      s.ignore();
                                      s.change();
                                  },
                                  "teh order the"},
                      SpellingRow{"ChangeAllChangesTheLaterOnes",
                                  "ship teh order, teh gift and tehx",
                                  [](SpellingForm& s) {
                                      // Both "teh" change at one press, the second without a stop.
                                      // "tehx" merely begins with the same letters and is left,
                                      // and the dialog is then cancelled at it.
                                      s.changeAll();
                                      s.cancel();
                                  },
                                  "ship the order, the gift and tehx"},
                      SpellingRow{"ChangeAllLeavesTheIgnoredOnes", "teh gift, teh order, teh wrap",
                                  [](SpellingForm& s) {
                                      // The change applies from the current word onward: the first
                                      // "teh" was already passed and is not revisited, while the
                                      // second and third become "the".
                                      s.ignore();
                                      s.changeAll();
                                  },
                                  "teh gift, the order, the wrap"},
                      SpellingRow{"IgnoreAllPassesTheLaterOnes", "teh order teh gift ordr",
                                  [](SpellingForm& s) {
                                      s.ignoreAll();
                                      // Both "teh" are behind the dialog now, although the second
                                      // was never shown.
                                      EXPECT_EQ(s.word(), "ordr");
                                      s.change();
                                  },
                                  "teh order teh gift order"},
                      SpellingRow{"CancelKeepsTheChangesMadeSoFar", "teh ordr",
                                  [](SpellingForm& s) {
                                      s.change();
                                      // The word the dialog stands on stays as it was, and "the"
                                      // from the press before is kept.
                                      s.cancel();
                                  },
                                  "the ordr"},
                      SpellingRow{"AChosenSuggestion", "ordr",
                                  [](SpellingForm& s) {
                                      const auto& list = s.suggestions();
                                      // Looked up by text, since the place of "order" in the list
                                      // is Hunspell's choice.
                                      const auto at = std::find(list.begin(), list.end(), "order");
                                      ASSERT_NE(at, list.end());
                                      s.chooseSuggestion(static_cast<int>(at - list.begin()));
                                      // An index past the end of the list is ignored: the earlier
                                      // choice of "order" still stands at the change.
                                      s.chooseSuggestion(99);
                                      s.change();
                                  },
                                  "order"},
                      SpellingRow{"CodesAndCapitalsAreNotStoppedAt", "SKU AB12 teh",
                                  [](SpellingForm& s) {
                                      // The dialog opens on the third word, although neither "SKU"
                                      // nor "AB12" is in the dictionary.
                                      EXPECT_EQ(s.word(), "teh");
                                      s.change();
                                  },
                                  "SKU AB12 the"},
                      SpellingRow{"ALongerReplacementIsNotCheckedAgain", "qq ordr",
                                  [](SpellingForm& s) {
                                      // Two unknown words replace one. The walk has to go on after
                                      // the 11 bytes put in, not after the 2 of "qq", or it would
                                      // stop inside its own replacement.
                                      s.setChangeTo("xyzzy plugh");
                                      s.change();
                                      EXPECT_EQ(s.word(), "ordr");
                                      s.change();
                                  },
                                  "xyzzy plugh order"}),
    [](const ::testing::TestParamInfo<SpellingRow>& info) { return std::string(info.param.name); });

TEST(SpellingForm, AWordWithoutSuggestionsStandsAsItsOwnReplacement) {
    TempDir dir;
    auto checker = platform::SpellChecker::open(writeDictionary(dir.path()));
    ASSERT_NE(checker, nullptr);
    SpellingForm spelling(*checker, "ship zzqqxxjj");
    EXPECT_EQ(spelling.word(), "zzqqxxjj");
    EXPECT_TRUE(spelling.suggestions().empty());
    // With no suggestion the change puts the word back in its own place, so the text is unchanged
    // and the dialog still moves on. It was the last word, so the dialog closes.
    spelling.change();
    EXPECT_EQ(spelling.text(), "ship zzqqxxjj");
    EXPECT_TRUE(spelling.closed());
}

TEST(SpellingForm, StandsOnTheWordWithItsOffsetInBytes) {
    TempDir dir;
    auto checker = platform::SpellChecker::open(writeDictionary(dir.path()));
    ASSERT_NE(checker, nullptr);
    SpellingForm spelling(*checker, "caf\u00e9 ordr");
    // "café" itself is not in the test dictionary.
    EXPECT_EQ(spelling.word(), "caf\u00e9");
    spelling.ignore();
    EXPECT_EQ(spelling.word(), "ordr");
    // The accented letter takes two bytes in UTF-8, so "café" is 5 bytes, the blank is the sixth,
    // and "ordr" starts at offset 6. Counted in characters it would be 5.
    EXPECT_EQ(spelling.wordOffset(), 6U);
}

// --- the views ----------------------------------------------------------------------------

/// The same session with its forms and boxes shown by Qt.
class SpellCheckerViewTest : public QtTestApplication, public ::testing::Test {
protected:
    SpellCheckerViewTest() {
        core::registerCoreViews(m_screens);
        writeDictionary(m_dictionaries);
        // Called for each form as it comes up. The act registered under the form's name then works
        // the widgets, and a form without an act is simply shown.
        m_screens.onShown = [this](FormView& view) {
            const std::string name(view.model().formName());
            if (auto it = m_acts.find(name); it != m_acts.end()) {
                it->second(view);
            }
        };
    }

    /// Answers the next system box with OK once it is up; its title and text are kept.
    void answerNextBox() {
        // A timer of zero fires from the event loop, and the open box runs that loop while the
        // click that raised it is still waiting. For that reason this must be called before the
        // click.
        QTimer::singleShot(0, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                // Other top-level windows, such as the form itself, are passed over, and so is a
                // box that exists but is not on screen.
                if (box != nullptr && box->objectName() == "systemBox" && box->isVisible()) {
                    m_boxes.push_back(box->windowTitle().toStdString() + ": " +
                                      box->text().toStdString());
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                    // Ends the search without arming the timer again, so one call answers one box.
                    return;
                }
            }
            // No box is up yet, so another look is taken at the next turn of the event loop.
            answerNextBox();
        });
    }

    template <typename T>
    static T* child(FormView& view, const char* name) {
        T* widget = view.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    core::Session& session() { return m_bare.session(); }

    // The QtTestApplication base is constructed before the members, ahead of anything here that
    // deals with widgets. The members themselves follow the same order as in the scripted fixture.
    platform::QtUi m_ui;
    platform::QtScreens m_screens;
    BareSession m_bare{m_ui, m_screens, false};
    fs::path m_dictionaries = m_bare.folder() / "dicts";
    DictionaryFolder m_folder{m_dictionaries};
    // The keys are views and do not own their text, so use names that outlive the map, such as the
    // kFormName constants.
    std::map<std::string_view, std::function<void(FormView&)>> m_acts;
    std::vector<std::string> m_boxes;
};

TEST_F(SpellCheckerViewTest, TheFormsCaptionsKeysAndTips) {
    std::string title;
    bool closeBox = true;
    std::vector<std::string> captions;
    std::vector<std::string> tips;
    bool stayedOnEscape = false;
    // Widgets are read here, while the form is open. What is to be compared after the call is
    // copied out as plain strings and flags.
    m_acts[SpellCheckerForm::kFormName] = [&](FormView& view) {
        title = view.windowTitle().toStdString();
        closeBox = view.windowFlags().testFlag(Qt::WindowCloseButtonHint);
        for (const char* name : {"cmdCheckSpelling", "cmdExit", "cmdCancel"}) {
            auto* b = child<QPushButton>(view, name);
            captions.push_back(b->text().toStdString());
            tips.push_back(b->toolTip().toStdString());
        }
        QTest::keyClick(&view, Qt::Key_Escape);
        // Must be read before the click on Cancel, which closes the form and would hide the
        // answer.
        stayedOnEscape = view.isVisible();
        QTest::mouseClick(child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
    };
    EXPECT_EQ(core::spell_checker_using_msword(session(), "teh"), "teh");
    EXPECT_EQ(title, "Spell Checker");
    EXPECT_FALSE(closeBox);
    // The button text keeps its ampersands, which mark the shortcut letters: C, x and l.
    EXPECT_EQ(captions, (std::vector<std::string>{"&Check Spelling", "E&xit", "Cance&l"}));
    EXPECT_EQ(tips,
              (std::vector<std::string>{"", "Save changes and exit.", "Cancel changes and exit."}));
    EXPECT_TRUE(stayedOnEscape);
}

TEST_F(SpellCheckerViewTest, TypingCheckingAndChangingAWord) {
    std::string word;
    std::vector<std::string> suggestions;
    std::string changeTo;
    std::string area;
    // Runs nested inside the click on cmdCheckSpelling in the other act, and that click returns
    // once this dialog is finished.
    m_acts[SpellingForm::kFormName] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Spelling");
        word = child<QLineEdit>(view, "txtWord")->text().toStdString();
        auto* list = child<QListWidget>(view, "lstSuggestions");
        for (int i = 0; i < list->count(); ++i) {
            suggestions.push_back(list->item(i)->text().toStdString());
        }
        auto* box = child<QLineEdit>(view, "txtChangeTo");
        changeTo = box->text().toStdString();
        // The user types a replacement of his own for the first word.
        box->clear();
        // Sent as key presses, so the text reaches the form's model by the same route as a user's
        // typing.
        QTest::keyClicks(box, "a");
        QTest::mouseClick(child<QPushButton>(view, "cmdChange"), Qt::LeftButton);
        // Then the next word takes the suggestion as it stands.
        EXPECT_EQ(child<QLineEdit>(view, "txtWord")->text().toStdString(), "ordr");
        QTest::mouseClick(child<QPushButton>(view, "cmdChange"), Qt::LeftButton);
    };
    m_acts[SpellCheckerForm::kFormName] = [&](FormView& view) {
        auto* text = child<QPlainTextEdit>(view, "edtText");
        // Without this the typing would land in front of "teh". With it the area reads "teh ordr",
        // which the dialog turns into "a order" word by word.
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, " ordr");
        QTest::mouseClick(child<QPushButton>(view, "cmdCheckSpelling"), Qt::LeftButton);
        area = text->toPlainText().toStdString();
        QTest::mouseClick(child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_EQ(core::spell_checker_using_msword(session(), "teh"), "a order");
    EXPECT_EQ(word, "teh");
    // Stops before front() is called on an empty list.
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), "the");
    EXPECT_EQ(changeTo, "the");
    EXPECT_EQ(area, "a order");
}

TEST_F(SpellCheckerViewTest, ASuggestionPickedAndTheRestIgnored) {
    m_acts[SpellingForm::kFormName] = [&](FormView& view) {
        auto* list = child<QListWidget>(view, "lstSuggestions");
        const auto found = list->findItems("order", Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        // Making the item current is all it takes: the replacement box follows the selection, as
        // the next line checks.
        list->setCurrentItem(found.front());
        EXPECT_EQ(child<QLineEdit>(view, "txtChangeTo")->text().toStdString(), "order");
        QTest::mouseClick(child<QPushButton>(view, "cmdChange"), Qt::LeftButton);
        // The dialog has moved on to the first "teh". This one press passes both, so they come
        // back unchanged.
        QTest::mouseClick(child<QPushButton>(view, "cmdIgnoreAll"), Qt::LeftButton);
    };
    m_acts[SpellCheckerForm::kFormName] = [&](FormView& view) {
        QTest::mouseClick(child<QPushButton>(view, "cmdCheckSpelling"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_EQ(core::spell_checker_using_msword(session(), "ordr teh teh"), "order teh teh");
}

TEST_F(SpellCheckerViewTest, EscapeInTheSpellingDialogKeepsTheChangesSoFar) {
    m_acts[SpellingForm::kFormName] = [&](FormView& view) {
        QTest::mouseClick(child<QPushButton>(view, "cmdChange"), Qt::LeftButton);
        // Acts like Cancel in the dialog: "the" is kept and "ordr" stays. The form behind it
        // remains open, and its Exit returns the text so far.
        QTest::keyClick(&view, Qt::Key_Escape);
    };
    m_acts[SpellCheckerForm::kFormName] = [&](FormView& view) {
        QTest::mouseClick(child<QPushButton>(view, "cmdCheckSpelling"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_EQ(core::spell_checker_using_msword(session(), "teh ordr"), "the ordr");
}

TEST_F(SpellCheckerViewTest, TheBoxesOfACleanTextAndOfNoDictionary) {
    m_acts[SpellCheckerForm::kFormName] = [&](FormView& view) {
        // Armed before the click, because the click does not return until the box has been
        // answered.
        answerNextBox();
        QTest::mouseClick(child<QPushButton>(view, "cmdCheckSpelling"), Qt::LeftButton);
        // Taken away after the check has used the dictionary. This form can still exit with its
        // trimmed text, and the next call starts with an empty search.
        fs::remove_all(m_dictionaries);
        QTest::mouseClick(child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_EQ(core::spell_checker_using_msword(session(), " ship it "), "ship it");

    // The form closed and let go of its dictionary: the next form finds none.
    m_acts[SpellCheckerForm::kFormName] = [&](FormView& view) {
        answerNextBox();
        QTest::mouseClick(child<QPushButton>(view, "cmdCheckSpelling"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    // The blanks are still there because the check never ran, while the first call returned the
    // same text trimmed.
    EXPECT_EQ(core::spell_checker_using_msword(session(), " ship it "), " ship it ");
    // One entry for each box, in the order shown: the clean check first, then the failed start.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{
                           "Spell Check: Spell check complete. No errors found.",
                           std::string("Word Start-Up Failed: ") + core::kSpellNoDictionaryText}));
}

}  // namespace
}  // namespace quorvane::testing
