/*
 * Turns a rendered page into one flat byte string and back, so that it can cross a byte stream
 * that keeps no message boundaries. The fixed-size header carries the text lengths, which tell the
 * decoder where a record ends; encoder and decoder must therefore agree on field order and widths.
 */
#include "sorvane_cli/page_record.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace sorvane::cli {

namespace {

// Both ends are one program on one machine: numbers go in its own byte order.
// The header: index, outcome, then the lengths of the four texts.
constexpr std::size_t kTexts = 4;
// 8 bytes of index, 1 of outcome and 4 × 8 of lengths: 41 bytes.
constexpr std::size_t kHeaderSize = sizeof(std::uint64_t) + 1 + kTexts * sizeof(std::uint64_t);

void put_number(std::string &record, std::uint64_t number) {
  record.append(reinterpret_cast<const char *>(&number), sizeof number);
}

std::uint64_t number_at(const std::string &record, std::size_t at) {
  std::uint64_t number = 0;
  std::memcpy(&number, record.data() + at, sizeof number);
  return number;
}

}  // namespace

std::string encode_page(std::size_t index, const RenderedPage &page) {
  const std::string source = page.source.string();
  const std::array<const std::string *, kTexts> texts{&source, &page.text, &page.out, &page.err};
  std::string record;
  std::size_t size = kHeaderSize;
  for (const std::string *text : texts) size += text->size();
  record.reserve(size);
  put_number(record, index);
  record.push_back(static_cast<char>(page.outcome));
  for (const std::string *text : texts) put_number(record, text->size());
  for (const std::string *text : texts) record += *text;
  return record;
}

std::optional<std::pair<std::size_t, RenderedPage>> decode_page(std::string &inbox) {
  if (inbox.size() < kHeaderSize) return std::nullopt;
  std::array<std::size_t, kTexts> sizes{};
  std::size_t total = kHeaderSize;
  for (std::size_t i = 0; i < kTexts; ++i) {
    sizes[i] = number_at(inbox, sizeof(std::uint64_t) + 1 + i * sizeof(std::uint64_t));
    // `total` never exceeds the inbox size, so the subtraction cannot wrap, and a huge length
    // cannot overflow the sum. With 50 bytes received and a first length of 5, 4 bytes remain; a
    // second length of 6 returns none and leaves the inbox untouched for more bytes.
    if (sizes[i] > inbox.size() - total) return std::nullopt;
    total += sizes[i];
  }
  RenderedPage page;
  page.outcome = static_cast<RenderedPage::Outcome>(inbox[sizeof(std::uint64_t)]);
  std::size_t at = kHeaderSize;
  std::array<std::string, kTexts> texts;
  for (std::size_t i = 0; i < kTexts; ++i) {
    texts[i] = inbox.substr(at, sizes[i]);
    at += sizes[i];
  }
  page.source = texts[0];
  page.text = std::move(texts[1]);
  page.out = std::move(texts[2]);
  page.err = std::move(texts[3]);
  // Read before the erase, which moves any following record to the front.
  const std::size_t index = number_at(inbox, 0);
  inbox.erase(0, total);
  return std::pair{index, std::move(page)};
}

}  // namespace sorvane::cli
