# Out-of-stock processing: the run by case (new, reused and put-back back orders, discount
# shares, payments, kits, the pack station's orders), its refusals and early ends, rows passed
# over or rolled back, and the warehouse text against golden files.
quorvane_store_test(out_of_stock_test SOURCES out_of_stock_test.cpp)
target_compile_definitions(out_of_stock_test PRIVATE
    QUORVANE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/out_of_stock")

# The out-of-stock screen through its model, its pick list scripted, and the pack station's
# item screen sending its line's SKU to the run.
quorvane_store_test(out_of_stock_screen_test SOURCES out_of_stock_screen_test.cpp)

# The out-of-stock screen's Qt view off screen.
quorvane_store_test(out_of_stock_view_test SOURCES out_of_stock_view_test.cpp
    LINKS quorvane_ui Qt6::Test)
