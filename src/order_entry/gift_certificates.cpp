/*
 * Shows, draws or replaces the gift-certificate number of the current order line, and refuses a
 * typed number that another line holds. giftcert runs the dialog in a fixed order: open notes the
 * line and fills the box, the screen takes typing through setNumber, and save or cancel settles
 * the result that giftcert hands back. Three texts drive the decisions: the number before opening,
 * the number shown after a possible draw, and the box as it stands. A number given up on the way
 * is passed to SaveUnusedGCNumbers.
 */
#include "order_entry/gift_certificates.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "payments/payment_helpers.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using platform::Table;
using platform::Value;

namespace {

/// Two numbers in the box differ when their texts do, trailing blanks aside (the line
/// stores none).
bool sameNumber(std::string_view a, std::string_view b) {
    return platform::rtrim(a) == platform::rtrim(b);
}

bool blankNumber(std::string_view number) {
    return platform::alltrim(number).empty();
}

// Scans the working lines except lineRecno for the trimmed number. The scan moves the shared
// table's current row, so the position is noted first and restored before returning.
bool heldByAnotherWorkingLine(core::Session& session, const std::string& wanted,
                              int64_t lineRecno) {
    Table& lines = lineTable(session);
    const Table::Position place = lines.position();
    bool held = false;
    for (lines.goTop(); !lines.eof() && !held; lines.skip()) {
        held = lines.recno() != lineRecno &&
               platform::alltrim(platform::textOf(lines.get("it_gcnum"))) == wanted;
    }
    lines.restore(place);
    return held;
}

bool heldByAnotherStoredLine(core::Session& session, const std::string& wanted, int64_t itemnum) {
    std::unique_ptr<Table> giftcert = core::openDataSetApart(session, "giftcert", "_gcheld");
    // If the table cannot be opened, no stored row counts as a holder and the working lines alone
    // decide.
    if (giftcert == nullptr) {
        return false;
    }
    platform::Database& db = giftcert->database();
    const platform::TableSchema& schema = giftcert->schema();
    // Leading blanks are part of a drawn number's stored form, so the stored values are
    // compared trimmed, as the numbers are read.
    const std::string sql = "SELECT count(*) FROM " + db.qualified(giftcert->physicalName()) +
                            " WHERE trim(" + schema.field("gc_gcnum")->column() + ") = ? AND " +
                            schema.field("gc_itemnum")->column() + " <> ?";
    return db.connection().queryInt(sql, {Value(wanted), Value(itemnum)}).value_or(0) > 0;
}

bool numberHeld(core::Session& session, std::string_view number, int64_t itemnum,
                int64_t lineRecno) {
    // Both checks compare with trimmed text, so the number is trimmed once here. The scan runs
    // first, and the query is skipped when it finds a holder.
    const std::string wanted = platform::alltrim(number);
    return !wanted.empty() && (heldByAnotherWorkingLine(session, wanted, lineRecno) ||
                               heldByAnotherStoredLine(session, wanted, itemnum));
}

}  // namespace

int GetNewGCNum(core::Session& session, std::string& itGcnum, std::size_t width) {
    const int64_t number = core::GetRecNoNoValidate(session, "giftcert", "gc_gcnum");
    // A negative number means the draw failed. The return value is 0 here as well, so a caller
    // learns of the failure from the text staying blank, as open does.
    if (number < 0) {
        session.ui().message(std::string(kGiftCertDrawFailedText));
        return 0;
    }
    // Number 4711 in width 10 becomes six blanks followed by 4711.
    itGcnum = platform::padLeft(std::to_string(number), width);
    return 0;
}

bool giftCertificateNumberHeld(core::Session& session, std::string_view number, int64_t itemnum) {
    Table& lines = lineTable(session);
    return numberHeld(session, number, itemnum, lines.eof() ? 0 : lines.recno());
}

GiftCertificateDialog::GiftCertificateDialog(core::Session& session, OrderState& order,
                                             std::string current)
    : m_session(session), m_order(order), m_atOpening(std::move(current)) {}

void GiftCertificateDialog::open() {
    Table& lines = lineTable(m_session);
    // Without a current line m_lineRecno stays 0, and save then returns a number without writing a
    // row.
    if (!lines.eof()) {
        m_item = platform::textOf(lines.get("item"));
        m_itemnum = platform::integerOf(lines.get("itemnum"));
        m_lineRecno = lines.recno();
    }
    if (const platform::FieldDef* field = lines.schema().field("it_gcnum")) {
        m_width = static_cast<std::size_t>(field->width);
    }
    m_number = m_atOpening;
    if (blankNumber(m_number) && !m_item.starts_with(kElectronicGiftCertPrefix)) {
        (void)GetNewGCNum(m_session, m_number, m_width);
        if (!blankNumber(m_number)) {
            m_drawn = m_number;
        }
    }
    // Taken after the draw: for a new line m_shown is the drawn number while m_atOpening stays
    // blank. save compares with the former, cancel with the latter, so cancelling an untouched
    // drawn number still asks the question.
    m_shown = m_number;
    m_enabled = !m_order.flag("processed");
}

bool GiftCertificateDialog::setNumber(std::string typed) {
    if (!m_enabled) {
        return false;
    }
    m_number = platform::cutToWidth(typed, kGiftCertBoxWidth);
    return true;
}

bool GiftCertificateDialog::save() {
    bool closedNow = false;
    guarded([&] {
        const bool replaced = !sameNumber(m_number, m_shown);
        // The line's own number and the one drawn for it are its own; only a typed
        // replacement can collide with another line's.
        if (replaced && numberHeld(m_session, m_number, m_itemnum, m_lineRecno)) {
            m_session.ui().message(std::string(kGiftCertHeldText) + platform::alltrim(m_number));
            return;
        }
        if (replaced && !blankNumber(m_shown)) {
            payments::SaveUnusedGCNumbers(m_session, m_shown);
        }
        // With a width of 10, a typed ABCDEFGHIJKL is stored as ABCDEFGHIJ. Leading blanks stay,
        // which keeps a drawn number right-aligned.
        const std::string stored = platform::rtrim(platform::cutToWidth(m_number, m_width));
        Table& lines = lineTable(m_session);
        // The table may have moved off the line since open, so the row is found again by its
        // record number.
        if (m_lineRecno > 0 && (lines.recno() == m_lineRecno || lines.go(m_lineRecno))) {
            lines.replace("it_gcnum", Value(stored));
        }
        m_number = stored;
        m_result = stored;
        close();
        closedNow = true;
    });
    return closedNow;
}

bool GiftCertificateDialog::cancel() {
    bool closedNow = false;
    guarded([&] {
        if (!sameNumber(m_number, m_atOpening) &&
            !m_session.ui().yesno(std::string(kGiftCertCancelQuestion), true)) {
            return;
        }
        // Cancel does not write the line, so a number drawn for it has no owner and is handed
        // back; a number the line already had stays with it.
        if (blankNumber(m_atOpening) && !m_drawn.empty()) {
            payments::SaveUnusedGCNumbers(m_session, m_drawn);
        }
        m_number = m_atOpening;
        m_result.reset();
        close();
        closedNow = true;
    });
    return closedNow;
}

std::optional<std::string> giftcert(core::Session& session, OrderState& order,
                                    const std::string& current) {
    GiftCertificateDialog dialog(session, order, current);
    dialog.open();
    session.screens().show(dialog);
    return dialog.result();
}

}  // namespace quorvane::order_entry
