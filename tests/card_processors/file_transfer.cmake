# Card processors: the FTP and PGP services of the processors that work by file transfer,
# against a folder stand-in, the pyftpdlib peer and throwaway GnuPG homes.
quorvane_store_test(file_transfer_test SOURCES file_transfer_test.cpp)
