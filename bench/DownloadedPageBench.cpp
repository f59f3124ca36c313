// A downloaded document's page made for Word by the Word add-in and read by the emulated Word,
// for two pages of the same size (about 4 MB): one of filter strings nested in each other, each
// level holding a picture loader, and one of as many such strings side by side. The nested page
// must cost no more than 1.5 times the plain one, in time and in peak memory; the plain page is
// also made the way it was before the add-in cleaned pages (parsed, written, read by Word), for
// what the cleaning costs.
//
// Peak memory is counted, not sampled: every allocation of the C++ library and of the HTML
// parser goes through the counters below, and `peak_mb` is the most held at once during an
// iteration beyond what was held when it began.
#include <benchmark/benchmark.h>
#include <libxml/xmlmemory.h>
#include <malloc.h>
#include <string.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "WordAddin/writerPlugin/source/DownloadedPage.h"
#include "host/word/Html.h"
#include "platform/codepage/CodePage.h"
#include "platform/environment/TestSupport.h"
#include "platform/html/HtmlDocument.h"
#include "tests/NestedFilterPage.h"

namespace {

std::atomic<std::int64_t> held{0};
std::atomic<std::int64_t> most{0};

void Took(void* block) {
  if (!block) return;
  const std::int64_t now = held += static_cast<std::int64_t>(malloc_usable_size(block));
  for (std::int64_t seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
  }
}
void Gave(void* block) {
  if (block) held -= static_cast<std::int64_t>(malloc_usable_size(block));
}

void* CountedMalloc(size_t size) {
  void* block = std::malloc(size);
  Took(block);
  return block;
}
void CountedFree(void* block) {
  Gave(block);
  std::free(block);
}
void* CountedRealloc(void* block, size_t size) {
  Gave(block);
  void* moved = std::realloc(block, size);
  Took(moved ? moved : block);
  return moved;
}
char* CountedStrdup(const char* text) {
  char* copy = ::strdup(text);
  Took(copy);
  return copy;
}

// The parser's allocations are counted from the start, before it allocates anything.
const bool kParserCounted = xmlMemSetup(CountedFree, CountedMalloc, CountedRealloc, CountedStrdup) == 0;

constexpr size_t kPageBytes = 4'000'000;
constexpr std::string_view kLoader =
    "progid:DXImageTransform.Microsoft.AlphaImageLoader(src=http://pics.example/a.png,sizingMethod=scale) ";

// As many declarations, each with one filter string holding the loader, to the same size.
std::string PlainPage(size_t bytes) {
  std::string sheet;
  while (sheet.size() + 40 < bytes) sheet += "p{-ms-filter:\"" + std::string(kLoader) + "\"}\n";
  return "<style>" + sheet + "</style><p>one</p>";
}

const std::string& Nested() {
  static const std::string page = tavo::test::NestedFilterPage(kPageBytes, kLoader);
  return page;
}
const std::string& Plain() {
  static const std::string page = PlainPage(Nested().size());
  return page;
}

// What Word reads of the page: pictures are never on this computer here.
void WordReads(const std::string& bytes) {
  const auto noFile = [](std::string_view) { return std::optional<std::string>(); };
  benchmark::DoNotOptimize(host::word::ImportHtml(bytes, noFile));
}

// The page as it was made before the add-in cleaned it: parsed, written, in the code page when
// it can be.
std::string Uncleaned(const std::string& content) {
  platform::html::Document page;
  page.body().setInnerHTML(content);
  const std::string text = page.documentElement().outerHTML();
  return platform::codepage::Representable(text) ? platform::codepage::Utf8ToAnsi(text) : text;
}

template <typename Make>
void Measure(benchmark::State& state, const std::string& content, Make make) {
  static platform::environment::TempEnvironment environment;  // the system code page
  if (!kParserCounted) state.SkipWithError("the parser's allocations cannot be counted");
  std::int64_t peak = 0;
  for (auto _ : state) {
    const std::int64_t before = held.load();
    most = before;
    WordReads(make(content));
    peak = std::max(peak, most.load() - before);
  }
  state.counters["peak_mb"] = static_cast<double>(peak) / 1e6;
  state.counters["page_mb"] = static_cast<double>(content.size()) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
}

void BM_DownloadedPage_nested(benchmark::State& state) { Measure(state, Nested(), tavo::writer::PageForWord); }
void BM_DownloadedPage_plain(benchmark::State& state) { Measure(state, Plain(), tavo::writer::PageForWord); }
void BM_DownloadedPage_plain_uncleaned(benchmark::State& state) { Measure(state, Plain(), Uncleaned); }

}  // namespace

void* operator new(size_t size) {
  void* block = CountedMalloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  return block;
}
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete(void* block, size_t) noexcept { CountedFree(block); }

BENCHMARK(BM_DownloadedPage_nested)->Name("BM_DownloadedPage/nested")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadedPage_plain)->Name("BM_DownloadedPage/plain")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadedPage_plain_uncleaned)->Name("BM_DownloadedPage/plain_uncleaned")->Unit(benchmark::kMillisecond);
