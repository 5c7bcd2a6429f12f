#pragma once
// A plain container with an optional background and frame, and a separator line.

#include "ControlProps.h"

#include <QColor>
#include <QWidget>

class TPanel : public QWidget, public TControlProps<TPanel> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    explicit TPanel(QWidget* Parent = nullptr);

    // A caption drawn centred (none by default).
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    // The background; invalid (the default) draws none.
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    // A one-pixel frame; invalid (the default) draws none.
    QColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(const QColor& Value);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QString FCaption;
    QColor FColor;
    QColor FFrameColor;
};
