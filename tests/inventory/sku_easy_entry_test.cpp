/*
 * Drives the short SKU entry screen in add and edit mode, from opening and typing through its side
 * windows to save or cancel, and then checks what was stored. Each test runs its body through
 * inEveryMode, and expectations branch on sqlMode() where the two kinds of storage differ. Edit
 * mode works on the session's current skumast record, so that record has to be positioned before
 * the screen is built. Questions, file dialogs and child windows are answered by scripts that must
 * be queued before the call that brings them up. Saved data is read back from the tables or the
 * server, not from the screen's own copy.
 */
#include "inventory/sku_easy_entry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "core/record_locks.h"
#include "core/table_open.h"
#include "customers/customer_comments.h"
#include "inventory/departments.h"
#include "inventory/inventory_modules.h"
#include "inventory/item_tables.h"
#include "inventory/item_map_fixture.h"
#include "inventory/sku_picture.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using inventory::SkuEasyEntry;
using inventory::SkuEasyMode;
using inventory::SkuPicture;
using platform::Decimal;
using platform::MessageKind;
using platform::Value;

/// Two departments (GIFTS before TOYS in the list) and three masters: TS100 of TOYS with a
/// bin location, NM1 flagged non-merchandise with a picture, KIT1 with a component.
class SkuEasyEntryTest : public ItemMapTest {
protected:
    void seed() override {
        // The stock records below use fields such as defaultdsc and possku, which the server table
        // gets only here, so this has to come before the first addRow.
        if (sqlMode()) {
            widenServerMasters();
        }
        // Only TS100 gets an item row; NM1 and KIT1 exist as stock records alone.
        addItem("TS100", "TS100", "T-shirt");
        addRow("skumast", {{"sku", Value("TS100")},
                           {"defaultdsc", Value("T-shirt")},
                           {"dept", Value("TOY")},
                           {"salesdept", Value("010")},
                           {"onhand", Value(7)},
                           {"reserved", Value(2)},
                           {"possku", Value("P-TS100")},
                           {"active", Value(true)}});
        // The department GONE has no subdept row. NM1 therefore opens without a selected
        // department, and its save is refused until one is chosen.
        addRow("skumast", {{"sku", Value("NM1")},
                           {"defaultdsc", Value("Gift wrap")},
                           {"dept", Value("GONE")},
                           {"nonmerch", Value(true)},
                           {"image", Value("/pictures/wrap.bmp")}});
        addRow("skumast", {{"sku", Value("KIT1")}, {"defaultdsc", Value("Kit")},
                           {"dept", Value("GFT")}, {"setsku", Value(true)}});
        // seed can run more than once within a test, but the data set's own tables carry over.
        // Without the guard a repeat would add a second lot row for TS100 and list each department
        // twice.
        if (!m_dataSeeded) {
            m_dataSeeded = true;
            appendRow(data(), "subdept",
                      {{"dept", Value("TOY")}, {"dept_desc", Value("TOYS")},
                       {"sale_dept", Value("010")}});
            // GIFTS is stored after TOYS but expected first on the screen, so the list has to be
            // sorted by name and not follow the order of the rows.
            appendRow(data(), "subdept",
                      {{"dept", Value("GFT")}, {"dept_desc", Value("GIFTS")},
                       {"sale_dept", Value("020")}});
            appendRow(data(), "itemlots",
                      {{"il_recno", Value(1)}, {"il_item", Value("TS100")},
                       {"il_lot", Value("A-12")}});
            // This one component is what makes KIT1 a kit. TS100 has none as a parent, which gives
            // the kit rule both of its cases.
            appendRow(data(), "bom", {{"parentsku", Value("KIT1")}, {"compsku", Value("TS100")}});
            appendRow(data(), "cust", {{"custnum", Value(7)}, {"lastname", Value("Smithson")}});
        }
    }

    /// The server's stock records with the further fields the screen shows and saves.
    void widenServerMasters() {
        const char* columns[] = {
            "defaultdsc VARCHAR(50)", "salesdept VARCHAR(50)", "possku VARCHAR(18)",
            "nonmerch BOOLEAN",       "image VARCHAR(150)",    "surcharge VARCHAR(18)",
            "uncost NUMERIC(7,2)",    "vendornum INTEGER",     "weight_lbs INTEGER",
            "weight_oz NUMERIC(10,2)", "ship_cost NUMERIC(7,2)", "itemnotes TEXT",
            "giftctflag BOOLEAN",     "setonly BOOLEAN",       "chgship BOOLEAN",
            "dropship BOOLEAN",       "shipalone BOOLEAN",     "shipsku BOOLEAN",
            "defaultqty INTEGER",     "entdate DATE",          "addeddate DATE",
            "sales_id VARCHAR(3)"};
        for (const char* column : columns) {
            std::string error;
            EXPECT_TRUE(m_server->execute(std::string("ALTER TABLE SKUMAST ADD COLUMN ") + column,
                                          {}, error))
                << error;
        }
    }

    /// A session as the wizard or the order form leaves it: the item tables, `subdept` and
    /// the department list, the item master's modules.
    core::Session& begin() {
        core::Session& s = session();
        core::OPENTABLE(s, "subdept", s.dataSet.datadir, core::ModeClause::SHARED);
        inventory::LoadDeptArr(s);
        inventory::registerInventoryModules(s.modules);
        return s;
    }
    // The call to session() is made for its side effect: m_rig must be set before its screens can
    // be handed out.
    platform::ScriptedScreens& screens() {
        session();
        return m_rig->screens;
    }
    /// Makes a master the session's current `skumast` record, as the callers of edit mode do.
    void makeCurrent(const std::string& sku) {
        platform::Table* skumast = session().area("skumast");
        ASSERT_NE(skumast, nullptr);
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            if (platform::rtrim(skumast->get("sku").text()) == sku) {
                return;
            }
        }
        FAIL() << "no master " << sku;
    }
    // Writes a real bitmap, since the picture window is expected to load it and not just to show
    // its path. The full path is returned; the screen shows only the file name.
    std::string picture(const std::string& name) {
        const std::filesystem::path file = m_dir.path() / name;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(20, 120, 200));
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
        return file.string();
    }
    std::vector<std::string> messages() { return ui().messages(MessageKind::Message); }
    /// The given fields of the data set's live rows whose key field holds the key: the
    /// tables that stay in the data set in SQL mode too.
    std::vector<std::vector<std::string>> dataSetRows(const std::string& table,
                                                      const std::string& keyField,
                                                      const Value& key,
                                                      const std::vector<std::string>& fields) {
        std::vector<std::vector<std::string>> rows;
        // Opened under a name of its own, so reading here does not move the record pointer of a
        // table the session has open.
        auto t = data().open(*m_registry.find(table), table + "_read");
        for (t->goTop(); !t->eof(); t->skip()) {
            // Comparing the displayed texts lets one function serve text and numeric keys, with
            // padding trimmed on both sides.
            if (platform::rtrim(t->get(keyField).display()) != platform::rtrim(key.display())) {
                continue;
            }
            std::vector<std::string> row;
            for (const std::string& field : fields) {
                row.push_back(t->get(field).display());
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // Belongs to the test object, and the framework creates a new one for each test. It therefore
    // lasts over the storage modes of one test but starts as false in the next.
    bool m_dataSeeded = false;
};

TEST_P(SkuEasyEntryTest, AddStartsWithTheDefaultsTheProposedCodeAndTheFirstDepartment) {
    inEveryMode([&] {
        begin();
        // The proposed code is trimmed and put into capitals, so "  ab-77 " becomes "AB-77".
        SkuEasyEntry screen(session(), SkuEasyMode::Add, "  ab-77 ");
        EXPECT_EQ(screen.text("sku"), "AB-77");
        EXPECT_TRUE(screen.skuEditable());
        for (const char* on : {"active", "taxable", "chgship"}) {
            EXPECT_TRUE(screen.flag(on)) << on;
        }
        for (const char* off : {"giftctflag", "nonmerch", "setsku", "shipsku"}) {
            EXPECT_FALSE(screen.flag(off)) << off;
        }
        // Read from the record copy, not as box text: the default quantity of 1 must be in what
        // will be saved.
        EXPECT_EQ(screen.copy().get("defaultqty").decimal(), Decimal(1));
        EXPECT_EQ(screen.text("unlist"), "0.00");
        EXPECT_EQ(screen.text("onhand"), "0");
        EXPECT_EQ(screen.departmentNames(), (std::vector<std::string>{"GIFTS", "TOYS"}));
        // An add starts on the first listed department, so a save without any choice files the SKU
        // under GIFTS.
        EXPECT_EQ(screen.departmentRow(), std::optional<size_t>(0));
        EXPECT_EQ(screen.imageButtonCaption(), "Add");
        EXPECT_TRUE(screen.inventoryEnabled());
        // An item number keyed past a SKU's width is not cut into another code.
        SkuEasyEntry tooLong(session(), SkuEasyMode::Add, "ABCDEFGHIJKLMNOPQRS");
        // 19 letters are one more than a SKU holds, and the proposal is dropped as a whole. The
        // next screen takes the full 18, which fixes the limit from both sides.
        EXPECT_EQ(tooLong.text("sku"), "");
        SkuEasyEntry widest(session(), SkuEasyMode::Add, "abcdefghijklmnopqr");
        EXPECT_EQ(widest.text("sku"), "ABCDEFGHIJKLMNOPQR");
    });
}

TEST_P(SkuEasyEntryTest, EditLoadsTheCurrentMasterItsBinLocationAndItsOwnDepartment) {
    // What the screen must show for one stock record; a department of nullopt means no row is
    // selected.
    struct Case {
        const char* sku;
        std::optional<size_t> department;
        const char* location;
        const char* caption;
    };
    inEveryMode([&] {
        begin();
        // TS100 is in TOYS, row 1, and KIT1 in GIFTS, row 0. NM1 is the one with an image path, so
        // only its button offers to view or edit.
        for (const Case& c : {Case{"TS100", 1, "A-12", "Add"},
                              Case{"NM1", std::nullopt, "", "View/Edit"},
                              Case{"KIT1", 0, "", "Add"}}) {
            SCOPED_TRACE(c.sku);
            // Must come before the screen is built, because no SKU is passed in: the screen loads
            // whatever record is current.
            makeCurrent(c.sku);
            SkuEasyEntry screen(session(), SkuEasyMode::Edit);
            EXPECT_EQ(screen.text("sku"), c.sku);
            EXPECT_FALSE(screen.skuEditable());
            // The code identifies the stored record, so in edit mode setText turns the new text
            // down in addition to the box being reported as not editable.
            EXPECT_FALSE(screen.setText("sku", "OTHER"));
            EXPECT_EQ(screen.departmentRow(), c.department);
            EXPECT_EQ(screen.text("il_lot"), c.location);
            EXPECT_EQ(screen.imageButtonCaption(), c.caption);
        }
        makeCurrent("TS100");
        SkuEasyEntry screen(session(), SkuEasyMode::Edit);
        EXPECT_EQ(screen.text("onhand"), "7");
        EXPECT_EQ(screen.text("defaultdsc"), "T-shirt");
    });
}

TEST_P(SkuEasyEntryTest, BoxesRefuseTextPastTheirLimitsAsTyped) {
    struct Case {
        const char* field;
        const char* typed;
        bool taken;
        const char* shown;  // what the box shows afterwards
    };
    // The order of the rows matters, as they all run on one screen: a refused text leaves the
    // value of the last accepted one. After 9999.99 is taken for unlist, both 10000 and 1.234 must
    // still show 9999.99. Limits are tried from both sides where it counts, such as 8 and 9 digits
    // for vendornum. The reserved count cannot be typed at all.
    const std::vector<Case> cases = {
        {"sku", "abcdefghijklmnopqr", true, "ABCDEFGHIJKLMNOPQR"},
        {"sku", "abcdefghijklmnopqrs", false, "ABCDEFGHIJKLMNOPQR"},
        {"surcharge", "1234567890123456789", false, ""},
        {"unlist", "9999.99", true, "9999.99"},
        {"unlist", "10000", false, "9999.99"},
        {"unlist", "1.234", false, "9999.99"},
        {"uncost", "-5", false, "0.00"},
        {"vendornum", "12345678", true, "12345678"},
        {"vendornum", "123456789", false, "12345678"},
        {"onhand", "99999999", true, "99999999"},
        {"onhand", "12a", false, "99999999"},
        {"weight_lbs", "10000", false, "0"},
        {"ship_cost", "9999.99", true, "9999.99"},
        {"il_lot", "ABCDEFGHIJKLM", false, ""},
        {"il_lot", "SHELF 4", true, "SHELF 4"},
        {"reserved", "5", false, ""},
    };
    inEveryMode([&] {
        begin();
        SkuEasyEntry screen(session(), SkuEasyMode::Add);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " " + c.typed);
            EXPECT_EQ(screen.setText(c.field, c.typed), c.taken);
            EXPECT_EQ(screen.text(c.field), c.shown);
        }
        // Checks the record behind the boxes, so a refused text cannot have slipped into what
        // would be saved.
        EXPECT_EQ(screen.copy().get("unlist").decimal(), Decimal::parseOrThrow("9999.99"));
        EXPECT_EQ(screen.copy().get("onhand").decimal(), Decimal(99999999));
    });
}

TEST_P(SkuEasyEntryTest, OnlyAClickOnNonMerchandiseTogglesTheInventoryBox) {
    inEveryMode([&] {
        begin();
        makeCurrent("NM1");
        SkuEasyEntry screen(session(), SkuEasyMode::Edit);
        // Opened flagged: the box still takes typing until the check box is clicked.
        EXPECT_TRUE(screen.flag("nonmerch"));
        EXPECT_TRUE(screen.inventoryEnabled());
        // The count is still accepted although the record is flagged: opening the screen does not
        // apply the rule, only a click does.
        EXPECT_TRUE(screen.setText("onhand", "3"));
        // NM1 opens with the flag on, so it is first clicked off to make the next click a real
        // change to on.
        screen.clickFlag("nonmerch", false);
        EXPECT_FALSE(screen.flag("nonmerch"));
        EXPECT_TRUE(screen.inventoryEnabled());
        screen.clickFlag("nonmerch", true);
        EXPECT_TRUE(screen.flag("nonmerch"));
        EXPECT_FALSE(screen.inventoryEnabled());
        EXPECT_FALSE(screen.setText("onhand", "4"));
        // Disabling the box keeps the count already in it; the refused 4 leaves the 3 in place.
        EXPECT_EQ(screen.text("onhand"), "3");
        // Other boxes leave it alone.
        screen.clickFlag("active", true);
        EXPECT_FALSE(screen.inventoryEnabled());
        screen.clickFlag("nonmerch", false);
        EXPECT_TRUE(screen.inventoryEnabled());
    });
}

TEST_P(SkuEasyEntryTest, ThePosSkuTakesTheCodeOnLeavingTheBoxInAddModeAndWhenEmptyInEdit) {
    inEveryMode([&] {
        begin();
        SkuEasyEntry added(session(), SkuEasyMode::Add, "NEW1");
        // Passing in a code does not fill the POS SKU by itself. It is copied when the user leaves
        // the SKU box, so a save without that step stores it empty.
        EXPECT_EQ(added.copy().get("possku").display(), "");
        added.leaveSku();
        EXPECT_EQ(platform::rtrim(added.copy().get("possku").text()), "NEW1");
        // The POS SKU already holds NEW1, and leaving the box again replaces it: in add mode it
        // follows the code even when it is not empty. The typed blanks and small letters are
        // tidied up as well.
        ASSERT_TRUE(added.setText("sku", " new2 "));
        added.leaveSku();
        EXPECT_EQ(added.text("sku"), "NEW2");
        EXPECT_EQ(platform::rtrim(added.copy().get("possku").text()), "NEW2");

        makeCurrent("TS100");
        SkuEasyEntry edited(session(), SkuEasyMode::Edit);
        // In edit mode an existing POS SKU is kept, because it may differ from the code on
        // purpose, as P-TS100 does.
        edited.leaveSku();
        EXPECT_EQ(platform::rtrim(edited.copy().get("possku").text()), "P-TS100");
        makeCurrent("KIT1");
        SkuEasyEntry emptyPos(session(), SkuEasyMode::Edit);
        // KIT1 was stored without a POS SKU, the one case in which edit mode fills it from the
        // code.
        emptyPos.leaveSku();
        EXPECT_EQ(platform::rtrim(emptyPos.copy().get("possku").text()), "KIT1");
    });
}

TEST_P(SkuEasyEntryTest, TheSetBoxFollowsTheKitRule) {
    inEveryMode([&] {
        begin();
        makeCurrent("KIT1");
        SkuEasyEntry kit(session(), SkuEasyMode::Edit);
        // KIT1 has a component on file, so the box cannot be cleared; the click is undone and
        // explained in a message.
        kit.clickFlag("setsku", false);
        EXPECT_TRUE(kit.flag("setsku"));
        makeCurrent("TS100");
        SkuEasyEntry plain(session(), SkuEasyMode::Edit);
        // The opposite case: TS100 has no components, so it cannot be marked as a set.
        plain.clickFlag("setsku", true);
        EXPECT_FALSE(plain.flag("setsku"));
        // The full list is compared, so each refused click must have shown exactly one message, in
        // this order.
        EXPECT_EQ(messages(),
                  (std::vector<std::string>{std::string(inventory::kKitHasComponentsText),
                                            std::string(inventory::kKitNoComponentsText)}));
    });
}

TEST_P(SkuEasyEntryTest, TheImageButtonOffersABitmapOnlyWithoutAPictureAndOpensTheWindowOnAPath) {
    // The bitmap is written once, outside the repeated body, as its content does not depend on the
    // storage mode.
    const std::string chosen = picture("shirt.bmp");
    struct Case {
        const char* name;
        bool answer;                        // to "Select one now?"
        std::optional<std::string> dialog;  // nullopt: cancelled
        bool windowOpens;
        const char* shown;  // the Image box afterwards
        bool refusedAsTooLong = false;
    };
    // The overlong path has 1 + 150 + 4 = 155 characters, against the 150 of the image column.
    // Names without an extension, or with nothing after the point, are dropped without a message;
    // only the overlong one is reported. The last path has blanks around it, which must be gone
    // when the window receives it.
    const std::vector<Case> cases = {
        {"no to the question", false, std::nullopt, false, ""},
        {"dialog cancelled", true, std::nullopt, false, ""},
        {"a name without an extension", true, (m_dir.path() / "shirt").string(), false, ""},
        {"a name ending in a point", true, (m_dir.path() / "shirt.").string(), false, ""},
        {"a path longer than a SKU holds", true, "/" + std::string(150, 'p') + ".bmp", false, "",
         true},
        {"a picture chosen", true, "  " + chosen + "  ", true, "shirt.bmp"},
    };
    inEveryMode([&] {
        begin();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SkuEasyEntry screen(session(), SkuEasyMode::Add, "TS9");
            ASSERT_TRUE(screen.setText("defaultdsc", "Shirt"));
            ui().expectYesNo("An image has not been selected for this sku.\rSelect one now?",
                             c.answer);
            // The file dialog is queued only when the question is answered with yes. After a no
            // the script would stay unused and fail the check on leftovers below.
            if (c.answer) {
                ui().expectOpenFile(c.dialog, "Select SKU Image File:");
            }
            if (c.windowOpens) {
                // The script runs while screen.image() is still under way and has to close the
                // window itself, so that the call can return.
                screens().expectForm<SkuPicture>([&](SkuPicture& window) {
                    EXPECT_EQ(window.image(), chosen);
                    EXPECT_EQ(window.sku(), "TS9");
                    EXPECT_EQ(window.description(), "Shirt");
                    EXPECT_TRUE(window.picture().has_value());
                    window.exitWindow();
                });
            }
            // Messages add up over the cases, so the number before the click is kept and only the
            // difference is checked.
            const size_t shownBefore = messages().size();
            screen.image();
            EXPECT_EQ(screen.imageFileName(), c.shown);
            EXPECT_EQ(messages().size() - shownBefore, c.refusedAsTooLong ? 1u : 0u);
            if (c.refusedAsTooLong) {
                EXPECT_EQ(messages().back(), inventory::kImagePathTooLongText);
            }
            // Catches a question, dialog or file choice that was prepared but never asked for.
            EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        }
        // With a picture the window opens at once, and its Remove clears the path.
        SkuEasyEntry screen(session(), SkuEasyMode::Add, "TS9");
        // Here a part of the question is enough to match it; the full wording was checked above.
        ui().expectYesNo("Select one now?", true);
        ui().expectOpenFile(chosen);
        screens().expectForm<SkuPicture>([](SkuPicture& window) { window.exitWindow(); });
        screen.image();
        // There is a picture now, so no question is queued before the window. The question about
        // removing it is queued inside the script, because it only comes up within remove().
        screens().expectForm<SkuPicture>([&](SkuPicture& window) {
            ui().expectYesNo("Remove this picture from this SKU?", true);
            window.remove();
        });
        screen.image();
        EXPECT_EQ(screen.imageFileName(), "");
        // The path must be gone from the record copy too, not just from the box, or the save would
        // still store it.
        EXPECT_EQ(screen.copy().get("image").display(), "");
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

TEST_P(SkuEasyEntryTest, EditRunsTheNotesEditorOnTheItemNotesAndTakesTheTextBack) {
    inEveryMode([&] {
        begin();
        SkuEasyEntry screen(session(), SkuEasyMode::Add, "TS9");
        ASSERT_TRUE(screen.setText("itemnotes", "Cotton"));
        // The editor receives the current notes and hands its text back on exitNote. The line
        // break is checked as CR LF, so the text must return unchanged.
        screens().expectForm<customers::CommentNote>([](customers::CommentNote& note) {
            EXPECT_EQ(note.text(), "Cotton");
            note.setText("Cotton\r\nWash cold");
            note.exitNote();
        });
        screen.editNotes();
        EXPECT_EQ(screen.text("itemnotes"), "Cotton\r\nWash cold");
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

// --- the save ---------------------------------------------------------------------------

TEST_P(SkuEasyEntryTest, AnAddFromTheOrderFormStoresTheKeyedCountTheAliasAndTheBinLocation) {
    inEveryMode([&] {
        begin();
        SkuEasyEntry screen(session(), SkuEasyMode::Add, "mug-9");
        // No department is picked and the SKU box is not left, so the save has to manage with the
        // defaults for both.
        ASSERT_TRUE(screen.setText("defaultdsc", "Blue mug"));
        ASSERT_TRUE(screen.setText("unlist", "12.5"));
        ASSERT_TRUE(screen.setText("onhand", "40"));
        ASSERT_TRUE(screen.setText("il_lot", "B-7"));
        // In add mode the typed count of 40 is stored as the opening stock, with 0 reserved. The
        // department is GFT, the first one in the list.
        EXPECT_TRUE(screen.save());
        EXPECT_TRUE(screen.closed());
        EXPECT_TRUE(screen.saved());
        // Saved without leaving the Master SKU box: the POS SKU stays empty.
        EXPECT_EQ(storedRows("skumast", "sku", Value("MUG-9"),
                             {"onhand", "reserved", "dept", "unlist", "active", "taxable"}),
                  (std::vector<std::vector<std::string>>{{"40", "0", "GFT", "12.5", ".T.", ".T."}}));
        // The sales department 020 comes from the GIFTS row and was not typed. The alias row in
        // skus is checked only outside SQL mode; in SQL mode the save shows a message about it
        // instead.
        if (!sqlMode()) {
            EXPECT_EQ(storedRows("skumast", "sku", Value("MUG-9"), {"salesdept", "possku"}),
                      (std::vector<std::vector<std::string>>{{"020", ""}}));
            EXPECT_EQ(storedRows("skus", "item", Value("MUG-9"), {"sku", "descrip"}),
                      (std::vector<std::vector<std::string>>{{"MUG-9", "Blue mug"}}));
            EXPECT_EQ(messages(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(messages(),
                      std::vector<std::string>{std::string(inventory::kAliasSqlModeText)});
        }
        // Read with dataSetRows because bin locations stay in the data set in both modes.
        EXPECT_EQ(dataSetRows("itemlots", "il_item", Value("MUG-9"), {"il_lot"}),
                  (std::vector<std::vector<std::string>>{{"B-7"}}));
        // Easy entry keeps no special notice.
        EXPECT_EQ(dataSetRows("skumast_more_data", "sku", Value("MUG-9"), {"sku"}).size(), 0u);
    });
}

TEST_P(SkuEasyEntryTest, AnEditKeepsTheStoredCountsAndWhatOthersWroteMeanwhile) {
    inEveryMode([&] {
        begin();
        makeCurrent("TS100");
        SkuEasyEntry screen(session(), SkuEasyMode::Edit);
        // This count must not reach the table: in edit mode stock belongs to those who move it,
        // and the stored value wins over the typed 500.
        ASSERT_TRUE(screen.setText("onhand", "500"));
        ASSERT_TRUE(screen.setText("defaultdsc", "Red T-shirt"));
        ASSERT_TRUE(screen.setText("il_lot", "C-1"));
        // Another workstation moves the counts and fills in the back-order date meanwhile.
        if (sqlMode()) {
            // Both branches make the same change after the screen was loaded, so its copy is out
            // of date: it holds 7 on hand and 2 reserved, while the table says 9 and 5.
            std::string error;
            ASSERT_TRUE(m_server->execute(
                "UPDATE SKUMAST SET onhand = 9, reserved = 5, expectdate = ? WHERE sku = ?",
                {Value(platform::Date(2024, 4, 1)), Value("TS100")}, error))
                << error;
        } else {
            auto other = data().open(*m_registry.find("skumast"), "skumast_other");
            ASSERT_TRUE(other->setOrder("sku"));
            ASSERT_TRUE(other->seek(Value("TS100"), platform::SeekMode::Exact));
            other->replace({{"onhand", Value(9)},
                            {"reserved", Value(5)},
                            {"expectdate", Value(platform::Date(2024, 4, 1))}});
            // Closes the second handle before the save, so that it cannot stand in the way of the
            // screen's own access to the record.
            other.reset();
        }
        EXPECT_TRUE(screen.save());
        // Neither the typed 500 nor the loaded 7 may appear. The back-order date was not part of
        // the edit and has to survive, which a save writing back its whole old copy would undo.
        EXPECT_EQ(storedRows("skumast", "sku", Value("TS100"),
                             {"onhand", "reserved", "expectdate", "dept"}),
                  (std::vector<std::vector<std::string>>{{"9", "5", "04/01/2024", "TOY"}}));
        if (!sqlMode()) {
            EXPECT_EQ(storedRows("skumast", "sku", Value("TS100"), {"defaultdsc"}),
                      (std::vector<std::vector<std::string>>{{"Red T-shirt"}}));
        }
        // The new description is carried over to the item row of the same name, in SQL mode as
        // well.
        EXPECT_EQ(storedRows("skus", "item", Value("TS100"), {"descrip"}),
                  (std::vector<std::vector<std::string>>{{"Red T-shirt"}}));
        // Record number 1 shows that the existing lot row was changed in place; a second row would
        // make the comparison fail.
        EXPECT_EQ(dataSetRows("itemlots", "il_item", Value("TS100"), {"il_recno", "il_lot"}),
                  (std::vector<std::vector<std::string>>{{"1", "C-1"}}));
        EXPECT_EQ(dataSetRows("skumast_more_data", "sku", Value("TS100"), {"sku"}).size(), 0u);
    });
}

TEST_P(SkuEasyEntryTest, TheCustomerTheOrderFormKeepsLockedStaysLockedAfterTheSave) {
    inEveryMode([&] {
        core::Session& s = begin();
        core::OPENTABLE(s, "cust", s.dataSet.datadir);
        // Stands in for the order form, which holds its customer while the entry screen is open on
        // top of it.
        ASSERT_TRUE(core::LockCust(s, 7));
        platform::Table* cust = s.area("cust");
        ASSERT_NE(cust, nullptr);

        // An add and an edit are both saved under the lock, since either path could release more
        // than the records it locked itself.
        SkuEasyEntry added(s, SkuEasyMode::Add, "NEWITEM");
        ASSERT_TRUE(added.setText("onhand", "3"));
        EXPECT_TRUE(added.save());
        makeCurrent("TS100");
        SkuEasyEntry edited(s, SkuEasyMode::Edit);
        ASSERT_TRUE(edited.setText("defaultdsc", "T-shirt 2"));
        EXPECT_TRUE(edited.save());

        // This asks the session's own handle. The attempt through a second handle below shows that
        // the lock also holds for others.
        EXPECT_TRUE(cust->isLocked());
        auto other = data().open(*m_registry.find("cust"), "cust_other");
        ASSERT_TRUE(other->setOrder("custnum"));
        ASSERT_TRUE(other->seek(Value(7), platform::SeekMode::Exact));
        EXPECT_FALSE(other->lock(platform::LockRetry{1}));
        // The stock records the saves wrote are free again.
        if (!sqlMode()) {
            // The reverse check: both saved stock records must be free for another handle, or they
            // would stay blocked for as long as the session lasts.
            auto masters = data().open(*m_registry.find("skumast"), "skumast_other");
            ASSERT_TRUE(masters->setOrder("sku"));
            for (const char* sku : {"NEWITEM", "TS100"}) {
                ASSERT_TRUE(masters->seek(Value(sku), platform::SeekMode::Exact)) << sku;
                EXPECT_TRUE(masters->lock(platform::LockRetry{1})) << sku;
                // Gives each test lock back at once, so that the loop leaves none behind.
                masters->unlock();
            }
        }
        // The cust table carries over to the next storage mode, which has to be able to lock the
        // same customer again.
        cust->unlock();
    });
}

TEST_P(SkuEasyEntryTest, ARefusedSaveWritesNothingAndLeavesTheScreenOpen) {
    // One refused save, with the messages it shows and the box it sends the user back to.
    struct Case {
        const char* name;
        SkuEasyMode mode;
        const char* sku;  // proposed (add) or made current (edit)
        std::vector<std::string> messages;
        inventory::SkuSaveFocus focus;
    };
    // A missing code points to the SKU box and a missing department to the department list, but a
    // code already on file moves the focus nowhere. The department case shows two messages, the
    // reason first and then that the SKU was not saved.
    const std::vector<Case> cases = {
        {"an empty Master SKU", SkuEasyMode::Add, "", {std::string(inventory::kEmptySkuText)},
         inventory::SkuSaveFocus::MasterSku},
        {"a SKU on file", SkuEasyMode::Add, "TS100", {std::string(inventory::kSkuExistsText)},
         inventory::SkuSaveFocus::None},
        {"a department no longer listed", SkuEasyMode::Edit, "NM1",
         {std::string(inventory::kNoDeptText), std::string(inventory::kSkuNotSavedText)},
         inventory::SkuSaveFocus::Department},
    };
    inEveryMode([&] {
        begin();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Messages add up over the cases, so the comparison below looks only at those that
            // came after this point.
            const size_t shownBefore = messages().size();
            if (c.mode == SkuEasyMode::Edit) {
                makeCurrent(c.sku);
            }
            SkuEasyEntry screen(session(), c.mode, c.sku);
            // 77 and "Changed" occur nowhere in the seed, so the searches at the end would find
            // any row a refused save had written.
            ASSERT_TRUE(screen.setText("onhand", "77"));
            ASSERT_TRUE(screen.setText("defaultdsc", "Changed"));
            EXPECT_FALSE(screen.save());
            EXPECT_FALSE(screen.closed());
            EXPECT_EQ(screen.focus(), c.focus);
            const std::vector<std::string> all = messages();
            EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(shownBefore),
                                               all.end()),
                      c.messages);
        }
        EXPECT_EQ(storedRows("skumast", "onhand", Value(77), {"sku"}).size(), 0u);
        EXPECT_EQ(storedRows("skus", "descrip", Value("Changed"), {"sku"}).size(), 0u);
    });
}

TEST_P(SkuEasyEntryTest, TheModuleOpensTheScreenInTheModeGiven) {
    inEveryMode([&] {
        core::Session& s = begin();
        makeCurrent("TS100");
        // The script is run from inside modules.run, which is why it is queued first. It also
        // saves, so the EDIT argument is tested through to the stored record.
        screens().expectForm<SkuEasyEntry>([](SkuEasyEntry& screen) {
            EXPECT_EQ(screen.mode(), SkuEasyMode::Edit);
            EXPECT_EQ(screen.text("sku"), "TS100");
            ASSERT_TRUE(screen.setText("weight_lbs", "3"));
            EXPECT_TRUE(screen.save());
        });
        EXPECT_TRUE(s.modules.run(s, "sku_easy_entry", {Value("EDIT")}));
        // This script only looks and leaves without saving. The missing ORDERED1 record afterwards
        // shows that opening the screen in add mode stores nothing.
        screens().expectForm<SkuEasyEntry>([](SkuEasyEntry& screen) {
            EXPECT_EQ(screen.mode(), SkuEasyMode::Add);
            EXPECT_EQ(screen.text("sku"), "ORDERED1");
        });
        EXPECT_TRUE(s.modules.run(s, "sku_easy_entry", {Value("ADD"), Value("ordered1")}));
        EXPECT_EQ(storedRows("skumast", "sku", Value("ORDERED1"), {"sku"}).size(), 0u);
        if (!sqlMode()) {
            EXPECT_EQ(storedRows("skumast", "sku", Value("TS100"), {"weight_lbs"}),
                      (std::vector<std::vector<std::string>>{{"3"}}));
        }
    });
}

TEST_P(SkuEasyEntryTest, CancelClosesOnlyOnYes) {
    inEveryMode([&] {
        begin();
        SkuEasyEntry screen(session(), SkuEasyMode::Add, "TS9");
        // After a no the screen must remain usable, so the same object is cancelled a second time.
        // A yes closes it but leaves saved() false, which is how a caller tells a cancel from a
        // save.
        ui().expectYesNo("Cancel Changes?", false);
        screen.cancel();
        EXPECT_FALSE(screen.closed());
        ui().expectYesNo("Cancel Changes?", true);
        screen.cancel();
        EXPECT_TRUE(screen.closed());
        EXPECT_FALSE(screen.saved());
    });
}

// Supplies the engine parameter for the tests above, which would otherwise be compiled but not
// run.
QUORVANE_INSTANTIATE_ENGINES(SkuEasyEntryTest);

}  // namespace
}  // namespace quorvane::testing
