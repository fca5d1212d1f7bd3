#pragma once

#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::core {

/// The date boxes take MM/DD/YYYY; the mask's blanks are the empty date.
inline constexpr const char* kDateMask = "99/99/9999";

/// A date box of a form: the MM/DD/YYYY mask.
inline QLineEdit* dateBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(kDateMask);
    return box;
}

/// Shows a date in a date box unless it shows it already.
inline void showDate(QLineEdit* box, platform::Date date) {
    const QString text = platform::qtText(date.toMdy());
    if (box->text() != text) {
        box->setText(text);
    }
}

/// The report screens' range box: the report date ranges' captions, in their order.
inline QComboBox* reportRangeBox(QWidget* parent, const char* name = "cboDateRange") {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (ReportRange range : kReportRanges) {
        box->addItem(QString::fromLatin1(reportRangeCaption(range)));
    }
    return box;
}

/// Puts a box of reportRangeBox() on `range`, without a signal of the change.
inline void showReportRange(QComboBox* box, ReportRange range) {
    for (size_t i = 0; i < kReportRanges.size(); ++i) {
        if (kReportRanges[i] == range) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(static_cast<int>(i));
        }
    }
}

/// Shows the range and the begin and end dates of a model with `range()`, `begdate()` and
/// `enddate()` in a box of reportRangeBox() and two date boxes.
template <class RangeModel>
void showReportDates(QComboBox* range, QLineEdit* begin, QLineEdit* end, const RangeModel& model) {
    showDate(begin, model.begdate());
    showDate(end, model.enddate());
    showReportRange(range, model.range());
}

/// Hands the text of a begin or end date box to a model with `begdate()`/`enddate()` and
/// `typeBegdate()`/`typeEnddate()`. A box left unchanged is no typing (it must not turn the
/// range into "Custom"): false then, and nothing handed on.
template <class RangeModel>
bool typeRangeDate(RangeModel& model, const QLineEdit& box, bool begin) {
    const std::string text = platform::stdText(box.text());
    const platform::Date current = begin ? model.begdate() : model.enddate();
    if (text == current.toMdy()) {
        return false;
    }
    (void)(begin ? model.typeBegdate(text) : model.typeEnddate(text));
    return true;
}

}  // namespace quorvane::core
