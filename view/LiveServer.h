#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "running/Runner.h"
#include "view/LivePages.h"
#include "view/LiveSnapshot.h"

namespace platform {
class Output;
}  // namespace platform

namespace settings {
class Settings;
}  // namespace settings

namespace httplib {
class Server;
}  // namespace httplib

namespace view {

// The live view's HTTP server: read-only pages and JSON of the last
// published snapshot and of the games in play. It runs on threads of its
// own and never takes the tourney's lock; the program publishes a snapshot
// where it updates the standings. Off while HttpPort is 0.
class LiveServer {
 public:
  using GamesInPlay = std::function<std::vector<running::Runner::GameInPlay>()>;

  // Connections served at once; more wait in the listen queue.
  static constexpr int kWorkers = 4;
  static constexpr size_t kMaxRequestBytes = 4096;
  static constexpr int kSocketTimeoutSeconds = 5;

  LiveServer(platform::Output& output, settings::Settings& settings);
  ~LiveServer();
  LiveServer(const LiveServer&) = delete;
  LiveServer& operator=(const LiveServer&) = delete;

  void SetGamesInPlay(GamesInPlay games);
  // Starts, moves or stops the server as HttpPort and HttpAddress say now;
  // says what it did.
  void Apply();
  void Stop();
  bool IsOn() const;
  void Publish(std::shared_ptr<const LiveSnapshot> snapshot);

  // Whether the address is this machine's own loopback (no token needed).
  static bool IsLoopback(const std::string& address);
  // Compares in time that depends on the lengths only.
  static bool SameToken(const std::string& given, const std::string& token);

 private:
  std::shared_ptr<const LiveSnapshot> Current() const;
  std::vector<GameInPlayView> Games() const;
  void Route(httplib::Server& server);

  platform::Output& output_;
  settings::Settings& settings_;
  mutable std::mutex mutex_;  // guards what follows (never held while writing to a socket)
  std::shared_ptr<const LiveSnapshot> snapshot_;
  GamesInPlay gamesInPlay_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string address_;
  int port_ = 0;
  std::string token_;
};

}  // namespace view
