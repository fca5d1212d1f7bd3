#pragma once

// The grid of the order pick lists over `srchtemp`: the batch pick list and the pending
// orders.

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <vector>

#include "platform/ui/qt/view_helpers.h"
#include "release/list_flags.h"

namespace quorvane::release {

/// The columns of orderListCell(): the order and customer numbers and the total are numbers;
/// none takes typing.
inline constexpr platform::GridColumn kOrderListColumns[] = {
    {false, true},  {false, true}, {false, false}, {false, false},
    {false, false}, {false, true}, {false, false}, {false, false}};

/// The grid "grdOrders" under the headings of orderListCell()'s columns.
inline QTableWidget* orderListGrid(QWidget* parent) {
    return platform::gridWidget(
        parent, "grdOrders",
        {QStringLiteral("Order #"), QStringLiteral("Cust#"), QStringLiteral("Last"),
         QStringLiteral("First"), QStringLiteral("Date"), QStringLiteral("Total"),
         QStringLiteral("Phone"), QStringLiteral("Use?")});
}

/// Shows `rows` (OrderListRow or a row built on it) in the grid, `current` its current row,
/// without the grid's signals.
template <typename Row>
void showOrderList(QTableWidget& grid, const std::vector<Row>& rows, int current) {
    const QSignalBlocker block(&grid);
    platform::fillGrid(
        grid, static_cast<int>(rows.size()), kOrderListColumns,
        [&rows](size_t row, size_t column) { return orderListCell(rows[row], column); }, current);
}

/// Return or Enter: the key that flips a list's current row.
inline bool isEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace quorvane::release
