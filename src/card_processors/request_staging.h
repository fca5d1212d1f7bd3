#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The send rule of a batch request, so that a kill at any point charges no order twice and
/// marks none sent that was not:
///   1. stageRequest: the request is written whole under a staging name beside the
///      processor's file ("<file>.b<batch>.r<first row id>.staged"), owner-only, synced;
///   2. markRequestSent: one transaction marks the rows `senttoicv`, the header `createdreq`
///      and `sentcnt`, and every order of the batch's rows `ccbatchnum`;
///   3. publishRequest: the staged file is renamed into place (never over a waiting request).
/// A staged file whose first row is marked sent was marked and is published on recovery; one
/// whose row is not is deleted.

/// One staged request.
struct StagedRequest {
    /// The processor's request file (icver<NNN>.req).
    std::filesystem::path target;
    /// The staging file beside it.
    std::filesystem::path staged;
    int64_t batchno = 0;
    /// `ccbatch.ccbatchid` of the first row written, the witness of the mark.
    int64_t firstRowId = 0;
};

/// The staging name of a request: "<target>.b<batch>.r<first row id>.staged".
[[nodiscard]] StagedRequest stagedRequestFor(const std::filesystem::path& target, int64_t batchno,
                                             int64_t firstRowId);

/// Writes the bytes under the staging name (owner-only, synced); false with `error`.
[[nodiscard]] bool stageRequest(const StagedRequest& request, std::string_view bytes,
                                std::string& error);

/// Step 2 in one transaction: `senttoicv` on the rows (`ccbatch` record numbers), the header
/// of the batch `createdreq` = true and `sentcnt` = `sentcnt` (the header is appended when
/// missing), and `orders.ccbatchnum` = the batch on every order of the batch's rows. False
/// after a message when a row is locked by another (nothing is marked then). Crash point
/// "icv.marked" after the commit.
[[nodiscard]] bool markRequestSent(core::Session& session, int64_t batchno,
                                   const std::vector<int64_t>& rowRecnos, int64_t sentcnt);

/// What a writer adds to the marking transaction.
struct MarkExtras {
    /// Run inside the transaction after the marks, before the commit (a refused record lock
    /// it meets rolls the whole marking back).
    std::function<void()> inTransaction;
    /// The crash point after the commit.
    std::string_view crashPoint = "icv.marked";
};
/// As markRequestSent, with the writer's own changes in the same transaction.
[[nodiscard]] bool markRequestSent(core::Session& session, int64_t batchno,
                                   const std::vector<int64_t>& rowRecnos, int64_t sentcnt,
                                   const MarkExtras& extras);

/// Step 3: renames the staged file into place; false with `error` when the target exists (a
/// request still waits) or the rename fails; the staged file then stays for recovery.
[[nodiscard]] bool publishRequest(const StagedRequest& request, std::string& error);

/// What recovery found.
struct StagingRecovery {
    int published = 0;
    int deleted = 0;
    /// Staged requests marked sent that could not be published (a request still waits).
    int blocked = 0;
};

/// Recovery of the staged requests of a batch beside `target`: each staged file of the batch
/// whose first row is marked sent is published (when no request waits), the others deleted.
[[nodiscard]] StagingRecovery recoverStagedRequests(core::Session& session,
                                                    const std::filesystem::path& target,
                                                    int64_t batchno);

/// Recovery for the screens, on opening a batch and before sending it: the ICVerify request
/// of this workstation (from `datacfg.icverdir` and the station number), for the batch. Shows
/// a message only when a marked request cannot be published. Quiet and empty when ICVerify
/// is not set up.
StagingRecovery recoverBatchRequest(core::Session& session, int64_t batchno);

/// On cancelling a batch: takes back the ICVerify requests of the batch that the program has
/// not taken yet, so a cancelled row can never be charged: every staged request of the batch,
/// and the waiting request file when each of its lines names a payment of the batch's rows.
/// The number of files removed; quiet, and 0, when ICVerify is not set up.
int withdrawBatchRequests(core::Session& session, int64_t batchno);

}  // namespace quorvane::card_processors
