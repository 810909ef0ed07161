#pragma once

namespace eng {

// Pictures away from the screen (platform/picture.h) in the browser: the draw list is drawn
// through the canvas drawing of the screen into a canvas of the picture's own, which the
// browser encodes as PNG. The page's half is in web_runtime.js.
void installWebPictures();

}  // namespace eng
