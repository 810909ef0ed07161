// Every screen shape from a 9:21 phone to a 3:4 tablet (and the game's part of a landscape
// window): along the edges of each view the world shows its own backdrop and nothing of the
// scene next door (the run's site beside the city, the city beside the run), the fall's
// zoom-out leaves no edge uncovered, and the height ruler keeps to the left edge.
//
// What the player sees at a point is found in the draw list as the renderer does: the last
// item there whose texel is opaque. Items are told apart by the renderers that made them:
// those under the city's root are the city's, the others the run's.
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "city/city_buildings.h"
#include "city/city_test_support.h"
#include "city/city_view.h"
#include "city/second_district.h"
#include "effects/cover_camera.h"
#include "effects/star_field.h"
#include "platform/letterbox.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_strip.h"
#include "run/height_readout.h"
#include "saved/keys.h"
#include "ui/shown.h"

namespace {

enum class World { None, Run, City, Other };

// What shows at a point: whose it is, and whether it is a sky stretched over the view.
struct Seen {
    World world = World::None;
    bool sky = false;
};

const char* nameOf(World w) {
    switch (w) {
        case World::None:
            return "nothing (the camera's background)";
        case World::Run:
            return "the run's world";
        case World::City:
            return "the city";
        case World::Other:
            return "something unknown";
    }
    return "?";
}

struct Shape {
    int w, h;
};
// 9:16 small and large, 9:19.5, 9:21, an iPhone, 3:4, an iPad, and a landscape window's part.
const Shape kShapes[] = {{720, 1280},  {1080, 1920}, {1080, 2340}, {1080, 2520},
                         {1170, 2532}, {1536, 2048}, {1668, 2224}, {1920, 1080}};

class ScreenShapes : public citytest::CityFixture {
protected:
    void bootShape(Shape s) {
        const eng::Rect game = eng::Letterbox::gameRect(s.w, s.h);
        boot(int(game.w), int(game.h));
        engine->setDrawsEveryFrame(false);
        where_ = std::to_string(s.w) + "x" + std::to_string(s.h);
    }

    // The world's draw list as the last frame left it, without the screens' UI.
    const eng::DrawList& worldList() {
        std::vector<eng::Canvas*> canvases = engine->scene().canvases();
        for (eng::Canvas* c : canvases) c->setEnabled(false);
        engine->buildDrawList();
        for (eng::Canvas* c : canvases) c->setEnabled(true);
        return engine->drawList();
    }

    // Which world drew each texture and tint, from the shown sprite renderers.
    using Key = std::tuple<const eng::Texture*, float, float, float, float>;
    std::map<Key, Seen> owners() {
        std::map<Key, Seen> out;
        const eng::GameObject* city = cityBuildings().cityRoot;
        std::vector<eng::GameObject*> stack = engine->scene().roots();
        while (!stack.empty()) {
            eng::GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (eng::GameObject* c : o->children()) stack.push_back(c);
            const eng::Texture* texture = nullptr;
            eng::Color c;
            if (auto* sr = o->getComponent<eng::SpriteRenderer>(); sr && sr->sprite()) {
                texture = sr->sprite()->texture.get();
                c = sr->color;
            } else if (auto* strip = o->getComponent<eng::SpriteStrip>()) {
                texture = strip->texture().get();
                c = strip->color;
            }
            if (!texture) continue;
            // The run's building stands under the city's root, where the tower stood.
            bool inCity = false;
            for (const eng::GameObject* p = o; p && p->name() != "runBuilding"; p = p->parent())
                inCity = inCity || p == city;
            const bool sky = o->getComponent<CoverCamera>() || o->getComponent<StarField>();
            out[{texture, c.r, c.g, c.b, c.a}] = {inCity ? World::City : World::Run, sky};
        }
        return out;
    }

    // What the player sees at a screen point of the world.
    Seen seenAt(const eng::DrawList& list, const std::map<Key, Seen>& who, eng::Vec2 p) {
        for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
            const eng::DrawItem& d = *it;
            // The quad is a parallelogram: p = q0 + s (q1 - q0) + t (q3 - q0).
            const eng::Vec2 a{d.quad[1].x - d.quad[0].x, d.quad[1].y - d.quad[0].y};
            const eng::Vec2 b{d.quad[3].x - d.quad[0].x, d.quad[3].y - d.quad[0].y};
            const float det = a.x * b.y - a.y * b.x;
            if (std::fabs(det) < 1e-6f) continue;
            const eng::Vec2 r{p.x - d.quad[0].x, p.y - d.quad[0].y};
            const float s = (r.x * b.y - r.y * b.x) / det, t = (a.x * r.y - a.y * r.x) / det;
            if (s < 0 || s > 1 || t < 0 || t > 1) continue;
            float alpha = d.color.a;
            if (d.texture) {
                d.texture->fetchPixels();  // a backend may have let go of them after its upload
                const int tx = std::clamp(int(d.src.x + s * d.src.w), 0, d.texture->width - 1);
                const int ty = std::clamp(int(d.src.y + t * d.src.h), 0, d.texture->height - 1);
                alpha *= float(d.texture->at(tx, ty) >> 24) / 255.f;
            }
            if (alpha < 0.5f) continue;
            auto found = who.find({d.texture, d.color.r, d.color.g, d.color.b, d.color.a});
            return found == who.end() ? Seen{World::Other, false} : found->second;
        }
        return {};
    }

    // Probes every edge of the screen; `left` and `rest` are what must show on the left edge
    // and on the others (None: anything but the camera's background). With `groundBelow`
    // the bottom edge shows no sky: the skylines and the ground reach across.
    void expectEdges(const std::string& view, World left, World rest, bool groundBelow = false) {
        const eng::DrawList& list = worldList();
        const std::map<Key, Seen> who = owners();
        const float w = float(eng::Screen::width), h = float(eng::Screen::height);
        constexpr int kSteps = 24;
        for (int i = 0; i <= kSteps; ++i) {
            const float f = float(i) / kSteps;
            const struct {
                eng::Vec2 p;
                World want;
                const char* edge;
            } probes[] = {{{0.5f, f * (h - 1) + 0.5f}, left, "left"},
                          {{w - 0.5f, f * (h - 1) + 0.5f}, rest, "right"},
                          {{f * (w - 1) + 0.5f, 0.5f}, rest, "top"},
                          {{f * (w - 1) + 0.5f, h - 0.5f}, rest, "bottom"}};
            for (const auto& probe : probes) {
                const Seen seen = seenAt(list, who, probe.p);
                const bool ok = probe.want == World::None
                                    ? seen.world == World::Run || seen.world == World::City
                                    : seen.world == probe.want;
                EXPECT_TRUE(ok) << where_ << " " << view << ", " << probe.edge << " edge at (" << probe.p.x
                                << ", " << probe.p.y << "): " << nameOf(seen.world) << " shows";
                if (groundBelow && std::string(probe.edge) == "bottom") {
                    EXPECT_FALSE(seen.sky) << where_ << " " << view << ", bottom edge at x " << probe.p.x
                                           << ": the sky shows under the skyline";
                }
            }
        }
    }

    // The shown ruler's left side is on the view's, and it reaches past the view's top and
    // bottom.
    void expectRulerPinned(const std::string& view) {
        eng::Camera* cam = eng::Camera::main();
        const eng::Bounds v = cam->viewBounds();
        eng::Bounds ruler{1e9f, 1e9f, -1e9f, -1e9f};
        for (eng::GameObject* marks : heightReadout().hightMarks) {
            if (!marks || !marks->activeInHierarchy()) continue;
            for (eng::GameObject* strip : marks->children()) {
                if (!strip->activeInHierarchy()) continue;
                const eng::Bounds b = strip->getComponent<eng::SpriteRenderer>()->worldBounds();
                ruler = {std::min(ruler.minX, b.minX), std::min(ruler.minY, b.minY),
                         std::max(ruler.maxX, b.maxX), std::max(ruler.maxY, b.maxY)};
            }
        }
        const float shake = cam->shake.x;  // the view shakes, the ruler rides with the camera
        EXPECT_NEAR(ruler.minX, v.minX - shake, 0.1f) << where_ << " " << view << ": the ruler's left side";
        EXPECT_LE(ruler.minY, v.minY) << where_ << " " << view;
        EXPECT_GE(ruler.maxY, v.maxY) << where_ << " " << view;
    }

    std::string where_;
};

TEST_F(ScreenShapes, TheRunShowsOnlyItsOwnWorldAndItsRulerAtTheLeftEdge) {
    for (Shape s : kShapes) {
        bootShape(s);
        step(5);
        expectEdges("title", World::Run, World::Run);
        expectRulerPinned("title");
        press("startGame");
        for (int i = 0; i < 20 && !HasFatalFailure(); ++i) cutPerfect();
        step(8);
        expectEdges("high up", World::Run, World::Run);
        expectRulerPinned("high up");
        // The fall: as the view grows the city beside the tower may come into it, but no
        // edge is ever bare.
        walkOff();
        for (int frames : {60, 120, 400}) {
            step(frames);
            const std::string view = "the zoom-out, " + std::to_string(frames) + " frames on";
            expectEdges(view, World::Run, World::None);
            expectRulerPinned(view);
        }
        untilGameOver();
        step(900);
        expectEdges("game over, zoomed out", World::Run, World::None, true);
        expectRulerPinned("game over, zoomed out");
    }
}

TEST_F(ScreenShapes, TheCityShowsOnlyItselfAtEitherEnd) {
    for (Shape s : kShapes) {
        bootShape(s);
        store().setInt(keys::city1, 1);  // the district bought, so that the view scrolls right freely
        secondDistrict().city1 = true;
        press("openCityView");
        step(5);
        expectEdges("city, left end", World::City, World::City);
        holdArrow(cityView().rightBtn, 400);
        ASSERT_FALSE(isShown(cityView().rightBtn)) << where_ << ": the right end was not reached";
        expectEdges("city, right end", World::City, World::City);
    }
}

}  // namespace
