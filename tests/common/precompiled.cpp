// The test programs' precompiled header is made beside this file, with the
// flags of every test file (pellwyn_test_headers in cmake/PellwynHelpers.cmake).
