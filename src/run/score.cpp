/*
 * Each frame with a new press adds one to the count and refreshes whichever texts are set.
 */
#include "run/score.h"

#include "platform/game_object.h"
#include "platform/input.h"

void Score::update() {
    if (!eng::Input::getButtonDown("Jump")) return;
    ++countNumber;
    for (eng::Text* t : {countText, scoreText}) {
        if (!t) continue;
        t->setText(std::to_string(countNumber));
        // The text and the badge it sits on.
        eng::GameObject* o = t->gameObject();
        o->setActive(true);
        // A parent without a RectTransform is left as it is.
        if (o->parent() && o->parent()->getComponent<eng::RectTransform>()) o->parent()->setActive(true);
    }
}
