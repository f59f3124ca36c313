#include "common/DownloadedCopy.h"

#include "common/AddinState.h"
#include "common/LocalFileName.h"
#include "common/MapStore.h"
#include "common/TempCopies.h"
#include "common/UserFiles.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Text.h"
#include "platform/files/Files.h"

namespace tavo {
namespace {

DownloadedCopy In(const AddinState& state, std::string nameUrl, std::string extension) {
  std::string path = state.gUserDocsFolder + nameUrl + extension;
  return {std::move(nameUrl), std::move(extension), std::move(path)};
}

}  // namespace

DownloadedCopy CopyOfDownload(AddinState& state, const MapFile& map, std::string_view id, std::string_view answered) {
  const std::string nameUrl = NotADeviceName(answered);
  if (LeavesFolder(nameUrl)) return {};
  MapRecord record = id.empty() ? MapRecord{} : map.Select(DocumentRecordById(id));
  // A record that would lead out of the user's folder is not followed.
  if (record && RefusedRecordedCopy(state, state.gUserDocsFolder + nameUrl + record.Extension())) record = {};
  const std::string extension = record ? record.Extension() : std::string(state.params.defaultDocumentExtension);
  const DownloadedCopy named = In(state, nameUrl, extension);
  if (!platform::files::FileExists(named.path)) return named;
  // A copy kept under a free name, because another file had the document's name when it was
  // added or downloaded, stays in its own file.
  if (record) {
    const std::string recorded = record.Filename();
    if (!recorded.empty() && recorded != nameUrl &&
        !RefusedRecordedCopy(state, state.gUserDocsFolder + recorded + extension))
      return In(state, recorded, extension);
  }
  if ((record && SamePath(record.Location(), named.path)) || IsTempCopy(state, named.path)) return named;
  const std::string free = getNewFileLocation(state, named.path, 1);
  if (free.empty()) platform::Raise(platform::err::FileAlreadyExists, "No free file name for " + named.path);
  std::string freeName = free.substr(state.gUserDocsFolder.size());
  if (platform::text::EndsWith(freeName, extension)) freeName.resize(freeName.size() - extension.size());
  return In(state, freeName, extension);
}

}  // namespace tavo
