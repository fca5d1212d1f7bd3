# Card processors: pc_charge.
quorvane_store_test(pc_charge_batch_test
    SOURCES pc_charge_batch_test.cpp pc_charge_evaluate_test.cpp)
target_compile_definitions(pc_charge_batch_test PRIVATE
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(pc_charge_batch_test fake_card_peer)
