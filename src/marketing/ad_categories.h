#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

// --- the texts of the ad category screen --------------------------------------------------
inline constexpr std::string_view kAdCategoriesCaption = "Ad Categories";
inline constexpr std::string_view kAdCategoriesTitle = " Add/Edit Ad Categories";
inline constexpr std::string_view kAdCategoryExitStatus = "Close screen.";
inline constexpr std::string_view kAdCategoryCancelQuestion =
    "Do you want cancel your changes to the current Ad Category?";
inline constexpr std::string_view kAdCategorySaveQuestion =
    "Save changes to the current Ad Category?";
/// Shown by a Save of an empty code, which would file source keys under no category.
inline constexpr std::string_view kAdCategoryEmptyText =
    "You must enter an Ad Category before saving.";
/// Shown when another workstation holds the ad categories in a write for every try.
inline constexpr std::string_view kAdCategoriesBusyText =
    "The ad categories are being changed at another workstation. Please try again.";

/// True when the data set's database holds `adcategories` now (the live database, not the
/// declarations: an older data set may lack the optional table).
[[nodiscard]] bool adCategoriesPresent(core::Session& session);
/// The description of the category whose code is `code` (trimmed, compared exactly), or
/// nullopt when the table has no such code or is not there. The session's tables are not
/// moved.
[[nodiscard]] std::optional<std::string> adCategoryDescription(core::Session& session,
                                                               std::string_view code);

/// The ad category screen "adcatae" (caption "Ad Categories"): one code and its
/// description. Two marks, changed and adding, enable its controls. A code or description
/// wider than its field is refused as typed; both are kept in upper case.
class AdCategoryEdit : public platform::ScreenModel {
public:
    /// Opened on `code`: a non-empty code `adcategories` does not hold starts an add of it
    /// (both marks set); a code it holds shows its description. `codeWidth` is the widest
    /// code the caller can take (0: the table's width).
    AdCategoryEdit(core::Session& session, std::string_view code, int codeWidth = 0);

    static constexpr std::string_view kFormName = "adcatae";
    std::string_view formName() const override { return kFormName; }

    /// "Ad Category:" and "Description:" as they stand (upper case).
    const std::string& code() const { return m_code; }
    const std::string& description() const { return m_desc; }
    int codeWidth() const { return m_codeWidth; }
    int descriptionWidth() const;

    bool changed() const { return m_changed; }
    bool adding() const { return m_adding; }
    /// "Cancel" and "Save" while the entry is changed or being added; "New" while neither;
    /// the code box while adding.
    bool cancelEnabled() const { return m_changed || m_adding; }
    bool saveEnabled() const { return m_changed || m_adding; }
    bool newEnabled() const { return !m_changed && !m_adding; }
    bool codeEnabled() const { return m_adding; }

    /// Typing: false, the text unchanged, past the field's width or (the code) while not
    /// adding.
    bool setCode(std::string_view typed);
    bool setDescription(std::string_view typed);
    /// Leaving the code box: a non-empty code sets changed; the description box shows the
    /// code's stored description (empty for a new code).
    void leaveCode();
    /// Leaving the description box with a non-empty text, or one that differs from the
    /// stored description, sets changed.
    void leaveDescription();

    /// "New": starts adding, both boxes emptied.
    void newCategory();
    /// "Save": when the table is there, the code is looked up and appended when missing,
    /// then the code and description written, the lookup and the write in one write no other
    /// workstation's can come between; both marks are cleared. An absent table does nothing
    /// (the marks stay); an empty code or a table held elsewhere is a message. True when
    /// written.
    bool save();
    /// "Cancel": while changed or adding asks kAdCategoryCancelQuestion; Yes closes without
    /// saving. Otherwise nothing.
    void cancel();
    /// Exit: while changed or adding asks kAdCategorySaveQuestion and saves on Yes; then
    /// closes in every case.
    void exit();
    /// True once a Save wrote a category.
    bool saved() const { return m_saved; }

private:
    std::string storedDescription() const;

    core::Session& m_session;
    int m_codeWidth;
    std::string m_code;
    std::string m_desc;
    bool m_changed = false;
    bool m_adding = false;
    bool m_saved = false;
};

/// The launcher `adcatae`: shows the screen on `code` and returns the code it holds when
/// it closes (trimmed), the category of the source key being edited.
[[nodiscard]] std::string adcatae(core::Session& session, std::string_view code, int codeWidth = 0);

/// Registers the module "adcatae" (one argument, the category code; empty when missing).
void registerAdCategoryModules(core::Modules& modules);

}  // namespace quorvane::marketing
