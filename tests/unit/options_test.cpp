// The command line: the scale, fullscreen and the list of options; anything else is refused with a
// reason, and the environment's scale gives way to the option's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell.h"

namespace {

// Each case gives the arguments after the program name, the value of QUADRILLE_SCALE (nullptr when
// it is not set), and what reading them must yield.
TEST(options, are_read_or_refused_with_a_reason) {
  struct options_case {
    std::vector<const char *> arguments;
    const char *scale_setting;
    options_verdict verdict;
    int scale;
    bool fullscreen;
    // An empty string here matches any complaint, because std::string::find of "" returns 0; only
    // the refused cases put a real check on the text.
    const char *complaint; // part of it
  } cases[] = {
      {{}, nullptr, options_play, 0, false, ""},
      {{"--scale", "3"}, nullptr, options_play, 3, false, ""},
      {{"--scale=2", "--fullscreen"}, nullptr, options_play, 2, true, ""},
      {{"--fullscreen"}, "4", options_play, 4, true, ""},
      {{"--scale", "1"}, "9", options_play, 1, false, ""}, // the option wins over a bad setting
      {{}, "", options_play, 0, false, ""},
      {{"--help"}, nullptr, options_help, 0, false, ""},
      {{"--scale", "2", "--help"}, nullptr, options_help, 0, false, ""},
      {{"--bogus"}, nullptr, options_refused, 0, false, "unknown option --bogus"},
      {{"-h"}, nullptr, options_refused, 0, false, "unknown option -h"},
      {{"--scale"}, nullptr, options_refused, 0, false, "--scale needs"},
      {{"--scale", "9"}, nullptr, options_refused, 0, false, "--scale needs"},
      {{"--scale", "0"}, nullptr, options_refused, 0, false, "--scale needs"},
      {{"--scale", "2x"}, nullptr, options_refused, 0, false, "--scale needs"},
      {{"--scale", "-1"}, nullptr, options_refused, 0, false, "--scale needs"},
      {{"--scale="}, nullptr, options_refused, 0, false, "--scale needs"},
      {{}, "x", options_refused, 0, false, "QUADRILLE_SCALE needs"},
      {{}, "12", options_refused, 0, false, "QUADRILLE_SCALE needs"},
  };
  for (const options_case &c : cases) {
    // read_options gets a full argv, so the program name goes first and the case's arguments
    // follow it, as a real command line would have them.
    std::vector<const char *> argv = {"quadrille"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // The command line as text, so that a failure message names the case, for example "quadrille
    // --scale 9".
    std::string described = "quadrille";
    for (const char *a : c.arguments) described += std::string(" ") + a;
    if (c.scale_setting) described += std::string(" with QUADRILLE_SCALE=") + c.scale_setting;

    window_options options;
    std::string complaint;
    // The environment value is passed as a separate argument, which lets the cases show the option
    // winning: with "--scale 1" and a setting of "9" the verdict is play with scale 1, but a
    // setting of "12" alone is refused.
    const options_verdict verdict =
        read_options(static_cast<int>(argv.size()), argv.data(), c.scale_setting, options, complaint);
    EXPECT_EQ(verdict, c.verdict) << described;
    // Scale and fullscreen are only compared when the verdict is play; for help and refusal the
    // cases leave them at 0 and false, and the test does not check them.
    if (verdict == options_play) {
      EXPECT_EQ(options.scale, c.scale) << described;
      EXPECT_EQ(options.fullscreen, c.fullscreen) << described;
    }
    EXPECT_NE(complaint.find(c.complaint), std::string::npos) << described << ": " << complaint;
  }
}

} // namespace
