# Tests of this area are listed here.
# The print groups, their names and letters, and the batch sequence, as pure rules.
quorvane_test(print_groups_test SOURCES print_groups_test.cpp)
# The marking of a new batch and of a reprint, the psbatch tag, the header's recount and
# the run lock, on both engines.
quorvane_store_test(print_marks_test SOURCES print_marks_test.cpp)
# The print confirmation: its texts, the order-number box, "Some Printed" and "None Printed"
# with the header's count, on both engines.
quorvane_store_test(print_confirmation_test SOURCES print_confirmation_test.cpp)
# The print confirmation's view off screen: keys, no close box, the buttons.
quorvane_store_test(print_confirmation_view_test SOURCES print_confirmation_view_test.cpp
    LINKS quorvane_ui Qt6::Test)
# A new batch's marking killed before and after its commit, on both engines.
quorvane_store_test(print_marks_crash_test SOURCES print_marks_crash_test.cpp)
