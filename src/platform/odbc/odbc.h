#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/secret.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::platform {

class Table;

/// A statement parameter: a value bound with its own SQL type, or a typed NULL. Keys and
/// values always travel this way, never inside the statement text.
struct OdbcParam {
    Value value;
    bool null = false;

    OdbcParam(Value v) : value(std::move(v)) {}  // NOLINT: implicit on purpose
    OdbcParam(const char* v) : value(v) {}       // NOLINT
    static OdbcParam nullOf(Value kindSample) {
        OdbcParam p(std::move(kindSample));
        p.null = true;
        return p;
    }
};

/// A column of a result as the driver describes it.
struct OdbcColumn {
    std::string name;  // as the server spells it
    short sqlType = 0;
};

/// A whole result held in memory: every cell as the driver's text, nullopt for NULL, so
/// a row converts to a table's fields the same way whichever driver delivered it.
struct OdbcResult {
    std::vector<OdbcColumn> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;

    /// Index of a column by name, without regard to case; -1 when absent.
    int column(std::string_view name) const;
};

/// A driver's text converted to a field's kind as a write would store it; NULL and text
/// the kind cannot hold give the field's empty value.
Value odbcFieldValue(const FieldDef& field, const std::optional<std::string>& text);

/// Appends the rows of a result to a table, matching columns to fields by name without
/// regard to case; fields without a column stay empty. `renames` maps a field to the
/// column it is filled from when the names differ.
void appendOdbcRows(const OdbcResult& result, Table& table,
                    const std::vector<std::pair<std::string, std::string>>& renames = {});

/// One connection to an ODBC data source through unixODBC, used synchronously by one
/// thread. Texts it reports never carry the password it connected with.
class OdbcConnection {
public:
    /// Connects to a data-source name, or to a full connection string (a text holding
    /// "="), with a user and password. nullptr and a diagnostic in `error` on failure.
    static std::unique_ptr<OdbcConnection> connect(std::string_view dataSource,
                                                   std::string_view user, std::string_view password,
                                                   std::string& error);
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    /// The server's product name (SQL_DBMS_NAME), e.g. "SQLite", "PostgreSQL".
    const std::string& dbmsName() const { return m_dbms; }
    /// An identifier quoted with the driver's quote character.
    std::string quoted(std::string_view identifier) const;

    /// Switches asynchronous execution off. A driver that has no asynchronous mode is
    /// already synchronous and counts as success.
    [[nodiscard]] bool setSynchronous(std::string& error);

    /// Runs a statement with bound parameters; the rows it changed in `rowsAffected`.
    [[nodiscard]] bool execute(std::string_view sql, const std::vector<OdbcParam>& params,
                               std::string& error, int64_t* rowsAffected = nullptr);
    /// Runs a query with bound parameters and reads its whole result.
    [[nodiscard]] bool query(std::string_view sql, const std::vector<OdbcParam>& params,
                             OdbcResult& result, std::string& error);

    /// Manual commit from here until commit() or rollback(), which return to autocommit.
    [[nodiscard]] bool begin(std::string& error);
    [[nodiscard]] bool commit(std::string& error);
    void rollback();

private:
    OdbcConnection() = default;
    std::string scrub(std::string text) const;

    void* m_env = nullptr;
    void* m_dbc = nullptr;
    std::string m_dbms;
    std::string m_quote = "\"";
    Secret m_secret;  // kept only to take it out of diagnostics
};

}  // namespace quorvane::platform
