# Card batches: the user's whole way from the Batch Processing panel.
# Batches built, sent to the fake card peer, answered, held, cancelled, released and
# reviewed through the panel, the history list and the batch screens.
quorvane_store_test(batch_journey_test SOURCES batch_journey_test.cpp)
target_compile_definitions(batch_journey_test PRIVATE
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(batch_journey_test fake_card_peer)
# The batch screen through Qt under the offscreen platform with the fake card peer.
quorvane_store_test(batch_journey_views_test SOURCES batch_journey_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
target_compile_definitions(batch_journey_views_test PRIVATE
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(batch_journey_views_test fake_card_peer)
