#include "platform/notice.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace eng {
namespace {

// A bare scene with a notice of two graphics, rebuilt on every load.
class NoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 1080;
        Screen::height = 1920;
        engine.scene().setBuilder([this](Scene& s) {
            GameObject* root = s.create("noticeCanvas");
            root->addComponent<Canvas>();
            root->addComponent<RectTransform>();
            notice = root->addComponent<Notice>();
            GameObject* card = s.create("card", root);
            card->addComponent<RectTransform>();
            auto* back = card->addComponent<Image>();
            back->color.a = 0.8f;
            text = card->addComponent<Text>();
            text->outline = Color(0, 0, 0, 1);
            notice->card = card;
            notice->text = text;
            notice->fading = {back, text};
            notice->seconds = 1;
            notice->fadeSeconds = 0.25f;
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60, {});
    }
    bool cardShown() const { return notice->card->activeSelf(); }

    Engine engine;
    Notice* notice = nullptr;
    Text* text = nullptr;
};

TEST_F(NoticeTest, MessagesShowInTurnFadingInAndOut) {
    Notice::show("first");  // before the scene exists: it waits for the notice
    engine.scene().load();
    EXPECT_FALSE(cardShown());
    Notice::show("second");
    Notice::show("first");  // waiting already: not twice
    frames(1);
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(Notice::current(), "first");
    EXPECT_EQ(text->text(), "first");
    EXPECT_EQ(Notice::waiting(), std::vector<std::string>{"second"});
    EXPECT_LT(text->color.a, 0.2f);  // fading in
    frames(30);
    EXPECT_FLOAT_EQ(text->color.a, 1.f);
    EXPECT_FLOAT_EQ(text->outline.a, 1.f);
    EXPECT_FLOAT_EQ(notice->fading[0]->color.a, 0.8f);  // its own alpha, not more
    frames(29);
    EXPECT_LT(text->color.a, 0.2f);  // fading out
    frames(2);
    EXPECT_EQ(Notice::current(), "second");
    Notice::show("second");  // on screen: not again
    frames(62);
    EXPECT_EQ(Notice::current(), "");
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(Notice::waiting().empty());
    EXPECT_EQ(Notice::shown(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(NoticeTest, OnceASessionAcrossReloadsButAgainInTheNextSession) {
    engine.scene().load();
    EXPECT_TRUE(Notice::showOnce("disk", "full"));
    frames(30);
    engine.scene().load();  // a reload builds a new notice: the message stays on
    frames(1);
    EXPECT_EQ(Notice::current(), "full");
    EXPECT_TRUE(cardShown());
    EXPECT_FALSE(Notice::showOnce("disk", "full again"));
    frames(60);
    EXPECT_EQ(Notice::current(), "");
    EXPECT_TRUE(Notice::waiting().empty());

    Engine next;  // a new session
    EXPECT_EQ(Notice::current(), "");
    EXPECT_TRUE(Notice::showOnce("disk", "full"));
}

}  // namespace
}  // namespace eng
