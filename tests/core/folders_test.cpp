/*
 * Checks how a stored folder text, often in Windows form, becomes a folder of this machine, a key
 * for comparing folders and a text to show. The cases hold markers that expand() replaces with the
 * folders of the running session, so they don't depend on where the installation lies. A second
 * test, without a session, covers joining a folder and a file.
 */
#include "core/folders.h"

#include <filesystem>
#include <string>

#include "core/core_fixture.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

/// A stored folder, the folder it opens and the text that shows it. `<home>` and
/// `<workstation>` stand for the installation and the workstation folder, `<HOME>` for the
/// installation folder in capitals (as older start-ups stored it).
struct StoredFolderCase {
    const char* name;
    const char* stored;
    const char* opens;
    const char* shown;
};

class FoldersTest : public CoreTest {
protected:
    // Replaces each marker wherever it occurs. The match is case-sensitive, which keeps <home> and
    // <HOME> apart.
    std::string expand(std::string text) {
        const std::string home = session().store().config().home.string();
        const std::string workstation = session().store().config().workstation.string();
        for (const auto& [marker, folder] : {std::pair<std::string, std::string>{"<home>", home},
                                             {"<HOME>", platform::upper(home)},
                                             {"<workstation>", workstation}}) {
            // The search starts again from the front after each replacement, so it ends only if
            // the folder put in doesn't contain the marker.
            for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker)) {
                text.replace(at, marker.size(), folder);
            }
        }
        return text;
    }
};

// Case follows the folders that exist, part by part: in DATA\New Set\Year the first part is found
// as data, while the rest is not there and keeps its spelling.
TEST_P(FoldersTest, AStoredFolderOpensTheFolderOfThisMachine) {
    const StoredFolderCase cases[] = {
        {"windows relative", "data\\maindata", "<home>/data/maindata", "data/maindata"},
        {"capitals on a lower-case folder", "DATA\\MAINDATA", "<home>/data/maindata",
         "data/maindata"},
        {"older start-up's folder", "<HOME>\\DATA\\MAINDATA", "<home>/data/maindata",
         "<home>/data/maindata"},
        {"trailing separator shown", "<home>/DATA/MainData/", "<home>/data/maindata",
         "<home>/data/maindata/"},
        {"workstation temp", "c:\\dravo\\temp", "<workstation>/temp", "c:/dravo/temp"},
        {"workstation logs with separator", "C:\\Dravo\\logs\\", "<workstation>/logs",
         "C:/Dravo/logs/"},
        {"workstation itself", "c:\\DRAVO", "<workstation>", "c:/DRAVO"},
        {"not the workstation", "c:\\dravox", "<home>/c:/dravox", "c:/dravox"},
        {"absolute folder", "<home>/data/maindata", "<home>/data/maindata", "<home>/data/maindata"},
        {"absolute folder not there", "/Nowhere/At/All", "/Nowhere/At/All", "/Nowhere/At/All"},
        {"relative folder", "data/maindata", "<home>/data/maindata", "data/maindata"},
        {"relative folder not there keeps its case", "DATA\\New Set\\Year",
         "<home>/data/New Set/Year", "data/New Set/Year"},
        {"trimmed", "  data\\maindata  ", "<home>/data/maindata", "data/maindata"},
        {"empty", "   ", "", ""},
    };
    core::Session& s = session();
    // The cases in capitals rely on this folder: its real spelling is what they are turned into.
    fs::create_directories(s.store().config().home / "data" / "maindata");
    fs::create_directories(s.store().config().workstation / "logs");
    for (const StoredFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = expand(c.stored);
        EXPECT_EQ(core::localFolder(s, stored), expand(c.opens));
        // The key is the opened folder in small letters, so different spellings of one folder
        // compare equal.
        EXPECT_EQ(core::folderKey(s, stored), platform::lower(expand(c.opens)));
        EXPECT_EQ(core::shownFolder(s, stored), expand(c.shown));
    }
}

QUORVANE_INSTANTIATE_ENGINES(FoldersTest);

struct JoinCase {
    const char* name;
    const char* folder;
    const char* file;
    const char* joined;
    const char* withSeparator;
};

// Either kind of slash at the end counts as a separator; a missing one is added as /, even after
// c:\dravo. With no folder the two helpers differ: joining gives just maindata, not /maindata,
// which would be an absolute path.
TEST(FolderTextTest, JoinsWithOneSlash) {
    const JoinCase cases[] = {
        {"plain", "/q/home", "data", "/q/home/data", "/q/home/"},
        {"slash already", "/q/home/", "data", "/q/home/data", "/q/home/"},
        {"backslash already", "c:\\dravo\\", "temp", "c:\\dravo\\temp", "c:\\dravo\\"},
        {"windows folder", "c:\\dravo", "temp", "c:\\dravo/temp", "c:\\dravo/"},
        {"relative", "data", "maindata", "data/maindata", "data/"},
        {"no folder", "", "maindata", "maindata", "/"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::joinFolder(c.folder, c.file), c.joined);
        EXPECT_EQ(core::withTrailingSeparator(c.folder), c.withSeparator);
    }
}

}  // namespace
}  // namespace quorvane::testing
