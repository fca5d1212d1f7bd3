# Card processors: pc_charge.
quorvane_store_test(pc_charge_batch_test
    SOURCES pc_charge_batch_test.cpp pc_charge_evaluate_test.cpp)
target_compile_definitions(pc_charge_batch_test PRIVATE
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(pc_charge_batch_test fake_card_peer)

# The crash matrix of both processors: one batch run to a crash point in the driver program,
# then finished, checked against the fake peer's ledger.
add_executable(batch_crash_driver batch_crash_driver.cpp)
target_compile_options(batch_crash_driver PRIVATE ${QUORVANE_WARNINGS})
target_link_libraries(batch_crash_driver PRIVATE quorvane_app quorvane_test_support)
quorvane_store_test(crash_matrix_test SOURCES crash_matrix_test.cpp)
target_compile_definitions(crash_matrix_test PRIVATE
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>"
    BATCH_CRASH_DRIVER="$<TARGET_FILE:batch_crash_driver>")
add_dependencies(crash_matrix_test fake_card_peer batch_crash_driver)
