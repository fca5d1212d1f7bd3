#include "data_set_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/store/value.h"

namespace quorvane::bench {

using platform::Date;
using platform::Decimal;

Date firstOrderDay() {
    return Date(2020, 1, 1);
}

Date lastOrderDay() {
    return Date(2024, 12, 31);
}

std::string Random::digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>('0' + below(10));
    }
    return s;
}

WeightedChoice::WeightedChoice(const std::vector<int64_t>& weights) {
    m_cumulative.reserve(weights.size());
    int64_t total = 0;
    for (int64_t w : weights) {
        total += std::max<int64_t>(w, 1);
        m_cumulative.push_back(total);
    }
}

WeightedChoice WeightedChoice::of(std::span<const Weighted> list) {
    std::vector<int64_t> weights;
    for (const Weighted& w : list) {
        weights.push_back(w.weight);
    }
    return WeightedChoice(weights);
}

size_t WeightedChoice::pick(Random& random) const {
    const auto x = static_cast<int64_t>(random.below(static_cast<uint64_t>(m_cumulative.back())));
    return static_cast<size_t>(std::upper_bound(m_cumulative.begin(), m_cumulative.end(), x) -
                               m_cumulative.begin());
}

namespace {

Decimal cents(int64_t n) {
    return Decimal::fromRaw(n * (Decimal::kScale / 100));
}

std::string lowerAlnum(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

}  // namespace

namespace {

/// The joints of the three-part family names: Ash + en + ford, Wood + s + worth.
constexpr const char* kSurnameJoints[] = {"en", "er", "es", "ing", "s", "el", "am", "ow"};

/// Every code of the cities' own ZIP ranges, in order.
std::vector<int> cityCodes() {
    std::vector<int> codes;
    for (const City& c : cities()) {
        for (int zip = c.zipLow; zip <= c.zipHigh; ++zip) {
            codes.push_back(zip);
        }
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

/// The codes of `count` smaller places, outside every city's range, spread over the
/// country's ZIP codes from 00501 to 99950; each named after its own code and belonging to
/// the city nearest below it in ZIP order (the first city for codes below every city).
std::vector<Place> smallerPlaces(int count) {
    const std::vector<int> taken = cityCodes();
    std::vector<int> free;
    for (int zip = 501; zip <= 99950; ++zip) {
        if (!std::binary_search(taken.begin(), taken.end(), zip)) {
            free.push_back(zip);
        }
    }
    Random order(0, Stream::Sku, 1);
    for (size_t i = free.size(); i > 1; --i) {
        std::swap(free[i - 1], free[order.below(i)]);
    }
    free.resize(std::min(free.size(), static_cast<size_t>(std::max(count, 0))));
    std::sort(free.begin(), free.end());

    std::vector<size_t> byZip(cities().size());
    for (size_t i = 0; i < byZip.size(); ++i) {
        byZip[i] = i;
    }
    std::sort(byZip.begin(), byZip.end(),
              [](size_t a, size_t b) { return cities()[a].zipLow < cities()[b].zipLow; });
    std::vector<Place> places;
    places.reserve(free.size());
    size_t below = 0;  // in byZip
    for (int zip : free) {
        while (below + 1 < byZip.size() && cities()[byZip[below + 1]].zipLow <= zip) {
            ++below;
        }
        const uint64_t h = mixBits(static_cast<uint64_t>(zip));
        const auto starts = surnameStarts();
        const auto ends = surnameEnds();
        places.push_back(
            {zip, std::string(starts[h % starts.size()]) + ends[(h / starts.size()) % ends.size()],
             byZip[below]});
    }
    return places;
}

}  // namespace

int cityZipCodes() {
    return static_cast<int>(cityCodes().size());
}

Vocabulary::Vocabulary(const Spread& spread) {
    surname = WeightedChoice::of(surnames());
    male = WeightedChoice::of(maleFirstNames());
    female = WeightedChoice::of(femaleFirstNames());
    suffix = WeightedChoice::of(streetSuffixes());
    domain = WeightedChoice::of(emailDomains());
    salesId = WeightedChoice::of(salesIds());
    std::vector<int64_t> people;
    for (const City& c : cities()) {
        people.push_back(c.population);
    }
    city = WeightedChoice(people);
    // The rarer names: each start with each end, fewer people the further down the list.
    std::vector<int64_t> tailWeights;
    for (const char* start : surnameStarts()) {
        for (const char* end : surnameEnds()) {
            tailNames.push_back(std::string(start) + end);
        }
    }
    if (spread.rareSurnames) {
        for (const char* start : surnameStarts()) {
            for (const char* joint : kSurnameJoints) {
                for (const char* end : surnameEnds()) {
                    tailNames.push_back(std::string(start) + joint + end);
                }
            }
        }
    }
    Random order(0, Stream::Sku, 0);
    for (size_t i = tailNames.size(); i > 1; --i) {
        std::swap(tailNames[i - 1], tailNames[order.below(i)]);
    }
    for (size_t i = 0; i < tailNames.size(); ++i) {
        tailWeights.push_back(
            static_cast<int64_t>(100000.0 / std::pow(static_cast<double>(i) + 30.0, 0.8)));
    }
    tail = WeightedChoice(tailWeights);

    if (spread.zipCodes > cityZipCodes()) {
        places = smallerPlaces(spread.zipCodes - cityZipCodes());
        // People per place: most places small, a few large.
        std::vector<int64_t> weights;
        weights.reserve(places.size());
        for (const Place& p : places) {
            Random size(0, Stream::Sku, 1'000'000 + static_cast<uint64_t>(p.zip));
            const double u = size.unit();
            weights.push_back(20 + static_cast<int64_t>(2000.0 * u * u * u));
        }
        place = WeightedChoice(weights);
    }
    if (!spread.orderWeights.empty()) {
        if (spread.orderWeights.size() > static_cast<size_t>(kMaxOrders) + 1) {
            throw std::invalid_argument("more order weights than orders a customer can have");
        }
        orders = WeightedChoice(spread.orderWeights);
    }
}

void Catalogue::rank() {
    std::vector<int64_t> weights;
    for (size_t i = 0; i < skus.size(); ++i) {
        weights.push_back(static_cast<int64_t>(1e7 / std::pow(static_cast<double>(i) + 20.0, 0.9)));
    }
    popularity = WeightedChoice(weights);
}

std::string Card::masked() const {
    return std::string(type == "A" ? 11 : 12, '*') + last4;
}

namespace {

Sku makeSku(uint64_t seed, int64_t index) {
    Random r(seed, Stream::Sku, static_cast<uint64_t>(index));
    const Department& dept = r.pick(departments());
    Sku sku;
    sku.dept = dept.code;
    sku.code = fmt::format("{}{:05d}", std::string_view(dept.code).substr(0, 2), 10000 + index);
    sku.description =
        std::string(r.pick(productAdjectives())) + " " + std::string(r.pick(dept.goods));
    if (r.chance(0.3)) {
        const std::string color = r.pick(productColors());
        sku.code += "-" + platform::upper(color.substr(0, 3));
        sku.description += ", " + color;
    }
    // Prices spread evenly on a log scale over the department's range, ending in .99, .95,
    // .50 or .00 as catalogue prices do.
    const double low = std::log(dept.lowCents / 100.0);
    const double high = std::log(dept.highCents / 100.0);
    const auto dollars = static_cast<int64_t>(std::exp(low + (high - low) * r.unit()));
    static constexpr int kEndings[] = {99, 99, 99, 95, 50, 0};
    sku.price = cents(std::max<int64_t>(dollars, 1) * 100 + kEndings[r.below(6)]);
    sku.cost =
        (sku.price * Decimal::fromRaw(350'000 + static_cast<int64_t>(r.below(250'000)))).round(2);
    sku.weight = cents(r.between(25, 800));
    sku.taxable = r.chance(0.9);
    sku.onhand = r.between(0, 500);
    return sku;
}

std::string phoneNumber(Random& r, const City& city) {
    const char* area =
        city.otherAreaCode != nullptr && r.chance(0.35) ? city.otherAreaCode : city.areaCode;
    return fmt::format("({}) {}-{}", area, r.between(201, 989), r.digits(4));
}

Card makeCard(Random& r) {
    Card card;
    const uint64_t kind = r.below(100);
    if (kind < 50) {
        card.type = "V";
        card.first6 = "4" + r.digits(5);
    } else if (kind < 80) {
        card.type = "M";
        card.first6 = "5" + std::to_string(r.between(1, 5)) + r.digits(4);
    } else if (kind < 92) {
        card.type = "A";
        card.first6 = (r.chance(0.5) ? "34" : "37") + r.digits(4);
    } else {
        card.type = "D";
        card.first6 = "6011" + r.digits(2);
    }
    card.last4 = r.digits(4);
    card.exp = fmt::format("{:02d}/{:02d}", r.between(1, 12), r.between(25, 29));
    return card;
}

/// The states the business collects sales tax for, with its rate in percent.
Decimal taxRate(std::string_view state) {
    if (state == "NY") {
        return Decimal::fromRaw(8'000'000);
    }
    if (state == "NJ") {
        return Decimal::fromRaw(6'625'000);
    }
    if (state == "PA") {
        return Decimal::fromRaw(6'000'000);
    }
    if (state == "CT") {
        return Decimal::fromRaw(6'350'000);
    }
    return Decimal();
}

Decimal shippingFor(Decimal subtotal) {
    if (subtotal < Decimal(25)) {
        return cents(595);
    }
    if (subtotal < Decimal(50)) {
        return cents(795);
    }
    if (subtotal < Decimal(100)) {
        return cents(995);
    }
    if (subtotal < Decimal(200)) {
        return cents(1295);
    }
    return cents(1495);
}

/// The mailing or medium an order came from: season, year and medium ("FA23CAT").
std::string advertFor(Random& r, Date date) {
    static constexpr const char* kSeasons[] = {"WI", "WI", "SP", "SP", "SP", "SU",
                                               "SU", "SU", "FA", "FA", "FA", "WI"};
    static constexpr const char* kMedia[] = {"CAT", "CAT", "CAT", "CAT", "CAT",
                                             "EML", "EML", "EML", "WEB", "REF"};
    return fmt::format("{}{:02d}{}", kSeasons[date.month() - 1], date.year() % 100,
                       kMedia[r.below(10)]);
}

}  // namespace

Customer makeCustomer(const Numbering& n, const Vocabulary& words, int64_t index) {
    Customer c;
    c.custnum = n.firstCustnum + index;
    Random r(n.seed, Stream::Customer, static_cast<uint64_t>(c.custnum));

    // Customers come in more and more over the years; numbers follow the date they came.
    const int64_t span = lastOrderDay().dayNumber() - firstOrderDay().dayNumber();
    const double share = (static_cast<double>(index) + 0.5) / static_cast<double>(n.customers);
    c.entdate =
        firstOrderDay().addDays(static_cast<int64_t>(static_cast<double>(span) * std::sqrt(share)));
    c.salesId = salesIds()[words.salesId.pick(r)].text;

    const bool female = r.chance(0.52);
    c.firstname = female ? femaleFirstNames()[words.female.pick(r)].text
                         : maleFirstNames()[words.male.pick(r)].text;
    c.lastname = r.chance(0.45) ? std::string(surnames()[words.surname.pick(r)].text)
                                : words.tailNames[words.tail.pick(r)];
    if (r.chance(0.3)) {
        c.title = female ? (r.chance(0.5) ? "Mrs." : "Ms.") : "Mr.";
        if (r.chance(0.04)) {
            c.title = "Dr.";
        }
        c.salutation = "Dear " + c.title + " " + c.lastname;
    } else {
        c.salutation = "Dear " + c.firstname;
    }
    if (r.chance(0.12)) {
        const uint64_t form = r.below(3);
        if (form == 0) {
            c.company = c.lastname + " " + r.pick(companyTrades()) + " " + r.pick(companyForms());
        } else if (form == 1) {
            c.company = std::string(r.pick(companyFirstWords())) + " " + r.pick(companyTrades()) +
                        " " + r.pick(companyForms());
        } else {
            c.company = std::string(r.pick(companyFirstWords())) + " " + r.pick(companyTrades());
        }
    }

    const City* home = &cities()[words.city.pick(r)];
    if (!words.places.empty() && r.chance(kPlaceShare)) {
        const Place& place = words.places[words.place.pick(r)];
        home = &cities()[place.city];
        c.city = place.town;
        c.zipcode = fmt::format("{:05d}", place.zip);
    } else {
        c.city = home->name;
        c.zipcode = fmt::format("{:05d}", r.between(home->zipLow, home->zipHigh));
    }
    const City& city = *home;
    c.state = city.state;
    if (r.chance(0.25)) {
        c.zipcode += "-" + r.digits(4);
    }
    // House numbers: mostly short, a few long.
    const int64_t house = r.chance(0.7) ? r.between(1, 999) : r.between(1000, 19999);
    static constexpr const char* kDirections[] = {"N ", "S ", "E ", "W "};
    const std::string direction = r.chance(0.12) ? kDirections[r.below(4)] : "";
    c.addr = fmt::format("{} {}{} {}", house, direction, r.pick(streetNames()),
                         streetSuffixes()[words.suffix.pick(r)].text);
    if (r.chance(0.1)) {
        c.addr2 =
            c.company.empty()
                ? fmt::format("Apt {}{}", r.between(1, 24), static_cast<char>('A' + r.below(6)))
                : fmt::format("Suite {}", r.between(1, 9) * 100 + r.between(0, 20));
    }
    c.phone = phoneNumber(r, city);
    if (r.chance(0.3)) {
        c.cellphone = phoneNumber(r, city);
    }
    if (r.chance(0.75)) {
        const std::string first = lowerAlnum(c.firstname);
        const std::string last = lowerAlnum(c.lastname);
        const std::string domain = emailDomains()[words.domain.pick(r)].text;
        switch (r.below(5)) {
            case 0:
                c.email = first + "." + last + "@" + domain;
                break;
            case 1:
                c.email = first.substr(0, 1) + last + "@" + domain;
                break;
            case 2:
                c.email = first + last + std::to_string(r.between(1, 99)) + "@" + domain;
                break;
            case 3:
                c.email = first + "_" + last + "@" + domain;
                break;
            default:
                c.email = last + first.substr(0, 1) + std::to_string(r.between(1950, 2005)) + "@" +
                          domain;
        }
        c.ok2email = r.chance(0.7);
    }
    c.donotmail = r.chance(0.03);
    c.donotrent = r.chance(0.05);
    c.badaddr = r.chance(0.01);

    const uint64_t mop = r.below(100);
    c.payMop = mop < 82 ? "R" : mop < 95 ? "C" : "M";
    c.paysByCard = c.payMop == "R";
    if (c.paysByCard) {
        c.card = makeCard(r);
    }

    // 0 to 6 orders, 1.57 on average unless the spread weighs them itself: the first on the
    // day the customer came, the others at any later day of the five years.
    static constexpr int64_t kOrderWeights[kMaxOrders + 1] = {20, 40, 20, 10, 5, 3, 2};
    if (words.orders) {
        c.orderCount = static_cast<int>(words.orders->pick(r));
    } else {
        const uint64_t x = r.below(100);
        int64_t cumulative = 0;
        for (int k = 0; k <= kMaxOrders; ++k) {
            cumulative += kOrderWeights[k];
            if (static_cast<int64_t>(x) < cumulative) {
                c.orderCount = k;
                break;
            }
        }
    }
    const int64_t left = lastOrderDay().dayNumber() - c.entdate.dayNumber();
    for (int k = 0; k < c.orderCount; ++k) {
        c.orderDates[static_cast<size_t>(k)] =
            k == 0 ? c.entdate : c.entdate.addDays(r.between(0, left));
    }
    std::sort(c.orderDates.begin(), c.orderDates.begin() + c.orderCount);
    return c;
}

Order planOrder(const Numbering& n, const Vocabulary& words, const Catalogue& catalogue,
                const Customer& c, int k) {
    Random r(n.seed, Stream::Order,
             static_cast<uint64_t>(c.custnum) * 8 + static_cast<uint64_t>(k));
    Order o;
    o.date = c.orderDates[static_cast<size_t>(k)];
    o.seconds = static_cast<int>(r.between(7 * 3600, 22 * 3600 - 1));
    o.salesId = k == 0 ? c.salesId : salesIds()[words.salesId.pick(r)].text;
    o.advert = advertFor(r, o.date);
    // Two lines in 35% of orders, three in 30%, four in 20%, five in 15%.
    const uint64_t x = r.below(100);
    o.lineCount = x < 35 ? 2 : x < 65 ? 3 : x < 85 ? 4 : 5;
    for (int i = 0; i < o.lineCount; ++i) {
        Line& line = o.lines[static_cast<size_t>(i)];
        // A SKU appears once an order, where the catalogue has enough of them.
        for (int attempt = 0; attempt < 20; ++attempt) {
            line.sku = catalogue.popularity.pick(r);
            bool repeated = false;
            for (int j = 0; j < i; ++j) {
                repeated = repeated || o.lines[static_cast<size_t>(j)].sku == line.sku;
            }
            if (!repeated) {
                break;
            }
        }
        const uint64_t q = r.below(100);
        line.quantity = q < 72 ? 1 : q < 90 ? 2 : q < 96 ? 3 : r.between(4, 6);
        const Sku& sku = catalogue.skus[line.sku];
        line.total = (Decimal(line.quantity) * sku.price).round(2);
        line.weight = (Decimal(line.quantity) * sku.weight).round(2);
        o.subtotal += line.total;
        o.weight += line.weight;
        if (sku.taxable) {
            o.taxable += line.total;
        }
    }
    o.taxRate = taxRate(c.state);
    if (!o.taxRate.isZero()) {
        o.taxState = c.state;
        o.tax = (o.taxable * o.taxRate / Decimal(100)).round(2);
    }
    o.overnight = r.chance(0.03);
    o.shipping = shippingFor(o.subtotal) + (o.overnight ? cents(1995) : Decimal());
    o.total = o.subtotal + o.tax + o.shipping;
    o.shipped = o.date.dayNumber() <= lastOrderDay().dayNumber() - kUnshippedDays;
    if (o.shipped) {
        o.shipDate = o.date.addDays(o.overnight ? 1 : r.between(1, 4));
    }
    if (c.paysByCard) {
        o.approval = r.digits(6);
    }
    return o;
}

Catalogue makeCatalogue(uint64_t seed, int count) {
    Catalogue c;
    c.skus.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        c.skus.push_back(makeSku(seed, i));
    }
    c.rank();
    return c;
}

}  // namespace quorvane::bench
