#include "platform/filemonitor/file_monitor.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace sorvane::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the main loop until `done` or the time is up.
bool pump_until(const std::function<bool()> &done, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(5ms);
  }
  return true;
}

class FileMonitorTest : public ::testing::Test {
 protected:
  void write(const fs::path &file, const std::string &text) const { std::ofstream(file, std::ios::trunc) << text; }
  // The calls heard once the files have long been quiet.
  int heard_after_quiet(std::chrono::milliseconds quiet_time = FileMonitor::kQuietTime) {
    pump_until([] { return false; }, 10 * quiet_time);
    return heard;
  }

  testing::TemporaryFolder folder;
  int heard = 0;
};

TEST_F(FileMonitorTest, ABurstOfWritesAndARenameOverTheFileAreOneCall) {
  const fs::path file = folder.write("doc.md", "one\n");
  // GIO holds back repeated changes of one file for up to 800 ms; a quiet time
  // longer than that keeps a loaded machine from splitting the burst.
  const std::chrono::milliseconds quiet_time = 1500ms;
  FileMonitor monitor({file}, [this] { ++heard; }, quiet_time);
  for (int i = 0; i < 5; ++i) write(file, "write " + std::to_string(i) + "\n");
  write(folder / "doc.md.new", "saved\n");
  fs::rename(folder / "doc.md.new", file);
  ASSERT_TRUE(pump_until([this] { return heard > 0; }));
  EXPECT_EQ(heard_after_quiet(quiet_time / 5), 1);

  // The monitor goes on with the file that replaced the first one.
  write(file, "edited after the rename\n");
  EXPECT_TRUE(pump_until([this] { return heard > 1; }));
}

TEST_F(FileMonitorTest, AtOnceHearsTheFirstSaveWithoutWaitingAndFoldsTheRestOfTheBurst) {
  const fs::path file = folder.write("doc.md", "one\n");
  // Far longer than the wait for the first call may take.
  const std::chrono::milliseconds quiet_time = 2s;
  FileMonitor monitor({file}, [this] { ++heard; }, quiet_time, FileMonitor::FirstChange::at_once);
  write(file, "saved\n");
  ASSERT_TRUE(pump_until([this] { return heard == 1; }, quiet_time / 2)) << "the first save waited";
  for (int i = 0; i < 5; ++i) write(file, "write " + std::to_string(i) + "\n");
  write(folder / "doc.md.new", "saved again\n");
  fs::rename(folder / "doc.md.new", file);
  pump_until([] { return false; }, quiet_time / 2);
  EXPECT_EQ(heard, 1) << "the rest of the burst waits for the quiet time";
  EXPECT_TRUE(pump_until([this] { return heard == 2; }));
  EXPECT_EQ(heard_after_quiet(quiet_time / 10), 2);
}

TEST_F(FileMonitorTest, ARemovedFileIsHeardAndSoIsItsReturn) {
  const fs::path file = folder.write("doc.md", "one\n");
  const fs::path other = folder.write("other.md", "one\n");
  FileMonitor monitor({folder / "absent.md", file}, [this] { ++heard; });
  fs::remove(file);
  ASSERT_TRUE(pump_until([this] { return heard == 1; }));
  write(folder / "absent.md", "here now\n");
  ASSERT_TRUE(pump_until([this] { return heard == 2; }));
  write(other, "a file nobody watches\n");
  EXPECT_EQ(heard_after_quiet(), 2);
}

}  // namespace
}  // namespace sorvane::platform
