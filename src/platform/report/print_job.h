#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"

namespace quorvane::platform {

/// Where a print job goes and what it is called.
struct PrintJobOptions {
    /// Pdf writes one file at `pdfPath`; the printer outputs send one printer job; the
    /// preview outputs show every page of the job in one preview.
    ReportRequest::Output output = ReportRequest::Output::PrintDefault;
    /// The file written when `output` is Pdf.
    std::string pdfPath;
    /// The PDF title and the printer job's name; the first layout's name when empty.
    std::string title;
};

/// Many report runs printed page after page as one output. Each add() lays its request out
/// at once (the request's rows are read during the call only, so one work table may be
/// refilled between requests); finish() sends all the pages as one PDF file, written under
/// a temporary name and renamed into place, or as one printer job. Nothing leaves the job
/// before finish().
class PrintJob {
public:
    virtual ~PrintJob() = default;

    /// Appends the request's pages; its `output` and `pdfPath` are ignored. False when the
    /// request cannot be laid out (unknown layout, a layout that does not fit its rows): a
    /// message was shown and the job is spoiled, so finish() answers Failed and prints
    /// nothing.
    virtual bool add(const ReportRequest& request) = 0;
    /// Requests added so far.
    [[nodiscard]] virtual int size() const = 0;
    /// Sends the job, once. Done only when every request was laid out and the whole file
    /// was written and renamed into place, or the printer accepted the whole job (or the
    /// preview showed it); Cancelled when the printer dialog was cancelled; Failed after a
    /// message otherwise. A job without requests is Done and sends nothing. A second call
    /// answers Failed.
    [[nodiscard]] virtual ReportOutcome finish() = 0;
};

/// Hands a layout the fields of a record beside its work table: each field becomes the value
/// "<prefix>.<field>" (the field's name in lower case), so that a layout writes
/// {tocust.city} or reads values.at("orders.ordernum"). The fields of the record replace
/// values of the same names.
void addRecordValues(ReportValues& values, std::string_view prefix, const Record& record);

/// The same for a record that is missing (an order without a ship-to customer): every field
/// of the layout as its blank value, so the layout prints nothing rather than the name.
void addBlankValues(ReportValues& values, std::string_view prefix, const TableSchema& schema);

/// The documents of a job laid one after the other into one document: pages keep their
/// own sheet when it differs from the first document's, and fonts are merged. Pages are
/// numbered through in the job; the page texts keep what each layout printed.
[[nodiscard]] ReportDocument joinDocuments(std::vector<ReportDocument> documents,
                                           const std::string& title);

}  // namespace quorvane::platform
