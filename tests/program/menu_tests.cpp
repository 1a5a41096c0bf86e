// The pull-down menus: press, drag and release on the emblem, and what each item does.
#include <gtest/gtest.h>

#include "tests/support/scenario.h"

namespace {

using geometry::ItemY;
using geometry::kBoxY;
using geometry::kEmblemX;
using geometry::kEmblemY;
using geometry::kItemX;
using geometry::kLeftBoxX;
using scenario::ArmedGame;
using scenario::Mouse;
using scenario::Session;
using scenario::Snapshot;

// "ソート", "終  了"
const std::string kSort = "\x83\x5C\x81\x5B\x83\x67";
// Both labels are six bytes and so six cells, which is why the tests read six columns; here the
// middle two are single-byte blanks.
const std::string kQuit = "\x8F\x49\x20\x20\x97\xB9";

// Two points of the box in colour 0. ExpectClosed wants colour 15 at both, so they tell an open
// menu from a closed one, for the File and the Special menu alike.
bool MenuBoxDrawn(const Snapshot& s) {
  return s.Pixel(16, 18) == 0 && s.Pixel(80, 50) == 0;
}

// The area the menus use, back to the desktop colour, and the emblem in its normal form.
void ExpectClosed(const Snapshot& s, const char* what) {
  // The assertion leaves this helper at the first wrong pixel, so a menu left open gives one
  // message and not thousands. The calling test still goes on.
  for (int y = 18; y <= 200; ++y) {
    for (int x = 0; x <= 200; ++x) {
      ASSERT_EQ(s.Pixel(x, y), 15) << what << ": (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(s.Pixel(17, 1), 7) << what;
  // Five text rows, enough for the five items of the Special menu; the File menu fills only the
  // first two.
  for (int row = 3; row <= 7; ++row) {
    EXPECT_EQ(s.text.Read(row, 4, 6), "      ") << what;
  }
}

TEST(FileMenu, AQuickClickOpensAndClosesItWithNoEffect) {
  Session run;
  run.SnapAt({2, 3, 6}).Play(Mouse().Click(kEmblemX, kEmblemY).Move(300, 300, 4).Quit());
  EXPECT_TRUE(MenuBoxDrawn(run.At(2)));
  EXPECT_EQ(run.At(2).Pixel(17, 1), 0) << "the emblem highlighted";
  EXPECT_EQ(run.At(2).text.Read(3, 4, 6), kSort);
  EXPECT_EQ(run.At(2).text.Read(4, 4, 6), kQuit);
  EXPECT_FALSE(run.At(2).pointerVisible);
  ExpectClosed(run.At(3), "after the click");
  ExpectClosed(run.At(6), "later passes");
  // The cell that closing leaves behind, not the one under the pointer: the column is also 5 after
  // releases at other places, as the test of releases outside the items shows.
  EXPECT_EQ(run.At(3).state.cursorCol, 5);
  EXPECT_EQ(run.At(3).state.cursorRow, -9);
  EXPECT_TRUE(run.At(3).pointerVisible);
  EXPECT_EQ(run.At(6).state.shuffleRequest, 0);
  EXPECT_EQ(run.At(6).state.gameActive, 0);
  EXPECT_EQ(run.Beeps(), 0);
}

TEST(FileMenu, TheInvertedBarAndWhiteTextFollowThePointer) {
  Session run;
  Mouse m;
  // One entry answers one poll, and a snapshot at poll n shows what the first n - 1 entries led
  // to. So snapshot 3 has item 1 under the pointer, 4 has item 2, 5 has the pointer off the box
  // with the button still down, and 6 follows the release.
  m.Hold(kEmblemX, kEmblemY).Hold(kItemX, ItemY(1)).Hold(kItemX, ItemY(2)).Hold(150, 100);
  m.Move(150, 100, 2).Quit();
  run.SnapAt({3, 4, 5, 6}).Play(m);

  const Snapshot& first = run.At(3);
  EXPECT_EQ(first.text.At(3, 4).colour, 7);
  EXPECT_EQ(first.text.At(4, 4).colour, 0);
  EXPECT_EQ(first.Pixel(17, 32), 0) << "bar 1 starts at (17, 32)";
  EXPECT_EQ(first.Pixel(79, 47), 0);
  EXPECT_EQ(first.Pixel(40, 48), 7) << "bar 2 covers the last row of bar 1";
  EXPECT_EQ(first.Pixel(40, 56), 7);
  EXPECT_FALSE(first.pointerVisible);

  const Snapshot& second = run.At(4);
  EXPECT_EQ(second.text.At(3, 4).colour, 0);
  EXPECT_EQ(second.text.At(4, 4).colour, 7);
  EXPECT_EQ(second.Pixel(40, 40), 7);
  EXPECT_EQ(second.Pixel(40, 48), 0);
  // Bar 2 runs from y = 48 to 64, which is 17 pixel rows, one more than the 16 of text row 4. Bar
  // 1 is as tall, so the two share y = 48.
  EXPECT_EQ(second.Pixel(40, 64), 0);
  EXPECT_EQ(second.Pixel(40, 65), 7);
  EXPECT_EQ(second.text.Read(4, 4, 6), kQuit);

  const Snapshot& off = run.At(5);
  EXPECT_TRUE(MenuBoxDrawn(off));
  EXPECT_EQ(off.text.At(3, 4).colour, 0);
  EXPECT_EQ(off.text.At(4, 4).colour, 0);
  EXPECT_EQ(off.Pixel(40, 40), 7);
  EXPECT_EQ(off.Pixel(40, 56), 7);
  EXPECT_TRUE(off.pointerVisible) << "shown again outside the hidden cells";

  ExpectClosed(run.At(6), "released off the box");
  EXPECT_EQ(run.Beeps(), 0);
  EXPECT_EQ(run.At(6).state.gameActive, 0);
}

TEST(FileMenu, ReleasesOutsideTheItemsDoNothingAndDoNotReopen) {
  struct Case {
    const char* what;
    int x;
    int y;
  };
  // x = 79 is still painted as part of the bar, yet a release there chooses nothing: the area that
  // counts is narrower than the highlight.
  const Case cases[] = {
      {"below the items, inside the box", kItemX, 72},
      {"right of the items, inside the box", 79, ItemY(1)},
      {"outside the box", 150, 100},
      {"on the emblem", kEmblemX, kEmblemY},
      {"on the board", 326, 200},
  };
  for (const Case& c : cases) {
    Session run;
    Mouse m = Mouse().Hold(kEmblemX, kEmblemY).Hold(kItemX, ItemY(1)).Hold(c.x, c.y);
    m.Move(c.x, c.y, 4).Quit();
    // Snapshot 5 comes right after the release, and 8 after three more passes with the pointer
    // resting at the same point, so a menu that reopened, above all on the emblem, would be
    // caught.
    run.SnapAt({5, 8}).Play(m);
    ExpectClosed(run.At(5), c.what);
    ExpectClosed(run.At(8), c.what);
    EXPECT_EQ(run.At(8).state.cursorCol, 5) << c.what;
    EXPECT_EQ(run.At(8).state.gameActive, 0) << c.what;
    EXPECT_EQ(run.At(8).state.blankRow, 4) << c.what << ": nothing slides";
    EXPECT_EQ(run.Beeps(), 0) << c.what;
    EXPECT_EQ(run.status, 0) << c.what;
  }
}

TEST(FileMenu, SortStartsAShuffleThatBeepsAndResetsTheClockLine) {
  Session run;
  run.host.clock = 360000;
  run.host.onPoll = [](host::MemoryHost& h) {
    if (h.polls == 6) {
      // 1200 hundredths are 12 seconds, hence the "00:12" that the clock line shows before the
      // menu opens.
      h.clock = 360000 + 1200;
    }
  };
  Mouse m = ArmedGame(run).Click(300, 140).Move(300, 300, 2);
  // The poll that is answered with the press on the emblem; its snapshot still shows the state
  // before the menu. The release on the item answers poll open + 2.
  const int open = m.Length() + 1;
  m.Hold(kEmblemX, kEmblemY).Hold(kItemX, ItemY(1)).Move(kItemX, ItemY(1)).Move(300, 300, 3);
  run.SnapAt({open, open + 3, open + 5}).Play(m.Quit());
  EXPECT_EQ(run.At(open).ClockLine(), "Time : 00:12");
  EXPECT_EQ(run.At(open).state.clockRunning, 1);
  // The shuffle starts on the pass of the release, with its beep.
  EXPECT_EQ(run.host.beeps.size(), 3U);
  EXPECT_EQ(run.host.beeps.back(), open + 2);
  EXPECT_EQ(run.At(open + 5).ClockLine(), "Time : 00:00");
  EXPECT_EQ(run.At(open + 5).state.clockRunning, 0);
  EXPECT_EQ(run.At(open + 5).state.gameActive, 1);
  EXPECT_EQ(run.At(open + 5).state.shuffleRequest, 0);
  ExpectClosed(run.At(open + 3), "after choosing the shuffle");
}

TEST(FileMenu, QuitBeepsClearsTheScreenAndEndsWithStatusZero) {
  Session run;
  // The script has no right-button entry to end it, so stopping at poll 3, the release, can only
  // come from the menu item.
  run.Play(Mouse().Hold(kEmblemX, kEmblemY).Hold(kItemX, ItemY(2)).Move(kItemX, ItemY(2)));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.host.polls, 3);
  EXPECT_EQ(run.host.beeps, (std::vector<int>{3}));
  EXPECT_EQ(run.machine->graphics.At(320, 200), 0);
  EXPECT_EQ(run.machine->text.Read(3, 1, 80), std::string(80, ' '));
  EXPECT_EQ(run.machine->text.Colour(), 7);
  EXPECT_FALSE(run.host.pointerVisible);
}

TEST(FileMenu, ClosingRestoresTheDesktopWhateverWasDrawnThere) {
  Session run;
  run.host.onPoll = [&](host::MemoryHost& h) {
    if (h.polls == 2) {
      // Drawn while the menu is open, and reaching across the edge of the area the menu restores.
      // Closing must paint colour 15 up to x = 200 whatever is there and leave x = 201 alone.
      run.machine->graphics.FillBox(100, 100, 250, 250, 3);
    }
  };
  run.SnapAt({4}).Play(Mouse().Hold(kEmblemX, kEmblemY, 2).Move(150, 150, 3).Quit());
  ExpectClosed(run.At(4), "after a stray drawing");
  EXPECT_EQ(run.At(4).Pixel(201, 150), 3) << "outside the fixed rectangle nothing is touched";
}

TEST(FileMenu, TheRightButtonEndsTheProgramInsideIt) {
  Session run;
  // Buttons 3 is left and right together: the left is still held on item 1, so the program ends
  // without the item being chosen, and no beep sounds.
  run.Play(Mouse().Hold(kEmblemX, kEmblemY).Hold(kItemX, ItemY(1)).Add(kItemX, ItemY(1), 3, 1));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.host.polls, 3);
  EXPECT_EQ(run.Beeps(), 0);
  EXPECT_FALSE(run.host.pointerVisible);
}

TEST(FileMenu, KeysTypedWhileItIsOpenWaitForTheMainLoop) {
  Session run;
  run.host.keys.insert({2, "\x1B"});
  size_t waiting = 0;
  run.host.onPoll = [&](host::MemoryHost& h) {
    // Poll 4 is the one answered with the release, so this counts the keys while the menu is still
    // open.
    if (h.polls == 4) {
      waiting = run.machine->keys.Size();
    }
  };
  // Ten entries follow the menu and none presses the right button, so an end at poll 4 must come
  // from the Escape key.
  run.Play(Mouse().Hold(kEmblemX, kEmblemY, 3).Move(150, 150, 10));
  EXPECT_EQ(waiting, 1U) << "the menu reads no keys";
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.host.polls, 4) << "Escape ends the program on the first pass after the menu";
}

// A shuffle from the left title-bar box, running from poll 1, with the pointer resting below.
Mouse Shuffling(int polls) {
  // Starting the shuffle gives one beep, which the beep counts in the tests below include.
  return Mouse().Click(kLeftBoxX, kBoxY).Move(300, 300, polls);
}

// Opens the Special menu, drags to (x, y) and releases there.
void Choose(Mouse& m, int x, int y) {
  // Seven entries: press, two drags, release and three passes at rest. The drag crosses item 1
  // first, so a menu that took the first item touched, and not the one under the release, would
  // fail.
  m.Hold(kEmblemX, kEmblemY).Hold(kItemX, ItemY(1)).Hold(x, y).Move(x, y).Move(300, 300, 3);
}

TEST(SpecialMenu, EverySpeedItemBeepsAndSetsTheDelay) {
  struct Step {
    int item;
    int delay;
  };
  // Pairs of item and resulting delay. Item 4 comes again at the end to show that the shuffle can
  // be slowed after running at full speed.
  const Step steps[] = {{4, 5}, {2, 1}, {3, 3}, {1, 0}, {4, 5}};
  Session run;
  Mouse m = Shuffling(3);
  std::vector<int> after;
  for (const Step& s : steps) {
    Choose(m, kItemX, ItemY(s.item));
    after.push_back(m.Length());
    run.SnapAt({m.Length()});
  }
  // A key stops the shuffle once the last snapshot has been taken.
  run.host.keys.insert({m.Length() + 1, "q"});
  run.Play(m.Move(300, 300, 3).Quit());
  for (size_t i = 0; i < after.size(); ++i) {
    const Snapshot& s = run.At(after[i]);
    EXPECT_EQ(s.state.shuffleDelay, steps[i].delay) << "item " << steps[i].item;
    // The shuffle's own beep plus one for each choice so far: after the first step, i = 0, that
    // makes 2.
    EXPECT_EQ(s.beeps, 2 + static_cast<int>(i)) << "item " << steps[i].item;
    ExpectClosed(s, "after a speed");
    EXPECT_EQ(s.state.gameActive, 1);
  }
  // The pause after each step follows the speed: 1001 counts of 50 µs at "高  速", 5001 at
  // "低  速"; "超高速" pauses for nothing.
  std::set<long> pauses;
  // A delay of d pauses for 1000 * d + 1 counts, so delays 1, 3 and 5 give 50,050, 150,050 and
  // 250,050 µs. The set drops repeats, and delay 0 adds no entry.
  for (auto p : run.host.pauses) {
    pauses.insert(static_cast<long>(p.count()));
  }
  EXPECT_EQ(pauses, (std::set<long>{1001 * 50, 3001 * 50, 5001 * 50}));
}

TEST(SpecialMenu, StopStopsTheShuffleWithABeepAndLeavesTheBoardScrambled) {
  Session run;
  Mouse m = Shuffling(30);
  Choose(m, kItemX, ItemY(5));
  const int stopped = m.Length();
  run.SnapAt({stopped, stopped + 4}).Play(m.Move(300, 300, 4).Quit());
  const Snapshot& s = run.At(stopped);
  EXPECT_EQ(s.beeps, 2);
  EXPECT_EQ(s.state.shuffleRequest, 0);
  // gameActive is 1 while the shuffle runs and stays 1 after the stop, so it cannot show that the
  // shuffle has ended; the tiles, unchanged four polls later, do.
  EXPECT_EQ(s.state.gameActive, 1);
  EXPECT_EQ(s.ClockLine(), "Time : 00:00");
  EXPECT_EQ(s.state.tileLabel, run.At(stopped + 4).state.tileLabel) << "no more moves";
  ExpectClosed(s, "after the stop");
}

TEST(SpecialMenu, ReleasingOutsideTheItemsKeepsTheSpeedWithoutABeep) {
  struct Case {
    const char* what;
    int x;
    int y;
  };
  const Case cases[] = {
      {"on the emblem", kEmblemX, kEmblemY},
      {"below the items, inside the box", kItemX, 120},
      {"outside the box", 150, 150},
  };
  for (const Case& c : cases) {
    Session run;
    Mouse m = Shuffling(3);
    // The low speed is set first because a shuffle starts with delay 0: from there, a release that
    // wrongly reset the speed would look the same as one that kept it.
    Choose(m, kItemX, ItemY(4));
    Choose(m, c.x, c.y);
    const int closed = m.Length();
    run.SnapAt({closed, closed + 3}).Play(m.Move(300, 300, 3).Quit());
    EXPECT_EQ(run.At(closed).state.shuffleDelay, 5) << c.what;
    // One beep for the start and one for the low speed; the release outside the items adds none.
    EXPECT_EQ(run.At(closed).beeps, 2) << c.what;
    ExpectClosed(run.At(closed + 3), c.what);
    EXPECT_EQ(run.At(closed + 3).state.gameActive, 1) << c.what;
  }
}

TEST(SpecialMenu, TheNextShuffleStartsAtTheFastestSpeed) {
  Session run;
  Mouse m = Shuffling(3);
  Choose(m, kItemX, ItemY(4));
  const int slow = m.Length();
  // Stops the slow shuffle, so that the click that follows starts a new one.
  run.host.keys.insert({slow + 1, "s"});
  m.Move(300, 300, 2).Click(kLeftBoxX, kBoxY).Move(300, 300, 5);
  const int next = m.Length();
  size_t pausesBefore = 0;
  run.host.onPoll = [&](host::MemoryHost& h) {
    // By this poll the new shuffle has been started by the click at slow + 3, so each pause
    // counted later would belong to it.
    if (h.polls == slow + 4) {
      pausesBefore = h.pauses.size();
    }
  };
  run.SnapAt({slow, next}).Play(m.Quit());
  EXPECT_EQ(run.At(slow).state.shuffleDelay, 5);
  EXPECT_EQ(run.At(next).state.shuffleDelay, 0);
  // Proves that the slow shuffle did pause; with no pauses at all, the next comparison would hold
  // without showing anything.
  EXPECT_GT(pausesBefore, 0U);
  EXPECT_EQ(run.host.pauses.size(), pausesBefore) << "no pause at the fastest speed";
}

TEST(SpecialMenu, AKeyTypedWhileItIsOpenStopsTheShuffleOnlyAfterItCloses) {
  Session run;
  Mouse m = Shuffling(3);
  const int open = m.Length() + 1;
  // Arrives on the second of the four polls for which the menu is held; the release comes at open
  // + 4.
  run.host.keys.insert({open + 1, "k"});
  m.Hold(kEmblemX, kEmblemY, 4).Move(150, 150, 4).Quit();
  run.SnapAt({open + 3, open + 6, open + 7}).Play(m);
  EXPECT_TRUE(MenuBoxDrawn(run.At(open + 3))) << "the menu stays open with a key waiting";
  ExpectClosed(run.At(open + 6), "after the release");
  // The flag is still 1 although the key has ended the shuffle; equal tiles at two successive
  // polls show the stop.
  EXPECT_EQ(run.At(open + 6).state.gameActive, 1);
  EXPECT_EQ(run.At(open + 6).state.tileLabel, run.At(open + 7).state.tileLabel)
      << "the key has stopped the shuffle";
  // Only the start beeped: a key stops the shuffle silently, unlike the menu's stop item.
  EXPECT_EQ(run.Beeps(), 1);
}

TEST(SpecialMenu, TheRightButtonEndsTheProgramInsideIt) {
  Session run;
  Mouse m = Shuffling(3);
  m.Hold(kEmblemX, kEmblemY).Hold(kItemX, ItemY(3)).Add(kItemX, ItemY(3), 3, 1);
  run.Play(m);
  EXPECT_EQ(run.status, 0);
  // The one beep is the shuffle's start, so item 3 under the pointer was not chosen on the way
  // out.
  EXPECT_EQ(run.Beeps(), 1);
  EXPECT_FALSE(run.host.pointerVisible);
}

}  // namespace
