/* game.c: a stand-in for the game's main executable, so that switching can be shown and
   tested without the game's own files. Run, it says which version it stands for. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)instance; (void)previous; (void)commandLine; (void)show;
    MessageBoxA(NULL, "Empires2.exe (Trobelin stand-in), version " STANDIN_PRODUCT_VERSION,
                "Age of Kings " STANDIN_PRODUCT_VERSION, MB_OK);
    return 0;
}
