// PlayerTexts.h: every text the player reads, byte for byte in Windows-1252, in one place:
// the boxes, the captions and items the program sets, the command line's lines. The core
// says what happened (a result, or a failure of a kind with what it is about); the words
// are chosen here. The layout's own captions are the layout's. A sentence built around
// names, paths or the system's texts comes out as UTF-16, each part read in its own code
// page: a path is in the system's ANSI code page, which need not be Windows-1252.
#pragma once
#include "core/GameVersion.h"
#include "core/InstalledVersion.h"

#include <exception>
#include <string>
#include <vector>

// The window.
inline constexpr char kFolderDialogTitle[] = "Seleccionar directorio AOK";
inline constexpr char kFolderStoredText[] = "Ruta actualizada";
// What "Cambiar" says of a folder without the game. A command that finds no game where it
// was to work says the same, then where a game folder is chosen (FailureText).
inline constexpr char kNoGameText[] = "El directorio seleccionado no contiene Age of Empires, seleccione otro";
inline constexpr char kNoFolderDialogText[] = "No se puede abrir el di\xe1logo de carpetas de Windows";
// A folder, chosen or given on the command line, whose name the system's code page for
// programs like this one cannot spell: aok.ini and the file functions would name another.
inline constexpr char kFolderNameNotAnsiText[] =
    "Trobelin no puede usar esta carpeta: su nombre lleva letras que no existen en el idioma para "
    "programas no Unicode de este Windows. Cambia el nombre de la carpeta o elige otra";
// The restore puts back the player's own files that switches kept as ".bak" copies; the
// installed game's files are not what it brings back.
inline constexpr char kRestoreItemText[] = "Restaurar tus copias .bak";
inline constexpr char kNothingToRestoreText[] = "No hay copias .bak tuyas que restaurar";
inline constexpr char kWaitingCaption[] = "Trobelin - esperando: otra copia de Trobelin est\xe1 cambiando el juego";
// Each line ends in a single carriage return, the last one too.
inline constexpr char kAboutText[] =
    "\r"
    "\r"
    "\r"
    "Si te ha gustado este programa, pasa por nuestro foro y deja un mensaje\r"
    "\r"
    "\r"
    "Z E R U     R I\r"
    "A la vanguardia del Age of Kings desde 2001.\r";

// The command line. The usage line writes the commands as the help does.
inline constexpr char kUsageText[] =
    "Uso: Trobelin.exe {/version:{2.0|2.0A|2.0B} | /status[:<versi\xf3n>] | /restore} [/folder:<carpeta>]";
// A switch that wrote its files, after which the game's executable was gone: something took
// it away at once, which on a player's machine is mostly a virus scanner's quarantine.
inline constexpr char kExeGoneAfterSwitchText[] =
    "Los archivos se han cambiado, pero Empires2.exe ha desaparecido de la carpeta del juego. "
    "Mira si tu antivirus lo ha puesto en cuarentena, devu\xe9lvelo y vuelve a cambiar.";
// What /? prints: each command, each exit code and what to do about it, and how a batch file
// waits for the program.
inline constexpr char kHelpText[] =
    "Cambia, consulta o restaura la versi\xf3n de Age of Kings sin abrir la ventana.\r\n"
    "\r\n"
    "Trobelin.exe /version:{2.0|2.0A|2.0B} [/folder:<carpeta>]\r\n"
    "Trobelin.exe /status[:<versi\xf3n>] [/folder:<carpeta>]\r\n"
    "Trobelin.exe /restore [/folder:<carpeta>]\r\n"
    "\r\n"
    "  /version:<versi\xf3n>  cambia el juego a esa versi\xf3n.\r\n"
    "  /status             muestra la versi\xf3n instalada.\r\n"
    "  /status:<versi\xf3n>   la muestra y sale con 0 solo si es esa versi\xf3n.\r\n"
    "  /restore            vuelve a poner tus archivos guardados en copias .bak.\r\n"
    "  /folder:<carpeta>   la carpeta del juego; sin ella, la elegida con Cambiar.\r\n"
    "  /?                  esta ayuda.\r\n"
    "\r\n"
    "Ejemplo:\r\n"
    "  Trobelin.exe /version:2.0B /folder:\"C:\\Archivos de programa\\Microsoft Games\\Age of Empires II\"\r\n"
    "\r\n"
    "C\xf3" "digos de salida (%ERRORLEVEL%):\r\n"
    "  0  hecho; con /status, versi\xf3n conocida; con /status:<versi\xf3n>, esa\r\n"
    "  1  otro fallo; con /status, versi\xf3n desconocida; con /status:<versi\xf3n>,\r\n"
    "     otra; con /restore, nada que restaurar\r\n"
    "  2  argumentos incorrectos: el mensaje dice qu\xe9 palabra\r\n"
    "  4  la carpeta no tiene el juego: revisa /folder (o el\xed" "gela con Cambiar)\r\n"
    "  5  un archivo est\xe1 abierto en el juego u otro programa: cierra el juego\r\n"
    "  6  sin permisos para escribir: ejecuta el .bat como administrador\r\n"
    "  7  otra copia de Trobelin est\xe1 cambiando el juego: espera y repite\r\n"
    "\r\n"
    "Un .bat espera a Trobelin. En el s\xedmbolo del sistema, escribe\r\n"
    "start /wait Trobelin.exe ... para que espere y %ERRORLEVEL% tenga el c\xf3" "digo.";

// The repeat with administrator rights.
inline constexpr char kCannotRepeatText[] = "No se puede repetir el cambio con permisos de administrador";

// "Cambiado a Empires 2.0B!"
// "Cambiado a Empires 2.0B!"
std::wstring SwitchedText(GameVersion version);
// "Restaurados: Empires2.exe, age.dll"
std::wstring RestoredText(const std::vector<std::string>& names);
// "Versión instalada: 2.0" and so on; "" for NoGame.
std::wstring InstalledVersionText(InstalledVersion version);

// A command line that is not understood: the word that was not (none when every word was,
// but they make no one command), where to find the help, and the usage line.
std::wstring UsageText(const std::string& unknownWord);

// The offer shown below a refusal that administrator rights could lift.
std::wstring ElevationQuestion(GameVersion version);
// Why the repeat could not start: the folder holds a double quote, or the system's reason
// (0: no reason known, such as no temporary file to hand the result back through).
std::wstring CannotRepeatForQuotesText(const std::string& folder);
std::wstring CannotRepeatText(unsigned long systemError);
// The repeat ended without its result: it left none although it ended well, or it did not
// finish at all.
std::wstring RepeatWithoutResultText(bool hasEndedWell);
// The repeat switched, but the copy of on.ini that Windows keeps for this player in the
// player's profile could not be taken away: the switch stands, that copy is left.
std::wstring SwitchedButProfileCopyLeftText(const std::wstring& switched, const std::string& copyPath,
                                            unsigned long systemError);

// The window could not be built: the executable's own resources are damaged, or the system
// is out of what a window needs.
std::wstring WindowNotBuiltText();

// Where a failure is read, which decides the next step its text ends with.
enum class FailureReader {
    Window,          // the window's error box of a program opened without administrator rights
    ElevationOffer,  // the box that offers the repeat as administrator: its question is the next step
    CommandLine,     // the console, a .bat's output, or the box of a command line run without a console
    // With administrator rights already, where more rights cannot help: the window of a
    // program opened as administrator, and the repeat's outcome, which shows there.
    WindowAsAdministrator,
    CommandLineAsAdministrator,  // a .bat or a prompt run as administrator
};

// The failure in the player's words: each of the core's kinds with what it is about and
// the system's own text for its error code, then what to do about it. Any other failure, or
// none (a failure of no known type), as an unexpected one, with what to do where it is read.
std::wstring FailureText(const std::exception* failure, FailureReader reader = FailureReader::Window);
inline std::wstring FailureText(const std::exception& failure, FailureReader reader = FailureReader::Window)
{
    return FailureText(&failure, reader);
}
