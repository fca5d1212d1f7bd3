#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::receivables {

// --- the texts of the terms screen ------------------------------------------------------------
inline constexpr std::string_view kTermsTitle = "Terms";
inline constexpr std::string_view kTermsHeading = " Add/Edit Terms";
inline constexpr std::string_view kTermsNeedDescriptionText =
    "You must enter a terms description first.";
inline constexpr std::string_view kTermsSelectFirstText = "You must select a terms record first.";
inline constexpr std::string_view kTermsOpenOrdersText =
    "Open orders with these terms exist. Delete cancelled.";
inline constexpr std::string_view kTermsDeleteQuestion = "Delete highlighted Terms record?";
/// Shown when the row being written or deleted stays locked by another workstation.
inline constexpr std::string_view kTermsInUseText =
    "These terms are being changed at another workstation. Please try again.";

/// The most net due days the three-digit box takes.
inline constexpr int64_t kMostTermsDays = 999;

/// The session's `termsarr`: every `terms` description, ascending (rows of one description
/// in natural order), read from `terms` as the session has it open (not open: empty); the
/// table keeps its order and current row. The data-set opening and the terms screen's exit
/// build it through here.
void buildTermsArr(core::Session& session);

/// One terms row as the screen lists it.
struct TermsRow {
    int64_t recno = 0;
    std::string termsdesc;
    int64_t days = 0;
};

/// A list line: two blanks, the description padded to its field's width, 30 blanks and the
/// days right-aligned in three.
[[nodiscard]] std::string termsLine(const TermsRow& row, int descWidth);

/// True when an order of these terms (the description compared whole) is not settled: its
/// payment row has an empty `paysettldt`, or it has no payment row; the order's own status
/// does not matter.
[[nodiscard]] bool termsInOpenOrders(core::Session& session, std::string_view termsdesc);

/// The terms screen "terms" ("Terms", " Add/Edit Terms"): the list of every terms row in
/// description order, the two edit boxes and Add, Update, Delete and the exit button. The
/// screen writes the shared table row by row; no lock is held between choosing a row and
/// writing it. Its exit rebuilds `termsarr`; the close box does not.
class TermsScreen : public platform::ScreenModel {
public:
    explicit TermsScreen(core::Session& session);

    static constexpr std::string_view kFormName = "terms";
    std::string_view formName() const override { return kFormName; }

    const std::vector<TermsRow>& rows() const { return m_rows; }
    [[nodiscard]] std::vector<std::string> lines() const;
    /// The highlighted row (0-based); -1 when the list is empty.
    int current() const { return m_current; }
    /// Choosing a row: highlights it and loads its description and days into the boxes.
    void choose(int row);

    /// "Terms Description" and "Net Due Days" as typed.
    const std::string& description() const { return m_desc; }
    const std::string& daysText() const { return m_days; }
    int descWidth() const { return m_descWidth; }
    /// False, the box unchanged, for text wider than the field.
    bool setDescription(std::string_view typed);
    /// False, the box unchanged, for anything but up to three digits (0 to 999).
    bool setDays(std::string_view typed);

    /// Add: kTermsNeedDescriptionText for an empty description; otherwise a new row of the
    /// two boxes (highlighted) and the boxes emptied. True when a row was added.
    bool add();
    /// Update: kTermsSelectFirstText for an empty description or an empty list; otherwise
    /// the highlighted row takes the two boxes and the boxes are emptied. A changed
    /// description is not carried into the orders or customers holding the old one.
    bool update();
    /// Delete: kTermsSelectFirstText on an empty list; kTermsOpenOrdersText while an
    /// unsettled order holds the description; otherwise asks kTermsDeleteQuestion and on Yes
    /// deletes the highlighted row and empties the boxes. True when deleted.
    bool remove();
    /// The exit button: `termsarr` built again, then the screen closes.
    void exit();
    /// The Help items of the menu bar: "manual", "osmessod" or "about".
    void help(std::string_view module);
    /// True once the exit button ended the screen.
    bool exited() const { return m_exited; }

private:
    void reload(int64_t highlight);
    void clearBoxes();

    core::Session& m_session;
    std::vector<TermsRow> m_rows;
    int m_current = -1;
    std::string m_desc;
    std::string m_days;
    int m_descWidth = 50;
    bool m_exited = false;
};

/// The launcher `terms`: shows the screen modally and waits until it closes.
void terms(core::Session& session);

/// Registers the module "terms" (the settings panels' "Terms").
void registerTermsModules(core::Modules& modules);

}  // namespace quorvane::receivables
