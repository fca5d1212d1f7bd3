# The pack station: the refusals in order, the item screen's lines with sets exploded, the
# packing slip with its questions, the stamps and the shipped mark written only once the
# print was accepted (stock moved once), Pack & Hold, drop-ship values, the gift card and the
# settings.
quorvane_store_test(pack_station_test SOURCES pack_station_test.cpp)

# The packer productivity screen: the fifteen-packer limit, live and archived counts per
# packer and date (capitals, cancelled orders left out, the range's years), the messages.
quorvane_store_test(packer_report_test SOURCES packer_report_test.cpp)

# The pack station's and the packer screen's Qt views off screen.
quorvane_store_test(pack_station_views_test SOURCES pack_station_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
