#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/odbc/odbc.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::inventory {

/// The connection of the item tables' cursors (`SPTCursors`) and the statements that fill
/// their results. Every statement text is the program's own; keys are bound parameters.
class SPTCursors {
public:
    /// A remote result held in memory, with what MakeCursorUpdatable made of it.
    struct Result {
        std::string name;  // trimmed, upper case
        platform::OdbcResult rows;
        bool updatable = false;
        std::string serverTable;
        std::string keyFieldList;
        /// Result columns that are sent back, comma-separated ("item,sku,DESC").
        std::string updatableFieldList;
        /// "column table.server_column" entries separated by ", ".
        std::string updateNameList;
        /// The same pairs: result column, server column.
        std::vector<std::pair<std::string, std::string>> updateNames;
    };

    /// Init: connects with data-source name (or a connection string holding "="), user and
    /// password; nullptr after the message of the failing step.
    static std::unique_ptr<SPTCursors> Init(core::Session& session, const platform::Value& dsn,
                                            const platform::Value& userId,
                                            const platform::Value& password);
    ~SPTCursors();

    /// GetSPTCursor: result name, server table, key field list [, select clause [, where
    /// clause [, updatable flag]]]; the where clause's "?" marks take `keys` in order.
    [[nodiscard]] bool GetSPTCursor(const std::vector<platform::Value>& arguments,
                                    const std::vector<platform::OdbcParam>& keys, Result& result);
    /// MakeCursorUpdatable: result name, server table, key field list, for `result`.
    [[nodiscard]] bool MakeCursorUpdatable(const std::vector<platform::Value>& arguments,
                                           Result& result);

    platform::OdbcConnection& connection() { return *m_connection; }

private:
    SPTCursors(core::Session& session, std::unique_ptr<platform::OdbcConnection> connection);
    core::Session& m_session;
    std::unique_ptr<platform::OdbcConnection> m_connection;
};

/// The item tables of a data set whose `skus` and `skumast` live on a SQL server reached
/// through an ODBC data source (SQL mode). The session holds one (SkuWorkTableState::gocursors)
/// from the data-set opening until the session ends or another data set is opened. It keeps:
/// - the local read-only copies `skus` and `skumast`, downloaded whole into work areas of
///   those names with their index tags;
/// - the updatable one-row work tables `SKU` and `SKUS_SKU`, fetched by key, whose rows
///   remember the values they were read with so a write-back sends only what changed.
/// Every statement is fixed text; keys travel as bound parameters. Nothing else in the
/// system talks to the server.
///
/// Results and messages are those of the cursor classes: false (or an empty text) after a
/// message box naming the method ("SETSKU", "GETSKUFROMITEM").
class Cursors {
public:
    /// Init: connects with the data-source name, user and password. A failed connection
    /// shows its messages, then "Object CURSORS could not create the SPT object.", and the
    /// object is still made: every later fetch then shows the null-connection message and
    /// returns false.
    static std::unique_ptr<Cursors> create(core::Session& session, const platform::Value& dsn,
                                           const platform::Value& userId,
                                           const platform::Value& password);
    virtual ~Cursors();

    /// True when the connection was made.
    [[nodiscard]] virtual bool connected() const = 0;

    virtual bool RequerySKUS() = 0;
    virtual bool RequerySKUMast() = 0;
    virtual bool SetSKUS() = 0;
    virtual bool SetSKUMast() = 0;
    /// Fills `SKU` with the `skumast` rows of a SKU (one text argument).
    virtual bool SetSKU(const std::vector<platform::Value>& arguments) = 0;
    /// Fills `SKUS_SKU` with the `skus` rows of an item / of a SKU (one text argument).
    virtual bool SetSKUS_SKU_ByItem(const std::vector<platform::Value>& arguments) = 0;
    virtual bool SetSKUS_SKU(const std::vector<platform::Value>& arguments) = 0;
    /// The SKU of the single local `skus` row of an item; empty for none or several.
    virtual std::string GetSKUFromItem(const std::vector<platform::Value>& arguments) = 0;
    /// Builds `SKUList` in the current folder from one server query, sorted by the order
    /// clause ("order by item" unless one text holding "ORDER BY " is given).
    virtual bool CreateSKUListCursor(const std::vector<platform::Value>& arguments) = 0;

    /// Sends the changes of the current row of the work table `SKU` or `SKUS_SKU` to the
    /// server. Stock counters go as increments by the change made to the work row, so a
    /// concurrent change by another session is never lost; other fields are written only
    /// when the server row still holds the values the work row was read with, unless
    /// `force` is true. A row read into the work table and no longer in it (the copy
    /// emptied) is deleted on the server first. False when the row was rejected (the work
    /// row keeps its change).
    virtual bool TableUpdate(std::string_view workTable, bool force) = 0;

    /// Holds the write-backs from here until commitWrites() in one server transaction, so
    /// that they reach the server all together or, after rollbackWrites(), not at all (a
    /// kit's components). False when the server would not begin one. A cursor object
    /// without a server of its own sends each write by itself and has nothing to hold.
    virtual bool beginWrites() { return true; }
    virtual bool commitWrites() { return true; }
    virtual void rollbackWrites() {}
    /// Inside held writes: keeps every other writer of `SKUMAST` and `SKUS` out until the
    /// commit or rollback, so what this session reads of them is what its writes meet
    /// (PostgreSQL: LOCK TABLE in SHARE ROW EXCLUSIVE mode, waiting a bounded time; SQLite:
    /// the database's write lock). False, with no message, when the server would not give
    /// them in time.
    virtual bool holdItemTables() { return true; }
    /// Deletes from the server, in one server transaction, the stock records (`SKUMAST`)
    /// and the item-map rows (`SKUS`) of each SKU (its exact code), then the local copies'
    /// rows of those SKUs. False, nothing deleted anywhere, when the server refused (after
    /// the server's message).
    virtual bool DeleteSKUs(const std::vector<std::string>& skus) {
        (void)skus;
        return false;
    }

    /// Closes the connection (the exit procedure, a switch to another data set).
    virtual void Destroy() = 0;
};

/// The program's version, run mode and file date (`system_utilities`). A Linux program
/// file has no version resource: the version is the build text the program was built
/// with, handed in here, and the run mode that of a stand-alone executable.
class system_utilities {
public:
    explicit system_utilities(std::string buildText = {},
                              std::string programFile = "/proc/self/exe")
        : m_buildText(std::move(buildText)), m_programFile(std::move(programFile)) {
        SetProgramVersion();
    }

    std::string cprogramversion;
    std::string cprogramtype;
    std::string cprogramdate;

    /// The version; with `withType` true the version, a blank and the type; with a date
    /// flag given (either value) the version, a blank and the file's date and time.
    [[nodiscard]] std::string GetProgramVersion(
        const std::vector<platform::Value>& flags = {}) const;
    /// Fills the three properties from the running program file; always true.
    bool SetProgramVersion();

private:
    std::string m_buildText;
    std::string m_programFile;
};

/// Ends the session's item-table cursors (`gocursors`) when it has any: disconnects them
/// and drops the object.
void closeSqlCursors(core::Session& session);

}  // namespace quorvane::inventory
