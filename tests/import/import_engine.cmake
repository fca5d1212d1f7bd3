# The import engine: the drop-ship split, the row clean-up, the counters from the rows'
# outcomes, the summary and the run log against their golden files, the special-SKU report,
# the run record; runs with refusals, pending rows, a customer-only row, a row rolled back
# whole, the pass-2 deferral, a cancel finished at the next start, and kept numbers.
quorvane_store_test(import_engine_test SOURCES import_engine_test.cpp)
target_compile_definitions(import_engine_test PRIVATE
    QUORVANE_IMPORT_ENGINE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/engine")
# Kill safety: fifty staged orders imported by a driver program killed before a chosen write
# of a chosen row or of the closing, then finished as the next importer start does; the data
# set holds what one clean run leaves.
add_executable(import_kill_driver import_kill_driver.cpp)
target_compile_options(import_kill_driver PRIVATE ${QUORVANE_WARNINGS})
target_link_libraries(import_kill_driver PRIVATE quorvane_app quorvane_test_support)
quorvane_store_test(import_kill_test SOURCES import_kill_test.cpp)
target_compile_definitions(import_kill_test PRIVATE
    IMPORT_KILL_DRIVER="$<TARGET_FILE:import_kill_driver>")
add_dependencies(import_kill_test import_kill_driver)
