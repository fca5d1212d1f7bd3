#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "core/two_list_picker.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

/// The texts of the county screen.
inline constexpr std::string_view kSaveZipChangesQuestion = "Save your changes?";
inline constexpr std::string_view kNoCountyCodeText =
    "No county code could be allocated, so the county was not saved. Please try again.";
inline constexpr std::string_view kCountyInUseText =
    "The county could not be saved because another workstation is changing it. Please try "
    "again.";
inline constexpr std::string_view kZipsInUseText =
    "The ZIP codes could not be saved because another workstation is changing them. Nothing "
    "was changed.";
/// The county code of a county not yet stored.
inline constexpr int64_t kNoCountyCode = -1;

/// The picker's two work tables: `allitems` (every `zipcodes` row of the state, county code
/// 0, county blank) and `useditem` (the county's ZIP rows that `zipcodes` lists for the
/// state, with their county code and name), each with `descline` = the ZIP code (padded to
/// its width) + three blanks + the city.
struct ZipcodeSelectionTables {
    std::unique_ptr<platform::WorkTable> allitems;
    std::unique_ptr<platform::WorkTable> useditem;
};

/// Builds the two work tables for a county of a state. A county ZIP row is paired with the
/// `zipcodes` row of its ZIP code and city, else with the first row of its ZIP code; a ZIP
/// code the state's `zipcodes` rows lack is left out. A blank state offers nothing.
[[nodiscard]] ZipcodeSelectionTables Build_Zipcode_Selection_tables(core::Session& session,
                                                                    std::string_view state,
                                                                    int64_t countycode);

/// The `descline` of a ZIP row: the ZIP code padded to fifteen characters, three blanks and
/// the city.
[[nodiscard]] std::string zipDescline(std::string_view zipcode, std::string_view city);

/// The ZIP-code picker (form "zipcode_selection", "Select Zipcodes"): the two-list picker
/// over the county screen's `allitems` and `useditem`.
class ZipcodeSelection : public platform::ScreenModel {
public:
    explicit ZipcodeSelection(core::TwoListPicker& picker);

    static constexpr std::string_view kFormName = "zipcode_selection";
    std::string_view formName() const override { return kFormName; }

    core::TwoListPicker& picker() { return m_picker; }
    const core::TwoListPicker& picker() const { return m_picker; }

    /// The match box: upper case, cut to the ZIP code's width.
    const std::string& match() const { return m_match; }
    void setMatch(std::string_view typed);

    /// Choosing a left line, or " Add ->".
    void chooseAvailable(int index);
    void add() { m_picker.moveOne(); }
    /// "Move All That Match ->".
    void moveMatching() { (void)m_picker.moveMatching(m_match); }
    /// "Move all ->>".
    void moveAll() { m_picker.moveAll(); }
    /// Choosing a right line, or "<- Remove ".
    void chooseSelected(int index);
    void remove() { m_picker.removeOne(); }
    /// "<<- Remove all".
    void removeAll() { m_picker.removeAll(); }
    /// The exit icon.
    void exitButton() { close(); }

private:
    core::TwoListPicker& m_picker;
    std::string m_match;
};

enum class CountyMode { Add, Edit };

/// One ZIP line of the county screen.
struct CountyZipLine {
    std::string zipcode;
    std::string city;

    friend bool operator==(const CountyZipLine&, const CountyZipLine&) = default;
};

/// The county add/edit screen (form "salestax_countyae", "Sales Tax Zipcode Range"): one
/// `salestax_by_county` row in memory copies (the session's memory variables `countycode`,
/// `county`, `cntytxrate`; the state code is the state screen's `txstate`), its ZIP list,
/// and the picker's work tables, which live as long as the screen.
class CountyEditor : public platform::ScreenModel {
public:
    /// In Edit mode the editor works on the current row of the session's
    /// `salestax_by_county`.
    CountyEditor(core::Session& session, CountyMode mode);

    static constexpr std::string_view kFormName = "salestax_countyae";
    std::string_view formName() const override { return kFormName; }
    CountyMode mode() const { return m_mode; }

    /// The opening: "ADD" blanks the county's copies but the state code and gives the
    /// placeholder code -1; "EDIT" takes the row. The ZIP list and the picker's tables are
    /// built for the county.
    void open();

    std::string state() const;
    int64_t countycode() const;
    /// The county code as its read-only field shows it, four digits wide.
    std::string countycodeShown() const;
    std::string county() const;
    platform::Decimal rate() const;
    /// "County:": false (unchanged) for a name with a control character; cut to the width.
    [[nodiscard]] bool setCounty(std::string_view typed);
    /// "Rate:" (mask "999.999"): false (unchanged) for text the mask does not take.
    [[nodiscard]] bool setRate(std::string_view typed);

    const std::vector<CountyZipLine>& zipLines() const { return m_zipLines; }

    /// Save: "ADD" draws the county's code first and appends the row only with a code;
    /// without one it says so and stays open in "ADD". Closes once written.
    void save();
    /// "Modify List": the county is stored first (a new one given its code; without one
    /// it says so and the picker does not open), the picker runs, and "Save your changes?"
    /// Yes rewrites the county's ZIP rows in one transaction.
    void modifyList();
    /// Cancel: closes; what "Modify List" wrote stays.
    void cancel() { close(); }

    /// The picker over the screen's work tables.
    core::TwoListPicker& picker() { return *m_picker; }
    /// True once the county row has been written.
    bool written() const { return m_written; }

private:
    void saveNow();
    void modifyListNow();
    bool appendCounty();
    bool writeCounty();
    bool saveZipRows();
    void refreshZipLines();
    void setCopy(std::string_view field, const platform::Value& value);

    core::Session& m_session;
    CountyMode m_mode;
    platform::Record m_copies;
    int64_t m_recno = 0;
    std::vector<CountyZipLine> m_zipLines;
    std::unique_ptr<core::TwoListPicker> m_picker;
    bool m_written = false;
};

/// The county screen in "ADD" or "EDIT" (Edit: on the current row of the session's
/// `salestax_by_county`; nothing at its end). True when the county row was written.
[[nodiscard]] bool salestax_countyae(core::Session& session, std::string_view aemode);

}  // namespace quorvane::config
