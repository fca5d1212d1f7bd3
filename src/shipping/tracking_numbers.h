#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::shipping {

// --- the texts of the tracking-number screen ------------------------------------------------
inline constexpr std::string_view kFdxTitle = "Shipping Tracking Information";
inline constexpr std::string_view kFdxAddStatusText = "Add tracking number.";
inline constexpr std::string_view kFdxDeleteStatusText = "Delete highlighted tracking number.";
inline constexpr std::string_view kFdxSaveStatusText = "Save changes and close screen.";
inline constexpr std::string_view kFdxCancelStatusText = "Cancel changes and close screen.";
inline constexpr std::string_view kFdxAddRefusedText =
    "You must enter a tracking no. before trying to add another record.";
inline constexpr std::string_view kFdxDeleteQuestion = "Delete highlighted tracking number?";
inline constexpr std::string_view kFdxNothingToDeleteText =
    "There are no tracking numbers to delete.";
inline constexpr std::string_view kFdxTrackingFirstText =
    "The tracking no. must be filled in before saving this record.";
inline constexpr std::string_view kFdxCancelQuestion = "Exit without saving changes?";

/// A tracking number takes at most the width of `orders.shiptrack`, where the first package's
/// number is kept.
inline constexpr int kTrackingNumberWidth = 30;
/// A packer is a login ID, kept in `orders.packer` (four characters).
inline constexpr int kPackerWidth = 4;

/// Tracking numbers are the same when they are equal without leading and trailing blanks.
[[nodiscard]] bool sameTrackingNumber(std::string_view a, std::string_view b);

/// The key of `fdxtknos` tag `odrnotkno`: the order number right-aligned in ten characters
/// followed by the tracking number without leading and trailing blanks, which the imports
/// seek before adding a package.
[[nodiscard]] std::string odrnotknoKey(int64_t orderno, std::string_view trackno);

/// The list line of a package: the tracking number padded to 18, seven blanks, the weight as
/// 9999.99, seven blanks, the cost as 999.99, two blanks and the packer.
[[nodiscard]] std::string trackingDescline(std::string_view trackno, platform::Decimal weight,
                                           platform::Decimal cost, std::string_view packer);

/// One package of the list (a row of `ftntemp`).
struct TrackingPackage {
    std::string fd_trackno;
    int64_t fd_orderno = 0;
    platform::Decimal fd_weight;
    platform::Decimal fd_shpcost;
    std::string fd_packer;
    /// -1 on the order's own first package, the `fdxtknos` record number on a package read
    /// from that table, 0 on one added on the screen.
    int64_t sort = 0;
    std::string descline;
    /// The ship date of a package already listed, handed back untouched.
    platform::Date fd_shipdt;
};

/// The screen `fdxtknos`, "Shipping Tracking Information": the packages of the order shown
/// on the order screen, from its work table `fdxtemp`, edited in the copy `ftntemp`. Save
/// hands the copy back to `fdxtemp`; Cancel leaves `fdxtemp` as it was. Nothing reaches a
/// stored table: the order save does that.
class TrackingNumbers : public platform::ScreenModel {
public:
    explicit TrackingNumbers(core::Session& session);

    static constexpr std::string_view kFormName = "fdxtknos";
    std::string_view formName() const override { return kFormName; }

    /// The opening: `fdxtemp` (an empty one when the order screen has none open) copied in
    /// `sort` order to `ftntemp` (an open `ftntemp` closed first), the first row current.
    void open();

    /// The list lines, in the order of `ftntemp`.
    [[nodiscard]] std::vector<std::string> lines() const;
    /// The packages of `ftntemp`, in its order.
    [[nodiscard]] std::vector<TrackingPackage> packages() const;
    /// The highlighted row (0-based); -1 when the list is empty.
    int current() const { return m_current; }
    /// The rows counted as live: those read, plus those added, less those deleted.
    int liveRows() const { return m_liveRows; }
    /// Highlights a row (a row outside the list is ignored).
    void select(int row);
    /// The highlighted package; a blank one when the list is empty.
    [[nodiscard]] TrackingPackage currentPackage() const;

    /// The fields of the highlighted row, as typed. The tracking number and the packer are
    /// cut to their widths. Weight and cost must be numbers (up to 9999999.99 and
    /// 999999999.99): false, nothing changed, for another text or when no row is highlighted.
    void setTrackno(std::string_view text);
    [[nodiscard]] bool setWeight(std::string_view typed);
    [[nodiscard]] bool setCost(std::string_view typed);
    void setPacker(std::string_view text);

    enum class Field { Trackno, Weight, Cost, Packer };
    /// Leaving a field: the row's list line is rebuilt. Leaving the weight, cost or packer
    /// while the row has no tracking number says so and sends the cursor to the tracking
    /// number.
    void leaveField(Field field);

    /// "Add": a new empty row when the highlighted row has a tracking number or the list is
    /// empty; otherwise the message. The cursor goes to the tracking number either way.
    void add();
    /// "Delete": asks, then removes the highlighted row; with no live rows, the message.
    void remove();
    /// Save: rows without a tracking number dropped; when no row is the order's own package
    /// (`sort` -1), the first in `sort` order becomes it (a row added here before the rows
    /// read, the first added among them); `fdxtemp` emptied and filled from `ftntemp`; closed.
    void save();
    /// Cancel: after "Exit without saving changes?", closes with `fdxtemp` as it was.
    void cancel();
    /// The Help items of the menu bar: "manual" or "about".
    void help(std::string_view module);

    /// Where a command sends the cursor.
    enum class Focus { None, List, Trackno };
    Focus focus() const { return m_focus; }
    /// True once a save handed the list to `fdxtemp`.
    bool saved() const { return m_saved; }

private:
    [[nodiscard]] platform::Table* ftntemp() const;
    /// The record numbers of `ftntemp` in its order.
    [[nodiscard]] std::vector<int64_t> rowNumbers() const;
    /// Positions `ftntemp` on the highlighted row; false when there is none.
    [[nodiscard]] bool goCurrent() const;
    /// SelItemList: the highlighted row's list line rebuilt.
    void refreshCurrent();

    core::Session& m_session;
    int m_current = -1;
    int m_liveRows = 0;
    Focus m_focus = Focus::List;
    bool m_saved = false;
};

/// The launcher `fdxtknos`: shows the screen modally over the order screen's `fdxtemp`.
void fdxtknos(core::Session& session);

/// Registers the module "fdxtknos" (the order screen's "Shipping Info").
void registerTrackingNumberModules(core::Modules& modules);

}  // namespace quorvane::shipping
