#pragma once
// Where the download of an online document keeps its local copy in the account's documents
// folder. The download writes over that file, and the document list asks first whether to do so
// when it exists: both ask this one function, so that the question is about the very file the
// download then writes.
#include <string>
#include <string_view>

#include "common/MapFile.h"

namespace tavo {

struct AddinState;

struct DownloadedCopy {
  std::string nameUrl;    // the copy's file name without its extension
  std::string extension;  // the record's extension, else the add-in's default one
  std::string path;       // gUserDocsFolder + nameUrl + extension; "" when no copy can be kept
};

// The copy that downloading the document `id` (file-name form `nameUrl`, as the service names
// it; id "" for a document not looked up in the map) writes. A device name takes "_" in front
// (NotADeviceName); a name that would lead out of the folder keeps no copy (path ""). The file of
// that name is written over only when the add-in owns it: it is the copy the document's record
// names, or a temporary copy of this run. Any other file there (the user's own, another
// document's kept copy) stays: the copy then goes to the file the document's record names, else
// to a free name (getNewFileLocation: Notes1.doc). Run-time error when no free name is found.
DownloadedCopy CopyOfDownload(AddinState& state, const MapFile& map, std::string_view id, std::string_view nameUrl);

}  // namespace tavo
