/*
 * Runs the two dialogs in which a user settles whether imported customer data belongs to a
 * customer already on file. Both work from the `tmpdups` work area, which the caller must fill
 * first: its rows are copied into the screen model and shown as fixed-width lines, and the
 * highlighted index links a line to its customer. `custdups` and `shipdups` show the model, read
 * its answer once `show` returns, and move `tmpdups` onto the chosen row. When `tmpdups` is
 * missing or empty, no dialog opens and the answer is that nothing was chosen.
 */
#include "import/customer_duplicates.h"

#include <utility>

#include <fmt/format.h>

#include "core/session.h"
#include "import/customer_matching.h"
#include "payments/card_helpers.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::import {

using platform::Record;
using platform::Table;

namespace {

std::string text(const Record& row, std::string_view field) {
    // A field the row does not have reads as an empty string, so a candidate lacking a column is
    // still listed and compared.
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

// Names, address, city and state upper-cased and cut to their columns, the phone as is.
std::string columns(std::string_view lastname, std::string_view firstname, std::string_view addr,
                    std::string_view city, std::string_view state, std::string_view phone) {
    // Trimming comes before cutting so that leading blanks do not use up the width, and padding
    // comes last so that the columns after it stay aligned: the state " mi" becomes "MI", a
    // missing one two blanks.
    const auto column = [](std::string_view value, size_t width) {
        return platform::padRight(
            platform::cutToWidth(platform::upper(platform::alltrim(value)), width), width);
    };
    return column(lastname, 15) + ", " + column(firstname, 10) + "  " + column(addr, 25) + "  " +
           column(city, 16) + "  " + column(state, 2) + "  " + platform::alltrim(phone);
}

std::vector<Record> readCandidates(core::Session& session) {
    std::vector<Record> rows;
    Table* tmpdups = session.area(kTmpdups);
    if (tmpdups == nullptr)
        return rows;
    // The loop moves the area's current row to the end, so the caller's position is saved here and
    // put back afterwards.
    const Table::Position kept = tmpdups->position();
    for (tmpdups->goTop(); !tmpdups->eof(); tmpdups->skip())
        rows.push_back(tmpdups->record());
    tmpdups->restore(kept);
    return rows;
}

// Leaves the caller's `tmpdups` on the candidate with that number.
void positionOn(core::Session& session, int64_t custnum) {
    Table* tmpdups = session.area(kTmpdups);
    if (tmpdups == nullptr)
        return;
    // If no row has the number, the scan leaves the area at its end, not on a candidate.
    for (tmpdups->goTop(); !tmpdups->eof(); tmpdups->skip()) {
        if (tmpdups->get("custnum").integer() == custnum)
            return;
    }
}

ComparedValue compared(std::string imported, std::string existing, bool same) {
    return {std::move(imported), std::move(existing), same};
}

}  // namespace

std::string dupListLine(const Record& cust) {
    return platform::padLeft(std::to_string(platform::integerOf(cust.get("custnum"))), 10) + "  " +
           columns(text(cust, "lastname"), text(cust, "firstname"), text(cust, "addr"),
                   text(cust, "city"), text(cust, "state"), text(cust, "phone"));
}

std::string tshipcustLine(std::string_view lastname, std::string_view firstname,
                          std::string_view addr, std::string_view city, std::string_view state,
                          std::string_view phone) {
    // The twelve blanks cover the ten places of the number and the two blanks after it in
    // `dupListLine`, so the imported name stands exactly above the listed ones.
    return std::string(12, ' ') + columns(lastname, firstname, addr, city, state, phone);
}

// --- custdups -------------------------------------------------------------------------------

CustDups::CustDups(core::Session& session, CustDupsRequest request)
    : m_request(std::move(request)), m_candidates(readCandidates(session)) {
    // One line is made for each candidate, in the same order: `m_current` indexes both vectors, so
    // they must never be sorted or filtered separately.
    for (const Record& row : m_candidates)
        m_lines.push_back(dupListLine(row));
    m_current = m_candidates.empty() ? -1 : 0;
}

void CustDups::highlight(int index) {
    // An index outside the list, such as -1, is ignored and the highlight stays where it was.
    if (index >= 0 && index < static_cast<int>(m_candidates.size()))
        m_current = index;
}

DupComparison CustDups::comparison() const {
    DupComparison panel;
    const DupPerson& in = m_request.imported;
    // Null when nothing is listed: the panel then still shows the imported values, beside blank
    // ones, and no value is marked the same.
    const Record* row = m_current < 0 ? nullptr : &m_candidates[static_cast<size_t>(m_current)];
    const auto field = [&](std::string_view name) {
        return row == nullptr ? std::string() : text(*row, name);
    };
    const auto same = [](std::string_view a, std::string_view b, size_t first = 0) {
        return textMatches(a, b, TextMatch::Same, first);
    };
    if (row != nullptr)
        panel.custnum = platform::integerOf(row->get("custnum"));
    // The name counts as the same only when first and last name each match on their own; the
    // joined text is for display.
    panel.name = compared(platform::alltrim(in.firstname) + " " + platform::alltrim(in.lastname),
                          field("firstname") + " " + field("lastname"),
                          row != nullptr && same(in.firstname, field("firstname")) &&
                              same(in.lastname, field("lastname")));
    panel.company = compared(in.company, field("company"),
                             row != nullptr && same(in.company, field("company")));
    panel.addr = compared(in.addr, field("addr"), row != nullptr && same(in.addr, field("addr")));
    panel.addr2 =
        compared(in.addr2, field("addr2"), row != nullptr && same(in.addr2, field("addr2")));
    panel.city = compared(in.city, field("city"), row != nullptr && same(in.city, field("city")));
    panel.state =
        compared(in.state, field("state"), row != nullptr && same(in.state, field("state")));
    // Only the first five characters count, so "48226-1234" and "48226" are the same.
    panel.zipcode = compared(in.zipcode, field("zipcode"),
                             row != nullptr && same(in.zipcode, field("zipcode"), 5));
    // Only digits are compared, so "(555) 010-1234" equals "5550101234"; two phones without digits
    // also count as the same.
    panel.phone = compared(
        in.phone, field("phone"),
        row != nullptr && payments::NumbersOnly(in.phone) == payments::NumbersOnly(field("phone")));
    // Cards are compared by their keyed hashes; both sides show masks only.
    panel.cardnum = compared(in.cardnum, field("cardnum"),
                             row != nullptr && in.cardHash == field("cardnum_hmac"));
    return panel;
}

std::string_view CustDups::firstButtonCaption() const {
    return m_request.callLocation == CallLocation::From_grid ? kExitCaption : kAppendCaption;
}

void CustDups::appendOrders() {
    // From the grid the button reads "Exit", so the flag stays false and `chosen` returns nothing
    // even though a line is highlighted.
    if (m_request.callLocation != CallLocation::From_grid && m_current >= 0) {
        m_switchcust = true;
    }
    close();
}

void CustDups::addAsNew() {
    m_switchcust = false;
    close();
}

std::optional<int64_t> CustDups::chosen() const {
    if (!m_switchcust || m_current < 0)
        return std::nullopt;
    return platform::integerOf(m_candidates[static_cast<size_t>(m_current)].get("custnum"));
}

std::optional<int64_t> custdups(core::Session& session, const CustDupsRequest& request) {
    Table* tmpdups = session.area(kTmpdups);
    if (tmpdups == nullptr || tmpdups->recordCount() == 0)
        return std::nullopt;
    CustDups screen(session, request);
    session.screens().show(screen);
    const std::optional<int64_t> chosen = screen.chosen();
    // Without a choice `tmpdups` stays where the caller had it, since building the model restored
    // its position.
    if (chosen)
        positionOn(session, *chosen);
    return chosen;
}

// --- shipdups -------------------------------------------------------------------------------

ShipDups::ShipDups(core::Session& session, std::string tshipcust)
    : m_tshipcust(std::move(tshipcust)) {
    for (const Record& row : readCandidates(session)) {
        // This dialog has no comparison panel, so only the number is kept from each row, at the
        // same index as its line.
        m_numbers.push_back(platform::integerOf(row.get("custnum")));
        m_lines.push_back(dupListLine(row));
    }
    m_current = m_numbers.empty() ? -1 : 0;
}

void ShipDups::highlight(int index) {
    if (index >= 0 && index < static_cast<int>(m_numbers.size()))
        m_current = index;
}

void ShipDups::selectCustomer() {
    if (m_current < 0)
        return;  // nothing listed to take
    m_switchcust = true;
    close();
}

void ShipDups::continueAdding() {
    m_switchcust = false;
    m_cancelentry = false;
    close();
}

void ShipDups::cancelEntry() {
    m_cancelentry = true;
    close();
}

std::optional<int64_t> ShipDups::chosen() const {
    if (!m_switchcust || m_current < 0)
        return std::nullopt;
    return m_numbers[static_cast<size_t>(m_current)];
}

ShipDupsResult shipdups(core::Session& session, std::string_view tshipcust) {
    ShipDupsResult result;
    Table* tmpdups = session.area(kTmpdups);
    // The untouched result has both flags false, which is also the answer of "Continue Adding
    // Customer": the caller goes on with a new customer.
    if (tmpdups == nullptr || tmpdups->recordCount() == 0)
        return result;
    ShipDups screen(session, std::string(tshipcust));
    session.screens().show(screen);
    result.cancelentry = screen.cancelentry();
    if (std::optional<int64_t> chosen = screen.chosen()) {
        result.switchcust = true;
        result.custnum = *chosen;
        positionOn(session, *chosen);
    }
    return result;
}

}  // namespace quorvane::import
