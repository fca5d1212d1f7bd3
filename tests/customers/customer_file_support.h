#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/outside_tools.h"

namespace quorvane::testing {

/// A hand-written customer file of tests/customers/data.
inline std::string customerFixture(const std::string& name) {
    return (std::filesystem::path(QUORVANE_CUSTOMER_TEST_DATA) / name).string();
}

/// The rows of the DBF customer file of the tests, as python3-dbf statements: three rows
/// kept and two marked deleted between them, a card number in each, no company field, a security code and a forged ciphertext of it.
inline std::string customerDbfFixture() {
    return R"(fields = 'lastname C(15); firstname C(15); addr C(40); zipcode C(10); entdate D; donotmail L; cardnum C(20); points N(5,0); custadvert C(9); cvv2 C(4); cvv2_enc C(10)'
rows = [
    (('Baker', 'Ann', '10 Pine Rd', '10001', datetime.date(2021, 2, 3), True, '4111111111111111', 5, 'DBF1', '123', 'forged'), False),
    (('Dead', 'Row', '11 Pine Rd', '10009', None, False, '5500000000000004', 1, '', '456', ''), True),
    (('Cole', 'Bo', '12 Pine Rd', '10002-7788', None, False, '', 0, '', '', 'forged'), False),
    (('Gone', 'Too', '13 Pine Rd', '10009', None, False, '', 2, '', '', ''), True),
    (('', 'Kim', '14 Pine Rd', '10004', None, False, '378282246310005', 7, '', '789', ''), False),
]
)";
}

/// Writes a DBF with python3-dbf from `rows` (statements setting `fields` and `rows`, a
/// list of (values, deleted)); true when it worked.
inline bool writeCustomerDbf(const std::string& path, const std::string& rows) {
    const std::string script = "import datetime, dbf\n" + rows +
                               "t = dbf.Table(r'" + path + "', fields, dbf_type='db3')\n"
                               "t.open(dbf.READ_WRITE)\n"
                               "for values, deleted in rows:\n"
                               "    t.append(values)\n"
                               "    if deleted:\n"
                               "        dbf.delete(t[-1])\n"
                               "t.close()\n";
    const std::filesystem::path scriptFile = path + ".py";
    {
        std::ofstream out(scriptFile);
        out << script;
    }
    int status = 0;
    (void)runCommand(std::string(kPython) + " " + shellQuoted(scriptFile.string()) + " 2>&1",
                     status);
    return status == 0 && std::filesystem::exists(path);
}

}  // namespace quorvane::testing
