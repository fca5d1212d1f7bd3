#pragma once

#include <cstdint>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform {

/// Fixed-point number with six decimal places held in an int64. Used for money, quantities
/// and rates; products and quotients go through a 128-bit intermediate.
class Decimal {
public:
    static constexpr int kPlaces = 6;
    static constexpr int64_t kScale = 1'000'000;

    constexpr Decimal() = default;
    constexpr Decimal(int64_t whole) : m_raw(whole * kScale) {}  // NOLINT: implicit on purpose

    static constexpr Decimal fromRaw(int64_t raw) {
        Decimal d;
        d.m_raw = raw;
        return d;
    }
    /// Parses "-12.345", "12", ".5", " 7.25 "; nullopt on anything else or overflow.
    static std::optional<Decimal> parse(std::string_view text);
    /// As parse, but throws std::invalid_argument for callers that treat bad text as fatal.
    static Decimal parseOrThrow(std::string_view text);
    /// The nearest Decimal to a binary double, rounded half away from zero at six places.
    static Decimal fromDouble(double value);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / kScale; }
    /// Whole part, truncated toward zero.
    constexpr int64_t wholePart() const { return m_raw / kScale; }

    /// Rounds half away from zero to `places` decimals (0..6).
    Decimal round(int places) const;
    Decimal abs() const { return m_raw < 0 ? fromRaw(-m_raw) : *this; }
    bool isZero() const { return m_raw == 0; }

    /// Plain text with exactly `places` decimals after rounding ("-12.50"); no grouping.
    std::string toString(int places) const;
    /// Shortest plain text that reads back to the same value ("12.5", "3", "-0.000001").
    std::string toString() const;

    Decimal operator-() const { return fromRaw(-m_raw); }
    Decimal& operator+=(Decimal o) {
        m_raw += o.m_raw;
        return *this;
    }
    Decimal& operator-=(Decimal o) {
        m_raw -= o.m_raw;
        return *this;
    }
    friend Decimal operator+(Decimal a, Decimal b) { return fromRaw(a.m_raw + b.m_raw); }
    friend Decimal operator-(Decimal a, Decimal b) { return fromRaw(a.m_raw - b.m_raw); }
    /// Product rounded half away from zero at six places.
    friend Decimal operator*(Decimal a, Decimal b);
    /// Quotient rounded half away from zero at six places; throws std::domain_error on zero.
    friend Decimal operator/(Decimal a, Decimal b);

    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;
    friend constexpr bool operator==(Decimal a, Decimal b) = default;

private:
    int64_t m_raw = 0;
};

}  // namespace quorvane::platform
