#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "printing/order_documents.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

// --- texts of the pack station ----------------------------------------------------------
inline constexpr std::string_view kPickstatCaption = "Packing Station Processing:  Enter Order No.";
inline constexpr std::string_view kPickstatLabel = "Enter Order No.";
inline constexpr std::string_view kOrderNotFoundText =
    "This order no. was not found in the ORDERS table.";
inline constexpr std::string_view kOrderCancelledText = "This order no. was cancelled.";
inline constexpr std::string_view kOrderNotAuthorizedText =
    "This order has not been authorized for shipment.";
inline constexpr std::string_view kOrderPendingText = "This order is on pending hold.";
inline constexpr std::string_view kOrderSettledText =
    "This order has been settled through your bank.  You cannot modify it.";

inline constexpr std::string_view kOosorderCaption = "Selected Order";
inline constexpr std::string_view kOutOfStockCaption = "Select Item to Tag as OUT OF STOCK";
inline constexpr std::string_view kOrderAuditCaptionTail = " / Order Audit";
inline constexpr std::string_view kPrintSlipCaption = "Print Packing Slip";
inline constexpr std::string_view kGiftMessageCaption = "Print Gift Messages On:";

inline constexpr std::string_view kNotAuditedQuestion =
    "This order has not been audited or it was found to be incomplete after auditing.  "
    "Continue to print?";
inline constexpr std::string_view kPackStationTrack = "PACK STATION";
inline constexpr std::string_view kMarkedShippedHead =
    ":  Order was automatically marked as shipped by ";
inline constexpr std::string_view kMarkedShippedTail =
    " during the packing slip print process at the packing station.";
inline constexpr std::string_view kPrintedUnauditedHead = ":  Packing slip was printed by ";
inline constexpr std::string_view kPrintedUnauditedTail = " after incomplete audit or no audit.";

inline constexpr std::string_view kSettingsTitle = "Settings - Packing Station";
inline constexpr std::string_view kMarkShippedCaption =
    "Mark audited orders as shipped (and adjust inventory)?";

/// Where the gift message of an order is printed (`GiftMessageLocation`).
enum class GiftMessageLocation { PackingSlip = 1, ExternalCard = 2, Both = 3 };

/// What a packing slip is printed from besides the order: the work tables `billcust`,
/// `tocust` and `itemp` built for the order, whether a line of the shipment carries a
/// gift-wrap charge, and the named values its layout reads (the order's, payment's, ship
/// method's and the customers' fields).
struct PackingSlipLines {
    bool gwbannerflag = false;
    std::map<std::string, platform::Value> values;
};

/// Builds the slip's work tables and values for the order in `order` (its buyer `custnum`,
/// its receiver `shiptocust`); 0, or -1 when the lines could not be built (nothing prints).
using PackingSlipLinesBuilder =
    std::function<int(core::Session& session, const platform::Record& order, int64_t custnum,
                      int64_t shiptocust, PackingSlipLines& lines)>;

/// The slip's work tables as one order's printing builds them: `billcust` and `tocust`
/// from the buyer and the receiver, `itemp` in mode "PACK", and the order's document
/// values. Returns 0, or -1 when the lines could not be built.
int buildPackingSlipLines(core::Session& session, const platform::Record& order, int64_t custnum,
                          int64_t shiptocust, PackingSlipLines& lines);

/// What the pack station keeps in the session (Session::part<PackStationState>()).
struct PackStationState {
    /// The builder of the slip's lines (tests put a recording one in its place).
    PackingSlipLinesBuilder buildLines = buildPackingSlipLines;
};

/// Opens `settings_pack_station` from the data folder, creating it with its one blank row
/// when it is missing; false when it could not be opened (the opening error was shown).
[[nodiscard]] bool openPackStationSettings(core::Session& session);

/// `mark_shppd` as it stands in the settings table now; false when the table is not there.
[[nodiscard]] bool packStationMarksShipped(core::Session& session);

/// Builds `tmpoos` (the order's row with the buyer's `lastname` and `firstname`) in the
/// session's work area; false when the order is not in `orders`.
[[nodiscard]] bool buildTmpoos(core::Session& session, int64_t ordernum);

/// Builds `tmpoosit`, the order's lines for the item screen, in the session's work area:
/// every line joined to `skus` and `skumast` (lines without a SKU left out), a set with
/// components replaced by its components as "{comp sku}", in `possku` order. Returns the
/// number of rows.
int64_t buildTmpoosit(core::Session& session, int64_t ordernum);

/// The settings screen of the pack station.
class SettingsPackStation : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "settings_pack_station";
    std::string_view formName() const override { return kFormName; }

    explicit SettingsPackStation(core::Session& session);

    bool markShipped() const { return m_markShipped; }
    void setMarkShipped(bool on) { m_markShipped = on; }
    /// Writes the check box to `mark_shppd` and closes.
    void save();
    /// Closes without writing.
    void cancel();

private:
    core::Session& m_session;
    bool m_markShipped = false;
};

/// The selected-order screen `oosorder` over the snapshot `tmpoos`.
class Oosorder : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "oosorder";
    std::string_view formName() const override { return kFormName; }

    explicit Oosorder(core::Session& session);

    // --- what the screen shows, from `tmpoos` ---------------------------------------------
    std::string firstName() const;
    std::string lastName() const;
    int64_t custnum() const;
    platform::Date orderDate() const;
    int64_t ordernum() const;
    platform::Decimal orderTotal() const;
    /// The out-of-stock button's caption, with " / Order Audit" while auditing is on.
    std::string outOfStockCaption() const;

    GiftMessageLocation giftMessageLocation() const { return m_giftLocation; }
    void setGiftMessageLocation(GiftMessageLocation where) { m_giftLocation = where; }
    /// True once an audit of this opening ended complete.
    bool auditResult() const { return m_auditResult; }

    // --- commands ---------------------------------------------------------------------
    /// "Select Item to Tag as OUT OF STOCK": the item screen over freshly built lines.
    void tagOutOfStock();
    /// "Print Packing Slip": the checks, the print through the print dialog, and only once
    /// the print was accepted the stamps (and, when set so, the shipped mark) in one
    /// transaction; then the gift card when asked for. An order that cannot take its stamps
    /// once the slip printed (cancelled meanwhile, held by another user, gone) is left as it
    /// was, and the packer is told so (slipNotStampedText).
    void printPackingSlip();
    void exit() { close(); }

private:
    platform::Value snapshot(std::string_view field) const;
    bool checkSlip(bool& auditLine);
    bool chooseLayout(bool dropShip, std::string& layout);
    void stamp(bool auditLine, bool overnight);
    void printGiftCard();

    core::Session& m_session;
    GiftMessageLocation m_giftLocation = GiftMessageLocation::PackingSlip;
    bool m_auditResult = false;
};

/// The order-number entry `pickstat`: its settings table is open while it is.
class Pickstat : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "pickstat";
    std::string_view formName() const override { return kFormName; }

    explicit Pickstat(core::Session& session);
    ~Pickstat() override;
    Pickstat(const Pickstat&) = delete;
    Pickstat& operator=(const Pickstat&) = delete;

    int64_t orderNumber() const { return m_ordernum; }
    void setOrderNumber(int64_t ordernum) { m_ordernum = ordernum; }
    /// "Continue": the refusals in order, else the selected-order screen; the number goes
    /// back to 0 whatever the outcome.
    void proceed();
    /// "Settings": the settings screen.
    void settings();
    void exit() { close(); }

private:
    core::Session& m_session;
    int64_t m_ordernum = 0;
};

/// The pack station, as the shipping panel starts it.
void pickstat(core::Session& session);

}  // namespace quorvane::printing
