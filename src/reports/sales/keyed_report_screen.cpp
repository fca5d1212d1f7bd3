/*
 * Keeps the criteria of two kinds of report screen, one with a typed source key and one with keys
 * chosen in a picker. Typed text passes through typeUpper, so a value that is too long leaves the
 * field as it was. The picker screen holds its choice in the picker's own table, and keysForRun
 * sets the banner and hands that table's SQL name to the run.
 */
#include "reports/sales/keyed_report_screen.h"

#include "core/session.h"
#include "core/two_list_picker.h"
#include "core/work_selections.h"
#include "platform/store/value.h"
#include "reports/frame/source_key_picker.h"

namespace quorvane::reports::sales {

bool typeUpper(std::string& field, std::string_view typed, size_t width) {
    if (typed.size() > width) {
        return false;
    }
    field = platform::upper(typed);
    return true;
}

void lookUpSourceKey(core::Session& session, std::string& key) {
    // Blanked first, so that a value left by an earlier lookup can't be taken for a new choice; a
    // result that is still empty afterwards leaves `key` alone.
    session.setMemvar("itemvalue", platform::Value(std::string()));
    if (!session.modules.run(session, "advtlkup")) {
        return;
    }
    const platform::Value* chosen = session.memvar("itemvalue");
    const std::string typed =
        chosen == nullptr ? std::string() : platform::alltrim(platform::textOf(*chosen));
    if (!typed.empty()) {
        key = platform::upper(typed).substr(0, frame::kSourceKeyWidth);
    }
}

TypedKeyReportScreen::TypedKeyReportScreen(core::Session& session)
    : frame::ReportScreen(
          session,
          frame::FrameDates{.opening = core::ReportRange::MonthToDate, .all = core::kAllBegin1980}) {}

bool TypedKeyReportScreen::setSalesId(std::string_view typed) {
    return typeUpper(m_salesId, typed, kSalesIdWidth);
}

bool TypedKeyReportScreen::setAdvert(std::string_view typed) {
    return typeUpper(m_advert, typed, frame::kSourceKeyWidth);
}

void TypedKeyReportScreen::lookUpSourceKey() {
    // The qualifier is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function.
    guarded([this] { sales::lookUpSourceKey(session(), m_advert); });
}

KeyedReportScreen::KeyedReportScreen(core::Session& session, bool exportBox)
    : frame::ReportScreen(
          session,
          frame::FrameDates{.opening = core::ReportRange::MonthToDate, .all = core::kAllBegin1980}, exportBox),
      m_picker(frame::BuildSKeyPickTables(session)) {}

KeyedReportScreen::~KeyedReportScreen() = default;

bool KeyedReportScreen::setSalesId(std::string_view typed) {
    return typeUpper(m_salesId, typed, kSalesIdWidth);
}

void KeyedReportScreen::setAllskeys(bool on) {
    // Stored before the picker opens, because selectSourceKeys returns at once while the flag is
    // set.
    m_allskeys = on;
    if (!on) {
        selectSourceKeys();
    }
}

void KeyedReportScreen::selectSourceKeys() {
    if (m_allskeys) {
        return;
    }
    guarded([this] { frame::selskeys(session(), *m_picker); });
}

std::string KeyedReportScreen::keysForRun() {
    m_advert = std::string(m_allskeys ? kAllBanner : kAssortedBanner);
    return core::sqlSource(m_picker->selectedTable());
}

}  // namespace quorvane::reports::sales
