#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card_processors/outside_requests.h"
#include "platform/net/https_client.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The NCharge gateway: a batch's sales posted in one HTTPS form post and its credits in a
/// second, the gateway's reply kept in the NCharge folder, and the answer file of
/// `<i>_<key>=<value>` lines applied to the batch.

/// How the session reaches the gateway (a Session part): the client's options beside the
/// `datacfg` settings. Tests give the CA file of their own server and a connect-to entry, so
/// the signed URL keeps the configured host. The time-out comes from `datacfg.nctimeout`
/// (seconds; kDefaultNchargeTimeout when 0).
struct NchargeLink {
    platform::HttpsOptions options;
};
[[nodiscard]] NchargeLink& nchargeLink(core::Session& session);
inline constexpr int kDefaultNchargeTimeout = 60;

/// The hold the writer puts on the orders it posts.
[[nodiscard]] const OutsideProcessor& nchargeProcessor();

using FormFields = std::vector<std::pair<std::string, std::string>>;

/// One sale as posted. The texts stand as the work row holds them: customer and batch values
/// padded with blanks to their fields' widths; PHONE, EMAIL, CVV, PRODUCTSKU and PRODUCTNAME
/// are left out when blank.
struct NchargeSale {
    int64_t transid = 0;
    std::string fname;
    std::string lname;
    std::string street;
    std::string city;
    std::string state;
    std::string zip;
    std::string country;
    std::string phone;
    std::string email;
    std::string cardnumber;
    std::string cvv;
    std::string expmonth;
    std::string expyear;
    std::string amount;
    std::string productsku;
    std::string productname;
};

/// One credit as posted: the refunded sale's batch row id and the gateway's order id of its
/// payment.
struct NchargeCredit {
    int64_t transid = 0;
    std::string orderid;
    std::string amount;
};

/// The fields of sale number `i` ("<i>_ACTION" ... "<i>_PRODUCTNAME"), after those given.
void addSaleFields(FormFields& fields, int i, const NchargeSale& sale);
/// The fields of credit number `i` ("<i>_ACTION", "<i>_ORDERID", "<i>_TRANSID", "<i>_AMOUNT").
void addCreditFields(FormFields& fields, int i, const NchargeCredit& credit);

/// The state sent: the customer's, or "XX" when the country is not "US", "CA" or "AU".
[[nodiscard]] std::string nchargeState(std::string_view state, std::string_view country);

/// The signature text: "https://" + host + ":443" + path + the site's string + the batch count
/// + the batch id + every transaction id of the post, in order.
[[nodiscard]] std::string nchargeSignatureText(std::string_view host, std::string_view path,
                                               std::string_view siteString, int64_t batchcount,
                                               int64_t batchid,
                                               const std::vector<int64_t>& transids);

/// The reply and error files of a post ("Ncharge_Sales_Batch_<n>_RESPONSE.OUT", ...).
[[nodiscard]] std::filesystem::path nchargeReplyFile(const std::filesystem::path& folder,
                                                     bool credits, int64_t batchno);
[[nodiscard]] std::filesystem::path nchargeErrorFile(const std::filesystem::path& folder,
                                                     bool credits, int64_t batchno);

/// `cc_requestfile_ncharge`: posts the batch's sales and then its credits (moved to a batch
/// of their own when the batch holds both) to the gateway. The rows of a post are marked
/// sent and their orders held ("CCNCharge") before the post; the marks are taken back only
/// when the user gives the post up or the gateway refuses the batch ("batchsuccess=0").
/// Authorisation rows (C4, C6) and rows without a customer are never posted and stay open.
/// The counts go into BatchRun (`sentcnt` -1 when nothing was posted).
int64_t cc_requestfile_ncharge(core::Session& session, int64_t batchno,
                               std::string_view procsetlfield);

// --- the answer --------------------------------------------------------------------------------

/// One transaction of an answer file, gathered from its `<i>_<key>=<value>` lines.
struct NchargeAnswer {
    int64_t rsp_num = 0;
    int64_t ccbatchid = 0;
    std::string errormsg;
    std::string status;
    std::string errornum;
    std::string nchrg_id;
    std::string action;
    std::string success;
    /// The first line of the transaction in the file.
    int64_t lineNumber = 0;
};

/// The transactions of an answer file's lines, in ascending `rsp_num`; lines without a row
/// number are left out.
[[nodiscard]] std::vector<NchargeAnswer> nchargeAnswers(const std::vector<RawPair>& lines);

/// The approval text: the trimmed status, " - " when it is not empty, the trimmed error text.
[[nodiscard]] std::string nchargeApprovalText(const NchargeAnswer& answer);
/// The status text of the table (status + " - Successful transaction", ...), "" for a status
/// the table lacks.
[[nodiscard]] std::string nchargeStatusText(std::string_view status);
/// True when `success` reads as a number other than 0.
[[nodiscard]] bool nchargeApproves(const NchargeAnswer& answer);

/// `cc_ncharge_evaluate_ans`: the answer file the user picks, applied to the batch. 0 after
/// an evaluation; -1 when none was picked, it does not exist or it cannot be read.
int cc_ncharge_evaluate_ans(core::Session& session, int64_t batchno,
                            std::string_view procsetlfield);

/// Applies the answer file `answer` to the batch as the evaluator does once it is picked.
int nchargeProcessAnsFile(core::Session& session, int64_t batchno, std::string_view procsetlfield,
                          const std::filesystem::path& answer);

}  // namespace quorvane::card_processors
