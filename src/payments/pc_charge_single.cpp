#include "payments/card_exchange.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "card_processors/pc_charge_exchange.h"
#include "core/field_input.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_entry/order_state.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "payments/pc_charge_user_entry.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::payments {

namespace fs = std::filesystem;
namespace cp = card_processors;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kAborting = " Aborting the payment processing. ";

/// The evaluation's memory copies into the screen's values and the order screen's copy.
void takeOutcome(PaymentValues& values, const cp::PcChargeOutcome& outcome) {
    values.set("approval", Value(outcome.approval));
    values.set("avstext", Value(outcome.verification));
    if (outcome.payment) {
        values.readPayment(*outcome.payment);
    }
    order_entry::OrderState& order = values.order();
    for (const auto& [field, value] : outcome.memory) {
        if (values.has(field)) {
            values.set(field, value);
        }
        if (order.has(field)) {
            order.set(field, value);
        }
    }
    if (outcome.processedChecked) {
        values.set("processedchk", Value(true));
    }
    if (outcome.settleChecked) {
        values.set("settlechk", Value(true));
        paymentsState(values.session()).visit.settledAmount = platform::Decimal(0);
    }
}

/// Steps 10 to 12: the answer evaluated, taken into the screen's values and announced.
bool evaluate(PaymentValues& values, cp::PcChargeExchange& exchange, int64_t paynum) {
    core::Session& session = values.session();
    platform::Ui& ui = session.ui();
    values.set("approval", Value(""));
    values.set("avstext", Value(""));
    cp::PcChargeOutcome outcome;
    const std::string label = "PaymentRec_" + std::to_string(paynum);
    const bool approved =
        cp::PC_Charge_Read_and_Evaluate_Response(session, paynum, exchange, label, outcome);
    if (outcome.foreignPaynum != 0) {
        // Another payment's answer is that payment's news: its order is held for review.
        (void)cp::pcChargeOrphanAnswer(session, exchange, label, false);
        return false;
    }
    takeOutcome(values, outcome);
    if (!outcome.answerRead) {
        return false;
    }
    const std::string authcode = platform::alltrim(outcome.approval);
    if (approved) {
        ui.message(" The credit card was successfully processed.  \r\r Approval Code is: " +
                   authcode);
        values.exitForm = true;
        return true;
    }
    ui.message(" The credit card failed.\rProcessor Reason: " + authcode +
               "\r\r    AVS: " + outcome.verification);
    return false;
}

}  // namespace

bool ProcessCC_PCCharge(PaymentValues& values) {
    core::Session& session = values.session();
    platform::Ui& ui = session.ui();
    values.set("settlement", Value(false));

    cp::makePcChargeWorkTables(session);
    cp::PcChargeExchange exchange;
    exchange.userName = cp::pcChargeUserName(
        session, "There must be a valid user name (registered USER in PC Charge). Enter it now?",
        kAborting);
    if (exchange.userName.empty()) {
        return false;
    }
    exchange.folder = cp::pcChargeFolder(session);
    if (exchange.folder.empty()) {
        return false;
    }
    // Two sessions of this workstation must never share the user's files.
    const cp::PcChargeUserLock lock(session, exchange);
    if (!lock.held()) {
        return false;
    }
    if (exchange.errorStateFileExists()) {
        ui.message(
            "There is a problem with PC Charge(found SYS.PCC file). Usually this means that PC "
            "Charge is not running. Please restart PC Charge. Payment Processing aborted.");
        return false;
    }
    std::error_code code;
    // An answer to this payment's own request, left when the session ended before reading
    // it, is applied: the card was charged once already.
    const std::optional<std::string> leftover =
        fs::exists(exchange.answerFile(), code)
            ? cp::pcChargeLeftoverAction(exchange, values.whole("paynum"))
            : std::nullopt;
    if (!leftover && fs::exists(exchange.answerFile(), code)) {
        ui.messbig(
            " Warning!  There is a PC Charge ANSWER file (.out) for this user that has not been "
            "processed. \r You need to resolve the transaction before proceeding. The file is: " +
            exchange.answerFile());
        return false;
    }

    const int64_t ordernum = values.order().whole("ordernum");
    Table* orders = core::dataSetTable(session, "orders", "ordernum");
    if (orders == nullptr || ordernum <= 0 ||
        !orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
        ui.message("Error 1212-PCHG : Order record not set.  Aborting process.");
        return false;
    }
    const int64_t paynum = values.whole("paynum");
    Table* payments = core::dataSetTable(session, "payments", "paynum");
    if (payments == nullptr || paynum <= 0 ||
        !payments->seek(Value(paynum), platform::SeekMode::Exact)) {
        ui.message("Payment " + std::to_string(paynum) +
                   " is not saved yet.  Aborting the payment processing.");
        return false;
    }
    if (Table* cust = core::dataSetTable(session, "cust", "custnum")) {
        (void)cust->seek(orders->get("custnum"), platform::SeekMode::Exact);
    }

    if (leftover) {
        exchange.settlementTransaction = cp::isPcChargeSettlement(*leftover);
        exchange.cardDigits =
            core::digitsOf(clearCardNumber(session, payments->record(), "payccnum"));
        values.set("settlement", Value(exchange.settlementTransaction));
        ui.message("An answer from PC Charge for payment " + std::to_string(paynum) +
                   " was left by an earlier attempt.  It is applied now; the card is not sent "
                   "again.");
        return evaluate(values, exchange, paynum);
    }

    const std::string action =
        cp::pcChargeAction(platform::rtrim(platform::textOf(orders->get("odr_type"))) == "R",
                           cp::pcChargeCfgFlag(session, "dfsettlecc"), values.flag("settlecc"),
                           platform::logicalOf(orders->get("processed")));
    exchange.settlementTransaction = cp::isPcChargeSettlement(action);
    values.set("settlement", Value(exchange.settlementTransaction));

    std::string emessage;
    if (!cp::PCCharge_Create_Request(session, paynum, action, exchange, emessage)) {
        return false;
    }
    (void)cp::cc_wait_screen_pc_charge(session, exchange);
    if (exchange.escapePressed || !fs::exists(exchange.answerFile(), code)) {
        return false;
    }

    return evaluate(values, exchange, paynum);
}

void PcChargeUserEntry::setName(std::string_view name) {
    m_name = platform::cutToWidth(name, kWidth);
}

void PcChargeUserEntry::ok() {
    m_accepted = true;
    close();
}

void PcChargeUserEntry::cancel() {
    m_accepted = false;
    close();
}

}  // namespace quorvane::payments
