// Random input for a long while: taps anywhere, random shown buttons pressed, the pointer
// and the Jump button held. Nothing may crash, and at every checkpoint the obvious way out
// (closing what is open, letting a run end, selling what it built) brings the game back to
// its idle view within a bounded number of frames.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "endurance/endurance_support.h"
#include "support/game_fixture.h"
#include "support/screen_checks.h"

namespace {

class RandomInputEndurance : public GameFixture {
protected:
    static void collect(eng::GameObject* o, std::vector<eng::Button*>& out) {
        if (!o->activeSelf()) return;
        if (auto* b = o->getComponent<eng::Button>(); b && b->interactable) out.push_back(b);
        for (auto* ch : o->children()) collect(ch, out);
    }
    std::vector<eng::Button*> shownButtons() {
        std::vector<eng::Button*> out;
        for (eng::Canvas* c : engine->scene().canvases()) collect(c->gameObject(), out);
        return out;
    }
    void tapButton(eng::Button* b) {
        eng::Rect r = b->gameObject()->getComponent<eng::RectTransform>()->screenRect();
        tapAt({r.x + r.w / 2, r.y + r.h / 2});
    }
    bool idle() {
        return !runState().started && !runState().gameOverPanelShown && !runState().cityPanelShown &&
               !runState().shopPanelShown && !eng::ads::MobileAds::overlayShown() && !ModalStack::top();
    }
    // The way out a player would take; the frames it took, or -1 if it never got there.
    int wayOut(int limit) {
        for (int f = 0; f < limit; ++f) {
            if (idle()) return f;
            if (eng::ads::MobileAds::overlayShown()) {
                eng::ads::MobileAds::closeOverlay();
                step();
            } else if (eng::Button* close = screens::closeOfTop()) {
                tapButton(close);  // what is on top goes by its own close (a game over by selling)
            } else if (!ModalStack::top() && runState().cityPanelShown && shownButton("closeCityView")) {
                tapButton(shownButton("closeCityView"));
            } else {
                step();  // a run in play ends when he walks off the beam
            }
        }
        return idle() ? limit : -1;
    }
    std::string describe() {
        std::string s = "started " + std::to_string(runState().started) + " gameOver " +
                        std::to_string(runState().gameOverPanelShown) + " city " +
                        std::to_string(runState().cityPanelShown) + " shop " +
                        std::to_string(runState().shopPanelShown) + " ad " +
                        std::to_string(eng::ads::MobileAds::overlayShown()) + "; shown buttons:";
        for (eng::Button* b : shownButtons()) s += " " + b->operation();
        return s;
    }
};

TEST_F(RandomInputEndurance, NoCrashAndAlwaysAWayBackToIdle) {
    const long frames = endurance::scaled(200000, 60000);
    const long checkEvery = frames / 20;
    const int wayOutLimit = 6000;
    std::mt19937 rng(8);
    auto chance = [&](int percent) { return int(rng() % 100) < percent; };
    auto anyPoint = [&] {
        return eng::Vec2{float(rng() % unsigned(eng::Screen::width)),
                         float(rng() % unsigned(eng::Screen::height))};
    };
    long done = 0, nextCheck = checkEvery;
    int checks = 0, pressed = 0;
    while (done < frames) {
        int roll = int(rng() % 100);
        if (roll < 35) {
            tapAt(anyPoint());
            done += 2;
        } else if (roll < 65) {
            std::vector<eng::Button*> shown = shownButtons();
            if (!shown.empty()) {
                tapButton(shown[rng() % shown.size()]);
                ++pressed;
            } else {
                step();
            }
            done += 2;
        } else if (roll < 80) {
            // Held: on a random point or a shown button (the city's arrows), dragging now and then.
            std::vector<eng::Button*> shown = shownButtons();
            if (!shown.empty() && chance(50)) {
                eng::Rect r = shown[rng() % shown.size()]
                                  ->gameObject()
                                  ->getComponent<eng::RectTransform>()
                                  ->screenRect();
                pointer = {r.x + r.w / 2, r.y + r.h / 2};
            } else {
                pointer = anyPoint();
            }
            int hold = 2 + int(rng() % 90);
            eng::RawInput down;
            down.pointerDown = down.pointerHeld = true;
            frame(down);
            for (int i = 0; i < hold; ++i) {
                if (chance(20))
                    pointer = pointer + eng::Vec2{float(int(rng() % 41) - 20), float(int(rng() % 41) - 20)};
                eng::RawInput held;
                held.pointerHeld = true;
                frame(held);
            }
            eng::RawInput up;
            up.pointerUp = true;
            frame(up);
            done += hold + 2;
        } else if (roll < 90) {
            eng::RawInput jump;
            jump.jumpPressed = true;
            frame(jump);
            done += 1;
        } else {
            int wait = 1 + int(rng() % 120);
            step(wait);
            done += wait;
        }
        if (done >= nextCheck) {
            nextCheck += checkEvery;
            ++checks;
            int took = wayOut(wayOutLimit);
            ASSERT_GE(took, 0) << "stuck after " << done << " frames: " << describe();
            done += took;
        }
    }
    EXPECT_GE(checks, 19);
    EXPECT_GT(pressed, 100);
}

}  // namespace
