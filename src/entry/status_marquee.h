#pragma once
// The scrolling message of status-bar panel 2 of the main window.
#include <QString>

namespace vever::entry {

// Our welcome sentence, ten spaces, and the promise that follows it.
QString Marquee_Message();

// One tick: an empty store is filled with `spaces` blanks and the panel's text, which the panel
// then shows; then the panel loses its first character, or, once empty, starts over from the
// store. The message thus enters from the right edge.
void Advance_Marquee(QString& panel_text, QString& store, int spaces);

// Blanks that fill a panel of that width: width / width of one blank, rounded.
int Marquee_Spaces(int panel_width, int space_width);

}  // namespace vever::entry
