#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "printing/order_selection.h"

namespace quorvane::printing {

inline constexpr std::string_view kReprintHeading = "Batch Print Reprint";
inline constexpr std::string_view kCompartmentCaption = "Compartment Pick Batch ";

/// "Warning! You have selected <n> orders that have already been printed ...".
[[nodiscard]] std::string duplicateWarning(int64_t printedChosen);

/// The reprint `batch_print_order_reprint` of chosen orders of one batch over the reprint
/// list `srchtemp` the batch details built: a grid of the orders with their print status,
/// the show boxes (printed orders hidden until asked for), the duplicate warning and the
/// REDO run; the compartment sheets of the batch.
class OrderReprint : public BatchOrderList {
public:
    static constexpr std::string_view kFormName = "batch_print_order_reprint";
    std::string_view formName() const override { return kFormName; }

    /// The grid's columns, in order.
    static constexpr std::string_view kColumns[] = {
        "Status", "Order #", "Name", "State", "Phone", "Cust #", "Express?", "Selected?",
    };

    OrderReprint(core::Session& session, int64_t batchno, BatchPrintCalls calls);

    int64_t batchno() const { return m_batchno; }
    /// The cell of a shown row as the grid shows it.
    [[nodiscard]] std::string cell(int row, size_t column) const;
    /// True for a "Not Printed" row, drawn in its own colour.
    [[nodiscard]] bool notPrintedRow(int row) const;
    /// "Print " + slip word + "s", the twin's caption.
    const std::string& printCaption() const { return m_printCaption; }
    bool showprintedorders() const { return m_showprintedorders; }
    void setShowprintedorders(bool on);
    /// "Compartment Pick Batch " is offered (not in the compact edition).
    bool compartmentsOffered() const { return m_compartmentsOffered; }

    /// A key typed in the "Status" column: 'y' chooses the row, 'n' unchooses it, Enter
    /// ('\r') toggles it; after each the grid moves to the next row. Other keys do nothing.
    void statusKey(char key);
    /// "Compartment Pick Batch ": the sheets of this batch in REDO mode.
    void compartmentSheets();
    /// The print button (and Esc): the duplicate warning or the print question, then the
    /// REDO run and the screen closes; a No leaves it open.
    void print();

protected:
    bool passes(const ListedOrder& order) const override;

private:
    int64_t m_batchno;
    std::string m_printCaption;
    bool m_showprintedorders = false;
    bool m_compartmentsOffered = true;
};

/// Opens the reprint of a batch over `srchtemp`; on closing `srchtemp` is closed and every
/// record lock of the session released.
void batch_print_order_reprint(core::Session& session, int64_t batchno,
                               BatchPrintCalls calls = standardPrintCalls());

}  // namespace quorvane::printing
