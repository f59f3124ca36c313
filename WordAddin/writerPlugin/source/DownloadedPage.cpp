#include "WordAddin/writerPlugin/source/DownloadedPage.h"

#include "WordAddin/writerPlugin/source/LocalReferences.h"
#include "platform/codepage/CodePage.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Text.h"
#include "platform/html/HtmlDocument.h"

namespace tavo::writer {
namespace {

namespace html = platform::html;
namespace text = platform::text;

constexpr std::string_view kUtf8Declaration = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";

// How often the page is written and read again before it is given up. A written page reads back
// as it was, but for what the parser had dropped from it (control characters inside the text
// of a style, a script or a comment, say), which may end that text early: each pass takes that
// out, and a page still not settled after these many is no page of this service.
constexpr int kWritings = 8;

// A picture size given in pixels becomes the element's own size attribute, which Word reads.
// A size that is no plain number of pixels ("calc(2px)") stays as it is rather than failing the
// whole download.
void PixelSize(html::Node& image, const std::string& styled, void (html::Node::*set)(std::string_view)) {
  if (styled.find("px") == std::string::npos) return;
  try {
    (image.*set)(text::Replace(styled, "px", ""));
  } catch (const platform::RuntimeError&) {
  }
}

void PixelSizes(const html::Document& page) {
  html::ElementCollection images = page.getElementsByTagName("IMG");
  for (std::size_t i = 0; i < images.length(); ++i) {
    html::Node image = images.item(i);
    PixelSize(image, image.style().height(), &html::Node::setHeight);
    PixelSize(image, image.style().width(), &html::Node::setWidth);
  }
}

// The content as one HTML page, written. Nothing in it names a file of this computer or of a
// share as Word reads it: Word would read it in, and the next save upload it. It is cleaned as
// it is written, not as it was parsed: the written text is read again and cleaned, and written
// and read again until the reading has nothing to take out. A picture so named is left without
// an address, and Word shows nothing for it; pictures on the web, of any host, stay.
std::string PageOf(const std::string& content) {
  html::Document page;
  page.body().setInnerHTML(content);
  for (int writing = 0; writing < kWritings; ++writing) {
    PixelSizes(page);
    std::string written = page.documentElement().outerHTML();
    page = html::Document();  // the tree read before goes before the text is read again
    page = html::Document::FromText(written);
    if (!RemoveLocalFileReferences(page)) return written;
  }
  platform::Raise(platform::err::Automation, "The downloaded page keeps naming files of this computer");
}

// The page as bytes of the system's code page, in which Word reads a page that declares none.
// A page holding characters the code page lacks is written as UTF-8 and says so, so that none
// of them turns into "?".
std::string PageBytes(const std::string& page) {
  if (platform::codepage::Representable(page)) return platform::codepage::Utf8ToAnsi(page);
  const size_t head = text::InStr(page, "<head>", text::Compare::Text);
  if (head == 0) return std::string(kUtf8Declaration) + page;
  return page.substr(0, head - 1 + 6) + std::string(kUtf8Declaration) + page.substr(head - 1 + 6);
}

}  // namespace

std::string PageForWord(const std::string& content) { return PageBytes(PageOf(content)); }

}  // namespace tavo::writer
