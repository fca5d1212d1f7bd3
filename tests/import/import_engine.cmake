# The import engine: the drop-ship split, the row clean-up, the counters from the rows'
# outcomes, the summary against its golden file, the special-SKU report and the run record.
quorvane_store_test(import_engine_test SOURCES import_engine_test.cpp)
target_compile_definitions(import_engine_test PRIVATE
    QUORVANE_IMPORT_ENGINE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/engine")
