// The application's style, handing out one icon for each standard picture. Qt's icons keep
// their drawn pixmaps in the program-wide pixmap cache under the identity of the icon's own
// pixmap: a fresh icon for every pane a model switch makes (the title bars' float and close
// buttons) would leave new entries there each time, until the cache is full.
#pragma once

// Makes the application's style the sharing one; once is enough for the process.
void UseSharedStandardIcons();
