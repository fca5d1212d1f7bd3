/*
 * Runs the label dialog as a real Qt form and checks that what is typed and clicked there reaches
 * the printed report. A test prepares a session with one marked prospect and sets
 * m_screens.onShown, then calls prtlabs(), which shows the form and so triggers the callback that
 * finds widgets by object name and operates them. The outcome is read from the requests recorded
 * by the rig's report service.
 */
#include "printing/ui/label_views.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/labels.h"
#include "support/data_set_screen_fixture.h"
#include "support/qt_support.h"

namespace quorvane::printing {
namespace {

using platform::Value;
using testing::child;

class LabelViewsTest : public testing::QtTestApplication, public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because the customer row below goes into the data set it
        // prepares.
        DataSetScreenTest::SetUp();
        addLabelViews(m_screens);
        appendRow(
            data(), "cust",
            {{"custnum", Value(1)}, {"lastname", Value("Adams")}, {"firstname", Value("Ann")}});
    }

    core::Session& start() {
        core::Session& s = begin();
        // The context is given the address of the fixture's own screens, so forms opened by
        // prtlabs() come up as the Qt views registered in SetUp.
        m_rig->context->setScreens(&m_screens);
        s.setMemvar("prospectsororders", Value("Prospects"));
        auto srchtemp = platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("srchtemp"), "srchtemp");
        platform::Record row(srchtemp->schema());
        row.set("custnum", Value(1));
        row.set("selected", Value("Yes"));
        (void)srchtemp->append(row);
        // The session takes ownership of the work table here, so srchtemp must not be used after
        // this line.
        s.addArea(std::move(srchtemp));
        return s;
    }

    platform::QtScreens m_screens;
};

TEST_P(LabelViewsTest, TheDialogOpensOn5164AndPrintsWhatWasChosen) {
    core::Session& s = start();
    // The callback has to be set before prtlabs() is called, since the form is shown and answered
    // inside that call.
    m_screens.onShown = [&](platform::FormView& view) {
        auto& sheets = child<QComboBox>(view, "cboLabform");
        EXPECT_EQ(sheets.count(), 6);
        EXPECT_EQ(sheets.currentText().toStdString(), "Avery Label 5164");
        EXPECT_EQ(sheets.itemText(5).toStdString(), "Dot Martix-one column(4145)");
        auto& used = child<QSpinBox>(view, "spnNumtoskip");
        EXPECT_EQ(used.value(), 0);
        EXPECT_EQ(used.minimum(), 0);
        used.setValue(2);
        // Index 1 is the second of the six sheets and comes out as layout "odr5161" in the report
        // below.
        sheets.setCurrentIndex(1);
        QTest::mouseClick(&child<QCheckBox>(view, "chkPrinttwolabels"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdPrint"), Qt::LeftButton);
    };
    ui().expectYesNo(std::string(kSendLabelsQuestion), true);
    EXPECT_EQ(prtlabs(s), 0);
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const platform::RecordedReport& r = m_rig->reports.requests().front();
    EXPECT_EQ(r.layout, "odr5161");
    EXPECT_EQ(r.records.size(), 4u);  // two used positions, the label twice
    finish();
}

TEST_P(LabelViewsTest, EscapeCancelsTheLabels) {
    core::Session& s = start();
    m_screens.onShown = [&](platform::FormView& view) {
        // The key goes to the number field, not to the form, so this also shows that the spin box
        // does not swallow Escape.
        QTest::keyClick(&child<QSpinBox>(view, "spnNumtoskip"), Qt::Key_Escape);
    };
    EXPECT_EQ(prtlabs(s), 0);
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(LabelViewsTest);

}  // namespace
}  // namespace quorvane::printing
