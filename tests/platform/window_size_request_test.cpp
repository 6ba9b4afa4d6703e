// The terminal is asked for room when the screen grows beyond it, once per
// height, and taken back to its old size when the screen shrinks again,
// unless the user has sized it meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_backend.h"

namespace platform::terminal {
namespace {

// One frame: the screen's rows, the terminal's size, and what is sent.
struct Frame {
  int screenRows, termRows, termColumns;
  std::string sent;
};

void Play(const char* name, const std::vector<Frame>& frames) {
  SCOPED_TRACE(name);
  WindowSizeRequest request;
  int i = 0;
  for (const Frame& f : frames) {
    EXPECT_EQ(request.For(f.screenRows, f.termRows, f.termColumns), f.sent) << "frame " << i;
    ++i;
  }
}

TEST(WindowSizeRequest, GrantedAndGivenBack) {
  Play("25 to 43 and back in a terminal that resizes",
       {{25, 25, 80, ""},
        {43, 25, 80, "\x1b[8;43;80t"},
        {43, 25, 80, ""},  // not yet resized: asked once only
        {43, 43, 80, ""},
        {25, 43, 80, "\x1b[8;25;80t"},
        {25, 25, 80, ""}});
  Play("50 lines in a wide terminal keep its width",
       {{50, 30, 132, "\x1b[8;50;132t"}, {50, 50, 132, ""}, {25, 50, 132, "\x1b[8;30;132t"}});
}

TEST(WindowSizeRequest, IgnoredOrOverruledByTheUser) {
  // clang-format off
  Play("tmux ignores the request; the user makes room and keeps it",
       {{43, 25, 80, "\x1b[8;43;80t"},
        {43, 25, 80, ""},
        {43, 50, 100, ""},
        {25, 50, 100, ""},
        {25, 50, 100, ""}});
  // clang-format on
  Play("a terminal already large enough is never asked",
       {{25, 60, 120, ""}, {50, 60, 120, ""}, {25, 60, 120, ""}});
  Play("one row short shows the screen without the shaded row: nothing is asked",
       {{25, 24, 80, ""}, {43, 42, 80, ""}, {50, 49, 80, ""}, {50, 42, 80, "\x1b[8;50;80t"}});
}

TEST(WindowSizeRequest, NeverShrinksBelowTheScreen) {
  // clang-format off
  Play("a 23-row terminal gets the 25 rows of the screen and keeps them",
       {{25, 23, 80, "\x1b[8;25;80t"},
        {25, 25, 80, ""},
        {43, 25, 80, "\x1b[8;43;80t"},
        {43, 43, 80, ""},
        {25, 43, 80, "\x1b[8;25;80t"},
        {25, 25, 80, ""}});
  // clang-format on
  Play("a narrow terminal gets 80 columns and keeps its rows",
       {{25, 50, 70, "\x1b[8;50;80t"}, {25, 50, 80, ""}, {25, 50, 80, ""}});
}

}  // namespace
}  // namespace platform::terminal
