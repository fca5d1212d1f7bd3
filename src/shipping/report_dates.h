#pragma once

#include "core/date_pickers.h"
#include "core/session.h"
#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::shipping {

/// The date-range choice of a shipping screen: the named range and its begin and end
/// dates. Typing or picking a date makes the range "Custom"; "All" begins at `allBegin`.
class ReportDates {
public:
    ReportDates(core::Session& session, core::ReportRange range, platform::Date allBegin)
        : m_session(session), m_allBegin(allBegin) {
        choose(range);
    }

    platform::Date begin() const { return m_begin; }
    platform::Date end() const { return m_end; }
    core::ReportRange range() const { return m_range; }

    void choose(core::ReportRange range) {
        m_range = range;
        const core::DateRange dates =
            core::reportRange(range, m_session.clock().today(), {m_begin, m_end}, m_allBegin);
        m_begin = dates.begin;
        m_end = dates.end;
    }
    void setBegin(platform::Date date) {
        m_begin = date;
        m_range = core::ReportRange::Custom;
    }
    void setEnd(platform::Date date) {
        m_end = date;
        m_range = core::ReportRange::Custom;
    }
    /// "Start Date" / "End Date": the date picker on the date.
    void pickBegin() {
        core::dateselt(m_session, m_begin);
        m_range = core::ReportRange::Custom;
    }
    void pickEnd() {
        core::dateselt(m_session, m_end);
        m_range = core::ReportRange::Custom;
    }

private:
    core::Session& m_session;
    platform::Date m_allBegin;
    platform::Date m_begin;
    platform::Date m_end;
    core::ReportRange m_range = core::ReportRange::Today;
};

}  // namespace quorvane::shipping
