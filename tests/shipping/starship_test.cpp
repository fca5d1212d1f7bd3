/*
 * Runs the StarShip export and import, the shipping manifest and their screens on a seeded data
 * set, and checks the files they write and the rows they change. A test opens a session, queues
 * the answers the user would give, and only then calls the code under test, which asks its
 * questions on the way. Return files are written by hand or by a peer script that answers the
 * export. The helpers that read results open the tables anew through the store instead of using
 * the session's own. Client codes 53 and 68 rerun the same seed with their own reference formats.
 */
#include "shipping/starship_export.h"
#include "shipping/starship_import.h"
#include "shipping/starship_screen.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/crash_point.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "shipping/order_shipped.h"
#include "shipping/ship_file_layouts.h"
#include "shipping/shipping_manifest.h"
#include "support/child_processes.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// Expected files lie in its "starship" folder and are compared whole, so a changed line end or
// quote fails a test as much as a wrong value.
const std::filesystem::path kData = STARSHIP_TEST_DATA;
const std::filesystem::path kPeer = STARSHIP_TEST_PEER;

/// On hand and reserved of a stock record.
using Counts = std::pair<int64_t, int64_t>;

/// Four ship methods (UPS ground, USP priority, USPS first class, FedEx two-day), three
/// customers and the orders of the StarShip cases, dated 03/01/2024; the clock stands at
/// 03/05/2024. 1001 ships two cups, 1003 has two ship-alone lines (groups 1 and 2), 1004
/// has a ship date, 1005 a hold date of today, 1006 is cancelled, 1007 goes USPS, 1008 is
/// packed and held, 1009 is not processed.
class StarShipTest : public InstallationTest {
protected:
    // Derived fixtures must set m_client before calling this, because createInstallation() already
    // takes it.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"}, m_client);
        m_folder = m_config.workstation / "starship";
        // The folder has to exist before an export: validExportFileName() refuses a name in a
        // missing one.
        std::filesystem::create_directories(m_folder);
        setInstallationRow("cfg", {{"fromcps", Value((m_folder / "import.txt").string())}});
        seed(data());
    }

    // Appends without looking for earlier rows, so its tables must be empty; reseed() clears them
    // first. The database is a parameter because the several-data-sets test seeds two more with
    // the same orders.
    void seed(platform::Database& db) {
        struct Method {
            int64_t smnum;
            const char* carrier;
            const char* code;
            const char* smCode;
        };
        // "USP" and "USPS" are two different carrier words here: order 1002 goes by the first and
        // 1007 by the second, which tells an exact match from a match on the beginning.
        for (const Method& m :
             {Method{1, "UPS", "GND", "UPSG"}, Method{2, "USP", "PRI", "USPP"},
              Method{3, "USPS", "FC", "USPF"}, Method{4, "FEDEX", "2DAY", "FX2"}}) {
            // The sm_code is the value a return file carries in its ship-method column; "FX2"
            // there leads to method 4.
            appendRow(db, "shipmeth",
                      {{"smnum", Value(m.smnum)},
                       {"smname", Value(std::string(m.carrier))},
                       {"hcarrier", Value(m.carrier)},
                       {"hcode", Value(m.code)},
                       {"sm_code", Value(m.smCode)}});
        }
        // Has no company, unlike the two customers below.
        appendRow(db, "cust",
                  {{"custnum", Value(int64_t{7})},
                   {"firstname", Value("John")},
                   {"lastname", Value("Smith")},
                   {"addr", Value("1 Main St")},
                   {"city", Value("Springfield")},
                   {"state", Value("IL")},
                   {"zipcode", Value("62701")},
                   {"country", Value("US")},
                   {"phone", Value("(217) 555-0101")},
                   {"email", Value("john@example.com")}});
        appendRow(db, "cust",
                  {{"custnum", Value(int64_t{8})},
                   {"firstname", Value("Ann")},
                   {"lastname", Value("Lee")},
                   {"company", Value("Lee Crafts")},
                   {"addr", Value("5 Elm St")},
                   {"city", Value("Peoria")},
                   {"state", Value("IL")},
                   {"zipcode", Value("61602")},
                   {"country", Value("US")},
                   {"phone", Value("(309) 555-0142")},
                   {"email", Value("ann@example.com")}});
        // Appears only as the ship-to of order 1002, so "Ray Co" in an export shows that the
        // ship-to customer was used and not customer 8, who ordered.
        appendRow(db, "cust",
                  {{"custnum", Value(int64_t{9})},
                   {"firstname", Value("Bob")},
                   {"lastname", Value("Ray")},
                   {"company", Value("Ray Co")},
                   {"addr", Value("9 Lake Rd")},
                   {"addr2", Value("Suite 4")},
                   {"city", Value("Chicago")},
                   {"state", Value("IL")},
                   {"zipcode", Value("60601")},
                   {"country", Value("US")},
                   {"phone", Value("(312) 555-0199")},
                   {"email", Value("bob@example.com")}});
        // Each stock record starts at 10 on hand and 10 reserved. Shipping lowers both by the same
        // quantity, so {7, 7} reads as three pieces shipped once.
        for (const char* sku : {"CUP", "KNIFE", "SWORD"}) {
            appendRow(db, "skumast",
                      {{"sku", Value(sku)},
                       {"onhand", Value(int64_t{10})},
                       {"reserved", Value(int64_t{10})},
                       {"shipalone", Value(std::string(sku) != "CUP")}});
            appendRow(db, "skus", {{"item", Value(sku)}, {"sku", Value(sku)}});
            appendRow(db, "catgskus", {{"catnum", Value(int64_t{1})}, {"item", Value(sku)}});
        }
        // Of the nine orders, four are open for export and give six rows: 1001, 1002 and 1007 one
        // each, and 1003 three, for its cup and for groups 1 and 2.
        order(db, 1001, 7, 1, {{"CUP", 2, 0, ""}});
        order(db, 1002, 8, 2, {}, {{"shiptocust", Value(int64_t{9})}});
        // The last line has status D and must count nowhere: group 3 gets no export row or
        // package, and KNIFE falls by 3, not by 4.
        order(db, 1003, 7, 1,
              {{"CUP", 1, 0, ""}, {"KNIFE", 3, 1, "A"}, {"SWORD", 1, 2, ""}, {"KNIFE", 1, 3, "D"}});
        order(db, 1004, 7, 1, {}, {{"fxshipdate", Value(Date(2024, 3, 2))}});
        order(db, 1005, 7, 1, {}, {{"holduntil", Value(Date(2024, 3, 5))}});
        order(db, 1006, 7, 1, {{"CUP", 1, 0, ""}}, {{"odr_status", Value("D")}});
        order(db, 1007, 8, 3, {});
        // Has a ship date and the hold mark in place of a tracking number, but its cup is still in
        // stock. That sets it apart from 1004, whose stock an import must leave alone.
        order(db, 1008, 7, 1, {{"CUP", 1, 0, ""}},
              {{"shphold", Value(true)},
               {"shiptrack", Value(std::string(shipping::kFutureHold))},
               {"fxshipdate", Value(Date(2024, 3, 4))}});
        order(db, 1009, 7, 1, {}, {{"processed", Value(false)}});
        auto datacfg = db.open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        // reseed() does not empty datacfg, so a later seed() finds the row of the first one and
        // must not add a second.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"useerrdbf", Value(true)}, {"comp_crit", Value(int64_t{1})}});
    }

    struct Line {
        const char* item;
        int64_t quanto;
        int64_t saGroup;
        const char* status;
    };
    // `more` overrides the defaults or adds to them, as {"processed", false} does for 1009.
    void order(platform::Database& db, int64_t ordernum, int64_t custnum, int64_t shipvia,
               const std::vector<Line>& lines, const Fields& more = {}) {
        Fields fields = {{"ordernum", Value(ordernum)},        {"custnum", Value(custnum)},
                         {"shipvia", Value(shipvia)},          {"odr_type", Value("S")},
                         {"processed", Value(true)},           {"catnum", Value(int64_t{1})},
                         {"odr_date", Value(Date(2024, 3, 1))}};
        for (const auto& field : more) {
            // The default is removed before the override is appended, so that no column is given
            // twice.
            std::erase_if(fields, [&field](const auto& f) { return f.first == field.first; });
            fields.push_back(field);
        }
        appendRow(db, "orders", fields);
        int64_t n = 0;
        for (const Line& l : lines) {
            appendRow(db, "items",
                      {{"itemnum", Value(ordernum * 10 + ++n)},
                       {"ordernum", Value(ordernum)},
                       {"item", Value(l.item)},
                       {"quanto", Value(l.quanto)},
                       {"sa_group", Value(l.saGroup)},
                       {"it_status", Value(l.status)}});
        }
    }

    // Looks the data set up again on each call. A reference must not be kept across
    // killAtWritesThenImportAgain(), which replaces the store.
    platform::Database& data() { return *store().dataSet("maindata"); }

    // Each call makes a further session and points m_rig at it, so answers queued afterwards go to
    // the newest one. `rigOut` gives a test that needs two sessions the rig of this one.
    core::Session& openSession(SessionRig** rigOut = nullptr) {
        SessionRig& rig = newDataSetSession();
        core::Session& s = *rig.session;
        // An ordinary login. Tests of the support login's extras change it to "QX" and turn
        // debugmode on.
        s.login.lastid = "JOE";
        s.startup.versioncode = m_client;
        // The installation's tables come from originaldir and are opened before the client's
        // switches are selected; datacfg belongs to the data set and comes from datadir.
        for (const char* name : {"switches", "cfg"}) {
            (void)core::OPENTABLE(s, name, s.dataSet.originaldir);
        }
        (void)config::selectClientSwitches(s);
        (void)core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        if (rigOut != nullptr) {
            *rigOut = &rig;
        }
        m_rig = &rig;
        return s;
    }

    // Called before openSession(), so that the session starts with the code already in the row.
    void setDataCode(const std::string& code) {
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        datacfg->replace("data_code", Value(code));
    }

    // Gives on hand and reserved by SKU, for comparing the whole stock in one step.
    std::map<std::string, Counts> stock() {
        std::map<std::string, Counts> all;
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            // The key is trimmed of trailing blanks so that it equals the plain "CUP" of the
            // expected maps.
            all[platform::rtrim(skumast->get("sku").text())] = {skumast->get("onhand").integer(),
                                                                skumast->get("reserved").integer()};
        }
        return all;
    }

    /// Each order's tracking number, ship date text, cost and package count.
    struct Shipped {
        std::string shiptrack;
        std::string fxshipdate;
        std::string shipcost;
        int64_t num_pkgs = 0;
        // Stays false for an order that is still held, even after its tracking number has come in.
        bool completed = false;
        // Compares all five members, so one EXPECT_EQ on an order also catches a change in a field
        // the test was not about.
        friend bool operator==(const Shipped&, const Shipped&) = default;
    };
    // Reads every order, touched or not, so comparing two of these maps also shows a change to an
    // order that should have been left alone.
    std::map<int64_t, Shipped> shipped() {
        std::map<int64_t, Shipped> all;
        auto orders = data().open(*m_registry.find("orders"), "orders");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            const Value& date = orders->get("fxshipdate");
            // An empty ship date becomes an empty text, otherwise it is YYYYMMDD, such as
            // "20240304". Costs are brought to two decimals, so 7.25 and 150 read "7.25" and
            // "150.00".
            all[orders->get("ordernum").integer()] = {
                platform::rtrim(orders->get("shiptrack").text()),
                date.isEmpty() ? std::string() : date.date().toDtos(),
                platform::decimalOf(orders->get("shipcost")).toString(2),
                orders->get("num_pkgs").integer(), orders->get("completed").logical()};
        }
        return all;
    }

    /// The `fdxtknos` rows as "order:tracking" texts.
    std::vector<std::string> packages() {
        std::vector<std::string> all;
        auto fdx = data().open(*m_registry.find("fdxtknos"), "fdxtknos");
        for (fdx->goTop(); !fdx->eof(); fdx->skip()) {
            all.push_back(std::to_string(fdx->get("fd_orderno").integer()) + ":" +
                          platform::rtrim(fdx->get("fd_trackno").text()));
        }
        return all;
    }

    int64_t rowsOf(const std::string& table) {
        auto t = data().open(*m_registry.find(table), table);
        return t->count();
    }

    std::filesystem::path exportFile() const { return m_folder / "export.txt"; }
    std::filesystem::path returnFile() const { return m_folder / "return.txt"; }

    /// Exports all open orders (standard layout, or WindowBook) and answers no to the list.
    int64_t exportAll(core::Session& s, bool windowBook = false) {
        // The answer must be queued before the call, which asks the question itself. A part of the
        // text is enough, so the number of orders in front of it need not be known.
        m_rig->ui.expectYesNo("exported for StarShip", false);
        return shipping::export_to_starship(s, exportFile().string(), {}, windowBook);
    }

    /// Runs the fake peer over the export file.
    void runPeer(const std::vector<std::string>& extra = {}) {
        // The parts are joined by plain spaces and go through the shell, so none of the paths may
        // contain a space.
        std::string command = "python3 " + kPeer.string() + " " + exportFile().string() + " " +
                              returnFile().string() + " " + std::to_string(m_client);
        if (!extra.empty()) {
            command += " --extra";
            for (const std::string& e : extra) {
                command += " " + e;
            }
        }
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    /// Imports the return file, answering yes to import and no to the list.
    bool importReturn(core::Session& s, const std::filesystem::path& file, bool multi = false) {
        m_rig->ui.expectYesNo("records found in the Starship file.", true);
        // With several data sets the run ends in a message with the directory counts instead of
        // the question about the list.
        if (!multi) {
            m_rig->ui.expectYesNo("StarShip Import completed.", false);
        }
        return shipping::importFromStarShip(s, file.string(), false, multi);
    }

    // The fixed clock's day, 03/05/2024, written as the names of the backup files have it:
    // StarShip_03052024.TXT.
    std::string today() const { return "03052024"; }

    /// Puts the seeded rows back as SetUp left them, the packages, exceptions and error log
    /// emptied.
    void reseed() {
        // Includes the exceptions table: a row waiting there from an earlier round would be
        // applied by the next import as well.
        for (const char* name : {"shipmeth", "cust", "skumast", "skus", "catgskus", "orders",
                                 "items", "fdxtknos", "errorlog", "Ship_import_exceptions"}) {
            const platform::TableSchema* schema = m_registry.find(name);
            // Tables that are not registered, or not created in this data set, have nothing to
            // empty.
            if (schema == nullptr || !data().hasTable(*schema)) {
                continue;
            }
            auto table = data().open(*schema, name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
        // Comes last, once the old rows are gone, otherwise each order would be there twice.
        seed(data());
    }

    /// On the seeded rows each time, imports `answer` from the return file in a child
    /// workstation killed at the recorder's write 1, 4 and 9 in turn (`importInChild`
    /// answering its questions yes to import and no to the list), then here imports the
    /// file the kill left and the answer once more with `importHere`. Each order's stock
    /// moves once: CUP by 3, KNIFE by 3 and SWORD by 1.
    void killAtWritesThenImportAgain(
        const std::string& answer,
        const std::function<void(core::Session&, const std::string&)>& importInChild,
        const std::function<bool(core::Session&, const std::filesystem::path&)>& importHere) {
        // Order 1001 takes two cups, and 1003 takes one cup, three knives and one sword: 10 - 3 =
        // 7 for CUP and KNIFE, 10 - 1 = 9 for SWORD. A repeated movement would give lower numbers,
        // a lost one higher.
        const std::map<std::string, Counts> expected = {
            {"CUP", {7, 7}}, {"KNIFE", {7, 7}}, {"SWORD", {9, 9}}};
        // Three kill points interrupt the import at its very first write, among the early ones and
        // further on. Each round starts from fresh rows, so none can hide a fault of the round
        // before.
        for (int killAt : {1, 4, 9}) {
            SCOPED_TRACE(killAt);
            reseed();
            writeFile(returnFile(), answer);
            // This process lets go of its sessions and then of the store they work on before the
            // child opens the same data. m_rig is cleared because its rig is gone with the
            // sessions.
            m_sessions.clear();
            m_rig = nullptr;
            m_store.reset();
            const std::string datadir = m_config.home.string() + "/data/maindata";
            const std::filesystem::path file = returnFile();
            const int outcome = runChildUntilCrashPoint("", [&] {
                // The child builds its own workstation on the same folders, with the clock at the
                // tests' day, so dates and backup names agree with those of the later runs here.
                ChildWorkstation ws(m_registry, m_config,
                                    platform::DateTime(Date(2024, 3, 5), 14, 7, 9), datadir);
                ws.useTempdir();
                ws.session.login.lastid = "JOE";
                ws.session.startup.versioncode = m_client;
                (void)core::OPENTABLE(ws.session, "switches", ws.session.dataSet.originaldir);
                (void)core::OPENTABLE(ws.session, "cfg", ws.session.dataSet.originaldir);
                (void)core::OPENTABLE(ws.session, "datacfg", datadir);
                int writes = 0;
                // The recorder's hook counts the writes. At the chosen one the process kills
                // itself with SIGKILL, which cannot be caught, so no destructor or handler gets to
                // tidy up.
                ws.session.part<shipping::OrderShippedState>().beforeWrite = [&writes,
                                                                              killAt](int) {
                    if (++writes == killAt) {
                        ::kill(::getpid(), SIGKILL);
                    }
                };
                // Both fragments are short enough to fit the StarShip import's questions and the
                // manifest import's, so one child body serves both tests.
                ws.ui.expectYesNo("records found", true);
                ws.ui.expectYesNo("Import completed", false);
                importInChild(ws.session, file.string());
                // Reached only when the import makes fewer writes than killAt; the check of
                // `outcome` then fails instead of passing a run that was never cut short.
                return 0;
            });
            // A new store is needed before anything else, since data(), openSession() and the
            // readers all work through it.
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            EXPECT_EQ(outcome, platform::kKilledAtCrashPoint);
            core::Session& s = openSession();
            // The killed run left the answer in place: run it again, then once more.
            ASSERT_TRUE(importHere(s, file));
            // The finished import has emptied the file, so the answer is written back to make the
            // second run a real repeat.
            writeFile(file, answer);
            ASSERT_TRUE(importHere(s, file));
            EXPECT_EQ(stock(), expected);
        }
    }

    /// The file of the support login's aid `prefix` + the clock's time + ".TXT" in the
    /// workstation's temporary folder.
    std::filesystem::path testReturnFile(core::Session& s, const std::string& prefix) const {
        // 140709 is the clock's 14:07:09. As the clock stands still, each export in a test writes
        // to the same name.
        return std::filesystem::path(s.dataSet.tempdir) / (prefix + "140709.TXT");
    }

    // 0 stands for no special client: references are then empty and rows are matched by order
    // number.
    int m_client = 0;
    std::filesystem::path m_folder;
    // Belongs to the session opened last; null until openSession() has run.
    SessionRig* m_rig = nullptr;
};

// --- the export -----------------------------------------------------------------------------

TEST_P(StarShipTest, ExportWritesTheStandardFile) {
    core::Session& s = openSession();
    // Counts rows, not orders: 1003 gives three of the six. 1004 to 1006, 1008 and 1009 are left
    // out by ship date, hold date, cancellation, hold and missing processing.
    EXPECT_EQ(exportAll(s), 6);
    EXPECT_EQ(readFile(exportFile()), readFile(kData / "starship" / "standard.txt"));
}

TEST_P(StarShipTest, WindowBookTakesOnlyTheCarrierWordUsp) {
    core::Session& s = openSession();
    // Only 1002 goes by "USP"; 1007 with "USPS" must not slip in.
    EXPECT_EQ(exportAll(s, true), 1);
    EXPECT_EQ(readFile(exportFile()), readFile(kData / "starship" / "windowbook.txt"));
}

TEST_P(StarShipTest, TheListOfExportedOrdersIsPreviewedOnYes) {
    core::Session& s = openSession();
    // The full text is queued this time, which also checks the count shown to the user.
    m_rig->ui.expectYesNo("6 DVP Orders exported for StarShip.", true);
    EXPECT_EQ(shipping::export_to_starship(s, exportFile().string(), {}, false), 6);
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "CpsExport");
    ASSERT_EQ(report.records.size(), 6U);
    // Row 1 is order 1002 under its ship-to customer's company. Row 4 is the third row of 1003,
    // the one for ship-alone group 2.
    EXPECT_EQ(report.records[1].get("name").text(), "Ray Co");
    EXPECT_EQ(report.records[4].get("onum_add").integer(), 2);
}

TEST_P(StarShipTest, HoldDateOfTodayPassesOnlyWithTheSwitch) {
    // The switch is set before the session is opened, because openSession() reads the
    // installation's switches.
    setInstallationRow("switches", {{"act_hld_dt", Value(true)}});
    core::Session& s = openSession();
    // The seventh row is 1005, whose hold date equals the clock's day. The search text starts with
    // a line end so that 1005 is found only as the first field of a row.
    EXPECT_EQ(exportAll(s), 7);
    EXPECT_NE(readFile(exportFile()).find("\r\n1005,"), std::string::npos);
}

TEST_P(StarShipTest, DateRangeLeavesOutOlderOrders) {
    core::Session& s = openSession();
    // The question is not asked, because all orders are dated 03/01 and the range holds 03/05
    // alone; clear() then drops the unused answer.
    m_rig->ui.expectYesNo("exported for StarShip", false);
    shipping::StarShipChoices choices;
    choices.exportAll = false;
    choices.startdate = Date(2024, 3, 5);
    choices.enddate = Date(2024, 3, 5);
    EXPECT_EQ(shipping::export_to_starship(s, exportFile().string(), choices, false), 0);
    m_rig->ui.clear();
    EXPECT_FALSE(std::filesystem::exists(exportFile()));
}

TEST_P(StarShipTest, NoOrdersWritesNoFile) {
    core::Session& s = openSession();
    shipping::StarShipChoices choices;
    choices.exportAll = false;
    choices.startdate = Date(2024, 3, 5);
    choices.enddate = Date(2024, 3, 5);
    EXPECT_EQ(shipping::export_to_starship(s, exportFile().string(), choices, false), 0);
    // An empty selection is told to the user, and the return value 0 alone does not say so.
    EXPECT_EQ(m_rig->ui.lastMessage(), "No matching orders found to export.");
    EXPECT_FALSE(std::filesystem::exists(exportFile()));
}

TEST_P(StarShipTest, AFolderThatIsNotThereIsNoValidExportName) {
    core::Session& s = openSession();
    EXPECT_TRUE(shipping::validExportFileName(s, exportFile().string()));
    // A missing folder and a name of blanks are both refused; the file itself need not exist yet.
    EXPECT_FALSE(shipping::validExportFileName(s, (m_folder / "missing" / "x.txt").string()));
    EXPECT_FALSE(shipping::validExportFileName(s, "  "));
}

TEST(StarShipValues, ServiceKeepsTheCarrierWordsPadding) {
    // The carrier is filled to ten characters before the hyphen: "UPS" and seven blanks. The
    // hyphen stays even when the service code is empty.
    EXPECT_EQ(shipping::starshipService("UPS", "GND", 10), "UPS       -GND");
    EXPECT_EQ(shipping::starshipService("FEDEX", "", 10), "FEDEX     -");
}

TEST(StarShipValues, OrderReferencesByClientCode) {
    struct Case {
        int client;
        const char* code;
        int64_t onumAdd;
        const char* expected;
    };
    // Client 53 adds the ship-alone group after a hyphen, but not for group 0. Client 68 puts the
    // trimmed data set code in front and drops the group, so both its cases give AB1234567. Other
    // clients get an empty reference.
    for (const Case& c :
         {Case{53, "", 0, "1234567"}, Case{53, "", 2, "1234567-2"},
          Case{68, " AB ", 0, "AB1234567"}, Case{68, "AB", 2, "AB1234567"}, Case{0, "AB", 2, ""}}) {
        EXPECT_EQ(shipping::starshipReference(c.client, c.code, 1234567, c.onumAdd), c.expected)
            << c.client << " " << c.onumAdd;
    }
}

TEST(StarShipValues, ReturnedReferencesGiveTheirOrder) {
    // The group after the hyphen is cut off, so each package of an order leads back to the same
    // order number.
    EXPECT_EQ(shipping::hyphenReferenceOrder("1234567-2"), 1234567);
    EXPECT_EQ(shipping::hyphenReferenceOrder("1234567"), 1234567);
    struct Case {
        const char* reference;
        bool split;
        int64_t ordernum;
        const char* clientcode;
    };
    // Leading letters are the code and the rest is the order number. A code of seven letters is
    // cut to five, "ABCDE", while ten letters in front make the reference unusable; no code at all
    // is fine.
    for (const Case& c :
         {Case{"AB1234567", true, 1234567, "AB"}, Case{"1234567", true, 1234567, ""},
          Case{"ABCDEFG123", true, 123, "ABCDE"}, Case{"ABCDEFGHIJ1", false, 0, ""}}) {
        int64_t ordernum = 0;
        std::string clientcode;
        EXPECT_EQ(shipping::splitDataSetReference(c.reference, ordernum, clientcode), c.split)
            << c.reference;
        // After a refusal the two output values are not checked, so callers should not rely on
        // them.
        if (c.split) {
            EXPECT_EQ(ordernum, c.ordernum) << c.reference;
            EXPECT_EQ(clientcode, c.clientcode) << c.reference;
        }
    }
}

// --- the import -----------------------------------------------------------------------------

TEST_P(StarShipTest, ThePeersAnswerShipsEachOrderOnce) {
    core::Session& s = openSession();
    EXPECT_EQ(exportAll(s), 6);
    // 1006 and 1008 were not in the export, so the peer is told to answer them too: one is
    // cancelled and has to be refused, the other is packed and held and has to be accepted.
    runPeer({"1006", "1008"});
    ASSERT_TRUE(importReturn(s, returnFile()));
    const std::map<int64_t, Shipped> after = shipped();
    EXPECT_EQ(after.at(1001), (Shipped{"1Z1001", "20240304", "150.00", 1, true}));
    EXPECT_EQ(after.at(1002), (Shipped{"1Z1002", "20240304", "7.25", 1, true}));
    // Three packages: the first number goes into the order itself, the other two, B and C, become
    // fdxtknos rows.
    EXPECT_EQ(after.at(1003), (Shipped{"1Z1003", "20240304", "7.25", 3, true}));
    // Packed and held: the stock moves now, the ship date is kept; still held, so not
    // completed.
    EXPECT_EQ(after.at(1008), (Shipped{"1Z1008", "20240304", "7.25", 1, false}));
    // Cancelled: refused, with an error-log row naming it.
    EXPECT_EQ(after.at(1006), (Shipped{"", "", "0.00", 0, false}));
    EXPECT_EQ(packages(), (std::vector<std::string>{"1003:1Z1003B", "1003:1Z1003C"}));
    // 1001 two cups, 1003 one cup, a knife and a sword, 1008 one cup.
    EXPECT_EQ(stock(), (std::map<std::string, Counts>{
                           {"CUP", {6, 6}}, {"KNIFE", {7, 7}}, {"SWORD", {9, 9}}}));
    auto errorlog = data().open(*m_registry.find("errorlog"), "errorlog");
    bool named = false;
    for (errorlog->goTop(); !errorlog->eof(); errorlog->skip()) {
        // Looks through the whole log, since the refusal need not be its first or only row.
        named = named || errorlog->get("er_message").text().find("1006") != std::string::npos;
    }
    EXPECT_TRUE(named);
    // The import file is left holding one empty line, and today's backup is there.
    EXPECT_EQ(readFile(returnFile()), "\r\n");
    EXPECT_TRUE(std::filesystem::exists(m_folder / ("StarShip_" + today() + ".TXT")));
}

TEST_P(StarShipTest, ImportingTheSameAnswerTwiceChangesNothing) {
    core::Session& s = openSession();
    EXPECT_EQ(exportAll(s), 6);
    runPeer();
    // Kept in memory because a successful import empties the file.
    const std::string answer = readFile(returnFile());
    ASSERT_TRUE(importReturn(s, returnFile()));
    const auto once = shipped();
    const auto stockOnce = stock();
    const auto packagesOnce = packages();
    writeFile(returnFile(), answer);
    ASSERT_TRUE(importReturn(s, returnFile()));
    // The second run must find each order already shipped: no new package rows, no further stock
    // movement and no changed cost.
    EXPECT_EQ(shipped(), once);
    EXPECT_EQ(stock(), stockOnce);
    EXPECT_EQ(packages(), packagesOnce);
}

TEST_P(StarShipTest, AnOrderShippedByHandTakesTheTrackingNumberWithoutMovingStock) {
    core::Session& s = openSession();
    // The row brings 03/04/2024 as its date, but 1004 already has 03/02. Only the missing tracking
    // number is taken, and the date of the shipment made by hand stays.
    writeFile(returnFile(), "1004,,\"TRK4\",,1.5,,,9.5,0,\"20240304\",\"PK\",,\r\n");
    const auto before = stock();
    ASSERT_TRUE(importReturn(s, returnFile()));
    EXPECT_EQ(shipped().at(1004).shiptrack, "TRK4");
    EXPECT_EQ(shipped().at(1004).fxshipdate, "20240302");
    EXPECT_EQ(stock(), before);
}

TEST_P(StarShipTest, RowsWithoutDateOrTrackingTakeTodayAndTheMark) {
    core::Session& s = openSession();
    // Tracking number and ship date are both empty. The import then fills in its own mark and the
    // clock's day, so the order does not stay open.
    writeFile(returnFile(), "1001,,,,1,,,2,0,,,,\r\n");
    ASSERT_TRUE(importReturn(s, returnFile()));
    EXPECT_EQ(shipped().at(1001).shiptrack, "No_#-From StarShip");
    EXPECT_EQ(shipped().at(1001).fxshipdate, "20240305");
}

TEST_P(StarShipTest, AMissingFileSaysSo) {
    core::Session& s = openSession();
    // No questions are queued, as the import has to stop before it asks any.
    EXPECT_FALSE(shipping::importFromStarShip(s, (m_folder / "none.txt").string(), false, false));
    EXPECT_EQ(m_rig->ui.lastMessage(), "StarShip import file not found.");
}

TEST_P(StarShipTest, AnUnbalancedQuoteNamesTheFileAndAppliesNothing) {
    core::Session& s = openSession();
    // The first row is sound and the second lacks a closing quote. The file is refused as a whole,
    // so 1001 stays unshipped and the file keeps its content for another try.
    writeFile(returnFile(),
              "1001,,\"T1\",,1,,,2,0,\"20240304\",,,\r\n"
              "1002,,\"T2,,1,,,2,0,\"20240304\",,,\r\n");
    EXPECT_FALSE(shipping::importFromStarShip(s, returnFile().string(), false, false));
    EXPECT_NE(m_rig->ui.lastMessage().find(returnFile().string()), std::string::npos)
        << m_rig->ui.lastMessage();
    EXPECT_EQ(shipped().at(1001).shiptrack, "");
    EXPECT_NE(readFile(returnFile()), "\r\n");
}

TEST_P(StarShipTest, TheSupportLoginSeesTheStagedRowsAndMayKeepTheFile) {
    core::Session& s = openSession();
    s.login.lastid = "QX";
    s.login.debugmode = true;
    writeFile(returnFile(), "1001,,\"T1\",,1,,,2,0,\"20240304\",,,\r\n");
    int64_t shownRows = 0;
    // Stands in for the user at the staged-rows window: notes the row count and closes it. It
    // serves both windows, and shownRows keeps the count of the later one.
    const auto browse = [&shownRows](shipping::StarShipStagedRows& grid) {
        shownRows = static_cast<int64_t>(grid.rowCount());
        grid.close();
    };
    // The queue follows the run: the rows as read, the question whether to import, the rows
    // afterwards, the question about the list and, last, whether to delete the file.
    m_rig->screens.expectForm<shipping::StarShipStagedRows>(browse);
    m_rig->ui.expectYesNo("records found in the Starship file.", true);
    m_rig->screens.expectForm<shipping::StarShipStagedRows>(browse);
    m_rig->ui.expectYesNo("StarShip Import completed.", false);
    m_rig->ui.expectYesNo("Delete the StarShip import file?", false);
    ASSERT_TRUE(shipping::importFromStarShip(s, returnFile().string(), false, false));
    EXPECT_EQ(shownRows, 1);
    EXPECT_EQ(shipped().at(1001).shiptrack, "T1");
    // The answer no leaves the file unchanged, where an ordinary login finds it emptied.
    EXPECT_NE(readFile(returnFile()), "\r\n");
}

TEST_P(StarShipTest, AFileOfTitlesOnlySaysNoRecords) {
    core::Session& s = openSession();
    // Neither the title line nor the blank line counts as a record, so there is nothing to ask
    // about.
    writeFile(returnFile(), "ordernum,onum2,trackingno\r\n\r\n");
    EXPECT_FALSE(shipping::importFromStarShip(s, returnFile().string(), false, false));
    EXPECT_EQ(m_rig->ui.lastMessage(), "No records found in Starship file.");
}

TEST_P(StarShipTest, TheShipMethodFollowsTheCarrierCodeWhenSet) {
    auto settings = data().open(*m_registry.find("settings_starship"), "settings_starship");
    settings->goTop();
    // A new data set may have no settings row yet; one is added before the field can be set.
    if (settings->eof()) {
        (void)settings->appendBlank();
    }
    settings->replace("updt_shvia", Value(true));
    core::Session& s = openSession();
    // The seventh column holds the ship method's code. FX2 is method 4, so 1001 changes from 1 to
    // 4 and gets a line in its history. NONE matches no method, so 1002 keeps 2 and an empty
    // history, but is shipped all the same.
    writeFile(returnFile(),
              "1001,,\"T1\",,1,,\"FX2\",2,0,\"20240304\",,,\r\n"
              "1002,,\"T2\",,1,,\"NONE\",2,0,\"20240304\",,,\r\n");
    ASSERT_TRUE(importReturn(s, returnFile()));
    auto orders = data().open(*m_registry.find("orders"), "orders");
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const int64_t n = orders->get("ordernum").integer();
        const std::string history = orders->get("odrstatus").text();
        if (n == 1001) {
            EXPECT_EQ(orders->get("shipvia").integer(), 4);
            EXPECT_NE(history.find(":  The SHIPVIA field was changed from 1 to 4 by the Starship "
                                   "import."),
                      std::string::npos);
        } else if (n == 1002) {
            EXPECT_EQ(orders->get("shipvia").integer(), 2);
            EXPECT_EQ(history, "");
        }
    }
}

TEST_P(StarShipTest, ALockedCustomerWaitsForTheNextImportAndIsAppliedOnce) {
    SessionRig* otherRig = nullptr;
    // The second workstation, opened first so that m_rig ends up on the importing session `s`.
    core::Session& other = openSession(&otherRig);
    Table* cust = core::dataSetTable(other, "cust", "custnum");
    ASSERT_NE(cust, nullptr);
    // The lock applies to the record the table stands on, so customer 8 has to be found first.
    ASSERT_TRUE(cust->seek(Value(int64_t{8}), platform::SeekMode::Exact));
    ASSERT_TRUE(core::Locked(other, *cust, 1));
    core::Session& s = openSession();
    writeFile(returnFile(),
              "1002,,\"T2\",,1,,,2,0,\"20240304\",,,\r\n"
              "1001,,\"T1\",,1,,,2,0,\"20240304\",,,\r\n");
    ASSERT_TRUE(importReturn(s, returnFile()));
    // Customer 8's order 1002 is put aside as an exception, while the next row still goes through:
    // one locked record does not stop the file.
    EXPECT_EQ(shipped().at(1002).shiptrack, "");
    EXPECT_EQ(shipped().at(1001).shiptrack, "T1");
    EXPECT_EQ(rowsOf("Ship_import_exceptions"), 1);
    // Needed before the next import, because 1007 in the new file belongs to customer 8 as well.
    core::QX_Unlock_All(other);

    // The file names 1007 only. That 1002 ships too shows it was taken from the exceptions table.
    writeFile(returnFile(), "1007,,\"T7\",,1,,,2,0,\"20240304\",,,\r\n");
    ASSERT_TRUE(importReturn(s, returnFile()));
    EXPECT_EQ(shipped().at(1002).shiptrack, "T2");
    EXPECT_EQ(shipped().at(1007).shiptrack, "T7");
    auto exceptions =
        data().open(*m_registry.find("Ship_import_exceptions"), "Ship_import_exceptions");
    exceptions->goTop();
    ASSERT_FALSE(exceptions->eof());
    // The row is kept and marked as done instead of being deleted, and the mark keeps a later
    // import from applying it again.
    EXPECT_TRUE(exceptions->get("imp_comp").logical());
    EXPECT_EQ(platform::rtrim(exceptions->get("comments").text()),
              " Could not lock customer record");
    EXPECT_EQ(rowsOf("Ship_import_exceptions"), 1);

    // A third import takes nothing back again.
    writeFile(returnFile(), "1002,,\"T2\",,1,,,2,0,\"20240304\",,,\r\n");
    ASSERT_TRUE(importReturn(s, returnFile()));
    EXPECT_EQ(rowsOf("Ship_import_exceptions"), 1);
    EXPECT_TRUE(packages().empty());
}

TEST_P(StarShipTest, AKilledImportRunAgainMovesEachOrdersStockOnce) {
    {
        // The session is used only inside this block; killAtWritesThenImportAgain() closes all
        // sessions, and `s` would then refer to nothing.
        core::Session& s = openSession();
        EXPECT_EQ(exportAll(s), 6);
        runPeer();
    }
    killAtWritesThenImportAgain(
        readFile(returnFile()),
        [](core::Session& s, const std::string& file) {
            (void)shipping::importFromStarShip(s, file, false, false);
        },
        [this](core::Session& s, const std::filesystem::path& file) {
            return importReturn(s, file);
        });
    // Looks at the state after the last round, killed at write 9 and imported twice more: still
    // two package rows and three packages, not a multiple of them.
    EXPECT_EQ(packages(), (std::vector<std::string>{"1003:1Z1003B", "1003:1Z1003C"}));
    EXPECT_EQ(shipped().at(1003).num_pkgs, 3);
}

// --- the shipping-manifest screen -----------------------------------------------------------

TEST_P(StarShipTest, TheManifestSettingsRowIsMadeAndTheFormatKept) {
    core::Session& s = openSession();
    {
        shipping::ShipManifestScreen screen(s);
        EXPECT_FALSE(screen.format().has_value());
        EXPECT_EQ(screen.exportFileName(), "");
        // Without a file name the export is refused, and the focus goes to the button where a name
        // can be chosen.
        EXPECT_EQ(screen.createFile(), 0);
        EXPECT_EQ(m_rig->ui.lastMessage(), std::string(shipping::kInvalidExportFileText));
        EXPECT_EQ(screen.focus(), shipping::ShippingInterfaceScreen::Focus::SaveExportAs);
        screen.setFormat(shipping::ManifestFormat::Stamps);
        m_rig->ui.expectSaveFile(exportFile().string(), "Starship CPS File:");
        screen.saveExportAs();
        screen.exit();
    }
    EXPECT_EQ(rowsOf("settings_shipping"), 1);
    // A second screen starts from the stored row, so its values show that the choices were saved
    // and not just held by the first screen.
    shipping::ShipManifestScreen again(s);
    EXPECT_EQ(again.format(), shipping::ManifestFormat::Stamps);
    EXPECT_EQ(again.exportFileName(), exportFile().string());
}

TEST_P(StarShipTest, TheManifestFileFollowsItsFormat) {
    // Gives the Generic format its columns. The blanks around filler1 must be ignored, and filler1
    // itself still takes up a column in the file.
    appendRow(data(), "Ship_files_field_layouts",
              {{"carrier", Value("Generic")}, {"expfields", Value("ordernum, filler1 ,name")}});
    struct Case {
        shipping::ManifestFormat format;
        bool uspsOnly;
        const char* golden;
        int64_t rows;
    };
    core::Session& s = openSession();
    for (const Case& c :
         {Case{shipping::ManifestFormat::Endicia, false, "manifest_endicia.txt", 6},
          Case{shipping::ManifestFormat::Stamps, true, "manifest_stamps_usps.txt", 1},
          Case{shipping::ManifestFormat::WindowBook, false, "manifest_windowbook.txt", 6},
          Case{shipping::ManifestFormat::Generic, false, "manifest_generic_filler.txt", 6}}) {
        SCOPED_TRACE(c.golden);
        // The format is a stored setting that exportManifest() looks up, not an argument, so it is
        // written anew in each round. The same export file is used throughout, so each export has
        // to replace the one before.
        shipping::writeManifestSetting(s, "fileformat", shipping::manifestFormatCaption(c.format));
        m_rig->ui.expectYesNo(" orders exported for Shipment.", false);
        EXPECT_EQ(shipping::exportManifest(s, exportFile().string(), {}, c.uspsOnly), c.rows);
        EXPECT_EQ(readFile(exportFile()), readFile(kData / "starship" / c.golden));
    }
}

TEST_P(StarShipTest, WithoutAFormatTheManifestSaysSwitchNotFound) {
    core::Session& s = openSession();
    // No format has been stored, so the export stops before creating a file.
    EXPECT_EQ(shipping::exportManifest(s, exportFile().string(), {}, false), 0);
    EXPECT_EQ(m_rig->ui.lastMessage(), "Switch not found");
    EXPECT_FALSE(std::filesystem::exists(exportFile()));
    writeFile(returnFile(), "1001,\"X\",1,1,20240304\r\n");
    EXPECT_FALSE(shipping::importManifest(s, returnFile().string()));
    const std::vector<std::string> shown = m_rig->ui.messages(platform::MessageKind::Message);
    // Guards the index below: size() is unsigned, and size() - 2 would wrap round for a shorter
    // list.
    ASSERT_GE(shown.size(), 2U);
    // The import shows two messages in a row, so the last two are checked: first the cause, then
    // that no records were found.
    EXPECT_EQ(shown[shown.size() - 2], "Error! Format not found...");
    EXPECT_EQ(shown.back(), "No records found in Ship file.");
    EXPECT_EQ(shipped().at(1001).shiptrack, "");
}

TEST_P(StarShipTest, AnEndiciaReturnWithTitlesAppliesByOrderNumberAndKeepsItsBackup) {
    core::Session& s = openSession();
    shipping::writeManifestSetting(s, "fileformat", "endicia");
    // Works on a copy, because the import empties the file it reads.
    writeFile(returnFile(), readFile(kData / "starship" / "manifest_endicia_return.txt"));
    // The title line is not among the three records counted.
    m_rig->ui.expectYesNo("3 records found in the Ship file.", true);
    m_rig->ui.expectYesNo("Ship Import completed.", false);
    ASSERT_TRUE(shipping::importManifest(s, returnFile().string()));
    EXPECT_EQ(shipped().at(1001), (Shipped{"EN1", "20240304", "4.50", 1, true}));
    EXPECT_EQ(shipped().at(1007), (Shipped{"EN7", "20240305", "3.00", 1, true}));
    // The backup is compared with its own expected file, not with the returned one.
    EXPECT_EQ(readFile(m_folder / ("Ship_" + today() + ".TXT")),
              readFile(kData / "starship" / "manifest_endicia_backup.txt"));
    EXPECT_EQ(readFile(returnFile()), "\r\n");
}

TEST_P(StarShipTest, AStampsReturnDropsLinesWithoutAnOrder) {
    core::Session& s = openSession();
    shipping::writeManifestSetting(s, "fileformat", "Stamps.com");
    // The title line has no order number and is dropped, which leaves one record to ask about.
    writeFile(returnFile(),
              "ordernum,trackingno,weight,shipcost,shipdate\r\n"
              "1002,\"ST2\",1,2.5,20240303\r\n");
    m_rig->ui.expectYesNo("1 records found in the Ship file.", true);
    m_rig->ui.expectYesNo("Ship Import completed.", false);
    ASSERT_TRUE(shipping::importManifest(s, returnFile().string()));
    EXPECT_EQ(shipped().at(1002).fxshipdate, "20240303");
}

// The support login's aids: a yes opens the written file; the test return file carries a
// line of empty answers for each exported row, under the header line.
TEST_P(StarShipTest, TheSupportLoginMayOpenTheManifestAndGetsItsTestReturnFile) {
    core::Session& s = openSession();
    s.login.lastid = "QX";
    s.login.debugmode = true;
    shipping::writeManifestSetting(s, "fileformat", "endicia");
    std::vector<std::filesystem::path> opened;
    // Records the path instead of starting a text viewer, so the test can tell whether the file
    // would have been opened.
    s.part<shipping::ManifestState>().openTextFile = [&opened](const std::filesystem::path& p) {
        opened.push_back(p);
    };
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        opened.clear();
        // With the clock standing still, both rounds use one file name. Removing it makes sure
        // that the file read below comes from this round's export.
        std::filesystem::remove(testReturnFile(s, "ship_test_import_file_"));
        // The question about opening the file comes before the one about the list.
        m_rig->ui.expectYesNo(std::string(shipping::kOpenExportFileQuestion), open);
        m_rig->ui.expectYesNo(" orders exported for Shipment.", false);
        EXPECT_EQ(shipping::exportManifest(s, exportFile().string(), {}, false), 6);
        EXPECT_EQ(opened, open ? std::vector<std::filesystem::path>{exportFile()}
                               : std::vector<std::filesystem::path>{});
        EXPECT_EQ(readFile(testReturnFile(s, "ship_test_import_file_")),
                  readFile(kData / "starship" / "manifest_test_return.txt"));
    }
    // Another login gets neither.
    s.login.lastid = "JOE";
    // debugmode is still on here, so the login id alone takes the extras away. The file of the
    // last round is removed first, or the check that none is written would fail.
    std::filesystem::remove(testReturnFile(s, "ship_test_import_file_"));
    m_rig->ui.expectYesNo(" orders exported for Shipment.", false);
    EXPECT_EQ(shipping::exportManifest(s, exportFile().string(), {}, false), 6);
    EXPECT_FALSE(std::filesystem::exists(testReturnFile(s, "ship_test_import_file_")));
}

TEST_P(StarShipTest, AKilledManifestImportRunAgainMovesEachOrdersStockOnce) {
    {
        core::Session& s = openSession();
        // Stored in the data set, so the setting outlives this session and is there for the child
        // as well as the runs after it.
        shipping::writeManifestSetting(s, "fileformat", "endicia");
    }
    killAtWritesThenImportAgain(
        readFile(kData / "starship" / "manifest_kill_return.txt"),
        [](core::Session& s, const std::string& file) { (void)shipping::importManifest(s, file); },
        [this](core::Session& s, const std::filesystem::path& file) {
            // Queued on each call, as this runs twice per kill point and each import uses up its
            // two answers.
            m_rig->ui.expectYesNo("records found in the Ship file.", true);
            m_rig->ui.expectYesNo("Ship Import completed.", false);
            return shipping::importManifest(s, file.string());
        });
    // The answer gives 1003 two packages: EN3 on the order and EN3B as a package row, hence
    // num_pkgs 2. Order 1007 has no lines and moves no stock, so the expected stock is the same as
    // in the StarShip test.
    EXPECT_EQ(packages(), std::vector<std::string>{"1003:EN3B"});
    EXPECT_EQ(shipped().at(1001).shiptrack, "EN1");
    EXPECT_EQ(shipped().at(1003).shiptrack, "EN3");
    EXPECT_EQ(shipped().at(1003).num_pkgs, 2);
    EXPECT_EQ(shipped().at(1007).shiptrack, "EN7");
}

// The support login's Map Fields: the field listing is written and opened; with layout rows
// the edit window opens on the format's row (added when it has none), Save writes the
// carrier and the list the next export follows, Cancel writes nothing. An empty layout table
// gets no row and no window; another login gets nothing.
TEST_P(StarShipTest, MapFieldsListsTheFieldsAndEditsTheFormatsLayoutRow) {
    core::Session& s = openSession();
    s.login.lastid = "QX";
    s.login.debugmode = true;
    shipping::ShipManifestScreen screen(s);
    std::vector<std::filesystem::path> opened;
    screen.setTextFileOpener([&opened](const std::filesystem::path& p) { opened.push_back(p); });
    screen.setFormat(shipping::ManifestFormat::Stamps);
    const std::string stamps(shipping::manifestFormatCaption(shipping::ManifestFormat::Stamps));

    // True asks for the export side and false for the import side. With an empty layout table only
    // the listing is written and opened.
    screen.mapFieldsFor(true);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].filename(), "export_shipping_file_format.txt");
    const std::string exportListing = readFile(opened[0]);
    // Each listed line has the field's name filled with blanks, its type and its width.
    EXPECT_NE(exportListing.find("\r\nfiller1     C 15\r\n"), std::string::npos) << exportListing;
    EXPECT_EQ(rowsOf("Ship_files_field_layouts"), 0);
    EXPECT_TRUE(m_rig->screens.shown.empty());

    // Any row makes the table count as in use, even one of another format. Stamps has none of its
    // own, so opening the window adds it, and the count becomes 2.
    appendRow(data(), "Ship_files_field_layouts",
              {{"carrier", Value("generic")}, {"expfields", Value("ordernum")}});
    m_rig->screens.expectForm<shipping::ManifestFieldsEdit>(
        [&](shipping::ManifestFieldsEdit& edit) {
            EXPECT_TRUE(edit.exportSide());
            EXPECT_EQ(edit.fieldsCaption(), "Export Fields");
            EXPECT_EQ(edit.carrier(), stamps);
            EXPECT_EQ(edit.fields(), "");
            edit.setFields("ordernum, name");
            edit.save();
        });
    screen.mapFieldsFor(true);
    EXPECT_EQ(rowsOf("Ship_files_field_layouts"), 2);
    // The saved text "ordernum, name" comes back as two column names without the blank after the
    // comma.
    EXPECT_EQ(shipping::manifestExportColumns(s, shipping::ManifestFormat::Stamps),
              (std::vector<std::string>{"ordernum", "name"}));

    opened.clear();
    m_rig->screens.expectForm<shipping::ManifestFieldsEdit>(
        [&](shipping::ManifestFieldsEdit& edit) {
            EXPECT_FALSE(edit.exportSide());
            EXPECT_EQ(edit.fieldsCaption(), "Import Fields");
            EXPECT_EQ(edit.carrier(), stamps);
            // Both fields are changed before Cancel, so the checks below would notice if either
            // was written.
            edit.setCarrier("Changed");
            edit.setFields("ordernum,trackingno");
            edit.cancel();
        });
    screen.mapFieldsFor(false);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].filename(), "import_shipping_file_format.txt");
    EXPECT_NE(readFile(opened[0]).find("\r\nfiller5     C 10\r\n"), std::string::npos);
    // The Stamps row already exists, so no third one is added this time.
    EXPECT_EQ(rowsOf("Ship_files_field_layouts"), 2);
    auto layouts =
        data().open(*m_registry.find("Ship_files_field_layouts"), "Ship_files_field_layouts");
    // The Stamps row was added after the generic one and is therefore the last.
    layouts->goBottom();
    EXPECT_EQ(platform::rtrim(layouts->get("carrier").text()), stamps);
    EXPECT_EQ(platform::textOf(layouts->get("impfields")), "");
    EXPECT_TRUE(m_rig->screens.done());

    s.login.lastid = "JOE";
    opened.clear();
    screen.mapFieldsFor(true);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(rowsOf("Ship_files_field_layouts"), 2);
}

// --- the StarShip screen --------------------------------------------------------------------

TEST_P(StarShipTest, TheScreensControlsFollowTheirBoxes) {
    core::Session& s = openSession();
    shipping::StarShipScreen screen(s);
    EXPECT_TRUE(screen.exportAll());
    // The dates matter only when not everything is exported, so they are disabled while that box
    // is ticked.
    EXPECT_FALSE(screen.datesEnabled());
    EXPECT_EQ(screen.dateRange(), "Month To Date");
    EXPECT_EQ(screen.startDate(), Date(2024, 3, 1));
    screen.setExportAll(false);
    EXPECT_TRUE(screen.datesEnabled());
    screen.setDateRange("Today");
    EXPECT_EQ(screen.startDate(), Date(2024, 3, 5));
    // Changing a date by hand leaves the named range and turns it into Custom, even though 03/01
    // is also the start of Month To Date.
    screen.setStartDate(Date(2024, 3, 1));
    EXPECT_EQ(screen.dateRange(), "Custom");
    screen.setWindowBook(true);
    // Choosing several data sets takes the WindowBook tick away and locks its box. Unticking it
    // frees the box again.
    screen.setMultipleDataSets(true);
    EXPECT_FALSE(screen.windowBook());
    EXPECT_FALSE(screen.windowBookEnabled());
    screen.setMultipleDataSets(false);
    EXPECT_TRUE(screen.windowBookEnabled());
    // The export's question; a no writes nothing.
    m_rig->ui.expectSaveFile(exportFile().string(), "Starship CPS File:");
    // A file name is chosen first, because without one the export would not get as far as its
    // question.
    screen.saveExportAs();
    m_rig->ui.expectYesNo("Export Orders to Starship?", false);
    EXPECT_EQ(screen.exportToStarship(), 0);
    EXPECT_FALSE(std::filesystem::exists(exportFile()));
}

TEST_P(StarShipTest, AChosenImportFileMayBecomeTheDefault) {
    core::Session& s = openSession();
    shipping::StarShipScreen screen(s);
    const std::string chosen = (m_folder / "answer.txt").string();
    m_rig->ui.expectOpenFile(chosen, "Star Ship File");
    // A yes also stores the path in cfg as fromcps, replacing the one SetUp() put there; the
    // screen itself takes the file either way.
    m_rig->ui.expectYesNo(" Make this file the default? ", true);
    screen.chooseImportFile();
    EXPECT_EQ(screen.importFileName(), chosen);
    EXPECT_EQ(config::rowText(s, "cfg", "fromcps"), chosen);
    // Ninety characters are too many for the stored name. No answer about the default is queued,
    // as the name has to be refused before that question.
    m_rig->ui.expectOpenFile(std::string(90, 'x'), "Star Ship File");
    screen.chooseImportFile();
    EXPECT_EQ(m_rig->ui.lastMessage(), std::string(shipping::kFileNameTooLongText));
}

TEST_P(StarShipTest, TheSettingsScreenKeepsThreeCapitals) {
    core::Session& s = openSession();
    {
        shipping::StarShipSettings settings(s);
        EXPECT_TRUE(settings.updateShipViaEnabled());
        // The input is turned into capitals and cut to three characters.
        settings.setClientCode("abcd");
        EXPECT_EQ(settings.clientCode(), "ABC");
        settings.setUpdateShipVia(true);
        settings.save();
        EXPECT_TRUE(settings.closed());
    }
    // Read through a new object, so the values must come from the saved settings.
    shipping::StarShipSettings again(s);
    EXPECT_EQ(again.clientCode(), "ABC");
    EXPECT_TRUE(again.updateShipVia());
}

QUORVANE_INSTANTIATE_ENGINES(StarShipTest);

// --- client codes 53 and 68 -----------------------------------------------------------------

class StarShipClient53Test : public StarShipTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp(), which passes the code on to the installation;
        // openSession() and runPeer() use it later.
        m_client = 53;
        StarShipTest::SetUp();
    }
};

// The support login's test return file holds each exported reference with empty answers, in
// the columns client 53's returned file is read by: imported, it marks the orders without a
// tracking number.
TEST_P(StarShipClient53Test, TheSupportLoginsTestReturnFileIsReadBack) {
    core::Session& s = openSession();
    s.login.lastid = "QX";
    s.login.debugmode = true;
    EXPECT_EQ(exportAll(s), 6);
    const std::filesystem::path written = testReturnFile(s, "starship_test_import_file_");
    EXPECT_EQ(readFile(written), readFile(kData / "starship" / "client53_test_return.txt"));
    // The file is written only for the support login, but imported as an ordinary one, since "QX"
    // would bring up the staged-rows windows and the question about deleting.
    s.login.lastid = "JOE";
    ASSERT_TRUE(importReturn(s, written));
    // The answers in the file are empty, so the orders are shipped with the mark for a missing
    // number.
    EXPECT_EQ(shipped().at(1001).shiptrack, std::string(shipping::kStarShipNoTracking));
    EXPECT_EQ(shipped().at(1007).shiptrack, std::string(shipping::kStarShipNoTracking));
    EXPECT_EQ(readFile(written), "\r\n");
}

TEST_P(StarShipClient53Test, ReferencesCarryTheShipAloneGroupAndComeBack) {
    core::Session& s = openSession();
    EXPECT_EQ(exportAll(s), 6);
    EXPECT_EQ(readFile(exportFile()), readFile(kData / "starship" / "client53.txt"));
    runPeer();
    ASSERT_TRUE(importReturn(s, returnFile()));
    // The three references of 1003, one plain and two with a group, all come back to one order:
    // the first number is stored on it, the others as packages.
    EXPECT_EQ(shipped().at(1003).shiptrack, "1Z1003");
    EXPECT_EQ(packages(), (std::vector<std::string>{"1003:1Z1003B", "1003:1Z1003C"}));
    EXPECT_EQ(shipped().at(1001), (Shipped{"1Z1001", "20240304", "150.00", 1, true}));
}

QUORVANE_INSTANTIATE_ENGINES(StarShipClient53Test);

// For client 68 the data set's code is part of each reference, so the same order number can be
// used in several data sets.
class StarShipClient68Test : public StarShipTest {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp(), which already uses it.
        m_client = 68;
        StarShipTest::SetUp();
    }
};

TEST_P(StarShipClient68Test, AnEmptyDataSetCodeStopsBeforeAnyFile) {
    // An older export is in place to show that the refusal comes before the file is opened for
    // writing: its content must survive.
    writeFile(exportFile(), "old\r\n");
    core::Session& s = openSession();
    EXPECT_EQ(shipping::export_to_starship(s, exportFile().string(), {}, false), 0);
    EXPECT_EQ(m_rig->ui.lastMessage(), std::string(shipping::kNoDataSetCodeText));
    EXPECT_EQ(readFile(exportFile()), "old\r\n");
}

TEST_P(StarShipClient68Test, TheDataSetCodeLeadsAndOnlyItsRowsApply) {
    setDataCode("AB");
    core::Session& s = openSession();
    EXPECT_EQ(exportAll(s), 6);
    EXPECT_EQ(readFile(exportFile()), readFile(kData / "starship" / "client68.txt"));
    runPeer();
    // A row of another data set's code is left alone.
    std::string answer = readFile(returnFile());
    // The first column names order 1007, but the reference says CD. The code decides, so 1007
    // keeps the number 1Z1007 from its own AB row and does not get 1ZX.
    answer +=
        "\"1007\",\"\",\"CD1007\",\"1ZX\",\"5\",\"1\",\"\",\"\",\"1\",\"0\",\"03/04/2024\",\"\","
        "\"\",\"\",\"\"\r\n";
    writeFile(returnFile(), answer);
    ASSERT_TRUE(importReturn(s, returnFile()));
    EXPECT_EQ(shipped().at(1001), (Shipped{"1Z1001", "20240304", "150.00", 1, true}));
    EXPECT_EQ(shipped().at(1007).shiptrack, "1Z1007");
    // The backup, read again as client 68's file, applies nothing twice.
    const auto once = shipped();
    const auto stockOnce = stock();
    const std::filesystem::path backup = m_folder / ("StarShip_" + today() + ".TXT");
    ASSERT_TRUE(std::filesystem::exists(backup)) << backup;
    const std::string copy = readFile(backup);
    // A backup line is laid out differently from a returned one and ends with the data set code;
    // the import has to read both forms.
    EXPECT_NE(copy.find("1001,1001,\"AB1001\",\"1Z1001\",\"5\",2.50,\"\",\"UPSG\",150.00,0.00,"
                        "\"03/04/2024\",\"PK1\",20240304,,\"AB\"\r\n"),
              std::string::npos)
        << copy;
    // Importing the backup finds the orders shipped already, so neither orders nor stock may
    // change.
    ASSERT_TRUE(importReturn(s, backup));
    EXPECT_EQ(shipped(), once);
    EXPECT_EQ(stock(), stockOnce);
}

TEST_P(StarShipClient68Test, SeveralDataSetsTakeTheirOwnRowsAndTheFirstIsOpenAgain) {
    platform::Database& second = fullDataSet("second");
    platform::Database& third = fullDataSet("third");
    // All three data sets hold the same order numbers, so a row applied in the wrong one would
    // still find its order there.
    seed(second);
    seed(third);
    const std::string home = m_config.home.string() + "/data/";
    // The datasets rows tie each code to a folder. The import finds the data set for a reference
    // through them.
    appendRow(store().installation(), "datasets",
              {{"setname", Value("Second")},
               {"directory", Value(home + "second")},
               {"data_code", Value("AB")},
               {"active", Value(true)}});
    appendRow(store().installation(), "datasets",
              {{"setname", Value("Third")},
               {"directory", Value(home + "third")},
               {"data_code", Value("CD")},
               {"active", Value(true)}});
    core::Session& s = openSession();
    // The first two columns are 0, so the order can only come from the reference. AB and CD each
    // lead to a data set; ZZ belongs to none and has to be skipped.
    writeFile(returnFile(),
              "0,0,\"AB1001\",\"T-AB\",\"\",1,\"\",\"\",2,0,\"03/04/2024\",\"\",,,\"\"\r\n"
              "0,0,\"CD1002\",\"T-CD\",\"\",1,\"\",\"\",2,0,\"03/04/2024\",\"\",,,\"\"\r\n"
              "0,0,\"ZZ1003\",\"T-ZZ\",\"\",1,\"\",\"\",2,0,\"03/04/2024\",\"\",,,\"\"\r\n");
    // One answer is enough, as a run over several data sets ends with the message checked below.
    m_rig->ui.expectYesNo("3 records found in the Starship file.", true);
    ASSERT_TRUE(shipping::importFromStarShip(s, returnFile().string(), false, true));
    EXPECT_NE(m_rig->ui.lastMessage().find("# of Directories Updated:  2\r# of Directories Skipped "
                                           "(Data sets with same code):  0\r# of Directories "
                                           "Skipped (Data set not found using code):  1"),
              std::string::npos)
        << m_rig->ui.lastMessage();
    const auto shipTrack = [this](platform::Database& db, int64_t ordernum) {
        auto orders = db.open(*m_registry.find("orders"), "orders");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return platform::rtrim(orders->get("shiptrack").text());
            }
        }
        // A missing order gives "?", so it cannot be mistaken for one whose tracking number is
        // empty.
        return std::string("?");
    };
    EXPECT_EQ(shipTrack(second, 1001), "T-AB");
    EXPECT_EQ(shipTrack(third, 1002), "T-CD");
    // The starting data set also has orders 1001 and 1003, but its code is empty, so no row may
    // reach it.
    EXPECT_EQ(shipTrack(data(), 1001), "");
    EXPECT_EQ(shipTrack(data(), 1003), "");
    // seed() leaves this field unset; the import has copied the code over from the datasets row.
    EXPECT_EQ(firstRowValue(second, "datacfg", "data_code").text(), "AB");
    // The screen's own data set is open again.
    Table* orders = s.area("orders");
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(orders->setOrder("ordernum"));
    ASSERT_TRUE(orders->seek(Value(int64_t{1001}), platform::SeekMode::Exact));
    EXPECT_EQ(platform::rtrim(orders->get("shiptrack").text()), "");
    // The same check for the settings: the session reads its own empty code again, not AB or CD.
    EXPECT_EQ(config::rowText(s, "datacfg", "data_code"), "");
    // The import file is left as it was.
    EXPECT_NE(readFile(returnFile()), "\r\n");
}

// Each fixture class needs its own line here, or its TEST_P cases would have no parameters to run
// with.
QUORVANE_INSTANTIATE_ENGINES(StarShipClient68Test);

}  // namespace
}  // namespace quorvane::testing
