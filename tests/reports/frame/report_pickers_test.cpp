// "Start Date" and "End Date" of the two frame styles: a launcher's criterion takes the
// picked date on OK and keeps its own on Cancel; a screen's property takes the date the
// picker showed last; either way the range becomes "Custom".
#include <gtest/gtest.h>

#include <optional>

#include "core/date_pickers.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "reports/frame/report_frame.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using reports::frame::PickerStyle;

class PickedDates : public reports::frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "test_picked_dates";
    std::string_view formName() const override { return kFormName; }

    PickedDates(core::Session& session, PickerStyle style)
        : ReportScreen(session, reports::frame::FrameDates{.opening = core::ReportRange::Today,
                                                           .all = core::kAllBegin1980}) {
        setPickerStyle(style);
    }

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output) override { return std::nullopt; }
};

class ReportPickersTest : public DataSetScreenTest {};

TEST_P(ReportPickersTest, PickedDatesByStyle) {
    core::Session& s = begin();
    for (PickerStyle style : {PickerStyle::Launcher, PickerStyle::Screen}) {
        SCOPED_TRACE(style == PickerStyle::Launcher ? "launcher" : "screen");
        s.setMemvar("selectdate", platform::Value(Date(1999, 1, 1)));
        PickedDates screen(s, style);
        EXPECT_EQ(screen.pickerStyle(), style);
        screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
            picker.setDate(Date(2024, 2, 1));
            picker.ok();
        });
        screen.pickBegdate();
        screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
            picker.plusKey();
            picker.cancel();
        });
        screen.pickEnddate();
        // The chosen begin date, the old end date, and "Custom".
        EXPECT_EQ(screen.begdate(), Date(2024, 2, 1));
        EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
        EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ReportPickersTest);

}  // namespace
}  // namespace quorvane::testing
