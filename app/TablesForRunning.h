#pragma once

class ResultTable;
struct RunningContext;

// Lets the games' running reach the tables without knowing them: the
// standings page is rewritten after every collected result, and the SPRT
// that ends a match is the one the tables show.
void ConnectTablesToRunning(RunningContext& context, ResultTable& table);
