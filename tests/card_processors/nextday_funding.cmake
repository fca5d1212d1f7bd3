# Card processors: nextday_funding.
# The Nextday Funding files against golden files and the evaluation of their answers.
quorvane_store_test(nextday_funding_test SOURCES nextday_funding_test.cpp
    LINKS outside_test_fixture)
target_compile_definitions(nextday_funding_test PRIVATE
    QUORVANE_NEXTDAY_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/nextday_funding"
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(nextday_funding_test fake_card_peer)
