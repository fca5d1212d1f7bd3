#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/schema.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

inline constexpr std::string_view kNoCountryCodeText = "You must select a Country Code first.";
inline constexpr std::string_view kDeleteCountryQuestion = "Delete highlighted Country Code?";
/// Shown when a country row stays locked by another workstation while it is written.
inline constexpr std::string_view kCountryInUseText =
    "The country is being changed at another workstation. Please try again.";

/// One `country` row as the lists and the edit boxes hold it.
struct CountryRow {
    std::string countrycd;
    std::string countrynm;
    std::string webCode;
    bool isLocal = false;

    friend bool operator==(const CountryRow&, const CountryRow&) = default;
};

/// One line of a country list.
struct CountryLine {
    int64_t recno = 0;
    CountryRow row;
    std::string text;

    friend bool operator==(const CountryLine&, const CountryLine&) = default;
};

/// The maintenance list's line: two blanks, the code, twelve blanks, the name, seven
/// blanks, the web code, eight blanks and "Yes" or "No"; code, name and web code padded to
/// the widths of their fields, so the columns line up in a fixed font.
[[nodiscard]] std::string countryLine(const platform::TableSchema& country, const CountryRow& row);
/// The look-up's line: two blanks, the code (padded to its width), twelve blanks and the name.
[[nodiscard]] std::string countryLookupLine(const platform::TableSchema& country,
                                            const CountryRow& row);

/// The maintenance screen "countrys" ("Add/Edit Country Codes"): the rows of `country` in
/// code order and four edit boxes that write into the table as each is left. The code box
/// is enabled only after "Add".
class CountryList : public platform::ScreenModel {
public:
    explicit CountryList(core::Session& session);
    static constexpr std::string_view kFormName = "countrys";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps: the list in code order, the first line highlighted, the boxes blank.
    void open();

    const std::vector<CountryLine>& lines() const { return m_lines; }
    /// The highlighted line; -1 when none is.
    int current() const { return m_current; }
    /// Highlighting or double-clicking a line copies its four values into the boxes and
    /// makes its row the row being edited.
    void highlight(int index);

    /// The edit boxes.
    const CountryRow& boxes() const { return m_boxes; }
    bool codeEnabled() const { return m_codeEnabled; }
    /// Widths of the code, name and web-code fields, in characters.
    int width(std::string_view field) const;

    /// The code as typed: upper case, cut to its width. Refused (false, the box unchanged)
    /// while the box is disabled or for control characters.
    bool setCode(std::string_view typed);
    /// The name as typed, cut to its width; control characters are refused.
    bool setName(std::string_view typed);
    /// The web code as typed: digits only, cut to its width; anything else is refused.
    bool setWebCode(std::string_view typed);

    /// "Add": the boxes blanked, the code box enabled.
    void add();
    /// Leaving the code box: an empty code shows the last row in code order; a new code is
    /// appended at once with the values in the boxes; an existing code's row becomes the
    /// row being edited (the boxes keep what was typed). The code box is disabled again.
    void leaveCode();
    /// Leaving the name box: the name written into the row of the code in the boxes.
    bool leaveName();
    /// Leaving the web-code box: the four values written into the row of the code.
    bool leaveWebCode();
    /// Changing "Local?": the box takes the value and the four values are written into the
    /// row being edited. Without a code nothing changes (false, with the message).
    bool setLocal(bool on);
    /// "Update": the four values written into the row being edited, the boxes blanked.
    bool update();
    /// "Delete": after the question, the row being edited removed and the boxes blanked.
    bool del();
    /// The exit button and File > Exit: rows with an empty code are removed; closes.
    void exit();
    /// The Help items of the general menu bar: "manual", "osmessod" or "about".
    void help(std::string_view module);

private:
    platform::Table* table();
    void refreshLines();
    bool requireCode();
    int64_t recnoOfCode(const std::string& code);
    bool write(int64_t recno, bool allFour);
    void blankBoxes();

    core::Session& m_session;
    std::vector<CountryLine> m_lines;
    int m_current = -1;
    CountryRow m_boxes;
    bool m_codeEnabled = false;
    int64_t m_editRecno = 0;
};

/// The look-up "ctrylkup": the rows in code order; Select returns the highlighted code.
class CountryLookup : public platform::ScreenModel {
public:
    explicit CountryLookup(core::Session& session);
    static constexpr std::string_view kFormName = "ctrylkup";
    std::string_view formName() const override { return kFormName; }

    const std::vector<CountryLine>& lines() const { return m_lines; }
    int current() const { return m_current; }
    void highlight(int index);

    /// "Select", Enter or a double-click: the highlighted code becomes the result and
    /// `country` is left on its row; closes. Over an empty list the result stays empty.
    void select();
    /// "Cancel": no result; closes.
    void cancel();
    /// The Help items of the general menu bar.
    void help(std::string_view module);
    /// The code chosen; "" when none.
    const std::string& result() const { return m_result; }

private:
    core::Session& m_session;
    std::vector<CountryLine> m_lines;
    int m_current = -1;
    std::string m_result;
};

/// Shows the maintenance screen and waits until it closes.
void countrys(core::Session& session);
/// Shows the look-up; the code chosen ("" when cancelled), also left in `itemvalue`. On a
/// choice `country` stands on the chosen row.
std::string ctrylkup(core::Session& session);

/// Registers the modules "countrys" and "ctrylkup".
void registerCountries(core::Modules& modules);

}  // namespace quorvane::config
