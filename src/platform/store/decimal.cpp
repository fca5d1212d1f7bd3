/*
 * Does exact decimal arithmetic on an int64 that counts millionths. Parsing builds this count from
 * text digit by digit without going through a double, and toString takes it apart again.
 * Multiplication, division and rounding to fewer places share roundedDivide, which works in 128
 * bits and throws when the quotient does not fit. Parsing reports the same condition as nullopt.
 */
#include "platform/store/decimal.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace quorvane::platform {
namespace {

// The 128-bit intermediate of products and quotients; GCC's own type, marked so that the
// pedantic warnings accept it.
__extension__ using Int128 = __int128;

// Indexed by kPlaces minus a number of places, so it needs an entry for each power from 0 to
// kPlaces.
constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Divides magnitudes and puts the sign back last, because integer division truncates toward zero:
// -5 / 2 becomes (5 + 1) / 2 = 3, then -3. The denominator must not be zero.
int64_t roundedDivide(Int128 numerator, Int128 denominator) {
    // Half away from zero, whatever the signs.
    bool negative = (numerator < 0) != (denominator < 0);
    Int128 n = numerator < 0 ? -numerator : numerator;
    Int128 d = denominator < 0 ? -denominator : denominator;
    Int128 q = (n + d / 2) / d;
    if (q > std::numeric_limits<int64_t>::max()) {
        throw std::overflow_error("Decimal overflow");
    }
    return static_cast<int64_t>(negative ? -q : q);
}

}  // namespace

std::optional<Decimal> Decimal::parse(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    size_t end = text.size();
    while (end > i && text[end - 1] == ' ') {
        --end;
    }
    if (i == end) {
        return std::nullopt;
    }
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    }
    Int128 whole = 0;
    Int128 fraction = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    int extraDigit = -1;  // first digit beyond the sixth decimal, for rounding
    for (; i < end; ++i) {
        char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') {
            // A second point, an inner blank or a second sign ends up here as well.
            return std::nullopt;
        }
        anyDigit = true;
        if (!seenPoint) {
            whole = whole * 10 + (c - '0');
            // Tested after each digit, so the 128-bit value cannot overflow however long the text
            // is.
            if (whole > std::numeric_limits<int64_t>::max() / kScale) {
                return std::nullopt;
            }
        } else if (fractionDigits < kPlaces) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        } else if (extraDigit < 0) {
            // The seventh decimal alone settles the rounding; later digits are checked but have no
            // effect. "0.1234565" gives raw 123457.
            extraDigit = c - '0';
        }
    }
    // Refuses a lone sign or point, while "5." and ".5" pass.
    if (!anyDigit) {
        return std::nullopt;
    }
    // Scales up a short fraction: ".5" has one digit, so 5 * 100000 gives raw 500000.
    Int128 raw = whole * kScale + fraction * kPow10[kPlaces - fractionDigits];
    if (extraDigit >= 5) {
        raw += 1;
    }
    // The whole part may be at its limit and still be pushed over by the fraction or the rounding.
    if (raw > std::numeric_limits<int64_t>::max()) {
        return std::nullopt;
    }
    return fromRaw(static_cast<int64_t>(negative ? -raw : raw));
}

Decimal Decimal::parseOrThrow(std::string_view text) {
    auto d = parse(text);
    if (!d) {
        throw std::invalid_argument("not a number: '" + std::string(text) + "'");
    }
    return *d;
}

Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument("not a finite number");
    }
    double scaled = value * static_cast<double>(kScale);
    // Doubles read back from storage carry noise in the last bits; rounding the scaled
    // value to the nearest integer recovers the six-place figure that was written.
    double r = std::round(scaled);
    // The bound lies a little below the int64 maximum, which keeps the cast defined; a few of the
    // largest values that parse accepts are therefore refused here.
    if (std::fabs(r) > 9.2e18) {
        throw std::overflow_error("Decimal overflow");
    }
    return fromRaw(static_cast<int64_t>(r));
}

Decimal Decimal::round(int places) const {
    if (places >= kPlaces) {
        return *this;
    }
    if (places < 0) {
        places = 0;
    }
    int64_t unit = kPow10[kPlaces - places];
    // For 12.345 at two places the unit is 10000: 12345000 / 10000 rounds to 1235, giving raw
    // 12350000, or 12.35.
    return fromRaw(roundedDivide(m_raw, unit) * unit);
}

std::string Decimal::toString(int places) const {
    if (places < 0) {
        places = 0;
    }
    if (places > kPlaces) {
        places = kPlaces;
    }
    // Rounding comes before the sign is taken, so -0.004 at two places prints "0.00" without a
    // minus.
    Decimal r = round(places);
    int64_t raw = r.m_raw;
    bool negative = raw < 0;
    // Negating the smallest int64 directly would overflow, hence the step through raw + 1.
    uint64_t mag = negative ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    uint64_t whole = mag / kScale;
    uint64_t frac = (mag % kScale) / kPow10[kPlaces - places];
    std::string out = negative && mag != 0 ? "-" : "";
    out += std::to_string(whole);
    if (places > 0) {
        std::string f = std::to_string(frac);
        out += '.';
        // Restores the leading zeros that to_string drops: 12.05 has frac 5 and needs "05".
        out.append(static_cast<size_t>(places) - f.size(), '0');
        out += f;
    }
    return out;
}

std::string Decimal::toString() const {
    std::string s = toString(kPlaces);
    size_t dot = s.find('.');
    size_t last = s.find_last_not_of('0');
    // The search stops at the point at the latest, so zeros of the whole part survive:
    // "100.000000" becomes "100".
    if (last == dot) {
        return s.substr(0, dot);
    }
    return s.substr(0, last + 1);
}

Decimal operator*(Decimal a, Decimal b) {
    // The raw product carries the scale twice, so one is divided out: 1.5 * 0.5 is 1500000 *
    // 500000 / 1000000 = 750000.
    Int128 p = static_cast<Int128>(a.m_raw) * b.m_raw;
    return Decimal::fromRaw(roundedDivide(p, Decimal::kScale));
}

Decimal operator/(Decimal a, Decimal b) {
    if (b.m_raw == 0) {
        throw std::domain_error("Decimal division by zero");
    }
    // Scaling the numerator first keeps six places in the quotient: 2 / 3 gives raw 666667.
    Int128 n = static_cast<Int128>(a.m_raw) * Decimal::kScale;
    return Decimal::fromRaw(roundedDivide(n, b.m_raw));
}

}  // namespace quorvane::platform
