#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings_copy.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

inline constexpr const char* kCfgHeading = "Quorvane Config";
inline constexpr const char* kCfgSubheading =
    "This form allows you to edit the configuration of Quorvane.  This applies to all datasets.";
inline constexpr const char* kCfgSaveQuestion = "Save Changes?";
inline constexpr const char* kCfgCancelQuestion = "Cancel Changes";
inline constexpr const char* kBadShipMethod = "This is not a valid shipping method ID.";
inline constexpr const char* kBadCatalog = "This is not a valid catalog number.";
inline constexpr const char* kShipFolderPrompt = "Select the directory for the shipping files";
inline constexpr const char* kFolderPrompt = "Select the directory";
inline constexpr const char* kFolderButtonTip = "Select directory for shipping files";

/// The upper limit of a numeric field of the editor, as its input mask gives it.
struct CfgNumberLimit {
    std::string_view field;
    platform::Decimal maximum;
    int decimals;
};
inline constexpr CfgNumberLimit kCfgNumberLimits[] = {
    {"dftshipvia", platform::Decimal(999), 0},
    {"dftcatnum", platform::Decimal(9999), 0},
    {"psbatchsiz", platform::Decimal(99999), 0},
    {"shipcalcmx", platform::Decimal::fromRaw(9'999'990'000), 2},
    {"gftwrapchg", platform::Decimal::fromRaw(99'990'000), 2},
};

/// The three folder fields of the Shipping page, each with its "Select" button.
inline constexpr std::string_view kCfgFolderFields[] = {"shipfiledr", "tocps", "fromcps"};

/// One row of a read-only look-up list: its number and its name.
struct LookupRow {
    int64_t number = 0;
    std::string name;
};

/// A read-only list of a reference table in number order ("Shipping Methods" of
/// `shipmeth`, "Catalogs" of `catalogs`): no editing, no deleting. The row the user
/// leaves it on is its result.
class LookupList : public platform::ScreenModel {
public:
    LookupList(std::string title, std::vector<LookupRow> rows)
        : m_title(std::move(title)), m_rows(std::move(rows)) {}
    static constexpr std::string_view kFormName = "cfg_lookup";
    std::string_view formName() const override { return kFormName; }

    const std::string& title() const { return m_title; }
    const std::vector<LookupRow>& rows() const { return m_rows; }
    /// The row under the cursor; -1 for none (the list opens on none).
    int highlighted() const { return m_highlight; }
    /// Out of range puts the cursor on no row.
    void highlight(int index);
    void exit() { close(); }
    /// The number of the row under the cursor; 0 when none.
    [[nodiscard]] int64_t result() const;

private:
    std::string m_title;
    std::vector<LookupRow> m_rows;
    int m_highlight = -1;
};

/// The record window over the real row of `cfg`: every field, written as it is edited.
class CfgBrowse : public core::TableGrid {
public:
    explicit CfgBrowse(core::Session& session)
        : TableGrid(session, std::string(kFormName), "cfg") {}
    static constexpr std::string_view kFormName = "cfg_browse";
};

/// The installation settings editor "cfg": three pages over an edit copy of the `cfg` row
/// (`tmpcfg`), written back at "Save and Exit" field by field (only what the copy changed),
/// so a field another session wrote meanwhile keeps its value unless this editor changed it.
class CfgEditor : public platform::ScreenModel {
public:
    explicit CfgEditor(core::Session& session);
    static constexpr std::string_view kFormName = "cfg";
    std::string_view formName() const override { return kFormName; }

    /// Takes the copy of the row. False with nothing to edit when `cfg` is not open or has
    /// no row (the caller does not show the screen then).
    [[nodiscard]] bool open();

    const SettingsCopy& copy() const { return m_copy; }
    const platform::Value& get(std::string_view field) const { return m_copy.get(field); }
    /// Text of a field without trailing blanks.
    [[nodiscard]] std::string text(std::string_view field) const { return m_copy.text(field); }
    [[nodiscard]] bool logical(std::string_view field) const;
    [[nodiscard]] platform::Decimal number(std::string_view field) const;
    [[nodiscard]] platform::Date date(std::string_view field) const;

    /// A text or memo field as typed (cut to its width). A folder field refuses text with
    /// a control character: false, with a message, and the field keeps its value. A
    /// folder that does not exist is accepted.
    [[nodiscard]] bool setText(std::string_view field, std::string_view text);
    void setLogical(std::string_view field, bool on);
    void setDate(std::string_view field, platform::Date date);
    /// A numeric field: false, and nothing changed, for a value below 0, beyond the field's
    /// mask or with more decimals than it shows.
    [[nodiscard]] bool setNumber(std::string_view field, platform::Decimal value);

    /// Leaving "Default ship meth.:" and "Default catalog no.:": a number found in
    /// `shipmeth` (tag `smnum`) or `catalogs` (tag `catnum`) stays; otherwise the message,
    /// then the read-only list, and the field takes the number of the row the list was
    /// left on (0 for none).
    void leaveDefaultShipMethod();
    void leaveDefaultCatalog();

    /// The "Select" buttons of the three folders: the folder picker on the field's value.
    void selectFolder(std::string_view field);
    /// The two "End Date" buttons: the date picker on `osmenddate` or `dsenddate`.
    void pickEndDate(std::string_view field);

    /// "Save and Exit": "Save Changes?"; Yes writes the changed fields and closes (a row
    /// locked elsewhere is reported and the screen stays); No stays.
    void saveAndExit();
    /// "Cancel and Exit": "Cancel Changes"; Yes closes without writing; No stays.
    void cancelAndExit();
    /// "Browse": the record window over the real row; then the memory copies and the
    /// edit copy are taken again from the row as it now is (edits on the pages not yet
    /// saved are dropped with the old copy).
    void browse();

private:
    void checkNumber(std::string_view field, std::string_view table, std::string_view tag,
                     std::string_view numberField, std::string_view nameField, const char* message,
                     const char* title);

    core::Session& m_session;
    SettingsCopy m_copy;
};

/// Shows the `cfg` editor on the installation settings row.
void cfg(core::Session& session);

/// The rows of a reference table in the order of its tag: number and name fields.
[[nodiscard]] std::vector<LookupRow> lookupRows(platform::Table& table, std::string_view tag,
                                                std::string_view numberField,
                                                std::string_view nameField);

}  // namespace quorvane::config
