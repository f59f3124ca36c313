/*
 * Implements the map file's reading side: where each account's map lies, the XPath selections the
 * flows look records up with, and a loaded map to walk, search, prune and save. Selection strings
 * from here go to MapFile::Select, whose node wraps in a MapRecord. IsRecordedCopy reads a
 * record's copy through LocalCopy and compares paths.
 */
#include "common/MapFile.h"

#include <utility>

#include "common/AddinState.h"
#include "common/UserFiles.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Text.h"

namespace tavo {

namespace xml = platform::xml;

namespace {

// The trim covers the whole joined path, not only the folder.
std::string MapFileIn(const AddinState& state, const std::string& userFolder) {
  return platform::text::Trim(userFolder + std::string(state.params.mapFileName));
}

}  // namespace

std::string MapFilePath(const AddinState& state) { return MapFileIn(state, state.gUserDataFolder); }

std::string MapFilePath(const AddinState& state, std::string_view account) {
  return MapFileIn(state, UserFolderPath(state.gAppDataRoot, account));
}

// filename is matched as an attribute (@), while document_id and book_id are matched against child
// element text.
std::string DocumentRecordByFilename(std::string_view key) {
  return "//mapxml/document[@filename=" + xml::XPathLiteral(key) + "]";
}

std::string DocumentRecordById(std::string_view id) {
  return "//mapxml/document[document_id=" + xml::XPathLiteral(id) + "]";
}

std::string WorkbookRecordById(std::string_view id) {
  return "//mapxml/workbook[book_id=" + xml::XPathLiteral(id) + "]";
}

std::string MapRecord::LocalCopy(LocalCopyKey key) const {
  if (key == LocalCopyKey::FilenameAttribute) return SecondAttribute();
  // Read by name and text, not by its markup, so that a path holding "&" still reads as it is.
  const xml::Node location = node_.child(4);
  // Folding case accepts "Location" too; any other element at position 4 yields "" rather than its
  // text.
  if (platform::text::FoldCase(location.nodeName()) != "location") return std::string();
  return location.text();
}

bool IsRecordedCopy(const MapRecord& record, LocalCopyKey key, std::string_view file) {
  try {
    const std::string copy = record.LocalCopy(key);
    // A blank copy never matches any path. The catch turns a too-short record's error 91 into
    // false.
    return !platform::text::Trim(copy).empty() && SamePath(copy, file);
  } catch (const platform::RuntimeError&) {
    return false;
  }
}

// A failed load leaves loaded_ false; Select then finds nothing, while Records throws.
MapFile::MapFile(std::string path) : path_(std::move(path)) { loaded_ = doc_.load(path_); }

std::vector<MapRecord> MapFile::Records() const {
  std::vector<MapRecord> records;
  for (xml::Node& node : doc_.documentElement().childNodes()) records.emplace_back(std::move(node));
  return records;
}

MapRecord MapFile::Select(std::string_view selection) const { return MapRecord(doc_.selectSingleNode(selection)); }

MapRecord MapFile::WorkbookOfFile(std::string_view path) const {
  // Scans in file order, so when several records name the same path the first one wins.
  for (const MapRecord& record : Records())
    if (IsRecordedCopy(record, LocalCopyKey::FilenameAttribute, path)) return record;
  return {};
}

// Only the in-memory tree changes; Save must follow to reach the file.
void MapFile::Remove(const MapRecord& record) { doc_.documentElement().removeChild(record.node()); }

void MapFile::Save() const { doc_.save(path_); }

}  // namespace tavo
