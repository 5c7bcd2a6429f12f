#pragma once
// A plain container with an optional background and frame, and a separator line.

#include "ControlProps.h"

#include <QColor>
#include <QWidget>

class TPanel : public QWidget, public TControlProps<TPanel> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    CLIPVANE_CONTROL_PROPERTIES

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
