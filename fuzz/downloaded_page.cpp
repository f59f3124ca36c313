// The page the Word add-in writes for Word from a downloaded document's content. Whatever the
// content, the written page, read again by the reader Word opens it with, names no file of this
// computer or of a share: Word's import reads no picture from disk, and the cleaner finds
// nothing left to take out of it.
#include <optional>
#include <string>

#include "WordAddin/writerPlugin/source/DownloadedPage.h"
#include "WordAddin/writerPlugin/source/LocalReferences.h"
#include "fuzz/FuzzSupport.h"
#include "host/word/Html.h"
#include "host/word/HtmlCharset.h"
#include "platform/core/RuntimeError.h"
#include "platform/html/HtmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavo::fuzz::Environment();  // the page is written in the system code page
  std::string written;
  try {
    written = tavo::writer::PageForWord(std::string(tavo::fuzz::Text(data, size)));
  } catch (const platform::RuntimeError&) {
    return 0;  // no page is written: the download fails
  }
  bool read = false;
  host::word::ImportHtml(written, [&read](std::string_view) {
    read = true;
    return std::optional<std::string>();
  });
  tavo::fuzz::Require(!read, "Word reads no picture from disk for the written page");
  const platform::html::Document again = platform::html::Document::FromText(host::word::HtmlPageText(written));
  tavo::fuzz::Require(!tavo::writer::RemoveLocalFileReferences(again),
                      "the written page, read again, names no file of this computer");
  return 0;
}
