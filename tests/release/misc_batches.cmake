# Out-of-stock and NLA batches: the pick list through its model.
quorvane_store_test(misc_pick_test SOURCES misc_pick_test.cpp)

# The batch program: history, the loop, a batch's lines, the export read back by python3-dbf,
# python3-dbfread and Python's csv, the report to PDF, and the NLA screen's pick list.
quorvane_store_test(misc_batches_test SOURCES misc_batches_test.cpp)

# The history, pick list, export and NLA views off screen.
quorvane_store_test(misc_batches_views_test SOURCES misc_batches_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
