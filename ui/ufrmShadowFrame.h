#pragma once
// TFormShadow: a soft, coloured drop shadow for a borderless window.
//
// The shadow is a top-level window of its own: frameless, translucent, never activated and
// transparent for every mouse event. It is 16 pixels larger than the followed window (the
// form) on every side and shows a blurred copy of the form's outline in the shadow colour,
// with the form's own area cut out, so only a halo around the form is visible. It follows
// the form through an event filter that SetForm installs on it, draws its picture again only
// when the form's size (or its colour key) changed, and shows itself only while the form is
// showing in its normal state.
//
// On X11 the window manager does not handle the shadow at all (an override-redirect
// window): it could otherwise stack it, with a frame that takes clicks, above the form. The
// shadow puts itself directly below the form's frame whenever it shows and whenever the
// frame moves or is restacked (the window manager's drags and raises included), and it
// shows only while a compositing manager runs, since without one its translucent pixels
// would be an opaque box.
//
// Where the program cannot place its own windows (XWayland, a Wayland platform) the shadow
// never shows: it would land wherever the compositor puts it, over the form.
//
// On a screen with a device pixel ratio above 1 the picture is drawn in device pixels: the
// halo's width and the blur are the designed numbers times the ratio.
//
// A form may use a transparent colour key the way the designed windows could: the dynamic
// properties "TransparentColor" (bool) and "TransparentColorValue" (platform colour value,
// 0x00BBGGRR). Pixels of the form in that colour are see-through, and the halo shows there.

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

// Premultiplication table: AlphaTable[c][a] = c * a / 255, rounded down.
using TAlphaTable = std::array<std::array<std::uint8_t, 256>, 256>;
extern const TAlphaTable AlphaTable;

// Whether shadow windows may be shown at all. Auto asks the window system whether a
// compositing manager runs (without one a translucent window would show as a black box).
enum class TShadowDisplay { Auto, Always, Never };

class TFormShadow : public QWidget {
    Q_OBJECT
public:
    // An owning widget frees the shadow when it is destroyed. The application object as the
    // owner detaches and hides it when its event loop ends (it cannot free widgets in its own
    // teardown); the windows free their shadows when they close. Keep the pointer in a
    // QPointer where the owner may free the shadow first.
    explicit TFormShadow(QObject* Owner);
    ~TFormShadow() override;

    // Attach to a form (installs the event filter) or detach with nullptr.
    void SetForm(QWidget* NewForm);
    // Tell the shadow whether the form is showing, so that it may be shown.
    void SetActive(bool Flag);
    // The shadow colour as a platform colour value (0x00BBGGRR; 10582346 is #4A79A1).
    void SetColor(std::uint32_t Colour);

    QWidget* Form() const { return FForm; }
    bool Active() const { return FActive; }
    std::uint32_t ShadowColor() const { return FShadowColor; }
    // The picture as handed to the window: premultiplied ARGB, form size + 32 each way.
    const QImage& Picture() const { return Bitmap; }
    // How many times the picture has been drawn since creation.
    int RenderCount() const { return FRenderCount; }
    // Whether the shadow is meant to be on screen now (it really shows only where the
    // window system can display it, see SetDisplayMode).
    bool Showing() const { return FShowing; }
    // The device pixels per designed pixel that the picture was drawn for.
    qreal Scale() const { return FScale; }

    static void SetDisplayMode(TShadowDisplay Mode);
    // The window system can show a translucent shadow (a compositing manager runs).
    static bool CanDisplay();

protected:
    // Takes the place of the form's message handler.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void RefreshFrame();
    void FormPosChanging(bool Hiding);
    void FormPosChanged();
    void QueueFormPosChanged();
    void RenderShadow();
    void UpdateLayer(bool CopyAlpha);
    void Blur(int Passes);
    void BlurPass(int Radius);
    int ClampRow(int Row) const;
    int ClampCol(int Col) const;
    void MaskTransparentColor(bool Build);

    void FillRect(const QRect& Rect, std::uint32_t Value);
    QRect FormWindowRect() const;
    bool FormStateNormal() const;
    void ShowLayer(bool Show);
    void FrameChanged(QWidget* Form, QPoint FormPos);
    void FrameMapped(QWidget* Form, bool Mapped);
    qreal FormScale() const;
    int DeviceMargin() const;
    QRegion ToDevice(const QRegion& Designed) const;

    QPointer<QWidget> FForm;
    bool FActive = false;
    std::uint32_t FShadowColor = 0;
    bool FFilterInstalled = false;
    std::uint32_t LastTransparentColor = 0;
    // The form's outline moved into the picture; none while the form has no complex outline.
    std::optional<QRegion> Region;
    QImage Bitmap;
    int BlendConstantAlpha = 255;
    bool Dirty = true;

    bool FPosChangePending = false;
    bool FShowing = false;
    // The window manager has taken the form's frame off the screen (another workspace):
    // the shadow is hidden with it, whatever Qt thinks of the form's visibility.
    bool FFrameUnmapped = false;
    int FRenderCount = 0;
    qreal FScale = 1.0;
};
