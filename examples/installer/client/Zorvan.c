/* Stands in for the Zorvan client in the example installers: a program of the
   same name, so that the packages have the shape of a real one. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    (void)instance;
    (void)previous;
    (void)command;
    (void)show;
    MessageBoxW(NULL, L"This stands in for the Zorvan client.", L"Zorvan", MB_OK);
    return 0;
}
