/*
 * Fills three session memory variables from the current `datacfg` row, with fixed defaults for
 * empty settings.
 */
#include "config/print_defaults.h"

#include <string>

#include "config/settings.h"

namespace quorvane::config {

using platform::Value;

void Set_Pick_or_Pack_Variables(core::Session& session) {
    std::string form = rowText(session, "datacfg", "packslipfm");
    // Trimmed and upper-cased before the tests, so " pick " counts as "PICK"; another non-empty
    // type gives "packing slip".
    std::string type =
        platform::upper(platform::alltrim(rowText(session, "datacfg", "pckslptype")));
    session.setMemvar("dftpackingslip", Value(form.empty() ? std::string("PackSlp2") : form));
    session.setMemvar("dftsliptype", Value(type.empty() ? std::string("PICK") : type));
    session.setMemvar(
        "dispsliptype",
        Value(std::string(type.empty() || type == "PICK" ? "picking ticket" : "packing slip")));
}

}  // namespace quorvane::config
