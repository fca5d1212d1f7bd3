/*
 * Runs the screen shown when a customer search finds nobody, and reports whether the operator
 * wants to add a new customer. The search memvars are its shared state: open() adjusts them, the
 * getters read them live, and choose() writes the picked city back into them. cust_not_found()
 * calls open() before showing the screen, because open() fills the list and the start values. The
 * answer leaves both as a return value and as a memvar, the latter serving callers that run the
 * module by name.
 */
#include "customers/cust_not_found.h"

#include "core/table_open.h"
#include "customers/lookup_tables.h"
#include "order_entry/order_services.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::customers {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "CUST_NOT_FOUND";

}  // namespace

std::string addressCase(std::string_view text, std::string_view caddrcase) {
    // Blanks and letter case in the setting do not matter: " proper " works like "PROPER". An
    // empty setting leaves the text unchanged.
    const std::string how = platform::upper(platform::alltrim(caddrcase));
    if (how == "UPPER" || how == "PROPER") {
        return order_entry::convertCase(text, how);
    }
    return std::string(text);
}

CustNotFound::CustNotFound(core::Session& session) : m_session(session) {}

CustNotFound::~CustNotFound() = default;

// A memvar that is missing or holds something other than text reads as empty, so callers need no
// check of their own.
std::string CustNotFound::text(std::string_view memvar) const {
    const Value* value = m_session.memvar(memvar);
    return value != nullptr && value->isText() ? value->text() : std::string();
}

std::string CustNotFound::caddrcase() {
    Table* datacfg = core::openedTable(m_session, "datacfg", m_session.dataSet.datadir,
                                       core::ModeClause::Default, {}, kProgram);
    // Without the table, the field or a first row the setting is empty, which addressCase takes as
    // no conversion.
    if (datacfg == nullptr || !datacfg->schema().field("caddrcase")) {
        return {};
    }
    // Read fresh: another workstation may have changed the setting.
    datacfg->goTop();
    return datacfg->eof() ? std::string() : datacfg->get("caddrcase").text();
}

void CustNotFound::open() {
    const std::string how = caddrcase();
    m_session.setMemvar("clastname", Value(addressCase(text("clastname"), how)));
    m_session.setMemvar("ccompany", Value(addressCase(text("ccompany"), how)));

    const std::string zipcode = platform::rtrim(text("czipcode"));
    platform::Store& store = m_session.store();
    // An empty ZIP code skips the query, since an empty prefix would match every row of
    // `zipcodes`.
    Table* zipcodes = zipcode.empty()
                          ? nullptr
                          : core::openedTable(m_session, "zipcodes", m_session.dataSet.originaldir,
                                              core::ModeClause::SHARED, {}, kProgram);
    // An empty work table stands in here, so the loop below runs the same way and simply yields no
    // lines.
    if (zipcodes == nullptr) {
        m_curZips = platform::WorkTable::create(store.work(), store.registry().layout("cur_zips"),
                                                "cur_zips");
    } else {
        const platform::Dialect& dialect = store.connection().dialect();
        // The typed text is matched as a prefix: "303" lists the rows of 30301 and 30305 alike, in
        // record order, which also decides the line that supplies the start values.
        m_curZips = platform::WorkTable::fromQuery(
            store.work(), store.registry().layout("cur_zips"),
            "SELECT " + lookup_tables::columnList(zipcodes->schema(), "z.") + " FROM " +
                lookup_tables::sourceOf(*zipcodes) + " z WHERE " +
                dialect.likeCondition("z.zipcode") + " ORDER BY z._recno",
            {Value(platform::likePattern(zipcode, platform::LikeMatch::Prefix))}, "cur_zips");
    }
    m_lines.clear();
    for (m_curZips->goTop(); !m_curZips->eof(); m_curZips->skip()) {
        m_lines.push_back({platform::rtrim(m_curZips->get("city").text()),
                           platform::rtrim(m_curZips->get("state").text()),
                           platform::rtrim(m_curZips->get("zipcode").text()),
                           platform::rtrim(m_curZips->get("province").text())});
    }
    m_current = m_lines.empty() ? -1 : 0;
    // A city the operator already searched for is kept, together with its state and province.
    // `czipcode` stays as typed here; only choose() replaces it with the full code of a line.
    if (platform::alltrim(text("gc_city")).empty() && !m_lines.empty()) {
        const NotFoundZipLine& first = m_lines.front();
        m_session.setMemvar("gc_city", Value(addressCase(first.city, how)));
        m_session.setMemvar("gc_state", Value(first.state));
        m_session.setMemvar("gc_province", Value(first.province));
    }
}

std::string CustNotFound::lastname() const {
    return text("clastname");
}
std::string CustNotFound::company() const {
    return text("ccompany");
}
std::string CustNotFound::zipcode() const {
    return text("czipcode");
}
std::string CustNotFound::phone() const {
    return text("cphone");
}
std::string CustNotFound::city() const {
    return text("gc_city");
}
std::string CustNotFound::state() const {
    return text("gc_state");
}
std::string CustNotFound::province() const {
    return text("gc_province");
}

void CustNotFound::highlight(int index) {
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
    }
}

void CustNotFound::choose() {
    guarded([this] {
        // Over an empty list nothing is written, so the memvars keep their searched values.
        if (m_current < 0) {
            return;
        }
        const NotFoundZipLine& line = m_lines[static_cast<size_t>(m_current)];
        // The setting is read again at each choice, so a change made while the screen is open
        // takes effect.
        m_session.setMemvar("gc_city", Value(addressCase(line.city, caddrcase())));
        m_session.setMemvar("gc_state", Value(platform::upper(line.state)));
        m_session.setMemvar("czipcode", Value(line.zipcode));
        m_session.setMemvar("gc_province", Value(line.province));
    });
}

void CustNotFound::doubleClick(int index) {
    // An index outside the list is ignored by highlight(), and the line highlighted before is then
    // the one chosen.
    highlight(index);
    choose();
    // Adding follows only if the screen is still open after choose(); otherwise `m_add` stays as
    // it was.
    if (!closed()) {
        addCustomer();
    }
}

void CustNotFound::addCustomer() {
    m_add = true;
    close();
}

void CustNotFound::cancel() {
    m_add = false;
    close();
}

bool cust_not_found(core::Session& session) {
    bool add = false;
    {
        CustNotFound screen(session);
        screen.open();
        session.screens().show(screen);
        // The flag is copied out before the block ends, because the screen and its `cur_zips` are
        // destroyed there. It starts false, so only addCustomer() can make the answer true.
        add = screen.goToCustScreenWithAdd();
    }
    session.setMemvar("vl_go_to_cust_screen_with_add", Value(add));
    return add;
}

void registerCustNotFound(core::Modules& modules) {
    modules.add("cust_not_found", [](core::Session& session, const std::vector<Value>&) {
        (void)cust_not_found(session);
    });
}

}  // namespace quorvane::customers
