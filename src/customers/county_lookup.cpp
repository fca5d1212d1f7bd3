/*
 * Looks up county sales tax codes by code, ZIP code or state, and runs the screen on which a
 * county is picked. The look-ups query `salestax_by_county` and `salestax_county_zipcodes`
 * directly, while the choice works on one state's rows in the work area `countys_by_state`. That
 * area must be open before a SelectCounty is built: chooseCounty builds and closes it itself,
 * whereas the module "select_county" uses one that is already open. Both report through
 * answerCaller, which turns the screen's outcome into the memvars `cancelpressed` and
 * `curcountycode`.
 */
#include "customers/county_lookup.h"

#include <algorithm>
#include <set>

#include "config/sales_tax.h"
#include "core/table_open.h"
#include "customers/lookup_tables.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::customers {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "SELECT_COUNTY";

// The result may be nullptr, so callers test it before they build any SQL on the table.
Table* dataSetTable(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::Default, {},
                             kProgram);
}

/// The caller's `cancelpressed` and `curcountycode`; the close box sets nothing.
void answerCaller(core::Session& session, const SelectCounty& choice) {
    if (choice.outcome() == CountyChoice::Chosen) {
        session.setMemvar("cancelpressed", Value(false));
        session.setMemvar("curcountycode", Value(choice.curcountycode()));
    } else if (choice.outcome() == CountyChoice::Cancelled) {
        session.setMemvar("cancelpressed", Value(true));
    }
}

}  // namespace

std::optional<std::string> countyName(core::Session& session, int64_t countycode) {
    // Code 0 stands for no county and is answered before any table is opened.
    if (countycode == 0) {
        return std::nullopt;
    }
    Table* counties = dataSetTable(session, "salestax_by_county");
    if (counties == nullptr) {
        return std::nullopt;
    }
    // Ordering by `_recno` keeps the answer repeatable when a code has several rows: the lowest
    // record number supplies the name.
    auto statement = session.store().connection().prepare("SELECT county FROM " +
                                                          lookup_tables::sourceOf(*counties) +
                                                          " WHERE countycode = ? ORDER BY _recno");
    statement->bind(1, Value(countycode));
    if (!statement->step()) {
        return std::nullopt;
    }
    return platform::rtrim(statement->column(0, platform::ValueKind::Text).text());
}

int64_t countyOfZip(core::Session& session, std::string_view zipcode) {
    const std::string typed = platform::rtrim(zipcode);
    if (platform::alltrim(typed).empty()) {
        return 0;
    }
    Table* counties = dataSetTable(session, "salestax_by_county");
    Table* zips = dataSetTable(session, "salestax_county_zipcodes");
    if (counties == nullptr || zips == nullptr) {
        return 0;
    }
    // Matching over the shorter of the two texts: a listed ZIP code that the typed one begins
    // with (one of its prefixes), or one that begins with the typed text.
    std::string prefixes;
    // Prefixes are bound first and the pattern last, in the order their conditions stand in the
    // SQL. For "30301-12" the list runs from "3" to the full text, so a listed "30301" matches as
    // the fifth prefix; for "303" the pattern finds the same row from the other side.
    std::vector<Value> params;
    for (size_t length = 1; length <= typed.size(); ++length) {
        prefixes += prefixes.empty() ? "?" : ", ?";
        params.emplace_back(typed.substr(0, length));
    }
    params.emplace_back(platform::likePattern(typed, platform::LikeMatch::Prefix));
    const platform::Dialect& dialect = session.store().connection().dialect();
    // The join drops codes that are listed for a ZIP code but have no row in `salestax_by_county`,
    // so they neither become the answer nor make it ambiguous.
    auto statement = session.store().connection().prepare(
        "SELECT DISTINCT c.countycode FROM " + lookup_tables::sourceOf(*zips) + " z JOIN " +
        lookup_tables::sourceOf(*counties) +
        " c ON c.countycode = z.countycode WHERE z.zipcode IN (" + prefixes + ") OR " +
        dialect.likeCondition("z.zipcode"));
    statement->bindAll(params);
    // One county may list a ZIP code more than once (one row per city): codes are counted,
    // not rows.
    std::set<int64_t> codes;
    // A second distinct code already settles the answer as 0, so reading stops there. Listings
    // under codes 12, 12 and 40 give 0; two listings under 12 alone give 12.
    while (statement->step() && codes.size() < 2) {
        codes.insert(statement->columnInt(0));
    }
    return codes.size() == 1 ? *codes.begin() : 0;
}

CountyValue checkCountyCode(core::Session& session, int64_t countycode) {
    if (countycode == 0) {
        return {};
    }
    // countyName also answers nullopt when its table could not be opened, so that case shows the
    // same message as an unknown code.
    if (std::optional<std::string> name = countyName(session, countycode)) {
        return {countycode, *name};
    }
    session.ui().messblue(std::string(kCountyNotFoundText));
    return {};
}

Table& buildCountysByState(core::Session& session, std::string_view state) {
    Table* counties = dataSetTable(session, "salestax_by_county");
    if (counties == nullptr) {
        return lookup_tables::emptyWorkArea(session, "countys_by_state");
    }
    // Code and record number break ties between equal county names, which keeps the row order
    // stable from one rebuild to the next.
    const std::string select = "SELECT " + lookup_tables::columnList(counties->schema(), "c.") +
                               " FROM " + lookup_tables::sourceOf(*counties) +
                               " c WHERE c.txstate = ? ORDER BY c.county, c.countycode, c._recno";
    return lookup_tables::rebuildWorkArea(session, "countys_by_state", select,
                                          {Value(platform::alltrim(state))});
}

std::optional<int64_t> chooseCounty(core::Session& session, std::string_view state,
                                    int64_t countycode, std::string_view zipcode) {
    (void)zipcode;  // the choice lists a state's counties, whatever the ZIP code
    // Both memvars are preset because the close box leaves them untouched: the caller then finds
    // the code it passed in and `cancelpressed` false, although nullopt is returned just as after
    // Cancel.
    session.setMemvar("curcountycode", Value(countycode));
    session.setMemvar("cancelpressed", Value(false));
    Table& countys = buildCountysByState(session, state);
    std::optional<int64_t> chosen;
    {
        SelectCounty choice(session, countys, countycode);
        session.screens().show(choice);
        answerCaller(session, choice);
        if (choice.outcome() == CountyChoice::Chosen) {
            chosen = choice.curcountycode();
        }
    }
    (void)session.closeArea("countys_by_state");
    return chosen;
}

// --- the county choice ---------------------------------------------------------------------

SelectCounty::SelectCounty(core::Session& session, Table& countys, int64_t countycode)
    : m_session(session), m_curcountycode(countycode) {
    // The row of the code passed in, else the row of the lowest code.
    (void)countys.setOrder("countycode");
    // The start row is found in code order but shown in name order, so its record number carries
    // it across the change of order. With Adams 5 and Baker 2 and an unlisted code 9 passed in,
    // the seek fails, the top row by code is Baker, and the highlight lands on index 1.
    if (!countys.seek(Value(countycode), platform::SeekMode::Exact)) {
        countys.goTop();
    }
    const int64_t start = countys.recno();
    (void)countys.setOrder("county");
    for (countys.goTop(); !countys.eof(); countys.skip()) {
        CountyChoiceLine line;
        line.recno = countys.recno();
        line.countycode = countys.get("countycode").integer();
        line.county = platform::rtrim(countys.get("county").text());
        line.cntytxrate = platform::decimalOf(countys.get("cntytxrate"));
        line.text = platform::padRight(line.county, 15) + "  " +
                    config::countyCodeText(line.countycode) + "  " + line.cntytxrate.toString(3);
        if (line.recno == start) {
            m_current = static_cast<int>(m_lines.size());
        }
        m_lines.push_back(std::move(line));
    }
    // Falls back to the first line if the start row was not met in the walk; over an empty list
    // the index stays -1, which ok() relies on.
    if (m_current < 0 && !m_lines.empty()) {
        m_current = 0;
    }
}

void SelectCounty::highlight(int index) {
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
    }
}

void SelectCounty::ok() {
    if (m_current < 0) {
        cancel();
        return;
    }
    // Until this point `m_curcountycode` is still the code passed in, since moving the highlight
    // does not change it.
    m_curcountycode = m_lines[static_cast<size_t>(m_current)].countycode;
    m_outcome = CountyChoice::Chosen;
    close();
}

void SelectCounty::cancel() {
    m_outcome = CountyChoice::Cancelled;
    close();
}

void registerCountyLookup(core::Modules& modules) {
    modules.add("select_county", [](core::Session& session, const std::vector<Value>& arguments) {
        // The caller owns this area: it is neither built nor closed here, and without it the
        // memvars are left as they were.
        Table* countys = session.area("countys_by_state");
        if (countys == nullptr) {
            return;
        }
        // A missing or non-numeric first argument counts as code 0; later arguments are not read.
        const int64_t code =
            !arguments.empty() && arguments[0].isNumeric() ? arguments[0].integer() : 0;
        SelectCounty choice(session, *countys, code);
        session.screens().show(choice);
        answerCaller(session, choice);
    });
}

}  // namespace quorvane::customers
