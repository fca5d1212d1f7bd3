#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/sku_cursors.h"
#include "inventory/sku_work_tables.h"
#include "platform/odbc/odbc_servers.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// Where the item tables of a run live: the data set's tables, or a SQL server reached
/// through the ODBC driver of SQLite or of PostgreSQL.
enum class ItemStorage { Tables, SqliteServer, PostgresServer };

inline std::string itemStorageName(ItemStorage storage) {
    switch (storage) {
        case ItemStorage::Tables:
            return "table mode";
        case ItemStorage::SqliteServer:
            return "SQL mode on SQLite";
        case ItemStorage::PostgresServer:
            return "SQL mode on PostgreSQL";
    }
    return {};
}

/// A data set whose item map `skus` and stock records `skumast` a test fills through
/// seed(), in table mode and, through inEveryMode, on a SQL server with the session in
/// SQL mode over it (its copies downloaded as the data-set opening does).
class ItemMapTest : public InstallationTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }
    void TearDown() override {
        for (SessionRig* rig : m_rigs) {
            rig->session->part<inventory::SkuWorkTableState>().gocursors.reset();
        }
        m_server.reset();
        dropOdbcServers(m_servers);
        InstallationTest::TearDown();
    }

    /// The rows every mode starts with; called once per mode before its first session.
    virtual void seed() {}
    /// Changes a test makes to the server's item tables before they are seeded.
    virtual void prepareServer(platform::OdbcConnection& server) { (void)server; }
    /// The server's column of a field, where the server names it otherwise.
    virtual std::string serverColumn(const std::string& table, const std::string& field) const {
        (void)table;
        return field;
    }

    /// Table mode, SQL mode on SQLite, and on PostgreSQL when its test server is set.
    static std::vector<ItemStorage> storages() {
        std::vector<ItemStorage> all = {ItemStorage::Tables, ItemStorage::SqliteServer};
        if (!psqlOdbcBase().empty()) {
            all.push_back(ItemStorage::PostgresServer);
        }
        return all;
    }
    /// Runs `body` once in every mode, each with a new session on a freshly seeded catalog.
    void inEveryMode(const std::function<void()>& body) {
        for (ItemStorage storage : storages()) {
            SCOPED_TRACE(itemStorageName(storage));
            enterMode(storage);
            if (HasFatalFailure()) {
                return;
            }
            body();
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    /// Later sessions work in `storage`, on a catalog seeded for it.
    void enterMode(ItemStorage storage) {
        m_storage = storage;
        m_rig = nullptr;
        if (storage == ItemStorage::Tables) {
            if (!m_tablesSeeded) {
                m_tablesSeeded = true;
                seed();
            }
            return;
        }
        if (m_servers.empty()) {
            m_servers = odbcServers(m_dir.path());
        }
        const std::string name = storage == ItemStorage::SqliteServer ? "sqlite" : "postgres";
        auto server = std::find_if(m_servers.begin(), m_servers.end(),
                                   [&](const OdbcServer& s) { return s.name == name; });
        ASSERT_NE(server, m_servers.end()) << name;
        m_connectionString = server->connectionString;
        std::string error;
        m_server = platform::OdbcConnection::connect(m_connectionString, "", "", error);
        ASSERT_NE(m_server, nullptr) << error;
        createServerItemTables(*m_server);
        prepareServer(*m_server);
        seed();
    }
    bool sqlMode() const { return m_storage != ItemStorage::Tables; }

    /// A session with the item tables as the data-set opening leaves them.
    SessionRig& openSession() {
        if (m_storage == ItemStorage::Tables && !m_tablesSeeded) {
            m_tablesSeeded = true;
            seed();
        }
        SessionRig& rig = newSession();
        m_rigs.push_back(&rig);
        core::Session& s = *rig.session;
        s.dataSet.datadir = "data/maindata";
        if (!sqlMode()) {
            core::OPENTABLE(s, "skus", s.dataSet.datadir);
            core::OPENTABLE(s, "skumast", s.dataSet.datadir);
            return rig;
        }
        s.sql.glsql = true;
        auto& state = s.part<inventory::SkuWorkTableState>();
        state.gocursors = inventory::Cursors::create(s, platform::Value(m_connectionString),
                                                     platform::Value(""), platform::Value(""));
        EXPECT_TRUE(state.gocursors->connected()) << rig.ui.lastMessage();
        EXPECT_TRUE(inventory::CreateRemoteCursor(s, {platform::Value("SKUS")}));
        EXPECT_TRUE(inventory::CreateRemoteCursor(s, {platform::Value("SKUMAST")}));
        return rig;
    }
    core::Session& session() {
        if (m_rig == nullptr) {
            m_rig = &openSession();
        }
        return *m_rig->session;
    }
    platform::ScriptedUi& ui() {
        session();
        return m_rig->ui;
    }
    platform::Database& data() { return *store().dataSet("maindata"); }

    /// A `skus` row; the server keeps the description in DESCRIP alone.
    void addItem(const std::string& item, const std::string& sku, const std::string& description) {
        Fields fields = {{"item", platform::Value(item)},
                         {"sku", platform::Value(sku)},
                         {"descrip", platform::Value(description)},
                         {"active", platform::Value(true)}};
        if (!sqlMode()) {
            fields.emplace_back("desc", platform::Value(description));
            fields.emplace_back("desc_", platform::Value(description));
        }
        addRow("skus", fields);
    }
    void addRow(const std::string& table, const Fields& fields) {
        if (!sqlMode()) {
            appendRow(data(), table, fields);
            return;
        }
        std::string columns;
        std::string marks;
        std::vector<platform::OdbcParam> params;
        for (const auto& [field, value] : fields) {
            columns += (columns.empty() ? "" : ", ") + serverColumn(table, field);
            marks += marks.empty() ? "?" : ", ?";
            params.emplace_back(value);
        }
        std::string error;
        EXPECT_TRUE(m_server->execute(
            "INSERT INTO " + platform::upper(table) + " (" + columns + ") VALUES (" + marks + ")",
            params, error))
            << error;
    }
    /// Deletes the stored rows whose field holds the value (marks them in table mode).
    void deleteRows(const std::string& table, const std::string& field,
                    const platform::Value& value) {
        if (sqlMode()) {
            std::string error;
            EXPECT_TRUE(m_server->execute(
                "DELETE FROM " + platform::upper(table) + " WHERE " + field + " = ?", {value},
                error))
                << error;
            return;
        }
        auto t = data().open(*m_registry.find(table), table);
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get(field) == value) {
                t->deleteRecord();
            }
        }
    }
    /// The values of `fields` of the stored rows whose key field holds the key, in
    /// storage order: the data set's live rows, or the server's rows.
    std::vector<std::vector<std::string>> storedRows(const std::string& table,
                                                     const std::string& keyField,
                                                     const platform::Value& key,
                                                     const std::vector<std::string>& fields) {
        std::vector<std::vector<std::string>> rows;
        if (!sqlMode()) {
            auto t = data().open(*m_registry.find(table), table);
            for (t->goTop(); !t->eof(); t->skip()) {
                if (!(t->get(keyField) == key)) {
                    continue;
                }
                std::vector<std::string> row;
                for (const std::string& field : fields) {
                    row.push_back(t->get(field).display());
                }
                rows.push_back(std::move(row));
            }
            return rows;
        }
        std::string columns;
        for (const std::string& field : fields) {
            columns += (columns.empty() ? "" : ", ") + serverColumn(table, field);
        }
        platform::OdbcResult result;
        std::string error;
        EXPECT_TRUE(m_server->query(
            "SELECT " + columns + " FROM " + platform::upper(table) + " WHERE " + keyField + " = ?",
            {key}, result, error))
            << error;
        const platform::TableSchema& schema = *m_registry.find(table);
        for (const auto& cells : result.rows) {
            std::vector<std::string> row;
            for (size_t i = 0; i < fields.size(); ++i) {
                row.push_back(
                    platform::odbcFieldValue(*schema.field(fields[i]), cells[i]).display());
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    ItemStorage m_storage = ItemStorage::Tables;
    bool m_tablesSeeded = false;
    SessionRig* m_rig = nullptr;
    std::vector<SessionRig*> m_rigs;
    std::vector<OdbcServer> m_servers;
    std::string m_connectionString;
    std::unique_ptr<platform::OdbcConnection> m_server;
};

}  // namespace quorvane::testing
