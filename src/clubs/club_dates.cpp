#include "clubs/club_dates.h"

#include "core/error_handler.h"
#include "core/session.h"

namespace quorvane::clubs {

int Update_Last_Dates_And_Next_Due_Date(core::Session& session,
                                        const std::vector<platform::Value>& arguments) {
    if (arguments.size() < 3) {
        core::AddRecordToErrorLogDBF(session, 0,
                                     "Invalid parameter(s).  Update_Last_Dates_And_Next_Due_Date",
                                     "", "Update_Last_Dates_And_Next_Due_Date", 0, "clubs", false);
        return -1;
    }
    return 0;
}

int Update_Last_Dates_And_Next_Due_Date(core::Session& session, int64_t ordernum, bool clearNextDue,
                                        bool setNextDue) {
    return Update_Last_Dates_And_Next_Due_Date(
        session,
        {platform::Value(ordernum), platform::Value(clearNextDue), platform::Value(setNextDue)});
}

}  // namespace quorvane::clubs
