/*
 * Given a customer's ZIP code, the matching cities are copied from `zipcodes` into the work area
 * `temp_cities`, and one of them fills the customer's city, state and province.
 * Call_City_Select_Form drives this: it builds the area, takes a row itself or runs the
 * `city_select` module, copies the row and closes the area. The parts share the current row of
 * `temp_cities`, which must stand on the chosen city when the choice ends, and the session
 * variable `vl_city_selected`, which says whether one was chosen. CitySelect can also add a city
 * to both tables.
 */
#include "customers/city_lookup.h"

#include "core/field_input.h"
#include "core/table_open.h"
#include "customers/lookup_tables.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::customers {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "CITY_SELECT";

// The `zipcode` tag is needed by the prefix seek in firstCityOfZip. Callers must handle a null
// result.
Table* zipcodesTable(core::Session& session) {
    return core::openedTable(session, "zipcodes", session.dataSet.originaldir,
                             core::ModeClause::SHARED, "zipcode", kProgram, core::OpenOrder::OnTag);
}

// A field the record lacks reads as empty text, so callers need not tell it from a blank one.
std::string textOf(const platform::Record& record, std::string_view field) {
    return record.has(field) ? platform::rtrim(record.get(field).text()) : std::string();
}

// The width is 0 when the registry does not know the table or the field.
size_t widthOf(core::Session& session, std::string_view table, std::string_view field) {
    const platform::TableSchema* schema = session.store().registry().find(table);
    const platform::FieldDef* def = schema == nullptr ? nullptr : schema->field(field);
    return def == nullptr ? 0 : static_cast<size_t>(def->width);
}

void takeCity(const Table& tempCities, platform::Record& customer) {
    for (const char* field : {"city", "state", "province"}) {
        // Customer records need not have all three fields; a missing one is skipped.
        if (customer.has(field)) {
            customer.set(field, Value(platform::rtrim(tempCities.get(field).text())));
        }
    }
}

/// Opens the city choice through its module, as every screen reaches it; true when a row was
/// chosen or added.
bool chooseCity(core::Session& session, std::string_view zipcode, std::string_view state) {
    // When the module does not run, the variable is not looked at, since it could still hold the
    // answer of an earlier choice.
    if (!session.modules.run(session, "city_select",
                             {Value(std::string(zipcode)), Value(std::string(state))})) {
        return false;
    }
    const Value* selected = session.memvar("vl_city_selected");
    return selected != nullptr && platform::logicalOf(*selected);
}

// The CitySelect constructor looks for this mark and opens with the marked row highlighted.
void markFirst(Table& tempCities) {
    tempCities.goTop();
    if (!tempCities.eof()) {
        tempCities.replace("sel_record", Value(true));
    }
}

}  // namespace

std::string cityLookupKey(std::string_view zipcode) {
    // A Canadian postal code ("K1A 0B1") has its blank in the fourth place.
    const bool canadian = zipcode.size() > 5 && zipcode[3] == ' ';
    return platform::rtrim(zipcode.substr(0, canadian ? 7 : 5));
}

Table& buildTempCities(core::Session& session, std::string_view zipcode) {
    const std::string key = cityLookupKey(zipcode);
    // An empty key must not reach the query: as a prefix pattern it would match every ZIP code. It
    // gives an empty work area instead, as does a `zipcodes` table that cannot be opened.
    Table* zipcodes = key.empty() ? nullptr : zipcodesTable(session);
    if (zipcodes == nullptr) {
        return lookup_tables::emptyWorkArea(session, "temp_cities");
    }
    // `sel_record` starts false on every row: (1 = 0) reads as false on both engines.
    const platform::Dialect& dialect = session.store().connection().dialect();
    // The (1 = 0) column comes last, after all the columns of `zipcodes`. Sorting by record number
    // within a ZIP code keeps the cities of one code in a steady order.
    const std::string select = "SELECT " + lookup_tables::columnList(zipcodes->schema(), "z.") +
                               ", (1 = 0) FROM " + lookup_tables::sourceOf(*zipcodes) +
                               " z WHERE " + dialect.likeCondition("z.zipcode") +
                               " ORDER BY z.zipcode, z._recno";
    return lookup_tables::rebuildWorkArea(
        session, "temp_cities", select,
        {Value(platform::likePattern(key, platform::LikeMatch::Prefix))});
}

// The mode decides how much is asked. "BUTTON" opens the choice even for one row or none, and
// "OTHER" never takes a city. With any other mode a single match is taken without asking, several
// open the choice, and none leads to the question further down.
void Call_City_Select_Form(core::Session& session, platform::Record& customer,
                           std::string_view mode) {
    (void)session.closeArea("temp_cities");
    const std::string zipcode = textOf(customer, "zipcode");
    if (platform::alltrim(zipcode).empty()) {
        if (mode == "BUTTON") {
            session.ui().message(std::string(kNoZipForCityButtonText));
        }
        return;
    }
    Table& tempCities = buildTempCities(session, zipcode);
    const int64_t rows = tempCities.recordCount();
    bool taken = false;
    if (mode == "BUTTON") {
        markFirst(tempCities);
        taken = chooseCity(session, zipcode, textOf(customer, "state"));
    } else if (mode != "OTHER" && rows == 1) {
        tempCities.goTop();
        taken = true;
    } else if (mode != "OTHER" && rows > 1) {
        markFirst(tempCities);
        taken = chooseCity(session, zipcode, textOf(customer, "state"));
    }
    // The area is looked up again, because the choice has run other code since it was built.
    if (Table* cities = session.area("temp_cities"); cities != nullptr) {
        if (taken && !cities->eof()) {
            takeCity(*cities, customer);
        }
        // The count is read afresh: a city added during the choice makes it 1, and the question is
        // then not asked.
        if (cities->recordCount() == 0 &&
            session.ui().yesno(std::string(kNoMatchingCityQuestion)) &&
            (!textOf(customer, "city").empty() || !textOf(customer, "state").empty())) {
            for (const char* field : {"city", "state", "province"}) {
                if (customer.has(field)) {
                    customer.set(field, Value(std::string()));
                }
            }
        }
    }
    (void)session.closeArea("temp_cities");
}

std::optional<std::pair<std::string, std::string>> firstCityOfZip(core::Session& session,
                                                                  std::string_view zipcode) {
    // The text is not shortened by cityLookupKey here. The seek is by prefix, so "123" finds the
    // first row in tag order whose ZIP code starts with 123.
    const std::string typed = platform::rtrim(zipcode);
    if (platform::alltrim(typed).empty()) {
        return std::nullopt;
    }
    Table* zipcodes = zipcodesTable(session);
    if (zipcodes == nullptr || !zipcodes->seek(Value(typed), platform::SeekMode::Prefix)) {
        return std::nullopt;
    }
    return std::make_pair(platform::rtrim(zipcodes->get("city").text()),
                          platform::rtrim(zipcodes->get("state").text()));
}

// --- the city choice -----------------------------------------------------------------------

CitySelect::CitySelect(core::Session& session, Table& tempCities, std::string callerZipcode,
                       std::string callerState)
    : m_session(session),
      m_tempCities(tempCities),
      m_callerZipcode(std::move(callerZipcode)),
      m_callerState(std::move(callerState)) {
    // m_current is -1 for an empty list and otherwise an index into m_lines. The loop moves the
    // table while it looks for the marked row, so the table is put on the highlighted row
    // afterwards.
    refreshLines();
    m_current = m_lines.empty() ? -1 : 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_tempCities.go(m_lines[i].recno) && m_tempCities.get("sel_record").logical()) {
            m_current = static_cast<int>(i);
            break;
        }
    }
    if (m_current >= 0) {
        (void)m_tempCities.go(m_lines[static_cast<size_t>(m_current)].recno);
    }
}

void CitySelect::refreshLines() {
    m_lines.clear();
    // Walking the rows moves the table, so its position is saved first and restored after the
    // loop. Each line keeps its record number, by which the other methods return to its row.
    const Table::Position here = m_tempCities.position();
    for (m_tempCities.goTop(); !m_tempCities.eof(); m_tempCities.skip()) {
        m_lines.push_back({m_tempCities.recno(), platform::rtrim(m_tempCities.get("city").text()),
                           platform::rtrim(m_tempCities.get("state").text())});
    }
    m_tempCities.restore(here);
}

void CitySelect::highlight(int index) {
    // An index outside the list, such as -1 for no row, leaves both the highlight and the table
    // where they are.
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
        (void)m_tempCities.go(m_lines[static_cast<size_t>(index)].recno);
    }
}

void CitySelect::select() {
    guarded([this] {
        if (m_current < 0) {
            return;  // nothing to choose: the exit button leaves
        }
        (void)m_tempCities.go(m_lines[static_cast<size_t>(m_current)].recno);
        // The table is already on the highlighted row at this point; the caller reads the chosen
        // city from there after the form has closed.
        m_selected = true;
        close();
    });
}

void CitySelect::exitButton() {
    m_selected = false;
    close();
}

bool CitySelect::setNewCity(std::string_view typed) {
    // A refused text leaves the name entered earlier unchanged.
    if (core::hasControlCharacter(typed)) {
        return false;
    }
    m_newCity =
        platform::upper(platform::cutToWidth(typed, widthOf(m_session, "zipcodes", "city")));
    return true;
}

int CitySelect::newCityWidth() const {
    return static_cast<int>(widthOf(m_session, "zipcodes", "city"));
}

// The new city takes its ZIP code and state from the highlighted row, or from the calling screen
// when the list is empty. With a row of 12345 and NY highlighted, typing ALBANY adds ALBANY, NY
// under 12345. Each early return leaves `added` false and the form open, so the user can correct
// the input or leave.
bool CitySelect::add() {
    bool added = false;
    guarded([this, &added] {
        const std::string city = platform::alltrim(m_newCity);
        if (city.empty()) {
            m_session.ui().message(std::string(kNoNewCityNameText));
            return;
        }
        std::string zipcode;
        std::string state;
        if (m_current >= 0) {
            (void)m_tempCities.go(m_lines[static_cast<size_t>(m_current)].recno);
            zipcode = platform::rtrim(m_tempCities.get("zipcode").text());
            state = platform::rtrim(m_tempCities.get("state").text());
        } else {
            // No row to copy from: the calling screen's ZIP code (as the look-up keys it) and
            // state, and never a row without a ZIP code.
            zipcode = cityLookupKey(m_callerZipcode);
            state = platform::upper(platform::alltrim(m_callerState));
            if (platform::alltrim(zipcode).empty()) {
                m_session.ui().message(std::string(kNewCityNeedsZipText));
                return;
            }
            if (state.empty()) {
                m_session.ui().message(std::string(kNewCityNeedsStateText));
                return;
            }
        }
        if (!m_session.ui().yesno("Add the city '" + city + "' to the ZIPCODES table?")) {
            return;
        }
        // The table is opened only after the user has agreed, and nothing has been written up to
        // here.
        Table* zipcodes = zipcodesTable(m_session);
        if (zipcodes == nullptr) {
            return;
        }
        platform::Record row(zipcodes->schema());
        row.set("zipcode", Value(zipcode));
        row.set("city", Value(city));
        row.set("state", Value(state));
        row.set("cityadd_by", Value(m_session.login.lastid));
        row.set("cityadd_dt", Value(m_session.clock().today()));
        (void)zipcodes->append(row);

        platform::Record cityRow(m_tempCities.schema());
        // Only fields that `temp_cities` also has are copied, so the two layouts may differ.
        for (const platform::FieldDef& field : zipcodes->schema().fields()) {
            if (cityRow.has(field.name)) {
                cityRow.set(field.name, row.get(field.name));
            }
        }
        // The table is moved to the appended row, because the caller takes the city from the
        // current row, just as after select().
        const int64_t recno = m_tempCities.append(cityRow);
        (void)m_tempCities.go(recno);
        m_selected = true;
        added = true;
        close();
    });
    return added;
}

// The form is shown only if `temp_cities` is already open; without it the answer is false.
bool city_select(core::Session& session, std::string_view callerZipcode,
                 std::string_view callerState) {
    Table* tempCities = session.area("temp_cities");
    bool selected = false;
    if (tempCities != nullptr) {
        CitySelect choice(session, *tempCities, std::string(callerZipcode),
                          std::string(callerState));
        session.screens().show(choice);
        selected = choice.citySelected();
        if (!selected) {
            // Browsing has moved the table, so a choice that was left without a city puts it back
            // on the first row.
            tempCities->goTop();
        }
    }
    // It is set on every path, so that chooseCity does not read the answer of an earlier run.
    session.setMemvar("vl_city_selected", Value(selected));
    return selected;
}

void registerCityLookup(core::Modules& modules) {
    modules.add("city_select", [](core::Session& session, const std::vector<Value>& arguments) {
        // An argument that is missing or not text counts as empty. The result of city_select is
        // dropped here, since the variable it sets carries the answer.
        const std::string zipcode =
            arguments.size() > 0 && arguments[0].isText() ? arguments[0].text() : "";
        const std::string state =
            arguments.size() > 1 && arguments[1].isText() ? arguments[1].text() : "";
        (void)city_select(session, zipcode, state);
    });
    modules.add("Call_City_Select_Form",
                [](core::Session& session, const std::vector<Value>& arguments) {
                    // The record to fill is passed through the session's CityLookupCaller part,
                    // not as an argument; with none set there, the call does nothing.
                    platform::Record* customer = session.part<CityLookupCaller>().customer;
                    if (customer == nullptr) {
                        return;
                    }
                    // Without a text argument the mode falls back to "OTHER", which does not open
                    // the choice.
                    const std::string mode =
                        !arguments.empty() && arguments[0].isText() ? arguments[0].text() : "OTHER";
                    Call_City_Select_Form(session, *customer, mode);
                });
}

}  // namespace quorvane::customers
