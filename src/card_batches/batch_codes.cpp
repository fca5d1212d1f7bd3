#include "card_batches/batch_codes.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_batches {

// Placeholder until this file's owner builds it.
RowCode transactionCode(const CodeInputs&) {
    throw std::logic_error("not built yet");
}
std::string transactionWord(std::string_view, bool) {
    throw std::logic_error("not built yet");
}
std::optional<std::string> codrTotal(const platform::Decimal&) {
    throw std::logic_error("not built yet");
}
std::string taxText(const platform::Decimal&) {
    throw std::logic_error("not built yet");
}
std::string expYYMM(std::string_view) {
    throw std::logic_error("not built yet");
}
std::string batchFlagName(core::Session&, bool) {
    throw std::logic_error("not built yet");
}
bool batchSettles(core::Session&, bool) {
    throw std::logic_error("not built yet");
}
HeaderState headerState(const platform::Record&) {
    throw std::logic_error("not built yet");
}
bool isIncompleteBatch(const platform::Record&) {
    throw std::logic_error("not built yet");
}
bool isIncompleteInList(const platform::Record&) {
    throw std::logic_error("not built yet");
}
}  // namespace quorvane::card_batches
