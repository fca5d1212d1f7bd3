/*
 * Checks the item note's figures, stock state, kit components and picture handling without real
 * widgets, with a scripted user interface answering in their place. The fixture seeds plain
 * masters and kits whose numbers sit on the boundaries of the stock rule, and each test runs in
 * table mode on a session that also has the configuration table open. The first test compares a
 * table of cases, the second covers a failed lookup and an item without locations, and the third
 * leads one note through a whole sequence of picture changes, where each step builds on the stored
 * state of the one before.
 */
#include "inventory/item_notes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/inventory_modules.h"
#include "inventory/item_map_fixture.h"
#include "inventory/warehouses.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using inventory::ItemNote;
using platform::Date;
using platform::Value;

/// Plain masters P0 (0 available; also item PCAT), PN (negative), PS (in stock); kits KOK
/// (every component has enough), KND (short components without dates or notes) and KMIX
/// (short and sufficient components, one listed twice); the components CA to CE.
class ItemNotesTest : public ItemMapTest {
protected:
    // The numbers are chosen so that a wrong field or a wrong comparison changes a result.
    // Availability is onhand - reserved - safestk, and a component is short when that is less than
    // the quantity the kit needs.
    void seed() override {
        // 1234 - 1000 - 234 = 0 available. With safetystk's 99 in place of safestk it would be 135
        // and the item would count as in stock.
        stock("P0", {{"onhand", Value(1234)},
                     {"safestk", Value(234)},
                     {"safetystk", Value(99)},
                     {"reserved", Value(1000)},
                     {"expectdate", Value(Date(2024, 7, 1))},
                     {"bkodrcmts", Value("Due in July")},
                     {"itemnotes", Value("Line one\rLine two")},
                     {"image", Value(m_image)}});
        // 1 - 3 - 2 = -4, a negative availability that must not be cut to zero.
        stock("PN", {{"onhand", Value(1)}, {"safestk", Value(2)}, {"reserved", Value(3)}});
        // The note object returns this comment although the item is in stock; the text is there to
        // show that inStock() and backorderNotes() are separate answers.
        stock("PS", {{"onhand", Value(10)}, {"bkodrcmts", Value("not shown")}});
        stock("KOK", {{"setsku", Value(true)}, {"onhand", Value(0)}});
        stock("KND", {{"setsku", Value(true)}});
        // The kit's own date and notes must not appear: a kit takes both from its short
        // components.
        stock("KMIX", {{"setsku", Value(true)},
                       {"expectdate", Value(Date(2030, 1, 1))},
                       {"bkodrcmts", Value("the kit's own notes")}});
        // CA has 8 - 2 - 1 = 5 available. Its late date and its notes would show up in KMIX's
        // result if components with enough stock were counted.
        stock("CA", {{"onhand", Value(8)},
                     {"reserved", Value(2)},
                     {"safestk", Value(1)},
                     {"bkodrcmts", Value("A notes")},
                     {"expectdate", Value(Date(2031, 1, 1))}});
        // One piece is exactly enough for KOK, which needs 1, and too little for KND, which needs
        // 5.
        stock("CB", {{"onhand", Value(1)}});
        stock("CC", {});
        stock("CD", {{"expectdate", Value(Date(2024, 5, 1))}, {"bkodrcmts", Value("D late")}});
        stock("CE", {{"onhand", Value(2)},
                     {"expectdate", Value(Date(2024, 8, 9))},
                     {"bkodrcmts", Value("E late")}});
        // The map says "Desc" where the master says "Master", so a check of the description tells
        // which table it came from.
        for (const char* sku :
             {"P0", "PN", "PS", "KOK", "KND", "KMIX", "CA", "CB", "CC", "CD", "CE"}) {
            addItem(sku, sku, std::string("Desc ") + sku);
        }
        addItem("PCAT", "P0", "catalog row");
        // Both tables are emptied first, so the component lists hold just the rows added below.
        // The empty inventory table is also why Inventory Details finds no location for PS.
        platform::Database& db = data();
        for (const char* table : {"bom", "inventory"}) {
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
        bom("KOK", "CA", 2);
        bom("KOK", "CB", 1);
        bom("KND", "CB", 5);
        bom("KND", "CC", 1);
        // KMIX lists CD twice and has CA between the short components, which tests order,
        // repetition and the choice of short rows together. CD has 0 of 1 and CE has 2 of 3, while
        // CA has 5 of 2.
        bom("KMIX", "CD", 1);
        bom("KMIX", "CA", 2);
        bom("KMIX", "CE", 3);
        bom("KMIX", "CD", 1);
    }
    // Takes the fields by value because it appends the key, description and active flag to its own
    // copy.
    void stock(const std::string& sku, Fields fields) {
        fields.emplace_back("sku", Value(sku));
        fields.emplace_back("defaultdsc", Value("Master " + sku));
        fields.emplace_back("active", Value(true));
        addRow("skumast", fields);
    }
    // Writes to the data set in whatever mode the fixture is, unlike stock(), which goes through
    // addRow() and follows the mode.
    void bom(const std::string& kit, const std::string& component, int64_t qty) {
        appendRow(data(), "bom",
                  {{"parentsku", Value(kit)}, {"compsku", Value(component)}, {"qty", Value(qty)}});
    }
    // Uses the fixture's cached session, so ui() and m_rig in a test refer to this same session.
    // The configuration table is opened for skupicloc, the folder the picture choice remembers.
    core::Session& noteSession() {
        core::Session& s = session();
        inventory::registerInventoryModules(s.modules);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        return s;
    }
    // Reads the row through a handle of its own, not through the session's. A missing P0 gives
    // "?", which keeps it apart from a picture that has been removed.
    std::string storedImage() {
        const auto rows = storedRows("skumast", "sku", Value("P0"), {"image", "onhand"});
        return rows.empty() ? "?" : platform::rtrim(rows[0][0]);
    }

    /// The item tables of the data set: the SQL-mode test server's SKUMAST has no
    /// description, notes or picture columns.
    void tableMode(const std::function<void()>& body) {
        // Entering the mode also drops the cached session, so the body starts with a new one.
        enterMode(ItemStorage::Tables);
        body();
    }

    // The picture path seed() stores on P0; a different value would have to be set before seeding.
    std::string m_image;
};

struct NoteCase {
    const char* name;
    const char* item;
    std::vector<std::string> figures;  // inventory, safety, reserved, available
    bool inStock;
    std::string expected;  // MM/DD/YYYY or empty
    std::string notes;
    std::vector<std::string> components;  // compsku qty onhand reserved avail
};

// The code may have at most 18 characters, since a longer one would make the unsigned subtraction
// wrap. "CD" gets 16 blanks.
std::string pad18(const std::string& sku) {
    return sku + std::string(18 - sku.size(), ' ');
}

// Opens one note after another in the same session and compares everything it reports. For KMIX
// the expected date is 08/09/2024, the later of CD's 05/01 and CE's 08/09, while CA's 2031 and the
// kit's own 2030 are passed over.
TEST_P(ItemNotesTest, TheFiguresTheBlocksAndTheKitsComponents) {
    const std::vector<NoteCase> cases = {
        {"exactly 0 available is not in stock; safestk, not safetystk",
         "PCAT",
         {"1,234", "234", "1,000", "0"},
         false,
         "07/01/2024",
         "Due in July",
         {}},
        {"a negative figure keeps its sign", "PN", {"1", "2", "3", "-4"}, false, "", "", {}},
        {"in stock", "PS", {"10", "0", "0", "10"}, true, "", "not shown", {}},
        {"every component has enough: in stock, all listed",
         "KOK",
         {"KIT", "KIT", "KIT", "KIT >"},
         true,
         "",
         "",
         {"CA 2 8 2 5", "CB 1 1 0 1"}},
        {"short components without dates or notes",
         "KND",
         {"KIT", "KIT", "KIT", "KIT >"},
         false,
         "",
         "",
         {"CB 5 1 0 1", "CC 1 0 0 0"}},
        {"only short components count, each row once",
         "KMIX",
         {"KIT", "KIT", "KIT", "KIT >"},
         false,
         "08/09/2024",
         pad18("CD") + " - D late\r" + pad18("CE") + " - E late\r" + pad18("CD") + " - D late",
         {"CD 1 0 0 0", "CA 2 8 2 5", "CE 3 2 0 2", "CD 1 0 0 0"}},
    };
    tableMode([&] {
        core::Session& s = noteSession();
        for (const NoteCase& c : cases) {
            SCOPED_TRACE(c.name);
            // PCAT opens P0's master, so the lookup goes through the item map and not straight to
            // the SKU.
            std::unique_ptr<ItemNote> note = ItemNote::open(s, c.item);
            ASSERT_NE(note, nullptr);
            EXPECT_EQ((std::vector<std::string>{note->inventoryText(), note->safetyText(),
                                                note->reservedText(), note->availableText()}),
                      c.figures);
            EXPECT_EQ(note->inStock(), c.inStock);
            EXPECT_EQ(note->expected().isEmpty() ? std::string() : note->expected().toMdy(),
                      c.expected);
            EXPECT_EQ(note->backorderNotes(), c.notes);
            std::vector<std::string> components;
            for (const auto& row : note->components()) {
                // Each row becomes one string, so a mismatch prints the whole component. CA in KOK
                // reads "CA 2 8 2 5": needed, on hand, reserved, available.
                components.push_back(
                    row.compsku + " " + std::to_string(row.qty) + " " + std::to_string(row.onhand) +
                    " " + std::to_string(row.reserved) + " " + std::to_string(row.avail));
            }
            EXPECT_EQ(components, c.components);
            platform::Table* sets = s.area("setstemp");
            // The work area exists exactly when the note is for a kit.
            EXPECT_EQ(sets != nullptr, note->kit());
            if (sets != nullptr) {
                // A component listed twice counts as two rows, so KMIX has 4.
                EXPECT_EQ(sets->recordCount(), static_cast<int64_t>(c.components.size()));
                // Reads the current record, so the work table must be standing on the first
                // component.
                EXPECT_EQ(platform::rtrim(sets->get("defaultdsc").text()),
                          "Master " + note->components()[0].compsku);
            }
            // Destroying the note has to remove the work area, or the next case, perhaps a plain
            // item, would still find it.
            note.reset();
            EXPECT_EQ(s.area("setstemp"), nullptr);
        }
        EXPECT_EQ(ui().messages(platform::MessageKind::Message), std::vector<std::string>{});
    });
}

// An item without a single master shows Error 121 and no screen; Inventory Details tells
// that the SKU has no location rows, and the screen stays.
TEST_P(ItemNotesTest, Error121AndInventoryDetails) {
    tableMode([&] {
        core::Session& s = noteSession();
        // The module call reports success even though the item is unknown; the failure shows in
        // the message.
        EXPECT_TRUE(s.modules.run(s, "itemnote", {Value("NOPE")}));
        EXPECT_EQ(ui().lastMessage(), "Error 121: Unable to build SKU table for lookup.");
        // The handler is set up before the form is opened, because it runs while itemnote() is in
        // progress.
        m_rig->screens.expectForm<ItemNote>([&](ItemNote& note) {
            EXPECT_EQ(note.item(), "PS");
            note.inventoryDetails();
            EXPECT_EQ(ui().lastMessage(),
                      "No records were found in the INVENTORY table for ITEM:  PS  SKU:  PS");
            EXPECT_FALSE(note.closed());
            // The handler ends the form itself, as inventoryDetails() left it open.
            note.exit();
        });
        inventory::itemnote(s, "PS");
        // Confirms that the expected form did appear, without which the checks in the handler
        // would have been skipped.
        EXPECT_TRUE(m_rig->screens.done());
    });
}

/// What the fake picture screen saw and what it ends with.
struct PictureRun {
    std::vector<std::string> arguments;
    // The values of image, sku and defaultdsc, in the same order as the arguments, so both lists
    // can be compared with one expectation.
    std::vector<std::string> memvars;
};

// No, a cancelled dialog, a choice (the folder kept as chosen), then the picture screen's
// change and its removal; only `image` and `skupicloc` are written.
TEST_P(ItemNotesTest, ThePictureIsChosenChangedAndRemoved) {
    tableMode([&] {
        core::Session& s = noteSession();
        std::vector<PictureRun> runs;
        // The stub below reads this by reference at each call, so setting it decides how the next
        // picture screen ends.
        std::string endsWith;
        // Stands in for the picture screen: it records what it was given and hands its result back
        // through the image variable, which the caller then stores.
        s.modules.add("sku_picture", [&](core::Session& session, const std::vector<Value>& args) {
            PictureRun run;
            for (const Value& v : args) {
                run.arguments.push_back(v.text());
            }
            for (const char* name : {"image", "sku", "defaultdsc"}) {
                run.memvars.push_back(session.memvar(name)->text());
            }
            runs.push_back(run);
            session.setMemvar("image", Value(endsWith));
        });
        platform::Table* datacfg = s.area("datacfg");
        ASSERT_NE(datacfg, nullptr);
        datacfg->replace("skupicloc", Value("/pictures/old"));

        std::unique_ptr<ItemNote> note = ItemNote::open(s, "P0");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->imageButtonCaption(), "Add Image");
        // Answering No must end the call before any file dialog opens.
        ui().expectYesNo("An image has not been selected for this sku.\rSelect one now?", false);
        note->viewEditImage();
        ui().expectYesNo("Select one now?", true);
        // An empty answer stands for a cancelled dialog. The checks after it show that neither
        // refusal writes a path, changes the folder or opens the picture screen.
        ui().expectOpenFile(std::nullopt, "Select SKU Image File:");
        note->viewEditImage();
        EXPECT_EQ(storedImage(), "");
        EXPECT_EQ(config::rowText(s, "datacfg", "skupicloc"), "/pictures/old");
        EXPECT_TRUE(runs.empty());

        // Another workstation changes the count meanwhile: the picture's write keeps it.
        {
            // A second handle changes the row after the note has loaded it. The order has to be
            // set before the seek can find P0 by SKU.
            auto t = data().open(*m_registry.find("skumast"), "skumast_other");
            ASSERT_TRUE(t->setOrder("sku"));
            ASSERT_TRUE(t->seek(Value("P0"), platform::SeekMode::Exact));
            t->replace("onhand", Value(77));
        }
        ui().expectYesNo("Select one now?", true);
        ui().expectOpenFile("/Pictures/Shop/p0.jpg", "Select SKU Image File:");
        // The picture screen ends with the path it was given, so this step tests the choice alone.
        endsWith = "/Pictures/Shop/p0.jpg";
        note->viewEditImage();
        EXPECT_EQ(storedImage(), "/Pictures/Shop/p0.jpg");
        // The note was loaded with 1234 on hand. Writing the whole row back would restore that
        // number and lose the 77.
        EXPECT_EQ(storedRows("skumast", "sku", Value("P0"), {"onhand"})[0][0], "77");
        EXPECT_EQ(config::rowText(s, "datacfg", "skupicloc"), "/Pictures/Shop");
        ASSERT_EQ(runs.size(), 1u);
        const std::vector<std::string> shown = {"/Pictures/Shop/p0.jpg", "P0", "Master P0"};
        EXPECT_EQ(runs[0].arguments, shown);
        EXPECT_EQ(runs[0].memvars, shown);
        EXPECT_EQ(note->imageButtonCaption(), "View/Edit Image");

        // P0 has a picture now, so no question is scripted and the picture screen opens directly.
        endsWith = "/Pictures/Shop/p0-new.jpg";
        note->viewEditImage();
        EXPECT_EQ(storedImage(), "/Pictures/Shop/p0-new.jpg");
        EXPECT_EQ(s.memvar("image"), nullptr) << "the working values end with the call";
        // An empty result from the picture screen means removal, and the path is cleared in the
        // stored row.
        endsWith.clear();
        note->viewEditImage();
        EXPECT_EQ(storedImage(), "");
        EXPECT_EQ(note->imageButtonCaption(), "Add Image");
        EXPECT_FALSE(note->showsPicture());
        EXPECT_EQ(platform::rtrim(s.area("SKU")->get("image").text()), "");
        // Leftover expectations would mean that a scripted question or dialog was not shown.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

// TEST_P bodies run only through an instantiation, which supplies the engine parameter.
QUORVANE_INSTANTIATE_ENGINES(ItemNotesTest);

}  // namespace
}  // namespace quorvane::testing
