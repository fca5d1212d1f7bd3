#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderScreen;
class OrderState;

// --- the launcher's texts ---------------------------------------------------------------
inline constexpr std::string_view kOrderNotListedText = "Could not find order: ";
inline constexpr std::string_view kOrderNotOnFileText =
    "Error!  Order was not found in ORDERS table.  You may need to reindex. ";
/// The keys the order screen takes while it is open, and those its end releases.
inline constexpr std::string_view kOrderScreenKeys[] = {"F3", "F6", "F7", "F8", "F12"};
inline constexpr std::string_view kOrderScreenReleasedKeys[] = {"F3", "F6",  "F7", "F8",
                                                                "F9", "F10", "F12"};

/// What a mode word starts: the order kind on the screen, the working mode ("ADD" or
/// "EDIT"), the type text shown, and whether it is a quote without a customer. An unknown
/// word starts a standard order as "ADD" does.
struct LaunchMode {
    char kind = 'S';
    std::string mode = "ADD";
    std::string typeText = "STANDARD";
    bool noCustQuote = false;

    friend bool operator==(const LaunchMode&, const LaunchMode&) = default;
};
[[nodiscard]] LaunchMode launchModeOf(std::string_view modeWord);

/// The customer box text of a `cust` row: the company (when there is one); address line 1,
/// with " - " and line 2 when there is one; city, ", ", state, two blanks and ZIP code; the
/// country unless empty or beginning with "US"; lines joined by a carriage return.
[[nodiscard]] std::string customerAddressBlock(const platform::Record& customer);

/// The memory copy of a new order of `kind` for the customer in memory (Setup's adding
/// step): today's date, status "A", the default catalog, ship method and no-shipping-charge
/// setting, the user's sales ID, order source 99, the source key (the customer's purchase
/// type's, or the last one entered) with its discount and catalog, the tax exemption and
/// the tax rate; `ItemTemp` emptied.
void prepareNewOrder(core::Session& session, OrderState& order, char kind, bool quote);

/// The launcher `order1`'s steps around the order screen: Setup before it opens, the key
/// bindings while it is open, Cleanup after it closes. `cust` stands (locked) on the
/// customer, except for a quote without a customer.
class OrderLauncher {
public:
    OrderLauncher(core::Session& session, OrderScreen& screen, std::string modeWord,
                  int64_t ordernum);

    /// Everything the screen needs before it opens: 0, or -1 when the order to edit is
    /// missing from `orders` (the screen still opens; the order cannot be saved).
    int Setup();
    /// Takes F3 (nothing), F6 item notes, F7 discount kind, F8 item lookup, F12 totals.
    void bindKeys();
    /// Releases the screen's keys and closes the three working tables.
    void Cleanup();

    /// The arguments the screen starts with: order number, parent, kind, mode, tab.
    [[nodiscard]] std::vector<platform::Value> screenArguments() const;
    const LaunchMode& mode() const { return m_mode; }

private:
    void loadShownOrder();

    core::Session& m_session;
    OrderScreen& m_screen;
    LaunchMode m_mode;
    int64_t m_ordernum;
};

/// Runs the whole launcher: Setup, the order screen modally until it is released, Cleanup.
void order1(core::Session& session, std::string_view modeWord, int64_t ordernum);

/// F8: refuses a settled, completed or archived order with its message (the line entry's
/// kSettledNoAddText ...); otherwise starts a line and opens the item look-up on it.
void F8Pressed_LookupItem(core::Session& session, OrderScreen& screen);
/// The SKU look-up list `SKU_LOOKUP` opened with `item`: the item chosen, "" when none.
[[nodiscard]] std::string SKULookUp(core::Session& session, const std::string& item = {});
/// The duplicates screen over the open `dupcusts` (a ship-to customer added from the order
/// screen): true when the operator cancels the entry.
[[nodiscard]] bool Dups(core::Session& session);

/// Registers `order1` (mode word, order number).
void registerOrderLauncher(core::Modules& modules);

}  // namespace quorvane::order_entry
