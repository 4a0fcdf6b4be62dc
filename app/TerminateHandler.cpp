// TerminateHandler.cpp: what std::terminate does in this program. Linked into the program
// itself (not through a library), so that it takes the place of the C++ library's own.
//
// The library's default handler names the exception type, and brings the whole C++ name
// demangler (about 50 KB) with it; a window program has nowhere to print it anyway. Every
// handler catches what it throws, so only a broken promise (an exception leaving a noexcept
// function) gets here. tests/unit/TerminateTest.cpp checks that the program then ends, at once
// and silently, as abort() ends it.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
}  // namespace __gnu_cxx
