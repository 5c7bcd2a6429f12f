#include "ufrmShadowFrame.h"

#include "WindowSystem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ShadowMargin = 16; // the shadow is this much larger than the form on every side
constexpr int BlurPasses = 3;

constexpr TAlphaTable MakeAlphaTable() {
    TAlphaTable Table{};
    for (int c = 0; c < 256; ++c)
        for (int a = 0; a < 256; ++a)
            Table[c][a] = static_cast<std::uint8_t>(c * a / 255);
    return Table;
}

// Raw pixel values as the fills write them: colour bytes only, the alpha byte 0.
constexpr std::uint32_t BlackPixel = 0x00000000;
constexpr std::uint32_t WhitePixel = 0x00FFFFFF;

TShadowDisplay DisplayMode = TShadowDisplay::Auto;

struct TRgb {
    std::uint8_t Red, Green, Blue;
};

// A platform colour value as red, green and blue. Values with the high byte 0xFF name a
// system colour by its index; they are resolved to the current palette.
TRgb ResolveColour(std::uint32_t Colour) {
    if ((Colour & 0xFF000000u) == 0xFF000000u) {
        QPalette::ColorRole Role = QPalette::WindowText;
        switch (Colour & 0xFFu) {
        case 5:
            Role = QPalette::Base;
            break; // window background
        case 13:
            Role = QPalette::Highlight;
            break; // selection
        case 14:
            Role = QPalette::HighlightedText;
            break;
        case 15:
            Role = QPalette::Button;
            break; // button face
        case 16:
            Role = QPalette::Dark;
            break; // button shadow
        case 20:
            Role = QPalette::Light;
            break; // button highlight
        case 21:
            Role = QPalette::Shadow;
            break; // dark shadow
        default:
            break;
        }
        const QColor C = QGuiApplication::palette().color(Role);
        return {static_cast<std::uint8_t>(C.red()), static_cast<std::uint8_t>(C.green()),
                static_cast<std::uint8_t>(C.blue())};
    }
    return {static_cast<std::uint8_t>(Colour & 0xFF), static_cast<std::uint8_t>((Colour >> 8) & 0xFF),
            static_cast<std::uint8_t>((Colour >> 16) & 0xFF)};
}

bool UsesColourKey(const QWidget* Form) {
    return Form->property("TransparentColor").toBool();
}

std::uint32_t ColourKey(const QWidget* Form) {
    return Form->property("TransparentColorValue").toUInt() & 0x00FFFFFFu;
}

} // namespace

const TAlphaTable AlphaTable = MakeAlphaTable();

void TFormShadow::SetDisplayMode(TShadowDisplay Mode) {
    DisplayMode = Mode;
}

bool TFormShadow::CanDisplay() {
    switch (DisplayMode) {
    case TShadowDisplay::Always:
        return true;
    case TShadowDisplay::Never:
        return false;
    case TShadowDisplay::Auto:
        break;
    }
    if (!CanPlaceWindowsItself()) return false;
    if (TDesktopWatch* Watch = TDesktopWatch::Instance()) return Watch->Compositing();
    return CompositingManagerRunning();
}

TFormShadow::TFormShadow(QObject* Owner)
    : QWidget(nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
                           Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("FormShadow"));
    setWindowTitle(QStringLiteral("Clipvane shadow"));
    Bitmap = QImage(0, 0, QImage::Format_ARGB32_Premultiplied);

    if (TDesktopWatch* Watch = TDesktopWatch::Instance()) {
        // The compositing manager came or went: show or hide as the form's state says.
        connect(Watch, &TDesktopWatch::CompositingChanged, this, [this] {
            if (FForm) FormPosChanged();
        });
        connect(Watch, &TDesktopWatch::FrameChanged, this, &TFormShadow::FrameChanged);
        connect(Watch, &TDesktopWatch::FrameMapped, this, &TFormShadow::FrameMapped);
    }

    if (Owner != nullptr && Owner == QCoreApplication::instance()) {
        // A widget cannot be the Qt child of a non-widget, and a widget must not outlive the
        // application object's own teardown. So at the end of the event loop the shadow lets
        // go of its form and hides; what is left of it then goes with the process.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            SetForm(nullptr);
            hide();
        });
    } else if (Owner != nullptr) {
        connect(Owner, &QObject::destroyed, this, [this] { delete this; });
    }
}

TFormShadow::~TFormShadow() {
    SetForm(nullptr);
    Region.reset();
}

void TFormShadow::SetForm(QWidget* NewForm) {
    if (NewForm == FForm) return;
    if (FForm && FFilterInstalled) {
        // Give the form back its own handling.
        FForm->removeEventFilter(this);
        if (TDesktopWatch* Watch = TDesktopWatch::Instance()) Watch->UnwatchFrame(FForm);
        disconnect(FForm, &QObject::destroyed, this, nullptr);
        FFilterInstalled = false;
    }
    FForm = NewForm;
    if (NewForm != nullptr) {
        NewForm->installEventFilter(this);
        FFilterInstalled = true;
        // A form that goes away takes its filter with it; the shadow goes out of sight.
        connect(NewForm, &QObject::destroyed, this, [this] {
            FFilterInstalled = false;
            ShowLayer(false);
        });
        if (UsesColourKey(NewForm)) LastTransparentColor = ColourKey(NewForm);
    } else {
        ShowLayer(false);
    }
    Dirty = true;
    RefreshFrame();
}

void TFormShadow::SetActive(bool Flag) {
    if (Flag == FActive) return;
    FActive = Flag;
    RefreshFrame();
}

void TFormShadow::SetColor(std::uint32_t Colour) {
    if (Colour == FShadowColor) return;
    FShadowColor = Colour;
    UpdateLayer(false); // the picture keeps its alpha and is recoloured
}

// The form's own handling has no notice of a frame change to ask for, so the two
// position-change steps run here directly, as the system would run them.
void TFormShadow::RefreshFrame() {
    if (!FForm || FForm->windowHandle() == nullptr) return;
    FormPosChanging(false);
    FormPosChanged();
}

bool TFormShadow::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != FForm) return QWidget::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // Acted upon once the form has handled the change itself.
        QueueFormPosChanged();
        break;
    case QEvent::Hide:
        // Qt announces no hide in advance; this runs in the same dispatch as the form's
        // own hiding, before either change reaches the screen.
        FormPosChanging(true);
        break;
    case QEvent::WindowStateChange:
        if (FormStateNormal())
            QueueFormPosChanged();
        else
            FormPosChanging(false);
        break;
    default:
        break;
    }
    return false; // the form always handles its events itself
}

void TFormShadow::QueueFormPosChanged() {
    if (FPosChangePending) return;
    FPosChangePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FPosChangePending = false;
            if (FForm) FormPosChanged();
        },
        Qt::QueuedConnection);
}

bool TFormShadow::FormStateNormal() const {
    return !(FForm->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void TFormShadow::FormPosChanging(bool Hiding) {
    if (!FormStateNormal() || Hiding) ShowLayer(false);
}

void TFormShadow::FormPosChanged() {
    const QPoint Pos = FormWindowRect().topLeft();
    const bool Maximized = FForm->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!Maximized) RenderShadow();

    move(Pos.x() - ShadowMargin, Pos.y() - ShadowMargin);
    const QSize Logical = (QSizeF(Bitmap.size()) / FScale).toSize();
    if (!Bitmap.isNull() && size() != Logical) resize(Logical);

    ShowLayer(FActive && FormStateNormal() && FForm->isVisible());
}

void TFormShadow::ShowLayer(bool Show) {
    FShowing = Show;
    if (Show && FForm && !FFrameUnmapped && !Bitmap.isNull() && CanDisplay()) {
        if (!isVisible()) show();
        // Shown windows come up on top of the stack, and the window manager restacks the
        // form's frame at will: the shadow goes back directly below it every time.
        if (TDesktopWatch* Watch = TDesktopWatch::Instance()) Watch->WatchFrame(FForm);
        StackDirectlyBelow(this, FForm);
    } else if (isVisible()) {
        hide();
    }
}

// The window manager moved or restacked a frame, perhaps in a drag of its own that Qt
// hears of only at its end: the shadow of that form follows the frame itself. Restacking
// another window's frame may have put it between this shadow and its form (the window
// manager restacks its frames among themselves), so every shown shadow goes back below
// its own form.
void TFormShadow::FrameChanged(QWidget* Form, QPoint FormPos) {
    if (!FForm || !FShowing || !FormStateNormal()) return;
    if (Form == FForm) {
        const QPoint Origin(FormPos.x() - ShadowMargin, FormPos.y() - ShadowMargin);
        if (pos() != Origin) move(Origin);
    }
    if (isVisible()) StackDirectlyBelow(this, FForm);
}

void TFormShadow::FrameMapped(QWidget* Form, bool Mapped) {
    if (Form != FForm || Mapped == !FFrameUnmapped) return;
    FFrameUnmapped = !Mapped;
    // Shown again only where it was meant to show before the frame went.
    ShowLayer(FShowing);
}

qreal TFormShadow::FormScale() const {
    return FForm ? FForm->devicePixelRatioF() : 1.0;
}

// The form's window rectangle in screen coordinates: the frame included, if it has one.
QRect TFormShadow::FormWindowRect() const {
    return FForm->frameGeometry();
}

void TFormShadow::FillRect(const QRect& Rect, std::uint32_t Value) {
    const QRegion Area = Region ? (*Region & Rect) : QRegion(Rect);
    const QRect Bounds = Bitmap.rect();
    for (const QRect& Part : Area) {
        const QRect R = Part & Bounds;
        for (int y = R.top(); y <= R.bottom(); ++y) {
            auto* Line = reinterpret_cast<std::uint32_t*>(Bitmap.scanLine(y));
            std::fill(Line + R.left(), Line + R.right() + 1, Value);
        }
    }
}

void TFormShadow::RenderShadow() {
    if (!FActive || !FForm || FForm->windowHandle() == nullptr) return;

    const QRect WindowRect = FormWindowRect();
    // The picture is drawn in device pixels: margin, outline and blur times the scale.
    const qreal Scale = FormScale();
    const QSize DeviceSize =
        (QSizeF(WindowRect.size() + QSize(2 * ShadowMargin, 2 * ShadowMargin)) * Scale).toSize();
    if (Bitmap.size() != DeviceSize || Scale != FScale) {
        Dirty = true;
        FScale = Scale;
        Bitmap = QImage(DeviceSize, QImage::Format_ARGB32_Premultiplied);
        Bitmap.setDevicePixelRatio(Scale);
    } else if (UsesColourKey(FForm) && ColourKey(FForm) != LastTransparentColor) {
        Dirty = true;
    }
    if (!Dirty) return;
    Dirty = false;
    ++FRenderCount;

    Bitmap.fill(BlackPixel);

    // The form's outline (its mask) in window coordinates; a plain rectangle counts as none.
    Region.reset();
    const QRegion Mask = FForm->mask();
    const int Margin = DeviceMargin();
    if (Mask.rectCount() > 1) {
        const QPoint ClientOffset = FForm->geometry().topLeft() - WindowRect.topLeft();
        Region = ToDevice(Mask.translated(ClientOffset));
    }

    QRect R;
    if (Region) {
        Region->translate(Margin, Margin);
        R = Region->boundingRect();
    } else {
        R = QRect(QPoint(0, 0), (QSizeF(WindowRect.size()) * FScale).toSize());
        if (!(FForm->windowFlags() & Qt::FramelessWindowHint)) {
            // A framed window: the silhouette reaches a third of the frame's width past it.
            const QRect Client = FForm->geometry();
            const int BorderX = static_cast<int>((Client.left() - WindowRect.left()) * FScale) / 3;
            const int BorderY = static_cast<int>((WindowRect.bottom() - Client.bottom()) * FScale) / 3;
            R.adjust(-BorderX, -BorderY, BorderX, BorderY);
        }
        R.translate(Margin, Margin);
    }

    FillRect(R, WhitePixel);
    MaskTransparentColor(true);
    Blur(BlurPasses);
    if (UsesColourKey(FForm))
        MaskTransparentColor(false);
    else
        FillRect(R, BlackPixel); // cut the form's own area out of the halo
    UpdateLayer(true);
    // Region stays as it is until the next drawing; it is no clip outside of it.
}

void TFormShadow::Blur(int Passes) {
    for (int Radius = 1; Radius <= Passes; ++Radius)
        BlurPass(std::max(1, static_cast<int>(std::lround(Radius * FScale))));
}

int TFormShadow::DeviceMargin() const {
    return static_cast<int>(std::lround(ShadowMargin * FScale));
}

// A region of designed pixels as the device pixels that it covers.
QRegion TFormShadow::ToDevice(const QRegion& Designed) const {
    if (FScale == 1.0) return Designed;
    QRegion Device;
    for (const QRect& Part : Designed) {
        const QPoint TopLeft(static_cast<int>(std::lround(Part.left() * FScale)),
                             static_cast<int>(std::lround(Part.top() * FScale)));
        const QPoint End(static_cast<int>(std::lround((Part.right() + 1) * FScale)),
                         static_cast<int>(std::lround((Part.bottom() + 1) * FScale)));
        Device += QRect(TopLeft, End - QPoint(1, 1));
    }
    return Device;
}

// One box-corner pass, in place: rows from the top, columns from the left, each result
// written back at once, so later pixels already see this pass's results above and to the
// left of them. That order gives the shadow its shape: it reaches no more than 1 + 2 + 3
// rows above the outline but runs out further at the sides and below.
void TFormShadow::BlurPass(int Radius) {
    const int W = Bitmap.width();
    const int H = Bitmap.height();
    std::uint8_t* Bits = Bitmap.bits();
    const qsizetype Stride = Bitmap.bytesPerLine();
    for (int y = 0; y < H; ++y) {
        const std::uint8_t* Up = Bits + ClampRow(y - Radius) * Stride;
        const std::uint8_t* Down = Bits + ClampRow(y + Radius) * Stride;
        std::uint8_t* Line = Bits + y * Stride;
        for (int x = 0; x < W; ++x) {
            const int l = ClampCol(x - Radius) * 4;
            const int r = ClampCol(x + Radius) * 4;
            for (int Byte = 0; Byte < 3; ++Byte) // blue, green, red; alpha is left alone
                Line[x * 4 + Byte] = static_cast<std::uint8_t>(
                    (Up[l + Byte] + Up[r + Byte] + Down[l + Byte] + Down[r + Byte]) >> 2);
        }
    }
}

int TFormShadow::ClampRow(int Row) const {
    if (Row < 0) return 0;
    if (Row >= Bitmap.height()) return Bitmap.height() - 1;
    return Row;
}

int TFormShadow::ClampCol(int Col) const {
    if (Col < 0) return 0;
    if (Col >= Bitmap.width()) return Bitmap.width() - 1;
    return Col;
}

void TFormShadow::UpdateLayer(bool CopyAlpha) {
    const double Opacity = FForm ? FForm->windowOpacity() : 1.0;
    BlendConstantAlpha = Opacity < 1.0 ? static_cast<int>(std::lround(Opacity * 255)) : 255;

    const TRgb Colour = ResolveColour(FShadowColor);
    for (int y = 0; y < Bitmap.height(); ++y) {
        std::uint8_t* Pixel = Bitmap.scanLine(y);
        for (int x = 0; x < Bitmap.width(); ++x, Pixel += 4) {
            if (CopyAlpha) Pixel[3] = Pixel[0]; // the grey level left by the drawing
            const std::uint8_t a = Pixel[3];
            Pixel[0] = AlphaTable[Colour.Blue][a];
            Pixel[1] = AlphaTable[Colour.Green][a];
            Pixel[2] = AlphaTable[Colour.Red][a];
        }
    }
    update();
}

bool TFormShadow::event(QEvent* Event) {
    // Never the active window: a window system that activates every window it shows
    // gets the activation handed back to the form.
    if (Event->type() == QEvent::WindowActivate && FForm && FForm->isVisible())
        FForm->window()->activateWindow();
    return QWidget::event(Event);
}

void TFormShadow::paintEvent(QPaintEvent* /*Event*/) {
    QPainter Painter(this);
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.fillRect(rect(), Qt::transparent);
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Painter.setOpacity(BlendConstantAlpha / 255.0);
    Painter.drawImage(0, 0, Bitmap);
}

void TFormShadow::MaskTransparentColor(bool Build) {
    if (!UsesColourKey(FForm)) return;
    const QRect WindowRect = FormWindowRect();
    const QPoint P = FForm->mapToGlobal(QPoint(0, 0));
    LastTransparentColor = ColourKey(FForm);
    const QRgb Key = qRgb(LastTransparentColor & 0xFF, (LastTransparentColor >> 8) & 0xFF,
                          (LastTransparentColor >> 16) & 0xFF);

    // The form painted with all its controls; its key-coloured pixels are see-through.
    const QImage M = FForm->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint Origin =
        (QPointF(P - WindowRect.topLeft()) * FScale).toPoint() + QPoint(DeviceMargin(), DeviceMargin());
    const QRegion Area = QRegion(QRect(Origin, M.size())) & (Region ? *Region : QRegion(Bitmap.rect())) &
                         QRegion(Bitmap.rect());
    for (const QRect& Part : Area) {
        for (int y = Part.top(); y <= Part.bottom(); ++y) {
            auto* Line = reinterpret_cast<std::uint32_t*>(Bitmap.scanLine(y));
            const auto* Source = reinterpret_cast<const QRgb*>(M.constScanLine(y - Origin.y()));
            for (int x = Part.left(); x <= Part.right(); ++x) {
                const bool SeeThrough = (Source[x - Origin.x()] & 0x00FFFFFFu) == (Key & 0x00FFFFFFu);
                if (Build)
                    Line[x] = SeeThrough ? BlackPixel : WhitePixel; // silhouette of the opaque part
                else
                    Line[x] &= SeeThrough ? WhitePixel : BlackPixel; // cut the opaque part out
            }
        }
    }
}
