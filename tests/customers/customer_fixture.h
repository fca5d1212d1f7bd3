#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "customers/customer_screen.h"
#include "platform/store/database.h"
#include "platform/store/value.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

using Fields = std::vector<std::pair<std::string, platform::Value>>;

/// A module call a fake module recorded: its name and its arguments as display text.
struct ModuleCall {
    std::string name;
    std::vector<std::string> arguments;

    friend bool operator==(const ModuleCall&, const ModuleCall&) = default;
};

std::ostream& operator<<(std::ostream& os, const ModuleCall& call);

/// An installation with the data set maindata and the logins ABC (privilege 9, a supervisor)
/// and DEF (privilege 3), and sessions on it as the data-set opening leaves them for the
/// customer screens. The fixture's store reads and writes the tables as an outside party.
class CustomerTest : public InstallationTest {
protected:
    /// A session on maindata logged in as `login`: `cfg`, `logins` (on `sales_id`),
    /// `datacfg`, `cust` (on `custnum`), `orders` and `custcmts` open, the customer modules
    /// registered, and `sessionlogintime` matching the login's `logintime`.
    SessionRig& start(const std::string& login = "ABC");
    /// The installation, made on first use.
    void installation();
    platform::Database& data();

    /// Appends a `cust` row (as another workstation would) and gives its number: the
    /// `custnum` of `fields`, else one above the highest stored. Active, type 'P' and today's
    /// entry date unless `fields` say otherwise.
    int64_t addCustomer(const Fields& fields);
    /// Appends an `orders` row of the data set.
    void addOrder(const Fields& fields);
    /// Appends a row to an archived year's table (made with the year's `ordrhist` row when
    /// missing).
    void addArchivedRow(int year, const std::string& table, const Fields& fields);
    /// Appends a row to any table of the data set.
    void addDataRow(const std::string& table, const Fields& fields);
    /// Removes a table of the data set (view and rows), as a lost file.
    void dropDataSetTable(const std::string& table);
    /// Writes fields into the `logins` row of an ID.
    void setLogin(const std::string& id, const Fields& fields);
    /// Writes fields into the one `datacfg` row.
    void setDataCfg(const Fields& fields);

    /// The undeleted rows of a data-set table, each as the values of `fields` joined by "|"
    /// (text without trailing blanks), in natural order.
    std::vector<std::string> rows(const std::string& table, const std::vector<std::string>& fields);
    /// A field of the undeleted `cust` row of a number; the test fails when there is none.
    platform::Value customerField(int64_t custnum, const std::string& field);

    /// Registers in a session a module that records its calls in `m_calls` and then runs
    /// `then`.
    void fake(core::Session& session, const std::string& name,
              std::function<void(core::Session&, const std::vector<platform::Value>&)> then = {});
    /// The recorded calls of one module, in call order.
    std::vector<ModuleCall> callsOf(const std::string& name) const;

    /// The customer screen of a session opened in EDIT on a stored customer (`cust` set on
    /// it first); the session's refused locks are answered after two attempts again, as the
    /// opening's single attempt leaves them waiting until granted.
    std::unique_ptr<customers::CustomerScreen> openEdit(core::Session& session, int64_t custnum);

    std::vector<ModuleCall> m_calls;

private:
    bool m_created = false;
};

}  // namespace quorvane::testing
