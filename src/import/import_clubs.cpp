/*
 * Turns a staged row that asks for a club into a `clubs` row with its `clubitem` lines, under one
 * set of rules for client 64 and another for the rest. Update_existing_replishment_clubs comes
 * first and refuses a row that repeats a club the card holder already has.
 * Add_replishment_club_orders then writes the club, calls Add_replishment_club_Items for the lines
 * and puts the club's number on the run's orders, so those must be saved before it. The ImportRun
 * carries the state: the staged row and customer numbers come in, and the club number, counts, log
 * text and refusal go out.
 */
#include "import/import_clubs.h"

#include <array>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/memo_lines.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "customers/customer_card.h"
#include "import/imported_orders.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::import {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

/// Lock requests on the card holder's customer row before its comment is given up.
constexpr int kHolderLockAttempts = 5;
constexpr int64_t kStartAfterOrderDays = 30;

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

std::string numberText(const Value& value) {
    return std::to_string(platform::integerOf(value));
}

// Turns a failed open into an exception, so callers use the handle without testing it. The tag
// sets the index order that their seeks and walks depend on.
core::ApartTable openApart(core::Session& session, std::string_view name, std::string_view tag) {
    core::ApartTable table = core::dataSetApart(session, name, "_club", tag);
    if (table == nullptr) {
        throw std::runtime_error("The table " + std::string(name) + " cannot be opened.");
    }
    return table;
}

// Gives a reference to the run's own row, not a copy: a later change to `run.row` shows through
// it.
const Record& stagedRow(const ImportRun& run) {
    if (!run.row) {
        throw std::logic_error("The club step runs without a staged row.");
    }
    return *run.row;
}

bool clubClient(const ImportRun& run) {
    return run.session.startup.versioncode == kClubClient;
}

/// The staged lines of an order number, in staging order.
std::vector<Record> stagedLines(core::Session& session, int64_t ordernum) {
    core::ApartTable items = openApart(session, "import_items", "ordernum");
    std::vector<Record> lines;
    if (!items->seek(Value(ordernum), SeekMode::Exact)) {
        return lines;
    }
    for (; !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum;
         items->skip()) {
        // The rows are copied out, so callers loop over plain records and not over a cursor on
        // import_items.
        lines.push_back(items->record());
    }
    return lines;
}

/// The keyed hash of the staged card: the one staged with it, else made from the digits.
std::string stagedCardHash(core::Session& session, const Record& row) {
    std::string hash = row.has("card_num_hmac") ? trimmed(row.get("card_num_hmac")) : "";
    if (hash.empty()) {
        hash = customers::customerCardHash(session, trimmed(row.get("card_num")));
    }
    return hash;
}

/// The items of the open clubs of a customer: not cancelled, and no end date or one after
/// today.
std::set<std::string> openClubItems(core::Session& session, int64_t custnum) {
    const Date today = session.clock().today();
    std::vector<int64_t> clubNumbers;
    core::ApartTable clubs = openApart(session, "clubs", "custnum");
    if (clubs->seek(Value(custnum), SeekMode::Exact)) {
        for (; !clubs->eof() && platform::integerOf(clubs->get("custnum")) == custnum;
             clubs->skip()) {
            const Date end = clubs->get("oc_end").date();
            // The end date itself no longer counts as open: with today at June 10, a club ending
            // June 10 is closed, one ending June 11 is open, and one without an end date is open
            // unless its status is D.
            if (trimmed(clubs->get("ocodr_st")) != "D" && (end.isEmpty() || end > today)) {
                clubNumbers.push_back(platform::integerOf(clubs->get("ocnum")));
            }
        }
    }
    std::set<std::string> items;
    core::ApartTable clubitem = openApart(session, "clubitem", "ocnum");
    for (int64_t ocnum : clubNumbers) {
        if (!clubitem->seek(Value(ocnum), SeekMode::Exact)) {
            continue;
        }
        for (; !clubitem->eof() && platform::integerOf(clubitem->get("ocnum")) == ocnum;
             clubitem->skip()) {
            items.insert(trimmed(clubitem->get("item")));
        }
    }
    return items;
}

bool customerHasClub(core::Session& session, int64_t custnum) {
    core::ApartTable clubs = openApart(session, "clubs", "custnum");
    return clubs->seek(Value(custnum), SeekMode::Exact);
}

/// The process of the run: the current row of the open process table when it is the run's,
/// else the first process of the run's source code.
std::optional<Record> processOf(ImportRun& run) {
    const std::string source = platform::upper(platform::alltrim(run.sourceCode));
    // Case and outer blanks do not count, so a run's " web1" finds the process stored as "WEB1".
    auto isRuns = [&](const Table& programs) {
        return platform::upper(trimmed(programs.get("sourcecode"))) == source;
    };
    // The open table is read where it stands and is not moved. When it is closed, at its end or on
    // another source code, a separate handle is scanned from the top instead.
    if (Table* open = run.session.area("import_orders_programs");
        open != nullptr && !open->eof() && isRuns(*open)) {
        return open->record();
    }
    core::ApartTable programs = openApart(run.session, "import_orders_programs", "");
    for (programs->goTop(); !programs->eof(); programs->skip()) {
        if (isRuns(*programs)) {
            return programs->record();
        }
    }
    return std::nullopt;
}

// Without a process the text is empty, so a field that falls back on it is simply left blank.
std::string processText(const std::optional<Record>& process, std::string_view field) {
    return process ? trimmed(process->get(field)) : std::string();
}

std::string nowText(const core::Session& session) {
    return session.clock().now().toMdy();
}

/// A memo with a carriage return and `text` after it.
std::string withLine(const Value& memo, std::string_view text) {
    std::string result = platform::textOf(memo);
    result.push_back('\r');
    result.append(text);
    return result;
}

/// The club row of a number; throws when it is gone (it was made in this transaction).
core::ApartTable clubRow(core::Session& session, int64_t clubnum) {
    core::ApartTable clubs = openApart(session, "clubs", "ocnum");
    if (!clubs->seek(Value(clubnum), SeekMode::Exact)) {
        throw std::logic_error("Club # " + std::to_string(clubnum) + " is missing.");
    }
    return clubs;
}

/// Client 64's price of an item: the `unlist` of its SKU, and the SKU row's kit flag. The
/// name of the table that lacks it when the item or its SKU is not there.
struct SkuPrice {
    Decimal price;
    std::string sku;
    bool kit = false;
    const char* missingFrom = nullptr;
};

// Goes from the item to its SKU in `skus`, then to price and kit flag in `skumast`. An item whose
// SKU is blank counts as missing from SKUMAST, not SKUS. On a miss price and kit keep their
// defaults, so callers must look at `missingFrom` to tell a missing item from a free one. Both
// cursors move, but the result holds its own values and stays valid after the next lookup.
SkuPrice skuPrice(Table& skus, Table& skumast, const std::string& item) {
    if (item.empty() || !skus.seek(Value(item), SeekMode::Exact)) {
        return {.missingFrom = "SKUS"};
    }
    const std::string sku = trimmed(skus.get("sku"));
    if (sku.empty() || !skumast.seek(Value(sku), SeekMode::Exact)) {
        return {.missingFrom = "SKUMAST"};
    }
    return {.price = platform::decimalOf(skumast.get("unlist")),
            .sku = sku,
            .kit = platform::logicalOf(skumast.get("setsku"))};
}

/// The next line number of club lines; -1 when none can be had.
int64_t nextLineNumber(core::Session& session) {
    const int64_t number = core::GetRecNo(session, "clubitem", "ocitemnum");
    return number > 0 ? number : -1;
}

}  // namespace

ClubCall clubCallOf(const Record& stagedRow) {
    const std::string reason = trimmed(stagedRow.get("callreason"));
    if (reason == kRepClubOrderReason) {
        return ClubCall::ClubOnly;
    }
    if (reason == kClubPlusOrderReason) {
        return ClubCall::OrderAndClub;
    }
    return ClubCall::None;
}

ClubFrequency clubFrequency(std::string_view frequency, int64_t freqQty,
                            std::string_view freqUnit) {
    // Only trailing blanks are cut, so a text with a blank before its digit matches none of the
    // forms below and gives 4.
    const std::string text = platform::rtrim(frequency);
    ClubFrequency result;
    if (text.empty()) {
        result.weeks = freqQty;
    } else {
        result.weeks = 4;
        // Matching from the start keeps longer numbers out: "12 WEEKS" begins with "1", matches
        // nothing and stays at 4, while "6 WEEKS ONLY" gives 6.
        for (int weeks = 2; weeks <= 8; ++weeks) {
            if (text.starts_with(std::to_string(weeks) + " WEEKS")) {
                result.weeks = weeks;
                break;
            }
        }
    }
    result.unit = platform::alltrim(freqUnit);
    if (result.unit.empty()) {
        result.unit = "M";
    }
    return result;
}

bool Update_existing_replishment_clubs(ImportRun& run) {
    // The tests run from cheap to costly, and each early false leaves the tables unwritten, so the
    // run can go on to make the club and order.
    if (!clubClient(run)) {
        return false;
    }
    core::Session& session = run.session;
    const Record& row = stagedRow(run);
    if (clubCallOf(row) == ClubCall::None) {
        return false;
    }
    // An empty card finds no holder: it would otherwise match every customer without one.
    const std::string hash = stagedCardHash(session, row);
    if (hash.empty()) {
        return false;
    }
    core::ApartTable cust = openApart(session, "cust", "cardnum");
    // The holder is the first customer under this hash. The staged `custnum` plays no part here,
    // so the row is caught even when it was staged under another customer number.
    if (!cust->seek(Value(hash), SeekMode::Exact)) {
        return false;
    }
    const int64_t holder = platform::integerOf(cust->get("custnum"));

    const std::set<std::string> clubItems = openClubItems(session, holder);
    if (clubItems.empty()) {
        return false;
    }
    bool repeats = false;
    for (const Record& line : stagedLines(session, platform::integerOf(row.get("ordernum")))) {
        const std::string item = trimmed(line.get("item"));
        // One shared item is enough: an open club with A and B is repeated by staged lines B and
        // C. Blank items are passed over, since a club line with a blank item would otherwise
        // match them.
        if (!item.empty() && clubItems.count(item) != 0) {
            repeats = true;
            break;
        }
    }
    if (!repeats) {
        return false;
    }

    const std::string ordernum = numberText(row.get("ordernum"));
    // The leading carriage return puts the text on a new line of the existing comment. The same
    // text fills the `custcmts` row, whose title is its first 50 characters, the carriage return
    // included: for order 1234 it ends at "was not imported becaus".
    const std::string added = "\rReplenishment club # " + ordernum +
                              " was not imported because this appears to be a second " +
                              "time.  This was done by " + session.login.lastid + " at " +
                              nowText(session);
    // The comment is read and written while the row is locked, so that both belong to one change.
    // The refusal does not hang on it: when the lock cannot be had, only the comments are given
    // up, the run gets a note, and the row is still refused below.
    if (core::Locked(session, *cust, kHolderLockAttempts)) {
        cust->replace("comments", Value(trimmed(cust->get("comments")) + added));
        cust->unlock();
        core::ApartTable comments = openApart(session, "custcmts", "");
        Record comment(comments->schema());
        comment.set("custnum", Value(holder));
        comment.set("title", Value(added.substr(0, 50)));
        comment.set("comments", Value(added));
        comment.set("time", Value(session.clock().now().timeText()));
        comment.set("ordernum", Value(int64_t{0}));
        (void)comments->append(comment);
    } else {
        run.note("Customer # " + std::to_string(holder) +
                 " is in use: the second-time comment was not added.");
    }

    run.log("");
    run.log("\tReplenishment club order # " + ordernum + " for customer " +
            numberText(row.get("webcustnum")) +
            " was not imported because this was a second time being " + " imported.");
    // `row` is a const view of this same record, so the flag is cleared through `run.row`. Only
    // the record in memory changes here; this method does not write it to the staging table.
    run.row->set("import", Value(false));
    return true;
}

int Add_replishment_club_orders(ImportRun& run) {
    core::Session& session = run.session;
    const Record& row = stagedRow(run);
    const ClubCall call = clubCallOf(row);
    if (call == ClubCall::None) {
        return 0;
    }
    const bool client64 = clubClient(run);
    const int64_t stagedCustnum = platform::integerOf(row.get("custnum"));
    // The test uses the staged customer number, while the club itself is written for
    // `run.orderCustomer`. A club-only row, or one staged with customer 0, is not stopped here.
    // Returning 0 is no failure: the order stands, and `run.savedClub` is left as it was.
    if (client64 && call == ClubCall::OrderAndClub && stagedCustnum != 0 &&
        customerHasClub(session, stagedCustnum)) {
        return 0;
    }

    const std::string ordernum = numberText(row.get("ordernum"));
    run.log("\tProcessing Replenishment Club Membership # " + ordernum);
    // The number is drawn before the club is built, so a failure here returns with no club or line
    // appended.
    const int64_t clubnum = core::GetRecNo(session, "clubs", "ocnum");
    if (clubnum <= 0) {
        run.refusal = std::string(kNoClubNumberText);
        return -1;
    }

    const Date today = session.clock().today();
    const Date staged = row.get("date").date();
    const std::optional<Record> process = processOf(run);
    const ClubFrequency frequency =
        clubFrequency(platform::textOf(row.get("frequency")),
                      platform::integerOf(row.get("freq_qty")), trimmed(row.get("freq_unit")));
    // The staged value wins, then the process's, and if both are empty the field stays blank. The
    // sales id below follows the same order.
    std::string advert = trimmed(row.get("source"));
    if (advert.empty()) {
        advert = processText(process, "advert");
    }
    // Cut to three characters first and trimmed afterwards: "AB CD" gives "AB", and a value that
    // starts with three blanks comes out empty and takes the process's id.
    std::string salesId = platform::alltrim(platform::textOf(row.get("oper_id")).substr(0, 3));
    if (salesId.empty()) {
        salesId = processText(process, "sales_id");
    }
    const Decimal shipping = platform::decimalOf(row.get("shipping"));

    core::ApartTable clubs = openApart(session, "clubs", "ocnum");
    Record club(clubs->schema());
    club.set("ocnum", Value(clubnum));
    club.set("oc_su", Value(staged));
    club.set("custnum", Value(run.orderCustomer));
    club.set("ocshiptoct", Value(run.shipToCustomer));
    club.set("ocmop", Value("R"));
    club.set("ocodr_st", Value("A"));
    club.set("freq_weeks", Value(frequency.weeks));
    club.set("freq_unit", Value(frequency.unit));
    club.set("ocadvert", Value(advert));
    club.set("ocsales_id", Value(salesId));
    club.set("impbatch", Value(run.batchNumber));
    club.set("ocshipvia", Value(platform::integerOf(row.get("shipvia"))));
    club.set("club_cmts",
             Value("Club was imported:  " + nowText(session) + " by " + session.login.lastid));
    if (client64) {
        // A row staged March 1 starts its club on March 31. Without a staged date the club starts
        // today, with no days added.
        club.set("oc_start",
                 Value(staged.isEmpty() ? today : staged.addDays(kStartAfterOrderDays)));
        club.set("use_prtdt", Value(true));
        // The staged charge only picks between two fixed ones: 4.95 becomes 7.95, and any other
        // amount, 0 and 12.50 alike, becomes 6.95. The amounts are compared as decimals, so 4.95
        // is met exactly.
        club.set("ocshipchrg",
                 Value(shipping == Decimal::parseOrThrow("4.95") ? Decimal::parseOrThrow("7.95")
                                                                 : Decimal::parseOrThrow("6.95")));
    } else {
        // Here the club is due at once and keeps the staged shipping charge. For client 64
        // `nextduedat` is not set at all.
        club.set("oc_start", Value(today));
        club.set("nextduedat", Value(today));
        club.set("ocshipchrg", Value(shipping));
    }
    (void)clubs->append(club);
    // The club row has to be in the table before its lines are made: Add_replishment_club_Items
    // looks it up by number to put it on hold or add a comment, and clubRow throws when it is not
    // found.
    run.log("\tCreated Replenishment Club # " + std::to_string(clubnum));
    run.counts.newClubs += 1;
    run.counts.madeNumber(clubnum);
    run.savedClub = clubnum;

    // A club missing some of its lines would ship short: the row is refused whole instead.
    if (Add_replishment_club_Items(run, clubnum) < 0) {
        run.refusal = std::string(kNoClubLineNumberText);
        return -1;
    }

    if (call == ClubCall::OrderAndClub) {
        core::ApartTable orders = openApart(session, "orders", "ordernum");
        // A number of 0 or less means the run saved no such order. With order 5001 and back order
        // 0, only 5001 is linked.
        for (int64_t number : {run.savedOrder, run.savedBackOrder}) {
            if (number <= 0) {
                continue;
            }
            if (orders->seek(Value(number), SeekMode::Exact)) {
                orders->replace("rpclubnum", Value(clubnum));
                continue;
            }
            // An order that cannot be found does not fail the row. The club is kept, and its
            // comments and the log say which order lacks the link.
            const std::string missing =
                "Unable to locate order # " + std::to_string(number) + " in the ORDERS table.";
            core::ApartTable made = clubRow(session, clubnum);
            made->replace("club_cmts", Value(withLine(made->get("club_cmts"), missing)));
            run.log(missing);
        }
    }
    return 0;
}

int Add_replishment_club_Items(ImportRun& run, int64_t clubnum) {
    core::Session& session = run.session;
    const Record& row = stagedRow(run);
    const bool client64 = clubClient(run);
    core::ApartTable clubitem = openApart(session, "clubitem", "ocitemnum");
    core::ApartTable skus = openApart(session, "skus", "item");
    core::ApartTable skumast = openApart(session, "skumast", "sku");
    core::ApartTable bom = openApart(session, "bom", "parentsku");

    for (const Record& line : stagedLines(session, platform::integerOf(row.get("ordernum")))) {
        // Only client 64 chooses lines by this flag; for the others each staged line becomes a
        // club line.
        if (client64 && !platform::logicalOf(line.get("add2rclub"))) {
            continue;
        }
        Record clubLine(clubitem->schema());
        // Copies the fields that both tables have by name. This must come before the explicit sets
        // below, which would otherwise be overwritten by staged columns of the same name, such as
        // a staged price.
        for (const platform::FieldDef& field : clubLine.schema().fields()) {
            if (line.has(field.name)) {
                clubLine.set(field.name, line.get(field.name));
            }
        }
        const int64_t lineNumber = nextLineNumber(session);
        // Lines appended earlier in this loop are not taken back here. The caller turns the -1
        // into a refusal, and the rollback of the row's transaction removes them together with the
        // club.
        if (lineNumber < 0) {
            return -1;
        }
        const std::string item = trimmed(line.get("item"));
        const bool ground = platform::logicalOf(line.get("ground"));
        clubLine.set("ocitemnum", Value(lineNumber));
        clubLine.set("ocnum", Value(clubnum));
        clubLine.set("item", line.get("item"));
        clubLine.set("qty", line.get("qty"));
        clubLine.set("ground", Value(ground));
        clubLine.set("onlyonce", Value(platform::logicalOf(line.get("onlyonce"))));
        clubLine.set("gndchgincl", Value(ground));

        if (client64) {
            const SkuPrice found = skuPrice(*skus, *skumast, item);
            clubLine.set("price", Value(found.price));
            // A line without a price is still added, but it puts the whole club on hold. The
            // reason is replaced and not extended, so with two such items it names the later one.
            if (found.missingFrom != nullptr) {
                core::ApartTable club = clubRow(session, clubnum);
                const std::string why =
                    item + " was set to zero cost because it was not found in the " +
                    found.missingFrom + " table.  Club was placed on PENDING:  " + nowText(session);
                club->replace({{"pending", Value(true)},
                               {"hold_code", Value("ITEM IS ZERO")},
                               {"hold_reasn", Value(core::fittedText(*club, "hold_reasn", why))}});
            }
            (void)clubitem->append(clubLine);
            // The client's program may be absent, so it is tested before the call. It runs after
            // the staged line is appended and before any kit components, hence once for each line
            // and not for each component.
            if (const auto& programs = session.part<ImportClientPrograms>();
                programs.shippingFromItemMapping) {
                programs.shippingFromItemMapping(session, "CLUB");
            }
            // An item that was not found has `kit` false too, so beyond this point `found.sku` is
            // a real SKU.
            if (!found.kit) {
                continue;
            }
            // The kit's components, each once (the kit's own quantity does not multiply them).
            // A bill of materials is kept under the set's SKU, which is the line's item only
            // where the two are spelt alike.
            std::vector<std::pair<std::string, Value>> components;
            if (bom->seek(Value(found.sku), SeekMode::Exact)) {
                for (; !bom->eof() && trimmed(bom->get("parentsku")) == found.sku; bom->skip()) {
                    components.emplace_back(trimmed(bom->get("compsku")), bom->get("qty"));
                }
            }
            for (const auto& [component, qty] : components) {
                const SkuPrice part = skuPrice(*skus, *skumast, component);
                // A component without a price is left out and, unlike a staged line, does not put
                // the club on hold. The test comes before the draw, so no line number is spent on
                // it. `part.kit` is not looked at: a component that is itself a kit is added as
                // one line and not broken down further.
                if (part.missingFrom != nullptr) {
                    continue;
                }
                const int64_t partNumber = nextLineNumber(session);
                if (partNumber < 0) {
                    return -1;
                }
                // Starts from an empty record, not from the kit's line: only the five fields below
                // are set, so `ground` and `onlyonce` are not carried over from the kit.
                Record partLine(clubitem->schema());
                partLine.set("ocitemnum", Value(partNumber));
                partLine.set("ocnum", Value(clubnum));
                partLine.set("item", Value(component));
                partLine.set("qty", qty);
                partLine.set("price", Value(part.price));
                (void)clubitem->append(partLine);
            }
            // Keeps client 64 away from the staged price below; its lines have been appended
            // already.
            continue;
        }

        const Decimal price = platform::decimalOf(line.get("list_cost"));
        clubLine.set("price", Value(price));
        // A zero price is only remarked on: the line is added and the club is not put on hold. The
        // remark is appended to the memo, so two such lines leave it there twice.
        if (price == Decimal(0)) {
            core::ApartTable club = clubRow(session, clubnum);
            club->replace("comments", Value(withLine(club->get("comments"),
                                                     "Price was imported as zero from Web page.")));
        }
        (void)clubitem->append(clubLine);
    }
    // Success does not promise any lines: when nothing is staged, or client 64 has no line flagged
    // for the club, the loop writes none and the club stands without them.
    return 0;
}

}  // namespace quorvane::import
