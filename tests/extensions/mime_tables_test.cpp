// The compiled tables against their data files and the properties the binary
// searches rely on.
#include "extensions/mime_tables.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace sorvane::extensions::mime;

// Skips blank lines and # lines and splits the rest at tabs. A missing file is reported here and
// gives no rows, so the callers' size checks then stop them before they index anything.
std::vector<std::vector<std::string>> data_rows(const std::string &name) {
  std::ifstream file(std::string(SORVANE_SOURCE_DIR) + "/extensions/mime_data/" + name);
  EXPECT_TRUE(file.good()) << name;
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The first byte of a packed value is an index into major_types and the rest is the subtype: an
// index that selects "image" followed by "png" gives "image/png". The cast keeps a byte above 127
// from becoming a negative index.
std::string full_type(const char *value) {
  return std::string(major_types.at(static_cast<unsigned char>(value[0]))) + "/" + (value + 1);
}

// The first byte holds the signature's length, so signatures may contain zero bytes that a C
// string would cut short.
std::string signature_bytes(const char *signature) {
  return std::string(signature + 1, static_cast<unsigned char>(signature[0]));
}

// Expects pairs separated by blanks: "89 50 4E" becomes three bytes.
std::string from_hex(const std::string &hex) {
  std::string bytes;
  std::stringstream stream(hex);
  for (std::string pair; stream >> pair;) bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
  return bytes;
}

TEST(MimeTables, ExtensionTableMatchesItsDataFile) {
  const auto rows = data_rows("extensions.tsv");
  // Must be an ASSERT, because the loop below uses one index for both tables.
  ASSERT_EQ(rows.size(), mimes.size()) << "rerun tools/generate_mime_tables.py";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].at(0), mimes[i].key) << "row " << i;
    EXPECT_EQ(rows[i].at(1), full_type(mimes[i].value)) << mimes[i].key;
  }
}

TEST(MimeTables, ExtensionKeysAreUniqueShortAndInStrcmpOrder) {
  for (std::size_t i = 0; i < mimes.size(); ++i) {
    EXPECT_LE(std::strlen(mimes[i].key), 14U) << mimes[i].key;
    if (i > 0) {
      // Strictly less, so a duplicate key fails as well as a misplaced one.
      EXPECT_LT(std::strcmp(mimes[i - 1].key, mimes[i].key), 0) << mimes[i].key;
    }
  }
}

// The counts add up to 1418 rows. Comparing whole maps also catches a major type that is not in
// the expected list.
TEST(MimeTables, RowsPerMajorType) {
  std::map<std::string, int> counts;
  for (const ExtensionRow &row : mimes) counts[major_types.at(static_cast<unsigned char>(row.value[0]))]++;
  const std::map<std::string, int> expected = {{"application", 947}, {"audio", 81}, {"chemical", 6},
                                               {"image", 120},        {"inode", 1},  {"message", 3},
                                               {"model", 13},         {"multipart", 2}, {"text", 165},
                                               {"video", 80}};
  EXPECT_EQ(counts, expected);
}

TEST(MimeTables, SignatureTablesMatchTheirDataFileInMemcmpOrder) {
  const auto rows = data_rows("signatures.tsv");
  // Joins both tables in the order the data file uses, so rows 0 to 35 must be marked "0" and the
  // 27 after them "4".
  std::vector<const SignatureRow *> compiled;
  for (const SignatureRow &row : mimes0) compiled.push_back(&row);
  for (const SignatureRow &row : mimes4) compiled.push_back(&row);
  ASSERT_EQ(rows.size(), compiled.size());
  EXPECT_EQ(mimes0.size(), 36U);
  EXPECT_EQ(mimes4.size(), 27U);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].at(0), i < mimes0.size() ? "0" : "4");
    EXPECT_EQ(from_hex(rows[i].at(1)), signature_bytes(compiled[i]->signature)) << "row " << i;
    EXPECT_EQ(rows[i].at(2), full_type(compiled[i]->value)) << "row " << i;
  }
  for (std::size_t i = 1; i < mimes0.size(); ++i) {
    // std::string compares its characters as unsigned bytes, zeros included, and puts a prefix
    // before the longer string, so this matches memcmp order even for bytes such as 0x89.
    EXPECT_LT(signature_bytes(mimes0[i - 1].signature), signature_bytes(mimes0[i].signature)) << i;
  }
  for (std::size_t i = 1; i < mimes4.size(); ++i) {
    EXPECT_LT(signature_bytes(mimes4[i - 1].signature), signature_bytes(mimes4[i].signature)) << i;
  }
}

}  // namespace
