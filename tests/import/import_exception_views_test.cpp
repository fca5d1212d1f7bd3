/*
 * Drives the import exception forms as real Qt widgets, through scripted steps that run while a
 * form is open. Each test starts a session bound to the fixture's Qt screens, registers a step
 * under a form's name, then calls the import function that opens that form. The step checks and
 * clicks child widgets, and the test asserts on what came back afterwards.
 */
#include "import/ui/import_exception_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "import/import_exceptions.h"
#include "import/importer_support.h"
#include "support/data_set_screen_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;

class ImportExceptionViewsTest : public QtTestApplication, public DataSetScreenTest {
protected:
    // The override replaces the base version, so the data set setup has to be called explicitly
    // before the views are registered.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        import::registerImportExceptionViews(m_screens);
    }
    // Tests use this instead of begin() so that the context points at m_screens, the same object
    // that holds the registered views and receives the FormSteps.
    core::Session& beginOnQt() {
        core::Session& s = begin();
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    platform::QtScreens m_screens;
};

TEST_P(ImportExceptionViewsTest, TheReportFormShowsItsTextsAndRunsWithoutPendingOrders) {
    appendRow(data(), "import_exceptions_orders",
              {{"ordernum", Value(int64_t{5})},
               {"refno", Value("R5")},
               {"impdate", Value(Date(2024, 3, 5))}});
    appendRow(data(), "import_exceptions_items",
              {{"ordernum", Value(int64_t{5})}, {"sku", Value("MUG")}});
    // Order 900 carries the same date as the exception order, so the date range cannot be what
    // drops it; only its pending flag sets it apart.
    appendRow(data(), "cust", {{"custnum", Value(int64_t{1})}});
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{900})},
               {"custnum", Value(int64_t{1})},
               {"pending", Value(true)},
               {"createdate", Value(Date(2024, 3, 5))}});
    appendRow(data(), "items", {{"ordernum", Value(int64_t{900})}, {"item", Value("CAP")}});
    core::Session& s = beginOnQt();
    FormSteps steps(m_screens);
    // Filled inside the step and compared after the call. If the step never ran, it would stay
    // empty and the final comparison would fail.
    std::vector<std::string> rows;
    steps["import_exceptions_orders_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import  Exceptions Orders Report");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        auto& range = child<QComboBox>(view, "cboDateRange");
        EXPECT_EQ(range.count(), 15);
        EXPECT_EQ(range.currentText().toStdString(), "Today");
        EXPECT_EQ(range.toolTip().toStdString(), "Import Date Range");
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "03/05/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").toolTip().toStdString(),
                  "\"Beginning Import Date\"");
        EXPECT_EQ(child<QPushButton>(view, "cmdEndDate").toolTip().toStdString(),
                  "\"Ending Import Date\"");
        auto& pending = child<QCheckBox>(view, "chkIncludePending");
        EXPECT_EQ(pending.text().toStdString(), "Include Pending Orders");
        EXPECT_TRUE(pending.isChecked());
        // The box starts checked, so one click clears it, and the model must already reflect that
        // before the preview runs.
        pending.click();
        auto& model = dynamic_cast<import::ImportExceptionsOrdersReport&>(view.model());
        EXPECT_FALSE(model.includePending());
        child<QPushButton>(view, "cmdPreview").click();
        rows = model.lastRows();
        child<QPushButton>(view, "cmdExit").click();
    };
    // The answer is queued before the call, because the question comes up while the call is
    // running.
    ui().expectYesNo(std::string(import::kPrintExceptionsQuestion), true);
    import::l_import_exceptions(s, 1);
    // One row remains, R5 with MUG; CAP from pending order 900 is left out.
    EXPECT_EQ(rows, std::vector<std::string>{"R5|MUG|"});
    finish();
}

TEST_P(ImportExceptionViewsTest, TheFileTypeWindowAnswersTheOptionClicked) {
    core::Session& s = beginOnQt();
    FormSteps steps(m_screens);
    steps["select_file_type"] = [&](platform::FormView& view) {
        EXPECT_TRUE(view.windowTitle().isEmpty());
        EXPECT_TRUE(child<QRadioButton>(view, "optFileType1").isChecked());
        EXPECT_EQ(child<QRadioButton>(view, "optFileType4").text().toStdString(), "Tab Delimited");
        // Option 1 is preselected, so choosing option 3 shows that the result follows the click
        // and not the default.
        child<QRadioButton>(view, "optFileType3").click();
        child<QPushButton>(view, "cmdContinue").click();
    };
    EXPECT_EQ(import::select_file_type(s), "CSV");
    finish();
}

// TEST_P bodies run only for instantiated parameters, so every test on this fixture depends on
// this line.
QUORVANE_INSTANTIATE_ENGINES(ImportExceptionViewsTest);

}  // namespace
}  // namespace quorvane::testing
