#include "run/score.h"

#include "platform/input.h"

void Score::update() {
    if (!eng::Input::getButtonDown("Jump")) return;
    ++countNumber;
    if (countText) countText->setText(std::to_string(countNumber));
    if (scoreText) scoreText->setText(std::to_string(countNumber));
}
