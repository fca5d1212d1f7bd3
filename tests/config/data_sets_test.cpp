/*
 * Tests choosing, adding, editing, deleting and creating data sets through the models, and checks
 * what each step leaves behind. A data set lives in several places: a row in the installation's
 * `datasets` table, a folder holding its tables, the `dataset` field of the login, and the session
 * with its window title and colour. Many tests change one of these and verify that the others
 * followed or stayed as they were. Forms opened by the code under test are answered by callbacks
 * scripted beforehand, and yes/no answers must likewise be queued before the call that asks. The
 * last part covers start-up rows, colours and numbering, including two sessions that append at
 * once.
 */
#include "config/data_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/table_open.h"
#include "maintenance/new_data_set.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::ShownKind;
using platform::Value;

// An ordinary login. Tests that need the support login's rights put "QX" into the session instead.
constexpr const char* kLogin = "ABC";

class DataSetsTest : public testing::InstallationTest {
protected:
    /// An installation with the data sets maindata and demodata (both holding `cust`) and
    /// the login ABC; `supervisor` for the add/edit buttons.
    testing::SessionRig& start(bool supervisor = true) {
        // Creates the two folders with their tables but no `datasets` rows, so the list is empty
        // until a test calls `addSet`.
        createInstallation({"maindata", "demodata"});
        addLogin(kLogin, "*NONE*", 9, supervisor);
        return login(supervisor);
    }

    // Opens a further session as the same login without running a login screen. The rights checked
    // in these tests come from the session fields set here, which tests may change afterwards.
    testing::SessionRig& login(bool supervisor = true) {
        testing::SessionRig& rig = newSession();
        rig.session->login.lastid = kLogin;
        rig.session->login.g_is_supervisor = supervisor;
        return rig;
    }

    std::string folder(const std::string& code) {
        return store().config().home.string() + "/data/" + code;
    }

    // Writes the row as given, without the editor's checks, capitals or numbering. Number 0 stands
    // for a row not numbered yet, and the default colour is the number that the word "Blue" is
    // turned into when a set becomes current.
    void addSet(const std::string& name, const std::string& dir, int64_t number = 0,
                bool active = true, const std::string& backcolor = "16711680",
                const std::string& desc = {}) {
        appendRow(store().installation(), "datasets",
                  {{"datasetnum", Value(number)},
                   {"setname", Value(name)},
                   {"desc", Value(desc)},
                   {"directory", Value(dir)},
                   {"active", Value(active)},
                   {"backcolor", Value(backcolor)}});
    }

    // Works on the first `logins` record, which is ABC's because the tests add no other login.
    // `goTop` comes first since `replace` writes to the current record.
    void setLoginFolder(const std::string& dir) {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        logins->goTop();
        logins->replace("dataset", Value(dir));
    }

    std::string loginFolder() {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        logins->goTop();
        return platform::rtrim(logins->get("dataset").text());
    }

    /// The undeleted `datasets` rows in name order: name, number, folder, colour.
    struct Row {
        std::string setname;
        int64_t datasetnum;
        std::string directory;
        std::string backcolor;
        bool active;
    };
    std::vector<Row> rows() {
        // Each call opens the table again and so reads what is stored now, not what a model holds
        // in memory.
        auto t = store().installation().open(*m_registry.find("datasets"), "datasets");
        (void)t->setOrder("setname");
        std::vector<Row> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(
                {platform::rtrim(t->get("setname").text()), t->get("datasetnum").integer(),
                 platform::rtrim(t->get("directory").text()),
                 platform::rtrim(t->get("backcolor").text()), t->get("active").logical()});
        }
        return out;
    }
    // An empty optional means that no row has this exact name, which lets tests check for absence
    // too. Stored names are in capitals once they went through the editor.
    std::optional<Row> row(const std::string& setname) {
        for (const Row& r : rows()) {
            if (r.setname == setname) {
                return r;
            }
        }
        return std::nullopt;
    }

    // Keeps the order of the list, so comparing the result checks sorting as well as content.
    static std::vector<std::string> names(const DataSetChoice& choice) {
        std::vector<std::string> out;
        for (const DataSetEntry& e : choice.rows()) {
            out.push_back(e.setname);
        }
        return out;
    }
    // Tests highlight rows by name through this, as positions move with sorting and filtering. A
    // name that is not listed gives -1, the same value `highlighted()` has for no row.
    static int indexOf(const DataSetChoice& choice, const std::string& name) {
        for (size_t i = 0; i < choice.rows().size(); ++i) {
            if (choice.rows()[i].setname == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

// --- the list and its highlight -----------------------------------------------------------

struct HighlightCase {
    const char* name;
    // True points the login at demodata, the folder of GAMMA; false points it at a folder that no
    // set uses.
    bool loginInList;
    const char* dfltdata;
    const char* expected;
};

TEST_P(DataSetsTest, HighlightFollowsLoginFolderThenDefaultThenFirstRow) {
    // The cases walk down the precedence. With both a matching login folder and the default BETA,
    // GAMMA wins. Without a match, "beta" finds BETA whatever its capitals. An unknown or empty
    // default falls back to ALPHA, the first by name.
    const HighlightCase cases[] = {
        {"login's folder", true, "BETA", "GAMMA"},
        {"default data set", false, "beta", "BETA"},
        {"first by name", false, "NOSUCH", "ALPHA"},
        {"no default", false, "", "ALPHA"},
    };
    createInstallation({"maindata", "demodata"});
    addLogin(kLogin, "*NONE*");
    // Appended out of name order, so the sorted list expected below cannot be mere insertion
    // order.
    addSet("GAMMA", folder("demodata"), 3);
    addSet("ALPHA", folder("alpha"), 1);
    addSet("BETA", folder("maindata"), 2);
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is stored in capitals while the set's row has it as created, so the match has
        // to ignore case.
        setLoginFolder(c.loginInList ? platform::upper(folder("demodata")) : folder("gone"));
        setInstallationRow("cfg", {{"dfltdata", Value(c.dfltdata)}});
        // A new session and a new choice for each case, made after the login and `cfg` rows were
        // changed, so that the highlight is worked out from the new values.
        testing::SessionRig& rig = login();
        DataSetChoice choice(*rig.session, false);
        EXPECT_EQ(names(choice), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
        ASSERT_GE(choice.highlighted(), 0);
        EXPECT_EQ(choice.rows()[static_cast<size_t>(choice.highlighted())].setname, c.expected);
    }
}

TEST_P(DataSetsTest, StartupFlagListsOnlyActiveRows) {
    testing::SessionRig& rig = start();
    addSet("ALPHA", folder("maindata"), 1, true, "16711680", "Live orders");
    addSet("OLD", folder("demodata"), 2, false);
    // True is the start-up call and hides the inactive OLD; false is the call from the menu and
    // lists both. Description and directory belong to the highlighted row, which is ALPHA here.
    DataSetChoice atStart(*rig.session, true);
    EXPECT_EQ(names(atStart), std::vector<std::string>{"ALPHA"});
    EXPECT_EQ(atStart.description(), "Live orders");
    EXPECT_EQ(atStart.directory(), folder("maindata"));
    DataSetChoice fromMenu(*rig.session, false);
    EXPECT_EQ(names(fromMenu), (std::vector<std::string>{"ALPHA", "OLD"}));
}

TEST_P(DataSetsTest, NoActiveRowAtStartupLeavesOnlyCancel) {
    testing::SessionRig& rig = start();
    addSet("OLD", folder("maindata"), 1, false);
    // With nothing highlighted `saveset` returns -1 and the form stays open, so cancelling is the
    // way out. The message then has nothing between "directory: " and the line break, as there is
    // no folder to name.
    rig.screens.expectForm<DataSetChoice>([](DataSetChoice& choice) {
        EXPECT_TRUE(choice.rows().empty());
        EXPECT_EQ(choice.highlighted(), -1);
        EXPECT_EQ(choice.saveset(), -1);
        EXPECT_FALSE(choice.closed());
        choice.cancel();
    });
    datasel(*rig.session, true);
    EXPECT_TRUE(rig.session->mainLoop.cancelpressed);
    EXPECT_EQ(rig.ui.lastMessage(),
              "Error! No data was found in the directory: \nPlease select another set.");
    EXPECT_EQ(loginFolder(), "");
}

TEST_P(DataSetsTest, ClosingTheChoiceWithoutChoosingCountsAsCancel) {
    testing::SessionRig& rig = start();
    addSet("ALPHA", folder("maindata"), 1);
    // The callback does nothing, so the form comes back with neither a selection nor a cancel.
    // `datasel` has to treat that as a cancel, or the caller would go on without a chosen set.
    rig.screens.expect(DataSetChoice::kFormName, [](platform::ScreenModel&) {});
    datasel(*rig.session, true);
    EXPECT_TRUE(rig.session->mainLoop.cancelpressed);
}

// --- making a set current -----------------------------------------------------------------

struct ColourCase {
    const char* name;
    // The colour as found in the row, and next to it the text the row must hold once the set has
    // become current.
    const char* stored;
    const char* expectedStored;
    int expectedColour;
};

TEST_P(DataSetsTest, ChoosingASetMakesItCurrentAndPaintsItsColour) {
    // A word, an empty text and "0" all turn into 16711680, which is painted and also written back
    // to the row. A number such as "255" is kept and painted as it is.
    const ColourCase cases[] = {
        {"word", "Blue", "16711680", 16711680},
        {"empty", "", "16711680", 16711680},
        {"zero", "0", "16711680", 16711680},
        {"own colour", "255", "255", 255},
    };
    createInstallation({"maindata", "demodata"});
    addLogin(kLogin, "*NONE*");
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("SET ") + c.name;
        // The folder ends in a separator on purpose: it must still be found, and the session, the
        // login and the window title all keep it as stored.
        addSet(name, folder("demodata") + "/", 0, true, c.stored);
        testing::SessionRig& rig = login();
        rig.screens.expectForm<DataSetChoice>([&](DataSetChoice& choice) {
            // The callback picks the case's row by name and saves. `saveset` returns 0 when the
            // set was made current and -1 when it was refused.
            choice.highlight(indexOf(choice, name));
            EXPECT_EQ(choice.saveset(), 0);
        });
        datasel(*rig.session, true);
        EXPECT_FALSE(rig.session->mainLoop.cancelpressed);
        EXPECT_EQ(rig.session->dataSet.datasetname, name);
        EXPECT_EQ(rig.session->dataSet.datadir, folder("demodata") + "/");
        EXPECT_EQ(loginFolder(), folder("demodata") + "/");
        EXPECT_EQ(rig.screens.mainWindow().title, "Quorvane - " + folder("demodata") + "/");
        EXPECT_EQ(rig.screens.mainWindow().backColor, c.expectedColour);
        EXPECT_EQ(rig.session->dataSet.curdatasetbackcolor, c.expectedColour);
        EXPECT_EQ(row(name)->backcolor, c.expectedStored);
        // Remove the row again so the next case's row is the one found by folder.
        auto t = store().installation().open(*m_registry.find("datasets"), "datasets");
        for (t->goTop(); !t->eof(); t->skip()) {
            t->deleteRecord();
        }
    }
}

TEST_P(DataSetsTest, ChoosingFromTheMenuReopensTheData) {
    testing::SessionRig& rig = start();
    addSet("SAMPLE", folder("demodata"), 1);
    // Set beforehand so that the test can see the menu path clear it.
    rig.session->dataSet.calldatascreen = true;
    // The search path starts with the original folder ahead of demodata. After the choice the
    // chosen folder comes first and appears once, so files are looked up in the data set before
    // the original folder.
    rig.session->dataSet.pathstring = rig.session->dataSet.originaldir + ";" + folder("demodata");
    rig.screens.expectForm<DataSetChoice>(
        [](DataSetChoice& choice) { EXPECT_EQ(choice.saveset(), 0); });
    datasel(*rig.session, false);
    EXPECT_FALSE(rig.session->mainLoop.cancelpressed);
    EXPECT_FALSE(rig.session->dataSet.calldatascreen);
    EXPECT_EQ(rig.session->dataSet.datadir, folder("demodata"));
    // An open `cust` area shows that the tables were opened again and not just the folder name
    // changed.
    EXPECT_NE(rig.session->area("cust"), nullptr);
    EXPECT_EQ(rig.session->searchPath,
              (std::vector<std::string>{folder("demodata"), rig.session->dataSet.originaldir}));
    // The first recorded look already carries the new title.
    EXPECT_EQ(rig.screens.looks.front().title, "Quorvane - " + folder("demodata"));
    EXPECT_EQ(loginFolder(), folder("demodata"));
}

TEST_P(DataSetsTest, AFolderWithoutCustomersIsRefusedAndTheChoiceStays) {
    testing::SessionRig& rig = start();
    // Points at a folder that was not created. The refusal must leave the form open, the session
    // on maindata and the login's folder blank, so a failed choice changes nothing that is in use.
    addSet("EMPTY", folder("nothere"), 1);
    rig.session->dataSet.datadir = folder("maindata");
    rig.screens.expectForm<DataSetChoice>([](DataSetChoice& choice) {
        EXPECT_EQ(choice.saveset(), -1);
        EXPECT_FALSE(choice.closed());
        choice.cancel();
    });
    datasel(*rig.session, false);
    EXPECT_EQ(rig.ui.lastMessage(), "Error! No data was found in the directory: " +
                                        folder("nothere") + "\nPlease select another set.");
    EXPECT_EQ(rig.session->dataSet.datadir, folder("maindata"));
    EXPECT_EQ(loginFolder(), "");
    EXPECT_TRUE(rig.session->mainLoop.cancelpressed);
}

TEST_P(DataSetsTest, ButtonsFollowTheLoginsRights) {
    struct Case {
        const char* name;
        const char* login;
        bool supervisor;
        bool debug;
        bool addEdit;
        bool del;
    };
    // Adding and editing follow the supervisor flag alone. Deleting needs both the support login
    // and debug mode: the supervisor row has debug on and still may not delete. Creating data sets
    // depends on the login name alone.
    const Case cases[] = {
        {"clerk", kLogin, false, false, false, false},
        {"supervisor", kLogin, true, true, true, false},
        {"support login", "QX", true, false, true, false},
        {"support login in debug mode", "QX", false, true, false, true},
    };
    createInstallation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SessionRig& rig = newSession();
        rig.session->login.lastid = c.login;
        rig.session->login.g_is_supervisor = c.supervisor;
        rig.session->login.debugmode = c.debug;
        DataSetChoice choice(*rig.session, false);
        EXPECT_EQ(choice.canAddEdit(), c.addEdit);
        EXPECT_EQ(choice.canDelete(), c.del);
        DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
        EXPECT_EQ(editor.canCreateDataSets(), std::string(c.login) == "QX");
    }
}

TEST_P(DataSetsTest, DelRemovesTheHighlightedRowWithoutAQuestion) {
    testing::SessionRig& rig = start();
    addSet("ALPHA", folder("maindata"), 1);
    addSet("BETA", folder("demodata"), 2);
    // Changed after `start` because the session is logged in as ABC there. Deleting from the list
    // needs this login together with debug mode.
    rig.session->login.lastid = "QX";
    rig.session->login.debugmode = true;
    DataSetChoice choice(*rig.session, false);
    choice.highlight(indexOf(choice, "BETA"));
    // No answer is queued, since this path asks nothing, unlike `remove` in the editor. The list
    // is refreshed by the call itself and holds ALPHA alone afterwards.
    choice.del();
    EXPECT_EQ(names(choice), std::vector<std::string>{"ALPHA"});
    EXPECT_EQ(rows().size(), 1U);
}

// --- the add/edit screen ------------------------------------------------------------------

TEST_P(DataSetsTest, RowsNumberedZeroAreNumberedInNameOrderBeforeTheEditorOpens) {
    testing::SessionRig& rig = start();
    // Two rows share number 0, and the highest number in use is MIKE's 4. Numbering goes by name,
    // so ALPHA gets 5 and ZULU 6, although ZULU was added first.
    addSet("ZULU", folder("maindata"), 0);
    addSet("ALPHA", folder("demodata"), 0);
    addSet("MIKE", folder("x"), 4);
    // The editor already sees number 5, so numbering has to happen before it opens. It finds its
    // row by number, and two rows with 0 could not be told apart.
    rig.screens.expectForm<DataSetEditor>([](DataSetEditor& editor) {
        EXPECT_EQ(editor.mode(), DataSetEditMode::Edit);
        EXPECT_EQ(editor.entry().setname, "ALPHA");
        EXPECT_EQ(editor.entry().datasetnum, 5);
        editor.cancel();
    });
    DataSetChoice choice(*rig.session, false);
    choice.highlight(indexOf(choice, "ALPHA"));
    choice.edit();
    EXPECT_EQ(row("ALPHA")->datasetnum, 5);
    EXPECT_EQ(row("ZULU")->datasetnum, 6);
    EXPECT_EQ(row("MIKE")->datasetnum, 4);
    EXPECT_FALSE(choice.closed());
}

TEST_P(DataSetsTest, AddSavesANewRowNumberedHighestPlusOne) {
    testing::SessionRig& rig = start();
    addSet("ALPHA", folder("maindata"), 7);
    rig.ui.expectYesNo("Save changes?", true);
    rig.screens.expectForm<DataSetEditor>([&](DataSetEditor& editor) {
        EXPECT_EQ(editor.mode(), DataSetEditMode::Add);
        EXPECT_TRUE(editor.entry().active);
        // A new entry carries the colour as a word. Saving stores the word as it is; the number is
        // written when the set is made current.
        EXPECT_EQ(editor.entry().backcolor, "Blue");
        EXPECT_EQ(editor.shipChargeShown(), "Value");
        EXPECT_FALSE(editor.chargesEnabled());
        editor.setName("second set");
        editor.setDirectory(folder("demodata"));
        // The charges belong to the Item Count method, so they are disabled under the initial
        // "Value" and have to be enabled by this call before they are set.
        editor.setShipCharge("Item Count");
        EXPECT_TRUE(editor.chargesEnabled());
        // The last two values are out of range on purpose. The rows read below show 1200 brought
        // down to the upper limit, raw 999'990'000, and -3 brought up to 0.
        editor.setCharges(platform::Decimal(5), platform::Decimal(1), platform::Decimal(1200),
                          platform::Decimal(-3));
        editor.save();
        EXPECT_TRUE(editor.closed());
    });
    DataSetChoice choice(*rig.session, false);
    choice.add();
    std::optional<Row> added = row("SECOND SET");
    ASSERT_TRUE(added.has_value());
    // The highest number in use was 7, so the new row gets 8.
    EXPECT_EQ(added->datasetnum, 8);
    EXPECT_EQ(added->directory, folder("demodata"));
    EXPECT_EQ(added->backcolor, "Blue");
    EXPECT_TRUE(added->active);
    EXPECT_EQ(names(choice), (std::vector<std::string>{"ALPHA", "SECOND SET"}));
    auto t = store().installation().open(*m_registry.find("datasets"), "datasets");
    (void)t->setOrder("datasetnum");
    // `seek` searches the active order, so the order by number has to be set just before.
    ASSERT_TRUE(t->seek(Value(8), platform::SeekMode::Exact));
    EXPECT_EQ(t->get("shipcharge").text(), "Item Count");
    EXPECT_EQ(t->get("ordchg").decimal(), platform::Decimal::fromRaw(999'990'000));
    EXPECT_EQ(t->get("itmchg").decimal(), platform::Decimal(0));
}

TEST_P(DataSetsTest, SaveNeedsANameAndAFolder) {
    testing::SessionRig& rig = start();
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    // With a folder missing, both saving and adding another are refused before any question is
    // asked, which is why no answer is queued. The typed name stays, so the user can complete the
    // entry.
    editor.setName("ONLY A NAME");
    editor.save();
    EXPECT_FALSE(editor.closed());
    EXPECT_EQ(rig.ui.lastMessage(), "You must select a data set name and directory before saving.");
    editor.addAnother();
    EXPECT_EQ(editor.entry().setname, "ONLY A NAME");
    EXPECT_TRUE(rows().empty());
}

TEST_P(DataSetsTest, AddAnotherSavesAndStartsABlankEntry) {
    testing::SessionRig& rig = start();
    rig.ui.expectYesNo("Save changes?", true);
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    editor.setName("FIRST");
    editor.setDirectory(folder("maindata"));
    editor.setActive(false);
    // Saves FIRST as number 1, the first number in an empty table, and keeps the form open on a
    // new entry. The new entry is active again, so the flag switched off for FIRST does not carry
    // over.
    editor.addAnother();
    EXPECT_FALSE(editor.closed());
    EXPECT_EQ(editor.mode(), DataSetEditMode::Add);
    EXPECT_EQ(editor.entry().setname, "");
    EXPECT_TRUE(editor.entry().active);
    ASSERT_TRUE(row("FIRST").has_value());
    EXPECT_EQ(row("FIRST")->datasetnum, 1);
    EXPECT_FALSE(row("FIRST")->active);
}

TEST_P(DataSetsTest, EditWritesTheRowOfItsNumber) {
    testing::SessionRig& rig = start();
    addSet("ALPHA", folder("maindata"), 3);
    rig.ui.expectYesNo("Save changes?", true);
    // In Edit mode the third argument is the number of the row to load. Saving goes back to that
    // number, so a renamed set keeps its row and does not become a second one.
    DataSetEditor editor(*rig.session, DataSetEditMode::Edit, 3, false);
    EXPECT_EQ(editor.entry().setname, "ALPHA");
    editor.setName("Alpha Renamed");
    editor.save();
    EXPECT_TRUE(editor.closed());
    EXPECT_EQ(rows().size(), 1U);
    EXPECT_EQ(row("ALPHA RENAMED")->datasetnum, 3);
}

struct PickerCase {
    const char* name;
    std::optional<std::string> chosen;  // under the home folder; nullopt cancels
    const char* expectedFolder;         // under the home folder
    // The start of the expected message; the test appends the home folder and the chosen path.
    // Empty means that no message may appear.
    const char* expectedMessage;
    bool notice;
};

TEST_P(DataSetsTest, TheDirectoryPickerRefusesNewAndFoldersWithoutCustomers) {
    // The template is recognised by the whole last folder name, ignoring case and a trailing
    // separator: "/data/NEW/" is refused and "/data/newco" is accepted. A refused or cancelled
    // pick keeps the earlier folder.
    const PickerCase cases[] = {
        {"cancelled", std::nullopt, "/data/maindata", "", false},
        {"template folder", "/data/new", "/data/maindata", "", true},
        {"template folder with separator", "/data/NEW/", "/data/maindata", "", true},
        {"no customers", "/data/nothere", "/data/maindata", "Invalid Data Set directory - ", false},
        {"data set", "/data/demodata/", "/data/demodata", "", false},
        {"name begins with NEW", "/data/newco", "/data/newco", "", false},
    };
    testing::SessionRig& rig = start();
    const std::string home = store().config().home.string();
    (void)maintenance::createDataSetTables(store().createDataSet("newco"), 0);
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(c.name);
        rig.ui.clear();
        DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
        // The first pick puts a known folder in the entry. After a refusal in the second pick the
        // entry must still show maindata, which tells a kept folder from a cleared one.
        rig.ui.expectChooseFolder(home + "/data/maindata", "Select a Data Set");
        editor.chooseDirectory();
        // Drops what the first pick recorded, so the checks below see the second pick alone.
        rig.ui.clear();
        rig.ui.expectChooseFolder(c.chosen ? std::optional(home + *c.chosen) : std::nullopt,
                                  "Select a Data Set");
        editor.chooseDirectory();
        EXPECT_EQ(editor.entry().directory, home + c.expectedFolder);
        // The template is refused with a timed notice, which is recorded among the shown entries
        // but not among the plain messages. A folder without customers gives a plain message
        // instead, so the two refusals are checked separately.
        const bool noticed = std::any_of(
            rig.ui.shown().begin(), rig.ui.shown().end(), [](const platform::ShownEntry& e) {
                return e.kind == ShownKind::TimedNotice &&
                       e.text == "You cannot use the NEW data directory...";
            });
        EXPECT_EQ(noticed, c.notice);
        if (std::string(c.expectedMessage).empty()) {
            EXPECT_TRUE(rig.ui.messages(platform::MessageKind::Message).empty());
        } else {
            EXPECT_EQ(rig.ui.lastMessage(), c.expectedMessage + home + *c.chosen);
        }
    }
}

TEST_P(DataSetsTest, UseAsCurrentMakesTheEntryCurrentEvenWhenTheSaveIsDeclined) {
    testing::SessionRig& rig = start();
    addSet("ALPHA", folder("maindata"), 1, true, "Blue");
    // The save is declined, and the entry still becomes current with the name typed in the editor.
    // The session therefore says "CHANGED NAME" while the stored row remains ALPHA.
    rig.ui.expectYesNo("Save changes?", false);
    rig.screens.expectForm<DataSetEditor>([&](DataSetEditor& editor) {
        editor.setName("CHANGED NAME");
        editor.useAsCurrent();
        EXPECT_TRUE(editor.closed());
        EXPECT_TRUE(editor.madeCurrent());
    });
    // Opened with the start-up flag. Once the editor has made its entry current, the choice
    // beneath it closes as chosen too, so the user is not asked again.
    DataSetChoice choice(*rig.session, true);
    choice.highlight(indexOf(choice, "ALPHA"));
    choice.edit();
    EXPECT_TRUE(choice.closed());
    EXPECT_TRUE(choice.chosen());
    EXPECT_FALSE(rig.session->mainLoop.cancelpressed);
    EXPECT_EQ(rig.session->dataSet.datasetname, "CHANGED NAME");
    EXPECT_EQ(loginFolder(), folder("maindata"));
    EXPECT_EQ(rig.screens.mainWindow().title, "Quorvane - " + folder("maindata"));
    EXPECT_EQ(rig.screens.mainWindow().backColor, 16711680);
    // The list row is as it was, but for the colour it was given on becoming current.
    ASSERT_TRUE(row("ALPHA").has_value());
    EXPECT_FALSE(row("CHANGED NAME").has_value());
    EXPECT_EQ(row("ALPHA")->backcolor, "16711680");
    // The start-up flag leaves datadir to the caller, which reopens the data.
    EXPECT_EQ(rig.session->dataSet.datadir, rig.session->dataSet.dataroot);
}

TEST_P(DataSetsTest, UseAsCurrentAcceptsNewcoAndRefusesNew) {
    testing::SessionRig& rig = start();
    (void)maintenance::createDataSetTables(store().createDataSet("new"), 0);
    (void)maintenance::createDataSetTables(store().createDataSet("newco"), 0);
    // Capitals and backslashes differ from how the folders were created, so recognising them must
    // not depend on case or on the kind of separator. Both folders have their tables, which means
    // that NEW is refused for its name and not for missing customers.
    const std::string root = platform::upper(store().config().home.string()) + "\\DATA\\";

    rig.ui.expectYesNo("Save changes?", true);
    DataSetEditor refused(*rig.session, DataSetEditMode::Add, 0, true);
    refused.setName("TEMPLATE");
    refused.setDirectory(root + "NEW\\");
    // The save comes first and stands: TEMPLATE is in the list afterwards, although it was refused
    // as the current set and the login's folder stayed blank.
    refused.useAsCurrent();
    EXPECT_FALSE(refused.closed());
    EXPECT_FALSE(refused.madeCurrent());
    EXPECT_EQ(
        rig.ui.shown().back(),
        (platform::ShownEntry{ShownKind::TimedNotice, "You cannot use the NEW data directory..."}));
    EXPECT_TRUE(row("TEMPLATE").has_value());
    EXPECT_EQ(loginFolder(), "");

    rig.ui.expectYesNo("Save changes?", true);
    DataSetEditor accepted(*rig.session, DataSetEditMode::Add, 0, true);
    accepted.setName("NEW COMPANY");
    accepted.setDirectory(root + "NEWCO\\");
    accepted.useAsCurrent();
    EXPECT_TRUE(accepted.madeCurrent());
    EXPECT_EQ(loginFolder(), root + "NEWCO");
    EXPECT_EQ(rig.session->dataSet.datasetname, "NEW COMPANY");
    // The row keeps the folder as typed; the login the folder without its separator.
    EXPECT_EQ(row("NEW COMPANY")->directory, root + "NEWCO\\");
}

TEST_P(DataSetsTest, UseAsCurrentRefusesAFolderWithoutCustomersButKeepsTheSave) {
    testing::SessionRig& rig = start();
    rig.ui.expectYesNo("Save changes?", true);
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    editor.setName("NOWHERE");
    // No such data set exists. Two messages are expected in this order, a general one and one
    // naming the folder, and the row is stored all the same with the login left untouched.
    editor.setDirectory("X");
    editor.useAsCurrent();
    EXPECT_FALSE(editor.madeCurrent());
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{"Invalid Data Set directory.",
                                        "Invalid Data Set directory - X"}));
    EXPECT_EQ(row("NOWHERE")->directory, "X");
    EXPECT_EQ(loginFolder(), "");
}

TEST_P(DataSetsTest, DeletingTheCurrentSetsEntryLeavesTheDataAndTheLogin) {
    testing::SessionRig& rig = start();
    addSet("ALPHA", folder("maindata"), 1);
    // Makes ALPHA the set in use for both the login and the session, to show that removing its
    // entry touches neither of them.
    setLoginFolder(folder("maindata"));
    rig.session->dataSet.datadir = folder("maindata");
    rig.ui.expectYesNo(
        "This will remove this data listing (it will NOT delete the actual data). "
        "\n\nContinue?",
        true);
    DataSetEditor editor(*rig.session, DataSetEditMode::Edit, 1, false);
    editor.remove();
    EXPECT_TRUE(editor.closed());
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(loginFolder(), folder("maindata"));
    EXPECT_EQ(rig.session->dataSet.datadir, folder("maindata"));
    // The data itself must still be there, as the question promised.
    EXPECT_NE(store().dataSet("maindata"), nullptr);
}

TEST_P(DataSetsTest, DeleteAnsweredNoOrOnANewEntryRemovesNothing) {
    testing::SessionRig& rig = start();
    addSet("ALPHA", folder("maindata"), 1);
    // Answering no keeps the row but still closes the editor. The new entry further down has no
    // stored row, so its removal closes without a question and ALPHA remains.
    rig.ui.expectYesNo("Continue?", false);
    DataSetEditor editor(*rig.session, DataSetEditMode::Edit, 1, false);
    editor.remove();
    EXPECT_TRUE(editor.closed());
    DataSetEditor fresh(*rig.session, DataSetEditMode::Add, 0, false);
    fresh.remove();
    EXPECT_TRUE(fresh.closed());
    EXPECT_EQ(rows().size(), 1U);
}

TEST_P(DataSetsTest, ATypedColourShowsAtOnceAndBlackChangesNothing) {
    testing::SessionRig& rig = start();
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    // Neither "0" nor the word "Green" is taken: the entry keeps "Blue" and the window is not
    // painted. "65280" is taken and painted at once, before any save.
    editor.chooseBackColor("0");
    editor.chooseBackColor("Green");
    EXPECT_EQ(editor.entry().backcolor, "Blue");
    EXPECT_TRUE(rig.screens.looks.empty());
    editor.chooseBackColor("65280");
    EXPECT_EQ(editor.entry().backcolor, "65280");
    EXPECT_EQ(rig.screens.mainWindow().backColor, 65280);
}

// --- new data sets ------------------------------------------------------------------------

TEST_P(DataSetsTest, EmptyMakesADataSetFromTheTemplate) {
    testing::SessionRig& rig = start();
    // Builds the template set with one country and one company name, so that copied contents can
    // be told from freshly made empty tables.
    platform::Database& templ = store().createDataSet("new");
    (void)maintenance::createDataSetTables(templ, 0);
    appendRow(templ, "country",
              {{"countrycd", Value("USA")}, {"countrynm", Value("United States")}});
    {
        // The handle lives in this block and is released at its end, before the template is
        // copied.
        auto cfg = templ.open(*m_registry.find("datacfg"), "datacfg");
        cfg->goTop();
        cfg->replace("co_name", Value("Template Co"));
    }
    rig.session->login.lastid = "QX";
    // Answers the dialog that `createEmpty` opens. The name goes in as "acme" and comes back as
    // "ACME" in `itemvalue`, while the folder is made in lower case under the data root.
    rig.screens.expectForm<NewDataSetDialog>([](NewDataSetDialog& dialog) {
        dialog.setName("acme");
        dialog.save();
    });
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    editor.createEmpty();
    EXPECT_EQ(editor.entry().directory, rig.session->dataSet.dataroot + "/acme");
    EXPECT_EQ(editor.entry().setname, "");
    platform::Database* made = store().dataSet("acme");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(firstRowValue(*made, "country", "countrynm"), Value("United States"));
    EXPECT_EQ(firstRowValue(*made, "datacfg", "co_name"), Value("Template Co"));
    auto cfg = made->open(*m_registry.find("datacfg"), "datacfg");
    // One row means that the template's settings arrived without an additional blank row beside
    // them.
    EXPECT_EQ(cfg->count(), 1);
    EXPECT_TRUE(holdsCustomers(*rig.session, editor.entry().directory));
    EXPECT_EQ(rig.session->memvar("itemvalue")->text(), "ACME");
}

TEST_P(DataSetsTest, EmptyWithoutTemplateMakesEmptyTables) {
    testing::SessionRig& rig = start();
    rig.session->login.lastid = "QX";
    // No template set exists in this test. The data set is still made, complete enough to hold
    // customers, but its country table has no code to show, in contrast to the USA row copied in
    // the test above.
    rig.screens.expectForm<NewDataSetDialog>([](NewDataSetDialog& dialog) {
        dialog.setName("SHOP2");
        dialog.save();
    });
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    editor.createEmpty();
    ASSERT_NE(store().dataSet("shop2"), nullptr);
    EXPECT_TRUE(holdsCustomers(*rig.session, editor.entry().directory));
    EXPECT_EQ(firstRowValue(*store().dataSet("shop2"), "country", "countrycd"), Value(""));
}

TEST_P(DataSetsTest, EmptyIsForTheSupportLoginOnly) {
    testing::SessionRig& rig = start();
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    // A marker that shows the folder was not touched. The login is a supervisor, which is not
    // enough: both calls return without a form, a message or a change.
    editor.setDirectory("KEPT");
    editor.createEmpty();
    editor.createPopulated();
    EXPECT_EQ(editor.entry().directory, "KEPT");
    EXPECT_TRUE(rig.screens.shown.empty());
    EXPECT_TRUE(rig.ui.shown().empty());
}

TEST_P(DataSetsTest, PopulatedRunsTheNewDirectoryModule) {
    testing::SessionRig& rig = start();
    rig.session->login.lastid = "QX";
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    // `newdir` is not registered yet, so this first call ends with the text for an unavailable
    // module. The second call, after registration, does the work.
    editor.createPopulated();
    EXPECT_EQ(rig.ui.lastMessage(), platform::kUnavailableText);
    std::vector<Value> passed;
    // Stands in for the module and shows the contract: it receives the data root as its one
    // argument and hands the new folder back through `itemvalue`. The editor takes the last part
    // of that folder, COPY1, as the name of the set.
    rig.session->modules.add("newdir", [&](core::Session& s, const std::vector<Value>& args) {
        passed = args;
        s.setMemvar("itemvalue", Value(s.dataSet.dataroot + "\\COPY1"));
    });
    editor.createPopulated();
    EXPECT_EQ(passed, std::vector<Value>{Value(rig.session->dataSet.dataroot)});
    EXPECT_EQ(editor.entry().directory, rig.session->dataSet.dataroot + "\\COPY1");
    EXPECT_EQ(editor.entry().setname, "COPY1");
}

// `closes` and `result` are separate because a blank name closes the dialog yet returns nothing,
// while a refused name leaves it open.
struct NameCase {
    const char* name;
    const char* typed;
    const char* result;   // "" when the dialog stays or returns nothing
    const char* message;  // "" for none
    bool closes;
};

TEST_P(DataSetsTest, NewDataSetNames) {
    // Names are put in capitals and cut to eight, so "abcdefghij" gives "ABCDEFGH". "MainData"
    // clashes with the existing folder whatever its case, and a plain file of that name blocks it
    // too. Separators, quotes and inner blanks are refused, which keeps the name a single folder
    // below the data root.
    const NameCase cases[] = {
        {"plain", "acme", "ACME", "", true},
        {"cut to eight", "abcdefghij", "ABCDEFGH", "", true},
        {"digits and underscore", "co_2", "CO_2", "", true},
        {"in use as a data set", "MainData", "", "Data Set already exists.", false},
        {"in use as a file", "notes", "", "Data Set already exists.", false},
        {"blank", "  ", "", "", true},
        {"blanks inside", "a b", "",
         "A data set folder name may hold only letters, digits and "
         "the underscore.",
         false},
        {"path", "..\\x", "",
         "A data set folder name may hold only letters, digits and the "
         "underscore.",
         false},
        {"quote", "x'y", "",
         "A data set folder name may hold only letters, digits and the "
         "underscore.",
         false},
    };
    testing::SessionRig& rig = start();
    {
        // The stream closes at the end of this block, so the file is complete before the dialogs
        // look for it.
        std::ofstream file(store().config().home / "data" / "NOTES");
        file << "not a data set";
    }
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        rig.ui.clear();
        NewDataSetDialog dialog(*rig.session);
        dialog.setName(c.typed);
        dialog.save();
        EXPECT_EQ(dialog.closed(), c.closes);
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(rig.ui.lastMessage(), c.message);
        // A refused name is cleared from the box, so the user starts again from an empty one.
        if (!c.closes) {
            EXPECT_EQ(dialog.name(), "");
        }
    }
}

TEST_P(DataSetsTest, NewDataSetCancelAsksFirst) {
    testing::SessionRig& rig = start();
    NewDataSetDialog dialog(*rig.session);
    dialog.setName("ACME");
    // Answering no keeps the dialog open, and cancel can then be pressed again. After yes the
    // result is empty although ACME had been typed, so a caller cannot take it for a new set.
    rig.ui.expectYesNo("Cancel Changes?", false);
    dialog.cancel();
    EXPECT_FALSE(dialog.closed());
    rig.ui.expectYesNo("Cancel Changes?", true);
    dialog.cancel();
    EXPECT_TRUE(dialog.closed());
    EXPECT_EQ(dialog.result(), "");
}

TEST_P(DataSetsTest, CreationRefusesAFolderMadeMeanwhile) {
    testing::SessionRig& rig = start();
    rig.session->login.lastid = "QX";
    // The dialog's own check passes, and the folder appears between that check and the creation.
    // Creation therefore has to check again instead of relying on the dialog.
    rig.screens.expectForm<NewDataSetDialog>([this](NewDataSetDialog& dialog) {
        dialog.setName("LATE");
        dialog.save();
        // Another workstation makes the folder before this one does.
        (void)store().createDataSet("late");
    });
    DataSetEditor editor(*rig.session, DataSetEditMode::Add, 0, false);
    // Gives the entry a folder beforehand, to show that a failed creation clears it rather than
    // leaving the old one.
    editor.setDirectory("OLD");
    editor.createEmpty();
    EXPECT_EQ(rig.ui.lastMessage(), "Directory already exists.");
    EXPECT_EQ(editor.entry().directory, "");
}

// --- start-up rows, colour and numbering ----------------------------------------------------

TEST_P(DataSetsTest, FixedRowsPointAtTheFixedFolders) {
    testing::SessionRig& rig = start();
    // An existing row with a wrong folder. Its folder must be corrected while its number 4 and
    // colour "255" are kept; the missing sample row is added with the next number, 5, and is
    // active.
    addSet("MAIN DATA", "somewhere else", 4, false, "255");
    keepFixedDataSetRows(*rig.session);
    const std::string main = rig.session->dataSet.originaldir + "/data/maindata";
    const std::string sample = rig.session->dataSet.originaldir + "/data/demodata";
    EXPECT_EQ(mainDataFolder(*rig.session), main);
    std::vector<Row> got = rows();
    ASSERT_EQ(got.size(), 2U);
    EXPECT_EQ(got[0].setname, "MAIN DATA");
    EXPECT_EQ(got[0].directory, main);
    EXPECT_EQ(got[0].datasetnum, 4);
    EXPECT_EQ(got[0].backcolor, "255");
    EXPECT_EQ(got[1].setname, "SAMPLE DATA");
    EXPECT_EQ(got[1].directory, sample);
    EXPECT_EQ(got[1].datasetnum, 5);
    EXPECT_EQ(got[1].backcolor, "16711680");
    EXPECT_TRUE(got[1].active);
    EXPECT_TRUE(holdsCustomers(*rig.session, main));
    // A second run finds both rows by name and adds nothing, so the call can be repeated at each
    // start.
    keepFixedDataSetRows(*rig.session);
    EXPECT_EQ(rows().size(), 2U);
}

TEST_P(DataSetsTest, SampleRowOnlyWhenItsFolderExists) {
    // No demodata folder here, so the sample row is left out and the main row gets number 1 in the
    // empty table.
    createInstallation({"maindata"});
    testing::SessionRig& rig = newSession();
    keepFixedDataSetRows(*rig.session);
    std::vector<Row> got = rows();
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].setname, "MAIN DATA");
    EXPECT_EQ(got[0].datasetnum, 1);
}

TEST_P(DataSetsTest, BackgroundColourOfTheLoginsDataSet) {
    testing::SessionRig& rig = start();
    // The row has the folder in capitals and no colour; the login has it as created. The match
    // ignores case, and the colour used, 16711680, is written back to the row.
    addSet("ALPHA", platform::upper(folder("maindata")), 1, true, "");
    addSet("BETA", folder("demodata"), 2, true, "32768");
    setLoginFolder(folder("maindata"));
    g_set_background_color(*rig.session);
    EXPECT_EQ(rig.session->dataSet.curdatasetbackcolor, 16711680);
    EXPECT_EQ(row("ALPHA")->backcolor, "16711680");
    // BETA has a colour of its own, which is painted and stays in the row unchanged.
    setLoginFolder(folder("demodata"));
    g_set_background_color(*rig.session);
    EXPECT_EQ(rig.screens.mainWindow().backColor, 32768);
    EXPECT_EQ(row("BETA")->backcolor, "32768");
}

TEST_P(DataSetsTest, HoldsCustomers) {
    testing::SessionRig& rig = start();
    core::Session& s = *rig.session;
    EXPECT_TRUE(holdsCustomers(s, folder("maindata")));
    // Capitals and a trailing backslash still lead to the same folder. A folder that was not made,
    // an empty text and the original folder itself, which lies above the data sets, all answer no.
    EXPECT_TRUE(holdsCustomers(s, platform::upper(folder("maindata")) + "\\"));
    EXPECT_FALSE(holdsCustomers(s, folder("nothere")));
    EXPECT_FALSE(holdsCustomers(s, ""));
    EXPECT_FALSE(holdsCustomers(s, s.dataSet.originaldir));
}

TEST_P(DataSetsTest, TwoWorkstationsAddingAtOnceTakeDifferentNumbers) {
    createInstallation();
    testing::SessionRig& first = newSession();
    testing::SessionRig& second = newSession();
    // Two sessions with 15 rows each must give 30 different numbers.
    constexpr int kEach = 15;
    // Works on the session passed in, so each thread has its own and they meet only in the stored
    // table. The entries come without a number; `appendDataSetRow` assigns it.
    auto addRows = [](core::Session& session, const std::string& prefix) {
        for (int i = 0; i < kEach; ++i) {
            DataSetEntry entry;
            entry.setname = prefix + std::to_string(i);
            entry.directory = "X";
            (void)appendDataSetRow(session, entry);
        }
    };
    // `std::ref` is needed because a thread copies its arguments, and the function takes the
    // session by reference.
    std::thread other(addRows, std::ref(*second.session), "B");
    addRows(*first.session, "A");
    // Waits for the second thread, so the rows read next include all its appends.
    other.join();
    std::set<int64_t> numbers;
    for (const Row& r : rows()) {
        numbers.insert(r.datasetnum);
    }
    // A set drops duplicates, so 30 entries mean that no number was given twice. The highest being
    // 30 as well shows that none was skipped.
    EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * kEach));
    EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
}

QUORVANE_INSTANTIATE_ENGINES(DataSetsTest);

}  // namespace
}  // namespace quorvane::config
