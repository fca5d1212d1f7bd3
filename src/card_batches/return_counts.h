#pragma once

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// Raises the catalog return counters (`catgskus.q_returns`, `s_returns`, by increments) with
/// the lines of the refund orders of the processed rows of the batch
/// card_processors::batchRun().batchno: each line under its size-and-colour root item in the
/// order's catalog, absolute quantity and amount. A row once counted is marked
/// (`ccbatch.retcounted`) in the same transaction, so running it again for the batch counts
/// nothing twice. Inside a caller's transaction it is a savepoint of it. Returns 0.
int Updcnts(core::Session& session);

}  // namespace quorvane::card_batches
