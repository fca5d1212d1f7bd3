/*
 * Checks the SKU picture window: how it sizes its frame, what it shows when a picture cannot be
 * read, and what removing or changing the picture does. Most tests build a SkuPicture directly on
 * a local SkuPictureValues, which the window writes back to, so the outcome is read from those
 * values afterwards. The last test goes through the sku_picture module instead and finds the
 * values in the session. Picture files are made on the fly in the fixture's temporary folder, and
 * dialog answers are queued on the scripted UI before the call that needs them.
 */
#include "inventory/sku_picture.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "core/table_open.h"
#include "inventory/inventory_modules.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::inventory {
namespace {

using platform::Value;

class SkuPictureTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        // A pointer, because the session is created only here and a reference member could not be
        // bound this late. The accessors below dereference it unchecked, so they are valid only
        // after this line.
        m_rig = &newDataSetSession();
        registerInventoryModules(m_rig->session->modules);
    }

    core::Session& session() { return *m_rig->session; }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::ScriptedScreens& screens() { return m_rig->screens; }

    /// A picture file of the given size, red.
    std::string picture(const std::string& name, int width, int height) {
        // The name may include a subfolder, but that folder has to exist already, as QImage::save
        // does not create it.
        const std::filesystem::path file = m_dir.path() / name;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
        return file.string();
    }
    /// A file named as a picture that holds no picture.
    std::string notAPicture(const std::string& name) {
        const std::filesystem::path file = m_dir.path() / name;
        // Begins with BM, the signature of a bitmap, so the file looks right until it is decoded.
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned.
        std::ofstream(file) << "BM this is not a bitmap";
        return file.string();
    }

    testing::SessionRig* m_rig = nullptr;
};

TEST_P(SkuPictureTest, TheFrameShowsAReadablePictureAndOtherwiseThePath) {
    struct Case {
        const char* name;
        std::string image;
        std::optional<PictureSize> picture;
        PictureSize openingFrame;
        bool pathShown;
    };
    // A readable picture is scaled to fit 640 by 432 with its proportions kept. For 100x50 the
    // width limits: 640/100 = 6.4, giving 640x320. For 50x100 the height limits: 432/100 = 4.32,
    // giving 216x432. Without a readable picture the frame takes the full 640x432.
    const std::vector<Case> cases = {
        {"wide picture", picture("wide.bmp", 100, 50), PictureSize{100, 50}, {640, 320}, false},
        {"tall picture", picture("tall.bmp", 50, 100), PictureSize{50, 100}, {216, 432}, false},
        {"file gone", (m_dir.path() / "gone.bmp").string(), std::nullopt, {640, 432}, true},
        {"not a picture", notAPicture("broken.bmp"), std::nullopt, {640, 432}, true},
        {"no picture", "", std::nullopt, {640, 432}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The added blanks imitate a padded character field; the window has to drop them both to
        // find the file and to show the path.
        SkuPictureValues values{c.image + "   ", "TS100", "T-SHIRT"};
        SkuPicture window(session(), values);
        EXPECT_EQ(window.picture(), c.picture);
        EXPECT_EQ(window.frameSize(), c.openingFrame);
        EXPECT_EQ(window.missingPictureText(), c.pathShown ? c.image : std::string());
        // The window reports StandardSize from the start, although the opening frame is fitted to
        // the picture and can be smaller than 640x432.
        EXPECT_EQ(window.display(), PictureDisplay::StandardSize);
        EXPECT_EQ(window.sku(), "TS100");
        EXPECT_EQ(window.description(), "T-SHIRT");
    }
}

TEST_P(SkuPictureTest, EveryDisplayChoiceSetsTheFrameTo640By432) {
    SkuPictureValues values{picture("tall.bmp", 50, 100), "TS100", "T-SHIRT"};
    SkuPicture window(session(), values);
    // The tall picture opens at 216x432, so the first choice has to change the frame. StandardSize
    // comes twice to show that choosing the current display again gives the same size.
    for (PictureDisplay display : {PictureDisplay::ClipImage, PictureDisplay::FitToScreen,
                                   PictureDisplay::StandardSize, PictureDisplay::StandardSize}) {
        window.chooseDisplay(display);
        EXPECT_EQ(window.display(), display);
        EXPECT_EQ(window.frameSize(), (PictureSize{640, 432}));
    }
    EXPECT_FALSE(window.closed());
    // Calling picture() again rewrites the same file and returns the same path, so this compares
    // the value with what the window was given.
    EXPECT_EQ(values.image, picture("tall.bmp", 50, 100));
}

TEST_P(SkuPictureTest, RemoveClosesTheWindowWhateverTheAnswer) {
    struct Case {
        const char* name;
        bool answer;
        bool cleared;
    };
    for (const Case& c : {Case{"yes clears the path", true, true},
                          Case{"no keeps the picture", false, false}}) {
        SCOPED_TRACE(c.name);
        const std::string image = picture("wide.bmp", 100, 50);
        // The window works on this object and not on a copy, so it has to outlive the window.
        SkuPictureValues values{image, "TS100", "T-SHIRT"};
        SkuPicture window(session(), values);
        ui().expectYesNo("Remove this picture from this SKU?", c.answer);
        window.remove();
        EXPECT_TRUE(window.closed());
        EXPECT_EQ(values.image, c.cleared ? std::string() : image);
        // After yes the loaded picture is dropped along with the path, and after no both stay.
        EXPECT_EQ(window.picture().has_value(), !c.cleared);
    }
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}

TEST_P(SkuPictureTest, ChangeTakesTheChosenPictureAndTheFolderFollowsThePicture) {
    const std::filesystem::path folder = m_dir.path() / "Pictures";
    const std::filesystem::path elsewhere = m_dir.path() / "Other";
    // Both folders have to exist before the pictures are saved into them.
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(elsewhere);
    const std::string old = picture("Pictures/old.bmp", 20, 10);
    const std::string chosen = picture("Other/new.bmp", 10, 20);
    struct Case {
        const char* name;
        std::optional<std::string> dialog;
        std::string image;
        std::string remembered;
    };
    // Even a cancelled dialog records a folder, namely that of the picture still in place.
    const std::vector<Case> cases = {
        {"cancelled: the old picture stays and the folder follows it", std::nullopt, old,
         folder.string()},
        {"chosen: the new picture and its folder", chosen, chosen, elsewhere.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Resets the remembered folder for each case, so that the folder left by the first
            // cannot satisfy the second. The row is added if the table is empty, and the block
            // releases the table before the session opens it again.
            auto datacfg = store().dataSet("maindata")->open(*m_registry.find("datacfg"), "cfgw");
            datacfg->goTop();
            if (datacfg->eof()) {
                (void)datacfg->appendBlank();
            }
            datacfg->replace("skupicloc", Value(""));
        }
        // Reopening the session's own area makes the window start from the row just reset.
        session().closeArea("datacfg");
        core::OPENTABLE(session(), "datacfg", session().dataSet.datadir);
        SkuPictureValues values{old, "TS100", "T-SHIRT"};
        SkuPicture window(session(), values);
        // An empty optional stands for a cancelled dialog.
        ui().expectOpenFile(c.dialog, "Select SKU Image File:");
        window.change();
        EXPECT_FALSE(window.closed());
        EXPECT_EQ(values.image, c.image);
        EXPECT_EQ(window.picture().has_value(), true);
        // Read from the store and not from the session, to show that change() wrote it; trimmed
        // because the field comes back padded.
        EXPECT_EQ(platform::rtrim(firstRowValue(*store().dataSet("maindata"), "datacfg",
                                                "skupicloc").text()),
                  c.remembered);
    }
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
}

TEST_P(SkuPictureTest, TheModuleWorksOnTheSessionsValuesAndLeavesThePathThere) {
    const std::string image = picture("wide.bmp", 100, 50);
    // The expectation is set before run(), which opens the window and hands it to this lambda
    // while the module is still running.
    screens().expectForm<SkuPicture>([&](SkuPicture& window) {
        EXPECT_EQ(window.sku(), "TS200");
        EXPECT_EQ(window.description(), "MUG");
        EXPECT_EQ(window.picture(), (PictureSize{100, 50}));
        ui().expectYesNo("Remove this picture from this SKU?", true);
        window.remove();
    });
    // The arguments are the picture path, the SKU and the description, in that order.
    EXPECT_TRUE(session().modules.run(session(), "sku_picture",
                                      {Value(image), Value("TS200"), Value("MUG")}));
    // The module's window edits the session's own SkuPictureValues, so the removal is visible here
    // after the window is gone.
    const SkuPictureValues& values = session().part<SkuPictureValues>();
    EXPECT_EQ(values.image, "");
    EXPECT_EQ(values.sku, "TS200");
    EXPECT_EQ(values.defaultdsc, "MUG");
    // The module also leaves the path in the session variable image. The lookup returns a pointer,
    // so it is checked for null before it is read.
    const Value* left = session().memvar("image");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(*left, Value(""));
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(SkuPictureTest);

}  // namespace
}  // namespace quorvane::inventory
