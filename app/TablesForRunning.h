#pragma once

namespace tables {
class ResultTable;
}  // namespace tables

namespace running {
struct RunningContext;
}  // namespace running

namespace app {

// Lets the games' running reach the tables without knowing them: the
// standings page is rewritten after every collected result, and the SPRT
// that ends a match is the one the tables show.
void ConnectTablesToRunning(running::RunningContext& context, tables::ResultTable& table);

}  // namespace app
