/*
 * Lets the user pick vendors, either several through a two-list picker or one from a plain list,
 * and hands the choice back through the session. Both dialogs follow one course: open() copies
 * vendor rows into work tables, the session's screens show the dialog, and a closing method stores
 * the outcome before the caller resumes. The several-vendor choice is left as a session area that
 * selectedVendorNumbers reads later, while the single choice becomes a return value and the memvar
 * itemvalue. The module registrations at the end make these dialogs, and some related vendor
 * screens, callable by name.
 */
#include "purchasing/vendor_pickers.h"

#include <utility>

#include "core/table_open.h"
#include "purchasing/vendor_skus.h"
#include "purchasing/vendors.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::purchasing {
namespace {

using platform::Record;
using platform::Table;
using platform::Value;

// Serves both as the layout name in the registry and as the name of the table made from it, so the
// two must stay equal.
constexpr std::string_view kAllitemsTable = "allitems";

const VendorPickerTexts kSelectVendorsTexts{
    .title = kSelectVendorsTitle,
    .heading = {},
    .availableCaption = kVendorsAvailableCaption,
    .chosenCaption = kVendorsSelectedCaption,
    .useTip = "Add to selected list",
    .dontUseTip = "Remove from selected list",
    .removeAllTip = "Remove alll from selected list",
    .exitTip = "Exit selection screen",
    .availableListTip = "Double-click to add to selected list",
    .chosenListTip = "Double-click to remove from selected list",
    .closeBox = false,
};

std::vector<std::string> textsOf(const std::vector<core::PickerLine>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const core::PickerLine& line : lines) {
        out.push_back(line.text);
    }
    return out;
}

/// xBase str(n, width): right-aligned, asterisks when the number does not fit.
std::string numberIn(int64_t number, std::size_t width) {
    std::string text = std::to_string(number);
    if (text.size() > width) {
        return std::string(width, '*');
    }
    return platform::padLeft(text, width);
}

// A value that is not text reads as an empty string, so callers can trim or pad the result without
// checking the field first.
std::string fieldText(const Record& row, std::string_view field) {
    const Value& value = row.get(field);
    return value.isText() ? value.text() : std::string();
}

}  // namespace

// --- the shared picker ------------------------------------------------------------------

VendorPicker::VendorPicker(core::Session& session, VendorPickerTexts texts)
    : m_session(session), m_texts(texts), m_title(texts.title) {}

VendorPicker::~VendorPicker() = default;

// Starts a picking session from scratch and can be called again on the same object. The picker
// takes ownership of both work tables, so from here on the lists are reached through m_picker and
// not through session areas. The caller names the sort field and the field that identifies a row
// when it moves back.
void VendorPicker::openPicker(const std::vector<Record>& available,
                              const std::vector<Record>& selected, const std::string& order,
                              const std::string& key) {
    // The old picker owns tables of the same names, so it goes first, followed by any areas left
    // by an earlier choice. Closing the useditem area also means that a dialog left without
    // exit_form does not leave the previous selection behind.
    m_picker.reset();
    m_session.closeArea(kAllitemsTable);
    m_session.closeArea(kUseditemTable);
    platform::Store& store = m_session.store();
    auto allitems = platform::WorkTable::create(
        store.work(), store.registry().layout(std::string(kAllitemsTable)),
        std::string(kAllitemsTable));
    auto useditem = platform::WorkTable::create(
        store.work(), store.registry().layout(std::string(kUseditemTable)),
        std::string(kUseditemTable));
    allitems->appendAll(available);
    useditem->appendAll(selected);
    m_picker = std::make_unique<core::TwoListPicker>(
        std::move(allitems), std::move(useditem),
        core::TwoListPickerSetup{.order = order, .matchField = key, .returnsByKey = true});
    m_picker->begin();
    m_mover = PickerMove::Use;
}

std::vector<std::string> VendorPicker::availableLines() const {
    return m_picker ? textsOf(m_picker->availableLines()) : std::vector<std::string>{};
}

std::vector<std::string> VendorPicker::chosenLines() const {
    return m_picker ? textsOf(m_picker->selectedLines()) : std::vector<std::string>{};
}

// Without a picker there is no current row, which is reported as -1; the list getters and counts
// likewise answer empty and 0, so a view can ask before openPicker or after closePicker.
int VendorPicker::availableCurrent() const {
    return m_picker ? m_picker->availableCurrent() : -1;
}

int VendorPicker::chosenCurrent() const {
    return m_picker ? m_picker->selectedCurrent() : -1;
}

void VendorPicker::setAvailableCurrent(int index) {
    if (m_picker) {
        m_picker->setAvailableCurrent(index);
    }
}

void VendorPicker::setChosenCurrent(int index) {
    if (m_picker) {
        m_picker->setSelectedCurrent(index);
    }
}

int VendorPicker::allcnt() const {
    return m_picker ? static_cast<int>(m_picker->availableLines().size()) : 0;
}

int VendorPicker::usrcnt() const {
    return m_picker ? static_cast<int>(m_picker->selectedLines().size()) : 0;
}

// Disabled only when everything has been moved: 0 available with 3 chosen gives false, but 0 and 0
// gives true because the first test already holds.
bool VendorPicker::useEnabled() const {
    return usrcnt() == 0 || allcnt() != 0;
}

bool VendorPicker::dontUseEnabled() const {
    return usrcnt() != 0;
}

bool VendorPicker::removeAllEnabled() const {
    return usrcnt() != 0;
}

void VendorPicker::use() {
    guarded([this] {
        m_mover = PickerMove::Use;
        if (m_picker) {
            m_picker->moveOne();
        }
    });
}

void VendorPicker::dontUse() {
    guarded([this] {
        // The move is recorded before the early return, so m_mover names the last command asked
        // for even when no row was moved.
        m_mover = PickerMove::DontUse;
        if (!m_picker || m_picker->selectedCurrent() < 0) {
            return;
        }
        m_picker->removeOne();
        // The highlight goes to the last chosen line. If two lines remain the index is 1, and if
        // none remain it is -1, which makes the next call return early.
        m_picker->setSelectedCurrent(static_cast<int>(m_picker->selectedLines().size()) - 1);
    });
}

void VendorPicker::removeAll() {
    guarded([this] {
        m_mover = PickerMove::RemoveAll;
        if (m_picker) {
            m_picker->removeAll();
        }
    });
}

std::vector<Record> VendorPicker::selectedRows() {
    return m_picker ? m_picker->selectedRows() : std::vector<Record>{};
}

void VendorPicker::closePicker() {
    m_picker.reset();
}

void VendorPicker::help(std::string_view module) {
    guarded([this, module] { (void)m_session.modules.run(m_session, module); });
}

// --- the vendor chooser -----------------------------------------------------------------

SelectVendors::SelectVendors(core::Session& session) : VendorPicker(session, kSelectVendorsTexts) {}

// Fills the available list from the vendor table and starts with nothing chosen. If the table
// cannot be opened the pointer is null, and the picker still opens with an empty list.
void SelectVendors::open() {
    guarded([this] {
        core::Session& s = session();
        std::vector<Record> available;
        std::shared_ptr<const platform::TableSchema> layout =
            s.store().registry().layout(std::string(kAllitemsTable));
        if (std::unique_ptr<Table> vendor = core::openDataSetApart(s, "vendor", "_chooser")) {
            (void)vendor->setOrder("company");
            for (const Record& row : vendor->readAll()) {
                Record entry(*layout);
                entry.set("company", row.get("company"));
                entry.set("vendornum", row.get("vendornum"));
                // The trimmed name goes into descline while company keeps the stored value, which
                // remains the sort field.
                entry.set("descline", Value(platform::rtrim(fieldText(row, "company"))));
                available.push_back(std::move(entry));
            }
        }
        // Rows are matched by vendornum, so two vendors with the same company name are still told
        // apart.
        openPicker(available, {}, "company", "vendornum");
    });
}

// Turns the choice into a fresh useditem table owned by the session, which therefore outlives the
// dialog. An empty choice still produces the area, with no rows in it.
void SelectVendors::exit_form() {
    guarded([this] {
        core::Session& s = session();
        // The rows are copied out first, because closePicker destroys the picker together with its
        // tables.
        const std::vector<Record> chosen = selectedRows();
        closePicker();
        platform::Store& store = s.store();
        auto result = platform::WorkTable::create(
            store.work(), store.registry().layout(std::string(kUseditemTable)),
            std::string(kUseditemTable));
        std::vector<Record> rows;
        rows.reserve(chosen.size());
        for (const Record& row : chosen) {
            Record kept(result->schema());
            kept.set("company", row.get("company"));
            kept.set("vendornum", row.get("vendornum"));
            kept.set("descline", row.get("descline"));
            rows.push_back(std::move(kept));
        }
        result->appendAll(rows);
        (void)result->setOrder("company");
        // Order and position are set before the table is moved into the session; after the move,
        // result is null.
        result->goTop();
        s.addArea(std::move(result));
        close();
    });
}

// The chooser lives only for this call, and the selection survives it as the useditem area.
// Pending errors are raised once the screen has returned.
void select_vendors(core::Session& session) {
    SelectVendors chooser(session);
    chooser.open();
    session.screens().show(chooser);
    chooser.rethrowPending();
}

// Gives the numbers in the table's current order, which is by company after exit_form. A missing
// area gives an empty vector, just as an area without rows does.
std::vector<int64_t> selectedVendorNumbers(core::Session& session) {
    std::vector<int64_t> numbers;
    Table* useditem = session.area(kUseditemTable);
    if (useditem == nullptr) {
        return numbers;
    }
    // The walk moves the shared area's record pointer, so the position is saved here and restored
    // afterwards for other users of the area.
    const Table::Position at = useditem->position();
    for (useditem->goTop(); !useditem->eof(); useditem->skip()) {
        numbers.push_back(platform::integerOf(useditem->get("vendornum")));
    }
    useditem->restore(at);
    return numbers;
}

// --- the vendor look-up -----------------------------------------------------------------

std::string vendorLookupLine(const Record& vendor) {
    // Fixed columns separated by single spaces: the number fills columns 1 to 8, company starts at
    // 10, city at 36, zipcode at 57 and phone at 63. Trailing blanks are trimmed, so a vendor
    // without a phone gives a shorter line.
    const std::string line = numberIn(platform::integerOf(vendor.get("vendornum")), 8) + " " +
                             platform::padRight(fieldText(vendor, "company"), 25) + " " +
                             platform::padRight(fieldText(vendor, "city"), 20) + " " +
                             platform::padRight(fieldText(vendor, "zipcode"), 5) + " " +
                             platform::padRight(fieldText(vendor, "phone"), 20);
    return platform::rtrim(line);
}

VendorLookup::VendorLookup(core::Session& session) : m_session(session) {}

VendorLookup::~VendorLookup() = default;

// Builds the list in vendornum order and resets highlight and result, so a reopened dialog shows
// no leftovers. Without a vendor table the list stays empty.
void VendorLookup::open() {
    guarded([this] {
        m_lines.clear();
        m_numbers.clear();
        platform::Store& store = m_session.store();
        // `vendor_list` under a name of its own, so a list of the screen below is kept.
        m_list = platform::WorkTable::create(store.work(), store.registry().layout("vendor_list"),
                                             "vendor_lookup_list");
        if (std::unique_ptr<Table> vendor =
                core::openDataSetApart(m_session, "vendor", "_lookup")) {
            (void)vendor->setOrder("vendornum");
            std::vector<Record> rows;
            for (const Record& row : vendor->readAll()) {
                Record entry(m_list->schema());
                entry.set("vendornum", row.get("vendornum"));
                entry.set("vinfo", Value(vendorLookupLine(row)));
                rows.push_back(std::move(entry));
            }
            m_list->appendAll(rows);
        }
        // Both vectors are filled in the same pass over the list, so an index in m_lines always
        // refers to the same vendor in m_numbers. The highlight relies on that pairing.
        for (m_list->goTop(); !m_list->eof(); m_list->skip()) {
            m_numbers.push_back(platform::integerOf(m_list->get("vendornum")));
            m_lines.push_back(platform::rtrim(fieldText(m_list->record(), "vinfo")));
        }
        m_current = m_lines.empty() ? -1 : 0;
        m_result.reset();
    });
}

// An index outside the list, including -1, is ignored and the previous highlight stays.
void VendorLookup::highlight(int index) {
    if (index >= 0 && index < static_cast<int>(m_numbers.size())) {
        m_current = index;
    }
}

// With an empty list m_current is -1 and the result is empty, exactly as after cancel. The number
// comes from m_numbers, so the work table can be released before closing.
void VendorLookup::select() {
    m_result = m_current >= 0
                   ? std::optional<int64_t>(m_numbers[static_cast<std::size_t>(m_current)])
                   : std::nullopt;
    m_list.reset();
    close();
}

void VendorLookup::cancel() {
    m_result.reset();
    m_list.reset();
    close();
}

void VendorLookup::help(std::string_view module) {
    guarded([this, module] { (void)m_session.modules.run(m_session, module); });
}

std::optional<int64_t> vendor_lookup(core::Session& session) {
    VendorLookup lookup(session);
    lookup.open();
    session.screens().show(lookup);
    // Comes before the result is read, so a pending error leaves itemvalue untouched instead of
    // looking like a cancelled choice.
    lookup.rethrowPending();
    const std::optional<int64_t> chosen = lookup.result();
    // No choice stores an empty text here rather than a number, so readers of itemvalue must
    // expect either type.
    session.setMemvar("itemvalue", chosen ? Value(*chosen) : Value(std::string()));
    return chosen;
}

// --- the modules ------------------------------------------------------------------------

void registerVendorPickerModules(core::Modules& modules) {
    modules.add("select_vendors",
                [](core::Session& session, const std::vector<Value>&) { select_vendors(session); });
    // The returned number is dropped because callers by module name find it in itemvalue.
    modules.add("vendor_lookup", [](core::Session& session, const std::vector<Value>&) {
        (void)vendor_lookup(session);
    });
    modules.add("vendor_skus", [](core::Session& session, const std::vector<Value>& arguments) {
        // A call without arguments passes vendor number 0; otherwise only the first argument
        // counts.
        vendor_skus(session, arguments.empty() ? 0 : platform::integerOf(arguments.front()));
    });
    // Over the memory copy of the vendor screen that is open; nothing without one.
    modules.add("vendor_export_data", [](core::Session& session, const std::vector<Value>&) {
        if (Record* vendor = session.part<VendorMemory>().vendor; vendor != nullptr) {
            vendor_export_data(session, *vendor);
        }
    });
    modules.add("vendor_sku_picker", [](core::Session& session,
                                        const std::vector<Value>& arguments) {
        vendor_sku_picker(session, arguments.empty() ? 0 : platform::integerOf(arguments.front()));
    });
}

}  // namespace quorvane::purchasing
