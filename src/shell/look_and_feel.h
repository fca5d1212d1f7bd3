#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::shell {

/// The installation-wide settings table of the entry fields' look.
inline constexpr const char* kLookAndFeelTable = "look_and_feel_default_settings";

/// The look-and-feel form's texts.
inline constexpr const char* kLookAndFeelTitle = "Select Entry fields look and feel";
inline constexpr const char* kSampleLabel = "Example:";
inline constexpr const char* kSampleText = "Test";
inline constexpr const char* kForeColorCaption = "Text Fields Fore Color";
inline constexpr const char* kBackColorCaption = "Text Fields  backColor";
inline constexpr const char* kThemesCaption = "XP Themes Support";
inline constexpr const char* kBoldCaption = "Bold fonts";
inline constexpr const char* kApplicationThemesCaption = "Theme Support (All product)";
inline constexpr const char* kBrowseCaption = "Browse";
inline constexpr const char* kExitCaption = "Exit";
/// The captions of the border-effect options, in option order (option n is effect n).
inline constexpr const char* kEffectCaptions[] = {"0 - 3D", "1 - Plain", "2 - Hot Tracking"};

/// The memory variable that holds whether the whole application is drawn with the visual
/// themes for the rest of the running program; absent means on.
inline constexpr const char* kApplicationThemesVariable = "gl_app_themes";

/// A colour dialog closed without a choice.
inline constexpr int kColorCancelled = -1;

/// Border effect of an entry field, numbered as `spl_effect` stores it.
enum class BorderEffect { ThreeD = 0, Plain = 1, HotTracking = 2 };

/// The colour number of red, green and blue (each 0..255): red + 256 * green + 65536 * blue.
[[nodiscard]] int colorNumber(int red, int green, int blue);
/// The red, green and blue parts of a colour number; numbers out of 0..0xFFFFFF are taken
/// modulo 2^24 so a damaged value still gives a colour.
struct ColorParts {
    int red = 0;
    int green = 0;
    int blue = 0;
};
[[nodiscard]] ColorParts colorParts(int number);

/// The look of entry fields as one settings row holds it.
struct EntryFieldLook {
    int backColor = 15790320;
    int foreColor = 128;
    bool themes = true;
    BorderEffect effect = BorderEffect::ThreeD;
    bool bold = false;

    friend bool operator==(const EntryFieldLook&, const EntryFieldLook&) = default;
};

/// The effect of a stored `spl_effect`; anything but 1 or 2 is 3D.
[[nodiscard]] BorderEffect borderEffectOf(int64_t stored);

/// Opens the settings table from the program folder (shared, no index) when it is not
/// open, leaving the caller's selected work area as it was. False when it cannot be opened.
[[nodiscard]] bool openLookAndFeelTable(core::Session& session);

/// The look in the first row of the settings table (opened when it is not open); the
/// look of a newly created row when the table cannot be opened or is empty.
[[nodiscard]] EntryFieldLook readEntryFieldLook(core::Session& session);

/// The style sheet that draws a line edit in a look; `withBold` adds the bold weight.
/// Qt has no per-control 3D/plain/hot-tracking switch: 3D becomes a sunken (inset) border,
/// Plain a one-pixel flat border, Hot Tracking a flat border that turns to the highlight
/// colour under the mouse and while the field has the focus.
[[nodiscard]] std::string entryFieldStyleSheet(const EntryFieldLook& look, bool withBold);

/// The form "set_forms_look_and_feel": edits the first row of the settings table with a live
/// sample field. Colours, the themes switch and bold are stored at once; the border effect
/// is stored by Exit only.
class LookAndFeelForm : public platform::ScreenModel {
public:
    explicit LookAndFeelForm(core::Session& session);
    static constexpr std::string_view kFormName = "set_forms_look_and_feel";
    std::string_view formName() const override { return kFormName; }

    /// What the sample field shows.
    const EntryFieldLook& sample() const { return m_sample; }
    /// The option selected: 0 3D, 1 Plain, 2 Hot Tracking.
    int selectedEffect() const { return static_cast<int>(m_sample.effect); }
    /// Whether the settings row could be read; the form edits nothing without it.
    bool hasRow() const { return m_hasRow; }

    /// The colour number the fore / back colour dialog starts on.
    int foreColor() const { return m_sample.foreColor; }
    int backColor() const { return m_sample.backColor; }
    /// The colour dialog's answer: a colour number, or kColorCancelled for a cancel.
    void chooseForeColor(int color);
    void chooseBackColor(int color);
    /// An effect option clicked: the sample only. Out of 0..2 does nothing.
    void selectEffect(int option);
    /// "XP Themes Support" changed: stored at once.
    void setThemes(bool on);
    /// "Bold fonts" changed: stored at once.
    void setBold(bool on);

    /// "Theme Support (All product)": the application's themes for the running program.
    bool applicationThemes() const;
    void setApplicationThemes(bool on);

    /// "Browse": the record editor over the settings table; the sample is read again after.
    void browse();
    /// "Exit": stores the selected effect and closes the form.
    void exit();

private:
    /// Writes one field of the first row; false (with a message) when the row is missing
    /// or its lock is refused.
    bool store(std::string_view field, const platform::Value& value);
    void readRow();

    core::Session& m_session;
    EntryFieldLook m_sample;
    bool m_hasRow = false;
};

/// The record editor "look_and_feel_browse" over the settings table: every field of every
/// row, each cell written when it is changed.
class LookAndFeelBrowse : public core::TableGrid {
public:
    explicit LookAndFeelBrowse(core::Session& session);
    static constexpr std::string_view kFormName = "look_and_feel_browse";
};

/// Runs the form "set_forms_look_and_feel" and returns when it is closed; the settings
/// table stays open for the caller.
void set_forms_look_and_feel(core::Session& session);

/// Registers the module "set_forms_look_and_feel".
void registerLookAndFeel(core::Modules& modules);

}  // namespace quorvane::shell
