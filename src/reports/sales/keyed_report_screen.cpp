#include "reports/sales/keyed_report_screen.h"

#include "core/session.h"
#include "core/two_list_picker.h"
#include "core/work_selections.h"
#include "platform/store/value.h"
#include "reports/frame/source_key_picker.h"

namespace quorvane::reports::sales {

KeyedReportScreen::KeyedReportScreen(core::Session& session, bool exportBox)
    : frame::ReportScreen(
          session,
          frame::FrameDates{.opening = core::ReportRange::MonthToDate, .all = core::kAllBegin1980}, exportBox),
      m_picker(frame::BuildSKeyPickTables(session)) {}

KeyedReportScreen::~KeyedReportScreen() = default;

bool KeyedReportScreen::setSalesId(std::string_view typed) {
    if (typed.size() > kSalesIdWidth) {
        return false;
    }
    m_salesId = platform::upper(typed);
    return true;
}

void KeyedReportScreen::setAllskeys(bool on) {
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
