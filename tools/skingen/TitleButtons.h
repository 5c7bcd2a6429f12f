#pragma once

#include <QImage>

// The 64 x 64 picture buttons of the title band: an icon above its word,
// painted over the piece of skin the button covers so it blends in.
namespace skingen {

enum class ButtonLook { Up, Hot, Disabled };

QImage PaintOpenButton(const QImage& background, ButtonLook look);
QImage PaintSaveButton(const QImage& background, ButtonLook look);
QImage PaintAboutButton(const QImage& background, ButtonLook look);

} // namespace skingen
