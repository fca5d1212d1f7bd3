#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

// --- the comment screens' texts ---------------------------------------------------------
inline constexpr std::string_view kCommentsCaption = "Customer Comments";
inline constexpr std::string_view kCommentsListHeading =
    "Date           Time         Cmts By?     Order?        Comments Title";
inline constexpr std::string_view kCommentFormHeading = "Add Customer / Order Comments";
inline constexpr std::string_view kCommentChangesQuestion = "Changes were made.  Save?";
inline constexpr std::string_view kCommentCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kCommentNotFoundText =
    " Warning! Comments record NOT found,  record not saved!";
inline constexpr std::string_view kNoteCommentMissingText = "Could not find Comment # ";
inline constexpr std::string_view kNoteShowAgainCaption =
    "Show this comment the next time this Customer is selected?";
/// The help topics of the list and of the add/edit form.
inline constexpr int kCommentsHelpTopic = 9;
inline constexpr int kCommentFormHelpTopic = 10;
/// The width of a comment's title.
inline constexpr std::size_t kCommentTitleWidth = 60;

/// The three orders of the comments list, in the order of its " Sort Order " choice.
enum class CommentSort { LastOnTop, LastOnBottom, LoginId };

/// The captions of the " Sort Order " choice, in CommentSort order.
[[nodiscard]] const std::vector<std::string>& commentSortCaptions();

/// The list line of a comment (a `custcmts` or `tmpcmts` row): the date as MM/DD/YYYY, a
/// blank, the time, a blank, the three-character sales ID, then twelve blanks without an
/// order or the order number in ten digits with one blank before and three after, then the
/// title.
[[nodiscard]] std::string commentListLine(const platform::Record& comment);

/// The title of a comment saved with an empty one: the first 60 characters of the text
/// with its leading and trailing blanks removed.
[[nodiscard]] std::string titleFromText(std::string_view text);

/// Whether the current login may change the title and text of a stored comment: a
/// supervisor always; for client code 64 a login with `edit_ccmts`, and no one else; for
/// every other client a comment of today without an order, or one whose order (in the live
/// `orders`) is dated today. Reads the login's `logins` row and the order afresh.
[[nodiscard]] bool commentEditable(core::Session& session, const platform::Record& comment);

/// The customer the comment screens work on: the customer screen's when one is open, else
/// the one the memory variable `custnum` names.
struct CommentCustomer {
    int64_t custnum = 0;
    std::string name;  // first name without trailing blanks, a blank, the last name
};
[[nodiscard]] CommentCustomer commentCustomer(core::Session& session);

/// The comments list `custcmts` ("Customer Comments"): every comment of one customer in the
/// work table `tmpcmts` (a work area while the list is open), in one of three orders, with
/// the current comment's title and text below. Nothing is written by the list itself: new
/// comments and changes go through the add/edit form `cmtsae`.
class CustomerComments : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "custcmts";
    std::string_view formName() const override { return kFormName; }

    /// `callerName`: the calling screen's name, passed on to the add/edit form.
    CustomerComments(core::Session& session, std::string callerName);
    ~CustomerComments() override;
    CustomerComments(const CustomerComments&) = delete;
    CustomerComments& operator=(const CustomerComments&) = delete;

    /// Builds `tmpcmts` from the customer's comments, in the order "Last Entered on Top",
    /// standing on the first line. False when `custcmts` cannot be opened.
    [[nodiscard]] bool open();

    const CommentCustomer& customer() const { return m_customer; }
    /// The list lines in the current order, and the current line (-1 for none).
    const std::vector<std::string>& lines() const { return m_lines; }
    int current() const { return m_current; }
    /// Makes a line current (a click); a row outside the list changes nothing.
    void setCurrent(int row);
    CommentSort sortOrder() const { return m_sort; }
    /// Reorders the list and moves to its first line.
    void setSortOrder(CommentSort sort);
    /// "Comments Title:" and the text box of the current comment (empty without one).
    std::string currentTitle() const;
    std::string currentText() const;
    /// The text box takes typing for a comment whose `editable` is set; what is typed is
    /// not kept.
    bool currentTextEditable() const;

    /// The new-comment button: `cmtsae` in "ADD"; the list is read again afterwards and
    /// stands on the new comment when one was added.
    void addComment();
    /// A line chosen (double-click, Enter): `cmtsae` in "VIEW" on the current comment.
    void viewComment();
    /// The exit button, the menu's "Exit" and "Save Changes" (the list saves nothing).
    void exitList();
    /// Help: "manual" (topic 9) or "about".
    void help(std::string_view module);

private:
    void readLines();
    void runForm(const char* mode);

    core::Session& m_session;
    std::string m_callerName;
    CommentCustomer m_customer;
    CommentSort m_sort = CommentSort::LastOnTop;
    std::vector<std::string> m_lines;
    std::vector<int64_t> m_recnos;  // the `tmpcmts` row of each line
    int m_current = -1;
    bool m_opened = false;
};

/// The add/edit form `cmtsae` ("Add Customer / Order Comments"): a new comment of the
/// customer ("ADD"), or a stored one ("VIEW") whose title and text may be changed under
/// commentEditable and whose display flag always may.
class CommentForm : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "cmtsae";
    std::string_view formName() const override { return kFormName; }

    /// "ADD": today, now, the login, the customer of commentCustomer, the related order 0
    /// when `callerName` begins with "CUST" and otherwise the memory variable `ordernum`
    /// (0 when there is none). "VIEW": the fields of `viewed` (a `tmpcmts` row).
    CommentForm(core::Session& session, std::string mode, std::string callerName,
                const platform::Record* viewed = nullptr);

    const std::string& mode() const { return m_mode; }
    /// "Date:", "Time:", "Entered By:", "Customer:", the related order (blank when 0).
    std::string dateText() const;
    const std::string& timeText() const { return m_time; }
    const std::string& enteredBy() const { return m_salesId; }
    const std::string& customerText() const { return m_customerName; }
    std::string orderText() const;
    int64_t ordernum() const { return m_ordernum; }
    const std::string& title() const { return m_title; }
    const std::string& comments() const { return m_comments; }
    bool display() const { return m_display; }

    /// True when title, text and "Spell Check" are open and the save button enabled.
    bool editable() const { return m_editable; }
    /// Typing; the title is cut to 60 characters. Refused (false) while not editable().
    bool setTitle(std::string title);
    bool setComments(std::string text);
    /// "Display message on customer entry": always open.
    void setDisplay(bool shown) { m_display = shown; }

    /// The save button and the menu's "Save Changes". "ADD": a new `custcmts` row (and the
    /// same in `tmpcmts`); no number from GetRecNo writes nothing. "VIEW": asks
    /// kCommentChangesQuestion, then writes title, text and display flag back (and in
    /// `tmpcmts`); a comment no longer stored gives kCommentNotFoundText. True when the form
    /// closed; false when it stays open with what was typed.
    bool save();
    /// The cancel button, the menu's "Exit": asks kCommentCancelQuestion; true when closed.
    bool cancel();
    /// "Spell Check": the text through the spell checker (unchanged when it is cancelled).
    void spellCheck();
    /// Help: "manual" (topic 10) or "about".
    void help(std::string_view module);

private:
    bool add();
    bool writeBack();

    core::Session& m_session;
    std::string m_mode;
    int64_t m_custcmtnum = 0;
    int64_t m_custnum = 0;
    std::string m_customerName;
    int64_t m_ordernum = 0;
    platform::Date m_date;
    std::string m_time;
    std::string m_salesId;
    std::string m_title;
    std::string m_comments;
    bool m_display = false;
    bool m_editable = true;
};

/// The pop-up note `cstnotes` ("Customer Comments"): the caller's text under "Comments",
/// edited in place (the caller decides whether to keep it). Given a comment number above
/// 0 it shows the box kNoteShowAgainCaption, ticked, whose every change at once writes the
/// comment's `cstdisplay`.
class CommentNote : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "cstnotes";
    std::string_view formName() const override { return kFormName; }

    CommentNote(core::Session& session, std::string& text, int64_t commentNumber);

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    int64_t commentNumber() const { return m_number; }
    bool boxVisible() const { return m_number > 0; }
    bool showAgain() const { return m_showAgain; }
    /// The box changed: `cstdisplay` of the comment is written at once; a missing comment
    /// gives kNoteCommentMissingText and the number, and nothing is written.
    void setShowAgain(bool shown);
    /// OK and the menu's "Exit".
    void exitNote();
    /// Help: "manual" or "about".
    void help(std::string_view module);

private:
    core::Session& m_session;
    std::string& m_text;
    int64_t m_number = 0;
    bool m_showAgain = true;
};

/// Shows the pop-up note on `text` (edited in place); `commentNumber` above 0 shows the
/// display box of that comment.
void cstnotes(core::Session& session, std::string& text, int64_t commentNumber = 0);

/// Registers `custcmts` (argument: the calling screen's name), `cmtsae` (the mode and the
/// calling screen's name; "VIEW" works on the current `tmpcmts` row) and `cstnotes`
/// (optional comment number; the text is the customer screen's edit copy `comments`, put
/// back into it afterwards; without a customer screen there is no text and nothing shows).
void registerCustomerComments(core::Modules& modules);

}  // namespace quorvane::customers
