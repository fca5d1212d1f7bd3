#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/store.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

/// Every file under `folder` by its path relative to it, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.emplace(entry.path().lexically_relative(folder).string(), readFile(entry.path()));
        }
    }
    return files;
}

std::vector<std::string> namesOf(const std::map<std::string, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        names.push_back(name);
    }
    return names;
}

/// An installation copied from the program's template against the same one made in place
/// in another folder: the files of both, their stores closed, are the same bytes. Were a
/// folder written into a row, the copy would hold the template's and differ.
class InstallationTemplateTest : public InstallationTest {
protected:
    void expectCopyIsMadeInPlace(const std::vector<std::string>& dataSets, int clientCode) {
        if (engine() != Engine::Sqlite) {
            GTEST_SKIP() << "PostgreSQL installations are copied by the server";
        }
        createInstallation(dataSets, clientCode);  // no store yet: a copy of the template
        ASSERT_NE(m_store->dataSet(dataSets.back()), nullptr);
        m_store.reset();

        TempDir other;
        m_config = testStoreConfig(Engine::Sqlite, other.path());
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        createInstallation(dataSets, clientCode);  // the store made: in place
        m_store.reset();

        const auto copied = filesUnder(m_dir.path());
        const auto inPlace = filesUnder(other.path());
        ASSERT_EQ(namesOf(copied), namesOf(inPlace));
        EXPECT_TRUE(copied.contains("home/install.db"));
        EXPECT_TRUE(copied.contains("home/data/" + dataSets.back() + "/data.db"));
        EXPECT_TRUE(copied.contains("ws/local.db"));
        for (const auto& [name, bytes] : copied) {
            EXPECT_TRUE(bytes == inPlace.at(name)) << name << " differs";
        }
        // Nothing of the case's store holds where it stands.
        for (const auto& [name, bytes] : inPlace) {
            EXPECT_EQ(bytes.find(other.path().string()), std::string::npos) << name;
        }
    }
};

TEST_P(InstallationTemplateTest, OneDataSetOfClientZero) {
    expectCopyIsMadeInPlace({"maindata"}, 0);
}

TEST_P(InstallationTemplateTest, TwoDataSetsOfAClientOfItsOwn) {
    expectCopyIsMadeInPlace({"maindata", "second"}, 68);
}

QUORVANE_INSTANTIATE_ENGINES(InstallationTemplateTest);

}  // namespace
}  // namespace quorvane::testing
