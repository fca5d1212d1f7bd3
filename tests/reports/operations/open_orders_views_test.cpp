// The Open Orders and Back Order screens on Qt, off screen, opened through their modules as
// the Reports panel's buttons open them: their opening criteria and the controls bound to
// the screen models.
#include "reports/operations/ui/back_orders_views.h"
#include "reports/operations/ui/open_orders_views.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "reports/operations/order_reports_support.h"
#include "support/pdf_instead.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using Rows = std::vector<std::string>;

// Test cases here either drive a screen through its Qt form, after openOnQt(), or drive its model
// directly and print the result, through onPaper(). Both start from the data set and session
// helpers of OrderReportTest.
class OpenOrdersViewsTest : public QtTestApplication, public OrderReportTest {
protected:
    // Registers the views of both screens before the context is pointed at m_screens, so a module
    // run on the returned session finds its form there. A test then scripts the form with
    // FormSteps on the same m_screens.
    core::Session& openOnQt() {
        core::Session& s = open();
        reports::operations::registerOpenOrdersViews(m_screens);
        reports::operations::registerBackOrdersViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    // Belongs to the fixture because the context is given its address, so it has to outlive the
    // module runs of a test.
    platform::QtScreens m_screens;

    /// The text of the PDF `print` writes through the layouts of `s`.
    template <class Print>
    std::string onPaper(core::Session& s, const char* name, Print&& print) {
        const std::filesystem::path pdf = std::filesystem::path(s.dataSet.tempdir) / name;
        PdfInstead service(s.context().reportLayouts(), ui(), pdf.string());
        // The context takes a pointer to the local service, so `print` has to run between this
        // line and the one that puts the recording service back.
        m_rig->context->setReports(&service);
        print();
        // Puts the recording service back before `service` goes out of scope, otherwise the
        // context would be left with a dangling pointer.
        m_rig->context->setReports(&m_rig->reports);
        // A report that finds no data shows a message instead of printing, so an unexpected
        // message is reported here before the PDF is read.
        EXPECT_EQ(messages(), Rows{});
        int status = 0;
        const std::string text = pdfText(pdf, status);
        EXPECT_EQ(status, 0) << text;
        return text;
    }
};

// Searches for plain substrings, so neither the order nor the position on the page is tested.
// EXPECT lets one run list every missing piece, with the whole text beside it.
void expectAll(const std::string& text, const std::vector<const char*>& expected) {
    for (const char* piece : expected) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    }
}

TEST_P(OpenOrdersViewsTest, TheOpenOrdersScreenKeyed) {
    // A processed order whose slip is printed and which is not shipped.
    setOrder(2010, {{"psprtdate", platform::Value(platform::Date(2024, 3, 1))},
                    {"fxshipdate", platform::Value(platform::Date())},
                    {"psbatchnum", platform::Value(int64_t{4})}});
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    // Stores the script under the form's lower-case name. It runs while the module below has the
    // form open, so its last click has to be Exit.
    steps["openodrs"] = [&](platform::FormView& view) {
        EXPECT_TRUE(view.windowTitle().isEmpty());
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Open Orders Report");
        // The blank date box may still show the slashes of its mask, so they are removed before
        // testing for empty.
        EXPECT_TRUE(child<QLineEdit>(view, "txtBegDate").text().trimmed().remove('/').isEmpty());
        // The end date starts as the fixture's today, 03/05/2024.
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/05/2024");
        EXPECT_TRUE(child<QRadioButton>(view, "optInclude2").isChecked());
        EXPECT_EQ(child<QRadioButton>(view, "optInclude1").text().toStdString(),
                  "No packing slip printed");
        EXPECT_FALSE(child<QCheckBox>(view, "chkSummOnly").isChecked());
        child<QCheckBox>(view, "chkSummOnly").click();
        child<QPushButton>(view, "cmdPreview").click();
        // The archived years were read from 1980 on: the box shows it.
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "01/01/1980");
        // Choosing one option must clear the other, which shows that both buttons follow a single
        // value in the model.
        child<QRadioButton>(view, "optInclude1").click();
        EXPECT_FALSE(child<QRadioButton>(view, "optInclude2").isChecked());
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "OpenOdrs"));
    // ASSERT rather than EXPECT, because the next checks index the first request.
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_TRUE(m_rig->reports.requests()[0].summaryOnly);
    // The run holds one row, its fields joined by a bar: batch 4 and order 2010 give "4|2010".
    EXPECT_EQ(runLines(m_rig->reports.requests()[0], {"psbatchnum", "ordernum"}), Rows{"4|2010"});
    finish();
}

TEST_P(OpenOrdersViewsTest, TheBackOrderScreenKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["bkodrrep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Back Order Report");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Backorder Report");
        EXPECT_TRUE(child<QRadioButton>(view, "optSortCustomer").isChecked());
        EXPECT_TRUE(child<QRadioButton>(view, "optDetail").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkInclReleased").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkInclProcessed").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkInclShipped").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkInclPending").isChecked());
        // Typed in lower case on purpose: the box must show the upper-case form that the model
        // keeps.
        typeInto(view, "txtSalesId", QStringLiteral("xy"));
        EXPECT_EQ(child<QLineEdit>(view, "txtSalesId").text().toStdString(), "XY");
        child<QCheckBox>(view, "chkInclProcessed").click();
        child<QCheckBox>(view, "chkInclShipped").click();
        child<QRadioButton>(view, "optSortItem").click();
        EXPECT_FALSE(child<QRadioButton>(view, "optSortCustomer").isChecked());
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "bkodrrep"));
    // Sales ID "XY" finds no back order of the fixture.
    EXPECT_EQ(messages(), Rows{"No matching data found."});
    // With no matching rows the preview stops at the message, and no report request is recorded.
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

// The layouts on paper: the open orders by print batch; the back orders under their
// customer with two-digit years, the range and the number of orders.
TEST_P(OpenOrdersViewsTest, TheLayoutsOnPaper) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    setOrder(2010, {{"psprtdate", platform::Value(platform::Date(2024, 3, 1))},
                    {"fxshipdate", platform::Value(platform::Date())},
                    {"psbatchnum", platform::Value(int64_t{4})}});
    core::Session& s = open();
    reports::operations::registerOpenOrdersLayouts(s.context().reportLayouts());
    reports::operations::registerBackOrdersLayouts(s.context().reportLayouts());
    // This local hides the fixture's open() for the rest of the body, so the session has to be
    // opened above it.
    reports::operations::OpenOrdersScreen open(s);
    // Nothing is set on the screen, so the range printed is the default one: a blank beginning
    // read as 01/01/1980, up to today.
    expectAll(onPaper(s, "open.pdf", [&] { open.preview(); }),
              {"Open Orders Report", "PS was printed but order was not shipped",
               "From 01/01/1980 To 03/05/2024", "Print Batch: 4", "2010", "Cole"});
    reports::operations::BackOrdersScreen back(s);
    // Both choices start off, as the keyed test shows, so a back order already processed and
    // shipped needs them switched on to appear.
    back.setInclprocessed(true);
    back.setInclshipped(true);
    expectAll(onPaper(s, "back.pdf", [&] { back.preview(); }),
              {"Backorder Report", "From 01/01/80 To 03/05/24", "Orders: 1", "03/01/24",
               "Customer 3 Cole", "B200"});
    finish();
}

// TEST_P bodies run only when instantiated; this line creates the runs of the suite over the store
// engines.
QUORVANE_INSTANTIATE_ENGINES(OpenOrdersViewsTest);

}  // namespace
}  // namespace quorvane::testing
