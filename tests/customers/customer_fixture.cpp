/*
 * Builds the data set, logins and sessions that the customer tests share, and reads and writes
 * table rows beside the session under test. The installation is made on first use: most helpers
 * reach it through installation() or data(), so a test may call them in any order. Sessions come
 * from start(), which opens the tables and registers the customer modules, and fake() can then add
 * recording modules whose calls gather in m_calls.
 */
#include "customer_fixture.h"

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "customers/customer_modules.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::testing {

using platform::Value;

// Lets GoogleTest print calls readably when a comparison fails. A comma follows every argument,
// the last one too: call x with a and b prints as x(a,b,).
std::ostream& operator<<(std::ostream& os, const ModuleCall& call) {
    os << call.name << "(";
    for (const std::string& argument : call.arguments) {
        os << argument << ",";
    }
    return os << ")";
}

// The registered function keeps a pointer to the fixture and copies of name and then, so the
// fixture must outlive the session's use of the module.
void CustomerTest::fake(core::Session& session, const std::string& name,
                        std::function<void(core::Session&, const std::vector<Value>&)> then) {
    session.modules.add(
        name, [this, name, then](core::Session& running, const std::vector<Value>& arguments) {
            ModuleCall call{name, {}};
            for (const Value& argument : arguments) {
                call.arguments.push_back(argument.display());
            }
            // Recorded before then runs, so calls made from inside then come after their caller in
            // m_calls.
            m_calls.push_back(call);
            if (then) {
                then(running, arguments);
            }
        });
}

std::unique_ptr<customers::CustomerScreen> CustomerTest::openEdit(core::Session& session,
                                                                  int64_t custnum) {
    // The screen opens on the current cust row, so the order and the seek have to come before its
    // construction. The EXPECTs report a failed seek but do not stop the opening.
    platform::Table* cust = session.area("cust");
    EXPECT_TRUE(cust->setOrder("custnum"));
    EXPECT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact)) << custnum;
    auto screen = std::make_unique<customers::CustomerScreen>(session, "EDIT");
    EXPECT_TRUE(screen->open());
    session.lockRetry.attempts = 2;
    return screen;
}

std::vector<ModuleCall> CustomerTest::callsOf(const std::string& name) const {
    std::vector<ModuleCall> out;
    for (const ModuleCall& call : m_calls) {
        if (call.name == name) {
            out.push_back(call);
        }
    }
    return out;
}

void CustomerTest::installation() {
    if (m_created) {
        return;
    }
    createInstallation({"maindata"});
    addLogin("ABC", "*NONE*", 9, true);
    addLogin("DEF", "*NONE*", 3, false);
    // Set before the logins are written: setLogin calls installation() again, and without the flag
    // that call would start creating everything anew.
    m_created = true;
    for (const char* id : {"ABC", "DEF"}) {
        // This time equals the sessionlogintime that start() gives the session; change both
        // together.
        setLogin(id, {{"logintime", Value("09:00:00")},
                      {"loggedin", Value(true)},
                      {"case4save", Value("ENTERED")},
                      {"dataset", Value("data/maindata")}});
    }
}

platform::Database& CustomerTest::data() {
    installation();
    return *store().dataSet("maindata");
}

SessionRig& CustomerTest::start(const std::string& login) {
    installation();
    SessionRig& rig = newDataSetSession();
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
    core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
    for (const char* table : {"orders", "custcmts"}) {
        core::OPENTABLE(s, table, s.dataSet.datadir);
    }
    core::OPENTABLE(s, "cust", s.dataSet.datadir, {}, "custnum");
    s.login.lastid = login;
    // Repeats the levels given to addLogin in installation(). A login other than ABC gets 3 and is
    // no supervisor.
    s.login.privlevel = login == "ABC" ? 9 : 3;
    s.login.g_is_supervisor = login == "ABC";
    s.login.sessionlogintime = "09:00:00";
    // Leaves logins on the row of the session's own user; the seek relies on the sales_id order
    // chosen when the table was opened.
    platform::Table* logins = s.area("logins");
    (void)logins->seek(Value(login), platform::SeekMode::Exact);
    customers::registerCustomerModules(s.modules);
    return rig;
}

int64_t CustomerTest::addCustomer(const Fields& fields) {
    auto cust = data().open(*m_registry.find("cust"), "cust_add");
    int64_t custnum = 0;
    for (const auto& [name, value] : fields) {
        if (name == "custnum") {
            custnum = value.integer();
        }
    }
    // Without a number in fields the highest stored one is raised by one: 7 and 12 stored give 13,
    // an empty table gives 1.
    if (custnum == 0) {
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            custnum = std::max(custnum, cust->get("custnum").integer());
        }
        ++custnum;
    }
    // Defaults go in first and the caller's fields after them, so a caller can override the type,
    // the active flag or the entry date.
    platform::Record row(cust->schema());
    row.set("custnum", Value(custnum));
    row.set("active", Value(true));
    row.set("custtype", Value("P"));
    row.set("entdate", Value(platform::Date(2024, 3, 5)));
    for (const auto& [name, value] : fields) {
        row.set(name, value);
    }
    (void)cust->append(row);
    return custnum;
}

void CustomerTest::addOrder(const Fields& fields) {
    appendRow(data(), "orders", fields);
}

void CustomerTest::addArchivedRow(int year, const std::string& table, const Fields& fields) {
    installation();
    platform::Database& folder = *store().yearFolder("maindata", year);
    const platform::TableSchema& schema = *m_registry.find(table);
    // The year is listed in ordrhist only when it has no row yet, so adding rows to two tables of
    // 2022 creates two tables but one ordrhist row.
    if (!folder.hasTable(schema)) {
        folder.createTable(schema);
        bool listed = false;
        auto ordrhist = data().open(*m_registry.find("ordrhist"), "ordrhist_add");
        for (ordrhist->goTop(); !ordrhist->eof(); ordrhist->skip()) {
            listed = listed || ordrhist->get("year").integer() == year;
        }
        if (!listed) {
            appendRow(data(), "ordrhist",
                      {{"year", Value(year)}, {"dirname", Value(std::to_string(year))}});
        }
    }
    appendRow(folder, table, fields);
}

void CustomerTest::addDataRow(const std::string& table, const Fields& fields) {
    appendRow(data(), table, fields);
}

void CustomerTest::dropDataSetTable(const std::string& table) {
    platform::Database& db = data();
    // The rows live in a table named with the suffix __all, and the plain name is a view on it.
    // The view goes first because it depends on the table.
    const std::string physical = db.physicalName(*m_registry.find(table));
    db.connection().exec("DROP VIEW " + db.qualified(physical));
    db.connection().exec("DROP TABLE " + db.qualified(physical + "__all"));
}

void CustomerTest::setLogin(const std::string& id, const Fields& fields) {
    installation();
    auto logins = store().installation().open(*m_registry.find("logins"), "logins_set");
    for (logins->goTop(); !logins->eof(); logins->skip()) {
        // Stored text can carry trailing blanks, so it is trimmed before comparing. Only the first
        // matching row is written; an unknown ID fails the test without throwing.
        if (platform::rtrim(logins->get("sales_id").text()) == id) {
            logins->replace(fields);
            return;
        }
    }
    ADD_FAILURE() << "no logins row " << id;
}

void CustomerTest::setDataCfg(const Fields& fields) {
    auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg_set");
    datacfg->goTop();
    // replace() needs a current row, so an empty table first gets a blank one.
    if (datacfg->eof()) {
        (void)datacfg->appendBlank();
    }
    datacfg->replace(fields);
}

std::vector<std::string> CustomerTest::rows(const std::string& table,
                                            const std::vector<std::string>& fields) {
    auto t = data().open(*m_registry.find(table), table + "_read");
    std::vector<std::string> out;
    for (t->goTop(); !t->eof(); t->skip()) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The bar stands between values only: Smith and 12345 give Smith|12345, and an empty
            // value still keeps its place between the bars.
            line += (i == 0 ? "" : "|") + platform::rtrim(t->get(fields[i]).display());
        }
        out.push_back(line);
    }
    return out;
}

Value CustomerTest::customerField(int64_t custnum, const std::string& field) {
    auto cust = data().open(*m_registry.find("cust"), "cust_read");
    for (cust->goTop(); !cust->eof(); cust->skip()) {
        if (cust->get("custnum").integer() == custnum) {
            return cust->get(field);
        }
    }
    // Marks the test as failed but lets it go on with an empty value.
    ADD_FAILURE() << "no customer " << custnum;
    return Value();
}

}  // namespace quorvane::testing
