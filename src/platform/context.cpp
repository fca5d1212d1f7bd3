/*
 * Supplies a session with the local time and its card vault, and makes a form shown without a
 * screen host fail loudly.
 */
#include "platform/context.h"

#include <ctime>
#include <stdexcept>
#include <utility>

namespace quorvane::platform {

DateTime SystemClock::now() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // A leap second reads as the last second of its minute.
    int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return DateTime(Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), local.tm_hour,
                    local.tm_min, second);
}

void NoScreens::showForm(ScreenModel& model) {
    throw std::logic_error("no screens to show the form " + std::string(model.formName()));
}

Context::Context(std::unique_ptr<Store> store, Ui& ui, const Clock& clock)
    : m_store(std::move(store)), m_ui(ui), m_clock(clock) {
    // Tests the member, because the parameter is already empty after the move.
    if (!m_store) {
        throw std::invalid_argument("a context needs a store");
    }
}

CardVault* Context::cardVault(std::string& error) {
    error.clear();
    if (!m_cardVault) {
        const std::filesystem::path file =
            m_cardKeyFile.empty() ? cardKeyFileSetting(m_store->config().home) : m_cardKeyFile;
        // A failed open leaves the optional empty, which is what makes the next call try again.
        m_cardVault = CardVault::open(file, error);
    }
    return m_cardVault ? &*m_cardVault : nullptr;
}

}  // namespace quorvane::platform
