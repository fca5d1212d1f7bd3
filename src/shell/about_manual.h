#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/report/report_layout.h"
#include "platform/ui/screens.h"

namespace quorvane::shell {

/// The about box's texts.
inline constexpr const char* kAboutTitle = "About Quorvane";
inline constexpr const char* kAboutProduct = "Quorvane";
inline constexpr const char* kAboutSlogan = "Order management for direct marketers";
inline constexpr const char* kAboutClientLabel = "Licensed to: ";
inline constexpr const char* kAboutVersionLabel = "Version ";
inline constexpr const char* kAboutBetaText = "Beta Version";

/// The manual viewer's texts and pictures.
inline constexpr const char* kManualHeading = "View / Print Manual";
inline constexpr const char* kManualColumnHeading = "No:    Table of Contents (Section)";
inline constexpr const char* kManualListTip = "Double-click on entry to select";
inline constexpr const char* kManualPrintPicture = "msmprint.bmp";
inline constexpr const char* kManualExitPicture = "msmexit.bmp";
/// The field of `manual` that holds a section's text.
inline constexpr const char* kManualTextField = "contents";
/// The memory variable that keeps the viewer's position between two openings: a record
/// number, 0 before the first section, -1 after the last; absent before the first closing.
inline constexpr const char* kManualPositionVariable = "gn_manual_position";
/// The printed report of the whole manual.
inline constexpr const char* kManualReport = "manual";

/// The about box "about": the client the installation is set up for and the program
/// version. Changes nothing; OK closes it.
class AboutBox : public platform::ScreenModel {
public:
    /// `client` is the name of the client's `switches` row.
    AboutBox(const core::Session& session, std::string client);
    static constexpr std::string_view kFormName = "about";
    std::string_view formName() const override { return kFormName; }

    const std::string& client() const { return m_client; }
    /// "Licensed to: " and the client's name.
    std::string clientLine() const { return kAboutClientLabel + m_client; }
    /// "Version " and the program version text.
    std::string versionLine() const { return kAboutVersionLabel + m_programVersion; }
    /// The build text ("Build ..."); empty when none is known.
    const std::string& buildLine() const { return m_build; }
    bool beta() const { return m_beta; }

    void ok() { close(); }

private:
    std::string m_client;
    std::string m_programVersion;
    std::string m_build;
    bool m_beta = false;
};

/// One line of the manual viewer's list: a row of `manual`.
struct ManualEntry {
    int64_t recno = 0;
    int64_t number = 0;
    std::string title;
    /// The line as the list shows it: " " + the number right-aligned in two places + ". " +
    /// the title.
    std::string line;
};

/// The list line of a section.
[[nodiscard]] std::string manualLine(int64_t number, std::string_view title);

/// The manual viewer "manual": the sections of `manual` in `number` order; choosing one
/// shows its text, Print prints the whole manual, Exit closes it and remembers where
/// `manual` stands. Works on the `manual` table open in the session.
class ManualViewer : public platform::ScreenModel {
public:
    /// Positions `manual` from the remembered position and reads the list.
    explicit ManualViewer(core::Session& session);
    static constexpr std::string_view kFormName = "manual";
    std::string_view formName() const override { return kFormName; }

    const std::vector<ManualEntry>& entries() const { return m_entries; }
    /// The entry of the row `manual` stands on; none before the first or after the last.
    [[nodiscard]] std::optional<size_t> currentIndex() const;

    /// The highlight moved to a line: its row becomes current. Out of range does nothing.
    void select(size_t index);
    /// A double-click or Enter on a line: its row becomes current and its text is shown
    /// (mancmts); the viewer stays open. Out of range does nothing.
    void choose(size_t index);
    /// Prints the report of every section straight to the printer.
    void print();
    /// Closes the viewer, remembering the position of `manual`.
    void exit();

private:
    core::Session& m_session;
    std::vector<ManualEntry> m_entries;
};

/// The section viewer "mancmts": the number, title and text of one section, read only.
class ManualSection : public platform::ScreenModel {
public:
    ManualSection(int64_t number, std::string title, std::string text);
    static constexpr std::string_view kFormName = "mancmts";
    std::string_view formName() const override { return kFormName; }

    int64_t number() const { return m_number; }
    const std::string& title() const { return m_title; }
    /// The heading: the section's list line without its leading blank.
    std::string heading() const;
    const std::string& text() const { return m_text; }
    void exit() { close(); }

private:
    int64_t m_number;
    std::string m_title;
    std::string m_text;
};

/// Shows the about box over the client's `switches` row (opened when it is not open); a
/// client code without a row becomes 0 for the rest of the session and row 0 is shown.
void about(core::Session& session);
/// Shows the manual viewer over `manual` (opened from the program folder with tag
/// `number` when it is not open) and returns when it is closed.
void manual(core::Session& session);
/// Shows the text of the current `manual` row in the section viewer; nothing when `manual`
/// stands on no row.
void mancmts(core::Session& session);

/// The layout of the printed manual: each section's number, title and text.
[[nodiscard]] platform::ReportLayout manualReportLayout();

/// Registers the modules "about" and "manual", which every Help menu runs.
void registerAboutAndManual(core::Modules& modules);

}  // namespace quorvane::shell
