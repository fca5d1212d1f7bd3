#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "bench_session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "raw_engine.h"

namespace quorvane::bench {

/// The stored rows of a table, every column but the record number, as text.
struct StoredRows {
    std::vector<std::string> columns;  // quoted
    std::vector<std::vector<std::string>> rows;
    std::vector<int64_t> recnos;

    /// The place of a column by its stored name.
    [[nodiscard]] size_t at(const std::string& name) const {
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c] == "\"" + name + "\"") {
                return c;
            }
        }
        throw std::runtime_error("no column " + name);
    }
};

/// A benchmark whose raw side writes again what our side wrote: it reads the stored rows of
/// the data set's tables, the rows a run inserted and the numbers it drew, and inserts rows
/// through prepared statements of the raw engine.
class StoredRowsBench : public BenchDataSet {
public:
    /// As BenchDataSet; `dataSet` also names the data set whose counters lastNumbers reads.
    StoredRowsBench(std::string_view bench, std::string_view place, std::string_view dataSet,
                    int64_t size, platform::Engine engine, std::string postgresUri)
        : BenchDataSet(bench, place, dataSet, size, engine, std::move(postgresUri)),
          m_code(dataSet) {}

protected:
    /// A table's rows inserted by the run: those after record number `after`.
    struct Inserted {
        std::string name;
        int64_t after = 0;
        StoredRows rows;
    };
    /// The numbers the run drew of one counter.
    struct Draws {
        std::string table;
        std::string field;
        int64_t count = 0;
    };

    /// A data-set table by its declared or its SQL name.
    const platform::TableSchema& schemaOf(const std::string& table) const {
        if (const platform::TableSchema* schema = registry().find(table)) {
            return *schema;
        }
        for (const platform::TableSchema* each :
             registry().tables(platform::DatabaseKind::DataSet)) {
            if (each->sqlName() == table) {
                return *each;
            }
        }
        throw std::runtime_error("no table " + table);
    }

    /// The stored name of a table's rows, deleted ones included.
    std::string all(const std::string& table) {
        platform::Database& db = dataSet();
        return db.qualified(db.physicalName(schemaOf(table)) + "__all");
    }

    /// Every stored column of a table but the record number, and its rows with record
    /// numbers above `after`.
    StoredRows stored(const std::string& table, int64_t after = 0) {
        platform::Database& db = dataSet();
        StoredRows result;
        std::string select = "_recno";
        for (const std::string& column : db.liveColumns(schemaOf(table))) {
            if (column == "_recno") {
                continue;
            }
            result.columns.push_back("\"" + column + "\"");
            select += ", \"" + column + "\"";
        }
        std::unique_ptr<RawEngine> raw = this->raw();
        for (std::vector<std::string>& row : raw->rows(
                 "SELECT " + select + " FROM " + all(table) + " WHERE _recno > ? ORDER BY _recno",
                 {{std::to_string(after), true}})) {
            result.recnos.push_back(std::stoll(row.front()));
            row.erase(row.begin());
            result.rows.push_back(std::move(row));
        }
        return result;
    }

    /// Prepares `name` on `raw`: an INSERT into a table of every column of `rows`.
    void prepareInsert(RawEngine& raw, const std::string& name, const std::string& table,
                       const StoredRows& rows) {
        std::string columns;
        std::string values;
        for (size_t c = 0; c < rows.columns.size(); ++c) {
            columns += (c == 0 ? "" : ", ") + rows.columns[c];
            values += (c == 0 ? "?" : ", ?");
        }
        raw.prepare(name,
                    "INSERT INTO " + all(table) + " (" + columns + ") VALUES (" + values + ")",
                    static_cast<int>(rows.columns.size()));
    }

    /// The parameters of the prepared INSERT for each of the rows, as text.
    static std::vector<std::vector<Param>> params(const StoredRows& rows) {
        std::vector<std::vector<Param>> result;
        result.reserve(rows.rows.size());
        for (const std::vector<std::string>& row : rows.rows) {
            std::vector<Param> p;
            p.reserve(row.size());
            for (const std::string& value : row) {
                p.push_back({value});
            }
            result.push_back(std::move(p));
        }
        return result;
    }

    /// The highest record number of every data-set table the data set holds.
    std::map<std::string, int64_t> highestRecords() {
        platform::Database& db = dataSet();
        std::map<std::string, int64_t> highest;
        for (const platform::TableSchema* table :
             registry().tables(platform::DatabaseKind::DataSet)) {
            if (!db.hasTable(*table)) {
                continue;
            }
            highest[table->sqlName()] =
                db.connection()
                    .queryInt("SELECT COALESCE(MAX(_recno), 0) FROM " + all(table->sqlName()))
                    .value_or(0);
        }
        return highest;
    }

    /// The last number of every counter of the data set, by table and field in lower case.
    std::map<std::pair<std::string, std::string>, int64_t> lastNumbers() {
        platform::Database& numbers = session().store().recnos(m_code);
        auto recnos = numbers.open(registry().get("recnos"), "recnos_bench");
        std::map<std::pair<std::string, std::string>, int64_t> last;
        for (recnos->goTop(); !recnos->eof(); recnos->skip()) {
            last[{platform::lower(platform::alltrim(recnos->get("tablename").text())),
                  platform::lower(platform::alltrim(recnos->get("fieldname").text()))}] =
                platform::integerOf(recnos->get("lastnum"));
        }
        return last;
    }

    /// Keeps what the run inserted (m_inserted) and the numbers it drew (m_draws) against
    /// what stood before it; the draws of `runTable`.`runField` (the run's own number, drawn
    /// apart) are left out.
    void keepWhatTheRunWrote(
        const std::map<std::string, int64_t>& highestBefore,
        const std::map<std::pair<std::string, std::string>, int64_t>& numbersBefore,
        std::string_view runTable, std::string_view runField) {
        m_inserted.clear();
        for (const auto& [table, highest] : highestRecords()) {
            const int64_t before = highestBefore.count(table) != 0 ? highestBefore.at(table) : 0;
            if (highest > before) {
                m_inserted.push_back({table, before, stored(table, before)});
            }
        }
        m_draws.clear();
        for (const auto& [key, last] : lastNumbers()) {
            const int64_t before = numbersBefore.count(key) != 0 ? numbersBefore.at(key) : 0;
            if (last > before && !(key.first == runTable && key.second == runField)) {
                m_draws.push_back({key.first, key.second, last - before});
            }
        }
    }

    int64_t countOf(const std::string& table) {
        return dataSet().connection().queryInt("SELECT COUNT(*) FROM " + all(table)).value_or(0);
    }

    std::string insertedText() const {
        std::string text;
        for (const Inserted& table : m_inserted) {
            text += (text.empty() ? "" : ", ") +
                    fmt::format("{} {}", table.rows.rows.size(), table.name);
        }
        return text.empty() ? "no rows" : text;
    }

    std::string drawsText() const {
        std::string text;
        for (const Draws& d : m_draws) {
            text += (text.empty() ? "" : ", ") + fmt::format("{} {}.{}", d.count, d.table, d.field);
        }
        return text.empty() ? "no numbers" : text;
    }

    std::vector<Inserted> m_inserted;
    std::vector<Draws> m_draws;

private:
    std::string m_code;
};

}  // namespace quorvane::bench
