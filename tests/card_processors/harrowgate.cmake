# Card processors: harrowgate.
# The Harrowgate records against golden files, and the dialog hg_options offscreen.
quorvane_test(harrowgate_records_test SOURCES harrowgate_records_test.cpp)
target_compile_definitions(harrowgate_records_test PRIVATE
    QUORVANE_HARROWGATE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/harrowgate")
quorvane_test(harrowgate_views_test SOURCES harrowgate_views_test.cpp LINKS quorvane_ui Qt6::Test)
