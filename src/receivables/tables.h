#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::receivables {

/// Declares the stored tables and work-table layouts of accounts receivable and document batches.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `invoice_batches`, for the tables declared with all of them.
std::vector<platform::FieldDef> invoiceBatchesFields();

/// The fields of `payment_on_account`, for the tables declared with all of them.
std::vector<platform::FieldDef> paymentOnAccountFields();

/// The fields of `refund_letter_batches_info`, for the tables declared with all of them.
std::vector<platform::FieldDef> refundLetterBatchesInfoFields();

/// The fields of `statement_batches`, for the tables declared with all of them.
std::vector<platform::FieldDef> statementBatchesFields();

/// The fields of `statement_batches_info`, for the tables declared with all of them.
std::vector<platform::FieldDef> statementBatchesInfoFields();

/// `refund_letter_batches_info` as a layout: its fields and tags, for the tables declared with
/// exactly those.
platform::TableLayout refundLetterBatchesInfoLayout();

}  // namespace quorvane::receivables
