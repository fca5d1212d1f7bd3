#pragma once

#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the department screen ----------------------------------------------------
inline constexpr std::string_view kSkuDeptHeading = "Add/Edit SKU Department";
inline constexpr std::string_view kSkuDeptStatusText = "Close screen.";
inline constexpr std::string_view kDeptExistsText =
    "A Department record already exists with this Dept Code.";
inline constexpr std::string_view kDeptNotFoundText = "Error - SKU Dept not found!";
inline constexpr std::string_view kDeptCancelQuestion = "Cancel Changes?";
/// Shown when the departments stay locked by another workstation's add for every try.
inline constexpr std::string_view kDepartmentsBusyText =
    "The departments are being changed at another workstation. Please try again.";
/// Shown when the department row being written stays locked by another workstation.
inline constexpr std::string_view kDepartmentInUseText =
    "This department is being changed at another workstation. Please try again.";

/// What a department added on the screen points to: the one sale department "001", and the
/// format letter "A".
inline constexpr std::string_view kNewDeptSaleDept = "001";
inline constexpr std::string_view kNewDeptFormat = "A";

/// The one row of the department list while `subdept` holds no department.
inline constexpr std::string_view kNoDeptDesc = "None";
inline constexpr std::string_view kNoDeptCode = "00000";
inline constexpr std::string_view kNoDeptSaleDept = "000";

/// The department list (`ardepts`): one row per undeleted `subdept` row, as description,
/// code and sale department, ascending by description (rows of one description in natural
/// order); the single row "None", "00000", "000" when there is none. Read from `subdept` as
/// the session has it open (the data-set opening opens it; not open counts as empty); the
/// table keeps its order and current row.
[[nodiscard]] core::Session::LookupArrays::Rows departmentList(core::Session& session);
/// Builds the session's department list `ardepts` again (departmentList).
void LoadDeptArr(core::Session& session);

/// The row (0-based) of `ardepts` a screen shows for a remembered row number (1-based): the
/// first row when the number is 0, below 0 or past the last row.
[[nodiscard]] size_t departmentRow(const core::Session& session, int64_t remembered);
/// Writes the department of `ardepts` row `row` (0-based, as departmentRow gives it) into a
/// stock record: `dept` its code, `salesdept` its sale department.
void applyDepartment(const core::Session& session, size_t row, platform::Record& skumast);

enum class SkuDeptMode { Add, Edit };

/// The department screen "skudept" ("Add/Edit SKU Department"): the code and the
/// description of one `subdept` row, blank in Add mode, the current `subdept` row's in Edit
/// mode, as stored (where the code cannot be changed). Nothing is written before Save. Text
/// past a field's width is refused as typed; what is typed is kept in upper case, and saved
/// without the blanks around it.
class SkuDept : public platform::ScreenModel {
public:
    SkuDept(core::Session& session, SkuDeptMode mode);

    static constexpr std::string_view kFormName = "skudept";
    std::string_view formName() const override { return kFormName; }
    SkuDeptMode mode() const { return m_mode; }

    /// "Dept Code:" as typed (upper case).
    const std::string& deptCode() const { return m_code; }
    /// "Description:" as typed (upper case).
    const std::string& deptDesc() const { return m_desc; }
    /// The code can be typed in Add mode only.
    bool codeEditable() const { return m_mode == SkuDeptMode::Add; }
    /// The widths of the two fields in `subdept`, in characters.
    int codeWidth() const;
    int descWidth() const;

    /// Typing the code: false, the code unchanged, in Edit mode or for text wider than
    /// the field.
    bool setDeptCode(std::string_view typed);
    /// Typing the description: false, the description unchanged, for text wider than the
    /// field.
    bool setDeptDesc(std::string_view typed);

    /// Save. Add: refused with kDeptExistsText (nothing written, the screen stays) when the
    /// code is on file (an empty code included); otherwise the row is appended with
    /// `sale_dept` "001" and `dept_fmt` "A", the check and the append in one write that no
    /// other workstation's add can come between, and the screen closes. Edit: the
    /// description is written to the row of the code, or kDeptNotFoundText shown when it is
    /// gone; the screen closes either way. A row or table held by another workstation for
    /// every try is a message, nothing written, the screen open. True when a row was
    /// written.
    bool save();
    /// Cancel: asks "Cancel Changes?"; Yes closes without writing.
    void cancel();
    /// True once a Save wrote the department.
    bool saved() const { return m_saved; }

private:
    bool saveNew(const std::string& code, const std::string& desc);
    bool saveEdited(const std::string& code, const std::string& desc);

    core::Session& m_session;
    SkuDeptMode m_mode;
    std::string m_code;
    std::string m_desc;
    bool m_saved = false;
};

/// The launcher `skudept` in mode "ADD" or "EDIT" (Edit: on the current `subdept` row):
/// shows the screen, waits until it closes, then builds `ardepts` again. The caller shows
/// the list on its first row afterwards. True when the department was saved.
bool skudept(core::Session& session, std::string_view mode);

/// Registers the module "skudept" (one argument, "ADD" or "EDIT"; "ADD" when missing).
void registerDepartmentModules(core::Modules& modules);

}  // namespace quorvane::inventory
