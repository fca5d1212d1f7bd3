/*
 * Works out the size in points of the sheet a page prints on, from the paper, its orientation and
 * any setup of the page's own.
 */
#include "platform/report/report_page.h"

namespace quorvane::platform {

double PageSetup::portraitWidth() const {
    switch (paper) {
        case PaperSize::Letter:
        case PaperSize::Legal:
            return 612.0;
        case PaperSize::A4:
            return 595.28;
        case PaperSize::Custom:
            return customWidth;
    }
    return customWidth;
}

double PageSetup::portraitHeight() const {
    switch (paper) {
        case PaperSize::Letter:
            return 792.0;
        case PaperSize::Legal:
            return 1008.0;
        case PaperSize::A4:
            return 841.89;
        case PaperSize::Custom:
            return customHeight;
    }
    return customHeight;
}

// Landscape swaps the two upright sizes: A4 becomes 841.89 wide and 595.28 high. Margins are not
// subtracted.
double PageSetup::width() const {
    return orientation == Orientation::Portrait ? portraitWidth() : portraitHeight();
}

double PageSetup::height() const {
    return orientation == Orientation::Portrait ? portraitHeight() : portraitWidth();
}

// The reference points into one of the arguments, so it must not outlive them.
const PageSetup& pageSetupOf(const ReportDocument& document, const Page& page) {
    return page.setup ? *page.setup : document.page;
}

}  // namespace quorvane::platform
