# Card batches: review.
# The batch report screen, its spreadsheet copy and the failed and lost rows reports.
quorvane_store_test(batch_reports_test SOURCES batch_reports_test.cpp)
# The review screen: status, counts, buttons, F7, the shared actions' differences, Browse Batch
# and the shipping export.
quorvane_store_test(batch_review_test SOURCES batch_review_test.cpp)
