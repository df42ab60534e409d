// Loads each DLL named on its command line by its bare name, as a program
// does that has not restricted its search: where the loader prefers a DLL
// beside the program to the system's, a planted one is loaded and says so.
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    for (int i = 1; i < argc; ++i)
        ::LoadLibraryW(argv[i]);
    return 0;
}
