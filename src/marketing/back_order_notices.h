#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::marketing {

// --- texts -----------------------------------------------------------------------------------
inline constexpr std::string_view kBonoticeCaption = "Backorder Notification Processing";
inline constexpr std::string_view kReportToProcessCaption = " Report to Process: ";
inline constexpr std::string_view kSubsequentDefaulted =
    "The 'subsequent date' setting was not set.  We are defaulting it to 15 days.";
inline constexpr std::string_view kNoOrdersDue = "No orders due for Back Order Notification.";
inline constexpr std::string_view kNoticeListCaption = "Back Order Look Up";
inline constexpr std::string_view kNoticeListTitle = "Backorder Notices";
inline constexpr std::string_view kNoticeListHeading =
    "ORDER         CUSTOMER                ITEM       DESCRIPTION                                "
    "      ETA        INCLUDE";
inline constexpr std::string_view kNoNoticesToPrint = "No orders due for Backorder Notification.";
inline constexpr std::string_view kRecordQuestion =
    "Do you want to update the permanent record that these notices have been sent?";
inline constexpr std::string_view kRecordUpdated = "Permanent record has been updated.";
/// Shown when an order to be stamped stays locked by another workstation: nothing was
/// stamped and the list stays open.
inline constexpr std::string_view kStampBusy =
    "Some of these orders are being changed at another workstation.  The permanent record "
    "was not updated.  Please try again.";
inline constexpr std::string_view kSaveChangesQuestion = " Save Changes? ";
inline constexpr std::string_view kFormLabel = "B/O Notice Form:";

/// The built-in layouts: the notification letter (the default of `bo_form`, stored as the
/// file name of its layout), the summary report and the label sheet of the notices.
inline constexpr std::string_view kNoticeLetterLayout = "bonote1";
inline constexpr std::string_view kNoticeLetterFile = "bonote1.frx";
inline constexpr std::string_view kNoticeSummaryLayout = "bonote2";
inline constexpr std::string_view kNoticeLabelLayout = "bonotelb";
/// The extension of a label layout file; any other names a report layout.
inline constexpr std::string_view kLabelExtension = ".lbx";

/// The days `bonotsecd` stands for while it is 0 (not set).
inline constexpr int64_t kDefaultSubsequentDays = 15;
/// The days after today of the list's default ETA.
inline constexpr int kDefaultEtaDays = 14;
/// The bounds of the two day counts of the settings screen.
inline constexpr int64_t kMaxNoticeDays = 9999;
/// The width of `t_bosel.descline`: 10 + 2 + 23 + 19 + 30 + 10.
inline constexpr size_t kDesclineWidth = 94;

/// " Backorder notice form: <name>\n\n does not exsist.  Aborting printing. "
[[nodiscard]] std::string missingNoticeFormText(std::string_view name);

// --- settings --------------------------------------------------------------------------------

/// The stored settings of the notices, read fresh: `bonoteinit` of `cfg`, `bonotsecd` and
/// `bo_form` of `datacfg`.
struct NoticeSettings {
    int64_t bonoteinit = 0;
    int64_t bonotsecd = 0;
    std::string boForm;
};
[[nodiscard]] NoticeSettings readNoticeSettings(core::Session& session);
/// Each writes its one field of the settings row, and nothing else of it.
void storeBonoteinit(core::Session& session, int64_t days);
void storeBonotsecd(core::Session& session, int64_t days);
void storeBoForm(core::Session& session, std::string_view name);

// --- the layouts -----------------------------------------------------------------------------

/// A notice layout named by a file name.
struct NoticeLayout {
    std::string name;  // as declared
    bool labels = false;
};
/// The declared layout a `bo_form` name stands for: its file-name part (after the last
/// separator, without the extension) matched in any case to a label layout when the name
/// ends ".lbx" (any case), else to a report layout. nullopt when none is declared.
[[nodiscard]] std::optional<NoticeLayout> resolveNoticeLayout(
    const platform::ReportCatalog& catalog, std::string_view name);

/// Registers `bonote1`, `bonote2` and the label sheet `bonotelb`, each over `t_bonote`.
void registerBackOrderNoticeLayouts(platform::ReportCatalog& catalog);

// --- the selection ---------------------------------------------------------------------------

enum class NoticeKind { First, Subsequent };

/// The list line of a `t_bosel` row: the order number in 10, two blanks, the last name (18 at
/// most), ", ", the first initial and "." in 23, the item in 19, the description (29 at most)
/// in 30, the expected date MM/DD/YYYY (empty: "  /  /    ").
[[nodiscard]] std::string noticeLine(int64_t ordernum, std::string_view lastname,
                                     std::string_view firstname, std::string_view item,
                                     std::string_view desc, platform::Date expectdate);

/// The selection of "Continue": fills `t_borecs` with the open back-order lines and
/// `t_bosel` (a work area) with those due for the notice of `kind`, each distinct row once
/// in order-number order, "Yes" and their list lines. A subsequent selection while
/// `bonotsecd` is 0 first tells kSubsequentDefaulted and stores 15. Returns the rows of
/// `t_bosel`; at 0 it shows kNoOrdersDue.
int64_t selectNoticeLines(core::Session& session, NoticeKind kind);

/// Stamps `bonotice` of the orders with today's date, in one transaction: every order or
/// none. False, nothing written, when another workstation holds one of them for every try.
[[nodiscard]] bool stampNoticesSent(core::Session& session, const std::vector<int64_t>& ordernums);

// --- the screens -----------------------------------------------------------------------------

/// "Backorder Notification Processing" (`bonotice`): the kind of notice and "Continue".
class BackOrderNotices : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bonotice";
    std::string_view formName() const override { return kFormName; }

    explicit BackOrderNotices(core::Session& session) : m_session(session) {}

    NoticeKind kind() const { return m_kind; }
    void setKind(NoticeKind kind) { m_kind = kind; }
    /// Runs the selection; when rows are found, the notice list over them.
    void proceed();
    void exit();

private:
    core::Session& m_session;
    NoticeKind m_kind = NoticeKind::First;
};

/// One line of the notice list.
struct NoticeListLine {
    int64_t recno = 0;  // of `t_bosel`
    int64_t ordernum = 0;
    platform::Date odrDate;
    std::string item;
    std::string descline;
    bool yes = true;
};

/// "Back Order Look Up" (`bonotrpt`) over `t_bosel`.
class BackOrderLookUp : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bonotrpt";
    std::string_view formName() const override { return kFormName; }

    enum class Output { Summary, Letters };

    explicit BackOrderLookUp(core::Session& session);

    /// The lines shown (all, or those of the single item), each as descline, four blanks
    /// and "Yes" or "No ".
    std::vector<std::string> shownLines() const;
    int current() const { return m_current; }
    void setCurrent(int shown);
    int64_t selectedCount() const { return m_count; }

    /// Choosing a shown line, and "Yes/No" on the current one.
    void toggle(int shown);
    void toggleCurrent() { toggle(m_current); }
    void allYes();
    void allNo();

    bool singleSku() const { return m_single; }
    void setSingleSku(bool on);
    const std::string& itemText() const { return m_item; }
    /// The item box; its text is taken in capitals.
    void setItemText(std::string_view text);
    /// "Item # <F8>": the SKU lookup; its choice (trimmed) in the box, empty when cancelled.
    void lookUpItem();

    Output output() const { return m_output; }
    void setOutput(Output output) { m_output = output; }
    platform::Date defaultEta() const { return m_eta; }
    void setDefaultEta(platform::Date date) { m_eta = date; }

    void preview();
    void print();
    /// "Settings": the settings screen, then the lines set again by `bonoteinit`.
    void settings();
    void exit();

private:
    void load();
    std::vector<size_t> shown() const;
    bool isShown(const NoticeListLine& line) const;
    void setYes(const std::vector<size_t>& lines, bool yes);
    void run(platform::ReportRequest::Output output);
    /// Builds `t_bonote` for a run; its row count.
    int64_t buildNoteTable();
    platform::Table& bosel();

    core::Session& m_session;
    std::vector<NoticeListLine> m_lines;
    int m_current = 0;
    int64_t m_count = 0;
    bool m_single = false;
    std::string m_item;
    Output m_output = Output::Letters;
    platform::Date m_eta;
};

/// "Backorder Notices" (`bo_notices_settings`): the notice layout's file name and the two
/// day counts, the counts stored as they are typed.
class BoNoticesSettings : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bo_notices_settings";
    std::string_view formName() const override { return kFormName; }

    /// Stores bonote1.frx in an empty `bo_form` first.
    explicit BoNoticesSettings(core::Session& session);

    const std::string& formFile() const { return m_form; }
    void setFormFile(std::string_view name) { m_form = platform::rtrim(name); }
    bool labelForm() const { return m_label; }
    void setLabelForm(bool on) { m_label = on; }
    /// "B/O Notice Form:": the file-open dialog for label or report layout files.
    void browseForm();
    /// "Use default": bonote1.frx.
    void useDefault() { m_form = std::string(kNoticeLetterFile); }

    int64_t initialDays() const { return m_initial; }
    int64_t subsequentDays() const { return m_subsequent; }
    /// Stored at once; false, unchanged, outside 0 to kMaxNoticeDays.
    bool setInitialDays(int64_t days);
    bool setSubsequentDays(int64_t days);

    /// Asks " Save Changes? " when the file name differs from the stored one; then closes.
    void exit();

private:
    core::Session& m_session;
    std::string m_form;
    std::string m_storedForm;
    bool m_label = false;
    int64_t m_initial = 0;
    int64_t m_subsequent = 0;
};

/// Registers the module "bonotice" (the Batch Processing panel's back-order notices).
void registerBackOrderNoticeModules(core::Modules& modules);

}  // namespace quorvane::marketing
