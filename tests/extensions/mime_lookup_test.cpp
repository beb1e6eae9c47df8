/*
 * Checks get_mime on bare names and on small files whose first bytes are chosen by the test. Mode
 * 0 goes by the name alone, mode 1 turns to the content only when the name is unknown, and mode 2
 * reads the content and weighs it against the name. The fixture gives each test its own folder for
 * those files.
 */
#include "extensions/mime.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Turns a null answer into "(null)" so that the tests can compare plain strings, and frees the
// returned buffer.
std::string mime(const std::string &path, int mode) {
  char *type = get_mime(path.c_str(), mode);
  std::string result = type != nullptr ? type : "(null)";
  std::free(type);
  return result;
}

// The explicit lengths, 24 here and 22 below, are needed because the literals contain zero bytes,
// where a constructor without a length would stop.
const std::string kPngStart("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01", 24);
const std::string kJpegStart("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\xff\xdb", 22);

class MimeLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/sorvane-mime-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string file(const std::string &name, const std::string &bytes) {
    const std::string path = (folder_ / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test looks the file up.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path folder_;
};

struct ByName {
  const char *path;
  const char *type;
};

// None of these files has to exist. Case is ignored, a known double ending such as "tar.gz" wins
// over "gz", an unknown one falls back to its last part, and a name without a dot is looked up
// whole.
TEST_F(MimeLookup, ByNameOnly) {
  constexpr ByName kCases[] = {
      {"photo.JPG", "image/jpeg"},
      {"/some/dir/style.css", "text/css"},
      {"movie.mkv", "video/x-matroska"},
      {"notes.md", "application/x-genesis-rom"},
      {"archive.tar.gz", "application/x-compressed-tar"},
      {"a.b.tar.gz", "application/x-compressed-tar"},
      {"x.unknown.gz", "application/gzip"},
      {"Makefile", "text/x-makefile"},
      {"docs/README", "text/x-readme"},
      {"/", "inode/directory"},
      {"picture.svg", "image/svg+xml"},
      {"dir.d/noext", "(null)"},
      {"ends-with-dot.", "(null)"},
      {"no-such-extension.qqq", "(null)"},
      {"", "(null)"},
  };
  for (const ByName &c : kCases) {
    EXPECT_EQ(mime(c.path, 0), c.type) << c.path;
  }
}

TEST_F(MimeLookup, ContentDecidesInModeTwoWithinTheSameMajorType) {
  EXPECT_EQ(mime(file("a.png", kJpegStart), 2), "image/jpeg");
  EXPECT_EQ(mime(file("a.txt", kPngStart), 2), "(null)") << "text by name, image by content";
  EXPECT_EQ(mime(file("tiny.png", "\x89PNG"), 2), "image/png") << "too short for the content tables";
  EXPECT_EQ(mime(file("a.qqq", kPngStart), 2), "image/png");
  EXPECT_EQ(mime(file("plain.txt", std::string(40, 'x')), 2), "text/plain");
}

TEST_F(MimeLookup, ModeOneTrustsAKnownName) {
  EXPECT_EQ(mime(file("a.txt", kPngStart), 1), "text/plain");
  EXPECT_EQ(mime(file("b.qqq", kPngStart), 1), "image/png");
  EXPECT_EQ(mime(file("c.qqq", kPngStart), 7), "image/png") << "any other mode acts as mode 1";
  // The file is never created, yet a known name gets its answer in mode 1.
  EXPECT_EQ(mime((folder_ / "missing.png").string(), 1), "image/png");
}

TEST_F(MimeLookup, UnreadableFileInModeTwoKeepsTheNameAndSaysWhy) {
  const std::string missing = (folder_ / "missing.png").string();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(mime(missing, 2), "image/png");
  // The whole of standard error is compared, so a second message would fail the test too; #2 is
  // ENOENT.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error to get magic for file " + missing + ": #2, No such file or directory\n");
}

// Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
// open would hang the test.
TEST_F(MimeLookup, AFifoDoesNotBlockTheContentLookup) {
  const std::string fifo = (folder_ / "pipe.png").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(mime(fifo, 2), "image/png");
}

TEST_F(MimeLookup, ContentTablesFollowTheirProbeOrder) {
  // The two TIFF samples differ only in their fifth byte, 0x08 or 0x20, and that is enough to lead
  // the search past different rows.
  const std::string tiff_low = std::string("II*\0\x08\0\0\0", 8) + std::string(24, '\0');
  const std::string tiff_high = std::string("II*\0\x20\0\0\0", 8) + std::string(24, '\0');
  EXPECT_EQ(mime(file("low.qqq", tiff_low), 2), "image/tiff");
  EXPECT_EQ(mime(file("high.qqq", tiff_high), 2), "(null)")
      << "the probe meets the longer camera-raw signature first and passes the TIFF row";
  // The literal is split after \x20 because the f of "ftyp" is a hex digit and would be read as
  // part of the escape. The first four bytes give a size of 0x20, which matches the 12 + 20 = 32
  // bytes written, and the brand after "ftyp" separates video from audio.
  const std::string mp4 = std::string("\0\0\0\x20" "ftypisom", 12) + std::string(20, '\0');
  const std::string m4a = std::string("\0\0\0\x20" "ftypM4A ", 12) + std::string(20, '\0');
  EXPECT_EQ(mime(file("clip.qqq", mp4), 2), "video/mp4");
  EXPECT_EQ(mime(file("song.qqq", m4a), 2), "audio/mp4");
  EXPECT_EQ(mime(file("gif.qqq", "GIF89a" + std::string(20, '\0')), 2), "image/gif");
}

}  // namespace
