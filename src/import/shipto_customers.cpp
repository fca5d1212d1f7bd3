/*
 * Works out which customer an imported order ships to, then writes that customer. prepareShipTo
 * goes through its cases in a fixed order and leaves the answer in run.shipToDecision; only its
 * last case reaches Check_for_shiptoDups, which searches and may ask the user. addshiptocust then
 * carries out the decision by linking a customer, updating one or appending a new one, and makes
 * the decision itself if none was made. A decision with custnum 0 and none false means a new
 * customer. The searches pass their candidates through the session's tmpdups area, and the writes
 * go through its cust area.
 */
#include "import/shipto_customers.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/audit_log.h"
#include "core/next_numbers.h"
#include "customers/customer_card.h"
#include "import/customer_duplicates.h"
#include "import/customer_matching.h"
#include "import/import_exceptions.h"
#include "payments/card_helpers.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/connection.h"
#include "platform/store/date.h"
#include "platform/store/table.h"

namespace quorvane::import {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kCouldNotAddShipTo = "Could not add ship-to customer record for Order.";

// A field the row lacks reads the same as a blank one, so the emptiness tests below cover both.
std::string text(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

// A missing field gives 0, which the callers take as no number staged.
int64_t number(const Record& row, std::string_view field) {
    return row.has(field) ? platform::integerOf(row.get(field)) : 0;
}

// An empty start matches any text, so a blank ship-to phone never stops repeatsBillTo from
// answering true.
bool beginsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

// Goes by the prefix in any letter case, so a source code such as "store2" counts as well.
bool storeSource(const ImportRun& run) {
    return beginsWith(platform::upper(run.sourceCode), "STORE");
}

// The ship-to repeats the bill-to: each bill-to name and address begins with the ship-to's,
// state, ZIP code (or its first five characters) and country are the same, and the bill-to
// phone's digits begin with the ship-to phone's.
bool repeatsBillTo(const Record& row, bool zipFirstFive) {
    const auto begins = [&](std::string_view bill, std::string_view ship) {
        return textMatches(text(row, bill), text(row, ship), TextMatch::BeginsWith);
    };
    // Phones are compared on digits only: bill-to "555-0100 x2" gives 55501002, which begins with
    // ship-to 5550100 and so matches. The reverse, a longer ship-to phone, does not.
    return begins("lastname", "last_alt") && begins("firstname", "first_alt") &&
           begins("addr", "addr_alt") && begins("addr2", "addr2_alt") &&
           begins("city", "city_alt") &&
           textMatches(text(row, "state"), text(row, "state_alt"), TextMatch::Same) &&
           textMatches(text(row, "zipcode"), text(row, "zip_alt"), TextMatch::Same,
                       zipFirstFive ? 5 : 0) &&
           textMatches(text(row, "country"), text(row, "cntry_alt"), TextMatch::Same) &&
           beginsWith(payments::NumbersOnly(text(row, "phone")),
                      payments::NumbersOnly(text(row, "phone_alt")));
}

// All three must be blank. A row with only a last name still has a ship-to, while one with only a
// city or company has none.
bool noShipToNames(const Record& row) {
    return text(row, "first_alt").empty() && text(row, "last_alt").empty() &&
           text(row, "addr_alt").empty();
}

// Whether need_select_shipto_cust searches at all.
bool shipToSearchNeeded(const ImportRun& run) {
    // run.row is dereferenced untested here and in searchByLevel, so callers must have ruled out a
    // row-less run first.
    const Record& row = *run.row;
    return !storeSource(run) && !noShipToNames(row) && !repeatsBillTo(row, true);
}

// Rebuilds tmpdups and leaves it open, so Check_for_shiptoDups can offer the same candidates
// afterwards. Last name and the first five ZIP characters count at each level; the level decides
// how strictly first name and address are compared.
bool searchByLevel(ImportRun& run) {
    const Record& row = *run.row;
    const CustomerSettings settings = customerSettings(run.session);
    Table& cust = custArea(run.session);
    MatchRule level(cust.database().connection().dialect());
    level.text("c.lastname", text(row, "last_alt"), TextMatch::Same);
    switch (settings.ddupeLvl) {
        case 3:
            level.text("c.firstname", text(row, "first_alt"), TextMatch::Same);
            level.text("c.addr", text(row, "addr_alt"), TextMatch::Same);
            break;
        // Level 1 ignores the first name. Ten characters of the address count, so "123 Main
        // Street" and "123 Main St" agree on "123 Main S"; at level 3 they differ.
        case 1:
            level.text("c.addr", text(row, "addr_alt"), TextMatch::Same, 10);
            break;
        // Any other level, 2 included, adds the first two letters of the first name, so "Jonathan"
        // and "Joseph" at one address are both candidates.
        default:
            level.text("c.firstname", text(row, "first_alt"), TextMatch::Same, 2);
            level.text("c.addr", text(row, "addr_alt"), TextMatch::Same, 10);
            break;
    }
    level.text("c.zipcode", text(row, "zip_alt"), TextMatch::Same, 5);
    return buildTmpdups(run.session, level).recordCount() > 0;
}

// The ship-to values the dialog compares: names and addresses in proper case, state and
// country upper-cased, no card.
CustDupsRequest shipToRequest(const Record& row) {
    // Proper case is fixed here for display, whatever caddrcase says. The customer row itself is
    // written with the caddrcase setting.
    const auto proper = [&](std::string_view field) {
        return addressCase(text(row, field), "PROPERCASE", CaseClass::NameOrAddress);
    };
    CustDupsRequest request;
    DupPerson& person = request.imported;
    person.firstname = proper("first_alt");
    person.lastname = proper("last_alt");
    person.company = proper("comp_alt");
    person.addr = proper("addr_alt");
    person.addr2 = proper("addr2_alt");
    person.city = proper("city_alt");
    person.state = platform::upper(text(row, "state_alt"));
    person.zipcode = text(row, "zip_alt");
    person.phone = text(row, "phone_alt");
    request.tshipcust =
        tshipcustLine(text(row, "last_alt"), text(row, "first_alt"), text(row, "addr_alt"),
                      text(row, "city_alt"), text(row, "state_alt"), text(row, "phone_alt"));
    request.callLocation = CallLocation::From_import_orders;
    return request;
}

// Step 2: the existing customer's name and address from the ship-to fields.
void updateFromShipTo(ImportRun& run, Table& cust, const CustomerSettings& settings) {
    // Expects cust to stand on the customer to change, which addshiptocust ensures with
    // seekCustomer. Blank ship-to fields are part of the write too, so they replace what the
    // customer had.
    const Record& row = *run.row;
    const auto cased = [&](std::string_view field, CaseClass what) {
        return Value(addressCase(text(row, field), settings.caddrcase, what));
    };
    std::vector<std::pair<std::string, Value>> fields = {
        {"firstname", cased("first_alt", CaseClass::NameOrAddress)},
        {"lastname", cased("last_alt", CaseClass::NameOrAddress)},
        {"addr", cased("addr_alt", CaseClass::NameOrAddress)},
        {"addr2", cased("addr2_alt", CaseClass::NameOrAddress)},
        {"city", cased("city_alt", CaseClass::NameOrAddress)},
        {"state", cased("state_alt", CaseClass::StateOrCountry)},
        {"country", cased("cntry_alt", CaseClass::StateOrCountry)},
        {"zipcode", Value(text(row, "zip_alt"))},
        {"phone", Value(text(row, "phone_alt"))},
        {"company", cased("comp_alt", CaseClass::NameOrAddress)},
    };
    // Not every cust schema has a province, so the field joins the write only where it exists.
    if (cust.schema().field("province") != nullptr) {
        fields.emplace_back("province", cased("prov_alt", CaseClass::NameOrAddress));
    }
    // revdate only moves forward: a row dated 5 March replaces 1 March, but an equal, older or
    // empty row date leaves it alone.
    const Date rowDate = row.get("date").date();
    if (!rowDate.isEmpty() && rowDate > cust.get("revdate").date()) {
        fields.emplace_back("revdate", Value(rowDate));
    }
    cust.replace(fields);
}

// The staged card of a store source's ship-to in the clear, "" when none can be read.
std::string storeShipToCard(core::Session& session, const Record& row) {
    // The encrypted value takes precedence. Once it is present, a missing vault or a failed
    // decryption gives "" and the plain field is not consulted.
    const std::string stored = text(row, "ccnum_alt_enc");
    if (!stored.empty()) {
        std::string error;
        platform::CardVault* vault = session.context().cardVault(error);
        if (vault == nullptr)
            return {};
        std::optional<platform::Secret> clear =
            vault->decrypt(stored, error, kStagedAltCardContext);
        return clear ? payments::NumbersOnly(clear->reveal()) : std::string();
    }
    const std::string staged = text(row, "ccnum_alt");
    // The plain field counts only if cardFirst6 finds leading digits in it; otherwise the customer
    // is added without a card number.
    return platform::cardFirst6(staged).empty() ? std::string() : payments::NumbersOnly(staged);
}

// Step 5: a new ship-to customer. Its number: the staged `shiptocust` where the process
// keeps staged numbers and that number is free, else the next customer number.
int addNewShipTo(ImportRun& run, Table& cust, const CustomerSettings& settings) {
    core::Session& session = run.session;
    Record& row = *run.row;
    const int64_t staged = number(row, "shiptocust");
    int64_t custnum = 0;
    // GetRecNo is called only when the staged number is not used. With useExNos on, a free staged
    // 4711 becomes the customer number; if 4711 is taken, or the setting is off, the next number
    // is drawn.
    if (settings.useExNos && staged > 0 && !customerExists(session, staged)) {
        custnum = staged;
    } else {
        custnum = core::GetRecNo(session, "cust", "custnum");
    }
    // Refuses before anything is appended, so cust is unchanged when -1 goes back.
    if (custnum <= 0) {
        run.refusal = std::string(kCouldNotAddShipTo);
        return -1;
    }
    const Date today = session.clock().today();
    const Date rowDate = row.get("date").date();
    const auto cased = [&](std::string_view field, CaseClass what) {
        return Value(addressCase(text(row, field), settings.caddrcase, what));
    };
    Record fresh(cust.schema());
    fresh.set("custnum", Value(custnum));
    fresh.set("active", Value(true));
    fresh.set("custtype", Value("S"));
    const std::vector<std::pair<const char*, const char*>> names = {
        {"firstname", "first_alt"}, {"lastname", "last_alt"}, {"addr", "addr_alt"},
        {"addr2", "addr2_alt"},     {"city", "city_alt"},     {"province", "prov_alt"},
        {"company", "comp_alt"}};
    for (const auto& [field, from] : names) {
        // Skips names the cust schema lacks, as with province in updateFromShipTo.
        if (fresh.has(field))
            fresh.set(field, cased(from, CaseClass::NameOrAddress));
    }
    fresh.set("state", cased("state_alt", CaseClass::StateOrCountry));
    std::string country = platform::textOf(cased("cntry_alt", CaseClass::StateOrCountry));
    // Casing a sample "x" shows whether the caddrcase setting upper-cases states and countries.
    // Only then is the country looked up for its code, and a country without one keeps its cased
    // text.
    const bool casedCountry =
        addressCase("x", settings.caddrcase, CaseClass::StateOrCountry) == "X";
    if (casedCountry && !country.empty()) {
        if (std::optional<std::string> code = countryCode(run, country))
            country = *code;
    }
    fresh.set("country", Value(country));
    for (const auto& [field, from] :
         std::vector<std::pair<const char*, const char*>>{{"zipcode", "zip_alt"},
                                                          {"phone", "phone_alt"},
                                                          {"fax", "fax_alt"},
                                                          {"email", "email_alt"},
                                                          {"salutation", "salu_alt"}}) {
        fresh.set(field, Value(text(row, from)));
    }
    // Comments are taken untrimmed, unlike the text fields above.
    fresh.set("comments", Value(row.has("comm_alt") ? platform::textOf(row.get("comm_alt")) : ""));
    for (const auto& [field, from] :
         std::vector<std::pair<const char*, const char*>>{{"donotmail", "nomail_alt"},
                                                          {"donotrent", "norent_alt"},
                                                          {"badaddr", "badadd_alt"},
                                                          {"ok2email", "ok2eml_alt"}}) {
        fresh.set(field, Value(platform::logicalOf(row.get(from))));
    }
    fresh.set("sales_id", Value(importSalesId(row, settings)));
    // A row without a date counts as entered and revised today; importdate is today in either
    // case.
    fresh.set("entdate", Value(rowDate.isEmpty() ? today : rowDate));
    fresh.set("revdate", Value(rowDate.isEmpty() ? today : rowDate));
    fresh.set("importdate", Value(today));
    fresh.set("importedby", Value(run.sourceCode));
    fresh.set("webcustnum", Value(int64_t{0}));
    // Keeps the staged number findable when another was drawn: staged 4711 already taken and 9020
    // drawn gives custnum 9020 with altcustnum "4711".
    if (staged != 0)
        fresh.set("altcustnum", Value(std::to_string(staged)));
    // Has to follow the general assignments, because a store source's own sales_id and entdate
    // replace the values set above.
    if (storeSource(run)) {
        fresh.set("cardtype", Value(text(row, "cctype_alt")));
        if (const std::string card = storeShipToCard(session, row); !card.empty()) {
            (void)customers::setCustomerCard(session, fresh, card);
        }
        fresh.set("exp", Value(text(row, "exp_alt")));
        fresh.set("sales_id", Value(text(row, "saleid_alt")));
        fresh.set("entdate", row.get("entdat_alt"));
        fresh.set("custadvert", Value(text(row, "custad_alt")));
    }
    // The cursor must be on the appended row before auditLogLine runs, since that works from the
    // current record.
    const int64_t recno = cust.append(fresh);
    (void)cust.go(recno);
    run.shipToCustomer = custnum;
    ++run.counts.newShipToCustomers;
    run.log("\t" + std::string(kNewShipToText) + std::to_string(custnum));
    // The line is made now, while the new row is current, and written once the row commits.
    run.afterCommit([&session, audit = core::auditLogLine(session, "C")] {
        // The session is captured by reference and must outlive the commit; the audit text is held
        // by the closure itself.
        core::appendAuditLine(session, "C", audit);
    });
    return 0;
}

}  // namespace

// Both early answers leave tmpdups as it was, so rows in it mean something only after true.
bool need_select_shipto_cust(ImportRun& run) {
    if (!run.row || !shipToSearchNeeded(run))
        return false;
    return searchByLevel(run);
}

// Works in two passes: a single exact match is taken without asking, and anything else goes
// through the level search to the dialog. It fills custnum and the flags in run.shipToDecision but
// does not reset them, so prepareShipTo clears the decision first.
bool Check_for_shiptoDups(ImportRun& run) {
    core::Session& session = run.session;
    (void)session.closeArea(kTmpdups);
    if (!run.row)
        return true;
    const Record& row = *run.row;
    // Without both names no search is made and the row gets a new customer, even if it has an
    // address.
    if (text(row, "first_alt").empty() || text(row, "last_alt").empty())
        return true;
    Table& cust = custArea(session);
    MatchRule exact(cust.database().connection().dialect());
    exact.text("c.lastname", text(row, "last_alt"), TextMatch::Same);
    exact.text("c.firstname", text(row, "first_alt"), TextMatch::Same);
    exact.text("c.addr", text(row, "addr_alt"), TextMatch::Same);
    exact.text("c.addr2", text(row, "addr2_alt"), TextMatch::Same);
    exact.text("c.zipcode", text(row, "zip_alt"), TextMatch::Same, 5);
    Table& found = buildTmpdups(session, exact);
    // Two or more exact matches are ambiguous, so they are not taken here. With update false,
    // addshiptocust links the customer found and leaves its record unchanged.
    if (found.recordCount() == 1) {
        found.goTop();
        run.shipToDecision.custnum = found.get("custnum").integer();
        run.shipToDecision.update = false;
        (void)session.closeArea(kTmpdups);
        return false;
    }
    // When no search is needed, the exact matches stay in tmpdups and are what the dialog offers.
    // Otherwise the level search replaces them.
    if (shipToSearchNeeded(run))
        (void)searchByLevel(run);
    // Looked up afresh because the search may have rebuilt tmpdups; found should not be used past
    // this point.
    Table* candidates = session.area(kTmpdups);
    if (candidates == nullptr || candidates->recordCount() == 0) {
        (void)session.closeArea(kTmpdups);
        return true;
    }
    const std::optional<int64_t> chosen = custdups(session, shipToRequest(row));
    (void)session.closeArea(kTmpdups);
    // Leaving the dialog without a choice means a new customer, the same as finding no candidates.
    if (!chosen)
        return true;
    run.shipToDecision.custnum = *chosen;
    run.shipToDecision.update = true;
    // chosen makes addshiptocust also set sales_id and log the customer, which it does not do for
    // a staged number.
    run.shipToDecision.chosen = true;
    return false;
}

// The order of the cases matters: a drop-ship origin outranks staged numbers, and both outrank the
// store and duplicate rules. Each case returns, so later ones can rely on the earlier ones not
// applying.
void prepareShipTo(ImportRun& run) {
    run.shipToDecision = ShipToDecision{};
    ShipToDecision& decision = run.shipToDecision;
    decision.decided = true;
    if (!run.row) {
        decision.none = true;
        return;
    }
    const Record& row = *run.row;
    core::Session& session = run.session;
    const CustomerSettings settings = customerSettings(session);
    const int64_t dsOrderno = number(row, "ds_orderno");
    const int64_t staged = number(row, "shiptocust");
    if (dsOrderno != 0) {
        const std::vector<int64_t> found = dropShipOriginValues(session, dsOrderno, "shiptocust");
        // Only a single origin value is conclusive, and a value of 0 says the origin had no
        // ship-to. With none or several, the row gets a new customer if both names are filled,
        // otherwise no ship-to.
        if (found.size() == 1) {
            decision.custnum = found.front();
            decision.none = found.front() == 0;
        } else {
            decision.none = text(row, "last_alt").empty() || text(row, "first_alt").empty();
        }
        return;
    }
    // An existing staged number is updated. An unknown one leaves custnum at 0, so addNewShipTo
    // creates the customer under that very number. No duplicate search is made in either case.
    if (settings.useExNos) {
        if (staged == 0) {
            decision.none = true;
        } else if (customerExists(session, staged)) {
            decision.custnum = staged;
            decision.update = true;
            decision.keepStaged = true;
        }
        return;
    }
    // useExNos is off by this point, so a nonzero staged number only signals that there is a
    // ship-to; the new customer gets a drawn number.
    if (storeSource(run)) {
        decision.none = staged == 0;
        return;
    }
    // Whole ZIP codes are compared here, but shipToSearchNeeded compares five characters. With
    // 12345-0001 against 12345-0002 and all else equal, the row goes on to the duplicate check,
    // which then applies only the exact rule.
    if (repeatsBillTo(row, false) || noShipToNames(row)) {
        decision.none = true;
        return;
    }
    // With the check switched off, the decision stays at custnum 0 and none false, which makes a
    // new customer.
    if (beginsWith(settings.dedup, "NO"))
        return;
    (void)Check_for_shiptoDups(run);
}

int addshiptocust(ImportRun& run) {
    core::Session& session = run.session;
    run.shipToCustomer = 0;
    if (!run.row)
        return 0;
    // Deciding may open the dialog, so calling prepareShipTo beforehand keeps that wait out of the
    // caller's transaction. decided is not cleared here, so another row needs its own
    // prepareShipTo call.
    if (!run.shipToDecision.decided)
        prepareShipTo(run);
    const ShipToDecision decision = run.shipToDecision;
    if (decision.none)
        return 0;
    const CustomerSettings settings = customerSettings(session);
    Table& cust = custArea(session);
    // Updating and appending both move the shared cust cursor. It is put back at the end, also
    // after a refusal.
    const platform::Table::Position remembered = cust.position();
    int result = 0;
    // Covers a single exact match and a drop-ship origin's customer: linked only, with no write to
    // cust.
    if (decision.custnum != 0 && !decision.update) {
        run.shipToCustomer = decision.custnum;
    } else if (decision.custnum != 0 && seekCustomer(cust, decision.custnum)) {
        updateFromShipTo(run, cust, settings);
        if (decision.chosen) {
            cust.replace("sales_id", Value(importSalesId(*run.row, settings)));
            run.log("\t" + std::string(kShippedToCustomerText) + std::to_string(decision.custnum));
        }
        // For a kept staged number the result is 0 although the customer was updated, so 0 does
        // not mean that nothing was written.
        run.shipToCustomer = decision.keepStaged ? 0 : decision.custnum;
    } else {
        // A new one, also when the taken customer is gone by now.
        result = addNewShipTo(run, cust, settings);
    }
    cust.restore(remembered);
    return result;
}

}  // namespace quorvane::import
