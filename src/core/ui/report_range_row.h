#pragma once

#include <vector>

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>

#include "core/date_pickers.h"
#include "core/ui/date_boxes.h"
#include "platform/store/date.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::core {

/// The date-range controls of a report screen: the range list, the two date boxes and
/// their picker buttons.
struct ReportRangeControls {
    QComboBox* range = nullptr;
    QLineEdit* begin = nullptr;
    QLineEdit* end = nullptr;
    QWidget* pickBegin = nullptr;
    QWidget* pickEnd = nullptr;
};

/// The date typed in a date box; empty for no date.
inline platform::Date typedDate(const QLineEdit& box) {
    return platform::Date::parseMdy(platform::stdText(box.text())).value_or(platform::Date());
}

/// A date as a date box shows it; "" for the empty date.
inline QString dateText(platform::Date date) {
    return date.isEmpty() ? QString() : platform::qtText(date.toMdy());
}

/// The rows of a model's range list: its own (a screen with an extra row) or the fifteen.
template <class Model>
std::vector<ReportRange> rangeRowsOf(const Model& model) {
    if constexpr (requires { model.rangeRows(); }) {
        return model.rangeRows();
    } else {
        return std::vector<ReportRange>(kReportRanges.begin(), kReportRanges.end());
    }
}

/// Adds the range controls in one row; the model's commands run through `command`.
template <class Model, class Command>
ReportRangeControls addRangeRow(QWidget* form, QBoxLayout& layout, Model& model, Command command) {
    ReportRangeControls made;
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Set Date Range"), form);
    caption->setObjectName("lblSetDateRange");
    auto* range = new QComboBox(form);
    range->setObjectName("cboDateRange");
    const std::vector<ReportRange> rows = rangeRowsOf(model);
    for (ReportRange each : rows) {
        range->addItem(QString::fromLatin1(reportRangeCaption(each)));
    }
    made.range = range;
    made.begin = dateBox(form, "txtBegDate");
    made.end = dateBox(form, "txtEndDate");
    QPushButton* pickBegin = platform::button(form, "cmdStartDate", QStringLiteral("Start Date"));
    QPushButton* pickEnd = platform::button(form, "cmdEndDate", QStringLiteral("End Date"));
    made.pickBegin = pickBegin;
    made.pickEnd = pickEnd;
    for (QWidget* widget :
         std::vector<QWidget*>{caption, range, pickBegin, made.begin, pickEnd, made.end}) {
        row->addWidget(widget);
    }
    layout.addLayout(row);
    QObject::connect(range, &QComboBox::activated, form, [&model, command, rows](int index) {
        command([&model, index, rows] { model.chooseRange(rows.at(static_cast<size_t>(index))); });
    });
    QLineEdit* begin = made.begin;
    QLineEdit* end = made.end;
    QObject::connect(begin, &QLineEdit::editingFinished, form, [&model, command, begin] {
        if (typedDate(*begin) != model.begdate()) {
            command([&model, begin] { model.setBegdate(typedDate(*begin)); });
        }
    });
    QObject::connect(end, &QLineEdit::editingFinished, form, [&model, command, end] {
        if (typedDate(*end) != model.enddate()) {
            command([&model, end] { model.setEnddate(typedDate(*end)); });
        }
    });
    QObject::connect(pickBegin, &QPushButton::clicked, form,
                     [&model, command] { command([&model] { model.pickBegdate(); }); });
    QObject::connect(pickEnd, &QPushButton::clicked, form,
                     [&model, command] { command([&model] { model.pickEnddate(); }); });
    return made;
}

/// Shows the model's range and dates without the controls reporting it back.
template <class Model>
void showRange(const ReportRangeControls& controls, const Model& model) {
    const QSignalBlocker blockBegin(controls.begin);
    const QSignalBlocker blockEnd(controls.end);
    const QSignalBlocker blockRange(controls.range);
    controls.begin->setText(dateText(model.begdate()));
    controls.end->setText(dateText(model.enddate()));
    const std::vector<ReportRange> rows = rangeRowsOf(model);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == model.range()) {
            controls.range->setCurrentIndex(static_cast<int>(i));
        }
    }
}

}  // namespace quorvane::core
