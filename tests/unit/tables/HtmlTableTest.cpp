/*
 * Renders small tourneys as an HTML results page and compares the markup with what is expected,
 * once as a whole page and otherwise by fragments. Each test fills the tourney, and where needed
 * the table options and settings, before it calls Html(), because the page shows their state at
 * that moment. The fixture gives the shared settings fixed values and puts the old ones back
 * afterwards. Rendering can also write the bar's pictures beside the page; three tests cover when
 * that happens and what the files then hold.
 */
#include "TableFixture.h"

#include "settings/Settings.h"
#include "tables/Pictures.h"
#include "text/Product.h"

using namespace text;
using namespace settings;
using namespace tourney;
using namespace tables;

namespace {

using R = ResultTable;

class HtmlTableTest : public TableFixture {
 protected:
  // An empty PicsDir makes the page name its pictures without a path and has them written beside
  // it. The fixed computer name keeps the expected page the same on each machine.
  HtmlTableTest() {
    settings_.PicsDir.clear();
    settings_.Computer = "Test box";
  }
  // Settings is one object for the whole process, so values left changed would reach the tests
  // that run after this one.
  ~HtmlTableTest() override {
    settings_.PicsDir = savedPicsDir_;
    settings_.Computer = savedComputer_;
  }

  Settings& settings_ = Settings::Instance();
  // Member initialisers run before the constructor's body, so these copies hold the values from
  // before it changes them.
  const std::string savedPicsDir_ = Settings::Instance().PicsDir;
  const std::string savedComputer_ = Settings::Instance().Computer;
};

TEST_F(HtmlTableTest, WholePageOfARoundRobin) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  // The angle brackets check that the name is escaped in both places it appears, the title and the
  // heading.
  tourney_.Name = "Club <Final>";
  tourney_.Hashtables = "64 MB";
  tourney_.Tablebases = "none";
  // In seconds: 125 is shown as 2 min 5 sec.
  tourney_.Time = 125;
  tourney_.Inc = 2;
  tourney_.Mps = 40;
  tourney_.Ponder = true;
  AddPlayers({"Ann", "Bob"});
  AddGame(1, 2, 1, GameResult::DRAW);
  table_.Comparison = false;
  // Without the graphic the bar is drawn with coloured characters instead of pictures, so this
  // page names no image files.
  table_.BarGraphic = false;

  const std::string footer =
      std::string("<hr><p><font color=\"#000000\" size=\"2\">This tourney was arranged with </font>") +
      "<a href=\"https://quorvix.example/\"><font size=\"2\">Quorvix " + kVersion + "</font></a></p></body>\n</html>\n";
  // The bar for half a point: the opening mark, then a backslash for the half.
  const std::string bar = "<p align=\"center\"><font color=\"#0000FF\">|</font><font color=\"#FF0000\">\\</font></p>";
  // Comparing the whole page also pins its blanks and line breaks. Both players have 0.5 out of 1
  // and so share rank 1, while their numbers stay 1 and 2.
  EXPECT_EQ(Html(),
            "<html>\n\n<head>\n"
            "<meta http-equiv=\"Content-Type\"\ncontent=\"text/html; charset=iso-8859-1\">\n"
            "<title>Club &lt;Final&gt;</title>\n\n<body>\n"
            "<p><font size=\"6\">Club &lt;Final&gt;</font></p>"
            "<p>Computer: Test box<br>\n"
            "Hashtables: 64 MB<br>\n"
            "Tablebases: none<br>\n"
            "Time control: 2 min 5 sec with 2 sec increment for 40 moves<br>Ponder: On</p>"
            "<table border=\"1\">\n"
            "        <td>Rank</td>\n"
            "        <td>Number</td>\n"
            "        <td>Name</td>\n"
            "        <td><center>1</center></td>\n"
            "        <td><center>2</center></td>\n"
            "        <td>Points</td>\n"
            "    <tr>\n"
            "        <td><p align=\"center\">1.</p></td>\n"
            "        <td><p align=\"center\">1.</p></td>\n"
            "        <td><p align=\"left\">Ann</p></td>\n"
            "        <td>X</td>\n"
            "        <td>=</td>\n"
            "        <td><p align=\"center\">0.5 / 1</p></td>\n"
            "        <td>" +
                bar +
                "</td>\n"
                "    </tr>\n"
                "    <tr>\n"
                "        <td><p align=\"center\">1.</p></td>\n"
                "        <td><p align=\"center\">2.</p></td>\n"
                "        <td><p align=\"left\">Bob</p></td>\n"
                "        <td>=</td>\n"
                "        <td>X</td>\n"
                "        <td><p align=\"center\">0.5 / 1</p></td>\n"
                "        <td>" +
                bar +
                "</td>\n"
                "    </tr>\n"
                "</table>\n</font>\n" +
                footer);
}

TEST_F(HtmlTableTest, TimeControlVariants) {
  AddPlayers({"Ann", "Bob"});
  struct Case {
    double time, inc;
    int mps;
    const char* line;
  };
  // Seconds are left out when they are zero (300 is 5 min), but minutes are not (30 is 0 min 30
  // sec). Fractions are kept, as 62.5 shows, and 0 moves means the whole game.
  const Case cases[] = {
      {300, 0, 0, "Time control: 5 min for the whole game.<br>"},
      {60, 0, 40, "Time control: 1 min for 40 moves<br>"},
      {30, 1, 0, "Time control: 0 min 30 sec with 1 sec increment for the whole game.<br>"},
      {62.5, 0.05, 0, "Time control: 1 min 2.5 sec with 0.05 sec increment for the whole game.<br>"},
  };
  for (const Case& c : cases) {
    tourney_.Time = c.time;
    tourney_.Inc = c.inc;
    tourney_.Mps = c.mps;
    EXPECT_NE(Html().find(c.line), std::string::npos) << c.line;
  }
}

TEST_F(HtmlTableTest, PictureBarBesideThePage) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  AddPlayers({"Ann", "Bob", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal"});
  // Ann: six wins and a draw, 6.5 points.
  for (int opponent = 2; opponent <= 7; ++opponent) AddGame(1, opponent, 1, GameResult::WHITE_WIN);
  AddGame(8, 1, 1, GameResult::DRAW);

  const std::string page = Html();
  const std::string breakMark = "<img src=\"break.gif\">";
  const std::string full = "<img src=\"full.gif\">";
  // A mark opens the bar and another follows each five full points: 6.5 gives a mark, five full
  // pictures, a mark, one full and one half.
  EXPECT_NE(page.find(breakMark + full + full + full + full + full + breakMark + full + "<img src=\"half.gif\"></p>"),
            std::string::npos);
  // Html() above has written the pictures. Each must equal both the file in the source tree and
  // the bytes built into the program, so a picture changed in only one of these places fails here.
  for (const Picture& picture : Pictures::All()) {
    const std::string beside = ReadFile(Path(picture.name));
    const std::string shipped = ReadFile(std::string(QUORVIX_SOURCE_DIR) + "/tables/pics/" + picture.name);
    EXPECT_EQ(beside, shipped) << picture.name;
    // The size is passed because the picture data may contain zero bytes, where a plain C string
    // would end.
    EXPECT_EQ(beside, std::string(reinterpret_cast<const char*>(picture.bytes), picture.size));
  }
}

TEST_F(HtmlTableTest, PicturesDirectoryIsUsedAndNothingIsWritten) {
  settings_.PicsDir = "../pics/";
  AddPlayers({"Ann", "Bob"});
  // The directory is put straight before the file name, so the setting carries its own closing
  // slash. The bar has its opening mark even though no game was played.
  EXPECT_NE(Html().find("<img src=\"../pics/break.gif\">"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Path("break.gif")));
}

TEST_F(HtmlTableTest, ExistingPicturesAreKept) {
  settings_.PicsDir.clear();
  AddPlayers({"Ann", "Bob"});
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // page is rendered.
  std::ofstream(Path("full.gif")) << "mine";
  Html();
  EXPECT_EQ(ReadFile(Path("full.gif")), "mine");
  // The check is made for each picture: the missing ones are still written next to the one that
  // was kept.
  EXPECT_TRUE(std::filesystem::exists(Path("half.gif")));
}

TEST_F(HtmlTableTest, SwissAndGauntletCells) {
  tourney_.Type = TourneyType::SWISS;
  tourney_.Rounds = 1;
  AddPlayers({"Ann", "Bob"});
  AddGame(1, 2, 1, GameResult::UNKNOWN);
  OnlyOptions({&R::Grid, &R::Comparison, &R::TotalPoints});
  const std::string swiss = Html();
  EXPECT_NE(swiss.find("        <td>Buch</td>\n        <td>S-B</td>\n"), std::string::npos);
  // The star marks a game without a result, W the white side and 02 the opponent's number. The
  // totals that depend on it carry the star too.
  EXPECT_NE(swiss.find("        <td>*W02</td>\n"
                       "        <td><p align=\"center\">*0.0</p></td>\n"
                       "        <td><p align=\"center\">*0.0</p></td>\n"
                       "        <td><p align=\"center\">*0.0</p></td>\n"),
            std::string::npos);

  tourney_.Type = TourneyType::GAUNTLET;
  // The same game now counts as Bob's win, which gives Ann 0 / 1 in the heading and Bob 1.0 and
  // 100% in the table.
  tourney_.Games.back()->Result = GameResult::BLACK_WIN;
  const std::string gauntlet = Html();
  EXPECT_NE(gauntlet.find("<p>Ann playing 1 game against each other engine.\n"
                          "Score: 0 / 1 (0%)</p><table border=\"1\">\n"),
            std::string::npos);
  // Name cells end in the name and a closing tag, so this finds a row for Ann but not the heading,
  // where her name is followed by more text.
  EXPECT_EQ(gauntlet.find("Ann</p>"), std::string::npos);
  EXPECT_NE(gauntlet.find("        <td>1</td>\n"
                          "        <td><p align=\"center\">1.0 100%</p></td>\n"),
            std::string::npos);
}

}  // namespace
