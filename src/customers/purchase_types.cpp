/*
 * Keeps the list of customer purchase types and the screen that adds or changes one. The list
 * shows copies read from a work table, but its commands find the stored row by number, and once
 * past their checks they rebuild the work table and read it again. The list and the edit screen
 * meet through the module registry and memory variables: the list fills variables named like the
 * columns, and the edit screen picks them up while it is constructed. Saving treats the type and
 * the default-type settings as one unit. Seeking moves the shared table, so its place is kept
 * around each seek.
 */
#include "customers/purchase_types.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/settings_copy.h"
#include "core/numbering_lock.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"
#include "shell/settings_panel.h"

namespace quorvane::customers {

using platform::Table;
using platform::Value;

namespace {

// Serves both to open the table and to look up its schema, so field widths and working fields come
// from the same definition as the rows.
constexpr const char* kTypesTable = "customer_purchase_types";

// May return null; each caller checks for that and gives up before it touches a row.
Table* typesTable(core::Session& session) {
    return core::openedTable(session, kTypesTable, session.dataSet.datadir);
}

/// Stands the table on the undeleted type of a number; false when there is none.
bool seekType(Table& types, int64_t typeNum) {
    // The order is set first because the seek runs on the table's current order. Both steps change
    // the state of the shared table, which is why the callers hold a KeptPlace around this call.
    return types.setOrder("type_num") && types.seek(Value(typeNum), platform::SeekMode::Exact);
}

// Takes the width from the schema, so the edit boxes follow the table's definition. An unknown
// table or field gives 0.
int fieldWidth(core::Session& session, const char* field) {
    const platform::TableSchema* schema = session.store().registry().find(kTypesTable);
    const platform::FieldDef* def = schema == nullptr ? nullptr : schema->field(field);
    return def == nullptr ? 0 : def->width;
}

/// A write refused by another workstation's lock on the row: nothing is changed.
class RowInUse {};

}  // namespace

std::string purchaseTypeMissingText(int64_t typeNum) {
    return "Unable to locate CPT Type No. " + std::to_string(typeNum) +
           " in the CUSTOMER_PURCHASE_TYPES table.";
}

std::string deletePurchaseTypeQuestion(std::string_view purchType) {
    return "Delete [ " + platform::rtrim(purchType) + " ] ?";
}

// --- the list -----------------------------------------------------------------------------

CustomerPurchaseTypesDisplay::CustomerPurchaseTypesDisplay(core::Session& session)
    : m_session(session) {}

void CustomerPurchaseTypesDisplay::open() {
    // A work table that is already open is read as it stands. The commands below go through
    // rebuild() instead, which builds it again each time.
    if (m_session.area(shell::kPurchaseTypesWork) == nullptr) {
        (void)shell::buildPurchaseTypesWork(m_session);
    }
    readRows(0);
}

// Refills m_rows from the work table and chooses the row to highlight; keepType is the type number
// to stay on, 0 for none. With types 7, 3 and 9 in name order and keepType 3, m_current becomes 1.
// If type 3 is no longer there it becomes 0, and with no rows at all it stays -1.
void CustomerPurchaseTypesDisplay::readRows(int64_t keepType) {
    // Cleared before the work table is looked for, so a missing one leaves an empty list without a
    // highlight, not the rows of an earlier read.
    m_rows.clear();
    m_current = -1;
    Table* work = m_session.area(shell::kPurchaseTypesWork);
    if (work == nullptr) {
        return;
    }
    (void)work->setOrder("purch_type");
    for (work->goTop(); !work->eof(); work->skip()) {
        PurchaseTypeRow row;
        row.typeNum = platform::integerOf(work->get("type_num"));
        row.purchType = platform::rtrim(work->get("purch_type").text());
        row.advert = platform::rtrim(work->get("advert").text());
        // Stored texts lose their trailing blanks; the columns show "No " in full, as wide
        // as the field.
        row.setAdvert = platform::padRight(work->get("c_setadvrt").text(), 3);
        row.isDefault = platform::padRight(work->get("c_default").text(), 3);
        // The row is not in m_rows yet, so the size is the index it is about to get. Testing
        // m_current keeps the first match.
        if (keepType != 0 && row.typeNum == keepType && m_current < 0) {
            m_current = static_cast<int>(m_rows.size());
        }
        m_rows.push_back(std::move(row));
    }
    // The loop ends past the last row, so the work area is put back on its first one.
    work->goTop();
    if (m_current < 0 && !m_rows.empty()) {
        m_current = 0;
    }
}

// Refreshes the settings before the build and reads the rows after it. The highlight is carried
// across by type number, not by index, because a renamed or added type can shift the rows in name
// order.
void CustomerPurchaseTypesDisplay::rebuild(int64_t keepType) {
    // The default-type settings may have been written since the session read them.
    if (Table* datacfg = m_session.area("datacfg"); datacfg != nullptr && !datacfg->eof()) {
        datacfg->refresh();
    }
    (void)shell::buildPurchaseTypesWork(m_session);
    readRows(keepType);
}

// An index outside the list is ignored, so a value of m_current that is not negative can be used
// as an index into m_rows.
void CustomerPurchaseTypesDisplay::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

// Hands the edit screen its starting values, one memory variable for each column under its
// lower-case name. A null row means a new type and gives each variable a blank of its column's
// kind. The edit screen's constructor asks for the same lower-case names, so both sides have to
// keep that spelling.
void CustomerPurchaseTypesDisplay::runEdit(const std::string& mode, const platform::Record* row) {
    const platform::TableSchema& schema = *m_session.store().registry().find(kTypesTable);
    // Has to live until the module returns, because the edit screen is constructed inside the
    // run() call below and reads these variables there.
    core::PrivateMemvars working(m_session);
    for (const platform::FieldDef& field : schema.fields()) {
        working.set(platform::lower(field.name),
                    row != nullptr ? row->get(field.name) : Value::blank(field.kind()));
    }
    (void)m_session.modules.run(m_session, "customer_purchase_types_edit", {Value(mode)});
}

void CustomerPurchaseTypesDisplay::edit(int row) {
    guarded([&] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        m_current = row;
        // The number is the link to the stored row; the list itself holds only copies of some
        // columns.
        const int64_t typeNum = m_rows[static_cast<size_t>(row)].typeNum;
        Table* types = typesTable(m_session);
        if (types == nullptr) {
            return;
        }
        // The record is copied while the table stands on it. The block then ends, so the table is
        // back in its place before the edit screen opens and uses the same table itself.
        std::optional<platform::Record> found;
        {
            platform::KeptPlace kept(*types);
            if (seekType(*types, typeNum)) {
                found = types->record();
            }
        }
        if (!found) {
            m_session.ui().message(purchaseTypeMissingText(typeNum));
        } else {
            runEdit("EDIT", &*found);
        }
        // Runs after a missing type too, so that its row drops out of the list.
        rebuild(typeNum);
    });
}

void CustomerPurchaseTypesDisplay::add() {
    guarded([&] {
        runEdit("ADD", nullptr);
        // The highlight stays on the type selected before, not on the new one, because runEdit()
        // hands back no number. With nothing selected, 0 leads to the first row.
        rebuild(m_current >= 0 ? m_rows[static_cast<size_t>(m_current)].typeNum : 0);
    });
}

bool CustomerPurchaseTypesDisplay::del() {
    bool deleted = false;
    guarded([&] {
        if (m_current < 0 || m_current >= static_cast<int>(m_rows.size())) {
            return;
        }
        // A copy, not a reference, because rebuild() empties m_rows while the number is still in
        // use.
        const PurchaseTypeRow chosen = m_rows[static_cast<size_t>(m_current)];
        if (!m_session.ui().yesno(deletePurchaseTypeQuestion(chosen.purchType), true)) {
            return;
        }
        Table* types = typesTable(m_session);
        if (types == nullptr) {
            return;
        }
        {
            // Gives the table its place back at the end of this block, before the list is built
            // again.
            platform::KeptPlace kept(*types);
            if (!seekType(*types, chosen.typeNum)) {
                m_session.ui().message(std::string(kPurchaseTypeGoneOnDeleteText));
            } else {
                (void)core::writeOrSayBusy(m_session, kPurchaseTypeInUseText, [&] {
                    types->deleteRecord();
                    // Set only after deleteRecord() has returned, so a refusal thrown from it
                    // leaves the flag false. The rebuild below then stays on this type; after a
                    // real deletion it gets 0 and the first row is highlighted.
                    deleted = true;
                });
            }
        }
        rebuild(deleted ? 0 : chosen.typeNum);
    });
    return deleted;
}

bool CustomerPurchaseTypesDisplay::browseVisible() const {
    // Both conditions are needed: the login alone or debug mode alone does not show the command.
    return m_session.login.lastid == "QX" && m_session.login.debugmode;
}

void CustomerPurchaseTypesDisplay::browse() {
    guarded([&] {
        // The visibility test is repeated here, so a call made while the command is hidden does
        // nothing.
        if (!browseVisible() || typesTable(m_session) == nullptr) {
            return;
        }
        const int64_t keep = m_current >= 0 ? m_rows[static_cast<size_t>(m_current)].typeNum : 0;
        CustomerPurchaseTypesBrowse grid(m_session);
        m_session.screens().show(grid);
        rebuild(keep);
    });
}

// --- the edit screen ----------------------------------------------------------------------

CustomerPurchaseTypeEdit::CustomerPurchaseTypeEdit(core::Session& session, std::string mode)
    : m_session(session),
      m_mode(platform::upper(platform::alltrim(mode))),
      m_fields(*session.store().registry().find(kTypesTable)) {
    // The mode is already trimmed and in upper case, so " edit " counts as EDIT, while an empty or
    // unknown text becomes ADD. Later code can rely on one of these two values.
    if (m_mode != "EDIT") {
        m_mode = "ADD";
    }
    for (const platform::FieldDef& field : m_fields.schema().fields()) {
        const Value* working = m_session.memvar(platform::lower(field.name));
        // The variables are used only in EDIT; in ADD the fields stay blank whatever the variables
        // hold. The try block sits inside the loop, so one field that cannot be converted does not
        // stop the others.
        if (m_mode == "EDIT" && working != nullptr) {
            try {
                m_fields.set(field.name, working->as(field.kind()));
            } catch (const std::invalid_argument&) {
                // A working field of another kind stays blank, as a blank "ADD" would.
            }
        }
    }
    m_typeNum = m_mode == "EDIT" ? platform::integerOf(m_fields.get("type_num")) : 0;
    // Going through the setters gives stored texts the same trimming, upper case and cutting as
    // typed ones.
    setPurchType(m_fields.get("purch_type").text());
    setAdvert(m_fields.get("advert").text());
    m_setAdvert = platform::logicalOf(m_fields.get("set_advert"));
    m_wholesale = platform::logicalOf(m_fields.get("wholesale"));
    if (Table* datacfg = core::openedTable(m_session, "datacfg", m_session.dataSet.datadir)) {
        if (!datacfg->eof()) {
            // Refreshed first, so the tick shows the settings as they are stored now. The number
            // must be above 0, so a new type starts unticked even when the settings hold 0 as the
            // default number.
            datacfg->refresh();
            m_default = m_typeNum > 0 && platform::logicalOf(datacfg->get("use_cpt_no")) &&
                        platform::integerOf(datacfg->get("dft_cpt_no")) == m_typeNum;
        }
    }
}

int CustomerPurchaseTypeEdit::purchTypeWidth() const {
    return fieldWidth(m_session, "purch_type");
}

int CustomerPurchaseTypeEdit::advertWidth() const {
    return fieldWidth(m_session, "advert");
}

// Blanks are trimmed before the cut, so they use up none of the width. With a width of 10, "
// retail order desk" becomes "RETAIL ORD".
void CustomerPurchaseTypeEdit::setPurchType(std::string_view typed) {
    m_purchType = platform::cutToWidth(platform::upper(platform::alltrim(typed)),
                                       static_cast<size_t>(purchTypeWidth()));
}

void CustomerPurchaseTypeEdit::setAdvert(std::string_view typed) {
    m_advert = platform::cutToWidth(platform::upper(platform::alltrim(typed)),
                                    static_cast<size_t>(advertWidth()));
}

std::string CustomerPurchaseTypeEdit::takeFocusRequest() {
    return std::exchange(m_focus, std::string());
}

// Serves both the button and a failed key check. The variable is emptied first, so a value left by
// an earlier look-up cannot be taken for a choice, and closing the look-up without choosing leaves
// the key as it was.
void CustomerPurchaseTypeEdit::lookUpAdvert() {
    m_session.setMemvar("itemvalue", Value(""));
    if (!m_session.modules.run(m_session, "advtlkup")) {
        return;
    }
    const Value* chosen = m_session.memvar("itemvalue");
    if (chosen != nullptr && chosen->isText() && !platform::alltrim(chosen->text()).empty()) {
        setAdvert(chosen->text());
    }
    m_focus = "advert";
}

void CustomerPurchaseTypeEdit::sourceCode() {
    guarded([&] { lookUpAdvert(); });
}

// Also false when adverts is not available, so a key that cannot be checked is refused like an
// unknown one.
bool CustomerPurchaseTypeEdit::advertExists() const {
    Table* adverts = core::openedTable(m_session, "adverts", m_session.dataSet.datadir);
    if (adverts == nullptr) {
        return false;
    }
    platform::KeptPlace kept(*adverts);
    return adverts->setOrder("advert") && adverts->seek(Value(m_advert), platform::SeekMode::Exact);
}

// Returns false even when the look-up has just supplied a valid key, so the user sees the new key
// and then leaves the box or saves again. The focus is set here as well, because lookUpAdvert()
// returns early without setting it when the look-up does not run.
bool CustomerPurchaseTypeEdit::checkAdvert() {
    if (m_advert.empty() || advertExists()) {
        return true;
    }
    m_session.ui().message(std::string(kPurchaseTypeAdvertNotFoundText));
    lookUpAdvert();
    m_focus = "advert";
    return false;
}

bool CustomerPurchaseTypeEdit::leaveAdvert() {
    bool passes = true;
    guarded([&] { passes = checkAdvert(); });
    return passes;
}

// Writes the type first and the settings after it; false makes save() leave the screen open. ADD
// works inside the numbering lock and EDIT in a transaction of its own. Both tables must be there
// before either path starts.
bool CustomerPurchaseTypeEdit::writeType() {
    Table* types = typesTable(m_session);
    Table* datacfg = core::openedTable(m_session, "datacfg", m_session.dataSet.datadir);
    if (types == nullptr || datacfg == nullptr) {
        return false;
    }
    config::SettingsCopy settings(m_session, "datacfg");
    // Takes the number as an argument because in ADD it is known only inside the numbering
    // callback. Ticked for type 13, it stores use_cpt_no true and dft_cpt_no 13. Unticked with the
    // default already off, it changes neither value. When take() gives no copy, the type is saved
    // without touching the settings.
    const auto settingsFor = [&](int64_t typeNum) {
        if (!settings.take()) {
            return true;
        }
        if (m_default) {
            settings.set("use_cpt_no", Value(true));
            settings.set("dft_cpt_no", Value(typeNum));
        } else if (platform::logicalOf(settings.get("use_cpt_no"))) {
            // Unticked on any type turns the default off, whichever type it named.
            settings.set("use_cpt_no", Value(false));
            settings.set("dft_cpt_no", Value(int64_t{0}));
        }
        return settings.write();
    };
    platform::KeptPlace kept(*types);
    if (m_mode == "ADD") {
        int64_t given = 0;
        try {
            const bool done =
                core::underNumberingLock(m_session, *types, "type_num", core::CountDeleted::Yes,
                                         kPurchaseTypesBusyText, [&](int64_t highest) {
                                             // Starts from the blank working fields, so columns
                                             // without a box on the screen go in blank.
                                             platform::Record row = m_fields;
                                             // If the highest number is 12, whether on a live or a
                                             // deleted row, the new type gets 13.
                                             row.set("type_num", Value(highest + 1));
                                             row.set("purch_type", Value(m_purchType));
                                             row.set("advert", Value(m_advert));
                                             row.set("set_advert", Value(m_setAdvert));
                                             row.set("wholesale", Value(m_wholesale));
                                             (void)types->append(row);
                                             if (!settingsFor(highest + 1)) {
                                                 // The callback returns no result, so an exception is
                                                 // the way to break off after the row was appended.
                                                 // It is turned into false below.
                                                 throw RowInUse();
                                             }
                                             given = highest + 1;
                                         });
            if (!done) {
                return false;
            }
        } catch (const RowInUse&) {
            return false;
        }
        // Set only once the whole addition has succeeded, so after a failure the screen still
        // shows a new type and the next attempt draws its number afresh.
        m_typeNum = given;
        return true;
    }

    // The row is looked up before the transaction starts, so a type deleted meanwhile is reported
    // without one being opened.
    if (!seekType(*types, m_typeNum)) {
        m_session.ui().message(purchaseTypeMissingText(m_typeNum));
        return false;
    }
    // Each return or throw between here and commit() leaves the transaction uncommitted, so the
    // type is not changed without its settings. Being declared after kept, tx ends first and the
    // table's place is restored afterwards.
    platform::Transaction tx(types->database().connection());
    try {
        // Only what the screen shows: the club fields keep what the data set gave them.
        types->replace({{"purch_type", Value(m_purchType)},
                        {"advert", Value(m_advert)},
                        {"set_advert", Value(m_setAdvert)},
                        {"wholesale", Value(m_wholesale)}});
    } catch (const platform::StoreError& error) {
        // Only a lock is answered with a message here; other store errors go on to the caller.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        m_session.ui().message(std::string(kPurchaseTypeInUseText));
        return false;
    }
    if (!settingsFor(m_typeNum)) {
        return false;
    }
    tx.commit();
    return true;
}

bool CustomerPurchaseTypeEdit::save() {
    bool saved = false;
    guarded([&] {
        // A key typed and saved at once is checked as leaving its box would check it.
        if (!checkAdvert()) {
            return;
        }
        // An empty name or key matters only while the box is ticked. Unticked, both may be empty,
        // since checkAdvert() passes an empty key.
        if (m_setAdvert && (m_purchType.empty() || m_advert.empty())) {
            m_session.ui().message(std::string(kPurchaseTypeNeedsTypeAndAdvertText));
            return;
        }
        if (!writeType()) {
            return;
        }
        saved = true;
        close();
    });
    return saved;
}

// --- the modules --------------------------------------------------------------------------

void customer_purchase_types_display(core::Session& session) {
    // show() returns only when the screen closes, so the screen object can live in this function.
    CustomerPurchaseTypesDisplay list(session);
    list.open();
    session.screens().show(list);
}

void customer_purchase_types_edit(core::Session& session, const std::string& mode) {
    CustomerPurchaseTypeEdit edit(session, mode);
    session.screens().show(edit);
}

void registerPurchaseTypeModules(core::Modules& modules) {
    modules.add("customer_purchase_types_display",
                [](core::Session& session, const std::vector<Value>&) {
                    customer_purchase_types_display(session);
                });
    modules.add("customer_purchase_types_edit",
                [](core::Session& session, const std::vector<Value>& arguments) {
                    // A missing or non-text argument means ADD. Any text is passed on, and the
                    // edit screen's constructor settles what it stands for.
                    const std::string mode =
                        !arguments.empty() && arguments[0].isText() ? arguments[0].text() : "ADD";
                    customer_purchase_types_edit(session, mode);
                });
}

}  // namespace quorvane::customers
