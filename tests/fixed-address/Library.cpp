// A shared library that binds calls to its own functions when linked, as
// Qt's do.
extern "C" {
__attribute__((visibility("default"))) int fixedAddressCounter = 0;
__attribute__((visibility("default"))) int fixedAddressIncrement() { return ++fixedAddressCounter; }
}
