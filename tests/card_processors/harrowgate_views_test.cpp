// The dialog hg_options on the screen (offscreen): its caption, question, FTP box and PGP
// note, and what OK, Cancel and Escape leave in its flags.

#include "card_processors/ui/hg_options_view.h"

#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;

// Each test puts a view on a model built from two flags, works it through its child widgets or a
// key press, then reads the outcome from the model. The first flag picks the Create or Process
// question, the second shows or hides the PGP note. The model is declared before the view, so it
// outlives the view that refers to it.
class HgOptionsViewTest : public QtTestApplication, public ::testing::Test {};

TEST_F(HgOptionsViewTest, TheRequestFormAsksToCreateAndOkKeepsTheFtpChoice) {
    cp::HgOptions model(false, true);
    cp::HgOptionsView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Harrowgate Options"));
    EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(child<QLabel>(view, "lblQuestion").text(), QStringLiteral("Create Harrowgate File?"));
    QCheckBox& ftp = child<QCheckBox>(view, "chkFtp");
    EXPECT_EQ(ftp.text(), QStringLiteral("FTP Harrowgate file"));
    EXPECT_TRUE(ftp.isChecked());
    EXPECT_TRUE(child<QLabel>(view, "lblPgp").isVisible());
    EXPECT_EQ(child<QLabel>(view, "lblPgp").text(), QStringLiteral("(with PGP)"));
    // The box starts checked, so one click clears it, and the model follows at once, before OK is
    // pressed.
    ftp.click();
    EXPECT_FALSE(model.lftp());
    child<QPushButton>(view, "cmdOk").click();
    EXPECT_TRUE(model.closed());
    EXPECT_TRUE(model.lcontinue());
    EXPECT_FALSE(model.lftp());
    EXPECT_FALSE(view.isVisible());
}

TEST_F(HgOptionsViewTest, TheBillingFormHidesThePgpNoteAndCancelClearsContinue) {
    cp::HgOptions model(false, false);
    cp::HgOptionsView view(model);
    view.show();
    // A child widget counts as visible only once its window is shown, so without show() this check
    // would pass for the wrong reason.
    EXPECT_FALSE(child<QLabel>(view, "lblPgp").isVisible());
    child<QPushButton>(view, "cmdCancel").click();
    EXPECT_TRUE(model.closed());
    EXPECT_FALSE(model.lcontinue());
}

TEST_F(HgOptionsViewTest, TheResponseFormAsksToProcessAndEscapeCancels) {
    cp::HgOptions model(true, true);
    cp::HgOptionsView view(model);
    view.show();
    EXPECT_EQ(child<QLabel>(view, "lblQuestion").text(),
              QStringLiteral("Process Harrowgate File?"));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(model.closed());
    EXPECT_FALSE(model.lcontinue());
    // Escape clears only the continue flag; the FTP choice keeps its starting value.
    EXPECT_TRUE(model.lftp());
}

}  // namespace
}  // namespace quorvane::testing
