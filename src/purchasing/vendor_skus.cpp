/*
 * Shows the stock records tied to one vendor and lets the user change which SKUs carry that
 * vendor's number. The list screen builds a work table from `skumast`, keeps its text lines, and
 * rebuilds both after the picker returns. The picker reads the vendor's SKUs and the unassigned
 * ones, then passes the chosen SKUs to a save that works out the differences, locks those records
 * and updates them in one transaction. The list, the picker and the save each open their own
 * `skumast`. The export dialog at the end is separate and edits two fields of a vendor record
 * supplied by its caller.
 */
#include "purchasing/vendor_skus.h"

#include <chrono>
#include <set>
#include <utility>

#include "core/field_input.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record_grants.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::purchasing {
namespace {

using platform::Record;
using platform::Table;
using platform::Value;

// Shared by the list lines and the picker lines, so changing it shifts every column to the right
// of the SKU in both.
constexpr std::size_t kSkuWidth = 18;
/// How often a stock record the save must change is asked for before the save gives up.
constexpr platform::LockRetry kSkuLockRetry{.attempts = 25, .pause = std::chrono::milliseconds(40)};

const VendorPickerTexts kSkuPickerTexts{
    .title = kVendorSkuPickerTitle,
    .heading = kVendorSkuPickerHeading,
    .availableCaption = "List of SKUs availiable:",
    .chosenCaption = "List of SKUs selected for this vendor:",
    .useTip = "Add sku to selected list",
    .dontUseTip = "Remove sku from selected list",
    .removeAllTip = "Remove all skus from selected list",
    .exitTip = "Exit sku selection screen",
    .availableListTip = "Double-click to add sku to selected list",
    .chosenListTip = "Double-click to remove sku from selected list",
    .closeBox = true,
};

// A value that is not text comes back as an empty string, so callers can pad and trim without a
// check. A numeric field read this way would therefore show as blank.
std::string fieldText(const Record& row, std::string_view field) {
    const Value& value = row.get(field);
    return value.isText() ? value.text() : std::string();
}

/// xBase str(): right-aligned in `width`, asterisks when the text does not fit.
std::string fitted(const std::string& text, std::size_t width) {
    // With width 9, "123456.78" fits exactly, while "1234567.89" has ten characters and becomes
    // nine asterisks. A number is thus never shown with digits cut off.
    return text.size() > width ? std::string(width, '*') : platform::padLeft(text, width);
}

std::string wholeIn(const Value& value, std::size_t width) {
    return fitted(std::to_string(platform::integerOf(value)), width);
}

/// The line of both picker lists: the SKU, then its description.
std::string pickerLine(const Record& row) {
    // The description starts at position 21: a SKU such as "AB12" is padded with 14 blanks to 18,
    // then two more follow.
    return platform::rtrim(platform::padRight(platform::rtrim(fieldText(row, "sku")), kSkuWidth) +
                           "  " + platform::rtrim(fieldText(row, "defaultdsc")));
}

/// The stock records apart from the session's tables, so reading them moves none of them.
std::unique_ptr<Table> skumastApart(core::Session& session, std::string_view suffix) {
    // The result can be null, and each caller tests it before use. Each caller also passes a
    // suffix of its own.
    return core::openDataSetApart(session, "skumast", suffix, "sku");
}

std::string allRows(const Table& table) {
    return table.database().qualified(table.physicalName() + "__all");
}

}  // namespace

// --- the list -----------------------------------------------------------------------------

std::string vendorSkuDescline(const Record& skumast) {
    // The unit cost ends at position 75, on hand at 85, the reorder level at 95 and the reorder
    // quantity at 104. Only one blank separates the last two columns, unlike the two used
    // elsewhere, so a heading has to follow these positions.
    const std::string line = platform::padRight(fieldText(skumast, "sku"), kSkuWidth) + "  " +
                             platform::padRight(fieldText(skumast, "possku"), kSkuWidth) + "  " +
                             platform::padRight(fieldText(skumast, "defaultdsc"), 24) + "  " +
                             fitted(platform::decimalOf(skumast.get("uncost")).toString(2), 9) +
                             "  " + wholeIn(skumast.get("onhand"), 8) + "  " +
                             wholeIn(skumast.get("reordlevel"), 8) + " " +
                             wholeIn(skumast.get("reorderqty"), 8);
    return platform::rtrim(line);
}

std::unique_ptr<platform::WorkTable> buildVendorSkus(core::Session& session, int64_t vendornum) {
    platform::Store& store = session.store();
    auto cursor = platform::WorkTable::create(store.work(), store.registry().layout("vendor_skus"),
                                              "vendor_skus");
    // When the stock table cannot be opened, the empty work table is still returned, so the caller
    // can walk the result without a null check.
    std::unique_ptr<Table> skumast = skumastApart(session, "_vendorskus");
    if (!skumast) {
        return cursor;
    }
    platform::TableFilter ofVendor;
    ofVendor.conditions.push_back({"vendornum", platform::Comparison::Equal, Value(vendornum)});
    skumast->setFilter(std::move(ofVendor));
    // The lines are collected first and appended in one call once the reading is done.
    std::vector<Record> rows;
    for (const Record& row : skumast->readAll()) {
        Record line(cursor->schema());
        line.set("vendornum", Value(vendornum));
        line.set("sku", row.get("sku"));
        line.set("descline", Value(vendorSkuDescline(row)));
        rows.push_back(std::move(line));
    }
    cursor->appendAll(rows);
    return cursor;
}

VendorSkuList::VendorSkuList(core::Session& session, int64_t vendornum)
    : m_session(session), m_vendornum(vendornum) {}

VendorSkuList::~VendorSkuList() = default;

void VendorSkuList::vendor_skus_list() {
    guarded([this] {
        // The old work table is released before the new one is built, because both are created
        // under the name `vendor_skus`.
        m_table.reset();
        m_table = buildVendorSkus(m_session, m_vendornum);
        m_lines.clear();
        for (m_table->goTop(); !m_table->eof(); m_table->skip()) {
            m_lines.push_back(platform::rtrim(fieldText(m_table->record(), "descline")));
        }
        // -1 stands for "nothing highlighted" and occurs with an empty list; otherwise the first
        // line is chosen again after each rebuild.
        m_current = m_lines.empty() ? -1 : 0;
    });
}

void VendorSkuList::highlight(int index) {
    // An index outside the list is ignored and the earlier highlight stays. With three lines, 0 to
    // 2 are accepted.
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
    }
}

void VendorSkuList::editList() {
    guarded([this] { vendor_sku_picker(m_session, m_vendornum); });
    // The list is rebuilt however the picker was left, so it shows what the stock records now
    // hold.
    vendor_skus_list();
}

void VendorSkuList::exit_form() {
    m_table.reset();
    close();
}

void VendorSkuList::help(std::string_view module) {
    guarded([this, module] { (void)m_session.modules.run(m_session, module); });
}

void vendor_skus(core::Session& session, int64_t vendornum) {
    VendorSkuList list(session, vendornum);
    list.vendor_skus_list();
    session.screens().show(list);
    list.rethrowPending();
}

// --- the picker ---------------------------------------------------------------------------

VendorSkuPicker::VendorSkuPicker(core::Session& session, int64_t vendornum)
    : VendorPicker(session, kSkuPickerTexts), m_vendornum(vendornum) {
    setTitle(std::string(kVendorSkuPickerTitle) + std::to_string(vendornum));
}

void VendorSkuPicker::open() {
    guarded([this] {
        core::Session& s = session();
        std::shared_ptr<const platform::TableSchema> layout =
            s.store().registry().layout("allitems");
        const auto entry = [&layout](std::string sku, std::string defaultdsc) {
            Record row(*layout);
            // Both fields must be set before `descline`, since `pickerLine` reads them back from
            // this same row.
            row.set("sku", Value(std::move(sku)));
            row.set("defaultdsc", Value(std::move(defaultdsc)));
            row.set("descline", Value(pickerLine(row)));
            return row;
        };
        std::vector<Record> selected;
        std::vector<Record> available;
        // If the stock table cannot be opened, the picker is still opened, with both lists empty.
        if (std::unique_ptr<Table> skumast = skumastApart(s, "_skupicker")) {
            const auto m = [&skumast](std::string_view f) {
                return core::columnOf(*skumast, "m", f);
            };
            const auto o = [&skumast](std::string_view f) {
                return core::columnOf(*skumast, "o", f);
            };
            const std::string from = core::sqlSource(*skumast);
            // Column 0 is taken as the SKU and column 1 as the description, so both queries must
            // select them in that order.
            auto read = [&](const std::string& sql, const std::vector<Value>& params,
                            std::vector<Record>& into) {
                auto statement = skumast->database().connection().prepare(sql);
                statement->bindAll(params);
                while (statement->step()) {
                    into.push_back(entry(platform::rtrim(statement->columnText(0)),
                                         platform::rtrim(statement->columnText(1))));
                }
            };
            // One SKU can stand on several stock records. If "A1" is on a record with vendor 0 and
            // on another with vendor 7, the second query does not offer it, because the record
            // with 7 satisfies the inner SELECT. The record number in the ORDER BY gives such
            // duplicates a fixed order.
            read("SELECT " + m("sku") + ", " + m("defaultdsc") + " FROM " + from + " m WHERE " +
                     m("vendornum") + " = ? ORDER BY " + m("sku") + ", m._recno",
                 {Value(m_vendornum)}, selected);
            // On offer: a SKU no record gives a vendor.
            read("SELECT " + m("sku") + ", " + m("defaultdsc") + " FROM " + from + " m WHERE " +
                     m("sku") + " <> ? AND NOT EXISTS (SELECT 1 FROM " + from + " o WHERE " +
                     o("sku") + " = " + m("sku") + " AND " + o("vendornum") + " <> ?) ORDER BY " +
                     m("sku") + ", m._recno",
                 {Value(""), Value(int64_t{0})}, available);
        }
        openPicker(available, selected, "sku", "sku");
    });
}

void VendorSkuPicker::exit_form() {
    guarded([this] {
        core::Session& s = session();
        // Answering no skips the save and closes the picker, which drops the changes made to the
        // selected list.
        if (s.ui().yesno(std::string(kSaveVendorSkusQuestion))) {
            std::vector<std::string> skus;
            for (const Record& row : selectedRows()) {
                skus.push_back(platform::rtrim(fieldText(row, "sku")));
            }
            bool saved = false;
            {
                // The inner block limits the wait notice to the save itself.
                const platform::WaitNotice saving(s.ui(), std::string(kSavingVendorSkusWait));
                saved = saveVendorSkuList(s, m_vendornum, skus);
            }
            // After a failed save the picker stays open with the selection intact, so the user can
            // try again. A vendor number below 1 can never be saved, so in that case the picker
            // closes instead of trapping the user.
            if (!saved && m_vendornum >= 1) {
                return;
            }
        }
        closePicker();
        close();
    });
}

void VendorSkuPicker::closeBox() {
    // Unlike `exit_form`, this asks nothing and saves nothing.
    closePicker();
    close();
}

void vendor_sku_picker(core::Session& session, int64_t vendornum) {
    VendorSkuPicker picker(session, vendornum);
    picker.open();
    session.screens().show(picker);
    picker.rethrowPending();
}

bool saveVendorSkuList(core::Session& session, int64_t vendornum,
                       const std::vector<std::string>& skus) {
    // False means that nothing was changed: the vendor number is below 1, the table did not open,
    // or a record stayed locked. True also covers the case where the records already match the
    // list.
    std::unique_ptr<Table> skumast = skumastApart(session, "_skusave");
    if (vendornum < 1 || !skumast) {
        return false;
    }
    // The comparison is exact, so the SKUs must arrive without trailing blanks, as the rows read
    // below are trimmed too. Duplicates in the list collapse here.
    const std::set<std::string> wanted(skus.begin(), skus.end());
    const auto m = [&skumast](std::string_view f) { return core::columnOf(*skumast, "m", f); };
    // The UPDATE has no table alias, so it needs the bare column names rather than those made by
    // `m`.
    const std::string vendorColumn = skumast->schema().field("vendornum")->column();
    const std::string skuColumn = skumast->schema().field("sku")->column();
    platform::Connection& connection = skumast->database().connection();

    // Declared before the transaction, so the locks go only once it has ended.
    platform::RecordGrants locks(session.locks(), skumast->lockTable());
    platform::Transaction tx(connection);
    // Locks go by record number but updates go by SKU, so the two are collected separately.
    std::vector<int64_t> changing;
    std::vector<std::pair<std::string, int64_t>> updates;  // SKU, the number it takes
    std::set<std::string> seen;
    {
        auto rows =
            connection.prepare("SELECT m._recno, " + m("sku") + ", " + m("vendornum") + " FROM " +
                               core::sqlSource(*skumast) + " m WHERE " + m("vendornum") +
                               " = ? OR " + m("vendornum") + " = ? ORDER BY m._recno");
        rows->bindAll({Value(int64_t{0}), Value(vendornum)});
        while (rows->step()) {
            const std::string sku = platform::rtrim(rows->columnText(1));
            const int64_t now = rows->columnInt(2);
            // A record without a SKU is never on offer, so it is never given a vendor.
            if (sku.empty() && now == 0) {
                continue;
            }
            // For vendor 12 and the list A1, B2: A1 at 0 goes to 12, B2 at 12 stays, C3 at 12 goes
            // back to 0, and D4 at 0 stays. Only A1 and C3 are locked and updated.
            const int64_t target = wanted.contains(sku) ? vendornum : 0;
            if (now == target) {
                continue;
            }
            changing.push_back(rows->columnInt(0));
            // Every differing record is locked, but a SKU found on several records needs one
            // UPDATE, which reaches them all.
            if (seen.insert(sku).second) {
                updates.emplace_back(sku, target);
            }
        }
    }
    if (changing.empty()) {
        tx.commit();
        return true;
    }
    // All locks are requested before the first write, so giving up here leaves no partly saved
    // list. For a record that stays busy, 25 attempts at 40 ms make about one second of pauses.
    if (!locks.take(changing, kSkuLockRetry)) {
        session.ui().message(std::string(kVendorSkusBusyText));
        return false;
    }
    // The vendor test limits the change to records that are unassigned or already this vendor's,
    // so one held by another vendor keeps its number even if its SKU is listed.
    platform::Statement& update = connection.cached(
        "UPDATE " + allRows(*skumast) + " SET " + vendorColumn + " = ? WHERE " + skuColumn +
        " = ? AND (" + vendorColumn + " = ? OR " + vendorColumn + " = ?) AND _deleted = ?");
    for (const auto& [sku, target] : updates) {
        // The cached statement is reused for each SKU, so it is reset before new values are bound,
        // and again after the step so that it is not left active at the commit.
        update.reset();
        update.bindAll(
            {Value(target), Value(sku), Value(int64_t{0}), Value(vendornum), Value(false)});
        (void)update.step();
        update.reset();
    }
    tx.commit();
    return true;
}

// --- the export data dialog ---------------------------------------------------------------

VendorExportData::VendorExportData(Record& vendor) : m_vendor(vendor) {}

std::string VendorExportData::exp_format() const {
    return fieldText(m_vendor, "exp_format");
}

std::string VendorExportData::export_prg() const {
    return fieldText(m_vendor, "export_prg");
}

bool VendorExportData::setExpFormat(std::string_view typed) {
    // Text with a control character is refused as a whole and the field keeps its old value; text
    // that is merely too long is cut to the field's width and accepted.
    if (core::hasControlCharacter(typed)) {
        return false;
    }
    const platform::FieldDef* field = m_vendor.schema().field("exp_format");
    m_vendor.set("exp_format", Value(platform::cutToWidth(typed, field->width)));
    return true;
}

bool VendorExportData::setExportPrg(std::string_view typed) {
    if (core::hasControlCharacter(typed)) {
        return false;
    }
    const platform::FieldDef* field = m_vendor.schema().field("export_prg");
    // The text is stored in upper case, so `export_prg` can return something different from what
    // was typed.
    m_vendor.set("export_prg", Value(platform::cutToWidth(platform::upper(typed), field->width)));
    return true;
}

void vendor_export_data(core::Session& session, Record& vendor) {
    // The dialog holds a reference to the caller's record and its setters change that record at
    // once. Nothing here writes it to a table or restores earlier values.
    VendorExportData dialog(vendor);
    session.screens().show(dialog);
    dialog.rethrowPending();
}

}  // namespace quorvane::purchasing
