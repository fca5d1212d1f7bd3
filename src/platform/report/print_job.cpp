/*
 * Collects the named values for a report and joins several documents into one. Field values are
 * stored under lower-case keys, so prefix "Cust" and field "NAME" give "cust.name". Joining takes
 * layout and sheet from the first document, then moves the pages over in order, fitting their
 * fonts, sheet setups and numbers to the joined document.
 */
#include "platform/report/print_job.h"

#include <utility>

namespace quorvane::platform {

namespace {

// The custom sizes count only for Custom paper: two A4 portrait setups match whatever sizes they
// carry.
bool sameSheet(const PageSetup& a, const PageSetup& b) {
    return a.paper == b.paper && a.orientation == b.orientation &&
           (a.paper != PaperSize::Custom ||
            (a.customWidth == b.customWidth && a.customHeight == b.customHeight));
}

}  // namespace

void addRecordValues(ReportValues& values, std::string_view prefix, const Record& record) {
    const auto& fields = record.schema().fields();
    const std::string head = lower(std::string(prefix)) + ".";
    for (size_t i = 0; i < fields.size(); ++i) {
        values[head + lower(fields[i].name)] = record.at(static_cast<int>(i));
    }
}

void addBlankValues(ReportValues& values, std::string_view prefix, const TableSchema& schema) {
    addRecordValues(values, prefix, Record(schema));
}

ReportDocument joinDocuments(std::vector<ReportDocument> documents, const std::string& title) {
    ReportDocument joined;
    if (documents.empty()) {
        joined.title = title;
        return joined;
    }
    joined.layout = documents.front().layout;
    joined.title = title.empty() ? documents.front().title : title;
    joined.page = documents.front().page;
    joined.fonts.clear();
    // Equal fonts share one entry: fonts A, B joined with B, C give A, B, C, so index 1 of the
    // second document becomes 2.
    auto fontIndex = [&joined](const FontSpec& font) {
        for (size_t i = 0; i < joined.fonts.size(); ++i) {
            if (joined.fonts[i] == font) {
                return static_cast<int>(i);
            }
        }
        joined.fonts.push_back(font);
        return static_cast<int>(joined.fonts.size()) - 1;
    };
    for (ReportDocument& document : documents) {
        std::vector<int> fonts;
        fonts.reserve(document.fonts.size());
        for (const FontSpec& font : document.fonts) {
            fonts.push_back(fontIndex(font));
        }
        for (Page& page : document.pages) {
            const PageSetup& setup = pageSetupOf(document, page);
            // Just a page whose sheet differs from the first document's carries a setup, as its
            // own document is left behind.
            if (sameSheet(setup, joined.page)) {
                page.setup.reset();
            } else {
                page.setup = setup;
            }
            for (TextItem& text : page.texts) {
                // A negative index becomes a huge size_t, so one comparison sends both it and an
                // index past the end to the default font.
                const size_t at = static_cast<size_t>(text.font);
                text.font = at < fonts.size() ? fonts[at] : fontIndex(FontSpec{});
            }
            // Numbers run on across documents: two pages and then three give 1 to 5.
            page.number = static_cast<int>(joined.pages.size()) + 1;
            joined.pages.push_back(std::move(page));
        }
    }
    if (joined.fonts.empty()) {
        joined.fonts.push_back(FontSpec{});
    }
    return joined;
}

}  // namespace quorvane::platform
