/*
 * Kills a child process partway through an email export and checks that the file already under the
 * final name keeps its bytes. For each format the parent plants an old file, drops its sessions
 * and store, runs the export in the child up to the crash point before the rename, then opens the
 * store again and looks at the folder.
 */
#include "marketing/export_file.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "email_export_fixture.h"
#include "platform/crash_point.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"
#include "support/child_processes.h"
#include "support/temp_dir.h"

// Its own program: the crash point is read once per process, and the child must be the
// first of the process to read it.

namespace quorvane::testing {
namespace {

using marketing::EmailExportFormat;

class EmailExportCrashTest : public EmailExportTest {};

TEST_P(EmailExportCrashTest, AKillMidWriteLeavesNoPartialFileUnderTheFinalName) {
    TempDir dir;
    for (EmailExportFormat format : {EmailExportFormat::Txt, EmailExportFormat::Dbf}) {
        SCOPED_TRACE(format == EmailExportFormat::Txt ? "txt" : "dbf");
        const std::filesystem::path file =
            dir.path() / (format == EmailExportFormat::Txt ? "kill.txt" : "kill.dbf");
        std::ofstream(file) << "old";
        const std::string tempdir = dir.path().string();
        // Sessions go before the store, and both go before the child starts, so that the child
        // works through its own workstation and not through the parent's open tables.
        m_sessions.clear();
        m_store.reset();
        const int outcome =
            runChildUntilCrashPoint(std::string(marketing::kBeforeRenameCrashPoint), [&] {
                ChildWorkstation ws(m_registry, m_config,
                                    platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
                                    m_config.home.string() + "/data/maindata");
                ws.session.dataSet.tempdir = tempdir;
                platform::Table& expTemp = ws.session.addArea(platform::WorkTable::create(
                    ws.session.store().work(), ws.session.store().registry().layout("ExpTemp"),
                    "ExpTemp"));
                // Fifty rows with 500 characters of `iteminfo` each give the writer about 25,000
                // characters to put out before the kill.
                for (int i = 1; i <= 50; ++i) {
                    platform::Record row(expTemp.schema());
                    row.set("custnum", platform::Value(i));
                    row.set("lastname", platform::Value("Name " + std::to_string(i)));
                    row.set("iteminfo", platform::Value(std::string(500, 'x')));
                    (void)expTemp.append(row);
                }
                std::string error;
                (void)marketing::writeEmailExportFile(ws.session, expTemp, file, format, error);
                return 3;  // not reached: killed before the rename
            });
        // Opened again ahead of the checks, so the parent has a store whatever they report.
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        EXPECT_EQ(outcome, platform::kKilledAtCrashPoint);
        EXPECT_EQ(fileBytes(file), "old");
        // The table form writes a memo file beside the table, and that must not appear under its
        // final name either.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "kill.fpt"));
    }
}

QUORVANE_INSTANTIATE_ENGINES(EmailExportCrashTest);

}  // namespace
}  // namespace quorvane::testing
