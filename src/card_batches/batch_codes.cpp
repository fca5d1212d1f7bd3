/*
 * Decides what a card-batch row carries and how far a batch header has come. transactionCode works
 * purely on CodeInputs, and transactionWord turns its code into the printed word. The amount and
 * expiry helpers produce fixed-layout text, with one shared function for the unsigned amounts.
 * batchSetting reads single fields of the settings tables, and batchSettles and batchFlagName both
 * build on it, so one cfg flag steers them together. headerState ranks the header's flags, and the
 * two incomplete tests rest on that ranking.
 */
#include "card_batches/batch_codes.h"

#include <cctype>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_batches {

using platform::Decimal;
using platform::Value;

namespace {

/// `amount` unsigned, two decimals, right-aligned in `width`; nullopt when it does not fit.
std::optional<std::string> unsignedPicture(const Decimal& amount, size_t width) {
    // Rounding comes before the width test, so 99999.996 becomes 100000.00, nine characters, and
    // is refused at width 8.
    std::string digits = amount.abs().round(2).toString(2);
    if (digits.size() > width) {
        return std::nullopt;
    }
    return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

RowCode transactionCode(const CodeInputs& inputs) {
    // A return is decided first, so neither the settlement flags nor a stored approval can change
    // its C3.
    if (inputs.returnOrder) {
        return {std::string(code::kCredit), {}, false};
    }
    RowCode result{{}, {}, true};
    if (!inputs.settles) {
        result.code = code::kAuthorize;
    } else if (inputs.forceSettlement) {
        // Forced settlement ignores `icvcode`: a payment with C4 and an approval gets C5 here, but
        // CO when nothing is forced.
        if (!inputs.approval.empty()) {
            result.code = code::kForced;
            result.approval = inputs.approval;
        } else {
            result.code = code::kSale;
        }
    } else if (!inputs.approval.empty() && inputs.icvcode.empty()) {
        // This C5 leaves RowCode::approval empty; only the forced branch above copies it.
        result.code = code::kForced;
    } else if (inputs.icvcode == code::kAuthorize || inputs.icvcode == code::kCapture) {
        result.code = code::kCapture;
    } else {
        result.code = code::kSale;
    }
    if (inputs.clientCode == 68 && result.code == code::kForced) {
        result.code = code::kSale;
    }
    return result;
}

std::string transactionWord(std::string_view rowCode, bool upperCase) {
    std::string word;
    if (rowCode == code::kSale || rowCode == code::kCapture || rowCode == code::kForced) {
        word = "Sales";
    } else if (rowCode == code::kCredit) {
        word = "Credit";
    } else if (rowCode == code::kAuthorize || rowCode == code::kClubAuthorize) {
        word = "Authorize";
    }
    if (upperCase) {
        for (char& c : word) {
            // The cast to unsigned char is needed because std::toupper is undefined for negative
            // char values.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return word;
}

std::optional<std::string> codrTotal(const Decimal& amount) {
    return unsignedPicture(amount, 8);
}

std::string taxText(const Decimal& amount) {
    return unsignedPicture(amount, 7).value_or(std::string(7, '*'));
}

std::string expYYMM(std::string_view mmYY) {
    const std::string text = platform::alltrim(mmYY);
    if (text.empty() || text == "/") {
        return {};
    }
    // Characters 4-5 then 1-2 of "MM/YY".
    const std::string padded = std::string(mmYY) + std::string(5, ' ');
    // "04/27" gives "27" + "04" = "2704". The five added blanks keep substr(3, 2) from throwing on
    // a short text.
    return platform::rtrim(padded.substr(3, 2) + padded.substr(0, 2));
}

Value batchSetting(core::Session& session, std::string_view table, std::string_view field) {
    const bool installation = platform::lower(table) == "cfg";
    if (installation) {
        // Only `cfg` can have a memory copy, and it wins over the stored row.
        if (const Value* copy = session.memvar(field)) {
            return *copy;
        }
    }
    platform::Table* settings = core::openedTable(
        session, table, installation ? session.dataSet.originaldir : session.dataSet.datadir);
    if (settings == nullptr) {
        return Value("");
    }
    // An area that is already open may stand past its row; if it is still at the end after goTop,
    // the table is empty.
    if (settings->eof()) {
        settings->goTop();
    }
    if (settings->eof() || settings->schema().field(field) == nullptr) {
        return Value("");
    }
    return settings->get(field);
}

bool batchSettles(core::Session& session, bool settlementBatch) {
    return settlementBatch || platform::logicalOf(batchSetting(session, "cfg", "dfsettlecc"));
}

std::string batchFlagName(core::Session& session, bool settlementBatch) {
    const bool onePass = platform::logicalOf(batchSetting(session, "cfg", "dfsettlecc"));
    return settlementBatch && !onePass ? "settled" : "processed";
}

HeaderState headerState(const platform::Record& header) {
    // The order of the tests is the ranking: a header with both `createdreq` and `onhold` set is
    // OnHold, and so not incomplete.
    if (platform::logicalOf(header.get("canceled"))) {
        return HeaderState::Cancelled;
    }
    if (platform::logicalOf(header.get("procans"))) {
        return HeaderState::Answered;
    }
    if (platform::logicalOf(header.get("onhold"))) {
        return HeaderState::OnHold;
    }
    return platform::logicalOf(header.get("createdreq")) ? HeaderState::Waiting : HeaderState::New;
}

bool isIncompleteBatch(const platform::Record& header) {
    return headerState(header) == HeaderState::Waiting;
}

bool isIncompleteInList(const platform::Record& header) {
    if (isIncompleteBatch(header)) {
        return true;
    }
    if (headerState(header) != HeaderState::Answered) {
        return false;
    }
    // With 10 sent, 7 successful and 2 failed, 10 > 9 and the batch still counts as incomplete.
    return platform::integerOf(header.get("sentcnt")) >
           platform::integerOf(header.get("successcnt")) +
               platform::integerOf(header.get("failedcnt"));
}

}  // namespace quorvane::card_batches
