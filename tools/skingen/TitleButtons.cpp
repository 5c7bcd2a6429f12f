/*
 * Builds the three picture buttons of the title band over the piece of skin each covers.
 * PaintButton draws the icon and the caption on separate transparent layers and adjusts them for
 * the look: brightened for hot, greyed for disabled. It then composites them onto a premultiplied
 * copy of the background in this order: hot plate, icon shadow, icon, text shadow, text. The
 * public functions only choose the caption and the icon painter.
 */
#include "TitleButtons.h"

#include "Fonts.h"
#include "Raster.h"
#include "TitleIcons.h"

#include <QLinearGradient>
#include <QPainter>

namespace skingen {

namespace {

using IconPainter = void (*)(QPainter&);

// Caption band from y 43 to 59, below the icons, whose box y 3..39 becomes 5..41 after IconDrop.
const QRect CaptionBox{0, 43, 64, 16};
// Icons are drawn 2 pixels lower than their box so their soft shadow stays
// clear of the button's outer rows, which must match the skin exactly.
constexpr double IconDrop = 2.0;

// A faint glass plate behind the hot button.
void PaintHotPlate(QPainter& painter) {
    // The half-pixel origin puts the 1-pixel border on pixel centres; spanning 1.5 to 62.5, it
    // leaves the outermost pixel ring of the 64 x 64 button untouched.
    const QRectF plate(1.5, 1.5, 61, 61);
    QLinearGradient fill(0, plate.top(), 0, plate.bottom());
    fill.setColorAt(0.0, QColor(255, 255, 255, 70));
    fill.setColorAt(0.5, QColor(255, 255, 255, 34));
    fill.setColorAt(1.0, QColor(255, 255, 255, 20));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
    painter.drawRoundedRect(plate, 6, 6);
}

QImage PaintButton(const QImage& background, const QString& caption, IconPainter paintIcon, ButtonLook look) {
    const QSize size = DesignSize(background);
    QImage icon = NewLayer(size, ScaleOf(background));
    {
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, IconDrop);
        paintIcon(painter);
    }
    QImage text = NewLayer(size, ScaleOf(background));
    {
        QPainter painter(&text);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(DesignFont(12, true));
        painter.setPen(Qt::white);
        painter.drawText(CaptionBox, Qt::AlignHCenter | Qt::AlignVCenter, caption);
    }
    if (look == ButtonLook::Hot) icon = Brightened(icon, 0.14);
    if (look == ButtonLook::Disabled) {
        icon = Greyed(icon, 0.45);
        text = Greyed(text, 0.5);
    }

    QImage picture = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (look == ButtonLook::Hot) PaintHotPlate(painter);
    // Disabled buttons get faint shadows, 30 for the icon and 90 for the text, against 90 and 150
    // otherwise.
    const int shadowStrength = look == ButtonLook::Disabled ? 30 : 90;
    DrawSoftShadow(painter, icon, QPointF(1, 2), 2, QColor(0x00, 0x24, 0x45, shadowStrength));
    painter.drawImage(0, 0, icon);
    DrawSoftShadow(painter, text, QPointF(0, 1), 1, QColor(0x00, 0x24, 0x45, shadowStrength + 60));
    painter.drawImage(0, 0, text);
    return picture;
}

} // namespace

QImage PaintOpenButton(const QImage& background, ButtonLook look) {
    return PaintButton(background, QStringLiteral("Open"), PaintDocumentIcon, look);
}

QImage PaintSaveButton(const QImage& background, ButtonLook look) {
    return PaintButton(background, QStringLiteral("Save As"), PaintFloppyIcon, look);
}

QImage PaintAboutButton(const QImage& background, ButtonLook look) {
    return PaintButton(background, QStringLiteral("About"), PaintInfoIcon, look);
}

} // namespace skingen
