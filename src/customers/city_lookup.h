#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

inline constexpr std::string_view kNoZipForCityButtonText =
    "You must enter a zipcode before clicking on this button.";
inline constexpr std::string_view kNoMatchingCityQuestion =
    "No matching city was found for this zipcode.  Clear city, state, and province fields?";
inline constexpr std::string_view kNoNewCityNameText = "You must enter a city name before adding.";
/// Add over an empty list takes the ZIP code and state of the screen that ran the look-up;
/// these refuse it when that screen has none.
inline constexpr std::string_view kNewCityNeedsZipText =
    "You must enter a zipcode before adding a city.";
inline constexpr std::string_view kNewCityNeedsStateText =
    "You must enter a state before adding a city.";

/// The part of a typed ZIP code its `zipcodes` rows begin with: the first seven characters
/// of a Canadian postal code (fourth character a blank and longer than five), else the first
/// five.
[[nodiscard]] std::string cityLookupKey(std::string_view zipcode);

/// Rebuilds the work table `temp_cities` (a work area under that alias) from every
/// `zipcodes` row whose ZIP code begins with the look-up key of `zipcode`, in ZIP code order,
/// `sel_record` false; an earlier one is replaced. An empty key gives no rows.
platform::Table& buildTempCities(core::Session& session, std::string_view zipcode);

/// Call_City_Select_Form on the memory copy of a customer (zipcode, city, state, province),
/// mode "BUTTON", "ZIPCODE_FIELD" or "OTHER". The choice opens through the module
/// "city_select" (the "not available" notice and no choice when none is registered).
/// `temp_cities` is closed again at its end.
void Call_City_Select_Form(core::Session& session, platform::Record& customer,
                           std::string_view mode);

/// City and state of the first `zipcodes` row of a ZIP code as typed (the ship-to rule).
[[nodiscard]] std::optional<std::pair<std::string, std::string>> firstCityOfZip(
    core::Session& session, std::string_view zipcode);

/// One line of the city choice.
struct CityLine {
    int64_t recno = 0;  // of the `temp_cities` row
    std::string city;
    std::string state;

    friend bool operator==(const CityLine&, const CityLine&) = default;
};

/// The city choice (form "city_select", "List of Cities for Selected Zip Code") over the
/// open `temp_cities`. The ZIP code and state of the calling screen serve Add when the list
/// is empty.
class CitySelect : public platform::ScreenModel {
public:
    CitySelect(core::Session& session, platform::Table& tempCities, std::string callerZipcode,
               std::string callerState);

    static constexpr std::string_view kFormName = "city_select";
    std::string_view formName() const override { return kFormName; }

    const std::vector<CityLine>& lines() const { return m_lines; }
    /// The highlighted line (the `sel_record` row to start with, else the first); -1 over an
    /// empty list.
    int current() const { return m_current; }
    void highlight(int index);

    /// "Select", Enter or a double click: `temp_cities` stands on the highlighted row and the
    /// choice is made; closes. Over an empty list nothing happens (the form stays).
    void select();
    /// The exit button: no choice; closes.
    void exitButton();

    /// "Name of New City": capitals, cut to the width of `city`; control characters refused.
    const std::string& newCity() const { return m_newCity; }
    bool setNewCity(std::string_view typed);
    /// The width of `city`, in characters: what the box takes.
    int newCityWidth() const;
    /// "Add": after its messages and question, appends the city to `zipcodes` (ZIP code and
    /// state of the highlighted row, or of the calling screen over an empty list; the user's
    /// ID and today) and to `temp_cities`, whose current row it becomes; the choice is made
    /// and the form closes. False (the form stays) when refused or answered No.
    bool add();

    /// `vl_city_selected`: a row was chosen or added.
    bool citySelected() const { return m_selected; }

private:
    void refreshLines();

    core::Session& m_session;
    platform::Table& m_tempCities;
    std::string m_callerZipcode;
    std::string m_callerState;
    std::vector<CityLine> m_lines;
    int m_current = -1;
    std::string m_newCity;
    bool m_selected = false;
};

/// Shows the city choice over the open `temp_cities` (the work area); true when a row was
/// chosen or added, `temp_cities` then on it. Also sets the memvar `vl_city_selected`.
/// Without an open `temp_cities` nothing is shown and the answer is false.
bool city_select(core::Session& session, std::string_view callerZipcode,
                 std::string_view callerState);

/// Registers "city_select" (arguments: the calling screen's ZIP code and state) and
/// "Call_City_Select_Form" (argument: the mode; on the memory copy the customer screen
/// lends through the session's CityLookupCaller, nothing without one).
void registerCityLookup(core::Modules& modules);

/// The customer memory copy that the module "Call_City_Select_Form" works on, set by the
/// screen that runs it by name.
struct CityLookupCaller {
    platform::Record* customer = nullptr;
};

}  // namespace quorvane::customers
