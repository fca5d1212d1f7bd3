# Card processors: the outside processors' shared requests and answers.
quorvane_store_test(outside_requests_test SOURCES outside_requests_test.cpp
    LINKS outside_test_fixture)
