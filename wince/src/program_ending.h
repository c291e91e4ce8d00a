// Ends a program the way a user would, one step each time its message queue
// runs dry: an open message box is dismissed, WM_CLOSE goes to the active
// window, then WM_QUIT is posted. A program that still runs after that is a
// fault of the program: it is reported and the process ends with status 3.
#pragma once

namespace wince::detail {

class ProgramEnding {
 public:
  // `why` ends the report of a program that would not end ("after its
  // script").
  explicit ProgramEnding(const char* why) : why_(why) {}

  // Takes the next step.
  void step();

 private:
  const char* why_;
  int phase_ = 0;
};

}  // namespace wince::detail
