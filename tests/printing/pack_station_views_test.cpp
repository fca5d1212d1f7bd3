/*
 * Drives the packing station windows as a user would, finding widgets by object name, typing and
 * clicking, then checking both the widget text and the model behind the view. Each test takes a
 * session, builds a model on it, then a view on that model, and ends with finish(). What a click
 * does beyond the window is read back through the fixture: messages, opened forms, printed layouts
 * and stored order fields.
 */
#include "printing/ui/pack_station_views.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "printing/pack_station_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

// The Qt base is listed first, so it is constructed before the station fixture and destroyed after
// it.
class PackStationViewTest : public QtTestApplication, public PackStationTest {};

TEST_P(PackStationViewTest, TheNumberFieldRefusesAndOpensByEnterAndStartsAgainAtZero) {
    core::Session& s = station();
    printing::Pickstat model(s);
    printing::PickstatView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Packing Station Processing:  Enter Order No."));
    auto& number = child<QLineEdit>(view, "txtOrderNo");
    EXPECT_EQ(number.text(), QStringLiteral("0"));
    EXPECT_EQ(number.selectedText(), QStringLiteral("0"));

    // Typing replaces the selected "0", so the field holds 999 without being cleared first.
    QTest::keyClicks(&number, QStringLiteral("999"));
    QTest::keyClick(&number, Qt::Key_Return);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"This order no. was not found in the ORDERS table."});
    EXPECT_EQ(number.text(), QStringLiteral("0"));
    EXPECT_EQ(number.selectedText(), QStringLiteral("0"));

    // The expectation has to be in place before the click that opens the order form; its handler
    // leaves the form without printing.
    screens().expectForm<printing::Oosorder>([](printing::Oosorder& order) {
        EXPECT_EQ(order.ordernum(), kPacked);
        order.exit();
    });
    QTest::keyClicks(&number, QString::number(kPacked));
    child<QPushButton>(view, "cmdContinue").click();
    EXPECT_EQ(number.text(), QStringLiteral("0"));
    child<QPushButton>(view, "cmdExit").click();
    EXPECT_TRUE(model.closed());
    finish();
}

TEST_P(PackStationViewTest, TheSelectedOrderShowsItsFieldsAndPrintsWithTheChosenGiftPlace) {
    core::Session& s = station();
    // The settings and the order's working data must exist before the model is built, hence ASSERT
    // rather than EXPECT.
    ASSERT_TRUE(printing::openPackStationSettings(s));
    ASSERT_TRUE(printing::buildTmpoos(s, kPacked));
    printing::Oosorder model(s);
    printing::OosorderView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Selected Order"));
    EXPECT_EQ(child<QLineEdit>(view, "txtLastName").text(), QStringLiteral("BAKER"));
    EXPECT_EQ(child<QLineEdit>(view, "txtOrderTotal").text(), QStringLiteral("42.50"));
    EXPECT_EQ(child<QLineEdit>(view, "txtOrderDate").text(), QStringLiteral("03/01/2024"));
    EXPECT_TRUE(child<QRadioButton>(view, "optPackingSlip").isChecked());
    child<QRadioButton>(view, "optBoth").click();
    EXPECT_EQ(model.giftMessageLocation(), printing::GiftMessageLocation::Both);
    child<QPushButton>(view, "cmdPrintSlip").click();
    // Both gives two layouts from one click, the slip before the gift card, and printing also
    // closes the model without an Exit click.
    EXPECT_EQ(layouts(), (std::vector<std::string>{"packslp1", "giftcard"}));
    EXPECT_TRUE(model.closed());
    EXPECT_EQ(orderField(kPacked, "packslpid").text(), "PKR");
    finish();
}

TEST_P(PackStationViewTest, ThePackerListSwitchesByDoubleClickAndEnter) {
    for (const char* id : {"AMY", "BOB"}) {
        appendRow(data(), "packer", {{"packer", Value(id)}, {"packname", Value("Name")}});
    }
    core::Session& s = station();
    printing::PackerProd model(s);
    printing::PackerProdView view(model);
    view.show();
    auto& list = child<QListWidget>(view, "lstPackers");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("No    AMY    Name"));
    const QRect first = list.visualItemRect(list.item(0));
    // A single click must not switch the row: if it did, the double click would turn Yes back to
    // No.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Yes   AMY    Name"));
    list.setFocus();
    list.setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Yes   BOB    Name"));
    // Both rows are chosen by now, so the filter hides neither. Clearing them while it is on
    // empties the list at once, 2 to 0.
    child<QCheckBox>(view, "chkOnlySelected").click();
    EXPECT_EQ(list.count(), 2);
    child<QPushButton>(view, "cmdAllNo").click();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text(), QStringLiteral("03/05/2024"));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PackStationViewTest);

}  // namespace
}  // namespace quorvane::testing
