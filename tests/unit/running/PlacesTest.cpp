// The Runner's places: which place a game starts in, the directories their
// boards run in, and the end waits kept as the Concurrency changes.
#include <gtest/gtest.h>

#include <set>

#include "running/Places.h"

using namespace running;

namespace {

Places::Held HeldAre(std::set<int> slots) {
  return [slots](int slot) { return slots.count(slot) > 0; };
}

TEST(PlacesTest, AGameStartsInTheFirstPlaceNoGameHoldsWhoseEndWaitIsOver) {
  Places places;
  places.Resize(3);
  EXPECT_EQ(places.FreeSlot(3, 100, HeldAre({})), 0);
  EXPECT_EQ(places.FreeSlot(3, 100, HeldAre({0})), 1);
  places.WaitUntil(1, 500);
  EXPECT_EQ(places.FreeSlot(3, 100, HeldAre({0})), 2) << "place 1 still waits";
  EXPECT_EQ(places.FreeSlot(3, 500, HeldAre({0})), 1) << "its wait is over";
  // With no place free: when the first place that only waits is free.
  places.WaitUntil(2, 300);
  EXPECT_EQ(places.FreeSlot(3, 100, HeldAre({0})), -1);
  EXPECT_EQ(places.EarliestFree(3, HeldAre({0})), 300);
  EXPECT_EQ(places.EarliestFree(3, HeldAre({0, 2})), 500);
  EXPECT_EQ(places.EarliestFree(3, HeldAre({0, 1, 2})), 0) << "every place is held";
  // A board that ends frees its place no earlier than its end wait says.
  places.FreeBy(1, 200);
  EXPECT_EQ(places.EarliestFree(3, HeldAre({0, 2})), 500);
  places.FreeBy(1, 700);
  EXPECT_EQ(places.EarliestFree(3, HeldAre({0, 2})), 700);
}

TEST(PlacesTest, EndWaitsOutliveAChangeOfConcurrency) {
  Places places;
  places.Resize(4);
  places.WaitUntil(3, 900);
  // Lowered to 2 and raised again: place 3 still waits.
  places.Resize(2);
  places.Resize(4);
  EXPECT_EQ(places.FreeSlot(4, 100, HeldAre({0, 1, 2})), -1);
  EXPECT_EQ(places.FreeSlot(4, 900, HeldAre({0, 1, 2})), 3);
  // A game closing in a place beyond the room made (the Concurrency was
  // lowered while it played) keeps its wait for when the place comes back.
  places.WaitUntil(6, 400);
  places.FreeBy(7, 250);
  EXPECT_EQ(places.FreeSlot(5, 100, HeldAre({0, 1, 2, 3})), 4) << "a place never used is free";
  places.Resize(8);
  EXPECT_EQ(places.FreeSlot(8, 300, HeldAre({0, 1, 2, 3, 4, 5})), 7);
  EXPECT_EQ(places.FreeSlot(8, 300, HeldAre({0, 1, 2, 3, 4, 5, 7})), -1);
  EXPECT_EQ(places.EarliestFree(8, HeldAre({0, 1, 2, 3, 4, 5, 7})), 400);
  // A board of an earlier run in a directory no place uses holds none, and
  // its end changes no place's wait.
  places.WaitUntil(-1, 5000);
  places.FreeBy(-1, 5000);
  EXPECT_EQ(places.EarliestFree(8, HeldAre({0, 1, 2, 3, 4, 5, 7})), 400);
  EXPECT_EQ(places.FreeSlot(8, 300, HeldAre({})), 0);
}

TEST(PlacesTest, EachPlaceHasADirectoryAndABoardFoundThereIsGivenItsPlace) {
  EXPECT_EQ(Places::Directory(0, 1), "");
  EXPECT_EQ(Places::Directory(0, 2), "slot1/");
  EXPECT_EQ(Places::Directory(11, 12), "slot12/");
  EXPECT_EQ(Places::DirectoryNumbered(0), "");
  EXPECT_EQ(Places::DirectoryNumbered(Places::kMost), "slot64/");
  for (int concurrency : {1, 2, 5, Places::kMost})
    for (int slot = 0; slot < concurrency; ++slot) {
      const int number = concurrency > 1 ? slot + 1 : 0;
      EXPECT_EQ(Places::Directory(slot, concurrency), Places::DirectoryNumbered(number));
      EXPECT_EQ(Places::SlotOfDirectory(number, concurrency), slot) << concurrency << " " << slot;
    }
  // Boards left where the places were laid out otherwise take no place.
  struct Case {
    int number, concurrency, slot;
  } cases[] = {{0, 2, -1}, {1, 1, -1}, {3, 2, -1}, {3, 3, 2}, {Places::kMost, 4, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(Places::SlotOfDirectory(c.number, c.concurrency), c.slot) << c.number << " with " << c.concurrency;
}

}  // namespace
