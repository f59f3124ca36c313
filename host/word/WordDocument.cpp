/*
 * Reads, writes and edits the documents of a word processor and keeps the collection of open ones.
 * Open detects the format of a file from its bytes: its own document format, HTML (whose pictures
 * are read only from the page's folder) or plain text. It locks the file and passes the items,
 * password hash, format and lock to LoadFrom. WriteTo serializes the items in the chosen format
 * and refuses names held by another window or another program. It hands its own lock over around
 * the write. Each document shares a window that is detached on close or destruction, after which
 * both raise ObjectDeleted.
 */
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

#include "host/files/PasswordHash.h"
#include "host/prompts/Notices.h"
#include "host/prompts/Prompts.h"
#include "host/files/UserPaths.h"
#include "host/files/WinPath.h"
#include "host/word/DocumentFile.h"
#include "host/word/Html.h"
#include "host/word/WordApplication.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Text.h"
#include "platform/environment/Environment.h"

namespace host::word {
namespace files = platform::files;
using platform::Raise;
using platform::RuntimeError;

namespace {
constexpr int kTextFormat = 2;  // plain text, for files that are neither documents nor HTML

// Each carriage return gains a following line feed; the text's other characters are left as they
// are.
std::string CRLF(std::string text) { return platform::text::Replace(text, "\r", "\r\n"); }

// Whether the host path lies in the folder or below it, symbolic links and ".." resolved.
bool InsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  // A folder spelled with a trailing separator ends in an empty element: "/a/b/" against
  // "/a/b/c.png" stops at "" against "c.png", and that counts as inside.
  const auto end = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end()).first;
  return end == base.end() || (std::next(end) == base.end() && end->empty());
}

// The bytes of a picture of a page opened from `folder`. As a browser does for a page opened
// from disk, only pictures in the page's own folder or below it are read: a page may name any
// file, and a picture read into the document goes with it wherever it is saved or sent.
std::optional<std::string> ReadPictureOfPage(const std::string& folder, std::string_view src) {
  std::string relative(src);
  if (platform::text::StartsWith(platform::text::LCase(relative), "file:///")) relative = relative.substr(8);
  std::string picture = NormalizeWindowsPath(relative);
  // A path without a drive letter after normalizing is taken as relative to the page's folder,
  // with a leading ".\" dropped first.
  if (picture.size() < 2 || picture[1] != ':') {
    if (platform::text::StartsWith(picture, ".\\")) picture = picture.substr(2);
    picture = JoinPath(folder, picture);
  }
  try {
    // Both paths are compared on the host after links and ".." are resolved, so "..\x.png" or a
    // link out of the folder is refused. Refusal and read failure both give no picture rather than
    // an error.
    if (!InsideFolder(platform::environment::HostPath(folder), platform::environment::HostPath(picture)))
      return std::nullopt;
    return files::ReadAllBytes(picture);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}
}  // namespace

void WordView::SetType(int type) {
  // Only view types 1 to 7 are accepted; anything else raises BadParameter and keeps the old type.
  if (type < 1 || type > 7) Raise(ow::err::BadParameter, "Bad parameter");
  type_ = type;
}

WordDocument& WordWindow::Checked() const {
  // The pointer is null once the document has detached the window, so every call through a stale
  // window raises ObjectDeleted.
  if (!document_) Raise(ow::err::ObjectDeleted, "The object has been deleted.");
  return *document_;
}
void WordWindow::Activate() { Checked().Activate(); }
ow::View& WordWindow::View() {
  // Called only for its check, so a detached window raises instead of handing out its view.
  Checked();
  return view_;
}
Ref<ow::Document> WordWindow::Document() { return Ref<ow::Document>(Checked().shared_from_this()); }

WordDocument::WordDocument(WordApplication& app, std::string name)
    : app_(app), name_(std::move(name)), window_(std::make_shared<WordWindow>(*this)) {}

// The window is shared and may be held by callers after the document is gone; detaching it makes
// them raise instead of reaching a destroyed document.
WordDocument::~WordDocument() { window_->Detach(); }

void WordDocument::Check() const {
  if (closed_) Raise(ow::err::ObjectDeleted, "The object has been deleted.");
}

std::string WordDocument::Name() const {
  Check();
  return name_;
}
std::string WordDocument::Path() const {
  Check();
  // A document never saved has no folder and gives an empty path.
  return fullName_.empty() ? std::string() : SplitPath(fullName_).folder;
}
std::string WordDocument::FullName() const {
  Check();
  // Before its first save a document's full name is just its name, such as "Document1".
  return fullName_.empty() ? name_ : fullName_;
}
bool WordDocument::Saved() const {
  Check();
  return saved_;
}

void WordDocument::Activate() {
  Check();
  app_.open_.Activate(shared_from_this());
}

Ref<ow::Window> WordDocument::ActiveWindow() {
  Check();
  return Ref<ow::Window>(window_);
}

void WordDocument::LoadFrom(const std::string& fullName, Items items, std::string passwordHash, int format,
                            files::FileLock lock) {
  // Takes ownership of the file lock so the file stays held for as long as the document is open.
  // The selection goes back to the start, and the document counts as saved.
  fullName_ = fullName;
  name_ = SplitPath(fullName).name;
  items_ = std::move(items);
  passwordHash_ = std::move(passwordHash);
  format_ = format;
  lock_ = std::move(lock);
  anchor_ = active_ = 0;
  saved_ = true;
}

void WordDocument::WriteTo(const std::string& fullName, int format) {
  const PathParts parts = SplitPath(fullName);
  std::string bytes;
  HtmlExport html;
  // The bytes are built before any check or write, so a bad format raises without touching the
  // disk.
  if (format == ow::format::Document) {
    bytes = WriteDocumentFile({passwordHash_, items_});
  } else if (format == ow::format::Html) {
    html = ExportHtml(items_, StemOf(parts.name));
    // The picture file names are checked before anything is written, so a name with a separator, a
    // colon, "." or ".." stops the whole save.
    bytes = html.html;
    // Each picture's file goes into the pictures folder and nowhere else.
    for (const auto& file : html.files)
      if (file.first.find_first_of("\\/:") != std::string::npos || file.first == "." || file.first == "..")
        Raise(ow::err::CannotSave,
              "The document cannot be saved: a picture's file would lie outside its folder.\n(" + fullName + ")");
  } else if (format == kTextFormat) {
    bytes = CRLF(TextOfItems(items_, 0, items_.size()));
  } else {
    Raise(ow::err::BadParameter, "Bad parameter: file format " + std::to_string(format));
  }

  // Saving under its own name (compared without regard to case) skips the in-use checks, which
  // would otherwise find the document's own window and lock.
  const bool same = !fullName_.empty() && platform::text::EqualsText(fullName, fullName_);
  if (!same) {
    if (app_.open_.Find(fullName)) Raise(ow::err::FileInUse, "The file is open in another window.\n(" + fullName + ")");
    files::FileLock probe;
    // The probe only tests whether another program holds the file; a file that does not exist yet
    // needs no test.
    if (files::FileExists(fullName) && !files::TryLockExclusive(fullName, &probe)) {
      NoticeFileInUse("Word", "save", fullName);
      Raise(ow::err::FileInUse, "The file is in use by another application or user.\n(" + fullName + ")");
    }
  }
  if (parts.folder.empty() || !files::FolderExists(parts.folder))
    Raise(ow::err::CannotSave, "The document cannot be saved: the folder does not exist.\n(" + fullName + ")");

  // Our own lock would stand in the way of replacing our own file.
  if (same) lock_.Release();
  try {
    files::WriteAllBytes(fullName, bytes);
    if (!html.files.empty()) {
      std::string folder = JoinPath(parts.folder, StemOf(parts.name) + "_files");
      if (!files::FolderExists(folder)) files::CreateFolder(folder);
      for (const auto& [name, data] : html.files) files::WriteAllBytes(JoinPath(folder, name), data);
    }
  } catch (const RuntimeError& e) {
    // On failure the lock on the old file is taken again, so the document keeps holding its file
    // when the save fails.
    if (same) files::TryLockExclusive(fullName_, &lock_);
    Raise(ow::err::CannotSave, "The document cannot be saved: " + e.description() + "\n(" + fullName + ")");
  }
  // Only after every write succeeds does the document take the new name, lock and format and count
  // as saved.
  lock_ = files::LockExclusive(fullName);
  fullName_ = fullName;
  name_ = parts.name;
  format_ = format;
  saved_ = true;
}

void WordDocument::SaveAs(const ow::SaveAsOptions& options) {
  Check();
  // A password that is absent leaves the hash unchanged, an empty one removes protection, and any
  // other is hashed.
  if (options.password) passwordHash_ = options.password->empty() ? std::string() : HashPassword(*options.password);
  WriteTo(NormalizeWindowsPath(options.fileName), options.fileFormat);
}

void WordDocument::Save() {
  Check();
  if (fullName_.empty()) {
    auto name = CurrentPrompter().AskText("Save As", "File name for " + name_ + ":", false);
    // A cancelled or empty answer fails the command, and nothing is written.
    if (!name || name->empty()) Raise(ow::err::CommandFailed, "Command failed");
    SaveAs({.fileName = UserSavePath(*name, kWordExtension)});
    return;
  }
  WriteTo(fullName_, format_);
}

void WordDocument::Close(const ow::CloseOptions& options) {
  Check();
  int mode = options.saveChanges;
  // With Prompt, a saved document closes without asking. Cancel raises, so the document stays
  // open.
  if (mode == ow::save_changes::Prompt) {
    mode = ow::save_changes::DoNotSave;
    if (!saved_) {
      switch (CurrentPrompter().AskYesNoCancel("Word", "Do you want to save the changes you made to " + name_ + "?")) {
        case Answer::Yes: mode = ow::save_changes::Save; break;
        case Answer::No: break;
        case Answer::Cancel: Raise(ow::err::CommandFailed, "Command failed");
      }
    }
  }
  if (mode == ow::save_changes::Save && !saved_) Save();
  // Holds a reference so the document outlives its removal from the open list until Close returns.
  auto self = shared_from_this();
  Release();
  app_.open_.Remove(this);
}

void WordDocument::Release() {
  // Marks the document closed, so every later checked call raises ObjectDeleted, and lets go of
  // its file.
  closed_ = true;
  lock_.Release();
  window_->Detach();
}

void WordDocument::Select(size_t anchor, size_t active) {
  const size_t len = items_.size();
  // Both ends are clamped to the item count, so a position past the end selects up to the end.
  anchor_ = std::min(anchor, len);
  active_ = std::min(active, len);
}

void WordDocument::ReplaceSelection(const Items& items) {
  const size_t start = selectionStart();
  // The selected items are replaced; the document always keeps a paragraph mark as its last item.
  // Example: five items with the selection 1 to 3 and one item inserted gives four items, with the
  // caret at min(2, 3) = 2.
  items_.erase(items_.begin() + start, items_.begin() + selectionEnd());
  items_.insert(items_.begin() + start, items.begin(), items.end());
  if (items_.empty() || items_.back().kind != Item::Kind::ParagraphMark) items_.push_back(Item::Mark());
  anchor_ = active_ = std::min(start + items.size(), items_.size() - 1);
  saved_ = false;
}

void WordDocument::RemoveRange(size_t begin, size_t end) {
  // The end is clamped and an empty or reversed range does nothing; the caret goes to the start of
  // the removed range, at most the final mark.
  end = std::min(end, items_.size());
  if (begin >= end) return;
  items_.erase(items_.begin() + begin, items_.begin() + end);
  if (items_.empty() || items_.back().kind != Item::Kind::ParagraphMark) items_.push_back(Item::Mark());
  anchor_ = active_ = std::min(begin, items_.size() - 1);
  saved_ = false;
}

void WordDocument::InsertPicture(std::string_view windowsPath) {
  Check();
  std::string path = NormalizeWindowsPath(windowsPath);
  std::string bytes;
  try {
    bytes = files::ReadAllBytes(path);
  } catch (const RuntimeError&) {
    // Any read failure is reported as a missing file.
    Raise(ow::err::FileNotFound, "This file could not be found.\n(" + path + ")");
  }
  // The picture type is chosen by the file's extension; bytes it cannot read as a picture raise
  // BadParameter.
  auto picture = PictureFromFile(ExtensionOf(SplitPath(path).name), std::move(bytes));
  if (!picture) Raise(ow::err::BadParameter, "This is not a picture Word can insert.\n(" + path + ")");
  ReplaceSelection({Item::Pic(std::move(picture))});
}

// ---- the collection ----

int WordDocuments::Count() const { return static_cast<int>(app_.open_.items().size()); }

Ref<ow::Document> WordDocuments::Add(const ow::AddOptions&) {
  // New documents are named "Document" plus a counter that only grows, so a closed document's
  // number is not reused.
  auto document = app_.NewDocument("Document" + std::to_string(app_.nextNumber_++));
  return document;
}

Ref<ow::Document> WordDocuments::Item(int index) {
  // Indexes start at 1, as in the collection's other members.
  if (index < 1 || index > Count()) Raise(ow::err::NoSuchMember, "The requested member of the collection does not exist.");
  return app_.open_.items()[index - 1];
}

Ref<ow::Document> WordDocuments::Item(std::string_view name) {
  for (const auto& d : app_.open_.items())
    if (platform::text::EqualsText(d->Name(), name) || platform::text::EqualsText(d->FullName(), name)) return d;
  Raise(ow::err::NoSuchMember, "The requested member of the collection does not exist.");
}

std::vector<Ref<ow::Document>> WordDocuments::List() {
  return {app_.open_.items().begin(), app_.open_.items().end()};
}

Ref<ow::Document> WordDocuments::Open(const ow::OpenOptions& options) {
  const std::string path = NormalizeWindowsPath(options.fileName);
  // A file already open is activated and returned as it is, without reading the disk again.
  if (auto open = app_.open_.Find(path)) {
    app_.open_.Activate(open);
    return open;
  }
  std::string bytes;
  try {
    bytes = files::ReadAllBytes(path);
  } catch (const RuntimeError&) {
    Raise(ow::err::FileNotFound, "This file could not be found.\n(" + path + ")");
  }
  files::FileLock lock;
  // The exclusive lock is taken right after reading, before parsing, so a file in use is refused
  // even when it would parse.
  if (!files::TryLockExclusive(path, &lock)) {
    NoticeFileInUse("Word", "open", path);
    Raise(ow::err::FileInUse, "The file is in use by another application or user.\n(" + path + ")");
  }

  const PathParts parts = SplitPath(path);
  const std::string extension = platform::text::LCase(ExtensionOf(parts.name));
  Items items;
  std::string passwordHash;
  int format = ow::format::Document;
  // Formats are tried in order: its own document format by content, then HTML by extension or by a
  // "<" first among the first 64 bytes, then plain text when there is no zero byte. Anything else
  // is refused.
  if (LooksLikeDocumentFile(bytes)) {
    auto file = ReadDocumentFile(bytes);
    if (!file) Raise(ow::err::NotADocument, "The file is damaged and cannot be opened.\n(" + path + ")");
    // A protected document opens only after its password is accepted; a cancelled prompt and a
    // wrong password raise different errors.
    switch (CheckOpenPassword(file->passwordHash, options.passwordDocument, "Enter password to open file\n" + path)) {
      case PasswordCheck::Accepted: break;
      case PasswordCheck::Cancelled: Raise(ow::err::CommandFailed, "The password prompt was cancelled.");
      case PasswordCheck::Refused:
        Raise(ow::err::WrongPassword, "The password is incorrect. Word cannot open the document.\n(" + path + ")");
    }
    items = std::move(file->items);
    passwordHash = std::move(file->passwordHash);
  } else if (extension == "htm" || extension == "html" ||
             platform::text::LTrim(bytes.substr(0, 64)).starts_with("<")) {
    const std::string folder = parts.folder;
    items = ImportHtml(bytes, [&folder](std::string_view src) { return ReadPictureOfPage(folder, src); });
    format = ow::format::Html;
  } else if (bytes.find('\0') == std::string::npos) {
    items = ItemsOfText(bytes);
    // Text files get the closing paragraph mark that every document keeps at its end.
    if (items.empty() || items.back().kind != Item::Kind::ParagraphMark) items.push_back(Item::Mark());
    format = kTextFormat;
  } else {
    Raise(ow::err::NotADocument, "The file is not a document Word can read.\n(" + path + ")");
  }
  auto document = app_.NewDocument(parts.name);
  document->LoadFrom(path, std::move(items), std::move(passwordHash), format, std::move(lock));
  return document;
}

}  // namespace host::word
