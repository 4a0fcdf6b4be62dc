// LinkGuard.h: keeps a process with administrator rights from writing through a link.
//
// A process with administrator rights that writes in a folder whose path the player's
// programs may have shaped must not follow links there: a junction (which any user may make
// in a folder he can write) or a symbolic link at a file or at a folder of the path would
// send the administrator's writes where the player could not write himself. Such a link is refused.
// Not refused: links that only administrators can change (the system's own junctions, such
// as "C:\Documents and Settings"), and reparse points that redirect nothing (cloud files
// whose contents are fetched on use, deduplicated files).
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// What a look along names found at path: what was looked for (systemError 0), or a name the
// system would not let it look at, with the system's reason. The looks fail closed: a name
// that cannot be looked at may be what was looked for. A name with nothing at it is no
// finding.
struct PathFinding {
    std::string path;
    DWORD systemError = 0;
};

// The first link that could redirect a write to these names (all in one folder): a folder
// of their path, or one of the names. nullopt when there is none.
std::optional<PathFinding> FindRedirectingLink(const std::vector<std::string>& names);

// The first of these names whose file has another name as well (a hard link), perhaps
// elsewhere: what an administrator writes there, or the read-only bit he clears, would
// change that other file too. nullopt when there is none.
std::optional<PathFinding> FindFileWithOtherNames(const std::vector<std::string>& names);

// True for a reparse point that sends its opener to another name (a junction, a symbolic
// link: the "name surrogate" tags), or whose tag is unknown (0) and that is no file kept
// elsewhere (offline, recalled on access). Cloud placeholders and the like are no links.
bool IsRedirectingReparsePoint(DWORD reparseTag, DWORD attributes);

// True when the security descriptor lets nobody but the system and Administrators change
// the object: its owner is one of them and no entry allows anyone else to write, delete or
// change its permissions.
bool IsChangeableOnlyByAdministrators(PSECURITY_DESCRIPTOR descriptor);

// The path the open handle leads to, as the system resolved it ("C:\Juegos\AoK\Empires2.exe",
// links followed); empty where the system cannot tell (Windows XP).
std::string FinalPathOf(HANDLE file);

// True when path, opened without following a link, is that very file or folder under that
// name: its handle's final path is the final path of its folder plus its name.
bool IsReachedByItsOwnName(HANDLE file, const std::string& path);
