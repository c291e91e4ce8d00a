// The application base: the order of its start and stop, the order of a
// frame, what stops a frame, how window events reach the controls, the
// minimise overlay and the user interface, and the error reports (source,
// line, status) of a failed start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "application_fixture.h"
#include "qz_lifecycle.h"
#include "qzf_application.h"
#include "qzf_controls.h"
#include "qzf_graphics.h"
#include "qzf_load_screen.h"
#include "qzf_metrics.h"
#include "qzf_minimise.h"
#include "qzf_resource.h"
#include "qzf_ui.h"
#include "wince/audio.h"
#include "wince/clock.h"
#include "wince/host/clock.h"
#include "wince/host/system.h"
#include "wince/shell.h"
#include "wince/system.h"

namespace {

// One graphics mode in a table of count one, which preInit hands to the application; the frame and
// pen tests treat the screen as 240 wide and 320 high, and the size test's 240x320 case asks for
// no restart.
const QZGraphicsMode kAppPortrait[] = {{'D', 16, 240, 320, 0}};
const QZFModeTable kAppPortraitTable{kAppPortrait, 1};
// getValueTable returns these eight values; a non-empty span is what the load screen logs as 'V',
// and the tests set an empty span to make the start fail with status -1.
const int16_t kAppValues[8] = {};

// One reportError call; the defaulted equality lets whole report vectors be compared in order of
// arrival.
struct AppReport {
  std::string source;
  int line;
  int16_t code;
  bool operator==(const AppReport&) const = default;
};

using Log = std::vector<std::string>;

// Asks the object for its owning application, so that the recorders can read the application's
// managers and its graphics.
CQZFApplication* applicationOf(const CQZFObject* o) {
  return o->findOwner<CQZFApplication>();
}

// The forms as the frame and the events reach them.
class RecordingForms : public CQZFFormHandler {
 public:
  RecordingForms(CQZFObject* owner, Log* log) : CQZFFormHandler(owner), log_(log) {}
  void tick() override { log_->push_back("forms tick"); }
  void drawForms() override {
    // Logs how many regions the graphics grid's update list holds when the forms draw: the frame
    // test expects 0 on the first frame and 1 after one rectangle is invalidated.
    log_->push_back("forms draw " + std::to_string(applicationOf(this)->getGraphics()->grid().getUpdateList().size()));
  }
  Handled onPen(const QZFPenEvent& pen) override {
    log_->push_back("forms pen " + std::to_string(static_cast<int>(pen.type)) + " " + std::to_string(pen.x) + "," +
                    std::to_string(pen.y));
    // Returning kDone is what makes the application's onPen and onKey answer 1 in the tests below.
    return Handled::kDone;
  }
  Handled onKey(const QZFKeyEvent& key) override {
    log_->push_back("forms key " + std::to_string(key.code) + (key.keyDown ? " down" : " char"));
    return Handled::kDone;
  }
  void setActive(int active) override { log_->push_back("forms active " + std::to_string(active)); }

 private:
  Log* log_;
};

class AppRecordingUI : public CQZFUI {
 public:
  AppRecordingUI(CQZFObject* owner, Log* log) : CQZFUI(owner), log_(log) {}

 protected:
  // The only override: the user interface's forms become recording forms that write to the same
  // log as the application.
  std::unique_ptr<CQZFFormHandler> makeFormHandler() override { return std::make_unique<RecordingForms>(this, log_); }

 private:
  Log* log_;
};

// Each step notes which managers exist: Resources, Audio, Graphics, Value
// table, Metrics, User interface.
class RecordingLoadScreen : public CQZFLoadScreen {
 public:
  RecordingLoadScreen(CQZFObject* owner, Log* log) : CQZFLoadScreen(owner), log_(log) {}
  // Logged on each step of the start and of the stop, with the letters of the managers that exist
  // at that moment, so the log shows the order of both.
  void drawProgress() override { log_->push_back("step " + managers()); }
  int16_t loadImages(int flag) override {
    log_->push_back("load images " + std::to_string(flag) + " " + managers());
    return 0;
  }
  void releaseImages() override { log_->push_back("release images " + managers()); }

 private:
  std::string managers() const {
    const CQZFApplication* app = applicationOf(this);
    std::string s;
    if (app->getResourceManager()) s += 'R';
    if (app->getAudioManager()) s += 'A';
    if (app->getGraphics()) s += 'G';
    // A value table counts once getCurrentValueTable is non-empty; the other letters test a
    // manager pointer for null.
    if (!app->getCurrentValueTable().empty()) s += 'V';
    if (app->getMetrics()) s += 'M';
    if (app->getUI()) s += 'U';
    return s;
  }
  Log* log_;
};

// A button at the top right corner.
class RecordingMinimise : public CQZFMinimise {
 public:
  RecordingMinimise(CQZFObject* owner, Log* log) : CQZFMinimise(owner), log_(log) {
    // The pen test relies on (210,5) falling inside this button and (10,300) falling outside it.
    setButton(QZRect{200, 0, 40, 20});
  }
  void drawOverlay() override { log_->push_back("overlay"); }

 private:
  Log* log_;
};

// Records the frame's steps and the error reports.
class OrderApplication : public CQZFApplication {
 public:
  // The public fields let each test change what the start receives: null modes make graphics fail,
  // an empty values span makes the value table fail, and postResult becomes the result of tick.
  const QZFModeTable* modes = &kAppPortraitTable;
  std::span<const int16_t> values = kAppValues;
  int16_t postResult = 0;
  Log log;
  std::vector<AppReport> reports;

  int16_t preInit(const QZFModeTable** out) override {
    *out = modes;
    return 0;
  }
  std::span<const int16_t> getValueTable(int) override { return values; }
  void onUpdate() override { log.push_back("update"); }
  // Its result decides the rest of the tick: 0 goes on to the forms, while 1 or a negative value
  // is returned from tick at once.
  int16_t postUpdate() override {
    log.push_back("post");
    return postResult;
  }
  void reportError(const char* source, int line, int16_t code) override { reports.push_back({source, line, code}); }

 protected:
  std::unique_ptr<CQZFUI> makeUserInterface() override { return std::make_unique<AppRecordingUI>(this, &log); }
};

class ApplicationTest : public ApplicationEnvironment {
 protected:
  void TearDown() override {
    // Stops the application before the environment's own teardown; a second shutdown finds nothing
    // to do, so tests that already stopped it are not harmed.
    app_.shutdown();
    ApplicationEnvironment::TearDown();
  }
  OrderApplication app_;
};

// Before init, tick answers 1 and drawFrame neither reaches the forms nor copies anything to the
// output.
TEST_F(ApplicationTest, TickBeforeInitDoesNothing) {
  EXPECT_EQ(app_.tick(), 1);
  app_.drawFrame();
  EXPECT_TRUE(app_.log.empty());
  EXPECT_EQ(output_.copies, 0);
}

TEST_F(ApplicationTest, StartAndStopRunInOrderWithLoadScreenSteps) {
  RecordingLoadScreen screen(&app_, &app_.log);
  app_.setLoadScreen(&screen);
  ASSERT_EQ(app_.init(), 0);
  // Nine steps in all: one before any manager exists, one after each of resources, audio,
  // graphics, value table, metrics and user interface, then two more. The images load once
  // graphics and values exist, before the 'V' step is logged.
  EXPECT_EQ(app_.log, (Log{"step ", "step R", "step RA", "step RAG", "load images 0 RAGV", "step RAGV",
                           "step RAGVM", "step RAGVMU", "step RAGVMU", "step RAGVMU"}));
  EXPECT_EQ(screen.getCurrent(), screen.getTotal());
  EXPECT_EQ(screen.getTotal(), 9);
  EXPECT_EQ(app_.getResourceManager()->getKind(), kQZFKindResourceManager);
  EXPECT_EQ(app_.getMetrics()->getKind(), kQZFKindMetrics);
  EXPECT_EQ(app_.getUI()->getKind(), kQZFKindUI);

  app_.log.clear();
  app_.shutdown();
  // Audio, the user interface, the metrics with the load screen's images,
  // the graphics, the resources.
  EXPECT_EQ(app_.log, (Log{"step RGVMU", "step RGVM", "release images RGV", "step RGV", "step R", "step "}));
  // A second stop finds nothing to stop.
  app_.log.clear();
  app_.shutdown();
  EXPECT_TRUE(app_.log.empty());
  // The screen is a local of this test body, so the pointer is cleared before TearDown's shutdown
  // runs after the screen is destroyed.
  app_.setLoadScreen(nullptr);
}

TEST_F(ApplicationTest, FrameRunsInOrderAndDrawsOnlyWhatIsDirty) {
  RecordingMinimise minimise(&app_, &app_.log);
  app_.setMinimise(&minimise);
  ASSERT_EQ(app_.init(), 0);
  EXPECT_EQ(app_.tick(), 1);
  app_.drawFrame();  // the first frame draws the whole screen
  // tick runs update, post and the forms' tick; drawFrame draws the forms, then the minimise
  // overlay on top of them, and copies one frame to the output.
  EXPECT_EQ(app_.log, (Log{"update", "post", "forms tick", "forms draw 0", "overlay"}));
  EXPECT_EQ(output_.copies, 1);
  app_.log.clear();
  // One invalidated rectangle shows up as one update list entry in the next draw, and drawing
  // leaves no part of the 240x320 screen dirty.
  app_.getGraphics()->invalidateRect(30, 40, 20, 10);
  app_.tick();
  app_.drawFrame();
  EXPECT_EQ(app_.log, (Log{"update", "post", "forms tick", "forms draw 1", "overlay"}));
  EXPECT_FALSE(app_.getGraphics()->isRectDirty(0, 0, 240, 320));
  // postUpdate's 1 or a negative result ends the tick before the forms.
  for (const int16_t r : {int16_t{1}, int16_t{-3}}) {
    app_.log.clear();
    app_.postResult = r;
    EXPECT_EQ(app_.tick(), r);
    EXPECT_EQ(app_.log, (Log{"update", "post"}));
  }
  app_.setMinimise(nullptr);
}

TEST_F(ApplicationTest, TheTickMeasuresTheFrame) {
  // With the virtual clock, the two ticks are exactly 250 apart; getFrameInterval with these
  // arguments reports that gap as 25.
  wince::useVirtualClock(100000);
  ASSERT_EQ(app_.init(), 0);
  app_.tick();
  wince::advanceClock(250);
  app_.tick();
  EXPECT_EQ(app_.getMetrics()->getFrameInterval(1, 100), 25u);
  wince::useRealClock();
}

TEST_F(ApplicationTest, MinimiseRequestStopsEveryFrame) {
  ASSERT_EQ(app_.init(), 0);
  // While the request stands, each tick returns -11 without calling update, and drawFrame draws
  // nothing; the loop shows that this holds on every frame, not only the first.
  app_.requestMinimise();
  for (int i = 0; i < 2; ++i) {
    app_.log.clear();
    EXPECT_EQ(app_.tick(), -11);
    app_.drawFrame();
    EXPECT_TRUE(app_.log.empty());
  }
  EXPECT_TRUE(app_.isStopping());
  // Focus coming back takes the request away.
  app_.onSystemEvent(windowMessage(WM_SETFOCUS, 0));
  EXPECT_EQ(app_.tick(), 1);
}

TEST_F(ApplicationTest, SizeMessageAsksForReinitialisationOnlyInFullScreenWithNewSize) {
  struct Case {
    int width, height;
    bool fullScreen;
    bool request;
  };
  // Only the last case asks for a restart: a zero width or height, a windowed screen, or a size
  // equal to the mode's 240x320 each leave the request unset.
  for (const Case c : {Case{0, 240, true, false}, Case{320, 0, true, false}, Case{320, 240, false, false},
                       Case{240, 320, true, false}, Case{320, 240, true, true}}) {
    // A fresh application per case keeps a request from an earlier case from carrying over; full
    // screen is switched off again after each case for the same reason.
    OrderApplication fresh;
    ASSERT_EQ(fresh.init(), 0);
    if (c.fullScreen) QZSetFullScreen(1);
    fresh.onSystemEvent(windowMessage(WM_SIZE, 0, MAKELPARAM(c.width, c.height)));
    EXPECT_EQ(fresh.isReinitialiseRequested(), c.request) << c.width << "x" << c.height;
    QZSetFullScreen(0);
    fresh.shutdown();
  }
}

TEST_F(ApplicationTest, AReinitialiseRequestMakesTheManagersAnew) {
  RecordingLoadScreen screen(&app_, &app_.log);
  app_.setLoadScreen(&screen);
  ASSERT_EQ(app_.init(), 0);
  // A volume control of the first user interface, which a new one does not have.
  int oldControlSteps = 0;
  // Installs a volume control on the first user interface only; after the restart, oldControlSteps
  // staying 0 shows that this interface and its control were not kept.
  app_.getUI()->setVolumeControl({[] { return 0x1000u; }, [&](uint32_t) { ++oldControlSteps; }});
  // Sets each 16-bit channel of the device volume to 0x8000, so that the key below has a known
  // level to step from.
  ASSERT_EQ(waveOutSetVolume(nullptr, 0x80008000), MMSYSERR_NOERROR);
  QZSetFullScreen(1);
  app_.onSystemEvent(windowMessage(WM_SIZE, 0, MAKELPARAM(320, 240)));
  QZSetFullScreen(0);
  app_.log.clear();
  EXPECT_EQ(app_.tick(), 1);
  EXPECT_FALSE(app_.isReinitialiseRequested());
  // Every manager stopped, the load screen's images released, and all of
  // them started again.
  const Log stopAndStart{"step RGVMU", "step RGVM", "release images RGV", "step RGV", "step R", "step ",
                         "step ", "step R", "step RA", "step RAG", "load images 0 RAGV", "step RAGV",
                         "step RAGVM", "step RAGVMU", "step RAGVMU", "step RAGVMU"};
  // The tick goes on after the restart, so only the leading entries of the log are compared with
  // the stop-then-start sequence.
  ASSERT_GE(app_.log.size(), stopAndStart.size());
  EXPECT_EQ(Log(app_.log.begin(), app_.log.begin() + static_cast<std::ptrdiff_t>(stopAndStart.size())), stopAndStart);
  // A volume key reaches the new user interface, which steps the device's volume.
  ASSERT_NE(app_.getUI(), nullptr);
  app_.onSystemEvent(windowMessage(WM_KEYUP, 117));
  EXPECT_EQ(oldControlSteps, 0);
  DWORD volume = 0;
  ASSERT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
  // The volume key stepped each channel from 0x8000 to 0xC000, through the new interface rather
  // than the old control.
  EXPECT_EQ(volume, 0xC000C000u);
  ASSERT_EQ(waveOutSetVolume(nullptr, 0xFFFFFFFF), MMSYSERR_NOERROR);
  app_.setLoadScreen(nullptr);

  // A failed start makes the tick end the program and keeps the request.
  QZSetFullScreen(1);
  app_.onSystemEvent(windowMessage(WM_SIZE, 0, MAKELPARAM(320, 240)));
  QZSetFullScreen(0);
  app_.values = {};
  app_.reports.clear();
  // The restart fails on the empty value table; both the value table failure and the failed start
  // are reported, in that order, and the request stays set for the next tick.
  EXPECT_EQ(app_.tick(), -11);
  EXPECT_TRUE(app_.isReinitialiseRequested());
  EXPECT_EQ(app_.reports, (std::vector<AppReport>{{"qzf_application", 125, -1}, {"qzf_application", 41, -1}}));
  app_.values = kAppValues;
  // With the values back, the next tick restarts successfully and clears the request.
  EXPECT_EQ(app_.tick(), 1);
  EXPECT_FALSE(app_.isReinitialiseRequested());
}

TEST_F(ApplicationTest, FailedStartsAreReportedAndLeaveTheirManagersForShutdown) {
  app_.modes = nullptr;
  // Null modes fail the graphics start; graphics reports first, then the application, both with
  // the same status.
  EXPECT_EQ(app_.init(), -11);
  EXPECT_EQ(app_.reports, (std::vector<AppReport>{{"qzf_graphics", 39, -11}, {"qzf_application", 120, -11}}));
  // Managers made before the failure stay in place for shutdown to stop, while the application
  // stays uninitialised.
  EXPECT_NE(app_.getResourceManager(), nullptr);
  EXPECT_NE(app_.getAudioManager(), nullptr);
  EXPECT_FALSE(app_.isInitialised());

  OrderApplication noTable;
  noTable.values = {};
  EXPECT_EQ(noTable.init(), -1);
  EXPECT_EQ(noTable.reports, (std::vector<AppReport>{{"qzf_application", 125, -1}}));
  // Graphics was made before the value table failed, but metrics and the user interface never
  // were; shutdown still clears what was made.
  EXPECT_NE(noTable.getGraphics(), nullptr);
  EXPECT_EQ(noTable.getMetrics(), nullptr);
  EXPECT_EQ(noTable.getUI(), nullptr);
  EXPECT_EQ(noTable.tick(), 1);  // not initialised: nothing runs
  noTable.shutdown();
  EXPECT_EQ(noTable.getGraphics(), nullptr);
  EXPECT_EQ(noTable.getResourceManager(), nullptr);
}

// A user interface that cannot be made, or that cannot make its form handler.
TEST_F(ApplicationTest, AFailedUserInterfaceIsReportedWhereItFailed) {
  struct NoFormsUI : CQZFUI {
    using CQZFUI::CQZFUI;
    std::unique_ptr<CQZFFormHandler> makeFormHandler() override { return nullptr; }
  };
  struct FailingApplication : OrderApplication {
    bool makesOne = false;
    // Without makesOne, no user interface is made at all; with it, one is made whose form handler
    // cannot be.
    std::unique_ptr<CQZFUI> makeUserInterface() override {
      return makesOne ? std::make_unique<NoFormsUI>(this) : nullptr;
    }
  };
  FailingApplication none;
  EXPECT_EQ(none.init(), -9);
  // The null interface is reported only by the application, after the metrics already exist.
  EXPECT_EQ(none.reports, (std::vector<AppReport>{{"qzf_application", 141, -9}}));
  EXPECT_NE(none.getMetrics(), nullptr);
  none.shutdown();
  FailingApplication noForms;
  noForms.makesOne = true;
  EXPECT_EQ(noForms.init(), -9);
  // A failing form handler is reported first where it failed, then by the application's start.
  EXPECT_EQ(noForms.reports, (std::vector<AppReport>{{"qzf_ui", 32, -9}, {"qzf_application", 142, -9}}));
  noForms.shutdown();
}

TEST_F(ApplicationTest, KeyMessagesReachTheControlsAndTheUserInterface) {
  wince::selectDeviceProfile("smartphone");
  CQZFControls controls(&app_);
  // The controls' callback returns 2, which is the answer the application gives for the key
  // release below.
  ASSERT_EQ(controls.init(1, [](QZControlsManager&) { return 2; }), 0);
  app_.setControls(&controls);
  ASSERT_EQ(app_.init(), 0);
  app_.log.clear();
  // The release answers 2 and does not reach the forms; only the key press is logged, as a key
  // down.
  EXPECT_EQ(app_.onSystemEvent(windowMessage(WM_KEYUP, 13)), 2);
  EXPECT_EQ(controls.keyState(13), 0);  // a release is no press
  EXPECT_EQ(app_.onSystemEvent(windowMessage(WM_KEYDOWN, 13)), 1);
  EXPECT_EQ(controls.keyState(13), kQZKeyPressed);
  EXPECT_EQ(app_.log, (Log{"forms key 13 down"}));
  app_.setControls(nullptr);
  controls.shutdown();
}

TEST_F(ApplicationTest, WithoutUserInterfaceNothingIsHandled) {
  // Before init there is no user interface, so every entry answers 2 and the forms log stays
  // empty.
  EXPECT_EQ(app_.onSystemEvent(windowMessage(WM_KEYDOWN, 13)), 2);
  EXPECT_EQ(app_.onPen(1, 10, 10), 2);
  EXPECT_EQ(app_.onKey(13, 0), 2);
  EXPECT_EQ(app_.onSuspendResume(0), 2);
  EXPECT_TRUE(app_.log.empty());
}

TEST_F(ApplicationTest, KeysArePressesOrCharacters) {
  ASSERT_EQ(app_.init(), 0);
  // These codes reach the forms as key presses; the codes in the second loop reach them as
  // characters.
  for (const int code : {0, 9, 13, 37, 38, 39, 40, 112, 113, 0xA003}) {
    app_.log.clear();
    EXPECT_EQ(app_.onKey(code, 0), 1);
    EXPECT_EQ(app_.log, (Log{"forms key " + std::to_string(code) + " down"}));
  }
  for (const int code : {8, 27, 32, 41, 65, 111, 114, 261}) {
    app_.log.clear();
    app_.onKey(code, 0);
    EXPECT_EQ(app_.log, (Log{"forms key " + std::to_string(code) + " char"}));
  }
}

TEST_F(ApplicationTest, TheMinimiseButtonTakesThePenFirst) {
  RecordingMinimise minimise(&app_, &app_.log);
  ASSERT_EQ(app_.init(), 0);
  // Without the overlay the forms get every pen event.
  EXPECT_EQ(app_.onPen(1, 210, 5), 1);
  EXPECT_EQ(app_.log, (Log{"forms pen 1 210,5"}));
  app_.setMinimise(&minimise);
  app_.log.clear();
  // Once the overlay is set, a press and a release inside its button are kept from the forms and
  // leave a minimise request.
  EXPECT_EQ(app_.onPen(1, 210, 5), 1);
  EXPECT_EQ(app_.onPen(0, 210, 5), 1);
  EXPECT_TRUE(app_.log.empty());
  EXPECT_TRUE(app_.isMinimiseRequested());
  EXPECT_EQ(app_.onPen(1, 10, 300), 1);
  EXPECT_EQ(app_.log, (Log{"forms pen 1 10,300"}));
  app_.setMinimise(nullptr);
}

TEST_F(ApplicationTest, SuspendAndFocusReachTheForms) {
  ASSERT_EQ(app_.init(), 0);
  app_.log.clear();
  // Suspend and resume pass their argument on to the forms' setActive, yet answer 2.
  EXPECT_EQ(app_.onSuspendResume(0), 2);
  EXPECT_EQ(app_.onSuspendResume(1), 2);
  EXPECT_EQ(app_.log, (Log{"forms active 0", "forms active 1"}));
  // Losing focus and getting it back switch isActive off and on.
  app_.onSystemEvent(windowMessage(WM_KILLFOCUS, 0));
  EXPECT_FALSE(app_.isActive());
  app_.onSystemEvent(windowMessage(WM_SETFOCUS, 0));
  EXPECT_TRUE(app_.isActive());
}

TEST_F(ApplicationTest, HotKeysReachTheFormsAsKeys) {
  wince::useVirtualClock(100000);
  ASSERT_EQ(app_.init(), 0);
  wince::advanceClock(1000);
  app_.log.clear();
  // The hot key's code is carried in the high word of the message's lParam, and it reaches the
  // forms as a key press.
  app_.onSystemEvent(windowMessage(WM_HOTKEY, 0, MAKELPARAM(0, 27)));
  EXPECT_EQ(app_.log, (Log{"forms key 27 down"}));
  wince::useRealClock();
}

TEST_F(ApplicationTest, ScalingKeepsFactor128UntilTheValueTableChoosesOthers) {
  // With the default factor of 128, 300 scales to 38400, and unscaling -1 gives -1 rather than 0,
  // so negative values do not round toward zero.
  EXPECT_EQ(app_.scaleX(300), 38400);
  EXPECT_EQ(app_.unscaleY(-1), -1);
  // The X factor becomes 117 and the Y factor 64: 100 scales to 11700 and 6400, and both unscale
  // back to 100.
  app_.setScaling(117, 64);
  EXPECT_EQ(app_.scaleX(100), 11700);
  EXPECT_EQ(app_.unscaleX(11700), 100);
  EXPECT_EQ(app_.scaleY(100), 6400);
  EXPECT_EQ(app_.unscaleY(6400), 100);
}

// An application deleted without a stop must not reach the objects its
// derived part owned: they are gone by then.
TEST_F(ApplicationTest, DeletingAStartedApplicationStopsItsManagers) {
  struct OwningApplication : OrderApplication {
    OwningApplication() { setLoadScreen(&screen); }
    // As a member, screen is destroyed before the CQZFApplication base destructor runs; the test
    // passes if that destruction completes.
    RecordingLoadScreen screen{this, &log};
  };
  auto owning = std::make_unique<OwningApplication>();
  ASSERT_EQ(owning->init(), 0);
  owning.reset();
  SUCCEED();
}

}  // namespace

namespace {

struct TaggedGadget : CQZFObject {
  // createObject<TaggedGadget> has this kind to match against; a tag registered for another kind
  // yields null.
  static constexpr uint16_t kKind = kQZFKindGadget;
  TaggedGadget() { setKind(kKind, this); }
};
struct TaggedMenu : CQZFObject {
  TaggedMenu() { setKind(kQZFKindMenu, this); }
};

}  // namespace

TEST(ApplicationRegistry, TagsMakeObjectsOfTheirClassOnly) {
  CQZFApplication app;
  // A plain, unstarted application is enough for the registry: a tag makes an object only of the
  // class it was registered with.
  app.registerClass<TaggedGadget>("gdtLbl");
  app.registerClass<TaggedMenu>("mnuBar");
  std::unique_ptr<TaggedGadget> gadget = app.createObject<TaggedGadget>("gdtLbl");
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget->getKind(), kQZFKindGadget);
  EXPECT_EQ(app.createObject<TaggedGadget>("mnuBar"), nullptr);  // another family
  EXPECT_EQ(app.createObject<TaggedGadget>("gdtNone"), nullptr);
  // The untyped createObject does make the object that the typed gadget request refused.
  EXPECT_NE(app.createObject("mnuBar"), nullptr);
}
