#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

inline constexpr std::string_view kNoSourceNameText = "You must enter a Source Name first.";
inline constexpr std::string_view kNoSourceText = "You must select an Order Source first.";
inline constexpr std::string_view kDeleteSourceQuestion = "Delete highlighted Order Source?";
/// Shown when `source` stays locked by another workstation while a number is taken.
inline constexpr std::string_view kSourcesBusyText =
    "The list of order sources is in use by another workstation. Please try again.";

/// Shown when the source shown stays locked by another workstation while it is written.
inline constexpr std::string_view kSourceInUseText =
    "The order source is being changed at another workstation. Please try again.";

/// The `source` list line of a row: the number right-aligned in six places, nine blanks and
/// the name.
[[nodiscard]] std::string sourceLine(int64_t number, std::string_view name);

/// The number of the first `source` row (in `src_name` order) named exactly `name`
/// (trailing blanks aside); when there is none, a row of that name is appended with a new
/// number. A new number is the highest ever given plus one (deleted rows counted, so no
/// order takes the name of a source added after its own was deleted), taken under the
/// table's numbering lock, and the name is sought again under it, so two sessions never
/// add the same name twice nor give one number twice. -1 when `source` cannot be opened,
/// stayed locked (with a message), or the name is empty or holds control characters.
[[nodiscard]] int64_t appendSource(core::Session& session, std::string_view name);

/// One line of the order-source list.
struct SourceLine {
    int64_t recno = 0;
    int64_t srcNum = 0;
    std::string srcName;
    std::string text;  // as sourceLine builds it

    friend bool operator==(const SourceLine&, const SourceLine&) = default;
};

/// The maintenance screen "source" ("Order Source Maintenance"): the rows of `source` in
/// number order, the highlighted source's number (read-only) and name in the boxes, and
/// Add, Update and Delete. The list `srcarr` is left as the data-set opening built it.
class SourceList : public platform::ScreenModel {
public:
    explicit SourceList(core::Session& session);
    static constexpr std::string_view kFormName = "source";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps: the list built and its first row shown in the boxes.
    void open();

    const std::vector<SourceLine>& lines() const { return m_lines; }
    /// The highlighted line; -1 when the list is empty.
    int current() const { return m_current; }
    /// Highlighting (or double-clicking) a line copies its number and name into the boxes.
    void highlight(int index);

    /// The number box: 0 when no source is shown.
    int64_t number() const { return m_number; }
    const std::string& name() const { return m_name; }
    /// The width of `src_name`, in characters.
    int nameWidth() const;
    /// The name as typed, cut to the field's width. A name holding control characters is
    /// refused (false) and the box keeps what it had.
    bool setName(std::string_view typed);

    /// "Add": a new source of the name in the box (refused with a message when it is
    /// empty), numbered the highest number ever given plus one; the boxes are blanked.
    /// True when a row was appended.
    bool add();
    /// "Update": the name in the box written into the source shown; the boxes are blanked.
    bool update();
    /// "Delete": after the question, the source shown is removed; the boxes are blanked.
    bool del();
    /// The exit button and File > Exit.
    void exit() { close(); }
    /// The Help items of the general menu bar: "manual", "osmessod" or "about".
    void help(std::string_view module);

private:
    platform::Table* table();
    void refreshLines(int64_t keepRecno);
    void blankBoxes();

    core::Session& m_session;
    std::vector<SourceLine> m_lines;
    int m_current = -1;
    int64_t m_shownRecno = 0;
    int64_t m_number = 0;
    std::string m_name;
};

/// Shows the order-source list and waits until it closes.
void source(core::Session& session);

/// Registers the module "source".
void registerOrderSources(core::Modules& modules);

}  // namespace quorvane::config
