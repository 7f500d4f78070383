#pragma once

#include <functional>
#include <memory>

namespace running {
class Runner;
struct RunningContext;
}  // namespace running

namespace tables {
class ResultTable;
}  // namespace tables

namespace tourney {
class Tourney;
}  // namespace tourney

namespace view {
class LiveServer;
}  // namespace view

namespace app {

// The live view: its server reads the games in play from the Runner, and a
// snapshot of the standings is published wherever the Runner rewrites them,
// only while the server is on (nobody can watch otherwise). Started and
// stopped by the HttpPort and HttpAddress settings.
std::unique_ptr<view::LiveServer> ConnectLiveView(running::RunningContext& context, tourney::Tourney& tourney,
                                                  tables::ResultTable& table, std::function<running::Runner*()> runner);
// Follows the settings (after a Set, at start) and publishes at once.
void ApplyLiveViewSettings(view::LiveServer& server, tourney::Tourney& tourney, tables::ResultTable& table,
                           running::Runner* runner);

}  // namespace app
