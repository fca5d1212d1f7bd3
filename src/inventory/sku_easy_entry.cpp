/*
 * Runs the one-page form that adds or edits a stock record, working on a copy held in `m_edit`
 * until the save. The constructor fills that copy, then seeds `m_typed` with the text of the
 * number boxes; from then on `setText` keeps each typed number in both places and `text` reads it
 * back. Check boxes, department, picture and notes change the same copy directly. `save` hands it
 * to `saveSkuMaster`, and only success sets `m_saved` and closes the form. `sku_easy_entry` reads
 * that flag once the display call returns.
 */
#include "inventory/sku_easy_entry.h"

#include <algorithm>
#include <utility>

#include "core/field_input.h"
#include "core/file_dialogs.h"
#include "core/table_open.h"
#include "customers/customer_comments.h"
#include "inventory/item_tables.h"
#include "inventory/sku_picture.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The limits of the number boxes: digits before and after the point.
struct NumberBox {
    std::string_view field;
    int whole;
    int decimals;
};
constexpr NumberBox kNumberBoxes[] = {
    {"unlist", 4, 2},     {"uncost", 4, 2},    {"vendornum", 8, 0}, {"onhand", 8, 0},
    {"weight_lbs", 4, 0}, {"weight_oz", 7, 2}, {"ship_cost", 4, 2},
};

// Null means the field is not a number box; callers use that to fall through to the text rules.
const NumberBox* numberBox(std::string_view field) {
    for (const NumberBox& box : kNumberBoxes) {
        if (box.field == field) {
            return &box;
        }
    }
    return nullptr;
}

bool isTextField(std::string_view field) {
    return std::find(std::begin(kSkuEasyTextFields), std::end(kSkuEasyTextFields), field) !=
           std::end(kSkuEasyTextFields);
}

bool isFlag(std::string_view field) {
    return std::find(std::begin(kSkuEasyFlags), std::end(kSkuEasyFlags), field) !=
           std::end(kSkuEasyFlags);
}

std::string fieldText(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : value.display();
}

/// How a number box shows a stored figure: its decimals, no blanks.
std::string shownNumber(const Value& value, int decimals) {
    // A text value counts as zero, so `decimal()` is asked only of values that are not text.
    const platform::Decimal number = value.isText() ? platform::Decimal(0) : value.decimal();
    return number.toString(decimals);
}

// Zero when the table or the field is unknown; `setText` reads zero as no limit.
int fieldWidth(core::Session& session, std::string_view table, std::string_view field) {
    const platform::TableSchema* schema = session.store().registry().find(table);
    const platform::FieldDef* def = schema == nullptr ? nullptr : schema->field(field);
    return def == nullptr ? 0 : def->width;
}

/// The kit rule of the SET box: whether the SKU has component rows in `bom`.
bool hasComponents(core::Session& session, const std::string& sku) {
    Table* bom = core::openedTable(session, "bom", session.dataSet.datadir);
    return bom != nullptr && !platform::alltrim(sku).empty() &&
           !rowsByKey(*bom, "parentsku", sku, {"compsku"}, 1).empty();
}

/// The file-name part of a path: after its last slash or backslash.
std::string fileNamePart(const std::string& path) {
    // Both separators count: "C:\pics\a.bmp" gives "a.bmp", and a path ending in a slash gives an
    // empty name.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

SkuEasyEntry::SkuEasyEntry(core::Session& session, SkuEasyMode mode, std::string_view proposedSku)
    : m_session(session), m_mode(mode), m_edit(session) {
    if (m_mode == SkuEasyMode::Edit) {
        loadEdited();
    } else {
        // Both callers start with the first department of the list.
        m_edit = newSkuMaster(m_session, true, {});
        // A code longer than a SKU holds is not proposed: the record would cut it to
        // another code.
        const std::string proposed = platform::upper(platform::alltrim(proposedSku));
        if (itemCode(proposed)) {
            m_edit.master.set("sku", Value(proposed));
        }
    }
    // Must follow the filling of the record, because `text` prefers these entries to the record's
    // own figures.
    for (const NumberBox& box : kNumberBoxes) {
        m_typed[std::string(box.field)] = shownNumber(m_edit.master.get(box.field), box.decimals);
    }
    // Taken once, at opening, so the button caption stays the same after `image` sets or clears
    // the path.
    m_hadPicture = !platform::alltrim(fieldText(m_edit.master.get("image"))).empty();
}

void SkuEasyEntry::loadEdited() {
    Table* current = m_session.area("skumast");
    // With no current row there is nothing to load: the form opens on the record as constructed,
    // marked as an edit.
    if (current == nullptr || current->eof() || current->bof()) {
        m_edit.mode = SkuMasterMode::Edit;
        return;
    }
    // The stock record as stored now, with its bin location and its own department (one
    // no longer listed is not chosen, so the save asks for one instead of moving the SKU).
    const Record shown = current->record();
    if (std::optional<SkuMasterEdit> loaded =
            loadSkuMaster(m_session, fieldText(shown.get("sku")))) {
        m_edit = std::move(*loaded);
        return;
    }
    // Not one stock record by that code: the caller's row is shown, and the save then
    // says the SKU is not found.
    m_edit.mode = SkuMasterMode::Edit;
    // Walks the working record's own fields, so one that the shown row lacks keeps the value it
    // had.
    for (const platform::FieldDef& field : m_edit.master.schema().fields()) {
        if (shown.has(field.name)) {
            m_edit.master.set(field.name, shown.get(field.name));
        }
    }
    // Taken after the copying, so the loaded values and the working values start out equal.
    m_edit.loaded = m_edit.master;
}

std::string SkuEasyEntry::text(std::string_view field) const {
    // The bin location is kept beside the master record, not in it, so it is answered before any
    // lookup there.
    if (field == "il_lot") {
        return m_edit.ilLot;
    }
    // The box gets back the characters as keyed, not the stored figure formatted again.
    if (auto typed = m_typed.find(field); typed != m_typed.end()) {
        return typed->second;
    }
    if (!isTextField(field)) {
        return {};
    }
    const Value& value = m_edit.master.get(field);
    // The notes keep their trailing blanks and line ends as typed.
    return field == "itemnotes" && value.isText() ? value.text() : fieldText(value);
}

int SkuEasyEntry::width(std::string_view field) const {
    if (const NumberBox* box = numberBox(field)) {
        // The point takes one character when there are decimals: `weight_oz` gives 7 + 2 + 1 = 10,
        // `vendornum` just 8.
        return box->whole + (box->decimals > 0 ? box->decimals + 1 : 0);
    }
    if (field == "il_lot") {
        return fieldWidth(m_session, "itemlots", "il_lot");
    }
    // Zero lifts the length check in `setText`, so notes can be of any length.
    if (field == "itemnotes") {
        return 0;
    }
    return fieldWidth(m_session, "skumast", field);
}

// Every refusal returns before anything is written, so false leaves the record and the shown text
// as they were.
bool SkuEasyEntry::setText(std::string_view field, std::string_view typed) {
    if (!isTextField(field)) {
        return false;
    }
    if (field == "sku" && !skuEditable()) {
        return false;
    }
    if (field == "onhand" && !m_inventoryEnabled) {
        return false;
    }
    if (const NumberBox* box = numberBox(field)) {
        const std::optional<platform::Decimal> number =
            core::maskedNumber(typed, box->whole, box->decimals);
        if (!number) {
            return false;
        }
        // The text and the figure must change together, or the box would show one number and the
        // save would take another. Boxes without decimals store the whole part, the others the
        // decimal itself.
        m_typed[std::string(box->field)] = std::string(typed);
        m_edit.master.set(field, box->decimals == 0 ? Value(number->wholePart()) : Value(*number));
        return true;
    }
    const int limit = width(field);
    if (limit > 0 && platform::charCount(typed) > static_cast<size_t>(limit)) {
        return false;
    }
    if (field == "itemnotes") {
        m_edit.master.set(field, Value(std::string(typed)));
    } else if (field == "il_lot") {
        m_edit.ilLot = std::string(typed);
    } else if (field == "sku") {
        // Only the case changes while typing; trimming waits for `leaveSku`.
        m_edit.master.set(field, Value(platform::upper(typed)));
    } else {
        m_edit.master.set(field, Value(std::string(typed)));
    }
    return true;
}

void SkuEasyEntry::leaveSku() {
    const std::string sku = platform::upper(platform::alltrim(fieldText(m_edit.master.get("sku"))));
    m_edit.master.set("sku", Value(sku));
    // An add overwrites the POS SKU on each leave, so correcting "AB1" to "AB12" corrects both
    // codes. An edit fills it only when blank, which keeps a POS code that differs.
    if (m_mode == SkuEasyMode::Add ||
        platform::alltrim(fieldText(m_edit.master.get("possku"))).empty()) {
        m_edit.master.set("possku", Value(sku));
    }
}

std::vector<std::string> SkuEasyEntry::departmentNames() const {
    std::vector<std::string> names;
    for (const auto& row : m_session.arrays.ardepts) {
        // An empty row still yields an empty name, so positions here match those of
        // `departmentRow` and `chooseDepartment`.
        names.push_back(row.empty() ? std::string() : fieldText(row[0]));
    }
    return names;
}

std::optional<size_t> SkuEasyEntry::departmentRow() const {
    // The stored department counts from 1 and zero means none: 3 is row 2, and a number past the
    // end of the list gives no row.
    if (m_edit.department == 0 || m_edit.department > m_session.arrays.ardepts.size()) {
        return std::nullopt;
    }
    return m_edit.department - 1;
}

void SkuEasyEntry::chooseDepartment(size_t row) {
    // A row outside the list is ignored and the earlier choice stands.
    if (row < m_session.arrays.ardepts.size()) {
        m_edit.department = row + 1;
    }
}

bool SkuEasyEntry::flag(std::string_view field) const {
    if (!isFlag(field)) {
        return false;
    }
    const Value& value = m_edit.master.get(field);
    // A value that is not logical reads as unticked.
    return value.isLogical() && value.logical();
}

void SkuEasyEntry::clickFlag(std::string_view field, bool ticked) {
    guarded([&] {
        if (!isFlag(field)) {
            return;
        }
        if (field == "setsku") {
            // The kit rule may reverse the click before it is stored: ticking a SKU without
            // components shows the message and stores false, unticking one that has them stores
            // true.
            const bool components = hasComponents(m_session, fieldText(m_edit.master.get("sku")));
            if (ticked && !components) {
                m_session.ui().message(std::string(kKitNoComponentsText));
                ticked = false;
            } else if (!ticked && components) {
                m_session.ui().message(std::string(kKitHasComponentsText));
                ticked = true;
            }
        }
        m_edit.master.set(field, Value(ticked));
        if (field == "nonmerch") {
            // This blocks typing only; a count entered before the tick stays in the record.
            m_inventoryEnabled = !ticked;
        }
    });
}

std::string SkuEasyEntry::imageFileName() const {
    return fileNamePart(platform::alltrim(fieldText(m_edit.master.get("image"))));
}

std::string_view SkuEasyEntry::imageButtonCaption() const {
    return m_hadPicture ? kImageViewCaption : kImageAddCaption;
}

void SkuEasyEntry::image() {
    guarded([&] {
        // The stock record would cut a longer path to a file that is not the picture.
        const size_t widest = static_cast<size_t>(fieldWidth(m_session, "skumast", "image"));
        // Shows the message itself when the path is too long, so callers only have to keep the
        // path they had.
        const auto fits = [&](const std::string& path) {
            if (platform::charCount(path) <= widest) {
                return true;
            }
            m_session.ui().message(std::string(kImagePathTooLongText));
            return false;
        };
        std::string path = platform::alltrim(fieldText(m_edit.master.get("image")));
        if (path.empty() && m_session.ui().yesno(std::string(kNoImageQuestion))) {
            const std::optional<std::string> chosen = m_session.ui().openFile(
                std::string(kSkuPictureDialogTitle), std::string(), {{"BMP", "*.bmp"}});
            // Only a name with an extension is taken for a picture.
            const std::string trimmed = chosen ? platform::alltrim(*chosen) : std::string();
            // The extension is tested first, so a name without one is dropped without the length
            // message.
            if (core::fileExtension(fileNamePart(trimmed)).size() > 1 && fits(trimmed)) {
                path = trimmed;
            }
        }
        // Reached with no path after a "no" or a choice that was not taken; the picture window is
        // then not opened.
        if (path.empty()) {
            return;
        }
        SkuPictureValues values{path, fieldText(m_edit.master.get("sku")),
                                fieldText(m_edit.master.get("defaultdsc"))};
        sku_picture(m_session, values);
        const std::string result = platform::alltrim(values.image);
        // An empty result passes the length test, which is how clearing the picture gets stored. A
        // result that is too long falls back to the path the window was opened with, which may be
        // the one just chosen.
        m_edit.master.set("image", Value(fits(result) ? result : path));
    });
}

void SkuEasyEntry::editNotes() {
    guarded([&] {
        // The editor works on a local text with its trailing blanks intact, and the record changes
        // only after it returns.
        std::string notes = text("itemnotes");
        customers::cstnotes(m_session, notes);
        m_edit.master.set("itemnotes", Value(notes));
    });
}

bool SkuEasyEntry::save() {
    // Declared outside the guarded block and false from the start, so the method reports success
    // only when the block got as far as a successful save.
    bool saved = false;
    guarded([&] {
        // The easy entry keeps no SKU list row and no special notice.
        SkuMasterSaveOptions options;
        options.notice = false;
        saved = saveSkuMaster(m_session, m_edit, options);
        if (saved) {
            m_saved = true;
            close();
        }
    });
    return saved;
}

void SkuEasyEntry::cancel() {
    guarded([&] {
        // Closing here leaves `m_saved` false, so the caller of `sku_easy_entry` learns that
        // nothing was stored.
        if (m_session.ui().yesno(std::string(kSkuEasyCancelQuestion))) {
            close();
        }
    });
}

bool sku_easy_entry(core::Session& session, SkuEasyMode mode, std::string_view proposedSku) {
    // The form lives on this stack frame, so `show` must not return before the form is finished
    // with.
    SkuEasyEntry screen(session, mode, proposedSku);
    session.screens().show(screen);
    return screen.saved();
}

void registerSkuEasyEntryModules(core::Modules& modules) {
    modules.add("sku_easy_entry", [](core::Session& session, const std::vector<Value>& arguments) {
        // Only "EDIT", in any case and with blanks around it, selects edit mode; a missing
        // argument, one that is not text or any other word means add.
        const std::string mode =
            !arguments.empty() && arguments[0].isText() ? arguments[0].text() : "ADD";
        const std::string proposed =
            arguments.size() > 1 && arguments[1].isText() ? arguments[1].text() : std::string();
        (void)sku_easy_entry(session,
                             platform::upper(platform::alltrim(mode)) == "EDIT" ? SkuEasyMode::Edit
                                                                                : SkuEasyMode::Add,
                             proposed);
    });
}

}  // namespace quorvane::inventory
