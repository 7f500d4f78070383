#include "app/TourneyHolder.h"

#include "console/ConsoleInput.h"
#include "console/Interpreter.h"
#include "running/Runner.h"
#include "tourney/PlayerList.h"
#include "tourney/Tourney.h"

namespace {
TourneyHolder* installedHolder = nullptr;
}

TourneyHolder::TourneyHolder()
    : tourney_(std::make_unique<Tourney>("Tourney")),
      players_(std::make_unique<PlayerList>(*tourney_)),
      interpreter_(std::make_unique<Interpreter>()) {
  ConsoleInput::Install(&interpreter_->Input());
}

TourneyHolder::~TourneyHolder() {
  StopBackgroundActivity();
  tourney_.reset();
  players_.reset();
  ConsoleInput::Install(nullptr);
  interpreter_.reset();
  if (installedHolder == this) installedHolder = nullptr;
}

TourneyHolder& TourneyHolder::Instance() {
  if (installedHolder) return *installedHolder;
  // Pieces used on their own (in tests) get a holder of their own.
  static TourneyHolder standalone;
  return standalone;
}
bool TourneyHolder::IsInstalled() { return installedHolder != nullptr; }
void TourneyHolder::Install(TourneyHolder* holder) { installedHolder = holder; }

void TourneyHolder::StopBackgroundActivity() {
  if (tourney_ && tourney_->GameRunner()) tourney_->GameRunner()->Stop();
}
