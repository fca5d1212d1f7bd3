/*
 * Lets the user choose which orders go into a print batch and how they are grouped. The setters
 * change the batch choices and the enabled state of the controls together, so that order type,
 * filters and include boxes do not contradict each other. OK, the department button and the
 * drop-shipments-only button close the screen with the choices set; exit closes it with
 * cancelpressed set. The sort order and the domestic/international choice are also written to
 * their tables at once, so they outlast a cancel.
 */
#include "printing/group_selection.h"

#include "config/settings.h"
#include "core/custom_code.h"
#include "core/session.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"
#include "printing/print_batches.h"

namespace quorvane::printing {

using platform::Value;

namespace {

constexpr int kSettingsHook = 16;
constexpr std::string_view kSettingsTable = "settings_batch_printing";

}  // namespace

int getdomesticinternationalchoice(core::Session& session) {
    const Value stored = config::rowValue(session, "logins", "usintl");
    // A stored value that is not a number counts as 0 and then passes the same range check as the
    // others. Whatever falls outside the range reads as kDomesticAndInternational.
    const int64_t choice =
        stored.isInteger() || stored.isDecimal() ? platform::integerOf(stored) : 0;
    return choice >= kDomesticOnly && choice <= kDomesticAndInternational
               ? static_cast<int>(choice)
               : kDomesticAndInternational;
}

void setdomesticinternationalchoice(core::Session& session, int choice) {
    platform::Table* logins = session.area("logins");
    // Without a login row or the `usintl` field nothing is stored and no message appears; the
    // choice made on the screen still applies to this selection.
    if (logins == nullptr || logins->eof() || !logins->record().has("usintl")) {
        return;
    }
    logins->replace("usintl", Value(choice));
}

BatchPrintGroupSelection::BatchPrintGroupSelection(core::Session& session)
    : m_session(session), m_choices(newBatchChoices(session)) {
    m_choices.pndomesticinternational = getdomesticinternationalchoice(session);
    m_choices.cancelpressed = false;
}

std::string BatchPrintGroupSelection::caption() const {
    return "Batch " + slipWord(m_session) + " Select Parameters";
}

std::string BatchPrintGroupSelection::heading() const {
    return "Select Parameters for " + slipWord(m_session) + " Selection";
}

void BatchPrintGroupSelection::setIncludeOvernight(bool on) {
    m_choices.inclovernight = on;
}
void BatchPrintGroupSelection::setIncludeBackorders(bool on) {
    m_choices.inclbackorders = on;
}
void BatchPrintGroupSelection::setIncludeGifts(bool on) {
    m_choices.inclgifts = on;
}
void BatchPrintGroupSelection::setIncludeMultiples(bool on) {
    m_choices.inclmultiples = on;
}
void BatchPrintGroupSelection::setIncludeSingles(bool on) {
    m_choices.inclsingles = on;
}
void BatchPrintGroupSelection::setIncludeWeb(bool on) {
    m_choices.inclweborder = on;
}
void BatchPrintGroupSelection::setIncludeDropShipments(bool on) {
    m_choices.incldropshipments = on;
}

void BatchPrintGroupSelection::enableOpenOrderControls(bool on) {
    m_includesEnabled = on;
    m_dropShipmentsEnabled = on;
    m_dropShipmentsOnlyEnabled = on;
    m_domesticEnabled = on;
}

// Anything but kPackAndHold is taken as open orders. Each call resets the include boxes, so going
// to pack-and-hold and back ticks all six again, whatever was chosen before.
void BatchPrintGroupSelection::setOrderType(int type) {
    m_choices.nordertype = type == kPackAndHold ? kPackAndHold : kOpenOrders;
    const bool open = m_choices.nordertype == kOpenOrders;
    m_choices.inclovernight = open;
    m_choices.inclbackorders = open;
    m_choices.inclgifts = open;
    m_choices.inclmultiples = open;
    m_choices.inclsingles = open;
    m_choices.inclweborder = open;
    // Off for both order types, so drop shipments join a batch only when asked for afterwards.
    m_choices.incldropshipments = false;
    // Pack-and-hold works without filters, so they are switched off as well as disabled. Returning
    // to open orders enables them but does not switch them on again.
    if (!open) {
        m_choices.usefilters = false;
    }
    m_useFiltersEnabled = open;
    m_filtersEnabled = open;
    enableOpenOrderControls(open);
}

// Filters and the six include boxes exclude each other. Turning filters on clears the boxes;
// turning them off ticks all six instead of restoring the earlier choice.
void BatchPrintGroupSelection::setUseFilters(bool on) {
    m_choices.usefilters = on;
    m_choices.inclovernight = !on;
    m_choices.inclbackorders = !on;
    m_choices.inclgifts = !on;
    m_choices.inclmultiples = !on;
    m_choices.inclsingles = !on;
    m_choices.inclweborder = !on;
    // Filters apply to open orders only, so the order type is forced here and its control locked
    // below until filters are turned off.
    if (on) {
        m_choices.incldropshipments = false;
        m_choices.nordertype = kOpenOrders;
    }
    m_orderTypeEnabled = !on;
    m_filtersEnabled = true;
    enableOpenOrderControls(!on);
}

bool BatchPrintGroupSelection::sortByOrderNumber() const {
    return config::rowLogical(m_session, "datacfg", "ps_sortodr");
}

void BatchPrintGroupSelection::setSortByOrderNumber(bool on) {
    platform::Table* datacfg = m_session.area("datacfg");
    if (datacfg == nullptr || datacfg->eof()) {
        return;
    }
    datacfg->replace("ps_sortodr", Value(on));
}

void BatchPrintGroupSelection::setDomesticInternational(int choice) {
    // A choice out of range is ignored before anything changes, which keeps the screen's value and
    // the stored one the same.
    if (choice < kDomesticOnly || choice > kDomesticAndInternational) {
        return;
    }
    m_choices.pndomesticinternational = choice;
    setdomesticinternationalchoice(m_session, choice);
}

bool BatchPrintGroupSelection::settingsVisible() const {
    return m_session.area(kSettingsTable) != nullptr;
}

bool BatchPrintGroupSelection::byDeptVisible() const {
    return m_session.startup.versioncode == kDeptClient;
}

// Replaces the include choices in one step and closes at once, without the collation question that
// ok() may ask.
void BatchPrintGroupSelection::dropShipmentsOnly() {
    guarded([this] {
        m_choices.nordertype = kOpenOrders;
        m_choices.inclovernight = false;
        m_choices.inclbackorders = false;
        m_choices.inclgifts = false;
        m_choices.inclmultiples = false;
        m_choices.inclsingles = false;
        m_choices.inclweborder = false;
        m_choices.incldropshipments = true;
        m_choices.vl_drop_ships_only = true;
        close();
    });
}

void BatchPrintGroupSelection::openFilters() {
    guarded([this] {
        // The step may be empty; the button then does nothing.
        if (const auto& filters = printBatchesSteps(m_session).filters) {
            filters(m_session);
        }
    });
}

void BatchPrintGroupSelection::openSettings() {
    guarded([this] {
        // A custom step that handles the hook replaces the standard settings, so the two never
        // both run.
        if (core::Check_For_Custom_Code(m_session, kSettingsHook, m_session.startup.versioncode)) {
            return;
        }
        if (const auto& settings = printBatchesSteps(m_session).settings) {
            settings(m_session);
        }
    });
}

void BatchPrintGroupSelection::byDept() {
    guarded([this] {
        // Checked again here so that the handler itself refuses other clients, however it is
        // called.
        if (!byDeptVisible()) {
            return;
        }
        m_choices.l_group_by_dept = true;
        close();
    });
}

void BatchPrintGroupSelection::ok() {
    guarded([this] {
        // Read at this moment and not when the screen opens, because openSettings() can change
        // both flags in between.
        const bool simultaneous = config::rowLogical(m_session, kSettingsTable, "simul_prnt");
        const bool separate = config::rowLogical(m_session, kSettingsTable, "sep_batch");
        m_choices.l_group_by_dept = false;
        // Asked only for simultaneous printing. With simul_prnt and sep_batch both true the
        // question ends in kNotCollated, with sep_batch false in kCollated. Answering no leaves
        // the screen open with the choices kept.
        if (simultaneous &&
            !m_session.ui().yesno(std::string(kCollationQuestion) +
                                  std::string(separate ? kNotCollated : kCollated))) {
            return;
        }
        close();
    });
}

void BatchPrintGroupSelection::exit() {
    guarded([this] {
        // Set before closing, since it is what tells a cancelled selection from an accepted one.
        m_choices.cancelpressed = true;
        close();
    });
}

void batch_print_group_selection(core::Session& session) {
    BatchPrintGroupSelection screen(session);
    session.screens().show(screen);
    screen.rethrowPending();
}

}  // namespace quorvane::printing
