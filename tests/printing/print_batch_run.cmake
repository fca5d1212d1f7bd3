# Tests of this area are listed here.
# One order of a batch: the line table with its related sections, sets, ship-alone groups
# and bins; the address blocks; the customer lock, the drop-ship test and the check digit.
quorvane_store_test(print_order_test SOURCES print_order_test.cpp)
# The print-batch run: a new batch printed in groups and stamped per accepted job, rush
# only, the refusals, a refused job, a reprint, the totals box.
quorvane_store_test(print_batch_run_test SOURCES print_batch_run_test.cpp)
# A 200-order new batch printed to a folder of PDF jobs by a child killed after the marking,
# mid-job, after a job was accepted and before its stamps, and at the end of the run.
quorvane_store_test(print_batch_crash_test SOURCES print_batch_crash_test.cpp)
# A print job reads its orders' rows together: the documents are those each order would
# print reading its own rows, in one job, in jobs of two and without the job's line copies.
quorvane_store_test(print_job_reads_test SOURCES print_job_reads_test.cpp)
# What a run hands a client: the custom printing of hook 12 and client 68's extra order
# fields.
quorvane_store_test(print_batch_clients_test SOURCES print_batch_clients_test.cpp)
