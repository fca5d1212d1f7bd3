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
        : ReportDates(session, range, core::AllRangeRule{allBegin}) {}
    /// The dates of a screen whose "All" row follows `all`.
    ReportDates(core::Session& session, core::ReportRange range, const core::AllRangeRule& all)
        : m_session(session), m_all(all) {
        choose(range);
    }
    /// The dates as given, under the range's name (no rule applied).
    ReportDates(core::Session& session, core::ReportRange range, const core::AllRangeRule& all,
                platform::Date begin, platform::Date end)
        : m_session(session), m_all(all), m_begin(begin), m_end(end), m_range(range) {}

    platform::Date begin() const { return m_begin; }
    platform::Date end() const { return m_end; }
    core::ReportRange range() const { return m_range; }

    void choose(core::ReportRange range) {
        m_range = range;
        const core::DateRange dates =
            core::reportRange(range, m_session.clock().today(), {m_begin, m_end}, m_all);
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
    /// Both dates set by a run's own rule (an archive pass filling empty dates); the range
    /// keeps its name.
    void fill(platform::Date begin, platform::Date end) {
        m_begin = begin;
        m_end = end;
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
    core::AllRangeRule m_all;
    platform::Date m_begin;
    platform::Date m_end;
    core::ReportRange m_range = core::ReportRange::Today;
};

}  // namespace quorvane::shipping
