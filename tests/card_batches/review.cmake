# Card batches: review.
# The batch report screen, its spreadsheet copy and the failed and lost rows reports.
quorvane_store_test(batch_reports_test SOURCES batch_reports_test.cpp)
# The review screen: status, counts, buttons, F7, the shared actions' differences, Browse Batch
# and the shipping export.
quorvane_store_test(batch_review_test SOURCES batch_review_test.cpp)
# Client 62's ICVerify batch answer: the answer tables of two-card payments.
quorvane_store_test(icverify_wexmoor_answer_test SOURCES icverify_wexmoor_answer_test.cpp)
# The review screen through Qt under the offscreen platform.
quorvane_store_test(batch_review_view_test SOURCES batch_review_view_test.cpp
    LINKS quorvane_ui Qt6::Test)
