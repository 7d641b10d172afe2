/*
 * Builds the update scene's error box as one node that holds everything. It has an optional
 * stretched 600 x 400 panel, a centred message wrapped at 500 points, a title 150 points above the
 * box's origin and a button 145 points below it. The box's origin is then placed at the window
 * centre. The button's listener holds the box and the retry, and it closes the box before it calls
 * the retry.
 */
#include "client/update-scene/UpdateAlert.h"

#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"

using namespace cocos2d;

namespace zant {

namespace {

const Color4B kTextColour(63, 33, 4, 255);

// The text is centred and wrapped at 500 points, so a long error message stays inside the 600-wide
// panel. It sits at the box's origin, between the title and the button.
Label* messageLabel(const std::string& message) {
    Label* label = Label::create();
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    label->setSystemFontSize(25.0f);
    label->setString(message);
    label->setTextColor(kTextColour);
    label->setWidth(500.0f);
    return label;
}

Label* titleLabel(const std::string& title) {
    Label* label = Label::create();
    label->setSystemFontSize(30.0f);
    label->setString(title);
    label->setTextColor(kTextColour);
    label->setPosition(0.0f, 150.0f);
    return label;
}

// The listener captures box and retry by value. When retry is empty, a click only closes the box.
ui::Button* retryButton(const std::string& title, Node* box, std::function<void()> retry) {
    ui::Button* button = ui::Button::create();
    button->loadTextures("autoupdate/alert_btn.png", "autoupdate/alert_btn_down.png", "",
                         ui::Widget::TextureResType::LOCAL);
    button->setTitleText(title);
    button->setTitleFontSize(25.0f);
    button->setPosition(Vec2(0.0f, -145.0f));
    // The box is gone before the retry runs, so a retry that fails again can show a new one.
    button->addClickEventListener([box, retry](Ref*) {
        box->removeFromParent();
        if (retry)
            retry();
    });
    return button;
}

} // namespace

Node* createUpdateAlert(const std::string& message, const std::string& title, const std::string& buttonTitle,
                        std::function<void()> retry) {
    Node* box = Node::create();
    ui::Scale9Sprite* background = ui::Scale9Sprite::create("autoupdate/alert_bg.png");
    // When the panel image cannot be loaded, the box still shows its texts and button, with
    // nothing behind them.
    if (background) {
        background->setContentSize(Size(600.0f, 400.0f));
        box->addChild(background);
    }
    box->addChild(messageLabel(message));
    box->addChild(titleLabel(title));
    box->addChild(retryButton(buttonTitle, box, std::move(retry)));
    const Size win = Director::getInstance()->getWinSize();
    box->setPosition(win.width * 0.5f, win.height * 0.5f);
    return box;
}

} // namespace zant
