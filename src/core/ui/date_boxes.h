#pragma once

#include <string>

#include <QLineEdit>
#include <QString>
#include <QWidget>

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
