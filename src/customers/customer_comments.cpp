/*
 * Lists a customer's comments, adds and changes single ones, and pops up a note. Opening the list
 * copies the customer's `custcmts` rows into the work table `tmpcmts`, which feeds the lines, the
 * current title and text, and the form in VIEW mode. The form writes to `custcmts` first and then
 * repeats the change in an open `tmpcmts`, after which the list reads its lines again. List and
 * form meet through the modules registered at the end. The note edits a text that its module takes
 * from the customer screen's copy and puts back afterwards.
 */
#include "customers/customer_comments.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/spell_checker.h"
#include "core/table_open.h"
#include "customers/customer_record.h"
#include "customers/customer_screen.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr int kClientEditComments = 64;

/// The tag of `tmpcmts` behind each order of the list.
std::string_view sortTag(CommentSort sort) {
    switch (sort) {
        case CommentSort::LastOnBottom:
            return "datetime";
        case CommentSort::LoginId:
            return "sales_id";
        case CommentSort::LastOnTop:
            break;
    }
    // LastOnTop leaves the switch and ends here, so this tag is also the fallback.
    return "datetimeds";
}

/// Runs a help module; the manual on the screen's topic (0: the screen has none).
void runHelp(core::Session& session, std::string_view module, int topic) {
    // The pop-up note passes 0, so its manual is run without an argument.
    if (platform::lower(module) == "manual" && topic > 0) {
        (void)session.modules.run(session, module, {Value(int64_t{topic})});
    } else {
        (void)session.modules.run(session, module);
    }
}

/// The comment of a number in `custcmts`, opened apart on the tag `custcmtnum` and standing
/// on it; nullptr when the table is missing, the table standing at eof when the comment is.
std::unique_ptr<Table> storedComment(core::Session& session, int64_t custcmtnum) {
    std::unique_ptr<Table> comments =
        core::openDataSetApart(session, "custcmts", "_cmtsae", "custcmtnum");
    if (comments != nullptr) {
        (void)comments->seek(Value(custcmtnum), platform::SeekMode::Exact);
    }
    return comments;
}

/// The logical field of the current login's `logins` row (false without the row).
bool loginFlag(core::Session& session, std::string_view field) {
    std::unique_ptr<Table> logins = core::openApart(session, session.dataSet.originaldir, "logins",
                                                    "logins_cmtsae", "sales_id");
    // The layout is asked before the field is read, so a `logins` table without this column gives
    // false.
    if (logins == nullptr ||
        !logins->seek(Value(session.login.lastid), platform::SeekMode::Exact) ||
        logins->schema().field(field) == nullptr) {
        return false;
    }
    return platform::logicalOf(logins->get(field));
}

/// The order date of a live order; nullopt when the order is not in `orders`.
std::optional<platform::Date> liveOrderDate(core::Session& session, int64_t ordernum) {
    std::unique_ptr<Table> orders =
        core::openDataSetApart(session, "orders", "_cmtsae", "ordernum");
    if (orders == nullptr || !orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    const Value& date = orders->get("odr_date");
    // An order without a date gives an empty date, not nullopt, so the caller can still tell it
    // from an order that is not there.
    return date.isDate() ? date.date() : platform::Date();
}

/// Writes fields of the current row of a stored table under its record lock; false after
/// LockRec's message when another session holds it.
bool writeLocked(core::Session& session, Table& table,
                 const std::vector<std::pair<std::string, Value>>& fields) {
    if (!core::LockRec(session, table)) {
        return false;
    }
    table.replace(fields);
    table.unlock();
    return true;
}

/// The same fields in the `tmpcmts` row of the comment, when the list is open; the list's
/// order and row are left as they were.
void writeListRow(core::Session& session, int64_t custcmtnum,
                  const std::vector<std::pair<std::string, Value>>& fields) {
    // The form can also run without the list. Then there is no work table to keep in step, and the
    // stored comment is enough.
    Table* list = session.area("tmpcmts");
    if (list == nullptr) {
        return;
    }
    const std::string order = list->order();
    const Table::Position here = list->position();
    // The seek needs the tag on the comment number, which replaces the list's sort order for a
    // moment.
    if (list->setOrder("custcmtnum") && list->seek(Value(custcmtnum), platform::SeekMode::Exact)) {
        list->replace(fields);
    }
    (void)list->setOrder(order);
    // The sort order is put back before the position, so the list stands as it did under the order
    // the position was taken in.
    list->restore(here);
}

std::string stripped(const Value& value) {
    return platform::rtrim(value.display());
}

}  // namespace

// --- shared pieces ----------------------------------------------------------------------

const std::vector<std::string>& commentSortCaptions() {
    static const std::vector<std::string> captions = {"Last Entered on Top",
                                                      "Last Entered on Bottom", "Login ID"};
    return captions;
}

std::string commentListLine(const Record& comment) {
    // The date is read only from a value that holds one. An unset date gives ten blanks in its
    // place.
    const Value& entered = comment.get("entdate");
    const std::string date = entered.isDate() && !entered.date().isEmpty() ? entered.date().toMdy()
                                                                           : std::string(10, ' ');
    const int64_t ordernum = platform::integerOf(comment.get("ordernum"));
    const std::string order = ordernum == 0
                                  ? std::string(12, ' ')
                                  : " " + platform::padLeft(std::to_string(ordernum), 10) + "   ";
    // Time and login are padded, so "AB" becomes "AB " and a short value does not pull the order
    // number and title to the left.
    return date + " " + platform::padRight(comment.get("time").text(), 8) + " " +
           platform::padRight(comment.get("sales_id").text(), 3) + order +
           platform::rtrim(comment.get("title").text());
}

std::string titleFromText(std::string_view text) {
    // Trimming comes before cutting, so leading blanks in the text do not use up the title's
    // width.
    return platform::cutToWidth(platform::alltrim(text), kCommentTitleWidth);
}

bool commentEditable(core::Session& session, const Record& comment) {
    // The rules are tried in a fixed order, and the first that applies decides: supervisor,
    // version code, then the date of the comment or of its order.
    if (loginFlag(session, "supervisor")) {
        return true;
    }
    // With this version code the login's `edit_ccmts` flag decides alone, and the date rules below
    // are not reached.
    if (session.startup.versioncode == kClientEditComments) {
        return loginFlag(session, "edit_ccmts");
    }
    const platform::Date today = session.clock().today();
    const int64_t ordernum = platform::integerOf(comment.get("ordernum"));
    // A comment without an order can be changed on the day it was entered. One for order 5012 goes
    // by the order's date instead: if that is today it can be changed, whatever its own entry
    // date.
    if (ordernum == 0) {
        const Value& entered = comment.get("entdate");
        return entered.isDate() && entered.date() == today;
    }
    const std::optional<platform::Date> ordered = liveOrderDate(session, ordernum);
    // An order no longer in `orders` has no date here, so its comments cannot be changed.
    return ordered.has_value() && *ordered == today;
}

CommentCustomer commentCustomer(core::Session& session) {
    CommentCustomer customer;
    auto nameOf = [](const Record& row) {
        return platform::rtrim(row.get("firstname").text()) + " " +
               platform::rtrim(row.get("lastname").text());
    };
    // An active customer screen wins over the `custnum` memvar. Its copy is read, not the table,
    // so a name typed but not yet saved can appear.
    if (CustomerScreen* screen = CustomerScreen::active(session)) {
        const Record& copy = screen->edit().copy;
        customer.custnum = platform::integerOf(copy.get("custnum"));
        customer.name = nameOf(copy);
        return customer;
    }
    if (const Value* custnum = session.memvar("custnum")) {
        customer.custnum = platform::integerOf(*custnum);
    }
    if (std::unique_ptr<Table> cust =
            core::openDataSetApart(session, "cust", "_cmtsae", "custnum")) {
        // Without a positive number, or when the row is not found, the name stays empty while the
        // number is still returned.
        if (customer.custnum > 0 &&
            cust->seek(Value(customer.custnum), platform::SeekMode::Exact)) {
            customer.name = nameOf(cust->record());
        }
    }
    return customer;
}

// --- the comments list ------------------------------------------------------------------

CustomerComments::CustomerComments(core::Session& session, std::string callerName)
    : m_session(session), m_callerName(std::move(callerName)) {}

CustomerComments::~CustomerComments() {
    // A list whose open() gave up early has no work table of its own, so it must not close a
    // `tmpcmts` area that was there before.
    if (m_opened) {
        m_session.closeArea("tmpcmts");
    }
}

bool CustomerComments::open() {
    m_customer = commentCustomer(m_session);
    std::unique_ptr<Table> comments = core::openDataSetApart(m_session, "custcmts", "_custcmts");
    // Returns before the old `tmpcmts` area is closed, so a failed opening leaves that area alone.
    if (comments == nullptr) {
        return false;
    }
    std::shared_ptr<const platform::TableSchema> layout =
        m_session.store().registry().layout("tmpcmts");
    std::string columns;
    // The work table's layout decides which columns are copied and in what order. A field added to
    // `tmpcmts` must therefore exist in `custcmts` under the same name.
    for (const platform::FieldDef& field : layout->fields()) {
        columns += (columns.empty() ? "" : ", ") + comments->schema().field(field.name)->column();
    }
    // Any earlier work table goes first, as the new one takes the same area name.
    m_session.closeArea("tmpcmts");
    // The customer number is bound as a parameter. The rows come in record order, and the order
    // seen in the list is set afterwards by a tag.
    m_session.addArea(platform::WorkTable::fromQuery(
        m_session.store().work(), layout,
        "SELECT " + columns + " FROM " + comments->database().qualified(comments->physicalName()) +
            " WHERE " + comments->schema().field("custnum")->column() + " = ? ORDER BY _recno",
        {Value(m_customer.custnum)}, "tmpcmts"));
    m_opened = true;
    setSortOrder(CommentSort::LastOnTop);
    return true;
}

// Fills two lists side by side: entry i of m_recnos is the record behind line i of m_lines. It
// ends with the table standing on the current line, which the methods reading title and text rely
// on.
void CustomerComments::readLines() {
    m_lines.clear();
    m_recnos.clear();
    m_current = -1;
    Table* list = m_session.area("tmpcmts");
    if (list == nullptr) {
        return;
    }
    // Noted before the walk below moves the table, so the selection can follow its record to a new
    // place. With records 9, 4 and 7 in the new order and the table on 4, m_current becomes 1.
    const int64_t standing = list->recno();
    (void)list->setOrder(sortTag(m_sort));
    for (list->goTop(); !list->eof(); list->skip()) {
        if (list->recno() == standing) {
            m_current = static_cast<int>(m_lines.size());
        }
        m_lines.push_back(commentListLine(list->record()));
        m_recnos.push_back(list->recno());
    }
    // When the table stood on no listed record, such as at eof, the first line is taken. An empty
    // list keeps -1.
    if (m_current < 0 && !m_lines.empty()) {
        m_current = 0;
    }
    if (m_current >= 0) {
        (void)list->go(m_recnos[static_cast<size_t>(m_current)]);
    }
}

void CustomerComments::setCurrent(int row) {
    Table* list = m_session.area("tmpcmts");
    // A row outside the list is ignored and the present selection stays.
    if (list == nullptr || row < 0 || row >= static_cast<int>(m_recnos.size())) {
        return;
    }
    m_current = row;
    (void)list->go(m_recnos[static_cast<size_t>(row)]);
}

void CustomerComments::setSortOrder(CommentSort sort) {
    m_sort = sort;
    if (Table* list = m_session.area("tmpcmts")) {
        (void)list->setOrder(sortTag(m_sort));
        // readLines() keeps the record the table stands on, so going to the top first makes a new
        // sort order select its first line.
        list->goTop();
    }
    readLines();
}

std::string CustomerComments::currentTitle() const {
    // A current line implies that `tmpcmts` is open and stands on it, so the area is used without
    // a further test. The two methods below rest on the same rule.
    if (m_current < 0) {
        return {};
    }
    return platform::rtrim(m_session.area("tmpcmts")->get("title").text());
}

std::string CustomerComments::currentText() const {
    if (m_current < 0) {
        return {};
    }
    return m_session.area("tmpcmts")->get("comments").text();
}

bool CustomerComments::currentTextEditable() const {
    return m_current >= 0 && platform::logicalOf(m_session.area("tmpcmts")->get("editable"));
}

void CustomerComments::runForm(const char* mode) {
    (void)m_session.modules.run(m_session, "cmtsae", {Value(mode), Value(m_callerName)});
    // The form may have added or changed a row of `tmpcmts`, so the lines are built anew while the
    // sort order stays.
    readLines();
}

void CustomerComments::addComment() {
    guarded([&] { runForm("ADD"); });
}

void CustomerComments::viewComment() {
    guarded([&] {
        // An empty list has no row to show, so no form is opened.
        if (m_current >= 0) {
            runForm("VIEW");
        }
    });
}

void CustomerComments::exitList() {
    close();
}

void CustomerComments::help(std::string_view module) {
    guarded([&] { runHelp(m_session, module, kCommentsHelpTopic); });
}

// --- the add/edit form ------------------------------------------------------------------

CommentForm::CommentForm(core::Session& session, std::string mode, std::string callerName,
                         const Record* viewed)
    : m_session(session), m_mode(platform::upper(platform::alltrim(mode))) {
    const CommentCustomer customer = commentCustomer(session);
    m_customerName = customer.name;
    // VIEW needs a row to show. Without one, or with any other mode text, the form goes on as ADD.
    if (m_mode == "VIEW" && viewed != nullptr) {
        m_custcmtnum = platform::integerOf(viewed->get("custcmtnum"));
        m_custnum = platform::integerOf(viewed->get("custnum"));
        m_ordernum = platform::integerOf(viewed->get("ordernum"));
        const Value& entered = viewed->get("entdate");
        m_date = entered.isDate() ? entered.date() : platform::Date();
        m_time = platform::rtrim(viewed->get("time").text());
        m_salesId = platform::rtrim(viewed->get("sales_id").text());
        m_title = platform::rtrim(viewed->get("title").text());
        m_comments = viewed->get("comments").text();
        m_display = platform::logicalOf(viewed->get("cstdisplay"));
        // Worked out once when the form opens. The setters and the spell checker then go by this
        // answer.
        m_editable = commentEditable(session, *viewed);
        return;
    }
    m_mode = "ADD";
    m_custnum = customer.custnum;
    // Date and time come from one reading of the clock, so they cannot fall on two sides of
    // midnight. They mark the opening of the form, not the save.
    const platform::DateTime now = session.clock().now();
    m_date = now.date();
    m_time = now.timeText();
    m_salesId = session.login.lastid;
    // A caller whose name starts with "CUST", in upper or lower case, gets a comment without an
    // order. From any other caller, such as "ORDER1", the `ordernum` memvar is taken when it
    // exists.
    if (platform::upper(callerName).rfind("CUST", 0) != 0) {
        if (const Value* ordernum = session.memvar("ordernum")) {
            m_ordernum = platform::integerOf(*ordernum);
        }
    }
}

std::string CommentForm::dateText() const {
    return m_date.isEmpty() ? std::string() : m_date.toMdy();
}

std::string CommentForm::orderText() const {
    return m_ordernum == 0 ? std::string() : std::to_string(m_ordernum);
}

bool CommentForm::setTitle(std::string title) {
    if (!m_editable) {
        return false;
    }
    m_title = platform::cutToWidth(title, kCommentTitleWidth);
    return true;
}

bool CommentForm::setComments(std::string text) {
    if (!m_editable) {
        return false;
    }
    m_comments = std::move(text);
    return true;
}

bool CommentForm::save() {
    bool closedNow = false;
    // The result tells whether the form was closed. False means it is still open with what was
    // typed.
    guarded([&] { closedNow = m_mode == "ADD" ? add() : writeBack(); });
    return closedNow;
}

bool CommentForm::add() {
    std::unique_ptr<Table> comments = core::openDataSetApart(m_session, "custcmts", "_cmtsae");
    if (comments == nullptr) {
        return false;
    }
    // A blank title is replaced by the start of the text. It is held in a local until the number
    // is there, so a failed save leaves the title field as it was.
    const std::string title =
        platform::alltrim(m_title).empty() ? titleFromText(m_comments) : m_title;
    // Without a number nothing is written and the form keeps what was typed.
    const int64_t number = core::GetRecNo(m_session, "custcmts", "custcmtnum");
    if (number < 0) {
        return false;
    }
    m_title = title;
    Record row(comments->schema());
    row.set("custcmtnum", Value(number));
    row.set("custnum", Value(m_custnum));
    row.set("ordernum", Value(m_ordernum));
    row.set("title", Value(m_title));
    row.set("comments", Value(m_comments));
    row.set("entdate", Value(m_date));
    row.set("time", Value(m_time));
    row.set("sales_id", Value(m_salesId));
    // This stored field is what the list's currentTextEditable() reads. The form does not use it
    // but asks commentEditable().
    row.set("editable", Value(false));
    row.set("cstdisplay", Value(m_display));
    (void)comments->append(row);
    m_custcmtnum = number;
    // The stored row is also added to an open list, which then shows it without querying
    // `custcmts` again.
    if (Table* list = m_session.area("tmpcmts")) {
        (void)list->append(row);
    }
    close();
    return true;
}

bool CommentForm::writeBack() {
    if (!m_session.ui().yesno(std::string(kCommentChangesQuestion), true)) {
        return false;
    }
    std::unique_ptr<Table> comments = storedComment(m_session, m_custcmtnum);
    // The comment may have been deleted since the list was filled, so it is looked up anew by its
    // number before writing.
    if (comments == nullptr || comments->eof()) {
        m_session.ui().message(std::string(kCommentNotFoundText));
        return false;
    }
    // Just these three fields can change. Date, time, login and order number stay as they were at
    // entry.
    const std::vector<std::pair<std::string, Value>> fields = {{"title", Value(m_title)},
                                                               {"comments", Value(m_comments)},
                                                               {"cstdisplay", Value(m_display)}};
    if (!writeLocked(m_session, *comments, fields)) {
        return false;
    }
    // Follows the stored write, so a comment locked by another session does not show a change in
    // the list that was not saved.
    writeListRow(m_session, m_custcmtnum, fields);
    close();
    return true;
}

bool CommentForm::cancel() {
    bool closedNow = false;
    // Answering "no" leaves the form open with its entries, and false is returned.
    guarded([&] {
        if (m_session.ui().yesno(std::string(kCommentCancelQuestion), true)) {
            close();
            closedNow = true;
        }
    });
    return closedNow;
}

void CommentForm::spellCheck() {
    guarded([&] {
        if (m_editable) {
            m_comments = core::spell_checker_using_msword(m_session, m_comments);
        }
    });
}

void CommentForm::help(std::string_view module) {
    guarded([&] { runHelp(m_session, module, kCommentFormHelpTopic); });
}

// --- the pop-up note --------------------------------------------------------------------

CommentNote::CommentNote(core::Session& session, std::string& text, int64_t commentNumber)
    : m_session(session), m_text(text), m_number(commentNumber) {}

void CommentNote::setShowAgain(bool shown) {
    guarded([&] {
        m_showAgain = shown;
        // A number of 0 or less means the note belongs to no stored comment. The choice is then
        // kept in this object alone.
        if (m_number <= 0) {
            return;
        }
        std::unique_ptr<Table> comments = storedComment(m_session, m_number);
        if (comments == nullptr || comments->eof()) {
            m_session.ui().message(std::string(kNoteCommentMissingText) + std::to_string(m_number));
            return;
        }
        (void)writeLocked(m_session, *comments, {{"cstdisplay", Value(shown)}});
    });
}

void CommentNote::exitNote() {
    close();
}

void CommentNote::help(std::string_view module) {
    guarded([&] { runHelp(m_session, module, 0); });
}

void cstnotes(core::Session& session, std::string& text, int64_t commentNumber) {
    // The note works on the caller's string by reference and lives in this function, so show()
    // must not return before the note is closed.
    CommentNote note(session, text, commentNumber);
    session.screens().show(note);
}

// --- the modules ------------------------------------------------------------------------

void registerCustomerComments(core::Modules& modules) {
    modules.add("custcmts", [](core::Session& session, const std::vector<Value>& arguments) {
        // A missing argument gives an empty caller name. As that does not start with "CUST", a
        // comment added from such a list takes its order number from the memvar.
        CustomerComments list(session, arguments.empty() ? std::string() : stripped(arguments[0]));
        if (!list.open()) {
            return;
        }
        session.screens().show(list);
    });
    modules.add("cmtsae", [](core::Session& session, const std::vector<Value>& arguments) {
        const std::string mode =
            platform::upper(arguments.empty() ? std::string("ADD") : stripped(arguments[0]));
        const std::string caller = arguments.size() < 2 ? std::string() : stripped(arguments[1]);
        std::optional<Record> viewed;
        if (mode == "VIEW") {
            Table* list = session.area("tmpcmts");
            // VIEW without a current row opens no form, which keeps the constructor from falling
            // back to ADD.
            if (list == nullptr || list->eof()) {
                return;
            }
            // The form gets a copy of the row, so it does not depend on where the list's table
            // stands later.
            viewed = list->record();
        }
        CommentForm form(session, mode, caller, viewed ? &*viewed : nullptr);
        session.screens().show(form);
    });
    modules.add("cstnotes", [](core::Session& session, const std::vector<Value>& arguments) {
        CustomerScreen* screen = CustomerScreen::active(session);
        // The text lives in the customer screen's copy, so without an active screen there is
        // nothing to edit.
        if (screen == nullptr) {
            return;
        }
        const int64_t number = arguments.empty() ? 0 : platform::integerOf(arguments[0]);
        std::string text = screen->edit().copy.get("comments").text();
        cstnotes(session, text, number);
        // The edited text goes back into the copy but not to the table.
        // CustomerScreen::withCommentsText() then puts the earlier comments back over it.
        screen->edit().copy.set("comments", Value(text));
    });
}

}  // namespace quorvane::customers
