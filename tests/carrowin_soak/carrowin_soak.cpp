// carrowin_soak: plays a Carrowin build as a restless player would, for as
// many sessions as asked, and checks the table after every step.
//
// Each session deals one game of one rule set in one play mode (New Game of
// a first, in-process run of the program, which closes and leaves the game
// saved), then runs the program again in this process as the headless
// program runs: its own message loop, the virtual clock, and input that a
// back end feeds it whenever it waits, exactly as a script would (taps,
// drags, key presses, menu picks, waits of 30 to 600 ms and more). The input
// is chosen as it goes: moves aimed at a legal move, stray taps, double
// taps, long drags, arrow keys, undo, hints, new deals, undoing the whole
// game and playing it again, closing the program and starting it again.
//
// After every command it reads the program's state dump and checks, with its
// own knowledge of the rules (tests/solitaire/rules_checker), that
//  - every card is on the table once, face down only where the rules keep it;
//  - the table changed by one legal step, by an undo back to the position
//    before, or into a new deal exactly as the game number deals it;
//  - a win shows every card on the foundations, "You lose" comes only when no
//    legal move is left, and a hint blinks a legal move;
//  - a game ends when it must: with no legal move left "You lose" is open
//    once the table is at rest; while a game's end is shown its clock stands
//    still; and every game is counted once in the statistics, when it ends
//    (won, lost, out of time or given up for another), with its time;
//  - undoing everything gives the deal, and playing the undone steps again
//    the position before the undos;
//  - a program closed, or killed (the real program, replaying the session's
//    script), and started again shows the same game with its clock.
// Random input seldom ends a game: some sessions deal a game with a winning
// line (tests/carrowin_wins) and follow it, and some start a few steps
// before the end of a line, a winning one or one that the rules model plays
// to its end from a random deal, and follow it there.
// A failure prints the seed and leaves the session as scripts that replay it
// in the headless program.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backend.h"
#include "device_screen.h"
#include "messagebox.h"
#include "soak_table.h"
#include "sol_app.h"
#include "sol_main_wnd.h"
#include "sol_options.h"
#include "sol_platform.h"
#include "sol_statistics.h"
#include "soldb_solve.h"
#include "ui_state.h"
#include "wince/clock.h"
#include "wince/host/clock.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/host/runtime.h"
#include "wince/host/system.h"
#include "wince/host/window.h"

namespace fs = std::filesystem;

namespace {

#if CARROWIN_SPIDER
constexpr bool kSpider = true;
#else
constexpr bool kSpider = false;
#endif

struct Settings {
  std::string program;  // the headless program of this build, for the kill checks
  fs::path lines;       // tests/carrowin_wins
  fs::path work;
  uint64_t seed = 1;
  int sessions = 0;  // 0: until `minutes` have passed
  int steps = 200;   // commands a session plays
  double minutes = 0;
  int killEvery = 1;       // a kill check in every n-th session (0: none)
  double lineShare = 0.4;  // of the sessions that deal their rule set's winning line
  double endShare = 0.2;   // of the sessions that start a few steps before the end of a line
};

// ---------------------------------------------------------------------------
// Commands, as a headless script writes them.

enum class Op { Tap, Drag, Key, Wait, Control, Pick, Answer, Char, Close };
// What a command's check looks for besides the usual.
enum class Tag { None, HintFirst, HintLast, KillPoint };

struct Command {
  Op op = Op::Wait;
  int a[4] = {};
  std::string name;  // key name, menu item or typed text
  Tag tag = Tag::None;
};

Command TapAt(POINT p) { return {Op::Tap, {p.x, p.y}, "", Tag::None}; }
Command DragFrom(POINT a, POINT b) { return {Op::Drag, {a.x, a.y, b.x, b.y}, "", Tag::None}; }
Command Wait(int ms, Tag tag = Tag::None) { return {Op::Wait, {ms}, "", tag}; }

struct KeyName {
  const char* name;
  UINT vk;
};
constexpr KeyName kKeys[] = {{"left", VK_LEFT},       {"right", VK_RIGHT},   {"up", VK_UP},
                             {"down", VK_DOWN},       {"action", VK_RETURN}, {"softkey1", VK_TSOFT1},
                             {"softkey2", VK_TSOFT2}, {"back", VK_ESCAPE},   {"a", 'A'}};
Command Key(const char* name) {
  for (const KeyName& k : kKeys) {
    if (std::string(k.name) == name) return {Op::Key, {static_cast<int>(k.vk)}, name, Tag::None};
  }
  std::abort();
}

std::string ScriptLine(const Command& c) {
  const auto n = [&c](int i) { return std::to_string(c.a[i]); };
  switch (c.op) {
    case Op::Tap: return "tap " + n(0) + " " + n(1);
    case Op::Drag: return "drag " + n(0) + " " + n(1) + " " + n(2) + " " + n(3);
    case Op::Key: return "key press " + c.name;
    case Op::Wait: return "wait " + n(0);
    case Op::Control: return "tapcontrol " + n(0);
    case Op::Pick: return "pick " + c.name;
    case Op::Answer: return "answer ok";
    case Op::Char: return "char " + c.name;
    case Op::Close: return "";
  }
  return "";
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Stylus moves of a drag, as the script runner spaces them.
int DragMoves(const Command& c) {
  const int longest = std::max(std::abs(c.a[2] - c.a[0]), std::abs(c.a[3] - c.a[1]));
  return longest / 8 + 1;
}

// ---------------------------------------------------------------------------
// The device and the program in this process.

SolMainWnd& Main() { return *g_pMainWnd; }
SolGameField& Field() { return *g_pMainWnd->Field(); }

void StartDevice(const fs::path& root) {
  wince::resetWindowing();
  wince::setDeviceRoot(root);
  wince::reloadRegistry();
  wince::setInstanceNamespace(("carrowin-soak-" + std::to_string(::getpid())).c_str());
  wince::selectDeviceProfile(CARROWIN_PROFILE);
  const wince::DeviceProfile& p = wince::deviceProfile();
  wince::detail::resizeDeviceScreen(p.screenWidth, p.screenHeight);
  wince::useVirtualClock(0);
  wince::setStateDumpHook(SolDumpState);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct WinningLine {
  uint32_t game = 0;
  std::vector<SolMove> steps;
};

// The game and steps of tests/carrowin_wins/NAME.line.
std::optional<WinningLine> ReadLine(const fs::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  WinningLine line;
  bool steps = false;
  for (std::string text; std::getline(in, text);) {
    std::istringstream words(text.substr(0, text.find('#')));
    std::string word;
    while (words >> word) {
      if (steps) {
        SolMove step{};
        if (!SolParseStep(word, step)) return std::nullopt;
        line.steps.push_back(step);
      } else if (word == "game") {
        words >> line.game;
      } else if (word == "steps") {
        steps = true;
      } else {
        break;
      }
    }
  }
  return line;
}

// ---------------------------------------------------------------------------
// One session.

// A position the game went through, with what the rules model needs to go
// on from it.
struct Frame {
  CheckerPosition pos;
  RulesChecker rules;
  size_t undo = 0;  // the program's history count there
  SolMove move{};   // the step that led here
};

class Session;

class SoakBackend : public wince::detail::Backend {
 public:
  explicit SoakBackend(Session& session) : m_session(session) {}
  bool waitForEvents(DWORD timeoutMs) override;
  bool screenshot(const std::string&, std::string* error) override {
    *error = "no screenshots in the soak";
    return false;
  }
  bool headless() const override { return true; }

 private:
  Session& m_session;
};

class Session {
 public:
  Session(const Settings& settings, int index, uint64_t seed) : m_settings(settings), m_index(index), m_random(seed) {}
  // False when a check failed (the report is printed).
  bool Run();
  DWORD Step(DWORD dueInMs);
  const std::string& Summary() const { return m_summary; }
  // Whether the session saw a game won, lost (no move left) or out of time.
  bool Won() const { return m_wins > 0; }
  bool Lost() const { return m_losses > 0; }
  bool OutOfTime() const { return m_timeUps > 0; }

 private:
  // Set-up and the runs of the program.
  bool DealAndLeave();
  void ChooseEndLine();
  std::optional<WinningLine> PlayToEnd(uint32_t game);
  bool PlayLineStart();
  void RunSegment();
  bool KillCheck();
  void Report();
  int RunProgram(const fs::path& root, const std::vector<std::string>& script, const fs::path& file);

  // Input.
  bool Next();
  void Execute(const Command& c);
  void StepInput(const Command& c);
  void Queue(const Command& c) { m_queue.push_back(c); }
  void Done();
  void Pace(int lo = 30, int hi = 600);
  void Generate();
  void GenerateInDialog();
  void Junk();
  bool Aim(const SolMove& move);
  bool AimByKeys();
  void StartKeyGoal(const SolMove& move);
  void Hint();
  void UndoAll();
  void GoOnReplay();

  // Checks.
  bool Check();
  bool Fail(const std::string& what);
  bool FollowTable();
  bool CheckHint(Tag tag);
  bool CheckEnd();
  bool CheckCounts(const SoakDump& before);
  bool TimeUp() const { return m_timeLimit > 0 && m_dump.clock >= m_timeLimit * 60; }
  bool IsDeal() const;

  // Where things are on the screen.
  POINT ScreenOf(POINT client) const;
  bool EntryRect(int pile, int position, RECT& rect) const;
  bool VisibleRect(int pile, int position, RECT& rect) const;
  POINT Inside(const RECT& r);
  POINT Background();
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }

  const Settings& m_settings;
  int m_index;
  std::mt19937_64 m_random;
  SoakVariant m_variant{};
  int m_mode = 0;
  uint32_t m_timeLimit = 0;  // minutes; 0: the game is not timed
  uint32_t m_game = 0;       // the game on the table
  uint32_t m_firstGame = 0;  // the game the session dealt
  std::optional<WinningLine> m_line;
  // A session that starts a few steps before the end of `m_line`: the steps
  // played before it, and the positions on the way.
  bool m_endgame = false;
  bool m_winningLine = false;  // `m_line` is the shipped winning line
  size_t m_lineStart = 0;
  std::vector<Frame> m_startFrames;
  std::vector<CheckerPosition> m_linePositions;
  std::vector<std::pair<int, int>> m_cards;  // suit and rank of each card
  fs::path m_dir;

  // The running command.
  std::deque<Command> m_queue;
  std::string m_queueDialog = "-";  // the dialog open when the queue was made
  bool m_queueMessageBox = false;
  std::optional<Command> m_command;
  bool m_commandInDialog = false;  // a dialog or menu was open when it began
  // The last command done, and whether a dialog or menu was open for it.
  Command m_last;
  bool m_lastInDialog = false;
  Tag m_lastTag = Tag::None;  // of the command checked next
  int m_phase = 0;
  uint64_t m_until = 0;
  int m_stepsLeft = 0;
  int m_inDialog = 0;
  bool m_ending = false;
  int m_endPhase = 0;
  bool m_restart = false;
  bool m_failed = false;
  std::string m_failure;

  // The session as scripts: one a run of the program.
  std::vector<std::vector<std::string>> m_segments{1};
  std::vector<std::string> m_trail;  // every command with its check, for the report

  // What the checks follow.
  SoakDump m_dump;
  std::string m_dumpText;
  std::vector<Frame> m_frames;
  bool m_synced = false;
  // What the last check found the table did, and the last position of a
  // game that a deal replaced.
  enum class Change { Same, Step, Undo, Deal } m_change = Change::Same;
  std::optional<Frame> m_replaced;
  // The variant's statistics as the last check read them, and the end of a
  // game on show (its dialog open) with the clock it showed when it came.
  SolStatistics m_stats;
  bool m_statsRead = false;
  enum class End { None, Lost, TimeUp, Won } m_end = End::None;
  uint32_t m_endClock = 0;
  std::optional<SoakDump> m_beforeRestart;
  // The kill check: where it happens in the scripts, and what the program
  // showed there.
  int m_killSegment = -1;
  size_t m_killCommand = 0;
  SoakDump m_killDump;
  uint32_t m_killClockFloor = 0;
  uint32_t m_lastChangeClock = 0;
  bool m_killWanted = false;
  // A hint being checked: the selection its first pass showed.
  int m_hintPile = -1;
  int m_hintCard = -1;
  CheckerPosition m_hintPos;
  RulesChecker m_hintRules = RulesChecker::Spider();
  // A keyboard move in progress.
  std::optional<SolMove> m_keyGoal;
  int m_keyStage = 0;
  int m_keyPresses = 0;
  // Undo everything, then the same steps again.
  enum class Replay { None, Undoing, Playing } m_replay = Replay::None;
  std::vector<SolMove> m_replayMoves;
  std::vector<CheckerPosition> m_replayPositions;
  SoakPiles m_replayTarget;
  size_t m_replayUndo = 0;
  size_t m_replayIndex = 0;
  int m_replayTries = 0;
  // Counts for the summary.
  int m_moves = 0;
  int m_undos = 0;
  int m_deals = 0;
  int m_wins = 0;
  int m_losses = 0;
  int m_timeUps = 0;
  int m_hints = 0;
  int m_restarts = 0;
  int m_replays = 0;
  int m_aimsLost = 0;
  std::string m_summary;
};

bool SoakBackend::waitForEvents(DWORD timeoutMs) {
  const DWORD ms = m_session.Step(timeoutMs);
  if (ms > 0) wince::advanceClock(ms);
  return true;
}

// --- the runs ----------------------------------------------------------------

bool Session::Run() {
  const auto& variants = SoakVariants(kSpider);
  m_variant = variants[static_cast<size_t>(m_index) % variants.size()];
  m_mode = (m_index / static_cast<int>(variants.size())) % 4;
  m_line = ReadLine(m_settings.lines / (std::string(m_variant.line) + ".line"));
  const double kind = std::uniform_real_distribution<double>(0, 1)(m_random);
  const bool followLine = m_line && kind < m_settings.lineShare;
  m_endgame = !followLine && kind < m_settings.lineShare + m_settings.endShare;
  m_winningLine = followLine || m_endgame;
  m_game = followLine ? m_line->game : static_cast<uint32_t>(m_random());
  m_firstGame = m_game;
  if (!m_winningLine) m_line.reset();
  m_killWanted = m_settings.killEvery > 0 && m_index % m_settings.killEvery == 0 && !m_settings.program.empty();
  m_dir = m_settings.work / ("session-" + std::to_string(m_index));
  std::error_code ignored;
  fs::remove_all(m_dir, ignored);
  fs::create_directories(m_dir / "root");
  if (!DealAndLeave()) {
    Fail("the game could not be dealt");
    Report();
    return false;
  }
  fs::copy(m_dir / "root", m_dir / "start", fs::copy_options::recursive);
  // A line takes a hundred steps and more to win: its sessions play longer,
  // and those that start near its end a little longer.
  m_stepsLeft = m_endgame ? 2 * m_settings.steps : m_line ? 3 * m_settings.steps : m_settings.steps;
  if (m_endgame) {
    m_frames = m_startFrames;
    m_synced = true;
  }
  if (m_line) {
    CheckerPosition pos = SoakModelDeal(m_variant, m_cards, m_game);
    RulesChecker rules = m_variant.Checker();
    m_linePositions.push_back(pos);
    for (const SolMove& step : m_line->steps) {
      rules.Apply(pos, step);
      m_linePositions.push_back(pos);
    }
  }
  while (!m_failed) {
    RunSegment();
    if (!m_restart) break;
    m_restart = false;
    m_segments.emplace_back();
    ++m_restarts;
  }
  if (!m_failed && m_killSegment >= 0) KillCheck();
  if (m_failed) {
    Report();
    return false;
  }
  char line[256];
  std::snprintf(line, sizeof line,
                "session %d (%s, mode %d%s, game %u%s%s%s): %d moves, %d undos, %d deals, %d wins, %d lost, "
                "%d out of time, %d hints, %d restarts, %d replays, %d aims missed%s",
                m_index, m_variant.name, m_mode, m_timeLimit > 0 ? ", timed" : "", m_firstGame,
                m_endgame ? ", from step " : "", m_endgame ? std::to_string(m_lineStart).c_str() : "",
                m_linePositions.empty() ? "" : (m_winningLine ? " of the winning line" : " of a line to its end"),
                m_moves, m_undos, m_deals, m_wins, m_losses, m_timeUps, m_hints, m_restarts, m_replays, m_aimsLost,
                m_killSegment >= 0 ? ", killed and resumed" : "");
  m_summary = line;
  if (std::getenv("CARROWIN_SOAK_TRACE")) {
    for (const std::string& step : m_trail) m_summary += "\n  " + step;
  }
  fs::remove_all(m_dir, ignored);
  return true;
}

// The first run: the rule set, the play mode and the other options chosen,
// the game dealt; the program closes and leaves it saved.
bool Session::DealAndLeave() {
  StartDevice(m_dir / "root");
  bool dialog = false;
  wince::setModalHook([&dialog](HWND window, wince::ModalKind) {
    dialog = true;
    wince::endModalLoop(window, IDCANCEL);
  });
  if (!InitInstance(GetModuleHandle(nullptr), SW_SHOW)) return false;
  wince::dispatchPending();
  SolOptions& o = Main().Options();
#if CARROWIN_SPIDER
  o.suitsNumber = m_variant.choice;
#else
  o.gameType = m_variant.choice;
#endif
  o.playMode = static_cast<uint8_t>(m_mode);
  o.animation = Chance(0.5);
  o.showTimer = Chance(0.7);
  // Some games are timed, with a limit that the options offer and that a
  // session can reach.
  m_timeLimit = Chance(0.2) ? (Chance(0.5) ? 1u : 3u) : 0;
  o.timedGame = m_timeLimit > 0;
  o.timeLimit = m_timeLimit > 0 ? m_timeLimit : o.timeLimit;
  const bool softkeys = Chance(0.3);
  if (o.softkeyMenu != softkeys) {
    o.softkeyMenu = softkeys;
    Main().ApplySoftkeyMode();
  }
  Field().TakeOptions();
  const bool loaded = Main().LoadRules() && Main().RuleSet()->Name() == m_variant.name;
  for (const SolCardDef& d : Main().RuleSet()->Rules().cards) m_cards.emplace_back(d.suit, d.rank);
  if (loaded && m_endgame) ChooseEndLine();
  if (loaded) Main().NewGame(m_game, true);
  const bool started = loaded && (!m_endgame || PlayLineStart());
  wince::injectClose();
  wince::dispatchPending();
  ExitInstance();
  wince::resetWindowing();
  return started && !dialog;
}

// The line a session that starts near an end follows: half of the time (and
// always when the rule set has no winning line) one that the rules model
// plays to its end from a random deal, when one of a few deals gives one;
// else the winning line.
void Session::ChooseEndLine() {
  if (!m_line || Chance(0.5)) {
    for (int tries = 0; tries < 6; ++tries) {
      if (std::optional<WinningLine> played = PlayToEnd(static_cast<uint32_t>(m_random()))) {
        m_line = played;
        m_winningLine = false;
        break;
      }
    }
  }
  if (!m_line) {
    m_endgame = false;
    return;
  }
  m_game = m_line->game;
  m_firstGame = m_game;
}

// The rules model plays game `game` from its deal to its end, won or with
// no move left: a card home first, then a move that turns a card or empties
// a pile, then a tap on the stock, then another move, never a card back from
// home and never into a position it met before (a turn of the stock
// counts); nothing when it sticks.
std::optional<WinningLine> Session::PlayToEnd(uint32_t game) {
  CheckerPosition pos = SoakModelDeal(m_variant, m_cards, game);
  RulesChecker rules = m_variant.Checker();
  const size_t home = kSpider ? 11 : 9;
  const auto key = [](const CheckerPosition& p, uint64_t turns) {
    uint64_t h = 1469598103934665603ull ^ turns;
    for (const auto& pile : p.piles) {
      for (const CheckerCard& c : pile) h = (h ^ static_cast<uint64_t>(c.id * 2 + c.up)) * 1099511628211ull;
      h = (h ^ 0xFFFF) * 1099511628211ull;
    }
    return h;
  };
  const auto hidden = [](const CheckerPosition& p) {
    size_t n = 0;
    for (size_t pile = 1; pile < p.piles.size(); ++pile) {
      for (const CheckerCard& c : p.piles[pile]) n += !c.up;
    }
    return n;
  };
  const auto empties = [](const CheckerPosition& p) {
    return std::count_if(p.piles.begin(), p.piles.end(), [](const auto& pile) { return pile.empty(); });
  };
  uint64_t turns = 0;  // of the stock, which a position's cards do not show
  std::set<uint64_t> seen{key(pos, turns)};
  WinningLine line{game, {}};
  for (int step = 0; step < 1000; ++step) {
    const std::vector<SolMove> moves = rules.Moves(pos);
    if (pos.won || moves.empty()) return line;
    int best = -1;
    std::vector<SolMove> choice;
    for (const SolMove& move : moves) {
      const bool tap = move.to == kSolAnyPile;
      if (!tap) {
        const auto from = std::find_if(pos.piles.begin(), pos.piles.end(), [&move](const auto& pile) {
          return std::any_of(pile.begin(), pile.end(), [&move](const CheckerCard& c) { return c.id == move.from; });
        });
        if (static_cast<size_t>(from - pos.piles.begin()) >= home) continue;
      }
      CheckerPosition next = pos;
      RulesChecker(rules).Apply(next, move);
      if (seen.count(key(next, turns + (tap && pos.piles[0].empty() ? 1 : 0))) > 0) continue;
      const bool opens = hidden(next) < hidden(pos) || empties(next) > empties(pos);
      const int rank = tap ? 1 : move.to >= home ? 3 : opens ? 2 : 0;
      if (rank > best) choice.clear();
      best = std::max(best, rank);
      if (rank == best) choice.push_back(move);
    }
    if (choice.empty()) return std::nullopt;
    const SolMove move = choice[static_cast<size_t>(Uniform(0, static_cast<int>(choice.size()) - 1))];
    if (move.to == kSolAnyPile && pos.piles[0].empty()) ++turns;
    rules.Apply(pos, move);
    seen.insert(key(pos, turns));
    line.steps.push_back(move);
  }
  return std::nullopt;
}

// The line up to a few steps before its end, played on the program's rule
// engine as the game field plays a step; the program leaves it saved, and
// the session starts from it knowing every position on the way.
bool Session::PlayLineStart() {
  // Keys walk the cursor to each card: fewer steps are left to them.
  const size_t left = static_cast<size_t>(m_mode >= kSolKeyboardCW ? Uniform(1, 4) : Uniform(2, 10));
  m_lineStart = m_line->steps.size() > left ? m_line->steps.size() - left : 0;
  Frame frame{SoakModelDeal(m_variant, m_cards, m_game), m_variant.Checker(), 0, {}};
  m_startFrames = {frame};
  SolRuleSet& rules = *Main().RuleSet();
  for (size_t i = 0; i < m_lineStart; ++i) {
    frame.move = m_line->steps[i];
    if (!SolPlayStep(rules, frame.move)) return false;
    frame.rules.Apply(frame.pos, frame.move);
    frame.undo = rules.History() ? rules.History()->Count() : 0;
    m_startFrames.push_back(frame);
  }
  return true;
}

void Session::RunSegment() {
  StartDevice(m_dir / "root");
  m_ending = false;
  m_endPhase = 0;
  m_command.reset();
  m_phase = 0;
  wince::detail::installBackend(std::make_unique<SoakBackend>(*this));
  WCHAR commandLine[1] = {0};
  SolWinMain(wince::programInstance(), nullptr, commandLine, SW_SHOW);
  wince::resetWindowing();
  wince::detail::installBackend(nullptr);
}

// --- the back end's side: one command at a time, as a script runs ----------

DWORD Session::Step(DWORD dueInMs) {
  for (;;) {
    if (m_ending) {
      // As a script's end: the program is closed, then told to quit.
      if (m_endPhase++ == 0) {
        if (wince::detail::messageBoxOpen()) wince::detail::dismissMessageBox();
        wince::injectClose();
      } else {
        ::PostQuitMessage(0);
      }
      return 0;
    }
    if (!m_command && !Next()) {
      m_ending = true;
      continue;
    }
    const Command& c = *m_command;
    if (c.op == Op::Wait) {
      const uint64_t now = wince::clockNowMs();
      if (m_phase == 0) {
        m_until = now + static_cast<uint64_t>(c.a[0]);
        m_phase = 1;
      }
      if (now >= m_until) {
        Done();
        continue;
      }
      const uint64_t left = m_until - now;
      return static_cast<DWORD>(std::min<uint64_t>(dueInMs, left));
    }
    Execute(c);
    return 0;
  }
}

// The next command, after the check of the one before; false when the
// session ends (its steps are played, or a check failed).
bool Session::Next() {
  if (!Check()) return false;
  const bool messageBox = wince::detail::messageBoxOpen();
  if (m_dump.dialog != m_queueDialog || messageBox != m_queueMessageBox) {
    // A dialog or message box came (a win, a loss, the time limit) or went:
    // what was queued goes on as stray input, but for the picks from bars
    // and menus that it no longer shows.
    std::erase_if(m_queue, [](const Command& c) { return c.op == Op::Control || c.op == Op::Pick; });
    // Nor does it look for what the game screen would have shown.
    for (Command& c : m_queue) {
      if (c.tag == Tag::KillPoint) m_killWanted = true;
      c.tag = Tag::None;
    }
    m_queueDialog = m_dump.dialog;
    m_queueMessageBox = messageBox;
  }
  if (m_queue.empty()) {
    if (m_stepsLeft <= 0 && wince::modalDepth() == 0 && !m_killWanted) return false;
    for (int tries = 0; m_queue.empty() && tries < 10; ++tries) Generate();
  }
  if (m_queue.empty()) return false;
  m_command = m_queue.front();
  m_commandInDialog = wince::modalDepth() > 0;
  m_queue.pop_front();
  m_phase = 0;
  --m_stepsLeft;
  if (m_command->op == Op::Close) {
    // The program closes as the player closes it, and starts again.
    m_trail.push_back("# the program is closed and started again");
    m_beforeRestart = m_dump;
    m_restart = true;
    m_command.reset();
    return false;
  }
  return true;
}

void Session::Execute(const Command& c) {
  if (c.op == Op::Control || c.op == Op::Pick) {
    if (m_phase == 0) {
      POINT at{};
      const bool found = c.op == Op::Control ? wince::detail::controlCentre(c.a[0], &at)
                                             : wince::detail::menuItemCentre(Wide(c.name), &at);
      if (!found) {
        Fail("the script's " + ScriptLine(c) + " finds nothing on the screen");
        m_command.reset();
        return;
      }
      m_command->a[2] = at.x;
      m_command->a[3] = at.y;
    }
    StepInput(*m_command);
    return;
  }
  if (c.op == Op::Answer || c.op == Op::Char) {
    if (c.op == Op::Answer) wince::detail::answerMessageBox(IDOK);
    for (char ch : c.name) wince::injectChar(static_cast<WCHAR>(ch));
    Done();
    return;
  }
  StepInput(c);
}

// Down, the moves of a drag, up; a key down, then up: one phase a call, so
// that the program handles each before the next, as the script runner does.
void Session::StepInput(const Command& c) {
  const bool located = c.op == Op::Control || c.op == Op::Pick;
  const int x = located ? c.a[2] : c.a[0];
  const int y = located ? c.a[3] : c.a[1];
  const int steps = c.op == Op::Drag ? DragMoves(c) + 1 : 1;
  if (c.op == Op::Key) {
    wince::injectKey(static_cast<UINT>(c.a[0]), m_phase == 0);
  } else if (m_phase == 0) {
    wince::injectStylus(WM_LBUTTONDOWN, x, y);
  } else if (m_phase == steps) {
    wince::injectStylus(WM_LBUTTONUP, c.op == Op::Drag ? c.a[2] : x, c.op == Op::Drag ? c.a[3] : y);
  } else {
    const int moves = steps - 1;
    wince::injectStylus(WM_MOUSEMOVE, c.a[0] + (c.a[2] - c.a[0]) * m_phase / moves,
                        c.a[1] + (c.a[3] - c.a[1]) * m_phase / moves);
  }
  if (m_phase < steps) {
    ++m_phase;
    return;
  }
  Done();
}

// The running command is done: written down, and checked next.
void Session::Done() {
  m_last = *m_command;
  m_lastInDialog = m_commandInDialog;
  m_trail.push_back(ScriptLine(m_last));
  m_segments.back().push_back(ScriptLine(m_last));
  m_lastTag = m_last.tag;
  m_command.reset();
  m_phase = 0;
}

// --- choosing the input ---------------------------------------------------------

void Session::Pace(int lo, int hi) {
  // Paces spread evenly over their logarithm: as many quick steps as slow.
  const double l = std::log(static_cast<double>(lo));
  const double h = std::log(static_cast<double>(hi));
  Queue(Wait(static_cast<int>(std::exp(std::uniform_real_distribution<double>(l, h)(m_random)))));
}

POINT Session::ScreenOf(POINT client) const {
  ::ClientToScreen(Field().m_hWnd, &client);
  return client;
}

bool Session::EntryRect(int pile, int position, RECT& rect) const {
  const auto& piles = Field().Metrics().piles;
  if (pile < 0 || static_cast<size_t>(pile) >= piles.size()) return false;
  const int count = static_cast<int>(piles[static_cast<size_t>(pile)].cards.size());
  if (position < 0 && count > 0) position = count - 1;
  const int i =
      Field().Targets().Find(static_cast<uint16_t>(pile), static_cast<uint16_t>(position < 0 ? kSolNone : position));
  if (i < 0) return false;
  rect = Field().Targets().At(static_cast<size_t>(i)).rect;
  return true;
}

// The part of a fanned card that the card on it leaves to be seen.
bool Session::VisibleRect(int pile, int position, RECT& rect) const {
  if (!EntryRect(pile, position, rect)) return false;
  RECT next{};
  if (position >= 0 && EntryRect(pile, position + 1, next) &&
      Field().Metrics().piles[static_cast<size_t>(pile)].cards.size() > static_cast<size_t>(position + 1)) {
    if (next.top > rect.top) rect.bottom = std::min(rect.bottom, next.top);
    if (next.left > rect.left) rect.right = std::min(rect.right, next.left);
  }
  return rect.right - rect.left >= 2 && rect.bottom - rect.top >= 2;
}

POINT Session::Inside(const RECT& r) {
  return ScreenOf({Uniform(static_cast<int>(r.left), static_cast<int>(r.right) - 1),
                   Uniform(static_cast<int>(r.top), static_cast<int>(r.bottom) - 1)});
}

// A point of the field that no card or pile base covers.
POINT Session::Background() {
  RECT client;
  ::GetClientRect(Field().m_hWnd, &client);
  for (int tries = 0; tries < 200; ++tries) {
    const POINT p{Uniform(0, static_cast<int>(client.right) - 1), Uniform(0, static_cast<int>(client.bottom) - 1)};
    bool covered = false;
    for (size_t i = 0; i < Field().Targets().Count() && !covered; ++i) {
      const RECT& r = Field().Targets().At(i).rect;
      covered = p.x >= r.left - 1 && p.x <= r.right && p.y >= r.top - 1 && p.y <= r.bottom;
    }
    if (!covered) return ScreenOf(p);
  }
  return ScreenOf({0, 0});
}

void Session::Generate() {
  if (wince::detail::messageBoxOpen()) {
    Pace();
    Queue({Op::Answer, {}, "", Tag::None});
    return;
  }
  if (wince::modalDepth() > 0) {
    GenerateInDialog();
    return;
  }
  m_inDialog = 0;
  if (m_killWanted && (m_stepsLeft <= 0 || Chance(0.01))) {
    // The real program is killed here, in the kill check after the session.
    m_killWanted = false;
    Queue(Wait(Uniform(0, 900), Tag::KillPoint));
    return;
  }
  if (m_replay != Replay::None) {
    GoOnReplay();
    return;
  }
  if (m_keyGoal) {
    if (AimByKeys()) return;
  }
  // Along a winning line most input aims at its next step, so that the
  // game is won, through the stray input in between.
  const bool aim = Chance(m_line ? 0.9 : 0.40);
  const double r = aim ? 0 : std::uniform_real_distribution<double>(0.40, 1)(m_random);
  const bool keyboard = m_mode >= kSolKeyboardCW;
  if (aim) {
    SolMove move{};
    bool have = false;
    if (m_line && !m_frames.empty()) {
      // Along the winning line while the game is on it; back to it by undo.
      const CheckerPosition& now = m_frames.back().pos;
      for (size_t k = 0; k + 1 < m_linePositions.size() && !have; ++k) {
        if (SoakPilesOf(m_linePositions[k]) == SoakPilesOf(now)) {
          move = m_line->steps[k];
          have = true;
        }
      }
      if (!have && m_frames.size() > 1) {
        Queue({Op::Control, {kSolCmdUndo}, "", Tag::None});
        Pace();
        return;
      }
    }
    if (!have && !m_frames.empty()) {
      const std::vector<SolMove> moves = m_frames.back().rules.Moves(m_frames.back().pos);
      std::vector<SolMove> home;
      for (const SolMove& m : moves) {
        if (m.to != kSolAnyPile && m.to >= (kSpider ? 11 : 9)) home.push_back(m);
      }
      const auto& from = !home.empty() && Chance(0.6) ? home : moves;
      if (!from.empty()) {
        move = from[static_cast<size_t>(Uniform(0, static_cast<int>(from.size()) - 1))];
        have = true;
      }
    }
    if (have && Aim(move)) return;
  }
  if (r < 0.66) {
    Junk();
  } else if (r < 0.70 || (keyboard && r < 0.80)) {
    static const char* const kArrows[] = {"left", "right", "up", "down", "action", "action", "softkey1"};
    Queue(Key(kArrows[Uniform(0, 6)]));
  } else if (r < 0.86) {
    if (m_frames.size() > 1 || Chance(0.1)) Queue({Op::Control, {kSolCmdUndo}, "", Tag::None});
  } else if (r < 0.91) {
    Hint();
    return;
  } else if (r < 0.925) {
    UndoAll();
    return;
  } else if (r < 0.94) {
    if (m_line) return;
    Queue({Op::Control, {kSolCmdMenu}, "", Tag::None});
    Pace(30, 300);
    Queue({Op::Pick, {}, Chance(0.5) ? "New Game" : "Restart Game", Tag::None});
  } else if (r < 0.955) {
    Queue({Op::Close, {}, "", Tag::None});
    return;
  } else {
    Queue(Wait(Uniform(1000, 3000)));
    return;
  }
  Pace();
}

// Stray input: taps and double taps on cards and beside them, drags from a
// card to anywhere (long ones make many moves).
void Session::Junk() {
  const size_t entries = Field().Targets().Count();
  RECT client;
  ::GetClientRect(Field().m_hWnd, &client);
  const auto somewhere = [&]() -> POINT {
    if (entries > 0 && Chance(0.8)) {
      return Inside(Field().Targets().At(static_cast<size_t>(Uniform(0, static_cast<int>(entries) - 1))).rect);
    }
    return ScreenOf({Uniform(0, static_cast<int>(client.right) - 1), Uniform(0, static_cast<int>(client.bottom) - 1)});
  };
  const int kind = Uniform(0, 9);
  if (kind < 4) {
    Queue(TapAt(somewhere()));
  } else if (kind < 6) {
    const POINT p = somewhere();
    Queue(TapAt(p));
    Queue(Wait(Uniform(30, 400)));
    Queue(TapAt({p.x + Uniform(-2, 2), p.y + Uniform(-2, 2)}));
  } else {
    POINT a = somewhere();
    POINT b = somewhere();
    if (kind == 9) b = ScreenOf({Uniform(0, static_cast<int>(client.right) - 1), static_cast<int>(client.bottom) - 2});
    Queue(DragFrom(a, b));
  }
}

// A legal move of the rules model made as a player of the mode makes it;
// false when it cannot be aimed.
bool Session::Aim(const SolMove& move) {
  if (m_mode >= kSolKeyboardCW) {
    StartKeyGoal(move);
    return AimByKeys();
  }
  const CheckerPosition& pos = m_frames.back().pos;
  int pile = 0;
  int position = -1;
  if (move.to != kSolAnyPile) {
    bool found = false;
    for (size_t p = 0; p < pos.piles.size() && !found; ++p) {
      for (size_t i = 0; i < pos.piles[p].size() && !found; ++i) {
        if (pos.piles[p][i].id == move.from) {
          pile = static_cast<int>(p);
          position = static_cast<int>(i);
          found = true;
        }
      }
    }
    if (!found) return false;
  } else {
    pile = move.from;
  }
  RECT card{};
  RECT target{};
  if (!VisibleRect(pile, position, card) || (move.to != kSolAnyPile && !EntryRect(move.to, -1, target))) {
    ++m_aimsLost;
    return false;
  }
  if (m_mode == kSolTapping && m_dump.selectedPile >= 0) {
    Queue(TapAt(Background()));
    Pace();
  }
  if (move.to == kSolAnyPile) {
    Queue(TapAt(Inside(card)));
  } else if (m_mode == kSolTapping) {
    Queue(TapAt(Inside(card)));
    Pace();
    Queue(TapAt(Inside(target)));
  } else {
    // The drop is judged at the middle of the dragged card.
    RECT whole{};
    EntryRect(pile, position, whole);
    const POINT press = Inside(card);
    const POINT middle = ScreenOf({(whole.left + whole.right) / 2, (whole.top + whole.bottom) / 2});
    const POINT goal =
        Inside({target.left + (target.right - target.left) / 4, target.top + (target.bottom - target.top) / 4,
                target.right - (target.right - target.left) / 4, target.bottom - (target.bottom - target.top) / 4});
    Queue(DragFrom(press, {press.x + goal.x - middle.x, press.y + goal.y - middle.y}));
  }
  Pace();
  return true;
}

void Session::StartKeyGoal(const SolMove& move) {
  m_keyGoal = move;
  m_keyStage = m_dump.selectedPile >= 0 ? -1 : 0;
  m_keyPresses = 0;
}

// One key press toward the keyboard move in progress: the cursor walked to
// the card (or the pile to tap) and Return, then to the target and Return.
// A card picked before is put down first (Return on it after 2 s).
bool Session::AimByKeys() {
  if (!m_keyGoal || ++m_keyPresses > 120) {
    if (m_keyGoal) ++m_aimsLost;
    m_keyGoal.reset();
    return false;
  }
  const SolMove move = *m_keyGoal;
  int wantPile = -1;
  int wantCard = -1;
  if (m_keyStage == -1) {
    wantPile = m_dump.selectedPile;
    wantCard = m_dump.selectedCard;
    if (wantPile < 0) m_keyStage = 0;
  }
  if (m_keyStage == 0) {
    if (move.to == kSolAnyPile) {
      wantPile = move.from;
      const size_t n = m_dump.piles[move.from].size();
      wantCard = n > 0 ? static_cast<int>(n) - 1 : -1;
    } else {
      const CheckerPosition& pos = m_frames.back().pos;
      for (size_t p = 0; p < pos.piles.size(); ++p) {
        for (size_t i = 0; i < pos.piles[p].size(); ++i) {
          if (pos.piles[p][i].id == move.from) {
            wantPile = static_cast<int>(p);
            wantCard = static_cast<int>(i);
          }
        }
      }
    }
  } else if (m_keyStage == 1) {
    wantPile = move.to;
    const size_t n = m_dump.piles[move.to].size();
    wantCard = n > 0 ? static_cast<int>(n) - 1 : -1;
  }
  if (wantPile < 0) {
    m_keyGoal.reset();
    return false;
  }
  if (m_dump.cursorPile == wantPile && m_dump.cursorCard == wantCard) {
    if (m_keyStage == -1) Queue(Wait(2100));
    Queue(Key("action"));
    Pace();
    if (m_keyStage == 1 || (m_keyStage == 0 && move.to == kSolAnyPile)) {
      m_keyGoal.reset();
    } else {
      ++m_keyStage;
    }
    return true;
  }
  const char* key = "right";
  if (m_mode == kSolKeyboardPW && m_dump.cursorPile == wantPile) key = m_dump.cursorCard < wantCard ? "down" : "up";
  Queue(Key(key));
  Pace(30, 250);
  return true;
}

// Show Next Move, looked at on its first pass and on its fifth (the target's
// first, 800 ms on); asked again, it names the next move.
void Session::Hint() {
  POINT at{};
  const bool icon = wince::detail::controlCentre(kSolCmdHint, &at);
  for (int times = Uniform(1, 4); times > 0; --times) {
    if (icon) {
      Queue({Op::Control, {kSolCmdHint}, "", Tag::HintFirst});
    } else {
      Queue({Op::Control, {kSolCmdMenu}, "", Tag::None});
      Pace(30, 300);
      Queue({Op::Pick, {}, "Show Next Move", Tag::HintFirst});
    }
    Queue(Wait(850, Tag::HintLast));
  }
}

void Session::UndoAll() {
  if (m_frames.size() < 3 || !m_synced) return;
  m_replay = Replay::Undoing;
  m_replayTarget = m_dump.piles;
  m_replayUndo = m_dump.undo;
  m_replayMoves.clear();
  m_replayPositions.clear();
  for (size_t i = 1; i < m_frames.size(); ++i) m_replayMoves.push_back(m_frames[i].move);
  for (const Frame& f : m_frames) m_replayPositions.push_back(f.pos);
  m_replayIndex = 0;
  m_replayTries = 0;
  m_keyGoal.reset();
  ++m_replays;
  GoOnReplay();
}

// Undo until the history is empty, then each undone step again.
void Session::GoOnReplay() {
  if (m_replay == Replay::Undoing) {
    if (m_dump.undo > 0) {
      Queue({Op::Control, {kSolCmdUndo}, "", Tag::None});
      Pace();
      return;
    }
    m_replay = Replay::Playing;
  }
  const SoakPiles now = m_dump.piles;
  while (m_replayIndex < m_replayMoves.size() && now == SoakPilesOf(m_replayPositions[m_replayIndex + 1])) {
    ++m_replayIndex;
    m_replayTries = 0;
    m_keyGoal.reset();
  }
  if (m_replayIndex == m_replayMoves.size()) {
    m_replay = Replay::None;
    if (now != m_replayTarget || m_dump.undo != m_replayUndo) {
      Fail("playing the undone steps again does not give the position before the undos (history " +
           std::to_string(m_dump.undo) + ", was " + std::to_string(m_replayUndo) + "); it was\n" +
           SoakPilesText(m_replayTarget));
    }
    Pace();
    return;
  }
  if (now != SoakPilesOf(m_replayPositions[m_replayIndex]) || (!m_keyGoal && ++m_replayTries > 3)) {
    // The aim missed and something else happened: this replay is given up.
    ++m_aimsLost;
    m_replay = Replay::None;
    m_keyGoal.reset();
    Pace();
    return;
  }
  if (m_keyGoal) {
    if (AimByKeys()) return;
  }
  if (!Aim(m_replayMoves[m_replayIndex])) {
    m_replay = Replay::None;
    Pace();
  }
}

void Session::GenerateInDialog() {
  if (++m_inDialog > 60) {
    Fail("a dialog stays open: " + m_dump.dialog);
    return;
  }
  // Stray input first: on the field behind the dialog, or keys.
  if (Chance(0.3)) {
    if (Chance(0.5)) {
      RECT client;
      ::GetClientRect(Field().m_hWnd, &client);
      Queue(TapAt(
          ScreenOf({Uniform(0, static_cast<int>(client.right) - 1), Uniform(0, static_cast<int>(client.bottom) - 1)})));
    } else {
      static const char* const kStray[] = {"left", "down", "action", "a"};
      Queue(Key(kStray[Uniform(0, 3)]));
    }
    Pace();
    return;
  }
  const std::string& d = m_dump.dialog;
  if (d.rfind("Congratulations", 0) == 0) {
    if (Chance(0.7)) {
      Queue({Op::Char, {}, "Soak", Tag::None});
      Queue(Key("softkey1"));
    } else {
      Queue(Key("softkey2"));
    }
  } else if (d.rfind("Sorry", 0) == 0 && m_timeLimit > 0 && m_dump.clock >= m_timeLimit * 60) {
    // "Your time is up": New Game or Restart.
    Queue(Key(Chance(0.5) ? "softkey1" : "softkey2"));
  } else if (d.rfind("Sorry", 0) == 0 && Chance(0.5)) {
    Queue(Key("softkey2"));
    Pace(30, 300);
    Queue({Op::Pick, {}, Chance(0.5) ? "Restart" : "Undo", Tag::None});
  } else if (d == "-") {
    // A popup menu the input opened: it is closed.
    Queue(Key("back"));
  } else {
    Queue(Key("softkey1"));
  }
  Pace();
}

// --- the checks ---------------------------------------------------------------

bool Session::Fail(const std::string& what) {
  if (!m_failed) {
    m_failed = true;
    m_failure = what;
  }
  return false;
}

bool Session::IsDeal() const {
  return m_dump.undo == 0 && m_dump.piles == SoakPilesOf(SoakModelDeal(m_variant, m_cards, m_dump.game));
}

bool Session::Check() {
  if (m_failed) return false;
  const SoakDump before = m_dump;
  m_dumpText = wince::stateDump();
  std::string error;
  if (!ParseSoakDump(m_dumpText, m_dump, error)) return Fail("the dump does not read: " + error);
  if (!m_trail.empty()) {
    m_trail.back() += "   # undo " + std::to_string(m_dump.undo) + (m_dump.dialog != "-" ? ", " + m_dump.dialog : "");
  }
  if (m_dump.ruleset != m_variant.name) return Fail("the rule set became " + m_dump.ruleset);
  if (const std::string fault = SoakDeckFault(m_dump.piles, m_cards); !fault.empty()) return Fail(fault);
  const bool still = !Field().IsDragging();
  if (const std::string fault = SoakFaceFault(m_dump.piles, kSpider); still && !fault.empty()) return Fail(fault);
  if (m_beforeRestart) {
    const SoakDump& b = *m_beforeRestart;
    if (b.piles != m_dump.piles || b.game != m_dump.game || b.undo != m_dump.undo || b.clock != m_dump.clock ||
        b.playMode != m_dump.playMode) {
      return Fail("started again, the program shows game " + std::to_string(m_dump.game) + " with history " +
                  std::to_string(m_dump.undo) + " and clock " + std::to_string(m_dump.clock) + "; it left game " +
                  std::to_string(b.game) + " with history " + std::to_string(b.undo) + " and clock " +
                  std::to_string(b.clock) + ", table\n" + SoakPilesText(b.piles));
    }
    m_beforeRestart.reset();
    m_lastChangeClock = m_dump.clock;
  }
  if (!FollowTable() || !CheckEnd() || !CheckCounts(before)) return false;
  const Tag tag = m_lastTag;
  m_lastTag = Tag::None;
  if (tag == Tag::HintFirst || tag == Tag::HintLast) return CheckHint(tag);
  if (tag == Tag::KillPoint && wince::modalDepth() > 0) {
    m_killWanted = true;  // a dialog came meanwhile: the kill waits for the game screen
  } else if (tag == Tag::KillPoint) {
    m_killSegment = static_cast<int>(m_segments.size()) - 1;
    m_killCommand = m_segments.back().size();
    m_killDump = m_dump;
    m_killClockFloor = m_lastChangeClock;
    m_trail.back() += " (the real program is killed here)";
  }
  return true;
}

// The table against the rules model: the same, one legal step on, one undo
// back, or a new deal.
bool Session::FollowTable() {
  const bool same = !m_frames.empty() && m_dump.piles == SoakPilesOf(m_frames.back().pos);
  m_change = Change::Same;
  if (same && m_dump.undo == m_frames.back().undo) {
    return true;
  }
  if (!m_frames.empty() && m_dump.game == m_game && m_dump.undo > m_frames.back().undo) {
    // One step on: which legal step gives this table?
    const Frame& last = m_frames.back();
    for (const SolMove& move : last.rules.Moves(last.pos)) {
      Frame next{last.pos, last.rules, m_dump.undo, move};
      next.rules.Apply(next.pos, move);
      if (SoakPilesOf(next.pos) == m_dump.piles) {
        m_frames.push_back(next);
        ++m_moves;
        m_change = Change::Step;
        m_lastChangeClock = m_dump.clock;
        return true;
      }
    }
    return Fail("the table changed by no legal step from\n" + SoakPilesText(SoakPilesOf(last.pos)) + "to");
  }
  const bool undone = m_frames.size() > 1 && m_dump.undo < m_frames.back().undo && m_dump.game == m_game;
  if (undone && m_dump.piles == SoakPilesOf(m_frames[m_frames.size() - 2].pos) &&
      m_dump.undo == m_frames[m_frames.size() - 2].undo) {
    m_frames.pop_back();
    ++m_undos;
    m_change = Change::Undo;
    m_lastChangeClock = m_dump.clock;
    return true;
  }
  if (undone && m_dump.undo > 0) {
    const Frame& back = m_frames[m_frames.size() - 2];
    return Fail("undo gave history " + std::to_string(m_dump.undo) +
                " and a table other than the one before the "
                "last step (history " +
                std::to_string(back.undo) + ")\n" + SoakPilesText(SoakPilesOf(back.pos)) + "but");
  }
  if (m_dump.undo == 0) {
    // A new deal (New Game, Restart, the next game after a win or a loss),
    // or the first look: exactly the deal of its number.
    if (!IsDeal()) {
      return Fail("game " + std::to_string(m_dump.game) + " is not dealt as its number deals it:\n" +
                  SoakPilesText(SoakPilesOf(SoakModelDeal(m_variant, m_cards, m_dump.game))) + "but");
    }
    if (m_synced) ++m_deals;
    const bool newGame = m_dump.game != m_game;
    m_game = m_dump.game;
    m_change = m_synced ? Change::Deal : Change::Same;
    m_replaced.reset();
    if (!m_frames.empty()) m_replaced = m_frames.back();
    m_frames.clear();
    m_frames.push_back({SoakModelDeal(m_variant, m_cards, m_game), m_variant.Checker(), 0, {}});
    m_synced = true;
    m_lastChangeClock = m_dump.clock;
    if (newGame) m_line.reset();
    m_replay = Replay::None;
    m_keyGoal.reset();
    return true;
  }
  if (!m_synced) {
    return Fail("the game the session starts with is not the game dealt (history " + std::to_string(m_dump.undo) + ")");
  }
  return Fail("the table changed without a step (history " + std::to_string(m_frames.back().undo) + " to " +
              std::to_string(m_dump.undo) + ") from\n" + SoakPilesText(SoakPilesOf(m_frames.back().pos)) + "to");
}

// A win only with every card on the foundations and always told; "You lose"
// only without a legal move, and always told when none is left.
bool Session::CheckEnd() {
  if (m_frames.empty()) return true;
  const Frame& now = m_frames.back();
  const bool sorry = m_dump.dialog.rfind("Sorry", 0) == 0;
  // A timed game ends at its limit with "Your time is up" (under the same
  // title as "You lose"), and never goes on past it.
  const bool timeUp = TimeUp();
  if (timeUp && wince::modalDepth() == 0 && !m_dump.clockPaused) {
    return Fail("the clock reads " + std::to_string(m_dump.clock) + " s, past the limit of " +
                std::to_string(m_timeLimit) + " minutes, and the game goes on");
  }
  const bool lostShown = sorry && !timeUp;
  if (m_dump.won && !now.pos.won) {
    return Fail("the program says the game is won, but the cards are not all on the foundations");
  }
  if (now.pos.won && !m_dump.won) return Fail("every card is on the foundations, yet the game goes on");
  if (now.pos.won) return true;
  const std::vector<SolMove> moves = now.rules.Moves(now.pos);
  if (lostShown && !moves.empty()) {
    return Fail("\"You lose\" while " + std::to_string(moves.size()) + " legal moves are left, the first " +
                SolStepText(moves.front()));
  }
  if (moves.empty() && !lostShown && wince::modalDepth() == 0 && !Field().IsDragging()) {
    return Fail("no legal move is left, yet the game goes on without \"You lose\"");
  }
  return true;
}

// Every game counted once in the statistics, when it ends, with its time:
//  - a win when it is won (its table shown with "Congratulations", or the
//    next deal at once), with the clock at the winning step;
//  - a loss when "You lose" closes into a new deal (an undo goes on with
//    the game), with the clock that the dialog showed;
//  - out of time when "Your time is up" opens, with the time limit;
//  - a game given up for New Game or Restart, with its clock.
// While a game's end is shown its clock stands still, and nothing is counted.
bool Session::CheckCounts(const SoakDump& before) {
  SolStatistics now;
  SolRegKey key;
  const CeString path = SolRegistryPath(Main().GameName(), SolRegKind::Statistics, m_variant.name);
  uint8_t bytes[SolStatistics::kRecordSize] = {};
  DWORD size = sizeof bytes;
  if (key.Open(path.GetString()) && key.Query(u"data", nullptr, bytes, &size)) now.Decode(bytes, size);
  if (!m_statsRead) {
    m_stats = now;
    m_statsRead = true;
  }
  const int played = now.played - m_stats.played;
  const int won = now.won - m_stats.won;
  const int64_t seconds = static_cast<int64_t>(now.seconds) - m_stats.seconds;
  m_stats = now;
  const std::string counted = std::to_string(played) + " games (" + std::to_string(won) + " won) with " +
                              std::to_string(seconds) + " s";
  const auto expect = [&](int p, int w, int64_t lo, int64_t hi, const std::string& what) {
    if (played == p && won == w && seconds >= lo && seconds <= hi) return true;
    return Fail(what + ", and the statistics counted " + counted + ", not " + std::to_string(p) + " (" +
                std::to_string(w) + " won) with " + std::to_string(lo) + (hi > lo ? "-" + std::to_string(hi) : "") +
                " s");
  };
  const bool sorry = m_dump.dialog.rfind("Sorry", 0) == 0;
  const bool shown = sorry || m_dump.won;
  if (shown && m_end != End::None) {
    if (m_dump.clock != m_endClock || !m_dump.clockPaused) {
      return Fail("the clock reads " + std::to_string(m_dump.clock) + " s" + (m_dump.clockPaused ? "" : " and runs") +
                  " while the end of the game is shown; it read " + std::to_string(m_endClock) + " s");
    }
    return expect(0, 0, 0, 0, "while the end of the game is shown");
  }
  if (shown) {
    m_endClock = m_dump.clock;
    if (!m_dump.clockPaused) return Fail("the game ended and its clock runs on");
    if (m_dump.won) {
      m_end = End::Won;
      ++m_wins;
      return expect(1, 1, m_endClock, m_endClock, "the game is won");
    }
    if (TimeUp()) {
      m_end = End::TimeUp;
      ++m_timeUps;
      const int64_t limit = m_timeLimit * 60;
      return expect(1, 0, limit, limit, "the time is up");
    }
    m_end = End::Lost;
    ++m_losses;
    return expect(0, 0, 0, 0, "\"You lose\" opened, before the player chose");
  }
  const End ended = std::exchange(m_end, End::None);
  if (ended == End::Lost && m_change == Change::Undo) return expect(0, 0, 0, 0, "\"You lose\" closed by an undo");
  if (ended == End::Lost) return expect(1, 0, m_endClock, m_endClock, "the lost game was replaced");
  if (ended != End::None) return expect(0, 0, 0, 0, "the ended game, counted when it ended, was replaced");
  const bool givenUp = m_last.op == Op::Pick && (m_last.name == "New Game" || m_last.name == "Restart Game");
  if (givenUp) {
    if (m_dump.undo != 0 || !IsDeal()) return Fail(m_last.name + " gave no deal");
    return expect(1, 0, before.clock, before.clock, "the game was given up for " + m_last.name);
  }
  if (m_change == Change::Deal && !m_lastInDialog && m_replaced) {
    // No dialog came between: only a winning step ends a game so.
    const Frame& last = *m_replaced;
    const std::vector<SolMove> moves = last.rules.Moves(last.pos);
    const bool winnable = std::any_of(moves.begin(), moves.end(), [&last](const SolMove& m) {
      CheckerPosition pos = last.pos;
      RulesChecker(last.rules).Apply(pos, m);
      return pos.won;
    });
    if (!winnable) return Fail("a new deal came without a win, a dialog or New Game");
    ++m_wins;
    return expect(1, 1, before.clock, before.clock + 1, "the game was won");
  }
  return expect(0, 0, 0, 0, "the game goes on");
}

// The hint's first pass shows the card to move (or the pile to tap), its
// fifth the target pile's top card (or base); a tap's blink is over by then.
bool Session::CheckHint(Tag tag) {
  if (m_frames.empty()) return true;
  if (tag == Tag::HintFirst) {
    ++m_hints;
    m_hintPile = m_dump.selectedPile;
    m_hintCard = m_dump.selectedCard;
    m_hintPos = m_frames.back().pos;
    m_hintRules = m_frames.back().rules;
    const size_t moves = m_hintRules.Moves(m_hintPos).size();
    if (m_hintPile < 0 && moves > 0 && !m_hintPos.won) {
      return Fail("Show Next Move shows nothing while " + std::to_string(moves) + " legal moves are left");
    }
    return true;
  }
  if (m_hintPile < 0) return true;
  const std::vector<SolMove> moves = m_hintRules.Moves(m_hintPos);
  const std::string shown = "the hint blinks pile " + std::to_string(m_hintPile) + " card " +
                            std::to_string(m_hintCard) + " then pile " + std::to_string(m_dump.selectedPile) +
                            " card " + std::to_string(m_dump.selectedCard);
  if (m_dump.selectedPile < 0) {
    const bool tap = std::any_of(moves.begin(), moves.end(),
                                 [this](const SolMove& m) { return m.to == kSolAnyPile && m.from == m_hintPile; });
    return tap || Fail(shown + ": a tap on that pile is no legal move");
  }
  const auto& from = m_hintPos.piles[static_cast<size_t>(m_hintPile)];
  const auto& to = m_hintPos.piles[static_cast<size_t>(m_dump.selectedPile)];
  const int top = to.empty() ? -1 : static_cast<int>(to.size()) - 1;
  if (m_hintCard < 0 || static_cast<size_t>(m_hintCard) >= from.size() || m_dump.selectedCard != top) {
    return Fail(shown + ": no card and the top of a pile");
  }
  return m_hintRules.CanMove(m_hintPos, from[static_cast<size_t>(m_hintCard)].id, m_dump.selectedPile) ||
         Fail(shown + ": no legal move");
}

// --- the real program -----------------------------------------------------------

// Runs the headless program on `root` with the script; its exit status.
int Session::RunProgram(const fs::path& root, const std::vector<std::string>& script, const fs::path& file) {
  std::ofstream out(file);
  for (const std::string& line : script) out << line << "\n";
  out.close();
  const std::string command = "WINCE_INSTANCE_NAMESPACE=carrowin-soak-run-" + std::to_string(::getpid()) + " '" +
                              m_settings.program + "' --headless --root '" + root.string() + "' --script '" +
                              file.string() + "' >>'" + (m_dir / "program.log").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The real program replays the session's scripts up to the kill point and is
// killed there; started again it must show the same game, with the clock of
// its last save.
bool Session::KillCheck() {
  const fs::path root = m_dir / "kill-root";
  fs::copy(m_dir / "start", root, fs::copy_options::recursive);
  for (int i = 0; i < m_killSegment; ++i) {
    const int status =
        RunProgram(root, m_segments[static_cast<size_t>(i)], m_dir / ("kill-run-" + std::to_string(i) + ".txt"));
    if (status != 0)
      return Fail("the headless program ended with " + std::to_string(status) + " replaying run " + std::to_string(i));
  }
  const auto& segment = m_segments[static_cast<size_t>(m_killSegment)];
  std::vector<std::string> script(segment.begin(), segment.begin() + static_cast<std::ptrdiff_t>(m_killCommand));
  script.push_back("dump " + (m_dir / "before.txt").string());
  script.push_back("kill");
  RunProgram(root, script, m_dir / ("kill-run-" + std::to_string(m_killSegment) + ".txt"));
  RunProgram(root, {"dump " + (m_dir / "after.txt").string()}, m_dir / "kill-resume.txt");
  SoakDump before;
  SoakDump after;
  std::string error;
  if (!ParseSoakDump(ReadFile(m_dir / "before.txt"), before, error))
    return Fail("the killed run left no dump: " + error);
  if (!ParseSoakDump(ReadFile(m_dir / "after.txt"), after, error))
    return Fail("the resumed run left no dump: " + error);
  const auto text = [](const SoakDump& d) {
    return "game " + std::to_string(d.game) + ", history " + std::to_string(d.undo) + ", clock " +
           std::to_string(d.clock) + "\n" + SoakPilesText(d.piles);
  };
  if (before.piles != m_killDump.piles || before.game != m_killDump.game || before.undo != m_killDump.undo ||
      before.clock != m_killDump.clock) {
    return Fail("the headless program, replaying the session's scripts, shows\n" + text(before) +
                "where the session showed\n" + text(m_killDump));
  }
  if (after.piles != before.piles || after.game != before.game || after.undo != before.undo ||
      after.clock > before.clock || after.clock < m_killClockFloor) {
    return Fail("killed and started again, the program shows\n" + text(after) + "where it was killed with\n" +
                text(before) + "(its last save at clock " + std::to_string(m_killClockFloor) + ")");
  }
  return true;
}

// The failure, the session's last steps, and the scripts that replay it.
void Session::Report() {
  std::fprintf(stderr, "\ncarrowin_soak: FAILED: seed %llu, session %d (%s, play mode %d, game %u): %s\n",
               static_cast<unsigned long long>(m_settings.seed), m_index, m_variant.name, m_mode, m_game,
               m_failure.c_str());
  if (!m_dump.piles.empty()) std::fprintf(stderr, "the table:\n%s", SoakPilesText(m_dump.piles).c_str());
  const size_t from = m_trail.size() > 40 ? m_trail.size() - 40 : 0;
  std::fprintf(stderr, "the last %zu of %zu steps:\n", m_trail.size() - from, m_trail.size());
  for (size_t i = from; i < m_trail.size(); ++i) std::fprintf(stderr, "  %s\n", m_trail[i].c_str());
  std::fprintf(stderr,
               "to replay it in the headless program (%s):\n  rm -rf /tmp/soak-replay && cp -r %s /tmp/soak-replay\n",
               m_settings.program.c_str(), (m_dir / "start").c_str());
  for (size_t i = 0; i < m_segments.size(); ++i) {
    const fs::path file = m_dir / ("replay-" + std::to_string(i) + ".txt");
    std::ofstream out(file);
    out << "# seed " << m_settings.seed << ", session " << m_index << ", run " << i << " of the program\n";
    for (const std::string& line : m_segments[i]) out << line << "\n";
    if (i + 1 == m_segments.size()) out << "dump /tmp/soak-replay.txt\n";
    std::fprintf(stderr, "  %s --headless --root /tmp/soak-replay --script %s\n", m_settings.program.c_str(),
                 file.c_str());
  }
  std::fprintf(stderr, "(the last writes its state to /tmp/soak-replay.txt)\n");
}

bool ReadSettings(int argc, char** argv, Settings& s) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--program") s.program = value;
    else if (key == "--lines") s.lines = value;
    else if (key == "--work") s.work = value;
    else if (key == "--seed") s.seed = std::stoull(value);
    else if (key == "--sessions") s.sessions = std::stoi(value);
    else if (key == "--steps") s.steps = std::stoi(value);
    else if (key == "--minutes") s.minutes = std::stod(value);
    else if (key == "--kill-every") s.killEvery = std::stoi(value);
    else if (key == "--lines-share") s.lineShare = std::stod(value);
    else if (key == "--ends-share") s.endShare = std::stod(value);
    else return false;
  }
  return argc % 2 == 1 && !s.work.empty() && !s.lines.empty() && (s.sessions > 0 || s.minutes > 0);
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ReadSettings(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: %s --work DIR --lines DIR (--sessions N | --minutes M) [--seed N] [--steps N]\n"
                 "          [--program HEADLESS-PROGRAM] [--kill-every N] [--lines-share P] [--ends-share P]\n",
                 argv[0]);
    return 2;
  }
  fs::create_directories(settings.work);
  const auto start = std::chrono::steady_clock::now();
  int passed = 0;
  int failed = 0;
  int ended = 0;
  int won = 0;
  int lost = 0;
  int outOfTime = 0;
  for (int index = 0;; ++index) {
    if (settings.sessions > 0 && index >= settings.sessions) break;
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
    if (settings.sessions == 0 && minutes >= settings.minutes) break;
    Session session(settings, index, settings.seed * 1000003u + static_cast<uint64_t>(index));
    if (session.Run()) {
      ++passed;
      ended += session.Won() || session.Lost() || session.OutOfTime();
      won += session.Won();
      lost += session.Lost();
      outOfTime += session.OutOfTime();
      std::printf("%s\n", session.Summary().c_str());
    } else {
      ++failed;
    }
    std::fflush(stdout);
  }
  std::printf("seed %llu\ncarrowin_soak: %d passed, %d failed; %d sessions reached an end (%d won, %d lost, %d out of "
              "time)\n",
              static_cast<unsigned long long>(settings.seed), passed, failed, ended, won, lost, outOfTime);
  return failed == 0 ? 0 : 1;
}
