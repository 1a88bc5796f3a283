// The runtime's start-up patches "pseudo-relocations", the addresses of data
// a program takes from a DLL without importing them by name. The product's
// programs import only functions, so the linker writes none, and the code
// that would apply them (and find the sections it must unprotect: 3 KB of
// each program) is left out under the same name. Should a change ever bring
// one in, every run stops here at once rather than read a wrong address.
#include <cstdlib>

extern "C" char __RUNTIME_PSEUDO_RELOC_LIST__;
extern "C" char __RUNTIME_PSEUDO_RELOC_LIST_END__;

extern "C" void _pei386_runtime_relocator()
{
    if (&__RUNTIME_PSEUDO_RELOC_LIST__ != &__RUNTIME_PSEUDO_RELOC_LIST_END__)
        std::abort();
}
