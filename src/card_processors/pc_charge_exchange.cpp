#include "card_processors/pc_charge_exchange.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "clubs/order_holds.h"
#include "core/field_input.h"
#include "core/memo_lines.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_services.h"
#include "payments/card_helpers.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "payments/pc_charge_user_entry.h"
#include "platform/crypto/card_vault.h"
#include "platform/files/atomic_file.h"
#include "platform/files/code_page.h"
#include "platform/files/fixed_width_file.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Kept beside the data, so that no field of the file is the protected form.
constexpr std::array<std::string_view, 4> kProtectionSuffixes = {"_enc", "_hmac", "_first6",
                                                                 "_last4"};

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool isProtectionColumn(std::string_view name) {
    const std::string lower = platform::lower(name);
    return std::any_of(kProtectionSuffixes.begin(), kProtectionSuffixes.end(),
                       [&](std::string_view suffix) { return endsWith(lower, suffix); });
}

std::string fileIn(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

/// A text for a request field: double quotes and control characters dropped, as PC Charge
/// reads a fixed record and a stray quote or line break would shift or split it.
std::string requestText(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || byte < 0x20 || byte == 0x7F) {
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

Value pcChargeSetting(core::Session& session, std::string_view table, std::string_view folder,
                      std::string_view field) {
    Table* settings = core::openedTable(session, table, folder);
    if (settings == nullptr) {
        return Value();
    }
    if (settings->eof()) {
        settings->goTop();
    }
    if (settings->eof() || !settings->schema().field(field)) {
        return Value();
    }
    return settings->get(field);
}

bool pcChargeCfgFlag(core::Session& session, std::string_view field) {
    if (const Value* copy = session.memvar(field)) {
        return platform::logicalOf(*copy);
    }
    return platform::logicalOf(pcChargeSetting(session, "cfg", session.dataSet.originaldir, field));
}

// --- names, actions, locks ----------------------------------------------------------------------

std::string pcChargeUserName(core::Session& session, std::string_view question,
                             std::string_view abortText) {
    platform::Ui& ui = session.ui();
    Table* localCfg = session.area("local_cfg");
    if (localCfg == nullptr || localCfg->eof()) {
        ui.message(std::string(abortText));
        return {};
    }
    std::string name = platform::alltrim(platform::textOf(localCfg->get("pcch_uname")));
    if (name.empty() && ui.yesno(std::string(question))) {
        payments::PcChargeUserEntry entry(name);
        session.screens().show(entry);
        if (entry.accepted()) {
            name = platform::alltrim(entry.name());
            // A name that cannot name the files is never stored.
            if (!name.empty()) {
                if (!payments::safeFileNamePart(session, name, "The PC Charge user name")) {
                    ui.message(std::string(abortText));
                    return {};
                }
                localCfg->replace("pcch_uname", Value(name));
            }
        }
    }
    if (name.empty() || !payments::safeFileNamePart(session, name, "The PC Charge user name")) {
        ui.message(std::string(abortText));
        return {};
    }
    return name;
}

std::string pcChargeFolder(core::Session& session) {
    auto isFolder = [](const std::string& folder) {
        std::error_code code;
        return !platform::alltrim(folder).empty() && fs::is_directory(folder, code);
    };
    Table* settings = core::openedTable(session, "settings_ccbatch", session.dataSet.datadir);
    if (settings != nullptr && settings->eof()) {
        settings->goTop();
    }
    const bool haveRow = settings != nullptr && !settings->eof();
    std::string folder =
        haveRow ? platform::alltrim(platform::textOf(settings->get("pcch_dir"))) : std::string();
    if (!isFolder(folder) &&
        session.ui().yesno("The PC Charge directory is not a valid directory. Fix it now?")) {
        if (std::optional<std::string> chosen =
                session.ui().chooseFolder("PC Charge directory", folder)) {
            folder = *chosen;
            if (haveRow) {
                settings->replace("pcch_dir", Value(folder));
            }
        }
    }
    if (!isFolder(folder)) {
        session.ui().message(
            "The PC Charge directory is not a valid directory.  Please correct this before "
            "continuing. Aborting batch.");
        return {};
    }
    return folder;
}

std::string PcChargeExchange::requestFile() const {
    return fileIn(folder, userName + ".inp");
}

std::string PcChargeExchange::answerFile() const {
    return fileIn(folder, userName + ".out");
}

bool PcChargeExchange::errorStateFileExists() const {
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        if (platform::upper(it->path().filename().string()) == "SYS.PCC") {
            return true;
        }
    }
    return false;
}

PcChargeUserLock::PcChargeUserLock(core::Session& session, const PcChargeExchange& exchange)
    : m_lock(session, "pccharge", exchange.userName) {
    if (!m_lock.held()) {
        session.ui().message(
            "Another session of this workstation is exchanging with PC Charge "
            "as user " +
            exchange.userName + ".  Please try again once it has finished.");
    }
}

std::string pcChargeAction(bool refundOrder, bool settleByDefault, bool settle,
                           bool orderProcessed) {
    if (refundOrder) {
        return std::string(kPcChargeCredit);
    }
    if (settleByDefault || (settle && !orderProcessed)) {
        return std::string(kPcChargeSale);
    }
    if (!settle) {
        return std::string(kPcChargeAuthorize);
    }
    return std::string(kPcChargeCapture);
}

bool isPcChargeSettlement(std::string_view action) {
    return action == kPcChargeSale || action == kPcChargeCredit || action == kPcChargeCapture;
}

void makePcChargeWorkTables(core::Session& session) {
    platform::Store& store = session.store();
    for (std::string_view name : {kPcChargeRequestTable, kPcChargeAnswerTable}) {
        session.closeArea(name);
        session.addArea(platform::WorkTable::create(store.work(), store.registry().layout(name),
                                                    std::string(name)));
    }
}

// --- the request --------------------------------------------------------------------------------

bool PCCharge_Create_Request(core::Session& session, int64_t n_paynum, std::string_view c_action,
                             PcChargeExchange& exchange, std::string& emessage) {
    auto refuse = [&](std::string text) {
        emessage = std::move(text);
        session.ui().message(emessage);
        return false;
    };
    Table* payments = session.area("payments");
    auto* request = dynamic_cast<platform::WorkTable*>(session.area(kPcChargeRequestTable));
    if (payments == nullptr || payments->eof() ||
        platform::integerOf(payments->get("paynum")) != n_paynum) {
        return refuse("Payment " + std::to_string(n_paynum) + " is not available for PC Charge.");
    }
    if (request == nullptr) {
        makePcChargeWorkTables(session);
        request = dynamic_cast<platform::WorkTable*>(session.area(kPcChargeRequestTable));
    }
    Table* cust = session.area("cust");
    const bool haveCustomer = cust != nullptr && !cust->eof();
    auto custText = [&](std::string_view field) {
        return haveCustomer ? platform::alltrim(platform::textOf(cust->get(field))) : std::string();
    };

    const std::string digits =
        core::digitsOf(payments::clearCardNumber(session, payments->record(), "payccnum"));
    if (digits.empty()) {
        return refuse("Payment " + std::to_string(n_paynum) +
                      " has no card number to send to PC Charge.");
    }
    const std::string cvv = requestText(payments::clearCvv(session, payments->record(), "paycvv2"));
    const std::string expiry = core::digitsOf(platform::textOf(payments->get("payccexp")));
    const std::string address = custText("addr");
    const bool wholeAddress = platform::logicalOf(
        pcChargeSetting(session, "datacfg", session.dataSet.datadir, "cc_addrful"));

    // The table keeps what it may keep: the card and code protected as on the payment.
    Record row(request->schema());
    row.set("processor",
            Value(requestText(platform::textOf(pcChargeSetting(
                session, "settings_ccbatch", session.dataSet.datadir, "pcch_procs")))));
    row.set("tid", Value(requestText(platform::textOf(pcChargeSetting(
                       session, "settings_ccbatch", session.dataSet.datadir, "pcch_tid")))));
    if (!payments::setCardColumns(session, row, "cardnum", digits) ||
        !payments::setCvvColumns(session, row, "cvv2", cvv)) {
        return refuse("The card number of payment " + std::to_string(n_paynum) +
                      " cannot be protected; nothing was sent to PC Charge.");
    }
    row.set("exp", Value(expiry.substr(0, 4)));
    row.set("action", Value(std::string(c_action)));
    row.set("manual", Value("0"));
    row.set("amount", Value(platform::decimalOf(payments->get("prime_amt")).abs().toString(2)));
    for (const char* unset :
         {"prtreceipt", "prdcpymnts", "offline", "voidflag", "multi", "cardpresnt"}) {
        row.set(unset, Value(int64_t(0)));
    }
    row.set("zip", Value(requestText(custText("zipcode").substr(0, 5))));
    row.set("addr", Value(requestText(wholeAddress ? address : payments::GetCustAddrNum(address))));
    row.set("paynum", Value(std::to_string(n_paynum)));
    row.set("cust_name", Value(requestText(custText("firstname") + " " + custText("lastname"))));
    request->zap();
    (void)request->append(row);
    request->goTop();

    platform::FixedWidthLayout layout;
    layout.encoding = platform::TextEncoding::Windows1252;
    layout.recordWidth = kPcChargeRequestWidth;
    std::vector<Value> values;
    for (const platform::FieldDef& field : request->schema().fields()) {
        if (isProtectionColumn(field.name)) {
            continue;
        }
        platform::FixedWidthField column{.name = field.name, .width = field.width};
        Value value = request->get(field.name);
        if (platform::lower(field.name) == "cardnum") {
            value = Value(digits);
        } else if (platform::lower(field.name) == "cvv2") {
            value = Value(cvv);
        }
        if (field.type == 'N') {
            column.align = platform::FieldAlign::Right;
            column.decimals = field.decimals;
        }
        layout.fields.push_back(column);
        values.push_back(value);
    }
    platform::FixedWidthWriter writer(exchange.requestFile(), layout);
    if (!writer.open() || !writer.writeRecord(values) || !writer.commit(true)) {
        return refuse("Unable to write the PC Charge request file: " + writer.error());
    }
    exchange.cardDigits = digits;
    return true;
}

std::optional<std::string> pcChargeLeftoverAction(const PcChargeExchange& exchange,
                                                  int64_t paynum) {
    auto head = [](const std::string& file, size_t bytes) {
        std::ifstream in(file, std::ios::binary);
        std::string text(bytes, '\0');
        in.read(text.data(), static_cast<std::streamsize>(bytes));
        text.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
        return text;
    };
    const std::string request = head(exchange.requestFile(), kPcChargeRequestWidth);
    const std::string answer = head(exchange.answerFile(), kPcChargeAnswerWidth);
    if (request.size() < static_cast<size_t>(kPcChargeRequestWidth) ||
        answer.size() < static_cast<size_t>(kPcChargeAnswerWidth)) {
        return std::nullopt;
    }
    // The columns of `paynum` in the request (190, 9) and in the answer (60, 10).
    const std::string number = std::to_string(paynum);
    if (platform::alltrim(request.substr(189, 9)) != number ||
        platform::alltrim(answer.substr(59, 10)) != number) {
        return std::nullopt;
    }
    return platform::alltrim(request.substr(60, 2));
}

// --- the wait -----------------------------------------------------------------------------------

PcChargeWait::PcChargeWait(core::Session& session, PcChargeExchange& exchange)
    : m_session(session), m_exchange(exchange), m_start(session.clock().now()) {}

void PcChargeWait::tick() {
    guarded([this] {
        const platform::DateTime now = m_session.clock().now();
        const int64_t seconds =
            std::max<int64_t>(0, (now.date().dayNumber() - m_start.date().dayNumber()) * 86400 +
                                     now.secondsOfDay() - m_start.secondsOfDay());
        char text[32];
        std::snprintf(
            text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
        m_elapsed = text;
        const std::string file = m_exchange.answerFile();
        std::error_code code;
        if (!fs::exists(file, code)) {
            return;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            m_session.ui().message(
                "Error occurred while checking size of answer file - unable to open file.");
            close();
            return;
        }
        in.seekg(0, std::ios::end);
        if (static_cast<int64_t>(in.tellg()) >= kPcChargeAnswerWidth) {
            m_exchange.answerFileFound = true;
            close();
        }
    });
}

void PcChargeWait::escape() {
    guarded([this] {
        std::error_code code;
        if (fs::exists(m_exchange.answerFile(), code)) {
            return;
        }
        m_session.ui().message(
            " The answer file has not yet been created.  Exiting before this file is created can "
            "result in orders not being properly updated as processed.");
        if (m_session.ui().yesno("You should only cancel this process if you know the PC Charge "
                                 "answer file will not be created. Exit anyway? ")) {
            m_exchange.escapePressed = true;
            close();
        }
    });
}

void PcChargeWait::closeBox() {
    close();
}

int cc_wait_screen_pc_charge(core::Session& session, PcChargeExchange& exchange) {
    exchange.escapePressed = false;
    exchange.answerFileFound = false;
    if (exchange.errorStateFileExists()) {
        session.ui().message("An error state exists (found SYS.PCC file).  Unable to proceed.");
        return -1;
    }
    if (platform::alltrim(exchange.userName).empty()) {
        session.ui().message(
            "There must be a user name (registered in PC Charge) in the LOCAL_CFG table.");
        return -1;
    }
    PcChargeWait wait(session, exchange);
    session.screens().show(wait);
    return 0;
}

}  // namespace quorvane::card_processors
