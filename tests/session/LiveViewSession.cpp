// The live view in a real browser: a short match of the test engine is
// played with HttpPort set, and headless Chromium renders the page while a
// game is held in play (the engines wait at a gate file) and again once a
// game has finished.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "PtySession.h"

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";

// A port nobody listens on now.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

std::string DumpDom(const std::string& url) {
  const std::string command = std::string(kChromium) +
                              " --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir=$(mktemp -d)"
                              " --dump-dom '" +
                              url + "' 2>/dev/null";
  std::string dom;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) dom.append(buffer, n);
    pclose(pipe);
  }
  return dom;
}

// Renders the page until it shows everything asked for (a final state: once
// there it stays), within a generous limit for a loaded machine.
std::string DumpUntil(const std::string& url, const std::vector<std::string>& wanted) {
  std::string dom;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < until) {
    dom = DumpDom(url);
    bool all = true;
    for (const std::string& text : wanted) all = all && dom.find(text) != std::string::npos;
    if (all) return dom;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return dom;
}

TEST(LiveViewSession, ShowsStandingsGamesInPlayAndTheSprtInABrowser) {
  if (access(kChromium, X_OK) != 0) GTEST_SKIP() << "no " << kChromium << ": the browser test is skipped";
  PtySession session;
  session.InstallBoard();
  session.SetEnv("QUORVIX_TEST_GATE", session.Path("gate"));
  session.WriteFile("gate", "");
  const std::string engine = QUORVIX_TEST_ENGINE;
  session.WriteFile("engines.plr", "PLAYER_FILE\nPLAYER\nName:\nAlpha <b>\nProgramExe:\n" + engine +
                                       "\nInitString:\ngated 1\nEND_PLAYER\n\nPLAYER\nName:\nBeta\nProgramExe:\n" +
                                       engine + "\nInitString:\ngated 2\nEND_PLAYER\n\n");
  const int port = FreePort();
  session.WriteFile("play.tcf",
                    "set ec off\nset GameStartWait 0\nset GameEndWait 0\nset RunnerInterval 100\n"
                    "readplayers engines.plr\nset Type r\nset SubRounds 4\nset time 600\n"
                    "addallplayers\ncreaterrgames\nset SprtTest on\nset HttpPort " +
                        std::to_string(port) + "\nspool -a\nrun\n");
  session.Start();
  session.Type("play.tcf");
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  ASSERT_TRUE(session.WaitFor("Live view: " + url, 30)) << session.Plain();

  // The first game is held after the first moves: its board, clocks and
  // moves are on the page, and no game has finished.
  const std::string inPlay = DumpUntil(url, {"data-piece=\"K\"", "class=\"clocks\"", "1. "});
  EXPECT_NE(inPlay.find("id=\"standings\""), std::string::npos) << inPlay;
  EXPECT_NE(inPlay.find("Alpha &lt;b&gt;"), std::string::npos) << inPlay;
  EXPECT_EQ(inPlay.find("<b>"), std::string::npos) << inPlay;
  EXPECT_NE(inPlay.find("White 9:"), std::string::npos) << inPlay;
  EXPECT_EQ(inPlay.find("class=\"result\""), std::string::npos) << inPlay;

  std::remove(session.Path("gate").c_str());
  const std::string after = DumpUntil(url, {"class=\"result\"", "class=\"llr-plot\""});
  EXPECT_NE(after.find("class=\"llr-upper\""), std::string::npos) << after;
  EXPECT_NE(after.find("class=\"llr-lower\""), std::string::npos) << after;
  EXPECT_NE(after.find("class=\"elo-band\""), std::string::npos) << after;
  EXPECT_NE(after, inPlay);

  session.Type("quit");
  ASSERT_TRUE(session.WaitForExit(60)) << session.Plain();
  // The table written after each game has the same plots.
  EXPECT_NE(session.ReadFile("table.htm").find("class=\"llr-plot\""), std::string::npos);
}

}  // namespace
