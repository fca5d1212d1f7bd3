/*
 * Runs the pack station's line list: it loads the lines of `tmpoosit` into memory, lets the user
 * confirm them by scan or toggle, and sends a SKU to the out-of-stock run. `m_all` holds every
 * line, `m_shown` is a filtered copy for display, and `m_shownAt` maps a shown position back to
 * `m_all`. A change goes to `m_all` first, then through `store` to the table, and becomes visible
 * once `reshow` rebuilds the copy. The audit reaches the order itself only in `auditAndExit`;
 * confirmations are already in `tmpoosit` by then.
 */
#include "release/oos_items.h"

#include <stdexcept>
#include <utility>

#include "config/settings.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "order_dialogs/back_order_warning.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "release/list_flags.h"
#include "release/out_of_stock.h"

namespace quorvane::release {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kLines = "tmpoosit";
// `backOrder` updates this work area if it is open and otherwise skips it, whereas a missing
// `tmpoosit` throws.
constexpr std::string_view kPackedOrder = "tmpoos";

}  // namespace

OosItems::OosItems(core::Session& session, int64_t ordernum)
    : m_session(session),
      m_ordernum(ordernum),
      m_auditing(config::rowLogical(session, "switches", "odr_audit")) {
    // With auditing off, flags left in the table are blanked before `load` reads it. The row
    // numbers are gathered first and written in one call, with the table's place restored
    // afterwards.
    if (!m_auditing) {
        Table& lines = tmpoosit();
        std::vector<int64_t> recnos;
        const platform::KeptPlace kept(lines);
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            recnos.push_back(lines.recno());
        }
        if (!recnos.empty()) {
            lines.replaceRows(recnos, {{"audit_ok", Value(std::string())}});
        }
    }
    load();
}

Table& OosItems::tmpoosit() {
    Table* table = m_session.area(kLines);
    if (table == nullptr) {
        throw std::logic_error("the pack station's lines tmpoosit are not open");
    }
    return *table;
}

std::string OosItems::title() const {
    return std::string(m_auditing ? kAuditTitle : kHeading);
}

// Rebuilds `m_all` from the table in `possku` order. `m_current` is not reset here; `reshow` only
// brings it back into range, so a caller wanting the first row must set it afterwards.
void OosItems::load() {
    Table& lines = tmpoosit();
    const platform::KeptPlace kept(lines);
    (void)lines.setOrder("possku");
    m_all.clear();
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        OosItemRow row;
        row.recno = lines.recno();
        row.item = trimmedText(lines, "item");
        row.sku = trimmedText(lines, "sku");
        row.quanto = platform::integerOf(lines.get("quanto"));
        row.audit_qty = platform::integerOf(lines.get("audit_qty"));
        row.desc = trimmedText(lines, "desc");
        // Stored texts lose their trailing blanks: "No " comes back as "No".
        const bool confirmed = trimmedText(lines, "audit_ok") == kYes;
        // Only a stored "Yes" survives as confirmed. Anything else, blank included, is normalised
        // to `kNo` while auditing or to blank otherwise, so the later comparisons with `kYes` are
        // exact.
        row.audit_ok = confirmed ? std::string(kYes) : std::string(m_auditing ? kNo : "");
        row.nonmerch = platform::logicalOf(lines.get("nonmerch"));
        m_all.push_back(std::move(row));
    }
    reshow();
}

// Must follow any change to `m_all` or the filter, since `m_shown` holds copies. The highlight is
// kept by position, not by line: with position 4 highlighted and a filter leaving three rows, it
// moves to 2; with no rows it is -1, and the next non-empty list starts it at 0.
void OosItems::reshow() {
    m_shown.clear();
    m_shownAt.clear();
    for (size_t i = 0; i < m_all.size(); ++i) {
        if (!m_excludeNonMerch || !m_all[i].nonmerch) {
            m_shown.push_back(m_all[i]);
            m_shownAt.push_back(i);
        }
    }
    if (m_shown.empty()) {
        m_current = -1;
    } else if (m_current < 0) {
        m_current = 0;
    } else if (m_current >= static_cast<int>(m_shown.size())) {
        m_current = static_cast<int>(m_shown.size()) - 1;
    }
}

// `at` is an index into `m_all`, not a shown position; callers translate through `m_shownAt`
// first.
void OosItems::store(size_t at) {
    const OosItemRow& row = m_all[at];
    Table& lines = tmpoosit();
    const platform::KeptPlace kept(lines);
    if (lines.go(row.recno)) {
        lines.replace({{"audit_ok", Value(row.audit_ok)}, {"audit_qty", Value(row.audit_qty)}});
    }
}

void OosItems::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_shown.size())) {
        m_current = row;
    }
}

void OosItems::setExcludeNonMerchandise(bool on) {
    guarded([this, on] {
        if (!m_auditing) {
            return;
        }
        m_excludeNonMerch = on;
        reshow();
    });
}

void OosItems::scan(std::string_view typed) {
    guarded([this, typed = platform::upper(platform::alltrim(typed))]() mutable {
        if (!m_auditing || typed.empty()) {
            return;
        }
        // The cut can leave a blank at the end of the 18 characters, so the text is trimmed again
        // before the exact comparison.
        if (typed.size() > kScanWidth) {
            typed = platform::alltrim(typed.substr(0, kScanWidth));
        }
        bool onOrder = false;
        for (size_t at : m_shownAt) {
            OosItemRow& row = m_all[at];
            if (row.sku != typed) {
                continue;
            }
            onOrder = true;
            // A row of quantity 2 goes from 0 to 1 on the first scan and stays unconfirmed; the
            // second makes it 2 and "Yes". A third scan finds it full and moves on to the next
            // shown row of the same SKU, if there is one. The `break` keeps one scan from counting
            // on two rows.
            if (row.audit_qty < row.quanto) {
                ++row.audit_qty;
                if (row.audit_qty >= row.quanto) {
                    row.audit_ok = std::string(kYes);
                }
                store(at);
                break;
            }
            // Reached when the units already meet the quantity but the flag is not "Yes", as on a
            // line of quantity 0. Confirming it uses up no unit, so the loop goes on and the scan
            // can still count on a later row.
            if (row.audit_ok != kYes) {
                row.audit_ok = std::string(kYes);
                store(at);
            }
        }
        // Only shown rows were searched, so a SKU found solely on lines hidden by the filter gets
        // this message too.
        if (!onOrder) {
            m_session.ui().message(std::string(kSkuNotFoundHead) + typed +
                                   std::string(kSkuNotFoundTail));
        }
        reshow();
    });
}

void OosItems::toggle(int row) {
    guarded([this, row] {
        if (!m_auditing || row < 0 || row >= static_cast<int>(m_shown.size())) {
            return;
        }
        m_current = row;
        const size_t at = m_shownAt[static_cast<size_t>(row)];
        OosItemRow& line = m_all[at];
        if (line.audit_ok == kYes) {
            line.audit_ok = std::string(kNo);
            line.audit_qty = 0;
        } else {
            line.audit_ok = std::string(kYes);
            line.audit_qty = line.quanto;
        }
        store(at);
        reshow();
    });
}

// Lines hidden by the filter keep their flag and units. Units are set along with the flag, so a
// later scan sees a confirmed line as full and a cleared one as starting from 0.
void OosItems::setAll(bool yes) {
    if (!m_auditing) {
        return;
    }
    for (size_t at : m_shownAt) {
        OosItemRow& row = m_all[at];
        row.audit_ok = std::string(yes ? kYes : kNo);
        row.audit_qty = yes ? row.quanto : 0;
        store(at);
    }
    reshow();
}

void OosItems::allYes() {
    guarded([this] { setAll(true); });
}

void OosItems::allNo() {
    guarded([this] { setAll(false); });
}

// Works with auditing on or off, unlike the audit commands.
void OosItems::backOrder() {
    guarded([this] {
        if (m_current < 0 || m_current >= static_cast<int>(m_shown.size()) ||
            m_shown[static_cast<size_t>(m_current)].sku.empty()) {
            m_session.ui().message(std::string(kChooseItem));
            return;
        }
        const std::string sku = m_shown[static_cast<size_t>(m_current)].sku;
        OutOfStockState& state = outOfStockState(m_session);
        // Cleared before the run so that the test further down reflects this run and not an
        // earlier one.
        state.crashed = false;
        outofstock(m_session, kCalledByPackStation, sku, m_ordernum);

        // The run may have put the order back to waiting or emptied it: the pack station
        // must then refuse its packing slip.
        Table& orders = core::storedTable(m_session, "orders");
        const platform::KeptPlace keptOrder(orders);
        (void)orders.setOrder("ordernum");
        Table* packed = m_session.area(kPackedOrder);
        if (packed != nullptr && orders.seek(Value(m_ordernum), platform::SeekMode::Exact)) {
            const Value processed(platform::logicalOf(orders.get("processed")));
            const platform::KeptPlace keptPacked(*packed);
            for (packed->goTop(); !packed->eof(); packed->skip()) {
                if (platform::integerOf(packed->get("ordernum")) == m_ordernum) {
                    packed->replace("processed", processed);
                }
            }
        }
        // The run may have changed the lines, so they are read again and the highlight returns to
        // the first row. After a crashed run the list and highlight stay as they were.
        if (!state.crashed) {
            load();
            m_current = m_shown.empty() ? -1 : 0;
        }
    });
}

// Appends one line to the order's `odrstatus` history and stamps time and user. The seek only
// finds the row number; the values are read after `goLockingRow`, inside the transaction. If the
// order is not found or its row cannot be locked, it returns with nothing written.
void OosItems::recordAudit(bool complete) {
    Table& orders = core::storedTable(m_session, "orders");
    const platform::KeptPlace kept(orders);
    (void)orders.setOrder("ordernum");
    if (!orders.seek(Value(m_ordernum), platform::SeekMode::Exact)) {
        return;
    }
    const int64_t recno = orders.recno();
    platform::Transaction transaction(orders.database().connection());
    // The history as it stands under the row's lock, so a line another user added stays.
    if (!orders.goLockingRow(recno)) {
        return;
    }
    const platform::DateTime now = m_session.clock().now();
    const std::string& login = m_session.login.lastid;
    const std::string line = order_dialogs::historyDateTime(now) + std::string(kAuditedBy) + login +
                             std::string(complete ? kAuditComplete : kAuditIncomplete);
    const std::string history = platform::alltrim(platform::textOf(orders.get("odrstatus")));
    orders.replace({{"odrstatus", Value(core::appendedLine(Value(history), line))},
                    {"audit_dttm", Value(now)},
                    {"audit_id", Value(login)}});
    transaction.commit();
}

// Judges completeness by `m_shown`, which is current because each command that changes a line ends
// in `reshow`. Unconfirmed lines hidden by the filter do not count as missing. Answering no to the
// warning leaves the screen open and records nothing.
void OosItems::auditAndExit() {
    guarded([this] {
        if (!m_auditing) {
            return;
        }
        bool missing = false;
        for (const OosItemRow& row : m_shown) {
            missing = missing || row.audit_ok != kYes;
        }
        if (missing && !m_session.ui().yesno(std::string(kIncompleteWarning))) {
            return;
        }
        m_result = !missing;
        recordAudit(!missing);
        close();
    });
}

void OosItems::cancelAudit() {
    close();
}

bool oositems(core::Session& session, int64_t ordernum) {
    OosItems screen(session, ordernum);
    session.screens().show(screen);
    return screen.result();
}

}  // namespace quorvane::release
