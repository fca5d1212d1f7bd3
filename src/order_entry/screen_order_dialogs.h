#pragma once

#include <optional>
#include <string>

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

/// The dialogs the order engine opens while the order screen is open: the gift-certificate
/// number, the back-order warning, the refund and zero-value reasons, the daily specials
/// and the item notices, each shown through the session's screens.
class ScreenOrderDialogs : public OrderDialogs {
public:
    std::optional<std::string> giftCertificateNumber(core::Session& session, OrderState& order,
                                                     const std::string& current) override;
    void noLongerAvailable(core::Session& session, const std::string& item) override;
    void skuNotice(core::Session& session, const std::string& sku,
                   const std::string& warning) override;
    bool refundReason(core::Session& session, OrderState& order) override;
    bool zeroValueReason(core::Session& session, OrderState& order) override;
    bool dailySpecials(core::Session& session, OrderState& order) override;
    bool backOrderWarning(core::Session& session, OrderState& order) override;
};

/// Puts a set of dialogs in force for the session while it lives, and the ones in force
/// before back when it ends.
class InstalledOrderDialogs {
public:
    InstalledOrderDialogs(core::Session& session, OrderDialogs& dialogs);
    ~InstalledOrderDialogs();
    InstalledOrderDialogs(const InstalledOrderDialogs&) = delete;
    InstalledOrderDialogs& operator=(const InstalledOrderDialogs&) = delete;

private:
    core::Session& m_session;
    OrderDialogs* m_previous;
};

}  // namespace quorvane::order_entry
