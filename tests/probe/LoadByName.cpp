// LoadByName.cpp: a 32-bit program that loads the library its command line names by its bare
// name, as a careless program would. The planted-library case starts it as its control: from
// a folder that holds a planted library, it must load it, or the case could not tell a
// program that is safe from a Wine that never loads planted libraries at all. Not shipped.
#include <windows.h>

int main(int argc, char** argv)
{
    return argc == 2 && LoadLibraryA(argv[1]) ? 0 : 1;
}
