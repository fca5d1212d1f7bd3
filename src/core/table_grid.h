#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::platform {
class Table;
}

namespace quorvane::core {

class Session;

/// The messages of a grid whose row cannot be written.
struct TableGridTexts {
    std::string rowMissing = "This record is no longer in the table.";
    std::string rowLocked = "This record is in use by another user.";
    std::string badValue = "This value does not suit the field ";
};

/// A plain editable grid over an open table: every field of every row, each cell written
/// under the row's record lock as soon as it is changed, and the grid read again.
class TableGrid : public platform::ScreenModel {
public:
    /// The table the grid shows, looked up each time it is read or written; nullptr when
    /// it is not there.
    using Source = std::function<platform::Table*()>;

    /// A grid over the table open under `alias`.
    TableGrid(Session& session, std::string formName, std::string alias, TableGridTexts texts = {});
    /// A grid over the table `source` gives, titled `alias`.
    TableGrid(Session& session, std::string formName, std::string alias, Source source,
              TableGridTexts texts = {});

    std::string_view formName() const override { return m_formName; }
    const std::string& alias() const { return m_alias; }
    /// The field names, in table order.
    const std::vector<std::string>& fields() const { return m_fields; }
    size_t rowCount() const { return m_recnos.size(); }
    /// A cell as text: numbers plainly, logicals as T / F, texts without trailing blanks.
    [[nodiscard]] std::string cell(size_t row, size_t column) const;
    /// Writes a cell from the text typed into it. False with a message when the text does
    /// not suit the field, the row is gone or its lock is refused; out of range is false.
    [[nodiscard]] bool edit(size_t row, size_t column, const std::string& text);
    void exit() { close(); }

private:
    void readRows();

    Session& m_session;
    std::string m_formName;
    std::string m_alias;
    Source m_source;
    TableGridTexts m_texts;
    std::vector<std::string> m_fields;
    std::vector<int64_t> m_recnos;
    std::vector<std::vector<platform::Value>> m_rows;
};

}  // namespace quorvane::core
