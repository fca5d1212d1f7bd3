# Card batches: building.
# The shared fixture of the card-batch and card-processor tests.
quorvane_store_test(batch_fixture_test SOURCES batch_fixture_test.cpp)
# The transaction codes, failure letters, amount pictures and header states.
quorvane_store_test(batch_codes_test SOURCES batch_codes_test.cpp)
# Building a batch: the rows, their codes and checks, payments made and split, account funds.
quorvane_store_test(batch_build_test SOURCES batch_build_test.cpp)
# The return counters raised after a processed batch.
quorvane_store_test(return_counts_test SOURCES return_counts_test.cpp)
# Client 62's building: a row per card part.
quorvane_store_test(batch_build_wexmoor_test SOURCES batch_build_wexmoor_test.cpp)
# A build killed at its crash points and run again.
quorvane_store_test(batch_build_crash_test SOURCES batch_build_crash_test.cpp)
