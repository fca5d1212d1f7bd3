/*
 * Runs the editors for an order's comments, its gift message and the notes of its lines. The
 * comment and gift editors write each change straight into the order and keep the opening text to
 * go back to on cancel, while the line editor holds its text apart until it is saved. The list of
 * all lines' notes reads from a work table that is built beforehand and dropped when the list
 * closes. Changed gift messages and line notes also leave an entry in the order's history.
 */
#include "order_dialogs/order_comments.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "core/spell_checker.h"
#include "core/table_open.h"
#include "order_dialogs/refund_reasons.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using order_entry::OrderState;
using platform::Table;
using platform::Value;

namespace {

/// A text as held, trailing blanks included: the editors count any change as one.
std::string heldText(const Value& value) {
    // A value that is not text gives an empty string, so the editors can compare and show it
    // without a separate case.
    return value.isText() ? value.text() : std::string();
}

std::string orderNumber(const OrderState& order) {
    return std::to_string(order.whole("ordernum"));
}

std::string historyDate(core::Session& session) {
    return session.clock().today().toMdy();
}

/// Yes or No for a logical field of a line.
std::string yesNo(const Value& value) {
    return platform::logicalOf(value) ? "Yes" : "No";
}

/// Drops `temp_itemtemp` when all lines' notes close, however they close.
class AllLinesNotesTableDrop {
public:
    explicit AllLinesNotesTableDrop(core::Session& session) : m_session(session) {}
    // Runs on each way out of the scope, an exception included. The result of closeArea is
    // ignored, as there is nothing left to do with it here.
    ~AllLinesNotesTableDrop() { (void)m_session.closeArea(kAllLinesNotesTable); }
    // Copying is ruled out because each copy would close the same area again in its own
    // destructor.
    AllLinesNotesTableDrop(const AllLinesNotesTableDrop&) = delete;
    AllLinesNotesTableDrop& operator=(const AllLinesNotesTableDrop&) = delete;

private:
    core::Session& m_session;
};

// Formats with the field's own number of decimals, so the text follows the table's layout. A field
// the schema does not know is formatted with two places.
std::string numberText(const Table& lines, std::string_view field) {
    const platform::FieldDef* def = lines.schema().field(field);
    const int places = def != nullptr ? def->decimals : 2;
    return platform::decimalOf(lines.get(field)).toString(places);
}

}  // namespace

// Entries are joined with a single carriage return and the first gets none in front: "A" followed
// by "B" is held as "A\rB".
void appendHistoryLine(OrderState& order, const std::string& line) {
    const std::string history = heldText(order.get("odrstatus"));
    order.set("odrstatus", Value(history.empty() ? line : history + "\r" + line));
}

// --- order comments ----------------------------------------------------------------------

OrderComments::OrderComments(core::Session& session, OrderState& order)
    : m_session(session), m_order(order) {
    // Editability is decided once, when the editor opens, and is not asked again while it is on
    // screen.
    m_editable = iseditable(session, order);
    m_opening = heldText(order.get("odr_comm"));
}

std::string OrderComments::orderNumberText() const {
    return orderNumber(m_order);
}

// Writes into the order at once, without waiting for save(). False tells the caller that the text
// was refused and the order is unchanged.
bool OrderComments::setComments(const std::string& text) {
    if (!m_editable) {
        return false;
    }
    m_order.set("odr_comm", Value(text));
    return true;
}

void OrderComments::spellCheck() {
    if (!m_editable) {
        return;
    }
    guarded([&] {
        m_order.set("odr_comm", Value(core::spell_checker_using_msword(
                                    m_session, heldText(m_order.get("odr_comm")))));
    });
}

// Nothing is written here, because setComments() and spellCheck() have already put the text into
// the order.
void OrderComments::save() {
    close();
}

bool OrderComments::cancel() {
    guarded([&] {
        if (heldText(m_order.get("odr_comm")) != m_opening) {
            // The question comes up only when the text differs from the opening one. A "no"
            // returns from the lambda alone, leaving the form open and the edited text in place.
            if (!m_session.ui().yesno(std::string(kCancelChangesQuestion), true)) {
                return;
            }
            m_order.set("odr_comm", Value(m_opening));
        }
        close();
    });
    // Reports whether the form really closed, so the caller can tell a finished cancel from one
    // the operator took back.
    return closed();
}

void OrderComments::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- gift message ------------------------------------------------------------------------

GiftMessage::GiftMessage(core::Session& session, OrderState& order)
    : m_session(session), m_order(order) {
    m_opening = heldText(order.get("giftmsg"));
    // A memvar that does not exist counts as not view-only, so the message can then be edited.
    const Value* viewOnly = session.memvar("glvieworder");
    m_editable = viewOnly == nullptr || !platform::logicalOf(*viewOnly);
}

std::string GiftMessage::orderNumberText() const {
    return orderNumber(m_order);
}

bool GiftMessage::setMessage(const std::string& text) {
    if (!m_editable) {
        return false;
    }
    // Only a text over kGiftMessageWidth characters goes through padRight. Padding shorter ones
    // would add trailing blanks, which the comparison with m_opening would take for a change.
    m_order.set("giftmsg", Value(platform::charCount(text) > kGiftMessageWidth
                                     ? platform::padRight(text, kGiftMessageWidth)
                                     : text));
    return true;
}

// The checked text goes back through setMessage(), so the width limit and the view-only rule hold
// for it as well.
void GiftMessage::spellCheck() {
    guarded([&] {
        (void)setMessage(
            core::spell_checker_using_msword(m_session, heldText(m_order.get("giftmsg"))));
    });
}

// The history entry depends on the text at closing time, not on how often it was edited: a message
// changed and then typed back as it was leaves no entry.
void GiftMessage::save() {
    if (heldText(m_order.get("giftmsg")) != m_opening) {
        appendHistoryLine(m_order, std::string(kGiftMessageChangedNote) + historyDate(m_session) +
                                       " by User: " + m_session.login.lastid);
    }
    close();
}

bool GiftMessage::cancel() {
    guarded([&] {
        if (heldText(m_order.get("giftmsg")) != m_opening) {
            if (!m_session.ui().yesno(std::string(kCancelChangesQuestion), true)) {
                return;
            }
            // Puts the opening text back before closing, since the edits are already in the order.
            // No history entry is written on this path.
            m_order.set("giftmsg", Value(m_opening));
        }
        close();
    });
    return closed();
}

void GiftMessage::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- line notes --------------------------------------------------------------------------

LineNotes::LineNotes(core::Session& session, OrderState& order)
    : m_session(session), m_order(order) {
    // The editor belongs to the line that is current when it opens. Its record number is kept so
    // that save() can find the line again even if the table has moved in the meantime.
    Table& lines = order_entry::lineTable(session);
    if (lines.eof()) {
        return;
    }
    m_recno = lines.recno();
    m_item = platform::rtrim(platform::textOf(lines.get("item")));
    m_description = platform::rtrim(platform::textOf(lines.get("desc")));
    m_stored = heldText(lines.get("line_notes"));
    m_notes = m_stored;
    // The reason is shown only when both hold: the rr_by_line setting is on and the order is a
    // refund.
    m_reasonVisible = config::rowLogical(session, "datacfg", "rr_by_line") &&
                      order.code("odr_type") == order_entry::kRefundOrder;
    const int64_t reasonNo = platform::integerOf(lines.get("reason_no"));
    // A reason number of 0 means no reason was chosen, so the reasons table is not opened for it.
    if (m_reasonVisible && reasonNo != 0) {
        std::unique_ptr<Table> reasons = core::openDataSetApart(
            session, "reasons_for_refund_and_zv_orders", "_lnotes", "reason_no");
        if (reasons != nullptr && reasons->seek(Value(reasonNo), platform::SeekMode::Exact)) {
            // Joins the listed reason and the line's own text with a colon and two blanks, for
            // example "Damaged:  box crushed". With no own text the colon still stands.
            m_reasonText = platform::alltrim(platform::textOf(reasons->get("reason"))) + ":  " +
                           platform::alltrim(platform::textOf(lines.get("reason_oth")));
        }
    }
}

// Unlike the comment and gift editors, this one changes the order only here. Closing it in another
// way drops the edited text.
void LineNotes::save() {
    guarded([&] {
        // Unchanged notes skip the whole block, so the order is not marked dirty and its history
        // gets no entry. Any difference counts, even a trailing blank.
        if (m_recno > 0 && m_notes != m_stored) {
            m_order.set("dirtydata", Value(true));
            appendHistoryLine(
                m_order, std::string(kItemNoteChangedNote) + platform::alltrim(m_item) + " on " +
                             historyDate(m_session) + " by User: " + m_session.login.lastid);
            Table& lines = order_entry::lineTable(m_session);
            // Remembers the line table's place before go() moves it and puts it back at the end of
            // the block, so the caller's current line is not changed.
            platform::KeptPlace keep(lines);
            if (lines.go(m_recno)) {
                lines.replace("line_notes", Value(m_notes));
            }
        }
        close();
    });
}

// Follows the item to its SKU and the SKU to its stock record, using separately opened tables so
// that the session's own areas keep their places. A missing table or record ends the call without
// a message.
void LineNotes::image() {
    guarded([&] {
        std::unique_ptr<Table> skus = core::openDataSetApart(m_session, "skus", "_lnotes", "item");
        if (skus == nullptr || m_item.empty() ||
            !skus->seek(Value(m_item), platform::SeekMode::Exact)) {
            return;
        }
        const std::string sku = platform::rtrim(platform::textOf(skus->get("sku")));
        std::unique_ptr<Table> skumast =
            core::openDataSetApart(m_session, "skumast", "_lnotes", "sku");
        if (skumast == nullptr || !skumast->seek(Value(sku), platform::SeekMode::Exact)) {
            return;
        }
        if (platform::alltrim(platform::textOf(skumast->get("image"))).empty()) {
            // Reached only when the stock record has no picture yet. Declining ends the call,
            // while a cancelled file choice leads to the empty test below.
            if (!m_session.ui().yesno(std::string(kNoImageQuestion), true)) {
                return;
            }
            const std::optional<std::string> chosen = m_session.ui().openFile(
                std::string(kImageFileTitle), {}, {{"Bitmap files", "*.bmp"}});
            if (chosen.has_value() && !platform::alltrim(*chosen).empty()) {
                // The picture belongs to the SKU, not to the order: it is kept whether or not
                // the order is saved.
                skumast->replace("image", Value(platform::alltrim(*chosen)));
            }
        }
        // Read again from the table, because the block above may just have stored a new file name.
        const std::string image = platform::alltrim(platform::textOf(skumast->get("image")));
        if (image.empty()) {
            return;
        }
        const std::string defaultdsc =
            platform::rtrim(platform::textOf(skumast->get("defaultdsc")));
        // The three values are set as memvars before the module runs and are also passed to it as
        // parameters; keep the two sets the same.
        m_session.setMemvar("image", Value(image));
        m_session.setMemvar("sku", Value(sku));
        m_session.setMemvar("defaultdsc", Value(defaultdsc));
        (void)m_session.modules.run(m_session, "sku_picture",
                                    {Value(image), Value(sku), Value(defaultdsc)});
    });
}

// --- all lines' notes --------------------------------------------------------------------

void CreateAllLinesNotesTable(core::Session& session) {
    (void)session.closeArea(kAllLinesNotesTable);
    platform::Store& store = session.store();
    Table& notes = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(kAllLinesNotesTable),
        std::string(kAllLinesNotesTable)));
    Table& lines = order_entry::lineTable(session);
    platform::KeptPlace keep(lines);
    // The rows are gathered in memory first and appended in one call after the walk over the lines
    // has ended.
    std::vector<platform::Record> rows;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        platform::Record row(notes.schema());
        const platform::Record& line = lines.record();
        // Copies by field name rather than by position, so the two layouts may differ in order.
        // Line fields that the notes table lacks are passed over.
        for (int i = 0; i < line.size(); ++i) {
            const std::string& name = line.schema().fields()[static_cast<size_t>(i)].name;
            if (row.has(name)) {
                row.set(name, line.at(i));
            }
        }
        // Derived columns, set after the copying loop so that a line field of the same name could
        // not overwrite them.
        row.set("bo_yes_no", Value(yesNo(lines.get("backorderd"))));
        row.set("tax_yes_no", Value(yesNo(lines.get("taxable"))));
        rows.push_back(std::move(row));
    }
    notes.appendAll(rows);
    notes.goTop();
}

// Copies the work table into m_rows, so the list no longer needs the table once it is built.
// Without the table the list stays empty; CreateAllLinesNotesTable has to run first.
LineNotesAll::LineNotesAll(core::Session& session) {
    Table* notes = session.area(kAllLinesNotesTable);
    if (notes == nullptr) {
        return;
    }
    // The table's place is kept because the walk below moves it from top to end.
    platform::KeptPlace keep(*notes);
    (void)notes->setOrder("disporder");
    for (notes->goTop(); !notes->eof(); notes->skip()) {
        m_rows.push_back(LineNotesRow{
            .item = platform::rtrim(platform::textOf(notes->get("item"))),
            .desc = platform::rtrim(platform::textOf(notes->get("desc"))),
            .quanto = platform::integerOf(notes->get("quanto")),
            .it_unlist = numberText(*notes, "it_unlist"),
            .discount = numberText(*notes, "discount"),
            .giftwrap = platform::rtrim(platform::textOf(notes->get("giftwrap"))),
            .bo_yes_no = platform::rtrim(platform::textOf(notes->get("bo_yes_no"))),
            .itemtotal = numberText(*notes, "itemtotal"),
            .tax_yes_no = platform::rtrim(platform::textOf(notes->get("tax_yes_no"))),
            .line_notes = heldText(notes->get("line_notes")),
        });
    }
    // The first row is highlighted only if there is one; notes() relies on a negative m_current to
    // mean an empty list.
    if (!m_rows.empty()) {
        m_current = 0;
    }
}

void LineNotesAll::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

std::string LineNotesAll::notes() const {
    return m_current < 0 ? std::string() : m_rows[static_cast<size_t>(m_current)].line_notes;
}

// --- the entry points --------------------------------------------------------------------

void odrcomm(core::Session& session, OrderState& order) {
    OrderComments editor(session, order);
    session.screens().show(editor);
}

void odrgiftm(core::Session& session, OrderState& order) {
    GiftMessage editor(session, order);
    session.screens().show(editor);
}

// Works on whichever line is current in the line table, so the caller must place the table on the
// wanted line first.
void line_notes(core::Session& session, OrderState& order) {
    LineNotes editor(session, order);
    session.screens().show(editor);
}

void line_notes_all(core::Session& session, OrderState& order) {
    (void)order;
    // Declared before the list and so destroyed after it: the work table is closed only once the
    // list is gone, also when show() throws.
    const AllLinesNotesTableDrop drop(session);
    LineNotesAll list(session);
    session.screens().show(list);
}

}  // namespace quorvane::order_dialogs
