#include "app/open_data.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/schema_catalog.h"
#include "config/data_sets.h"
#include "core/table_open.h"
#include "inventory/sku_work_tables.h"
#include "maintenance/new_data_set.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Database;
using platform::Date;
using platform::DateTime;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// The tables the opening creates when an older data set lacks them (client tables aside).
const std::vector<std::string> kSettingsTables = {
    "settings_ccbatch",  "settings_import_orders", "settings_replenishment_clubs",
    "settings_starship", "settings_merge_purge",   "settings_batch_printing",
};
const std::vector<std::string> kLogTables = {
    "reasons_for_refund_and_zv_orders",
    "bo_release_log",
    "form_settings",
    "exp2dvp_exceptions",
    "Drop_Shipment_Log",
    "Inventory_Log",
    "replenishment_club_exceptions",
    "orders_more_fields",
};
const std::vector<std::string> kClientTables = {"orders_with_declined_cc", "orders_kbt_marketing",
                                                "merchant_accounts", "orders_ruddock"};

// Every table the opening leaves open under its own name (SQL mode and snapshot aside).
const std::vector<std::string> kOpenedTables = {
    "local_cfg",
    "logins",
    "cfg",
    "manual",
    "zipcodes",
    "datasets",
    "look_and_feel_default_settings",
    "cpstypes",
    "switches",
    "datacfg",
    "cust",
    "orders",
    "items",
    "adverts",
    "skus",
    "skumast",
    "payments",
    "source",
    "country",
    "salestax",
    "saledept",
    "ocords",
    "orvello",
    "orvlcust",
    "itemlots",
    "recnos",
    "custdups",
    "custcmts",
    "dailyspc",
    "fdxtknos",
    "giftcert",
    "crosssll",
    "cskeywd",
    "miscbtch",
    "bom",
    "demograf",
    "advrtsku",
    "webshipv",
    "vendor",
    "porders",
    "poitems",
    "orders_to_check",
    "exp2dvp",
    "import_orders_programs",
    "yahoo_shipmeth",
    "import_orders_batches",
    "terms",
    "catalogs_sent_to_custs",
    "customer_purchase_types",
    "ticklers",
    "payment_on_account",
    "export_orders_programs",
    "export_orders_batches",
    "quickbooks_accounts",
    "close_po_reasons",
    "demographic_options",
    "demographics",
    "inventory",
    "potential_duplicates",
    "not_duplicates",
    "revision_history",
    "warehouse_locations",
    "warehouses",
    "catalogs",
    "clubs",
    "clubitem",
    "clubinfo",
    "skumast_more_data",
    "invoice_batches",
    "invoice_batches_info",
    "skus_sold",
    "purchase_order_batches",
    "purchase_order_batches_info",
    "coupons",
    "shipmeth",
    "Export_Shipped_Orders_Batches",
    "Exported_Shipped_Orders",
    "cc_processors",
    "settings_ccbatch",
    "settings_import_orders",
    "settings_replenishment_clubs",
    "reasons_for_refund_and_zv_orders",
    "bo_release_log",
    "form_settings",
    "exp2dvp_exceptions",
    "salestax_by_county",
    "salestax_county_zipcodes",
    "Drop_Shipment_Log",
    "settings_starship",
    "settings_merge_purge",
    "Inventory_Log",
    "replenishment_club_exceptions",
    "settings_batch_printing",
    "orders_more_fields",
    "temp_source_keys_for_advtlkup",
    "errorlog",
    "shipzone",
    "subdept",
};

/// An array as text rows, its columns joined by "|".
std::vector<std::string> flat(const core::Session::LookupArrays::Rows& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string line;
        for (const Value& value : row) {
            line += (line.empty() ? "" : "|") + platform::rtrim(value.display());
        }
        out.push_back(line);
    }
    return out;
}

class OpenDataTest : public InstallationTest {
protected:
    // Most cases open one or two data sets of makeDataSet.
    OpenDataTest() { m_spareDataSets = 2; }
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({}, 0);
        std::filesystem::create_directories(store().config().workstation / "temp");
    }

    /// A data set with every data-set table of the registry except those named (and the
    /// client tables of other client codes).
    Database& makeDataSet(const std::string& code, const std::set<std::string>& leaveOut = {},
                          int clientCode = 0) {
        Database& db = fullDataSet(code, leaveOut);
        if (clientCode != 0) {
            for (Database* target : {&db, &store().recnos(code)}) {
                platform::Transaction tx(target->connection());
                for (const platform::TableSchema* table : m_registry.tables(target->kind())) {
                    if (table->def().clientCode == clientCode &&
                        !leaveOut.contains(platform::lower(table->name()))) {
                        target->createTable(*table);
                    }
                }
                tx.commit();
            }
        }
        appendRow(store().installation(), "datasets",
                  {{"setname", Value("Set " + code)},
                   {"directory", Value("data/" + code)},
                   {"active", Value(true)}});
        return db;
    }

    /// A user of a data set, and the `switches` row of a client code.
    void addUser(const std::string& id, const std::string& code) {
        appendRow(store().installation(), "logins",
                  {{"sales_id", Value(id)},
                   {"salesname", Value("User " + id)},
                   {"privilege", Value(9)},
                   {"active", Value(true)},
                   {"dataset", Value("data/" + code)}});
    }
    /// SUP of maindata checks the data on opening, and the dictionary knows a field of
    /// `invadj` (a table no opening opens) that the data set lacks.
    void checkDataWithAFieldTheDataSetLacks() {
        makeDataSet("maindata");
        addUser("SUP", "maindata");
        {
            auto logins = store().installation().open(*m_registry.find("logins"), "logins");
            logins->goTop();
            logins->replace("check_data", Value(true));
        }
        appendRow(store().installation(), "table_structures",
                  {{"table_name", Value("INVADJ.DBF")},
                   {"field_name", Value("extra_fld")},
                   {"field_type", Value("C")},
                   {"field_len", Value(10)}});
    }
    void addClientSwitches(int clientCode) {
        appendRow(store().installation(), "switches", {{"clinum", Value(clientCode)}});
    }

    /// A session of a logged-in user with the installation tables open as start-up leaves
    /// them.
    core::Session& sessionOf(const std::string& id, const std::string& code, int clientCode = 0) {
        SessionRig& rig = newSession();
        m_rig = &rig;
        core::Session& s = *rig.session;
        s.login.lastid = id;
        s.startup.versioncode = clientCode;
        s.startup.gcversion = "Build 7";
        s.dataSet.datadir = "data/" + code;
        openInstallationTables(s);
        return s;
    }
    void openInstallationTables(core::Session& s) {
        for (const char* name : {"cfg", "datasets", "switches"}) {
            core::OPENTABLE(s, name, s.dataSet.originaldir);
        }
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        (void)s.area("logins")->seek(Value(s.login.lastid), platform::SeekMode::Exact);
    }
    /// Opens the data set again, as a change of data set does: all tables closed first.
    void reopen(core::Session& s) {
        s.closeAll();
        openInstallationTables(s);
        app::opendata(s);
    }

    int64_t rows(Database& db, const std::string& table) {
        return db.open(*m_registry.find(table), table)->count();
    }
    int64_t storedRows(Database& db, const std::string& table) {
        return db.open(*m_registry.find(table), table)->recordCount();
    }
    bool hasTable(Database& db, const std::string& table) {
        return db.hasTable(*m_registry.find(table));
    }
    void setDataCfg(Database& db, const Fields& fields) {
        auto t = db.open(*m_registry.find("datacfg"), "datacfg");
        t->goTop();
        t->replace(fields);
    }

    /// Ends the sessions made so far: a workstation holds two at most.
    void endSessions() {
        m_rig = nullptr;
        m_sessions.clear();
    }

    SessionRig* m_rig = nullptr;
};

TEST_P(OpenDataTest, FreshDataSetOpensEveryTableUnderItsNameWithCustSelected) {
    makeDataSet("maindata");
    addUser("SUP", "maindata");
    core::Session& s = sessionOf("SUP", "maindata");

    app::opendata(s);

    for (const std::string& name : kOpenedTables) {
        platform::Table* table = s.area(name);
        ASSERT_NE(table, nullptr) << name;
        EXPECT_EQ(table->alias(), name);
        if (table->database().kind() != platform::DatabaseKind::Work) {
            EXPECT_EQ(table->mode(), platform::OpenMode::Shared) << name;
        }
    }
    EXPECT_EQ(s.selected(), "cust");
    EXPECT_EQ(s.area("terms")->order(), "termsdesc");
    EXPECT_EQ(s.area("source")->order(), "src_num");
    EXPECT_EQ(s.currentFolder(), s.store().normaliseFolder(s.dataSet.tempdir));
    EXPECT_FALSE(s.dataSet.gl_from_opendata);
    EXPECT_EQ(s.startup.gn_sessionid, 1);
    EXPECT_EQ(s.dataSet.datadir, "data/maindata");
    EXPECT_EQ(s.dataSet.datasetname, "Set maindata");
    EXPECT_EQ(s.dataSet.g_current_dataset, "Set maindata");
    ASSERT_FALSE(s.searchPath.empty());
    EXPECT_EQ(s.searchPath.front(), "data/maindata");
    EXPECT_EQ(m_rig->screens.mainWindow().title, "Quorvane Build 7 - data/maindata");
    EXPECT_FALSE(m_rig->ui.currentWait().has_value());
    std::vector<std::string> waits;
    for (const auto& entry : m_rig->ui.shown()) {
        if (entry.kind == platform::ShownKind::Wait) {
            waits.push_back(entry.text);
        }
    }
    EXPECT_EQ(waits, (std::vector<std::string>{"Opening data tables ...", "Building Arrays ..."}));
    EXPECT_EQ(s.memvar("company")->text(), "");
    EXPECT_EQ(s.armedHandler, core::ArmedHandler::Global);
}

struct PickPackCase {
    const char* name;
    const char* packslipfm;
    const char* pckslptype;
    const char* dftpackingslip;
    const char* dftsliptype;
    const char* dispsliptype;
};

class PickPackTest : public OpenDataTest {
protected:
    PickPackTest() { m_spareDataSets = 3; }
};

TEST_P(PickPackTest, SlipDefaultsComeFromTheDataSetSettings) {
    const PickPackCase cases[] = {
        {"empty", "", "", "PackSlp2", "PICK", "picking ticket"},
        {"packing", "MySlip", "pack", "MySlip", "PACK", "packing slip"},
        {"picking", "Other", "Pick", "Other", "PICK", "picking ticket"},
    };
    int n = 0;
    for (const PickPackCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string code = "slip" + std::to_string(++n);
        Database& db = makeDataSet(code);
        setDataCfg(db, {{"packslipfm", Value(c.packslipfm)}, {"pckslptype", Value(c.pckslptype)}});
        std::string id = "P" + std::to_string(n);
        addUser(id, code);
        core::Session& s = sessionOf(id, code);
        app::opendata(s);
        EXPECT_EQ(s.memvar("dftpackingslip")->text(), c.dftpackingslip);
        EXPECT_EQ(s.memvar("dftsliptype")->text(), c.dftsliptype);
        EXPECT_EQ(s.memvar("dispsliptype")->text(), c.dispsliptype);
        endSessions();
    }
}

TEST_P(OpenDataTest, OlderDataSetGainsSettingsAndLogTablesOnce) {
    std::set<std::string> missing;
    for (const auto& list : {kSettingsTables, kLogTables}) {
        for (const std::string& name : list) {
            missing.insert(platform::lower(name));
        }
    }
    Database& db = makeDataSet("olddata", missing);
    addUser("SUP", "olddata");
    core::Session& s = sessionOf("SUP", "olddata");

    app::opendata(s);
    for (const std::string& name : kSettingsTables) {
        EXPECT_EQ(rows(db, name), 1) << name;
        EXPECT_NE(s.area(name), nullptr) << name;
    }
    for (const std::string& name : kLogTables) {
        EXPECT_EQ(rows(db, name), 0) << name;
        EXPECT_NE(s.area(name), nullptr) << name;
    }
    EXPECT_EQ(db.liveIndexes(*m_registry.find("bo_release_log")).size(),
              m_registry.find("bo_release_log")->tags().size());

    s.area("settings_starship")->replace("clientcode", Value("ABC"));
    reopen(s);
    for (const std::string& name : kSettingsTables) {
        EXPECT_EQ(storedRows(db, name), 1) << name;
    }
    EXPECT_EQ(s.area("settings_starship")->get("clientcode").text(), "ABC");
}

TEST_P(OpenDataTest, OlderTableGainsTheFieldsItLacks) {
    Database& db = makeDataSet("olddata", {"custcmts"});
    platform::TableDef older = m_registry.find("custcmts")->def();
    ASSERT_GT(older.fields.size(), 1u);
    std::string dropped = older.fields.back().name;
    older.fields.pop_back();
    older.tags.clear();
    db.createTable(platform::TableSchema(older));
    addUser("SUP", "olddata");
    core::Session& s = sessionOf("SUP", "olddata");

    app::opendata(s);

    auto columns = db.liveColumns(*m_registry.find("custcmts"));
    EXPECT_NE(std::find(columns.begin(), columns.end(), platform::lower(dropped)), columns.end());
    EXPECT_NE(s.area("custcmts"), nullptr);
}

TEST_P(OpenDataTest, SettingsTableWithOnlyDeletedRowsGetsABlankRowAndSeveralRowsStandOnTheFirst) {
    Database& db = makeDataSet("maindata");
    {
        auto merge = db.open(*m_registry.find("settings_merge_purge"), "settings_merge_purge");
        for (merge->goTop(); !merge->eof(); merge->goTop()) {
            merge->deleteRecord();
        }
        (void)merge->appendBlank();
        merge->deleteRecord();
    }
    appendRow(db, "settings_starship", {{"clientcode", Value("SECND")}});
    {
        auto starship = db.open(*m_registry.find("settings_starship"), "settings_starship");
        starship->goTop();
        starship->replace("clientcode", Value("FIRST"));
    }
    addUser("SUP", "maindata");
    core::Session& s = sessionOf("SUP", "maindata");

    app::opendata(s);

    EXPECT_EQ(rows(db, "settings_merge_purge"), 1);
    EXPECT_EQ(storedRows(db, "settings_merge_purge"), 3);
    EXPECT_EQ(rows(db, "settings_starship"), 2);
    EXPECT_EQ(s.area("settings_starship")->get("clientcode").text(), "FIRST");
}

TEST_P(OpenDataTest, CardProcessorsGainAuthorizeNetOnce) {
    Database& db = makeDataSet("maindata");
    appendRow(db, "cc_processors", {{"ccprocess", Value("Authorize.Net2")}});
    Database& other = makeDataSet("withauth");
    appendRow(other, "cc_processors", {{"ccprocess", Value("Authorize.Net")}});
    addUser("SUP", "maindata");
    addUser("AUT", "withauth");
    auto count = [&](Database& d) {
        auto t = d.open(*m_registry.find("cc_processors"), "cc_processors");
        int n = 0;
        for (t->goTop(); !t->eof(); t->skip()) {
            n += t->get("ccprocess").text() == "Authorize.Net" ? 1 : 0;
        }
        return n;
    };

    core::Session& s = sessionOf("SUP", "maindata");
    app::opendata(s);
    reopen(s);
    EXPECT_EQ(count(db), 1);
    EXPECT_EQ(rows(db, "cc_processors"), 2);

    core::Session& t = sessionOf("AUT", "withauth");
    app::opendata(t);
    EXPECT_EQ(count(other), 1);
    EXPECT_EQ(rows(other, "cc_processors"), 1);
}

/// One array of one data set as the opening builds it.
struct ArrayCase {
    const char* name;
    bool filled;  // the data set with rows (else the empty one)
    core::Session::LookupArrays::Rows core::Session::LookupArrays::*array;
    std::vector<std::string> expected;
};

class LookupArrayTest : public OpenDataTest {
protected:
    void fill(Database& db) {
        auto add = [&](const std::string& table, const Fields& fields, bool deleted = false) {
            appendRow(db, table, fields);
            if (deleted) {
                auto t = db.open(*m_registry.find(table), table);
                t->goBottom();
                t->deleteRecord();
            }
        };
        add("subdept",
            {{"dept", Value("00002")}, {"dept_desc", Value("Toys")}, {"sale_dept", Value("T")}});
        add("subdept",
            {{"dept", Value("00001")}, {"dept_desc", Value("Books")}, {"sale_dept", Value("B")}});
        add("subdept", {{"dept", Value("00003")}, {"dept_desc", Value("Art")}}, true);
        add("source", {{"src_num", Value(2)}, {"src_name", Value("Web")}});
        add("source", {{"src_num", Value(1)}, {"src_name", Value("Phone")}});
        add("source", {{"src_num", Value(0)}, {"src_name", Value("Gone")}}, true);
        add("shipmeth", {{"smnum", Value(1)}, {"smname", Value("UPS")}, {"sortorder", Value(2)}});
        add("shipmeth", {{"smnum", Value(2)}, {"smname", Value("FedEx")}, {"sortorder", Value(1)}});
        add("shipmeth", {{"smnum", Value(3)}, {"smname", Value("Mule")}, {"sortorder", Value(0)}},
            true);
        add("catalogs", {{"catnum", Value(1)},
                         {"cattitle", Value("Spring")},
                         {"reldate", Value(Date(2024, 3, 1))}});
        add("catalogs", {{"catnum", Value(2)},
                         {"cattitle", Value("Winter")},
                         {"reldate", Value(Date(2023, 12, 1))}});
        add("catalogs", {{"catnum", Value(4)},
                         {"cattitle", Value("Summer")},
                         {"reldate", Value(Date(2024, 6, 1))}});
        add("catalogs",
            {{"catnum", Value(3)},
             {"cattitle", Value("Fall")},
             {"reldate", Value(Date(2024, 9, 1))}},
            true);
        add("terms", {{"termsdesc", Value("Net 30")}});
        add("terms", {{"termsdesc", Value("COD")}});
        add("customer_purchase_types",
            {{"purch_type", Value("Wholesale")}, {"type_num", Value(2)}});
        add("customer_purchase_types", {{"purch_type", Value("Retail")}, {"type_num", Value(1)}});
        add("customer_purchase_types", {{"purch_type", Value("Agent")}, {"type_num", Value(3)}},
            true);
        add("vendor", {{"vendornum", Value(2)}, {"company", Value("Zeta Inc")}});
        add("vendor", {{"vendornum", Value(1)}, {"company", Value("Acme")}});
        add("vendor", {{"vendornum", Value(3)}, {"company", Value("Beta")}}, true);
        add("cc_processors", {{"ccprocess", Value("PayFlow")}});
        add("cc_processors", {{"ccprocess", Value("Cancelled")}}, true);
    }
};

TEST_P(LookupArrayTest, ArraysHoldTheUndeletedRowsInTheirOrderWithTheirExtraRows) {
    using A = core::Session::LookupArrays;
    const std::vector<std::string> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const ArrayCase cases[] = {
        {"no departments", false, &A::ardepts, {"None|00000|000"}},
        {"departments by description", true, &A::ardepts, {"Books|00001|B", "Toys|00002|T"}},
        {"no sources", false, &A::srcarr, {}},
        {"sources by number", true, &A::srcarr, {"Phone|1", "Web|2"}},
        {"no ship methods", false, &A::shiparr, {}},
        {"ship methods by sort order", true, &A::shiparr, {"FedEx|2", "UPS|1"}},
        {"no catalogs", false, &A::catarr, {"None|0"}},
        {"catalogs newest first", true, &A::catarr, {"Summer|4", "Spring|1", "Winter|2", "None|0"}},
        {"no terms", false, &A::termsarr, {}},
        {"terms by text", true, &A::termsarr, {"COD", "Net 30"}},
        {"no purchase types", false, &A::cpt_arr, {"None|0"}},
        {"purchase types by name", true, &A::cpt_arr, {"Retail|1", "Wholesale|2", "None|0"}},
        {"no vendors", false, &A::vendor_arr, {"All|0"}},
        {"vendors by company", true, &A::vendor_arr, {"Acme|1", "Zeta Inc|2", "All|0"}},
        {"months", false, &A::month_arr, months},
        {"processors gain Authorize.Net", false, &A::ccprocess_arr, {"Authorize.Net"}},
        {"processors by name", true, &A::ccprocess_arr, {"Authorize.Net", "PayFlow"}},
    };
    makeDataSet("empty");
    fill(makeDataSet("filled"));
    addUser("EMP", "empty");
    addUser("FIL", "filled");
    core::Session& empty = sessionOf("EMP", "empty");
    app::opendata(empty);
    core::Session& filled = sessionOf("FIL", "filled");
    app::opendata(filled);

    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = c.filled ? filled : empty;
        EXPECT_EQ(flat(s.arrays.*c.array), c.expected);
    }
}

TEST_P(LookupArrayTest, PurchaseTypesArrayIsRebuiltOnRequest) {
    Database& db = makeDataSet("maindata");
    addUser("SUP", "maindata");
    core::Session& s = sessionOf("SUP", "maindata");
    app::opendata(s);
    ASSERT_EQ(flat(s.arrays.cpt_arr), (std::vector<std::string>{"None|0"}));
    appendRow(db, "customer_purchase_types",
              {{"purch_type", Value("Retail")}, {"type_num", Value(1)}});

    app::Create_Customer_Purchase_Types_Array(s);

    EXPECT_EQ(flat(s.arrays.cpt_arr), (std::vector<std::string>{"Retail|1", "None|0"}));
}

/// An installation whose `shipmeth` has no SORTORDER tag.
class NoSortOrderTest : public OpenDataTest {
protected:
    void declare(platform::SchemaRegistry& registry) override {
        platform::SchemaRegistry all;
        app::registerAllTables(all);
        for (const platform::TableSchema* table : all.tables()) {
            platform::TableDef def = table->def();
            if (platform::lower(def.name) == "shipmeth") {
                std::erase_if(def.tags, [](const platform::TagDef& tag) {
                    return platform::lower(tag.name) == "sortorder";
                });
            }
            registry.add(std::move(def));
        }
    }
};

TEST_P(NoSortOrderTest, ShipMethodsWithoutSortOrderTagStayInTableOrder) {
    Database& db = makeDataSet("maindata");
    appendRow(db, "shipmeth",
              {{"smnum", Value(1)}, {"smname", Value("UPS")}, {"sortorder", Value(2)}});
    appendRow(db, "shipmeth",
              {{"smnum", Value(2)}, {"smname", Value("FedEx")}, {"sortorder", Value(1)}});
    addUser("SUP", "maindata");
    core::Session& s = sessionOf("SUP", "maindata");

    app::opendata(s);

    EXPECT_EQ(flat(s.arrays.shiparr), (std::vector<std::string>{"UPS|1", "FedEx|2"}));
}

TEST_P(OpenDataTest, SourceKeyWorkTableCopiesAdvertsWithTodaysNotExpiredTag) {
    Database& db = makeDataSet("maindata");
    appendRow(db, "adverts",
              {{"advert", Value("SPRING")},
               {"start_date", Value(Date(2024, 3, 1))},
               {"stop_date", Value(Date(2024, 3, 31))}});
    appendRow(db, "adverts",
              {{"advert", Value("OLD")},
               {"start_date", Value(Date(2023, 1, 1))},
               {"stop_date", Value(Date(2023, 2, 1))}});
    appendRow(db, "adverts",
              {{"advert", Value("GONE")},
               {"start_date", Value(Date(2024, 1, 1))},
               {"stop_date", Value(Date(2024, 12, 31))}});
    {
        auto adverts = db.open(*m_registry.find("adverts"), "adverts");
        adverts->goBottom();
        adverts->deleteRecord();
    }
    addUser("SUP", "maindata");
    core::Session& s = sessionOf("SUP", "maindata");

    app::opendata(s);

    platform::Table* keys = s.area("temp_source_keys_for_advtlkup");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->order(), "");
    EXPECT_EQ(keys->count(), 2);
    ASSERT_TRUE(keys->setOrder("not_exp"));
    ASSERT_TRUE(keys->seek(Value(true), platform::SeekMode::Exact));
    EXPECT_EQ(keys->get("advert").text(), "SPRING");
    keys->skip();
    EXPECT_TRUE(keys->eof());
    ASSERT_TRUE(keys->setOrder("advert"));
    EXPECT_TRUE(keys->seek(Value("OLD"), platform::SeekMode::Exact));
}

TEST_P(OpenDataTest, SnapshotIsTakenOnceADayWithTheActiveSkusOnly) {
    Database& db = makeDataSet("maindata");
    setInstallationRow("cfg", {{"saveinvday", Value(true)}});
    appendRow(db, "skumast",
              {{"sku", Value("A1")},
               {"active", Value(true)},
               {"onhand", Value(5)},
               {"reserved", Value(2)},
               {"onorder", Value(7)}});
    appendRow(db, "skumast",
              {{"sku", Value("B2")}, {"active", Value(false)}, {"onhand", Value(9)}});
    appendRow(db, "skumast", {{"sku", Value("C3")}, {"active", Value(true)}, {"onhand", Value(1)}});
    addUser("SUP", "maindata");
    core::Session& s = sessionOf("SUP", "maindata");

    app::opendata(s);
    reopen(s);

    EXPECT_EQ(rows(db, "Inventory_SnapShot_Batch"), 1);
    auto batch = db.open(*m_registry.find("Inventory_SnapShot_Batch"), "b");
    const int64_t number = batch->get("invshnum").integer();
    EXPECT_GT(number, 0);
    EXPECT_EQ(batch->get("sales_id").text(), "SUP");
    EXPECT_EQ(batch->get("invshdate").dateTime(), DateTime(Date(2024, 3, 5), 14, 7, 9));
    auto lines = db.open(*m_registry.find("Inventory_SnapShot"), "l");
    std::vector<std::string> got;
    for (lines->goTop(); !lines->eof(); lines->skip()) {
        EXPECT_EQ(lines->get("invshnum").integer(), number);
        got.push_back(lines->get("sku").text() + ":" + lines->get("onhand").display() + ":" +
                      lines->get("reserved").display() + ":" + lines->get("onorder").display());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"A1:5:2:7", "C3:1:0:0"}));

    m_rig->clock.advance(24 * 3600);
    reopen(s);
    EXPECT_EQ(rows(db, "Inventory_SnapShot_Batch"), 2);
    EXPECT_EQ(rows(db, "Inventory_SnapShot"), 4);
}

TEST_P(OpenDataTest, NoSnapshotWithoutTheSetting) {
    Database& db = makeDataSet("maindata");
    appendRow(db, "skumast", {{"sku", Value("A1")}, {"active", Value(true)}});
    addUser("SUP", "maindata");
    core::Session& s = sessionOf("SUP", "maindata");

    app::opendata(s);

    EXPECT_EQ(rows(db, "Inventory_SnapShot_Batch"), 0);
    EXPECT_EQ(s.area("Inventory_SnapShot_Batch"), nullptr);
}

struct ClientCase {
    int clientCode;
    const char* ownTable;  // "" for none
};

TEST_P(OpenDataTest, ClientTablesAreCreatedOnlyForTheirClientCode) {
    const ClientCase cases[] = {
        {64, "orders_with_declined_cc"},
        {68, "orders_kbt_marketing"},
        {72, "merchant_accounts"},
        {73, "orders_ruddock"},
        {0, ""},
        {65, ""},
    };
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.clientCode);
        std::string code = "client" + std::to_string(c.clientCode);
        std::string id = "C" + std::to_string(c.clientCode);
        Database& db = makeDataSet(code);
        if (c.clientCode != 0) {
            addClientSwitches(c.clientCode);
        }
        addUser(id, code);
        core::Session& s = sessionOf(id, code, c.clientCode);

        app::opendata(s);
        EXPECT_EQ(s.startup.versioncode, c.clientCode);
        for (const std::string& table : kClientTables) {
            bool own = table == c.ownTable;
            EXPECT_EQ(hasTable(db, table), own) << table;
            EXPECT_EQ(s.area(table) != nullptr, own) << table;
        }
        endSessions();
    }
}

TEST_P(OpenDataTest, SqlModeWithoutItsServerReportsBothRemoteCursorsAndGoesOn) {
    Database& db = makeDataSet("maindata");
    setDataCfg(db, {{"sqlver", Value(true)}, {"odbc_dsn", Value("  QVDSN ")}});
    addUser("SUP", "maindata");
    core::Session& s = sessionOf("SUP", "maindata");
    if (engine() == platform::Engine::Postgres) {
        // A data set on the shared server already shares its item tables: they open as
        // tables, without a second connection and without a box.
        app::opendata(s);
        EXPECT_FALSE(s.sql.glsql);
        EXPECT_EQ(s.part<inventory::SkuWorkTableState>().gocursors, nullptr);
        EXPECT_NE(s.area("skus"), nullptr);
        EXPECT_NE(s.area("skumast"), nullptr);
        for (const auto& entry : m_rig->ui.shown()) {
            EXPECT_NE(entry.kind, platform::ShownKind::SystemBox) << entry.text;
        }
        return;
    }
    m_rig->ui.expectSystemBox("Could not create remote cursor: SKUS", platform::BoxAnswer::Ok);
    m_rig->ui.expectSystemBox("Could not create remote cursor: SKUMAST", platform::BoxAnswer::Ok);

    app::opendata(s);

    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
    EXPECT_TRUE(s.sql.glsql);
    EXPECT_EQ(s.sql.codbc_dsn, "QVDSN");
    EXPECT_EQ(s.area("skus"), nullptr);
    EXPECT_EQ(s.area("skumast"), nullptr);
    EXPECT_NE(s.area("shipmeth"), nullptr);
    EXPECT_EQ(s.selected(), "cust");
    std::vector<std::string> boxes;
    std::vector<std::string> waits;
    for (const auto& entry : m_rig->ui.shown()) {
        if (entry.kind == platform::ShownKind::SystemBox) {
            boxes.push_back(entry.text);
        } else if (entry.kind == platform::ShownKind::Wait) {
            waits.push_back(entry.text);
        }
    }
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Could not create remote cursor: SKUS   opendata",
                                        "Could not create remote cursor: SKUMAST   opendata"}));
    EXPECT_EQ(waits, (std::vector<std::string>{
                         "Opening data tables ...",
                         " Opening Remote SQL Tables:", " Opening Remote SQL Tables: SKUS",
                         " Opening Remote SQL Tables: SKUMAST", "Building Arrays ..."}));
}

TEST_P(OpenDataTest, DataCodeIsCopiedIntoAnEmptyDataSetRow) {
    Database& db = makeDataSet("maindata");
    setDataCfg(db, {{"data_code", Value("MD")}});
    Database& other = makeDataSet("keepcode");
    setDataCfg(other, {{"data_code", Value("NEW")}});
    {
        auto datasets = store().installation().open(*m_registry.find("datasets"), "datasets");
        for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
            if (datasets->get("directory").text() == "data/keepcode") {
                datasets->replace("data_code", Value("OLD"));
            }
        }
    }
    addUser("SUP", "maindata");
    addUser("KEP", "keepcode");

    core::Session& s = sessionOf("SUP", "maindata");
    app::opendata(s);
    core::Session& t = sessionOf("KEP", "keepcode");
    app::opendata(t);

    std::map<std::string, std::string> codes;
    auto datasets = store().installation().open(*m_registry.find("datasets"), "datasets");
    for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
        codes[datasets->get("directory").text()] = datasets->get("data_code").text();
    }
    EXPECT_EQ(codes["data/maindata"], "MD");
    EXPECT_EQ(codes["data/keepcode"], "OLD");
}

TEST_P(OpenDataTest, MissingShippedOrderExportsAreSkippedAndOnlyTheSupportLoginOf68IsWarned) {
    makeDataSet("noexport", {"export_shipped_orders_batches", "exported_shipped_orders"}, 68);
    addClientSwitches(68);
    addUser("QX", "noexport");
    addUser("SUP", "noexport");

    core::Session& s = sessionOf("SUP", "noexport", 68);
    app::opendata(s);
    EXPECT_EQ(s.area("Export_Shipped_Orders_Batches"), nullptr);
    EXPECT_TRUE(m_rig->ui.messages(platform::MessageKind::Message).empty());

    core::Session& qx = sessionOf("QX", "noexport", 68);
    app::opendata(qx);
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{
                  "Warning! \"Export_Shipped_Orders_Batches.DBF\" table was not found! ",
                  "Warning! \"Exported_Shipped_Orders.dbf\" table was not found! "}));
    EXPECT_NE(qx.area("cust"), nullptr);
}

TEST_P(OpenDataTest, SupportLoginInDebugModeIsAskedAndGetsTheChangeTablesEvenOnNo) {
    makeDataSet("maindata");
    addUser("QX", "maindata");
    {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        logins->goTop();
        logins->replace("debugmode", Value(true));
    }
    core::Session& s = sessionOf("QX", "maindata");
    s.login.debugmode = true;
    m_rig->ui.expectYesNo("Check Data Structures?", false);

    app::opendata(s);

    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
    EXPECT_FALSE(s.dataSet.gl_check_data);
    EXPECT_TRUE(s.login.debugmode);
    EXPECT_NE(s.area("Table_Changes_fields"), nullptr);
    EXPECT_NE(s.area("Table_Changes_Indexes"), nullptr);
    EXPECT_EQ(s.armedHandler, core::ArmedHandler::None);
}

TEST_P(OpenDataTest, StructureSweepChecksUnopenedTablesAndRunsTheUpdateModules) {
    checkDataWithAFieldTheDataSetLacks();
    core::Session& s = sessionOf("SUP", "maindata");
    std::vector<std::string> ran;
    s.modules.add("table_structures_create_program",
                  [&](core::Session&, const std::vector<Value>& args) {
                      ran.push_back("create:" + (args.empty() ? "-" : args[0].text()));
                  });
    s.modules.add("table_structures_warning",
                  [&](core::Session&, const std::vector<Value>&) { ran.push_back("warning"); });

    app::opendata(s);

    EXPECT_TRUE(s.dataSet.gl_check_data);
    platform::Table* fields = s.area("Table_Changes_fields");
    ASSERT_NE(fields, nullptr);
    std::set<std::string> tables;
    for (fields->goTop(); !fields->eof(); fields->skip()) {
        tables.insert(platform::rtrim(fields->get("table_name").text()));
    }
    EXPECT_TRUE(tables.contains("INVADJ.DBF"));
    EXPECT_EQ(ran, (std::vector<std::string>{"create:", "warning"}));
    EXPECT_EQ(s.area("Table_list"), nullptr);
    EXPECT_EQ(s.area("invadj"), nullptr);
    EXPECT_EQ(s.currentFolder(), s.store().normaliseFolder(s.dataSet.tempdir));
}

TEST_P(OpenDataTest, StructureSweepWithoutUpdateModulesSaysNothing) {
    checkDataWithAFieldTheDataSetLacks();
    core::Session& s = sessionOf("SUP", "maindata");

    app::opendata(s);

    EXPECT_GT(s.area("Table_Changes_fields")->count(), 0);
    EXPECT_TRUE(m_rig->ui.messages(platform::MessageKind::Unavail).empty());
}

TEST_P(OpenDataTest, CancelledDataSetChoiceEndsTheSession) {
    makeDataSet("maindata");
    addUser("SUP", "maindata");
    core::Session& s = sessionOf("SUP", "maindata");
    s.dataSet.calldatascreen = true;
    m_rig->screens.expect(config::DataSetChoice::kFormName, [](platform::ScreenModel& model) {
        dynamic_cast<config::DataSetChoice&>(model).cancel();
    });

    EXPECT_THROW(app::opendata(s), core::SessionEnd);
    EXPECT_TRUE(s.mainLoop.cancelpressed);
}

QUORVANE_INSTANTIATE_ENGINES(OpenDataTest);
QUORVANE_INSTANTIATE_ENGINES(PickPackTest);
QUORVANE_INSTANTIATE_ENGINES(LookupArrayTest);
QUORVANE_INSTANTIATE_ENGINES(NoSortOrderTest);

}  // namespace
}  // namespace quorvane::testing
