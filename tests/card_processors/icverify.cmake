# Card processors: icverify.
# The ICVerify batch exchange: request files and filed answers against golden files, the
# answer evaluation, and a whole batch against the fake card peer.
quorvane_store_test(icverify_batch_test SOURCES icverify_batch_test.cpp)
target_compile_definitions(icverify_batch_test PRIVATE
    QUORVANE_ICVERIFY_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/icverify"
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(icverify_batch_test fake_card_peer)
