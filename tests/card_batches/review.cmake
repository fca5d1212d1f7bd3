# Card batches: review.
# The batch report screen, its spreadsheet copy and the failed and lost rows reports.
quorvane_store_test(batch_reports_test SOURCES batch_reports_test.cpp)
