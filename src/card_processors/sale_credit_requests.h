#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "card_processors/outside_requests.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// What the writers that send a batch's sales and its credits apart (Nextday Funding's files,
/// NCharge's posts) and their evaluators share.

/// C1, CO and C5: the codes sent as sales.
[[nodiscard]] bool isSaleCode(std::string_view code);

/// The processor's words in the opening steps.
struct SaleCreditTexts {
    /// The processor's name ("Nextday Funding"), in the notes on rows left open.
    std::string_view name;
    /// `datacfg` field of the folder and the message when it is not a folder.
    std::string_view folderSetting;
    std::string_view folderInvalid;
    /// What became of a row already sent ("sent to Nextday Funding").
    std::string_view sentWords;
    /// The passing notice of the work ("Creating Nextday Funding export...").
    std::string_view notice;
};

/// A request once opened: the folder, the credit split, and the rows to send.
struct SaleCreditRequest {
    std::string_view name;
    std::filesystem::path folder;
    CreditSplit split;
    /// The open sale rows of the batch and the open credit rows of the credits batch, in
    /// ascending order number.
    std::vector<RequestRow> sales;
    std::vector<RequestRow> credits;
    /// The rows left open (no customer record, a code not sent), for the closing message.
    RequestRows left;
};

/// The opening steps: the folder, " Create Credit Card request file? ", the open rows ("No
/// un<flag> orders found for this batch"; when none can be sent, a message naming why and the
/// rows left open, so the count of an earlier request stays), `ready` (false stops), the
/// passing notice and the credit split (BatchRun's split values set). nullopt after a
/// message, with BatchRun::sentcnt -1; the passing notice stays up on success.
[[nodiscard]] std::optional<SaleCreditRequest> openSaleCreditRequest(
    core::Session& session, int64_t batchno, std::string_view procsetlfield,
    const SaleCreditTexts& texts, const std::function<bool()>& ready = {});

/// The closing dialog's note: `dialog`, then the rows left open (after a blank line), shown
/// when not empty.
void showRequestDialog(core::Session& session, std::string dialog,
                       const SaleCreditRequest& request);

/// The evaluators' style: `name` in the payment's history and `ccprocess`, the completion
/// text, no answer-file line, no address check, failed attempts counted for authorisations
/// only (" time.   ", no sentence), the writer's hold released on approval (its code kept),
/// no club release, and a decline after settlement only noted.
[[nodiscard]] AnswerStyle saleCreditStyle(std::string_view name, std::string_view completeText);

/// The evaluator's entry: the answer file picked in the folder of `datacfg.<folderSetting>`
/// (" Answer file was not selected. Process aborted. ", " Answer file does not exsist.
/// Process aborted. " and -1), then `process` on it.
[[nodiscard]] int evaluatePickedAnswer(core::Session& session, int64_t batchno,
                                       std::string_view procsetlfield,
                                       std::string_view folderSetting,
                                       int (*process)(core::Session&, int64_t, std::string_view,
                                                      const std::filesystem::path&));

/// The end of an evaluation: the request (when it exists) and then the answer (when it still
/// exists) moved aside masked as "<head>Processed_Request.BAK" and "<head>Processed_Answser.BAK"
/// under free names, then the failed and the lost rows' questions.
void closeSaleCreditAnswer(core::Session& session, int64_t batchno, const AnswerStyle& style,
                           const std::optional<std::filesystem::path>& request,
                           const BackupMask& requestMask, const std::filesystem::path& answer,
                           const std::string& head);

}  // namespace quorvane::card_processors
