/*
 * Pairs rounds from the console and exchanges tourneys as TRF files. Pair branches on the
 * tourney's type: a knockout is advanced from its results, a swiss tourney is paired, and other
 * types are refused. For a swiss tourney the field and the rounds left are checked first, then the
 * arguments choose between one bracket, two named players and a whole round. CreateBrackets and
 * ShowBrackets use the bracket chain of the tourney's own pairer, so brackets built by one command
 * can be shown by a later one.
 */
#include "console/SwissCommands.h"

#include "console/CommandTable.h"
#include "console/TourneyCommands.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "tourney/Knockout.h"
#include "tourney/SwissOptions.h"
#include "tourney/SwissPairer.h"
#include "tourney/SwissRound.h"
#include "tourney/Tourney.h"
#include "tourney/TrfFile.h"

#include <string>
#include <vector>

using namespace platform;
using namespace text;
using namespace settings;
using namespace tourney;

namespace console {

namespace {

using Args = std::vector<std::string>;

// The options of Pair; words that are no option are ignored.
struct PairOptions {
  // Set once an option is recognized; while it is false, Pair runs with its plain defaults and
  // ignores the other fields.
  bool any = false;
  bool down = false;
  bool up = false;
  int32_t size = 0;
  int32_t time = 0;
  int32_t weak = Settings::Instance().SwissMaxWeakSize;
  int32_t strong = Settings::Instance().SwissMaxStrongSize;

  void Read(const Args& args) {
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& word = args[i];
      if (EqualNoCase(word, "-down")) {
        down = any = true;
        continue;
      }
      if (EqualNoCase(word, "-up")) {
        up = any = true;
        continue;
      }
      int32_t* value = ValueFor(word);
      // An option that needs a value but is the last word is skipped and leaves `any` as it was.
      // Otherwise ++i steps over the value: in "-size 4 -up" the 4 is consumed and the loop goes
      // on with "-up".
      if (!value || i + 1 >= args.size()) continue;
      *value = TextToInt(args[++i]);
      any = true;
    }
  }

  // Returns the field an option fills, or null for an unknown word. Three characters are the least
  // that tell "-si" from "-st", so "-s" matches nothing.
  int32_t* ValueFor(const std::string& word) {
    if (StartsWithNoCase(word, "-si")) return &size;
    if (StartsWithNoCase(word, "-ti")) return &time;
    if (StartsWithNoCase(word, "-we")) return &weak;
    if (StartsWithNoCase(word, "-st")) return &strong;
    return nullptr;
  }
};

// The dashes tell two player names from an option and its value: "-size 4" is not a manual
// pairing, "Anna Bert" is.
bool IsManualPairing(const Args& args) {
  return args.size() == 2 && !args[0].starts_with('-') && !args[1].starts_with('-');
}

// A knockout has nothing to choose: Pair creates what its results call for.
void PairKnockout(Tourney& tourney, Output& out) {
  const Knockout::Step step = Knockout::Advance(tourney, out);
  if (step == Knockout::Step::Waiting) {
    out.Print("Round %d of the knockout is still being played.\n", tourney.CurrentRound);
  } else if (step == Knockout::Step::Finished) {
    // The bracket is read after Advance has run, so the champion comes from the finished state.
    const int32_t champion = Knockout::Champion(Knockout::ReadBracket(tourney));
    out.Print("The knockout is decided: %s won.\n", ShowControls(tourney.PlayerName(champion)).c_str());
  }
}

void Pair(CommandCall& call) {
  Tourney& tourney = call.tourney;
  const Args& args = call.args;
  Output& out = Output::Instance();
  if (tourney.Type == TourneyType::KNOCKOUT) {
    PairKnockout(tourney, out);
    return;
  }
  if (tourney.Type != TourneyType::SWISS) {
    out.Print(
        "This command has only effect on swiss tourneys. Try CreateRRGames or "
        "CreateGauntletGames instead.\n");
    return;
  }
  SwissRound round(tourney, out, SwissOptions::From(Settings::Instance()));
  // The matching system gives a bye; the brackets need an even field.
  if (tourney.Players.size() % 2 != 0 && !round.UsesMatching()) {
    out.Print("In swiss tourneys total number of players must be even.\n");
    return;
  }
  // Looking for the first round with a game missing must not move the
  // current round.
  const int32_t currentRound = tourney.CurrentRound;
  // An empty field or a tourney without rounds is ruled out first, so it is not reported as fully
  // paired. A result of 0 means that no round with a game missing was found.
  const bool allPaired = !tourney.Players.empty() && tourney.Rounds > 0 && round.UpdateCurrentRound() == 0;
  // Put back before the return below, so that the refusal leaves the tourney's round alone too.
  tourney.CurrentRound = currentRound;
  if (allPaired) {
    out.Print("All %d rounds of the tourney are paired already; there is no round left to pair.\n", tourney.Rounds);
    return;
  }
  // A lone number has to be caught here, as the option reader would ignore it and a whole round
  // would be paired.
  if (args.size() == 1 && IsNumber(args[0])) {
    round.PairBracketNumber(TextToInt(args[0]));
    return;
  }
  if (IsManualPairing(args)) {
    round.PairPlayers(args[0], args[1]);
    return;
  }
  PairOptions options;
  options.Read(args);
  if (!options.any) {
    // The limits here are SwissRound's constants, while with any option given the unnamed limits
    // come from the settings.
    round.PairRound(0, true, false, false, 0, SwissRound::kDefaultStrong, SwissRound::kDefaultWeak);
    return;
  }
  // With no direction named, both are used: "-size 4" pairs down and up, "-down -size 4" only
  // down.
  if (!options.down && !options.up) options.down = options.up = true;
  // Strong goes before weak in this call; both are int32_t, so the compiler would not notice a
  // swap.
  round.PairRound(options.time, false, options.down, options.up, options.size, options.strong, options.weak);
}

void CreateBrackets(CommandCall& call) {
  SwissPairer* pairer = call.tourney.Pairer();
  if (!pairer) return;
  pairer->CreateBrackets(0, BracketChain::Layout::Down);
  pairer->Chain().Show();
}

void ShowBrackets(CommandCall& call) {
  SwissPairer* pairer = call.tourney.Pairer();
  if (call.tourney.Type != TourneyType::SWISS) {
    Output::Instance().Print("Tourney type not SWISS.");
    return;
  }
  // The pairer can be null, so it is tested before its chain is asked for brackets.
  if (!pairer || !pairer->Chain().HasBrackets()) {
    Output::Instance().Print("There are no brackets to show: Pair or CreateBrackets makes them.\n");
    return;
  }
  pairer->Chain().Show();
}

void ExportTrf(CommandCall& call) {
  if (TrfFile::Save(call.tourney, call.args[0]))
    Output::Instance().Print("Tourney written as TRF to '%s'.\n", call.args[0].c_str());
}

// Replaces the tourney like Load does, so AutoSave keeps the old one first.
void ImportTrf(CommandCall& call) {
  if (RefusedWhileGamesPlay(call.tourney, "ImportTrf")) return;
  if (Settings::Instance().AutoSave) call.tourney.Save();
  // After a failed load the tourney's file name is not forgotten and no success is printed.
  if (!TrfFile::Load(call.args[0], call.tourney, &call.players)) return;
  // The name belonged to the tourney just replaced; keeping it would tie the imported one to that
  // file.
  call.tourney.ForgetFileName();
  Output::Instance().Print("Tourney read from the TRF file '%s': %zu players, %zu games, round %d.\n",
                           call.args[0].c_str(), call.tourney.Players.size(), call.tourney.Games.size(),
                           call.tourney.CurrentRound);
}

}  // namespace

void RegisterSwissCommands(CommandTable& table) {
  table.Register("Pair", Pair);
  table.Register("CreateBrackets", CreateBrackets);
  table.Register("ShowBrackets", ShowBrackets);
  table.Register("ExportTrf", ExportTrf);
  table.Register("ImportTrf", ImportTrf);
}

}  // namespace console
