# Card processors: Total Trans.
# The request against its golden file, the answer's evaluation, and a whole batch against the
# fake card peer.
quorvane_store_test(total_trans_test SOURCES total_trans_test.cpp LINKS outside_test_fixture)
target_compile_definitions(total_trans_test PRIVATE
    QUORVANE_TOTAL_TRANS_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/total_trans"
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(total_trans_test fake_card_peer)
