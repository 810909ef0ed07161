#pragma once
#include <string>

#include "platform/component.h"

namespace eng {
struct DrawList;
class Image;
class Text;
}  // namespace eng

// What a postcard of the city carries over the picture: the game's logo in the sky at the
// top left and, at the top right, the tallest building's height over the date. The
// builder makes the pieces on a hidden object; they are drawn into postcards only.
class PostcardOverlay : public eng::Behaviour<PostcardOverlay> {
public:
    // The layout is for a picture 1080 pixels wide and scales with its width.
    static constexpr float kDesignWidth = 1080;

    eng::Image* logo = nullptr;   // (scene)
    eng::Text* height = nullptr;  // the tallest building's height (scene; written by draw)
    eng::Text* date = nullptr;    // the day the postcard was made (scene; written by draw)

    // Lays the pieces, with these texts, over a picture `width` pixels wide.
    void draw(eng::DrawList& out, int width, const std::string& heightLine, const std::string& dateLine);
};
