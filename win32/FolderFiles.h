// FolderFiles.h: the files of a folder reached through the folder's open handle.
//
// A name opened relative to a folder's handle is the entry in that very folder, whatever the
// folder's path leads to by then: a folder of the path renamed away and replaced by a link
// changes nothing. The name is one entry of the folder, and a link standing there is never
// followed: it is opened as itself, and what is written through is first shown to be a plain
// file of that name alone. Every function gives 0 or a Win32 error code. Through ntdll, with
// only what Windows XP SP3 exports.
#pragma once
#include "Handles.h"

#include <windows.h>

#include <string>
#include <vector>

// The refusals of what stands at a name, beside the system's own errors: a link (a reparse
// point, or an entry that leads to a file of another name, as a Unix symbolic link does
// under Wine), and a file that has other names as well (a hard link, perhaps to a file the
// caller could not write by its own name). A folder where a file was asked for is refused as
// the system refuses it, with ERROR_ACCESS_DENIED.
inline constexpr DWORD kErrorLinkAtName = ERROR_CANT_RESOLVE_FILENAME;
inline constexpr DWORD kErrorFileWithOtherNames = ERROR_TOO_MANY_LINKS;

// How far an opened file must show to be what its name says before it is used.
enum class FileCheck {
    Itself,   // the entry of that name, no link: enough to read it, rename it or delete it
    OneName,  // and its only name: enough to write through it or change its attributes
};

// The entries of a folder, as a listing gives them.
struct FolderEntry {
    std::string name;  // in the ANSI code page
    DWORD attributes = 0;
};

// Opens the folder at path (absolute, or as the system completes it) to reach its files by
// name, with the links on its path followed: a Linux player's game folder behind a symbolic
// link is that link's target. Held without delete sharing, so that it cannot be renamed or
// removed while open. A file at path is ERROR_PATH_NOT_FOUND.
DWORD OpenFolder(const std::string& path, FileHandle& folder);

// The attributes of the entry at name, whatever it is (a folder, a link as itself);
// ERROR_FILE_NOT_FOUND where nothing stands there.
DWORD ReadAttributesAt(HANDLE folder, const std::string& name, DWORD& attributes);

// Opens the existing file at name (FILE_NON_DIRECTORY_FILE, the name not followed), with
// access (SYNCHRONIZE is added) and share, and shows it to be what check asks before
// handing it out.
DWORD OpenFileIn(HANDLE folder, const std::string& name, ACCESS_MASK access, DWORD share, FileCheck check,
                 FileHandle& file);

// Makes a new file at name (FILE_CREATE) with attributes and extra create options (such as
// FILE_DELETE_ON_CLOSE). A file already there is removed first, through a handle that
// showed it to be a plain file of that name alone; anything else there is refused and left.
DWORD CreateNewFileIn(HANDLE folder, const std::string& name, ACCESS_MASK access, DWORD share, DWORD attributes,
                      FileHandle& file, ULONG extraOptions = 0);

// Makes a new file at name only where nothing stands there (FILE_CREATE):
// ERROR_ALREADY_EXISTS otherwise.
DWORD CreateOnlyNewFileIn(HANDLE folder, const std::string& name, ACCESS_MASK access, DWORD share, DWORD attributes,
                          FileHandle& file, ULONG extraOptions = 0);

// Shows the open file to be the entry name of folder (FileCheck::Itself), and its only name
// as well (FileCheck::OneName).
DWORD CheckOpenedFile(HANDLE folder, HANDLE file, const std::string& name, FileCheck check);

// Writes every byte of source (read from where it stands, to its end) to destination, then
// flushes destination. A short read or write is an error: the copy is whole or it fails.
DWORD CopyContents(HANDLE source, HANDLE destination);
// Copies the file at sourceName to a new file at destinationName in the same folder, flushed,
// with the source's attributes, as CopyFile does. An existing destination is removed first as
// CreateNewFileIn does. A destination that fails halfway is deleted again.
DWORD CopyFileIn(HANDLE folder, const std::string& sourceName, const std::string& destinationName);

// Renames the open file (opened with DELETE) to newName in folder. RenameIn opens the file
// for writing through, so that the rename is on the disk when it returns.
DWORD RenameOpenFile(HANDLE folder, HANDLE file, const std::string& newName, bool replaceIfExists);
// The same for the file at name, which must be itself (no link).
DWORD RenameIn(HANDLE folder, const std::string& name, const std::string& newName, bool replaceIfExists);

// Gives the open file another name in folder: a hard link. ERROR_ALREADY_EXISTS where the
// name is taken; the drive's error where it has no links (FAT).
DWORD LinkOpenFile(HANDLE folder, HANDLE file, const std::string& newName);

// Marks the open file (opened with DELETE) to go once its last handle closes.
DWORD DeleteOpenFile(HANDLE file);
// Deletes the file at name, which must be itself (no link); a folder there is refused.
DWORD DeleteIn(HANDLE folder, const std::string& name);

// Every entry of the folder but "." and "..". An error where the listing fails at any point:
// a part of the list must never pass for all of it.
DWORD ListFolder(HANDLE folder, std::vector<FolderEntry>& entries);

// The attributes of the open file (opened with FILE_READ_ATTRIBUTES), and setting them (with
// FILE_WRITE_ATTRIBUTES); the file's times stay as they are.
DWORD ReadAttributes(HANDLE file, DWORD& attributes);
DWORD SetAttributes(HANDLE file, DWORD attributes);
