#pragma once

// The waiting screen's pictures, drawn in code: the background (landscape 1280 x 800 or portrait
// 800 x 1280, a blue mosaic of flat triangles, lighter towards the lower middle), the play button
// (452 x 544, a blue drop, point up, with the word PLAY across its round part) and its shine (a
// white glow ring around the button's outline, transparent inside). Each is a new image (not
// autoreleased) that the caller owns.

namespace cocos2d {
class Image;
}

cocos2d::Image* makeWaitBackground(bool landscape);
cocos2d::Image* makePlayButton();
cocos2d::Image* makePlayShine();
