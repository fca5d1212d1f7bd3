/*
 * Drives the component form and the catalog item form as real Qt windows inside a session and
 * compares the field contents, messages and stored rows that result. The fixture seeds a small
 * catalog and registers the views; a step function per form name then types and clicks while the
 * module that opened the form is running. The one test is a chain: the component added first turns
 * the listed SKU into a set, the catalog item screen then starts from that changed list row, and
 * the last step reopens the item just saved. Its blocks therefore cannot be reordered or run
 * alone.
 */
#include "inventory/ui/catalog_item_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/table_open.h"
#include "inventory/inventory_modules.h"
#include "inventory/sku_list.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;

class CatalogItemViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The base SetUp has to run first, because the installation and its data set are created on
    // top of it. SET1 goes in before C1, and the test relies on that order when it takes the first
    // stock record as its set.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
        platform::Database& data = *store().dataSet("maindata");
        for (const auto& [sku, description] :
             std::vector<std::pair<std::string, std::string>>{{"SET1", "Gift box"},
                                                              {"C1", "Cup one"}}) {
            appendRow(data, "skumast",
                      {{"sku", Value(sku)},
                       {"defaultdsc", Value(description)},
                       {"unlist", Value(platform::Decimal::parseOrThrow("4.25"))},
                       {"active", Value(true)}});
            // Both masters also get an item of the same number. No description is stored, which is
            // why the later check of the item map shows "SET1|" with nothing after the bar.
            appendRow(data, "skus", {{"item", Value(sku)}, {"sku", Value(sku)}});
        }
        // A second item for C1, so that an item number can lead to a master SKU with a different
        // name.
        appendRow(data, "skus", {{"item", Value("CUP-A")}, {"sku", Value("C1")}});
    }

    // Opens the table afresh under its own alias and returns a "key|other" text per row in the
    // order met, such as "C1|3" for a component and its quantity. The key is trimmed of its
    // padding; the other field is shown as display() gives it.
    std::vector<std::string> stored(const char* table, const char* key, const char* other) {
        auto t = store().dataSet("maindata")->open(*m_registry.find(table), "read");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::rtrim(t->get(key).text()) + "|" + t->get(other).display());
        }
        return out;
    }

    platform::QtScreens m_screens;
};

TEST_P(CatalogItemViewsTest, SetItNowThenAComponentThenACatalogItemThroughTheForms) {
    testing::SessionRig& rig = newDataSetSession();
    // From here on modules open the Qt forms registered in SetUp, so this must come before the
    // first run.
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerInventoryModules(s.modules);
    (void)openSkuTemp(s);
    platform::Table* masters = core::openedTable(s, "skumast", s.dataSet.datadir);
    ASSERT_NE(masters, nullptr);
    // The first record is SET1, and its row becomes the list's current row. The ADD call further
    // down names no set, so it works on this row.
    masters->goTop();
    (void)appendSkuTempRow(s, masters->record());

    testing::FormSteps steps(m_screens);
    // The step is stored before run() is called, since the form opens and closes within that call.
    steps["compskuae"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Component Sku");
        EXPECT_EQ(child<QLabel>(view, "lblItem").text().toStdString(), "Item");
        EXPECT_EQ(child<QLabel>(view, "lblSku").text().toStdString(), "Sku");
        EXPECT_EQ(child<QLabel>(view, "lblQuantity").text().toStdString(), "Quantity");
        EXPECT_EQ(child<QPushButton>(view, "cmdSelectItem").text().toStdString(), "Select Item");
        EXPECT_EQ(child<QLineEdit>(view, "txtQuantity").text().toStdString(), "1");
        // "cup" is typed in lower case and shows as "CUP". That is just the beginning of CUP-A,
        // yet after Return the form has found the item's master, C1 "Cup one".
        testing::typeInto(view, "txtItem", QStringLiteral("cup"));
        EXPECT_EQ(child<QLineEdit>(view, "txtItem").text().toStdString(), "CUP");
        QTest::keyClick(&child<QLineEdit>(view, "txtItem"), Qt::Key_Return);
        testing::typeInto(view, "txtQuantity", QStringLiteral("3"));
        EXPECT_EQ(child<QLineEdit>(view, "txtSku").text().toStdString(), "C1");
        EXPECT_EQ(child<QLineEdit>(view, "txtDescription").text().toStdString(), "Cup one");
        EXPECT_TRUE(testing::saveScreenshot(view, "compskuae"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    // SET1 is not flagged as a set yet, so the module asks first. The answer has to be queued
    // before the run that needs it.
    rig.ui.expectYesNo(std::string(kNotASetQuestion), true);
    EXPECT_TRUE(s.modules.run(s, "compskuae", {Value("ADD")}));
    EXPECT_EQ(stored("bom", "compsku", "qty"), std::vector<std::string>{"C1|3"});
    // The list row gains the "{SET} " prefix at once, without the list being built again.
    EXPECT_EQ(platform::rtrim(skutempTable(s)->get("defaultdsc").text()), "{SET} Gift box");

    // Choosing the component: only its quantity can be changed.
    steps["compskuae"] = [&](platform::FormView& view) {
        EXPECT_FALSE(child<QLineEdit>(view, "txtItem").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdSelectItem").isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtSku").text().toStdString(), "C1");
        EXPECT_EQ(child<QLineEdit>(view, "txtQuantity").text().toStdString(), "3");
        // Zero is refused and the form stays open for another try. A negative quantity is
        // accepted, so -5 replaces the stored 3.
        testing::typeInto(view, "txtQuantity", QStringLiteral("0"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        testing::typeInto(view, "txtQuantity", QStringLiteral("-5"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "compskuae", {Value("EDIT"), Value("C1")}));
    EXPECT_EQ(stored("bom", "compsku", "qty"), std::vector<std::string>{"C1|-5"});
    // One message in all: the 0 caused it, and the -5 that followed added none.
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(kQuantityNeededText)});
    // Without this the quantity message would still be counted in the next message check.
    rig.ui.clear();

    steps["skucatae"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Add/Edit 'Catalog' SKU's");
        EXPECT_EQ(child<QLabel>(view, "lblItem").text().toStdString(), "Item (SKU):");
        EXPECT_EQ(child<QLabel>(view, "lblSku").text().toStdString(), "Master SKU:");
        // The session has no version code set for the additional item, so its label stays hidden.
        // isVisibleTo asks about the label within the form, whether or not the form itself is on
        // screen.
        EXPECT_FALSE(child<QLabel>(view, "lblItem_addtl").isVisibleTo(&view));
        for (const char* name : {"cmdSave", "cmdCancel"}) {
            EXPECT_EQ(child<QPushButton>(view, name).statusTip().toStdString(), "Close screen.");
            EXPECT_TRUE(child<QPushButton>(view, name).text().isEmpty());
        }
        EXPECT_EQ(child<QLineEdit>(view, "txtSku").text().toStdString(), "SET1");
        // The description carries the prefix written by the component step, so it comes from the
        // list row; the price 4.25 is the master's unlist.
        EXPECT_EQ(child<QLineEdit>(view, "txtDesc").text().toStdString(), "{SET} Gift box");
        EXPECT_EQ(child<QLineEdit>(view, "txtCat_unlist").text().toStdString(), "4.25");
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive").isChecked());
        // A number on file is refused and the screen stays with the cursor on it.
        testing::typeInto(view, "txtItem", QStringLiteral("cup-a"));
        // CUP-A belongs to C1, not to SET1: an item number may occur once across all masters.
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        EXPECT_TRUE(child<QLineEdit>(view, "txtItem").hasFocus());
        testing::typeInto(view, "txtItem", QStringLiteral("gift-2"));
        testing::typeInto(view, "txtDesc", QStringLiteral("Gift box, blue"));
        EXPECT_TRUE(testing::saveScreenshot(view, "skucatae"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "skucatae", {Value("ADD"), Value("SET1")}));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(kItemExistsText)});
    EXPECT_EQ(stored("skus", "item", "descrip"),
              (std::vector<std::string>{"SET1|", "C1|", "CUP-A|", "GIFT-2|Gift box, blue"}));

    // EDIT: the number cannot be changed.
    steps["skucatae"] = [&](platform::FormView& view) {
        EXPECT_FALSE(child<QLineEdit>(view, "txtItem").isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtItem").text().toStdString(), "GIFT-2");
        // The question is answered No first, and Escape leaves the form open; then Yes, and Cancel
        // closes it. Each answer is queued just before the key or click that asks for it.
        rig.ui.expectYesNo(std::string(kCatalogCancelQuestion), false);
        QTest::keyClick(&child<QLineEdit>(view, "txtDesc"), Qt::Key_Escape);
        EXPECT_TRUE(view.isVisible());
        rig.ui.expectYesNo(std::string(kCatalogCancelQuestion), true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
    };
    // The module reports true although the edit was cancelled, so this result does not tell
    // whether anything was saved.
    EXPECT_TRUE(s.modules.run(s, "skucatae", {Value("EDIT"), Value("GIFT-2")}));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // An empty list here shows that the queued questions were really asked.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

// TEST_P bodies run only for instantiated parameters; this supplies the engines.
QUORVANE_INSTANTIATE_ENGINES(CatalogItemViewsTest);

}  // namespace
}  // namespace quorvane::inventory
