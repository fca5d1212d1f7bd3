#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data_set_words.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::bench {

/// Orders fall between these days, five years; those of the last days are not shipped yet.
platform::Date firstOrderDay();
platform::Date lastOrderDay();
inline constexpr int kUnshippedDays = 10;
inline constexpr int kMaxOrders = 6;
inline constexpr int kMaxLines = 5;

inline uint64_t mixBits(uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

/// The independent streams of numbers a seed gives: one per customer, per order, per SKU.
enum class Stream : uint64_t { Customer = 1, Order = 2, Sku = 3, Shipment = 4 };

/// SplitMix64 started from (seed, stream, index): a row's values depend on nothing but its
/// own number, so a row comes out the same however often it is made.
class Random {
public:
    Random(uint64_t seed, Stream stream, uint64_t index)
        : m_state(mixBits(mixBits(seed) ^ mixBits(static_cast<uint64_t>(stream) << 56 ^ index))) {}

    uint64_t next() {
        m_state += 0x9E3779B97F4A7C15ULL;
        return mixBits(m_state);
    }
    /// In [0, n); n > 0.
    uint64_t below(uint64_t n) { return next() % n; }
    /// In [low, high].
    int64_t between(int64_t low, int64_t high) {
        return low + static_cast<int64_t>(below(static_cast<uint64_t>(high - low) + 1));
    }
    /// In [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    template <typename T>
    const T& pick(std::span<const T> items) {
        return items[below(items.size())];
    }
    /// n decimal digits.
    std::string digits(int n);

private:
    uint64_t m_state;
};

/// A choice by integer weights (each at least 1).
class WeightedChoice {
public:
    WeightedChoice() = default;
    explicit WeightedChoice(const std::vector<int64_t>& weights);
    static WeightedChoice of(std::span<const Weighted> list);
    /// The index of the item chosen.
    size_t pick(Random& random) const;

private:
    std::vector<int64_t> m_cumulative;
};

/// How widely names, places and order counts spread beyond the word lists' own. The defaults
/// give the data sets every run has made so far, row for row.
struct Spread {
    /// ZIP codes in all, the cities' own ranges and those of the smaller places around them:
    /// 0 keeps every customer in a ZIP code of its city's range; above the cities' own count,
    /// kPlaceShare of the customers live in the smaller places, whose codes fill the rest.
    int zipCodes = 0;
    /// The long tail of family names takes three-part names (Ash + en + ford) besides the
    /// two-part ones, ten times as many, so that the rarer names are each as rare as they are
    /// in a real list.
    bool rareSurnames = false;
    /// Weights of a customer having 0, 1, ... kMaxOrders orders; empty for the usual mix, 1.57
    /// orders on average.
    std::vector<int64_t> orderWeights;
};

/// The share of customers living in the smaller places when a Spread gives them ZIP codes.
inline constexpr double kPlaceShare = 0.6;

/// A smaller place: its ZIP code, its town, and the city nearest below it in ZIP order, whose
/// state and telephone area codes it shares.
struct Place {
    int zip = 0;
    std::string town;
    size_t city = 0;  // in cities()
};

/// The frequency lists as weighted choices, and the long tail of family names.
struct Vocabulary {
    explicit Vocabulary(const Spread& spread = {});

    WeightedChoice surname, male, female, suffix, domain, salesId, city, tail;
    std::vector<std::string> tailNames;
    /// The smaller places of a ZIP spread, in ZIP order, and how many people live in each;
    /// empty without one.
    std::vector<Place> places;
    WeightedChoice place;
    /// The orders a customer has when the spread weighs them itself.
    std::optional<WeightedChoice> orders;
};

/// How many distinct ZIP codes the cities' own ranges hold.
int cityZipCodes();

struct Sku {
    std::string code;
    std::string description;
    std::string dept;
    platform::Decimal price;
    platform::Decimal cost;
    platform::Decimal weight;  // pounds
    int64_t onhand = 0;
    bool taxable = true;
};

/// The catalogue's SKUs and how often each is ordered: the first ones sell best.
struct Catalogue {
    std::vector<Sku> skus;
    WeightedChoice popularity;

    /// Sets the popularity from the order of `skus`.
    void rank();
};

/// `count` SKUs of the catalogue a seed gives.
Catalogue makeCatalogue(uint64_t seed, int count);

struct Card {
    std::string type;  // V M A D
    std::string first6;
    std::string last4;
    std::string exp;  // MM/YY
    /// The number as the record shows it: all but the last four digits hidden.
    std::string masked() const;
};

struct Customer {
    int64_t custnum = 0;
    platform::Date entdate;
    std::string salesId;
    std::string title, salutation, firstname, lastname, company;
    std::string addr, addr2, city, state, zipcode;
    std::string phone, cellphone, email;
    bool ok2email = false, donotmail = false, donotrent = false, badaddr = false;
    std::string payMop;  // R card, C check, M money order
    bool paysByCard = true;
    Card card;
    int orderCount = 0;
    std::array<platform::Date, kMaxOrders> orderDates;
};

/// What a run numbers from: its seed, its size and the first new number of each table.
struct Numbering {
    uint64_t seed = 1;
    int64_t customers = 0;  // customers of this run
    int64_t firstCustnum = 1;
    int64_t firstOrdernum = 1;
    int64_t firstItemnum = 1;
    int64_t firstPaynum = 1;
};

/// The `index`-th customer of a run (from 0), with the dates of its orders.
Customer makeCustomer(const Numbering& n, const Vocabulary& words, int64_t index);

struct Line {
    size_t sku = 0;  // in the catalogue
    int64_t quantity = 1;
    platform::Decimal total;
    platform::Decimal weight;
};

struct Order {
    platform::Date date;
    int seconds = 0;  // the time of the sale
    std::string salesId;
    std::string advert;
    std::array<Line, kMaxLines> lines;
    int lineCount = 0;
    bool overnight = false;
    platform::Decimal subtotal, taxable, taxRate, tax, shipping, total, weight;
    std::string taxState;
    bool shipped = false;
    platform::Date shipDate;
    std::string approval;
};

/// The k-th order of a customer: its lines and its totals.
Order planOrder(const Numbering& n, const Vocabulary& words, const Catalogue& catalogue,
                const Customer& c, int k);

/// Where an order stands among the orders: by date and time of sale.
struct OrderKey {
    int32_t day;
    int32_t seconds;
    int32_t customer;  // index in the run
    int32_t k;         // the customer's k-th order
    friend bool operator<(const OrderKey& a, const OrderKey& b) {
        return std::tie(a.day, a.seconds, a.customer, a.k) <
               std::tie(b.day, b.seconds, b.customer, b.k);
    }
};

}  // namespace quorvane::bench
