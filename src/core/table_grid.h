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

/// A field's value as a grid cell shows it: numbers plainly, logicals as T / F, texts
/// without trailing blanks.
[[nodiscard]] std::string gridCellText(const platform::Value& value);

/// The messages of a grid whose row cannot be written.
struct TableGridTexts {
    std::string rowMissing = "This record is no longer in the table.";
    std::string rowLocked = "This record is in use by another user.";
    std::string badValue = "This value does not suit the field ";
};

/// True for the columns that hold the safe forms of a secret beside its field (its
/// ciphertext, keyed hash, first six and last four digits): names ending in "_enc",
/// "_hmac", "_first6" or "_last4".
[[nodiscard]] bool isSafeFormColumn(std::string_view field);

/// A column of a grid that shows chosen fields: the field and the caption over it.
struct TableGridColumn {
    std::string field;
    std::string caption;
};

/// What a grid does beyond showing and writing every field: the safe-form columns it leaves
/// out, the secret fields it shows masked (their typed text goes to the caller's `write`
/// instead of into the table), and whether numbers must fit their fields' widths.
struct TableGridRules {
    /// Leave out every column for which isSafeFormColumn holds.
    bool hideSafeForms = true;
    /// Fields (lower case) shown as "********" (empty when the field is empty).
    std::vector<std::string> masked;
    /// Stores the text typed into a masked field of the row the table stands on, which the
    /// grid holds locked; the text never reaches the grid's rows. False after the hook
    /// showed why.
    std::function<bool(platform::Table& table, const std::string& field, const std::string& typed)>
        write;
    /// Refuse a number that does not fit its field's width (sign and point counted), as a
    /// masked field would, instead of storing it.
    bool numbersWithinWidth = false;
    /// Shows the rows only (a browse window "NOEDIT NOMENU"): no cell can be written, and
    /// F10 closes the grid.
    bool readOnly = false;
    /// The columns shown, in this order, under their captions; empty shows every field
    /// under its name. A field the table lacks is left out.
    std::vector<TableGridColumn> columns;
};

/// The status text of a read-only grid.
inline constexpr std::string_view kBrowseStatusText = "Press <F10> to exit browse.";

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
    /// Follows `rules` from now on, and reads the rows again.
    void setRules(TableGridRules rules);
    /// The field names shown, in table order.
    const std::vector<std::string>& fields() const { return m_fields; }
    /// The caption over a column shown: its field's name unless the rules give one.
    [[nodiscard]] const std::string& caption(size_t column) const;
    size_t rowCount() const { return m_recnos.size(); }
    /// True when the grid only shows its rows (TableGridRules::readOnly).
    [[nodiscard]] bool readOnly() const { return m_rules.readOnly; }
    /// True when the column shown is a masked secret (typing into it should not show).
    [[nodiscard]] bool maskedColumn(size_t column) const;
    /// A cell as text: numbers plainly, logicals as T / F, texts without trailing blanks, a
    /// masked field as "********".
    [[nodiscard]] std::string cell(size_t row, size_t column) const;
    /// Writes a cell from the text typed into it (a masked field through the secrets' write
    /// hook; "********" typed there leaves it as it is). False with a message when the text
    /// does not suit the field, the row is gone or its lock is refused; out of range and a
    /// read-only grid are false, without a message.
    [[nodiscard]] bool edit(size_t row, size_t column, const std::string& text);
    void exit() { close(); }

private:
    void readRows();
    bool isMasked(const std::string& field) const;
    /// Writes into the row `row` of the table, positioned and locked: `write` does it.
    bool writeRow(platform::Table& table, size_t row, const std::function<void()>& write);

    Session& m_session;
    std::string m_formName;
    std::string m_alias;
    Source m_source;
    TableGridTexts m_texts;
    TableGridRules m_rules{.hideSafeForms = false};
    std::vector<std::string> m_fields;
    std::vector<std::string> m_captions;
    std::vector<size_t> m_fieldIndex;  // table field index of each column shown
    std::vector<int64_t> m_recnos;
    std::vector<std::vector<platform::Value>> m_rows;
};

}  // namespace quorvane::core
