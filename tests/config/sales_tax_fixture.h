#pragma once

#include <string>
#include <utility>
#include <vector>

#include "config/sales_tax.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// An installation with the data set maindata and a session on it, and the sales-tax rows
/// read and written as an outside party.
class SalesTaxTest : public InstallationTest {
protected:
    /// A session on maindata with the sales-tax modules registered.
    SessionRig& start() {
        installation();
        SessionRig& rig = newDataSetSession();
        config::registerSalesTax(rig.session->modules);
        return rig;
    }

    /// The installation with maindata, made on first use.
    void installation() {
        if (!m_created) {
            createInstallation({"maindata"});
            m_created = true;
        }
    }
    platform::Database& data() {
        installation();
        return *store().dataSet("maindata");
    }

    void addState(const std::string& code, const std::string& rate, bool canadian = false,
                  const std::string& province = {}) {
        appendRow(data(), "salestax",
                  {{"txstate", platform::Value(code)},
                   {"txrate", platform::Value(platform::Decimal::parseOrThrow(rate))},
                   {"canadian", platform::Value(canadian)},
                   {"province", platform::Value(province)}});
    }
    void addCounty(int64_t code, const std::string& state, const std::string& name,
                   const std::string& rate) {
        appendRow(data(), "salestax_by_county",
                  {{"countycode", platform::Value(code)},
                   {"txstate", platform::Value(state)},
                   {"county", platform::Value(name)},
                   {"cntytxrate", platform::Value(platform::Decimal::parseOrThrow(rate))}});
    }
    void addCountyZip(int64_t code, const std::string& county, const std::string& zipcode,
                      const std::string& city) {
        appendRow(data(), "salestax_county_zipcodes",
                  {{"countycode", platform::Value(code)},
                   {"county", platform::Value(county)},
                   {"zipcode", platform::Value(zipcode)},
                   {"city", platform::Value(city)}});
    }
    void addZipcode(const std::string& zipcode, const std::string& city, const std::string& state) {
        installation();
        appendRow(store().installation(), "zipcodes",
                  {{"zipcode", platform::Value(zipcode)},
                   {"city", platform::Value(city)},
                   {"state", platform::Value(state)}});
    }

    /// The undeleted rows of a data-set table, each as the values of `fields` joined by "|"
    /// (numbers as stored, text without trailing blanks), in natural order.
    std::vector<std::string> rows(const std::string& table,
                                  const std::vector<std::string>& fields) {
        auto t = data().open(*m_registry.find(table), table + "_read");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                line += (i == 0 ? "" : "|") + platform::rtrim(t->get(fields[i]).display());
            }
            out.push_back(line);
        }
        return out;
    }

    bool m_created = false;
};

}  // namespace quorvane::testing
