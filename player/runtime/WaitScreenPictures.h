#pragma once

// The waiting screen's pictures, drawn in code: the background (landscape 1280 x 800 or portrait
// 800 x 1280, a blue field lighter towards the lower middle), the play button (452 x 544, a blue
// drop with a lighter triangle) and its shine (a white ring around the button's outline). Each
// is a new image (not autoreleased) that the caller owns.

namespace cocos2d {
class Image;
}

cocos2d::Image* makeWaitBackground(bool landscape);
cocos2d::Image* makePlayButton();
cocos2d::Image* makePlayShine();
