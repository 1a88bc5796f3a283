// What an exception that nobody catches ends in. The runtime's own handler
// writes the exception's demangled type name to a console that these
// programs do not have, and brings its demangler along (46 KB of each
// program). This one stands in for it under the same name, so that the
// runtime's is never linked: the program ends as it would after that
// message, through abort().
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
}
