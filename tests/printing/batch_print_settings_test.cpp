#include "printing/batch_print_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/printing_modules.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Value;

class BatchPrintSettingsTest : public testing::DataSetScreenTest {
protected:
    void readySession(core::Session& session) override {
        registerPrintingModules(session.modules);
        core::OPENTABLE(session, kBatchPrintingSettingsTable, session.dataSet.datadir);
    }

    /// The stored row as another workstation reads it.
    std::pair<bool, bool> stored() {
        return {
            platform::logicalOf(firstRowValue(data(), kBatchPrintingSettingsTable, "simul_prnt")),
            platform::logicalOf(firstRowValue(data(), kBatchPrintingSettingsTable, "sep_batch"))};
    }

    /// The settings table as an installation extended it: an added logical column.
    void extendTable(const char* field, bool value) {
        platform::Database& db = data();
        const std::string table =
            db.qualified(db.physicalName(*m_registry.find(kBatchPrintingSettingsTable)) + "__all");
        const bool pg = db.connection().engine() == platform::Engine::Postgres;
        db.connection().exec(
            "ALTER TABLE " + table + " ADD COLUMN " + field +
            (pg ? std::string(" boolean NOT NULL DEFAULT ") + (value ? "true" : "false")
                : std::string(" INTEGER NOT NULL DEFAULT ") + (value ? "1" : "0")));
    }
};

// A new data set's table has the two settings only, one blank row: no question, no option.
TEST_P(BatchPrintSettingsTest, ANewTableHasTwoBlankSettingsAndNoOptionalFields) {
    core::Session& s = begin();
    const BatchPrintingSettings settings = batchPrintingSettings(s);
    EXPECT_TRUE(settings.open);
    EXPECT_FALSE(settings.simul_prnt);
    EXPECT_FALSE(settings.sep_batch);
    for (const char* field : {"prt_labels", "prt_ps_bt"}) {
        EXPECT_FALSE(core::Field_Exsists(s, kBatchPrintingSettingsTable, field)) << field;
        EXPECT_EQ(batchPrintingOptionalFlag(s, field), std::nullopt) << field;
    }
    finish();
}

// An installation's extended table: the fields are found and their stored values read.
TEST_P(BatchPrintSettingsTest, AnExtendedTablesOptionalFieldsAreRead) {
    extendTable("prt_ps_bt", true);
    extendTable("prt_labels", false);
    core::Session& s = begin();
    EXPECT_TRUE(core::Field_Exsists(s, kBatchPrintingSettingsTable, "prt_ps_bt"));
    EXPECT_EQ(batchPrintingOptionalFlag(s, "prt_ps_bt"), std::optional<bool>(true));
    EXPECT_EQ(batchPrintingOptionalFlag(s, "PRT_LABELS "), std::optional<bool>(false));
    // The declared settings still read and write beside them.
    screens().expectForm<SettingsBatchPrinting>([](SettingsBatchPrinting& d) {
        d.setSimulPrnt(true);
        d.save();
    });
    ASSERT_TRUE(s.modules.run(s, "settings_batch_printing"));
    EXPECT_EQ(stored(), std::make_pair(true, false));
    EXPECT_EQ(batchPrintingOptionalFlag(s, "prt_ps_bt"), std::optional<bool>(true));
    finish();
}

// Save writes both copies over the row, whatever another session saved meanwhile; Cancel and
// the boxes alone write nothing.
TEST_P(BatchPrintSettingsTest, SaveWritesBothCopiesAndCancelNothing) {
    core::Session& s = begin();
    const struct {
        const char* name;
        bool simul, sep;
        bool save;
        std::pair<bool, bool> expected;
    } cases[] = {
        {"save both ticked", true, true, true, {true, true}},
        {"cancel keeps the row", false, false, false, {true, true}},
        {"save one ticked", false, true, true, {false, true}},
        {"save none", false, false, true, {false, false}},
    };
    for (const auto& row : cases) {
        screens().expectForm<SettingsBatchPrinting>([&](SettingsBatchPrinting& d) {
            d.setSimulPrnt(row.simul);
            d.setSepBatch(row.sep);
            row.save ? d.save() : d.cancel();
            EXPECT_TRUE(d.closed()) << row.name;
        });
        ASSERT_TRUE(s.modules.run(s, "settings_batch_printing"));
        EXPECT_EQ(stored(), row.expected) << row.name;
    }

    // The copies are taken at the opening; a later Save of the other session is overwritten.
    core::Session& other = begin();
    SettingsBatchPrinting mine(s);
    mine.open();
    screens().expectForm<SettingsBatchPrinting>([](SettingsBatchPrinting& d) {
        d.setSimulPrnt(true);
        d.setSepBatch(true);
        d.save();
    });
    ASSERT_TRUE(other.modules.run(other, "settings_batch_printing"));
    EXPECT_EQ(stored(), std::make_pair(true, true));
    EXPECT_FALSE(mine.simulPrnt());
    mine.setSepBatch(true);
    mine.save();
    EXPECT_EQ(stored(), std::make_pair(false, true)) << "the last Save wins";
    EXPECT_TRUE(batchPrintingSettings(other).sep_batch);
    EXPECT_FALSE(batchPrintingSettings(other).simul_prnt) << "read afresh";
    finish();
}

// A row another session holds through the write: the message, the screen open, nothing lost.
TEST_P(BatchPrintSettingsTest, ALockedRowKeepsTheScreenOpen) {
    core::Session& other = begin();
    core::Session& s = begin();
    platform::Table* held = other.area(kBatchPrintingSettingsTable);
    ASSERT_NE(held, nullptr);
    held->goTop();
    ASSERT_TRUE(held->lock());
    SettingsBatchPrinting d(s);
    d.open();
    d.setSimulPrnt(true);
    d.save();
    EXPECT_FALSE(d.closed());
    EXPECT_EQ(messages(), std::vector<std::string>{kBatchPrintingSettingsInUse});
    EXPECT_EQ(stored(), std::make_pair(false, false));
    held->unlock();
    d.save();
    EXPECT_TRUE(d.closed());
    EXPECT_EQ(stored(), std::make_pair(true, false));
    finish();
}

// "Settings": the screen, unless the client lists its own step at hook 16, which then runs
// in its place.
TEST_P(BatchPrintSettingsTest, TheSettingsButtonGivesWayToTheClientsStep) {
    core::Session& s = begin();
    s.startup.versioncode = 64;
    screens().expectForm<SettingsBatchPrinting>([](SettingsBatchPrinting& d) { d.cancel(); });
    batchPrintingSettingsButton(s);

    appendRow(store().installation(), "custom_programs_map",
              {{"clinum", Value(64)},
               {"custom_id", Value(16)},
               {"active", Value(true)},
               {"progcall", Value("custom\\settings_64.prg")}});
    int ran = 0;
    s.customPrograms.add(64, 16, "settings_64",
                         [&ran](core::Session&, const std::vector<Value>&) { ++ran; });
    batchPrintingSettingsButton(s);
    EXPECT_EQ(ran, 1);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(BatchPrintSettingsTest);

}  // namespace
}  // namespace quorvane::printing
