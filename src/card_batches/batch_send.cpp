#include "card_batches/batch_send.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_batches {

// Placeholder until this file's owner builds it.
BatchHeader readBatchHeader(core::Session&, int64_t) {
    throw std::logic_error("not built yet");
}
bool hasUnresolvedRows(core::Session&, int64_t) {
    throw std::logic_error("not built yet");
}
bool releaseUnresolvedOffered(core::Session&, int64_t) {
    throw std::logic_error("not built yet");
}
bool batchHasSentRows(core::Session&, int64_t) {
    throw std::logic_error("not built yet");
}
HoldOutcome putBatchOnHold(core::Session&, int64_t) {
    throw std::logic_error("not built yet");
}
CancelOutcome cancelBatch(core::Session&, int64_t) {
    throw std::logic_error("not built yet");
}
int64_t releaseUnresolved(core::Session&, int64_t, BatchScreenKind) {
    throw std::logic_error("not built yet");
}
EvaluateOutcome evaluateBatchAnswer(core::Session&, int64_t, BatchScreenKind) {
    throw std::logic_error("not built yet");
}
bool returnCountsDue(core::Session&, std::string_view, bool, BatchScreenKind) {
    throw std::logic_error("not built yet");
}
BatchScreenKind screenOfFlagWord(std::string_view) {
    throw std::logic_error("not built yet");
}
int finishAnswer(core::Session&, int64_t, bool, BatchScreenKind) {
    throw std::logic_error("not built yet");
}
int buildBatch(core::Session&, int64_t, const BatchRequestInputs&) {
    throw std::logic_error("not built yet");
}
RequestOutcome createRequestFile(core::Session&, int64_t, const BatchRequestInputs&, bool&) {
    throw std::logic_error("not built yet");
}
void releaseBatchRecordLocks(core::Session&) {
    throw std::logic_error("not built yet");
}
std::string unresolvedHoldCode(int64_t) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_batches
