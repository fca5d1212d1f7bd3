#pragma once

#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/qt_screens.h"
#include "receivables/statement_batches.h"
#include "receivables/ui/document_batches_views.h"

namespace quorvane::receivables {

/// `invoice_statement_choice`: "Invoice Batches", "Statement Report" and "Cancel", no title.
class InvoiceStatementChoiceView : public platform::FormView {
public:
    InvoiceStatementChoiceView(InvoiceStatementChoice& model, QWidget* parent = nullptr);

private:
    InvoiceStatementChoice& m_model;
};

/// The invoice batch list with its menu: "Batches" > "Statement Batches..." opens the choice
/// between invoice and statement batches.
class InvoiceBatchesView : public DocumentBatchesView {
public:
    InvoiceBatchesView(DocumentBatches& model, QWidget* parent = nullptr);
};

/// A customer's orders on a statement, read-only, under the title of the model.
class StatementInvoicesView : public core::TableGridView {
public:
    StatementInvoicesView(StatementInvoicesBrowse& model, QWidget* parent = nullptr);
};

}  // namespace quorvane::receivables
