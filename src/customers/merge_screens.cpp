/*
 * Shows two customers side by side and lets the operator merge one into the other, record the pair
 * as different, or stop working through the queue of pairs. The screen reads both customers once,
 * in its constructor, and its handlers work from those copies and their numbers, going back to the
 * database for details, for the queue and for writes. The individual route loops through an entry
 * screen, a check of each customer and the same merge screen. Results stay as flags on the screen
 * objects, to be read once show has returned.
 */
#include "customers/merge_screens.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "customers/custview.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Must stay in upper case, because the constructor compares it with the upper-cased caller name.
// Any other name, not just an empty one, gives queue mode.
constexpr std::string_view kIndividual = "INDIVIDUAL";

// Works for a field of any type, since it goes through the display text. Leading blanks survive,
// which is why columnOf adds alltrim for the values it puts in front of a comma.
std::string trimmed(const Record& row, std::string_view field) {
    return platform::rtrim(row.get(field).display());
}

/// The undeleted `cust` row of a number.
std::optional<Record> customerRow(core::Session& session, int64_t custnum) {
    // Zero and negative numbers name no customer, so they are answered without opening the table.
    if (custnum <= 0) {
        return std::nullopt;
    }
    // The table handle belongs to this function and is released on return, so the caller gets the
    // record by value.
    std::unique_ptr<Table> cust = core::openDataSetApart(session, "cust", "_merge", "custnum");
    if (cust == nullptr || !cust->seek(Value(custnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return cust->record();
}

// A customer who is not found still gives a column: the number and the counts are filled in and
// the texts stay empty, so the screen can be built with one side missing.
MergeColumn columnOf(core::Session& session, int64_t custnum) {
    MergeColumn column;
    column.custnum = custnum;
    if (const std::optional<Record> row = customerRow(session, custnum)) {
        const auto dateText = [&](std::string_view field) {
            const platform::Date date = row->get(field).date();
            // An empty date becomes an empty text, so the screen shows nothing for it.
            return date.isEmpty() ? std::string() : date.toMdy();
        };
        column.entered = dateText("entdate");
        column.revised = dateText("revdate");
        // " Smith " and "Ann  " give "Smith, Ann". The comma is added even when both names are
        // blank.
        column.name =
            platform::alltrim(trimmed(*row, "lastname")) + ", " + trimmed(*row, "firstname");
        column.company = trimmed(*row, "company");
        column.addr = trimmed(*row, "addr");
        column.addr2 = trimmed(*row, "addr2");
        // "Austin", "TX" and "78701" give "Austin, TX  78701", with two blanks before the zip
        // code.
        column.cityStateZip = platform::alltrim(trimmed(*row, "city")) + ", " +
                              platform::alltrim(trimmed(*row, "state")) + "  " +
                              trimmed(*row, "zipcode");
        column.phone = trimmed(*row, "phone");
    }
    column.counts = l_Count_Orders(session, custnum);
    return column;
}

// Returns a reference into the column, so the column must outlive its use. Phone leaves the switch
// and is served by the last return, which gives every path a value.
const std::string& lineOf(const MergeColumn& column, MergeLine line) {
    switch (line) {
        case MergeLine::Name:
            return column.name;
        case MergeLine::Company:
            return column.company;
        case MergeLine::Addr:
            return column.addr;
        case MergeLine::Addr2:
            return column.addr2;
        case MergeLine::CityStateZip:
            return column.cityStateZip;
        case MergeLine::Phone:
            break;
    }
    return column.phone;
}

/// The queue table of the data set, or nullptr when the data set has none.
platform::Database* queueDatabase(core::Session& session, const platform::TableSchema*& queue) {
    queue = session.store().registry().find("potential_duplicates");
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    // A non-null result guarantees that the queue layout is set too, and the callers rely on that.
    // After nullptr the layout may or may not be set, so it must not be used.
    if (queue == nullptr || data == nullptr || !data->hasTable(*queue)) {
        return nullptr;
    }
    return data;
}

// Counts the rows whose processed field is false. A data set without a queue counts as 0, the same
// as a queue that has been worked off.
int64_t unprocessedQueueRows(core::Session& session) {
    const platform::TableSchema* queue = nullptr;
    platform::Database* data = queueDatabase(session, queue);
    if (data == nullptr) {
        return 0;
    }
    return data->connection()
        .queryInt("SELECT COUNT(*) FROM " + data->qualified(data->physicalName(*queue)) +
                      " WHERE " + queue->field("processed")->column() + " = ?",
                  {Value(false)})
        .value_or(0);
}

/// True when `not_duplicates` holds the pair in either order.
bool declaredDifferent(core::Session& session, int64_t a, int64_t b) {
    const platform::TableSchema* pairs = session.store().registry().find("not_duplicates");
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    // Without the table no pair has been declared different, so the merge may go on.
    if (pairs == nullptr || data == nullptr || !data->hasTable(*pairs)) {
        return false;
    }
    const std::string one = pairs->field("custnum1")->column();
    const std::string two = pairs->field("custnum2")->column();
    // For the pair 5 and 9 the bound values are 5, 9, 9, 5: the first two test the pair as given,
    // the last two test it reversed.
    return data->connection()
               .queryInt("SELECT COUNT(*) FROM " + data->qualified(data->physicalName(*pairs)) +
                             " WHERE (" + one + " = ? AND " + two + " = ?) OR (" + one +
                             " = ? AND " + two + " = ?)",
                         {Value(a), Value(b), Value(b), Value(a)})
               .value_or(0) > 0;
}

/// The source key of a customer flagged to be left out of de-duplication.
bool sourceKeyFlagged(core::Session& session, std::string_view advert) {
    const std::string key = platform::alltrim(advert);
    if (key.empty()) {
        return false;  // a blank key would find the first source key of the tag
    }
    std::unique_ptr<Table> adverts = core::openDataSetApart(session, "adverts", "_merge", "advert");
    // A source key that is not on file counts as not flagged, so it does not keep the customer out
    // of a merge.
    if (adverts == nullptr || !adverts->seek(Value(key), platform::SeekMode::Exact)) {
        return false;
    }
    // The value is a reference into the table's current row, so it must be read before the table
    // goes out of scope. A value that is not logical counts as not flagged.
    const Value& flag = adverts->get("nodedupe");
    return flag.isLogical() && flag.logical();
}

/// Step 3 of the individual merge for one customer: false after its message.
bool customerMayBeMerged(core::Session& session, int64_t custnum) {
    const std::optional<Record> row = customerRow(session, custnum);
    if (!row) {
        session.ui().message("Customer # " + std::to_string(custnum) +
                             " was not found in the CUST table.");
        return false;
    }
    const std::string advert = platform::alltrim(trimmed(*row, "custadvert"));
    // A customer without a source key passes this test, because a blank key is never flagged.
    if (sourceKeyFlagged(session, advert)) {
        session.ui().message("The source key for customer # " + std::to_string(custnum) + " :  " +
                             advert + " was flagged to be excluded from de-dupe processing.");
        return false;
    }
    return true;
}

}  // namespace

// Everything shown is read here, left side first, and not read again while the screen is open. The
// queue total is likewise a count from this moment and does not fall as pairs are handled.
CustomerMergeScreen::CustomerMergeScreen(core::Session& session, int64_t left, int64_t right,
                                         std::string_view calledFrom)
    : m_session(session),
      m_left(columnOf(session, left)),
      m_right(columnOf(session, right)),
      m_totalLeft(unprocessedQueueRows(session)),
      m_queueMode(platform::upper(platform::alltrim(calledFrom)) != kIndividual) {}

// "Smith, Ann" and "SMITH, ANN  " count as equal. Blanks inside a value, or in front of it where
// columnOf left them, do make a difference.
bool CustomerMergeScreen::differs(MergeLine line) const {
    return platform::upper(platform::rtrim(lineOf(m_left, line))) !=
           platform::upper(platform::rtrim(lineOf(m_right, line)));
}

void CustomerMergeScreen::mergeIntoLeft() {
    guarded([this] {
        if (m_session.ui().yesno("Merge customer " + std::to_string(m_right.custnum) +
                                 " into customer " + std::to_string(m_left.custnum) + "?")) {
            // The customer who stays comes first and the one who goes second; the order must agree
            // with the question just asked.
            mergeInto(m_left, m_right);
        }
    });
}

void CustomerMergeScreen::mergeIntoRight() {
    guarded([this] {
        if (m_session.ui().yesno("Merge customer " + std::to_string(m_left.custnum) +
                                 " into customer " + std::to_string(m_right.custnum) + "?")) {
            // The mirror image of mergeIntoLeft: here the right-hand customer stays.
            mergeInto(m_right, m_left);
        }
    });
}

void CustomerMergeScreen::mergeInto(const MergeColumn& kept, const MergeColumn& away) {
    // The field first takes the left-hand number whichever way the merge goes. With 5 on the left
    // and 9 on the right, merging to the right passes kept 9, away 5 and first 5.
    const MergeOutcome outcome = mergeCustomers(m_session, MergeRequest{.kept = kept.custnum,
                                                                        .away = away.custnum,
                                                                        .first = m_left.custnum,
                                                                        .markQueue = true});
    if (outcome == MergeOutcome::Merged) {
        m_merged = true;
        close();
    } else if (outcome == MergeOutcome::Missing) {
        close();  // the pair is gone: nothing left to decide on this screen
    }
    // A refused lock or a failed write leaves the screen open: the operator may try again.
}

// Answering No closes the screen and writes nothing. Answering Yes stores the pair in
// not_duplicates and marks its queue rows as processed, and the screen closes only once both are
// committed.
void CustomerMergeScreen::leave() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kLeaveQuestion))) {
            close();
            return;
        }
        platform::Database* data = core::folderDatabase(m_session, m_session.dataSet.datadir);
        const platform::TableSchema* pairs = m_session.store().registry().find("not_duplicates");
        const platform::TableSchema* queue = nullptr;
        platform::Database* queueData = queueDatabase(m_session, queue);
        // The pair table is required but the queue is not: without a queue the pair is still
        // recorded and the marking is skipped.
        if (data == nullptr || pairs == nullptr || !data->hasTable(*pairs)) {
            m_session.ui().message(
                "Unable to record the pair: the table not_duplicates is missing.");
            return;
        }
        try {
            // One transaction covers the new pair row and the queue update, so a pair is not
            // recorded while its queue rows still wait, or the other way round.
            platform::Transaction transaction(data->connection());
            std::unique_ptr<Table> notDuplicates = data->open(*pairs, "not_duplicates_merge");
            Record row(notDuplicates->schema());
            // The pair is stored in screen order. That order carries no meaning, because
            // declaredDifferent looks for both.
            row.set("custnum1", Value(m_left.custnum));
            row.set("custnum2", Value(m_right.custnum));
            (void)notDuplicates->append(row);
            if (queueData != nullptr) {
                // Only this pair's rows, in either orientation: the right-hand customer's
                // pairs with third customers still wait for their review.
                const std::string prime = queue->field("primecust")->column();
                // With 5 on the left and 9 on the right, the rows 5/9 and 9/5 are marked, while a
                // row 9/12 stays unprocessed.
                const std::string dup = queue->field("dupcust")->column();
                platform::Statement& mark = data->connection().cached(
                    "UPDATE " + data->qualified(data->physicalName(*queue) + "__all") + " SET " +
                    queue->field("processed")->column() + " = ? WHERE (" + prime + " = ? AND " +
                    dup + " = ?) OR (" + prime + " = ? AND " + dup + " = ?)");
                // The cached statement can come back from an earlier call, so it is reset before
                // new values are bound, and again after the step so that it is not left in
                // mid-run.
                mark.reset();
                mark.bindAll({Value(true), Value(m_left.custnum), Value(m_right.custnum),
                              Value(m_right.custnum), Value(m_left.custnum)});
                (void)mark.step();
                mark.reset();
            }
            transaction.commit();
        } catch (const platform::StoreError& error) {
            // The commit was not reached or did not succeed. The screen stays open with its pair,
            // so the operator can try again.
            m_session.ui().message(std::string("Unable to record the pair: ") + error.what());
            return;
        }
        close();
    });
}

void CustomerMergeScreen::details(bool leftColumn) {
    guarded([this, leftColumn] {
        const int64_t custnum = leftColumn ? m_left.custnum : m_right.custnum;
        // The row is read anew instead of being taken from the column, so the view opens on the
        // customer as stored now, and one deleted since the screen opened is noticed.
        const std::optional<Record> row = customerRow(m_session, custnum);
        if (!row) {
            m_session.ui().message("Customer # " + std::to_string(custnum) +
                                   " is no longer on file.");
            return;
        }
        CustomerView view(m_session, *row);
        m_session.screens().show(view);
    });
}

void CustomerMergeScreen::stopProcessing() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kAbortQuestion))) {
            return;
        }
        // The second question comes only while unprocessed rows remain. With none left, keep is
        // false without asking.
        const bool keep = unprocessedQueueRows(m_session) > 0 &&
                          m_session.ui().yesno(std::string(kSaveRemainingQuestion));
        if (!keep) {
            const platform::TableSchema* queue = nullptr;
            if (platform::Database* data = queueDatabase(m_session, queue)) {
                // There is no WHERE here, unlike in leave: the whole queue is marked as processed,
                // not just the pair on the screen.
                platform::Statement& mark = data->connection().cached(
                    "UPDATE " + data->qualified(data->physicalName(*queue) + "__all") + " SET " +
                    queue->field("processed")->column() + " = ?");
                mark.bind(1, Value(true));
                (void)mark.step();
                mark.reset();
            }
        }
        // Set after the update, so if the update throws, the end stays at Closed. It has to be set
        // before the screen closes, because customer_duplicate_merge reads it after show.
        m_end = MergeScreenEnd::Stopped;
        close();
    });
}

// Asks nothing and records nothing, so the same pair can be entered again later.
void CustomerMergeScreen::exitScreen() {
    close();
}

// Closed covers a merge, a pair that was left and a plain exit alike; Stopped is the one value
// that tells the caller to show no further pair.
MergeScreenEnd customer_duplicate_merge(core::Session& session, int64_t left, int64_t right,
                                        std::string_view calledFrom) {
    CustomerMergeScreen screen(session, left, right, calledFrom);
    session.screens().show(screen);
    return screen.end();
}

IndividualMergeEntry::IndividualMergeEntry(core::Session& session) : m_session(session) {}

void IndividualMergeEntry::continueButton() {
    guarded([this] {
        if (customer1 == 0 || customer2 == 0) {
            m_session.ui().message(std::string(kNoNumberText));
            // With both boxes at 0 the focus goes to the first one.
            m_focus = customer1 == 0 ? 1 : 2;
            return;
        }
        if (customer1 == customer2) {
            m_session.ui().message(std::string(kSameNumberText));
            m_focus = 2;
            return;
        }
        // Comes last because it queries the database; the two tests above need only the numbers
        // typed.
        if (declaredDifferent(m_session, customer1, customer2)) {
            m_session.ui().message(std::string(kNotDuplicateText));
            m_focus = 1;
            return;
        }
        // Nothing else sets this flag, so leaving by Exit keeps it false, and that ends the loop
        // in Customer_Duplicate_Check_Individual.
        m_accepted = true;
        close();
    });
}

void IndividualMergeEntry::exitButton() {
    close();
}

void Customer_Duplicate_Check_Individual(core::Session& session) {
    for (;;) {
        // A new entry screen for each round, so both boxes start at 0 again after a merge or a
        // refused customer.
        IndividualMergeEntry entry(session);
        session.screens().show(entry);
        if (!entry.accepted()) {
            return;
        }
        // Both are looked up, so that both messages show at once.
        const bool first = customerMayBeMerged(session, entry.customer1);
        const bool second = customerMayBeMerged(session, entry.customer2);
        if (first && second) {
            (void)customer_duplicate_merge(session, entry.customer1, entry.customer2, kIndividual);
        }
    }
}

void registerCustomerMergeModules(core::Modules& modules) {
    modules.add("Customer_Duplicate_Check_Individual",
                [](core::Session& session, const std::vector<Value>&) {
                    Customer_Duplicate_Check_Individual(session);
                });
    modules.add("customer_duplicate_merge",
                [](core::Session& session, const std::vector<Value>& arguments) {
                    // A missing argument becomes 0, which customerRow treats as no customer, so
                    // that side of the screen shows no name or address.
                    const auto number = [&](size_t i) {
                        return i < arguments.size() ? platform::integerOf(arguments[i]) : 0;
                    };
                    // A missing or non-text third argument becomes an empty name, which means
                    // queue mode.
                    const std::string calledFrom =
                        arguments.size() > 2 && arguments[2].isText() ? arguments[2].text() : "";
                    (void)customer_duplicate_merge(session, number(0), number(1), calledFrom);
                });
}

}  // namespace quorvane::customers
