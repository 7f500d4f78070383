/*
 * Runs the HTTP server of the live view and answers its requests from shared state. Apply reads
 * the settings, stops a server whose address or port changed, then sets up, binds and starts a new
 * one on its own thread. Requests are handled by a small worker pool, whose handlers take the
 * current snapshot or the games in play under the mutex and build the answer after releasing it.
 * Publish and SetGamesInPlay can therefore replace that state while requests are running.
 */
#include "view/LiveServer.h"

#include <httplib.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <random>

#include "platform/Output.h"
#include "settings/Settings.h"
#include "view/LivePages.h"

using namespace platform;
using namespace settings;

namespace view {

namespace {

// Worker threads with a bounded queue: when it is full the accepting thread
// waits, and further clients wait in the listen queue, so a flood of
// connections costs neither memory nor the Runner anything.
class BoundedPool : public httplib::TaskQueue {
 public:
  // Threads start in the body, when every member, including those declared after the vector, is
  // initialised.
  BoundedPool(int workers, size_t queued) : queued_(queued) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~BoundedPool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(mutex_);
    // Stopping also ends the wait, otherwise an accepting thread blocked on a full queue could
    // never finish.
    room_.wait(lock, [this] { return tasks_.size() < queued_ || stopping_; });
    tasks_.push_back(std::move(fn));
    ready_.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      // Lets the destructor call this again after the server has already shut the pool down.
      if (stopping_ && threads_.empty()) return;
      stopping_ = true;
    }
    ready_.notify_all();
    room_.notify_all();
    // Joined without the mutex, which the workers need to take their remaining tasks.
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !tasks_.empty() || stopping_; });
        // Tested on the queue and not on the flag, so tasks queued before the shutdown still run.
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
        room_.notify_one();
      }
      // Runs unlocked, so one slow request doesn't keep the other workers from the queue.
      task();
    }
  }

  size_t queued_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

// Draws 32 hex digits of four bits each; a draw of 43, for instance, leaves 11 and adds "b".
std::string NewToken() {
  std::random_device random;
  std::string token;
  const char* digits = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) token += digits[random() % 16];
  return token;
}

void Answer(httplib::Response& response, const std::string& body, const char* type) {
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
  // The pages carry no script and load nothing from elsewhere.
  response.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'");
  response.set_content(body, type);
}

}  // namespace

LiveServer::LiveServer(Output& output, Settings& settings) : output_(output), settings_(settings) {}

// The handlers capture this object, so the server thread must be joined before the members go.
LiveServer::~LiveServer() { Stop(); }

void LiveServer::SetGamesInPlay(GamesInPlay games) {
  std::lock_guard lock(mutex_);
  gamesInPlay_ = std::move(games);
}

bool LiveServer::IsOn() const {
  std::lock_guard lock(mutex_);
  return server_ != nullptr;
}

// Only the pointer is swapped; a request still using the previous snapshot keeps it alive through
// its own reference.
void LiveServer::Publish(std::shared_ptr<const LiveSnapshot> snapshot) {
  std::lock_guard lock(mutex_);
  snapshot_ = std::move(snapshot);
}

// Gives an empty snapshot before the first Publish, so handlers can dereference the result without
// a check.
std::shared_ptr<const LiveSnapshot> LiveServer::Current() const {
  std::lock_guard lock(mutex_);
  return snapshot_ ? snapshot_ : std::make_shared<const LiveSnapshot>();
}

std::vector<GameInPlayView> LiveServer::Games() const {
  GamesInPlay source;
  {
    std::lock_guard lock(mutex_);
    // Copied so that the callback and the file reads below run without the mutex and don't hold up
    // Publish.
    source = gamesInPlay_;
  }
  std::vector<GameInPlayView> views;
  if (!source) return views;
  const int64_t now = running::Runner::Now();
  for (const running::Runner::GameInPlay& game : source()) {
    // The debug file's name is the Runner's, never the request's.
    views.push_back(
        {game.number, game.whiteName, game.blackName, (now - game.startedAt) / 1000, LiveGame::Read(game.debugFile)});
  }
  return views;
}

bool LiveServer::IsLoopback(const std::string& address) {
  return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

bool LiveServer::SameToken(const std::string& given, const std::string& token) {
  if (given.size() != token.size() || token.empty()) return false;
  unsigned char difference = 0;
  // Collects differing bits instead of leaving at the first mismatch: "a" against "c" sets 0x02,
  // and no later byte clears it.
  for (size_t i = 0; i < token.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  return difference == 0;
}

// Needs token_ set beforehand, since the handlers keep copies of the token and the link query.
void LiveServer::Route(httplib::Server& server) {
  const std::string token = token_;
  // Runs before any route. The method is checked first, so a POST gets 405 even without a token.
  server.set_pre_routing_handler([token](const httplib::Request& request, httplib::Response& response) {
    if (request.method != "GET" && request.method != "HEAD") {
      response.status = 405;
      Answer(response, "Only GET is served.\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!token.empty() && !SameToken(request.get_param_value("token"), token)) {
      response.status = 403;
      Answer(response, "A token is needed (?token=...); the program printed it at start.\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  const std::string query = token.empty() ? std::string() : "?token=" + token;
  server.Get("/", [this, query](const httplib::Request&, httplib::Response& response) {
    Answer(response, LivePages::Home(*Current(), Games(), query), "text/html; charset=utf-8");
  });
  server.Get("/sprt", [this, query](const httplib::Request&, httplib::Response& response) {
    Answer(response, LivePages::SprtPage(*Current(), query), "text/html; charset=utf-8");
  });
  server.Get("/api/standings", [this](const httplib::Request&, httplib::Response& response) {
    Answer(response, LivePages::StandingsJson(*Current()), "application/json");
  });
  server.Get("/api/games", [this](const httplib::Request&, httplib::Response& response) {
    Answer(response, LivePages::GamesJson(*Current(), Games()), "application/json");
  });
  server.Get("/api/sprt", [this](const httplib::Request&, httplib::Response& response) {
    Answer(response, LivePages::SprtJson(*Current()), "application/json");
  });
  // A finished game's PGN text, by its place in the list the page shows:
  // the text comes from the snapshot, no name from the request is opened.
  server.Get(R"(/pgn/(\d{1,3}))", [this](const httplib::Request& request, httplib::Response& response) {
    // One snapshot serves both the range check and the read, as a Publish in between could shorten
    // the list. The route's pattern admits one to three digits, so the conversion can't fail.
    const std::shared_ptr<const LiveSnapshot> snapshot = Current();
    const size_t index = std::stoul(request.matches[1].str());
    if (index >= snapshot->finished.size()) {
      response.status = 404;
      Answer(response, "No such game.\n", "text/plain");
      return;
    }
    Answer(response, snapshot->finished[index].pgn, "text/plain; charset=utf-8");
  });
}

void LiveServer::Apply() {
  int port;
  std::string address;
  {
    // Held just for the copy, because stopping a server below may wait for running requests.
    const auto lock = settings_.Lock();
    port = settings_.HttpPort;
    address = settings_.HttpAddress.empty() ? std::string("127.0.0.1") : settings_.HttpAddress;
  }
  {
    std::lock_guard lock(mutex_);
    // An unchanged server keeps its token and its connections.
    if (server_ && port == port_ && address == address_) return;
  }
  Stop();
  if (port == 0) return;
  auto server = std::make_unique<httplib::Server>();
  // The server owns and deletes the pool. With four workers, eight more connections can be queued.
  server->new_task_queue = [] { return new BoundedPool(kWorkers, kWorkers * 2); };
  server->set_payload_max_length(kMaxRequestBytes);
  server->set_read_timeout(kSocketTimeoutSeconds, 0);
  server->set_write_timeout(kSocketTimeoutSeconds, 0);
  // An open connection occupies a worker between its requests, so both its request count and its
  // idle time are limited.
  server->set_keep_alive_max_count(20);
  server->set_keep_alive_timeout(kSocketTimeoutSeconds);
  // Each start draws a new token, so links from before a move stop working.
  const std::string token = IsLoopback(address) ? std::string() : NewToken();
  token_ = token;
  Route(*server);
  // Binding here, not on the thread, lets a failure be reported at once. server_ then stays null,
  // and the next Apply tries again.
  if (!server->bind_to_port(address, port)) {
    output_.Print("Live view: can't listen on %s port %d.\n", address.c_str(), port);
    return;
  }
  httplib::Server* running = server.get();
  {
    std::lock_guard lock(mutex_);
    server_ = std::move(server);
    address_ = address;
    port_ = port;
  }
  // The raw pointer stays valid because Stop joins this thread before it destroys the server.
  thread_ = std::thread([running] { running->listen_after_bind(); });
  // An IPv6 address needs brackets before the port: "::1" becomes "[::1]".
  const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  output_.Print("Live view: http://%s:%d/%s\n", host.c_str(), port, token.empty() ? "" : ("?token=" + token).c_str());
}

void LiveServer::Stop() {
  std::unique_ptr<httplib::Server> server;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the mutex but stopped and joined without it: running handlers lock it in
    // Current and Games, and the join would wait for them forever. A second call finds null and
    // returns.
    server = std::move(server_);
  }
  if (!server) return;
  server->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace view
