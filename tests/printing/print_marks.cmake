# Tests of this area are listed here.
# The print groups, their names and letters, and the batch sequence, as pure rules.
quorvane_test(print_groups_test SOURCES print_groups_test.cpp)
# The marking of a new batch and of a reprint, the psbatch tag, the header's recount and
# the run lock, on both engines.
quorvane_store_test(print_marks_test SOURCES print_marks_test.cpp)
