#pragma once

// Whole-field edits of the editing keys. They go through the input-method dispatcher, as typed
// input would, so the field attached to the input method must be `field`. Main thread only.

namespace cocos2d {
class TextFieldTTF;
} // namespace cocos2d

namespace zant {

// Deletes backward until the text is empty; stops early when a deletion does not shorten it,
// and after 4096 deletions.
void clearTextField(cocos2d::TextFieldTTF* field);

// Puts the field's whole text on the clipboard, and when cutting empties the field (ending the
// selection). Password fields refuse both.
void copyOrCutField(cocos2d::TextFieldTTF* field, bool cut);

// Inserts the first non-blank clipboard line, cleaned; with `replace` the field is emptied
// first (ending the selection).
void pasteIntoField(cocos2d::TextFieldTTF* field, bool replace);

} // namespace zant
