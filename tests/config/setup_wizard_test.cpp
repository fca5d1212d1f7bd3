/*
 * Drives the setup wizard without a screen: a test stores rows, opens the wizard on a session,
 * calls the actions a user would trigger and reads the tables back. Company fields, cfg options
 * and shipping bands wait in the wizard until finish() is answered with Yes, while the card batch
 * settings, item grid, sales tax states and logins are stored at once. Questions, dialogs and
 * forms are scripted, so their answers are queued before the action that asks. m_code names the
 * data set that the helpers and start() use, so it must be switched before rows are added or a
 * session is started.
 */
#include "config/setup_wizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/logins.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::Decimal;
using platform::Value;
using testing::SessionRig;

Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// A stored band as the tests read it back.
struct Band {
    // Together with the fields below this leaves out zonenum, so comparing bands says nothing
    // about which number a new band was given.
    int64_t catnum = 0;
    Decimal zonemin;
    Decimal zonemax;
    std::string desc;
    Decimal standard;
    Decimal secondday;
    Decimal overnight;
    bool percentage = false;

    // Compares every field, so comparing two vectors of bands checks content, count and record
    // order together.
    friend bool operator==(const Band&, const Band&) = default;
};

std::ostream& operator<<(std::ostream& os, const Band& b) {
    return os << "{cat " << b.catnum << ", " << b.zonemin.toString(2) << "-"
              << b.zonemax.toString(2) << " '" << b.desc << "' " << b.standard.toString(2) << "/"
              << b.secondday.toString(2) << "/" << b.overnight.toString(2)
              << (b.percentage ? " %" : "") << "}";
}

// The members are public because the case lambdas reach them through a SetupWizardTest reference.
// A test body belongs to a derived class, and C++ does not let it use protected members through a
// reference to the base.
class SetupWizardTest : public testing::InstallationTest {
public:
    void SetUp() override {
        InstallationTest::SetUp();
        m_spareDataSets = kSpareDataSets;
        createInstallation({"maindata"});
        // These three logins are the ones page 7 lists. SUP is also the default user of start(),
        // so it is the login in use in the tests.
        addLogin("SUP", "*NONE*", 9, true);
        addLogin("ABC", "*NONE*", 5, false);
        addLogin("ABD", "*NONE*", 3, false);
        resetSettings();
    }

    /// The settings rows as every case starts them.
    void resetSettings() {
        // cfg belongs to the installation and is shared by all the data sets, so a case that turns
        // run_setup off would otherwise affect the next one. datacfg goes into the data set that
        // m_code names at the time of the call.
        setInstallationRow(
            "cfg",
            {{"run_setup", Value(true)}, {"psbatchsiz", Value(200)}, {"usebcodes", Value(false)}});
        setDataSetRow("datacfg", {{"co_name", Value("Acme Direct")},
                                  {"shipcalcmx", Value(money("50.00"))},
                                  {"packslipfm", Value("OLDFORM")},
                                  {"pckslptype", Value("PACK")}});
    }

    /// A table case runs on a data set of its own (the installation tables are shared).
    static constexpr int kSpareDataSets = 6;
    // Names run case1, case2 and so on, starting again in each test because GoogleTest builds a
    // new fixture for it. FinishEdgeCases calls this six times, which matches kSpareDataSets, so
    // raise the constant when that table grows.
    void freshDataSet() {
        m_code = "case" + std::to_string(++m_cases);
        (void)fullDataSet(m_code);
        // Must follow the change of m_code, or the datacfg values would be written to the previous
        // data set.
        resetSettings();
    }

    void addRow(const std::string& table,
                const std::vector<std::pair<std::string, Value>>& fields) {
        appendRow(data(), table, fields);
    }
    // Opens the table directly on the data set, outside any session's areas, so a case can change
    // rows behind the wizard's back.
    std::unique_ptr<platform::Table> openData(const std::string& table) {
        return data().open(*m_registry.find(table), table + "_open");
    }

    // Built from m_code at each call. A second session that is given this folder works on the same
    // data set as the wizard.
    std::string folder() { return store().config().home.string() + "/data/" + m_code; }
    platform::Database& data() { return *store().dataSet(m_code); }
    std::string m_code = "maindata";
    int m_cases = 0;

    void setDataSetRow(const std::string& table,
                       const std::vector<std::pair<std::string, Value>>& fields) {
        // Keeps to a single row: an existing first row is updated, and a blank one is appended
        // only when the table is empty. Calling it again therefore changes values and adds no
        // rows.
        auto t = data().open(*m_registry.find(table), table + "_write");
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }

    /// A session of SUP on maindata with the settings rows and logins open.
    core::Session& start(const std::string& user = "SUP", bool supervisor = true) {
        // m_rig follows the session started last. Tests that need a second workstation call
        // newSession() themselves, so m_rig->ui stays the user interface of the wizard's session.
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        // No login screen runs here, so the login state is filled in by hand before the tables are
        // opened.
        s.login.lastid = user;
        s.login.g_is_supervisor = supervisor;
        s.dataSet.datadir = folder();
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        // Opened in sales_id order because the exact seek that follows looks the user up by ID. It
        // leaves the logins area on the row of the session's own user.
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, core::ModeClause::SHARED, "sales_id");
        (void)s.area("logins")->seek(Value(user), platform::SeekMode::Exact);
        // One row for each card processor. Page 2 offers them in this order.
        s.arrays.ccprocess_arr = {{Value("ICVerify")}, {Value("None")}, {Value("PC Charge")}};
        return s;
    }

    // Mind the argument order: percentage stands between standard and secondday. A plain band with
    // all three rates therefore passes false in the middle, as in addBand(1, 1, "0", "49.99", "5",
    // false, "8", "12"). The first two numbers are the catalog and the band's own number, and the
    // latter also makes the description "Band 1".
    void addBand(int64_t catnum, int64_t zonenum, const char* min, const char* max,
                 const char* standard = "0", bool percentage = false, const char* secondday = "0",
                 const char* overnight = "0") {
        appendRow(data(), "shipzone",
                  {{"zonenum", Value(zonenum)},
                   {"catnum", Value(catnum)},
                   {"zonemin", Value(money(min))},
                   {"zonemax", Value(money(max))},
                   {"desc", Value("Band " + std::to_string(zonenum))},
                   {"standard", Value(money(standard))},
                   {"secondday", Value(money(secondday))},
                   {"overnight", Value(money(overnight))},
                   {"percentage", Value(percentage)}});
    }

    std::vector<Band> storedBands() {
        std::vector<Band> bands;
        // No order is set, so the bands come in record order and a newly stored band is last.
        // Deleted rows are passed over, which is why a case that loses both bands can expect an
        // empty list.
        auto t = data().open(*m_registry.find("shipzone"), "shipzone_read");
        for (t->goTop(); !t->eof(); t->skip()) {
            bands.push_back({t->get("catnum").integer(), t->get("zonemin").decimal(),
                             t->get("zonemax").decimal(), platform::rtrim(t->get("desc").display()),
                             t->get("standard").decimal(), t->get("secondday").decimal(),
                             t->get("overnight").decimal(), t->get("percentage").logical()});
        }
        return bands;
    }

    Value stored(const std::string& table, const std::string& field) {
        // cfg is read from the installation, every other table from the data set of the current
        // case. Only the first row is looked at.
        if (table == "cfg") {
            return firstRowValue(store().installation(), table, field);
        }
        return firstRowValue(data(), table, field);
    }

    int64_t rowCount(const std::string& table) {
        auto t = data().open(*m_registry.find(table), table + "_count");
        // count() leaves deleted rows out, unlike the recordCount() used in the catalog test. A
        // cleared table therefore gives 0 even while its old records remain.
        return t->count();
    }

    /// The wizard opened on the session.
    std::unique_ptr<SetupWizard> wizard(core::Session& s) {
        auto made = std::make_unique<SetupWizard>(s);
        // EXPECT and not ASSERT, because GoogleTest's fatal checks only compile in functions that
        // return void.
        EXPECT_TRUE(made->open());
        return made;
    }

    // Null until start() has run, so answers can be queued on m_rig->ui only after that.
    SessionRig* m_rig = nullptr;
};

// --- opening: the wizard's catalog ------------------------------------------------------------

struct CatalogCase {
    std::string name;
    // Runs after the fresh data set is chosen and before the session starts, so its rows are in
    // place when the wizard opens.
    std::function<void(SetupWizardTest&)> arrange;
    int64_t catalog;
    int64_t catalogRows;  // rows of `catalogs` afterwards, deleted ones included
};

// The wizard works on the highest catalog number found among the bands that are not deleted,
// whether or not `catalogs` has a row for it: bands of 1 and 3 give 3 with only catalog 1 on file.
// Without bands, an empty `catalogs` table gets a new catalog 1.
TEST_P(SetupWizardTest, TheCatalogOpeningRules) {
    const std::vector<CatalogCase> cases = {
        {"no catalogs: catalog 1 is made", [](SetupWizardTest&) {}, 1, 1},
        {"bands of catalogs 1 and 3: catalog 3",
         [](SetupWizardTest& t) {
             t.addRow("catalogs", {{"catnum", Value(1)}});
             t.addBand(1, 1, "0", "49.99");
             t.addBand(3, 2, "0", "99.99");
         },
         3, 1},
        {"a deleted band of a higher catalog does not count",
         [](SetupWizardTest& t) {
             t.addRow("catalogs", {{"catnum", Value(1)}});
             t.addBand(2, 1, "0", "49.99");
             t.addBand(7, 2, "0", "99.99");
             auto zone = t.openData("shipzone");
             (void)zone->setOrder("zonenum");
             // The seek is by band number, so 2 finds the second band, which belongs to catalog 7.
             // With it deleted, catalog 2 is the highest left.
             ASSERT_TRUE(zone->seek(Value(2), platform::SeekMode::Exact));
             zone->deleteRecord();
         },
         2, 1},
        {"only a deleted catalog: none is made and no bands give catalog 0",
         [](SetupWizardTest& t) {
             t.addRow("catalogs", {{"catnum", Value(4)}});
             auto cat = t.openData("catalogs");
             cat->goTop();
             // A deleted row still counts as a record, so the table is not empty and no default
             // catalog is added. With no bands either, the catalog number stays 0.
             cat->deleteRecord();
         },
         0, 1},
    };
    for (const CatalogCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshDataSet();
        c.arrange(*this);
        core::Session& s = start();
        auto w = wizard(s);
        EXPECT_EQ(w->catalog(), c.catalog);
        auto cat = data().open(*m_registry.find("catalogs"), "cat_read");
        EXPECT_EQ(cat->recordCount(), c.catalogRows);
        if (c.catalog == 1 && c.name.starts_with("no catalogs")) {
            cat->goTop();
            EXPECT_EQ(cat->get("catnum").integer(), 1);
            EXPECT_EQ(platform::rtrim(cat->get("cattitle").text()), "Default Catalog");
            EXPECT_TRUE(cat->get("active").logical());
        }
        // The grid starts with the catalog's bands, or one blank band of the catalog.
        ASSERT_GE(w->bandCount(), 1U);
        EXPECT_EQ(w->band(w->bandCount() - 1).get("catnum").integer(), c.catalog);
    }
}

// --- Finish ---------------------------------------------------------------------------------

struct FinishCase {
    std::string name;
    // Plays the user's edits on the open wizard, before finish() is called.
    std::function<void(SetupWizardTest&, core::Session&, SetupWizard&)> act;
    // The answer to "Save changes?", used by the loop when the case has left no queued answer of
    // its own.
    bool saveAnswer = true;
    // Expected both as the result of finish() and as the state of closed() afterwards.
    bool closes = true;
    std::vector<Band> bands;         // stored afterwards, in record order
    const char* shipcalcmx;          // datacfg afterwards
    std::string coName;              // datacfg afterwards
    bool runSetup;                   // cfg afterwards
    std::vector<std::string> shown;  // messages and notices, in order
};

// Mirrors the two rows the loop in FinishEdgeCases stores with addBand(), so a change to one needs
// the same change to the other.
const std::vector<Band> kTwoBands = {
    {1, money("0"), money("49.99"), "Band 1", money("5"), money("8"), money("12"), false},
    {1, money("50"), money("99.99"), "Band 2", money("7"), money("10"), money("15"), false},
};

void percentages(SetupWizard& w) {
    w.setPercentages(money("10"), money("15"), money("20"));
}

TEST_P(SetupWizardTest, FinishEdgeCases) {
    // What percentages() must lead to: the minimum is one cent above the highest maximum, 99.99 +
    // 0.01 = 100.00, and the maximum is 0. The same 100.00 is expected in shipcalcmx.
    const Band percentBand{1,           money("100.00"), money("0"),  "",
                           money("10"), money("15"),     money("20"), true};
    const std::vector<FinishCase> cases = {
        {"Yes stores a percentage band above the highest maximum and shipcalcmx",
         [](SetupWizardTest&, core::Session&, SetupWizard& w) {
             percentages(w);
             w.setCompanyField("co_name", "New Name");
             w.setRunSetup(false);
         },
         true,
         true,
         {kTwoBands[0], kTwoBands[1], percentBand},
         "100.00",
         "New Name",
         false,
         {}},
        {"No writes nothing, not the bands nor shipcalcmx",
         [](SetupWizardTest&, core::Session&, SetupWizard& w) {
             percentages(w);
             w.setCompanyField("co_name", "New Name");
             w.setRunSetup(false);
             // Edits a stored band as well, so the case covers a dropped change to an existing row
             // besides the dropped new band.
             ASSERT_TRUE(w.setBandCell(0, BandColumn::Description, "Changed"));
         },
         false,
         true,
         kTwoBands,
         "50.00",
         "Acme Direct",
         true,
         {}},
        {"a band with minimum and maximum 0 is not stored",
         [](SetupWizardTest&, core::Session& s, SetupWizard& w) {
             auto& ui = dynamic_cast<platform::ScriptedUi&>(s.ui());
             // Answering No leaves the new band's minimum at 0, and its maximum was never set. Row
             // 2 is the new band, after the two stored ones, and its description alone does not
             // get it stored.
             ui.expectYesNo("Automatically set the zone minimum", false);
             w.addBand();
             ASSERT_TRUE(w.setBandCell(2, BandColumn::Description, "Empty"));
         },
         true,
         true,
         kTwoBands,
         "50.00",
         "Acme Direct",
         true,
         {}},
        {"a new band gets its number; a zero standard percentage leaves shipcalcmx",
         [](SetupWizardTest&, core::Session& s, SetupWizard& w) {
             auto& ui = dynamic_cast<platform::ScriptedUi&>(s.ui());
             // With Yes the minimum becomes 99.99 + 0.01 = 100.00. No percentages are entered in
             // this case, so shipcalcmx keeps its 50.00 although a higher band is stored.
             ui.expectYesNo("Automatically set the zone minimum", true);
             w.addBand();
             ASSERT_TRUE(w.setBandCell(2, BandColumn::Max, "149.99"));
             ASSERT_TRUE(w.setBandCell(2, BandColumn::Standard, "9"));
         },
         true,
         true,
         {kTwoBands[0],
          kTwoBands[1],
          {1, money("100.00"), money("149.99"), "", money("9"), money("0"), money("0"), false}},
         "50.00",
         "Acme Direct",
         true,
         {}},
        {"a deleted band is deleted; a band another user deleted is reported and skipped",
         [](SetupWizardTest& t, core::Session& s, SetupWizard& w) {
             auto& ui = dynamic_cast<platform::ScriptedUi&>(s.ui());
             ui.expectYesNo("Delete shipping zone entry?", true);
             w.deleteBand(0);
             // Deleting row 0 moved Band 2 up, so row 0 is now the band numbered 2. Its stored row
             // is deleted next through another table object, and finish() then finds nothing to
             // update.
             ASSERT_TRUE(w.setBandCell(0, BandColumn::Description, "Gone meanwhile"));
             auto zone = t.openData("shipzone");
             (void)zone->setOrder("zonenum");
             // Finds the same band by its number in the table. The message expected below ends
             // with that number, padded on the left, and the wizard still closes because the
             // remaining work can go on.
             ASSERT_TRUE(zone->seek(Value(2), platform::SeekMode::Exact));
             zone->deleteRecord();
         },
         true,
         true,
         {},
         "50.00",
         "Acme Direct",
         true,
         {std::string(kZoneNotFoundText) + "         2"}},
        {"a new band that gets no number writes nothing and keeps the wizard open",
         [](SetupWizardTest&, core::Session& s, SetupWizard& w) {
             auto& ui = dynamic_cast<platform::ScriptedUi&>(s.ui());
             // The percentages and the company name are pending when the numbering fails. Neither
             // may show up in the tables, which proves that finish() gives up as a whole.
             percentages(w);
             w.setCompanyField("co_name", "Never Stored");
             ui.expectYesNo("Automatically set the zone minimum", true);
             w.addBand();
             // In debug mode a missing next-number row is asked about; No gives no number.
             s.login.debugmode = true;
             // This case queues the save question itself because a second question follows it, and
             // the loop adds its own only to an empty queue.
             ui.expectYesNo("Save changes?", true);
             ui.expectYesNo("Record not found in RECNOS table for shipzone", false);
         },
         true,
         false,
         kTwoBands,
         "50.00",
         "Acme Direct",
         true,
         {std::string(kBandNumberText)}},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshDataSet();
        // The catalog row exists beforehand, so the wizard opens on catalog 1 without making one,
        // and both bands land in its grid.
        appendRow(data(), "catalogs", {{"catnum", Value(1)}});
        addBand(1, 1, "0", "49.99", "5", false, "8", "12");
        addBand(1, 2, "50", "99.99", "7", false, "10", "15");
        core::Session& s = start();
        auto w = wizard(s);
        ASSERT_EQ(w->bandCount(), 2U);
        c.act(*this, s, *w);
        auto& ui = m_rig->ui;
        if (c.closes || c.saveAnswer) {
            // Questions asked during the edits have been used up by now. Anything still queued
            // means that the case has scripted the whole of finish(), including "Save changes?".
            if (ui.remainingExpectations().empty()) {
                ui.expectYesNo("Save changes?", c.saveAnswer);
            }
        }
        // Drops the messages shown during the edits, so the list gathered below holds just what
        // finish() showed. The queued answers stay, since finish() needs them.
        ui.clear();
        EXPECT_EQ(w->finish(), c.closes);
        EXPECT_NO_THROW(w->rethrowPending());
        EXPECT_EQ(w->closed(), c.closes);
        // An answer left over would mean that an expected question was never asked.
        EXPECT_EQ(ui.remainingExpectations(), std::vector<std::string>{});
        EXPECT_EQ(storedBands(), c.bands);
        EXPECT_EQ(stored("datacfg", "shipcalcmx").decimal(), money(c.shipcalcmx));
        EXPECT_EQ(platform::rtrim(stored("datacfg", "co_name").text()), c.coName);
        EXPECT_EQ(stored("cfg", "run_setup").logical(), c.runSetup);
        std::vector<std::string> shown;
        for (const platform::ShownEntry& entry : ui.shown()) {
            // Questions are shown entries too, so only messages and timed notices are kept for the
            // comparison.
            if (entry.kind == platform::ShownKind::Message ||
                entry.kind == platform::ShownKind::TimedNotice) {
                shown.push_back(entry.text);
            }
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_P(SetupWizardTest, FinishWritesOnlyTheFieldsTheWizardChanged) {
    core::Session& s = start();
    auto w = wizard(s);
    // Another workstation stores a folder and a company phone while the wizard is open.
    SessionRig& other = newSession();
    // The second session needs the same data set folder as the wizard's session to reach the same
    // datacfg row.
    other.session->dataSet.datadir = folder();
    core::OPENTABLE(*other.session, "datacfg", folder());
    core::OPENTABLE(*other.session, "cfg", other.session->dataSet.originaldir);
    other.session->area("datacfg")->replace("co_phone", Value("(555) 123-4567"));
    other.session->area("cfg")->replace("shipfiledr", Value("/srv/ship"));

    // The wizard opened before the other session wrote, so its copies hold the older phone and
    // folder. Writing whole rows would bring those back. Only co_name and psbatchsiz are edited
    // here, and only they may change.
    w->setCompanyField("co_name", "Wizard Name");
    w->setPrintBatchSize(300);
    m_rig->ui.expectYesNo("Save changes?", true);
    ASSERT_TRUE(w->finish());
    EXPECT_EQ(platform::rtrim(stored("datacfg", "co_name").text()), "Wizard Name");
    EXPECT_EQ(platform::rtrim(stored("datacfg", "co_phone").text()), "(555) 123-4567");
    EXPECT_EQ(stored("cfg", "psbatchsiz").integer(), 300);
    EXPECT_EQ(platform::rtrim(stored("cfg", "shipfiledr").text()), "/srv/ship");
}

TEST_P(SetupWizardTest, ALockedBandRollsBackWhatFinishWroteBeforeIt) {
    appendRow(data(), "catalogs", {{"catnum", Value(1)}});
    addBand(1, 1, "0", "49.99", "5");
    addBand(1, 2, "50", "99.99", "7");
    core::Session& s = start();
    auto w = wizard(s);
    w->setCompanyField("co_name", "Rolled Back");
    w->setRunSetup(false);
    w->setPercentages(money("10"), money("15"), money("20"));
    // Gives finish() a change to store in the second band, the row that the other workstation is
    // about to hold.
    ASSERT_TRUE(w->setBandCell(1, BandColumn::Description, "Locked elsewhere"));
    // Another workstation holds the second band's row.
    SessionRig& other = newSession();
    other.session->dataSet.datadir = folder();
    // Opened in zonenum order so that the seek for 2 stands on the second band before it is
    // locked.
    core::OPENTABLE(*other.session, "shipzone", folder(), core::ModeClause::Default, "zonenum");
    platform::Table& zone = *other.session->area("shipzone");
    ASSERT_TRUE(zone.seek(Value(2), platform::SeekMode::Exact));
    ASSERT_TRUE(zone.lock());

    m_rig->ui.expectYesNo("Save changes?", true);
    // The lock stops finish() partway. The checks that follow cover datacfg, cfg and shipzone,
    // because one failed band must leave all three as they were.
    EXPECT_FALSE(w->finish());
    EXPECT_FALSE(w->closed());
    EXPECT_EQ(m_rig->ui.lastMessage(), "This record is in use by another user.");
    EXPECT_EQ(platform::rtrim(stored("datacfg", "co_name").text()), "Acme Direct");
    EXPECT_EQ(stored("datacfg", "shipcalcmx").decimal(), money("50.00"));
    EXPECT_TRUE(stored("cfg", "run_setup").logical());
    // Still two rows, so no percentage band was left behind by the failed attempt.
    EXPECT_EQ(storedBands().size(), 2U);

    // Once the row is free, Finish stores everything.
    zone.unlock();
    // The retry asks the question again and needs its own answer. The edits are not repeated,
    // since the wizard stayed open and kept them.
    m_rig->ui.expectYesNo("Save changes?", true);
    EXPECT_TRUE(w->finish());
    EXPECT_EQ(platform::rtrim(stored("datacfg", "co_name").text()), "Rolled Back");
    EXPECT_EQ(stored("datacfg", "shipcalcmx").decimal(), money("100.00"));
    EXPECT_FALSE(stored("cfg", "run_setup").logical());
    ASSERT_EQ(storedBands().size(), 3U);
    // Index 1 is the band that was locked, now with its new description. The percentage band was
    // appended after it at index 2.
    EXPECT_EQ(storedBands()[1].desc, "Locked elsewhere");
    EXPECT_TRUE(storedBands()[2].percentage);
}

// --- page 2 ---------------------------------------------------------------------------------

TEST_P(SetupWizardTest, TheRequestFolderIsRefilledEachTimePage2IsShown) {
    core::Session& s = start();
    auto w = wizard(s);
    const std::string reqdir = s.dataSet.originaldir + "/cc_reqdir";
    // Removed first, so that finding the directory later proves that showing page 2 created it.
    std::filesystem::remove_all(reqdir);
    // On page 1 the setting is still empty; it is filled by showing page 2, not by opening the
    // wizard.
    EXPECT_EQ(w->requestFolder(), "");
    w->next();
    EXPECT_EQ(w->page(), 2);
    EXPECT_EQ(w->requestFolder(), reqdir);
    EXPECT_TRUE(std::filesystem::is_directory(reqdir));

    // The dialog starts in the folder of the setting; cancelling it empties the setting.
    m_rig->ui.expectChooseFolder(std::nullopt, "CC Request File Location:");
    w->selectRequestFolder();
    EXPECT_EQ(w->requestFolder(), "");
    // Goes on to page 3, and prior() then shows page 2 again. The folder emptied by the cancelled
    // dialog is filled with the default once more.
    w->next();
    w->prior();
    EXPECT_EQ(w->requestFolder(), reqdir);

    m_rig->ui.expectChooseFolder("/srv/requests", "CC Request File Location:");
    w->selectRequestFolder();
    // The default only replaces an empty setting, so showing the page again keeps a folder the
    // user has chosen.
    w->showPage(2);
    EXPECT_EQ(w->requestFolder(), "/srv/requests");
}

TEST_P(SetupWizardTest, Page2ControlsAndTheSettingsWrittenAtOnce) {
    core::Session& s = start();
    auto w = wizard(s);
    w->showPage(2);
    EXPECT_FALSE(w->cardControlsEnabled());
    w->setUseCardSoftware(true);
    EXPECT_TRUE(w->cardControlsEnabled());
    EXPECT_EQ(w->processors(), (std::vector<std::string>{"ICVerify", "None", "PC Charge"}));

    struct Shown {
        std::string processor;
        bool icverify;
        bool pcCharge;
    };
    // Each group of controls belongs to one processor, and "None" shows neither. The choices run
    // on one wizard, so each must also hide the group the previous one showed.
    for (const Shown& c : std::vector<Shown>{
             {"ICVerify", true, false}, {"PC Charge", false, true}, {"None", false, false}}) {
        w->chooseProcessor(c.processor);
        EXPECT_EQ(w->icverifyGroupVisible(), c.icverify) << c.processor;
        EXPECT_EQ(w->pcChargeGroupVisible(), c.pcCharge) << c.processor;
    }

    w->setHoldDays(5);
    w->setAddThreeFields(true);
    w->setMerchantId("MERCHANT-123456");
    w->setPcChargeProcessor("FDMS");
    w->setSendWholeAddress(true);
    w->setApplyPoa(true);
    // Written at once, before Finish, and kept whatever Finish does.
    EXPECT_EQ(stored("settings_ccbatch", "holdccdecl").integer(), 5);
    EXPECT_TRUE(stored("settings_ccbatch", "add_3_flds").logical());
    EXPECT_EQ(platform::rtrim(stored("settings_ccbatch", "pcch_tid").text()), "MERCHANT-123456");
    EXPECT_EQ(platform::rtrim(stored("settings_ccbatch", "pcch_procs").text()), "FDMS");
    // Unlike the batch settings above, this option lives in datacfg and waits for Finish, so the
    // table still holds false.
    EXPECT_FALSE(stored("datacfg", "cc_addrful").logical());
    // A negative number of days becomes 0. That value is stored at once too, which is why 0 and
    // not 5 is found after Finish is answered with No.
    w->setHoldDays(-3);
    EXPECT_EQ(w->holdDays(), 0);

    m_rig->ui.expectYesNo("Save changes?", false);
    ASSERT_TRUE(w->finish());
    EXPECT_EQ(stored("settings_ccbatch", "holdccdecl").integer(), 0);
    EXPECT_FALSE(stored("datacfg", "cc_addrful").logical());
    EXPECT_FALSE(stored("datacfg", "useccsoft").logical());
}

// --- page 3 ---------------------------------------------------------------------------------

TEST_P(SetupWizardTest, Page3WritesThePrintChoicesOnlyWhenClicked) {
    core::Session& s = start();
    auto w = wizard(s);
    EXPECT_TRUE(w->pickingTicketsShown());  // whatever is stored
    // Opening sets the choice to plain paper but keeps the stored form name. tmpdatacfg stays
    // unchanged, so a user who clicks nothing on this page does not overwrite "OLDFORM" or "PACK".
    EXPECT_EQ(w->packingSlipChoice(), PackingSlipChoice::PlainPaper);
    EXPECT_EQ(w->packingSlip(), "OLDFORM");
    EXPECT_FALSE(w->selectFormEnabled());
    EXPECT_FALSE(w->tmpdatacfg().changed());

    w->choosePackingSlip(PackingSlipChoice::Preprinted);
    EXPECT_EQ(w->packingSlip(), "packingslip_ibfform.frx");
    const std::string custom = s.dataSet.originaldir + "/custom";
    // Choosing the custom form opens the file dialog by itself, so its answer has to be queued
    // first. Cancelling here leaves the form empty, while cancelling selectForm() later keeps the
    // form already chosen.
    m_rig->ui.expectOpenFile(std::nullopt, "Packing Slip Form:");
    w->choosePackingSlip(PackingSlipChoice::Custom);
    EXPECT_TRUE(std::filesystem::is_directory(custom));
    EXPECT_EQ(w->packingSlip(), "");
    EXPECT_TRUE(w->selectFormEnabled());
    m_rig->ui.expectOpenFile(custom + "/myslip.frx", "Packing Slip Form:");
    w->selectForm();
    EXPECT_EQ(w->packingSlip(), custom + "/myslip.frx");
    m_rig->ui.expectOpenFile(std::nullopt, "Packing Slip Form:");
    w->selectForm();  // a cancelled dialog leaves the form
    EXPECT_EQ(w->packingSlip(), custom + "/myslip.frx");

    // Picking tickets are already shown as chosen, but only the click records it: the stored
    // "PACK" becomes "PICK" on Finish.
    w->choosePickingTickets(true);
    w->setUseBarcodes(true);
    // Turning barcodes on brings up the font notice straight away, before anything is saved.
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::MessBlue),
              (std::vector<std::string>{std::string(kBarcodeFontText)}));
    m_rig->ui.expectYesNo("Save changes?", true);
    ASSERT_TRUE(w->finish());
    EXPECT_EQ(platform::rtrim(stored("datacfg", "pckslptype").text()), "PICK");
    EXPECT_EQ(platform::rtrim(stored("datacfg", "packslipfm").text()), custom + "/myslip.frx");
    EXPECT_TRUE(stored("cfg", "usebcodes").logical());
}

// --- page 4 ---------------------------------------------------------------------------------

/// The stand-in for the sales-tax editor: records its calls, and as a user would adds a state
/// ("ADD") or changes the rate of the row it was opened on ("EDIT").
struct FakeSalesTaxEditor {
    std::vector<std::string> calls;
    void install(core::Session& s) {
        // The registered function keeps a pointer to this object, so the editor must live for as
        // long as the session may call salestax_ae.
        s.modules.add(
            "salestax_ae", [this](core::Session& session, const std::vector<Value>& args) {
                const std::string mode = args.empty() ? "" : args.front().text();
                // Works on the session's own salestax area. In edit mode it changes whichever row
                // that area stands on, so the wizard has to move there before the call.
                platform::Table* tax = session.area("salestax");
                if (mode == "ADD") {
                    // Notes whether the wizard blanked the memory variable before an add. A
                    // variable that is missing counts as "no", just like one with text in it.
                    const Value* state = session.memvar("txstate");
                    calls.push_back(
                        "ADD blank=" +
                        std::string(state != nullptr && state->text().empty() ? "yes" : "no"));
                    platform::Record row(tax->schema());
                    row.set("txstate", Value("NY"));
                    row.set("txrate", Value(money("8.875")));
                    (void)tax->append(row);
                } else {
                    calls.push_back("EDIT " + platform::rtrim(tax->get("txstate").text()));
                    tax->replace("txrate", Value(money("9.5")));
                }
            });
    }
};

TEST_P(SetupWizardTest, Page4SalesTaxStates) {
    // Stored as PA, CA, ON but listed as CA, Ontario, PA. The Canadian row shows its province name
    // instead of its code.
    appendRow(data(), "salestax", {{"txstate", Value("PA")}, {"txrate", Value(money("6"))}});
    appendRow(data(), "salestax", {{"txstate", Value("CA")}, {"txrate", Value(money("8.25"))}});
    appendRow(data(), "salestax",
              {{"txstate", Value("ON")},
               {"canadian", Value(true)},
               {"province", Value("Ontario")},
               {"txrate", Value(money("13"))}});
    appendRow(data(), "salestax_by_county", {{"countycode", Value(1)}, {"txstate", Value("PA")}});
    core::Session& s = start();
    FakeSalesTaxEditor editor;
    editor.install(s);
    auto w = wizard(s);
    EXPECT_TRUE(w->salesTaxAnswer());
    EXPECT_TRUE(w->salesTaxListVisible());
    std::vector<std::string> lines;
    for (const WizardLine& line : w->salesTaxLines()) {
        lines.push_back(line.text);
    }
    // Two blanks, then the name padded so that the rate starts at the same column: 2 + 2 + 18 = 22
    // for CA and 2 + 7 + 13 = 22 for Ontario. Rates have three decimals.
    EXPECT_EQ(lines, (std::vector<std::string>{"  CA" + std::string(18, ' ') + "8.250",
                                               "  Ontario" + std::string(13, ' ') + "13.000",
                                               "  PA" + std::string(18, ' ') + "6.000"}));

    w->editSalesTax(2);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"EDIT PA"}));
    EXPECT_EQ(w->salesTaxLines()[2].text, "  PA" + std::string(18, ' ') + "9.500");

    m_rig->ui.expectYesNo("Delete highlighted State and Tax percentage?", true);
    // Deleting acts on the highlighted line, here CA, which leaves Ontario and PA.
    w->setSalesTaxCurrent(0);
    w->deleteSalesTax();
    EXPECT_EQ(w->salesTaxLines().size(), 2U);

    // Clearing is all or nothing: with a state held by another workstation none goes.
    SessionRig& other = newSession();
    other.session->dataSet.datadir = folder();
    core::OPENTABLE(*other.session, "salestax", folder(), core::ModeClause::Default, "txstate");
    platform::Table& held = *other.session->area("salestax");
    // PA comes after ON in this order, so a clearing that stopped at the first locked row would
    // already have lost ON. Both rows must still be there.
    ASSERT_TRUE(held.seek(Value("PA"), platform::SeekMode::Exact));
    ASSERT_TRUE(held.lock());
    m_rig->ui.expectYesNo("Clear all the sales tax entries?", true);
    w->answerSalesTax(false);
    EXPECT_EQ(m_rig->ui.lastMessage(), "This record is in use by another user.");
    EXPECT_EQ(rowCount("salestax"), 2);
    EXPECT_EQ(w->salesTaxLines().size(), 2U);
    EXPECT_TRUE(w->salesTaxAnswer());  // the states kept are shown
    EXPECT_TRUE(w->salesTaxListVisible());
    held.unlock();

    // No asks before clearing; the county rows remain.
    m_rig->ui.expectYesNo("Clear all the sales tax entries?", true);
    // The refused attempt used up its answer, so the question is queued again.
    w->answerSalesTax(false);
    EXPECT_FALSE(w->salesTaxListVisible());
    EXPECT_TRUE(w->salesTaxLines().empty());
    EXPECT_EQ(rowCount("salestax"), 0);
    EXPECT_EQ(rowCount("salestax_by_county"), 1);

    // Yes opens the editor at once on blank copies, then shows the list.
    w->answerSalesTax(true);
    EXPECT_EQ(editor.calls.back(), "ADD blank=yes");
    EXPECT_TRUE(w->salesTaxListVisible());
    ASSERT_EQ(w->salesTaxLines().size(), 1U);
    EXPECT_EQ(w->salesTaxCurrent(), 0);
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
}

TEST_P(SetupWizardTest, Page4NoWithoutStatesAsksNothing) {
    core::Session& s = start();
    // No salestax rows were added, so the answer starts as No and the list is hidden.
    auto w = wizard(s);
    EXPECT_FALSE(w->salesTaxAnswer());
    EXPECT_FALSE(w->salesTaxListVisible());
    // Without a registered editor the choice shows the "not available" notice only.
    w->answerSalesTax(true);
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Unavail).size(), 1U);
    // The choice of Yes added no state, so there is nothing to clear and nothing to ask.
    w->answerSalesTax(false);
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
}

// --- page 5 ---------------------------------------------------------------------------------

TEST_P(SetupWizardTest, Page5BandLimitsAndTheAutomaticMinimum) {
    appendRow(data(), "catalogs", {{"catnum", Value(1)}});
    addBand(1, 1, "0", "49.99", "5");
    addBand(1, 2, "50", "99.99", "7");
    // A percentage band has no upper limit, stored as a maximum of 0. Its three rates are what the
    // boxes must show.
    addBand(1, 3, "100", "0", "10", true, "15", "20");
    core::Session& s = start();
    auto w = wizard(s);
    // The percentage band fills the three boxes and is not in the grid.
    ASSERT_EQ(w->bandCount(), 2U);
    EXPECT_EQ(w->percentStandard(), money("10"));
    EXPECT_EQ(w->percentSecondDay(), money("15"));
    EXPECT_EQ(w->percentOvernight(), money("20"));

    struct CellCase {
        size_t row;
        BandColumn column;
        std::string text;
        bool accepted;
        std::string shownAfter;
    };
    // The cases share one wizard and build on each other. Row 1 has a minimum of 50, so 49.99 is
    // refused, 50.00 is accepted because equal is allowed, and 120.5 is kept for the new band
    // below. A leading dollar sign is accepted, text that is no number is not.
    for (const CellCase& c : std::vector<CellCase>{
             {1, BandColumn::Max, "49.99", false, "99.99"},
             {1, BandColumn::Max, "50.00", true, "50.00"},
             {1, BandColumn::Max, "120.5", true, "120.50"},
             {0, BandColumn::Min, "abc", false, "0.00"},
             {0, BandColumn::Standard, "$4.50", true, "4.50"},
         }) {
        SCOPED_TRACE(c.text);
        m_rig->ui.clear();
        EXPECT_EQ(w->setBandCell(c.row, c.column, c.text), c.accepted);
        EXPECT_EQ(w->bandCell(c.row, c.column), c.shownAfter);
        // A refused entry leaves the old value in the cell and keeps the focus there, so the user
        // can correct it.
        if (!c.accepted) {
            ASSERT_TRUE(w->bandFocus().has_value());
            EXPECT_EQ(*w->bandFocus(), std::make_pair(c.row, c.column));
        }
        if (!c.accepted && c.column == BandColumn::Max) {
            EXPECT_EQ(m_rig->ui.lastMessage(), std::string(kMaxBelowMinText));
        }
    }

    m_rig->ui.expectYesNo("Automatically set the zone minimum (1 cent more than the last maximum)?",
                          true);
    w->addBand();
    ASSERT_EQ(w->bandCount(), 3U);
    // One cent above the last maximum as edited in the table above: 120.50 + 0.01 = 120.51. The
    // stored 99.99 plays no part any more.
    EXPECT_EQ(w->bandCell(2, BandColumn::Min), "120.51");
    EXPECT_EQ(*w->bandFocus(), std::make_pair(size_t{2}, BandColumn::Min));
    EXPECT_EQ(w->band(2).get("catnum").integer(), 1);
    // Only the beginning of the question is given here. The scripted interface accepts part of the
    // text, so the wording in brackets need not be repeated.
    m_rig->ui.expectYesNo("Automatically set the zone minimum", false);
    w->addBand();
    EXPECT_EQ(w->bandCell(3, BandColumn::Min), "0.00");
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
}

// --- page 6 ---------------------------------------------------------------------------------

TEST_P(SetupWizardTest, Page6TheGridWritesFourColumnsAtOnce) {
    // WIDGET is stored first but the grid is in sku order, which puts ANVIL at 0 and WIDGET at 1.
    // The cell cases below rely on that index.
    appendRow(data(), "skumast",
              {{"sku", Value("WIDGET")}, {"defaultdsc", Value("Widget")}, {"onhand", Value(7)}});
    appendRow(data(), "skumast", {{"sku", Value("ANVIL")}, {"defaultdsc", Value("Anvil")}});
    core::Session& s = start();
    auto w = wizard(s);
    ASSERT_EQ(w->skuLines().size(), 2U);
    EXPECT_EQ(w->skuLines()[0].sku, "ANVIL");
    EXPECT_EQ(w->skuLines()[1].onhand, 7);

    struct SkuCase {
        SkuColumn column;
        std::string text;
        bool written;
        std::string field;
        Value stored;
    };
    // Run in order on the same item: 4.125 is rounded to 4.13 by the two-decimal field, and the
    // later "cheap" must leave that 4.13 in place. Sku and inventory cannot be edited in the grid
    // and are refused.
    for (const SkuCase& c : std::vector<SkuCase>{
             {SkuColumn::Description, "Big widget", true, "defaultdsc", Value("Big widget")},
             {SkuColumn::ListPrice, "19.99", true, "unlist", Value(money("19.99"))},
             {SkuColumn::Cost, "4.125", true, "uncost", Value(money("4.13"))},  // N(7,2)
             {SkuColumn::Taxable, "T", true, "taxable", Value(true)},
             {SkuColumn::Cost, "cheap", false, "uncost", Value(money("4.13"))},
             {SkuColumn::Sku, "OTHER", false, "sku", Value("WIDGET")},
             {SkuColumn::Inventory, "99", false, "onhand", Value(7)},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(w->setSkuCell(1, c.column, c.text), c.written);
        // Reads the item from the table and not from the grid, and without calling finish(), to
        // show that the write has already happened.
        auto t = data().open(*m_registry.find("skumast"), "sku_read");
        (void)t->setOrder("sku");
        ASSERT_TRUE(t->seek(Value("WIDGET"), platform::SeekMode::Exact));
        EXPECT_EQ(t->get(c.field), c.stored) << t->get(c.field).display();
        // Only text that cannot be read as a number brings a message. Edits to the two fixed
        // columns are refused silently.
        EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message).size(),
                  c.text == "cheap" ? 1U : 0U);
        m_rig->ui.clear();
    }
    // The item screen is not part of this program: its notice, nothing else.
    w->addSkus();
    w->editSku(0);
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Unavail).size(), 2U);
    EXPECT_EQ(w->skuLines().size(), 2U);
}

// --- page 7 ---------------------------------------------------------------------------------

TEST_P(SetupWizardTest, Page7LoginLinesAndDeletes) {
    // The order makes ABC a login that has orders, which blocks its deletion below.
    appendRow(data(), "orders", {{"ordernum", Value(1001)}, {"sales_id", Value("ABC")}});
    core::Session& s = start();
    auto w = wizard(s);
    std::vector<std::string> lines;
    for (const WizardLine& line : w->loginLines()) {
        lines.push_back(line.text);
    }
    const std::string eight(8, ' ');
    EXPECT_EQ(lines,
              (std::vector<std::string>{"ABC" + eight + "User ABC", "ABD" + eight + "User ABD",
                                        "SUP" + eight + "User SUP"}));

    struct DeleteCase {
        std::string id;
        bool asked;
        std::string message;
        bool deleted;
    };
    // ABC is refused only after the question was answered with Yes, because of its order. SUP is
    // the session's own user and is refused before any question. ABD has neither obstacle and
    // goes.
    for (const DeleteCase& c : std::vector<DeleteCase>{
             {"ABC", true, std::string(shell::kHasOrdersText), false},
             {"SUP", false, std::string(shell::kLoginInUseText), false},
             {"ABD", true, "", true},
         }) {
        SCOPED_TRACE(c.id);
        m_rig->ui.clear();
        // Looks the line up by its ID instead of using a fixed index, since a deletion moves the
        // lines that follow.
        for (size_t i = 0; i < w->loginLines().size(); ++i) {
            if (w->loginLines()[i].text.starts_with(c.id)) {
                w->setLoginCurrent(static_cast<int>(i));
            }
        }
        if (c.asked) {
            m_rig->ui.expectYesNo("Delete highlighted Login?", true);
        }
        w->deleteLogin();
        EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
        // With the messages cleared at the start of the case, an empty text here means that
        // nothing was reported.
        EXPECT_EQ(m_rig->ui.lastMessage(), c.message);
        auto logins = store().installation().open(*m_registry.find("logins"), "logins_read");
        (void)logins->setOrder("sales_id");
        EXPECT_EQ(!logins->seek(Value(c.id), platform::SeekMode::Exact), c.deleted);
    }
    // Deleting ABD (between ABC and SUP) highlights the next login.
    ASSERT_EQ(w->loginLines().size(), 2U);
    EXPECT_EQ(w->loginCurrent(), 1);
    EXPECT_TRUE(w->loginLines()[1].text.starts_with("SUP"));
}

TEST_P(SetupWizardTest, Page7OpensTheLoginEditorAsTheLoginsListDoes) {
    core::Session& s = start();
    auto w = wizard(s);
    // The callback plays the user inside the login editor, so it must be queued before editLogin()
    // opens the form. It saves through the editor itself, and the wizard then has to show the new
    // name.
    m_rig->screens.expectForm<shell::LoginEditor>([](shell::LoginEditor& editor) {
        EXPECT_EQ(editor.mode(), shell::LoginEditMode::Edit);
        EXPECT_EQ(editor.salesId(), "ABD");
        editor.setSalesname("Renamed");
        EXPECT_TRUE(editor.save());
    });
    w->editLogin(1);
    ASSERT_EQ(w->loginLines().size(), 3U);
    EXPECT_EQ(w->loginLines()[1].text, "ABD" + std::string(8, ' ') + "Renamed");
    EXPECT_EQ(w->loginCurrent(), 1);

    m_rig->screens.expectForm<shell::LoginEditor>([](shell::LoginEditor& editor) {
        EXPECT_EQ(editor.mode(), shell::LoginEditMode::Add);
        editor.setSalesId("ACE");
        editor.setSalesname("New User");
        EXPECT_TRUE(editor.save());
    });
    w->addLogin();
    ASSERT_EQ(w->loginLines().size(), 4U);
    EXPECT_EQ(w->loginCurrent(), 2);  // the new login, in ID order
    EXPECT_EQ(w->loginLines()[2].text, "ACE" + std::string(8, ' ') + "New User");
    // Confirms that both queued editors were really opened; otherwise the checks inside the
    // callbacks would never have run.
    EXPECT_TRUE(m_rig->screens.done());
}

// --- frame, welcome screen, registration ----------------------------------------------------

TEST_P(SetupWizardTest, NavigationAndHelpTopics) {
    core::Session& s = start();
    auto w = wizard(s);
    EXPECT_EQ(w->page(), 1);
    EXPECT_FALSE(w->priorEnabled());
    // In page order, so page p uses entry p - 1: page 1 has topic 31 and page 7 has topic 9.
    const std::vector<int> topics = {31, 30, 29, 32, 33, 35, 9};
    for (int page = 1; page <= 7; ++page) {
        EXPECT_EQ(w->page(), page);
        EXPECT_EQ(w->helpTopic(), topics[static_cast<size_t>(page - 1)]);
        EXPECT_EQ(w->nextEnabled(), page < 7);
        // The loop calls this once on page 7 too, where there is no next page, and the page must
        // stay 7.
        w->next();
    }
    EXPECT_EQ(w->page(), 7);
    w->showPage(5);
    // The same page has a second topic: page 5 gives 33 by default, as listed above, and 34 with
    // true.
    EXPECT_EQ(w->helpTopic(true), 34);
    // A page number outside the range is ignored and the current page stays.
    w->showPage(0);
    EXPECT_EQ(w->page(), 5);
    EXPECT_TRUE(w->runSetup());
    // The close box writes nothing.
    w->setRunSetup(false);
    w->closeBox();
    EXPECT_TRUE(w->closed());
    EXPECT_TRUE(stored("cfg", "run_setup").logical());
}

TEST_P(SetupWizardTest, TheModulesAreRegisteredAndTheWelcomeScreenFollowsNotitles) {
    for (bool notitles : {false, true}) {
        // Stored before start(), so the new session of each round opens cfg with the value under
        // test.
        setInstallationRow("cfg", {{"notitles", Value(notitles)}});
        core::Session& s = start();
        registerSetupWizard(s.modules);
        ASSERT_TRUE(s.modules.has("setup_wizard_intro"));
        ASSERT_TRUE(s.modules.has("setup_wizard"));
        bool title = !notitles;
        // The two forms are queued in the order in which the modules are run below. Each callback
        // has to leave its form, by the continue button or the close box.
        m_rig->screens.expectForm<SetupWizardIntro>([&title](SetupWizardIntro& intro) {
            title = intro.showsTitle();
            intro.continueButton();
        });
        m_rig->screens.expectForm<SetupWizard>([](SetupWizard& w) {
            EXPECT_EQ(w.page(), 1);
            w.closeBox();
        });
        (void)s.modules.run(s, "setup_wizard_intro");
        (void)s.modules.run(s, "setup_wizard");
        EXPECT_TRUE(m_rig->screens.done());
        EXPECT_EQ(title, !notitles);
    }
}

QUORVANE_INSTANTIATE_ENGINES(SetupWizardTest);

}  // namespace
}  // namespace quorvane::config
