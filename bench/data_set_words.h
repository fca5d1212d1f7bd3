#pragma once

#include <span>

namespace quorvane::bench {

/// A text and its weight in a frequency list (people per 100,000 for names; a relative
/// share elsewhere).
struct Weighted {
    const char* text;
    int weight;
};

/// A city with its state, the range of its ZIP codes, its telephone area codes and its
/// population in thousands.
struct City {
    const char* name;
    const char* state;
    int zipLow;
    int zipHigh;
    const char* areaCode;
    const char* otherAreaCode;  // nullptr when the city has one
    int population;
};

/// Family names of the United States by frequency, the most common first.
std::span<const Weighted> surnames();
/// The first and last parts of rarer family names (Ash + ford, Whit + comb), for the long
/// tail that a frequency list of the common names leaves out.
std::span<const char* const> surnameStarts();
std::span<const char* const> surnameEnds();
/// Given names by frequency.
std::span<const Weighted> maleFirstNames();
std::span<const Weighted> femaleFirstNames();

std::span<const City> cities();
std::span<const char* const> streetNames();
std::span<const Weighted> streetSuffixes();
std::span<const Weighted> emailDomains();

/// Words companies are named with: "Summit" + "Outfitters" + "LLC".
std::span<const char* const> companyFirstWords();
std::span<const char* const> companyTrades();
std::span<const char* const> companyForms();

/// A catalogue department: its code, the nouns of its goods and their price range in cents.
struct Department {
    const char* code;
    std::span<const char* const> goods;
    int lowCents;
    int highCents;
};
std::span<const Department> departments();
std::span<const char* const> productAdjectives();
std::span<const char* const> productColors();

/// Order takers' initials; orders from the web shop carry "WEB".
std::span<const Weighted> salesIds();

}  // namespace quorvane::bench
