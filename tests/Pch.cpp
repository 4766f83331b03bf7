// Compiles the tests' shared precompiled header once; every test program reuses it.
