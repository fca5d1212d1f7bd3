/*
 * Exercises opening tables into a session's work areas, opening them apart from those areas, and
 * changing folder, while a scripted user interface answers the boxes that failures bring up.
 * Answers are queued before the call that needs them; Retry and Suspend try again, whereas Escape
 * and Exit Program end the session by throwing SessionEnd, which the tests catch. Tables that are
 * declared but not created provide the missing-file cases, and a derived fixture drops indexes to
 * reach the rebuild. Splitting a path into folder and file name is tested without a store.
 */
#include "core/table_open.h"

#include "core/core_fixture.h"
#include "core/open_error_log.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using platform::ErrorBoxChoice;
using platform::OpenMode;
using platform::Value;

class TableOpenTest : public CoreTest {
protected:
    // Set in the constructor because Google Test builds the fixture before it calls SetUp. Both
    // names are still declared below, so opening them fails as a missing table and not as an
    // unknown name.
    TableOpenTest() { m_notCreated = {"archnote", "notes"}; }
    void declareTables(platform::SchemaRegistry& registry) override {
        using platform::FieldDef;
        using platform::TableDef;
        registry.add(TableDef{.name = "archnote",
                              .database = platform::DatabaseKind::DataSet,
                              .fields = {FieldDef{"note", 'C', 40, 0}}});
        registry.add(TableDef{.name = "notes",
                              .database = platform::DatabaseKind::DataSet,
                              .fields = {FieldDef{"note", 'C', 40, 0}}});
        // Belongs to the workstation's own database and not to the data set, so a test can tell
        // from the opened table which folder was resolved.
        registry.add(TableDef{.name = "wsnotes",
                              .database = platform::DatabaseKind::Workstation,
                              .fields = {FieldDef{"note", 'C', 40, 0}}});
    }
    core::Session& s() { return session(); }
    // Drops the index with SQL on a connection from otherDataSet(), leaving the table's rows and
    // declaration as they were. The index argument is the full name, such as cust__custnum: table,
    // two underscores, tag.
    void damageIndex(const std::string& index) {
        platform::Database& db = otherDataSet();
        db.connection().exec(db.connection().dialect().dropIndexSql(db.schemaName(), index));
    }
    bool indexExists(const std::string& index) {
        auto names = otherDataSet().liveIndexes(schema("cust"));
        return std::find(names.begin(), names.end(), index) != names.end();
    }
    // Returning normally counts as a failure here, and an exception of another type passes through
    // to Google Test. Failures are recorded without stopping, so the caller's later checks still
    // run.
    void expectSessionEnd(const std::function<void()>& run, bool orderly) {
        try {
            run();
            ADD_FAILURE() << "the session did not end";
        } catch (const core::SessionEnd& end) {
            EXPECT_EQ(end.orderly(), orderly);
        }
    }
    std::string openErrorLog() { return readFile(core::openErrorLogPath(s())); }
    int closeAppCalls = 0;
    // The hook holds a pointer to this fixture and adds to one running count, so a test that loops
    // over cases has to set closeAppCalls back to 0 itself.
    void countCloseApp() {
        s().hooks.closeApp = [this](core::Session&) { ++closeAppCalls; };
    }
};

TEST_P(TableOpenTest, OpensADeclaredTableSharedUnderItsName) {
    addRow("cust", {{"custnum", Value(5)}});
    // Capitals and trailing blanks still lead to cust. The blanks are gone from the alias but the
    // capitals stay, and area() finds it in small letters.
    core::OPENTABLE(s(), "CUST  ", s().dataSet.datadir, {}, "custnum", "TEST", 10);
    platform::Table* cust = s().area("cust");
    ASSERT_NE(cust, nullptr);
    EXPECT_EQ(cust->alias(), "CUST");
    EXPECT_EQ(cust->mode(), OpenMode::Shared);
    EXPECT_EQ(cust->order(), "custnum");
    EXPECT_EQ(s().selected(), "") << "the current work area does not change";
    // The open was given the data set's folder, yet the session ends up in originaldir.
    EXPECT_EQ(s().currentFolder(), s().store().normaliseFolder(s().dataSet.originaldir));
    EXPECT_EQ(s().armedHandler, core::ArmedHandler::Global);
    EXPECT_TRUE(m_ui.shown().empty());
}

// Two requests with the same name and suffix give two separate tables that share the alias cust_t.
// The alias is the table name with the suffix added, and neither table shows up among the
// session's work areas.
TEST_P(TableOpenTest, ApartTablesAreTheCallersOwnOutsideAReuseScope) {
    core::ApartTable first = core::dataSetApart(s(), "cust", "_t", "custnum");
    core::ApartTable second = core::dataSetApart(s(), "cust", "_t", "custnum");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->alias(), "cust_t");
    EXPECT_EQ(first->order(), "custnum");
    EXPECT_EQ(s().area("cust_t"), nullptr) << "no work area is opened";
}

TEST_P(TableOpenTest, AReuseScopeLendsOneTablePerAliasAndSeesRowsWrittenSince) {
    addRow("cust", {{"custnum", Value(5)}, {"lastname", Value("ABLE")}});
    // Declared ahead of the handles, so it is destroyed after them and the tables they hand back
    // still have a scope to return to.
    const core::ReusedApartTables reused(s());
    // Kept just to compare addresses; the ApartTable handles do the owning or returning.
    platform::Table* lent = nullptr;
    {
        core::ApartTable cust = core::dataSetApart(s(), "cust", "_t", "custnum");
        ASSERT_NE(cust, nullptr);
        lent = cust.get();
        ASSERT_TRUE(cust->seek(Value(5), platform::SeekMode::Exact));
        EXPECT_EQ(platform::textOf(cust->get("lastname")), "ABLE");
        // cust is still held at this point, so the scope has to supply a second table; sharing one
        // would let the nested user move the outer user's record.
        core::ApartTable nested = core::dataSetApart(s(), "cust", "_t", "custnum");
        ASSERT_NE(nested, nullptr);
        EXPECT_NE(nested.get(), lent) << "a table still lent is not lent twice";
        (void)cust->setOrder("lastname");
    }
    // Written after the table was first lent and given back, so finding custnum 6 below shows that
    // a reused table does not keep an old view of the rows.
    addRow("cust", {{"custnum", Value(6)}, {"lastname", Value("BAKER")}});
    core::ApartTable again = core::dataSetApart(s(), "cust", "_t", "custnum");
    ASSERT_NE(again, nullptr);
    // The block's end returned the table, which is now lent again. It went back ordered by
    // lastname and must come out on custnum, or the seek for 6 would search the wrong tag.
    EXPECT_EQ(again.get(), lent);
    EXPECT_EQ(again->order(), "custnum") << "lent again on the tag asked for";
    ASSERT_TRUE(again->seek(Value(6), platform::SeekMode::Exact));
    EXPECT_EQ(platform::textOf(again->get("lastname")), "BAKER");
    EXPECT_EQ(core::dataSetApart(s(), "archnote", "_t"), nullptr) << "a table not there";
    EXPECT_EQ(core::dataSetApart(s(), "cust", "_u", "nosuchtag"), nullptr);
}

TEST_P(TableOpenTest, NestedReuseScopesKeepTheTablesUntilTheOutermostEnds) {
    const core::ReusedApartTables outer(s());
    platform::Table* lent = nullptr;
    {
        const core::ReusedApartTables inner(s());
        // The handle is a temporary that ends with this statement, so the table is already
        // returned when the inner scope closes. Getting the same address afterwards shows that the
        // inner scope did not discard it.
        lent = core::dataSetApart(s(), "cust", "_t", "custnum").get();
    }
    EXPECT_EQ(core::dataSetApart(s(), "cust", "_t", "custnum").get(), lent);
}

// EXCLU and EXCLUSIVE open the table alike but keep their own spelling in the error box, so the
// expected mode and the expected text are held separately.
struct ModeCase {
    core::ModeClause mode;
    OpenMode expected;
    const char* text;  // the clause as the file-error box shows it
};

TEST_P(TableOpenTest, ModeClauses) {
    const ModeCase cases[] = {{core::ModeClause::Default, OpenMode::Shared, ""},
                              {core::ModeClause::SHARED, OpenMode::Shared, "SHARED"},
                              {core::ModeClause::EXCLUSIVE, OpenMode::Exclusive, "EXCLUSIVE"},
                              {core::ModeClause::EXCLU, OpenMode::Exclusive, "EXCLU"}};
    for (const ModeCase& c : cases) {
        core::OPENTABLE(s(), "cust", s().dataSet.datadir, c.mode);
        ASSERT_NE(s().area("cust"), nullptr) << c.text;
        EXPECT_EQ(s().area("cust")->mode(), c.expected) << c.text;
        // Closed so that the next pass opens the table anew with its own clause.
        core::closedbf(s(), "cust");

        // A folder that does not exist brings up the error box, the place where the clause's text
        // can be read.
        m_ui.expectFileErrorBox(ErrorBoxChoice::Escape);
        expectSessionEnd([&] { core::OPENTABLE(s(), "cust", "data\\nosuchset", c.mode); }, true);
        ASSERT_FALSE(m_ui.errorBoxes().empty()) << c.text;
        const platform::OpenErrorDetails& shown = m_ui.errorBoxes().back().details;
        EXPECT_EQ(shown.mode, c.text);
        // The blank belongs to the clause: Default gives "open cust" with nothing after it, and
        // EXCLU gives "open cust EXCLU".
        EXPECT_EQ(shown.failingLine, std::string("open cust") + (*c.text ? " " : "") + c.text);
    }
}

// A name outside the schema is refused with a message, before any file-error box. The name with
// SQL after it is treated as one unknown name. Opendbf returns -1 and shows a message as well,
// which makes the three messages counted below.
TEST_P(TableOpenTest, UndeclaredNamesAreRefused) {
    core::OPENTABLE(s(), "nosuch", s().dataSet.datadir);
    core::OPENTABLE(s(), "cust; drop table cust", s().dataSet.datadir);
    EXPECT_EQ(core::Opendbf(s(), "nosuch", s().dataSet.datadir), -1);
    EXPECT_TRUE(s().openAliases().empty());
    EXPECT_EQ(m_ui.messages(platform::MessageKind::Message).size(), 3u);
    EXPECT_TRUE(m_ui.errorBoxes().empty());
}

// Follows the order of one open table: custnum survives Opendbf with an empty tag, lastname
// replaces it when named, and OPENTABLE with an empty tag clears it. OpenAliasTable clears it in
// the same way under the alias c2.
TEST_P(TableOpenTest, OpenAliasWithEmptyTagLosesItsOrderButOpendbfKeepsIt) {
    core::OPENTABLE(s(), "cust", s().dataSet.datadir, {}, "custnum");
    EXPECT_EQ(core::Opendbf(s(), "cust", s().dataSet.datadir, {}, ""), 0);
    EXPECT_EQ(s().area("cust")->order(), "custnum");
    EXPECT_EQ(core::Opendbf(s(), "cust", s().dataSet.datadir, {}, "lastname"), 0);
    EXPECT_EQ(s().area("cust")->order(), "lastname");
    core::OPENTABLE(s(), "cust", s().dataSet.datadir, {}, "");
    EXPECT_EQ(s().area("cust")->order(), "");
    core::OpenAliasTable(s(), "cust", s().dataSet.datadir, {}, "custnum", "c2");
    core::OpenAliasTable(s(), "cust", s().dataSet.datadir, {}, "", "c2");
    EXPECT_EQ(s().area("c2")->order(), "");
}

// An alias in use wins over the table asked for: orders is requested as old, but the area keeps
// the same cust table at the same address.
TEST_P(TableOpenTest, OpenAliasTableKeepsTheTableAlreadyUnderTheAlias) {
    core::OpenAliasTable(s(), "cust", s().dataSet.datadir, {}, "", "old");
    platform::Table* first = s().area("old");
    ASSERT_NE(first, nullptr);
    core::OpenAliasTable(s(), "orders", s().dataSet.datadir, {}, "", "old");
    EXPECT_EQ(s().area("old"), first);
    EXPECT_EQ(first->schema().name(), "cust");
}

TEST_P(TableOpenTest, StructureCheckRunsForOpentableOnlyAndAlsoWhenOpen) {
    std::vector<std::string> checked;
    s().dataSet.gl_check_data = true;
    s().hooks.evaluateTableStructure = [&checked](core::Session& session, const std::string& file) {
        checked.push_back(file);
        // Moves to another work area on purpose; the last assertion then shows that opening puts
        // the caller's selection back.
        session.select("elsewhere");
    };
    s().select("orders");
    core::OPENTABLE(s(), "cust", s().dataSet.datadir);
    core::OPENTABLE(s(), "cust", s().dataSet.datadir);
    core::OpenAliasTable(s(), "cust", s().dataSet.datadir, {}, "", "c2");
    ASSERT_EQ(core::Opendbf(s(), "orders", s().dataSet.datadir), 0);
    // Two opens of cust and one Opendbf of orders each run the check, the second time with cust
    // already open. OpenAliasTable adds no entry. The hook gets the name in capitals with .DBF
    // added.
    EXPECT_EQ(checked, (std::vector<std::string>{"CUST.DBF", "CUST.DBF", "ORDERS.DBF"}));
    EXPECT_EQ(s().selected(), "orders");
}

// Closing an alias that is not open must not disturb the selection, whereas closing the selected
// one clears it. Capitals make no difference to the alias.
TEST_P(TableOpenTest, ClosedbfOfAnAliasThatIsNotOpenChangesNothing) {
    core::OPENTABLE(s(), "cust", s().dataSet.datadir);
    s().select("cust");
    core::closedbf(s(), "orders");
    EXPECT_EQ(s().selected(), "cust");
    EXPECT_EQ(s().openAliases().size(), 1u);
    core::closedbf(s(), "CUST");
    EXPECT_EQ(s().selected(), "");
    EXPECT_EQ(s().area("cust"), nullptr);
}

TEST_P(TableOpenTest, FieldExsistsMatchesAnyCaseAndBlanks) {
    core::OPENTABLE(s(), "cust", s().dataSet.datadir);
    EXPECT_TRUE(core::Field_Exsists(s(), "cust", "custnum"));
    EXPECT_TRUE(core::Field_Exsists(s(), "CUST", "  LastName "));
    EXPECT_FALSE(core::Field_Exsists(s(), "cust", "ordernum"));
    EXPECT_FALSE(core::Field_Exsists(s(), "cust", "_recno"));
    EXPECT_FALSE(core::Field_Exsists(s(), "cust", ""));
    EXPECT_FALSE(core::Field_Exsists(s(), "orders", "custnum")) << "orders is not open";
}

// Opendbf reports a missing table or folder through -1 alone: no box, no log entry and no change
// of folder, unlike OPENTABLE, which stops at the file-error box.
TEST_P(TableOpenTest, OpendbfOfAMissingTableLeavesTheFolder) {
    std::string before = s().currentFolder();
    EXPECT_EQ(core::Opendbf(s(), "notes", s().dataSet.datadir), -1);
    EXPECT_EQ(core::Opendbf(s(), "cust", "data/nosuchset"), -1);
    EXPECT_EQ(s().currentFolder(), before);
    EXPECT_TRUE(m_ui.shown().empty());
    EXPECT_EQ(openErrorLog(), "");
}

TEST_P(TableOpenTest, TableMissingInTheFolderIsFoundAlongTheSearchPath) {
    platform::Database& other = store().createDataSet("otherdata");
    other.createTable(schema("archnote"));
    // The first entry does not exist, so the search has to pass over it to reach the folder where
    // archnote was created.
    s().searchPath = {"data\\nosuchset", "data\\otherdata"};
    core::OPENTABLE(s(), "archnote", s().dataSet.datadir);
    ASSERT_NE(s().area("archnote"), nullptr);
    EXPECT_TRUE(s().area("archnote")->database().folder().ends_with("/data/otherdata"));
    // archnote is already open in its work area when this call is made.
    EXPECT_EQ(core::Opendbf(s(), "archnote", s().dataSet.datadir), 0);
    EXPECT_TRUE(m_ui.errorBoxes().empty());
}

// A path on the C: drive, in whatever case, stands for the folder configured for this workstation.
// The table can be reached by folder and name or by one full path with the extension.
TEST_P(TableOpenTest, WorkstationFolderIsThisWorkstationsFolder) {
    EXPECT_EQ(core::localFolder(s(), "C:\\Dravo\\temp\\"),
              s().store().normaliseFolder((s().store().config().workstation / "temp").string()));
    core::OPENTABLE(s(), "wsnotes", "c:\\DRAVO");
    ASSERT_NE(s().area("wsnotes"), nullptr);
    EXPECT_EQ(s().area("wsnotes")->database().kind(), platform::DatabaseKind::Workstation);
    // Without this the next open would find wsnotes already open and would not show that the full
    // path is resolved.
    core::closedbf(s(), "wsnotes");
    EXPECT_EQ(core::Opendbf(s(), "c:\\dravo\\wsnotes.dbf"), 0);
    ASSERT_NE(s().area("wsnotes"), nullptr);
    EXPECT_EQ(s().area("wsnotes")->database().kind(), platform::DatabaseKind::Workstation);
}

// No handler is armed when this login and debug mode come together. Turning debug mode off is
// enough to arm the global one, even though cust is already open at the second call, and ChangeDir
// leaves it armed.
TEST_P(TableOpenTest, SupportLoginInDebugModeLeavesNoHandlerArmed) {
    s().login.lastid = "qx ";
    s().login.debugmode = true;
    core::OPENTABLE(s(), "cust", s().dataSet.datadir);
    EXPECT_EQ(s().armedHandler, core::ArmedHandler::None);
    s().login.debugmode = false;
    core::OPENTABLE(s(), "cust", s().dataSet.datadir);
    EXPECT_EQ(s().armedHandler, core::ArmedHandler::Global);
    core::ChangeDir(s(), s().dataSet.datadir);
    EXPECT_EQ(s().armedHandler, core::ArmedHandler::Global);
}

TEST_P(TableOpenTest, MissingTableShowsTheFileErrorBoxAndRetryOpensItOnceCreated) {
    addRow("cust", {});
    bool created = false;
    m_ui.beforeErrorBox = [&](const platform::OpenErrorDetails&) {
        // The callback runs before the box is answered, so the table exists by the time Retry
        // opens it again. The flag keeps a further box from creating it twice.
        if (!created) {
            otherDataSet().createTable(schema("notes"));
            created = true;
        }
    };
    m_ui.expectFileErrorBox(ErrorBoxChoice::Retry);
    core::OPENTABLE(s(), "notes", s().dataSet.datadir, {}, "", "CUSTSRCH", 120);
    ASSERT_NE(s().area("notes"), nullptr);
    ASSERT_EQ(m_ui.errorBoxes().size(), 1u);
    const platform::OpenErrorDetails& shown = m_ui.errorBoxes()[0].details;
    EXPECT_EQ(shown.errorNumber, 1);
    EXPECT_EQ(shown.name, "notes");
    // The box gets the folder as the caller passed it, not in its normalised form.
    EXPECT_EQ(shown.folder, s().dataSet.datadir);
    EXPECT_EQ(shown.program, "CUSTSRCH");
    EXPECT_EQ(shown.line, 120);
    EXPECT_EQ(s().errors.solutionmessage, core::kNoInformationSolution);
    EXPECT_EQ(openErrorLog(), core::openErrorBlock(s(), shown, ""));
    EXPECT_EQ(s().armedHandler, core::ArmedHandler::Global);
}

// Tells two failures apart: a folder that is not there gives 202, while a folder that exists but
// holds no such table gives 1.
TEST_P(TableOpenTest, MissingFolderIsError202AndAPlainFolderError1) {
    std::filesystem::create_directories(m_dir.path() / "plain");
    // Suspend tries the open again and fails again, so the first call uses two boxes. The box of
    // the second call is therefore at index 2.
    m_ui.expectFileErrorBox(ErrorBoxChoice::Suspend);
    m_ui.expectFileErrorBox(ErrorBoxChoice::Escape);
    expectSessionEnd([&] { core::OPENTABLE(s(), "cust", "data\\nosuchset"); }, true);
    m_ui.expectFileErrorBox(ErrorBoxChoice::Escape);
    expectSessionEnd([&] { core::OPENTABLE(s(), "cust", (m_dir.path() / "plain").string()); },
                     true);
    ASSERT_EQ(m_ui.errorBoxes().size(), 3u);
    EXPECT_EQ(m_ui.errorBoxes()[0].details.errorNumber, 202);
    EXPECT_EQ(m_ui.errorBoxes()[0].details.errorMessage, "Invalid path or file name.");
    EXPECT_EQ(m_ui.errorBoxes()[2].details.errorNumber, 1);
    EXPECT_EQ(s().currentFolder(), s().store().normaliseFolder(s().dataSet.originaldir));
}

TEST_P(TableOpenTest, TableHeldExclusivelyElsewhereReachesTheFileErrorBox) {
    // The handle has to stay alive through the call below, as it is what keeps the table locked
    // against the shared open.
    auto held = otherDataSet().open(schema("cust"), "cust", OpenMode::Exclusive);
    countCloseApp();
    // The second argument asks for a printout too, which accounts for the printing notice checked
    // further down.
    m_ui.expectFileErrorBox(ErrorBoxChoice::ExitProgram, true);
    expectSessionEnd(
        [&] { core::OPENTABLE(s(), "cust", s().dataSet.datadir, {}, "", "ORDERS", 9); }, true);
    EXPECT_EQ(closeAppCalls, 1);
    ASSERT_EQ(m_ui.errorBoxes().size(), 1u);
    EXPECT_EQ(m_ui.errorBoxes()[0].details.errorNumber, 108);
    EXPECT_EQ(m_ui.shown().back(),
              (platform::ShownEntry{platform::ShownKind::TimedNotice, " Printing complete. "}));
    EXPECT_NE(openErrorLog().find("           Error number: 108"), std::string::npos);
    EXPECT_EQ(s().area("cust"), nullptr);
}

TEST_P(TableOpenTest, PrintBeforeAnyLoginPrintsEmptyUserFields) {
    m_ui.expectFileErrorBox(ErrorBoxChoice::Escape, true);
    expectSessionEnd([&] { core::OPENTABLE(s(), "notes", s().dataSet.datadir, {}, "", "MAIN", 7); },
                     true);
    ASSERT_EQ(m_reports.requests().size(), 1u);
    const platform::ReportRequest& printed = m_reports.requests()[0];
    EXPECT_EQ(printed.layout, "fileerr");
    EXPECT_TRUE(printed.summaryOnly);
    EXPECT_EQ(printed.output, platform::ReportRequest::Output::PrintDefault);
    EXPECT_EQ(printed.values.at("file"), Value("notes"));
    EXPECT_EQ(printed.values.at("errornum"), Value(1));
    EXPECT_EQ(printed.values.at("program"), Value("MAIN"));
    // The keys must be present even with no user known, since at() throws for a missing one; the
    // report gets empty values.
    EXPECT_EQ(printed.values.at("salesname"), Value(""));
    EXPECT_EQ(printed.values.at("icvernum"), Value(""));
}

TEST_P(TableOpenTest, PrintCarriesTheUsersLoginsFields) {
    s();
    {
        // The block closes this table again before the session opens logins for itself.
        auto logins = store().installation().open(schema("logins"), "logins");
        platform::Record row(logins->schema());
        row.set("loginid", Value("JOE"));
        row.set("salesname", Value("Joe Baker"));
        logins->append(row);
    }
    core::OPENTABLE(s(), "logins", s().dataSet.originaldir);
    // Puts the work area on the row that supplies the printed user fields; this test sets no login
    // ID to find it by.
    s().area("logins")->goTop();
    m_ui.expectFileErrorBox(ErrorBoxChoice::Escape, true);
    expectSessionEnd([&] { core::OPENTABLE(s(), "notes", s().dataSet.datadir); }, true);
    ASSERT_EQ(m_reports.requests().size(), 1u);
    EXPECT_EQ(m_reports.requests()[0].values.at("salesname"), Value("Joe Baker"));
    EXPECT_EQ(m_reports.requests()[0].values.at("loginid"), Value("JOE"));
}

TEST_P(TableOpenTest, FileErrorBoxChoices) {
    struct Case {
        const char* name;
        ErrorBoxChoice choice;
        bool debug;
        // False means that the choice leads to another attempt. The table is still missing then,
        // so the loop queues an Escape to finish the case.
        bool ends;
        bool orderly;
    };
    const Case cases[] = {
        {"escape", ErrorBoxChoice::Escape, false, true, true},
        {"escape in debug mode", ErrorBoxChoice::Escape, true, true, true},
        {"exit", ErrorBoxChoice::ExitProgram, false, true, true},
        {"exit in debug mode", ErrorBoxChoice::ExitProgram, true, true, true},
        {"suspend retries", ErrorBoxChoice::Suspend, false, false, false},
    };
    countCloseApp();
    for (const Case& c : cases) {
        closeAppCalls = 0;
        s().login.debugmode = c.debug;
        m_ui.expectFileErrorBox(c.choice);
        if (!c.ends) {
            m_ui.expectFileErrorBox(ErrorBoxChoice::Escape);
        }
        expectSessionEnd([&] { core::OPENTABLE(s(), "notes", s().dataSet.datadir); }, true);
        EXPECT_EQ(closeAppCalls, 1) << c.name;
        // An empty queue shows that the case used the boxes planned for it: one for a choice that
        // ends the session, two for Suspend.
        EXPECT_TRUE(m_ui.remainingExpectations().empty()) << c.name;
    }
}

// Exit Program differs here from the file-error box: the session ends as not orderly and closeApp
// is not called. Retry comes first and fails on the same missing folder, which accounts for the
// two boxes.
TEST_P(TableOpenTest, ChangeDirToAFolderThatIsNotThereShowsTheChangeFolderBox) {
    countCloseApp();
    core::ChangeDir(s(), s().dataSet.datadir, "MAIN", 3);
    EXPECT_EQ(s().currentFolder(),
              s().store().normaliseFolder((s().store().config().home / "data/testdata").string()));
    m_ui.expectChangeFolderBox(ErrorBoxChoice::Retry);
    m_ui.expectChangeFolderBox(ErrorBoxChoice::ExitProgram);
    expectSessionEnd([&] { core::ChangeDir(s(), "data\\gone", "MAIN", 4); }, false);
    EXPECT_EQ(closeAppCalls, 0) << "Exit Program ends at once";
    ASSERT_EQ(m_ui.errorBoxes().size(), 2u);
    EXPECT_EQ(m_ui.errorBoxes()[0].details.errorNumber, 202);
    EXPECT_EQ(m_ui.errorBoxes()[0].details.folder, "data\\gone");
    EXPECT_EQ(m_ui.errorBoxes()[0].details.name, "");
    EXPECT_EQ(openErrorLog(), "") << "a failed change of folder is not logged";
}

// Debug mode must not turn Exit Program into a further attempt: one box is shown and the session
// ends.
TEST_P(TableOpenTest, ExitProgramInTheChangeFolderBoxEndsInDebugModeToo) {
    countCloseApp();
    s().login.debugmode = true;
    m_ui.expectChangeFolderBox(ErrorBoxChoice::ExitProgram);
    expectSessionEnd([&] { core::ChangeDir(s(), "data\\gone", "MAIN", 4); }, false);
    EXPECT_EQ(closeAppCalls, 0) << "Exit Program ends at once";
    EXPECT_EQ(m_ui.errorBoxes().size(), 1u);
    EXPECT_TRUE(m_ui.remainingExpectations().empty());
}

class IndexRebuildTest : public TableOpenTest {
protected:
    void SetUp() override {
        TableOpenTest::SetUp();
        // The rows go in as 3 and then 1, so that record order and custnum order differ and the
        // first row shows whether the rebuilt index is in use.
        addRow("cust", {{"custnum", Value(3)}, {"lastname", Value("b")}});
        addRow("cust", {{"custnum", Value(1)}, {"lastname", Value("a")}});
        core::OPENTABLE(s(), "cfg", s().dataSet.originaldir);
        damageIndex("cust__custnum");
        damageIndex("cust__lastname");
        // Reads cfg through a fresh handle while the box titled Notice is up, the moment at which
        // forceout should be set. After the rebuild it can no longer be seen, as it is cleared
        // again.
        m_ui.beforeSystemBox = [this](const platform::SystemBox& box) {
            if (box.title == "Notice") {
                auto cfg = store().installation().open(schema("cfg"), "cfg");
                forceoutDuringRebuild = cfg->get("forceout").logical();
            }
        };
    }
    bool forceoutDuringRebuild = false;
};

TEST_P(IndexRebuildTest, RebuildsTheIndexAndOpensTheTableShared) {
    countCloseApp();
    // The boxes are queued in the order they appear: consent to the rebuild, then the notice about
    // the backup copy.
    m_ui.expectSystemBox(
        "Quorvane has determined that the CUST.DBF table has a corrupted index file. \r\rThe "
        "index file will need to be deleted and rebuilt. Quorvane can attempt to correct the "
        "problem now. If this occurred in a large table (typically ORDERS or ITEMS table), this "
        "will take a while.  \r\rDo want Quorvane to try and recreate the index file?",
        platform::BoxAnswer::Yes);
    m_ui.expectSystemBox(
        "A backup copy of the cust table files will be created as:\rdata/testdata/cust_backup.*",
        platform::BoxAnswer::Ok);
    core::OPENTABLE(s(), "cust", s().dataSet.datadir, core::ModeClause::EXCLUSIVE, "custnum");
    platform::Table* cust = s().area("cust");
    ASSERT_NE(cust, nullptr);
    // EXCLUSIVE was asked for, but after a rebuild the table comes back shared.
    EXPECT_EQ(cust->mode(), OpenMode::Shared);
    EXPECT_EQ(cust->order(), "custnum");
    cust->goTop();
    EXPECT_EQ(cust->get("custnum"), Value(1));
    EXPECT_TRUE(indexExists("cust__custnum"));
    EXPECT_TRUE(indexExists("cust__lastname"));
    EXPECT_TRUE(forceoutDuringRebuild);
    EXPECT_FALSE(store().installation().open(schema("cfg"), "cfg")->get("forceout").logical());
    EXPECT_EQ(closeAppCalls, 0);
    EXPECT_FALSE(m_ui.currentWait().has_value());
    EXPECT_NE(std::find(m_ui.shown().begin(), m_ui.shown().end(),
                        platform::ShownEntry{platform::ShownKind::Wait,
                                             "Recreating the index for the CUST table..."}),
              m_ui.shown().end());
    // The failure is logged although the rebuild succeeded and the session went on.
    EXPECT_NE(openErrorLog().find("           Error number: 114"), std::string::npos);
}

TEST_P(IndexRebuildTest, BuildsTheTagsTheIndexListNamesWhenItIsOpen) {
    {
        // The data dictionary is an installation table.
        auto indexes = store().installation().open(schema("table_indexes"), "table_indexes");
        platform::Record row(indexes->schema());
        // The list names custnum alone. The lastname index must come back as well, so the rebuild
        // cannot rely on the list as complete.
        row.set("table_name", Value("CUST.DBF"));
        row.set("index_name", Value("custnum"));
        row.set("index_stmt", Value("custnum"));
        indexes->append(row);
    }
    // The list is used when it is open in the session; the handle above wrote its row and is
    // already closed.
    core::OPENTABLE(s(), "table_indexes", s().dataSet.originaldir);
    m_ui.expectSystemBox("corrupted index file", platform::BoxAnswer::Yes);
    m_ui.expectSystemBox("A backup copy", platform::BoxAnswer::Ok);
    core::OPENTABLE(s(), "cust", s().dataSet.datadir);
    ASSERT_NE(s().area("cust"), nullptr);
    EXPECT_TRUE(indexExists("cust__custnum"));
    EXPECT_TRUE(indexExists("cust__lastname")) << "a tag missing from the list is built too";
}

// Answering No leaves the index missing and ends the session in an orderly way, with one closeApp
// call.
TEST_P(IndexRebuildTest, RefusedRebuildEndsTheSession) {
    countCloseApp();
    m_ui.expectSystemBox("corrupted index file", platform::BoxAnswer::No);
    expectSessionEnd([&] { core::OPENTABLE(s(), "cust", s().dataSet.datadir); }, true);
    EXPECT_EQ(m_ui.lastMessage(), "Quorvane cannot continue with a corrupted index file.");
    EXPECT_EQ(closeAppCalls, 1);
    EXPECT_FALSE(indexExists("cust__custnum"));
}

struct PathCase {
    const char* name;
    const char* path;
    const char* dir;
    const char* file;
};

class PathTest : public ::testing::TestWithParam<PathCase> {};

// The separator belongs to both halves: data/maindata/cust.dbf gives data/maindata/ and /cust.dbf,
// so joining the two would double it. Without a separator the folder is empty and the whole text
// is the file name.
TEST_P(PathTest, SplitsAtTheLastSeparator) {
    EXPECT_EQ(core::GetFileDir(GetParam().path), GetParam().dir);
    EXPECT_EQ(core::GetFileName(GetParam().path), GetParam().file);
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTest,
    ::testing::Values(PathCase{"bare_name", "cust.dbf", "", "cust.dbf"},
                      PathCase{"full_path", "c:\\dravo\\temp\\x.txt", "c:\\dravo\\temp\\",
                               "\\x.txt"},
                      PathCase{"our_path", "data/maindata/cust.dbf", "data/maindata/", "/cust.dbf"},
                      PathCase{"folder_only", "c:\\dravo\\", "c:\\dravo\\", "\\"},
                      PathCase{"empty", "", "", ""}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

QUORVANE_INSTANTIATE_ENGINES(TableOpenTest);
// Google Test ties a TEST_P to the fixture it names, so the derived fixture needs its own
// instantiation and does not repeat the base's tests.
QUORVANE_INSTANTIATE_ENGINES(IndexRebuildTest);

}  // namespace
}  // namespace quorvane::testing
