#include "receivables/ui/statement_batches_views.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::receivables {

using platform::button;
using platform::qtText;

InvoiceStatementChoiceView::InvoiceStatementChoiceView(InvoiceStatementChoice& model,
                                                       QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    QPushButton* invoices = button(this, "cmdInvoiceBatches", QStringLiteral("Invoice Batches"));
    QPushButton* statements =
        button(this, "cmdStatementReport", QStringLiteral("Statement Report"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    for (QPushButton* pushed : {invoices, statements, cancel}) {
        layout->addWidget(pushed);
    }
    platform::chainTabOrder({invoices, statements, cancel});
    connectCommand(invoices, m_model, &InvoiceStatementChoice::chooseInvoices);
    connectCommand(statements, m_model, &InvoiceStatementChoice::chooseStatements);
    connectCommand(cancel, m_model, &InvoiceStatementChoice::cancel);
}

InvoiceBatchesView::InvoiceBatchesView(DocumentBatches& model, QWidget* parent)
    : DocumentBatchesView(model, parent) {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("mnuInvoiceBatches");
    QMenu* batches = bar->addMenu(QStringLiteral("&Batches"));
    batches->setObjectName("mnuBatches");
    QAction* statements = batches->addAction(QStringLiteral("&Statement Batches..."));
    statements->setObjectName("mnuStatementBatches");
    connect(statements, &QAction::triggered, this, [this, &model] {
        command([&model] { statementsFromInvoiceBatches(model.session()); });
    });
    layout()->setMenuBar(bar);
}

StatementInvoicesView::StatementInvoicesView(StatementInvoicesBrowse& model, QWidget* parent)
    : TableGridView(model, parent) {
    setWindowTitle(qtText(model.title()));
}

}  // namespace quorvane::receivables
