// What the player keeps and is told when the saved data is damaged or
// cannot be written: a damaged registry file loses only its damaged lines,
// and a save that fails is told while the old data stays whole.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

#include "carrowin_app_fixture.h"
#include "sol_best_times.h"
#include "sol_statistics.h"
#include "wince/host/file.h"
#include "wince/host/shell.h"
#include "wince/host/text.h"

namespace {

namespace fs = std::filesystem;

class SavedDataTest : public CarrowinAppTest {
 protected:
  void TearDown() override {
    wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
    CarrowinAppTest::TearDown();
  }

  // Message boxes get `answer`; their texts are kept in `told`.
  void AnswerBoxes(int boxAnswer) {
    wince::setModalHook([this, boxAnswer](HWND window, wince::ModalKind kind) {
      if (kind != wince::ModalKind::MessageBox) return;
      told.push_back(wince::messageBoxLog().back().text);
      wince::endModalLoop(window, boxAnswer);
    });
  }

  // Klondike One Card, tapped, a few turns of the stock into it.
  void PlaySome(uint32_t game) {
    Deal(kSolTapping, game);
    for (int i = 0; i < 3; ++i) {
      SolViewCommandList commands;
      ASSERT_TRUE(Field().TapPile(0, commands));
    }
  }

  static std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static bool Mentions(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != std::u16string::npos;
  }

  // A game and options saved, `damage` done to the registry file, the
  // start that finds it and the one after.
  void ReadAfterSettingAside(const std::function<void()>& damage);

  std::vector<std::u16string> told;
};

TEST_F(SavedDataTest, ADamagedRegistryLosesOnlyItsDamagedLinesAndThePlayerIsTold) {
  struct Case {
    const char* damage;
    std::function<std::string(const std::string&)> apply;
    const char16_t* message;  // a part of what the player is told; null: nothing is told
    uint32_t cardBack;        // as the start reads it: 2 kept, 0 the default
  };
  const auto replace = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const std::u16string oneLine =
      u"1 damaged line(s) were left out, and everything else was kept.\nA copy of the damaged file is kept as "
      u"\\registry.txt.damaged.1.";
  const Case cases[] = {
      {"the final line end cut off", [](const std::string& t) { return t.substr(0, t.size() - 1); }, nullptr, 2},
      {"the card back's value damaged",
       [&](const std::string& t) { return replace(t, "\"cardBack\" dword 0x", "\"cardBack\" dword 0y"); },
       oneLine.c_str(), 0},
      {"a second type word in the card back's line",
       [&](const std::string& t) { return replace(t, "\"cardBack\" dword", "\"cardBack\" dword dword"); },
       oneLine.c_str(), 0},
      {"two options' lines swapped",
       [&](const std::string& t) {
         const size_t from = t.find("value \"cardBack\"");
         const size_t mid = t.find('\n', from) + 1, end = t.find('\n', mid) + 1;
         return t.substr(0, from) + t.substr(mid, end - mid) + t.substr(from, mid - from) + t.substr(end);
       },
       nullptr, 2},
      {"a lone surrogate in the first option's name",
       [&](const std::string& t) { return replace(t, "\"animation\"", "\"\\uD800nimation\""); }, oneLine.c_str(), 2},
      {"a bit flipped in the name of a key line without values",
       [&](const std::string& t) { return replace(t, "Tessivar\" class", "Tessivaz\" class"); }, oneLine.c_str(), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    Stop();
    std::error_code ignored;
    fs::remove(wince::registryFilePath().string() + ".damaged.1", ignored);
    fs::remove(wince::registryFilePath(), ignored);
    wince::reloadRegistry();
    Start();
    PlaySome(4);
    Main().Options().bgColor = 0x804000;
    Main().Options().cardBack = 2;
    const size_t history = Rules().History()->Count();
    const std::vector<SolCardState> cards = Rules().Cards();
    Stop();
    const std::string damaged = c.apply(FileText(wince::registryFilePath()));
    WriteText(wince::registryFilePath(), damaged);
    wince::reloadRegistry();
    const size_t logged = wince::messageBoxLog().size();
    Start();
    const std::vector<wince::MessageBoxRecord> shown(wince::messageBoxLog().begin() + static_cast<long>(logged),
                                                     wince::messageBoxLog().end());
    // The game and the other options are all there.
    EXPECT_EQ(Rules().History()->Count(), history);
    for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(Rules().Cards()[i].pile, cards[i].pile);
    EXPECT_EQ(Main().Options().bgColor, 0x804000u);
    if (!c.message) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(Main().Options().cardBack, c.cardBack);
      EXPECT_FALSE(fs::exists(wince::registryFilePath().string() + ".damaged.1"));
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Mentions(shown[0].text, c.message)) << wince::wideToUtf8(shown[0].text);
    EXPECT_EQ(Main().Options().cardBack, c.cardBack);
    EXPECT_EQ(FileText(wince::registryFilePath().string() + ".damaged.1"), damaged);
  }
}

// A registry file whose lines were sorted: no value tells its key any
// more, so the game and the options are lost, and the player is told so,
// with the count of lines left out and the copy; saving goes on.
TEST_F(SavedDataTest, ARegistryWhoseLinesWereSortedIsTold) {
  PlaySome(4);
  Main().Options().cardBack = 2;
  Stop();
  const fs::path file = wince::registryFilePath();
  std::error_code ignored;
  fs::remove(file.string() + ".damaged.1", ignored);
  std::vector<std::string> lines;
  std::istringstream in(FileText(file));
  size_t values = 0;
  for (std::string line; std::getline(in, line);) {
    values += line.starts_with("value ") ? 1 : 0;
    lines.push_back(line + "\n");
  }
  std::sort(lines.begin(), lines.end());
  std::string sorted;
  for (const std::string& line : lines) sorted += line;
  WriteText(file, sorted);
  wince::reloadRegistry();
  const size_t logged = wince::messageBoxLog().size();
  Start();
  ASSERT_EQ(wince::messageBoxLog().size(), logged + 1);
  const std::u16string text = wince::messageBoxLog().back().text;
  EXPECT_TRUE(Mentions(text, wince::utf8ToWide(std::to_string(values)) +
                                 u" damaged line(s) were left out, and everything else was kept.\nA copy of the "
                                 u"damaged file is kept as \\registry.txt.damaged.1."))
      << wince::wideToUtf8(text);
  EXPECT_EQ(FileText(file.string() + ".damaged.1"), sorted);
  EXPECT_EQ(Main().Options().cardBack, 0u);
  PlaySome(5);
  const size_t history = Rules().History()->Count();
  Stop();
  wince::reloadRegistry();
  Start();
  EXPECT_EQ(wince::messageBoxLog().size(), logged + 1);
  EXPECT_EQ(Rules().History()->Count(), history);
}

// During play, a folder where the registry's temporary file goes, and the
// registry file written by another program: each is set aside and named to
// the player by the save that meets it, and every move is kept.
TEST_F(SavedDataTest, WhatASaveSetsAsideDuringPlayIsTold) {
  const fs::path file = wince::registryFilePath();
  struct Case {
    const char* what;
    std::function<void()> make;
    std::u16string told;
  };
  const Case cases[] = {
      {"a folder in the temporary file's place", [&] { fs::create_directories(file.string() + ".tmp/x"); },
       u"\\registry.txt.tmp was in the way of your saved data and has been moved to "
       u"\\registry.txt.tmp.damaged.1. Saving goes on."},
      {"the file written by another program", [&] { WriteText(file, FileText(file) + "key \"HKEY_USERS\\\\X\"\n"); },
       u"changed by another program while this one ran. That version is kept as \\registry.txt.damaged.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file.string() + ".tmp.damaged.1");
    fs::remove_all(file.string() + ".damaged.1");
    AnswerBoxes(IDOK);
    PlaySome(4);
    c.make();
    told.clear();
    Command(kSolCmdNewGame);  // books the game given up and saves the deal
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Mentions(told[0], c.told)) << wince::wideToUtf8(told[0]);
    const size_t history = Rules().History()->Count();
    Stop();
    wince::reloadRegistry();
    Start();
    EXPECT_EQ(Rules().History()->Count(), history);
  }
}

// A registry file larger than the registry reads (70 MB), or a pipe or a
// folder in its place: set aside whole, the player told that nothing of it
// could be read, and saves work again.
TEST_F(SavedDataTest, ARegistryThatCannotBeReadIsSetAsideAndSavingGoesOn) {
  const fs::path file = wince::registryFilePath();
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"70 MB", [&] { fs::resize_file(file, 70u << 20); }},
      {"a pipe", [&] { ASSERT_TRUE(fs::remove(file)); ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"a folder", [&] { ASSERT_TRUE(fs::remove(file)); fs::create_directory(file); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadAfterSettingAside(c.make);
  }
}

void SavedDataTest::ReadAfterSettingAside(const std::function<void()>& damage) {
  PlaySome(4);
  Main().Options().cardBack = 2;
  Stop();
  const fs::path file = wince::registryFilePath();
  std::error_code ignored;
  fs::remove_all(file.string() + ".damaged.1", ignored);
  const fs::file_type before = fs::status(file).type();
  damage();
  const fs::file_type kind = fs::status(file).type();
  const bool large = kind == before;
  wince::reloadRegistry();
  const size_t logged = wince::messageBoxLog().size();
  const auto shown = [&] {
    return std::vector<wince::MessageBoxRecord>(wince::messageBoxLog().begin() + static_cast<long>(logged),
                                                wince::messageBoxLog().end());
  };
  Start();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_TRUE(Mentions(shown()[0].text, u"could not be read at all, so the program starts afresh.\nThe unreadable file "
                                        u"is kept as \\registry.txt.damaged.1."))
      << wince::wideToUtf8(shown()[0].text);
  EXPECT_EQ(fs::status(file.string() + ".damaged.1").type(), kind);
  if (large) {
    EXPECT_EQ(fs::file_size(file.string() + ".damaged.1"), 70u << 20);
  }
  EXPECT_EQ(Main().Options().cardBack, 0u);
  PlaySome(5);
  const size_t history = Rules().History()->Count();
  Main().Options().cardBack = 3;
  Stop();
  wince::reloadRegistry();
  Start();
  EXPECT_EQ(shown().size(), 1u);  // nothing more to tell: every save went through
  EXPECT_EQ(Rules().History()->Count(), history);
  EXPECT_EQ(Main().Options().cardBack, 3u);
}

TEST_F(SavedDataTest, ASaveThatFailsAtTheCloseAsksWhetherToQuitAndTheOldDataStaysWhole) {
  PlaySome(4);
  Restart();
  SolViewCommandList commands;
  ASSERT_TRUE(Field().TapPile(0, commands));
  const std::string before = FileText(wince::registryFilePath());
  const struct {
    wince::AtomicWriteStep step;
    int error;
  } faults[] = {{wince::AtomicWriteStep::Write, ENOSPC},
                {wince::AtomicWriteStep::Flush, EIO},
                {wince::AtomicWriteStep::Rename, EIO}};
  // No: the program keeps running, and the game goes on.
  AnswerBoxes(IDNO);
  for (const auto& fault : faults) {
    wince::setAtomicWriteFaultForTest(fault.step, fault.error);
    told.clear();
    wince::injectClose();
    wince::dispatchPending();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Mentions(told[0], u"could not be saved")) << wince::wideToUtf8(told[0]);
    EXPECT_TRUE(Mentions(told[0], u"Quit anyway?"));
    ASSERT_TRUE(::IsWindow(Main().m_hWnd));
    EXPECT_EQ(FileText(wince::registryFilePath()), before);
    EXPECT_FALSE(fs::exists(wince::temporaryFileFor(wince::registryFilePath())));
  }
  EXPECT_TRUE(Field().TapPile(0, commands));
  // Yes: it ends, the file as it was.
  AnswerBoxes(IDYES);
  told.clear();
  wince::injectClose();
  wince::dispatchPending();
  EXPECT_EQ(told.size(), 1u);
  EXPECT_FALSE(Main().m_hWnd && ::IsWindow(Main().m_hWnd));
  EXPECT_EQ(FileText(wince::registryFilePath()), before);
}

TEST_F(SavedDataTest, ASaveThatFailsDuringPlayIsToldAndPlayGoesOn) {
  PlaySome(4);
  AnswerBoxes(IDOK);
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, ENOSPC);
  Command(kSolCmdNewGame);  // books the game given up: a statistics write
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(Mentions(told[0], u"Your progress could not be saved")) << wince::wideToUtf8(told[0]);
  EXPECT_EQ(Rules().History()->Count(), 0u);  // the new deal is there
  Command(kSolCmdNewGame);
  EXPECT_EQ(told.size(), 2u);
  wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
  Command(kSolCmdNewGame);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(SolStatistics::Load(Main().GameName(), Rules().Name().c_str()).played, 1);
}

// Whatever act of the player's saves, a save the registry refuses is told
// once, and play goes on with what the player sees as it was.
TEST_F(SavedDataTest, ASaveRefusedBehindAnyActIsToldOnce) {
  const auto clearInDialogs = [] {
    wince::setModalHook([](HWND window, wince::ModalKind kind) {
      if (kind == wince::ModalKind::MessageBox) {
        wince::endModalLoop(window, IDYES);
      } else if (kind == wince::ModalKind::Dialog) {
        ::PostMessage(window, WM_COMMAND, kSolCmdClear, 0);
        ::PostMessage(window, WM_COMMAND, IDCANCEL, 0);
      }
    });
  };
  const struct Case {
    const char* act;
    std::function<void()> before;  // run while writes still hold
    std::function<void()> run;
    bool plays;  // the act is a move; else the cards stay as they were
  } cases[] = {
      {"a move", [] {}, [&] { Tap(CardPoint(0, kSolNone)); }, true},
      {"the statistics cleared", [&] { Command(kSolCmdNewGame); }, [&] { Command(kSolCmdStatistics); }, false},
      {"the best times cleared",
       [&] {
         SolBestTimes best;
         best.Insert(u"Ann", 75);
         best.Save(Main().GameName(), Rules().Name().c_str());
       },
       [&] { Command(kSolCmdBestTimes); }, false},
      {"a start that shows the game saved before", [] {},
       [&] {
         wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
         Stop();  // the game saved as the player leaves it
         wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, ENOSPC);
         Start();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.act);
    PlaySome(4);
    c.before();
    clearInDialogs();
    const std::vector<SolCardState> cards = Rules().Cards();
    const size_t records = Rules().History()->Count();
    const size_t logged = wince::messageBoxLog().size();
    wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, ENOSPC);
    c.run();
    wince::setAtomicWriteFaultForTest(wince::AtomicWriteStep::Write, 0);
    const auto told = [&] {
      return std::count_if(wince::messageBoxLog().begin() + static_cast<long>(logged), wince::messageBoxLog().end(),
                           [&](const wince::MessageBoxRecord& box) { return Mentions(box.text, u"could not be saved"); });
    };
    EXPECT_EQ(told(), 1);
    ASSERT_TRUE(Rules().HasGame());
    if (c.plays) {
      EXPECT_GT(Rules().History()->Count(), records);
    } else {
      EXPECT_EQ(Rules().History()->Count(), records);
      for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(Rules().Cards()[i].pile, cards[i].pile) << "card " << i;
    }
    // Saves that hold again are not told.
    clearInDialogs();
    Tap(CardPoint(0, kSolNone));
    EXPECT_EQ(told(), 1);
  }
}

}  // namespace
