// Texts of files the library reads again and again (language definitions and
// the definitions beside them), remembered with their content identities
// under each file's status, so that a file provably unchanged since it was
// read is neither read nor hashed again.
//
// The status is the file's device, inode, size and change and modification
// times in nanoseconds. A write changes the times, but only to the file
// system's clock, which ticks coarsely (a jiffy of up to 10 ms on local file
// systems, 2 s on FAT, another machine's clock on network file systems): a
// write soon after a read may leave every field as it was. So a read is
// remembered only when both times lie more than kRacyMargin before the
// moment the read began; a later write then gives a later time, whatever
// the clock's tick. Changing the time back by hand (touch -d, cp -p) still
// sets the change time to now. Files written more recently are read and
// hashed on every use, until a read finds them settled.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace sorvane::tintara {

// Above FAT's 2 s tick and a jiffy many times over, and above the clock
// drift of machines kept in time that share a network file system.
constexpr std::chrono::seconds kRacyMargin{3};

// A file's text with its content identity.
struct KnownText {
  std::shared_ptr<const std::string> text;
  std::string identity;
};

// The file's text as it is now, of at most `limit` bytes, from memory when
// the file is provably as it was read; false when it cannot be read.
bool current_text(const std::string &path, std::size_t limit, KnownText &known);

// Forgets every text, and replaces the margin (kRacyMargin when not given); for tests.
void forget_remembered_texts(std::chrono::nanoseconds margin = kRacyMargin);

}  // namespace sorvane::tintara
