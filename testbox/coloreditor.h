#pragma once
// The colour scheme editor: the four colours of the scheme (text, background,
// window, cursor) chosen from the eight basic colours with a live sample.
// It works on the colours in memory; saving them is the caller's business.
#include <string>

namespace testbox {

// Enter keeps the new colours and redraws the whole screen in them; Esc, F10
// and the right button put the old colours back.  KeyChar is left as Enter,
// Esc, or empty after F10 or a right click, so the caller can tell whether to
// save.  A colour outside 0 to 7 (a damaged record) is shown and edited as
// its default colour.
void EditColorScheme();

// The name of colour 0 to 7 ("Black" ... "White"); any other number as its
// decimal text, since it names no colour.
std::string ColorName(int colour);

}  // namespace testbox
