// Compiled at a fixed address without position independence: takes the
// library's function address and variable directly, which gives both an
// address of the program's own (canonical PLT entry, copy relocation).
extern "C" {
extern int fixedAddressCounter;
int fixedAddressIncrement();
}

int main()
{
    int (*volatile function)() = &fixedAddressIncrement;
    return function() + fixedAddressCounter == 2 ? 0 : 1;
}
