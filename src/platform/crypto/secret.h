#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace quorvane::platform {

/// Text that must never be shown: a password or key the program holds in memory. It has
/// no stream output, and formatting it with fmt gives "********" whatever it holds;
/// reveal() hands the text to the one caller that needs it (a connect, a password check).
/// The text lives in a block of its own, wiped when the last copy ends, so even a dump of
/// the object's bytes (a test framework's fallback printer) holds no character of it.
class Secret {
public:
    /// What is shown in place of a secret, everywhere.
    static constexpr std::string_view kMasked = "********";

    Secret() = default;
    explicit Secret(std::string text);

    /// The text itself.
    [[nodiscard]] const std::string& reveal() const;
    [[nodiscard]] bool empty() const { return reveal().empty(); }
    void clear() { m_text.reset(); }

    /// Equal texts, compared without a shortcut on the first differing character.
    friend bool operator==(const Secret& a, const Secret& b);

private:
    std::shared_ptr<const std::string> m_text;
};

}  // namespace quorvane::platform

/// Formats as Secret::kMasked, with the width and alignment asked for.
template <>
struct fmt::formatter<quorvane::platform::Secret> : fmt::formatter<std::string_view> {
    auto format(const quorvane::platform::Secret&, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(quorvane::platform::Secret::kMasked,
                                                        context);
    }
};
