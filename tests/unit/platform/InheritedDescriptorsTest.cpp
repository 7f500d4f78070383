// Programs we start (the board through the run line, sys commands) get the
// standard descriptors only: an open log file of ours must not reach them,
// nor through them the engines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/ChildProcess.h"
#include "platform/Process.h"

using namespace platform;

namespace {

// A descriptor opened the way a log file may be, without close-on-exec.
class OpenLogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fd_ = open("/dev/null", O_WRONLY);
    ASSERT_GT(fd_, 2);
  }
  void TearDown() override { close(fd_); }
  // Exits 0 when the descriptor reached the shell running it.
  std::string ProbeLine() const { return "test -e /proc/self/fd/" + std::to_string(fd_); }
  int fd_ = -1;
};

TEST_F(OpenLogFile, DoesNotReachAProgramRunThroughTheShell) {
  ASSERT_EQ(Process::RunShell("test -e /proc/self/fd/0"), 0) << "the probe sees what is there";
  EXPECT_NE(Process::RunShell(ProbeLine()), 0);
  EXPECT_NE(Process::RunProgram({"sh", "-c", ProbeLine()}), 0);
}

TEST_F(OpenLogFile, DoesNotReachAProgramStartedWithoutWaiting) {
  char dir[] = "/tmp/quorvix-fds-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string marker = std::string(dir) + "/leaked";
  {
    ChildProcess child;
    ASSERT_TRUE(child.Start(ProbeLine() + " && touch " + marker, dir));
    ASSERT_GE(child.ExitDescriptor(), 0);
    struct pollfd ended {
      child.ExitDescriptor(), POLLIN, 0
    };
    ASSERT_EQ(poll(&ended, 1, 20000), 1);
    EXPECT_TRUE(child.HasEnded());
  }
  EXPECT_NE(access(marker.c_str(), F_OK), 0) << "the child held our descriptor";
  std::remove(marker.c_str());
  rmdir(dir);
}

}  // namespace
