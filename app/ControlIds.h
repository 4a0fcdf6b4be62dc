// ControlIds.h: the main window's controls by what they are. Each id is the one its row of
// the stored layout (resources/MainForm.layout) gives, kept for good; the rows' names are the
// form's historical ones, noted beside each. Tests find the controls by these ids too.
#pragma once

enum MainWindowControlId : int {
    kBannerId = 100,                 // Image1: the banner picture (no window of its own)
    kSiteNameLabelId = 101,          // Label1: the web site's host name
    kFolderCaptionLabelId = 102,     // Label2: "Ruta AOK"
    kTitlePictureId = 103,           // Image2: the title picture (no window of its own)
    kProgramVersionLabelId = 104,    // Label3: "Ver1.1"
    kInstalledVersionLabelId = 105,  // Label4: "Versión instalada: ..."
    kVersion20AButtonId = 106,       // BitBtn1: "Version 2.0A"
    kChooseFolderButtonId = 107,     // BitBtn2: "Cambiar"
    kVersion20BButtonId = 108,       // BitBtn3: "Version 2.0B"
    kVersion20ButtonId = 109,        // BitBtn4: "Version 2.0"
    kPathBoxId = 110,                // Edit1: the game folder
    kWebSiteLinkId = 111,            // StaticText1: "web "
    kForumLinkId = 112,              // StaticText2: "foro"
    kAboutLinkId = 113,              // StaticText3: "?"
};
