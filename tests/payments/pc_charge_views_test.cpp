/*
 * Checks the Qt views of the wait form and the user name box against their models. Input goes in
 * through the widgets or as a file in the folder, and the result is read from the model and from
 * the exchange the model was given. The views show and close for real, so the Qt application of
 * the base class must exist first.
 */
#include "card_processors/ui/pc_charge_wait_view.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "payments/ui/pc_charge_user_view.h"
#include "platform/ui/scripted_ui.h"
#include "support/bare_session.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;

// The application base comes first, so it is built before any widget and destroyed after the
// members.
class PcChargeViewsTest : public QtTestApplication, public ::testing::Test {
protected:
    PcChargeViewsTest() {
        m_exchange.folder = m_bare.folder().string();
        m_exchange.userName = "PCUSER1";
    }
    fs::path answer() const { return m_bare.folder() / "PCUSER1.out"; }

    platform::ScriptedUi m_ui;
    platform::ScriptedScreens m_screens;
    BareSession m_bare{m_ui, m_screens};
    cp::PcChargeExchange m_exchange;
};

TEST_F(PcChargeViewsTest, TimerClosesTheWaitOnceTheAnswerIsWhole) {
    cp::PcChargeWait model(m_bare.session(), m_exchange);
    cp::PcChargeWaitView view(model);
    EXPECT_EQ(child<QLabel>(view, "lblTitle").text(),
              QStringLiteral("Processing Batch - Waiting for the Answer File"));
    EXPECT_TRUE(view.windowTitle().isEmpty());
    // The file arrives while the view is waiting, so the view's own timer has to find it; 128
    // bytes count as a whole answer.
    QTimer::singleShot(
        100, [this] { std::ofstream(answer(), std::ios::binary) << std::string(128, 'x'); });
    view.show();
    // qWaitFor() keeps the event loop running, without which neither timer would fire.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.closed(); }, 5000));
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_TRUE(m_exchange.answerFileFound);
    EXPECT_FALSE(m_exchange.escapePressed);
    EXPECT_EQ(child<QLabel>(view, "lblElapsed").text(), QStringLiteral("00:00:00"));
}

TEST_F(PcChargeViewsTest, EscapeAsksAndTheCloseBoxEndsWithoutFlags) {
    {
        cp::PcChargeWait model(m_bare.session(), m_exchange);
        cp::PcChargeWaitView view(model);
        view.show();
        m_ui.expectYesNo("Exit anyway? ", true);
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_TRUE(model.closed());
        EXPECT_TRUE(m_exchange.escapePressed);
    }
    // Cleared because both halves share one exchange; otherwise the flag from Escape would fail
    // the second half.
    m_exchange.escapePressed = false;
    cp::PcChargeWait model(m_bare.session(), m_exchange);
    cp::PcChargeWaitView view(model);
    view.show();
    // No question is queued, so closing by the box must not ask.
    view.close();
    EXPECT_TRUE(model.closed());
    EXPECT_FALSE(m_exchange.escapePressed);
    EXPECT_FALSE(m_exchange.answerFileFound);
    EXPECT_EQ(m_ui.remainingExpectations(), std::vector<std::string>{});
}

TEST_F(PcChargeViewsTest, UserNameBoxTakesFifteenCharacters) {
    payments::PcChargeUserEntry model("");
    payments::PcChargeUserEntryView view(model);
    view.show();
    typeInto(view, "txtPcchUname", QStringLiteral("STATION-NUMBER-TWELVE"));
    // 21 characters are typed and the first 15 stay.
    EXPECT_EQ(model.name(), "STATION-NUMBER-");
    child<QPushButton>(view, "cmdOk").click();
    EXPECT_TRUE(model.accepted());
    EXPECT_TRUE(model.closed());
}

}  // namespace
}  // namespace quorvane::testing
