# Card processors: harrowgate.
# The Harrowgate records against golden files, and the dialog hg_options offscreen.
quorvane_test(harrowgate_records_test SOURCES harrowgate_records_test.cpp)
target_compile_definitions(harrowgate_records_test PRIVATE
    QUORVANE_HARROWGATE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/harrowgate")
quorvane_test(harrowgate_views_test SOURCES harrowgate_views_test.cpp LINKS quorvane_ui Qt6::Test)
# The exchange on both engines: golden request and billing files, the response evaluation,
# the routing of client 53, failures of the transfer and the encryption, and a leak scan.
quorvane_store_test(harrowgate_test SOURCES harrowgate_test.cpp LINKS outside_test_fixture)
target_compile_definitions(harrowgate_test PRIVATE
    QUORVANE_HARROWGATE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/harrowgate")
# The crash matrix's FTP processor case shares the Harrowgate fixture.
target_link_libraries(crash_matrix_test PRIVATE outside_test_fixture)
add_dependencies(crash_matrix_test fake_card_peer)
