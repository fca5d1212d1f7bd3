#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::order_entry {

/// The message shown while the data set has no completed-order criterion.
inline constexpr std::string_view kNoCompletionCriterionText =
    "You must select criteria for a completed order before continuing.";
/// The notice of a failed hand-over of an e-mail address to the mail client.
inline constexpr std::string_view kEmailErrorText = " Unable to load your email program. ";
/// The customer fields whose letter case follows the user's choice.
inline constexpr std::string_view kCaseConvertedFields[] = {
    "title", "salutation", "firstname", "lastname", "company", "addr", "addr2", "city", "province"};

/// Whether the current record of the selected table counts as a completed order under
/// `datacfg.comp_crit`. While no criterion is set it shows the message and runs the
/// criteria form (`setup`); false when no criterion was stored after it (or the form is not
/// available). Criteria outside 1 to 5 never complete an order.
[[nodiscard]] bool Is_Order_Completed(core::Session& session);
/// As Is_Order_Completed for the current record as it will be once `pending` (fields and
/// values about to be written to it) is written, so that the completed mark can go in the
/// same write.
[[nodiscard]] bool Is_Order_Completed(
    core::Session& session, const std::vector<std::pair<std::string, platform::Value>>& pending);

/// The settings a purchase order needs before it is e-mailed ("EMAIL") or faxed ("FAX"),
/// with the caller's `c1email` / `c1fax` variable when it has one. True when complete;
/// otherwise the first missing setting is shown when `showMessage`.
[[nodiscard]] bool Check_DataCFG(core::Session& session, std::string_view checkType,
                                 bool showMessage);

/// Makes `table.field` of an open table name an existing folder, asking for one through the
/// folder picker when it is empty (always) or names no folder (when the user agrees). True
/// when the field then names an existing folder.
[[nodiscard]] bool Validate_Directory(core::Session& session, std::string_view tableName,
                                      std::string_view fieldName);

/// Text in a letter case of `logins.case4save`: "UPPER", "LOWER", "PROPER" (each word with a
/// capital first letter); any other choice leaves it as entered.
[[nodiscard]] std::string convertCase(std::string_view text, std::string_view choice);

/// Applies the current user's letter case to the name and address fields of a customer's
/// memory copy (those of kCaseConvertedFields it has). A user missing from `logins` keeps
/// the text as entered.
void Convert_Case_Of_Cust_Fields(core::Session& session, platform::Record& customer);

/// Text in the current user's letter case (`case4save` of the user's `logins` row), the rule
/// Convert_Case_Of_Cust_Fields applies to the name and address fields. A user missing from
/// `logins` keeps the text as entered.
[[nodiscard]] std::string Change_Case(core::Session& session, std::string_view text);
/// Prints one customer's mailing label through `prtlabs`, with `srchtemp` holding that
/// customer's row; without a number, the customer of the current `cust` record. A number
/// below 1 shows its message and prints nothing.
void Print_Label(core::Session& session, std::optional<int64_t> custnum = std::nullopt);

/// The item-mapping table of client 64, opened shared as `item_mapping`: from the program's
/// own tables, else from the folder `datacfg.ctm_sr_dir`. False (with a message when the
/// folder or table is missing) when it is not open.
[[nodiscard]] bool Is_Item_Mapping_Available(core::Session& session);

/// The `nodedupe` flag of the source key of the current `cust` record; shown as a message
/// when true and `showMessage` (default false).
[[nodiscard]] bool Check_Advert_For_No_Dedupe(core::Session& session,
                                              std::optional<bool> showMessage = std::nullopt);

/// Whether a packing-slip form can be printed: the standard form "PACKSLP1...", a form file
/// of that name, or the name's file part with ".FRX" in the `custom` folder of the program.
[[nodiscard]] bool Valid_PS(core::Session& session, std::string_view formName);

/// The short notice for a mail client that could not be started.
void Email_Error_Trap(core::Session& session);

/// Whether the current `orvlcust` membership is active today: status "A", started, not
/// ended, and not within its hold period while on hold.
[[nodiscard]] bool IsValidOCM(core::Session& session);

}  // namespace quorvane::order_entry
