#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPointF>

#include "platform/report/report_page.h"

class QPainter;

namespace quorvane::platform {

/// The QFont of a page-model font, sized so that it measures `pointSize * scale` device
/// units on the painter's device (its logical resolution taken into account).
QFont pageFont(const FontSpec& fontSpec, const QPainter& painter, double scale);

/// Draws one page of a document. `scale` is device units per point (a 1200 dpi PDF writer:
/// 1200 / 72; a preview at 100 % on a 96 dpi screen: 96 / 72); `origin` is where the
/// paper's top left corner lies in device units. The PDF writer, the preview and the
/// printers all draw through this, so they show the same thing.
void paintPage(QPainter& painter, const ReportDocument& document, const Page& page, double scale,
               QPointF origin = {});

/// The paper size and orientation of a page setup, for QPdfWriter and QPrinter (margins
/// zero: the page model places everything from the paper's corner).
QPageLayout pageLayout(const PageSetup& setup);

}  // namespace quorvane::platform
