/*
 * Holds the built-in manual as one constant table that is searched from top to bottom. Each row
 * carries a short key, a number, a long key, a heading with the command's syntax, and the body of
 * the page. ShowHelp asks the rows in turn whether they match the topic and prints the page of the
 * first that does, so the place of a row is part of its meaning. The text is only shown: changing
 * a page changes no command, and a command whose options change needs its page edited here by
 * hand.
 */
#include "console/HelpTopic.h"

namespace console {

// The manual pages of the Help command, in the order the topics are tried:
// the first topic whose short or long key matches wins.
const std::vector<HelpTopic>& HelpTopics() {
  // The table is built once, on the first call, and C++ makes that initialisation safe between
  // threads. Rows with related keys need care: "geta" stands before "get", so GetAllResults is
  // tried before the shorter key, and a new row belongs before any row that would also accept its
  // topic. Adjacent string literals join into one, so a comma ends a field, not a line: a comma
  // after a line of a body would start another field, and one lost between heading and body would
  // merge the two. Each line of a body carries its own \n, while headings end without one, even
  // those of several lines.
  static const std::vector<HelpTopic> topics{
      {"adda", 4, "AddAllPlayers", "AddAllPlayers (adda) [-rank]",
       "Adds every available player (see Available) to the tourney, in the order\n"
       "of the player list. With the rank option (written \"/rank\", in quotes) the\n"
       "players are added in order of falling rating instead; players without a\n"
       "rating are left out. Players already in the tourney are not added twice.\n"},

      {"addp", 4, "AddPlayer", "AddPlayer (addp) <player>",
       "Adds one available player to the tourney. The player is given by its\n"
       "number in the list of available players or by its name. A name must be\n"
       "typed whole and with the same upper and lower case letters.\n"
       "Example: AddPlayer 3\n"},

      {"remp", 7, "RemoveP", "RemovePlayer (remp) <player>",
       "Removes a player from the tourney (the player stays in the list of\n"
       "available players). The player is given by its number in the tourney or\n"
       "by its name; a name must be typed whole and with the same upper and lower\n"
       "case letters. The numbers of the players after it move down by one.\n"},

      {"avai", 4, "Available", "Available (avai) [<player>]",
       "Shows the available players: those created with CreatePlayer or read\n"
       "with ReadPlayers. Without an argument all of them are listed; with an\n"
       "argument only the players whose names begin with it.\n"},

      {"createp", 7, "CreatePlayer", "CreatePlayer (createp)",
       "Creates a new player in the list of available players; it is not added to\n"
       "the tourney (use AddPlayer for that). You are asked for:\n"
       "    Name        the name of the player\n"
       "    Dir         the directory of the engine's program file\n"
       "    InitString  the engine's options (the quotes are added automatically)\n"
       "    Options     extra WinBoard options, added last on the command line\n"
       "    ProgramExe  the file name of the engine's program\n"
       "    EngineOptions  the engine's own options, e.g. Hash=16,Threads=1\n"
       "Each is typed on a line of its own; an empty name cancels (EngineOptions is\n"
       "asked only once the player can be made). Options go with both colours\n"
       "(WhiteOptions and BlackOptions); EngineOptions reach the engine in either.\n"},

      {"delp", 4, "DeleteP", "DeletePlayer (delp) <player>",
       "Deletes a player from the list of available players. The tourney keeps\n"
       "its own copy: use RemovePlayer to take a player out of the tourney. The\n"
       "player is given by number or by name; a name must be typed whole and with\n"
       "the same upper and lower case letters.\n"},

      {"forf", 4, "ForfeitPlayer", "ForfeitPlayer (forf) <player>",
       "Forfeits a player: every game of the player that is not yet READY is\n"
       "adjudicated as a win for the opponent. The player is given by number or\n"
       "by name.\n"},

      {"game", 4, "Game", "Game <number> [<command> <param>]",
       "Shows one game, given by its number, or changes it.\n"
       "    Game 12                  shows game 12\n"
       "    Game 12 result <result>  sets the result, one of\n"
       "        1-0 (white win) \n"
       "        0-1 (black win)\n"
       "        1/2-1/2 (draw)\n"
       "        unfinished\n"
       "    Game 12 status <status>  sets the status, one of\n"
       "        0 (Nothing done)\n"
       "        1 (Spooled)\n"
       "        2 (Ready)\n"
       "Setting the status to READY sets the result to UNKNOWN.\n"},

      {"geta", 4, "GetAllResults", "GetAllResults (geta)",
       "Gets the result of every SPOOLED game whose PGN file exists. Normally\n"
       "this is not needed: the end of each game is seen in WinBoard's debug\n"
       "file and its result is collected at once.\n"},

      {"load", 4, "Load", "Load [<file_path>]",
       "Loads a whole tourney from a tourney file: its variables, players, games\n"
       "and schedule (the state of the runner is not stored). Without a file\n"
       "name the file \"tourney.ini\" in the current directory is read.\n"
       "A path with a '/' is written in quotes: Load \"games/t.ini\"\n"},

      {"remg", 4, "RemoveG", "RemoveGame (remg) [-all] [options]",
       "Removes games from the tourney: all of them with -all, or the games that\n"
       "meet every condition given. The conditions are the options of ShowGames\n"
       "(-sta, -res, -ro, -sub, -pla, -whi, -bla).\n"
       "An option that follows a word is written in quotes, so that the minus\n"
       "sign is not read as a subtraction.\n"
       "Example: RemoveGame -sta not \"-ro\" 3\n"},

      {"resp", 4, "ReSpool", "ReSpool (resp)",
       "Spools every SPOOLED game again, for example after their batch files\n"
       "were deleted. The games get their new places in random order.\n"},

      {"showp", 5, "ShowPlayers", "ShowPlayers (showp) [<number> | <name>]",
       "Without an argument, lists the players of the tourney. With a number, or\n"
       "with the beginning of a name, shows that player in detail: number, name,\n"
       "program, options, init string, directory, rank, points, Buchholz and\n"
       "Sonneborn-Berger.\n"},

      {"spool", 5, "Spool", "Spool [<item> [<number>]]",
       "Spools games: composes their WinBoard command lines and queues them for\n"
       "the runner, which plays them in the order they were spooled.\n"
       "    Spool              the next game\n"
       "    Spool 7            game 7\n"
       "    Spool -game 7      game 7 (without a number: the next game)\n"
       "    Spool -round       the games of the next round\n"
       "    Spool -round 3     the games of round 3\n"
       "    Spool -player 2    all games of player 2 (a number or a name)\n"
       "    Spool -all         all remaining games\n"},

      {"read", 4, "ReadPlayers", "ReadPlayers (readp) <player-file_path>",
       "Reads players from a player file into the list of available players.\n"
       "Without a file name the players are taken from WinBoard's own\n"
       "\"winboard.ini\", next to the WinBoard program; it is no player file, so\n"
       "never give its name as the file to read.\n"
       "A path with a '/' is written in quotes: ReadPlayers \"engines/all.txt\"\n"
       "This command must not be used with winboard.ini!\n"},

      {"replay", 6, "Replay", "Replay",
       "Spools again every READY game whose result is UNKNOWN, so that it is\n"
       "played once more.\n"},

      {"reset", 5, "Reset", "Reset",
       "Clears the whole tourney, and sets the variable-values to defaults.\n"
       "All players and games of the tourney are removed. When AutoSave is on,\n"
       "the tourney is saved first.\n"},

      {"save", 4, "Save", "Save [<file_path>]",
       "Saves the whole tourney to a tourney file: its variables, players, games\n"
       "and schedule (not the state of the runner). Without a file name the file\n"
       "\"tourney.ini\" in the current directory is written.\n"},

      {"writ", 4, "WritePlayers", "WritePlayers (wri) <player-file_path>",
       "Writes the list of available players into a player file. An existing\n"
       "file is overwritten.\n"
       "This command must not be used with winboard.ini!\n"},

      {"showg", 5, "ShowGames", "ShowGames (showg) [-all][options] ",
       "Lists all games, or the games that meet every option given:\n"
       "    -sta not|spo|rea          status NOTHING DONE, SPOOLED or READY\n"
       "    -res unk|whi|dra|bla      result unknown, white win, draw, black win\n"
       "    -ro <round>               round\n"
       "    -sub <subround>           subround\n"
       "    -pla <player>             games of the player (number or name)\n"
       "    -whi <player>             games where the player has white\n"
       "    -bla <player>             games where the player has black\n"
       "An option that follows a word is written in quotes, so that the minus\n"
       "sign is not read as a subtraction.\n"
       "Example: ShowGames -sta rea \"-pla\" 2\n"},

      {"run", 3, "Run", "Run [[<start_date>] <start_time>]",
       "Switches the runner on, which then plays the spooled games one after\n"
       "another. Without an argument it starts at once; with a time it starts\n"
       "then. The time is hh:mm:ss (minutes and seconds may be left out), the\n"
       "date dd.mm.yyyy. Run c clears the start time.\n"
       "Example: Run 24.12.2010 18:30\n"
       "With set Launcher slurm every board is a Slurm job step (srun, named\n"
       "quorvix-<tourney>-g<game>), started in the board's directory on its node;\n"
       "SlurmArgs is added to each srun line (set SlurmArgs \"--partition=engines\").\n"
       "The files directory must be shared by all nodes. When srun fails before\n"
       "the board has started, the game stays SPOOLED and the runner tries again\n"
       "after a growing pause; after 5 failures in a row it stops. Quit cancels\n"
       "the steps still playing (Quit wait waits for them). Launcher local (the\n"
       "default) starts boards on this machine.\n"},

      {"stop", 4, "Stop", "Stop [[<stop_date>] <stop_time>]",
       "Switches the runner off, at once or at the given time (hh:mm:ss, minutes\n"
       "and seconds may be left out) and date (dd.mm.yyyy). A game in progress is\n"
       "still played to its end. Stop c clears the stop time.\n"},

      {"get", 3, "Get", "Get <variable>",
       "Shows the current value of <variable>. Type 'Get' to see a list\n"
       "of available variable sets.\n"
       "    Get all, Get general, Get tourney, Get res (or tab), Get dt, Get dr\n"},

      {"set", 3, "Set", "Set <variable> <value>",
       "Sets the value of a variable: a setting (see Get general, Get dt, Get dr),\n"
       "a tourney variable (Get tourney) or a result table variable (Get res).\n"
       "Settings are kept in \"Quorvix.ini\" when the program ends.\n"
       "Examples: Set Rounds 9    Set fp \"games/\"    Set AutoSave on\n"
       "Set Type k makes the tourney a knockout: a bracket seeded by rating, then\n"
       "by the order the players were added; matches of SubRounds games, level\n"
       "matches go on with pairs of tie-break games, the top seeds get the byes.\n"},

      {"tab", 3, "Table", "Table [-[x]<option>] ... [<html-file>]",
       "Writes the result table as HTML, by default to \"table.htm\" in the files\n"
       "directory of the tourney. An option with a leading - switches a setting\n"
       "on, with -x off; the change stays for later tables. The options are:\n"
       "    sort, number, grid, gridp (grid shows points), comparison, rank,\n"
       "    bar, barg (bar as pictures), autosort, games\n"
       "    elo (Elo against the field with its 95% interval), los (likelihood of\n"
       "    superiority over the next row), ptnml (pairs of games; see Sprt)\n"
       "Example: Table -xgrid -barg \"results/table.htm\"\n"},

      {"tex", 3, "TextTable", "TextTable (tex) [-[x]<option>] ... [<txt-file>]",
       "Writes the result table as text, by default to the screen. An option\n"
       "with a leading - switches a setting on, with -x off; the change stays for\n"
       "later tables. The options are:\n"
       "    sort, number, grid, gridp (grid shows points), comparison, rank,\n"
       "    bar, autosort, games\n"
       "    elo (Elo against the field with its 95% interval), los (likelihood of\n"
       "    superiority over the next row), ptnml (pairs of games; see Sprt)\n"
       "Example: TextTable -xg -elo -los standings.txt\n"},

      {"vie", 3, "View", "View",
       "Starts WinBoard as a PGN viewer on the tourney's PGN file, with move time\n"
       "0, so that the last position of each game is shown.\n"},

      {"createrr", 8, "CreateRRGames", "CreateRRGames (createrr)",
       "Creates all games of a round-robin tourney. Add the players and set the\n"
       "tourney variables (type, rounds, subrounds) first.\n"},

      {"createg", 7, "CreateG", "CreateGauntletGames (createg)",
       "Like CreateRRGames, but creates games for a Gauntlet-type tourney.\n"
       "The argument names the player who meets all the others.\n"},

      {"qui", 3, "Quit", "Quit (q)",
       "Do you really need help for this?\n"
       "Quit (q) [wait | stop]\n"
       "Ends the program. While games are being played, Quit (or Quit stop)\n"
       "ends their boards at once and cancels their cluster steps (the games\n"
       "stay spooled and are played again later); Quit wait starts no new game\n"
       "and quits once the games in play are finished and collected.\n"},

      {"help", 4, "Help", "Help (h) <topic>",
       "Currently available topics:\n"
       "Quit\t\t\tCreateRRGames\tSet\t\t\t\tGet\n"
       "Available\t\tShowGames\t\tSpool\t\t\tReSpool\n"
       "Replay\t\t\tAddAllPlayers\tAddPlayer\t\tCreatePlayer\n"
       "RemovePlayer\tDeletePlayer\tForfeitPlayer\tGame\n"
       "Run\t\t\tStop\t\t\tLoad\t\t\tSave\n"
       "Reset\t\t\tGetAllResults\tRemoveGame\t\tShowPlayers\n"
       "ReadPlayers\tWritePlayers\tTable\t\t\tTextTable\n"
       "View\n"},

      {"createb", 7, "CreateBrackets", "CreateBrackets (createb) [-size <size>] [-down/-up]",
       "Builds the score brackets of the current round of a swiss tourney and\n"
       "shows them. -size sets the smallest bracket; -down and -up choose the\n"
       "direction in which players float between brackets.\n"},

      {"pair", 4, "Pair",
       "Pair [<bracket>] [<player1> <player2>] [-size <size>] [-time <seconds>]\n"
       "     [-down/-up]",
       "Pairs the current round of a swiss tourney and creates its games.\n"
       "    Pair                 pairs the whole round\n"
       "    Pair 2               pairs bracket 2 only\n"
       "    Pair 3 7             pairs players 3 and 7 with each other\n"
       "    -size <size>         smallest bracket size\n"
       "    -time <seconds>      time limit of the pairing search\n"
       "    -down, -up           direction in which players may float\n"
       "In a knockout (Set Type k) Pair creates round 1, then the tie-break pairs\n"
       "and the next round as the results call for them; the Runner does the\n"
       "same after every game.\n"},

      {"showb", 5, "ShowBrackets", "ShowBrackets (showb) [<bracket>]",
       "Shows the score brackets of the current round of a swiss tourney.\n"},

      {"exporttrf", 9, "ExportTrf", "ExportTrf <file_path>",
       "Writes the tourney as a FIDE tournament report file (TRF-16), the format\n"
       "other swiss pairing programs read: the name (012), a 001 line per player\n"
       "(pairing number, name, rating, points, rank, and for each round the\n"
       "opponent, colour w/b and result 1 0 = or - for no result yet; a bye as\n"
       "0000 - U), the rounds (XXR) and the first round's colour (XXC).\n"
       "A tourney with SubRounds above 1 can't be written.\n"},

      {"importtrf", 9, "ImportTrf", "ImportTrf <file_path>",
       "Replaces the tourney's players and games by those of a TRF-16 file and\n"
       "makes it a swiss tourney of the file's rounds (XXR), so that Pair goes on\n"
       "from where the file ends. Results 1 0 = + - (and W D L) and colours w b\n"
       "are read; a bye (opponent 0000) gives the points its letter says: U, F\n"
       "or + a full point, H half, Z none. Players named as in the player list\n"
       "get its engines. A file that does not read whole changes nothing.\n"},

      {"unsp", 4, "UnSpool", "Unspool",
       "Sets the status of every SPOOLED game back to NOTHING DONE, so that the\n"
       "runner does not start them.\n"},

      {"addg", 4, "AddGroup", "AddGroup <group>",
       "Adds every available player whose group includes the given word to the\n"
       "tourney, one by one. Several words may be given in quotes.\n"},

      {"hou", 3, "Housekeep", "Housekeep (hou)",
       "Runs the housekeeping tasks: halves the log file when it has grown too\n"
       "large, saves the tourney when AutoSave is on and pairs the next swiss\n"
       "round when AutoRun is on. The runner does this after every game, so it\n"
       "is normally never needed by hand.\n"},

      {"playe", 5, "Player", "Player <player> [<variable> <value>]",
       "Shows the variables of an available player, or sets one of them. The\n"
       "variables are name, directory, executable, init string, white options,\n"
       "black options and group, and for the player's engine in either colour:\n"
       "engineoptions (Hash=16,Threads=1), time, inc (seconds), mps, movetime\n"
       "(seconds), nodes and depth; an empty value leaves the tourney's.\n"
       "keepengine on keeps the engine running from one game of its place to\n"
       "the next instead of starting it for every game.\n"},

      {"addl", 4, "AddLog", "AddLog <log_file>",
       "Adds a log file. All output is written to every log file as well as to\n"
       "the screen.\n"},

      {"reml", 4, "RemoveLog", "RemoveLog (reml) <log_file>", "Removes a log file that was added with AddLog.\n"},

      {"ali", 3, "Alias", "Alias <alias_name> <alias_value>",
       "Defines an alias: from now on the alias name is replaced by its value in\n"
       "every command line. Alias alone lists all aliases. The name \"-All\" is\n"
       "reserved. The aliases are kept in the settings file.\n"
       "Example: Alias sg \"ShowGames -all\"\n"},

      {"unali", 5, "Unalias", "Unalias <alias_name>",
       "Removes an alias. The alias is replaced in the Unalias line itself as in\n"
       "any other line, so write the name in quotes: Unalias \"sg\".\n"
       "Unalias -All removes all aliases, the event aliases included.\n"},

      {"sprt", 4, "Sprt", "Sprt: Set SprtTest on, SprtElo0, SprtElo1, SprtAlpha, SprtBeta",
       "Tests a match of two players sequentially (SPRT). With SprtTest on and two\n"
       "players in the tourney, every result of player 1 against player 2 updates\n"
       "the log-likelihood ratio (LLR) of H1 (player 1 is SprtElo1 Elo stronger)\n"
       "against H0 (SprtElo0 stronger; decimals allowed, SprtElo0 below SprtElo1).\n"
       "Its bounds are ln(SprtBeta / (1 - SprtAlpha)) and ln((1 - SprtBeta) /\n"
       "SprtAlpha), the error rates being 0.05 by default. When the LLR reaches a\n"
       "bound the Runner says which hypothesis was accepted, starts no new game\n"
       "and raises EventSprtEnd ($SprtResult H0 or H1, $SprtLLR, $SprtGames).\n"
       "Games that come in pairs with colours reversed (SubRounds 2 or more) are\n"
       "tested by pairs. The tables show the LLR and its bounds below the\n"
       "standings; the option ptnml shows the pairs by their score.\n"
       "Example: Set SprtTest on   Set SprtElo1 5   Set SubRounds 2000\n"},

      {"http", 4, "Http", "Http: Set HttpPort <port>   Set HttpAddress <address>",
       "Serves a live view of the tourney to a web browser: the standings, the\n"
       "games in play (board, clocks, scores, moves), the last finished games with\n"
       "their PGN, and the SPRT as plots (/sprt); /api/standings, /api/games and\n"
       "/api/sprt answer JSON. HttpPort 0 (the default) is off. The server listens\n"
       "on HttpAddress, 127.0.0.1 by default; on any other address the pages need\n"
       "the token printed when the server starts (?token=...). Nothing served\n"
       "changes the tourney. The page reloads itself every 2 seconds.\n"
       "Example: Set HttpPort 8080   (then open http://127.0.0.1:8080/)\n"},

      {"openi", 5, "Openings",
       "Set OpeningFile <file>    Set OpeningPlies <n>\n"
       "Set OpeningShuffle on|off    Set OpeningSeed <n>",
       "Every spooled game starts from an opening of the opening file: one FEN or\n"
       "EPD position a line, or a PGN file (by its .pgn name or its first tag)\n"
       "whose games give their first OpeningPlies plies (0: all of them). Both\n"
       "games of a pair of players, one with each colour, play the same opening,\n"
       "and each pair takes the next one: in round robins and gauntlets the pairs\n"
       "are the colour-reversed games of two players, in swiss every round's\n"
       "games take new openings. OpeningShuffle on takes them in a random order\n"
       "fixed by OpeningSeed. A line that cannot be played is reported with its\n"
       "number and skipped; without a readable opening no game is spooled.\n"
       "Example: Set OpeningFile \"books/8moves.epd\"\n"
       "Set OpeningStart <n>: the first group of games takes the n-th opening of\n"
       "that order (1 at first, counted from 1; later groups go on from there).\n"
       "Set OpeningRepeat <n>: n games of two players play each opening (2 at\n"
       "first; 1 gives every game its own). Set OpeningColours swap|noswap: with\n"
       "swap (the default) those games are the two players' games of both\n"
       "colours, as the tourney alternates them; with noswap only games of the\n"
       "same white and black share an opening, so nobody plays one opening with\n"
       "both colours. Set EpdOut <file>: every finished game's final position is\n"
       "appended to the file, one EPD line a game (a relative name is taken from\n"
       "the directory the program started in).\n"},

      {"adju", 4, "Adjudication",
       "Set AdjudicateDrawMove <m>   Set AdjudicateDrawCount <n>\n"
       "Set AdjudicateDrawScore <cp>  Set AdjudicateWinCount <n>\n"
       "Set AdjudicateWinScore <cp>   Set AdjudicateMaxMoves <n>\n"
       "Set SyzygyPath <dirs>         Set SyzygyPieces <n>",
       "The board ends games early on the engines' own scores. A draw: after\n"
       "move AdjudicateDrawMove both engines' scores stay within\n"
       "AdjudicateDrawScore centipawns for AdjudicateDrawCount moves each. A win:\n"
       "both engines agree for AdjudicateWinCount moves each that one side is\n"
       "AdjudicateWinScore centipawns or more ahead. A draw after\n"
       "AdjudicateMaxMoves moves. A count of 0 switches its rule off; all are off\n"
       "at first. The game file's Termination tag says \"adjudication\", its last\n"
       "comment why. Get games shows these settings.\n"
       "Example: Set AdjudicateWinCount 4    Set AdjudicateWinScore 600\n"
       "With Syzygy endgame tables in SyzygyPath (directories separated by ':')\n"
       "a game ends as soon as a position of at most SyzygyPieces pieces (0: off)\n"
       "without castling rights is on the board: with the tables' result, the\n"
       "fifty-move rule counted in (a cursed win or a blessed loss is a draw).\n"
       "Tables that cannot be found are named in the game's debug file and the\n"
       "game goes on.\n"
       "Example: Set SyzygyPath \"/data/syzygy\"    Set SyzygyPieces 5\n"},

      {"timec", 5, "TimeControl",
       "Set time <seconds>   Set inc <seconds>   Set mps <moves>\n"
       "Set MoveTime <seconds>   Set SearchNodes <n>   Set SearchDepth <n>",
       "The tourney's clock: time and inc are seconds and take decimals (a\n"
       "2 s + 0.05 s game is Set time 2 and Set inc 0.05), mps moves per session.\n"
       "MoveTime (a setting) gives every move the same fixed time instead, and\n"
       "SearchNodes and SearchDepth limit every engine's searches (nodes reach\n"
       "UCI engines only; 0: no limit). For one engine alone give the board\n"
       "options in the player's options: /fNodes=N or /fDepth=N as white,\n"
       "/sNodes=N or /sDepth=N as black.\n"
       "Set PgnExtras on: each engine move's comment also gives the nodes, the\n"
       "nodes per second and the selective depth its engine reported:\n"
       "{+0.39/13 0.94s, n=123456, nps=131340, s=20}.\n"},

      {"swisss", 6, "SwissSystem", "set SwissSystem brackets|matching|bracketsonly",
       "Chooses how Pair (and AutoRun) pairs a swiss round.\n"
       "    brackets   (the default) score brackets paired one by one by a search\n"
       "               with floats between brackets, bounded by SwissPairTimeout;\n"
       "               a round the bracket rules can't pair (or that runs out of\n"
       "               time) is paired by matching, and Pair says so\n"
       "    bracketsonly  brackets without that: such a round stays unpaired\n"
       "    matching   the whole round as one weighted maximum matching: never a\n"
       "               repeated pairing and, where any pairing allows it, no\n"
       "               absolute colour conflict; then the smallest summed score\n"
       "               difference; then the smallest sum of squared differences\n"
       "               beyond a point (floaters meet the next score group, not\n"
       "               one far below); then the fewest pairs of different\n"
       "               scores; then the most colour wishes met; then top half against\n"
       "               bottom half of each score group, by rating. No time limit,\n"
       "               and the same state always gives the same pairing. The\n"
       "               -size, -time, -down and -up options of Pair belong to\n"
       "               brackets and are not used.\n"
       "A colour wish comes from the games played: the colour difference, else\n"
       "the other colour than last time; it is absolute beyond a difference of\n"
       "one or after two games of the same colour in a row. In the last round\n"
       "two players above half their possible points may meet against it.\n"
       "Byes (matching only, odd number of players): the lowest-ranked player\n"
       "(points, then rating, then number) who has had no bye and without whom\n"
       "the rest can be paired gets it. A bye is a game against player 0 named\n"
       "BYE, READY at once and scored 1-0 (a full point), one per subround. It\n"
       "is never spooled, has no colour, and adds nothing to the Buchholz or\n"
       "Sonneborn-Berger of the player who got it; the point itself counts in\n"
       "his score like any other, so also in his opponents' Buchholz. Tables\n"
       "show it as +BYE.\n"},

      {"prog", 4, "Progress", "Progress (prog)",
       "Shows how the tourney is getting on: whether the runner is on and its\n"
       "start and stop times, every game being played with its players, the\n"
       "time since it started and the plies played so far, how many games are\n"
       "READY, SPOOLED and NOTHING DONE, and an estimate of the time left from\n"
       "the games played so far. The runner plays up to Concurrency games at\n"
       "once (set Concurrency 2); GameStartWait and GameEndWait are its pauses\n"
       "in milliseconds after a game starts and after it ends.\n"},

      {"timem", 5, "TimeMargin", "Set TimeMargin <ms>",
       "How far past zero on its clock (in milliseconds, 0 to 60000; 50 at first)\n"
       "an engine's move still counts; a move later than that loses on time. The\n"
       "margin covers the pipes and the scheduler: a move made within it leaves\n"
       "the clock at zero. Games take the margin when they are spooled (the\n"
       "board option /timeMargin).\n"
       "Example: Set TimeMargin 200\n"},

      {"affin", 5, "Affinity", "Set Affinity on|off",
       "With Affinity on, each place of the runner (each of the Concurrency games\n"
       "at once) has CPUs of its own: the CPUs the program may use are dealt out\n"
       "round robin to the places, and the board pins both engines of its game to\n"
       "its place's CPUs, so two games in parallel never share one while there are\n"
       "enough. The board's debug file says to which CPUs each engine was pinned.\n"
       "Boards started by Slurm are left to Slurm's own binding.\n"
       "Example: Set Concurrency 2   Set Affinity on\n"},
  };
  // Returned by reference, so a lookup copies none of the pages. The table is const and lives
  // until the program ends, so references to its rows stay valid after the caller's loop.
  return topics;
}

}  // namespace console
