#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::platform {

class Database;

/// A session-private work table (`ItemTemp`, `srchtemp`, report tables) on the session's
/// own connection, so SQL can join it with stored tables. It has no deleted marks. When the
/// object goes its rows are removed and its stored table is kept for the next work table of
/// the same name and layout on the connection, which finds it empty and numbering from 1 as
/// a new one; any other table of that name drops it.
class WorkTable : public Table {
public:
    /// Creates (replacing an older one of the same name) an empty work table of a layout.
    static std::unique_ptr<WorkTable> create(Database& work,
                                             std::shared_ptr<const TableSchema> layout,
                                             std::string alias = {});
    /// As create(), with an index for the tags named in `indexed` only: every other tag on
    /// one field orders by that field alone, as addFieldTag() adds it (a tag on an
    /// expression keeps its index). For a table filled whole and read by few of its tags,
    /// whose filling would keep up indexes no read uses.
    static std::unique_ptr<WorkTable> createIndexing(Database& work,
                                                     std::shared_ptr<const TableSchema> layout,
                                                     const std::vector<std::string>& indexed,
                                                     std::string alias = {});
    /// Creates a work table of a layout filled by a SELECT whose columns are the layout's
    /// fields in order. The SQL is the caller's own text with bound parameters.
    static std::unique_ptr<WorkTable> fromQuery(Database& work,
                                                std::shared_ptr<const TableSchema> layout,
                                                const std::string& selectSql,
                                                const std::vector<Value>& params,
                                                std::string alias = {});
    ~WorkTable() override;

    WorkTable(Database& work, std::shared_ptr<const TableSchema> layout, std::string alias);

    /// Removes every row (ZAP) and stands at the (empty) top.
    void zap();

private:
    /// Removes every row: TRUNCATE once DELETE has emptied too many, else DELETE.
    void removeRows();

    int64_t m_rowsDeleted = 0;  // emptied by DELETE since the table was made or truncated
};

}  // namespace quorvane::platform
