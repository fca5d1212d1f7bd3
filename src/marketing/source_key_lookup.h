#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

// --- the texts of the source-key lookup -----------------------------------------------------
inline constexpr std::string_view kSourceKeyLookupCaption = "Source Key Lookup";
inline constexpr std::string_view kSourceKeyLookupTitle = " Source Key Lookup";
inline constexpr std::string_view kExcludeExpiredCaption = "Exclude Expired Source Keys";
inline constexpr std::string_view kSelectAdvertStatusText = "Select current Advert.";
inline constexpr std::string_view kCancelLookupStatusText = "Cancel lookup.";
inline constexpr int kSourceKeyLookupHelpTopic = 7;

/// The lookup's work table: a copy of the `adverts` rows it lists.
inline constexpr std::string_view kSourceKeyLookupTable = "temp_source_keys_for_advtlkup";

/// The lookup's work table as the data-set opening and the lookup make it: the declared
/// layout with, first, the tag `not_exp` (today lies between `start_date` and `stop_date`)
/// for the day `today`. nullptr when the layout is not declared.
[[nodiscard]] std::shared_ptr<const platform::TableSchema> sourceKeyLookupSchema(
    const platform::SchemaRegistry& registry, platform::Date today);

/// Makes the lookup's work table anew and fills it from the `adverts` the session has open
/// (opening it when it is not), in one INSERT ... SELECT with its values bound: with
/// `excludeExpired` the keys in force today and active (stop date empty, or start date <=
/// today <= stop date, an empty start below every day), otherwise every key. The table is
/// then the session's area of that name, on tag `advert`. The number of rows; -1 when
/// `adverts` cannot be opened (the work table is then empty).
int64_t fillSourceKeyLookup(core::Session& session, bool excludeExpired);

/// "Source Key Lookup" (`advtlkup`): the keys of the work table in key order, one line each,
/// read a page at a time so a list of many thousand keys opens at the cost of its first page;
/// the "Exclude Expired Source Keys" box (ticked at opening, changed by a supervisor only),
/// Select, Cancel and, for the support login in debug mode, "Browse Data".
class SourceKeyLookup : public platform::ScreenModel {
public:
    /// Fills the work table with the keys in force and active and stands on the first line.
    explicit SourceKeyLookup(core::Session& session);

    static constexpr std::string_view kFormName = "advtlkup";
    std::string_view formName() const override { return kFormName; }

    [[nodiscard]] bool excludeExpired() const { return m_excludeExpired; }
    /// The box can be changed by a supervisor (`supervisor` of the user's `logins` row).
    [[nodiscard]] bool excludeEnabled() const;
    /// Ticking or clearing the box: the work table filled again accordingly and the list read
    /// again, the first line highlighted. False, nothing changed, for a user who is not a
    /// supervisor.
    bool setExcludeExpired(bool on);

    [[nodiscard]] int64_t rowCount() const { return m_count; }
    /// Line `row` (0-based): the key, two blanks, the description; empty out of range.
    [[nodiscard]] std::string line(int64_t row);
    /// The key of line `row` as stored (trailing blanks dropped); empty out of range.
    [[nodiscard]] std::string key(int64_t row);
    /// The highlighted line; -1 on an empty list.
    [[nodiscard]] int64_t current() const { return m_current; }
    void setCurrent(int64_t row);

    /// "Select" (and a double-click or Enter on a line): `itemvalue` the highlighted key
    /// (empty on an empty list), then closes.
    void select();
    /// Choosing line `row`: highlights it, then Select.
    void choose(int64_t row);
    /// "Cancel": `itemvalue` empty, then closes.
    void cancel();
    /// File > Exit of the menu bar: as Cancel, so a value left in `itemvalue` before the
    /// lookup is never taken as a choice.
    void fileExit() { cancel(); }
    /// Help items of the menu bar: runs the module of that name.
    void help(std::string_view module);

    /// "Browse Data" is shown only for the support login QX in debug mode.
    [[nodiscard]] bool browseVisible() const;
    /// "Browse Data": the rows of the work table in a read-only browse window; nothing for
    /// a user who may not see it.
    void browseData();

    /// The key chosen, or empty.
    const std::string& result() const { return m_result; }

private:
    struct Line {
        std::string key;
        std::string desc;
    };
    void fill();
    const Line* lineAt(int64_t row);
    std::vector<Line> readPage(int64_t first);

    core::Session& m_session;
    bool m_excludeExpired = true;
    int64_t m_count = 0;
    int64_t m_current = -1;
    std::map<int64_t, std::vector<Line>> m_pages;
    std::string m_result;
};

/// The lookup's "Browse Data": the work table's rows in a read-only grid (BrowseWindow
/// "NOEDIT NOMENU"), closed by F10.
class SourceKeyBrowse : public core::TableGrid {
public:
    explicit SourceKeyBrowse(core::Session& session);
    static constexpr std::string_view kFormName = "advtlkup_browse";
};

/// The launcher `advtlkup`: shows the lookup modally; the key chosen (also left in
/// `itemvalue`), or empty when the user cancelled (`itemvalue` empty too).
std::string advtlkup(core::Session& session);

/// Registers the module "advtlkup" (no arguments).
void registerSourceKeyLookupModules(core::Modules& modules);

}  // namespace quorvane::marketing
