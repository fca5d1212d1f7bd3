/*
 * Runs the cursor layer that copies SKU rows from an ODBC server into a session's work tables and
 * writes edits back to the server. A test normally seeds a server over a plain connection, opens a
 * session on the same server, and compares the session's work tables with what a direct query
 * returns. The plain connection also plays the other user when a concurrent change is needed.
 * Sessions are remembered by the fixture, because cursors stored in them must be released before
 * the servers are dropped. The test at the end needs no server and covers version and file date
 * strings.
 */
#include "inventory/sku_cursors.h"

#include <sys/time.h>

#include <ctime>
#include <functional>
#include <tuple>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/sku_work_tables.h"
#include "platform/odbc/odbc_servers.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::OdbcConnection;
using platform::OdbcResult;
using platform::Table;
using platform::Value;
using Arguments = std::vector<Value>;

// The two trailing spaces belong to the text: the calling method's name is appended directly, so
// SetSKU on a null connection is expected to end in "initialized).  SET".
constexpr const char* kNull = "This.oSPTCursors is null (It has not been initialized).  ";

// Holds the servers of one test and the sessions opened on them. Sessions should be opened through
// rig(), since the clean-up only visits those.
class SkuCursorsTest : public InstallationTest {
protected:
    // The base set-up has to run first: the installation and the directory handed to odbcServers
    // belong to it.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({}, 0);
        m_servers = odbcServers(m_dir.path());
    }
    // Releases in the reverse order of use: session cursors, then servers, then the base class.
    // The sessions are reached through plain pointers here, so the base clean-up has to wait until
    // the loop is done.
    void TearDown() override {
        for (SessionRig* rig : m_rigs) {
            // Cursors kept in a session outlive the test body and would still hold their
            // connection while the servers are dropped. Where a test kept its cursors in a local
            // variable, this resets an empty pointer and does nothing.
            rig->session->part<inventory::SkuWorkTableState>().gocursors.reset();
        }
        dropOdbcServers(m_servers);
        InstallationTest::TearDown();
    }

    /// The server's item tables with two items on one SKU, one on another, and the SKU
    /// "DUP" stored twice.
    std::unique_ptr<OdbcConnection> seed(const OdbcServer& server) {
        // The checks in this function are EXPECT, not ASSERT, because an ASSERT can only return
        // from a void function. A failed connection therefore comes back as null, and callers must
        // assert on the result before using it.
        std::string error;
        auto c = OdbcConnection::connect(server.connectionString, "", "", error);
        EXPECT_NE(c, nullptr) << error;
        if (!c) {
            return c;
        }
        createServerItemTables(*c);
        const char* skus =
            "INSERT INTO SKUS (item, sku, descrip, active, cat_unlist) VALUES (?, ?, ?, ?, ?)";
        // MUG is shared by two items, which lets later tests tell a write by item from a write by
        // SKU. BOX points at DUP, the SKU with two stock records, so a join of both tables gives
        // BOX twice.
        for (const auto& [item, sku, desc] :
             std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"MUG-RED", "MUG", "Red mug"},
                 {"MUG-BLUE", "MUG", "Blue mug"},
                 {"CAP", "CAP", "Cap"},
                 {"BOX", "DUP", "Box"}}) {
            EXPECT_TRUE(c->execute(
                skus,
                {Value(item), Value(sku), Value(desc), Value(true), Value(platform::Decimal(2))},
                error))
                << error;
        }
        const char* master =
            "INSERT INTO SKUMAST (sku, descrip, dept, onhand, reserved, onorder, "
            "safestk, taxable, setsku, active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)";
        // The item rows above are all active, but CAP's stock record is not, so a test can tell
        // which table an active flag came from. MUG's 10 on hand, with 1 reserved, is the starting
        // point of the stock arithmetic further down.
        for (const auto& [sku, dept, onhand, active] :
             std::vector<std::tuple<const char*, const char*, int, bool>>{
                 {"MUG", "HOME", 10, true},
                 {"CAP", "WEAR", 4, false},
                 {"DUP", "HOME", 1, true},
                 {"DUP", "HOME", 2, true}}) {
            EXPECT_TRUE(c->execute(master,
                                   {Value(sku), Value(std::string(sku) + " master"), Value(dept),
                                    Value(int64_t{onhand}), Value(int64_t{1}), Value(int64_t{0}),
                                    Value(int64_t{2}), Value(true), Value(false), Value(active)},
                                   error))
                << error;
        }
        return c;
    }

    // The list stores a plain pointer and owns nothing; it exists so that TearDown can find the
    // session again.
    SessionRig& rig() {
        SessionRig& r = newSession();
        m_rigs.push_back(&r);
        return r;
    }

    // The full connection string goes in where a data source name is expected, with empty user and
    // password. The check is on connected() and not on the pointer, because create hands back an
    // object even when no connection was made.
    static std::unique_ptr<inventory::Cursors> cursorsOn(SessionRig& r, const OdbcServer& server) {
        auto cursors =
            inventory::Cursors::create(*r.session, Value(server.connectionString), Value(""), Value(""));
        EXPECT_TRUE(cursors->connected()) << r.ui.lastMessage();
        return cursors;
    }

    static std::string serverText(OdbcConnection& c, const std::string& sql,
                                  const std::vector<platform::OdbcParam>& params) {
        OdbcResult r;
        std::string error;
        EXPECT_TRUE(c.query(sql, params, r, error)) << error;
        return r.rows.size() == 1 && r.rows[0][0] ? *r.rows[0][0] : std::string("<none>");
    }

    std::vector<OdbcServer> m_servers;
    std::vector<SessionRig*> m_rigs;
};

// A failed connection still yields an object that can be called. The exact list also fixes the
// order: two messages from create, then one from SetSKU, which refuses instead of using the null
// connection.
TEST_P(SkuCursorsTest, UnknownDataSourceLeavesANullConnection) {
    SessionRig& r = rig();
    auto cursors = inventory::Cursors::create(*r.session, Value("QuorvaneNoSuchDsn"), Value("clerk"),
                                         Value("Secret99"));
    EXPECT_FALSE(cursors->connected());
    EXPECT_FALSE(cursors->SetSKU({Value("MUG")}));
    EXPECT_EQ(r.ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{
                  "Error getting a Connection Handle to the remote server.  INIT",
                  "Object CURSORS could not create the SPT object.", std::string(kNull) + "SET"}));
    // The scan covers every text shown, so a password carried along in a driver's error text would
    // be noticed whichever message it ended up in.
    for (const auto& shown : r.ui.shown()) {
        EXPECT_EQ(shown.text.find("Secret99"), std::string::npos) << shown.text;
    }
}

// One refused call and the message it must leave. The call is wrapped to return bool so that
// methods returning a string fit the same table.
struct BadCall {
    const char* name;
    std::function<bool(inventory::Cursors&)> call;
    const char* message;
};

TEST_P(SkuCursorsTest, WrongArgumentsAreRefusedWithTheMethodName) {
    // The rows cover a value of the wrong type, no argument, two arguments, and a string of
    // blanks, which counts as empty. GetSKUFromItem has no bool result, so a non-empty answer is
    // turned into true and a refusal into false.
    const std::vector<BadCall> calls = {
        {"SetSKU", [](inventory::Cursors& c) { return c.SetSKU({Value(int64_t{5})}); },
         "Invalid parameter.  SETSKU"},
        {"SetSKUS_SKU", [](inventory::Cursors& c) { return c.SetSKUS_SKU({}); },
         "Invalid parameter.  SETSKUS_SKU"},
        {"ByItem",
         [](inventory::Cursors& c) {
             return c.SetSKUS_SKU_ByItem({Value("A"), Value("B")});
         },
         "Invalid parameter.  SETSKUS_SKU_BYITEM"},
        {"GetSKUFromItem",
         [](inventory::Cursors& c) { return !c.GetSKUFromItem({Value("  ")}).empty(); },
         "Invalid or empty parameter.  GETSKUFROMITEM"},
    };
    SessionRig& r = rig();
    auto cursors = cursorsOn(r, m_servers.front());
    for (const BadCall& bad : calls) {
        SCOPED_TRACE(bad.name);
        // Without clearing, lastMessage could still be the text of the previous row and hide a
        // call that refused silently.
        r.ui.clear();
        EXPECT_FALSE(bad.call(*cursors));
        EXPECT_EQ(r.ui.lastMessage(), bad.message);
    }
    r.ui.clear();
    // A number as the data source is turned down with a message of its own, different from the one
    // for a name that cannot be reached, and the caller again gets an unconnected object.
    auto invalid = inventory::Cursors::create(*r.session, Value(int64_t{1}), Value(""), Value(""));
    EXPECT_FALSE(invalid->connected());
    EXPECT_EQ(r.ui.lastMessage(), "Invalid parameter(s).  Pass 'cDSN, cUserID, cPassword'  INIT");
}

TEST_P(SkuCursorsTest, LocalCopiesCarryTheDescriptionCopiesAndFindItems) {
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = seed(server);
        ASSERT_NE(c, nullptr);
        SessionRig& r = rig();
        auto cursors = cursorsOn(r, server);
        // No skus work table is open yet. The lookup must say so, because an empty answer alone
        // would look the same as an item that does not exist.
        EXPECT_EQ(cursors->GetSKUFromItem({Value("CAP")}), "");
        EXPECT_EQ(r.ui.lastMessage(),
                  "Cannot find cursor SKUS.  The cursor must be open to use: GETSKUFROMITEM");
        ASSERT_TRUE(cursors->SetSKUS());
        ASSERT_TRUE(cursors->SetSKUMast());
        Table* skus = r.session->area("skus");
        ASSERT_NE(skus, nullptr);
        EXPECT_EQ(skus->count(), 4);
        ASSERT_TRUE(skus->setOrder("item"));
        ASSERT_TRUE(skus->seek(Value("CAP"), platform::SeekMode::Exact));
        EXPECT_EQ(skus->get("desc"), Value("Cap"));
        // The seed filled only descrip on the server, so both desc and desc_ must have been
        // derived from it when the rows were fetched.
        EXPECT_EQ(skus->get("desc_"), Value("Cap"));
        EXPECT_EQ(r.session->area("skumast")->count(), 4);
        EXPECT_EQ(cursors->GetSKUFromItem({Value("CAP")}), "CAP");
        // "CA" is the start of "CAP"; the empty answer shows that an item number has to match in
        // full.
        EXPECT_EQ(cursors->GetSKUFromItem({Value("CA")}), "");
        // Two rows of one item would make the SKU ambiguous.
        std::string error;
        ASSERT_TRUE(c->execute("INSERT INTO SKUS (item, sku, descrip) VALUES (?, ?, ?)",
                               {Value("CAP"), Value("CAP2"), Value("Cap again")}, error));
        // The second CAP row went in through the plain connection, so the local copy has to be
        // fetched again first. The item then leads to both CAP and CAP2, and the lookup answers
        // with nothing instead of picking one.
        ASSERT_TRUE(cursors->RequerySKUS());
        EXPECT_EQ(cursors->GetSKUFromItem({Value("CAP")}), "");
    }
}

// The first list passed to GetSPTCursor holds the cursor name, table, key field, select clause and
// where clause; the second holds the values for the placeholders.
TEST_P(SkuCursorsTest, WhereClauseWithoutTheWordIsLeftOut) {
    SessionRig& r = rig();
    const OdbcServer& server = m_servers.front();
    auto c = seed(server);
    ASSERT_NE(c, nullptr);
    Value dsn(server.connectionString);
    auto spt = inventory::SPTCursors::Init(*r.session, dsn, Value(""), Value(""));
    ASSERT_NE(spt, nullptr);
    inventory::SPTCursors::Result result;
    // The call succeeds although its filter is unusable: the clause is dropped with a message and
    // the whole table is read. That is why 4 stock records come back, where a working filter on
    // MUG would have given 1.
    ASSERT_TRUE(spt->GetSPTCursor(
        {Value("skutemp"), Value("SKUMAST"), Value("SKU"), Value(""), Value("sku = ?")},
        {Value("MUG")}, result));
    EXPECT_EQ(r.ui.lastMessage(), "Where clause must contain the word 'where' GETSPTCURSOR");
    EXPECT_EQ(result.rows.rows.size(), 4u);
    // The name was passed in lower case and comes back in capitals.
    EXPECT_EQ(result.name, "SKUTEMP");
    // A select clause without its keyword ends the call, unlike the where clause above, which is
    // only left out.
    EXPECT_FALSE(
        spt->GetSPTCursor({Value("x"), Value("SKUMAST"), Value("SKU"), Value("sku")}, {}, result));
    EXPECT_EQ(r.ui.lastMessage(), "Select clause must contain the word 'select' GETSPTCURSOR");
    EXPECT_FALSE(spt->GetSPTCursor({Value("x"), Value("NO_SUCH_TABLE"), Value("SKU")}, {}, result));
    EXPECT_EQ(r.ui.lastMessage(), "SQLExec could not create the cursor.  GETSPTCURSOR");
}

// The result is put together by hand, so the column rules are tested without fetching any rows.
TEST_P(SkuCursorsTest, MakeCursorUpdatableSkipsTheDescriptionCopies) {
    SessionRig& r = rig();
    auto spt = inventory::SPTCursors::Init(*r.session, Value(m_servers.front().connectionString),
                                      Value(""), Value(""));
    ASSERT_NE(spt, nullptr);
    inventory::SPTCursors::Result result;
    result.name = "SKUS_SKU";
    for (const char* column : {"item", "sku", "DESCRIP", "DESC", "DESC_"}) {
        result.rows.columns.push_back({column, 0});
    }
    ASSERT_TRUE(spt->MakeCursorUpdatable({Value("SKUS_SKU"), Value("SKUS"), Value("SKU")}, result));
    // Of the five columns, DESCRIP and DESC_ are left out and DESC is mapped to the server's
    // DESCRIP. An edit must therefore be made in desc to reach the server. The letter case of the
    // column names is kept as it was given.
    EXPECT_EQ(result.updatableFieldList, "item,sku,DESC");
    EXPECT_EQ(result.updateNameList, "item SKUS.item, sku SKUS.sku, DESC SKUS.DESCRIP");
    // Three arguments are wrong at once: OTHER is not the name of the result, the table is empty
    // and the key list is a number. All three complaints are expected in a single message, so the
    // checks may not stop at the first.
    EXPECT_FALSE(spt->MakeCursorUpdatable({Value("OTHER"), Value(""), Value(int64_t{1})}, result));
    EXPECT_EQ(r.ui.lastMessage(),
              "Cannot find cursor: OTHER. pcTable cannot be empty. pcKeyFieldList must be a "
              "string. MAKECURSORUPDATABLE");
}

// The second argument of TableUpdate decides what happens when the server row has changed since it
// was read: false refuses the write, true overwrites.
TEST_P(SkuCursorsTest, WriteBackIsOptimisticUnlessForced) {
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = seed(server);
        ASSERT_NE(c, nullptr);
        SessionRig& r = rig();
        auto cursors = cursorsOn(r, server);
        ASSERT_TRUE(cursors->SetSKU({Value("MUG")}));
        Table* sku = r.session->area("SKU");
        ASSERT_NE(sku, nullptr);
        ASSERT_EQ(sku->count(), 1);
        sku->replace("dept", Value("GIFT"));
        // The server still holds HOME, the value this session read, so the write goes through.
        // GIFT then becomes the value the next write is compared with.
        ASSERT_TRUE(cursors->TableUpdate("SKU", false));
        EXPECT_EQ(serverText(*c, "SELECT dept FROM SKUMAST WHERE sku = ?", {Value("MUG")}), "GIFT");
        // Another user changes the department after this session read it.
        std::string error;
        ASSERT_TRUE(c->execute("UPDATE SKUMAST SET dept = ? WHERE sku = ?",
                               {Value("SALE"), Value("MUG")}, error));
        sku->replace("dept", Value("TOYS"));
        // This session last saw GIFT but the server now says SALE, so the unforced write is
        // refused and the other user's value stays.
        EXPECT_FALSE(cursors->TableUpdate("SKU", false));
        EXPECT_EQ(serverText(*c, "SELECT dept FROM SKUMAST WHERE sku = ?", {Value("MUG")}), "SALE");
        EXPECT_EQ(sku->get("dept"), Value("TOYS"));  // the change stays pending
        // The same pending change is sent again, this time without regard to SALE. It works only
        // because the refusal left TOYS in the work table.
        EXPECT_TRUE(cursors->TableUpdate("SKU", true));
        EXPECT_EQ(serverText(*c, "SELECT dept FROM SKUMAST WHERE sku = ?", {Value("MUG")}), "TOYS");
    }
}

// Stock counters are written as differences, not as final values, so neither session's movement is
// lost. Sending the values themselves would leave the server at 7, the last value written.
TEST_P(SkuCursorsTest, TwoSessionsMovingOneStockCounterLoseNothing) {
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = seed(server);
        ASSERT_NE(c, nullptr);
        SessionRig& first = rig();
        SessionRig& second = rig();
        auto a = cursorsOn(first, server);
        auto b = cursorsOn(second, server);
        ASSERT_TRUE(a->SetSKU({Value("MUG")}));
        ASSERT_TRUE(b->SetSKU({Value("MUG")}));
        Table* rowA = first.session->area("SKU");
        Table* rowB = second.session->area("SKU");
        rowA->replace("onhand", Value(int64_t{15}));   // +5 from the 10 both read
        rowB->replace("onhand", Value(int64_t{7}));    // -3
        rowB->replace("reserved", Value(int64_t{4}));  // +3
        ASSERT_TRUE(a->TableUpdate("SKU", false));
        // The server is at 15 by now, not the 10 this session read, yet the unforced write
        // succeeds: a changed counter does not count as a conflict the way a changed department
        // does. 15 - 3 gives 12, and reserved goes from 1 to 4.
        ASSERT_TRUE(b->TableUpdate("SKU", false));
        EXPECT_EQ(serverText(*c, "SELECT onhand FROM SKUMAST WHERE sku = ?", {Value("MUG")}), "12");
        EXPECT_EQ(serverText(*c, "SELECT reserved FROM SKUMAST WHERE sku = ?", {Value("MUG")}),
                  "4");
        // A second write-back of the same row sends only what changed since the first.
        rowA->replace("onhand", Value(int64_t{16}));
        // 16 is compared with the 15 already sent, so only +1 goes out and 12 becomes 13. Measured
        // from the original 10 it would be +6, and the first movement would be counted twice.
        ASSERT_TRUE(a->TableUpdate("SKU", false));
        EXPECT_EQ(serverText(*c, "SELECT onhand FROM SKUMAST WHERE sku = ?", {Value("MUG")}), "13");
    }
}

// Both MUG items share a SKU, so a write addressed by SKU alone would change the two rows
// together. MUG-BLUE keeping its description shows that the item takes part in finding the row.
TEST_P(SkuCursorsTest, ItemMapRowsAreWrittenBackToTheirOwnRow) {
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = seed(server);
        ASSERT_NE(c, nullptr);
        SessionRig& r = rig();
        auto cursors = cursorsOn(r, server);
        ASSERT_TRUE(cursors->SetSKUS_SKU({Value("MUG")}));
        Table* work = r.session->area("SKUS_SKU");
        ASSERT_EQ(work->count(), 2);
        ASSERT_TRUE(work->setOrder("item"));
        ASSERT_TRUE(work->seek(Value("MUG-RED"), platform::SeekMode::Exact));
        EXPECT_EQ(work->get("desc"), Value("Red mug"));
        work->replace("desc", Value("Crimson mug"));
        // Set after desc on purpose: if descrip were sent as well, "not sent" could replace
        // "Crimson mug" on the server.
        work->replace("descrip", Value("not sent"));
        ASSERT_TRUE(cursors->TableUpdate("SKUS_SKU", false));
        EXPECT_EQ(serverText(*c, "SELECT descrip FROM SKUS WHERE item = ?", {Value("MUG-RED")}),
                  "Crimson mug");
        EXPECT_EQ(serverText(*c, "SELECT descrip FROM SKUS WHERE item = ?", {Value("MUG-BLUE")}),
                  "Blue mug");
        // A row appended to the work table becomes a new item-map row.
        platform::Record added(work->schema());
        added.set("item", Value("MUG-GREEN"));
        added.set("sku", Value("MUG"));
        added.set("desc", Value("Green mug"));
        (void)work->append(added);
        // The same call handles edited and appended rows. The new row's description is also given
        // in desc and must arrive in the server's descrip.
        ASSERT_TRUE(cursors->TableUpdate("SKUS_SKU", false));
        EXPECT_EQ(serverText(*c, "SELECT descrip FROM SKUS WHERE item = ?", {Value("MUG-GREEN")}),
                  "Green mug");
    }
}

// An order clause and the item sequence it must produce. An empty clause stands for a call without
// any argument.
struct OrderCase {
    const char* name;
    const char* clause;
    std::vector<std::string> items;
};

TEST_P(SkuCursorsTest, SkuListAcceptsOnlyAnOrderOfItsColumns) {
    // Five rows are expected from four items because BOX meets both DUP stock records. Clauses
    // that are not accepted fall back to item order without failing the call. In "ORDER BY desc
    // DESC" the first word is the column and the second the direction: Red mug, Cap, Box, Box,
    // Blue mug. With "dept, item desc", HOME comes before WEAR, so CAP is last although the items
    // run backwards.
    const std::vector<OrderCase> cases = {
        {"None", "", {"BOX", "BOX", "CAP", "MUG-BLUE", "MUG-RED"}},
        {"NoOrderBy", "item desc", {"BOX", "BOX", "CAP", "MUG-BLUE", "MUG-RED"}},
        {"ByDescDescending", "ORDER BY desc DESC", {"MUG-RED", "CAP", "BOX", "BOX", "MUG-BLUE"}},
        {"TwoColumns", "order by dept, item desc", {"MUG-RED", "MUG-BLUE", "BOX", "BOX", "CAP"}},
        {"Injected",
         "ORDER BY item; DELETE FROM SKUS",
         {"BOX", "BOX", "CAP", "MUG-BLUE", "MUG-RED"}},
        {"UnknownColumn", "ORDER BY uncost", {"BOX", "BOX", "CAP", "MUG-BLUE", "MUG-RED"}},
    };
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = seed(server);
        ASSERT_NE(c, nullptr);
        SessionRig& r = rig();
        auto cursors = cursorsOn(r, server);
        for (const OrderCase& oc : cases) {
            SCOPED_TRACE(oc.name);
            Arguments args;
            // Leaves the list empty for the first case, so that it tests a missing argument and
            // not an empty string.
            if (*oc.clause != '\0') {
                args.emplace_back(oc.clause);
            }
            ASSERT_TRUE(cursors->CreateSKUListCursor(args));
            Table* list = r.session->area("SKUList");
            ASSERT_NE(list, nullptr);
            std::vector<std::string> items;
            for (list->goTop(); !list->eof(); list->skip(1)) {
                items.push_back(list->get("item").text());
                if (list->get("item") == Value("CAP")) {
                    EXPECT_EQ(list->get("active"), Value(false));  // its stock record is not
                    EXPECT_EQ(list->get("desc"), Value("Cap"));
                    EXPECT_EQ(list->get("onhand").integer(), 4);
                } else if (list->get("item") == Value("MUG-RED")) {
                    EXPECT_EQ(list->get("active"), Value(true));
                }
            }
            EXPECT_EQ(items, oc.items);
        }
        // The DELETE behind the semicolon must not have been run: the four seeded item rows are
        // still there after all the clauses.
        EXPECT_EQ(serverText(*c, "SELECT COUNT(*) FROM SKUS", {}), "4");
    }
}

// Goes through the free procedures, which receive only the session and therefore have to find
// their cursors in its state.
TEST_P(SkuCursorsTest, WorkTableProceduresRunOverTheServer) {
    const OdbcServer& server = m_servers.front();
    auto c = seed(server);
    ASSERT_NE(c, nullptr);
    SessionRig& r = rig();
    core::Session& s = *r.session;
    s.sql.glsql = true;
    // The session takes over the cursors here, which is the case TearDown's loop is for.
    s.part<inventory::SkuWorkTableState>().gocursors = cursorsOn(r, server);
    // Opens the local item copy first, since looking up a SKU by item is refused without it.
    ASSERT_TRUE(s.part<inventory::SkuWorkTableState>().gocursors->SetSKUS());
    EXPECT_TRUE(inventory::SetSKUCursorBySKU(s, {Value("MUG")}));
    Table* sku = s.area("SKU");
    ASSERT_NE(sku, nullptr);
    sku->replace("onhand", Value(sku->get("onhand").integer() - 2));
    EXPECT_TRUE(inventory::TableUpdateRemoteCursor(s, {Value("SKU"), Value(true)}));
    EXPECT_EQ(serverText(*c, "SELECT onhand FROM SKUMAST WHERE sku = ?", {Value("MUG")}), "8");
    r.ui.clear();
    // A duplicate SKU gives false and a message, but the work table is filled all the same: both
    // DUP records are there afterwards. Callers must go by the result, not by whether rows are
    // present.
    EXPECT_FALSE(inventory::SetSKUCursorBySKU(s, {Value("DUP")}));
    EXPECT_EQ(r.ui.lastMessage(),
              "Multiple entries for a SKU found:  DUP is in the SKUMAST table 2 time(s).");
    EXPECT_EQ(s.area("SKU")->count(), 2);
    EXPECT_TRUE(inventory::SetSKUCursorByItem(s, {Value("CAP")}));
    EXPECT_EQ(s.area("SKU")->get("sku"), Value("CAP"));
    // An unknown item has to empty the work table as well; otherwise the CAP record from the
    // previous call would still look like the answer.
    EXPECT_FALSE(inventory::SetSKUCursorByItem(s, {Value("NOSUCH")}));
    EXPECT_EQ(s.area("SKU")->count(), 0);
}

TEST(SystemUtilities, VersionTypeAndFileDate) {
    TempDir dir;
    const std::string file = (dir.path() / "quorvane").string();
    std::ofstream(file) << "x";
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and the expected text starts
    // with 03/05/2024.
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    // A negative value lets mktime work out daylight saving itself, so the local time read back is
    // again 14:07:09 in whatever time zone the test runs.
    when.tm_isdst = -1;
    // utimes takes the access time first and the modification time second; both are set to the
    // same moment.
    const timeval times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ASSERT_EQ(utimes(file.c_str(), times), 0);

    // The version is given with blanks around it, and the results below show them trimmed.
    const inventory::system_utilities built(" 5.80.0001 ", file);
    EXPECT_EQ(built.GetProgramVersion({Value(true), Value(true)}), "5.80.0001 03/05/2024 14:07:09");
    EXPECT_EQ(built.GetProgramVersion({Value(true)}), "5.80.0001 (EXE)");
    // Two false arguments give the same text as two true ones, and a single true gives the program
    // type. An argument that is not a logical value falls back to the bare version, as does a call
    // with none.
    EXPECT_EQ(built.GetProgramVersion({Value(false), Value(false)}),
              "5.80.0001 03/05/2024 14:07:09");
    EXPECT_EQ(built.GetProgramVersion({Value("yes")}), "5.80.0001");
    EXPECT_EQ(built.GetProgramVersion(), "5.80.0001");

    // A program file that does not exist gives an empty date instead of an error, while the type
    // keeps its default.
    const inventory::system_utilities missing("", (dir.path() / "gone").string());
    EXPECT_EQ(missing.cprogramtype, "(EXE)");
    EXPECT_EQ(missing.cprogramdate, "");
    EXPECT_FALSE(inventory::system_utilities().cprogramdate.empty());  // the running test program
}

// Parameterized tests run only when instantiated, so without this line none of the server tests
// above would be executed.
QUORVANE_INSTANTIATE_ENGINES(SkuCursorsTest);

}  // namespace
}  // namespace quorvane::testing
