/*
 * Decides which customer an imported order row belongs to, then writes that customer.
 * `prepareCustomer` tries the identifiers on the row, then searches by name and address and may
 * ask the user through `custdups`; its answer stays in `run.customerDecision`. `addcust` carries
 * the answer out, calling `prepareCustomer` first if no decision exists, and then enters the
 * order's figures and message comment. `MatchRule` collects SQL conditions with their parameters,
 * and `buildTmpdups` runs them into `tmpdups`, which holds the candidates of the latest search.
 * The functions share the session's `cust` area, so its current row changes as they work.
 */
#include "import/customer_matching.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/work_selections.h"
#include "customers/customer_card.h"
#include "customers/lookup_tables.h"
#include "import/customer_duplicates.h"
#include "import/import_exceptions.h"
#include "order_entry/order_services.h"
#include "payments/card_helpers.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/connection.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/dialect.h"
#include "platform/store/table.h"

namespace quorvane::import {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProcesses = "import_orders_programs";
constexpr std::string_view kCouldNotAddCustomer = "Could not add customer record for Order.";
/// The width the alternate number is padded to before the import code: the customer's
/// `altcustnum` C(50) less the code's three characters, so the code is never cut off and
/// the stored form can be found again.
constexpr size_t kStagedAltWidth = 47;

std::string text(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

int64_t number(const Record& row, std::string_view field) {
    // A column missing from the row reads as 0, which the identifier rules take as "not given".
    return row.has(field) ? platform::integerOf(row.get(field)) : 0;
}

// The size test is what rejects a text shorter than `start`; an empty `start` is the beginning of
// every text.
bool beginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, std::min(text.size(), start.size())) == start &&
           text.size() >= start.size();
}

// The comparison form of a text: trimmed, upper case, over its first `first` characters.
std::string comparable(std::string_view value, size_t first) {
    std::string result = platform::upper(platform::alltrim(value));
    // A `first` of 0 means the whole text. With 5, " 48226-1234" is trimmed and cut to "48226".
    return first == 0 ? result : platform::rtrim(platform::cutToWidth(result, first));
}

// Counts characters of UTF-8 text by leaving out continuation bytes (10xxxxxx): "José" has five
// bytes but counts as 4. `MatchRule::text` passes the count to SUBSTR, where a byte count would
// cut accented names at the wrong place.
size_t characters(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// These call reasons make the new customer a prospect, type "P", in `addcust`; any other reason, a
// blank one included, makes type "O", whose order figures are kept.
bool isProspectReason(std::string_view callreason) {
    const std::string reason = platform::upper(platform::alltrim(callreason));
    return reason == "PROSPECT ONLY" || reason == "CATALOG REQUEST" || reason == "CATALOG" ||
           reason == "CUSTOMER SERVICE";
}

std::string twoDigits(int n) {
    return fmt::format("{:02}", n);
}

// The comment made of the four message lines: blanks at the start of the whole and at its
// end removed; "" when only blanks and line breaks remain.
std::string messageComment(const Record& row) {
    const auto line = [&](std::string_view field) {
        return row.has(field) ? platform::textOf(row.get(field)) : std::string();
    };
    std::string whole = line("message1") + "\r" + line("message2") + "\r" + line("message3") +
                        "\r" + line("message4");
    // Only spaces are stripped here, not the line breaks: with "Gift" in the first line and the
    // others empty the result is "Gift" followed by three breaks. That is why the test below must
    // look for text other than blanks and breaks.
    const size_t begin = whole.find_first_not_of(' ');
    const size_t end = whole.find_last_not_of(' ');
    whole = begin == std::string::npos ? std::string() : whole.substr(begin, end - begin + 1);
    if (whole.find_first_not_of(" \r\n") == std::string::npos)
        return {};
    return whole;
}

// The identifier rules of the customer step: the customer a rule names, 0 for none. `rule`
// tells which rule applied (0 when none did).
int64_t identifiedCustomer(core::Session& session, const Record& row, std::string_view source,
                           const CustomerSettings& settings, int& rule) {
    // The rules are tried in a fixed order and the first whose condition holds decides alone: if
    // it finds no customer the result is 0, and later rules are not tried. `rule` is still set
    // then, so a caller must look at the returned number to learn whether a customer was found.
    rule = 0;
    const int64_t dvpcustnum = number(row, "dvpcustnum");
    const int64_t webcustnum = number(row, "webcustnum");
    const std::string alt = text(row, "altcustnum");
    const int64_t custnum = number(row, "custnum");
    const int64_t dsOrderno = number(row, "ds_orderno");
    // The row is part of a drop shipment when it names an origin order other than itself: origin
    // 500 on order 501 is a part, origin 500 on order 500 is not.
    const bool dropShipPart = dsOrderno != 0 && dsOrderno != number(row, "ordernum");
    // The hash is worked out only when card matching is switched on, because it may need the
    // staged card to be decrypted.
    const std::string cardHash = settings.useCcDedup ? stagedCardHash(session, row) : std::string();
    const bool hasCard = !cardHash.empty();
    // `atoll` reads leading digits, so "12AB" counts as numeric, while "ABC" and "000" give 0 and
    // do not. This matters only for the test below; rule 4 itself looks at the first character
    // alone.
    const bool altNumeric = !alt.empty() && std::atoll(alt.c_str()) != 0;
    // Without a usable identifier the function ends with rule 0, before the customer table is
    // opened.
    if (dvpcustnum == 0 && webcustnum == 0 && !altNumeric && !(custnum != 0 && settings.useExNos) &&
        !dropShipPart && !(settings.useCcDedup && hasCard)) {
        return 0;
    }
    Table& cust = custArea(session);
    // Runs one rule as a query of its own, which leaves the current row of `cust` alone. Where
    // several customers fit, the one with the lowest record number is taken, so repeated runs over
    // the same data agree.
    const auto firstWhere = [&](const MatchRule& match) -> int64_t {
        const std::string sql = "SELECT c.custnum FROM " + core::sqlSource(cust) + " c WHERE " +
                                match.where() + " ORDER BY c._recno";
        std::unique_ptr<platform::Statement> statement = cust.database().connection().prepare(sql);
        statement->bindAll(match.params());
        return statement->step() ? statement->columnInt(0) : 0;
    };
    MatchRule match(cust.database().connection().dialect());
    if (dropShipPart) {
        rule = 1;
        // The origin order's customer is used only when the origin orders agree on a single one;
        // none, or two different customers, gives 0.
        const std::vector<int64_t> found = dropShipOriginValues(session, dsOrderno, "custnum");
        return found.size() == 1 ? found.front() : 0;
    }
    // The row's own number counts only when the process keeps external numbers. An unknown number
    // gives 0 here, and `newCustomerNumber` can then give that same number to the new customer.
    if (custnum != 0 && settings.useExNos) {
        rule = 2;
        return customerExists(session, custnum) ? custnum : 0;
    }
    // For a web source the staged `dvpcustnum` is looked up in the customer's `webcustnum` column;
    // for other sources rule 6 takes the same value as our own customer number.
    if (beginsWith(platform::upper(source), "WEB") && dvpcustnum != 0) {
        rule = 3;
        match.equals("c.webcustnum", dvpcustnum);
        return firstWhere(match);
    }
    if (!alt.empty() && alt.front() != '0') {
        rule = 4;
        // The number must be put into its stored form first, padded and with the import code
        // behind it, since that is how `addcust` writes it. The plain staged text would not equal
        // a stored value that carries a code.
        match.exact("c.altcustnum", storedAltCustNum(alt, settings.impCode));
        return firstWhere(match);
    }
    if (settings.useCcDedup && hasCard) {
        // "Begins with" the staged number: the keyed hash of the whole number is what can
        // be compared, so a stored card must be that number.
        rule = 5;
        match.cardSame("c.cardnum_hmac", cardHash);
        return firstWhere(match);
    }
    if (dvpcustnum != 0) {
        rule = 6;
        return customerExists(session, dvpcustnum) ? dvpcustnum : 0;
    }
    // Reached when an identifier was given but no rule could use it, for example a `webcustnum`
    // with nothing else on the row.
    rule = 7;
    return 0;
}

// The values the dialog compares, from the staged bill-to fields.
CustDupsRequest billToRequest(core::Session& session, const Record& row, CallLocation where) {
    CustDupsRequest request;
    DupPerson& person = request.imported;
    person.firstname = text(row, "firstname");
    person.lastname = text(row, "lastname");
    person.company = text(row, "company");
    person.addr = text(row, "addr");
    person.addr2 = text(row, "addr2");
    person.city = text(row, "city");
    person.state = text(row, "state");
    person.zipcode = text(row, "zipcode");
    person.phone = text(row, "phone");
    const std::string clear = stagedCardNumber(session, row);
    // Three cases: a readable number is masked; a `card_num` that is already a mask or marker is
    // shown as it stands; and a `card_num` that still has leading digits, though no clear number
    // could be had, is masked too. The full number therefore does not reach the dialog.
    person.cardnum = clear.empty() ? (platform::cardFirst6(text(row, "card_num")).empty()
                                          ? text(row, "card_num")
                                          : platform::maskCardNumber(text(row, "card_num")))
                                   : platform::maskCardNumber(clear);
    person.cardHash = stagedCardHash(session, row);
    request.tshipcust = tshipcustLine(person.lastname, person.firstname, person.addr, person.city,
                                      person.state, person.phone);
    request.callLocation = where;
    return request;
}

int64_t onlyCandidate(core::Session& session) {
    Table* tmpdups = session.area(kTmpdups);
    // Two or more candidates give 0 just as none does: only a single one may be taken without
    // asking the user.
    if (tmpdups == nullptr || tmpdups->recordCount() != 1)
        return 0;
    tmpdups->goTop();
    return tmpdups->eof() ? 0 : tmpdups->get("custnum").integer();
}

bool hasCandidates(core::Session& session) {
    Table* tmpdups = session.area(kTmpdups);
    return tmpdups != nullptr && tmpdups->recordCount() > 0;
}

void setIfPresent(Table& cust, std::vector<std::pair<std::string, Value>>& fields,
                  std::string_view name, Value value) {
    // For columns that not every customer table has: a missing one is left out of the list instead
    // of being passed to `replace`.
    if (cust.schema().field(name) != nullptr)
        fields.emplace_back(std::string(name), std::move(value));
}

// A new customer number: the staged one where the process keeps them and it is free, else
// the next number.
int64_t newCustomerNumber(core::Session& session, int64_t staged, bool useExNos) {
    // The staged number is kept only if it is positive and not in use. Staged 1200 with customer
    // 1200 on file gets the next number instead, as does any row while external numbers are off.
    if (useExNos && staged > 0 && !customerExists(session, staged))
        return staged;
    return core::GetRecNo(session, "cust", "custnum");
}

}  // namespace

// --- settings and comparisons ---------------------------------------------------------------

CustomerSettings customerSettings(core::Session& session) {
    CustomerSettings settings;
    const auto field = [&](std::string_view name) {
        return config::rowValue(session, kProcesses, name);
    };
    settings.useExNos = platform::logicalOf(field("use_ex_nos"));
    settings.useCcDedup = platform::logicalOf(field("useccdedup"));
    settings.dedup = platform::upper(platform::alltrim(platform::textOf(field("dedup"))));
    settings.ddupeLvl = platform::integerOf(field("ddupe_lvl"));
    std::string caseRule = platform::upper(platform::textOf(field("caddrcase")));
    // All blanks are removed so that "Proper Case" and "PROPERCASE" are the same rule;
    // `addressCase` compares with the forms without blanks.
    caseRule.erase(std::remove(caseRule.begin(), caseRule.end(), ' '), caseRule.end());
    settings.caddrcase = caseRule;
    settings.impCode = platform::alltrim(platform::textOf(field("imp_code")));
    settings.salesId = platform::alltrim(platform::textOf(field("sales_id")));
    settings.advert = platform::alltrim(platform::textOf(field("advert")));
    settings.versioncode = session.startup.versioncode;
    settings.usewebcode = config::rowLogical(session, "switches", "usewebcode");
    return settings;
}

bool textMatches(std::string_view customer, std::string_view staged, TextMatch how, size_t first) {
    // Both sides pass through the same trimming, upper-casing and cutting, so case and surrounding
    // blanks never make a difference.
    const std::string a = comparable(customer, first);
    const std::string b = comparable(staged, first);
    switch (how) {
        case TextMatch::Same:
            return a == b;
        case TextMatch::Agrees: {
            // Compared as far as the shorter text reaches: "SMITH" agrees with "SMITHSON", but
            // "SMYTH" does not. An empty text agrees with everything.
            const size_t n = std::min(a.size(), b.size());
            return a.compare(0, n, b, 0, n) == 0;
        }
        case TextMatch::BeginsWith:
            return beginsWith(a, b);
    }
    return false;
}

void MatchRule::add(const std::string& condition) {
    // Conditions are joined with AND in the order they are added. Each one that contains a "?"
    // must push its parameter at the same time, since the parameters are bound by position.
    m_where += (m_where.empty() ? "" : " AND ") + condition;
}

void MatchRule::text(std::string_view column, std::string_view staged, TextMatch how,
                     size_t first) {
    std::string expression = "UPPER(TRIM(" + std::string(column) + "))";
    if (first != 0)
        expression = "SUBSTR(" + expression + ", 1, " + std::to_string(first) + ")";
    // The staged side is brought to its comparison form here, while the column gets the same
    // trimming, upper-casing and cutting inside the SQL expression.
    const std::string value = comparable(staged, first);
    switch (how) {
        case TextMatch::Same:
            add(expression + " = ?");
            m_params.emplace_back(value);
            return;
        case TextMatch::Agrees:
            // Each side cut to the other's length: equal as far as the shorter reaches.
            add("SUBSTR(" + expression + ", 1, ?) = SUBSTR(?, 1, LENGTH(" + expression + "))");
            // The order of the two parameters follows the question marks: first the length that
            // cuts the column, then the staged text. For the column value SMITHSON and the staged
            // SMITH, the column is cut to 5 characters and the staged text to 8, and both sides
            // read SMITH.
            m_params.emplace_back(static_cast<int64_t>(characters(value)));
            m_params.emplace_back(value);
            return;
        case TextMatch::BeginsWith:
            add(m_dialect.likeCondition(expression));
            m_params.emplace_back(platform::likePattern(value, platform::LikeMatch::Prefix));
            return;
    }
}

void MatchRule::exact(std::string_view column, std::string_view value) {
    add(std::string(column) + " = ?");
    // Only blanks at the end are dropped; case and leading blanks count, unlike in `text`.
    m_params.emplace_back(platform::rtrim(value));
}

void MatchRule::cardAgrees(std::string_view hashColumn, std::string_view stagedHash) {
    if (stagedHash.empty())
        return;  // a row without a card agrees with every customer
    // A customer without a stored card also agrees, so only a different card rules a customer out.
    // The parentheses keep the OR together when `add` joins it to other conditions with AND.
    add("(" + std::string(hashColumn) + " = ? OR " + std::string(hashColumn) + " = '')");
    m_params.emplace_back(std::string(stagedHash));
}

void MatchRule::cardSame(std::string_view hashColumn, std::string_view stagedHash) {
    // Unlike `cardAgrees`, this adds its condition for an empty hash as well: a row without a card
    // then matches only customers whose hash column is empty.
    add(std::string(hashColumn) + " = ?");
    m_params.emplace_back(std::string(stagedHash));
}

void MatchRule::equals(std::string_view column, int64_t value) {
    add(std::string(column) + " = ?");
    m_params.emplace_back(value);
}

Table& buildTmpdups(core::Session& session, const MatchRule& rule) {
    Table& cust = custArea(session);
    // The customer table carries the alias `c`, so every condition of the rule has to name its
    // columns as `c.` something. A rule without conditions selects all customers.
    const std::string select =
        "SELECT " + customers::lookup_tables::columnList(cust.schema(), "c.") + " FROM " +
        core::sqlSource(cust) + " c" + (rule.where().empty() ? "" : " WHERE " + rule.where()) +
        " ORDER BY c._recno";
    return customers::lookup_tables::rebuildWorkArea(session, kTmpdups, select, rule.params());
}

std::string stagedCardHash(core::Session& session, const Record& row) {
    // A hash already staged is used as it is, which spares decrypting the card. Otherwise it is
    // made from the clear number, and a row without a readable number gives "".
    const std::string hash = text(row, "card_num_hmac");
    if (!hash.empty())
        return hash;
    const std::string clear = stagedCardNumber(session, row);
    return clear.empty() ? std::string() : customers::customerCardHash(session, clear);
}

std::string stagedCardNumber(core::Session& session, const Record& row) {
    const std::string stored = text(row, "card_num_enc");
    // Once an encrypted number is present, `card_num` is not consulted: if the vault is not
    // available or the decryption fails, the row counts as having no readable card.
    if (!stored.empty()) {
        std::string error;
        platform::CardVault* vault = session.context().cardVault(error);
        if (vault == nullptr)
            return {};
        std::optional<platform::Secret> clear = vault->decrypt(stored, error, kStagedCardContext);
        return clear ? payments::NumbersOnly(clear->reveal()) : std::string();
    }
    const std::string staged = text(row, "card_num");
    // A mask or a marker is no number.
    if (platform::cardFirst6(staged).empty())
        return {};
    return payments::NumbersOnly(staged);
}

std::string addressCase(std::string_view text, std::string_view caddrcase, CaseClass what) {
    if (what == CaseClass::Unchanged)
        return std::string(text);
    if (beginsWith(caddrcase, "UPPERCASE"))
        return platform::upper(text);
    if (beginsWith(caddrcase, "PROPERCASE")) {
        // States and countries are upper-cased even under the proper-case rule, because "MI" would
        // otherwise turn into "Mi". A rule that is neither of the two leaves the text as it came.
        return what == CaseClass::StateOrCountry ? platform::upper(text)
                                                 : order_entry::convertCase(text, "PROPER");
    }
    return std::string(text);
}

std::optional<std::string> countryCode(core::Session& session, std::string_view name) {
    const std::string wanted = platform::upper(platform::alltrim(name));
    if (wanted.empty())
        return std::nullopt;
    Table* country = core::dataSetTable(session, "country");
    if (country == nullptr)
        return std::nullopt;
    // Kept by the connection: every imported customer asks it again.
    platform::Statement& statement = country->database().connection().cached(
        "SELECT c.countrycd FROM " + core::sqlSource(*country) +
        " c WHERE UPPER(TRIM(c.countrynm)) = ? ORDER BY c._recno");
    // The cached statement is shared between calls, so it is reset before a new name is bound.
    statement.reset();
    statement.bind(1, Value(wanted));
    std::optional<std::string> code;
    if (statement.step())
        code = platform::alltrim(statement.columnText(0));
    // The reset comes after the code has been copied out of the row, and ends the query so that
    // the kept statement does not stay open on a result.
    statement.reset();
    return code;
}

std::optional<std::string> countryCode(ImportRun& run, std::string_view name) {
    const std::string wanted = platform::upper(platform::alltrim(name));
    if (wanted.empty())
        return std::nullopt;
    // The key is the trimmed, upper-cased name, so "Canada" and " CANADA" share one entry.
    if (const auto kept = run.countryCodes.find(wanted); kept != run.countryCodes.end())
        return kept->second;
    std::optional<std::string> code = countryCode(run.session, wanted);
    // An unknown name is kept too, as nullopt, so a country that is not in the table is also
    // looked up only once in a run.
    run.countryCodes.emplace(wanted, code);
    return code;
}

std::string importSalesId(const Record& row, const CustomerSettings& settings) {
    // The operator is cut to three characters, "JSMITH" to "JSM"; a blank or missing one falls
    // back to the sales id of the import settings.
    const std::string oper =
        platform::cutToWidth(row.has("oper_id") ? platform::textOf(row.get("oper_id")) : "", 3);
    return platform::alltrim(oper).empty() ? settings.salesId : oper;
}

std::vector<int64_t> dropShipOriginValues(core::Session& session, int64_t dsOrderno,
                                          std::string_view field) {
    // DISTINCT folds orders with the same value into one entry, so a caller can take a result of
    // size 1 as "the origins agree". Values are read as integers, so `field` has to be a numeric
    // column.
    std::vector<int64_t> values;
    Table* orders = core::dataSetTable(session, "orders");
    if (orders == nullptr)
        return values;
    const platform::Dialect& dialect = orders->database().connection().dialect();
    const std::string column = "o." + core::fieldOf(*orders, field).column();
    std::unique_ptr<platform::Statement> statement = orders->database().connection().prepare(
        "SELECT DISTINCT " + column + " FROM " + core::sqlSource(*orders) +
        " o WHERE o.dropship = ? AND " + dialect.likeCondition("o.oth_odrnum") + " ORDER BY " +
        column);
    // Drop-ship orders themselves are left out; what remains are the orders whose `oth_odrnum`
    // begins with the origin number.
    statement->bind(1, Value(false));
    statement->bind(
        2, Value(platform::likePattern(std::to_string(dsOrderno), platform::LikeMatch::Prefix)));
    while (statement->step())
        values.push_back(statement->columnInt(0));
    return values;
}

std::string storedAltCustNum(std::string_view altcustnum, std::string_view impCode) {
    std::string code(impCode);
    code.erase(std::remove(code.begin(), code.end(), ' '), code.end());
    // The number always fills 47 places, so the code starts at the same place whatever the
    // number's length: "A100" with the code "W B" becomes "A100", 43 blanks and "WB". Rule 4 and
    // the new customer row both use this form and must go on doing so, or stored numbers are no
    // longer found.
    return platform::padRight(platform::cutToWidth(platform::alltrim(altcustnum), kStagedAltWidth),
                              kStagedAltWidth) +
           platform::cutToWidth(code, 3);
}

bool customerExists(core::Session& session, int64_t custnum) {
    // Zero and negative numbers stand for "no customer" in the staged rows and are answered
    // without a query.
    if (custnum <= 0)
        return false;
    Table& cust = custArea(session);
    std::unique_ptr<platform::Statement> statement = cust.database().connection().prepare(
        "SELECT COUNT(*) FROM " + core::sqlSource(cust) + " c WHERE c.custnum = ?");
    // Counting by query instead of seeking keeps the current row of `cust`, which callers may
    // still be working on.
    statement->bind(1, Value(custnum));
    return statement->step() && statement->columnInt(0) > 0;
}

Table& custArea(core::Session& session) {
    Table* cust = core::dataSetTable(session, "cust", "custnum");
    if (cust == nullptr)
        throw std::runtime_error("The customer table cannot be opened.");
    // `seekCustomer` and the code after it rely on the custnum order, so the area is handed out
    // only with that order set. Failure throws, as no step of the customer import can go on
    // without the table.
    if (cust->order() != "custnum" && !cust->setOrder("custnum")) {
        throw std::runtime_error("The customer table has no custnum order.");
    }
    return *cust;
}

bool seekCustomer(Table& cust, int64_t custnum) {
    // The order is checked again because the area is shared and may have been given another order
    // since `custArea` returned it.
    if (cust.order() != "custnum" && !cust.setOrder("custnum"))
        return false;
    return cust.seek(Value(custnum), platform::SeekMode::Exact);
}

CustDupsRequest billToDupsRequest(core::Session& session, const Record& stagedRow,
                                  CallLocation where) {
    return billToRequest(session, stagedRow, where);
}

// --- the search -----------------------------------------------------------------------------

bool need_select_cust(core::Session& session, const Record& stagedRow,
                      std::string_view sourceCode) {
    const CustomerSettings settings = customerSettings(session);
    Table& cust = custArea(session);
    const platform::Dialect& dialect = cust.database().connection().dialect();
    const auto value = [&](std::string_view field) { return text(stagedRow, field); };
    // For these sources the web search alone decides: when it finds nothing the result is false,
    // and the stricter searches below are not tried. Last name, address and zip code need only
    // agree as far as the shorter text reaches, so a row with an empty address is not narrowed by
    // it.
    if (beginsWith(platform::upper(sourceCode), "WEB") && settings.usewebcode) {
        MatchRule web(dialect);
        web.text("c.lastname", value("lastname"), TextMatch::Agrees);
        web.text("c.addr", value("addr"), TextMatch::Agrees);
        web.text("c.zipcode", value("zipcode"), TextMatch::Agrees);
        return buildTmpdups(session, web).recordCount() > 0;
    }
    const std::string cardHash = stagedCardHash(session, stagedRow);
    MatchRule exact(dialect);
    exact.text("c.lastname", value("lastname"), TextMatch::Same);
    exact.text("c.firstname", value("firstname"), TextMatch::Same);
    exact.text("c.addr", value("addr"), TextMatch::Same);
    exact.text("c.addr2", value("addr2"), TextMatch::Same);
    exact.text("c.zipcode", value("zipcode"), TextMatch::Same, 5);
    // The card is part of the exact search: a row without a card finds here only customers whose
    // card hash is empty.
    exact.cardSame("c.cardnum_hmac", cardHash);
    if (buildTmpdups(session, exact).recordCount() > 0)
        return true;

    // Reached only when the exact search found nobody. The second search rebuilds `tmpdups`, so
    // the dialog lists the result of one search, never a mixture.
    MatchRule level(dialect);
    level.text("c.lastname", value("lastname"), TextMatch::Same);
    // Last name and five-digit zip code are compared at every level. Level 3 adds the whole first
    // name, the whole address and the card; level 1 adds only ten characters of the address; any
    // other value, 0 included, adds two characters of the first name and ten of the address, so
    // "John" and "Joan" on the same street address both come up.
    switch (settings.ddupeLvl) {
        case 3:
            level.text("c.firstname", value("firstname"), TextMatch::Same);
            level.text("c.addr", value("addr"), TextMatch::Same);
            level.cardSame("c.cardnum_hmac", cardHash);
            break;
        case 1:
            level.text("c.addr", value("addr"), TextMatch::Same, 10);
            break;
        default:
            level.text("c.firstname", value("firstname"), TextMatch::Same, 2);
            level.text("c.addr", value("addr"), TextMatch::Same, 10);
            break;
    }
    level.text("c.zipcode", value("zipcode"), TextMatch::Same, 5);
    return buildTmpdups(session, level).recordCount() > 0;
}

// --- the decision ---------------------------------------------------------------------------

void prepareCustomer(ImportRun& run) {
    core::Session& session = run.session;
    // Starting from an empty decision keeps the previous row's customer from being carried over.
    // `decided` is set before any return, so `addcust` does not ask the user a second time when
    // the answer was "no customer".
    run.customerDecision = CustomerDecision{};
    CustomerDecision& decision = run.customerDecision;
    decision.decided = true;
    if (!run.row)
        return;
    Record& row = *run.row;
    // The upper-cased number is written back to the row because both the search by rule 4 and the
    // later write in `addcust` read it from there, and `exact` compares with regard to case.
    row.set("altcustnum", Value(platform::upper(text(row, "altcustnum"))));
    const CustomerSettings settings = customerSettings(session);

    int rule = 0;
    const int64_t found = identifiedCustomer(session, row, run.sourceCode, settings, rule);
    if (found != 0) {
        // The lock itself is taken by the write; here only whether another user holds it.
        Table& cust = custArea(session);
        if (core::LockCust(session, found)) {
            cust.unlock();
            decision.custnum = found;
            decision.update = true;
            return;
        }
        // Rule 2 is the case where the row's own customer number was found. A held customer found
        // by another rule causes no refusal; control goes on to the duplicate search below.
        if (rule == 2) {
            // Counting it as not found would make a second customer under its number.
            decision.refusal = std::string(kNamedCustomerLockedText) + std::to_string(found);
            return;
        }
    }

    // When external numbers are kept, the row's number alone tells who the customer is, so no
    // search by name and address is made.
    if (settings.dedup != "YES" || settings.useExNos)
        return;
    Table& cust = custArea(session);
    MatchRule exact(cust.database().connection().dialect());
    // This first search compares the company as well and lets a customer without a stored card
    // through, which `need_select_cust` does not do in its exact search.
    exact.text("c.lastname", text(row, "lastname"), TextMatch::Same);
    exact.text("c.firstname", text(row, "firstname"), TextMatch::Same);
    exact.text("c.company", text(row, "company"), TextMatch::Same);
    exact.text("c.addr", text(row, "addr"), TextMatch::Same);
    exact.text("c.addr2", text(row, "addr2"), TextMatch::Same);
    exact.text("c.zipcode", text(row, "zipcode"), TextMatch::Same, 5);
    exact.cardAgrees("c.cardnum_hmac", stagedCardHash(session, row));
    (void)buildTmpdups(session, exact);
    // A single exact match is taken without a question. With none or several, `need_select_cust`
    // searches again by its own rules, and the user picks from that result; closing the dialog or
    // adding as new leaves the decision empty, and `addcust` then makes a new customer.
    if (const int64_t only = onlyCandidate(session); only != 0) {
        decision.custnum = only;
        decision.candidate = true;
    } else if (need_select_cust(session, row, run.sourceCode) && hasCandidates(session)) {
        if (std::optional<int64_t> chosen =
                custdups(session, billToRequest(session, row, CallLocation::From_import_orders))) {
            decision.custnum = *chosen;
            decision.candidate = true;
        }
    }
    (void)session.closeArea(kTmpdups);
}

// --- the write ------------------------------------------------------------------------------

int addcust(ImportRun& run) {
    core::Session& session = run.session;
    // Cleared first, so that after a failed call the run does not still name the customer of the
    // row before.
    run.orderCustomer = 0;
    if (!run.row)
        return -1;
    // The decision may have been made earlier, with the user's answer in it; it is made here only
    // if that has not happened.
    if (!run.customerDecision.decided)
        prepareCustomer(run);
    const CustomerDecision decision = run.customerDecision;
    if (!decision.refusal.empty()) {
        run.refusal = decision.refusal;
        return -1;
    }
    Record& row = *run.row;
    const CustomerSettings settings = customerSettings(session);
    const Date today = session.clock().today();
    const Date rowDate = row.get("date").date();
    const bool storeSource = beginsWith(platform::upper(run.sourceCode), "STORE");
    Table& cust = custArea(session);
    const bool repClubOrder = beginsWith(platform::upper(text(row, "callreason")), "REP CLUB ORDER");
    // An order customer's gross, order count and last order date take the order; every
    // customer the row touches is revised today.
    const auto orderFigures = [&](Record& customer) {
        // Only customers of type "O" carry order figures. A customer with a gross of 100.00 and 2
        // orders has 125.00 and 3 after an order of 25.00; a prospect gets nothing but the
        // revision date.
        if (text(customer, "custtype") == "O") {
            customer.set("gross", Value(platform::decimalOf(customer.get("gross")) +
                                        platform::decimalOf(row.get("total"))));
            customer.set("ord_freq", Value(platform::integerOf(customer.get("ord_freq")) + 1));
            customer.set("lastodate", Value(rowDate));
        }
        customer.set("revdate", Value(today));
    };

    int64_t custnum = 0;
    bool made = false;
    if (decision.custnum != 0 && decision.update) {
        // The lock is taken anew because `prepareCustomer` released its own, and another user may
        // have taken the customer since then. The fields read from `cust` below count on this call
        // having made the customer the current row.
        if (!core::LockCust(session, decision.custnum)) {
            run.refusal = std::string(kNamedCustomerLockedText) + std::to_string(decision.custnum);
            return -1;
        }
        // Newer data wins: a row dated 03/10 overwrites a customer last revised on 03/09, but not
        // one revised on 03/10 or later. The test must come before the revision date is set to
        // today further down. An undated row never changes the address.
        if (!rowDate.isEmpty() && cust.get("revdate").date() < rowDate) {
            // Values from a STORE source are taken as they were delivered, without the case rule.
            const auto cased = [&](std::string_view field, CaseClass what) {
                return Value(storeSource ? text(row, field)
                                         : addressCase(text(row, field), settings.caddrcase, what));
            };
            std::vector<std::pair<std::string, Value>> fields = {
                {"firstname", cased("firstname", CaseClass::NameOrAddress)},
                {"lastname", cased("lastname", CaseClass::NameOrAddress)},
                {"addr", cased("addr", CaseClass::NameOrAddress)},
                {"addr2", cased("addr2", CaseClass::NameOrAddress)},
                {"city", cased("city", CaseClass::NameOrAddress)},
                {"state", cased("state", CaseClass::StateOrCountry)},
                {"country", cased("country", CaseClass::StateOrCountry)},
                {"zipcode", Value(text(row, "zipcode"))},
                {"phone", Value(text(row, "phone"))},
            };
            setIfPresent(cust, fields, "province", cased("province", CaseClass::NameOrAddress));
            cust.replace(fields);
        }
        cust.unlock();
        custnum = decision.custnum;
    } else if (decision.custnum != 0 && decision.candidate) {
        // A customer picked from the candidates gets the row's values whatever the revision date,
        // and without the case rule; only the date itself is protected from moving back.
        if (seekCustomer(cust, decision.custnum)) {
            std::vector<std::pair<std::string, Value>> fields = {
                {"firstname", Value(text(row, "firstname"))},
                {"lastname", Value(text(row, "lastname"))},
                {"addr", Value(text(row, "addr"))},
                {"addr2", Value(text(row, "addr2"))},
                {"city", Value(text(row, "city"))},
                {"state", Value(text(row, "state"))},
                {"zipcode", Value(text(row, "zipcode"))},
                {"phone", Value(platform::upper(text(row, "phone")))},
                {"sales_id", Value(importSalesId(row, settings))},
                {"custadvert",
                 Value(text(row, "source").empty() ? settings.advert : text(row, "source"))},
            };
            if (!rowDate.isEmpty() && rowDate > cust.get("revdate").date()) {
                fields.emplace_back("revdate", Value(rowDate));
            }
            cust.replace(fields);
            run.log("\t" + std::string(kShippedToCustomerText) + std::to_string(decision.custnum));
            custnum = decision.custnum;
        } else {
            // The chosen customer is gone. `custnum` stays 0, so the block below makes a new
            // customer for the order.
            run.log("\t" + std::string(kSelectedCustomerMissingText) +
                    std::to_string(decision.custnum));
        }
    } else if (decision.custnum != 0) {
        custnum = decision.custnum;
    }

    // Both values are kept outside the block because the message comment further down repeats them
    // for a customer made here.
    Date newEntdate;
    std::string newSalesId;
    if (custnum == 0) {
        custnum = newCustomerNumber(session, number(row, "custnum"), settings.useExNos);
        // Without a number nothing has been written yet, so the row can be refused; the log names
        // the order, padded to ten places.
        if (custnum <= 0) {
            run.log("\t" + std::string(kNoCustomerNumberText) +
                    platform::padLeft(std::to_string(number(row, "ordernum")), 10));
            run.refusal = std::string(kCouldNotAddCustomer);
            return -1;
        }
        Record fresh(cust.schema());
        const auto cased = [&](std::string_view field, CaseClass what) {
            return Value(addressCase(text(row, field), settings.caddrcase, what));
        };
        fresh.set("custnum", Value(custnum));
        for (const char* field :
             {"lastname", "firstname", "company", "addr", "addr2", "city", "province"}) {
            // Of these columns some tables lack one, such as `province`; it is skipped.
            if (fresh.has(field))
                fresh.set(field, cased(field, CaseClass::NameOrAddress));
        }
        fresh.set("state", cased("state", CaseClass::StateOrCountry));
        const std::string stagedCountry = text(row, "country");
        // The code found is also written back to the staged row, so the order made from it carries
        // the same country as the customer. An unknown name is kept as it was given.
        if (std::optional<std::string> code = countryCode(run, stagedCountry)) {
            fresh.set("country", Value(*code));
            row.set("country", Value(*code));
        } else {
            fresh.set("country", Value(stagedCountry));
        }
        if (std::optional<std::string> code = countryCode(run, text(row, "cntry_alt"))) {
            row.set("cntry_alt", Value(*code));
        }
        fresh.set("active", Value(true));
        // The security code stays with the order: a customer row never keeps it.
        for (const char* field :
             {"title", "salutation", "zipcode", "email", "phone", "phone2", "fax"}) {
            fresh.set(field, Value(text(row, field)));
        }
        fresh.set("cardtype", Value(text(row, "credit_crd")));
        fresh.set("exp", Value(text(row, "exp_date")));
        // The clear number goes only to `setCustomerCard`; no card number is set on the row
        // directly here.
        if (const std::string card = stagedCardNumber(session, row); !card.empty()) {
            (void)customers::setCustomerCard(session, fresh, card);
        }
        newSalesId = importSalesId(row, settings);
        // The order's date serves as entry and revision date, so an older order does not make the
        // customer look newer than its data; an undated row counts as today's.
        newEntdate = rowDate.isEmpty() ? today : rowDate;
        fresh.set("sales_id", Value(newSalesId));
        fresh.set("entdate", Value(newEntdate));
        fresh.set("revdate", Value(newEntdate));
        for (const char* flag : {"donotmail", "donotrent", "badaddr", "ok2email"}) {
            fresh.set(flag, Value(platform::logicalOf(row.get(flag))));
        }
        fresh.set("importdate", Value(today));
        fresh.set("importedby", Value(run.sourceCode));
        fresh.set("custadvert",
                  Value(text(row, "source").empty() ? settings.advert : text(row, "source")));
        fresh.set("webcustnum", Value(number(row, "webcustnum")));
        // Skipped for an empty number, since the stored form would otherwise consist of blanks and
        // the import code, and customers without a number would all share it.
        if (!text(row, "altcustnum").empty()) {
            fresh.set("altcustnum",
                      Value(storedAltCustNum(text(row, "altcustnum"), settings.impCode)));
        }
        fresh.set("custtype", Value(isProspectReason(text(row, "callreason")) ? "P" : "O"));
        fresh.set("business", Value(settings.versioncode == 33 &&
                                    beginsWith(platform::upper(text(row, "user1")), "B")));
        fresh.set("cp_type_no", Value(int64_t{1}));
        // For a club order the gross, order count and today's revision date are left out, and the
        // new row keeps the dates set above.
        if (!repClubOrder) {
            // The order's figures go in with the row: the new row needs no writes after it.
            orderFigures(fresh);
        }
        (void)cust.append(fresh);
        ++run.counts.newCustomers;
        made = true;
        // The row this transaction inserted: nobody else can have changed it since.
        run.madeCustomer = custnum;
        // Read back from the table, not from the staged row, so the run holds the state as it was
        // stored.
        run.madeCustomerState = platform::alltrim(platform::textOf(cust.get("state")));
    }
    // The row just appended is the table's current row, as written.
    if (!made && !seekCustomer(cust, custnum)) {
        // The remaining steps write to the current row of `cust`; without a successful seek they
        // would reach whichever customer happened to be there.
        run.refusal = std::string(kCouldNotAddCustomer);
        return -1;
    }

    if (!repClubOrder) {
        // A customer made above already has these figures from `orderFigures`; entering them again
        // would count the order twice.
        if (!made) {
            std::vector<std::pair<std::string, Value>> dates;
            if (text(cust.record(), "custtype") == "O") {
                // For an existing customer the amounts are passed as increments, this order's
                // total and 1, and not as new totals computed here.
                cust.add({{"gross", Value(platform::decimalOf(row.get("total")))},
                          {"ord_freq", Value(int64_t{1})}});
                dates.emplace_back("lastodate", Value(rowDate));
            }
            dates.emplace_back("revdate", Value(today));
            cust.replace(dates);
        }
        // For YAHOO sources the message lines are not kept as a customer comment.
        if (!beginsWith(platform::upper(run.sourceCode), "YAHOO")) {
            if (const std::string comment = messageComment(row); !comment.empty()) {
                Table* custcmts = core::dataSetTable(session, "custcmts");
                if (custcmts == nullptr)
                    throw std::runtime_error("The customer comments cannot be opened.");
                const platform::DateTime now = session.clock().now();
                Record note(custcmts->schema());
                note.set("custnum", Value(custnum));
                // The title is the beginning of the comment, cut to 50 characters; the whole text
                // goes into `comments`.
                note.set("title", Value(platform::cutToWidth(comment, 50)));
                note.set("comments", Value(comment));
                note.set("time", Value(twoDigits(now.hour()) + ":" + twoDigits(now.minute()) + ":" +
                                       twoDigits(now.second())));
                note.set("ordernum", Value(int64_t{0}));
                // Entry date and sales id are set only on the note of a new customer, with the
                // same values as its customer row.
                if (made) {
                    note.set("entdate", Value(newEntdate));
                    note.set("sales_id", Value(newSalesId));
                }
                (void)custcmts->append(note);
            }
        }
    }

    // Marked only once all the writes have gone through: a return of 0 means that the staged row
    // and `run.orderCustomer` name the same customer.
    row.set("custadded", Value(true));
    row.set("dvpcustnum", Value(custnum));
    run.orderCustomer = custnum;
    return 0;
}

}  // namespace quorvane::import
