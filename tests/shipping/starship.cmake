# Tests of this area are listed here.
# StarShip: the export's files (standard, WindowBook, client codes 53 and 68) against golden
# files, the fake peer's answers applied through the shipment recorder, re-imports, a killed
# import, a locked customer and the backups, the support login's aids and Map Fields, both
# engines.
quorvane_store_test(starship_test SOURCES starship_test.cpp)
target_compile_definitions(starship_test PRIVATE
    STARSHIP_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    STARSHIP_TEST_PEER="${CMAKE_CURRENT_SOURCE_DIR}/peers/starship_peer.py")
# The StarShip and manifest screens on Qt and the manifest's Map Fields edit window, with
# screenshots.
quorvane_store_test(starship_views_test SOURCES starship_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
